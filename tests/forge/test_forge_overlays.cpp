// The view case's overlays without a picture: the ellipsoid tessellation by
// distance and the frustum test of the tensor overlay, the tensor list's
// ownership, and sensor files read through a plot interface of the test's
// own (columns of any length): required columns, lengths, plots, result
// columns kept at their lengths, the nearest step, and groups added and
// reloaded.
#include "forge_fixtures.h"

#include "app/app_test_env.h"

#include "NGForgeSensorList.h"
#include "NGForgeTensorList.h"
#include "NGGlobals.h"

#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODataModelResults.h"
#include "XJOPartitionerPlanes.h"
#include "XJOXJF2DPlotBlocks.h"
#include "XJOXJFParser.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_forge_overlays
{
using forge_fixtures::WriteText;

// The expected counts fit a straight line in the distance from 3 slices at 100 to 20 at 1, cut to
// a whole number. At 50.5 half of the 17 slices between are added, 3 + 8.5 = 11.5, which gives 11;
// at 25.75 it is 3 + 12.75 = 15.75, which gives 15. Closer than 1 the count stays at 20. Just
// beyond 100 it drops to 0, not to 3.
TEST(ForgeTensorOverlay, TessellationFollowsTheDistance)
{
    // The ellipsoid spans 5 pixels at distance 100 and 500 pixels at 1.
    const struct
    {
        float diameter, distance;
        int slices;
    } cases[] = {
        {0.0f, 50.0f, 3},     // nothing to see: the coarsest sphere
        {1.0f, 100.5f, 0},    // under 5 pixels: not drawn
        {1.0f, 100.0f, 3},    // 5 pixels
        {1.0f, 50.5f, 11},    // half way
        {1.0f, 1.0f, 20},     // 500 pixels
        {1.0f, 0.5f, 20},     // larger still
        {1.0f, 25.75f, 15},   // three quarters of the way
    };
    for (const auto& row : cases)
        EXPECT_EQ(NGForgeTensorList::GetTessellation(row.diameter, row.distance, 100.0f, 1.0f),
                  row.slices)
            << row.distance;
}

// With the plane's normal of length 2, a centre at x = -0.19 gives -0.38 before the division and
// -0.19 after it. Only the divided value lies within the radius of 0.2, so this row fails if the
// division is left out. The rows at -0.19 and -0.21 enclose the radius from both sides.
TEST(ForgeTensorOverlay, FrustumTestUsesAGenerousBoundingSphere)
{
    XJPartitionerPlanes planes;
    XJPartitionPlane keepPositiveX;
    // x >= 0, with a normal of length 2: distances are divided by it.
    keepPositiveX.SetPlane(2.0f, 0.0f, 0.0f, 0.0f);
    ASSERT_GE(planes.AddPlane(keepPositiveX), 0);
    const XJVector principal(0.1f, 0.0f, 0.0f);
    // Radius = 2 * scale * |principal| = 0.2 at scale 1.
    const struct
    {
        float x;
        bool inside;
    } cases[] = {{1.0f, true}, {0.0f, true}, {-0.19f, true}, {-0.21f, false}, {-5.0f, false}};
    for (const auto& row : cases)
        EXPECT_EQ(NGForgeTensorList::IsInFrustum(planes, XJVector(row.x, 0.0f, 0.0f), principal,
                                                 1.0f),
                  row.inside)
            << row.x;
    // Without planes everything is inside.
    XJPartitionerPlanes none;
    // The same kind of point is far outside the plane used above, where x = -5 is already refused,
    // so the answer here comes from the empty plane set alone.
    EXPECT_TRUE(NGForgeTensorList::IsInFrustum(none, XJVector(-9.0f, 0.0f, 0.0f), principal, 1.0f));
}

// The entries and results made with new are never deleted here. Each result passes to its entry
// and each entry to the list, so the test stays free of leaks only while both sides release what
// they were given.
TEST(ForgeTensorOverlay, EntriesAreOwnedAndClearedWithTheirState)
{
    NGForgeTensorList list;
    EXPECT_FALSE(list.HasTensors());
    EXPECT_EQ(list.GetStateID(), -1);
    EXPECT_EQ(list.GetSkip(), 10);
    EXPECT_FLOAT_EQ(list.GetScale(), 0.01f);
    // Add answers with the number of entries taken: 0 for a null pointer, which leaves the list
    // empty, and 1 for a real entry.
    EXPECT_EQ(list.Add(nullptr), 0);
    for (int i = 0; i < 3; ++i)
    {
        NGForgeTensorEntry* entry = new NGForgeTensorEntry;
        entry->SetTensorResult(new XJDataTensorResult);
        // The model ID repeats the loop index, so reading ID 2 back from entry 2 shows that the
        // entries keep the order in which they were added.
        entry->SetModelID(i);
        EXPECT_EQ(list.Add(entry), 1);
    }
    list.SetStateID(7);
    EXPECT_TRUE(list.HasTensors());
    EXPECT_EQ(list.GetNumEntries(), 3);
    EXPECT_EQ(list.GetEntry(2)->GetModelID(), 2);
    // Three entries have the indexes 0 to 2, so 3 is the first one past the end and gives null
    // instead of reading outside the list.
    EXPECT_EQ(list.GetEntry(3), nullptr);
    // A skip below 1 would never advance.
    list.SetSkip(0);
    EXPECT_EQ(list.GetSkip(), 1);
    // Clearing drops the state ID together with the entries: the 7 set above goes back to -1, the
    // value of a new list.
    list.Clear();
    EXPECT_FALSE(list.HasTensors());
    EXPECT_EQ(list.GetStateID(), -1);
    // The list and its entries are freed by their owners (the leak check
    // would catch an entry left behind).
    NGForgeTensorEntry* last = new NGForgeTensorEntry;
    last->SetTensorResult(new XJDataTensorResult);
    // The second result replaces the first inside the same entry, so the entry has to free the
    // first one at this point; nobody else holds a pointer to it.
    last->SetTensorResult(new XJDataTensorResult);
    list.Add(last);
}

// -- sensor files ------------------------------------------------------------------------

// "*.sensor": a line "plots N" (1 when absent), then one line per column:
// its name ("-" for an empty one) and its values.
class SensorInterface : public XJDataInterface
{
  public:
    enum
    {
        kKind = 9803
    };
    SensorInterface() : XJDataInterface(kKind, nullptr) {}
    XJDataInterfaceInfo GetInterfaceInfo() const override
    {
        return XJDataInterfaceInfo("Sensor", "Sensor", "*.sensor");
    }
    // Only the first name is looked at, and the ending is compared with its case. More than 7
    // characters are needed, so a bare ".sensor" is refused, as is an empty list.
    bool IsKnownDatabaseType(const XJStringArray& files) override
    {
        const std::string name = files.GetNumItems() ? ~files[0] : "";
        return name.size() > 7 && name.compare(name.size() - 7, 7, ".sensor") == 0;
    }
    XJDataInterface* CreateInstance(XJCorvexAPIInstance*) override { return new SensorInterface; }
    // Blank lines are skipped, and an empty file opens successfully with no columns. Rejecting
    // such a file is therefore left to the sensor that loads it, which is what the table of loads
    // below relies on.
    bool Open(const XJStringArray& files, XJProgress*) override
    {
        std::ifstream in(~files[0]);
        if (!in)
            return false;
        std::string line;
        while (std::getline(in, line))
        {
            std::istringstream words(line);
            std::string name;
            if (!(words >> name))
                continue;
            if (name == "plots")
            {
                words >> m_plots;
                continue;
            }
            m_names.push_back(name == "-" ? "" : name);
            // A column is started for every name before its values are read, even when the line
            // has none. This keeps m_names and m_columns equally long, so an index into the name
            // list is also valid for the values.
            m_columns.emplace_back();
            float v;
            // Reading ends at the first word that is not a number or at the end of the line, so
            // each column gets its own length.
            while (words >> v)
                m_columns.back().push_back(v);
        }
        return SetOpened();
    }
    bool GetMetaData(XJDatabaseMetaData*, XJProgress*) override { return true; }
    int GetNumPlots() override { return m_plots; }
    // Only plot 0 has names. With "plots 2" the second plot is counted but its list is empty.
    XJStringArray GetPlotVariableNameList(int plot) override
    {
        XJStringArray names;
        for (size_t i = 0; plot == 0 && i < m_names.size(); ++i)
            names.Add(m_names[i].c_str());
        return names;
    }
    // The two columns may have different lengths and may even be the same column; each array takes
    // the length of its own column. A plot or column out of range returns false before either
    // array is touched.
    bool GetPlotValues(int plot, int a, int b, XJFloatArray* va, XJFloatArray* vb) override
    {
        if (plot != 0 || a < 0 || b < 0 || size_t(a) >= m_columns.size() ||
            size_t(b) >= m_columns.size())
            return false;
        Fill(m_columns[size_t(a)], *va);
        Fill(m_columns[size_t(b)], *vb);
        return true;
    }

  private:
    static void Fill(const std::vector<float>& values, XJFloatArray& out)
    {
        // The array is emptied first, so values from an earlier call cannot stay behind a shorter
        // column. Setting the item at the current count then appends.
        out.Free();
        for (float v : values)
            out.SetGrow(out.GetNumItems(), v);
    }
    int m_plots = 1;
    std::vector<std::string> m_names;
    std::vector<std::vector<float>> m_columns;
};

// Each test gets new managers with the sensor interface registered, so that a sensor can find a
// reader for the "*.sensor" files written into the temporary folder.
class SensorFiles : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        APP_TEST_REQUIRE_APP();
        m_managers.reset(new app_test_env::ManagersScope);
        APP_TEST_REQUIRE_MANAGERS(*m_managers);
        // The interface goes into the data manager's directory, so the managers have to exist
        // before this line. The new object is handed over and not deleted here.
        ASSERT_TRUE(NGGetDataManager()->GetInterfaceDirectory()->AddInterface(new SensorInterface));
    }
    void TearDown() override { m_managers.reset(); }

    // A failed write is recorded but the path is still returned, which lets the call stand inside
    // Load(...). Writing the same name again replaces the file, as the table of loads does with
    // "case.sensor".
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = m_folder.Path(name);
        EXPECT_TRUE(WriteText(path, text));
        return path;
    }

    corvex_test::TempFolder m_folder{"forge_sensor_"};
    std::unique_ptr<app_test_env::ManagersScope> m_managers;
};

