#!/usr/bin/env python3
"""Makes the glyph table of the engine's polygon font.

    gen_polygon_font.py [--preview FILE.png]

Each printable character from "!" (33) to "~" (126) is drawn as a few
strokes (polylines on a grid whose capital height is 10). Every stroke
becomes a strip of quads around its centre line, split into triangles that
run clockwise seen from +z. The glyph is then fitted to its advance in x and
to its centre-line extent in y, so that "M" spans exactly the capital height
and "g" the x-height and the descender.

Writes CorvexAPI/render/XJOPolygonFontGlyphs.cpp; the build never runs this
script, its output is committed. --preview also renders the whole table
into a PNG for a look.
"""

import math
import os
import struct
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUTPUT = os.path.join(ROOT, "CorvexAPI", "render", "XJOPolygonFontGlyphs.cpp")

CAP = 10.0
XH = 7.4083  # x-height: 0.5303 / 0.71582 of the capital height
DESC = -2.94  # descender: -0.21045 / 0.71582
UNIT = 0.71582 / CAP  # model units per grid unit
THICK = 1.3
MAX_TRIANGLES = 61

# Advances (largest x of the glyph) by code; ")" starts left of zero.
ADVANCES = [
    0.1089, 0.2622, 0.5332, 0.4736, 0.7695, 0.6011, 0.1001, 0.2363, 0.2124, 0.3228,
    0.4727, 0.1060, 0.2700, 0.1001, 0.2778, 0.4668, 0.2637, 0.4741, 0.4688, 0.4951,
    0.4746, 0.4727, 0.4634, 0.4717, 0.4707, 0.1001, 0.1060, 0.4741, 0.4727, 0.4741,
    0.4619, 0.9248, 0.6699, 0.5405, 0.6328, 0.5918, 0.5342, 0.4829, 0.6621, 0.5601,
    0.0947, 0.3955, 0.5918, 0.4473, 0.6831, 0.5640, 0.6846, 0.5464, 0.6982, 0.6309,
    0.5698, 0.5674, 0.5630, 0.6548, 0.9204, 0.6562, 0.6562, 0.5659, 0.1938, 0.2778,
    0.1938, 0.4165, 0.5825, 0.1836, 0.4775, 0.4497, 0.4517, 0.4497, 0.4780, 0.3032,
    0.4570, 0.4224, 0.0879, 0.1992, 0.4297, 0.0879, 0.7026, 0.4214, 0.4858, 0.4502,
    0.4492, 0.2817, 0.4307, 0.2529, 0.4204, 0.4756, 0.7114, 0.4854, 0.4751, 0.4590,
    0.2827, 0.0767, 0.2827, 0.4995,
]
MIN_X = {41: -0.0239}


def arc(cx, cy, rx, ry, a0, a1, n):
    pts = []
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return pts


def ellipse(cx, cy, rx, ry, n):
    return arc(cx, cy, rx, ry, 0, 360, n)


def mirror(strokes, w):
    return [[(w - x, y) for (x, y) in s] for s in strokes]


def flip(strokes, w, h):
    return [[(w - x, h - y) for (x, y) in s] for s in strokes]


def dot(x, y):
    return [(x, y), (x, y + 1.4)]


def bowl_b(x0):
    return ellipse(x0 + 3, XH / 2, 3, XH / 2, 12)


