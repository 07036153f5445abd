# Tests of the capping-beam design, its check, its messages and its stream form.
vesk_test(dastel_capping_beam_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CappingBeamTest.cpp
  LIBS Dastel
)
# Binding a catalogue changes the whole process: the translated texts have their own binary.
vesk_test(dastel_capping_beam_translation_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CappingBeamTranslationTest.cpp
  LIBS Dastel
  ENVIRONMENT "MSGFMT=${MSGFMT_EXECUTABLE};DASTEL_FIXTURES=${CMAKE_CURRENT_LIST_DIR}"
)
