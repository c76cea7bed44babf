/*
 * Handles elements whose midside nodes are unset or absent, filling values in from the corners or
 * edge ends and converting between full and shortened node lists. Absent edges are flagged in the
 * high half of maxj, bit 16 + e for edge e. Where flags matter, an element is decoded twice, once
 * as given and once with the flags masked off, and the second form supplies the complete
 * numbering. Dropping absent nodes from a connectivity list sets these flags, and filling them
 * back in turns the flags into zero entries.
 */
#include "vis_midside.h"

#include "vis_natcoords.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"
#include "vis_shapeform.h"
#include "vis_shapetab.h"
#include "vut_sort.h"

namespace vis_midside_detail
{
using vis_shapeform::Form;

// Passing 2 as maxi selects the corner-only functions whatever the order of the real element. The
// float overloads let the templates below serve both precisions.
void linearFuncs(int dim, int shape, const double xi[3], double* N)
{
    if (dim == 2)
        vis_ElemShapeFunc2D(1, shape, 2, 0, xi, N, nullptr);
    else
        vis_ElemShapeFunc3D(1, shape, 2, 0, 0, xi, N, nullptr);
}
void linearFuncs(int dim, int shape, const float xi[3], float* N)
{
    if (dim == 2)
        vis_ElemShapeFunc2Df(1, shape, 2, 0, xi, N, nullptr);
    else
        vis_ElemShapeFunc3Df(1, shape, 2, 0, 0, xi, N, nullptr);
}
void natCoords(int shape, int maxi, int maxj, int maxk, double xyz[][3])
{
    vis_ElemNatCoords(shape, maxi, maxj, maxk, xyz);
}
void natCoords(int shape, int maxi, int maxj, int maxk, float xyz[][3])
{
    vis_ElemNatCoordsf(shape, maxi, maxj, maxk, xyz);
}

/* CAP is the natural-coordinate store; larger elements are left alone
   rather than overrun it. */
template <typename T, int CAP>
void interpNonCorner(int shape, int maxi, int maxj, int maxk, int ncomp, T values[])
{
    Form f;
    if (!vis_shapeform::decode(shape, maxi, maxj, maxk, &f) || f.kind == vis_shapeform::KIND_POLY)
        return;
    int n = 0;
    vis_ElemNodeNum(shape, maxi, maxj, maxk, &n);
    // Checked before store is filled, since store has room for exactly CAP nodes.
    if (n > CAP || n < 2)
        return;
    if (f.kind == vis_shapeform::KIND_POINT)
    {
        for (int p = 1; p < n; p++)
            for (int c = 0; c < ncomp; c++)
                values[p * ncomp + c] = values[c];
        return;
    }
    if (f.kind == vis_shapeform::KIND_LINE)
    {
        T* last = values + (n - 1) * ncomp;
        for (int i = 1; i < n - 1; i++)
        {
            // fr runs from -1 at the first node to 1 at the last. With n = 4, node 1 has fr = -1/3
            // and gets 2/3 of the first value and 1/3 of the last.
            T fr = T(2 * i) / T(n - 1) - T(1);
            for (int c = 0; c < ncomp; c++)
                values[i * ncomp + c] =
                    T(0.5) * (T(1) - fr) * values[c] + T(0.5) * (T(1) + fr) * last[c];
        }
        return;
    }
    int nc = vis_shapetab::corners[shape], dim = vis_shapetab::dimension[shape];
    int corner[8], sorted[8];
    vis_ElemCornerNodes(shape, maxi, maxj, maxk, corner);
    // The corners are kept in two orders: corner matches the order of the shape functions, while
    // sorted lets one forward pass recognise the corner nodes by number.
    for (int q = 0; q < nc; q++)
        sorted[q] = corner[q];
    vut_sortInt(nc, sorted);
    T store[CAP][3];
    natCoords(shape, maxi, maxj, maxk, store);
    int next = 0;
    for (int p = 0; p < n; p++)
    {
        // Corner values are skipped and so never overwritten, which is what lets the interpolation
        // run in place.
        if (next < nc && sorted[next] == p)
        {
            next++;
            continue;
        }
        T N[8];
        linearFuncs(dim, shape, store[p], N);
        for (int c = 0; c < ncomp; c++)
        {
            T sum = T(0);
            for (int q = 0; q < nc; q++)
                sum += N[q] * values[corner[q] * ncomp + c];
            values[p * ncomp + c] = sum;
        }
    }
}

template <typename T, int CAP>
void interpMidside(int shape, int maxi, int maxj, int maxk, int ncomp, T values[])
{
    if (shape == SYS_SHAPE_POINT || shape == SYS_SHAPE_POLYGON || shape == SYS_SHAPE_POLYHEDRON)
        return;
    // An element of this order has no midside nodes to fill.
    if (maxi == 0 || maxi == 2)
        return;
    interpNonCorner<T, CAP>(shape, maxi, maxj, maxk, ncomp, values);
}

/* Interior node k of an edge of len nodes lies k/(len-1) of the way from
   its first end: the ends' linear weights there. */
template <typename T> inline void edgeWeights(int k, int len, T* wa, T* wb)
{
    *wa = T(len - 1 - k) / T(len - 1);
    *wb = T(k) / T(len - 1);
}

// Expects N and dN to hold the functions of the complete element, and rewrites them for the one
// with absent edges. Each absent node's function is shared between the ends of its edge, which
// amounts to tying that node to a linear edge. The two weights add up to 1, so the sum of all
// functions is unchanged.
template <typename T>
void missingFunc(int mode, int shape, int maxi, int maxj, int maxk, T N[], int nder, T dN[])
{
    Form f, whole;
    if (!vis_shapeform::decode(shape, maxi, maxj, maxk, &f) || !f.flags ||
        f.kind == vis_shapeform::KIND_POLY)
        return;
    // Masking off the high bits of maxj gives the element with no edge absent, whose numbering the
    // incoming arrays use.
    vis_shapeform::decode(shape, maxi, maxj & 0xFFFF, maxk, &whole);
    bool values = mode != 2, derivs = mode != 1;
    for (int e = 0; e < vis_shapetab::edges[shape]; e++)
    {
        if (!(f.flags & (1 << e)))
            continue;
        int len = vis_shapeform::edgeLen(whole, e);
        int a = vis_shapeform::edgeNode(whole, e, 0),
            b = vis_shapeform::edgeNode(whole, e, len - 1);
        for (int k = 1; k < len - 1; k++)
        {
            int m = vis_shapeform::edgeNode(whole, e, k);
            T wa, wb;
            // For the middle node of a 3-node edge both weights are 0.5; for node 1 of a 4-node
            // edge they are 2/3 and 1/3.
            edgeWeights(k, len, &wa, &wb);
            if (values)
            {
                N[a] += wa * N[m];
                N[b] += wb * N[m];
            }
            if (derivs)
                for (int d = 0; d < nder; d++)
                {
                    dN[a * nder + d] += wa * dN[m * nder + d];
                    dN[b * nder + d] += wb * dN[m * nder + d];
                }
        }
    }
    // Closing the gaps has to wait until all edges are shared out, because the loop above still
    // addresses nodes by their complete numbers.
    int count = vis_shapeform::completeCount(whole);
    for (int p = 0; p < count; p++)
    {
        int q = vis_shapeform::translate(f, p);
        // A negative q marks an absent node, whose function has already been passed on to the edge
        // ends.
        if (q < 0 || q == p)
            continue;
        if (values)
            N[q] = N[p];
        if (derivs)
            for (int d = 0; d < nder; d++)
                dN[q * nder + d] = dN[p * nder + d];
    }
}

// Goes the other way from missingFunc: src holds values for the nodes present, and dst receives
// them in the complete numbering with the absent ones interpolated.
template <typename T>
void fillValues(int shape, int maxi, int maxj, int maxk, int ncomp, const T src[], T dst[])
{
    Form f, whole;
    if (!vis_shapeform::decode(shape, maxi, maxj, maxk, &f))
        return;
    vis_shapeform::decode(shape, maxi, maxj & 0xFFFF, maxk, &whole);
    int count = vis_shapeform::completeCount(whole);
    /* downwards, so that src and dst may share one array */
    for (int p = count - 1; p >= 0; p--)
    {
        int q = f.flags ? vis_shapeform::translate(f, p) : p;
        // Absent nodes are left for the edge loop; a node that keeps its place needs no copy
        // within one array.
        if (q < 0 || (q == p && src == dst))
            continue;
        for (int c = 0; c < ncomp; c++)
            dst[p * ncomp + c] = src[q * ncomp + c];
    }
    if (!f.flags || f.kind == vis_shapeform::KIND_POLY)
        return;
    for (int e = 0; e < vis_shapetab::edges[shape]; e++)
    {
        if (!(f.flags & (1 << e)))
            continue;
        int len = vis_shapeform::edgeLen(whole, e);
        int a = vis_shapeform::edgeNode(whole, e, 0),
            b = vis_shapeform::edgeNode(whole, e, len - 1);
        for (int k = 1; k < len - 1; k++)
        {
            int m = vis_shapeform::edgeNode(whole, e, k);
            T wa, wb;
            edgeWeights(k, len, &wa, &wb);
            // Reads the edge ends from dst, so it relies on the copy above having already put them
            // in their final places.
            for (int c = 0; c < ncomp; c++)
                dst[m * ncomp + c] = wa * dst[a * ncomp + c] + wb * dst[b * ncomp + c];
        }
    }
}

bool serendipShape(int shape)
{
    return shape >= SYS_SHAPE_LINE && shape <= SYS_SHAPE_HEXAHEDRON;
}
} // namespace vis_midside_detail

