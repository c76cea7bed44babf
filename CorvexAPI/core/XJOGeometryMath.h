// The engine's geometry value types: 3D vectors in float and double, the
// four-component vector and column-major 4x4 matrices in OpenGL element
// order (element (row r, column c) is m[4c + r]; points are column vectors
// multiplied on the right).
//
// Undefined values are FLT_MAX (DBL_MAX); a component above 2.99e38 (1e308)
// reads as undefined.
//
// The types are trivially copyable plain values: the default constructor
// leaves them uninitialised so that large arrays of them cost nothing to
// create. The float and double twins share one template each; the named
// classes add what only one of them has.
#ifndef XJOGEOMETRYMATH_H
#define XJOGEOMETRYMATH_H

#include "XJOTolerance.h"

#include <cfloat>
#include <cmath>

class XJVector;
class XJVectorD;
class XJMatrix4;
class XJMatrix4D;
class XJQuaternion;
class XJQuaternionD;

// Per-precision limits, so the shared templates read the right tolerance.
template <class T> struct XJMathTraits;

template <> struct XJMathTraits<float>
{
    static constexpr float kUndefined = FLT_MAX;
    static constexpr float kUndefinedLimit = 2.99e38f;
    static constexpr float kAngleCosLimit = 0.999999f;
    static constexpr float kPi = 3.1415927f;
    static bool IsZero(float v) { return XJIsZero(v); }
    static bool Equal(float a, float b) { return XJFloatEqual(a, b); }
};

template <> struct XJMathTraits<double>
{
    static constexpr double kUndefined = DBL_MAX;
    static constexpr double kUndefinedLimit = 1e308;
    static constexpr double kAngleCosLimit = 0.999999999;
    static constexpr double kPi = 3.141592653589793;
    static bool IsZero(double v) { return XJDoubleIsZero(v); }
    static bool Equal(double a, double b) { return XJDoubleEqual(a, b); }
};

