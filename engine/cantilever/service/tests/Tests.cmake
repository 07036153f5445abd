# Tests of the serviceability side: the stress state, cracking domain and crack width of a
# section against hand calculations, and the crack-width limits row by row.
vesk_test(fennic_service_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ServiceSectionTest.cpp ${CMAKE_CURRENT_LIST_DIR}/CrackLimitsTest.cpp
  LIBS Fennic
)
# The serviceability checks of stem and foundation on the small test wall.
vesk_test(fennic_service_check_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ServiceChecksTest.cpp
  LIBS fennic_test_support
)
