/*
 * Derives the von Mises equivalent, principal values and principal directions from three or six
 * float components. Both entry paths first turn away unusable input: a null pointer or a count
 * that is no tensor gives 0, an undefined component gives FLT_MAX. XJPrincipalValues does the main
 * work: it solves the cubic of the deviator in closed form with an arc cosine, sorts out plane
 * states, then finds directions by a rotation angle in 2D or by XJEigenvector3x3 in 3D. The 2x2
 * and 3x3 solvers are also callable by themselves. No state is kept between calls.
 */
#include "XJOTensor.h"

#include "XJOGeometryMath.h"

#include <cmath>

namespace XJGeoTensorImpl
{
// FLT_MAX, about 3.4e38, lies above this limit, so an undefined result of this code fed back in as
// a component is recognised again.
const float kUndefinedLimit = 2.99e38f;

bool AnyUndefined(const float* c, int count)
{
    for (int i = 0; i < count; ++i)
        if (c[i] > kUndefinedLimit)
            return true;
    return false;
}

// Counts 3 and 6 (and longer records, of which the first six are read) are
// tensors; other counts would have us read past the caller's components.
bool IsTensorCount(int count)
{
    return count == 3 || count >= 6;
}

// Largest |M(r, c)| scanning rows then columns, replacing only on a strictly
// larger value; rows and columns equal to skipRow / skipCol are left out.
double LargestEntry(const double* M, int skipRow, int skipCol, int& row, int& col)
{
    // Starts below any absolute value so that a zero entry still counts as found. If every entry
    // is NaN, -1 comes back with row and col at 0, and the caller's test against 1e-60 fails.
    double best = -1.0;
    row = col = 0;
    for (int r = 0; r < 3; ++r)
    {
        if (r == skipRow)
            continue;
        for (int c = 0; c < 3; ++c)
        {
            if (c == skipCol)
                continue;
            const double v = std::fabs(M[3 * r + c]);
            if (v > best)
            {
                best = v;
                row = r;
                col = c;
            }
        }
    }
    return best;
}
} // namespace XJGeoTensorImpl

float XJVonMises(const float* components, int count)
{
    if (!components || !XJGeoTensorImpl::IsTensorCount(count))
        return 0.0f;
    if (XJGeoTensorImpl::AnyUndefined(components, count))
        return FLT_MAX;
    const float sxx = components[0], syy = components[1];
    if (count == 3)
    {
        const float sxy = components[2];
        return std::sqrt(sxx * sxx + syy * syy - sxx * syy + 3.0f * sxy * sxy);
    }
    const float szz = components[2], sxy = components[3], syz = components[4], szx = components[5];
    // The products cancel the squares for equal normal stresses: 5, 5, 5 without shear gives 75 -
    // 75 = 0. Shear xy of 1 alone gives the square root of 3.
    return std::sqrt(sxx * sxx + syy * syy + szz * szz - (sxx * syy + syy * szz + sxx * szz) +
                     3.0f * (sxy * sxy + syz * syz + szx * szx));
}

void XJSolveQuadratic(double* larger, double* smaller, double a, double b, double c)
{
    if (!larger || !smaller)
        return;
    const double D = b * b - 4.0 * a * c;
    if (D < 0.0)
    {
        *larger = *smaller = 0.0;
        return;
    }
    const double h = 0.5 / a, root = std::sqrt(D);
    // For 1, -5, 6: D is 1 and h is 0.5, giving roots 3 and 2. A negative a makes h negative and
    // swaps which of the two is larger, hence the comparison below.
    const double r1 = (root - b) * h, r2 = (-b - root) * h;
    *larger = r1 > r2 ? r1 : r2;
    *smaller = r1 > r2 ? r2 : r1;
}

void XJEigen2x2(double* l1, double* l2, XJVector* e1, XJVector* e2, double m00, double m01,
                double m10, double m11)
{
    if (!l1 || !l2)
        return;
    // The eigenvalues are the roots of l^2 - trace * l + determinant. The matrix (2 1; 1 2) has
    // trace 4 and determinant 3, so l1 = 3 and l2 = 1. They are stored even when no vectors are
    // wanted.
    XJSolveQuadratic(l1, l2, 1.0, -(m00 + m11), m00 * m11 - m10 * m01);
    if (!e1 || !e2)
        return;
    e1->z = 0.0f;
    e2->z = 0.0f;
    if (XJDoubleEqual(m01, 0.0))
        e1->x = 0.0f, e1->y = 1.0f;
    else
    {
        // The first row, (m00 - l1) x + m01 y = 0, gives the slope y / x. In the (2 1; 1 2)
        // example h = 1 and e1 = (0.707, 0.707).
        const double h = (*l1 - m00) / m01, n = std::sqrt(1.0 + h * h);
        e1->x = float(1.0 / n);
        e1->y = float(h / n);
    }
    if (XJDoubleEqual(m10, 0.0))
        e2->x = 1.0f, e2->y = 0.0f;
    else
    {
        // Here the second row gives x / y instead, so the division is by m10. The same example has
        // k = -1 and e2 = (-0.707, 0.707).
        const double k = (*l2 - m11) / m10, n = std::sqrt(1.0 + k * k);
        e2->x = float(k / n);
        e2->y = float(1.0 / n);
    }
}

