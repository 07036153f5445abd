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

# vesk_plugin(<Name> ENTRY <entry-point source> SOURCES ... LIBS ... [NO_AUTOMOC] [RCC_FORMAT_2])
# A plug-in: its classes, icons (AUTORCC, in resource format version 2 with RCC_FORMAT_2) and moc
# output in the object library <Name>Objects, which the tests link without loading the plug-in,
# and the MODULE bin/plugins/lib<Name>.so made of the entry points and those objects. Both link
# LIBS; only the entry points (extern "C", default visibility) are exported.
function(vesk_plugin name)
  cmake_parse_arguments(ARG "NO_AUTOMOC;RCC_FORMAT_2" "ENTRY" "SOURCES;LIBS" ${ARGN})
  set(objects ${name}Objects)
  add_library(${objects} OBJECT ${ARG_SOURCES})
  target_include_directories(${objects} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${objects} PUBLIC ${ARG_LIBS})
  set(automoc ON)
  if(ARG_NO_AUTOMOC)
    set(automoc OFF)
  endif()
  set_target_properties(${objects} PROPERTIES AUTORCC ON AUTOMOC ${automoc} POSITION_INDEPENDENT_CODE ON
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(ARG_RCC_FORMAT_2)
    set_target_properties(${objects} PROPERTIES AUTORCC_OPTIONS "--format-version;2")
  endif()
  vesk_library(${name} MODULE
    SOURCES ${ARG_ENTRY} $<TARGET_OBJECTS:${objects}>
    PRIVATE_LIBS ${ARG_LIBS})
endfunction()

# vesk_window_manager_launcher(<var>): the command prefix that runs a command on an X server of
# its own (cmake/run-on-xvfb.sh) with the openbox window manager on it (cmake/run-with-openbox.sh).
# Tests that show the real main window run this way, on Qt's xcb platform: without a window
# manager a maximised window keeps its size. No other test shares that window manager.
function(vesk_window_manager_launcher var)
  set(${var} ${PROJECT_SOURCE_DIR}/cmake/run-on-xvfb.sh ${PROJECT_SOURCE_DIR}/cmake/run-with-openbox.sh PARENT_SCOPE)
endfunction()

# vesk_test(<name> SOURCES ... LIBS ... [OPENGL|WINDOW_MANAGER] [ENVIRONMENT VAR=value ...]
#           [WORKING_DIRECTORY dir] [RESOURCE_LOCK name] [PROCESS_PER_CASE])
# A GoogleTest executable registered with CTest, one entry per suite (all the suite's cases in one
# process). The suites are listed at test time, so building does not run them. Widget tests run on Qt's offscreen platform; OPENGL tests run on the xcb
# platform, each on an Xvfb server of its own with Mesa's software renderer
# (cmake/run-on-xvfb.sh), and carry the label "opengl". WINDOW_MANAGER tests run the same way with
# openbox on their server (vesk_window_manager_launcher) and carry the labels "opengl" and
# "windowmanager". Tests of executables that name one RESOURCE_LOCK never run at the same time
# (for files they write beside the test executables). A program whose cases rely on a fresh
# process each says PROCESS_PER_CASE, with its reason, and gets one entry per case.
# A test names its fixtures and the programs it starts relative to the source and build roots
# (platform/os/tests/TestPaths.h), never by absolute path, so that the test programs compile the
# same in every checkout; vesk_test sets VESK_CURRENT_SOURCE_FOLDER and VESK_CURRENT_BINARY_FOLDER
# (the calling folder relative to the two roots) for the definitions that pass such paths.
function(vesk_test name)
  cmake_parse_arguments(ARG "OPENGL;WINDOW_MANAGER;PROCESS_PER_CASE" "WORKING_DIRECTORY;RESOURCE_LOCK" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(VESK_CURRENT_SOURCE_FOLDER ${folder} PARENT_SCOPE)
  file(RELATIVE_PATH folder ${PROJECT_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  set(VESK_CURRENT_BINARY_FOLDER ${folder} PARENT_SCOPE)
  # In unity builds a test program's sources are batched like any target's (VESK_UNITY): the
  # file-local names of its files (helpers, fixtures, using-declarations, macros) must differ
  # from file to file, or stay in a namespace named after their file.
  add_executable(${name} ${ARG_SOURCES})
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
  # The environment goes through env(1) as the test launcher, which also serves the listing of
  # the suites.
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
    # The roads through the real program are the longest entries: CTest starts the costlier
    # first, so that on a small machine they do not run alone at the end.
    list(APPEND properties LABELS "opengl,windowmanager" COST 60)
  elseif(ARG_OPENGL)
    list(APPEND launcher ${PROJECT_SOURCE_DIR}/cmake/run-on-xvfb.sh)
    list(APPEND properties LABELS opengl)
  endif()
  if(ARG_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
  # One CTest entry per GoogleTest suite, listed when the tests run (cmake/VeskSuites.cmake).
  set(suites ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites)
  file(GENERATE OUTPUT ${suites}_include.cmake CONTENT "set(VESK_SUITES_PROGRAM [==[$<TARGET_FILE:${name}>]==])
set(VESK_SUITES_SETTINGS [==[${suites}_include.cmake]==])
set(VESK_SUITES_LAUNCHER [==[${launcher}]==])
set(VESK_SUITES_FILE [==[${suites}.cmake]==])
set(VESK_SUITES_DIRECTORY [==[${ARG_WORKING_DIRECTORY}]==])
set(VESK_SUITES_PROPERTIES [==[${properties}]==])
set(VESK_SUITES_TIMEOUT 60)
set(VESK_SUITES_PER_CASE ${ARG_PROCESS_PER_CASE})
include([==[${PROJECT_SOURCE_DIR}/cmake/VeskSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${suites}_include.cmake)
endfunction()

# vesk_test_support(<name> SOURCES ... LIBS ...): a static library of test code that several test
# programs share (a main, a host), compiled once and as the test programs are (see vesk_test).
function(vesk_test_support name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  # Test code, not a library of the layers: the layer guard leaves it out of the link graph, so
  # that the folder it is declared in stays its library's.
  set_target_properties(${name} PROPERTIES VESK_TEST_SUPPORT ON)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} GTest::gtest)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  if(NOT VESK_OPTIMIZE_TESTS)
    target_compile_options(${name} PRIVATE -O0)
  endif()
endfunction()

# vesk_plugin_host_tests(<name> PLUGIN <plug-in target> SOURCES ... [GROUP <ribbon group id>]
#   [NO_GEOMETRICS] [NO_MAIN_UI] [LAYERS <layer name> ...] [FIRST <plug-in target> [FIRST_LINK <name>]]
#   [LIBS ...] [DEFINITIONS ...] [DEPENDS <target> ...] [the options of vesk_test])
# A test program of the plug-in test host (plugins/tests/PluginHost.h, compiled once in
# VeskPluginHost): the application's loader loads the plug-in from a folder of its own into a host
# with the layer "iGeometricsLayer" (unless NO_GEOMETRICS), the main UI "dEdivoru" (unless
# NO_MAIN_UI) and plain layers under the LAYERS names, after the FIRST plug-in (linked under
# FIRST_LINK when given) when there is one; pluginRibbon() reports the GROUP. The settings are the
# one line of the program's main, generated into the build folder.
function(vesk_plugin_host_tests name)
  cmake_parse_arguments(ARG "NO_GEOMETRICS;NO_MAIN_UI;OPENGL;WINDOW_MANAGER;PROCESS_PER_CASE"
    "PLUGIN;GROUP;FIRST;FIRST_LINK;WORKING_DIRECTORY;RESOURCE_LOCK"
    "SOURCES;LIBS;LAYERS;DEFINITIONS;DEPENDS;ENVIRONMENT" ${ARGN})
  if(NOT ARG_PLUGIN)
    message(FATAL_ERROR "vesk_plugin_host_tests(${name}): PLUGIN is missing")
  endif()
  set(geometrics true)
  if(ARG_NO_GEOMETRICS)
    set(geometrics false)
  endif()
  set(main_ui true)
  if(ARG_NO_MAIN_UI)
    set(main_ui false)
  endif()
  set(first "")
  if(ARG_FIRST)
    get_target_property(folder ${ARG_FIRST} LIBRARY_OUTPUT_DIRECTORY)
    file(RELATIVE_PATH folder ${PROJECT_BINARY_DIR} ${folder})
    set(first "${folder}/$<TARGET_FILE_NAME:${ARG_FIRST}>")
  endif()
  string(REPLACE ";" "," layers "${ARG_LAYERS}")
  set(main ${CMAKE_CURRENT_BINARY_DIR}/${name}_main.cpp)
  file(GENERATE OUTPUT ${main} CONTENT "// The plug-in test host of ${name}.
#include \"plugins/tests/PluginHost.h\"

int main(int argc, char** argv) {
    return runPluginHostTests(argc, argv, {\"$<TARGET_FILE_NAME:${ARG_PLUGIN}>\", \"${ARG_GROUP}\", ${geometrics}, \"${first}\", \"${ARG_FIRST_LINK}\", \"${layers}\", ${main_ui}});
}
")
  set_source_files_properties(${main} PROPERTIES GENERATED ON)
  set(options "")
  foreach(option IN ITEMS OPENGL WINDOW_MANAGER PROCESS_PER_CASE)
    if(ARG_${option})
      list(APPEND options ${option})
    endif()
  endforeach()
  foreach(option IN ITEMS WORKING_DIRECTORY RESOURCE_LOCK ENVIRONMENT)
    if(ARG_${option})
      list(APPEND options ${option} ${ARG_${option}})
    endif()
  endforeach()
  vesk_test(${name} SOURCES ${main} ${ARG_SOURCES} LIBS VeskPluginHost ${ARG_LIBS} ${options})
  if(ARG_DEFINITIONS)
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  endif()
  add_dependencies(${name} ${ARG_PLUGIN} ${ARG_FIRST} ${ARG_DEPENDS})
  set(VESK_CURRENT_SOURCE_FOLDER ${VESK_CURRENT_SOURCE_FOLDER} PARENT_SCOPE)
  set(VESK_CURRENT_BINARY_FOLDER ${VESK_CURRENT_BINARY_FOLDER} PARENT_SCOPE)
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
  set_tests_properties(${name} PROPERTIES LABELS "opengl;windowmanager" COST 60 ENVIRONMENT
    "VESK_PYTHON=${VESK_PYTHON};VESK_SOURCE_DIR=${PROJECT_SOURCE_DIR};VESK_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()

# Unity batches that read the same in every checkout. CMake's own batches include their sources
# by absolute path, so the compiler cache, which hashes a batch's text, finds nothing of one
# checkout's batches in another folder. At the end of the configuration every target that asks
# for a unity build (UNITY_BUILD, from VESK_UNITY) gets batches of its own instead:
# <build>/unity/<target>_<n>.cxx, each including up to UNITY_BUILD_BATCH_SIZE of its C++ sources
# as "folder/file.cpp" from the source root (on the target's include path), in the order of the
# target's sources; each batch takes the place of its first source, so static initialisers run
# in the order of the plain build. A batch holds the sources of one folder only: the layer rules
# (scripts/check-layers.py) go by folder, so a source whose batch neighbours include what its own
# rule forbids, and which uses that without including it, fails to compile in the unity build as
# it does alone. As in CMake's batches, a source stays out when it has
# SKIP_UNITY_BUILD_INCLUSION or flags of its own, and so does a generated one, one outside the
# source root, one of VESK_UNITY_ALONE, and one that includes the moc output of its own Q_OBJECT
# classes (automoc must see it among the target's sources); the headers beside a batched source
# with its name take its place among the target's sources, where automoc finds them.
#
# The sources that the layer guard lets include what the rest of their folder may not (its
# listed exceptions, KNOWN in scripts/check-layers.py), as paths from the source root: each is
# compiled alone, so that no neighbour in a batch reaches what its exception allows. The guard
# reports a batch whose sources do not all have the same rules.
set(VESK_UNITY_ALONE
  framework/scene/document/iGeometricGroup.cpp
  framework/scene/document/iGeometricsLayer.cpp
)
function(_vesk_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _vesk_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(_vesk_unity_candidate target source out)
  set(${out} "" PARENT_SCOPE)
  if(source MATCHES "\\$<" OR NOT source MATCHES "\\.(cpp|cc|cxx)$")
    return()
  endif()
  get_target_property(dir ${target} SOURCE_DIR)
  get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${dir}")
  file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
  file(RELATIVE_PATH in_build "${PROJECT_BINARY_DIR}" "${path}")
  if(relative MATCHES "^\\.\\./" OR NOT in_build MATCHES "^\\.\\./" OR NOT EXISTS "${path}"
     OR relative IN_LIST VESK_UNITY_ALONE)
    return()
  endif()
  foreach(property IN ITEMS GENERATED SKIP_UNITY_BUILD_INCLUSION HEADER_FILE_ONLY COMPILE_OPTIONS
                            COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
    get_property(value SOURCE "${path}" TARGET_DIRECTORY ${target} PROPERTY ${property})
    if(value)
      return()
    endif()
  endforeach()
  file(STRINGS "${path}" moc_include REGEX "^#include +[\"<][^\">]*\\.moc[\">]" LIMIT_COUNT 1)
  if(moc_include)
    return()
  endif()
  set(${out} "${relative}" PARENT_SCOPE)
endfunction()

function(_vesk_unity_batches target)
  get_target_property(unity ${target} UNITY_BUILD)
  get_target_property(mode ${target} UNITY_BUILD_MODE)
  if(NOT unity OR mode STREQUAL "GROUP")
    return()
  endif()
  get_target_property(size ${target} UNITY_BUILD_BATCH_SIZE)
  if(NOT size)
    set(size 8)
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  # The batch that each candidate goes into, and the batches' texts: a batch is full at `size`
  # sources and ends where the folder of the sources changes.
  set(count 0)
  set(batch -1)
  set(filled ${size})
  set(folder_of_batch "")
  set(batched "")
  foreach(source IN LISTS sources)
    _vesk_unity_candidate(${target} "${source}" relative)
    if(relative)
      get_filename_component(folder "${relative}" DIRECTORY)
      if(filled EQUAL size OR NOT folder STREQUAL folder_of_batch)
        math(EXPR batch "${batch} + 1")
        set(filled 0)
        set(folder_of_batch "${folder}")
      endif()
      set(batch_of_${count} ${batch})
      string(APPEND text_${batch} "#include \"${relative}\"\n")
      list(APPEND batched "${source}")
      math(EXPR filled "${filled} + 1")
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  set(new_sources "")
  set(index 0)
  foreach(source IN LISTS sources)
    if(NOT source IN_LIST batched)
      list(APPEND new_sources "${source}")
      continue()
    endif()
    # Automoc looks for a source's Q_OBJECT classes in the headers beside it with its name; a
    # batched source leaves the target's sources, so those headers are listed instead.
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${dir}")
    get_filename_component(folder "${path}" DIRECTORY)
    get_filename_component(stem "${path}" NAME_WE)
    foreach(header IN ITEMS ${stem}.h ${stem}.hh ${stem}.h++ ${stem}.hm ${stem}.hpp ${stem}.hxx ${stem}_p.h)
      if(EXISTS "${folder}/${header}")
        list(APPEND new_sources "${folder}/${header}")
      endif()
    endforeach()
    set(batch ${batch_of_${index}})
    math(EXPR index "${index} + 1")
    if(NOT written_${batch})
      set(written_${batch} ON)
      set(file ${PROJECT_BINARY_DIR}/unity/${target}_${batch}.cxx)
      file(CONFIGURE OUTPUT ${file} CONTENT "/* A unity batch of ${target}. */\n${text_${batch}}" @ONLY)
      list(APPEND new_sources ${file})
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${new_sources})
  set_property(TARGET ${target} APPEND PROPERTY INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR})
  set_property(TARGET ${target} PROPERTY UNITY_BUILD OFF)
endfunction()

function(vesk_relocatable_unity_batches)
  _vesk_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      _vesk_unity_batches(${target})
    endif()
  endforeach()
endfunction()
