/*
 * Wraps the life cycle and binding of a GL frame buffer and a depth render buffer. Create obtains
 * the GL name, the attach calls connect depth and colour, and IsComplete then judges the result
 * while the frame buffer is bound. The current binding is read from GL itself, so binds made
 * elsewhere are noticed.
 */
#include "XJOFrameBuffer.h"

#include "XJOGLExtensions.h"
#include "XJORenderContext.h"
#include "XJORenderTexture.h"

namespace XJFrameBufferImpl
{
GLuint CurrentFramebufferBinding()
{
    GLint binding = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &binding);
    return static_cast<GLuint>(binding);
}
} // namespace XJFrameBufferImpl

// ------------------------------------------------------------ frame buffer

XJFrameBufferObject::XJFrameBufferObject() : m_name(0), m_savedBinding(0) {}

XJFrameBufferObject::~XJFrameBufferObject() {}

// Needs a context first, then asks its extensions; the other methods reach GL through this test.
bool XJFrameBufferObject::IsSupported(XJRenderContext* renderContext)
{
    return renderContext &&
           XJOGLExtensions::HasFramebufferObjects(renderContext->GetGLExtensions());
}

XJOGLExtensions* XJFrameBufferObject::GetExtensions(XJRenderContext* renderContext)
{
    return IsSupported(renderContext) ? renderContext->GetGLExtensions() : nullptr;
}

// The name starts at 0 because the wrapper leaves it untouched if it has no entry point, and 0 is
// then reported as failure. A second call keeps the existing name.
bool XJFrameBufferObject::Create(XJRenderContext* renderContext)
{
    XJOGLExtensions* ext = GetExtensions(renderContext);
    if (!ext)
        return false;
    if (m_name)
        return true;
    GLuint name = 0;
    ext->glGenFramebuffersEXT(1, &name);
    m_name = name;
    return m_name != 0;
}

// Without extensions the name is kept, so a later call with a usable context can still delete it.
bool XJFrameBufferObject::Delete(XJRenderContext* renderContext)
{
    if (!m_name)
        return true;
    XJOGLExtensions* ext = GetExtensions(renderContext);
    if (!ext)
        return false;
    GLuint name = m_name;
    ext->glDeleteFramebuffersEXT(1, &name);
    m_name = 0;
    return true;
}

// Example: with 3 bound and an own name of 7, this binds 7 and saves 3. A repeated bind returns
// early; otherwise it would save 7 and lose the 3.
bool XJFrameBufferObject::Bind(XJRenderContext* renderContext)
{
    XJOGLExtensions* ext = GetExtensions(renderContext);
    if (!ext)
        return false;
    const GLuint binding = XJFrameBufferImpl::CurrentFramebufferBinding();
    if (binding == m_name)
        return true;
    ext->glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_name);
    m_savedBinding = binding;
    return true;
}

// Each object saves one binding, and it is cleared here, so a second restoring call binds 0, the
// window's buffer.
bool XJFrameBufferObject::Unbind(XJRenderContext* renderContext, bool restore)
{
    XJOGLExtensions* ext = GetExtensions(renderContext);
    if (!ext)
        return false;
    const GLuint target = restore ? m_savedBinding : 0;
    if (!(restore && m_savedBinding == m_name))
        ext->glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target);
    m_savedBinding = 0;
    return true;
}

bool XJFrameBufferObject::IsCurrentBinding()
{
    return XJFrameBufferImpl::CurrentFramebufferBinding() == m_name;
}

// Name 0 is excluded because the window's buffer also reports 0.
bool XJFrameBufferObject::IsBound()
{
    return m_name != 0 && IsCurrentBinding();
}

// Binds for the moment if needed and puts the earlier binding back; a frame buffer already bound
// stays bound.
bool XJFrameBufferObject::AttachDepthBuffer(XJRenderContext* renderContext,
                                            XJRenderBufferObject* renderBuffer)
{
    XJOGLExtensions* ext = GetExtensions(renderContext);
    if (!ext || !renderBuffer)
        return false;
    const bool wasBound = IsBound();
    Bind(renderContext);
    ext->glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT,
                                      GL_RENDERBUFFER_EXT, renderBuffer->GetId());
    if (!wasBound)
        Unbind(renderContext, true);
    return true;
}

bool XJFrameBufferObject::AttachColorTexture(XJRenderContext* renderContext,
                                             XJFlipbookAnimTexture* texture)
{
    XJOGLExtensions* ext = GetExtensions(renderContext);
    if (!ext || !texture)
        return false;
    const bool wasBound = IsBound();
    Bind(renderContext);
    ext->glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                                   texture->GetId(), 0);
    if (!wasBound)
        Unbind(renderContext, true);
    return true;
}

bool XJFrameBufferObject::IsComplete(XJRenderContext* renderContext)
{
    XJOGLExtensions* ext = GetExtensions(renderContext);
    if (!ext || !IsBound())
        return false;
    return ext->glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
}

// ----------------------------------------------------------- render buffer

XJRenderBufferObject::XJRenderBufferObject() : m_name(0) {}

XJRenderBufferObject::~XJRenderBufferObject() {}

// The size has to equal that of the colour texture, since EXT frame buffers need attachments of
// one size. The render buffer binding ends at 0.
bool XJRenderBufferObject::Create(XJRenderContext* renderContext, int width, int height)
{
    XJOGLExtensions* ext = XJFrameBufferObject::GetExtensions(renderContext);
    if (!ext)
        return false;
    if (!m_name)
    {
        GLuint name = 0;
        ext->glGenRenderbuffersEXT(1, &name);
        m_name = name;
        if (!m_name)
            return false;
    }
    ext->glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, m_name);
    ext->glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, width, height);
    ext->glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
    return true;
}

bool XJRenderBufferObject::Delete(XJRenderContext* renderContext)
{
    if (!m_name)
        return true;
    XJOGLExtensions* ext = XJFrameBufferObject::GetExtensions(renderContext);
    if (!ext)
        return false;
    GLuint name = m_name;
    ext->glDeleteRenderbuffersEXT(1, &name);
    m_name = 0;
    return true;
}
