# Design checks: the capping beam on the wall head and its results.
list(APPEND DASTEL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/../model/xTraveResults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xCappingBeam.cpp
)
