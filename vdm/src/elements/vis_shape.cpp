/*
 * Describes the nodes of finite element shapes: how many an element has, and which list positions
 * form its corners, edges, faces and straight node lines. An element is given by shape, maxi, maxj
 * and maxk, with the high half of maxj flagging edges that lack their interior nodes. decode turns
 * these into a Form, the position functions work on the complete node list of that form, and
 * translate then maps a position to the shortened list. The public functions wrap these steps, and
 * node counts, face topologies and face nodes are also kept in small per-thread tables. Positions
 * are zero-based, except in the missing-node map, where 0 marks an absent node.
 */
#include "vis_shape.h"

#include "vis_shapeform.h"
#include "vis_shapetab.h"

#include <limits.h>

namespace vis_shapeform
{
namespace
{
bool isSolid(int shape)
{
    return shape >= SYS_SHAPE_TETRAHEDRON && shape <= SYS_SHAPE_HEXAHEDRON;
}

/* Position of node (i, j) in a full triangle of m nodes per side. */
int triPos(int m, int i, int j)
{
    // Rows shrink by one node each, so row j starts after j * m nodes less the j * (j - 1) / 2
    // already lost. With m = 4 the rows start at 0, 4, 7 and 9, and (1, 2) gives 8 - 1 + 1 = 8.
    return j * m - j * (j - 1) / 2 + i;
}

/* Corners per layer and layer size of a layered wedge or hexahedron. */
int layerCorners(const Form& f)
{
    return f.shape == SYS_SHAPE_PENTAHEDRON ? 3 : 4;
}
int layerSize(const Form& f)
{
    // A layer is a ring of corners and edge interiors with nothing in the middle: a hexahedron
    // with n = 3 has 4 * 2 = 8 nodes per layer.
    return layerCorners(f) * (f.n - 1);
}

/* Full grids and the bases of the full apex forms are addressed by grid
   indices; grid edges and faces are then straight interpolations between
   corner indices. */
int latticePos(const Form& f, const int g[3])
{
    int a = f.maxi, i = g[0], j = g[1], k = g[2];
    switch (f.shape)
    {
    case SYS_SHAPE_TRIANGLE:
        return triPos(a, i, j);
    case SYS_SHAPE_QUADRILATERAL:
    case SYS_SHAPE_HEXAHEDRON:
        return i + a * j + a * f.b * k;
    case SYS_SHAPE_TETRAHEDRON:
    {
        // An apex form has a grid only in its base. Callers must handle the apex themselves, as
        // cornerPos does, because k is ignored here.
        if (f.kind == KIND_APEXFULL)
            return triPos(a, i, j);
        // Layers are triangles whose side shrinks by one per step in k. With a = 3 they hold 6, 3
        // and 1 nodes, so layer 1 starts at position 6.
        int pos = 0;
        for (int l = 0; l < k; l++)
            pos += triNum(a - l);
        return pos + triPos(a - k, i, j);
    }
    case SYS_SHAPE_PYRAMID:
    {
        if (f.kind == KIND_APEXFULL)
            return i + a * j;
        // Layers are squares of side a, a - 1 and so on down to 1. With a = 3 they hold 9, 4 and 1
        // nodes, so layer 1 starts at 9 and its rows are 2 nodes long.
        int pos = 0;
        for (int l = 0; l < k; l++)
            pos += (a - l) * (a - l);
        return pos + i + (a - k) * j;
    }
    case SYS_SHAPE_PENTAHEDRON:
        return triNum(a) * k + triPos(a, i, j);
    }
    return 0;
}

// Gives the grid indices of a corner, for latticePos to turn into a list position. Base corners of
// quadrilateral shapes run round the cycle (0, 0), (a1, 0), (a1, b1), (0, b1), not row by row, so
// corner 2 lies diagonally opposite corner 0.
void cornerLattice(const Form& f, int corner, int g[3])
{
    int a1 = f.maxi - 1;
    // The full pyramid is counted and addressed by maxi alone, so its base must end at a1 in both
    // directions. Its apex form has a base of maxi by b nodes and needs b.
    int b1 = (f.shape == SYS_SHAPE_PYRAMID && f.kind == KIND_FULL) ? a1 : f.b - 1;
    int c1 = f.c - 1;
    g[0] = g[1] = g[2] = 0;
    switch (f.shape)
    {
    case SYS_SHAPE_TRIANGLE:
    case SYS_SHAPE_TETRAHEDRON:
        if (corner == 1)
            g[0] = a1;
        else if (corner == 2)
            g[1] = a1;
        else if (corner == 3)
            g[2] = a1;
        break;
    case SYS_SHAPE_QUADRILATERAL:
    case SYS_SHAPE_PYRAMID:
    case SYS_SHAPE_HEXAHEDRON:
    {
        int q = corner;
        if (f.shape == SYS_SHAPE_PYRAMID && corner == 4)
        {
            // The top layer of the full pyramid is a single node, so the apex is (0, 0, a1).
            g[2] = a1;
            break;
        }
        if (f.shape == SYS_SHAPE_HEXAHEDRON && corner >= 4)
        {
            q -= 4;
            g[2] = c1;
        }
        g[0] = (q == 1 || q == 2) ? a1 : 0;
        g[1] = (q == 2 || q == 3) ? b1 : 0;
        break;
    }
    case SYS_SHAPE_PENTAHEDRON:
    {
        int q = corner % 3;
        g[0] = q == 1 ? a1 : 0;
        g[1] = q == 2 ? a1 : 0;
        g[2] = corner >= 3 ? c1 : 0;
        break;
    }
    }
}

/* Grid point a fraction t/m of the way from p to q (exact on the grid). */
void lerpLattice(const int p[3], const int q[3], int t, int m, int g[3])
{
    // Multiplying before dividing keeps the step exact: from 0 to 3 with t = 1 and m = 3 this
    // gives 1, while t / m first would give 0. When m is 0, for a side of one node, the result
    // stays at p.
    for (int d = 0; d < 3; d++)
        g[d] = p[d] + (m > 0 ? (q[d] - p[d]) * t / m : 0);
}

/* Corner q (0..3, base order) of layer square of m nodes per side in the
   full pyramid, and the direction of the base edge leaving it. */
void pyramidLayerCorner(int q, int m, int g[2])
{
    g[0] = (q == 1 || q == 2) ? m - 1 : 0;
    g[1] = (q == 2 || q == 3) ? m - 1 : 0;
}
// Entry q is the grid step from base corner q to the next corner of the cycle. Its order must
// match the corner order in pyramidLayerCorner.
const int pyramidEdgeDir[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};

/* Node t of the bottom layer's edge from corner A to corner B of a layered
   form (corners A and B are bottom corners). */
int layeredBottomNode(const Form& f, int A, int B, int t)
{
    // The first lc edges are those of the bottom layer. An edge stored from B to A is read from
    // its far end, so that t always counts from A: with 3 nodes, t = 0 reads node 2.
    int lc = layerCorners(f);
    for (int e = 0; e < lc; e++)
    {
        const int* ec = vis_shapetab::edgeCorners[f.shape][e];
        if (ec[0] == A && ec[1] == B)
            return edgeNode(f, e, t);
        if (ec[0] == B && ec[1] == A)
            return edgeNode(f, e, edgeLen(f, e) - 1 - t);
    }
    return 0;
}
} // namespace

// Splits the raw arguments into a Form and picks the numbering scheme. It returns false for an
// unknown shape and leaves the form unset, so callers must stop there. A maxi of 0 means two nodes
// per edge: n holds that resolved value while maxi keeps the 0.
bool decode(int shape, int maxi, int maxj, int maxk, Form* f)
{
    if (shape < SYS_SHAPE_POINT || shape > SYS_SHAPE_POLYHEDRON)
        return false;
    f->shape = shape;
    f->maxi = maxi;
    f->n = maxi == 0 ? 2 : maxi;
    f->b = maxj & 0xFFFF;
    f->c = maxk;
    unsigned high = (unsigned)maxj >> 16;
    // Bit e of the high half says that edge e has lost its interior nodes. The mask drops bits
    // beyond the shape's edge count. For example, maxj 0x20003 gives b = 3 and flags = 2, so edge
    // 1 is short.
    f->flags = (int)(high & ((1u << vis_shapetab::edges[shape]) - 1u));
    int b = f->b, c = f->c;
    switch (shape)
    {
    case SYS_SHAPE_POINT:
        f->kind = KIND_POINT;
        break;
    case SYS_SHAPE_LINE:
        f->kind = KIND_LINE;
        break;
    case SYS_SHAPE_TRIANGLE:
        // The test for 0 must come first: with maxi and maxj both 0, b also equals maxi, yet the
        // form is the serendipity one with corners and edge nodes only.
        f->kind = b == 0 ? KIND_SER : b == maxi ? KIND_FULL : KIND_APEXFULL;
        break;
    case SYS_SHAPE_QUADRILATERAL:
        f->kind = b == 0 ? KIND_SER : KIND_FULL;
        break;
    case SYS_SHAPE_TETRAHEDRON:
    case SYS_SHAPE_PYRAMID:
        // Here b tells whether the base is a grid, and c tells whether the sides follow the same
        // scheme. With b = 0 and c = 1 the base has edge nodes while the edges to the apex have
        // none.
        if (b == 0)
            f->kind = c == 0 ? KIND_SER : KIND_APEXSER;
        else
            f->kind = c == b ? KIND_FULL : KIND_APEXFULL;
        break;
    case SYS_SHAPE_PENTAHEDRON:
    case SYS_SHAPE_HEXAHEDRON:
        // With b = 0 a nonzero c is the number of layers, each a ring of corners and edge
        // interiors. A nonzero b makes the whole element a grid.
        if (b == 0)
            f->kind = c == 0 ? KIND_SER : KIND_LAYERED;
        else
            f->kind = KIND_FULL;
        break;
    default:
        f->kind = KIND_POLY;
        break;
    }
    return true;
}

namespace
{
/* Products of orders straight from a file can pass any integer type; a
   product that overflows reads as "more than any count". */
long long mulCount(long long x, long long y)
{
    long long r = 0;
    return __builtin_mul_overflow(x, y, &r) ? LLONG_MAX : r;
}

// Computes the size of the complete list, before missing edge nodes are taken off. It works in
// long long because the product of three orders can pass int. A product capped at LLONG_MAX is
// still far above INT_MAX after the division by 2 or 6, so completeCount can recognise it.
long long wideCount(const Form& f)
{
    const long long a = f.maxi, n = f.n, b = f.b, c = f.c;
    const long long layer = (long long)layerCorners(f) * (n - 1);
    switch (f.kind)
    {
    case KIND_POINT:
        return a > 0 ? a : 1;
    case KIND_LINE:
        return n;
    case KIND_POLY:
        return a;
    case KIND_SER:
        // Each edge adds its n - 2 interior nodes to the corners: a hexahedron with n = 3 has 8 +
        // 12 * 1 = 20.
        return vis_shapetab::corners[f.shape] + vis_shapetab::edges[f.shape] * (n - 2);
    case KIND_APEXSER:
        // Only the base edges carry interior nodes, three on a tetrahedron and four on a pyramid.
        // With n = 3 that gives 7 and 9 nodes.
        return f.shape == SYS_SHAPE_TETRAHEDRON ? 4 + 3 * (n - 2) : 5 + 4 * (n - 2);
    case KIND_LAYERED:
        return mulCount(c, layer);
    case KIND_APEXFULL:
        if (f.shape == SYS_SHAPE_TRIANGLE)
            return a + 1;
        // The base grid is followed by one apex node, which is the final + 1 in each apex form.
        if (f.shape == SYS_SHAPE_TETRAHEDRON)
            return mulCount(a, a + 1) / 2 + 1;
        return mulCount(a, b) + 1;
    }
    // Only full grids get this far. The pyramid sums the squares of its layers: a = 3 gives 3 * 4
    // * 7 / 6 = 14, which is 9 + 4 + 1.
    switch (f.shape)
    {
    case SYS_SHAPE_TRIANGLE:
        return mulCount(a, a + 1) / 2;
    case SYS_SHAPE_QUADRILATERAL:
        return mulCount(a, b);
    case SYS_SHAPE_TETRAHEDRON:
        return mulCount(mulCount(a, a + 1), a + 2) / 6;
    case SYS_SHAPE_PYRAMID:
        return mulCount(mulCount(a, a + 1), 2 * a + 1) / 6;
    case SYS_SHAPE_PENTAHEDRON:
        return mulCount(mulCount(a, a + 1) / 2, c);
    default:
        return mulCount(mulCount(a, b), c);
    }
}
} // namespace

int completeCount(const Form& f)
{
    /* a count no int holds names no element that can be stored */
    long long v = wideCount(f);
    // Negative counts from negative orders also end as 0, so loops over the result do not run.
    return v >= 0 && v <= INT_MAX ? (int)v : 0;
}

int cornerCount(const Form& f)
{
    return f.kind == KIND_POLY ? f.maxi : vis_shapetab::corners[f.shape];
}

// Position of a corner in the complete list. Corner-first numberings return the corner itself,
// layered forms look in the first or last layer, and grids go through cornerLattice and
// latticePos. Callers must still apply translate when edges are flagged, because grid corners move
// when nodes before them are absent.
int cornerPos(const Form& f, int corner)
{
    switch (f.kind)
    {
    case KIND_POINT:
        return 0;
    case KIND_LINE:
        return corner == 0 ? 0 : f.n - 1;
    case KIND_POLY:
    case KIND_SER:
    case KIND_APEXSER:
        return corner;
    case KIND_LAYERED:
    {
        int lc = layerCorners(f);
        // Top corners open the last layer. For a hexahedron with n = 3 and c = 3 the layer size is
        // 8, so corner 4 is at 8 * 2 + 0 = 16.
        return corner < lc ? corner : layerSize(f) * (f.c - 1) + corner - lc;
    }
    case KIND_APEXFULL:
    {
        // The apex is stored right after the base grid, so its position equals the number of base
        // nodes. Base corners leave the switch and are found as grid points.
        int a = f.maxi;
        if (f.shape == SYS_SHAPE_TRIANGLE && corner == 2)
            return a;
        if (f.shape == SYS_SHAPE_TETRAHEDRON && corner == 3)
            return triNum(a);
        if (f.shape == SYS_SHAPE_PYRAMID && corner == 4)
            return a * f.b;
        break;
    }
    }
    int g[3];
    cornerLattice(f, corner, g);
    return latticePos(f, g);
}

// Number of nodes on an edge of the complete form, both ends included and flags ignored. Callers
// that want the count after removal test the flag first, as vis_ElemEdgeNodeNum does.
int edgeLen(const Form& f, int edge)
{
    // A zero b or c means that the direction has no grid order of its own, so its edges have n
    // nodes like the others.
    int n = f.n, b = f.b ? f.b : f.n, c = f.c ? f.c : f.n;
    // In apex forms the edges that reach the apex have just their two ends. These are edges 1 and
    // 2 of a triangle, 3 and up of a tetrahedron, and 4 and up of a pyramid.
    bool apex = f.kind == KIND_APEXSER || f.kind == KIND_APEXFULL;
    switch (f.shape)
    {
    case SYS_SHAPE_LINE:
        return n;
    case SYS_SHAPE_TRIANGLE:
        return apex && edge >= 1 ? 2 : n;
    case SYS_SHAPE_QUADRILATERAL:
        return edge % 2 ? b : n;
    case SYS_SHAPE_TETRAHEDRON:
        return apex && edge >= 3 ? 2 : n;
    case SYS_SHAPE_PYRAMID:
        return apex && edge >= 4 ? 2 : n;
    case SYS_SHAPE_PENTAHEDRON:
        return edge >= 6 ? c : n;
    case SYS_SHAPE_HEXAHEDRON:
        return edge >= 8 ? c : edge % 2 ? b : n;
    case SYS_SHAPE_POLYGON:
    case SYS_SHAPE_POLYHEDRON:
        return 2;
    }
    return 0;
}

// Position of node k along an edge, with k from 0 to edgeLen - 1 in the direction of the edge
// table. The two ends go through cornerPos, so the formulas further down deal with interior nodes.
int edgeNode(const Form& f, int edge, int k)
{
    if (f.kind == KIND_POLY)
        return edge + k;
    if (f.kind == KIND_LINE)
        return k;
    int len = edgeLen(f, edge);
    const int* ec = vis_shapetab::edgeCorners[f.shape][edge];
    if (k == 0)
        return cornerPos(f, ec[0]);
    if (k == len - 1)
        return cornerPos(f, ec[1]);
    switch (f.kind)
    {
    case KIND_SER:
    case KIND_APEXSER:
        // Interiors follow the corners edge by edge. For a hexahedron with n = 3, edge 5 and k = 1
        // give 8 + 5 * 1 + 0 = 13. This also holds for apex forms, as their base edges come first
        // and the others have no interior.
        return vis_shapetab::corners[f.shape] + edge * (f.n - 2) + k - 1;
    case KIND_LAYERED:
    {
        int lc = layerCorners(f), L = layerSize(f);
        // Bottom edges fill the first layer after its corners and top edges do the same in the
        // last one. An upright edge meets each layer at one of its leading corners: with n = 3 on
        // a hexahedron, edge 9 at k = 1 is 1 * 8 + 9 - 8 = 9.
        if (edge < lc)
            return lc + edge * (f.n - 2) + k - 1;
        if (edge < 2 * lc)
            return L * (f.c - 1) + lc + (edge - lc) * (f.n - 2) + k - 1;
        return k * L + edge - 2 * lc;
    }
    }
    int g[3];
    if (f.shape == SYS_SHAPE_PYRAMID && f.kind == KIND_FULL && edge >= 4)
    {
        // Edge 4 + q climbs one layer per node and sits at corner q of each shrinking square. With
        // maxi = 3, edge 6 and k = 1 the layer has side 2 and the corner is (1, 1), so the
        // position is 9 + 1 + 2 = 12.
        pyramidLayerCorner(edge - 4, f.maxi - k, g);
        g[2] = k;
        return latticePos(f, g);
    }
    int p[3], q[3];
    cornerLattice(f, ec[0], p);
    cornerLattice(f, ec[1], q);
    lerpLattice(p, q, k, len - 1, g);
    return latticePos(f, g);
}

// Describes a face as a shape of its own, in the same maxi and maxj form that decode accepts, so
// that the counting functions can be applied to it. The order of the two values must agree with
// the order in which faceNodes runs through the face. A face index outside the element is the
// caller's concern.
void faceTopology(const Form& f, int face, int* fshape, int* fmaxi, int* fmaxj)
{
    int s = f.shape, mi = f.maxi, n = f.n, b = f.b, c = f.c;
    int fs = 0, fa = 0, fb = 0;
    switch (s)
    {
    case SYS_SHAPE_TRIANGLE:
    case SYS_SHAPE_QUADRILATERAL:
        if (face == 0)
            fs = s, fa = mi, fb = b;
        break;
    case SYS_SHAPE_TETRAHEDRON:
        fs = SYS_SHAPE_TRIANGLE;
        if (b != 0 && c != 0 && b != c && c != 1)
            break;
        fa = mi;
        fb = face == 0 ? b : c;
        break;
    case SYS_SHAPE_PYRAMID:
        fs = face == 0 ? SYS_SHAPE_QUADRILATERAL : SYS_SHAPE_TRIANGLE;
        fa = mi;
        fb = face == 0 ? b : c;
        break;
    case SYS_SHAPE_PENTAHEDRON:
        fs = face <= 1 ? SYS_SHAPE_TRIANGLE : SYS_SHAPE_QUADRILATERAL;
        if (face <= 1)
            fa = mi, fb = b;
        else if (face == 3)
            fa = c ? c : mi, fb = c ? n : 0;
        else
            fa = mi, fb = c;
        break;
    case SYS_SHAPE_HEXAHEDRON:
        fs = SYS_SHAPE_QUADRILATERAL;
        switch (face)
        {
        case 0:
            // The first direction of this face runs along b, so the orders change places. With b =
            // 0 the face is a serendipity one and keeps maxi as its order.
            fa = b ? b : mi, fb = b ? n : 0;
            break;
        case 1:
            fa = mi, fb = b;
            break;
        case 2:
            fa = mi, fb = c;
            break;
        case 3:
            fa = c ? c : mi, fb = c ? n : 0;
            break;
        case 4:
            if (c == 0)
                fa = mi, fb = b;
            else
                fa = c, fb = b ? b : n;
            break;
        default:
            if (b == 0)
                fa = mi, fb = c;
            else
                fa = b, fb = c;
            break;
        }
        break;
    case SYS_SHAPE_POLYGON:
        break;
    case SYS_SHAPE_POLYHEDRON:
        fs = SYS_SHAPE_POLYGON;
        break;
    }
    /* A face that is a grid or an apex form needs its real edge node count:
       maxi 0 means 2 there as everywhere, not an empty grid. */
    if (s != SYS_SHAPE_TRIANGLE && s != SYS_SHAPE_QUADRILATERAL && fb != 0 && fa == 0)
        fa = n;
    *fshape = fs;
    *fmaxi = fa;
    *fmaxj = fb;
}

/* A flagged edge loses the interior nodes it actually has (none on an apex
   edge, its own length on a grid or layer edge), so that the count always
   agrees with the lists and the map. */
long long absentCount(const Form& f)
{
    long long num = 0;
    for (int e = 0; f.flags && e < vis_shapetab::edges[f.shape]; e++)
        if (f.flags & (1 << e))
        {
            int len = edgeLen(f, e);
            if (len > 2)
                num += len - 2;
        }
    return num;
}

// Turns a position in the complete list into one in the list without the missing nodes, or -1 if
// the node is itself missing. A triangle with n = 3 and edge 0 flagged lacks node 3, so 3 gives -1
// and 4 gives 3. Each call walks the interiors of all flagged edges, which is why several callers
// skip it when there are no flags.
int translate(const Form& f, int p)
{
    int below = 0;
    for (int e = 0; f.flags && e < vis_shapetab::edges[f.shape]; e++)
    {
        if (!(f.flags & (1 << e)))
            continue;
        int len = edgeLen(f, e);
        for (int k = 1; k < len - 1; k++)
        {
            int q = edgeNode(f, e, k);
            if (q == p)
                return -1;
            if (q < p)
                below++;
        }
    }
    return p - below;
}

// Passes the nodes of one face to the sink as positions in the complete list. The order must fit
// the form that faceTopology reports: corners then sides for serendipity faces, base edge then
// apex for apex faces, and row by row for grids.
void faceNodes(const Form& f, int face, Sink& sink)
{
    int s = f.shape;
    // A flat shape is its own single face, so its nodes go out in element order.
    if (s == SYS_SHAPE_TRIANGLE || s == SYS_SHAPE_QUADRILATERAL)
    {
        int num = completeCount(f);
        for (int p = 0; p < num; p++)
            sink.put(p);
        return;
    }
    if (s == SYS_SHAPE_POLYGON)
    {
        for (int p = 0; p < f.maxi; p++)
            sink.put(p);
        return;
    }
    if (!isSolid(s))
        return;
    const vis_shapetab::Face& F = vis_shapetab::face[s][face];
    int fs, fa, fb;
    faceTopology(f, face, &fs, &fa, &fb);

    if (fb == 0)
    {
        /* serendipity face: corners, then each side's interior from the
           side's first face corner to its second */
        for (int k = 0; k < F.ncorner; k++)
            sink.put(cornerPos(f, F.corner[k]));
        for (int side = 0; side < F.ncorner; side++)
        {
            // The element stores each edge in one direction, which may run against the face's
            // cycle. Reading it backwards then keeps the side in face order: with 4 nodes, t = 1
            // becomes node 2.
            int e = F.side[side], len = edgeLen(f, e);
            bool forward = vis_shapetab::edgeCorners[s][e][0] == F.corner[side];
            for (int t = 1; t < len - 1; t++)
                sink.put(edgeNode(f, e, forward ? t : len - 1 - t));
        }
        return;
    }
    if (fs == SYS_SHAPE_TRIANGLE && fb != fa)
    {
        /* apex face: its base edge as the element lists it, then the apex */
        int apex = s == SYS_SHAPE_TETRAHEDRON ? 3 : 4;
        // The base edge is the one side that does not touch the apex. Which side that is differs
        // between faces, so it is searched for.
        for (int side = 0; side < 3; side++)
        {
            int e = F.side[side];
            if (vis_shapetab::edgeCorners[s][e][0] == apex ||
                vis_shapetab::edgeCorners[s][e][1] == apex)
                continue;
            int len = edgeLen(f, e);
            for (int t = 0; t < len; t++)
                sink.put(edgeNode(f, e, t));
            break;
        }
        sink.put(cornerPos(f, apex));
        return;
    }
    int g[3];
    if (fs == SYS_SHAPE_TRIANGLE)
    {
        if (s == SYS_SHAPE_PYRAMID)
        {
            /* the triangular faces of the full pyramid cut across its
               shrinking layers */
            int q = F.corner[0];
            // Row j lies in layer j, starting at corner q of that layer and following the base
            // edge's direction. With maxi = 3, q = 1 and j = 1 the grid points are (1, 0) and (1,
            // 1), at positions 10 and 12.
            for (int j = 0; j < fa; j++)
                for (int i = 0; i < fa - j; i++)
                {
                    pyramidLayerCorner(q, f.maxi - j, g);
                    g[0] += i * pyramidEdgeDir[q][0];
                    g[1] += i * pyramidEdgeDir[q][1];
                    g[2] = j;
                    sink.put(latticePos(f, g));
                }
            return;
        }
        int p0[3], p1[3], p2[3], u[3], v[3];
        cornerLattice(f, F.corner[0], p0);
        cornerLattice(f, F.corner[1], p1);
        cornerLattice(f, F.corner[2], p2);
        for (int j = 0; j < fa; j++)
            for (int i = 0; i < fa - j; i++)
            {
                lerpLattice(p0, p1, i, fa - 1, u);
                lerpLattice(p0, p2, j, fa - 1, v);
                // Both u and v are measured from the origin and contain p0, so one copy is taken
                // off. The rest is the point i steps towards corner 1 and j steps towards corner
                // 2.
                for (int d = 0; d < 3; d++)
                    g[d] = u[d] + v[d] - p0[d];
                sink.put(latticePos(f, g));
            }
        return;
    }

    /* quadrilateral grid face of fa by fb nodes */
    int l0 = F.corner[0], l1 = F.corner[1], l3 = F.corner[3];
    if (s == SYS_SHAPE_PYRAMID && f.kind == KIND_FULL && face == 0)
        l0 = 1, l1 = 0, l3 = 2;
    if (f.kind == KIND_LAYERED)
    {
        /* each row along a layer is that layer's copy of a bottom edge */
        int lc = layerCorners(f), L = layerSize(f);
        // Faces within a layer have fb = 0 and were handled above, so one direction here crosses
        // the layers. If l1 is a bottom corner, i follows the bottom edge and j counts layers;
        // otherwise the roles swap. With n = 3 on a hexahedron, bottom node 4 recurs as 12 in the
        // next layer.
        bool firstAlongLayer = l1 < lc;
        for (int j = 0; j < fb; j++)
            for (int i = 0; i < fa; i++)
                sink.put(firstAlongLayer ? j * L + layeredBottomNode(f, l0, l1, i)
                                         : i * L + layeredBottomNode(f, l0, l3, j));
        return;
    }
    int p0[3], p1[3], p3[3], u[3], v[3];
    cornerLattice(f, l0, p0);
    cornerLattice(f, l1, p1);
    cornerLattice(f, l3, p3);
    for (int j = 0; j < fb; j++)
        for (int i = 0; i < fa; i++)
        {
            lerpLattice(p0, p1, i, fa - 1, u);
            lerpLattice(p0, p3, j, fb - 1, v);
            for (int d = 0; d < 3; d++)
                g[d] = u[d] + v[d] - p0[d];
            sink.put(latticePos(f, g));
        }
}
} // namespace vis_shapeform

