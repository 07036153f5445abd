# The serviceability calculations of the solver: the stress state, cracking domain and crack
# width of a reinforced-concrete section, and the crack-width limits of the design codes.
list(APPEND FENNIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ServiceSection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CrackLimits.cpp
)
list(APPEND FENNIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ServiceChecks.cpp
)
