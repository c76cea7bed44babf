/*
 * Checks how faces and edges are selected into groups by operation number: free, shared, by value,
 * by part change, by nodes, by feature angle, by curvature, by view and by flooding from a seed. A
 * test builds a mesh, calls kernel() once the topology is complete, sets the numbered parameters
 * that an operation reads, and then runs it into a destination group. Parameters stay on the mesh
 * between calls, so a later step must reset those it does not want. Many edge tests take as their
 * source a face group selected just before.
 */
#include "kit/kit_test_util.h"
#include "kit/mesh/mesh_group_fixtures.h"
#include "vis_connect.h"
#include "vis_connectgroup.h"
#include "vis_group.h"
#include "vis_shape.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace test_connect_facegroup
{
using kittest::ReportCapture;
using meshfix::flags;
using meshfix::Mesh;
// Pairs of element number and face or edge number within that element. They are compared as a
// list, so the order in which flags gives them counts too.
typedef std::vector<std::pair<int, int>> Flags;

// Runs one operation into a destination of its own and counts the faces flagged. A null source
// stands for the whole mesh.
int faceCount(Mesh& m, int oper, vis_Group* src = nullptr)
{
    vis_Group* dst = m.group(SYS_ELEM, 3);
    vis_ConnectFaceGroup(m.c, oper, src, dst);
    return (int)flags(dst).size();
}

TEST(KitConnectFaceGroup, FaceOpersOnOneAndTwoHexahedra)
{
    Mesh one;
    meshfix::stackedHexes(one, 1);
    one.kernel();
    // A lone hexahedron shares nothing, so its free faces (operation 1) and its distinct faces
    // (operation 0) are the same six.
    EXPECT_EQ(faceCount(one, 1), 6);
    EXPECT_EQ(faceCount(one, 0), 6);

    Mesh two;
    meshfix::stackedHexes(two, 2);
    two.kernel();
    // Two hexahedra have twelve faces between them. The touching pair is not free, which leaves
    // ten; counted once as a distinct face it makes eleven.
    EXPECT_EQ(faceCount(two, 1), 10);
    vis_Group* all = two.group(SYS_ELEM, 3);
    vis_ConnectFaceGroup(two.c, 0, nullptr, all);
    Flags f = flags(all);
    EXPECT_EQ(f.size(), 11u);
    // the shared face (top of 1, bottom of 2) comes from element 1
    EXPECT_TRUE(vis_GroupTestEntFlag(all, 1, 2));
    EXPECT_FALSE(vis_GroupTestEntFlag(all, 2, 1));

    // Parameter 14 is the number that operation 13 compares with. With 2 the shared face is
    // reported once, from the lower element; with 0 all twelve element faces come back.
    vis_ConnectSetGroupParami(two.c, 14, 2);
    vis_Group* shared = two.group(SYS_ELEM, 3);
    vis_ConnectFaceGroup(two.c, 13, nullptr, shared);
    EXPECT_EQ(flags(shared), (Flags{{1, 2}}));
    vis_ConnectSetGroupParami(two.c, 14, 0);
    EXPECT_EQ(faceCount(two, 13), 12);

    // restricted to element 2 the shared face is free
    vis_Group* src = two.group(SYS_ELEM, 0);
    vis_GroupSetIndex(src, 2, 1);
    vis_Group* free2 = two.group(SYS_ELEM, 3);
    // The source decides which neighbours count. With element 1 left out, the face between the two
    // has one owner and is free, so element 2 gives all six of its faces.
    vis_ConnectFaceGroup(two.c, 1, src, free2);
    EXPECT_EQ(flags(free2).size(), 6u);
    EXPECT_TRUE(vis_GroupTestEntFlag(free2, 2, 1));
}

TEST(KitConnectFaceGroup, ValuesPartsNodesAndShells)
{
    Mesh m;
    meshfix::stackedHexes(m, 2);
    m.kernel();
    vis_ConnectSetElemAssoc(m.c, 3, 1, 7);
    vis_ConnectSetElemAssoc(m.c, 3, 2, 8);
    vis_ConnectSetElemEntAssoc(m.c, 4, 3, 2, 5, 11);
    // Parameter 1 names the value type to look at and parameter 2 the value to match. Only face 5
    // of element 2 holds 11 under type 4, and operation 29 below finds the same face, the one with
    // a value that is not zero.
    vis_ConnectSetGroupParami(m.c, 1, 4);
    vis_ConnectSetGroupParami(m.c, 2, 11);
    vis_Group* v = m.group(SYS_ELEM, 3);
    vis_ConnectFaceGroup(m.c, 4, nullptr, v);
    EXPECT_EQ(flags(v), (Flags{{2, 5}}));
    vis_Group* nz = m.group(SYS_ELEM, 3);
    vis_ConnectFaceGroup(m.c, 29, nullptr, nz);
    EXPECT_EQ(flags(nz), (Flags{{2, 5}}));

    // a part change: the shared face from both sides
    vis_ConnectSetGroupParami(m.c, 1, 3);
    vis_Group* parts = m.group(SYS_ELEM, 3);
    // Operation 30 compares the parts of neighbours, 7 against 8, and flags the face in both
    // elements, unlike operations 0 and 13, which name a shared face once.
    vis_ConnectFaceGroup(m.c, 30, nullptr, parts);
    EXPECT_EQ(flags(parts), (Flags{{1, 2}, {2, 1}}));

    // nodes 5..8 hold exactly the shared face
    vis_Group* nodes = m.group(SYS_NODE, 0);
    for (int i = 5; i <= 8; i++)
        vis_GroupSetIndex(nodes, i, 1);
    vis_Group* inside = m.group(SYS_ELEM, 3);
    vis_ConnectFaceGroup(m.c, 12, nodes, inside);
    EXPECT_EQ(flags(inside), (Flags{{1, 2}, {2, 1}}));
    // Operation 15 takes faces with exactly this many flagged nodes. Each of the eight side faces
    // has two of the nodes 5 to 8; the shared face has four and is left out.
    vis_ConnectSetGroupParami(m.c, 14, 2);
    vis_Group* half = m.group(SYS_ELEM, 3);
    vis_ConnectFaceGroup(m.c, 15, nodes, half);
    EXPECT_EQ(flags(half).size(), 8u); // the side faces of both

    Mesh shell;
    meshfix::quadStrip(shell, 2);
    shell.kernel();
    vis_Group* d2 = shell.group(SYS_ELEM, 3);
    // Operation 2 picks the faces of two-dimensional elements, where the element itself is face 1.
    vis_ConnectFaceGroup(shell.c, 2, nullptr, d2);
    EXPECT_EQ(flags(d2), (Flags{{1, 1}, {2, 1}}));
}

TEST(KitConnectFaceGroup, Refusals)
{
    Mesh m;
    meshfix::stackedHexes(m, 2);
    ReportCapture rep;
    vis_Group* dst = m.group(SYS_ELEM, 3);
    // Called before kernel() on purpose: the operation is refused with its own message, and the
    // other refusals can be reached only after kernel() has run.
    vis_ConnectFaceGroup(m.c, 1, nullptr, dst);
    ASSERT_EQ(rep.reports().size(), 1u);
    EXPECT_EQ(rep.reports()[0].name, "vis_ConnectFaceGroup");
    EXPECT_EQ(rep.reports()[0].code, SYS_ERROR_OPERATION);
    EXPECT_EQ(rep.reports()[0].text, "ConnectKernel not called");
    m.kernel();
    vis_Group* elems = m.group(SYS_ELEM, 0);
    vis_Group* edges = m.group(SYS_ELEM, 2);
    vis_Group* nodes = m.group(SYS_NODE, 0);
    struct Case
    {
        int oper;
        vis_Group* src;
        vis_Group* dst;
        int code;
        const char* text;
    };
    // The kind of source must fit the operation: 12 wants nodes, 1 wants whole elements, 23 wants
    // faces. An unfit source reports an empty text, while a bad destination is named.
    const Case cases[] = {
        {3, nullptr, dst, SYS_ERROR_ENUM, "oper= 3"},
        {12, elems, dst, SYS_ERROR_VALUE, ""},
        {1, nodes, dst, SYS_ERROR_VALUE, ""},
        {1, dst, dst, SYS_ERROR_VALUE, ""},
        {23, elems, dst, SYS_ERROR_VALUE, ""},
        {1, elems, edges, SYS_ERROR_VALUE, "Destination Group"},
        {1, elems, nullptr, SYS_ERROR_NULLOBJECT, "Destination Group"},
        {23, dst, dst, SYS_ERROR_OPERATION, "Seed node and/or element not defined"},
    };
    for (const Case& k : cases)
    {
        rep.clear();
        vis_ConnectFaceGroup(m.c, k.oper, k.src, k.dst);
        ASSERT_EQ(rep.reports().size(), 1u) << k.oper;
        EXPECT_EQ(rep.reports()[0].code, k.code) << k.oper;
        EXPECT_EQ(rep.reports()[0].text, k.text) << k.oper;
        EXPECT_EQ(vis_ConnectError(m.c), k.code);
    }
    // The same destination served the refused calls, so an empty group here shows that none of
    // them flagged a face before giving up.
    EXPECT_TRUE(flags(dst).empty());

    // seed element face checks
    vis_Group* src = m.group(SYS_ELEM, 3);
    vis_GroupSetEntFlag(src, 1, 1, 1);
    // A hexahedron has six faces. Face 7 is flagged all the same, so that being absent from the
    // source cannot be the reason when seed face 7 is refused below.
    vis_GroupSetEntFlag(src, 1, 7, 1);
    vis_ConnectSetGroupParami(m.c, 28, 1);
    rep.clear();
    // The seed element is set but object 25 is not, so the missing seed group is what gets
    // reported. Setting it next lets the checks on the seed face be reached.
    vis_ConnectFaceGroup(m.c, 23, src, dst);
    ASSERT_EQ(rep.reports().size(), 1u);
    EXPECT_EQ(rep.reports()[0].text, "Seed Group");
    EXPECT_EQ(rep.reports()[0].code, SYS_ERROR_NULLOBJECT);
    vis_ConnectSetGroupObject(m.c, 25, edges);
    for (int face : {2, 7})
    {
        rep.clear();
        vis_ConnectSetGroupParami(m.c, 30, face);
        vis_ConnectFaceGroup(m.c, 23, src, dst);
        ASSERT_EQ(rep.reports().size(), 1u);
        EXPECT_EQ(rep.reports()[0].code, SYS_ERROR_OPERATION);
        EXPECT_EQ(rep.reports()[0].text, face == 2 ? "Seed element face not in source group"
                                                   : "Seed element face out of range");
    }
    EXPECT_TRUE(flags(dst).empty());
}

TEST(KitConnectFaceGroup, FloodStopsAtSeedEdgesOnEitherSide)
{
    // four quadrilaterals in a row; the edge between 2 and 3 is a barrier
    for (int side : {2, 3})
    {
        Mesh m;
        meshfix::quadStrip(m, 4);
        m.kernel();
        vis_Group* src = m.group(SYS_ELEM, 3);
        for (int e = 1; e <= 4; e++)
            vis_GroupSetEntFlag(src, e, 1, 1);
        vis_Group* seed = m.group(SYS_ELEM, 2);
        // quad k: edge 2 runs k+1 -> top; edge 4 runs top -> k
        vis_GroupSetEntFlag(seed, side, side == 2 ? 2 : 4, 1);
        vis_ConnectSetGroupObject(m.c, 25, seed);
        // Parameter 28 is the seed element and 30 its face. From element 1 the flood takes 1 and 2
        // and halts at the barrier.
        vis_ConnectSetGroupParami(m.c, 28, 1);
        vis_ConnectSetGroupParami(m.c, 30, 1);
        vis_Group* dst = m.group(SYS_ELEM, 3);
        vis_ConnectFaceGroup(m.c, 23, src, dst);
        EXPECT_EQ(vis_ConnectError(m.c), 0);
        EXPECT_EQ(flags(dst), (Flags{{1, 1}, {2, 1}})) << side;

        // from a seed node on the far side
        vis_ConnectSetGroupParami(m.c, 28, 0);
        vis_ConnectSetGroupParami(m.c, 24, 5);
        vis_Group* far = m.group(SYS_ELEM, 3);
        vis_ConnectFaceGroup(m.c, 23, src, far);
        EXPECT_EQ(flags(far), (Flags{{3, 1}, {4, 1}})) << side;
    }
    // no barrier: everything connected
    Mesh m;
    meshfix::quadStrip(m, 4);
    m.kernel();
    vis_Group* seed = m.group(SYS_ELEM, 2);
    vis_ConnectSetGroupObject(m.c, 25, seed);
    vis_ConnectSetGroupParami(m.c, 28, 4);
    vis_ConnectSetGroupParami(m.c, 30, 1);
    vis_Group* dst = m.group(SYS_ELEM, 3);
    // The seed group must be given even when it is empty. With no flagged edges and the whole mesh
    // as source, all four are reached from element 4.
    vis_ConnectFaceGroup(m.c, 23, nullptr, dst);
    EXPECT_EQ(flags(dst).size(), 4u);
}

TEST(KitConnectFaceGroup, FloodOnOneHexahedronKeepsTheSeedFace)
{
    Mesh m;
    meshfix::stackedHexes(m, 1);
    m.kernel();
    vis_Group* src = m.group(SYS_ELEM, 3);
    for (int f = 1; f <= 6; f++)
        vis_GroupSetEntFlag(src, 1, f, 1);
    vis_Group* seed = m.group(SYS_ELEM, 2);
    vis_ConnectSetGroupObject(m.c, 25, seed);
    vis_ConnectSetGroupParami(m.c, 28, 1);
    vis_ConnectSetGroupParami(m.c, 30, 4);
    vis_Group* dst = m.group(SYS_ELEM, 3);
    vis_ConnectFaceGroup(m.c, 23, src, dst);
    // All six faces are in the source and meet along edges, yet the flood does not turn the corner
    // from one face of an element to another face of the same element.
    EXPECT_EQ(flags(dst), (Flags{{1, 4}}));
}

// The counterpart of faceCount for edges: the destination kind is 2, and the source may be a face
// group, a node group or null.
int edgeCount(Mesh& m, int oper, vis_Group* src)
{
    vis_Group* dst = m.group(SYS_ELEM, 2);
    vis_ConnectEdgeGroup(m.c, oper, src, dst);
    return (int)flags(dst).size();
}

TEST(KitConnectEdgeGroup, FeatureEdgesOfACube)
{
    Mesh m;
    meshfix::stackedHexes(m, 1);
    m.kernel();
    vis_Group* faces = m.group(SYS_ELEM, 3);
    for (int f = 1; f <= 6; f++)
        vis_GroupSetEntFlag(faces, 1, f, 1);
    EXPECT_EQ(edgeCount(m, 3, faces), 12);
    // Float parameter 0 is the feature angle in degrees. Faces of a cube meet at 90, which passes
    // the limit in force before this line but not 95, so the count drops from 12 to 0.
    vis_ConnectSetGroupParamf(m.c, 0, 95.0f);
    EXPECT_EQ(edgeCount(m, 3, faces), 0);
    // with two faces flagged: their shared edge is smooth at 95 degrees,
    // the rest of their outline is boundary
    vis_Group* two = m.group(SYS_ELEM, 3);
    vis_GroupSetEntFlag(two, 1, 1, 1);
    vis_GroupSetEntFlag(two, 1, 3, 1);
    // Two touching faces have 4 + 4 - 1 = 7 distinct edges. Six lie on the outline and are picked
    // whatever the angle; the seventh is the 90 degree edge, now under the limit.
    EXPECT_EQ(edgeCount(m, 3, two), 6);
    EXPECT_EQ(edgeCount(m, 0, two), 7);
    EXPECT_EQ(edgeCount(m, 1, two), 6);
}

TEST(KitConnectEdgeGroup, OppositeOrientationFlag)
{
    // two coplanar quadrilaterals, the second flipped
    Mesh m;
    meshfix::quadStrip(m, 2, {2});
    m.kernel();
    vis_Group* faces = m.group(SYS_ELEM, 3);
    vis_ConnectFaceGroup(m.c, 2, nullptr, faces);
    struct Case
    {
        int flag4;
        int want;
    };
    for (const Case& k : {Case{0, 6}, Case{1, 7}})
    {
        // With parameter 4 at 1, an edge between faces of opposite orientation is selected as
        // well, which adds the shared edge to the six of the outline.
        vis_ConnectSetGroupParami(m.c, 4, k.flag4);
        vis_Group* dst = m.group(SYS_ELEM, 2);
        vis_ConnectEdgeGroup(m.c, 3, faces, dst);
        EXPECT_EQ((int)flags(dst).size(), k.want) << k.flag4;
        // the shared edge, when selected, comes from element 1 (its edge 2)
        EXPECT_EQ(vis_GroupTestEntFlag(dst, 1, 2), k.flag4) << k.flag4;
    }
}

// Two unit quadrilaterals folded 60 degrees along their shared edge x = 1.
void foldedPair(Mesh& m)
{
    // The second face leaves the edge x = 1 in the direction (0.5, 0, 0.866). Its normal is
    // (-0.866, 0, 0.5), which stands 60 degrees from the first face's (0, 0, 1).
    const double c60 = 0.5, s60 = std::sqrt(3.0) / 2.0;
    m.define({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1 + c60, 0, s60}, {1 + c60, 1, s60}},
             2);
    m.elem(1, SYS_SHAPE_QUADRILATERAL, {1, 2, 3, 4});
    m.elem(2, SYS_SHAPE_QUADRILATERAL, {2, 5, 6, 3});
    m.kernel();
}

