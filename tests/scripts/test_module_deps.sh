#!/usr/bin/env bash
# The module-order check passes on the tree as it is and fails once a file
# includes a header of a module its corvex.module does not name (a data
# model file reaching up into the views, a command module reaching into the
# application's shell, a reader's front-end into the command modules), once
# a file of the data library includes an X11 or OpenGL header, once two
# modules of either layer declare each other, once a module folder loses its
# corvex.module, and once an application file lies outside every module
# folder; the view including the plot's class and the XJF reader including
# the drawing count against the engine's order. The reading kit alike: a
# mesh file reaching a format, the common core reaching a format, one format
# reaching another it does not name, the HDF5 input reaching past NASTRAN,
# a cycle of its declared modules, a folder without its module file and a
# file outside its folders. Lowering the ceilings writes the counts found
# and never raises them.
set -euo pipefail
src="$(cd "${1:-$(dirname "$0")/../..}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
check="$src/scripts/check-module-deps.sh"

copy_tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/scripts" "$work/tree/vdm"
  cp -r "$src/CorvexAPI" "$src/app" "$work/tree/"
  cp -r "$src/vdm/src" "$src/vdm/h5" "$work/tree/vdm/"
  cp "$src/scripts/module-deps.ceiling" "$work/tree/scripts/"
}

expect_failure() { # name reason
  if bash "$check" "$work/tree" > "$work/$1.txt" 2>&1; then
    echo "FAIL: $1 should fail the check"; cat "$work/$1.txt"; exit 1
  fi
  grep -q "$2" "$work/$1.txt" || { echo "FAIL: $1: no reason '$2'"; cat "$work/$1.txt"; exit 1; }
  cat "$work/$1.txt"
}

copy_tree
if ! bash "$check" "$work/tree" > "$work/clean.txt" 2>&1; then
  echo "FAIL: the unchanged tree should pass"; cat "$work/clean.txt"; exit 1
fi
cat "$work/clean.txt"

# A data model file that includes the view is an upward include.
sed -i '0,/#include "XJODataClient.h"/s//#include "XJODataClient.h"\n#include "XJOView.h"/' \
  "$work/tree/CorvexAPI/data/XJODatabase.cpp"
grep -q '#include "XJOView.h"' "$work/tree/CorvexAPI/data/XJODatabase.cpp" \
  || { echo "FAIL: could not plant the include"; exit 1; }
expect_failure upward "grew past the ceiling"
bash "$check" --list "$work/tree" > "$work/list.txt" 2>&1 || true
grep -q "data -> view: CorvexAPI/data/XJODatabase.cpp includes XJOView.h" "$work/list.txt" \
  || { echo "FAIL: --list does not name the planted include"; exit 1; }

# The view names the plots it holds and no more: including the plot's
# class again is an upward include, with the engine's ceiling at none.
copy_tree
printf '#include "XJOPlot.h"\n' >> "$work/tree/CorvexAPI/view/XJOView.h"
expect_failure view_plot "grew past the ceiling"
bash "$check" --list "$work/tree" > "$work/list.txt" 2>&1 || true
grep -q "view -> plot: CorvexAPI/view/XJOView.h includes XJOPlot.h" "$work/list.txt" \
  || { echo "FAIL: --list does not name the view including the plot"; exit 1; }
# The XJF reader reaches no drawing: io-xjf including render is upward.
copy_tree
printf '#include "XJODrawContext.h"\n' >> "$work/tree/CorvexAPI/io-xjf/XJOXJFInterface.cpp"
expect_failure xjf_render "grew past the ceiling"

# The data library includes no display header, even one the order allows.
for planted in "CorvexAPI/data/XJODatabase.cpp:#include <GL/gl.h>" \
               "CorvexAPI/core/XJOString.h:#include <X11/Xlib.h>" \
               "CorvexAPI/settings/XJOProperties.cpp:#  include <GL/glx.h>"; do
  copy_tree
  file="${planted%%:*}"
  line="${planted#*:}"
  printf '%s\n' "$line" >> "$work/tree/$file"
  expect_failure display "$file includes <${line##*<}"
done
# ... while the render module may.
copy_tree
printf '#include <GL/gl.h>\n' >> "$work/tree/CorvexAPI/render/XJOBackground.cpp"
bash "$check" "$work/tree" > "$work/render_gl.txt" 2>&1 \
  || { echo "FAIL: a GL header in render should pass"; cat "$work/render_gl.txt"; exit 1; }

# The application: a command module that includes the shell, and a reader's
# front-end that includes a command module, each count one more.
for planted in "app/commands/NGCMDatabase.cpp:NGMainWindow.h:commands -> shell" \
               "app/readers/NGDynaReader.cpp:NGCMDatabase.h:readers -> commands"; do
  copy_tree
  IFS=: read -r file header edge <<< "$planted"
  printf '#include "%s"\n' "$header" >> "$work/tree/$file"
  expect_failure app_upward "the app's includes against its module order grew past the ceiling"
  bash "$check" --list "$work/tree" > "$work/list.txt" 2>&1 || true
  grep -q "$edge: $file includes $header" "$work/list.txt" \
    || { echo "FAIL: --list does not name $file including $header"; exit 1; }
