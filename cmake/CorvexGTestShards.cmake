# Registers a GoogleTest executable with CTest as a few shards, each one
# process running every n-th test (GoogleTest's own sharding). A process per
# test, or even per suite, spends most of its time starting a large sanitizer
# binary; a shard of about CORVEX_TESTS_PER_SHARD tests keeps that cost small
# while `ctest -j` still spreads the shards over the cores.
#
# Called in two ways: from the project (corvex_gtest_shards), and as a script
# after each build that counts the tests and writes the CTest include file.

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
  # Test lines are indented under their suite line.
  set(count 0)
  foreach(line IN LISTS lines)
    if(line MATCHES "^  [^ ]")
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  math(EXPR shards "(${count} + ${TESTS_PER_SHARD} - 1) / ${TESTS_PER_SHARD}")
  if(shards LESS 1)
    set(shards 1)
  endif()
  get_filename_component(exe_name "${TEST_EXECUTABLE}" NAME)
  set(content "")
  # Tests that draw share the one X server of the run: windows of shards
  # running side by side would overlap, and a window read back where another
  # covers it is undefined. They take turns; the rest still run beside them.
  # The program's own windows are read back too. Taking turns makes them one
  # long chain on one core: it starts first, so that it never trails at the
  # end while the other cores wait.
  #
  # A program given a launcher of its own display (OWN_DISPLAY) reads back
  # only what it draws there, so its shards need not take turns.
  set(lock "")
  set(launcher "")
  if(TEST_OWN_DISPLAY)
    set(launcher "[=[${TEST_OWN_DISPLAY}]=] ")
  elseif(";${TEST_LABELS};" MATCHES ";(gl|program);")
    set(lock " RESOURCE_LOCK x-display")
    math(EXPR TEST_COST "${TEST_COST} + 2000")
  endif()
  math(EXPR last "${shards} - 1")
  foreach(i RANGE ${last})
    math(EXPR n "${i} + 1")
    set(name "${exe_name}.${n}of${shards}")
    set(env ${TEST_ENVIRONMENT} "GTEST_TOTAL_SHARDS=${shards}" "GTEST_SHARD_INDEX=${i}")
    string(APPEND content
      "add_test([=[${name}]=] ${launcher}[=[${TEST_EXECUTABLE}]=])\n"
      "set_tests_properties([=[${name}]=] PROPERTIES WORKING_DIRECTORY [=[${TEST_WORKING_DIR}]=]"
      " ENVIRONMENT [=[${env}]=] LABELS [=[${TEST_LABELS}]=] COST ${TEST_COST}${lock})\n")
  endforeach()
  file(WRITE "${CTEST_FILE}" "${content}")
  return()
endif()

set(_CORVEX_GTEST_SHARDS_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")
set(CORVEX_TESTS_PER_SHARD 64 CACHE STRING "GoogleTest tests per CTest shard")

# corvex_gtest_shards(<target> [LABELS <labels>] [PER_SHARD <n>] [COST <c>]
#                     [OWN_DISPLAY <launcher>] [ENVIRONMENT <var=value>...])
# OWN_DISPLAY: each shard runs under the launcher, which gives it an X
# server of its own (tests/scripts/own-display.sh).
# COST: ctest starts tests of higher cost first (on a fresh build it has
# no times of its own yet), so long shards do not trail at the end.
function(corvex_gtest_shards target)
  cmake_parse_arguments(ARG "" "LABELS;PER_SHARD;COST;OWN_DISPLAY" "ENVIRONMENT" ${ARGN})
  set(per_shard ${CORVEX_TESTS_PER_SHARD})
  if(ARG_PER_SHARD)
    set(per_shard ${ARG_PER_SHARD})
  endif()
  set(cost 0)
  if(ARG_COST)
    set(cost ${ARG_COST})
  endif()
  set(ctest_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_shards.cmake")
  string(REPLACE ";" "|" env "${ARG_ENVIRONMENT}")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}"
            -D "TEST_EXECUTABLE=$<TARGET_FILE:${target}>"
            -D "TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}"
            -D "TEST_ENVIRONMENT=${env}"
            -D "TEST_LABELS=${ARG_LABELS}"
            -D "TESTS_PER_SHARD=${per_shard}"
            -D "TEST_COST=${cost}"
            -D "TEST_OWN_DISPLAY=${ARG_OWN_DISPLAY}"
            -D "CTEST_FILE=${ctest_file}"
            -P "${_CORVEX_GTEST_SHARDS_SCRIPT}"
    VERBATIM)
  # A test program not built yet (a partial build) must not stop ctest from
  # running the others.
  set(guard "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  file(WRITE "${guard}" "if(EXISTS [=[${ctest_file}]=])\n  include([=[${ctest_file}]=])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${guard}")
endfunction()
