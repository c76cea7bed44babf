/*
 * Records the frames of an animation into textures and shows them again as full-window quads. Init
 * builds a frame buffer, one texture per frame and one depth buffer that the frames share.
 * BeginCapture attaches a frame's texture, the caller draws the scene, and EndCapture or
 * AbortCapture closes the capture and marks the frame. IsFrameValid tells by flag and stamp
 * whether DrawFrame may show it again. GL objects are released by Clear, not by destructors, so
 * Clear must run while the context still exists.
 */
#include "XJORenderTexture.h"

#include "XJOFrameBuffer.h"
#include "XJOGLExtensions.h"
#include "XJORenderContext.h"

#include <atomic>
#include <cmath>
#include <new>

namespace XJRenderTextureImpl
{

// Generation tasks of several frame sets advance it at once.
std::atomic<int> g_changeCounter{0};

GLuint CurrentTextureBinding()
{
    GLint binding = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    return static_cast<GLuint>(binding);
}

// The frame indicator: a small lit red ball, 14x14 RGBA, rows bottom-up.
// The dim image is shown on odd frames, the bright one on even frames, so
// it blinks while frames are recorded.
const int kIndicatorSize = 14;
const int kIndicatorRowWidths[kIndicatorSize] = {6,  8,  10, 12, 14, 14, 14,
                                                 14, 14, 14, 12, 10, 8,  6};

struct IndicatorImages
{
    unsigned char dim[kIndicatorSize * kIndicatorSize * 4];
    unsigned char bright[kIndicatorSize * kIndicatorSize * 4];

    IndicatorImages()
    {
        // The light comes from the upper left.
        const float lightX = 4.5f;
        const float lightY = 9.5f;
        const float reach = 11.0f;
        for (int y = 0; y < kIndicatorSize; ++y)
        {
            const int width = kIndicatorRowWidths[y];
            const int first = (kIndicatorSize - width) / 2;
            for (int x = 0; x < kIndicatorSize; ++x)
            {
                unsigned char* d = dim + (y * kIndicatorSize + x) * 4;
                unsigned char* b = bright + (y * kIndicatorSize + x) * 4;
                // Outside the ball alpha is 0, so the blending in DrawFrame leaves the picture
                // there unchanged.
                if (x < first || x >= first + width)
                {
                    d[0] = d[1] = d[2] = d[3] = 0;
                    b[0] = b[1] = b[2] = b[3] = 0;
                    continue;
                }
                // The half measures from the pixel's centre. Pixel (4, 9) lies exactly on the
                // light, so t is 1 and the dim colour is 208, 144, 144; t falls evenly to 0 at the
                // distance reach.
                const float dx = x + 0.5f - lightX;
                const float dy = y + 0.5f - lightY;
                float t = 1.0f - std::sqrt(dx * dx + dy * dy) / reach;
                t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
                const float t2 = t * t;
                d[0] = static_cast<unsigned char>(136 + 72 * t);
                d[1] = static_cast<unsigned char>(16 + 128 * t2);
                d[2] = static_cast<unsigned char>(48 + 96 * t2);
                d[3] = 221;
                // Next to the light 208 + 94 is 302, which does not fit a byte; it is held at 255,
                // as a plain cast would wrap to a dark red.
                const int red = d[0] + 94;
                b[0] = static_cast<unsigned char>(red > 255 ? 255 : red);
                b[1] = d[1];
                b[2] = d[2];
                b[3] = 221;
            }
        }
    }
};

const IndicatorImages& Indicators()
{
    static const IndicatorImages images;
    return images;
}

} // namespace XJRenderTextureImpl

// Incrementing and returning the value are one atomic step, so tasks that call at the same time
// get different stamps.
int XJNextChangeStamp()
{
    return ++XJRenderTextureImpl::g_changeCounter;
}

// ------------------------------------------------------ texture parameters

XJTextureParameters::XJTextureParameters()
    : m_minFilter(GL_LINEAR), m_magFilter(GL_LINEAR), m_wrapS(GL_CLAMP), m_wrapT(GL_CLAMP),
      m_target(GL_TEXTURE_2D), m_level(0), m_internalFormat(GL_RGB), m_border(0), m_format(GL_RGB),
      m_type(GL_UNSIGNED_BYTE), m_pPixels(nullptr)
{
}

// --------------------------------------------------------------- texture

XJFlipbookAnimTexture::XJFlipbookAnimTexture()
    : m_name(0), m_savedBinding(0), m_bCreated(false), m_bNeedsUpdate(true), m_stamp(0), m_width(0),
      m_height(0)
{
}

XJFlipbookAnimTexture::~XJFlipbookAnimTexture() {}

