/*
 * Checks the mesh object that holds nodes, elements and their attached values, mostly by setting a
 * mesh up through one path and reading it back through the query functions. The same answers are
 * expected directly, through a filled vis_GridFun table and from a second mesh that answers
 * through that table. Range and grid setters are compared with the equivalent single calls. Other
 * tests look at storage blocks, kernel building, refusals and calls that interrupt the setting of
 * an element. Topology comes before an element's nodes throughout, and vis_ConnectKernel before
 * node-to-element and adjacency queries.
 */
#include "kit/kit_test_util.h"
#include "vis_assoc.h"
#include "vis_connect.h"
#include "vis_gridfun.h"
#include "vis_shape.h"
#include "vis_state.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace test_connect
{
using kittest::ReportCapture;

/* Two unit hexahedra stacked in z: element 1 on nodes 1..8, element 2 on
   its top face 5..8 and the new top 9..12. */
void buildTwoHexes(vis_Connect* c)
{
    // Declares 12 nodes and 2 elements before anything is set. The helper then fills the mesh
    // completely, names part 7 and checks validity, so a caller gets a finished mesh but still has
    // to build the kernel itself.
    vis_ConnectDef(c, 12, 2);
    const double base[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int layer = 0; layer < 3; layer++)
        for (int i = 0; i < 4; i++)
        {
            // Node numbers run four to a layer from 1: layer 2 with i = 2 is node 4 * 2 + 2 + 1 =
            // 11 at (1, 1, 2), a place that expectTwoHexes looks at.
            double x[3] = {base[i][0], base[i][1], (double)layer};
            vis_ConnectSetCoordsdv(c, 4 * layer + i + 1, x);
        }
    const int e1[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const int e2[8] = {5, 6, 7, 8, 9, 10, 11, 12};
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_HEXAHEDRON, 0, 0, 0);
    vis_ConnectSetElemNode(c, 1, e1);
    vis_ConnectSetTopology(c, 2, SYS_SHAPE_HEXAHEDRON, 0, 0, 0);
    vis_ConnectSetElemNode(c, 2, e2);
    // User ids are the node number plus 100, so an answer that mixes up the id and the index shows
    // at once.
    for (int i = 1; i <= 12; i++)
        vis_ConnectSetNodeAssoc(c, 10, i, 100 + i);
    vis_ConnectSetElemAssoc(c, 3, 1, 7);
    vis_ConnectSetElemAssoc(c, 3, 2, 8);
    vis_ConnectSetPartName(c, 7, "lower");
    EXPECT_EQ(vis_ConnectIsValid(c), 1);
}

/* Everything a consumer asks of the two hexahedra, answered through the
   given accessors so the same checks run on every path. */
struct Answers
{
    // Filled by askMesh and judged by expectTwoHexes; the two are kept apart so that a test can
    // also compare single members of two runs, such as the number of the shared face.
    int numnode = 0, numelem = 0;
    std::vector<int> topo;
    std::vector<int> conn;
    std::vector<double> xyz;
    std::vector<int> userids;
    std::vector<int> parts;
    std::vector<int> faceadj; // per face of element 1: adjacent count
    int sharedface = 0;
    std::vector<int> sharedadj;
    std::vector<int> node5elems;
};

Answers askMesh(vis_Connect* c)
{
    // The mesh must already be whole here. The function changes it only by building the kernel,
    // which the face and node queries further down depend on, so it may be called on the same mesh
    // more than once.
    EXPECT_EQ(vis_ConnectIsValid(c), 1);
    Answers a;
    vis_ConnectNumber(c, SYS_NODE, &a.numnode);
    vis_ConnectNumber(c, SYS_ELEM, &a.numelem);
    for (int e = 1; e <= a.numelem; e++)
    {
        // Eight places are enough because the helper is meant for hexahedra with corner nodes
        // only; the query is given no length and would write past the end for a larger element.
        int s, mi, mj, mk, n, ix[8];
        vis_ConnectTopology(c, e, &s, &mi, &mj, &mk);
        a.topo.insert(a.topo.end(), {s, mi, mj, mk});
        vis_ConnectElemNode(c, e, &n, ix);
        a.conn.insert(a.conn.end(), ix, ix + n);
        int part = 0;
        vis_ConnectElemAssoc(c, 3, 1, &e, &part);
        a.parts.push_back(part);
    }
    // Node numbers start at 1, so place i of the request holds i + 1.
    std::vector<int> all(a.numnode);
    for (int i = 0; i < a.numnode; i++)
        all[i] = i + 1;
    std::vector<double> x(3 * a.numnode);
    vis_ConnectCoordsdv(c, a.numnode, all.data(), (double(*)[3])x.data());
    a.xyz = x;
    a.userids.resize(a.numnode);
    vis_ConnectNodeAssoc(c, 10, a.numnode, all.data(), a.userids.data());
    // Adjacency and node-to-element answers come from the kernel, so it has to be built after all
    // connectivity is set and before the loop over the faces.
    vis_ConnectKernel(c, 0);
    for (int f = 1; f <= 6; f++)
    {
        int n = 0, ix[8];
        vis_ConnectElemCon(c, 3, 1, f, &n, ix);
        // The nodes are compared as a set because the face may list them in any order and from any
        // starting corner; only which four nodes it has matters.
        std::set<int> s(ix, ix + n);
        int num = 0, elems[8];
        vis_ConnectElemAdj(c, 3, 1, f, &num, elems);
        a.faceadj.push_back(num);
        if (s == std::set<int>{5, 6, 7, 8})
        {
            a.sharedface = f;
            a.sharedadj.assign(elems, elems + num);
        }
    }
    int num = 0, ix[8];
    vis_ConnectNodeElem(c, 5, &num, ix);
    a.node5elems.assign(ix, ix + num);
    return a;
}

void expectTwoHexes(const Answers& a)
{
    EXPECT_EQ(a.numnode, 12);
    EXPECT_EQ(a.numelem, 2);
    EXPECT_EQ(a.topo, (std::vector<int>{7, 0, 0, 0, 7, 0, 0, 0}));
    EXPECT_EQ(a.conn, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 5, 6, 7, 8, 9, 10, 11, 12}));
    // An assertion that ends the function, since the reads below go as far as place 32 and need
    // the full 3 * 12 values.
    ASSERT_EQ(a.xyz.size(), 36u);
    EXPECT_EQ(a.xyz[3 * 10 + 0], 1.0); // node 11
    EXPECT_EQ(a.xyz[3 * 10 + 1], 1.0);
    EXPECT_EQ(a.xyz[3 * 10 + 2], 2.0);
    EXPECT_EQ(a.userids[0], 101);
    EXPECT_EQ(a.userids[11], 112);
    EXPECT_EQ(a.parts, (std::vector<int>{7, 8}));
    EXPECT_NE(a.sharedface, 0);
    EXPECT_EQ(a.sharedadj, (std::vector<int>{2}));
    int total = 0;
    for (int n : a.faceadj)
        total += n;
    EXPECT_EQ(total, 1); // only the shared face has a neighbour
    EXPECT_EQ(a.node5elems, (std::vector<int>{1, 2}));
}

// One mesh is questioned three ways. The direct answers come first, then those of the table filled
// from it, then those of a mesh with no elements of its own that has the table attached. The face
// number found directly is used in the table query, so both must number the faces alike.
TEST(KitConnect, TwoHexesAnswerAlikeDirectlyThroughATableAndFromAnAttachedMesh)
{
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectPre(c, 4);
    buildTwoHexes(c);
    EXPECT_EQ(vis_ConnectError(c), 0);

    // directly
    expectTwoHexes(askMesh(c));
    int maxne = 0;
    vis_ConnectMaxNodeElem(c, &maxne);
    EXPECT_EQ(maxne, 2);

    // through a filled table
    vis_GridFun* gf = vis_GridFunBegin();
    vis_ConnectGridFun(c, gf);
    int n = 0;
    vis_GridFunNumber(gf, SYS_ELEM, &n);
    EXPECT_EQ(n, 2);
    int s, mi, mj, mk;
    vis_GridFunTopology(gf, 2, &s, &mi, &mj, &mk);
    EXPECT_EQ(s, SYS_SHAPE_HEXAHEDRON);
    int ix[8];
    vis_GridFunElemNode(gf, 2, &n, ix);
    EXPECT_EQ(std::vector<int>(ix, ix + n), (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12}));
    int node = 11;
    float xf[1][3];
    vis_GridFunCoords(gf, 1, &node, xf);
    EXPECT_EQ(xf[0][2], 2.0f);
    int num = 0, elems[4];
    vis_GridFunNodeElem(gf, 6, &num, elems);
    EXPECT_EQ(std::vector<int>(elems, elems + num), (std::vector<int>{1, 2}));
    Answers direct = askMesh(c);
    vis_GridFunElemAdj(gf, 3, 1, direct.sharedface, &num, elems);
    EXPECT_EQ(std::vector<int>(elems, elems + num), (std::vector<int>{2}));
    int64_t lng = 0;
    // Two elements of 8 nodes each make a connectivity length of 16.
    vis_GridFunLngElemNode(gf, &lng);
    EXPECT_EQ(lng, 16);
    char name[81];
    vis_GridFunPartName(gf, 7, name);
    EXPECT_STREQ(name, "lower");

    // from a second mesh that answers through the table
    vis_Connect* c2 = vis_ConnectBegin();
    vis_ConnectSetObject(c2, VIS_GRIDFUN, gf);
    EXPECT_EQ(vis_ConnectError(c2), 0);
    Answers attached = askMesh(c2);
    expectTwoHexes(attached);
    EXPECT_EQ(attached.sharedface, direct.sharedface);
    vis_ConnectPartName(c2, 7, name);
    EXPECT_STREQ(name, "lower");
    int64_t start = -1;
    // Starts count from 0, so element 2 begins right behind the 8 nodes of element 1.
    vis_ConnectIndElemNodeLong(c2, 2, &start);
    EXPECT_EQ(start, 8);
    int ndim = 0;
    vis_ConnectGetDimension(c2, &ndim);
    EXPECT_EQ(ndim, 3);

    // The attached mesh goes first, then the table it asks, and last the mesh that the table was
    // filled from, so nothing ends while something still answers through it.
    vis_ConnectEnd(c2);
    vis_GridFunEnd(gf);
    vis_ConnectEnd(c);
}

TEST(KitConnect, SingleAndDoublePrecisionMeshesHoldTheSameHexes)
{
    // 2 selects single and 4 double precision. The coordinates are small whole numbers, exact in
    // both, so the same equality checks hold for either mesh.
    for (int pre : {2, 4})
    {
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectPre(c, pre);
        buildTwoHexes(c);
        expectTwoHexes(askMesh(c));
        vis_ConnectEnd(c);
    }
}

TEST(KitConnect, CoordinateBlocksGrowByDoublingThenByWholeBlocks)
{
    vis_Connect* c = vis_ConnectBegin();
    float x[3] = {1.f, 2.f, 3.f};
    // Node 100 is the first one given, so storage has to reach 100 at once: the block comes out at
    // 128 places, the next power of two, instead of a full block.
    vis_ConnectSetCoords(c, 100, x);
    EXPECT_EQ(c->csize, 128);
    EXPECT_EQ(c->numcblk, 1);
    EXPECT_EQ(c->nodecap, 128);
    int nn = 0;
    vis_ConnectNumber(c, SYS_NODE, &nn);
    EXPECT_EQ(nn, 100);
    int ids[2] = {99, 100};
    float out[2][3];
    vis_ConnectCoords(c, 2, ids, out);
    // Node 99 was skipped over, so it counts as a node and reads as the origin.
    EXPECT_EQ(out[0][0], 0.f);
    EXPECT_EQ(out[1][0], 1.f);
    EXPECT_EQ(out[1][2], 3.f);
    vis_ConnectEnd(c);

    c = vis_ConnectBegin();
    vis_ConnectSetCoords(c, 70000, x);
    // A full block holds 65536 places, which is a shift of 16. Node 70000 therefore needs a second
    // block, and two of them give the capacity of 131072.
    EXPECT_EQ(c->cshift, 16);
    EXPECT_EQ(c->numcblk, 2);
    EXPECT_EQ(c->nodecap, 131072);
    // an early node keeps its place once the blocks have their final size
    vis_ConnectSetCoords(c, 5, x);
    ids[0] = 5;
    ids[1] = 70000;
    vis_ConnectCoords(c, 2, ids, out);
    EXPECT_EQ(out[0][1], 2.f);
    EXPECT_EQ(out[1][1], 2.f);
    vis_ConnectEnd(c);
}

// Coordinate places are not zeroed when allocated: a node skipped over, or
// never reached, still reads as the origin, in both precisions, across the
// growth of block 0 and into later blocks, and after the mesh is defined anew.
TEST(KitConnect, SkippedNodesReadAsTheOrigin)
{
    struct Case
    {
        int pre;
        std::vector<int> set; // node ids set, in this order, to (id, -id, 2 id)
    };
    // The sets are chosen for the ways storage can grow: 200 after 3 enlarges the first block, 300
    // before 10 goes back into a block already made, and 65536 with 65540 puts nodes on both sides
    // of a block boundary.
    const Case cases[] = {
        {2, {1, 2, 3, 200}},
        {4, {1, 2, 3, 200}},
        {2, {300, 10}},
        {4, {70000, 5, 65537}},
        {2, {65536, 65540, 1}},
    };
    for (const Case& k : cases)
    {
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectPre(c, k.pre);
        // The second round works on storage that held other values before, which is where a place
        // wrongly taken as already cleared would show.
        for (int round = 0; round < 2; round++)
        {
            SCOPED_TRACE(round);
            // the second round, on the mesh defined anew, sets the last id
            // alone: the others it held before read as the origin
            const std::vector<int> ids =
                round == 0 ? k.set : std::vector<int>(1, k.set.back());
            std::set<int> given(ids.begin(), ids.end());
            const int top = *std::max_element(ids.begin(), ids.end());
            for (int id : ids)
            {
                double x[3] = {(double)id, -(double)id, 2.0 * id};
                vis_ConnectSetCoordsdv(c, id, x);
            }
            ASSERT_EQ(vis_ConnectError(c), 0);
            for (int id = 1; id <= top; id++)
            {
                // Filled with 7 beforehand, so a query that writes nothing cannot pass for a node
                // at the origin.
                double out[1][3] = {{7, 7, 7}};
                vis_ConnectCoordsdv(c, 1, &id, out);
                // The given node carries its own number, and a skipped one 0. The other two
                // coordinates follow as -want and 2 * want, so one number describes the whole
                // triple.
                const double want = given.count(id) ? (double)id : 0.0;
                ASSERT_EQ(out[0][0], want) << k.pre << " node " << id;
                ASSERT_EQ(out[0][1], -want) << k.pre << " node " << id;
                ASSERT_EQ(out[0][2], 2.0 * want) << k.pre << " node " << id;
            }
            // Defining the mesh with no nodes and no elements empties it, so the next round starts
            // again from a count of 0.
            vis_ConnectDef(c, 0, 0);
        }
        vis_ConnectEnd(c);
    }
}

// A mesh declared with more nodes than one block holds takes its blocks at
// once; nodes past the declared count still get blocks of their own, and
// the mesh frees and takes its storage again when defined anew.
TEST(KitConnect, DeclaredLargeMeshKeepsEveryNode)
{
    for (int pre : {2, 4})
    {
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectPre(c, pre);
        for (int round = 0; round < 2; round++)
        {
            SCOPED_TRACE(round);
            // 140000 nodes need three blocks of 65536, which reach to 196608. Node 200000 lies
            // beyond them and needs a fourth.
            vis_ConnectDef(c, 140000, 0);
            // set in node order, with a gap, then one past the declared count
            const int ids[] = {1, 2, 65536, 65537, 139999, 140000, 200000};
            for (int id : ids)
            {
                double x[3] = {(double)id, 0.5 * id, -(double)id};
                vis_ConnectSetCoordsdv(c, id, x);
            }
            ASSERT_EQ(vis_ConnectError(c), 0);
            int nn = 0;
            vis_ConnectNumber(c, SYS_NODE, &nn);
            // The count follows the highest node set, not the declared 140000.
            EXPECT_EQ(nn, 200000);
            const struct
            {
                int id;
                double x;
            } reads[] = {{1, 1},           {2, 2},           {3, 0},      {65535, 0},
                         {65536, 65536},   {65537, 65537},   {100000, 0}, {139999, 139999},
                         {140000, 140000}, {140001, 0},      {199999, 0}, {200000, 200000}};
            // The nodes read lie in pairs around each edge: 65535 is unset and 65536 is the last
            // place of the first block, 65537 is the first of the second, and 140001 and 199999
            // are unset nodes between the declared count and the last one.
            for (const auto& r : reads)
            {
                double out[1][3] = {{7, 7, 7}};
                vis_ConnectCoordsdv(c, 1, &r.id, out);
                EXPECT_EQ(out[0][0], r.x) << pre << " node " << r.id;
                EXPECT_EQ(out[0][1], 0.5 * r.x) << pre << " node " << r.id;
                EXPECT_EQ(out[0][2], -r.x) << pre << " node " << r.id;
            }
        }
        vis_ConnectEnd(c);
    }
}

