# Tests of the rigid-body motion check.
vesk_test(dastel_rigid_body_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/RigidBodyMotionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RigidBodyComputedTest.cpp
  LIBS Dastel
)
