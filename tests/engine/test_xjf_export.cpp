// A database written as an XJF file, in each form, opens again as the same
// database: geometry, results, states and sets.
#include "XJFRoundTrip.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataSets.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJOElementTypes.h"
#include "XJOIFS.h"
#include "XJOIdArrays.h"
#include "XJOInfoHandler.h"
#include "XJOXJFBlocks.h"
#include "XJOXJFExport.h"
#include "XJOXJFParser.h"
#include "XJOXJFElementBlock.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFResultBlock.h"
#include "XJOXJFStateInfoBlock.h"
#include "XJOXJFSetBlocks.h"
#include "XJOXJFStepBlocks.h"
#include "XJOXJFTextureBlock.h"
#include "XJOXJFTransformationBlocks.h"
#include "XJOGeometryMath.h"

#include "XJFTestFiles.h"
#include "common/corvex_test_env.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_xjf_export
{

using namespace XJFTestFiles;

// One way of writing the same database. The tests loop over these and put the name into the trace
// message, so a failure says which form it came from, and mostly into the file name as well, so
// the forms do not overwrite each other.
struct ExportForm
{
    const char* name;
    bool binary;
    bool compress;
};

// Text with compression is not listed as a fourth form. The grid test sets that pair, for
// Export3DGrid, which writes binary uncompressed data whatever the two switches say.
const ExportForm kForms[] = {
    {"text", false, false}, {"binary", true, false}, {"compressed", true, true}};

// The tests read states, results and sets by index straight after opening, so everything has to be
// in memory first. The pointer is dereferenced here, which is why both callers test it for null
// before the call.
bool LoadEverything(XJDatabase* db)
{
    return XJFRoundTrip::LoadAllOrFail(*db);
}

// googletest builds a new fixture object for each test, so every test starts with its own scratch
// folder. The tests that list that folder and expect a single file in it depend on this.
class XjfExport : public ::testing::Test
{
  protected:
    std::string PathOf(const std::string& leaf) const { return scratch.Path(leaf); }

    // Null stands for a failed open as well as for a failed load, so one ASSERT_NE in the test
    // covers both. Callers keep the manager in scope for as long as they use the pointer and do
    // not delete it themselves.
    XJDatabase* OpenPlate(XJDataManager& manager)
    {
        XJStringArray names;
        names.Add(XJString(corvex_test::ExamplePath("plate.xjf").c_str()));
        XJDatabase* db = manager.OpenDatabase(0, names, nullptr);
        if (db && !LoadEverything(db))
            return nullptr;
        return db;
    }

    // Opens a written file the way OpenPlate opens the example, with the same null result on
    // failure. For a comparison the tests pass a second manager, so the original and the copy are
    // open side by side.
    XJDatabase* Reopen(XJDataManager& manager, const std::string& path)
    {
        XJDatabase* db = manager.OpenDatabase(0, OneFile(path), nullptr);
        if (db && !LoadEverything(db))
            return nullptr;
        return db;
    }

    corvex_test::TempFolder scratch{"xjfexport_"};
};

// Geometry, results, states and sets of two databases agree.
void ExpectSameDatabase(XJDatabase* a, XJDatabase* b)
{
    // The counts are asserted, not just expected, because the loops below index both databases
    // with the counts of the first. A failed assertion leaves this function only; the calling test
    // runs on after it.
    ASSERT_EQ(a->GetNumStates(), b->GetNumStates());
    const XJDatabaseMetaData* ma = a->GetMetaData();
    const XJDatabaseMetaData* mb = b->GetMetaData();
    for (int s = 0; s < a->GetNumStates(); ++s)
    {
        const XJDataState* sa = a->GetState(s);
        const XJDataState* sb = b->GetState(s);
        ASSERT_EQ(sa->GetID(), sb->GetID());
        // State information is looked up by ID, not by the state's position, because the array can
        // also hold entries that are no loaded state, such as the group that the parent group test
        // adds.
        const XJDataStateInfo* ia = ma->m_apStateInfo.FindByID(sa->GetID());
        const XJDataStateInfo* ib = mb->m_apStateInfo.FindByID(sb->GetID());
        ASSERT_NE(ia, nullptr);
        ASSERT_NE(ib, nullptr);
        EXPECT_STREQ(~ia->m_sName, ~ib->m_sName);
        EXPECT_FLOAT_EQ(ia->m_fReferenceValue, ib->m_fReferenceValue);
        ASSERT_EQ(sa->GetNumFEMModels(), sb->GetNumFEMModels());
        for (int m = 0; m < sa->GetNumFEMModels(); ++m)
        {
            const XJDataFEMModel* fa = sa->GetFEMModel(m);
            const XJDataFEMModel* fb = sb->GetFEMModel(m);
            const XJDataFEMGeometry* ga = fa->GetGeometry();
            const XJDataFEMGeometry* gb = fb->GetGeometry();
            // Parts are paired by index, so the file has to keep their order as well as their IDs.
            ASSERT_EQ(ga->GetNumParts(), gb->GetNumParts());
            for (int p = 0; p < ga->GetNumParts(); ++p)
            {
                const XJDataFEMPart* pa = ga->GetPart(p);
                const XJDataFEMPart* pb = gb->GetPart(p);
                EXPECT_EQ(pa->GetID(), pb->GetID());
                ASSERT_EQ(pa->GetNumNodes(), pb->GetNumNodes());
                for (int n = 0; n < pa->GetNumNodes(); ++n)
                {
                    // The float comparison allows four units in the last place, so the text form
                    // passes only if it prints enough digits to bring a coordinate back almost bit
                    // for bit.
                    const XJVector& va = pa->GetNodes()->GetCoordinates()[n];
                    const XJVector& vb = pb->GetNodes()->GetCoordinates()[n];
                    EXPECT_FLOAT_EQ(va.x, vb.x);
                    EXPECT_FLOAT_EQ(va.y, vb.y);
                    EXPECT_FLOAT_EQ(va.z, vb.z);
                    EXPECT_EQ(pa->GetNodes()->GetID(n), pb->GetNodes()->GetID(n));
                }
                ASSERT_EQ(pa->GetNumElements(), pb->GetNumElements());
                const XJDataFEMElements* ea = pa->GetElements();
                const XJDataFEMElements* eb = pb->GetElements();
                for (int e = 0; e < pa->GetNumElements(); ++e)
                {
                    // Asserted because the inner loop takes its node count from the first
                    // database. With a shorter element type on the other side it would read past
                    // the end of that element's nodes.
                    ASSERT_EQ(ea->GetElementType(e), eb->GetElementType(e));
                    EXPECT_EQ(ea->GetElementID(e), eb->GetElementID(e));
                    // The nodes are compared position by position, so an element that comes back
                    // with its corners rotated counts as different.
                    for (int r = 0; r < ea->GetNumElementNodes(e); ++r)
                        EXPECT_EQ(ea->GetElementNodes(e)[r], eb->GetElementNodes(e)[r]);
                }
            }
            ASSERT_EQ(fa->GetNumScalarResults(), fb->GetNumScalarResults());
            for (int r = 0; r < fa->GetNumScalarResults(); ++r)
            {
                const XJDataScalarResult* ra = fa->GetScalarResult(r);
                // Results are matched by ID, so the copy may hold them in another order. The equal
                // counts asserted above then keep the copy from holding extra ones.
                const XJDataScalarResult* rb = fb->GetScalarResultByID(ra->GetResultID());
                ASSERT_NE(rb, nullptr);
                for (int p = 0; p < ra->GetNumParts(); ++p)
                {
                    const XJDataPartScalarResult* va = ra->GetPartResult(p);
                    const XJDataPartScalarResult* vb = rb->GetPartResult(p);
                    // A part may have no values for a result: in kTwoParts the Layer scalar lists
                    // one result block per step although there are two parts. Such a gap is
                    // accepted only if both databases have it.
                    ASSERT_EQ(va == nullptr, vb == nullptr);
                    if (!va)
                        continue;
                    // Equal value counts do not prove an equal meaning. A part with four nodes and
                    // four elements would have four values either way, so the mapping is compared
                    // too.
                    EXPECT_EQ(va->GetMapping(), vb->GetMapping());
                    ASSERT_EQ(va->GetNumResults(), vb->GetNumResults());
                    for (int i = 0; i < va->GetNumResults(); ++i)
                        EXPECT_FLOAT_EQ(va->GetValue(i), vb->GetValue(i));
                }
            }
            ASSERT_EQ(fa->GetNumTransformations(), fb->GetNumTransformations());
            for (int t = 0; t < fa->GetNumTransformations(); ++t)
            {
                const XJDataTransformations* ta = fa->GetTransformations(t);
                // Matched by ID like the scalars. The matrices inside are paired by index and all
                // sixteen entries are compared, so a transposed matrix with a translation would
                // show up.
                const XJDataTransformations* tb = fb->GetTransformationsByID(ta->GetID());
                ASSERT_NE(tb, nullptr);
                ASSERT_EQ(ta->GetNumMatrices(), tb->GetNumMatrices());
                for (int j = 0; j < ta->GetNumMatrices(); ++j)
                    for (int v = 0; v < 16; ++v)
                        EXPECT_FLOAT_EQ(ta->GetMatrix(j)->m[v], tb->GetMatrix(j)->m[v]);
            }
            ASSERT_EQ(fa->GetNumDisplacements(), fb->GetNumDisplacements());
            for (int d = 0; d < fa->GetNumDisplacements(); ++d)
            {
                const XJDataDisplacements* da = fa->GetDisplacements(d);
                const XJDataDisplacements* db = fb->GetDisplacementsByID(da->GetID());
                ASSERT_NE(db, nullptr);
                for (int p = 0; p < da->GetNumParts(); ++p)
                {
                    // The nodes here are the displaced positions of one part. A part without them
                    // is skipped, provided that they are absent on both sides.
                    const XJNodes* na =
                        XJDataPartDisplacements::GetNodes(da->GetPartDisplacements(p));
                    const XJNodes* nb =
                        XJDataPartDisplacements::GetNodes(db->GetPartDisplacements(p));
                    ASSERT_EQ(na == nullptr, nb == nullptr);
                    if (!na)
                        continue;
                    ASSERT_EQ(na->GetNumNodes(), nb->GetNumNodes());
                    for (int n = 0; n < na->GetNumNodes(); ++n)
                    {
                        // An absolute tolerance, wider than the one for the base coordinates: near
                        // 1.0 four units in the last place are about 5e-7, against 1e-4 here.
                        // Displaced positions may therefore lose a little precision on the way
                        // through the file.
                        EXPECT_NEAR(na->GetCoordinates()[n].x, nb->GetCoordinates()[n].x, 1e-4f);
                        EXPECT_NEAR(na->GetCoordinates()[n].y, nb->GetCoordinates()[n].y, 1e-4f);
                        EXPECT_NEAR(na->GetCoordinates()[n].z, nb->GetCoordinates()[n].z, 1e-4f);
                    }
                }
            }
        }
    }
    // Sets belong to the database and not to a state, so they are compared once, after the loop
    // over the states.
    const XJDataSetManager* sa = a->GetSetManager();
    const XJDataSetManager* sb = b->GetSetManager();
    ASSERT_EQ(sa->GetNumSets(), sb->GetNumSets());
    for (int i = 0; i < sa->GetNumSets(); ++i)
    {
        const XJDataSet* x = sa->GetSet(i);
        const XJDataSet* y = sb->GetSetByID(x->GetID());
        ASSERT_NE(y, nullptr);
        ASSERT_EQ(x->GetNumItems(), y->GetNumItems());
        for (int k = 0; k < x->GetNumItems(); ++k)
        {
            // Items are compared in order. Each is a part ID with an index inside that part, so an
            // item that moved to another part fails even if its index is unchanged.
            EXPECT_EQ(x->GetItem(k)->partID, y->GetItem(k)->partID);
            EXPECT_EQ(x->GetItem(k)->itemIndex, y->GetItem(k)->itemIndex);
        }
    }
}

// Each form gets new managers, so nothing loaded for one form can serve another. The files of
// earlier forms stay in the scratch folder, and the directory walk at the end looks at them again.
TEST_F(XjfExport, PlateRoundTripsInEveryForm)
{
    for (const ExportForm& form : kForms)
    {
        SCOPED_TRACE(form.name);
        XJDataManager manager(nullptr);
        XJDatabase* original = OpenPlate(manager);
        ASSERT_NE(original, nullptr);
        // The counts asserted here are properties of the example file. If plate.xjf changes they
        // have to follow, otherwise the test stops before it exports anything.
        ASSERT_EQ(original->GetNumStates(), 4);
        // The comparison below has something to compare.
        ASSERT_EQ(original->GetState(3)->GetFEMModel(0)->GetNumScalarResults(), 1);
        ASSERT_EQ(original->GetState(3)->GetFEMModel(0)->GetNumDisplacements(), 1);
        ASSERT_EQ(original->GetSetManager()->GetNumSets(), 1);

        XJFExport exporter;
        exporter.settings.fileName = PathOf(std::string("plate_") + form.name + ".xjf").c_str();
        exporter.settings.binary = form.binary;
        exporter.settings.compress = form.compress;
        ASSERT_TRUE(exporter.ExportDatabase(original, nullptr)) << Description(exporter);

        XJDataManager second(nullptr);
        // The unary ~ gives the characters of an XJString. The path is taken from the settings, so
        // the file reopened is the one the exporter was told to write.
        XJDatabase* copy = Reopen(second, ~exporter.settings.fileName);
        ASSERT_NE(copy, nullptr);
        ExpectSameDatabase(original, copy);
        // No working file is left beside the result.
        for (const auto& entry : std::filesystem::directory_iterator(scratch.Dir()))
            EXPECT_EQ(entry.path().string().find(".part"), std::string::npos);
    }
}

// Two parts (two quads and one quad), two states on one geometry, a
// per-element scalar and a set over parts 1, 1, 2.
const char* const kTwoParts = R"(*XJF-1.00

*NODES 1
0 0 0
1 0 0
2 0 0
0 1 0
1 1 0
2 1 0

*NODES 2
0 0 1
1 0 1
1 1 1
0 1 1

*ELEMENTS 1
%NODES #1
%NAME "Left"
%WITH_ID
%PART_ID 1
%QUADS
11 1 2 5 4
12 2 3 6 5

*ELEMENTS 2
%NODES #2
%NAME "Right"
%PART_ID 2
%QUADS
1 2 3 4

*CORVEXGEOMETRY 1
%NAME "Two parts"
%STEP 1
%ELEMENTS
1 2

*CORVEXSCALAR 1
%NAME "Thickness"
%STEP 1
%STEPNAME "First"
%STEPTIME 1.5
101 102
%STEP 2
%STEPNAME "Second"
%STEPTIME 2.5
103 104

*CORVEXSCALAR 2
%NAME "Layer"
%RESULT_ID #2
%SECTION_ID #3
%STEP 1
105
%STEP 2
106

*RESULTS 105
%DIMENSION 1
%PER_NODE #1
1
2
3
4
5
6

*RESULTS 106
%DIMENSION 1
%PER_NODE #1
6
5
4
3
2
1

*RESULTS 101
%DIMENSION 1
%PER_ELEMENT #1
1.0
2.0

*RESULTS 102
%DIMENSION 1
%PER_ELEMENT #2
3.0

*RESULTS 103
%DIMENSION 1
%PER_ELEMENT #1
4.0
5.0

*RESULTS 104
%DIMENSION 1
%PER_ELEMENT #2
6.0

*CORVEXTRANSFORMATION 5
%NAME "Lift"
%STEP 1
301
%STEP 2
302

*TRANSFORMATIONRESULT 301
%ELEMENT_BLOCK_ID #2
1 0 0
0 1 0
0 0 1
0 0 5

*TRANSFORMATIONRESULT 302
%ELEMENT_BLOCK_ID #2
1 0 0
0 1 0
0 0 1
0 0 7

*SET 1
%NAME "Across"
%SET_ID 7
%TOTAL_NUM_ITEMS 3
%ELEMENT_SET
%MAP_ITEM_INDICES
%BLOCK #1
1
2
%BLOCK #2
1
)";

