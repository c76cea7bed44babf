/*
 * Switches side-by-side stereo on and off and owns two eye textures, a depth buffer and a frame
 * buffer. Switching on only checks support and sets a flag; switching off goes through Clear,
 * which frees the buffers and resets size and flag, so that a later start begins from nothing.
 */
#include "XJOSideBySideStereo.h"

#include "XJOFrameBuffer.h"
#include "XJORenderContext.h"
#include "XJORenderTexture.h"

XJSideBySideStereo::XJSideBySideStereo()
    : m_pLeftEye(nullptr), m_pRightEye(nullptr), m_pDepthBuffer(nullptr),
      m_pFrameBuffer(nullptr), m_width(0), m_height(0), m_bEnabled(false)
{
}

XJSideBySideStereo::~XJSideBySideStereo()
{
    delete m_pLeftEye;
    delete m_pRightEye;
    delete m_pDepthBuffer;
    delete m_pFrameBuffer;
}

bool XJSideBySideStereo::IsSupported(XJRenderContext* renderContext)
{
    if (!renderContext || renderContext->IsStereo())
        return false;
    return XJFrameBufferObject::IsSupported(renderContext);
}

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
    // GL objects belong to a context, so it has to be current before the deletes below.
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
