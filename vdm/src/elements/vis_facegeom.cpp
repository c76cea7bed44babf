/*
 * Computes normals, areas, volumes, tangents and segment distances straight from corner
 * coordinates. Most of the work sits in templates on the coordinate type, and the public functions
 * are thin float and double wrappers round them. In the float forms differences and cross products
 * are taken in float, while lengths are taken in double. Degenerate input is caught by comparing
 * with exact zero, after which a routine falls back to another vector, skips the piece or returns
 * early. No routine keeps state between calls.
 */
#include "vis_facegeom.h"

#include "vis_jacobian.h"
#include "vis_natcoords.h"

#include <math.h>

namespace vis_facegeom
{
template <typename T> inline void sub(const T* a, const T* b, T c[3])
{
    for (int k = 0; k < 3; k++)
        c[k] = a[k] - b[k];
}

// c must not be the same array as a or b, because c[0] is written before a[0] and b[0] are read
// for the other components.
template <typename T> inline void cross(const T a[3], const T b[3], T c[3])
{
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

inline bool isZero(const double v[3])
{
    return v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0;
}

// A zero vector stays zero instead of becoming NaN, so callers can pass degenerate results
// through.
inline void unit(double v[3])
{
    const double l = sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l != 0.0)
        for (int k = 0; k < 3; k++)
            v[k] /= l;
}

inline void clean(double v[3])
{
    for (int k = 0; k < 3; k++)
        if (fabs(v[k]) <= 1e-12)
            v[k] = 0.0;
}

// The two overloads let the templates pick the double or float library routine from the type of
// the edges.
inline void perp(const double a[3], const double b[3], double o[3])
{
    vut_perpVector(a, b, o);
}

inline void perp(const float a[3], const float b[3], double o[3])
{
    vut_perpVectorf(a, b, o);
}

/* Normal of a triangle or quadrilateral with the perpendicular fallback;
   differences and products in T, the result in double. */
template <typename T> void faceNormal(int ncorner, const T* p, double n[3])
{
    T e1[3], e2[3], c[3];
    if (ncorner == 3)
    {
        sub(p + 3, p, e1);
        sub(p + 6, p, e2);
    }
    else
    {
        // The cross product of the diagonals 0-2 and 1-3 uses all four corners, so a warped face
        // gets a normal between those of its halves. For the unit square the diagonals are (1, 1,
        // 0) and (-1, 1, 0), their product is (0, 0, 2) and the normal is (0, 0, 1).
        sub(p + 6, p, e1);
        sub(p + 9, p + 3, e2);
    }
    cross(e1, e2, c);
    for (int k = 0; k < 3; k++)
        n[k] = c[k];
    // Collinear or coincident corners give an exactly zero product; perp then supplies a direction
    // from the two edges.
    if (isZero(n))
        perp(e1, e2, n);
    unit(n);
}

// Same scheme as faceNormal, widened to segments, polygons and averaged node normals. With mode 0
// nodal is not read, and with any other mode p is not read.
template <typename T>
void faceNormalExt(int count, const T* p, int mode, const T* nodal, double n[3])
{
    if (mode != 0)
    {
        // The sum is not divided by count, since scaling to unit length removes that factor.
        // Normals that cancel exactly leave n at zero, with no fallback.
        n[0] = n[1] = n[2] = 0.0;
        for (int k = 0; k < count; k++)
            for (int m = 0; m < 3; m++)
                n[m] += (double)nodal[3 * k + m];
        unit(n);
        clean(n);
        return;
    }
    T e1[3], e2[3], c[3];
    if (count == 2)
    {
        // Crossing the segment with the z axis gives the in-plane normal to the right of its
        // direction: a segment along +x yields (0, -1, 0).
        sub(p + 3, p, e1);
        e2[0] = e2[1] = 0;
        e2[2] = 1;
    }
    else if (count == 3)
    {
        sub(p + 3, p, e1);
        sub(p + 6, p, e2);
    }
    else
    {
        sub(p + 6, p, e1);
        sub(p + 9, p + 3, e2);
    }
    cross(e1, e2, c);
    // A polygon is first judged by its corners 0 to 3. If their diagonals give nothing, corners 1
    // to 4 are tried before the perpendicular fallback; corners past the fifth are not read.
    if (count >= 5 && c[0] == 0 && c[1] == 0 && c[2] == 0)
    {
        sub(p + 9, p + 3, e1);
        sub(p + 12, p + 6, e2);
        cross(e1, e2, c);
    }
    for (int k = 0; k < 3; k++)
        n[k] = c[k];
    if (isZero(n))
        perp(e1, e2, n);
    unit(n);
    clean(n);
}

// Twice the area of triangle p0, a, b, never negative. The components are widened before squaring
// so that large float values do not overflow.
template <typename T> double fanTerm(const T* p0, const T* a, const T* b)
{
    T e1[3], e2[3], c[3];
    sub(a, p0, e1);
    sub(b, p0, e2);
    cross(e1, e2, c);
    return sqrt((double)c[0] * c[0] + (double)c[1] * c[1] + (double)c[2] * c[2]);
}

/* Six times the signed volume of corners a, b, c, d. */
template <typename T> T tet6(const T* p, int a, int b, int c, int d)
{
    // The triple product (b-a) x (c-a) . (d-a), positive when d lies on the side that the
    // right-hand rule gives for a, b, c. solidVolume depends on that sign to add its pieces up.
    T e1[3], e2[3], e3[3], x[3];
    sub(p + 3 * b, p + 3 * a, e1);
    sub(p + 3 * c, p + 3 * a, e2);
    sub(p + 3 * d, p + 3 * a, e3);
    cross(e1, e2, x);
    return x[0] * e3[0] + x[1] * e3[1] + x[2] * e3[2];
}

// Cuts the solid into tetrahedra listed so that their signs agree, then divides the sum by 6 once.
// A reversed corner order therefore turns the result negative.
template <typename T> bool solidVolume(int ncorner, const T* p, T* vol)
{
    T s;
    switch (ncorner)
    {
    case 4:
        s = tet6(p, 0, 1, 2, 3);
        break;
    case 5:
        // The base is cut along diagonal 1-3, which matters for the result when the base is
        // warped.
        s = tet6(p, 0, 1, 3, 4) + tet6(p, 1, 2, 3, 4);
        break;
    case 6:
        s = tet6(p, 0, 1, 2, 3) + tet6(p, 1, 2, 3, 4) + tet6(p, 2, 3, 4, 5);
        break;
    case 8:
        // Four tetrahedra cut off corners 0, 2, 5 and 7, and the last is the core they leave. For
        // a unit cube with corners 0 to 3 round the bottom and 4 to 7 above them, the terms are 1,
        // 1, 1, 1 and 2, so the sum 6 gives volume 1.
        s = tet6(p, 0, 1, 3, 4) + tet6(p, 1, 2, 3, 6) + tet6(p, 1, 4, 5, 6) + tet6(p, 3, 4, 6, 7) +
            tet6(p, 1, 3, 4, 6);
        break;
    default:
        return false;
    }
    *vol = s / 6;
    return true;
}

// Unit vector from b to a; equal points give a zero vector.
template <typename T> void unitDiff(const T* a, const T* b, T out[3])
{
    sub(a, b, out);
    const double l =
        sqrt((double)out[0] * out[0] + (double)out[1] * out[1] + (double)out[2] * out[2]);
    if (l != 0.0)
        for (int k = 0; k < 3; k++)
            out[k] = (T)(out[k] / l);
}

inline void lineTangent(int n, const double* p, double t[3], double r)
{
    vis_LineTangent(n, (const double(*)[3])p, t, r);
}

inline void lineTangent(int n, const float* p, float t[3], float r)
{
    vis_LineTangentf(n, (const float(*)[3])p, t, r);
}

inline void natCoords(int n, double (*xyz)[3])
{
    vis_ElemNatCoords(1, n, 0, 0, xyz);
}

inline void natCoords(int n, float (*xyz)[3])
{
    vis_ElemNatCoordsf(1, n, 0, 0, xyz);
}

// t receives one tangent per node, and n picks the method. Here n = 0 still means that two points
// are read and two tangents written.
template <typename T> void lineNodeTangents(int n, const T* p, T* t)
{
    if (n < 0)
        return;
    if (n == 0)
    {
        unitDiff(p + 3, p, t);
        for (int k = 0; k < 3; k++)
            t[3 + k] = t[k];
        return;
    }
    if (n <= 4)
    {
        T nat[4][3] = {};
        // The tangent is evaluated at each node's own natural coordinate, so a curved line gets a
        // different direction per node.
        natCoords(n, nat);
        for (int i = 0; i < n; i++)
            lineTangent(n, p, t + 3 * i, nat[i][0]);
        return;
    }
    // A polyline: each inner node bisects its two segment directions.
    T prev[3], d[3];
    unitDiff(p + 3, p, prev);
    for (int k = 0; k < 3; k++)
        t[k] = prev[k];
    for (int i = 1; i <= n - 2; i++)
    {
        unitDiff(p + 3 * (i + 1), p + 3 * i, d);
        // Both directions have unit length, so segment lengths do not weigh in: one along x and
        // one along y give (0.707, 0.707, 0). A line that folds straight back on itself sums to
        // zero and gets a zero tangent.
        T s[3] = {prev[0] + d[0], prev[1] + d[1], prev[2] + d[2]};
        const T zero[3] = {0, 0, 0};
        unitDiff(s, zero, t + 3 * i);
        for (int k = 0; k < 3; k++)
            prev[k] = d[k];
    }
    // The last node has no following segment and takes the direction of the one before it, as the
    // first node takes that of the one after it.
    for (int k = 0; k < 3; k++)
        t[3 * (n - 1) + k] = prev[k];
}
} // namespace vis_facegeom

