/* vis_gridinv.cpp - Newton inverse maps on grid sub-cells. */
#include "vis_gridinv.h"

#include "vis_cellinterp.h"
#include "vis_invmaptab.h"
#include "vis_natclamp.h"
#include "vis_shapefunc.h"
#include "vis_subcell.h"
#include "vut_matrix.h"

#include <cmath>

namespace vis_gridinv
{
const int gi_maxSteps = 20;
// Steps are measured in natural coordinates; an iterate is accepted when every component of its
// next step is below this.
const float gi_tol = 1e-5f;

/* Inverse of a 3x3 float matrix, computed in double; false unless the
   determinant is positive. */
bool gi_invPositive(const float m[9], float inv[9])
{
    double a[9];
    for (int q = 0; q < 9; q++)
        a[q] = m[q];
    double c0 = a[4] * a[8] - a[5] * a[7];
    double c1 = a[5] * a[6] - a[3] * a[8];
    double c2 = a[3] * a[7] - a[4] * a[6];
    double det = a[0] * c0 + a[1] * c1 + a[2] * c2;
    // Written as a negated test so that a NaN determinant is refused along with zero and negative
    // ones.
    if (!(det > 0.0))
        return false;
    inv[0] = (float)(c0 / det);
    inv[1] = (float)((a[2] * a[7] - a[1] * a[8]) / det);
    inv[2] = (float)((a[1] * a[5] - a[2] * a[4]) / det);
    inv[3] = (float)(c1 / det);
    inv[4] = (float)((a[0] * a[8] - a[2] * a[6]) / det);
    inv[5] = (float)((a[2] * a[3] - a[0] * a[5]) / det);
    inv[6] = (float)(c2 / det);
    inv[7] = (float)((a[1] * a[6] - a[0] * a[7]) / det);
    inv[8] = (float)((a[0] * a[4] - a[1] * a[3]) / det);
    return true;
}

bool gi_small(int n, const float d[])
{
    // The negated comparison makes a NaN step count as not small, so it can never pass for
    // convergence.
    for (int q = 0; q < n; q++)
        if (!(std::fabs(d[q]) < gi_tol))
            return false;
    return true;
}

/* Line answer: beyond the ends by more than the tolerance is clamped. */
void gi_lineResult(float r, float* rc, int* status)
{
    // An r just past the end is returned as it is: 1.000005 stays and keeps the status the caller
    // set, while 1.01 becomes 1 with status -1.
    double lim = 1.0 + (double)gi_tol;
    *rc = r;
    if ((double)r > lim)
    {
        *rc = 1.0f;
        *status = -1;
    }
    else if ((double)r < -lim)
    {
        *rc = -1.0f;
        *status = -1;
    }
}

/* Shared Newton loop on a grid line; step() gives the local increment or
   false to stop with status 1. */
template <class Step> void gi_lineNewton(int n, float* r, float* rc, int* status, Step step)
{
    *r = 0.0f;
    *status = 0;
    // h1 and h2 carry vut_adaptSteps' memory from one round to the next, so they are set once,
    // outside the loop.
    float h1 = 0, h2 = 0;
    for (int it = 0; it < gi_maxSteps; it++)
    {
        int cell, count, nodes[2];
        float local, N[2], dN[2];
        // The cell is looked up afresh in each round, which lets the iterate cross from one cell
        // into another.
        vis_LineCellLocatef(n, &cell, &local, &count, nodes, *r);
        vis_LineLinearShapeFuncf(0, N, dN, local);
        float d;
        if (!step(nodes, N, dN, &d))
        {
            *status = 1;
            return;
        }
        // Convergence is tested on the raw step, before vut_adaptSteps gets to change it. The
        // accepted r is the one at which the step was computed; the last tiny step is not added.
        if (gi_small(1, &d))
        {
            gi_lineResult(*r, rc, status);
            return;
        }
        vut_adaptSteps(it, 1, r, &h1, &h2, &d);
        local += d;
        // The step was taken in the coordinate of this cell, so the same cell number must turn it
        // back into r.
        vis_LineCellNatf(0, n, cell, &local, r);
    }
    *status = 1;
}

// Clamps a copy, so the caller gets both the raw iterate and the point brought into the shape's
// range. The status becomes whatever flag the clamp reports.
void gi_finishClamped(int shape, int dim, const float it[], float out[], const float lo[3],
                   const float hi[3], int* status)
{
    float c[3] = {0, 0, 0};
    for (int d = 0; d < dim; d++)
        c[d] = it[d];
    int flag = 0;
    vis_ShapeNatClampf(shape, c, lo, hi, &flag);
    for (int d = 0; d < dim; d++)
        out[d] = c[d];
    *status = flag;
}
} // namespace vis_gridinv

