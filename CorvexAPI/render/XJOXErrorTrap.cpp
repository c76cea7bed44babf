/*
 * Swaps Xlib's error handler for one that counts errors, and posts Expose events. The count and
 * first code are globals because Xlib passes its handler only the display and the event. A trap
 * installs the handler when built and puts the earlier one back when destroyed, so nested traps
 * must end in reverse order.
 */
#include "XJOXErrorTrap.h"

#include <X11/Xlib.h>

namespace xjxerror_trap
{
int g_iCount = 0;
int g_iFirstCode = 0;

int Count(Display*, XErrorEvent* event)
{
    if (g_iCount++ == 0)
        g_iFirstCode = event ? event->error_code : 0;
    return 0;
}
} // namespace xjxerror_trap

XJXErrorTrap::XJXErrorTrap(_XDisplay* display) : m_pDisplay(display), m_pPrevious(nullptr)
{
    // Nested traps keep the outer one's count.
    m_iPreviousCount = xjxerror_trap::g_iCount;
    m_iPreviousCode = xjxerror_trap::g_iFirstCode;
    if (m_pDisplay)
        XSync(m_pDisplay, False);
    xjxerror_trap::g_iCount = 0;
    xjxerror_trap::g_iFirstCode = 0;
    m_pPrevious = reinterpret_cast<void*>(XSetErrorHandler(xjxerror_trap::Count));
}

XJXErrorTrap::~XJXErrorTrap()
{
    // Errors still on their way must arrive while Count is installed.
    if (m_pDisplay)
        XSync(m_pDisplay, False);
    XSetErrorHandler(reinterpret_cast<XErrorHandler>(m_pPrevious));
    // An outer count of 2 and an inner one of 3 leave 5, with the outer trap's first code.
    xjxerror_trap::g_iCount += m_iPreviousCount;
    if (m_iPreviousCount)
        xjxerror_trap::g_iFirstCode = m_iPreviousCode;
}

bool XJXErrorTrap::Failed()
{
    if (m_pDisplay)
        XSync(m_pDisplay, False);
    return xjxerror_trap::g_iCount != 0;
}

int XJXErrorTrap::GetFirstErrorCode() const
{
    return xjxerror_trap::g_iFirstCode;
}

bool XJSendExposeEvent(_XDisplay* display, unsigned long window)
{
    if (!display || !window)
        return false;
    XEvent event;
    event.xexpose = XExposeEvent();
    event.xexpose.type = Expose;
    event.xexpose.display = display;
    event.xexpose.window = window;
    // With an empty event mask the server sends the event to the client that created the window.
    const Status sent = XSendEvent(display, window, True, 0, &event);
    XFlush(display);
    return sent != 0;
}
