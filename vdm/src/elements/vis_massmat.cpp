/*
 * Multiplies nodal fields by the consistent mass matrix of one element, or solves for the field
 * behind given nodal loads, without handing the matrix to the caller. An entry point samples the
 * element into a Sampled on its stack: shape-function values and a scaled weight at the rule
 * points. The product works straight from those samples, while the solve sums them into a packed
 * symmetric matrix and factorises it. An element that does not fit the scratch leaves the node
 * count at 0, and the results are then zeroed instead.
 */
#include "vis_massmat.h"

#include "vis_intrule.h"
#include "vis_jacinv.h"
#include "vis_jacobian.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"
#include "vut_array.h"
#include "vut_solve.h"

#include <math.h>

namespace vis_massmat
{
// A hexahedron with 3 rule points each way needs 27 points, and one with 4 nodes each way needs 64
// nodes. The samplers turn an element away before it can overrun arrays of these sizes.
const int maxNodes = 64, maxPoints = 27;

/* Shape-function values and the point factor s at every rule point. nodes
   stays 0 when the element is outside the scratch. */
struct Sampled
{
    int nodes = 0;
    int npts = 0;
    // Neither array is initialised: only the first npts rows, and the first nodes columns of N,
    // hold values.
    double N[maxPoints][maxNodes];
    double s[maxPoints];
};

// A solve needs more points than a product. Each point adds a rank-one term to the matrix, so
// fewer points than nodes cannot make it invertible. For 2 nodes the product takes 1 point and the
// solve takes 2.
void sampleLine(int n, bool solve, const double* coords, Sampled& S)
{
    const int nodes = n == 0 ? 2 : n;
    if (nodes < 1 || nodes > 4)
        return;
    // Set only after the range check, because a count above 0 tells multOrZero and solveOrZero
    // that there are samples to use.
    S.nodes = nodes;
    S.npts = solve ? nodes : (n == 0 ? 1 : n - 1);
    for (int i = 0; i < S.npts; i++)
    {
        double x = 0.0, w = 0.0, d[4] = {}, t[3];
        vis_GaussPoint(1, i, S.npts, &x, &w);
        for (int j = 0; j < nodes; j++)
            S.N[i][j] = 0.0;
        vis_LineShapeFunc(0, n, S.N[i], d, x);
        vut_interpPoint(nodes, d, (const double(*)[3])coords, t);
        // t is the derivative of position along the natural coordinate, so its length turns the
        // rule weight into a piece of real length.
        S.s[i] = w * sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
    }
}

void sampleSurf(int shape, int maxi, int maxj, const double* coords, Sampled& S)
{
    int n = 0, npts = 0;
    vis_ElemNodeNum(shape, maxi, maxj, 0, &n);
    if (n < 1 || n > 16)
        return;
    vis_SurfRuleNum(1, maxi <= 2 ? 2 : 3, shape, &npts);
    if (npts > maxPoints)
        return;
    // Both limits are tested before nodes is set, so a rule with too many points also ends in
    // zeros.
    S.nodes = n;
    S.npts = npts;
    for (int i = 0; i < npts; i++)
    {
        double xy[2] = {0, 0}, w[2] = {0, 0}, d[32] = {}, T[6], G[6], m;
        for (int j = 0; j < n; j++)
            S.N[i][j] = 0.0;
        vis_SurfGaussPoint(1, shape, i, npts, xy, w);
        vis_ElemShapeFunc2D(0, shape, maxi, maxj, xy, S.N[i], d);
        vis_ElemJacobianSurf(n, (const double(*)[2])d, (const double(*)[3])coords, T);
        vut_invMat23d(1, T, G, &m);
        // m is the area scale of the surface mapping. Its Jacobian is 2 by 3, so there is no plain
        // determinant to use.
        S.s[i] = w[0] * m * w[1];
    }
}

void sampleSolid(int shape, int maxi, int maxj, int maxk, const double* coords, Sampled& S)
{
    int n = 0, npts = 0;
    vis_ElemNodeNum(shape, maxi, maxj, maxk, &n);
    if (n < 1 || n > maxNodes)
        return;
    vis_SolidRuleNum(maxi <= 2 ? 2 : 3, shape, &npts);
    if (npts > maxPoints)
        return;
    S.nodes = n;
    S.npts = npts;
    for (int i = 0; i < npts; i++)
    {
        double xyz[3] = {0, 0, 0}, w[3] = {0, 0, 0}, d[3 * maxNodes] = {}, J[9], Ji[9], det;
        // The scratch starts with leftover values, so the row is cleared before the shape
        // functions are put in it.
        for (int j = 0; j < n; j++)
            S.N[i][j] = 0.0;
        vis_SolidGaussPoint(shape, i, npts, xyz, w);
        vis_ElemShapeFunc3D(0, shape, maxi, maxj, maxk, xyz, S.N[i], d);
        vis_ElemJacobian(n, (const double(*)[3])d, (const double(*)[3])coords, J);
        // Only the determinant is used, as the volume scale; the inverse in Ji is dropped.
        vut_invMat3d(1, J, Ji, &det);
        S.s[i] = w[0] * det * w[1] * w[2];
    }
}

void zero(int nodes, int ncomp, double* out)
{
    for (int k = 0; k < nodes * ncomp; k++)
        out[k] = 0.0;
}

// Applies the matrix without forming it: f is interpolated at each point, then spread back to the
// nodes with the same shape functions. For a 2-node line of length L there is one point with N =
// 0.5, 0.5 and s = L, so f = 1, 1 gives v = 1 and L/2 at each node. out is cleared before f is
// read, so the two must not overlap.
void mult(const Sampled& S, int ncomp, const double* f, double* out)
{
    zero(S.nodes, ncomp, out);
    for (int i = 0; i < S.npts; i++)
        for (int c = 0; c < ncomp; c++)
        {
            double v = 0.0;
            for (int j = 0; j < S.nodes; j++)
                v += S.N[i][j] * f[j * ncomp + c];
            for (int k = 0; k < S.nodes; k++)
                out[k * ncomp + c] += S.N[i][k] * v * S.s[i];
        }
}

void solve(const Sampled& S, int ncomp, const double* b, double* x)
{
    const int n = S.nodes;
    double M[maxNodes * (maxNodes + 1) / 2];
    vut_zeroDouble(M, n * (n + 1) / 2);
    for (int i = 0; i < S.npts; i++)
        for (int j = 0; j < n; j++)
            for (int k = 0; k <= j; k++)
                M[j * (j + 1) / 2 + k] += S.N[i][k] * S.N[i][j] * S.s[i];
    int singular = 0;
    // The matrix does not depend on the component, so one factorisation serves all ncomp
    // right-hand sides.
    vut_factorSymPacked(M, n, &singular);
    if (singular)
    {
        // A rank-deficient matrix has no answer to give; zeros are at least
        // recognisable, where the half-factorised matrix gave noise.
        zero(n, ncomp, x);
        return;
    }
    double r[maxNodes];
    for (int c = 0; c < ncomp; c++)
    {
        // The components are interleaved in b, and the solver works in place on a contiguous
        // vector, so each is gathered into r and scattered back afterwards.
        for (int j = 0; j < n; j++)
            r[j] = b[j * ncomp + c];
        vut_solveSymPacked(M, r, n);
        for (int j = 0; j < n; j++)
            x[j * ncomp + c] = r[j];
    }
}

// nodes is the caller's count, needed because S.nodes is 0 in just the case where the zeros must
// be written.
void multOrZero(const Sampled& S, int nodes, int ncomp, const double* f, double* out)
{
    if (S.nodes == 0)
        zero(nodes, ncomp, out);
    else
        mult(S, ncomp, f, out);
}

void solveOrZero(const Sampled& S, int nodes, int ncomp, const double* b, double* x)
{
    if (S.nodes == 0)
        zero(nodes, ncomp, x);
    else
        solve(S, ncomp, b, x);
}

/* Nodes of the element as the caller counts them, for the zero result. */
int nodeCount(int shape, int maxi, int maxj, int maxk)
{
    // Starts at 0 so that a shape for which no count is set makes zero write nothing.
    int n = 0;
    vis_ElemNodeNum(shape, maxi, maxj, maxk, &n);
    return n;
}
} // namespace vis_massmat

