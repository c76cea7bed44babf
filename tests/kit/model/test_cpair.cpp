/*
 * Exercises pairs of master and slave entities on small hand-made meshes: what a pair accepts, how
 * element faces are packed into flag words, and which faces or nodes it matches. Mesh turns corner
 * points into a connectivity object and a grid function, which the tests lend to a pair. The
 * working order is Begin, Def, SetObject, then masters and slaves, then queries; setting a master
 * without the grid function is refused. ReportCapture collects error reports, so a refusal can be
 * checked by its text as well as by the pair's error code.
 */
#include "kit/kit_test_util.h"
#include "vis_connect.h"
#include "vis_cpair.h"
#include "vis_gridfun.h"
#include "vis_idtran.h"
#include "vis_shape.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace test_cpair
{
using kittest::ErrorFileCapture;
using kittest::ReportCapture;

// Quadrilaterals given by their four corners; each is one element with one
// face whose normal follows the corner order.
struct Mesh
{
    // Created by the constructor and ended by the destructor; tests lend gf to their pairs and do
    // not end it themselves.
    vis_Connect* c = nullptr;
    vis_GridFun* gf = nullptr;
    // Quads share no nodes: quad e, counted from 0, gets nodes 4e+1 to 4e+4, so the second quad
    // uses 5 to 8. Extra nodes follow and belong to no element; with two quads the first of them
    // is node 9.
    explicit Mesh(const std::vector<std::array<std::array<double, 3>, 4>>& quads, int extraNodes = 0,
                  const double (*extra)[3] = nullptr)
    {
        c = vis_ConnectBegin();
        vis_ConnectPre(c, 4);
        const int nq = (int)quads.size();
        // The totals are given before coordinates and topology go in: two quads with three extra
        // nodes make 11 nodes and 2 elements. Tests rely on these totals for their out-of-range
        // numbers.
        vis_ConnectDef(c, 4 * nq + extraNodes, nq);
        for (int e = 0; e < nq; e++)
        {
            int ix[4];
            for (int i = 0; i < 4; i++)
            {
                ix[i] = 4 * e + i + 1;
                vis_ConnectSetCoordsdv(c, ix[i], quads[e][i].data());
            }
            vis_ConnectSetTopology(c, e + 1, SYS_SHAPE_QUADRILATERAL, 2, 0, 0);
            vis_ConnectSetElemNode(c, e + 1, ix);
        }
        for (int k = 0; k < extraNodes; k++)
            vis_ConnectSetCoordsdv(c, 4 * nq + k + 1, extra[k]);
        // Filled from c once nodes and elements are complete, and therefore ended before c in the
        // destructor.
        gf = vis_GridFunBegin();
        vis_ConnectGridFun(c, gf);
    }
    ~Mesh()
    {
        vis_GridFunEnd(gf);
        vis_ConnectEnd(c);
    }
};

using Quad = std::array<std::array<double, 3>, 4>;

// The first two edges run along +x and then +y, and (1,0,0) x (0,1,0) = (0,0,1).
Quad up(double z, double x0 = 0, double y0 = 0, double s = 1) // normal +z
{
    return {{{x0, y0, z}, {x0 + s, y0, z}, {x0 + s, y0 + s, z}, {x0, y0 + s, z}}};
}

// The same square walked the other way round: +y first and then +x, and (0,1,0) x (1,0,0) =
// (0,0,-1).
Quad down(double z, double x0 = 0, double y0 = 0, double s = 1) // normal -z
{
    return {{{x0, y0, z}, {x0, y0 + s, z}, {x0 + s, y0 + s, z}, {x0 + s, y0, z}}};
}

// Walks a pair from its defaults through refused and accepted settings. The refused calls must
// leave no trace, which the entry counts near the end confirm.
TEST(KitCPair, FreshPairFlagsAndLists)
{
    ReportCapture cap;
    Mesh mesh({up(0), down(1)});
    vis_CPair* p = vis_CPairBegin();
    // Outputs that should come back as 0 start at -1, so a query that writes nothing fails the
    // check.
    int ctype = 0, defined = -1, flag = -1, num = -1;
    vis_CPairGetType(p, &ctype);
    vis_CPairGetDefined(p, &defined);
    EXPECT_EQ(ctype, 1);
    EXPECT_EQ(defined, 0);
    int types[11];
    vis_CPairValueList(p, &num, types);
    EXPECT_EQ(num, 0);
    vis_CPairDef(p, 3, 1);
    // Refused because no grid function is set yet, so there is nothing to check element 1 and face
    // 1 against. The same call succeeds after SetObject.
    vis_CPairSetMaster(p, 1, 1);
    EXPECT_EQ(cap.reports().back().text, "GridFun object");
    EXPECT_EQ(vis_CPairError(p), SYS_ERROR_NULLOBJECT);
    vis_CPairSetObject(p, 2080, mesh.gf);
    EXPECT_EQ(cap.reports().back().text, "objecttype= 2080");
    vis_CPairSetObject(p, VIS_GRIDFUN, mesh.gf);
    vis_CPairSetMaster(p, 1, 1);
    // Setting the same face twice is harmless: the flag word stays 1 and the counts further down
    // stay at one entry with one face.
    vis_CPairSetMaster(p, 1, 1);
    vis_CPairGetDefined(p, &defined);
    EXPECT_EQ(defined, 1);
    int flags = 0, entries = 0, ents = 0;
    vis_CPairGetMasterFlags(p, 1, &flags);
    EXPECT_EQ(flags, 1);
    // The mesh has elements 1 and 2, so 3 is the first index out of range; below, face 2 is
    // refused because a quadrilateral has a single face here.
    vis_CPairSetMaster(p, 3, 1);
    EXPECT_EQ(cap.reports().back().text, "index= 3");
    vis_CPairSetMaster(p, 2, 2);
    EXPECT_EQ(cap.reports().back().text, "no= 2");
    vis_CPairMasterNum(p, &entries, &ents);
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(ents, 1);
    // Value types run from 0 to 10, which is also why the list above has 11 places.
    vis_CPairValueFlag(p, 11, &flag);
    EXPECT_EQ(cap.reports().back().text, "type= 11");
    vis_CPairEnd(p);
}

// Face n occupies bit n-1 of an element's flag word, so faces 1 and 3 give 1 + 4 = 5. The same two
// faces must come back from the list query and from the id translation.
TEST(KitCPair, HexahedronFacesMakeOneFlagWord)
{
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectPre(c, 4);
    vis_ConnectDef(c, 8, 1);
    int ix[8];
    for (int i = 0; i < 8; i++)
    {
        ix[i] = i + 1;
        // Corners 0 to 3 go round the bottom square and 4 to 7 repeat them at z = 1. For example,
        // i = 2 gives (1,1,0) and i = 6 gives (1,1,1).
        double x[3] = {(double)((i == 1 || i == 2 || i == 5 || i == 6) ? 1 : 0),
                       (double)((i == 2 || i == 3 || i == 6 || i == 7) ? 1 : 0), (double)(i >= 4 ? 1 : 0)};
        vis_ConnectSetCoordsdv(c, i + 1, x);
    }
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_HEXAHEDRON, 2, 0, 0);
    vis_ConnectSetElemNode(c, 1, ix);
    vis_GridFun* gf = vis_GridFunBegin();
    vis_ConnectGridFun(c, gf);
    vis_CPair* p = vis_CPairBegin();
    vis_CPairDef(p, 3, 3);
    vis_CPairSetObject(p, VIS_GRIDFUN, gf);
    vis_CPairSetMaster(p, 1, 1);
    vis_CPairSetMaster(p, 1, 3);
    int flags = 0, num = 0, nos[32];
    vis_CPairGetMasterFlags(p, 1, &flags);
    vis_CPairGetMasterList(p, 1, &num, nos);
    EXPECT_EQ(flags, 5);
    ASSERT_EQ(num, 2);
    EXPECT_EQ(nos[0], 1);
    EXPECT_EQ(nos[1], 3);
    vis_IdTran* list = vis_IdTranBegin();
    vis_CPairFaceIdTran(p, 1, list);
    int n = 0, id = 0, ent = 0;
    vis_IdTranInq(list, &n);
    // Positions in the translation list count from 1. The second entry pairs element 1 with face
    // 3, one entry for each flagged face.
    vis_IdTranGetEnt(list, 2, &ent);
    vis_IdTranGetId(list, 2, &id);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(ent, 3);
    // a slave face brings its four nodes into the node list
    vis_CPairSetSlaveElem(p, 1, 2);
    vis_IdTran* nodes = vis_IdTranBegin();
    vis_CPairNodeIdTran(p, nodes);
    vis_IdTranInq(nodes, &n);
    // Four nodes means that the master faces add none: two different faces of a hexahedron already
    // cover at least six nodes.
    EXPECT_EQ(n, 4);
    vis_IdTranEnd(nodes);
    vis_IdTranEnd(list);
    vis_CPairEnd(p);
    vis_GridFunEnd(gf);
    vis_ConnectEnd(c);
}

