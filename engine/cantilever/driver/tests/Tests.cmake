# Tests of the driver: the verification queries over flags set by hand.
vesk_test(fennic_verify_types_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/VerifyTypesTest.cpp
  LIBS Fennic
)
# The solve driver seen from its callbacks on the small test wall; one process per test, since
# the library keeps a step counter and a progress text whose content a test reads.
vesk_test(fennic_solver_tests PROCESS_PER_CASE
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SolverTest.cpp
  LIBS fennic_test_support
)
find_package(Threads REQUIRED)
target_link_libraries(fennic_solver_tests PRIVATE Threads::Threads)
# End-to-end solves of the textbook wall: hand checks and golden files; one process per test,
# so that no test's solve follows another's (one test solves two walls in both orders in one
# process and compares the bytes: what a solve leaves behind does not change the next one).
vesk_test(fennic_end_to_end_tests PROCESS_PER_CASE
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EndToEndTest.cpp ${CMAKE_CURRENT_LIST_DIR}/TextbookWall.cpp
  LIBS Fennic
)
