# The geotechnical calculations of the solver: the soil layering behind the wall, the
# earth-pressure coefficients, the soil and water thrust, the thrust sections, the thrust of the
# loads on the backfill, the actions on the foundation, the overturning and sliding checks and
# the displacement check.
list(APPEND FENNIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SoilLayers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EarthPressure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ThrustSection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Surcharge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FoundationActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RigidBodyChecks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Displacement.cpp
)
