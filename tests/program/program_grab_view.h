// What the screen shows where a view's window is, as a person would see it.
// Included last, after GoogleTest and Qt: Xlib defines None and Status as macros.
#pragma once

#include "NGAPIViewWidget.h"
#include "NGView.h"

#include <QImage>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace program_grab_view
{
struct DisplayCloser
{
    void operator()(Display* display) const { XCloseDisplay(display); }
};

// A null image when the view has no window on the screen.
inline QImage GrabView(Display* display, const NGView* view)
{
    const Window window = view->GetWidget() ? Window(view->GetWidget()->GetGLWindow()) : 0;
    XWindowAttributes a;
    if (!window || !XGetWindowAttributes(display, window, &a) || a.width < 2 || a.height < 1)
        return QImage();
    int left = 0, top = 0;
    Window child = 0;
    const Window root = DefaultRootWindow(display);
    if (!XTranslateCoordinates(display, window, root, 0, 0, &left, &top, &child))
        return QImage();
    XImage* x = XGetImage(display, root, left, top, unsigned(a.width), unsigned(a.height),
                          AllPlanes, ZPixmap);
    if (!x)
        return QImage();
    QImage image(a.width, a.height, QImage::Format_RGB32);
    for (int y = 0; y < a.height; ++y)
        for (int px = 0; px < a.width; ++px)
            image.setPixel(px, y, QRgb(XGetPixel(x, px, y) & 0xffffff));
    XDestroyImage(x);
    return image;
}
} // namespace program_grab_view
