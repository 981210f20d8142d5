# Helpers shared by every subsystem folder.

# Headers that most library files include, parsed once rather than once per file (parsing them
# was a third of a small file's compile time): the standard library's most used headers, and
# Qt's widget headers for the libraries built on Qt. Every target of one kind shares one
# precompiled header, compiled once by a small anchor target: the libraries and the test
# executables are all built with the same flags, so a header precompiled per target (45 of
# them) cost minutes of a cold build and gigabytes of disk for the same result.
set(QUILLORA_STANDARD_HEADERS <algorithm> <array> <cstdint> <cstring> <filesystem> <fstream> <functional> <map>
    <memory> <optional> <set> <stdexcept> <string> <string_view> <unordered_map> <vector>)
set(QUILLORA_QT_HEADERS <QApplication> <QImage> <QKeyEvent> <QLabel> <QLineEdit> <QMenu> <QPainter> <QPointer>
    <QTimer> <QToolButton> <QWidget>)

# quillora_shared_precompiled_header(<target> <kind>)
# The target uses the precompiled header of its kind: "standard" (libraries), "qt" (ui
# libraries) or "tests" (test executables). The anchor of a kind is made on first use.
function(quillora_shared_precompiled_header target kind)
  set(anchor quillora_pch_${kind})
  if(NOT TARGET ${anchor})
    add_library(${anchor} OBJECT ${PROJECT_SOURCE_DIR}/cmake/PrecompiledHeaderAnchor.cpp)
    if(kind STREQUAL "qt")
      target_link_libraries(${anchor} PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets)
      target_precompile_headers(${anchor} PRIVATE ${QUILLORA_STANDARD_HEADERS} ${QUILLORA_QT_HEADERS})
    elseif(kind STREQUAL "tests")
      target_link_libraries(${anchor} PRIVATE GTest::gtest GTest::gmock)
      target_precompile_headers(${anchor} PRIVATE <gtest/gtest.h> <memory> <string> <vector>)
      quillora_test_compile_settings(${anchor})
    else()
      target_precompile_headers(${anchor} PRIVATE ${QUILLORA_STANDARD_HEADERS})
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${anchor})
endfunction()

# What every test source is compiled with (the shared precompiled header is made with the same).
function(quillora_test_compile_settings target)
  # The test files themselves are compiled without optimisation (the code they test keeps the
  # configuration's level): optimising their long sanitized test bodies took three quarters of
  # the test build's time and finds nothing the sanitizers do not find at -O0.
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
  # The test files themselves are not instrumented by the sanitizers (they are linked with their
  # run-time, and the program code they call keeps both): the undefined-behaviour checks on every
  # pointer use and sum of their long bodies made a third of their compile time, and the address
  # checks on every load and store of their unoptimised bodies another third of what was left.
  if(QUILLORA_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=undefined,address)
  endif()
  # Position-independent in every test, as Qt makes the widget tests: one precompiled header
  # serves them all only when the setting is the same.
  target_compile_options(${target} PRIVATE -fPIC)
  # Screenshots that tests take for a person to look at go to the build folder.
  target_compile_definitions(${target} PRIVATE QUILLORA_TEST_OUTPUT_DIR="${PROJECT_BINARY_DIR}")
endfunction()

# Library files are compiled in batches too (see the test batches below): each file alone spent
# more than half its time on what its neighbours compile again (the inline functions and
# templates of the same headers, generated and optimised once per file). A batch includes its
# files by their paths from the source folder, so compiler messages name the file and line and
# work trees share compiled batches through ccache. File-local names (anonymous namespaces,
# static functions) must therefore differ from those of the other files of their library; the
# files listed in cmake/CompiledAlone.cmake, whose local names meet another file's, are compiled
# alone. Switch it off to build each file alone (quicker when one file is edited again and again).
# Sixteen files a batch took a tenth less CPU time than eight (the optimised, sanitized code of the
# files themselves is most of a batch's time, so larger batches gain little more).
option(QUILLORA_UNITY_LIBRARIES "Compile the files of each library in batches" ON)
set(QUILLORA_UNITY_LIBRARY_BATCH 16 CACHE STRING "Most library files compiled together in one unit")
# A build folder configured with the former size takes the new one, so that every build meets the
# same clashes of file-local names as a fresh one.
if(QUILLORA_UNITY_LIBRARY_BATCH EQUAL 8)
  set_property(CACHE QUILLORA_UNITY_LIBRARY_BATCH PROPERTY VALUE 16)
  set(QUILLORA_UNITY_LIBRARY_BATCH 16)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/CompiledAlone.cmake)

