// Element values (beam and shell results) in a view export: each part that
// shows one gets a *POSITIONRESULTS block tied to its element block by the
// elements' IDs, and a position-result step block lists them per frame, so
// the file opened again shows the same values.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOTrace.h"
#include "XJOCorvexAPIInstance.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJODisplayManager.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetManager.h"
#include "XJOGlobals.h"
#include "XJOStringArray.h"
#include "XJOView.h"
#include "XJOViewManager.h"
#include "XJOXJFBlocks.h"
#include "XJOXJFExport.h"
#include "XJOXJFParser.h"
#include "XJOFrame.h"
#include "XJOPart.h"
#include "XJOPartElementResult.h"
#include "XJOXJFPositionResultBlocks.h"
#include "XJOXJFResultBlock.h"
#include "XJOXJFVisibilityBlocks.h"

#include "corvex_test_env.h"
#include "gl_test_util.h"

#include <fstream>
#include <string>
#include <vector>

namespace test_gl_xjf_element_results
{

// Two quads with one element value each, at their centres.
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
                           "*POSITIONRESULTS 1\n"
                           "%DIMENSION 1\n"
                           "%MAPTO_ELEMENTS #1\n"
                           "%MAP_ID\n"
                           "11 0.5 0.5 0 7.5\n12 1.5 0.5 0 -2.25\n"
                           "\n"
                           "*CORVEXPOSITIONRESULT 3\n"
                           "%NAME \"Axial\"\n"
                           "%STEP 1\n"
                           "1\n"
                           "\n"
                           "*RESULTS 5\n"
                           "%DIMENSION 1\n"
                           "%PER_ELEMENT #1\n"
                           "1\n0\n"
                           "\n"
                           "*CORVEXVISIBILITY 4\n"
                           "%NAME \"Failed\"\n"
                           "%STEP 1\n"
                           "5\n"
                           "\n"
                           "*CORVEXGEOMETRY 1\n"
                           "%NAME \"Quad model\"\n"
                           "%STEP 1\n"
                           "%ELEMENTS\n"
                           "1\n";

// Runs the whole import path on kModel and leaves m_view showing one frame with both the "Axial"
// element values and the "Failed" visibility selected. The export tests write that view to a file
// and read the blocks back with the parser; the refusal test takes a real part result from the
// same frame.
class GlXjfElementResults : public ::testing::Test
{
  protected:
    // A fatal assertion here returns from SetUp and GoogleTest then skips the test body, so the
    // tests can rely on everything set below without checking it again.
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        // Saved before it is switched off, because the setting does not belong to m_instance and
        // would otherwise carry over into later tests.
        m_threading = XJAPIGetMultiThreading();
        XJAPISetMultiThreading(false);
        ASSERT_TRUE(m_instance.Init(gl_test_util::TestDisplay()));
        m_view = new XJView(0);
        ASSERT_EQ(m_instance.GetDisplayManager()->GetViewManager()->AddView(m_view), 0);
        const std::string path = m_folder.Path("quads.xjf");
        {
            // The inner scope ends the stream's life, which flushes and closes the file before
            // OpenDatabase reads it.
            std::ofstream out(path);
            out << kModel;
        }
        XJStringArray names;
        names.Add(path.c_str());
        XJDatabase* database = m_instance.GetDataManager()->OpenDatabase(1, names, nullptr);
        ASSERT_NE(database, nullptr);
        const XJDatabaseMetaData* meta = database->GetMetaData();
        // Guards the index 0 used for the state further down, as the next check does for the
        // element result. kModel has a single *CORVEXPOSITIONRESULT block, hence exactly one
        // element result.
        ASSERT_GE(meta->m_apStateInfo.GetNumItems(), 1);
        ASSERT_EQ(meta->m_apElementResultInfo.GetNumItems(), 1);
        XJFrameSet* frameSet = new XJFrameSet;
        // The same 0 goes into the ID list for GenerateDisplayModels below; the two must agree for
        // this frame set to be the one generated.
        frameSet->SetID(0);
        XJFrameSetManager* frameSets = m_instance.GetDisplayManager()->GetFrameSetManager();
        // The manager's list and the view get the same pointer, so the frames generated through
        // the manager are the ones the view shows.
        frameSets->m_apFrameSets.Add(frameSet);
        m_view->AddFrameSet(frameSet);
        // The generator only takes the selection here: database, models, state, visibility and
        // element result. All of it has to be set before GenerateDisplayModels, which builds the
        // frame from it.
        XJFrameGenerator* generator = frameSet->GetFrameGenerator();
        generator->SetDatabaseID(database->GetID());
        XJIntArray models;
        meta->GetFEMModelIDs(&models);
        generator->SetFEMModelIDs(models);
        generator->SetStateID(meta->m_apStateInfo[0]->GetID());
        ASSERT_EQ(meta->m_apVisibilityResultInfo.GetNumItems(), 1);
        generator->SetVisibilityResultID(meta->m_apVisibilityResultInfo[0]->m_iID);
        ASSERT_TRUE(generator->SetElementResultID(
            XJResultID(meta->m_apElementResultInfo[0]->m_iID, -1)));
        XJIntArray ids;
        ids.Add(0);
        ASSERT_TRUE(frameSets->GenerateDisplayModels(ids));
        // Comes after the generation, since the frame set was added to the view before it had been
        // given anything to show.
        m_instance.GetDisplayManager()->GetViewManager()->ValidateCurrentFrames();
    }
    // Runs before the members are destroyed, so the old threading mode is already back when
    // m_instance goes away.
    void TearDown() override { XJAPISetMultiThreading(m_threading); }

