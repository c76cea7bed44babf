// A workspace opened over an analysis file written anew since it was saved
// finds what it holds by id: the names the user gave (and only those) go
// to the parts; a result the case showed that the file no longer has is
// named in one warning and the model is shown without it; a hand set finds
// its elements by their ids; and parts are matched by their ids and the
// names their file gives them, so a deck whose part ids are their places
// gives each part its own settings back.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_pictures.h"
#include "program_project_values.h"
#include "program_workspace_support.h"

#include "corvex_test_env.h"

#include <QImage>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <utime.h>
#include <vector>

namespace test_program_workspace_file_anew
{
using program_exports_support::ReadFile;

using program_workspace_support::NamesAndIDs;
using program_workspace_support::RunCommands;
using program_workspace_support::WritePlate;

// The file's modification time moved on, as a file written after the
// workspace has it (times count whole seconds).
void Age(const std::string& path, int seconds)
{
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    struct utimbuf times;
    times.actime = info.st_atime + seconds;
    times.modtime = info.st_mtime + seconds;
    ASSERT_EQ(utime(path.c_str(), &times), 0);
}

bool IsGrey(QRgb p)
{
    return qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qRed(p) > 100 && qRed(p) < 160;
}

// The element ids of the set of that name in an exported XJF text: its
// items are 1-based places in the file's one element list.
std::set<int> SetElements(const std::string& xjf, const std::string& set)
{
    std::vector<int> elements;
    std::istringstream in(xjf);
    std::string line;
    bool inElements = false;
    while (std::getline(in, line))
    {
        if (line.rfind("*ELEMENTS", 0) == 0)
            inElements = true;
        else if (line.empty() || line[0] == '*')
            inElements = false;
        else if (inElements && line[0] >= '0' && line[0] <= '9')
            elements.push_back(std::stoi(line));
    }
    std::set<int> out;
    const size_t at = xjf.find("%NAME \"" + set + "\"");
    if (at == std::string::npos)
        return {-1};
    std::istringstream block(xjf.substr(xjf.find("%BLOCK", at)));
    std::getline(block, line);
    while (std::getline(block, line) && !line.empty() && line[0] != '*' && line[0] != '%')
    {
        const size_t place = size_t(std::stoi(line));
        out.insert(place >= 1 && place <= elements.size() ? elements[place - 1] : -1);
    }
    return out;
}

TEST(ProgramWorkspaceFileAnew, OnlyNamesTheUserGaveGoToTheParts)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("ws-anew-names");
    const std::string deck = "sol_101_elements_mode_solid_shell_bar/";
    for (const char* name : {"mode_solid_shell_bar.bdf", "geom.inc"})
        std::ofstream(folder.Path(name), std::ios::binary)
            << ReadFile(corvex_test::DataPath(("nastran/" + deck + name).c_str()));
    WritePlate(folder.Path("ov.xjf"), {});
    WritePlate(folder.Path("kept.xjf"), {});
    const program_process::Outcome saved = RunCommands(
        folder, "save.pxc",
        program_commands::NewProjectShowing("ov.xjf", "ov.xjf") + "project saveas \"ov.pxp\"\n" +
            program_commands::NewProjectShowing("kept.xjf", "kept.xjf") +
            "part select \"Plate\"\n"
            "part rename \"Top\"\n"
            "project saveas \"kept.pxp\"\n" +
            program_commands::NewProjectShowing("mode_solid_shell_bar.bdf",
                                                "mode_solid_shell_bar.bdf") +
            "export xjf \"deck.xjf\", asc\n");
    ASSERT_EQ(saved.exitCode, 0) << saved.output;
    ASSERT_EQ(saved.output.find("ERROR"), std::string::npos) << saved.output;
    // The plate's file written anew with the deck's model: its part 1 is
    // another part with a name of its own.
    std::ofstream(folder.Path("ov.xjf"), std::ios::binary | std::ios::trunc)
        << ReadFile(folder.Path("deck.xjf"));