// A grid function whose one element claims 40 faces: flag words hold 32.
void fakeNumber(void*, int type, int* num)
{
    *num = type == 4 ? 1 : 8;
}
// The entity type is ignored, so each kind of entity is reported 40 times; the face count is what
// matters here.
void fakeElemNum(void*, int, int, int* num)
{
    *num = 40;
}

// Faces 33 and 40 exist according to the grid function, so their refusal comes from the 32-bit
// word and not from the face count. Face 32 is the last one that fits.
TEST(KitCPair, FacesBeyondTheFlagWordAreRefused)
{
    ReportCapture cap;
    vis_GridFun* gf = vis_GridFunBegin();
    vis_GridFunSetNumber(gf, fakeNumber);
    vis_GridFunSetElemNum(gf, fakeElemNum);
    vis_CPair* p = vis_CPairBegin();
    vis_CPairDef(p, 3, 3);
    vis_CPairSetObject(p, VIS_GRIDFUN, gf);
    vis_CPairSetMaster(p, 1, 33);
    EXPECT_EQ(vis_CPairError(p), SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports().back().text, "no= 33");
    vis_CPairSetSlaveElem(p, 1, 40);
    EXPECT_EQ(cap.reports().back().text, "no= 40");
    int flags = -1;
    // Reads 0 rather than some wrapped bit: shifting by 32 or more could otherwise have marked a
    // wrong face.
    vis_CPairGetMasterFlags(p, 1, &flags);
    EXPECT_EQ(flags, 0);
    // Face 32 lands in the top bit, the sign bit of a 32-bit int. Reading it back through the list
    // shows that the bit is unpacked correctly even so.
    vis_CPairSetMaster(p, 1, 32);
    int num = 0, nos[32];
    vis_CPairGetMasterList(p, 1, &num, nos);
    ASSERT_EQ(num, 1);
    EXPECT_EQ(nos[0], 32);
    vis_CPairEnd(p);
    vis_GridFunEnd(gf);
}