// Adds checks on the blocks of the written file to the comparison of whole databases. Export
// leaves the exporter and the parser in the members, Block reads from that parser, and a further
// Export replaces both, so blocks have to be looked up again after it.
class XjfExportModels : public XjfExport
{
  protected:
    // Writes kTwoParts to the scratch folder and opens it from there. The file stays in place
    // while the test runs, so exports must go to some other name than two_parts.xjf.
    XJDatabase* OpenTwoParts(XJDataManager& manager)
    {
        const std::string path = PathOf("two_parts.xjf");
        WriteFile(path, kTwoParts);
        return Reopen(manager, path);
    }

    // Exports with the settings the callback leaves, then parses the file.
    template <class F> bool Export(XJDatabase* db, const std::string& leaf, bool binary, F adjust)
    {
        // A new exporter for each call, so that block counters such as nextResultBlockID and an
        // earlier error do not carry over into the next file.
        exporter.reset(new XJFExport);
        exporter->settings.fileName = PathOf(leaf).c_str();
        exporter->settings.binary = binary;
        // Runs after the file name and the form are set, so the callback can override them as well
        // as add filters.
        adjust(exporter->settings);
        // After a failed export nothing is parsed, and the parser member still holds what it held
        // before. Tests that expect a failure therefore look at the exporter alone.
        if (!exporter->ExportDatabase(db, nullptr))
            return false;
        parsed.reset(new XJFParser(nullptr, PathOf(leaf).c_str()));
        // The scan mode has to be chosen before ParseFile runs.
        parsed->SetQuickScan(false);
        return parsed->ParseFile(nullptr);
    }