def glyphs():
    g = {}
    g['!'] = [[(0, 10), (0, 3)], dot(0, 0)]
    g['"'] = [[(0, 10), (0, 7)], [(2.6, 10), (2.6, 7)]]
    g['#'] = [[(2, 0), (3, 10)], [(5, 0), (6, 10)], [(0, 3.3), (7.5, 3.3)], [(0.5, 6.7), (8, 6.7)]]
    s_top = arc(3.5, 7.5, 3.3, 2.5, 20, 270, 7)
    s_bottom = arc(3.5, 2.5, 3.5, 2.5, 90, -160, 7)
    g['$'] = [s_top + s_bottom, [(3.5, 11), (3.5, -1)]]
    g['%'] = [ellipse(1.8, 7.8, 1.8, 2.2, 8), ellipse(7.2, 2.2, 1.8, 2.2, 8), [(7.5, 10), (1.5, 0)]]
    g['&'] = [[(7, 0), (2, 6.3)] + arc(3.2, 8.1, 1.7, 1.9, 215, -35, 7) + [(0.5, 2.5)]
              + arc(3, 2.6, 2.6, 2.6, 180, 300, 4) + [(7, 4)]]
    g["'"] = [[(0, 10), (0, 7)]]
    g['('] = [arc(6, 4, 6, 7.6, 130, 230, 6)]
    g[')'] = mirror(g['('], 2.2)
    g['*'] = [[(3, 10), (3, 5)], [(0.6, 9), (5.4, 6)], [(0.6, 6), (5.4, 9)]]
    g['+'] = [[(0, 4), (7, 4)], [(3.5, 0.5), (3.5, 7.5)]]
    g[','] = [[(0.6, 1.4), (0.6, 0), (0, -1.8)]]
    g['-'] = [[(0, 3.62), (3.8, 3.62)]]
    g['.'] = [dot(0, 0)]
    g['/'] = [[(0, -0.5), (4, 10)]]
    g['0'] = [ellipse(3, 5, 3, 5, 16)]
    g['1'] = [[(0.5, 7.5), (3, 10), (3, 0)]]
    g['2'] = [arc(3, 7, 3, 3, 160, -25, 8) + [(0, 0), (6, 0)]]
    g['3'] = [arc(3, 7.5, 2.8, 2.5, 150, -90, 7) + arc(3, 2.6, 3, 2.6, 90, -150, 7)]
    g['4'] = [[(4.5, 0), (4.5, 10), (0, 3), (6.5, 3)]]
    g['5'] = [[(5.5, 10), (0.6, 10), (0.2, 5.2)] + arc(3, 3.3, 3, 3.3, 140, -145, 9)]
    g['6'] = [arc(3.2, 5, 3.2, 5, 70, 180, 5) + arc(3, 3.2, 3, 3.2, 180, 540, 12)]
    g['7'] = [[(0, 10), (6, 10), (2, 0)]]
    g['8'] = [ellipse(3, 7.6, 2.6, 2.4, 12), ellipse(3, 2.6, 3, 2.6, 12)]
    g['9'] = flip(g['6'], 6.2, 10)
    g[':'] = [dot(0, 0), dot(0, 6)]
    g[';'] = [dot(0.6, 6)] + g[',']
    g['<'] = [[(7, 7.5), (0, 4), (7, 0.5)]]
    g['='] = [[(0, 5.5), (7, 5.5)], [(0, 2.5), (7, 2.5)]]
    g['>'] = mirror(g['<'], 7)
    g['?'] = [arc(3, 7.5, 3, 2.5, 160, -60, 7) + [(3, 4.2), (3, 2.8)], dot(3, 0)]
    g['@'] = [ellipse(4.6, 3.8, 2, 2.4, 8),
              [(6.6, 6.2), (6.6, 2.3)] + arc(7.8, 2.3, 1.2, 1.2, 180, 360, 3)
              + arc(5, 3.8, 5, 5.4, 0, 330, 14)]
    g['A'] = [[(0, 0), (3.5, 10), (7, 0)], [(1.3, 3.5), (5.7, 3.5)]]
    g['B'] = [[(0, 0), (0, 10), (4.2, 10)] + arc(4.2, 7.5, 2.5, 2.5, 90, -90, 6) + [(0, 5)],
              [(0, 5), (4.7, 5)] + arc(4.7, 2.5, 2.5, 2.5, 90, -90, 6) + [(0, 0)]]
    g['C'] = [arc(3.6, 5, 3.6, 5, 40, 320, 12)]
    g['D'] = [[(0, 0), (0, 10), (3, 10)] + arc(3, 5, 4, 5, 90, -90, 10) + [(0, 0)]]
    g['E'] = [[(6, 10), (0, 10), (0, 0), (6, 0)], [(0, 5), (5, 5)]]
    g['F'] = [[(6, 10), (0, 10), (0, 0)], [(0, 5), (5, 5)]]
    g['G'] = [arc(3.8, 5, 3.8, 5, 40, 360, 12) + [(7.6, 4.5), (4.3, 4.5)]]
    g['H'] = [[(0, 0), (0, 10)], [(7, 0), (7, 10)], [(0, 5), (7, 5)]]
    g['I'] = [[(0, 0), (0, 10)]]
    g['J'] = [[(5, 10), (5, 3)] + arc(2.5, 3, 2.5, 3, 0, -180, 8)]
    g['K'] = [[(0, 0), (0, 10)], [(7, 10), (0, 3.5)], [(2.2, 5.6), (7, 0)]]
    g['L'] = [[(0, 10), (0, 0), (5.5, 0)]]
    g['M'] = [[(0, 0), (0, 10), (4, 0), (8, 10), (8, 0)]]
    g['N'] = [[(0, 0), (0, 10), (7, 0), (7, 10)]]
    g['O'] = [ellipse(4, 5, 4, 5, 16)]
    bowl_p = [(0, 0), (0, 10), (4, 10)] + arc(4, 7.4, 2.6, 2.6, 90, -90, 6) + [(0, 4.8)]
    g['P'] = [bowl_p]
    g['Q'] = [ellipse(4, 5, 4, 5, 16), [(4.6, 2.6), (8, 0)]]
    g['R'] = [bowl_p, [(3.5, 4.8), (7, 0)]]
    g['S'] = [s_top + s_bottom]
    g['T'] = [[(0, 10), (7, 10)], [(3.5, 10), (3.5, 0)]]
    g['U'] = [[(0, 10), (0, 3.5)] + arc(3.5, 3.5, 3.5, 3.5, 180, 360, 8) + [(7, 10)]]
    g['V'] = [[(0, 10), (3.5, 0), (7, 10)]]
    g['W'] = [[(0, 10), (2.5, 0), (5, 10), (7.5, 0), (10, 10)]]
    g['X'] = [[(0, 10), (7, 0)], [(0, 0), (7, 10)]]
    g['Y'] = [[(0, 10), (3.5, 5), (7, 10)], [(3.5, 5), (3.5, 0)]]
    g['Z'] = [[(0, 10), (7, 10), (0, 0), (7, 0)]]
    g['['] = [[(2.5, 11), (0, 11), (0, -2), (2.5, -2)]]
    g['\\'] = [[(0, 10), (4, -0.5)]]
    g[']'] = mirror(g['['], 2.5)
    g['^'] = [[(0, 5), (3, 10), (6, 5)]]
    g['_'] = [[(0, -1.5), (8, -1.5)]]
    g['`'] = [[(0, 10.5), (1.8, 8.5)]]
    g['a'] = [bowl_b(0), [(6, XH), (6, 0)]]
    g['b'] = [[(0, 10), (0, 0)], bowl_b(0)]
    g['c'] = [arc(3, XH / 2, 3, XH / 2, 45, 315, 10)]
    g['d'] = [[(6, 10), (6, 0)], bowl_b(0)]
    g['e'] = [[(0.1, XH / 2), (6, XH / 2)] + arc(3, XH / 2, 3, XH / 2, 0, 315, 11)]
    g['f'] = [[(1.5, 0), (1.5, 8)] + arc(3.5, 8, 2, 2, 180, 45, 4), [(0, XH), (3.5, XH)]]
    g['g'] = [ellipse(3, 4.6, 3, 2.8, 12),
              [(6, XH), (6, -0.5)] + arc(3, -0.5, 3, -0.5 - DESC, 0, -160, 7)[1:]]
    hump = arc(3, 4.6, 3, 2.8, 180, 0, 6)
    g['h'] = [[(0, 10), (0, 0)], [(0, 4.6)] + hump + [(6, 0)]]
    g['i'] = [[(0, 0), (0, XH)], dot(0, 8.6)]
    g['j'] = [[(2, XH), (2, -1.5)] + arc(0.5, -1.5, 1.5, -1.5 - DESC, 0, -120, 3), dot(2, 8.6)]
    g['k'] = [[(0, 10), (0, 0)], [(5.5, XH), (0, 2.5)], [(1.8, 4.2), (5.8, 0)]]
    g['l'] = [[(0, 0), (0, 10)]]
    g['m'] = [[(0, 0), (0, XH)], [(0, 5)] + arc(2.5, 5, 2.5, 2.4, 180, 0, 5) + [(5, 0)],
              [(5, 5)] + arc(7.5, 5, 2.5, 2.4, 180, 0, 5) + [(10, 0)]]
    g['n'] = [[(0, XH), (0, 0)], [(0, 4.6)] + hump + [(6, 0)]]
    g['o'] = [ellipse(3, XH / 2, 3, XH / 2, 14)]
    g['p'] = [[(0, XH), (0, DESC)], bowl_b(0)]
    g['q'] = [[(6, XH), (6, DESC)], bowl_b(0)]
    g['r'] = [[(0, 0), (0, XH)], [(0, 4.5)] + arc(3, 4.5, 3, 2.9, 180, 60, 4)]
    g['s'] = [arc(3, 5.6, 2.8, 1.8, 20, 270, 6) + arc(3, 1.9, 3, 1.9, 90, -160, 6)]
    g['t'] = [[(1.5, 9.5), (1.5, 1.5)] + arc(3, 1.5, 1.5, 1.5, 180, 300, 3), [(0, XH), (3.5, XH)]]
    g['u'] = [[(0, XH), (0, 2.8)] + arc(3, 2.8, 3, 2.8, 180, 360, 6), [(6, XH), (6, 0)]]
    g['v'] = [[(0, XH), (3, 0), (6, XH)]]
    g['w'] = [[(0, XH), (2.2, 0), (4.5, XH), (6.8, 0), (9, XH)]]
    g['x'] = [[(0, XH), (6, 0)], [(0, 0), (6, XH)]]
    g['y'] = [[(0, XH), (3.3, 0.2)], [(6, XH), (1.8, DESC)]]
    g['z'] = [[(0, XH), (6, XH), (0, 0), (6, 0)]]
    g['{'] = [[(3, 11), (2, 11), (1.5, 10), (1.5, 5.5), (0, 4.5), (1.5, 3.5), (1.5, -1), (2, -2),
               (3, -2)]]
    g['|'] = [[(0, 11), (0, -3)]]
    g['}'] = mirror(g['{'], 3)
    g['~'] = [[(0, 3), (1, 4.2), (2.5, 4.2), (4, 3), (5.5, 3), (6.5, 4.2)]]
    return g


