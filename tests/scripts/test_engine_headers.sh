#!/usr/bin/env bash
# The engine-header check passes on a header that includes what it uses and
# fails on one that leans on its unity neighbours, on a header of the data
# library that reaches a display header it cannot see, and on a build in
# which the exact-float sources lost their option. It runs on a small tree
# of planted headers with the build's real flags.
set -euo pipefail
src="$(cd "${1:?source tree}" && pwd)"
build="$(cd "${2:?build folder}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
check="$src/scripts/check-engine-headers.sh"

plant() { # module name text
  rm -rf "$work/tree"
  mkdir -p "$work/tree/CorvexAPI/$1"
  cp "$src/CorvexAPI/CMakeLists.txt" "$work/tree/CorvexAPI/"
  mkdir -p "$work/tree/cmake"
  cp "$src/cmake/CorvexEngineDeps.cmake" "$work/tree/cmake/"
  printf '%s\n' "$3" > "$work/tree/CorvexAPI/$1/$2"
}

plant core XJOPlantedGood.h $'#include "XJOGeometryMath.h"\ninline float PlantedX(const XJVector& v) { return v.x; }'
bash "$check" "$build" "$work/tree" > "$work/good.txt" 2>&1 \
  || { echo "FAIL: a header that includes what it uses should pass"; cat "$work/good.txt"; exit 1; }
grep -q "1 engine files compile on their own" "$work/good.txt" \
  || { echo "FAIL: the planted header was not checked"; cat "$work/good.txt"; exit 1; }

plant core XJOPlantedBad.h 'inline float PlantedX(const XJVector& v) { return v.x; }'
if bash "$check" "$build" "$work/tree" > "$work/bad.txt" 2>&1; then
  echo "FAIL: a header missing an include should fail"; cat "$work/bad.txt"; exit 1
fi
grep -q "FAIL: CorvexAPI/core/XJOPlantedBad.h does not compile on its own" "$work/bad.txt" \
  || { echo "FAIL: the report does not name the header"; cat "$work/bad.txt"; exit 1; }

# The same display header is fine in render and out of reach in data.
plant render XJOPlantedRender.h '#include "XJOBackground.h"'
bash "$check" "$build" "$work/tree" > "$work/render.txt" 2>&1 \
  || { echo "FAIL: render may include its own headers"; cat "$work/render.txt"; exit 1; }
plant data XJOPlantedData.h '#include "XJOBackground.h"'
if bash "$check" "$build" "$work/tree" > "$work/data.txt" 2>&1; then
  echo "FAIL: a data header including a render header should fail"; cat "$work/data.txt"; exit 1
fi
grep -q "XJOPlantedData.h does not compile on its own (CorvexData)" "$work/data.txt" \
  || { echo "FAIL: the report does not name the data header"; cat "$work/data.txt"; exit 1; }

# A build whose exact-float source compiles with contracted operations.
plant core XJOPlantedGood.h '#include "XJOGeometryMath.h"'
mkdir -p "$work/build"
sed 's/ -ffp-contract=off//g' "$build/compile_commands.json" > "$work/build/compile_commands.json"
if bash "$check" "$work/build" "$work/tree" > "$work/fp.txt" 2>&1; then
  echo "FAIL: a lost -ffp-contract=off should fail"; cat "$work/fp.txt"; exit 1
fi
grep -q "XJOTriangleTests.cpp compiles without -ffp-contract=off" "$work/fp.txt" \
  || { echo "FAIL: the report does not name the source"; cat "$work/fp.txt"; exit 1; }
echo "PASS"
