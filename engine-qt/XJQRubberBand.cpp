/*
 * Tracks a left-button drag and draws a line or rectangle that inverts the pixels beneath it, so
 * drawing the same band again takes it away. Run() blocks in its own event loop with an
 * application-wide event filter; the filter turns mouse and key events into Move() and Stop(), and
 * Stop() ends the loop. The fixed corner is (m_x1, m_y2) and the moving one (m_x2, m_y1), in
 * widget pixels with y downwards. The base draws through Xlib, while the derived band overrides
 * Draw() to use the view's OpenGL context, which the base reaches through virtual calls.
 */
#include "XJQRubberBand.h"

#include "XJQAPIViewWidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QX11Info>

#include "XJODrawContext.h"
#include "XJORenderContextUnix.h"
#include "XJOView.h"

#include <GL/gl.h>

// Xlib names of event types clash with QEvent's; not used here.
#undef KeyPress
#undef KeyRelease

XJQRubberBand::XJQRubberBand()
    : m_pWidget(nullptr), m_bRunning(false), m_x1(0), m_y1(0), m_x2(0), m_y2(0),
      m_bCancelled(false), m_bRectangleMode(true), m_iLineWidth(1), m_iDrawCount(0)
{
}

XJQRubberBand::~XJQRubberBand() = default;

// Returns only when the drag is over, while other events of the application keep being handled.
// The drag's own press must have happened before the call, because the filter takes a further
// press as a cancel. The corners stay set afterwards for GetRect() and the point getters.
bool XJQRubberBand::Run(QWidget* widget, int x, int y, bool rectangleMode, int lineWidth)
{
    m_bRectangleMode = rectangleMode;
    m_iLineWidth = lineWidth;
    m_bCancelled = false;
    Start(widget, x, y);
    qApp->installEventFilter(this);
    while (m_bRunning)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    qApp->removeEventFilter(this);
    return !m_bCancelled;
}

// Keeps a point inside the widget: at width 200 an x of -5 becomes 0 and 250 becomes 199. Without
// a widget, or with one of no size, the result is 0.
void XJQRubberBand::Clamp(int& x, int& y) const
{
    const int maxX = m_pWidget && m_pWidget->width() > 0 ? m_pWidget->width() - 1 : 0;
    const int maxY = m_pWidget && m_pWidget->height() > 0 ? m_pWidget->height() - 1 : 0;
    x = x < 0 ? 0 : (x > maxX ? maxX : x);
    y = y < 0 ? 0 : (y > maxY ? maxY : y);
}

void XJQRubberBand::Start(QWidget* widget, int x, int y)
{
    // Must precede Clamp(), which reads the widget's size.
    m_pWidget = widget;
    m_bRunning = true;
    Clamp(x, y);
    m_x1 = m_x2 = x;
    m_y1 = m_y2 = y;
}

void XJQRubberBand::Move(int x, int y)
{
    // Takes the band away at its old place; this has to happen before the corner changes, since
    // the erasing pass must hit the same pixels.
    Draw();
    Clamp(x, y);
    m_x2 = x;
    // The pointer's y goes to m_y1, not m_y2, which holds the start.
    m_y1 = y;
    Draw();
}

void XJQRubberBand::Stop(bool erase)
{
    m_bRunning = false;
    if (erase)
        Draw();
    // Cleared after the erasing Draw(), which does nothing without a widget.
    m_pWidget = nullptr;
}

void XJQRubberBand::Draw()
{
    if (!m_pWidget)
        return;
    ++m_iDrawCount;
    // Qt 5 paints a widget only inside its paint event: the band goes
    // straight to the X window, exclusive-or as designed.
    Display* display = QX11Info::isPlatformX11() ? QX11Info::display() : nullptr;
    if (!display)
        return;
    const Window window = Window(m_pWidget->winId());
    XGCValues values = {};
    values.function = GXxor;
    values.foreground = WhitePixel(display, DefaultScreen(display));
    values.line_width = m_iLineWidth;
    // Lets the lines run across child windows too, instead of being clipped by them.
    values.subwindow_mode = IncludeInferiors;
    GC gc = XCreateGC(display, window, GCFunction | GCForeground | GCLineWidth | GCSubwindowMode,
                      &values);
    if (m_bRectangleMode)
    {
        XDrawLine(display, window, gc, m_x1, m_y2, m_x2, m_y2);
        XDrawLine(display, window, gc, m_x2, m_y2, m_x2, m_y1);
        XDrawLine(display, window, gc, m_x2, m_y1, m_x1, m_y1);
        XDrawLine(display, window, gc, m_x1, m_y1, m_x1, m_y2);
    }
    else
        XDrawLine(display, window, gc, m_x1, m_y2, m_x2, m_y1);
    XFreeGC(display, gc);
    XFlush(display);
}

