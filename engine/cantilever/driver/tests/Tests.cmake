# Tests of the driver: the verification queries over flags set by hand.
vesk_test(fennic_verify_types_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/VerifyTypesTest.cpp
  LIBS Fennic
)
