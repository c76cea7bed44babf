#!/usr/bin/env python3
"""Writes small block files of the forming-process result family for the
reader's tests: length-framed records grouped in threes (name, header, data)
in either byte order. `forge_writer.py OUTDIR` writes every fixture the tests
use, each in little-endian (name_le.ext) and big-endian (name_be.ext) form;
other scripts may import the helpers."""
import os
import struct
import sys


def record(payload, order, lead=None, trail=None):
    n = len(payload)
    return (struct.pack(order + "i", n if lead is None else lead) + payload +
            struct.pack(order + "i", n if trail is None else trail))


def text(s, order):
    return record(s.encode("latin-1"), order)


def reals(values, order, kind="RE8"):
    fmt = "d" if kind == "RE8" else "f"
    return record(struct.pack(order + fmt * len(values), *values), order)


def ints(values, order):
    return record(struct.pack(order + "i" * len(values), *values), order)


def block(name, header, data, order):
    return text(name, order) + text(header, order) + data


def positions(xyz, order, kind="RE8"):
    flat = [c for p in xyz for c in p]
    return block(".POSITIONS", "TYPE=%s,NBVAL=%d,DIM=3" % (kind, len(xyz)),
                 reals(flat, order, kind), order)


def connections(elements, order, dim="3D"):
    flat = []
    for i, e in enumerate(elements):
        flat.append(i + 1)  # the per-element int the reader skips
        flat.extend(e)
    return block(".CONNECTIONS", "TYPE=%s,NBVAL=%d" % (dim, len(elements)),
                 ints(flat, order), order)


def grid(n, dx=1.0):
    return [(dx * i, 0.5 * i, -0.25 * i) for i in range(n)]