void XJQRubberBand::GetRect(int& x1, int& y1, int& x2, int& y2) const
{
    // Sorts the corners whichever way the drag went. From (50, 80) to (20, 30) the result is 20,
    // 80, 50, 30.
    x1 = m_x1 < m_x2 ? m_x1 : m_x2;
    y1 = m_y1 > m_y2 ? m_y1 : m_y2;
    x2 = m_x1 > m_x2 ? m_x1 : m_x2;
    y2 = m_y1 < m_y2 ? m_y1 : m_y2;
}

void XJQRubberBand::GetStartPoint(int& x, int& y) const
{
    x = m_x1;
    y = m_y2;
}

void XJQRubberBand::GetEndPoint(int& x, int& y) const
{
    x = m_x2;
    y = m_y1;
}

// Events that belong to the drag are consumed by returning true, so no widget reacts to them; the
// rest pass through.
bool XJQRubberBand::eventFilter(QObject*, QEvent* event)
{
    if (!m_bRunning)
        return false;
    switch (event->type())
    {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_bCancelled = true;
        Stop(true);
        return true;
    case QEvent::MouseButtonRelease:
        // The release does not move the band: the result is where the last mouse move left it.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            m_bCancelled = true;
        Stop(true);
        return true;
    case QEvent::MouseMove:
    {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() & Qt::LeftButton)
        {
            // The filter sits on the application, so the event may be addressed to another widget;
            // global coordinates are the ones that can be mapped to the band's widget.
            const QPoint p = m_pWidget->mapFromGlobal(mouse->globalPos());
            Move(p.x(), p.y());
        }
        else
        {
            // A move without the left button held means its release went unseen, so the drag is
            // given up.
            m_bCancelled = true;
            Stop(true);
        }
        return true;
    }
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return false;
        m_bCancelled = true;
        Stop(true);
        return true;
    default:
        return false;
    }
}

XJQAPIViewRubberBand::XJQAPIViewRubberBand() : m_pViewWidget(nullptr) {}

bool XJQAPIViewRubberBand::RunRectangle(XJQAPIViewWidget* widget, int x, int y)
{
    m_pViewWidget = widget;
    return Run(widget, x, y, true, 1);
}

bool XJQAPIViewRubberBand::RunLine(XJQAPIViewWidget* widget, int x, int y)
{
    m_pViewWidget = widget;
    return Run(widget, x, y, false, 1);
}

void XJQAPIViewRubberBand::Move(int x, int y)
{
    XJQRubberBand::Move(x, y);
    if (m_pViewWidget && m_pViewWidget->GetRenderContext() &&
        m_pViewWidget->GetRenderContext()->IsCurrent())
        glFlush();
}

void XJQAPIViewRubberBand::Stop(bool erase)
{
    // The base erases through the virtual Draw(), which still needs m_pViewWidget; clearing it
    // first would leave the band on screen.
    XJQRubberBand::Stop(erase);
    m_pViewWidget = nullptr;
}

void XJQAPIViewRubberBand::Draw()
{
    if (!m_pViewWidget)
        return;
    ++m_iDrawCount;
    XJRenderContextUnix* context = m_pViewWidget->GetRenderContext();
    XJView* view = m_pViewWidget->GetView();
    if (!context || !view || !context->MakeCurrent())
        return;
    XJDrawContext* draw = view->GetDrawContext();
    if (!draw)
        return;
    // Kept because the viewport is widened to the whole widget below and put back at the end.
    const XJIntPair origin = draw->GetViewportOrigin();
    const XJIntPair size = draw->GetViewportSize();
    draw->SetDepthTest(false);
    const int w = m_pViewWidget->width();
    const int h = m_pViewWidget->height();
    // The band goes onto the image already shown, so the scene need not be redrawn for each move.
    glDrawBuffer(GL_FRONT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, w, 0, h, -1, 1);
    glViewport(0, 0, w, h);
    glEnable(GL_COLOR_LOGIC_OP);
    glLogicOp(GL_XOR);
    glColor3f(1, 1, 1);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    if (m_bRectangleMode)
        glRectf(float(m_x1), float(h - m_y2), float(m_x2), float(h - m_y1));
    else
    {
        glBegin(GL_LINES);
        glVertex2f(float(m_x1), float(h - m_y2));
        glVertex2f(float(m_x2), float(h - m_y1));
        glEnd();
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glFlush();
    glDisable(GL_COLOR_LOGIC_OP);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glDrawBuffer(GL_BACK);
    draw->SetViewport(origin.first, origin.second, size.first, size.second, 0);
    draw->SetDepthTest(true);
}
