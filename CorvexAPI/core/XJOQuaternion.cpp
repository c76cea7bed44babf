/*
 * Converts between axis-angle, quaternion and matrix forms of a rotation and applies them to
 * vectors and matrices. The templates in XJGeoQuatImpl hold the arithmetic once for float and
 * double, and the vector and matrix members forward to them. Matrices keep the translation in
 * elements 12 to 14, and the inverse forms use the transposed rotation block. The alignment
 * routine at the end combines these parts: it builds its quaternion with negated angles and reads
 * it back through the inverse matrix, so signs and multiplication order there depend on each
 * other.
 */
#include "XJOQuaternion.h"

#include <cmath>

namespace XJGeoQuatImpl
{
// Both components are read before either is written, since each result needs the old pair. With c
// = 0 and s = 1, +y turns onto +z.
template <class V, class T> void RotX(V& v, T c, T s)
{
    const T y = v.y, z = v.z;
    v.y = y * c - z * s;
    v.z = z * c + y * s;
}

// The signs differ from RotX because the cycle runs from z to x: a quarter turn takes +z onto +x.
template <class V, class T> void RotY(V& v, T c, T s)
{
    const T x = v.x, z = v.z;
    v.x = x * c + z * s;
    v.z = z * c - x * s;
}

template <class V, class T> void RotZ(V& v, T c, T s)
{
    const T x = v.x, y = v.y;
    v.x = x * c - y * s;
    v.y = y * c + x * s;
}

// Rodrigues' formula about a unit axis.
template <class V, class T> bool RotAxis(V& v, V& axis, T angle)
{
    // The caller's axis is normalised in place. When that fails, v keeps its value.
    if (!axis.Normalize())
        return false;
    const T c = std::cos(angle), s = std::sin(angle), k = T(1) - c;
    const T a = axis.x, b = axis.y, e = axis.z;
    const T x = v.x, y = v.y, z = v.z;
    v.x = (a * a * k + c) * x + (a * b * k - s * e) * y + (a * e * k + s * b) * z;
    v.y = (s * e + a * b * k) * x + (b * b * k + c) * y + (b * e * k - s * a) * z;
    v.z = (a * e * k - s * b) * x + (b * e * k + s * a) * y + (e * e * k + c) * z;
    return true;
}

template <class V, class Q> void RotQuat(V& v, const Q& q)
{
    // The result of RotAxis is dropped on purpose of the identity case: a zero axis leaves v as it
    // was, which is the right answer for no rotation.
    V axis;
    decltype(q.w) angle;
    q.GetAxisAngle(axis, angle);
    RotAxis(v, axis, angle);
}

// Rotation matrix of q; `inverse` writes the transpose.
template <class T, class Q> void SetRot(T* m, const Q& q, bool inverse)
{
    const T x = q.x, y = q.y, z = q.z, w = q.w;
    const T n = x * x + y * y + z * z + w * w;
    // Dividing by the squared length makes the scale of q irrelevant: (0, 0, 1, 1) has n = 2 and f
    // = 1, giving m[0] = 0 and m[1] = 1, a quarter turn about z. A zero quaternion gives f = 0 and
    // so the identity.
    const T f = n > T(0) ? T(2) / n : T(0);
    m[0] = T(1) - f * (y * y + z * z);
    m[5] = T(1) - f * (x * x + z * z);
    m[10] = T(1) - f * (x * x + y * y);
    T a1 = f * (x * y + w * z), a4 = f * (x * y - w * z);
    T a2 = f * (x * z - w * y), a8 = f * (x * z + w * y);
    T a6 = f * (y * z + w * x), a9 = f * (y * z - w * x);
    if (inverse)
    {
        // Swapping each mirrored pair transposes the block, which for a rotation is its inverse.
        T t = a1;
        a1 = a4, a4 = t;
        t = a2, a2 = a8, a8 = t;
        t = a6, a6 = a9, a9 = t;
    }
    m[1] = a1, m[4] = a4, m[2] = a2, m[8] = a8, m[6] = a6, m[9] = a9;
    m[3] = m[7] = m[11] = T(0);
    m[12] = m[13] = m[14] = T(0);
    m[15] = T(1);
}

// Index 0, 5 or 10 of the largest diagonal element, ties to the earlier.
template <class T> int LargestDiagonal(const T* m)
{
    if (m[0] < m[5])
        return m[5] < m[10] ? 10 : 5;
    return m[0] < m[10] ? 10 : 0;
}

template <class T, class Q> void GetRot(const T* m, Q& q)
{
    // Starting from the identity gives the early returns below a valid result for matrices that
    // are not rotations.
    q = Q();
    const T tr = m[0] + m[5] + m[10];
    if (tr > T(1e-8))
    {
        // For a rotation 1 + tr equals 4w², so s is 2w and f is 1 / (4w). A quarter turn about z
        // has tr = 1, s = 1.4142 and f = 0.3536, giving z = 2f = 0.7071 and w = 0.7071.
        const T s = std::sqrt(T(1) + tr), f = T(0.5) / s;
        q.x = (m[6] - m[9]) * f;
        q.y = (m[8] - m[2]) * f;
        q.z = (m[1] - m[4]) * f;
        q.w = T(0.25) / f;
        return;
    }
    // With a small w the division above would lose precision, so the largest of x, y and z becomes
    // the divisor instead. For a half turn about x the diagonal is 1, -1, -1, hence s = 4, x = 1
    // and w = 0.
    switch (LargestDiagonal(m))
    {
    case 0:
    {
        const T s = T(2) * std::sqrt(T(1) + m[0] - m[5] - m[10]);
        // Negated so that the NaN from a negative square root also returns, leaving the identity.
        if (!(s > T(0)))
            return;
        q.x = T(0.25) * s;
        q.y = (m[1] + m[4]) / s;
        q.z = (m[2] + m[8]) / s;
        q.w = (m[6] - m[9]) / s;
        break;
    }
    case 5:
    {
        const T s = T(2) * std::sqrt(T(1) + m[5] - m[0] - m[10]);
        if (!(s > T(0)))
            return;
        q.x = (m[1] + m[4]) / s;
        q.y = T(0.25) * s;
        q.z = (m[6] + m[9]) / s;
        q.w = (m[8] - m[2]) / s;
        break;
    }
    default:
    {
        const T s = T(2) * std::sqrt(T(1) + m[10] - m[0] - m[5]);
        if (!(s > T(0)))
            return;
        q.x = (m[2] + m[8]) / s;
        q.y = (m[6] + m[9]) / s;
        q.z = T(0.25) * s;
        q.w = (m[1] - m[4]) / s;
        break;
    }
    }
}

template <class M, class V, class Q, class T>
void RotateMatrix(M& mat, T ax, T ay, T az, T angle, bool inverse)
{
    Q q;
    V axis(ax, ay, az);
    // A zero axis yields a quaternion without a vector part, so R becomes the identity. The axis
    // is a local copy, so normalising it does not reach the caller.
    q.SetFromAxisAngle(axis, angle);
    M R;
    SetRot(R.m, q, inverse);
    // mat is both argument and destination, so Multiply has to allow that overlap.
    R.Multiply(mat, mat);
}
} // namespace XJGeoQuatImpl