void vis_FaceNormalf(int ncorner, const float p[], float n[3])
{
    if (ncorner != 3 && ncorner != 4)
        return;
    double d[3];
    vis_facegeom::faceNormal(ncorner, p, d);
    // Cleaning is done in double, before the components are narrowed to float.
    vis_facegeom::clean(d);
    for (int k = 0; k < 3; k++)
        n[k] = (float)d[k];
}

void vis_FaceNormal(int ncorner, const double p[], double n[3])
{
    if (ncorner == 3 || ncorner == 4)
        vis_facegeom::faceNormal(ncorner, p, n);
    else
        vis_facegeom::unit(n);
}

void vis_FaceNormalExtf(int count, const float p[], int mode, const float nodal[], float n[3])
{
    double d[3];
    vis_facegeom::faceNormalExt(count, p, mode, nodal, d);
    for (int k = 0; k < 3; k++)
        n[k] = (float)d[k];
}

void vis_FaceNormalExt(int count, const double p[], int mode, const double nodal[], double n[3])
{
    vis_facegeom::faceNormalExt(count, p, mode, nodal, n);
}

// At each node the derivatives of the six quadratic shape functions give two surface tangents, and
// their cross product is the normal. Nodes 3, 4 and 5 lie between corners 0-1, 1-2 and 2-0, as nat
// shows. Where the tangents are parallel the normal stays zero.
void vis_Tri6NodeNormals(const double p[18], double n[18])
{
    static const double nat[6][2] = {{0, 0}, {1, 0}, {0, 1}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}};
    for (int k = 0; k < 6; k++)
    {
        const double r = nat[k][0], s = nat[k][1];
        const double dr[6] = {4 * (r + s) - 3, 4 * r - 1, 0, 4 * (1 - 2 * r - s), 4 * s, -4 * s};
        const double ds[6] = {4 * (r + s) - 3, 0, 4 * s - 1, -4 * r, 4 * r, 4 * (1 - r - 2 * s)};
        double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
        for (int j = 0; j < 6; j++)
            for (int m = 0; m < 3; m++)
            {
                a[m] += dr[j] * p[3 * j + m];
                b[m] += ds[j] * p[3 * j + m];
            }
        vis_facegeom::cross(a, b, n + 3 * k);
        vis_facegeom::unit(n + 3 * k);
    }
}

