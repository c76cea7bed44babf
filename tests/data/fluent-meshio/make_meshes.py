#!/usr/bin/python3
# Fluent-style mesh files as Debian's python3-meshio (5.0) writes them: node
# and cell sections, no face sections. Run from this folder.
import meshio
import numpy as np

pts = np.array([[0, 0, 0], [1, 0, 0], [1, 1, 0], [0, 1, 0],
                [0, 0, 1], [1, 0, 1], [1, 1, 1], [0, 1, 1]], float)
hexes = meshio.Mesh(pts, [("hexahedron", np.array([[0, 1, 2, 3, 4, 5, 6, 7]]))])
tets = meshio.Mesh(pts, [("tetra", np.array([[0, 1, 3, 4], [1, 2, 3, 6]]))])
meshio.ansys.write("hex_binary.msh", hexes, binary=True)
meshio.ansys.write("tets_ascii.msh", tets, binary=False)
