# The geotechnical calculations of the solver: the soil layering behind the wall, the
# earth-pressure coefficients and the soil and water thrust.
list(APPEND FENNIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SoilLayers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EarthPressure.cpp
)
