/*
 * Connects the Qt event loop with the engine. X events enter through nativeEventFilter and
 * x11EventFilter, which hand exposes and pointer leaves to static handlers and turn the engine
 * timer's client message into OnTimer. Qt events pass eventFilter, which starts idle runs and
 * keeps the masked modifier and button state in statics shared by the whole program. InitAPI has
 * to succeed before setMainWidget, since the timer window is set on the engine instance, which
 * CloseAPI deletes. An X connection opened here for an off-screen platform outlives CloseAPI and
 * is closed by the destructor.
 */
#include "XJQApplication.h"


#include "XJOCorvexAPIInstance.h"
#include "XJODisplayManager.h"
#include "XJOGlobals.h"
#include "XJOTimerControl.h"
#include "XJOViewManager.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QX11Info>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

// Xlib names of event types clash with QEvent's; not used here.
#undef KeyPress
#undef KeyRelease

// Qt's own count of posted events not yet delivered (exported by QtCore).
Q_CORE_EXPORT uint qGlobalPostedEventsCount();

int XJQApplication::s_modifierMask = 0;
// Buttons are tracked from the start, modifiers only once a mask is set. As this mask is not 0,
// the first UpdateEventFilter installs the filter unless the mask was cleared before.
int XJQApplication::s_buttonMask =
    XJQApplication::LeftButton | XJQApplication::RightButton | XJQApplication::MidButton;
int XJQApplication::s_modifiers = 0;
int XJQApplication::s_buttons = 0;
int XJQApplication::s_previousButtons = 0;
XJQApplication::ExposeHandler XJQApplication::s_exposeHandler = nullptr;
XJQApplication::ExposeHandler XJQApplication::s_leaveHandler = nullptr;

namespace xjq_application_impl
{
// The X connection the engine runs on when Qt itself does not draw on X
// (an off-screen platform): opened here, closed with the engine.
Display* s_ownDisplay = nullptr;

int ModifierBits(Qt::KeyboardModifiers modifiers)
{
    int bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= XJQApplication::ShiftButton;
    if (modifiers & Qt::ControlModifier)
        bits |= XJQApplication::ControlButton;
    if (modifiers & Qt::AltModifier)
        bits |= XJQApplication::AltButton;
    if (modifiers & Qt::MetaModifier)
        bits |= XJQApplication::MetaButton;
    return bits;
}

int ButtonBits(Qt::MouseButtons buttons)
{
    int bits = 0;
    if (buttons & Qt::LeftButton)
        bits |= XJQApplication::LeftButton;
    if (buttons & Qt::RightButton)
        bits |= XJQApplication::RightButton;
    if (buttons & Qt::MiddleButton)
        bits |= XJQApplication::MidButton;
    return bits;
}

// The modifiers held once a key event is through: the event of a modifier
// key itself changes them, whatever the platform reported.
int ModifiersAfterKey(const QKeyEvent* event)
{
    int bits = ModifierBits(event->modifiers());
    int own = 0;
    switch (event->key())
    {
    case Qt::Key_Shift:
        own = XJQApplication::ShiftButton;
        break;
    case Qt::Key_Control:
        own = XJQApplication::ControlButton;
        break;
    case Qt::Key_Alt:
        own = XJQApplication::AltButton;
        break;
    case Qt::Key_Meta:
        own = XJQApplication::MetaButton;
        break;
    default:
        break;
    }
    // With Control held and Shift released, a reported 0x300 loses 0x100 and leaves 0x200;
    // pressing Shift adds 0x100 even if the report lacks it.
    if (event->type() == QEvent::KeyPress)
        bits |= own;
    else
        bits &= ~own;
    return bits;
}
} // namespace xjq_application_impl

XJQApplication::XJQApplication(int& argc, char** argv)
    : QApplication(argc, argv), m_bIdleProcessingEnabled(false), m_bAPIReady(false),
      m_pAPIInstance(nullptr), m_bEventFilterInstalled(false), m_bIdleTimerPending(false),
      m_pMainWidget(nullptr)
{
    m_applicationDir = XJString(QApplication::applicationDirPath().toLocal8Bit().constData());
    installNativeEventFilter(this);
}

