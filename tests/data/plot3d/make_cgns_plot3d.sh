#!/bin/sh
# Makes cg1.cgns and cg2.cgns with make_cgns.c (libcgns), and from them the
# cg*.xyz and cg*.q files with Debian cgns-convert's cgns_to_plot3d, one
# file pair per writer option. Run from this folder.
set -e
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cc make_cgns.c -o "$tmp/make_cgns" -lcgns
"$tmp/make_cgns"
convert() { # name cgns options...
    name=$1 src=$2
    shift 2
    cgns_to_plot3d "$@" "$src" "$name.xyz" "$name.q" >/dev/null
}
convert cg2_binary cg2.cgns
convert cg1_single cg1.cgns -s
convert cg2_planar cg2.cgns -p
convert cg2_text_noiblank cg2.cgns -f -n
convert cg2_fortran cg2.cgns -u
convert cg2_double cg2.cgns -d
convert cg1_fortran_double cg1.cgns -s -u -d