void vis_QuadSplitNormals(const double p[12], double na[6], int mapa[4], double nb[6], int mapb[4])
{
    // The first two triangles split the face along diagonal 0-2, the last two along 1-3. Each
    // triangle keeps the turning sense of the face, so the normals point to the same side on a
    // flat convex one.
    static const int tris[4][3] = {{0, 1, 2}, {0, 2, 3}, {0, 1, 3}, {1, 2, 3}};
    double* out[4] = {na, na + 3, nb, nb + 3};
    for (int t = 0; t < 4; t++)
    {
        double e1[3], e2[3];
        vis_facegeom::sub(p + 3 * tris[t][1], p + 3 * tris[t][0], e1);
        vis_facegeom::sub(p + 3 * tris[t][2], p + 3 * tris[t][0], e2);
        vis_facegeom::cross(e1, e2, out[t]);
        vis_facegeom::unit(out[t]);
    }
    // A corner on the diagonal belongs to both triangles but can name only one: in split a, corner
    // 0 names triangle 0 and corner 2 names triangle 1.
    static const int ma[4] = {0, 0, 1, 1}, mb[4] = {0, 1, 1, 0};
    for (int k = 0; k < 4; k++)
    {
        mapa[k] = ma[k];
        mapb[k] = mb[k];
    }
}

