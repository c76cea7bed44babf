/* vis_pointinv.cpp - Newton inversion of line, surface and solid maps. */
#include "vis_pointinv.h"

#include "vis_jacinv.h"
#include "vis_jacobian.h"
#include "vis_natclamp.h"
#include "vis_polyinv.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"
#include "vut_matrix.h"

#include <math.h>

namespace vis_pointinv
{
const int maxSteps = 20;
// Measured against the step in natural coordinates, not against the distance to the point, so it
// does not depend on the size of the element.
const double tol = 1e-8;
const double third = 1.0 / 3.0;

/* start, lower bound, upper bound per shape code 0 to 9 */
const double domain[10][3][3] = {
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {{0, 0, 0}, {-1, 0, 0}, {1, 0, 0}},
    {{third, third, 0}, {0, 0, 0}, {1, 1, 0}},
    {{0, 0, 0}, {-1, -1, 0}, {1, 1, 0}},
    {{0.25, 0.25, 0.25}, {0, 0, 0}, {1, 1, 1}},
    {{0, 0, -0.6}, {-1, -1, -1}, {1, 1, 1}},
    {{third, third, 0}, {0, 0, -1}, {1, 1, 1}},
    {{0, 0, 0}, {-1, -1, -1}, {1, 1, 1}},
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
};

// Codes outside 0 to 9 share row 0, which keeps the table lookup in range.
const double (*row(int shape))[3]
{
    return domain[(shape >= 0 && shape < 10) ? shape : 0];
}

/* The working arrays are fixed; an element past them has no answer. */
const int lineCap = 4, surfCap = 16, solidCap = 64;

// The overloads from here to clamp let one template serve both precisions: the type of x selects
// the kernel, while weights and results stay double.
inline void position(int n, const double* x, const double* w, double out[3])
{
    vut_centroidWeighted(n, x, w, out);
}
inline void position(int n, const float* x, const double* w, double out[3])
{
    vut_centroidWeightedfd(n, x, w, out);
}
inline void tangent(int n, const double* w, const double* x, double t[3])
{
    vut_interpPoint(n, w, reinterpret_cast<const double(*)[3]>(x), t);
}
inline void tangent(int n, const double* w, const float* x, double t[3])
{
    vut_interpPointfd(n, w, reinterpret_cast<const float(*)[3]>(x), t);
}
// Views the flat arrays as rows, two derivatives and three coordinates per node, so both must be
// tightly packed.
inline void jacSurf(int n, const double* d, const double* x, double T[6])
{
    vis_ElemJacobianSurf(n, reinterpret_cast<const double(*)[2]>(d),
                         reinterpret_cast<const double(*)[3]>(x), T);
}
inline void jacSurf(int n, const double* d, const float* x, double T[6])
{
    vis_ElemJacobianSurffd(n, reinterpret_cast<const double(*)[2]>(d),
                           reinterpret_cast<const float(*)[3]>(x), T);
}
inline void jacSolid(int n, const double* d, const double* x, double J[9])
{
    vis_ElemJacobian(n, reinterpret_cast<const double(*)[3]>(d), reinterpret_cast<const double(*)[3]>(x),
                     J);
}
inline void jacSolid(int n, const double* d, const float* x, double J[9])
{
    vis_ElemJacobianfd(n, reinterpret_cast<const double(*)[3]>(d), reinterpret_cast<const float(*)[3]>(x),
                       J);
}
inline void clamp(int shape, double* xi, const double* lo, const double* hi, int* flag)
{
    vis_ShapeNatClamp(shape, xi, lo, hi, flag);
}
inline void clamp(int shape, float* xi, const float* lo, const float* hi, int* flag)
{
    vis_ShapeNatClampf(shape, xi, lo, hi, flag);
}

/* The iterate stays in double for both precisions; the float form starts
   from the start point as a float. */
template <typename T> double startValue(double v)
{
    // Among the starts in the table only 1/3 and -0.6 change in the round trip through float; 0
    // and 0.25 are exact.
    return (double)(T)v;
}

template <typename T>
void lineProject(int n, const T* x, const T* p, T* r, T* rc, T* foot, int* status)
{
    *status = 1;
    // Any n below 2 is treated as 2, so x must hold at least two nodes.
    const int nn = n > 2 ? n : 2;
    double xi = 0.0;
    double X[3] = {0, 0, 0};
    if (nn <= lineCap)
    {
        double N[lineCap] = {0, 0, 0, 0}, dN[lineCap] = {0, 0, 0, 0};
        for (int it = 0; it < maxSteps; it++)
        {
            vis_LineShapeFunc(0, nn, N, dN, xi);
            position(nn, x, N, X);
            double t[3], tinv[3], len = 0.0;
            tangent(nn, dN, x, t);
            vut_invMat13d(0, t, tinv, &len);
            // Written as a negation so that a NaN length also stops the loop. Status is then still
            // 1.
            if (!(len > 0.0))
                break;
            const double dlt = (p[0] - X[0]) * tinv[0] + (p[1] - X[1]) * tinv[1] + (p[2] - X[2]) * tinv[2];
            // Tested before the step is added, so xi and X belong to the same evaluation when the
            // loop ends. With nodes at x = 0 and 4 and the point at x = 3, the first pass steps xi
            // from 0 to 0.5 and the second finds a zero step.
            if (fabs(dlt) < tol)
            {
                *status = 0;
                break;
            }
            xi += dlt;
        }
    }
    *r = (T)xi;
    *rc = (T)xi;
    for (int c = 0; c < 3; c++)
        foot[c] = (T)X[c];
    // Without convergence the outputs keep the last iterate, unclamped; with more than four nodes
    // they are all 0.
    if (*status != 0)
        return;
    int end = -1;
    if (xi < -1.0)
    {
        *rc = (T)-1;
        end = 0;
    }
    else if (xi > 1.0)
    {
        *rc = (T)1;
        end = nn - 1;
    }
    // Beyond an end the foot is copied from the end node, which avoids rounding in the shape
    // functions. r keeps the unclamped value, so the caller can see how far outside the point
    // lies.
    if (end >= 0)
    {
        for (int c = 0; c < 3; c++)
            foot[c] = x[3 * end + c];
        *status = -1;
    }
}

/* Surfaces (dim 2) and solids (dim 3) share the scheme; only the
   Jacobian's third row differs. */
template <typename T>
void invMap(int dim, int shape, int maxi, int maxj, int maxk, int n, const T* x, const T* p, T* xiOut,
            T* xiClamp, T* pos, int* status)
{
    *status = 1;
    const double(*tab)[3] = row(shape);
    double xi[3] = {0, 0, 0};
    for (int k = 0; k < dim; k++)
    {
        xi[k] = startValue<T>(tab[0][k]);
        xiOut[k] = (T)xi[k];
    }
    double X[3] = {0, 0, 0};
    const int cap = dim == 2 ? surfCap : solidCap;
    // Any other node count skips the iteration, leaving status 1, the start point in both
    // coordinate outputs and a zero position.
    if (n >= 1 && n <= cap)
    {
        // Sized for solids, three derivatives per node; surfaces pack two per node into the front
        // of dN.
        double N[solidCap], dN[3 * solidCap];
        for (int it = 0; it < maxSteps; it++)
        {
            double J[9], Jinv[9], det = 0.0;
            if (dim == 2)
            {
                vis_ElemShapeFunc2D(0, shape, maxi, maxj, xi, N, dN);
                jacSurf(n, dN, x, J);
                // The cross product of the two tangents fills the third row and makes J square.
                // The part of the offset along the normal then falls into the third component,
                // which is never used, so a point off the surface is projected onto it. The
                // determinant is the squared length of this row, hence positive unless the
                // tangents are parallel or zero.
                J[6] = J[1] * J[5] - J[2] * J[4];
                J[7] = J[2] * J[3] - J[0] * J[5];
                J[8] = J[0] * J[4] - J[1] * J[3];
            }
            else
            {
                vis_ElemShapeFunc3D(0, shape, maxi, maxj, maxk, xi, N, dN);
                jacSolid(n, dN, x, J);
            }
            position(n, x, N, X);
            /* an iterate that already maps onto the point needs no step, even
               where the map is singular (the apex of a pyramid, the collapsed
               corner of a quadrilateral) */
            const double d[3] = {p[0] - X[0], p[1] - X[1], p[2] - X[2]};
            if (d[0] == 0.0 && d[1] == 0.0 && d[2] == 0.0)
            {
                *status = 0;
                break;
            }
            vut_invMat3d(0, J, Jinv, &det);
            // For solids this also turns away iterates where the element is inside out; the
            // negated form catches NaN as well.
            if (!(det > 0.0))
                break;
            double dlt[3];
            bool small = true;
            for (int k = 0; k < dim; k++)
            {
                // The rows of J are natural directions, so the offset multiplies the inverse from
                // the left, running down column k.
                dlt[k] = d[0] * Jinv[k] + d[1] * Jinv[3 + k] + d[2] * Jinv[6 + k];
                if (!(fabs(dlt[k]) < tol))
                    small = false;
            }
            // The last small step is not added, so X still matches xi.
            if (small)
            {
                *status = 0;
                break;
            }
            for (int k = 0; k < dim; k++)
                xi[k] += dlt[k];
        }
    }
    // Three entries even for surfaces, because the clamp takes three; the third stays 0 and lies
    // within its bounds.
    T c[3] = {0, 0, 0};
    for (int k = 0; k < dim; k++)
    {
        xiOut[k] = (T)xi[k];
        c[k] = (T)xi[k];
    }
    if (pos)
        for (int k = 0; k < 3; k++)
            pos[k] = (T)X[k];
    // A polyhedron's second coordinate carries a sub-cell index in tens, so a value such as 20.3
    // is valid and must not meet the box limits of 0 to 1.
    if (*status == 0 && shape != SYS_SHAPE_POLYGON && shape != SYS_SHAPE_POLYHEDRON)
    {
        T lo[3], hi[3];
        for (int k = 0; k < 3; k++)
        {
            // The margin keeps a point on the boundary inside when the iteration ends a hair
            // beyond it. In float, 1 + 1e-8 rounds back to 1, while 0 - 1e-8 survives.
            lo[k] = (T)(tab[1][k] - 1e-8);
            hi[k] = (T)(tab[2][k] + 1e-8);
        }
        clamp(shape, c, lo, hi, status);
    }
    for (int k = 0; k < dim; k++)
        xiClamp[k] = c[k];
}
} // namespace vis_pointinv

