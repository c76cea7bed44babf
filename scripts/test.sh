#!/usr/bin/env bash
# One command on a fresh Debian 12 machine: install what is needed, configure
# the sanitizer build, build everything and run all tests. Ends with the
# build-time report (scripts/build-times.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

BUILD_DIR="${CORVEX_TEST_BUILD_DIR:-build-test}"
mkdir -p "$BUILD_DIR"
TIMES="$BUILD_DIR/step-times.txt"
: > "$TIMES"

# A fixed cache shared by every clone on this machine; the build keys it on
# paths relative to the source root (cmake/CorvexCompiler.cmake).
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
if command -v ccache >/dev/null; then ccache -z >/dev/null; fi

step() {
  local name="$1"; shift
  local start end
  start=$(date +%s%N)
  "$@"
  end=$(date +%s%N)
  local ms=$(( (end - start) / 1000000 ))
  printf '%s %d.%d\n' "$name" $(( ms / 1000 )) $(( ms % 1000 / 100 )) >> "$TIMES"
}

report() { bash scripts/build-times.sh "$BUILD_DIR" || true; }
trap report EXIT

step include-cycles bash scripts/check-include-cycles.sh
step configure cmake -S . -B "$BUILD_DIR" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCORVEX_SANITIZE=ON \
  -DCORVEX_BUILD_TESTS=ON
step compile cmake --build "$BUILD_DIR" -j"$(nproc)"

# Tests labelled gl need an OpenGL context: the whole run goes under a
# virtual X server (Mesa renders in software); the rest need no display.
export QT_QPA_PLATFORM=offscreen
XRUN=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  XRUN=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi
step test "${XRUN[@]}" ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)"
