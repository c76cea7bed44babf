/*
 * Shows an engine view inside a Qt widget by placing an X child window in it, with a visual and
 * render context of its own. CreateGLWindow makes the window, CreateRenderContext puts a context
 * on it, and SetView attaches a view and maps the window; that order is needed, and teardown
 * starts with the view. Expose and leave events of the child window come in through static
 * handlers, which find the widget by window id in a shared registry. Mouse events on the widget
 * start, drive and end the view's navigation.
 */
#include "XJQAPIViewWidget.h"

#include "XJQApplication.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QX11Info>

#include <cstdio>
#include <new>
#include <vector>

#include "XJOCorvexAPIInstance.h"
#include "XJODisplayManager.h"
#include "XJONavigation.h"
#include "XJORenderContextUnix.h"
#include "XJOView.h"
#include "XJOViewManager.h"

namespace xjq_view_widget_impl
{
// Every live widget with a GL window, for exposes that arrive as X events.
std::vector<XJQAPIViewWidget*>& Registry()
{
    static std::vector<XJQAPIViewWidget*> widgets;
    return widgets;
}

void Unregister(XJQAPIViewWidget* widget)
{
    auto& widgets = Registry();
    for (size_t i = 0; i < widgets.size(); ++i)
        if (widgets[i] == widget)
        {
            widgets.erase(widgets.begin() + long(i));
            return;
        }
}

Display* WidgetDisplay()
{
    return QX11Info::isPlatformX11() ? QX11Info::display() : nullptr;
}
} // namespace xjq_view_widget_impl

XJQAPIViewWidget::XJQAPIViewWidget(bool createContext, QWidget* parent, const char* name,
                                   Qt::WindowFlags flags)
    : QWidget(parent, flags), m_bMouseNavigation(true), m_pRenderContext(nullptr), m_pView(nullptr),
      m_placeholder("No view"), m_iPaintSuppression(0), m_glWindow(0), m_colormap(0),
      m_pVisual(nullptr), m_bDoubleBuffer(true), m_bStereo(false)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    XJQApplication::SetExposeHandler(&XJQAPIViewWidget::HandleExpose);
    XJQApplication::SetLeaveHandler(&XJQAPIViewWidget::HandleLeave);
    // The view paints every pixel itself: Qt never erases first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    if (createContext)
        CreateRenderContext(true, 0, false);
}

XJQAPIViewWidget::~XJQAPIViewWidget()
{
    // The view lets go of the context before the context is destroyed, and the window goes last.
    // Called from a destructor, this runs this class's SetView, not an override.
    SetView(nullptr);
    if (m_pRenderContext)
    {
        m_pRenderContext->Destroy();
        delete m_pRenderContext;
        m_pRenderContext = nullptr;
    }
    FreeGLWindow();
    xjq_view_widget_impl::Unregister(this);
}

void XJQAPIViewWidget::FreeGLWindow()
{
    Display* display = xjq_view_widget_impl::WidgetDisplay();
    if (display && m_glWindow)
        XDestroyWindow(display, m_glWindow);
    // The colormap is not freed: it may be the screen's shared standard
    // map, which other views still use.
    if (m_pVisual)
        XFree(m_pVisual);
    m_glWindow = 0;
    m_colormap = 0;
    m_pVisual = nullptr;
}

// When no visual or colormap is found, an earlier context and view stay as they were. When the new
// context cannot be created they are already gone, and SetView refuses views until a later call
// succeeds. After success an earlier view is still detached, so the caller has to set it again.
bool XJQAPIViewWidget::CreateRenderContext(bool doubleBuffer, int, bool stereo)
{
    // Stored first, because CreateGLWindow chooses the visual by them; event() also reuses them
    // when it rebuilds the context.
    m_bDoubleBuffer = doubleBuffer;
    m_bStereo = stereo;
    auto* visual = static_cast<XVisualInfo*>(CreateGLWindow());
    if (!visual)
        return false;
    auto* context = new XJRenderContextUnix();
    if (!context->Create(xjq_view_widget_impl::WidgetDisplay(), m_glWindow, visual, doubleBuffer,
                         stereo))
    {
        delete context;
        return false;
    }
    context->SetFlag(false);
    if (m_pRenderContext)
    {
        m_pRenderContext->Destroy();
        delete m_pRenderContext;
    }
    m_pRenderContext = context;
    xjq_view_widget_impl::Registry().push_back(this);
    return true;
}

