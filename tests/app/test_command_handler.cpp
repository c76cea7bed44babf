// The command handler: matching and statuses, the first-parameter check,
// command files with stop-on-error, repeats and nesting, the log, the
// global commands and exit-on-error.
#include "app_test_env.h"
#include "corvex_test_env.h"

#include "NGCMGlobal.h"
#include "NGCommandHandler.h"
#include "NGCommandVariables.h"
#include "NGGlobals.h"
#include "NGLSDYNAReader.h"
#include "NGSettings.h"
#include "NGUILink.h"

#include "XJQ3DMouse.h"
#include "XJQReporterClientInterface.h"

#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include <QElapsedTimer>
#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace test_command_handler
{

// Each test gets a handler of its own, apart from the application's one that NGGetCommandHandler()
// returns, so its switches and its log start fresh. The window is declared before the handler, so
// it is built first and destroyed last, and messages the handler prints while it starts or closes
// still have a window to go to.
struct Fixture
{
    Fixture() : handler(nullptr)
    {
        EXPECT_TRUE(handler.Init());
        // The link belongs to the application and outlives the fixture, and nothing here sets it
        // back. A test that wants boxes has to call SetInteractive(true) after its fixture is
        // built. The null check matters for a test that builds a fixture without
        // APP_TEST_REQUIRE_APP.
        if (NGUILink* link = app_test_env::App() ? app_test_env::App()->GetUILink() : nullptr)
            link->SetInteractive(false);
    }
    unsigned int Run(const char* line)
    {
        XJString text(line);
        return handler.ExecuteCommandLine(text);
    }
    app_test_env::MessageWindowScope window;
    NGCommandHandler handler;
};

// Writes the text to the test's temporary folder, replacing a file of the same name left by an
// earlier test. A failed open is recorded as a test failure, but the path is returned all the
// same, so the caller goes on.
std::string WriteFile(const std::string& name, const std::string& text)
{
    const std::string path = ::testing::TempDir() + name;
    FILE* file = std::fopen(path.c_str(), "w");
    EXPECT_NE(file, nullptr);
    if (file)
    {
        std::fputs(text.c_str(), file);
        std::fclose(file);
    }
    return path;
}

// A file that cannot be opened gives "<missing>" and not an empty text, so a log that was created
// but holds nothing can be told from one that was never made.
std::string ReadFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

// A started program makes the file in its own time; false when it never
// does.
bool AppearsWithin10s(const std::string& path)
{
    // Looks every 10 ms. The last look after the loop decides the result, so a file that turns up
    // just as the time runs out still counts.
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(QString::fromStdString(path)) && clock.elapsed() < 10000)
        usleep(10000);
    return QFileInfo::exists(QString::fromStdString(path));
}

// Sets the legacy MARC switch to a known state.
void SetLegacy(Fixture& f, bool on)
{
    // Goes through the command, so the switch is set the way a user would set it. The ASSERT
    // leaves only this helper: a calling test goes on after a failure here. The switch is global,
    // so tests that change it set it off again at their end.
    f.Run(on ? "marc uselegacyreader on" : "marc uselegacyreader off");
    ASSERT_EQ(NGCMGlobal::UseLegacyMarcReader(), on);
}

TEST(CommandHandler, MatchingAndStatuses)
{
    APP_TEST_REQUIRE_APP();
    Fixture f;
    // Blank lines and lines that start with # or ! give the same status as a command that worked,
    // so they do not stop a command file.
    EXPECT_EQ(f.Run("   "), 256u);
    EXPECT_EQ(f.Run("# x"), 256u);
    EXPECT_EQ(f.Run("! y"), 256u);
    // "view viewfrom" is found although "view viewfromactivecut" begins
    // the same: it asks for its vector, which the other does not.
    EXPECT_EQ(f.Run("view viewfrom"), 16u);
    EXPECT_TRUE(f.window.Text().contains("view viewfrom - Not enough parameters"));
    EXPECT_EQ(f.Run("view viewfrom 1 0 0"), 17u);
    EXPECT_TRUE(f.window.Text().contains("Cannot execute command, no project loaded"));
    // A shortened line is accepted when it begins just one listed command. "view logo" begins
    // several and is refused, while "internal cmd li" below is completed to "internal cmd list",
    // the name its message shows.
    EXPECT_EQ(f.Run("view logo"), 32u);
    EXPECT_TRUE(f.window.Text().contains("Ambiguous command: view logo"));
    EXPECT_EQ(f.Run("View Reset"), 32u);
    EXPECT_TRUE(f.window.Text().contains("Unrecognized command: View Reset"));
    EXPECT_EQ(f.Run("internal cmd li"), 64u);
    EXPECT_TRUE(f.window.Text().contains("internal cmd list - Command is not available."));
    EXPECT_EQ(f.Run("transvalor showfolds"), 16u);
    EXPECT_TRUE(f.window.Text().contains("No Transvalor file loaded in active view"));
    // Only the first parameter is required to be there.
    EXPECT_EQ(f.Run("source"), 16u);
    EXPECT_TRUE(f.window.Text().contains("source - Not enough parameters: "));
    // A tristate the parser does not know fails the case.
    EXPECT_EQ(f.Run("exitonerror yes"), 16u);
    EXPECT_FALSE(f.handler.GetExitOnError());
}

