// Primitives: simple objects placed in a frame set's scene next to the
// model (spheres, boxes, cylinders, cones, a camera symbol, polylines), and
// the manager of one frame set that owns them, hands out ids and unique
// names, keeps the selection, draws them and picks the nearest.
#ifndef XJOPRIMITIVES_H
#define XJOPRIMITIVES_H

#include "XJOGeometryMath.h"
#include "XJOObject.h"
#include "XJOString.h"
#include "XJOTemplateArray.h"
#include "XJOValueTypes.h"

class XJBoundingBox;
class XJDrawContext;
class XJFrameSet;
class XJIntArray;
class XJPartitionerPlanes;
class XJPropertyGroup;
class XJRaySpecification;
class XJView;

class XJPrimitive : public XJObject
{
  public:
    explicit XJPrimitive(const char* className = "XJPrimitive");
    ~XJPrimitive() override;

    virtual void SetVisible(bool on) { m_bVisible = on; }
    virtual void SetSelected(bool on) { m_bSelected = on; }
    // The base has no extent: the box is reset and false returned.
    virtual bool GetBoundingBox(XJBoundingBox* out) const;
    virtual void Update(XJFrameSet* frameSet);
    virtual void Draw(XJDrawContext* dc, XJView* view, XJFrameSet* frameSet,
                      const XJMatrix4* matrix) = 0;
    // details, point and distance may be null; a miss leaves the details
    // empty, the point undefined and the distance at 1e30.
    virtual bool Pick(const XJRaySpecification& ray, XJPropertyGroup* details, XJVector* point,
                      float* distance);
    virtual bool IsInView(const XJVector& eye, const XJVector& viewDirection,
                          const XJPartitionerPlanes& frustum, XJView* view);
    // 1 polyline, 2 sphere, 3 box, 4 cylinder, 5 cone, 6 camera.
    virtual int GetType() const { return 0; }

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    bool HasID(int id) const { return m_iID == id; }
    const XJString& GetName() const { return m_name; }
    void SetName(const XJString& name) { m_name = name; }
    int GetCategory() const { return m_iCategory; }
    void SetCategory(int category) { m_iCategory = category; }
    bool IsVisible() const { return m_bVisible; }
    bool IsSelected() const { return m_bSelected; }
    void SetColor(const XJColor& color) { m_color = color; }
    const XJColor& GetColor() const { return m_color; }
    void CopyMembers(const XJPrimitive& other);

  protected:
    // What a miss reports.
    static void ClearPickOutputs(XJPropertyGroup* details, XJVector* point, float* distance);

    int m_iID;
    XJString m_name;
    int m_iCategory;
    bool m_bVisible;
    bool m_bSelected;
    XJColor m_color;
};

class XJPrimitiveManager : public XJObject
{
  public:
    XJPrimitiveManager();
    ~XJPrimitiveManager() override;

    XJPrimitiveManager(const XJPrimitiveManager&) = delete;
    XJPrimitiveManager& operator=(const XJPrimitiveManager&) = delete;

    // Takes ownership; a negative id becomes the smallest free one. The
    // new index, or -1 when the list cannot grow (the caller keeps it).
    int AddPrimitive(XJPrimitive* primitive);
    // type < 1 and category < 0 count all; otherwise both filters that are
    // set must match.
    int GetNumPrimitives(int type, int category) const;
    int GetNumVisiblePrimitives(int type, int category) const;
    XJPrimitive* GetPrimitive(int i) const { return m_primitives[i]; }
    void RemovePrimitives(int type, int category);
    void MakeUniqueName(XJString& out, const XJString& base, bool numberFirst,
                        bool parenthesised) const;

    // No bounds check on the index.
    void SelectPrimitive(int index, bool select, bool exclusive);
    bool SelectPrimitiveByID(int id, bool select, bool exclusive);
    void DeselectAll();
    // The first selected index (or id), -1 for none; out receives them all.
    int GetSelectedIndices(XJIntArray* out) const;
    int GetSelectedIDs(XJIntArray* out) const;
    XJPrimitive* GetFirstSelected() const;

    void Update(XJFrameSet* frameSet);
    void Draw(XJDrawContext* dc, XJView* view, XJFrameSet* frameSet);
    // The index of the nearest visible primitive hit within maxDistance;
    // among equal distances the first added wins. category -1 means any.
    int Pick(const XJRaySpecification& ray, int type, int category, XJPropertyGroup* details,
             XJVector* point, float maxDistance, float* distance) const;

  private:
    bool Passes(const XJPrimitive& p, int type, int category) const;
    void RemoveAt(int i);

    XJOArray<XJPrimitive*> m_primitives; // owned
};

// Ray tests of the pickers. The ray is a point and a vector; distances are
// in units of the vector's length.
//
// The ray passes within baseRadius + growth * (distance from the ray point
// to the point) of the point: the first crossing of that sphere.
bool XJRayPointTest(const XJVector& point, const XJVector& rayPoint, const XJVector& rayVector,
                    XJVector* hit, float* distance, float baseRadius, float growth);
// The ray passes within the tolerance of the segment; distance is in/out:
// a hit counts only when nearer than the distance given, and the closest
// point on the segment is written.
bool XJRaySegmentTest(const XJVector& a, const XJVector& b, const XJVector& rayPoint,
                      const XJVector& rayVector, XJVector* hit, float* distance, float radius,
                      float growth);

#endif