void* XJQAPIViewWidget::CreateGLWindow()
{
    Display* display = xjq_view_widget_impl::WidgetDisplay();
    if (!display)
    {
        std::fprintf(stderr, "ERROR XOpenDisplay: %s\n", XDisplayName(nullptr));
        return nullptr;
    }
    const int screen = DefaultScreen(display);
    XVisualInfo* visual = XJChooseVisual(display, screen, m_bDoubleBuffer, m_bStereo, nullptr);
    if (!visual && m_bStereo)
        visual = XJChooseVisual(display, screen, m_bDoubleBuffer, false, nullptr);
    if (!visual)
    {
        std::fprintf(stderr, "ERROR XJChooseVisual\n");
        return nullptr;
    }
    const Colormap colormap = XJGetColormap(display, visual);
    if (colormap == 0)
    {
        std::fprintf(stderr, "ERROR XJGetColormap\n");
        XFree(visual);
        return nullptr;
    }

    // A context made before goes first: its window goes with it.
    if (m_pRenderContext)
    {
        SetView(nullptr);
        m_pRenderContext->Destroy();
        delete m_pRenderContext;
        m_pRenderContext = nullptr;
        xjq_view_widget_impl::Unregister(this);
    }
    const Window oldWindow = m_glWindow;
    // winId() makes Qt create the native window if there is none yet. A WinIdChange raised by this
    // finds m_pRenderContext null, so event() does not start a rebuild inside this one.
    const Window parentWindow = Window(winId());
    XSetWindowAttributes attributes = {};
    // A window whose visual or depth differs from its parent's needs its own border pixel and
    // colormap; with inherited ones the X server answers BadMatch.
    attributes.border_pixel = 0;
    attributes.colormap = colormap;
    // Exposes and the pointer's leaving come to us; the mouse and keys are
    // not selected and so reach Qt's window underneath.
    attributes.event_mask = ExposureMask | LeaveWindowMask;
    // X refuses a window of zero width or height, hence the minimum of 1. The window starts
    // unmapped and waits for SetView to show it.
    const Window window =
        XCreateWindow(display, parentWindow, 0, 0, unsigned(width() > 0 ? width() : 1),
                      unsigned(height() > 0 ? height() : 1), 0, visual->depth, InputOutput,
                      visual->visual, CWBorderPixel | CWColormap | CWEventMask, &attributes);

    // The window manager installs our colormap while the pointer is in the
    // view.
    const Window top = Window(this->window()->winId());
    Window* list = nullptr;
    int count = 0;
    std::vector<Window> windows;
    // Writing the property replaces the whole list, so it is read first. The old window's entry is
    // exchanged in place: A, old, B becomes A, new, B. Without such an entry the new window is
    // appended.
    if (XGetWMColormapWindows(display, top, &list, &count) && list)
    {
        windows.assign(list, list + count);
        XFree(list);
    }
    bool replaced = false;
    for (Window& w : windows)
        if (oldWindow && w == oldWindow)
        {
            w = window;
            replaced = true;
        }
    if (!replaced)
        windows.push_back(window);
    XSetWMColormapWindows(display, top, windows.data(), int(windows.size()));

    if (oldWindow)
        XDestroyWindow(display, oldWindow);
    if (m_pVisual)
        XFree(m_pVisual);
    m_glWindow = window;
    m_colormap = colormap;
    m_pVisual = visual;
    XFlush(display);
    return visual;
}

void XJQAPIViewWidget::ShowGLWindow(bool show)
{
    Display* display = xjq_view_widget_impl::WidgetDisplay();
    if (!display || !m_glWindow)
        return;
    // Without a view the placeholder Qt paints must be seen. With one, Qt
    // keeps no backing store for the widget: its flush would cover what
    // the view drew.
    setAttribute(Qt::WA_PaintOnScreen, show);
    if (show)
        XMapWindow(display, m_glWindow);
    else
        XUnmapWindow(display, m_glWindow);
    XFlush(display);
}

