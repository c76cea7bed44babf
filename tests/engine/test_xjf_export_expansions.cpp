// Beam cross sections, eccentricities and directions leave with their
// element groups and come back through the XJF interface.
#include "XJOBeamExpansion.h"
#include "XJOBeamSections.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJOElementTypes.h"
#include "XJONumericArrays.h"
#include "XJOXJFElementBlock.h"
#include "XJOXJFExport.h"
#include "XJOXJFParser.h"
#include "XJOXJFSectionBlocks.h"

#include "XJFTestFiles.h"
#include "common/corvex_test_env.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace test_xjf_export_expansions
{

using namespace XJFTestFiles;

// Two beams, a triangle, two beams: three groups of one part.
const char* const kBeams = R"(*XJF-1.00
*NODES 1
0 0 0
1 0 0
2 0 0
3 0 0
4 0 0
1 1 0

*ELEMENTS 1
%NODES #1
%PART_ID 1
%BEAMS
1 2
2 3
%TRIANGLES
2 3 6
%BEAMS
3 4
4 5

*CORVEXGEOMETRY 1
%STEP 1
%ELEMENTS
1
)";

// Setting the item at index GetNumItems() appends it, so the array ends up exactly as long as the
// list. The first two values are the offsets in y and z, and the rest describe the shape.
XJBeamCrossSection* Section(int code, std::vector<float> withOffsets)
{
    XJFloatArray values;
    for (float v : withOffsets)
        values.SetGrow(values.GetNumItems(), v);
    return XJBeamCrossSection::Create(code, values);
}

// Offsets 0.1 and 0.2, then six shape values from 2.0 to 0.2. The two offsets differ from each
// other, so swapping y and z would show.
const std::vector<float> kIorh = {0.1f, 0.2f, 2.0f, 1.0f, 0.1f, 0.05f, 1.5f, 0.2f};
const std::vector<float> kPipe = {0.0f, 0.0f, 3.0f, 0.5f};

// Element 0 an I section with two end offsets; element 1 none (its
// orientation is not written); element 2, the triangle, none; element 3 a
// pipe with a third offset; element 4 the I section again.
XJElementExpansionManager* MakeExpansions()
{
    // The unique_ptr frees the manager on the early return; release() at the end passes ownership
    // to the caller.
    std::unique_ptr<XJElementExpansionManager> m(new XJElementExpansionManager(3));
    if (!m->SetNumItems(5, true))
        return nullptr;
    const int iorh = m->Add(Section(XJBeamCrossSection::kIORH, kIorh));
    const int pipe = m->Add(Section(XJBeamCrossSection::kPipe, kPipe));
    m->SetExpansionIndex(0, iorh);
    m->SetExpansionIndex(3, pipe);
    m->SetExpansionIndex(4, iorh);
    m->SetOrientation(0, XJVector(0, 0, 1));
    // This direction is set although element 1 has no section. The round trip must bring back a
    // zero vector for it, not this value.
    m->SetOrientation(1, XJVector(0, 1, 0));
    m->SetOrientation(3, XJVector(0, 1, 0));
    // Opposite to element 0, which has the same section, so a direction taken from the wrong
    // group's block would be noticed.
    m->SetOrientation(4, XJVector(0, 0, -1));
    m->SetEccentricity(0, 0, XJVector(0, 0, 1));
    m->SetEccentricity(0, 1, XJVector(0, 0, 2));
    m->SetEccentricity(3, 2, XJVector(1, 0, 0));
    return m.release();
}

// Follows the first state, model and part without null checks, so it may only be called on a
// database that Open has returned.
XJDataFEMElements* ElementsOf(XJDatabase* db)
{
    return db->GetState(0)->GetFEMModel(0)->GetGeometry()->GetPart(0)->GetElements();
}

// Loads all states the file lists and returns null unless exactly one results, because ElementsOf
// looks at state 0 alone.
XJDatabase* Open(XJDataManager& manager, const std::string& path)
{
    XJDatabase* db = manager.OpenDatabase(0, OneFile(path), nullptr);
    if (!db)
        return nullptr;
    XJIntArray states;
    db->GetMetaData()->GetStateIDs(&states);
    if (!db->AddStates(states, XJDataStateLoadSpec(), false, nullptr) || db->GetNumStates() != 1)
        return nullptr;
    return db;
}

// Returning a vector lets a single EXPECT_EQ compare length and exact values. There is no
// tolerance, so numbers such as 0.05 must survive even the text form unchanged.
std::vector<float> Parameters(const XJElementExpansion* expansion)
{
    XJFloatArray values;
    expansion->GetParameters(values);
    return std::vector<float>(values.GetData(), values.GetData() + values.GetNumItems());
}