using vis_shapeform::Form;

namespace vis_shapememo
{
/* Meshes ask the same few forms about their nodes and faces once per
   element and face, millions of times: the answers of the last forms asked
   are kept per thread. An answer depends on nothing but the arguments. */
struct Key
{
    // These are the raw arguments, so forms that differ only in the edge flags within maxj get
    // separate entries.
    int shape, maxi, maxj, maxk, face;
    bool operator==(const Key& o) const
    {
        return shape == o.shape && maxi == o.maxi && maxj == o.maxj && maxk == o.maxk &&
               face == o.face;
    }
};

// kSlots must be a power of two, since slotOf masks with kSlots - 1. kNodes is the longest face
// list that is kept: a 4 by 4 face fits with 16 nodes, while a 6 by 6 face with 36 is computed on
// each call.
const int kSlots = 64, kNodes = 32;

// Each key has exactly one slot and a newer key overwrites the older one, so a lookup must compare
// the full key. The arithmetic is unsigned because the products are meant to wrap, and the shift
// brings higher bits into the few that the mask keeps.
inline unsigned slotOf(const Key& k)
{
    unsigned h = (unsigned)k.shape * 73856093u ^ (unsigned)k.maxi * 19349663u ^
                 (unsigned)k.maxj * 83492791u ^ (unsigned)k.maxk * 2654435761u ^
                 (unsigned)k.face * 40503u;
    return (h ^ (h >> 13)) & (unsigned)(kSlots - 1);
}

struct NodeNum
{
    // Marks filled slots. Without it an empty slot could pass for a stored key whose fields happen
    // to match.
    bool used[kSlots] = {};
    Key key[kSlots];
    int num[kSlots];
};

struct FaceTopo
{
    bool used[kSlots] = {};
    Key key[kSlots];
    int out[kSlots][3];
};

struct FaceNodes
{
    bool used[kSlots] = {};
    Key key[kSlots];
    int num[kSlots];
    int ix[kSlots][kNodes];
};
} // namespace vis_shapememo

