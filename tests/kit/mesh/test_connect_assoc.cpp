/*
 * Checks how values attached to a mesh's nodes, elements and faces are stored, read back and
 * carried through a node merge. The tests build small meshes, set values under a type number, and
 * read them back one at a time, as a list or as a whole array. Where a refusal is expected, a
 * ReportCapture is alive before the call, so that both the mesh's error code and the reported text
 * can be compared.
 */
#include "kit/kit_test_util.h"
#include "vis_connect.h"
#include "vis_gridfun.h"
#include "vis_idtran.h"
#include "vis_shape.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace test_connect_assoc
{
using kittest::ReportCapture;

// Asks for the count first, because the list call writes into a buffer the caller must have sized.
// The list call gives the count again, and the vector is cut to that second answer.
std::vector<int> allNode(vis_Connect* c, int type, int index)
{
    int num = 0;
    vis_ConnectNumNodeAssoc(c, type, index, &num);
    std::vector<int> v((size_t)num);
    vis_ConnectAllNodeAssoc(c, type, index, &num, v.data());
    v.resize((size_t)num);
    return v;
}

TEST(KitConnectAssoc, MergeNodesClosesUpAndRenumbers)
{
    ReportCapture cap;
    vis_Connect* c = vis_ConnectBegin();
    for (int i = 1; i <= 4; i++)
    {
        float x[3] = {(float)i, 10.f * i, 0.f};
        vis_ConnectSetCoords(c, i, x);
        // Type 10 gets one distinct value per node (101 to 104) and type 5 gets the node's own
        // number, so after the merge each value shows which old node it came from.
        vis_ConnectSetNodeAssoc(c, 10, i, 100 + i);
        vis_ConnectSetNodeAssoc(c, 5, i, i);
    }
    int tri1[3] = {1, 2, 3}, tri2[3] = {3, 4, 2};
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_TRIANGLE, 0, 0, 0);
    vis_ConnectSetElemNode(c, 1, tri1);
    vis_ConnectSetTopology(c, 2, SYS_SHAPE_TRIANGLE, 0, 0, 0);
    vis_ConnectSetElemNode(c, 2, tri2);

    vis_IdTran* t = vis_IdTranBegin();
    vis_IdTranDef(t, 4);
    // An entry of 0 leaves a node as it is; the 1 at position 3 sends node 3 into node 1. Node 4
    // then has to move down to close the gap.
    const int entries[4] = {0, 0, 1, 0};
    for (int i = 1; i <= 4; i++)
        vis_IdTranSetId(t, i, entries[i - 1]);
    vis_ConnectMergeNodes(c, t);
    EXPECT_TRUE(cap.reports().empty());
    EXPECT_EQ(vis_ConnectError(c), 0);

    int nn = 0;
    vis_ConnectNumber(c, SYS_NODE, &nn);
    EXPECT_EQ(nn, 3);
    // The merge rewrites the table it was given: it now maps old numbers to new ones. Merged node
    // 3 reads 1 like its target, and old node 4 reads 3.
    std::vector<int> map(4);
    for (int i = 1; i <= 4; i++)
        vis_IdTranGetId(t, i, &map[(size_t)i - 1]);
    EXPECT_EQ(map, (std::vector<int>{1, 2, 1, 3}));

    int ix[3] = {1, 2, 3};
    float x[3][3];
    vis_ConnectCoords(c, 3, ix, x);
    EXPECT_EQ(x[2][0], 4.f); // old node 4 now at 3
    EXPECT_EQ(x[2][1], 40.f);
    EXPECT_EQ(x[0][0], 1.f);

    int n, con[3];
    vis_ConnectElemNode(c, 1, &n, con);
    // Connectivity is put through the same map. Triangle 1, 2, 3 becomes 1, 2, 1 and stays in the
    // mesh although two of its corners are now one node.
    EXPECT_EQ(std::vector<int>(con, con + 3), (std::vector<int>{1, 2, 1}));
    vis_ConnectElemNode(c, 2, &n, con);
    EXPECT_EQ(std::vector<int>(con, con + 3), (std::vector<int>{1, 3, 2}));

    int uids[3];
    vis_ConnectNodeAssoc(c, 10, 3, ix, uids);
    // A single-value read gives the surviving node's own value, so 101 is seen at node 1 and not
    // 103. The list read of type 5 below shows that the merged node's value was appended after it.
    EXPECT_EQ(std::vector<int>(uids, uids + 3), (std::vector<int>{101, 102, 104}));
    EXPECT_EQ(allNode(c, 5, 1), (std::vector<int>{1, 3})); // gained the merged node's
    EXPECT_EQ(allNode(c, 5, 3), (std::vector<int>{4}));
    vis_IdTranEnd(t);
    vis_ConnectEnd(c);
}