// Coordinates given a range at a time read back as those given node by
// node: in both precisions and across them, before and after storage
// exists, over a gap, past the declared count and in the dynamic mode.
TEST(KitConnect, CoordinateRangesMatchNodeByNodeCoordinates)
{
    ReportCapture cap; // node 0 is refused, by both
    struct Case
    {
        int pre;       // the mesh's precision
        bool dbl;      // the ranges are doubles
        int declared;  // nodes declared
        int dynamic;   // storage mode
        std::vector<std::pair<int, int>> ranges; // first id, count
    };
    // The rows vary one thing at a time around the blocks: 1001 with 70000 nodes crosses a
    // boundary within one range, 65537 starts exactly on one, 50 before 20 leaves a gap and fills
    // part of it later, and 70010 with 200 runs past the declared count. The last row has a range
    // that begins with the refused node 0 and one with no nodes at all.
    const Case cases[] = {
        {2, false, 140000, 0, {{1, 1000}, {1001, 70000}, {71001, 68999}}},
        {4, true, 140000, 0, {{1, 65536}, {65537, 74464}}},
        {2, true, 140000, 0, {{1, 5000}, {5001, 5000}}},
        {4, false, 100, 0, {{1, 60}, {61, 40}}},
        {2, false, 100, 0, {{1, 10}, {50, 10}, {20, 5}}},
        {2, false, 70000, 0, {{1, 100}, {69990, 20}, {70010, 200}}},
        {4, true, 1000, 1, {{1, 500}, {501, 500}}},
        {2, false, 70000, 0, {{0, 3}, {4, 0}}},
    };
    for (size_t ci = 0; ci < sizeof cases / sizeof cases[0]; ci++)
    {
        const Case& k = cases[ci];
        SCOPED_TRACE(ci);
        vis_Connect* byRange = vis_ConnectBegin();
        vis_Connect* byNode = vis_ConnectBegin();
        // Starts at 1 so that at least one node is compared even if the ranges were to name none;
        // ranges that begin at 0 do not lower it.
        int top = 1;
        // Both meshes get the same precision, mode and declared count, in this order, so the way
        // the coordinates are given is the one difference between them.
        for (vis_Connect* c : {byRange, byNode})
        {
            vis_ConnectPre(c, k.pre);
            vis_ConnectMode(c, k.dynamic);
            vis_ConnectDef(c, k.declared, 0);
        }
        for (const auto& r : k.ranges)
        {
            // the first node of the first range at the origin
            std::vector<double> xd(3 * (size_t)r.second);
            std::vector<float> xf(3 * (size_t)r.second);
            for (int i = 0; i < r.second; i++)
            {
                int id = r.first + i;
                // The added 0.1 has no exact binary form, so the third coordinate differs between
                // float and double. A range that converts differently from the single setter would
                // show in the exact comparison below.
                double x[3] = {id == 1 ? 0.0 : 0.5 * id, -0.25 * id, 3.0 * id + 0.1};
                for (int j = 0; j < 3; j++)
                {
                    xd[3 * (size_t)i + j] = x[j];
                    // The float list is narrowed here once and feeds both meshes, so the single
                    // setter and the range setter start from identical values.
                    xf[3 * (size_t)i + j] = (float)x[j];
                }
                if (k.dbl)
                    vis_ConnectSetCoordsdv(byNode, id, x);
                else
                    vis_ConnectSetCoords(byNode, id, &xf[3 * (size_t)i]);
                top = std::max(top, id);
            }
            if (k.dbl)
                vis_ConnectSetCoordsRangedv(byRange, r.first, r.second,
                                            (const double(*)[3])xd.data());
            else
                vis_ConnectSetCoordsRange(byRange, r.first, r.second,
                                          (const float(*)[3])xf.data());
        }
        // Reading the codes also clears them on both meshes, so the queries that follow begin
        // without an error left over from the refused node.
        EXPECT_EQ(vis_ConnectError(byRange), vis_ConnectError(byNode));
        int nr = 0, nn = 0;
        vis_ConnectNumber(byRange, SYS_NODE, &nr);
        vis_ConnectNumber(byNode, SYS_NODE, &nn);
        EXPECT_EQ(nr, nn);
        for (int id = 1; id <= top; id++)
        {
            // The two buffers start with different values, 7 and 8, and so do the two integers
            // below. If neither mesh wrote an answer, the comparison would still fail.
            double a[1][3] = {{7, 7, 7}}, b[1][3] = {{8, 8, 8}};
            int ea = -1, eb = -2;
            vis_ConnectCoordsdv(byRange, 1, &id, a);
            vis_ConnectCoordsdv(byNode, 1, &id, b);
            vis_ConnectNodeAssoc(byRange, 0, 1, &id, &ea);
            vis_ConnectNodeAssoc(byNode, 0, 1, &id, &eb);
            vis_ConnectError(byRange);
            vis_ConnectError(byNode);
            ASSERT_EQ(a[0][0], b[0][0]) << "node " << id;
            ASSERT_EQ(a[0][1], b[0][1]) << "node " << id;
            ASSERT_EQ(a[0][2], b[0][2]) << "node " << id;
            ASSERT_EQ(ea, eb) << "node " << id;
        }
        vis_ConnectEnd(byRange);
        vis_ConnectEnd(byNode);
    }
}

// Checks that a node at the origin costs no coordinate storage. Both the single and the double
// arrays stay null after ten such nodes, yet the node count rises to 10, the first value of each
// node reads 1 and the coordinates read as zeros.
TEST(KitConnect, NodesAtTheOriginMakeNoStorage)
{
    vis_Connect* c = vis_ConnectBegin();
    float zero[3] = {0.f, 0.f, 0.f};
    for (int i = 1; i <= 10; i++)
        vis_ConnectSetCoords(c, i, zero);
    EXPECT_EQ(c->coords, nullptr);
    EXPECT_EQ(c->coordd, nullptr);
    int nn = 0;
    vis_ConnectNumber(c, SYS_NODE, &nn);
    EXPECT_EQ(nn, 10);
    int ix[10], v[10];
    for (int i = 0; i < 10; i++)
        ix[i] = i + 1;
    vis_ConnectNodeAssoc(c, 0, 10, ix, v);
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(v[i], 1) << i;
    float out[10][3];
    vis_ConnectCoords(c, 10, ix, out);
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(out[i][0] + out[i][1] + out[i][2], 0.f);
    vis_ConnectEnd(c);
}

// Checks what the precision setting lets through. Value 3 is refused and the earlier 2 stays;
// whole arrays must match the precision and may be given once; the setter for a single node
// converts instead. The error code is read after each step, which also clears it for the next.
TEST(KitConnect, CoordinateSettersAndQueriesRefuseBadArguments)
{
    ReportCapture cap;
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectPre(c, 3);
    EXPECT_EQ(vis_ConnectError(c), SYS_ERROR_VALUE);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].text, "ipre= 3");
    int pre = 0;
    vis_ConnectGetPre(c, &pre);
    EXPECT_EQ(pre, 2);

    vis_ConnectPre(c, 4);
    float fx[2][3] = {{1, 2, 3}, {4, 5, 6}};
    vis_ConnectSetCoordsArray(c, 2, fx);
    EXPECT_EQ(vis_ConnectError(c), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().text, "Precision mismatch");
    double dx[2][3] = {{1, 2, 3}, {4, 5, 6}};
    vis_ConnectSetCoordsArraydv(c, 2, dx);
    EXPECT_EQ(vis_ConnectError(c), 0);
    // The second call with the same array is refused because the mesh already has its coordinates,
    // not because of the precision.
    vis_ConnectSetCoordsArraydv(c, 2, dx);
    EXPECT_EQ(vis_ConnectError(c), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().text, "Coordinates already specified");

    // the single-precision setter converts onto a double mesh
    float f[3] = {0.5f, 0.25f, 8.f};
    // 0.5, 0.25 and 8 are exact in single precision, so the widened values can be compared with
    // equality.
    vis_ConnectSetCoords(c, 2, f);
    int ids[1] = {2};
    double out[1][3];
    vis_ConnectCoordsdv(c, 1, ids, out);
    EXPECT_EQ(out[0][0], 0.5);
    EXPECT_EQ(out[0][2], 8.0);

    cap.clear();
    float fo[2][3] = {{9, 9, 9}, {9, 9, 9}};
    // The mesh has nodes 1 and 2, so 0 and 3 are the nearest numbers outside on each side. The
    // good node 1 comes first in the request, and its place in the output must stay at 9: one bad
    // number stops the whole query.
    for (int bad : {0, 3})
    {
        int ix[2] = {1, bad};
        vis_ConnectCoords(c, 2, ix, fo);
        EXPECT_EQ(fo[0][0], 9.f); // nothing written
        // The query reports the bad number but leaves the error code of the mesh at 0.
        EXPECT_EQ(vis_ConnectError(c), 0);
    }
    ASSERT_EQ(cap.reports().size(), 2u);
    EXPECT_EQ(cap.reports()[0].text, "ix[1]= 0");
    EXPECT_EQ(cap.reports()[1].text, "ix[1]= 3");

    float zero[3] = {0, 0, 0};
    vis_ConnectSetParamfv(c, 32, zero);
    EXPECT_EQ(cap.reports().back().text, "Zero normal detected");
    // The zero vector is reported and not stored: the third component reads 1.0 afterwards.
    EXPECT_EQ(c->normal[2], 1.0);
    vis_ConnectEnd(c);
}

// Refusals of the setters: each names its function, code and text and
// writes nothing (node count, part names and IJK lists, the element's nodes
// read back as before).
TEST(KitConnect, SetterRefusalsTable)
{
    // One refusal: the precision of the mesh to build, the function name and text the report must
    // carry, and the call itself. The call gets a mesh that is already filled, so anything it
    // writes by mistake can be seen against known content.
    struct Row
    {
        int pre;
        const char* fn;
        const char* text;
        std::function<void(vis_Connect*)> call;
    };
    const std::vector<Row> rows = {
        {2, "vis_ConnectSetCoords", "id= 0",
         [](vis_Connect* c)
         {
             const float x[3] = {1, 2, 3};
             vis_ConnectSetCoords(c, 0, x);
         }},
        {2, "vis_ConnectSetCoords", "id= -4",
         [](vis_Connect* c)
         {
             // The coordinates are zeros on purpose of the row: an origin needs no storage, so the
             // check of the number must come before that shortcut.
             const float x[3] = {0, 0, 0};
             vis_ConnectSetCoords(c, -4, x);
         }},
        {4, "vis_ConnectSetCoordsdv", "id= 0",
         [](vis_Connect* c)
         {
             const double x[3] = {1, 2, 3};
             vis_ConnectSetCoordsdv(c, 0, x);
         }},
        {4, "vis_ConnectSetCoordsdv", "id= -1",
         [](vis_Connect* c)
         {
             const double x[3] = {1, 2, 3};
             vis_ConnectSetCoordsdv(c, -1, x);
         }},
        {2, "vis_ConnectSetPartName", "partid= 0",
         [](vis_Connect* c) { vis_ConnectSetPartName(c, 0, "zero"); }},
        {2, "vis_ConnectSetPartIJK", "partid= 0",
         [](vis_Connect* c)
         {
             const int ijk[3] = {2, 3, 4};
             vis_ConnectSetPartIJK(c, 0, ijk);
         }},
        {2, "vis_ConnectSetElemNode", "id= 3",
         [](vis_Connect* c)
         {
             // The list is the reverse of the nodes of element 1. If it were written there by
             // mistake, the comparison at the end of the loop would find 2, 1 in place of 1, 2.
             const int ix[2] = {2, 1};
             vis_ConnectSetElemNode(c, 3, ix);
         }},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(std::string(r.fn) + " " + r.text);
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectPre(c, r.pre);
        vis_ConnectDef(c, 4, 2);
        const double x[3] = {1, 1, 1};
        vis_ConnectSetCoordsdv(c, 2, x);
        vis_ConnectSetTopology(c, 1, SYS_SHAPE_LINE, 0, 0, 0);
        const int line[2] = {1, 2};
        vis_ConnectSetElemNode(c, 1, line);
        vis_ConnectSetPartName(c, 5, "five");
        // Made only after the setup, so the single report counted below can come from nothing but
        // the refused call.
        ReportCapture cap;
        r.call(c);
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].name, r.fn);
        EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_VALUE);
        EXPECT_EQ(cap.reports()[0].text, r.text);
        EXPECT_EQ(vis_ConnectError(c), SYS_ERROR_VALUE);
        int nn = -1, ne = -1, nparts = -1, nijk = -1;
        vis_ConnectInq(c, &nn, &ne);
        // Four is the declared count. A refused node must leave it as it is.
        EXPECT_EQ(nn, 4);
        vis_ConnectNumPartName(c, &nparts);
        EXPECT_EQ(nparts, 1);
        vis_ConnectNumPartIJK(c, &nijk);
        EXPECT_EQ(nijk, 0);
        // Filled with other text first, so the empty string read back shows that the query wrote
        // it and that no part 0 was made.
        char name[81] = "unset";
        vis_ConnectPartName(c, 0, name);
        EXPECT_STREQ(name, "");
        const int ids[2] = {1, 2};
        double out[2][3] = {{9, 9, 9}, {9, 9, 9}};
        vis_ConnectCoordsdv(c, 2, ids, out);
        // Node 1 was not set and reads 0, while node 2 keeps its 1: the refused coordinates went
        // to neither.
        EXPECT_EQ(out[0][0], 0.0);
        EXPECT_EQ(out[1][2], 1.0);
        int n = 0, ix[4] = {};
        vis_ConnectElemNode(c, 1, &n, ix);
        EXPECT_EQ(std::vector<int>(ix, ix + n), (std::vector<int>{1, 2}));
        vis_ConnectEnd(c);
    }
}

TEST(KitConnect, CoordinatesComeFromAnAttachedState)
{
    vis_Connect* c = vis_ConnectBegin();
    buildTwoHexes(c);
    vis_State* st = vis_StateBegin();
    // The state is laid out for the 12 nodes of the mesh, and the test fills in node 3 alone. The
    // mesh itself has that node at (1, 1, 0), so the 8 read below can come only from the state.
    vis_StateDef(st, 12, SYS_NODE, 0, 1);
    int ix[1] = {3};
    double x[3] = {7, 8, 9};
    vis_StateSetDatadv(st, 3, x);
    vis_ConnectSetObject(c, VIS_STATE, st);
    float f[1][3];
    vis_ConnectCoords(c, 1, ix, f);
    EXPECT_EQ(f[0][1], 8.f);
    void* o = nullptr;
    vis_ConnectGetObject(c, VIS_STATE, &o);
    EXPECT_EQ(o, st);
    // The test ends the mesh and then the state it attached, each by its own call.
    vis_ConnectEnd(c);
    vis_StateEnd(st);
}