// ---------------------------------------------------------------------------
// Three-component vector shared by XJVector and XJVectorD.
template <class T, class V> class XJVector3T
{
  public:
    T x, y, z;

    XJVector3T() = default;
    constexpr XJVector3T(T ax, T ay, T az) : x(ax), y(ay), z(az) {}

    void Set(T ax, T ay, T az)
    {
        x = ax;
        y = ay;
        z = az;
    }

    bool operator==(const V& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const V& v) const { return !(*this == v); }

    // exact: all three exactly 0; otherwise each within the zero tolerance.
    bool IsZero(bool exact = false) const
    {
        if (exact)
            return x == T(0) && y == T(0) && z == T(0);
        return XJMathTraits<T>::IsZero(x) && XJMathTraits<T>::IsZero(y) &&
               XJMathTraits<T>::IsZero(z);
    }

    void SetUndefined() { x = y = z = XJMathTraits<T>::kUndefined; }
    bool IsUndefined() const
    {
        const T lim = XJMathTraits<T>::kUndefinedLimit;
        return x > lim || y > lim || z > lim;
    }

    T Dot(const V& v) const { return x * v.x + y * v.y + z * v.z; }
    V Cross(const V& v) const { return V(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x); }
    T GetLengthSquared() const { return x * x + y * y + z * z; }
    T GetLength() const { return std::sqrt(GetLengthSquared()); }

    bool Normalize()
    {
        const T s = x * x + y * y + z * z;
        if (!(double(s) > 1e-60))
        {
            x = y = z = T(0);
            return false;
        }
        if (s > XJMathTraits<T>::kUndefined)
            return NormalizeLarge();
        const T f = T(1.0 / std::sqrt(double(s)));
        x *= f;
        y *= f;
        z *= f;
        return true;
    }
    V GetNormalized() const
    {
        V v = Self();
        v.Normalize();
        return v;
    }
    bool SetLength(T length);

    T GetMaxComponent(int* index = nullptr) const
    {
        const bool yWins = x < y;
        T m = yWins ? y : x;
        int i = yWins ? 1 : 0;
        if (z > m)
        {
            m = z;
            i = 2;
        }
        if (index)
            *index = i;
        return m;
    }
    int GetMaxAbsComponentIndex() const
    {
        const T ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
        const bool yWins = ax < ay;
        const T m = yWins ? ay : ax;
        if (az > m)
            return 2;
        return yWins ? 1 : 0;
    }

    V GetAnyPerpendicular() const
    {
        if (z != T(0))
            return V(T(1), T(0), -x / z);
        if (y != T(0))
            return V(T(1), -x / y, T(0));
        return V(T(0), T(1), T(0));
    }

    static T DistanceSquared(const V& a, const V& b)
    {
        const T dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        return dx * dx + dy * dy + dz * dz;
    }
    static T Distance(const V& a, const V& b) { return std::sqrt(DistanceSquared(a, b)); }

    // Radians unless degrees is set; 0 when either vector is zero.
    T GetAngle(const V& v, bool degrees = false) const;

    V& operator+=(const V& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return Self();
    }
    V& operator-=(const V& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return Self();
    }
    V& operator*=(T s)
    {
        x *= s;
        y *= s;
        z *= s;
        return Self();
    }
    V& operator/=(T s)
    {
        x /= s;
        y /= s;
        z /= s;
        return Self();
    }

    friend V operator+(const V& a, const V& b) { return V(a.x + b.x, a.y + b.y, a.z + b.z); }
    friend V operator-(const V& a, const V& b) { return V(a.x - b.x, a.y - b.y, a.z - b.z); }
    friend V operator-(const V& a) { return V(-a.x, -a.y, -a.z); }
    friend V operator*(const V& a, T s) { return V(a.x * s, a.y * s, a.z * s); }
    friend V operator*(T s, const V& a) { return V(a.x * s, a.y * s, a.z * s); }
    friend V operator/(const V& a, T s) { return V(a.x / s, a.y / s, a.z / s); }

  protected:
    V& Self() { return static_cast<V&>(*this); }
    const V& Self() const { return static_cast<const V&>(*this); }

    // Matrix elements E may be float or double; the arithmetic is in T.
    template <class E> void TransformPointBy(const E* m)
    {
        const T px = x, py = y, pz = z;
        x = T(m[0]) * px + T(m[4]) * py + T(m[8]) * pz + T(m[12]);
        y = T(m[1]) * px + T(m[5]) * py + T(m[9]) * pz + T(m[13]);
        z = T(m[2]) * px + T(m[6]) * py + T(m[10]) * pz + T(m[14]);
    }
    template <class E> void TransformVectorBy(const E* m)
    {
        const T px = x, py = y, pz = z;
        x = T(m[0]) * px + T(m[4]) * py + T(m[8]) * pz;
        y = T(m[1]) * px + T(m[5]) * py + T(m[9]) * pz;
        z = T(m[2]) * px + T(m[6]) * py + T(m[10]) * pz;
    }

  private:
    // Squared length overflowed although the components are finite.
    bool NormalizeLarge();
};

// ---------------------------------------------------------------------------
class XJVector : public XJVector3T<float, XJVector>
{
  public:
    using XJVector3T::XJVector3T;
    XJVector() = default;
    explicit XJVector(const XJVectorD& v);

    // Each component equal within the float tolerance.
    bool IsEqual(const XJVector& v) const
    {
        return XJFloatEqual(x, v.x) && XJFloatEqual(y, v.y) && XJFloatEqual(z, v.z);
    }
    void Round();
    bool IsParallel(const XJVector& v) const;

    // this = M p including the translation; the bottom row is ignored.
    void TransformPoint(const XJMatrix4& M);
    // this = the 3x3 part of M times this.
    void TransformVector(const XJMatrix4& M);

    // Mean of count points; (0, 0, 0) for no points.
    void SetAverage(const XJVector* points, int count);

