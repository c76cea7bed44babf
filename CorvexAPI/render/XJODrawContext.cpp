/*
 * Mirrors one render context's viewport, projection and modelview on the CPU, so that repeated GL
 * calls can be skipped and size, picking and frustum queries work from the copies.
 * SetRenderContext attaches a context and DetachRenderContext releases what is held on it; both
 * empty the cache. SetViewport and SetProjection read back what GL holds, while
 * ReadModelviewMatrix has to run after the modelview changes, since the eye, the view vectors and
 * the conversions use its copies. An overlay saves the projection, replaces it and restores it in
 * EndOverlay2D.
 */
#include "XJODrawContext.h"

#include "XJOBitmapFont.h"
#include "XJOLabelDrawer.h"
#include "XJOPartitionerPlanes.h"
#include "XJOPlane.h"
#include "XJORenderContext.h"
#include "XJORenderTexture.h"
#include "XJOShaderProgram.h"
#include "XJOSideBySideStereo.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

namespace XJDrawContextImpl
{
// The style joins XJBitmapFont flags with |; 0 sets none of them.
struct FontSetup
{
    int size;
    int style;
};

// Sizes and styles of the ten fonts every draw context holds.
const FontSetup kFontSetups[XJDrawContext::kNumFonts] = {
    {10, 0},
    {10, XJBitmapFont::kItalic},
    {12, 0},
    {12, XJBitmapFont::kBold},
    {12, XJBitmapFont::kVertical},
    {14, XJBitmapFont::kBold},
    {14, XJBitmapFont::kBold | XJBitmapFont::kItalic},
    {10, 0},
    {10, 0},
    {10, 0},
};

// INT_MAX marks an unknown viewport. A real rectangle does not match it, so the next SetViewport
// in mode 0 reaches glViewport.
void SetUndefinedViewport(int v[4])
{
    v[0] = v[1] = v[2] = v[3] = INT_MAX;
}

void SetUndefinedRect(XJRectF& r) { r.Set(FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX); }
} // namespace XJDrawContextImpl

XJDrawContext::XJDrawContext()
    : XJObject("XJDrawContext"), m_pRenderContext(nullptr), m_bInvalid(true),
      m_bViewportInvalid(true), m_bDirty(true), m_viewportPushes(0), m_perspective(255),
      m_near(FLT_MAX), m_far(FLT_MAX), m_zoomFactor(FLT_MAX), m_savedPerspective(255),
      m_savedNear(FLT_MAX), m_savedFar(FLT_MAX), m_savedZoom(FLT_MAX), m_overlayDepth(0), m_overlayClipPlanes(0),
      m_bSceneMatrixActive(false), m_bModelMatrixActive(false), m_sceneSize(1.0f),
      m_bDrawFlag(false), m_fontIndex(0), m_pLabelDrawer(nullptr), m_currentFrameSetLists(0),
      m_pShaderPrograms(nullptr), m_pFlipbook(nullptr), m_pSideBySide(nullptr)
{
    // The helpers are part of the draw context's shape, which every caller
    // relies on: a context that cannot have them all has none
    // (IsComplete), for its maker to give up with the allocation error.
    bool made = true;
    for (int i = 0; i < kNumFonts; ++i)
    {
        // After the first failed allocation the remaining pointers are set to null, so
        // DeleteHelpers can run over the whole set.
        m_pFonts[i] = made ? new (std::nothrow) XJBitmapFont : nullptr;
        made = made && m_pFonts[i];
        if (m_pFonts[i])
        {
            m_pFonts[i]->SetSize(XJDrawContextImpl::kFontSetups[i].size);
            m_pFonts[i]->SetStyle(XJDrawContextImpl::kFontSetups[i].style);
        }
    }
    // Each helper is made only if the one before it exists, so testing m_pSideBySide at the end
    // covers them all, fonts included.
    m_pLabelDrawer = made ? new (std::nothrow) XJLabelDrawer(this) : nullptr;
    m_pShaderPrograms = m_pLabelDrawer ? new (std::nothrow) XJShaderProgramINPArray : nullptr;
    m_pFlipbook = m_pShaderPrograms ? new (std::nothrow) XJFlipbookAnimation : nullptr;
    m_pSideBySide = m_pFlipbook ? new (std::nothrow) XJSideBySideStereo : nullptr;
    m_sceneMatrix.SetIdentity();
    m_modelMatrix.SetIdentity();
    ResetCaches();
    if (!m_pSideBySide)
    {
        DeleteHelpers();
        XJAllocationError("XJDrawContext::XJDrawContext", "XJODrawContext", __LINE__);
    }
}

// Nulls each pointer as it goes, so running again in the destructor after a failed constructor
// deletes nothing twice.
void XJDrawContext::DeleteHelpers()
{
    for (XJBitmapFont*& font : m_pFonts)
    {
        delete font;
        font = nullptr;
    }
    delete m_pLabelDrawer;
    m_pLabelDrawer = nullptr;
    delete m_pShaderPrograms;
    m_pShaderPrograms = nullptr;
    delete m_pFlipbook;
    m_pFlipbook = nullptr;
    delete m_pSideBySide;
    m_pSideBySide = nullptr;
}

