// The model export of a view (not the polygon model): the scalar and vector
// results its derived objects use go into the file beside the fringes, the
// results are left out when they are switched off, and only the sets the
// view shows are written.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOCorvexAPIInstance.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataSets.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJODisplayManager.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetManager.h"
#include "XJOGlobals.h"
#include "XJOStringArray.h"
#include "XJOTrace.h"
#include "XJOView.h"
#include "XJOViewManager.h"
#include "XJOXJFBlocks.h"
#include "XJOXJFExport.h"
#include "XJOXJFParser.h"
#include "XJOXJFResultBlock.h"
#include "XJOXJFSetBlocks.h"
#include "XJOXJFStepBlocks.h"

#include "corvex_test_env.h"
#include "gl_test_util.h"

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test_gl_xjf_view_export_model
{

// Two quads with two element scalars, a node vector and two element sets.
const char* const kModel = "*XJF-1.00\n"
                           "\n"
                           "*NODES 1\n"
                           "%WITH_ID\n"
                           "1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n5 2 0 0\n6 2 1 0\n"
                           "\n"
                           "*ELEMENTS 1\n"
                           "%NODES #1\n"
                           "%NAME \"Quads\"\n"
                           "%WITH_ID\n"
                           "%MAP_NODE_IDS\n"
                           "%PART_ID 1\n"
                           "%QUADS\n"
                           "11 1 2 3 4\n12 2 5 6 3\n"
                           "\n"
                           "*RESULTS 5\n"
                           "%DIMENSION 1\n"
                           "%PER_ELEMENT #1\n"
                           "1.5\n2.5\n"
                           "\n"
                           "*RESULTS 6\n"
                           "%DIMENSION 1\n"
                           "%PER_ELEMENT #1\n"
                           "30\n40\n"
                           "\n"
                           "*RESULTS 7\n"
                           "%DIMENSION 3\n"
                           "%PER_NODE #1\n"
                           "1 0 0\n2 0 0\n3 0 0\n4 0 0\n5 0 0\n6 0 0\n"
                           "\n"
                           "*CORVEXSCALAR 2\n"
                           "%NAME \"Stress\"\n"
                           "%STEP 1\n"
                           "5\n"
                           "\n"
                           "*CORVEXSCALAR 3\n"
                           "%NAME \"Strain\"\n"
                           "%STEP 1\n"
                           "6\n"
                           "\n"
                           "*CORVEXVECTOR 4\n"
                           "%NAME \"Flow\"\n"
                           "%STEP 1\n"
                           "7\n"
                           "\n"
                           "*SET 1\n"
                           "%NAME \"Left\"\n"
                           "%SET_ID 7\n"
                           "%ELEMENT_SET\n"
                           "%MAP_ITEM_INDICES\n"
                           "%BLOCK #1\n"
                           "1\n"
                           "\n"
                           "*SET 2\n"
                           "%NAME \"Right\"\n"
                           "%SET_ID 8\n"
                           "%ELEMENT_SET\n"
                           "%MAP_ITEM_INDICES\n"
                           "%BLOCK #1\n"
                           "1\n"
                           "\n"
                           "*CORVEXGEOMETRY 1\n"
                           "%NAME \"Quad model\"\n"
                           "%STEP 1\n"
                           "%ELEMENTS\n"
                           "1\n";

// Fixture with a view that uses every result of the file in a different role: scalar 2 as fringe,
// scalar 3 as iso surface, vector 4 mapped onto that surface. Both element sets are loaded but
// only set 8 is visible. Tests export through Export, which leaves the parsed file in m_parsed for
// them to inspect.
class GlXjfViewExportModel : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        m_threading = XJAPIGetMultiThreading();
        XJAPISetMultiThreading(false);
        ASSERT_TRUE(m_instance.Init(gl_test_util::TestDisplay()));
        m_view = new XJView(0);
        ASSERT_EQ(m_instance.GetDisplayManager()->GetViewManager()->AddView(m_view), 0);
        const std::string path = m_folder.Path("quads.xjf");
        {
            // Closed at the end of this scope, so the file is complete before the database opens
            // it.
            std::ofstream out(path);
            out << kModel;
        }
        XJStringArray names;
        names.Add(path.c_str());
        XJDatabase* database = m_instance.GetDataManager()->OpenDatabase(1, names, nullptr);
        ASSERT_NE(database, nullptr);
        const XJDatabaseMetaData* meta = database->GetMetaData();
        ASSERT_GE(meta->m_apStateInfo.GetNumItems(), 1);
        // The counts confirm that Stress, Strain and Flow were all recognised; their IDs 2, 3 and
        // 4 are used below.
        ASSERT_EQ(meta->m_apScalarInfo.GetNumItems(), 2);
        ASSERT_EQ(meta->m_apVectorInfo.GetNumItems(), 1);

        XJFrameSet* frameSet = new XJFrameSet;
        // The same 0 is passed to GenerateDisplayModels below to pick this frame set.
        frameSet->SetID(0);
        XJFrameSetManager* frameSets = m_instance.GetDisplayManager()->GetFrameSetManager();
        frameSets->m_apFrameSets.Add(frameSet);
        m_view->AddFrameSet(frameSet);
        XJFrameGenerator* generator = frameSet->GetFrameGenerator();
        generator->SetDatabaseID(database->GetID());
        XJIntArray models;
        meta->GetFEMModelIDs(&models);
        generator->SetFEMModelIDs(models);
        generator->SetStateID(meta->m_apStateInfo[0]->GetID());
        // Scalar 2 is Stress, the one result shown as a fringe.
        generator->SetFringeResultID(XJResultID(2, -1));
        XJIntArray shown;
        // 8 is the %SET_ID of the set named Right, not its block number, which is 2.
        shown.Add(8);
        ASSERT_TRUE(generator->SetVisibleSetIDs(shown));
        // An iso surface of the strain carrying the flow: results no part
        // shows, which a model export must still carry.
        XJIsoSurfaceManager* isoSurfaces = frameSet->GetIsoSurfaceManager();
        // The new surface must land at index 0, because the next two calls address it by that
        // index.
        ASSERT_EQ(isoSurfaces->Add(1), 0);
        isoSurfaces->GetIsoSurface(0)->SetIsoResultID(XJResultID(3, -1));
        // Flow is reached only through this mapping, so its presence in the exported file proves
        // that mapped results are collected too.
        isoSurfaces->SetMapVectorResultID(0, XJResultID(4, -1));
        XJIntArray ids;
        ids.Add(0);
        // Generated after the fringe, the visible set and the iso surface are chosen, so that the
        // display model is built with all of them.
        ASSERT_TRUE(frameSets->GenerateDisplayModels(ids));
        m_instance.GetDisplayManager()->GetViewManager()->ValidateCurrentFrames();
        // Both sets loaded (the geometry is in by now); the view shows one.
        XJIntArray sets;
        sets.Add(7);
        sets.Add(8);
        ASSERT_TRUE(database->AddSets(sets));
        // With both sets known to be loaded, a file that lacks set 7 shows that the exporter chose
        // by visibility and did not merely find one set.
        ASSERT_EQ(database->GetSetManager()->GetNumSets(), 2);
    }
    // Runs even after a failed SetUp assertion, so the changed global setting does not leak into
    // later tests.
    void TearDown() override { XJAPISetMultiThreading(m_threading); }

    // Exports the view as a model with the settings the callback leaves.
    template <class F> bool Export(const std::string& leaf, F adjust)
    {
        // Returns false when either the export or the parsing fails, so one ASSERT_TRUE in the
        // caller covers both. After a failed export m_parsed still holds the file of the previous
        // call, if there was one.
        const std::string path = m_folder.Path(leaf);
        XJFExExporter exporter;
        exporter.settings.fileName = path.c_str();
        // Called after the file name is set and just before the export, so the callback has the
        // last word on the settings.
        adjust(exporter.settings);
        if (!exporter.Export(m_view, nullptr, true))
            return false;
        // Destroys the parser of the previous call, so callers fetch their blocks anew after each
        // Export.
        m_parsed.reset(new XJFParser(nullptr, path.c_str()));
        m_parsed->SetQuickScan(false);
        return m_parsed->ParseFile(nullptr);
    }
    // The values of the one block each result's step lists, by step-block
    // name.
    template <class Steps>
    std::map<std::string, XJFResultBlock*> ResultsOf(int stepType)
    {
        // Follows the links in the file from a step block to the result block it lists. In the
        // source text, for example, CORVEXSCALAR 3 named Strain lists block 6, which holds 30 and
        // 40. Anything that cannot be followed is left out silently, so callers must check size or
        // count before they use an entry.
        std::map<std::string, XJFResultBlock*> found;
        for (int i = 0; i < m_parsed->GetNumBlocks(stepType); ++i)
        {
            auto* steps = dynamic_cast<Steps*>(m_parsed->GetBlock(stepType, i));
            // Index 0 is the first step. A step with no result block or with several is skipped,
            // since the map has room for one block per name.
            if (!steps || !steps->ReadBlock() || steps->GetNumResultBlocks(0) != 1)
                continue;
            auto* values = dynamic_cast<XJFResultBlock*>(
                m_parsed->FindBlock(XJF_BLOCK_RESULTS, steps->GetResultBlockID(0, 0)));
            // Keyed by name, so two blocks of the same name would leave a single entry, the later
            // one.
            if (values && values->ReadBlock())
                found[~steps->GetName()] = values;
        }
        return found;
    }

    // Declared before the instance and the parser, so it is destroyed after both and outlasts
    // their use of its files.
    corvex_test::TempFolder m_folder{"xjfviewmodel"};
    bool m_threading = true;
    XJCorvexAPIInstance m_instance{1};
    XJView* m_view = nullptr; // the manager's
    // Holds the file of the latest Export; null until the first one succeeds.
    std::unique_ptr<XJFParser> m_parsed;
};