namespace vis_shape_detail
{
void elemNodeNum(int shape, int maxi, int maxj, int maxk, int* num)
{
    Form f;
    if (!vis_shapeform::decode(shape, maxi, maxj, maxk, &f))
    {
        *num = 0;
        return;
    }
    int complete = vis_shapeform::completeCount(f);
    // The count is reduced in long long and yields 0 when the form is empty or nothing remains. A
    // serendipity quadrilateral with n = 3 and one flagged edge gives 8 - 1 = 7.
    long long count = complete - vis_shapeform::absentCount(f);
    *num = complete > 0 && count > 0 ? (int)count : 0;
}
} // namespace vis_shape_detail

void vis_ElemNodeNum(int shape, int maxi, int maxj, int maxk, int* num)
{
    static thread_local vis_shapememo::NodeNum memo;
    const vis_shapememo::Key k = {shape, maxi, maxj, maxk, 0};
    const unsigned i = vis_shapememo::slotOf(k);
    if (memo.used[i] && memo.key[i] == k)
    {
        *num = memo.num[i];
        return;
    }
    // This writes num for unknown shapes too, as 0, so its answer can be stored without a check.
    vis_shape_detail::elemNodeNum(shape, maxi, maxj, maxk, num);
    memo.used[i] = true;
    memo.key[i] = k;
    memo.num[i] = *num;
}

