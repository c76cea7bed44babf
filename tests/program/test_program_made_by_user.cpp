// What a user made on a database lives on through a reload, a second file
// and a workspace saved and opened in a new process: a set made by hand
// keeps its name, items, colour and visibility; a part or a set renamed
// keeps its name in the lists, the info, the selection and the legend; the
// case's set-colour flag decides what is drawn after another file is put
// in the case; and a workspace opened over a file that lost a state, a
// part, a set or a note's part shows what the file still has and says
// what went, once each.
// GoogleTest before anything that may bring Xlib in.
#include <gtest/gtest.h>

#include "corvex_test_env.h"

#include "program_commands.h"
#include "program_exports_support.h"
#include "program_pictures.h"
#include "program_process.h"
#include "program_workspace_views.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_program_made_by_user
{
using program_exports_support::ReadFile;
using program_exports_support::WriteText;
using program_pictures::Load;
using program_pictures::PixelsApart;

// Below the view's title lines, which name the database shown.
const int kBelowTitle = 45;

std::string Picture(const std::string& path)
{
    return "export image save \"" + path + "\", png, 400, 300\n";
}

// A run of the command file made of these lines in the folder; errors end
// it with a non-zero code.
program_process::Outcome RunLines(corvex_test::TempFolder& folder, const std::string& name,
                                  const std::string& lines)
{
    std::ofstream(folder.Path(name))
        << program_commands::Start(program_commands::OnError::Exit) << lines << "exit\n";
    return program_process::RunCommandFile(folder.Dir(), folder.Path(name));
}

void CopyInto(corvex_test::TempFolder& folder, const std::string& from, const char* name)
{
    ASSERT_TRUE(WriteText(folder.Path(name), ReadFile(from))) << from;
}

// The output after the first line that holds the text; empty when none.
std::string After(const std::string& output, const std::string& text)
{
    const size_t at = output.find(text);
    return at == std::string::npos ? std::string() : output.substr(at + text.size());
}

size_t Count(const std::string& output, const std::string& text)
{
    size_t n = 0;
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
        ++n;
    return n;
}

// The plate example with the states it keeps (of its four, the first n),
// and its part and set under other ids when they are to be gone: the file
// ends before its set, and its part takes id 2.
std::string Plate(int states, bool partAndSetGone)
{
    const std::string kept = program_workspace_views::PlateWithStates(
        ReadFile(corvex_test::ExamplePath("plate.xjf")), states);
    if (!partAndSetGone)
        return kept;
    std::string text;
    std::istringstream in(kept);
    std::string line;
    while (std::getline(in, line) && line.rfind("*SET ", 0) != 0)
        text += (line == "%PART_ID 1" ? std::string("%PART_ID 2") : line) + "\n";
    return text;
}

// -- a set made by hand -----------------------------------------------------------

TEST(ProgramMadeByUser, ASetMadeByHandOutlivesAReloadAndTheWorkspace)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("made-set-reload");
    CopyInto(folder, corvex_test::ExamplePath("plate.xjf"), "plate.xjf");
    const std::string project = folder.Path("hand.pxp");
    const program_process::Outcome made =
        RunLines(folder, "made.pxc",
                 program_commands::NewProjectShowing("plate.xjf", "plate.xjf") +
                     "selection multiselect on\n"
                     "selection element 2\n"
                     "selection element 4\n"
                     "set new \"Hand1\"\n"
                     "set addelements\n"
                     "set color 0 0 255\n"
                     "set showsetcolors on\n"
                     // The selected elements are drawn marked; a reload lets them go.
                     "selection clear\n" +
                     Picture(folder.Path("made.png")) + "database reload \"plate.xjf\"\n" +
                     "set list\n"
                     "set select \"Hand1\"\n" +
                     Picture(folder.Path("reloaded.png")) + "project saveas \"" + project + "\"\n");
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const std::string reloaded = After(made.output, "reloaded");
    EXPECT_NE(reloaded.find("\"Hand1\", item type element, #items 2"), std::string::npos)
        << made.output;

    const program_process::Outcome opened = RunLines(folder, "open.pxc",
                                                     "project open \"" + project +
                                                         "\"\n"
                                                         "set list\n"
                                                         "set select \"Hand1\"\n" +
                                                         Picture(folder.Path("opened.png")));
    ASSERT_EQ(opened.exitCode, 0) << opened.output;
    EXPECT_NE(opened.output.find("\"Hand1\", item type element, #items 2"), std::string::npos)
        << opened.output;

    // The blue elements, the grey rest and the legend's "Hand1" row, as made.
    const QImage first = Load(folder.Path("made.png"));
    ASSERT_FALSE(first.isNull());
    const program_pictures::PixelBox blue =
        program_pictures::BoxOf(first, [](QRgb c) { return c == qRgb(0, 0, 255); });
    ASSERT_GT(blue.count, 400);
    EXPECT_EQ(PixelsApart(first, Load(folder.Path("reloaded.png")), 0, kBelowTitle), 0);
    EXPECT_EQ(PixelsApart(first, Load(folder.Path("opened.png")), 0, kBelowTitle), 0);
}

