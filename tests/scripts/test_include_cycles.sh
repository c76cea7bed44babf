#!/usr/bin/env bash
# The include-cycle check passes on the tree as it is, and fails once an
# include closes a new cycle: a data model file including a display header
# in the engine, the command ids including the command handler and a
# properties object including the main window in the application.
# Lowering the ceilings writes the counts found and never raises one.
set -euo pipefail
src="$(cd "${1:-$(dirname "$0")/../..}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
check="$src/scripts/check-include-cycles.sh"

# A copy of the layers the check reads, fresh for each case.
copy_tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/vdm" "$work/tree/scripts"
  cp -r "$src/CorvexAPI" "$work/tree/"
  cp -r "$src/vdm/src" "$work/tree/vdm/"
  cp -r "$src/engine-qt" "$src/app" "$work/tree/"
  cp "$src/scripts/include-cycles.ceiling" "$work/tree/scripts/"
}

# plant FILE AFTER NEW: adds the include NEW after the first line AFTER.
plant() {
  sed -i "0,/$2/s//$2\n$3/" "$1"
  grep -qF "$3" "$1" || { echo "FAIL: could not plant $3 in $1"; exit 1; }
}

expect_failure() { # name layer
  if bash "$check" "$work/tree" > "$work/$1.txt" 2>&1; then
    echo "FAIL: $1 should fail the check"; cat "$work/$1.txt"; exit 1
  fi
  grep -q "include cycles of $2 grew past the ceiling" "$work/$1.txt" \
    || { echo "FAIL: $1: no reason naming $2"; cat "$work/$1.txt"; exit 1; }
  cat "$work/$1.txt"
}

copy_tree
if ! bash "$check" "$work/tree" > "$work/clean.txt" 2>&1; then
  echo "FAIL: the unchanged tree should pass"; cat "$work/clean.txt"; exit 1
fi
cat "$work/clean.txt"

plant "$work/tree/CorvexAPI/data/XJODatabase.cpp" '#include "XJODataClient.h"' \
  '#include "XJOFrameSet.h"'
expect_failure engine engine

copy_tree
plant "$work/tree/app/commands/NGCommandIds.h" '#define NGCOMMANDIDS_H' '#include "NGCommandHandler.h"'
expect_failure app app

# A properties object that includes the main window ties itself to the shell.
copy_tree
plant "$work/tree/app/objects/NGPOSet.cpp" '#include "NGPOSet.h"' '#include "NGMainWindow.h"'
expect_failure app-shell app

# --lower: a ceiling above the count comes down to it, the others stay.
copy_tree
ceilings="$work/tree/scripts/include-cycles.ceiling"
sed -i 's/^app \([0-9]*\)$/app 9999/' "$ceilings"
bash "$check" --lower "$work/tree" > "$work/lower.txt"
grep -q "app is below its ceiling" "$work/lower.txt" \
  || { echo "FAIL: no note of the lower count"; cat "$work/lower.txt"; exit 1; }
grep -v '^#' "$ceilings" | sort > "$work/lowered.txt"
grep -v '^#' "$src/scripts/include-cycles.ceiling" | sort > "$work/recorded.txt"
diff "$work/recorded.txt" "$work/lowered.txt" \
  || { echo "FAIL: --lower should write the counts of the unchanged tree"; exit 1; }

# ... and never raises one: with a new cycle it writes nothing.
plant "$work/tree/app/commands/NGCommandIds.h" '#define NGCOMMANDIDS_H' '#include "NGCommandHandler.h"'
cp "$ceilings" "$work/before.txt"
if bash "$check" --lower "$work/tree" > /dev/null 2>&1; then
  echo "FAIL: --lower with a new cycle should fail"; exit 1
fi
cmp -s "$ceilings" "$work/before.txt" || { echo "FAIL: --lower raised a ceiling"; exit 1; }
echo "PASS"
