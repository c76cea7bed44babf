/* vut_proximitygrid.cpp - closest points on grid elements and solid cells. */
#include "vut_proximitygrid.h"

#include "vis_natcoords.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"
#include "vut_matrix.h"
#include "vut_nearbase.h"
#include "vut_proximityface.h"

#include <math.h>

namespace vut_proxgrid_detail
{
/* One sub-cell of a grid: its nodes and the map of its natural
   coordinates back to the element's. */
struct SubCell
{
    int kind; // 2 triangle, 3 quadrilateral, 4 tetrahedron, 6 wedge, 7 hexahedron
    // Node counts along the grid's directions, as handed to the search. A direction the kind does
    // not use is stored as 0.
    int mi, mj, mk;
    // Position of the cell in the grid. k tells apart cells that share one position and stays 0
    // for quadrilaterals and hexahedra, which have one cell per position.
    int col, row, layer, k;

    // Must be called with the position and sizes the node indices were made from, otherwise the
    // coordinates land in another part of the element.
    void toElement(float* sub, float* nat) const
    {
        switch (kind)
        {
        case 2: vut_triGridNat(0, mi, col, row, k, sub, nat); break;
        case 3: vut_quadGridNat(0, mi, mj, col, row, sub, nat); break;
        case 4: vut_tetGridNat(0, mi, col, row, layer, k, sub, nat); break;
        case 6: vut_wedGridNat(0, mi, mk, col, row, layer, k, sub, nat); break;
        default: vut_hexGridNat(0, mi, mj, mk, col, row, layer, sub, nat); break;
        }
    }
};

/* Calls f(cell, num, ix) for every sub-cell in search order; f returns
   false to stop. */
template <typename F> void surfaceCells(int kind, int maxi, int maxj, F f)
{
    int ix[4], num = 0;
    if (kind == 2)
    {
        // A position can yield two facets, and num > 0 drops those that do not exist. With maxi 3
        // the loops try positions (0,0), (1,0) and (0,1) twice each, six tries for a grid of four
        // triangles. With maxi 1 the bound is -1 and f is never called.
        for (int i = 0; i <= maxi - 2; i++)
            for (int j = 0; j <= maxi - 2 - i; j++)
                for (int k = 0; k < 2; k++)
                {
                    vut_triGridFacet(maxi, j, i, k, &num, ix);
                    if (num > 0 && !f(SubCell{2, maxi, 0, 0, j, i, 0, k}, num, ix))
                        return;
                }
    }
    else if (kind == 3)
    {
        for (int i = 0; i <= maxj - 2; i++)
            for (int j = 0; j <= maxi - 2; j++)
            {
                vut_quadGridFacet(maxi, maxj, j, i, &num, ix);
                if (num > 0 && !f(SubCell{3, maxi, maxj, 0, j, i, 0, 0}, num, ix))
                    return;
            }
    }
}

// Solid counterpart of surfaceCells, with the same contract for f. The layer is the outermost
// loop, and a shape that is neither tetrahedral nor wedge is walked as a hexahedral grid.
template <typename F> void solidCells(int shape, int maxi, int maxj, int maxk, F f)
{
    int ix[8], num = 0;
    if (shape == SYS_SHAPE_TETRAHEDRON)
    {
        // Rows shorten with the layer and columns with both, so j + i + l never exceeds maxi - 2.
        // Up to six tetrahedra share a position; those reported with no nodes are skipped.
        for (int l = 0; l <= maxi - 2; l++)
            for (int i = 0; i <= maxi - 2 - l; i++)
                for (int j = 0; j <= maxi - 2 - l - i; j++)
                    for (int k = 0; k < 6; k++)
                    {
                        vut_tetGridCell(maxi, j, i, l, k, &num, ix);
                        if (num > 0 && !f(SubCell{4, maxi, 0, 0, j, i, l, k}, num, ix))
                            return;
                    }
    }
    else if (shape == SYS_SHAPE_PENTAHEDRON)
    {
        for (int l = 0; l <= maxk - 2; l++)
            for (int i = 0; i <= maxi - 2; i++)
                for (int j = 0; j <= maxi - 2 - i; j++)
                    for (int k = 0; k < 2; k++)
                    {
                        vut_wedGridCell(maxi, maxk, j, i, l, k, &num, ix);
                        if (num > 0 && !f(SubCell{6, maxi, 0, maxk, j, i, l, k}, num, ix))
                            return;
                    }
    }
    else
    {
        for (int l = 0; l <= maxk - 2; l++)
            for (int i = 0; i <= maxj - 2; i++)
                for (int j = 0; j <= maxi - 2; j++)
                {
                    vut_hexGridCell(maxi, maxj, maxk, j, i, l, &num, ix);
                    if (num > 0 && !f(SubCell{7, maxi, maxj, maxk, j, i, l, 0}, num, ix))
                        return;
                }
    }
}

// Maps a node count to the shape code of the linear solid. The -1 is the caller's signal to leave
// without touching its outputs.
int cellShape(int n)
{
    switch (n)
    {
    case 4: return SYS_SHAPE_TETRAHEDRON;
    case 5: return SYS_SHAPE_PYRAMID;
    case 6: return SYS_SHAPE_PENTAHEDRON;
    case 8: return SYS_SHAPE_HEXAHEDRON;
    default: return -1;
    }
}

// The one place where a candidate reaches the caller's arrays. The searches work in local K, V and
// sub and call this on acceptance, so a search that finds nothing leaves nat, k and v as they
// were.
void accept(const SubCell& c, float* sub, const float* K, const float* V, float* nat, float* k, float* v)
{
    for (int i = 0; i < 3; i++)
    {
        k[i] = K[i];
        v[i] = V[i];
    }
    c.toElement(sub, nat);
}
} // namespace vut_proxgrid_detail

