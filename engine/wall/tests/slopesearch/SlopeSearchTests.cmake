# Tests of the global-stability search; the grid search is checked against an outside numpy
# brute-force search (VESK_PYTHON).
vesk_test(dastel_slope_search_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SlopeSearchTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SlopeLayeringTest.cpp
  LIBS Dastel
)
