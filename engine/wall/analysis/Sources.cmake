# Wall analysis: model build, earth pressures, bearing capacity, FEM solver on soil springs, and
# the analysis results of a combination. It builds on model/ and includes nothing of checks/ or
# driver/.
list(APPEND DASTEL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/xEarthPressCoeff.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xDesignSoil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xBearCapacity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xEarthPress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xBandMatrix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xSheetpilingModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xGroundSlopes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xSubgradeReactionModulus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xFemSolver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xLoadPress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xResultExtraction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xSheetpilingRes.cpp
)
