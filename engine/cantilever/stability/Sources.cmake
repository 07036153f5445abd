# The global stability of the ground and the wall by slices of trial slip circles.
list(APPEND FENNIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SlopeStability.cpp
)
