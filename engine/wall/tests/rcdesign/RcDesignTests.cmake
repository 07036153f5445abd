# Tests of the reinforced-concrete design section, the shear check and stirrup design, and the
# bending and shear check results. The section tests read the bars of the library section.
vesk_test(dastel_rcdesign_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ShearTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BendShearResultsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConcreteSectionTest.cpp
  LIBS Dastel Marvish
)
# Binding a catalogue changes the whole process: the translated texts have their own binary.
vesk_test(dastel_rcdesign_translation_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RcDesignTranslationTest.cpp
  LIBS Dastel
  ENVIRONMENT "MSGFMT=${MSGFMT_EXECUTABLE};DASTEL_FIXTURES=${CMAKE_CURRENT_LIST_DIR}"
)
# Resisting moments of a pile and a panel against a numpy fibre model: the script runs the dump.
add_executable(dastel_rcdesign_dump ${CMAKE_CURRENT_LIST_DIR}/RcSectionDump.cpp)
target_link_libraries(dastel_rcdesign_dump PRIVATE Dastel)
set_target_properties(dastel_rcdesign_dump PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
vesk_script_test(dastel_rcdesign_fibre_model
  COMMAND ${VESK_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/rc_fibre_check.py $<TARGET_FILE:dastel_rcdesign_dump>
)