XJDrawContext::~XJDrawContext()
{
    m_bInvalid = true;
    ResetCaches();
    // Detaching comes before DeleteHelpers because it uses the helpers to free their GL resources.
    // The returned context is deleted only if its flag is set and is otherwise left alive.
    XJRenderContext* rc = DetachRenderContext();
    if (rc && rc->GetFlag())
        delete rc;
    DeleteHelpers();
}

// ---------------------------------------------------------------------------
// Render context and validity.

void XJDrawContext::SetRenderContext(XJRenderContext* renderContext)
{
    // The old context is released even if the new one is null or the helpers are incomplete; both
    // cases leave the draw context detached. A non-null m_pRenderContext therefore implies that
    // all helpers exist, which DetachRenderContext relies on.
    DetachRenderContext();
    if (!renderContext || !IsComplete())
        return;
    for (XJBitmapFont* font : m_pFonts)
        font->SetRenderContext(renderContext);
    for (int i = 0; i < m_contextObjects.GetNumItems(); ++i)
    {
        if (m_contextObjects[i])
            m_contextObjects[i]->SetRenderContext(renderContext);
    }
    // Flipbook and side-by-side modes that the new context does not support are switched off here
    // instead of being carried over.
    if (m_pFlipbook->IsActive() && !XJFlipbookAnimation::IsSupported(renderContext))
        m_pFlipbook->SetActive(renderContext, false);
    if (m_pSideBySide->IsEnabled() && !XJSideBySideStereo::IsSupported(renderContext))
        m_pSideBySide->SetEnabled(renderContext, false);
    m_pRenderContext = renderContext;
    // The cached values describe another context's GL state. Emptying them makes the next
    // SetViewport and SetProjection go through to the new one.
    m_bInvalid = true;
    ResetCaches();
}

// Frees what is held on the attached context and hands that context back undeleted, or null if
// none was attached. The context that was current on entry is made current again afterwards, so
// the caller's own drawing is not redirected.
XJRenderContext* XJDrawContext::DetachRenderContext()
{
    XJRenderContext* rc = m_pRenderContext;
    if (rc)
    {
        XJRenderContext* current = XJGetCurrentRenderContext();
        const bool made = rc->MakeCurrent();
        // Releases on a context that cannot be made current must not land
        // on whichever other context is current.
        if (!made)
            XJReleaseCurrentRenderContext();
        m_pShaderPrograms->DisbandAll(rc);
        DeleteFrameSetDisplayLists(made);
        for (XJBitmapFont* font : m_pFonts)
            font->ReleaseRenderContext();
        ReleaseFrameSetContexts(rc);
        for (int i = 0; i < m_contextObjects.GetNumItems(); ++i)
        {
            if (m_contextObjects[i])
                m_contextObjects[i]->Release(rc);
        }
        m_pFlipbook->Clear(rc);
        m_pSideBySide->Clear(rc);
        if (current)
            current->MakeCurrent();
        else
            XJReleaseCurrentRenderContext();
    }
    m_pRenderContext = nullptr;
    m_bInvalid = true;
    ResetCaches();
    return rc;
}

bool XJDrawContext::MakeCurrent() { return m_pRenderContext && m_pRenderContext->MakeCurrent(); }

bool XJDrawContext::IsCurrent() { return m_pRenderContext && m_pRenderContext->IsCurrent(); }

void XJDrawContext::SetInvalid(bool invalid)
{
    m_bInvalid = invalid;
    if (invalid)
        ResetCaches();
}

// Passing false only clears the flag and keeps the cached rectangles; SetInvalid and SetDirty
// treat false the same way.
void XJDrawContext::SetViewportInvalid(bool invalid)
{
    m_bViewportInvalid = invalid;
    if (invalid)
    {
        XJDrawContextImpl::SetUndefinedViewport(m_viewport);
        XJDrawContextImpl::SetUndefinedViewport(m_savedViewport);
    }
}

void XJDrawContext::SetDirty(bool dirty)
{
    m_bDirty = dirty;
    if (dirty)
        ResetProjectionCache();
}

// 255 is neither 0 (parallel) nor 1 (perspective), so SetProjection cannot take the emptied cache
// for a match and skip loading the matrix.
void XJDrawContext::ResetProjectionCache()
{
    for (double& v : m_projection)
        v = 0.0;
    m_perspective = 255;
    m_near = m_far = FLT_MAX;
    XJDrawContextImpl::SetUndefinedRect(m_extents);
    m_savedPerspective = 255;
    m_savedNear = m_savedFar = FLT_MAX;
    XJDrawContextImpl::SetUndefinedRect(m_savedExtents);
}

void XJDrawContext::ResetCaches()
{
    SetViewportInvalid(true);
    SetDirty(true);
    m_modelview.SetZero();
    m_inverseModelview.SetZero();
    for (double& v : m_modelviewD)
        v = 0.0;
    m_eye.Set(0.0f, 0.0f, 0.0f);
    m_zoomFactor = m_savedZoom = FLT_MAX;
    // With the depth and the push count at 0, EndOverlay2D and PopViewport return false until a
    // new Begin or Push, since the values they would restore were emptied as well.
    m_overlayDepth = 0;
    m_overlayClipPlanes = 0;
    m_viewportPushes = 0;
    ResetStateCache();
}

