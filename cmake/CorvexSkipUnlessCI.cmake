# Stands in for a test that cannot run here: says why and is reported as
# skipped, except with CI set, where it fails, so that CI cannot pass by
# skipping.
#   cmake -D "REASON=..." -P CorvexSkipUnlessCI.cmake
if(NOT "$ENV{CI}" STREQUAL "" AND NOT "$ENV{CI}" STREQUAL "false" AND NOT "$ENV{CI}" STREQUAL "0")
  message(FATAL_ERROR "CI is set and this test cannot run: ${REASON}")
endif()
message("Skipped ${REASON}")