// Two unit squares at z = 0 and z = 1 face each other, with loose nodes between them. Node 9 at z
// = 0.3 is 0.3 from element 1 and 0.7 from element 2; node 10 at 0.6 is 0.6 and 0.4 away, so it
// belongs to element 2.
TEST(KitCPair, SlaveNodeFindsTheNearestMasterFace)
{
    const double extra[3][3] = {{0.5, 0.5, 0.3}, {0.5, 0.5, 0.6}, {3.0, 3.0, 0.0}};
    Mesh mesh({up(0), down(1)}, 3, extra);
    vis_CPair* p = vis_CPairBegin();
    vis_CPairDef(p, 3, 1);
    vis_CPairSetObject(p, VIS_GRIDFUN, mesh.gf);
    vis_CPairSetMaster(p, 1, 1);
    vis_CPairSetMaster(p, 2, 1);
    // The value stored with a slave node is its area. One is set as double and one as float, and
    // the float is read back as double below; 2.0 is exact in both.
    vis_CPairSetSlaveNodedv(p, 9, 1.0);
    vis_CPairSetSlaveNode(p, 10, 2.0f);
    int index = -1, no = -1;
    // not a slave node: nothing, and nothing built
    vis_CPairSlaveNodeMaster(p, 11, &index, &no);
    EXPECT_EQ(index, 0);
    // The built field is still 0 because the query returns before preparing the search when the
    // node is no slave.
    EXPECT_EQ(p->built, 0);
    vis_CPairSlaveNodeMaster(p, 9, &index, &no);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(no, 1);
    vis_CPairSlaveNodeMaster(p, 10, &index, &no);
    EXPECT_EQ(index, 2);
    double area = 0;
    vis_CPairGetSlaveNodedv(p, 10, &area);
    EXPECT_EQ(area, 2.0);
    ReportCapture cap;
    // The mesh has 8 corner nodes and 3 extra ones, so 12 is the first number out of range. The
    // index still holds 2 from the previous query, so reading 0 shows that the refusal resets it.
    vis_CPairSlaveNodeMaster(p, 12, &index, &no);
    EXPECT_EQ(cap.reports().back().text, "index= 12");
    EXPECT_EQ(index, 0);
    vis_CPairEnd(p);

    // a position tolerance bounds the distance
    struct Case
    {
        double tol;
        // The master element expected, 0 for none. Element 1 is the sole master here, so node 10
        // at distance 0.6 is missed with a tolerance of 0.5 and found with 0.7.
        int node, master;
    } cases[] = {{0.5, 10, 0}, {0.7, 10, 1}, {0.5, 9, 1}};
    for (const Case& k : cases)
    {
        vis_CPair* q = vis_CPairBegin();
        vis_CPairDef(q, 3, 1);
        vis_CPairSetObject(q, VIS_GRIDFUN, mesh.gf);
        vis_CPairSetMaster(q, 1, 1);
        // Value type 9 carries the position tolerance, and it is set before the query that has to
        // respect it.
        vis_CPairSetValued(q, 9, k.tol);
        vis_CPairSetSlaveNodedv(q, k.node, 1.0);
        vis_CPairSlaveNodeMaster(q, k.node, &index, &no);
        EXPECT_EQ(index, k.master) << k.tol << " " << k.node;
        vis_CPairEnd(q);
    }

    // an analytic-surface master finds nothing
    vis_CPair* a = vis_CPairBegin();
    vis_CPairDef(a, 2660, 1);
    vis_CPairSetAsid(a, 7);
    vis_CPairSetObject(a, VIS_GRIDFUN, mesh.gf);
    // Node 9 lies within reach of element 1, yet no element face was made a master, so both
    // outputs are reset to 0.
    vis_CPairSetSlaveNodedv(a, 9, 1.0);
    vis_CPairSlaveNodeMaster(a, 9, &index, &no);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(no, 0);
    vis_CPairEnd(a);
}

