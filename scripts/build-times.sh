#!/usr/bin/env bash
# Prints where the time of a build went: the step times scripts/test.sh
# recorded, the ccache hit rate, and the ten slowest compile units.
#   scripts/build-times.sh [build-dir]      (default: build-test)
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${1:-build-test}"

echo "== build times ($BUILD_DIR, $(nproc) cores)"
if [ -s "$BUILD_DIR/step-times.txt" ]; then
  while read -r name secs; do printf '  %-10s %8.1f s\n' "$name" "$secs"; done \
    < "$BUILD_DIR/step-times.txt"
fi

if command -v ccache >/dev/null; then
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