TEST(KitConnectEdgeGroup, FeatureTestReadsStoredNormals)
{
    struct Case
    {
        bool stored;
        int want;
    };
    for (const Case& k : {Case{false, 7}, Case{true, 6}})
    {
        Mesh m;
        foldedPair(m);
        if (k.stored)
        {
            // the model says both faces share one normal: the fold is smooth
            const double up[12] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
            vis_ConnectSetElemNormdv(m.c, 1, 1, up);
            vis_ConnectSetElemNormdv(m.c, 2, 1, up);
            ASSERT_EQ(vis_ConnectError(m.c), 0);
        }
        vis_Group* faces = m.group(SYS_ELEM, 3);
        vis_ConnectFaceGroup(m.c, 2, nullptr, faces);
        vis_Group* dst = m.group(SYS_ELEM, 2);
        vis_ConnectEdgeGroup(m.c, 3, faces, dst);
        // Six outline edges are selected in either case. The fold adds the seventh only when the
        // normals are worked out from the geometry.
        EXPECT_EQ((int)flags(dst).size(), k.want) << k.stored;
        EXPECT_EQ(vis_GroupTestEntFlag(dst, 1, 2), k.stored ? 0 : 1) << k.stored;
    }
}

TEST(KitConnectEdgeGroup, FreeAndNonManifoldEdgesOfShells)
{
    Mesh closed;
    meshfix::cubeShell(closed, false);
    closed.kernel();
    // Operation 27 picks edges that belong to one face or to more than two. On a closed shell each
    // edge has exactly two, so nothing is found, while operation 13 with a count of 2 finds all
    // twelve.
    EXPECT_EQ(edgeCount(closed, 27, nullptr), 0);
    EXPECT_EQ(edgeCount(closed, 0, nullptr), 12);
    EXPECT_EQ(edgeCount(closed, 1, nullptr), 0);
    vis_ConnectSetGroupParami(closed.c, 14, 2);
    EXPECT_EQ(edgeCount(closed, 13, nullptr), 12);

    Mesh open;
    meshfix::cubeShell(open, true);
    open.kernel();
    vis_Group* dst = open.group(SYS_ELEM, 2);
    vis_ConnectEdgeGroup(open.c, 27, nullptr, dst);
    // the rim z = 1: the upper edges of the four side faces
    std::set<std::pair<int, int>> rim;
    for (const auto& f : flags(dst))
    {
        int n = 0, ix[4];
        vis_ConnectElemCon(open.c, 2, f.first, f.second, &n, ix);
        ASSERT_EQ(n, 2);
        // The ends are put in rising order, because elements may run along the same edge in
        // opposite directions.
        rim.insert({std::min(ix[0], ix[1]), std::max(ix[0], ix[1])});
    }
    EXPECT_EQ(rim, (std::set<std::pair<int, int>>{{5, 6}, {6, 7}, {7, 8}, {5, 8}}));
    // Together with the four distinct pairs above, this count shows that no rim edge was flagged
    // twice.
    EXPECT_EQ(flags(dst).size(), 4u);
    // a fin on edge 1-2 makes it non-manifold
    Mesh fin;
    fin.define({{0, 0, 0},
                {1, 0, 0},
                {1, 1, 0},
                {0, 1, 0},
                {0, 0, 1},
                {1, 0, 1},
                {1, 1, 1},
                {0, 1, 1},
                {0, -1, -1},
                {1, -1, -1}},
               7);
    // The first six faces close the cube. Edge 1-2 is used by faces 1 and 2 and again by the
    // seventh, so three faces meet on it.
    const std::vector<std::vector<int>> q = {{1, 4, 3, 2}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 8, 7},
                                             {4, 1, 5, 8}, {5, 6, 7, 8}, {1, 9, 10, 2}};
    for (int i = 0; i < 7; i++)
        fin.elem(i + 1, SYS_SHAPE_QUADRILATERAL, q[(size_t)i]);
    fin.kernel();
    // the fin's three free edges and the shared edge 1-2 once
    EXPECT_EQ(edgeCount(fin, 27, nullptr), 4);
}