void XJCopy3x3(const double* source, double* destination)
{
    for (int i = 0; i < 9; ++i)
        destination[i] = source[i];
}

void XJCofactor3x3(const double* A, double* K)
{
    double a[9];
    XJCopy3x3(A, a); // K may be A
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            // r0 and r1 are the two rows other than i, in ascending order: 1, 2 for i = 0; 0, 2
            // for i = 1; 0, 1 for i = 2. Columns work alike. The sign rule below relies on that
            // order.
            const int r0 = i == 0 ? 1 : 0, r1 = i == 2 ? 1 : 2;
            const int c0 = j == 0 ? 1 : 0, c1 = j == 2 ? 1 : 2;
            const double minor = a[3 * r0 + c0] * a[3 * r1 + c1] - a[3 * r0 + c1] * a[3 * r1 + c0];
            K[3 * i + j] = ((i + j) & 1) ? -minor : minor;
        }
}

bool XJEigenvector3x3(const double* A, double* v, double lambda)
{
    double B[9], K[9];
    XJCopy3x3(A, B);
    B[0] -= lambda;
    B[4] -= lambda;
    B[8] -= lambda;
    XJCofactor3x3(B, K);
    int r1, c1, r2, c2;
    // All minors vanish when lambda is a repeated eigenvalue of a symmetric A, as no single
    // direction then exists. The negated comparison also rejects NaN.
    if (!(XJGeoTensorImpl::LargestEntry(K, -1, -1, r1, c1) >= 1e-60))
        return false;
    // The pivot must lie outside row r1 and column c1: those remaining four entries form the
    // non-zero minor just found, and c2 must differ from c1.
    if (!(XJGeoTensorImpl::LargestEntry(B, r1, c1, r2, c2) >= 1e-60))
        return false;
    // The column indices add up to 3, so this is the one left over: c1 = 2 and c2 = 0 give k = 1.
    const int k = 3 - c1 - c2;
    const double vk = K[3 * r1 + k] / K[3 * r1 + c1];
    v[c1] = 1.0;
    v[k] = vk;
    // Row r2 of B times v must be 0; this solves it for v[c2]. v is written only after both tests,
    // so a failure leaves it alone.
    v[c2] = (-B[3 * r2 + c1] - vk * B[3 * r2 + k]) / B[3 * r2 + c2];
    return true;
}