    // Returns null if no block has this type and ID, and also if the block found is not a T, so a
    // null check in the test covers both. A block that parsing only located is read here, on first
    // use.
    template <class T> T* Block(int type, int id)
    {
        T* block = dynamic_cast<T*>(parsed->FindBlock(type, id));
        if (block && !block->IsRead())
            block->ReadBlock();
        return block;
    }

    // Kept after Export returns so that the tests can ask it for the error code, the description
    // and the block counters.
    std::unique_ptr<XJFExport> exporter;
    std::unique_ptr<XJFParser> parsed;
};

// Checks the same export twice: first block by block, which pins down numbering and layout, then
// by opening it as a database. The second check alone would not notice a change in block IDs that
// the reader happens to accept.
TEST_F(XjfExportModels, TwoPartsInEveryFormKeepBlocksStepsStatesAndSets)
{
    for (const ExportForm& form : kForms)
    {
        SCOPED_TRACE(form.name);
        XJDataManager manager(nullptr);
        XJDatabase* db = OpenTwoParts(manager);
        ASSERT_NE(db, nullptr);
        ASSERT_EQ(db->GetNumStates(), 2);
        // The reader keeps no title; the geometry block carries the one set here.
        db->GetMetaData()->m_sAnalysisTitle = "Two parts";
        // Confirms that the source was read as intended before anything is exported. State index 1
        // is the second step, whose time is 2.5.
        ASSERT_EQ(db->GetState(1)->GetFEMModel(0)->GetNumTransformations(), 1);
        ASSERT_EQ(db->GetState(1)->GetFEMModel(0)->GetNumScalarResults(), 2);
        // Matrix index 1 is part 2, the part that the source transforms. Entry 14 is row 3, column
        // 2 of a four by four matrix (3 * 4 + 2), the z translation, which the second step sets to
        // 7.
        EXPECT_FLOAT_EQ(db->GetState(1)->GetFEMModel(0)->GetTransformations(0)->GetMatrix(1)->m[14],
                        7.0f);
        ASSERT_TRUE(Export(db, std::string("out_") + form.name + ".xjf", form.binary,
                           [&](XJFExportSettings& s) { s.compress = form.compress; }))
            << Description(*exporter);

        // One item ID per part: node and element blocks 1 and 2.
        EXPECT_NE(parsed->FindBlock(XJF_BLOCK_NODES, 1), nullptr);
        EXPECT_NE(parsed->FindBlock(XJF_BLOCK_NODES, 2), nullptr);
        EXPECT_NE(parsed->FindBlock(XJF_BLOCK_ELEMENTS, 1), nullptr);
        EXPECT_NE(parsed->FindBlock(XJF_BLOCK_ELEMENTS, 2), nullptr);

        // Both states share the geometry: one step.
        auto* geometry = Block<XJFCorvexGeometryBlock>(XJF_BLOCK_CORVEXGEOMETRY, 1);
        ASSERT_NE(geometry, nullptr);
        EXPECT_STREQ(~geometry->GetName(), "Two parts");
        ASSERT_EQ(geometry->GetNumSteps(), 1);
        EXPECT_EQ(geometry->GetStep(0)->m_iStepNumber, 1);
        // Lists the element blocks of parts 1 and 2, in the order of the parts.
        EXPECT_EQ(Items(geometry->GetStep(0)->m_elementBlockIDs), (std::vector<int>{1, 2}));

        // The first state's result blocks take the lower IDs.
        auto* scalar = Block<XJFCorvexScalarBlock>(XJF_BLOCK_CORVEXSCALAR, 1);
        ASSERT_NE(scalar, nullptr);
        EXPECT_STREQ(~scalar->GetName(), "Thickness");
        ASSERT_EQ(scalar->GetNumSteps(), 2);
        EXPECT_EQ(scalar->GetStep(0)->m_iStepNumber, 1);
        EXPECT_EQ(scalar->GetStep(1)->m_iStepNumber, 2);
        EXPECT_STREQ(~scalar->GetStep(1)->m_sName, "Second");
        EXPECT_FLOAT_EQ(scalar->GetStep(1)->m_fTime, 2.5f);
        // Result blocks are numbered anew: 101 and 102 of the source come out as 1 and 2 for the
        // first state, 103 and 104 as 3 and 4 for the second.
        EXPECT_EQ(Items(scalar->GetStep(0)->m_resultBlockIDs), (std::vector<int>{1, 2}));
        EXPECT_EQ(Items(scalar->GetStep(1)->m_resultBlockIDs), (std::vector<int>{3, 4}));
        // A result section keeps its section ID.
        auto* layer = Block<XJFCorvexScalarBlock>(XJF_BLOCK_CORVEXSCALAR, 2);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->GetResultID(), 2);
        EXPECT_EQ(layer->GetSectionID(), 3);
        // Numbering runs on from one scalar to the next. Thickness has used 1 to 4 and Layer needs
        // one block per state, so its second step refers to 6.
        EXPECT_EQ(Items(layer->GetStep(1)->m_resultBlockIDs), (std::vector<int>{6}));

        // A transformation step for every state, one matrix per part.
        auto* lift = Block<XJFCorvexTransformationBlock>(XJF_BLOCK_CORVEXTRANSFORMATION, 1);
        ASSERT_NE(lift, nullptr);
        // The block's own number starts again at 1, while the source's number 5 survives as the
        // result ID. That ID is what ExpectSameDatabase later matches transformations by.
        EXPECT_EQ(lift->GetResultID(), 5);
        ASSERT_EQ(lift->GetNumSteps(), 2);
        // The source gives a matrix for element block 2 only. Part 1 still gets a block of its
        // own, which makes two IDs in the step.
        EXPECT_EQ(lift->GetStep(1)->m_resultBlockIDs.GetNumItems(), 2);

        auto* states = Block<XJFCorvexStateInfoBlock>(XJF_BLOCK_CORVEXSTATEINFO, 1);
        ASSERT_NE(states, nullptr);
        ASSERT_EQ(states->GetNumStates(), 2);
        EXPECT_EQ(states->GetState(0)->m_iStep, 1);
        EXPECT_EQ(states->GetState(1)->m_iStep, 2);
        // The name comes from the %STEPNAME line of the first scalar in the source; the geometry
        // step there has none.
        EXPECT_STREQ(~states->GetState(0)->m_sName, "First");

        // Parts 1, 1, 2 give two item blocks under the parts' element blocks.
        auto* set = Block<XJFSetBlock>(XJF_BLOCK_SET, 1);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->GetSetID(), 7);
        ASSERT_EQ(set->GetNumItemBlocks(), 2);
        EXPECT_EQ(set->GetItemBlock(0)->m_iBlockID, 1);
        // The source writes the items as 1 and 2 because %MAP_ITEM_INDICES counts from one. The
        // parsed block holds them counted from zero, hence 0 and 1.
        EXPECT_EQ(Items(set->GetItemBlock(0)->m_items), (std::vector<int>{0, 1}));
        EXPECT_EQ(set->GetItemBlock(1)->m_iBlockID, 2);
        EXPECT_EQ(Items(set->GetItemBlock(1)->m_items), (std::vector<int>{0}));

        XJDataManager second(nullptr);
        XJDatabase* copy = Reopen(second, PathOf(std::string("out_") + form.name + ".xjf"));
        ASSERT_NE(copy, nullptr);
        ExpectSameDatabase(db, copy);
    }
}

