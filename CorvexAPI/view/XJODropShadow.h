// A soft shadow of the model on a plane under it: each frame the model is
// drawn flat in the shadow colour from an orthographic shadow camera into a
// square texture, which the scene then shows as one quad, blurred by a
// generated mean-filter shader. The GL resources live per draw context.
#ifndef XJODROPSHADOW_H
#define XJODROPSHADOW_H

#include "XJOContextObject.h"
#include "XJOGeometryMath.h"
#include "XJOObject.h"
#include "XJOString.h"
#include "XJOValueTypes.h"

class XJDrawContext;
class XJFlipbookAnimTexture;
class XJFrame;
class XJFrameBufferObject;
class XJRenderBufferObject;
class XJRenderContext;
class XJView;
class XJViewSettings;
struct XJTextureParameters;

enum
{
    XJ_PB_VS_SH_SHOW = 1501,
    XJ_PI_VS_SH_TYPE = 1502,
    XJ_PC_VS_SH_COLOR = 1503,
    XJ_PF_VS_SH_FIXED_DISTANCE = 1504,
    XJ_PB_VS_SH_CLIP_MODEL = 1505,
    XJ_PB_VS_SH_CLIP_SHADOWMODEL = 1506,
    XJ_PB_VS_SH_OVERLAY_MODEL_ON_SHADOW = 1507
};

class XJDropShadowContext : public XJContextObject
{
  public:
    enum
    {
        kTypeId = 103,
        kMaxKernelWidth = 25
    };

    XJDropShadowContext(int key, XJViewSettings* viewSettings);
    // No GL call: Release first with the context current.
    ~XJDropShadowContext() override;

    void Release(XJRenderContext* renderContext) override { ReleaseResources(renderContext); }
    int GetTypeId() override { return kTypeId; }

    // The texture of width x height, with a frame buffer and depth buffer
    // when asked; any failure releases everything.
    bool PrepareResources(XJRenderContext* renderContext, int width, int height,
                          bool withFrameBuffer);
    void ReleaseResources(XJRenderContext* renderContext);
    bool IsTextureBound();

    XJFlipbookAnimTexture* GetTexture() const { return m_pTexture; }
    XJFrameBufferObject* GetFrameBuffer() const { return m_pFrameBuffer; }
    int GetKernelWidth() const { return m_iKernelWidth; }
    void SetKernelWidth(int width) { m_iKernelWidth = width; }
    int& ClipPlaneID(int which) { return which == 0 ? m_iModelClipID : m_iShadowClipID; }
    XJViewSettings* GetViewSettings() const { return m_pViewSettings; }
    // The context's buffer of n x n RGBA pixels, grown when too small.
    unsigned char* PixelBuffer(int n);

  private:
    XJViewSettings* m_pViewSettings;
    XJFrameBufferObject* m_pFrameBuffer;
    XJRenderBufferObject* m_pDepthBuffer;
    XJFlipbookAnimTexture* m_pTexture;
    XJTextureParameters* m_pParameters;
    unsigned char* m_pPixels;
    size_t m_pixelBytes;
    int m_iKernelWidth;
    int m_iModelClipID;
    int m_iShadowClipID;
};

class XJDropShadow : public XJObject
{
  public:
    enum
    {
        kFollowModel = 0,
        kBelowModel = 1,
        kBottom = 2
    };
    enum
    {
        kCopy = 0,
        kFrameBuffer = 1,
        kAutomatic = 2
    };
    enum
    {
        kBlurProgramID = 10002,
        kContextKey = 1
    };

    explicit XJDropShadow(XJViewSettings* owner = nullptr);
    ~XJDropShadow() override;

    XJDropShadow(const XJDropShadow&) = delete;
    XJDropShadow& operator=(const XJDropShadow&) = delete;

    void SetOwner(XJViewSettings* owner) { m_pOwner = owner; }
    void NotifyChanged();

