// Stereo settings of a view and the per-eye camera: an off-axis frustum for
// each eye, the eyes apart by a share of the view's width at the focal
// distance, zero parallax at that distance. Also the two-texture target
// that draws both eyes for a later composition (anaglyph).
#ifndef XJOSTEREO_H
#define XJOSTEREO_H

#include "XJOContextObject.h"
#include "XJOGeometryMath.h"
#include "XJOObject.h"
#include "XJOValueTypes.h"

class XJDrawContext;
class XJFrameBufferObject;
class XJRenderBufferObject;
class XJRenderContext;
class XJView;
class XJViewSettings;

class XJStereo : public XJObject
{
  public:
    enum
    {
        kFixedFocus = 0,
        kFocusPoint = 1,
        kRotationPoint = 2
    };

    XJStereo();
    // The copy has no owner and tells nobody.
    XJStereo(const XJStereo& other);
    XJStereo& operator=(const XJStereo& other);
    ~XJStereo() override;

    void SetOwner(XJViewSettings* owner) { m_pOwner = owner; }
    XJViewSettings* GetOwner() const { return m_pOwner; }

    // Every setter tells the owner, changed or not; the float setters store
    // 0 for a negative value.
    void SetEnabled(bool on);
    bool IsEnabled() const { return m_bEnabled; }
    void SetMode(int mode);
    int GetMode() const { return m_iMode; }
    void SetFocalDistance(float distance);
    float GetFocalDistance() const { return m_fFocalDistance; }
    void SetFocusPoint(float x, float y, float z);
    const XJVector& GetFocusPoint() const { return m_focusPoint; }
    void SetSeparation(float separation);
    float GetSeparation() const { return m_fSeparation; }
    void SetConvergence(float convergence);
    float GetConvergence() const { return m_fConvergence; }

    // eye 0 left, 1 right. Saves both matrices and, unless side-by-side
    // stereo is on, selects the eye's draw buffer.
    bool BeginEye(int eye, XJView* view, XJDrawContext* dc, bool applyProjection);
    void EndEye(XJDrawContext* dc);
    void ApplyEyeProjection(int eye, XJView* view, XJDrawContext* dc);
    // The eye's frustum at the near plane, the near distance, the eye's
    // offset along x and the focal distance in use.
    void GetEyeProjection(int eye, const XJView* view, XJRectF& extents, float& nearDistance,
                          float& eyeOffset, float& focalDistance) const;
    static void OffsetFrustum(int eye, const XJRectF& extents, float nearDistance,
                              float focalDistance, float separation, float convergence,
                              XJRectF& out, float& eyeOffset);

  private:
    void Notify();

    bool m_bEnabled;
    int m_iMode;
    float m_fFocalDistance;
    XJVector m_focusPoint;
    float m_fSeparation;
    float m_fConvergence;
    XJViewSettings* m_pOwner;
};

// Both eyes into two textures of one frame buffer (colour attachments 0
// and 1), kept per draw context.
class XJAnaglyphStereoContextObj : public XJContextObject
{
  public:
    explicit XJAnaglyphStereoContextObj(int key);
    // No GL call: Release first with the context current.
    ~XJAnaglyphStereoContextObj() override;

    void Release(XJRenderContext* renderContext) override;
    int GetTypeId() override { return s_iTypeId; }

    bool Create(XJRenderContext* renderContext, const XJIntPair& size);
    bool IsReady() const;
    bool BeginEye(XJRenderContext* renderContext, int eye);
    bool EndEye(XJRenderContext* renderContext);
    // Which buffer is being drawn into: "L", "R" or "?".
    static void DrawEyeLabel(XJDrawContext* dc);

    unsigned int GetEyeTexture(int eye) const { return eye == 0 ? m_leftTexture : m_rightTexture; }
    XJIntPair GetSize() const { return XJIntPair(m_width, m_height); }

  private:
    static int s_iTypeId;

    XJFrameBufferObject* m_pFrameBuffer;
    XJRenderBufferObject* m_pDepthBuffer;
    unsigned int m_leftTexture;
    unsigned int m_rightTexture;
    int m_width;
    int m_height;
};

#endif