// X is ten times TIME, so a position tells which step it came from. The times are unevenly spaced,
// and the text ends with a line break so that tests can append further columns.
const char* kTrack = "TIME 0 1 1.5 2\n"
                     "X 0 10 15 20\nY 1 2 3 4\nZ 5 6 7 8\n";

// TIME, X, Y and Z are required in any case of letters and have to be equally long. STEP may be
// absent, but when present it needs one number per time. Exactly one plot is accepted, and four
// empty columns still make a valid sensor without steps.
TEST_F(SensorFiles, LoadTable)
{
    const struct
    {
        const char* text;
        bool loads;
    } cases[] = {
        {"time 0 1\nx 1 2\ny 3 4\nz 5 6\n", true},
        {"Time 0 1\nX 1 2\nY 3 4\n", false},                          // no Z
        {"TIME 0 1 2 3 4\nX 0 0 0 0 0\nY 0 0 0 0 0\nZ 0 0 0 0 0\n"
         "STEP 1 2 3 4\n", false},                                     // 5 steps, 4 numbers
        {"plots 2\nTIME 0 1\nX 1 2\nY 3 4\nZ 5 6\n", false},           // two plots
        {"plots 0\nTIME 0 1\nX 1 2\nY 3 4\nZ 5 6\n", false},
        {"TIME 0 1\nX 1\nY 3 4\nZ 5 6\n", false},                     // X shorter than TIME
        {"TIME 0 1\nX 1 2\nY 3 4\nZ 5 6 7\n", false},                 // Z longer
        {"", false},                                                   // no columns
        {"TIME\nX\nY\nZ\n", true},                                     // no steps at all
    };
    for (const auto& row : cases)
    {
        NGForgeSensor sensor;
        EXPECT_EQ(sensor.Load(Write("case.sensor", row.text).c_str()), row.loads) << row.text;
    }
    // The text is the same track that loads under a ".sensor" name, so here the file name alone
    // causes the refusal. The missing file has a fitting name and fails when it is opened.
    NGForgeSensor unknown;
    EXPECT_FALSE(unknown.Load(Write("track.txt", kTrack).c_str()));
    EXPECT_FALSE(unknown.Load(m_folder.Path("missing.sensor").c_str()));
}

