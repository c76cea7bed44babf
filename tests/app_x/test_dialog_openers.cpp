// The main window's find, print and update entries on the X display: each
// action is there under its name and opens its own dialog, with the frame,
// caption and name the entry gives it; the print entry stays disabled.
#include <gtest/gtest.h>

#include "main_window_test.h"

#include "NGSettings.h"
#include "NGUpdateDialog.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <functional>

namespace test_dialog_openers
{
// What the modal dialog that came up was, read before it is closed.
struct Seen
{
    QString className;
    QString objectName;
    QString caption;
    QString status;
    bool parentIsWindow = false;
    Qt::WindowFlags flags;
};

// Polls for the modal dialog, notes it and rejects it; gives up (and the
// test fails on an empty record) after 4 s so nothing hangs.
void NoteAndClose(
    QWidget* window, Seen* seen,
    std::function<bool(QDialog*)> ready = [](QDialog*) { return true; })
{
    auto* timer = new QTimer;
    auto* tries = new int(0);
    QObject::connect(timer, &QTimer::timeout,
                     [=]()
                     {
                         auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                         if ((!dialog || !ready(dialog)) && ++*tries < 200)
                             return;
                         timer->stop();
                         timer->deleteLater();
                         delete tries;
                         if (!dialog)
                             return;
                         seen->className = QString::fromLatin1(dialog->metaObject()->className());
                         seen->objectName = dialog->objectName();
                         seen->caption = dialog->windowTitle();
                         seen->parentIsWindow = dialog->parentWidget() == window;
                         seen->flags = dialog->windowFlags();
                         if (auto* update = qobject_cast<NGUpdateDialog*>(dialog))
                             seen->status = update->GetStatus();
                         dialog->reject();
                     });
    timer->start(20);
}

class DialogOpeners : public main_window_test::MainWindowTest
{
  protected:
    void SetUp() override
    {
        // The update check must not leave the machine: a closed local port.
        if (app_test_env::App())
            NGGetSettings()->setValue(QString::fromLatin1(NGUpdateDialog::kLocationKey),
                                      QStringLiteral("https://127.0.0.1:9/"));
        MainWindowTest::SetUp();
    }
    QAction* Action(const char* name) { return m_window->findChild<QAction*>(QLatin1String(name)); }
};

TEST_F(DialogOpeners, EachEntryOpensItsDialog)
{
    const Qt::WindowFlags frame =
        Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    const struct
    {
        const char* action;
        const char* menuText;
        const char* className;
        const char* objectName;
        const char* caption;
    } cases[] = {
        {"m_pActionToolsFindNodeOrElement", "Find Node or Element...", "NGFindItemDialog",
         "NGFindItemDialog_base", "Find Node or Element"},
        {"m_pActionCheckForUpdates", "Check For Updates...", "NGUpdateDialog",
         "NGUpdateDialog_base", "Corvex Pelta Update"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.action);
        QAction* action = Action(c.action);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), c.menuText);
        EXPECT_TRUE(action->isEnabled());
        Seen seen;
        // The update dialog is noted once its check has started.
        NoteAndClose(m_window, &seen,
                     [](QDialog* d)
                     {
                         auto* update = qobject_cast<NGUpdateDialog*>(d);
                         return !update || !update->GetStatus().isEmpty();
                     });
        action->trigger();
        EXPECT_EQ(seen.className, c.className);
        EXPECT_EQ(seen.objectName, c.objectName);
        EXPECT_EQ(seen.caption, c.caption);
        EXPECT_TRUE(seen.parentIsWindow);
        EXPECT_EQ(seen.flags & frame, frame);
        if (seen.className == "NGUpdateDialog")
        {
            EXPECT_FALSE(seen.status.isEmpty()) << "the check did not start";
        }
    }
}

TEST_F(DialogOpeners, PrintEntryIsInTheFileMenuDisabledAndItsSlotOpensThePrintDialog)
{
    QAction* print = Action("Print Active View");
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->text(), "Print Active View...");
    QMenu* file = nullptr;
    for (QAction* entry : m_window->menuBar()->actions())
        if (entry->menu() && entry->text() == "&File")
            file = entry->menu();
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->actions().contains(print));
    QMetaObject::invokeMethod(print, "signalRefreshState");
    EXPECT_FALSE(print->isEnabled());

    Seen seen;
    NoteAndClose(m_window, &seen);
    ASSERT_TRUE(QMetaObject::invokeMethod(m_window, "slotFilePrint"));
    EXPECT_EQ(seen.className, "NGPrintDialog");
    EXPECT_EQ(seen.objectName, "printdialog");
    EXPECT_EQ(seen.caption, "Print Active View");
    EXPECT_TRUE(seen.parentIsWindow);
}
} // namespace test_dialog_openers