// ---------------------------------------------------------------------------
template <class T, class V, class Q> bool XJQuaternionT<T, V, Q>::SetFromAxisAngle(V& axis, T angle)
{
    // The half angle is worked out in double even for float quaternions. A quarter turn about z
    // gives (0, 0, 0.7071, 0.7071).
    const double h = double(angle) / 2.0;
    const double s = std::sin(h), c = std::cos(h);
    const bool ok = axis.Normalize();
    x = T(axis.x * s);
    y = T(axis.y * s);
    z = T(axis.z * s);
    w = T(c);
    return ok;
}

template <class T, class V, class Q>
void XJQuaternionT<T, V, Q>::GetAxisAngle(V& axis, T& angle) const
{
    // Rounding can leave w just outside [-1, 1]; acos and the square root
    // would then give NaN.
    double wd = double(w);
    if (wd > 1.0)
        wd = 1.0;
    else if (wd < -1.0)
        wd = -1.0;
    angle = T(2.0 * std::acos(wd));
    double s = std::sqrt(1.0 - wd * wd);
    // Near no turn or a full turn the vector part is too short to divide by its sine. It is then
    // returned as it is, so the axis is not of unit length there.
    if (std::fabs(s) < 0.0005)
        s = 1.0;
    axis.Set(T(x / s), T(y / s), T(z / s));
}

