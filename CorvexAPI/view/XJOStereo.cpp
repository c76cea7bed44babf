/*
 * Draws a scene once per eye, either into the left and right buffers of the window or into a pair
 * of off-screen textures. XJStereo holds the settings, reports changes to its owner, and turns
 * them into a sideways eye offset and a skewed frustum. Each BeginEye needs its EndEye, which
 * restores the matrices and the draw buffer. The anaglyph object owns the off-screen target:
 * Create must succeed before its eyes can be drawn, and Release frees the GL objects while their
 * context is at hand. In both, eye 0 is the left one.
 */
#include "XJOStereo.h"

#include "XJOConstants.h"
#include "XJODrawContext.h"
#include "XJOFrameBuffer.h"
#include "XJOGLExtensions.h"
#include "XJONavigation.h"
#include "XJOPolygonFont.h"
#include "XJORenderContext.h"
#include "XJOSideBySideStereo.h"
#include "XJOView.h"
#include "XJOViewSettings.h"

#include <new>

namespace XJStereoImpl
{
float NotNegative(float v)
{
    return v < 0.0f ? 0.0f : v;
}

bool SideBySideOn(XJDrawContext* dc)
{
    XJSideBySideStereo* pair = dc ? dc->GetSideBySideStereo() : nullptr;
    return pair && pair->IsEnabled();
}

// Without a render context to ask, double buffering is assumed.
bool DoubleBuffered(XJDrawContext* dc)
{
    XJRenderContext* rc = dc ? dc->GetRenderContext() : nullptr;
    return !rc || rc->IsDoubleBuffered();
}
} // namespace XJStereoImpl

XJStereo::XJStereo()
    : XJObject("XJStereo"), m_bEnabled(false), m_iMode(kRotationPoint), m_fFocalDistance(1.0f),
      m_focusPoint(0.0f, 0.0f, 0.0f), m_fSeparation(1.0f), m_fConvergence(1.0f),
      m_pOwner(nullptr)
{
}

// Delegates to the default constructor first, so the copy starts without an owner and its setters
// notify nobody.
XJStereo::XJStereo(const XJStereo& other) : XJStereo()
{
    *this = other;
}

// Copies the settings only. The owner stays that of the target, and Notify is not called, so a
// caller that wants the change announced has to do it.
XJStereo& XJStereo::operator=(const XJStereo& other)
{
    m_bEnabled = other.m_bEnabled;
    m_iMode = other.m_iMode;
    m_fFocalDistance = other.m_fFocalDistance;
    m_focusPoint = other.m_focusPoint;
    m_fSeparation = other.m_fSeparation;
    m_fConvergence = other.m_fConvergence;
    return *this;
}

XJStereo::~XJStereo() {}

void XJStereo::Notify()
{
    if (m_pOwner)
        m_pOwner->NotifyIfChanged(true);
}

void XJStereo::SetEnabled(bool on)
{
    m_bEnabled = on;
    Notify();
}

void XJStereo::SetMode(int mode)
{
    m_iMode = mode;
    Notify();
}

void XJStereo::SetFocalDistance(float distance)
{
    // Negative input becomes 0. A stored 0 is legal; GetEyeProjection replaces it by 1 when the
    // value is used.
    m_fFocalDistance = XJStereoImpl::NotNegative(distance);
    Notify();
}

void XJStereo::SetFocusPoint(float x, float y, float z)
{
    m_focusPoint.Set(x, y, z);
    Notify();
}

void XJStereo::SetSeparation(float separation)
{
    m_fSeparation = XJStereoImpl::NotNegative(separation);
    Notify();
}

void XJStereo::SetConvergence(float convergence)
{
    m_fConvergence = XJStereoImpl::NotNegative(convergence);
    Notify();
}

// Side-by-side stereo leaves the draw buffer alone; otherwise the eye gets its own left or right
// buffer. The side-by-side setting must not change before EndEye, which tests it again to decide
// whether to restore the buffer.
bool XJStereo::BeginEye(int eye, XJView* view, XJDrawContext* dc, bool applyProjection)
{
    glFlush();
    if (!XJStereoImpl::SideBySideOn(dc))
    {
        if (XJStereoImpl::DoubleBuffered(dc))
            glDrawBuffer(eye == 0 ? GL_BACK_LEFT : GL_BACK_RIGHT);
        else
            glDrawBuffer(eye == 0 ? GL_FRONT_LEFT : GL_FRONT_RIGHT);
    }
    // Both matrices are saved before ApplyEyeProjection alters them. Modelview is pushed last, so
    // it is the current matrix mode when the eye's translation is applied.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    if (applyProjection)
        ApplyEyeProjection(eye, view, dc);
    return true;
}

void XJStereo::EndEye(XJDrawContext* dc)
{
    glFlush();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // GL_BACK and GL_FRONT address the left and right buffers together, so later drawing reaches
    // both eyes again.
    if (!XJStereoImpl::SideBySideOn(dc))
        glDrawBuffer(XJStereoImpl::DoubleBuffered(dc) ? GL_BACK : GL_FRONT);
}

