// The application object: its state after construction, the program
// directory, program files, reader ids, idle events, the accessors, the
// managers it creates and the report builder's window dance.
#include "app_test_env.h"
#include "corvex_alloc_probe.h"
#include "corvex_test_env.h"

#include "NGCommandLineOptions.h"
#include "NGCustomLegendsManager.h"
#include "NGGlobalOCManager.h"
#include "NGObjectClass.h"

#include <set>
#include "NGGlobals.h"
#include "NGInfoHandler.h"
#include "NGSettings.h"
#include "NGUILink.h"

#include "XJQ3DMouse.h"
#include "XJQRecentFiles.h"
#include "XJQReporterClientInterface.h"

#include "XJOAllocation.h"
#include "XJOObject.h"
#include "XJOError.h"
#include "XJOGlobals.h"
#include "XJOInfoHandler.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QEvent>
#include <QMessageBox>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace test_app_application
{

// Gives an empty string when getcwd fails, for example when the path does not fit in 4096 bytes.
// The program directory tests put the result in front of the paths they expect.
std::string WorkingDirectory()
{
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

// Checks values that later tests change on the running application:
// ReporterWindowIsNarrowedAndRestored saves a size of 500 by 400, where -1 is expected here. It
// therefore depends on running before them, which googletest does by default for tests in order of
// definition.
TEST(AppApplication, ConstructionState)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::TestApp* app = app_test_env::App();
    EXPECT_EQ(NGGetApplication(), app);
    EXPECT_EQ(NGGetUILink(), app->GetUILink());
    EXPECT_EQ(NGGetSettings(), app->GetSettings());
    ASSERT_NE(app->GetCommandLineOptions(), nullptr);
    // The test program's own name is no file to open.
    EXPECT_STREQ(~app->GetCommandLineOptions()->m_sFileToOpen, "");
    ASSERT_NE(app->GetRecentFiles(), nullptr);
    ASSERT_NE(app->GetRecentProjectFiles(), nullptr);
    EXPECT_NE(app->GetRecentFiles(), app->GetRecentProjectFiles());
    // Four entries at most.
    for (const char* name : {"a", "b", "c", "d", "e"})
        app->GetRecentFiles()->AddFile(XJString(name));
    // The names a to e already go one past the limit, so f is the sixth name added, and the result
    // is still 4.
    EXPECT_EQ(app->GetRecentFiles()->AddFile(XJString("f")), 4);
    ASSERT_NE(app->GetCustomLegendsManager(), nullptr);
    {
        // A home without a legends file: no legends, and no error.
        corvex_test::TempFolder home("app-home");
        // Declared after the temporary folder and so destroyed before it, which ends the change of
        // HOME while the folder object still exists.
        app_test_env::EnvScope scope("HOME");
        setenv("HOME", home.Dir().c_str(), 1);
        EXPECT_TRUE(app->GetCustomLegendsManager()->ReadFromFile());
        EXPECT_EQ(app->GetCustomLegendsManager()->GetNumLegends(), 0);
    }
    ASSERT_NE(app->Get3DMouseHandler(), nullptr);
    EXPECT_STREQ(~app->Get3DMouseHandler()->GetName(), "Corvex Pelta");
    EXPECT_EQ(app->GetReporterResponse(), 255);
    // Until the report builder first opens.
    int w = 0, h = 0, x = 1, y = 1;
    // The four variables start at values other than the expected ones (0 against -1, 1 against 0),
    // so a getter that left them untouched would fail the checks.
    app->GetSavedSize(w, h);
    app->GetSavedPosition(x, y);
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(app->IsSavedMaximized());
    // Shift and Control are tracked for the whole program.
    EXPECT_EQ(XJQApplication::GetKeyboardModifierMask(), 768);
    EXPECT_TRUE(app->IsEventFilterInstalled());
    EXPECT_EQ(app->GetProject(), nullptr);
    EXPECT_EQ(NGGetProject(), nullptr);
    // From here the global getters are asked for things that do not exist yet. They have to answer
    // null, even for lookups by class type, so callers can use them before the managers are
    // created.
    EXPECT_EQ(NGGetCommandHandler(), nullptr);
    EXPECT_EQ(NGGetMainWindow(), nullptr);
    EXPECT_EQ(NGGetGlobalObjectClass(256), nullptr);
    EXPECT_EQ(NGGetViewCaseObjectClass(8), nullptr);
    EXPECT_EQ(app->GetResultTranslator(), nullptr);
}

// The legends file the application reads at start lies in the run's own
// home, not the user's: a legends file there would otherwise change what
// every application test sees.
TEST(AppApplication, StartsWithAHomeOfTheRunsOwn)
{
    APP_TEST_REQUIRE_APP();
    const std::string own = ::testing::TempDir();
    const char* home = std::getenv("HOME");
    // Stops the test on null, because building a std::string from a null pointer is undefined
    // behaviour.
    ASSERT_NE(home, nullptr);
    // A search with rfind from position 0 can match only at the start, so this is a prefix test:
    // "/tmp/run/home" with "/tmp/run/" gives 0, while "/home/tmp/run/" gives npos.
    EXPECT_EQ(std::string(home).rfind(own, 0), 0u) << home;
    const std::string legends = ~app_test_env::App()->GetCustomLegendsManager()->GetFileName();
    EXPECT_EQ(legends.rfind(own, 0), 0u) << legends;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(std::string(config).rfind(own, 0), 0u) << config;
}

TEST(AppApplication, WithoutTheEngineTheManagersAreNull)
{
    APP_TEST_REQUIRE_APP();
    // The null results below mean something only while there is no engine instance, so a test that
    // left its managers open would stop this one here.
    ASSERT_EQ(app_test_env::App()->GetAPIInstance(), nullptr);
    EXPECT_EQ(NGGetDataManager(), nullptr);
    EXPECT_EQ(NGGetDisplayManager(), nullptr);
    EXPECT_EQ(NGGetViewManager(), nullptr);
    EXPECT_EQ(NGGetFrameSetManager(), nullptr);
    EXPECT_EQ(NGGetActiveView(), nullptr);
    EXPECT_EQ(NGGetActiveViewCase(), nullptr);
}

TEST(AppApplication, ReaderInterfaceIDs)
{
    // The pairs test both ends of the accepted range, which runs from 1000 to 1999 inclusive: 999
    // and 2000 lie just outside it.
    const std::pair<int, bool> cases[] = {{999, false}, {1000, true},  {1001, true},
                                          {1999, true}, {2000, false}, {101, false}};
    for (const auto& c : cases)
        EXPECT_EQ(NGApplication::IsReaderInterfaceID(c.first), c.second) << c.first;
}

TEST(AppApplication, ParticleTraceTypeNames)
{
    // The named types are not consecutive: 3 lies between Rectangle (2) and Box (4) and still
    // gives "Unknown", as 0 does.
    const std::pair<int, const char*> cases[] = {
        {1, "Single"}, {2, "Rectangle"}, {4, "Box"}, {3, "Unknown"}, {0, "Unknown"}};
    for (const auto& c : cases)
        EXPECT_STREQ(~NGApplication::GetParticleTraceTypeName(c.first), c.second) << c.first;
}

TEST(AppApplication, ProgramDirectoryFromARelativeHome)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::EnvScope env("CORVEXPELTA_HOME");
    // The relative home is resolved against the working directory, so that is moved first. The
    // change holds for the whole process, and later tests have to ask for the directory again
    // rather than assume it.
    ASSERT_EQ(chdir(::testing::TempDir().c_str()), 0);
    // The result is not checked: if the directory is left from an earlier run, mkdir fails with
    // EEXIST and the test can go on with the existing one.
    mkdir("home_rel", 0700);
    setenv("CORVEXPELTA_HOME", "home_rel", 1);
    // Read back after the change instead of reusing TempDir(), since getcwd returns the path with
    // symbolic links resolved and the two texts can differ.
    const std::string cwd = WorkingDirectory();
    ::testing::internal::CaptureStderr();
    const XJString dir = app_test_env::App()->GetProgramDirectory(true);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string(~dir), cwd + "/home_rel/");
    EXPECT_EQ(err, "");

    const std::string absolute = ::testing::TempDir() + "home_abs";
    mkdir(absolute.c_str(), 0700);
    setenv("CORVEXPELTA_HOME", absolute.c_str(), 1);
    EXPECT_EQ(std::string(~app_test_env::App()->GetProgramDirectory(true)), absolute + "/");
}

