// Rays and lines against planes, triangles, polygons, discs, spheres and
// cylinders; points against polygons and segments; nearest points and
// edges; polygon areas and hexahedron volumes. Picking loops call these once
// per polygon, so they keep no state and allocate nothing (except
// XJIntersectLineSphere, which fills the caller's array).
//
// A ray or line is an origin and a direction; t measures along the
// direction in its own length, so the point at t is origin + t dir. Output
// pointers may be null unless noted; a null output is skipped, and outputs
// are written only as each function states. Single precision unless a
// function says double. Polygons are closed: the last vertex connects back
// to the first.
#ifndef XJORAYTESTS_H
#define XJORAYTESTS_H

#include "XJOGeometryMath.h"

class XJPlane;
class XJVectorArray;

// False, nothing written, when the line is parallel to the plane. A
// negative t is reported too; ray callers test t >= 0 themselves.
bool XJIntersectLinePlane(const XJVector& normal, const XJVector& planePoint,
                          const XJVector& origin, const XJVector& dir, XJVector* hit, float* t);

bool XJIsSamePlane(const XJVector& pointA, const XJVector& normalA, const XJVector& pointB,
                   const XJVector& normalB);

// The polygon edge that the pick line crosses farthest along the line,
// seen along viewDir; from and to are positions in the index list. All
// pointers are required.
bool XJPickPolygonEdge(const XJVector& origin, const XJVector& dir, const XJVector& viewDir,
                       const int* indices, int count, const XJVector* points,
                       XJVector* edgePoint, int* from, int* to);

// Crossing test in the plane across the normal's dominant axis. Points
// exactly on an edge fall on either side.
bool XJPointInPolygon(const XJVector& normal, const float* coords, int count,
                      const XJVector& point);
bool XJPointInPolygon(const XJVector& normal, const XJVector* vertices, int count,
                      const XJVector& point);
bool XJPointInIndexedPolygon(const XJVector& normal, const XJVector* points, const int* indices,
                             int count, const XJVector& point);

// Strictly between the end points, or on an end point within tolerance.
bool XJIsPointOnSegment(const XJVector& p0, const XJVector& p1, const XJVector& q);

// hit and t are required; they are written on a hit only (t >= 0).
bool XJIntersectRayTriangle(const XJVector tri[3], const XJVector& normal, const XJVector& origin,
                            const XJVector& dir, XJVector* hit, float* t);
bool XJIntersectRayIndexedTriangle(const XJVector* points, const int idx[3],
                                   const XJVector& normal, const XJVector& origin,
                                   const XJVector& dir, XJVector* hit, float* t);

// The first fan triangle hit, not the nearest.
bool XJIntersectRayPolygon(const XJVector* points, int count, const XJVector& origin,
                           const XJVector& dir, XJVector* hit, float* t);
bool XJIntersectRayIndexedPolygon(const XJVector* points, const int* indices, int count,
                                  const XJVector& origin, const XJVector& dir, XJVector* hit,
                                  float* t);

// t is written whenever the plane is crossed, hit only inside the disc.
bool XJIntersectRayDisc(const XJVector& centre, const XJVector& normal, const XJVector& origin,
                        const XJVector& dir, XJVector* hit, float* t, float radius);

// The first crossing of the line; spheres behind the origin are reported
// too (t < 0). With radiusGrowth > 0 the radius grows with the distance of
// the centre, so the pick tolerance keeps its size on screen.
bool XJIntersectRaySphere(const XJVector& centre, const XJVector& origin, const XJVector& dir,
                          XJVector* hit, float* t, float radius, float radiusGrowth);

// Crossings of the infinite line through p0 and p1: 0, 1 or 2 points, the
// larger line parameter first. points is required and emptied first.
int XJIntersectLineSphere(const XJVector& p0, const XJVector& p1, const XJVector& centre,
                          XJVectorArray* points, float radius);