template <class T, class V, class Q> T XJQuaternionT<T, V, Q>::Normalize()
{
    const T L = std::sqrt(x * x + y * y + z * z + w * w);
    if (!XJMathTraits<T>::IsZero(L))
    {
        x /= L;
        y /= L;
        z /= L;
        w /= L;
    }
    return L;
}

template <class T, class V, class Q>
void XJQuaternionT<T, V, Q>::Multiply(const Q& other, Q& out) const
{
    // Copying both operands first is what allows out to be one of them. As rotations, other acts
    // first and this one second.
    const T x1 = x, y1 = y, z1 = z, w1 = w;
    const T x2 = other.x, y2 = other.y, z2 = other.z, w2 = other.w;
    out.x = w1 * x2 + x1 * w2 + y1 * z2 - z1 * y2;
    out.y = w1 * y2 + y1 * w2 + z1 * x2 - x1 * z2;
    out.z = w1 * z2 + z1 * w2 + x1 * y2 - y1 * x2;
    out.w = w1 * w2 - x1 * x2 - y1 * y2 - z1 * z2;
    out.Normalize();
}

template <class T, class V, class Q>
void XJQuaternionT<T, V, Q>::Slerp(const Q& other, Q& out, T t) const
{
    T ox = other.x, oy = other.y, oz = other.z, ow = other.w;
    T d = x * ox + y * oy + z * oz + w * ow;
    // q and -q are the same rotation, so flipping the sign of other picks the shorter way round.
    if (d < T(0))
    {
        ox = -ox, oy = -oy, oz = -oz, ow = -ow;
        d = -d;
    }
    double k1, k2;
    // Nearly equal quaternions are blended linearly, because sin(a) would approach zero. This also
    // keeps a dot product rounded above 1 away from acos. Halfway from the identity to a half turn
    // about z, a is 90 degrees and both factors are 0.7071, giving a quarter turn.
    if (T(1) - d > T(1e-4))
    {
        const double a = std::acos(double(d)), sa = std::sin(a);
        k1 = std::sin((1.0 - double(t)) * a) / sa;
        k2 = std::sin(double(t) * a) / sa;
    }
    else
    {
        k1 = 1.0 - double(t);
        k2 = double(t);
    }
    const T x1 = x, y1 = y, z1 = z, w1 = w;
    out.x = T(k1 * x1 + k2 * ox);
    out.y = T(k1 * y1 + k2 * oy);
    out.z = T(k1 * z1 + k2 * oz);
    out.w = T(k1 * w1 + k2 * ow);
}

// The member templates are defined in this source file, so these instantiations supply them to
// other sources; a further element type needs its own line.
template class XJQuaternionT<float, XJVector, XJQuaternion>;
template class XJQuaternionT<double, XJVectorD, XJQuaternionD>;

// ---------------------------------------------------------------------------
void XJVector::RotateX(float angle)
{
    XJGeoQuatImpl::RotX(*this, std::cos(angle), std::sin(angle));
}
void XJVector::RotateY(float angle)
{
    XJGeoQuatImpl::RotY(*this, std::cos(angle), std::sin(angle));
}
void XJVector::RotateZ(float angle)
{
    XJGeoQuatImpl::RotZ(*this, std::cos(angle), std::sin(angle));
}
bool XJVector::RotateAboutAxis(XJVector& axis, float angle)
{
    return XJGeoQuatImpl::RotAxis(*this, axis, angle);
}
void XJVector::Rotate(const XJQuaternion& q)
{
    XJGeoQuatImpl::RotQuat(*this, q);
}