// A slave face matches when its normal does not point the same way as the master's and it lies
// near enough. The normals of elements 1 to 5 have dot products 1, -1, 1, 0 and -1 with the
// master's +z.
TEST(KitCPair, MasterSlaveSkipsFacesFacingTheSameWay)
{
    // Corners run along +x and then +z, and (1,0,0) x (0,0,1) = (0,-1,0), which is perpendicular
    // to the master's normal.
    Quad side = {{{0.2, 0.5, 0.0}, {0.8, 0.5, 0.0}, {0.8, 0.5, 1.0}, {0.2, 0.5, 1.0}}};
    Mesh mesh({up(0), down(0.01, 0.1, 0.1, 0.5), up(0.01, 0.2, 0.2, 0.5), side, down(0.01, 5, 5, 0.5)});
    vis_CPair* p = vis_CPairBegin();
    vis_CPairDef(p, 3, 3);
    vis_CPairSetObject(p, VIS_GRIDFUN, mesh.gf);
    vis_CPairSetMaster(p, 1, 1);
    for (int e = 2; e <= 5; e++)
        vis_CPairSetSlaveElem(p, e, 1);
    int num = -1, ix[8] = {0}, nos[8] = {0};
    vis_CPairMasterSlaveElem(p, 1, 1, &num, ix, nos);
    // 2 faces the master; 3 faces the same way; 4 stands across it (dot 0);
    // 5 lies far away
    ASSERT_EQ(num, 2);
    // The order of the matches is left open. Among two different slaves from 2 to 5, a sum of 6
    // can come from 2 and 4 alone.
    EXPECT_EQ(ix[0] + ix[1], 6);
    EXPECT_EQ(nos[0], 1);
    int count = -1;
    vis_CPairMasterSlaveElemNum(p, 1, 1, &count);
    EXPECT_EQ(count, 2);
    ReportCapture cap;
    vis_CPairMasterSlaveElemNum(p, 1, 2, &count);
    EXPECT_EQ(cap.reports().back().text, "no= 2");
    vis_CPairEnd(p);
}

