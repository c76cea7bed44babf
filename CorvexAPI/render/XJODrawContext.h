// The object through which all engine drawing reaches OpenGL; one per
// view. Bound to one render context at a time, it caches the viewport, the
// projection, the modelview with its inverse and the GL states the engine
// switches most, so that repeated requests reach GL only on a change and
// coordinate conversions never read GL state. It also owns what belongs to
// its render context: fonts, display lists, vertex buffers, context objects
// of other modules, shader programs and render-target textures.
#ifndef XJODRAWCONTEXT_H
#define XJODRAWCONTEXT_H

#include "XJOBoundingBox.h"
#include "XJOContextObject.h"
#include "XJOGeometryMath.h"
#include "XJOObject.h"
#include "XJOPartCtxObj.h"
#include "XJOString.h"
#include "XJOValueTypes.h"

#include <cstdint>

struct XJAngleMeasureStyle;
class XJBitmapFont;
class XJColor;
struct XJDistanceMeasureStyle;
class XJLabel;
class XJVectorArray;
class XJFlipbookAnimation;
class XJLabelDrawer;
class XJNormals;
class XJPartitionerPlanes;
class XJPlane;
class XJRenderContext;
class XJShaderProgramINPArray;
class XJSideBySideStereo;
struct XJPartTextureAttributes;

class XJDrawContext : public XJObject
{
  public:
    enum
    {
        kNumFonts = 10
    };
    // Texture-coordinate mapping modes.
    enum
    {
        kTexturePlaneXY = 0,
        kTexturePlaneXZ = 1,
        kTexturePlaneYZ = 2,
        kTextureAuto = 3,
        kTextureNearestPlane = 4
    };

    XJDrawContext();
    ~XJDrawContext() override;
    // False when memory ran out for its helpers: it then has none and takes
    // no render context.
    bool IsComplete() const { return m_pSideBySide != nullptr; }

    XJDrawContext(const XJDrawContext&) = delete;
    XJDrawContext& operator=(const XJDrawContext&) = delete;

    // -- render context and validity -----------------------------------------
    XJRenderContext* GetRenderContext() { return m_pRenderContext; }
    const XJRenderContext* GetRenderContext() const { return m_pRenderContext; }
    void SetRenderContext(XJRenderContext* renderContext);
    XJRenderContext* DetachRenderContext();
    bool MakeCurrent();
    bool IsCurrent();
    void SetInvalid(bool invalid);
    bool IsInvalid() const { return m_bInvalid; }
    void SetViewportInvalid(bool invalid);
    bool IsViewportInvalid() const { return m_bViewportInvalid; }
    void SetDirty(bool dirty);
    bool IsDirty() const { return m_bDirty; }
    bool NeedsUpdate() const { return m_bInvalid || m_bViewportInvalid || m_bDirty; }

    // -- viewport ------------------------------------------------------------
    // Mode 0 sends only a change, 255 adopts what GL has, any other always
    // sends. False when the render context is not current.
    bool SetViewport(int x, int y, int width, int height, uint8_t mode = 0);
    void ReadViewport();
    bool PushViewport(int x, int y, int width, int height);
    bool PopViewport();
    void GetViewport(int viewport[4]) const;
    XJIntPair GetViewportOrigin() const { return XJIntPair(m_viewport[0], m_viewport[1]); }
    XJIntPair GetViewportSize() const { return XJIntPair(m_viewport[2], m_viewport[3]); }

    // -- projection ----------------------------------------------------------
    bool SetProjection(bool perspective, const XJRectF& extents, uint8_t mode, float nearDist,
                       float farDist);
    void ReadProjectionMatrix();
    bool ReapplyViewportAndProjection();
    bool IsPerspective() const { return m_perspective == 1; }
    void GetNearFar(float* nearDist, float* farDist) const;
    const XJRectF& GetProjectionExtents(XJRectF* out = nullptr) const;
    const double* GetProjectionMatrixD() const { return m_projection; }
    float GetZoomFactor() const { return m_zoomFactor; }
    void SetZoomFactor(float zoom) { m_zoomFactor = zoom; }

