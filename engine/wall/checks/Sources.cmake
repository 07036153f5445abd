# Design checks: the soil strips and the failure-circle safety factor of the global-stability
# check.
list(APPEND DASTEL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/xSlopeStripes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xSlopeSafetyFactor.cpp
)