    // Right-handed rotations, angles in radians (XJOQuaternion.cpp).
    void RotateX(float angle);
    void RotateY(float angle);
    void RotateZ(float angle);
    // The axis is normalised in place; false and no change for a zero axis.
    bool RotateAboutAxis(XJVector& axis, float angle);
    void Rotate(const XJQuaternion& q);

    // Component perpendicular to N (XJOPlane.cpp); false and no change when
    // this vector is parallel to N.
    bool ProjectToPlane(const XJVector& N);
};

class XJVectorD : public XJVector3T<double, XJVectorD>
{
  public:
    using XJVector3T::XJVector3T;
    XJVectorD() = default;

    // 1 is y, 2 is z, any other index is x.
    double& operator[](int i) { return i == 1 ? y : (i == 2 ? z : x); }
    double operator[](int i) const { return i == 1 ? y : (i == 2 ? z : x); }

    void TransformPoint(const XJMatrix4& M);
    void TransformPoint(const XJMatrix4D& M);
    void TransformVector(const XJMatrix4& M);
    void TransformVector(const XJMatrix4D& M);

    void RotateX(double angle);
    void RotateY(double angle);
    void RotateZ(double angle);
    bool RotateAboutAxis(XJVectorD& axis, double angle);
    void Rotate(const XJQuaternionD& q);
};

inline XJVector::XJVector(const XJVectorD& v) : XJVector3T(float(v.x), float(v.y), float(v.z)) {}

struct XJVector4
{
    float x, y, z, w;
};

// The diagonal of a double matrix.
struct XJVector4D
{
    double x, y, z, w;
};

