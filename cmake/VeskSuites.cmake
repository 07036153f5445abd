# Test-time half of vesk_test (cmake/Vesk.cmake): CTest includes this file once per test program,
# with the variables below set, before it runs any test. It lists the program's GoogleTest suites
# (--gtest_list_tests) and registers one CTest entry per suite, which runs the suite's cases in one
# process: a program starts Qt (and an OpenGL program an X server) once per suite, not once per
# case. The list is written beside the settings and kept while nothing it came from changed.
#
#   VESK_SUITES_PROGRAM      the test program
#   VESK_SUITES_SETTINGS     the file that sets these variables
#   VESK_SUITES_LAUNCHER     the command prefix (environment, X server) of the listing and the tests
#   VESK_SUITES_FILE         the file of the generated add_test calls
#   VESK_SUITES_DIRECTORY    the working directory of the tests
#   VESK_SUITES_PROPERTIES   more test properties, as name;value pairs (labels, resource locks)
#   VESK_SUITES_TIMEOUT      seconds the listing may take
#   VESK_SUITES_PER_CASE     true for a program whose cases each need a process of their own: one
#                            entry per case ("Suite.Case") instead

if(NOT EXISTS "${VESK_SUITES_PROGRAM}")
  # Not built: one entry that says so when it runs, as CTest does for a missing program.
  get_filename_component(_vesk_missing "${VESK_SUITES_PROGRAM}" NAME)
  add_test("${_vesk_missing}_NOT_BUILT" "${VESK_SUITES_PROGRAM}")
  return()
endif()

# The list is made again when the program, its settings (this file's includer) or this file changed.
if(NOT EXISTS "${VESK_SUITES_FILE}" OR "${VESK_SUITES_PROGRAM}" IS_NEWER_THAN "${VESK_SUITES_FILE}"
   OR "${VESK_SUITES_SETTINGS}" IS_NEWER_THAN "${VESK_SUITES_FILE}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${VESK_SUITES_FILE}")
  execute_process(
    COMMAND ${VESK_SUITES_LAUNCHER} "${VESK_SUITES_PROGRAM}" --gtest_list_tests
    WORKING_DIRECTORY "${VESK_SUITES_DIRECTORY}"
    TIMEOUT ${VESK_SUITES_TIMEOUT}
    OUTPUT_VARIABLE _vesk_listing
    ERROR_VARIABLE _vesk_errors
    RESULT_VARIABLE _vesk_result)
  if(NOT _vesk_result EQUAL 0)
    string(REPLACE "\n" "\n    " _vesk_errors "${_vesk_listing}${_vesk_errors}")
    message(FATAL_ERROR "Listing the tests of ${VESK_SUITES_PROGRAM} failed (${_vesk_result}):\n    ${_vesk_errors}")
  endif()

  # A suite is a line "Name." at the start of a line (a typed suite adds "  # TypeParam = ..."),
  # its cases the indented lines below it. Anything the program printed before the listing has
  # neither form. A suite whose cases are all disabled gets no entry.
  string(REPLACE ";" "\\;" _vesk_listing "${_vesk_listing}")
  string(REPLACE "\n" ";" _vesk_lines "${_vesk_listing}")
  set(_vesk_entries "")
  set(_vesk_suite "")
  foreach(_vesk_line IN LISTS _vesk_lines)
    if(_vesk_line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( .*)?$")
      set(_vesk_suite "${CMAKE_MATCH_1}")
    elseif(_vesk_suite AND _vesk_line MATCHES "^  ([A-Za-z_][A-Za-z0-9_/]*)")
      set(_vesk_case "${CMAKE_MATCH_1}") # the next MATCHES overwrites CMAKE_MATCH_1
      if(NOT _vesk_case MATCHES "^DISABLED_" AND NOT _vesk_suite MATCHES "^(.*/)?DISABLED_")
        if(VESK_SUITES_PER_CASE)
          list(APPEND _vesk_entries "${_vesk_suite}.${_vesk_case}")
        else()
          list(APPEND _vesk_entries "${_vesk_suite}")
        endif()
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _vesk_entries)

  # The properties every entry of the program has. An entry whose filter selects nothing fails
  # instead of passing without a test.
  string(CONCAT _vesk_shared " WORKING_DIRECTORY [==[${VESK_SUITES_DIRECTORY}]==]"
    " FAIL_REGULAR_EXPRESSION [==[Running 0 tests from 0 test suites]==]")
  set(_vesk_properties ${VESK_SUITES_PROPERTIES})
  while(_vesk_properties)
    list(POP_FRONT _vesk_properties _vesk_name _vesk_value)
    string(REPLACE "," ";" _vesk_value "${_vesk_value}")
    string(APPEND _vesk_shared " ${_vesk_name} [==[${_vesk_value}]==]")
  endwhile()

  set(_vesk_script "")
  foreach(_vesk_entry IN LISTS _vesk_entries)
    set(_vesk_filter "${_vesk_entry}")
    if(NOT VESK_SUITES_PER_CASE)
      set(_vesk_filter "${_vesk_entry}.*")
    endif()
    set(_vesk_command "")
    foreach(_vesk_word IN LISTS VESK_SUITES_LAUNCHER ITEMS "${VESK_SUITES_PROGRAM}" "--gtest_filter=${_vesk_filter}")
      string(APPEND _vesk_command " [==[${_vesk_word}]==]")
    endforeach()
    string(APPEND _vesk_script "add_test([==[${_vesk_entry}]==]${_vesk_command})\n"
      "set_tests_properties([==[${_vesk_entry}]==] PROPERTIES${_vesk_shared})\n")
  endforeach()
  file(WRITE "${VESK_SUITES_FILE}" "${_vesk_script}")
endif()
include("${VESK_SUITES_FILE}")