// With both a coordinate state and a table that answers coordinates, the
// whole-mesh arrays read the state, the double form as the float form.
TEST(KitConnect, CoordinateArraysAskTheStateBeforeTheTable)
{
    vis_Connect* a = vis_ConnectBegin();
    for (int i = 1; i <= 2; i++)
    {
        // The mesh behind the table has 1 and 2 as first coordinates and the state has 101 and
        // 102, so each value tells which source answered.
        const double x[3] = {(double)i, 0, 0};
        vis_ConnectSetCoordsdv(a, i, x);
    }
    vis_GridFun* gf = vis_GridFunBegin();
    vis_ConnectGridFun(a, gf);
    vis_Connect* b = vis_ConnectBegin();
    vis_ConnectSetObject(b, VIS_GRIDFUN, gf);
    vis_State* st = vis_StateBegin();
    vis_StateDef(st, 2, SYS_NODE, 0, 1);
    for (int i = 1; i <= 2; i++)
    {
        double x[3] = {100.0 + i, 0, 0};
        vis_StateSetDatadv(st, i, x);
    }
    vis_ConnectSetObject(b, VIS_STATE, st);
    int n = 0;
    vis_ConnectNumber(b, SYS_NODE, &n);
    ASSERT_EQ(n, 2);
    float f[2][3] = {};
    double d[2][3] = {};
    vis_ConnectCoordsArray(b, f);
    vis_ConnectCoordsArraydv(b, d);
    EXPECT_EQ(f[0][0], 101.0f);
    EXPECT_EQ(f[1][0], 102.0f);
    EXPECT_EQ(d[0][0], 101.0);
    EXPECT_EQ(d[1][0], 102.0);
    // without the state the table answers both
    vis_ConnectSetObject(b, VIS_STATE, nullptr);
    // Detaching the state with a null object lets the table through again, and the value drops
    // from 102 to 2.
    vis_ConnectCoordsArraydv(b, d);
    EXPECT_EQ(d[1][0], 2.0);
    vis_ConnectEnd(b);
    vis_StateEnd(st);
    vis_GridFunEnd(gf);
    vis_ConnectEnd(a);
}

TEST(KitConnect, TopologyArgumentsAreChecked)
{
    // A row holds a shape, its three orders, the error code expected (0 when the topology is
    // accepted) and the text of the report. The text shows the orders in decimal, so 0x10000 | 4
    // appears as 65540. The same maxj of 0x10000 passes with maxi 3 and is refused with maxi 2 for
    // shape 2.
    struct Case
    {
        int shape, maxi, maxj, maxk;
        int code;
        const char* text;
    } cases[] = {
        {10, 0, 0, 0, SYS_ERROR_ENUM, "shape= 10"},
        {2, -1, 0, 0, SYS_ERROR_VALUE, "maxi= -1, maxj= 0, maxk= 0"},
        {2, 3, 0x10000, 0, 0, ""},
        {2, 2, 0x10000, 0, SYS_ERROR_VALUE, "maxi= 2, maxj= 65536, maxk= 0"},
        {7, 3, 0x10000 | 4, 0, SYS_ERROR_VALUE, "maxi= 3, maxj= 65540, maxk= 0"},
        {7, 0, 0, 32768, SYS_ERROR_VALUE, "maxi= 0, maxj= 0, maxk= 32768"},
        {SYS_SHAPE_POLYHEDRON, 40000, 0, 0, SYS_ERROR_VALUE, "maxi= 40000, maxj= 0, maxk= 0"},
    };
    for (const Case& k : cases)
    {
        ReportCapture cap;
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectSetTopology(c, 1, k.shape, k.maxi, k.maxj, k.maxk);
        EXPECT_EQ(vis_ConnectError(c), k.code) << k.text;
        int ne = 0;
        vis_ConnectNumber(c, SYS_ELEM, &ne);
        // A refused topology must not append: the count stays 0, against 1 for the accepted row.
        EXPECT_EQ(ne, k.code ? 0 : 1) << k.text;
        if (k.code)
        {
            ASSERT_EQ(cap.reports().size(), 1u);
            EXPECT_EQ(cap.reports()[0].text, k.text);
        }
        vis_ConnectEnd(c);
    }
}

TEST(KitConnect, GapsBecomeEmptySlotsThatOnlyParameter22Redefines)
{
    // The same steps run with parameter 22 off and on. They differ only in what happens when a
    // shape is given to element 3, which exists already as an empty slot.
    for (int redefine : {0, 1})
    {
        ReportCapture cap;
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectSetParami(c, 22, redefine);
        // Giving element 5 first makes slots 1 to 4 as well. Each has shape -1, no nodes and a
        // first value of 1, and the element count is 5 at once.
        vis_ConnectSetTopology(c, 5, SYS_SHAPE_TRIANGLE, 0, 0, 0);
        int ne = 0;
        vis_ConnectNumber(c, SYS_ELEM, &ne);
        EXPECT_EQ(ne, 5);
        for (int e = 1; e <= 4; e++)
        {
            int s, mi, mj, mk, n = -1, v = 0;
            vis_ConnectTopology(c, e, &s, &mi, &mj, &mk);
            vis_ConnectNumElemNode(c, e, &n);
            vis_ConnectElemAssoc(c, 0, 1, &e, &v);
            EXPECT_EQ(s, -1);
            EXPECT_EQ(n, 0);
            EXPECT_EQ(v, 1);
        }
        vis_ConnectSetTopology(c, 3, SYS_SHAPE_HEXAHEDRON, 0, 0, 0);
        int s, mi, mj, mk;
        vis_ConnectTopology(c, 3, &s, &mi, &mj, &mk);
        if (redefine)
        {
            EXPECT_EQ(vis_ConnectError(c), 0);
            EXPECT_EQ(s, SYS_SHAPE_HEXAHEDRON);
            int64_t ind = 0;
            vis_ConnectIndElemNodeLong(c, 5, &ind);
            // Slot 3 was empty and now takes 8 nodes, so the triangle at 5, which began at 0, has
            // to begin at 8.
            EXPECT_EQ(ind, 8);
        }
        else
        {
            EXPECT_EQ(vis_ConnectError(c), SYS_ERROR_OPERATION);
            ASSERT_FALSE(cap.reports().empty());
            EXPECT_EQ(cap.reports().back().text, "Topology redefined, id= 3");
            // The refused change leaves the slot without a shape.
            EXPECT_EQ(s, -1);
        }
        // the same topology again is always accepted
        vis_ConnectSetTopology(c, 5, SYS_SHAPE_TRIANGLE, 0, 0, 0);
        EXPECT_EQ(vis_ConnectError(c), 0);
        vis_ConnectEnd(c);
    }
}

TEST(KitConnect, SecondConnectivityBlockStartsAfterElement65536)
{
    vis_Connect* c = vis_ConnectBegin();
    // One more than the 65536 elements a block covers, so the last element is the first of the
    // second block.
    const int n = 65537;
    for (int e = 1; e <= n; e++)
    {
        int ix[2] = {e, e + 1};
        vis_ConnectSetTopology(c, e, SYS_SHAPE_LINE, 0, 0, 0);
        vis_ConnectSetElemNode(c, e, ix);
    }
    EXPECT_EQ(c->numblk, 2);
    int ind = 0;
    vis_ConnectIndElemNode(c, n, &ind);
    // The start is counted over the whole mesh and not within a block: 65536 lines of 2 nodes come
    // before it, which gives 131072.
    EXPECT_EQ(ind, 2 * 65536);
    int64_t lng = 0;
    vis_ConnectLngElemNode(c, &lng);
    EXPECT_EQ(lng, 2 * n);
    int nix, ix[2];
    vis_ConnectElemNode(c, 65536, &nix, ix);
    EXPECT_EQ(ix[0], 65536);
    vis_ConnectElemNode(c, n, &nix, ix);
    EXPECT_EQ(ix[1], n + 1);
    std::vector<int> all((size_t)lng);
    vis_ConnectElemNodeArray(c, all.data());
    // In the flat array the blocks follow each other without a gap, so place 131072 holds the
    // first node of element 65537, which is its own number.
    EXPECT_EQ(all[2 * 65536], n);
    vis_ConnectEnd(c);
}

/* Elements appended one after another, as readers do: runs of one
   topology (the usual case), changes of topology, elements whose nodes are
   never set and a run over the block boundary, with and without a declared
   count. Each must read back its own topology, its nodes (zeros where none
   were set) and the first value of its kind, as the mesh checker agrees. */
/* fresh storage that is not zero, as reused memory need not be: what is
   read as zero must have been made so */
void* dirtyMalloc(size_t n)
{
    void* p = malloc(n);
    if (p)
        memset(p, 0x5a, n);
    return p;
}

TEST(KitConnect, ElementsAppendedOneByOneReadBackAsSet)
{
    // Puts the filling allocator in for the length of the test and null back in its destructor, so
    // a failed assertion that returns early does not leave it in place. It is made before the
    // first mesh, so that the storage of every mesh in the loop is affected.
    struct DirtyMemory
    {
        DirtyMemory() { vut_setMemFunctions(dirtyMalloc, nullptr, nullptr); }
        ~DirtyMemory() { vut_setMemFunctions(nullptr, nullptr, nullptr); }
    } dirty;
    struct Case
    {
        const char* what;
        bool declared;
        int count;
        int line; // the line element, counted back from the end when below 1
    };
    // Each row is an append pattern: with or without a declared count, inside one block or 40
    // elements past its edge, and with the line near the end or among the first. A position of -3
    // in a mesh of 300 means element 297.
    const Case cases[] = {{"declared, one block", true, 300, -3},
                          {"undeclared, one block", false, 300, -3},
                          {"declared, over the block boundary", true, 65536 + 40, -3},
                          {"undeclared, over the block boundary", false, 65536 + 40, -3},
                          {"declared, a line first", true, 65536 + 40, 1},
                          {"undeclared, a line early", false, 65536 + 40, 4},
                          {"declared, a line early in one block", true, 300, 4}};
    /* element e of count's topology: hexahedra, a few tetrahedra and
       pyramids between, one quadratic hexahedron, and a line (whose first
       value differs from the solids', so that the elements after it keep
       their first values in a table) */
    int lineAt = 0;
    // The position of the line is captured by reference, so the loop over the cases can change it
    // without building the function again. The tests run from top to bottom, and an element that
    // fits two of them takes the first; tetrahedra are 5, 102, 199 and so on, pyramids 7, 138 and
    // so on.
    auto shapeOf = [&lineAt](int e, int count, int* shape, int* maxi, int* nn)
    {
        *maxi = 0;
        if (e % 97 == 5)
            *shape = SYS_SHAPE_TETRAHEDRON, *nn = 4;
        else if (e % 131 == 7)
            *shape = SYS_SHAPE_PYRAMID, *nn = 5;
        else if (e == 150)
            *shape = SYS_SHAPE_HEXAHEDRON, *maxi = 3, *nn = 20;
        else if (e == (lineAt > 0 ? lineAt : count + lineAt))
            *shape = SYS_SHAPE_LINE, *nn = 2;
        else
            *shape = SYS_SHAPE_HEXAHEDRON, *maxi = 2, *nn = 8;
    };
    /* nodes left unset on every 17th element, on the element after each
       tetrahedron (the first of a run again) and on one after the line */
    auto nodesSet = [&lineAt](int e, int count)
    { return e % 17 != 3 && e % 97 != 6 && e != (lineAt > 0 ? lineAt : count + lineAt) + 1; };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        // Must be set before the first call of shapeOf or nodesSet for this case, as both read it
        // to place the line.
        lineAt = k.line;
        vis_Connect* c = vis_ConnectBegin();
        if (k.declared)
            vis_ConnectDef(c, k.count + 40, k.count);
        // Large enough for the biggest element here, which has 20 nodes, with some room over.
        std::vector<int> ix(27);
        for (int e = 1; e <= k.count; e++)
        {
            int shape, maxi, nn;
            shapeOf(e, k.count, &shape, &maxi, &nn);
            vis_ConnectSetTopology(c, e, shape, maxi, 0, 0);
            for (int i = 0; i < nn; i++)
                ix[(size_t)i] = e + i;
            if (nodesSet(e, k.count))
                vis_ConnectSetElemNode(c, e, ix.data());
        }
        EXPECT_EQ(vis_ConnectError(c), 0);
        EXPECT_EQ(vis_ConnectIsValid(c), 1);
        int ne = 0;
        vis_ConnectNumber(c, SYS_ELEM, &ne);
        ASSERT_EQ(ne, k.count);
        int64_t lng = 0, want = 0;
        // The read-back buffer is separate from the one the nodes were set from, so a query that
        // writes nothing would leave zeros or the previous element's nodes and not the expected
        // list.
        std::vector<int> got(27), all((size_t)k.count), ids((size_t)k.count);
        for (int e = 1; e <= k.count; e++)
            ids[(size_t)e - 1] = e;
        vis_ConnectElemAssoc(c, 0, k.count, ids.data(), all.data());
        int bad = 0;
        // Stops after five wrong elements to keep the output readable. The expected length adds up
        // in the same loop, so it is complete only when the loop reaches the end.
        for (int e = 1; e <= k.count && bad < 5; e++)
        {
            int shape, maxi, nn, s = -1, mi = -1, mj = -1, mk = -1, nix = -1;
            shapeOf(e, k.count, &shape, &maxi, &nn);
            want += nn;
            vis_ConnectTopology(c, e, &s, &mi, &mj, &mk);
            vis_ConnectElemNode(c, e, &nix, got.data());
            bool ok = s == shape && mi == maxi && mj == 0 && mk == 0 && nix == nn;
            // An element whose nodes were left out must read as zeros, even though fresh memory
            // was filled with another value and the element before it may have had nodes.
            for (int i = 0; ok && i < nn; i++)
                ok = got[(size_t)i] == (nodesSet(e, k.count) ? e + i : 0);
            /* the first value of an element of any of these kinds is 1 */
            ok = ok && all[(size_t)e - 1] == (shape == SYS_SHAPE_LINE ? 4 : 1);
            if (!ok)
            {
                ADD_FAILURE() << "element " << e << " shape " << s << " maxi " << mi << " nodes "
                              << nix << " first node " << got[0] << " value "
                              << all[(size_t)e - 1];
                bad++;
            }
        }
        vis_ConnectLngElemNode(c, &lng);
        EXPECT_EQ(lng, want);
        vis_ConnectEnd(c);
    }
}

// With parameter 22 on, an element in the middle of a block can take a larger topology after its
// nodes are set. The elements behind it have to move up by the difference without losing their
// nodes, and their starts have to follow.
TEST(KitConnect, Parameter22ShiftsTheRestOfTheBlock)
{
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectSetParami(c, 22, 1);
    for (int e = 1; e <= 3; e++)
    {
        int ix[4] = {10 * e + 1, 10 * e + 2, 10 * e + 3, 10 * e + 4};
        vis_ConnectSetTopology(c, e, SYS_SHAPE_QUADRILATERAL, 0, 0, 0);
        vis_ConnectSetElemNode(c, e, ix);
    }
    // Element 1 goes from 4 nodes to 8. Its four old nodes stay in front and the four new places
    // read 0.
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_QUADRILATERAL, 3, 0, 0);
    EXPECT_EQ(vis_ConnectError(c), 0);
    int nix, ix[8];
    vis_ConnectElemNode(c, 1, &nix, ix);
    ASSERT_EQ(nix, 8);
    EXPECT_EQ(std::vector<int>(ix, ix + 8), (std::vector<int>{11, 12, 13, 14, 0, 0, 0, 0}));
    for (int e = 2; e <= 3; e++)
    {
        vis_ConnectElemNode(c, e, &nix, ix);
        EXPECT_EQ(std::vector<int>(ix, ix + nix),
                  (std::vector<int>{10 * e + 1, 10 * e + 2, 10 * e + 3, 10 * e + 4}));
    }
    int64_t lng = 0, ind = 0;
    vis_ConnectLngElemNode(c, &lng);
    EXPECT_EQ(lng, 16);
    vis_ConnectIndElemNodeLong(c, 3, &ind);
    // The starts become 0, 8 and 12, and the total 8 + 4 + 4 = 16.
    EXPECT_EQ(ind, 12);
    vis_ConnectEnd(c);
}

/* a unit cube as six closed loops: bottom, top and four sides */
std::vector<int> cubeLoops()
{
    // Six loops of five entries each, 30 in all. A loop ends by repeating its first node, which is
    // the sign that the face is closed and the next entry opens another one.
    return {1, 4, 3, 2, 1, 5, 6, 7, 8, 5, 1, 2, 6, 5, 1,
            2, 3, 7, 6, 2, 3, 4, 8, 7, 3, 4, 1, 5, 8, 4};
}

