/*
 * Gives the element checks sizes, volumes, corner Jacobians and face angles, mostly by passing the
 * call on, and lowers high-order elements to four nodes per direction. For the latter, reducible
 * decides whether a form qualifies, and reduce places each new node as a sum of the old ones
 * weighted by lagrange. The float and double entry points share that template, but only the double
 * one reports whether anything was written.
 */
#include "vis_elemchkgeom.h"

#include "vis_deriv.h"
#include "vis_facegeom.h"
#include "vis_quality.h"
#include "vis_shape.h"
#include "vis_shapemeasure.h"

#include "vis_natcoords.h"

#include <math.h>

#include <vector>

// The cube root keeps the sign: a hexahedron volume of 27 gives 3, and -8 gives -2.
void vut_sizeFromMeasure(int shape, double* size, double measure)
{
    // The one shape where the two rules part: the characteristic length
    // gives a hexahedron 0, the size its edge.
    if (shape == SYS_SHAPE_HEXAHEDRON)
        *size = cbrt(measure);
    else
        vis_ElemCharLength(shape, size, measure);
}

void vis_ElemCornerJacSolid(int cornersOnly, int shape, int maxi, int maxj, int maxk,
                            const double x[][3], double vals[], int* bad)
{
    vis_ElemNodeJacobianDets(cornersOnly, shape, maxi, maxj, maxk, x, vals, bad);
}

void vut_solidVolume(int ncorner, const double p[], double* volume)
{
    *volume = 0.0;
    if (ncorner == 4 || ncorner == 5 || ncorner == 6 || ncorner == 8)
        vis_SolidVolume(ncorner, p, volume);
}

void vut_faceAngles(int shape, const double n[3], const double p[], double len[], double ang[],
                    int* imax, double* max)
{
    vis_FaceCornerAngles(shape, n, p, len, ang, imax, max);
}

namespace vis_elemchkgeom
{
/* Lagrange weight at r of the node at c among m equally spaced points
   on -1..1 */
double lagrange(int m, double c, double r)
{
    double w = 1.0;
    for (int k = 0; k < m; k++)
    {
        const double ck = m > 1 ? -1.0 + 2.0 * k / (m - 1) : 0.0;
        // Skips the node's own factor, which would divide by zero; the tolerance absorbs rounding
        // between c and ck. For m = 3, c = 0 and r = 0.5 the factors are 1.5 and 0.5, so the
        // weight is 0.75.
        if (fabs(ck - c) < 1.0e-9)
            continue;
        w *= (r - ck) / (c - ck);
    }
    return w;
}

bool reducible(int shape, int maxi, int maxj, int maxk)
{
    // Only the low 16 bits of maxj are used as a node count. The node count and coordinate queries
    // in reduce still get the full value.
    const int mj = maxj & 0xffff;
    if (shape == SYS_SHAPE_LINE)
        return maxi > 4;
    // One direction above 4 is enough: a 5 x 2 quadrilateral qualifies and comes out as 4 x 4.
    if (shape == SYS_SHAPE_QUADRILATERAL)
        return mj != 0 && maxi >= 2 && mj >= 2 && (maxi > 4 || mj > 4);
    if (shape == SYS_SHAPE_HEXAHEDRON)
        return mj != 0 && maxi >= 2 && mj >= 2 && maxk >= 2 && (maxi > 4 || mj > 4 || maxk > 4);
    return false;
}

template <typename T>
bool reduce(int shape, int maxi, int maxj, int maxk, const T x[][3], T out[][3])
{
    if (!reducible(shape, maxi, maxj, maxk))
        return false;
    const int counts[3] = {maxi, maxj & 0xffff, maxk};
    const int ndir = shape == SYS_SHAPE_LINE ? 1 : (shape == SYS_SHAPE_QUADRILATERAL ? 2 : 3);
    int n = 0, nr = 0;
    vis_ElemNodeNum(shape, maxi, maxj, maxk, &n);
    vis_ElemNodeNum(shape, 4, ndir > 1 ? 4 : 0, ndir > 2 ? 4 : 0, &nr);
    if (n < 1 || nr < 1 || nr > 64)
        return false;
    std::vector<double> nat((size_t)n * 3, 0.0);
    double rnat[64][3] = {};
    vis_ElemNatCoords(shape, maxi, maxj, maxk, (double(*)[3])nat.data());
    vis_ElemNatCoords(shape, 4, ndir > 1 ? 4 : 0, ndir > 2 ? 4 : 0, rnat);
    // Sums are kept in double even for float input. The array out must not overlap x, which is
    // read in full again for each new node.
    for (int q = 0; q < nr; q++)
    {
        double p[3] = {0, 0, 0};
        for (int j = 0; j < n; j++)
        {
            double w = 1.0;
            for (int d = 0; d < ndir; d++)
                w *= lagrange(counts[d], nat[(size_t)j * 3 + d], rnat[q][d]);
            for (int k = 0; k < 3; k++)
                p[k] += w * x[j][k];
        }
        for (int k = 0; k < 3; k++)
            out[q][k] = (T)p[k];
    }
    return true;
}
} // namespace vis_elemchkgeom

void vis_ElemReduceOrder(int shape, int maxi, int maxj, int maxk, const float x[][3], float out[][3])
{
    vis_elemchkgeom::reduce(shape, maxi, maxj, maxk, x, out);
}

void vis_ElemReduceOrderdv(int shape, int maxi, int maxj, int maxk, const double x[][3],
                           double out[][3], int* done)
{
    *done = vis_elemchkgeom::reduce(shape, maxi, maxj, maxk, x, out) ? 1 : 0;
}
