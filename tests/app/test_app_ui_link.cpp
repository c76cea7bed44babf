// The notification hub's reports: message-window lines in their styles,
// error reports with details and causes, boxes only while interactive,
// questions, status texts, cursors and traces.
#include "app_test_env.h"

#include "NGGlobals.h"
#include "NGInfoHandler.h"
#include "NGUILink.h"
#include "NGUIPanes.h"

#include "XJQCommandWindow.h"
#include "XJQStatusBar.h"

#include "XJOCommandHandlerBase.h"
#include "XJOError.h"
#include "XJOTrace.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QMainWindow>
#include <QMessageBox>

#include <string>

namespace test_app_ui_link
{

// The tests tell the kinds of message apart by the colour of the text, so these four must match
// the styles of the message window. Warning and error are both red and differ in brightness alone.
const QColor kInfo(0, 128, 0);
const QColor kDebug(192, 192, 192);
const QColor kWarning(128, 0, 0);
const QColor kError(255, 0, 0);

// A command handler in the middle of the command "database add".
class DatabaseAddHandler : public XJCommandHandlerBase
{
  public:
    DatabaseAddHandler() : XJCommandHandlerBase(nullptr) {}
    // The hub puts this text and a colon in front of the headline, which gives "database add:
    // Failed to add database".
    XJString GetCurrentCommandWord() const override { return XJString("database add"); }
    // The reports need the command word and not a run of the command, so this does nothing and
    // returns a fixed number.
    unsigned int Execute(const XJString&, XJCommandItem*, const XJString&) override { return 256; }
};

// An engine error with one cause: "Error reading file" caused by a
// missing file.
XJError ChainedError()
{
    // The cause has to be complete before the outer error is set, because SetErrorWithCause
    // receives it as an argument.
    XJErrorBase inner;
    inner.SetError(XJ_ERROR_LOCATION("XJFile::Open"), 1001, "no such file: a.xjf");
    XJErrorBase outer;
    outer.SetErrorWithCause(XJ_ERROR_LOCATION("XJDatabase::Open"), inner, 1001,
                            "cannot open the database");
    XJError error;
    // The chain is handed over to an XJError, which is returned by value; both XJErrorBase objects
    // end with this function, so the caller works with the returned error alone.
    outer.GetError(error, true);
    return error;
}

TEST(AppUILink, ErrorReportWritesContextDetailsAndTabbedCauses)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::MessageWindowScope window;
    NGUILink* link = NGGetUILink();
    ASSERT_NE(link, nullptr);
    // Without interactive mode the report has to stay in the message window, which the box count
    // further down confirms.
    link->SetInteractive(false);
    DatabaseAddHandler handler;
    const XJError error = ChainedError();
    // The expected text is built from the description the error itself gives, so the test fixes
    // how the hub lays the text out and not how the engine words it.
    const XJString cause = error.GetDescription(false, -1);
    // Stops the test if the dashed line is missing from the description, since the layout check
    // below is meant for a text of several lines.
    ASSERT_TRUE(cause.Contains(XJString("------------")));

    app_test_env::BoxWatcher boxes;
    link->ReportError(XJString("Failed to add database"), XJString("file: a.xjf"), &error,
                      &handler);
    // Gives a box that was posted to the event loop the chance to appear before the count is read.
    QApplication::processEvents();
    EXPECT_EQ(boxes.count, 0);

    const QString text = window.Text();
    QString causes = QString("\t") + QString::fromLatin1(~cause);
    // The first line got its tab above; this gives one to the lines after it, so "A\nB" becomes
    // "\tA\n\tB".
    causes.replace("\n", "\n\t");
    const QString expected =
        QString("database add: Failed to add database\nfile: a.xjf\nDetails:\n") + causes;
    EXPECT_TRUE(text.contains(expected)) << text.toStdString();
    // One report uses two styles: the headline and the detail text are in the error colour, while
    // "Details:" and the causes under it are in the warning colour.
    EXPECT_EQ(window.ColourOf("database add: Failed"), kError);
    EXPECT_EQ(window.ColourOf("file: a.xjf"), kError);
    EXPECT_EQ(window.ColourOf("Details:"), kWarning);
    EXPECT_EQ(window.ColourOf("\tGeneral error"), kWarning);
    EXPECT_TRUE(text.contains("\tno such file: a.xjf")) << text.toStdString();
}

