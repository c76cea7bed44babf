#include "vis_connect.h"
#include "vis_gridfun.h"
#include "vis_shape.h"
#include "vis_userids.h"
#include "vut_mem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <climits>
#include <vector>

namespace test_userids
{
// A query table over a mesh of n nodes and two line elements that counts
// its value calls.
struct Fixture
{
    vis_Connect* c = vis_ConnectBegin();
    vis_GridFun* gf = vis_GridFunBegin();
    Fixture(int nodes, int elems)
    {
        vis_ConnectDef(c, nodes, elems);
        for (int i = 1; i <= nodes; i++)
        {
            double x[3] = {(double)i, 0, 0};
            vis_ConnectSetCoordsdv(c, i, x);
        }
        for (int e = 1; e <= elems; e++)
        {
            int ix[2] = {e, e + 1};
            vis_ConnectSetTopology(c, e, SYS_SHAPE_LINE, 0, 0, 0);
            vis_ConnectSetElemNode(c, e, ix);
        }
        vis_ConnectGridFun(c, gf);
        calls() = 0;
        vis_GridFunSetNodeAssoc(gf, &countNode);
        vis_GridFunSetElemAssoc(gf, &countElem);
        vis_GridFunSetObj(gf, c);
    }
    ~Fixture()
    {
        vis_GridFunEnd(gf);
        vis_ConnectEnd(c);
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;
    static int& calls()
    {
        static int n = 0;
        return n;
    }
    static void countNode(void* obj, int type, int n, const int* ix, int* aids)
    {
        calls()++;
        vis_ConnectNodeAssoc((vis_Connect*)obj, type, n, ix, aids);
    }
    static void countElem(void* obj, int type, int n, const int* ix, int* aids)
    {
        calls()++;
        vis_ConnectElemAssoc((vis_Connect*)obj, type, n, ix, aids);
    }
};

TEST(KitUserIds, WithoutUserIdsIndicesAreWritten)
{
    Fixture f(3, 2);
    int nf = 9, ef = 9;
    vis_GridFunCheckUserIds(f.gf, &nf, &ef);
    EXPECT_EQ(nf, 0);
    EXPECT_EQ(ef, 0);
    int ids[3] = {3, 1, 2};
    vis_GridFunNodeUserIds(f.gf, nf, 3, ids, ids);
    EXPECT_EQ(std::vector<int>(ids, ids + 3), (std::vector<int>{3, 1, 2}));
}

TEST(KitUserIds, RepeatedNodeIdsGiveIndicesForNodesOnly)
{
    Fixture f(4, 2);
    const int nid[4] = {10, 20, 10, 40};
    for (int i = 0; i < 4; i++)
        vis_ConnectSetNodeAssoc(f.c, 10, i + 1, nid[i]);
    vis_ConnectSetElemAssoc(f.c, 10, 1, 5);
    vis_ConnectSetElemAssoc(f.c, 10, 2, 7);
    int nf = 9, ef = 9;
    vis_GridFunCheckUserIds(f.gf, &nf, &ef);
    EXPECT_EQ(nf, 1);
    EXPECT_EQ(ef, 0);
    // nodes by index, elements by user id
    int ix[3] = {4, 0, 2}, out[3] = {-1, -1, -1};
    vis_GridFunNodeUserIds(f.gf, nf, 3, ix, out);
    EXPECT_EQ(std::vector<int>(out, out + 3), (std::vector<int>{4, 0, 2}));
    int el[2] = {2, 1};
    vis_GridFunElemUserIds(f.gf, ef, 2, el, el);
    EXPECT_EQ(std::vector<int>(el, el + 2), (std::vector<int>{7, 5}));
    // repeated element ids: the same array is left alone
    vis_ConnectSetElemAssoc(f.c, 10, 2, 5);
    vis_GridFunCheckUserIds(f.gf, &nf, &ef);
    EXPECT_EQ(ef, 1);
    int same[2] = {2, 1};
    vis_GridFunElemUserIds(f.gf, ef, 2, same, same);
    EXPECT_EQ(std::vector<int>(same, same + 2), (std::vector<int>{2, 1}));
}

TEST(KitUserIds, RepeatsFoundWhateverTheIdsSpan)
{
    // close ids and ids spread over the whole range a node id may take
    // (negative node ids are refused by the mesh), zeros among them
    const struct
    {
        std::vector<int> ids;
        int repeated;
    } rows[] = {
        {{5, 6, 7, 8}, 0},
        {{5, 6, 7, 5}, 1},
        {{0, 3, 0}, 1},
        {{1, 2000000000, 7}, 0},
        {{1, 2000000000, 7, 2000000000}, 1},
        {{0, INT_MAX, 1}, 0},
        {{INT_MAX, 1, INT_MAX}, 1},
    };
    for (const auto& row : rows)
    {
        const int n = (int)row.ids.size();
        Fixture f(n, 1);
        for (int i = 0; i < n; i++)
            vis_ConnectSetNodeAssoc(f.c, 10, i + 1, row.ids[(size_t)i]);
        int nf = 9, ef = 9;
        vis_GridFunCheckUserIds(f.gf, &nf, &ef);
        EXPECT_EQ(nf, row.repeated) << ::testing::PrintToString(row.ids);
    }
}

TEST(KitUserIds, ZerosStayAndSeparateOutputKeepsItsContents)
{
    Fixture f(3, 1);
    for (int i = 1; i <= 3; i++)
        vis_ConnectSetNodeAssoc(f.c, 10, i, 100 + i);
    int inplace[4] = {3, 0, 1, 0};
    Fixture::calls() = 0;
    vis_GridFunNodeUserIds(f.gf, 0, 4, inplace, inplace);
    EXPECT_EQ(std::vector<int>(inplace, inplace + 4), (std::vector<int>{103, 0, 101, 0}));
    EXPECT_EQ(Fixture::calls(), 2); // one call per non-zero entry
    int ix[2] = {0, 2}, out[2] = {55, 55};
    vis_GridFunNodeUserIds(f.gf, 0, 2, ix, out);
    EXPECT_EQ(std::vector<int>(out, out + 2), (std::vector<int>{55, 102}));
}

TEST(KitUserIds, EmptyMeshAsksNothing)
{
    Fixture f(0, 0);
    Fixture::calls() = 0;
    int nf = 9, ef = 9;
    vis_GridFunCheckUserIds(f.gf, &nf, &ef);
    EXPECT_EQ(nf, 0);
    EXPECT_EQ(ef, 0);
    EXPECT_EQ(Fixture::calls(), 0);
}
// The ids of a kind are asked for a block of entities at a time, not one
// call a node: the answer is the same, the writers save the calls.
TEST(KitUserIds, TheCheckAsksForTheIdsOfAKindInOneCall)
{
    for (bool repeated : {false, true})
    {
        SCOPED_TRACE(repeated);
        Fixture f(1000, 999);
        for (int i = 1; i <= 1000; i++)
            vis_ConnectSetNodeAssoc(f.c, 10, i, repeated && i == 1000 ? 10 : 10 * i);
        Fixture::calls() = 0;
        int nf = 9, ef = 9;
        vis_GridFunCheckUserIds(f.gf, &nf, &ef);
        EXPECT_EQ(nf, repeated ? 1 : 0);
        EXPECT_EQ(ef, 0);
        EXPECT_EQ(Fixture::calls(), 2);
    }
}

int& mallocCalls()
{
    static int n = 0;
    return n;
}

// fails the first allocation only
void* failFirstMalloc(size_t size)
{
    if (++mallocCalls() == 1)
        return nullptr;
    return malloc(size);
}

TEST(KitUserIds, NoHashTableMeansIndicesForBoth)
{
    // the node table cannot be made: elements, though unique and with a
    // table to be had, are written by index too
    Fixture f(3, 2);
    int nf = 0, ef = 0;
    mallocCalls() = 0;
    vut_setMemFunctions(&failFirstMalloc, nullptr, nullptr);
    vis_GridFunCheckUserIds(f.gf, &nf, &ef);
    vut_setMemFunctions(nullptr, nullptr, nullptr);
    EXPECT_EQ(nf, 1);
    EXPECT_EQ(ef, 1);
}
} // namespace test_userids