XJIntPair XJFlipbookAnimTexture::GetSize() const
{
    return XJIntPair(m_width, m_height);
}

bool XJFlipbookAnimTexture::CanCreate(int width, int height, const XJTextureParameters& parameters)
{
    // On the proxy target GL stores no image and only checks the request. A refused one leaves the
    // proxy width at 0, which is tested below.
    glTexImage2D(GL_PROXY_TEXTURE_2D, parameters.m_level, parameters.m_internalFormat, width,
                 height, parameters.m_border, parameters.m_format, parameters.m_type, nullptr);
    GLint proxyWidth = 0;
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &proxyWidth);
    return proxyWidth != 0;
}

bool XJFlipbookAnimTexture::Create(int width, int height, const XJTextureParameters& parameters)
{
    if (!CanCreate(width, height, parameters))
        return false;
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name)
        return false;
    // Bind works on m_name, so the name is set first. The failures above return before any member
    // has changed.
    m_name = name;
    Bind();
    glTexParameteri(parameters.m_target, GL_TEXTURE_MIN_FILTER, parameters.m_minFilter);
    glTexParameteri(parameters.m_target, GL_TEXTURE_MAG_FILTER, parameters.m_magFilter);
    glTexParameteri(parameters.m_target, GL_TEXTURE_WRAP_S, parameters.m_wrapS);
    glTexParameteri(parameters.m_target, GL_TEXTURE_WRAP_T, parameters.m_wrapT);
    glTexImage2D(parameters.m_target, parameters.m_level, parameters.m_internalFormat, width,
                 height, parameters.m_border, parameters.m_format, parameters.m_type,
                 parameters.m_pPixels);
    Unbind(true);
    m_bCreated = true;
    m_bNeedsUpdate = true;
    m_width = width;
    m_height = height;
    return true;
}

// Needs the context current if there is a name; a second call does nothing. The stamp stays, but
// IsFrameValid refuses a frame that is not created.
bool XJFlipbookAnimTexture::Delete()
{
    if (m_name)
    {
        GLuint name = m_name;
        glDeleteTextures(1, &name);
        m_name = 0;
        m_bCreated = false;
        m_bNeedsUpdate = true;
        m_width = 0;
        m_height = 0;
    }
    return true;
}

bool XJFlipbookAnimTexture::Bind()
{
    const GLuint binding = XJRenderTextureImpl::CurrentTextureBinding();
    // A second Bind in a row finds this texture bound and keeps the binding that the first one
    // saved; saving again would lose what Unbind(true) has to restore.
    if (binding != m_name)
    {
        glBindTexture(GL_TEXTURE_2D, m_name);
        m_savedBinding = binding;
    }
    return true;
}

