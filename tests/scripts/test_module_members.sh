#!/usr/bin/env bash
# The member check passes on the tree as it is and fails once a file of one
# engine module defines a member of a class that another module declares:
# a function of the settings' clip plane list defined in the frames, static
# data of the view defined in the plots, a function of the data model's
# tree defined back in derived. A member defined in its class's own module,
# or a function of no engine class, does not count. Lowering the ceiling
# writes the count found and never raises it.
set -euo pipefail
src="$(cd "${1:-$(dirname "$0")/../..}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
check="$src/scripts/check-module-members.sh"

copy_tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/scripts"
  cp -r "$src/CorvexAPI" "$work/tree/"
  cp "$src/scripts/module-members.ceiling" "$work/tree/scripts/"
}

expect_failure() { # name listed-line
  if bash "$check" "$work/tree" > "$work/$1.txt" 2>&1; then
    echo "FAIL: $1 should fail the check"; cat "$work/$1.txt"; exit 1
  fi
  grep -q "grew past the ceiling" "$work/$1.txt" \
    || { echo "FAIL: $1: no reason"; cat "$work/$1.txt"; exit 1; }
  bash "$check" --list "$work/tree" > "$work/$1.list" 2>&1 || true
  grep -qF "$2" "$work/$1.list" \
    || { echo "FAIL: $1: --list does not name '$2'"; cat "$work/$1.list"; exit 1; }
  cat "$work/$1.txt"
}

copy_tree
if ! bash "$check" "$work/tree" > "$work/clean.txt" 2>&1; then
  echo "FAIL: the unchanged tree should pass"; cat "$work/clean.txt"; exit 1
fi
cat "$work/clean.txt"

copy_tree
printf '\nint XJClipPlaneManager::CountPlanted() const\n{\n    return 0;\n}\n' \
  >> "$work/tree/CorvexAPI/frames/XJOFrame.cpp"
expect_failure function \
  "settings <- frames: XJClipPlaneManager::CountPlanted in CorvexAPI/frames/XJOFrame.cpp"

copy_tree
printf '\nint XJView::s_iPlanted = 0;\n' >> "$work/tree/CorvexAPI/plot/XJOPlot.cpp"
expect_failure static_data "view <- plot: XJView::s_iPlanted in CorvexAPI/plot/XJOPlot.cpp"

# A walk moved back out of the tree's module counts again.
copy_tree
printf '\nbool XJAABBTree::IntersectsPlanted(const XJAABBTree& other) const\n{\n    return CanTraverseWith(other);\n}\n' \
  >> "$work/tree/CorvexAPI/derived/XJOAABBPartTree.cpp"
expect_failure tree_walk \
  "data <- derived: XJAABBTree::IntersectsPlanted in CorvexAPI/derived/XJOAABBPartTree.cpp"

# In its own module, or no class of the engine's: nothing counts.
copy_tree
printf '\nint XJView::CountPlanted() const\n{\n    return 0;\n}\n' \
  >> "$work/tree/CorvexAPI/view/XJOView.cpp"
printf '\nint PlantedHelper::Count()\n{\n    return XJClipPlaneManager::GetMaxClipPlanes();\n}\n' \
  >> "$work/tree/CorvexAPI/frames/XJOFrame.cpp"
bash "$check" "$work/tree" > "$work/own.txt" 2>&1 \
  || { echo "FAIL: members in their own module should pass"; cat "$work/own.txt"; exit 1; }

# --lower brings a ceiling above the count down to it ...
copy_tree
ceiling="$work/tree/scripts/module-members.ceiling"
sed -i 's/^engine [0-9]*$/engine 9999/' "$ceiling"
bash "$check" --lower "$work/tree" > /dev/null
diff <(grep -v '^#' "$src/scripts/module-members.ceiling") <(grep -v '^#' "$ceiling") \
  || { echo "FAIL: --lower should write the count of the unchanged tree"; exit 1; }
# ... and never raises it.
copy_tree
sed -i 's/^engine [0-9]*$/engine 0/' "$ceiling"
bash "$check" --lower "$work/tree" > /dev/null 2>&1 || true
grep -qx "engine 0" "$ceiling" || { echo "FAIL: --lower raised the engine ceiling"; exit 1; }
echo "PASS"