TEST(AppUILink, InteractiveErrorBoxLeadsWithTheInnermostCause)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::MessageWindowScope window;
    NGUILink* link = NGGetUILink();
    link->SetInteractive(true);
    DatabaseAddHandler handler;
    const XJError error = ChainedError();
    app_test_env::BoxWatcher boxes;
    // Unlike the line in the message window, the box has no "Details:" part; it shows just the
    // root cause out of the whole chain.
    link->ReportError(XJString("Failed"), XJString("more"), &error, &handler);
    EXPECT_EQ(boxes.count, 1);
    EXPECT_EQ(boxes.title, QString("Corvex Pelta Error"));
    EXPECT_EQ(boxes.icon, int(QMessageBox::Critical));
    const QString root = QString::fromLatin1(~error.GetRootDescription(false));
    EXPECT_TRUE(root.contains("no such file"));
    // The order in the box is the root cause, an empty line, the headline with its command prefix,
    // and then the detail text.
    EXPECT_EQ(boxes.text, root + "\n\ndatabase add: Failed\nmore");
    // The line is written as well.
    EXPECT_TRUE(window.Text().contains("database add: Failed\nmore"));
    // No override cursor is left behind.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(AppUILink, PlainErrorsHaveNoDetailsLines)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::MessageWindowScope window;
    NGUILink* link = NGGetUILink();
    link->SetInteractive(false);
    link->ReportErrorText(XJString("only text"));
    // Details consisting of blanks count as no details, so the report is the same as one made
    // without them.
    link->ReportErrorTextDetails(XJString("with"), XJString("  "));
    const QString text = window.Text();
    EXPECT_TRUE(text.contains("only text"));
    EXPECT_TRUE(text.contains("with"));
    EXPECT_FALSE(text.contains("Details:"));
    EXPECT_EQ(window.ColourOf("only text"), kError);
}

TEST(AppUILink, EngineErrorIsTakenOutOfItsSource)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::MessageWindowScope window;
    NGUILink* link = NGGetUILink();
    link->SetInteractive(false);
    XJErrorBase source;
    // No text is given with the code, so the "Allocation failed" expected below is the engine's
    // own wording for 1002.
    source.SetError(XJ_ERROR_LOCATION("XJTest::Run"), 1002);
    // The source is passed as a pointer because the call changes it: the error is moved into the
    // report and the source is cleared, so the same error is not reported a second time by code
    // that checks the source later.
    link->ReportEngineError(&source, XJString("Out of memory"));
    EXPECT_FALSE(source.HasError());
    const QString text = window.Text();
    EXPECT_TRUE(text.contains("Out of memory\nDetails:\n\tAllocation failed"))
        << text.toStdString();
}