// A parameter the operation cannot read fails the command with the parser's
// reason; an operation that reports its own error is not reported twice.
TEST(CommandHandler, AnUnreadableParameterSaysWhy)
{
    APP_TEST_REQUIRE_APP();
    Fixture f;
    // Commas separate parameters and blanks only separate the numbers inside one, so "a b c" is a
    // single vector. That is why the reason names parameter number 1.
    EXPECT_EQ(f.Run("view viewfrom a b c"), 16u);
    const QString text = f.window.Text();
    EXPECT_TRUE(text.contains("view viewfrom")) << text.toStdString();
    EXPECT_TRUE(text.contains("Error parsing parameter number 1.")) << text.toStdString();
    EXPECT_TRUE(text.contains("Numerical vector parameter expected")) << text.toStdString();

    // The first window already holds the parser's text, so the check that this text is absent
    // needs a window of its own.
    Fixture g;
    EXPECT_EQ(g.Run("view stereo enable maybe"), 16u);
    EXPECT_TRUE(g.window.Text().contains("Illegal parameter"));
    EXPECT_FALSE(g.window.Text().contains("Error parsing parameter")) << g.window.Text().toStdString();
}

TEST(CommandHandler, ErrorSwitches)
{
    APP_TEST_REQUIRE_APP();
    Fixture f;
    // Stopping on an error is what a new handler does by default. Tests that run a command file
    // past a failing line have to switch it off first.
    EXPECT_TRUE(f.handler.GetStopOnError());
    EXPECT_EQ(f.Run("commandfilestoponerror off"), 256u);
    EXPECT_FALSE(f.handler.GetStopOnError());
    EXPECT_TRUE(
        f.window.Text().contains("Stopping command file execution on an error is disabled..."));
    EXPECT_EQ(f.Run("suppresserrordialog ON"), 256u);
    EXPECT_TRUE(f.handler.GetSuppressErrorDialog());
    EXPECT_EQ(f.Run("exitonerror 1"), 256u);
    EXPECT_TRUE(f.handler.GetExitOnError());
    EXPECT_TRUE(f.window.Text().contains("Exit application on command failure is enabled..."));
    f.handler.SetExitOnError(false);
}

TEST(CommandHandler, SuppressedErrorDialogShowsNoBox)
{
    APP_TEST_REQUIRE_APP();
    Fixture f;
    NGUILink* link = app_test_env::App()->GetUILink();
    f.Run("suppresserrordialog on");
    // The fixture turned boxes off, so they are allowed again here. Otherwise the count of 0 would
    // say nothing about the suppress switch. The same failing cd then runs twice under one
    // watcher: no box while suppressed, one box after.
    link->SetInteractive(true);
    app_test_env::BoxWatcher boxes;
    EXPECT_EQ(f.Run("cd /no/such/corvex/dir"), 16u);
    EXPECT_EQ(boxes.count, 0);
    // Suppressing the box must not leave the link's own interactive state changed, as other
    // callers depend on it.
    EXPECT_TRUE(link->IsInteractive());
    EXPECT_TRUE(
        f.window.Text().contains("cd: Error setting working directory to: /no/such/corvex/dir"));
    f.Run("suppresserrordialog off");
    EXPECT_EQ(f.Run("cd /no/such/corvex/dir"), 16u);
    EXPECT_EQ(boxes.count, 1);
    EXPECT_EQ(boxes.title, QString("Corvex Pelta Error"));
}

