#!/usr/bin/python3
# Writes box_gmsh.p3d with Debian's gmsh (python3-gmsh): a transfinite box
# whose PLOT3D export holds its six single-layer surface blocks before the
# volume block, and box_volume_first.p3d, the same blocks with the volume
# moved to the front. Run from this folder: /usr/bin/python3 make_grids.py
import gmsh

gmsh.initialize()
gmsh.option.setNumber("General.Terminal", 0)
gmsh.model.occ.addBox(0, 0, 0, 2, 1, 1)
gmsh.model.occ.synchronize()
for c in gmsh.model.getEntities(1):
    lo = gmsh.model.getBoundingBox(1, c[1])
    gmsh.model.mesh.setTransfiniteCurve(c[1], 4 if lo[3] - lo[0] > 1.5 else 3)
for s in gmsh.model.getEntities(2):
    gmsh.model.mesh.setTransfiniteSurface(s[1])
    gmsh.model.mesh.setRecombine(2, s[1])
gmsh.model.mesh.setTransfiniteVolume(1)
gmsh.model.mesh.generate(3)
gmsh.option.setNumber("Mesh.SaveAll", 1)
gmsh.write("box_gmsh.p3d")
gmsh.finalize()

# the same file with its last block (the volume) first
words = open("box_gmsh.p3d").read().split()
nb = int(words[0])
dims = [tuple(int(v) for v in words[1 + 3 * b:4 + 3 * b]) for b in range(nb)]
at = 1 + 3 * nb
blocks = []
for d in dims:
    n = 3 * d[0] * d[1] * d[2]
    blocks.append(words[at:at + n])
    at += n
order = [nb - 1] + list(range(nb - 1))
with open("box_volume_first.p3d", "w") as f:
    f.write("%d\n" % nb)
    for b in order:
        f.write("%d %d %d\n" % dims[b])
    for b in order:
        vals = blocks[b]
        for i in range(0, len(vals), 6):
            f.write(" ".join(vals[i:i + 6]) + "\n")