void XJVectorD::RotateX(double angle)
{
    XJGeoQuatImpl::RotX(*this, std::cos(angle), std::sin(angle));
}
void XJVectorD::RotateY(double angle)
{
    XJGeoQuatImpl::RotY(*this, std::cos(angle), std::sin(angle));
}
void XJVectorD::RotateZ(double angle)
{
    XJGeoQuatImpl::RotZ(*this, std::cos(angle), std::sin(angle));
}
bool XJVectorD::RotateAboutAxis(XJVectorD& axis, double angle)
{
    return XJGeoQuatImpl::RotAxis(*this, axis, angle);
}
void XJVectorD::Rotate(const XJQuaternionD& q)
{
    XJGeoQuatImpl::RotQuat(*this, q);
}

// c and s are used as given, so a pair with c² + s² other than 1 scales the vector as well.
void XJRotateX(XJVector* v, float c, float s)
{
    if (v)
        XJGeoQuatImpl::RotX(*v, c, s);
}
void XJRotateY(XJVector* v, float c, float s)
{
    if (v)
        XJGeoQuatImpl::RotY(*v, c, s);
}
void XJRotateZ(XJVector* v, float c, float s)
{
    if (v)
        XJGeoQuatImpl::RotZ(*v, c, s);
}

// ---------------------------------------------------------------------------
void XJMatrix4::SetRotation(const XJQuaternion& q)
{
    XJGeoQuatImpl::SetRot(m, q, false);
}

void XJMatrix4::SetRotationTranslation(const XJQuaternion& q, const XJVector& t)
{
    SetRotation(q);
    // Has to follow SetRotation, which clears these elements.
    m[12] = t.x, m[13] = t.y, m[14] = t.z;
}

void XJMatrix4::GetRotation(XJQuaternion& q) const
{
    XJGeoQuatImpl::GetRot(m, q);
}

void XJMatrix4::GetRotationTranslation(XJQuaternion* q, XJVector* t) const
{
    if (t)
        t->Set(m[12], m[13], m[14]);
    if (q)
        GetRotation(*q);
}

void XJMatrix4::SetInverseRotation(const XJQuaternion& q)
{
    XJGeoQuatImpl::SetRot(m, q, true);
}

void XJMatrix4::SetInverseRotationTranslation(const XJQuaternion& q, const XJVector& t)
{
    SetInverseRotation(q);
    // Only the rotation is inverted; t is stored as given, and GetInverseRotationTranslation reads
    // it back the same way.
    m[12] = t.x, m[13] = t.y, m[14] = t.z;
}

void XJMatrix4::GetInverseRotation(XJQuaternion& q) const
{
    q = XJQuaternion();
    const float tr = m[0] + m[5] + m[10];
    // Near a half turn 1 + tr is rounding noise and its square root would
    // give a meaningless quaternion; the diagonal pivot below is exact there,
    // so the same test as GetRotation applies.
    if (tr > 1e-8f)
    {
        const float s = std::sqrt(1.0f + tr), f = 0.5f / s;
        // The differences are taken in the opposite order to GetRot, which negates the vector part
        // and so yields the inverse rotation. The sums in the cases below are symmetric and keep
        // their order.
        q.x = (m[9] - m[6]) * f;
        q.y = (m[2] - m[8]) * f;
        q.z = (m[4] - m[1]) * f;
        q.w = 0.25f / f;
        return;
    }
    float s;
    switch (XJGeoQuatImpl::LargestDiagonal(m))
    {
    case 0:
        s = 2.0f * std::sqrt(1.0f + m[0] - m[5] - m[10]);
        if (XJIsZero(s) || !(s > 0.0f))
            return;
        q.x = 0.25f * s;
        q.y = (m[1] + m[4]) / s;
        q.z = (m[2] + m[8]) / s;
        q.w = (m[9] - m[6]) / s;
        break;
    case 5:
        s = 2.0f * std::sqrt(1.0f + m[5] - m[0] - m[10]);
        if (XJIsZero(s) || !(s > 0.0f))
            return;
        q.x = (m[1] + m[4]) / s;
        q.y = 0.25f * s;
        q.z = (m[6] + m[9]) / s;
        q.w = (m[2] - m[8]) / s;
        break;
    default:
        s = 2.0f * std::sqrt(1.0f + m[10] - m[0] - m[5]);
        if (XJIsZero(s) || !(s > 0.0f))
            return;
        q.x = (m[2] + m[8]) / s;
        q.y = (m[6] + m[9]) / s;
        q.z = 0.25f * s;
        q.w = (m[4] - m[1]) / s;
        break;
    }
}

