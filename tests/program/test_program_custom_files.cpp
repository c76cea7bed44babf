// The program started on a home holding the user's legends and tools
// files, a broken legends file included: start-up reads them and never
// writes them, and a batch run ends normally.
#include <gtest/gtest.h>

#include "program_process.h"

#include "corvex_test_env.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace test_program_custom_files
{
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ProgramCustomFiles, StartUpReadsTheUsersFilesAndLeavesThemAsTheyWere)
{
    if (!std::getenv("DISPLAY") || !std::getenv("DISPLAY")[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    const char* const legends[] = {
        "<CorvexPeltaCustomLegends><Legend Name=\"a\"><Level Min=\"0\" Max=\"1\"/></Legend>"
        "</CorvexPeltaCustomLegends>",
        // A refused level: reported at start-up, the file stays.
        "<CorvexPeltaCustomLegends><Legend Name=\"b\"><Level Min=\"2\" Max=\"1\"/></Legend>"
        "</CorvexPeltaCustomLegends>",
        "not xml at all <",
    };
    for (const char* text : legends)
    {
        corvex_test::TempFolder folder("program-custom-files");
        std::ofstream(folder.Path(".CorvexPeltaCustomLegends.xml"), std::ios::binary) << text;
        const std::string tools =
            "<PeltaCustomTools><Commands><Pelta_Command Title=\"T\"><Cmd>plot new</Cmd>"
            "</Pelta_Command></Commands></PeltaCustomTools>";
        std::ofstream(folder.Path(".CustomTools.xml"), std::ios::binary) << tools;
        std::ofstream(folder.Path("batch.pxc")) << "project new\nexit\n";
        const program_process::Outcome run = program_process::Run(
            folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("batch.pxc"))});
        EXPECT_EQ(run.exitCode, 0) << text << "\n" << run.output;
        EXPECT_EQ(ReadAll(folder.Path(".CorvexPeltaCustomLegends.xml")), text);
        EXPECT_EQ(ReadAll(folder.Path(".CustomTools.xml")), tools);
    }
}
} // namespace test_program_custom_files