// -- names given -------------------------------------------------------------------

struct Renamed
{
    const char* what;
    std::vector<std::string> files; // copied into the folder, the first opened
    const char* part;               // the part's name in the file
    const char* set;                // a set's name in the file; null: none renamed
};

std::vector<Renamed> RenamedModels()
{
    const std::string transient = "nastran/sol_101_elements_transient_solid_shell_bar/";
    return {
        {"plate", {corvex_test::ExamplePath("plate.xjf")}, "Plate", "Clamped edge"},
        {"NASTRAN transient",
         {corvex_test::DataPath((transient + "transient_solid_shell_bar.op2").c_str())},
         "Part 1",
         nullptr},
        {"d3plot",
         {corvex_test::DataPath("lsdyna/tube/d3plot"),
          corvex_test::DataPath("lsdyna/tube/d3plot01")},
         "Material #1",
         nullptr},
        {"ABAQUS deck", {corvex_test::DataPath("abaqus/gmsh-lbracket.inp")}, "Part 1", "FIXED"},
    };
}

std::string BaseName(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

// The pictures of the part legend and, with a set renamed, of the set
// colours' legend, under the prefix.
std::string Pictures(corvex_test::TempFolder& folder, const Renamed& model, const char* prefix)
{
    std::string lines = Picture(folder.Path(std::string(prefix) + "-parts.png"));
    if (model.set)
        lines += "set showsetcolors on\n" +
                 Picture(folder.Path(std::string(prefix) + "-sets.png")) +
                 "set showsetcolors off\n";
    return lines;
}

// The names given answer everywhere: the part's info, the selection of the
// part and the set by their new names, the set list.
std::string AskByNewNames(const Renamed& model)
{
    std::string lines = "part select \"Base\"\npart info\n";
    if (model.set)
        lines += "set list\nset select \"Edge renamed\"\n";
    return lines;
}

void ExpectNewNames(const std::string& output, const Renamed& model)
{
    EXPECT_NE(output.find("Part: Base"), std::string::npos) << output;
    EXPECT_EQ(output.find(std::string("Part: ") + model.part), std::string::npos) << output;
    if (!model.set)
        return;
    EXPECT_NE(output.find("\"Edge renamed\", item type element"), std::string::npos) << output;
    EXPECT_EQ(output.find(std::string("\"") + model.set + "\", item type"), std::string::npos)
        << output;
}

// Renamed, reloaded, saved and opened in a new process.
void CheckNamesGiven(const Renamed& model)
{
    corvex_test::TempFolder folder("made-names");
    for (const std::string& file : model.files)
        CopyInto(folder, file, BaseName(file).c_str());
    const std::string name = BaseName(model.files[0]);
    const std::string project = folder.Path("named.pxp");
    std::string lines = program_commands::NewProjectShowing(name, name) + "part select \"" +
                        model.part + "\"\npart rename \"Base\"\n";
    if (model.set)
        lines += std::string("set select \"") + model.set + "\"\nset rename \"Edge renamed\"\n";
    // A selected part is drawn highlighted; a workspace keeps no selection.
    lines += "part unselect all\n";
    const program_process::Outcome renamed =
        RunLines(folder, "rename.pxc",
                 lines + Pictures(folder, model, "renamed") + "database reload \"" + name + "\"\n" +
                     Pictures(folder, model, "reloaded") + AskByNewNames(model) +
                     "project saveas \"" + project + "\"\n");
    ASSERT_EQ(renamed.exitCode, 0) << renamed.output;
    ExpectNewNames(After(renamed.output, "reloaded"), model);

    const program_process::Outcome opened =
        RunLines(folder, "open.pxc",
                 "project open \"" + project + "\"\n" + Pictures(folder, model, "opened") +
                     AskByNewNames(model));
    ASSERT_EQ(opened.exitCode, 0) << opened.output;
    ExpectNewNames(opened.output, model);

    // The legends read the names given, in the same pixels.
    for (const char* legend : {"parts", "sets"})
    {
        if (std::string(legend) == "sets" && !model.set)
            continue;
        SCOPED_TRACE(legend);
        const QImage given = Load(folder.Path(std::string("renamed-") + legend + ".png"));
        ASSERT_FALSE(given.isNull());
        EXPECT_EQ(PixelsApart(given, Load(folder.Path(std::string("reloaded-") + legend + ".png")),
                              0, kBelowTitle),
                  0);
        EXPECT_EQ(PixelsApart(given, Load(folder.Path(std::string("opened-") + legend + ".png")), 0,
                              kBelowTitle),
                  0);
    }
}

TEST(ProgramMadeByUser, NamesGivenToPartsAndSetsAnswerEverywhereAfterAReloadAndAnOpen)
{
    EXPORTS_REQUIRE_DISPLAY();
    for (const Renamed& model : RenamedModels())
    {
        SCOPED_TRACE(model.what);
        CheckNamesGiven(model);
    }
}

// -- the case's set-colour flag ---------------------------------------------------

TEST(ProgramMadeByUser, SetColoursFollowTheCaseFlagAfterAnotherFileAndAfterAnOpen)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("made-set-colours");
    CopyInto(folder, corvex_test::ExamplePath("plate.xjf"), "plate.xjf");
    CopyInto(folder, corvex_test::ExamplePath("plate.xjf"), "copy.xjf");
    const std::string project = folder.Path("colours.pxp");
    const program_process::Outcome shown =
        RunLines(folder, "colours.pxc",
                 program_commands::NewProjectShowing("plate.xjf", "plate.xjf") +
                     "set showsetcolors on\n" + Picture(folder.Path("first.png")) +
                     "database add \"copy.xjf\"\n" + "case database \"copy.xjf\"\n" +
                     Picture(folder.Path("copy.png")) + "project saveas \"" + project + "\"\n");
    ASSERT_EQ(shown.exitCode, 0) << shown.output;
    const program_process::Outcome opened =
        RunLines(folder, "open.pxc",
                 "project open \"" + project + "\"\n" + Picture(folder.Path("opened.png")));
    ASSERT_EQ(opened.exitCode, 0) << opened.output;

    // The same file's set colours and "Sets" legend, whichever copy is shown.
    const QImage first = Load(folder.Path("first.png"));
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(PixelsApart(first, Load(folder.Path("copy.png")), 0, kBelowTitle), 0);
    EXPECT_EQ(PixelsApart(first, Load(folder.Path("opened.png")), 0, kBelowTitle), 0);
}