XJQApplication::~XJQApplication()
{
    // The engine is not deleted here: CloseAPI has to run first, as the engine was given the
    // connection that is closed below.
    removeNativeEventFilter(this);
    if (xjq_application_impl::s_ownDisplay)
    {
        XCloseDisplay(xjq_application_impl::s_ownDisplay);
        xjq_application_impl::s_ownDisplay = nullptr;
    }
}

XJQApplication* XJQApplication::Instance()
{
    return qobject_cast<XJQApplication*>(QCoreApplication::instance());
}

bool XJQApplication::InitAPI()
{
    using namespace xjq_application_impl;
    Display* display = QX11Info::isPlatformX11() ? QX11Info::display() : nullptr;
    if (!display)
    {
        if (!s_ownDisplay)
            s_ownDisplay = XOpenDisplay(nullptr);
        display = s_ownDisplay;
    }
    // A null display makes the engine's Init fail and report it.
    XJCorvexAPIInstance* instance = XJAPIInitCorvexAPI(display);
    if (!instance)
        return false;
    m_pAPIInstance = instance;
    m_bAPIReady = true;
    UpdateEventFilter();
    return true;
}

void XJQApplication::CloseAPI()
{
    delete m_pAPIInstance;
    m_pAPIInstance = nullptr;
    m_bAPIReady = false;
    // The widget is only forgotten, not deleted. After a new InitAPI setMainWidget has to be
    // called again, to give the new instance its timer window.
    m_pMainWidget = nullptr;
    // The connection of our own stays open for the application's life: a
    // later InitAPI reuses it, and an X server under load refuses new
    // connections now and then.
}

void XJQApplication::setMainWidget(QWidget* widget)
{
    m_pMainWidget = widget;
    // winId makes Qt create the native window if the widget has none yet, so the engine gets a
    // real X window id.
    if (widget && m_pAPIInstance)
        m_pAPIInstance->SetTimerWindow(static_cast<XJXWindow>(widget->winId()));
}

bool XJQApplication::nativeEventFilter(const QByteArray& eventType, void* message, long*)
{
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    return x11EventFilter(message);
}

bool XJQApplication::x11EventFilter(void* xcbEvent)
{
    const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
    // The top bit of response_type marks events that came through SendEvent, so it is masked off:
    // a client message, type 33, then arrives as 161 and still compares equal.
    if (event && (event->response_type & 0x7f) == XCB_EXPOSE)
    {
        if (s_exposeHandler)
            s_exposeHandler(reinterpret_cast<const xcb_expose_event_t*>(event)->window);
        return false;
    }
    if (event && (event->response_type & 0x7f) == XCB_LEAVE_NOTIFY)
    {
        if (s_leaveHandler)
            s_leaveHandler(reinterpret_cast<const xcb_leave_notify_event_t*>(event)->event);
        return false;
    }
    if (!event || (event->response_type & 0x7f) != XCB_CLIENT_MESSAGE || !m_bAPIReady ||
        !m_pAPIInstance)
        return false;
    XJDisplayManager* display = m_pAPIInstance->GetDisplayManager();
    XJViewManager* views = display ? display->GetViewManager() : nullptr;
    XJTimerControl* timer = views ? views->GetTimerControl() : nullptr;
    if (!timer)
        return false;
    const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
    // An atom of 0 is X's None; without the first test a message of type 0 would count as a tick.
    if (timer->GetMessageAtom() == 0 || message->type != timer->GetMessageAtom())
        return false;
    OnTimer();
    return true;
}

bool XJQApplication::OnTimer()
{
    XJDisplayManager* display = m_pAPIInstance ? m_pAPIInstance->GetDisplayManager() : nullptr;
    XJViewManager* views = display ? display->GetViewManager() : nullptr;
    return views ? views->OnTimer() : false;
}

