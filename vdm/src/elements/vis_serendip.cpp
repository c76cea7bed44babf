/* Serendipity node values to the full-grid numbering of the same shape and
   order. Full-grid nodes on a serendipity node copy it; the others take the
   serendipity interpolation at their natural point, except a few rows whose
   weights are fixed by convention (see the overrides below). */
#include "vis_rewrite.h"

#include "vis_midside.h"
#include "vis_natcoords.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"

#include <cmath>

namespace vis_serendip_detail
{
const int MAXS = 32; /* the cubic serendipity hexahedron */
const int MAXF = 64; /* the full 4 x 4 x 4 hexahedron */

// The tolerance absorbs rounding, since coordinates such as 1/3 may be reached by different sums.
bool same(const double a[3], const double b[3])
{
    return std::fabs(a[0] - b[0]) < 1e-9 && std::fabs(a[1] - b[1]) < 1e-9 &&
           std::fabs(a[2] - b[2]) < 1e-9;
}

int findNode(const double (*xyz)[3], int n, const double x[3])
{
    for (int i = 0; i < n; i++)
        if (same(xyz[i], x))
            return i;
    return -1;
}

// Row p of w holds the weights of the ns serendipity nodes for full-grid node p; sx and fx are the
// natural coordinates of the two node sets.
struct Tables
{
    int shape, order, ns, nf, ncorner;
    double sx[MAXS][3];
    double fx[MAXF][3];
    double w[MAXF][MAXS];
    bool corner[MAXS];
};

/* The centre of a cubic triangle: -11/48 of each corner, 9/32 of each of
   the six edge nodes. corners are serendipity positions. */
void triangleCentre(Tables& t, const int corners[3])
{
    double c[3] = {0, 0, 0};
    // The centre is found as the mean of the corners, so the same code serves a flat triangle and
    // any triangular face of a solid.
    for (int i = 0; i < 3; i++)
        for (int k = 0; k < 3; k++)
            c[k] += t.sx[corners[i]][k] / 3.0;
    int p = findNode(t.fx, t.nf, c);
    if (p < 0)
        return;
    // build has already filled this row from the shape functions, so it is cleared first. The new
    // weights sum to 1: 3 * -11/48 + 6 * 9/32 = -0.6875 + 1.6875.
    for (int q = 0; q < t.ns; q++)
        t.w[p][q] = 0.0;
    for (int i = 0; i < 3; i++)
    {
        t.w[p][corners[i]] = -11.0 / 48.0;
        const double* a = t.sx[corners[i]];
        const double* b = t.sx[corners[(i + 1) % 3]];
        for (int s = 1; s <= 2; s++)
        {
            double x[3];
            for (int k = 0; k < 3; k++)
                x[k] = a[k] + (b[k] - a[k]) * s / 3.0;
            int q = findNode(t.sx, t.ns, x);
            if (q >= 0)
                t.w[p][q] = 9.0 / 32.0;
        }
    }
}

bool build(int shape, int order, Tables& t)
{
    t.shape = shape;
    t.order = order;
    // This comparison relies on the solid shape constants being numbered from the tetrahedron
    // upwards, after the surfaces.
    int fmaxk = shape >= SYS_SHAPE_TETRAHEDRON ? order : 0;
    vis_ElemNodeNum(shape, order, 0, 0, &t.ns);
    vis_ElemNodeNum(shape, order, order, fmaxk, &t.nf);
    vis_ShapeCornerNum(shape, 0, &t.ncorner);
    // The counts are checked before coordinates are written into the fixed arrays of Tables.
    if (t.ns < 1 || t.ns > MAXS || t.nf < 1 || t.nf > MAXF)
        return false;
    vis_ElemNatCoords(shape, order, 0, 0, t.sx);
    vis_ElemNatCoords(shape, order, order, fmaxk, t.fx);
    for (int q = 0; q < t.ns; q++)
        t.corner[q] = q < t.ncorner;
    for (int p = 0; p < t.nf; p++)
    {
        for (int q = 0; q < t.ns; q++)
            t.w[p][q] = 0.0;
        int q = findNode(t.sx, t.ns, t.fx[p]);
        // A coinciding node gets a single weight of 1, which makes the final sum a plain copy.
        if (q >= 0)
        {
            t.w[p][q] = 1.0;
            continue;
        }
        if (shape <= SYS_SHAPE_QUADRILATERAL)
            vis_ElemShapeFunc2D(1, shape, order, 0, t.fx[p], t.w[p], nullptr);
        else
            vis_ElemShapeFunc3D(1, shape, order, 0, 0, t.fx[p], t.w[p], nullptr);
    }

    /* Rows fixed by convention rather than by the serendipity functions. */
    if (order == 4)
    {
        int nface = 1;
        if (shape >= SYS_SHAPE_TETRAHEDRON)
            vis_ShapeFaceNum(shape, 0, &nface);
        for (int f = 0; f < nface; f++)
        {
            // A surface triangle is its own single face with corners 0 1 2. A quadrilateral also
            // keeps cn = 3 here, so the shape is tested as well; the pyramid's triangular faces
            // are left out by the same test.
            int cn = 3, cx[4] = {0, 1, 2, 0};
            if (shape >= SYS_SHAPE_TETRAHEDRON)
                vis_ElemFaceCorners(shape, 2, 0, 0, f, &cn, cx);
            if (cn == 3 && (shape == SYS_SHAPE_TRIANGLE || shape == SYS_SHAPE_TETRAHEDRON ||
                            shape == SYS_SHAPE_PENTAHEDRON))
                triangleCentre(t, cx);
        }
    }
    if (shape == SYS_SHAPE_PYRAMID && order == 3)
    {
        double c[3] = {0, 0, 0};
        for (int i = 0; i < 4; i++)
            for (int k = 0; k < 3; k++)
                c[k] += t.sx[i][k] / 4.0;
        int p = findNode(t.fx, t.nf, c);
        if (p >= 0)
        {
            // The centre of the base becomes the mean of its four corners; midside nodes get no
            // weight.
            for (int q = 0; q < t.ns; q++)
                t.w[p][q] = q < 4 ? 0.25 : 0.0;
        }
    }
    if (shape == SYS_SHAPE_PENTAHEDRON && order == 4)
    {
        /* the axis nodes at z = -1/3 and 1/3 */
        for (int side = 0; side < 2; side++)
        {
            double z = side ? 1.0 / 3.0 : -1.0 / 3.0;
            double znear = side ? 1.0 : -1.0;
            double c[3] = {1.0 / 3.0, 1.0 / 3.0, z};
            int p = findNode(t.fx, t.nf, c);
            if (p < 0)
                continue;
            // The three nodes at height z give 3 * 1/3 = 1. On each end triangle the corners and
            // edge nodes cancel: 3 * -3/8 + 6 * 3/16 = 0 and 3 * -3/16 + 6 * 3/32 = 0. Nodes at
            // the other inner height keep weight 0.
            for (int q = 0; q < t.ns; q++)
            {
                const double* x = t.sx[q];
                double wq = 0.0;
                if (std::fabs(x[2] - z) < 1e-9)
                    wq = 1.0 / 3.0;
                else if (std::fabs(x[2] - znear) < 1e-9)
                    wq = t.corner[q] ? -3.0 / 8.0 : 3.0 / 16.0;
                else if (std::fabs(x[2] + znear) < 1e-9)
                    wq = t.corner[q] ? -3.0 / 16.0 : 3.0 / 32.0;
                t.w[p][q] = wq;
            }
        }
    }
    return true;
}
} // namespace vis_serendip_detail

