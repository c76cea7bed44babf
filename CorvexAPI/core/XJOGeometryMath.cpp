/*
 * Supplies the out-of-line arithmetic of the vector and matrix templates for float and double,
 * plus a few helpers for float vectors. Matrices are sixteen values in column-major order, with
 * the translation in elements 12 to 14. Determinant, adjoint and inverse first widen the matrix to
 * a local double array and share one routine for 3x3 minors, so both precisions follow the same
 * path. The vector code works on plain squared lengths and turns to a scaled length when these
 * grow too large. Degenerate input is mostly answered with false or zero.
 */
#include "XJOGeometryMath.h"

#include "XJOTrace.h"

#include <cmath>

namespace XJGeoMathImpl
{
// Length of a vector whose squared length overflows its own precision:
// scale by the largest magnitude first.
template <class T> double ScaledLength(T x, T y, T z)
{
    // Dividing by the largest magnitude keeps the ratios at or below 1, so their squares cannot
    // overflow. For (3, 4, 0) big is 4, the ratios are 0.75, 1 and 0, and 4 * 1.25 gives 5.
    const double ax = std::fabs(double(x)), ay = std::fabs(double(y)), az = std::fabs(double(z));
    double big = ax > ay ? ax : ay;
    if (az > big)
        big = az;
    // A zero or infinite magnitude is returned as it is, since dividing by it would give NaN.
    if (!(big > 0.0) || !std::isfinite(big))
        return big;
    const double sx = ax / big, sy = ay / big, sz = az / big;
    return big * std::sqrt(sx * sx + sy * sy + sz * sz);
}

// 2x2 and 3x3 minors of a column-major 4x4 matrix held in doubles.
inline double At(const double* a, int r, int c)
{
    // Column-major: row 2 of column 3 is a[14].
    return a[4 * c + r];
}

double Minor3(const double* a, int skipRow, int skipCol)
{
    // Collects the three rows and columns that remain, in ascending order; skipping row 1 leaves
    // 0, 2 and 3. The order matters because swapping two of them would flip the sign of the minor.
    int rows[3], cols[3];
    for (int i = 0, k = 0; i < 4; ++i)
        if (i != skipRow)
            rows[k++] = i;
    for (int i = 0, k = 0; i < 4; ++i)
        if (i != skipCol)
            cols[k++] = i;
    const double a00 = At(a, rows[0], cols[0]), a01 = At(a, rows[0], cols[1]),
                 a02 = At(a, rows[0], cols[2]);
    const double a10 = At(a, rows[1], cols[0]), a11 = At(a, rows[1], cols[1]),
                 a12 = At(a, rows[1], cols[2]);
    const double a20 = At(a, rows[2], cols[0]), a21 = At(a, rows[2], cols[1]),
                 a22 = At(a, rows[2], cols[2]);
    return a00 * (a11 * a22 - a12 * a21) - a01 * (a10 * a22 - a12 * a20) +
           a02 * (a10 * a21 - a11 * a20);
}

template <class T> void Widen(const T* m, double* out)
{
    for (int i = 0; i < 16; ++i)
        out[i] = double(m[i]);
}

// adj(r, c) = cofactor(c, r).
void Adjugate(const double* a, double* adj)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            // Row and column are passed swapped, which builds the transpose into the result. adj
            // must be a different array from a, as the minors keep reading a while adj is filled.
            const double minor = Minor3(a, c, r);
            adj[4 * c + r] = ((r + c) & 1) ? -minor : minor;
        }
}

double Determinant(const double* a)
{
    // Expansion along row 0.
    double d = 0.0;
    for (int c = 0; c < 4; ++c)
    {
        const double term = At(a, 0, c) * Minor3(a, 0, c);
        // Cofactor signs along row 0 alternate +, -, +, -.
        d += (c & 1) ? -term : term;
    }
    return d;
}

// Clips a block to the 4x4 range; the caller's value layout is kept.
inline bool BlockCell(int col, int row, int i, int j)
{
    const int c = col + i, r = row + j;
    return c >= 0 && c < 4 && r >= 0 && r < 4;
}
} // namespace XJGeoMathImpl

