// The concrete primitives. Solid shapes draw around their centre with a
// level of detail that follows their size on screen; the camera is a fixed
// triangle mesh that turns into a box when small; the polyline is a list of
// points, an undefined point making a gap.
#ifndef XJOPRIMITIVESHAPES_H
#define XJOPRIMITIVESHAPES_H

#include "XJOBoundingBox.h"
#include "XJOPrimitives.h"
#include "XJOVectorArrays.h"

// The position and size a solid shape is drawn at, for its level of detail.
class XJPrimSolid : public XJPrimitive
{
  public:
    explicit XJPrimSolid(const char* className);
    const XJVector& GetCenter() const { return m_center; }
    void SetCenter(const XJVector& center) { m_center = center; }
    // The box of the shape's bounding box, from the ray point.
    bool Pick(const XJRaySpecification& ray, XJPropertyGroup* details, XJVector* point,
              float* distance) override;

  protected:
    // The centre, carried through the matrix when one is given.
    XJVector DrawnPosition(const XJMatrix4* matrix) const;
    // Slices between 6 and most, from how large the shape is on screen;
    // farPixels is the size below which the fewest are used. -1 from a
    // camera box level (6 or less).
    int LevelOfDetail(XJDrawContext* dc, XJView* view, const XJVector& position, int most,
                      float farPixels) const;

    XJVector m_center;
};

class XJPrimSphere : public XJPrimSolid
{
  public:
    enum
    {
        kType = 2
    };
    XJPrimSphere();
    float GetRadius() const { return m_fRadius; }
    void SetRadius(float r) { m_fRadius = r; }
    bool GetBoundingBox(XJBoundingBox* out) const override;
    void Draw(XJDrawContext* dc, XJView* view, XJFrameSet* frameSet,
              const XJMatrix4* matrix) override;
    bool Pick(const XJRaySpecification& ray, XJPropertyGroup* details, XJVector* point,
              float* distance) override;
    int GetType() const override { return kType; }

  private:
    float m_fRadius;
};

class XJPrimBox : public XJPrimSolid
{
  public:
    enum
    {
        kType = 3
    };
    XJPrimBox();
    const XJVector& GetSize() const { return m_size; }
    void SetSize(const XJVector& size) { m_size = size; }
    bool GetBoundingBox(XJBoundingBox* out) const override;
    void Draw(XJDrawContext* dc, XJView* view, XJFrameSet* frameSet,
              const XJMatrix4* matrix) override;
    int GetType() const override { return kType; }

  private:
    XJVector m_size;
};

// Drawn from the centre up to centre + height along z; its box spans the
// same, so that it is picked where it is drawn.
class XJPrimCylinder : public XJPrimSolid
{
  public:
    enum
    {
        kType = 4
    };
    XJPrimCylinder();
    float GetRadius() const { return m_fRadius; }
    void SetRadius(float r) { m_fRadius = r; }
    float GetHeight() const { return m_fHeight; }
    void SetHeight(float h) { m_fHeight = h; }
    bool GetBoundingBox(XJBoundingBox* out) const override;
    void Draw(XJDrawContext* dc, XJView* view, XJFrameSet* frameSet,
              const XJMatrix4* matrix) override;
    int GetType() const override { return kType; }

  private:
    float m_fRadius;
    float m_fHeight;
};

// Base radius at the centre, top radius at centre + height along z.
class XJPrimCone : public XJPrimSolid
{
  public:
    enum
    {
        kType = 5
    };
    XJPrimCone();
    float GetBaseRadius() const { return m_fBaseRadius; }
    void SetBaseRadius(float r) { m_fBaseRadius = r; }
    float GetTopRadius() const { return m_fTopRadius; }
    void SetTopRadius(float r) { m_fTopRadius = r; }
    float GetHeight() const { return m_fHeight; }
    void SetHeight(float h) { m_fHeight = h; }
    bool GetBoundingBox(XJBoundingBox* out) const override;
    void Draw(XJDrawContext* dc, XJView* view, XJFrameSet* frameSet,
              const XJMatrix4* matrix) override;
    int GetType() const override { return kType; }

