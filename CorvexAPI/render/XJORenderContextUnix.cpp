/*
 * Implements render contexts over GLX, and chooses the X visuals and colormaps that go with them.
 * A context gets its handles from Create, CreateOffscreen or Attach, is switched in by MakeCurrent
 * and gives them up in Destroy. One process-wide pointer records the current context, and
 * MakeCurrent and ReleaseCurrent keep it in step with GLX. Each context also watches its
 * connection: if XCloseDisplay runs first, the close hook destroys the GLX context and clears the
 * handles, so a later Destroy finds nothing left to free.
 */
#include "XJORenderContextUnix.h"

#include "XJOGlobals.h"

#include <X11/Xatom.h>
#include <X11/Xmu/StdCmap.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

// From Xlib's extension interface (Xlibint.h, which is not fit to include in
// C++ beside the rest of the engine).
extern "C" int (*XESetCloseDisplay(Display* display, int extension,
                                   int (*proc)(Display*, XExtCodes*)))(Display*, XExtCodes*);

namespace XJRenderContextUnixImpl
{

// Who must let go of a connection before XCloseDisplay frees it.
struct CloseWatch
{
    Display* display;
    // Called with the watch already off the list; it must drop every handle the owner has on the
    // connection.
    void (*forget)(void* owner, Display* display);
    // Handed back to forget unchanged, and the key by which a watch is removed.
    void* owner;
};
// In order of registration, which OnCloseDisplay reads backwards. An owner appears at most once.
std::vector<CloseWatch> g_watches;
// Connections that carry our close hook; a closed one leaves the list, so
// a new connection at the same address is hooked afresh.
std::vector<Display*> g_hookedDisplays;

int OnCloseDisplay(Display* display, XExtCodes*)
{
    // Taken out first: an owner that lets go unwatches itself. The latest
    // first, so a context goes before the pixmap it draws on.
    std::vector<CloseWatch> closing;
    // Going down from the end, an erase shifts only entries already visited. With watches A, B, C
    // and A and C on this display, closing becomes C, A and B stays.
    for (size_t i = g_watches.size(); i-- > 0;)
        if (g_watches[i].display == display)
        {
            closing.push_back(g_watches[i]);
            g_watches.erase(g_watches.begin() + std::ptrdiff_t(i));
        }
    for (const CloseWatch& watch : closing)
        watch.forget(watch.owner, display);
    g_hookedDisplays.erase(std::remove(g_hookedDisplays.begin(), g_hookedDisplays.end(), display),
                           g_hookedDisplays.end());
    return 0;
}

// Does the work of Destroy when the connection goes before the context; the context object itself
// lives on, without handles.
void ForgetContext(void* owner, Display* display)
{
    auto* context = static_cast<XJRenderContextUnix*>(owner);
    // The connection still works inside XCloseDisplay: the GLX side is
    // released properly before it goes.
    if (GLXContext glx = context->GetGLXContext())
    {
        // Has to come before ClearHandles, because ReleaseCurrent needs the display pointer to
        // tell GLX and also resets the current pointer.
        if (context->IsCurrent())
            context->ReleaseCurrent();
        glXDestroyContext(display, glx);
    }
    // From here HasContext is false, so MakeCurrent fails early and Destroy makes no GLX call on
    // the freed connection.
    context->ClearHandles();
}

} // namespace XJRenderContextUnixImpl

// Registers owner to be told when display closes. False means that an argument was null or the
// hook could not be added, and then no watch is recorded.
bool XJWatchDisplayClose(Display* display, void (*forget)(void* owner, Display* display),
                         void* owner)
{
    using namespace XJRenderContextUnixImpl;
    if (!display || !forget || !owner)
        return false;
    // One hook per connection serves all its watches, since OnCloseDisplay finds the owners
    // itself.
    if (std::find(g_hookedDisplays.begin(), g_hookedDisplays.end(), display) ==
        g_hookedDisplays.end())
    {
        // Added after GLX's own hook (every caller has used GLX on the
        // connection by now), so ours runs first on the close.
        XExtCodes* codes = XAddExtension(display);
        if (!codes)
            return false;
        XESetCloseDisplay(display, codes->extension, OnCloseDisplay);
        g_hookedDisplays.push_back(display);
    }
    // Watching again replaces the owner's earlier watch, even one on another display, and moves it
    // to the end of the list, so it is told first on a close.
    XJUnwatchDisplayClose(owner);
    g_watches.push_back(CloseWatch{display, forget, owner});
    return true;
}