TEST(CommandHandler, CommandFileStopsOnErrorOrGoesOn)
{
    APP_TEST_REQUIRE_APP();
    Fixture f;
    const std::string file =
        WriteFile("five.pxc", "# five lines\ncd /no/such/corvex/dir\nmarc uselegacyreader *\n"
                              "marc uselegacyreader *\nmarc uselegacyreader *\n");
    SetLegacy(f, false);
    EXPECT_EQ(f.handler.ExecuteCommandFile(XJString(file.c_str()), 1), 16u);
    // Lines 3 to 5 were not read.
    EXPECT_FALSE(NGCMGlobal::UseLegacyMarcReader());
    EXPECT_TRUE(f.window.Text().contains(QString::fromStdString(
        "Error executing command file: " + file + "\nCommand: >cd /no/such/corvex/dir")));

    f.handler.SetStopOnError(false);
    // With stopping disabled, the file as a whole reports success although its second line failed.
    // The caller learns of that failure only from the message window.
    EXPECT_EQ(f.handler.ExecuteCommandFile(XJString(file.c_str()), 1), 256u);
    // Three toggles.
    EXPECT_TRUE(NGCMGlobal::UseLegacyMarcReader());
    SetLegacy(f, false);
}

TEST(CommandHandler, CommandFileRepeats)
{
    APP_TEST_REQUIRE_APP();
    Fixture f;
    const std::string file = WriteFile("toggle.pxc", "marc uselegacyreader *\n");
    SetLegacy(f, false);
    // The second argument is how often the file is run, and each run flips the switch once. Zero
    // runs succeed and leave it off, three take it from off to on, and two more take it to off and
    // back to on.
    EXPECT_EQ(f.handler.ExecuteCommandFile(XJString(file.c_str()), 0), 256u);
    EXPECT_FALSE(NGCMGlobal::UseLegacyMarcReader());
    EXPECT_EQ(f.handler.ExecuteCommandFile(XJString(file.c_str()), 3), 256u);
    EXPECT_TRUE(NGCMGlobal::UseLegacyMarcReader());
    EXPECT_EQ(f.handler.ExecuteCommandFile(XJString(file.c_str()), 2), 256u);
    EXPECT_TRUE(NGCMGlobal::UseLegacyMarcReader());
    SetLegacy(f, false);
    const std::string missing = ::testing::TempDir() + "missing.pxc";
    // A file that is not there is an error, unlike an existing file run zero times, which
    // succeeds.
    EXPECT_EQ(f.handler.ExecuteCommandFile(XJString(missing.c_str()), 1), 16u);
    EXPECT_TRUE(f.window.Text().contains(QString::fromStdString("Could not find file " + missing)));
}

TEST(CommandHandler, ASelfSourcingFileStopsAtTheBound)
{
    APP_TEST_REQUIRE_APP();
    Fixture f;
    const std::string file = ::testing::TempDir() + "self.pxc";
    // The file's only line sources the file itself, so each level opens the next until the bound
    // refuses one. The quotes keep the path a single parameter whatever characters the temporary
    // folder's name has.
    WriteFile("self.pxc", "source \"" + file + "\"\n");
    const std::string line = "source \"" + file + "\"";
    // The refusal happens at the innermost level and is printed once. The outermost line still
    // returns success, and both counters must be back at 0 afterwards, so that the next command
    // starts from the top level.
    EXPECT_EQ(f.Run(line.c_str()), 256u);
    EXPECT_EQ(f.handler.GetCommandFileDepth(), 0);
    EXPECT_EQ(f.handler.GetNestingLevel(), 0);
    const QString text = f.window.Text();
    EXPECT_EQ(text.count("Command files nested more than 32 deep"), 1);
    // The nested errors name the outermost command.
    EXPECT_TRUE(text.contains("source: Command files nested more than 32 deep"));
}