// ---------------------------------------------------------------------------
// Viewport.

bool XJDrawContext::SetViewport(int x, int y, int width, int height, uint8_t mode)
{
    // GL calls would land on another context or on none, and the cache would no longer describe
    // this one, so it is emptied and the call fails.
    if (!IsCurrent())
    {
        SetViewportInvalid(true);
        return false;
    }
    // Mode 0 skips glViewport when the cache already holds the rectangle, 255 only reads back what
    // GL has, and other values set it unconditionally.
    if (mode == 0)
    {
        if (x == m_viewport[0] && y == m_viewport[1] && width == m_viewport[2] &&
            height == m_viewport[3])
            return true;
        glViewport(x, y, width, height);
    }
    else if (mode != 255)
        glViewport(x, y, width, height);
    // Read back instead of copied from the arguments, because GL clamps width and height to its
    // maximum viewport size.
    ReadViewport();
    return true;
}

void XJDrawContext::ReadViewport() { glGetIntegerv(GL_VIEWPORT, m_viewport); }

bool XJDrawContext::PushViewport(int x, int y, int width, int height)
{
    // SetViewport overwrites m_viewport, so the copy comes first. The push is counted even if
    // SetViewport fails, so that a Pop still pairs with it.
    for (int i = 0; i < 4; ++i)
        m_savedViewport[i] = m_viewport[i];
    const bool ok = SetViewport(x, y, width, height, 0);
    ++m_viewportPushes;
    return ok;
}

bool XJDrawContext::PopViewport()
{
    if (m_viewportPushes <= 0)
        return false;
    SetViewport(m_savedViewport[0], m_savedViewport[1], m_savedViewport[2], m_savedViewport[3], 0);
    --m_viewportPushes;
    return true;
}

void XJDrawContext::GetViewport(int viewport[4]) const
{
    for (int i = 0; i < 4; ++i)
        viewport[i] = m_viewport[i];
}

// ---------------------------------------------------------------------------
// Projection.

bool XJDrawContext::SetProjection(bool perspective, const XJRectF& extents, uint8_t mode,
                                  float nearDist, float farDist)
{
    if (!IsCurrent())
    {
        SetDirty(true);
        return false;
    }
    const uint8_t flag = perspective ? 1 : 0;
    // The comparison is exact: a difference in distances, extents or kind reloads the matrix. Mode
    // 255 leaves GL's matrices alone and just records the arguments and reads the projection back.
    if (mode == 0 && nearDist == m_near && farDist == m_far && extents == m_extents &&
        flag == m_perspective)
        return true;
    if (mode != 255)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        if (perspective)
            glFrustum(extents.x1, extents.x2, extents.y1, extents.y2, nearDist, farDist);
        else
            glOrtho(extents.x1, extents.x2, extents.y1, extents.y2, nearDist, farDist);
        // Loading a projection also resets the modelview to identity and leaves GL_MODELVIEW as
        // the matrix mode. A caller that needs the old modelview pushes it first, as
        // BeginOverlayWith does.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    m_near = nearDist;
    m_far = farDist;
    m_extents = extents;
    m_perspective = flag;
    ReadProjectionMatrix();
    return true;
}

void XJDrawContext::ReadProjectionMatrix() { glGetDoublev(GL_PROJECTION_MATRIX, m_projection); }

bool XJDrawContext::ReapplyViewportAndProjection()
{
    const bool viewport =
        SetViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3], 1);
    const bool projection = SetProjection(m_perspective == 1, m_extents, 0, m_near, m_far);
    return viewport && projection;
}

void XJDrawContext::GetNearFar(float* nearDist, float* farDist) const
{
    if (nearDist)
        *nearDist = m_near;
    if (farDist)
        *farDist = m_far;
}

// The returned reference follows later SetProjection calls and resets, while out receives a copy
// of the present values. GetEyePosition works the same way.
const XJRectF& XJDrawContext::GetProjectionExtents(XJRectF* out) const
{
    if (out)
        *out = m_extents;
    return m_extents;
}

// ---------------------------------------------------------------------------
// Overlays.

bool XJDrawContext::BeginOverlayWith(bool perspective, const XJRectF& extents, float nearDist,
                                     float farDist)
{
    // A second Begin would overwrite the saved projection and leave a push
    // that no End pops.
    if (m_overlayDepth != 0)
        return false;
    // Saved first, because SetProjection below overwrites the live values.
    m_savedNear = m_near;
    m_savedFar = m_far;
    m_savedExtents = m_extents;
    m_savedPerspective = m_perspective == 1 ? 1 : 0;
    m_savedZoom = m_zoomFactor;
    // Has to precede SetProjection, which replaces the modelview with identity when it loads a
    // matrix.
    glPushMatrix();
    // GetViewFractionSize and GetPixelSizeAt divide by the zoom factor; 1 keeps the scene's zoom
    // out of sizes measured in the overlay.
    m_zoomFactor = 1.0f;
    SetProjection(perspective, extents, 0, nearDist, farDist);
    // Planes given in the scene's eye space would cut the overlay at
    // places that mean nothing in its own.
    m_overlayClipPlanes = SuspendClipPlanes();
    ++m_overlayDepth;
    return true;
}