TEST(AppUILink, MessageKindsAndBoxes)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::MessageWindowScope window;
    NGUILink* link = NGGetUILink();
    // Interactive mode is on, so whether a box appears in the next two blocks depends on the last
    // argument of the call.
    link->SetInteractive(true);
    {
        app_test_env::BoxWatcher boxes;
        EXPECT_TRUE(link->ShowMessage(NGUILink::kInfo, XJString("an info"), false));
        EXPECT_TRUE(link->ShowMessage(NGUILink::kDebugInfo, XJString("a debug"), false));
        EXPECT_TRUE(link->ShowWarning(XJString("a warning"), false));
        // 5 is not a known kind. The call returns false and the text is dropped instead of being
        // written in some default style.
        EXPECT_FALSE(link->ShowMessage(5, XJString("kind five"), false));
        QApplication::processEvents();
        EXPECT_EQ(boxes.count, 0);
    }
    EXPECT_EQ(window.ColourOf("an info"), kInfo);
    EXPECT_EQ(window.ColourOf("a debug"), kDebug);
    EXPECT_EQ(window.ColourOf("a warning"), kWarning);
    EXPECT_FALSE(window.Text().contains("kind five"));

    {
        app_test_env::BoxWatcher boxes;
        // With a box requested the unknown kind is shown to the user under the plain title, yet
        // the result is still false and no line is written.
        EXPECT_FALSE(link->ShowMessage(5, XJString("boxed five"), true));
        EXPECT_EQ(boxes.count, 1);
        EXPECT_EQ(boxes.title, QString("Corvex Pelta"));
        EXPECT_EQ(boxes.text, QString("boxed five"));
        EXPECT_FALSE(window.Text().contains("boxed five"));
    }
    {
        app_test_env::BoxWatcher boxes;
        // A known kind with a box gives both: the box and the line in the message window.
        link->ShowWarning(XJString("boxed warning"), true);
        EXPECT_EQ(boxes.count, 1);
        EXPECT_EQ(boxes.title, QString("Corvex Pelta Warning"));
        EXPECT_EQ(boxes.icon, int(QMessageBox::Warning));
        EXPECT_TRUE(window.Text().contains("boxed warning"));
    }
    link->SetInteractive(false);
    {
        app_test_env::BoxWatcher boxes;
        // Turning interactive mode off overrides the request for a box, but the line is still
        // written, so the message is not lost.
        link->ShowWarning(XJString("quiet warning"), true);
        QApplication::processEvents();
        EXPECT_EQ(boxes.count, 0);
        EXPECT_TRUE(window.Text().contains("quiet warning"));
    }
}

TEST(AppUILink, QuestionsAskEvenWhenNotInteractive)
{
    APP_TEST_REQUIRE_APP();
    NGUILink* link = NGGetUILink();
    app_test_env::MessageWindowScope window;
    // Questions ignore this setting, because the caller needs an answer and there is no line of
    // text that could replace it.
    link->SetInteractive(false);
    {
        // The argument is the button with which the watcher answers the box; Yes must come back as
        // true and, in the next block, No as false.
        app_test_env::BoxWatcher boxes(QMessageBox::Yes);
        EXPECT_TRUE(link->AskQuestion(XJString("Delete it?")));
        EXPECT_EQ(boxes.title, QString("Question"));
        EXPECT_EQ(boxes.text, QString("Delete it?"));
        EXPECT_EQ(boxes.icon, int(QMessageBox::Question));
    }
    {
        app_test_env::BoxWatcher boxes(QMessageBox::No);
        EXPECT_FALSE(link->AskQuestion(XJString("Delete it?")));
    }
    {
        // Escape answers No.
        app_test_env::BoxWatcher boxes;
        EXPECT_FALSE(link->AskContinue(XJString("The file is old.")));
        EXPECT_EQ(boxes.count, 1);
        EXPECT_EQ(boxes.title, QString("Warning"));
        EXPECT_EQ(boxes.text, QString("The file is old.\nContinue anyway?"));
    }
    {
        app_test_env::BoxWatcher boxes(QMessageBox::Yes);
        // The text contains format marks to show that it is joined with the fixed question as it
        // stands. If it were used as a format, "%s %d" would ask for arguments that are not there.
        EXPECT_TRUE(link->AskContinue(XJString("%s %d")));
        EXPECT_EQ(boxes.text, QString("%s %d\nContinue anyway?"));
    }
}