TEST_F(SensorFiles, ColumnsStepsAndPositions)
{
    NGForgeSensor sensor;
    ASSERT_TRUE(sensor.Load(Write("a.sensor", std::string(kTrack) +
                                                   "Temperature 100 200 300 400\n"
                                                   "STEP 0 5.9 10 15\n"
                                                   "- 9 9 9 9\n"
                                                   "Strain 1 2 3 4\n")
                                .c_str()));
    ASSERT_EQ(sensor.GetTimes().GetNumItems(), 4);
    // A position is put together from three columns: the third values of X, Y and Z are 15, 3 and
    // 7.
    EXPECT_FLOAT_EQ(sensor.GetPositions()[2].x, 15.0f);
    EXPECT_FLOAT_EQ(sensor.GetPositions()[2].y, 3.0f);
    EXPECT_FLOAT_EQ(sensor.GetPositions()[2].z, 7.0f);
    ASSERT_EQ(sensor.GetSteps().GetNumItems(), 4);
    EXPECT_EQ(sensor.GetSteps()[1], 5); // cut, not rounded
    // Result columns in file order, an empty name among them; odd counts
    // read the last column alone.
    ASSERT_EQ(sensor.GetNumColumns(), 3);
    EXPECT_STREQ(~sensor.GetColumn(0)->m_sName, "Temperature");
    // The index counts all columns of the file, not just the result columns. TIME, X, Y and Z take
    // 0 to 3, so Temperature is 4 although it is result column 0.
    EXPECT_EQ(sensor.GetColumn(0)->m_iIndex, 4);
    EXPECT_STREQ(~sensor.GetColumn(1)->m_sName, "");
    EXPECT_FLOAT_EQ(sensor.GetColumn(2)->m_values[3], 4.0f);
    // The search ignores case but compares whole names, so a leading part such as "Temp" finds
    // nothing.
    EXPECT_EQ(sensor.FindColumn("TEMPERATURE"), sensor.GetColumn(0));
    EXPECT_EQ(sensor.FindColumn("Temp"), nullptr);

    // Loading again replaces; a failed load leaves nothing half read.
    ASSERT_TRUE(sensor.Load(m_folder.Path("a.sensor").c_str()));
    EXPECT_EQ(sensor.GetNumColumns(), 3);
    // This file has everything but Z. The sensor still holds the columns of the load before, and
    // all four kinds of data have to be gone after the failure.
    EXPECT_FALSE(sensor.Load(Write("noz.sensor", "TIME 0\nX 0\nY 0\nTemperature 1\n").c_str()));
    EXPECT_EQ(sensor.GetNumColumns(), 0);
    EXPECT_EQ(sensor.GetTimes().GetNumItems(), 0);
    EXPECT_EQ(sensor.GetPositions().GetNumItems(), 0);
    EXPECT_EQ(sensor.GetSteps().GetNumItems(), 0);
}

