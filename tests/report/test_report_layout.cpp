// The main window while the report builder runs: the launch squeezes it
// beside the builder, and saving the settings then keeps the geometry it
// had before, not the squeezed one; the builder's end gives it back.
#include "app_test_env.h"

#include "NGLayoutSettings.h"
#include "NGSettings.h"

#include "XJOInfoHandler.h"
#include "XJQReporterClientInterface.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMainWindow>

#include <memory>
#include <string>

namespace test_report_layout
{
bool WaitFor(const std::function<bool()>& done, int ms)
{
    return app_test_env::WaitUntil(done, ms);
}

TEST(ReportLayout, SavingWhileTheBuilderRunsKeepsTheGeometryOfTheLaunch)
{
    APP_TEST_REQUIRE_APP();
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs the X display";
    app_test_env::TestApp* app = app_test_env::App();
    XJQReporterClientInterface* client = app->GetReporterClient();
    ASSERT_NE(client, nullptr);
    XJProgress progress;
    // A builder left by earlier tests ends first: the launch is what
    // squeezes the window.
    if (client->IsConnected())
    {
        client->SendCommandResult(XJString("exit"), &progress);
        ASSERT_TRUE(WaitFor([&] { return !client->IsConnected(); }, 8000));
    }
    QMainWindow window;
    window.resize(640, 480);
    window.move(20, 30);
    window.show();
    WaitFor([&] { return window.isVisible(); }, 3000);
    QWidget* previous = app->mainWidget();
    app->setMainWidget(&window);
    const QSize before = window.size();

    NGSettings store(XJString("/CorvexTest/ReportLayout/1/"));
    store.clear();
    const std::string stub =
        QCoreApplication::applicationDirPath().toStdString() + "/CrxReportBuilder";
    ASSERT_TRUE(client->LaunchReporter(XJString(stub.c_str()), &progress));
    // Squeezed beside the builder.
    WaitFor([&] { return window.width() != before.width(); }, 3000);
    EXPECT_NE(window.width(), before.width());

    NGLayoutSettings::SaveSettings(&window, store, nullptr, false);
    int width = -1, height = -1;
    store.ReadInt(XJString("Layout/MainWindowWidth"), width);
    store.ReadInt(XJString("Layout/MainWindowHeight"), height);
    EXPECT_EQ(width, before.width());
    EXPECT_EQ(height, before.height());

    // The builder's end gives the window its size back.
    int exits = 0;
    QObject::connect(client, &XJQReporterClientInterface::signalReporterExited, &window,
                     [&] { ++exits; });
    EXPECT_TRUE(client->SendCommandResult(XJString("exit"), &progress));
    EXPECT_TRUE(WaitFor([&] { return exits > 0; }, 8000));
    EXPECT_TRUE(WaitFor([&] { return window.size() == before; }, 3000));
    app->setMainWidget(previous);
    store.clear();
}
} // namespace test_report_layout