TEST(AppUILink, WithoutAMessageWindowLinesGoToStandardError)
{
    APP_TEST_REQUIRE_APP();
    // A hub of its own, apart from the application's, with no message window open to take its
    // lines.
    NGUILink link(false, false);
    ::testing::internal::CaptureStderr();
    link.ReportErrorText(XJString("lost?"));
    link.ShowWarning(XJString("careful"), false);
    // Ends the capture and returns what was written. It comes before the checks so that their own
    // messages are not swallowed.
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The prefix names the kind because standard error has no colours to show it, and the line
    // break keeps successive reports apart.
    EXPECT_NE(err.find("ERROR: lost?\n"), std::string::npos) << err;
    EXPECT_NE(err.find("WARNING: careful\n"), std::string::npos) << err;
}

TEST(AppUILink, EngineMessagesReachTheMessageWindow)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::MessageWindowScope window;
    // The handler is the bridge between engine and hub: engine code talks to an XJInfoHandler, and
    // this one passes the finished text on to the hub it was built with.
    NGInfoHandler handler(NGGetUILink());
    EXPECT_STREQ(handler.GetClassName(), "NGInfoHandler");
    // The static helper fills in the arguments, so 3 gives "3 parts skipped", and then calls the
    // handler, which picks the warning style.
    XJInfoHandler::Warning(&handler, "%d parts skipped", 3);
    XJInfoHandler::Info(&handler, "read %s", "a.xjf");
    // The handler has nowhere to return a failure to, so a kind the hub does not know simply
    // leaves no line.
    handler.ShowMessage(5, XJString("unknown kind"));
    EXPECT_EQ(window.ColourOf("3 parts skipped"), kWarning);
    EXPECT_EQ(window.ColourOf("read a.xjf"), kInfo);
    EXPECT_FALSE(window.Text().contains("unknown kind"));
}

TEST(AppUILink, NotificationsTraceTheirNames)
{
    APP_TEST_REQUIRE_APP();
    // The name of the trace file is shared by the whole process; it is restored below before the
    // assertion on opening the file can end the test.
    const XJString previous = XJTraceGetFileName();
    const std::string file = ::testing::TempDir() + "ui_link_trace.txt";
    XJTraceSetFileName(XJString(file.c_str()));
    NGUILink link(false, false);
    // Sent before tracing is switched on, so its name must not be found in the file.
    link.DatabaseAdded(1);
    link.SetTrace(true);
    link.DatabaseDeleted(2);
    link.ResultStateChanged();
    link.ObjectSelectionChanged(8);
    XJTraceSetFileName(previous);
    QFile trace(QString::fromStdString(file));
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(trace.readAll());
    EXPECT_FALSE(text.contains("NGUILink::DatabaseAdded()"));
    EXPECT_TRUE(text.contains("NGUILink::DatabaseDeleted()"));
    EXPECT_TRUE(text.contains("NGUILink::ResultStateChanged()"));
    // The trace holds the name with empty parentheses; the argument 8 is not written into them.
    EXPECT_TRUE(text.contains("NGUILink::ObjectSelectionChanged()"));
}

TEST(AppUILink, WorkspacePagesMapToTabs)
{
    // Pairs of page number and expected tab. Pages 2 to 4 map to the tab one lower, so page 3
    // gives tab 2; the numbers outside that range, including -1 and 5, fall back to tab 0.
    const int tabs[][2] = {{-1, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 0}};
    for (const auto& t : tabs)
        EXPECT_EQ(NGUILink::GetWorkspaceTabForPage(t[0]), t[1]) << "page " << t[0];
}

TEST(AppUILink, WithoutPanesTheQueriesAnswerNothing)
{
    // Built without arguments, which leaves the hub interactive and not tracing. The application
    // is not required, so these queries must work without one.
    NGUILink link;
    EXPECT_TRUE(link.IsInteractive());
    EXPECT_FALSE(link.IsTrace());
    // Without panes there is no shown class, and asking for null must not count as a match with
    // "nothing shown".
    EXPECT_FALSE(link.IsShownInPropertyPane(nullptr));
    // The argument has its low sixteen bits set and would match a kind in that range if a pane
    // were there to show one.
    EXPECT_FALSE(link.PropertyPaneShowsKind(0xffff));
}