// ---------------------------------------------------------------------------
template <class T, class V> bool XJVector3T<T, V>::NormalizeLarge()
{
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
    {
        // A vector with an infinite or NaN component has no usable direction, so it is cleared and
        // reported as a failure.
        x = y = z = T(0);
        return false;
    }
    const double L = XJGeoMathImpl::ScaledLength(x, y, z);
    x = T(double(x) / L);
    y = T(double(y) / L);
    z = T(double(z) / L);
    return true;
}

template <class T, class V> bool XJVector3T<T, V>::SetLength(T length)
{
    const T s = x * x + y * y + z * z;
    // The negated comparison also catches a NaN sum. Such a vector, or one shorter than about
    // 1e-30, cannot be stretched: it becomes zero, which counts as success only when length zero
    // was asked for.
    if (!(double(s) >= 1e-60) || length == T(0))
    {
        x = y = z = T(0);
        return length == T(0);
    }
    double L;
    if (s > XJMathTraits<T>::kUndefined)
    {
        // The squared length may have overflowed although the components are finite; only
        // components that are themselves infinite or NaN are refused.
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        {
            x = y = z = T(0);
            return false;
        }
        L = XJGeoMathImpl::ScaledLength(x, y, z);
    }
    else
        L = std::sqrt(double(s));
    // k is present length over wanted length: (6, 8, 0) set to 5 gives k = 2 and (3, 4, 0). A
    // negative length makes k negative and so reverses the direction.
    const T k = T(L / double(length));
    x /= k;
    y /= k;
    z /= k;
    return true;
}

template <class T, class V> T XJVector3T<T, V>::GetAngle(const V& v, bool degrees) const
{
    typedef XJMathTraits<T> Tr;
    const T p2 = GetLengthSquared() * v.GetLengthSquared();
    T P = std::sqrt(p2);
    T cosine;
    if (p2 > Tr::kUndefined || !std::isfinite(Dot(v)))
    {
        // Products overflow for very long or undefined vectors: the angle
        // does not depend on the lengths, so compare the unit directions.
        const double la = XJGeoMathImpl::ScaledLength(x, y, z);
        const double lb = XJGeoMathImpl::ScaledLength(v.x, v.y, v.z);
        if (!(la > 0.0) || !(lb > 0.0) || !std::isfinite(la) || !std::isfinite(lb))
            return T(0);
        cosine = T((double(x) / la) * (double(v.x) / lb) + (double(y) / la) * (double(v.y) / lb) +
                   (double(z) / la) * (double(v.z) / lb));
        P = T(1);
    }
    else
    {
        // With a zero-length vector the angle is undefined; 0 is returned instead of dividing by
        // zero.
        if (Tr::IsZero(P))
            return T(0);
        cosine = Dot(v) / P;
    }
    T angle;
    // Rounding can push the cosine slightly past 1 or -1, where acos gives NaN, so values near the
    // ends are snapped to 0 or pi. A NaN cosine fails both comparisons and the self-comparison
    // below, and ends as 0.
    if (cosine < -Tr::kAngleCosLimit)
        angle = Tr::kPi;
    else if (cosine > Tr::kAngleCosLimit)
        angle = T(0);
    else if (cosine == cosine)
        angle = std::acos(cosine);
    else
        return T(0);
    if (degrees)
        angle = angle * T(180) / Tr::kPi;
    return angle;
}

// The member templates are defined in this source file, so other users can link only against the
// types instantiated here.
template class XJVector3T<float, XJVector>;
template class XJVector3T<double, XJVectorD>;

// ---------------------------------------------------------------------------
void XJVector::Round()
{
    x = XJRound(x);
    y = XJRound(y);
    z = XJRound(z);
}

// Takes the ratio c from the first component of v that is not zero, then tests whether c * v
// reproduces this vector. (2, 4, 6) against (1, 2, 3) gives c = 2 and true. Opposite directions
// count as parallel, since c may be negative. A zero vector is parallel to everything, but a zero
// v matches only another zero vector.
bool XJVector::IsParallel(const XJVector& v) const
{
    float c = 0.0f;
    if (!XJIsZero(v.x))
        c = x / v.x;
    else
    {
        if (!XJIsZero(x))
            return false;
        if (!XJIsZero(v.y))
            c = y / v.y;
        else
        {
            if (!XJIsZero(y))
                return false;
            if (!XJIsZero(v.z))
                c = z / v.z;
            else if (!XJIsZero(z))
                return false;
        }
    }
    return XJFloatEqual(c * v.x, x) && XJFloatEqual(c * v.y, y) && XJFloatEqual(c * v.z, z);
}

