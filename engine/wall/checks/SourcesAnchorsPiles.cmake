# Design checks: the anchor tendon and pull-out checks and the pile bearing capacity, with the
# pile result classes.
list(APPEND DASTEL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/xAnchorChecks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xPileBearingCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../model/xBearCapacityPile.cpp
)
