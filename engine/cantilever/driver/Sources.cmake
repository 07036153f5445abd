# The solver's driver: the calculation entry and its phase drivers, the verification types and
# their execution maps.
list(APPEND FENNIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/VerifyTypes.cpp
)
list(APPEND FENNIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Solver.cpp
)
