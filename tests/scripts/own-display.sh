#!/usr/bin/env bash
# Runs a test program on a virtual X server of its own, so that shards which
# read back their own windows can run side by side instead of taking turns
# on the one server of the whole run. The server chooses a free display
# number itself (-displayfd): servers started at the same moment never
# collide. Without Xvfb the program runs on the display it was given.
set -u
if ! command -v Xvfb >/dev/null 2>&1; then
  exec "$@"
fi
dir=$(mktemp -d)
fifo="$dir/display"
mkfifo "$fifo"
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 3>"$fifo" >"$dir/server.log" 2>&1 &
server=$!
number=""
read -r number <"$fifo" || true
if [ -z "$number" ]; then
  echo "own-display: Xvfb did not start:" >&2
  cat "$dir/server.log" >&2
  wait "$server" 2>/dev/null
  rm -rf "$dir"
  exit 1
fi
export DISPLAY=":$number"
unset XAUTHORITY
"$@"
rc=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$dir"
exit "$rc"
