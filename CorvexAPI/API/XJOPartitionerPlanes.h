// Regions bounded by planes: the view frustum of the draw context and the
// areas the view selects in. Only what the drawing code needs so far: the
// planes, filling them from a frustum and moving them with a matrix.
#ifndef XJOPARTITIONERPLANES_H
#define XJOPARTITIONERPLANES_H

#include "XJOTemplateArray.h"
#include "XJOObject.h"
#include "XJOPlane.h"

#include <cstdint>

class XJBoundingBox;
class XJRectF;
class XJVector;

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
    void TransformPlane(const XJMatrix4& M) { m_plane.Transform(M); }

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
    // The polygon positions[nodeIndices[k]], k < count; the caller vouches
    // for the indices.
    virtual bool AcceptsPolygon(const XJVector*, const int*, int) const { return false; }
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
    void RemoveAllPlanes() { m_planes.SetSize(0); }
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
    bool AcceptsPolygon(const XJVector* positions, const int* nodeIndices,
                        int count) const override;
    // False when the box lies wholly on the negative side of some plane.
    bool AcceptsBox(const XJBoundingBox& box) const;

  private:
    // With the minimum count of accepting planes and the required planes;
    // classOf gives a plane's class of the item (bits of the side mask).
    template <class ClassOf> bool Combine(ClassOf classOf) const;

    XJOArray<XJPartitionPlane> m_planes;
    int32_t m_minAccepted;
};

#endif
