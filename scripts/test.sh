#!/usr/bin/env bash
# One command on a fresh Debian 12 machine: install what is needed, configure
# the sanitizer build, build everything and run all tests.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

BUILD_DIR="${CORVEX_TEST_BUILD_DIR:-build-test}"
cmake -S . -B "$BUILD_DIR" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCORVEX_SANITIZE=ON \
  -DCORVEX_BUILD_TESTS=ON
cmake --build "$BUILD_DIR" -j"$(nproc)"

# Tests that need a GL context run under a virtual X server once they exist;
# the rest need no display.
export QT_QPA_PLATFORM=offscreen
cd "$BUILD_DIR"
ctest --output-on-failure -j"$(nproc)"
