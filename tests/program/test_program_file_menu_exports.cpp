// The File menu's HTML and universal-file exports in the main window on the
// X display: both sit in the menu's export group; "Export HTML..." runs its
// dialog and writes the pages; "Export UNV (IDEAS)..." is offered only for a
// forming database and writes one file per part, which the program opens
// again with the part's nodes and elements.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "program_window_fixture.h"

#include "NGApplication.h"
#include "NGGlobals.h"
#include "NGHTMLExportDialog.h"
#include "NGMainWindow.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewManager.h"

#include "XJODatabase.h"
#include "XJOFrame.h"
#include "XJOPart.h"
#include "XJOString.h"
#include "XJOView.h"

#include "corvex_test_env.h"
#include "qt_file_dialog_answer.h"

#include "vdm_sdrclib.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <vector>

namespace test_program_file_menu_exports
{
using program_window_fixture::AnswerModal;
using program_window_fixture::WaitUntil;

// True only for a path that stat can reach and whose size is above zero, so a missing file and one
// that was created but left empty both count as not written.
bool NonEmpty(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}


// Sets up the state the export tests share: Qt's own dialogs instead of native ones, an empty
// export directory in the application and a fresh temporary folder. The helpers look into the menu
// and view of the window that the base fixture provides.
class ProgramFileMenuExports : public program_window_fixture::MainWindowTest
{
  protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A fatal failure or a skip inside the base SetUp only returns from that function, so it
        // has to be checked here before the window and the application are used.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The script answers the program's own file dialogs.
        m_native = !QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
        // The attribute belongs to the whole process, not to one window. The state found before is
        // therefore kept in m_native, with the sense turned round: true means native dialogs were
        // allowed.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
        // Emptied before and after each test, so a directory remembered by one export does not
        // carry over to the next test.
        app_test_env::App()->SetExportDirectory(QString());
    }
    void TearDown() override
    {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, !m_native);
        // TearDown also runs when SetUp ended early, so the application may not be there.
        if (app_test_env::App())
            app_test_env::App()->SetExportDirectory(QString());
        // The base goes last, since the lines above still use the application.
        MainWindowTest::TearDown();
    }

    // The action of the File menu with this text, refreshed as the menu
    // refreshes it before it shows.
    QAction* MenuEntry(const char* text)
    {
        auto* menu = m_window->findChild<QMenu*>(QStringLiteral("m_pFileMenu"));
        if (!menu)
            return nullptr;
        // The text must match whole, including the three dots. A null result means the menu or the
        // entry was not found.
        for (QAction* action : menu->actions())
            if (action->text() == QLatin1String(text))
            {
                // Invoked by name through the meta-object. On the same thread this is a direct
                // call, so the enabled state is already refreshed when the action is returned.
                QMetaObject::invokeMethod(action, "signalRefreshState");
                return action;
            }
        return nullptr;
    }

    // The texts of the File menu's group that holds "Export XJFx...".
    std::vector<std::string> ExportGroup()
    {
        std::vector<std::string> group;
        auto* menu = m_window->findChild<QMenu*>(QStringLiteral("m_pFileMenu"));
        if (!menu)
            return group;
        // Turns true once the anchor entry has been met. Until then each separator throws away the
        // group collected so far; after that the next separator ends the walk. With A, separator,
        // "Export XJFx...", B, separator, the result is "Export XJFx..." and B.
        bool inside = false;
        for (QAction* action : menu->actions())
        {
            if (action->isSeparator())
            {
                if (inside)
                    break;
                group.clear();
                continue;
            }
            group.push_back(action->text().toStdString());
            inside = inside || action->text() == QLatin1String("Export XJFx...");
        }
        // Without this check a menu lacking the anchor would hand back its last group as if it
        // were the right one.
        return inside ? group : std::vector<std::string>();
    }

    // Returns the view with ID 1 only once its widget is visible; null means there is no such view
    // or the wait ran out.
    NGView* ShowFirstView()
    {
        NGView* view = NGGetAppViewManager()->GetViewByID(1);
        if (!view)
            return nullptr;
        m_window->resize(500, 400);
        m_window->show();
        return WaitUntil([&] { return view->IsWidgetVisible(); }) ? view : nullptr;
    }

    bool m_native = false;
    corvex_test::TempFolder m_folder{"filemenuexports"};
};

