# Precompiled headers: the standard library, Boost's property tree and, for the
# test programs, GoogleTest, built once per tree by a small object library
# (tarsune_pch, tarsune_test_pch) whose compile flags match its users'. Only
# outside headers are precompiled, never one of ours, so an edit to a project
# header rebuilds no precompiled header. A file still includes what it uses:
# configure with -DTARSUNE_PCH=OFF to check that it builds without them.
#
# They are off by default (-DTARSUNE_PCH=ON turns them on, GCC only). The
# sanitizer builds' precompiled headers are 160 to 200 MB, which every file
# maps again: on a loaded machine sixteen sample files took 16% more processor
# time with them than without. And GCC does not write the same precompiled
# header twice: whenever ccache compiles one anew (another worktree, a fresh
# clone, a cache that lost it) every file using it misses the cache, while
# without them any tree's objects serve every other tree.
#
# ccache caches the precompiled header and the files that use it once its
# sloppiness allows it (see TARSUNE_CCACHE_SLOPPINESS in CMakeLists.txt).

option(TARSUNE_PCH "Precompile the common outside headers of the libraries and the tests (GCC)" OFF)
if(TARSUNE_PCH AND (NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR TARSUNE_FUZZ))
  message(STATUS "Precompiled headers are used with GCC only, and not in the fuzzing build")
  set(TARSUNE_PCH OFF)
endif()

set(TARSUNE_PCH_HEADERS
    <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdio>
    <cstdlib> <cstring> <deque> <exception> <filesystem> <fstream> <functional>
    <iterator> <limits> <list> <map> <memory> <mutex> <optional>
    <set> <sstream> <stdexcept> <string> <string_view> <system_error> <thread>
    <tuple> <unordered_map> <unordered_set> <utility> <vector>
    <boost/property_tree/ptree.hpp>)
set(TARSUNE_TEST_PCH_HEADERS ${TARSUNE_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)

set(TARSUNE_PCH_SOURCE "${CMAKE_CURRENT_LIST_DIR}/PrecompiledHeader.cpp")

# tarsune_pch_host(name HEADERS headers... LIBS libs... DEFINITIONS defs...
#                  OPTIONS options...):
# an object library that only builds the precompiled header for the targets
# that reuse it. LIBS, DEFINITIONS and OPTIONS give it the same compile flags
# as theirs.
function(tarsune_pch_host name)
  cmake_parse_arguments(H "" "" "HEADERS;LIBS;DEFINITIONS;OPTIONS" ${ARGN})
  if(NOT TARSUNE_PCH OR TARGET ${name})
    return()
  endif()
  add_library(${name} OBJECT "${TARSUNE_PCH_SOURCE}")
  target_link_libraries(${name} PRIVATE ${H_LIBS})
  target_compile_definitions(${name} PRIVATE ${H_DEFINITIONS})
  target_compile_options(${name} PRIVATE ${H_OPTIONS})
  target_precompile_headers(${name} PRIVATE ${H_HEADERS})
endfunction()

# tarsune_use_pch(target host): the target's files include the host's
# precompiled header.
function(tarsune_use_pch target host)
  if(TARSUNE_PCH AND TARGET ${host})
    target_precompile_headers(${target} REUSE_FROM ${host})
  endif()
endfunction()
