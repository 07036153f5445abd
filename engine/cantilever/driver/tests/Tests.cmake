# Tests of the driver: the verification queries over flags set by hand.
vesk_test(fennic_verify_types_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/VerifyTypesTest.cpp
  LIBS Fennic
)
# The solve driver seen from its callbacks on the small test wall; one process per test, since
# the library keeps a step counter and a progress text.
vesk_test(fennic_solver_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SolverTest.cpp
  LIBS fennic_test_support
)
find_package(Threads REQUIRED)
target_link_libraries(fennic_solver_tests PRIVATE Threads::Threads)
# End-to-end solves of the textbook wall: hand checks and golden files.
vesk_test(fennic_end_to_end_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EndToEndTest.cpp ${CMAKE_CURRENT_LIST_DIR}/TextbookWall.cpp
  LIBS Fennic
)
