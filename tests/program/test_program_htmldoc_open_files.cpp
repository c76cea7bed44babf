// "internal htmldoc" into a folder where one of the set's files is the open
// database's file (a link to it): a page, a dialog's page, a dialog's
// picture and the viewer's project each are refused with the database
// named, the command fails, and the database's file keeps its bytes.
#include <gtest/gtest.h>

#include "program_exports_support.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test_program_htmldoc_open_files
{
using namespace program_exports_support;

TEST(ProgramHtmldocOpenFiles, AFileOfTheSetThatAnOpenDatabaseReadsIsRefused)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("htmldoc-open-files");
    // Each folder's file of that name links to the open plate.
    const struct
    {
        const char* folder;
        const char* file;
    } cases[] = {
        {"page", "index.html"},
        {"dialog", "dialog_NGPrintDialog.html"},
        {"picture", "images/printtdlg.png"},
        {"project", "CorvexPelta.qhp"},
    };
    const std::string plate = folder.Path("plate.xjf");
    std::string commands;
    for (const auto& c : cases)
    {
        std::filesystem::create_directories(folder.Path(std::string(c.folder) + "/images"));
        std::filesystem::create_symlink(plate, folder.Path(std::string(c.folder) + "/" + c.file));
        commands += std::string("internal htmldoc ") + c.folder + "\n";
    }
    const std::string bytes = ReadFile(corvex_test::ExamplePath("plate.xjf"));
    ASSERT_TRUE(WriteText(plate, bytes));
    // Each refusal is an error the run goes on after.
    std::ofstream(folder.Path("batch.pxc"))
        << program_commands::Start(program_commands::OnError::GoOn)
        << program_commands::NewProjectShowing("plate.xjf", "plate.xjf") << commands << "exit\n";
    const program_process::Outcome run =
        program_process::RunCommandFile(folder.Dir(), folder.Path("batch.pxc"));
    EXPECT_TRUE(ReadFile(plate) == bytes) << run.output;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::string said = std::string("Error creating htmldoc at ") + c.folder +
                                 ". The file \"" + c.folder + "/" + c.file +
                                 "\" is read by the open database \"plate.xjf\"";
        const size_t at = run.output.find(said);
        ASSERT_NE(at, std::string::npos) << run.output;
        EXPECT_NE(run.output.rfind("ERROR", at), std::string::npos);
        EXPECT_EQ(run.output.find(std::string("htmldoc successfully created at ") + c.folder),
                  std::string::npos)
            << run.output;
        const std::string link = folder.Path(std::string(c.folder) + "/" + c.file);
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        // No temporary is left beside the files.
        for (const char* sub : {"", "/images"})
            for (const std::string& entry : FolderEntries(folder.Path(c.folder) + sub))
                EXPECT_NE(entry[0], '.') << entry;
    }
}

} // namespace test_program_htmldoc_open_files