// Finds where the piecewise linear field equals target. With nodal values 10 and 20, N of (0.5,
// 0.5) and dN of (-0.5, 0.5), f is 15 and fp is 5, so a target of 18 gives a step of 0.6. A flat
// or falling cell met on the way ends the search with status 1, and rc is then not written.
void vis_LineCellValueInvf(int n, const float vals[], float* r, float* rc, int* status,
                           float target)
{
    using namespace vis_gridinv;
    gi_lineNewton(n, r, rc, status, [&](const int* nodes, const float* N, const float* dN, float* d) {
        float f = N[0] * vals[nodes[0]] + N[1] * vals[nodes[1]];
        float fp = dN[0] * vals[nodes[0]] + dN[1] * vals[nodes[1]];
        if (!(fp > 0.0f)) // the field must increase along the line
            return false;
        *d = (target - f) / fp;
        return true;
    });
}

// Finds the foot of the perpendicular from p. The step is t.(p - X) / t.t, so the offset across
// the line has no effect: t = (2, 0, 0) and p - X = (1, 5, 0) give 0.5.
void vis_LineCellProjectf(int n, const float x[][3], const float p[3], float* r, float* rc,
                          int* status)
{
    using namespace vis_gridinv;
    gi_lineNewton(n, r, rc, status, [&](const int* nodes, const float* N, const float* dN, float* d) {
        float X[3], t[3];
        for (int c = 0; c < 3; c++)
        {
            X[c] = N[0] * x[nodes[0]][c] + N[1] * x[nodes[1]][c];
            t[c] = dN[0] * x[nodes[0]][c] + dN[1] * x[nodes[1]][c];
        }
        double tt = (double)t[0] * t[0] + (double)t[1] * t[1] + (double)t[2] * t[2];
        // Coincident cell nodes give a zero tangent, which would otherwise be divided by.
        if (!(tt > 0.0))
            return false;
        double s = 0;
        for (int c = 0; c < 3; c++)
            s += (double)t[c] / tt * (p[c] - X[c]);
        *d = (float)s;
        return true;
    });
}

// Newton search for the point of a surface grid nearest to p in the sense of the local cell plane.
// rs always holds the latest iterate, even on failure, whereas rsc is written only on convergence.
void vis_ElemCellInvMap2Df(int shape, int maxi, int maxj, const float x[][3], const float p[3],
                           float rs[2], float rsc[2], int* status)
{
    using namespace vis_gridinv;
    float start[3], lo[3], hi[3];
    vis_ShapeInvMapStartf(shape, start, lo, hi);
    rs[0] = start[0];
    rs[1] = start[1];
    *status = 0;
    if (!vis_ElemCellGridFits(shape, maxi, maxj, 0)) // cell nodes would lie past x
    {
        *status = 1;
        return;
    }
    float h1[2] = {0, 0}, h2[2] = {0, 0};
    for (int it = 0; it < gi_maxSteps; it++)
    {
        int i, j, o, count = 0, nodes[4];
        float local[2], N[4], dN[8];
        vis_ElemCellLocate2Df(shape, maxi, maxj, rs, &i, &j, &o);
        // A leading 1 turns rs into the cell's local coordinates, and the 0 in the call at the end
        // of the loop turns them back. Both must use the i, j, o found in this round.
        vis_ElemCellNat2Df(1, shape, maxi, maxj, i, j, o, local, rs);
        vis_ElemCellFunc2Df(0, shape, maxi, maxj, rs, N, dN, &count, nodes);
        if (count == 0)
        {
            *status = 1;
            return;
        }
        float X[3] = {0, 0, 0}, J[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0}, inv[9];
        for (int q = 0; q < count; q++)
            for (int c = 0; c < 3; c++)
            {
                X[c] += N[q] * x[nodes[q]][c];
                J[c] += dN[2 * q] * x[nodes[q]][c];
                J[3 + c] += dN[2 * q + 1] * x[nodes[q]][c];
            }
        // The two tangents fill rows 0 and 1, and their cross product fills row 2 to make J
        // square. The determinant is then the squared length of that product, so it is positive
        // for either orientation and fails only for a degenerate cell.
        J[6] = J[1] * J[5] - J[2] * J[4];
        J[7] = J[2] * J[3] - J[0] * J[5];
        J[8] = J[0] * J[4] - J[1] * J[3];
        if (!gi_invPositive(J, inv))
        {
            *status = 1;
            return;
        }
        float d[3] = {p[0] - X[0], p[1] - X[1], p[2] - X[2]}, delta[2];
        // Solves delta J = d with the inverse applied from the right. The third component, the
        // offset of p along the normal, is not computed, so p need not lie on the surface.
        for (int k = 0; k < 2; k++)
            delta[k] = d[0] * inv[k] + d[1] * inv[3 + k] + d[2] * inv[6 + k];
        if (gi_small(2, delta))
        {
            gi_finishClamped(shape, 2, rs, rsc, lo, hi, status);
            return;
        }
        vut_adaptSteps(it, 2, rs, h1, h2, delta);
        local[0] += delta[0];
        local[1] += delta[1];
        vis_ElemCellNat2Df(0, shape, maxi, maxj, i, j, o, local, rs);
    }
    *status = 1;
}

