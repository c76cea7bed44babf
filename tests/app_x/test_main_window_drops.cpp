// Drops onto the main window on the X display: files dropped with the copy
// action are added to the open project one by one until one fails, a view
// dragged onto another viewport changes places with the view there, and a
// case dragged onto a view is shown in it.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGCommandHandler.h"
#include "NGDragObject.h"
#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewports.h"

#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJOView.h"
#include "XJQAPIViewWidget.h"

#include "corvex_test_env.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <QWindow>

#include <memory>
#include <string>
#include <vector>

namespace test_main_window_drops
{

// Calls the window's AcceptDrag and HandleDrop directly with hand-made mime data, so no mouse or
// window-system drag takes part. SetUp builds the managers, the window and a new project with four
// viewports; a test then drops at the centre of a viewport and reads back which view, case or
// database ended up where. The window is created after the managers and deleted before them.
class MainWindowDrops : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        APP_TEST_REQUIRE_APP();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "these tests need QT_QPA_PLATFORM=xcb";
        m_managers.reset(new app_test_env::ManagersScope);
        APP_TEST_REQUIRE_MANAGERS(*m_managers);
        if (NGUILink* link = NGGetUILink())
            link->SetInteractive(false);
        m_window = new NGMainWindow(nullptr, "MainWindow", Qt::Window);
        app_test_env::App()->setMainWidget(m_window);
        m_window->resize(1000, 800);
        m_window->show();
        QElapsedTimer timer;
        timer.start();
        // windowHandle() is null until the native window exists, hence the test before
        // isExposed(). The wait ends after 10 seconds at the latest.
        while (timer.elapsed() < 10000 &&
               !(m_window->windowHandle() && m_window->windowHandle()->isExposed()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(Run("project new"), 256u);
        m_window->SetViewportLayout(8);
        // The drop points are computed from widget geometry, so the new layout has to be in place
        // before a test asks for a centre.
        Settle();
    }
    void TearDown() override
    {
        // TearDown also runs when an assertion stopped SetUp halfway, so the window or the command
        // handler may not be there yet.
        if (m_window && NGGetCommandHandler())
            Run("project close");
        // The application gives up its pointer to the window before the window is destroyed.
        if (app_test_env::App())
            app_test_env::App()->setMainWidget(nullptr);
        delete m_window;
        m_window = nullptr;
        m_managers.reset();
    }
    static void Settle()
    {
        // Several rounds, because handling one event can post further ones, such as layout
        // requests.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    unsigned Run(const std::string& line)
    {
        XJString text(line.c_str());
        return NGGetCommandHandler()->ExecuteCommandLine(text);
    }
    XJQAPIViewWidget* Widget(int i) { return m_window->GetViewports()->GetViewWidget(i); }
    // The middle of viewport i in window coordinates.
    QPoint Centre(int i)
    {
        XJQAPIViewWidget* w = Widget(i);
        return w->mapTo(m_window, w->rect().center());
    }
    // Lists the view IDs of viewports 0 to 3 in order, with a space after each and "-" where there
    // is no view. Views 1 to 4 in their places give "1 2 3 4 ", trailing space included.
    std::string Shown()
    {
        std::string out;
        for (int i = 0; i < 4; ++i)
        {
            XJView* view = Widget(i) ? Widget(i)->GetView() : nullptr;
            out += (view ? std::to_string(view->GetID()) : std::string("-")) + " ";
        }
        return out;
    }
    // Drops local files at the centre of viewport 0 as a drag from outside the program, which is
    // what the last argument, false, says. The result is HandleDrop's own.
    bool DropFiles(const std::vector<std::string>& paths, Qt::DropAction action)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& path : paths)
            urls.append(QUrl::fromLocalFile(QString::fromStdString(path)));
        data.setUrls(urls);
        return m_window->HandleDrop(&data, Centre(0), action, false);
    }
    int NumDatabases() { return NGGetDataManager()->GetDatabases().GetNumItems(); }

    NGMainWindow* m_window = nullptr;

  private:
    std::unique_ptr<app_test_env::ManagersScope> m_managers;
};