// EXPECT_FLOAT_EQ accepts a difference of a few units in the last place and treats 0 and -0 as
// equal.
void ExpectVector(const XJVector& a, const XJVector& b)
{
    EXPECT_FLOAT_EQ(a.x, b.x);
    EXPECT_FLOAT_EQ(a.y, b.y);
    EXPECT_FLOAT_EQ(a.z, b.z);
}

// OpenBeams supplies the model, Export writes it and parses the result, and Block then picks
// blocks out of that parse. Block needs a successful Export first, since parsed is null until
// then.
class XjfExportExpansions : public ::testing::Test
{
  protected:
    XJDatabase* OpenBeams(XJDataManager& manager)
    {
        const std::string path = scratch.Path("beams.xjf");
        WriteFile(path, kBeams);
        XJDatabase* db = Open(manager, path);
        // The input text has no sections or directions, so the manager is attached by hand after
        // loading. Whatever a later export writes about them comes from here.
        if (db)
            ElementsOf(db)->SetElementExpansionManager(MakeExpansions());
        return db;
    }

    // Failures are recorded with the library's own description, and the bool lets the caller stop
    // through ASSERT_TRUE. Each successful export replaces the parser, so blocks must be fetched
    // anew afterwards.
    bool Export(XJDatabase* db, const std::string& leaf, bool binary, bool compress, bool on)
    {
        XJFExport exporter;
        exporter.settings.fileName = scratch.Path(leaf).c_str();
        exporter.settings.binary = binary;
        exporter.settings.compress = compress;
        exporter.settings.exportElementExpansions = on;
        if (!exporter.ExportDatabase(db, nullptr))
        {
            ADD_FAILURE() << Description(exporter);
            return false;
        }
        parsed.reset(new XJFParser(nullptr, scratch.Path(leaf).c_str()));
        // The strict scan checks the value count of every section type.
        parsed->SetQuickScan(false);
        if (!parsed->ParseFile(nullptr))
        {
            ADD_FAILURE() << Description(*parsed);
            return false;
        }
        return true;
    }

    // Returns null both when no block has this type and id and when the block is not a T, as
    // dynamic_cast passes null through. The contents are read on first access only.
    template <class T> T* Block(int type, int id)
    {
        T* block = dynamic_cast<T*>(parsed->FindBlock(type, id));
        if (block && !block->IsRead())
            block->ReadBlock();
        return block;
    }

    // Members are destroyed in reverse order, so the parser is gone before the folder that holds
    // its file.
    corvex_test::TempFolder scratch{"xjfexpansions_"};
    std::unique_ptr<XJFParser> parsed;
};