// The current view is detached before the new one is considered, so a refused view leaves the
// widget with its placeholder and not with the earlier view. Null just detaches.
bool XJQAPIViewWidget::SetView(XJView* view)
{
    if (m_pView)
    {
        m_pView->DetachRenderContext();
        m_pView = nullptr;
        ShowGLWindow(false);
        update();
    }
    if (!view)
        return true;
    if (!m_pRenderContext || !m_pRenderContext->IsValid())
        return false;
    // Set before the window is shown, because paintEvent and paintEngine decide by it whether Qt
    // or the view draws.
    m_pView = view;
    view->SetRenderContext(m_pRenderContext);
    view->SetViewport(0, 0, width(), height());
    ShowGLWindow(true);
    update();
    return true;
}

bool XJQAPIViewWidget::CreateView(int id)
{
    XJViewManager* views = GetViewManager();
    if (!views)
        return false;
    // A view that was allocated but is not complete is deleted and reported like a failed
    // allocation.
    auto* view = new (std::nothrow) XJView(-1);
    if (view && !view->IsComplete())
    {
        delete view;
        view = nullptr;
    }
    if (!view)
        return XJAllocationError("XJQAPIViewWidget::CreateView", "XJQAPIViewWidget", __LINE__);
    if (id == -1)
        id = views->GetFreeViewID();
    view->SetID(id);
    // At -1 the manager has not taken the view, so it is deleted here. Once added it stays with
    // the manager, even if SetView then returns false.
    if (views->AddView(view) == -1)
    {
        delete view;
        return false;
    }
    return SetView(view);
}

void XJQAPIViewWidget::DeleteView()
{
    // SetView(nullptr) clears m_pView, so the pointer is kept for the manager. Without a manager
    // the view is just detached.
    XJView* view = m_pView;
    if (!view)
        return;
    SetView(nullptr);
    if (XJViewManager* views = GetViewManager())
        views->DeleteView(view);
}

void XJQAPIViewWidget::ActivateView()
{
    XJViewManager* views = GetViewManager();
    // Returning early for the view that is already current keeps the signal to real changes.
    if (!m_pView || !views || views->GetCurrentViewID() == m_pView->GetID())
        return;
    views->SetCurrentViewByID(m_pView->GetID(), true);
    emit signalActiveViewChanged();
}

XJCorvexAPIInstance* XJQAPIViewWidget::GetAPIInstance()
{
    XJQApplication* app = XJQApplication::Instance();
    return app ? app->GetAPIInstance() : nullptr;
}

const XJCorvexAPIInstance* XJQAPIViewWidget::GetAPIInstanceConst() const
{
    const XJQApplication* app = XJQApplication::Instance();
    return app ? app->GetAPIInstance() : nullptr;
}

XJViewManager* XJQAPIViewWidget::GetViewManager()
{
    XJCorvexAPIInstance* instance = GetAPIInstance();
    XJDisplayManager* display = instance ? instance->GetDisplayManager() : nullptr;
    return display ? display->GetViewManager() : nullptr;
}

const XJViewManager* XJQAPIViewWidget::GetViewManagerConst() const
{
    const XJCorvexAPIInstance* instance = GetAPIInstanceConst();
    const XJDisplayManager* display = instance ? instance->GetDisplayManager() : nullptr;
    return display ? display->GetViewManager() : nullptr;
}

// QWidget::setGeometry is not virtual, so calls through a QWidget pointer, as layouts make, do not
// pass through this suppression.
void XJQAPIViewWidget::setGeometry(int x, int y, int w, int h)
{
    SuspendPainting();
    QWidget::setGeometry(x, y, w, h);
    // update() queues the paint instead of running it, so it comes after ResumePainting and is not
    // suppressed.
    update();
    ResumePainting();
}

// Left plus right (3) counts as the middle button (4): both give 3, or 2 when shift is held or
// walking is not allowed. Left plus middle (5) falls to the default and gives 4.
int XJQAPIViewWidget::NavigationModeFor(int buttons, bool shift, bool allowWalk)
{
    int mode = 4;
    switch (buttons & 7)
    {
    case 1:
        mode = 0;
        break;
    case 2:
        mode = 1;
        break;
    case 3:
    case 4:
        mode = 3;
        break;
    default:
        break;
    }
    if (mode == 3 && (shift || !allowWalk))
        mode = 2;
    return mode;
}

bool XJQAPIViewWidget::HandleExpose(unsigned long window)
{
    for (XJQAPIViewWidget* widget : xjq_view_widget_impl::Registry())
        if (widget->m_glWindow == window)
        {
            widget->update();
            return true;
        }
    return false;
}