    const program_process::Outcome opened = RunCommands(folder, "open.pxc",
                                                        "project open \"ov.pxp\"\n"
                                                        "part select \"Plate\"\n"
                                                        "part select \"PSOLID PID_2\"\n"
                                                        "part info\n"
                                                        "project saveas \"ov2.pxp\"\n"
                                                        "project open \"kept.pxp\"\n"
                                                        "part select \"Top\"\n"
                                                        "part info\n");
    ASSERT_EQ(opened.exitCode, 0) << opened.output;
    // "Plate" was the file's own name, not the user's: it labels nothing.
    EXPECT_NE(opened.output.find("No match found for name \"Plate\""), std::string::npos)
        << opened.output;
    EXPECT_EQ(opened.output.find("No match found for name \"PSOLID PID_2\""), std::string::npos)
        << opened.output;
    EXPECT_NE(opened.output.find("INFO: Part: PSOLID PID_2"), std::string::npos) << opened.output;
    EXPECT_EQ(program_process::CountIn(
                  opened.output,
                  "Part \"Plate\" of case \"Case 1\" is not in \"ov.xjf\"; it is left out"),
              1u)
        << opened.output;
    const auto part1 =
        program_project_values::PropertyValues(folder.Path("ov2.pxp"), "Part", "Plate");
    EXPECT_TRUE(part1.empty());
    // A name the user gave stays the part's.
    EXPECT_EQ(opened.output.find("No match found for name \"Top\""), std::string::npos)
        << opened.output;
    EXPECT_NE(opened.output.find("INFO: Part: Top"), std::string::npos) << opened.output;
}

// What a case shows, set up on the plate, and the objects a case made anew
// on the new file is given to compare with.
struct ResultRow
{
    const char* name;
    const char* objects;
    const char* result;
    const char* said;
};

TEST(ProgramWorkspaceFileAnew, AResultTheFileLacksIsNamedAndTheModelIsShownWithoutIt)
{
    EXPORTS_REQUIRE_DISPLAY();
    const ResultRow rows[] = {
        // Before, the view was grey and the reload failed.
        {"fringes", "", "result fringes \"Von Mises stress\"\n",
         "WARNING: Case \"Case 1\": fringe result \"Von Mises stress\" is not in \"p.xjf\"; the "
         "model is shown without it\n"},
        // Before, the iso-surface still asked for the result: the reload
        // failed.
        {"an iso-surface's", "cutplane new CP1\ncutplane normal 1 0 0\nisosurface new I1\n",
         "isosurface compute \"Von Mises stress\"\n",
         "WARNING: IsoSurface \"I1\" of case \"Case 1\": result \"Von Mises stress\" is not in "
         "\"p.xjf\"; it is shown without it\n"},
    };
    for (const ResultRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        corvex_test::TempFolder folder("ws-anew-result");
        WritePlate(folder.Path("p.xjf"), {});
        const std::string show = program_commands::NewProjectShowing("p.xjf", "p.xjf");
        const program_process::Outcome saved = RunCommands(
            folder, "save.pxc", show + row.objects + row.result + "project saveas \"w.pxp\"\n");
        ASSERT_EQ(saved.exitCode, 0) << saved.output;
        ASSERT_EQ(saved.output.find("ERROR"), std::string::npos) << saved.output;
        WritePlate(folder.Path("p.xjf"), {}, true);

        const program_process::Outcome opened =
            RunCommands(folder, "open.pxc",
                        "project open \"w.pxp\"\n"
                        "export image save \"opened.png\", png, 320, 240\n"
                        "database reload \"p.xjf\"\n"
                        "export image save \"reloaded.png\", png, 320, 240\n");
        ASSERT_EQ(opened.exitCode, 0) << opened.output;
        EXPECT_EQ(opened.output.find("ERROR"), std::string::npos) << opened.output;
        EXPECT_EQ(program_process::CountIn(opened.output, row.said), 1u) << opened.output;
        EXPECT_EQ(program_process::CountIn(opened.output, "WARNING"), 1u) << opened.output;
        EXPECT_NE(opened.output.find("Database \"p.xjf\" reloaded"), std::string::npos)
            << opened.output;

        // Drawn as the same case made anew on the file draws it.
        const program_process::Outcome fresh =
            RunCommands(folder, "fresh.pxc",
                        show + row.objects + "export image save \"fresh.png\", png, 320, 240\n");
        ASSERT_EQ(fresh.exitCode, 0) << fresh.output;
        const QImage now = program_pictures::Load(folder.Path("fresh.png"));
        for (const char* name : {"opened.png", "reloaded.png"})
        {
            SCOPED_TRACE(name);
            const QImage image = program_pictures::Load(folder.Path(name));
            ASSERT_FALSE(image.isNull());
            const program_pictures::PixelBox grey = program_pictures::BoxOf(image, IsGrey);
            EXPECT_LT(grey.count, image.width() * image.height() / 2);
            EXPECT_LT(program_pictures::PixelsApart(image, now), 200);
        }
    }
}