TEST(CommandHandler, LogHoldsOnlyTheTopLevel)
{
    APP_TEST_REQUIRE_APP();
    Fixture f;
    // The scope is wanted for the working folder it puts back at the end, not for the variable it
    // names. It has to come before chdir, and the relative file names below depend on that chdir.
    app_test_env::EnvScope cwd("CORVEX_UNUSED");
    ASSERT_EQ(chdir(::testing::TempDir().c_str()), 0);
    // Neither of these two lines may turn up in the log. Only the "source" line that ran them is
    // written, so a replay of the log runs them once and not twice.
    WriteFile("inner.pxc", "pwd\nmarc mentatlinearextrapolation on\n");
    EXPECT_EQ(f.Run("log run.pxc"), 256u);
    EXPECT_TRUE(f.handler.IsLogging());
    EXPECT_EQ(f.Run("# not logged"), 256u);
    EXPECT_EQ(f.Run("pwd"), 257u);
    EXPECT_EQ(f.Run("source inner.pxc"), 256u);
    EXPECT_EQ(f.Run("odb autoconvert *"), 256u);
    f.handler.LogReporterCommand(XJString("rep addimage a"));
    // A text that brings its own line end gets no second one.
    f.handler.LogReporterCommand(XJString("rep update3d s\n"));
    EXPECT_EQ(f.Run("marc mentatlinearextrapolation off"), 256u);
    // The open log cannot be run, by a relative name or an absolute one.
    EXPECT_EQ(f.Run("source run.pxc"), 16u);
    const std::string absolute = "source " + ::testing::TempDir() + "run.pxc";
    EXPECT_EQ(f.Run(absolute.c_str()), 16u);
    EXPECT_TRUE(f.window.Text().contains("Cannot load the current log file."));
    EXPECT_EQ(f.Run("nolog"), 256u);
    EXPECT_FALSE(f.handler.IsLogging());
    // The log is read after "nolog" has closed it. Lines are written from the matched command and
    // its parameters, not as typed: "pwd" gets a blank after it and the sourced name gets quotes.
    // The comment, the log commands, the refused sources and "odb autoconvert" leave no line.
    EXPECT_EQ(ReadFile(::testing::TempDir() + "run.pxc"),
              "pwd \nsource \"inner.pxc\"\nreporter rep addimage a\nreporter rep update3d s\n"
              "marc mentatlinearextrapolation off\n");
}

TEST(CommandHandler, ReaderPreferences)
{
    APP_TEST_REQUIRE_APP();
    Fixture f;
    NGSettings* settings = app_test_env::App()->GetSettings();
    // The star is the third state of this switch and is stored as 255, which the plain integer
    // read shows. Below, "marc mentatlinearextrapolation" has only two states, so the same star
    // means on there.
    EXPECT_EQ(f.Run("odb autoconvert *"), 256u);
    unsigned char tri = 0;
    int stored = 0;
    EXPECT_TRUE(settings->ReadInt(XJString("AbaqusODB/AutoConvert"), stored));
    EXPECT_EQ(stored, 255);
    EXPECT_TRUE(f.window.Text().contains(
        "ODB: Setting preference of ODB automatic conversion to user controlled."));
    EXPECT_EQ(f.Run("odb autoconvert 1"), 256u);
    EXPECT_TRUE(settings->ReadTriState(XJString("AbaqusODB/AutoConvert"), tri));
    EXPECT_EQ(tri, 1);
    // "*" counts as on here.
    EXPECT_EQ(f.Run("marc mentatlinearextrapolation *"), 256u);
    bool on = false;
    EXPECT_TRUE(settings->ReadBool(XJString("Marc/MentatLinearExpansion"), on));
    EXPECT_TRUE(on);

    SetLegacy(f, false);
    // Without the legacy reader this command is refused and its flag keeps its value. The two
    // stars that follow flip the reader on and off again, so it ends where it began.
    EXPECT_EQ(f.Run("marc elementsetparts on"), 16u);
    EXPECT_TRUE(
        f.window.Text().contains("This command is available for the legacy MARC reader only."));
    EXPECT_FALSE(NGCMGlobal::MarcElementSetParts());
    EXPECT_EQ(f.Run("marc uselegacyreader *"), 256u);
    EXPECT_EQ(f.Run("marc uselegacyreader *"), 256u);
    EXPECT_FALSE(NGCMGlobal::UseLegacyMarcReader());
    SetLegacy(f, true);
    EXPECT_EQ(f.Run("marc prioritizefirstelementset on"), 256u);
    EXPECT_TRUE(
        f.window.Text().contains("MARC: First element set referring to an element has priority."));
    // The flag is global, so it is set back here, while the legacy reader is still on. The reader
    // itself is switched off last.
    EXPECT_EQ(f.Run("marc prioritizefirstelementset off"), 256u);
    SetLegacy(f, false);
}