// The two failures have codes of their own: a name of blanks and tabs counts as no name (1103),
// while a path that cannot be opened is a creation error (1102).
TEST_F(XjfExportModels, BadFileNamesTouchNothing)
{
    XJDataManager manager(nullptr);
    XJDatabase* db = OpenTwoParts(manager);
    ASSERT_NE(db, nullptr);

    XJFExport blank;
    blank.settings.fileName = " \t";
    EXPECT_FALSE(blank.ExportDatabase(db, nullptr));
    EXPECT_EQ(blank.GetErrorCode(), 1103);

    XJFExport missing;
    // The folder does not exist and the exporter does not create it, so opening the file has to
    // fail.
    const std::string path = PathOf("no_such_folder/out.xjf");
    missing.settings.fileName = path.c_str();
    // The message checked below quotes the mode the file was opened in, and that is a plain w only
    // for the text form.
    missing.settings.binary = false;
    EXPECT_FALSE(missing.ExportDatabase(db, nullptr));
    EXPECT_EQ(missing.GetErrorCode(), 1102);
    EXPECT_TRUE(Contains(Description(missing), "Error creating XJF file: " + path + " (mode: w)"))
        << Description(missing);
}

// A writer that fails like a full disk on the first displacement part.
class FailingExport : public XJFExport
{
  public:
    // Overrides one signature. In C++ that hides the base class's other functions of the same
    // name, so the using line below brings them back into view.
    bool WriteDisplacementResults(const XJDataPartDisplacements&, int, int, const XJNodes*,
                                  const XJIntArray*) override
    {
        // The export ends with code 1209 and not 1106, because the failed stage puts its own error
        // on top of this one.
        return SetError(XJ_ERROR_LOCATION("FailingExport"), 1106, "disk full");
    }
    using XJFExport::WriteDisplacementResults;
};

// Uses the plate because it has displacements. The two-part model has none, so the failing writer
// would not be reached and the export would succeed.
TEST_F(XjfExport, FailedExportKeepsTheOldFile)
{
    XJDataManager manager(nullptr);
    XJDatabase* db = OpenPlate(manager);
    ASSERT_NE(db, nullptr);
    const std::string path = PathOf("kept.xjf");
    // An existing file under the target name makes it visible whether a failed export replaces or
    // truncates it.
    WriteFile(path, "old contents");

    FailingExport exporter;
    exporter.settings.fileName = path.c_str();
    EXPECT_FALSE(exporter.ExportDatabase(db, nullptr));
    // The results stage comes after the geometry stage, so this failure strikes an export that is
    // well under way. Even so the old contents must still be there, and kept.xjf must be the one
    // file in the folder.
    EXPECT_EQ(exporter.GetErrorCode(), 1209);
    EXPECT_TRUE(Contains(Description(exporter), "Error exporting results to XJF file"));
    EXPECT_EQ(ReadFile(path), "old contents");
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Dir()))
        EXPECT_EQ(entry.path().filename().string(), "kept.xjf");
}

TEST_F(XjfExportModels, NoLoadedStateIsAFailedGeometryExport)
{
    XJDataManager manager(nullptr);
    const std::string source = PathOf("two_parts.xjf");
    WriteFile(source, kTwoParts);
    // Opened directly and not through Reopen, since the test wants a database without loaded
    // states.
    XJDatabase* db = manager.OpenDatabase(0, OneFile(source), nullptr);
    ASSERT_NE(db, nullptr);
    // Whatever the manager loaded on opening goes again.
    db->Clear();
    ASSERT_EQ(db->GetNumStates(), 0);

    XJFExport exporter;
    exporter.settings.fileName = PathOf("empty.xjf").c_str();
    // Without a state there is no geometry to write, so the failure belongs to the geometry stage,
    // the first one, and an empty file is not an accepted result.
    EXPECT_FALSE(exporter.ExportDatabase(db, nullptr));
    EXPECT_EQ(exporter.GetErrorCode(), 1209);
    EXPECT_TRUE(Contains(Description(exporter), "Error exporting geometry to XJF file"));
    EXPECT_FALSE(std::filesystem::exists(PathOf("empty.xjf")));
}

TEST_F(XjfExportModels, FiltersChooseStatesAndResults)
{
    XJDataManager manager(nullptr);
    XJDatabase* db = OpenTwoParts(manager);
    ASSERT_NE(db, nullptr);
    // State IDs are assigned when the file is read, so the test asks for the ID instead of
    // assuming one. With stateIDs left empty, as in most other tests, all loaded states are
    // exported.
    const int second = db->GetState(1)->GetID();

    // Binary step records carry the state ID (text ones go by the step).
    ASSERT_TRUE(
        Export(db, "second_state.xjf", true, [&](XJFExportSettings& s) { s.stateIDs.Add(second); }))
        << Description(*exporter);
    auto* states = Block<XJFCorvexStateInfoBlock>(XJF_BLOCK_CORVEXSTATEINFO, 1);
    ASSERT_NE(states, nullptr);
    ASSERT_EQ(states->GetNumStates(), 1);
    // Filtering renumbers the steps but not the states: the second state keeps its ID and becomes
    // step 1 of the new file.
    EXPECT_EQ(states->GetState(0)->m_iStateID, second);
    EXPECT_EQ(states->GetState(0)->m_iStep, 1);
    auto* scalar = Block<XJFCorvexScalarBlock>(XJF_BLOCK_CORVEXSCALAR, 1);
    ASSERT_NE(scalar, nullptr);
    ASSERT_EQ(scalar->GetNumSteps(), 1);
    EXPECT_EQ(scalar->GetStep(0)->m_iState, second);

    // A model filter naming the model keeps every state.
    const int modelID = db->GetState(0)->GetFEMModel(0)->GetID();
    ASSERT_TRUE(Export(db, "the_model.xjf", true,
                       [&](XJFExportSettings& s) { s.femModelIDs.Add(modelID); }))
        << Description(*exporter);
    // The earlier pointer came from the parser that the second Export has replaced, so the block
    // is looked up again.
    states = Block<XJFCorvexStateInfoBlock>(XJF_BLOCK_CORVEXSTATEINFO, 1);
    ASSERT_NE(states, nullptr);
    EXPECT_EQ(states->GetNumStates(), 2);
    // The two states share their geometry, so there is still one element block per part and not
    // one per state.
    EXPECT_EQ(parsed->GetNumBlocks(XJF_BLOCK_ELEMENTS), 2);

    // A scalar filter naming no result of the database writes no scalar block.
    ASSERT_TRUE(Export(db, "no_scalar.xjf", false,
                       [&](XJFExportSettings& s) { s.scalarResultIDs.Add(XJResultID(9999, -1)); }))
        << Description(*exporter);
    EXPECT_EQ(parsed->GetNumBlocks(XJF_BLOCK_CORVEXSCALAR), 0);
    // The values go with the scalar: no result block is left behind that nothing refers to.
    EXPECT_EQ(parsed->GetNumBlocks(XJF_BLOCK_RESULTS), 0);
    // Still at its first value, since a result that the filter rejects uses up no block ID.
    EXPECT_EQ(exporter->nextResultBlockID, 1);
}