void vut_segGridFacef(int kind, int maxi, int maxj, const float x[], const float seg[6], float tol,
                      float nat[2], float k[3], float v[3], int* found)
{
    using vut_proxgrid_detail::SubCell;
    *found = 0;
    // Has no meaning until *found is set, which is why the test below looks at *found before
    // comparing with it.
    float best = 0.0f;
    vut_proxgrid_detail::surfaceCells(kind, maxi, maxj, [&](const SubCell& c, int num, const int* ix) {
        float P[12], sub[2], K[3], V[3], d;
        int status = 0;
        vut_gatherPointsf(x, num, ix, P);
        vut_segFaceDistf(num, P, seg, sub, K, V, &d, &status);
        // The strict comparison keeps the earlier cell on a tie, for instance when the nearest
        // point lies on an edge shared by two cells.
        if (d <= tol && (!*found || d < best))
        {
            *found = 1;
            best = d;
            vut_proxgrid_detail::accept(c, sub, K, V, nat, k, v);
            // Stops for a crossing that was also accepted. One that merely equals an earlier best
            // does not get here, and the scan goes on.
            if (status == 1)
                return false;
        }
        return true;
    });
}

void vut_pointGridFacef(int kind, int maxi, int maxj, const float x[], const float q[3], float tol,
                        float nat[2], float k[3], float v[3], int* found)
{
    using vut_proxgrid_detail::SubCell;
    *found = 0;
    float best = 0.0f;
    // Unlike the segment search this has no early exit: the callback returns true for each facet,
    // so the whole grid is compared.
    vut_proxgrid_detail::surfaceCells(kind, maxi, maxj, [&](const SubCell& c, int num, const int* ix) {
        float P[12], sub[2], K[3], V[3], d;
        vut_gatherPointsf(x, num, ix, P);
        vut_pointFaceDistf(num, P, q, sub, K, V, &d);
        if (d <= tol && (!*found || d < best))
        {
            *found = 1;
            best = d;
            vut_proxgrid_detail::accept(c, sub, K, V, nat, k, v);
        }
        return true;
    });
}

