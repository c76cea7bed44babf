// The regression runner in the program's main window: a run is one long
// command, and the property pages each selection replaces are gone after
// it tests a file, instead of piling up until the command returns (a folder
// of large models ran out of memory).
#include "main_window_test.h"

#include "NGRegression.h"

#include "corvex_test_env.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <string>

namespace test_regression_runner_window
{

class RegressionRunnerWindow : public main_window_test::MainWindowTest
{
};

TEST_F(RegressionRunnerWindow, TestingAFileLeavesNoReplacedPagesBehind)
{
    corvex_test::TempFolder folder("runner-window");
    const std::string input = folder.Path("in");
    QDir().mkpath(QString::fromStdString(input));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(corvex_test::ExamplePath("plate.xjf")),
                            QString::fromStdString(input + "/plate.xjf")));
    NGTestDirLog log(true, false, false);
    XJString error;
    // The first run builds whatever the window keeps; the second one,
    // which selects every state and result again, adds nothing to it.
    ASSERT_TRUE(log.TestFolder(folder.Path("one.log").c_str(), input.c_str(), "*.xjf", &error));
    const int widgets = QApplication::allWidgets().size();
    const int lines = log.GetLineCount();
    ASSERT_TRUE(log.TestFolder(folder.Path("two.log").c_str(), input.c_str(), "*.xjf", &error));
    log.Close();
    ASSERT_GT(log.GetLineCount() - lines, 10);
    EXPECT_LE(QApplication::allWidgets().size(), widgets + 5);
}

} // namespace test_regression_runner_window