TEST(AppApplication, ProgramDirectoryFallsBackToTheWorkingDirectory)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::EnvScope env("CORVEXPELTA_HOME");
    const std::string cwd = WorkingDirectory();

    // A home that is set but does not exist and a home that is not set both fall back to the
    // working directory, "/work" giving "/work/./". They differ in the text on stderr: an error
    // for the first, a warning for the second.
    setenv("CORVEXPELTA_HOME", "/no/such/corvex/home", 1);
    ::testing::internal::CaptureStderr();
    XJString dir = app_test_env::App()->GetProgramDirectory(true);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string(~dir), cwd + "/./");
    // The whole captured text is compared, line breaks included, so any other output to stderr
    // during the call would fail this as well.
    EXPECT_EQ(err, "\nError: The CORVEXPELTA_HOME environment variable is defined but the path "
                   "[/no/such/corvex/home] is invalid!\nPlease define it to where the Corvex "
                   "Pelta installation resides");

    unsetenv("CORVEXPELTA_HOME");
    ::testing::internal::CaptureStderr();
    dir = app_test_env::App()->GetProgramDirectory(true);
    err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string(~dir), cwd + "/./");
    EXPECT_EQ(err, "\nWarning: The CORVEXPELTA_HOME environment variable is not defined."
                   "\n         Please define it to where the Corvex Pelta installation "
                   "resides.\n\n");
}