void vis_LineMassMult(int n, const double* coords, int ncomp, const double* f, double* out)
{
    if (ncomp <= 0 || n < 0)
        return;
    vis_massmat::Sampled S;
    vis_massmat::sampleLine(n, false, coords, S);
    // A line of 5 nodes is not sampled, yet its 5 * ncomp results are still cleared, so the count
    // comes from n and not from S.
    vis_massmat::multOrZero(S, n == 0 ? 2 : n, ncomp, f, out);
}

void vis_LineMassSolve(int n, const double* coords, int ncomp, const double* b, double* x)
{
    if (ncomp <= 0 || n < 0)
        return;
    vis_massmat::Sampled S;
    vis_massmat::sampleLine(n, true, coords, S);
    vis_massmat::solveOrZero(S, n == 0 ? 2 : n, ncomp, b, x);
}

void vis_SurfMassMult(int shape, int maxi, int maxj, const double* coords, int ncomp,
                      const double* f, double* out)
{
    if (ncomp <= 0)
        return;
    vis_massmat::Sampled S;
    vis_massmat::sampleSurf(shape, maxi, maxj, coords, S);
    vis_massmat::multOrZero(S, vis_massmat::nodeCount(shape, maxi, maxj, 0), ncomp, f, out);
}

void vis_SurfMassSolve(int shape, int maxi, int maxj, const double* coords, int ncomp,
                       const double* b, double* x)
{
    if (ncomp <= 0)
        return;
    vis_massmat::Sampled S;
    vis_massmat::sampleSurf(shape, maxi, maxj, coords, S);
    vis_massmat::solveOrZero(S, vis_massmat::nodeCount(shape, maxi, maxj, 0), ncomp, b, x);
}