void XJVector::SetAverage(const XJVector* points, int count)
{
    // An empty set has no mean; zero is what the arrays give for one too.
    x = y = z = 0.0f;
    if (!points || count < 1)
        return;
    // The sum is built in this vector, already cleared above, so it must not be one of the points.
    for (int i = 0; i < count; ++i)
    {
        x += points[i].x;
        y += points[i].y;
        z += points[i].z;
    }
    const float n = float(count);
    x /= n;
    y /= n;
    z /= n;
}

// ---------------------------------------------------------------------------
template <class T, class M, class V, class D> bool XJMatrix4T<T, M, V, D>::IsIdentity() const
{
    typedef XJMathTraits<T> Tr;
    for (int i = 0; i < 16; ++i)
    {
        // Multiples of 5 (0, 5, 10, 15) are the diagonal.
        if (i % 5 == 0)
        {
            if (!Tr::Equal(m[i], T(1)))
                return false;
        }
        else if (!Tr::IsZero(m[i]))
            return false;
    }
    return true;
}

template <class T, class M, class V, class D>
bool XJMatrix4T<T, M, V, D>::IsEqual(const M& B, bool exact) const
{
    for (int i = 0; i < 16; ++i)
    {
        // In exact mode a NaN element makes the matrices unequal, even when a matrix is compared
        // with itself.
        if (exact ? !(m[i] == B.m[i]) : !XJMathTraits<T>::Equal(m[i], B.m[i]))
            return false;
    }
    return true;
}

template <class T, class M, class V, class D>
bool XJMatrix4T<T, M, V, D>::SetFromFrames(const V& A1, const V& B1, const V& A2, const V& B2)
{
    // Each frame is completed by the cross product of its two normalized axes. A and B are not
    // made perpendicular to each other, so the result is a pure rotation only if the caller's axes
    // already are.
    V F1[3] = {A1, B1, V()};
    V F2[3] = {A2, B2, V()};
    F1[0].Normalize();
    F1[1].Normalize();
    F1[2] = F1[0].Cross(F1[1]);
    F1[2].Normalize();
    F2[0].Normalize();
    F2[1].Normalize();
    F2[2] = F2[0].Cross(F2[1]);
    const bool ok = F2[2].Normalize();
    // Element (r, c) is axis r of the first frame dotted with axis c of the second, so the matrix
    // turns coordinates in the second frame into coordinates in the first.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            m[4 * c + r] = F1[r].Dot(F2[c]);
    m[3] = m[7] = m[11] = T(0);
    m[12] = m[13] = m[14] = T(0);
    m[15] = T(1);
    return ok;
}

template <class T, class M, class V, class D>
void XJMatrix4T<T, M, V, D>::SetBlock(int col, int row, int nCols, int nRows, const T* values)
{
    // values is packed by column, nRows to a column. Cells outside the matrix are skipped but
    // still use up their place: with col = -1 and nRows = 3, matrix column 0 is filled from
    // values[3] on.
    for (int i = 0; i < nCols; ++i)
        for (int j = 0; j < nRows; ++j)
            if (XJGeoMathImpl::BlockCell(col, row, i, j))
                m[4 * (col + i) + row + j] = values[i * nRows + j];
}

template <class T, class M, class V, class D>
void XJMatrix4T<T, M, V, D>::FillBlock(int col, int row, int nCols, int nRows, T value)
{
    for (int i = 0; i < nCols; ++i)
        for (int j = 0; j < nRows; ++j)
            if (XJGeoMathImpl::BlockCell(col, row, i, j))
                m[4 * (col + i) + row + j] = value;
}

template <class T, class M, class V, class D>
void XJMatrix4T<T, M, V, D>::GetBlock(int col, int row, int nCols, int nRows, T* values) const
{
    // Entries of values whose cell lies outside the matrix are left untouched.
    for (int i = 0; i < nCols; ++i)
        for (int j = 0; j < nRows; ++j)
            if (XJGeoMathImpl::BlockCell(col, row, i, j))
                values[i * nRows + j] = m[4 * (col + i) + row + j];
}

template <class T, class M, class V, class D> void XJMatrix4T<T, M, V, D>::Transpose()
{
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c)
        {
            const T t = m[4 * c + r];
            m[4 * c + r] = m[4 * r + c];
            m[4 * r + c] = t;
        }
}

