#!/usr/bin/env bash
# Counts the components (a header and its source, by file stem) that sit in
# include cycles, layer by layer: the engine with the kit, the engine's Qt
# layer, the application. Fails when a layer's count grows past its
# recorded ceiling. A cycle ties every file in it to every other: none of
# them builds or tests without the rest.
#
#   scripts/check-include-cycles.sh [--list] [--lower] [ROOT]
#
# ROOT defaults to the source tree; the ceilings are read from
# ROOT/scripts/include-cycles.ceiling, one "layer count" line each. A
# ceiling only goes down: --lower writes the counts found where they are
# lower, and never raises one.
set -euo pipefail

check=check-include-cycles
ceiling_name=include-cycles.ceiling
source "$(dirname "$0")/ceiling-args.sh"

/usr/bin/python3 - "$root" "$ceiling_file" "$list" "$lower" "$scripts_dir" <<'PY'
import os, re, sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, sys.argv[5])
import ceilings as ceiling_rules

root, ceiling_file, show, lower = sys.argv[1], sys.argv[2], sys.argv[3] == "1", sys.argv[4] == "1"
# Layers in the order they stand, lowest first; a stem belongs to the first
# layer that has it.
layers = [("engine", ("CorvexAPI", "vdm/src")),
          ("engine-qt", ("engine-qt",)),
          ("app", ("app",))]

ceilings = ceiling_rules.read(ceiling_file, [name for name, _ in layers], "check-include-cycles")

include = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
files, layer_of = {}, {}
for name, tops in layers:
    for top in tops:
        for d, _, names in os.walk(os.path.join(root, top)):
            for n in sorted(names):
                if n.endswith((".h", ".cpp", ".c", ".hpp")):
                    stem = os.path.splitext(n)[0]
                    layer_of.setdefault(stem, name)
                    files.setdefault(stem, []).append(os.path.join(d, n))

edges = {c: set() for c in files}
for comp, paths in files.items():
    for p in paths:
        with open(p, encoding="utf-8", errors="replace") as f:
            for inc in include.findall(f.read()):
                stem = os.path.splitext(os.path.basename(inc))[0]
                if stem in files and stem != comp:
                    edges[comp].add(stem)

# Tarjan's strongly connected components, iteratively (deep chains would
# exhaust the recursion limit).
index, low, on, stack, sccs = {}, {}, set(), [], []
counter = 0
for start in sorted(edges):
    if start in index:
        continue
    work = [(start, iter(sorted(edges[start])))]
    index[start] = low[start] = counter; counter += 1
    stack.append(start); on.add(start)
    while work:
        v, it = work[-1]
        advanced = False
        for w in it:
            if w not in index:
                index[w] = low[w] = counter; counter += 1
                stack.append(w); on.add(w)
                work.append((w, iter(sorted(edges[w]))))
                advanced = True
                break
            if w in on:
                low[v] = min(low[v], index[w])
        if advanced:
            continue
        work.pop()
        if work:
            low[work[-1][0]] = min(low[work[-1][0]], low[v])
        if low[v] == index[v]:
            scc = []
            while True:
                w = stack.pop(); on.discard(w); scc.append(w)
                if w == v:
                    break
            if len(scc) > 1:
                sccs.append(sorted(scc))

failed = False
counts = {}
for name, _ in layers:
    mine = [s for s in sccs if any(layer_of[c] == name for c in s)]
    count = sum(sum(1 for c in s if layer_of[c] == name) for s in mine)
    counts[name] = count
    largest = max((len(s) for s in mine), default=0)
    print(f"include cycles, {name}: {count} components in {len(mine)} cycles "
          f"(largest {largest}); ceiling {ceilings[name]}")
    if show:
        for s in sorted(mine, key=len, reverse=True):
            print(f"  {len(s)}: " + " ".join(s))
    if count > ceilings[name]:
        print(f"include cycles of {name} grew past the ceiling: break the new cycle "
              "(run with --list to see it)", file=sys.stderr)
        failed = True
    elif count < ceilings[name]:
        print(f"  {name} is below its ceiling: lower it with --lower")
# A cycle through two layers means a lower layer includes a higher one.
for s in sccs:
    if len({layer_of[c] for c in s}) > 1:
        print("include cycle across layers: " + " ".join(s), file=sys.stderr)
        failed = True
if lower and not failed:
    ceiling_rules.lower(ceiling_file,
                        "# Components in include cycles, per layer (scripts/check-include-cycles.sh);\n"
                        "# lowered as cycles are cut, never raised.\n", counts, ceilings)
sys.exit(1 if failed else 0)
PY
