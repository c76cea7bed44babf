#!/usr/bin/env bash
# Holds the engine's module folders to their declared order. Each folder of
# CorvexAPI/ has a corvex.module naming the module and the modules its files
# may include (DEPENDS). The declared modules must form an order with no
# cycle; every include of an engine header from another module that its
# DEPENDS does not name counts against the ceiling. Fails when the count
# grows past the recorded ceiling, or a module file is missing or wrong.
#
#   scripts/check-module-deps.sh [--list] [--lower] [ROOT]
#
# ROOT defaults to the source tree; the ceiling is read from
# ROOT/scripts/module-deps.ceiling ("engine N"). A ceiling only goes down:
# --lower writes the count found where it is lower, and never raises it.
set -euo pipefail

list=0
lower=0
while [ $# -gt 0 ]; do
  case "$1" in
    --list) list=1; shift ;;
    --lower) lower=1; shift ;;
    *) break ;;
  esac
done
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
ceiling_file="$root/scripts/module-deps.ceiling"
if [ ! -f "$ceiling_file" ]; then
  echo "check-module-deps: no ceiling in $ceiling_file" >&2
  exit 2
fi

/usr/bin/python3 - "$root" "$ceiling_file" "$list" "$lower" <<'PY'
import os, re, sys

root, ceiling_file, show, lower = sys.argv[1], sys.argv[2], sys.argv[3] == "1", sys.argv[4] == "1"
engine = os.path.join(root, "CorvexAPI")

ceilings = {}
with open(ceiling_file) as f:
    for line in f:
        words = line.split("#", 1)[0].split()
        if len(words) == 2 and words[1].isdigit():
            ceilings[words[0]] = int(words[1])
if "engine" not in ceilings:
    print(f"check-module-deps: no ceiling for engine in {ceiling_file}", file=sys.stderr)
    sys.exit(2)

def read_module(path):
    name, deps, section = None, [], None
    with open(path) as f:
        for line in f:
            word = line.split("#", 1)[0].strip()
            if not word:
                continue
            if word in ("NAME", "DEPENDS"):
                section = word
            elif section == "NAME" and name is None:
                name = word
            elif section == "DEPENDS":
                deps.append(word)
            else:
                return None, f"unexpected '{word}'"
    return name, deps

errors = []
modules, module_of, files = {}, {}, []
for entry in sorted(os.listdir(engine)):
    folder = os.path.join(engine, entry)
    if not os.path.isdir(folder):
        continue
    sources = [n for n in sorted(os.listdir(folder)) if n.endswith((".h", ".cpp"))]
    spec = os.path.join(folder, "corvex.module")
    if not os.path.isfile(spec):
        if sources:
            errors.append(f"CorvexAPI/{entry} holds sources and no corvex.module")
        continue
    name, deps = read_module(spec)
    if name is None:
        errors.append(f"CorvexAPI/{entry}/corvex.module: {deps}")
        continue
    if name != entry:
        errors.append(f"CorvexAPI/{entry}/corvex.module names the module '{name}'")
    modules[entry] = deps
    for n in sources:
        stem = os.path.splitext(n)[0]
        if stem in module_of and module_of[stem] != entry:
            errors.append(f"{stem} lies in two modules: {module_of[stem]} and {entry}")
        module_of[stem] = entry
        files.append((entry, os.path.join(folder, n)))

for m, deps in modules.items():
    for d in deps:
        if d not in modules:
            errors.append(f"module {m} depends on '{d}', which is no module")

# The declared dependencies must have an order: no module may reach itself.
state = {}
def visit(m, path):
    state[m] = 1
    for d in modules.get(m, []):
        if state.get(d) == 1:
            errors.append("modules depend on each other: " + " -> ".join(path + [m, d]))
        elif d in modules and d not in state:
            visit(d, path + [m])
    state[m] = 2
for m in sorted(modules):
    if m not in state:
        visit(m, [])

include = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
undeclared = []
for mod, path in files:
    allowed = set(modules[mod]) | {mod}
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    for inc in include.findall(text):
        stem = os.path.splitext(os.path.basename(inc))[0]
        target = module_of.get(stem)
        if target is not None and target not in allowed:
            undeclared.append((mod, target, os.path.relpath(path, root), inc))

failed = bool(errors)
for e in errors:
    print("check-module-deps: " + e, file=sys.stderr)
count = len(undeclared)
print(f"module order, engine: {count} includes reach a module not declared "
      f"({len(modules)} modules); ceiling {ceilings['engine']}")
if show:
    for mod, target, path, inc in sorted(undeclared):
        print(f"  {mod} -> {target}: {path} includes {inc}")
if count > ceilings["engine"]:
    print("the engine's includes against its module order grew past the ceiling: "
          "include only what the module's DEPENDS names (run with --list to see them)",
          file=sys.stderr)
    failed = True
elif count < ceilings["engine"]:
    print("  engine is below its ceiling: lower it with --lower")
if lower and not failed:
    ceilings["engine"] = min(count, ceilings["engine"])
    with open(ceiling_file, "w") as f:
        f.write("# Includes that reach a module not declared, per layer\n"
                "# (scripts/check-module-deps.sh); lowered as they are cut, never raised.\n")
        for name, value in ceilings.items():
            f.write(f"{name} {value}\n")
sys.exit(1 if failed else 0)
PY