TEST(CommandHandler, MouseSettingsKeepAnAbsentValue)
{
    APP_TEST_REQUIRE_APP();
    Fixture f;
    XJQ3DConnexion3DMouseHandler* mouse = app_test_env::App()->Get3DMouseHandler();
    // The two start values differ, so it is clear which one was changed. "2.5" gives only the
    // rotation: the translation must stay 3, and 3 must also be what the settings hold. Numbers
    // such as 2.5 and 3 are exact as floats, so comparing with == is sound.
    mouse->SetRotationSensitivity(1.0f);
    mouse->SetTranslationSensitivity(3.0f);
    EXPECT_EQ(f.Run("3DConnexion3DMouseSettings 2.5"), 256u);
    EXPECT_EQ(mouse->GetRotationSensitivity(), 2.5f);
    EXPECT_EQ(mouse->GetTranslationSensitivity(), 3.0f);
    float stored = 0.0f;
    EXPECT_TRUE(app_test_env::App()->GetSettings()->ReadFloat(
        XJString("Preferences/3DConnexion3DMouseTranslationSensitivity"), stored));
    EXPECT_EQ(stored, 3.0f);
    EXPECT_TRUE(f.window.Text().contains(
        "3DConnexion 3D Mouse settings: Rot.Sens: 2.500000, Transl. sens: 3.000000"));
    EXPECT_EQ(f.Run("3DConnexion3DMouseSettings 1, x"), 16u);
}

TEST(CommandHandler, RunStartsTheProgramWithoutAShell)
{
    APP_TEST_REQUIRE_APP();
    Fixture f;
    // A shell would end the command at the semicolon and replace $HOME. Only when the name is
    // handed over as one plain argument does touch make a file with exactly this name.
    const std::string target = ::testing::TempDir() + "made by run; $HOME.txt";
    const std::string line = "run /usr/bin/touch, \"" + target + "\"";
    EXPECT_EQ(f.Run(line.c_str()), 257u);
    EXPECT_TRUE(f.window.Text().contains(
        QString::fromStdString("Executing external tool: /usr/bin/touch " + target)));
    EXPECT_TRUE(AppearsWithin10s(target));
    // A program that does not exist is still reported as started.
    EXPECT_EQ(f.Run("run /no/such/corvex/tool"), 257u);
}

TEST(CommandHandler, AllSuffixIsCutFromTableCommands)
{
    APP_TEST_REQUIRE_APP();
    Fixture f;
    // The "cd" command changes the folder of the whole process, so the scope is needed to put it
    // back for later tests.
    app_test_env::EnvScope cwd("CORVEX_UNUSED");
    const std::string directory = ::testing::TempDir();
    // The last bar and "all" in any letter case, blanks around it.
    const std::string line = "cd " + directory + " |  ALL ";
    EXPECT_EQ(f.Run(line.c_str()), 256u);
    // The line end right after the folder is part of the check: had a blank or the bar been left
    // on the name, the text would not match.
    EXPECT_TRUE(f.window.Text().contains(
        QString::fromStdString("Working directory set to: " + directory + "\n")));
    // Anything else after the bar stays in the text.
    EXPECT_EQ(f.Run("cd /no/such/corvex | other"), 16u);
    EXPECT_TRUE(
        f.window.Text().contains("Error setting working directory to: /no/such/corvex | other"));
    // Only the last bar is looked at. Here "x" follows it and not "all", so nothing is cut and the
    // earlier "| all" stays in the name too.
    EXPECT_EQ(f.Run("cd /no/such | all | x"), 16u);
    EXPECT_TRUE(f.window.Text().contains("Error setting working directory to: /no/such | all | x"));
}

TEST(CommandHandler, ALogThatCannotBeCreatedIsAnErrorAndNotKept)
{
    APP_TEST_REQUIRE_APP();
    Fixture f;
    // The folders on the way do not exist and the command does not create them. After the failure
    // the handler must not count as logging, and the message that logging has started must not
    // appear.
    const std::string name = ::testing::TempDir() + "no/such/dir/run.pxc";
    const std::string line = "log " + name;
    EXPECT_EQ(f.Run(line.c_str()), 16u);
    EXPECT_FALSE(f.handler.IsLogging());
    EXPECT_TRUE(f.window.Text().contains(
        QString::fromStdString("Unable to create the command log file " + name)));
    EXPECT_FALSE(f.window.Text().contains(QStringLiteral("Started logging of commands")));
}

NGCommandVariableContext CommaFolder()
{
    // Stands in for the application's own context, so no database has to be open. The folder's
    // name has a blank, a comma and quotes, the characters that could break a parameter apart.
    NGCommandVariableContext context;
    context.hasDatabaseFile = true;
    context.databaseFile = XJString((::testing::TempDir() + "run 1, \"b\"/model.xjf").c_str());
    return context;
}

