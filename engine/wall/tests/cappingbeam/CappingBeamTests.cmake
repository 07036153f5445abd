# Tests of the capping-beam design, its check, its messages and its stream form.
vesk_test(dastel_capping_beam_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CappingBeamTest.cpp
  LIBS Dastel
)