// One unit is one pixel, with the origin at the viewport's lower left corner: in an 800 by 600
// viewport (400, 300) is the centre. The cached viewport must be valid, since its width and height
// become the extents.
bool XJDrawContext::BeginOverlay2D()
{
    return BeginOverlayWith(false,
                            XJRectF(0.0f, 0.0f, static_cast<float>(m_viewport[2]),
                                    static_cast<float>(m_viewport[3])),
                            -1.0f, 1.0f);
}

// The extents run from -1 to 1 both ways whatever the viewport's shape, so a square drawn here is
// stretched in a wide viewport.
bool XJDrawContext::BeginOverlayNormalized()
{
    return BeginOverlayWith(false, XJRectF(-1.0f, -1.0f, 1.0f, 1.0f), -1.0f, 1.0f);
}

bool XJDrawContext::BeginOverlayPerspective(float nearDist, float farDist,
                                            float fieldOfViewDegrees)
{
    // Half the near plane's height is near * tan(angle / 2), and the aspect ratio turns it into
    // half the width. Near 1, 90 degrees and an 800 by 400 viewport give e = 1 and f = 2, so the
    // extents are (-2, -1, 2, 1). A height below 1 uses aspect 1, which avoids dividing by zero.
    const double e = nearDist * std::tan(fieldOfViewDegrees * M_PI / 180.0 / 2.0);
    const double aspect =
        m_viewport[3] < 1 ? 1.0 : static_cast<double>(m_viewport[2]) / m_viewport[3];
    const double f = e * aspect;
    return BeginOverlayWith(true,
                            XJRectF(static_cast<float>(-f), static_cast<float>(-e),
                                    static_cast<float>(f), static_cast<float>(e)),
                            nearDist, farDist);
}

bool XJDrawContext::BeginOverlayOrtho(float nearDist, float farDist, float halfHeight)
{
    // The height is fixed and the width follows the viewport: halfHeight 5 at 800 by 400 gives a =
    // 2 and extents from (-10, -5) to (10, 5).
    const float a =
        m_viewport[3] <= 0 ? 1.0f : static_cast<float>(m_viewport[2]) / m_viewport[3];
    return BeginOverlayWith(false, XJRectF(-halfHeight * a, -halfHeight, halfHeight * a, halfHeight),
                            nearDist, farDist);
}

bool XJDrawContext::BeginOverlay(bool perspective, const XJRectF& extents, float nearDist,
                                 float farDist)
{
    return BeginOverlayWith(perspective, extents, nearDist, farDist);
}

// Ends an overlay begun by any of the Begin methods, since they all go through BeginOverlayWith.
// With none open it returns false and touches nothing.
bool XJDrawContext::EndOverlay2D()
{
    if (m_overlayDepth != 1)
        return false;
    m_zoomFactor = m_savedZoom;
    SetProjection(m_savedPerspective == 1, m_savedExtents, 0, m_savedNear, m_savedFar);
    // The pop follows SetProjection because loading the projection resets the modelview; popping
    // first would lose the scene's matrix again.
    glPopMatrix();
    ResumeClipPlanes(m_overlayClipPlanes);
    m_overlayClipPlanes = 0;
    --m_overlayDepth;
    return true;
}

// ---------------------------------------------------------------------------
// Modelview and derived vectors.

bool XJDrawContext::ReadModelviewMatrix()
{
    // Floats serve the inverse and the vectors, doubles serve gluProject and gluUnProject.
    glGetFloatv(GL_MODELVIEW_MATRIX, m_modelview.m);
    glGetDoublev(GL_MODELVIEW_MATRIX, m_modelviewD);
    XJMatrix4 inverse;
    // On a matrix without an inverse, m_inverseModelview and m_eye keep their earlier values while
    // both modelview copies are already new. A false result therefore means that the view vectors
    // do not belong to the current matrix.
    if (!m_modelview.GetInverse(inverse))
        return false;
    m_inverseModelview = inverse;
    m_eye.Set(0.0f, 0.0f, 0.0f);
    // The eye is the origin of eye space, so the inverse takes it to its world position: a
    // modelview that translates by (0, 0, -10) gives (0, 0, 10).
    m_eye.TransformPoint(m_inverseModelview);
    return true;
}

const XJVector& XJDrawContext::GetEyePosition(XJVector* out) const
{
    if (out)
        *out = m_eye;
    return m_eye;
}

// Eye space looks along -z; the inverse modelview turns that into a world direction, and Normalize
// removes the length taken from the scene size. For a size above 2.99e38 out is the plain -z axis
// and the result false, so callers that ignore the result still read a set vector.
bool XJDrawContext::GetViewDirection(XJVector& out) const
{
    if (m_sceneSize > 2.99e38f)
    {
        out.Set(0.0f, 0.0f, -1.0f);
        return false;
    }
    out.Set(0.0f, 0.0f, -m_sceneSize / 2.0f);
    out.TransformVector(m_inverseModelview);
    return out.Normalize();
}