// Checks each form twice: first block by block through the parser, then by loading the file into a
// second database and comparing it with the source element by element.
TEST_F(XjfExportExpansions, SectionsAndDirectionsRoundTripInEveryForm)
{
    const struct
    {
        const char* name;
        bool binary, compress;
    } forms[] = {{"text", false, false}, {"binary", true, false}, {"compressed", true, true}};
    for (const auto& form : forms)
    {
        SCOPED_TRACE(form.name);
        XJDataManager manager(nullptr);
        XJDatabase* db = OpenBeams(manager);
        ASSERT_NE(db, nullptr);
        ASSERT_TRUE(Export(db, "out.xjf", form.binary, form.compress, true));

        // The groups name the blocks; a group whose first element has no
        // section names none.
        auto* elements = Block<XJFElementBlock>(XJF_BLOCK_ELEMENTS, 1);
        ASSERT_NE(elements, nullptr);
        // The five elements split by type into {0, 1}, {2} and {3, 4}, in file order.
        ASSERT_EQ(elements->GetNumGroups(), 3);
        EXPECT_EQ(elements->GetGroup(0)->m_iCrossSectionID, 1);
        EXPECT_EQ(elements->GetGroup(0)->m_iDirectionID, 1);
        EXPECT_EQ(elements->GetGroup(1)->m_iCrossSectionID, -1);
        EXPECT_EQ(elements->GetGroup(1)->m_iDirectionID, -1);
        // Ids count the blocks written, not the groups. The triangle's group uses none, so the
        // third group gets 2 and no block 3 may exist.
        EXPECT_EQ(elements->GetGroup(2)->m_iCrossSectionID, 2);
        EXPECT_EQ(elements->GetGroup(2)->m_iDirectionID, 2);
        EXPECT_EQ(parsed->FindBlock(XJF_BLOCK_CROSSECTIONS, 3), nullptr);

        auto* first = Block<XJFCrossections>(XJF_BLOCK_CROSSECTIONS, 1);
        ASSERT_NE(first, nullptr);
        // The block has one entry for each element of the group, so element 1 appears with type
        // none instead of being left out.
        ASSERT_EQ(first->GetNumCrossSections(), 2);
        EXPECT_EQ(first->GetType(0), XJF_SECTION_IORH);
        EXPECT_EQ(first->GetType(1), XJF_SECTION_NONE);
        // As many values as the type demands: the shape's six and a zero.
        EXPECT_EQ(first->GetParameters(0)->GetNumItems(), 7);
        // The first parameter is the third number of kIorh, because the two offsets before it are
        // kept apart and read through GetOffsetY and GetOffsetZ.
        EXPECT_FLOAT_EQ((*first->GetParameters(0))[0], 2.0f);
        EXPECT_FLOAT_EQ((*first->GetParameters(0))[6], 0.0f);
        EXPECT_FLOAT_EQ(first->GetOffsetY(0), 0.1f);
        EXPECT_FLOAT_EQ(first->GetOffsetZ(0), 0.2f);
        // The block takes the node index first and the element second, the reverse of the manager.
        // This is the value MakeExpansions stored with SetEccentricity(0, 1, ...).
        ExpectVector(first->GetEccentricity(1, 0), XJVector(0, 0, 2));
        auto* directions = Block<XJFDirections>(XJF_BLOCK_DIRECTIONS, 1);
        ASSERT_NE(directions, nullptr);
        ASSERT_EQ(directions->GetNumDirections(), 2);
        ExpectVector(directions->GetDirections()[0], XJVector(0, 0, 1));
        ExpectVector(directions->GetDirections()[1], XJVector(0, 0, 0));

        XJDataManager again(nullptr);
        XJDatabase* copy = Open(again, scratch.Path("out.xjf"));
        ASSERT_NE(copy, nullptr);
        const XJElementExpansionManager* source = ElementsOf(db)->GetElementExpansionManager();
        const XJElementExpansionManager* read = ElementsOf(copy)->GetElementExpansionManager();
        ASSERT_NE(read, nullptr);
        for (int e = 0; e < 5; ++e)
        {
            SCOPED_TRACE(e);
            const XJElementExpansion* a = source->GetExpansion(e);
            const XJElementExpansion* b = read->GetExpansion(e);
            // Elements 1 and 2 must have no expansion on either side. Once this holds, testing a
            // alone is enough for the branch below.
            ASSERT_EQ(a == nullptr, b == nullptr);
            if (a)
            {
                EXPECT_EQ(a->GetShapeCode(), b->GetShapeCode());
                EXPECT_EQ(Parameters(a), Parameters(b));
                // MakeExpansions adds nothing but XJBeamCrossSection objects, which is what allows
                // a static_cast on the source side.
                const auto* sa = static_cast<const XJBeamCrossSection*>(a);
                const auto* sb = static_cast<const XJBeamCrossSection*>(b);
                EXPECT_FLOAT_EQ(sa->GetOffsetY(), sb->GetOffsetY());
                EXPECT_FLOAT_EQ(sa->GetOffsetZ(), sb->GetOffsetZ());
                ExpectVector(*read->GetOrientation(e), *source->GetOrientation(e));
            }
            else
                ExpectVector(*read->GetOrientation(e), XJVector(0, 0, 0));
            // Runs for elements without a section too, and up to index 2, where element 3 has its
            // only offset.
            for (int k = 0; k < 3; ++k)
                ExpectVector(*read->GetEccentricity(e, k), *source->GetEccentricity(e, k));
        }
    }
}

// Uses the text form so that the order can be read from string positions. A group refers to its
// blocks by id, and they must already have appeared when the elements are reached.
TEST_F(XjfExportExpansions, TheBlocksPrecedeTheElementsInTheFile)
{
    XJDataManager manager(nullptr);
    XJDatabase* db = OpenBeams(manager);
    ASSERT_NE(db, nullptr);
    ASSERT_TRUE(Export(db, "order.xjf", false, false, true));
    const std::string text = ReadFile(scratch.Path("order.xjf"));
    const size_t elements = text.find("*ELEMENTS 1");
    ASSERT_NE(elements, std::string::npos);
    // A missing header fails as well: find then returns npos, the largest size_t, which is never
    // less than the position of the elements.
    for (const char* header :
         {"*CROSSECTIONS 1", "*DIRECTIONS 1", "*CROSSECTIONS 2", "*DIRECTIONS 2"})
        EXPECT_LT(text.find(header), elements) << header;
    EXPECT_TRUE(Contains(text, "%CROSSECTIONS #2")) << text;
}