namespace vis_shape_detail
{
// Polygons and polyhedra have no fixed counts, so the caller's n is returned for them. An unknown
// shape leaves num untouched, so callers should set it beforehand.
void shapeCount(const int table[10], int shape, int n, int* num)
{
    if (shape < SYS_SHAPE_POINT || shape > SYS_SHAPE_POLYHEDRON)
        return;
    *num = shape >= SYS_SHAPE_POLYGON ? n : table[shape];
}
} // namespace vis_shape_detail

void vis_ShapeCornerNum(int shape, int n, int* num)
{
    vis_shape_detail::shapeCount(vis_shapetab::corners, shape, n, num);
}

void vis_ShapeEdgeNum(int shape, int n, int* num)
{
    vis_shape_detail::shapeCount(vis_shapetab::edges, shape, n, num);
}

void vis_ShapeFaceNum(int shape, int n, int* num)
{
    vis_shape_detail::shapeCount(vis_shapetab::faces, shape, n, num);
}

int vis_ShapeDimension(int shape)
{
    return shape >= 0 && shape < 10 ? vis_shapetab::dimension[shape] : 0;
}

// Writes the corners in corner order, as positions in the element's own shortened list. An unknown
// shape leaves ix untouched, and ix needs room for maxi entries on a polygon or polyhedron.
void vis_ElemCornerNodes(int shape, int maxi, int maxj, int maxk, int ix[])
{
    Form f;
    if (!vis_shapeform::decode(shape, maxi, maxj, maxk, &f))
        return;
    int num = vis_shapeform::cornerCount(f);
    for (int q = 0; q < num; q++)
    {
        int p = vis_shapeform::cornerPos(f, q);
        ix[q] = f.flags ? vis_shapeform::translate(f, p) : p;
    }
}