    // -- overlays: temporary projections for 2D drawing ----------------------
    // Overlays do not nest: a Begin inside an open overlay is refused. What
    // an overlay draws is not cut by the clip planes that were on at its
    // Begin; its End switches them on again.
    bool BeginOverlay2D();
    bool BeginOverlayNormalized();
    bool BeginOverlayPerspective(float nearDist, float farDist, float fieldOfViewDegrees);
    bool BeginOverlayOrtho(float nearDist, float farDist, float halfHeight);
    bool BeginOverlay(bool perspective, const XJRectF& extents, float nearDist, float farDist);
    bool EndOverlay2D();
    int GetOverlayDepth() const { return m_overlayDepth; }

    // -- modelview and derived vectors ---------------------------------------
    bool ReadModelviewMatrix();
    void GetModelviewMatrix(XJMatrix4& out) const { out = m_modelview; }
    void GetInverseModelviewMatrix(XJMatrix4& out) const { out = m_inverseModelview; }
    const double* GetModelviewMatrixD() const { return m_modelviewD; }
    const XJVector& GetEyePosition(XJVector* out = nullptr) const;
    bool GetViewDirection(XJVector& out) const;
    bool GetUpVector(XJVector& out) const;
    bool GetRightVector(XJVector& out) const;
    void GetLiftVector(XJVector& out, float factor) const;

    // -- scene and model -----------------------------------------------------
    void SetSceneSize(float size) { m_sceneSize = size; }
    float GetSceneSize() const { return m_sceneSize; }
    void SetSceneMatrix(const XJMatrix4* matrix);
    bool IsSceneMatrixActive() const { return m_bSceneMatrixActive; }
    const XJMatrix4& GetSceneMatrix() const { return m_sceneMatrix; }
    void SetModelMatrix(const XJMatrix4* matrix);
    const XJMatrix4* GetModelMatrix() const
    {
        return m_bModelMatrixActive ? &m_modelMatrix : nullptr;
    }
    bool IsModelMatrixActive() const { return m_bModelMatrixActive; }

    // -- conversions and sizes -----------------------------------------------
    bool WorldToWindow(const XJVector& point, int window[2], double* depth) const;
    bool UnProject(const int pixel[2], XJVector& out, double depth) const;
    float GetViewFractionSize(const XJVector& point, float fraction) const;
    float GetPixelSizeAt(const XJVector& point) const;
    float GetDistanceForPixelSize(float worldSize, float pixels) const;
    bool GetNearFarPlanes(XJPlane* nearPlane, XJPlane* farPlane) const;
    bool GetFrustumPlanes(XJPartitionerPlanes* planes, bool inModelSpace) const;
    // Picking tolerances: a viewport fraction f at eye depth d covers the
    // world length d * f / scale. 0 when the projection is degenerate.
    float GetProjectionScale() const;
    // The world length that the fraction of the viewport's shorter side
    // covers at the point: growing with its depth in perspective, the same
    // at every depth in a parallel projection. 0 without a projection.
    float GetPickWorldSize(const XJVector& point, float fraction) const;

    // -- frame buffer and clip planes ----------------------------------------
    // Null: depth only.
    void Clear(const XJColor* rgb);
    // Null disables the plane.
    void SetClipPlane(int index, const float* plane);
    // How many user clip planes GL offers (asked once, with a context
    // current; 0 while none has been).
    static int GetMaxClipPlanes();
    // The model's clip planes must not cut what is drawn over it: switches
    // off every enabled one and gives the bits of those that were on, for
    // ResumeClipPlanes to switch on again.
    uint32_t SuspendClipPlanes();
    void ResumeClipPlanes(uint32_t planes);

    // -- numbers, fonts and labels -------------------------------------------
    // The format comes from settings and is handed to printf with one
    // double: one that holds anything but a single floating conversion
    // (and literal %%) is replaced by "%g".
    void SetNumberFormat(const XJString& format);
    static bool IsSafeNumberFormat(const char* format);
    XJString GetNumberFormat() const { return m_numberFormat; }
    XJString GetVectorNumberFormat() const;
    // Font indices come from settings: outside 0..9 is refused.
    bool SetFontIndex(int index);
    int GetFontIndex() const { return m_fontIndex; }
    XJBitmapFont* GetFont(int index);
    XJBitmapFont* GetCurrentFont() { return m_pFonts[m_fontIndex]; }
    bool DrawText2D(const XJString& text, float x, float y);
    bool DrawTextAt(const XJVector& point, const XJString& text);
    XJLabelDrawer* GetLabelDrawer() { return m_pLabelDrawer; }

