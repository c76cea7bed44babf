// The two orientation crosses of a view: the fixed one in a corner of the
// viewport, which turns with the camera but never moves, and the one at a
// chosen point of the model.
#ifndef XJOAXISCROSS_H
#define XJOAXISCROSS_H

#include "XJOGeometryMath.h"
#include "XJOObject.h"
#include "XJOString.h"
#include "XJOValueTypes.h"

class XJDrawContext;
class XJViewSettings;

// Resets the depth of the current viewport to the near side, so a symbol
// drawn next is never hidden by the model (colour writes stay off).
void XJClearOverlayDepth(XJDrawContext& context);
// The view's rotation without its translation, seen from 2 units away: how
// the orientation symbols turn with the camera.
void XJOverlayRotationModelview(XJDrawContext& context, XJMatrix4& out);

class XJAxisCross : public XJObject
{
  public:
    XJAxisCross();
    explicit XJAxisCross(XJViewSettings* owner) : XJAxisCross() { m_pOwner = owner; }
    XJAxisCross(const XJAxisCross& other);
    // The target keeps its owner.
    XJAxisCross& operator=(const XJAxisCross& other);
    ~XJAxisCross() override;

    void SetOwner(XJViewSettings* owner) { m_pOwner = owner; }

    void SetShowFixed(bool on) { Store(m_bShowFixed, on); }
    bool GetShowFixed() const { return m_bShowFixed; }
    void SetShowOrigin(bool on) { Store(m_bShowOrigin, on); }
    bool GetShowOrigin() const { return m_bShowOrigin; }
    void SetFixedDraw3D(bool on) { Store(m_bFixedDraw3D, on); }
    bool GetFixedDraw3D() const { return m_bFixedDraw3D; }
    void SetOriginDraw3D(bool on) { Store(m_bOriginDraw3D, on); }
    bool GetOriginDraw3D() const { return m_bOriginDraw3D; }
    void SetFixed3DCylRelRad(float f) { Store(m_fFixedShaft, f); }
    float GetFixed3DCylRelRad() const { return m_fFixedShaft; }
    void SetFixed3DConeRelRad(float f) { Store(m_fFixedHead, f); }
    float GetFixed3DConeRelRad() const { return m_fFixedHead; }
    void SetFixed3DHeadRelLen(float f) { Store(m_fFixedHeadLength, f); }
    float GetFixed3DHeadRelLen() const { return m_fFixedHeadLength; }
    void SetOrigin3DCylRelRad(float f) { Store(m_fOriginShaft, f); }
    float GetOrigin3DCylRelRad() const { return m_fOriginShaft; }
    void SetOrigin3DConeRelRad(float f) { Store(m_fOriginHead, f); }
    float GetOrigin3DConeRelRad() const { return m_fOriginHead; }
    void SetOrigin3DHeadRelLen(float f) { Store(m_fOriginHeadLength, f); }
    float GetOrigin3DHeadRelLen() const { return m_fOriginHeadLength; }
    void SetFixedAnchor(int anchor) { Store(m_iFixedAnchor, anchor); }
    int GetFixedAnchor() const { return m_iFixedAnchor; }
    void SetFixedAnchorOffset(const int xy[2]);
    const int* GetFixedAnchorOffset() const { return m_aiFixedOffset; }
    void SetFixedAnchorSize(const int xy[2]);
    const int* GetFixedAnchorSize() const { return m_aiFixedSize; }
    void SetDimInwardAxis(bool on) { Store(m_bDimInwardAxis, on); }
    bool GetDimInwardAxis() const { return m_bDimInwardAxis; }
    void SetOrigin(const XJVector& v) { Store(m_origin, v); }
    const XJVector& GetOrigin() const { return m_origin; }
    void SetOriginAxisSize(float f) { Store(m_fOriginAxisSize, f); }
    float GetOriginAxisSize() const { return m_fOriginAxisSize; }
    void SetWithOriginSphere(bool on) { Store(m_bWithOriginSphere, on); }
    bool GetWithOriginSphere() const { return m_bWithOriginSphere; }
    void SetOriginMaxTicks(int n) { Store(m_iOriginMaxTicks, n); }
    int GetOriginMaxTicks() const { return m_iOriginMaxTicks; }
    void SetXAxis(const XJVector& v) { Store(m_axes[0], v); }
    void SetYAxis(const XJVector& v) { Store(m_axes[1], v); }
    void SetZAxis(const XJVector& v) { Store(m_axes[2], v); }
    const XJVector& GetXAxis() const { return m_axes[0]; }
    const XJVector& GetYAxis() const { return m_axes[1]; }
    const XJVector& GetZAxis() const { return m_axes[2]; }
    void SetXAxisName(const XJString& s) { Store(m_names[0], s); }
    void SetYAxisName(const XJString& s) { Store(m_names[1], s); }
    void SetZAxisName(const XJString& s) { Store(m_names[2], s); }
    const XJString& GetXAxisName() const { return m_names[0]; }
    const XJString& GetYAxisName() const { return m_names[1]; }
    const XJString& GetZAxisName() const { return m_names[2]; }
    // Kept for callers; drawing takes the label colour from its caller.
    void SetLabelColor(const XJColor& c) { Store(m_labelColor, c); }
    const XJColor& GetLabelColor() const { return m_labelColor; }
    void SetXAxisColor(const XJColor& c) { Store(m_colors[0], c); }
    void SetYAxisColor(const XJColor& c) { Store(m_colors[1], c); }
    void SetZAxisColor(const XJColor& c) { Store(m_colors[2], c); }
    const XJColor& GetXAxisColor() const { return m_colors[0]; }
    const XJColor& GetYAxisColor() const { return m_colors[1]; }
    const XJColor& GetZAxisColor() const { return m_colors[2]; }
    void SetAxisArrowSize(float f) { Store(m_fArrowSize, f); }
    float GetAxisArrowSize() const { return m_fArrowSize; }

    // Lower-left corner of the fixed cross in a viewport of the size; false
    // when it does not fit (then nothing is drawn).
    bool ComputeFixedPlacement(int viewportWidth, int viewportHeight, int* x, int* y) const;
    // The colour an axis is drawn in: dimmed when it points away from the
    // viewer (z of the turned direction below zero).
    XJColor GetShadedAxisColor(int axis, float turnedZ) const;

    void DrawFixed(XJDrawContext& context, const XJColor& textColor);
    void DrawOrigin(XJDrawContext& context, const XJColor& textColor);

  private:
    void Notify();
    template <class T> void Store(T& member, const T& value)
    {
        member = value;
        Notify();
    }
    void CopySettings(const XJAxisCross& other);

    bool m_bShowFixed;
    bool m_bShowOrigin;
    bool m_bFixedDraw3D;
    bool m_bOriginDraw3D;
    float m_fFixedShaft;
    float m_fFixedHead;
    float m_fFixedHeadLength;
    float m_fOriginShaft;
    float m_fOriginHead;
    float m_fOriginHeadLength;
    int m_iFixedAnchor;
    int m_aiFixedOffset[2];
    int m_aiFixedSize[2];
    bool m_bDimInwardAxis;
    XJVector m_origin;
    float m_fOriginAxisSize;
    bool m_bWithOriginSphere;
    int m_iOriginMaxTicks;
    XJVector m_axes[3];
    XJString m_names[3];
    XJColor m_labelColor;
    XJColor m_colors[3];
    float m_fArrowSize;
    XJViewSettings* m_pOwner; // not owned
};

#endif