// An expanded name with a comma and quotes stays one argument of "run".
TEST(CommandHandler, ExpandedNamesStayOneParameter)
{
    APP_TEST_REQUIRE_APP();
    Fixture f;
    // The same folder without its quotes, because the expansion drops them: run 1, "b"/ becomes
    // run 1, b/. The expanded folder keeps its closing slash, so "made.txt" can follow the
    // variable directly.
    const std::string folder = ::testing::TempDir() + "run 1, b/";
    QDir().mkpath(QString::fromStdString(folder));
    // A file left by an earlier run would satisfy the wait at the end, so it is removed first.
    QFile::remove(QString::fromStdString(folder + "made.txt"));
    // The context source is global. It is replaced for this one command and put back before
    // anything is checked, so later tests expand variables from the usual source.
    const NGCommandVariableContextSource previous = NGSetCommandVariableContextSource(CommaFolder);
    const unsigned int status = f.Run("run /usr/bin/touch, $(DatabaseFolder)made.txt");
    NGSetCommandVariableContextSource(previous);
    EXPECT_EQ(status, 257u);
    EXPECT_TRUE(f.window.Text().contains(
        QString::fromStdString("Executing external tool: /usr/bin/touch " + folder + "made.txt")));
    EXPECT_TRUE(AppearsWithin10s(folder + "made.txt"));
}

// Runs the lines inside the application's event loop; the loop's exit
// code, or -1 when nothing ended it. QCoreApplication::exec, not a local
// loop: an exit asked for marks the whole thread until exec returns.
int ExitCodeOf(Fixture& f, std::initializer_list<const char*> lines)
{
    // All the lines run even when one of them asks for an exit, because the request takes effect
    // only once control is back in the loop. The timer starts after the last line. It is local, so
    // it is gone when exec returns and cannot end a later loop.
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, []() { QCoreApplication::exit(-1); });
    QTimer::singleShot(0, &fallback,
                       [&]()
                       {
                           for (const char* line : lines)
                               f.Run(line);
                           // A timer, not a posted event: those would run before the loop
                           // sees an exit asked for above and overwrite its code.
                           fallback.start(200);
                       });
    return QCoreApplication::exec();
}

TEST(CommandHandler, ExitOnErrorEndsWithAFailureCode)
{
    APP_TEST_REQUIRE_APP();
    Fixture f;
    EXPECT_EQ(ExitCodeOf(f, {"exitonerror on", "cd /no/such/corvex/dir"}), 1);
    // Unrecognised commands and missing parameters do not end the program.
    EXPECT_EQ(ExitCodeOf(f, {"exitonerror on", "no such command", "source"}), -1);
    EXPECT_EQ(ExitCodeOf(f, {"exitonerror off", "exit"}), 0);
    f.handler.SetExitOnError(false);
}

TEST(CommandHandler, ExitOnErrorEndsARunThatAnUnknownLineStopped)
{
    APP_TEST_REQUIRE_APP();
    Fixture f;
    const std::string file = WriteFile("typo.pxc", "zzbogus word\nexit\n");
    const std::string source = "source \"" + file + "\"";
    // Typed, the same line leaves the program running; a command file it
    // stops must not leave a batch run waiting.
    EXPECT_EQ(ExitCodeOf(f, {"exitonerror on", source.c_str()}), 1);
    EXPECT_TRUE(f.window.Text().contains(
        QString::fromStdString("Command file " + file + " stopped at line 1")));
    f.handler.SetExitOnError(false);
    EXPECT_EQ(ExitCodeOf(f, {"exitonerror off", source.c_str()}), -1);
}

// The first code asked for holds until the loop has ended: a failed
// comparison's 1 is not undone by the "exit" after it, and the next run of
// the loop starts afresh.
TEST(CommandHandler, TheFirstRequestedExitCodeIsKept)
{
    APP_TEST_REQUIRE_APP();
    Fixture f;
    corvex_test::TempFolder folder("first-exit-code");
    const std::string compare =
        "internal testdircompare " + folder.Path("missing.cfg") + ", T, on";
    EXPECT_EQ(ExitCodeOf(f, {compare.c_str(), "exit"}), 1);
    EXPECT_EQ(ExitCodeOf(f, {"exit", compare.c_str()}), 0);
    const std::string file = folder.Path("compare.pxc");
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before it is sourced.
    std::ofstream(file) << compare << "\nexit\n";
    const std::string source = "source \"" + file + "\"";
    EXPECT_EQ(ExitCodeOf(f, {source.c_str()}), 1);
    EXPECT_EQ(ExitCodeOf(f, {"exit"}), 0);
}

