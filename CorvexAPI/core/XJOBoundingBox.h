// Axis-aligned box in single precision, the extent every part, frame, frame
// set and view keeps. A plain value: seven fields, no virtual functions.
//
// Valid means min <= max on every axis; a flat box and the box of a single
// point are valid. Reset gives the empty box (min 1e30, max -1e30), which
// is invalid, and including anything into it yields exactly that thing, so
// accumulation always starts from a reset box.
//
// The dirty flag belongs to the holders: a holder that caches a box
// recomputes it while the flag is set and clears it afterwards. The box only
// ever sets it (constructor, Set, SetMinMax, SetFrom, Transform); operator=
// copies it, and no operation reads it.
//
// Two corner orders are in use. Hexahedron order (GetCorners) is the node
// order of a hexahedral element: 0 (-,-,-), 1 (+,-,-), 2 (+,+,-), 3 (-,+,-),
// then 4..7 the same at max z. Face order (GetCornersAndFaces, also used by
// the oriented box) is 0 (-,-,+), 1 (+,-,+), 2 (+,-,-), 3 (-,-,-), then
// 4..7 the same at max y.
#ifndef XJOBOUNDINGBOX_H
#define XJOBOUNDINGBOX_H

#include "XJOGeometryMath.h"
#include "XJOValueTypes.h"

class XJDrawContext;
class XJIntArray;
class XJPlane;
class XJVectorArray;

class XJBoundingBox
{
public:
    unsigned char dirty;
    XJVector min;
    XJVector max;

    // A valid box of zero size at the origin.
    XJBoundingBox() : dirty(1), min(0.0f, 0.0f, 0.0f), max(0.0f, 0.0f, 0.0f) {}

    bool IsDirty() const { return dirty != 0; }
    void SetDirty(unsigned char flag = 1) { dirty = flag; }
    const XJVector& GetMin() const { return min; }
    const XJVector& GetMax() const { return max; }

    // -- setting ------------------------------------------------------------
    void Set(float minX, float minY, float minZ, float maxX, float maxY, float maxZ)
    {
        min.Set(minX, minY, minZ);
        max.Set(maxX, maxY, maxZ);
        dirty = 1;
    }
    void SetMinMax(const XJVector& aMin, const XJVector& aMax)
    {
        min = aMin;
        max = aMax;
        dirty = 1;
    }
    // Bounds only; the flag is set rather than copied.
    void SetFrom(const XJBoundingBox& box)
    {
        min = box.min;
        max = box.max;
        dirty = 1;
    }
    void SetCenterSize(const XJVector& centre, const XJVector& size)
    {
        const XJVector h = size * 0.5f;
        min = centre - h;
        max = centre + h;
    }
    void Reset()
    {
        min.Set(1e30f, 1e30f, 1e30f);
        max.Set(-1e30f, -1e30f, -1e30f);
    }
    void SetZero()
    {
        min.Set(0.0f, 0.0f, 0.0f);
        max.Set(0.0f, 0.0f, 0.0f);
    }

    // -- queries ------------------------------------------------------------
    // Exact comparison of the bounds; the flag is not compared.
    bool operator==(const XJBoundingBox& box) const { return min == box.min && max == box.max; }
    bool operator!=(const XJBoundingBox& box) const { return !(*this == box); }

    bool IsValid() const { return min.x <= max.x && min.y <= max.y && min.z <= max.z; }
    XJVector GetCenter() const { return min + (max - min) * 0.5f; }
    XJVector GetExtent() const { return max - min; }
    float GetMaxExtent() const { return GetExtent().GetMaxComponent(); }
    // Ties go to the later axis.
    int GetLongestAxis() const;
    // Half the diagonal.
    float GetRadius() const;

    void GetCorners(XJVector out[8]) const;
    // faces: 24 corner indices (four per face); normals: six outward units.
    void GetCornersAndFaces(XJVector out[8], int* faces, XJVector* normals) const;
    // The smallest squared distance from p to a corner (face order, the
    // first of equal ones), and that corner when asked.
    float GetNearestCorner(const XJVector& p, XJVector* corner) const;

    bool IsPointInside(const XJVector& p) const
    {
        return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y && min.z <= p.z &&
               p.z <= max.z;
    }
    // Inside, and on a bound within the float tolerance on some axis.
    bool IsPointOnSurface(const XJVector& p) const;
    // The closed boxes intersect.
    bool Overlaps(const XJBoundingBox& box) const
    {
        return box.min.x <= max.x && min.x <= box.max.x && box.min.y <= max.y &&
               min.y <= box.max.y && box.min.z <= max.z && min.z <= box.max.z;
    }
    // 0 inside; closest receives the nearest point of the box.
    float GetDistanceSquared(const XJVector& p, XJVector* closest) const;
    float GetDistance(const XJVector& p, XJVector* closest) const;

    // -- growing ------------------------------------------------------------
    // Each returns whether any bound moved.
    bool Include(const XJBoundingBox& box);
    bool IncludePoints(const XJVectorArray& points);
    bool IncludePoints(const XJVector* points, int count);
    // Indices outside the array are passed over.
    bool IncludeIndexedPoints(const XJVectorArray& points, const XJIntArray& indices);
    // No range test: the caller vouches for the indices.
    bool IncludeIndexedPoints(const XJVector* points, const int* indices, int count);

    void Expand(float d)
    {
        min -= XJVector(d, d, d);
        max += XJVector(d, d, d);
    }
    // Each axis grows by its factor times the extent on both sides.
    void Scale(float fx, float fy, float fz);
    // The axis-aligned box of the transformed box; nothing for an invalid
    // box.
    void Transform(const XJMatrix4& m);

    // -- tests ------------------------------------------------------------
    // Slab test; t in units of dir. From inside: t = 0 and the origin.
    bool IntersectRay(const XJVector& origin, const XJVector& dir, float* t, XJVector* hit) const;
    // Planes (nx, ny, nz, w) tested as n.p - w. -1 when the box is wholly on
    // the negative side of some plane, 0 when countCut is set and some plane
    // cuts the box, else 1.
    int TestPlanes(const float planes[][4], int n, bool countCut) const;
    // Signed distances of the corners; undefined for an invalid box.
    XJFloatRange GetPlaneDistanceRange(const XJPlane& plane) const;

    // -- screen and drawing (XJOBoundingBoxDraw.cpp) ---------------------
    // The pixels of the window rectangle around the projected corners, the
    // corners clamped to the viewport. False when a corner lies on the
    // negative side of the plane (behind the eye plane, say) or when no
    // corner could be projected.
    bool GetProjectedArea(const XJDrawContext* drawContext, const XJPlane& plane,
                          int* pixels) const;
    // In the caller's GL state. Outlines without a colour show the x, y and
    // z edges red, green and blue; labels give the coordinates along every
    // edge.
    void Draw(XJDrawContext* drawContext, bool filled, bool labels,
              const unsigned char* rgb) const;
    // The sides without normals or colours.
    void DrawSolid() const;
};

#endif
