#!/usr/bin/env bash
# Holds the engine's class members to their class's module: a member
# (function or static data) defined in a file of one module folder for a
# class that a header of another module declares counts against the
# ceiling. The include check does not see these: the defining file includes
# the class's header from below, as its DEPENDS allows, yet the class is
# then built from two modules, and the lower one cannot be linked or read
# without the upper one. Those that stay are listed with their reasons in
# docs/MODULES.md ("Members defined outside their class's module").
#
# A class is a module's when a header of its folder holds the class's body
# ("class XJName ... {"); a definition is a line at the left margin that
# names "XJName::member(" (or "XJName::member =" for static data) outside
# a statement.
#
#   scripts/check-module-members.sh [--list] [--lower] [ROOT]
#
# ROOT defaults to the source tree; the ceiling is read from
# ROOT/scripts/module-members.ceiling ("engine N"). A ceiling only goes
# down: --lower writes the count found where it is lower, and never raises
# it. --list names every member counted, by the modules it joins.
set -euo pipefail

check=check-module-members
ceiling_name=module-members.ceiling
source "$(dirname "$0")/ceiling-args.sh"

/usr/bin/python3 - "$root" "$ceiling_file" "$list" "$lower" "$scripts_dir" <<'PY'
import os, re, sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, sys.argv[5])
import ceilings as ceiling_rules

root, ceiling_file, show, lower = sys.argv[1], sys.argv[2], sys.argv[3] == "1", sys.argv[4] == "1"

layers = [("engine", "CorvexAPI")]
ceilings = ceiling_rules.read(ceiling_file, [name for name, _ in layers], "check-module-members")

def code_of(path):
    """The file's text with comments and string literals blanked, so that
    line numbers stay and nothing in them reads as code."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    blank = lambda m: re.sub(r"[^\n]", " ", m.group(0))
    return re.sub(r'/\*.*?\*/|//[^\n]*|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', blank,
                  text, flags=re.S)

class_body = re.compile(
    r"^[ \t]*(?:template\s*<[^;{>]*>\s*)?(?:class|struct)\s+(?:alignas\([^)]*\)\s*)?"
    r"(\w+)\s*(?:final\s*)?(?::[^;{]*)?\{", re.M)
# At the left margin, not a preprocessor line; a return type may come
# first, but no statement (";", "=", braces, parentheses) before the name.
member_function = re.compile(
    r"^(?![\s#])(?!using\b|return\b)(?:[^;{}()=\n]*?[\s*&>])?(?:\w+::)*?(\w+)::"
    r"(~?\w+|operator\s*(?:\(\)|[^\s(]+))\s*\(", re.M)
static_data = re.compile(
    r"^(?![\s#])(?!using\b|return\b|typedef\b)[^;{}()=\n]*?[\s*&>](?:\w+::)*?(\w+)::(\w+)"
    r"\s*(?:\[[^\]\n]*\]\s*)*(?:=|;|\{)", re.M)

failed = False
counts = {}
for layer, top in layers:
    base = os.path.join(root, top)
    files = []
    for entry in sorted(os.listdir(base)):
        folder = os.path.join(base, entry)
        if not os.path.isfile(os.path.join(folder, "corvex.module")):
            continue
        for d, subdirs, names in os.walk(folder):
            subdirs.sort()
            files += [(entry, os.path.join(d, n)) for n in sorted(names)
                      if n.endswith((".h", ".cpp"))]
    code = {path: code_of(path) for _, path in files}
    home = {}
    for mod, path in files:
        if path.endswith(".h"):
            for name in class_body.findall(code[path]):
                home.setdefault(name, set()).add(mod)
    found = []
    for mod, path in files:
        text = code[path]
        seen = set()
        for pattern in (member_function, static_data):
            for m in pattern.finditer(text):
                cls, member = m.group(1), m.group(2)
                line = text.count("\n", 0, m.start()) + 1
                if cls not in home or mod in home[cls] or (line, cls, member) in seen:
                    continue
                seen.add((line, cls, member))
                found.append((mod, "/".join(sorted(home[cls])), cls, member,
                              os.path.relpath(path, root), line))
    counts[layer] = len(found)
    pairs = {(cls, path) for _, _, cls, _, path, _ in found}
    print(f"class members, {layer}: {len(found)} defined outside their class's module "
          f"({len(pairs)} classes and files); ceiling {ceilings[layer]}")
    if show:
        for mod, owner, cls, member, path, line in sorted(found):
            print(f"  {owner} <- {mod}: {cls}::{member} in {path}:{line}")
    if len(found) > ceilings[layer]:
        print(f"class members of the {layer} defined outside their class's module grew past "
              "the ceiling: define a member in its class's module, or give the class to the "
              "module that defines it (run with --list to see them)", file=sys.stderr)
        failed = True
    elif len(found) < ceilings[layer]:
        print(f"  {layer} is below its ceiling: lower it with --lower")
if lower and not failed:
    ceiling_rules.lower(ceiling_file, ("# Class members defined outside their class's module, per layer\n"
                         "# (scripts/check-module-members.sh); lowered as they move, never raised.\n"), counts, ceilings)
sys.exit(1 if failed else 0)
PY
