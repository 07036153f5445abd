# Tests of the complete calculation: the run with its limit-state checks and the result
# containers.
vesk_test(dastel_calculation_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CalculationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReferenceWallsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WaterLoadTest.cpp
  LIBS Dastel
)
# The hand values the reference walls quote, recomputed by numerical integration (scipy).
vesk_script_test(dastel_reference_walls_hand
  COMMAND ${VESK_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/reference_walls.py
)

# The whole run and the global-stability search timed; run by hand, not by CTest.
if(benchmark_FOUND)
  add_executable(dastel_solve_benchmark ${CMAKE_CURRENT_LIST_DIR}/SolveBenchmark.cpp)
  target_link_libraries(dastel_solve_benchmark PRIVATE Dastel benchmark::benchmark)
  target_include_directories(dastel_solve_benchmark PRIVATE ${PROJECT_SOURCE_DIR})
  set_target_properties(dastel_solve_benchmark PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endif()
