#!/usr/bin/env python3
"""Writes the cut-edge order table of the surface intersectors.

For every 12-bit mask of cut element edges the table lists those edges in
the order that walks around the cut through the element, so the polygon
builder can join the cut points row by row. The edge and face lists are read
from the engine's element-type table, so the two can never disagree.

Usage: gen_cut_edge_order.py ELEMENT_TYPE_TABLES_CPP OUTPUT_CPP
       gen_cut_edge_order.py --check ELEMENT_TYPE_TABLES_CPP CHECKED_IN_CPP
"""
import re
import sys

SOLIDS = ("Tetrahedron", "Pentahedron", "Pyramid", "Hexahedron")
SHELLS = ("Triangle", "Quad")
ROWS = 4096
COLUMNS = 12


def parse_lists(source):
    edges = {}
    for name, body in re.findall(r"const XJElementTypeEdge k(\w+)Edges\[\] = \{(.*?)\};", source, re.S):
        edges[name] = [tuple(int(v) for v in pair) for pair in re.findall(r"\{\{(\d+), (\d+)\}\}", body)]
    faces = {}
    for name, body in re.findall(r"const XJElementTypeFace k(\w+)Faces\[\] = \{(.*?)\};", source, re.S):
        rings = []
        for count, nodes in re.findall(r"\{(\d+), \{([\d, ]+)\}\}", body):
            ring = [int(v) for v in nodes.split(",")]
            if len(ring) != int(count):
                raise SystemExit("face ring of %s does not match its count" % name)
            rings.append(ring)
        faces[name] = rings
    for name in SOLIDS + SHELLS:
        if name not in edges or (name in SOLIDS and name not in faces):
            raise SystemExit("no lists for %s in the element-type table" % name)
    return edges, faces


def edge_index(edges):
    return {frozenset(e): i for i, e in enumerate(edges)}


def face_pairs(ring, above, index):
    """The cut edges of one face ring, paired as the cut runs through it."""
    n = len(ring)
    cut = []
    for k in range(n):
        a, b = ring[k], ring[(k + 1) % n]
        if above[a] != above[b]:
            cut.append((k, index[frozenset((a, b))]))
    if len(cut) == 2:
        return [(cut[0][1], cut[1][1])]
    if len(cut) == 4:
        # Corners alternate: the mask alone must decide, so pair the edges
        # that meet at the ring's first and third corners whichever side
        # those lie on. The pairs then close into loops all the same.
        return [(cut[3][1], cut[0][1]), (cut[1][1], cut[2][1])]
    if cut:
        raise SystemExit("odd number of cut edges on face %r" % ring)
    return []


def solid_row(edges, faces, above):
    index = edge_index(edges)
    cut = [i for i, (a, b) in enumerate(edges) if above[a] != above[b]]
    links = {e: [] for e in cut}
    for ring in faces:
        for e1, e2 in face_pairs(ring, above, index):
            links[e1].append(e2)
            links[e2].append(e1)
    for e, near in links.items():
        if len(near) != 2:
            raise SystemExit("cut edge %d is not on two cut faces" % e)
    order, seen = [], set()
    for start in cut:
        if start in seen:
            continue
        # One closed loop of the cut, from its lowest edge towards the lower
        # neighbour; several loops follow each other.
        prev, cur = None, start
        while cur not in seen:
            seen.add(cur)
            order.append(cur)
            near = links[cur]
            nxt = min(near) if prev is None else (near[1] if near[0] == prev else near[0])
            prev, cur = cur, nxt
    return cut, order


def build_table(edges, faces):
    rows = {}
    # The first type to reach a mask fixes its row; every later type that
    # reaches it must find that row valid too.
    for name in SOLIDS:
        el_edges, el_faces = edges[name], faces[name]
        corners = 1 + max(max(e) for e in el_edges)
        for bits in range(1, (1 << corners) - 1):
            above = [(bits >> k) & 1 == 1 for k in range(corners)]
            cut, order = solid_row(el_edges, el_faces, above)
            mask = sum(1 << e for e in cut)
            if mask in rows and rows[mask][1] != order:
                if not valid_for(name, rows[mask][1], edges, faces):
                    raise SystemExit("mask %d: %s and %s need different orders" % (mask, rows[mask][0], name))
                continue
            rows.setdefault(mask, (name, order))
    table = []
    for mask in range(ROWS):
        order = rows[mask][1] if mask in rows else [e for e in range(COLUMNS) if mask >> e & 1]
        table.append(order + [-1] * (COLUMNS - len(order)))
    return table


def valid_for(name, order, edges, faces):
    """Whether consecutive edges of order (loop by loop) share a face of name."""
    rings = [set(r) for r in faces[name]]
    el_edges = edges[name]
    share = lambda a, b: any(set(el_edges[a]) <= r and set(el_edges[b]) <= r for r in rings)
    loop_start = 0
    for k in range(1, len(order) + 1):
        if k == len(order) or not share(order[k - 1], order[k]):
            if not share(order[k - 1], order[loop_start]) or k - loop_start < 3:
                return False
            loop_start = k
    return True


def render(table):
    out = ["// Generated by scripts/gen_cut_edge_order.py from the element-type table;",
           "// do not edit. Row m lists the edges whose bit is set in m in the order",
           "// that runs around the cut, padded with -1.",
           '#include "XJOSurfaceIntersector.h"',
           "",
           "const int32_t XJCutEdgeOrderTable[4096][12] = {"]
    for row in table:
        out.append("    {" + ", ".join(str(v) for v in row) + "},")
    out.append("};")
    return "\n".join(out) + "\n"


def main(argv):
    check = len(argv) == 4 and argv[1] == "--check"
    args = argv[2:] if check else argv[1:]
    if len(args) != 2:
        raise SystemExit(__doc__)
    with open(args[0], encoding="utf-8") as f:
        edges, faces = parse_lists(f.read())
    text = render(build_table(edges, faces))
    if check:
        with open(args[1], encoding="utf-8") as f:
            if f.read() != text:
                raise SystemExit("%s is not what %s generates" % (args[1], argv[0]))
        return 0
    with open(args[1], "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