TEST(KitConnect, PolyhedronAndPolygonCountTheirEdgesAndFaces)
{
    ReportCapture cap;
    vis_Connect* c = vis_ConnectBegin();
    std::vector<int> cube = cubeLoops();
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_POLYHEDRON, 30, 0, 0);
    vis_ConnectSetElemNode(c, 1, cube.data());
    int s, mi, mj, mk;
    vis_ConnectTopology(c, 1, &s, &mi, &mj, &mk);
    EXPECT_EQ(mi, 30);
    // The caller gives only the length 30; edges and faces are counted when the nodes are set. Six
    // faces with 4 sides make 24, and each edge belongs to two faces, which leaves 12.
    EXPECT_EQ(mj, 12);
    EXPECT_EQ(mk, 6);
    int n, ix[8];
    vis_ConnectElemCon(c, 3, 1, 2, &n, ix);
    EXPECT_EQ(std::vector<int>(ix, ix + n), (std::vector<int>{5, 6, 7, 8, 5}));

    std::vector<int> open = cube;
    // The last loop is now 4, 1, 5, 8, 2 and ends without coming back to 4. The element keeps its
    // place, but its edge and face counts stay 0.
    open[29] = 2; // last loop never closes
    vis_ConnectSetTopology(c, 2, SYS_SHAPE_POLYHEDRON, 30, 0, 0);
    vis_ConnectSetElemNode(c, 2, open.data());
    EXPECT_EQ(vis_ConnectError(c), SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports().back().text, "unclosed face");
    vis_ConnectTopology(c, 2, &s, &mi, &mj, &mk);
    EXPECT_EQ(mj, 0);
    EXPECT_EQ(mk, 0);

    // Five entries for four corners, as the first is repeated to close the loop. That gives 4
    // edges and 1 face, and edge 4 is the closing one from 4 back to 1.
    int quad[5] = {1, 2, 3, 4, 1};
    vis_ConnectSetTopology(c, 3, SYS_SHAPE_POLYGON, 5, 0, 0);
    vis_ConnectSetElemNode(c, 3, quad);
    int ne = 0, nf = 0;
    vis_ConnectElemNum(c, 2, 3, &ne);
    vis_ConnectElemNum(c, 3, 3, &nf);
    EXPECT_EQ(ne, 4);
    EXPECT_EQ(nf, 1);
    vis_ConnectElemCon(c, 2, 3, 4, &n, ix);
    EXPECT_EQ(std::vector<int>(ix, ix + n), (std::vector<int>{4, 1}));
    cap.clear();
    vis_ConnectElemCon(c, 2, 3, 5, &n, ix);
    EXPECT_EQ(n, 0);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].text, "id= 3, no= 5");
    vis_ConnectEnd(c);
}

// An edge past a polygon's or polyhedron's count is reported under the
// query that was called, by each of the four queries of an edge.
TEST(KitConnect, PolyEdgePastItsCountIsReportedByTheQueryCalled)
{
    vis_Connect* c = vis_ConnectBegin();
    const int quad[5] = {1, 2, 3, 4, 1};
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_POLYGON, 5, 0, 0);
    vis_ConnectSetElemNode(c, 1, quad);
    // a tetrahedron as four closed loops: 6 distinct edges
    const int tet[16] = {1, 2, 3, 1, 1, 4, 2, 1, 2, 4, 3, 2, 3, 4, 1, 3};
    vis_ConnectSetTopology(c, 2, SYS_SHAPE_POLYHEDRON, 16, 0, 0);
    vis_ConnectSetElemNode(c, 2, tet);
    ASSERT_EQ(vis_ConnectError(c), 0);
    using Query = std::function<int(int id, int no)>; // gives the count or shape written
    // Pairs a query with the name its report must carry. The four functions have different
    // outputs, so each is wrapped to return one number: 2 for an edge that was found and 0 for
    // none.
    struct Case
    {
        const char* name;
        Query call;
    };
    const Case cases[] = {
        {"vis_ConnectElemCon",
         [&](int id, int no) {
             int n = -1, ix[8];
             vis_ConnectElemCon(c, 2, id, no, &n, ix);
             return n;
         }},
        {"vis_ConnectElemCnn",
         [&](int id, int no) {
             int n = -1, ix[8];
             vis_ConnectElemCnn(c, 2, id, no, &n, ix);
             return n;
         }},
        {"vis_ConnectElemCorn",
         [&](int id, int no) {
             int n = -1, ix[8];
             vis_ConnectElemCorn(c, 2, id, no, &n, ix);
             return n;
         }},
        {"vis_ConnectElemTopo",
         [&](int id, int no) {
             // Starts with values no good answer has. A line then counts as 2 nodes, a negative
             // shape as 0 and anything else as -1, which brings this query in step with the three
             // that return a count.
             int shape = 9, mi = 9, mj = 9;
             vis_ConnectElemTopo(c, 2, id, no, &shape, &mi, &mj);
             return shape == SYS_SHAPE_LINE ? 2 : shape < 0 ? 0 : -1;
         }},
    };
    // The last edge that exists: 4 on the closed square, 6 on the tetrahedron, where 4 faces with
    // 3 sides each share their edges in pairs.
    const struct
    {
        int id, last;
    } elems[] = {{1, 4}, {2, 6}};
    for (const Case& q : cases)
        for (const auto& e : elems)
        {
            SCOPED_TRACE(std::string(q.name) + " element " + std::to_string(e.id));
            // A fresh capture for each pair of calls, so that the valid edge must report nothing
            // and the one past it exactly one report.
            ReportCapture cap;
            EXPECT_EQ(q.call(e.id, e.last), 2);
            EXPECT_TRUE(cap.reports().empty());
            EXPECT_EQ(q.call(e.id, e.last + 1), 0);
            ASSERT_EQ(cap.reports().size(), 1u);
            EXPECT_EQ(cap.reports()[0].name, q.name);
            EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_VALUE);
            EXPECT_EQ(cap.reports()[0].text, "id= " + std::to_string(e.id) + ", no= " +
                                                 std::to_string(e.last + 1));
        }
    vis_ConnectEnd(c);
}

TEST(KitConnect, PolygonPastTheEdgeTableIsRefused)
{
    ReportCapture cap;
    vis_Connect* c = vis_ConnectBegin();
    // One edge more than fits. The loop has 4098 entries, nodes 1 to 4097 and then 1 again, and is
    // refused with its edge count left at 0.
    const int edges = 4097;
    std::vector<int> loop(edges + 1);
    for (int i = 0; i < edges; i++)
        loop[i] = i + 1;
    loop[edges] = 1;
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_POLYGON, edges + 1, 0, 0);
    vis_ConnectSetElemNode(c, 1, loop.data());
    EXPECT_EQ(vis_ConnectError(c), SYS_ERROR_VALUE);
    int s, mi, mj, mk;
    vis_ConnectTopology(c, 1, &s, &mi, &mj, &mk);
    EXPECT_EQ(mj, 0);

    // one edge fewer fits
    loop.resize(edges);
    // The list is cut to 4097 entries and its last one replaced by 1, so it closes again after
    // nodes 1 to 4096 and has 4096 edges.
    loop[edges - 1] = 1;
    vis_ConnectSetTopology(c, 2, SYS_SHAPE_POLYGON, edges, 0, 0);
    vis_ConnectSetElemNode(c, 2, loop.data());
    EXPECT_EQ(vis_ConnectError(c), 0);
    vis_ConnectTopology(c, 2, &s, &mi, &mj, &mk);
    EXPECT_EQ(mj, 4096);
    vis_ConnectEnd(c);
}

TEST(KitConnect, EntityCountsPerShape)
{
    // The shape with its number of nodes, faces and edges. A flat element counts as one face, a
    // line has one edge and no face, and a point has neither.
    struct Case
    {
        int shape, nnode;
        int faces, edges;
    } cases[] = {
        {SYS_SHAPE_HEXAHEDRON, 8, 6, 12}, {SYS_SHAPE_QUADRILATERAL, 4, 1, 4},
        {SYS_SHAPE_LINE, 2, 0, 1},        {SYS_SHAPE_TETRAHEDRON, 4, 4, 6},
        {SYS_SHAPE_PENTAHEDRON, 6, 5, 9}, {SYS_SHAPE_POINT, 1, 0, 0},
    };
    for (const Case& k : cases)
    {
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectSetTopology(c, 1, k.shape, 0, 0, 0);
        int nf = -1, ne = -1, nn = -1;
        // The same query answers all three counts, chosen by its second argument: 3 for faces, 2
        // for edges and 1 for nodes.
        vis_ConnectElemNum(c, 3, 1, &nf);
        vis_ConnectElemNum(c, 2, 1, &ne);
        vis_ConnectElemNum(c, 1, 1, &nn);
        EXPECT_EQ(nf, k.faces) << k.shape;
        EXPECT_EQ(ne, k.edges) << k.shape;
        EXPECT_EQ(nn, k.nnode) << k.shape;
        vis_ConnectEnd(c);
    }
}

TEST(KitConnect, UncheckedQueriesAnswerAsForAMissingEntity)
{
    ReportCapture cap;
    vis_Connect* c = vis_ConnectBegin();
    buildTwoHexes(c);
    // The numbers tried are zero, a negative one, the first past the two elements and a very large
    // one. The last would reach far outside the arrays if it were used before being checked.
    for (int bad : {0, -4, 3, 1 << 30})
    {
        int nix = -1;
        // These queries take a missing element as one with nothing in it: they write 0 over the -1
        // put there before and leave the error code at 0, in contrast to the setters, which
        // refuse.
        vis_ConnectNumElemNode(c, bad, &nix);
        EXPECT_EQ(nix, 0);
        int64_t ind = -1;
        vis_ConnectIndElemNodeLong(c, bad, &ind);
        EXPECT_EQ(ind, 0);
        vis_ConnectIndEIP(c, bad, &ind);
        EXPECT_EQ(ind, 0);
    }
    int v[1] = {-1}, one = 1;
    // A type number that is not known, too high or negative, reads as 0 here as well.
    vis_ConnectElemAssoc(c, 45, 1, &one, v);
    EXPECT_EQ(v[0], 0);
    vis_ConnectElemAssoc(c, -1, 1, &one, v);
    EXPECT_EQ(v[0], 0);
    for (int bad : {0, -3, 3, 1 << 30})
    {
        v[0] = -1;
        vis_ConnectElemAssoc(c, 3, 1, &bad, v); // part ids
        EXPECT_EQ(v[0], 0) << bad;
    }
    // an edge number beyond the shape gives no nodes
    int n = -1, ix[8];
    // A hexahedron has 12 edges and 6 faces, so 13 and 7 are the first numbers past the end.
    vis_ConnectElemCon(c, 2, 1, 13, &n, ix);
    EXPECT_EQ(n, 0);
    vis_ConnectElemCon(c, 3, 1, 7, &n, ix);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(vis_ConnectError(c), 0);
    vis_ConnectEnd(c);
}

TEST(KitConnect, IntegrationPointStartsFollowLaterCounts)
{
    vis_Connect* c = vis_ConnectBegin();
    for (int e = 1; e <= 3; e++)
    {
        vis_ConnectSetTopology(c, e, SYS_SHAPE_TRIANGLE, 0, 0, 0);
        // Element e gets e + 1 points, that is 2, 3 and 4. The total is 9 and the starts are the
        // sums of the counts before: 0, 2 and 5.
        vis_ConnectSetNumEIP(c, e, e + 1);
    }
    int64_t lng = 0, ind[3];
    vis_ConnectLngEIP(c, &lng);
    EXPECT_EQ(lng, 9);
    for (int e = 1; e <= 3; e++)
        vis_ConnectIndEIP(c, e, &ind[e - 1]);
    EXPECT_EQ(std::vector<int64_t>(ind, ind + 3), (std::vector<int64_t>{0, 2, 5}));
    // The count of element 2 goes from 3 to 5 after the starts were already asked for. Total and
    // later starts must move by the same 2, to 11 and 7, so sums kept from the earlier queries may
    // not be used again.
    vis_ConnectSetNumEIP(c, 2, 5);
    vis_ConnectLngEIP(c, &lng);
    EXPECT_EQ(lng, 11);
    vis_ConnectIndEIP(c, 3, &ind[2]);
    EXPECT_EQ(ind[2], 7);
    vis_ConnectEnd(c);
}

