// The program's windows on the X display as a test meets them: found by
// title, given keys as a user types them.
// GoogleTest before Xlib in the tests: Xlib defines None as a macro.
#pragma once

#include <QElapsedTimer>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <functional>
#include <string>

namespace program_x11
{
inline bool WaitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done())
    {
        if (timer.elapsed() > ms)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// The first viewable window below parent with that title; 0 for none.
inline Window FindWindow(Display* display, Window parent, const char* title)
{
    Window root = 0, up = 0, found = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i)
    {
        char* name = nullptr;
        XWindowAttributes a;
        if (XFetchName(display, children[i], &name) && name)
        {
            if (std::string(name) == title && XGetWindowAttributes(display, children[i], &a) &&
                a.map_state == IsViewable)
                found = children[i];
            XFree(name);
        }
        if (!found)
            found = FindWindow(display, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

inline Window WaitForWindow(Display* display, const char* title, int ms = 60000)
{
    Window window = 0;
    WaitFor([&] { return (window = FindWindow(display, DefaultRootWindow(display), title)) != 0; },
            ms);
    return window;
}

// One key pressed and released in the window, which gets the focus first;
// state holds the modifiers (Mod1Mask for Alt).
inline void SendKey(Display* display, Window window, KeySym key, unsigned state = 0)
{
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    QThread::msleep(200);
    for (int type : {KeyPress, KeyRelease})
    {
        XEvent event{};
        event.xkey.type = type;
        event.xkey.display = display;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(display);
        event.xkey.time = CurrentTime;
        event.xkey.same_screen = True;
        event.xkey.state = state;
        event.xkey.keycode = XKeysymToKeycode(display, key);
        XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }
    XFlush(display);
    QThread::msleep(300);
}
} // namespace program_x11
