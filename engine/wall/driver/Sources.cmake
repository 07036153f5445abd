# The calculation driver: `xSolver` with its `solve`, `solveCombinations`, `checkULS` and
# `checkSLS`, the one layer that runs the analysis and the checks together.
list(APPEND DASTEL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/xSolver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xSolverChecks.cpp
)
