/*
 * Feeds small sets of lines and arcs to vis_ConnectTess and checks the nodes, pieces, statuses and
 * carried values it puts in a second mesh. Curves builds the input and Result reads the output;
 * each owns its mesh and ends it on leaving scope. Nodes and elements are numbered from 1 in the
 * order they are added, and the input nodes keep their numbers in the output, so the tests can
 * name expected edges by literal node pairs. Pieces come first in the output, followed by reversed
 * copies of those with status 1.
 */
#include "common/corvex_test_env.h"
#include "kit/kit_test_util.h"
#include "vis_connect.h"
#include "vis_shape.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace test_connect_tess
{
using kittest::ReportCapture;

// Input side. The counters nn and ne are also the last numbers used, so adding nodes or elements
// through c directly, as the OBJ test does by reading a file, leaves them behind the mesh.
struct Curves
{
    vis_Connect* c = vis_ConnectBegin();
    int nn = 0, ne = 0;
    ~Curves() { vis_ConnectEnd(c); }
    int node(double x, double y, double z = 0.)
    {
        const double p[3] = {x, y, z};
        // Incremented before use, so the first node is 1 and the returned number can go straight
        // into line or arc.
        vis_ConnectSetCoordsdv(c, ++nn, p);
        return nn;
    }
    int line(int a, int b)
    {
        const int ix[2] = {a, b};
        vis_ConnectSetTopology(c, ++ne, SYS_SHAPE_LINE, 2, 0, 0);
        vis_ConnectSetElemNode(c, ne, ix);
        return ne;
    }
    int arc(int a, int m, int b)
    {
        // The middle node goes between the two ends, not after them.
        const int ix[3] = {a, m, b};
        vis_ConnectSetTopology(c, ++ne, SYS_SHAPE_LINE, 3, 0, 0);
        vis_ConnectSetElemNode(c, ne, ix);
        return ne;
    }
};

// Output side. The mesh starts empty, and the accessors take numbers counted from 1.
struct Result
{
    vis_Connect* c = vis_ConnectBegin();
    ~Result() { vis_ConnectEnd(c); }
    int nodes() const
    {
        int n = 0;
        vis_ConnectNumber(c, SYS_NODE, &n);
        return n;
    }
    int elems() const
    {
        int n = 0;
        vis_ConnectNumber(c, SYS_ELEM, &n);
        return n;
    }
    std::pair<int, int> edge(int e) const
    {
        // Room for two nodes only: this may be called just for the straight two-node pieces that
        // the tessellation produces.
        int ix[2] = {0, 0}, n = 0;
        vis_ConnectElemNode(c, e, &n, ix);
        return {ix[0], ix[1]};
    }
    int value(int type, int e) const
    {
        // Stays 0 if nothing is written, which is how a piece without a value reads.
        int v = 0;
        vis_ConnectElemAssoc(c, type, 1, &e, &v);
        return v;
    }
    std::vector<double> xyz(int node) const
    {
        double x[1][3];
        vis_ConnectCoordsdv(c, 1, &node, x);
        return {x[0][0], x[0][1], x[0][2]};
    }
    /* the first n elements' status values */
    std::vector<int> status(int n) const
    {
        std::vector<int> s;
        for (int e = 1; e <= n; e++)
            s.push_back(value(38, e));
        return s;
    }
};

// A closed loop has status 0 in either direction and gets no reversed copies, so four lines stay
// four elements.
TEST(KitConnectTess, SquaresInBothDirections)
{
    for (bool ccw : {true, false})
    {
        Curves in;
        // A braced list is evaluated left to right, so the corners are nodes 1 to 4 in this order.
        int p[4] = {in.node(0, 0), in.node(4, 0), in.node(4, 4), in.node(0, 4)};
        for (int k = 0; k < 4; k++)
        {
            int a = p[k], b = p[(k + 1) % 4];
            if (ccw)
                in.line(a, b);
            else
                in.line(b, a);
        }
        Result out;
        vis_ConnectTess(out.c, in.c);
        EXPECT_EQ(vis_ConnectError(out.c), 0);
        EXPECT_EQ(out.nodes(), 4);
        ASSERT_EQ(out.elems(), 4) << ccw;
        EXPECT_EQ(out.status(4), (std::vector<int>{0, 0, 0, 0}));
        // The direction of the input line is kept: the first side comes out as 1, 2 or, when drawn
        // clockwise, as 2, 1.
        EXPECT_EQ(out.edge(1), ccw ? std::make_pair(1, 2) : std::make_pair(2, 1));
        EXPECT_EQ(out.value(10, 3), 3);
    }
}

// Two diagonals of a square cross at (1, 1), where there is no input node. The crossing becomes
// node 5, after the four given ones, and each line is cut in two there.
TEST(KitConnectTess, CrossingMakesANodeAndCarriesValues)
{
    Curves in;
    int a = in.node(0, 0), b = in.node(2, 2), c = in.node(0, 2), d = in.node(2, 0);
    vis_ConnectSetElemAssoc(in.c, 3, in.line(a, b), 5);
    vis_ConnectSetElemAssoc(in.c, 3, in.line(c, d), 6);
    Result out;
    vis_ConnectTess(out.c, in.c);
    ASSERT_EQ(out.nodes(), 5);
    EXPECT_NEAR(out.xyz(5)[0], 1., 1e-9);
    EXPECT_NEAR(out.xyz(5)[1], 1., 1e-9);
    // four open pieces and their reversed copies
    ASSERT_EQ(out.elems(), 8);
    EXPECT_EQ(out.status(4), (std::vector<int>{1, 1, 1, 1}));
    // A multiset, because each line's value has to arrive on both of its halves: 5 twice and 6
    // twice.
    std::multiset<int> parts;
    std::set<std::pair<int, int>> pieces;
    for (int e = 1; e <= 4; e++)
    {
        parts.insert(out.value(3, e));
        pieces.insert(out.edge(e));
        // The copy of piece e is element e + 4, with its ends swapped.
        auto r = out.edge(e + 4);
        EXPECT_EQ(out.value(3, e + 4), 0) << "copies carry nothing";
        // Swapped back, the copy has to fall on a pair already expected; a wrong copy would add a
        // fifth entry and fail the comparison below.
        pieces.insert({r.second, r.first});
    }
    EXPECT_EQ(parts, (std::multiset<int>{5, 5, 6, 6}));
    EXPECT_EQ(pieces, (std::set<std::pair<int, int>>{{1, 5}, {5, 2}, {3, 5}, {5, 4}}));
}

// Node 4 lies 0.00001 off the line from node 1 to node 2, near enough to count as on it. The line
// is cut at that node itself, so the count stays at four and the pieces are 1-4, 4-2 and 3-4.
TEST(KitConnectTess, TJunctionCutsWithoutANewNode)
{
    Curves in;
    int a = in.node(0, 0), b = in.node(2, 0), s = in.node(1, 1), t = in.node(1, 0.00001);
    in.line(a, b);
    in.line(s, t);
    Result out;
    vis_ConnectTess(out.c, in.c);
    EXPECT_EQ(out.nodes(), 4);
    // A set, so the test doesn't depend on the order in which the three pieces come out.
    std::set<std::pair<int, int>> first;
    for (int e = 1; e <= 3; e++)
        first.insert(out.edge(e));
    EXPECT_EQ(first, (std::set<std::pair<int, int>>{{1, 4}, {4, 2}, {3, 4}}));
}

TEST(KitConnectTess, ArcPiecesAndCollinearArc)
{
    {
        Curves in;
        // Puts the middle node at 45 degrees on the circle of radius 10 around the origin.
        double h = 10. / std::sqrt(2.);
        int a = in.node(10, 0), m = in.node(h, h), b = in.node(0, 10);
        in.arc(a, m, b);
        Result out;
        vis_ConnectTess(out.c, in.c);
        // Twelve pieces in an open chain join 13 nodes: the three given ones and ten new ones,
        // numbered 4 to 13.
        EXPECT_EQ(out.nodes(), 13);
        // twelve pieces, open, each with its reversed copy
        EXPECT_EQ(out.elems(), 24);
        for (int n = 4; n <= 13; n++)
        {
            std::vector<double> x = out.xyz(n);
            // New nodes must lie on the circle, not on the chords between the given nodes.
            EXPECT_NEAR(std::hypot(x[0], x[1]), 10., 1e-5) << n;
        }
        EXPECT_EQ(out.status(12), std::vector<int>(12, 1));
    }
    {
        // Three nodes on a straight line have no curvature to follow, so no nodes are added and
        // the arc becomes two pieces that meet at its middle node.
        Curves in;
        int a = in.node(0, 0), m = in.node(1, 0), b = in.node(2, 0);
        in.arc(a, m, b);
        Result out;
        vis_ConnectTess(out.c, in.c);
        EXPECT_EQ(out.nodes(), 3);
        EXPECT_EQ(out.edge(1), std::make_pair(1, 2));
        EXPECT_EQ(out.edge(2), std::make_pair(2, 3));
    }
}

TEST(KitConnectTess, BothDirectionsAndOpenPolylines)
{
    {
        // A line and its own reverse already cover both directions. Two elements come out, without
        // further copies.
        Curves in;
        int a = in.node(0, 0), b = in.node(3, 1);
        in.line(a, b);
        in.line(b, a);
        Result out;
        vis_ConnectTess(out.c, in.c);
        ASSERT_EQ(out.elems(), 2);
        EXPECT_EQ(out.edge(1), std::make_pair(1, 2));
        EXPECT_EQ(out.edge(2), std::make_pair(2, 1));
    }
    {
        // An open chain of two lines gives pieces 1 and 2 with status 1, then their copies as
        // elements 3 and 4: 1-2 returns as 2-1 and 2-3 as 3-2.
        Curves in;
        int a = in.node(0, 0), b = in.node(1, 0), c = in.node(2, 1);
        in.line(a, b);
        in.line(b, c);
        Result out;
        vis_ConnectTess(out.c, in.c);
        ASSERT_EQ(out.elems(), 4);
        EXPECT_EQ(out.status(2), (std::vector<int>{1, 1}));
        EXPECT_EQ(out.edge(3), std::make_pair(2, 1));
        EXPECT_EQ(out.edge(4), std::make_pair(3, 2));
    }
}

// An error code an earlier call left in the result mesh, not yet read, is
// no kernel failure of the tessellation: the loop statuses and reversed
// copies still come, and the earlier code is still there to be read.
TEST(KitConnectTess, ErrorLeftInTheResultIsNoKernelFailure)
{
    Curves in;
    int a = in.node(0, 0), b = in.node(1, 0), c = in.node(2, 1);
    in.line(a, b);
    in.line(b, c);
    Result out;
    {
        ReportCapture cap;
        double size = 0;
        vis_ConnectSizeElemdv(out.c, 4, 5, 0, &size); // no element 4
        // Makes sure that the call failed and left its code in the mesh; without it the rest of
        // the test would show nothing.
        ASSERT_EQ(cap.reports().size(), 1u);
    }
    vis_ConnectTess(out.c, in.c);
    ASSERT_EQ(out.elems(), 4);
    EXPECT_EQ(out.status(2), (std::vector<int>{1, 1}));
    EXPECT_EQ(out.edge(3), std::make_pair(2, 1));
    EXPECT_EQ(out.edge(4), std::make_pair(3, 2));
    // Read last, because reading the code clears it.
    EXPECT_EQ(vis_ConnectError(out.c), SYS_ERROR_VALUE);
}

// Two separate loops in the plane z = 5, the smaller one inside the larger.
TEST(KitConnectTess, NestedSquareIsMarkedAndPlaneIsKept)
{
    Curves in;
    int o[4] = {in.node(0, 0, 5), in.node(10, 0, 5), in.node(10, 10, 5), in.node(0, 10, 5)};
    int i[4] = {in.node(3, 3, 5), in.node(6, 3, 5), in.node(6, 6, 5), in.node(3, 6, 5)};
    // The outer loop is added first, so its sides are elements 1 to 4 and those of the inner loop
    // 5 to 8; the status list below relies on this.
    for (int k = 0; k < 4; k++)
        in.line(o[k], o[(k + 1) % 4]);
    for (int k = 0; k < 4; k++)
        in.line(i[k], i[(k + 1) % 4]);
    Result out;
    vis_ConnectTess(out.c, in.c);
    // Eight sides, plus reversed copies of the four inner ones. Being nested gives a closed loop
    // status 1, as being open does for a chain.
    ASSERT_EQ(out.elems(), 8 + 4);
    // the inner loop, the smaller, lies inside the outer one
    EXPECT_EQ(out.status(8), (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1}));
    // Node 7 is the third inner corner; its z of 5 shows that the result isn't flattened to z = 0.
    EXPECT_EQ(out.xyz(7), (std::vector<double>{6, 6, 5}));
}

