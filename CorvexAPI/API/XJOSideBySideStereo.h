// Side-by-side stereo: each eye drawn into a texture of its own and shown
// next to the other. So far what the draw context needs of it: whether a
// context can do it, switching it on and off, and dropping its buffers.
#ifndef XJOSIDEBYSIDESTEREO_H
#define XJOSIDEBYSIDESTEREO_H

#include "XJOValueTypes.h"

class XJFlipbookAnimTexture;
class XJFrameBufferObject;
class XJRenderBufferObject;
class XJRenderContext;

class XJSideBySideStereo
{
  public:
    XJSideBySideStereo();
    // No GL call: the owner clears the pair with its context first.
    virtual ~XJSideBySideStereo();

    XJSideBySideStereo(const XJSideBySideStereo&) = delete;
    XJSideBySideStereo& operator=(const XJSideBySideStereo&) = delete;

    // Not on a quad-buffer stereo context, and only with frame buffers.
    static bool IsSupported(XJRenderContext* renderContext);
    bool SetEnabled(XJRenderContext* renderContext, bool on);
    bool IsEnabled() const { return m_bEnabled; }
    void Clear(XJRenderContext* renderContext);
    XJIntPair GetSize() const { return XJIntPair(m_width, m_height); }

  private:
    XJFlipbookAnimTexture* m_pLeftEye;
    XJFlipbookAnimTexture* m_pRightEye;
    XJRenderBufferObject* m_pDepthBuffer;
    XJFrameBufferObject* m_pFrameBuffer;
    int m_width;
    int m_height;
    bool m_bEnabled;
};

#endif