// The source database still has its manager here, so only the setting can keep the blocks out. The
// reloaded copy must have no manager at all, not an empty one.
TEST_F(XjfExportExpansions, NothingIsWrittenWhenTheSettingIsOff)
{
    XJDataManager manager(nullptr);
    XJDatabase* db = OpenBeams(manager);
    ASSERT_NE(db, nullptr);
    ASSERT_TRUE(Export(db, "off.xjf", true, false, false));
    EXPECT_EQ(parsed->GetNumBlocks(XJF_BLOCK_CROSSECTIONS), 0);
    EXPECT_EQ(parsed->GetNumBlocks(XJF_BLOCK_DIRECTIONS), 0);
    XJDataManager again(nullptr);
    XJDatabase* copy = Open(again, scratch.Path("off.xjf"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ElementsOf(copy)->GetElementExpansionManager(), nullptr);
}

// A manager that knows fewer elements than the group holds, or only one
// expansion for all: nothing is read outside it.
TEST_F(XjfExportExpansions, ShortAndSingleManagers)
{
    for (bool single : {false, true})
    {
        SCOPED_TRACE(single);
        XJDataManager manager(nullptr);
        XJDatabase* db = OpenBeams(manager);
        ASSERT_NE(db, nullptr);
        std::unique_ptr<XJElementExpansionManager> m(new XJElementExpansionManager(3));
        // One item for a model of five elements: element 0 is covered, and indices 1 to 4 lie
        // beyond the end.
        ASSERT_TRUE(m->SetNumItems(1, true));
        m->SetExpansionIndex(0, m->Add(Section(XJBeamCrossSection::kPipe, kPipe)));
        // When single is true, the expansion of element 0 stands for all elements, including those
        // past the manager's end.
        m->SetSingleExpansion(single);
        ElementsOf(db)->SetElementExpansionManager(m.release());
        ASSERT_TRUE(Export(db, "short.xjf", true, false, true));

        auto* first = Block<XJFCrossections>(XJF_BLOCK_CROSSECTIONS, 1);
        ASSERT_NE(first, nullptr);
        // The count follows the group's two elements, not the manager's one item. Element 1 is
        // then a pipe in the single case and none otherwise.
        ASSERT_EQ(first->GetNumCrossSections(), 2);
        EXPECT_EQ(first->GetType(0), XJF_SECTION_PIPE);
        EXPECT_EQ(first->GetType(1), single ? XJF_SECTION_PIPE : XJF_SECTION_NONE);
        // Later groups start beyond the manager: only one section for all
        // reaches them (the triangle's group takes block 2).
        EXPECT_EQ(parsed->FindBlock(XJF_BLOCK_CROSSECTIONS, 2) != nullptr, single);
    }
}

// Tests the failure at two levels: the expansion writer called directly, then WriteElements, which
// has to pass the failure on.
TEST_F(XjfExportExpansions, AFailingSectionBlockFailsTheElements)
{
    XJDataManager manager(nullptr);
    XJDatabase* db = OpenBeams(manager);
    ASSERT_NE(db, nullptr);
    const XJDataFEMPart* part = db->GetState(0)->GetFEMModel(0)->GetGeometry()->GetPart(0);

    // No file is open, so the first block cannot be written.
    XJFExport direct;
    // A hand-made group shaped like the first one of the model, two beams, whose first element has
    // a section and so forces a block to be written.
    XJFElementGroup group;
    group.m_iType = XJET_Beam;
    group.m_iNumElements = 2;
    EXPECT_FALSE(direct.WriteElementExpansions(part->GetElements()->GetElementExpansionManager(),
                                               &group, 0));
    EXPECT_EQ(direct.GetErrorCode(), 1106);
    // The ids must stay at -1 after the failure, so that the group does not refer to a block that
    // was never written.
    EXPECT_EQ(group.m_iCrossSectionID, -1);
    EXPECT_EQ(group.m_iDirectionID, -1);

    XJFExport exporter;
    // WriteElements writes expansions only with this setting on, whereas the direct call above
    // does without it.
    exporter.settings.exportElementExpansions = true;
    EXPECT_FALSE(exporter.WriteElements(part, 1));
    EXPECT_EQ(exporter.GetErrorCode(), 1106);
    // With no file open, writing the elements themselves could fail too. The message shows that
    // the expansions were the step that stopped it.
    EXPECT_TRUE(Contains(Description(exporter), "Error writing element expansions."))
        << Description(exporter);
}

} // namespace test_xjf_export_expansions