// More matches than any fixed list would hold: the count still comes back.
TEST(KitCPair, MasterSlaveCountPastAThousand)
{
    // A 100 by 100 master. The unit slaves stand 2 apart, 40 to a row, so the last one (i = 1000)
    // starts at x = 0.5, y = 50.5 and still lies over the master.
    std::vector<Quad> quads = {up(0, 0, 0, 100)};
    for (int i = 0; i < 1001; i++)
        quads.push_back(down(0.001, (i % 40) * 2.0 + 0.5, (i / 40) * 2.0 + 0.5, 1.0));
    Mesh mesh(quads);
    vis_CPair* p = vis_CPairBegin();
    vis_CPairDef(p, 3, 3);
    vis_CPairSetObject(p, VIS_GRIDFUN, mesh.gf);
    vis_CPairSetMaster(p, 1, 1);
    // Element 1 is the master, so the 1001 slaves are elements 2 to 1002.
    for (int e = 2; e <= 1002; e++)
        vis_CPairSetSlaveElem(p, e, 1);
    int count = 0;
    vis_CPairMasterSlaveElemNum(p, 1, 1, &count);
    EXPECT_EQ(count, 1001);
    EXPECT_EQ(vis_CPairError(p), 0);
    vis_CPairEnd(p);
}

// The count is checked and zeroed before the slave side matters: a pair of
// slave nodes gives 0, and only a flagged master face goes on to refuse it.
TEST(KitCPair, MasterSlaveCountWithSlaveNodes)
{
    Mesh mesh({up(0), down(0.01)});
    struct Case
    {
        // Whether the pair gets the grid function at all; without it the call has nothing to check
        // index and face against.
        bool gridfun;
        int index, no;
        // Whether face 1 of element 1 is made a master. The first two rows show the difference:
        // both count 0, but the flagged one also ends with an operation error.
        bool flagged;
        int count; // -1: left unwritten
        int code;
        std::string text;
    };
    const Case cases[] = {
        {true, 1, 1, true, 0, SYS_ERROR_OPERATION, ""},
        {true, 2, 1, false, 0, SYS_ERROR_NONE, ""},
        {true, 3, 1, false, -1, SYS_ERROR_VALUE, "index= 3"},
        {true, 1, 2, true, -1, SYS_ERROR_VALUE, "no= 2"},
        {false, 1, 1, false, -1, SYS_ERROR_NULLOBJECT, "GridFun object"},
    };
    for (const Case& k : cases)
    {
        ReportCapture cap;
        vis_CPair* p = vis_CPairBegin();
        vis_CPairDef(p, 3, 1);
        if (k.gridfun)
            vis_CPairSetObject(p, VIS_GRIDFUN, mesh.gf);
        if (k.flagged)
            vis_CPairSetMaster(p, 1, 1);
        vis_CPairSetSlaveNodedv(p, 5, 1.0);
        // Drops whatever the setup reported, so the checks below see reports from the counting
        // call alone.
        cap.clear();
        int count = -1;
        vis_CPairMasterSlaveElemNum(p, k.index, k.no, &count);
        EXPECT_EQ(count, k.count) << k.index << " " << k.no;
        EXPECT_EQ(vis_CPairError(p), k.code) << k.index << " " << k.no;
        if (k.code != SYS_ERROR_NONE)
        {
            ASSERT_FALSE(cap.reports().empty());
            EXPECT_EQ(cap.reports().back().name, "vis_CPairMasterSlaveElemNum");
            EXPECT_EQ(cap.reports().back().text, k.text);
        }
        else
            EXPECT_TRUE(cap.reports().empty());
        vis_CPairEnd(p);
    }
}

