/*
 * Computes quality measures of single elements from corner coordinates: aspect ratios, dihedral
 * sines, warp, skew and a characteristic length. The measures build edge vectors with sub, take
 * normals with cross and unit, and compare directions through dot products. unit and absCos let
 * zero vectors pass without dividing, so collapsed elements reach defined fallbacks in the
 * callers. The last functions work on topology and natural coordinates instead of geometry.
 * Nothing is kept between calls; results go out through pointers.
 */
#include "vis_shapemeasure.h"

#include "vis_natcoords.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"

#include <math.h>

namespace vis_shapemeasureimpl
{
const double degrees = 57.29577951308232;

inline void sub(const double* a, const double* b, double* r)
{
    r[0] = a[0] - b[0];
    r[1] = a[1] - b[1];
    r[2] = a[2] - b[2];
}

// r must not overlap a or b, because r[0] is written before a[0] and b[0] are read for the other
// components.
inline void cross(const double* a, const double* b, double* r)
{
    r[0] = a[1] * b[2] - a[2] * b[1];
    r[1] = a[2] * b[0] - a[0] * b[2];
    r[2] = a[0] * b[1] - a[1] * b[0];
}

inline double dot(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline double length(const double* a)
{
    return sqrt(dot(a, a));
}

/* Normalises when not zero. */
inline void unit(double* a)
{
    double l = length(a);
    if (l != 0.0)
    {
        a[0] /= l;
        a[1] /= l;
        a[2] /= l;
    }
}

/* The longest of n edges (first on ties). */
int longest(const double (*e)[3], int n, double* len)
{
    // At least one edge is required, since e[0] is read before the loop.
    int best = 0;
    *len = length(e[0]);
    for (int k = 1; k < n; k++)
    {
        double l = length(e[k]);
        if (l > *len)
        {
            *len = l;
            best = k;
        }
    }
    return best;
}

// A zero height gives 1e12 in the direct form and 0 in the inverse form. The sign of H is passed
// on, which the tetrahedron measure uses to show orientation.
double ratio(double L, double H, int inverse)
{
    if (inverse)
        return L != 0.0 ? H / L : 0.0;
    return H != 0.0 ? L / H : 1.0e12;
}

// Expects unit vectors, as it doesn't divide by their lengths. Rounding can push the dot product
// just past 1, where acos would return NaN, hence the clamp. A zero vector left by unit gives a
// dot product of 0 and so 90 degrees.
double clampedAngle(const double* a, const double* b)
{
    double c = dot(a, b);
    if (c > 1.0)
        c = 1.0;
    if (c < -1.0)
        c = -1.0;
    return acos(c) * degrees;
}

/* |cos| of the angle between two directions, 0 when one is zero. */
double absCos(const double* a, const double* b)
{
    double la = length(a), lb = length(b);
    if (la == 0.0 || lb == 0.0)
        return 0.0;
    double c = fabs(dot(a, b)) / (la * lb);
    return c > 1.0 ? 1.0 : c;
}
} // namespace vis_shapemeasureimpl

void vis_TriAspect(double x[3][3], int inverse, int* edge, double* value)
{
    using namespace vis_shapemeasureimpl;
    double e[3][3];
    sub(x[0], x[1], e[0]);
    sub(x[1], x[2], e[1]);
    sub(x[2], x[0], e[2]);
    double L;
    *edge = longest(e, 3, &L);
    double n[3];
    cross(e[0], e[1], n);
    /* vertex opposite each edge, and a point of that edge */
    const int opp[3] = {2, 0, 1}, on[3] = {0, 1, 2};
    double H = 0.0;
    for (int k = 0; k < 3; k++)
    {
        double m[3], d[3];
        // n x e[k] lies in the plane and is perpendicular to the edge, so projecting onto it gives
        // the height. Sides of 3, 5 and 4 have heights 4, 2.4 and 3, so the ratio is 5 / 2.4,
        // about 2.08. Collinear points make n and all heights 0.
        cross(n, e[k], m);
        unit(m);
        sub(x[opp[k]], x[on[k]], d);
        double h = fabs(dot(d, m));
        if (k == 0 || h < H)
            H = h;
    }
    *value = ratio(L, H, inverse);
}

void vis_TetAspect(double x[4][3], int inverse, int* edge, double* value)
{
    using namespace vis_shapemeasureimpl;
    double e[6][3];
    sub(x[0], x[1], e[0]);
    sub(x[1], x[2], e[1]);
    sub(x[2], x[0], e[2]);
    sub(x[0], x[3], e[3]);
    sub(x[1], x[3], e[4]);
    sub(x[2], x[3], e[5]);
    double L;
    *edge = longest(e, 6, &L);
    double n[4][3];
    // n[k] is normal to the face opposite corner k. The factor order in n[0] decides the sign of
    // h[0], the only height whose sign is used.
    cross(e[5], e[4], n[0]);
    cross(e[3], e[5], n[1]);
    cross(e[4], e[3], n[2]);
    cross(e[2], e[0], n[3]);
    double h[4];
    for (int k = 0; k < 4; k++)
    {
        unit(n[k]);
        double d[3];
        // The second point must lie on the face opposite corner k. P0 serves for faces 1 to 3, but
        // P0 is itself the corner for k = 0, so P3 is used there.
        sub(x[k], x[k == 0 ? 3 : 0], d);
        h[k] = dot(d, n[k]);
    }
    double H = fabs(h[0]);
    for (int k = 1; k < 4; k++)
        if (fabs(h[k]) < H)
            H = fabs(h[k]);
    if (h[0] < 0.0)
        H = -H;
    *value = ratio(L, H, inverse);
}

void vis_TetDihedral(double x[4][3], int mode, double s[6], int* edge, double* smallest)
{
    using namespace vis_shapemeasureimpl;
    static const int faces[4][3] = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
    // Rows follow the edge numbering of ends, and each names the two faces sharing that edge. The
    // order of the two faces sets the direction of the cross product and with it the sign of the
    // result, so the three tables have to change together.
    static const int atEdge[6][2] = {{0, 1}, {0, 3}, {0, 2}, {1, 2}, {3, 1}, {2, 3}};
    static const int ends[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
    double n[4][3];
    for (int f = 0; f < 4; f++)
    {
        double a[3], b[3];
        sub(x[faces[f][1]], x[faces[f][0]], a);
        sub(x[faces[f][2]], x[faces[f][0]], b);
        cross(a, b, n[f]);
        unit(n[f]);
    }
    double v[6];
    for (int k = 0; k < 6; k++)
    {
        double c[3], d[3];
        cross(n[atEdge[k][0]], n[atEdge[k][1]], c);
        sub(x[ends[k][0]], x[ends[k][1]], d);
        // For unit normals the length of the cross product is the sine of the angle between the
        // faces. It is positive when the product points along the edge vector and negative when
        // the element is inverted. Being a sine, it can't tell 80 from 100 degrees.
        v[k] = length(c);
        if (dot(d, c) < 0.0)
            v[k] = -v[k];
    }
    if (mode == 0 || mode == 1)
        for (int k = 0; k < 6; k++)
        {
            double t = v[k];
            if (mode == 1)
            {
                if (t > 1.0)
                    t = 1.0;
                if (t < -1.0)
                    t = -1.0;
                // The clamp above keeps rounding from handing asin a value past 1, which would
                // give NaN. The result is in radians, and tiny values of either sign become a
                // plain 0.
                t = fabs(t) < 1.0e-37 ? 0.0 : asin(t);
            }
            s[k] = t;
        }
    *edge = 0;
    *smallest = s[0];
    for (int k = 1; k < 6; k++)
        if (s[k] < *smallest)
        {
            *smallest = s[k];
            *edge = k;
        }
}

void vis_QuadWarp(double x[4][3], double* angle02, double* angle13, double* warp)
{
    using namespace vis_shapemeasureimpl;
    // Each diagonal splits the quadrilateral into two triangles, and the angle between their
    // normals is the fold along it. This first pair shares diagonal 1-3, the second 0-2. On a unit
    // square with P2 raised by 1 the angles are about 54.7 and 60 degrees, so warp is 60.
    double a[3], b[3], n1[3], n2[3];
    sub(x[1], x[0], a);
    sub(x[3], x[0], b);
    cross(a, b, n1);
    sub(x[3], x[2], a);
    sub(x[1], x[2], b);
    cross(a, b, n2);
    unit(n1);
    unit(n2);
    *angle13 = clampedAngle(n1, n2);
    sub(x[2], x[1], a);
    sub(x[0], x[1], b);
    cross(a, b, n1);
    sub(x[0], x[3], a);
    sub(x[2], x[3], b);
    cross(a, b, n2);
    unit(n1);
    unit(n2);
    *angle02 = clampedAngle(n1, n2);
    *warp = *angle02 > *angle13 ? *angle02 : *angle13;
}

void vis_ElemSkew(int shape, double x[][3], double* skew)
{
    using namespace vis_shapemeasureimpl;
    *skew = 0.0;
    int m = shape == SYS_SHAPE_TRIANGLE ? 3 : shape == SYS_SHAPE_QUADRILATERAL ? 4 : 0;
    if (m == 0)
        return;
    double mid[4][3];
    for (int i = 0; i < m; i++)
        for (int k = 0; k < 3; k++)
            mid[i][k] = 0.5 * (x[i][k] + x[(i + 1) % m][k]);
    // c keeps the largest cosine, which belongs to the angle farthest from 90 degrees. A triangle
    // compares each median with the line joining the midpoints of the adjacent sides, a
    // quadrilateral its two midlines. A rectangle gives 0, a parallelogram with 60 degree corners
    // 30.
    double c = 0.0;
    if (m == 3)
    {
        for (int j = 0; j < 3; j++)
        {
            /* the opposite edge of corner j starts at j+1; its adjacent
               edges are j and j-1 */
            double med[3], par[3];
            sub(mid[(j + 1) % 3], x[j], med);
            sub(mid[j], mid[(j + 2) % 3], par);
            double cj = absCos(med, par);
            if (cj > c)
                c = cj;
        }
    }
    else
    {
        double a[3], b[3];
        sub(mid[2], mid[0], a);
        sub(mid[3], mid[1], b);
        c = absCos(a, b);
    }
    *skew = fabs(acos(c) * degrees - 90.0);
}

void vis_ElemCharLength(int shape, double* length, double size)
{
    // Each case inverts the size formula of the regular shape: a triangle's area is sqrt(3) / 4 *
    // a * a, a tetrahedron's volume sqrt(2) / 12 * a^3.
    switch (shape)
    {
    case SYS_SHAPE_LINE:
        *length = size;
        break;
    case SYS_SHAPE_TRIANGLE:
        *length = sqrt(4.0 * size / sqrt(3.0));
        break;
    case SYS_SHAPE_QUADRILATERAL:
        *length = sqrt(size);
        break;
    case SYS_SHAPE_TETRAHEDRON:
        *length = cbrt(12.0 * size / sqrt(2.0));
        break;
    case SYS_SHAPE_PYRAMID:
        *length = cbrt(6.0 * size / sqrt(2.0));
        break;
    case SYS_SHAPE_PENTAHEDRON:
        *length = cbrt(4.0 * size / sqrt(3.0));
        break;
    default:
        *length = 0.0;
    }
}

void vis_ElemEdgeNatPoint(int shape, int maxi, int maxj, int edge, double rs[2], double t)
{
    /* plane elements of up to four nodes per edge; the line functions follow
       the edge's own nodes, since an edge without its midside nodes or the
       short side of a full grid has fewer than maxi */
    double nat[64][3];
    int ix[8];
    int num = 0;
    double values[8] = {0.0};
    vis_ElemNatCoords(shape, maxi, maxj, 0, nat);
    vis_ElemEdgeNodes(shape, maxi, maxj, 0, edge, &num, ix);
    // The 1 asks for values only, so no derivative array is passed. values starts at 0, so an
    // entry that isn't written adds nothing to the sums.
    vis_LineShapeFunc(1, num, values, NULL, t);
    rs[0] = 0.0;
    rs[1] = 0.0;
    for (int k = 0; k < num && k < 8; k++)
    {
        rs[0] += values[k] * nat[ix[k]][0];
        rs[1] += values[k] * nat[ix[k]][1];
    }
}

void vut_smallestThree(int n, const int ids[], int out[3])
{
    // ids[3] is read only when n is 4; any other n is taken as 3. The insertion sort keeps
    // duplicates: 9, 4, 7, 2 gives 2, 4, 7.
    int v[4] = {ids[0], ids[1], ids[2], n == 4 ? ids[3] : 0};
    int m = n == 4 ? 4 : 3;
    for (int i = 1; i < m; i++)
        for (int j = i; j > 0 && v[j] < v[j - 1]; j--)
        {
            int s = v[j];
            v[j] = v[j - 1];
            v[j - 1] = s;
        }
    out[0] = v[0];
    out[1] = v[1];
    out[2] = v[2];
}

void vis_TriNatCheck(double rst[3], int* edge, int* second, int* third)
{
    rst[2] = 1.0 - rst[0] - rst[1];
    *edge = 0;
    *second = 0;
    *third = 0;
    static const int edgeOf[3] = {3, 1, 2};
    // Ties keep the lower index. With r = s = 0.5 the third coordinate is 0, so edge is 2.
    // Negative coordinates also count as small, so points outside report an edge too.
    int small = 0;
    for (int k = 1; k < 3; k++)
        if (rst[k] < rst[small])
            small = k;
    if (rst[small] < 0.01)
        *edge = edgeOf[small];
}