done
# Including a lower module is the order: a command module reaching the
# base, the shell reaching a command module.
copy_tree
printf '#include "NGGlobals.h"\n' >> "$work/tree/app/commands/NGCMDatabase.cpp"
printf '#include "NGCMDatabase.h"\n' >> "$work/tree/app/shell/NGMainWindow.cpp"
bash "$check" "$work/tree" > "$work/app_down.txt" 2>&1 \
  || { echo "FAIL: includes down the app's modules should pass"; cat "$work/app_down.txt"; exit 1; }

# The kit: a mesh file that includes a format's reader, the common core
# that includes one, a format that includes another it does not name, the
# system layer that includes the meshes and the HDF5 input that includes a
# format other than NASTRAN each count one more against the kit's order.
for planted in "vdm/src/mesh/vis_group.cpp:vdm_naslib.h:mesh -> nastran" \
               "vdm/src/vdm/vdm_lman.cpp:vdm_abalib.h:vdm -> abaqus" \
               "vdm/src/cgns/vdm_cgnsbc.cpp:vdm_femaplib.h:cgns -> femap" \
               "vdm/src/system/vut_mem.h:vis_connect.h:system -> mesh" \
               "vdm/h5/vdm_nash5.cpp:vdm_abalib.h:h5 -> abaqus"; do
  copy_tree
  IFS=: read -r file header edge <<< "$planted"
  printf '#include "%s"\n' "$header" >> "$work/tree/$file"
  expect_failure kit_upward "the kit's includes against its module order grew past the ceiling"
  bash "$check" --list "$work/tree" > "$work/list.txt" 2>&1 || true
  grep -q "$edge: $file includes $header" "$work/list.txt" \
    || { echo "FAIL: --list does not name $file including $header"; exit 1; }
done
# Down the kit's order is the order: a format reaching the common core and
# the model, the output database reaching the ABAQUS reader it names.
copy_tree
printf '#include "vdm_dataset.h"\n#include "vis_model.h"\n' >> "$work/tree/vdm/src/permas/vdm_permaslib.cpp"
printf '#include "vdm_abafil.h"\n' >> "$work/tree/vdm/src/odb/vdm_odbread.cpp"
bash "$check" "$work/tree" > "$work/kit_down.txt" 2>&1 \
  || { echo "FAIL: includes down the kit's modules should pass"; cat "$work/kit_down.txt"; exit 1; }

# Declaring the view as a dependency of the data module closes a cycle.
copy_tree
sed -i 's/^DEPENDS$/DEPENDS\n  view/' "$work/tree/CorvexAPI/data/corvex.module"
expect_failure cycle "modules of CorvexAPI depend on each other: data -> view -> .*data"
# ... as the base declaring the shell does in the application.
copy_tree
sed -i 's/^DEPENDS$/DEPENDS\n  shell/' "$work/tree/app/base/corvex.module"
expect_failure app_cycle "modules of app depend on each other: base -> shell -> base"
# ... and the kit's system layer declaring the meshes above it.
copy_tree
sed -i 's/^DEPENDS$/DEPENDS\n  mesh/' "$work/tree/vdm/src/system/corvex.module"
expect_failure kit_cycle "modules of the kit depend on each other: .*system -> mesh -> system"

for missing in CorvexAPI/plot app/plots app/readers vdm/src/nastran vdm/src/odb vdm/h5; do
  copy_tree
  rm "$work/tree/$missing/corvex.module"
  expect_failure missing "$missing holds sources and no corvex.module"
done
# A file of the application outside the module folders belongs to none.
copy_tree
printf '#include "NGGlobals.h"\n' > "$work/tree/app/NGStray.cpp"
expect_failure stray "app/NGStray.cpp lies in no module folder"
# ... and so does a kit file beside its module folders.
copy_tree
printf '#include "vut_err.h"\n' > "$work/tree/vdm/src/vdm_stray.cpp"
expect_failure kit_stray "vdm/src/vdm_stray.cpp lies in no module folder"

# --lower brings a ceiling above the count down to it ...
copy_tree
ceiling="$work/tree/scripts/module-deps.ceiling"
sed -i 's/^engine [0-9]*$/engine 9999/; s/^app [0-9]*$/app 9999/; s/^kit [0-9]*$/kit 9999/' "$ceiling"
bash "$check" --lower "$work/tree" > /dev/null
diff <(grep -v '^#' "$src/scripts/module-deps.ceiling") <(grep -v '^#' "$ceiling") \
  || { echo "FAIL: --lower should write the counts of the unchanged tree"; exit 1; }
# ... and never raises it.
for layer in engine app kit; do
  copy_tree
  sed -i "s/^$layer [0-9]*\$/$layer 0/" "$ceiling"
  bash "$check" --lower "$work/tree" > /dev/null 2>&1 || true
  grep -qx "$layer 0" "$ceiling" || { echo "FAIL: --lower raised the $layer ceiling"; exit 1; }
done
echo "PASS"
