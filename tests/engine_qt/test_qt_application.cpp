// The application's tracking of held keys and buttons and its idle work.
#include "qt_test_app.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>

#include <vector>

namespace test_qt_application
{
using qt_test_app::App;

// Sends events to a plain object and watches what the application's filter makes of them. The
// application, its masks and its held state are shared by the tests, so SetUp puts them into a
// known state and TearDown undoes what would outlive the fixture.
class QtApplication : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QT_TEST_REQUIRE_APP();
        // Off by default, so that the events of the tracking tests start no idle work. The two
        // idle tests switch it on.
        App()->SetIdleProcessing(false);
        // Covers Shift (0x100) and Control (0x200), and leaves Alt out on purpose of the key table
        // below.
        XJQApplication::SetKeyboardModifierMask(0x300);
        XJQApplication::SetMouseButtonMask(7);
        // Back to nothing held before counting.
        Send(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
        SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
        SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
        // The counters are cleared and connected after the releases above, so signals caused by
        // the reset are not counted.
        m_modifierSignals = m_buttonSignals = 0;
        m_connections[0] = QObject::connect(App(), &XJQApplication::signalKeyboardModifiersChanged,
                                            [this] { ++m_modifierSignals; });
        m_connections[1] = QObject::connect(App(), &XJQApplication::signalMouseButtonStateChanged,
                                            [this] { ++m_buttonSignals; });
    }
    void TearDown() override
    {
        // The lambdas capture this fixture, but the application lives on. Left connected, a signal
        // in a later test would write into a destroyed object.
        QObject::disconnect(m_connections[0]);
        QObject::disconnect(m_connections[1]);
        if (App())
            App()->SetIdleProcessing(false);
    }

    void Send(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent event(type, key, modifiers);
        // sendEvent delivers at once, without the event loop, so a test can check the counters
        // right after it.
        QCoreApplication::sendEvent(&m_target, &event);
    }
    // Here buttons is the state after the event, as Qt reports it: a press of the right button
    // with the left one held carries both.
    void SendMouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, QPointF(1, 1), button, buttons, modifiers);
        QCoreApplication::sendEvent(&m_target, &event);
    }

    QObject m_target;
    int m_modifierSignals = 0;
    int m_buttonSignals = 0;
    QMetaObject::Connection m_connections[2];
};

struct KeyStep
{
    QEvent::Type type;
    int key;
    // The modifiers as they were before this key, as in a real event on X11: pressing Shift
    // carries none, releasing it carries Shift. The application has to add or remove the key
    // itself.
    Qt::KeyboardModifiers before;
    // A running total over the steps, not the count of one step.
    int signalsSoFar;
    int modifiersAfter;
};

TEST_F(QtApplication, ModifierKeysEmitOnChangeOnlyForTrackedKeys)
{
    const std::vector<KeyStep> steps = {
        {QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, 1, 0x100},
        {QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier, 2, 0},
        // Alt is not in the mask 0x300: never a signal.
        {QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier, 2, 0},
        {QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier, 2, 0},
        {QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier, 3, 0x200},
        // Another key while Control is held changes nothing.
        {QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, 3, 0x200},
        {QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier, 4, 0},
    };
    for (size_t i = 0; i < steps.size(); ++i)
    {
        Send(steps[i].type, steps[i].key, steps[i].before);
        EXPECT_EQ(m_modifierSignals, steps[i].signalsSoFar) << "step " << i;
        EXPECT_EQ(XJQApplication::GetKeyboardModifiers(), steps[i].modifiersAfter) << "step " << i;
    }
    EXPECT_EQ(m_buttonSignals, 0);
}

TEST_F(QtApplication, ButtonsTrackPreviousStateAndIgnoreDoubleClicks)
{
    SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    SendMouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(m_buttonSignals, 2);
    // Left is 1 and right is 2: after the second press the previous state is 1 and the current one
    // 1 + 2 = 3.
    EXPECT_EQ(XJQApplication::GetPreviousMouseButtons(), 1);
    EXPECT_EQ(XJQApplication::GetMouseButtons(), 3);

    // This event claims no buttons and a held Shift. Neither is taken over: buttons stay 3 and
    // modifiers 0.
    SendMouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    EXPECT_EQ(m_buttonSignals, 2);
    EXPECT_EQ(XJQApplication::GetMouseButtons(), 3);
    EXPECT_EQ(XJQApplication::GetKeyboardModifiers(), 0);

    // A move carries the modifiers, not the buttons.
    SendMouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::ShiftModifier);
    EXPECT_EQ(m_modifierSignals, 1);
    EXPECT_EQ(XJQApplication::GetKeyboardModifiers(), 0x100);
    EXPECT_EQ(XJQApplication::GetMouseButtons(), 3);
}

TEST_F(QtApplication, MasksInstallAndRemoveTheFilter)
{
    // The filter goes once both masks are 0. One non-zero mask is enough to bring it back, as the
    // button mask does below.
    XJQApplication::SetKeyboardModifierMask(0);
    XJQApplication::SetMouseButtonMask(0);
    EXPECT_FALSE(App()->IsEventFilterInstalled());
    // Without the filter nothing is tracked.
    SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(m_buttonSignals, 0);
    XJQApplication::SetMouseButtonMask(7);
    EXPECT_TRUE(App()->IsEventFilterInstalled());
    SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(m_buttonSignals, 1);
}

TEST_F(QtApplication, BurstOfInputStartsOneIdleTimer)
{
    App()->SetIdleProcessing(true);
    App()->idleCalls = 0;
    // With -1 there is no more work after step 0, so one timer means one idle call.
    App()->idleUntilStep = -1;
    App()->postEventAtStep = -1;
    // The loop does not run between these presses, so the timer cannot fire before all five are
    // in.
    for (int i = 0; i < 5; ++i)
        Send(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    EXPECT_TRUE(App()->IsIdleTimerPending());
    ASSERT_TRUE(qt_test_app::WaitFor([] { return App()->idleCalls > 0; }));
    // Gives a second timer, had one been started, the chance to fire before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(App()->idleCalls, 1);
    EXPECT_EQ(App()->lastIdleStep, 0);
    EXPECT_FALSE(App()->IsIdleTimerPending());

    // The next input starts from step 0 again.
    Send(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    ASSERT_TRUE(qt_test_app::WaitFor([] { return App()->idleCalls > 1; }));
    EXPECT_EQ(App()->lastIdleStep, 0);
}

TEST_F(QtApplication, IdleStepsStopWhenAnEventIsPending)
{
    App()->SetIdleProcessing(true);
    App()->idleCalls = 0;
    App()->idleUntilStep = 1000;
    // Work is wanted up to step 1000, but the event posted at step 2 interrupts it: steps 0, 1 and
    // 2 make three calls.
    App()->postEventAtStep = 2;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    // Events left over in the queue would end the idle run too early. The limit of 100 rounds
    // turns a queue that does not empty into a failed assertion instead of a hang.
    for (int i = 0; i < 100 && dispatcher->hasPendingEvents(); ++i)
        QCoreApplication::processEvents();
    ASSERT_FALSE(dispatcher->hasPendingEvents());
    Send(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    ASSERT_TRUE(qt_test_app::WaitFor([] { return App()->idleCalls > 0; }));
    EXPECT_EQ(App()->idleCalls, 3);
    EXPECT_EQ(App()->lastIdleStep, 2);
    // The application is shared, so later tests must not inherit these settings.
    App()->idleUntilStep = -1;
    App()->postEventAtStep = -1;
}

} // namespace test_qt_application
