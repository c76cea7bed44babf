// XJF files as a user opens them: a file with a second geometry block opens
// in text and binary form alike, a file without its last line end opens
// with the warning that it may be cut short (one cut inside its last line
// says where), a visibility result that names the blocks of some parts
// leaves the others whole, element values written by the view export
// reopen named and placed as before, and step numbers far past the number
// of steps open as the states they are.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_process.h"

#include "XJOElementTypes.h"
#include "XJOXJFElementBlock.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"
#include "XJOXJFResultBlock.h"
#include "XJOXJFStepBlocks.h"

#include "corvex_test_env.h"

#include <fstream>
#include <string>

namespace test_program_xjf_open
{
using program_exports_support::ReadFile;

// Occurrences of a text in the program's output.
int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The lines of the block that begins with the keyword line, up to the
// empty line that ends it in a text export; empty when there is none.
std::string Block(const std::string& file, const std::string& keywordLine)
{
    const size_t start = file.find("\n" + keywordLine + "\n");
    if (start == std::string::npos)
        return std::string();
    const size_t end = file.find("\n\n", start + 1);
    return file.substr(start + 1, end == std::string::npos ? std::string::npos : end - start);
}

// The step as the block's step 1 (state 1); the block owns it, or it is
// deleted.
template <class B, class S> bool AddFirstStep(B& block, S* step)
{
    step->m_iStepNumber = 1;
    step->m_iState = 1;
    if (block.AddStep(step))
        return true;
    delete step;
    return false;
}

// One quad over four nodes with IDs 11 to 14, a node scalar "Temp" and,
// after the geometry block with ID 1, a second one with ID 2: the same
// block writers for both forms.
bool WriteTwoGeometryModel(const std::string& path, bool binary)
{
    XJFParser writer;
    writer.SetOutputFileName(path.c_str());
    if (!writer.CreateOutputFile(binary, false))
        return false;
    XJFNodeBlock nodes(&writer, 1);
    const float xyz[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    const int nodeIDs[4] = {11, 12, 13, 14};
    bool ok = nodes.SetNodes(xyz, 4, nodeIDs) && nodes.WriteBlock();
    XJFElementBlock quads(&writer, 1);
    quads.SetNodeBlockID(1);
    quads.SetPartID(1);
    quads.SetName("Quad part");
    quads.SetNodeMapping(XJFElementBlock::kMapNodeIndices);
    const int corners[4] = {0, 1, 2, 3};
    ok = ok && quads.AddElements(XJET_Quad, corners, 1, nullptr, -1, -1) && quads.WriteBlock();
    XJFResultBlock temperatures(&writer, 101);
    temperatures.SetDimension(1);
    temperatures.SetMapping(XJF_MAP_PER_NODE);
    temperatures.SetMapToBlockID(1);
    const float values[4] = {1, 2, 3, 4};
    ok = ok && temperatures.SetResults(values, 4, nullptr) && temperatures.WriteBlock();
    for (int id : {1, 2})
    {
        XJFCorvexGeometryBlock geometry(&writer, id);
        XJFGeometryStep* step = new XJFGeometryStep;
        step->m_elementBlockIDs.Add(1);
        ok = ok && AddFirstStep(geometry, step) && geometry.WriteBlock();
    }
    XJFCorvexScalarBlock scalar(&writer, 7);
    scalar.SetName("Temp");
    XJFResultStep* step = new XJFResultStep;
    step->m_resultBlockIDs.Add(101);
    ok = ok && AddFirstStep(scalar, step);
    ok = ok && scalar.WriteBlock();
    return writer.CloseOutputFile() && ok;
}

TEST(ProgramXjfOpen, ASecondGeometryBlockIsAWarningInTextAndBinaryFiles)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("xjf-two-geometries");
    std::string models[2];
    for (const bool binary : {false, true})
    {
        SCOPED_TRACE(binary ? "binary" : "text");
        const std::string name = binary ? "two_bin.xjf" : "two_text.xjf";
        ASSERT_TRUE(WriteTwoGeometryModel(folder.Path(name), binary));
        const std::string exported = folder.Path(name + ".view.xjf");
        const program_process::Outcome run = program_exports_support::RunOpened(
            folder, name, "",
            "result fringes \"Temp\"\nexport xjf \"" + exported + "\", asc, off\n");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(Count(run.output, "More than one *CORVEXGEOMETRY block specified. A XJF file "
                                    "should only contain one *CORVEXGEOMETRY block with ID = 1."),
                  1)
            << run.output;
        const std::string view = ReadFile(exported);
        models[binary ? 1 : 0] = Block(view, "*NODES 1") + Block(view, "*ELEMENTS 1");
        EXPECT_NE(Block(view, "*NODES 1").find("14 0 1 0\n"), std::string::npos) << view;
    }
    EXPECT_EQ(models[0], models[1]);
}

// A quad model whose last line is the node of ID 14: the node block last.
const char kNodesLast[] = "*XJF-1.00\n\n"
                          "*ELEMENTS 1\n%NODES #1\n%NAME \"Quad part\"\n%PART_ID 1\n%QUADS\n"
                          "11 12 13 14\n\n"
                          "*RESULTS 101\n%DIMENSION 1\n%PER_NODE #1\n1\n2\n3\n4\n\n"
                          "*CORVEXGEOMETRY 1\n%NAME \"Quad model\"\n%STEP 1\n%ELEMENTS\n1\n\n"
                          "*CORVEXSCALAR 1\n%NAME \"Temp\"\n%RESULT_ID #7\n%STEP 1\n101\n\n"
                          "*NODES 1\n%WITH_ID\n11 0 0 0\n12 1 0 0\n13 1 1 0\n14 0 1 0\n";

TEST(ProgramXjfOpen, OnlyALastLineCutShortOfItsValuesIsReported)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("xjf-last-line");
    const std::string whole = kNodesLast;
    const struct
    {
        const char* name;
        std::string content;
        bool cut;
    } files[] = {
        {"with_end.xjf", whole, false},
        {"without_end.xjf", whole.substr(0, whole.size() - 1), false},
        // The node of ID 14 keeps its x and y.
        {"cut.xjf", whole.substr(0, whole.size() - 3), true},
    };
    std::string models[2];
    for (const auto& f : files)
    {
        SCOPED_TRACE(f.name);
        std::ofstream(folder.Path(f.name), std::ios::binary) << f.content;
        const std::string exported = folder.Path(std::string(f.name) + ".view.xjf");
        const program_process::Outcome run = program_exports_support::RunOpened(
            folder, f.name, "",
            "result fringes \"Temp\"\nexport xjf \"" + exported + "\", asc, off\n");
        const std::string cutText = "The XJF file \"" + folder.Path(f.name) +
                                    "\" ends inside line 35: the file is incomplete, and what it "
                                    "held after that line is missing.";
        const std::string unendedText = "WARNING: Warning! : File \"" + folder.Path(f.name) +
                                        "\" has no line end after its last line: the file may be "
                                        "cut short";
        if (!f.cut)
        {
            ASSERT_EQ(run.exitCode, 0) << run.output;
            EXPECT_EQ(run.output.find("incomplete"), std::string::npos) << run.output;
            EXPECT_EQ(Count(run.output, unendedText), f.content == whole ? 0 : 1) << run.output;
            const std::string view = ReadFile(exported);
            std::string& model = models[f.content == whole ? 0 : 1];
            model = Block(view, "*NODES 1");
            EXPECT_NE(model.find("14 0 1 0\n"), std::string::npos) << view;
            continue;
        }
        // Told when the file is added, refused with the reason when the
        // nodes are needed.
        EXPECT_NE(run.exitCode, 0) << run.output;
        EXPECT_GE(Count(run.output, "WARNING: Warning! : " + cutText), 1) << run.output;
        EXPECT_EQ(Count(run.output, "has no line end"), 0) << run.output;
        EXPECT_NE(run.output.find("Error reading node block: 1"), std::string::npos) << run.output;
    }
    EXPECT_EQ(models[0], models[1]);
}

