// A reload finds the case's parts in the file read again as a workspace
// open finds them: a part whose id the file now gives a part of another
// name went, and neither its settings nor the name the user gave it pass to
// that part; a part that moved to another id (a deck's part ids are its
// places) takes them along; one warning names each part that went. The
// reload used to hand everything on by id, so that the file's new part
// showed the old part's fringes under the user's name for the old one.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_pictures.h"
#include "program_process.h"
#include "program_project_values.h"
#include "program_window_fixture.h"
#include "program_workspace_support.h"

#include "NGGlobals.h"

#include "XJOView.h"

#include "corvex_test_env.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace test_program_reload_parts
{
using program_exports_support::ReadFile;
using program_exports_support::WriteText;

const char* const kDeck = "nastran/sol_101_elements_mode_solid_shell_bar/";

// The deck without the shells of property 4: every part after it takes the
// id of the one before.
std::string WithoutShells4(const std::string& geometry)
{
    std::istringstream in(geometry);
    std::string out;
    for (std::string line; std::getline(in, line);)
    {
        std::istringstream words(line);
        std::string card, id, property;
        words >> card >> id >> property;
        if (!((card == "CQUAD4" || card == "CTRIA3") && property == "4"))
            out += line + "\n";
    }
    return out;
}

struct Reloaded
{
    const char* what;
    const char* file;      // the file shown, in the folder
    const char* rewritten; // the file written anew
    std::function<void(corvex_test::TempFolder&)> write;
    std::function<void(corvex_test::TempFolder&)> rewrite;
    const char* setup;    // what the user did, with the file shown
    const char* warning;  // said once by the reload
    const char* gone;     // the name no part answers to afterwards
    const char* compared; // a part whose settings are compared with the open's
    bool keeps;           // ... and with those saved before the reload
};

const Reloaded kReloaded[] = {
    {"the plate's part named otherwise under its id", "plate.xjf", "plate.xjf",
     [](corvex_test::TempFolder& folder)
     { WriteText(folder.Path("plate.xjf"), ReadFile(corvex_test::ExamplePath("plate.xjf"))); },
     [](corvex_test::TempFolder& folder)
     {
         std::string text = ReadFile(corvex_test::ExamplePath("plate.xjf"));
         text.replace(text.find("%NAME \"Plate\""), 13, "%NAME \"Block\"");
         WriteText(folder.Path("plate.xjf"), text);
     },
     "result fringes \"Von Mises stress\"\npart select \"Plate\"\npart rename \"Top\"\n",
     "WARNING: Part \"Top\" of case \"Case 1\" is not in \"plate.xjf\"; it is left out\n", "Top",
     "Block", false},
    {"a deck without one of its parts", "mode_solid_shell_bar.bdf", "geom.inc",
     [](corvex_test::TempFolder& folder)
     {
         for (const char* name : {"mode_solid_shell_bar.bdf", "geom.inc"})
             WriteText(folder.Path(name),
                       ReadFile(corvex_test::DataPath((std::string(kDeck) + name).c_str())));
     },
     [](corvex_test::TempFolder& folder)
     {
         WriteText(folder.Path("geom.inc"), WithoutShells4(ReadFile(corvex_test::DataPath(
                                                (std::string(kDeck) + "geom.inc").c_str()))));
     },
     "part select \"PSHELL PID_4\"\npart rename \"Shell4\"\npart select \"PCOMP PID_7\"\n"
     "part color 255 0 0\npart unselect \"PCOMP PID_7\"\n",
     "WARNING: Part \"Shell4\" of case \"Case 1\" is not in \"mode_solid_shell_bar.bdf\"; it is "
     "left out\n",
     "Shell4", "PCOMP PID_7", true},
    // The name a user gave a later part moves with it; the part of the
    // file's name that went hands its old id's file name to no one.
    {"a deck without one of its parts, a later part renamed", "mode_solid_shell_bar.bdf",
     "geom.inc",
     [](corvex_test::TempFolder& folder)
     {
         for (const char* name : {"mode_solid_shell_bar.bdf", "geom.inc"})
             WriteText(folder.Path(name),
                       ReadFile(corvex_test::DataPath((std::string(kDeck) + name).c_str())));
     },
     [](corvex_test::TempFolder& folder)
     {
         WriteText(folder.Path("geom.inc"), WithoutShells4(ReadFile(corvex_test::DataPath(
                                                (std::string(kDeck) + "geom.inc").c_str()))));
     },
     "part select \"PBEAM PID_5\"\npart rename \"Beam\"\npart unselect \"Beam\"\n",
     "WARNING: Part \"PSHELL PID_4\" of case \"Case 1\" is not in "
     "\"mode_solid_shell_bar.bdf\"; it is left out\n",
     "PSHELL PID_4", "Beam", true},
};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class ProgramReloadParts : public program_window_fixture::MainWindowTest,
                           public ::testing::WithParamInterface<Reloaded>
{
  protected:
    void SetUp() override
    {
        program_window_fixture::MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        m_window->resize(800, 600);
        m_window->show();
    }
    // The view framed first: the workspace opened after the reload gives
    // the camera of before it.
    void Picture(const std::string& path)
    {
        Run("view frame");
        Run("export image save \"" + path + "\", png, 400, 300");
    }
};

TEST_P(ProgramReloadParts, APartIsFoundAgainAsTheWorkspaceOpenFindsIt)
{
    const Reloaded& row = GetParam();
    corvex_test::TempFolder folder("reload-parts");
    row.write(folder);
    const std::string file = folder.Path(row.file);
    ASSERT_EQ(Run("project new") & 16u, 0u);
    ASSERT_EQ(Run("database add \"" + file + "\"") & 16u, 0u);
    Run("case activeselect");
    ASSERT_EQ(Run(std::string("case database \"") + row.file + "\"") & 16u, 0u);
    XJView* view = NGGetActiveView();
    ASSERT_TRUE(view && program_window_fixture::WaitUntil(
                            [&] { return view->GetCurrentFrame() != nullptr; }));
    for (const std::string& line : Lines(row.setup))
        ASSERT_EQ(Run(line) & 16u, 0u) << line;
    const std::string saved = folder.Path("saved.pxp");
    ASSERT_EQ(Run("project saveas \"" + saved + "\"") & 16u, 0u);

    row.rewrite(folder);
    testing::internal::CaptureStderr();
    const unsigned reloaded = Run(std::string("database reload \"") + row.file + "\"");
    const unsigned select = Run(std::string("part select \"") + row.gone + "\"");
    Picture(folder.Path("reloaded.png"));
    Run("project saveas \"" + folder.Path("reloaded.pxp") + "\"");
    const std::string out = testing::internal::GetCapturedStderr();
    ASSERT_EQ(reloaded & 16u, 0u) << out;
    EXPECT_EQ(program_process::CountIn(out, row.warning), 1u) << out;
    EXPECT_EQ(program_process::CountIn(out, "is not in"), 1u) << out;
    // The part that went lends its name to no other.
    EXPECT_NE(select & 16u, 0u) << out;

    ASSERT_EQ(Run("project open \"" + saved + "\"") & 16u, 0u);
    Picture(folder.Path("opened.png"));
    Run("project saveas \"" + folder.Path("opened.pxp") + "\"");
    const QImage opened = program_pictures::Load(folder.Path("opened.png"));
    ASSERT_FALSE(opened.isNull());
    EXPECT_EQ(
        program_pictures::PixelsApart(program_pictures::Load(folder.Path("reloaded.png")), opened),
        0);
    const std::string parts =
        program_workspace_support::NamesAndIDs(folder.Path("reloaded.pxp"), "Part");
    EXPECT_EQ(parts.find(row.gone), std::string::npos) << parts;
    EXPECT_EQ(parts, program_workspace_support::NamesAndIDs(folder.Path("opened.pxp"), "Part"));
    // The part now at the id, or the one that moved, has the settings the
    // open gives it: a fresh part's, or those saved with it.
    const auto now =
        program_project_values::PropertyValues(folder.Path("reloaded.pxp"), "Part", row.compared);
    ASSERT_FALSE(now.empty()) << row.compared;
    EXPECT_EQ(now, program_project_values::PropertyValues(folder.Path("opened.pxp"), "Part",
                                                          row.compared));
    if (row.keeps)
    {
        EXPECT_EQ(now, program_project_values::PropertyValues(saved, "Part", row.compared));
    }
}

std::string RowName(size_t index)
{
    static const char* const names[] = {"ByName", "DeckPlaces", "DeckPlacesLaterPartRenamed"};
    return names[index];
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramReloadParts, ::testing::ValuesIn(kReloaded),
                         [](const ::testing::TestParamInfo<Reloaded>& info)
                         { return RowName(info.index); });
} // namespace test_program_reload_parts