    // -- labels, axes, measures (XJODrawContextLabels.cpp) -------------------
    // Colours are three bytes RGB unless said otherwise; null keeps the
    // label's default.
    bool AddLabel(const XJLabel& label);
    bool AddText(const XJString& text, const XJVector& position, const unsigned char* rgb);
    bool AddTextXYZ(const XJString& text, const unsigned char* rgb, float x, float y, float z);
    bool AddNumber(const XJVector& position, const unsigned char* rgb, float value);
    bool DrawLabels();
    void ClearLabels();
    // False when the line has no length.
    bool AddAxisNumbers(const XJVector& from, const XJVector& to, const unsigned char* rgb,
                        int tickCount, const char* format, float startValue,
                        float valuePerLength, bool skipZero);
    void DrawLineAxis(const XJVector& origin, const XJVector& direction,
                      const unsigned char* lineRGB, const unsigned char* textRGB,
                      const XJString* name, float length, float arrowSize, bool nameAsLabel,
                      int tickCount);
    void DrawSolidAxis(const XJVector& origin, const XJVector& direction,
                       const unsigned char* rgb, const unsigned char* textRGB,
                       const XJString* name, float length, float shaftRadiusFactor,
                       float headRadiusFactor, float headLengthFraction, bool nameAsLabel,
                       int tickCount, bool sphereAtOrigin, bool nameWithDepthTest);
    // Colours RGBA floats.
    void DrawPlane(const XJVector& centre, const XJVector& normal, const XJVector* up,
                   bool showNormal, const float* rgba, float width, float height,
                   float arrowSize, bool filled, const float* backRGBA,
                   bool noDepthWritesWhenTransparent);
    void DrawDistanceMeasure(const XJVector& first, const XJVector& second,
                             const XJDistanceMeasureStyle& style);
    void DrawAngleMeasure(const XJVector& first, const XJVector& vertex, const XJVector& third,
                          const XJAngleMeasureStyle& style);
    // A sphere that keeps its shape under the scene matrix; gives its radius.
    float DrawMarkerAt(const XJVector& point, int slices, bool smooth, float fraction);

    // -- vertex-array lines (XJODrawContextLabels.cpp) -----------------------
    // count -1: to the end of the array. No glBegin.
    void EmitVertices(const XJVectorArray& points, int start, int count);
    void DrawPoint(const XJVector& point);
    void DrawPoints(const XJVectorArray& points, int start, int count);
    void DrawLines(const XJVectorArray& points, int start, int count);
    void DrawLineStrip(const XJVectorArray& points, int start, int count);
    void DrawLineLoop(const XJVectorArray& points, int start, int count);
    void DrawLine(const XJVector& a, const XJVector& b);
    void SetDrawFlag(bool flag) { m_bDrawFlag = flag; }
    bool GetDrawFlag() const { return m_bDrawFlag; }
    // Set by the frame set's draw while a highlighted part or item is shown.
    void SetHighlightFlag(bool on) { m_bHighlightFlag = on; }
    bool HasHighlightedParts() const { return m_bHighlightFlag; }

    // -- GPU resources -------------------------------------------------------
    XJShaderProgramINPArray* GetShaderPrograms() { return m_pShaderPrograms; }
    XJFlipbookAnimation* GetFlipbookAnimation() { return m_pFlipbook; }
    XJSideBySideStereo* GetSideBySideStereo() { return m_pSideBySide; }
    XJDisplayListArray* GetDisplayListArray() { return &m_displayLists; }

    bool AddContextObject(XJContextObject* object);
    int FindContextObjectIndex(int key, int type);
    XJContextObject* FindContextObject(int key, int type);
    int GetNumContextObjects() const { return m_contextObjects.GetNumItems(); }
    XJContextObject* GetContextObject(int i) { return m_contextObjects[i]; }
    int RemoveContextObject(int i, bool deleteObject);

