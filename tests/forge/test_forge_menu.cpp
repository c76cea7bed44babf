// The reader's menu and the "transvalor" command over a forming analysis
// opened in the application: the menu description, the dispatch of the
// command text (a recording reader), the refusals, the echo lines in the
// command log, the item states as the analysis, the selection and the
// derived objects change, and the fold display switched on and off.
#include "forge_fixtures.h"

#include "app/app_command_test.h"

#include "NGForgeReader.h"
#include "NGSettings.h"

#include "XJODataManager.h"

#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIdArrays.h"
#include "XJOPick.h"
#include "XJOSelection.h"
#include "XJOView.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_forge_menu
{
// A file that cannot be opened gives an empty string and no error, so a log or export that was
// never written shows up as a failed comparison in the caller.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The analysis of the block-file writer (steps 0 and 10 of the prefix job)
// in a folder of the test's own, optionally with a fold family beside it.
struct Analysis
{
    corvex_test::TempFolder folder;
    // Empty until the constructor body has run the writer. The paths the helpers build and the
    // tests' own file removals start from it.
    std::string dir;
    explicit Analysis(const char* prefix = "forge_menu_") : folder(prefix)
    {
        const std::string writer = corvex_test::DataPath("../forge/forge_writer.py");
        // The quotes keep a path with spaces as one argument, and 2>&1 puts the writer's error
        // text in the same stream as its output.
        const std::string command = "python3 '" + writer + "' '" + folder.Dir() + "/fixtures' 2>&1";
        // A fatal ASSERT cannot be used in a constructor, so a failed writer is only recorded
        // here. The test goes on until its own check on Open stops it.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        dir = folder.Dir() + "/fixtures/le/analysis";
    }
    std::string Don() const { return dir + "/run.don"; }
    // Three fold points per step file.
    void AddFolds(const std::string& prefix = "job") const
    {
        const char* points = "3 3\n0 0 0\n1 0 0\n0 1 0\n1 1 1\n2 2 2\n3 3 3\n";
        // The step numbers are those of the two analysis steps. With the default prefix the files
        // are job_FOLDS_00000.mrk and job_FOLDS_00010.mrk, and the reader lists the pair as one
        // marking grid, named by the directory and "job_FOLDS_".
        for (const char* step : {"00000", "00010"})
            EXPECT_TRUE(
                forge_fixtures::WriteText(dir + "/" + prefix + "_FOLDS_" + step + ".mrk", points));
    }
    // The results of the removals are ignored, so calling this when the fold files are not there
    // does no harm. The prefix must be the one given to AddFolds.
    void RemoveFolds(const std::string& prefix = "job") const
    {
        for (const char* step : {"00000", "00010"})
            std::remove((dir + "/" + prefix + "_FOLDS_" + step + ".mrk").c_str());
    }
};

// Fixture for the tests that need the running application. Open sets up the project, and the other
// helpers look up the database and reader afresh on each call, because showing or hiding folds
// reloads the database and a failed reload deletes both.
class ForgeMenu : public app_test_env::CommandTest
{
  protected:
    // The analysis in a new project, shown by the active case; its reader.
    NGForgeReader* Open(const std::string& path)
    {
        // Run gives 256 for a command that worked and 16 for one that was refused or failed in
        // these tests; activeselect is only required to stay below 512. The first failure ends the
        // chain and Open returns null, so callers assert on it and print the messages.
        if (Run("project new") != 256 || Run("database add \"" + path + "\"") != 256 ||
            Run("case activeselect") >= 512)
            return nullptr;
        XJDatabase* database = Database();
        // The case is tied to the database by name, and the name is quoted in case it holds
        // spaces. Without this step Reader would find no database in the active case.
        if (!database || Run("case database \"" + std::string(~database->GetName()) + "\"") != 256)
            return nullptr;
        return Reader();
    }
    XJDatabase* Database() const
    {
        XJDataManager* manager = app_test_env::App()->GetDataManager();
        const int n = manager ? manager->GetDatabases().GetNumItems() : 0;
        // The last entry is the one just added. Open needs this to learn the name of the database,
        // which it did not choose itself.
        return n > 0 ? manager->GetDatabases()[n - 1] : nullptr;
    }
    NGForgeReader* Reader() const
    {
        NGViewCase* viewCase = NGGetActiveViewCase();
        XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
        // Null when there is no active case, when the case has no database, or when the database
        // was read by another kind of reader. Do not keep the pointer across a showfolds command;
        // call this again.
        return database ? dynamic_cast<NGForgeReader*>(NGGetFEMReader(database)) : nullptr;
    }
    NGFEMReaderContext Context() const
    {
        NGFEMReaderContext context;
        context.m_pApplication = app_test_env::App();
        NGViewCase* viewCase = NGGetActiveViewCase();
        // May be null, as a case can be active without a database.
        context.m_pDatabase = viewCase ? viewCase->GetDatabase() : nullptr;
        return context;
    }
    unsigned char State(int id)
    {
        unsigned char state = 0;
        // Reader is dereferenced unchecked, so an analysis must be open before State, Enabled or
        // Checked is called. The id is printed on failure because several tests loop over ids.
        EXPECT_TRUE(Reader()->GetMenuItemState(id, state, Context())) << id;
        return state;
    }
    bool Enabled(int id) { return NGFEMReader::IsItemEnabled(State(id)); }
    // Checked and enabled are read from the same state byte but are independent: an item can be
    // disabled and still checked, as when the fold files vanish while folds are shown.
    bool Checked(int id) { return NGFEMReader::IsItemChecked(State(id)); }
};

// A reader that notes which sub-command its text reached, with what.
class RecordingReader : public NGForgeReader
{
  public:
    // ExecuteCommand splits the text and finds the sub-command, then calls this override in place
    // of the real work. As it always returns true, a false from ExecuteCommand can only mean that
    // the text was refused before dispatch.
    bool RunSubCommand(int which, const XJString& parameters, const NGFEMReaderContext&,
                       NGFEMReaderActionResult&) override
    {
        reached = which;
        given = ~parameters;
        return true;
    }
    // Sub-commands are numbered from 0, so a value still at -2 proves that the override was never
    // called.
    int reached = -2;
    std::string given;
};

TEST(ForgeMenuTable, TheMenuListsItsItemsInOrder)
{
    NGForgeReader reader;
    XJString title;
    XJIdNameArray items;
    EXPECT_TRUE(reader.HasReaderMenu());
    ASSERT_TRUE(reader.GetReaderMenu(title, items));
    EXPECT_STREQ(~title, "TRA&NSVALOR");
    // The ids are not in display order, and -1 is shared by all three separators, so an item has
    // to be identified by its id and not by its position.
    const std::vector<std::pair<int, std::string>> expected = {{1, "Add Marking Grid..."},
                                                               {5, "Delete Marking Grid..."},
                                                               {-1, "Separator"},
                                                               {8, "Display Folds Tracking"},
                                                               {-1, "Separator"},
                                                               {2, "Export Node List..."},
                                                               {3, "Export Cutplane Boundaries..."},
                                                               {9, "Export Iso Surface..."},
                                                               {10, "Export Iso Volume..."},
                                                               {-1, "Separator"},
                                                               {4, "Visualize Tensors..."},
                                                               {6, "Visualize Sensors..."}};
    // Fatal on purpose: the loop below indexes expected by the menu's own count and would run past
    // its end if the menu were longer.
    ASSERT_EQ(items.GetNumItems(), int(expected.size()));
    for (int i = 0; i < items.GetNumItems(); ++i)
    {
        EXPECT_EQ(items.GetId(i), expected[size_t(i)].first) << i;
        EXPECT_EQ(std::string(~*items.GetName(i)), expected[size_t(i)].second) << i;
    }
}

TEST(ForgeMenuTable, TheCommandTextReachesItsSubCommandExactlyAsSpelt)
{
    // The name is matched with its case and in full, after leading blanks or tabs. One separator
    // after it is dropped and the rest is passed on untouched: "exportisosurface,0, /tmp/s.stl"
    // gives "0, /tmp/s.stl", where the first comma is gone and the second stays. Quotes are not
    // stripped either, as the exportnodelist row shows.
    const struct
    {
        const char* text;
        int reached; // -2: refused before any sub-command
        const char* parameters;
    } cases[] = {
        {"showfolds", NGForgeReader::kSubShowFolds, ""},
        {"addmarkinggrid /a/x_| /a/y_", NGForgeReader::kSubAddMarkingGrid, "/a/x_| /a/y_"},
        {"deletemarkinggrid /a/x_", NGForgeReader::kSubDeleteMarkingGrid, "/a/x_"},
        {"exportnodelist \"/tmp/nodes.txt\"", NGForgeReader::kSubExportNodeList,
         "\"/tmp/nodes.txt\""},
        {"exportcutplaneboundaries 1, /tmp/b.txt", NGForgeReader::kSubExportCutplaneBoundaries,
         "1, /tmp/b.txt"},
        {"exportisosurface,0, /tmp/s.stl", NGForgeReader::kSubExportIsoSurface, "0, /tmp/s.stl"},
        {"\texportisovolume 2", NGForgeReader::kSubExportIsoVolume, "2"},
        {"ShowFolds", -2, ""},
        {"SHOWFOLDS", -2, ""},
        {"showfold", -2, ""},
        {"showfoldsx", -2, ""},
        {"exportNodeList /tmp/n.txt", -2, ""},
        {"", -2, ""},
        {"   ", -2, ""},
    };
    for (const auto& row : cases)
    {
        // A new reader for each row, so that what an earlier row recorded cannot pass for the
        // result of a refused one.
        RecordingReader reader;
        NGFEMReaderContext context;
        NGFEMReaderActionResult result;
        const bool ran = reader.ExecuteCommand(row.text, context, result);
        EXPECT_EQ(ran, row.reached != -2) << row.text;
        EXPECT_EQ(reader.reached, row.reached) << row.text;
        if (row.reached != -2)
        {
            EXPECT_EQ(reader.given, row.parameters) << row.text;
        }
    }
    // Each number must come back from its own name. This would also catch two sub-commands with
    // the same name, since a search for that name can give only one of the two numbers.
    for (int i = 0; i < NGForgeReader::kNumSubCommands; ++i)
        EXPECT_EQ(NGForgeReader::FindSubCommand(NGForgeReader::GetSubCommandName(i)), i);
}

TEST(ForgeMenuTable, AnIdTheMenuDoesNotListIsDisabledAndDoesNothing)
{
    NGForgeReader reader;
    NGFEMReaderContext context;
    NGFEMReaderActionResult result;
    // The menu lists 1 to 6 and 8 to 10, so these lie outside it, except -1, which is the
    // separators' id. Being unlisted does not by itself disable an id: kMenuExportUNV is not in
    // the menu either, yet it is enabled on an open analysis.
    for (int id : {0, 11, 99, -1})
    {
        unsigned char state = 0;
        EXPECT_TRUE(reader.GetMenuItemState(id, state, context));
        EXPECT_EQ(state, NGFEMReader::kItemDisabled) << id;
        // Activating an unknown id counts as handled and returns true. The one result object is
        // shared by all four ids, so a reload or redraw requested by any of them is seen after the
        // loop.
        EXPECT_TRUE(reader.MenuItemActivated(id, context, result)) << id;
    }
    EXPECT_FALSE(result.m_bReloadDatabase);
    EXPECT_FALSE(result.m_bRedrawViews);
}

// Here the case has a database, but not one the command accepts. The same code and message are
// expected for a case with no database at all, which the failed-reload test checks at its end.
TEST_F(ForgeMenu, TheCommandNeedsAFORGEDatabaseInTheActiveCase)
{
    ASSERT_NE(OpenPlate(), nullptr);
    EXPECT_EQ(Run("transvalor showfolds"), 16u);
    EXPECT_TRUE(Said("No Transvalor file loaded in active view")) << Messages();
}

TEST_F(ForgeMenu, ARefusedSubCommandIsReportedWithItsText)
{
    Analysis analysis;
    analysis.AddFolds();
    ASSERT_NE(Open(analysis.Don()), nullptr) << Messages();
    for (const char* text : {"ShowFolds", "export", ""})
    {
        // Needed for the empty text in particular: the message looked for is then just the common
        // beginning, which the messages of the earlier rounds also contain.
        ClearMessages();
        EXPECT_EQ(Run(std::string("transvalor ") + text), 16u) << text;
        EXPECT_TRUE(Said(std::string("Error executing transvalor command: ") + text)) << Messages();
    }
    // The fold files are present, so if "ShowFolds" had been accepted despite its capitals, the
    // folds would now be on.
    EXPECT_FALSE(Reader()->AreFoldsShown());
}

TEST_F(ForgeMenu, SuccessfulSubCommandsWriteTheLineThatRepeatsThem)
{
    Analysis analysis;
    analysis.AddFolds();
    ASSERT_NE(Open(analysis.Don()), nullptr) << Messages();
    // What the exports need, before the log starts.
    ASSERT_EQ(Run("selection mode node"), 256u) << Messages();
    ASSERT_EQ(Run("selection node 2"), 256u) << Messages();
    ASSERT_EQ(Run("cutplane new"), 256u) << Messages();
    // This path is passed without quotes and the outline path with them, to show that the log
    // keeps each command as it was typed.
    const std::string nodes = analysis.folder.Path("nodes.txt");
    const std::string outline = analysis.folder.Path("outline");
    const std::string log = analysis.folder.Path("session.pxc");
    ASSERT_EQ(Run("log \"" + log + "\""), 256u);
    EXPECT_EQ(Run("transvalor exportnodelist " + nodes), 256u) << Messages();
    EXPECT_EQ(Run("transvalor exportcutplaneboundaries \"" + outline + "\",0"), 256u) << Messages();
    // The command is a toggle without an argument: this call turns the folds on and the later one
    // turns them off. Both log the same line, so a replay gives the same result only from the same
    // starting state.
    EXPECT_EQ(Run("transvalor showfolds"), 256u) << Messages();
    // The blank entry between the bars is accepted and echoed as typed. The list is split at the
    // bars, which is why /a/x_ can be deleted alone on the next line.
    EXPECT_EQ(Run("transvalor addmarkinggrid /a/x_| |/a/y_"), 256u) << Messages();
    EXPECT_EQ(Run("transvalor deletemarkinggrid /a/x_"), 256u) << Messages();
    // A failing one writes nothing.
    EXPECT_EQ(Run("transvalor deletemarkinggrid /a/none_"), 16u);
    EXPECT_EQ(Run("transvalor showfolds"), 256u) << Messages();
    // Ends the log before it is read back. Neither log nor nolog appears in the expected text.
    ASSERT_EQ(Run("nolog"), 256u);
    const std::string text = ReadAll(log);
    // The reloads the folds make are theirs: replaying the log repeats
    // each once.
    EXPECT_EQ(text, "transvalor exportnodelist " + nodes + "\n" +
                        "transvalor exportcutplaneboundaries \"" + outline + "\",0\n" +
                        "transvalor showfolds\n"
                        "transvalor addmarkinggrid /a/x_| |/a/y_\n"
                        "transvalor deletemarkinggrid /a/x_\n"
                        "transvalor showfolds\n");
    // rfind with position 0 tests only the start of the file, so the check covers the header line
    // and leaves the node rows open.
    EXPECT_EQ(ReadAll(nodes).rfind("Node-x\tNode-y\tNode-z\tNode-ID\tPart-name\n", 0), 0u);
}

TEST_F(ForgeMenu, WithoutFoldFilesShowFoldsSucceedsAndChangesNothing)
{
    Analysis analysis;
    NGForgeReader* reader = Open(analysis.Don());
    ASSERT_NE(reader, nullptr) << Messages();
    // The typed command succeeds although the menu item is disabled: having no fold files is not
    // an error for the command, it only leaves nothing to show.
    EXPECT_EQ(Run("transvalor showfolds"), 256u) << Messages();
    EXPECT_FALSE(Reader()->AreFoldsShown());
    EXPECT_EQ(Reader()->GetMarkingGrids().GetNumItems(), 0);
    EXPECT_FALSE(Enabled(NGForgeReader::kMenuShowFolds));
}

// The steps build on each other in one session: each adds a single condition and checks that its
// own item changes. Moving a block also changes what the blocks after it start from.
TEST_F(ForgeMenu, ItemStatesFollowTheAnalysisSelectionAndDerivedObjects)
{
    Analysis analysis;
    analysis.AddFolds();
    ASSERT_NE(Open(analysis.Don()), nullptr) << Messages();
    NGViewCase* viewCase = NGGetActiveViewCase();
    ASSERT_NE(viewCase, nullptr);

    // A result file is open, no grid, no selection, no derived object.
    EXPECT_TRUE(Enabled(NGForgeReader::kMenuAddMarkingGrid));
    EXPECT_FALSE(Enabled(NGForgeReader::kMenuDeleteMarkingGrid));
    EXPECT_TRUE(Enabled(NGForgeReader::kMenuShowFolds));
    EXPECT_FALSE(Checked(NGForgeReader::kMenuShowFolds));
    for (int id : {NGForgeReader::kMenuExportNodeList, NGForgeReader::kMenuExportCutplaneBoundaries,
                   NGForgeReader::kMenuExportIsoSurface, NGForgeReader::kMenuExportIsoVolume})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(NGForgeReader::kMenuVisualizeTensors));
    EXPECT_TRUE(Enabled(NGForgeReader::kMenuVisualizeSensors));
    // The universal-file export, which the menu does not list, has a frame.
    EXPECT_TRUE(Enabled(NGForgeReader::kMenuExportUNV));

    // Elements selected: no node list; a node: the list.
    XJSelectionManager* selection = viewCase->GetSelectionManager();
    ASSERT_NE(selection, nullptr);
    XJSelectItem item;
    selection->SetItemType(2);
    item.SetItemIndex(0, 2);
    ASSERT_TRUE(selection->Add(item));
    EXPECT_FALSE(Enabled(NGForgeReader::kMenuExportNodeList));
    selection->SetItemType(1);
    item.SetItemIndex(0, 1);
    ASSERT_TRUE(selection->Add(item));
    EXPECT_TRUE(Enabled(NGForgeReader::kMenuExportNodeList));

    // A current cut plane, iso surface and iso volume each enable theirs.
    ASSERT_GE(viewCase->GetCutPlaneManager()->Add(1), 0);
    EXPECT_TRUE(Enabled(NGForgeReader::kMenuExportCutplaneBoundaries));
    // The neighbouring export is checked as still disabled after each new object, so a cut plane
    // cannot enable the iso surface export, nor an iso surface the iso volume export.
    EXPECT_FALSE(Enabled(NGForgeReader::kMenuExportIsoSurface));
    ASSERT_GE(viewCase->GetIsoSurfaceManager()->Add(1), 0);
    EXPECT_TRUE(Enabled(NGForgeReader::kMenuExportIsoSurface));
    EXPECT_FALSE(Enabled(NGForgeReader::kMenuExportIsoVolume));
    ASSERT_GE(viewCase->GetIsoVolumeManager()->Add(1), 0);
    EXPECT_TRUE(Enabled(NGForgeReader::kMenuExportIsoVolume));

    // The dialogs wait while the view animates.
    XJAnimationControl* animation = NGGetActiveView()->GetAnimationControl();
    animation->SetAnimationRunning(true);
    EXPECT_FALSE(Enabled(NGForgeReader::kMenuVisualizeTensors));
    EXPECT_FALSE(Enabled(NGForgeReader::kMenuVisualizeSensors));
    EXPECT_FALSE(Enabled(NGForgeReader::kMenuExportUNV));
    // The flag is set by hand, so it must be cleared by hand before the later checks.
    animation->SetAnimationRunning(false);
    EXPECT_TRUE(Enabled(NGForgeReader::kMenuVisualizeTensors));

    // Folds shown: checked, and the grids they added can be deleted.
    EXPECT_EQ(Run("transvalor showfolds"), 256u) << Messages();
    EXPECT_TRUE(Checked(NGForgeReader::kMenuShowFolds));
    EXPECT_TRUE(Enabled(NGForgeReader::kMenuShowFolds));
    EXPECT_TRUE(Enabled(NGForgeReader::kMenuDeleteMarkingGrid));
    // The fold files gone: disabled, still checked.
    analysis.RemoveFolds();
    // Nothing was reloaded since the files were removed, so the enabled state follows the files on
    // disk at the time of asking, while the check mark follows what the reader is showing.
    EXPECT_FALSE(Enabled(NGForgeReader::kMenuShowFolds));
    EXPECT_TRUE(Checked(NGForgeReader::kMenuShowFolds));
}