    // Declared before m_instance and therefore destroyed after it: the folder object outlives the
    // instance that opened a database from it.
    corvex_test::TempFolder m_folder{"xjfelementresults"};
    // TearDown also runs when SetUp stops early; if that happens before the mode is read, this
    // default is what gets set.
    bool m_threading = true;
    XJCorvexAPIInstance m_instance{1};
    XJView* m_view = nullptr; // the manager's
};

TEST_F(GlXjfElementResults, AViewExportCarriesThePartsElementValues)
{
    struct Case
    {
        const char* name;
        bool binary;
        bool local;
    };
    // The local case switches positions and results together. The expected numbers are the same in
    // all three cases; only the two global flags differ.
    for (const Case& c : {Case{"text.xjf", false, false}, Case{"binary.xjf", true, false},
                          Case{"local.xjf", false, true}})
    {
        SCOPED_TRACE(c.name);
        const std::string path = m_folder.Path(c.name);
        // A new exporter for each case, so no setting or error is carried over from the one
        // before.
        XJFExExporter exporter;
        exporter.settings.fileName = path.c_str();
        exporter.settings.binary = c.binary;
        exporter.settings.localPositions = c.local;
        exporter.settings.localResults = c.local;
        ASSERT_TRUE(exporter.Export(m_view, nullptr, true));

        XJFParser parser(nullptr, path.c_str());
        parser.SetQuickScan(false);
        ASSERT_TRUE(parser.ParseFile(nullptr));
        ASSERT_EQ(parser.GetNumBlocks(XJF_BLOCK_CORVEXPOSITIONRESULT), 1);
        auto* steps = dynamic_cast<XJFCorvexPositionResultBlock*>(
            parser.GetBlock(XJF_BLOCK_CORVEXPOSITIONRESULT, 0));
        ASSERT_NE(steps, nullptr);
        ASSERT_TRUE(steps->ReadBlock());
        ASSERT_EQ(steps->GetNumFileSteps(), 1);
        ASSERT_EQ(steps->GetStepIDCount(0), 1);
        // Follows the link as a reader of the file would: the step names the ID of its result
        // block. The ID is taken from the file, not assumed to be the 1 used in kModel.
        const int id = (*steps->GetFileStepIDs(0))[0];
        auto* values =
            dynamic_cast<XJFPositionResultBlock*>(parser.FindBlock(XJF_BLOCK_POSITIONRESULTS, id));
        ASSERT_NE(values, nullptr);
        // Each block is read before its accessors are used; the test does not count on ParseFile
        // alone for the contents.
        ASSERT_TRUE(values->ReadBlock());
        EXPECT_EQ(values->GetDimension(), 1);
        EXPECT_EQ(values->GetMapKind(), 1);
        // The element block ID must resolve within the exported file itself, otherwise the values
        // would be tied to nothing.
        EXPECT_NE(parser.FindBlock(XJF_BLOCK_ELEMENTS, values->GetElementBlockID()), nullptr);
        EXPECT_EQ(values->IsGlobalPositions(), !c.local);
        EXPECT_EQ(values->IsGlobalResults(), !c.local);
        const XJFloatArray& v = values->GetScalarValues();
        ASSERT_EQ(v.GetNumItems(), 2);
        // Values and element IDs are parallel arrays: 7.5 belongs to element 11 and -2.25 to
        // element 12.
        EXPECT_FLOAT_EQ(v[0], 7.5f);
        EXPECT_FLOAT_EQ(v[1], -2.25f);
        const XJIntArray& elements = values->GetElementIDs();
        ASSERT_EQ(elements.GetNumItems(), 2);
        EXPECT_EQ(elements[0], 11);
        EXPECT_EQ(elements[1], 12);
        ASSERT_EQ(values->GetPositions().GetNumItems(), 2);
        // Centre of element 12: its nodes 2, 5, 6 and 3 have x = 1, 2, 2 and 1, which gives 1.5.
        EXPECT_FLOAT_EQ(values->GetPositions()[1].x, 1.5f);
    }
}