TEST(CommandHandler, PasswordsAreMaskedWhereverALineIsShown)
{
    APP_TEST_REQUIRE_APP();
    Fixture f;
    // A password is found by its place among the parameters: the second of "database add", the
    // sixth of "export xjfx". Commas inside quotes do not count. The mask is eight stars for "pw"
    // and "Sesame" alike, so it does not give away the length. A line with no password comes back
    // unchanged, blanks included.
    const struct
    {
        const char* line;
        const char* shown;
    } rows[] = {
        {"database add \"a.xjfx\", Sesame", "database add \"a.xjfx\", ********"},
        {"  database add \"a,b.xjfx\",Sesame  ", "database add \"a,b.xjfx\", ********"},
        {"database add \"a.xjfx\"", "database add \"a.xjfx\""},
        {"database add \"a.xjfx\",  ", "database add \"a.xjfx\",  "},
        {"export xjfx \"a.xjfx\", C, on, text, off, pw, abc",
         "export xjfx \"a.xjfx\", C, on, text, off, ********, abc"},
        {"cd \"a, b\", c", "cd \"a, b\", c"},
        {"no such command x, y", "no such command x, y"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(std::string(~f.handler.MaskSecrets(XJString(row.line))), row.shown) << row.line;

    // A failing line of a command file is echoed masked.
    const std::string file = WriteFile("secret.pxc", "database add \"/no/such.xjfx\", Sesame\n");
    f.handler.ExecuteCommandFile(XJString(file.c_str()), 1);
    EXPECT_TRUE(f.window.Text().contains("Command: >database add \"/no/such.xjfx\", ********"))
        << f.window.Text().toStdString();
    // The whole window is searched, so the command's own error text must not show the password
    // either.
    EXPECT_FALSE(f.window.Text().contains("Sesame"));
}

TEST(CommandHandler, NoQuestionBoxWaitsWhenBoxesAreSuppressed)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::ManagersScope managers;
    APP_TEST_REQUIRE_MANAGERS(managers);
    app_test_env::MessageWindowScope window;
    NGUILink* link = app_test_env::App()->GetUILink();
    // The link follows the suppress switch of the application's handler, so a fixture's separate
    // handler would have no effect here.
    NGCommandHandler* handler = NGGetCommandHandler();
    ASSERT_NE(handler, nullptr);
    handler->SetSuppressErrorDialog(true);
    // The watcher would answer Yes, so the two false results can only come from boxes that were
    // never shown. The last question gives true because that Yes was really clicked.
    app_test_env::BoxWatcher boxes(QMessageBox::Yes);
    EXPECT_FALSE(link->AskQuestion(XJString("Convert the file?")));
    EXPECT_FALSE(link->AskContinue(XJString("The file is old.")));
    EXPECT_EQ(boxes.count, 0);
    EXPECT_TRUE(window.Text().contains("Convert the file?"));
    EXPECT_TRUE(window.Text().contains("The file is old."));
    handler->SetSuppressErrorDialog(false);
    EXPECT_TRUE(link->AskQuestion(XJString("Convert the file?")));
    EXPECT_EQ(boxes.count, 1);
}

} // namespace test_command_handler

namespace test_command_handler
{

TEST(CommandHandler, PendingNavigationBecomesOneViewLookatLine)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::ManagersScope managers;
    APP_TEST_REQUIRE_MANAGERS(managers);
    ASSERT_NE(NGGetCommandHandler(), nullptr);
    EXPECT_TRUE(NGGetCommandHandler()->IsInitialised());
    ASSERT_GE(NGGetViewManager()->AddView(new XJView(0)), 0);
    ASSERT_NE(NGGetActiveView(), nullptr);
    Fixture f;
    app_test_env::EnvScope cwd("CORVEX_UNUSED");
    ASSERT_EQ(chdir(::testing::TempDir().c_str()), 0);
    // The nine numbers are written as three vectors in this order, followed by the separate value.
    // The second set with 2.5 becomes "1 2 3, 4 5 6, 7 8 9, 2.5", each with six decimals.
    const float first[9] = {0, 0, 10, 0, 0, 0, 0, 1, 0};
    const float second[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};

    f.Run("log nav.pxc");
    // Moves in a row: only the last one is written, before the next command.
    f.handler.SetPendingNavigationLog(first, 1.0f);
    f.handler.SetPendingNavigationLog(second, 2.5f);
    EXPECT_EQ(f.Run("pwd"), 257u);
    EXPECT_FALSE(f.handler.IsNavigationPending());
    // A "nolog" command writes a move still pending.
    f.handler.SetPendingNavigationLog(first, 0.5f);
    f.Run("nolog");
    EXPECT_EQ(ReadFile(::testing::TempDir() + "nav.pxc"),
              "view lookat 1.000000 2.000000 3.000000, 4.000000 5.000000 6.000000, 7.000000 "
              "8.000000 9.000000, 2.500000\npwd \nview lookat 0.000000 0.000000 10.000000, "
              "0.000000 0.000000 0.000000, 0.000000 1.000000 0.000000, 0.500000\n");

