/*
 * Generates the natural coordinates of element nodes, along with shape centres, domain extents and
 * placeholder points for polygon and polyhedron lists. For nodes, the shape and orders are decoded
 * into a form, whose kind selects the loops that visit the nodes in complete numbering. Each node
 * goes through a writer that renumbers it when edges are flagged and drops what falls outside the
 * caller's array. The loops therefore need not know about flags, but their order must match the
 * node numbering. Templates serve both precisions.
 */
#include "vis_natcoords.h"

#include "vis_shape.h"
#include "vis_shapeform.h"
#include "vis_shapetab.h"

namespace vis_natcoords_detail
{
using vis_shapeform::Form;

// Indexed by shape code: the length of the domain along each natural direction, 2 where the
// coordinate runs from -1 to 1 and 1 along simplex directions.
const double extents[10][3] = {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {2, 2, 0}, {1, 1, 1},
                               {2, 2, 2}, {1, 1, 2}, {2, 2, 2}, {1, 1, 0}, {1, 1, 1}};
const int natCount[10] = {0, 1, 2, 2, 3, 3, 3, 3, 2, 3};
// For the shapes with corners these are the corner means: the pyramid has four corners at z = -1
// and one at z = 1, so its z is (-4 + 1) / 5 = -0.6.
const double centres[10][3] = {
    {0, 0, 0},          {0, 0, 0},    {1.0 / 3.0, 1.0 / 3.0, 0}, {0, 0, 0},
    {0.25, 0.25, 0.25}, {0, 0, -0.6}, {1.0 / 3.0, 1.0 / 3.0, 0}, {0, 0, 0},
    {0, 0, 0},          {0, 0, 0}};

/* k-th of m evenly spaced values from 0 to 1 (a single one sits at 0). */
inline double step(int k, int m)
{
    // Five values give 0, 0.25, 0.5, 0.75 and 1; the test on m keeps a single value from dividing
    // by zero.
    return m > 1 ? (double)k / (double)(m - 1) : 0.0;
}
inline double sym(int k, int m)
{
    return -1.0 + 2.0 * step(k, m);
}

/* Writes each complete node at its place in the numbering without the
   flagged nodes; nothing beyond the node count. */
template <typename T> struct Writer
{
    const Form* form;
    T (*xyz)[3];
    int cap;
    void put(int p, double x, double y, double z)
    {
        // p counts in the complete numbering and q in the numbering actually stored. The range
        // test drops nodes without a stored place and keeps writes within cap entries.
        int q = form->flags ? vis_shapeform::translate(*form, p) : p;
        if (q < 0 || q >= cap)
            return;
        xyz[q][0] = (T)x;
        xyz[q][1] = (T)y;
        xyz[q][2] = (T)z;
    }
};

/* Corners and straight edge interiors: the serendipity forms, and the
   serendipity layers of the layered forms (offset, and z replaced). */
template <typename T>
void serendipity(const Form& f, int shape, int offset, bool layerZ, double z, Writer<T>& w)
{
    using vis_shapetab::cornerNat;
    int nc = vis_shapetab::corners[shape], ne = vis_shapetab::edges[shape];
    for (int q = 0; q < nc; q++)
        w.put(offset + q, cornerNat[shape][q][0], cornerNat[shape][q][1],
              layerZ ? z : cornerNat[shape][q][2]);
    for (int e = 0; e < ne; e++)
    {
        // An edge of two nodes has no interior, yet its places stay reserved in the complete
        // numbering, so skipping it does not shift later edges.
        int len = vis_shapeform::edgeLen(f, e);
        if (len <= 2)
            continue;
        const int* ec = vis_shapetab::edgeCorners[shape][e];
        const double* A = cornerNat[shape][ec[0]];
        double B[3] = {cornerNat[shape][ec[1]][0], cornerNat[shape][ec[1]][1],
                       cornerNat[shape][ec[1]][2]};
        /* the pyramid's edges to the apex rise straight from their base corner */
        if (shape == SYS_SHAPE_PYRAMID && e >= 4)
            B[0] = A[0], B[1] = A[1];
        // For a pyramid edge from (-1, -1, -1) to the apex the middle node is thus (-1, -1, 0),
        // not (-0.5, -0.5, 0).
        for (int k = 1; k < len - 1; k++)
        {
            double t = step(k, len);
            // Edge nodes follow all corners, f.n - 2 places per edge. With f.n = 4, the second
            // interior node of edge 1 lands at nc + 1 * 2 + 2 - 1 = nc + 3.
            w.put(offset + nc + e * (f.n - 2) + k - 1, A[0] + t * (B[0] - A[0]),
                  A[1] + t * (B[1] - A[1]), layerZ ? z : A[2] + t * (B[2] - A[2]));
        }
    }
}

template <typename T> void natCoords(int shape, int maxi, int maxj, int maxk, T xyz[][3])
{
    Form f;
    // When the form cannot be decoded, xyz is left untouched.
    if (!vis_shapeform::decode(shape, maxi, maxj, maxk, &f))
        return;
    int cap = 0;
    vis_ElemNodeNum(shape, maxi, maxj, maxk, &cap);
    Writer<T> w = {&f, xyz, cap};
    int a = f.maxi, n = f.n, b = f.b, c = f.c, p = 0;
    switch (f.kind)
    {
    case vis_shapeform::KIND_POINT:
    case vis_shapeform::KIND_POLY:
        for (int q = 0; q < cap; q++)
            w.put(q, 0, 0, 0);
        return;
    case vis_shapeform::KIND_LINE:
        for (int i = 0; i < n; i++)
            w.put(i, sym(i, n), 0, 0);
        return;
    case vis_shapeform::KIND_SER:
    case vis_shapeform::KIND_APEXSER:
        serendipity(f, shape, 0, false, 0.0, w);
        return;
    case vis_shapeform::KIND_LAYERED:
    {
        int base = shape == SYS_SHAPE_PENTAHEDRON ? SYS_SHAPE_TRIANGLE : SYS_SHAPE_QUADRILATERAL;
        // Nodes per layer: these bases have as many edges as corners, so corners + edges * (n - 2)
        // reduces to corners * (n - 1), which is 8 for a quadratic quadrilateral.
        int L = vis_shapetab::corners[base] * (n - 1);
        Form layer = f;
        // The copy carries the base shape so that edge lengths are looked up for the base's edges
        // and not the solid's.
        layer.shape = base;
        for (int k = 0; k < c; k++)
            serendipity(layer, base, k * L, true, sym(k, c), w);
        return;
    }
    case vis_shapeform::KIND_APEXFULL:
        if (shape == SYS_SHAPE_TRIANGLE)
        {
            // Only the base carries the higher order in these forms; the single apex is numbered
            // last.
            for (int i = 0; i < a; i++)
                w.put(p++, step(i, n), 0, 0);
            w.put(p, 0, 1, 0);
        }
        else if (shape == SYS_SHAPE_TETRAHEDRON)
        {
            for (int j = 0; j < a; j++)
                for (int i = 0; i < a - j; i++)
                    w.put(p++, step(i, n), step(j, n), 0);
            w.put(p, 0, 0, 1);
        }
        else
        {
            for (int j = 0; j < b; j++)
                for (int i = 0; i < a; i++)
                    w.put(p++, sym(i, a), sym(j, b), -1);
            w.put(p, 0, 0, 1);
        }
        return;
    }
    // The remaining kinds are full grids, numbered with i fastest, then j, then k.
    switch (shape)
    {
    case SYS_SHAPE_TRIANGLE:
        // Rows shorten by one node as j grows while the spacing stays 1 / (n - 1), so the last
        // node is the corner (0, 1).
        for (int j = 0; j < a; j++)
            for (int i = 0; i < a - j; i++)
                w.put(p++, step(i, n), step(j, n), 0);
        break;
    case SYS_SHAPE_QUADRILATERAL:
        for (int j = 0; j < b; j++)
            for (int i = 0; i < a; i++)
                w.put(p++, sym(i, a), sym(j, b), 0);
        break;
    case SYS_SHAPE_TETRAHEDRON:
        for (int k = 0; k < a; k++)
            for (int j = 0; j < a - k; j++)
                for (int i = 0; i < a - k - j; i++)
                    w.put(p++, step(i, n), step(j, n), step(k, n));
        break;
    case SYS_SHAPE_PYRAMID:
        for (int k = 0; k < a; k++)
        {
            // Each layer has one node fewer per side but still spans -1 to 1 in x and y. Order 3
            // gives 9 + 4 + 1 = 14 nodes.
            int m = a - k;
            for (int j = 0; j < m; j++)
                for (int i = 0; i < m; i++)
                {
                    // The apex needs its own case because sym(0, 1) is -1, which would put it at a
                    // corner of the square and not at its middle.
                    if (m == 1)
                        w.put(p++, 0, 0, 1);
                    else
                        w.put(p++, sym(i, m), sym(j, m), sym(k, a));
                }
        }
        break;
    case SYS_SHAPE_PENTAHEDRON:
        for (int k = 0; k < c; k++)
            for (int j = 0; j < a; j++)
                for (int i = 0; i < a - j; i++)
                    w.put(p++, step(i, n), step(j, n), sym(k, c));
        break;
    case SYS_SHAPE_HEXAHEDRON:
        for (int k = 0; k < c; k++)
            for (int j = 0; j < b; j++)
                for (int i = 0; i < a; i++)
                    w.put(p++, sym(i, a), sym(j, b), sym(k, c));
        break;
    }
}

template <typename T> void centre(int shape, T c[])
{
    if (shape < SYS_SHAPE_POINT || shape > SYS_SHAPE_POLYHEDRON)
        return;
    for (int d = 0; d < natCount[shape]; d++)
        c[d] = (T)centres[shape][d];
}

template <typename T> void extent(int shape, int* num, T ext[])
{
    // Other codes return before the table lookup, leaving num and ext as the caller had them.
    if (shape < SYS_SHAPE_POINT || shape > SYS_SHAPE_POLYHEDRON)
        return;
    *num = natCount[shape];
    for (int d = 0; d < natCount[shape]; d++)
        ext[d] = (T)extents[shape][d];
}

template <typename T> void polygonPoints(int n, T xyz[][3])
{
    for (int i = 0; i < n; i++)
    {
        // Four entries get y = 0, 10, 20, 0. A list of one entry is not treated as closing, since
        // it would then copy its own unset value.
        bool closing = i == n - 1 && i > 0;
        xyz[i][0] = 1;
        xyz[i][1] = closing ? xyz[0][1] : (T)(10 * i);
        xyz[i][2] = 0;
    }
}

template <typename T> void loopPoints(int n, const int ids[], T xyz[][3])
{
    int first = -1; /* entry opening the current loop, -1 between loops */
    // This count runs on across loops, so each loop gets points of its own. Ids 7 8 9 7 4 5 4 give
    // y = 1, 11, 21, 1, 31, 41, 31.
    int given = 0;
    for (int i = 0; i < n; i++)
    {
        if (first >= 0 && ids[i] == ids[first])
        {
            for (int d = 0; d < 3; d++)
                xyz[i][d] = xyz[first][d];
            // The entry after a closing one opens a new loop whatever its id.
            first = -1;
            continue;
        }
        if (first < 0)
            first = i;
        xyz[i][0] = 1;
        xyz[i][1] = (T)(10 * given + 1);
        xyz[i][2] = 0;
        given++;
    }
}
} // namespace vis_natcoords_detail