void XJStereo::ApplyEyeProjection(int eye, XJView* view, XJDrawContext* dc)
{
    if (!view || !dc)
        return;
    XJRectF extents;
    float nearDistance = 0.0f, eyeOffset = 0.0f, focalDistance = 0.0f;
    GetEyeProjection(eye, view, extents, nearDistance, eyeOffset, focalDistance);
    float farDistance = 0.0f;
    view->GetClipDistances(nullptr, &farDistance);
    dc->SetProjection(true, extents, 1, nearDistance, farDistance);
    // Moving the eye to one side equals moving the scene to the other, hence the minus sign. The
    // matrix is read back afterwards, so that the reading includes the shift.
    glTranslatef(-eyeOffset, 0.0f, 0.0f);
    dc->ReadModelviewMatrix();
}

// Gathers the input for OffsetFrustum from the view. In the two point modes the stored focal
// distance is replaced by one measured to the focus point or the rotation point.
void XJStereo::GetEyeProjection(int eye, const XJView* view, XJRectF& extents,
                                float& nearDistance, float& eyeOffset,
                                float& focalDistance) const
{
    focalDistance = m_fFocalDistance;
    const XJNavigationHandler* navigation = view ? view->GetNavigationHandler() : nullptr;
    if (navigation && (m_iMode == kFocusPoint || m_iMode == kRotationPoint))
    {
        const XJVector P = m_iMode == kFocusPoint ? m_focusPoint : navigation->GetRotationPoint();
        const XJNavigationState state = navigation->GetNavigationState();
        const XJVector direction = state.GetViewDirection(true);
        // Depth along the view direction, not the straight distance: from an eye at the origin
        // looking along -z, the point (3, 0, -4) gives 4, not 5. A point beside or behind the eye
        // gives no positive depth and falls back to 1.
        focalDistance = (P - state.GetEyePoint()).Dot(direction);
        if (!(focalDistance > 0.0f))
            focalDistance = 1.0f;
    }
    // A focal distance of 0 would put the zero-parallax plane at the eye.
    if (!(focalDistance > 0.0f))
        focalDistance = 1.0f;
    nearDistance = 1.0f;
    XJRectF viewExtents;
    if (view)
    {
        view->GetClipDistances(&nearDistance, nullptr);
        view->GetFrustumExtents(viewExtents);
    }
    // Zooming narrows the frustum: a factor of 2 turns -1..1 into -0.5..0.5. A factor of 0 counts
    // as 1 to avoid dividing by it.
    const float zoom = navigation && navigation->GetZoomFactor() != 0.0f
                           ? navigation->GetZoomFactor()
                           : 1.0f;
    viewExtents.Set(viewExtents.x1 / zoom, viewExtents.y1 / zoom, viewExtents.x2 / zoom,
                    viewExtents.y2 / zoom);
    OffsetFrustum(eye, viewExtents, nearDistance, focalDistance, m_fSeparation, m_fConvergence,
                  extents, eyeOffset);
}

void XJStereo::OffsetFrustum(int eye, const XJRectF& extents, float nearDistance,
                             float focalDistance, float separation, float convergence,
                             XJRectF& out, float& eyeOffset)
{
    const float width = extents.x2 - extents.x1;
    const float ratio = nearDistance != 0.0f ? focalDistance / nearDistance : 0.0f;
    eyeOffset = 0.5f * separation * 0.07f * width * ratio;
    if (eye == 0)
        eyeOffset = -eyeOffset;
    const float shift = focalDistance != 0.0f
                            ? -eyeOffset * convergence * (nearDistance / focalDistance)
                            : 0.0f;
    out.Set(extents.x1 + shift, extents.y1, extents.x2 + shift, extents.y2);
}

// ---------------------------------------------------------------------------

int XJAnaglyphStereoContextObj::s_iTypeId = XJ_CONTEXT_OBJECT_ANAGLYPH_STEREO;

XJAnaglyphStereoContextObj::XJAnaglyphStereoContextObj(int key)
    : XJContextObject(key, XJString("Anaglyph Stereo Context Object")), m_pFrameBuffer(nullptr),
      m_pDepthBuffer(nullptr), m_leftTexture(0), m_rightTexture(0), m_width(0), m_height(0)
{
}

// Deletes the wrapper objects only. The textures are freed in Release, which takes the render
// context, so call that first.
XJAnaglyphStereoContextObj::~XJAnaglyphStereoContextObj()
{
    delete m_pFrameBuffer;
    delete m_pDepthBuffer;
}

