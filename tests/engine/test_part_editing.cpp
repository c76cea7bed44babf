/*
 * Checks that edits to a part's nodes, elements and polygons keep indices and results in step, and
 * that refused edits report failure. A small in-memory data interface supplies one part with
 * results whose values mostly equal their own slot numbers, so an expected list shows at once
 * which slots survived. The fixture opens a database on it, loads one state and hands over the
 * part; tests edit through an editor, then read the results back from the model. The polygon tests
 * start from an empty part and need no database. The out-of-memory tests run an edit once
 * unhindered to count its allocations, then repeat it on a fresh database for one refused
 * allocation after another.
 */
#include "XJODataElementResults.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataInterface.h"
#include "XJODataMetaData.h"
#include "XJODataModelResults.h"
#include "XJODataQuery.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJOFEMPartEditing.h"
#include "XJOAllocation.h"
#include "XJOIFS.h"

#include "common/corvex_alloc_probe.h"
#include "common/corvex_error_capture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_part_editing
{

namespace PartEditTest
{
// Three quads in a row over two rows of four nodes:
//   4---5---6---7
//   | A | B | C |
//   0---1---2---3
// with every kind of result a part can hold.
class StripInterface : public XJDataInterface
{
  public:
    StripInterface() : XJDataInterface(1001, nullptr) {}

    XJDataInterfaceInfo GetInterfaceInfo() const override { return XJDataInterfaceInfo(); }
    bool IsKnownDatabaseType(const XJStringArray&) override { return true; }
    XJDataInterface* CreateInstance(XJCorvexAPIInstance*) override { return new StripInterface; }
    bool Open(const XJStringArray&, XJProgress*) override { return SetOpened(); }
    // Announces state 1 with model 1 and geometry 3, and the result IDs that the getters below
    // answer for: scalars 1 to 3, vector 4, displacement 5 and element result 6. Visibility 7 is
    // not listed here; the fixture requests it by its ID alone.
    bool GetMetaData(XJDatabaseMetaData* meta, XJProgress*) override
    {
        XJDataFEMModelInfo* model = new XJDataFEMModelInfo;
        model->m_iID = 1;
        model->m_bReadFromInterface = true;
        meta->m_apFEMModelInfo.Add(model);
        XJDataStateInfo* state = new XJDataStateInfo;
        state->m_iID = 1;
        state->m_aiModelIDs.Add(1);
        state->m_aiGeometryIDs.Add(3);
        meta->m_apStateInfo.Add(state);
        for (int id : {1, 2, 3})
            AddInfo(meta->m_apScalarInfo, id);
        AddInfo(meta->m_apVectorInfo, 4);
        AddInfo(meta->m_apDisplacementInfo, 5);
        AddInfo(meta->m_apElementResultInfo, 6);
        return true;
    }
    // Builds the part afresh from the drawing above. Node IDs are 100 plus the index and element
    // IDs 1000 plus the index, so a test that confuses an ID with an index cannot pass by chance.
    bool GetGeometry(const XJFEMGeometrySpec& spec, XJDataFEMGeometry* geometry,
                     XJProgress*) override
    {
        geometry->SetID(spec.m_iGeometryID);
        XJDataFEMPart* part = new XJDataFEMPart;
        part->SetID(1);
        XJNodes* nodes = new XJNodes(true, false);
        // The index splits into column and row: node 6 gets x = 6 % 4 = 2 and y = 6 / 4 = 1, with
        // ID 106.
        for (int i = 0; i < 8; ++i)
            nodes->AddNode(XJVector(float(i % 4), float(i / 4), 0.0f), 100 + i);
        part->SetNodes(nodes);
        XJDataFEMElements* elements = new XJDataFEMElements;
        for (int e = 0; e < 3; ++e)
        {
            XJElement quad;
            // Corners run round the quad, bottom edge first, then back along the top. Element 1 is
            // (1, 2, 6, 5), so neighbours share two nodes: A and B both use 1 and 5.
            const int connects[4] = {e, e + 1, e + 5, e + 4};
            quad.Set(XJET_Quad, connects, 4, 1000 + e, -1);
            elements->AddElement(quad);
        }
        part->SetElements(elements);
        geometry->AddPart(part);
        return true;
    }
    // The result ID picks the mapping, so the three scalars cover three ways an edit must reshape
    // values: per node, per element and per element node.
    bool GetScalar(const XJFEMResultSpec& spec, XJDataScalarResult* result, XJProgress*) override
    {
        XJDataPartScalarResult* part = new XJDataPartScalarResult;
        if (spec.m_iResultID == 1)
        {
            part->SetMapping(XJ_RM_PER_NODE);
            part->SetNumResults(8, false);
            for (int i = 0; i < 8; ++i)
                part->SetValue(i, float(i));
        }
        else if (spec.m_iResultID == 2)
        {
            // Tens instead of slot numbers keep element values distinct from node values: A, B and
            // C hold 10, 20 and 30.
            part->SetMapping(XJ_RM_PER_ELEMENT);
            part->SetNumResults(3, false);
            for (int i = 0; i < 3; ++i)
                part->SetValue(i, float(10 * (i + 1)));
        }
        else
        {
            // Four values for each of three quads, stored element after element. Element e starts
            // at slot 4 * e, so B owns 4 to 7 and C owns 8 to 11.
            part->SetMapping(XJ_RM_PER_ELEMENT_NODE);
            part->SetNumResults(12, false);
            for (int i = 0; i < 12; ++i)
                part->SetValue(i, float(i));
        }
        result->SetPartResult(0, part);
        return true;
    }
    bool GetVector(const XJFEMResultSpec&, XJDataVectorResult* result, XJProgress*) override
    {
        XJDataPartVectorResult* part = new XJDataPartVectorResult;
        part->SetMapping(XJ_RM_PER_NODE);
        part->SetNumVectors(8, false);
        for (int i = 0; i < 8; ++i)
            part->SetVector(i, XJVector(float(i), 0.0f, 0.0f));
        result->SetPartResult(0, part);
        return true;
    }
    // Displaced positions are the part's own nodes lifted to z = 1, which lets a test tell a node
    // that was carried over from one that was added without a displacement.
    bool GetDisplacement(const XJFEMResultSpec& spec, XJDataDisplacements* result,
                         XJProgress*) override
    {
        XJDataPartDisplacements* part = new XJDataPartDisplacements;
        XJNodes* nodes = new XJNodes(false, false);
        for (int i = 0; i < 8; ++i)
            nodes->AddNode(XJVector(float(i % 4), float(i / 4), 1.0f));
        part->SetNodes(nodes);
        result->SetID(spec.m_iResultID);
        result->SetPartDisplacements(0, part);
        return true;
    }
    // One 1D item for each element, its value the element's original index, so the surviving item
    // tells which element it belonged to.
    bool GetElementResult(const XJFEMResultSpec&, XJDataElementResult* result, XJProgress*) override
    {
        XJDataPartElementResult* part = new XJDataPartElementResult;
        for (int e = 0; e < 3; ++e)
        {
            XJDataElementResult1D* item = new XJDataElementResult1D;
            item->Add(XJVector(0.0f, 0.0f, 0.0f), float(e));
            part->Set1DItem(e, item);
        }
        result->SetPartResult(0, part);
        return true;
    }
    bool GetVisibility(const XJFEMResultSpec&, XJDataVisibilityResult* result, XJProgress*) override
    {
        XJDataPartVisibilityResult* part = new XJDataPartVisibilityResult;
        XJUbyteArray* bytes = new XJUbyteArray;
        // Only the middle element is hidden, so the byte left after a deletion shows whether the
        // right one was kept.
        for (uint8_t b : {1, 0, 1})
            bytes->Add(b);
        part->SetVisibilityArray(bytes);
        result->SetPartResult(0, part);
        return true;
    }

  private:
    // The three kinds of result list share this helper because they have the same array type; the
    // new record goes to the list and is not deleted here.
    static void AddInfo(XJDataResultInfoINPArray& list, int id)
    {
        XJDataResultInfo* info = new XJDataResultInfo;
        info->m_iID = id;
        list.Add(info);
    }
};

// A null array reads as an empty vector, so callers can compare results without checking whether
// any values are held.
std::vector<float> Values(const XJFloatArray* a)
{
    std::vector<float> v;
    for (int i = 0; a && i < a->GetNumItems(); ++i)
        v.push_back((*a)[i]);
    return v;
}

std::vector<int> Ints(const XJIntArray& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetNumItems());
}

XJIntArray IntArray(std::initializer_list<int> values)
{
    XJIntArray a;
    for (int v : values)
        a.Add(v);
    return a;
}

// The value that edits write where a new node or element has no result. It is stored and not
// computed, so the tests can compare it exactly.
const float U = FLT_MAX;

// Each test gets its own database with the whole strip loaded, so edits made in one do not reach
// another.
class PartEdit : public testing::Test
{
  protected:
    // Loads all the strip's results before the test edits anything. A failed assertion here ends
    // the set-up and keeps the test body from running on null pointers.
    void SetUp() override
    {
        m_db.SetInterface(new StripInterface);
        ASSERT_TRUE(m_db.Open(nullptr));
        // The request below holds only the addresses of these arrays, so they are named locals
        // that outlive the AddState call; temporaries would leave it with dangling pointers.
        const XJResultIDArray scalars = Keys();
        const XJResultIDArray vectors = Key(4);
        const XJResultIDArray elementResults = Key(6);
        const XJIntArray displacements = IntArray({5});
        const XJIntArray visibilities = IntArray({7});
        XJDataStateLoadSpec request;
        request.m_pScalarResultIDs = &scalars;
        request.m_pVectorResultIDs = &vectors;
        request.m_pElementResultIDs = &elementResults;
        request.m_pDisplacementIDs = &displacements;
        request.m_pVisibilityIDs = &visibilities;
        ASSERT_TRUE(m_db.AddState(1, request, false, nullptr));
        // Both pointers lead into data reached through m_db. The fixture does not delete them, and
        // they are of use only while the database holds the state.
        m_pModel = m_db.GetModel(1, 1);
        ASSERT_NE(m_pModel, nullptr);
        m_pPart = m_pModel->GetGeometry()->GetPart(0);
        ASSERT_NE(m_pPart, nullptr);
    }

    static XJResultIDArray Keys()
    {
        XJResultIDArray a;
        for (int id : {1, 2, 3})
            a.Add(XJResultID(id, -1));
        return a;
    }
    static XJResultIDArray Key(int id)
    {
        XJResultIDArray a;
        a.Add(XJResultID(id, -1));
        return a;
    }

    // Looks the result up again at each call, so a test sees the values as they stand after the
    // edit even if the edit put a new array in place.
    std::vector<float> Scalar(int id)
    {
        return Values(
            m_pModel->GetScalarResultByID(XJResultID(id, -1))->GetPartResult(0)->GetValues());
    }
    // Reads x alone because the interface leaves y and z at zero. A vector that an edit leaves
    // undefined shows up here as U.
    std::vector<float> VectorX()
    {
        const XJDataPartVectorResult* part =
            m_pModel->GetVectorResultByID(XJResultID(4, -1))->GetPartResult(0);
        std::vector<float> x;
        for (int i = 0; i < part->GetNumVectors(); ++i)
            x.push_back(part->GetVector(i).x);
        return x;
    }
    const XJNodes* Displaced()
    {
        return m_pModel->GetDisplacementsByID(5)->GetPartDisplacements(0)->GetNodes();
    }
    const XJDataPartElementResult* ElementResult()
    {
        return m_pModel->GetElementResultByID(XJResultID(6, -1))->GetPartResult(0);
    }
    std::vector<int> Visibility()
    {
        const XJUbyteArray* bytes =
            m_pModel->GetVisibilityResultByID(7)->GetPartResult(0)->GetVisibility();
        return std::vector<int>(bytes->GetData(), bytes->GetData() + bytes->GetNumItems());
    }
    std::vector<int> Connectivity() { return Ints(m_pPart->GetElements()->GetConnectivity()); }

    XJDatabase m_db;
    XJDataFEMModel* m_pModel = nullptr;
    XJDataFEMPart* m_pPart = nullptr;
};
} // namespace PartEditTest

