# Value classes of the solver's input and results. Input: the root with the wall, the ground and
# the options; loads and combinations; criteria, piles and the reinforcement-drawing set; the
# bearing-capacity and section-check inputs; the serviceability inputs of the section checks and
# the working data of one thrust section. Results: those shared by the checks (actions, thrusts,
# base pressure, diagrams and envelopes) and those of the geotechnical, service-stress and crack
# checks, the designed reinforcement and the results root. Nothing here computes.
list(APPEND FENNIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SoilData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CriteriaData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WallData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OptionsData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FennicData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoadData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CapacityData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SectionData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServiceData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorkingData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActionResults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CheckResults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServiceResults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReinforcementResults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResultsRoot.cpp
)