TEST_F(ForgeMenu, AnInitialMeshOffersNoMarkingGridsOrFolds)
{
    Analysis analysis;
    analysis.AddFolds();
    // Steps out of the analysis folder to the mesh beside it, which here is fixtures/le/mesh.may.
    NGForgeReader* reader = Open(analysis.dir + "/../mesh.may");
    ASSERT_NE(reader, nullptr) << Messages();
    NGFEMReaderActionResult result;
    // With a grid in the list and fold files on disk, the disabled items below can only be due to
    // the kind of file opened. The command is called directly, so nothing acts on the result it
    // fills in.
    ASSERT_TRUE(reader->CmdAddMarkingGrid("/a/x_", Context(), result));
    EXPECT_FALSE(Enabled(NGForgeReader::kMenuAddMarkingGrid));
    EXPECT_FALSE(Enabled(NGForgeReader::kMenuDeleteMarkingGrid));
    EXPECT_FALSE(Enabled(NGForgeReader::kMenuShowFolds));
}

// The attributes compared for each part before and after the fold display. An attribute left out
// here could stay changed without the restore test noticing.
struct Look
{
    bool transparent;
    int style;
    int alpha;
    XJColor ambient;
    XJColor diffuse;
    bool operator==(const Look& o) const
    {
        return transparent == o.transparent && style == o.style && alpha == o.alpha &&
               ambient == o.ambient && diffuse == o.diffuse;
    }
};