void vis_ElemInterpMidside(int shape, int maxi, int maxj, int maxk, int ncomp, double values[])
{
    // The natural coordinates sit on the stack, about 96 KB for 4095 nodes in double. An element
    // of 4096 nodes is left alone here but is handled by the float version.
    vis_midside_detail::interpMidside<double, 4095>(shape, maxi, maxj, maxk, ncomp, values);
}

void vis_ElemInterpMidsidef(int shape, int maxi, int maxj, int maxk, int ncomp, float values[])
{
    vis_midside_detail::interpMidside<float, 4096>(shape, maxi, maxj, maxk, ncomp, values);
}

void vis_ElemInterpNonCorner(int shape, int maxi, int maxj, int maxk, int ncomp, double values[])
{
    vis_midside_detail::interpNonCorner<double, 4095>(shape, maxi, maxj, maxk, ncomp, values);
}

void vis_ElemMissingMidsideFunc(int mode, int shape, int maxi, int maxj, int maxk, double N[],
                                int nder, double dN[])
{
    vis_midside_detail::missingFunc(mode, shape, maxi, maxj, maxk, N, nder, dN);
}

void vis_ElemMissingMidsideFuncf(int mode, int shape, int maxi, int maxj, int maxk, float N[],
                                 int nder, float dN[])
{
    vis_midside_detail::missingFunc(mode, shape, maxi, maxj, maxk, N, nder, dN);
}

