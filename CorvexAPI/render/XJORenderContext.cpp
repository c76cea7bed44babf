/*
 * Holds the part of a render context that needs no window system. The string getters read from
 * whichever context is current, and InitGLInfo makes this one current to fill in the version and
 * extension record.
 */
#include "XJORenderContext.h"

#include "XJOGLExtensions.h"
#include "XJOStringArray.h"

XJRenderContext::XJRenderContext()
    : XJObject("XJRenderContext"), m_bFlag(true), m_bDoubleBuffered(false), m_bOffscreen(false),
      m_bStereo(false), m_iGLMajor(1), m_iGLMinor(0)
{
}

XJRenderContext::~XJRenderContext() = default;

bool XJRenderContext::IsGLVersionAtLeast(int major, int minor) const
{
    // The minor number counts only when the major ones are equal: 3.0 satisfies 2.1 because 3 > 2,
    // while 2.0 does not.
    return m_iGLMajor > major || (m_iGLMajor == major && m_iGLMinor >= minor);
}

namespace XJRenderContextImpl
{
XJString GLString(GLenum name)
{
    return XJString(reinterpret_cast<const char*>(glGetString(name)));
}
} // namespace XJRenderContextImpl

XJString XJRenderContext::GetGLVersion()
{
    return XJRenderContextImpl::GLString(GL_VERSION);
}

XJString XJRenderContext::GetGLVendor()
{
    return XJRenderContextImpl::GLString(GL_VENDOR);
}

XJString XJRenderContext::GetGLRenderer()
{
    return XJRenderContextImpl::GLString(GL_RENDERER);
}

void XJRenderContext::GetGLExtensionList(XJStringArray& list)
{
    XJString text = XJRenderContextImpl::GLString(GL_EXTENSIONS);
    text.Trim(true);
    for (XJString word = text.GetFirstWord(); !word.IsEmpty(); word = text.GetNextWord())
        list.Add(word);
}

void XJRenderContext::InitGLInfo()
{
    // On failure the version stays at the constructor's 1.0.
    if (!MakeCurrent())
        return;
    XJParseGLVersion(GetGLVersion(), &m_iGLMajor, &m_iGLMinor);
    if (!m_extensions.IsInitialized())
        m_extensions.Init();
    XJReleaseCurrentRenderContext();
}
