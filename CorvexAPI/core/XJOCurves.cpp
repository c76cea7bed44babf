/*
 * Evaluates cubic curves as weighted sums of four control points, measures point distances to
 * lines and segments, intersects a segment with a sphere, and blends node values by inverse
 * distance. The curve functions turn t into four weights and pass them to one shared summing
 * helper; curvature builds on the tangent function. Both sphere overloads run the same template,
 * so float and double follow identical steps. No state survives a call, and the curve functions do
 * not clamp t, so values outside 0..1 extrapolate the cubic.
 */
#include "XJOCurves.h"

#include <cmath>

namespace XJGeoCurveImpl
{
// Rows (k3, k2, k1, k0) of the uniform cubic B-spline basis.
const float kBSplineBasis[4][4] = {
    {-1.0f / 6.0f, 0.5f, -0.5f, 1.0f / 6.0f},
    {0.5f, -1.0f, 0.0f, 2.0f / 3.0f},
    {-0.5f, 0.5f, 0.5f, 1.0f / 6.0f},
    {1.0f / 6.0f, 0.0f, 0.0f, 0.0f},
};

// The weights are used as given, without normalising. Point weights must sum to 1 and derivative
// weights to 0, or the result would depend on where the origin lies.
inline XJVector Weighted(const float w[4], const XJVector& P0, const XJVector& P1,
                         const XJVector& P2, const XJVector& P3)
{
    return XJVector(w[0] * P0.x + w[1] * P1.x + w[2] * P2.x + w[3] * P3.x,
                    w[0] * P0.y + w[1] * P1.y + w[2] * P2.y + w[3] * P3.y,
                    w[0] * P0.z + w[1] * P1.z + w[2] * P2.z + w[3] * P3.z);
}

// Derivatives by t of the weights in XJCatmullRomPoint, so the two sets must change together. At t
// = 0 they are -0.5, 0, 0.5, 0: half the step from P0 to P2.
void CatmullRomTangentWeights(float t, float w[4])
{
    const double t2 = double(t) * t;
    w[0] = float(-1.5 * t2 + 2.0 * t - 0.5);
    w[1] = float(4.5 * t2 - 5.0 * t);
    w[2] = float(-4.5 * t2 + 4.0 * t + 0.5);
    w[3] = float(1.5 * t2 - double(t));
}

template <class V, class T>
bool SegmentSphere(const V& P0, const V& P1, const V& centre, T radius, V& out)
{
    // Written before the inputs are read, so out must not be the same object as P0, P1 or centre.
    out.SetUndefined();
    const V D = P1 - P0, E = P0 - centre;
    const T a = D.Dot(D), b = T(2) * E.Dot(D), c = E.Dot(E) - radius * radius;
    const T disc = b * b - T(4) * a * c;
    // A zero-length segment gives a = 0 and is rejected here, before the divisions by 2a.
    if (disc < T(0) || a == T(0))
        return false;
    const T root = std::sqrt(disc);
    const T t1 = (root - b) / (T(2) * a), t2 = (-b - root) / (T(2) * a);
    const bool in1 = t1 >= T(0) && t1 <= T(1), in2 = t2 >= T(0) && t2 <= T(1);
    if (!in1 && !in2)
        return false;
    // Since a > 0, t2 is the smaller root and so the entry point. From (-2,0,0) to (2,0,0) with a
    // unit sphere at the origin, a = 16, b = -16, c = 3, so t2 = 0.25 and out = (-1,0,0).
    const T t = in2 ? t2 : t1;
    out = P0 + D * t;
    return true;
}
} // namespace XJGeoCurveImpl

void XJCubicBSplinePoint(XJVector& out, const XJVector& P0, const XJVector& P1, const XJVector& P2,
                         const XJVector& P3, float t)
{
    const float t2 = t * t, t3 = t2 * t;
    float w[4];
    for (int i = 0; i < 4; ++i)
    {
        const float* k = XJGeoCurveImpl::kBSplineBasis[i];
        w[i] = k[0] * t3 + k[1] * t2 + k[2] * t + k[3];
    }
    out = XJGeoCurveImpl::Weighted(w, P0, P1, P2, P3);
}

void XJCatmullRomPoint(XJVector& out, const XJVector& P0, const XJVector& P1, const XJVector& P2,
                       const XJVector& P3, float t)
{
    const double t2 = double(t) * t, t3 = t2 * t;
    // At t = 0 the weights are 0, 1, 0, 0 and at t = 1 they are 0, 0, 1, 0, which makes the curve
    // pass through P1 and P2.
    const float w[4] = {float(-0.5 * t3 + t2 - 0.5 * t), float(1.5 * t3 - 2.5 * t2 + 1.0),
                        float(-1.5 * t3 + 2.0 * t2 + 0.5 * t), float(0.5 * t3 - 0.5 * t2)};
    out = XJGeoCurveImpl::Weighted(w, P0, P1, P2, P3);
}

void XJCatmullRomTangent(XJVector& out, const XJVector& P0, const XJVector& P1, const XJVector& P2,
                         const XJVector& P3, float t)
{
    float w[4];
    XJGeoCurveImpl::CatmullRomTangentWeights(t, w);
    out = XJGeoCurveImpl::Weighted(w, P0, P1, P2, P3);
}