// Drops the coordinate in which the normal is largest and tests the rest in 2-D, so the face does
// not collapse to a line. The distance of q from the plane is not tested: a point above the face
// counts as inside when its projection does.
void vis_FaceContainsPointf(int ncorner, const float p[], const float normal[3], const float q[3],
                            int* inside)
{
    *inside = 0;
    const float ax = fabsf(normal[0]), ay = fabsf(normal[1]), az = fabsf(normal[2]);
    float m = ax > ay ? ax : ay;
    m = m > az ? m : az;
    int iu = 0, iv = 1;
    if (isnan(normal[0]) || isnan(normal[1]) || isnan(normal[2]))
        iu = iv = 0; // no plane to project on: every triangle degenerates
    else if (m == ax)
        iu = 1, iv = 2;
    else if (m == ay)
        iu = 0, iv = 2;
    const int ntri = ncorner == 3 ? 1 : 2;
    for (int k = 0; k < ntri; k++)
    {
        const float* P0 = p;
        const float* Pa = p + 3 * (k + 1);
        const float* Pb = p + 3 * (k + 2);
        const float e1u = Pa[iu] - P0[iu], e1v = Pa[iv] - P0[iv];
        const float e2u = Pb[iu] - P0[iu], e2v = Pb[iv] - P0[iv];
        const float wu = q[iu] - P0[iu], wv = q[iv] - P0[iv];
        const float det = e1u * e2v - e2u * e1v;
        // A triangle with no projected area is skipped, as the division below would fail; the
        // other one may still contain q.
        if (det == 0.0f)
            continue;
        const float s = (e2v * wu - e2u * wv) / det;
        const float t = (e1u * wv - e1v * wu) / det;
        // s and t are the shares of the edges to Pa and Pb. With corners (0,0), (1,0), (0,1) and q
        // at (0.25, 0.25) both are 0.25, so q is inside. The slack applies to the sum only; s and
        // t must not fall below zero.
        if (s >= 0.0f && t >= 0.0f && (double)(s + t) <= 1.0 + (double)1e-5f)
        {
            *inside = 1;
            return;
        }
    }
}

