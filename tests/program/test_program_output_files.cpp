// Every file the program writes under a name the user gives goes one way:
// the name it really writes (its extension completed, through a symbolic
// link) is refused when an open database reads it, whatever the command;
// and a write that fails part way (a 1 KB file-size limit standing in for a
// full disk) leaves the file that stood there byte for byte, leaves no
// temporary beside it, and is reported as a failure, never with the
// command's success text.
#include <gtest/gtest.h>

#include "program_exports_support.h"

#include <QString>
#include <QStringList>

#include <fstream>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace test_program_output_files
{
using namespace program_exports_support;

const char* const kModes = "nastran/sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2";

const char* const kHistoryPlot = "plot new\n"
                                 "curve new A, history\n"
                                 "curve itemspec node 8\n"
                                 "curve yvalues \"Von Mises stress\"\n"
                                 "plot select Plot\n";

void Copy(const std::string& from, const std::string& to)
{
    std::ofstream(to, std::ios::binary) << ReadFile(from);
}

// The program on the command file, its files limited to the size given in
// KB (0: no limit); the signal of a write past the limit is ignored, so the
// write fails as on a full disk.
program_process::Outcome RunLimited(const std::string& folder, const std::string& commandFile,
                                    int kilobytes)
{
    if (kilobytes <= 0)
        return program_process::RunCommandFile(folder, commandFile);
    const QString script =
        QStringLiteral("trap '' XFSZ; ulimit -f %1; exec \"$0\" -c \"$1\"").arg(kilobytes);
    return program_process::RunStartedBy(folder, QStringLiteral("/bin/bash"),
                                         {QStringLiteral("-c"), script,
                                          QStringLiteral(CORVEX_PROGRAM_PATH),
                                          QString::fromStdString(commandFile)});
}

// The plain files of the folder: a temporary left behind is one of them.
std::set<std::string> PlainFiles(const std::string& dir)
{
    std::set<std::string> names;
    for (const std::string& name : FolderEntries(dir))
    {
        struct stat info;
        if (lstat((dir + "/" + name).c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
            names.insert(name);
    }
    return names;
}

// Bytes no writer of the program produces, more than the limit allows.
std::string OldBytes()
{
    std::mt19937 random(263);
    std::string bytes(4000, '\0');
    for (char& c : bytes)
        c = char('a' + random() % 26);
    return bytes;
}

// The line of the output that holds the text, empty when none does.
std::string LineWith(const std::string& output, const std::string& text)
{
    const size_t at = output.find(text);
    if (at == std::string::npos)
        return std::string();
    const size_t previous = output.rfind('\n', at);
    const size_t start = previous == std::string::npos ? 0 : previous + 1;
    const size_t end = output.find('\n', at);
    return output.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

struct Refused
{
    const char* what;
    const char* setup; // after plate.xjf is open in the active case
    const char* command;
};

// Each command aimed at plate.xjf (by the name it completes, or a link to
// it) is refused on an error line naming the database, and plate.xjf keeps
// its bytes.
void ExpectRefused(const Refused& c, const std::string& extraFile = std::string())
{
    SCOPED_TRACE(c.what);
    corvex_test::TempFolder folder("output-refused");
    Copy(corvex_test::ExamplePath("plate.xjf"), folder.Path("plate.xjf"));
    ASSERT_EQ(symlink("plate.xjf", folder.Path("link.xjf").c_str()), 0);
    if (!extraFile.empty())
        Copy(corvex_test::DataPath(kModes), folder.Path(extraFile));
    const std::string before = ReadFile(folder.Path("plate.xjf"));
    std::string command(c.command);
    const size_t at = command.find("<folder>");
    if (at != std::string::npos)
        command.replace(at, 8, folder.Dir());
    std::ofstream(folder.Path("batch.pxc"))
        << program_commands::Start(program_commands::OnError::GoOn)
        << program_commands::NewProjectShowing(folder.Path("plate.xjf"), "plate.xjf") << c.setup
        << command << "\nexit\n";
    const program_process::Outcome run =
        program_process::RunCommandFile(folder.Dir(), folder.Path("batch.pxc"));
    const std::string line = LineWith(
        run.output, "is read by the open database \"plate.xjf\" and cannot be written over");
    EXPECT_NE(line.find("ERROR"), std::string::npos) << run.output;
    EXPECT_TRUE(ReadFile(folder.Path("plate.xjf")) == before) << run.output;
    struct stat info;
    EXPECT_EQ(lstat(folder.Path("link.xjf").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link was replaced";
}

TEST(ProgramOutputFiles, EveryWriterAsksForTheFileItReallyWrites)
{
    EXPORTS_REQUIRE_DISPLAY();
    const Refused cases[] = {
        // The image writer adds ".xjf" to the bare name.
        {"plot image, extension completed", kHistoryPlot, "plot saveimage \"<folder>/plate\", xjf"},
        {"plot image by Qt", kHistoryPlot, "plot saveimage \"<folder>/link.xjf\", png"},
        {"workspace", "", "project saveas \"plate.xjf\""},
        {"workspace through a link", "", "project saveas \"link.xjf\""},
        {"command log", "", "log \"plate.xjf\""},
        {"command list", "", "internal cmd tofile plate.xjf"},
        {"property documentation", "", "internal propdoc \"plate.xjf\""},
        {"property groups", "", "internal pchtest dumppropertygroups \"plate.xjf\""},
        {"result samples through a link", "", "result sample \"link.xjf\", 2, 2, 2"},
        {"plot data through a link", kHistoryPlot, "plot exportdata \"link.xjf\", , txt, ;, t;A"},
        {"all views, extension completed", "", "export image saveall \"plate\", xjf"},
        {"STL through a link", "", "export stl \"link.xjf\""},
    };
    for (const Refused& c : cases)
        ExpectRefused(c);
}

// The phase response is asked for before anything else, and removes no
// file that is not its own: a refused name and a failed computation
// (the modes have no complex displacement) leave the files as they were.
TEST(ProgramOutputFiles, ThePhaseResponseTouchesNoFileBeforeItIsWritten)
{
    EXPORTS_REQUIRE_DISPLAY();
    const std::string modesCase = "database add \"modes.op2\"\n"
                                  "case database \"modes.op2\"\n"
                                  "result state 2\n";
    ExpectRefused({"phase response onto the open file", modesCase.c_str(),
                   "database createphaseresponse 10, on, on, off, \"plate\""},
                  "modes.op2");

    corvex_test::TempFolder folder("output-phase");
    Copy(corvex_test::ExamplePath("plate.xjf"), folder.Path("plate.xjf"));
    Copy(corvex_test::DataPath(kModes), folder.Path("modes.op2"));
    const std::string other = OldBytes();
    std::ofstream(folder.Path("other.xjf"), std::ios::binary) << other;
    std::ofstream(folder.Path("batch.pxc"))
        << program_commands::Start(program_commands::OnError::GoOn)
        << program_commands::NewProjectShowing(folder.Path("plate.xjf"), "plate.xjf") << modesCase
        << "database createphaseresponse 10, on, on, off, \"other\"\nexit\n";
    const program_process::Outcome run =
        program_process::RunCommandFile(folder.Dir(), folder.Path("batch.pxc"));
    EXPECT_NE(run.output.find("Complex displacement real component not found"), std::string::npos)
        << run.output;
    EXPECT_TRUE(ReadFile(folder.Path("other.xjf")) == other) << run.output;
}

struct CutShort
{
    const char* what;
    const char* setup;   // after plate.xjf is open in the active case
    const char* command; // writes the file below, or fails
    const char* file;    // the file that stood there before
    const char* success; // the command's success text, which must not come
    int kilobytes;       // the file-size limit; 0 for none
};

void ExpectOldFileKept(const CutShort& c)
{
    SCOPED_TRACE(c.what);
    corvex_test::TempFolder folder("output-cut-short");
    Copy(corvex_test::ExamplePath("plate.xjf"), folder.Path("plate.xjf"));
    const std::string old = OldBytes();
    std::ofstream(folder.Path(c.file), std::ios::binary) << old;
    std::ofstream(folder.Path("batch.pxc"))
        << program_commands::Start(program_commands::OnError::GoOn)
        << program_commands::NewProjectShowing(folder.Path("plate.xjf"), "plate.xjf") << c.setup
        << c.command << "\nexit\n";
    const std::set<std::string> before = PlainFiles(folder.Dir());
    const program_process::Outcome run =
        RunLimited(folder.Dir(), folder.Path("batch.pxc"), c.kilobytes);
    EXPECT_TRUE(ReadFile(folder.Path(c.file)) == old) << run.output;
    EXPECT_TRUE(PlainFiles(folder.Dir()) == before) << "a temporary was left\n" << run.output;
    EXPECT_EQ(run.output.find(c.success), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ERROR"), std::string::npos) << run.output;
}

// The application's own writers.
TEST(ProgramOutputFiles, AWriteThatFailsLeavesTheFileThatStoodThere)
{
    EXPORTS_REQUIRE_DISPLAY();
    const std::string longHeader =
        "plot exportdata \"old.txt\", , txt, ;, " + std::string(3000, 'h');
    const CutShort cases[] = {
        {"plot data", kHistoryPlot, longHeader.c_str(), "old.txt", "2D plot data exported", 1},
        {"plot image", kHistoryPlot, "plot saveimage \"old.png\", png", "old.png",
         "Plot image exported", 1},
        {"plot image in a format no writer knows", kHistoryPlot,
         "plot saveimage \"old.png\", nosuchformat", "old.png", "Plot image exported", 0},
        {"view image in a format no writer knows", "",
         "export image save \"old.png\", nosuchformat", "old.png", "Active view rendered", 0},
        {"result samples", "", "result sample \"old.txt\", 20, 20, 2", "old.txt",
         "Result values sampled and written", 1},
        {"command list", "", "internal cmd tofile old.txt", "old.txt", "Command list exported", 1},
        {"universal files", "", "export transvalorunv \"plate\", on, on", "platePlate.unv",
         "UNV Export done!", 1},
    };
    for (const CutShort& c : cases)
        ExpectOldFileKept(c);
}

// The pictures of the views, written by the Qt layer's image writer.
TEST(ProgramOutputFiles, AnImageThatFailsLeavesTheFileThatStoodThere)
{
    EXPORTS_REQUIRE_DISPLAY();
    const CutShort cases[] = {
        {"view image", "", "export image save \"old.png\", png", "old.png", "Active view rendered",
         1},
        {"all views", "", "export image saveall \"old.png\", png", "old.png", "rendered to a png",
         1},
        {"slices", "", "cutplane exportslices \"s\", 1, 0, 0", "s_X_1.png", "slices exported", 1},
    };
    for (const CutShort& c : cases)
        ExpectOldFileKept(c);
}

} // namespace test_program_output_files