// The plate example cut at three quarters of its bytes, back to the end of
// a whole line of its results, opens with fewer states and no set; only
// the missing last line end can tell, and the user is told. The whole file
// without its last line end is told the same and opens whole; a file that
// ends with its line end opens in silence, whether or not it was cut.
TEST(ProgramXjfOpen, AFileWithoutItsLastLineEndOpensWithTheWarningThatItMayBeCutShort)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("xjf-unended");
    const std::string whole = ReadFile(corvex_test::ExamplePath("plate.xjf"));
    ASSERT_GT(whole.size(), 100u);
    ASSERT_EQ(whole.back(), '\n');
    // The line end at or before three quarters of the bytes.
    const size_t lineEnd = whole.rfind('\n', whole.size() * 3 / 4);
    ASSERT_NE(lineEnd, std::string::npos);
    std::string bare = whole;
    while (!bare.empty() && bare.back() == '\n')
        bare.pop_back();
    const struct
    {
        const char* name;
        std::string content;
        bool warned;
        bool complete; // holds every state and the set
    } files[] = {
        {"cut.xjf", whole.substr(0, lineEnd), true, false},
        {"bare.xjf", bare, true, true},
        {"whole.xjf", whole, false, true},
        {"cut_at_line_end.xjf", whole.substr(0, lineEnd + 1), false, false},
    };
    for (const auto& f : files)
    {
        SCOPED_TRACE(f.name);
        std::ofstream(folder.Path(f.name), std::ios::binary) << f.content;
        const std::string exported = folder.Path(std::string(f.name) + ".model.xjf");
        const program_process::Outcome run = program_exports_support::RunOpened(
            folder, f.name, "", "export datamodelxjf \"" + exported + "\", 1, asc\n");
        // Opened, and the commands after the add ran on it.
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("Database \"" + std::string(f.name) + "\" added"),
                  std::string::npos)
            << run.output;
        const std::string warning = "WARNING: Warning! : File \"" + folder.Path(f.name) +
                                    "\" has no line end after its last line: the file may be "
                                    "cut short";
        EXPECT_EQ(Count(run.output, warning), f.warned ? 1 : 0) << run.output;
        EXPECT_EQ(Count(run.output, "has no line end"), f.warned ? 1 : 0) << run.output;
        const std::string model = ReadFile(exported);
        ASSERT_FALSE(model.empty()) << run.output;
        EXPECT_NE(model.find("*NODES 1\n"), std::string::npos);
        EXPECT_EQ(model.find("*SET ") != std::string::npos, f.complete) << model;
    }
}