TEST(KitConnectTess, ObjOutlineReadsAndTessellates)
{
    corvex_test::TempFolder dir("outline");
    std::string path = dir.Path("o.obj");
    // Binary mode, so the line ends reach the file as written on every platform.
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The first polyline closes on vertex 1 and makes four lines, the second makes the diagonal:
    // five input elements.
    std::fputs("v 0 0 0\nv 2 0 0\nv 2 2 0\nv 0 2 0\nl 1 2 3 4 1\nl 1 3\n", f);
    std::fclose(f);
    Curves in;
    vis_ConnectRead(in.c, -6, path.c_str());
    ASSERT_EQ(vis_ConnectError(in.c), 0);
    Result out;
    vis_ConnectTess(out.c, in.c);
    EXPECT_EQ(out.nodes(), 4);
    // the square closes; the diagonal meets it at a branch and stays open
    ASSERT_EQ(out.elems(), 6);
    EXPECT_EQ(out.status(5), (std::vector<int>{0, 0, 0, 0, 1}));
    // The one reversed copy, made from the diagonal 1-3.
    EXPECT_EQ(out.edge(6), std::make_pair(3, 1));
}

// Nodes are checked before elements: an empty mesh gets the message about nodes, and a single node
// is enough to reach the one about elements.
TEST(KitConnectTess, EmptyInputIsRefused)
{
    Curves in;
    Result out;
    ReportCapture cap;
    vis_ConnectTess(out.c, in.c);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].text, "Input Connect object has no nodes");
    EXPECT_EQ(vis_ConnectError(out.c), SYS_ERROR_OPERATION);
    in.node(0, 0);
    // Drops the first report, so the count of 1 below covers the second call alone.
    cap.clear();
    vis_ConnectTess(out.c, in.c);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].text, "Input Connect object has no elements");
}

