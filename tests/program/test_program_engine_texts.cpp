// What the engine says reaches the user in the program's own words: once
// the program has started, a failed export or a damaged file shows the
// command's or the reader's error and no "DEBUG ERROR" frame of the engine
// before it; the property documentation carries the engine's descriptions.
#include <gtest/gtest.h>

#include "program_process.h"
#include "readers/RadiossAnimWriter.h"

#include "corvex_test_env.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace test_program_engine_texts
{
bool NeedDisplay()
{
    if (std::getenv("DISPLAY") && std::getenv("DISPLAY")[0])
        return true;
    if (std::getenv("CI"))
        ADD_FAILURE() << "no X display under CI";
    return false;
}

program_process::Outcome RunCommands(corvex_test::TempFolder& folder, const std::string& commands)
{
    std::ofstream(folder.Path("batch.pxc")) << "suppresserrordialog on\n" << commands << "exit\n";
    return program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("batch.pxc"))});
}

// A Radioss family whose second member was cut short: the first opens, the
// second fails to read inside the parser.
void WriteCutRadiossFamily(corvex_test::TempFolder& folder)
{
    using namespace radioss_anim_writer;
    const std::string whole = Build(SmallModel(21547, false));
    ASSERT_TRUE(WriteFile(folder.Path("cutA001"), whole));
    ASSERT_TRUE(WriteFile(folder.Path("cutA002"), whole.substr(0, 300)));
}

// The description cell of the key's row on the documentation page, or
// "<no row>".
std::string DescriptionOf(const std::string& page, const std::string& key)
{
    std::ifstream in(page);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    const std::string keyCell = "    <td class=\"indexvalue\"><code>" + key + "</code></td>";
    const std::string open = "    <td class=\"indexvalue\">", close = "</td>";
    for (size_t i = 0; i + 3 < lines.size(); ++i)
    {
        if (lines[i] != keyCell)
            continue;
        const std::string& cell = lines[i + 3];
        if (cell.compare(0, open.size(), open) != 0 || cell.size() < open.size() + close.size() ||
            cell.compare(cell.size() - close.size(), close.size(), close) != 0)
            return "<unparsed: " + cell + ">";
        return cell.substr(open.size(), cell.size() - open.size() - close.size());
    }
    return "<no row>";
}
} // namespace test_program_engine_texts

using namespace test_program_engine_texts;

TEST(ProgramEngineTexts, FailuresShowTheirOwnErrorWithoutTheEnginesFrames)
{
    if (!NeedDisplay())
        GTEST_SKIP() << "no X display";
    const struct
    {
        const char* name;
        const char* commands;
        const char* said;
    } rows[] = {
        // The GIF writer reports the file it could not create as a debug
        // error; the user reads the command's error.
        {"gif into a missing folder",
         "database add \"plate.xjf\"\n"
         "case activeselect\n"
         "case database \"plate.xjf\"\n"
         "export image save \"nosuchdir/p.gif\", gif, 200, 150\n",
         "Error saving image to file nosuchdir/p.gif."},
        // The parser's read failures on the cut member stay inside it.
        {"cut Radioss member",
         "database add \"cutA001\"\n"
         "case activeselect\n"
         "case database \"cutA001\"\n",
         "Database \"cutA001\" added"},
    };
    for (const auto& row : rows)
    {
        corvex_test::TempFolder folder("program-engine-texts");
        corvex_test::WriteBytes(folder.Path("plate.xjf"),
                                corvex_test::ReadBytes(corvex_test::ExamplePath("plate.xjf")));
        ASSERT_NO_FATAL_FAILURE(WriteCutRadiossFamily(folder));
        const program_process::Outcome run = RunCommands(
            folder, std::string("commandfilestoponerror off\nproject new\n") + row.commands);
        EXPECT_NE(run.exitCode, -1000) << row.name << "\n" << run.output;
        EXPECT_NE(run.output.find(row.said), std::string::npos) << row.name << "\n" << run.output;
        EXPECT_EQ(run.output.find("DEBUG ERROR"), std::string::npos) << row.name << "\n"
                                                                      << run.output;
        EXPECT_EQ(run.output.find("!!!"), std::string::npos) << row.name << "\n" << run.output;
    }
}

TEST(ProgramEngineTexts, PropertyDocumentationDescribesTheClipPlaneComponents)
{
    if (!NeedDisplay())
        GTEST_SKIP() << "no X display";
    corvex_test::TempFolder folder("program-engine-texts-propdoc");
    const program_process::Outcome run =
        RunCommands(folder, "exitonerror on\ninternal propdoc \"props.html\"\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const struct
    {
        const char* key;
        const char* description;
    } rows[] = {
        {"XJ_PF_CS_PLANE_A",
         "The A component of the plane equation (Ax + By + Cz + D = 0) specifying the plane"},
        {"XJ_PF_CS_PLANE_B",
         "The B component of the plane equation (Ax + By + Cz + D = 0) specifying the plane"},
        {"XJ_PF_CS_PLANE_C",
         "The C component of the plane equation (Ax + By + Cz + D = 0) specifying the plane"},
        {"XJ_PF_CS_PLANE_D",
         "The D component of the plane equation (Ax + By + Cz + D = 0) specifying the plane"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DescriptionOf(folder.Path("props.html"), row.key), row.description) << row.key;
}