// Line 1 through p1 and p2, line 2 through q along qDir; s and u are the
// line parameters (s = 0 at p1, 1 at p2). c1 and c2 are required. False,
// nothing written, for a degenerate or parallel pair.
bool XJClosestPointsOfLines(const XJVector& p1, const XJVector& p2, const XJVector& q,
                            const XJVector& qDir, XJVector* c1, XJVector* c2, float* s,
                            float* u);
// The same with line 2 through q1 and q2.
bool XJClosestPointsOfLinesThroughPoints(const XJVector& p1, const XJVector& p2,
                                         const XJVector& q1, const XJVector& q2, XJVector* c1,
                                         XJVector* c2, float* s, float* u);

// The segment a-b passes within the tolerance of the pick line; t (required)
// is at the front of the tolerance zone.
bool XJPickSegment(const XJVector& a, const XJVector& b, const XJVector& origin,
                   const XJVector& dir, XJVector* hit, float* t, float tolerance,
                   float toleranceGrowth);

// Unit ray direction and unit axis. A ray parallel to the axis gives the
// interval (-1e30, 1e30) when it runs inside.
bool XJIntersectRayInfiniteCylinder(const XJVector& origin, const XJVector& dir,
                                    const XJVector& axisPoint, const XJVector& axisDir,
                                    float* tIn, float* tOut, float radius);
// Narrows the side interval (in, out) by the two cap planes; surfaces are
// 0 side, 1 bottom, 2 top.
bool XJClipRayByCaps(const XJVector& origin, const XJVector& dir, const XJPlane& bottom,
                     const XJPlane& top, float* tIn, float* tOut, float in, float out,
                     int* surfIn, int* surfOut);
// Where the ray enters the capped cylinder; t < 0 when it starts inside.
bool XJIntersectRayCylinder(const XJVector& base, const XJVector& top, const XJVector& origin,
                            const XJVector& dir, XJVector* hit, float* t, float radius);

// Newell's area; unitNormal must be unit.
float XJPolygonArea(const int* indices, int count, const XJVector* points,
                    const XJVector& unitNormal);
// Nodes in hexahedron order; positive whatever the turning sense.
float XJHexahedronVolume(const XJVector& p0, const XJVector& p1, const XJVector& p2,
                         const XJVector& p3, const XJVector& p4, const XJVector& p5,
                         const XJVector& p6, const XJVector& p7);
// Mean of points[map[indices[i]]] (points[indices[i]] without a map);
// nothing is written for count < 1.
void XJCentroidOfIndexedPoints(const int* indices, int count, const XJVector* points,
                               XJVector* centroid, const int* map);
// Ritter's sphere: near minimal, one pass to seed and one to grow.
bool XJGetBoundingSphere(const XJVectorArray& points, XJVector* centre, float* radius);

// Unit normal of a face; faces of 6 or 8 nodes are quadratic and use their
// corner nodes only. (0, 0, 1) for a degenerate face. nodes may be null:
// then the face is points[0 .. nodeCount-1].
void XJFaceNormal(const int* nodes, int nodeCount, const XJVector* points, XJVector* normal);
// False and (0, 0, 1) for a degenerate triangle.
bool XJTriangleNormal(const int idx[3], const XJVector* points, XJVector* normal,
                      bool normalise);
bool XJTriangleNormal(const XJVector& p0, const XJVector& p1, const XJVector& p2,
                      XJVector* normal, bool normalise);

// Position of the nearest point (the first of equal ones); -1 for none.
int XJFindNearestPoint(const XJVector* points, int count, const XJVector& p);
// The index value (not the position) of the nearest indexed point.
int XJFindNearestIndexedPoint(const int* indices, int count, const XJVector* points,
                              const XJVector& p);
// k names the edge from vertex k to k + 1, count - 1 the closing edge; the
// measure is the distance to the edge's infinite line.
int XJFindNearestPolygonEdge(const int* indices, int count, const XJVector* points,
                             const XJVector& p);

#endif