TEST_F(ProgramFileMenuExports, HtmlAndUnvSitInTheExportGroup)
{
    const std::vector<std::string> group = ExportGroup();
    const std::vector<std::string> expected = {
        "Export XJFx...",      "Export XJF (1.x)...", "Export HTML...", "Export Image...",
        "Export Animation...", "Export STL...",       "Export VRML...", "Export UNV (IDEAS)..."};
    // Compares order and count as well as texts, so a new, moved or renamed entry in this group
    // needs the expected list changed too.
    EXPECT_EQ(group, expected);
}

TEST_F(ProgramFileMenuExports, HtmlFromTheMenuWritesThePages)
{
    ASSERT_NE(OpenPlate(400, 300), nullptr);
    QAction* action = MenuEntry("Export HTML...");
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled());
    std::string proposed;
    bool answered = false;
    // The answer has to be arranged before the trigger: the dialog is handled while trigger()
    // runs, and answered is checked straight after it.
    AnswerModal<NGHTMLExportDialog>(
        [&](NGHTMLExportDialog* d)
        {
            // Read before SetFileName replaces it; the check below wants the proposal to contain
            // the name of the open plate database.
            proposed = d->m_pEditFileName->text().toStdString();
            d->SetFileName(XJString("report.html"));
            d->SetDirectory(XJString((m_folder.Dir() + "/").c_str()));
            d->m_pBtnExport->click();
        },
        &answered);
    action->trigger();
    ASSERT_TRUE(answered);
    EXPECT_NE(proposed.find("plate"), std::string::npos) << proposed;
    EXPECT_TRUE(NonEmpty(m_folder.Path("report.html")));
    EXPECT_TRUE(NonEmpty(m_folder.Path("report.xjf")));
    EXPECT_TRUE(NonEmpty(m_folder.Path("report_thumb.gif")));
    std::string remembered = app_test_env::App()->GetExportDirectory().toStdString();
    // The directory was given with a trailing slash while Dir() is compared without one, so "/x/"
    // is cut to "/x". The empty test keeps back() from being called on an empty string.
    while (!remembered.empty() && remembered.back() == '/')
        remembered.pop_back();
    EXPECT_EQ(remembered, m_folder.Dir());
}

TEST_F(ProgramFileMenuExports, UnvIsOfferedOnlyForAFormingDatabase)
{
    ASSERT_NE(OpenPlate(400, 300), nullptr);
    QAction* action = MenuEntry("Export UNV (IDEAS)...");
    ASSERT_NE(action, nullptr);
    EXPECT_FALSE(action->isEnabled()) << "an XJF database has no universal-file export";
    // Triggered anyway (a script may), it asks nothing: a dialog that came
    // up would be closed by the timer and counted.
    bool asked = false;
    // A modal dialog runs its own event loop inside trigger(), where this timer still fires.
    // Rejecting the dialog ends that loop, so the test fails on the flag instead of hanging.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout,
                     [&asked]()
                     {
                         if (auto* modal =
                                 qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                         {
                             asked = true;
                             modal->reject();
                         }
                     });
    guard.start(20);
    action->trigger();
    // Gives anything the trigger left queued a chance to run while the guard is still active.
    QCoreApplication::processEvents();
    guard.stop();
    EXPECT_FALSE(asked);
}

