// What the rest of the application asks of a forming analysis: sensors read
// again when their database is reloaded, the 3D capture for the report
// builder warning about the overlays it cannot carry, and the plot file of
// the selected part.
#include "forge_fixtures.h"

#include "app/app_command_test.h"
#include "app/workspace_recorder.h"

#include "NGForgeReader.h"
#include "NGForgeSensorList.h"
#include "NGForgeTensorList.h"
#include "NGListViewViewcaseObjects.h"
#include "NGObjectClass.h"
#include "NGPlotManager.h"
#include "NGProject.h"
#include "NGPropertiesObject.h"
#include "NGViewCaseOCManager.h"

#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJOXJF2DPlotBlocks.h"
#include "XJOOutputFile.h"
#include "XJOXJFParser.h"

#include <QMenu>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace test_forge_services
{
// A file that cannot be opened gives an empty string, so a search in it finds nothing and the
// caller's check reports it.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Moves on by one character after a hit, so overlapping hits count too: "aa" occurs twice in
// "aaa".
size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// A sensor track as the engine's XJF writer stores a plot: columns TIME,
// X, Y, Z, one row per (time, x) pair given, y and z 0.
// The track as the running analysis writes it: another program, which the
// program's own refusal of files its databases read does not bind.
bool WriteTrack(const std::string& path, const std::vector<std::pair<float, float>>& rows)
{
    // The member's initializer lifts the guard and keeps the former one; the destructor puts it
    // back on every return, the early one below included. Otherwise the lifted guard would stay in
    // force for the code under test.
    struct OutsideWriter
    {
        XJOutputGuard guard = XJSetOutputGuard(nullptr);
        ~OutsideWriter() { XJSetOutputGuard(guard); }
    } outside;
    XJFParser parser;
    parser.SetOutputFileName(path.c_str());
    if (!parser.CreateOutputFile(false, false))
        return false;
    XJF2DPlotDataBlock block(&parser, 1);
    block.SetName("sensor");
    // From here ok carries the first failure along: each later step is skipped by short-circuit,
    // and the result is returned once the file is closed.
    bool ok = block.SetNumVariables(4);
    const char* names[] = {"TIME", "X", "Y", "Z"};
    for (int k = 0; ok && k < 4; ++k)
        ok = block.SetVariableName(k, names[k]);
    // The row has to be added before its values, as SetLastRowValue() addresses the newest row.
    // The pair {2, 3} becomes 2, 3, 0, 0.
    for (const auto& row : rows)
    {
        ok = ok && block.AddRow() && block.SetLastRowValue(0, row.first) &&
             block.SetLastRowValue(1, row.second) && block.SetLastRowValue(2, 0.0f) &&
             block.SetLastRowValue(3, 0.0f);
    }
    ok = ok && block.WriteBlock();
    // Closing stands left of && so that it happens even when ok is already false.
    return parser.CloseOutputFile() && ok;
}

// Writes a new set of step files for each test, so tests may add files beside the results or let
// an analysis grow. SetUp() yields m_dir, Open() loads the analysis from there into a new project,
// and DatabaseName() gives the name that later reload commands need.
class ForgeServices : public app_test_env::CommandTest
{
  protected:
    void SetUp() override
    {
        app_test_env::CommandTest::SetUp();
        const std::string writer = corvex_test::DataPath("../forge/forge_writer.py");
        const std::string command =
            "python3 '" + writer + "' '" + m_folder.Dir() + "/fixtures' 2>&1";
        // The script's error output is joined to its normal output, and a non-zero exit is fatal:
        // the test body is then not run, and m_dir stays empty.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        m_dir = m_folder.Dir() + "/fixtures/le/analysis";
    }
    // The analysis in a new project, shown by the active case.
    NGViewCase* Open()
    {
        // The commands build on each other and stop at the first one that is refused. The null
        // returned then is what the tests assert on, with Messages() as the explanation.
        if (Run("project new") != 256 || Run("database add \"" + m_dir + "/run.don\"") != 256 ||
            Run("case activeselect") >= 512)
            return nullptr;
        XJDataManager* manager = app_test_env::App()->GetDataManager();
        // The name given to the new database is not known beforehand, so it is taken from the last
        // entry in the manager's list and then assigned to the case by that name.
        const int n = manager ? manager->GetDatabases().GetNumItems() : 0;
        XJDatabase* database = n > 0 ? manager->GetDatabases()[n - 1] : nullptr;
        if (!database || Run("case database \"" + std::string(~database->GetName()) + "\"") != 256)
            return nullptr;
        return NGGetActiveViewCase();
    }
    // Follows the active case, so the answer can change when another case becomes active; empty
    // without a case or database.
    std::string DatabaseName() const
    {
        NGViewCase* viewCase = NGGetActiveViewCase();
        XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
        return database ? std::string(~database->GetName()) : std::string();
    }

    corvex_test::TempFolder m_folder{"forge_services_"};
    std::string m_dir;
};

TEST_F(ForgeServices, ADatabaseReloadReadsTheSensorsOfItsCasesAgain)
{
    NGViewCase* viewCase = Open();
    ASSERT_NE(viewCase, nullptr) << Messages();
    NGForgeSensorList* sensors = viewCase->GetSensorList();
    ASSERT_NE(sensors, nullptr);
    // The same command serves all three stages: no sensors, a longer track, and a deleted track.
    const std::string reload = "database reload \"" + DatabaseName() + "\"";

    // No group: the reload says nothing about sensors.
    ASSERT_EQ(Run(reload), 256u) << Messages();
    EXPECT_FALSE(Said("Sensors reloaded")) << Messages();
    EXPECT_FALSE(Said("Error reloading sensor data")) << Messages();

    const std::string track = m_folder.Path("track.xjf");
    ASSERT_TRUE(WriteTrack(track, {{0.0f, 1.0f}, {1.0f, 2.0f}}));
    XJStringArray files;
    files.Add(track.c_str());
    ASSERT_TRUE(sensors->AddSensor(files, "Group 1"));
    // The track is read as soon as the sensor is added, one time per row. This count of 2 is the
    // base for the 3 expected after the reload.
    ASSERT_EQ(sensors->GetGroup(0)->GetSensor(0)->GetTimes().GetNumItems(), 2);

    // The analysis was run further: the track has grown.
    ASSERT_TRUE(WriteTrack(track, {{0.0f, 1.0f}, {1.0f, 2.0f}, {2.0f, 3.0f}}));
    // Said() looks through the messages gathered so far, so they are cleared to judge this reload
    // alone.
    ClearMessages();
    ASSERT_EQ(Run(reload), 256u) << Messages();
    EXPECT_TRUE(Said("Sensors reloaded")) << Messages();
    EXPECT_FALSE(Said("Error reloading sensor data")) << Messages();
    const NGForgeSensor* sensor = sensors->GetGroup(0)->GetSensor(0);
    ASSERT_EQ(sensor->GetTimes().GetNumItems(), 3);
    // Index 2 is the added row {2, 3}; its x comes from the second column.
    EXPECT_FLOAT_EQ(sensor->GetPositions()[2].x, 3.0f);

    // The track gone: the database still reloads, the sensors are
    // reported.
    std::remove(track.c_str());
    ClearMessages();
    // The command still returns 256: a sensor that cannot be read is a message, not a failure of
    // the reload.
    EXPECT_EQ(Run(reload), 256u) << Messages();
    EXPECT_TRUE(Said("Database \"" + DatabaseName() + "\" reloaded")) << Messages();
    EXPECT_TRUE(Said("Error reloading sensor data")) << Messages();
    EXPECT_FALSE(Said("Sensors reloaded")) << Messages();
    // The three times read before are dropped, not kept as stale data.
    EXPECT_EQ(sensors->GetGroup(0)->GetSensor(0)->GetTimes().GetNumItems(), 0);
}

TEST_F(ForgeServices, SensorsOfACaseOfAnotherDatabaseAreLeftAlone)
{
    NGViewCase* viewCase = Open();
    ASSERT_NE(viewCase, nullptr) << Messages();
    // Taken while the active case still shows the forming database; the last reload needs this
    // name after the plate has been added.
    const std::string forge = DatabaseName();
    const std::string track = m_folder.Path("track.xjf");
    ASSERT_TRUE(WriteTrack(track, {{0.0f, 1.0f}}));
    XJStringArray files;
    files.Add(track.c_str());
    ASSERT_TRUE(viewCase->GetSensorList()->AddSensor(files, "Group 1"));
    // With the track deleted, any attempt to read the sensor leaves traces: the error message and
    // a count of 0 instead of 1.
    std::remove(track.c_str());
    // The plate reloaded: the forming case's sensors are not read.
    ASSERT_EQ(Run("database add \"" + corvex_test::ExamplePath("plate.xjf") + "\""), 256u)
        << Messages();
    ClearMessages();
    ASSERT_EQ(Run("database reload plate"), 256u) << Messages();
    EXPECT_FALSE(Said("Error reloading sensor data")) << Messages();
    EXPECT_EQ(viewCase->GetSensorList()->GetGroup(0)->GetSensor(0)->GetTimes().GetNumItems(), 1);
    // The counter-check: reloading the sensor's own database does report the error, so the silence
    // above came from the choice of database.
    ASSERT_EQ(Run("database reload \"" + forge + "\""), 256u) << Messages();
    EXPECT_TRUE(Said("Error reloading sensor data")) << Messages();
}

// Shared by a test that expects the warning and one that expects none. Keep it equal to the
// program's text, as with an outdated one the second test would pass without proving anything.
const char* const kOverlayWarning =
    "\nWARNING: This view contains Sensors or Tensors. These items are not supported by Corvex "
    "Report Builder.\nCapture an image to keep the sensor/tensor visualization";

TEST_F(ForgeServices, A3DCaptureWarnsOfShownSensorsAndTensorsAndGoesOn)
{
    const std::string track = m_folder.Path("track.xjf");
    ASSERT_TRUE(WriteTrack(track, {{0.0f, 0.1f}, {1.0f, 0.2f}}));
    enum Overlay
    {
        kNothing,
        kVisibleGroup,
        kHiddenGroup,
        kSensorsSwitchedOff,
        kTensors
    };
    // What counts is whether an overlay is shown, not whether it exists: the hidden group and the
    // switched-off sensors both hold a loaded track and yet expect no warning.
    const struct
    {
        Overlay overlay;
        bool warns;
    } cases[] = {{kNothing, false},
                 {kVisibleGroup, true},
                 {kHiddenGroup, false},
                 {kSensorsSwitchedOff, false},
                 {kTensors, true}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(int(row.overlay));
        // A new project for each row, so that a sensor group added for one row cannot cause the
        // warning in the next.
        NGViewCase* viewCase = Open();
        ASSERT_NE(viewCase, nullptr) << Messages();
        XJStringArray files;
        files.Add(track.c_str());
        if (row.overlay == kVisibleGroup || row.overlay == kHiddenGroup ||
            row.overlay == kSensorsSwitchedOff)
        {
            ASSERT_TRUE(viewCase->GetSensorList()->AddSensor(files, "Group 1"));
        }
        if (row.overlay == kHiddenGroup)
            viewCase->GetSensorList()->GetGroup(0)->SetVisible(false);
        // Unlike the row before, the group itself stays visible here and the case's own switch
        // hides it.
        if (row.overlay == kSensorsSwitchedOff)
            viewCase->SetShowSensors(false);
        if (row.overlay == kTensors)
        {
            // The entry is default-made and has no data set; being in the list is enough for the
            // warning.
            ASSERT_EQ(viewCase->GetTensorList()->Add(new NGForgeTensorEntry), 1);
        }
        const std::string log = m_folder.Path("capture.pxc");
        // Logging starts before the capture and ends before the file is read, so the log covers
        // the command under test.
        ASSERT_EQ(Run("log \"" + log + "\""), 256u);
        ClearMessages();
        // The returned code is deliberately not checked; the messages and the log show how far the
        // command came.
        Run("rep add3d \"Model\", \"d\", \"S1\"");
        ASSERT_EQ(Run("nolog"), 256u);
        EXPECT_EQ(Said(kOverlayWarning), row.warns) << Messages();
        // Past the warning: the model was packed and the command logged
        // before it went to the builder.
        EXPECT_NE(ReadAll(log).find("rep add3d \"Model\", \"d\", \"S1\""), std::string::npos)
            << ReadAll(log) << Messages();
        EXPECT_FALSE(Said("Error creating in-memory XJFx file")) << Messages();
        // Said() cannot tell one warning from two, so the occurrences are counted as well.
        EXPECT_LE(Count(Messages(), "WARNING: This view contains"), 1u) << Messages();
    }
}

TEST_F(ForgeServices, AnUpdateOfA3DSituationDoesNotWarn)
{
    NGViewCase* viewCase = Open();
    ASSERT_NE(viewCase, nullptr) << Messages();
    // The same overlay that makes rep add3d warn in the test above, so only the command differs.
    ASSERT_EQ(viewCase->GetTensorList()->Add(new NGForgeTensorEntry), 1);
    Run("rep update3d \"S1\"");
    EXPECT_FALSE(Said(kOverlayWarning)) << Messages();
}

TEST_F(ForgeServices, TheSelectedPartNamesItsPlotFileInTheResultDirectory)
{
    NGViewCase* viewCase = Open();
    ASSERT_NE(viewCase, nullptr) << Messages();
    // The cast gives null for any other reader; only this type is asked for a result directory
    // here.
    auto* reader = dynamic_cast<NGForgeReader*>(NGGetFEMReader(viewCase->GetDatabase()));
    ASSERT_NE(reader, nullptr);
    NGObjectClass* parts = viewCase->GetObjectClassManager()->GetObjectClassByType(8);
    ASSERT_NE(parts, nullptr);
    ASSERT_GT(parts->GetNumPropertiesObjects(), 0);
    const std::string part = ~parts->GetPropertiesObject(0)->GetName();
    // The directory already ends in a slash, as the next check shows, so the part name is appended
    // directly.
    const std::string plot = std::string(~reader->GetResultDirectory()) + part + ".xjf";
    ASSERT_EQ(plot, m_dir + "/" + part + ".xjf");

    // Nothing selected, then selected without a plot file, then with one.
    EXPECT_TRUE(viewCase->GetSelectedPartPlotFile().IsEmpty());
    ASSERT_LT(Run("part select \"" + part + "\""), 512u) << Messages();
    // Confirms that selecting by name reached object 0, the one whose name forms the plot path.
    ASSERT_EQ(parts->FindNextSelectedObject(0), 0);
    EXPECT_TRUE(viewCase->GetSelectedPartPlotFile().IsEmpty());
    // Nothing is reloaded or selected anew before the next call, so the file has to be looked for
    // at the time of asking.
    ASSERT_TRUE(WriteTrack(plot, {{0.0f, 1.0f}}));
    EXPECT_EQ(std::string(~viewCase->GetSelectedPartPlotFile()), plot);
    // Unselected: none again.
    parts->SetSelection(0, false, false, false);
    // The plot file is still there, so the empty answer comes from the selection alone.
    EXPECT_TRUE(viewCase->GetSelectedPartPlotFile().IsEmpty());
}

TEST_F(ForgeServices, APartOfAnotherReadersAnalysisHasNoPlotFile)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr) << Messages();
    NGObjectClass* parts = viewCase->GetObjectClassManager()->GetObjectClassByType(8);
    ASSERT_NE(parts, nullptr);
    ASSERT_GT(parts->GetNumPropertiesObjects(), 0);
    // Only the forming-process reader keeps plot files per part.
    const std::string part = ~parts->GetPropertiesObject(0)->GetName();
    ASSERT_LT(Run("part select \"" + part + "\""), 512u) << Messages();
    // Makes sure a part is selected, so that the empty path below cannot be put down to an empty
    // selection.
    ASSERT_EQ(parts->FindNextSelectedObject(0), 0);
    EXPECT_TRUE(viewCase->GetSelectedPartPlotFile().IsEmpty());
}
} // namespace test_forge_services