void XJFlipbookAnimTexture::Unbind(bool restore)
{
    if (restore)
    {
        if (m_savedBinding != m_name)
            glBindTexture(GL_TEXTURE_2D, m_savedBinding);
    }
    else
    {
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // The saved name is used up here, so a second Unbind(true) on a created texture binds 0.
    m_savedBinding = 0;
}

bool XJFlipbookAnimTexture::IsBound()
{
    return m_name != 0 && XJRenderTextureImpl::CurrentTextureBinding() == m_name;
}

// ------------------------------------------------------------- flipbook

XJFlipbookAnimation::XJFlipbookAnimation()
    : m_pDepthBuffer(nullptr), m_pFrameBuffer(nullptr), m_width(0), m_height(0), m_captureIndex(-1),
      m_bActive(false), m_bFixedSize(false)
{
}

XJFlipbookAnimation::~XJFlipbookAnimation()
{
    delete m_pDepthBuffer;
    delete m_pFrameBuffer;
}

bool XJFlipbookAnimation::IsSupported(XJRenderContext* renderContext)
{
    if (!renderContext || renderContext->IsStereo())
        return false;
    return XJFrameBufferObject::IsSupported(renderContext);
}

// Turning off frees all frames through Clear. Turning on sets just the flag; the frames themselves
// come from Init.
bool XJFlipbookAnimation::SetActive(XJRenderContext* renderContext, bool on)
{
    if (!on)
    {
        Clear(renderContext);
        return true;
    }
    if (!IsSupported(renderContext))
        return false;
    m_bActive = true;
    return true;
}

XJIntPair XJFlipbookAnimation::GetSize() const
{
    return XJIntPair(m_width, m_height);
}

// Rebuilds everything unless count and size are unchanged. If a later step fails, Clear takes back
// what was made, so the animation is left empty and inactive. Clear also resets the fixed-size
// flag, so SetFixedSize has to follow Init.
bool XJFlipbookAnimation::Init(XJRenderContext* renderContext, const int count, int width,
                               int height)
{
    if (!renderContext)
        return false;
    renderContext->MakeCurrent();

    // Same count and size: keep the textures, they only need redrawing.
    if (count == GetNumFrames() && width == m_width && height == m_height)
    {
        InvalidateAll();
        return true;
    }

    Clear(renderContext);

    m_pFrameBuffer = new (std::nothrow) XJFrameBufferObject;
    if (!m_pFrameBuffer)
        return XJAllocationError("XJFlipbookAnimation::Init", "XJORenderTexture", __LINE__);
    if (!m_pFrameBuffer->Create(renderContext))
    {
        Clear(renderContext);
        return false;
    }

    XJTextureParameters parameters;
    parameters.m_minFilter = GL_NEAREST;
    parameters.m_magFilter = GL_NEAREST;
    parameters.m_wrapS = GL_CLAMP;
    parameters.m_wrapT = GL_CLAMP;
    parameters.m_internalFormat = GL_RGB8;
    for (int i = 0; i < count; ++i)
    {
        XJFlipbookAnimTexture* texture = new (std::nothrow) XJFlipbookAnimTexture;
        if (!texture)
        {
            Clear(renderContext);
            return XJAllocationError("XJFlipbookAnimation::Init", "XJORenderTexture", __LINE__);
        }
        if (!texture->Create(width, height, parameters) || m_frames.Add(texture) < 0)
        {
            // Clear reaches only textures in the array, and this one is not in it, so its GL name
            // and its record are released here.
            texture->Delete();
            delete texture;
            Clear(renderContext);
            return false;
        }
    }

    m_pDepthBuffer = new (std::nothrow) XJRenderBufferObject;
    if (!m_pDepthBuffer)
    {
        Clear(renderContext);
        return XJAllocationError("XJFlipbookAnimation::Init", "XJORenderTexture", __LINE__);
    }
    // Each step runs only if the one before succeeded, but Unbind runs in every case, so a failure
    // does not leave this frame buffer bound.
    bool depthOk = m_pFrameBuffer->Bind(renderContext);
    depthOk = depthOk && m_pDepthBuffer->Create(renderContext, width, height);
    depthOk = depthOk && m_pFrameBuffer->AttachDepthBuffer(renderContext, m_pDepthBuffer);
    m_pFrameBuffer->Unbind(renderContext, true);
    if (!depthOk)
    {
        Clear(renderContext);
        return false;
    }

    // Colour goes to whichever frame a capture attaches.
    m_pFrameBuffer->Bind(renderContext);
    // No colour texture is attached yet, and a draw or read buffer that names a missing attachment
    // makes a frame buffer incomplete. BeginCapture selects the colour attachment while it
    // records.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    m_pFrameBuffer->Unbind(renderContext, true);

    m_width = width;
    m_height = height;
    SetActive(renderContext, true);
    return true;
}

bool XJFlipbookAnimation::Init(XJRenderContext* renderContext, int count, const XJIntPair& size)
{
    return Init(renderContext, count, size.first, size.second);
}

bool XJFlipbookAnimation::SetNumFrames(XJRenderContext* renderContext, int count)
{
    if (count <= 0)
    {
        Clear(renderContext);
        return true;
    }
    // The size goes by value and so survives the Clear in Init, which zeroes the members. Before a
    // first Init it is 0 x 0, which CanCreate refuses, so the result is false.
    return Init(renderContext, count, m_width, m_height);
}

bool XJFlipbookAnimation::Resize(XJRenderContext* renderContext, int width, int height)
{
    // A fixed-size animation answers another size with success and keeps its frames. For the same
    // size Init runs and marks all frames for redrawing.
    if (m_bFixedSize && (width != m_width || height != m_height))
        return true;
    return Init(renderContext, GetNumFrames(), width, height);
}

void XJFlipbookAnimation::Clear(XJRenderContext* renderContext)
{
    // Without a context the GL objects cannot be reached; the records go
    // all the same.
    const bool current = renderContext && renderContext->MakeCurrent();
    if (m_pFrameBuffer)
    {
        if (current)
            m_pFrameBuffer->Delete(renderContext);
        delete m_pFrameBuffer;
        m_pFrameBuffer = nullptr;
    }
    if (m_pDepthBuffer)
    {
        if (current)
            m_pDepthBuffer->Delete(renderContext);
        delete m_pDepthBuffer;
        m_pDepthBuffer = nullptr;
    }
    if (current)
    {
        // Destroying a texture record makes no GL call, so the names are given back here, before
        // RemoveFrom drops the records.
        for (int i = 0; i < m_frames.GetNumItems(); ++i)
        {
            if (m_frames[i])
                m_frames[i]->Delete();
        }
    }
    m_frames.RemoveFrom(0);
    m_width = 0;
    m_height = 0;
    m_captureIndex = -1;
    m_bActive = false;
    m_bFixedSize = false;
}

void XJFlipbookAnimation::InvalidateAll()
{
    for (int i = 0; i < m_frames.GetNumItems(); ++i)
        m_frames[i]->SetNeedsUpdate(true);
}

bool XJFlipbookAnimation::IsFrameValid(int index, int stamp) const
{
    const XJFlipbookAnimTexture* frame = m_frames[index];
    // A frame recorded with stamp 12 is valid for a required stamp of 12 and out of date for 13.
    return frame->IsCreated() && !frame->NeedsUpdate() && frame->GetStamp() >= stamp;
}

bool XJFlipbookAnimation::FrameNeedsUpdate(int index) const
{
    return m_frames[index]->NeedsUpdate();
}

bool XJFlipbookAnimation::SetFrameNeedsUpdate(int index, bool value)
{
    if (GetNumFrames() == 0)
        return false;
    m_frames[index]->SetNeedsUpdate(value);
    return true;
}

bool XJFlipbookAnimation::BeginCapture(XJRenderContext* renderContext, int index, int stamp)
{
    if (!m_pFrameBuffer || !m_pFrameBuffer->Bind(renderContext))
        return false;
    // Saves the viewport and the colour buffer state, which includes the draw buffer. Each
    // successful BeginCapture needs exactly one EndCapture or AbortCapture, or the attribute stack
    // goes out of step.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_VIEWPORT_BIT);
    glViewport(0, 0, m_width, m_height);
    XJFlipbookAnimTexture* frame = m_frames[index];
    m_pFrameBuffer->AttachColorTexture(renderContext, frame);
    glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
    // Set before the completeness test, because AbortCapture uses the index to mark this frame for
    // redrawing.
    m_captureIndex = index;
    frame->SetStamp(stamp);
    // A frame buffer the driver cannot draw into would leave an empty
    // picture that later passes replay as valid.
    if (!m_pFrameBuffer->IsComplete(renderContext))
    {
        AbortCapture(renderContext);
        return false;
    }
    return true;
}

void XJFlipbookAnimation::EndCapture(XJRenderContext* renderContext, bool needsUpdate)
{
    // Popped while the frame buffer is still bound: the saved draw buffer belongs to it and must
    // not be applied to the one bound after Unbind.
    glPopAttrib();
    if (m_pFrameBuffer)
        m_pFrameBuffer->Unbind(renderContext, true);
    if (m_captureIndex >= 0 && m_captureIndex < GetNumFrames())
        m_frames[m_captureIndex]->SetNeedsUpdate(needsUpdate);
    m_captureIndex = -1;
}

void XJFlipbookAnimation::AbortCapture(XJRenderContext* renderContext)
{
    EndCapture(renderContext, true);
}

bool XJFlipbookAnimation::DrawFrame(XJRenderContext* renderContext, int index, bool showIndicator)
{
    // The frame may still be attached to this frame buffer, and in GL the result is undefined when
    // a texture is read while it is being drawn into.
    if (m_pFrameBuffer)
        m_pFrameBuffer->Unbind(renderContext, true);

    // With both matrices replaced, -1 and 1 are the edges of the viewport, so the quad stretches
    // the frame over all of it.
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
    XJFlipbookAnimTexture* frame = m_frames[index];
    glBindTexture(GL_TEXTURE_2D, frame->GetId());

    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();

    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);

    if (showIndicator)
    {
        // Units of whole pixels of the frame, so that the disc's corner
        // lands on pixel (width - 19, height - 19).
        glOrtho(0.0, m_width, 0.0, m_height, -1.0, 1.0);
        // The modelview matrix is current, so the glOrtho above turns pixels into the -1..1 box of
        // the projection, until the pop below. In a 640 x 480 frame the ball starts at (621, 461)
        // and leaves 5 pixels free at the top and the right. In a frame under 19 pixels wide or
        // high the raster position is clipped and GL draws no ball.
        glRasterPos2i(m_width - 19, m_height - 19);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const XJRenderTextureImpl::IndicatorImages& images = XJRenderTextureImpl::Indicators();
        glDrawPixels(XJRenderTextureImpl::kIndicatorSize, XJRenderTextureImpl::kIndicatorSize,
                     GL_RGBA, GL_UNSIGNED_BYTE, index % 2 == 0 ? images.bright : images.dim);
        glDisable(GL_BLEND);
    }

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // Depth test and depth writes are switched on whatever they were before, and lighting and
    // texturing stay off; a caller that needs other settings makes them again.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    return true;
}
