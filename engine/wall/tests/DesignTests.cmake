# Tests of the reinforcement, anchor, message and wall classes and of the calculation input.
vesk_test(dastel_design_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DesignReinforcementTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DesignAnchorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DesignAnchorResultsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DesignWallTest.cpp
  LIBS Dastel
)
# Binding a catalogue changes the whole process: the translated texts have their own binary.
vesk_test(dastel_design_translation_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DesignTranslationTest.cpp
  LIBS Dastel
  ENVIRONMENT "MSGFMT=${MSGFMT_EXECUTABLE};DASTEL_FIXTURES=${CMAKE_CURRENT_LIST_DIR}"
)
