# Design checks: the soil strips, the failure-circle safety factor and the global-stability
# search; the anchor tendon and pull-out checks and the pile bearing capacity; the
# reinforced-concrete design section and the shear check; piping, uplift and the serviceability
# check of the displacements; the capping beam; the limit-state result containers; the
# rigid-body motion check. They build on model/ and analysis/ and include nothing of driver/.
list(APPEND DASTEL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/xSlopeStripes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xSlopeCut.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xSlopeSliceBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xSlopeModelEdges.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xSlopeSafetyFactor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xSlopeStability.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xAnchorChecks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xPileBearingCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xConcreteSection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xHydraulicChecks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xServiceLimitDisplacements.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xCappingBeam.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xLimitStates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xRigidBodyMotion.cpp
)
