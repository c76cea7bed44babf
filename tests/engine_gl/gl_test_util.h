// What the GL tests share: the X connection of the test run and a window
// with a current render context on it. Without DISPLAY a test skips, or
// fails when CI is set (CI must not pass by skipping every drawing test);
// with one, any failure to make a context fails the test.
#pragma once

// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOGLExtensions.h"
#include "XJORenderContextUnix.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace gl_test_util
{

inline bool HaveDisplay()
{
    const char* name = std::getenv("DISPLAY");
    return name && *name;
}

// CI as the usual services set it: any value but empty, "false" or "0".
inline bool InCI()
{
    const char* ci = std::getenv("CI");
    return ci && *ci && std::strcmp(ci, "false") != 0 && std::strcmp(ci, "0") != 0;
}

#define GL_TEST_REQUIRE_DISPLAY()                                                                  \
    do                                                                                             \
    {                                                                                              \
        if (!gl_test_util::HaveDisplay())                                                          \
        {                                                                                          \
            if (gl_test_util::InCI())                                                              \
                FAIL() << "CI is set and DISPLAY is not: no X server to draw on";                  \
            GTEST_SKIP() << "DISPLAY is not set: no X server to draw on";                          \
        }                                                                                          \
    } while (0)

// One connection for the whole program; closing it would drop every
// context made on it.
inline Display* TestDisplay()
{
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

// A mapped-or-not window of the given size with a double-buffered visual and
// a render context created on it.
class GLWindow
{
  public:
    GLWindow() = default;
    ~GLWindow()
    {
        m_context.reset();
        Display* display = TestDisplay();
        if (m_window)
            XDestroyWindow(display, m_window);
        if (m_colormap)
            XFreeColormap(display, m_colormap);
        if (m_visual)
            XFree(m_visual);
    }
    GLWindow(const GLWindow&) = delete;
    GLWindow& operator=(const GLWindow&) = delete;

    // Fails the calling test (through the returned flag) when any step fails.
    bool Open(int width, int height)
    {
        Display* display = TestDisplay();
        if (!display)
            return false;
        XJError error;
        m_visual = XJChooseVisual(display, DefaultScreen(display), true, false, &error);
        if (!m_visual)
            return false;
        m_colormap = XCreateColormap(display, RootWindow(display, m_visual->screen),
                                     m_visual->visual, AllocNone);
        XSetWindowAttributes attributes = {};
        attributes.colormap = m_colormap;
        attributes.border_pixel = 0;
        m_window = XCreateWindow(display, RootWindow(display, m_visual->screen), 0, 0, width,
                                 height, 0, m_visual->depth, InputOutput, m_visual->visual,
                                 CWColormap | CWBorderPixel, &attributes);
        if (!m_window)
            return false;
        XMapWindow(display, m_window);
        XSync(display, False);
        m_context.reset(new XJRenderContextUnix);
        if (!m_context->Create(display, m_window, m_visual, true, false))
            return false;
        m_width = width;
        m_height = height;
        return true;
    }

    XJRenderContextUnix* Context() { return m_context.get(); }
    XVisualInfo* Visual() { return m_visual; }
    XJOGLExtensions* Extensions() { return m_context->GetGLExtensions(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Window XWindow() const { return m_window; }

  private:
    XVisualInfo* m_visual = nullptr;
    Colormap m_colormap = 0;
    Window m_window = 0;
    std::unique_ptr<XJRenderContextUnix> m_context;
    int m_width = 0;
    int m_height = 0;
};

struct RGB
{
    int r, g, b;
};

inline RGB ReadPixel(int x, int y)
{
    unsigned char p[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return RGB{p[0], p[1], p[2]};
}

inline bool IsNear(RGB got, int r, int g, int b, int tolerance)
{
    auto near = [tolerance](int a, int e) { return a >= e - tolerance && a <= e + tolerance; };
    return near(got.r, r) && near(got.g, g) && near(got.b, b);
}

inline ::testing::AssertionResult NearColour(RGB got, int r, int g, int b, int tolerance = 2)
{
    if (IsNear(got, r, g, b, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << got.r << ", " << got.g << ", " << got.b
                                         << "), expected (" << r << ", " << g << ", " << b << ")";
}

// Pixels of the rectangle x0..x1, y0..y1 (inclusive) farther than the
// tolerance from the colour. One read for the whole rectangle: a read per
// pixel waits for the renderer every time. Pixels outside the window are
// left black, as ReadPixel leaves them.
inline int CountOtherPixels(int x0, int y0, int x1, int y1, int r, int g, int b,
                            int tolerance = 8)
{
    if (x1 < x0 || y1 < y0)
        return 0;
    const int w = x1 - x0 + 1;
    const int h = y1 - y0 + 1;
    std::vector<unsigned char> p(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    int n = 0;
    for (size_t i = 0; i < p.size(); i += 4)
        if (!IsNear(RGB{p[i], p[i + 1], p[i + 2]}, r, g, b, tolerance))
            ++n;
    return n;
}

} // namespace gl_test_util
