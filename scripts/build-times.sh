#!/usr/bin/env bash
# Prints where the time of a build and test run went, so that growth shows
# in every CI log: the step times scripts/test.sh recorded (wall and CPU),
# compile seconds per 100k lines, the shares of the tests and of fuzzing,
# the slowest tests, the ccache hit rate and the ten slowest compile units.
#   scripts/build-times.sh [build-dir]      (default: build-test)
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build-test}"

echo "== build times ($BUILD_DIR, $(nproc) cores)"
declare -A WALL CPU
if [ -s "$BUILD_DIR/step-times.txt" ]; then
  printf '  %-10s %8s %8s\n' step "wall s" "CPU s"
  while read -r name secs cpu; do
    WALL[$name]=$secs; CPU[$name]=${cpu:-}
    printf '  %-10s %8.1f %8s\n' "$name" "$secs" "${cpu:--}"
  done < "$BUILD_DIR/step-times.txt"
fi

# Lines of C and C++ the test build compiles: the libraries and the tests
# (their fixtures under tests/data excepted).
SRC_DIRS=(CorvexAPI vdm engine-qt app tests)
LINES=$( (git ls-files -- "${SRC_DIRS[@]}" 2>/dev/null || find "${SRC_DIRS[@]}" -type f) \
  | grep -E '\.(cpp|c|h)$' | grep -v '^tests/data/' | tr '\n' '\0' | xargs -0 cat | wc -l)
echo "== cost per size ($LINES lines of C/C++)"
# A build served from the cache costs what its misses and links cost, not
# what the tree does: the projection says which of the two it is.
HITS=""
# With CCACHE_DISABLE set nothing came from the cache, whatever the shared
# cache's counters say of other builds on the machine.
if [ -n "${CCACHE_DISABLE:-}" ]; then
  HITS=0
elif command -v ccache >/dev/null; then
  HITS=$(ccache -s 2>/dev/null | awk '/^  Hits:/ { v = $NF; gsub(/[()%]/, "", v); print v; exit }')
fi
if [ -n "${WALL[compile]:-}" ] && [ "$LINES" -gt 0 ]; then
  awk -v w="${WALL[compile]}" -v c="${CPU[compile]:-0}" -v l="$LINES" -v n="$(nproc)" \
      -v hits="$HITS" 'BEGIN {
    printf "  compile: %.0f s wall per 100k lines on %d cores", w * 100000 / l, n
    if (c > 0) printf ", %.0f CPU-s per 100k lines", c * 100000 / l
    printf "\n"
    kind = ""
    if (hits != "" && hits + 0 >= 20) kind = sprintf(" (a warm build, %.0f%% cache hits: a cold one costs more)", hits)
    else if (hits != "") kind = sprintf(" (a cold build, %.0f%% cache hits)", hits)
    if (c > 0) printf "  at a million lines: about %.0f CPU-s of compile, %.0f min on %d idle cores%s\n",
                      c * 1000000 / l, c * 1000000 / l / n / 60, n, kind }'
fi

# Each test's own time from ctest's log: GoogleTest shards against fuzz
# targets. ctest runs them side by side, so the shares of the test step's
# wall time follow the shares of the summed test time.
LOG="$BUILD_DIR/Testing/Temporary/LastTest.log"
if [ -f "$LOG" ]; then
  TESTS=$(mktemp)
  awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 }
       /^Test time = / && name != "" { print $4, name; name = "" }' "$LOG" > "$TESTS"
  total_wall=0
  for s in configure compile test; do
    total_wall=$(awk -v a="$total_wall" -v b="${WALL[$s]:-0}" 'BEGIN { print a + b }')
  done
  echo "== tests"
  awk -v tw="${WALL[test]:-0}" -v all="$total_wall" '
    { if ($2 ~ /^fuzz_/) { f += $1; nf++ } else { g += $1; ng++ } }
    END {
      t = f + g; if (t == 0) exit
      printf "  %d test processes, %d fuzz targets: %.0f s of test time, fuzz %.0f s (%.0f%%)\n",
             ng, nf, t, f, 100 * f / t
      if (all > 0)
        printf "  share of the run: tests %.0f%%, of which fuzz %.0f%% of the run\n",
               100 * tw / all, 100 * tw * f / t / all
    }' "$TESTS"
  echo "  slowest (s):"
  sort -rn "$TESTS" | head -5 | awk '{ printf "%9.1f  %s\n", $1, $2 }'
  rm -f "$TESTS"
fi

if [ -n "${CCACHE_DISABLE:-}" ]; then
  echo "== ccache disabled (CCACHE_DISABLE): a cold build"
elif command -v ccache >/dev/null; then
  echo "== ccache"
  ccache -s 2>/dev/null | grep -E '^(Cacheable calls|  Hits|    Direct|  Misses)' | sed 's/^/  /'
fi

LOG="$BUILD_DIR/.ninja_log"
if [ -f "$LOG" ]; then
  # Only what the build still makes: the log also keeps outputs of older
  # configurations.
  CURRENT=$(mktemp)
  ninja -C "$BUILD_DIR" -t targets all 2>/dev/null | sed 's/: .*//' > "$CURRENT"
  echo "== slowest units (wall seconds of the last build of each)"
  # Later lines of a target win: the log keeps every build. Absolute names
  # repeat relative ones (custom-command outputs are listed under both).
  awk -F'\t' 'FNR == NR { keep[$0] = 1; next }
              FNR > 1 && ($4 in keep) && $4 !~ /^\// { t[$4] = ($2 - $1) / 1000.0 }
              END { for (k in t) printf "%9.1f  %s\n", t[k], k }' "$CURRENT" "$LOG" \
    | sort -rn | head -10
  awk -F'\t' 'FNR == NR { keep[$0] = 1; next }
              FNR > 1 && ($4 in keep) && $4 !~ /^\// { t[$4] = ($2 - $1) / 1000.0 }
              END { for (k in t) s += t[k]; printf "  sum of unit times: %.0f s\n", s }' "$CURRENT" "$LOG"
  rm -f "$CURRENT"
fi
