# The capacities of the solver: the ultimate moment and the shear resistance of reinforced-concrete
# sections and of the piles, the bearing-capacity formulas of footings and piles and the three
# bearing-capacity checks.
list(APPEND FENNIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SectionCapacity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BearingFormulas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BearingCapacity.cpp
)
