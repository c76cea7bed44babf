// The program on the X display running a command file that opens the plate
// from a data server of this test (on 127.0.0.1, serving examples/plate.xjf):
// the picture with its fringes is the one the plate opened locally gives.
// GoogleTest before the rest, as in the other program tests.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "corvex_test_env.h"

#include "../engine_qt/rmx_test_servers.h"
#include "program_process.h"

#include <QHostAddress>
#include <QImage>
#include <QTcpServer>
#include <QStringList>

#include <cstdlib>
#include <fstream>
#include <string>

namespace test_program_remote
{
TEST(ProgramRemote, ThePlateFromADataServerLooksAsTheLocalOne)
{
    if (!std::getenv("DISPLAY") || !std::getenv("DISPLAY")[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    const std::string plate = corvex_test::ExamplePath("plate.xjf");
    rmx_test_servers::RmxDataServer server(plate);
    corvex_test::TempFolder folder("program-remote");
    const std::string tail = "result fringes \"Von Mises stress\"\n"
                             "export image save \"%s\", png, 320, 240\n";
    auto picture = [&](const std::string& open, const std::string& name) {
        std::string shown = tail;
        // Absolute: opening a file makes its folder the current one.
        shown.replace(shown.find("%s"), 2, folder.Path(name + ".png"));
        return "suppresserrordialog on\n" + open + shown;
    };
    std::ofstream(folder.Path("remote.pxc"))
        << picture("internal openremote 127.0.0.1, " + std::to_string(server.Port()) + "\n",
                   "remote")
        << "exit\n";
    std::ofstream(folder.Path("local.pxc"))
        << picture("project new\ndatabase add \"" + plate +
                       "\"\ncase activeselect\ncase database plate\n",
                   "local")
        << "exit\n";

    const program_process::Outcome remote = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("remote.pxc"))});
    ASSERT_EQ(remote.exitCode, 0) << remote.output;
    EXPECT_NE(remote.output.find("Connect to server: 127.0.0.1 on port " +
                                 std::to_string(server.Port())),
              std::string::npos)
        << remote.output;
    const program_process::Outcome local = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("local.pxc"))});
    ASSERT_EQ(local.exitCode, 0) << local.output;

    QImage fromServer(QString::fromStdString(folder.Path("remote.png")));
    QImage fromFile(QString::fromStdString(folder.Path("local.png")));
    ASSERT_FALSE(fromServer.isNull()) << remote.output;
    ASSERT_FALSE(fromFile.isNull()) << local.output;
    ASSERT_EQ(fromServer.size(), fromFile.size());
    fromServer = fromServer.convertToFormat(QImage::Format_RGB32);
    fromFile = fromFile.convertToFormat(QImage::Format_RGB32);
    // The same model and fringes: the same picture, but for the title text
    // that names the database.
    int differing = 0;
    for (int y = 0; y < fromFile.height(); ++y)
        for (int x = 0; x < fromFile.width(); ++x)
            differing += fromServer.pixel(x, y) != fromFile.pixel(x, y);
    EXPECT_LT(differing, fromFile.width() * fromFile.height() / 50) << differing;
    // Fringes, not a blank view: red at the plate's left, blue at its right.
    EXPECT_GT(qRed(fromServer.pixel(100, 120)), 200);
    EXPECT_GT(qBlue(fromServer.pixel(220, 120)), 200);
}
// A server that cannot be reached: the command file that asked for no
// error boxes says why on its output, naming the cause, and runs on to its
// end.
TEST(ProgramRemote, AServerThatRefusesIsReportedWithoutABoxAndTheFileRunsOn)
{
    if (!std::getenv("DISPLAY") || !std::getenv("DISPLAY")[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    // A port nothing listens on: taken, then given back.
    int port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress(QHostAddress::LocalHost), 0));
        port = probe.serverPort();
    }
    corvex_test::TempFolder folder("program-remote-refused");
    std::ofstream(folder.Path("refused.pxc"))
        << "suppresserrordialog on\ncommandfilestoponerror off\ninternal openremote 127.0.0.1, "
        << port << "\nexit\n";
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("refused.pxc"))}, 60000);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("No connection to the server."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Error connecting to server"), std::string::npos) << run.output;
    // The error line names the refusal, not a code without a text.
    EXPECT_NE(run.output.find("ERROR: No connection to the server.\nConnection Refused"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("Unknown error"), std::string::npos) << run.output;
}
} // namespace test_program_remote