void vis_SolidMassMult(int shape, int maxi, int maxj, int maxk, const double* coords, int ncomp,
                       const double* f, double* out)
{
    if (ncomp <= 0)
        return;
    vis_massmat::Sampled S;
    vis_massmat::sampleSolid(shape, maxi, maxj, maxk, coords, S);
    // out needs room for the full node count times ncomp even when the element is too large to
    // sample, since the zeros run to that length.
    vis_massmat::multOrZero(S, vis_massmat::nodeCount(shape, maxi, maxj, maxk), ncomp, f, out);
}

void vis_SolidMassSolve(int shape, int maxi, int maxj, int maxk, const double* coords, int ncomp,
                        const double* b, double* x)
{
    if (ncomp <= 0)
        return;
    vis_massmat::Sampled S;
    vis_massmat::sampleSolid(shape, maxi, maxj, maxk, coords, S);
    vis_massmat::solveOrZero(S, vis_massmat::nodeCount(shape, maxi, maxj, maxk), ncomp, b, x);
}

void vis_ElemFaceLoadNodal(int shape, int maxi, int maxj, const double* coords, int ncomp,
                           const double* values, double* out)
{
    /* the product with the face's consistent mass matrix is that integral */
    vis_SurfMassMult(shape, maxi, maxj, coords, ncomp, values, out);
}

void vis_LineNodalLoads(int n, const double* coords, int ncomp, const double* values,
                        double* out)
{
    /* the line's mass product uses that very rule */
    vis_LineMassMult(n, coords, ncomp, values, out);
}