// Takes eye space's +y axis back through the inverse modelview, as GetRightVector does with +x.
bool XJDrawContext::GetUpVector(XJVector& out) const
{
    out.Set(0.0f, 1.0f, 0.0f);
    out.TransformVector(m_inverseModelview);
    return out.Normalize();
}

bool XJDrawContext::GetRightVector(XJVector& out) const
{
    out.Set(1.0f, 0.0f, 0.0f);
    out.TransformVector(m_inverseModelview);
    return out.Normalize();
}

// Gives an offset toward the viewer in proportion to the depth range: near 1, far 1001 and factor
// 1 give 1000 * 0.0003 = 0.3.
void XJDrawContext::GetLiftVector(XJVector& out, float factor) const
{
    XJVector d;
    GetViewDirection(d);
    const float s = (m_far - m_near) * 0.0003f * factor;
    out = d * -s;
    // Under an active model matrix the offset is converted to model space. If that matrix scales
    // by 2, an offset of 0.3 becomes 0.15, which the matrix then brings back to 0.3.
    if (m_bModelMatrixActive)
    {
        XJMatrix4 inverse = m_modelMatrix;
        if (inverse.Invert())
            out.TransformVector(inverse);
    }
}

// ---------------------------------------------------------------------------
// Scene and model matrices.

void XJDrawContext::SetSceneMatrix(const XJMatrix4* matrix)
{
    if (matrix)
    {
        m_sceneMatrix = *matrix;
        m_bSceneMatrixActive = true;
    }
    else
    {
        m_sceneMatrix.SetIdentity();
        m_bSceneMatrixActive = false;
    }
}

// Null clears the flag but leaves the old matrix in m_modelMatrix, so code that reads it has to
// test m_bModelMatrixActive first.
void XJDrawContext::SetModelMatrix(const XJMatrix4* matrix)
{
    if (matrix)
    {
        m_modelMatrix = *matrix;
        m_bModelMatrixActive = true;
    }
    else
        m_bModelMatrixActive = false;
}

// ---------------------------------------------------------------------------
// Conversions and sizes.

void XJDrawContext::TakeThroughScene(XJVector& eye, XJVector& direction, XJVector& point) const
{
    // Eye, direction and point move together, so that the callers' dot products compare vectors of
    // one space. The direction is normalized again because a scaling scene matrix would change its
    // length and with it the measured depth.
    if (!m_bSceneMatrixActive)
        return;
    eye.TransformPoint(m_sceneMatrix);
    point.TransformPoint(m_sceneMatrix);
    direction.TransformVector(m_sceneMatrix);
    direction.Normalize();
}

bool XJDrawContext::WorldToWindow(const XJVector& point, int window[2], double* depth) const
{
    double x = 0.0, y = 0.0, z = 0.0;
    if (gluProject(point.x, point.y, point.z, m_modelviewD, m_projection, m_viewport, &x, &y,
                   &z) != GL_TRUE)
        return false;
    // Written as a negated range test so that NaN fails too. The bounds leave room to add 0.5 and
    // still fit an int; converting a value outside int's range is undefined.
    if (!(x <= 2147483646.0 && x >= -2147483645.0 && y <= 2147483646.0 && y >= -2147483645.0))
        return false;
    window[0] = static_cast<int>(x + 0.5);
    window[1] = static_cast<int>(y + 0.5);
    if (depth)
        *depth = z;
    return true;
}