// Matches on the owner alone and does nothing for one without a watch, so ClearHandles can call it
// at any time. The remaining watches keep their order, on which the close order depends.
void XJUnwatchDisplayClose(void* owner)
{
    using namespace XJRenderContextUnixImpl;
    g_watches.erase(std::remove_if(g_watches.begin(), g_watches.end(),
                                   [owner](const CloseWatch& w) { return w.owner == owner; }),
                    g_watches.end());
}

namespace XJRenderContextUnixImpl
{

// One current context in the whole process, not one per thread: all
// drawing runs on the main thread.
XJRenderContextUnix* g_pCurrent = nullptr;

bool HasGLX(Display* display)
{
    // Some GLX front-ends write the bases unconditionally.
    int errorBase = 0;
    int eventBase = 0;
    return glXQueryExtension(display, &errorBase, &eventBase) != False;
}

// The root window only tells the server which screen is meant. AllocNone is used because X rejects
// AllocAll for visuals with fixed colours, such as TrueColor and StaticGray.
Colormap NewColormap(Display* display, XVisualInfo* visual)
{
    return XCreateColormap(display, RootWindow(display, visual->screen), visual->visual, AllocNone);
}

} // namespace XJRenderContextUnixImpl

// --------------------------------------------------------------- context

XJRenderContextUnix::XJRenderContextUnix()
    : m_pDisplay(nullptr), m_pVisual(nullptr), m_window(0), m_offscreenDrawable(0),
      m_context(nullptr)
{
    SetClassName("XJRenderContextUnix");
}

XJRenderContextUnix::~XJRenderContextUnix()
{
    // The base destructor frees no GLX resources, so it has to happen here, while the handles
    // still exist.
    Destroy();
}

bool XJRenderContextUnix::IsValid()
{
    // Stricter than HasContext, which does without the visual and is all that MakeCurrent asks
    // for.
    return m_context && m_pDisplay && m_pVisual;
}

bool XJRenderContextUnix::HasContext()
{
    return m_context && m_pDisplay;
}

unsigned long XJRenderContextUnix::GetDrawable()
{
    // The flag decides, not which handle is set, so each creation path must set m_bOffscreen along
    // with its drawable.
    return m_bOffscreen ? m_offscreenDrawable : m_window;
}

bool XJRenderContextUnix::Create(Display* display, Window window, XVisualInfo* visual,
                                 bool doubleBuffered, bool stereo)
{
    if (!display || !window || !visual)
        return false;
    if (!XJRenderContextUnixImpl::HasGLX(display))
        return SetError(XJ_ERROR_LOCATION("XJRenderContextUnix::Create"), kErrNoGLXExtension,
                        "X server has no glX extension.");
    // No context to share display lists with (null), and direct rendering requested (True).
    m_context = glXCreateContext(display, visual, nullptr, True);
    if (!m_context)
        return SetError(XJ_ERROR_LOCATION("XJRenderContextUnix::Create"), kErrRenderContextCreation,
                        "Creation of OpenGL rendering context failed.");
    // The members are filled in only after the context exists, so a failed creation leaves them as
    // they were. They must be set before InitGLInfo, which makes the context current through them.
    m_pDisplay = display;
    m_pVisual = visual;
    m_window = window;
    m_bDoubleBuffered = doubleBuffered;
    m_bStereo = stereo;
    m_bOffscreen = false;
    XJWatchDisplayClose(display, XJRenderContextUnixImpl::ForgetContext, this);
    // Ends with no context current, even if another one was current before the call; the caller
    // has to make its own current again.
    InitGLInfo();
    return true;
}