Look LookOf(const XJFrameSet& frameSet, int i)
{
    // Zeroed first, so an attribute that is not delivered compares as a fixed value and not as
    // leftover memory. Passing i as both first and last limits each query to one part.
    Look look{};
    frameSet.GetPartAttributeBool(XJ_PB_PA_TRANSPARENT, look.transparent, i, i);
    frameSet.GetPartAttributeInt(XJ_PI_PA_DRAW_STYLE, look.style, i, i);
    frameSet.GetPartAttributeInt(XJ_PI_PA_ALPHA_FRONT, look.alpha, i, i);
    frameSet.GetPartAttributeColor(XJ_PC_PA_AMBIENT_FRONT, look.ambient, i, i);
    frameSet.GetPartAttributeColor(XJ_PC_PA_DIFFUSE_FRONT, look.diffuse, i, i);
    return look;
}

TEST_F(ForgeMenu, FoldsOnThenOffRestoreEverySavedAttribute)
{
    Analysis analysis;
    analysis.AddFolds();
    ASSERT_NE(Open(analysis.Don()), nullptr) << Messages();
    NGViewCase* viewCase = NGGetActiveViewCase();
    const int parts = viewCase->GetNumPartAttributes();
    ASSERT_GT(parts, 0);
    // A look of the user's own on every part, different from the fold look.
    for (int i = 0; i < parts; ++i)
    {
        // The values vary with the part, so attributes restored to the wrong part are noticed.
        // Part 0 gets opaque, style 1, alpha 200; part 1 gets transparent, style 2, alpha 201.
        // Style is never 0 and alpha starts well above 75, the values the fold look uses.
        viewCase->SetPartAttributeBool(XJ_PB_PA_TRANSPARENT, i % 2 == 1, i, i);
        viewCase->SetPartAttributeInt(XJ_PI_PA_DRAW_STYLE, 1 + i % 3, i, i);
        viewCase->SetPartAttributeInt(XJ_PI_PA_ALPHA_FRONT, 200 + i, i, i);
        viewCase->SetPartAttributeColor(XJ_PC_PA_AMBIENT_FRONT, XJColor(10, 20 + i, 30), i, i);
        viewCase->SetPartAttributeColor(XJ_PC_PA_DIFFUSE_FRONT, XJColor(40, 50, 60 + i), i, i);
    }
    std::vector<Look> before;
    for (int i = 0; i < parts; ++i)
        before.push_back(LookOf(*viewCase, i));

    EXPECT_EQ(Run("transvalor showfolds"), 256u) << Messages();
    NGForgeReader* reader = Reader();
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(reader->AreFoldsShown());
    EXPECT_EQ(reader->GetNumSavedPartAttributes(), parts);
    // One fold family, one grid: the directory and the prefix.
    ASSERT_EQ(reader->GetMarkingGrids().GetNumItems(), 1);
    // The grid name stops before the step number, so one entry covers the files of both steps.
    EXPECT_EQ(std::string(~reader->GetMarkingGrids()[0]),
              std::string(~reader->GetResultDirectory()) + "job_FOLDS_");
    // The fold part is new; without stored settings the workpiece is
    // transparent grey, the fold points white points of size 3.
    ASSERT_EQ(viewCase->GetNumPartAttributes(), parts + 1);
    const Look workpiece = LookOf(*viewCase, 0);
    EXPECT_TRUE(workpiece.transparent);
    EXPECT_EQ(workpiece.style, 0);
    EXPECT_EQ(workpiece.alpha, 75);
    EXPECT_TRUE(workpiece.diffuse == XJColor(128, 128, 128));
    // The fold part is appended after the existing ones, so its index is the old part count and
    // the workpiece parts keep their indices.
    const Look folds = LookOf(*viewCase, parts);
    EXPECT_EQ(folds.style, 2);
    EXPECT_TRUE(folds.diffuse == XJColor(255, 255, 255));
    EXPECT_TRUE(folds.ambient == XJColor(255, 255, 255));
    int size = 0;
    viewCase->GetPartAttributeInt(XJ_PI_PA_POINT_SIZE, size, parts, parts);
    EXPECT_EQ(size, 3);

    // A grid the user added goes too when the folds go.
    NGFEMReaderActionResult result;
    // Uses the reader fetched after the folds came on. It is fetched again below, since turning
    // them off reloads the database too.
    ASSERT_TRUE(reader->CmdAddMarkingGrid("/a/extra_", Context(), result));
    EXPECT_EQ(Run("transvalor showfolds"), 256u) << Messages();
    reader = Reader();
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(reader->AreFoldsShown());
    EXPECT_EQ(reader->GetMarkingGrids().GetNumItems(), 0);
    // The fold part must be gone as well. This is fatal because the loop below would otherwise
    // compare parts that no longer correspond.
    ASSERT_EQ(viewCase->GetNumPartAttributes(), parts);
    for (int i = 0; i < parts; ++i)
        EXPECT_TRUE(LookOf(*viewCase, i) == before[size_t(i)]) << "part " << i;
}

