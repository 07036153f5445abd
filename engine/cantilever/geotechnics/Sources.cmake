# The geotechnical calculations of the solver: the soil layering behind the wall.
list(APPEND FENNIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SoilLayers.cpp
)
