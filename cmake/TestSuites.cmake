# One CTest test per GoogleTest suite.
#
# Each test case as a test of its own starts the module's program once per
# case, and under the sanitizers that start (mapping the shadow memory,
# reading the debug information, setting up the data) costs about as much as a
# short case itself. A test per suite runs the suite's cases in one process:
# CTest names it <module>.<Suite> (`-R engine_Core`, `-R '^game_World\.City'`
# still select by module or suite) and prints the failing cases' output.
#
# The suites are listed when CTest starts (the program's --gtest_list_tests),
# so that a new test file needs no new configuration run; the list is kept
# until the program is built again.
#
# tarsune_suite_tests(target
#     PREFIX module.  WORKING_DIRECTORY dir  LABELS labels...
#     TIMEOUT seconds-per-suite  CASE_TIMEOUT seconds-per-case
#     LONG_CASES Suite.Case...  LONG_LABEL label  LONG_TIMEOUT seconds
#     THREADLESS_SUITES Suite...  THREADLESS_LABEL label
#     OWN_DISPLAY_SUITES Suite...  OWN_DISPLAY_COMMAND command...)
# A suite's time limit is TIMEOUT plus CASE_TIMEOUT for each of its cases.
# The LONG_CASES are left out of their suite and get a test of their own,
# <module>.<Suite>.<Case>, labelled LONG_LABEL as well, with a limit of
# LONG_TIMEOUT; CTest starts them before the others. The tests of the
# THREADLESS_SUITES are labelled THREADLESS_LABEL as well. The program of an
# OWN_DISPLAY_SUITES test runs under OWN_DISPLAY_COMMAND (the command, then the
# program and its arguments).

set(TARSUNE_SUITE_DISCOVERY_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/TestSuitesDiscover.cmake")

function(tarsune_suite_tests target)
  cmake_parse_arguments(S "" "PREFIX;WORKING_DIRECTORY;TIMEOUT;CASE_TIMEOUT;LONG_TIMEOUT;LONG_LABEL;THREADLESS_LABEL"
                        "LABELS;LONG_CASES;THREADLESS_SUITES;OWN_DISPLAY_SUITES;OWN_DISPLAY_COMMAND" ${ARGN})
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  set(tests_file "${base}_suites.cmake")
  list(JOIN S_LABELS ";" labels)
  list(JOIN S_LONG_CASES ";" long_cases)
  list(JOIN S_THREADLESS_SUITES ";" threadless)
  list(JOIN S_OWN_DISPLAY_SUITES ";" own_display)
  list(JOIN S_OWN_DISPLAY_COMMAND ";" own_display_command)
  string(CONCAT content
    "if(EXISTS \"$<TARGET_FILE:${target}>\")\n"
    "  if(NOT EXISTS \"${tests_file}\" OR\n"
    "     NOT \"${tests_file}\" IS_NEWER_THAN \"$<TARGET_FILE:${target}>\" OR\n"
    "     NOT \"${tests_file}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\" OR\n"
    "     NOT \"${tests_file}\" IS_NEWER_THAN \"${TARSUNE_SUITE_DISCOVERY_SCRIPT}\")\n"
    "    set(TARSUNE_PROGRAM [==[$<TARGET_FILE:${target}>]==])\n"
    "    set(TARSUNE_PREFIX [==[${S_PREFIX}]==])\n"
    "    set(TARSUNE_WORKING_DIRECTORY [==[${S_WORKING_DIRECTORY}]==])\n"
    "    set(TARSUNE_LABELS [==[${labels}]==])\n"
    "    set(TARSUNE_TIMEOUT [==[${S_TIMEOUT}]==])\n"
    "    set(TARSUNE_CASE_TIMEOUT [==[${S_CASE_TIMEOUT}]==])\n"
    "    set(TARSUNE_LONG_TIMEOUT [==[${S_LONG_TIMEOUT}]==])\n"
    "    set(TARSUNE_LONG_CASES [==[${long_cases}]==])\n"
    "    set(TARSUNE_LONG_LABEL [==[${S_LONG_LABEL}]==])\n"
    "    set(TARSUNE_THREADLESS_SUITES [==[${threadless}]==])\n"
    "    set(TARSUNE_THREADLESS_LABEL [==[${S_THREADLESS_LABEL}]==])\n"
    "    set(TARSUNE_OWN_DISPLAY_SUITES [==[${own_display}]==])\n"
    "    set(TARSUNE_OWN_DISPLAY_COMMAND [==[${own_display_command}]==])\n"
    "    set(TARSUNE_TESTS_FILE [==[${tests_file}]==])\n"
    "    include(\"${TARSUNE_SUITE_DISCOVERY_SCRIPT}\")\n"
    "  endif()\n"
    "  include(\"${tests_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()