struct SetRow
{
    const char* name;
    std::vector<std::string> without; // element lines of the new file left out
    bool idsKept;                     // the workspace holds the items' ids
    std::set<int> elements;           // the set's elements after the open
    const char* said;                 // the one warning; none when null
};

TEST(ProgramWorkspaceFileAnew, AHandSetFindsItsElementsAgainByTheirIds)
{
    EXPORTS_REQUIRE_DISPLAY();
    const SetRow rows[] = {
        // Elements 1 and 3 left out: 2 and 4 are listed first and second.
        {"renumbered", {"1 1 2 8 7", "3 3 4 10 9"}, true, {2, 4}, nullptr},
        {"one gone",
         {"4 4 5 11 10"},
         true,
         {2},
         "WARNING: Set \"S1\": element 4 is not in \"p.xjf\"; the set holds the rest\n"},
        // A workspace of before, which kept the places alone.
        {"places alone",
         {"1 1 2 8 7", "3 3 4 10 9"},
         false,
         {4, 6},
         "WARNING: Set \"S1\" of \"p.xjf\" was saved by the places of its items alone, and the "
         "file was written after the workspace: the set may no longer name the items it named\n"},
    };
    for (const SetRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        corvex_test::TempFolder folder("ws-anew-set");
        WritePlate(folder.Path("p.xjf"), {});
        const program_process::Outcome saved = RunCommands(
            folder, "save.pxc",
            program_commands::NewProjectShowing("p.xjf", "p.xjf") + "selection multiselect on\n"
                                                                    "selection element 2\n"
                                                                    "selection element 4\n"
                                                                    "set new \"S1\"\n"
                                                                    "set addelements\n"
                                                                    "project saveas \"w.pxp\"\n");
        ASSERT_EQ(saved.exitCode, 0) << saved.output;
        ASSERT_EQ(saved.output.find("ERROR"), std::string::npos) << saved.output;
        if (!row.idsKept)
        {
            ASSERT_TRUE(program_project_values::EditProjectXml(
                folder.Path("w.pxp"), "text = re.sub(r'\\s*<ItemIDs>[^<]*</ItemIDs>', '', text)\n"
                                      "text = re.sub(r'\\s*<ItemPart [^>]*/>', '', text)\n"));
        }
        WritePlate(folder.Path("p.xjf"), row.without);
        Age(folder.Path("p.xjf"), 10);

        const program_process::Outcome opened = RunCommands(folder, "open.pxc",
                                                            "project open \"w.pxp\"\n"
                                                            "export xjf \"x.xjf\", asc\n"
                                                            "project saveas \"again.pxp\"\n"
                                                            "project open \"again.pxp\"\n"
                                                            "export xjf \"y.xjf\", asc\n");
        ASSERT_EQ(opened.exitCode, 0) << opened.output;
        EXPECT_EQ(opened.output.find("ERROR"), std::string::npos) << opened.output;
        EXPECT_EQ(SetElements(ReadFile(folder.Path("x.xjf")), "S1"), row.elements) << opened.output;
        // Saved again, the set names the same elements.
        EXPECT_EQ(SetElements(ReadFile(folder.Path("y.xjf")), "S1"), row.elements) << opened.output;
        if (row.said)
            EXPECT_EQ(program_process::CountIn(opened.output, row.said), 1u) << opened.output;
        else
            EXPECT_EQ(opened.output.find("WARNING"), std::string::npos) << opened.output;
    }
}