def cross(ax, ay, bx, by):
    return ax * by - ay * bx


def stroke_quads(pts, closed):
    """Quads (left/right offsets of consecutive points) of one polyline.
    Mitred joins; a sharp corner breaks the line instead of spiking."""
    # Drop repeated points.
    clean = [pts[0]]
    for p in pts[1:]:
        if math.hypot(p[0] - clean[-1][0], p[1] - clean[-1][1]) > 1e-6:
            clean.append(p)
    if closed and len(clean) > 2 and math.hypot(clean[0][0] - clean[-1][0],
                                                clean[0][1] - clean[-1][1]) < 1e-6:
        clean.pop()
    pts = clean
    n = len(pts)
    if n < 2:
        return []
    half = THICK / 2
    segs = n if closed else n - 1

    def seg_dir(i):
        a, b = pts[i % n], pts[(i + 1) % n]
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy)
        return dx / length, dy / length

    def offsets(i, prev_seg, next_seg):
        p = pts[i % n]
        if prev_seg is None or next_seg is None:
            d = seg_dir(next_seg if prev_seg is None else prev_seg)
            nx, ny = -d[1], d[0]
            return (p[0] + nx * half, p[1] + ny * half), (p[0] - nx * half, p[1] - ny * half), True
        d0, d1 = seg_dir(prev_seg), seg_dir(next_seg)
        n0 = (-d0[1], d0[0])
        n1 = (-d1[1], d1[0])
        mx, my = n0[0] + n1[0], n0[1] + n1[1]
        ml = math.hypot(mx, my)
        if ml < 1e-6:
            return None
        mx, my = mx / ml, my / ml
        c = mx * n0[0] + my * n0[1]
        if c < 0.5:  # sharper than 120 degrees: break
            return None
        k = half / c
        return (p[0] + mx * k, p[1] + my * k), (p[0] - mx * k, p[1] - my * k), True

    quads = []
    for s in range(segs):
        i0, i1 = s, s + 1
        prev0 = (s - 1) % segs if (closed or s > 0) else None
        next1 = (s + 1) % segs if (closed or s + 1 < segs) else None
        o0 = offsets(i0, prev0, s)
        if o0 is None:
            o0 = offsets(i0, None, s)
        o1 = offsets(i1, s, next1)
        if o1 is None:
            o1 = offsets(i1, s, None)
        quads.append((o0[0], o0[1], o1[1], o1[0]))
    return quads


