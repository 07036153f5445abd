# The structural side of the solver: the action diagrams of single loads on a beam element, the
# internal actions along the stem and of the foundation cantilevers and piles, and the executor
# that computes them for one combination run; the envelopes, the reinforcement design and the
# ultimate check of the designed bars.
list(APPEND FENNIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/BeamDiagrams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StemActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FoundationDiagrams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DiagramExecutor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Reinforcement.cpp
)