// Tries the interior first by solving for the natural coordinates of q, then falls back to the
// nearest point over the faces. The solver works in double, so nodes and point are widened first;
// xd has room for the largest cell, 8 nodes of 3 coordinates.
void vut_pointCellf(int n, const float x[], const float q[3], float nat[3], float k[3], float v[3],
                    float* dist)
{
    const int shape = vut_proxgrid_detail::cellShape(n);
    if (shape < 0)
        return;
    double xd[24], qd[3] = {q[0], q[1], q[2]}, natd[3], pos[3];
    for (int i = 0; i < 3 * n; i++)
        xd[i] = x[i];
    // Starts as outside, so a solver that leaves the flag alone sends q on to the face search.
    int outside = 1;
    vis_ElemSolidNatCoords(shape, 2, 0, 0, n, xd, qd, natd, pos, &outside);
    if (!outside)
    {
        for (int c = 0; c < 3; c++)
        {
            nat[c] = (float)natd[c];
            k[c] = q[c];
            v[c] = 0.0f;
        }
        *dist = 0.0f;
        return;
    }
    // Natural coordinates of the cell's own nodes, needed to carry a position on a face back into
    // the cell.
    float cellNat[8][3];
    vis_ElemNatCoordsf(shape, 2, 0, 0, cellNat);
    int nf = 0;
    vis_ShapeFaceNum(shape, 0, &nf);
    float best = 0.0f;
    for (int f = 0; f < nf; f++)
    {
        int fn = 0, fix[4];
        vis_ElemFaceNodes(shape, 2, 0, 0, f, &fn, fix);
        if (fn != 3 && fn != 4)
            continue;
        float P[12], fnat[2], K[3], V[3], d;
        vut_gatherPointsf(x, fn, fix, P);
        vut_pointFaceDistf(fn, P, q, fnat, K, V, &d);
        // The first face is taken without a comparison because best holds nothing yet. An equal
        // distance replaces the earlier face, so on a shared edge the later face supplies nat.
        if (f > 0 && d > best)
            continue;
        best = d;
        // The face's shape functions blend its corners' natural coordinates into those of the
        // cell. At the middle of a four-node face each N is 0.25, and nat is the mean of the four
        // corners.
        float N[4];
        vis_ElemShapeFuncLinear2Df(1, fn, fnat, N, nullptr);
        for (int c = 0; c < 3; c++)
        {
            k[c] = K[c];
            v[c] = V[c];
            nat[c] = 0.0f;
            for (int i = 0; i < fn; i++)
                nat[c] += N[i] * cellNat[fix[i]][c];
        }
    }
    *dist = best;
}

void vut_pointGridCellf(int shape, int maxi, int maxj, int maxk, const float x[], const float q[3],
                        float tol, float nat[3], float k[3], float v[3], int* found)
{
    using vut_proxgrid_detail::SubCell;
    *found = 0;
    float best = 0.0f;
    vut_proxgrid_detail::solidCells(shape, maxi, maxj, maxk, [&](const SubCell& c, int num, const int* ix) {
        float P[24], sub[3], K[3], V[3], d;
        vut_gatherPointsf(x, num, ix, P);
        // Exact comparison on purpose of mode: 0 selects the containment test below, while a tiny
        // non-zero tol still runs the distance search over all cells.
        if (tol != 0.0f)
        {
            vut_pointCellf(num, P, q, sub, K, V, &d);
            // A cell containing q gives distance 0, which no later cell can undercut, so the first
            // such cell is kept although the scan continues.
            if (d <= tol && (!*found || d < best))
            {
                *found = 1;
                best = d;
                vut_proxgrid_detail::accept(c, sub, K, V, nat, k, v);
            }
            return true;
        }
        // tolerance 0 only asks which sub-cell holds q
        double Pd[24], qd[3] = {q[0], q[1], q[2]}, natd[3], pos[3];
        for (int i = 0; i < 3 * num; i++)
            Pd[i] = P[i];
        int outside = 1;
        // c.kind is passed directly as the shape code, so the numbers used for solids in SubCell
        // have to agree with the solver's shape codes.
        vis_ElemSolidNatCoords(c.kind, 2, 0, 0, num, Pd, qd, natd, pos, &outside);
        if (outside)
            return true;
        // An inside point is its own closest point, hence K is q and V is zero. Returning false
        // then ends the walk.
        for (int i = 0; i < 3; i++)
        {
            sub[i] = (float)natd[i];
            K[i] = q[i];
            V[i] = 0.0f;
        }
        *found = 1;
        vut_proxgrid_detail::accept(c, sub, K, V, nat, k, v);
        return false;
    });
}
