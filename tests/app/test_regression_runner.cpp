// The regression test runner: its definition file, run directories stamped
// by the minute, the folder listing it tests, the logs it writes, and the
// comparison of a run with the reference run through a stand-in image
// comparison program.
#include "NGGlobals.h"
#include "NGRegression.h"
#include "NGSettings.h"
#include "XJOPath.h"
#include "app_test_env.h"
#include "corvex_test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace test_regression_runner
{

// Parent folders are made first because an ofstream does not create them: section('/', 0, -2)
// drops the last component, so "/t/in/notes.txt" makes "/t/in". An existing file is replaced,
// which the tests use to change a log or a definition halfway through.
void Write(const std::string& path, const std::string& text)
{
    QDir().mkpath(QString::fromStdString(path).section('/', 0, -2));
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the code under test reads it.
    std::ofstream(path) << text;
}

// A file that cannot be opened reads as "", the same as an empty one. An expectation of ""
// therefore needs its own check that the file was written.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

time_t FixedTime()
{
    return 1700000000; // one moment, so both runs of a test share a minute
}

// Pins the run clock for one test. The destructor runs on an ASSERT's early return too, so the
// next test does not inherit the fixed minute.
struct ClockScope
{
    ClockScope() { NGTestDir::SetClock(FixedTime); }
    ~ClockScope() { NGTestDir::SetClock(nullptr); }
};

// The directory name a run should get under the fixed clock, built here independently of the
// runner. It uses local time, so the expected text follows the machine's time zone.
std::string Stamp()
{
    const time_t t = FixedTime();
    struct tm local;
    localtime_r(&t, &local);
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, so a tm_mon of 0 prints as "01". Seconds are
    // left out, which is why two runs within one minute want the same directory.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d_%02d-%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
    return text;
}

// The stand-in comparison program: a script that writes its arguments to
// a file beside it and answers as told.
std::string FakeCompare(const corvex_test::TempFolder& folder, const std::string& body)
{
    // The blank in the name is deliberate: the program's own path must survive being launched, not
    // just its arguments.
    const std::string path = folder.Path("fake compare");
    // The quoted "$@" keeps an argument with blanks on one line of arguments.txt. Each call
    // overwrites that file, and it is written before the body runs, so even a body that kills the
    // script leaves the arguments behind. The body comes last, so its exit status is the script's.
    Write(path, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" +
                    folder.Path("arguments.txt") + "\"\n" + body + "\n");
    // A file made by ofstream has no execute permission, and without it the script could not be
    // launched.
    chmod(path.c_str(), 0755);
    return path;
}

// Points the setting at a program for one scope. The destructor removes the entry instead of
// putting back an earlier value, so two of these must not overlap: the inner one's end would leave
// the outer one without its program.
struct CompareProgramScope
{
    explicit CompareProgramScope(const std::string& program)
    {
        if (NGGetSettings())
            NGGetSettings()->WriteString("Internal/ImageCompareProgram", program.c_str());
    }
    ~CompareProgramScope()
    {
        if (NGGetSettings())
            NGGetSettings()->RemoveEntry("Internal/ImageCompareProgram");
    }
};

TEST(RegressionRunner, DefinitionRoundTrip)
{
    corvex_test::TempFolder folder("definition");
    NGTestDir definition;
    definition.AddFolder("/data/dyna", "dyna.log", "*.d3plot");
    definition.AddFolder("/data/nastran", "nas.log", "*.op2");
    // Must come before CreateRun, which makes the run's directory under the base directory.
    definition.SetBaseDirectory(folder.Dir().c_str());
    ASSERT_NE(definition.CreateRun("first"), nullptr);
    // The first run became the reference; a later choice replaces it.
    EXPECT_EQ(definition.GetReferenceRunId(), 0);
    // No run has id 1 here. The id is kept, saved and loaded as given, without being matched
    // against the runs.
    definition.SetReferenceRunId(1);
    const std::string path = folder.Path("tests.def");
    ASSERT_TRUE(definition.Save(path.c_str()));
    // The clock is not fixed in this test, so the stamped name is taken from the run itself.
    // Putting the base directory back in front makes the comparison below fail if the run was
    // placed elsewhere.
    const std::string runDir =
        folder.Dir() + "/" +
        std::string(~definition.GetRun(0)->m_directory).substr(folder.Dir().size() + 1);
    // The exact layout: folders in the order they were added, keywords padded to nine columns, and
    // a blank line closing each section.
    EXPECT_EQ(ReadAll(path), "[InputFolders]\n/data/dyna, dyna.log, *.d3plot\n"
                             "/data/nastran, nas.log, *.op2\n\n"
                             "[ReferenceRun]\nID       1\n\n"
                             "[Run]\nNAME     first\nID       0\nDIR      " +
                                 runDir + "\n\n");

    NGTestDir loaded;
    XJString error;
    ASSERT_TRUE(loaded.Load(path.c_str(), &error));
    // The file has no line for the base directory, so Load has to derive it from what it has.
    EXPECT_STREQ(~loaded.GetBaseDirectory(), folder.Dir().c_str());
    ASSERT_EQ(loaded.GetNumFolders(), 2);
    EXPECT_STREQ(~loaded.GetFolder(1)->m_directory, "/data/nastran");
    EXPECT_STREQ(~loaded.GetFolder(1)->m_logFileName, "nas.log");
    EXPECT_STREQ(~loaded.GetFolder(1)->m_fileMask, "*.op2");
    EXPECT_EQ(loaded.GetReferenceRunId(), 1);
    ASSERT_EQ(loaded.GetNumRuns(), 1);
    EXPECT_STREQ(~loaded.GetRun(0)->m_name, "first");
    EXPECT_EQ(loaded.GetRun(0)->m_id, 0);
    EXPECT_EQ(std::string(~loaded.GetRun(0)->m_directory), runDir);
    EXPECT_EQ(loaded.FindRunByName("first"), loaded.GetRun(0));
    // Run names are matched with their case, unlike the section names and keywords of the file.
    EXPECT_EQ(loaded.FindRunByName("First"), nullptr);

    // Saved again, the file is the same.
    const std::string again = folder.Path("again.def");
    // A second writing catches a field that is read wrongly but that the checks above do not look
    // at.
    ASSERT_TRUE(loaded.Save(again.c_str()));
    EXPECT_EQ(ReadAll(again), ReadAll(path));
}

TEST(RegressionRunner, DefinitionReadingRules)
{
    corvex_test::TempFolder folder("rules");
    const std::string path = folder.Path("rules.def");
    // One input for many rules: section names and keywords in any case, blanks around them, a
    // comment line, a folder line without a mask (kept, with an empty mask) and one without a
    // directory (dropped, so one folder remains).
    Write(path, "  [inputfolders]  \n# a comment\n /in/a , a.log\n, nodir.log, *.x\n"
                "[referencerun]\nid 3\n"
                "[run]\nID       4\nNAME     swapped\nDIR      /runs/x\n"
                "[Run]\nNAME two words\nID notanumber\nDIR /runs/y\n");
    NGTestDir definition;
    ASSERT_TRUE(definition.Load(path.c_str(), nullptr));
    ASSERT_EQ(definition.GetNumFolders(), 1);
    EXPECT_STREQ(~definition.GetFolder(0)->m_directory, "/in/a");
    EXPECT_STREQ(~definition.GetFolder(0)->m_logFileName, "a.log");
    EXPECT_STREQ(~definition.GetFolder(0)->m_fileMask, "");
    EXPECT_EQ(definition.GetReferenceRunId(), 3);
    ASSERT_EQ(definition.GetNumRuns(), 2);
    // Each line is taken only when it holds the keyword of its place.
    EXPECT_STREQ(~definition.GetRun(0)->m_name, "");
    // In the first block the ID line stands where NAME belongs and the reverse, so both are passed
    // over and the defaults stay: an empty name and id -1. DIR is in its place and is read.
    EXPECT_EQ(definition.GetRun(0)->m_id, -1);
    EXPECT_STREQ(~definition.GetRun(0)->m_directory, "/runs/x");
    EXPECT_STREQ(~definition.GetRun(1)->m_name, "two words");
    // Text that is no number leaves the id at -1, the same as a missing one.
    EXPECT_EQ(definition.GetRun(1)->m_id, -1);

    NGTestDir empty;
    XJString error;
    EXPECT_FALSE(empty.Load(folder.Path("missing.def").c_str(), &error));
    EXPECT_FALSE(error.IsEmpty());

    // Nothing but runs: only their blocks are written.
    Write(path, "[Run]\nNAME     only\nID       0\nDIR      d\n");
    NGTestDir runsOnly;
    ASSERT_TRUE(runsOnly.Load(path.c_str(), nullptr));
    const std::string saved = folder.Path("saved.def");
    ASSERT_TRUE(runsOnly.Save(saved.c_str()));
    EXPECT_EQ(ReadAll(saved), "[Run]\nNAME     only\nID       0\nDIR      d\n\n");

    // Run ids start at 0: a negative reference id names no run, so it reads
    // as none, and what is written reads back the same.
    Write(path, "[ReferenceRun]\nID -5");
    // The input also ends without a line break, so the last line must be read without one.
    NGTestDir negative;
    ASSERT_TRUE(negative.Load(path.c_str(), nullptr));
    EXPECT_EQ(negative.GetReferenceRunId(), -1);
    ASSERT_TRUE(negative.Save(saved.c_str()));
    // saved.def still held the run block written above, so an empty result shows that Save
    // replaces the file and that a reference of -1 gets no section.
    EXPECT_EQ(ReadAll(saved), "");
    NGTestDir negativeAgain;
    ASSERT_TRUE(negativeAgain.Load(saved.c_str(), nullptr));
    EXPECT_EQ(negativeAgain.GetReferenceRunId(), negative.GetReferenceRunId());

    // A line is trimmed of control characters as its fields are: what
    // starts with "[" only after them is a section here as well, never a
    // folder that would turn into a section when the definition is written
    // and read again.
    Write(path, "[InputFolders]\n\x1a\x1a[x, a.log, *\n/in/b, b.log, *\n");
    NGTestDir control;
    ASSERT_TRUE(control.Load(path.c_str(), nullptr));
    // Zero and not one: "[x, a.log, *" opens a section of its own, so the "/in/b" line after it no
    // longer belongs to the input folders.
    EXPECT_EQ(control.GetNumFolders(), 0);
    ASSERT_TRUE(control.Save(saved.c_str()));
    NGTestDir reread;
    ASSERT_TRUE(reread.Load(saved.c_str(), nullptr));
    EXPECT_EQ(reread.GetNumFolders(), control.GetNumFolders());
}

TEST(RegressionRunner, SecondRunInTheSameMinuteFails)
{
    ClockScope clock;
    corvex_test::TempFolder folder("minute");
    NGTestDir definition;
    definition.SetBaseDirectory(folder.Dir().c_str());
    NGTestDirRun* first = definition.CreateRun("one");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(~first->m_directory), folder.Path(Stamp()));
    EXPECT_EQ(first->m_id, 0);
    EXPECT_EQ(definition.GetReferenceRunId(), 0);
    // A witness in the first run's directory: a later run that reused or emptied the directory
    // would change it.
    Write(folder.Path(Stamp() + "/one.log"), "kept\n");

    // The stamped directory exists already, so both ways of starting a run must refuse and leave
    // the run list, the reference and the files as they were. The absence of Timing.txt shows that
    // Run stopped before it wrote its first file.
    EXPECT_EQ(definition.CreateRun("two"), nullptr);
    EXPECT_FALSE(definition.Run("three", false, false, true, false));
    EXPECT_EQ(definition.GetNumRuns(), 1);
    EXPECT_EQ(definition.GetReferenceRunId(), 0);
    EXPECT_EQ(ReadAll(folder.Path(Stamp() + "/one.log")), "kept\n");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.Path(Stamp() + "/Timing.txt"))));
}