void vis_ElemSerendipToFullf(int shape, int maxi, int maxj, int maxk, int ncomp, float src[],
                             float dst[])
{
    using namespace vis_serendip_detail;
    (void)maxk;
    int order = maxi == 0 ? 2 : maxi;
    if (shape < SYS_SHAPE_TRIANGLE || shape > SYS_SHAPE_HEXAHEDRON || order < 2 || order > 4 ||
        ncomp <= 0)
        return;
    Tables t;
    if (!build(shape, order, t))
        return;
    // Bits above the low 16 of maxj are the midside flags; the low part is not used.
    int flags = maxj & ~0xFFFF;
    int nreduced = t.ns;
    if (flags)
        vis_ElemNodeNum(shape, order, flags, 0, &nreduced);
    // src holds nreduced rows, fewer than t.ns when flagged edges lack midside nodes.
    if (nreduced < 1 || nreduced > t.ns)
        return;
    /* one component at a time, so the working copy stays one element long */
    float in[MAXS], full[MAXS];
    for (int c = 0; c < ncomp; c++)
    {
        // dst must not overlap src: results for one component are written before the next
        // component is read.
        for (int q = 0; q < nreduced; q++)
            in[q] = src[(long)q * ncomp + c];
        if (flags)
            vis_ElemFillMidsideValuesf(shape, order, flags, 0, 1, in, full);
        else
            for (int q = 0; q < t.ns; q++)
                full[q] = in[q];
        for (int p = 0; p < t.nf; p++)
        {
            // The sum is kept in double and rounded to float once, at the end.
            double v = 0.0;
            for (int q = 0; q < t.ns; q++)
                v += t.w[p][q] * full[q];
            dst[(long)p * ncomp + c] = (float)v;
        }
    }
}

void vis_SurfSerendipToFullf(int shape, int maxi, int maxj, int ncomp, float src[], float dst[])
{
    // Solids are turned away here, since the general routine would accept them.
    if (shape != SYS_SHAPE_TRIANGLE && shape != SYS_SHAPE_QUADRILATERAL)
        return;
    vis_ElemSerendipToFullf(shape, maxi, maxj, 0, ncomp, src, dst);
}
