#!/usr/bin/python3
# Writes the second-order element decks the kit tests read, with Debian's
# gmsh (python3-gmsh). Run from this folder: /usr/bin/python3 make_decks.py
import gmsh

FORMATS = ["inp", "bdf", "unv"]


def box(kind):
    gmsh.model.occ.addBox(0, 0, 0, 2, 1, 1) if kind != "prism" else None
    if kind == "prism":
        # a square extruded in layers gives wedges
        s = gmsh.model.occ.addRectangle(0, 0, 0, 2, 1)
        gmsh.model.occ.synchronize()
        for c in gmsh.model.getEntities(1):
            gmsh.model.mesh.setTransfiniteCurve(c[1], 2)
        gmsh.model.mesh.setTransfiniteSurface(s)
        gmsh.model.occ.extrude([(2, s)], 0, 0, 1, numElements=[1], recombine=True)
    gmsh.model.occ.synchronize()
    if kind in ("hex", "tet"):
        # two elements along x, one across
        for c in gmsh.model.getEntities(1):
            lo = gmsh.model.getBoundingBox(1, c[1])
            gmsh.model.mesh.setTransfiniteCurve(c[1], 3 if lo[3] - lo[0] > 1.5 else 2)
        for s in gmsh.model.getEntities(2):
            gmsh.model.mesh.setTransfiniteSurface(s[1])
            if kind == "hex":
                gmsh.model.mesh.setRecombine(2, s[1])
        for v in gmsh.model.getEntities(3):
            gmsh.model.mesh.setTransfiniteVolume(v[1])


def plate(kind):
    s = gmsh.model.occ.addRectangle(0, 0, 0, 2, 1)
    gmsh.model.occ.synchronize()
    for c in gmsh.model.getEntities(1):
        gmsh.model.mesh.setTransfiniteCurve(c[1], 3)
    gmsh.model.mesh.setTransfiniteSurface(s)
    if kind == "quad":
        gmsh.model.mesh.setRecombine(2, s)


CASES = [
    ("tet10", box, "tet", 3, 1),
    ("hex20", box, "hex", 3, 1),
    ("hex27", box, "hex", 3, 0),
    ("wedge15", box, "prism", 3, 1),
    ("quad8", plate, "quad", 2, 1),
    ("quad9", plate, "quad", 2, 0),
    ("tri6", plate, "tri", 2, 1),
]

gmsh.initialize()
gmsh.option.setNumber("General.Terminal", 0)
for name, geo, kind, dim, incomplete in CASES:
    gmsh.model.add(name)
    geo(kind)
    gmsh.option.setNumber("Mesh.ElementOrder", 1)
    gmsh.option.setNumber("Mesh.SecondOrderIncomplete", incomplete)
    gmsh.model.mesh.generate(dim)
    gmsh.model.mesh.setOrder(2)
    gmsh.model.addPhysicalGroup(dim, [e[1] for e in gmsh.model.getEntities(dim)], 1)
    gmsh.model.setPhysicalName(dim, 1, "BODY")
    gmsh.option.setNumber("Mesh.SaveAll", 0)
    gmsh.option.setNumber("Mesh.SaveGroupsOfNodes", 1)
    gmsh.option.setNumber("Mesh.MshFileVersion", 2.2)
    for f in FORMATS + ["msh"]:
        gmsh.write("%s.%s" % (name, f))
    gmsh.model.remove()
gmsh.finalize()

