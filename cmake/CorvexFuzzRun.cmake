# Runs one fuzz target as a test: its whole corpus, then mutations of it, a
# fixed number of inputs from a fixed seed, so that every machine runs the
# same inputs. Fails on a crash, a leak, a hang or running out of memory.
#   cmake -D FUZZER=<exe> -D CORPUS=<seed dir> -D WORK=<scratch dir>
#         -D ARTIFACTS=<prefix> -D SHARE=<runs> -D MIN_MUTATIONS=<runs>
#         -D SEED=<n> -D RSS_MB=<mb> -P CorvexFuzzRun.cmake
#
# The target's share of the common budget, but never less than its corpus
# plus MIN_MUTATIONS: the corpus inputs count as runs too.
file(GLOB seeds LIST_DIRECTORIES false "${CORPUS}/*")
list(SORT seeds)
list(LENGTH seeds nseeds)
math(EXPR floor "${nseeds} + ${MIN_MUTATIONS}")
set(runs ${SHARE})
if(runs LESS floor)
  set(runs ${floor})
endif()

# libFuzzer writes what it finds into the first corpus folder. It starts
# empty each time: inputs left by an earlier run would change what this one
# runs.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Some engine paths order things by address, so what an input covers, and
# with it which inputs follow, changes with where the heap lands. Without
# address randomisation the same seed reaches the same inputs each time
# (engine targets also run their parallel loops on one thread:
# support/one_thread.cpp).
set(fixed_addresses "")
find_program(SETARCH setarch)
if(SETARCH)
  execute_process(COMMAND "${SETARCH}" -R true RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(rc EQUAL 0)
    set(fixed_addresses "${SETARCH}" -R)
  endif()
endif()
if(NOT fixed_addresses)
  message("setarch -R is not available: addresses are randomised, runs may differ between machines")
endif()

# libFuzzer orders its seeds by size only, and those of one size as it
# listed them. A folder lists them in an order of its file system's own (a
# hash of the name, or the order they were made), which differs between
# clones; a list of the seeds sorted by name is the same in every clone
# (-seed_inputs takes it comma-separated: seed names hold no commas).
# A target without seeds starts from an empty input.
#
# A clone's own path must not reach the process either: with fixed addresses
# the stack starts below the program's arguments and environment, so their
# length moved every stack frame, and libFuzzer counts how deep the stack
# goes as coverage (one feature apart, and the runs went separate ways). The
# target runs from its own folder with every path relative to it (the
# corpus's is the same from every clone's build folder) and with only the
# variables it needs.
get_filename_component(run_dir "${FUZZER}" DIRECTORY)
get_filename_component(exe "${FUZZER}" NAME)
file(RELATIVE_PATH work_rel "${run_dir}" "${WORK}")
file(RELATIVE_PATH artifacts_rel "${run_dir}" "${ARTIFACTS}")
set(seed_arg "")
if(nseeds GREATER 0)
  set(seed_line "")
  foreach(seed IN LISTS seeds)
    file(RELATIVE_PATH seed_rel "${run_dir}" "${seed}")
    list(APPEND seed_line "${seed_rel}")
  endforeach()
  string(REPLACE ";" "," seed_line "${seed_line}")
  file(WRITE "${WORK}-seeds.txt" "${seed_line}")
  set(seed_arg "-seed_inputs=@${work_rel}-seeds.txt")
endif()
set(clean_env "")
find_program(ENV_TOOL env)
if(ENV_TOOL)
  set(clean_env "${ENV_TOOL}" -i)
  foreach(var PATH ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS ASAN_SYMBOLIZER_PATH)
    if(DEFINED ENV{${var}})
      list(APPEND clean_env "${var}=$ENV{${var}}")
    endif()
  endforeach()
endif()

# Values the code compares (which libFuzzer would splice into later inputs)
# include addresses and process ids, which differ from run to run even
# without randomisation: -use_cmp=0 leaves them out.
#
# libFuzzer rereads its output folder every second (-reload) for inputs other
# processes put there, and runs again each file it finds that its corpus no
# longer holds. Those extra runs fell on wall-clock seconds, so on a slower
# machine they came at other points and every later input shifted. Nothing
# else writes into this folder: -reload=0. Once a second it also empties the
# sanitizer's quarantine, which changes where later blocks land and so what
# code that depends on addresses covers (the property stream target ran
# other inputs with it): -purge_allocator_interval=-1. Memory stays well
# under -rss_limit_mb without it.
#
# The entropic schedule keeps a list of the rarest features and, for every
# feature an input covers, looks it up there while its count is at or below
# the threshold (255 by default). Over a run of a few thousand inputs most
# features never pass 255, so that bookkeeping took up to 70% of a target's
# time (the XJF open); at 16 all targets together reach as much coverage in
# about four fifths of the time.
message("${FUZZER}: ${nseeds} corpus inputs, ${runs} runs, seed ${SEED}")
execute_process(
  COMMAND ${clean_env} ${fixed_addresses} "./${exe}" -runs=${runs} -seed=${SEED} -use_cmp=0
          -reload=0 -purge_allocator_interval=-1 -rss_limit_mb=${RSS_MB} -timeout=30
          -entropic_feature_frequency_threshold=16
          -print_final_stats=1 "-artifact_prefix=${artifacts_rel}" ${seed_arg} "${work_rel}"
  WORKING_DIRECTORY "${run_dir}"
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${rc}); the input is saved under ${ARTIFACTS}*")
endif()
