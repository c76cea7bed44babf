// Side-by-side stereo: each eye drawn into a texture of its own through a
// frame buffer, then the two shown next to each other, left eye on the left.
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

    // The pair at the size of one eye image; the same size keeps what is
    // there. A failure leaves the pair cleared and off.
    bool Init(XJRenderContext* renderContext, int width, int height);
    bool Resize(XJRenderContext* renderContext, int width, int height)
    {
        return Init(renderContext, width, height);
    }
    // Drawing goes into the eye's texture until EndEye. Needs a done Init.
    bool BeginEye(XJRenderContext* renderContext, bool left);
    bool EndEye(XJRenderContext* renderContext);
    // The eye's texture over its half of the window.
    bool DrawEye(XJRenderContext* renderContext, bool left);
    bool DrawBoth(XJRenderContext* renderContext);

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
