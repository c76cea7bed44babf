/* Rotations between directions and frames (vut_rotframe.h). */
#include "vut_rotframe.h"

#include "vut_matrix.h"
#include "vut_rotate.h"

#include <math.h>

namespace vut_rotframeimpl
{
double dot(const double a[3], const double b[3])
{
    return (a[0] * b[0] + a[1] * b[1]) + a[2] * b[2];
}

// Writes c while still reading a and b, so c must be a separate array.
void cross(const double a[3], const double b[3], double c[3])
{
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

double length(const double a[3])
{
    return sqrt(dot(a, a));
}

/* to unit length unless exactly zero */
void unit(double a[3])
{
    double l = length(a);
    if (l != 0.0)
        for (int k = 0; k < 3; k++)
            a[k] *= 1.0 / l;
}
} // namespace vut_rotframeimpl

// Builds the rotation as I + s K + (1 - c) K K, where K x is axis cross x. u and v must be unit
// vectors, or s and c are not the sine and cosine of the angle. x to y gives axis z and a first
// column of (0,1,0).
void vut_rotVecToVec(const double u[3], const double v[3], double axis[3], double m[9])
{
    using namespace vut_rotframeimpl;
    cross(u, v, axis);
    double s = length(axis);
    // Equal and opposite directions define no axis. m is left untouched and axis is zero, so
    // callers deal with these cases beforehand.
    if (s == 0.0)
        return;
    for (int k = 0; k < 3; k++)
        axis[k] /= s;
    double c = dot(u, v);
    const double K[9] = {0.0, -axis[2], axis[1], axis[2], 0.0, -axis[0], -axis[1], axis[0], 0.0};
    double K2[9];
    vut_mulMat3d(K, K, K2);
    for (int i = 0; i < 9; i++)
        m[i] = (i % 4 == 0 ? 1.0 : 0.0) + s * K[i] + (1.0 - c) * K2[i];
}

// Looks for a centre and rotation that carry p1 to p2 and plane 1 to plane 2. Status starts at 1
// and turns 0 on success; a late failure can leave the first attempt in centre and matrix.
void vut_rotFrameToFrame(const double o1[3], const double p1[3], const double n1[3],
                         const double o2[3], const double p2[3], const double n2[3], double tol,
                         double centre[3], double matrix[9], int* status)
{
    using namespace vut_rotframeimpl;
    *status = 1;
    double d = dot(n1, n2);
    if (tol > fabs(1.0 + d))
    {
        /* opposite normals: a half turn about the line through the
           midpoint of p1, p2 that lies in the plane */
        double chord[3], axis[3];
        for (int k = 0; k < 3; k++)
        {
            centre[k] = (p1[k] + p2[k]) * 0.5;
            chord[k] = p2[k] - p1[k];
        }
        // Perpendicular to both the chord and n1, so the half turn exchanges p1 and p2 and
        // reverses the normal.
        cross(chord, n1, axis);
        unit(axis);
        double rv[3] = {axis[0] * M_PI, axis[1] * M_PI, axis[2] * M_PI};
        vut_rotVecToMat(rv, matrix);
        *status = 0;
        return;
    }
    // Normals that already agree leave no axis to turn about, so status stays 1 with centre and
    // matrix unwritten.
    if (tol > fabs(d - 1.0))
        return;

    /* first attempt: the axis on the line where the two planes meet */
    double k[3] = {0.0, 0.0, 0.0};
    vut_rotVecToVec(n1, n2, k, matrix);
    double h1 = dot(n1, o1), h2 = dot(n2, o2);
    double n2k[3], kn1[3];
    cross(n2, k, n2k);
    cross(k, n1, kn1);
    double D = dot(n1, n2k);
    // Solves n1.x = h1, n2.x = h2 and k.x = 0. For normals along x and y with offsets 2 and 3, the
    // centre is (2,3,0). D is the sine of the angle between the normals.
    for (int i = 0; i < 3; i++)
        centre[i] = (h1 * n2k[i] + h2 * kn1[i]) * (1.0 / D);
    double r[3], moved[3];
    for (int i = 0; i < 3; i++)
        r[i] = p1[i] - centre[i];
    // Turns p1 about the centre and measures how far it lands from p2, as the axis was found from
    // the planes alone.
    for (int i = 0; i < 3; i++)
        moved[i] = centre[i] +
                   (matrix[3 * i] * r[0] + matrix[3 * i + 1] * r[1] + matrix[3 * i + 2] * r[2]) -
                   p2[i];
    if (tol > length(moved))
    {
        *status = 0;
        return;
    }

    /* second attempt: a centre on the bisector of p1 and p2 */
    double e[3], m[3];
    for (int i = 0; i < 3; i++)
    {
        e[i] = p1[i] - p2[i];
        m[i] = (p1[i] + p2[i]) * 0.5;
    }
    double L = length(e);
    if (L == 0.0)
        return;
    for (int i = 0; i < 3; i++)
        e[i] *= 1.0 / L;
    double n[3];
    // Perpendicular to the chord, so each point m + lambda n is equally far from p1 and p2.
    cross(e, k, n);
    double pm1[3], pm2[3], dn[3];
    for (int i = 0; i < 3; i++)
    {
        pm1[i] = p1[i] - m[i];
        pm2[i] = p2[i] - m[i];
        dn[i] = n1[i] - n2[i];
    }
    double lambda = 0.0;
    // Chooses lambda so that p1 and p2 have the same offset from the centre along their own
    // normals.
    double den1 = dot(dn, n);
    if (den1 != 0.0)
        lambda = (dot(pm1, n1) - dot(pm2, n2)) / den1;
    else
    {
        double p[3], q[3], pq[3];
        cross(k, n1, p);
        cross(k, n2, q);
        for (int i = 0; i < 3; i++)
            pq[i] = p[i] - q[i];
        double den2 = dot(pq, n);
        if (den2 == 0.0)
            return;
        lambda = (dot(pm1, p) - dot(pm2, p)) / den2;
    }
    for (int i = 0; i < 3; i++)
        centre[i] = m[i] + lambda * n[i];
    double r1[3], r2[3], axis[3];
    for (int i = 0; i < 3; i++)
    {
        r1[i] = p1[i] - centre[i];
        r2[i] = p2[i] - centre[i];
    }
    unit(r1);
    unit(r2);
    // Replaces the matrix made from the normals with the turn from one radius to the other. The
    // radii are equally long, so this brings p1 onto p2; they are scaled first because the
    // function expects unit vectors.
    vut_rotVecToVec(r1, r2, axis, matrix);
    *status = 0;
}