TEST_F(ForgeMenu, StoredFoldStylesAreWhatTheFoldDisplayDraws)
{
    Analysis analysis;
    analysis.AddFolds();
    ASSERT_NE(Open(analysis.Don()), nullptr) << Messages();
    NGSettings* settings = NGGetSettings();
    ASSERT_NE(settings, nullptr);
    // Written after the analysis is open and before the folds come on, so the settings must be
    // read when the display is switched. Each value differs from the default the previous test
    // expects, for example 7 against a point size of 3.
    settings->WriteInt("Preferences/Transvalor/FoldsPointSize", 7);
    settings->WriteColor("Preferences/Transvalor/FoldsColor", 1, 2, 3);
    settings->WriteBool("Preferences/Transvalor/FoldsPartTransparent", false);
    settings->WriteColor("Preferences/Transvalor/FoldsPartColor", 9, 8, 7);
    settings->WriteInt("Preferences/Transvalor/FoldsPartDrawStyle", 4);
    NGViewCase* viewCase = NGGetActiveViewCase();
    const int parts = viewCase->GetNumPartAttributes();
    // A value other than 75, the alpha a transparent workpiece gets, so an overwrite would be
    // visible.
    viewCase->SetPartAttributeInt(XJ_PI_PA_ALPHA_FRONT, 222, 0, 0);
    EXPECT_EQ(Run("transvalor showfolds"), 256u) << Messages();
    const Look workpiece = LookOf(*viewCase, 0);
    EXPECT_FALSE(workpiece.transparent);
    EXPECT_EQ(workpiece.style, 4);
    // An opaque part keeps its alpha.
    EXPECT_EQ(workpiece.alpha, 222);
    EXPECT_TRUE(workpiece.ambient == XJColor(9, 8, 7));
    const Look folds = LookOf(*viewCase, parts);
    EXPECT_TRUE(folds.diffuse == XJColor(1, 2, 3));
    int size = 0;
    viewCase->GetPartAttributeInt(XJ_PI_PA_POINT_SIZE, size, parts, parts);
    EXPECT_EQ(size, 7);
}
// The files went after the analysis was opened: the reload
// the fold display makes fails, which deletes the database and its reader.
// The command fails with the reload's reason, touching nothing of the reader
// after that, and the active case is left without a database.
TEST_F(ForgeMenu, AFailedReloadOfTheFoldDisplayFailsAndTheDatabaseGoes)
{
    struct Case
    {
        const char* what;
        bool foldsShownFirst;
        bool removeDataFile; // else the step files
        // Only the beginning of the message for the data file, as the rest depends on the path.
        const char* reason;
    };
    // The third case shows that turning the folds off goes through a reload as well, and fails in
    // the same way.
    const Case cases[] = {{"on, data file removed", false, true, "Error opening data file: "},
                          {"on, step files removed", false, false, "No analysis files found."},
                          {"off, data file removed", true, true, "Error opening data file: "}};
    // Made before any is opened: opening moves the working directory
    // beside the data, which must outlive the next case's writer.
    const Analysis analyses[] = {Analysis("forge_reload_a_"), Analysis("forge_reload_b_"),
                                 Analysis("forge_reload_c_")};
    // Cases and analyses are paired by index, so a new case needs an analysis of its own and a
    // higher bound here.
    for (size_t k = 0; k < 3; ++k)
    {
        const Case& c = cases[k];
        const Analysis& analysis = analyses[k];
        SCOPED_TRACE(c.what);
        analysis.AddFolds();
        ASSERT_NE(Open(analysis.Don()), nullptr) << Messages();
        if (c.foldsShownFirst)
        {
            ASSERT_EQ(Run("transvalor showfolds"), 256u) << Messages();
            ASSERT_TRUE(Reader()->AreFoldsShown());
        }
        // Copied into a string of its own, because the database that owns the name is deleted by
        // the command below.
        const std::string name = ~Database()->GetName();
        if (c.removeDataFile)
            ASSERT_EQ(std::remove(analysis.Don().c_str()), 0);
        else
            for (const char* step : {"job00000.fg3", "job00010.fg3"})
                ASSERT_EQ(std::remove((analysis.dir + "/" + step).c_str()), 0);
        // Drops the messages of opening and of the first showfolds, so that those checked next
        // come from the failing command.
        ClearMessages();
        EXPECT_EQ(Run("transvalor showfolds"), 16u) << Messages();
        EXPECT_TRUE(Said("Error reloading database \"" + name + "\"")) << Messages();
        EXPECT_TRUE(Said(c.reason)) << Messages();
        EXPECT_TRUE(Said("Database \"" + name + "\" deleted")) << Messages();
        EXPECT_TRUE(Said("Error executing transvalor command: showfolds")) << Messages();
        // Open starts a new project each time, so this database was the only one and the count
        // falls to zero.
        EXPECT_EQ(app_test_env::App()->GetDataManager()->GetDatabases().GetNumItems(), 0);
        ASSERT_NE(NGGetActiveViewCase(), nullptr);
        EXPECT_EQ(NGGetActiveViewCase()->GetDatabase(), nullptr);
        // Nothing of the reader is left to run the command again.
        ClearMessages();
        EXPECT_EQ(Run("transvalor showfolds"), 16u);
        EXPECT_TRUE(Said("No Transvalor file loaded in active view")) << Messages();
    }
}
} // namespace test_forge_menu
