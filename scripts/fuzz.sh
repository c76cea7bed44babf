#!/usr/bin/env bash
# Fuzzes for a time, by hand (CI runs a fixed number of inputs instead; see
# tests/fuzz/CMakeLists.txt). Builds the targets in a build of their own,
# build-fuzz, the test build's configuration with libFuzzer's comparison
# hooks on (CORVEX_FUZZ_TRACE_CMP), then runs each named target (all by
# default) for the given seconds from a random seed. What a target finds
# stays in build-fuzz/tests/fuzz/found/<name> for the next run; a crash, leak
# or hang is saved as a crash-, leak- or timeout- file under
# build-fuzz/tests/fuzz/artifacts/, which the target
# replays when given as its only argument. Before fuzzing, each target is
# started once on the first file of its corpus. Once the fault is mended, copy
# the input into tests/fuzz/corpus/<name>/ so CI runs it every time.
#   scripts/fuzz.sh [-j jobs] [-t seconds] [target ...]     (target: xjf_open, kit_stl, ...)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${CORVEX_FUZZ_BUILD_DIR:-build-fuzz}"
SECONDS_EACH=300
JOBS=1
while getopts "t:j:" opt; do
  case "$opt" in
    t) SECONDS_EACH="$OPTARG" ;;
    j) JOBS="$OPTARG" ;;
    *) echo "usage: $0 [-j jobs] [-t seconds] [target ...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

# Configured every time, so that a build folder made before an option was
# added here gets it too (the HDF5 input's target exists only with HDF5).
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=Debug -DCORVEX_SANITIZE=ON -DCORVEX_BUILD_TESTS=ON -DCORVEX_WITH_HDF5=ON \
  -DCORVEX_FUZZ_TRACE_CMP=ON >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in tests/fuzz/fuzz_*.cpp; do
    n=$(basename "$f" .cpp)
    targets+=("${n#fuzz_}")
  done
fi
cmake --build "$BUILD_DIR" -j "$JOBS" --target "${targets[@]/#/fuzz_}"

# Every target starts once on its corpus' first file before any fuzzes: a
# target that cannot start (this build compiles everything with hooks the
# test build leaves out) is named at once, not after the others' time.
dead=()
for t in "${targets[@]}"; do
  first=$(find "tests/fuzz/corpus/$t" -type f 2>/dev/null | LC_ALL=C sort | head -n 1)
  if [ -n "$first" ]; then
    run=("$first")
  else
    run=(-runs=1)
  fi
  if ! ASAN_OPTIONS=detect_leaks=1 "$BUILD_DIR/tests/fuzz/fuzz_$t" "${run[@]}" >"$BUILD_DIR/start-$t.log" 2>&1; then
    dead+=("$t")
  fi
done
if [ ${#dead[@]} -gt 0 ]; then
  echo "these targets do not start (see $BUILD_DIR/start-<name>.log): ${dead[*]}" >&2
  exit 1
fi
echo "== all ${#targets[@]} targets start"

# Several jobs share the found folder; libFuzzer then writes each job's
# output to fuzz-<n>.log in the current folder.
PARALLEL=()
if [ "$JOBS" -gt 1 ]; then PARALLEL=(-jobs="$JOBS" -workers="$JOBS"); fi

status=0
for t in "${targets[@]}"; do
  found="$BUILD_DIR/tests/fuzz/found/$t"
  artifacts="$BUILD_DIR/tests/fuzz/artifacts"
  mkdir -p "$found" "$artifacts"
  echo "== fuzz_$t for $SECONDS_EACH s"
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      "$BUILD_DIR/tests/fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" \
      -rss_limit_mb=2048 -timeout=30 -print_final_stats=1 "${PARALLEL[@]}" \
      "-artifact_prefix=$artifacts/$t-" "$found" "tests/fuzz/corpus/$t"; then
    echo "fuzz_$t FAILED: see $artifacts/$t-*"
    status=1
  fi
done
exit $status