void vis_ElemFillMidsideValuesf(int shape, int maxi, int maxj, int maxk, int ncomp, float src[],
                                float dst[])
{
    vis_midside_detail::fillValues(shape, maxi, maxj, maxk, ncomp, src, dst);
}

// Entries of 0 or less in ix count as absent. For an 8-node quadrilateral with ix[5] = 0, entries
// 6 and 7 move down to 5 and 6, num becomes 7 and maxj gains bit 17, for edge 1.
void vis_ElemDropMissingMidside(int shape, int* num, int* maxi, int* maxj, int ix[])
{
    if (!vis_midside_detail::serendipShape(shape))
        return;
    int c = vis_shapetab::corners[shape], E = vis_shapetab::edges[shape], m = *maxi - 2;
    int n = *num;
    /* a list shorter than its slots would be read past its end */
    if (c >= n || m <= 0 || c + E * m > n)
        return;
    int absent = 0;
    for (int p = c; p < n; p++)
        if (ix[p] <= 0)
            absent++;
    if (absent == 0)
        return;
    // With no midside node left the element is simply the linear one, so the order is lowered and
    // no flags are set.
    if (absent == E * m)
    {
        *num = c;
        *maxi = 2;
        return;
    }
    int w = c;
    for (int e = 0; e < E; e++)
    {
        const int* slot = ix + c + e * m;
        // The first slot decides for the whole edge. w never passes the slot being read, so
        // packing in place loses nothing.
        if (slot[0] > 0)
            for (int s = 0; s < m; s++)
                ix[w++] = slot[s];
        else
            *maxj |= 1 << (16 + e);
    }
    *num = w;
}

// Restores a full list with 0 in each absent slot. ix must have room for the longer result: a
// linear hexahedron grows from 8 to 20 entries, and one of order 4 can reach 32.
void vis_ElemFillMissingMidside(int shape, int* num, int* maxi, int* maxj, int ix[])
{
    if (!vis_midside_detail::serendipShape(shape))
        return;
    int order = *maxi == 0 ? 2 : *maxi;
    if (order < 2 || order > 4)
        return;
    int s = order == 4 ? 2 : 1, newMaxi = order == 4 ? 4 : 3;
    int c = vis_shapetab::corners[shape], E = vis_shapetab::edges[shape];
    // The shift is done unsigned so that a set top bit is not smeared across the flags.
    int flags = (int)((unsigned)*maxj >> 16);
    // Twelve edges with two nodes each need 24 slots. The list is built here first because writing
    // zeros straight into ix would overwrite entries not yet read.
    int slots[24], w = 0, r = c;
    for (int e = 0; e < E; e++)
        for (int k = 0; k < s; k++)
        {
            // A linear element has no midside entries to read, so all its slots become 0 and it
            // comes out with order 3. Otherwise r moves on only for edges that are present.
            if (order == 2 || (flags & (1 << e)))
                slots[w++] = 0;
            else
                slots[w++] = ix[r++];
        }
    for (int k = 0; k < w; k++)
        ix[c + k] = slots[k];
    *num = c + w;
    *maxi = newMaxi;
    *maxj = 0;
}
