#!/usr/bin/env bash
# Runs the main window's seeded random action sequences (tests/app_x/
# test_random_actions.cpp) longer than CI does: more seeds, more steps, each
# seed in a process of its own under a virtual X server, so that one that
# ends the program (a sanitizer report) does not hide the others. Every
# seed's log stays in the output folder; for a failed seed the summary gives
# the sanitizer's first report line, the findings of the test's own checks
# ("FOUND": a file an open database reads changed, or the workspace opened
# again shows something else) with their steps, and the steps that led to
# the end. Pictures that differ after the workspace was opened again, and
# both runs' records, stay in the output folder's pictures/. Run a seed
# again by its number alone to see it once more.
#   scripts/random-actions.sh [-s first:count | -s seed,seed,...] [-n steps] [-j jobs] [-o folder]
# Defaults: seeds 1:100, 150 steps, 4 jobs, build-test/random-actions. The
# sanitizer build (scripts/test.sh, or CORVEX_TEST_BUILD_DIR) must have
# built app_x_tests.
set -euo pipefail
cd "$(dirname "$0")/.."

SEEDS="${CORVEX_RANDOM_SEEDS:-1:100}"
STEPS="${CORVEX_RANDOM_STEPS:-150}"
JOBS=4
BUILD_DIR="${CORVEX_TEST_BUILD_DIR:-build-test}"
OUT=""
while getopts "s:n:j:o:" opt; do
  case "$opt" in
    s) SEEDS="$OPTARG" ;;
    n) STEPS="$OPTARG" ;;
    j) JOBS="$OPTARG" ;;
    o) OUT="$OPTARG" ;;
    *) echo "usage: $0 [-s first:count | -s seed,seed,...] [-n steps] [-j jobs] [-o folder]" >&2; exit 2 ;;
  esac
done
OUT="${OUT:-$BUILD_DIR/random-actions}"
EXE="$BUILD_DIR/tests/app_x_tests"
if [ ! -x "$EXE" ]; then
  echo "no $EXE: build the sanitizer build's app_x_tests first" >&2
  exit 2
fi
# The seeds: first:count, or a list such as the test's CI seeds.
if [[ "$SEEDS" == *,* ]]; then
  LIST="$(tr ',' '\n' <<< "$SEEDS")"
else
  first="${SEEDS%%:*}"
  count=1
  if [[ "$SEEDS" == *:* ]]; then count="${SEEDS#*:}"; fi
  LIST="$(seq "$first" "$((first + count - 1))")"
fi
count="$(wc -l <<< "$LIST")"
mkdir -p "$OUT"
export CORVEX_RANDOM_KEEP="$(cd "$OUT" && pwd)/pictures"

# The environment ctest gives app_x_tests (tests/CMakeLists.txt).
export QT_QPA_PLATFORM=xcb
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_release_to_os_interval_ms=-1:intercept_tls_get_addr=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
export LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true
export CORVEX_TEST_DATA="$PWD/tests/data" CORVEX_EXAMPLES="$PWD/examples"
export CORVEX_RANDOM_STEPS="$STEPS"
export EXE OUT

run_seed() {
  local seed="$1" log="$OUT/seed_$1.log" rc=0
  # A sequence that hangs (a window nobody answers) fails by this limit.
  CORVEX_RANDOM_SEEDS="$seed:1" timeout -k 10 "$((60 + CORVEX_RANDOM_STEPS * 3))" \
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    "$EXE" --gtest_filter="Seeds/RandomActions.*/seed_$seed" > "$log" 2>&1 || rc=$?
  if [ "$rc" -eq 0 ] && grep -q '^\[  PASSED  \] 1 test' "$log"; then
    echo "seed $seed: passed"
  elif [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then
    echo "seed $seed: FAILED (timed out: a hang, see its last step)"
  else
    echo "seed $seed: FAILED (exit $rc)"
  fi
}
export -f run_seed

echo "$LIST" | xargs -P "$JOBS" -I{} bash -c 'run_seed {}' \
  | sort -t' ' -k2 -n | tee "$OUT/summary.txt"

failed=0
for seed in $(grep FAILED "$OUT/summary.txt" | sed 's/^seed \([0-9]*\):.*/\1/'); do
  failed=$((failed + 1))
  log="$OUT/seed_$seed.log"
  echo
  echo "== seed $seed ($log)"
  grep -m1 -E '^(SUMMARY|.*runtime error:|.*ERROR: AddressSanitizer)' "$log" || true
  grep -m3 -E '^    #[0-9]+ .* in (NG|XJ)' "$log" || true
  grep -m8 -E '^\[random [0-9]+\] step [0-9]+: FOUND' "$log" | cut -c1-400 || true
  grep -E '^\[random [0-9]+\] step' "$log" | grep -v FOUND | tail -n 12
done
echo
echo "$failed of $count seeds failed; logs in $OUT"
[ "$failed" -eq 0 ]