// Two quads (elements 11 and 12) and a triangle (21) in parts of their own;
// the visibility result names only the quads' block in both steps, and its
// value for quad 11 hides it.
const char kVisibility[] = "*XJF-1.00\n"
                           "*NODES 1\n%WITH_ID\n1 0 0 0\n2 1 0 0\n3 2 0 0\n4 0 1 0\n5 1 1 0\n"
                           "6 2 1 0\n7 3 0 0\n"
                           "*ELEMENTS 1\n%NODES #1\n%NAME \"Quads\"\n%WITH_ID\n%MAP_NODE_IDS\n"
                           "%PART_ID 1\n%QUADS\n11 1 2 5 4\n12 2 3 6 5\n"
                           "*ELEMENTS 2\n%NODES #1\n%NAME \"Tri\"\n%WITH_ID\n%MAP_NODE_IDS\n"
                           "%PART_ID 2\n%TRIANGLES\n21 3 7 6\n"
                           "*CORVEXGEOMETRY 1\n%NAME \"Small model\"\n%STEP 1\n%ELEMENTS\n1 2\n"
                           "*RESULTS 101\n%WITH_ID\n%DIMENSION 1\n%PER_NODE #1\n"
                           "1 1\n2 2\n3 3\n4 4\n5 5\n6 6\n7 7\n"
                           "*CORVEXSCALAR 1\n%NAME \"Temp\"\n%RESULT_ID #1\n%STEP 1\n101\n"
                           "%STEP 2\n101\n"
                           "*RESULTS 501\n%WITH_ID\n%DIMENSION 1\n%PER_ELEMENT #1\n11 1.0\n12 0.0\n"
                           "*CORVEXVISIBILITY 9\n%STEP 1\n501\n%STEP 2\n501\n";

TEST(ProgramXjfOpen, AVisibilityResultOfSomePartsLeavesTheOthersWhole)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("xjf-visibility");
    std::ofstream(folder.Path("visibility.xjf"), std::ios::binary) << kVisibility;
    const std::string first = folder.Path("state1.xjf");
    const std::string second = folder.Path("state2.xjf");
    const program_process::Outcome run = program_exports_support::RunOpened(
        folder, "visibility.xjf", "",
        "export xjf \"" + first + "\", asc, off\nresult state \"Step : 2\"\nexport xjf \"" +
            second + "\", asc, off\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const std::string& path : {first, second})
    {
        SCOPED_TRACE(path);
        const std::string view = ReadFile(path);
        // The triangle is drawn, and the quads' flags hide quad 11 only.
        EXPECT_NE(Block(view, "*ELEMENTS 2").find("%TRIANGLES\n21 "), std::string::npos) << view;
        EXPECT_NE(view.find("%PER_ELEMENT #1\n0\n1\n"), std::string::npos) << view;
    }
}