// The element visibility the frame shows goes out as one value per element
// (1 shown, 0 hidden) under a visibility step block of the frame's step.
// Before, the visibility result was left out of the file.
TEST_F(GlXjfElementResults, AViewExportCarriesTheElementVisibility)
{
    for (bool binary : {false, true})
    {
        SCOPED_TRACE(binary ? "binary" : "text");
        // Separate names keep the second run from overwriting the first run's file.
        const std::string path = m_folder.Path(binary ? "visible.xjf" : "visible.txt.xjf");
        XJFExExporter exporter;
        exporter.settings.fileName = path.c_str();
        exporter.settings.binary = binary;
        ASSERT_TRUE(exporter.Export(m_view, nullptr, true));

        XJFParser parser(nullptr, path.c_str());
        parser.SetQuickScan(false);
        ASSERT_TRUE(parser.ParseFile(nullptr));
        ASSERT_EQ(parser.GetNumBlocks(XJF_BLOCK_CORVEXVISIBILITY), 1);
        // The cast gives null if the parser made another block class, which the next check turns
        // into a clear failure.
        auto* steps = dynamic_cast<XJFCorvexVisibilityBlock*>(
            parser.GetBlock(XJF_BLOCK_CORVEXVISIBILITY, 0));
        ASSERT_NE(steps, nullptr);
        ASSERT_TRUE(steps->ReadBlock());
        // The name comes from the source's *CORVEXVISIBILITY block and has to survive import and
        // export. The ~ operator yields the C string that EXPECT_STREQ needs.
        EXPECT_STREQ(~steps->GetName(), "Failed");
        ASSERT_EQ(steps->GetNumResultBlocks(0), 1);
        auto* values = dynamic_cast<XJFResultBlock*>(
            parser.FindBlock(XJF_BLOCK_RESULTS, steps->GetResultBlockID(0, 0)));
        ASSERT_NE(values, nullptr);
        ASSERT_TRUE(values->ReadBlock());
        ASSERT_EQ(values->GetValues().GetNumItems(), 2);
        EXPECT_EQ(values->GetMapping(), 1);
        // The source marks element 11 among elements visible by default:
        // it is hidden. The export lists every element's own flag under
        // "hidden unless marked".
        EXPECT_EQ(steps->GetDefaultVisible(), 0);
        // The source lists 1, 0 for elements 11 and 12, and the export must list 0, 1. Copying the
        // source values unchanged would fail here.
        EXPECT_FLOAT_EQ(values->GetValues()[0], 0.0f);
        EXPECT_FLOAT_EQ(values->GetValues()[1], 1.0f);
    }
}

// Calls WriteElementResults directly, without an Export around it, to reach the check that element
// block ID and part are given together or not at all.
TEST_F(GlXjfElementResults, ValuesThatDoNotFitThePartAreRefused)
{
    XJFExExporter exporter;
    exporter.settings.fileName = m_folder.Path("refused.xjf").c_str();
    XJFrame* frame = XJFExport::GetExportFrame(m_view, 0);
    ASSERT_NE(frame, nullptr);
    ASSERT_GE(frame->GetNumParts(), 1);
    const XJPart* part = frame->GetPart(0);
    ASSERT_GE(part->GetNumElementResults(), 1);
    // A genuine result of the part, so that only the pairing of the other two arguments can be the
    // reason for the refusal.
    const XJPartElementResult& result = *part->GetElementResult(0);
    struct Case
    {
        int elementBlockID;
        const XJPart* part;
        const char* text;
    };
    // Each case has one half of the pair valid: a part with block ID -1, then block ID 1 with no
    // part.
    for (const Case& c :
         {Case{-1, part, "Invalid element block given along with part."},
          Case{1, nullptr, "ID of element block is given, but no corresponding part."}})
    {
        SCOPED_TRACE(c.text);
        XJFExExporter one;
        EXPECT_FALSE(one.WriteElementResults(result, 1, c.elementBlockID, c.part));
        // Both refusals share this code, so only the text compared below tells them apart.
        EXPECT_EQ(one.GetErrorCode(), 1007);
        XJError error;
        one.GetError(error, false);
        EXPECT_STREQ(~error.GetText(), c.text);
    }
}

} // namespace test_gl_xjf_element_results
