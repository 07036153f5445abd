# Reinforcement, anchors, check messages, the wall and the calculation input.
list(APPEND DASTEL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/xReinforcement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xReinforcementSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xAnchor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xAnchorResults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xSheetpiling.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xSheetpilingData.cpp
)