// Before, only the fringe (and contour) result went out, so the iso
// surface could not be made again from the file.
TEST_F(GlXjfViewExportModel, TheResultsOfDerivedObjectsGoWithTheFringes)
{
    // Text and binary must carry the same results, so the same checks run on both.
    for (bool binary : {false, true})
    {
        SCOPED_TRACE(binary ? "binary" : "text");
        ASSERT_TRUE(Export(binary ? "model.xjf" : "model.txt.xjf",
                           [&](XJFExportSettings& s) { s.binary = binary; }));
        auto scalars = ResultsOf<XJFCorvexScalarBlock>(XJF_BLOCK_CORVEXSCALAR);
        // Stress comes from the fringe and Strain from the iso surface; the exact size also rules
        // out further scalars.
        ASSERT_EQ(scalars.size(), 2u);
        ASSERT_EQ(scalars.count("Stress"), 1u);
        ASSERT_EQ(scalars.count("Strain"), 1u);
        // Safe to index only because the counts were asserted above: operator[] on a missing name
        // would insert a null pointer, which is then dereferenced.
        const XJFloatArray& strain = scalars["Strain"]->GetValues();
        // One value for each of the two elements, although the view shows only set 8: the visible
        // set does not cut down the results.
        ASSERT_EQ(strain.GetNumItems(), 2);
        EXPECT_FLOAT_EQ(strain[0], 30.0f);
        EXPECT_FLOAT_EQ(strain[1], 40.0f);
        EXPECT_FLOAT_EQ(scalars["Stress"]->GetValues()[1], 2.5f);

        auto vectors = ResultsOf<XJFCorvexVectorBlock>(XJF_BLOCK_CORVEXVECTOR);
        ASSERT_EQ(vectors.count("Flow"), 1u);
        const XJVectorArray& flow = vectors["Flow"]->GetVectors();
        // One vector per node. The sixth belongs to node 6, whose x component in the source is 6.
        ASSERT_EQ(flow.GetNumItems(), 6);
        EXPECT_FLOAT_EQ(flow[5].x, 6.0f);
    }
}

