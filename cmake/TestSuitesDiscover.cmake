# Run by CTest (see TestSuites.cmake): lists the suites of one GoogleTest
# program and writes a test per suite, and one per long case, to
# TARSUNE_TESTS_FILE.

cmake_policy(VERSION 3.25)

execute_process(
  COMMAND "${TARSUNE_PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${TARSUNE_WORKING_DIRECTORY}"
  TIMEOUT 120
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Could not list the tests of ${TARSUNE_PROGRAM} (${result}):\n${listing}\n${errors}")
endif()

# Suites and the number of cases of each, in the program's order.
set(suites "")
set(suite "")
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set("cases_${suite}" 0)
    set("names_${suite}" "")
  elseif(suite AND line MATCHES "^  ([^ ]+)")
    math(EXPR "cases_${suite}" "${cases_${suite}} + 1")
    list(APPEND "names_${suite}" "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(script "")
set(command_prefix "")
macro(add_suite_test name filter limit extra labels)
  string(APPEND script
    "add_test([==[${TARSUNE_PREFIX}${name}]==] ${command_prefix}[==[${TARSUNE_PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${TARSUNE_PREFIX}${name}]==] PROPERTIES"
    " WORKING_DIRECTORY [==[${TARSUNE_WORKING_DIRECTORY}]==] TIMEOUT ${limit}${extra} LABELS [==[${labels}]==])\n")
endmacro()

foreach(suite IN LISTS suites)
  set(labels "${TARSUNE_LABELS}")
  if(TARSUNE_THREADLESS_LABEL AND suite IN_LIST TARSUNE_THREADLESS_SUITES)
    list(APPEND labels "${TARSUNE_THREADLESS_LABEL}")
  endif()
  set(command_prefix "")
  if(suite IN_LIST TARSUNE_OWN_DISPLAY_SUITES)
    foreach(word IN LISTS TARSUNE_OWN_DISPLAY_COMMAND)
      string(APPEND command_prefix "[==[${word}]==] ")
    endforeach()
  endif()
  set(long_labels "${labels}")
  list(APPEND long_labels "${TARSUNE_LONG_LABEL}")
  set(cases "${cases_${suite}}")
  set(excluded "")
  set(long_tests "")
  set(names "${names_${suite}}")
  foreach(case IN LISTS TARSUNE_LONG_CASES)
    # A long case the program no longer has leaves its suite whole.
    if(case MATCHES "^(.+)\\.([^.]+)$" AND CMAKE_MATCH_1 STREQUAL suite AND CMAKE_MATCH_2 IN_LIST names)
      list(APPEND excluded "${case}")
      list(APPEND long_tests "${case}")
      math(EXPR cases "${cases} - 1")
    endif()
  endforeach()
  if(cases GREATER 0)
    math(EXPR limit "${TARSUNE_TIMEOUT} + ${TARSUNE_CASE_TIMEOUT} * ${cases}")
    set(filter "${suite}.*")
    if(excluded)
      list(JOIN excluded ":" negative)
      string(APPEND filter ":-${negative}")
    endif()
    add_suite_test("${suite}" "${filter}" ${limit} "" "${labels}")
  endif()
  # A high cost makes CTest start the long cases first.
  foreach(case IN LISTS long_tests)
    add_suite_test("${case}" "${case}" ${TARSUNE_LONG_TIMEOUT} " COST 1000000" "${long_labels}")
  endforeach()
endforeach()

file(WRITE "${TARSUNE_TESTS_FILE}" "${script}")
