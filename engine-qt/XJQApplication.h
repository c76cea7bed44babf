// The Qt application of the engine: owns the one engine instance, turns the
// animation timer's X client message into ticks of the view manager, runs
// idle work after user input and tracks the held modifiers and buttons for
// the whole program.
#ifndef XJQAPPLICATION_H
#define XJQAPPLICATION_H

#include "XJOString.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>

class XJCorvexAPIInstance;
class QWidget;

class XJQApplication : public QApplication, public QAbstractNativeEventFilter
{
    Q_OBJECT

  public:
    // The button and modifier bits the masks and states are kept in.
    enum ButtonState
    {
        LeftButton = 0x1,
        RightButton = 0x2,
        MidButton = 0x4,
        ShiftButton = 0x100,
        ControlButton = 0x200,
        AltButton = 0x400,
        MetaButton = 0x800
    };

    XJQApplication(int& argc, char** argv);
    ~XJQApplication() override;

    bool InitAPI();
    void CloseAPI();
    XJCorvexAPIInstance* GetAPIInstance() { return m_pAPIInstance; }
    const XJCorvexAPIInstance* GetAPIInstance() const { return m_pAPIInstance; }
    bool IsAPIReady() const { return m_bAPIReady; }
    XJString GetApplicationDirPath() const { return m_applicationDir; }

    // Qt 5 has no main widget of its own: the widget's X window receives the
    // timer's messages. Call only after InitAPI succeeded.
    virtual void setMainWidget(QWidget* widget);
    QWidget* mainWidget() const { return m_pMainWidget; }

    // Every X event (an xcb event under Qt 5) passes here first; true when
    // it was consumed.
    virtual bool x11EventFilter(void* xcbEvent);
    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    virtual bool OnTimer();
    virtual bool OnIdle(int step);
    virtual bool IsIdleTriggerEvent(QEvent* event);

    void StartIdleTimer();
    void UpdateEventFilter();
    bool IsEventFilterInstalled() const { return m_bEventFilterInstalled; }
    bool IsIdleTimerPending() const { return m_bIdleTimerPending; }

    static void SetKeyboardModifierMask(int mask);
    static void SetMouseButtonMask(int mask);
    static int GetKeyboardModifierMask() { return s_modifierMask; }
    static int GetMouseButtonMask() { return s_buttonMask; }
    static int GetKeyboardModifiers() { return s_modifiers; }
    static int GetMouseButtons() { return s_buttons; }
    static int GetPreviousMouseButtons() { return s_previousButtons; }

    // The running application, or null when there is none of this class.
    static XJQApplication* Instance();

    // Who hears of the X server's expose events (the view widgets, which
    // install it when the first is made), so that the application does not
    // include its widgets; false from it lets the event go on to Qt.
    using ExposeHandler = bool (*)(unsigned long window);
    static void SetExposeHandler(ExposeHandler handler) { s_exposeHandler = handler; }
    // The same for the pointer leaving a window (Qt drops the crossings of
    // its own windows that a child window of ours covers).
    static void SetLeaveHandler(ExposeHandler handler) { s_leaveHandler = handler; }

  signals:
    void signalKeyboardModifiersChanged();
    void signalMouseButtonStateChanged();

  protected slots:
    void slotIdleTimerReceived();

  protected:
    bool m_bIdleProcessingEnabled;

  private:
    bool m_bAPIReady;
    XJCorvexAPIInstance* m_pAPIInstance;
    bool m_bEventFilterInstalled;
    bool m_bIdleTimerPending;
    XJString m_applicationDir;
    QWidget* m_pMainWidget;

    static int s_modifierMask;
    static int s_buttonMask;
    static int s_modifiers;
    static int s_buttons;
    static int s_previousButtons;
    static ExposeHandler s_exposeHandler;
    static ExposeHandler s_leaveHandler;
};

#endif
