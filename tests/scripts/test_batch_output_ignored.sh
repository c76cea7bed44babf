#!/usr/bin/env bash
# Running the shipped batch example leaves the checkout clean: every picture
# examples/batch.pxc writes (beside plate.xjf, where its "database add"
# moves the working directory) matches a pattern of the top .gitignore, and
# the example's own files match none. The patterns are read as git reads
# the simple ones: a leading "/" anchors at the top, a pattern without "/"
# matches a name in any folder, "*" and "?" do not cross a "/".
set -euo pipefail
src="$(cd "${1:-$(dirname "$0")/../..}" && pwd)"

ignored() { # path relative to the top
  local path="$1" line pattern
  while IFS= read -r line || [[ -n "$line" ]]; do
    line="${line%%$'\r'}"
    [[ -z "$line" || "$line" == \#* || "$line" == !* ]] && continue
    pattern="${line%/}"
    if [[ "$pattern" == */* ]]; then
      pattern="${pattern#/}"
      # A folder pattern covers what lies below it.
      [[ "$path" == $pattern || "$path" == $pattern/* ]] && return 0
    else
      local part rest="$path"
      while [[ -n "$rest" ]]; do
        part="${rest%%/*}"
        [[ "$part" == $pattern ]] && return 0
        [[ "$rest" == */* ]] && rest="${rest#*/}" || rest=""
      done
    fi
  done < "$src/.gitignore"
  return 1
}

written=()
while IFS= read -r name; do
  written+=("examples/$name")
done < <(sed -n 's/^[[:space:]]*export image save[[:space:]]*"\([^"]*\)".*/\1/p' \
           "$src/examples/batch.pxc")
if [[ ${#written[@]} -eq 0 ]]; then
  echo "FAIL: examples/batch.pxc writes no picture this check can see"; exit 1
fi

status=0
for path in "${written[@]}"; do
  if ignored "$path"; then
    echo "ignored: $path"
  else
    echo "FAIL: $path, written by examples/batch.pxc, is not ignored"; status=1
  fi
done
for path in examples/batch.pxc examples/plate.xjf README.md; do
  if ignored "$path"; then
    echo "FAIL: $path is ignored"; status=1
  fi
done
exit $status
