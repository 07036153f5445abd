# Design checks: the rigid-body motion check of the wall (translation and rotation).
list(APPEND DASTEL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/xRigidBodyMotion.cpp
)
