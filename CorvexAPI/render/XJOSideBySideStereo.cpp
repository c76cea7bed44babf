/*
 * Renders the left and right eye into two textures through one framebuffer object and then draws
 * them next to each other in the window. Init builds the textures, the shared depth buffer and the
 * framebuffer for a given eye size; BeginEye and EndEye enclose the drawing of one eye, and
 * DrawEye or DrawBoth put the results on screen. Clear releases everything and switches the mode
 * off, and it also serves as the way back from a failed Init.
 */
#include "XJOSideBySideStereo.h"

#include "XJOFrameBuffer.h"
#include "XJORenderContext.h"
#include "XJOGLExtensions.h"
#include "XJORenderTexture.h"

#include <new>

XJSideBySideStereo::XJSideBySideStereo()
    : m_pLeftEye(nullptr), m_pRightEye(nullptr), m_pDepthBuffer(nullptr),
      m_pFrameBuffer(nullptr), m_width(0), m_height(0), m_bEnabled(false)
{
}

// Unlike Clear, this makes no context current and does not call the Delete methods of the objects
// first.
XJSideBySideStereo::~XJSideBySideStereo()
{
    delete m_pLeftEye;
    delete m_pRightEye;
    delete m_pDepthBuffer;
    delete m_pFrameBuffer;
}

// A context that already has stereo buffers of its own is turned down, as is one without
// framebuffer objects.
bool XJSideBySideStereo::IsSupported(XJRenderContext* renderContext)
{
    if (!renderContext || renderContext->IsStereo())
        return false;
    return XJFrameBufferObject::IsSupported(renderContext);
}

// Switching on only sets the flag; the buffers come from Init. Switching off goes through Clear
// and so drops the buffers as well.
bool XJSideBySideStereo::SetEnabled(XJRenderContext* renderContext, bool on)
{
    if (!on)
    {
        Clear(renderContext);
        return true;
    }
    if (!IsSupported(renderContext))
        return false;
    m_bEnabled = true;
    return true;
}

void XJSideBySideStereo::Clear(XJRenderContext* renderContext)
{
    // The textures' Delete takes no context, so the right one has to be current beforehand.
    if (renderContext)
        renderContext->MakeCurrent();
    if (m_pFrameBuffer)
        m_pFrameBuffer->Delete(renderContext);
    delete m_pFrameBuffer;
    m_pFrameBuffer = nullptr;
    if (m_pDepthBuffer)
        m_pDepthBuffer->Delete(renderContext);
    delete m_pDepthBuffer;
    m_pDepthBuffer = nullptr;
    for (XJFlipbookAnimTexture** eye : {&m_pLeftEye, &m_pRightEye})
    {
        if (*eye)
            (*eye)->Delete();
        delete *eye;
        *eye = nullptr;
    }
    m_width = m_height = 0;
    m_bEnabled = false;
}

// The size is that of one eye. Asking for 800 by 600 twice builds once; a later 1024 by 768 clears
// everything and builds anew. A failure leaves no framebuffer behind, so the next call tries
// again.
bool XJSideBySideStereo::Init(XJRenderContext* renderContext, int width, int height)
{
    if (!renderContext)
        return false;
    renderContext->MakeCurrent();
    if (m_pFrameBuffer && width == m_width && height == m_height)
        return true;
    Clear(renderContext);
    // Nothing is made for a pair that could not be switched on.
    if (width <= 0 || height <= 0 || !IsSupported(renderContext))
        return false;
    m_pFrameBuffer = new (std::nothrow) XJFrameBufferObject;
    if (!m_pFrameBuffer || !m_pFrameBuffer->Create(renderContext))
    {
        Clear(renderContext);
        return false;
    }
    XJTextureParameters parameters;
    // Nearest filtering needs no mipmaps.
    parameters.m_minFilter = GL_NEAREST;
    parameters.m_magFilter = GL_NEAREST;
    parameters.m_wrapS = GL_CLAMP;
    parameters.m_wrapT = GL_CLAMP;
    parameters.m_internalFormat = GL_RGB8;
    for (XJFlipbookAnimTexture** eye : {&m_pLeftEye, &m_pRightEye})
    {
        *eye = new (std::nothrow) XJFlipbookAnimTexture;
        if (!*eye || !(*eye)->Create(width, height, parameters))
        {
            if (*eye)
                (*eye)->Delete();
            delete *eye;
            *eye = nullptr;
            Clear(renderContext);
            return false;
        }
    }
    m_pDepthBuffer = new (std::nothrow) XJRenderBufferObject;
    bool depthOk = m_pDepthBuffer && m_pFrameBuffer->Bind(renderContext);
    depthOk = depthOk && m_pDepthBuffer->Create(renderContext, width, height);
    // Runs whether or not the steps before it worked, so the framebuffer does not stay bound on
    // failure.
    m_pFrameBuffer->Unbind(renderContext, true);
    depthOk = depthOk && m_pFrameBuffer->AttachDepthBuffer(renderContext, m_pDepthBuffer);
    if (!depthOk)
    {
        Clear(renderContext);
        return false;
    }
    // No colour texture is attached yet, and a draw or read buffer naming an empty attachment
    // would make the framebuffer incomplete. BeginEye selects the attachment later.
    m_pFrameBuffer->Bind(renderContext);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    m_pFrameBuffer->Unbind(renderContext, true);
    m_width = width;
    m_height = height;
    return SetEnabled(renderContext, true);
}

// Nothing is cleared here, and both eyes share one depth buffer, so the caller must clear depth
// and colour for each eye.
bool XJSideBySideStereo::BeginEye(XJRenderContext* renderContext, bool left)
{
    if (!m_pFrameBuffer || !m_pFrameBuffer->Bind(renderContext))
        return false;
    // Saves the draw buffer and the viewport, both changed below; EndEye restores them.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_VIEWPORT_BIT);
    glViewport(0, 0, m_width, m_height);
    m_pFrameBuffer->AttachColorTexture(renderContext, left ? m_pLeftEye : m_pRightEye);
    glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
    return true;
}

bool XJSideBySideStereo::EndEye(XJRenderContext* renderContext)
{
    // Needs a BeginEye that returned true, to match its push. The pop comes before Unbind because
    // the saved draw buffer belongs to the framebuffer object, not to the window.
    glPopAttrib();
    if (m_pFrameBuffer)
        m_pFrameBuffer->Unbind(renderContext, true);
    return true;
}

// Fills half of the viewport: in one 800 pixels wide, the left eye covers x from 0 to 400. On
// return lighting is off and depth test and depth writes are on, whatever they were before.
bool XJSideBySideStereo::DrawEye(XJRenderContext* renderContext, bool left)
{
    XJFlipbookAnimTexture* texture = left ? m_pLeftEye : m_pRightEye;
    if (!texture)
        return false;
    // The eye texture must not be read while drawing goes into the framebuffer it is attached to.
    if (m_pFrameBuffer)
        m_pFrameBuffer->Unbind(renderContext, true);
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
    glEnable(GL_TEXTURE_2D);
    texture->Bind();
    const float x0 = left ? -1.0f : 0.0f;
    const float x1 = left ? 0.0f : 1.0f;
    // White keeps the texture's colours unchanged under the default modulate mode.
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(x0, -1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(x1, -1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(x1, 1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(x0, 1.0f);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    return true;
}

bool XJSideBySideStereo::DrawBoth(XJRenderContext* renderContext)
{
    // Two separate calls, so the right eye is drawn even if the left one fails.
    const bool left = DrawEye(renderContext, true);
    const bool right = DrawEye(renderContext, false);
    return left && right;
}