// The first ID in the filter is a loaded state, the second exists nowhere. Both are needed: the
// test is about a partly fulfilled list, not an empty one.
TEST_F(XjfExportModels, AListedStateThatCannotBeLoadedRefusesTheExport)
{
    XJDataManager manager(nullptr);
    XJDatabase* db = OpenTwoParts(manager);
    ASSERT_NE(db, nullptr);
    const int first = db->GetState(0)->GetID();
    // The file would hold one state of the two asked for: none is written.
    EXPECT_FALSE(Export(db, "short.xjf", true,
                        [&](XJFExportSettings& s)
                        {
                            // Lets the exporter load listed states that are not in memory, so that
                            // 9999 is really tried and the failure comes from loading it.
                            s.loadOnDemand = true;
                            s.stateIDs.Add(first);
                            s.stateIDs.Add(9999);
                        }));
    EXPECT_EQ(exporter->GetErrorCode(), 1209);
    EXPECT_TRUE(Contains(Description(*exporter), "Error loading the states to export"))
        << Description(*exporter);
    EXPECT_FALSE(std::filesystem::exists(PathOf("short.xjf")));
}

// Changes the mapping of one loaded part result in memory and leaves its values alone, so the
// mapping is the sole reason for the refusal.
TEST_F(XjfExportModels, AResultWithoutAnXJFMappingIsRefused)
{
    XJDataManager manager(nullptr);
    XJDatabase* db = OpenTwoParts(manager);
    ASSERT_NE(db, nullptr);
    // Per polygon node has no *RESULTS mapping outside a polygon model.
    db->GetState(0)->GetFEMModel(0)->GetScalarResult(0)->GetPartResult(0)->SetMapping(
        XJ_RM_PER_POLYGON_NODE);
    const std::string path = PathOf("refused.xjf");
    XJFExport exporter;
    exporter.settings.fileName = path.c_str();
    EXPECT_FALSE(exporter.ExportDatabase(db, nullptr));
    // The description holds the whole chain of errors: the stage that failed and, beneath it, the
    // cause.
    EXPECT_TRUE(Contains(Description(exporter), "Error exporting results to XJF file"));
    EXPECT_TRUE(Contains(Description(exporter), "cannot be written to an XJF file"))
        << Description(exporter);
    // The refusal comes after the geometry stage, and still no partial file may stay under the
    // target name.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(XjfExport, DisplacementsGoOutAtScaleOne)
{
    // A part shown at its own factor, with no scale declared for the
    // result: no form has room for that factor, so the file holds the
    // positions as shown and the reader shows them there, at scale 1 (a
    // stored z of 10 over base 0 reads back as 10 whatever the factor).
    for (const ExportForm& form : kForms)
        for (float factor : {2.5f, 1.0f, 0.0f})
        {
            SCOPED_TRACE(form.name);
            SCOPED_TRACE(factor);
            XJDataManager manager(nullptr);
            XJDatabase* db = OpenPlate(manager);
            ASSERT_NE(db, nullptr);
            XJDataFEMModel* model = db->GetState(0)->GetFEMModel(0);
            XJDataPartDisplacements* part = model->GetDisplacements(0)->GetPartDisplacements(0);
            ASSERT_NE(part, nullptr);
            // Node 7 is an arbitrary node of the first part. Its undisplaced position is the
            // reference for the 10 that is added to z here and looked for again at the end.
            const XJVector base =
                model->GetGeometry()->GetPart(0)->GetNodes()->GetCoordinates()[7];
            part->GetNodes()->GetCoordinates()[7] = XJVector(base.x, base.y, base.z + 10.0f);
            // Set on the part after its position has been stored. The stored position is the one
            // shown, so the factor must not change what is written.
            part->SetScaleFactor(factor);

            XJFExport exporter;
            // The same name in every round, so from the second round on the export also has to
            // replace an existing file.
            exporter.settings.fileName = PathOf("scaled.xjf").c_str();
            exporter.settings.binary = form.binary;
            exporter.settings.compress = form.compress;
            ASSERT_TRUE(exporter.ExportDatabase(db, nullptr)) << Description(exporter);
            XJDataManager second(nullptr);
            XJDatabase* copy = Reopen(second, PathOf("scaled.xjf"));
            ASSERT_NE(copy, nullptr);
            const XJNodes* moved = copy->GetState(0)
                                       ->GetFEMModel(0)
                                       ->GetDisplacements(0)
                                       ->GetPartDisplacements(0)
                                       ->GetNodes();
            ASSERT_NE(moved, nullptr);
            // The same 10 is expected for all three factors. A writer that multiplied the offset
            // by the factor would give 25 for 2.5 and 0 for 0.
            EXPECT_NEAR(moved->GetCoordinates()[7].z - base.z, 10.0f, 1e-4f);
        }
}

TEST_F(XjfExportModels, UnknownElementsLeaveValuesAndSetsInStep)
{
    for (const ExportForm& form : kForms)
    {
        SCOPED_TRACE(form.name);
        XJDataManager manager(nullptr);
        XJDatabase* db = OpenTwoParts(manager);
        ASSERT_NE(db, nullptr);
        // Both states use this one geometry, so a change made through state 0 also holds for state
        // 1, which is the state inspected after the reload.
        XJDataFEMPart* left = db->GetState(0)->GetFEMModel(0)->GetGeometry()->GetPart(0);
        ASSERT_EQ(left->GetNumElements(), 2);
        // The elements own the type array from here on.
        left->GetElements()->SetElementTypes(new int[2]{XJET_Unknown, XJET_Quad});

        const std::string leaf = std::string("unknown_") + form.name + ".xjf";
        ASSERT_TRUE(Export(db, leaf, form.binary,
                           [&](XJFExportSettings& s) { s.compress = form.compress; }))
            << Description(*exporter);

        XJDataManager second(nullptr);
        XJDatabase* copy = Reopen(second, PathOf(leaf));
        ASSERT_NE(copy, nullptr);
        // The second state is used because its Thickness values on part 1 are 4 and 5, so the
        // value found tells which element it came from.
        const XJDataFEMModel* model = copy->GetState(1)->GetFEMModel(0);
        const XJDataFEMPart* part = model->GetGeometry()->GetPart(0);
        // Element 11 is now of unknown type and is left out, so the quad with ID 12 becomes
        // element 0 of the part.
        ASSERT_EQ(part->GetNumElements(), 1);
        EXPECT_EQ(part->GetElements()->GetElementID(0), 12);
        // The second element's value, not the first's.
        const XJDataPartScalarResult* values = model->GetScalarResult(0)->GetPartResult(0);
        ASSERT_NE(values, nullptr);
        ASSERT_EQ(values->GetNumResults(), 1);
        // The values 4 and 5 belonged to elements 11 and 12. Dropping 11 has to drop the 4 as
        // well; a writer that merely cut the list to length would leave 4 here.
        EXPECT_FLOAT_EQ(values->GetValue(0), 5.0f);
        // The set's item on the dropped element goes; the other one shifts.
        const XJDataSet* set = copy->GetSetManager()->GetSetByID(7);
        ASSERT_NE(set, nullptr);
        // As part and index, the set held (1, 0), (1, 1) and (2, 0). The first goes with element
        // 11, the second becomes (1, 0) because its element moved up, and part 2 is unaffected, so
        // (1, 0) and (2, 0) remain.
        ASSERT_EQ(set->GetNumItems(), 2);
        EXPECT_EQ(set->GetItem(0)->partID, 1);
        EXPECT_EQ(set->GetItem(0)->itemIndex, 0);
        EXPECT_EQ(set->GetItem(1)->partID, 2);
        EXPECT_EQ(set->GetItem(1)->itemIndex, 0);
    }
}

// Two states name the same parent, which would appear twice if the exporter wrote it once per
// child.
TEST_F(XjfExportModels, AParentGroupIsRecordedOnce)
{
    XJDataManager manager(nullptr);
    XJDatabase* db = OpenTwoParts(manager);
    ASSERT_NE(db, nullptr);
    XJDatabaseMetaData* meta = db->GetMetaData();
    // The parent ID is set on the information entries and not on the states, since the entries are
    // what the state block is written from.
    for (int s = 0; s < db->GetNumStates(); ++s)
        meta->m_apStateInfo.FindByID(db->GetState(s)->GetID())->m_iParentID = 70;
    XJDataStateInfo* group = new XJDataStateInfo;
    group->m_iID = 70;
    // Marks the entry as a group: it has a name and a reference value but no state of its own in
    // the database.
    group->m_bGroup = true;
    group->m_sName = "Loading";
    group->m_fReferenceValue = 9.0f;
    meta->m_apStateInfo.Add(group);

    ASSERT_TRUE(Export(db, "grouped.xjf", false, [](XJFExportSettings&) {}))
        << Description(*exporter);
    auto* states = Block<XJFCorvexStateInfoBlock>(XJF_BLOCK_CORVEXSTATEINFO, 1);
    ASSERT_NE(states, nullptr);
    // Two states plus one group. The group comes after the states, so the states keep positions 0
    // and 1.
    ASSERT_EQ(states->GetNumStates(), 3);
    EXPECT_EQ(states->GetState(0)->m_iParentID, 70);
    EXPECT_EQ(states->GetState(1)->m_iParentID, 70);
    const XJFStateInfoItem* parent = states->GetState(2);
    EXPECT_EQ(parent->m_iStateID, 70);
    // A group has no results and belongs to no step, and -1 says so.
    EXPECT_EQ(parent->m_iStep, -1);
    EXPECT_TRUE(parent->m_bGroup);
    EXPECT_STREQ(~parent->m_sName, "Loading");
    EXPECT_FLOAT_EQ(parent->m_fRefValue, 9.0f);
}

// Builds a one-quad model with ten steps of a scalar and a single geometry step, so that the
// exporter has to recognise the geometry as shared over the whole run of states.
TEST_F(XjfExportModels, TenStatesOnOneGeometryGiveOneGeometryStep)
{
    std::string text = "*XJF-1.00\n\n*NODES 1\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n\n"
                       "*ELEMENTS 1\n%NODES #1\n%PART_ID 1\n%QUADS\n1 2 3 4\n\n"
                       "*CORVEXGEOMETRY 1\n%STEP 1\n%ELEMENTS\n1\n\n*CORVEXSCALAR 1\n%NAME \"S\"\n";
    std::string results;
    // Fills two strings in step. For i = 3 the scalar gets step 3 with result block 103, and
    // results gets block 103 with the value 3.
    for (int i = 1; i <= 10; ++i)
    {
        text += "%STEP " + std::to_string(i) + "\n" + std::to_string(100 + i) + "\n";
        results += "*RESULTS " + std::to_string(100 + i) + "\n%DIMENSION 1\n%PER_ELEMENT #1\n" +
                   std::to_string(i) + "\n\n";
    }
    const std::string path = PathOf("ten.xjf");
    // The step list has to be complete before the next block starts, so the result blocks are
    // appended after it and not mixed in.
    WriteFile(path, text + "\n" + results);
    XJDataManager manager(nullptr);
    XJDatabase* db = Reopen(manager, path);
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->GetNumStates(), 10);

    ASSERT_TRUE(Export(db, "ten_out.xjf", true, [](XJFExportSettings&) {}))
        << Description(*exporter);
    auto* geometry = Block<XJFCorvexGeometryBlock>(XJF_BLOCK_CORVEXGEOMETRY, 1);
    ASSERT_NE(geometry, nullptr);
    ASSERT_EQ(geometry->GetNumSteps(), 1);
    // The one geometry step is recorded for the first state; the nine states after it add none.
    EXPECT_EQ(geometry->GetStep(0)->m_iState, db->GetState(0)->GetID());
    auto* scalar = Block<XJFCorvexScalarBlock>(XJF_BLOCK_CORVEXSCALAR, 1);
    ASSERT_NE(scalar, nullptr);
    EXPECT_EQ(scalar->GetNumSteps(), 10);

    XJDataManager second(nullptr);
    XJDatabase* copy = Reopen(second, PathOf("ten_out.xjf"));
    ASSERT_NE(copy, nullptr);
    ExpectSameDatabase(db, copy);
}