using namespace PartEditTest;

// Node 1 belongs to A and B, so deleting it takes both elements and leaves C. One edit therefore
// has to shorten node, element and element node data by different amounts.
TEST_F(PartEdit, DeleteNodeSharedByTwoElements)
{
    // Change counts are read before the edit, since only their growth is promised and not by how
    // much.
    const int nodeChanges = m_pPart->GetNodeChangeCount();
    const int elementChanges = m_pPart->GetElementChangeCount();
    XJDataFEMPartEditor editor(m_pPart);
    ASSERT_TRUE(editor.DeleteNode(1, true, &m_db));

    EXPECT_EQ(m_pPart->GetNumNodes(), 7);
    ASSERT_EQ(m_pPart->GetNumElements(), 1);
    EXPECT_EQ(m_pPart->GetElements()->GetElementID(0), 1002);
    // C was (2, 3, 7, 6): every index above the deleted node drops by one.
    EXPECT_EQ(Connectivity(), (std::vector<int>{1, 2, 6, 5}));
    EXPECT_GT(m_pPart->GetNodeChangeCount(), nodeChanges);
    EXPECT_GT(m_pPart->GetElementChangeCount(), elementChanges);

    // Per-node data loses slot 1 alone; per-element data keeps C's 30; per-element-node data keeps
    // C's four values, slots 8 to 11.
    EXPECT_EQ(Scalar(1), (std::vector<float>{0, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Scalar(2), (std::vector<float>{30}));
    EXPECT_EQ(Scalar(3), (std::vector<float>{8, 9, 10, 11}));
    EXPECT_EQ(VectorX(), (std::vector<float>{0, 2, 3, 4, 5, 6, 7}));
    ASSERT_EQ(Displaced()->GetNumNodes(), 7);
    // Former node 2 has moved to index 1 and brought its x = 2 along, so the displaced nodes
    // closed up in the same order as the part's.
    EXPECT_FLOAT_EQ(Displaced()->GetCoordinates()[1].x, 2.0f);
    ASSERT_EQ(ElementResult()->GetNum1DItems(), 1);
    EXPECT_FLOAT_EQ(ElementResult()->Get1DItem(0)->GetValue(0), 2.0f);
    EXPECT_EQ(Visibility(), (std::vector<int>{1}));
}

// The second argument turns the results update off. Node 0 is used by A alone, so the part drops
// to 7 nodes and 2 elements while the scalars keep their 8 and 3 values.
TEST_F(PartEdit, DeleteNodeWithoutResultsUpdateLeavesResults)
{
    XJDataFEMPartEditor editor(m_pPart);
    ASSERT_TRUE(editor.DeleteNode(0, false, &m_db));
    EXPECT_EQ(m_pPart->GetNumNodes(), 7);
    EXPECT_EQ(m_pPart->GetNumElements(), 2);
    EXPECT_EQ(Scalar(1).size(), 8u);
    EXPECT_EQ(Scalar(2).size(), 3u);
}

// Inserting at the front is the case where no index stays as it was: A goes from (0, 1, 5, 4) to
// (1, 2, 6, 5).
TEST_F(PartEdit, InsertNodeAtZero)
{
    XJDataFEMPartEditor editor(m_pPart);
    ASSERT_TRUE(editor.InsertNode(0, XJNode(99, 5.0f, 5.0f, 5.0f, -1), true, &m_db));
    EXPECT_EQ(m_pPart->GetNumNodes(), 9);
    EXPECT_EQ(m_pPart->GetNodes()->GetID(0), 99);
    EXPECT_EQ(Connectivity(), (std::vector<int>{1, 2, 6, 5, 2, 3, 7, 6, 3, 4, 8, 7}));
    EXPECT_EQ(Scalar(1), (std::vector<float>{U, 0, 1, 2, 3, 4, 5, 6, 7}));
    // No element was added or removed, so per-element and per-element-node values keep their
    // length and order although the connectivity changed.
    EXPECT_EQ(Scalar(2), (std::vector<float>{10, 20, 30}));
    EXPECT_EQ(Scalar(3).size(), 12u);
    EXPECT_EQ(VectorX(), (std::vector<float>{U, 0, 1, 2, 3, 4, 5, 6, 7}));
    // The new node is not displaced.
    ASSERT_EQ(Displaced()->GetNumNodes(), 9);
    EXPECT_FLOAT_EQ(Displaced()->GetCoordinates()[0].z, 5.0f);
    EXPECT_FLOAT_EQ(Displaced()->GetCoordinates()[1].z, 1.0f);
}

// Appended nodes take indices 8 and 9, so no existing index moves and the undefined values go at
// the end.
TEST_F(PartEdit, AddNodesAppendsUndefinedValues)
{
    XJDataFEMPartEditor editor(m_pPart);
    const XJNode records[2] = {XJNode(200, 9, 9, 9, -1), XJNode(201, 8, 8, 8, -1)};
    ASSERT_TRUE(editor.AddNodes(records, 2, true, &m_db));
    EXPECT_EQ(m_pPart->GetNumNodes(), 10);
    EXPECT_EQ(Scalar(1).size(), 10u);
    EXPECT_EQ(Scalar(1)[9], U);
    ASSERT_EQ(Displaced()->GetNumNodes(), 10);
    // Index 9 is the second record, whose x is 8: as with an inserted node, the displaced position
    // is the node's own.
    EXPECT_FLOAT_EQ(Displaced()->GetCoordinates()[9].x, 8.0f);
}

// Replacing an element by one with another node count shifts the per-element-node values of the
// elements after it, while per-element values stay put.
TEST_F(PartEdit, SetElementQuadToTriangleShrinksElementNodeValues)
{
    XJDataFEMPartEditor editor(m_pPart);
    XJElement triangle;
    const int connects[3] = {1, 2, 6};
    ASSERT_TRUE(triangle.Set(XJET_Triangle, connects, 3, 1001, -1));
    // The third argument is false, so the connects are taken as node indices. B loses node 5 and
    // its connectivity shrinks from four entries to three.
    ASSERT_TRUE(editor.SetElement(1, triangle, false, true, &m_db));
    EXPECT_EQ(m_pPart->GetElements()->GetElementType(1), XJET_Triangle);
    EXPECT_EQ(Connectivity(), (std::vector<int>{0, 1, 5, 4, 1, 2, 6, 2, 3, 7, 6}));
    // One value fewer, taken at the element's first value.
    EXPECT_EQ(Scalar(3), (std::vector<float>{0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(Scalar(2), (std::vector<float>{10, 20, 30}));

    // And back: the quad gets an undefined value at the same place.
    XJElement quad;
    const int quadConnects[4] = {1, 2, 6, 5};
    ASSERT_TRUE(quad.Set(XJET_Quad, quadConnects, 4, 1001, -1));
    ASSERT_TRUE(editor.SetElement(1, quad, false, true, &m_db));
    // The value 4 that was dropped on the way to the triangle does not come back: slot 4 is
    // undefined, and C's values are at 8 to 11 again.
    EXPECT_EQ(Scalar(3), (std::vector<float>{0, 1, 2, 3, U, 5, 6, 7, 8, 9, 10, 11}));
}

// With the third argument true the connects are node IDs that must be found in the part. ID 999 is
// not there, so the edit returns false with the element's type and the values' length as before.
TEST_F(PartEdit, SetElementWithUnknownNodeIDChangesNothing)
{
    XJDataFEMPartEditor editor(m_pPart);
    XJElement triangle;
    const int ids[3] = {101, 102, 999};
    ASSERT_TRUE(triangle.Set(XJET_Triangle, ids, 3, 1001, -1));
    EXPECT_FALSE(editor.SetElement(1, triangle, true, true, &m_db));
    EXPECT_EQ(m_pPart->GetElements()->GetElementType(1), XJET_Quad);
    EXPECT_EQ(Scalar(3).size(), 12u);

    // The same edit with known IDs goes through: 101, 102 and 106 become indices 1, 2 and 6.
    const int known[3] = {101, 102, 106};
    ASSERT_TRUE(triangle.Set(XJET_Triangle, known, 3, 1001, -1));
    ASSERT_TRUE(editor.SetElement(1, triangle, true, true, &m_db));
    EXPECT_EQ(Connectivity(), (std::vector<int>{0, 1, 5, 4, 1, 2, 6, 2, 3, 7, 6}));
}

// Elements that carry node records bring their own nodes: two triangles of three corners add six,
// from 8 to 14, and nodes are not merged with existing ones.
TEST_F(PartEdit, AddElementsWithNodeRecords)
{
    XJDataFEMPartEditor editor(m_pPart);
    XJElement records[2];
    for (int k = 0; k < 2; ++k)
    {
        const XJNode corners[3] = {XJNode(300 + 3 * k, 0, 0, 2, -1),
                                   XJNode(301 + 3 * k, 1, 0, 2, -1),
                                   XJNode(302 + 3 * k, 0, 1, 2, -1)};
        ASSERT_TRUE(records[k].Set(XJET_Triangle, corners, 2000 + k, -1));
    }
    ASSERT_TRUE(editor.AddElements(records, 2, false, true, &m_db));
    EXPECT_EQ(m_pPart->GetNumNodes(), 14);
    ASSERT_EQ(m_pPart->GetNumElements(), 5);
    const std::vector<int> connectivity = Connectivity();
    // The records' nodes are appended in order, so the first triangle gets 8, 9, 10 and the second
    // 11, 12, 13. The last one, 302 + 3 * 1 = 305, ends at index 13.
    EXPECT_EQ(std::vector<int>(connectivity.end() - 6, connectivity.end()),
              (std::vector<int>{8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(m_pPart->GetNodes()->GetID(13), 305);

    EXPECT_EQ(Scalar(1).size(), 14u);
    EXPECT_EQ(Scalar(2), (std::vector<float>{10, 20, 30, U, U}));
    // Two new triangles add three values each: 12 + 6 = 18.
    EXPECT_EQ(Scalar(3).size(), 18u);
    EXPECT_EQ(Displaced()->GetNumNodes(), 14);
    // New elements get visibility 1, not an undefined value, so they are shown although the result
    // had nothing to say about them.
    EXPECT_EQ(Visibility(), (std::vector<int>{1, 0, 1, 1, 1}));
    EXPECT_EQ(ElementResult()->GetNum1DItems(), 5);
}

// The good record comes first and the bad one second, so a version that added while converting
// would leave one element behind.
TEST_F(PartEdit, AddElementsConvertsNodeIDs)
{
    XJDataFEMPartEditor editor(m_pPart);
    XJElement records[2];
    const int ids[3] = {101, 102, 106};
    ASSERT_TRUE(records[0].Set(XJET_Triangle, ids, 3, 2000, -1));
    const int bad[3] = {101, 102, 999};
    ASSERT_TRUE(records[1].Set(XJET_Triangle, bad, 3, 2001, -1));
    // One unknown ID and nothing is added.
    EXPECT_FALSE(editor.AddElements(records, 2, true, true, &m_db));
    EXPECT_EQ(m_pPart->GetNumElements(), 3);

    // A count of 1 passes the first record only, which shows that it was the unknown ID in the
    // second that stopped the call before.
    ASSERT_TRUE(editor.AddElements(records, 1, true, true, &m_db));
    ASSERT_EQ(m_pPart->GetNumElements(), 4);
    const std::vector<int> connectivity = Connectivity();
    EXPECT_EQ(std::vector<int>(connectivity.end() - 3, connectivity.end()),
              (std::vector<int>{1, 2, 6}));
    EXPECT_EQ(Scalar(2).size(), 4u);
}

// Covers an unused node at the end, where no index moves, and then unused nodes in the middle,
// where connectivity and results have to be renumbered.
TEST_F(PartEdit, RemoveUnusedNodes)
{
    XJDataFEMPartEditor editor(m_pPart);
    // A last node that nothing uses goes alone.
    ASSERT_TRUE(editor.AddNode(XJNode(900, 7, 7, 7, -1), true, &m_db));
    ASSERT_TRUE(editor.RemoveUnusedNodes(true, &m_db));
    EXPECT_EQ(m_pPart->GetNumNodes(), 8);
    EXPECT_EQ(Connectivity(), (std::vector<int>{0, 1, 5, 4, 1, 2, 6, 5, 2, 3, 7, 6}));
    EXPECT_EQ(Scalar(1), (std::vector<float>{0, 1, 2, 3, 4, 5, 6, 7}));

    // Without element A nodes 0 and 4 are unused; the rest close up.
    ASSERT_TRUE(editor.DeleteElement(0, true, &m_db));
    ASSERT_TRUE(editor.RemoveUnusedNodes(true, &m_db));
    EXPECT_EQ(m_pPart->GetNumNodes(), 6);
    EXPECT_EQ(Ints(*m_pPart->GetNodes()->GetIDArray()),
              (std::vector<int>{101, 102, 103, 105, 106, 107}));
    EXPECT_EQ(Connectivity(), (std::vector<int>{0, 1, 4, 3, 1, 2, 5, 4}));
    EXPECT_EQ(Scalar(1), (std::vector<float>{1, 2, 3, 5, 6, 7}));
    EXPECT_EQ(Displaced()->GetNumNodes(), 6);
}

// An empty list counts as a failure, not as a deletion of nothing.
TEST_F(PartEdit, DeleteElements)
{
    XJDataFEMPartEditor editor(m_pPart);
    EXPECT_FALSE(editor.DeleteElements(XJIntArray(), true, &m_db));
    // An index outside the elements deletes nothing.
    EXPECT_FALSE(editor.DeleteElements(IntArray({0, 7}), true, &m_db));
    EXPECT_EQ(m_pPart->GetNumElements(), 3);

    // The list may be unsorted and may repeat an index: element 2 is named twice but goes once,
    // leaving B alone.
    ASSERT_TRUE(editor.DeleteElements(IntArray({2, 0, 2}), true, &m_db));
    ASSERT_EQ(m_pPart->GetNumElements(), 1);
    EXPECT_EQ(Scalar(2), (std::vector<float>{20}));
    EXPECT_EQ(Scalar(3), (std::vector<float>{4, 5, 6, 7}));
    EXPECT_EQ(Visibility(), (std::vector<int>{0}));
    EXPECT_FLOAT_EQ(ElementResult()->Get1DItem(0)->GetValue(0), 1.0f);
    // Node results are untouched by element edits.
    EXPECT_EQ(Scalar(1).size(), 8u);

    // ID 1000 was element A, already deleted above, so it is no longer found. B keeps its ID 1001
    // although its index is now 0.
    EXPECT_FALSE(editor.DeleteElementByID(1000, true, &m_db));
    ASSERT_TRUE(editor.DeleteElementByID(1001, true, &m_db));
    EXPECT_EQ(m_pPart->GetNumElements(), 0);
    // With the last element gone there are no per-element values; Values gives an empty vector
    // whether the array is null or has no items.
    EXPECT_TRUE(Scalar(2).empty());
}

// ID 107 is node 7, a corner of C only, so A and B remain. The unknown ID 42 is refused before
// that.
TEST_F(PartEdit, DeleteNodeByID)
{
    XJDataFEMPartEditor editor(m_pPart);
    EXPECT_FALSE(editor.DeleteNodeByID(42, true, &m_db));
    ASSERT_TRUE(editor.DeleteNodeByID(107, true, &m_db));
    EXPECT_EQ(m_pPart->GetNumNodes(), 7);
    EXPECT_EQ(m_pPart->GetNumElements(), 2);
    EXPECT_EQ(Scalar(2), (std::vector<float>{10, 20}));
}

// The part holds polygons in its face set and no elements, and the editor is given no database
// because there are no results to update. The steps build on each other, so their order matters.
TEST(PartEditNoDatabase, PolygonPartKeepsItsFaceSetInStep)
{
    XJDataFEMPart part;
    XJDataFEMPartEditor editor(&part);
    // The part is still empty, so even index 0 is out of range.
    EXPECT_FALSE(editor.DeleteNode(0, false, nullptr));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(editor.AddNode(XJNode(10 + i, float(i), 0, 0, -1), false, nullptr));
    XJPolygon polygons[3];
    polygons[0].Set(0, 1, 2);
    polygons[1].Set(2, 3, 4);
    polygons[2].Set(0, 2, 4);
    ASSERT_TRUE(editor.AddPolygons(polygons, 3, false));
    ASSERT_EQ(part.GetNumPolygons(), 3);
    const int ifsChanges = part.GetIFSChangeCount();

    // Inserting moves every polygon index at or above the new node.
    ASSERT_TRUE(editor.InsertNode(1, XJNode(99, 0, 1, 0, -1), false, nullptr));
    // Nodes 1 to 4 become 2 to 5 and node 0 stays: (0, 1, 2), (2, 3, 4), (0, 2, 4) turn into (0,
    // 2, 3), (3, 4, 5), (0, 3, 5).
    EXPECT_EQ(Ints(part.GetIFS()->GetPolygonNodeIndices()),
              (std::vector<int>{0, 2, 3, 3, 4, 5, 0, 3, 5}));
    EXPECT_GT(part.GetIFSChangeCount(), ifsChanges);

    // Deleting a node takes the polygons that use it and closes the gap.
    ASSERT_TRUE(editor.DeleteNode(4, false, nullptr));
    ASSERT_EQ(part.GetNumPolygons(), 2);
    // Only the second polygon used node 4. In the others, index 5 drops to 4, so (0, 3, 5) becomes
    // (0, 3, 4).
    EXPECT_EQ(Ints(part.GetIFS()->GetPolygonNodeIndices()), (std::vector<int>{0, 2, 3, 0, 3, 4}));
    EXPECT_EQ(part.GetNumNodes(), 5);

    // The inserted node is used by nothing.
    ASSERT_TRUE(editor.RemoveUnusedNodes(false, nullptr));
    EXPECT_EQ(part.GetNumNodes(), 4);
    EXPECT_EQ(Ints(part.GetIFS()->GetPolygonNodeIndices()), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    // ID 99 went as unused and ID 13 went with the deletion of index 4; the rest keep their IDs in
    // order.
    EXPECT_EQ(Ints(*part.GetNodes()->GetIDArray()), (std::vector<int>{10, 11, 12, 14}));
}

// Runs through adding, replacing and deleting polygons, with corners given as node records, as IDs
// and as indices. The last argument of the add and set calls says whether the corners are IDs.
TEST(PartEditNoDatabase, PolygonEditing)
{
    XJDataFEMPart part;
    XJDataFEMPartEditor editor(&part);
    // With no polygons yet, a single index and an empty list are both refused.
    EXPECT_FALSE(editor.DeletePolygon(0));
    EXPECT_FALSE(editor.DeletePolygons(XJIntArray()));

    // Node records become new nodes.
    XJPolygon withNodes;
    XJNode* corners =
        new XJNode[3]{XJNode(1, 0, 0, 0, -1), XJNode(2, 1, 0, 0, -1), XJNode(3, 0, 1, 0, -1)};
    ASSERT_TRUE(withNodes.SetNodes(corners, 3));
    ASSERT_TRUE(editor.AddPolygon(withNodes, false));
    EXPECT_EQ(part.GetNumNodes(), 3);
    ASSERT_EQ(part.GetNumPolygons(), 1);

    XJPolygon byID;
    // IDs 3, 2, 1 belong to indices 2, 1, 0, so a conversion that was skipped would show in the
    // list below.
    byID.Set(3, 2, 1);
    ASSERT_TRUE(editor.AddPolygon(byID, true));
    XJPolygon unknown;
    unknown.Set(1, 2, 77);
    // ID 77 is not in the part. Both calls fail and the two polygons keep their corners, as the
    // checks after them show.
    EXPECT_FALSE(editor.AddPolygon(unknown, true));
    EXPECT_FALSE(editor.SetPolygon(0, unknown, true));
    ASSERT_EQ(part.GetNumPolygons(), 2);
    EXPECT_EQ(Ints(part.GetIFS()->GetPolygonNodeIndices()), (std::vector<int>{0, 1, 2, 2, 1, 0}));

    XJPolygon line;
    // Two corners are allowed. Replacing a triangle by a line shortens the index list from six
    // entries to five, and the first polygon must not move.
    line.Set(0, 1);
    ASSERT_TRUE(editor.SetPolygon(1, line, false));
    EXPECT_EQ(Ints(part.GetIFS()->GetPolygonNodeIndices()), (std::vector<int>{0, 1, 2, 0, 1}));

    // Index 5 is out of range, so index 0 is not deleted either; the next call still finds both
    // polygons, given here in descending order.
    EXPECT_FALSE(editor.DeletePolygons(IntArray({0, 5})));
    ASSERT_TRUE(editor.DeletePolygons(IntArray({1, 0})));
    EXPECT_EQ(part.GetNumPolygons(), 0);
}

namespace PartEditTest
{
// What one run of an edit left behind: how it ended, how the shortage was reported, and the data
// to compare with an unhindered run.
struct EditRun
{
    bool opened = false;
    bool threw = false;
    bool edited = false;
    // Allocations counted by the probe during the edit. From a run with nothing refused, this is
    // the upper bound for the allocation to refuse.
    long allocations = 0;
    bool refused = false;
    bool flagged = false;
    std::vector<float> nodeValues;
    std::vector<float> elementValues;
    std::vector<int> connectivity;
    // Number of displaced nodes after the edit, which has to follow the part's own node count.
    int displaced = 0;
};

// Opens a fresh strip and makes one edit with its results in step while
// the failAt-th allocation is refused (0: none).
EditRun EditStrip(long failAt, const std::function<bool(XJDataFEMPartEditor&, XJDatabase&)>& change)
{
    EditRun run;
    XJDatabase db;
    db.SetInterface(new StripInterface);
    XJResultIDArray scalars;
    for (int id : {1, 2, 3})
        scalars.Add(XJResultID(id, -1));
    XJResultIDArray vectors;
    vectors.Add(XJResultID(4, -1));
    const XJIntArray displacements = IntArray({5});
    XJDataStateLoadSpec request;
    request.m_pScalarResultIDs = &scalars;
    request.m_pVectorResultIDs = &vectors;
    request.m_pDisplacementIDs = &displacements;
    XJDataFEMModel* model = nullptr;
    // On a failed set-up opened stays false and the other members keep their defaults, so callers
    // must check it before they look at the rest.
    if (!db.Open(nullptr) || !db.AddState(1, request, false, nullptr) ||
        !(model = db.GetModel(1, 1)))
        return run;
    run.opened = true;
    XJDataFEMPart* part = model->GetGeometry()->GetPart(0);
    XJDataFEMPartEditor editor(part);
    // Clears the flag and notes the failure counter just before the edit, so that a report left
    // over from loading is not taken for one from the edit.
    XJClearAllocationFailed();
    const unsigned long noted = XJGetAllocationFailures();
    {
        // The probe lives only in this block. Loading comes before it and the copies for the run
        // come after it, so the edit's allocations alone are counted and refused.
        corvex_test::AllocationProbe probe(failAt);
        // Catches an exception that escapes the edit and records it, so the run can still be
        // examined and the caller can report which allocation caused it.
        try
        {
            run.edited = change(editor, db);
        }
        catch (const std::bad_alloc&)
        {
            run.threw = true;
        }
        run.allocations = probe.Count();
        run.refused = probe.Failed();
    }
    // Either form of saying that memory ran short.
    run.flagged = XJCheckAllocationFailed(true) || XJGetAllocationFailures() != noted;
    // Read whether or not the edit succeeded, so a failed edit must still leave the results, the
    // elements and the displaced nodes in place to be read.
    run.nodeValues =
        Values(model->GetScalarResultByID(XJResultID(1, -1))->GetPartResult(0)->GetValues());
    run.elementValues =
        Values(model->GetScalarResultByID(XJResultID(2, -1))->GetPartResult(0)->GetValues());
    run.connectivity = Ints(part->GetElements()->GetConnectivity());
    run.displaced =
        model->GetDisplacementsByID(5)->GetPartDisplacements(0)->GetNodes()->GetNumNodes();
    return run;
}

// Short of memory at any single allocation, the edit either fails with the
// allocation error flagged or makes the whole change; it never throws and
// raises no other error.
void RefuseEachInTurn(const char* what, const EditRun& whole,
                      const std::function<bool(XJDataFEMPartEditor&, XJDatabase&)>& change)
{
    // Each round opens a new strip through EditStrip, so what a failed edit leaves does not carry
    // over to the next allocation.
    for (long n = 1; n <= whole.allocations; ++n)
    {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " +
                     std::to_string(whole.allocations));
        EditRun run;
        {
            // The capture has to surround the whole run, loading included, and ends with this
            // block. Error 1002 is the one number it is told to allow.
            corvex_test::ErrorCapture capture;
            capture.Allow(1002);
            run = EditStrip(n, change);
            ASSERT_TRUE(run.opened);
            // Shows that the n-th allocation was really reached and refused; without this, a round
            // could pass with nothing having gone wrong.
            EXPECT_TRUE(run.refused);
            EXPECT_FALSE(run.threw);
            // A failed edit says why.
            if (!run.edited)
            {
                EXPECT_TRUE(run.flagged);
            }
        }
        // An edit may cope with a refusal and still succeed, but then its data must equal the
        // unhindered run's. After a failed edit the data is not compared.
        if (run.edited)
        {
            EXPECT_EQ(run.nodeValues, whole.nodeValues);
            EXPECT_EQ(run.elementValues, whole.elementValues);
            EXPECT_EQ(run.connectivity, whole.connectivity);
            EXPECT_EQ(run.displaced, whole.displaced);
        }
        // Stops at the first allocation that breaks a rule, since later ones would mostly repeat
        // the same messages.
        if (::testing::Test::HasFailure())
            break;
    }
    std::cout << "[ " << what << " ] " << whole.allocations << " allocations, each refused in turn"
              << std::endl;
}

} // namespace PartEditTest

// Uses the deletion of node 1 because it touches nodes, elements and their results in a single
// edit.
TEST(PartEditOutOfMemory, DeleteNodeWithResultsFailsCleanlyOrIsWhole)
{
    const auto change = [](XJDataFEMPartEditor& editor, XJDatabase& db)
    { return editor.DeleteNode(1, true, &db); };
    // The unhindered run is both the reference for the data and the source of the allocation
    // count, so it is checked by itself first.
    const EditRun whole = EditStrip(0, change);
    ASSERT_TRUE(whole.opened);
    ASSERT_TRUE(whole.edited);
    ASSERT_EQ(whole.nodeValues, (std::vector<float>{0, 2, 3, 4, 5, 6, 7}));
    ASSERT_EQ(whole.elementValues, (std::vector<float>{30}));
    // With a count of zero the loop over allocations would not run and the test would pass without
    // refusing anything.
    ASSERT_GT(whole.allocations, 0);
    RefuseEachInTurn("delete  ", whole, change);
}

TEST(PartEditOutOfMemory, AddElementsWithResultsFailsCleanlyOrIsWhole)
{
    // The records are built inside the edit, so whatever memory Set takes is counted and refused
    // as well.
    const auto change = [](XJDataFEMPartEditor& editor, XJDatabase& db)
    {
        XJElement records[2];
        const int ids[3] = {101, 102, 106};
        const XJNode corners[3] = {XJNode(300, 0, 0, 2, -1), XJNode(301, 1, 0, 2, -1),
                                   XJNode(302, 0, 1, 2, -1)};
        if (!records[0].Set(XJET_Triangle, ids, 3, 2000, -1) ||
            !records[1].Set(XJET_Triangle, corners, 2001, -1))
            return false;
        // Covers both ways of adding: the first record names its nodes by ID, the second brings
        // its own. If the first call fails the second is not made, and the run counts as edited
        // only when both succeed.
        return editor.AddElements(&records[0], 1, true, true, &db) &&
               editor.AddElements(&records[1], 1, false, true, &db);
    };
    const EditRun whole = EditStrip(0, change);
    ASSERT_TRUE(whole.opened);
    ASSERT_TRUE(whole.edited);
    ASSERT_EQ(whole.elementValues, (std::vector<float>{10, 20, 30, U, U}));
    // Only the second triangle brings nodes: 8 + 3 = 11 values.
    ASSERT_EQ(whole.nodeValues.size(), 11u);
    RefuseEachInTurn("add     ", whole, change);
}

} // namespace test_part_editing