// Gives, for each node of the complete list, its one-based position in the shortened list. The + 1
// turns the -1 of a missing node into 0: a triangle with n = 3 and edge 0 flagged gives 1, 2, 3,
// 0, 4, 5. The array needs room for the complete count, which is what n returns.
void vis_ElemMissingNodeMap(int shape, int maxi, int maxj, int maxk, int* n, int map[])
{
    Form f;
    if (!vis_shapeform::decode(shape, maxi, maxj, maxk, &f))
        return;
    int num = vis_shapeform::completeCount(f);
    *n = num;
    for (int p = 0; p < num; p++)
        map[p] = vis_shapeform::translate(f, p) + 1;
}

// The type takes the top 8 bits and the id the lower 24, so type 2 with id 5 gives 33554437. The
// parts are added, so an id outside 24 bits would change the type.
void vut_packTypeId(int type, int id, int* word)
{
    /* unsigned arithmetic: a type of 128 or more fills the sign bit */
    *word = (int)(((unsigned)type << 24) + (unsigned)id);
}

// The shift is done unsigned so that a type of 128 or more comes back positive and not
// sign-extended.
void vut_unpackTypeId(int word, int* type, int* id)
{
    *type = (int)((unsigned)word >> 24);
    *id = word & 0xFFFFFF;
}