TEST(KitConnectEdgeGroup, ElementSourceTables)
{
    // two quadrilaterals of parts 7 and 8 sharing the edge 2-5
    Mesh m;
    meshfix::quadStrip(m, 2);
    vis_ConnectSetElemAssoc(m.c, 3, 1, 7);
    vis_ConnectSetElemAssoc(m.c, 3, 2, 8);
    // The value 4 is put on edge 3 of element 2 under type 6; the middle argument 2 is the entity
    // kind for edges.
    vis_ConnectSetElemEntAssoc(m.c, 6, 2, 2, 3, 4);
    m.kernel();
    vis_ConnectSetGroupParami(m.c, 1, 3);
    vis_Group* parts = m.group(SYS_ELEM, 2);
    vis_ConnectEdgeGroup(m.c, 30, nullptr, parts);
    // The part changes from 7 to 8 across one edge, which is edge 2 of the first element and edge
    // 4 of the second. Both names are returned.
    EXPECT_EQ(flags(parts), (Flags{{1, 2}, {2, 4}}));
    EXPECT_EQ(edgeCount(m, 1, nullptr), 6);
    EXPECT_EQ(edgeCount(m, 0, nullptr), 7);
    vis_ConnectSetGroupParami(m.c, 14, 2);
    vis_Group* shared = m.group(SYS_ELEM, 2);
    vis_ConnectEdgeGroup(m.c, 13, nullptr, shared);
    EXPECT_EQ(flags(shared), (Flags{{1, 2}}));
    vis_ConnectSetGroupParami(m.c, 1, 6);
    vis_ConnectSetGroupParami(m.c, 2, 4);
    vis_Group* val = m.group(SYS_ELEM, 2);
    vis_ConnectEdgeGroup(m.c, 4, nullptr, val);
    EXPECT_EQ(flags(val), (Flags{{2, 3}}));
    EXPECT_EQ(edgeCount(m, 29, nullptr), 1);
    // edges on nodes 2 and 5 only: the shared edge in both elements
    vis_Group* nodes = m.group(SYS_NODE, 0);
    vis_GroupSetIndex(nodes, 2, 1);
    vis_GroupSetIndex(nodes, 5, 1);
    vis_Group* on = m.group(SYS_ELEM, 2);
    vis_ConnectEdgeGroup(m.c, 12, nodes, on);
    EXPECT_EQ(flags(on), (Flags{{1, 2}, {2, 4}}));
    // With the count at 1, the edges wanted have just one of the nodes 2 and 5: 1-2 and 4-5 in the
    // first element, 2-3 and 5-6 in the second. The edge 2-5 has both and drops out.
    vis_ConnectSetGroupParami(m.c, 14, 1);
    EXPECT_EQ(edgeCount(m, 15, nodes), 4);
    // a line element's entry is its one edge; 3, 8 and 18 need faces
    EXPECT_EQ(edgeCount(m, 2, nullptr), 0);
    EXPECT_EQ(edgeCount(m, 3, nullptr), 0);
    EXPECT_EQ(edgeCount(m, 8, nullptr), 0);
}

