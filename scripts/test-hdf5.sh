#!/usr/bin/env bash
# The NASTRAN HDF5 input (CORVEX_WITH_HDF5): a second build directory
# configured as scripts/test.sh configures its own, with the option on,
# where only that input's test program and fuzz target are built and run.
# Every kit object compiles as in the default build, so with a warm ccache
# only the HDF5 objects, the test program and the fuzz target compile.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${CORVEX_HDF5_BUILD_DIR:-build-hdf5}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"

# the HDF5 C library and headers (libhdf5-dev) are the option's own need
if ! pkg-config --exists hdf5 2>/dev/null && [ ! -e /usr/include/hdf5/serial/hdf5.h ]; then
  echo "test-hdf5.sh: libhdf5-dev is missing (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

COMPILERS=()
if command -v clang++-14 >/dev/null && command -v clang-14 >/dev/null; then
  COMPILERS=(-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14)
fi
cmake -S . -B "$BUILD_DIR" -G Ninja "${COMPILERS[@]}" \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCORVEX_SANITIZE=ON \
  -DCORVEX_BUILD_TESTS=ON \
  -DCORVEX_WITH_HDF5=ON

TARGETS=(kit_h5_tests)
if [ -n "${COMPILERS[*]}" ]; then
  TARGETS+=(fuzz_kit_nas_h5)
fi
cmake --build "$BUILD_DIR" -j"${CORVEX_HDF5_JOBS:-$(nproc)}" --target "${TARGETS[@]}"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"${CORVEX_HDF5_JOBS:-$(nproc)}" \
  -R '^(kit_h5_tests|fuzz_kit_nas_h5)'
