// Cubic curves through four control points, point-to-line distances, the
// first meeting of a segment with a sphere, and inverse-distance weighting
// of node values at an arbitrary point. Single precision unless noted.
#ifndef XJOCURVES_H
#define XJOCURVES_H

#include "XJOGeometryMath.h"

// Uniform cubic B-spline; approximates, does not pass through the points.
void XJCubicBSplinePoint(XJVector& out, const XJVector& P0, const XJVector& P1, const XJVector& P2,
                         const XJVector& P3, float t);

// Catmull-Rom curve from P1 (t = 0) to P2 (t = 1).
void XJCatmullRomPoint(XJVector& out, const XJVector& P0, const XJVector& P1, const XJVector& P2,
                       const XJVector& P3, float t);
void XJCatmullRomTangent(XJVector& out, const XJVector& P0, const XJVector& P1, const XJVector& P2,
                         const XJVector& P3, float t);
// FLT_MAX (undefined) where the tangent vanishes.
float XJCatmullRomCurvature(const XJVector& P0, const XJVector& P1, const XJVector& P2,
                            const XJVector& P3, float t);

// Infinite line through A and B; with A = B the distance to A.
float XJPointLineDistanceSquared(const XJVector& A, const XJVector& B, const XJVector& P);
float XJPointLineDistance(const XJVector& A, const XJVector& B, const XJVector& P);
float XJPointSegmentDistanceSquared(const XJVector& A, const XJVector& B, const XJVector& P);

// First point of the segment P0-P1 on the sphere; out is undefined when
// there is none (a segment starting inside reports its exit point).
bool XJIntersectSegmentSphere(const XJVector& P0, const XJVector& P1, const XJVector& centre,
                              float radius, XJVector& out);
bool XJIntersectSegmentSphere(const XJVectorD& P0, const XJVectorD& P1, const XJVectorD& centre,
                              double radius, XJVectorD& out);

// Weighted mean at P of the values of the first 16 listed nodes. Mode 1
// weights by the inverse square of the distance, other modes by the inverse
// fourth power; a node at P gives its own values. scalars and vectors may be
// null; outputs start at zero.
void XJInterpolateInverseDistance(const XJVector* coordinates, const int* nodeIndices, int count,
                                  const float* scalars, const XJVector* vectors, int mode,
                                  const XJVector* P, float* outScalar, XJVector* outVector);

#endif
