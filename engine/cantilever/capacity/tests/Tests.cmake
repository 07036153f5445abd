# Tests of the capacities: the reinforced-concrete sections against hand calculations and, through
# a dump program, against a numpy fibre integration of their own.
vesk_test(fennic_section_capacity_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SectionCapacityTest.cpp
  LIBS Fennic
)
add_executable(fennic_section_capacity_dump ${CMAKE_CURRENT_LIST_DIR}/SectionCapacityDump.cpp)
target_link_libraries(fennic_section_capacity_dump PRIVATE Fennic)
target_include_directories(fennic_section_capacity_dump PRIVATE ${PROJECT_SOURCE_DIR})
set_target_properties(fennic_section_capacity_dump PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
vesk_script_test(fennic_section_capacity_numpy
  COMMAND ${VESK_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/check_section_capacity.py
          $<TARGET_FILE:fennic_section_capacity_dump>
)
vesk_test(fennic_bearing_formula_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BearingFormulasTest.cpp
  LIBS Fennic
)
vesk_test(fennic_bearing_check_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BearingChecksTest.cpp
  LIBS fennic_test_support
)