def tri_area(a, b, c):
    return cross(b[0] - a[0], b[1] - a[1], c[0] - a[0], c[1] - a[1]) / 2


def build_glyph(strokes):
    tris = []
    for s in strokes:
        closed = len(s) > 3 and math.hypot(s[0][0] - s[-1][0], s[0][1] - s[-1][1]) < 1e-6
        for q in stroke_quads(s, closed):
            for t in ((q[0], q[1], q[2]), (q[0], q[2], q[3])):
                a = tri_area(*t)
                if abs(a) < 1e-9:
                    continue
                if a > 0:  # counter-clockwise: turn it round
                    t = (t[0], t[2], t[1])
                tris.append(t)
    return tris


def fit(tris, strokes, advance, min_x):
    xs = [p[0] for t in tris for p in t]
    ys = [p[1] for t in tris for p in t]
    cy = [p[1] for s in strokes for p in s]
    x0, x1 = min(xs), max(xs)
    y0, y1 = min(ys), max(ys)
    c0, c1 = min(cy), max(cy)
    if c1 - c0 < 3:
        # Dots, bars and dashes keep their stroke thickness.
        def fy(y):
            return y * UNIT
    else:
        def fy(y):
            return (c0 + (y - y0) / (y1 - y0) * (c1 - c0)) * UNIT

    def fx(x):
        return min_x + (x - x0) / (x1 - x0) * (advance - min_x)
    out = []
    for t in tris:
        out.append(tuple((fx(p[0]), fy(p[1])) for p in t))
    # The fit keeps the turning sense (positive scales), but say so.
    for t in out:
        assert tri_area(*t) < 0, "counter-clockwise triangle"
    return out