void vis_LineProject(int n, const double x[], const double p[3], double* r, double* rc, double foot[3],
                     int* status)
{
    vis_pointinv::lineProject(n, x, p, r, rc, foot, status);
}

void vis_LineProjectf(int n, const float x[], const float p[3], float* r, float* rc, float foot[3],
                      int* status)
{
    vis_pointinv::lineProject(n, x, p, r, rc, foot, status);
}

void vis_ElemInvMap2D(int shape, int maxi, int maxj, int n, const double x[], const double p[3],
                      double rs[2], double rsc[2], double pos[3], int* status)
{
    // Polygons have their own inversion, which takes the list length from maxi; n is not used for
    // them.
    if (shape == SYS_SHAPE_POLYGON)
        vis_PolygonInvMap(maxi, x, p, rs, rsc, pos, status);
    else
        vis_pointinv::invMap(2, shape, maxi, maxj, 0, n, x, p, rs, rsc, pos, status);
}

void vis_ElemInvMap2Df(int shape, int maxi, int maxj, int n, const float x[], const float p[3],
                       float rs[2], float rsc[2], float pos[3], int* status)
{
    if (shape == SYS_SHAPE_POLYGON)
        vis_PolygonInvMapf(maxi, x, p, rs, rsc, pos, status);
    else
        vis_pointinv::invMap(2, shape, maxi, maxj, 0, n, x, p, rs, rsc, pos, status);
}

void vis_ElemInvMap3D(int shape, int maxi, int maxj, int maxk, int n, const double x[],
                      const double p[3], double rst[3], double rstc[3], int* status)
{
    // The template argument is spelled out because T cannot be deduced from nullptr. The null pos
    // makes invMap skip the position output.
    vis_pointinv::invMap<double>(3, shape, maxi, maxj, maxk, n, x, p, rst, rstc, nullptr, status);
}

void vis_ElemInvMap3Df(int shape, int maxi, int maxj, int maxk, int n, const float x[],
                       const float p[3], float rst[3], float rstc[3], int* status)
{
    vis_pointinv::invMap<float>(3, shape, maxi, maxj, maxk, n, x, p, rst, rstc, nullptr, status);
}
