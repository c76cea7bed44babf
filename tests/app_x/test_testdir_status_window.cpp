// "internal testdir" in the main window: what the run shows in the status
// bar while it tests its files is progress, which goes with the run; the
// message the user had before stands again once the run is done.
#include "main_window_test.h"

#include "corvex_test_env.h"

#include "XJQStatusBar.h"

#include <QDir>
#include <QFile>

#include <fstream>
#include <string>

namespace test_testdir_status_window
{

class TestdirStatusWindow : public main_window_test::MainWindowTest
{
};

TEST_F(TestdirStatusWindow, TheUsersMessageStandsAfterTheRun)
{
    ASSERT_TRUE(ShowWindow());
    XJQStatusBar* bar = XJQGetStatusBar();
    ASSERT_NE(bar, nullptr);
    corvex_test::TempFolder folder("testdir-status");
    const std::string input = folder.Path("in");
    QDir().mkpath(QString::fromStdString(input));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(corvex_test::ExamplePath("plate.xjf")),
                            QString::fromStdString(input + "/plate.xjf")));
    std::ofstream(folder.Path("def.txt")) << "[InputFolders]\n" << input << ", in.log, *.xjf\n";

    bar->Message("Node 12 picked");
    ASSERT_EQ(Run("internal testdir \"" + folder.Path("def.txt") + "\", T, off, off, off"), 256u);
    EXPECT_EQ(bar->currentMessage().toStdString(), "Node 12 picked");
}

} // namespace test_testdir_status_window