bool XJRenderContextUnix::Create(Window window, XVisualInfo* visual, bool doubleBuffered,
                                 bool stereo)
{
    if (!window || !visual)
        return false;
    Display* display = XJAPIGetXConnection();
    if (!display)
        return SetError(XJ_ERROR_LOCATION("XJRenderContextUnix::Create"), kErrGeneral,
                        "Unable to get default X connection.");
    return Create(display, window, visual, doubleBuffered, stereo);
}

bool XJRenderContextUnix::CreateOffscreen(Display* display, GLXDrawable drawable,
                                          XVisualInfo* visual)
{
    if (!display || !drawable || !visual)
        return false;
    if (!XJRenderContextUnixImpl::HasGLX(display))
        return SetError(XJ_ERROR_LOCATION("XJRenderContextUnix::CreateOffscreen"),
                        kErrNoGLXExtension, "X server has no glX extension.");
    // Direct, although an indirect context would do for a pixmap: the X
    // servers we run on refuse indirect contexts or draw nothing with them.
    m_context = glXCreateContext(display, visual, nullptr, True);
    if (!m_context)
        return SetError(XJ_ERROR_LOCATION("XJRenderContextUnix::CreateOffscreen"),
                        kErrOffscreenRenderContext,
                        "Creation of offscreen OpenGL rendering context failed.");
    m_pDisplay = display;
    m_pVisual = visual;
    // InitGLInfo is not run on this path: the version stays at the constructor's 1.0 and the
    // current context is left alone.
    m_offscreenDrawable = drawable;
    m_bOffscreen = true;
    XJWatchDisplayClose(display, XJRenderContextUnixImpl::ForgetContext, this);
    return true;
}

bool XJRenderContextUnix::CreateOffscreen(GLXDrawable drawable, XVisualInfo* visual)
{
    if (!drawable || !visual)
        return false;
    Display* display = XJAPIGetXConnection();
    if (!display)
        return SetError(XJ_ERROR_LOCATION("XJRenderContextUnix::CreateOffscreen"), kErrGeneral,
                        "Unable to get default X connection.");
    return CreateOffscreen(display, drawable, visual);
}

// Adopts a context created elsewhere. Ownership passes to this object: Destroy, or the close of
// the connection, destroys the GLX context just as if Create had made it.
bool XJRenderContextUnix::Attach(Display* display, Window window, XVisualInfo* visual,
                                 GLXContext context, bool doubleBuffered, bool stereo)
{
    if (!display || !window || !visual || !context)
        return false;
    m_pDisplay = display;
    m_window = window;
    m_pVisual = visual;
    m_context = context;
    m_bDoubleBuffered = doubleBuffered;
    m_bStereo = stereo;
    m_bOffscreen = false;
    // The answer is not used. The call makes sure GLX has been used on this connection before the
    // watch is set, as the hook order in XJWatchDisplayClose requires.
    XJRenderContextUnixImpl::HasGLX(display);
    XJWatchDisplayClose(display, XJRenderContextUnixImpl::ForgetContext, this);
    InitGLInfo();
    return true;
}

// Forgets the handles without freeing anything, so the GLX context must be destroyed beforehand.
// Removing the watch keeps the close hook from calling an object that no longer has a context.
void XJRenderContextUnix::ClearHandles()
{
    XJUnwatchDisplayClose(this);
    m_pDisplay = nullptr;
    m_pVisual = nullptr;
    m_window = 0;
    m_offscreenDrawable = 0;
    m_context = nullptr;
}

bool XJRenderContextUnix::IsCurrent()
{
    return XJRenderContextUnixImpl::g_pCurrent == this;
}

bool XJRenderContextUnix::MakeCurrent()
{
    // Trusts g_pCurrent and skips the GLX call. A direct glXMakeCurrent elsewhere would leave that
    // pointer stale, so switching has to go through these methods.
    if (IsCurrent())
        return true;
    if (!HasContext())
        return false;
    if (!glXMakeCurrent(m_pDisplay, GetDrawable(), m_context))
        return false;
    // Set only after GLX agreed; after a failure the previous context is still the recorded one.
    XJRenderContextUnixImpl::g_pCurrent = this;
    return true;
}