    bool AddFrameSetDisplayLists(int frameSetID);
    bool SelectFrameSetDisplayLists(int frameSetID);
    XJFrameSetDisplayLists* GetCurrentFrameSetDisplayLists();
    XJFrameSetDisplayLists* FindFrameSetDisplayLists(int frameSetID);
    int GetNumFrameSetDisplayLists() const { return m_frameSetLists.GetNumItems(); }
    void DeleteFrameSetDisplayLists(bool deleteGLLists);

    bool AddFrameSetContext(XJFrameSetCtxObj* object);
    XJFrameSetCtxObj* FindFrameSetContext(int frameSetID);
    int GetNumFrameSetContexts() const { return m_frameSetContexts.GetNumItems(); }
    void ReleaseFrameSetContexts(XJRenderContext* renderContext);

    // -- GL state cache ------------------------------------------------------
    void SetSmoothShading(bool on);
    void SetLighting(bool on);
    void SetNormalize(bool on);
    void SetTwoSidedLighting(bool on);
    void SetColorMaterial(bool on);
    void SetDither(bool on);
    void SetDepthTest(bool on);
    void SetDepthMask(bool on);
    void SetColorMask(bool on);
    void SetLineSmooth(bool on);
    void SetBlending(bool on);
    void SetFog(bool on);
    void SetPolygonOffset(bool on);
    void SetTexture2D(bool on);
    void SetSphereMapping(bool on);
    void SetTextureModulate(bool on);
    void SetSeparateSpecular(bool on);
    void SetFrontFaceCW(bool on);
    bool IsLighting() const { return m_state[kLighting] == 1; }
    bool IsDepthTest() const { return m_state[kDepthTest] == 1; }
    // The remembered byte of a state: 0, 1, or 255 while unknown.
    uint8_t GetCachedState(int state) const { return m_state[state]; }

    void SetPointSize(int size);
    void SetLineWidth(int width);
    void SetColorMaterialMode(unsigned int mode);
    void SetDepthFunc(unsigned int func);
    // 0 off, 1..8 the stipple table.
    void SetLineStipple(int index);
    // 0..16 masks covering k of 16 pixels, 99 off.
    void SetPolygonStipple(int index);

    void SetColor3ub(const unsigned char* rgb);
    void SetColor3f(const float* rgb);
    void SetColor4f(const float* rgba);
    void SetNormal3b(const signed char* n);
    void SetNormal3f(const float* n);
    // Face sets send their byte normals as they are when set, else as floats
    // (each byte / 127): some drivers mis-scale byte normals.
    void SetNormalsAsBytes(bool on) { m_bNormalsAsBytes = on; }
    bool GetNormalsAsBytes() const { return m_bNormalsAsBytes; }
    void EmitVertex3f(const float* v);

    void SetDefaultState();
    void ResetTextureStateCache();

    void CallFrameSetDisplayList(bool enable, int index);
    bool ApplyTexture(const XJPartTextureAttributes& attributes);
    void ResetDisplayListCache() { m_bLastListValid = false; }
    void SetLastCalledList(unsigned int id, bool inUse);
    bool IsListCallNeeded(unsigned int id, bool inUse) const;

    void SetTextureMapping(int mode) { m_textureMapping = mode; }
    int GetTextureMapping() const { return m_textureMapping; }
    void SetTextureScale(float x, float y, float z) { m_textureScale.Set(x, y, z); }
    const XJVector& GetTextureScale() const { return m_textureScale; }
    void SetTextureScaleST(float s, float t)
    {
        m_textureScaleST[0] = s;
        m_textureScaleST[1] = t;
    }
    void GetTextureScaleST(float* s, float* t) const
    {
        *s = m_textureScaleST[0];
        *t = m_textureScaleST[1];
    }
    void SetTextureBox(const XJBoundingBox& box) { m_textureBox = box; }
    const XJBoundingBox& GetTextureBox() const { return m_textureBox; }
    void EmitTextureCoordinate(const float* coordinates, int vertexIndex,
                               const XJNormals* polygonNormals, int normalIndex,
                               const XJNormals* nodeNormals, int nodeIndex);
    // The (s, t) EmitTextureCoordinate sends; false when the mode sends none.
    bool ComputeTextureCoordinate(const float* coordinates, int vertexIndex,
                                  const XJNormals* polygonNormals, int normalIndex,
                                  const XJNormals* nodeNormals, int nodeIndex, float st[2]) const;

