#!/usr/bin/env bash
# Counts the components (a header and its source, by file stem) that sit in
# include cycles among the engine's and the kit's own files, and fails when
# the count grows past the recorded ceiling. A cycle ties every file in it
# to every other: none of them builds or tests without the rest.
#
#   scripts/check-include-cycles.sh [--list] [ROOT]
#
# ROOT defaults to the source tree; the ceiling is read from
# ROOT/scripts/include-cycles.ceiling (or CORVEX_INCLUDE_CYCLE_CEILING).
set -euo pipefail

list=0
if [ "${1:-}" = "--list" ]; then list=1; shift; fi
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
ceiling_file="$root/scripts/include-cycles.ceiling"
ceiling="${CORVEX_INCLUDE_CYCLE_CEILING:-}"
if [ -z "$ceiling" ]; then
  if [ ! -f "$ceiling_file" ]; then
    echo "check-include-cycles: no ceiling in $ceiling_file" >&2
    exit 2
  fi
  ceiling="$(tr -dc '0-9' < "$ceiling_file")"
fi

/usr/bin/python3 - "$root" "$ceiling" "$list" <<'PY'
import os, re, sys

root, ceiling, show = sys.argv[1], int(sys.argv[2]), sys.argv[3] == "1"
include = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
files = {}
for top in ("CorvexAPI/API", "vdm/src"):
    for d, _, names in os.walk(os.path.join(root, top)):
        for n in names:
            if n.endswith((".h", ".cpp", ".c", ".hpp")):
                files.setdefault(os.path.splitext(n)[0], []).append(os.path.join(d, n))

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

count = sum(len(s) for s in sccs)
largest = max((len(s) for s in sccs), default=0)
print(f"include cycles: {count} components in {len(sccs)} cycles "
      f"(largest {largest}); ceiling {ceiling}")
if show:
    for s in sorted(sccs, key=len, reverse=True):
        print(f"  {len(s)}: " + " ".join(s))
if count > ceiling:
    print("include cycles grew past the ceiling: break the new cycle "
          "(run with --list to see it)", file=sys.stderr)
    sys.exit(1)
PY