void XJRenderContextUnix::ReleaseCurrent()
{
    // Without this test, releasing one context would also unbind another that is current, as GLX
    // releases whatever is bound.
    if (!IsCurrent())
        return;
    if (m_pDisplay)
        glXMakeCurrent(m_pDisplay, None, nullptr);
    XJRenderContextUnixImpl::g_pCurrent = nullptr;
}

// A double-buffered window swaps, and finish is then ignored. Single-buffered and offscreen
// drawing has nothing to swap, so there finish decides whether to wait until GL has completed its
// commands.
void XJRenderContextUnix::SwapBuffers(bool finish)
{
    if (m_bDoubleBuffered && !m_bOffscreen)
    {
        if (m_pDisplay && m_window)
            glXSwapBuffers(m_pDisplay, m_window);
    }
    else if (finish)
    {
        glFinish();
    }
}

void XJRenderContextUnix::Destroy()
{
    if (m_context)
    {
        // Released first because GLX puts off destroying a context while it is current, and
        // g_pCurrent would go on pointing at this object.
        ReleaseCurrent();
        if (m_pDisplay)
            glXDestroyContext(m_pDisplay, m_context);
    }
    // Makes a second Destroy harmless: the context is null by then. The window and the visual are
    // dropped, not freed.
    ClearHandles();
}

XJRenderContext* XJGetCurrentRenderContext()
{
    return XJRenderContextUnixImpl::g_pCurrent;
}

// Leaves GL without a context whichever object was current; does nothing when there is none.
void XJReleaseCurrentRenderContext()
{
    if (XJRenderContextUnixImpl::g_pCurrent)
        XJRenderContextUnixImpl::g_pCurrent->ReleaseCurrent();
}

// -------------------------------------------------------- visuals, colormaps

XVisualInfo* XJChooseVisual(Display* display, int screen, bool doubleBuffered, bool stereo,
                            XJError* error)
{
    // Bad arguments give null without touching error; the later failures fill it in when it is
    // given.
    if (!display || screen < 0)
        return nullptr;
    if (!XJRenderContextUnixImpl::HasGLX(display))
    {
        if (error)
            error->Set(XJ_ERROR_LOCATION("XJChooseVisual()"), kErrNoGLXExtension,
                       "X server has no glX extension.");
        return nullptr;
    }
    // At most 12 entries are used: two optional flags, nine common values and the terminator.
    int attributes[16];
    int n = 0;
    if (doubleBuffered)
        attributes[n++] = GLX_DOUBLEBUFFER;
    if (stereo)
        attributes[n++] = GLX_STEREO;
    // GLX_RGBA is a flag without a value; the sizes are minimums, so 12 asks for at least 12 depth
    // bits.
    const int common[] = {GLX_RGBA, GLX_DEPTH_SIZE, 12, GLX_RED_SIZE, 1, GLX_GREEN_SIZE,
                          1,        GLX_BLUE_SIZE,  1};
    for (int value : common)
        attributes[n++] = value;
    // GLX reads up to None. With double buffering and no stereo, the flag is at 0, the common
    // values at 1 to 9 and None at 10.
    attributes[n] = None;
    XVisualInfo* visual = glXChooseVisual(display, screen, attributes);
    if (!visual && error)
        error->Set(XJ_ERROR_LOCATION("XJChooseVisual()"), kErrGeneral,
                   "Unable to get RGBA visual (double buffered %d, stereo %d).",
                   doubleBuffered ? 1 : 0, stereo ? 1 : 0);
    // Xlib memory, to be released by the caller with XFree; null when no visual matches.
    return visual;
}

XVisualInfo* XJChooseVisual(bool doubleBuffered, bool stereo, XJError* error)
{
    Display* display = XJAPIGetXConnection();
    if (!display)
    {
        if (error)
            error->Set(XJ_ERROR_LOCATION("XJChooseVisual()"), kErrGeneral,
                       "Unable to get default X connection.");
        return nullptr;
    }
    return XJChooseVisual(display, DefaultScreen(display), doubleBuffered, stereo, error);
}

