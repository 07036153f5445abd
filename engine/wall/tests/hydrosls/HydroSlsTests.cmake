# Tests of the hydraulic checks (piping, uplift) and of the displacement check.
vesk_test(dastel_hydro_sls_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/HydraulicChecksTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServiceDisplacementTest.cpp
  LIBS Dastel
)