void vis_ElemNatCoords(int shape, int maxi, int maxj, int maxk, double xyz[][3])
{
    vis_natcoords_detail::natCoords(shape, maxi, maxj, maxk, xyz);
}

void vis_ElemNatCoordsf(int shape, int maxi, int maxj, int maxk, float xyz[][3])
{
    vis_natcoords_detail::natCoords(shape, maxi, maxj, maxk, xyz);
}

void vis_ShapeCenterNat(int shape, double c[])
{
    vis_natcoords_detail::centre(shape, c);
}

void vis_ShapeCenterNatf(int shape, float c[])
{
    vis_natcoords_detail::centre(shape, c);
}

void vis_ShapeNatExtent(int shape, int* num, double ext[])
{
    vis_natcoords_detail::extent(shape, num, ext);
}

void vis_ShapeNatExtentf(int shape, int* num, float ext[])
{
    vis_natcoords_detail::extent(shape, num, ext);
}

void vis_ShapeCornerNatf(int shape, float xyz[][3])
{
    if (shape < SYS_SHAPE_POINT || shape > SYS_SHAPE_HEXAHEDRON)
        return;
    for (int q = 0; q < vis_shapetab::corners[shape]; q++)
        for (int d = 0; d < 3; d++)
            xyz[q][d] = (float)vis_shapetab::cornerNat[shape][q][d];
}

void vis_PolygonNodeCoords(int n, double xyz[][3])
{
    vis_natcoords_detail::polygonPoints(n, xyz);
}

void vis_PolygonNodeCoordsf(int n, float xyz[][3])
{
    vis_natcoords_detail::polygonPoints(n, xyz);
}

void vis_PolyLoopNodeCoords(int n, int ids[], double xyz[][3])
{
    vis_natcoords_detail::loopPoints(n, ids, xyz);
}

void vis_PolyLoopNodeCoordsf(int n, int ids[], float xyz[][3])
{
    vis_natcoords_detail::loopPoints(n, ids, xyz);
}