TEST(AppUILink, StatusTextAndProgressGoToTheStatusBar)
{
    APP_TEST_REQUIRE_APP();
    QMainWindow window;
    // The window is the parent of the bar and deletes it, so the test does not.
    auto* bar = new XJQStatusBar(&window);
    window.setStatusBar(bar);
    // The hub has no pointer to the bar; it reaches it through the main widget of the application,
    // which therefore has to be set first.
    app_test_env::App()->setMainWidget(&window);
    NGUILink* link = NGGetUILink();
    link->ShowStatusText(XJString("Reading a.xjf"));
    EXPECT_EQ(bar->currentMessage(), QString("Reading a.xjf"));
    {
        // The progress text lives as long as this object. Its destructor at the end of the block
        // takes the text away, which is why the block is needed before the next check.
        XJQBusyOperation busy(true, true, false, true);
        link->ShowProgress(40, XJString("Half way"));
        EXPECT_EQ(bar->currentMessage(), QString("Half way"));
    }
    // The progress went with its operation; the user's text stands again.
    EXPECT_EQ(bar->currentMessage(), QString("Reading a.xjf"));
    // The window is a local variable, so the application must let go of it before the test
    // returns; otherwise it would keep a pointer to a destroyed widget.
    app_test_env::App()->setMainWidget(nullptr);
    // Without a status bar nothing happens.
    link->ShowStatusText(XJString("nowhere"));
}