TEST(KitConnectEdgeGroup, SilhouetteWithIdentityView)
{
    // a roof: one face tilted towards +z, one facing down
    Mesh m;
    m.define({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 2, 1}, {1, 2, 1}}, 2);
    m.elem(1, SYS_SHAPE_QUADRILATERAL, {1, 2, 3, 4}); // normal +z
    m.elem(2, SYS_SHAPE_QUADRILATERAL, {4, 3, 6, 5}); // normal (0, -1, 1)
    m.kernel();
    vis_Group* faces = m.group(SYS_ELEM, 3);
    vis_ConnectFaceGroup(m.c, 2, nullptr, faces);
    // No view is set, so the view looks along z. Both normals have a positive z part, and an edge
    // is on the silhouette only where that sign changes.
    EXPECT_EQ(edgeCount(m, 8, faces), 0);
    Mesh d;
    d.define({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 2, -1}, {1, 2, -1}}, 2);
    d.elem(1, SYS_SHAPE_QUADRILATERAL, {1, 2, 3, 4});
    d.elem(2, SYS_SHAPE_QUADRILATERAL, {4, 5, 6, 3}); // normal (0, -1, -1)
    d.kernel();
    vis_Group* f2 = d.group(SYS_ELEM, 3);
    vis_ConnectFaceGroup(d.c, 2, nullptr, f2);
    vis_Group* dst = d.group(SYS_ELEM, 2);
    vis_ConnectEdgeGroup(d.c, 8, f2, dst);
    // Here the normals point to +z and -z, so the common edge 3-4 separates a front face from a
    // back one. It is reported once, as edge 3 of element 1.
    EXPECT_EQ(flags(dst), (Flags{{1, 3}}));
}

