// The viewport layout a project file keeps, with the main window on the X
// display: the layout number and the views of the viewports are written
// from the window and put back into it on opening.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGProject.h"
#include "NGUILink.h"
#include "NGViewports.h"
#include "XJQAPIViewWidget.h"

#include "XJOArray.h"
#include "XJOView.h"

#include <QGuiApplication>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace test_layout_project_viewports
{

namespace fs = std::filesystem;

// A main window with fresh managers and a temporary folder for each test. Project commands go
// through the command handler, and the results are read from the window's viewports.
class ProjectViewports : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        APP_TEST_REQUIRE_APP();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "these tests need QT_QPA_PLATFORM=xcb";
        // The managers must be there before the window is built, and they outlive it in TearDown.
        m_managers.reset(new app_test_env::ManagersScope);
        APP_TEST_REQUIRE_MANAGERS(*m_managers);
        if (NGUILink* link = NGGetUILink())
            link->SetInteractive(false);
        m_window = new NGMainWindow(nullptr, "MainWindow", Qt::Window);
        app_test_env::App()->setMainWidget(m_window);
        m_cwd = fs::current_path();
        // The process id in the name keeps test programs running at the same time out of each
        // other's folder.
        m_dir =
            fs::temp_directory_path() / ("corvex_project_viewports_" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    // Runs after a failed SetUp too, so the window may still be null here. The project is closed
    // while window and handler exist; then the application lets go of the window before it is
    // deleted, and the managers go last.
    void TearDown() override
    {
        if (m_window && NGGetCommandHandler())
            Run("project close");
        if (app_test_env::App())
            app_test_env::App()->setMainWidget(nullptr);
        delete m_window;
        m_window = nullptr;
        m_managers.reset();
        // Back to the old directory before the folder is removed, so the process does not stand in
        // a deleted one.
        fs::current_path(m_cwd);
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    // Returns the handler's status; the tests take 256 as success. The command handler must exist.
    unsigned Run(const std::string& line)
    {
        XJString text(line.c_str());
        return NGGetCommandHandler()->ExecuteCommandLine(text);
    }
    // The view ids in viewport order, each followed by a space, with \"-\" for an empty place.
    // Views 4 and 2 in the first two viewports give \"4 2 - - \".
    std::string ViewIDs()
    {
        // Preset to null, so places the window does not fill are printed as \"-\".
        XJView* compact[4] = {nullptr, nullptr, nullptr, nullptr};
        m_window->GetViewportViews(compact, nullptr);
        std::string out;
        for (XJView* view : compact)
            out += (view ? std::to_string(view->GetID()) : std::string("-")) + " ";
        return out;
    }

    NGMainWindow* m_window = nullptr;
    fs::path m_dir;

  private:
    std::unique_ptr<app_test_env::ManagersScope> m_managers;
    fs::path m_cwd;
};

TEST_F(ProjectViewports, LayoutThreeAndItsViewsComeBack)
{
    ASSERT_EQ(Run("project new"), 256u);
    m_window->SetViewportLayout(3);
    ASSERT_EQ(m_window->GetViewports()->GetLayoutID(), 3);
    // Out of number order and without view 1, so that the default order cannot be mistaken for the
    // restored one.
    XJIntArray chosen;
    chosen.Add(4);
    chosen.Add(2);
    m_window->GetViewports()->AssignViews(NGGetViewManager(), &chosen, nullptr);
    const std::string saved = ViewIDs();
    // Fixes the state before saving; without it the comparison at the end could pass on an
    // assignment that had done nothing.
    ASSERT_EQ(saved, "4 2 - - ");
    const std::string path = (m_dir / "viewports.pxp").string();
    ASSERT_EQ(Run("project saveas \"" + path + "\""), 256u);

    // Another layout before opening: the file's must win.
    ASSERT_EQ(Run("project new"), 256u);
    m_window->SetViewportLayout(8);
    ASSERT_EQ(m_window->GetViewports()->GetLayoutID(), 8);
    // All four places now differ from the saved text, so the match after opening must come from
    // the file.
    ASSERT_EQ(ViewIDs(), "1 2 3 4 ");
    ASSERT_EQ(NGGetCommandHandler()->GetProjectModule().Open(XJString(path.c_str())), 256u);
    EXPECT_EQ(m_window->GetViewports()->GetLayoutID(), 3);
    EXPECT_EQ(ViewIDs(), saved);
}

// Each viewport box carries the title of the view it shows, after every
// change of layout; a view with another title is seen at the next one.
TEST_F(ProjectViewports, LayoutsTitleTheirBoxesAfterTheirViews)
{
    ASSERT_EQ(Run("project new"), 256u);
    m_window->SetViewportLayout(8);
    NGViewports* viewports = m_window->GetViewports();
    ASSERT_EQ(viewports->GetLayoutID(), 8);
    // Reads the titles off the widgets themselves, joined with \"|\". A viewport without a
    // container is read from its view widget, and one with neither gives \"-\".
    auto titles = [viewports]()
    {
        std::string out;
        for (int i = 0; i < 4; ++i)
        {
            QWidget* box = viewports->GetContainer(i);
            if (!box)
                box = viewports->GetViewWidget(i);
            out += (box ? box->windowTitle().toStdString() : std::string("-")) + "|";
        }
        return out;
    };
    std::string expected;
    for (int i = 0; i < 4; ++i)
    {
        XJView* view = viewports->GetView(i);
        ASSERT_NE(view, nullptr) << i;
        // An empty title would let an untitled box pass as correct.
        ASSERT_FALSE(view->GetTitle().IsEmpty()) << i;
        expected += std::string(~view->GetTitle()) + "|";
    }
    EXPECT_EQ(titles(), expected);
    XJView* first = viewports->GetView(0);
    first->SetTitle(XJString("Renamed"));
    // The rename alone is not expected to reach the box; this change of layout brings it there.
    m_window->SetViewportLayout(0);
    // A search from position 0 backwards finds a match at the very start or not at all, so this
    // tests the prefix. The other boxes are left out.
    EXPECT_EQ(titles().rfind("Renamed|", 0), 0u) << titles();
    // The virtual display gives no stereo visual.
    EXPECT_EQ(m_window->IsStereo(), viewports->AnyStereo());
    EXPECT_FALSE(m_window->IsStereo());
}

// The frame round the current view follows a view made current by
// command, as the click into a viewport makes it.
TEST_F(ProjectViewports, TheCurrentViewsFrameFollowsViewActivate)
{
    ASSERT_EQ(Run("project new"), 256u);
    m_window->SetViewportLayout(8);
    NGViewports* viewports = m_window->GetViewports();
    ASSERT_EQ(viewports->GetLayoutID(), 8);
    // One letter per viewport: \"A\" marked, \"-\" not marked, \"?\" without a container. A
    // missing container therefore cannot pass as an unmarked one.
    auto marked = [viewports]()
    {
        std::string out;
        for (int i = 0; i < 4; ++i)
        {
            XJQVPWidgetContainer* box = viewports->GetContainer(i);
            out += box ? (box->IsActive() ? "A" : "-") : "?";
        }
        return out;
    };
    // Each step names another pane than the one before, so the mark has to move every time,
    // forwards and back to the first.
    for (int pane : {2, 3, 0})
    {
        XJView* view = viewports->GetView(pane);
        ASSERT_NE(view, nullptr) << pane;
        ASSERT_EQ(Run("view activate \"" + std::string(~view->GetTitle()) + "\""), 256u)
            << pane;
        // The whole pattern is compared, \"--A-\" for pane 2, so an old mark left standing fails
        // as well as a new one missing.
        std::string expected = "----";
        expected[size_t(pane)] = 'A';
        EXPECT_EQ(marked(), expected) << pane;
    }
}

} // namespace test_layout_project_viewports