  private:
    float m_fBaseRadius;
    float m_fTopRadius;
    float m_fHeight;
};

class XJPrimCamera : public XJPrimSolid
{
  public:
    enum
    {
        kType = 6
    };
    XJPrimCamera();
    float GetSize() const { return m_fSize; }
    void SetSize(float s) { m_fSize = s; }
    bool GetBoundingBox(XJBoundingBox* out) const override;
    void Draw(XJDrawContext* dc, XJView* view, XJFrameSet* frameSet,
              const XJMatrix4* matrix) override;
    int GetType() const override { return kType; }

    // The unit mesh: vertices and 1-based triangles (three per triangle).
    static const XJVectorArray& GetMeshVertices();
    static const XJIntArray& GetMeshTriangles();
    // Its extent along x, y and z.
    static XJVector GetUnitExtent() { return XJVector(1.0f, 0.333922f, 0.520643f); }

  private:
    float m_fSize;
};

class XJPrimPolyLine : public XJPrimitive
{
  public:
    enum
    {
        kType = 1
    };
    XJPrimPolyLine();

    bool GetBoundingBox(XJBoundingBox* out) const override;
    void Update(XJFrameSet* frameSet) override;
    void Draw(XJDrawContext* dc, XJView* view, XJFrameSet* frameSet,
              const XJMatrix4* matrix) override;
    // details: id 1 the segment end nearer to the hit, id 2 the segment.
    bool Pick(const XJRaySpecification& ray, XJPropertyGroup* details, XJVector* point,
              float* distance) override;
    int GetType() const override { return kType; }

    virtual int AddPoint(const XJVector& p);
    // An index outside the list appends.
    virtual int InsertPoint(int index, const XJVector& p);
    // No bounds check.
    virtual void SetPoint(int index, const XJVector& p);
    virtual void RemovePoint(int index);
    virtual void RemoveAllPoints();
    virtual bool SetPoints(const XJVectorArray& points);
    virtual void RecomputeBounds();

    int GetNumPoints() const { return m_points.GetNumItems(); }
    const XJVector& GetPoint(int i) const { return m_points[i]; }
    const XJVectorArray& GetPoints() const { return m_points; }
    void SetLineWidth(int w) { m_iLineWidth = w; }
    int GetLineWidth() const { return m_iLineWidth; }
    void SetDrawPoints(bool on) { m_bDrawPoints = on; }
    bool IsDrawPoints() const { return m_bDrawPoints; }
    void SetDrawLines(bool on) { m_bDrawLines = on; }
    bool IsDrawLines() const { return m_bDrawLines; }
    void SetAdaptive(bool on) { m_bAdaptive = on; }
    bool IsAdaptive() const { return m_bAdaptive; }
    void SetPointSize(int s) { m_iPointSize = s; }
    int GetPointSize() const { return m_iPointSize; }
    void SetPointColor(const XJColor& c) { m_pointColor = c; }
    const XJColor& GetPointColor() const { return m_pointColor; }
    void Invalidate();
    bool IsOutOfDate() const { return m_boundingBox.dirty != 0; }
    bool HasUndefinedPoints() const { return m_bHasUndefinedPoints; }
    float GetMaxSegmentLength() const { return m_fMaxSegmentLength; }
    bool CopyFrom(const XJPrimPolyLine& other);

  private:
    void DrawPlain(XJDrawContext* dc) const;
    void DrawAdaptive(XJDrawContext* dc, const XJVector& eye) const;

    XJVectorArray m_points;
    XJBoundingBox m_boundingBox;
    bool m_bHasUndefinedPoints;
    float m_fMaxSegmentLength;
    bool m_bDrawLines;
    bool m_bAdaptive;
    int m_iLineWidth;
    bool m_bDrawPoints;
    int m_iPointSize;
    XJColor m_pointColor;
};

#endif
