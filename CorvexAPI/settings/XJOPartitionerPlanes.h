// Regions bounded by planes (the view frustum of the draw context, the areas
// the view selects in) or by a cone, and whether points, point lists,
// polygons and segments lie in them.
#ifndef XJOPARTITIONERPLANES_H
#define XJOPARTITIONERPLANES_H

#include "XJOTemplateArray.h"
#include "XJOObject.h"
#include "XJOPlane.h"

#include <cstdint>

class XJBoundingBox;
class XJRectF;
class XJVector;
class XJVectorArray;

class XJPartitionPlane : public XJObject
{
  public:
    enum
    {
        kPositiveSide = 1,
        kOnPlane = 2,
        kNegativeSide = 4
    };

    XJPartitionPlane();
    XJPartitionPlane(const XJPartitionPlane& other);
    XJPartitionPlane& operator=(const XJPartitionPlane& other);

    void SetID(int id) { m_id = id; }
    int GetID() const { return m_id; }
    void SetPlane(const XJPlane& plane) { m_plane = plane; }
    void SetPlane(float a, float b, float c, float d) { m_plane.Set(a, b, c, d); }
    const XJPlane& GetPlane() const { return m_plane; }
    void SetSideMask(uint8_t mask) { m_sideMask = mask; }
    uint8_t GetSideMask() const { return m_sideMask; }
    void SetRequired(bool required) { m_bRequired = required; }
    bool IsRequired() const { return m_bRequired; }
    // A plane with a zero normal stays as it is.
    void TransformPlane(const XJMatrix4& M);

    // Whether the item's class (bits as the side mask: 1 wholly on the
    // positive side, 2 on or across the plane, 4 wholly on the negative
    // side) meets the side mask. An empty list is class 4.
    bool AcceptsPoint(const XJVector& point) const;
    bool AcceptsPoints(const XJVectorArray& points) const;
    // Fewer than one node is not accepted.
    bool AcceptsPolygon(const XJVector* positions, const int* nodeIndices, int count) const;

  private:
    int32_t m_id;
    XJPlane m_plane;
    uint8_t m_sideMask;
    bool m_bRequired;
};

class XJPartitioner : public XJObject
{
  public:
    XJPartitioner();
    ~XJPartitioner() override;
    virtual void Transform(const XJMatrix4& M) = 0;
    // A new partitioner of the same kind and content, owned by the caller;
    // null when it cannot be made.
    virtual XJPartitioner* Clone() const { return nullptr; }
    virtual bool AcceptsPoint(const XJVector&) const { return false; }
    virtual bool AcceptsPoints(const XJVectorArray&) const { return false; }
    // The polygon positions[nodeIndices[k]], k < count; the caller vouches
    // for the indices.
    virtual bool AcceptsPolygon(const XJVector*, const int*, int) const { return false; }
    virtual bool AcceptsPolygonEdges(const XJVector*, const int*, int) const { return false; }
};

// The planes of a plane partitioner, held by value.
class XJPartitionPlaneArray : public XJOArray<XJPartitionPlane>
{
  public:
    // Destroys plane i and closes the gap.
    void RemoveAt(int i);
};

class XJPartitionerPlanes : public XJPartitioner
{
  public:
    XJPartitionerPlanes();
    ~XJPartitionerPlanes() override;

    XJPartitionerPlanes(const XJPartitionerPlanes&) = delete;
    XJPartitionerPlanes& operator=(const XJPartitionerPlanes&) = delete;

