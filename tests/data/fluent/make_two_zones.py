# A 2x2x2 block of hexahedra as a Fluent text case and data file: cell zones
# 2 (cells 1-4) and 5 (cells 5-8), interior faces (zone 3) and a wall
# (zone 4). In the data file a section of the interior lies between the two
# zones' pressures and one of the wall between their temperatures.
#   python3 make_two_zones.py OUTDIR   -> OUTDIR/two-zones.cas, two-zones.dat
import os, sys
out = sys.argv[1]
n = 2
def node(i, j, k): return 1 + i + (n + 1) * (j + (n + 1) * k)
xyz = [(i, j, k) for k in range(n + 1) for j in range(n + 1) for i in range(n + 1)]
hexes = []
for k in range(n):
    for j in range(n):
        for i in range(n):
            hexes.append([node(i, j, k), node(i + 1, j, k), node(i + 1, j + 1, k), node(i, j + 1, k),
                          node(i, j, k + 1), node(i + 1, j, k + 1), node(i + 1, j + 1, k + 1),
                          node(i, j + 1, k + 1)])
F = [(0, 3, 2, 1), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]
seen = {}
faces = []
for c, h in enumerate(hexes):
    for f in F:
        nodes = [h[q] for q in reversed(f)]
        key = tuple(sorted(nodes))
        if key in seen:
            faces[seen[key]][2] = c + 1
            continue
        seen[key] = len(faces)
        faces.append([nodes, c + 1, 0])
inter = [f for f in faces if f[2]]
bnd = [f for f in faces if not f[2]]
H = lambda v: '%x' % v
nf = len(faces)
def facelines(fs):
    return ''.join(' '.join(H(v) for v in f[0]) + ' %s %s\n' % (H(f[1]), H(f[2])) for f in fs)
s = '(0 "fluent case: two cell zones")\n(2 3)\n'
s += '(10 (0 1 %s 0 3))\n(12 (0 1 %s 0))\n(13 (0 1 %s 0))\n' % (H(len(xyz)), H(len(hexes)), H(nf))
s += '(12 (2 1 4 1 4))\n(12 (5 5 8 1 4))\n'
s += '(13 (3 1 %s 2 4)(\n' % H(len(inter)) + facelines(inter) + '))\n'
s += '(13 (4 %s %s 3 4)(\n' % (H(len(inter) + 1), H(nf)) + facelines(bnd) + '))\n'
s += '(10 (1 1 %s 1 3)(\n' % H(len(xyz)) + ''.join('%g %g %g\n' % p for p in xyz) + '))\n'
s += '(37 ((time-step 7) (flow-time 0.25) (case-file-units si)))\n'
s += '(45 (2 fluid block)())\n(45 (5 fluid block2)())\n(45 (4 wall outer)())\n'
open(os.path.join(out, 'two-zones.cas'), 'w').write(s)
def sec(sv, z, size, dom, a, b, vals):
    return '(300 (%d %d %d 0 %d %d %d)\n(\n' % (sv, z, size, dom, a, b) + ''.join('%g\n' % v for v in vals) + '))\n'
d = '(0 "fluent data: two cell zones")\n(33 (8 %d 27))\n(37 ((time-step 7) (flow-time 0.25)))\n' % nf
d += sec(1, 2, 1, 1, 1, 4, [101, 102, 103, 104])
d += sec(1, 3, 1, 1, 1, len(inter), [7] * len(inter))
d += sec(1, 5, 1, 1, 5, 8, [105, 106, 107, 108])
d += sec(3, 2, 1, 1, 1, 4, [301, 302, 303, 304])
d += sec(3, 4, 1, 1, len(inter) + 1, nf, [1000 + k for k in range(len(bnd))])
d += sec(3, 5, 1, 1, 5, 8, [305, 306, 307, 308])
open(os.path.join(out, 'two-zones.dat'), 'w').write(d)
