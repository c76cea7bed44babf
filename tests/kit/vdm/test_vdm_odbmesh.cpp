// Output databases become a kit mesh: instances, shared root-assembly nodes,
// connectors between instances, element types, section-point tables and the
// small helpers, all through the in-memory backend of odb_double.h.
#include "../kit_test_util.h"
#include "odb_test.h"
#include "vdm_abaelemtab.h"
#include "vdm_abalib.h"
#include "vdm_odb_impl.h"
#include "vdm_abalib_impl.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_gprop.h"
#include "vis_group.h"
#include "vis_idtran.h"
#include "vis_shape.h"
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace test_vdm_odbmesh
{
using odbdouble::Double;
using odbdouble::FakeDatabase;
using odbdouble::FakeEntity;

// Checks the mesh that an open builds from a database assembled in memory. A test fills a fake
// database held by a Double, opens it by path, and then compares the library's own state and its
// vis_Connect object with hand-counted ids. The helpers fetch the connectivity afresh on each
// call, so they work on whichever library they are given. Kit node and element ids count from 1
// across all instances, while labels are the database's own and may repeat. The fake must be
// complete before the open, since the tests look at the result of the open only.
class VdmOdbMesh : public odbtest::Fixture
{
  protected:
    vdm_ABALib* open(const char* path, int convention = 0) { return openLib(path, convention, 1); }
    static vis_Connect* connect(vdm_ABALib* lib)
    {
        vis_Connect* c = nullptr;
        vdm_ABALibGetConnect(lib, &c);
        return c;
    }
    static std::vector<int> nodesOf(vdm_ABALib* lib, int e)
    {
        // The buffer takes up to 64 nodes and the call is given no size, so a test with a larger
        // element needs a larger buffer. The largest element here has 27. With n starting at 0, an
        // element without nodes gives an empty vector.
        int ix[64] = {0}, n = 0;
        vis_ConnectElemNode(connect(lib), e, &n, ix);
        return std::vector<int>(ix, ix + n);
    }
    static int elemAssoc(vdm_ABALib* lib, int type, int e)
    {
        // Starts at a value that no test expects, so a query that writes nothing cannot pass for
        // 0, which is a real answer for elements without a section-point table.
        int v = -99;
        vis_ConnectElemAssoc(connect(lib), type, 1, &e, &v);
        return v;
    }
    static int nodeAssoc(vdm_ABALib* lib, int type, int n)
    {
        int v = -99;
        vis_ConnectNodeAssoc(connect(lib), type, 1, &n, &v);
        return v;
    }
    static std::vector<double> coords(vdm_ABALib* lib, int n)
    {
        // Starts at -1 because several tests expect 0 for a coordinate; an unwritten entry would
        // otherwise look like a correct result.
        double x[1][3] = {{-1, -1, -1}};
        vis_ConnectCoordsdv(connect(lib), 1, &n, x);
        return {x[0][0], x[0][1], x[0][2]};
    }
};

// Two instances of one part reuse their labels; the root assembly holds a
// node that is an instance node (same identity) and a connector between the
// instances whose nodes are named instance by instance.
FakeDatabase& twoInstances(Double& d)
{
    FakeDatabase& db = d.add("m.odb", "prod x 2024");
    db.m_title = "two blocks";
    for (int i = 0; i < 2; i++)
    {
        FakeEntity& inst = db.m_root.addInstance(i == 0 ? "I1" : "I2");
        // The last two arguments are the node's identity, an owner number and a label, and they
        // decide later whether two nodes are the same. The first node's tiny coordinates straddle
        // the cut to zero: 1e-20 and -1e-21 are expected back as 0, while 2e-20 is kept.
        inst.addNode(1, 1e-20f, 2e-20f, -1e-21f, i, 1)
            .addNode(2, 1, 0, std::numeric_limits<float>::quiet_NaN(), i, 2)
            .addNode(3, 0, 1, 0, i, 3)
            .addElement(7, "T3D2", {1, 2})
            .addElement(8, "T3D2", {2, 3});
    }
    // Shares the identity (0, 2) with I1's second node but has other coordinates on purpose. The
    // test expects (1, 0, 0) for node 2, so a shared node takes its place from the instance and
    // adds no id of its own.
    db.m_root.addNode(2, 5, 5, 5, 0, 2);   // I1's node 2 again
    db.m_root.addNode(40, 9, 9, 9, 7, 40); // the root assembly's own
    // The last list names the instance of each node in turn, and an empty name means the root
    // assembly. Labels alone would be ambiguous here, because both instances have nodes 1 to 3.
    db.m_root.addElement(50, "CONN3D2", {3, 1}, {}, {"I1", "I2"});
    db.m_root.addElement(51, "CONN3D2", {40, 2}, {}, {"", "I2"});
    return db;
}

TEST_F(VdmOdbMesh, InstancesAndTheRootAssemblyGetConsecutiveIds)
{
    Double d;
    twoInstances(d);
    vdm_ABALib* lib = open("m.odb");
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    // Ids run through the instances in order and end with the root assembly: I1 has nodes 1 to 3,
    // I2 has 4 to 6, and the root's label 40 becomes 7. Elements go the same way: 1 and 2, 3 and
    // 4, then the connectors 5 and 6.
    EXPECT_EQ(lib->numnode, 7); // 3 + 3 + the root's own node
    EXPECT_EQ(lib->numelem, 6);
    EXPECT_EQ(nodesOf(lib, 1), (std::vector<int>{1, 2}));
    EXPECT_EQ(nodesOf(lib, 3), (std::vector<int>{4, 5}));
    EXPECT_EQ(nodesOf(lib, 4), (std::vector<int>{5, 6}));
    EXPECT_EQ(nodesOf(lib, 5), (std::vector<int>{3, 4})); // I1 label 3, I2 label 1
    EXPECT_EQ(nodesOf(lib, 6), (std::vector<int>{7, 5})); // root label 40, I2 label 2
    // Association 10 leads back from a kit id to the database label. Node 4 is the first node of
    // I2, so its label is 1 again; element 3 is I2's first element, with label 7.
    EXPECT_EQ(nodeAssoc(lib, 10, 4), 1);
    EXPECT_EQ(nodeAssoc(lib, 10, 7), 40);
    EXPECT_EQ(elemAssoc(lib, 10, 3), 7);
    // The expected value is widened from float because the database holds floats; the double
    // literal 2e-20 differs from it in the last digits and would fail an exact comparison.
    EXPECT_EQ(coords(lib, 1), (std::vector<double>{0, (double)2e-20f, 0}));
    EXPECT_EQ(coords(lib, 2), (std::vector<double>{1, 0, 0})); // NaN is 0
    EXPECT_EQ(coords(lib, 7), (std::vector<double>{9, 9, 9}));

    vdm_OdbState* s = vdm_odbState(lib);
    // The root assembly counts as a part and comes last. It is therefore instances[2] in the array
    // counted from 0, but key 3 in nodeMaps, which is counted from 1.
    ASSERT_EQ(s->numParts, 3);
    EXPECT_STREQ(s->rootName, "ASSEMBLY");
    EXPECT_STREQ(s->title, "two blocks");
    const vdm_OdbInstance& root = s->instances[2];
    EXPECT_EQ(root.numNodes, 2); // the record keeps the database's count
    void* v = nullptr;
    vsy_HashTableLookup(s->nodeMaps, 3, &v);
    int id = 0;
    vis_IdTranGetId((vis_IdTran*)v, 1, &id);
    EXPECT_EQ(id, 2); // the shared node points at I1's node
    EXPECT_EQ(s->instances[1].firstElem, 3);
    EXPECT_EQ(s->instances[1].lastNode, 6);
    // These arrays are indexed by kit id, not from 0. Node 5 is the second node of the second
    // instance, hence part 2 and local number 2; element 6 is the second connector and belongs to
    // part 3, the root.
    EXPECT_EQ(s->nodePart[5], 2);
    EXPECT_EQ(s->nodeLocal[5], 2);
    EXPECT_EQ(s->elemPart[6], 3);
    EXPECT_EQ(s->modelParam3, 6);
    vdm_ABALibClose(lib);
}

TEST_F(VdmOdbMesh, InstancesAsPartsNameThePartsAndTagEveryEntity)
{
    Double d;
    twoInstances(d);
    vdm_ABALib* lib = open("m.odb", 0x8);
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    // With convention 0x8, association 3 is the number of the owning instance. Node 4 is the first
    // one of I2, so it gives 2; element 5 is a connector of the root assembly, which follows the
    // two instances as part 3.
    EXPECT_EQ(nodeAssoc(lib, 3, 4), 2);
    EXPECT_EQ(elemAssoc(lib, 3, 5), 3);
    char name[256] = "";
    vis_ConnectPartName(connect(lib), 2, name);
    EXPECT_STREQ(name, "I2");
    vdm_ABALibClose(lib);
}

// Rows by prefix; a node count the row does not hold makes a point element
// on row 214; a 27-node brick with repeated extra labels is its 20-node form;
// a connector with a missing first node is a point on the other one.
TEST_F(VdmOdbMesh, ElementTypesAndTheirCorrections)
{
    Double d;
    FakeDatabase& db = d.add("t.odb", "prod x 2024");
    FakeEntity& inst = db.m_root.addInstance("P");
    for (int n = 1; n <= 27; n++)
        inst.addNode(n, (float)n, 0, 0);
    std::vector<int> hex27;
    // Entries 21 to 27 all repeat label 20, so the list has 27 entries but only 20 different
    // nodes. The list distinct27 is its counterpart, where the same type must stay a full 27-node
    // brick.
    for (int n = 1; n <= 27; n++)
        hex27.push_back(n <= 20 ? n : 20);
    std::vector<int> distinct27;
    for (int n = 1; n <= 27; n++)
        distinct27.push_back(n);
    // Each element exercises one rule: C3D8R and S4R carry a suffix beyond the row's name, WXYZ9
    // matches no row, the two C3D27 differ only in their node lists, and label 0 in the connector
    // stands for a node that is not there.
    inst.addElement(1, "C3D8R", {1, 2, 3, 4, 5, 6, 7, 8})
        .addElement(2, "WXYZ9", {1, 2, 3, 4})
        .addElement(3, "C3D27", hex27)
        .addElement(4, "C3D27", distinct27)
        .addElement(5, "CONN", {0, 17})
        .addElement(6, "B31", {1, 2})
        .addElement(7, "S4R", {1, 2, 3, 4});
    vdm_ABALib* lib = open("t.odb");
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    struct Want
    {
        int shape, maxi, maxj, row, featype, nodes;
    };
    // One entry per element, in the order added. For the point elements maxi is the node count, 4
    // for WXYZ9 and 1 for the connector. For the bricks, 3 and 0 describe the 20-node form and 3
    // and 3 the 27-node form, although both have the same row.
    const Want want[] = {
        {SYS_SHAPE_HEXAHEDRON, 0, 0, vdm_ABALib_ElemTypeRow("C3D8"), 1, 8},
        {SYS_SHAPE_POINT, 4, 0, VDM_ABA_UNKNOWNROW, 10, 4},
        {SYS_SHAPE_HEXAHEDRON, 3, 0, vdm_ABALib_ElemTypeRow("C3D27"), 1, 20},
        {SYS_SHAPE_HEXAHEDRON, 3, 3, vdm_ABALib_ElemTypeRow("C3D27"), 1, 27},
        {SYS_SHAPE_POINT, 1, 0, VDM_ABA_UNKNOWNROW, 10, 1}, // no row begins "CONN"
        {SYS_SHAPE_LINE, 0, 0, vdm_ABALib_ElemTypeRow("B31"), 4, 2},
        {SYS_SHAPE_QUADRILATERAL, 0, 0, vdm_ABALib_ElemTypeRow("S4"), 2, 4},
    };
    for (int e = 1; e <= 7; e++)
    {
        SCOPED_TRACE(e);
        const Want& w = want[e - 1];
        int shape = -1, maxi = -1, maxj = -1, maxk = -1;
        vis_ConnectTopology(connect(lib), e, &shape, &maxi, &maxj, &maxk);
        EXPECT_EQ(shape, w.shape);
        EXPECT_EQ(maxi, w.maxi);
        EXPECT_EQ(maxj, w.maxj);
        EXPECT_EQ(elemAssoc(lib, 8, e), w.row);
        EXPECT_EQ(elemAssoc(lib, 0, e), w.featype);
        EXPECT_EQ((int)nodesOf(lib, e).size(), w.nodes);
    }
    EXPECT_EQ(VDM_ABA_UNKNOWNROW, 214);
    EXPECT_EQ(nodesOf(lib, 5), (std::vector<int>{17}));
    // "B31 " and four blanks, first character in the lowest byte
    EXPECT_EQ(elemAssoc(lib, 31, 6), 'B' | '3' << 8 | '1' << 16 | ' ' << 24);
    // The type name fills two words of four characters each, padded with blanks. B31 gives
    // 0x20313342 in the first word and leaves nothing but blanks, 0x20 in every byte, for the
    // second.
    EXPECT_EQ(elemAssoc(lib, 32, 6), 0x20202020);
    EXPECT_EQ(elemAssoc(lib, 4, 7), -3);
    vdm_ABALibClose(lib);
}

// The caller stops the open as the nodes, or the elements, are about to be
// read: no error, the library open, nothing of what was not reached.

TEST_F(VdmOdbMesh, InterruptEndsTheOpenQuietly)
{
    struct Case
    {
        const char* at;
        int nodes, elems;
    };
    // Stopping at the nodes leaves an empty mesh. Stopping at the elements keeps the seven nodes
    // already read and no element, so the two cases show that finished steps survive the
    // interrupt.
    for (const Case& c : {Case{"Nodes", 0, 0}, Case{"Elements", 7, 0}})
    {
        SCOPED_TRACE(c.at);
        Double d;
        twoInstances(d);
        // The library is begun by hand because the interrupt has to be installed between the
        // creation and the open, which the fixture's open helper does in one go.
        vdm_ABALib* lib = vdm_ABALibBegin();
        m_libs.push_back(lib);
        odbtest::interruptAt(lib, c.at);
        kittest::ReportCapture cap;
        vdm_ABALibOpen(lib, 0, "m.odb", VDM_ABALIB_ODB);
        EXPECT_EQ(vdm_ABALibError(lib), 0);
        EXPECT_TRUE(cap.reports().empty());
        EXPECT_EQ(lib->opentype, VDM_ABALIB_ODB);
        int n = -1;
        vis_ConnectNumber(connect(lib), SYS_NODE, &n);
        EXPECT_EQ(n, c.nodes);
        vis_ConnectNumber(connect(lib), SYS_ELEM, &n);
        EXPECT_EQ(n, c.elems);
        EXPECT_EQ(vdm_odbOpenCount("m.odb"), 11);
        vdm_ABALibClose(lib);
        EXPECT_EQ(d.count("close m.odb"), 1);
    }
}

TEST_F(VdmOdbMesh, BadMeshesFailAndGiveTheDatabaseBack)
{
    struct Case
    {
        const char* name;
        int code;
        const char* text;
    };
    // The code and text are those of the last report of the open. Both label errors end in the
    // same summary text, while the exception passes its own message through under the file error
    // code.
    const Case cases[] = {
        {"missing label", SYS_ERROR_OPERATION, "Process Connect"},
        {"unknown instance", SYS_ERROR_OPERATION, "Process Connect"},
        {"no elements", SYS_ERROR_OPERATION, "No nodes or elements defined"},
        {"throws", SYS_ERROR_FILE, "node unreadable"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Double d;
        FakeDatabase& db = d.add("b.odb", "prod x 2024");
        FakeEntity& inst = db.m_root.addInstance("P");
        inst.addNode(1, 0, 0, 0).addNode(2, 1, 0, 0);
        const std::string name = c.name;
        // Each branch spoils one thing: label 9 does not exist, instance Q does not exist, or
        // reading a node throws. The case "no elements" matches no branch and so keeps its two
        // nodes without any element.
        if (name == "missing label")
            inst.addElement(1, "T3D2", {1, 9});
        else if (name == "unknown instance")
            db.m_root.addElement(1, "T3D2", {1, 2}, {}, {"P", "Q"});
        else if (name == "throws")
        {
            inst.addElement(1, "T3D2", {1, 2});
            inst.m_throwAtNode = 1;
        }
        kittest::ReportCapture cap;
        vdm_ABALib* lib = open("b.odb");
        EXPECT_EQ(vdm_ABALibError(lib), c.code);
        ASSERT_FALSE(cap.reports().empty());
        EXPECT_EQ(cap.reports().back().name, "vdm_odbOpen");
        EXPECT_EQ(cap.reports().back().text, c.text);
        if (name == "missing label")
        {
            // The subtraction below is unsigned and would wrap to a huge index with fewer than two
            // reports. The missing label gives a detail report first and the general one after it.
            ASSERT_GE(cap.reports().size(), 2u);
            EXPECT_EQ(cap.reports()[cap.reports().size() - 2].text, "index= 0");
        }
        // A failed open undoes itself: the database is closed once, no open count remains, and the
        // library has no open type. An interrupted open differs, as it leaves the library open.
        EXPECT_EQ(vdm_odbOpenCount("b.odb"), 0);
        EXPECT_EQ(d.count("close b.odb"), 1);
        EXPECT_EQ(lib->opentype, 0);
    }
}

TEST_F(VdmOdbMesh, DisplayBodiesTakeTheirReferenceNodesAsIds)
{
    Double d;
    FakeDatabase& db = twoInstances(d);
    vdm_odbapi::Constraint body;
    // References are given as label and instance name and must come out as kit ids. Label 3 of I2
    // becomes 3 + 3 = 6 and the root's label 40 becomes 7; the third reference is left at its
    // default and comes out as -1.
    body.isDisplayBody = body.hasValue = true;
    body.instanceName = "I2";
    body.referenceLabel[0] = 3;
    body.referenceInstance[0] = "I2";
    body.referenceLabel[1] = 40; // an unknown instance name is the root
    body.referenceInstance[1] = "nowhere";
    db.m_constraints.push_back(body);
    vdm_odbapi::Constraint half = body; // no first node: no flag
    half.instanceName = "I1";
    half.referenceLabel[0] = -1;
    db.m_constraints.push_back(half);
    vdm_ABALib* lib = open("m.odb");
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    vdm_OdbState* s = vdm_odbState(lib);
    EXPECT_EQ(s->instances[1].displayBody, 1);
    EXPECT_EQ(s->instances[1].refNode[0], 6);
    EXPECT_EQ(s->instances[1].refNode[1], 7);
    EXPECT_EQ(s->instances[1].refNode[2], -1);
    // The copy without a first node sets no flag on I1, yet its second reference is still
    // translated to 7. The flag on I2 alone is enough for hasDisplayBodies.
    EXPECT_EQ(s->instances[0].displayBody, 0);
    EXPECT_EQ(s->instances[0].refNode[1], 7);
    EXPECT_EQ(s->hasDisplayBodies, 1);
    vdm_ABALibClose(lib);
}

// Splits every packed code into its kind and number, keeping the order, so that the expected
// values below can be written as readable pairs.
std::vector<std::pair<int, int>> unpacked(const std::vector<int>& codes)
{
    std::vector<std::pair<int, int>> out;
    for (int w : codes)
    {
        int kind = 0, num = 0;
        vut_unpackTypeId(w, &kind, &num);
        out.push_back({kind, num});
    }
    return out;
}

TEST(VdmOdbSection, PositionCodesByDescription)
{
    using P = std::vector<std::pair<int, int>>;
    struct Case
    {
        std::vector<std::string> d;
        P plain, perPoint;
    };
    // In the plain column the number is the layer, or 1 without layers; in the other it counts
    // points through the list. So "Layer = 2, SNEG" gives (7, 2) and (7, 3). The kind depends on
    // the first description being SNEG: a list starting with "mid" gets kind 4 throughout, while
    // "SNEG", "x" gives the last point kind 8 by its place alone.
    const Case cases[] = {
        {{"mid", "SNEG here", "SPOS"}, {{4, 1}, {4, 1}, {4, 1}}, {{4, 1}, {4, 2}, {4, 3}}},
        {{"SNEG", "a", "b", "c", "d"},
         {{7, 1}, {9, 1}, {1, 1}, {10, 1}, {8, 1}},
         {{7, 1}, {9, 2}, {1, 3}, {10, 4}, {8, 5}}},
        {{"Layer = 1, SNEG", "Layer = 1, SPOS", "Layer = 2, SNEG", "Layer = 2, SPOS"},
         {{7, 1}, {8, 1}, {7, 2}, {8, 2}},
         {{7, 1}, {8, 2}, {7, 3}, {8, 4}}},
        {{"SNEG", "x"}, {{7, 1}, {8, 1}}, {{7, 1}, {8, 2}}},
        {{"SNEG", "x", "y"}, {{7, 1}, {1, 1}, {8, 1}}, {{7, 1}, {1, 2}, {8, 3}}},
        {{"SNEG", "Mid", "q", "SPOS"},
         {{7, 1}, {1, 1}, {4, 1}, {8, 1}},
         {{7, 1}, {1, 2}, {4, 3}, {8, 4}}},
        {{}, {}, {}},
    };
    for (const Case& c : cases)
    {
        // The last case has no descriptions, so the label must not read element 0 of an empty
        // vector.
        SCOPED_TRACE(c.d.empty() ? std::string("none") : c.d[0]);
        EXPECT_EQ(unpacked(vdm_odb_SectionCodes(c.d, false)), c.plain);
        EXPECT_EQ(unpacked(vdm_odb_SectionCodes(c.d, true)), c.perPoint);
    }
}

// Every change of category makes a table; each instance starts afresh; a
// category without points gives no table and a flag of 1.
TEST_F(VdmOdbMesh, SectionTablesFollowCategoryChanges)
{
    Double d;
    FakeDatabase& db = d.add("s.odb", "prod x 2024");
    vdm_odbapi::SectionCategory shell{"shell", {"SNEG", "SPOS"}};
    vdm_odbapi::SectionCategory beam{"beam", {"a", "b", "c"}};
    vdm_odbapi::SectionCategory solid{"solid", {}};
    for (const char* name : {"A", "B"})
    {
        FakeEntity& inst = db.m_root.addInstance(name);
        inst.addNode(1, 0, 0, 0).addNode(2, 1, 0, 0).addNode(3, 0, 1, 0).addNode(4, 1, 1, 0);
        if (std::string(name) == "A")
            inst.addElement(1, "S4", {1, 2, 4, 3}, shell)
                .addElement(2, "B31", {1, 2}, beam)
                .addElement(3, "S4", {1, 2, 4, 3}, shell)
                .addElement(4, "S4", {1, 2, 4, 3}, shell);
        else
            inst.addElement(1, "S4", {1, 2, 4, 3}, shell)
                .addElement(2, "C3D4", {1, 2, 3, 4}, solid);
    }
    vdm_ABALib* lib = open("s.odb");
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    // Instance A goes shell, beam, shell, shell and so makes tables 1, 2 and 3, with the fourth
    // element staying on 3. B begins a new table 4 for the same shell category, and its solid has
    // no points and hence no table.
    const int tables[] = {1, 2, 3, 3, 4, 0};
    for (int e = 1; e <= 6; e++)
        EXPECT_EQ(elemAssoc(lib, 37, e), tables[e - 1]) << e;
    vdm_OdbState* s = vdm_odbState(lib);
    EXPECT_EQ(s->numSpTables, 4);
    // The solid counts as a category though it makes no table, which gives five categories against
    // four tables. The dictionary keeps the latest table of a name, so "shell" leads to 4 and not
    // to 1 or 3.
    EXPECT_EQ(s->numCategories, 5);
    int t = 0;
    vsy_IntDictLookup(s->spTableByCategory, "shell", &t);
    EXPECT_EQ(t, 4);
    const int* codes = vdm_odb_SectionTableCodes(s, 2);
    ASSERT_NE(codes, nullptr);
    // The first entry of a table's codes is the number of points, 3 for the beam category.
    EXPECT_EQ(codes[0], 3);
    int flag = 0;
    vis_GroupGetEntFlag(s->spCountGroup, 2, 3, &flag);
    EXPECT_EQ(flag, 1);
    vis_GroupGetEntFlag(s->spCountGroup, 6, 1, &flag);
    EXPECT_EQ(flag, 1);
    vdm_ABALibClose(lib);
}

TEST(VdmOdbHelpers, QuaternionDottedNamesAndFaceCodes)
{
    double m[9];
    const double id[4] = {0, 0, 0, 1};
    vdm_odb_QuatToMatrix(4, id, m);
    EXPECT_EQ(std::vector<double>(m, m + 9), (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    const double h = std::sqrt(0.5);
    // The components come in the order x, y, z, w, with w last. Half of 90 degrees has sine and
    // cosine both equal to h, so this is a quarter turn about z, and the matrix, stored row by
    // row, takes the x axis to the y axis.
    const double z90[4] = {0, 0, h, h};
    const double want[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    vdm_odb_QuatToMatrix(4, z90, m);
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(m[i], want[i], 1e-12) << i;
    // Two components are z and w of a rotation in the plane, so the same h values must give the
    // same matrix as the full quaternion above.
    const double zw[2] = {h, h};
    vdm_odb_QuatToMatrix(2, zw, m);
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(m[i], want[i], 1e-12) << i;

    struct Name
    {
        const char* in;
        const char* out;
    };
    for (const Name& n : {Name{"PART-1.SECTION", "SECTION"}, Name{"PLAIN", "PLAIN"},
                          Name{"A.B.C", "C"}, Name{"END.", ""}})
    {
        char buf[64];
        // The name is shortened in place, so it is copied to a writable buffer first. What follows
        // the last dot remains: "A.B.C" becomes "C", and "END." becomes an empty string.
        snprintf(buf, sizeof buf, "%s", n.in);
        vdm_odb_LastName(buf);
        EXPECT_STREQ(buf, n.out);
    }

    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectPre(c, 2);
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_LINE, 0, 0, 0);
    vis_ConnectSetTopology(c, 2, SYS_SHAPE_QUADRILATERAL, 0, 0, 0);
    vis_ConnectSetTopology(c, 3, SYS_SHAPE_HEXAHEDRON, 0, 0, 0);
    struct Face
    {
        int plane, code, elem, side, kind;
    };
    // The low digit of codes such as 15 or 104 is the side, whereas 1002 and 1003 both give side
    // 1. Code 15 on the brick is kind 3, but with the plane argument set, code 12 on the same
    // brick is kind 2.
    const Face faces[] = {
        {0, 13, 1, 3, 2},  {0, 1002, 2, 1, 3}, {0, 15, 3, 5, 3},  {1, 12, 3, 2, 2},
        {0, 104, 3, 4, 2}, {0, 1003, 3, 1, 2}, {0, 99, 3, 0, -7},
    };
    for (const Face& f : faces)
    {
        SCOPED_TRACE(f.code);
        // The kind starts at the value expected for code 99, which shows that an unknown code sets
        // the side to 0 and leaves the kind as it was.
        int side = -1, kind = -7;
        vdm_odb_FaceCode(f.plane, c, f.code, f.elem, &side, &kind);
        EXPECT_EQ(side, f.side);
        EXPECT_EQ(kind, f.kind);
    }
    vis_ConnectEnd(c);
}
// A datum system at angle 0 keeps its axes; turned about z its z axis stays
// and its x axis stays a unit vector in the xy plane; types 1 to 3 carry over.
TEST(VdmOdbHelpers, DatumSystemsBecomeCoordinateSystems)
{
    vsy_HashTable* table = vsy_HashTableBegin();
    // The counter holds the last number in use. Each call raises it and files the new system under
    // the new value, so the first system is found under key 5, not 4.
    int counter = 4;
    vdm_odbapi::DatumCsys datum;
    datum.type = 2;
    datum.origin[0] = 1;
    datum.origin[2] = -2;
    const float axes[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    std::memcpy(datum.axes, axes, sizeof axes);
    vis_CoordSys* plain = vdm_odb_DatumCsys(&counter, table, datum, 2, 0.0);
    EXPECT_EQ(counter, 5);
    void* v = nullptr;
    vsy_HashTableLookup(table, 5, &v);
    EXPECT_EQ(v, plain);
    int type = 0;
    vis_CoordSysInq(plain, &type);
    EXPECT_EQ(type, 2);
    float origin[3], triad[9];
    vis_CoordSysGetOriginTriadf(plain, origin, triad);
    EXPECT_EQ(std::vector<float>(origin, origin + 3), (std::vector<float>{1, 0, -2}));
    EXPECT_EQ(std::vector<float>(triad, triad + 9),
              (std::vector<float>{0, 1, 0, -1, 0, 0, 0, 0, 1}));

    vis_CoordSys* turned = vdm_odb_DatumCsys(&counter, table, datum, 2, 30.0);
    EXPECT_EQ(counter, 6);
    vis_CoordSysGetOriginTriadf(turned, origin, triad);
    EXPECT_NEAR(triad[8], 1.0f, 1e-6);
    EXPECT_NEAR(triad[2], 0.0f, 1e-6);
    EXPECT_NEAR(triad[0] * triad[0] + triad[1] * triad[1], 1.0f, 1e-6);
    // 30 degrees from the original x axis (0, 1, 0)
    EXPECT_NEAR(std::fabs(triad[1]), std::cos(M_PI / 6), 1e-6);
    // The systems are ended one by one before the table, whose entries must not be looked up after
    // this point.
    vis_CoordSysEnd(plain);
    vis_CoordSysEnd(turned);
    vsy_HashTableEnd(table);
}

// The global values of the open: the library type, the maker, the release,
// the title and, with a sector definition, the sectors and the axis.
TEST_F(VdmOdbMesh, GlobalValuesOfTheOpen)
{
    Double d;
    FakeDatabase& db = twoInstances(d);
    // The release is expected as the last word of the version string, so "prod x 2024.2" gives
    // "2024.2".
    db.m_version = "prod x 2024.2";
    db.m_hasSector = true;
    db.m_sector.numSectors = 12;
    // The sector axis comes as two points. The first is kept as the origin in value 11; value 12
    // is the unit direction, here (1, 1, 3) - (1, 1, 1) = (0, 0, 2), scaled to (0, 0, 1).
    const float axis[2][3] = {{1, 1, 1}, {1, 1, 3}};
    std::memcpy(db.m_sector.axis, axis, sizeof axis);
    vdm_ABALib* lib = open("m.odb");
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    vis_GProp* g = ((vdm_abalib_detail::Impl*)lib->impl)->gprop;
    ASSERT_NE(g, nullptr);
    int i = 0;
    vis_GPropValueInteger(g, 2, &i);
    EXPECT_EQ(i, 8);
    vis_GPropValueInteger(g, 10, &i);
    EXPECT_EQ(i, 12);
    char text[256] = "";
    vis_GPropValueString(g, 5, text);
    EXPECT_STREQ(text, "Simulia");
    vis_GPropValueString(g, 6, text);
    EXPECT_STREQ(text, "2024.2");
    vis_GPropValueString(g, 3, text);
    EXPECT_STREQ(text, "two blocks");
    double p[3] = {0, 0, 0};
    vis_GPropValueDouble(g, 11, p);
    EXPECT_EQ(std::vector<double>(p, p + 3), (std::vector<double>{1, 1, 1}));
    vis_GPropValueDouble(g, 12, p);
    EXPECT_EQ(std::vector<double>(p, p + 3), (std::vector<double>{0, 0, 1}));
    vdm_ABALibClose(lib);
}
// An object opened on an axisymmetric frequency database and then on a
// brick model reads the second as a fresh object would: no plane kind,
// analysis or solution type of the first is left behind.
TEST_F(VdmOdbMesh, ASecondOpenStartsWithoutTheKindsOfTheFirst)
{
    Double d;
    FakeDatabase& flat = d.add("flat.odb", "p x 1");
    FakeEntity& f = flat.m_root.addInstance("F");
    f.addNode(1, 0, 0, 0).addNode(2, 1, 0, 0).addNode(3, 1, 1, 0).addNode(4, 0, 1, 0);
    f.addElement(1, "CAX4", {1, 2, 3, 4});
    odbdouble::FakeStep step;
    step.info.name = "Step-1";
    step.info.procedure = "*FREQUENCY";
    step.frames.resize(1);
    flat.m_steps = {step};
    FakeDatabase& solid = d.add("solid.odb", "p x 1");
    FakeEntity& b = solid.m_root.addInstance("B");
    for (int i = 1; i <= 8; i++)
        b.addNode(i, float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1));
    b.addElement(1, "C3D8", {1, 2, 4, 3, 5, 6, 8, 7});

    vdm_ABALib* fresh = open("solid.odb");
    ASSERT_EQ(vdm_ABALibError(fresh), 0);
    // The kinds of a library that has seen only the brick model serve as the reference, copied out
    // before that library is closed. Comparing with them avoids fixing the values themselves in
    // the test.
    const int kinds[3] = {fresh->planekind, fresh->anakind, fresh->soltype};
    vdm_ABALibClose(fresh);

    vdm_ABALib* lib = open("flat.odb");
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    // The first database does set them, so the checks below can fail.
    EXPECT_NE(lib->planekind, kinds[0]);
    // The same object is closed and opened again, which is the point of the test; calling the open
    // helper here would bring in its own library and could not show leftovers.
    vdm_ABALibClose(lib);
    vdm_ABALibSetStatus(lib, 1);
    vdm_ABALibOpen(lib, 0, "solid.odb", VDM_ABALIB_ODB);
    odbtest::Closer closer{lib};
    ASSERT_EQ(vdm_ABALibError(lib), 0);
    EXPECT_EQ(lib->planekind, kinds[0]);
    EXPECT_EQ(lib->anakind, kinds[1]);
    EXPECT_EQ(lib->soltype, kinds[2]);
}
} // namespace test_vdm_odbmesh
