# Tests of the anchor tendon and pull-out checks and of the pile bearing capacity.
vesk_test(dastel_anchors_piles_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AnchorChecksTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PileBearingTest.cpp
  LIBS Dastel
)
