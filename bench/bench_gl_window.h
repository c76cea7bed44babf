// A mapped X window with our render context on a double-buffered visual,
// for the benches that draw through the engine without the application.
// Needs an X server (xvfb-run).
#pragma once

#include "XJORenderContextUnix.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace BenchGL
{
struct Window
{
    Display* display = nullptr;
    XVisualInfo* visual = nullptr;
    ::Window window = 0;
    XJRenderContextUnix context;

    // False when there is no display, visual or context.
    bool Open(int width, int height)
    {
        display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        visual = XJChooseVisual(display, DefaultScreen(display), true, false, nullptr);
        if (!visual)
            return false;
        XSetWindowAttributes attributes = {};
        attributes.colormap = XCreateColormap(display, RootWindow(display, visual->screen),
                                              visual->visual, AllocNone);
        window = XCreateWindow(display, RootWindow(display, visual->screen), 0, 0, width, height, 0,
                               visual->depth, InputOutput, visual->visual, CWColormap, &attributes);
        XMapWindow(display, window);
        XSync(display, False);
        context.SetFlag(false); // ours, not the views'
        return context.Create(display, window, visual, true, false);
    }
};
} // namespace BenchGL