namespace test_forge_services
{
// The case tree with two helpers, so a test can fill it and find its parts without a main window.
// Fill() has to run before Parts(), which looks only at items already in the tree.
class PartTree : public NGListViewViewcaseObjects
{
  public:
    explicit PartTree(int id) : NGListViewViewcaseObjects(id, nullptr, "StackedView")
    {
        resize(300, 400);
    }
    // The refresh is only requested, so painting follows at once instead of being left to the
    // event loop; the test looks for items right afterwards.
    void Fill()
    {
        RequestRefresh();
        workspace_recorder::Paint(this);
        viewport()->repaint();
    }
    QTreeWidgetItem* Parts()
    {
        // Compares the item's ID with 8, the same number the tests give GetObjectClassByType() to
        // get the parts. Null if no top-level item has it.
        for (int i = 0; i < topLevelItemCount(); ++i)
            if (NGListView::Item(topLevelItem(i))->GetID() == 8)
                return topLevelItem(i);
        return nullptr;
    }
};

TEST_F(ForgeServices, ThePartMenuOfTheCaseTreeOffersThePlotOfASelectedPartsPlotFile)
{
    NGViewCase* viewCase = Open();
    ASSERT_NE(viewCase, nullptr) << Messages();
    NGObjectClass* parts = viewCase->GetObjectClassManager()->GetObjectClassByType(8);
    ASSERT_NE(parts, nullptr);
    const std::string part = ~parts->GetPropertiesObject(0)->GetName();
    ASSERT_LT(Run("part select \"" + part + "\""), 512u) << Messages();
    PartTree tree(viewCase->GetID());
    tree.Fill();
    ASSERT_NE(tree.Parts(), nullptr);
    ASSERT_GT(tree.Parts()->childCount(), 0);
    const QString entry = QString::fromStdString("Create 2D plot for part (\"" + part + ".xjf\")");
    // Compares the whole text, file name included, so an entry for another part's plot does not
    // count. A null menu is treated as one without actions.
    const auto find = [&entry](QMenu* menu) -> QAction*
    {
        for (QAction* action : menu ? menu->actions() : QList<QAction*>())
            if (action->text() == entry)
                return action;
        return nullptr;
    };
    // The caller owns the menu it is given, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(tree.CreateContextMenu(tree.Parts()->child(0)));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(find(menu.get()), nullptr) << "no plot file beside the results yet";

    const std::string plot = m_dir + "/" + part + ".xjf";
    ASSERT_TRUE(WriteTrack(plot, {{0.0f, 1.0f}, {1.0f, 2.0f}}));
    // The entry is decided when the menu is built, so a new one is needed after the file is
    // written. reset() destroys the old menu, and action pointers taken from it must not be used
    // any more.
    menu.reset(tree.CreateContextMenu(tree.Parts()->child(0)));
    QAction* create = find(menu.get());
    ASSERT_NE(create, nullptr);
    NGProject* project = NGGetProject();
    ASSERT_NE(project, nullptr);
    // Compared as a difference, so plots the project may already hold do not matter.
    const int before = project->GetPlotManager()->GetNumPlots();
    // Runs the action directly, as opening the menu would wait for a user's choice.
    tree.RunMenuAction(create);
    EXPECT_EQ(project->GetPlotManager()->GetNumPlots(), before + 1) << Messages();
}
} // namespace test_forge_services
