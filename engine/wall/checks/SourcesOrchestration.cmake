# Design checks: the limit-state result containers, the structural design of the wall and the
# complete calculation run with its checks.
list(APPEND DASTEL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/xLimitStates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xSolverChecks.cpp
)
