# Compiler settings that every target shares.

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
  message(FATAL_ERROR
    "Harthold needs clang 19 or later; configure with a preset, such as `cmake --preset debug`. "
    "g++ 12 frees the temporaries of a co_await expression twice, which aborts the game.")
endif()

option(HARTHOLD_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)
option(HARTHOLD_WERROR "Treat warnings as errors" OFF)
option(HARTHOLD_FUZZ "Build the fuzzers in tests/fuzz, and instrument everything for them" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_CXX_FLAGS_DEBUG "-g1")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -g1")

# Thin archives only point at their objects, so relinking copies nothing.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_FINISH "")

add_compile_definitions(_GLIBCXX_ASSERTIONS)
add_compile_options(
  -pthread -ffp-contract=off "SHELL:-Xclang -fno-pch-timestamp"
  -Wall -Wextra -Wdouble-promotion -Wfloat-conversion -Wno-missing-field-initializers)
add_link_options(-pthread -fuse-ld=mold)

if(HARTHOLD_WERROR)
  add_compile_options(-Werror)
endif()
if(HARTHOLD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=fuzzer-no-link)
endif()
if(HARTHOLD_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
  # Lightly optimised, the sanitized tests run three to four times as fast and check just as much.
  # The fuzzers run briefly, so they are built the quicker way.
  if(NOT HARTHOLD_FUZZ)
    add_compile_options(-O1)
  endif()
endif()

find_program(CCACHE ccache)
if(CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER
    env CCACHE_DEPEND=1 CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE})
endif()

# Adds every source below the given folders to a target. Each folder compiles as one unit, so names
# in unnamed namespaces must be unique within a folder. A folder of more than `unit_lines` lines
# compiles as several units of up to about that many, file by file in order: the online tests, over
# 14,000 lines in one unit, took four minutes of the sanitized build, the last one and a half alone.
function(harthold_add_folders target)
  set(unit_lines 6000)
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "(^|/)main\\.cpp$")
    foreach(source IN LISTS sources)
      get_filename_component(group ${source} DIRECTORY)
      string(MAKE_C_IDENTIFIER "${group}" group)
      file(READ ${source} text)
      string(REGEX MATCHALL "\n" line_ends "${text}")
      list(LENGTH line_ends lines)
      if(NOT DEFINED lines_of_${group})
        set(lines_of_${group} 0)
        set(unit_of_${group} "${group}")
        set(units_of_${group} 1)
      endif()
      math(EXPR together "${lines_of_${group}} + ${lines}")
      if(lines_of_${group} GREATER 0 AND together GREATER unit_lines)
        math(EXPR units_of_${group} "${units_of_${group}} + 1")
        set(unit_of_${group} "${group}_${units_of_${group}}")
        set(together ${lines})
      endif()
      set(lines_of_${group} ${together})
      set_source_files_properties(${source} PROPERTIES UNITY_GROUP "${unit_of_${group}}")
    endforeach()
    target_sources(${target} PRIVATE ${sources})
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()
