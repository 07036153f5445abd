# What every part of the solver shares: the result codes and their message table, the load-time
# initialisation with its dispatch-table fills, and the solver's own plane geometry.
list(APPEND FENNIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MessageTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoadTime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Geometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SolverProgress.cpp
)
