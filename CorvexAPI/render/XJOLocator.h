// Handles the user drags in a view: a point with a frame of three axes
// (moved parallel to the screen, along the view direction, or turned with a
// trackball), a plane through that point, and an oriented box whose corners
// can be grabbed. The owner feeds every mouse event in and reads the pose
// back; the locators never report by themselves.
#ifndef XJOLOCATOR_H
#define XJOLOCATOR_H

#include "XJOGeometryMath.h"
#include "XJOObject.h"
#include "XJOOrientedBox.h"
#include "XJOValueTypes.h"

class XJDrawContext;
class XJView;

class XJOrientedPointLocator : public XJRefCountClass
{
  public:
    XJOrientedPointLocator();
    ~XJOrientedPointLocator() override;

    XJOrientedPointLocator(const XJOrientedPointLocator&) = delete;
    XJOrientedPointLocator& operator=(const XJOrientedPointLocator&) = delete;

    // Mouse points are widget pixels, y downward from the top of the view.
    virtual void BeginDrag(XJView* view, int x, int y, const XJMatrix4* matrix);
    // Mode 0 moves in the screen plane, 1 turns, 2 and 3 move along the
    // view direction; other modes move nothing and return false.
    virtual bool Drag(XJView* view, int mode, int x, int y);
    virtual void EndDrag();
    virtual bool IsDragging() const { return m_bDragging; }
    virtual XJMatrix4 GetDragTransform() const;
    virtual XJVector GetDragTranslation() const;
    virtual XJMatrix4 GetDragRotation() const;
    // The rigid motion from a reference pose to the current one, after the
    // matrix given to BeginDrag.
    virtual XJMatrix4 GetTransform(const XJVector& point, const XJVector axes[3]) const;
    virtual XJVector GetTranslation(const XJVector& point) const;
    virtual XJMatrix4 GetRotation(const XJVector& point, const XJVector axes[3]) const;
    virtual void Draw(XJDrawContext* context, XJView* view);
    virtual bool MoveInScreenPlane(XJView* view, int x, int y);
    // y here is in window convention (viewport height minus widget y).
    virtual bool Translate(XJView* view, int x, int windowY, bool inScreenPlane);
    virtual void ComputeRotation(XJView* view, int x, int windowY, XJMatrix4& out);

    const XJIntPair& GetLastMousePoint() const { return m_lastMouse; }
    bool HasLastMousePoint() const;

    // Public state: owners set and read the pose directly.
    XJVector m_position;
    XJVector m_xAxis;
    XJVector m_yAxis;
    XJVector m_zAxis;

  protected:
    // The free translation, whatever a subclass makes of Translate.
    bool TranslateFree(XJView* view, int x, int windowY, bool inScreenPlane);
    // The screen axes in model coordinates and the model size of one pixel
    // at the point's depth; false for a singular navigation matrix.
    bool ScreenScale(XJView* view, XJVector& xs, XJVector& ys, XJVector& zs, float& scale) const;
    // Steps 1 to 3 shared by Drag and MoveInScreenPlane: 0 continue with
    // the window y, 1 the drag only began (true), 2 empty viewport (false).
    int PrepareStep(XJView* view, int x, int y, int& windowY);
    // The view's viewport size, nullptr without a view.
    static const int* ViewportSize(XJView* view);
    // The largest extent of what the view shows; false without a view or
    // with nothing shown.
    static bool ViewExtent(XJView* view, float* extent);

    XJIntPair m_lastMouse;
    bool m_bDragging;
    XJMatrix4 m_dragMatrix;
    XJVector m_dragStartPosition;
    XJVector m_dragStartAxes[3];
};

class XJPlaneLocator : public XJOrientedPointLocator
{
  public:
    XJPlaneLocator();
    ~XJPlaneLocator() override;

    bool Translate(XJView* view, int x, int windowY, bool inScreenPlane) override;
    virtual void MakeHorizontal();
    virtual void MakeVertical();
    // A size of 3.4028235e38 spans the largest side of what the view shows.
    virtual void DrawPlane(XJDrawContext* context, XJView* view, float size);

    // False, nothing changed, for a normal that cannot be normalised.
    bool SetPointAndNormal(const XJVector& point, const XJVector& normal);

    void SetFillColor(const XJColorRGBA& c) { m_fillColor = c; }
    bool GetFillColor(XJColorRGBA* c) const;
    void SetOutlineColor(const XJColorRGBA& c) { m_outlineColor = c; }
    bool GetOutlineColor(XJColorRGBA* c) const;
    void SetNormalColor(const XJColor& c) { m_normalColor = c; }
    bool GetNormalColor(XJColor* c) const;
    void SetPointColor(const XJColorF& c) { m_pointColor = c; }
    bool GetPointColor(XJColorF* c) const;
    void SetDrawOutline(bool on) { m_bDrawOutline = on; }
    bool GetDrawOutline() const { return m_bDrawOutline; }
    void SetDrawFilled(bool on) { m_bDrawFilled = on; }
    bool GetDrawFilled() const { return m_bDrawFilled; }
    void SetShowNormal(bool show, bool flip)
    {
        m_bShowNormal = show;
        m_bFlipNormal = flip;
    }
    bool GetShowNormal() const { return m_bShowNormal; }
    void SetShowPoint(bool on) { m_bShowPoint = on; }
    bool GetShowPoint() const { return m_bShowPoint; }

