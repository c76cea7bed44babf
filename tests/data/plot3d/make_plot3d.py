#!/usr/bin/python3
"""Writes the PLOT3D test files of this folder (plain Python) and records what
VTK's vtkMultiBlockPLOT3DReader (Debian python3-vtk9, the independent peer)
reads from them in <file>.expected:

  blocks N
  block b points n cells c
  xyz <3n values>         coordinates as the peer reads them
  iblank <n values>       when the peer offers blanking
  density <n> / momentum <3n> / energy <n>   with a Q file

Run from this folder: /usr/bin/python3 make_plot3d.py
"""
import itertools
import struct

import vtk


def prod(dims):
    n = 1
    for d in dims:
        n *= d
    return n


def coords(dims, shift):
    # uneven spacing so that a wrong i/j/k order or block offset shows;
    # i runs fastest, as Fortran stores the arrays
    axes = []
    for a, n in enumerate(dims):
        s, t = [], 0.0
        for k in range(1, n + 1):
            t += k
            s.append(t * (0.5 + a) - 1.0 + shift + 0.125 * a)
        axes.append(s)
    out = [[] for _ in dims]
    for idx in itertools.product(*[range(n) for n in reversed(dims)]):
        idx = tuple(reversed(idx))
        for a in range(len(dims)):
            out[a].append(axes[a][idx[a]])
    return out


def qvalues(n, b):
    idx = range(n)
    return [[1.0 + 0.01 * i + b for i in idx], [0.5 * i - b for i in idx], [-0.25 * i for i in idx],
            [2.0 + i * i * 0.001 for i in idx], [1000.0 + i + 10 * b for i in idx]]


class Writer:
    def __init__(self, order, marker, real):
        self.order, self.marker, self.real = order, marker, real
        self.out = bytearray()

    def record(self, parts):
        body = b"".join(parts)
        if self.marker:
            m = struct.pack(self.order + ("i" if self.marker == 4 else "q"), len(body))
            self.out += m + body + m
        else:
            self.out += body

    def ints(self, v):
        return struct.pack(self.order + "%di" % len(v), *v)

    def reals(self, v):
        return struct.pack(self.order + "%d%s" % (len(v), "f" if self.real == "f4" else "d"), *v)


def write_grid(path, blocks, multi, order, marker, real, iblank):
    w = Writer(order, marker, real)
    if multi:
        w.record([w.ints([len(blocks)])])
    w.record([w.ints([s for dims in blocks for s in dims])])
    for b, dims in enumerate(blocks):
        # a 2D grid starts at x = 0, whose bits read as the int 0
        xyz = coords(dims, b * 10.0 + (0.5 if len(dims) == 2 else 0.0))
        n = prod(dims)
        parts = [w.reals(a) for a in xyz]
        if iblank:
            parts.append(w.ints([1 if (k + b) % 4 else 0 for k in range(n)]))
        w.record(parts)
    open(path, "wb").write(w.out)


def write_q(path, blocks, multi, order, marker, real):
    w = Writer(order, marker, real)
    if multi:
        w.record([w.ints([len(blocks)])])
    w.record([w.ints([s for dims in blocks for s in dims])])
    for b, dims in enumerate(blocks):
        n = prod(dims)
        w.record([w.reals([0.5, 2.0, 1.0e6, 0.25 * b])])
        # a 2D Q file holds density, two momentum components and energy
        q = qvalues(n, b)
        w.record([w.reals(a) for a in (q if len(dims) == 3 else [q[0], q[1], q[2], q[4]])])
    open(path, "wb").write(w.out)


def write_text(path, dims, repeat):
    n = prod(dims)
    xyz = coords(dims, 0.0)
    with open(path, "w") as f:
        # commas make it the list kind of text from its first bytes on
        f.write((", " if repeat else " ").join(str(s) for s in dims) + "\n")
        for a, arr in enumerate(xyz):
            vals = ["%.6E" % v for v in arr]
            if repeat and a == 2:
                # the first plane's z as one repeat count, Fortran list style
                same = int(dims[0] * dims[1])
                vals = ["%d*%.6E" % (same, arr[0])] + vals[same:]
            for k in range(0, len(vals), 5):
                f.write(" ".join(vals[k:k + 5]) + "\n")


def peer(xyz, q, multi, order, marker, real, iblank, twod, binary=True):
    r = vtk.vtkMultiBlockPLOT3DReader()
    r.AutoDetectFormatOff()
    r.SetXYZFileName(xyz)
    if q:
        r.SetQFileName(q)
    r.SetBinaryFile(binary)
    r.SetMultiGrid(multi)
    r.SetHasByteCount(marker != 0)
    r.SetIBlanking(iblank)
    r.SetTwoDimensionalGeometry(twod)
    r.SetDoublePrecision(real == "f8")
    if order == ">":
        r.SetByteOrderToBigEndian()
    else:
        r.SetByteOrderToLittleEndian()
    r.Update()
    mb = r.GetOutput()
    lines = ["blocks %d" % mb.GetNumberOfBlocks()]
    for b in range(mb.GetNumberOfBlocks()):
        g = mb.GetBlock(b)
        n = g.GetNumberOfPoints()
        lines.append("block %d points %d cells %d" % (b + 1, n, g.GetNumberOfCells()))
        pts = [c for k in range(n) for c in g.GetPoint(k)]
        lines.append("xyz " + " ".join(repr(float(v)) for v in pts))
        pd = g.GetPointData()
        names = [pd.GetArrayName(k) for k in range(pd.GetNumberOfArrays())]
        vis = pd.GetArray("IBlank")
        if iblank and vis is not None:
            lines.append("iblank " + " ".join(str(int(vis.GetValue(k))) for k in range(n)))
        for name, key in (("Density", "density"), ("Momentum", "momentum"),
                          ("StagnationEnergy", "energy")):
            a = pd.GetArray(name)
            if a is not None:
                vals = [a.GetComponent(k, c) for k in range(n) for c in range(a.GetNumberOfComponents())]
                lines.append(key + " " + " ".join(repr(float(v)) for v in vals))
    return "\n".join(lines) + "\n"


def make(name, blocks, multi, order, marker, real, iblank, twod=False, q=True):
    write_grid(name + ".xyz", blocks, multi, order, marker, real, iblank)
    qname = None
    if q:
        qname = name + ".q"
        write_q(qname, blocks, multi, order, marker, real)
    text = peer(name + ".xyz", qname, multi, order, marker, real, iblank, twod)
    open(name + ".expected", "w").write(text)


make("block_rec4_le_single", [(4, 3, 2)], False, "<", 4, "f4", False)
make("multi_be_double_iblank", [(3, 2, 2), (2, 2, 3)], True, ">", 0, "f8", True)
make("plate2d_rec4_multi", [(4, 3), (3, 3)], True, "<", 4, "f4", False, twod=True, q=True)
write_text("cube_text.xyz", (3, 3, 3), False)
open("cube_text.expected", "w").write(peer("cube_text.xyz", None, False, "<", 0, "f4", False, False, binary=False))
write_text("cube_repeat.xyz", (3, 3, 3), True)
