// The regression runner started by its command: reduced snapshots are
// those of the first and the last state even where the state list begins
// with a group, and a run that cannot be made says so while the definition
// is still saved.
// GoogleTest before the rest, as in the other program tests.
#include <gtest/gtest.h>

#include "corvex_test_env.h"

#include "program_process.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace test_program_testdir
{

// An unset DISPLAY and an empty one both count as no display; the pointer is tested first, so the
// first character is read only when there is one.
bool HaveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && display[0];
}

// A file that cannot be opened gives an empty string and no error, so a missing log shows up as a
// failed search in the caller.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A block of four bricks whose Temp is x times the state number, with the
// three states under one load-case group entry that comes first.
std::string GroupedBlock()
{
    std::ostringstream t;
    t << "*XJF-1.00\n\n*NODES 1\n%WITH_ID\n";
    // Node ids run from 1 to 18 with y fastest, then x, then z: (2, 1, 1) gives 1 + 1 + 6 + 9 =
    // 17. The node loops below follow the same order.
    auto id = [](int x, int y, int z) { return 1 + y + 3 * x + 9 * z; };
    for (int z = 0; z < 2; ++z)
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 3; ++y)
                t << id(x, y, z) << " " << 10 * x << " " << 10 * y << " " << 10 * z << "\n";
    t << "\n*ELEMENTS 1\n%NODES #1\n%NAME \"Block\"\n%NO_ID\n%MAP_NODE_IDS\n%PART_ID 1\n"
         "%HEXAHEDRONS\n";
    // Each brick lists its four corners at z = 0 going round, then the four above them in the same
    // order. The first brick is 1 4 5 2 10 13 14 11.
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y)
            t << id(x, y, 0) << " " << id(x + 1, y, 0) << " " << id(x + 1, y + 1, 0) << " "
              << id(x, y + 1, 0) << " " << id(x, y, 1) << " " << id(x + 1, y, 1) << " "
              << id(x + 1, y + 1, 1) << " " << id(x, y + 1, 1) << "\n";
    for (int s = 1; s <= 3; ++s)
    {
        t << "\n*RESULTS " << s << "\n%NO_ID\n%DIMENSION 1\n%PER_NODE #1\n";
        // The values carry no ids, so these loops must keep the order in which the nodes were
        // written. At x = 2 the value is 20 in state 1 and 60 in state 3.
        for (int z = 0; z < 2; ++z)
            for (int x = 0; x < 3; ++x)
                for (int y = 0; y < 3; ++y)
                    t << 10 * x * s << "\n";
    }
    t << "\n*CORVEXGEOMETRY 1\n";
    for (int s = 1; s <= 3; ++s)
        t << "%STEP " << s << "\n%STEPNAME \"Time " << s << "\"\n%GEOMETRY_ID 1\n%ELEMENTS\n1\n";
    // The group has an id but no step, and the states point back to it by %PARENT 100. It must
    // stay ahead of them, or the list would no longer begin with a group.
    t << "\n*CORVEXSTATEINFO 1\n%STATE_ID 100\n%STATE_NAME \"Load Case 1\"\n%GROUP\n";
    for (int s = 1; s <= 3; ++s)
        t << "%STATE_ID " << s << "\n%STEP " << s << "\n%STATE_NAME \"Time " << s
          << "\"\n%REF_VALUE " << s << "\n%REF_TIME\n%PARENT 100\n";
    t << "\n*CORVEXSCALAR 1\n%NAME \"Temp\"\n%RESULT_ID #1\n";
    for (int s = 1; s <= 3; ++s)
        t << "%STEP " << s << "\n%STEPNAME \"Time " << s << "\"\n" << s << "\n";
    return t.str() + "\n";
}