// Follows the kernel through its life: queries before it exists, the flag that tells whether it is
// there, answers once it is built, its loss when connectivity is set, and a second build after the
// mesh has grown.
TEST(KitConnect, KernelAnswersNodeElementQueries)
{
    ReportCapture cap;
    vis_Connect* c = vis_ConnectBegin();
    buildTwoHexes(c);
    int num = -1, ix[4];
    vis_ConnectNumNodeElem(c, 5, &num);
    // Without a kernel this query leaves its output alone, so the -1 is still there, while the
    // list query further down writes 0.
    EXPECT_EQ(num, -1);
    EXPECT_EQ(vis_ConnectError(c), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().text, "ConnectKernel not called");
    vis_ConnectNodeElem(c, 5, &num, ix);
    EXPECT_EQ(num, 0);
    int flag = -1;
    // Integer 1 tells whether a kernel exists. It is used below to see the kernel come and go
    // without asking for any of its answers.
    vis_ConnectGetInteger(c, 1, &flag);
    EXPECT_EQ(flag, 0);

    vis_ConnectKernel(c, 0);
    vis_ConnectGetInteger(c, 1, &flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(c->elemcap, 2); // loaded storage keeps no slack
    vis_ConnectNumNodeElem(c, 5, &num);
    EXPECT_EQ(num, 2);
    vis_ConnectNumNodeElem(c, 1, &num);
    EXPECT_EQ(num, 1);
    int nodes[2] = {6, 7}, elems[4];
    vis_ConnectNodesElem(c, 2, nodes, &num, elems);
    // Nodes 6 and 7 are both on the shared face, so both elements hold the pair.
    EXPECT_EQ(std::vector<int>(elems, elems + num), (std::vector<int>{1, 2}));
    int around[32];
    vis_ConnectNodeNode(c, 1, &num, around);
    // Node 1 belongs to the lower element alone, so its neighbours are the 7 other corners of that
    // element.
    EXPECT_EQ(num, 7);

    // setting connectivity discards the kernel
    const int e1[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The nodes are the same as before, yet setting them still throws the kernel away: a caller
    // has to build it again after any such call, changed or not.
    vis_ConnectSetElemNode(c, 1, e1);
    vis_ConnectGetInteger(c, 1, &flag);
    EXPECT_EQ(flag, 0);

    // and the trimmed storage still grows
    const int e3[8] = {9, 10, 11, 12, 1, 2, 3, 4};
    vis_ConnectSetTopology(c, 3, SYS_SHAPE_HEXAHEDRON, 0, 0, 0);
    vis_ConnectSetElemNode(c, 3, e3);
    vis_ConnectKernel(c, 0);
    vis_ConnectNumNodeElem(c, 1, &num);
    // The third element uses nodes 1 to 4 as its upper corners, so node 1 is now in elements 1 and
    // 3.
    EXPECT_EQ(num, 2);
    int nix = 0, got[8];
    vis_ConnectElemNode(c, 2, &nix, got);
    // Element 2 is read back to the last node, as growing the trimmed storage must carry the old
    // connectivity along.
    EXPECT_EQ(got[7], 12);
    vis_ConnectEnd(c);
}

TEST(KitConnect, CollapsedElementIsListedOnceAndBadNodesStopTheKernel)
{
    ReportCapture cap;
    vis_Connect* c = vis_ConnectBegin();
    // Node 3 stands twice in the quadrilateral. The element must still appear only once in the
    // list for that node.
    int quad[4] = {1, 2, 3, 3};
    float x[3] = {1, 1, 1};
    for (int i = 1; i <= 4; i++)
        vis_ConnectSetCoords(c, i, x);
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_QUADRILATERAL, 0, 0, 0);
    vis_ConnectSetElemNode(c, 1, quad);
    vis_ConnectKernel(c, 0);
    int num = 0, elems[4];
    vis_ConnectNodeElem(c, 3, &num, elems);
    EXPECT_EQ(num, 1);

    // A node number of 0 at place 2 belongs to no node. Building stops there, the report names the
    // element and the place counted from 0, and no kernel is left behind.
    int bad[4] = {1, 2, 0, 4};
    vis_ConnectSetTopology(c, 2, SYS_SHAPE_QUADRILATERAL, 0, 0, 0);
    vis_ConnectSetElemNode(c, 2, bad);
    vis_ConnectKernel(c, 0);
    EXPECT_EQ(vis_ConnectError(c), SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports().back().text, "elem= 2, p->elnoix[2]= 0");
    int flag = -1;
    vis_ConnectGetInteger(c, 1, &flag);
    EXPECT_EQ(flag, 0);
    vis_ConnectEnd(c);
}

TEST(KitConnect, ExactFaceMatchParameter27)
{
    // Runs with parameter 27 off and on. Element 1 is the triangle 1, 2, 3; the tetrahedron has
    // those nodes as a real face, and the hexahedron merely contains them. Off, both count as
    // neighbours; on, only the tetrahedron does.
    for (int exact : {0, 1})
    {
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectSetParami(c, 27, exact);
        int tri[3] = {1, 2, 3};
        int tri2[3] = {1, 3, 9};
        int hex[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        int tet[4] = {1, 2, 3, 10};
        vis_ConnectSetTopology(c, 1, SYS_SHAPE_TRIANGLE, 0, 0, 0);
        vis_ConnectSetElemNode(c, 1, tri);
        vis_ConnectSetTopology(c, 2, SYS_SHAPE_TRIANGLE, 0, 0, 0);
        vis_ConnectSetElemNode(c, 2, tri2);
        vis_ConnectSetTopology(c, 3, SYS_SHAPE_TETRAHEDRON, 0, 0, 0);
        vis_ConnectSetElemNode(c, 3, tet);
        // holds all three nodes, but not as one of its faces
        vis_ConnectSetTopology(c, 4, SYS_SHAPE_HEXAHEDRON, 0, 0, 0);
        vis_ConnectSetElemNode(c, 4, hex);
        vis_ConnectKernel(c, 0);
        int num = 0, elems[8];
        vis_ConnectElemAdj(c, 3, 1, 1, &num, elems);
        std::vector<int> got(elems, elems + num);
        EXPECT_EQ(got, exact ? std::vector<int>{3} : (std::vector<int>{3, 4})) << exact;
        // across the shared edge 1-3
        vis_ConnectElemAdj(c, 2, 1, 3, &num, elems);
        got.assign(elems, elems + num);
        // Only the presence of element 2 is asked, because the two solids hold nodes 1 and 3 as
        // well and may be listed with it.
        EXPECT_TRUE(std::find(got.begin(), got.end(), 2) != got.end());
        vis_ConnectEnd(c);
    }
}

TEST(KitConnect, AttachingATableThatLeadsBackToTheMeshIsRefused)
{
    ReportCapture cap;
    vis_Connect* a = vis_ConnectBegin();
    buildTwoHexes(a);
    vis_GridFun* ga = vis_GridFunBegin();
    vis_ConnectGridFun(a, ga);
    // The table was filled from this very mesh, so a question to the mesh would go to the table
    // and from there back to the mesh. The attachment is refused and the pointer stays null.
    vis_ConnectSetObject(a, VIS_GRIDFUN, ga);
    EXPECT_EQ(vis_ConnectError(a), SYS_ERROR_OPERATION);
    EXPECT_EQ(a->gridfun, nullptr);

    // a over b over a
    vis_Connect* b = vis_ConnectBegin();
    // Putting the table of a under b is fine by itself. The loop would only close when a table
    // filled from b is put under a, so the check has to follow the chain through b and not just
    // compare with the first mesh.
    vis_ConnectSetObject(b, VIS_GRIDFUN, ga);
    EXPECT_EQ(vis_ConnectError(b), 0);
    vis_GridFun* gb = vis_GridFunBegin();
    vis_ConnectGridFun(b, gb);
    vis_ConnectSetObject(a, VIS_GRIDFUN, gb);
    EXPECT_EQ(vis_ConnectError(a), SYS_ERROR_OPERATION);
    int ne = 0;
    vis_ConnectNumber(a, SYS_ELEM, &ne);
    // After two refusals the mesh still answers from its own elements.
    EXPECT_EQ(ne, 2);

    vis_ConnectSetObject(a, 1234, nullptr);
    EXPECT_EQ(vis_ConnectError(a), SYS_ERROR_OBJECTTYPE);
    EXPECT_EQ(cap.reports().back().text, "objecttype= 1234");
    // The mesh that asks a table ends before the table, and each table before or together with the
    // mesh that it was filled from is done with.
    vis_ConnectEnd(b);
    vis_GridFunEnd(gb);
    vis_GridFunEnd(ga);
    vis_ConnectEnd(a);
}

TEST(KitConnect, AssociationListsAndUserIds)
{
    ReportCapture cap;
    vis_Connect* c = vis_ConnectBegin();
    buildTwoHexes(c);
    // Set gives the first value and each add goes in right behind it, so 5, then 6, then 7 reads
    // as 5, 7, 6. Deleting drops the added ones and keeps the 5.
    vis_ConnectSetElemAssoc(c, 5, 1, 5);
    vis_ConnectAddElemAssoc(c, 5, 1, 6);
    vis_ConnectAddElemAssoc(c, 5, 1, 7);
    int num = 0, aids[4];
    vis_ConnectAllElemAssoc(c, 5, 1, &num, aids);
    EXPECT_EQ(std::vector<int>(aids, aids + num), (std::vector<int>{5, 7, 6}));
    vis_ConnectNumElemAssoc(c, 5, 1, &num);
    EXPECT_EQ(num, 3);
    vis_ConnectDelElemAssoc(c, 5, 1);
    vis_ConnectNumElemAssoc(c, 5, 1, &num);
    EXPECT_EQ(num, 1);

    // element user ids without a table are the indices
    int e2 = 2, uid = 0;
    // As long as no user id was set for elements, the query answers with the element's own index.
    // Setting one for element 2 makes it answer 4000, which can then be turned back into index 2.
    vis_ConnectElemAssoc(c, 10, 1, &e2, &uid);
    EXPECT_EQ(uid, 2);
    vis_ConnectSetElemAssoc(c, 10, 2, 4000);
    vis_ConnectElemAssoc(c, 10, 1, &e2, &uid);
    EXPECT_EQ(uid, 4000);
    int index = 0;
    vis_ConnectElemIndex(c, 4000, &index);
    EXPECT_EQ(index, 2);

    // a node user id is single-valued and never negative
    vis_ConnectAddNodeAssoc(c, 10, 3, 555);
    vis_ConnectNumNodeAssoc(c, 10, 3, &num);
    // For user ids an add replaces the value instead of appending, so the count stays 1 and 555
    // takes the place of 103.
    EXPECT_EQ(num, 1);
    vis_ConnectSetNodeAssoc(c, 10, 3, -1);
    EXPECT_EQ(vis_ConnectError(c), SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports().back().text, "aid= -1");
    vis_ConnectNodeIndex(c, 555, &index);
    // The refused -1 changed nothing: 555 still leads to node 3.
    EXPECT_EQ(index, 3);
    vis_ConnectSetNodeAssoc(c, 10, 4, 777); // kept current in the translation
    vis_ConnectNodeIndex(c, 777, &index);
    EXPECT_EQ(index, 4);

    vis_ConnectSetNodeAssoc(c, 45, 1, 1);
    // Setting a value of type 45 is an error, whereas asking for one just gives 0.
    EXPECT_EQ(vis_ConnectError(c), SYS_ERROR_ENUM);
    EXPECT_EQ(cap.reports().back().text, "type= 45");
    vis_ConnectSetElemAssoc(c, 1, 0, 1);
    EXPECT_EQ(cap.reports().back().text, "index= 0");
    vis_ConnectEnd(c);
}

TEST(KitConnect, DimensionFollowsTheElementsUntilSet)
{
    vis_Connect* c = vis_ConnectBegin();
    // A triangle alone does not make the mesh two-dimensional: the query says 3 until the
    // dimension is set, and then the set value wins.
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_TRIANGLE, 0, 0, 0);
    int ndim = 0;
    vis_ConnectGetDimension(c, &ndim);
    EXPECT_EQ(ndim, 3);
    vis_ConnectSetDimension(c, 2);
    vis_ConnectGetDimension(c, &ndim);
    EXPECT_EQ(ndim, 2);
    vis_ConnectEnd(c);
}

TEST(KitConnect, PartNamesKeepTheirOrderAndLength)
{
    vis_Connect* c = vis_ConnectBegin();
    // Longer than the 80 characters a name may have. Buffers of 81 leave room for the terminator,
    // and a name of 100 must be cut to 80 when it is stored or read.
    std::string longname(100, 'x');
    vis_ConnectSetPartName(c, 9, longname.c_str());
    vis_ConnectSetPartName(c, 4, "four");
    vis_ConnectSetPartName(c, 9, "nine");
    char name[81];
    int num = 0, id = 0;
    vis_ConnectNumPartName(c, &num);
    EXPECT_EQ(num, 2);
    // Part 9 was named first, and naming it again replaces the text without moving it, so it is
    // still the first of two entries.
    vis_ConnectNthPartName(c, 1, &id, name);
    EXPECT_EQ(id, 9);
    EXPECT_STREQ(name, "nine");
    vis_ConnectSetPartName(c, 5, longname.c_str());
    vis_ConnectPartName(c, 5, name);
    EXPECT_EQ(std::string(name), std::string(80, 'x'));
    vis_ConnectPartName(c, 6, name);
    // A part without a name gives an empty string, so the buffer does not keep the text of the
    // call before.
    EXPECT_STREQ(name, "");
    vis_ConnectEnd(c);
}

} // namespace test_connect

namespace test_connect
{
// A mesh that only answers through a table owns no element storage: its
// entity queries must still have room for the other mesh's node lists.
TEST(KitConnect, AttachedMeshAnswersEntityQueriesOfLargeElements)
{
    vis_Connect* a = vis_ConnectBegin();
    std::vector<int> cube = cubeLoops();
    // The polyhedron has 30 entries, far more than a hexahedron, and the second mesh has no
    // elements from which it could know how much working room such a list needs.
    vis_ConnectSetTopology(a, 1, SYS_SHAPE_POLYHEDRON, 30, 0, 0);
    vis_ConnectSetElemNode(a, 1, cube.data());
    const int hex[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    vis_ConnectSetTopology(a, 2, SYS_SHAPE_HEXAHEDRON, 0, 0, 0);
    vis_ConnectSetElemNode(a, 2, hex);
    vis_ConnectSetParami(a, 27, 1);
    vis_GridFun* gf = vis_GridFunBegin();
    vis_ConnectGridFun(a, gf);
    vis_Connect* b = vis_ConnectBegin();
    vis_ConnectSetObject(b, VIS_GRIDFUN, gf);
    vis_ConnectSetParami(b, 27, 1);

    int n = 0, ix[32];
    // Entity type 4 is the element as a whole: the query returns the complete list of 30 entries,
    // and the number 0 is accepted for it.
    vis_ConnectElemCon(b, 4, 1, 0, &n, ix);
    EXPECT_EQ(n, 30);
    vis_ConnectElemCon(b, 3, 1, 6, &n, ix);
    // The sixth loop comes back with its closing node, as it stands in the element.
    EXPECT_EQ(std::vector<int>(ix, ix + n), (std::vector<int>{4, 1, 5, 8, 4}));
    int s, mi, mj;
    vis_ConnectElemTopo(b, 3, 1, 2, &s, &mi, &mj);
    EXPECT_EQ(s, SYS_SHAPE_POLYGON);
    // A face of a polyhedron is described as a polygon, and its order is the number of entries in
    // the loop, 5 for four corners.
    EXPECT_EQ(mi, 5);
    int pair[2] = {6, 7}, no = -1;
    vis_ConnectElemEdgeNo(b, pair, 2, &no);
    EXPECT_GE(no, 0);
    vis_ConnectKernel(b, 0);
    int num = 0, elems[4];
    for (int f = 1; f <= 6; f++)
    {
        // Element 2 is the hexahedron on the same eight nodes. With exact matching on, set on both
        // meshes above, a neighbour counts only if the nodes are one of its faces, and each side
        // finds the polyhedron once.
        vis_ConnectElemAdj(b, 3, 2, f, &num, elems);
        EXPECT_EQ(num, 1) << f; // every hexahedron face is a face of the cube
    }
    vis_ConnectEnd(b);
    vis_GridFunEnd(gf);
    vis_ConnectEnd(a);
}
// Face queries of every solid form: the nodes, places and corner places of
// each face are the element's own at the places the shape's face tables
// give for its order, and a face number past the shape's gives nothing.
TEST(KitConnect, FacesOfEverySolidFormFollowTheShapeTables)
{
    // A solid in one of its orders with the number of nodes it must have. The number is checked
    // first against vis_ElemNodeNum, so a wrong row fails before the faces are looked at.
    struct Form
    {
        int shape, maxi, nodes;
    };
    const Form forms[] = {{SYS_SHAPE_TETRAHEDRON, 0, 4},  {SYS_SHAPE_TETRAHEDRON, 3, 10},
                          {SYS_SHAPE_PYRAMID, 0, 5},      {SYS_SHAPE_PYRAMID, 3, 13},
                          {SYS_SHAPE_PENTAHEDRON, 0, 6},  {SYS_SHAPE_PENTAHEDRON, 3, 15},
                          {SYS_SHAPE_HEXAHEDRON, 0, 8},   {SYS_SHAPE_HEXAHEDRON, 2, 8},
                          {SYS_SHAPE_HEXAHEDRON, 3, 20}};
    for (const Form& f : forms)
    {
        int num = 0;
        vis_ElemNodeNum(f.shape, f.maxi, 0, 0, &num);
        ASSERT_EQ(num, f.nodes) << f.shape << "/" << f.maxi;
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectDef(c, 100, 2);
        std::vector<int> nodes(num);
        for (int k = 0; k < num; k++)
            nodes[k] = 90 - 3 * k; // ids that are no places
        // Stored as element 2 with element 1 left empty, so an answer that ignores the element
        // number would not find these nodes.
        vis_ConnectSetTopology(c, 2, f.shape, f.maxi, 0, 0);
        vis_ConnectSetElemNode(c, 2, nodes.data());
        int nf = 0;
        vis_ConnectElemNum(c, 3, 2, &nf);
        ASSERT_GT(nf, 3);
        // Runs from 0 to one past the last face, so that the first refused number on each side is
        // part of the loop.
        for (int no = 0; no <= nf + 1; no++)
        {
            int n = -1, ix[32], m = -1, cnn[32], k = -1, corn[32], want[32], nw = 0, wc[32], nc = 0;
            vis_ConnectElemCon(c, 3, 2, no, &n, ix);
            vis_ConnectElemCnn(c, 3, 2, no, &m, cnn);
            vis_ConnectElemCorn(c, 3, 2, no, &k, corn);
            if (no < 1 || no > nf)
            {
                // The three counts start at -1 and must all be written as 0. They cannot cancel
                // out to 0 otherwise, as a count is not negative once written.
                EXPECT_EQ(n + m + k, 0) << f.shape << " face " << no;
                continue;
            }
            // Faces are numbered from 1 in the mesh queries and from 0 in the shape tables, hence
            // no - 1 here. Places differ in the same way, hence the + 1 in the comparisons below.
            vis_ElemFaceNodes(f.shape, f.maxi, 0, 0, no - 1, &nw, want);
            vis_ElemFaceCorners(f.shape, f.maxi, 0, 0, no - 1, &nc, wc);
            ASSERT_EQ(n, nw) << f.shape << "/" << f.maxi << " face " << no;
            ASSERT_EQ(m, nw);
            ASSERT_EQ(k, nc);
            for (int i = 0; i < nw; i++)
            {
                EXPECT_EQ(ix[i], nodes[want[i]]) << f.shape << "/" << f.maxi << " face " << no;
                EXPECT_EQ(cnn[i], want[i] + 1);
            }
            for (int i = 0; i < nc; i++)
                EXPECT_EQ(corn[i], wc[i] + 1);
        }
        EXPECT_EQ(vis_ConnectError(c), 0);
        vis_ConnectEnd(c);
    }
}

// The structural check sees each way a mesh can be broken behind its
// setters' backs.
TEST(KitConnect, IsValidFindsBrokenMeshes)
{
    // Each entry breaks one rule straight in the members, which the setters would not allow. For
    // the slice, the block holds 16 nodes, so element 2 is made to start at 14 and its 8 nodes
    // would run 6 past the end.
    const struct
    {
        const char* name;
        void (*breakIt)(vis_Connect*);
        int valid;
    } cases[] = {
        {"whole", [](vis_Connect*) {}, 1},
        {"negative node", [](vis_Connect* c) { c->elnoix[0][0] = -2; }, 0},
        {"slice past its block", [](vis_Connect* c) { c->elempos[2] = c->blklng[0] - 2; }, 0},
        {"block longer than its room", [](vis_Connect* c) { c->blklng[0] = c->blkcap[0] + 1; }, 0},
        {"totals that disagree", [](vis_Connect* c) { c->totlng += 1; }, 0},
        {"more elements than room", [](vis_Connect* c) { c->numelem = c->elemcap + 1; }, 0},
    };
    // A null mesh counts as not valid, without being read.
    EXPECT_EQ(vis_ConnectIsValid(nullptr), 0);
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.name);
        vis_Connect* c = vis_ConnectBegin();
        buildTwoHexes(c);
        // A plain copy of the members: it keeps the counts as they were, while its pointers lead
        // to the same storage as the mesh. It is there to restore from and must not be ended
        // itself.
        vis_Connect saved = *c;
        k.breakIt(c);
        EXPECT_EQ(vis_ConnectIsValid(c), k.valid);
        // Put the counts back so that End frees what the mesh holds.
        c->numelem = saved.numelem;
        c->totlng = saved.totlng;
        c->blklng[0] = saved.blklng[0];
        vis_ConnectEnd(c);
    }
}

} // namespace test_connect