TEST(RegressionRunner, FolderListingNeedsNoShell)
{
    corvex_test::TempFolder folder("listing");
    // A shell given this name unquoted would run "touch x". The checks for "x" and "y" below look
    // for the files such commands would leave, in the current directory as well as in the test's
    // folder.
    const std::string odd = folder.Path("a;touch x");
    Write(odd + "/model.d3plot", "x");
    Write(odd + "/run.01.d3plot", "x");
    Write(odd + "/other.op2", "x");
    Write(odd + "/$(touch y).d3plot", "x");
    // A directory whose name fits the mask; it must not be listed as a file.
    QDir().mkpath(QString::fromStdString(odd + "/sub.d3plot"));
    XJStringArray names;
    NGTestDirLog::ListFiles(odd.c_str(), "*.d3plot", names);
    std::vector<std::string> listed;
    for (int i = 0; i < names.GetNumItems(); ++i)
        listed.push_back(~names[i]);
    // Sorted so that the test does not depend on the order in which the folder is read; "$" comes
    // before "m".
    std::sort(listed.begin(), listed.end());
    // run.01.d3plot: its extension (between the first and second dot) is 01.
    EXPECT_EQ(listed, (std::vector<std::string>{"$(touch y).d3plot", "model.d3plot"}));
    EXPECT_FALSE(QFile::exists("x"));
    EXPECT_FALSE(QFile::exists("y"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.Path("x"))));

    NGTestDirLog::ListFiles(odd.c_str(), "*.*", names);
    // The four plain files, run.01.d3plot among them, without the directory. The list still held
    // two names from the call before, so appending would have given six: ListFiles starts the list
    // afresh.
    EXPECT_EQ(names.GetNumItems(), 4);
    EXPECT_STREQ(~NGTestDirLog::SnapshotFileName("/data/model.d3plot"), " data model.d3plot.jpg");
    // Each character that file names may not hold on some systems becomes one blank, so the five
    // after "b" give five blanks. Underscores stay.
    EXPECT_STREQ(~NGTestDirLog::SnapshotFileName("_s:1_a*b?\"<>|"), "_s 1_a b     .jpg");
}