  protected:
    XJColorRGBA m_fillColor;
    XJColorRGBA m_outlineColor;
    XJColor m_normalColor;
    XJColorF m_pointColor;
    bool m_bDrawOutline;
    bool m_bDrawFilled;
    bool m_bShowNormal;
    bool m_bShowPoint;
    bool m_bFlipNormal;
};

class XJBoxLocator : public XJPlaneLocator
{
  public:
    XJBoxLocator();
    ~XJBoxLocator() override;

    void BeginDrag(XJView* view, int x, int y, const XJMatrix4* matrix) override;
    bool Drag(XJView* view, int mode, int x, int y) override;
    void EndDrag() override;
    void Draw(XJDrawContext* context, XJView* view) override;
    bool MoveInScreenPlane(XJView* view, int x, int y) override;
    // Unconstrained: the plane rule does not hold for a box.
    bool Translate(XJView* view, int x, int windowY, bool inScreenPlane) override;
    void MakeHorizontal() override { ResetOrientation(); }
    void MakeVertical() override { ResetOrientation(); }
    virtual void ResetOrientation();
    // The nearest corner sphere the ray hits; ties go to the lower index.
    // False, outputs untouched, when none is hit.
    virtual bool PickCorner(XJDrawContext* context, const XJVector& rayPoint,
                            const XJVector& rayDirection, float* distance, int* corner,
                            XJVector* point);

    void SetCenter(const XJVector& c);
    XJVector GetCenter() const { return m_box.GetCenter(); }
    void SetXAxis(const XJVector& a);
    void SetYAxis(const XJVector& a);
    void SetZAxis(const XJVector& a);
    XJVector GetXAxis() const { return m_box.GetAxisU(); }
    XJVector GetYAxis() const { return m_box.GetAxisV(); }
    XJVector GetZAxis() const { return m_box.GetAxisW(); }
    void SetSizeX(float size);
    void SetSizeY(float size);
    void SetSizeZ(float size);
    float GetSizeX() const { return 2.0f * m_box.GetHalfSizeU(); }
    float GetSizeY() const { return 2.0f * m_box.GetHalfSizeV(); }
    float GetSizeZ() const { return 2.0f * m_box.GetHalfSizeW(); }
    void SetFromBoundingBox(const XJBoundingBox& box);
    bool GetBox(XJOrientedBox* box) const;
    const XJPlane* GetFacePlane(int face, XJPlane* plane)
    {
        return m_box.GetFacePlane(face, plane);
    }
    void SetPickRadius(uint32_t percent) { m_uPickRadius = percent; }
    uint32_t GetPickRadius() const { return m_uPickRadius; }
    void SetHandleColor(const XJColorF& c) { m_handleColor = c; }
    bool GetHandleColor(XJColorF* c) const;
    void SetHighlightColor(const XJColorF& c) { m_highlightColor = c; }
    bool GetHighlightColor(XJColorF* c) const;
    void SetShowCenterHandle(bool on) { m_bShowCenterHandle = on; }
    bool GetShowCenterHandle() const { return m_bShowCenterHandle; }
    void SetShowCornerHandles(bool on) { m_bShowCornerHandles = on; }
    bool GetShowCornerHandles() const { return m_bShowCornerHandles; }
    void SetAxisLocks(bool x, bool y, bool z)
    {
        m_bLockX = x;
        m_bLockY = y;
        m_bLockZ = z;
    }
    void GetAxisLocks(bool* x, bool* y, bool* z) const;
    void SetLockX(bool on) { m_bLockX = on; }
    void SetLockY(bool on) { m_bLockY = on; }
    void SetLockZ(bool on) { m_bLockZ = on; }
    bool GetLockX() const { return m_bLockX; }
    bool GetLockY() const { return m_bLockY; }
    bool GetLockZ() const { return m_bLockZ; }
    int GetPickedCorner() const { return m_iPickedCorner; }
    const XJOrientedPointLocator& GetCornerHandle() const { return m_cornerHandle; }

  private:
    // Locator pose from the box after the box's own operations.
    void FollowBox();
    // Box pose from the locator after a move of the whole box.
    void BoxFollows();

    XJOrientedBox m_box;
    XJColorF m_handleColor;
    XJColorF m_highlightColor;
    XJOrientedPointLocator m_cornerHandle;
    int m_iPickedCorner;
    bool m_bShowCenterHandle;
    bool m_bShowCornerHandles;
    bool m_bLockX;
    bool m_bLockY;
    bool m_bLockZ;
    uint32_t m_uPickRadius;
};

#endif
