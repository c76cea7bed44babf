// The XJF interface's plot slots and precomputed-item flag, on files written
// with the block writers.
#include "XJOCorvexAPIInstance.h"
#include "XJOBoundingBox.h"
#include "XJODataImageManager.h"
#include "XJODataManager.h"
#include "XJORGBImage.h"
#include "XJODataMetaData.h"
#include "XJODatabase.h"
#include "XJOXJF2DPlotBlocks.h"
#include "XJOXJFElementBlock.h"
#include "XJOXJFFaceSetBlock.h"
#include "XJOXJFInterface.h"
#include "XJOXJFNodeBlock.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOXJFParser.h"
#include "XJOXJFPropertiesBlock.h"
#include "XJOXJFStepBlocks.h"
#include "XJOXJFTextureBlock.h"
#include "XJORef.h"

#include "XJFQuadModel.h"
#include "XJFTestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_xjf_interface_plots
{
using namespace XJFTestFiles;

// Every test file starts with this quad model, so the blocks a test adds follow an ordinary model.
// The result says whether writing worked, and callers assert it before they go on.
bool WriteSmallModel(XJFParser& parser)
{
    return XJFQuadModel::WriteQuadModel(parser);
}

// Writes a 2D plot data block with one column per name and two rows. The first failed call clears
// ok, which stops both loops and skips WriteBlock, so the caller sees a single false.
bool WriteTable(XJFParser& parser, int id, const char* name, const std::vector<const char*>& vars)
{
    XJF2DPlotDataBlock b(&parser, id);
    b.SetName(name);
    const int nv = static_cast<int>(vars.size());
    bool ok = b.SetNumVariables(nv);
    for (int i = 0; i < nv; ++i)
        b.SetVariableName(i, vars[i]);
    for (int r = 0; ok && r < 2; ++r)
    {
        ok = b.AddRow();
        // Each value encodes its place as 10 * column + row, so column 0 holds 0, 1 and column 2
        // holds 20, 21. A mixed-up column or row then shows in the numbers.
        for (int i = 0; ok && i < nv; ++i)
            ok = b.SetLastRowValue(i, static_cast<float>(10 * i + r));
    }
    return ok && b.WriteBlock();
}

// Copies the array into a vector so that a whole result can be compared in one EXPECT_EQ. An array
// without items gives an empty vector.
std::vector<float> Floats(const XJFloatArray& a)
{
    return std::vector<float>(a.GetData(), a.GetData() + a.GetNumItems());
}

// Plot indices run over the data blocks first, in file order, and then over the series blocks. The
// file holds table 4, series 4 and table 9 in that order, yet the indices are 0 for "first", 1 for
// "second" and 2 for "curves".
TEST(XjfIfPlots, PlotsAreNumberedDataFirst)
{
    for (Form form : {kText, kBinary})
    {
        SCOPED_TRACE(FormName(form));
        Writer w(form);
        ASSERT_TRUE(WriteSmallModel(w.parser));
        ASSERT_TRUE(WriteTable(w.parser, 4, "first", {"time", "force", "displacement"}));
        {
            // The series block shares ID 4 with the first table on purpose. The lookup of ID 4
            // below must still answer 0, so a data block wins over a series block with the same
            // ID.
            XJF2DPlotSeriesBlock s(&w.parser, 4);
            s.SetName("curves");
            ASSERT_TRUE(s.SetNumSeries(3));
            s.SetSeriesName(2, "third");
            // The arguments are series, x and y. Series 1 stays without points, and series 2 gets
            // (7, 8) and (9, 10), which are read back below.
            ASSERT_TRUE(s.AddPoint(0, 1, 2) && s.AddPoint(2, 7, 8) && s.AddPoint(2, 9, 10));
            ASSERT_TRUE(s.WriteBlock()) << Description(s);
        }
        ASSERT_TRUE(WriteTable(w.parser, 9, "second", {"a", "b"}));
        // The file has to be closed before the interface opens the same path, so that the reader
        // finds all blocks written out.
        ASSERT_TRUE(w.Close());

        XJDataXJFInterface xjf(nullptr);
        ASSERT_TRUE(xjf.Open(OneFile(w.path), nullptr)) << Description(xjf);
        EXPECT_EQ(xjf.GetNumPlots(), 3);
        EXPECT_EQ(xjf.GetPlotIndex(9), 1);
        EXPECT_EQ(xjf.GetPlotIndex(4), 0);
        EXPECT_EQ(xjf.GetPlotIndex(5), -1);
        EXPECT_STREQ(~xjf.GetPlotName(0), "first");
        EXPECT_STREQ(~xjf.GetPlotName(1), "second");
        EXPECT_STREQ(~xjf.GetPlotName(2), "curves");
        // In a table any column can serve as x or as y, so both counts are 3. A series plot has
        // one shared x axis and one y variable per series, hence 1 and 3.
        EXPECT_EQ(xjf.GetPlotNumXVariables(0), 3);
        EXPECT_EQ(xjf.GetPlotNumYVariables(0), 3);
        EXPECT_EQ(xjf.GetPlotNumXVariables(2), 1);
        EXPECT_EQ(xjf.GetPlotNumYVariables(2), 3);
        XJStringArray names = xjf.GetPlotVariableNameList(0);
        ASSERT_EQ(names.GetNumItems(), 3);
        EXPECT_STREQ(~names[2], "displacement");
        names = xjf.GetPlotVariableNameList(2);
        ASSERT_EQ(names.GetNumItems(), 3);
        EXPECT_STREQ(~names[2], "third");

        XJFloatArray x, y;
        // The arguments after the plot index are the x variable and the y variable. Column 0 gives
        // 0, 1 and column 2 gives 20, 21.
        ASSERT_TRUE(xjf.GetPlotValues(0, 0, 2, &x, &y));
        EXPECT_EQ(Floats(x), (std::vector<float>{0, 1}));
        EXPECT_EQ(Floats(y), (std::vector<float>{20, 21}));
        // For a series plot the y index picks the series, and x comes from that series' own
        // points. The arrays still hold the table's values here, so the exact comparison also
        // shows that old contents are replaced.
        ASSERT_TRUE(xjf.GetPlotValues(2, 0, 2, &x, &y));
        EXPECT_EQ(Floats(x), (std::vector<float>{7, 9}));
        EXPECT_EQ(Floats(y), (std::vector<float>{8, 10}));

        // Indices out of range answer nothing.
        for (int bad : {-1, 3, 100})
        {
            SCOPED_TRACE(bad);
            EXPECT_STREQ(~xjf.GetPlotName(bad), "");
            // With three plots, 3 is the first index past the end. The counts answer -1 for a
            // missing plot and not 0, so a caller must not use them as a size unchecked.
            EXPECT_EQ(xjf.GetPlotNumXVariables(bad), -1);
            EXPECT_EQ(xjf.GetPlotNumYVariables(bad), -1);
            EXPECT_EQ(xjf.GetPlotVariableNameList(bad).GetNumItems(), 0);
            EXPECT_EQ(xjf.GetPlotVariableUnitList(bad).GetNumItems(), 0);
            EXPECT_FALSE(xjf.GetPlotValues(bad, 0, 0, &x, &y));
        }
        // The plot exists in these calls, but a variable index does not: 3 is one past the last
        // column or series, and -1 lies before the first.
        EXPECT_FALSE(xjf.GetPlotValues(0, 0, 3, &x, &y));
        EXPECT_FALSE(xjf.GetPlotValues(2, 0, 3, &x, &y));
        EXPECT_FALSE(xjf.GetPlotValues(0, -1, 0, &x, &y));
    }
}

// A curve stored with the ID of a series block gets that series plot's
// values, not those of a data plot at the same position.
TEST(XjfIfPlots, ASeriesBlockIDGivesTheSeriesPlotsIndex)
{
    Writer w(kBinary);
    ASSERT_TRUE(WriteSmallModel(w.parser));
    ASSERT_TRUE(WriteTable(w.parser, 4, "table", {"time", "force"}));
    {
        // No table uses ID 7, so the lookup has to go on to the series blocks. With one table in
        // the file, the first series plot gets index 1 + 0 = 1.
        XJF2DPlotSeriesBlock s(&w.parser, 7);
        s.SetName("curves");
        ASSERT_TRUE(s.SetNumSeries(2));
        // Only series 1 has points, so the values below can't come from series 0 by mistake.
        ASSERT_TRUE(s.AddPoint(1, 5, 6) && s.AddPoint(1, 8, 9));
        ASSERT_TRUE(s.WriteBlock()) << Description(s);
    }
    ASSERT_TRUE(w.Close());
    XJDataXJFInterface xjf(nullptr);
    ASSERT_TRUE(xjf.Open(OneFile(w.path), nullptr)) << Description(xjf);
    EXPECT_EQ(xjf.GetPlotIndex(4), 0);
    const int index = xjf.GetPlotIndex(7);
    EXPECT_EQ(index, 1);
    EXPECT_STREQ(~xjf.GetPlotName(index), "curves");
    XJFloatArray x, y;
    ASSERT_TRUE(xjf.GetPlotValues(index, 0, 1, &x, &y));
    EXPECT_EQ(Floats(x), (std::vector<float>{5, 8}));
    EXPECT_EQ(Floats(y), (std::vector<float>{6, 9}));
}

// The x variables and their units: a table's columns with the units its
// text gives them, a series plot's x axis (without a unit); nothing for a
// plot that is not there.
TEST(XjfIfPlots, XVariablesAreTheColumnsOrTheXAxis)
{
    Writer w(kText);
    ASSERT_TRUE(WriteSmallModel(w.parser));
    {
        // The series block is written ahead of the table, yet the table is plot 0 below, because
        // numbering goes by kind of block before file order.
        XJF2DPlotSeriesBlock s(&w.parser, 3);
        s.SetName("curves");
        s.SetXAxisName("Time");
        ASSERT_TRUE(s.SetNumSeries(2));
        ASSERT_TRUE(s.AddPoint(0, 1, 2) && s.AddPoint(1, 3, 4));
        ASSERT_TRUE(s.WriteBlock()) << Description(s);
    }
    // Units are only ever in hand-written text.
    for (const char* line : {"*2DPLOTDATA 5", "%NAME \"table\"", "%SEPARATOR ,",
                             "%VARIABLE_NAMES", "time,force", "%VARIABLE_UNITS", "s,N", "%DATA",
                             "0,1", "1,4", ""})
        w.parser.WriteLine(XJString(line));
    ASSERT_TRUE(w.Close());

    XJDataXJFInterface xjf(nullptr);
    ASSERT_TRUE(xjf.Open(OneFile(w.path), nullptr)) << Description(xjf);
    ASSERT_EQ(xjf.GetNumPlots(), 2);
    XJStringArray names = xjf.GetPlotVariableNames(0);
    ASSERT_EQ(names.GetNumItems(), 2);
    EXPECT_STREQ(~names[0], "time");
    EXPECT_STREQ(~names[1], "force");
    XJStringArray units = xjf.GetPlotVariableUnits(0);
    ASSERT_EQ(units.GetNumItems(), 2);
    EXPECT_STREQ(~units[0], "s");
    EXPECT_STREQ(~units[1], "N");

    // This call lists x variables, so a series plot answers just its axis name.
    // GetPlotVariableNameList, used in the first test, lists the series names for such a plot
    // instead.
    names = xjf.GetPlotVariableNames(1);
    ASSERT_EQ(names.GetNumItems(), 1);
    EXPECT_STREQ(~names[0], "Time");
    // The missing unit still takes up an entry, an empty string, so names and units have the same
    // length and can be walked with one index.
    units = xjf.GetPlotVariableUnits(1);
    ASSERT_EQ(units.GetNumItems(), 1);
    EXPECT_STREQ(~units[0], "");

    for (int bad : {-1, 2})
    {
        SCOPED_TRACE(bad);
        EXPECT_EQ(xjf.GetPlotVariableNames(bad).GetNumItems(), 0);
        EXPECT_EQ(xjf.GetPlotVariableUnits(bad).GetNumItems(), 0);
    }
}

// Each case writes one internal string and opens the file through the data manager, because the
// flag is read from the metadata of the opened database.
TEST(XjfIfPlots, PrecomputedItemsComeFromInternalStrings)
{
    struct Case
    {
        const char* text;
        bool precomputed;
    };
    // The last case differs from the first by one trailing letter. It must give false, so a
    // keyword has to match as a whole word and not just as a prefix.
    for (const Case& c : {Case{"%CUTPLANE 1\n", true}, Case{"%PARTICLETRACE 2\n", true},
                          Case{"Exported by tests\n", false}, Case{"%CUTPLANES 1\n", false}})
    {
        SCOPED_TRACE(c.text);
        Writer w(kBinary);
        ASSERT_TRUE(WriteSmallModel(w.parser));
        XJFInternalStringBlock s(&w.parser, 1);
        s.SetText(c.text);
        ASSERT_TRUE(s.WriteBlock());
        ASSERT_TRUE(w.Close());
        XJDataManager manager(nullptr);
        XJDatabase* db = manager.OpenDatabase(0, OneFile(w.path), nullptr);
        ASSERT_NE(db, nullptr) << Description(manager);
        EXPECT_EQ(db->GetMetaData()->m_bPreComputedFeatures != 0, c.precomputed);
    }
}

// Three textures cover the three outcomes: "wood.png" is new and gets added, "Snapshot" has
// category 1 and is left out, and "taken.png" is already in the manager, whose own image stays.
TEST(XjfIfTextures, TexturesReachTheImageManagerOnce)
{
    Writer w(kBinary);
    ASSERT_TRUE(WriteSmallModel(w.parser));
    const char* names[3] = {"wood.png", "Snapshot", "taken.png"};
    for (int i = 0; i < 3; ++i)
    {
        XJFTextureBlock t(&w.parser, i + 1);
        t.SetName(names[i]);
        t.SetWidth(2);
        t.SetHeight(1);
        t.SetCategory(i == 1 ? 1 : 0);
        // Two pixels by one at three bytes each make 6 bytes. The values start at 40 * i, so the
        // third texture holds 80 to 85. SetData receives the buffer, and the test does not free it
        // afterwards.
        unsigned char* pixels = new unsigned char[6];
        for (int k = 0; k < 6; ++k)
            pixels[k] = static_cast<unsigned char>(40 * i + k);
        t.SetData(pixels);
        ASSERT_TRUE(t.WriteBlock()) << Description(t);
    }
    ASSERT_TRUE(w.Close());

    XJCorvexAPIInstance instance(1);
    instance.SetDataManager(new XJDataManager(&instance));
    ASSERT_NE(instance.GetDataManager(), nullptr);
    XJDataImageManager* pImages = instance.GetDataManager()->GetImageManager();
    ASSERT_NE(pImages, nullptr);
    // The reference holds the image until the test ends, so the plain pointer stays valid for the
    // comparisons after loading.
    const XJRef<XJRGBImage> pTakenRef(new XJRGBImage());
    XJRGBImage* pTaken = pTakenRef.Get();
    // The image is one pixel wide while the file's "taken.png" is two, so the width check at the
    // end would show if loading had overwritten it.
    ASSERT_TRUE(pTaken->Alloc(1, 1, true));
    pTaken->SetFileName("taken.png");
    ASSERT_GE(pImages->AddImage(pTaken), 0);
    // Counted after the image above was added, so the expected before + 1 stands for "wood.png"
    // alone.
    const int before = pImages->GetNumImages();

    XJDataXJFInterface xjf(&instance);
    ASSERT_TRUE(xjf.Open(OneFile(w.path), nullptr)) << Description(xjf);
    ASSERT_TRUE(xjf.LoadTexturesIntoImageManager()) << Description(xjf);
    ASSERT_EQ(pImages->GetNumImages(), before + 1);
    const XJRGBImage* pWood = pImages->FindImage("wood.png");
    ASSERT_NE(pWood, nullptr);
    EXPECT_EQ(pWood->GetWidth(), 2);
    EXPECT_EQ(pImages->FindImage("Snapshot"), nullptr);
    EXPECT_EQ(pImages->FindImage("taken.png"), pTaken);
    EXPECT_EQ(pTaken->GetWidth(), 1);
    // A second call hands nothing over again.
    pImages->RemoveImage(pWood->GetID());
    ASSERT_TRUE(xjf.LoadTexturesIntoImageManager());
    // The image was removed first because a name already present is skipped. With "wood.png" still
    // in the manager, a repeated load would go unnoticed.
    EXPECT_EQ(pImages->FindImage("wood.png"), nullptr);
}

// Two properties blocks are written from separate groups and read back in one call, which fills a
// parent of type 100 with one sub group per block, in the order written.
TEST(XjfIfProperties, GroupsBecomeSubGroups)
{
    Writer w(kBinary);
    ASSERT_TRUE(WriteSmallModel(w.parser));
    {
        XJRef<XJPropertyGroupAPI> view(new XJPropertyGroupAPI());
        view->SetGroupType(101);
        view->SetTargetID(0, 3);
        view->SetInt(1, 42, false);
        XJFPropertiesBlock a(&w.parser, 1);
        ASSERT_TRUE(a.WritePropertiesBlock(view.Get())) << Description(a);
        const XJRef<XJPropertyGroupAPI> partsRef(new XJPropertyGroupAPI());
        XJPropertyGroupAPI* parts = partsRef.Get();
        parts->SetGroupType(119);
        for (int i = 0; i < parts->GetNumTargetIDs(); ++i)
            parts->SetTargetID(i, 7);
        XJFPropertiesBlock b(&w.parser, 2);
        ASSERT_TRUE(b.WritePropertiesBlock(parts)) << Description(b);
    }
    ASSERT_TRUE(w.Close());
    XJDataXJFInterface xjf(nullptr);
    ASSERT_TRUE(xjf.Open(OneFile(w.path), nullptr)) << Description(xjf);
    XJRef<XJPropertyGroupAPI> g(new XJPropertyGroupAPI());
    ASSERT_TRUE(xjf.GetProperties(g.Get())) << Description(xjf);
    EXPECT_EQ(g->GetId(), 1);
    EXPECT_EQ(g->GetGroupType(), 100);
    ASSERT_EQ(g->GetNumSubGroups(), 2);
    // The cast gives null if the sub group is missing or of another type, so both pointers are
    // asserted before use.
    XJPropertyGroupAPI* first = dynamic_cast<XJPropertyGroupAPI*>(g->GetSubGroup(0));
    XJPropertyGroupAPI* second = dynamic_cast<XJPropertyGroupAPI*>(g->GetSubGroup(1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetInt(1, 0), 42);
    EXPECT_EQ(first->GetTargetID(0), 3);
    EXPECT_EQ(second->GetGroupType(), 119);
    // The loop above put 7 into each target the group reports, yet target 2 is expected as 1 while
    // target 0 keeps its 7. Targets of this group type therefore don't all come back as set.
    EXPECT_EQ(second->GetTargetID(2), 1);
    EXPECT_EQ(second->GetTargetID(0), 7);
    // The pointers first and second own nothing and refer to groups held by g, so they must not be
    // used after this.
    g.Reset();

    // A file without properties blocks answers 0 without an error.
    Writer plain(kBinary);
    ASSERT_TRUE(WriteSmallModel(plain.parser));
    ASSERT_TRUE(plain.Close());
    XJDataXJFInterface other(nullptr);
    ASSERT_TRUE(other.Open(OneFile(plain.path), nullptr));
    const XJRef<XJPropertyGroupAPI> hRef(new XJPropertyGroupAPI());
    XJPropertyGroupAPI* h = hRef.Get();
    // False alone does not mean failure here. A caller has to ask HasError to tell a file without
    // properties from one that could not be read.
    EXPECT_FALSE(other.GetProperties(h));
    EXPECT_FALSE(other.HasError());
}

// A cut-surface group (frame set 5, cut surface 8) whose face-set or node
// block is missing: the error names the block and the cut surface.
TEST(XjfIfProperties, ACutSurfaceMissingItsBlocksIsNamedInTheError)
{
    // Each case breaks one reference and leaves the other intact. Face set 3 is written below and
    // node block 1 is the one it refers to, while 77 and 66 are used by no block this test writes.
    const struct
    {
        int faceSetID;
        int nodesID;
        const char* text;
    } cases[] = {
        {77, 1, "Not able to read IFS block 77 for cut surface 8"},
        {3, 66, "Not able to read Nodes block 66 for cut surface 8"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        Writer w(kBinary);
        ASSERT_TRUE(WriteSmallModel(w.parser));
        {
            // One triangle over the first three nodes. It is written in both cases, so the second
            // gets past the face set and fails at the node block.
            XJFIndexedFaceSetBlock faces(&w.parser, 3);
            faces.SetNodeBlockID(1);
            faces.SetNodeMapping(XJFIndexedFaceSetBlock::kMapNodeIndices);
            const int refs[3] = {0, 1, 2};
            const int starts[1] = {0};
            ASSERT_TRUE(faces.SetPolygons(refs, 3, starts, 1) && faces.WriteBlock())
                << Description(faces);
            XJRef<XJPropertyGroupAPI> cut(new XJPropertyGroupAPI());
            cut->SetGroupType(121);
            cut->SetTargetID(0, 5);
            // Target 1 carries the cut surface ID, which is the 8 that the expected messages end
            // with.
            cut->SetTargetID(1, 8);
            // Property 18007 holds the face set block's ID and 18008 the node block's ID. Writing
            // does not check that these blocks exist; the open succeeds too, and the error comes
            // only from GetProperties.
            cut->SetInt(18007, c.faceSetID, false);
            cut->SetInt(18008, c.nodesID, false);
            XJFPropertiesBlock b(&w.parser, 1);
            ASSERT_TRUE(b.WritePropertiesBlock(cut.Get())) << Description(b);
        }
        ASSERT_TRUE(w.Close());
        XJDataXJFInterface xjf(nullptr);
        ASSERT_TRUE(xjf.Open(OneFile(w.path), nullptr)) << Description(xjf);
        const XJRef<XJPropertyGroupAPI> g(new XJPropertyGroupAPI());
        EXPECT_FALSE(xjf.GetProperties(g.Get()));
        XJError error;
        xjf.GetError(error, false);
        EXPECT_EQ(error.GetCode(), 1200);
        EXPECT_EQ(std::string(~error.GetText()), c.text) << Description(xjf);
    }
}

// Text and compressed files are both used so that IsCompressed is seen to answer false as well as
// true, while the other answers stay the same for both.
TEST(XjfIfQueries, BoxesFlagsAndNewResultIDs)
{
    for (Form form : {kText, kCompressed})
    {
        SCOPED_TRACE(FormName(form));
        Writer w(form);
        ASSERT_TRUE(WriteSmallModel(w.parser));
        ASSERT_TRUE(w.Close());
        XJDataXJFInterface xjf(nullptr);
        ASSERT_TRUE(xjf.Open(OneFile(w.path), nullptr)) << Description(xjf);
        EXPECT_EQ(xjf.IsCompressed(), form == kCompressed);
        EXPECT_TRUE(xjf.HasGeometryBlock());
        XJBoundingBox box;
        // Passing -1 asks for the bounding box without naming a geometry block. An ID such as 77
        // must exist, and the error text then repeats it.
        ASSERT_TRUE(xjf.GetGeometryBoundingBox(-1, &box)) << Description(xjf);
        EXPECT_EQ(box.GetMin().x, 0.0f);
        EXPECT_EQ(box.GetMax().x, 1.0f);
        EXPECT_EQ(box.GetMax().y, 1.0f);
        EXPECT_FALSE(xjf.GetGeometryBoundingBox(77, &box));
        EXPECT_TRUE(Contains(Description(xjf),
                             "Could not find Corvex Geometry Block (*CORVEXGEOMETRY) with id = 77"));
        EXPECT_FALSE(xjf.GetNodeBlockBoundingBox(5, &box));
        // Scalar and vector results count separately: the second scalar ID is 10000001, but the
        // first vector ID is 10000000 again. The failed box queries before this don't stop the
        // interface from handing out IDs.
        EXPECT_EQ(xjf.AddNewScalarResultID(), 10000000);
        EXPECT_EQ(xjf.AddNewScalarResultID(), 10000001);
        EXPECT_EQ(xjf.AddNewVectorResultID(), 10000000);
    }
}

} // namespace test_xjf_interface_plots