TEST(RegressionRunner, RunWritesTimingLogsAndDetails)
{
    APP_TEST_REQUIRE_APP();
    ClockScope clock;
    corvex_test::TempFolder folder("run");
    const std::string input = folder.Path("in;put");
    Write(input + "/notes.txt", "not a model\n");
    NGTestDir definition;
    definition.SetBaseDirectory(folder.Dir().c_str());
    definition.AddFolder(input.c_str(), "input.log", "*.txt");
    // Two things are missing here: the input folder, and the "sub" directory its log would go
    // into.
    definition.AddFolder(folder.Path("absent").c_str(), "sub/absent.log", "*.txt");
    // Run reports success although its second folder fails: a folder's failure is recorded in
    // Timing.txt and does not end the run.
    ASSERT_TRUE(definition.Run("case", false, false, false, false));
    const std::string run = folder.Path(Stamp());

    // No reader takes the file: it is logged and skipped.
    EXPECT_EQ(ReadAll(run + "/input.log"), "Processing file: " + input +
                                               "/notes.txt\n@ERROR@ Don't recognize file: \"" +
                                               input + "/notes.txt\"\n");
    const std::string timing = ReadAll(run + "/Timing.txt");
    // rfind with position 0 can match at the very start alone, so this is a prefix test. The date
    // after it is left out.
    EXPECT_EQ(timing.rfind("CorvexPelta test runner\n-----------------------\nTest run date : ", 0),
              0u);
    EXPECT_NE(timing.find("\n\nBeginning of timing log [seconds]\n\n"), std::string::npos);
    // A file that no reader takes is an error in the folder's log, yet the folder itself still
    // counts as completed.
    EXPECT_NE(timing.find(" Run on folder " + input + " completed successfully\n"),
              std::string::npos)
        << timing;
    // The second folder's log cannot be opened: failed, and the run goes on.
    EXPECT_NE(timing.find(" Run on folder " + folder.Path("absent") + " failed\n"),
              std::string::npos);
    EXPECT_NE(ReadAll(run + "/SystemDetails.txt").find("Pelta system details report\n"),
              std::string::npos);
    EXPECT_TRUE(QFileInfo(QString::fromStdString(run + "/Snapshot")).isDir());
    EXPECT_EQ(definition.GetReferenceRunId(), 0);
}