namespace test_connect_runs
{
using kittest::ReportCapture;

/* what a consumer reads of elements 1..numelem and nodes 1..numnode */
struct Seen
{
    // The counts are kept twice, from vis_ConnectNumber and from vis_ConnectInq, as the two calls
    // can answer differently and both must agree between the meshes compared.
    int numnode = 0, numelem = 0, inqnode = 0, inqelem = 0, valid = 0;
    std::vector<int> topo, conn, assoc;
    std::vector<double> xyz;
    std::vector<std::string> reports;
};

// Reads the mesh through its queries into plain vectors, so two meshes can be compared after each
// has been ended. It takes the reports last, and so includes those that the queries themselves
// bring about.
Seen look(vis_Connect* c, const ReportCapture& cap)
{
    Seen s;
    vis_ConnectNumber(c, SYS_NODE, &s.numnode);
    vis_ConnectNumber(c, SYS_ELEM, &s.numelem);
    vis_ConnectInq(c, &s.inqnode, &s.inqelem);
    s.valid = vis_ConnectIsValid(c);
    /* each answer lands in its place: the large meshes here read millions */
    std::vector<int> ix(64);
    const size_t ne = s.numelem > 0 ? (size_t)s.numelem : 0;
    s.topo.assign(4 * ne, 0);
    // Values start at -99, so an answer that was not written stands out from a real 0.
    s.assoc.assign(3 * ne, -99);
    // Room for a count and 8 nodes per element, which covers the common case without moving the
    // vector again; larger elements simply make it grow.
    s.conn.reserve(9 * ne);
    for (int id = 1; id <= s.numelem; id++)
    {
        int* t = &s.topo[4 * ((size_t)id - 1)];
        vis_ConnectTopology(c, id, &t[0], &t[1], &t[2], &t[3]);
        int n = 0;
        vis_ConnectElemNode(c, id, &n, ix.data());
        // Each element adds its node count and then its nodes. With the count in the list, two
        // meshes whose elements split the same nodes differently do not compare equal.
        const size_t at = s.conn.size();
        s.conn.resize(at + 1 + (size_t)n);
        s.conn[at] = n;
        std::copy(ix.data(), ix.data() + n, s.conn.data() + at + 1);
        int* v = &s.assoc[3 * ((size_t)id - 1)];
        vis_ConnectElemAssoc(c, 0, 1, &id, &v[0]);
        vis_ConnectElemAssoc(c, 3, 1, &id, &v[1]);
        vis_ConnectElemAssoc(c, 10, 1, &id, &v[2]);
    }
    s.xyz.resize(3 * (s.numnode > 0 ? (size_t)s.numnode : 0));
    for (int id = 1; id <= s.numnode; id++)
        vis_ConnectCoordsdv(c, 1, &id, reinterpret_cast<double(*)[3]>(&s.xyz[3 * ((size_t)id - 1)]));
    // Function, code and text are joined into one string, so a run that reports from another
    // function or in another order counts as different.
    for (const auto& r : cap.reports())
        s.reports.push_back(r.name + " " + std::to_string(r.code) + " " + r.text);
    return s;
}

void expectSame(const Seen& a, const Seen& b)
{
    EXPECT_EQ(a.numnode, b.numnode);
    EXPECT_EQ(a.numelem, b.numelem);
    EXPECT_EQ(a.inqnode, b.inqnode);
    EXPECT_EQ(a.inqelem, b.inqelem);
    EXPECT_EQ(a.valid, b.valid);
    // The large vectors are compared inside EXPECT_TRUE, so a difference is reported as such
    // without printing millions of entries; the short list of reports is printed in full.
    EXPECT_TRUE(a.topo == b.topo);
    EXPECT_TRUE(a.conn == b.conn);
    EXPECT_TRUE(a.assoc == b.assoc);
    EXPECT_TRUE(a.xyz == b.xyz);
    EXPECT_EQ(a.reports, b.reports);
}

/* node lists that differ from element to element */
std::vector<int> lists(int first, int n, int npe)
{
    /* room for a refused run's lists read with an earlier element's count */
    std::vector<int> ix(((size_t)n + 1) * 27);
    for (int e = 0; e < n; e++)
        for (int k = 0; k < npe; k++)
            ix[(size_t)e * npe + k] = (first + e) * 3 + k + 1;
    return ix;
}

// Runs of elements and of element values leave the mesh exactly as the
// single calls do: across storage blocks, after a declared count, with
// room reserved, in the dynamic mode, for polygons, with a gap before the
// run, and for refused arguments.
TEST(KitConnectRuns, RunsGiveWhatSingleCallsGive)
{
    struct Run
    {
        // One call of the range setter: the first element, how many, and the shape with its first
        // order that they all share.
        int first, n, shape, maxi;
    };
    struct Case
    {
        int defelem, mode, reserve;
        std::vector<Run> runs;
    };
    // The runs of a case are applied one after another to the same mesh. In the first case the
    // second run begins at element 2 and passes the 65536 elements of a block; the sixth leaves 11
    // to 19 empty and then sets 25 to 34 over elements partly there; the last has a run from
    // element 0 and one with a shape number that does not exist.
    const Case cases[] = {
        {0, 0, 0, {{1, 1, 7, 0}, {2, 70000, 7, 0}, {70002, 65536, 7, 0}, {135538, 3, 3, 0}}},
        {140000, 0, 0, {{1, 65536, 3, 0}, {65537, 1000, 3, 0}, {66537, 70000, 2, 0}}},
        {0, 0, 140000, {{1, 131072, 1, 0}, {131073, 8, 4, 0}}},
        /* a run into reserved arrays not made yet, then a gap and the last
           reserved element: the gap reads unset */
        {0, 0, 200, {{1, 50, 7, 0}, {120, 10, 7, 0}, {200, 1, 3, 0}}},
        {0, 0, 200, {{3, 50, 7, 0}, {53, 1, 3, 0}}},
        {0, 0, 0, {{1, 10, 7, 0}, {20, 10, 7, 0}, {25, 10, 7, 0}}},
        {0, 1, 0, {{1, 100, 7, 0}, {101, 50, 3, 0}}},
        {0, 0, 0, {{1, 40, 8, 5}, {41, 30, 3, 0}}},
        {0, 0, 0, {{0, 5, 3, 0}, {1, 3, 12, 0}, {1, 3, 7, 3}}},
    };
    for (size_t ci = 0; ci < sizeof cases / sizeof cases[0]; ci++)
    {
        const Case& k = cases[ci];
        SCOPED_TRACE(ci);
        Seen seen[2];
        // Way 0 uses the range calls and way 1 the single calls. Everything else is the same,
        // except that room is reserved for way 0 alone, so the comparison also shows that
        // reserving has no effect on the answers.
        for (int way = 0; way < 2; way++)
        {
            ReportCapture cap;
            vis_Connect* c = vis_ConnectBegin();
            vis_ConnectMode(c, k.mode);
            vis_ConnectDef(c, 0, k.defelem);
            if (k.reserve && way == 0)
                vis_ConnectReserve(c, k.reserve, k.reserve);
            int part = 0;
            for (const Run& r : k.runs)
            {
                // For a shape number outside 0 to 7, such as the polygon, the first order itself
                // is the length of the list, so it stands unless vis_ElemNodeNum gives another
                // number.
                int npe = r.maxi;
                if (r.shape >= 0 && r.shape < 8)
                    vis_ElemNodeNum(r.shape, r.maxi, 0, 0, &npe);
                std::vector<int> ix = lists(r.first, r.n, npe);
                part++;
                if (way == 0)
                {
                    vis_ConnectSetElemRange(c, r.first, r.n, r.shape, r.maxi, 0, 0, ix.data());
                    // Each third run gets 300 and the others 7, so a part value that needs a wider
                    // representation arrives among small ones.
                    vis_ConnectSetElemAssocRange(c, 3, r.first, r.n, part % 3 ? 7 : 300);
                    vis_ConnectSetElemAssocRange(c, 10, r.first, r.n, 1000 + part);
                }
                else
                    for (int e = 0; e < r.n; e++)
                    {
                        vis_ConnectSetTopology(c, r.first + e, r.shape, r.maxi, 0, 0);
                        vis_ConnectSetElemNode(c, r.first + e, ix.data() + (size_t)e * npe);
                    }
                // The values go on in loops of their own after all topology of the run, since the
                // range form sets them in that order too. Mixed into the loop above, refusals
                // would be reported in another order and the lists of reports would differ.
                if (way == 1)
                    for (int e = 0; e < r.n; e++)
                        vis_ConnectSetElemAssoc(c, 3, r.first + e, part % 3 ? 7 : 300);
                if (way == 1)
                    for (int e = 0; e < r.n; e++)
                        vis_ConnectSetElemAssoc(c, 10, r.first + e, 1000 + part);
            }
            seen[way] = look(c, cap);
            // the user-id lookup follows the values set by range
            int index = -1;
            vis_ConnectElemIndex(c, 1000 + part, &index);
            // The index found is appended to the values, so it is compared along with them by
            // expectSame.
            seen[way].assoc.push_back(index);
            vis_ConnectError(c);
            vis_ConnectEnd(c);
        }
        expectSame(seen[0], seen[1]);
        // In the dynamic mode only equality of the two ways is asked, not that the mesh passes the
        // validity check.
        if (k.mode == 0)
        {
            EXPECT_EQ(seen[0].valid, 1);
        }
    }
}

// Room reserved ahead changes no count or answer: nodes set one by one or
// by range after it read back as without it, and a declared count stays.
TEST(KitConnectRuns, ReservedRoomChangesNoAnswer)
{
    for (int pre : {2, 4})
        for (int total : {10, 70000, 200000})
        {
            // Joins both loop values into one number: precision 2 with 70000 nodes is traced as
            // 2070000.
            SCOPED_TRACE(pre * 1000000 + total);
            Seen seen[2];
            for (int way = 0; way < 2; way++)
            {
                ReportCapture inner;
                vis_Connect* c = vis_ConnectBegin();
                vis_ConnectPre(c, pre);
                // Five nodes are declared in both ways, fewer than any total used. Reserving after
                // that must not raise the count by itself, and the nodes set later take it to the
                // total.
                vis_ConnectDef(c, 5, 0);
                if (way == 0)
                    vis_ConnectReserve(c, total, total / 2);
                std::vector<double> x(3 * (size_t)total);
                for (int i = 0; i < total; i++)
                {
                    x[3 * (size_t)i] = i == 0 ? 0.0 : 0.5 * i;
                    x[3 * (size_t)i + 1] = -1.25 * i;
                    // A fraction that single precision cannot hold exactly in general, so the mesh
                    // of precision 2 also shows whether both ways round alike.
                    x[3 * (size_t)i + 2] = 1.0 / (i + 3);
                }
                int half = total / 2;
                // Half of the nodes go in as one range and the rest one by one, so both kinds of
                // setter write into reserved room, and the second continues where the first
                // stopped.
                vis_ConnectSetCoordsRangedv(c, 1, half, (const double(*)[3])x.data());
                for (int i = half; i < total; i++)
                    vis_ConnectSetCoordsdv(c, i + 1, &x[3 * (size_t)i]);
                seen[way] = look(c, inner);
                vis_ConnectEnd(c);
            }
            expectSame(seen[0], seen[1]);
            EXPECT_EQ(seen[0].valid, 1);
            EXPECT_EQ(seen[0].numnode, total);
        }
    ReportCapture cap;
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectReserve(c, -1, 3);
    // A negative number of nodes is refused, though the number of elements beside it is good.
    EXPECT_EQ(vis_ConnectError(c), SYS_ERROR_VALUE);
    ASSERT_FALSE(cap.reports().empty());
    EXPECT_EQ(cap.reports().back().name, "vis_ConnectReserve");
    vis_ConnectEnd(c);
}
// A structured grid's cells give the node lists the cell rule names, as
// element runs of those lists would, with and without a map of the grid's
// points, past a storage block, in the dynamic mode, after a gap, and
// refused shapes and sizes report as the single calls cannot.
TEST(KitConnectRuns, GridCellsFollowTheCellRule)
{
    struct Case
    {
        // The grid counts points, not cells, in its three directions. first is the number of the
        // first element made, and mode 1 is the dynamic mode.
        int shape, ni, nj, nk, first, mode;
        bool mapped;
    };
    // The first grid has 49 * 39 * 39 = 74529 cells and so passes the 65536 elements of a block.
    // The line grid names 3 layers but gets a single row of 5 lines, and the one that starts at
    // element 4 leaves three empty elements before it.
    const Case cases[] = {
        {7, 50, 40, 40, 1, 0, false}, {3, 7, 5, 1, 1, 0, true},  {1, 6, 1, 3, 1, 0, false},
        {7, 4, 3, 3, 1, 1, true},     {3, 3, 2, 1, 4, 0, false}, {7, 2, 2, 2, 1, 0, true},
    };
    for (size_t ci = 0; ci < sizeof cases / sizeof cases[0]; ci++)
    {
        const Case& k = cases[ci];
        SCOPED_TRACE(ci);
        const int ni = k.ni, nij = k.ni * k.nj, npe = k.shape == 7 ? 8 : k.shape == 3 ? 4 : 2;
        std::vector<int> map((size_t)(nij * k.nk));
        // Point q becomes node 3 * q + 11, which no plain offset can produce, so a map that is
        // ignored gives wrong nodes.
        for (size_t q = 0; q < map.size(); q++)
            map[q] = (int)(3 * q + 11);
        std::vector<int> lists;
        // A direction that the shape does not span is passed through once: lines use the first row
        // of the first layer, and quadrilaterals the first layer.
        for (int kk = 0; kk < (k.shape == 7 ? k.nk - 1 : 1); kk++)
            for (int j = 0; j < (k.shape == 1 ? 1 : k.nj - 1); j++)
                for (int i = 0; i < ni - 1; i++)
                {
                    int b = i + j * ni + kk * nij;
                    // The corners go round the lower face and then round the upper one in the same
                    // sense. With 4 points in a row and 12 in a layer, cell 0 has the points 0, 1,
                    // 5, 4 and then 12, 13, 17, 16. Lines use the first two of them and
                    // quadrilaterals the first four.
                    int p[8] = {b, b + 1, b + 1 + ni, b + ni, b + nij, b + 1 + nij,
                                b + 1 + ni + nij, b + ni + nij};
                    // Without a map the node is the point number plus the offset of 100 passed to
                    // the grid call, plus 1 because nodes count from 1.
                    for (int a = 0; a < npe; a++)
                        lists.push_back(k.mapped ? map[(size_t)p[a]] : 100 + p[a] + 1);
                }
        const int n = (int)lists.size() / npe;
        Seen seen[2];
        for (int way = 0; way < 2; way++)
        {
            ReportCapture cap;
            vis_Connect* c = vis_ConnectBegin();
            vis_ConnectMode(c, k.mode);
            if (way == 0)
                vis_ConnectSetElemGrid(c, k.first, k.shape, k.ni, k.nj, k.nk, 100,
                                       k.mapped ? map.data() : nullptr);
            else
                vis_ConnectSetElemRange(c, k.first, n, k.shape, 0, 0, 0, lists.data());
            seen[way] = look(c, cap);
            vis_ConnectEnd(c);
        }
        expectSame(seen[0], seen[1]);
        // Elements before the first one count too: starting at 4 with 2 cells gives 5 elements.
        EXPECT_EQ(seen[0].numelem, k.first - 1 + n);
        if (k.mode == 0)
        {
            EXPECT_EQ(seen[0].valid, 1);
        }
    }
    /* cells into reserved arrays not made yet, then elements after a gap:
       the gap and what follows read as the single calls leave them */
    Seen seen[2];
    for (int way = 0; way < 2; way++)
    {
        ReportCapture cap;
        vis_Connect* c = vis_ConnectBegin();
        for (int id = 1; id <= 60; id++)
        {
            const float x[3] = {(float)id, 0.f, 0.f};
            vis_ConnectSetCoords(c, id, x);
        }
        if (way == 0)
        {
            // Reserving comes before any element is set, so the grid call has to make the
            // per-element arrays itself, with room for far more elements than its 24 cells.
            vis_ConnectReserve(c, 0, 300);
            vis_ConnectSetElemGrid(c, 1, SYS_SHAPE_HEXAHEDRON, 5, 4, 3, 0, nullptr);
        }
        else
        {
            for (int kk = 0; kk < 2; kk++)
                for (int j = 0; j < 3; j++)
                    for (int i = 0; i < 4; i++)
                    {
                        // The layer has 5 * 4 = 20 points and 4 * 3 = 12 cells, so the point and
                        // the element number step differently. The first cell has nodes 1, 2, 7, 6
                        // and 21, 22, 27, 26.
                        const int b = i + j * 5 + kk * 20, id = 1 + i + 4 * j + 12 * kk;
                        const int p[8] = {b + 1,      b + 2,      b + 7,      b + 6,
                                          b + 21,     b + 22,     b + 27,     b + 26};
                        vis_ConnectSetTopology(c, id, SYS_SHAPE_HEXAHEDRON, 0, 0, 0);
                        vis_ConnectSetElemNode(c, id, p);
                    }
        }
        const int q[4] = {1, 2, 3, 4};
        // The 24 cells are followed directly by element 250, which leaves 25 to 249 as a gap that
        // both ways must fill with empty elements.
        vis_ConnectSetTopology(c, 250, SYS_SHAPE_QUADRILATERAL, 0, 0, 0);
        vis_ConnectSetElemNode(c, 250, q);
        seen[way] = look(c, cap);
        vis_ConnectEnd(c);
    }
    expectSame(seen[0], seen[1]);
    ASSERT_EQ(seen[0].numelem, 250);
    /* element 30, in the gap, has no shape and no nodes */
    EXPECT_EQ(seen[0].topo[29 * 4], -1);

    ReportCapture cap;
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectSetElemGrid(c, 1, SYS_SHAPE_TRIANGLE, 3, 3, 1, 0, nullptr);
    EXPECT_EQ(vis_ConnectError(c), SYS_ERROR_ENUM);
    vis_ConnectSetElemGrid(c, 1, SYS_SHAPE_QUADRILATERAL, 3, 0, 1, 0, nullptr);
    EXPECT_EQ(vis_ConnectError(c), SYS_ERROR_VALUE);
    // One point along a row makes no cell. That is a grid with nothing to add and not an error,
    // unlike the 0 points of the call before, and the count stays 0.
    vis_ConnectSetElemGrid(c, 1, SYS_SHAPE_QUADRILATERAL, 1, 5, 1, 0, nullptr);
    EXPECT_EQ(vis_ConnectError(c), 0);
    int ne = -1;
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    EXPECT_EQ(ne, 0);
    ASSERT_EQ(cap.reports().size(), 2u);
    EXPECT_EQ(cap.reports()[0].name, "vis_ConnectSetElemGrid");
    vis_ConnectEnd(c);
}
} // namespace test_connect_runs