XVisualInfo* XJChooseOffscreenVisual(Display* display, int screen, XJError* error)
{
    if (!display || screen < 0)
        return nullptr;
    if (!XJRenderContextUnixImpl::HasGLX(display))
    {
        if (error)
            error->Set(XJ_ERROR_LOCATION("XJChooseOffscreenVisual()"), kErrNoGLXExtension,
                       "X server has no glX extension.");
        return nullptr;
    }
    // With GLX_DOUBLEBUFFER absent, GLX considers only single-buffered visuals, which is what a
    // pixmap needs.
    int attributes[] = {GLX_RGBA, GLX_DEPTH_SIZE, 12, GLX_RED_SIZE, 1, GLX_GREEN_SIZE,
                        1,        GLX_BLUE_SIZE,  1,  None};
    XVisualInfo* visual = glXChooseVisual(display, screen, attributes);
    if (!visual && error)
        error->Set(XJ_ERROR_LOCATION("XJChooseOffscreenVisual()"), kErrGeneral,
                   "Unable to get offscreen RGBA visual.");
    return visual;
}

XVisualInfo* XJChooseOffscreenVisual(XJError* error)
{
    Display* display = XJAPIGetXConnection();
    if (!display)
    {
        if (error)
            error->Set(XJ_ERROR_LOCATION("XJChooseOffscreenVisual()"), kErrGeneral,
                       "Unable to get default X connection.");
        return nullptr;
    }
    return XJChooseOffscreenVisual(display, DefaultScreen(display), error);
}

// The colormap returned may be shared (the screen's default or a standard one) or newly created,
// and the result does not say which. 0 means a null argument or an unknown visual class.
Colormap XJGetColormap(Display* display, XVisualInfo* visual)
{
    if (!display || !visual)
        return 0;
    switch (visual->c_class)
    {
    case PseudoColor:
    {
        // A screen with room for one installed colormap shares its default
        // one, unless Mesa is told to use a private map.
        Screen* screen = DefaultScreenOfDisplay(display);
        // The default colormap fits only the default visual; X refuses a window whose colormap
        // belongs to a different visual.
        if (MaxCmapsOfScreen(screen) == 1 &&
            visual->visual == DefaultVisual(display, visual->screen))
        {
            if (std::getenv("MESA_PRIVATE_CMAP"))
                return XJRenderContextUnixImpl::NewColormap(display, visual);
            return DefaultColormap(display, visual->screen);
        }
        return XJRenderContextUnixImpl::NewColormap(display, visual);
    }
    case TrueColor:
    case DirectColor:
    {
        // Makes sure the standard RGB map is defined on the root window, keeping an existing one
        // (False) and retaining a new one after this client disconnects (True).
        if (XmuLookupStandardColormap(display, visual->screen, visual->visualid, visual->depth,
                                      XA_RGB_DEFAULT_MAP, False, True) == 1)
        {
            XStandardColormap* maps = nullptr;
            int count = 0;
            if (XGetRGBColormaps(display, RootWindow(display, visual->screen), &maps, &count,
                                 XA_RGB_DEFAULT_MAP) == 1)
            {
                Colormap found = 0;
                for (int i = 0; i < count; ++i)
                {
                    // The property can list maps for several visuals, so only one made for exactly
                    // this visual will do.
                    if (maps[i].visualid == visual->visualid)
                    {
                        found = maps[i].colormap;
                        break;
                    }
                }
                // The id was copied to found, so the array can go before either way out.
                XFree(maps);
                if (found)
                    return found;
            }
            else if (maps)
            {
                XFree(maps);
            }
        }
        // Reached when the lookup failed, the property could not be read or no entry matched the
        // visual.
        return XJRenderContextUnixImpl::NewColormap(display, visual);
    }
    case StaticGray:
    case GrayScale:
    case StaticColor:
        return XJRenderContextUnixImpl::NewColormap(display, visual);
    default:
        return 0;
    }
}

Colormap XJGetColormap(XVisualInfo* visual, XJError* error)
{
    if (!visual)
        return 0;
    Display* display = XJAPIGetXConnection();
    if (!display)
    {
        if (error)
            error->Set(XJ_ERROR_LOCATION("XJGetColormap"), kErrGeneral,
                       "Unable to get default X connection.");
        return 0;
    }
    return XJGetColormap(display, visual);
}
