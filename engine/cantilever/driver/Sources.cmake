# The solver's driver: the verification types and their execution maps.
list(APPEND FENNIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/VerifyTypes.cpp
)