def fixtures(order):
    """name -> bytes for one byte order."""
    out = {}
    long_name = "." + "L" * 600
    packed = [1] + [1, 2, 3, 4, 5, 6] + [2] + [10, 20, 30, 40, 50, 60] + \
        [30, 40, 50, 60, 70, 80]
    out["blocks.fg3"] = (
        block(".INFO", "VERSION=1", text("a comment", order), order) +
        block(long_name, "TYPE=RE4,NBVAL=1", reals([7.0], order, "RE4"), order) +
        positions(grid(4), order) +
        block(".VALNOE", "TYPE=RE8, NBVAL=12 ,DIM=3,NOM_F3=Pressure,NOM=P",
              reals([float(i) for i in range(36)], order), order) +
        block(".VALELTVOL", "TYPE=RE4,NBVAL=10,DIM=1,NOM=P",
              reals([0.5 * i for i in range(10)], order, "RE4"), order) +
        block(".VALELTSURF", "TYPE=RE8,NBVAL=2,DIM=6",
              reals(packed, order), order) +
        block(".TENS4", "TYPE=RE4,NBVAL=2,DIM=6",
              reals([0, 1] + [1, 2, 3, 4, 5, 6], order, "RE4"), order) +
        block(".BADTYPE", "TYPE=IN4,NBVAL=1", ints([3], order), order))
    # Packed items: more than the block announces, and a multiplicity
    # whose groups run past the record.
    out["packed_bad.fg3"] = (
        block(".MANY", "TYPE=RE8,NBVAL=1,DIM=6",
              reals([1, 1, 2, 3, 4, 5, 6, 1, 1, 2, 3, 4, 5, 6], order), order) +
        block(".PAST", "TYPE=RE8,NBVAL=1,DIM=6",
              reals([3, 1, 2, 3, 4, 5, 6], order), order))
    # First records as recognition sees them.
    out["frame_ok.fg3"] = record(b".POSITIONS ", order)
    out["frame_bad.fg3"] = record(b".POSITIONS ", order, trail=12)
    out["frame_long.fg3"] = record(b"." * 600, order)
    # A name record announcing 600 bytes of which 511 arrive.
    out["cut511.fg3"] = struct.pack(order + "i", 600) + b"." + b"C" * 510
    # Two domains of one step: 100 nodes, then 5.
    tets = [(1, 2, 3, 4), (97, 98, 99, 100)]
    out["dom1_job00010.fg3"] = (
        block(".DESCRIPTION_ELT", "DIM=3,NEL=4", ints([0], order), order) +
        positions(grid(100), order) + connections(tets, order) +
        connections([(1, 2, 3)], order, "2D") +
        block(".POS_OUTILS", "TYPE=RE8,NBVAL=2,DIM=9",
              reals([1, 2, 3, 0, 0, 1.5707963267948966, 5, 0, 0,
                     0, 0, 1, 0, 0, 0, 0, 0, 0], order), order))
    out["dom2_job00010.fg3"] = (
        positions(grid(5, 2.0), order, "RE4") + connections([(1, 2, 3, 5)], order))
    out["bad1_job00010.fg3"] = positions(grid(4), order) + connections(tets[:1], order)
    # Node 6 of a domain that has 5.
    out["bad2_job00010.fg3"] = (
        positions(grid(5), order, "RE4") + connections([(1, 2, 3, 6)], order))
    out["badtype_job00010.fg3"] = positions(grid(4), order) + connections(tets[:1], order, "1D")
    # Connections counting more elements than the record holds.
    out["short_job00010.fg3"] = (
        positions(grid(4), order) +
        block(".CONNECTIONS", "TYPE=3D,NBVAL=50000000", ints([1, 1, 2, 3, 4], order), order))
    # Two perpendicular mirror planes, x = 0 and y = 2.
    out["sym_job00010.fg3"] = (
        positions(grid(4), order) +
        # The plane record follows the name at once; one more record closes it.
        text(".SYMETRIES", order) + reals([1, 0, 0, 0], order) + text("x", order) +
        text(".SYMETRIES", order) + reals([0, 1, 0, 2], order) + text("y", order))
    # The same step of a two-dimensional analysis.
    out["sym_job00010.fg2"] = out["sym_job00010.fg3"]
    # Hexahedra described: the main file switches to bricks.
    out["hexa_job00010.fg3"] = (
        block(".DESCRIPTION_ELT", "DIM=3,NEL=8", ints([0], order), order) +
        block(".DESCRIPTION_ELT", "DIM=2,NEL=4", ints([0], order), order) +
        positions(grid(8), order) + connections([tuple(range(1, 9))], order))
    # Initial meshes.
    out["mesh.may"] = positions(grid(4), order) + connections([(1, 2, 3, 4)], order)
    out["nodes_only.may"] = positions(grid(3), order)
    out["empty_conn.may"] = positions(grid(3), order) + connections([], order)
    # Dies in one binary .out file: two parts of 3 and 4 nodes.
    def out_file(ends, starts, tris, n, lead_fix=None):
        p, q = len(tris), len(ends)
        head = [p, n, q, 0] + [e + 1 for e in ends] + [s + 1 for s in starts]
        flat = [c + 1 for t in tris for c in t]
        hb = struct.pack(order + "i" * len(head), *head)
        return (record(hb, order, trail=lead_fix) +
                reals([c for pt in grid(n) for c in pt], order) + ints(flat, order))
    tris = [(0, 1, 2), (3, 4, 5), (3, 5, 6)]
    out["dies.out"] = out_file([1, 3], [0, 3, 7], tris, 7)
    # Triangle 2 names node 1, which belongs to the first part.
    out["die_cross.out"] = out_file([1, 3], [0, 3, 7], [(0, 1, 2), (0, 4, 5), (3, 5, 6)], 7)
    # A corner stored as the lowest int, which reads as the highest.
    out["die_bignode.out"] = out_file([1, 3], [0, 3, 7], [(0, 1, 2), (3, -2147483649, 5),
                                                          (3, 5, 6)], 7)
    out["die_descending.out"] = out_file([1, 3], [0, 8, 7], tris, 7)
    out["die_lastnode.out"] = out_file([1, 3], [0, 3, 6], tris, 7)
    out["die_header.out"] = out_file([1, 3], [0, 3, 7], tris, 7, lead_fix=4)
    # A die result file: three dies by their separators.
    out["dies00010.dr3"] = (
        block(".UTIL_OUTIL", "TYPE=IN4,NBVAL=4", ints([1, 3, 5, 7], order), order) +
        positions(grid(6), order) +
        connections([(1, 2, 2), (3, 4, 4), (5, 6, 6), (6, 5, 5)], order, "2D"))
    # A whole analysis: a data file naming the prefix job, two steps with
    # their comments, the first saying the part keeps its mesh.
    def step(comment, remeshing, shift=0.0):
        corners = [(0, 0, 0), (1, 0, 0), (0, 1, 0), (0, 0, 1), (1, 1, 1)]
        said = b"" if comment is None else block(".COMMENT", "Forming of a billet",
                                                 text(comment, order), order)
        return (said + block(".INFO", "remeshing = %s" % remeshing, text("", order), order) +
                positions([(x + shift, y, z) for x, y, z in corners], order) +
                connections([(1, 2, 3, 4), (2, 3, 4, 5)], order) +
                connections([(1, 2, 3), (2, 3, 5)], order, "2D"))
    out["analysis/run.don"] = (
        b"! single part\n.FICHIER\nNOMGEN = job ! prefix\nFMAY = billet.may\n.FIN FICHIER\n")
    out["analysis/job00000.fg3"] = step("t=0.5/Increment 0", "0")
    out["analysis/job00010.fg3"] = step("Increment  1,250", "0", 0.5)
    # Steps that say nothing of their time: no comment block at all.
    out["notime/run.don"] = out["analysis/run.don"]
    out["notime/job00000.fg3"] = step(None, "0")
    out["notime/job00010.fg3"] = step(None, "0", 0.5)
    out["remesh/job00000.fg3"] = step("t=0/start", "1")
    out["remesh/job00010.fg3"] = step("t=2.5/next", "1")
    out["remesh/job00020.fg3"] = step("Increment", "1")
    # Results of one step over two domains (10 and 20 nodes), on faces of
    # tetrahedra, and blocks whose counts do not fit their mesh or record.
    def scalar(name, values, n=None):
        return block(".VALNOE", "TYPE=RE4,NBVAL=%d,DIM=1,NOM=%s" %
                     (len(values) if n is None else n, name),
                     reals(values, order, "RE4"), order)

    def listed(blockname, dim, name, flat):
        return block(blockname, "TYPE=RE8,NBVAL=%d,DIM=%d,NOM=%s" % (len(flat), dim, name),
                     reals(flat, order), order)
    out["res1_job00000.fg3"] = (
        positions(grid(10), order) + connections([(1, 2, 3, 4), (5, 6, 7, 8)], order) +
        scalar("Temperature", [float(i) for i in range(10)]) +
        listed(".VALELTVOL", 3, "Flow", [3, 1, 2, 3, 3, 4, 5, 5, 6, 7, 0]))
    out["res2_job00000.fg3"] = (
        positions(grid(20), order) + connections([(1, 2, 3, 4)], order) +
        scalar("Temperature", [float(i) for i in range(10, 30)]) +
        listed(".VALELTVOL", 3, "Flow", [1, 9, 9, 9]))
    eight = [(4 * e + 1, 4 * e + 2, 4 * e + 3, 4 * e + 4) for e in range(8)]
    # The first triangle lies on face 2 (c1, c2, c3) of element 7.
    faced = positions(grid(32), order) + connections(eight, order) + \
        connections([(30, 31, 32), (1, 2, 5)], order, "2D")
    out["face_job00000.fg3"] = faced + listed(".VALELTSURF", 1, "Contact", [1, 7.5, 1, 9.0])
    out["facebad_job00000.fg3"] = faced + listed(".VALELTSURF", 1, "Contact", [1e6, 1.0])
    one = positions(grid(4), order) + connections([(1, 2, 3, 4)], order)
    out["manyc_job00000.fg3"] = one + listed(".VALELTVOL", 3, "Flow", [20] + [1.0] * 60)
    out["shortc_job00000.fg3"] = one + listed(".VALELTVOL", 3, "Flow", [5, 1, 2, 3])
    out["big_job00000.fg3"] = one + scalar("Temperature", [1.0] * 50)
    # set counts far beyond any integer type
    out["hugec_job00000.fg3"] = one + listed(".VALELTVOL", 1, "Heat", [1.84e19, 1.0])
    out["hugev_job00000.fg3"] = one + listed(".VALELTVOL", 3, "Flow", [-1.84e19, 1.0, 2.0, 3.0])
    # A processor holding none of the part writes empty blocks; the next one
    # has the results, some of them state variables.
    def tagged(blockname, dim, name, flat, tags=""):
        return block(blockname, "TYPE=RE8,NBVAL=%d,DIM=%d,NOM=%s%s" %
                     (len(flat), dim, name, tags), reals(flat, order), order)
    out["emptyfirst_job00000.fg3"] = (
        scalar("Temperature", []) + tagged(".VALELTVOL", 1, "Ghost", [1, 4.0]))
    out["valued_job00000.fg3"] = (
        scalar("Temperature", [1.0, 2.0, 3.0]) +
        tagged(".VALELTVOL", 1, "Strain", [1, 0.5], ",VETAT") +
        tagged(".VALNOE", 3, "Speed", [0.0] * 9, ",VETAT") +
        tagged(".VALNOE", 1, "Density", [7.8] * 3, ",VETAT") +
        tagged(".VALNOE", 1, "Hidden", [0.0] * 3, ",VETAT,CACHE") +
        tagged(".VALELTSURF", 1, "Wear", [1, 0.1], ",VETAT"))
    return out


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: forge_writer.py OUTDIR\n")
        return 2
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    for suffix, order in (("le", "<"), ("be", ">")):
        for name, data in fixtures(order).items():
            stem, ext = os.path.splitext(name)
            target = os.path.join(outdir, suffix, name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as f:
                f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