def make_table():
    g = glyphs()
    table = []
    for code in range(33, 127):
        ch = chr(code)
        strokes = g[ch]
        tris = build_glyph(strokes)
        if len(tris) > MAX_TRIANGLES:
            raise SystemExit("glyph %r has %d triangles" % (ch, len(tris)))
        tris = fit(tris, strokes, ADVANCES[code - 33], MIN_X.get(code, 0.0))
        table.append((code, tris))
    return table


def write_source(table):
    lines = []
    lines.append("// Generated by scripts/gen_polygon_font.py: do not edit.")
    lines.append("// Triangles of the polygon font, three (x, y, 0) vertices each, clockwise")
    lines.append("// seen from +z; capital height 0.71582, baseline y = 0.")
    lines.append('#include "XJOPolygonFont.h"')
    lines.append("")
    lines.append("namespace XJPolygonFontGlyphsImpl")
    lines.append("{")
    lines.append("struct GlyphEntry")
    lines.append("{")
    lines.append("    int numTriangles;")
    lines.append("    int offset; // in floats")
    lines.append("    float xMin, xMax, yMin, yMax;")
    lines.append("};")
    lines.append("")
    lines.append("const float kVertices[] = {")
    entries = []
    offset = 0
    total = 0
    for code, tris in table:
        xs = [p[0] for t in tris for p in t]
        ys = [p[1] for t in tris for p in t]
        entries.append((code, len(tris), offset, min(xs), max(xs), min(ys), max(ys)))
        lines.append("    // %d %r" % (code, chr(code)) if chr(code) != '\\' else "    // 92 backslash")
        for t in tris:
            lines.append("    " + ", ".join("%.5ff, %.5ff, 0.0f" % (p[0] + 0.0, p[1] + 0.0)
                                            for p in t) + ",")
        offset += 9 * len(tris)
        total += len(tris)
    lines.append("};")
    lines.append("")
    lines.append("const GlyphEntry kGlyphs[94] = {")
    for code, n, off, x0, x1, y0, y1 in entries:
        lines.append("    {%d, %d, %.5ff, %.5ff, %.5ff, %.5ff}, // %d" % (n, off, x0 + 0.0, x1 + 0.0,
                                                                       y0 + 0.0, y1 + 0.0, code))
    lines.append("};")
    lines.append("} // namespace XJPolygonFontGlyphsImpl")
    lines.append("")
    lines.append("void XJPolygonFontGlyphRange(int* first, int* last)")
    lines.append("{")
    lines.append("    if (first)")
    lines.append("        *first = 33;")
    lines.append("    if (last)")
    lines.append("        *last = 126;")
    lines.append("}")
    lines.append("")
    lines.append("bool XJPolygonFontGlyphData(int code, int* numTriangles, const float** vertices,")
    lines.append("                           float xRange[2], float yRange[2], float zRange[2])")
    lines.append("{")
    lines.append("    if (code < 33 || code > 126)")
    lines.append("        return false;")
    lines.append("    const XJPolygonFontGlyphsImpl::GlyphEntry& e = XJPolygonFontGlyphsImpl::kGlyphs[code - 33];")
    lines.append("    if (numTriangles)")
    lines.append("        *numTriangles = e.numTriangles;")
    lines.append("    if (vertices)")
    lines.append("        *vertices = XJPolygonFontGlyphsImpl::kVertices + e.offset;")
    lines.append("    if (xRange)")
    lines.append("    {")
    lines.append("        xRange[0] = e.xMin;")
    lines.append("        xRange[1] = e.xMax;")
    lines.append("    }")
    lines.append("    if (yRange)")
    lines.append("    {")
    lines.append("        yRange[0] = e.yMin;")
    lines.append("        yRange[1] = e.yMax;")
    lines.append("    }")
    lines.append("    if (zRange)")
    lines.append("        zRange[0] = zRange[1] = 0.0f;")
    lines.append("    return true;")
    lines.append("}")
    with open(OUTPUT, "w") as f:
        f.write("\n".join(lines) + "\n")
    return total