float XJCatmullRomCurvature(const XJVector& P0, const XJVector& P1, const XJVector& P2,
                            const XJVector& P3, float t)
{
    XJVector r1;
    XJCatmullRomTangent(r1, P0, P1, P2, P3, t);
    // Second derivatives of the point weights.
    const float w2[4] = {-3.0f * t + 2.0f, 9.0f * t - 5.0f, -9.0f * t + 4.0f, 3.0f * t - 1.0f};
    const XJVector r2 = XJGeoCurveImpl::Weighted(w2, P0, P1, P2, P3);
    const float D = r1.GetLengthSquared();
    // A vanishing tangent (coincident control points) has no curvature.
    if (XJIsZero(D))
        return FLT_MAX;
    // Curvature is |r1 x r2| / |r1|^3; the squared cross product is taken as |r1|^2 |r2|^2 -
    // (r1.r2)^2, and D^1.5 is |r1|^3.
    const float cr = r1.Dot(r2);
    double num = double(r2.GetLengthSquared() * D - cr * cr);
    if (num < 0.0) // rounding on a straight curve
        num = 0.0;
    return float(std::sqrt(num) / std::pow(double(D), 1.5));
}

float XJPointLineDistanceSquared(const XJVector& A, const XJVector& B, const XJVector& P)
{
    const XJVector D = B - A;
    if (D.IsZero(true))
        return XJVector::DistanceSquared(P, A);
    const float t = (P - A).Dot(D) / D.GetLengthSquared();
    return XJVector::DistanceSquared(P, A + D * t);
}

float XJPointLineDistance(const XJVector& A, const XJVector& B, const XJVector& P)
{
    return std::sqrt(XJPointLineDistanceSquared(A, B, P));
}

float XJPointSegmentDistanceSquared(const XJVector& A, const XJVector& B, const XJVector& P)
{
    const XJVector D = B - A;
    const float L = D.GetLengthSquared();
    // The negated comparison also sends a NaN length to the distance from A.
    if (!(L > 0.0f))
        return XJVector::DistanceSquared(P, A);
    const float t = (P - A).Dot(D) / L;
    if (!(t > 0.0f))
        return XJVector::DistanceSquared(P, A);
    if (!(t < 1.0f))
        return XJVector::DistanceSquared(P, B);
    return XJVector::DistanceSquared(A + D * t, P);
}

bool XJIntersectSegmentSphere(const XJVector& P0, const XJVector& P1, const XJVector& centre,
                              float radius, XJVector& out)
{
    return XJGeoCurveImpl::SegmentSphere(P0, P1, centre, radius, out);
}

bool XJIntersectSegmentSphere(const XJVectorD& P0, const XJVectorD& P1, const XJVectorD& centre,
                              double radius, XJVectorD& out)
{
    return XJGeoCurveImpl::SegmentSphere(P0, P1, centre, radius, out);
}

void XJInterpolateInverseDistance(const XJVector* coordinates, const int* nodeIndices, int count,
                                  const float* scalars, const XJVector* vectors, int mode,
                                  const XJVector* P, float* outScalar, XJVector* outVector)
{
    // This exit leaves the outputs untouched; later exits find them already zeroed.
    if (!coordinates || !nodeIndices || !P)
        return;
    if (outScalar)
        *outScalar = 0.0f;
    if (outVector)
        outVector->Set(0.0f, 0.0f, 0.0f);
    if (count < 1)
        return;
    // The cap matches the fixed size of base; later nodes are ignored.
    const int n = count < 16 ? count : 16;
    float base[16];
    float S = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        // Coordinates, scalars and vectors are all indexed by node number, not by list position.
        const int k = nodeIndices[i];
        float dx = P->x - coordinates[k].x, dy = P->y - coordinates[k].y,
              dz = P->z - coordinates[k].z;
        if (std::fabs(dx) < 1e-18f)
            dx = 0.0f;
        if (std::fabs(dy) < 1e-18f)
            dy = 0.0f;
        if (std::fabs(dz) < 1e-18f)
            dz = 0.0f;
        const float e = dx * dx + dy * dy + dz * dz;
        bool hit;
        float b = e;
        if (mode == 1)
            hit = false;
        else
        {
            hit = e < 1e-18f;
            b = e * e;
        }
        // Keeps 1 / b finite. The first listed node this close supplies the result alone, even if
        // others coincide with it.
        if (hit || b < 1e-30f)
        {
            if (scalars && outScalar)
                *outScalar = scalars[k];
            if (vectors && outVector)
                *outVector = vectors[k];
            return;
        }
        base[i] = b;
        S += 1.0f / b;
    }
    // Every node so far away that its weight vanished: no mean to take.
    if (!(S > 0.0f))
        return;
    float sum = 0.0f;
    XJVector vsum(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < n; ++i)
    {
        const int k = nodeIndices[i];
        // Dividing by S makes the weights sum to 1. For distances 1 and 2 in mode 1, base is 1 and
        // 4, S = 1.25, and the weights are 0.8 and 0.2.
        const float weight = 1.0f / (base[i] * S);
        if (scalars)
            sum += weight * scalars[k];
        if (vectors)
            vsum += vectors[k] * weight;
    }
    if (outScalar)
        *outScalar = sum;
    if (outVector)
        *outVector = vsum;
}