bool XJQAPIViewWidget::HandleLeave(unsigned long window)
{
    for (XJQAPIViewWidget* widget : xjq_view_widget_impl::Registry())
        if (widget->m_glWindow == window)
        {
            QEvent leave(QEvent::Leave);
            // The loop is left right after this call, so a leave handler that adds or removes view
            // widgets does not upset the iteration.
            QCoreApplication::sendEvent(widget, &leave);
            return true;
        }
    return false;
}

void XJQAPIViewWidget::mousePressEvent(QMouseEvent* event)
{
    if (!m_pView)
        return;
    ActivateView();
    // A slot on signalActiveViewChanged may have taken the view away, so it is checked again. With
    // mouse navigation off, a press still activates the view.
    if (!m_bMouseNavigation || !m_pView)
        return;
    // buttons() reports every button held, not just the one pressed: right pressed while left is
    // down gives 3, and navigation starts anew in the mode for both.
    int buttons = 0;
    if (event->buttons() & Qt::LeftButton)
        buttons |= 1;
    if (event->buttons() & Qt::RightButton)
        buttons |= 2;
    if (event->buttons() & Qt::MiddleButton)
        buttons |= 4;
    XJNavigationHandler* navigation = m_pView->GetNavigationHandler();
    if (!navigation)
        return;
    const int mode = NavigationModeFor(buttons, (event->modifiers() & Qt::ShiftModifier) != 0,
                                       navigation->GetAllowWalk());
    navigation->StartNavigation(mode, event->x(), event->y());
}

void XJQAPIViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pView || !m_pView->GetNavigationHandler())
        return;
    m_pView->GetNavigationHandler()->OnMouseMove(event->x(), event->y(), true);
}

void XJQAPIViewWidget::mouseReleaseEvent(QMouseEvent*)
{
    if (!m_pView || !m_bMouseNavigation || !m_pView->GetNavigationHandler())
        return;
    m_pView->GetNavigationHandler()->EndNavigation(true);
}

void XJQAPIViewWidget::paintEvent(QPaintEvent*)
{
    // ResumePainting does not make up for a paint skipped here; whoever suspends painting has to
    // call update(), as setGeometry does.
    if (m_iPaintSuppression > 0)
        return;
    if (m_pView)
    {
        m_pView->Draw(false, false);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    if (!m_placeholder.IsBlank())
    {
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, width() - 1, height() - 1),
                         Qt::AlignHCenter | Qt::AlignVCenter,
                         QString::fromLocal8Bit(~m_placeholder));
    }
}

bool XJQAPIViewWidget::event(QEvent* event)
{
    // Qt may replace the widget's own window (our GL window goes with it):
    // the GL window and the context are made again and the view moves over.
    if (event->type() == QEvent::WinIdChange && m_pRenderContext)
    {
        XJView* view = m_pView;
        // The view is detached while its old context still exists. With m_pRenderContext and
        // m_glWindow cleared, CreateRenderContext starts afresh and does not destroy a window id
        // that is no longer valid. If it fails, the view stays detached.
        SetView(nullptr);
        xjq_view_widget_impl::Unregister(this);
        m_pRenderContext->Destroy();
        delete m_pRenderContext;
        m_pRenderContext = nullptr;
        m_glWindow = 0; // gone with its parent
        if (CreateRenderContext(m_bDoubleBuffer, 0, m_bStereo) && view)
            SetView(view);
    }
    return QWidget::event(event);
}

QPaintEngine* XJQAPIViewWidget::paintEngine() const
{
    // Qt expects a null engine from a WA_PaintOnScreen widget drawn without QPainter; the
    // placeholder needs the usual one.
    return m_pView ? nullptr : QWidget::paintEngine();
}

void XJQAPIViewWidget::resizeEvent(QResizeEvent*)
{
    Display* display = xjq_view_widget_impl::WidgetDisplay();
    if (display && m_glWindow)
    {
        // X does not resize a child window along with its parent, so it is done here, with the
        // same minimum of 1 as at creation.
        XResizeWindow(display, m_glWindow, unsigned(width() > 0 ? width() : 1),
                      unsigned(height() > 0 ? height() : 1));
        XFlush(display);
    }
    if (m_pView)
        m_pView->SetViewport(0, 0, width(), height());
}
