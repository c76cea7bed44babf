#!/usr/bin/env bash
# Installs what the build needs, builds the program in Release with GCC and
# starts it on the plate example with its help folder. Arguments after the
# script's go to the program (for example: bash scripts/run.sh -c
# examples/batch.pxc); a relative command file is made absolute first.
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
# The help folder "doc" is built beside the program (when Qt 5's help tools
# are there, which install-deps.sh installs); the program looks for it in
# its own folder, CORVEXPELTA_HOME, so that is the program's folder here.
targets=(corvexpelta)
if ninja -C "$build" -t targets all | grep -q '^corvex_help:'; then
  targets+=(corvex_help)
fi
ninja -C "$build" "${targets[@]}"
export CORVEXPELTA_HOME="$build/app"

# The program opens the example first, and opening a file moves its working
# folder beside the file; a relative command file would then be looked for
# there. It is made absolute here as the user typed it: against "-dir" when
# one is given (the program's order of work changes to it first), else
# against the folder the script was started from.
absolute() { case "$1" in /*) printf '%s' "$1" ;; *) printf '%s/%s' "$2" "$1" ;; esac; }
base="$PWD"
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  if [ "${args[i],,}" = "-dir" ] && [ $((i + 1)) -lt ${#args[@]} ]; then
    base="$(absolute "${args[i + 1]}" "$PWD")"
  fi
done
command_next=0
for ((i = 0; i < ${#args[@]}; i++)); do
  word="${args[i],,}"
  case "$word" in
    -c) command_next=1 ;;
    -software | -debug | -notbb | -enablesavetocloud | -dir | *-lang=*) ;;
    *)
      if [ "$command_next" = 1 ]; then
        args[i]="$(absolute "${args[i]}" "$base")"
      fi
      command_next=0
      ;;
  esac
done
set -- "${args[@]+"${args[@]}"}"
# Views are GLX windows: the program runs on X (xcb).
export QT_QPA_PLATFORM=xcb
if [ -z "${DISPLAY:-}" ]; then
  echo "No X display (DISPLAY is not set); starting under xvfb-run." >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$build/app/corvexpelta" "$root/examples/plate.xjf" "$@"
fi
exec "$build/app/corvexpelta" "$root/examples/plate.xjf" "$@"
