// Render-target textures and flipbook animation. While an animation runs,
// each frame is drawn once into a texture of its own through a frame
// buffer; later passes show the stored texture as one full-window quad. A
// stored frame is reused only while it is newer than every change that
// could alter it, which the process-wide change counter tracks.
#ifndef XJORENDERTEXTURE_H
#define XJORENDERTEXTURE_H

#include "XJOTemplateArray.h"
#include "XJOValueTypes.h"

class XJFrameBufferObject;
class XJRenderBufferObject;
class XJRenderContext;

// GL enumerants and values of one 2D texture image; the constructor gives a
// linear-filtered, clamped RGB byte texture.
struct XJTextureParameters
{
    XJTextureParameters();

    int m_minFilter;
    int m_magFilter;
    int m_wrapS;
    int m_wrapT;
    unsigned int m_target;
    int m_level;
    int m_internalFormat;
    int m_border;
    unsigned int m_format;
    unsigned int m_type;
    const void* m_pPixels;
};

// A 2D texture to draw into; side-by-side stereo and the drop shadow use it
// too. The destructor makes no GL call.
class XJFlipbookAnimTexture
{
  public:
    XJFlipbookAnimTexture();
    virtual ~XJFlipbookAnimTexture();

    XJFlipbookAnimTexture(const XJFlipbookAnimTexture&) = delete;
    XJFlipbookAnimTexture& operator=(const XJFlipbookAnimTexture&) = delete;

    // Asks the driver through the proxy target whether it takes the size.
    bool CanCreate(int width, int height, const XJTextureParameters& parameters);
    bool Create(int width, int height, const XJTextureParameters& parameters);
    bool Delete();
    bool Bind();
    void Unbind(bool restore);
    bool IsBound();

    unsigned int GetId() const { return m_name; }
    bool IsCreated() const { return m_bCreated; }
    bool NeedsUpdate() const { return m_bNeedsUpdate; }
    void SetNeedsUpdate(bool needsUpdate) { m_bNeedsUpdate = needsUpdate; }
    int GetStamp() const { return m_stamp; }
    void SetStamp(int stamp) { m_stamp = stamp; }
    XJIntPair GetSize() const;
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

  private:
    unsigned int m_name;
    unsigned int m_savedBinding;
    bool m_bCreated;
    bool m_bNeedsUpdate;
    int m_stamp;
    int m_width;
    int m_height;
};

// Owns its textures.
class XJFlipbookAnimTexturePtrArray
    : public XJAEX<XJFlipbookAnimTexture*, XJANRC<XJFlipbookAnimTexture*>, XJADP,
                   XJANP<XJFlipbookAnimTexture*, XJADP>>
{
};

class XJFlipbookAnimation
{
  public:
    XJFlipbookAnimation();
    // No GL call: the owner clears the animation with its context first.
    virtual ~XJFlipbookAnimation();

    XJFlipbookAnimation(const XJFlipbookAnimation&) = delete;
    XJFlipbookAnimation& operator=(const XJFlipbookAnimation&) = delete;

    static bool IsSupported(XJRenderContext* renderContext);
    bool SetActive(XJRenderContext* renderContext, bool on);
    bool IsActive() const { return m_bActive; }

    bool Init(XJRenderContext* renderContext, int count, int width, int height);
    bool Init(XJRenderContext* renderContext, int count, const XJIntPair& size);
    bool SetNumFrames(XJRenderContext* renderContext, int count);
    bool Resize(XJRenderContext* renderContext, int width, int height);
    void SetFixedSize(bool fixed) { m_bFixedSize = fixed; }
    void Clear(XJRenderContext* renderContext);

    int GetNumFrames() const { return m_frames.GetNumItems(); }
    XJIntPair GetSize() const;
    bool IsCapturing() const { return m_captureIndex != -1; }
    XJFlipbookAnimTexture* GetFrame(int index) { return m_frames[index]; }

    void InvalidateAll();
    bool IsFrameValid(int index, int stamp) const;
    bool FrameNeedsUpdate(int index) const;
    bool SetFrameNeedsUpdate(int index, bool value);

    // False, with nothing left open, when the frame cannot be drawn into.
    bool BeginCapture(XJRenderContext* renderContext, int index, int stamp);
    void EndCapture(XJRenderContext* renderContext, bool needsUpdate);
    void AbortCapture(XJRenderContext* renderContext);
    bool DrawFrame(XJRenderContext* renderContext, int index, bool showIndicator);

  private:
    XJFlipbookAnimTexturePtrArray m_frames;
    XJRenderBufferObject* m_pDepthBuffer;
    XJFrameBufferObject* m_pFrameBuffer;
    int m_width;
    int m_height;
    int m_captureIndex;
    bool m_bActive;
    bool m_bFixedSize;
};

// The next value of the process-wide change counter; the first is 1.
int XJNextChangeStamp();

#endif
