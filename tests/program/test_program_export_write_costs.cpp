// What writing beside the file must not cost a user of the exports: a name
// as long as the folder allows is written, a failed write says why, and a
// file written over keeps its owner, group and permissions.
#include <gtest/gtest.h>

#include "program_exports_support.h"

#include "corvex_other_ownership.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace test_program_export_write_costs
{
using namespace program_exports_support;

// Exports under names just below and exactly at the folder's limit, all in one run of the program,
// then checks each file's first characters and that no hidden file is left in the folder.
TEST(ProgramExportWriteCosts, NamesUpToTheFoldersLimitAreWritten)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("export-long-names");
    const long nameMax = pathconf(folder.Dir().c_str(), _PC_NAME_MAX);
    // pathconf gives -1 on an error or when there is no limit; the bound stops that, and keeps the
    // subtractions below from turning into huge unsigned sizes.
    ASSERT_GT(nameMax, 16);
    std::vector<std::string> names;
    // Each length includes the four characters of ".stl". With a limit of 255 the names are 248,
    // 251 and 255 long, the last being 251 letters and the extension.
    for (long length : {nameMax - 7, nameMax - 4, nameMax})
        names.push_back(std::string(size_t(length) - 4, 'm') + ".stl");
    names.push_back(std::string(size_t(nameMax) - 4, 'x') + ".xjf");
    std::string commands;
    for (const std::string& name : names)
        commands += name.substr(name.size() - 4) == ".stl" ? "export stl \"" + name + "\"\n"
                                                           : "export xjf \"" + name + "\", asc\n";
    const program_process::Outcome run = RunOnPlate(folder, commands);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name.size());
        const std::string written = ReadFile(folder.Path(name));
        EXPECT_EQ(written.substr(0, name.substr(name.size() - 4) == ".stl" ? 5 : 4),
                  name.substr(name.size() - 4) == ".stl" ? "solid" : "*XJF")
            << run.output;
    }
    // A name starting with a dot would be something the writing left behind.
    for (const std::string& entry : FolderEntries(folder.Dir()))
        EXPECT_NE(entry[0], '.') << entry;
}

// Each write the system refuses is an error line with the export's own
// text and the reason.
TEST(ProgramExportWriteCosts, AFailedWriteNamesItsReason)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("export-reasons");
    const long nameMax = pathconf(folder.Dir().c_str(), _PC_NAME_MAX);
    // A real folder under the export's target name, for the case where the path exists but cannot
    // be written as a file.
    std::filesystem::create_directory(folder.Path("a folder.stl"));
    // One character over the limit: with 255, 252 letters and ".stl" make 256.
    const std::string tooLong = std::string(size_t(nameMax) - 3, 'n') + ".stl";
    const struct
    {
        std::string command;
        std::string says;
    } cases[] = {
        {"export stl \"" + tooLong + "\"",
         "Error exporting model to STL file. Cannot write \"" + tooLong + "\": File name too long"},
        {"export stl \"no such folder/m.stl\"",
         "Error exporting model to STL file. Cannot write \"no such folder/m.stl\": No such file "
         "or directory"},
        {"export stl \"a folder.stl\"",
         "Error exporting model to STL file. Cannot write \"a folder.stl\": it is a folder"},
        {"export xjf \"no such folder/m.xjf\", asc",
         "Error exporting to XJF file: Cannot write \"no such folder/m.xjf\": No such file or "
         "directory"},
    };
    std::ofstream(folder.Path("plate.xjf"), std::ios::binary)
        << ReadFile(corvex_test::ExamplePath("plate.xjf"));
    std::string commands;
    for (const auto& c : cases)
        commands += c.command + "\n";
    // GoOn is needed because each export in the batch is meant to fail and the later ones must
    // still run. The stream is a temporary, so the file is flushed and closed at the end of this
    // statement, before the program reads it.
    std::ofstream(folder.Path("batch.pxc"))
        << program_commands::Start(program_commands::OnError::GoOn)
        << program_commands::NewProjectShowing("plate.xjf", "plate.xjf") << commands << "exit\n";
    const program_process::Outcome run =
        program_process::RunCommandFile(folder.Dir(), folder.Path("batch.pxc"));
    size_t from = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.command);
        // The search resumes after the previous match, so the messages must come in the order of
        // the commands and one message cannot serve two cases.
        const size_t at = run.output.find(c.says, from);
        ASSERT_NE(at, std::string::npos) << run.output;
        const size_t line = run.output.rfind('\n', at);
        EXPECT_NE(run.output.substr(line == std::string::npos ? 0 : line, at).find("ERROR"),
                  std::string::npos)
            << run.output;
        from = at + c.says.size();
    }
    for (const std::string& entry : FolderEntries(folder.Dir()))
        EXPECT_EQ(entry.find(".n"), std::string::npos) << entry;
}

TEST(ProgramExportWriteCosts, AFileWrittenOverKeepsItsOwnerGroupAndPermissions)
{
    EXPORTS_REQUIRE_DISPLAY();
    uid_t uid = 0;
    gid_t gid = 0;
    // Without an owner and group other than the program's own, a newly created file would look the
    // same as a kept one, so the test is skipped.
    if (!corvex_test::OtherOwnership(uid, gid))
        GTEST_SKIP() << "the program can give a file no other owner or group";
    corvex_test::TempFolder folder("export-owner");
    for (const char* name : {"shared.stl", "shared.xjf"})
    {
        const std::string path = folder.Path(name);
        std::ofstream(path) << "an older export";
        ASSERT_EQ(chown(path.c_str(), uid, gid), 0);
        // 0640 differs from the 0644 a new file gets under the common umask 022, so a replaced
        // file that lost its permissions shows up.
        ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    }
    const program_process::Outcome run =
        RunOnPlate(folder, "export stl \"shared.stl\"\nexport xjf \"shared.xjf\", asc\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const char* name : {"shared.stl", "shared.xjf"})
    {
        SCOPED_TRACE(name);
        const std::string path = folder.Path(name);
        // Proves the export really wrote the file; an untouched one would pass all the checks
        // below.
        EXPECT_NE(ReadFile(path), "an older export") << run.output;
        struct stat info;
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, uid);
        EXPECT_EQ(info.st_gid, gid);
        // The mask drops the file type and keeps the permission, set-id and sticky bits: a regular
        // file's 0100640 becomes 0640.
        EXPECT_EQ(info.st_mode & 07777, 0640u);
    }
}

} // namespace test_program_export_write_costs
