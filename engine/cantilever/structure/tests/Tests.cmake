# Tests of the structural side: the action diagrams of single loads on a beam element, the
# internal actions along the stem and of the foundation and piles, the diagram executor, the
# envelopes and the reinforcement design, each against beam statics worked out beside the values.
vesk_test(fennic_beam_diagram_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BeamDiagramsTest.cpp
  LIBS Fennic
)
vesk_test(fennic_stem_action_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/StemActionsTest.cpp
  LIBS fennic_test_support
)
vesk_test(fennic_foundation_diagram_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FoundationDiagramsTest.cpp
  LIBS fennic_test_support
)
vesk_test(fennic_reinforcement_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReinforcementTest.cpp
  LIBS fennic_test_support
)
