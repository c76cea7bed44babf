# Registers one CTest test per GoogleTest suite of an executable. One process
# per suite instead of one per test keeps the sanitizer start-up cost from
# dominating the run as the number of tests grows.
#
# Called in two ways: from the project (corvex_gtest_suites), and as a script
# after each build that lists the suites and writes the CTest include file.

if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                  OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed: ${rc}")
  endif()
  # The environment arrives with '|' between entries: a ';' would split the
  # command line of the custom command.
  string(REPLACE "|" ";" TEST_ENVIRONMENT "${TEST_ENVIRONMENT}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(content "")
  foreach(line IN LISTS lines)
    # Suite lines start in column 0 and end with '.' (a comment may follow).
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      string(APPEND content
        "add_test([=[${suite}]=] [=[${TEST_EXECUTABLE}]=] [=[--gtest_filter=${suite}.*]=])\n"
        "set_tests_properties([=[${suite}]=] PROPERTIES WORKING_DIRECTORY [=[${TEST_WORKING_DIR}]=]"
        " ENVIRONMENT [=[${TEST_ENVIRONMENT}]=] LABELS [=[${TEST_LABELS}]=])\n")
    endif()
  endforeach()
  file(WRITE "${CTEST_FILE}" "${content}")
  return()
endif()

set(_CORVEX_GTEST_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

function(corvex_gtest_suites target)
  cmake_parse_arguments(ARG "" "LABELS" "ENVIRONMENT" ${ARGN})
  set(ctest_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  string(REPLACE ";" "|" env "${ARG_ENVIRONMENT}")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}"
            -D "TEST_EXECUTABLE=$<TARGET_FILE:${target}>"
            -D "TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}"
            -D "TEST_ENVIRONMENT=${env}"
            -D "TEST_LABELS=${ARG_LABELS}"
            -D "CTEST_FILE=${ctest_file}"
            -P "${_CORVEX_GTEST_SUITES_SCRIPT}"
    VERBATIM)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${ctest_file}")
endfunction()
