# Design checks: the global-stability search over the centre grid and its results.
list(APPEND DASTEL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/xSlopeStability.cpp
)