// The word holds 4 bits of shape, 12 of maxi, and 8 each of maxj and maxk. Values must fit these
// fields: the edge flags in maxj start at bit 16 and would land in the bits of maxi and shape.
void vis_ElemPackTopology(int shape, int maxi, int maxj, int maxk, int* word)
{
    *word = (int)(((unsigned)shape << 28) + ((unsigned)maxi << 16) + ((unsigned)maxj << 8) +
                  (unsigned)maxk);
}

void vis_ElemUnpackTopology(int word, int* shape, int* maxi, int* maxj, int* maxk)
{
    *shape = (int)((unsigned)word >> 28);
    *maxi = (word >> 16) & 0xFFF;
    *maxj = (word >> 8) & 0xFF;
    *maxk = word & 0xFF;
}

// A flagged edge counts 2 because its ends remain. Points, unknown shapes and edges out of range
// leave num untouched, so callers that cannot rule these out must preset it.
void vis_ElemEdgeNodeNum(int shape, int maxi, int maxj, int maxk, int edge, int* num)
{
    Form f;
    if (!vis_shapeform::decode(shape, maxi, maxj, maxk, &f) || shape == SYS_SHAPE_POINT)
        return;
    if (f.kind == vis_shapeform::KIND_POLY)
    {
        *num = 2;
        return;
    }
    if (edge < 0 || edge >= vis_shapetab::edges[shape])
        return;
    *num = (f.flags & (1 << edge)) ? 2 : vis_shapeform::edgeLen(f, edge);
}

void vis_ElemEdgeNodes(int shape, int maxi, int maxj, int maxk, int edge, int* num, int ix[])
{
    Form f;
    if (!vis_shapeform::decode(shape, maxi, maxj, maxk, &f))
        return;
    if (shape == SYS_SHAPE_POINT || shape == SYS_SHAPE_POLYHEDRON)
    {
        *num = 0;
        return;
    }
    if (shape == SYS_SHAPE_POLYGON)
    {
        *num = 2;
        ix[0] = edge;
        ix[1] = edge + 1;
        return;
    }
    if (edge < 0 || edge >= vis_shapetab::edges[shape])
        return;
    // The sink is given the number of nodes that remain, while the loop offers every node of the
    // complete edge. The count returned is what the sink took.
    int cap = (f.flags & (1 << edge)) ? 2 : vis_shapeform::edgeLen(f, edge);
    vis_shapeform::Sink sink = {&f, ix, cap, 0};
    int len = vis_shapeform::edgeLen(f, edge);
    for (int k = 0; k < len; k++)
        sink.put(vis_shapeform::edgeNode(f, edge, k));
    *num = sink.num;
}

void vis_ElemEdgeCorners(int shape, int maxi, int maxj, int maxk, int edge, int ix[2])
{
    Form f;
    if (!vis_shapeform::decode(shape, maxi, maxj, maxk, &f) || shape == SYS_SHAPE_POINT ||
        shape == SYS_SHAPE_POLYHEDRON)
        return;
    if (shape == SYS_SHAPE_POLYGON)
    {
        /* readers store polygons with maxj 0: the list is closed, so the
           edge simply ends at the next entry */
        ix[0] = edge;
        // When b is given it closes the cycle: with b = 4, edge 3 runs from 3 back to 0.
        ix[1] = f.b ? (edge + 1) % f.b : edge + 1;
        return;
    }
    if (edge < 0 || edge >= vis_shapetab::edges[shape])
        return;
    for (int k = 0; k < 2; k++)
    {
        int p = vis_shapeform::cornerPos(f, vis_shapetab::edgeCorners[shape][edge][k]);
        ix[k] = f.flags ? vis_shapeform::translate(f, p) : p;
    }
}

namespace vis_shape_detail
{
bool elemFaceTopology(int shape, int maxi, int maxj, int maxk, int face, int* fshape, int* fmaxi,
                      int* fmaxj);
} // namespace vis_shape_detail

void vis_ElemFaceTopology(int shape, int maxi, int maxj, int maxk, int face, int* fshape,
                          int* fmaxi, int* fmaxj)
{
    static thread_local vis_shapememo::FaceTopo memo;
    const vis_shapememo::Key k = {shape, maxi, maxj, maxk, face};
    const unsigned i = vis_shapememo::slotOf(k);
    if (memo.used[i] && memo.key[i] == k)
    {
        *fshape = memo.out[i][0];
        *fmaxi = memo.out[i][1];
        *fmaxj = memo.out[i][2];
        return;
    }
    /* only answers that write all three are kept */
    if (vis_shape_detail::elemFaceTopology(shape, maxi, maxj, maxk, face, fshape, fmaxi, fmaxj))
    {
        memo.used[i] = true;
        // A face index out of range is kept as well, since its answer of three zeros was written.
        // Only an unknown shape is not stored.
        memo.key[i] = k;
        memo.out[i][0] = *fshape;
        memo.out[i][1] = *fmaxi;
        memo.out[i][2] = *fmaxj;
    }
}

/* true when the three were written */
bool vis_shape_detail::elemFaceTopology(int shape, int maxi, int maxj, int maxk, int face,
                                        int* fshape, int* fmaxi, int* fmaxj)
{
    Form f;
    if (!vis_shapeform::decode(shape, maxi, maxj, maxk, &f))
        return false;
    *fshape = *fmaxi = *fmaxj = 0;
    if (shape == SYS_SHAPE_POLYGON)
    {
        if (face == 0)
        {
            *fshape = SYS_SHAPE_POLYGON;
            *fmaxi = maxi;
            *fmaxj = maxj;
        }
        return true;
    }
    // A polyhedron has no fixed face count, so any face index from 0 up is accepted for it and
    // described as a polygon.
    if (face < 0 || (shape != SYS_SHAPE_POLYHEDRON && face >= vis_shapetab::faces[shape]))
        return true;
    int fs, fa, fb;
    vis_shapeform::faceTopology(f, face, &fs, &fa, &fb);
    if (f.flags)
    {
        /* A side keeps its interior nodes only where the element edge does.
           The flags number the face's own sides, which start at another
           corner of the cycle where the face list does. */
        const vis_shapetab::Face& F = vis_shapetab::face[shape][face];
        // Side k of the reported face matches side k + rot of the face table. The full pyramid's
        // base is listed from corner 1 to corner 0, which is the table's last side. On an apex
        // triangle only side 0 can have interior nodes, and for face 2 of the tetrahedron that is
        // table side 2.
        int rot = 0;
        if (shape == SYS_SHAPE_PYRAMID && f.kind == vis_shapeform::KIND_FULL && face == 0)
            rot = 3;
        else if (shape == SYS_SHAPE_TETRAHEDRON && face == 2 &&
                 (f.kind == vis_shapeform::KIND_APEXSER || f.kind == vis_shapeform::KIND_APEXFULL))
            rot = 2;
        for (int k = 0; k < F.ncorner; k++)
        {
            // Both counts start at 0 because vis_ElemEdgeNodeNum may return without writing.
            int sideNum = 0, edgeNum = 0;
            vis_ElemEdgeNodeNum(fs, fa, fb, 0, k, &sideNum);
            vis_ElemEdgeNodeNum(shape, maxi, maxj, maxk, F.side[(k + rot) % F.ncorner], &edgeNum);
            // A side is flagged only if the face form expects interior nodes that the element edge
            // lacks. Bit 16 + k is the place where decode looks for it, so k = 1 adds 0x20000.
            // Bits set for earlier sides do not affect the count of later ones, so fb can be read
            // while it is being filled.
            if (sideNum > 2 && edgeNum == 2)
                fb |= 1 << (16 + k);
        }
    }
    *fshape = fs;
    *fmaxi = fa;
    *fmaxj = fb;
    return true;
}