TEST_F(ProgramFileMenuExports, UnvFromTheMenuWritesEachPartAndTheProgramReadsItBack)
{
    const std::string writer = corvex_test::DataPath("../forge/forge_writer.py");
    const std::string command =
        "python3 '" + writer + "' '" + m_folder.Dir() + "/fixtures' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string don = m_folder.Dir() + "/fixtures/le/analysis/run.don";
    ASSERT_TRUE(app_test_env::App()->OpenFile(XJString(don.c_str()), 0));
    NGView* view = ShowFirstView();
    ASSERT_NE(view, nullptr);
    XJFrame* frame = view->GetCurrentFrame();
    ASSERT_NE(frame, nullptr);
    // With no parts, the comparisons further down would have nothing to check.
    ASSERT_GT(frame->GetNumParts(), 0);
    // The export draws the model again: keep the parts' sizes, not the frame.
    std::vector<std::pair<int, int>> parts;
    for (int i = 0; i < frame->GetNumParts(); ++i)
    {
        const XJPart* part = frame->GetPart(i);
        ASSERT_NE(part, nullptr);
        parts.emplace_back(part->GetNumNodes(), part->GetNumElements());
    }

    QAction* action = MenuEntry("Export UNV (IDEAS)...");
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled());
    // A name prefix rather than a full file name: the files looked for later start with "menu_"
    // and end in ".unv".
    const std::string base = m_folder.Path("menu_");
    bool answered = false;
    AnswerModal<QFileDialog>(
        [&](QFileDialog* d)
        {
            corvex_test::SelectFileInDialog(d, QString::fromStdString(base));
            // accept() is protected in QFileDialog, so it is called by name.
            QMetaObject::invokeMethod(d, "accept");
        },
        &answered);
    action->trigger();
    ASSERT_TRUE(answered);

    // One file per part, holding the part's nodes and elements as the kit's
    // universal-file reader finds them.
    struct Written
    {
        std::string stem;
        int nodes;
        int elements;
    };
    std::vector<Written> written;
    const std::string list =
        corvex_test::Capture("ls '" + m_folder.Dir() + "' | grep '^menu_.*[.]unv$'", true);
    // Splits the listing into lines; the last may lack its newline. For "menu_a.unv\nmenu_b.unv"
    // the first name ends at 10 and the next starts at 11; then no newline is found, end becomes
    // 21, and at = 22 stops the loop.
    for (size_t at = 0; at < list.size();)
    {
        size_t end = list.find('\n', at);
        if (end == std::string::npos)
            end = list.size();
        const std::string name = list.substr(at, end - at);
        at = end + 1;
        vdm_SDRCLib* lib = vdm_SDRCLibBegin();
        vdm_SDRCLibOpen(lib, 0, m_folder.Path(name).c_str(), VDM_SDRCLIB_TYPE);
        // An expectation rather than an assertion, so the library object is still released below.
        // A file that fails to open is left out of the list, and the size check after the loop
        // then fails too.
        EXPECT_EQ(lib->frame.ierr, 0) << name;
        if (lib->frame.ierr == 0)
            written.push_back(
                {name.substr(0, name.size() - 4), lib->frame.numnp, lib->frame.numel});
        if (lib->frame.type)
            vdm_SDRCLibClose(lib);
        vdm_SDRCLibEnd(lib);
    }
    ASSERT_EQ(written.size(), parts.size()) << list;
    for (size_t i = 0; i < parts.size(); ++i)
    {
        bool matched = false;
        // Matched by node and element counts, because the listing's order need not be the order of
        // the parts in the frame.
        for (const Written& w : written)
            matched = matched || (w.nodes == parts[i].first && w.elements == parts[i].second);
        EXPECT_TRUE(matched) << "no file holds part " << i << " with " << parts[i].first
                             << " nodes and " << parts[i].second << " elements";
        EXPECT_GT(parts[i].first, 0);
    }

    // The program opens each file again as a database with the same nodes
    // and elements.
    for (const Written& w : written)
    {
        SCOPED_TRACE(w.stem);
        ASSERT_EQ(Run("database add \"" + m_folder.Path(w.stem + ".unv") + "\""), 256u);
        ASSERT_LT(Run("case activeselect"), 512u);
        // The case is switched to the database just added, named by its file name without the
        // extension; otherwise the counts below would not be those of this file.
        ASSERT_EQ(Run("case database " + w.stem), 256u);
        // Fetched anew in each round, since the frame on show changes with the database.
        XJView* active = NGGetActiveView();
        XJFrame* shown = active ? active->GetCurrentFrame() : nullptr;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetNumNodes(), w.nodes);
        EXPECT_EQ(shown->GetNumElements(), w.elements);
    }
}

} // namespace test_program_file_menu_exports
