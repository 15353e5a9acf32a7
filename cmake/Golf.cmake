# Build helpers shared by every folder.

# Adds every folder below the given roots (two levels deep) that has a
# CMakeLists.txt of its own.
function(golf_add_folders)
  foreach(root IN LISTS ARGN)
    file(GLOB_RECURSE lists RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/${root}/CMakeLists.txt
         ${CMAKE_SOURCE_DIR}/${root}/*/CMakeLists.txt
         ${CMAKE_SOURCE_DIR}/${root}/*/*/CMakeLists.txt)
    list(SORT lists)
    foreach(list IN LISTS lists)
      get_filename_component(dir ${list} DIRECTORY)
      add_subdirectory(${dir})
    endforeach()
  endforeach()
endfunction()

# golf_library(name SOURCES a.cpp ... DEPS lib ... [PRIVATE_DEPS lib ...])
# A static library whose headers are included as "folder/File.h" from the
# source root.
function(golf_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# golf_optimised_json(target)
# The JSON library is all templates: unoptimised, reading the back-end's seed
# and its replies is most of a start against the built-in back-end. Every
# library that reads or writes JSON is optimised in debug builds too, so the
# copies the linker keeps are all fast ones.
function(golf_optimised_json name)
  target_compile_options(${name} PRIVATE $<$<CONFIG:Debug>:-O2>)
endfunction()

# golf_test(name SOURCES a_test.cpp ... DEPS lib ... [RUNS program MACRO ...]
#           [PROPERTIES key value ...])
# One GoogleTest executable; each test case is registered with ctest. RUNS
# names programs the suite starts in another process, in pairs: each is built
# before the suite and its path given to it as MACRO. PROPERTIES are ctest
# properties of every case (such as PROCESSORS for cases that run programs).
function(golf_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;RUNS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  while(ARG_RUNS)
    list(POP_FRONT ARG_RUNS program macro)
    add_dependencies(${name} ${program})
    target_compile_definitions(${name} PRIVATE ${macro}="$<TARGET_FILE:${program}>")
  endwhile()
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "GOLF_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
                                  ${ARG_PROPERTIES})
endfunction()

# golf_test_program(name SOURCES main.cpp ... DEPS lib ...)
# A program a test suite starts in another process (see golf_test's RUNS).
function(golf_test_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# golf_bench(name SOURCES a_bench.cpp ... DEPS lib ...)
function(golf_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
