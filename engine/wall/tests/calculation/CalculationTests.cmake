# Tests of the complete calculation: the run with its limit-state checks and the result
# containers.
vesk_test(dastel_calculation_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CalculationTest.cpp
  LIBS Dastel
)
