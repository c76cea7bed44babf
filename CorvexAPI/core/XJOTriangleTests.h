// Exact overlap and intersection tests for triangles: 2D triangle against
// 2D triangle, 3D triangle against 3D triangle (with the common segment on
// request), and 3D triangle against an axis-aligned box.
//
// Points are raw floats: a 2D point is two consecutive floats, a 3D point
// three, each passed by the address of its first coordinate. Every sign test
// compares with exactly 0, so touching at a vertex or along an edge counts
// as overlap. All arithmetic is single precision with each operation rounded
// to float (the source compiles without contraction into fused
// multiply-adds), so the answers are the same on every build.
//
// The tests keep no state, allocate nothing and check nothing: non-finite
// coordinates and triangles of zero area simply run through the same
// comparisons (a comparison with NaN fails).
#ifndef XJOTRIANGLETESTS_H
#define XJOTRIANGLETESTS_H

#include "XJOGeometryMath.h"

// ---------------------------------------------------------------------------
// 2D triangles.

// 1 when the closed triangles (p1, q1, r1) and (p2, q2, r2) share a point,
// else 0. Either triangle may wind either way.
int XJTriTriOverlap2D(const float* p1, const float* q1, const float* r1, const float* p2,
                      const float* q2, const float* r2);
// The same for two triangles that both wind counter-clockwise already.
int XJTriTriOverlap2DCCW(const float* p1, const float* q1, const float* r1, const float* p2,
                         const float* q2, const float* r2);

inline int XJTriangleTriangleOverlap2D(const float* p1, const float* q1, const float* r1,
                                       const float* p2, const float* q2, const float* r2)
{
    return XJTriTriOverlap2D(p1, q1, r1, p2, q2, r2);
}

// ---------------------------------------------------------------------------
// Triangle against axis-aligned box, by separating axes: the nine products
// of box axes and triangle edges, the three box axes, the triangle's plane.

// 1 when the closed triangle (p, q, r) and the closed box (centre, half
// sizes) share a point, else 0.
int XJTriBoxOverlap(const float* centre, const float* halfSize, const float* p, const float* q,
                    const float* r);
// 1 when the plane normal . x + d = 0 meets the box of the given half sizes
// centred at the origin, else 0. Note the argument order: d comes last.
int XJPlaneBoxOverlap(const float* normal, const float* halfSize, float d);

inline bool XJTriangleBoxOverlap(const float* centre, const float* halfSize, const float* p,
                                 const float* q, const float* r)
{
    return XJTriBoxOverlap(centre, halfSize, p, q, r) == 1;
}
bool XJTriBoxOverlapTest(const XJVector& centre, const XJVector& halfSize, const XJVector& p,
                         const XJVector& q, const XJVector& r);

// ---------------------------------------------------------------------------
// 3D triangles.

// 1 when the closed triangles (p1, q1, r1) and (p2, q2, r2) share a point,
// else 0. A pair found to lie in one plane is decided by
// XJCoplanarTriangleOverlap with the first triangle's normal.
int XJTriangleTriangleOverlap(const float* p1, const float* q1, const float* r1, const float* p2,
                              const float* q2, const float* r2);

// Overlap of two triangles taken to lie in one plane: both are projected onto
// the coordinate plane that the normal faces most (ties go to z, then x) and
// handed to the 2D test. The normal only chooses the projection.
int XJCoplanarTriangleOverlap(const float* p1, const float* q1, const float* r1, const float* p2,
                              const float* q2, const float* r2, const float* normal);

// As XJTriangleTriangleOverlap, and for a crossing pair the segment the two
// have in common: start and end (three floats each, start written first)
// are written only when the answer is 1 off the coplanar route. On the
// coplanar route *coplanar is set to 1 (it is never cleared, the caller
// clears it) and the answer is that of XJCoplanarTriangleOverlap. A pair
// whose triangles meet in one point gives start equal to end. The segment
// ends come from unguarded divisions: a pair whose plane distances are too
// small for float products answers 1 with non-finite ends.
int XJTriangleTriangleIntersection(const float* p1, const float* q1, const float* r1,
                                   const float* p2, const float* q2, const float* r2,
                                   int* coplanar, float* start, float* end);

// ---------------------------------------------------------------------------
// The same for triangles held as vectors.

// True when XJTriangleTriangleOverlap gives 1.
bool XJTrianglesOverlap(const XJVector& p1, const XJVector& q1, const XJVector& r1,
                        const XJVector& p2, const XJVector& q2, const XJVector& r2);
// Triangles as index triples (p, q, r) into their point arrays; the indices
// are used unchecked.
bool XJIndexedTrianglesOverlap(const XJVector* points1, const int triangle1[3],
                               const XJVector* points2, const int triangle2[3]);
// True when the triangles cross in a segment (a single point included),
// whose ends are then in start and end. A coplanar or degenerate pair is
// never reported, overlapping or not, and leaves start and end as they were.
bool XJTrianglesIntersect(const XJVector& p1, const XJVector& q1, const XJVector& r1,
                          const XJVector& p2, const XJVector& q2, const XJVector& r2,
                          XJVector& start, XJVector& end);

#endif
