// The engine's handle on one OpenGL rendering context: its buffer flags,
// making it current, releasing it and swapping, and the record of the
// OpenGL version and extensions it offers. One render context is current at
// a time in the whole process. Neither Xlib's nor OpenGL's headers are
// included here: the draw code that holds a context only passes the handles
// on.
#ifndef XJORENDERCONTEXT_H
#define XJORENDERCONTEXT_H

#include "XJOError.h"
#include "XJOGLExtensions.h"
#include "XJOObject.h"
#include "XJOString.h"

struct _XDisplay;
class XJStringArray;

class XJRenderContext : public XJObject, public XJErrorBase
{
  public:
    XJRenderContext();
    ~XJRenderContext() override;

    XJRenderContext(const XJRenderContext&) = delete;
    XJRenderContext& operator=(const XJRenderContext&) = delete;

    // True (the default): the draw context holding this context deletes it.
    virtual bool GetFlag() { return m_bFlag; }
    virtual void SetFlag(bool flag) { m_bFlag = flag; }

    virtual bool IsValid() = 0;
    virtual void Destroy() = 0;
    virtual bool MakeCurrent() = 0;
    virtual void ReleaseCurrent() = 0;
    virtual bool IsCurrent() = 0;
    virtual void SwapBuffers(bool finish) = 0;
    virtual bool IsDoubleBuffered() { return m_bDoubleBuffered; }
    virtual bool IsOffscreen() { return m_bOffscreen; }
    virtual bool IsStereo() { return m_bStereo; }
    virtual _XDisplay* GetDisplay() = 0;
    virtual unsigned long GetWindow() = 0;
    virtual unsigned long GetDrawable() = 0;
    virtual bool HasContext() = 0;

    XJOGLExtensions* GetGLExtensions() { return &m_extensions; }
    bool IsGLVersionAtLeast(int major, int minor) const;

    // The context must be current for these.
    XJString GetGLVersion();
    XJString GetGLVendor();
    XJString GetGLRenderer();
    void GetGLExtensionList(XJStringArray& list);

  protected:
    // Reads the version and loads the extensions, then leaves no context
    // current.
    void InitGLInfo();

    bool m_bFlag;
    bool m_bDoubleBuffered;
    bool m_bOffscreen;
    bool m_bStereo;
    int m_iGLMajor;
    int m_iGLMinor;
    // Held in place, so that a context never lacks its extension record.
    XJOGLExtensions m_extensions;
};

// The current render context, or null.
XJRenderContext* XJGetCurrentRenderContext();
// Releases the current render context, if there is one.
void XJReleaseCurrentRenderContext();

#endif