// Export3DGrid generates its own model, so no database is opened until the written file is read
// back. One cell is small enough for every number to be checked by hand.
TEST_F(XjfExportModels, GridOfOneCellParsesBackAndOpens)
{
    exporter.reset(new XJFExport);
    const std::string path = PathOf("3dgrid.xjf");
    exporter->settings.fileName = path.c_str();
    // Raw words are only ever binary and uncompressed, whatever was asked.
    exporter->settings.binary = false;
    exporter->settings.compress = true;
    ASSERT_TRUE(exporter->Export3DGrid(1, 1, 1, 2, 1)) << Description(*exporter);

    parsed.reset(new XJFParser(nullptr, path.c_str()));
    parsed->SetQuickScan(false);
    ASSERT_TRUE(parsed->ParseFile(nullptr)) << Description(*parsed);
    EXPECT_TRUE(parsed->IsBinary());
    EXPECT_FALSE(parsed->IsCompressed());

    auto* nodes = Block<XJFNodeBlock>(XJF_BLOCK_NODES, 1);
    ASSERT_NE(nodes, nullptr);
    ASSERT_EQ(nodes->GetNumItems(), 8);
    // Node IDs start at 0 here, whereas the element ID checked further down starts at 1.
    EXPECT_EQ(Items(nodes->GetNodeIDs()), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Nodes run along x first, then y, then z. Number 3 is 1 + 1 * 2 + 0 * 4, which puts it at (1,
    // 1, 0).
    EXPECT_FLOAT_EQ(nodes->GetNodes()[3].x, 1.0f);
    EXPECT_FLOAT_EQ(nodes->GetNodes()[3].y, 1.0f);
    EXPECT_FLOAT_EQ(nodes->GetNodes()[3].z, 0.0f);
    auto* elements = Block<XJFElementBlock>(XJF_BLOCK_ELEMENTS, 1);
    ASSERT_NE(elements, nullptr);
    ASSERT_EQ(elements->GetNumGroups(), 1);
    EXPECT_EQ(elements->GetGroup(0)->m_iType, XJET_Hexahedron);
    EXPECT_EQ(elements->GetElementID(0), 1);
    // A hexahedron lists its corners going round a face, while the grid numbers them row by row.
    // So nodes 2 and 3 change places in the lower face and 6 and 7 in the upper one.
    EXPECT_EQ(Items(elements->GetGroup(0)->m_connectivity),
              (std::vector<int>{0, 1, 3, 2, 4, 5, 7, 6}));
    auto* geometry = Block<XJFCorvexGeometryBlock>(XJF_BLOCK_CORVEXGEOMETRY, 1);
    ASSERT_NE(geometry, nullptr);
    EXPECT_STREQ(~geometry->GetName(), "3D Grid Geometry");
    EXPECT_EQ(geometry->GetNumSteps(), 1);

    // Result 1 per element ("Scalar 1 (Element)", one value), result 2 per
    // node ("Scalar 1", eight values), both the z index.
    auto* perElement = Block<XJFCorvexScalarBlock>(XJF_BLOCK_CORVEXSCALAR, 1);
    auto* perNode = Block<XJFCorvexScalarBlock>(XJF_BLOCK_CORVEXSCALAR, 2);
    ASSERT_NE(perElement, nullptr);
    ASSERT_NE(perNode, nullptr);
    EXPECT_STREQ(~perElement->GetName(), "Scalar 1 (Element)");
    EXPECT_STREQ(~perNode->GetName(), "Scalar 1");
    // Result block 2 has one value for each of the eight nodes, so it is the block of the nodal
    // scalar.
    auto* values = Block<XJFResultBlock>(XJF_BLOCK_RESULTS, 2);
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(values->GetNumItems(), 8);
    auto* vectors = Block<XJFCorvexVectorBlock>(XJF_BLOCK_CORVEXVECTOR, 1);
    ASSERT_NE(vectors, nullptr);
    EXPECT_STREQ(~vectors->GetName(), "Vector 1");
    // Result block IDs are not one unbroken run in a grid file: besides the low numbers there is a
    // block at 10000.
    ASSERT_NE(parsed->FindBlock(XJF_BLOCK_RESULTS, 10000), nullptr);

    XJDataManager manager(nullptr);
    XJDatabase* db = Reopen(manager, path);
    ASSERT_NE(db, nullptr);
    const XJDataFEMModel* model = db->GetState(0)->GetFEMModel(0);
    const XJDataFEMPart* part = model->GetGeometry()->GetPart(0);
    EXPECT_EQ(part->GetNumNodes(), 8);
    EXPECT_EQ(part->GetNumElements(), 1);
    // Index 1 is the second scalar, the nodal one.
    const XJDataScalarResult* nodal = model->GetScalarResult(1);
    ASSERT_NE(nodal, nullptr);
    ASSERT_NE(nodal->GetPartResult(0), nullptr);
    // The value is the z index, so node 0 in the lower layer has 0 and node 7 in the upper layer
    // has 1.
    EXPECT_FLOAT_EQ(nodal->GetPartResult(0)->GetValue(0), 0.0f);
    EXPECT_FLOAT_EQ(nodal->GetPartResult(0)->GetValue(7), 1.0f);
}

TEST_F(XjfExportModels, ElementPropertiesFollowTheWrittenElements)
{
    // Each case gives the property values expected in the file. With the first element unknown,
    // its entry goes from both arrays: 3 and 4 become 4, and 8 and 9 become 9.
    const struct
    {
        bool firstUnknown;
        std::vector<int> first, second;
    } cases[] = {{false, {3, 4}, {8, 9}}, {true, {4}, {9}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.firstUnknown);
        XJDataManager manager(nullptr);
        XJDatabase* db = OpenTwoParts(manager);
        ASSERT_NE(db, nullptr);
        XJDataFEMElements* left =
            db->GetState(0)->GetFEMModel(0)->GetGeometry()->GetPart(0)->GetElements();
        // A property array has one entry per element, and the left part has two elements.
        XJIntArray a, b;
        a.Add(3);
        a.Add(4);
        b.Add(8);
        b.Add(9);
        ASSERT_TRUE(left->AddUserPropertyArray(a));
        ASSERT_TRUE(left->AddUserPropertyArray(b));
        // Done after the arrays are added, so they still have entries for both elements and the
        // exporter has to leave out the one that belongs to the dropped element.
        if (c.firstUnknown)
            left->SetElementTypes(new int[2]{XJET_Unknown, XJET_Quad});

        ASSERT_TRUE(Export(db, "properties.xjf", true,
                           [](XJFExportSettings& s) { s.exportElementProperties = true; }))
            << Description(*exporter);
        auto* first = Block<XJFElementPropertiesBlock>(XJF_BLOCK_ELEMENTPROPERTIES, 1);
        auto* second = Block<XJFElementPropertiesBlock>(XJF_BLOCK_ELEMENTPROPERTIES, 2);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        // The two arrays become two blocks with IDs 1 and 2, and both point to element block 1.
        // The element block ID, not the block's own number, ties the properties to their part.
        EXPECT_EQ(first->GetElementBlockID(), 1);
        EXPECT_EQ(second->GetElementBlockID(), 1);
        EXPECT_EQ(Items(first->GetPropertyIDs()), c.first);
        EXPECT_EQ(Items(second->GetPropertyIDs()), c.second);

        XJDataManager again(nullptr);
        XJDatabase* copy = Reopen(again, PathOf("properties.xjf"));
        ASSERT_NE(copy, nullptr);
        const XJDataFEMElements* read =
            copy->GetState(0)->GetFEMModel(0)->GetGeometry()->GetPart(0)->GetElements();
        ASSERT_EQ(read->GetNumUserProperties(), 2);
        // The second array is the one read back, which also shows that the arrays did not change
        // places or merge.
        EXPECT_EQ(Items(*read->GetUserPropertyArray(1)), c.second);
    }
}

TEST_F(XjfExportModels, AllSetsLoadWhatTheManagerLacks)
{
    XJDataManager manager(nullptr);
    XJDatabase* db = OpenTwoParts(manager);
    ASSERT_NE(db, nullptr);
    // Removes the loaded set but not its entry in the metadata, so the database still knows of set
    // 7 and can load it again.
    db->GetSetManager()->RemoveSet(7);
    ASSERT_EQ(db->GetSetManager()->GetNumSets(), 0);

    // Without exportAllSets only loaded sets go out.
    ASSERT_TRUE(Export(db, "loaded_only.xjf", false, [](XJFExportSettings&) {}));
    EXPECT_EQ(parsed->GetNumBlocks(XJF_BLOCK_SET), 0);

    ASSERT_TRUE(
        Export(db, "all_sets.xjf", false, [](XJFExportSettings& s) { s.exportAllSets = true; }))
        << Description(*exporter);
    auto* set = Block<XJFSetBlock>(XJF_BLOCK_SET, 1);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetSetID(), 7);
    // The name and both item blocks are there, so the set was loaded in full for the export and
    // not just listed from the metadata.
    EXPECT_STREQ(~set->GetName(), "Across");
    EXPECT_EQ(set->GetNumItemBlocks(), 2);
    // The set loaded for the export is not kept.
    EXPECT_EQ(db->GetSetManager()->GetNumSets(), 0);

    // An entry in the metadata without a set behind it. Loading it must fail, and the export has
    // to report that instead of leaving the set out.
    XJDataSetInfo* unknown = new XJDataSetInfo;
    unknown->m_iID = 99;
    db->GetMetaData()->m_apSetInfo.Add(unknown);
    const std::string path = PathOf("unknown_set.xjf");
    // A local exporter, because the file must not be parsed after the expected failure.
    XJFExport failing;
    failing.settings.fileName = path.c_str();
    failing.settings.exportAllSets = true;
    EXPECT_FALSE(failing.ExportDatabase(db, nullptr));
    EXPECT_TRUE(Contains(Description(failing), "Cannot load set from interface"))
        << Description(failing);
    EXPECT_TRUE(Contains(Description(failing), "Error exporting sets to XJF file"));
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Keeps every report in the order it arrives, so a test can check the sequence afterwards.
// Percents and messages are stored apart, so their order relative to each other is lost.
class RecordingProgress : public XJProgress
{
  public:
    void SetPercentImpl(int percent) override { percents.push_back(percent); }
    void SetMessageImpl(const XJString& text) override { messages.push_back(~text); }
    std::vector<int> percents;
    std::vector<std::string> messages;
};

TEST_F(XjfExportModels, ProgressRunsThroughTheStagesToTheEnd)
{
    XJDataManager manager(nullptr);
    XJDatabase* db = OpenTwoParts(manager);
    ASSERT_NE(db, nullptr);
    RecordingProgress progress;
    XJFExport exporter;
    exporter.settings.fileName = PathOf("progress.xjf").c_str();
    ASSERT_TRUE(exporter.ExportDatabase(db, &progress)) << Description(exporter);
    // The list is compared as a whole, which fixes the order of the stages and rules out any
    // further message.
    EXPECT_EQ(progress.messages,
              (std::vector<std::string>{"Exporting Geometries...", "Exporting Results...",
                                        "Exporting Transformations...", "Exporting Sets..."}));
    ASSERT_FALSE(progress.percents.empty());
    EXPECT_EQ(progress.percents.back(), 100);
    // Geometry and results report inside their ranges up to the sets (whose
    // own steps start again from 0).
    size_t sets = 0;
    // Looks for the first report of 90, where the sets begin. If there is none, the index runs to
    // the end and the assertion below fails.
    while (sets < progress.percents.size() && progress.percents[sets] != 90)
        ++sets;
    ASSERT_LT(sets, progress.percents.size());
    // Compares neighbours up to and including the 90. Equal values are allowed, so a stage may
    // report the same percentage twice.
    for (size_t i = 1; i <= sets; ++i)
        EXPECT_LE(progress.percents[i - 1], progress.percents[i]) << i;
}

// One part is made of polygons and the other of elements, so both kinds of part share a single
// geometry step and have to be told apart in it.
TEST_F(XjfExportModels, AFaceSetPartStaysAFaceSet)
{
    // A quad and a triangle over five nodes (part 4), beside an element part.
    const std::string text = "*XJF-1.00\n\n*NODES 1\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n2 0 0\n\n"
                             "*INDEXEDFACESET 1\n%NODES #1\n%NAME \"Skin\"\n%PART_ID 4\n"
                             "%MAP_NODE_INDICES\n1 2 3 -4\n2 5 -3\n\n"
                             "*NODES 2\n0 0 1\n1 0 1\n1 1 1\n\n"
                             "*ELEMENTS 2\n%NODES #2\n%PART_ID 5\n%TRIANGLES\n1 2 3\n\n"
                             "*CORVEXGEOMETRY 1\n%STEP 1\n%INDEXEDFACESET\n1\n%ELEMENTS\n2\n";
    const std::string path = PathOf("skin.xjf");
    WriteFile(path, text);
    for (const ExportForm& form : kForms)
    {
        SCOPED_TRACE(form.name);
        XJDataManager manager(nullptr);
        XJDatabase* db = Reopen(manager, path);
        ASSERT_NE(db, nullptr);
        const std::string leaf = std::string("skin_") + form.name + ".xjf";
        ASSERT_TRUE(Export(db, leaf, form.binary,
                           [&](XJFExportSettings& s) { s.compress = form.compress; }))
            << Description(*exporter);
        auto* geometry = Block<XJFCorvexGeometryBlock>(XJF_BLOCK_CORVEXGEOMETRY, 1);
        ASSERT_NE(geometry, nullptr);
        ASSERT_EQ(geometry->GetNumSteps(), 1);
        // The test does not assume where the reader puts the face set. It takes the part without
        // elements, and the result is that part's number counted from one, which is also its block
        // ID in the written file.
        const int faceSetPart =
            db->GetState(0)->GetFEMModel(0)->GetGeometry()->GetPart(0)->GetNumElements() == 0 ? 1
                                                                                              : 2;
        EXPECT_EQ(Items(geometry->GetStep(0)->m_ifsBlockIDs), (std::vector<int>{faceSetPart}));
        // The two parts are numbers 1 and 2, so subtracting from 3 gives the other one.
        EXPECT_EQ(Items(geometry->GetStep(0)->m_elementBlockIDs),
                  (std::vector<int>{3 - faceSetPart}));
        // Face set and element blocks draw their numbers from the part's position, so the face set
        // block has the same ID as in the geometry step.
        EXPECT_NE(parsed->FindBlock(XJF_BLOCK_INDEXEDFACESET, faceSetPart), nullptr);

        XJDataManager second(nullptr);
        XJDatabase* copy = Reopen(second, PathOf(leaf));
        ASSERT_NE(copy, nullptr);
        ExpectSameDatabase(db, copy);
        const XJDataFEMGeometry* g = copy->GetState(0)->GetFEMModel(0)->GetGeometry();
        // Back from the number counted from one to an index counted from zero.
        const XJDataFEMPart* skin = g->GetPart(faceSetPart - 1);
        EXPECT_EQ(skin->GetID(), 4);
        // Without this the test could pass for a part whose polygons had been turned into
        // elements.
        ASSERT_NE(skin->GetIFS(), nullptr);
        // In the source a negative index closes a polygon: 1 2 3 -4 is the quad and 2 5 -3 the
        // triangle.
        EXPECT_EQ(skin->GetIFS()->GetNumPolygons(), 2);
        EXPECT_EQ(Items(skin->GetIFS()->GetPolygonNodeIndices()),
                  Items(db->GetState(0)
                            ->GetFEMModel(0)
                            ->GetGeometry()
                            ->GetPart(faceSetPart - 1)
                            ->GetIFS()
                            ->GetPolygonNodeIndices()));
    }
}

TEST_F(XjfExportModels, TheInformationBlockNamesApplicationVersionAndDate)
{
    // The date depends on the clock, so only its shape is checked.
    const std::string date = "EXPORT_DATE: [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}";
    for (const ExportForm& form : kForms)
    {
        // The empty name is a case of its own: the APP_INFO line is then left out entirely, not
        // written without a value.
        for (const char* application : {"", "Pelta test run 7"})
        {
            SCOPED_TRACE(std::string(form.name) + " [" + application + "]");
            XJDataManager manager(nullptr);
            XJDatabase* db = OpenTwoParts(manager);
            ASSERT_NE(db, nullptr);
            exporter.reset(new XJFExport);
            const std::string path = PathOf(std::string("info_") + form.name + ".xjf");
            exporter->settings.fileName = path.c_str();
            exporter->settings.binary = form.binary;
            exporter->settings.compress = form.compress;
            exporter->appInfo = application;
            ASSERT_TRUE(exporter->ExportDatabase(db, nullptr)) << Description(*exporter);

            parsed.reset(new XJFParser(nullptr, path.c_str()));
            parsed->SetQuickScan(false);
            ASSERT_TRUE(parsed->ParseFile(nullptr)) << Description(*parsed);
            // The information block has a fixed number of its own.
            auto* info = Block<XJFInternalStringBlock>(XJF_BLOCK_INTERNALSTRING, 40001);
            ASSERT_NE(info, nullptr);
            ASSERT_TRUE(info->IsRead());
            // This string is used as a regular expression and the application name goes in
            // unescaped, so names added to the list above must not contain characters with a
            // special meaning there.
            std::string expected =
                *application ? std::string(" APP_INFO: ") + application + "\n" : std::string();
            expected += " CORVEX_API_VER: 2.4-22\n " + date;
            // A text file gives its lines back each with a line feed; a
            // binary one gives the characters as written.
            if (!form.binary)
                expected += "\n";
            const std::string text = ~info->GetText();
            // The expression has to match the whole text, so an extra line or a missing line feed
            // is a failure too.
            EXPECT_TRUE(std::regex_match(text, std::regex(expected))) << text;

            // The block is no obstacle to opening the file again.
            XJDataManager second(nullptr);
            XJDatabase* copy = Reopen(second, path);
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->GetNumStates(), db->GetNumStates());
        }
    }
}

TEST_F(XjfExportModels, AFailedInformationBlockFailsTheFileCreation)
{
    // The old file is written before the size limit is lowered, so it is complete when the export
    // starts.
    const std::string path = PathOf("info_fails.xjf");
    WriteFile(path, "old contents");
    XJFExport exporter;
    exporter.settings.fileName = path.c_str();
    // Larger than the stream buffer, so the block reaches the disk at once
    // and meets the size limit below while it is written.
    exporter.appInfo = XJString(std::string(1 << 18, 'a').c_str());

    // Files may grow to 4096 bytes only; the signal of that limit is
    // ignored for the test.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limited = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards without special rights.
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // Calls the creation step alone, so the failure can come from nothing but opening the file and
    // writing its first blocks. The result is kept in a variable and checked once the limit, which
    // holds for the whole process, is lifted.
    const bool created = exporter.CreateXJFFile();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(created);
    EXPECT_EQ(exporter.GetErrorCode(), 1209);
    // 262144 characters cannot fit into 4096 bytes, so creation fails part of the way through. The
    // old file must come out of it unchanged and without a second file beside it.
    EXPECT_EQ(ReadFile(path), "old contents");
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Dir()))
        EXPECT_EQ(entry.path().filename().string(), "info_fails.xjf");
}

} // namespace test_xjf_export
