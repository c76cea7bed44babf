// The view commands that need no project, "import image" without one, and
// a camera move logged as "view lookat" before the next logged command.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGCMView.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewManager.h"

#include "XJONavigation.h"

#include <QFile>

#include <string>
#include <unistd.h>

namespace test_view_commands
{

// The number that comes back is the handler's own result. The tests here expect 256 for a command
// that ran, 16 for one refused over its value or a missing active view, and 17 for one that needs
// a project.
unsigned int RunLine(const char* line)
{
    XJString text(line);
    return NGGetCommandHandler()->ExecuteCommandLine(text);
}

// A file that cannot be opened gives a marker text instead of an empty string, so a failed
// comparison shows at once that no log was written. The file is read without text mode, so line
// ends are compared exactly as they are on disk.
std::string ReadFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

// The layout handler is a plain function pointer with no object behind it, so the code it receives
// has to land in a variable at namespace level. Setting it to 0 before a command makes a later 0
// mean that the handler was not called with a layout.
int s_layout = 0;
void RecordLayout(int code)
{
    s_layout = code;
}

class ViewCommands : public ::testing::Test
{
  protected:
    // The view manager is fetched only once the managers exist. After a fatal failure here gtest
    // skips the test body but still runs TearDown, which copes because resetting an empty
    // unique_ptr does nothing.
    void SetUp() override
    {
        APP_TEST_REQUIRE_APP();
        m_managers.reset(new app_test_env::ManagersScope);
        APP_TEST_REQUIRE_MANAGERS(*m_managers);
        m_views = NGGetAppViewManager();
        ASSERT_NE(m_views, nullptr);
        m_window.reset(new app_test_env::MessageWindowScope);
        // Errors go to the window, never to a box nobody closes.
        if (NGUILink* link = NGGetUILink())
            link->SetInteractive(false);
    }
    // Released in the reverse order of SetUp: the message window goes while the managers still
    // exist.
    void TearDown() override
    {
        m_window.reset();
        m_managers.reset();
    }
    QString Messages() const { return m_window->Text(); }