// Two runs with equal logs and one snapshot each, in a folder whose name a
// shell would take for two commands.
struct CompareFixture
{
    // The members are initialised in this order and each one uses the one before it, so they must
    // not be rearranged.
    corvex_test::TempFolder folder{"compare"};
    std::string base = folder.Path("b;touch x");
    std::string definition = base + "/tests.def";

    CompareFixture()
    {
        // The logs are equal but the snapshots differ in their bytes, so a verdict of "equal" can
        // come from nothing but the comparison program's answer.
        Write(base + "/ref/a.log", "same\n");
        Write(base + "/ref/Snapshot/s 1.jpg", "reference");
        Write(base + "/new/a.log", "same\n");
        Write(base + "/new/Snapshot/s 1.jpg", "new");
        Write(definition,
              "[ReferenceRun]\nID       0\n\n[Run]\nNAME     ref\nID       0\nDIR      " + base +
                  "/ref\n\n[Run]\nNAME     new\nID       1\nDIR      " + base + "/new\n\n");
    }
};

TEST(RegressionRunner, CompareThroughTheImageProgram)
{
    APP_TEST_REQUIRE_APP();
    ASSERT_NE(NGGetSettings(), nullptr);
    CompareFixture f;
    struct Case
    {
        const char* body;
        bool equal;
        std::string message;
    } cases[] = {
        {"echo 0 >&2", true, ""},
        {"echo ' 5 ' >&2; echo more >&2", false,
         "Snapshots are different: " + f.base + "/ref/Snapshot/s 1.jpg " + f.base +
             "/new/Snapshot/s 1.jpg"},
        // ImageMagick's compare: exit status 1 and the count when the
        // images differ, 2 when it could not compare them.
        {"echo 26423 >&2; exit 1", false,
         "Snapshots are different: " + f.base + "/ref/Snapshot/s 1.jpg " + f.base +
             "/new/Snapshot/s 1.jpg"},
        {"echo 'compare: unable to open image' >&2; exit 1", false,
         "Error running image comparison tool"},
        {"echo 0 >&2; exit 2", false, "Error running image comparison tool"},
        {"true", false, "Error running image comparison tool"},
        {"kill -9 $$", false, "The image comparison tool failed to exit normally"},
    };
    for (const Case& c : cases)
    {
        // Each turn rewrites the same script and sets the entry anew; the scope ends with the
        // turn, before the next one sets its own.
        CompareProgramScope program(FakeCompare(f.folder, c.body));
        XJString message;
        EXPECT_EQ(NGTestDirCompareRuns(f.definition.c_str(), "new", message), c.equal) << c.body;
        EXPECT_EQ(std::string(~message), c.message) << c.body;
    }
    // The program got its arguments one by one, paths with blanks and
    // semicolons untouched.
    EXPECT_EQ(ReadAll(f.folder.Path("arguments.txt")),
              "-lowlight-color\nwhite\n-metric\nae\n" + f.base + "/ref/Snapshot/s 1.jpg\n" +
                  f.base + "/new/Snapshot/s 1.jpg\ndiff.jpg\n");
    EXPECT_FALSE(QFile::exists("x"));

    // Declared after the loop, when the scopes inside it have already removed their entries.
    CompareProgramScope missing(f.folder.Path("no such program"));
    XJString message;
    EXPECT_FALSE(NGTestDirCompareRuns(f.definition.c_str(), "new", message));
    EXPECT_EQ(std::string(~message), "Unable to launch image comparison tool: " +
                                         f.folder.Path("no such program") + " is missing");
}

