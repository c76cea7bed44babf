#!/usr/bin/env bash
# Compiles every engine header on its own (a file that includes only it,
# syntax only) with its library's flags, read from a build's
# compile_commands.json; with --sources every engine source too, outside its
# unity batch. A header or source that builds only beside its batch
# neighbours is missing an include and fails here with the compiler's
# message. Files of the data library's modules (CORVEX_DATA_MODULES in
# CorvexAPI/CMakeLists.txt, less CORVEX_DATA_DRAWN_SOURCES) compile with
# that library's include folders only, so they cannot lean on a header of
# the display side either. Also checks that every source the engine
# compiles without contracted float operations
# (CORVEX_ENGINE_EXACT_FLOAT_SOURCES in cmake/CorvexEngineDeps.cmake) gets
# -ffp-contract=off, wherever its module has moved it.
#
#   scripts/check-engine-headers.sh [--sources] [-jN] BUILD_DIR [ROOT]
set -euo pipefail

sources=0
jobs=2
while [ $# -gt 0 ]; do
  case "$1" in
    --sources) sources=1; shift ;;
    -j*) jobs="${1#-j}"; shift ;;
    *) break ;;
  esac
done
build="${1:?usage: check-engine-headers.sh [--sources] [-jN] BUILD_DIR [ROOT]}"
root="${2:-$(cd "$(dirname "$0")/.." && pwd)}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Per library the compiler and the flags of one of its objects: include
# folders, definitions, language and warning options; no output, dependency
# files, sanitizers or debug information. Then the files, each with its
# library.
/usr/bin/python3 - "$build/compile_commands.json" "$root" "$sources" "$work" <<'PY'
import json, os, re, shlex, sys
commands_file, root, sources, work = sys.argv[1], sys.argv[2], sys.argv[3] == "1", sys.argv[4]
commands = json.load(open(commands_file))
with open(os.path.join(root, "CorvexAPI", "CMakeLists.txt")) as f:
    lists = f.read()
def cmake_list(name):
    m = re.search(r"set\(" + name + r"\s+([^)]*)\)", lists)
    return m.group(1).split() if m else []
data_modules = cmake_list("CORVEX_DATA_MODULES")
drawn = set(cmake_list("CORVEX_DATA_DRAWN_SOURCES"))
for target in ("CorvexData", "CorvexAPI"):
    entry = next((c for c in commands if f"/{target}.dir/" in c["command"]), None)
    if entry is None:
        sys.exit(f"check-engine-headers: no {target} object in {commands_file}")
    words = shlex.split(entry["command"])
    keep, skip = [words[0]], False
    for w in words[1:]:
        if skip:
            skip = False
        elif w in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif w == "-c" or w.startswith(("-M", "-g", "-O")) or "sanitize" in w or w == entry["file"]:
            continue
        else:
            keep.append(w)
    with open(os.path.join(work, target + ".flags"), "w") as f:
        f.write("\n".join(keep) + "\n")
with open(os.path.join(root, "cmake", "CorvexEngineDeps.cmake")) as f:
    m = re.search(r"set\(CORVEX_ENGINE_EXACT_FLOAT_SOURCES\s+([^)]*)\)", f.read())
for name in (m.group(1).split() if m else []):
    found = [c for c in commands if os.path.basename(c["file"]) == name
             and os.sep + "CorvexAPI" + os.sep in c["file"]]
    if not found:
        sys.exit(f"check-engine-headers: {name} is not compiled on its own in {commands_file}")
    for c in found:
        if "-ffp-contract=off" not in shlex.split(c["command"]):
            sys.exit(f"check-engine-headers: {c['file']} compiles without -ffp-contract=off")
with open(os.path.join(work, "files"), "w") as f:
    engine = os.path.join(root, "CorvexAPI")
    for module in sorted(os.listdir(engine)):
        folder = os.path.join(engine, module)
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            own = module in data_modules and name not in drawn
            target = "CorvexData" if own else "CorvexAPI"
            if name.endswith(".h") or (sources and name.endswith(".cpp")):
                f.write(f"{target} {os.path.join(folder, name)}\n")
PY

check_one() { # target file
  local target="$1" file="$2" name out probe
  local -a flags
  mapfile -t flags < "$work/$target.flags"
  name="$(basename "$file")"
  out="$work/$name.log"
  probe="$file"
  if [[ "$file" == *.h ]]; then
    probe="$work/$name.cpp"
    printf '#include "%s"\n' "$name" > "$probe"
  fi
  if ! "${flags[@]}" -fsyntax-only -I"$(dirname "$file")" "$probe" > "$out" 2>&1; then
    echo "FAIL: ${file#"$root"/} does not compile on its own ($target)"
    cat "$out"
    return 1
  fi
}
export -f check_one
export work root

count=$(wc -l < "$work/files")
if ! xargs -a "$work/files" -P "$jobs" -L 1 bash -c 'check_one "$@"' _; then
  echo "check-engine-headers: some of $count engine files do not compile on their own" >&2
  exit 1
fi
echo "check-engine-headers: $count engine files compile on their own"
