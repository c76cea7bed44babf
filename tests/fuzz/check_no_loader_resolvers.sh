#!/usr/bin/env bash
# Fails when one of the given libraries or programs defines a function the
# loader resolves (an IFUNC, what target_clones and the ifunc attribute
# make). Such a resolver runs while the loader binds the library, before its
# calls are bound; in the hand fuzz build (CORVEX_FUZZ_TRACE_CMP) each of its
# comparisons calls a coverage hook, and every program linking it died
# before main. CI does not build that configuration, so this check keeps
# the cause out of the tree in every build.
#   check_no_loader_resolvers.sh NM CXX FILE...
# CXX builds a small object with such a function first, which the check must
# find: a check that cannot fail would pass on anything.
set -euo pipefail
nm_tool="$1"
cxx="$2"
shift 2

resolvers() {
  # defined symbols of type i, in the symbol table and the dynamic one
  { "$nm_tool" --defined-only "$1" 2>/dev/null || true
    "$nm_tool" -D --defined-only "$1" 2>/dev/null || true; } |
    awk '$2 == "i" { $1 = ""; $2 = ""; sub(/^  /, ""); print }' | sort -u
}

probe_dir=$(mktemp -d)
trap 'rm -rf "$probe_dir"' EXIT
printf '%s\n' '__attribute__((target_clones("avx2", "default"))) int probe(int v) { return v + 1; }' \
  > "$probe_dir/probe.cpp"
"$cxx" -c -fPIC "$probe_dir/probe.cpp" -o "$probe_dir/probe.o"
if [ -z "$(resolvers "$probe_dir/probe.o")" ]; then
  echo "the check finds no resolver in a target_clones function: it checks nothing" >&2
  exit 1
fi

status=0
for f in "$@"; do
  if [ ! -f "$f" ]; then
    echo "$f: not built"
    status=1
    continue
  fi
  found=$(resolvers "$f")
  if [ -n "$found" ]; then
    echo "$f defines functions the loader resolves (choose the build at the first call instead):"
    echo "$found" | sed 's/^/  /'
    status=1
  fi
done
[ $status -eq 0 ] && echo "no loader-time resolvers in $# files"
exit $status