TEST(AppApplication, MissingProgramFileIsReportedWithABoxOnlyWhileInteractive)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::TestApp* app = app_test_env::App();
    app_test_env::EnvScope env("CORVEXPELTA_HOME");
    const std::string home = ::testing::TempDir() + "home_files";
    mkdir(home.c_str(), 0700);
    setenv("CORVEXPELTA_HOME", home.c_str(), 1);
    // An empty file is enough, as the check below is about whether the file can be found.
    FILE* file = std::fopen((home + "/present.txt").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    // Not remembered before CreateManagers: the environment decides.
    EXPECT_EQ(std::string(~app->GetProgramFilePath(XJString("x.pdf"))), home + "/x.pdf");

    app_test_env::MessageWindowScope window;
    app->GetUILink()->SetInteractive(false);
    {
        app_test_env::BoxWatcher boxes;
        // The result is 0 for the present file and for the absent one, so it does not tell them
        // apart. The text in the message window does.
        EXPECT_EQ(app->CheckProgramFile(XJString("present.txt")), 0);
        EXPECT_EQ(app->CheckProgramFile(XJString("absent.txt")), 0);
        // Lets pending events run, so that a box opened through the event queue would be counted
        // before the check for none.
        QApplication::processEvents();
        EXPECT_EQ(boxes.count, 0);
    }
    EXPECT_FALSE(window.Text().contains("present.txt"));
    EXPECT_TRUE(
        window.Text().contains("Can't find the file 'absent.txt' in the program directory."));

    app->GetUILink()->SetInteractive(true);
    app_test_env::BoxWatcher boxes;
    // The home made above holds only present.txt, so the guide is missing and the interactive
    // setting now brings up a box.
    EXPECT_EQ(app->CheckInstallationGuide(), 0);
    EXPECT_EQ(boxes.count, 1);
    EXPECT_EQ(boxes.title, QString("Corvex Pelta"));
    EXPECT_EQ(boxes.icon, int(QMessageBox::Critical));
    EXPECT_EQ(boxes.text, QString("Can't find the file 'Corvex Pelta Installation Guide 10.3.pdf' "
                                  "in the program directory."));
}

TEST(AppApplication, CurrentAndExportDirectories)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::TestApp* app = app_test_env::App();
    // The two overloads treat their argument differently. An XJString is a file path and loses its
    // last component, while a QString is taken as a directory and kept as given, even with a
    // trailing slash or as a relative name.
    app->SetCurrentDirectory(XJString("/data/run1/model.xjf"));
    EXPECT_EQ(app->GetCurrentDirectory(), QString("/data/run1"));
    app->SetCurrentDirectory(QString("/data/run2/"));
    EXPECT_EQ(app->GetCurrentDirectory(), QString("/data/run2/"));
    app->SetExportDirectory(XJString("/out/images/a.png"));
    EXPECT_EQ(app->GetExportDirectory(), QString("/out/images"));
    app->SetExportDirectory(QString("rel"));
    EXPECT_EQ(app->GetExportDirectory(), QString("rel"));
    EXPECT_STREQ(~app->GetUserDirectory(), "~");
}

TEST(AppApplication, ActivityEventsStartIdleWork)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::TestApp* app = app_test_env::App();
    // The numbers are QEvent::Type values. Mouse press (2) and key press (6) start idle work,
    // while timer (1), mouse move (5), enter (10), leave (11) and paint (12) do not.
    const std::pair<int, bool> cases[] = {{0, true},  {1, false},  {2, true},   {5, false},
                                          {6, true},  {10, false}, {11, false}, {12, false},
                                          {13, true}, {1000, true}};
    for (const auto& c : cases)
    {
        QEvent event(QEvent::Type(c.first));
        EXPECT_EQ(app->IsIdleTriggerEvent(&event), c.second) << c.first;
    }
    EXPECT_FALSE(app->OnIdle(0));
}