// Def on a pair already in use starts it afresh: entries, values and the surface id go. The calls
// before the second Def fill these in, and the reads after it look for leftovers.
TEST(KitCPair, DefEmptiesValuesAndEntries)
{
    ReportCapture cap;
    Mesh mesh({up(0), down(1)});
    vis_CPair* p = vis_CPairBegin();
    vis_CPairDef(p, 3, 1);
    vis_CPairSetObject(p, VIS_GRIDFUN, mesh.gf);
    vis_CPairSetMaster(p, 2, 1);
    vis_CPairSetAsid(p, 4);
    vis_CPairSetValuei(p, 0, 12);
    vis_CPairSetValued(p, 1, 0.25);
    // Type 1 already holds the double 0.25; the integer set is refused, and the printed adjust
    // distance shows that the old value survives.
    vis_CPairSetValuei(p, 1, 3);
    EXPECT_EQ(cap.reports().back().text, "Improper data type, type= 1");
    float f = -1.0f;
    size_t before = cap.reports().size();
    // Reading an integer value as float is a quiet no-op, unlike the wrong-typed set above: the
    // output keeps -1 and no report is added.
    vis_CPairValueFloat(p, 0, &f);
    EXPECT_EQ(f, -1.0f);
    EXPECT_EQ(cap.reports().size(), before);
    int list[11], num = 0;
    vis_CPairValueList(p, &num, list);
    EXPECT_EQ(num, 2);
    ErrorFileCapture out;
    vis_CPairPrint(p);
    EXPECT_NE(out.text().find("master elem index= 2, flags= 1\n"), std::string::npos) << out.text();
    EXPECT_NE(out.text().find(" Property Id: 12\n Adjust distance: 2.500000e-01\n Small sliding option: undefined\n"),
              std::string::npos);

    // A refused slave kind. The next call uses an allowed one and does the emptying that is
    // checked below.
    vis_CPairDef(p, 3, 4);
    EXPECT_EQ(cap.reports().back().text, "slavent= 4");
    vis_CPairDef(p, 3, 2);
    int asid = -1, maxm = 0, entries = -1, ents = -1, flag = -1;
    vis_CPairGetAsid(p, &asid);
    vis_CPairMaxMasterIndex(p, &maxm);
    vis_CPairMasterNum(p, &entries, &ents);
    vis_CPairValueFlag(p, 0, &flag);
    EXPECT_EQ(asid, 0);
    EXPECT_EQ(maxm, 2);
    EXPECT_EQ(entries, 0);
    EXPECT_EQ(flag, 0);
    vis_CPairDef(p, 4, 2);
    EXPECT_EQ(cap.reports().back().text, "mastent= 4");
    // The last accepted Def chose slave kind 2, while slave nodes go with kind 1, so the call is
    // an operation error.
    vis_CPairSetSlaveNodedv(p, 1, 1.0);
    EXPECT_EQ(vis_CPairError(p), SYS_ERROR_OPERATION);
    vis_CPairEnd(p);
}
} // namespace test_cpair