// Result columns are read as they are: shorter and longer than the steps.
TEST_F(SensorFiles, ResultColumnsKeepTheirLengths)
{
    NGForgeSensor sensor;
    ASSERT_TRUE(sensor.Load(Write("short.sensor", std::string(kTrack) +
                                                       "Temperature 100 200\n"
                                                       "Pressure 1 2 3 4\n"
                                                       "Long 1 2 3 4 5 6\n")
                                .c_str()));
    ASSERT_EQ(sensor.GetTimes().GetNumItems(), 4);
    ASSERT_EQ(sensor.GetNumColumns(), 3);
    const struct
    {
        const char* name;
        int count;
        float last;
    } columns[] = {{"Temperature", 2, 200.0f}, {"Pressure", 4, 4.0f}, {"Long", 6, 6.0f}};
    for (int i = 0; i < 3; ++i)
    {
        const NGForgeSensorColumn* column = sensor.GetColumn(i);
        EXPECT_STREQ(~column->m_sName, columns[i].name);
        // The count is asserted before the last value is read, because the next line indexes with
        // count - 1.
        ASSERT_EQ(column->m_values.GetNumItems(), columns[i].count) << columns[i].name;
        EXPECT_FLOAT_EQ(column->m_values[columns[i].count - 1], columns[i].last);
    }
    EXPECT_EQ(sensor.FindColumn("Temperature"), sensor.GetColumn(0));
}