    // Closed outside a command, the log does not get it.
    f.Run("log nav2.pxc");
    f.handler.SetPendingNavigationLog(second, 1.0f);
    f.handler.CloseLogFile();
    EXPECT_EQ(ReadFile(::testing::TempDir() + "nav2.pxc"), "");
}

// The report builder's commands reach the log through the application.
TEST(CommandHandler, ReporterCommandsReachTheLog)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::ManagersScope managers;
    APP_TEST_REQUIRE_MANAGERS(managers);
    // The reporter's signal goes to the application's handler, so the log has to be opened on that
    // one and not on a fixture's.
    NGCommandHandler* handler = NGGetCommandHandler();
    ASSERT_NE(handler, nullptr);
    app_test_env::MessageWindowScope window;
    app_test_env::EnvScope cwd("CORVEX_UNUSED");
    ASSERT_EQ(chdir(::testing::TempDir().c_str()), 0);
    XJString log("log reporter.pxc");
    EXPECT_EQ(handler->ExecuteCommandLine(log), 256u);
    emit app_test_env::App()->GetReporterClient()->signalReporterCommandReceived(
        XJString("rep addimage t"));
    XJString pwd("pwd");
    EXPECT_EQ(handler->ExecuteCommandLine(pwd), 257u);
    XJString nolog("nolog");
    handler->ExecuteCommandLine(nolog);
    EXPECT_EQ(ReadFile(::testing::TempDir() + "reporter.pxc"), "reporter rep addimage t\npwd \n");
}

// "$(CurrentStateID)" is the id of the current frame of the current view.
TEST(CommandHandler, CurrentStateIDIsTheCurrentFrame)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::ManagersScope managers;
    APP_TEST_REQUIRE_MANAGERS(managers);
    Fixture f;
    // Without a view there is no current frame, and the variable becomes an empty text instead of
    // staying as written. The brackets make the empty result visible.
    XJString before = NGExpandCommandVariables(XJString("[$(CurrentStateID)]"));
    EXPECT_STREQ(~before, "[]");
    auto* view = new XJView(0);
    ASSERT_GE(NGGetViewManager()->AddView(view), 0);
    auto* frameSet = new XJFrameSet;
    ASSERT_TRUE(frameSet->SetNumFrames(1));
    auto* frame = new XJFrame;
    // The id differs from the frame's index, which is 0, so a 7 in the result shows that the id is
    // used. The cd below is meant to fail: its error message shows the expanded line.
    frame->SetFrameID(7);
    frameSet->SetFrame(0, frame);
    ASSERT_GE(view->AddFrameSet(frameSet), 0);
    ASSERT_TRUE(view->SetCurrentFrame(0, 0));
    EXPECT_EQ(f.Run("cd /no/such/corvex/$(CurrentStateID)"), 16u);
    EXPECT_TRUE(f.window.Text().contains("Error setting working directory to: /no/such/corvex/7"));
}

} // namespace test_command_handler

// "internal lsdyna legacy": the word "off" in any case switches the legacy
// reader off, any other word switches it on; the word is required.
TEST(CommandHandler, LsdynaLegacySwitchFollowsItsWord)
{
    test_command_handler::Fixture f;
    // The rows alternate between on and off, so each one has to change the flag and none can pass
    // on the value left by the row before.
    const struct
    {
        const char* line;
        bool on;
    } rows[] = {{"internal lsdyna legacy on", true},     {"internal lsdyna legacy OFF", false},
                {"internal lsdyna legacy no", true},     {"internal lsdyna legacy off", false}};
    for (const auto& row : rows)
    {
        EXPECT_EQ(f.Run(row.line), 256u) << row.line;
        EXPECT_EQ(NGLSDYNAReader::GetLegacyReader(), row.on) << row.line;
    }
    EXPECT_TRUE(f.window.Text().contains("Legacy LS-DYNA reader turned on"));
    // The missing word is not taken as "any other word": the command is refused and the flag stays
    // off, as the last row left it.
    EXPECT_EQ(f.Run("internal lsdyna legacy"), 16u);
    EXPECT_FALSE(NGLSDYNAReader::GetLegacyReader());
    // The flag is static and outlives the fixture. It is cleared directly, so later tests start
    // with the legacy reader off even when a check above has failed.
    NGLSDYNAReader::SetLegacyReader(0);
}