    // A copy is appended; its index, or -1 when the list cannot grow.
    int AddPlane(const XJPartitionPlane& plane);
    int GetNumPlanes() const { return m_planes.GetNumItems(); }
    const XJPartitionPlane& GetPlane(int i) const { return m_planes[i]; }
    // The first plane with the ID: its index, -1 if none.
    int FindPlane(int id) const;
    const XJPartitionPlane* GetPlaneByID(int id) const;
    void RemovePlaneAt(int index);
    // False when no plane has the ID.
    bool RemovePlane(int id);
    void RemoveAllPlanes() { m_planes.SetSize(0); }
    // Moves every plane against its unit normal, so each positive
    // half-space grows by the distance (a negative one shrinks them).
    void OffsetPlanes(float distance);
    // Whether two points of the segment (its ends or its crossings with
    // the planes) lie in the region; q1 and q2 (may be null) get them.
    bool AcceptsSegment(const XJVector& p1, const XJVector& p2, XJVector* q1 = nullptr,
                        XJVector* q2 = nullptr) const;
    // No plane has the point on its negative side farther than the
    // tolerance; planes with a zero normal do not count.
    bool IsInside(const XJVector& point, float tolerance) const;
    // Appends the six planes of the frustum with the window x0, y0, x1, y1
    // at the near distance, taken into model space through the inverse of
    // the modelview matrix; the minimum becomes 6. False, nothing added,
    // when near is 0.
    bool SetFrustum(float x0, float y0, float x1, float y1, const XJMatrix4& modelview,
                    float nearDist, float farDist);
    void SetMinAccepted(int n) { m_minAccepted = n; }
    int GetMinAccepted() const { return m_minAccepted; }

    // The six planes of a frustum given by the near-plane window (left,
    // bottom, right, top), the matrix from model to eye space and the
    // clipping distances; inside is the positive side of every plane.
    // False, nothing changed, when near is 0.
    bool SetFromFrustum(const XJRectF& extents, const XJMatrix4& modelview, float nearDist,
                        float farDist);

    void Transform(const XJMatrix4& M) override;

    XJPartitioner* Clone() const override;
    // Takes the other's minimum and appends copies of its planes.
    void CopyFrom(const XJPartitionerPlanes& other);
    bool AcceptsPoint(const XJVector& point) const override;
    bool AcceptsPoints(const XJVectorArray& points) const override;
    bool AcceptsPolygon(const XJVector* positions, const int* nodeIndices,
                        int count) const override;
    bool AcceptsPolygonEdges(const XJVector* positions, const int* nodeIndices,
                             int count) const override;
    // False when the box lies wholly on the negative side of some plane.
    bool AcceptsBox(const XJBoundingBox& box) const;

  private:
    // With the minimum count of accepting planes and the required planes;
    // classOf gives a plane's class of the item (bits of the side mask).
    template <class ClassOf> bool Combine(ClassOf classOf) const;

    XJPartitionPlaneArray m_planes;
    int32_t m_minAccepted;
};

// A cone from its apex along its axis, with a half-angle in degrees and an
// optional length.
class XJPartitionerCone : public XJPartitioner
{
  public:
    XJPartitionerCone();
    XJPartitionerCone(const XJPartitionerCone& other);
    XJPartitionerCone& operator=(const XJPartitionerCone& other);
    ~XJPartitionerCone() override;

    void SetID(int id) { m_id = id; }
    int GetID() const { return m_id; }
    void SetSideMask(uint8_t mask) { m_sideMask = mask; }
    uint8_t GetSideMask() const { return m_sideMask; }
    // length -1: unlimited.
    void SetCone(const XJVector& apex, const XJVector& axis, float halfAngle, float length);
    void GetCone(XJVector* apex, XJVector* axis, float* halfAngle, float* length) const;
    // Signed distance from the plane through the apex across the axis.
    float DistanceAlongAxis(const XJVector& point) const;

    XJPartitioner* Clone() const override;
    void Transform(const XJMatrix4& M) override;
    bool AcceptsPoint(const XJVector& point) const override;
    bool AcceptsPoints(const XJVectorArray& points) const override;
    bool AcceptsPolygon(const XJVector* positions, const int* nodeIndices,
                        int count) const override;
    bool AcceptsPolygonEdges(const XJVector*, const int*, int) const override { return false; }

  private:
    void BuildBasePlane();
    // 1 inside, 2 on the surface, 4 outside (the length not used).
    int PointClass(const XJVector& point) const;

    int32_t m_id;
    XJVector m_apex;
    XJVector m_axis;
    float m_length;
    float m_halfAngle;
    float m_tangent;
    XJPlane m_basePlane;
    uint8_t m_sideMask;
};

#endif