void vis_ElemFaceCorners(int shape, int maxi, int maxj, int maxk, int face, int* num, int ix[])
{
    Form f;
    if (!vis_shapeform::decode(shape, maxi, maxj, maxk, &f))
        return;
    if (shape == SYS_SHAPE_POLYGON)
    {
        *num = face == 0 ? maxi : 0;
        for (int p = 0; p < *num; p++)
            ix[p] = p;
        return;
    }
    if (shape < SYS_SHAPE_TRIANGLE || shape == SYS_SHAPE_POLYHEDRON)
    {
        *num = 0;
        return;
    }
    // An invalid face of a known shape leaves num and ix unchanged, unlike the shapes without
    // listed faces, which report 0.
    if (face < 0 || face >= vis_shapetab::faces[shape])
        return;
    const vis_shapetab::Face& F = vis_shapetab::face[shape][face];
    *num = F.ncorner;
    for (int k = 0; k < F.ncorner; k++)
    {
        int p = vis_shapeform::cornerPos(f, F.corner[k]);
        ix[k] = f.flags ? vis_shapeform::translate(f, p) : p;
    }
}

namespace vis_shape_detail
{
bool elemFaceNodes(int shape, int maxi, int maxj, int maxk, int face, int* num, int ix[]);
} // namespace vis_shape_detail

void vis_ElemFaceNodes(int shape, int maxi, int maxj, int maxk, int face, int* num, int ix[])
{
    static thread_local vis_shapememo::FaceNodes memo;
    const vis_shapememo::Key k = {shape, maxi, maxj, maxk, face};
    const unsigned i = vis_shapememo::slotOf(k);
    if (memo.used[i] && memo.key[i] == k)
    {
        *num = memo.num[i];
        for (int p = 0; p < *num; p++)
            ix[p] = memo.ix[i][p];
        return;
    }
    // The list is stored only if it was written and fits the fixed row of kNodes entries.
    if (vis_shape_detail::elemFaceNodes(shape, maxi, maxj, maxk, face, num, ix) && *num >= 0 &&
        *num <= vis_shapememo::kNodes)
    {
        memo.used[i] = true;
        memo.key[i] = k;
        memo.num[i] = *num;
        for (int p = 0; p < *num; p++)
            memo.ix[i][p] = ix[p];
    }
}

/* true when the count and the nodes were written */
bool vis_shape_detail::elemFaceNodes(int shape, int maxi, int maxj, int maxk, int face, int* num,
                                     int ix[])
{
    Form f;
    if (!vis_shapeform::decode(shape, maxi, maxj, maxk, &f))
        return false;
    int faceCount = 0;
    if (shape == SYS_SHAPE_POLYGON)
        faceCount = face == 0 ? maxi : 0;
    else if (shape >= SYS_SHAPE_TRIANGLE && shape <= SYS_SHAPE_HEXAHEDRON)
    {
        if (face < 0 || face >= vis_shapetab::faces[shape])
            return false;
        int fs, fa, fb;
        // The capacity comes from the face's own topology with its flags, so it counts the nodes
        // left after removal. Both calls use their own per-thread tables.
        vis_ElemFaceTopology(shape, maxi, maxj, maxk, face, &fs, &fa, &fb);
        vis_ElemNodeNum(fs, fa, fb, 0, &faceCount);
    }
    vis_shapeform::Sink sink = {&f, ix, faceCount, 0};
    vis_shapeform::faceNodes(f, face, sink);
    *num = sink.num;
    return true;
}

void vis_ShapeEdgeFaces(int shape, int edge, int* num, int faces[2])
{
    if (shape < SYS_SHAPE_POINT || shape > SYS_SHAPE_POLYHEDRON)
        return;
    if (shape < SYS_SHAPE_TRIANGLE || shape > SYS_SHAPE_HEXAHEDRON)
    {
        *num = 0;
        return;
    }
    if (edge < 0 || edge >= vis_shapetab::edges[shape])
        return;
    // A flat shape has one face, so only faces[0] is written and callers must go by num.
    if (shape <= SYS_SHAPE_QUADRILATERAL)
    {
        *num = 1;
        faces[0] = 0;
        return;
    }
    *num = 2;
    faces[0] = vis_shapetab::edgeFaces[shape][edge][0];
    faces[1] = vis_shapetab::edgeFaces[shape][edge][1];
}

void vis_ShapeFaceEdges(int shape, int face, int* num, int edges[4])
{
    if (shape < SYS_SHAPE_POINT || shape > SYS_SHAPE_POLYHEDRON)
        return;
    // A line is treated as having itself as its one edge.
    if (shape == SYS_SHAPE_LINE)
    {
        *num = 1;
        edges[0] = 0;
        return;
    }
    if (shape < SYS_SHAPE_TRIANGLE || shape > SYS_SHAPE_HEXAHEDRON)
    {
        *num = 0;
        return;
    }
    if (face < 0 || face >= vis_shapetab::faces[shape])
        return;
    const vis_shapetab::Face& F = vis_shapetab::face[shape][face];
    *num = F.ncorner;
    for (int s = 0; s < F.ncorner; s++)
        edges[s] = F.side[s];
}

namespace vis_shape_detail
{
// Reverses the entries from one index to the other, both included. A range that is empty or of one
// entry is left alone, so callers need not test for short lists.
void reverse(int* ix, int from, int to)
{
    for (; from < to; from++, to--)
    {
        int t = ix[from];
        ix[from] = ix[to];
        ix[to] = t;
    }
}
} // namespace vis_shape_detail