TEST(AppUILink, WaitCursorsNest)
{
    APP_TEST_REQUIRE_APP();
    NGUILink* link = NGGetUILink();
    // QApplication keeps override cursors on a stack, so two calls need two restores. Nested
    // operations can thus set and restore their own cursor without ending the wait cursor of the
    // outer one.
    link->SetWaitCursor();
    link->SetWaitCursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    link->RestoreCursor();
    // One restore leaves the outer cursor in place; the stack is empty, and the pointer null, only
    // after the second.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    link->RestoreCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace test_app_ui_link

namespace test_app_ui_link_panes
{
// Panes that write down what they were asked, one letter per call:
// W workspace refresh, X project released, C workspace project closed,
// M workspace meta data, G workspace page, S selection pane (with its
// index), L selection pane to the last selected, P property pane refresh,
// R property widget, T property page, K property pick.
class RecordingPanes : public NGUIPanes
{
  public:
    // The calls are appended to one string, so comparing it checks the order of the refreshes and
    // their number together.
    void RefreshWorkspace() override { calls += "W"; }
    void ReleaseProject() override { calls += "X"; }
    void WorkspaceProjectClosed() override { calls += "C"; }
    // The id follows the letter, so "M7" stands for changed meta data of database 7.
    void WorkspaceDatabaseMetaDataChanged(int id) override { calls += "M" + std::to_string(id); }
    void ShowWorkspacePage(int page) override { calls += "G" + std::to_string(page); }
    void RefreshSelectionPane(int index) override { calls += "S" + std::to_string(index); }
    void RefreshSelectionPaneToLast() override { calls += "L"; }
    // The two queries answer from fields the test sets and are not recorded, since asking what the
    // pane shows changes nothing in it.
    NGObjectClass* GetPropertyPaneClass() const override { return shown; }
    int GetPropertyPaneClassType() const override { return shownType; }
    void RefreshPropertyPane() override { calls += "P"; }
    void RefreshPropertyWidget(int id, bool on) override
    {
        // The sign tells on from off, so id 12 with false is written as "R12-".
        calls += "R" + std::to_string(id) + (on ? "+" : "-");
    }
    void ShowPropertyPage(int page) override { calls += "T" + std::to_string(page); }
    void SetPropertyPickActive(int id, bool on) override
    {
        calls += "K" + std::to_string(id) + (on ? "+" : "-");
    }

    std::string calls;
    // Null stands for a property pane that shows nothing, which is the state a test starts with
    // unless it sets these two fields.
    NGObjectClass* shown = nullptr;
    int shownType = 0;
};
} // namespace test_app_ui_link_panes

// Each notification refreshes the panes its change concerns, in order; a
// hub without panes only traces.
TEST(AppUILink, NotificationsRefreshTheirPanes)
{
    using test_app_ui_link_panes::RecordingPanes;
    // One row per notification: a name for the failure message, the call itself, and the letters
    // expected from RecordingPanes. "PM7WS-1" reads as property pane, meta data of 7, workspace,
    // and then selection pane with index -1.
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing and
        // take the hub as their argument.
        void (*notify)(NGUILink&);
        const char* calls;
    };
    const Case cases[] = {
        {"ProjectCreatedOpened", [](NGUILink& l) { l.ProjectCreatedOpened(); }, "PWS-1"},
        // Before the project is deleted: no refresh, which would bind the
        // panes to it again.
        {"ProjectClosing", [](NGUILink& l) { l.ProjectClosing(); }, "X"},
        {"ProjectClosed", [](NGUILink& l) { l.ProjectClosed(); }, "PCWS-1"},
        {"ActiveViewChanged", [](NGUILink& l) { l.ActiveViewChanged(); }, "W"},
        {"ActiveViewcaseChanged", [](NGUILink& l) { l.ActiveViewcaseChanged(); }, "PWS-1"},
        {"ActiveViewcaseChanged(view)", [](NGUILink& l) { l.ActiveViewcaseChanged(nullptr); },
         "PWS-1"},
        {"ActivePlotChanged", [](NGUILink& l) { l.ActivePlotChanged(); }, "W"},
        {"DatabaseAdded", [](NGUILink& l) { l.DatabaseAdded(4); }, "PW"},
        {"DatabaseDeleted", [](NGUILink& l) { l.DatabaseDeleted(4); }, "PW"},
        {"DatabaseMetaDataChanged", [](NGUILink& l) { l.DatabaseMetaDataChanged(7); }, "PM7WS-1"},
        {"ViewcaseAssigmentChanged", [](NGUILink& l) { l.ViewcaseAssigmentChanged(); },
         "PWS-1"},
        {"ViewcaseDatabaseChanged", [](NGUILink& l) { l.ViewcaseDatabaseChanged(); }, "PWS-1"},
        {"ObjectAddedDeleted", [](NGUILink& l) { l.ObjectAddedDeleted(8); }, "PW"},
        {"ResultStateChanged", [](NGUILink& l) { l.ResultStateChanged(); }, "PWS-1"},
        {"ResultVariableChanged", [](NGUILink& l) { l.ResultVariableChanged(); }, "PWS-1"},
        {"ResultSectionChanged", [](NGUILink& l) { l.ResultSectionChanged(); }, "PWS-1"},
        {"SelectionManagerChanged(false)", [](NGUILink& l) { l.SelectionManagerChanged(false); },
         "S-1"},
        {"SelectionManagerChanged(true)", [](NGUILink& l) { l.SelectionManagerChanged(true); },
         "L"},
        {"ObjectSelectionChanged", [](NGUILink& l) { l.ObjectSelectionChanged(0); }, "PW"},
        {"ShowProjectWorkspacePage", [](NGUILink& l) { l.ShowProjectWorkspacePage(3); }, "G3W"},
        {"ShowPropWidgetPage", [](NGUILink& l) { l.ShowPropWidgetPage(2); }, "T2"},
        {"UpdateProjectWorkspace", [](NGUILink& l) { l.UpdateProjectWorkspace(); }, "W"},
        {"ShowUpdatePropWidgetPane", [](NGUILink& l) { l.ShowUpdatePropWidgetPane(); }, "P"},
        {"RefreshPropWidgetByID", [](NGUILink& l) { l.RefreshPropWidgetByID(12, 0); }, "R12-"},
        {"SetPropertyWidgetToggle", [](NGUILink& l) { l.SetPropertyWidgetToggle(5, true); }, "K5+"},
    };
    for (const Case& c : cases)
    {
        // New panes and a new hub for every row, so the string starts empty and no state carries
        // over from the row before.
        RecordingPanes panes;
        NGUILink link(false, false);
        link.SetPanes(&panes);
        c.notify(link);
        EXPECT_EQ(panes.calls, c.calls) << c.name;
        link.SetPanes(nullptr);
        // The same notification again after the panes are detached. The string must stay as it
        // was, which shows both that the old panes are no longer called and that a null pointer is
        // accepted.
        c.notify(link);
        EXPECT_EQ(panes.calls, c.calls) << c.name << " without panes";
    }
}

