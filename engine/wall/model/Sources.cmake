# Data model and stream format of the wall engine: values, soils, loads, combinations, the FEM
# data and results, reinforcement, anchors, piles, the capping beam's and the checks' result
# records, the wall and the calculation input. It includes nothing of analysis/, checks/ or
# driver/.
list(APPEND DASTEL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/xStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xStreamPoints.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xParaError.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xTolerances.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xNameTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xObjectID.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xPoint2d.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xElasticProps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xMaterialProps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xRestriction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xSoil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xLoads.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xLoadComb.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xCheckCombID.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xDiagram.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xFemData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xFemResults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xBaseResults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xPileSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xSlopeSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xSupportedSoilLoad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xReinforcement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xReinforcementSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xAnchor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xAnchorResults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xSheetpiling.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xSheetpilingData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xBearCapacityPile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xTraveResults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xShear.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xBendShearResults.cpp
)
