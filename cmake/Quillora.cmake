# Helpers shared by every subsystem folder.

# quillora_library(<target> [DEPS <targets>...])
# A static library of every .cpp file in the calling folder (not its ui/ folder).
# Sources are globbed so that adding a file needs no edit here.
function(quillora_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# quillora_ui_library(<target> [DEPS <targets>...])
# The Qt widget side of a subsystem: every .cpp file in the calling folder's ui/ folder.
function(quillora_ui_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp)
  add_library(${target} STATIC ${sources})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} Qt6::Core Qt6::Gui Qt6::Widgets)
endfunction()

set(QUILLORA_TEST_SHARDS 4 CACHE STRING "Processes each test executable is split into under ctest")

# quillora_tests(<folder> [SUBFOLDERS <names>...] DEPS <targets>...)
# One test executable per subsystem: every .cpp file in tests/<folder>/ and in the subfolders
# named (those of the formats a subsystem reads and writes).
function(quillora_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPS;SUBFOLDERS" ${ARGN})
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
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} quillora_testsupport GTest::gtest GTest::gmock)
  # Screenshots that tests take for a person to look at go to the build folder.
  target_compile_definitions(${target} PRIVATE QUILLORA_TEST_OUTPUT_DIR="${PROJECT_BINARY_DIR}")
  # Tests run in a few shards per executable rather than one process per test: starting a
  # sanitized process costs more than most tests, and running many tests in one process also
  # shows state that leaks from one test into the next.
  set(environment "QUILLORA_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
                  "QUILLORA_CORPUS_DIR=${PROJECT_SOURCE_DIR}/../shared/corpus"
                  "GTEST_TOTAL_SHARDS=${QUILLORA_TEST_SHARDS}")
  math(EXPR last "${QUILLORA_TEST_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${target}.${shard} COMMAND ${target} --gtest_brief=1
             WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    set_tests_properties(${target}.${shard} PROPERTIES
                         ENVIRONMENT "${environment};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()
