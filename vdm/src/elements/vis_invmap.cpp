/* vis_invmap.cpp - inverse maps and projections on linear and quadratic
 * elements. */
#include "vis_invmap.h"

#include "vis_invmaptab.h"
#include "vis_jacinv.h"
#include "vis_jacobian.h"
#include "vis_natclamp.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"
#include "vut_matrix.h"

#include <math.h>

namespace vis_invmap
{
// Cap on the passes of each iterative map here. Using them all up counts as no convergence: status
// 1 in the float maps, flag 1 in the projections.
const int maxSteps = 20;

inline double dot3(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// c must not overlap a or b, because each component is stored before the next one is formed. The
// projections pass A, A + 3 and A + 6, three separate rows of one matrix.
inline void cross3(const double* a, const double* b, double* c)
{
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

// Squares and sums in double, so a float row measures exactly 0 only if all its entries are 0. An
// entry of 1e-30 squares to 1e-60, which float arithmetic would turn into 0.
inline double rowLength(const float* r, int dim)
{
    double s = 0;
    for (int c = 0; c < dim; c++)
        s += (double)r[c] * r[c];
    return sqrt(s);
}

// Only the node count tells the linear solids apart. The point shape stands for "none of them",
// which the caller tests before it iterates.
int solidShape(int n)
{
    switch (n)
    {
    case 4: return SYS_SHAPE_TETRAHEDRON;
    case 5: return SYS_SHAPE_PYRAMID;
    case 6: return SYS_SHAPE_PENTAHEDRON;
    case 8: return SYS_SHAPE_HEXAHEDRON;
    default: return SYS_SHAPE_POINT;
    }
}

int planeShape(int n)
{
    return n == 3 ? SYS_SHAPE_TRIANGLE : n == 4 ? SYS_SHAPE_QUADRILATERAL : SYS_SHAPE_POINT;
}
} // namespace vis_invmap

// Newton iteration for the natural coordinates of p. rst receives the unclamped iterate and is
// written on every path; rstc, the clamped copy, is written only on convergence. When the Jacobian
// turns singular, its non-zero rows are sorted into dirs instead.
void vis_SolidLinearInvMapf(int n, const float x[][3], const float p[3], float rst[3], float rstc[3],
                            int* ndir, float dirs[2][3], int* status)
{
    const int shape = vis_invmap::solidShape(n);
    float lo[3], hi[3];
    vis_ShapeInvMapStartf(shape, rst, lo, hi);
    *status = 0;
    *ndir = 0;
    // no linear solid of that count: no answer
    if (shape == SYS_SHAPE_POINT)
    {
        *status = 1;
        return;
    }
    float J[9];
    bool singular = false;
    for (int it = 0; it < vis_invmap::maxSteps; it++)
    {
        float N[8] = {0}, dN[8][3] = {{0}};
        vis_ElemShapeFuncLinear3Df(0, n, rst, N, &dN[0][0]);
        float X[3];
        vut_centroidWeightedf(n, &x[0][0], N, X);
        vis_ElemJacobianf(n, dN, x, J);
        float Jinv[9], det = 0;
        vut_invMat3f(0, J, Jinv, &det);
        // Only an exact zero stops the loop. J keeps the values of this pass, and the code after
        // the loop reads its rows.
        if (det == 0.0f)
        {
            singular = true;
            break;
        }
        const float d[3] = {p[0] - X[0], p[1] - X[1], p[2] - X[2]};
        float dlt[3];
        bool small = true;
        for (int k = 0; k < 3; k++)
        {
            // Row a of J is the derivative of position along natural direction a, so a step
            // satisfies d = dlt * J with dlt as a row vector. Hence d multiplies the inverse from
            // the left, down column k.
            dlt[k] = d[0] * Jinv[k] + d[1] * Jinv[3 + k] + d[2] * Jinv[6 + k];
            // Written as a negated "less than" so that a NaN step counts as not small. Such input
            // runs through the remaining passes and ends with status 1.
            if (!(fabsf(dlt[k]) < 1e-5f))
                small = false;
        }
        if (small)
        {
            for (int k = 0; k < 3; k++)
                rstc[k] = rst[k];
            vis_ShapeNatClampf(shape, rstc, lo, hi, status);
            return;
        }
        for (int k = 0; k < 3; k++)
            rst[k] += dlt[k];
    }
    if (!singular)
    {
        *status = 1;
        return;
    }
    // Gathers the rows that still have a length. One zero row leaves two directions and ndir 2;
    // three zero rows give ndir 0, still with status 3. A third non-zero row means the rows are
    // dependent although none vanished, so ndir goes back to 0 and status is 2, with dirs already
    // overwritten.
    int found = 0;
    for (int row = 0; row < 3; row++)
    {
        if (vis_invmap::rowLength(J + 3 * row, 3) == 0.0)
            continue;
        if (found == 2)
        {
            *ndir = 0;
            *status = 2;
            return;
        }
        for (int c = 0; c < 3; c++)
            dirs[found][c] = J[3 * row + c];
        found++;
    }
    *ndir = found;
    *status = 3;
}

// The plane counterpart of the solid map, with the same order of steps and the same status values.
// A singular 2x2 Jacobian can leave one direction at most, so dirs has a single row and a second
// non-zero row gives status 2.
void vis_PlaneLinearInvMapf(int n, const float x[][2], const float p[2], float rs[2], float rsc[2],
                            int* ndir, float dirs[1][2], int* status)
{
    const int shape = vis_invmap::planeShape(n);
    // The start table fills three coordinates, so it goes through a local array and only the first
    // two reach rs.
    float start[3], lo[3], hi[3];
    vis_ShapeInvMapStartf(shape, start, lo, hi);
    rs[0] = start[0];
    rs[1] = start[1];
    *status = 0;
    *ndir = 0;
    if (shape == SYS_SHAPE_POINT)
    {
        *status = 1;
        return;
    }
    float J[4];
    bool singular = false;
    for (int it = 0; it < vis_invmap::maxSteps; it++)
    {
        float N[4] = {0}, dN[4][2] = {{0}};
        vis_ElemShapeFuncLinear2Df(0, n, rs, N, &dN[0][0]);
        float X[2];
        vut_centroidWeighted2f(n, &x[0][0], N, X);
        vis_ElemJacobian2Df(n, dN, x, J);
        float Jinv[4], det = 0;
        vut_invMat2f(0, J, Jinv, &det);
        if (det == 0.0f)
        {
            singular = true;
            break;
        }
        const float d[2] = {p[0] - X[0], p[1] - X[1]};
        float dlt[2];
        bool small = true;
        for (int k = 0; k < 2; k++)
        {
            dlt[k] = d[0] * Jinv[k] + d[1] * Jinv[2 + k];
            if (!(fabsf(dlt[k]) < 1e-5f))
                small = false;
        }
        if (small)
        {
            float c[3] = {rs[0], rs[1], 0};
            vis_ShapeNatClampf(shape, c, lo, hi, status);
            rsc[0] = c[0];
            rsc[1] = c[1];
            return;
        }
        rs[0] += dlt[0];
        rs[1] += dlt[1];
    }
    if (!singular)
    {
        *status = 1;
        return;
    }
    int found = 0;
    for (int row = 0; row < 2; row++)
    {
        if (vis_invmap::rowLength(J + 2 * row, 2) == 0.0)
            continue;
        if (found == 1)
        {
            *ndir = 0;
            *status = 2;
            return;
        }
        dirs[0][0] = J[2 * row];
        dirs[0][1] = J[2 * row + 1];
        found++;
    }
    *ndir = found;
    *status = 3;
}

// Closed form, no iteration: with the midpoint m at r = 0 and the half edge h as dx/dr, r is the
// offset from m times h over its squared length. For ends (0,0,0) and (4,0,0) and p = (5,1,0), h =
// (2,0,0), g = (0.5,0,0) and d = (3,1,0), so r = 1.5 and foot is (5,0,0), beyond the second end.
void vis_LineLinearProject(const double x[2][3], const double p[3], double* r, double foot[3], int* flag)
{
    double m[3], h[3], g[3], len = 0;
    for (int c = 0; c < 3; c++)
    {
        m[c] = (x[0][c] + x[1][c]) / 2;
        h[c] = (x[1][c] - x[0][c]) / 2;
    }
    vut_invMat13d(0, h, g, &len);
    // g was not written for a zero length. Both ends coincide, so the midpoint serves as the foot.
    if (len == 0.0)
    {
        *flag = 1;
        *r = 0;
        for (int c = 0; c < 3; c++)
            foot[c] = m[c];
        return;
    }
    *flag = 0;
    const double d[3] = {p[0] - m[0], p[1] - m[1], p[2] - m[2]};
    *r = vis_invmap::dot3(g, d);
    for (int c = 0; c < 3; c++)
        foot[c] = x[0][c] * (1 - *r) / 2 + x[1][c] * (1 + *r) / 2;
}

// Looks for the r where the offset d is perpendicular to the tangent t, by Newton steps on dot(d,
// t) from the middle node. The derivative of that product is dot(c2, d) - dot(t, t).
void vis_LineQuadProject(const double x[3][3], const double p[3], double* r, double foot[3], int* flag)
{
    *r = 0;
    *flag = 0;
    // Second derivative of the curve, constant along a quadratic line. Node 1 is the middle node
    // in this ordering.
    double c2[3];
    for (int c = 0; c < 3; c++)
        c2[c] = x[0][c] - 2 * x[1][c] + x[2][c];
    for (int it = 0; it < vis_invmap::maxSteps; it++)
    {
        double N[3], dN[3], t[3];
        vis_LineShapeFuncOrder(0, 3, N, dN, *r);
        for (int c = 0; c < 3; c++)
        {
            foot[c] = N[0] * x[0][c] + N[1] * x[1][c] + N[2] * x[2][c];
            t[c] = dN[0] * x[0][c] + dN[1] * x[1][c] + dN[2] * x[2][c];
        }
        const double d[3] = {p[0] - foot[0], p[1] - foot[1], p[2] - foot[2]};
        // plain Gauss-Newton first, the curvature term once near
        const double a = (it < 2 ? 0.0 : vis_invmap::dot3(c2, d)) - vis_invmap::dot3(t, t);
        if (a == 0.0)
        {
            *flag = 1;
            return;
        }
        const double dlt = -vis_invmap::dot3(d, t) / a;
        // Returning before the update keeps foot and r a matching pair, as foot was evaluated at
        // this r.
        if (fabs(dlt) < 1e-8)
            return;
        *r += dlt;
    }
    *flag = 1;
}

// The edges from node 0 form the rows of A, and rs solves d = rs * A. For nodes (0,0), (2,0),
// (0,4) and p = (1,1), the inverse is diag(0.5, 0.25) and rs is (0.5, 0.25). A zero determinant
// leaves rs as it was.
void vis_TriLinearInvMapPlane(const double x[3][2], const double p[2], double rs[2], int* flag)
{
    const double A[4] = {x[1][0] - x[0][0], x[1][1] - x[0][1], x[2][0] - x[0][0], x[2][1] - x[0][1]};
    double Ainv[4], det = 0;
    vut_invMat2d(0, A, Ainv, &det);
    if (det == 0.0)
    {
        *flag = 1;
        return;
    }
    *flag = 0;
    const double d[2] = {p[0] - x[0][0], p[1] - x[0][1]};
    for (int k = 0; k < 2; k++)
        rs[k] = d[0] * Ainv[k] + d[1] * Ainv[2 + k];
}

void vis_TriLinearProject(const double x[3][3], const double p[3], double rs[2], double foot[3], int* flag)
{
    double A[9];
    for (int c = 0; c < 3; c++)
    {
        A[c] = x[1][c] - x[0][c];
        A[3 + c] = x[2][c] - x[0][c];
    }
    // The normal as third row makes the system square. Its coordinate takes up the part of d that
    // is off the plane and is never computed, so rs belongs to the perpendicular foot. The
    // determinant equals the squared length of the normal, which is 0 for collinear nodes.
    vis_invmap::cross3(A, A + 3, A + 6);
    double Ainv[9], det = 0;
    vut_invMat3d(0, A, Ainv, &det);
    if (det == 0.0)
    {
        *flag = 1;
        return;
    }
    *flag = 0;
    const double d[3] = {p[0] - x[0][0], p[1] - x[0][1], p[2] - x[0][2]};
    for (int k = 0; k < 2; k++)
        rs[k] = d[0] * Ainv[k] + d[1] * Ainv[3 + k] + d[2] * Ainv[6 + k];
    for (int c = 0; c < 3; c++)
        foot[c] = (1 - rs[0] - rs[1]) * x[0][c] + rs[0] * x[1][c] + rs[1] * x[2][c];
}

void vis_TetLinearInvMap(const double x[4][3], const double p[3], double rst[3], int* flag)
{
    double A[9];
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            A[3 * r + c] = x[r + 1][c] - x[0][c];
    double Ainv[9], det = 0;
    vut_invMat3d(0, A, Ainv, &det);
    // The determinant is negative for the opposite node order, which is accepted; only an exact
    // zero fails.
    if (det == 0.0)
    {
        *flag = 1;
        return;
    }
    *flag = 0;
    const double d[3] = {p[0] - x[0][0], p[1] - x[0][1], p[2] - x[0][2]};
    for (int k = 0; k < 3; k++)
        rst[k] = d[0] * Ainv[k] + d[1] * Ainv[3 + k] + d[2] * Ainv[6 + k];
}

// Finds where d is perpendicular to both tangents, starting at the centroid. H holds the
// derivatives of dot(tr, d) and dot(ts, d): the tangent products alone for the first five passes,
// then with the curvature terms added unless that has been given up.
void vis_TriQuadProject(const double x[6][3], const double p[3], double rs[2], double foot[3], int* flag)
{
    using vis_invmap::dot3;
    rs[0] = rs[1] = 1.0 / 3.0;
    *flag = 0;
    bool gaussNewton = false;
    double xrr[3] = {0, 0, 0}, xss[3] = {0, 0, 0}, xrs[3] = {0, 0, 0};
    for (int it = 0; it < vis_invmap::maxSteps; it++)
    {
        double N[6], dN[6][2], tr[3], ts[3];
        vis_TriSerendipShapeFunc(0, 3, rs, N, &dN[0][0]);
        for (int c = 0; c < 3; c++)
        {
            foot[c] = tr[c] = ts[c] = 0;
            for (int i = 0; i < 6; i++)
            {
                foot[c] += N[i] * x[i][c];
                tr[c] += dN[i][0] * x[i][c];
                ts[c] += dN[i][1] * x[i][c];
            }
            if (!gaussNewton)
            {
                // Second derivatives of the surface, the same at every rs. They fix the node
                // order: 3 lies between corners 0 and 1, 4 between 1 and 2, 5 between 2 and 0.
                xrr[c] = 4 * (x[0][c] + x[1][c] - 2 * x[3][c]);
                xss[c] = 4 * (x[0][c] + x[2][c] - 2 * x[5][c]);
                xrs[c] = 4 * (x[0][c] - x[3][c] + x[4][c] - x[5][c]);
            }
        }
        const double d[3] = {p[0] - foot[0], p[1] - foot[1], p[2] - foot[2]};
        double H11 = -dot3(tr, tr), H12 = -dot3(tr, ts), H22 = -dot3(ts, ts);
        if (it > 4 && !gaussNewton)
        {
            H11 += dot3(xrr, d);
            H12 += dot3(xrs, d);
            H22 += dot3(xss, d);
        }
        const double D = H11 * H22 - H12 * H12;
        if (D == 0.0)
        {
            *flag = 1;
            return;
        }
        // With tangent products only, D cannot be negative in exact arithmetic. The continue keeps
        // rs and spends one pass to rebuild H without curvature.
        if (D < 0.0)
        {
            // the full Hessian lost its definiteness: stay with Gauss-Newton
            gaussNewton = true;
            continue;
        }
        const double gr = dot3(tr, d), gs = dot3(ts, d);
        const double dr = (H22 * gr - H12 * gs) / D, ds = (H11 * gs - H12 * gr) / D;
        if (fabs(dr) < 1e-8 && fabs(ds) < 1e-8)
            return;
        // Outside the triangle a step below 1e-5 is accepted once five passes are done; inside,
        // 1e-8 is always required.
        const bool outside = rs[0] < 0 || rs[1] < 0 || 1 - rs[0] - rs[1] < 0;
        if (it > 4 && outside && fabs(dr) < 1e-5 && fabs(ds) < 1e-5)
            return;
        rs[0] -= dr;
        rs[1] -= ds;
        if (fabs(rs[0]) > 1e12 || fabs(rs[1]) > 1e12)
        {
            *flag = 1;
            return;
        }
    }
    *flag = 1;
}

// Gauss-Newton on the bilinear surface from its centre. Each pass projects p onto the tangent
// plane at the current foot, by the same normal-row system as the flat triangle, and moves rs by
// the two in-plane coordinates.
void vis_QuadBilinearProject(const double x[4][3], const double p[3], double rs[2], double foot[3],
                             int* flag)
{
    rs[0] = rs[1] = 0;
    *flag = 0;
    for (int it = 0; it < vis_invmap::maxSteps; it++)
    {
        double N[4], dN[4][2], A[9];
        vis_QuadSerendipShapeFunc(0, 2, rs, N, &dN[0][0]);
        for (int c = 0; c < 3; c++)
        {
            foot[c] = A[c] = A[3 + c] = 0;
            for (int i = 0; i < 4; i++)
            {
                foot[c] += N[i] * x[i][c];
                A[c] += dN[i][0] * x[i][c];
                A[3 + c] += dN[i][1] * x[i][c];
            }
        }
        vis_invmap::cross3(A, A + 3, A + 6);
        double Ainv[9], det = 0;
        vut_invMat3d(0, A, Ainv, &det);
        // The determinant is a squared length, so anything not above 0 means parallel or zero
        // tangents; the negated test catches NaN too.
        if (!(det > 0.0))
        {
            *flag = 1;
            return;
        }
        const double d[3] = {p[0] - foot[0], p[1] - foot[1], p[2] - foot[2]};
        double dlt[2];
        for (int k = 0; k < 2; k++)
            dlt[k] = d[0] * Ainv[k] + d[1] * Ainv[3 + k] + d[2] * Ainv[6 + k];
        if (fabs(dlt[0]) < 1e-8 && fabs(dlt[1]) < 1e-8)
            return;
        rs[0] += dlt[0];
        rs[1] += dlt[1];
        // Stops a runaway iteration before the values grow useless.
        if (fabs(rs[0]) > 1e12 || fabs(rs[1]) > 1e12)
        {
            *flag = 1;
            return;
        }
    }
    *flag = 1;
}

void vut_nearestPointf(int n, const float pts[][3], const float p[3], int* index, float nearest[3],
                       float offset[3], float radius, int* found)
{
    *found = 0;
    float best = 0;
    for (int i = 0; i < n; i++)
    {
        const float v[3] = {p[0] - pts[i][0], p[1] - pts[i][1], p[2] - pts[i][2]};
        const float dist = (float)sqrt((double)v[0] * v[0] + (double)v[1] * v[1] + (double)v[2] * v[2]);
        // The radius is inclusive and ties keep the earlier point. With radius 2 and distances 2,
        // 1, 1, the first point is taken, the second replaces it, the third is skipped, and index
        // is 2.
        if (dist > radius || (*found && !(dist < best)))
            continue;
        *index = i + 1;
        for (int c = 0; c < 3; c++)
        {
            nearest[c] = pts[i][c];
            offset[c] = v[c];
        }
        *found = 1;
        best = dist;
    }
}