// -- what the file lost -----------------------------------------------------------

TEST(ProgramMadeByUser, AWorkspaceOverAFileThatLostWhatItShowedShowsWhatIsLeftAndSaysWhatWent)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("made-file-lost");
    ASSERT_TRUE(WriteText(folder.Path("plate.xjf"), Plate(4, false)));
    const std::string project = folder.Path("saved.pxp");
    const program_process::Outcome saved =
        RunLines(folder, "save.pxc",
                 program_commands::NewProjectShowing("plate.xjf", "plate.xjf") +
                     "result state \"Time 1\"\n"
                     "annotation new N1, note\n"
                     "annotation note anchor node 36\n"
                     "set select \"Clamped edge\"\n"
                     "set rename \"Edge renamed\"\n"
                     "project saveas \"" +
                     project + "\"\n");
    ASSERT_EQ(saved.exitCode, 0) << saved.output;

    struct Row
    {
        const char* what;
        bool partAndSetGone;
        std::vector<std::string> warnings;
        int stateID; // the state the case shows
    };
    const Row rows[] = {
        {"two states left",
         false,
         {"State \"Time 1\" of case \"Case 1\" is not in \"plate.xjf\"; the case shows \"Time "
          "0.5\" instead"},
         2},
        // The part under another id keeps its name: it is the part still,
        // and the note's node 36 is in it.
        {"part renumbered, set gone",
         true,
         {"State \"Time 1\" of case \"Case 1\" is not in \"plate.xjf\"; the case shows \"Time "
          "0.5\" instead",
          "Set \"Edge renamed\" of case \"Case 1\" is not in \"plate.xjf\"; it is left out"},
         2},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(WriteText(folder.Path("plate.xjf"), Plate(2, row.partAndSetGone)));
        const program_process::Outcome opened =
            RunLines(folder, "open.pxc",
                     "project open \"" + project + "\"\nplot new shown=$(CurrentStateID)\n" +
                         Picture(folder.Path("opened.png")));
        ASSERT_EQ(opened.exitCode, 0) << opened.output;
        for (const std::string& warning : row.warnings)
            EXPECT_EQ(Count(opened.output, "WARNING: " + warning + "\n"), 1u) << opened.output;
        EXPECT_EQ(Count(opened.output, "WARNING: "), row.warnings.size()) << opened.output;
        EXPECT_NE(
            opened.output.find("Added new plot \"shown=" + std::to_string(row.stateID) + "\""),
            std::string::npos)
            << opened.output;
        // The model is drawn: the plate's light red, not one grey colour.
        const QImage picture = Load(folder.Path("opened.png"));
        ASSERT_FALSE(picture.isNull());
        const program_pictures::PixelBox plate = program_pictures::BoxOf(
            picture, [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 160 && qBlue(c) < 160; });
        EXPECT_GT(plate.count, 10000) << opened.output;
    }
}