// ---------------------------------------------------------------------------
// 4x4 matrix shared by XJMatrix4 and XJMatrix4D. V is the matching vector
// type and D the type of the diagonal.
template <class T, class M, class V, class D> class XJMatrix4T
{
  public:
    T m[16];

    XJMatrix4T() = default;
    explicit XJMatrix4T(T value)
    {
        for (T& e : m)
            e = value;
    }

    void SetZero()
    {
        for (T& e : m)
            e = T(0);
    }
    void SetIdentity()
    {
        SetZero();
        m[0] = m[5] = m[10] = m[15] = T(1);
    }
    bool IsIdentity() const;

    void SetUndefined()
    {
        for (T& e : m)
            e = XJMathTraits<T>::kUndefined;
    }
    // Only element 0 is looked at.
    bool IsUndefined() const { return m[0] > XJMathTraits<T>::kUndefinedLimit; }

    void SetFromArray(const T* values)
    {
        for (int i = 0; i < 16; ++i)
            m[i] = values[i];
    }
    void GetAsFloats(float* out) const
    {
        for (int i = 0; i < 16; ++i)
            out[i] = float(m[i]);
    }
    void GetAsDoubles(double* out) const
    {
        for (int i = 0; i < 16; ++i)
            out[i] = double(m[i]);
    }

    // Column i; an index outside 1..3 gives column 0.
    T* operator[](int i) { return m + 4 * ((i >= 1 && i <= 3) ? i : 0); }
    const T* operator[](int i) const { return m + 4 * ((i >= 1 && i <= 3) ? i : 0); }

    M& operator+=(const M& B)
    {
        for (int i = 0; i < 16; ++i)
            m[i] += B.m[i];
        return Self();
    }
    M& operator-=(const M& B)
    {
        for (int i = 0; i < 16; ++i)
            m[i] -= B.m[i];
        return Self();
    }
    M& operator*=(T s)
    {
        for (T& e : m)
            e *= s;
        return Self();
    }
    M& operator/=(T s)
    {
        for (T& e : m)
            e /= s;
        return Self();
    }
    friend M operator+(const M& A, const M& B)
    {
        M R = A;
        R += B;
        return R;
    }
    friend M operator-(const M& A, const M& B)
    {
        M R = A;
        R -= B;
        return R;
    }
    friend M operator-(const M& A)
    {
        M R;
        for (int i = 0; i < 16; ++i)
            R.m[i] = -A.m[i];
        return R;
    }

    // exact: bitwise-equal values; otherwise within the tolerance.
    bool IsEqual(const M& B, bool exact = false) const;
    bool operator==(const M& B) const { return IsEqual(B, true); }
    bool operator!=(const M& B) const { return !IsEqual(B, true); }

    // R = this x B; R may be either operand.
    void Multiply(const M& B, M& R) const
    {
        T r[16];
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row)
            {
                T sum = T(0);
                for (int k = 0; k < 4; ++k)
                    sum += m[4 * k + row] * B.m[4 * c + k];
                r[4 * c + row] = sum;
            }
        for (int i = 0; i < 16; ++i)
            R.m[i] = r[i];
    }
    M& operator*=(const M& B)
    {
        Multiply(B, Self());
        return Self();
    }
    friend M operator*(const M& A, const M& B)
    {
        M R;
        A.Multiply(B, R);
        return R;
    }

    // this = T x this: the translation is applied after the matrix.
    void Translate(T tx, T ty, T tz)
    {
        for (int c = 0; c < 4; ++c)
        {
            const T w = m[4 * c + 3];
            m[4 * c] += tx * w;
            m[4 * c + 1] += ty * w;
            m[4 * c + 2] += tz * w;
        }
    }
    void Translate(const V& t) { Translate(t.x, t.y, t.z); }
    // this = this x T: the translation is applied before the matrix.
    void PostTranslate(T tx, T ty, T tz)
    {
        m[12] += m[0] * tx + m[4] * ty + m[8] * tz;
        m[13] += m[1] * tx + m[5] * ty + m[9] * tz;
        m[14] += m[2] * tx + m[6] * ty + m[10] * tz;
        m[15] = m[3] * tx + m[7] * ty + m[11] * tz + m[15];
    }
    // this = S x this: rows 0..2 scaled, the translation with them.
    void Scale(T sx, T sy, T sz)
    {
        for (int c = 0; c < 4; ++c)
        {
            m[4 * c] *= sx;
            m[4 * c + 1] *= sy;
            m[4 * c + 2] *= sz;
        }
    }

    void SetFromAxes(const V& X, const V& Y, const V& Z)
    {
        m[0] = X.x, m[1] = X.y, m[2] = X.z, m[3] = T(0);
        m[4] = Y.x, m[5] = Y.y, m[6] = Y.z, m[7] = T(0);
        m[8] = Z.x, m[9] = Z.y, m[10] = Z.z, m[11] = T(0);
        m[12] = m[13] = m[14] = T(0);
        m[15] = T(1);
    }
    void GetAxes(V* X, V* Y, V* Z) const
    {
        if (X)
            X->Set(m[0], m[1], m[2]);
        if (Y)
            Y->Set(m[4], m[5], m[6]);
        if (Z)
            Z->Set(m[8], m[9], m[10]);
    }
    // Column c of the 3x3 part holds axis c of frame 2 in frame 1. False
    // when the second frame is degenerate.
    bool SetFromFrames(const V& A1, const V& B1, const V& A2, const V& B2);

    // Element (row + j, col + i) = values[i * nRows + j]; elements that
    // would fall outside the 4x4 range are skipped.
    void SetBlock(int col, int row, int nCols, int nRows, const T* values);
    void FillBlock(int col, int row, int nCols, int nRows, T value);
    void GetBlock(int col, int row, int nCols, int nRows, T* values) const;

    void Transpose();
    void SetTransposed(const M& A);

    // Inverse of a rotation plus translation; no test of orthonormality.
    void InvertRigid();
    void SetRigidInverse(const M& A);

    // Computed in double also for the float matrix.
    double GetDeterminant() const;
    void GetAdjoint(M& R) const;
    // False and R untouched when |determinant| < 1e-60; R may be this.
    bool GetInverse(M& R) const;
    // The zero matrix for a singular input.
    M GetInverse() const
    {
        M R;
        R.SetZero();
        GetInverse(R);
        return R;
    }
    bool Invert() { return GetInverse(Self()); }

    D GetDiagonal() const { return D{m[0], m[5], m[10], m[15]}; }
    int GetNumNegativeDiagonal() const
    {
        return int(m[0] < T(0)) + int(m[5] < T(0)) + int(m[10] < T(0)) + int(m[15] < T(0));
    }
    // The 3x3 part keeps a right-handed frame right-handed.
    bool IsRightHanded() const;

    // Four rows to the trace log.
    void Print() const;

  protected:
    M& Self() { return static_cast<M&>(*this); }
    const M& Self() const { return static_cast<const M&>(*this); }
};