// An XJF file of the engine's own writer with one plot table per entry of
// `tables` (each a list of column names; values 10 * row + column).
bool WriteXjfPlots(const std::string& path, const std::vector<std::vector<std::string>>& tables,
                   bool binary)
{
    XJFParser parser;
    parser.SetOutputFileName(path.c_str());
    if (!parser.CreateOutputFile(binary, false))
        return false;
    bool ok = true;
    for (size_t t = 0; t < tables.size() && ok; ++t)
    {
        // Block numbers start at 1, while the tables are counted from 0.
        XJF2DPlotDataBlock block(&parser, int(t) + 1);
        block.SetName("sensor");
        const int columns = int(tables[t].size());
        // The number of variables is set before any name or row, since both are addressed by
        // column.
        ok = block.SetNumVariables(columns);
        for (int k = 0; ok && k < columns; ++k)
            ok = block.SetVariableName(k, tables[t][size_t(k)].c_str());
        for (int r = 0; ok && r < 3; ++r)
        {
            // A row has to be added before its values, which go to the row added last. Row 2,
            // column 1 receives 10 * 2 + 1 = 21.
            ok = block.AddRow();
            for (int k = 0; ok && k < columns; ++k)
                ok = block.SetLastRowValue(k, float(10 * r + k));
        }
        ok = ok && block.WriteBlock();
    }
    // Closing stands first in the condition so that the output file is closed even when a block
    // failed.
    return parser.CloseOutputFile() && ok;
}

// The expected values follow from 10 * row + column. Time is column 1, so its third value is 21; Z
// is column 4, so its second is 14; Step is column 0, giving 20 in row 2; Temperature is column 5,
// giving 15 in row 1.
TEST_F(SensorFiles, XjfPlotTablesLoad)
{
    for (bool binary : {false, true})
    {
        SCOPED_TRACE(binary ? "binary" : "text");
        const std::string one = m_folder.Path(binary ? "one_b.xjf" : "one_t.xjf");
        ASSERT_TRUE(WriteXjfPlots(one, {{"Step", "Time", "X", "Y", "Z", "Temperature"}}, binary));
        NGForgeSensor sensor;
        ASSERT_TRUE(sensor.Load(one.c_str()));
        ASSERT_EQ(sensor.GetTimes().GetNumItems(), 3);
        EXPECT_FLOAT_EQ(sensor.GetTimes()[2], 21.0f);
        EXPECT_FLOAT_EQ(sensor.GetPositions()[1].z, 14.0f);
        EXPECT_EQ(sensor.GetSteps()[2], 20);
        ASSERT_EQ(sensor.GetNumColumns(), 1);
        EXPECT_FLOAT_EQ(sensor.GetColumn(0)->m_values[1], 15.0f);

        const std::string two = m_folder.Path(binary ? "two_b.xjf" : "two_t.xjf");
        // Either table would be enough for a sensor by itself; it is the second plot that makes
        // the load fail.
        ASSERT_TRUE(WriteXjfPlots(two, {{"TIME", "X", "Y", "Z"}, {"TIME", "X", "Y", "Z"}}, binary));
        NGForgeSensor twoPlots;
        EXPECT_FALSE(twoPlots.Load(two.c_str()));
    }
}

// The recorder makes itself the receiver of drawn spheres for as long as it lives. There is one
// receiver at a time: a later recorder takes over from an earlier one, and destroying any of them
// leaves none set.
class SphereRecorder : public NGForgeSphereSink
{
  public:
    SphereRecorder() { NGForgeSetSphereSink(this); }
    ~SphereRecorder() override { NGForgeSetSphereSink(nullptr); }
    void Sphere(const XJVector& centre, float radius, const unsigned char* rgb) override
    {
        centres.push_back(centre);
        radii.push_back(radius);
        // The three colour bytes are packed as 0xRRGGBB so that one comparison checks them all.
        colours.push_back((rgb[0] << 16) | (rgb[1] << 8) | rgb[2]);
    }
    std::vector<XJVector> centres;
    std::vector<float> radii;
    std::vector<int> colours;
};

