/*
 * Measures linear elements from corner coordinates alone; nothing is kept between calls. The
 * public functions build edge vectors with the small vector helpers and pass them to shared
 * routines: one corner-angle formula serves the face and single-corner functions, and one triangle
 * measure serves both triangles and quadrilaterals. Solids are judged by their smallest corner
 * Jacobian determinant against a reference volume built from the longest edge, tetrahedra by
 * volume against edge lengths. The two quadrilateral split functions rate each diagonal by the
 * smallest angle in its two triangles, one from squared lengths in space, the other from sines in
 * the xy plane.
 */
#include "vis_quality.h"

#include "vis_facegeom.h"
#include "vis_jacobian.h"
#include "vis_natcoords.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"

#include <math.h>

namespace vis_quality
{
const double pi = 3.141592653589793, twoPi = 6.283185307179586, halfPi = 1.5707963267948966,
             threeHalfPi = 4.71238898038469, fiveHalfPi = 7.853981633974483;

inline void sub(const double* a, const double* b, double c[3])
{
    for (int k = 0; k < 3; k++)
        c[k] = a[k] - b[k];
}

inline void cross(const double a[3], const double b[3], double c[3])
{
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

inline double dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline double norm(const double a[3])
{
    return sqrt(dot(a, a));
}

// A zero vector is left as it is, so a collapsed edge does not cause a division by zero.
inline void unit(double v[3])
{
    const double l = norm(v);
    if (l != 0.0)
        for (int k = 0; k < 3; k++)
            v[k] /= l;
}

inline int faceCorners(int shape)
{
    return shape == SYS_SHAPE_QUADRILATERAL ? 4 : 3;
}

/* Angle at a corner from unit edge vectors u (in) and v (out); wide selects
   the branch set of the face routines, else that of the single corner. */
double cornerAngle(const double u[3], const double v[3], const double* n, bool wide)
{
    double c[3];
    cross(u, v, c);
    double s = norm(c);
    // Without n the sine stays non-negative, phi stays within 180 degrees and a reflex corner
    // cannot be told from a convex one.
    if (n && dot(c, n) < 0.0)
        s = -s;
    const double co = dot(u, v);
    double phi;
    if (wide)
    {
        double th;
        // Rounding can push the sine of two unit vectors just past 1, where asin has no result, so
        // these cases are set to a quarter turn directly.
        if (s < -1.0)
            th = threeHalfPi;
        else if (s > 1.0)
            th = fiveHalfPi;
        else
        {
            const double a = asin(s);
            // asin covers just a half circle; the sign of the cosine tells which half holds the
            // turn. For a turn of 120 degrees asin gives 60, and co < 0 turns it into 180 - 60.
            // The added full turn keeps the argument of fmod positive.
            if (co >= 0.0)
                th = a + twoPi;
            else if (a > 0.0)
                th = (halfPi - a) + halfPi + twoPi;
            else
                th = (-halfPi - (a + halfPi)) + twoPi;
        }
        phi = fmod(th, twoPi);
    }
    else
    {
        double th;
        if (s < -1.0)
            th = -halfPi;
        else if (s > 1.0)
            th = halfPi;
        else if (fabs(s) <= 1e-37)
            th = co < 0.0 ? -pi : 0.0;
        else
        {
            const double a = asin(s);
            th = co >= 0.0 ? a : (a > 0.0 ? pi - a : -pi - a);
        }
        phi = fmod(th + twoPi, twoPi);
    }
    double ang = 180.0 - phi * 180.0 / pi;
    if (ang < 0.0)
        ang += 360.0;
    return ang;
}

/* Shared walk of the two face-angle routines; proj projects each edge into
   the plane normal to n before scaling. */
void faceAngles(int shape, const double* n, const double* p, double* len, double* ang, int* imax,
                double* max, bool proj)
{
    const int k = faceCorners(shape);
    double e[4][3], nu[3] = {0, 0, 0};
    // The projection reads n without a test, so n may be null only when proj is false.
    if (proj)
    {
        nu[0] = n[0], nu[1] = n[1], nu[2] = n[2];
        unit(nu);
    }
    for (int i = 0; i < k; i++)
    {
        sub(p + 3 * ((i + 1) % k), p + 3 * i, e[i]);
        if (proj)
        {
            const double d = dot(nu, e[i]);
            for (int m = 0; m < 3; m++)
                e[i][m] -= d * nu[m];
        }
        const double l = norm(e[i]);
        // The length is stored before the edge is scaled to 1; with proj it would be that of the
        // projected edge.
        if (len)
            len[i] = l;
        if (l != 0.0)
            for (int m = 0; m < 3; m++)
                e[i][m] /= l;
    }
    // Corner c lies between edges c - 1 and c, so the walk starts at corner 1 and reaches corner 0
    // last through the modulo. As a tie keeps the earlier find, a square reports corner 1 as its
    // largest.
    for (int i = 1; i <= k; i++)
    {
        const int c = i % k;
        const double a = cornerAngle(e[i - 1], e[c], n, true);
        ang[c] = a;
        if (i == 1 || a > *max)
        {
            *imax = c;
            *max = a;
        }
    }
}

/* Triangle quality of corners a, b, c, signed by n when L is not 0. */
double triQuality(const double* pa, const double* pb, const double* pc, const double* n, double L)
{
    // The cross product is twice the area, and the factor 2 * sqrt(3) makes the equilateral
    // triangle score 1: with side 1, 0.8660254 * 3.4641016 / 3 = 1. L only selects the signed form
    // and is not divided out, so n has to be of unit length for that scale to hold. Coinciding
    // corners give 0.
    double e1[3], e2[3], e3[3], c[3];
    sub(pb, pa, e1);
    sub(pc, pa, e2);
    sub(pc, pb, e3);
    cross(e1, e2, c);
    const double A = L == 0.0 ? norm(c) : dot(c, n);
    const double S = dot(e1, e1) + dot(e2, e2) + dot(e3, e3);
    return S != 0.0 ? A * 3.4641016 / S : 0.0;
}

double quadQuality(const double* n, const double* p, double L)
{
    double u[3];
    // Without a usable normal the cross product of the diagonals stands in for it, which orients
    // the four corner triangles against a common side.
    if (L != 0.0)
        u[0] = n[0], u[1] = n[1], u[2] = n[2];
    else
    {
        double d1[3], d2[3];
        sub(p + 6, p, d1);
        sub(p + 9, p + 3, d2);
        cross(d1, d2, u);
        unit(u);
    }
    double qmax = -1.0, qmin = 1.0;
    int neg = 0;
    for (int i = 0; i < 4; i++)
    {
        // Passing norm(u) makes triQuality fall back to unsigned areas when the diagonals are
        // parallel and u is zero.
        const double qi =
            triQuality(p + 3 * i, p + 3 * ((i + 1) % 4), p + 3 * ((i + 2) % 4), u, norm(u));
        if (qi > qmax)
            qmax = qi;
        if (qi < qmin)
            qmin = qi;
        if (qi < 0.0)
            neg++;
    }
    double M[4][3];
    for (int i = 0; i < 4; i++)
        for (int m = 0; m < 3; m++)
            M[i][m] = (p[3 * i + m] + p[3 * ((i + 1) % 4) + m]) / 2;
    // These join the midpoints of opposite sides; they are perpendicular in a rectangle, where the
    // term below adds its full 0.2.
    double d1[3], d2[3];
    sub(M[2], M[0], d1);
    sub(M[3], M[1], d2);
    unit(d1);
    unit(d2);
    // A corner triangle of a square scores 0.8660254, so this factor lifts it to 1.
    double q = qmin * 1.1547005;
    q = 0.8 * q + 0.2 * (1.0 - fabs(dot(d1, d2)));
    double len[4], ang[4], amax = 0.0;
    int imax = 0;
    faceAngles(SYS_SHAPE_QUADRILATERAL, u, p, len, ang, &imax, &amax, false);
    // The angle term is 1 at a largest angle of 90 degrees, 0 at 180 and negative beyond. The
    // small share of qmax is added on top, so a unit square ends at about 1.00009.
    q = 0.8 * q + 0.2 * (1.0 - (amax - 90.0) / 90.0) + 0.0001 * qmax;
    // One inverted corner triangle costs nothing extra here; each further one takes off 1.
    if (neg > 1)
        q -= neg - 1;
    return q;
}

// The triple product of the edges from corner 0 is six times the signed volume.
double tet6(const double* p)
{
    double e1[3], e2[3], e3[3], c[3];
    sub(p + 3, p, e1);
    sub(p + 6, p, e2);
    sub(p + 9, p, e3);
    cross(e1, e2, c);
    return dot(c, e3);
}

double solidQuality(int shape, const double* p)
{
    int nc = 0, ne = 0;
    vis_ShapeCornerNum(shape, 2, &nc);
    vis_ShapeEdgeNum(shape, 2, &ne);
    double nat[8][3] = {};
    vis_ElemNatCoords(shape, 2, 0, 0, nat);
    // For a pyramid the apex is passed over, and the reference volume below is divided by 4 to
    // match.
    const int examined = shape == SYS_SHAPE_PYRAMID ? 4 : nc;
    double qmin = 0.0;
    for (int i = 0; i < examined; i++)
    {
        double d[8][3] = {}, J[9], Ji[9], det;
        vis_ElemShapeFunc3D(2, shape, 2, 0, 0, nat[i], nullptr, &d[0][0]);
        vis_ElemJacobian(nc, d, (const double(*)[3])p, J);
        // Only the determinant is used; the inverse in Ji is discarded.
        vut_invMat3d(1, J, Ji, &det);
        if (i == 0 || det < qmin)
            qmin = det;
    }
    double lmax = 0.0;
    for (int e = 0; e < ne; e++)
    {
        int num = 0, ix[4] = {};
        vis_ElemEdgeNodes(shape, 2, 0, 0, e, &num, ix);
        if (num < 2)
            continue;
        double v[3];
        // First and last node of the edge are its ends, so l is the straight distance between
        // them.
        sub(p + 3 * ix[num - 1], p + 3 * ix[0], v);
        const double l = norm(v);
        if (l > lmax)
            lmax = l;
    }
    // The reference is a volume scaled by the cube of the longest edge, shared out over the
    // examined corners: a hexahedron with longest edge 2 gives w = 8 / 8 = 1. The sign of qmin is
    // kept, so a negative corner determinant makes the quality negative.
    double V;
    if (shape == SYS_SHAPE_PENTAHEDRON)
        V = lmax * 1.299038106 * lmax * lmax;
    else if (shape == SYS_SHAPE_HEXAHEDRON)
        V = lmax * lmax * lmax;
    else
        V = lmax * 1.4142135623730951 * lmax * lmax * 0.25;
    const double w = V / examined;
    return w != 0.0 ? qmin / w : 0.0;
}

/* Score of the triangle with edge slots A, B and diagonal D (squared). */
double splitScore(double A, double B, double D, bool keep)
{
    // All inputs are squared lengths. With the edges sorted, Z is the shortest side and (X + Y -
    // Z) / sqrt(XY) is, by the law of cosines, twice the cosine of the smallest angle. In half a
    // unit square A = B = 1 and D = 2 give 2 / sqrt(2) = 1.414, an angle of 45 degrees.
    double Ap, Bp;
    if (keep || B <= A)
        Ap = A, Bp = B;
    else
        Ap = B, Bp = A;
    double X, Y, Z;
    if (D < Bp)
        X = Ap, Y = Bp, Z = D;
    else
        X = Ap, Y = D, Z = Bp;
    const double XY = X * Y;
    return XY == 0.0 ? halfPi : (X + Y - Z) / sqrt(XY);
}

double splitAngle(double c1, double c2, double sigma)
{
    // The greater cosine belongs to the smaller angle, so this picks the worse of the two
    // triangles. The clamps keep acos within its domain after rounding.
    double a = 0.5 * (c1 > c2 ? c1 : c2);
    if (a > 1.0)
        a = 1.0;
    if (a < -1.0)
        a = -1.0;
    const double deg = acos(a) * 180.0 / pi;
    // sigma is the dot product of the two triangle normals; unless it is positive, the score is
    // negated.
    return sigma <= 0.0 ? -deg : deg;
}

inline double cross2(const double u[2], const double v[2])
{
    return u[0] * v[1] - u[1] * v[0];
}

/* Which cross product scores a triangle: 0 B shortest, 1 A shortest, 2 the
   diagonal strictly shorter than the shorter edge. */
int sineCase(double A, double B, double D)
{
    const double Bp = B <= A ? B : A;
    if (D < Bp)
        return 2;
    return B <= A ? 0 : 1;
}
} // namespace vis_quality

void vis_EdgeLengthRange(int shape, const double p[], double* min, double* max)
{
    static const int edges[8] = {0, 1, 3, 4, 6, 8, 9, 12};
    // Codes outside the table, and code 0, give no edges and leave *min and *max unwritten.
    const int m = shape >= 0 && shape < 8 ? edges[shape] : 0;
    for (int i = 0; i < m; i++)
    {
        double v[3];
        vis_quality::sub(p + 3 * ((i + 1) % m), p + 3 * i, v);
        const double d = vis_quality::norm(v);
        if (i == 0)
            *min = *max = d;
        else if (d < *min)
            *min = d;
        else if (d > *max)
            *max = d;
    }
}

void vis_FaceEdgeLengths(int shape, const double p[], double len[], int* imax, double* max)
{
    const int k = vis_quality::faceCorners(shape);
    for (int i = 0; i < k; i++)
    {
        double v[3];
        vis_quality::sub(p + 3 * ((i + 1) % k), p + 3 * i, v);
        len[i] = vis_quality::norm(v);
        if (i == 0 || len[i] > *max)
        {
            *imax = i;
            *max = len[i];
        }
    }
}

void vis_FaceCornerAngles(int shape, const double n[3], const double p[], double len[],
                          double ang[], int* imax, double* max)
{
    vis_quality::faceAngles(shape, n, p, len, ang, imax, max, false);
}

void vis_FaceCornerAnglesProj(int shape, const double n[3], const double p[], double ang[],
                              int* imax, double* max)
{
    vis_quality::faceAngles(shape, n, p, nullptr, ang, imax, max, true);
}

void vis_CornerAngleProj(const double n[3], const double p[9], double* ang)
{
    double nu[3] = {n[0], n[1], n[2]}, u[3], v[3];
    vis_quality::unit(nu);
    // The corner measured is the first point: the incoming edge starts at the third point and the
    // outgoing one leads to the second.
    vis_quality::sub(p, p + 6, u);
    vis_quality::sub(p + 3, p, v);
    double* both[2] = {u, v};
    for (double* e : both)
    {
        const double d = vis_quality::dot(nu, e);
        for (int m = 0; m < 3; m++)
            e[m] -= d * nu[m];
        vis_quality::unit(e);
    }
    *ang = vis_quality::cornerAngle(u, v, n, false);
}

void vis_ElemShapeQuality(int shape, const double n[3], const double p[], double* q)
{
    // A null or zero normal gives L = 0, which selects the unsigned measures for triangles and
    // quadrilaterals.
    const double L = n ? vis_quality::norm(n) : 0.0;
    switch (shape)
    {
    case SYS_SHAPE_TRIANGLE:
        *q = vis_quality::triQuality(p, p + 3, p + 6, n, L);
        break;
    case SYS_SHAPE_QUADRILATERAL:
        *q = vis_quality::quadQuality(n, p, L);
        break;
    case SYS_SHAPE_TETRAHEDRON:
    {
        static const int e[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
        double S = 0.0;
        for (auto& ed : e)
        {
            double v[3];
            vis_quality::sub(p + 3 * ed[1], p + 3 * ed[0], v);
            S += vis_quality::dot(v, v);
        }
        // Squaring the triple product removes the orientation, so the result is never negative. A
        // regular tetrahedron of edge 1 has S = 6 and D * D = 0.5, hence 432 * 0.5 / 216 = 1.
        const double S3 = S * S * S, D = vis_quality::tet6(p);
        *q = S3 != 0.0 ? 432.0 * D * D / S3 : 0.0;
        break;
    }
    case SYS_SHAPE_PYRAMID:
    case SYS_SHAPE_PENTAHEDRON:
    case SYS_SHAPE_HEXAHEDRON:
        *q = vis_quality::solidQuality(shape, p);
        break;
    default:
        break;
    }
}

void vis_TriRightObtuse(const double p[9], int* imax, double* max2, int* notAcute, int* right)
{
    double l[3];
    for (int i = 0; i < 3; i++)
    {
        double v[3];
        vis_quality::sub(p + 3 * ((i + 1) % 3), p + 3 * i, v);
        l[i] = vis_quality::dot(v, v);
    }
    int im = 0;
    for (int i = 1; i < 3; i++)
        if (l[i] > l[im])
            im = i;
    *imax = im;
    *max2 = l[im];
    // s is the sum of the other two squared sides, which by Pythagoras equals the greatest in a
    // right triangle. Sides 3, 4, 5 give s = 25, and 25 lies between 24.5 and 25.5, so both flags
    // are set; the 2 percent band applies to squares, not lengths.
    const double s = l[0] + l[1] + l[2] - l[im];
    *notAcute = *right = 0;
    if (0.98 * s < l[im] && l[im] < 1.02 * s)
        *notAcute = *right = 1;
    else if (l[im] >= 1.02 * s)
        *notAcute = 1;
}

void vis_TriLongestEdgeHeight(const double p[9], double* lmax, double* h)
{
    int im = 0;
    // Starting below zero makes the first edge count even when its length is 0, so im and best
    // match.
    double best = -1.0;
    for (int i = 0; i < 3; i++)
    {
        double v[3];
        vis_quality::sub(p + 3 * ((i + 1) % 3), p + 3 * i, v);
        const double l = vis_quality::norm(v);
        if (l > best)
            best = l, im = i;
    }
    *lmax = best;
    if (best == 0.0)
    {
        *h = 0.0;
        return;
    }
    // The third corner lies opposite the longest edge; removing its component along that edge
    // leaves the height. Sides 3, 4, 5 give lmax = 5 and h = 2.4.
    const double* P0 = p + 3 * im;
    double u[3], w[3], r[3];
    vis_quality::sub(p + 3 * ((im + 1) % 3), P0, u);
    vis_quality::unit(u);
    vis_quality::sub(p + 3 * ((im + 2) % 3), P0, w);
    const double t = vis_quality::dot(w, u);
    for (int m = 0; m < 3; m++)
        r[m] = w[m] - t * u[m];
    *h = vis_quality::norm(r);
}

void vis_QuadSplitAngles(const double p[12], double* a1, double* a2, int* split)
{
    double e[4][3], l[4], g[3], h[3];
    for (int i = 0; i < 4; i++)
    {
        vis_quality::sub(p + 3 * ((i + 1) % 4), p + 3 * i, e[i]);
        l[i] = vis_quality::dot(e[i], e[i]);
    }
    vis_quality::sub(p + 6, p, g);
    vis_quality::sub(p + 9, p + 3, h);
    const double d02 = vis_quality::dot(g, g), d13 = vis_quality::dot(h, h);
    double c01[3], c23[3], c30[3], c12[3];
    vis_quality::cross(e[0], e[1], c01);
    vis_quality::cross(e[2], e[3], c23);
    vis_quality::cross(e[3], e[0], c30);
    vis_quality::cross(e[1], e[2], c12);
    // Each product compares the normals of the two triangles a diagonal makes: s1 for diagonal
    // 0-2, s2 for 1-3. It is positive when they face the same way.
    const double s1 = vis_quality::dot(c01, c23), s2 = vis_quality::dot(c30, c12);
    const double c1 = vis_quality::splitScore(l[0], l[1], d02, s1 == 0.0);
    const double c2 = vis_quality::splitScore(l[2], l[3], d02, false);
    const double c3 = vis_quality::splitScore(l[1], l[2], d13, s2 == 0.0);
    const double c4 = vis_quality::splitScore(l[0], l[3], d13, false);
    *a1 = vis_quality::splitAngle(c1, c2, s1);
    *a2 = vis_quality::splitAngle(c3, c4, s2);
    *split = *a2 <= *a1 ? 2 : 1;
}

void vis_QuadSplitSines2D(const double p[12], double* a1, double* a2, int* split)
{
    double e[4][2], l[4], g[2], h[2];
    auto unit2 = [](double v[2])
    {
        const double n = sqrt(v[0] * v[0] + v[1] * v[1]);
        if (n != 0.0)
            v[0] /= n, v[1] /= n;
    };
    for (int i = 0; i < 4; i++)
    {
        const int j = (i + 1) % 4;
        e[i][0] = p[3 * j] - p[3 * i];
        e[i][1] = p[3 * j + 1] - p[3 * i + 1];
        // Squared lengths are taken before scaling, since sineCase compares sides while the cross
        // products need unit vectors. z is ignored throughout.
        l[i] = e[i][0] * e[i][0] + e[i][1] * e[i][1];
        unit2(e[i]);
    }
    g[0] = p[6] - p[0], g[1] = p[7] - p[1];
    h[0] = p[9] - p[3], h[1] = p[10] - p[4];
    const double d02 = g[0] * g[0] + g[1] * g[1], d13 = h[0] * h[0] + h[1] * h[1];
    unit2(g);
    unit2(h);
    using vis_quality::cross2;
    using vis_quality::sineCase;
    // Each row holds the sines at the corners opposite B, opposite A and opposite the diagonal, in
    // the order sineCase numbers them. The shortest side faces the smallest angle, at most 60
    // degrees, so asin recovers it without ambiguity. Counter-clockwise triangles give positive
    // sines, and the final scores are in radians.
    const double s01[3] = {cross2(e[0], g), cross2(g, e[1]), cross2(e[0], e[1])};
    const double s23[3] = {cross2(g, e[2]), cross2(e[3], g), cross2(e[2], e[3])};
    const double s12[3] = {cross2(e[1], h), cross2(h, e[2]), cross2(e[1], e[2])};
    const double s03[3] = {cross2(e[0], h), cross2(h, e[3]), cross2(e[3], e[0])};
    const double t1 = s01[sineCase(l[0], l[1], d02)], t2 = s23[sineCase(l[2], l[3], d02)];
    const double t3 = s12[sineCase(l[1], l[2], d13)], t4 = s03[sineCase(l[0], l[3], d13)];
    *a1 = asin(t1 < t2 ? t1 : t2);
    *a2 = asin(t3 < t4 ? t3 : t4);
    *split = *a2 <= *a1 ? 2 : 1;
}