template <class T, class M, class V, class D> void XJMatrix4T<T, M, V, D>::SetTransposed(const M& A)
{
    // Copying a matrix onto itself element by element would overwrite values still to be read, so
    // this case swaps in place.
    if (&A == &Self())
    {
        Transpose();
        return;
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[4 * c + r] = A.m[4 * r + c];
}

template <class T, class M, class V, class D> void XJMatrix4T<T, M, V, D>::InvertRigid()
{
    // Inverts x' = R x + t as R^T x' - R^T t. The new translation must be computed before
    // Transpose moves the elements; with no rotation, (1, 2, 3) becomes (-1, -2, -3). Valid only
    // for rotation plus translation: a scale would not be undone.
    const T tx = m[12], ty = m[13], tz = m[14];
    const T t0 = -(m[0] * tx + m[1] * ty + m[2] * tz);
    const T t1 = -(m[4] * tx + m[5] * ty + m[6] * tz);
    const T t2 = -(m[8] * tx + m[9] * ty + m[10] * tz);
    Transpose();
    // Transposing has moved the old translation into the bottom row, which must be zero again.
    m[3] = m[7] = m[11] = T(0);
    m[12] = t0;
    m[13] = t1;
    m[14] = t2;
}

template <class T, class M, class V, class D>
void XJMatrix4T<T, M, V, D>::SetRigidInverse(const M& A)
{
    if (&A != &Self())
        SetFromArray(A.m);
    InvertRigid();
}

template <class T, class M, class V, class D> double XJMatrix4T<T, M, V, D>::GetDeterminant() const
{
    double a[16];
    XJGeoMathImpl::Widen(m, a);
    return XJGeoMathImpl::Determinant(a);
}

template <class T, class M, class V, class D> void XJMatrix4T<T, M, V, D>::GetAdjoint(M& R) const
{
    double a[16], adj[16];
    XJGeoMathImpl::Widen(m, a);
    XJGeoMathImpl::Adjugate(a, adj);
    // R is written only after all minors are taken from the local copy, so it may be this matrix
    // itself.
    for (int i = 0; i < 16; ++i)
        R.m[i] = T(adj[i]);
}

template <class T, class M, class V, class D> bool XJMatrix4T<T, M, V, D>::GetInverse(M& R) const
{
    double a[16], adj[16];
    XJGeoMathImpl::Widen(m, a);
    const double d = XJGeoMathImpl::Determinant(a);
    // Written so that a NaN determinant is refused as well.
    if (!(std::fabs(d) >= 1e-60))
        return false;
    XJGeoMathImpl::Adjugate(a, adj);
    for (int i = 0; i < 16; ++i)
        R.m[i] = T(adj[i] / d);
    return true;
}

template <class T, class M, class V, class D> bool XJMatrix4T<T, M, V, D>::IsRightHanded() const
{
    // Images of the unit axes are the first three columns.
    const V X(m[0], m[1], m[2]), Y(m[4], m[5], m[6]), Z(m[8], m[9], m[10]);
    // The triple product is positive for a right-handed set. Mirroring one axis makes it negative,
    // and flattened axes give zero; both answer false.
    return X.Cross(Y).Dot(Z) > T(0);
}

template <class T, class M, class V, class D> void XJMatrix4T<T, M, V, D>::Print() const
{
    for (int r = 0; r < 4; ++r)
        XJTracePrintf(" %8.6f  %8.6f  %8.6f  %8.6f", double(m[r]), double(m[r + 4]),
                      double(m[r + 8]), double(m[r + 12]));
}

template class XJMatrix4T<float, XJMatrix4, XJVector, XJVector4>;
template class XJMatrix4T<double, XJMatrix4D, XJVectorD, XJVector4D>;

float XJPickWorldSize(const XJVector& eye, const XJVector* viewDirection, const XJVector& point,
                      float scale, float fraction)
{
    if (!(scale > 0.0f))
        return 0.0f;
    // With a view direction the depth is measured along it, so it should have unit length, and
    // points behind the eye give a negative size. Without one the straight distance is used. Depth
    // 10, fraction 0.5 and scale 2 give 2.5.
    const float depth =
        viewDirection ? (point - eye).Dot(*viewDirection) : (point - eye).GetLength();
    return depth * fraction / scale;
}
