// Components the XJFx interface derives from stored vectors and
// displacements: a stored item with one undefined component keeps its
// other components, and vector results come back with their length range.
#include "XJODataFEMGeometry.h"
#include "XJODataQuery.h"
#include "XJODataMetaData.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataValues.h"
#include "XJORef.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxBlocks.h"
#include "XJOXJFxDatabase.h"
#include "XJOXJFxInterface.h"
#include "XJOXJFxResultBlocks.h"
#include "XJOXJFxXmlDocument.h"
#include "XJOXmlDocument.h"
#include "XJOElementTypes.h"
#include "corvex_error_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace test_xjfx_derived_values
{
using corvex_test::AllTexts;

// The value stands for an undefined component, both in the stored vectors and in the expected
// results. Archive writes it into the blocks unchanged, and the comparisons treat it as an
// ordinary number, so a slot expected to be undefined passes when the same FLT_MAX comes back, not
// when it has been turned into a NaN or a zero.
const float U = FLT_MAX;

// Four nodes (i, 10 i, 0) in one triangle part, states 1 and 2; result
// block 1 a velocity and block 2 a displacement of state 1 only.
XJRef<XJZipMemFile> Archive(const std::vector<XJVector>& velocity,
                            const std::vector<XJVector>& moved)
{
    // The archive lives in memory and is filled from the inside out: main document, then the
    // database with its blocks, then the case that names the database. The returned reference
    // keeps the memory file alive after access and the documents are gone, so a caller can open it
    // straight away.
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxAccess access;
    EXPECT_TRUE(access.Open(mem.Get(), 2));
    XJFxXmlDocument main(true);
    EXPECT_TRUE(main.CreateMainDocument("Corvex Pelta", "Brannic", 12, nullptr));
    EXPECT_TRUE(access.WriteXmlFile("XJF.xml", &main, false));
    {
        // The scope ends db before access is closed, because db works on a pointer to access.
        // Within the scope the blocks are written one by one and WriteTOC is the last call on the
        // database.
        XJFxDatabase db(&access);
        EXPECT_TRUE(db.Create("Model", 1, "model.inp"));

        XJFxNodeBlock nodes(&db, 1);
        XJVectorArray xyz;
        for (int i = 0; i < 4; ++i)
            xyz.SetGrow(i, XJVector(static_cast<float>(i), 10.0f * i, 0));
        EXPECT_TRUE(nodes.SetNodes(xyz, nullptr));
        EXPECT_TRUE(nodes.WriteBlock());

        XJFxElementBlock elements(&db, 1);
        elements.SetNodeBlockID(1);
        XJFxElementGroup* group = new XJFxElementGroup;
        group->ElementType = XJElementTypeFromName("Triangle");
        group->NumElements = 2;
        // Six entries make the two triangles (0, 1, 2) and (2, 1, 3), which share the edge between
        // nodes 1 and 2. NumElements has to agree with the list: 2 elements of 3 nodes each.
        for (int v : {0, 1, 2, 2, 1, 3})
            group->Connectivity.Add(v);
        EXPECT_TRUE(elements.AddElementGroup(group));
        EXPECT_TRUE(elements.WriteBlock());

        XJFxGeometryBlock geometry(&db, 1);
        geometry.SetName("Mesh");
        XJFxGeometryState* state = new XJFxGeometryState;
        // The geometry entry names state -1, neither of the two states declared below.
        // DerivedOpened still gets geometry 1 when it asks for it in state 1.
        state->StateID = -1;
        state->GeometryID = 1;
        XJFxGeometryPart* part = new XJFxGeometryPart;
        part->BlockType = XJFX_BLOCK_ELEMENTS;
        part->BlockID = 1;
        part->PartID = -1;
        EXPECT_TRUE(state->AddPart(part));
        EXPECT_TRUE(geometry.AddState(state));
        EXPECT_TRUE(geometry.WriteBlock());

        XJFxStateInfoBlock states(&db, 1);
        for (int s : {1, 2})
        {
            XJFxStateInfoEntry* entry = new XJFxStateInfoEntry;
            entry->ID = s;
            entry->Name = s == 1 ? "Runtime 0.1" : "Runtime 0.2";
            EXPECT_TRUE(states.AddState(entry));
        }
        EXPECT_TRUE(states.WriteBlock());

        // Pass 0 writes velocity as block 1 with type 1, pass 1 writes the moved positions as
        // block 2 with type 2. Both results carry ID 0, so the type is what tells them apart
        // later: Scalar(1, ...) reads the velocity and Scalar(2, ...) the displacement.
        const std::vector<XJVector>* stored[] = {&velocity, &moved};
        for (int k = 0; k < 2; ++k)
        {
            const int id = k + 1;
            XJFxResultBlock result(&db, id);
            result.SetName(k == 0 ? "Velocity" : "Deformation");
            result.SetResultType(k == 0 ? 1 : 2);
            result.SetResultMapping(1);
            result.SetResultID(XJResultID(0, -1));
            XJFxStateBlockIDs* entry = new XJFxStateBlockIDs;
            // State 1 alone gets values, although the state block above also declares state 2.
            // StateWithoutEntryGivesEmptyResults depends on this gap.
            entry->StateID = 1;
            entry->BlockIDs.Add(id);
            EXPECT_TRUE(result.AddState(entry));
            EXPECT_TRUE(result.WriteBlock());

            XJFxResultValuesBlock values(&db, id);
            values.SetMapToBlockID(1);
            values.SetMapToBlockType(XJFX_BLOCK_NODES);
            values.SetNumDimensions(3);
            XJVectorArray v;
            for (size_t i = 0; i < stored[k]->size(); ++i)
                v.SetGrow(static_cast<int>(i), (*stored[k])[i]);
            EXPECT_TRUE(values.SetResults(v, nullptr));
            EXPECT_TRUE(values.WriteBlock());
        }
        EXPECT_TRUE(db.WriteTOC());
    }
    XJFxXmlDocument doc(true);
    // The case ties the pieces together: its DatabaseID 1 is the ID the database was created with.
    TiXmlElement* root = XJXmlElement::AddChildElement(&doc, "Case", 1, XJ_XJFX_NAMESPACE);
    XJXmlElement::SetAttributeString(root, "Name", "Case 1");
    XJXmlElement::SetAttributeInt(root, "DatabaseID", 1);
    XJXmlElement::SetAttributeString(root, "Folder", "Case001");
    XJXmlElement::SetAttributeString(root, "FullDatabase", "true");
    EXPECT_TRUE(access.AddCase(&doc, false));
    EXPECT_TRUE(access.Close());
    return mem;
}

struct DerivedOpened
{
    XJDataXJFxInterface xjfx{nullptr};
    XJDatabaseMetaData meta{nullptr};
    XJRef<XJDataFEMGeometry> geometry{new XJDataFEMGeometry};

    explicit DerivedOpened(XJZipMemFile* mem)
    {
        // Open, metadata and geometry run in this order, and the geometry is kept as a member
        // because Spec puts it into each result query. The checks are EXPECTs, as a constructor
        // cannot use ASSERT, so a failed step is reported and the test goes on.
        EXPECT_TRUE(xjfx.Open(mem, -1, nullptr)) << AllTexts(xjfx);
        EXPECT_TRUE(xjfx.GetMetaData(&meta, 0)) << AllTexts(xjfx);
        XJFEMGeometrySpec spec;
        spec.m_iGeometryID = 1;
        spec.m_iStateID = 1;
        spec.m_iFEMModelID = 1;
        EXPECT_TRUE(xjfx.GetGeometry(spec, geometry.Get(), nullptr)) << AllTexts(xjfx);
    }
    XJFEMResultSpec Spec(int stateID)
    {
        XJFEMResultSpec spec;
        spec.m_iStateID = stateID;
        spec.m_iResultID = 0;
        spec.m_iResultSectionID = -1;
        spec.SetGeometry(geometry.Get());
        return spec;
    }
    std::vector<float> Scalar(int baseType, int operation, int stateID = 1)
    {
        XJRef<XJDataScalarResult> r(new XJDataScalarResult);
        EXPECT_TRUE(xjfx.GetDerivedScalar(0, baseType, operation, Spec(stateID), r.Get(), nullptr))
            << AllTexts(xjfx);
        // A missing part result gives an empty vector, while the EXPECT above still demands that
        // the call itself succeeded. A state without values can so be told apart from a failed
        // read.
        const XJDataPartScalarResult* p = r->GetPartResult(0);
        if (!p)
            return {};
        return std::vector<float>(p->GetValues()->GetData(),
                                  p->GetValues()->GetData() + p->GetNumResults());
    }
};

// Node 1's velocity has an undefined y, node 2's is undefined; node 1 of
// the displacement has an undefined z and node 3 moves by (1, 2, 3).
const std::vector<XJVector> kVelocity = {
    {3, 4, 0}, {1, U, 2}, {U, U, U}, {0, 0, -6}};
const std::vector<XJVector> kMoved = {
    {0, 0, 0}, {1, 15, U}, {2, 20, 0}, {4, 32, 3}};

TEST(XJFxDerivedValues, ComponentsOfAPartlyUndefinedItem)
{
    XJRef<XJZipMemFile> mem = Archive(kVelocity, kMoved);
    DerivedOpened o(mem.Get());
    // Operations 1 to 3 pick x, y and z, and operation 4 gives the length. Velocity (3, 4, 0)
    // yields 3, 4, 0 and 5. For (1, U, 2) x and z survive, but the length needs all components and
    // is undefined. Displacements are taken against the undeformed node: node 3 at (4, 32, 3) less
    // (3, 30, 0) is (1, 2, 3).
    struct Row
    {
        int baseType;
        int operation;
        std::vector<float> expected;
    } rows[] = {
        {1, 1, {3, 1, U, 0}},
        {1, 2, {4, U, U, 0}},
        {1, 3, {0, 2, U, -6}},
        {1, 4, {5, U, U, 6}},
        // Offsets from the undeformed nodes (i, 10 i, 0).
        {2, 1, {0, 0, 0, 1}},
        {2, 2, {0, 5, 0, 2}},
        {2, 3, {0, U, 0, 3}},
    };
    for (const Row& row : rows)
    {
        const std::vector<float> got = o.Scalar(row.baseType, row.operation);
        ASSERT_EQ(row.expected.size(), got.size()) << row.baseType << " " << row.operation;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_FLOAT_EQ(row.expected[i], got[i])
                << "base " << row.baseType << " operation " << row.operation << " item " << i;
    }
}

TEST(XJFxDerivedValues, DisplacementVectorKeepsDefinedComponentsAndItsRange)
{
    XJRef<XJZipMemFile> mem = Archive(kVelocity, kMoved);
    DerivedOpened o(mem.Get());
    XJRef<XJDataVectorResult> r(new XJDataVectorResult);
    // Node 1 was stored at (1, 15, U) and started at (1, 10, 0), so its offset is (0, 5, U). Its
    // length is undefined and must stay out of the range; otherwise the maximum would be huge and
    // maxID would name node 1 instead of node 3.
    ASSERT_TRUE(o.xjfx.GetDerivedVector(0, 2, 18, o.Spec(1), r.Get(), nullptr)) << AllTexts(o.xjfx);
    const XJDataPartVectorResult* p = r->GetPartResult(0);
    ASSERT_NE(nullptr, p);
    ASSERT_EQ(4, p->GetNumVectors());
    EXPECT_FLOAT_EQ(0.0f, p->GetVector(1).x);
    EXPECT_FLOAT_EQ(5.0f, p->GetVector(1).y);
    EXPECT_EQ(U, p->GetVector(1).z);
    EXPECT_FLOAT_EQ(3.0f, p->GetVector(3).z);
    EXPECT_EQ(XJ_RM_PER_NODE, static_cast<int>(p->GetMapping()));
    // The lengths of the defined offsets: 0 (nodes 0 and 2) to sqrt(14).
    const XJFloatRangeIds* range = p->GetRange();
    EXPECT_FLOAT_EQ(0.0f, range->min);
    EXPECT_NEAR(std::sqrt(14.0f), range->max, 1e-5f);
    EXPECT_EQ(3, range->maxID);
}

TEST(XJFxDerivedValues, StateWithoutEntryGivesEmptyResults)
{
    XJRef<XJZipMemFile> mem = Archive(kVelocity, kMoved);
    DerivedOpened o(mem.Get());
    // State 2 is known to the database but has no entry in either result block. Both calls must
    // report success and leave the result without parts, for the scalar as well as for the vector.
    EXPECT_TRUE(o.Scalar(1, 4, 2).empty());
    XJRef<XJDataVectorResult> r(new XJDataVectorResult);
    EXPECT_TRUE(o.xjfx.GetDerivedVector(0, 2, 18, o.Spec(2), r.Get(), nullptr)) << AllTexts(o.xjfx);
    EXPECT_EQ(nullptr, r->GetPartResult(0));
}
} // namespace test_xjfx_derived_values
