/*
 * Runs element and node id translations on small meshes and compares the resulting lists with
 * values worked out by hand. A test builds its mesh, computes the kernel where the operation
 * groups elements into regions, and reads the translation back through an owning wrapper. In the
 * element lists and the plain node list, entry i belongs to index i and 0 means outside the source
 * group; the reference-node operation instead returns three node indices. Translation objects are
 * refilled by later calls, so a list shows the latest result.
 */
#include "kit/kit_test_util.h"
#include "kit/mesh/mesh_group_fixtures.h"
#include "vis_connect.h"
#include "vis_connectgroup.h"
#include "vis_group.h"
#include "vis_idtran.h"
#include "vis_shape.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_connect_idtran
{
using kittest::ReportCapture;
using meshfix::Mesh;

// Owns one translation object for the length of a scope. Copying is deleted because two copies
// would both pass the same pointer to vis_IdTranEnd; declaring those constructors also suppresses
// the implicit default one, hence the explicit default.
struct List
{
    vis_IdTran* t = vis_IdTranBegin();
    ~List() { vis_IdTranEnd(t); }
    List() = default;
    List(const List&) = delete;
    List& operator=(const List&) = delete;
    std::vector<int> ids() const
    {
        int n = 0;
        vis_IdTranInq(t, &n);
        std::vector<int> out;
        // Translation positions count from 1, so position i lands in out[i - 1].
        for (int i = 1; i <= n; i++)
        {
            int id = 0;
            vis_IdTranGetId(t, i, &id);
            out.push_back(id);
        }
        return out;
    }
};

// two unit hexahedra touching at one corner: node 7 of the first is node 1
// of the second
void cornerHexes(Mesh& m)
{
    std::vector<meshfix::P> pts = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                   {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    // Seven offsets only: the corner {0, 0, 0} would repeat node 7 at (1, 1, 1). The first offset
    // gives node 9 at (2, 1, 1), the last node 15 at (1, 2, 2).
    const double o[7][3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1},
                            {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (auto& d : o)
        pts.push_back({1 + d[0], 1 + d[1], 1 + d[2]});
    m.define(pts, 2);
    m.elem(1, SYS_SHAPE_HEXAHEDRON, {1, 2, 3, 4, 5, 6, 7, 8});
    m.elem(2, SYS_SHAPE_HEXAHEDRON, {7, 9, 10, 11, 12, 13, 14, 15});
}

TEST(KitConnectIdTran, RegionsByNodesAndByFaces)
{
    Mesh m;
    cornerHexes(m);
    m.kernel();
    List by50, by51;
    // Operation 50 joins elements through a single common node, so node 7 is enough for one
    // region. Operation 51 asks for a common face and leaves two.
    vis_ConnectElemIdTran(m.c, 50, nullptr, by50.t);
    EXPECT_EQ(by50.ids(), (std::vector<int>{1, 1}));
    vis_ConnectElemIdTran(m.c, 51, nullptr, by51.t);
    EXPECT_EQ(by51.ids(), (std::vector<int>{1, 2}));
    // outside the source: 0
    vis_Group* src = m.group(SYS_ELEM, 0);
    // Only element 2 is in the source. Element 1 gets 0, and region numbering still starts at 1
    // for the elements that remain.
    vis_GroupSetIndex(src, 2, 1);
    vis_ConnectElemIdTran(m.c, 50, src, by50.t);
    EXPECT_EQ(by50.ids(), (std::vector<int>{0, 1}));
}

TEST(KitConnectIdTran, ShellJoinedToSolidByDimension)
{
    Mesh m;
    vis_ConnectDef(m.c, 8, 3);
    const double base[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int layer = 0; layer < 2; layer++)
        for (int i = 0; i < 4; i++)
        {
            double x[3] = {base[i][0], base[i][1], (double)layer};
            vis_ConnectSetCoordsdv(m.c, 4 * layer + i + 1, x);
        }
    // Both quadrilaterals use exactly the four nodes of a hexahedron face, top and bottom.
    // Operation 51 still keeps shell and solid apart, while 50 joins all three through their
    // nodes.
    m.elem(1, SYS_SHAPE_QUADRILATERAL, {5, 6, 7, 8});
    m.elem(2, SYS_SHAPE_HEXAHEDRON, {1, 2, 3, 4, 5, 6, 7, 8});
    m.elem(3, SYS_SHAPE_QUADRILATERAL, {1, 2, 3, 4});
    m.kernel();
    List l;
    vis_ConnectElemIdTran(m.c, 51, nullptr, l.t);
    EXPECT_EQ(l.ids(), (std::vector<int>{1, 2, 3}));
    vis_ConnectElemIdTran(m.c, 50, nullptr, l.t);
    EXPECT_EQ(l.ids(), (std::vector<int>{1, 1, 1}));
}

TEST(KitConnectIdTran, ShellRegionsByFoldAndProperty)
{
    // three quadrilaterals: 1 and 2 flat, 3 folded up by 90 degrees
    Mesh m;
    m.define(
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {2, 0, 1}, {2, 1, 1}},
        3);
    m.elem(1, SYS_SHAPE_QUADRILATERAL, {1, 2, 5, 4});
    m.elem(2, SYS_SHAPE_QUADRILATERAL, {2, 3, 6, 5});
    m.elem(3, SYS_SHAPE_QUADRILATERAL, {3, 7, 8, 6});
    // All three start with the same property, so the first result depends on the fold alone.
    for (int e = 1; e <= 3; e++)
        vis_ConnectSetElemAssoc(m.c, 2, e, 1);
    m.kernel();
    List l;
    vis_ConnectElemIdTran(m.c, 53, nullptr, l.t);
    EXPECT_EQ(l.ids(), (std::vector<int>{1, 1, 2}));
    // a feature angle above the fold joins all three
    vis_ConnectSetGroupParamf(m.c, 0, 100.0f);
    vis_ConnectElemIdTran(m.c, 53, nullptr, l.t);
    EXPECT_EQ(l.ids(), (std::vector<int>{1, 1, 1}));
    // a property change parts them again
    vis_ConnectSetElemAssoc(m.c, 2, 1, 2);
    // Elements 2 and 3 still share property 1, and the 100 degree limit still spans their fold, so
    // only element 1 splits off.
    vis_ConnectElemIdTran(m.c, 53, nullptr, l.t);
    EXPECT_EQ(l.ids(), (std::vector<int>{1, 2, 2}));
    // a source of faces stands for its elements
    vis_Group* src = m.group(SYS_ELEM, 3);
    // The flag marks face 1 of elements 2 and 3. Element 1 has no face marked and therefore yields
    // 0.
    vis_GroupSetEntFlag(src, 2, 1, 1);
    vis_GroupSetEntFlag(src, 3, 1, 1);
    vis_ConnectElemIdTran(m.c, 53, src, l.t);
    EXPECT_EQ(vis_ConnectError(m.c), 0);
    EXPECT_EQ(l.ids(), (std::vector<int>{0, 1, 1}));
}

TEST(KitConnectIdTran, UserIdsOrIndices)
{
    Mesh m;
    cornerHexes(m);
    List e, n;
    // No user ids are set yet, so operation 54 falls back to the indices. It also works without a
    // kernel, unlike 50.
    vis_ConnectElemIdTran(m.c, 54, nullptr, e.t);
    EXPECT_EQ(e.ids(), (std::vector<int>{1, 2}));
    vis_ConnectNodeIdTran(m.c, 54, nullptr, n.t);
    EXPECT_EQ(n.ids().size(), 15u);
    EXPECT_EQ(n.ids()[14], 15);
    vis_ConnectSetElemAssoc(m.c, 10, 1, 101);
    vis_ConnectSetElemAssoc(m.c, 10, 2, 102);
    vis_Group* src = m.group(SYS_ELEM, 0);
    vis_GroupSetIndex(src, 2, 1);
    // Element 1 has user id 101 by now, but being outside the source takes precedence and gives 0.
    vis_ConnectElemIdTran(m.c, 54, src, e.t);
    EXPECT_EQ(e.ids(), (std::vector<int>{0, 102}));
}

TEST(KitConnectIdTran, ReferenceNodesOfABox)
{
    Mesh m;
    m.define(
        {{0, 0, 0}, {3, 0, 0}, {3, 2, 0}, {0, 2, 0}, {0, 0, 1}, {3, 0, 1}, {3, 2, 1}, {0, 2, 1}},
        0);
    List l;
    vis_ConnectNodeIdTran(m.c, 52, nullptr, l.t);
    std::vector<int> ids = l.ids();
    ASSERT_EQ(ids.size(), 3u);
    // Nodes 3 at (3, 2, 0) and 5 at (0, 0, 1) are opposite corners of the box, with squared
    // distance 9 + 4 + 1 = 14.
    EXPECT_EQ(ids[0], 3);
    EXPECT_EQ(ids[1], 5);
    // the third lies farthest from the diagonal 3-5: nodes 4 and 6 tie at
    // the largest distance (45/14), the lower index wins
    EXPECT_EQ(ids[2], 4);
}

TEST(KitConnectIdTran, ReferenceNodesOfDegenerateSets)
{
    struct Case
    {
        std::vector<meshfix::P> pts;
        std::vector<int> want;
    };
    // The result has three entries even for an empty mesh; a reference node that cannot be found
    // is 0. In the collinear case the far ends 3 and 1 are taken, and rounding in 0.1, 0.2, 0.3
    // must not make node 2 count as off the line.
    const Case cases[] = {
        {{{1, 1, 1}}, {1, 0, 0}},                                   // one point
        {{{1, 1, 1}, {1, 1, 1}}, {1, 0, 0}},                        // one distinct point
        {{{0, 0, 0}, {0.1, 0.2, 0.3}, {0.3, 0.6, 0.9}}, {3, 1, 0}}, // on a line
        {{}, {0, 0, 0}},
    };
    for (const Case& k : cases)
    {
        Mesh m;
        m.define(k.pts, 0);
        List l;
        vis_ConnectNodeIdTran(m.c, 52, nullptr, l.t);
        // The point counts 1, 2, 3 and 0 differ, so the printed size identifies the failing case.
        EXPECT_EQ(l.ids(), k.want) << k.pts.size();
    }
}

TEST(KitConnectIdTran, Refusals)
{
    Mesh m;
    cornerHexes(m);
    List l;
    ReportCapture rep;
    vis_Group* nodes = m.group(SYS_NODE, 0);
    vis_Group* elems = m.group(SYS_ELEM, 0);
    // Each entry point accepts its own operations: 52 is valid for nodes but not elements, 50 for
    // elements but not nodes. The next two calls pass a group of the wrong entity type.
    vis_ConnectElemIdTran(m.c, 52, nullptr, l.t);
    vis_ConnectNodeIdTran(m.c, 50, nullptr, l.t);
    vis_ConnectElemIdTran(m.c, 54, nodes, l.t);
    vis_ConnectNodeIdTran(m.c, 54, elems, l.t);
    vis_ConnectElemIdTran(m.c, 50, nullptr, l.t); // no kernel
    ASSERT_EQ(rep.reports().size(), 5u);
    EXPECT_EQ(rep.reports()[0].name, "vis_ConnectElemIdTran");
    EXPECT_EQ(rep.reports()[0].code, SYS_ERROR_ENUM);
    EXPECT_EQ(rep.reports()[0].text, "oper= 52");
    EXPECT_EQ(rep.reports()[1].name, "vis_ConnectNodeIdTran");
    EXPECT_EQ(rep.reports()[1].text, "oper= 50");
    for (int i = 2; i < 4; i++)
    {
        EXPECT_EQ(rep.reports()[(size_t)i].code, SYS_ERROR_VALUE);
        EXPECT_EQ(rep.reports()[(size_t)i].text, "");
    }
    EXPECT_EQ(rep.reports()[4].code, SYS_ERROR_OPERATION);
    EXPECT_EQ(rep.reports()[4].text, "ConnectKernel not called");
    // The error state holds the code of the last refusal, not the first.
    EXPECT_EQ(vis_ConnectError(m.c), SYS_ERROR_OPERATION);
}
} // namespace test_connect_idtran
