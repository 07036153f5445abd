# Wall analysis: model build, earth pressures, bearing capacity, FEM solver on soil springs.
list(APPEND DASTEL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/xEarthPressCoeff.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xBandMatrix.cpp
)