TEST(ProgramXjfOpen, ElementValuesOfTheViewExportReopenNamedAndInTheirElements)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("xjf-element-values");
    std::ofstream(folder.Path("plate.xjf"), std::ios::binary)
        << ReadFile(corvex_test::DataPath("program/plate_element_values.xjf"));
    const std::string exported = folder.Path("view.xjf");
    program_process::Outcome run = program_exports_support::RunOpened(
        folder, "plate.xjf", "",
        "internal frvtest e 3\nexport xjf \"" + exported + "\", asc, off\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string view = ReadFile(exported);
    // The values sit at element-local points, as the file gave them.
    EXPECT_NE(view.find("%MAP_ID\n%LOCAL_POSITIONS\n"), std::string::npos) << view;
    EXPECT_EQ(view.find("%GLOBAL_POSITIONS"), std::string::npos) << view;
    EXPECT_NE(Block(view, "*CORVEXPOSITIONRESULT 1").find("%NAME \"Beam values\"\n"),
              std::string::npos)
        << view;

    run = program_exports_support::RunOpened(folder, "view.xjf", "",
                                             "internal frvtest l\ninternal frvtest e 3\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("3 : Beam values"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Result selected: \"Beam values\""), std::string::npos) << run.output;
}

// The plate example without its state information, its last step numbered
// 4 as written, 3000 as a solver may number it, and the largest int: each
// opens with its four states, the last one under its own number, and that
// state shows the displacements of its step.
TEST(ProgramXjfOpen, SparseStepNumbersOpenWithOneStatePerListedStep)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("xjf-sparse-steps");
    const std::string whole = ReadFile(corvex_test::ExamplePath("plate.xjf"));
    const size_t infoAt = whole.find("*CORVEXSTATEINFO 1\n");
    const size_t setAt = whole.find("*SET 1\n");
    ASSERT_NE(infoAt, std::string::npos);
    ASSERT_NE(setAt, std::string::npos);
    const std::string withoutInfo = whole.substr(0, infoAt) + whole.substr(setAt);
    for (const char* last : {"4", "3000", "2147483647"})
    {
        SCOPED_TRACE(last);
        std::string content = withoutInfo;
        // The scalar and the displacement block both list step 4.
        int renumbered = 0;
        for (size_t at = content.find("%STEP 4\n"); at != std::string::npos;
             at = content.find("%STEP 4\n", at + 1), ++renumbered)
            content.replace(at, 8, std::string("%STEP ") + last + "\n");
        ASSERT_EQ(renumbered, 2);
        const std::string name = std::string("plate_") + last + ".xjf";
        std::ofstream(folder.Path(name), std::ios::binary) << content;
        const std::string model = folder.Path(name + ".model.xjf");
        const std::string view = folder.Path(name + ".view.xjf");
        const program_process::Outcome run = program_exports_support::RunOpened(
            folder, name, "",
            "export datamodelxjf \"" + model + "\", 1, asc\nresult state \"Load step 4\"\n"
            "export xjf \"" + view + "\", asc, off\n");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("out of range"), std::string::npos) << run.output;
        const std::string states = Block(ReadFile(model), "*CORVEXSTATEINFO 1");
        EXPECT_EQ(Count(states, "%STATE_ID "), 4) << states;
        EXPECT_NE(states.find("%STATE_ID 3\n%STEP 3\n%STATE_NAME \"Load step 3\"\n"),
                  std::string::npos)
            << states;
        EXPECT_NE(states.find(std::string("%STATE_ID ") + last +
                              "\n%STEP 4\n%STATE_NAME \"Load step 4\"\n%REF_VALUE 1\n"),
                  std::string::npos)
            << states;
        // The free corner of the plate, moved by the last step's displacement.
        EXPECT_NE(ReadFile(view).find("\n100 100 -8\n"), std::string::npos) << ReadFile(view);
    }
}
} // namespace test_program_xjf_open