// Without the setting the program looked for is the one installed with
// the program, else the one on the path; with neither, the message names
// the one missing.
TEST(RegressionRunner, TheDefaultCompareProgramIsFoundOrNamedMissing)
{
    APP_TEST_REQUIRE_APP();
    ASSERT_NE(NGGetSettings(), nullptr);
    // An entry left in the settings would be taken before any search, and the default would not be
    // tested.
    NGGetSettings()->RemoveEntry("Internal/ImageCompareProgram");
    const std::string installed = ~XJFileJoinPath(NGGetProgramDirectory(false), "compare");
    // The installed program comes before the path, so with one present the search below could not
    // be seen.
    if (QFileInfo::exists(QString::fromStdString(installed)))
        GTEST_SKIP() << "a compare program is installed at " << installed;
    CompareFixture f;
    const std::string bin = f.folder.Path("bin");
    // The script must work with a PATH that holds nothing but its own folder: it names its shell
    // in full and uses just the shell's built-in echo.
    Write(bin + "/compare", "#!/bin/sh\necho 0 >&2\n");
    chmod((bin + "/compare").c_str(), 0755);
    const char* path = std::getenv("PATH");
    // Copied, because setenv may invalidate the pointer getenv returned. From here until PATH is
    // put back, use EXPECT and not ASSERT, whose early return would leave the changed PATH to
    // later tests.
    const std::string previous = path ? path : "";
    setenv("PATH", bin.c_str(), 1);
    EXPECT_EQ(std::string(~NGTestDirCompareProgram()), bin + "/compare");
    XJString message;
    EXPECT_TRUE(NGTestDirCompareRuns(f.definition.c_str(), "new", message)) << ~message;

    setenv("PATH", f.folder.Path("nothing").c_str(), 1);
    // With nothing found the installed path is returned all the same, which lets the message name
    // a place where the program is expected.
    EXPECT_EQ(std::string(~NGTestDirCompareProgram()), installed);
    EXPECT_FALSE(NGTestDirCompareRuns(f.definition.c_str(), "new", message));
    setenv("PATH", previous.c_str(), 1);
    EXPECT_EQ(std::string(~message),
              "Unable to launch image comparison tool: " + installed + " is missing");
}