// The volume counterpart of the surface search, with a true 3x3 Jacobian. Here the determinant
// carries a sign, so a cell whose nodes are ordered inside out stops the search with status 1,
// just as a flat one does.
void vis_ElemCellInvMap3Df(int shape, int maxi, int maxj, int maxk, const float x[][3],
                           const float p[3], float rst[3], float rstc[3], int* status)
{
    using namespace vis_gridinv;
    float start[3], lo[3], hi[3];
    vis_ShapeInvMapStartf(shape, start, lo, hi);
    for (int d = 0; d < 3; d++)
        rst[d] = start[d];
    *status = 0;
    if (!vis_ElemCellGridFits(shape, maxi, maxj, maxk)) // cell nodes would lie past x
    {
        *status = 1;
        return;
    }
    float h1[3] = {0, 0, 0}, h2[3] = {0, 0, 0};
    for (int it = 0; it < gi_maxSteps; it++)
    {
        // The indices and count start at zero so that the test below sees a count of 0 when
        // vis_ElemCellNodes3D leaves it alone.
        int i = 0, j = 0, k = 0, t = 0, count = 0, nodes[8];
        float local[3], N[8], dN[24];
        vis_ElemCellLocate3Df(shape, maxi, maxj, maxk, rst, &i, &j, &k, &t);
        vis_ElemCellNat3Df(1, shape, maxi, maxj, maxk, i, j, k, t, local, rst);
        vis_ElemCellNodes3D(shape, maxi, maxj, maxk, i, j, k, t, &count, nodes);
        if (count == 0) // no cell grid for this shape
        {
            *status = 1;
            return;
        }
        vis_ElemShapeFuncLinear3Df(0, count, local, N, dN);
        float X[3] = {0, 0, 0}, J[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0}, inv[9];
        for (int q = 0; q < count; q++)
            for (int c = 0; c < 3; c++)
            {
                X[c] += N[q] * x[nodes[q]][c];
                // Row r of J is the derivative of position along local direction r, the layout
                // that the right-hand product for delta below relies on.
                for (int r = 0; r < 3; r++)
                    J[3 * r + c] += dN[3 * q + r] * x[nodes[q]][c];
            }
        if (!gi_invPositive(J, inv))
        {
            *status = 1;
            return;
        }
        float d[3] = {p[0] - X[0], p[1] - X[1], p[2] - X[2]}, delta[3];
        for (int m = 0; m < 3; m++)
            delta[m] = d[0] * inv[m] + d[1] * inv[3 + m] + d[2] * inv[6 + m];
        // As on the surface, the iterate is accepted before the step is added, and a run that uses
        // up its rounds falls out of the loop with status 1.
        if (gi_small(3, delta))
        {
            gi_finishClamped(shape, 3, rst, rstc, lo, hi, status);
            return;
        }
        vut_adaptSteps(it, 3, rst, h1, h2, delta);
        for (int m = 0; m < 3; m++)
            local[m] += delta[m];
        vis_ElemCellNat3Df(0, shape, maxi, maxj, maxk, i, j, k, t, local, rst);
    }
    *status = 1;
}