TEST(ProgramWorkspaceFileAnew, APartIsFoundByItsIdAndItsFileName)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("ws-anew-parts");
    const char* const kDeck = "nastran/sol_101_elements_mode_solid_shell_bar/";
    std::ofstream(folder.Path("mode_solid_shell_bar.bdf"), std::ios::binary) << ReadFile(
        corvex_test::DataPath((kDeck + std::string("mode_solid_shell_bar.bdf")).c_str()));
    const std::string geometry =
        ReadFile(corvex_test::DataPath((kDeck + std::string("geom.inc")).c_str()));
    std::ofstream(folder.Path("geom.inc"), std::ios::binary) << geometry;
    const std::string show =
        program_commands::NewProjectShowing("mode_solid_shell_bar.bdf", "mode_solid_shell_bar.bdf");
    const program_process::Outcome saved = RunCommands(folder, "save.pxc",
                                                       show + "part select \"PSHELL PID_4\"\n"
                                                              "part rename \"Shell4\"\n"
                                                              "part select \"PCOMP PID_7\"\n"
                                                              "part color 255 0 0\n"
                                                              "project saveas \"w.pxp\"\n");
    ASSERT_EQ(saved.exitCode, 0) << saved.output;
    ASSERT_EQ(saved.output.find("ERROR"), std::string::npos) << saved.output;
    // The shells of property 4 taken out: the deck's part ids are the parts'
    // places, so every part after it has the id of the one before.
    {
        std::istringstream in(geometry);
        std::ofstream out(folder.Path("geom.inc"), std::ios::binary | std::ios::trunc);
        std::string line;
        while (std::getline(in, line))
        {
            std::istringstream words(line);
            std::string card, id, property;
            words >> card >> id >> property;
            if (!((card == "CQUAD4" || card == "CTRIA3") && property == "4"))
                out << line << "\n";
        }
    }
    const program_process::Outcome opened = RunCommands(folder, "open.pxc",
                                                        "project open \"w.pxp\"\n"
                                                        "part select \"Shell4\"\n"
                                                        "project saveas \"again.pxp\"\n");
    ASSERT_EQ(opened.exitCode, 0) << opened.output;
    EXPECT_EQ(program_process::CountIn(opened.output,
                                       "WARNING: Part \"Shell4\" of case \"Case 1\" is not in "
                                       "\"mode_solid_shell_bar.bdf\"; it is left out"),
              1u)
        << opened.output;
    EXPECT_EQ(program_process::CountIn(opened.output, "WARNING"), 1u) << opened.output;
    // The renamed part went: its name labels no other part.
    EXPECT_NE(opened.output.find("No match found for name \"Shell4\""), std::string::npos)
        << opened.output;
    // Each part after it keeps its own name and settings, at its new id.
    const std::string before = folder.Path("w.pxp");
    const std::string after = folder.Path("again.pxp");
    for (const char* name : {"PBEAM PID_5", "PCOMP PID_6", "PCOMP PID_7"})
    {
        SCOPED_TRACE(name);
        const auto was = program_project_values::PropertyValues(before, "Part", name);
        const auto now = program_project_values::PropertyValues(after, "Part", name);
        ASSERT_FALSE(was.empty());
        EXPECT_EQ(was, now);
    }
    EXPECT_EQ(program_project_values::PropertyValues(after, "Part", "PCOMP PID_7").at(68),
              "255 0 0");
    EXPECT_EQ(NamesAndIDs(after, "Part"), "PBAR PID_1=0 PSOLID PID_2=1 PROD PID_3=2 PBEAM PID_5=3 "
                                          "PCOMP PID_6=4 PCOMP PID_7=5\n");
    EXPECT_TRUE(program_project_values::PropertyValues(after, "Part", "Shell4").empty());
}
} // namespace test_program_workspace_file_anew