    // Setters store a changed value and tell the owner.
    void SetEnabled(bool on);
    bool IsEnabled() const { return m_bEnabled; }
    void SetType(int type);
    int GetType() const { return m_iType; }
    void SetColor(const XJColor& color);
    const XJColor& GetColor() const { return m_color; }
    // Stored as its absolute value; above 2.99e38 it is undefined.
    void SetFixedDistance(float distance);
    float GetFixedDistance() const { return m_fFixedDistance; }
    void SetClipModel(bool on);
    bool GetClipModel() const { return m_bClipModel; }
    void SetClipShadowmodel(bool on);
    bool GetClipShadowmodel() const { return m_bClipShadowModel; }
    void SetOverlayModelOnShadow(bool on);
    bool GetOverlayModelOnShadow() const { return m_bOverlayModelOnShadow; }
    void SetRenderMethod(int method);
    int GetRenderMethod() const { return m_iRenderMethod; }
    int GetEffectiveRenderMethod() const;
    bool HasFrameBufferSupport() const;
    bool IsRenderMethodUsable() const;
    bool IsFrameBufferUsed() const { return GetEffectiveRenderMethod() == kFrameBuffer; }
    // Percent, 100 at most.
    void SetBlur(int percent);
    int GetBlur() const { return m_iBlur; }
    void SetRelativeDistance(float distance);
    float GetRelativeDistance() const { return m_fRelativeDistance; }
    // Rounded down to a power of two; the stored size is returned.
    int SetTextureSize(int size);
    int GetTextureSize() const { return m_iTextureSize; }
    void SetScale(float scale);
    float GetScale() const { return m_fScale; }
    void SetShowTexture(bool on);
    bool GetShowTexture() const { return m_bShowTexture; }
    void SetOverlayRect(float x0, float y0, float x1, float y1);
    const float* GetOverlayRect() const { return m_afOverlayRect; }

    // The texture pass, before the scene.
    void RenderShadow(XJView* view);
    // The shadow quad inside the scene.
    void DrawShadowQuad(XJDrawContext* dc);
    // which: 0 the model clip, 1 the shadow-model clip.
    void SetClipPlane(int which, XJDrawContext* dc, bool on);
    void AfterSceneHook(XJDrawContext*) {}

    XJDropShadowContext* FindContext(XJDrawContext* dc) const;
    XJDropShadowContext* CreateContext(XJDrawContext* dc);

    // Texture side of a pass: the texture size with a frame buffer, else
    // the smallest of viewport sides and texture size as a power of two (0
    // for an empty viewport).
    int GetTextureSide(int viewportWidth, int viewportHeight) const;
    // The quad of the last pass; false when it is not defined.
    bool GetQuadCorners(XJVector corners[4]) const;
    // Camera and quad for the view; false without box, navigation or up.
    bool ComputeCameraAndQuad(const XJView* view, XJVector& eye, XJVector& lookAt, XJVector& up,
                              float& nearDistance, float& farDistance, float& halfHeight);

    // -- blur ---------------------------------------------------------------
    static int GetKernelWidth(int blurPercent);
    static void BuildMeanFilterShader(XJString& out, int kernelWidth, bool debug, float step);
    void BeginBlurShader(XJDrawContext* dc, XJDropShadowContext* context, int programID);
    void EndBlurShader(XJDrawContext* dc, XJDropShadowContext* context, int programID,
                       bool remove);
    static void BlurByAccumulation(XJDrawContext* dc, int repeat, int width, int height);
    bool UsesShaderBlur() const { return m_iBlur > 0 && IsFrameBufferUsed(); }
    bool UsesCopyBlur() const { return m_iBlur > 0 && GetEffectiveRenderMethod() == kCopy; }

  private:
    bool BeginPass(XJView* view, XJDrawContext* dc, XJDropShadowContext* context, int& side,
                   bool& resourcesOk);
    void EndPass(XJDrawContext* dc, XJDropShadowContext* context, int side, bool resourcesOk);
    void DrawShadowModel(XJView* view, XJDrawContext* dc);
    void DrawShadowFrame(const XJFrame* frame, XJDrawContext* dc);
    void DrawQuad() const;
    void DrawTextureOverlay(XJDrawContext* dc, XJDropShadowContext* context);
    void RemoveClipPlane(int which, XJDrawContext* dc);
    XJColor ClearColor() const;

    bool m_bEnabled;
    int m_iType;
    int m_iRenderMethod;
    int m_iBlur;
    float m_fRelativeDistance;
    float m_fFixedDistance;
    XJColor m_color;
    XJViewSettings* m_pOwner;
    int m_iTextureSize;
    float m_fScale;
    bool m_bClipModel;
    bool m_bClipShadowModel;
    bool m_bOverlayModelOnShadow;
    bool m_bShowTexture;
    float m_afOverlayRect[4];
    XJVector m_aCorners[4];
    bool m_bAlphaAvailable;
    // The view of the last pass: clip planes live in its current frame set.
    XJView* m_pView;
};

#endif