TEST(AppApplication, ReporterResponseAndWait)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::TestApp* app = app_test_env::App();
    XJQReporterClientInterface* client = app->GetReporterClient();
    emit client->signalReporterResponseReceived(true);
    EXPECT_EQ(app->GetReporterResponse(), 1);
    // An answer that arrives while waiting ends the wait.
    QMetaObject::invokeMethod(client, "signalReporterResponseReceived", Qt::QueuedConnection,
                              Q_ARG(bool, false));
    // The queued signal is delivered once the wait processes events, so the answer arrives during
    // the wait and not before it. False is reported as 0, true as 1 above.
    EXPECT_EQ(app->WaitForReporterResponse(), 0);
    // With no answer and no status bar to stop the wait it gives up.
    EXPECT_EQ(app->WaitForReporterResponse(), 255);
}

TEST(AppApplication, ReporterWindowIsNarrowedAndRestored)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::TestApp* app = app_test_env::App();
    QWidget window;
    window.resize(500, 400);
    window.move(30, 40);
    window.show();
    // The window has to be the main widget before the launch signal is sent, since it is the one
    // whose geometry is saved and changed.
    app->setMainWidget(&window);
    emit app->GetReporterClient()->signalReporterLaunched();
    int w = 0, h = 0, x = 0, y = 0;
    app->GetSavedSize(w, h);
    app->GetSavedPosition(x, y);
    EXPECT_EQ(w, 500);
    EXPECT_EQ(h, 400);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    EXPECT_FALSE(app->IsSavedMaximized());
    const QRect available = QApplication::desktop()->availableGeometry(&window);
    const int frameWidth = window.frameGeometry().width() - window.width();
    // The window with its frame takes 70 percent of the available width, cut to a whole number.
    // With 1001 available and a frame of 8, int(700.7) - 8 gives a width of 692.
    EXPECT_EQ(window.width(), int(0.7 * available.width()) - frameWidth);
    EXPECT_EQ(window.pos(), QPoint(0, 0));
    emit app->GetReporterClient()->signalReporterExited();
    EXPECT_EQ(window.size(), QSize(500, 400));
    EXPECT_EQ(window.pos(), QPoint(30, 40));
    // The window is a local object, so the application is made to let go of it before it is
    // destroyed.
    app->setMainWidget(nullptr);
}

TEST(AppApplication, CreateManagersInstallsTheInfoHandlerAndClosesCleanly)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::TestApp* app = app_test_env::App();
    app_test_env::EnvScope env("CORVEXPELTA_HOME");
    const std::string home = ::testing::TempDir() + "home_managers";
    mkdir(home.c_str(), 0700);
    setenv("CORVEXPELTA_HOME", home.c_str(), 1);
    app_test_env::MessageWindowScope window;
    {
        // The inner block closes the managers at its end, so the checks after it see the closed
        // state. The message window is declared outside and outlives them.
        app_test_env::ManagersScope managers;
        APP_TEST_REQUIRE_MANAGERS(managers);
        EXPECT_EQ(XJAPIGetInstance(), app->GetAPIInstance());
        EXPECT_NE(NGGetDataManager(), nullptr);
        EXPECT_NE(NGGetDisplayManager(), nullptr);
        EXPECT_NE(NGGetViewManager(), nullptr);
        EXPECT_NE(NGGetFrameSetManager(), nullptr);
        EXPECT_EQ(NGGetActiveView(), nullptr);
        EXPECT_STREQ(~XJAPIGetAppName(), "Corvex Pelta");
        EXPECT_FALSE(XJErrorLogEnabled());
        // The program directory is remembered from here on.
        setenv("CORVEXPELTA_HOME", "/elsewhere/entirely", 1);
        EXPECT_EQ(std::string(~app->GetProgramDirectory(false)), home + "/");
        // No translation file: the result translator stays null.
        EXPECT_EQ(app->GetResultTranslator(), nullptr);
        XJInfoHandler* handler = XJAPIGetInfoHandler();
        // The cast shows that the engine was given the application's own handler, which is what
        // carries the formatted warning to the message window in dark red.
        ASSERT_NE(dynamic_cast<NGInfoHandler*>(handler), nullptr);
        XJInfoHandler::Warning(handler, "engine says %d", 7);
        EXPECT_EQ(window.ColourOf("engine says 7"), QColor(128, 0, 0));
    }
    EXPECT_EQ(XJAPIGetInstance(), nullptr);
    EXPECT_EQ(app->GetAPIInstance(), nullptr);
    EXPECT_FALSE(app->IsAPIReady());
}