// Reverses the orientation of a flat element by reordering its node list in place. The first node
// stays first, except in a quadrilateral grid, where each row is mirrored.
void vis_ElemFlipNodes(int shape, int maxi, int maxj, int ix[])
{
    using vis_shape_detail::reverse;
    if (shape == SYS_SHAPE_POLYGON)
    {
        // The closed list repeats its first node at the end, so both ends stay: a b c d a becomes
        // a d c b a.
        reverse(ix, 1, maxi - 2);
        return;
    }
    if (shape != SYS_SHAPE_TRIANGLE && shape != SYS_SHAPE_QUADRILATERAL)
        return;
    Form f;
    vis_shapeform::decode(shape, maxi, maxj, 0, &f);
    int num = 0;
    vis_ElemNodeNum(shape, maxi, maxj, 0, &num);
    if (f.kind == vis_shapeform::KIND_SER)
    {
        /* midside flags only shorten the block of edge interiors */
        int nc = vis_shapetab::corners[shape];
        if (num < nc)
            return;
        // Reversing the corners after the first turns 0 1 2 into 0 2 1. The interiors can then be
        // reversed as one block, because both the order of the edges and the direction along each
        // one turn round: for a triangle with n = 4, 3 to 8 become 8 to 3.
        reverse(ix, 1, nc - 1);
        reverse(ix, nc, num - 1);
        return;
    }
    /* grids with missing nodes, and the apex triangle, have no mirror
       image within their own list */
    if (f.flags || f.kind != vis_shapeform::KIND_FULL)
        return;
    int n = f.n;
    if (shape == SYS_SHAPE_TRIANGLE)
    {
        // Swaps grid points (i, j) and (j, i). Starting i at j + 1 visits each pair once and
        // leaves the diagonal alone; going over all i would swap everything back. With n = 3,
        // point (1, 0) at 1 trades places with (0, 1) at 3.
        for (int j = 0; j < n; j++)
            for (int i = j + 1; i < n - j; i++)
            {
                int p = vis_shapeform::triNum(n) - vis_shapeform::triNum(n - j) + i;
                int q = vis_shapeform::triNum(n) - vis_shapeform::triNum(n - i) + j;
                int t = ix[p];
                ix[p] = ix[q];
                ix[q] = t;
            }
        return;
    }
    // The count can be 0 although n * b is not, for example with maxi 0 and b = 3, and then
    // nothing is moved.
    if (n * f.b != num)
        return;
    for (int j = 0; j < f.b; j++)
        reverse(ix, j * n, j * n + n - 1);
}

void vis_LineFlipNodes(int n, int ix[])
{
    // A count of 0 stands for a line of two nodes, as in decode.
    vis_shape_detail::reverse(ix, 0, (n == 0 ? 2 : n) - 1);
}

namespace vis_shape_detail
{
/* Rows of W nodes: every edge of W nodes, then the given diagonals of every
   face that is a W by W grid. */
template <int W>
void nodeLines(int shape, int maxi, int maxj, int maxk, int* num, int lines[][W],
               const int (*diagonals)[W], int ndiagonal)
{
    // Rows are appended without a bound, so the caller's array must hold the largest case: 12
    // edges, 6 face diagonals and 1 body diagonal, or 19 rows, for the full grid with W = 3, and
    // 12 + 12 + 4 = 28 with W = 4.
    int count = 0;
    int ne = 0;
    vis_ShapeEdgeNum(shape, 0, &ne);
    if (shape >= SYS_SHAPE_LINE && shape <= SYS_SHAPE_HEXAHEDRON)
        for (int e = 0; e < ne; e++)
        {
            int en = 0;
            vis_ElemEdgeNodeNum(shape, maxi, maxj, maxk, e, &en);
            // A flagged edge reports 2 nodes and so gives no row.
            if (en != W)
                continue;
            vis_ElemEdgeNodes(shape, maxi, maxj, maxk, e, &en, lines[count]);
            count++;
        }
    int nf = 0;
    vis_ShapeFaceNum(shape, 0, &nf);
    if (shape >= SYS_SHAPE_TRIANGLE && shape <= SYS_SHAPE_HEXAHEDRON && (W == 4 || maxj == 3))
        for (int face = 0; face < nf; face++)
        {
            int fs, fa, fb;
            vis_ElemFaceTopology(shape, maxi, maxj, maxk, face, &fs, &fa, &fb);
            // A face with missing side nodes carries flags in fb, so this comparison rejects it
            // too. The diagonals index a complete W by W list and would pick wrong nodes from a
            // shorter one.
            if (fs != SYS_SHAPE_QUADRILATERAL || fa != W || fb != W)
                continue;
            int fl[W * W], fn = 0;
            vis_ElemFaceNodes(shape, maxi, maxj, maxk, face, &fn, fl);
            if (fn != W * W)
                continue;
            for (int d = 0; d < ndiagonal; d++, count++)
                for (int k = 0; k < W; k++)
                    lines[count][k] = fl[diagonals[d][k]];
        }
    *num = count;
}
} // namespace vis_shape_detail

void vis_ElemNodeLines3(int shape, int maxi, int maxj, int maxk, int* num, int lines[][3])
{
    static const int diagonal[1][3] = {{0, 4, 8}};
    if (maxi != 3)
    {
        *num = 0;
        return;
    }
    vis_shape_detail::nodeLines<3>(shape, maxi, maxj, maxk, num, lines, diagonal, 1);
    /* only the full 27-node grid has node 13 at its centre */
    if (shape == SYS_SHAPE_HEXAHEDRON && maxj == 3 && maxk == 3)
    {
        int* row = lines[(*num)++];
        // In the 27-node grid a position is i + 3 * j + 9 * k, so the row runs from (0, 0, 0)
        // through (1, 1, 1) = 13 to (2, 2, 2) = 26.
        row[0] = 0, row[1] = 13, row[2] = 26;
    }
}

void vis_ElemNodeLines4(int shape, int maxi, int maxj, int maxk, int* num, int lines[][4])
{
    // Positions in a 4 by 4 face listed row by row: one diagonal advances by 4 + 1 = 5 and the
    // other by 4 - 1 = 3.
    static const int diagonals[2][4] = {{0, 5, 10, 15}, {3, 6, 9, 12}};
    // The four body diagonals of the 64-node grid, where a position is i + 4 * j + 16 * k. The
    // first advances by 1 + 4 + 16 = 21 per node; the others step back in i, in both i and j, or
    // in j, which gives 19, 11 and 13.
    static const int body[4][4] = {
        {0, 21, 42, 63}, {3, 22, 41, 60}, {15, 26, 37, 48}, {12, 25, 38, 51}};
    if (maxi != 4)
    {
        *num = 0;
        return;
    }
    vis_shape_detail::nodeLines<4>(shape, maxi, maxj, maxk, num, lines, diagonals, 2);
    if (shape == SYS_SHAPE_HEXAHEDRON && maxj == 4 && maxk == 4)
        for (int d = 0; d < 4; d++)
        {
            int* row = lines[(*num)++];
            for (int k = 0; k < 4; k++)
                row[k] = body[d][k];
        }
}
