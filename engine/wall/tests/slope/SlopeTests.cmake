# Tests of the soil strips, the cut by a failure circle and the circle's safety factor. The
# safety-factor references are computed by an outside numpy script (VESK_PYTHON).
vesk_test(dastel_slope_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SlopeStripesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SlopeCircleCutTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SlopeSafetyFactorTest.cpp
  LIBS Dastel
)
