# Design checks: the reinforced-concrete design section, the shear check and stirrup design,
# and the bending and shear check results.
list(APPEND DASTEL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/../model/xShear.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../model/xBendShearResults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xConcreteSection.cpp
)
