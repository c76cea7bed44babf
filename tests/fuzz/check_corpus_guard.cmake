# fuzz_corpus_folder_stays_unwritten: a target started with a corpus folder
# of the repository first must refuse, with a message naming the folder, and
# write nothing there; started with a scratch folder first and the corpus as
# its seed, it runs and writes into the scratch folder only.
#   cmake -D FUZZER=<exe> -D CORPUS=<repository corpus dir> -D SCRATCH=<dir> -P ...
file(GLOB before LIST_DIRECTORIES true "${CORPUS}/*")
list(LENGTH before nbefore)

execute_process(COMMAND "${FUZZER}" -runs=3000 -seed=1 "${CORPUS}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB after LIST_DIRECTORIES true "${CORPUS}/*")
list(LENGTH after nafter)
if(NOT nafter EQUAL nbefore)
  list(REMOVE_ITEM after ${before})
  file(REMOVE ${after})
  message(FATAL_ERROR "the target wrote ${nafter} - ${nbefore} files into ${CORPUS} (removed again)")
endif()
if(rc EQUAL 0)
  message(FATAL_ERROR "the target ran with the repository's corpus as its output folder")
endif()
string(FIND "${err}" "is a corpus folder of the repository" at)
if(at LESS 0)
  message(FATAL_ERROR "no refusal was printed: ${err}")
endif()

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
execute_process(COMMAND "${FUZZER}" -runs=200 -seed=1 "${SCRATCH}" "${CORPUS}"
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
file(GLOB after LIST_DIRECTORIES true "${CORPUS}/*")
list(LENGTH after nafter)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the target did not run with a scratch folder first (${rc}): ${err}")
endif()
if(NOT nafter EQUAL nbefore)
  message(FATAL_ERROR "the seed folder changed from ${nbefore} to ${nafter} entries")
endif()
