// A plane a x + b y + c z + d = 0 with the normal (a, b, c) pointing to the
// positive side. Only the point-and-normal, polygon and Normalize forms give
// a unit normal; Set and SetFromPoints store what they are given.
#ifndef XJOPLANE_H
#define XJOPLANE_H

#include "XJOGeometryMath.h"

class XJVectorArray;

class XJPlane
{
  public:
    float a, b, c, d;

    XJPlane() = default;
    constexpr XJPlane(float pa, float pb, float pc, float pd) : a(pa), b(pb), c(pc), d(pd) {}

    void Set(float pa, float pb, float pc, float pd)
    {
        a = pa;
        b = pb;
        c = pc;
        d = pd;
    }
    // Normal (P1 - P0) x (P2 - P0), not normalised; collinear points give
    // the all-zero plane.
    void SetFromPoints(const XJVector& P0, const XJVector& P1, const XJVector& P2);
    // False and a zero plane for a zero normal.
    bool SetFromPointAndNormal(const XJVector& P, const XJVector& N);
    // Newell's normal through the centroid of the points; false for no
    // points or a zero normal.
    bool SetFromPolygon(const XJVectorArray& points);
    bool SetFromPolygon(const XJVector* points, int count);

    float Normalize();
    void Flip()
    {
        a = -a;
        b = -b;
        c = -c;
        d = -d;
    }
    bool IsEqual(const XJPlane& other) const;

    bool GetNormal(XJVector& N) const
    {
        N.Set(a, b, c);
        return N.Normalize();
    }
    float Evaluate(const XJVector& P) const { return a * P.x + b * P.y + c * P.z + d; }
    // Signed distance; FLT_MAX for a zero normal.
    float GetDistance(const XJVector& P) const;
    // k with k (a, b, c) on the plane; FLT_MAX for a zero normal.
    float GetFootFactor() const;
    // The point of the plane nearest the origin; (0, 0, 0) for a zero normal.
    void GetPoint(XJVector& P) const;

    // Component of V perpendicular to the normal; false and out untouched
    // when V is parallel to the normal.
    bool ProjectVector(const XJVector& V, XJVector& out) const;
    void ProjectPoint(const XJVector& P, XJVector& out) const;
    // A direction in the plane, not normalised.
    bool GetInPlaneVector(XJVector& out) const;

    // Exact for rotations, translations and uniform scaling.
    void Transform(const XJMatrix4& M);
    // The common line of two normalised planes; false and nothing written
    // for parallel planes.
    bool Intersect(const XJPlane& other, XJVector& point, XJVector* direction) const;
};

// N . (P - P0) for the plane through P0 with unit normal N.
inline float XJSignedPlaneDistance(const XJVector& N, const XJVector& P0, const XJVector& P)
{
    return N.Dot(P - P0);
}

#endif
