// "export xjfx" refused by the program: an unknown format word, or a view
// with nothing to export, says why, leaves an existing archive byte for byte
// as it was and makes no new file where there was none. A new archive is
// written beside the target and moved over it only when the export went in.
// GoogleTest before anything that may bring Xlib in.
#include <gtest/gtest.h>

#include "program_exports_support.h"

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

namespace test_program_xjfx_refusals
{
using program_exports_support::FolderEntries;
using program_exports_support::ReadFile;

// The plate opened into the active case, then the commands; an error does
// not stop the command file, so every refusal is tried and printed.
program_process::Outcome RunOnPlateGoingOn(corvex_test::TempFolder& folder,
                                           const std::string& commands)
{
    std::ofstream(folder.Path("plate.xjf"), std::ios::binary)
        << ReadFile(corvex_test::ExamplePath("plate.xjf"));
    std::ofstream(folder.Path("refused.pxc")) << "suppresserrordialog on\n"
                                                 "commandfilestoponerror off\n"
                                                 "project new\n"
                                                 "database add \"plate.xjf\"\n"
                                                 "case activeselect\n"
                                                 "case database \"plate.xjf\"\n"
                                              << commands << "exit\n";
    return program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("refused.pxc"))});
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

bool Exists(const std::string& path)
{
    return std::ifstream(path, std::ios::binary).good();
}
} // namespace test_program_xjfx_refusals

using namespace test_program_xjfx_refusals;

TEST(ProgramXjfxRefusals, ARefusedExportKeepsTheArchiveAndMakesNoFile)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("xjfx_refusals");
    program_process::Outcome run = RunOnPlateGoingOn(
        folder, "export xjfx \"kept.xjfx\", One, off, , on, , 6, bin, on\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string kept = ReadFile(folder.Path("kept.xjfx"));
    ASSERT_GT(kept.size(), 1000u) << run.output;

    // Each refusal is tried on the archive there and on a name not there.
    struct Refusal
    {
        const char* why;
        const char* setup; // commands before the two exports
        const char* format;
        const char* message;
    };
    const Refusal refusals[] = {
        {"unknown format word", "", "text", "Unknown format \"text\": the format is bin or asc"},
        {"view without a case", "view new Empty\nview activate Empty\n", "bin",
         "No case in active view. Cannot export views without cases to XJFx."},
        {"case without model data", "project new\n", "bin",
         "The case in active view has no model data."},
    };
    for (const Refusal& r : refusals)
    {
        SCOPED_TRACE(r.why);
        const std::string fresh = std::string("fresh-") + r.format + ".xjfx";
        std::string commands = r.setup;
        for (const std::string& file : {std::string("kept.xjfx"), fresh})
            commands += "export xjfx \"" + file + "\", Two, off, , on, , 6, " + r.format + ", on\n";
        run = RunOnPlateGoingOn(folder, commands);
        ASSERT_NE(run.exitCode, -1000) << run.output;
        EXPECT_EQ(Count(run.output, r.message), 2u) << run.output;
        EXPECT_EQ(Count(run.output, "Current view exported to XJFx file"), 0u) << run.output;
        EXPECT_TRUE(ReadFile(folder.Path("kept.xjfx")) == kept);
        EXPECT_FALSE(Exists(folder.Path(fresh)));
        for (const std::string& name : FolderEntries(folder.Dir()))
            EXPECT_EQ(name.find("fresh"), std::string::npos) << name;
    }
}

TEST(ProgramXjfxRefusals, TheFormatWordsAreBinAndAscInAnyCase)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("xjfx_format_words");
    const std::vector<std::string> words = {"bin", "BIN", "asc", "Asc"};
    std::string commands;
    for (const std::string& word : words)
        commands += "export xjfx \"" + word + ".xjfx\", One, off, , off, , 6, " + word + ", on\n";
    const program_process::Outcome run = RunOnPlateGoingOn(folder, commands);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Count(run.output, "Current view exported to XJFx file"), words.size())
        << run.output;
    EXPECT_EQ(Count(run.output, "Unknown format"), 0u) << run.output;
    // The archive's entry names (stored as they are) show the data files:
    // text for "asc", binary for "bin".
    for (const std::string& word : words)
    {
        const std::string archive = ReadFile(folder.Path(word + ".xjfx"));
        const bool ascii = word[0] == 'a' || word[0] == 'A';
        EXPECT_EQ(archive.find("Nodes0001.txt") != std::string::npos, ascii) << word;
        EXPECT_EQ(archive.find("Nodes0001.dat") != std::string::npos, !ascii) << word;
    }
}

// Only the files the test made: a working copy (".NAME.XXXXXX") is gone.
static std::vector<std::string> LeftOver(const std::string& dir)
{
    std::vector<std::string> left;
    for (const std::string& name : FolderEntries(dir))
        if (name[0] == '.')
            left.push_back(name);
    return left;
}

TEST(ProgramXjfxRefusals, ANewArchiveReplacesTheTargetOnlyWhenItIsWhole)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("xjfx_working_copy");
    program_process::Outcome run = RunOnPlateGoingOn(
        folder, "export xjfx \"kept.xjfx\", One, off, , on, , 6, bin, on\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string first = ReadFile(folder.Path("kept.xjfx"));
    ASSERT_GT(first.size(), 1000u) << run.output;
    ASSERT_EQ(chmod(folder.Path("kept.xjfx").c_str(), 0640), 0);

    // A whole export replaces the archive, keeping its permissions.
    run = RunOnPlateGoingOn(folder,
                            "export xjfx \"kept.xjfx\", Two, off, , off, , 1, asc, on\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Count(run.output, "Current view exported to XJFx file"), 1u) << run.output;
    const std::string second = ReadFile(folder.Path("kept.xjfx"));
    EXPECT_GT(second.size(), 1000u);
    EXPECT_NE(second, first);
    EXPECT_NE(second.find("Nodes0001.txt"), std::string::npos);
    struct stat info = {};
    ASSERT_EQ(stat(folder.Path("kept.xjfx").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_TRUE(LeftOver(folder.Dir()).empty());

    // The whole archive is written but cannot take the target's place (a
    // folder is there): the folder stays as it was and no copy is left.
    ASSERT_EQ(mkdir(folder.Path("held.xjfx").c_str(), 0755), 0);
    std::ofstream(folder.Path("held.xjfx/inside.txt")) << "kept";
    run = RunOnPlateGoingOn(folder, "export xjfx \"held.xjfx\", Two, off, , on, , 6, bin, on\n");
    ASSERT_NE(run.exitCode, -1000) << run.output;
    EXPECT_EQ(Count(run.output, "Current view exported to XJFx file"), 0u) << run.output;
    EXPECT_EQ(Count(run.output, "Could not replace"), 1u) << run.output;
    EXPECT_EQ(ReadFile(folder.Path("held.xjfx/inside.txt")), "kept");
    EXPECT_EQ(FolderEntries(folder.Path("held.xjfx")).size(), 1u);
    EXPECT_EQ(ReadFile(folder.Path("kept.xjfx")), second);
    for (const std::string& name : LeftOver(folder.Dir()))
        ADD_FAILURE() << "left behind: " << name;
}