// Along the x axis the nodes lie in the order 1, 3, 2, 4. The first line covers 0 to 2 and the
// second 1 to 3, so both contain the stretch from node 3 to node 2, which has to come out once and
// not twice.
TEST(KitConnectTess, CollinearOverlapSharesItsPiece)
{
    Curves in;
    int a = in.node(0, 0), b = in.node(2, 0), c = in.node(1, 0), d = in.node(3, 0);
    vis_ConnectSetElemAssoc(in.c, 3, in.line(a, b), 5);
    vis_ConnectSetElemAssoc(in.c, 3, in.line(c, d), 6);
    Result out;
    vis_ConnectTess(out.c, in.c);
    EXPECT_EQ(out.nodes(), 4);
    // three pieces, each open, then their reversed copies
    ASSERT_EQ(out.elems(), 6);
    std::set<std::pair<int, int>> first;
    // Element numbers start at 1, so 0 means that the shared piece wasn't found.
    int shared = 0;
    for (int e = 1; e <= 3; e++)
    {
        first.insert(out.edge(e));
        if (out.edge(e) == std::make_pair(3, 2))
            shared = e;
    }
    EXPECT_EQ(first, (std::set<std::pair<int, int>>{{1, 3}, {3, 2}, {2, 4}}));
    ASSERT_NE(shared, 0);
    int num = 0, v[4] = {0, 0, 0, 0};
    vis_ConnectNumElemAssoc(out.c, 3, shared, &num);
    // Checked before all the values are fetched, which also keeps them within the four entries of
    // v.
    ASSERT_EQ(num, 2);
    vis_ConnectAllElemAssoc(out.c, 3, shared, &num, v);
    // Both lines pass on their value; the set leaves their order open.
    EXPECT_EQ(std::set<int>(v, v + 2), (std::set<int>{5, 6}));
}
} // namespace test_connect_tess
