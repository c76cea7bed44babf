#!/usr/bin/env bash
# Holds the engine's module folders and the application's tiers to their
# declared order.
#
# The engine: each folder of CorvexAPI/ has a corvex.module naming the module
# and the modules its files may include (DEPENDS). The declared modules must
# form an order with no cycle; every include of an engine header from
# another module that its DEPENDS does not name counts against the engine's
# ceiling. The modules of the data library (CORVEX_DATA_MODULES in
# CorvexAPI/CMakeLists.txt) include no X11 or OpenGL header (<GL/...>,
# <X11/...>) at all: one such include fails the check outright.
#
# The application: each folder of app/ has a corvex.module alike (a
# module's subfolders, such as readers/forge, belong to it), and its files
# are held to its DEPENDS the same way, against the app's ceiling.
#
# The reading kit: each folder of vdm/src/ and the optional vdm/h5 has a
# corvex.module alike (odb/vdmodb belongs to odb), held to the kit's
# ceiling.
#
# Fails when a count grows past its recorded ceiling, or a module file is
# missing or wrong.
#
#   scripts/check-module-deps.sh [--list] [--lower] [ROOT]
#
# ROOT defaults to the source tree; the ceilings are read from
# ROOT/scripts/module-deps.ceiling ("engine N", "app N", "kit N"). A ceiling only
# goes down: --lower writes the counts found where they are lower, and never
# raises one.
set -euo pipefail

check=check-module-deps
ceiling_name=module-deps.ceiling
source "$(dirname "$0")/ceiling-args.sh"

/usr/bin/python3 - "$root" "$ceiling_file" "$list" "$lower" "$scripts_dir" <<'PY'
import os, re, sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, sys.argv[5])
import ceilings as ceiling_rules

root, ceiling_file, show, lower = sys.argv[1], sys.argv[2], sys.argv[3] == "1", sys.argv[4] == "1"
engine = os.path.join(root, "CorvexAPI")

ceilings = ceiling_rules.read(ceiling_file, ("engine", "app", "kit"), "check-module-deps")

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
include = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)

def scan_layer(top, label=None, extra=()):
    """The modules of one layer's folder: each folder holds a corvex.module,
    and its subfolders' files belong to it; extra names further module
    folders of the layer outside it. Returns the modules' DEPENDS, the
    module of every file stem, the (module, path) of every file and the
    includes that reach a module the including one does not declare."""
    base = os.path.join(root, top)
    label = label or top
    modules, module_of, files = {}, {}, []
    folders = [(e, os.path.join(top, e)) for e in sorted(os.listdir(base))
               if os.path.isdir(os.path.join(base, e))]
    folders += [(os.path.basename(f), f) for f in extra if os.path.isdir(os.path.join(root, f))]
    for entry, where in folders:
        folder = os.path.join(root, where)
        sources = []
        for d, subdirs, names in os.walk(folder):
            subdirs.sort()
            sources += [os.path.join(d, n) for n in sorted(names) if n.endswith((".h", ".cpp"))]
        spec = os.path.join(folder, "corvex.module")
        if not os.path.isfile(spec):
            if sources:
                errors.append(f"{where} holds sources and no corvex.module")
            continue
        name, deps = read_module(spec)
        if name is None:
            errors.append(f"{where}/corvex.module: {deps}")
            continue
        if name != entry:
            errors.append(f"{where}/corvex.module names the module '{name}'")
        if entry in modules:
            errors.append(f"{where} is a second module '{entry}' of {label}")
        modules[entry] = deps
        for path in sources:
            stem = os.path.splitext(os.path.basename(path))[0]
            if stem in module_of and module_of[stem] != entry:
                errors.append(f"{stem} lies in two modules of {label}: {module_of[stem]} and {entry}")
            module_of[stem] = entry
            files.append((entry, path))
    for f in sorted(os.listdir(base)):
        if f.endswith((".h", ".cpp")):
            errors.append(f"{top}/{f} lies in no module folder")

    for m, deps in modules.items():
        for d in deps:
            if d not in modules:
                errors.append(f"module {m} of {label} depends on '{d}', which is no module")

    # The declared dependencies must have an order: no module may reach itself.
    state = {}
    def visit(m, path):
        state[m] = 1
        for d in modules.get(m, []):
            if state.get(d) == 1:
                errors.append(f"modules of {label} depend on each other: " + " -> ".join(path + [m, d]))
            elif d in modules and d not in state:
                visit(d, path + [m])
        state[m] = 2
    for m in sorted(modules):
        if m not in state:
            visit(m, [])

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
    return modules, module_of, files, undeclared

modules, module_of, files, undeclared = scan_layer("CorvexAPI")
app_modules, _, _, app_upward = scan_layer("app")
kit_modules, _, _, kit_upward = scan_layer("vdm/src", "the kit", extra=("vdm/h5",))

# The data library's modules, as the engine's CMake list names them.
data_modules = []
engine_cmake = os.path.join(engine, "CMakeLists.txt")
if os.path.isfile(engine_cmake):
    with open(engine_cmake) as f:
        m = re.search(r"set\(CORVEX_DATA_MODULES\s+([^)]*)\)", f.read())
    if m:
        data_modules = m.group(1).split()
if not data_modules:
    errors.append("CorvexAPI/CMakeLists.txt names no CORVEX_DATA_MODULES")
display_include = re.compile(r'^\s*#\s*include\s*[<"]((?:GL|X11)/[^>"]+)[>"]', re.M)
for mod, path in files:
    if mod not in data_modules:
        continue
    with open(path, encoding="utf-8", errors="replace") as f:
        for inc in display_include.findall(f.read()):
            errors.append(f"{os.path.relpath(path, root)} includes <{inc}>: the data library "
                          f"({', '.join(data_modules)}) includes no X11 or OpenGL header")

failed = bool(errors)
for e in errors:
    print("check-module-deps: " + e, file=sys.stderr)
counts = {"engine": len(undeclared), "app": len(app_upward), "kit": len(kit_upward)}
print(f"module order, engine: {counts['engine']} includes reach a module not declared "
      f"({len(modules)} modules); ceiling {ceilings['engine']}")
if show:
    for mod, target, path, inc in sorted(undeclared):
        print(f"  {mod} -> {target}: {path} includes {inc}")
print(f"module order, app: {counts['app']} includes reach a module not declared "
      f"({len(app_modules)} modules); ceiling {ceilings['app']}")
if show:
    for mod, target, path, inc in sorted(app_upward):
        print(f"  {mod} -> {target}: {path} includes {inc}")
print(f"module order, kit: {counts['kit']} includes reach a module not declared "
      f"({len(kit_modules)} modules); ceiling {ceilings['kit']}")
if show:
    for mod, target, path, inc in sorted(kit_upward):
        print(f"  {mod} -> {target}: {path} includes {inc}")
for layer, what in (("engine", "include only what the module's DEPENDS names"),
                    ("app", "include only what the module's DEPENDS names"),
                    ("kit", "include only what the module's DEPENDS names")):
    if counts[layer] > ceilings[layer]:
        print(f"the {layer}'s includes against its module order grew past the ceiling: "
              f"{what} (run with --list to see them)", file=sys.stderr)
        failed = True
    elif counts[layer] < ceilings[layer]:
        print(f"  {layer} is below its ceiling: lower it with --lower")
if lower and not failed:
    ceiling_rules.lower(ceiling_file,
                        "# Includes that reach a module not declared, per layer\n"
                        "# (scripts/check-module-deps.sh); lowered as they are cut, never raised.\n",
                        counts, ceilings)
sys.exit(1 if failed else 0)
PY