float XJPrincipalValues(const float* components, int count, int which, float* values,
                        XJVector* directions)
{
    if (!components)
        count = 0;
    if (count >= 1 && XJGeoTensorImpl::AnyUndefined(components, count))
    {
        // Three entries are written here even for a 2D count, so both arrays need room for three.
        if (values)
            values[0] = values[1] = values[2] = FLT_MAX;
        if (directions)
            for (int i = 0; i < 3; ++i)
                directions[i].SetUndefined();
        return FLT_MAX;
    }
    const bool is3D = count == 6;
    if (values)
    {
        // Outputs are cleared before the early returns below, so a rejected or zero tensor still
        // leaves defined results. In 2D the third entry is not touched.
        values[0] = values[1] = 0.0f;
        if (is3D)
            values[2] = 0.0f;
    }
    if (directions)
    {
        directions[0].Set(0.0f, 0.0f, 0.0f);
        directions[1].Set(0.0f, 0.0f, 0.0f);
        if (is3D)
            directions[2].Set(0.0f, 0.0f, 0.0f);
    }
    if (count < 1 || !XJGeoTensorImpl::IsTensorCount(count))
        return 0.0f;
    bool allZero = true;
    for (int i = 0; i < count && allZero; ++i)
        allZero = std::fabs(components[i]) < 1e-30f;
    if (allZero)
        return 0.0f;

    const double sxx = components[0], syy = components[1];
    double szz = 0.0, sxy, syz = 0.0, szx = 0.0;
    if (count == 3)
        sxy = components[2];
    else
    {
        szz = components[2];
        sxy = components[3];
        syz = components[4];
        szx = components[5];
    }
    // Taking out the mean leaves a matrix with zero trace, whose cubic has no square term. Its
    // roots are the principal values less m, which is added back in V. A 2D state is solved as 3D
    // with zeros out of plane.
    const double m = (sxx + syy + szz) / 3.0;
    const double s1 = sxx - m, s2 = syy - m, s3 = szz - m;
    const double J2 = sxy * sxy + syz * syz + szx * szx - (s1 * s2 + s2 * s3 + s1 * s3);
    double p[3] = {0.0, 0.0, 0.0};
    // J2 is a sum of squares; a negative value is rounding of a (nearly)
    // hydrostatic state and would make the square roots below NaN.
    if (J2 >= 1e-60)
    {
        const double J3 =
            s1 * s2 * s3 + 2.0 * sxy * syz * szx - s1 * syz * syz - s2 * szx * szx - s3 * sxy * sxy;
        // u is the cosine of three times theta. Rounding can push it just past 1 or -1, where acos
        // would give NaN, hence the clamp. With sxx = 3 alone: m = 1, J2 = 3, J3 = 2, u = 1, theta
        // = 0, r = 2, so p = (2, -1, -1) and V = (3, 0, 0).
        double u = std::sqrt(27.0 / J2) * J3 / (2.0 * J2);
        if (u > 1.0)
            u = 1.0;
        else if (u < -1.0)
            u = -1.0;
        const double theta = std::acos(u) / 3.0, r = 2.0 * std::sqrt(J2 / 3.0);
        // theta lies between 0 and 60 degrees, so with offsets of 0, 240 and 120 degrees the roots
        // come out in descending order.
        p[0] = r * std::cos(theta);
        p[1] = r * std::cos(theta + 4.188790321350098);
        p[2] = r * std::cos(theta + 2.094395160675049);
    }
    double V[3] = {p[0] + m, p[1] + m, p[2] + m};
    int P = 0, Q = 1, R = 2;
    const bool planeState = count == 3 || (is3D && szz == 0.0 && syz == 0.0 && szx == 0.0);
    if (planeState)
    {
        // One root is the out-of-plane 0: move it to R and order the others.
        int t;
        // The zero root is known by its small magnitude, as rounding may leave it not quite 0. For
        // sxx = -1, syy = -2 in 2D, V is (0, -1, -2); the swaps end with P = 1, Q = 2, R = 0, so
        // the values are -1 and -2.
        if (std::fabs(V[1]) < std::fabs(V[2]))
            t = R, R = Q, Q = t;
        if (std::fabs(V[P]) < std::fabs(V[R]))
            t = R, R = P, P = t;
        if (V[P] < V[Q])
            t = P, P = Q, Q = t;
        V[R] = 0.0;
    }
    if (values)
    {
        values[0] = float(V[P]);
        values[1] = float(V[Q]);
        if (is3D)
            values[2] = float(V[R]);
    }
    if (directions)
    {
        if (count == 3)
        {
            // The rotation angle of the principal axes pairs each direction
            // with its value, also where there is no shear.
            const double angle = 0.5 * std::atan2(2.0 * sxy, sxx - syy);
            const double c = std::cos(angle), s = std::sin(angle);
            directions[0].Set(float(c), float(s), 0.0f);
            directions[1].Set(float(-s), float(c), 0.0f);
        }
        else if (is3D)
        {
            const double A[9] = {sxx, sxy, szx, sxy, syy, syz, szx, syz, szz};
            // Uses the same order as the values, so that direction i stays with value i.
            const int order[3] = {P, Q, R};
            for (int i = 0; i < 3; ++i)
            {
                // Zeroed first because XJEigenvector3x3 leaves v alone when it finds no single
                // direction.
                double v[3] = {0.0, 0.0, 0.0};
                XJEigenvector3x3(A, v, V[order[i]]);
                directions[i].Set(float(v[0]), float(v[1]), float(v[2]));
                directions[i].Normalize();
            }
        }
    }
    switch (which)
    {
    case 0:
        return float(V[P]);
    case 1:
        return float(V[Q]);
    case 2:
        return is3D ? float(V[R]) : FLT_MAX;
    default:
        return FLT_MAX;
    }
}

float XJPrincipalValues2D(const float* components, float* values, XJVector* directions)
{
    return XJPrincipalValues(components, 3, 0, values, directions);
}

float XJPrincipalValues3D(const float* components, float* values, XJVector* directions)
{
    return XJPrincipalValues(components, 6, 0, values, directions);
}

float XJPrincipalValue(const float* components, int count, int which)
{
    return XJPrincipalValues(components, count, which, nullptr, nullptr);
}