// The one run directory the definition's folder holds (its stamp is the
// minute the run began).
std::string RunDirectory(const std::string& base)
{
    // No match and several matches both give an empty string, so a caller that finds a name knows
    // it is the only one.
    const QStringList stamps =
        QDir(QString::fromStdString(base))
            .entryList({QStringLiteral("20*_*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    return stamps.size() == 1 ? base + "/" + stamps[0].toStdString() : std::string();
}

TEST(ProgramTestdir, ReducedSnapshotsAreOfTheFirstAndTheLastStatePastAGroup)
{
    if (!HaveDisplay())
    {
        // FAIL returns from the test, so under CI a missing display is an error and the skip below
        // is not reached.
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("program-testdir-reduced");
    const std::string input = folder.Path("in");
    const std::string base = folder.Path("runs");
    QDir().mkpath(QString::fromStdString(input));
    QDir().mkpath(QString::fromStdString(base));
    std::ofstream(input + "/group.xjf") << GroupedBlock();
    std::ofstream(base + "/def.txt") << "[InputFolders]\n" << input << ", in.log, *.xjf\n";
    std::ofstream(folder.Path("run.pxc"))
        << "suppresserrordialog on\n"
           "internal testdir \""
        << base << "/def.txt\", R, on, on, on\nexit\n";
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("run.pxc"))});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string directory = RunDirectory(base);
    ASSERT_FALSE(directory.empty()) << run.output;
    const std::string log = ReadAll(directory + "/in.log");
    // All three states must be selected in the log, though only two of them are pictured.
    for (const char* state : {"Time 1", "Time 2", "Time 3"})
        EXPECT_NE(log.find(std::string("\tState \"") + state + "\" selected successfully\n"),
                  std::string::npos)
            << log;
    // Sorting by name fixes the order of the joined text, so the exact comparison also fails on a
    // picture of state 2 or of the group.
    const QStringList shots = QDir(QString::fromStdString(directory + "/Snapshot"))
                                  .entryList({QStringLiteral("_*.jpg")}, QDir::Files, QDir::Name);
    EXPECT_EQ(shots.join(QLatin1Char('|')).toStdString(), "_Time 1_Temp.jpg|_Time 3_Temp.jpg")
        << run.output;
}

TEST(ProgramTestdir, ARunThatCannotBeMadeWarnsAndTheDefinitionIsSaved)
{
    if (!HaveDisplay())
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("program-testdir-exists");
    const std::string input = folder.Path("in");
    const std::string base = folder.Path("runs");
    QDir().mkpath(QString::fromStdString(input));
    QDir().mkpath(QString::fromStdString(base));
    // The run directories of this minute and the next ones exist already.
    for (int minute = -1; minute <= 3; ++minute)
    {
        // Five stamps are made, from one minute back to three ahead: a test begun at 14:07 covers
        // 14:06 to 14:10, so the program may start a little later and still meet an existing
        // directory.
        const time_t at = time(nullptr) + 60 * minute;
        struct tm local;
        localtime_r(&at, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M", &local);
        QDir().mkpath(QString::fromStdString(base + "/" + stamp));
    }
    const std::string definition = base + "/def.txt";
    // The lower-case section name and the comment line differ from what the runner writes, which
    // lets the check at the end tell a rewritten file from an untouched one.
    std::ofstream(definition) << "[inputfolders]\n# the input\n" << input << ", in.log, *.xjf\n";
    std::ofstream(folder.Path("run.pxc"))
        << "suppresserrordialog on\n"
           "internal testdir \""
        << definition << "\", R, off, off, off\nexit\n";
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("run.pxc"))});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The path is matched only up to the folder, since the test cannot know in which minute the
    // program took its stamp.
    EXPECT_NE(run.output.find("WARNING: Run directory " + base + "/"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find(" exists already: no run was made."), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("Testdir is starting"), std::string::npos) << run.output;
    // Written again by the runner: its own section names, no comment.
    const std::string saved = ReadAll(definition);
    // Searching backwards from position 0 can match only at the start of the text, so this is a
    // prefix test.
    EXPECT_EQ(saved.rfind("[InputFolders]\n" + input + ", in.log, *.xjf\n\n", 0), 0u) << saved;
    EXPECT_EQ(saved.find("[Run]"), std::string::npos) << saved;
}

} // namespace test_program_testdir