# quillora_library_sources(<target> <sources>...)
# Adds the library's files to the target: in batches, save those compiled alone. The files
# themselves stay in the target (not compiled there) for the tools that read its sources.
function(quillora_library_sources target)
  set(sources ${ARGN})
  if(NOT QUILLORA_UNITY_LIBRARIES)
    target_sources(${target} PRIVATE ${sources})
    return()
  endif()
  set(batched "")
  set(alone "")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    if(relative IN_LIST QUILLORA_COMPILED_ALONE)
      list(APPEND alone ${source})
    else()
      list(APPEND batched ${source})
    endif()
  endforeach()
  set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
  quillora_batches(${target} ${QUILLORA_UNITY_LIBRARY_BATCH} units ${batched})
  target_sources(${target} PRIVATE ${units} ${batched} ${alone})
  set_target_properties(${target} PROPERTIES JOB_POOL_COMPILE test_compile)
  # GCC takes the included files for headers and would warn that a class uses a type of an
  # anonymous namespace, which is right in a source file.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# quillora_library(<target> [SUBFOLDERS <names>...] [DEPS <targets>...])
# A static library of every .cpp file in the calling folder (not its ui/ folder) and in the
# subfolders named. Sources are globbed so that adding a file needs no edit here.
function(quillora_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;SUBFOLDERS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(subfolder ${ARG_SUBFOLDERS})
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${subfolder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  add_library(${target} STATIC)
  quillora_library_sources(${target} ${sources})
  quillora_shared_precompiled_header(${target} standard)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# quillora_ui_library(<target> [SUBFOLDERS <names>...] [DEPS <targets>...])
# The Qt widget side of a subsystem: every .cpp file in the calling folder's ui/ folder and in
# the subfolders of ui/ named.
function(quillora_ui_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;SUBFOLDERS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp)
  set(header_patterns ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
  foreach(subfolder ${ARG_SUBFOLDERS})
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/ui/${subfolder}/*.cpp)
    list(APPEND header_patterns ${CMAKE_CURRENT_SOURCE_DIR}/ui/${subfolder}/*.h)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  # The headers are named so that the meta-object compiler reads them whether or not their
  # source files are compiled alone.
  file(GLOB headers CONFIGURE_DEPENDS ${header_patterns})
  add_library(${target} STATIC ${headers})
  quillora_library_sources(${target} ${sources})
  quillora_shared_precompiled_header(${target} qt)
  # The headers are also what the meta-object step depends on: a header added later, whose
  # source file is compiled in a batch, is then read in the next incremental build too.
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOGEN_TARGET_DEPENDS "${headers}")
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} Qt6::Core Qt6::Gui Qt6::Widgets)
endfunction()

set(QUILLORA_TEST_SHARDS 4 CACHE STRING "Processes each test executable is split into under ctest")

# Test files are compiled a few at a time as one unit ("unity" build): each file alone spent most
# of its time on what every test file repeats (the same headers, the same templates, the same
# inline functions generated again), so a cold test build takes about half the time in batches.
# Every file's own names must therefore differ from the other files' of its executable. A batch
# includes its files by their own paths, so failures and sanitizer reports still name the test
# file and line; batches keep the files' order, so tests run in the same order either way.
# Switch it off to build each file alone. Unoptimised test files spend about half their time
# parsing the same headers and generating the same inline functions and templates: forty files a
# unit took half the CPU time of twelve for the largest executable (tests_shell_ui: 7 units of
# 134 s in all, 2 units of 85 s), at about 1.7 GB a compile job.
option(QUILLORA_UNITY_TESTS "Compile the test files of each executable in batches" ON)
set(QUILLORA_UNITY_TEST_BATCH 40 CACHE STRING "Most test files compiled together in one unit")
if(QUILLORA_UNITY_TEST_BATCH EQUAL 12)
  set_property(CACHE QUILLORA_UNITY_TEST_BATCH PROPERTY VALUE 40)
  set(QUILLORA_UNITY_TEST_BATCH 40)
endif()

# quillora_batches(<target> <size> <out-var> <sources>...)
# Writes the batches of the target's files (as even as the batch size allows) and gives their
# file names. A batch file is rewritten only when its list changes.
function(quillora_batches target size out)
  set(sources ${ARGN})
  set(units "")
  list(LENGTH sources total)
  if(total EQUAL 0)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  math(EXPR batches "(${total} + ${size} - 1) / ${size}")
  math(EXPR size "(${total} + ${batches} - 1) / ${batches}")
  set(content "")
  set(count 0)
  set(index 0)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR count "${count} + 1")
    math(EXPR done "${index} * ${size} + ${count}")
    if(count EQUAL size OR done EQUAL total)
      set(unit ${CMAKE_CURRENT_BINARY_DIR}/batches/${target}/batch_${index}.cpp)
      file(CONFIGURE OUTPUT ${unit} CONTENT "${content}" @ONLY)
      list(APPEND units ${unit})
      set(content "")
      set(count 0)
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
  set(${out} ${units} PARENT_SCOPE)
endfunction()

# quillora_tests(<folder> [SHARDS <count>] [SUBFOLDERS <names>...] DEPS <targets>...)
# One test executable per subsystem: every .cpp file in tests/<folder>/ and in the subfolders
# named (those of the formats a subsystem reads and writes). SHARDS splits an executable whose
# tests start whole programs into more processes than QUILLORA_TEST_SHARDS, so that no one
# process holds up the run.
function(quillora_tests folder)
  cmake_parse_arguments(ARG "" "SHARDS" "DEPS;SUBFOLDERS" ${ARGN})
  set(shards ${QUILLORA_TEST_SHARDS})
  if(ARG_SHARDS)
    set(shards ${ARG_SHARDS})
  endif()
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  foreach(subfolder ${ARG_SUBFOLDERS})
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${subfolder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  if(NOT sources)
    return()
  endif()
  set(target tests_${folder})
  string(REPLACE "/" "_" target ${target})
  if(QUILLORA_UNITY_TESTS)
    quillora_batches(${target} ${QUILLORA_UNITY_TEST_BATCH} sources ${sources})
  endif()
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} quillora_testsupport GTest::gtest GTest::gmock)
  if(TARGET quillora_testsupport_qt AND ARG_DEPS MATCHES "_ui|Qt6::")
    target_link_libraries(${target} PRIVATE quillora_testsupport_qt)
  endif()
  quillora_test_compile_settings(${target})
  quillora_shared_precompiled_header(${target} tests)
  if(QUILLORA_UNITY_TESTS)
    set_target_properties(${target} PROPERTIES JOB_POOL_COMPILE test_compile)
    # GCC takes the included test files for headers and would warn that a test's class derives
    # from a fixture in an anonymous namespace, which is right for a test file.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  # Tests run in a few shards per executable rather than one process per test: starting a
  # sanitized process costs more than most tests, and running many tests in one process also
  # shows state that leaks from one test into the next.
  # Everything a test needs from its environment is set here, so that plain ctest runs them:
  # no display, and the project's font substitutions so that layout is the same everywhere.
  # The corpus of real files is found when the tests run (tests/support/TestSupport.h), and each
  # process makes its own home (tests/support/TestMain.cpp).
  set(environment "QUILLORA_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
                  "QT_QPA_PLATFORM=offscreen"
                  "FONTCONFIG_FILE=${PROJECT_SOURCE_DIR}/fonts.conf"
                  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
                  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
                  "GTEST_TOTAL_SHARDS=${shards}")
  math(EXPR last "${shards} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${target}.${shard} COMMAND ${target} --gtest_brief=1
             WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    set_tests_properties(${target}.${shard} PROPERTIES
                         ENVIRONMENT "${environment};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

# quillora_layering_check(<target> FORBID <targets>... [INCLUDES_FORBID <prefixes>...])
# Keeps a library below the ones built on it. At configure time it fails when the target links
# (directly or through its dependencies) one of the forbidden targets, or when one of its
# sources includes a header under a forbidden prefix ("document/layout/"). At build time a small
# program links every object of the target without the forbidden libraries, so a call that
# reaches up fails to link.
# quillora_reached_targets(<target> <variable>): the targets the target links, directly or through
# their links, itself included.
function(quillora_reached_targets target variable)
  set(pending ${target})
  set(seen "")
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(links ${current} LINK_LIBRARIES)
    if(links)
      list(APPEND pending ${links})
    endif()
  endwhile()
  set(${variable} ${seen} PARENT_SCOPE)
endfunction()

function(quillora_layering_check target)
  cmake_parse_arguments(ARG "" "" "FORBID;INCLUDES_FORBID" ${ARGN})
  quillora_reached_targets(${target} reached)
  foreach(current IN LISTS reached)
    if(current IN_LIST ARG_FORBID)
      message(FATAL_ERROR "${target} must not depend on ${current}: it lies above it")
    endif()
  endforeach()

  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  file(GLOB headers ${folder}/*.h)
  foreach(source IN LISTS sources headers)
    if(NOT IS_ABSOLUTE ${source})
      set(source ${folder}/${source})
    endif()
    if(NOT EXISTS ${source})
      continue()
    endif()
    file(STRINGS ${source} includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      foreach(prefix IN LISTS ARG_INCLUDES_FORBID)
        string(FIND "${line}" "\"${prefix}" at)
        if(at GREATER -1)
          message(FATAL_ERROR "${source} (${target}) must not include ${line}: it lies above it")
        endif()
      endforeach()
    endforeach()
  endforeach()

  add_executable(${target}_layering_check ${PROJECT_SOURCE_DIR}/cmake/LayeringCheck.cpp)
  target_link_libraries(${target}_layering_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
endfunction()

# quillora_libraries_in(<folder> <variable>): the library targets made in the folder and the
# folders added below it so far (precompiled-header anchors left out).
function(quillora_libraries_in folder variable)
  set(found "")
  set(pending ${folder})
  while(pending)
    list(POP_FRONT pending current)
    get_property(targets DIRECTORY ${current} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type MATCHES "^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$" AND NOT target MATCHES "^quillora_pch_")
        list(APPEND found ${target})
      endif()
    endforeach()
    get_property(subfolders DIRECTORY ${current} PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${subfolders})
  endwhile()
  set(${variable} ${found} PARENT_SCOPE)
endfunction()

# quillora_layer_order(<library> <folders> ...)
# The libraries from the floor up, each with the folders (relative to the source root, ";"
# between several) whose headers it owns. A library may link and include only what stands below it
# in the list: configuration stops, naming both, when one links a library above it (directly or
# through its dependencies) or includes a header from a folder that belongs to one above it. It is
# declared once every library's folder has been added: a library made there that the list leaves
# out, or a name in the list that is no library, stops the configuration too.
function(quillora_layer_order)
  set(names "")
  set(args ${ARGN})
  list(LENGTH args count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET args ${i} name)
    list(GET args ${j} folders)
    list(APPEND names ${name})
    string(REPLACE "," ";" folders "${folders}")
    set(folders_${name} ${folders})
  endforeach()
  # Every library of the program's folders has its place (the tools, tests and benchmarks stand
  # outside the layers).
  get_property(added DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  foreach(folder IN LISTS added)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${folder})
    if(relative MATCHES "^(tools|tests|bench|fuzz|app)$")
      continue()
    endif()
    quillora_libraries_in(${folder} libraries)
    foreach(library IN LISTS libraries)
      if(NOT library IN_LIST names)
        message(FATAL_ERROR "${library} (${relative}) has no place in quillora_layer_order: add it above what it builds on")
      endif()
    endforeach()
  endforeach()
  set(below "")
  foreach(name IN LISTS names)
    if(NOT TARGET ${name})
      # Only the Qt halves are missing from a build without the user interface.
      if(QUILLORA_GUI)
        message(FATAL_ERROR "quillora_layer_order names ${name}, which is no library")
      endif()
      list(APPEND below ${name})
      continue()
    endif()
    # What it reaches through its links.
    quillora_reached_targets(${name} reached)
    foreach(current IN LISTS reached)
      if(NOT current STREQUAL name AND current IN_LIST names AND NOT current IN_LIST below)
        message(FATAL_ERROR "${name} must not link ${current}: it stands above it")
      endif()
    endforeach()
    # The folders of the libraries above it.
    set(above_folders "")
    set(passed FALSE)
    foreach(other IN LISTS names)
      if(passed)
        list(APPEND above_folders ${folders_${other}})
      endif()
      if(other STREQUAL name)
        set(passed TRUE)
      endif()
    endforeach()
    set(own ${folders_${name}})
    get_target_property(sources ${name} SOURCES)
    foreach(source IN LISTS sources)
      if(NOT IS_ABSOLUTE ${source})
        get_target_property(dir ${name} SOURCE_DIR)
        set(source ${dir}/${source})
      endif()
      if(NOT EXISTS ${source} OR NOT source MATCHES "\\.(cpp|h)$")
        continue()
      endif()
      string(REGEX REPLACE "\\.cpp$" ".h" header ${source})
      foreach(file IN ITEMS ${source} ${header})
        if(NOT EXISTS ${file})
          continue()
        endif()
        file(STRINGS ${file} includes REGEX "^#include \"")
        foreach(line IN LISTS includes)
          string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" included "${line}")
          get_filename_component(included_folder ${included} DIRECTORY)
          if(included_folder IN_LIST above_folders AND NOT included_folder IN_LIST own)
            message(FATAL_ERROR "${file} (${name}) must not include ${included}: it stands above it")
          endif()
        endforeach()
      endforeach()
    endforeach()
    list(APPEND below ${name})
  endforeach()
endfunction()
