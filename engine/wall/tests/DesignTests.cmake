# Tests of the reinforcement, anchor, message and wall classes and of the calculation input.
vesk_test(dastel_design_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DesignReinforcementTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DesignAnchorTest.cpp
  LIBS Dastel
)