// With results off, the step blocks and the value blocks they point to must both be gone, so no
// reference is left dangling, while the geometry stays.
TEST_F(GlXjfViewExportModel, ResultsSwitchedOffAreLeftOut)
{
    ASSERT_TRUE(Export("geometry.xjf", [](XJFExportSettings& s) { s.exportResults = false; }));
    EXPECT_EQ(m_parsed->GetNumBlocks(XJF_BLOCK_CORVEXSCALAR), 0);
    EXPECT_EQ(m_parsed->GetNumBlocks(XJF_BLOCK_CORVEXVECTOR), 0);
    EXPECT_EQ(m_parsed->GetNumBlocks(XJF_BLOCK_RESULTS), 0);
    // Shows that the export still wrote the mesh, which the zero counts alone would not prove.
    EXPECT_EQ(m_parsed->GetNumBlocks(XJF_BLOCK_ELEMENTS), 1);
}

// Before, a view export wrote no sets at all.
TEST_F(GlXjfViewExportModel, OnlyTheSetsTheViewShowsAreWritten)
{
    // One combination of the two set switches, with the set IDs expected in the file in the order
    // they are written.
    struct Case
    {
        const char* name;
        bool exportSets;
        bool allSets;
        std::vector<int> setIDs;
    };
    // By default only visible set 8 goes out; asking for all sets adds 7; with sets switched off
    // the list is empty and the loop below has nothing to visit.
    for (const Case& c : {Case{"shown.xjf", true, false, {8}}, Case{"all.xjf", true, true, {7, 8}},
                          Case{"none.xjf", false, false, {}}})
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Export(c.name,
                           [&](XJFExportSettings& s)
                           {
                               s.exportSets = c.exportSets;
                               s.exportAllSets = c.allSets;
                           }));
        std::vector<int> written;
        for (int i = 0; i < m_parsed->GetNumBlocks(XJF_BLOCK_SET); ++i)
        {
            auto* set = dynamic_cast<XJFSetBlock*>(m_parsed->GetBlock(XJF_BLOCK_SET, i));
            // Asserted inside the loop because the following lines dereference the block.
            ASSERT_NE(set, nullptr);
            ASSERT_TRUE(set->ReadBlock());
            written.push_back(set->GetSetID());
            // The name has to travel with its ID: 7 is Left, and the only other set is 8, Right.
            EXPECT_STREQ(~set->GetName(), set->GetSetID() == 7 ? "Left" : "Right");
            // The items name the element block the view export wrote.
            ASSERT_EQ(set->GetNumItemBlocks(), 1);
            // The block ID is looked up in the same file instead of being compared with a fixed
            // number, so the exporter may number its element blocks as it likes.
            EXPECT_NE(m_parsed->FindBlock(XJF_BLOCK_ELEMENTS, set->GetItemBlock(0)->GetBlockID()),
                      nullptr);
            // Each set was defined with a single element, so one item must come back.
            EXPECT_EQ(set->GetItemBlock(0)->GetNumItems(), 1);
        }
        // Comparing whole lists catches a missing, extra or repeated set and also a changed order.
        EXPECT_EQ(written, c.setIDs);
    }
}

} // namespace test_gl_xjf_view_export_model
