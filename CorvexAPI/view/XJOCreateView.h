// A view on screen for a window the caller made: its own render context on
// the engine's X connection, held by the global instance's view manager.
#ifndef XJOCREATEVIEW_H
#define XJOCREATEVIEW_H

#include <X11/Xlib.h>
#include <X11/Xutil.h>

class XJView;

// Null, with the trace told, when the render context cannot be made; the
// view owns its render context.
XJView* XJAPICreateView(Window window, XVisualInfo* visual, int viewID, bool doubleBuffered);

#endif