void XJMatrix4::GetInverseRotationTranslation(XJQuaternion* q, XJVector* t) const
{
    if (t)
        t->Set(m[12], m[13], m[14]);
    if (q)
        GetInverseRotation(*q);
}

void XJMatrix4::Rotate(float ax, float ay, float az, float angle)
{
    XJGeoQuatImpl::RotateMatrix<XJMatrix4, XJVector, XJQuaternion>(*this, ax, ay, az, angle, false);
}

void XJMatrix4::Rotate(const XJVector& axis, float angle)
{
    Rotate(axis.x, axis.y, axis.z, angle);
}

void XJMatrix4::RotateInverse(float ax, float ay, float az, float angle)
{
    XJGeoQuatImpl::RotateMatrix<XJMatrix4, XJVector, XJQuaternion>(*this, ax, ay, az, angle, true);
}

void XJMatrix4::RotateInverse(const XJVector& axis, float angle)
{
    RotateInverse(axis.x, axis.y, axis.z, angle);
}

void XJMatrix4D::SetRotation(const XJQuaternionD& q)
{
    XJGeoQuatImpl::SetRot(m, q, false);
}

void XJMatrix4D::SetRotationTranslation(const XJQuaternionD& q, const XJVectorD& t)
{
    SetRotation(q);
    m[12] = t.x, m[13] = t.y, m[14] = t.z;
}

void XJMatrix4D::GetRotation(XJQuaternionD& q) const
{
    XJGeoQuatImpl::GetRot(m, q);
}

void XJMatrix4D::GetRotationTranslation(XJQuaternionD* q, XJVectorD* t) const
{
    if (t)
        t->Set(m[12], m[13], m[14]);
    if (q)
        GetRotation(*q);
}

void XJMatrix4D::Rotate(double ax, double ay, double az, double angle)
{
    XJGeoQuatImpl::RotateMatrix<XJMatrix4D, XJVectorD, XJQuaternionD>(*this, ax, ay, az, angle,
                                                                      false);
}

void XJMatrix4D::Rotate(const XJVectorD& axis, double angle)
{
    Rotate(axis.x, axis.y, axis.z, angle);
}

// ---------------------------------------------------------------------------
bool XJOrientation::GetAlignmentMatrix(const XJOrientation& target, const XJVector* fromPoint,
                                       const XJVector* toPoint, XJMatrix4& M) const
{
    // Starts as the identity, so a direction that already matches contributes no turn.
    XJQuaternion q;
    const float a1 = direction.GetAngle(target.direction);
    if (std::fabs(a1) >= 1e-30f)
    {
        XJVector axis = direction.Cross(target.direction);
        if (axis.IsZero(true))
            axis = target.up; // opposite directions: a half turn about the up vector
        // The angle is negated because M is made with SetInverseRotation; the two inversions
        // cancel and M turns by +a1.
        q.SetFromAxisAngle(axis, -a1);
    }
    M.SetInverseRotation(q);

    // The up vector is carried through the first turn so that a2 measures only the remaining roll.
    // If up is perpendicular to direction in both orientations, the roll axis lies along the
    // target direction and the second turn does not disturb the first.
    XJVector up1 = up;
    up1.TransformVector(M);
    const float a2 = up1.GetAngle(target.up);
    if (std::fabs(a2) >= 1e-30f)
    {
        XJVector axis2 = up1.Cross(target.up);
        if (axis2.IsZero(true))
            axis2 = target.direction;
        XJQuaternion q2;
        q2.SetFromAxisAngle(axis2, -a2);
        // M uses the inverse, and the inverse of q * q2 applies the inverse of q first and that of
        // q2 second, so q has to stay on the left.
        q.Multiply(q2, q);
    }
    M.SetInverseRotation(q);

    if (fromPoint && toPoint)
    {
        // The offset is measured from the point after rotation, so this has to wait until M holds
        // both turns.
        XJVector p = *fromPoint;
        p.TransformPoint(M);
        M.Translate(*toPoint - p);
    }
    return true;
}
