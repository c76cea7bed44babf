#!/usr/bin/env python3
"""Draws the program's icon and cursor strips as XPM files.

Run from this folder: python3 make_icons.py. Every tile is simple pixel
art drawn here; the strips' sizes and tile layouts are what the icon maps
in NGIconMaps.cpp expect.
"""

PALETTE = {
    '.': None,          # the strip's mask colour
    'k': '#000000', 'w': '#FFFFFF', 'g': '#808080', 'l': '#D8D8D8',
    'r': '#D02020', 'b': '#2040D0', 'G': '#20A040', 'y': '#E8C820',
    'o': '#E07818', 'c': '#20B0C8', 'm': '#B030B0', 'd': '#404040',
    'L': '#70D070', 'D': '#107030',
}


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [['.'] * w for _ in range(h)]

    def dot(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c, fill=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                if edge:
                    self.dot(x, y, c)
                elif fill:
                    self.dot(x, y, fill)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.dot(x0, y0, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def circle(self, cx, cy, r, c, fill=None):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                d = (x - cx) ** 2 + (y - cy) ** 2
                if d <= r * r + r:
                    inner = d < (r - 1) ** 2 + (r - 1)
                    if inner and fill:
                        self.dot(x, y, fill)
                    elif not inner:
                        self.dot(x, y, c)


# --- 16 x 16 glyphs ---------------------------------------------------------

def folder(c, accent):
    c.rect(1, 4, 14, 13, 'k', 'y')
    c.rect(1, 3, 6, 4, 'k', 'y')
    c.rect(9, 7, 13, 11, accent, accent)


def disk(c, accent):
    c.rect(2, 2, 13, 13, 'k', accent)
    c.rect(4, 2, 11, 6, 'k', 'w')
    c.rect(5, 9, 10, 13, 'k', 'g')


def page(c, accent):
    c.rect(3, 1, 12, 14, 'k', 'w')
    for y in (4, 7, 10):
        c.line(5, y, 10, y, accent)


def arrow_cursor(c, col='k'):
    for i in range(11):
        c.line(3, 2 + i, 3 + i // 2 + (i > 7) * 0, 2 + i, col)
    c.line(3, 2, 10, 9, col)
    c.line(6, 10, 9, 14, col)


def layout_icon(c, kind):
    c.rect(1, 2, 14, 13, 'k', 'l')
    if kind in ('2V',):
        c.line(1, 7, 14, 7, 'k')
    if kind == '2H':
        c.line(7, 2, 7, 13, 'k')
    if kind == '3V':
        c.line(1, 7, 14, 7, 'k')
        c.line(7, 7, 7, 13, 'k')
    if kind == '3H':
        c.line(7, 2, 7, 13, 'k')
        c.line(7, 7, 14, 7, 'k')
    if kind == '4':
        c.line(1, 7, 14, 7, 'k')
        c.line(7, 2, 7, 13, 'k')


def cube(c, col):
    c.rect(2, 6, 10, 14, 'k', col)
    c.line(2, 6, 6, 2, 'k')
    c.line(10, 6, 14, 2, 'k')
    c.line(6, 2, 14, 2, 'k')
    c.line(14, 2, 14, 10, 'k')
    c.line(10, 14, 14, 10, 'k')


def glyph(c, n):
    """A generic tile: a coloured shape that differs per index."""
    cols = 'rbGyocm'
    col = cols[n % len(cols)]
    kind = n % 4
    if kind == 0:
        c.rect(2, 2, 13, 13, 'k', col)
    elif kind == 1:
        c.circle(7, 7, 6, 'k', col)
    elif kind == 2:
        for y in range(2, 14):
            c.line(8 - (y - 2) // 2, y, 8 + (y - 2) // 2, y, col)
        c.line(2, 13, 14, 13, 'k')
    else:
        cube(c, col)


def tri(c, pts, col):
    """A filled triangle of the three points."""
    (x0, y0), (x1, y1), (x2, y2) = pts
    def side(ax, ay, bx, by, px, py):
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax)
    for y in range(min(y0, y1, y2), max(y0, y1, y2) + 1):
        for x in range(min(x0, x1, x2), max(x0, x1, x2) + 1):
            a = side(x0, y0, x1, y1, x, y)
            b = side(x1, y1, x2, y2, x, y)
            d = side(x2, y2, x0, y0, x, y)
            if (a >= 0 and b >= 0 and d >= 0) or (a <= 0 and b <= 0 and d <= 0):
                c.dot(x, y, col)


def film(c, col):
    # A strip of film: sprocket holes above and below a picture.
    c.rect(0, 2, 15, 13, 'k', 'k')
    for x in range(1, 15, 3):
        c.dot(x, 3, 'w')
        c.dot(x + 1, 3, 'w')
        c.dot(x, 12, 'w')
        c.dot(x + 1, 12, 'w')
    c.rect(2, 5, 13, 10, col, col)


def snowflake(c, col):
    c.line(7, 1, 7, 13, col)
    c.line(1, 7, 13, 7, col)
    c.line(3, 3, 11, 11, col)
    c.line(3, 11, 11, 3, col)
    for (x, y) in ((6, 2), (8, 2), (6, 12), (8, 12), (2, 6), (2, 8), (12, 6), (12, 8)):
        c.dot(x, y, col)


def cylinder(c, col):
    c.rect(3, 4, 12, 13, 'k', col)
    c.line(4, 2, 11, 2, 'k')
    c.line(3, 3, 3, 4, 'k')
    c.line(12, 3, 12, 4, 'k')
    c.line(4, 3, 11, 3, col)
    c.line(4, 5, 11, 5, 'k')


def camera(c, col):
    c.rect(1, 5, 14, 13, 'k', 'd')
    c.rect(4, 3, 8, 5, 'k', 'd')
    c.circle(8, 9, 3, 'k', col)
    c.dot(12, 7, 'y')


def cube_faces(c, front, top, side):
    # The cube with its three visible faces filled; the hidden edges stay hidden.
    tri(c, ((2, 6), (6, 2), (14, 2)), top)
    tri(c, ((2, 6), (10, 6), (14, 2)), top)
    tri(c, ((10, 6), (14, 2), (14, 10)), side)
    tri(c, ((10, 6), (14, 10), (10, 14)), side)
    cube(c, front)


def map2_tile(c, i):
    # Animation menu and tool bar.
    if i == 0:                  # animation and cut-plane animation setup
        film(c, 'b')
    elif i == 1:                # mode shape and particle trace setup
        film(c, 'l')
        for x, y in ((2, 8), (3, 7), (4, 6), (5, 6), (6, 7), (7, 8), (8, 9), (9, 10),
                     (10, 10), (11, 9), (12, 8), (13, 7)):
            c.dot(x, y, 'r')
    elif i == 2:                # step backward
        c.rect(3, 3, 4, 12, 'k', 'k')
        tri(c, ((12, 3), (12, 12), (5, 7)), 'G')
    elif i == 3:                # play backward
        tri(c, ((12, 2), (12, 13), (3, 7)), 'G')
    elif i == 4:                # stop
        c.rect(3, 3, 12, 12, 'k', 'r')
    elif i == 5:                # play
        tri(c, ((3, 2), (3, 13), (12, 7)), 'G')
    elif i == 6:                # step forward
        tri(c, ((3, 3), (3, 12), (10, 7)), 'G')
        c.rect(11, 3, 12, 12, 'k', 'k')
    elif i == 7:                # cycle
        c.circle(7, 8, 5, 'b')
        for x in range(6, 10):
            c.dot(x, 3, '.')
        tri(c, ((9, 0), (9, 6), (13, 3)), 'b')
    else:                       # flipbook
        for k in range(3):
            c.rect(1 + 2 * k, 5 - 2 * k, 10 + 2 * k, 14 - 2 * k, 'k', 'w')
        c.rect(7, 3, 12, 8, 'c', 'c')


def map4_tile(c, i):
    # Case menu and tool bar: the draw styles, mesh lines and freeze node.
    if i == 0:                  # surface
        cube_faces(c, 'b', 'c', 'd')
    elif i == 1:                # lines
        cube(c, None)
        c.line(6, 2, 6, 10, 'k')
        c.line(6, 10, 14, 10, 'k')
        c.line(6, 10, 2, 14, 'k')
    elif i == 2:                # points
        for (x, y) in ((2, 6), (10, 6), (2, 14), (10, 14), (6, 2), (14, 2), (14, 10),
                       (6, 10)):
            c.rect(x - 1, y - 1, x, y, 'k', 'k')
    elif i == 3:                # outline
        for (a, b, d, e) in ((2, 6, 6, 2), (6, 2, 14, 2), (14, 2, 14, 10), (14, 10, 10, 14),
                             (10, 14, 2, 14), (2, 14, 2, 6)):
            c.line(a, b, d, e, 'k')
    elif i == 4:                # hidden lines
        cube_faces(c, 'w', 'w', 'w')
    elif i == 5:                # mesh
        c.rect(1, 1, 14, 14, 'k', 'G')
        for k in (5, 10):
            c.line(k, 1, k, 14, 'k')
            c.line(1, k, 14, k, 'k')
    elif i == 6:                # outline mesh
        c.rect(1, 1, 14, 14, 'k', 'G')
        c.rect(2, 2, 13, 13, 'k')
    elif i == 7:                # freeze node
        snowflake(c, 'b')
        c.rect(6, 6, 8, 8, 'r', 'r')
    elif i == 8:                # unfreeze node
        snowflake(c, 'c')
        c.line(1, 14, 14, 1, 'r')
        c.line(2, 14, 14, 2, 'r')
    else:
        glyph(c, i + 5)


def quad(c, pts, col):
    tri(c, (pts[0], pts[1], pts[2]), col)
    tri(c, (pts[0], pts[2], pts[3]), col)


def outline(c, pts, col='k'):
    for k in range(len(pts)):
        (a, b), (d, e) = pts[k], pts[(k + 1) % len(pts)]
        c.line(a, b, d, e, col)


def new_star(c):
    # The small yellow star in the top right corner that marks "new".
    for (x, y) in ((13, 0), (13, 1), (13, 3), (13, 4), (11, 2), (12, 2), (14, 2), (15, 2),
                   (12, 1), (14, 1), (12, 3), (14, 3)):
        c.dot(x, y, 'o')
    c.dot(13, 2, 'y')
    for (x, y) in ((13, 1), (12, 2), (14, 2), (13, 3)):
        c.dot(x, y, 'y')


LETTERS = {
    'A': ('.#.', '#.#', '###', '#.#', '#.#'),
    'B': ('##.', '#.#', '##.', '#.#', '##.'),
    'C': ('.##', '#..', '#..', '#..', '.##'),
}


def text(c, x0, y0, word, col):
    for k, ch in enumerate(word):
        for dy, row in enumerate(LETTERS[ch]):
            for dx, p in enumerate(row):
                if p == '#':
                    c.dot(x0 + 4 * k + dx, y0 + dy, col)


def blob(c, circles, col):
    # The union of the circles filled, with a black rim.
    inside = set()
    for (cx, cy, r) in circles:
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r + r:
                    inside.add((x, y))
    for (x, y) in inside:
        rim = any((x + dx, y + dy) not in inside
                  for (dx, dy) in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        c.dot(x, y, 'k' if rim else col)
    c.dot(4, 7, 'w')
    c.dot(5, 7, 'w')


def map6_tile(c, i):
    # Objects menu and tool bar: each new object, marked by the star.
    if i == 0:                  # note
        c.rect(0, 5, 14, 14, 'k', 'w')
        text(c, 2, 7, 'ABC', 'b')
    elif i == 1:                # ruler (distance)
        tri(c, ((0, 12), (10, 2), (14, 6)), 'y')
        tri(c, ((0, 12), (14, 6), (4, 16)), 'y')
        outline(c, ((0, 12), (10, 2), (14, 6), (4, 16)))
        for k in range(1, 5):
            c.line(2 * k, 12 - 2 * k, 2 * k + 1 + (k % 2), 13 - 2 * k + (k % 2), 'k')
    elif i == 2:                # set square (angle)
        tri(c, ((1, 3), (1, 14), (12, 14)), 'c')
        outline(c, ((1, 3), (1, 14), (12, 14)))
        tri(c, ((4, 9), (4, 11), (6, 11)), '.')
        outline(c, ((3, 7), (3, 12), (8, 12)))
    elif i == 3:                # coloured plane (cut plane)
        bands = 'bcGyr'
        for y in range(5, 15):
            x0 = 14 - y
            for x in range(x0, x0 + 10):
                c.dot(x, y, bands[min((x - x0) // 2, 4)])
        outline(c, ((9, 5), (18, 5), (9, 14), (0, 14)))
    elif i == 4:                # traces curving away from a seed
        for pts in (((2, 12), (5, 8), (9, 6), (14, 6)),
                    ((2, 12), (6, 10), (10, 9), (14, 10)),
                    ((2, 12), (6, 13), (10, 13), (14, 14))):
            for k in range(len(pts) - 1):
                c.line(pts[k][0], pts[k][1], pts[k + 1][0], pts[k + 1][1], 'b')
        c.rect(1, 11, 3, 13, 'r', 'r')
    elif i == 5:                # box of particles
        cube(c, None)
        for (x, y) in ((4, 8), (7, 9), (5, 12), (8, 12), (11, 5), (12, 8)):
            c.rect(x, y, x + 1, y + 1, 'b', 'b')
    elif i == 6:                # green blob (iso-surface)
        blob(c, ((6, 10, 5), (10, 9, 4), (9, 12, 3)), 'G')
    else:                       # red blob (iso-volume)
        blob(c, ((6, 9, 4), (9, 11, 4), (4, 12, 3)), 'r')
    new_star(c)


def map7_tile(c, i):
    # Result tool bar: fringes, vectors and displacements on a cube.
    if i == 0:                  # filled contours: bands from top to bottom
        cube_faces(c, 'w', 'w', 'w')
        for y in range(16):
            for x in range(16):
                if c.px[y][x] == 'w':
                    c.px[y][x] = 'r' if y <= 5 else 'y' if y <= 8 else 'G' if y <= 11 else 'b'
    elif i == 1:                # vectors
        cube_faces(c, 'l', 'l', 'g')
        for (x, y) in ((3, 13), (6, 13), (3, 10)):
            c.line(x, y, x + 5, y - 5, 'r')
            c.line(x + 3, y - 5, x + 5, y - 5, 'r')
            c.line(x + 5, y - 5, x + 5, y - 3, 'r')
    elif i == 2:                # displacements: a sheared, bent green cube
        front = ((1, 7), (9, 5), (11, 14), (2, 14))
        top = ((1, 7), (6, 2), (14, 1), (9, 5))
        side = ((9, 5), (14, 1), (15, 9), (11, 14))
        quad(c, front, 'G')
        quad(c, top, 'L')
        quad(c, side, 'D')
        for face in (front, top, side):
            outline(c, face)
    else:
        glyph(c, i + 6)


def map5_tile(c, i):
    # Set menu: one model of two red and two green parts, coloured by role.
    colours = ('rGGr', 'gGGg', 'rggr', 'bymc')[i]
    for k, (x, y) in enumerate(((1, 1), (8, 1), (1, 8), (8, 8))):
        c.rect(x, y, x + 6, y + 6, 'k', colours[k])


def map1_tile(c, i):
    # File menu and tool bar.
    if i == 0:
        folder(c, 'b')          # open analysis file
    elif i == 1:
        folder(c, 'G')          # open workspace
    elif i == 2:
        disk(c, 'b')            # save workspace
    elif i == 3:
        folder(c, 'r')          # add file
        c.line(11, 0, 11, 4, 'r')
        c.line(9, 2, 13, 2, 'r')
    elif i == 4:
        page(c, 'b')            # secondary files
        c.rect(8, 8, 14, 14, 'k', 'c')
    elif i == 5:
        c.circle(7, 8, 5, 'G')  # reload
        c.line(11, 2, 12, 6, 'G')
        c.line(12, 6, 8, 6, 'G')
    elif i == 6:
        c.rect(1, 3, 9, 10, 'k', 'c')   # remote analysis
        c.rect(7, 7, 14, 14, 'k', 'l')
        c.line(5, 10, 5, 12, 'k')
        c.line(5, 12, 7, 12, 'k')
    elif i == 10:
        page(c, 'k')            # command file
        c.line(5, 12, 7, 10, 'r')
    elif i == 11:
        cube(c, 'o')            # export XJFx
    elif i == 12:
        cube(c, 'y')            # export XJF
    elif i == 13:
        c.rect(1, 3, 14, 12, 'k', 'c')  # export image
        for y in range(8, 12):
            c.line(3 + (11 - y), y, 12 - (11 - y), y, 'G')
        c.circle(11, 6, 1, 'y', 'y')
    elif i == 25:
        page(c, 'b')            # export HTML
        c.line(6, 12, 4, 10, 'r')
        c.line(4, 10, 6, 8, 'r')
        c.line(9, 8, 11, 10, 'r')
        c.line(11, 10, 9, 12, 'r')
    elif i == 26:               # export STL: a triangulated face
        tri(c, ((1, 14), (14, 14), (7, 2)), 'l')
        for (a, b, d, e) in ((1, 14, 14, 14), (14, 14, 7, 2), (7, 2, 1, 14), (4, 8, 10, 8),
                             (4, 8, 7, 14), (10, 8, 7, 14)):
            c.line(a, b, d, e, 'k')
    elif i == 27:
        c.circle(7, 7, 6, 'k', 'c')     # export VRML: a globe
        c.line(1, 7, 13, 7, 'k')
        c.line(7, 1, 7, 13, 'k')
        c.circle(7, 7, 3, 'G')
    elif i == 28:
        page(c, 'm')            # export UNV
        c.rect(6, 8, 14, 14, 'k', 'o')
    elif i == 29:               # send to the cloud
        c.circle(5, 9, 3, 'b', 'w')
        c.circle(10, 8, 4, 'b', 'w')
        c.line(2, 12, 13, 12, 'b')
        c.line(7, 14, 7, 6, 'r')
        c.line(5, 8, 7, 6, 'r')
        c.line(9, 8, 7, 6, 'r')
    elif i == 30:               # copy to clipboard
        c.rect(2, 2, 12, 14, 'k', 'o')
        c.rect(5, 1, 9, 3, 'k', 'g')
        c.rect(4, 5, 10, 12, 'k', 'w')
    elif i == 31:               # new repository
        cylinder(c, 'c')
        c.line(13, 0, 13, 4, 'y')
        c.line(11, 2, 15, 2, 'y')
    elif i == 32:               # open repository
        cylinder(c, 'm')
        c.rect(8, 9, 14, 14, 'k', 'y')
    elif i == 33:               # capture to the report builder
        camera(c, 'c')
    elif i == 34:               # quick capture
        camera(c, 'b')
        c.line(13, 0, 11, 3, 'y')
        c.line(11, 3, 14, 3, 'y')
        c.line(14, 3, 12, 6, 'y')
    elif i == 35:               # print the active view
        c.rect(4, 1, 11, 6, 'k', 'w')
        c.rect(1, 6, 14, 11, 'k', 'g')
        c.rect(4, 10, 11, 14, 'k', 'w')
        c.dot(12, 8, 'G')
    elif i == 36:               # export animation
        film(c, 'o')
        c.line(4, 7, 10, 7, 'w')
        c.line(4, 8, 10, 8, 'w')
        tri(c, ((10, 5), (10, 10), (13, 7)), 'w')
    else:
        glyph(c, i)


def map3_tile(c, i):
    # View menu and tool bar.
    if i == 0:                  # perspective projection
        c.line(1, 8, 14, 2, 'k')
        c.line(1, 8, 14, 14, 'k')
        c.line(14, 2, 14, 14, 'b')
    elif i == 1:                # linked views
        c.rect(1, 1, 7, 7, 'k', 'l')
        c.rect(8, 8, 14, 14, 'k', 'l')
        c.line(5, 9, 9, 5, 'r')
    elif i == 2:                # walk
        c.circle(8, 3, 2, 'k', 'k')
        c.line(8, 5, 8, 10, 'k')
        c.line(8, 10, 5, 14, 'k')
        c.line(8, 10, 11, 14, 'k')
        c.line(5, 7, 11, 7, 'k')
    elif i == 3:                # outline
        c.rect(2, 2, 13, 13, 'b')
    elif i == 4:                # automatic rotation point
        c.circle(7, 7, 6, 'G')
        c.dot(7, 7, 'r')
        c.rect(6, 6, 8, 8, 'r', 'r')
    elif i == 5:                # set rotation point
        c.line(7, 1, 7, 14, 'r')
        c.line(1, 7, 14, 7, 'r')
        c.circle(7, 7, 4, 'k')
    elif i == 6:                # shown rotation point
        c.circle(7, 7, 3, 'r', 'r')
    elif i == 7:                # object select arrow
        arrow_cursor(c)
    elif i == 8:                # node
        c.rect(2, 2, 13, 13, 'g')
        c.rect(1, 1, 3, 3, 'r', 'r')
    elif i == 9:                # element
        c.rect(2, 2, 13, 13, 'k', 'r')
    elif i == 11:               # element node
        c.rect(2, 2, 13, 13, 'k', 'l')
        c.rect(11, 11, 13, 13, 'r', 'r')
    elif i == 12:               # polygon
        for y in range(3, 14):
            c.line(7 - (y - 3) // 2, y, 7 + (y - 3) // 2, y, 'o')
    elif i == 13:               # coordinate
        c.line(7, 2, 7, 12, 'k')
        c.line(2, 12, 12, 12, 'k')
        c.line(7, 12, 3, 15, 'k')
        c.rect(10, 3, 12, 5, 'r', 'r')
    elif i == 14:               # continuous picking
        arrow_cursor(c, 'b')
        c.line(11, 12, 15, 12, 'b')
    elif i == 15:               # toggle selection
        c.rect(1, 1, 7, 7, 'k', 'r')
        c.rect(8, 8, 14, 14, 'k', 'w')
    elif i == 16:               # rubber band parts
        for x in range(1, 15, 2):
            c.dot(x, 1, 'k')
            c.dot(x, 14, 'k')
        for y in range(1, 15, 2):
            c.dot(1, y, 'k')
            c.dot(14, y, 'k')
        c.rect(4, 4, 10, 10, 'k', 'G')
    elif i == 17:               # frame model
        cube(c, 'c')
        c.rect(0, 0, 15, 15, 'r')
    elif i == 18:               # rubber-band zoom
        c.circle(6, 6, 4, 'k', 'w')
        c.line(9, 9, 14, 14, 'k')
        c.line(10, 9, 14, 13, 'k')
    elif i == 19:               # pick
        arrow_cursor(c, 'r')
    elif i == 20:               # full screen
        c.rect(1, 1, 14, 14, 'k', 'l')
        for (a, b, d, e) in ((3, 3, 6, 3), (3, 3, 3, 6), (12, 12, 9, 12), (12, 12, 12, 9)):
            c.line(a, b, d, e, 'k')
    elif i == 21:               # stereo
        c.circle(4, 8, 3, 'k', 'r')
        c.circle(11, 8, 3, 'k', 'c')
        c.line(7, 8, 8, 8, 'k')
    elif 22 <= i <= 27:         # the six layouts
        layout_icon(c, ['1', '2V', '2H', '3V', '3H', '4'][i - 22])
    else:
        glyph(c, i)


def cursor_tile(c, i):
    # 32 x 32 cursors: rotate (0-2), centred marks (3-6), zoom (7-10).
    if i <= 2:
        for k in range(12):
            c.line(9, 9 + k, 9 + k // 2, 9 + k, 'k')
        c.line(9, 9, 18, 18, 'k')
        c.circle(22, 22, 5 + i, 'k')
    elif i <= 6:
        c.line(16, 4, 16, 28, 'k')
        c.line(4, 16, 28, 16, 'k')
        c.circle(16, 16, 4 + 2 * (i - 3), 'k')
        c.dot(16, 16, 'w')
    else:
        c.circle(10, 10, 6, 'k', 'w')
        c.line(14, 14, 24 + (i - 7), 24 + (i - 7), 'k')
        c.line(7, 10, 13, 10, 'k')
        if i % 2:
            c.line(10, 7, 10, 13, 'k')


def big_tile(c, i, size_w, size_h):
    # Larger pictures: a model in a frame, differing by colour and pose.
    cols = 'rbGyocm'
    col = cols[i % len(cols)]
    c.rect(2, 2, size_w - 3, size_h - 3, 'g')
    cx, cy = size_w // 2, size_h // 2
    r = min(size_w, size_h) // 4
    c.rect(cx - r, cy - r + i % 3, cx + r, cy + r, 'k', col)
    c.line(cx - r, cy - r, cx, cy - 2 * r + 4, 'k')
    c.line(cx + r, cy - r, cx + 2 * r - 4, cy - 2 * r + 4, 'k')


def write(name, width, height, tile_w, tiles, mask, draw, chars_per_pixel=1):
    canvas = Canvas(width, height)
    for i in range(tiles):
        tile = Canvas(tile_w, height)
        draw(tile, i)
        for y in range(height):
            for x in range(tile_w):
                X = i * tile_w + x
                if X < width:
                    canvas.px[y][X] = tile.px[y][x]
    used = sorted({p for row in canvas.px for p in row})
    if '.' not in used:
        used.insert(0, '.')
    lines = ['"%d %d %d %d"' % (width, height, len(used), chars_per_pixel)]
    for key in used:
        colour = PALETTE[key] or mask
        lines.append('"%s c %s"' % (key * chars_per_pixel, colour))
    for row in canvas.px:
        lines.append('"%s"' % ''.join(p * chars_per_pixel for p in row))
    with open(name + '.xpm', 'w') as out:
        out.write('/* XPM */\n')
        out.write('/* Drawn by make_icons.py; edit that script, not this file. */\n')
        out.write('static const char* const %s[] = {\n' % name)
        out.write(',\n'.join(lines))
        out.write('};\n')


GREY = '#C0C0C0'
WHITE = '#FFFFFF'
write('ng_icon_map_01', 624, 16, 16, 39, GREY, map1_tile, 2)
write('ng_icon_map_02', 144, 16, 16, 9, GREY, map2_tile)
write('ng_icon_map_03', 464, 16, 16, 29, GREY, map3_tile)
write('ng_icon_map_04', 208, 16, 16, 13, GREY, map4_tile)
write('ng_icon_map_05', 64, 16, 16, 4, GREY, map5_tile)
write('ng_icon_map_06', 128, 16, 16, 8, GREY, map6_tile)
write('ng_icon_map_07', 240, 16, 16, 15, GREY, map7_tile)
# Sixteen tiles of 79 would need 1264 columns; the strip has one less.
write('ng_icon_map_08', 1263, 71, 79, 16, WHITE, lambda c, i: big_tile(c, i, 79, 71))
write('ng_icon_map_09', 352, 32, 32, 11, GREY, cursor_tile)
write('ng_icon_map_10', 600, 100, 100, 6, WHITE, lambda c, i: big_tile(c, i, 100, 100))
