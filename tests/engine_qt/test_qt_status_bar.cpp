// The status bar as progress reporter, nested busy operations, the stop
// button and the input swallowed during reports.
#include "qt_test_app.h"

#include "XJQStatusBar.h"

#include "XJOString.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QTimer>

namespace test_qt_status_bar
{

// A main window with the engine status bar, made the application's main
// widget for the test.
struct MainWindow
{
    // The window is a member, so it is destroyed only after the destructor body has run.
    QMainWindow window;
    // Not owned here: the window is the bar's parent and deletes it. Null when engineBar is false.
    XJQStatusBar* bar;
    explicit MainWindow(bool engineBar = true)
    {
        bar = engineBar ? new XJQStatusBar(&window, "status") : nullptr;
        if (bar)
            window.setStatusBar(bar);
        // Busy operations are handed no bar. They reach it through the application's main widget,
        // so this must come before the first one is made.
        qt_test_app::App()->setMainWidget(&window);
        window.show();
    }
    // Clears the application's pointer while the window still exists, so it never points to a
    // destroyed widget.
    ~MainWindow() { qt_test_app::App()->setMainWidget(nullptr); }
};

TEST(QtStatusBar, NestedOperationsShowTheOuterUntilItEnds)
{
    QT_TEST_REQUIRE_APP();
    MainWindow m;
    auto* progress = m.bar->GetProgressBar();
    auto* stop = m.bar->GetStopButton();
    EXPECT_TRUE(progress->isHidden());
    {
        XJQBusyOperation outer(false, true, false, true);
        EXPECT_TRUE(progress->isHidden());
        // Unshown, the reporter is there but reports nothing and never stops.
        ASSERT_EQ(outer.GetProgress(), static_cast<XJProgress*>(m.bar));
        XJProgress::SetPercent(outer.GetProgress(), 40);
        // The 40 was dropped: -1 is what a QProgressBar starting at 0 holds until a value is set.
        EXPECT_EQ(progress->value(), -1);
        EXPECT_FALSE(XJProgress::IsCancelled(outer.GetProgress()));
        {
            XJQBusyOperation inner;
            // The outer operation was unshown, so this one brings the progress bar up.
            EXPECT_FALSE(progress->isHidden());
            EXPECT_TRUE(stop->isHidden());
            {
                // Inner records never change what is shown.
                XJQBusyOperation third(true, false, true, false);
                // The third argument asks for the stop button, but an operation is already shown,
                // so the button stays hidden.
                EXPECT_TRUE(stop->isHidden());
            }
            XJProgress::SetPercent(inner.GetProgress(), 30);
            EXPECT_EQ(progress->value(), 30);
            XJProgress::MessageText(inner.GetProgress(), "loading");
            EXPECT_EQ(m.bar->currentMessage(), QStringLiteral("loading"));
        }
        // The end of the inner operation does not hide the bar again; that waits for the outer
        // one.
        EXPECT_FALSE(progress->isHidden());
    }
    EXPECT_TRUE(progress->isHidden());
    EXPECT_EQ(m.bar->currentMessage(), QString());
}

TEST(QtStatusBar, CancelStopsALongJobUntilTheOperationEnds)
{
    QT_TEST_REQUIRE_APP();
    MainWindow m;
    int steps = 0;
    {
        XJQBusyOperation busy(true, true, true, false);
        XJProgress* progress = busy.GetProgress();
        EXPECT_FALSE(m.bar->GetStopButton()->isHidden());
        // The click arrives from the event loop that a report runs.
        QTimer::singleShot(0, m.bar->GetStopButton(), &QPushButton::click);
        // The bound ends the test even if the click never arrives; steps stays below 1000 only
        // through the break.
        for (; steps < 1000; ++steps)
        {
            XJProgress::SetStep(progress, steps, 1000);
            if (XJProgress::IsCancelled(progress))
                break;
        }
        EXPECT_LT(steps, 1000);
        // A second query still answers true: asking does not use up the cancel.
        EXPECT_TRUE(XJProgress::IsCancelled(progress));
    }
    EXPECT_TRUE(m.bar->GetStopButton()->isHidden());
    EXPECT_FALSE(XJProgress::IsCancelled(m.bar));
    // A new operation on the same bar must start without the earlier cancel.
    XJQBusyOperation next(true, false, true, false);
    EXPECT_FALSE(XJProgress::IsCancelled(next.GetProgress()));
}

TEST(QtStatusBar, InputIsSwallowedDuringReportsWhileTimersRun)
{
    QT_TEST_REQUIRE_APP();
    MainWindow m;
    auto* edit = new QLineEdit(&m.window);
    m.window.setCentralWidget(edit);
    auto postKey = [edit]
    {
        // Posted, not sent, so the key waits in the queue until something processes events. Qt
        // takes ownership of the event and deletes it.
        QCoreApplication::postEvent(
            edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
    };
    {
        XJQBusyOperation busy;
        bool fired = false;
        // Timer and key are both pending when the report below runs its events: the timer fires,
        // the key is discarded.
        QTimer::singleShot(0, [&fired] { fired = true; });
        postKey();
        XJProgress::SetPercent(busy.GetProgress(), 50);
        EXPECT_TRUE(fired);
        EXPECT_EQ(edit->text(), QString());
    }
    // Outside a report keys arrive again.
    postKey();
    QCoreApplication::processEvents();
    // Exactly one "x" shows that the first key was dropped and not merely delayed, which would
    // give "xx" here.
    EXPECT_EQ(edit->text(), QStringLiteral("x"));
}

TEST(QtStatusBar, WithoutEngineStatusBarNothingIsShown)
{
    QT_TEST_REQUIRE_APP();
    MainWindow m(false);
    EXPECT_EQ(XJQGetStatusBar(), nullptr);
    // Qt made its own plain status bar on the way.
    EXPECT_NE(m.window.findChild<QStatusBar*>(), nullptr);
    XJQBusyOperation busy;
    // Without an engine bar the reporter is null, and the static XJProgress calls accept that: a
    // null reporter is never cancelled.
    EXPECT_EQ(busy.GetProgress(), nullptr);
    EXPECT_FALSE(XJProgress::IsCancelled(busy.GetProgress()));

    // From here there is no main widget at all, and the lookup must cope with that too. The
    // operation above ends in this state.
    qt_test_app::App()->setMainWidget(nullptr);
    EXPECT_EQ(XJQGetStatusBar(), nullptr);
}

TEST(QtStatusBar, StatesAndMessages)
{
    QT_TEST_REQUIRE_APP();
    MainWindow m;
    m.bar->ShowState(0);
    EXPECT_EQ(m.bar->currentMessage(), QStringLiteral("Ready"));
    m.bar->ShowState(2);
    EXPECT_EQ(m.bar->currentMessage(), QStringLiteral("Ready"));
    m.bar->ShowState(1);
    EXPECT_EQ(m.bar->currentMessage(), QStringLiteral("Busy"));
    m.bar->Message("kept", -5);
    EXPECT_EQ(m.bar->currentMessage(), QStringLiteral("kept"));
    m.bar->Message(XJString("brief"), 20);
    EXPECT_EQ(m.bar->currentMessage(), QStringLiteral("brief"));
    // The 20 ms run out only while events are processed, hence the wait. The bar then goes empty
    // and does not return to "kept".
    EXPECT_TRUE(qt_test_app::WaitFor([&] { return m.bar->currentMessage().isEmpty(); }));
}

TEST(QtStatusBar, WaitCursorsStack)
{
    QT_TEST_REQUIRE_APP();
    // Override cursors are one stack for the whole application, so one left over from elsewhere
    // would spoil the last check.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        XJQWaitCursor outer;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            XJQWaitCursor inner;
        }
        // The inner cursor's end takes off only its own entry.
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace test_qt_status_bar
