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

# CPU-seconds (user + system) of every process the shell has waited for:
# less sensitive than wall time to other work on a shared machine. `times`
# must run in this shell, not in a command substitution's.
CPU_FILE=$(mktemp)
cpu_so_far() {
  times > "$CPU_FILE"
  CPU=$(sed -n 2p "$CPU_FILE" | awk '{ s = 0
    for (i = 1; i <= NF; i++) { split($i, p, "m"); sub("s", "", p[2]); s += p[1] * 60 + p[2] }
    printf "%.1f", s }')
}

step() {
  local name="$1"; shift
  local start end cpu0
  cpu_so_far; cpu0=$CPU
  start=$(date +%s%N)
  "$@"
  end=$(date +%s%N)
  cpu_so_far
  local ms=$(( (end - start) / 1000000 ))
  printf '%s %d.%d %s\n' "$name" $(( ms / 1000 )) $(( ms % 1000 / 100 )) \
    "$(awk -v a="$cpu0" -v b="$CPU" 'BEGIN { printf "%.1f", b - a }')" >> "$TIMES"
}

report() { rm -f "$CPU_FILE"; bash scripts/build-times.sh "$BUILD_DIR" || true; }
trap report EXIT

# One clang build serves the test programs and the libFuzzer targets (they
# link the same objects). The program's own Release build stays with the
# system compiler.
COMPILERS=()
if command -v clang++-14 >/dev/null && command -v clang-14 >/dev/null; then
  COMPILERS=(-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14)
fi
step include-cycles bash scripts/check-include-cycles.sh
step module-deps bash scripts/check-module-deps.sh
step module-members bash scripts/check-module-members.sh
# The NASTRAN HDF5 input is a build option, off by default; the tests turn
# it on. Its objects stand apart from the kit's (whose own objects compile
# the same either way), so kit_tests still sees the default build's empty
# layer and refusal while kit_h5_tests and fuzz_kit_nas_h5 read the files.
step configure cmake -S . -B "$BUILD_DIR" -G Ninja "${COMPILERS[@]}" \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCORVEX_SANITIZE=ON \
  -DCORVEX_BUILD_TESTS=ON \
  -DCORVEX_WITH_HDF5=ON
step compile cmake --build "$BUILD_DIR" -j"$(nproc)"

# Tests labelled gl need an OpenGL context: the whole run goes under a
# virtual X server (Mesa renders in software); the rest need no display.
export QT_QPA_PLATFORM=offscreen
XRUN=()
# -noreset: test programs start and end their own display connections at any
# moment; a server that resets whenever its last client leaves would refuse
# one that connects during the reset. The program's own start against a
# resetting server is tested on a server of the test's own.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  XRUN=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")
fi
# A test that hangs (a modal window nobody answers) fails by its own time
# limit, with the rest of the run's results, instead of the whole run
# overrunning CI's. The longest shard takes under two minutes on 15 cores.
CTEST_LIMIT=(--timeout "${CORVEX_TEST_TIMEOUT:-1200}")
step test "${XRUN[@]}" ctest --test-dir "$BUILD_DIR" --output-on-failure "${CTEST_LIMIT[@]}" -j"$(nproc)"

# The program as the run command builds it (Release, GCC), with the
# application's test program run once in that build: a fault only GCC or
# the optimiser shows fails here, not on a user's first run. From cold it
# took about 7.5 minutes on two cores.
RELEASE_DIR="${CORVEX_RELEASE_BUILD_DIR:-build-release-ci}"
step release-configure cmake -S . -B "$RELEASE_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DCORVEX_BUILD_TESTS=ON
step release-compile cmake --build "$RELEASE_DIR" -j"$(nproc)" --target corvexpelta app_tests
step release-test "${XRUN[@]}" ctest --test-dir "$RELEASE_DIR" -R '^app_tests\.' \
  --output-on-failure "${CTEST_LIMIT[@]}" -j"$(nproc)"
