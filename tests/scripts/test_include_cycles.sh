#!/usr/bin/env bash
# The include-cycle check passes on the tree as it is and fails once a data
# model file includes a display header, which would tie the two into one
# cycle again.
set -euo pipefail
src="$(cd "${1:-$(dirname "$0")/../..}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/CorvexAPI" "$work/vdm" "$work/scripts"
cp -r "$src/CorvexAPI/API" "$work/CorvexAPI/"
cp -r "$src/vdm/src" "$work/vdm/"
cp "$src/scripts/include-cycles.ceiling" "$work/scripts/"
check="$src/scripts/check-include-cycles.sh"

if ! bash "$check" "$work" > "$work/clean.txt" 2>&1; then
  echo "FAIL: the unchanged tree should pass"; cat "$work/clean.txt"; exit 1
fi

sed -i '0,/#include "XJODataClient.h"/s//#include "XJODataClient.h"\n#include "XJOFrameSet.h"/' \
  "$work/CorvexAPI/API/XJODatabase.cpp"
grep -q '#include "XJOFrameSet.h"' "$work/CorvexAPI/API/XJODatabase.cpp" \
  || { echo "FAIL: could not plant the include"; exit 1; }
if bash "$check" "$work" > "$work/tied.txt" 2>&1; then
  echo "FAIL: a data model file including a display header should fail the check"
  cat "$work/tied.txt"; exit 1
fi
grep -q 'grew past the ceiling' "$work/tied.txt" \
  || { echo "FAIL: no reason given"; cat "$work/tied.txt"; exit 1; }
cat "$work/clean.txt" "$work/tied.txt"
echo "PASS"