// Times before the first step or after the last take the nearest end, so -4 gives step 0 and 99
// gives step 3. The sphere that is drawn has to sit at the step that FindNearestStep names.
TEST_F(SensorFiles, TheNearestStepIsDrawn)
{
    NGForgeSensor sensor;
    ASSERT_TRUE(sensor.Load(Write("t.sensor", kTrack).c_str()));
    // 1.25 lies 0.25 from both 1.0 and 1.5: the first of them wins.
    const struct
    {
        float time;
        int step;
    } cases[] = {{1.25f, 1}, {1.3f, 2}, {-4.0f, 0}, {99.0f, 3}, {1.5f, 2}};
    const unsigned char cyan[3] = {0, 255, 255};
    for (const auto& row : cases)
    {
        EXPECT_EQ(sensor.FindNearestStep(row.time), row.step) << row.time;
        SphereRecorder spheres;
        sensor.Draw(nullptr, cyan, 2.0f, nullptr, nullptr, row.time);
        ASSERT_EQ(spheres.centres.size(), 1u) << row.time;
        EXPECT_FLOAT_EQ(spheres.centres[0].x, sensor.GetPositions()[row.step].x) << row.time;
        EXPECT_FLOAT_EQ(spheres.radii[0], 2.0f);
        EXPECT_EQ(spheres.colours[0], 0x00ffff);
    }
    SphereRecorder all;
    // The largest float is not treated as a time to search for: it draws every step, four spheres
    // for this track.
    sensor.Draw(nullptr, cyan, 1.0f, nullptr, nullptr, 3.4028235e38f);
    ASSERT_EQ(all.centres.size(), 4u);
    EXPECT_FLOAT_EQ(all.centres[3].x, 20.0f);

    NGForgeSensor empty;
    ASSERT_TRUE(empty.Load(Write("e.sensor", "TIME\nX\nY\nZ\n").c_str()));
    // This recorder replaces the one still alive above, so an unwanted sphere would arrive here. A
    // sensor without steps has no nearest step to draw.
    SphereRecorder none;
    empty.Draw(nullptr, cyan, 1.0f, nullptr, nullptr, 1.0f);
    EXPECT_TRUE(none.centres.empty());
}

TEST_F(SensorFiles, GroupsAreAddedWholeOrNotAtAll)
{
    NGForgeSensorList list;
    EXPECT_EQ(list.GetNextGroupNumber(), 1);
    XJStringArray files;
    files.Add(Write("a.sensor", kTrack).c_str());
    files.Add(Write("b.sensor", "TIME 0\nX 1\nY 2\n").c_str());
    // The second file has no Z. The first one is good, yet no group is left behind, not even one
    // with that single sensor.
    EXPECT_FALSE(list.AddSensor(files, "Group 1"));
    EXPECT_EQ(list.GetNumGroups(), 0);

    XJStringArray good;
    good.Add(files[0]);
    good.Add(Write("c.sensor", kTrack).c_str());
    ASSERT_TRUE(list.AddSensor(good, "Group 1"));
    ASSERT_TRUE(list.AddSensor(XJStringArray(), "Empty"));
    ASSERT_EQ(list.GetNumGroups(), 2);
    // The pointer is used again after both reloads, so a reload has to refill the sensors inside
    // the group and not replace the group.
    NGForgeSensorGroup* group = list.GetGroup(0);
    EXPECT_STREQ(~group->GetName(), "Group 1");
    EXPECT_EQ(group->GetNumSensors(), 2);
    EXPECT_EQ(list.GetGroup(1)->GetNumSensors(), 0);
    EXPECT_EQ(list.GetGroup(2), nullptr);
    EXPECT_EQ(list.GetGroup(-1), nullptr);
    // The defaults of a new group.
    EXPECT_TRUE(group->IsVisible());
    EXPECT_FALSE(group->GetShowAllSteps());
    EXPECT_TRUE(group->IsRelative());
    EXPECT_FLOAT_EQ(group->GetRadius(), 0.005f);
    EXPECT_EQ(group->GetColor()[0], 0);
    EXPECT_EQ(group->GetColor()[1], 255);
    EXPECT_EQ(group->GetColor()[2], 255);

    // A file that changed is read again; one that went makes the reload
    // fail, with that sensor emptied.
    ASSERT_TRUE(WriteText(~good[1], "TIME 0 1\nX 7 8\nY 0 0\nZ 0 0\n"));
    // Reload goes back to the paths the group was made from. The second sensor shrinks from four
    // steps to two.
    EXPECT_TRUE(list.Reload());
    EXPECT_EQ(group->GetSensor(1)->GetTimes().GetNumItems(), 2);
    std::remove(~good[1]);
    EXPECT_FALSE(list.Reload());
    EXPECT_EQ(group->GetSensor(1)->GetTimes().GetNumItems(), 0);

    // An index past the end is ignored. Removing group 0 afterwards moves "Empty" to the front,
    // and the group pointer above may not be used any more.
    list.RemoveGroup(5);
    EXPECT_EQ(list.GetNumGroups(), 2);
    list.RemoveGroup(0);
    ASSERT_EQ(list.GetNumGroups(), 1);
    EXPECT_STREQ(~list.GetGroup(0)->GetName(), "Empty");
}
} // namespace test_forge_overlays
