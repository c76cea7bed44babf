/*
 * Builds 3x3 rotation matrices and right-handed axis triads, and converts matrices to and from
 * rotation vectors and angle sets. Matrices are nine values stored row by row, and a triad holds
 * its x, y and z axes in rows 0, 1 and 2. Templates in the detail namespace let float and double
 * entry points share one algorithm, resting on cross, unit and clean. Single-axis, direction and
 * angle-set builders give the transpose of what the axis-angle and rotation-vector builders give
 * for the same turn, so the two groups must not be mixed unawares. Nothing is kept between calls.
 */
#include "vut_rotate.h"

#include <math.h>

namespace vut_rotate_detail
{
const double pi = 3.141592653589793;
const double twoPi = 6.283185307179586;
/* cosine of 0.1 degree: directions this close to an axis switch reference */
const double nearAxis = 0.99999847691;

inline void set3(double* v, double x, double y, double z)
{
    v[0] = x;
    v[1] = y;
    v[2] = z;
}

template <typename T> inline void cross(const T* a, const T* b, T* c)
{
    // All three components are formed before c is written, so c may be the same array as a or b.
    T x = a[1] * b[2] - a[2] * b[1];
    T y = a[2] * b[0] - a[0] * b[2];
    T z = a[0] * b[1] - a[1] * b[0];
    c[0] = x;
    c[1] = y;
    c[2] = z;
}

// Zeroes rounding noise. The 1e-12 limit is absolute, so the effect depends on scale: on a vector
// not yet normalised it can remove components that are genuine but tiny.
template <typename T> inline void clean(T* v)
{
    for (int i = 0; i < 3; i++)
        if (v[i] >= -1e-12 && v[i] <= 1e-12)
            v[i] = 0;
}

inline double length(const double* v)
{
    return sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

/* Float lengths are formed in double so tiny vectors still normalise. */
inline double length(const float* v)
{
    double x = v[0], y = v[1], z = v[2];
    return sqrt(x * x + y * y + z * z);
}

/* Returns the length; a zero vector stays zero. */
inline double unit(double* v)
{
    double len = length(v);
    if (len != 0.0)
        for (int i = 0; i < 3; i++)
            v[i] /= len;
    return len;
}

inline double unit(float* v)
{
    double len = length(v);
    if (len != 0.0)
    {
        double r = 1.0 / len;
        for (int i = 0; i < 3; i++)
            v[i] = (float)((double)v[i] * r);
    }
    return len;
}

template <typename T> inline void sub(const T* a, const T* b, T* c)
{
    for (int i = 0; i < 3; i++)
        c[i] = a[i] - b[i];
}

template <typename T> inline void identity(T* m)
{
    for (int i = 0; i < 9; i++)
        m[i] = (i % 4 == 0) ? 1 : 0;
}

// Rows are the turned axes: axis 3 with c = 0, s = 1 makes row 0 equal to (0, 1, 0). The axis
// counts from 1, and a value outside 1 to 3 leaves the identity.
template <typename T> inline void axisMatrix(T* m, int axis, T c, T s)
{
    identity(m);
    if (axis == 1)
    {
        m[4] = c;
        m[5] = s;
        m[7] = -s;
        m[8] = c;
    }
    else if (axis == 2)
    {
        m[0] = c;
        m[2] = -s;
        m[6] = s;
        m[8] = c;
    }
    else if (axis == 3)
    {
        m[0] = c;
        m[1] = s;
        m[3] = -s;
        m[4] = c;
    }
}

// Turns about an arbitrary direction by building a triad whose first axis is that direction,
// applying the axis 1 matrix there and transforming back. The angle is in radians and dir need not
// have unit length.
template <typename T> inline void rotMatDir(T* m, const T* dir, int* err, T angle)
{
    *err = 0;
    T a[3] = {dir[0], dir[1], dir[2]};
    // A zero direction has no axis to turn about, so m is left untouched and err is 1.
    if ((T)unit(a) == 0)
    {
        *err = 1;
        return;
    }
    T r[3] = {1, 0, 0};
    // The helper axis must not be nearly parallel to a, or the cross product below loses its
    // precision. Global x serves until its component reaches 0.9, then global y takes over.
    if (!(fabs((double)a[0]) < 0.9))
        r[0] = 0, r[1] = 1;
    T tri[9];
    T* e1 = tri;
    T* e2 = tri + 3;
    T* e3 = tri + 6;
    e1[0] = a[0], e1[1] = a[1], e1[2] = a[2];
    cross(r, a, e2);
    unit(e2);
    // No normalising is needed here, since a and e2 are already perpendicular unit vectors.
    cross(a, e2, e3);
    T rot[9], tmp[9];
    axisMatrix(rot, 1, (T)cos(angle), (T)sin(angle));
    /* m = triT . rot . tri, written out so float and double share it */
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            tmp[3 * i + j] =
                rot[3 * i] * tri[j] + rot[3 * i + 1] * tri[3 + j] + rot[3 * i + 2] * tri[6 + j];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            m[3 * i + j] = tri[i] * tmp[j] + tri[3 + i] * tmp[3 + j] + tri[6 + i] * tmp[6 + j];
}

/* Triads with the reference axis chosen from the component sizes: the axis
   of the smallest one keeps the cross product well away from zero. */
template <typename T> inline void zFrame(T* t, const T* e)
{
    T* x = t;
    T* y = t + 3;
    T* z = t + 6;
    cross(z, e, y);
    unit(y);
    cross(y, z, x);
}

template <typename T> inline void frameFromNormal(T* t, const T* n)
{
    T* z = t + 6;
    z[0] = n[0], z[1] = n[1], z[2] = n[2];
    clean(z);
    unit(z);
    double ax = fabs((double)n[0]), ay = fabs((double)n[1]), az = fabs((double)n[2]);
    T e[3] = {0, 0, 0};
    // The reference is the axis that cyclically follows the largest component: z gives x, y gives
    // z, x gives y. Its own component is never larger than that one, so it stays at least 45
    // degrees from the normal. For n = (0, 0, 1) the result is the identity. A zero normal gives
    // nine zeros.
    if (az > (ax > ay ? ax : ay))
        e[0] = 1;
    else if (ax < ay)
        e[2] = 1;
    else
        e[1] = 1;
    zFrame(t, e);
}

template <typename T> inline void triadFromXDir(T* t, const T* d)
{
    T* x = t;
    T* y = t + 3;
    T* z = t + 6;
    // A zero direction falls back to global x, so a valid triad still results.
    if (d[0] == 0 && d[1] == 0 && d[2] == 0)
    {
        x[0] = 1, x[1] = 0, x[2] = 0;
    }
    else
    {
        x[0] = d[0], x[1] = d[1], x[2] = d[2];
        unit(x);
    }
    T e[3] = {0, 0, 0};
    double ax = fabs((double)x[0]), ay = fabs((double)x[1]), az = fabs((double)x[2]);
    int k = 0;
    double least = ax;
    // Picks the smallest component, with ties going to the earlier axis. For x = (1, 0, 0) that is
    // y, so z becomes (0, 0, 1) and the triad is the identity.
    if (ay < ax)
        k = 1, least = ay;
    if (az < least)
        k = 2;
    e[k] = 1;
    cross(x, e, z);
    unit(z);
    cross(z, x, y);
}

// Closed form of the product A2(third) * A1(second) * A3(first), where Ak is axisMatrix for axis
// k. The turn order is therefore 3, 1, 2; vut_rotMatToAngles reads these same entries back, so
// both must change together.
template <typename T> inline void rotMatAnglesThree(T* m, const double s[3], const double c[3])
{
    const double s1 = s[0], s2 = s[1], s3 = s[2];
    const double c1 = c[0], c2 = c[1], c3 = c[2];
    m[0] = (T)(c1 * c3 - s1 * s2 * s3);
    m[1] = (T)(c3 * s1 + s3 * c1 * s2);
    m[2] = (T)(-s3 * c2);
    m[3] = (T)(-s1 * c2);
    m[4] = (T)(c1 * c2);
    m[5] = (T)s2;
    m[6] = (T)(c1 * s3 + s1 * s2 * c3);
    m[7] = (T)(s1 * s3 - c1 * s2 * c3);
    m[8] = (T)(c3 * c2);
}

/* snapForce: the double form forces the partner of a zeroed sine or cosine
   to +-1; the float form only zeroes. */
template <typename T>
inline void rotMatAngles(T* m, int n, const T* angles, int* rotated, bool snapForce)
{
    *rotated = 0;
    if (n == 3)
    {
        double s[3], c[3];
        for (int i = 0; i < 3; i++)
        {
            double a = angles[i];
            // An exact zero skips the trigonometry, and when all three are zero the matrix is the
            // exact identity.
            if (a == 0.0)
            {
                s[i] = 0.0;
                c[i] = 1.0;
                continue;
            }
            s[i] = sin(a * pi / 180.0);
            c[i] = cos(a * pi / 180.0);
            if (snapForce)
            {
                // At 180 degrees the computed sine is about 1.2e-16; it becomes 0 and the cosine
                // exactly -1, which keeps the matrix entries exact for half and quarter turns.
                if (fabs(s[i]) < 1e-12)
                {
                    s[i] = 0.0;
                    c[i] = c[i] > 0.0 ? 1.0 : -1.0;
                }
                else if (fabs(c[i]) < 1e-12)
                {
                    c[i] = 0.0;
                    s[i] = s[i] > 0.0 ? 1.0 : -1.0;
                }
            }
            else
            {
                if (s[i] >= -1e-12 && s[i] <= 1e-12)
                    s[i] = 0.0;
                if (c[i] >= -1e-12 && c[i] <= 1e-12)
                    c[i] = 0.0;
            }
            *rotated = 1;
        }
        if (*rotated)
            rotMatAnglesThree(m, s, c);
        else
            identity(m);
        return;
    }
    if (angles[0] != 0)
    {
        *rotated = 1;
        double a = (double)angles[0] * pi / 180.0;
        double s = sin(a), c = cos(a);
        if (!snapForce)
        {
            if (s >= -1e-12 && s <= 1e-12)
                s = 0.0;
            if (c >= -1e-12 && c <= 1e-12)
                c = 0.0;
        }
        axisMatrix(m, 3, (T)c, (T)s);
    }
    else
        identity(m);
}
} // namespace vut_rotate_detail

namespace vrot = vut_rotate_detail;

// Result in degrees, above -180 and up to 180. Both arguments are compared with the larger one, so
// the snapping to 0, 90, -90 and 180 does not depend on their scale.
double vut_atan2Deg(double y, double x)
{
    double ax = fabs(x), ay = fabs(y);
    double m = ax > ay ? ax : ay;
    if (m <= 0.0)
        return 0.0;
    if (ax / m <= 1e-11)
    {
        if (y / m > 1e-11)
            return 90.0;
        if (y / m >= -1e-11)
            return 0.0;
        return -90.0;
    }
    // A negative x with a negligible y gives 180 whatever the sign of y: (-1e-12, -1) returns 180,
    // not a value near -180.
    if (ay / m <= 1e-11)
        return x < 0.0 ? 180.0 : 0.0;
    return atan2(y, x) * 180.0 / vrot::pi;
}

void vut_angleFromSinCos(double* angle, double s, double c)
{
    // Rounding can push a cosine slightly past 1, where acos would return NaN.
    if (c > 1.0)
        c = 1.0;
    else if (c < -1.0)
        c = -1.0;
    if (c >= -1e-37 && c <= 1e-37)
        c = 0.0;
    // Radians. acos covers 0 to pi, and the sign of s alone selects the other half: s = -1, c = 0
    // gives 2 pi - pi/2 = 3 pi/2.
    double theta = acos(c);
    *angle = s < 0.0 ? vrot::twoPi - theta : theta;
}

// Normalising first makes the direction the true bisector whatever the lengths; the result then
// takes their mean length. (2, 0, 0) and (0, 4, 0) give about (2.12, 2.12, 0), of length 3.
// Opposite vectors cancel and give zero. Working on copies lets out be a or b.
void vut_bisectVec(const double a[3], const double b[3], double out[3])
{
    double ua[3] = {a[0], a[1], a[2]};
    double ub[3] = {b[0], b[1], b[2]};
    double la = vrot::unit(ua);
    double lb = vrot::unit(ub);
    vrot::set3(out, ua[0] + ub[0], ua[1] + ub[1], ua[2] + ub[2]);
    vrot::unit(out);
    double half = (la + lb) / 2.0;
    for (int i = 0; i < 3; i++)
        out[i] *= half;
}

void vut_rotMatAxis(double m[9], int axis, double angle)
{
    vrot::axisMatrix(m, axis, cos(angle), sin(angle));
}

void vut_rotMatAxisf(float m[9], int axis, float angle)
{
    vrot::axisMatrix(m, axis, cosf(angle), sinf(angle));
}

void vut_rotMatDir(double m[9], const double dir[3], int* err, double angle)
{
    vrot::rotMatDir(m, dir, err, angle);
}

void vut_rotMatDirf(float m[9], const float dir[3], int* err, float angle)
{
    vrot::rotMatDir(m, dir, err, angle);
}

// Needs a unit vector u: its length is neither checked nor corrected, and any other length gives a
// matrix that is not a rotation. The angle is in radians.
void vut_rotMatAxisAngle(double m[9], const double u[3], double angle)
{
    double c = cos(angle), s = sin(angle), k = 1.0 - c;
    m[0] = u[0] * u[0] * k + c;
    m[1] = u[0] * u[1] * k - u[2] * s;
    m[2] = u[0] * u[2] * k + u[1] * s;
    m[3] = u[0] * u[1] * k + u[2] * s;
    m[4] = u[1] * u[1] * k + c;
    m[5] = u[1] * u[2] * k - u[0] * s;
    m[6] = u[0] * u[2] * k - u[1] * s;
    m[7] = u[1] * u[2] * k + u[0] * s;
    m[8] = u[2] * u[2] * k + c;
}

void vut_rotVecToMat(const double v[3], double m[9])
{
    const double halfPi = 1.570796326794897;
    double theta2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    double theta = sqrt(theta2);
    double h = theta / 2.0;
    /* Bring the half angle into -pi/2..pi/2: only the quaternion's sign
       changes, and the rows below stay accurate for angles beyond pi. */
    double hr = h;
    if (h > halfPi)
    {
        // k counts the half turns to take off. For a full turn h is pi, k is floor(1.5) = 1, and
        // hr comes back to about 0.
        double k = floor((h + halfPi) / 3.141592653589793);
        hr = ((h + halfPi) - k * 3.141592653589794) - halfPi;
    }
    double f;
    // Dividing by h, not hr, keeps q proportional to the full vector v. The series avoids 0/0 for
    // a vanishing rotation.
    if (h > 1e-12)
        f = sin(hr) / h;
    else
        f = 1.0 + hr * hr * (-1.0 / 6.0 + hr * hr / 120.0);
    double w = cos(hr);
    // q is twice the vector part of the unit quaternion and w its scalar part, hence the halves in
    // the rows below. For v = (0, 0, pi/2), q[2] is 1.4142 and w is 0.7071, so m[1] is -1 and m[0]
    // is 0.
    double q[3] = {f * v[0], f * v[1], f * v[2]};
    double q2 = theta2 * f * f;
    double* r0 = m;
    double* r1 = m + 3;
    double* r2 = m + 6;
    vrot::set3(r0, (q[0] * q[0] - q2) / 2.0 + 1.0, q[0] * q[1] / 2.0 - w * q[2],
               q[0] * q[2] / 2.0 + w * q[1]);
    vrot::set3(r1, q[0] * q[1] / 2.0 + w * q[2], (q[1] * q[1] - q2) / 2.0 + 1.0,
               q[1] * q[2] / 2.0 - w * q[0]);
    // Only two rows come from the formula. Cleaning can disturb them slightly, so row 0 is
    // normalised, row 2 is taken from the cross product, and row 1 is rebuilt to make the three
    // exactly perpendicular up to rounding.
    vrot::clean(r0);
    vrot::clean(r1);
    vrot::unit(r0);
    vrot::cross(r0, r1, r2);
    vrot::unit(r2);
    vrot::cross(r2, r0, r1);
}

// Evaluates I + g*V + k*V*V, with V the cross-product matrix of v. It follows the same sign
// convention as vut_rotVecToMat, without rebuilding the rows.
void vut_rotVecToMatRodrigues(const double v[3], double m[9])
{
    double theta = sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    double g, k;
    if (theta == 0.0)
    {
        g = 1.0;
        k = 0.0;
    }
    else if (theta < 1e-4)
    {
        // Below 1e-4 the dropped terms change the entries by less than about 1e-17.
        g = 1.0 - theta * theta / 6.0;
        k = 0.5;
    }
    else
    {
        g = sin(theta) / theta;
        // The squared half-angle form equals (1 - cos theta) / theta^2 but avoids subtracting two
        // nearly equal numbers at small angles.
        double sh = sin(theta / 2.0) / (theta / 2.0);
        k = 0.5 * sh * sh;
    }
    const double x = v[0], y = v[1], z = v[2];
    m[0] = 1.0 - k * (y * y + z * z);
    m[1] = k * x * y - g * z;
    m[2] = k * x * z + g * y;
    m[3] = k * x * y + g * z;
    m[4] = 1.0 - k * (x * x + z * z);
    m[5] = k * y * z - g * x;
    m[6] = k * x * z - g * y;
    m[7] = k * y * z + g * x;
    m[8] = 1.0 - k * (x * x + y * y);
}

// Inverse of vut_rotVecToMat, returning a vector no longer than pi. It recovers twice the
// quaternion's vector part and rescales that to the rotation angle; m must be a proper rotation
// matrix.
void vut_rotMatToVec(const double m[9], double v[3])
{
    const double tr = m[0] + m[4] + m[8];
    /* The largest of trace and diagonal keeps the divisor away from zero. */
    int choice = 0;
    double value = m[0];
    if (m[0] <= tr)
    {
        choice = -1;
        value = tr;
    }
    if (m[4] > value)
    {
        choice = 1;
        value = m[4];
    }
    if (m[8] > value)
        choice = 2;

    if (choice < 0)
    {
        // For a rotation, tr + 1 is four times the squared scalar part and is at least 1 in this
        // branch. The angle is then at most 120 degrees, within reach of the asin below. A quarter
        // turn about z gives a length of 1.4142, h = 0.7071 and a final 1.5708.
        double s = 1.0 / sqrt(tr + 1.0);
        vrot::set3(v, (m[7] - m[5]) * s, (m[2] - m[6]) * s, (m[3] - m[1]) * s);
        double h = vrot::length(v) / 2.0;
        double f;
        if (h > 1e-12)
            f = asin(h < 1.0 ? h : 1.0) / h;
        else
            f = 1.0 + h * h / 6.0 + 3.0 * h * h * h * h / 40.0;
        for (int i = 0; i < 3; i++)
            v[i] *= f;
        return;
    }
    const int i = choice, j = (i + 1) % 3, k = (j + 1) % 3;
    double d = m[3 * k + j] - m[3 * j + k];
    // The sign is chosen so that the scalar part w is not negative, which selects the shorter of
    // the two equivalent rotations. A half turn about x has d = 0, v = (2, 0, 0) and w = 0, so f
    // is pi/2 and the result (pi, 0, 0).
    double sigma = d < 0.0 ? -1.0 : 1.0;
    v[i] = sigma * sqrt(2.0 * m[4 * i] + 1.0 - tr);
    v[j] = (m[3 * j + i] + m[3 * i + j]) / v[i];
    v[k] = (m[3 * k + i] + m[3 * i + k]) / v[i];
    double r = vrot::length(v);
    double w = (d / 2.0) / v[i];
    w = fabs(w) > 1.0 ? 1.0 : fabs(w);
    double f = 2.0 * acos(w) / r;
    for (int c = 0; c < 3; c++)
        v[c] *= f;
}

void vut_rotMatAngles(double m[9], int n, const double angles[], int* rotated)
{
    vrot::rotMatAngles(m, n, angles, rotated, true);
}

void vut_rotMatAnglesf(float m[9], int n, const float angles[], int* rotated)
{
    vrot::rotMatAngles(m, n, angles, rotated, false);
}

// Recovers degrees for the three-angle form of vut_rotMatAngles, with the second angle between -90
// and 90. Angles outside that range come back as an equivalent set.
void vut_rotMatToAngles(double a[3], const double m[9])
{
    double a1, a2, a3;
    if (fabs(m[5]) > 0.95 && fabs(m[2]) <= 1e-5 && fabs(m[8]) <= 1e-5)
    {
        /* second turn near +-90: only the sum of first and third is known */
        if (m[5] >= 0.0)
        {
            a1 = vut_atan2Deg(m[6], m[0]);
            a2 = 90.0;
        }
        else
        {
            a1 = vut_atan2Deg(-m[6], m[0]);
            a2 = -90.0;
        }
        a3 = 0.0;
    }
    else
    {
        double t = vut_atan2Deg(m[2], m[8]);
        a3 = -t;
        double c = cos(t * vrot::pi / 180.0), s = sin(t * vrot::pi / 180.0);
        // Both quotients give the cosine of the second angle. Taking the cosine only when it
        // exceeds 0.5 keeps the divisor at 0.5 or more.
        double c2 = fabs(c) > 0.5 ? m[8] / c : m[2] / s;
        a2 = vut_atan2Deg(m[5], c2);
        double s1 = -m[3] / c2, c1 = m[4] / c2;
        if (fabs(s1) <= 1e-5 && fabs(c1) <= 1e-5 && s > 0.95)
            a1 = 180.0;
        else
            a1 = vut_atan2Deg(s1, c1);
    }
    a[0] = a1;
    a[1] = a2;
    a[2] = a3;
}

void vut_triadFromPoints(double t[9], int kind, const double o[3], const double p1[3],
                         const double p2[3], int* err)
{
    *err = 0;
    // An unknown kind leaves t unchanged and err at 0.
    if (kind < 0 || kind > 4)
        return;
    double* x = t;
    double* y = t + 3;
    double* z = t + 6;
    double b[3];
    if (kind <= 2)
    {
        /* the first axis is x (kinds 0, 1) or z (kind 2) */
        double* first = kind == 2 ? z : x;
        // From here on t is used as work space, so its contents are partial whenever err is 1.
        vrot::sub(p1, o, first);
        if (vrot::unit(first) == 0.0)
        {
            *err = 1;
            return;
        }
        vrot::clean(first);
        vrot::sub(p2, o, b);
        if (vrot::unit(b) == 0.0)
        {
            *err = 1;
            return;
        }
        vrot::clean(b);
        if (kind == 0)
        {
            // p2 fixes the x-y plane and lies on the positive y side. With o at the origin, p1 =
            // (2, 0, 0) and p2 = (1, 3, 0) the triad is the identity.
            vrot::cross(x, b, z);
            if (vrot::unit(z) == 0.0)
            {
                *err = 1;
                return;
            }
            vrot::cross(z, x, y);
        }
        else if (kind == 1)
        {
            // Here p2 lies in the x-z plane, on the positive z side.
            vrot::cross(b, x, y);
            if (vrot::unit(y) == 0.0)
            {
                *err = 1;
                return;
            }
            vrot::cross(x, y, z);
        }
        else
        {
            vrot::cross(z, b, y);
            if (vrot::unit(y) == 0.0)
            {
                *err = 1;
                return;
            }
            vrot::cross(y, z, x);
        }
        return;
    }
    // Kind 3 has the geometry of kind 2, and kind 4 that of kind 1 with p1 and p2 exchanged.
    // Neither tests for degenerate points: err stays 0, and coincident points leave zero rows.
    if (kind == 3)
    {
        vrot::sub(p1, o, z);
        vrot::unit(z);
        vrot::sub(p2, o, b);
        vrot::cross(z, b, y);
        vrot::unit(y);
        vrot::cross(y, z, x);
        return;
    }
    vrot::sub(p2, o, x);
    vrot::unit(x);
    vrot::sub(p1, o, b);
    vrot::cross(b, x, y);
    vrot::unit(y);
    vrot::cross(x, y, z);
}

// Row 0 follows a, and b sets the x-y plane on the positive y side. A zero a is replaced by global
// x, whereas a zero or exactly parallel b gives err 1.
void vut_triadFromVectors(double t[9], const double a[3], const double b[3], int* err)
{
    *err = 0;
    double* x = t;
    double* y = t + 3;
    double* z = t + 6;
    if (a[0] == 0.0 && a[1] == 0.0 && a[2] == 0.0)
        vrot::set3(x, 1.0, 0.0, 0.0);
    else
        vrot::set3(x, a[0], a[1], a[2]);
    vrot::clean(x);
    vrot::unit(x);
    vrot::clean(x);
    vrot::set3(y, b[0], b[1], b[2]);
    vrot::clean(y);
    // Row 1 still holds b at this point, so z must be formed before y is overwritten.
    vrot::cross(x, y, z);
    if (z[0] == 0.0 && z[1] == 0.0 && z[2] == 0.0)
    {
        *err = 1;
        return;
    }
    vrot::unit(z);
    vrot::cross(z, x, y);
}

void vut_triadFromVectorsZX(double t[9], const double a[3], const double b[3], int* err)
{
    *err = 0;
    double* x = t;
    double* y = t + 3;
    double* z = t + 6;
    vrot::set3(z, a[0], a[1], a[2]);
    vrot::unit(z);
    vrot::clean(z);
    // Cleaning may have shortened z slightly, so it is normalised again. A zero a stays zero and
    // is caught by the test on y.
    vrot::unit(z);
    vrot::set3(x, b[0], b[1], b[2]);
    vrot::clean(x);
    vrot::cross(z, x, y);
    if (y[0] == 0.0 && y[1] == 0.0 && y[2] == 0.0)
    {
        *err = 1;
        return;
    }
    vrot::unit(y);
    vrot::cross(y, z, x);
}

// z must already have unit length: it is copied as it is, and the limit below is meaningful only
// for a unit vector.
void vut_triadFromAxis(double t[9], const double z[3])
{
    double* x = t;
    double* y = t + 3;
    double* zr = t + 6;
    vrot::set3(zr, z[0], z[1], z[2]);
    // y is the product of z with global x, or with global z once z lies within 0.1 degree of the x
    // axis.
    if (-vrot::nearAxis < z[0] && z[0] < vrot::nearAxis)
        vrot::set3(y, 0.0, z[2], -z[1]);
    else
        vrot::set3(y, z[1], -z[0], 0.0);
    vrot::unit(y);
    vrot::cross(y, zr, x);
}

// Accepts any nonzero length. The reference is the axis of the smallest component, so the turn
// about z can differ from vut_frameFromNormal: for (3, 2, 1) this one takes z, the other y.
void vut_triadFromZDir(double t[9], const double n[3])
{
    double* z = t + 6;
    vrot::set3(z, n[0], n[1], n[2]);
    vrot::unit(z);
    double ax = fabs(n[0]), ay = fabs(n[1]), az = fabs(n[2]);
    double e[3] = {0.0, 0.0, 0.0};
    int k = 0;
    double least = ax;
    if (ay < ax)
        k = 1, least = ay;
    if (az < least)
        k = 2;
    e[k] = 1.0;
    vrot::zFrame(t, e);
}

void vut_frameFromNormal(double t[9], const double n[3])
{
    vrot::frameFromNormal(t, n);
}

void vut_frameFromNormalf(float t[9], const float n[3])
{
    vrot::frameFromNormal(t, n);
}

void vut_triadFromXDir(double t[9], const double d[3])
{
    vrot::triadFromXDir(t, d);
}

void vut_triadFromXDirf(float t[9], const float d[3])
{
    vrot::triadFromXDir(t, d);
}

void vut_triadFromXDirY(double t[9], const double d[3])
{
    double* x = t;
    double* y = t + 3;
    double* z = t + 6;
    vrot::set3(x, d[0], d[1], d[2]);
    vrot::unit(x);
    double r[3] = {0.0, 1.0, 0.0};
    // Global y is the usual reference, which keeps the local y axis as near to it as possible. A
    // direction along y would give a zero product, so z replaces it: d = (0, 1, 0) gives y = (0,
    // 0, 1).
    if (fabs(x[1]) >= vrot::nearAxis)
        vrot::set3(r, 0.0, 0.0, 1.0);
    vrot::cross(x, r, z);
    vrot::unit(z);
    vrot::cross(z, x, y);
}

// Three corners put x along the first edge and z on the normal. Any other n reads four corners, in
// order around the outline.
void vut_triadFromCorners(double t[9], int n, const double pts[][3])
{
    double* x = t;
    double* y = t + 3;
    double* z = t + 6;
    if (n == 3)
    {
        double e[3];
        vrot::sub(pts[1], pts[0], x);
        vrot::clean(x);
        vrot::unit(x);
        vrot::sub(pts[2], pts[0], e);
        vrot::cross(x, e, z);
        vrot::clean(z);
        vrot::unit(z);
        vrot::cross(z, x, y);
        return;
    }
    double d1[3], d2[3];
    vrot::sub(pts[2], pts[0], d1);
    vrot::sub(pts[1], pts[3], d2);
    vrot::clean(d1);
    vrot::unit(d1);
    vrot::clean(d2);
    vrot::unit(d2);
    // The sum and difference of two unit diagonals are always perpendicular, even when the four
    // corners are not in one plane. A unit square gives (1, 0, 0) and (0, 1, 0), so z needs no
    // normalising.
    vrot::set3(x, d1[0] + d2[0], d1[1] + d2[1], d1[2] + d2[2]);
    vrot::unit(x);
    vrot::set3(y, d1[0] - d2[0], d1[1] - d2[1], d1[2] - d2[2]);
    vrot::unit(y);
    vrot::cross(x, y, z);
}
