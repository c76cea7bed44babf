#!/usr/bin/env bash
# Installs what the build needs, builds the program in Release with GCC and
# starts it on the plate example. Arguments after the script's go to the
# program (for example: bash scripts/run.sh -c batch.pxc).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
build="$root/build-release"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DCORVEX_BUILD_TESTS=OFF "${launcher[@]}"
ninja -C "$build" corvexpelta
export CORVEXPELTA_HOME="${CORVEXPELTA_HOME:-$root}"
# Views are GLX windows: the program runs on X (xcb).
export QT_QPA_PLATFORM=xcb
if [ -z "${DISPLAY:-}" ]; then
  echo "No X display (DISPLAY is not set); starting under xvfb-run." >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$build/app/corvexpelta" "$root/examples/plate.xjf" "$@"
fi
exec "$build/app/corvexpelta" "$root/examples/plate.xjf" "$@"