void vis_FaceAreaf(int n, const float p[], float* area)
{
    float a = 0.5f * (float)vis_facegeom::fanTerm(p, p + 3, p + 6);
    if (n > 3)
        a += 0.5f * (float)vis_facegeom::fanTerm(p, p + 6, p + 9);
    if (n == 5)
        a += 0.5f * (float)vis_facegeom::fanTerm(p, p + 9, p + 12);
    *area = a;
}

// Writes an area, not a normal: the double counterpart of vis_FaceAreaf, adding the unsigned areas
// of the fan triangles.
void vut_triNormal(int n, const double p[], double* area)
{
    double a = 0.5 * vis_facegeom::fanTerm(p, p + 3, p + 6);
    if (n > 3)
        a += 0.5 * vis_facegeom::fanTerm(p, p + 6, p + 9);
    if (n == 5)
        a += 0.5 * vis_facegeom::fanTerm(p, p + 9, p + 12);
    *area = a;
}

// p holds two values per corner here, not three. Counter-clockwise corners give a positive area:
// the unit square gives 0.5 + 0.5 = 1, and -1 when reversed.
void vis_FaceArea2D(int n, const double p[], double* area)
{
    auto term = [p](int a, int b)
    {
        return 0.5 * ((p[2 * a] - p[0]) * (p[2 * b + 1] - p[1]) -
                      (p[2 * a + 1] - p[1]) * (p[2 * b] - p[0]));
    };
    double a = term(1, 2);
    if (n > 3)
        a += term(2, 3);
    if (n == 5)
        a += term(3, 4);
    *area = a;
}

void vis_SolidVolumef(int ncorner, const float p[], float* vol)
{
    vis_facegeom::solidVolume(ncorner, p, vol);
}

void vis_SolidVolume(int ncorner, const double p[], double* vol)
{
    vis_facegeom::solidVolume(ncorner, p, vol);
}

void vis_LineNodeTangentsf(int n, const float p[], float t[])
{
    vis_facegeom::lineNodeTangents(n, p, t);
}

void vis_LineNodeTangents(int n, const double p[], double t[])
{
    vis_facegeom::lineNodeTangents(n, p, t);
}

void vut_closestSegments(const double s1[6], const double s2[6], double q1[3], double q2[3],
                         int* found)
{
    *found = 0;
    double d1[3], d2[3], w[3];
    vis_facegeom::sub(s1 + 3, s1, d1);
    vis_facegeom::sub(s2 + 3, s2, d2);
    vis_facegeom::sub(s2, s1, w);
    auto dot = [](const double* a, const double* b)
    { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    // Setting the derivatives of the squared distance to zero gives a t + b s = d1.w and b t + c s
    // = -d2.w, with t running along the first segment and s along the second.
    const double a = dot(d1, d1), b = -dot(d1, d2), c = dot(d2, d2);
    const double den = a * c - b * b;
    // den is zero for parallel lines and for a segment of no length. Past this test a cannot be
    // zero, so the division for t is sound.
    if (den == 0.0)
        return;
    const double s = -(a * dot(d2, w) + b * dot(d1, w)) / den;
    const double t = (dot(d1, w) - b * s) / a;
    // An approach outside either segment is not moved to an end point; q1 and q2 stay unwritten.
    if (t < 0.0 || t > 1.0 || s < 0.0 || s > 1.0)
        return;
    for (int k = 0; k < 3; k++)
    {
        q1[k] = s1[k] + t * d1[k];
        q2[k] = s2[k] + s * d2[k];
    }
    *found = 1;
}

void vut_boundingBox(int n, const double p[], double box[6])
{
    if (n < 1)
        return; // no point 0 to start from
    // Starting from point 0 avoids any sentinel value. A NaN in a later point fails both
    // comparisons and is passed over.
    for (int k = 0; k < 3; k++)
        box[k] = box[3 + k] = p[k];
    for (int i = 1; i < n; i++)
        for (int k = 0; k < 3; k++)
        {
            const double v = p[3 * i + k];
            if (v < box[k])
                box[k] = v;
            if (v > box[3 + k])
                box[3 + k] = v;
        }
}