bool XJQApplication::OnIdle(int)
{
    // Ends the idle run after step 0; a derived class returns true for as long as it has more
    // work.
    return false;
}

bool XJQApplication::IsIdleTriggerEvent(QEvent*)
{
    return true;
}

void XJQApplication::StartIdleTimer()
{
    if (!m_bIdleProcessingEnabled || m_bIdleTimerPending)
        return;
    // Until the slot clears this, further events add no timer: 50 events handled before it fires
    // give one idle run.
    m_bIdleTimerPending = true;
    QTimer::singleShot(0, this, SLOT(slotIdleTimerReceived()));
}

void XJQApplication::slotIdleTimerReceived()
{
    // Cleared before the work, so that an event handled during OnIdle can ask for the next run;
    // cleared afterwards, that request would be lost.
    m_bIdleTimerPending = false;
    for (int step = 0;; ++step)
    {
        if (!OnIdle(step))
            break;
        // The count of posted events, not the dispatcher's answer: the glib
        // dispatcher reports work pending while it dispatches this very
        // slot, which would cut every idle run to one step.
        if (qGlobalPostedEventsCount() > 0)
            break;
    }
}

void XJQApplication::UpdateEventFilter()
{
    // A derived class that changes m_bIdleProcessingEnabled has to call this itself, as setting
    // the field installs nothing. Installed on the application object, the filter sees events for
    // other objects too, not just its own.
    const bool needed = m_bIdleProcessingEnabled || s_modifierMask != 0 || s_buttonMask != 0;
    if (needed && !m_bEventFilterInstalled)
    {
        installEventFilter(this);
        m_bEventFilterInstalled = true;
    }
    else if (!needed && m_bEventFilterInstalled)
    {
        removeEventFilter(this);
        m_bEventFilterInstalled = false;
    }
}

void XJQApplication::SetKeyboardModifierMask(int mask)
{
    s_modifierMask = mask;
    if (XJQApplication* app = Instance())
        app->UpdateEventFilter();
}

void XJQApplication::SetMouseButtonMask(int mask)
{
    s_buttonMask = mask;
    if (XJQApplication* app = Instance())
        app->UpdateEventFilter();
}

bool XJQApplication::eventFilter(QObject*, QEvent* event)
{
    using namespace xjq_application_impl;
    if (m_bIdleProcessingEnabled && !m_bIdleTimerPending && IsIdleTriggerEvent(event))
        StartIdleTimer();
    if (s_modifierMask == 0 && s_buttonMask == 0)
        return false;

    int modifiers = s_modifiers;
    int buttons = s_buttons;
    switch (event->type())
    {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // buttons() is the state after the event, so a release no longer holds its button. Bits
        // outside the mask are dropped here and raise no signal.
        buttons = ButtonBits(static_cast<QMouseEvent*>(event)->buttons()) & s_buttonMask;
        break;
    case QEvent::MouseMove:
        // Moves carry the modifiers too, which catches up with a key pressed or released while no
        // window of the program had the keyboard.
        modifiers = ModifierBits(static_cast<QMouseEvent*>(event)->modifiers()) & s_modifierMask;
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        modifiers = ModifiersAfterKey(static_cast<QKeyEvent*>(event)) & s_modifierMask;
        break;
    default:
        return false;
    }
    if (modifiers != s_modifiers)
    {
        // Stored before the signal, so that slots read the new state from the getters. Qt may pass
        // the same event here again for a parent widget; the values are then equal and no second
        // signal follows.
        s_modifiers = modifiers;
        emit signalKeyboardModifiersChanged();
    }
    if (buttons != s_buttons)
    {
        // Holding the left button and then pressing the right one gives 0x1 as previous and 0x3 as
        // current state.
        s_previousButtons = s_buttons;
        s_buttons = buttons;
        emit signalMouseButtonStateChanged();
    }
    return false;
}
