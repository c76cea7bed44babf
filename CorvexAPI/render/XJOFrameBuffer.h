// Thin owners of one frame buffer object and one depth render buffer, for
// drawing into textures instead of the window. Every call goes through the
// render context's guarded entry points, so a driver without frame buffer
// objects gets false, never a crash. Binding nests: a bind remembers what it
// replaced and an unbind with restore puts it back.
#ifndef XJOFRAMEBUFFER_H
#define XJOFRAMEBUFFER_H

class XJFlipbookAnimTexture;
class XJOGLExtensions;
class XJRenderBufferObject;
class XJRenderContext;

class XJFrameBufferObject
{
  public:
    XJFrameBufferObject();
    // No GL call: the owner deletes the GL object first.
    virtual ~XJFrameBufferObject();

    XJFrameBufferObject(const XJFrameBufferObject&) = delete;
    XJFrameBufferObject& operator=(const XJFrameBufferObject&) = delete;

    static bool IsSupported(XJRenderContext* renderContext);
    // The context's extensions when it offers frame buffer objects, else null.
    static XJOGLExtensions* GetExtensions(XJRenderContext* renderContext);

    bool Create(XJRenderContext* renderContext);
    bool Delete(XJRenderContext* renderContext);
    bool Bind(XJRenderContext* renderContext);
    bool Unbind(XJRenderContext* renderContext, bool restore);
    bool IsCurrentBinding();
    bool IsBound();
    bool AttachDepthBuffer(XJRenderContext* renderContext, XJRenderBufferObject* renderBuffer);
    bool AttachColorTexture(XJRenderContext* renderContext, XJFlipbookAnimTexture* texture);
    // Whether the bound frame buffer can be drawn into as attached.
    bool IsComplete(XJRenderContext* renderContext);

    unsigned int GetId() const { return m_name; }
    unsigned int GetSavedBinding() const { return m_savedBinding; }

  private:
    unsigned int m_name;
    unsigned int m_savedBinding;
};

// Depth only: colour always comes from textures.
class XJRenderBufferObject
{
  public:
    XJRenderBufferObject();
    virtual ~XJRenderBufferObject();

    XJRenderBufferObject(const XJRenderBufferObject&) = delete;
    XJRenderBufferObject& operator=(const XJRenderBufferObject&) = delete;

    // Again on an existing buffer: the same name with new storage.
    bool Create(XJRenderContext* renderContext, int width, int height);
    bool Delete(XJRenderContext* renderContext);
    unsigned int GetId() const { return m_name; }

  private:
    unsigned int m_name;
};

#endif