    // Line stipple table entry; false outside 1..8.
    static bool GetLineStipplePattern(int index, int* factor, unsigned short* pattern);
    // The 128 bytes of polygon stipple mask 0..16; null outside.
    static const unsigned char* GetPolygonStippleMask(int index);

    // State indices of GetCachedState.
    enum CachedState
    {
        kSmoothShading,
        kLighting,
        kNormalize,
        kTwoSidedLighting,
        kColorMaterial,
        kDither,
        kDepthTest,
        kDepthMask,
        kColorMask,
        kLineSmooth,
        kBlending,
        kFog,
        kPolygonOffset,
        kTexture2D,
        kSphereMapping,
        kTextureModulate,
        kSeparateSpecular,
        kFrontFaceCW,
        kNumCachedStates
    };

  private:
    void ResetCaches();
    void ResetProjectionCache();
    void ResetStateCache();
    bool BeginOverlayWith(bool perspective, const XJRectF& extents, float nearDist, float farDist);
    bool ChangeState(int state, bool on);
    void TakeThroughScene(XJVector& eye, XJVector& direction, XJVector& point) const;
    void BindFrameSetList(XJDisplayListArray* lists, int index);

    // Binding and validity.
    XJRenderContext* m_pRenderContext;
    bool m_bInvalid;
    bool m_bViewportInvalid;
    bool m_bDirty;

    // Viewport.
    int m_viewport[4];
    int m_savedViewport[4];
    int m_viewportPushes;

    // Projection.
    uint8_t m_perspective;
    float m_near;
    float m_far;
    XJRectF m_extents;
    double m_projection[16];
    float m_zoomFactor;
    uint8_t m_savedPerspective;
    float m_savedNear;
    float m_savedFar;
    XJRectF m_savedExtents;
    float m_savedZoom;
    int m_overlayDepth;
    // The clip planes the open overlay switched off.
    uint32_t m_overlayClipPlanes;

    // Modelview.
    XJMatrix4 m_modelview;
    XJMatrix4 m_inverseModelview;
    double m_modelviewD[16];
    XJVector m_eye;

    // Extra matrices.
    XJMatrix4 m_sceneMatrix;
    bool m_bSceneMatrixActive;
    XJMatrix4 m_modelMatrix;
    bool m_bModelMatrixActive;

    float m_sceneSize;
    XJString m_numberFormat;
    bool m_bDrawFlag;

    void DeleteHelpers();

    XJBitmapFont* m_pFonts[kNumFonts];
    int m_fontIndex;
    XJLabelDrawer* m_pLabelDrawer;

    XJDisplayListArray m_displayLists;
    XJFrameSetDisplayListsArray m_frameSetLists;
    int m_currentFrameSetLists;
    XJFrameSetCtxObjIPArray m_frameSetContexts;
    XJContextObjectINPArray m_contextObjects;
    XJShaderProgramINPArray* m_pShaderPrograms;
    XJFlipbookAnimation* m_pFlipbook;
    XJSideBySideStereo* m_pSideBySide;

    // GL state cache.
    uint8_t m_state[kNumCachedStates];
    int m_pointSize;
    int m_lineWidth;
    unsigned int m_colorMaterialMode;
    unsigned int m_depthFunc;
    int m_lineStipple;
    int m_polygonStipple;
    bool m_bLastListValid;
    unsigned int m_lastListID;
    bool m_bLastListInUse;
    int m_textureMapping;
    XJVector m_textureScale;
    float m_textureScaleST[2];
    XJBoundingBox m_textureBox;
    bool m_bHighlightFlag = false;
    bool m_bNormalsAsBytes = true;
};

#endif
