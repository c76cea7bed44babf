// Properties of every supported element form, with and without missing
// midside nodes: counts agree with the lists, the lists agree with the
// natural coordinates, and the faces point outwards.
#include "elem_test_util.h"
#include "vis_natclamp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_elem_sweep
{

namespace
{
using elemtest::Topo;
using Point = std::array<double, 3>;

// Builds the forms as {shape, maxi, maxj, maxk}. The value 0 for m contributes only forms with
// maxj = 0; 2, 3 and 4 contribute those and the grid forms below.
std::vector<Topo> supportedForms()
{
    std::vector<Topo> v;
    for (int m : {0, 2, 3, 4})
    {
        v.push_back({1, m, 0, 0});
        v.push_back({2, m, 0, 0});
        v.push_back({3, m, 0, 0});
        for (int s : {4, 5})
        {
            v.push_back({s, m, 0, 0});
            v.push_back({s, m, 0, 1});
        }
        v.push_back({6, m, 0, 0});
        v.push_back({7, m, 0, 0});
        for (int c = 2; c <= 4; c++)
        {
            v.push_back({6, m, 0, c});
            v.push_back({7, m, 0, c});
        }
        // The forms after this point put m itself, or a count beside it, into the grid fields, so
        // they need a real count of at least 2.
        if (m < 2)
            continue;
        v.push_back({2, m, m, 0});
        v.push_back({2, m, 1, 0});
        for (int s : {4, 5})
        {
            v.push_back({s, m, m, m});
            v.push_back({s, m, m, 1});
        }
        for (int b = 2; b <= 4; b++)
        {
            v.push_back({3, m, b, 0});
            v.push_back({6, m, m, b});
            for (int c = 2; c <= 4; c++)
                v.push_back({7, m, b, c});
        }
    }
    return v;
}

// The forms above, each also with every single edge and with all edges
// lacking their midside nodes.
std::vector<Topo> sweepForms()
{
    // Bit 16 + e of maxj marks edge e as lacking its midside nodes, while the low 16 bits keep the
    // grid count. Flagging edge 1 alone adds 1 << 17, and flagging all of four edges adds 15 <<
    // 16.
    std::vector<Topo> v;
    for (const Topo& t : supportedForms())
    {
        v.push_back(t);
        int ne = 0;
        vis_ShapeEdgeNum(t.shape, 0, &ne);
        for (int e = 0; e < ne; e++)
            v.push_back({t.shape, t.maxi, t.maxj | (1 << (16 + e)), t.maxk});
        v.push_back({t.shape, t.maxi, t.maxj | (((1 << ne) - 1) << 16), t.maxk});
    }
    return v;
}

std::vector<float> faceFunctions(int shape, const Point& p)
{
    float xi[3] = {(float)p[0], (float)p[1], (float)p[2]};
    // Entries the call leaves unwritten stay at 99, far from zero, so they can never be mistaken
    // for a face function that vanishes at the point.
    std::vector<float> out(6, 99.0f);
    vis_ShapeFaceDistf(shape, xi, out.data());
    return out;
}

// Compares component by component, not by distance. A NaN in either point makes the result false.
bool samePoint(const Point& a, const Point& b, double tol = 1e-12)
{
    return std::fabs(a[0] - b[0]) <= tol && std::fabs(a[1] - b[1]) <= tol &&
           std::fabs(a[2] - b[2]) <= tol;
}

Point sub(const Point& a, const Point& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Point cross(const Point& a, const Point& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double dist(const Point& a, const Point& b)
{
    Point d = sub(a, b);
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// The insert reports failure for a number already seen, so one pass catches both duplicates and
// indices outside 0..n-1. An empty list passes.
bool distinctInRange(const std::vector<int>& list, int n)
{
    std::set<int> seen;
    for (int p : list)
        if (p < 0 || p >= n || !seen.insert(p).second)
            return false;
    return true;
}

// Where the point of a face's own natural coordinates lands on the element,
// from the element coordinates of the face's local corners.
Point mapFacePoint(int fshape, const std::vector<Point>& c, const Point& uv)
{
    // The corners in c must follow the face's local order, three for a triangle and four
    // otherwise. Triangle coordinates start at c[0] and run from 0 to 1 towards c[1] and c[2];
    // quadrilateral ones run from -1 to 1.
    Point r{0, 0, 0};
    double u = uv[0], v = uv[1];
    if (fshape == SYS_SHAPE_TRIANGLE)
    {
        for (int d = 0; d < 3; d++)
            r[d] = c[0][d] + u * (c[1][d] - c[0][d]) + v * (c[2][d] - c[0][d]);
        return r;
    }
    // Bilinear weights that sum to 1: u = v = 0 gives each corner a quarter, and u = v = -1 gives
    // c[0] everything.
    double w[4] = {(1 - u) * (1 - v) / 4, (1 + u) * (1 - v) / 4, (1 + u) * (1 + v) / 4,
                   (1 - u) * (1 + v) / 4};
    for (int k = 0; k < 4; k++)
        for (int d = 0; d < 3; d++)
            r[d] += w[k] * c[k][d];
    return r;
}

// Compares each form with its complete counterpart, which has the same shape and counts but no
// edge flags, so the flagged numbering is tested against the unflagged one.
TEST(KitElemSweep, CountsMapsAndCoordinates)
{
    for (const Topo& t : sweepForms())
    {
        SCOPED_TRACE(elemtest::name(t));
        const Topo complete = {t.shape, t.maxi, t.maxj & 0xFFFF, t.maxk};
        const int N = elemtest::nodeNum(t), NC = elemtest::nodeNum(complete);
        // The ASSERT checks leave the whole test at the first failure, which keeps later lines
        // from indexing with a bad count. The EXPECT checks let the sweep go on.
        ASSERT_GT(N, 0);

        // the map keeps N nodes, numbered 1..N in order
        std::vector<int> map(NC, -1);
        int n = -1;
        vis_ElemMissingNodeMap(t.shape, t.maxi, t.maxj, t.maxk, &n, map.data());
        ASSERT_EQ(n, NC);
        // A zero in the map means the node is absent, and kept nodes must count up without gaps.
        // If only the fifth of 8 nodes is missing, the map reads 1, 2, 3, 4, 0, 5, 6, 7, and next
        // ends at 8 for N = 7.
        int next = 1;
        for (int p = 0; p < NC; p++)
        {
            if (map[p] != 0)
            {
                EXPECT_EQ(map[p], next++);
            }
        }
        EXPECT_EQ(next - 1, N);

        // coordinates: those of the complete element with the absent left out
        auto natC = elemtest::natCoords(complete);
        auto nat = elemtest::natCoords(t);
        for (int p = 0; p < NC; p++)
        {
            // Map entries are one-based, hence the minus one when they index nat.
            if (map[p] > 0)
            {
                EXPECT_TRUE(samePoint(nat[map[p] - 1], natC[p])) << "node " << p;
            }
        }
        // No two nodes may share a position. The tolerance is wider than the default so that
        // nearly coincident nodes fail as well.
        for (int p = 0; p < NC; p++)
            for (int q = p + 1; q < NC; q++)
                EXPECT_FALSE(samePoint(natC[p], natC[q], 1e-9)) << "nodes " << p << ", " << q;

        // The float variant must equal the double coordinates rounded to float, bit for bit in
        // value, so no tolerance is used.
        std::vector<float> natf(3 * N);
        vis_ElemNatCoordsf(t.shape, t.maxi, t.maxj, t.maxk, (float(*)[3])natf.data());
        for (int p = 0; p < N; p++)
            for (int d = 0; d < 3; d++)
                EXPECT_EQ(natf[3 * p + d], (float)nat[p][d]);

        // corners sit at the corner coordinates of the shape
        float cn[8][3];
        vis_ShapeCornerNatf(t.shape, cn);
        std::vector<int> corners = elemtest::corners(t);
        // Checked before the loop, because the corner numbers index nat directly.
        ASSERT_TRUE(distinctInRange(corners, N));
        for (size_t k = 0; k < corners.size(); k++)
            EXPECT_TRUE(samePoint(nat[corners[k]], {cn[k][0], cn[k][1], cn[k][2]}))
                << "corner " << k;
    }
}

// Checks each edge list three ways: against the separate length and corner calls, by the order of
// its nodes in space, and against the set of nodes found by evaluating face functions.
TEST(KitElemSweep, EdgesLieOnTheirFaces)
{
    for (const Topo& t : sweepForms())
    {
        SCOPED_TRACE(elemtest::name(t));
        const int N = elemtest::nodeNum(t);
        auto nat = elemtest::natCoords(t);
        int ne = 0;
        vis_ShapeEdgeNum(t.shape, 0, &ne);
        // The pyramid's fifth corner is left out of both node sets compared below. For other
        // shapes -1 matches no node, so the exclusions do nothing.
        const int apex = t.shape == SYS_SHAPE_PYRAMID ? elemtest::corners(t)[4] : -1;
        for (int e = 0; e < ne; e++)
        {
            SCOPED_TRACE("edge " + std::to_string(e));
            int len = -1;
            vis_ElemEdgeNodeNum(t.shape, t.maxi, t.maxj, t.maxk, e, &len);
            std::vector<int> list = elemtest::edgeNodes(t, e);
            ASSERT_EQ((int)list.size(), len);
            ASSERT_TRUE(distinctInRange(list, N));
            int ec[2] = {-1, -1};
            vis_ElemEdgeCorners(t.shape, t.maxi, t.maxj, t.maxk, e, ec);
            EXPECT_EQ(list.front(), ec[0]);
            EXPECT_EQ(list.back(), ec[1]);
            // The shift binds tighter than the &, so this tests the flag of edge e. A flagged edge
            // keeps just its two end corners.
            if (t.maxj >> 16 & (1 << e))
            {
                EXPECT_EQ(len, 2);
            }

            // walking the list moves steadily away from the first corner
            for (int k = 1; k < len; k++)
                EXPECT_GT(dist(nat[list[k]], nat[list[0]]), dist(nat[list[k - 1]], nat[list[0]]));

            if (t.shape == SYS_SHAPE_LINE)
                continue;
            // the nodes on the edge are exactly those where its faces vanish
            std::vector<int> faces;
            // In a plane shape, edge e is where function e vanishes. In a solid, an edge is where
            // the functions of its adjacent faces vanish together.
            if (t.shape <= SYS_SHAPE_QUADRILATERAL)
                faces = {e};
            else
            {
                int nf = 0, fx[2];
                vis_ShapeEdgeFaces(t.shape, e, &nf, fx);
                faces.assign(fx, fx + nf);
            }
            std::set<int> onEdge;
            for (int p = 0; p < N; p++)
            {
                // The functions are evaluated in float, so a coordinate such as 1/3 is rounded
                // first; the 1e-6 threshold absorbs that.
                std::vector<float> fn = faceFunctions(t.shape, nat[p]);
                bool on = true;
                for (int f : faces)
                    on = on && std::fabs(fn[f]) < 1e-6f;
                if (on && p != apex)
                    onEdge.insert(p);
            }
            std::set<int> listed(list.begin(), list.end());
            listed.erase(apex);
            EXPECT_EQ(listed, onEdge);
        }
    }
}

// Checks each face as an element in its own right: its node list, corner cycle and coordinates
// must agree with those of the element it bounds.
TEST(KitElemSweep, FacesMatchTheirOwnNumbering)
{
    for (const Topo& t : sweepForms())
    {
        if (t.shape < SYS_SHAPE_TRIANGLE)
            continue;
        SCOPED_TRACE(elemtest::name(t));
        const int N = elemtest::nodeNum(t);
        auto nat = elemtest::natCoords(t);
        int nf = 0;
        vis_ShapeFaceNum(t.shape, 0, &nf);
        double centre[3] = {0, 0, 0};
        vis_ShapeCenterNat(t.shape, centre);
        const bool solid = t.shape >= SYS_SHAPE_TETRAHEDRON;
        for (int f = 0; f < nf; f++)
        {
            SCOPED_TRACE("face " + std::to_string(f));
            elemtest::FaceTopo ft = elemtest::faceTopo(t, f);
            // Treating the face as a Topo lets the same helpers supply its node count, corners and
            // coordinates, numbered locally. The face list then turns a local number into an
            // element node.
            const Topo own = {ft.shape, ft.maxi, ft.maxj, 0};
            const int count = elemtest::nodeNum(own);
            std::vector<int> list = elemtest::faceNodes(t, f);
            ASSERT_EQ((int)list.size(), count);
            ASSERT_TRUE(distinctInRange(list, N));

            // the face's local corners are the face-corner cycle, maybe rotated
            std::vector<int> fc = elemtest::faceCorners(t, f);
            std::vector<int> local = elemtest::corners(own);
            ASSERT_EQ(local.size(), fc.size());
            // Rotation is allowed but reversal is not: local corners 5, 8, 6, 1 match a cycle 1,
            // 5, 8, 6 after it is turned to start at 5, whereas 5, 1, 6, 8 would fail.
            std::vector<int> cycle;
            for (int lc : local)
                cycle.push_back(list[lc]);
            auto at = std::find(fc.begin(), fc.end(), cycle[0]);
            ASSERT_NE(at, fc.end());
            std::rotate(fc.begin(), at, fc.end());
            EXPECT_EQ(cycle, fc);

            if (!solid)
                continue;
            // the face holds exactly the nodes where its face function vanishes
            const bool pyramidSide = t.shape == SYS_SHAPE_PYRAMID && f > 0;
            std::set<int> onFace;
            for (int p = 0; p < N; p++)
                if (std::fabs(faceFunctions(t.shape, nat[p])[f]) < 1e-6f)
                    onFace.insert(p);
            // The apex belongs to each triangular side, so it is added whatever the face function
            // returns there.
            if (pyramidSide)
                onFace.insert(elemtest::corners(t)[4]);
            EXPECT_EQ(std::set<int>(list.begin(), list.end()), onFace);

            // the right-hand normal of the corner cycle points away from the centre
            std::vector<Point> cp;
            // Each corner adds a quarter, so a triangle collects only three quarters of its mean.
            // The factor 4 / size further down corrects this: 4/3 for three corners, 1 for four.
            Point mid{0, 0, 0};
            for (int p : elemtest::faceCorners(t, f))
            {
                cp.push_back(nat[p]);
                for (int d = 0; d < 3; d++)
                    mid[d] += nat[p][d] / 4.0;
            }
            // A triangle uses two sides from its first corner and a quadrilateral its two
            // diagonals. Both give a vector along the right-hand normal, and only the sign of its
            // projection matters.
            Point normal = cp.size() == 3 ? cross(sub(cp[1], cp[0]), sub(cp[2], cp[0]))
                                          : cross(sub(cp[2], cp[0]), sub(cp[3], cp[1]));
            double out = 0;
            for (int d = 0; d < 3; d++)
                out += normal[d] * (mid[d] * 4.0 / cp.size() - centre[d]);
            EXPECT_GT(out, 0);

            // node by node, the face's own coordinates land on the element's
            // (the pyramid's collapsed coordinates bend its triangular faces)
            if (pyramidSide)
                continue;
            auto fnat = elemtest::natCoords(own);
            // Corners are taken in the face's local order, not in faceCorners order, because a
            // rotated cycle would map the coordinates onto the wrong nodes.
            std::vector<Point> lcp;
            for (int lc : local)
                lcp.push_back(nat[list[lc]]);
            for (int q = 0; q < count; q++)
                EXPECT_TRUE(samePoint(nat[list[q]], mapFacePoint(ft.shape, lcp, fnat[q]), 1e-9))
                    << "face node " << q;
        }
    }
}

// Flipping reverses the corner cycle and keeps every edge straight.
TEST(KitElemSweep, FlipNodes)
{
    std::vector<Topo> forms;
    for (int m : {0, 2, 3, 4})
    {
        forms.push_back({2, m, 0, 0});
        forms.push_back({3, m, 0, 0});
        if (m < 2)
            continue;
        forms.push_back({2, m, m, 0});
        for (int b = 2; b <= 4; b++)
            forms.push_back({3, m, b, 0});
    }
    // Two flagged forms join the list: a triangle without midside nodes on edge 1, and a
    // quadrilateral without them on edges 0 and 2.
    forms.push_back({2, 3, 1 << 17, 0});
    forms.push_back({3, 4, (1 << 16) | (1 << 18), 0});
    for (const Topo& t : forms)
    {
        SCOPED_TRACE(elemtest::name(t));
        const int N = elemtest::nodeNum(t);
        auto nat = elemtest::natCoords(t);
        // Starting from 0..N-1, the flip leaves in ix[k] the old number of the node now at place
        // k. It must remain a permutation, with no node lost or repeated.
        std::vector<int> ix = elemtest::range(0, N - 1);
        vis_ElemFlipNodes(t.shape, t.maxi, t.maxj, ix.data());
        std::vector<int> sorted = ix;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, elemtest::range(0, N - 1));

        std::vector<int> corners = elemtest::corners(t);
        // Both sums are twice the signed area of the corner polygon, so a reversed cycle gives the
        // same size with the opposite sign. The modulo closes the polygon from the last corner
        // back to the first.
        double before = 0, after = 0;
        for (size_t k = 0; k < corners.size(); k++)
        {
            int a = corners[k], b = corners[(k + 1) % corners.size()];
            before += nat[a][0] * nat[b][1] - nat[b][0] * nat[a][1];
            after += nat[ix[a]][0] * nat[ix[b]][1] - nat[ix[b]][0] * nat[ix[a]][1];
        }
        EXPECT_GT(before, 0);
        EXPECT_DOUBLE_EQ(after, -before);

        if ((t.maxj >> 16) == 0)
        {
            int ne = 0;
            vis_ShapeEdgeNum(t.shape, 0, &ne);
            for (int e = 0; e < ne; e++)
            {
                std::vector<int> el = elemtest::edgeNodes(t, e);
                const Point& a = nat[ix[el.front()]];
                const Point& b = nat[ix[el.back()]];
                for (size_t k = 0; k < el.size(); k++)
                {
                    // The nodes must be evenly spaced between the flipped ends: three nodes give s
                    // = 0, 0.5 and 1. An edge list needs at least two nodes for this division.
                    double s = (double)k / (el.size() - 1);
                    Point want{a[0] + s * (b[0] - a[0]), a[1] + s * (b[1] - a[1]), 0};
                    EXPECT_TRUE(samePoint(nat[ix[el[k]]], want, 1e-12)) << "edge " << e;
                }
            }
        }

        // Flipping twice must restore the original order.
        vis_ElemFlipNodes(t.shape, t.maxi, t.maxj, ix.data());
        EXPECT_EQ(ix, elemtest::range(0, N - 1));
    }
}

TEST(KitElemSweep, FlipExamples)
{
    struct FlipCase
    {
        Topo t;
        std::vector<int> flipped;
    };
    // The expected lists can be traced by hand. The grid triangle {2, 3, 3, 0} has rows 0 1 2, 3 4
    // and 5; reading it by columns gives 0 3 5, 1 4, 2. The grid quadrilateral {3, 3, 3, 0} has
    // each row reversed instead.
    const FlipCase cases[] = {
        {{2, 3, 0, 0}, {0, 2, 1, 5, 4, 3}},
        {{3, 4, 0, 0}, {0, 3, 2, 1, 11, 10, 9, 8, 7, 6, 5, 4}},
        {{2, 3, 3, 0}, {0, 3, 5, 1, 4, 2}},
        {{2, 4, 4, 0}, {0, 4, 7, 9, 1, 5, 8, 2, 6, 3}},
        {{3, 3, 3, 0}, {2, 1, 0, 5, 4, 3, 8, 7, 6}},
        {{8, 6, 0, 0}, {0, 4, 3, 2, 1, 5}},
        // a flagged 8-node quadrilateral has 7 nodes: only those move
        {{3, 3, 1 << 16, 0}, {0, 3, 2, 1, 6, 5, 4}},
    };
    for (const FlipCase& c : cases)
    {
        SCOPED_TRACE(elemtest::name(c.t));
        std::vector<int> ix = elemtest::range(0, (int)c.flipped.size() - 1);
        vis_ElemFlipNodes(c.t.shape, c.t.maxi, c.t.maxj, ix.data());
        EXPECT_EQ(ix, c.flipped);
    }

    // the apex triangle and flagged grids have no flip within their list
    for (Topo t : {Topo{2, 4, 1, 0}, Topo{3, 3, 3 | (1 << 16), 0}, Topo{2, 3, 3 | (1 << 17), 0}})
    {
        // The list must come back untouched, not partly reordered.
        std::vector<int> ix = elemtest::range(0, elemtest::nodeNum(t) - 1);
        vis_ElemFlipNodes(t.shape, t.maxi, t.maxj, ix.data());
        EXPECT_EQ(ix, elemtest::range(0, elemtest::nodeNum(t) - 1)) << elemtest::name(t);
    }

    int line[5] = {10, 11, 12, 13, 14};
    vis_LineFlipNodes(0, line);
    EXPECT_EQ(std::vector<int>(line, line + 5), (std::vector<int>{11, 10, 12, 13, 14}));
    // This works on the result of the call before. A count of 0 swapped only the first two
    // entries; a count of 5 reverses all five, so 11, 10, 12, 13, 14 becomes 14, 13, 12, 10, 11.
    vis_LineFlipNodes(5, line);
    EXPECT_EQ(std::vector<int>(line, line + 5), (std::vector<int>{14, 13, 12, 10, 11}));
}
} // namespace

} // namespace test_elem_sweep