def write_png(path, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * width:(y + 1) * width]) for y in range(height))
    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def preview(table, path):
    scale = 60
    cols = 16
    cell_w, cell_h = int(1.0 * scale), int(1.1 * scale)
    rows = (len(table) + cols - 1) // cols
    W, H = cols * cell_w, rows * cell_h
    pix = [255] * (W * H)
    for idx, (code, tris) in enumerate(table):
        ox = (idx % cols) * cell_w + 5
        base = (idx // cols) * cell_h + int(0.85 * scale)
        for t in tris:
            pts = [(ox + p[0] * scale, base - p[1] * scale) for p in t]
            xmin = int(min(p[0] for p in pts)); xmax = int(max(p[0] for p in pts)) + 1
            ymin = int(min(p[1] for p in pts)); ymax = int(max(p[1] for p in pts)) + 1
            for y in range(max(ymin, 0), min(ymax, H)):
                for x in range(max(xmin, 0), min(xmax, W)):
                    px, py = x + 0.5, y + 0.5
                    s = [cross(pts[(k + 1) % 3][0] - pts[k][0], pts[(k + 1) % 3][1] - pts[k][1],
                               px - pts[k][0], py - pts[k][1]) for k in range(3)]
                    if all(v >= 0 for v in s) or all(v <= 0 for v in s):
                        pix[y * W + x] = 0
    write_png(path, W, H, pix)


def main():
    table = make_table()
    total = write_source(table)
    print("%d glyphs, %d triangles, most %d" % (len(table), total, max(len(t) for _, t in table)))
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        preview(table, sys.argv[2])


if __name__ == "__main__":
    main()
