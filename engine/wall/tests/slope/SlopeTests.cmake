# Tests of the soil strips, the cut by a failure circle and the circle's safety factor. The
# safety-factor references are computed by an outside numpy script (VESK_PYTHON); the engine's
# cut of a piece is held bit for bit to the plain cut of SlopeCutOracle.
vesk_test(dastel_slope_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SlopeStripesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SlopeCircleCutTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SlopeSafetyFactorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SlopeSeismicTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SlopeBishopPassTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SlopeCutOracle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SlopeCutDifferentialTest.cpp
  LIBS Dastel
)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/SlopeSeismicTest.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON) # its file-local helpers carry the names of its neighbours'