// The wrappers' GL side is deleted before the wrappers themselves. Everything is set back to null
// or 0, so a second call does nothing and Create can start afresh.
void XJAnaglyphStereoContextObj::Release(XJRenderContext* renderContext)
{
    if (m_pFrameBuffer)
        m_pFrameBuffer->Delete(renderContext);
    delete m_pFrameBuffer;
    m_pFrameBuffer = nullptr;
    if (m_pDepthBuffer)
        m_pDepthBuffer->Delete(renderContext);
    delete m_pDepthBuffer;
    m_pDepthBuffer = nullptr;
    for (unsigned int* name : {&m_leftTexture, &m_rightTexture})
    {
        if (*name)
            glDeleteTextures(1, name);
        *name = 0;
    }
    m_width = m_height = 0;
}

bool XJAnaglyphStereoContextObj::IsReady() const
{
    return m_pFrameBuffer && m_pDepthBuffer && m_leftTexture && m_rightTexture && m_width > 0 &&
           m_height > 0;
}

// Builds one framebuffer with a colour texture per eye. Any earlier target is released first, and
// a failed step releases what was made so far. The size is stored last, so IsReady stays false
// until all is done.
bool XJAnaglyphStereoContextObj::Create(XJRenderContext* renderContext, const XJIntPair& size)
{
    Release(renderContext);
    if (size.first <= 0 || size.second <= 0 || !XJFrameBufferObject::IsSupported(renderContext))
        return false;
    m_pFrameBuffer = new (std::nothrow) XJFrameBufferObject;
    m_pDepthBuffer = new (std::nothrow) XJRenderBufferObject;
    const bool frameOk = m_pFrameBuffer && m_pFrameBuffer->Create(renderContext);
    const bool depthOk =
        m_pDepthBuffer && m_pDepthBuffer->Create(renderContext, size.first, size.second);
    if (!frameOk || !depthOk)
    {
        Release(renderContext);
        return false;
    }
    // The caller's texture binding is saved here and put back after the loop.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    for (unsigned int* name : {&m_leftTexture, &m_rightTexture})
    {
        glGenTextures(1, name);
        glBindTexture(GL_TEXTURE_2D, *name);
        // The default minifying filter expects mipmaps; with level 0 alone the texture would be
        // incomplete, so a plain filter has to be set.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, size.first, size.second, 0, GL_RGB,
                     GL_UNSIGNED_BYTE, nullptr);
    }
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
    if (!m_leftTexture || !m_rightTexture || !m_pFrameBuffer->Bind(renderContext))
    {
        Release(renderContext);
        return false;
    }
    XJOGLExtensions* ext = XJFrameBufferObject::GetExtensions(renderContext);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    m_pFrameBuffer->AttachDepthBuffer(renderContext, m_pDepthBuffer);
    // Both textures stay attached, so switching eyes only means choosing another draw buffer. The
    // depth buffer is shared, so it has to be cleared between the eyes.
    ext->glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                                   m_leftTexture, 0);
    ext->glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT1_EXT, GL_TEXTURE_2D,
                                   m_rightTexture, 0);
    m_pFrameBuffer->Unbind(renderContext, true);
    m_width = size.first;
    m_height = size.second;
    return true;
}

// Binding is the last condition, so an unsupported or unfinished target returns false before
// anything is bound.
bool XJAnaglyphStereoContextObj::BeginEye(XJRenderContext* renderContext, int eye)
{
    if (!XJFrameBufferObject::IsSupported(renderContext) || !IsReady() ||
        !m_pFrameBuffer->Bind(renderContext))
        return false;
    glDrawBuffer(GLenum(GL_COLOR_ATTACHMENT0_EXT + (eye == 0 ? 0 : 1)));
    return true;
}

bool XJAnaglyphStereoContextObj::EndEye(XJRenderContext* renderContext)
{
    if (!XJFrameBufferObject::IsSupported(renderContext) || !IsReady())
        return false;
    // Set while the framebuffer is still bound, because the draw buffer choice belongs to it and
    // not to the window.
    glDrawBuffer(GL_NONE);
    return m_pFrameBuffer->Unbind(renderContext, true);
}

// Marks the eye being drawn with a letter, in a -1..1 square that ignores the scene's matrices.
// Depth testing and depth writes are off while it draws, so the letter is not hidden and leaves no
// depth behind.
void XJAnaglyphStereoContextObj::DrawEyeLabel(XJDrawContext* dc)
{
    if (!dc)
        return;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    GLint buffer = 0;
    // The letter follows the current draw buffer, so call this between BeginEye and EndEye of
    // XJStereo. Any other buffer, such as GL_BACK, shows a question mark.
    glGetIntegerv(GL_DRAW_BUFFER, &buffer);
    const char* label = "?";
    if (buffer == GL_FRONT_LEFT || buffer == GL_BACK_LEFT)
        label = "L";
    else if (buffer == GL_FRONT_RIGHT || buffer == GL_BACK_RIGHT)
        label = "R";
    glColor3ub(255, 0, 255);
    XJPolygonFont font;
    const float at[3] = {-0.25f, -0.25f, 0.0f};
    font.DrawAt(dc, at, XJString(label), 0.7f, 0.0f);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // Depth testing and depth writes are on after this call, whatever they were before; lighting
    // is not switched back on here.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}