namespace test_connect_interrupted
{
/* What a mesh of elements 1 .. n holds, element by element */
struct Held
{
    // The nodes are one list for the whole mesh, each element giving its node count and then its
    // nodes, so a shift between elements shows in the comparison.
    std::vector<int> shape, nodes, value;
    int64_t lng = 0;
    int valid = 0;
};

Held hold(vis_Connect* c)
{
    Held h;
    int ne = 0;
    vis_ConnectNumber(c, SYS_ELEM, &ne);
    // The buffer for one element has 8 places, so this helper is for elements of at most 8 nodes.
    std::vector<int> ids((size_t)ne), got(8);
    for (int e = 1; e <= ne; e++)
    {
        ids[(size_t)e - 1] = e;
        int s = -9, mi, mj, mk, nix = -1;
        vis_ConnectTopology(c, e, &s, &mi, &mj, &mk);
        vis_ConnectElemNode(c, e, &nix, got.data());
        h.shape.push_back(s);
        h.nodes.push_back(nix);
        for (int i = 0; i < nix; i++)
            h.nodes.push_back(got[(size_t)i]);
    }
    h.value.resize((size_t)ne);
    // With no elements the two vectors are empty and there is nothing to ask for.
    if (ne > 0)
        vis_ConnectElemAssoc(c, 0, ne, ids.data(), h.value.data());
    vis_ConnectLngElemNode(c, &h.lng);
    h.valid = vis_ConnectIsValid(c);
    return h;
}
} // namespace test_connect_interrupted

// Something done to the mesh between one element's topology and its nodes,
// or between two elements of one kind set one after the other, changes
// nothing the next elements read back: the connectivity goes where it
// belongs (memory moved by the kernel's trim, freed by a clear or by the
// mode change is not written to), and first values follow a changed
// dimension or table.
TEST(KitConnect, ElementsSetAfterAnInterruptionReadBackAsSet)
{
    using namespace test_connect_interrupted;
    // The interruption falls on element 40 of 70, so there are elements of the same kind both
    // before and after it.
    const int kCount = 70, kAt = 40;
    struct Case
    {
        // act is run on the mesh between the topology and the nodes of element kAt, and expect
        // makes the same change to the expected mesh, which is first filled in as if nothing had
        // happened.
        const char* what;
        int shape, nn;
        std::function<void(vis_Connect*)> act;
        /* what the interruption changes of the expected mesh */
        std::function<void(Held&)> expect;
    };
    auto none = [](Held&) {};
    const Case cases[] = {
        {"kernel built", SYS_SHAPE_HEXAHEDRON, 8, [](vis_Connect* c) { vis_ConnectKernel(c, 0); },
         none},
        {"first value of the element before set", SYS_SHAPE_HEXAHEDRON, 8,
         [](vis_Connect* c) { vis_ConnectSetElemAssoc(c, 0, kAt - 1, 5); },
         [](Held& h) { h.value[kAt - 2] = 5; }},
        {"dimension set to 2", SYS_SHAPE_QUADRILATERAL, 4,
         [](vis_Connect* c) { vis_ConnectSetDimension(c, 2); },
         [](Held& h)
         {
             // Only the elements after kAt change: those set while the dimension was still open
             // keep the value 2 that quadrilaterals get, and later ones get 1.
             for (int e = kAt + 1; e <= kCount; e++)
                 h.value[(size_t)e - 1] = 1;
         }},
        {"dynamic mode", SYS_SHAPE_HEXAHEDRON, 8, [](vis_Connect* c) { vis_ConnectMode(c, 1); },
         none},
        {"dynamic and back", SYS_SHAPE_TETRAHEDRON, 4,
         [](vis_Connect* c)
         {
             // The way there and back replaces the storage twice while element 40 still waits for
             // its nodes, which must then go to the new place.
             vis_ConnectMode(c, 1);
             vis_ConnectMode(c, 0);
         },
         none},
        {"a range set after it", SYS_SHAPE_HEXAHEDRON, 8,
         [](vis_Connect* c)
         {
             /* elements kAt + 1 .. kAt + 5 by range, with the nodes the
                single calls would give them */
             std::vector<int> ix;
             for (int e = kAt + 1; e <= kAt + 5; e++)
                 for (int i = 0; i < 8; i++)
                     ix.push_back(e + i);
             // The range appends elements 41 to 45 while the nodes of 40 are still missing. The
             // single call for 40 that follows must write to 40 and not to the end of the
             // connectivity.
             vis_ConnectSetElemRange(c, kAt + 1, 5, SYS_SHAPE_HEXAHEDRON, 2, 0, 0, ix.data());
         },
         none},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        const int maxi = k.shape == SYS_SHAPE_HEXAHEDRON ? 2 : 0;
        Held want;
        for (int e = 1; e <= kCount; e++)
        {
            want.shape.push_back(k.shape);
            want.nodes.push_back(k.nn);
            for (int i = 0; i < k.nn; i++)
                want.nodes.push_back(e + i);
            // The first value expected while no dimension has been set: 2 for a quadrilateral and
            // 1 for the solids.
            want.value.push_back(k.shape == SYS_SHAPE_QUADRILATERAL ? 2 : 1);
        }
        want.lng = (int64_t)kCount * k.nn;
        want.valid = 1;
        k.expect(want);

        vis_Connect* c = vis_ConnectBegin();
        // The last element uses nodes up to 70 + 7 = 77, so 78 nodes are enough for every shape
        // tried.
        for (int n = 1; n <= kCount + 8; n++)
        {
            const double x[3] = {(double)n, 0.5 * n, 0.0};
            vis_ConnectSetCoordsdv(c, n, x);
        }
        std::vector<int> ix((size_t)k.nn);
        for (int e = 1; e <= kCount; e++)
        {
            // In this case the interruption has set these five elements already, so the loop
            // passes over them and goes on with the next one.
            if (e > kAt && e <= kAt + 5 && std::strcmp(k.what, "a range set after it") == 0)
                continue;
            vis_ConnectSetTopology(c, e, k.shape, maxi, 0, 0);
            if (e == kAt)
            {
                /* the kernel refuses element kAt, whose nodes are not set
                   yet, after trimming the storage */
                kittest::ReportCapture cap;
                k.act(c);
                // Reading the code clears an error that the interruption itself was expected to
                // raise, so the check after the loop sees only errors of the later setters.
                vis_ConnectError(c);
            }
            for (int i = 0; i < k.nn; i++)
                ix[(size_t)i] = e + i;
            vis_ConnectSetElemNode(c, e, ix.data());
        }
        EXPECT_EQ(vis_ConnectError(c), 0);
        Held got = hold(c);
        EXPECT_EQ(got.shape, want.shape);
        EXPECT_EQ(got.nodes, want.nodes);
        EXPECT_EQ(got.value, want.value);
        EXPECT_EQ(got.lng, want.lng);
        // Leaves out the one case that ends in the dynamic mode; the case that goes back to the
        // static mode is checked for validity like the others.
        if (!std::strstr(k.what, "dynamic mode"))
        {
            EXPECT_EQ(got.valid, want.valid);
        }
        vis_ConnectEnd(c);
    }
}

// A mesh cleared between an element's topology and its nodes has no such
// element: the nodes are refused and the memory the element had is not
// written; the mesh built again reads back as set.
TEST(KitConnect, NodesOfAnElementClearedAwayAreRefused)
{
    using namespace test_connect_interrupted;
    vis_Connect* c = vis_ConnectBegin();
    int ix[8];
    for (int e = 1; e <= 30; e++)
    {
        vis_ConnectSetTopology(c, e, SYS_SHAPE_HEXAHEDRON, 0, 0, 0);
        for (int i = 0; i < 8; i++)
            ix[i] = e + i;
        // Element 30 gets its topology but not its nodes, so the mesh is cleared at a moment when
        // the nodes of the last element are still awaited.
        if (e < 30)
            vis_ConnectSetElemNode(c, e, ix);
    }
    vis_ConnectDef(c, 0, 0);
    {
        kittest::ReportCapture cap;
        // Element 30 no longer exists after the clear, so its number is out of range and the nodes
        // are refused as a bad value.
        vis_ConnectSetElemNode(c, 30, ix);
        EXPECT_EQ(vis_ConnectError(c), SYS_ERROR_VALUE);
    }
    for (int e = 1; e <= 3; e++)
    {
        vis_ConnectSetTopology(c, e, SYS_SHAPE_TETRAHEDRON, 0, 0, 0);
        // The last node is 101, 102 or 103, apart from the rest, so leftovers of the hexahedra set
        // before would be told from the new lists.
        const int t[4] = {e, e + 1, e + 2, 100 + e};
        vis_ConnectSetElemNode(c, e, t);
    }
    Held got = hold(c);
    EXPECT_EQ(got.shape, std::vector<int>(3, SYS_SHAPE_TETRAHEDRON));
    EXPECT_EQ(got.nodes,
              (std::vector<int>{4, 1, 2, 3, 101, 4, 2, 3, 4, 102, 4, 3, 4, 5, 103}));
    // Three elements of 4 nodes; nothing of the earlier 30 elements counts any more.
    EXPECT_EQ(got.lng, 12);
    vis_ConnectEnd(c);
}

namespace test_connect_unset
{
// What one element reads back: its shape, its three orders and the number of its nodes. An unset
// element is -1, 0, 0, 0, 0.
struct Topo
{
    int shape, maxi, maxj, maxk, nix;
};

Topo topo(vis_Connect* c, int e)
{
    // Starts at -9, which neither a set nor an unset element has, so a query that leaves a value
    // unwritten is noticed.
    Topo t = {-9, -9, -9, -9, -9};
    vis_ConnectTopology(c, e, &t.shape, &t.maxi, &t.maxj, &t.maxk);
    vis_ConnectNumElemNode(c, e, &t.nix);
    return t;
}

void put(vis_Connect* c, int e, int shape, int maxi, int maxj = 0)
{
    // The topology goes first because the number of nodes is then asked from the mesh itself. The
    // list has one place more than needed, so it is not empty even if the topology was refused.
    vis_ConnectSetTopology(c, e, shape, maxi, maxj, 0);
    int n = 0;
    vis_ConnectNumElemNode(c, e, &n);
    std::vector<int> ix((size_t)n + 1);
    for (int i = 0; i < n; i++)
        ix[(size_t)i] = e + i;
    vis_ConnectSetElemNode(c, e, ix.data());
}

/* a mesh declared with room for declared elements, holding ten hexahedra */
void tenHexahedra(vis_Connect* c, int declared)
{
    // The declared count reserves room and is not the number of elements held: after this the mesh
    // has ten, whatever was declared.
    vis_ConnectDef(c, 0, declared);
    for (int e = 1; e <= 10; e++)
        put(c, e, SYS_SHAPE_HEXAHEDRON, 2);
}
} // namespace test_connect_unset