// The application's hub without a project (and so without a case): a
// property change of any class was read by nobody and refreshes nothing.
TEST(AppUILink, APropertyChangeWithoutAProjectRefreshesNothing)
{
    APP_TEST_REQUIRE_APP();
    // Closed explicitly, because the application is shared and an earlier test could have left a
    // project open.
    app_test_env::App()->CloseProject();
    ASSERT_EQ(NGGetActiveViewCase(), nullptr);
    NGUILink* link = NGGetUILink();
    ASSERT_NE(link, nullptr);
    test_app_ui_link_panes::RecordingPanes panes;
    // This is the application's own hub, so its panes are remembered and put back at the end;
    // otherwise it would go on pointing to the local panes after they are gone.
    NGUIPanes* previous = link->GetPanes();
    link->SetPanes(&panes);
    for (int type : {512, 256, 1024, 2048, 8, 16})
    {
        link->ObjectPropertyChanged(type, 3);
        EXPECT_EQ(panes.calls, "") << type;
        // Emptied so that a type that fails does not make the ones after it fail too.
        panes.calls.clear();
    }
    link->SetPanes(previous);
}

// A property change refreshes its widget only while the pane shows a class
// of that kind; the pane queries compare with the class it shows.
TEST(AppUILink, PropertyChangesReachOnlyThePaneShowingTheirKind)
{
    test_app_ui_link_panes::RecordingPanes panes;
    NGUILink link(false, false);
    link.SetPanes(&panes);
    // The pane shows no class yet, so the property widget is left alone and just the workspace is
    // refreshed. This hub is a separate one; the application's hub without a project does not even
    // do that.
    link.ObjectPropertyChanged(8, 3);
    EXPECT_EQ(panes.calls, "W");
    // Serves as a non-null address to compare with and is not a real NGObjectClass, so the code
    // reached from here may compare the pointer but must not read through it.
    auto* shown = reinterpret_cast<NGObjectClass*>(&panes);
    panes.shown = shown;
    panes.shownType = 8;
    panes.calls.clear();
    // The pane shows kind 8 and the change concerns kind 16, so the widget gets no call although a
    // class is now shown.
    link.ObjectPropertyChanged(16, 3);
    EXPECT_EQ(panes.calls, "W");
    panes.calls.clear();
    link.ObjectPropertyChanged(8, 3);
    // With the kinds matching, the widget of property 3 is refreshed first, switched on, and the
    // workspace after it.
    EXPECT_EQ(panes.calls, "R3+W");
    EXPECT_TRUE(link.IsShownInPropertyPane(shown));
    EXPECT_FALSE(link.IsShownInPropertyPane(nullptr));
    // The argument is a set of bits and not a single kind: 8 | 1 is 9, which shares bit 8 with the
    // shown kind, while 16 has no bit in common with it.
    EXPECT_TRUE(link.PropertyPaneShowsKind(8 | 1));
    EXPECT_FALSE(link.PropertyPaneShowsKind(16));
}
