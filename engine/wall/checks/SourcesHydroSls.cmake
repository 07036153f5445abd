# Design checks: piping and uplift at the bottom of the excavation, and the serviceability
# check of the wall displacements.
list(APPEND DASTEL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/xHydraulicChecks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xServiceLimitDisplacements.cpp
)