TEST(KitConnectAssoc, UniqueAddAndArrays)
{
    vis_Connect* c = vis_ConnectBegin();
    float x[3] = {1, 1, 1};
    for (int i = 1; i <= 3; i++)
        vis_ConnectSetCoords(c, i, x);
    vis_ConnectUniNodeAssoc(c, 7, 2, 9); // first value 0: set
    vis_ConnectUniNodeAssoc(c, 7, 2, 9);
    vis_ConnectUniNodeAssoc(c, 7, 2, 4);
    // The repeated 9 is dropped and the 4 is appended, so the list keeps the order in which values
    // first came.
    EXPECT_EQ(allNode(c, 7, 2), (std::vector<int>{9, 4}));
    int flag = -1;
    vis_ConnectAnyNodeAssoc(c, 8, &flag);
    EXPECT_EQ(flag, 0);
    vis_ConnectAnyNodeAssoc(c, 7, &flag);
    EXPECT_EQ(flag, 1);

    const int vals[3] = {30, 20, 10};
    vis_ConnectSetNodeAssocArray(c, 10, 3, vals);
    int out[3];
    vis_ConnectNodeAssocArray(c, 10, out);
    EXPECT_EQ(std::vector<int>(out, out + 3), (std::vector<int>{30, 20, 10}));
    int index = 0;
    vis_ConnectNodeIndex(c, 10, &index);
    // The lookup runs the other way, from a value to its node: 10 was stored third, hence node 3.
    EXPECT_EQ(index, 3);
    // Type 11 was never set. The read still fills the output, with zeros over the 30, 20, 10 left
    // from the call before.
    vis_ConnectNodeAssocArray(c, 11, out);
    EXPECT_EQ(std::vector<int>(out, out + 3), (std::vector<int>{0, 0, 0}));
    vis_ConnectEnd(c);
}

// The array operations refuse a type outside 0..44 as the per-entity ones
// do: nothing is stored into a neighbouring table, nothing is written out,
// and the mesh ends cleanly.
TEST(KitConnectAssoc, ArrayOperationsRefuseATypeOutsideTheTables)
{
    // The two values lie just beyond either end of the range 0 to 44.
    for (int type : {-1, 45})
    {
        ReportCapture cap;
        vis_Connect* c = vis_ConnectBegin();
        for (int i = 1; i <= 3; i++)
        {
            const float x[3] = {(float)i, 0, 0};
            vis_ConnectSetCoords(c, i, x);
        }
        const int ijk[3] = {2, 2, 1}, tri[3] = {1, 2, 3};
        vis_ConnectSetPartIJK(c, 1, ijk);
        vis_ConnectSetTopology(c, 1, SYS_SHAPE_TRIANGLE, 2, 0, 0);
        vis_ConnectSetElemNode(c, 1, tri);
        const int one = 1;
        // Read before the refused calls, so that the later check on type 0 compares with what this
        // element really held and not with an assumed default.
        int elem0 = 0;
        vis_ConnectElemAssoc(c, 0, 1, &one, &elem0);
        const struct
        {
            const char* name;
            std::function<void(int*)> call;
        } cases[] = {
            {"vis_ConnectSetNodeAssocArray",
             [&](int* v) { vis_ConnectSetNodeAssocArray(c, type, 3, v); }},
            {"vis_ConnectNodeAssocArray", [&](int* v) { vis_ConnectNodeAssocArray(c, type, v); }},
            {"vis_ConnectSetElemAssocArray",
             [&](int* v) { vis_ConnectSetElemAssocArray(c, type, 1, v); }},
            {"vis_ConnectElemAssocArray", [&](int* v) { vis_ConnectElemAssocArray(c, type, v); }},
        };
        for (const auto& k : cases)
        {
            SCOPED_TRACE(std::string(k.name) + " type " + std::to_string(type));
            cap.clear();
            // 77 marks the buffer: a refused read that wrote zeros, or anything else, would show.
            // The same buffer is the input of the two set calls.
            int v[3] = {77, 77, 77};
            k.call(v);
            EXPECT_EQ(vis_ConnectError(c), SYS_ERROR_ENUM);
            ASSERT_EQ(cap.reports().size(), 1u);
            EXPECT_EQ(cap.reports()[0].name, k.name);
            EXPECT_EQ(cap.reports()[0].text, "type= " + std::to_string(type));
            EXPECT_EQ(std::vector<int>(v, v + 3), (std::vector<int>{77, 77, 77}));
        }
        int n0[3] = {}, e0 = -1, flag = -1;
        vis_ConnectNodeAssocArray(c, 0, n0);
        // Type 0 sits next to the refused -1. The nodes still answer 1 here, not the 77 that a
        // stray store would have left.
        EXPECT_EQ(std::vector<int>(n0, n0 + 3), (std::vector<int>{1, 1, 1}));
        vis_ConnectElemAssocArray(c, 0, &e0);
        EXPECT_EQ(e0, elem0);
        vis_ConnectAnyElemEntAssoc(c, 0, 2, &flag);
        EXPECT_EQ(flag, 0);
        vis_ConnectEnd(c);
    }
}

