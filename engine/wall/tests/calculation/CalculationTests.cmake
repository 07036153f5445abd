# Tests of the complete calculation: the run with its limit-state checks and the result
# containers.
vesk_test(dastel_calculation_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CalculationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EquivalentInputsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReferenceWallsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WaterLoadTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SlopesAndLoadsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SeismicWallTest.cpp
  LIBS Dastel
)
# The hand values the reference walls quote, recomputed by numerical integration (scipy).
vesk_script_test(dastel_reference_walls_hand
  COMMAND ${VESK_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/reference_walls.py
)

# Blum's least lengths of the cantilever under a sloping backfill and before a falling front.
vesk_script_test(dastel_blum_slope_hand
  COMMAND ${VESK_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/blum_slope.py
)

# The dumps of the benchmark wall, the wet anchored wall and the slope cases (SolveDumps.h),
# written without the benchmark library with the layout of their values, and compared with the
# stored references value by value at their own positions: a changed integer, text, order or
# count fails, and so does a double beyond 1e-12 relative of its stored value. Regenerating the
# references (dump, outcomes and layout of each) is one command,
#   cmake --build build --target dastel_reference_dumps
# (a change meant to move results does it in the same commit and says why).
add_executable(dastel_solve_dumps ${CMAKE_CURRENT_LIST_DIR}/SolveDumps.cpp ${CMAKE_CURRENT_LIST_DIR}/SolveDumpsMain.cpp)
target_link_libraries(dastel_solve_dumps PRIVATE Dastel)
target_include_directories(dastel_solve_dumps PRIVATE ${PROJECT_SOURCE_DIR})
set_target_properties(dastel_solve_dumps PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
vesk_script_test(dastel_results_unchanged
  COMMAND ${VESK_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/results_unchanged.py $<TARGET_FILE:dastel_solve_dumps>
)
# The comparison itself, on planted copies of the stored wall dump.
vesk_script_test(dastel_compare_dumps
  COMMAND ${VESK_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/compare_dumps_test.py
)
add_custom_target(dastel_reference_dumps
  COMMAND ${VESK_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/results_unchanged.py $<TARGET_FILE:dastel_solve_dumps> --regenerate
  DEPENDS dastel_solve_dumps
  COMMENT "Writing the reference dumps of the engine's results anew"
  VERBATIM
)

# The whole run and the global-stability search timed; run by hand, not by CTest.
if(benchmark_FOUND)
  add_executable(dastel_solve_benchmark ${CMAKE_CURRENT_LIST_DIR}/SolveBenchmark.cpp ${CMAKE_CURRENT_LIST_DIR}/SolveDumps.cpp)
  target_link_libraries(dastel_solve_benchmark PRIVATE Dastel benchmark::benchmark)
  target_include_directories(dastel_solve_benchmark PRIVATE ${PROJECT_SOURCE_DIR})
  set_target_properties(dastel_solve_benchmark PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endif()
