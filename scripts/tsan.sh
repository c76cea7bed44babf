#!/usr/bin/env bash
# Builds the engine's test programs (the ones that run parallel loops; the
# reading kit runs none) with ThreadSanitizer and runs them, oneTBB's
# internals suppressed (scripts/tsan.supp). A tool for developers, not part
# of CI: the build is a third configuration, and the run takes minutes.
#   scripts/tsan.sh [-j jobs] [gtest filter]   (default: all but the allocation counters)
# Prints each distinct report's summary line and how often it came, and
# exits non-zero when there was any. Debian's oneTBB is not instrumented, so
# its scheduler's hand-offs stay unseen: a body copied when a range is split
# and run by the thread that stole it, or results written by a worker and
# read after the loop, show as races with a oneTBB frame (start_for) in a
# stack. Mesa's own threads show under swrast_dri.so. Judge those by hand.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${CORVEX_TSAN_BUILD_DIR:-build-tsan}"
JOBS=3
if [ "${1:-}" = "-j" ]; then JOBS="$2"; shift 2; fi
# Tests that count or refuse allocations through their own operator new are
# left out: the runtime's operator new wins in this build, so they count
# nothing and their sweeps cannot run.
FILTER="${1:-*-ErrorAllocation.*:StringAllocation.*:*OutOfMemory*:*Refused*:*CannotBe*:*ShortOfMemory*:*FailedAllocation*:ZipArchive.AnOverwriteThatFailsKeepsTheOldEntry}"
PROGRAMS=(engine_tests engine_xjf_tests engine_gl_tests)

# An ifunc resolver (target_clones) runs while the program is being
# relocated, before the runtime has set up its thread state, and its
# instrumented entry crashes; this build makes such functions plain.
mkdir -p "$BUILD_DIR"
PRELUDE="$(cd "$BUILD_DIR" && pwd)/plain-clones.h"
echo '#define target_clones(...) used' > "$PRELUDE"
FLAGS="-O1 -g1 -fno-omit-frame-pointer -fsanitize=thread -include $PRELUDE"
# The engine's tests replace operator new and pass on to the next
# definition; the runtime's own copies are linked in whole, so the first
# definition is let win.
LINK="-fsanitize=thread -Wl,--allow-multiple-definition"
cmake -S . -B "$BUILD_DIR" -G Ninja \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=Release -DCORVEX_SANITIZE=OFF -DCORVEX_BUILD_TESTS=ON -DCORVEX_BUILD_FUZZ=OFF \
  "-DCMAKE_C_FLAGS=$FLAGS" "-DCMAKE_CXX_FLAGS=$FLAGS" \
  "-DCMAKE_EXE_LINKER_FLAGS=$LINK" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target "${PROGRAMS[@]}"

LOG="$BUILD_DIR/tsan.log"
: > "$LOG"
export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp halt_on_error=0 second_deadlock_stack=1 history_size=4"
export CORVEX_TEST_DATA="$PWD/tests/data" CORVEX_EXAMPLES="$PWD/examples"
export QT_QPA_PLATFORM=offscreen
XRUN=()
# -noreset: test programs start and end their own display connections at any
# moment; a server that resets whenever its last client leaves would refuse
# one that connects during the reset. The program's own start against a
# resetting server is tested on a server of the test's own.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  XRUN=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")
fi
# Each program runs as $JOBS shards side by side (GoogleTest sharding).
failed=0
for p in "${PROGRAMS[@]}"; do
  echo "== $p"
  run=("$BUILD_DIR/tests/$p" "--gtest_filter=$FILTER" --gtest_brief=1)
  if [ "$p" = engine_gl_tests ]; then run=("${XRUN[@]}" "${run[@]}"); fi
  pids=()
  for ((i = 0; i < JOBS; i++)); do
    GTEST_TOTAL_SHARDS=$JOBS GTEST_SHARD_INDEX=$i "${run[@]}" > "$LOG.$p.$i" 2>&1 &
    pids+=($!)
  done
  for ((i = 0; i < JOBS; i++)); do
    if ! wait "${pids[$i]}"; then failed=1; echo "  shard $i failed"; fi
    cat "$LOG.$p.$i" >> "$LOG"; rm -f "$LOG.$p.$i"
  done
done

reports=$(grep -c '^WARNING: ThreadSanitizer' "$LOG" || true)
echo "== $reports ThreadSanitizer reports (full text in $LOG)"
grep '^SUMMARY: ThreadSanitizer' "$LOG" | sed 's/^SUMMARY: ThreadSanitizer: //' | sort | uniq -c | sort -rn || true
if [ "$reports" -gt 0 ] || [ "$failed" -ne 0 ]; then
  exit 1
fi