TEST(RegressionRunner, CompareStopsAtTheFirstDifference)
{
    APP_TEST_REQUIRE_APP();
    CompareFixture f;
    // This program calls all images equal, so each failure below comes from the runner's own
    // checks.
    CompareProgramScope program(FakeCompare(f.folder, "echo 0 >&2"));
    XJString message;
    EXPECT_FALSE(NGTestDirCompareRuns(f.definition.c_str(), "other", message));
    EXPECT_STREQ(~message, "No run with the given name was found");
    // The reference run compared with itself.
    EXPECT_TRUE(NGTestDirCompareRuns(f.definition.c_str(), "ref", message));

    Write(f.base + "/new/a.log", "changed\n");
    EXPECT_FALSE(NGTestDirCompareRuns(f.definition.c_str(), "new", message));
    EXPECT_STREQ(~message, "Log files are different: a.log");

    QFile::remove(QString::fromStdString(f.base + "/new/a.log"));
    EXPECT_FALSE(NGTestDirCompareRuns(f.definition.c_str(), "new", message));
    EXPECT_EQ(std::string(~message), "Missing log file: " + f.base + "/new/a.log");

    // The log is put back before the snapshot is removed: logs are compared first, and a missing
    // one would hide the snapshot's message.
    Write(f.base + "/new/a.log", "same\n");
    QFile::remove(QString::fromStdString(f.base + "/new/Snapshot/s 1.jpg"));
    EXPECT_FALSE(NGTestDirCompareRuns(f.definition.c_str(), "new", message));
    EXPECT_EQ(std::string(~message),
              "Missing snapshot file in run to compare: " + f.base + "/new/Snapshot/s 1.jpg");

    Write(f.definition, "[Run]\nNAME     new\nID       1\nDIR      x\n");
    EXPECT_FALSE(NGTestDirCompareRuns(f.definition.c_str(), "new", message));
    EXPECT_STREQ(~message, "No reference run was found");

    EXPECT_FALSE(NGTestDirCompareRuns(f.folder.Path("none.def").c_str(), "new", message));
    // Just the start is compared, since the rest is the reader's own error text.
    EXPECT_EQ(std::string(~message).rfind("Error reading testdir config file.\nError: ", 0), 0u);
}

} // namespace test_regression_runner

namespace test_regression_runner
{

// A real model through the application: opened, every state and result
// selected, each step logged.
TEST(RegressionRunner, TestsAModelThroughTheApplication)
{
    APP_TEST_REQUIRE_APP();
    app_test_env::ManagersScope managers;
    APP_TEST_REQUIRE_MANAGERS(managers);
    corvex_test::TempFolder folder("model");
    const std::string input = folder.Path("in");
    // QFile::copy does not create the target's folder.
    QDir().mkpath(QString::fromStdString(input));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(corvex_test::ExamplePath("plate.xjf")),
                            QString::fromStdString(input + "/plate.xjf")));
    NGTestDirLog log(true, false, false);
    XJString error;
    ASSERT_TRUE(log.TestFolder(folder.Path("plate.log").c_str(), input.c_str(), "*.xjf", &error));
    // Closed before reading, so that the whole log is in the file.
    log.Close();
    const std::string text = ReadAll(folder.Path("plate.log"));
    EXPECT_EQ(text.rfind("Processing file: " + input + "/plate.xjf\nFile: \"" + input +
                             "/plate.xjf\" opened successfully\n",
                         0),
              0u)
        << text;
    // The tabs show the nesting in the log: one for a state, two for a result within it, three for
    // the result's values.
    EXPECT_NE(text.find("\tState \"Time 0.25\" selected successfully\n"), std::string::npos);
    EXPECT_NE(text.find("\tState \"Time 1\" selected successfully\n"), std::string::npos);
    EXPECT_NE(text.find("\t\tScalar \"Von Mises stress\" loaded successfully\n\t\t\tMin: "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\t\tDisplacement \"Displacement\" loaded successfully\n"),
              std::string::npos);
    // Failures are marked with this tag, as the unrecognised file in the test above shows, so its
    // absence covers the states and results not named here.
    EXPECT_EQ(text.find("@ERROR@"), std::string::npos) << text;
}

} // namespace test_regression_runner