TEST(KitConnectAssoc, ElementEdgeAndFaceValues)
{
    ReportCapture cap;
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_HEXAHEDRON, 0, 0, 0);
    // The arguments after the mesh are type 35, entity kind 3 (faces), element 1, face 2 and the
    // value. Set gives the first value, Add appends 51, and Uni leaves the list alone because 51
    // is already in it.
    vis_ConnectSetElemEntAssoc(c, 35, 3, 1, 2, 50);
    vis_ConnectAddElemEntAssoc(c, 35, 3, 1, 2, 51);
    vis_ConnectUniElemEntAssoc(c, 35, 3, 1, 2, 51);
    vis_ConnectSetElemEntAssoc(c, 35, 3, 1, 4, 70);
    int num = 0, aids[4];
    vis_ConnectNumElemEntAssoc(c, 35, 3, 1, 2, &num);
    EXPECT_EQ(num, 2);
    vis_ConnectAllElemEntAssoc(c, 35, 3, 1, 2, &num, aids);
    EXPECT_EQ(std::vector<int>(aids, aids + num), (std::vector<int>{50, 51}));
    int aid = -1;
    vis_ConnectElemEntAssoc(c, 35, 3, 1, 4, &aid);
    EXPECT_EQ(aid, 70);
    vis_ConnectElemEntAssoc(c, 35, 2, 1, 4, &aid); // edges hold nothing
    EXPECT_EQ(aid, 0);
    vis_ConnectAllElemEntAssoc(c, 35, 3, 1, 5, &num, aids);
    // A face without a value of its own still counts one value, and that value is 0. A count of 1
    // therefore does not show that something was set.
    EXPECT_EQ(num, 1);
    EXPECT_EQ(aids[0], 0);
    EXPECT_EQ(vis_ConnectError(c), 0);

    // through a table the same values come back
    vis_GridFun* gf = vis_GridFunBegin();
    vis_ConnectGridFun(c, gf);
    vis_GridFunElemEntAssoc(gf, 35, 3, 1, 2, &aid);
    EXPECT_EQ(aid, 50);

    // From here on the calls are refused on purpose, so the check for a zero error code has to
    // stand above this line.
    vis_ConnectSetElemEntAssoc(c, 35, 4, 1, 2, 1);
    EXPECT_EQ(vis_ConnectError(c), SYS_ERROR_ENUM);
    EXPECT_EQ(cap.reports().back().text, "enttype= 4");
    vis_ConnectSetElemEntAssoc(c, 35, 3, 1, 0, 1);
    EXPECT_EQ(vis_ConnectError(c), SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports().back().text, "index= 1, no= 0");
    vis_ConnectElemEntAssoc(c, 99, 3, 1, 2, &aid);
    EXPECT_EQ(aid, 0);
    vis_GridFunEnd(gf);
    vis_ConnectEnd(c);
}

} // namespace test_connect_assoc
