// Rotations: quaternions in float and double, their matrices, spherical
// interpolation and the alignment of one direction-and-up pair onto another.
// Angles are radians; rotations are right-handed. The rotation members of
// the vector and matrix classes are declared with those classes and
// implemented beside the quaternions.
#ifndef XJOQUATERNION_H
#define XJOQUATERNION_H

#include "XJOGeometryMath.h"

// x, y, z is the vector part and w the scalar part; a rotation by a about the
// unit axis n is (n sin(a/2), cos(a/2)).
template <class T, class V, class Q> class XJQuaternionT
{
  public:
    T x, y, z, w;

    constexpr XJQuaternionT() : x(0), y(0), z(0), w(1) {}
    constexpr XJQuaternionT(T ax, T ay, T az, T aw) : x(ax), y(ay), z(az), w(aw) {}

    // The axis is normalised in place; for a zero axis the result is false
    // and the quaternion is (0, 0, 0, cos(angle / 2)).
    bool SetFromAxisAngle(V& axis, T angle);
    bool SetFromAxisAngle(T ax, T ay, T az, T angle)
    {
        V axis(ax, ay, az);
        return SetFromAxisAngle(axis, angle);
    }
    // The identity gives angle 0 and the zero axis.
    void GetAxisAngle(V& axis, T& angle) const;

    // Returns the length it had; a (near) zero quaternion is left alone.
    T Normalize();
    // out = this * other, normalised; out may be either operand.
    void Multiply(const Q& other, Q& out) const;
    // From this (t = 0) to other (t = 1) along the shorter arc; not
    // normalised.
    void Slerp(const Q& other, Q& out, T t) const;

    bool operator==(const Q& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    bool operator!=(const Q& q) const { return !(*this == q); }
};

class XJQuaternion : public XJQuaternionT<float, XJVector, XJQuaternion>
{
  public:
    using XJQuaternionT::XJQuaternionT;
};

class XJQuaternionD : public XJQuaternionT<double, XJVectorD, XJQuaternionD>
{
  public:
    using XJQuaternionT::XJQuaternionT;
};

// A direction followed by an up vector; callers may keep further fields
// behind these two.
struct XJOrientation
{
    XJVector direction;
    XJVector up;

    // M turns this direction onto the target's, then this up vector onto the
    // target's; with both points given, fromPoint also lands on toPoint.
    bool GetAlignmentMatrix(const XJOrientation& target, const XJVector* fromPoint,
                            const XJVector* toPoint, XJMatrix4& M) const;
};

// Rotations with a given cosine and sine; nothing happens for a null vector.
void XJRotateX(XJVector* v, float c, float s);
void XJRotateY(XJVector* v, float c, float s);
void XJRotateZ(XJVector* v, float c, float s);

#endif