    std::unique_ptr<app_test_env::ManagersScope> m_managers;
    std::unique_ptr<app_test_env::MessageWindowScope> m_window;
    // Borrowed from the application and never deleted here; use it only while m_managers holds its
    // scope.
    NGViewManager* m_views = nullptr;
};

// Traced through, linking starts off, "*" flips it on and then off again, "on" twice leaves it on,
// and "off" ends it.
TEST_F(ViewCommands, SyncnavAndObjselToggleWithoutAViewOrProject)
{
    EXPECT_FALSE(m_views->IsViewLinkingOn());
    // The command table asks for a value.
    EXPECT_EQ(RunLine("view syncnav"), 16u);
    EXPECT_FALSE(m_views->IsViewLinkingOn());
    EXPECT_EQ(RunLine("view syncnav *"), 256u);
    EXPECT_TRUE(m_views->IsViewLinkingOn());
    EXPECT_TRUE(Messages().contains(QStringLiteral("Synchronous Navigation enabled.")));
    EXPECT_EQ(RunLine("view syncnav *"), 256u);
    EXPECT_FALSE(m_views->IsViewLinkingOn());
    EXPECT_EQ(RunLine("view syncnav on"), 256u);
    // The repeated "on" shows that the word sets the state instead of flipping it; a flip would
    // leave linking off here.
    EXPECT_EQ(RunLine("view syncnav on"), 256u);
    EXPECT_TRUE(m_views->IsViewLinkingOn());
    EXPECT_EQ(RunLine("view syncnav off"), 256u);
    EXPECT_TRUE(Messages().contains(QStringLiteral("Synchronous Navigation disabled")));

    EXPECT_EQ(RunLine("view objsel off"), 256u);
    EXPECT_FALSE(m_views->IsObjectSelection());
    EXPECT_TRUE(Messages().contains(QStringLiteral("Object selection disabled")));
    EXPECT_EQ(RunLine("view objsel *"), 256u);
    EXPECT_TRUE(m_views->IsObjectSelection());
    // Only "not 256" is asked for, which leaves the exact refusal code open. What matters is that
    // the unknown word leaves the state as it was.
    EXPECT_NE(RunLine("view objsel maybe"), 256u);
    EXPECT_TRUE(m_views->IsObjectSelection());
}

TEST_F(ViewCommands, SpinAndContinuousPickingNeedTheActiveView)
{
    // No view has been added yet, so the same commands that succeed further down are refused.
    EXPECT_EQ(RunLine("view spin on"), 16u);
    EXPECT_EQ(RunLine("view continouspicking on"), 16u);
    auto* view = new NGView;
    view->SetID(0);
    ASSERT_GE(m_views->AddView(view), 0);
    // Adding the view is enough to make it the active one; the commands below rely on that.
    ASSERT_EQ(NGGetActiveView(), view);

    EXPECT_EQ(RunLine("view continouspicking on"), 256u);
    EXPECT_TRUE(view->IsContinousPicking());
    EXPECT_TRUE(Messages().contains(QStringLiteral("Continuous picking is enabled")));
    EXPECT_EQ(RunLine("view continouspicking *"), 256u);
    EXPECT_FALSE(view->IsContinousPicking());

    // Without a value spin is switched on, unlike "view syncnav", which is refused when the value
    // is left out.
    EXPECT_EQ(RunLine("view spin"), 256u);
    EXPECT_TRUE(view->IsSpinning());
    EXPECT_TRUE(Messages().contains(QStringLiteral("Spin enabled.")));
    EXPECT_EQ(RunLine("view spin off"), 256u);
    EXPECT_FALSE(view->IsSpinning());
}

TEST_F(ViewCommands, ViewportConfigurationTextsGiveLayoutCodes)
{
    // Case does not matter ("2H" gives 3) and blanks around the text are dropped (" 3v " gives 4).
    // Two viewports need a direction, so a bare "2" gives 0, the code for no layout, just like "5"
    // and the empty text.
    const struct
    {
        const char* text;
        int code;
    } cases[] = {{"1", 1}, {"2v", 2}, {"2H", 3}, {" 3v ", 4}, {"3h", 6}, {"4", 8}, {"5", 0},
                 {"2", 0}, {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(NGCMView::ViewportLayoutCode(XJString(c.text)), c.code) << c.text;

    // The handler is set on the class and would outlive this test, so it is taken away again at
    // the end. The checks in between are all EXPECT, which do not leave the function early.
    NGCMView::SetViewportLayoutHandler(RecordLayout);
    s_layout = 0;
    EXPECT_EQ(RunLine("view viewportcfg 2H"), 256u);
    EXPECT_EQ(s_layout, 3);
    // A text that is none of the layouts is refused and changes nothing.
    for (const char* text : {"5", "2", "2 h"})
    {
        s_layout = 0;
        // The accepted "2H" may already have written this text, so a refusal is shown by an
        // unchanged count and not by the text being absent.
        const int before = Messages().count(QStringLiteral("Setting viewport configuration"));
        EXPECT_EQ(RunLine((std::string("view viewportcfg ") + text).c_str()), 16u) << text;
        EXPECT_EQ(s_layout, 0) << text;
        EXPECT_TRUE(Messages().contains(
            QStringLiteral("Illegal viewport configuration \"%1\": use 1, 2h, 2v, 3h, 3v or 4")
                .arg(QLatin1String(text))))
            << text;
        EXPECT_EQ(Messages().count(QStringLiteral("Setting viewport configuration")), before)
            << text;
    }
    EXPECT_EQ(RunLine("view viewportcfg"), 16u);
    NGCMView::SetViewportLayoutHandler(nullptr);
}

TEST_F(ViewCommands, ImportImageNeedsAProject)
{
    EXPECT_EQ(RunLine("import image logo.png"), 17u);
    EXPECT_TRUE(Messages().contains(QStringLiteral("Cannot execute command, no project loaded")));
}

TEST_F(ViewCommands, ACameraMoveIsLoggedBeforeTheNextCommand)
{
    auto* view = new NGView;
    view->SetID(0);
    ASSERT_GE(m_views->AddView(view), 0);
    app_test_env::EnvScope cwd("CORVEX_UNUSED");
    // The log is opened by a bare file name, so the working directory decides where it lands. It
    // has to be the folder that ReadFile looks in below.
    ASSERT_EQ(chdir(::testing::TempDir().c_str()), 0);
    EXPECT_EQ(RunLine("log view-commands.pxc"), 256u);
    // The camera is moved directly and not by a command, so a "view lookat" line can come only
    // from the logging itself.
    ASSERT_TRUE(view->GetNavigationHandler()->SetEyeVrpUp(
        XJVector(0.0f, 0.0f, 10.0f), XJVector(0.0f, 0.0f, 0.0f), XJVector(0.0f, 1.0f, 0.0f)));
    EXPECT_EQ(RunLine("view objsel off"), 256u);
    // The camera has not moved since the last command, so no second "view lookat" may appear
    // between the two objsel lines.
    EXPECT_EQ(RunLine("view objsel on"), 256u);
    EXPECT_EQ(RunLine("nolog"), 256u);
    // The eye (0, 0, 10), the target (0, 0, 0) and the up vector (0, 1, 0) come back in that order
    // with six decimals. Neither "log" nor "nolog" leaves a line of its own.
    EXPECT_EQ(ReadFile(::testing::TempDir() + "view-commands.pxc"),
              "view lookat 0.000000 0.000000 10.000000, 0.000000 0.000000 0.000000, 0.000000 "
              "1.000000 0.000000, 1.000000\nview objsel off\nview objsel on\n");
}

} // namespace test_view_commands
