// The render context on X11: a GLX context for a window (on screen) or for
// a GLX drawable that the caller made (off screen), and the choice of
// visuals and colormaps for them. Included only by the code that creates
// contexts; the rest of the engine sees XJRenderContext.
#ifndef XJORENDERCONTEXTUNIX_H
#define XJORENDERCONTEXTUNIX_H

#include "XJORenderContext.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <GL/glx.h>

class XJRenderContextUnix : public XJRenderContext
{
  public:
    XJRenderContextUnix();
    ~XJRenderContextUnix() override;

    bool IsValid() override;
    void Destroy() override;
    bool MakeCurrent() override;
    void ReleaseCurrent() override;
    bool IsCurrent() override;
    void SwapBuffers(bool finish) override;
    _XDisplay* GetDisplay() override { return m_pDisplay; }
    unsigned long GetWindow() override { return m_window; }
    unsigned long GetDrawable() override;
    bool HasContext() override;

    // A direct context for a window; the context is not current afterwards.
    bool Create(Display* display, Window window, XVisualInfo* visual, bool doubleBuffered,
                bool stereo);
    bool Create(Window window, XVisualInfo* visual, bool doubleBuffered, bool stereo);
    // A context for a GLX drawable the caller made (a GLX pixmap). Its GL
    // version stays 1.0 and its extensions unread.
    bool CreateOffscreen(Display* display, GLXDrawable drawable, XVisualInfo* visual);
    bool CreateOffscreen(GLXDrawable drawable, XVisualInfo* visual);
    // Adopts a context made elsewhere.
    bool Attach(Display* display, Window window, XVisualInfo* visual, GLXContext context,
                bool doubleBuffered, bool stereo);

    GLXContext GetGLXContext() { return m_context; }
    GLXDrawable GetOffscreenDrawable() { return m_offscreenDrawable; }
    // Forgets the handles without any GLX call.
    void ClearHandles();

  private:
    Display* m_pDisplay;
    XVisualInfo* m_pVisual; // the caller's; never freed here
    Window m_window;
    GLXDrawable m_offscreenDrawable;
    GLXContext m_context;
};

// Has forget (owner, display) called from inside XCloseDisplay of the
// display, while the connection still works, so that the owner releases
// what it holds there and stops using it. One watch per owner; a second
// call replaces the first. False when the connection cannot be watched.
bool XJWatchDisplayClose(Display* display, void (*forget)(void* owner, Display* display),
                         void* owner);
void XJUnwatchDisplayClose(void* owner);

// The caller owns the returned record (XFree). The error record may be
// null; then nothing is reported.
XVisualInfo* XJChooseVisual(Display* display, int screen, bool doubleBuffered, bool stereo,
                            XJError* error);
XVisualInfo* XJChooseVisual(bool doubleBuffered, bool stereo, XJError* error);
XVisualInfo* XJChooseOffscreenVisual(Display* display, int screen, XJError* error);
XVisualInfo* XJChooseOffscreenVisual(XJError* error);
// A created colormap belongs to the caller; 0 without a visual.
Colormap XJGetColormap(Display* display, XVisualInfo* visual);
Colormap XJGetColormap(XVisualInfo* visual, XJError* error);

#endif