class XJMatrix4 : public XJMatrix4T<float, XJMatrix4, XJVector, XJVector4>
{
  public:
    using XJMatrix4T::XJMatrix4T;
    XJMatrix4() = default;
    explicit XJMatrix4(const XJMatrix4D& A);

    // this = this x S: columns 0..2 scaled, the translation left alone.
    void PostScale(float sx, float sy, float sz)
    {
        for (int r = 0; r < 4; ++r)
        {
            m[r] *= sx;
            m[4 + r] *= sy;
            m[8 + r] *= sz;
        }
    }

    // Rotations (XJOQuaternion.cpp).
    void SetRotation(const XJQuaternion& q);
    void SetRotationTranslation(const XJQuaternion& q, const XJVector& t);
    void GetRotation(XJQuaternion& q) const;
    void GetRotationTranslation(XJQuaternion* q, XJVector* t) const;
    void SetInverseRotation(const XJQuaternion& q);
    void SetInverseRotationTranslation(const XJQuaternion& q, const XJVector& t);
    void GetInverseRotation(XJQuaternion& q) const;
    void GetInverseRotationTranslation(XJQuaternion* q, XJVector* t) const;
    // this = R(axis, angle) x this.
    void Rotate(float ax, float ay, float az, float angle);
    void Rotate(const XJVector& axis, float angle);
    // this = R(axis, -angle) x this.
    void RotateInverse(float ax, float ay, float az, float angle);
    void RotateInverse(const XJVector& axis, float angle);
};

class XJMatrix4D : public XJMatrix4T<double, XJMatrix4D, XJVectorD, XJVector4D>
{
  public:
    using XJMatrix4T::XJMatrix4T;
    XJMatrix4D() = default;
    explicit XJMatrix4D(const XJMatrix4& A)
    {
        for (int i = 0; i < 16; ++i)
            m[i] = double(A.m[i]);
    }

    void SetRotation(const XJQuaternionD& q);
    void SetRotationTranslation(const XJQuaternionD& q, const XJVectorD& t);
    void GetRotation(XJQuaternionD& q) const;
    void GetRotationTranslation(XJQuaternionD* q, XJVectorD* t) const;
    void Rotate(double ax, double ay, double az, double angle);
    void Rotate(const XJVectorD& axis, double angle);
};

inline XJMatrix4::XJMatrix4(const XJMatrix4D& A)
{
    for (int i = 0; i < 16; ++i)
        m[i] = float(A.m[i]);
}

inline void XJVector::TransformPoint(const XJMatrix4& M)
{
    TransformPointBy(M.m);
}
inline void XJVector::TransformVector(const XJMatrix4& M)
{
    TransformVectorBy(M.m);
}
inline void XJVectorD::TransformPoint(const XJMatrix4& M)
{
    TransformPointBy(M.m);
}
inline void XJVectorD::TransformPoint(const XJMatrix4D& M)
{
    TransformPointBy(M.m);
}
inline void XJVectorD::TransformVector(const XJMatrix4& M)
{
    TransformVectorBy(M.m);
}
inline void XJVectorD::TransformVector(const XJMatrix4D& M)
{
    TransformVectorBy(M.m);
}

// The world length that a fraction of the viewport covers at the point:
// its depth along the view direction (or its distance from the eye without
// one) times the fraction, over the projection scale. 0 for a scale of 0.
float XJPickWorldSize(const XJVector& eye, const XJVector* viewDirection, const XJVector& point,
                      float scale, float fraction);

#endif