// A project that cannot be allocated is the engine's allocation error,
// not a quiet false: the flag and the count of failures say so.
TEST(AppApplication, ANewProjectThatCannotBeAllocatedRaisesTheAllocationError)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::TestApp* app = app_test_env::App();
    // Closes any project an earlier test left open, so the null project checked at the end cannot
    // be confused with an old one.
    app->CloseProject();
    XJClearAllocationFailed();
    // The count is a running total that earlier failures may have raised, so it is compared by its
    // increase of one.
    const unsigned long noted = XJGetAllocationFailures();
    bool created = true;
    {
        // The project is the first thing made.
        corvex_test::AllocationProbe probe(1);
        // The result is stored and checked after the probe is gone, which keeps the test's own
        // allocations for reporting it out of the probe's reach.
        created = app->CreateNewProject(true);
        EXPECT_TRUE(probe.Failed());
    }
    EXPECT_FALSE(created);
    EXPECT_EQ(app->GetProject(), nullptr);
    EXPECT_TRUE(XJCheckAllocationFailed(true));
    EXPECT_EQ(XJGetAllocationFailures(), noted + 1);
}

TEST(AppGlobalOCManager, HoldsItsManagersAndMakesItsThreeClasses)
{
    NGGlobalOCManager manager;
    EXPECT_STREQ(manager.GetClassName(), "NGGlobalOCManag");
    EXPECT_EQ(manager.GetViewManager(), nullptr);
    // Without managers there is nothing to follow.
    EXPECT_TRUE(manager.SyncViewsAndViewCases(false));
    EXPECT_FALSE(manager.SyncViewsAndViewCases(true));
    // These addresses point to no object. They show that the pointers are stored and returned
    // unchanged, and they are replaced by null before the classes are created, because any use of
    // them as objects would be undefined.
    auto* views = reinterpret_cast<XJViewManager*>(0x10);
    auto* frameSets = reinterpret_cast<XJFrameSetManager*>(0x20);
    manager.SetManagers(views, frameSets);
    EXPECT_EQ(manager.GetViewManager(), views);
    EXPECT_EQ(manager.GetFrameSetManager(), frameSets);
    manager.SetManagers(nullptr, nullptr);
    EXPECT_TRUE(manager.CreateObjectClasses());
    ASSERT_EQ(manager.GetNumObjectClasses(), 3);
    EXPECT_EQ(manager.GetObjectClass(0)->GetTypeID(), 256);
    EXPECT_EQ(manager.GetObjectClass(1)->GetTypeID(), 512);
    EXPECT_EQ(manager.GetObjectClass(2)->GetTypeID(), 1024);
    EXPECT_EQ(manager.FindByType(2048), nullptr);
    // A second call adds no class twice.
    EXPECT_TRUE(manager.CreateObjectClasses());
    EXPECT_EQ(manager.GetNumObjectClasses(), 3);

    XJCommandItemArray items;
    const int n = manager.GetCommandItems(items, true);
    // The array starts empty, so the number of items added equals the number it holds.
    EXPECT_EQ(n, items.GetNumItems());
    std::set<int> ids;
    for (int i = 0; i < items.GetNumItems(); ++i)
        EXPECT_TRUE(ids.insert(items[i]->GetID()).second) << items[i]->GetID();
    EXPECT_EQ(ids.count(100028), 1u); // view select
    EXPECT_EQ(ids.count(100061), 1u); // case select
    EXPECT_EQ(ids.count(100013), 1u); // plot unselect
    // The curve commands come from a class made for the purpose, once.
    EXPECT_EQ(ids.count(100024), 1u); // curve select
    EXPECT_EQ(ids.count(373), 1u);    // curve numsamples
    // Asked again after the commands were collected: the class made to supply the curve commands
    // must not have been added to the manager.
    EXPECT_EQ(manager.FindByType(2048), nullptr);
    // Appending keeps what was there; curve ids already in the array are
    // not added again.
    EXPECT_EQ(manager.GetCommandItems(items, true), n - 25);
    EXPECT_EQ(items.GetNumItems(), 2 * n - 25);
    // With false the array is filled afresh instead of extended, so the curve commands are no
    // longer duplicates and the full n is returned.
    EXPECT_EQ(manager.GetCommandItems(items, false), n);
    EXPECT_EQ(items.GetNumItems(), n);
    // The array leaves its items to the caller, so each one is deleted here.
    for (int i = 0; i < items.GetNumItems(); ++i)
        delete items[i];
}

} // namespace test_app_application
