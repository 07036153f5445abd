include(GenerateExportHeader)

# Helpers shared by every module.

# vesk_library(<name> SHARED|STATIC|MODULE|INTERFACE SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# One target per deliverable; include directories start at the source root, so headers are
# included as "platform/kestrum/Kestrum.h". MODULE libraries (plug-ins) go to bin/plugins.
function(vesk_library name kind)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(kind STREQUAL "INTERFACE")
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_LIBS})
    return()
  endif()
  add_library(${name} ${kind} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  if(kind STREQUAL "SHARED")
    # <name>_export.h (lower case) with the macro <NAME>_EXPORT for what other libraries,
    # plug-ins and tests use.
    string(TOLOWER ${name} lower)
    string(TOUPPER ${name} upper)
    generate_export_header(${name} BASE_NAME ${upper}
      EXPORT_FILE_NAME ${PROJECT_BINARY_DIR}/generated/${lower}_export.h)
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  if(kind STREQUAL "SHARED" OR kind STREQUAL "MODULE")
    # -fvisibility=hidden -fvisibility-inlines-hidden: a library exports only what carries its
    # export macro (plug-in entry points are extern "C" with default visibility), so that two
    # libraries' same-named helpers stay apart and the dynamic symbol tables stay small.
    set_target_properties(${name} PROPERTIES
      C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  endif()
  if(kind STREQUAL "MODULE")
    set_target_properties(${name} PROPERTIES PREFIX "lib" LIBRARY_OUTPUT_DIRECTORY ${VESK_PLUGIN_OUTPUT_DIRECTORY})
  endif()
endfunction()

# vesk_window_manager_launcher(<var>): the command prefix that runs a command on an X server of
# its own (cmake/run-on-xvfb.sh) with the openbox window manager on it (cmake/run-with-openbox.sh).
# Tests that show the real main window run this way, on Qt's xcb platform: without a window
# manager a maximised window keeps its size. No other test shares that window manager.
function(vesk_window_manager_launcher var)
  set(${var} ${PROJECT_SOURCE_DIR}/cmake/run-on-xvfb.sh ${PROJECT_SOURCE_DIR}/cmake/run-with-openbox.sh PARENT_SCOPE)
endfunction()

# Test targets whose sources still share file-local helper names (see vesk_test).
set(VESK_TESTS_WITH_CLASHING_NAMES
  ambrel_propertyitems_tests ambrel_widgets_tests brenmo_tests ferrowui_tests lorvin_tests
  quendo_tests tobrek_tests tolvar_report_tests virrel_layout_model_tests virrel_layout_tests
  virrel_results_tests virrel_tests)

# vesk_test(<name> SOURCES ... LIBS ... [OPENGL|WINDOW_MANAGER] [ENVIRONMENT VAR=value ...]
#           [WORKING_DIRECTORY dir] [RESOURCE_LOCK name])
# A GoogleTest executable registered with CTest. Tests are listed at test time, so building
# does not run them. Widget tests run on Qt's offscreen platform; OPENGL tests run on the xcb
# platform, each on an Xvfb server of its own with Mesa's software renderer
# (cmake/run-on-xvfb.sh), and carry the label "opengl". WINDOW_MANAGER tests run the same way with
# openbox on their server (vesk_window_manager_launcher) and carry the labels "opengl" and
# "windowmanager". Tests of executables that name one RESOURCE_LOCK never run at the same time
# (for files they write beside the test executables).
function(vesk_test name)
  cmake_parse_arguments(ARG "OPENGL;WINDOW_MANAGER" "WORKING_DIRECTORY;RESOURCE_LOCK" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # The sources of the listed test targets still share file-local helper names, so they are
  # compiled one by one; VESK_UNITY_TESTS compiles them in batches too, to find the clashes.
  if(name IN_LIST VESK_TESTS_WITH_CLASHING_NAMES AND NOT VESK_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # Test code compiles two to three times faster unoptimised; the libraries under test keep the
  # build type's optimisation.
  if(NOT VESK_OPTIMIZE_TESTS)
    target_compile_options(${name} PRIVATE -O0)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  # The environment goes through env(1) as the test launcher: gtest_discover_tests keeps only
  # the first entry of a list-valued ENVIRONMENT property, and the launcher also serves the
  # discovery run.
  set(launcher /usr/bin/env)
  if(ARG_OPENGL OR ARG_WINDOW_MANAGER)
    list(APPEND launcher QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1)
  else()
    list(APPEND launcher QT_QPA_PLATFORM=offscreen)
  endif()
  list(APPEND launcher VESK_PYTHON=${VESK_PYTHON} VESK_SOURCE_DIR=${PROJECT_SOURCE_DIR}
    VESK_BINARY_DIR=${PROJECT_BINARY_DIR} ${ARG_ENVIRONMENT})
  set(properties "")
  if(ARG_WINDOW_MANAGER)
    vesk_window_manager_launcher(wm_launcher)
    list(APPEND launcher ${wm_launcher})
    set(properties PROPERTIES LABELS "opengl;windowmanager")
  elseif(ARG_OPENGL)
    list(APPEND launcher ${PROJECT_SOURCE_DIR}/cmake/run-on-xvfb.sh)
    set(properties PROPERTIES LABELS opengl)
  endif()
  if(ARG_RESOURCE_LOCK)
    if(NOT properties)
      set(properties PROPERTIES)
    endif()
    list(APPEND properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    ${properties})
endfunction()

# vesk_script_test(<name> COMMAND ...): a test that runs a command (e.g. an outside verifier).
function(vesk_script_test name)
  cmake_parse_arguments(ARG "" "" "COMMAND" ${ARGN})
  add_test(NAME ${name} COMMAND ${ARG_COMMAND})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;VESK_PYTHON=${VESK_PYTHON};VESK_SOURCE_DIR=${PROJECT_SOURCE_DIR};VESK_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()

# vesk_window_manager_test(<name> COMMAND ...): a test command run on an X server of its own with
# openbox on it (vesk_window_manager_launcher), labelled "opengl" and "windowmanager".
function(vesk_window_manager_test name)
  cmake_parse_arguments(ARG "" "" "COMMAND" ${ARGN})
  vesk_window_manager_launcher(launcher)
  add_test(NAME ${name} COMMAND /usr/bin/env QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 ${launcher} ${ARG_COMMAND})
  set_tests_properties(${name} PROPERTIES LABELS "opengl;windowmanager" ENVIRONMENT
    "VESK_PYTHON=${VESK_PYTHON};VESK_SOURCE_DIR=${PROJECT_SOURCE_DIR};VESK_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()