// Element numbers the mesh reaches without appending them one after the
// other (a number past the end in the dynamic mode, growth past the
// declared count, a table's count) read as unset: no shape, no orders, no
// nodes; orders asked for first by a later element read 0 for the earlier
// ones. Nothing of the per-element storage is cleared ahead of the
// elements, so each of these states gives the unset value itself.
TEST(KitConnect, ElementsReachedWithoutAnAppendReadAsUnset)
{
    using namespace test_connect_unset;
    const int H = SYS_SHAPE_HEXAHEDRON, T = SYS_SHAPE_TETRAHEDRON, Q = SYS_SHAPE_QUADRILATERAL;
    struct Case
    {
        // build makes a mesh, set lists the elements that have content, and count is the element
        // count expected. The check fills all other numbers up to count with the unset value, so a
        // gap needs no entry.
        const char* what;
        std::function<void(vis_Connect*)> build;
        /* elements and what each reads back; every element not listed
           between 1 and the count reads as unset */
        std::vector<std::pair<int, Topo>> set;
        int count;
    };
    const Topo hex = {H, 2, 0, 0, 8};
    std::vector<std::pair<int, Topo>> tens;
    for (int e = 1; e <= 10; e++)
        tens.push_back({e, hex});
    // The list comes in by value, so each case gets its own copy with one element more and the ten
    // shared entries stay as they are.
    auto withHex = [&](std::vector<std::pair<int, Topo>> v, int e)
    {
        v.push_back({e, hex});
        return v;
    };
    std::vector<std::pair<int, Topo>> orders, poly;
    // Element 11 is the only one with an order, 3, and so has 10 nodes instead of 4. Those before
    // it were set when the mesh had no orders stored, and must read 0.
    for (int e = 1; e <= 15; e++)
        orders.push_back({e, e == 11 ? Topo{T, 3, 0, 0, 10} : Topo{T, 0, 0, 0, 4}});
    for (int e = 1; e <= 6; e++)
        poly.push_back({e, Topo{Q, 0, 0, 0, 4}});
    /* a closed loop of four corners: 4 edges, 1 face */
    poly.push_back({7, Topo{SYS_SHAPE_POLYGON, 5, 4, 1, 5}});
    poly.push_back({8, Topo{Q, 0, 0, 0, 4}});
    const Case cases[] = {
        {"a number past the end in the dynamic mode",
         [](vis_Connect* c)
         {
             tenHexahedra(c, 40);
             vis_ConnectMode(c, 1);
             // Follows element 10 directly, so 11 to 24 are inside the declared 40 but were not
             // given by any call.
             put(c, 25, SYS_SHAPE_HEXAHEDRON, 2);
         },
         withHex(tens, 25), 25},
        {"the same, back to the static mode",
         [](vis_Connect* c)
         {
             tenHexahedra(c, 40);
             vis_ConnectMode(c, 1);
             put(c, 25, SYS_SHAPE_HEXAHEDRON, 2);
             // Going back to the static mode has to carry the unset elements over as unset, along
             // with the eleven that have content.
             vis_ConnectMode(c, 0);
         },
         withHex(tens, 25), 25},
        {"a number past the declared count in the dynamic mode",
         [](vis_Connect* c)
         {
             tenHexahedra(c, 10);
             vis_ConnectMode(c, 1);
             // Far past the declared ten, so the storage must grow, and the new places from 11 to
             // 2999 must read as unset.
             put(c, 3000, SYS_SHAPE_HEXAHEDRON, 2);
         },
         withHex(tens, 3000), 3000},
        {"a table's count past the elements",
         [](vis_Connect* c)
         {
             tenHexahedra(c, 60);
             // The table is new and nothing was put into it. With it attached the count is the
             // declared 60, so elements 11 to 60 can be asked for although none of them was set.
             vis_ConnectSetObject(c, VIS_GRIDFUN, vis_GridFunBegin());
         },
         tens, 60},
        {"orders asked for by a later element",
         [](vis_Connect* c)
         {
             vis_ConnectDef(c, 0, 100);
             for (int e = 1; e <= 15; e++)
                 put(c, e, SYS_SHAPE_TETRAHEDRON, e == 11 ? 3 : 0);
         },
         orders, 15},
        {"all three orders asked for by a polygon",
         [](vis_Connect* c)
         {
             vis_ConnectDef(c, 0, 100);
             for (int e = 1; e <= 8; e++)
             {
                 // The polygon needs all three orders, while the quadrilaterals around it need
                 // none. Its edge and face counts are worked out when its nodes are set, which
                 // must not touch elements 6 and 8.
                 if (e != 7)
                 {
                     put(c, e, SYS_SHAPE_QUADRILATERAL, 0);
                     continue;
                 }
                 const int loop[5] = {7, 8, 9, 10, 7};
                 vis_ConnectSetTopology(c, 7, SYS_SHAPE_POLYGON, 5, 0, 0);
                 vis_ConnectSetElemNode(c, 7, loop);
             }
         },
         poly, 8},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        vis_Connect* c = vis_ConnectBegin();
        k.build(c);
        EXPECT_EQ(vis_ConnectError(c), 0);
        int ne = 0;
        vis_ConnectNumber(c, SYS_ELEM, &ne);
        ASSERT_EQ(ne, k.count);
        // Indexed by element number, so place 0 stays unused and the vector is one longer than the
        // count.
        std::vector<Topo> want((size_t)ne + 1, Topo{-1, 0, 0, 0, 0});
        for (const auto& s : k.set)
            want[(size_t)s.first] = s.second;
        int wrong = 0;
        for (int e = 1; e <= ne; e++)
        {
            const Topo got = topo(c, e), w = want[(size_t)e];
            if (got.shape != w.shape || got.maxi != w.maxi || got.maxj != w.maxj ||
                got.maxk != w.maxk || got.nix != w.nix)
            {
                // Counts each wrong element but describes just the first three, so a mesh of 3000
                // cannot flood the output.
                if (wrong++ < 3)
                    ADD_FAILURE() << "element " << e << ": shape " << got.shape << " orders "
                                  << got.maxi << " " << got.maxj << " " << got.maxk << " nodes "
                                  << got.nix << ", want shape " << w.shape << " orders " << w.maxi
                                  << " " << w.maxj << " " << w.maxk << " nodes " << w.nix;
            }
        }
        EXPECT_EQ(wrong, 0);
        vis_GridFun* gf = nullptr;
        // The table has to be fetched before the mesh ends, as the case that made it kept no
        // pointer. It is ended after the mesh that it is attached to.
        vis_ConnectGetObject(c, VIS_GRIDFUN, (void**)&gf);
        vis_ConnectEnd(c);
        if (gf)
            vis_GridFunEnd(gf);
    }
}

// The connectivity length and each element's start, asked while elements
// of one kind are appended one after the other (between an element's
// topology and its nodes, more than once, across a block of 65536
// elements, in a block that has to grow past the declared count), follow
// every element; the mesh then reads back as set.
TEST(KitConnect, LengthsAskedWhileElementsAreAppendedFollowThem)
{
    // A kind of element with its number of nodes, how many are declared and how many are appended.
    // Where count is above declared, the storage must grow during the run.
    struct Case
    {
        const char* what;
        int shape, maxi, nn, declared, count;
    };
    const Case cases[] = {
        {"hexahedra across a block", SYS_SHAPE_HEXAHEDRON, 2, 8, 65600, 65600},
        {"tetrahedra past the declared count", SYS_SHAPE_TETRAHEDRON, 0, 4, 10, 300},
        {"triangles past the declared count", SYS_SHAPE_TRIANGLE, 0, 3, 10, 300},
        {"lines with no count declared", SYS_SHAPE_LINE, 0, 2, 0, 200},
        {"quadratic triangles", SYS_SHAPE_TRIANGLE, 3, 6, 50, 50},
    };
    // The numbers lie where something changes: the first elements, the declared count of 10 and
    // its neighbours, and the edge of the block at 65536. Asking at every element would not leave
    // long stretches of plain appends in between.
    const std::set<int> asked = {1, 2, 3, 8, 9, 10, 11, 12, 50, 65535, 65536, 65537, 65600};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectDef(c, 0, k.declared);
        std::vector<int> ix((size_t)k.nn);
        int wrong = 0;
        // Compares length, start and validity in one go. All elements of a case have the same
        // size, so element e starts at (e - 1) * nn and the length after it is e * nn. The counter
        // is raised only on a mismatch, as the test before it decides whether it is reached.
        auto check = [&](int e, int64_t lng, const char* when)
        {
            int64_t l = -1, ind = -1;
            vis_ConnectLngElemNode(c, &l);
            vis_ConnectIndElemNodeLong(c, e, &ind);
            const int valid = vis_ConnectIsValid(c);
            if ((l != lng || ind != (int64_t)(e - 1) * k.nn || valid != 1) && wrong++ < 3)
                ADD_FAILURE() << "element " << e << " " << when << ": length " << l << " start "
                              << ind << " valid " << valid;
        };
        for (int e = 1; e <= k.count; e++)
        {
            vis_ConnectSetTopology(c, e, k.shape, k.maxi, 0, 0);
            const bool ask = asked.count(e) > 0;
            if (ask)
            {
                // The topology alone already counts its nodes, so the length includes element e
                // before they are given. The second query must agree with the first, since
                // answering may have brought delayed counts up to date.
                check(e, (int64_t)e * k.nn, "before its nodes");
                check(e, (int64_t)e * k.nn, "asked again");
            }
            for (int i = 0; i < k.nn; i++)
                ix[(size_t)i] = 3 * e + i;
            vis_ConnectSetElemNode(c, e, ix.data());
            if (ask)
                check(e, (int64_t)e * k.nn, "after its nodes");
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(vis_ConnectError(c), 0);
        std::vector<int> got(8);
        // Reads all elements again and not just the ones asked about, as a query in the middle
        // could have disturbed those appended after it.
        for (int e = 1; e <= k.count; e++)
        {
            int nix = -1;
            int64_t ind = -1;
            vis_ConnectElemNode(c, e, &nix, got.data());
            vis_ConnectIndElemNodeLong(c, e, &ind);
            // The start is checked along with the nodes: element 65537 with 8 nodes each must
            // begin at 524288 even though it opens a new block.
            bool same = nix == k.nn && ind == (int64_t)(e - 1) * k.nn;
            for (int i = 0; same && i < k.nn; i++)
                same = got[(size_t)i] == 3 * e + i;
            if (!same && wrong++ < 3)
                ADD_FAILURE() << "element " << e << " reads " << nix << " nodes from " << ind;
        }
        EXPECT_EQ(wrong, 0);
        int64_t lng = -1;
        vis_ConnectLngElemNode(c, &lng);
        EXPECT_EQ(lng, (int64_t)k.count * k.nn);
        EXPECT_EQ(vis_ConnectIsValid(c), 1);
        vis_ConnectEnd(c);
    }
}

// A kernel built after the last declared element (the storage then has no
// slack to trim) goes when that element's nodes are set again, and the
// kernel built again lists the element at its new nodes.
TEST(KitConnect, KernelBuiltBeforeTheLastNodesGoesWithThem)
{
    const int shapes[] = {SYS_SHAPE_HEXAHEDRON, SYS_SHAPE_TETRAHEDRON};
    for (int shape : shapes)
    {
        SCOPED_TRACE(shape);
        const int nn = shape == SYS_SHAPE_HEXAHEDRON ? 8 : 4, count = 12;
        vis_Connect* c = vis_ConnectBegin();
        vis_ConnectDef(c, 0, count);
        /* nodes 1 .. 500, all but the last at the origin */
        const float far[3] = {5.f, 5.f, 5.f};
        // Setting node 500 alone raises the node count to 500, so the elements' nodes and the
        // later node 500 are all numbers the kernel accepts.
        vis_ConnectSetCoords(c, 500, far);
        std::vector<int> ix((size_t)nn);
        for (int e = 1; e <= count; e++)
        {
            vis_ConnectSetTopology(c, e, shape, 0, 0, 0);
            for (int i = 0; i < nn; i++)
                ix[(size_t)i] = e + i;
            // On the last element the nodes are set, the kernel is built, and the nodes are set
            // again with 500 in front. The element count equals the declared one at this point, so
            // the storage is full when the kernel is built.
            if (e == count)
            {
                vis_ConnectSetElemNode(c, e, ix.data());
                vis_ConnectKernel(c, 0);
                int k = -1;
                vis_ConnectGetInteger(c, 1, &k);
                EXPECT_EQ(k, 1);
                /* node 500 is new to the mesh */
                ix[0] = 500;
            }
            vis_ConnectSetElemNode(c, e, ix.data());
        }
        int k = -1;
        vis_ConnectGetInteger(c, 1, &k);
        // The second set of nodes must have thrown the kernel away. A kernel that stayed would
        // still know the element by its old nodes.
        EXPECT_EQ(k, 0);
        vis_ConnectKernel(c, 0);
        int num = -1, elems[64] = {0};
        vis_ConnectNodeElem(c, 500, &num, elems);
        // Only the last element has node 500, so the rebuilt kernel must list that element and no
        // other.
        ASSERT_EQ(num, 1);
        EXPECT_EQ(elems[0], count);
        int64_t lng = -1;
        vis_ConnectLngElemNode(c, &lng);
        // Setting the same element's nodes twice must not count them twice in the length.
        EXPECT_EQ(lng, (int64_t)count * nn);
        EXPECT_EQ(vis_ConnectIsValid(c), 1);
        EXPECT_EQ(vis_ConnectError(c), 0);
        vis_ConnectEnd(c);
    }
}

// The last element appended after others of its kind, read before its
// nodes are set (one element's list, a pointer to it, the whole array, the
// validity check), has nodes 0; nodes set after the read, and the elements
// after it, read back as set.
TEST(KitConnect, LastElementReadBeforeItsNodesHasZeros)
{
    // A way to read element e that returns its nodes as a list, so one expectation fits all four
    // readers.
    struct Reader
    {
        const char* what;
        std::function<std::vector<int>(vis_Connect*, int)> read;
    };
    const Reader readers[] = {
        {"its list",
         [](vis_Connect* c, int e)
         {
             int nix = 0, ix[8];
             vis_ConnectElemNode(c, e, &nix, ix);
             return std::vector<int>(ix, ix + nix);
         }},
        {"a pointer to it",
         [](vis_Connect* c, int e)
         {
             int nix = 0, *p = nullptr;
             vis_ConnectElemNodePtr(c, e, &nix, &p);
             // The nodes are copied out at once, because the pointer leads into the mesh's own
             // storage and the mesh goes on growing afterwards. A null pointer gives an empty
             // list, which fails the comparison.
             return p ? std::vector<int>(p, p + nix) : std::vector<int>();
         }},
        {"the whole array",
         [](vis_Connect* c, int e)
         {
             int64_t lng = 0, at = 0;
             vis_ConnectLngElemNode(c, &lng);
             vis_ConnectIndElemNodeLong(c, e, &at);
             std::vector<int> all((size_t)lng);
             vis_ConnectElemNodeArray(c, all.data());
             // Element e is the last one when this is called, so its nodes run from its start to
             // the end of the array. For an element further in, the range would take in its
             // successors.
             return std::vector<int>(all.begin() + at, all.end());
         }},
        {"the validity check",
         [](vis_Connect* c, int e)
         {
             // The check gives no nodes, so its verdict is turned into a list: as many zeros as
             // the element has nodes if the mesh is valid, and otherwise -1 in each place.
             int nix = 0;
             vis_ConnectNumElemNode(c, e, &nix);
             /* a list that is not zeros has negative places here */
             return std::vector<int>((size_t)nix, vis_ConnectIsValid(c) == 1 ? 0 : -1);
         }},
    };
    const int shapes[] = {SYS_SHAPE_HEXAHEDRON, SYS_SHAPE_TETRAHEDRON, SYS_SHAPE_TRIANGLE};
    // The read comes at element 21 of 30, after twenty of the same kind were appended, and nine
    // more follow to show that appending carries on correctly.
    const int kAt = 21, kCount = 30;
    for (const Reader& r : readers)
        for (int shape : shapes)
        {
            SCOPED_TRACE(std::string(r.what) + " of shape " + std::to_string(shape));
            vis_Connect* c = vis_ConnectBegin();
            vis_ConnectDef(c, 0, 40);
            int nn = 0;
            std::vector<int> ix(8);
            for (int e = 1; e <= kCount; e++)
            {
                vis_ConnectSetTopology(c, e, shape, 0, 0, 0);
                // The number of nodes is asked after the topology is set and before the nodes are,
                // so the test needs no table of node counts per shape.
                vis_ConnectNumElemNode(c, e, &nn);
                if (e == kAt)
                {
                    EXPECT_EQ(r.read(c, e), std::vector<int>((size_t)nn, 0));
                }
                for (int i = 0; i < nn; i++)
                    ix[(size_t)i] = 2 * e + i;
                vis_ConnectSetElemNode(c, e, ix.data());
            }
            // All elements are read again at the end. Zeros written for the early read must not
            // have stayed on element 21 or spread to the elements after it.
            for (int e = 1; e <= kCount; e++)
            {
                std::vector<int> want((size_t)nn);
                for (int i = 0; i < nn; i++)
                    want[(size_t)i] = 2 * e + i;
                int nix = 0;
                vis_ConnectElemNode(c, e, &nix, ix.data());
                EXPECT_EQ(std::vector<int>(ix.begin(), ix.begin() + nix), want) << "element " << e;
            }
            EXPECT_EQ(vis_ConnectIsValid(c), 1);
            vis_ConnectEnd(c);
        }
}
