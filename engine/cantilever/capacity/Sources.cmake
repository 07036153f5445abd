# The capacities of the solver: the ultimate moment and the shear resistance of reinforced-concrete
# sections and the shear resistance of the piles.
list(APPEND FENNIC_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SectionCapacity.cpp
)