TEST_F(MainWindowDrops, ADraggedViewChangesPlacesWithTheViewThere)
{
    const std::string before = Shown();
    ASSERT_EQ(before, "1 2 3 4 ");
    XJView* third = Widget(2)->GetView();
    NGDragView drag(third->GetID(), third->GetTitle());
    // Only from this program, and only onto a view.
    EXPECT_FALSE(m_window->AcceptDrag(&drag, Centre(0), false));
    // The drop is refused by itself as well, without relying on the caller having asked AcceptDrag
    // first.
    EXPECT_FALSE(m_window->HandleDrop(&drag, Centre(0), Qt::MoveAction, false));
    EXPECT_FALSE(m_window->AcceptDrag(&drag, QPoint(1, 1), true));
    EXPECT_EQ(Shown(), before);
    ASSERT_TRUE(m_window->AcceptDrag(&drag, Centre(0), true));

    ASSERT_TRUE(m_window->HandleDrop(&drag, Centre(0), Qt::MoveAction, true));
    // Viewport 0 held view 1 and viewport 2 held view 3. The two change places and viewports 1 and
    // 3 keep theirs, so "1 2 3 4 " becomes "3 2 1 4 ".
    EXPECT_EQ(Shown(), "3 2 1 4 ");
    ASSERT_NE(NGGetActiveView(), nullptr);
    EXPECT_EQ(NGGetActiveView(), third);
    // Onto the viewport that already shows it: nothing moves.
    ASSERT_TRUE(m_window->HandleDrop(&drag, Centre(0), Qt::MoveAction, true));
    EXPECT_EQ(Shown(), "3 2 1 4 ");
}

TEST_F(MainWindowDrops, ADraggedCaseIsShownInTheViewItLandsOn)
{
    ASSERT_EQ(Run("case new \"Dropped\""), 256u);
    XJView* target = Widget(1)->GetView();
    NGDragCase drag(7, XJString("Dropped"));
    ASSERT_TRUE(m_window->AcceptDrag(&drag, Centre(1), true));
    ASSERT_TRUE(m_window->HandleDrop(&drag, Centre(1), Qt::MoveAction, true));
    // The drop also activates the view it lands on.
    EXPECT_EQ(NGGetActiveView(), target);
    auto* viewCase = dynamic_cast<NGViewCase*>(static_cast<NGView*>(target)->GetViewCase());
    ASSERT_NE(viewCase, nullptr);
    EXPECT_EQ(~viewCase->GetName(), std::string("Dropped"));
}

TEST_F(MainWindowDrops, CopiedFilesAreAddedUntilOneFails)
{
    const std::string plate = corvex_test::ExamplePath("plate.xjf");
    const std::string solids = corvex_test::ExamplePath("two_solids.stl");
    corvex_test::TempFolder folder("main_window_drops");
    // Just a path inside the temporary folder; no file is created there, so adding it has to fail.
    const std::string missing = folder.Path("missing.stl");

    ASSERT_TRUE(DropFiles({plate, solids}, Qt::CopyAction));
    ASSERT_EQ(NumDatabases(), 2);
    EXPECT_EQ(~NGGetDataManager()->GetDatabases()[0]->GetName(), std::string("plate.xjf"));
    EXPECT_EQ(~NGGetDataManager()->GetDatabases()[1]->GetName(), std::string("two_solids.stl"));

    // The second fails: the first stays, the third is not tried.
    EXPECT_FALSE(DropFiles({solids, missing, plate}, Qt::CopyAction));
    // Two databases from the first drop plus the first file of this one make 3. Going on to the
    // plate after the failure would have made 4.
    ASSERT_EQ(NumDatabases(), 3);
    // The same file was added before, so the second database gets a number after its name.
    EXPECT_EQ(~NGGetDataManager()->GetDatabases()[2]->GetName(), std::string("two_solids.stl (2)"));

    // Another drop action opens nothing.
    EXPECT_FALSE(DropFiles({plate}, Qt::LinkAction));
    EXPECT_EQ(NumDatabases(), 3);
}

TEST_F(MainWindowDrops, ADropOnAnEmptyWindowOpensTheFirstFileAsAProject)
{
    ASSERT_EQ(Run("project close"), 256u);
    const std::string plate = corvex_test::ExamplePath("plate.xjf");
    const std::string solids = corvex_test::ExamplePath("two_solids.stl");
    // Centre(0) still needs the widget of viewport 0, so the viewports have to outlive the closed
    // project.
    ASSERT_TRUE(DropFiles({plate, solids}, Qt::CopyAction));
    ASSERT_NE(NGGetProject(), nullptr);
    ASSERT_EQ(NumDatabases(), 2);
    // The first in the first case, the second in the next case, whose view
    // is now the active one.
    auto* first =
        dynamic_cast<NGViewCase*>(static_cast<NGView*>(Widget(0)->GetView())->GetViewCase());
    ASSERT_NE(first, nullptr);
    // Checked by pointer, so it is the very database of the first path and not merely one with the
    // same name.
    EXPECT_EQ(first->GetDatabase(), NGGetDataManager()->GetDatabases()[0]);
    ASSERT_NE(NGGetActiveViewCase(), nullptr);
    EXPECT_EQ(NGGetActiveViewCase()->GetDatabase(), NGGetDataManager()->GetDatabases()[1]);
}

} // namespace test_main_window_drops