// -- secondary files --------------------------------------------------------------

TEST(ProgramMadeByUser, AReloadOpensTheSecondaryFilesAgainAndASecondFileKeepsTheSetsMade)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("made-secondary");
    const std::string modes = "nastran/sol_101_elements_mode_solid_shell_bar/";
    for (const char* file : {"mode_solid_shell_bar.bdf", "geom.inc", "mode_solid_shell_bar.op2"})
        CopyInto(folder, corvex_test::DataPath((modes + file).c_str()), file);
    const program_process::Outcome run =
        RunLines(folder, "secondary.pxc",
                 program_commands::NewProjectShowing("mode_solid_shell_bar.bdf",
                                                     "mode_solid_shell_bar.bdf") +
                     "selection element 6\n"
                     "set new \"Hand1\"\n"
                     "set addelements\n"
                     "database opensecondary \"mode_solid_shell_bar.bdf\", \"" +
                     folder.Path("mode_solid_shell_bar.op2") +
                     "\"\n"
                     "set list\n"
                     "result laststate\n"
                     "database reload \"mode_solid_shell_bar.bdf\"\n"
                     "set list\n"
                     "result laststate\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string opened = After(run.output, "Secondary file(s) opened");
    const std::string reloaded = After(opened, "reloaded");
    for (const std::string& part : {opened, reloaded})
    {
        EXPECT_NE(part.find("\"Hand1\", item type element, #items 1"), std::string::npos)
            << run.output;
        EXPECT_NE(part.find("Selected last state: \"Frequency"), std::string::npos) << run.output;
    }
}

} // namespace test_program_made_by_user