bool XJDrawContext::UnProject(const int pixel[2], XJVector& out, double depth) const
{
    // long long keeps origin plus size from overflowing while the viewport holds INT_MAX. The far
    // edge is excluded: with origin 0 and width 800, pixel 799 passes and 800 fails.
    const long long px = pixel[0], py = pixel[1];
    if (px < m_viewport[0] || px >= static_cast<long long>(m_viewport[0]) + m_viewport[2] ||
        py < m_viewport[1] || py >= static_cast<long long>(m_viewport[1]) + m_viewport[3])
        return false;
    double x = 0.0, y = 0.0, z = 0.0;
    // Adding 0.5 aims at the pixel's centre. The depth is a window depth, such as WorldToWindow
    // returns.
    if (gluUnProject(pixel[0] + 0.5, pixel[1] + 0.5, depth, m_modelviewD, m_projection, m_viewport,
                     &x, &y, &z) != GL_TRUE)
        return false;
    out.Set(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    return true;
}

float XJDrawContext::GetViewFractionSize(const XJVector& point, float fraction) const
{
    // A parallel projection shows a size alike at every depth, so the longer side of the extents
    // is the measure and the point is not used.
    if (!IsPerspective())
    {
        const float w = m_extents.GetWidth(), h = m_extents.GetHeight();
        return fraction * (w > h ? w : h);
    }
    XJVector eye = m_eye, d, p = point;
    GetViewDirection(d);
    TakeThroughScene(eye, d, p);
    // Uses the depth along the view direction and not the straight distance, so points on a plane
    // parallel to the screen get the same size. Depth 50, fraction 0.1 and zoom 2 give 2.5.
    return (p - eye).Dot(d) * fraction / m_zoomFactor;
}

float XJDrawContext::GetPixelSizeAt(const XJVector& point) const
{
    if (m_viewport[2] <= 0 || m_viewport[3] <= 0)
        return 0.0f;
    // A pixel's width and height on the projection's extents; the smaller one counts.
    const float pw = m_extents.GetWidth() / m_viewport[2];
    const float ph = m_extents.GetHeight() / m_viewport[3];
    const float p = pw < ph ? pw : ph;
    if (XJIsZero(p) || m_near <= 0.0f)
        return 0.0f;
    XJVector eye = m_eye, d, q = point;
    GetViewDirection(d);
    TakeThroughScene(eye, d, q);
    // The world size of a pixel grows with depth: p = 0.0025 at near 1 becomes 0.25 at depth 100
    // with zoom 1. A point behind the eye gives a negative size.
    return (q - eye).Dot(d) * p / m_near / m_zoomFactor;
}

// Solves the relation in GetPixelSizeAt for the depth, taking the zoom as 1. With near 1 and p =
// 0.0025, a world size of 0.5 over 2 pixels gives 0.5 / 0.005 = 100. The viewport must be known
// and pixels must not be 0.
float XJDrawContext::GetDistanceForPixelSize(float worldSize, float pixels) const
{
    const float pw = m_extents.GetWidth() / m_viewport[2];
    const float ph = m_extents.GetHeight() / m_viewport[3];
    const float p = pw < ph ? pw : ph;
    if (XJIsZero(p))
        return 0.0f;
    return worldSize * m_near / (pixels * p);
}

namespace xjdrawcontext_pick
{
// The world length of the viewport's shorter side on the projection's
// extents (at the near plane in perspective); 0 without a viewport.
float ShorterSideExtent(const XJRectF& extents, const int viewport[4])
{
    // INT_MAX is the unknown viewport's marker and counts as no viewport.
    const int side = viewport[2] < viewport[3] ? viewport[2] : viewport[3];
    if (side <= 0 || side == INT_MAX)
        return 0.0f;
    const float pw = extents.GetWidth() / viewport[2];
    const float ph = extents.GetHeight() / viewport[3];
    const float p = pw < ph ? pw : ph;
    // The test on p also turns away negative extents and NaN. Extents of 2 by 1 on an 800 by 400
    // viewport give p = 0.0025 and a result of 0.0025 * 400 = 1.
    return XJIsZero(p) || !(p > 0.0f) ? 0.0f : p * float(side);
}
} // namespace xjdrawcontext_pick

float XJDrawContext::GetProjectionScale() const
{
    // The same measure as GetDistanceForPixelSize, taken over the shorter
    // side of the viewport.
    const float extent = xjdrawcontext_pick::ShorterSideExtent(m_extents, m_viewport);
    // 0 stands for no scale: no usable extent, or a near distance that is zero, negative or NaN.
    if (extent <= 0.0f || !(m_near > 0.0f))
        return 0.0f;
    return m_near / extent;
}

float XJDrawContext::GetPickWorldSize(const XJVector& point, float fraction) const
{
    if (IsPerspective())
    {
        XJVector d;
        GetViewDirection(d);
        return XJPickWorldSize(GetEyePosition(), &d, point, GetProjectionScale(), fraction);
    }
    // A parallel projection shows the extents at every depth: the shorter
    // side's world length, whatever the point's distance.
    return fraction * xjdrawcontext_pick::ShorterSideExtent(m_extents, m_viewport);
}

bool XJDrawContext::GetNearFarPlanes(XJPlane* nearPlane, XJPlane* farPlane) const
{
    // The far corner below is found by dividing by the near distance.
    if (m_near == 0.0f)
        return false;
    XJVector d;
    GetViewDirection(d);
    if (nearPlane)
    {
        // In eye space the near plane lies at z = -near, so this corner is a point on it, and the
        // inverse modelview takes it to world space.
        XJVector corner(m_extents.x1, m_extents.y1, -m_near);
        corner.TransformPoint(m_inverseModelview);
        nearPlane->SetFromPointAndNormal(corner, d);
    }
    if (farPlane)
    {
        // Perspective rays spread from the eye, so the far corner is the near one times far /
        // near: near 1 and far 100 scale it by 100. In a parallel projection the scaled x and y
        // still lie in the plane z = -far, so the plane is unaffected.
        const float k = m_far / m_near;
        XJVector corner(m_extents.x1 * k, m_extents.y1 * k, -m_far);
        corner.TransformPoint(m_inverseModelview);
        farPlane->SetFromPointAndNormal(corner, d);
    }
    return true;
}

bool XJDrawContext::GetFrustumPlanes(XJPartitionerPlanes* planes, bool inModelSpace) const
{
    // Without a near distance there is no frustum; say so rather than hand
    // back whatever planes the partitioner held.
    if (!planes || !planes->SetFromFrustum(m_extents, m_modelview, m_near, m_far))
        return false;
    if (m_bModelMatrixActive && inModelSpace)
    {
        XJMatrix4 inverse;
        if (m_modelMatrix.GetInverse(inverse))
            planes->Transform(inverse);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Frame buffer and clip planes.

void XJDrawContext::Clear(const XJColor* rgb)
{
    // 1.0 is the far end of the depth range. A null colour clears the depth alone and keeps the
    // picture, so what is drawn next can cover it.
    glClearDepth(1.0);
    if (!rgb)
    {
        glClear(GL_DEPTH_BUFFER_BIT);
        return;
    }
    glClearColor(rgb->r / 255.0f, rgb->g / 255.0f, rgb->b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void XJDrawContext::SetClipPlane(int index, const float* plane)
{
    // A negative index would name some other capability.
    if (index < 0)
        return;
    const GLenum id = GL_CLIP_PLANE0 + static_cast<GLenum>(index);
    if (plane)
    {
        // glClipPlane transforms the equation by the modelview in force at this call. Set that
        // matrix first; later changes to it do not move the plane.
        const double equation[4] = {plane[0], plane[1], plane[2], plane[3]};
        glClipPlane(id, equation);
        glEnable(id);
    }
    else
        glDisable(id);
}

int XJDrawContext::GetMaxClipPlanes()
{
    // The same for every context of the one GL the program runs on.
    static int s_max = 0;
    // Only a positive answer is kept. If GL could not answer, n stays 0 and the next call asks
    // again.
    if (s_max > 0)
        return s_max;
    GLint n = 0;
    glGetIntegerv(GL_MAX_CLIP_PLANES, &n);
    if (n > 0)
        s_max = n;
    return n > 0 ? n : 0;
}

// Switches off the enabled planes and returns them as a mask, bit i for plane i: planes 0 and 2
// give 1 + 4 = 5. GL keeps the equation of a disabled plane, so the mask is all ResumeClipPlanes
// needs.
uint32_t XJDrawContext::SuspendClipPlanes()
{
    uint32_t on = 0;
    const int n = GetMaxClipPlanes();
    for (int i = 0; i < n && i < 32; ++i)
    {
        const GLenum id = GL_CLIP_PLANE0 + static_cast<GLenum>(i);
        if (glIsEnabled(id) != GL_TRUE)
            continue;
        on |= uint32_t(1) << i;
        glDisable(id);
    }
    return on;
}

// Enables the planes in the mask and leaves the others as they are. The shift ends the loop once
// no bits remain: mask 5 visits planes 0, 1 and 2.
void XJDrawContext::ResumeClipPlanes(uint32_t planes)
{
    for (int i = 0; planes != 0 && i < 32; ++i, planes >>= 1)
    {
        if (planes & 1u)
            glEnable(GL_CLIP_PLANE0 + static_cast<GLenum>(i));
    }
}

// ---------------------------------------------------------------------------
// Numbers and fonts.

bool XJDrawContext::IsSafeNumberFormat(const char* f)
{
    if (!f)
        return false;
    // The text must hold exactly one floating-point conversion, so that printing it consumes one
    // double. "%.3f mm" passes; "%s", "%d", "%g %g" and plain text fail.
    int conversions = 0;
    for (const char* p = f; *p; ++p)
    {
        if (*p != '%')
            continue;
        ++p;
        // %% prints a percent sign and takes no argument, so it is not counted.
        if (*p == '%')
            continue;
        // strchr also finds the terminating zero, so without the test of *p the loop would run
        // past the end of the text.
        while (*p && std::strchr("-+ #0", *p))
            ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        if (*p == '.')
        {
            ++p;
            while (*p >= '0' && *p <= '9')
                ++p;
        }
        // A format ending inside a conversion, such as a lone %, has to leave here: p stands on
        // the terminating zero, and the loop's ++p would step beyond it. A * is refused because it
        // would consume an extra argument.
        if (!*p || !std::strchr("eEfFgG", *p))
            return false;
        ++conversions;
    }
    return conversions == 1;
}

// A refused format is replaced by %g, so the stored one takes a single double after each call.
void XJDrawContext::SetNumberFormat(const XJString& format)
{
    m_numberFormat = IsSafeNumberFormat(~format) ? format : XJString("%g");
}

XJString XJDrawContext::GetVectorNumberFormat() const
{
    // The stored format goes in as text and is not expanded itself: "%.2f" gives "%.2f %.2f %.2f",
    // a format for three doubles.
    return XJString::Format("%s %s %s", ~m_numberFormat, ~m_numberFormat, ~m_numberFormat);
}

bool XJDrawContext::SetFontIndex(int index)
{
    if (index < 0 || index >= kNumFonts)
        return false;
    m_fontIndex = index;
    return true;
}

XJBitmapFont* XJDrawContext::GetFont(int index)
{
    if (index < 0 || index >= kNumFonts)
        return nullptr;
    return m_pFonts[index];
}

bool XJDrawContext::DrawText2D(const XJString& text, float x, float y)
{
    // glRasterPos passes the point through the current matrices and records the current colour, so
    // both must be set before. A point that is clipped makes the raster position invalid, and
    // bitmaps then draw nothing.
    glRasterPos2f(x, y);
    return GetCurrentFont()->DrawRaw(text);
}

bool XJDrawContext::DrawTextAt(const XJVector& point, const XJString& text)
{
    const float p[3] = {point.x, point.y, point.z};
    glRasterPos3fv(p);
    return GetCurrentFont()->DrawRaw(text);
}

// ---------------------------------------------------------------------------
// GPU resources.

bool XJDrawContext::AddContextObject(XJContextObject* object)
{
    return object && m_contextObjects.Add(object) >= 0;
}

// A negative type matches any type. The first match wins, and null slots are passed over.
int XJDrawContext::FindContextObjectIndex(int key, int type)
{
    for (int i = 0; i < m_contextObjects.GetNumItems(); ++i)
    {
        XJContextObject* object = m_contextObjects[i];
        if (object && object->GetKey() == key && (type < 0 || object->GetTypeId() == type))
            return i;
    }
    return -1;
}

XJContextObject* XJDrawContext::FindContextObject(int key, int type)
{
    const int i = FindContextObjectIndex(key, type);
    return i < 0 ? nullptr : m_contextObjects[i];
}

// Returns the number of objects left; an index out of range removes nothing. Release is not called
// here, so a caller frees the object's GL resources beforehand.
int XJDrawContext::RemoveContextObject(int i, bool deleteObject)
{
    if (i >= 0 && i < m_contextObjects.GetNumItems())
        m_contextObjects.RemoveAt(i, 1, deleteObject);
    return m_contextObjects.GetNumItems();
}

bool XJDrawContext::AddFrameSetDisplayLists(int frameSetID)
{
    // Each frame set id gets one entry: a second add returns false and keeps the existing lists.
    // Adding does not select the entry.
    if (FindFrameSetDisplayLists(frameSetID))
        return false;
    XJFrameSetDisplayLists* lists = new (std::nothrow) XJFrameSetDisplayLists(frameSetID);
    if (!lists)
        return XJAllocationError("XJDrawContext::AddFrameSetDisplayLists()", "XJODrawContext",
                                 __LINE__);
    // The array did not take the entry, so it is deleted here.
    if (m_frameSetLists.Add(lists) < 0)
    {
        delete lists;
        return false;
    }
    return true;
}

// The display list cache is reset when the selection changes. An unknown id returns false but
// leaves the earlier selection in place, so GetCurrentFrameSetDisplayLists still returns that
// entry and the result has to be checked.
bool XJDrawContext::SelectFrameSetDisplayLists(int frameSetID)
{
    for (int i = 0; i < m_frameSetLists.GetNumItems(); ++i)
    {
        if (m_frameSetLists[i] && m_frameSetLists[i]->GetFrameSetID() == frameSetID)
        {
            if (i != m_currentFrameSetLists)
            {
                m_currentFrameSetLists = i;
                ResetDisplayListCache();
            }
            return true;
        }
    }
    ResetDisplayListCache();
    return false;
}

XJFrameSetDisplayLists* XJDrawContext::GetCurrentFrameSetDisplayLists()
{
    // The selection starts at 0 even with no entries, so this test is what yields null then.
    if (m_currentFrameSetLists < 0 || m_currentFrameSetLists >= m_frameSetLists.GetNumItems())
        return nullptr;
    return m_frameSetLists[m_currentFrameSetLists];
}

XJFrameSetDisplayLists* XJDrawContext::FindFrameSetDisplayLists(int frameSetID)
{
    for (int i = 0; i < m_frameSetLists.GetNumItems(); ++i)
    {
        if (m_frameSetLists[i] && m_frameSetLists[i]->GetFrameSetID() == frameSetID)
            return m_frameSetLists[i];
    }
    return nullptr;
}

// glDeleteLists acts on the current context, so DetachRenderContext passes false when it could not
// make the owning one current. Otherwise the GL lists are deleted before RemoveFrom drops the
// entries that hold their ids.
void XJDrawContext::DeleteFrameSetDisplayLists(bool deleteGLLists)
{
    if (deleteGLLists)
    {
        for (int i = 0; i < m_frameSetLists.GetNumItems(); ++i)
        {
            if (m_frameSetLists[i])
                m_frameSetLists[i]->DeleteAllLists();
        }
        m_displayLists.DeleteLists();
    }
    m_frameSetLists.RemoveFrom(0);
    m_currentFrameSetLists = 0;
    ResetDisplayListCache();
}

bool XJDrawContext::AddFrameSetContext(XJFrameSetCtxObj* object)
{
    return object && m_frameSetContexts.Add(object) >= 0;
}

XJFrameSetCtxObj* XJDrawContext::FindFrameSetContext(int frameSetID)
{
    for (int i = 0; i < m_frameSetContexts.GetNumItems(); ++i)
    {
        if (m_frameSetContexts[i] && m_frameSetContexts[i]->IsFrameSetID(frameSetID))
            return m_frameSetContexts[i];
    }
    return nullptr;
}

// Each entry frees its resources before the array is emptied. DetachRenderContext switches
// contexts before it calls this.
void XJDrawContext::ReleaseFrameSetContexts(XJRenderContext* renderContext)
{
    for (int i = 0; i < m_frameSetContexts.GetNumItems(); ++i)
    {
        if (m_frameSetContexts[i])
            m_frameSetContexts[i]->ReleaseAll(renderContext);
    }
    m_frameSetContexts.RemoveFrom(0);
}
