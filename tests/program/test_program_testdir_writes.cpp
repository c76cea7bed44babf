// The regression runner writes its files the way every export does: a
// folder log named onto a file an open database reads (its own file, a
// member of its family, a deck it includes) is refused with the text that
// names the database, the file keeps its bytes, and the run is not
// reported completed; the run's other files are written all the same.
#include <gtest/gtest.h>

#include "program_exports_support.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test_program_testdir_writes
{
using namespace program_exports_support;

// The one run directory the folder holds (its stamp is the minute the run
// began).
std::string RunDirectory(const std::string& base)
{
    const QStringList stamps =
        QDir(QString::fromStdString(base))
            .entryList({QStringLiteral("20*_*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    return stamps.size() == 1 ? base + "/" + stamps[0].toStdString() : std::string();
}

// No temporary of a refused or written file stays behind.
std::vector<std::string> HiddenEntries(const std::string& dir)
{
    std::vector<std::string> hidden;
    for (const std::string& name : FolderEntries(dir))
        if (name[0] == '.')
            hidden.push_back(name);
    return hidden;
}

TEST(ProgramTestdirWrites, AFolderLogOntoAFileAnOpenDatabaseReadsIsRefused)
{
    EXPORTS_REQUIRE_DISPLAY();
    const struct
    {
        const char* source; // the data folder, "" for the example
        const char* opened; // the file opened, which names the database
        const char* also;   // a further file the database reads
        const char* target; // the file the log is named onto
    } cases[] = {
        {"", "plate.xjf", "", "plate.xjf"},
        {"lsdyna/d3plot_node_temperature/", "d3plot", "d3plot01", "d3plot01"},
        {"nastran/sol_101_elements_mode_solid_shell_bar/", "mode_solid_shell_bar.bdf", "geom.inc",
         "geom.inc"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.target);
        corvex_test::TempFolder folder("testdir-writes");
        for (const char* name : {c.opened, c.also})
            if (*name)
                std::filesystem::copy_file(
                    *c.source ? corvex_test::DataPath((std::string(c.source) + name).c_str())
                              : corvex_test::ExamplePath(name),
                    folder.Path(name));
        const std::string before = ReadFile(folder.Path(c.target));
        ASSERT_FALSE(before.empty());
        std::filesystem::create_directory(folder.Path("data"));
        // The run directory is made beside the definition: "../" names the
        // definition's folder, where the model lies.
        std::ofstream(folder.Path("cfg.txt"))
            << "[InputFolders]\n"
            << folder.Path("data") << ", ../" << c.target << ", *.none\n";
        std::ofstream(folder.Path("batch.pxc"))
            << program_commands::Start(program_commands::OnError::GoOn)
            << program_commands::NewProjectShowing(c.opened, c.opened) << "internal testdir \""
            << folder.Path("cfg.txt") << "\", t1, off, off, off\nexit\n";
        const program_process::Outcome run =
            program_process::RunCommandFile(folder.Dir(), folder.Path("batch.pxc"));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(ReadFile(folder.Path(c.target)) == before) << run.output;
        EXPECT_NE(run.output.find("The file \"" + folder.Dir()), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(std::string("is read by the open database \"") + c.opened +
                                  "\" and cannot be written over"),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("Testdir has completed testcase t1"), std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find("Testdir ran testcase t1, but 1 of its files could not be "
                                  "written"),
                  std::string::npos)
            << run.output;
        // The rest of the run is there: the timing log says the folder
        // failed, and the definition records the run.
        const std::string directory = RunDirectory(folder.Dir());
        ASSERT_FALSE(directory.empty()) << run.output;
        const std::string timing = ReadFile(directory + "/Timing.txt");
        EXPECT_NE(timing.find(" Run on folder " + folder.Path("data") + " failed\n"),
                  std::string::npos)
            << timing;
        EXPECT_FALSE(ReadFile(directory + "/SystemDetails.txt").empty());
        EXPECT_NE(ReadFile(folder.Path("cfg.txt")).find("[Run]\nNAME     t1\n"), std::string::npos);
        EXPECT_TRUE(HiddenEntries(folder.Dir()).empty());
        EXPECT_TRUE(HiddenEntries(directory).empty());
    }
}

// A log named onto no open file is written as before, also where the name
// leads out of the run directory, and the run is completed.
TEST(ProgramTestdirWrites, ALogOntoAnotherFileIsWrittenAndTheRunCompletes)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("testdir-writes-other");
    std::filesystem::copy_file(corvex_test::ExamplePath("plate.xjf"), folder.Path("plate.xjf"));
    std::filesystem::create_directory(folder.Path("data"));
    std::filesystem::copy_file(corvex_test::ExamplePath("plate.xjf"), folder.Path("data/copy.xjf"));
    std::ofstream(folder.Path("notes.txt")) << "the user's notes";
    std::ofstream(folder.Path("cfg.txt")) << "[InputFolders]\n"
                                          << folder.Path("data") << ", ../notes.txt, *.xjf\n";
    std::ofstream(folder.Path("batch.pxc"))
        << program_commands::Start(program_commands::OnError::GoOn)
        << program_commands::NewProjectShowing("plate.xjf", "plate.xjf") << "internal testdir \""
        << folder.Path("cfg.txt") << "\", t2, off, off, off\nexit\n";
    const program_process::Outcome run =
        program_process::RunCommandFile(folder.Dir(), folder.Path("batch.pxc"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Testdir has completed testcase t2"), std::string::npos)
        << run.output;
    const std::string log = ReadFile(folder.Path("notes.txt"));
    EXPECT_NE(log.find("Processing file: " + folder.Path("data") + "/copy.xjf\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("opened successfully\n"), std::string::npos) << log;
    EXPECT_TRUE(HiddenEntries(folder.Dir()).empty());
}

} // namespace test_program_testdir_writes