// A flat 8-node quadrilateral on x in [-1, 0] joined along x = 0 to a
// second one that either continues flat or bends down on a cylinder of
// radius 0.5 about the y axis (60 degrees of arc).
void curvedPair(Mesh& m, bool bent)
{
    const double R = 0.5, pi = 3.14159265358979323846;
    // Flat, 60 degrees map to x = 1. Bent, the arc starts at the origin level with the first face,
    // so the two meet without a fold and only the curvature jumps; at 60 degrees it has reached x
    // = 0.433, z = -0.25.
    auto arc = [&](double deg, double y) -> meshfix::P
    {
        if (!bent)
            return {deg / 60.0, y, 0};
        double t = deg * pi / 180.0;
        return {R * std::sin(t), y, R * std::cos(t) - R};
    };
    m.define({{-1, 0, 0},
              {0, 0, 0},
              {0, 1, 0},
              {-1, 1, 0},
              {-0.5, 0, 0},
              {0, 0.5, 0},
              {-0.5, 1, 0},
              {-1, 0.5, 0},
              arc(60, 0),
              arc(60, 1),
              arc(30, 0),
              arc(60, 0.5),
              arc(30, 1)},
             2);
    const int a[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Corners first, then the nodes at mid-edge. Nodes 2, 6 and 3 are also in the first element,
    // so the whole curved edge is shared and not just its ends.
    const int b[8] = {2, 9, 10, 3, 11, 12, 13, 6};
    vis_ConnectSetTopology(m.c, 1, SYS_SHAPE_QUADRILATERAL, 3, 0, 0);
    vis_ConnectSetElemNode(m.c, 1, a);
    vis_ConnectSetTopology(m.c, 2, SYS_SHAPE_QUADRILATERAL, 3, 0, 0);
    vis_ConnectSetElemNode(m.c, 2, b);
    m.kernel();
}

TEST(KitConnectEdgeGroup, CurvatureJumpAcrossAnEdge)
{
    for (bool bent : {false, true})
    {
        Mesh m;
        curvedPair(m, bent);
        vis_Group* faces = m.group(SYS_ELEM, 3);
        vis_ConnectFaceGroup(m.c, 2, nullptr, faces);
        vis_Group* dst = m.group(SYS_ELEM, 2);
        vis_ConnectEdgeGroup(m.c, 18, faces, dst);
        if (bent)
            EXPECT_EQ(flags(dst), (Flags{{1, 2}}));
        else
            EXPECT_TRUE(flags(dst).empty());
        // a threshold above the bend's curvature (2) selects nothing
        vis_ConnectSetGroupParamf(m.c, 19, 3.0f);
        vis_Group* high = m.group(SYS_ELEM, 2);
        vis_ConnectEdgeGroup(m.c, 18, faces, high);
        EXPECT_TRUE(flags(high).empty());
    }
}

TEST(KitConnectEdgeGroup, CurvatureTestReadsStoredNormals)
{
    // flat geometry, but the second face carries the normals of a quarter
    // cylinder: the curvature jump comes from the stored normals alone
    Mesh m;
    curvedPair(m, false);
    const double pi = 3.14159265358979323846;
    const int nodes[8] = {2, 9, 10, 3, 11, 12, 13, 6};
    double normals[24];
    for (int i = 0; i < 8; i++)
    {
        double x[3];
        vis_ConnectCoordsdv(m.c, 1, &nodes[i], (double(*)[3])x);
        // Turns x from 0 to 1 into an angle from 0 to 90 degrees. At x = 0 the normal is (0, 0,
        // 1), the same as the flat neighbour's, so the normals agree on the shared edge and only
        // their rate of change differs.
        double t = x[0] * pi / 2.0;
        normals[3 * i] = std::sin(t);
        normals[3 * i + 1] = 0.0;
        normals[3 * i + 2] = std::cos(t);
    }
    vis_ConnectSetElemNormdv(m.c, 2, 1, normals);
    ASSERT_EQ(vis_ConnectError(m.c), 0);
    vis_Group* faces = m.group(SYS_ELEM, 3);
    vis_ConnectFaceGroup(m.c, 2, nullptr, faces);
    vis_Group* dst = m.group(SYS_ELEM, 2);
    vis_ConnectEdgeGroup(m.c, 18, faces, dst);
    EXPECT_EQ(flags(dst), (Flags{{1, 2}}));

    // and a bent face given flat normals is flat to the test
    Mesh b;
    curvedPair(b, true);
    double up[24];
    for (int i = 0; i < 8; i++)
    {
        up[3 * i] = up[3 * i + 1] = 0.0;
        up[3 * i + 2] = 1.0;
    }
    // Constant normals over the bent face have no rate of change, so the edge that was selected
    // from the geometry is no longer found.
    vis_ConnectSetElemNormdv(b.c, 2, 1, up);
    vis_Group* bf = b.group(SYS_ELEM, 3);
    vis_ConnectFaceGroup(b.c, 2, nullptr, bf);
    vis_Group* bd = b.group(SYS_ELEM, 2);
    vis_ConnectEdgeGroup(b.c, 18, bf, bd);
    EXPECT_TRUE(flags(bd).empty());
}

TEST(KitConnectEdgeGroup, FloodPassesChainNodesOutsideSeedGroup)
{
    // a chain of four lines 1-2-3-4-5 and a branch 3-6
    Mesh m;
    m.define({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {2, 1, 0}}, 5);
    m.elem(1, SYS_SHAPE_LINE, {1, 2});
    m.elem(2, SYS_SHAPE_LINE, {2, 3});
    m.elem(3, SYS_SHAPE_LINE, {3, 4});
    m.elem(4, SYS_SHAPE_LINE, {4, 5});
    m.elem(5, SYS_SHAPE_LINE, {6, 3});
    m.kernel();
    vis_Group* src = m.group(SYS_ELEM, 2);
    for (int e = 1; e <= 5; e++)
        vis_GroupSetEntFlag(src, e, 1, 1);
    vis_Group* seed = m.group(SYS_NODE, 0);
    // For an edge flood the seed group holds nodes: the flood stops at a node flagged in it and
    // passes the others. While the group is empty all five lines are reached, the branch included.
    vis_ConnectSetGroupObject(m.c, 25, seed);
    vis_ConnectSetGroupParami(m.c, 28, 1);
    // Parameter 29 is the edge within the seed element; a line element has just edge 1.
    vis_ConnectSetGroupParami(m.c, 29, 1);
    vis_Group* all = m.group(SYS_ELEM, 2);
    vis_ConnectEdgeGroup(m.c, 23, src, all);
    EXPECT_EQ(flags(all).size(), 5u);
    vis_GroupSetIndex(seed, 3, 1);
    vis_Group* stop = m.group(SYS_ELEM, 2);
    vis_ConnectEdgeGroup(m.c, 23, src, stop);
    EXPECT_EQ(flags(stop), (Flags{{1, 1}, {2, 1}}));
    // from seed node 5 the flood runs back to node 3
    vis_ConnectSetGroupParami(m.c, 28, 0);
    vis_ConnectSetGroupParami(m.c, 24, 5);
    vis_Group* back = m.group(SYS_ELEM, 2);
    vis_ConnectEdgeGroup(m.c, 23, src, back);
    EXPECT_EQ(flags(back), (Flags{{3, 1}, {4, 1}}));

    ReportCapture rep;
    // Clears the seed node, so that the element and edge set next are what is checked. Edge 2 of a
    // line does not exist, hence the range message.
    vis_ConnectSetGroupParami(m.c, 24, 0);
    vis_ConnectSetGroupParami(m.c, 28, 2);
    vis_ConnectSetGroupParami(m.c, 29, 2);
    vis_ConnectEdgeGroup(m.c, 23, src, stop);
    ASSERT_EQ(rep.reports().size(), 1u);
    EXPECT_EQ(rep.reports()[0].name, "vis_ConnectEdgeGroup");
    EXPECT_EQ(rep.reports()[0].text, "Seed element edge out of range");
    // A group of element edges in place of a node group counts as a wrong value, not as a missing
    // object, so the code differs from the one given when no seed group is set.
    vis_Group* wrongseed = m.group(SYS_ELEM, 2);
    vis_ConnectSetGroupObject(m.c, 25, wrongseed);
    rep.clear();
    vis_ConnectEdgeGroup(m.c, 23, src, stop);
    ASSERT_EQ(rep.reports().size(), 1u);
    EXPECT_EQ(rep.reports()[0].text, "Seed Group");
    EXPECT_EQ(rep.reports()[0].code, SYS_ERROR_VALUE);
}

TEST(KitConnectEdgeGroup, SkinAndFeatureEdgesOfASolid)
{
    // two hexahedra stacked in z: the skin has ten faces and its feature
    // edges run along the twelve edges of the 1 x 1 x 2 box, the four
    // long ones made of two element edges each
    Mesh m;
    meshfix::stackedHexes(m, 2);
    m.kernel();
    vis_Group* skin = m.group(SYS_ELEM, 3);
    vis_ConnectFaceGroup(m.c, 1, nullptr, skin);
    ASSERT_EQ(flags(skin).size(), 10u);
    vis_Group* feat = m.group(SYS_ELEM, 2);
    vis_ConnectEdgeGroup(m.c, 3, skin, feat);
    std::set<std::pair<int, int>> edges;
    for (const auto& f : flags(feat))
    {
        int n = 0, ix[4];
        vis_ConnectElemCon(m.c, 2, f.first, f.second, &n, ix);
        edges.insert({std::min(ix[0], ix[1]), std::max(ix[0], ix[1])});
    }
    // Four edges at the bottom, four at the top and two for each of the four long sides make 16.
    // The set has the same size, so no edge was flagged from two elements.
    EXPECT_EQ(flags(feat).size(), 16u);
    EXPECT_EQ(edges.size(), 16u);
    // the middle ring 5-6-7-8 lies on flat sides
    EXPECT_EQ(edges.count({5, 6}), 0u);
    EXPECT_EQ(edges.count({1, 5}), 1u);
    EXPECT_EQ(edges.count({5, 9}), 1u);
    // its corners: every node but the middle ring
    vis_Group* corners = m.group(SYS_NODE, 0);
    // Operation 3 on nodes keeps those where the feature edges turn. At nodes 5 to 8 two edges of
    // a long side meet in a straight line, so these are left out.
    vis_ConnectNodeGroup(m.c, 3, feat, corners);
    EXPECT_EQ(meshfix::members(corners), (std::vector<int>{1, 2, 3, 4, 9, 10, 11, 12}));
}

TEST(KitConnectEdgeGroup, PolyhedronEdgeFaces)
{
    // the unit cube as one polyhedron of six closed face loops
    Mesh m;
    m.define(
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
        1);
    // Each face is written as five entries with its first node repeated at the end. Six faces give
    // the 30 entries passed as the element's size.
    const std::vector<int> loops = {1, 4, 3, 2, 1, 5, 6, 7, 8, 5, 1, 2, 6, 5, 1,
                                    2, 3, 7, 6, 2, 3, 4, 8, 7, 3, 4, 1, 5, 8, 4};
    vis_ConnectSetTopology(m.c, 1, SYS_SHAPE_POLYHEDRON, 30, 0, 0);
    vis_ConnectSetElemNode(m.c, 1, loops.data());
    m.kernel();
    for (int edge = 0; edge < 12; edge++)
    {
        int num = 0, faces[2] = {-1, -1}, n = 0, ends[4];
        // This call numbers edges and faces from 0, while vis_ConnectElemCon numbers edges from 1,
        // hence edge + 1 below. Face f has its loop at entries 5 * f to 5 * f + 4.
        vis_ConnectPolyEdgeFaces(m.c, 1, edge, &num, faces);
        // In a closed solid each edge borders two faces. They come in rising order, and both loops
        // must contain the two ends of the edge.
        ASSERT_EQ(num, 2) << edge;
        EXPECT_LT(faces[0], faces[1]);
        vis_ConnectElemCon(m.c, 2, 1, edge + 1, &n, ends);
        for (int f : faces)
        {
            std::vector<int> loop(loops.begin() + 5 * f, loops.begin() + 5 * f + 5);
            EXPECT_NE(std::find(loop.begin(), loop.end(), ends[0]), loop.end());
            EXPECT_NE(std::find(loop.begin(), loop.end(), ends[n - 1]), loop.end());
        }
    }
    EXPECT_EQ(faceCount(m, 1), 6);
    vis_Group* faces = m.group(SYS_ELEM, 3);
    vis_ConnectFaceGroup(m.c, 1, nullptr, faces);
    vis_Group* feat = m.group(SYS_ELEM, 2);
    vis_ConnectEdgeGroup(m.c, 3, faces, feat);
    EXPECT_EQ(flags(feat).size(), 12u);

    Mesh hex;
    meshfix::stackedHexes(hex, 1);
    // The count starts at 5, so the 0 read back must have been written by the call. The mesh has
    // not been through kernel() here.
    int num = 5, f2[2] = {-1, -1};
    vis_ConnectPolyEdgeFaces(hex.c, 1, 0, &num, f2);
    EXPECT_EQ(num, 0); // not a polyhedron
}
} // namespace test_connect_facegroup
