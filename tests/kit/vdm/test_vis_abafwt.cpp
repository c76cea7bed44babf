// ABAQUS input deck writer: heading, node block and element blocks, and the
// deck read back through the kit's input-deck reader.
#include "common/corvex_test_env.h"
#include "kit/kit_test_util.h"
#include "vdm_abafil.h"
#include "vdm_datafun.h"
#include "vis_abafwt.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_cpair.h"
#include "vis_elemdat.h"
#include "vis_eprop.h"
#include "vis_icase.h"
#include "vis_idtran.h"
#include "vis_lcase.h"
#include "vis_mcase.h"
#include "vis_mprop.h"
#include "vis_rcase.h"
#include "vis_tcurve.h"
#include "vis_model.h"
#include "vis_sprop.h"
#include "vis_shape.h"
#include "vis_state.h"
#include "vsy_enum.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <stdio.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_vis_abafwt
{
// Binary mode keeps the bytes as the writer left them, so the exact comparisons also catch a wrong
// line ending. A path that cannot be opened yields an empty string, so a missing deck shows up as
// a text mismatch in the caller.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Holds one grid, one model and every object a test hangs on them, and ends them together. A test
// calls Nodes first, because that sizes the grid, then Elem once per element, then adds sets,
// properties and cases, and finally Write. Nodes and elements are addressed by their 1-based
// position in the grid; the user ids printed in the deck are separate numbers given to Nodes and
// Elem.
struct Fixture
{
    vis_Connect* c = vis_ConnectBegin();
    vis_Model* m = vis_ModelBegin();
    vsy_List* sprops = vsy_ListBegin();
    vis_SProp* sp = nullptr;
    // Count of elements defined so far, which is also the grid index of the latest one. BeamModel
    // relies on that to attach data to the element it has just made.
    int elems = 0;
    // Holds just the tables that Table() created itself, so each is ended once in the destructor.
    std::vector<vsy_HashTable*> tables;
    // Runs parallel to objects: the function at index i ends the object at index i, so the two
    // vectors must always grow together.
    std::vector<void (*)(void*)> enders;
    std::vector<void*> objects;

    // Goes from the leaves to the roots: registered objects first, then the tables that pointed at
    // them, the first solution property, its list, the model and last the grid. The first solution
    // property has its own branch because Step() makes it without registering it through Own, and
    // a test that needs no step leaves it null.
    ~Fixture()
    {
        for (size_t i = 0; i < objects.size(); i++)
            enders[i](objects[i]);
        for (vsy_HashTable* h : tables)
            vsy_HashTableEnd(h);
        if (sp)
            vis_SPropEnd(sp);
        vsy_ListEnd(sprops);
        vis_ModelEnd(m);
        vis_ConnectEnd(c);
    }
    // Registers an object for the destructor and hands the same pointer back, so creation and
    // registration fit in one expression. T is deduced from both arguments, so an end function of
    // another type does not compile; the cast then drops the type so that one vector can hold
    // every kind.
    template <class T> T* Own(T* object, void (*end)(T*))
    {
        objects.push_back(object);
        enders.push_back(reinterpret_cast<void (*)(void*)>(end));
        return object;
    }
    // Gets the model's table for a type, or makes one and attaches it. Since a new table is stored
    // in the model straight away, the next call for that type finds it, and several entries such
    // as node sets 3, 5 and 7 end up in one table.
    vsy_HashTable* Table(int type)
    {
        // The null start is what the test below depends on when the model has no table of this
        // type.
        vsy_HashTable* h = nullptr;
        vis_ModelGetHashTable(m, type, &h);
        if (!h)
        {
            h = vsy_HashTableBegin();
            tables.push_back(h);
            vis_ModelSetHashTable(m, type, h);
        }
        return h;
    }
    // a node (2113) or element (2114) set of indices
    vis_IdTran* Set(int type, int id, const std::vector<int>& ids, const char* name, int kind = 0)
    {
        vis_IdTran* t = Own(vis_IdTranBegin(), vis_IdTranEnd);
        // Members keep the order given here, and the deck shows it: the set {12, 2} is expected as
        // "112,102," and not sorted.
        for (int i : ids)
            vis_IdTranAddId(t, i);
        // A null name leaves the set unnamed, and the writer then builds a name from the table id,
        // for example NODE_SET7 for id 7.
        if (name)
            vis_IdTranSetName(t, name);
        if (kind)
            vis_IdTranSetType(t, kind);
        vsy_HashTableInsert(Table(type), id, t);
        return t;
    }
    // Files a new property of class cls under pid, the number that Elem takes as its own pid to
    // link the two. Each call creates another object, so a test that sets several values keeps the
    // returned pointer instead of calling again with the same pid.
    vis_EProp* Prop(int pid, int cls)
    {
        vis_EProp* ep = Own(vis_EPropBegin(), vis_EPropEnd);
        vis_EPropDef(ep, cls);
        vsy_HashTableInsert(Table(2300), pid, ep);
        return ep;
    }
    // the first solution property, which carries the title and the kind
    vis_SProp* Step()
    {
        // Made on first use and returned unchanged afterwards, so Title, HeatTransfer and Next may
        // come in any order and still share one first entry. A test that calls none of them leaves
        // the model without a list, and its expected deck then has no step section.
        if (!sp)
        {
            sp = vis_SPropBegin();
            vis_SPropDef(sp, 1);
            vsy_ListAppend(sprops, sp);
            // The model gets the list once; entries that Next appends later reach the writer
            // through this same list.
            vis_ModelSetList(m, 2280, sprops);
        }
        return sp;
    }
    // Turns the whole deck into a heat-transfer one through the first solution property: the same
    // hexahedron then becomes DC3D8 where it was C3D8. It must run before Write.
    void HeatTransfer() { vis_SPropSetValuei(Step(), 0, 2); }
    // a further solution property of the given type
    vis_SProp* Next(int type)
    {
        // Makes sure the list already has its first entry, so the new property becomes the second
        // or a later one even if the test has not called Step itself.
        Step();
        vis_SProp* n = Own(vis_SPropBegin(), vis_SPropEnd);
        vis_SPropDef(n, type);
        vsy_ListAppend(sprops, n);
        return n;
    }
    vis_LCase* Load(int id)
    {
        // The grid has to be on the model before the grid function is asked for below, because the
        // load case is given that function. Write attaches the same grid again.
        vis_ModelSetObject(m, 2080, c);
        vis_LCase* lc = Own(vis_LCaseBegin(), vis_LCaseEnd);
        void* gf = nullptr;
        vis_ModelGetObject(m, 2070, &gf);
        vis_LCaseSetObject(lc, 2070, gf);
        vsy_HashTableInsert(Table(2320), id, lc);
        return lc;
    }
    // Sizes the grid and fills in its nodes. ids needs at least as many entries as xyz and each
    // point needs three coordinates, as neither is checked. ne must cover every later Elem call,
    // including the one hidden in HexCube.
    void Nodes(const std::vector<std::vector<double>>& xyz, const std::vector<int>& ids, int ne)
    {
        vis_ConnectDef(c, (int)xyz.size(), ne);
        for (size_t i = 0; i < xyz.size(); i++)
        {
            double x[3] = {xyz[i][0], xyz[i][1], xyz[i][2]};
            vis_ConnectSetCoordsdv(c, (int)i + 1, x);
            // Every node starts with the value 1 here; the node set test overwrites it with 2 to
            // turn one node into a scalar point.
            vis_ConnectSetNodeAssoc(c, 0, (int)i + 1, 1);
            // This is the user id printed in the deck, so position 1 can appear as 101.
            vis_ConnectSetNodeAssoc(c, 10, (int)i + 1, ids[i]);
        }
    }
    // Adds the next element. nodes holds grid positions, not user ids, while uid is the number
    // printed in the deck. As the tests use it, planar 1 is plane strain, 2 plane stress, 3
    // axisymmetric and 0 neither. The vector is taken by value because the grid call wants a
    // pointer to modifiable ints.
    void Elem(int shape, int maxi, std::vector<int> nodes, int cls, int pid, int uid,
              int planar = 0, int spec = 0, int sys = 0, int pins = 0)
    {
        // Incremented before use, so the first element has index 1.
        ++elems;
        vis_ConnectSetTopology(c, elems, shape, maxi, 0, 0);
        vis_ConnectSetElemAssoc(c, 12, elems, spec);
        vis_ConnectSetElemAssoc(c, 4, elems, sys);
        vis_ConnectSetElemAssoc(c, 41, elems, pins);
        // No length goes along with the pointer, so the vector must hold as many nodes as shape
        // and maxi imply: shape 7 takes 8 nodes with maxi 2 and 20 with maxi 3.
        vis_ConnectSetElemNode(c, elems, nodes.data());
        vis_ConnectSetElemAssoc(c, 0, elems, cls);
        vis_ConnectSetElemAssoc(c, 2, elems, pid);
        vis_ConnectSetElemAssoc(c, 10, elems, uid);
        vis_ConnectSetElemAssoc(c, 25, elems, planar);
    }
    void Title(const char* t) { vis_SPropSetValuec(Step(), 19, t); }
    // Attaches the grid, writes the deck and returns its path for reading. The error check is an
    // EXPECT because an ASSERT cannot be used in a function that returns a value; a failed write
    // therefore still goes on to the caller's comparison.
    std::string Write(const corvex_test::TempFolder& tmp)
    {
        vis_ModelSetObject(m, 2080, c);
        const std::string path = tmp.Path("deck.inp");
        vis_ModelWrite(m, 13, path.c_str());
        EXPECT_EQ(vis_ModelError(m), 0);
        return path;
    }
};

// Eight corners of a unit cube and an apex above it.
void Cube(Fixture& f, const std::vector<int>& ids, int ne)
{
    // Positions 1 to 4 run round the face at z = 0 and 5 to 8 round the one at z = 1.5 in the same
    // sense, as a hexahedron needs. Position 9 lies at z = -0.25, which also puts a negative
    // fraction into the node block. ids must have nine entries.
    f.Nodes({{0, 0, 0},
             {1, 0, 0},
             {1, 1, 0},
             {0, 1, 0},
             {0, 0, 1.5},
             {1, 0, 1.5},
             {1, 1, 1.5},
             {0, 1, 1.5},
             {0.5, 0.5, -0.25}},
            ids, ne);
}

// The cube with one solid hexahedron of property pid over its corners.
void HexCube(Fixture& f, const std::vector<int>& ids, int ne, int pid, int uid)
{
    // The grid is sized before the element is added, and this element takes index 1, so elements
    // added by the test start at 2 and ne has to count this one too.
    Cube(f, ids, ne);
    f.Elem(7, 2, {1, 2, 3, 4, 5, 6, 7, 8}, 1, pid, uid);
}

// Compares the complete deck character by character, so it pins the order of the sections, the
// number formats and the rule for merging elements into blocks. Elements 1 to 3 share one block
// because type name and property agree, while property 20 appears twice because its two elements
// have different type names.
TEST(KitABAFwt, GoldenDeck)
{
    corvex_test::TempFolder tmp("abafwt");
    Fixture f;
    HexCube(f, {101, 102, 103, 104, 105, 106, 107, 108, 109}, 9, 10, 1);
    f.Elem(7, 2, {5, 6, 7, 8, 1, 2, 3, 4}, 1, 10, 2); // same block
    f.Elem(5, 2, {1, 2, 3, 4, 9}, 1, 10, 3);          // pyramid: C3D8, apex x4
    f.Elem(3, 2, {1, 2, 3, 4}, 1, 20, 4, 2);          // plane stress
    f.Elem(2, 2, {1, 2, 3}, 1, 20, 5, 1);             // plane strain
    f.Elem(1, 2, {1, 2}, 4, 30, 6);                   // beam
    // It takes up an element index but gets no line, so the expected ids go from 6 straight to 8.
    f.Elem(1, 2, {2, 3}, 2, 40, 7);                   // 2-node shell in 3D: skipped
    f.Elem(1, 2, {3, 4}, 5, 50, 8);                   // truss
    f.Elem(3, 2, {5, 6, 7, 8}, 2, 60, 9);             // shell
    // The line break must vanish: if it were kept, "*END" would stand at the start of a line and
    // be read as a keyword. Joined to "cube" it remains plain heading text.
    f.Title("cube\r\n*END");
    const std::string deck = ReadAll(f.Write(tmp));
    char version[80];
    // The version text comes from the library at run time, so the expected deck holds for
    // whichever release is built.
    vut_versionText(version);
    // In the node lines the sign takes the place of the blank, so -0.25 follows its comma
    // directly. The step at the end exists because Title created a first solution property; no
    // property objects were added, so no section for them is expected.
    const std::string expect = std::string("** ") + version + "\n*HEADING\ncube*END\n" +
                               "** Generated by: " + version + "\n" +
                               "**         Nodes\n"
                               "*NODE, NSET=NALL\n"
                               "101, 0.000000000E+00, 0.000000000E+00, 0.000000000E+00\n"
                               "102, 1.000000000E+00, 0.000000000E+00, 0.000000000E+00\n"
                               "103, 1.000000000E+00, 1.000000000E+00, 0.000000000E+00\n"
                               "104, 0.000000000E+00, 1.000000000E+00, 0.000000000E+00\n"
                               "105, 0.000000000E+00, 0.000000000E+00, 1.500000000E+00\n"
                               "106, 1.000000000E+00, 0.000000000E+00, 1.500000000E+00\n"
                               "107, 1.000000000E+00, 1.000000000E+00, 1.500000000E+00\n"
                               "108, 0.000000000E+00, 1.000000000E+00, 1.500000000E+00\n"
                               "109, 5.000000000E-01, 5.000000000E-01,-2.500000000E-01\n"
                               "**         Elements\n"
                               "*ELEMENT, TYPE=C3D8, ELSET=PID10\n"
                               "1, 101, 102, 103, 104, 105, 106, 107, 108\n"
                               "2, 105, 106, 107, 108, 101, 102, 103, 104\n"
                               "3, 101, 102, 103, 104, 109, 109, 109, 109\n"
                               "*ELEMENT, TYPE=CPS4, ELSET=PID20\n"
                               "4, 101, 102, 103, 104\n"
                               "*ELEMENT, TYPE=CPE3, ELSET=PID20\n"
                               "5, 101, 102, 103\n"
                               "*ELEMENT, TYPE=B31, ELSET=PID30\n"
                               "6, 101, 102\n"
                               "*ELEMENT, TYPE=T3D2, ELSET=PID50\n"
                               "8, 103, 104\n"
                               "*ELEMENT, TYPE=S4R, ELSET=PID60\n"
                               "9, 105, 106, 107, 108\n"
                               "**         Steps\n"
                               "*STEP\n"
                               "*STATIC\n"
                               "*BOUNDARY, OP=NEW\n"
                               "*END STEP\n";
    EXPECT_EQ(deck, expect);
}

// Node ids decide how many nodes go on one data line: 16 up to id 99, 8
// from six digits.
TEST(KitABAFwt, NodesPerDataLine)
{
    // Twenty nodes fill the lines differently. With ids from 80 on, the first line takes 80 to 95
    // and the second the last four. With ids from 123440 on, two lines of eight are used up and
    // four nodes remain.
    struct Case
    {
        int base;
        // The second text ends in a comma in the six-digit case, which shows that a third line
        // follows; in the two-digit case the list ends there without one.
        const char *first, *second;
    } cases[] = {
        {80, "7, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95,",
         " 96, 97, 98, 99"},
        {123440, "7, 123440, 123441, 123442, 123443, 123444, 123445, 123446, 123447,",
         " 123448, 123449, 123450, 123451, 123452, 123453, 123454, 123455,"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.base);
        corvex_test::TempFolder tmp("abafwt");
        Fixture f;
        std::vector<std::vector<double>> xyz;
        std::vector<int> ids, nodes;
        for (int i = 0; i < 20; i++)
        {
            // The points lie on one line, which makes a useless solid but does no harm here, since
            // the test looks at ids and line breaks alone.
            xyz.push_back({(double)i, 0, 0});
            ids.push_back(c.base + i);
            nodes.push_back(i + 1);
        }
        f.Nodes(xyz, ids, 1);
        f.Elem(7, 3, nodes, 1, 1, 7);
        const std::string deck = ReadAll(f.Write(tmp));
        EXPECT_NE(deck.find("*ELEMENT, TYPE=C3D20, ELSET=PID1\n" + std::string(c.first) + "\n" +
                            c.second + "\n"),
                  std::string::npos)
            << deck;
    }
}

// Writes a small mesh and compares what the reader makes of it with the grid it came from. The
// comparison runs over user ids, because the reader may number its nodes and elements in another
// order than the fixture.
TEST(KitABAFwt, ReadBackThroughInputReader)
{
    corvex_test::TempFolder tmp("abafwt");
    Fixture f;
    HexCube(f, {11, 12, 13, 14, 15, 16, 17, 18, 19}, 3, 10, 501);
    f.Elem(4, 2, {1, 2, 4, 9}, 1, 10, 502);
    f.Elem(3, 2, {5, 6, 7, 8}, 2, 20, 503);
    const std::string path = f.Write(tmp);

    // Must exist before the reader runs, so that its messages are caught and can be printed
    // together with the deck if the open fails.
    kittest::ReportCapture capture;
    vdm_ABAFil* p = vdm_ABAFilBegin();
    vdm_ABAFilOpen(p, 0, path.c_str(), VDM_ABAFIL_TYPE);
    std::string said;
    for (const auto& r : capture.reports())
        said += r.name + ": " + r.text + "\n";
    ASSERT_EQ(vdm_ABAFilError(p), 0) << said << ReadAll(path);
    vis_Connect* rc = nullptr;
    vdm_ABAFilGetConnect(p, &rc);
    ASSERT_NE(rc, nullptr);
    int nn = 0, ne = 0;
    vis_ConnectNumber(rc, 1, &nn);
    vis_ConnectNumber(rc, 4, &ne);
    EXPECT_EQ(nn, 9);
    EXPECT_EQ(ne, 3);
    for (int i = 1; i <= 9; i++)
    {
        int idx = 0;
        // Translates user id 10 + i into the reader's own index. A result of 0 means the id was
        // not found, and the ASSERT stops before that value is used as an index.
        vsy_IntHashLookup(vdm_ABAFil_Labels(p, p->nodelabels), 10 + i, &idx);
        ASSERT_GT(idx, 0) << i;
        double a[1][3], b[1][3];
        vis_ConnectCoordsdv(rc, 1, &idx, a);
        vis_ConnectCoordsdv(f.c, 1, &i, b);
        for (int k = 0; k < 3; k++)
            EXPECT_DOUBLE_EQ(a[0][k], b[0][k]) << i;
    }
    for (int e = 1; e <= 3; e++)
    {
        int idx = 0;
        vsy_IntHashLookup(vdm_ABAFil_Labels(p, p->elemlabels), 500 + e, &idx);
        ASSERT_GT(idx, 0) << e;
        // The largest element in this mesh is the hexahedron with 8 nodes, so 27 slots are ample.
        int n = 0, m = 0, ix[27], jx[27];
        vis_ConnectElemNode(rc, idx, &n, ix);
        vis_ConnectElemNode(f.c, e, &m, jx);
        ASSERT_EQ(n, m) << e;
        for (int k = 0; k < n; k++)
        {
            int back = 0;
            // Takes the fixture's node through its user id to the reader's index: position 9 of
            // the tetrahedron is user id 19, and ix[k] must be whatever index the reader gave to
            // 19. Both the choice of nodes and their order are checked that way.
            vsy_IntHashLookup(vdm_ABAFil_Labels(p, p->nodelabels), 10 + jx[k], &back);
            EXPECT_EQ(ix[k], back) << e << " " << k;
        }
    }
    vdm_ABAFilClose(p);
    vdm_ABAFilEnd(p);
}
// The deck library writes a model through its function table (slot 15) to
// the path an Open with status 2 kept; the deck reads back. A path that
// cannot be written is reported under the library's own name.
TEST(KitABAFwt, DeckLibraryWritesTheModelItWasOpenedFor)
{
    corvex_test::TempFolder tmp("abafwt");
    Fixture f;
    HexCube(f, {11, 12, 13, 14, 15, 16, 17, 18, 19}, 1, 10, 501);
    // Fixture::Write is not used here, so the grid has to be attached by hand.
    vis_ModelSetObject(f.m, 2080, f.c);
    struct Case
    {
        // The second path lies in a directory nobody created, so the file cannot be opened for
        // writing.
        std::string path;
        int code;
    } cases[] = {{tmp.Path("lib.inp"), 0}, {tmp.Path("none/lib.inp"), SYS_ERROR_FILE}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.path);
        // A new capture for each path, so the last report in it belongs to this round.
        kittest::ReportCapture rc;
        vdm_ABAFil* w = vdm_ABAFilBegin();
        // The status is set before the open. With it the open succeeds even for the path that
        // cannot be written, and the failure appears when the model is written.
        vdm_ABAFilSetStatus(w, 2);
        vdm_ABAFilOpen(w, 0, k.path.c_str(), VDM_ABAFIL_TYPE);
        ASSERT_EQ(vdm_ABAFilError(w), 0);
        vdm_DataFun* df = vdm_DataFunBegin();
        vdm_ABAFilDataFun(w, df);
        vdm_DataFunWriteModel(df, f.m, 0);
        vdm_DataFunEnd(df);
        // The code is read from the deck object, which outlives the function table ended just
        // above.
        EXPECT_EQ(vdm_ABAFilError(w), k.code);
        vdm_ABAFilClose(w);
        vdm_ABAFilEnd(w);
        if (k.code)
        {
            // Guards the back() calls, which need at least one report. After them the loop moves
            // on, as there is no deck to read back for this path.
            ASSERT_FALSE(rc.reports().empty());
            EXPECT_EQ(rc.reports().back().name, "vdm_ABAFilWriteModel");
            EXPECT_EQ(rc.reports().back().code, k.code);
            continue;
        }
        vdm_ABAFil* r = vdm_ABAFilBegin();
        vdm_ABAFilOpen(r, 0, k.path.c_str(), VDM_ABAFIL_TYPE);
        ASSERT_EQ(vdm_ABAFilError(r), 0) << ReadAll(k.path);
        vis_Connect* c = nullptr;
        vdm_ABAFilGetConnect(r, &c);
        ASSERT_NE(c, nullptr);
        int nn = 0, ne = 0;
        vis_ConnectNumber(c, 1, &nn);
        vis_ConnectNumber(c, 4, &ne);
        EXPECT_EQ(nn, 9);
        EXPECT_EQ(ne, 1);
        vdm_ABAFilClose(r);
        vdm_ABAFilEnd(r);
    }
}

// The frame's failures: no grid function leaves an existing deck alone, an
// unopenable path is reported with the path.
TEST(KitABAFwt, FrameFailures)
{
    corvex_test::TempFolder tmp("abafwt");
    kittest::ReportCapture rc;
    const std::string keep = tmp.Path("keep.inp");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the writer sees the path.
    std::ofstream(keep) << "** earlier\n";
    vis_Model* m = vis_ModelBegin();
    // This model has no grid, so the write must stop with a null-object error that names what is
    // missing.
    vis_ModelWrite(m, 13, keep.c_str());
    EXPECT_EQ(vis_ModelError(m), SYS_ERROR_NULLOBJECT);
    ASSERT_FALSE(rc.reports().empty());
    EXPECT_EQ(rc.reports().front().text, "GridFun");
    // The old text is still there, so the writer must look for the grid before it opens, and
    // thereby empties, the file.
    EXPECT_EQ(ReadAll(keep), "** earlier\n");
    vis_ModelEnd(m);

    Fixture f;
    // Nine nodes and no elements: the grid is present this time, so the path is what must fail.
    Cube(f, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0);
    vis_ModelSetObject(f.m, 2080, f.c);
    const std::string bad = tmp.Path("none/x.inp");
    // Drops the report from the first half, so the non-empty check below proves that a new one
    // arrived.
    rc.clear();
    vis_ModelWrite(f.m, 13, bad.c_str());
    EXPECT_EQ(vis_ModelError(f.m), SYS_ERROR_FILE);
    ASSERT_FALSE(rc.reports().empty());
    EXPECT_EQ(rc.reports().back().text, "path= " + bad);
}
// Text of the deck from its first line that starts with `from`.
std::string From(const std::string& deck, const std::string& from)
{
    // The search takes the first occurrence wherever it stands, so callers pass a text that first
    // appears at the start of a line, such as a section comment. If it is absent the result is
    // empty and the caller's comparison fails with nothing on one side.
    const size_t at = deck.find(from);
    return at == std::string::npos ? std::string() : deck.substr(at);
}

// Text written to a scratch file by fn.
template <class F> std::string Written(F fn)
{
    // Gives writers that need a FILE* somewhere to write without a named file; the system removes
    // it when it is closed.
    FILE* f = tmpfile();
    fn(f);
    std::string out;
    // C requires a repositioning call between writing and reading the same stream, and this one
    // also moves back to the first byte.
    rewind(f);
    // An int, so that EOF stays distinct from every byte value.
    int ch;
    while ((ch = fgetc(f)) != EOF)
        out += (char)ch;
    fclose(f);
    return out;
}

TEST(KitABAFwt, NumberTexts)
{
    // Each text contains a decimal point, so it reads as a real number, and the zero before the
    // point is dropped: -0.25 gives "-.25". Large and small values go over to an exponent, as
    // 1.0e6 does, while 123456.789 stays in plain form. One third is cut to 15 digits.
    struct Case
    {
        double v;
        const char* text;
    } cases[] = {
        {1.5, "1.5"},
        {.001, ".001"},
        {0.0, "0."},
        {1.0e-5, "1.0E-5"},
        {2.0e12, "2.0E+12"},
        {-0.25, "-.25"},
        {200.0, "200."},
        {123456.789, "123456.789"},
        {1.0e6, "1.0E+6"},
        {-1.25e-7, "-1.25E-7"},
        {1.0 / 3.0, ".333333333333333"},
        {2.5e-4, ".00025"},
        {-9.87654321e20, "-9.87654321E+20"},
    };
    for (const Case& c : cases)
    {
        // Much larger than the 16 characters allowed, so a text that is too long fails the length
        // check instead of overrunning the buffer.
        char t[48];
        vis_ABAFwtNumberText(c.v, t);
        EXPECT_STREQ(t, c.text) << c.v;
        // ".333333333333333" has exactly 16 characters, the point and 15 digits, so the table
        // reaches the limit.
        EXPECT_LE(strlen(t), 16u) << c.v;
    }
    const double v[3] = {200.0, 80.0, 0.0};
    // The second argument asks for a comma ahead of the first number, and the last one selects the
    // ending: 1 closes the line, 2 leaves a comma at its end so the data can continue.
    EXPECT_EQ(Written([&](FILE* f) { vis_ABAFwtWriteNumbers(f, 0, 3, v, 1); }), "200., 80., 0.\n");
    EXPECT_EQ(Written([&](FILE* f) { vis_ABAFwtWriteNumbers(f, 1, 2, v, 2); }), ", 200., 80.,\n");
    // Three calls in a row show how a line is put together: a number with its leading comma and a
    // line end, a named parameter, then the comma, blank and line end that close a line.
    EXPECT_EQ(Written(
                  [&](FILE* f)
                  {
                      vis_ABAFwtWriteNumber(f, 1, 1, 20.0);
                      vis_ABAFwtWriteParam(f, "TEMPERATURE", 100.0);
                      vis_ABAFwtWriteCommaEnd(f);
                  }),
              ", 20.\n, TEMPERATURE=100., \n");
}

// A node set of every node names the node block and is not written again;
// names lose dots, commas and control characters; unnamed sets are
// numbered; a set of kind 14 is a node-based surface; an element set of
// exactly one property's elements names that property's block.
TEST(KitABAFwt, NodeSetsSurfacesAndElementSets)
{
    corvex_test::TempFolder tmp("abafwt");
    Fixture f;
    std::vector<std::vector<double>> xyz;
    // all holds the positions 1 to 12, while ids holds the printed numbers 101 to 112.
    std::vector<int> ids, all;
    for (int i = 1; i <= 12; i++)
    {
        xyz.push_back({(double)i, 0, 0});
        ids.push_back(100 + i);
        all.push_back(i);
    }
    f.Nodes(xyz, ids, 3);
    // Position 12 gets no node line but may still belong to a set: the unnamed set below lists it
    // first, as 112.
    vis_ConnectSetNodeAssoc(f.c, 0, 12, 2); // a scalar point
    f.Elem(7, 2, {1, 2, 3, 4, 5, 6, 7, 8}, 1, 3, 501);
    f.Elem(7, 2, {2, 3, 4, 5, 6, 7, 8, 9}, 1, 3, 502);
    f.Elem(7, 2, {3, 4, 5, 6, 7, 8, 9, 10}, 1, 4, 503);
    f.Set(2113, 3, all, "EVERY");
    f.Set(2113, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "a.b");
    f.Set(2113, 7, {12, 2}, nullptr);
    f.Set(2113, 9, {4, 9}, "top", 14);
    // Positions 0 and 40 lie outside the twelve nodes and are dropped, which leaves 101. In the
    // name the line break disappears and the comma becomes an underscore, so "*END" cannot start a
    // line.
    f.Set(2113, 11, {1, 0, 40}, "bad\n*END,x");
    f.Set(2113, 13, {40}, "gone"); // nothing of it left: not written
    // Elements 1 and 2 are exactly those of property 3, so the block is called SOLID3 and the set
    // does not appear again among the element sets.
    f.Set(2114, 2, {1, 2}, "SOLID3");
    // Mixes elements of two properties, so it cannot name a block and is written as a set of its
    // own, in the order given: 503, then 501.
    f.Set(2114, 4, {3, 1}, nullptr);
    const std::string deck = ReadAll(f.Write(tmp));
    EXPECT_NE(deck.find("*NODE, NSET=EVERY\n"), std::string::npos) << deck;
    // The blank after the comma matters: a node line has one, while the set line "112,102," does
    // not, so the member of the set is not mistaken for a node line.
    EXPECT_EQ(deck.find("\n112, "), std::string::npos) << "the scalar point is no node line";
    EXPECT_NE(deck.find("*ELEMENT, TYPE=C3D8, ELSET=SOLID3\n501,"), std::string::npos) << deck;
    EXPECT_NE(deck.find("*ELEMENT, TYPE=C3D8, ELSET=PID4\n503,"), std::string::npos) << deck;
    // Set lines hold eight ids: the ten nodes of a_b fill one line and leave two for the next.
    // Sets 3 and 13 are missing, one because it names the node block and the other because none of
    // its members exist.
    EXPECT_EQ(From(deck, "**         Node sets"), "**         Node sets\n"
                                                  "*NSET, NSET=a_b\n"
                                                  "101,102,103,104,105,106,107,108,\n"
                                                  "109,110,\n"
                                                  "*NSET, NSET=NODE_SET7\n"
                                                  "112,102,\n"
                                                  "*SURFACE, TYPE=NODE, NAME=top\n"
                                                  "104,1.\n"
                                                  "109,1.\n"
                                                  "*NSET, NSET=bad*END_x\n"
                                                  "101,\n"
                                                  "**         Element sets\n"
                                                  "*ELSET, ELSET=ELEM_SET4\n"
                                                  "503,501,\n");
}

// Nodes in DOF systems are gathered per system for *TRANSFORM, in a
// structural deck only.
TEST(KitABAFwt, TransformsOfNodeSystems)
{
    for (int heat : {0, 1})
    {
        SCOPED_TRACE(heat);
        corvex_test::TempFolder tmp("abafwt");
        Fixture f;
        HexCube(f, {101, 102, 103, 104, 105, 106, 107, 108, 109}, 1, 3, 1);
        // Node 1 belongs to system 5 and node 2 to system 2, yet the deck lists CID2 first, so the
        // groups are ordered by system id and not by first use.
        vis_ConnectSetNodeAssoc(f.c, 4, 1, 5);
        vis_ConnectSetNodeAssoc(f.c, 4, 2, 2);
        vis_ConnectSetNodeAssoc(f.c, 4, 3, 5);
        vis_CoordSys* rect = f.Own(vis_CoordSysBegin(), vis_CoordSysEnd);
        vis_CoordSysDef(rect, 1);
        // The triad holds one axis after another. The rectangular transform is written as the
        // first two of them, (0, 1, 0) and (-1, 0, 0).
        const double o0[3] = {0, 0, 0}, t0[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
        vis_CoordSysSetOriginTriad(rect, o0, t0);
        vis_CoordSys* cyl = f.Own(vis_CoordSysBegin(), vis_CoordSysEnd);
        vis_CoordSysDef(cyl, 2);
        // The cylindrical transform is written as two points on its axis: the origin (1, 2, 3) and
        // the origin plus the third axis, (1, 2, 4).
        const double o1[3] = {1, 2, 3}, t1[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        vis_CoordSysSetOriginTriad(cyl, o1, t1);
        vsy_HashTableInsert(f.Table(2100), 2, rect);
        vsy_HashTableInsert(f.Table(2100), 5, cyl);
        if (heat)
            f.HeatTransfer();
        const std::string deck = ReadAll(f.Write(tmp));
        // The text runs up to the heading of the elements, so the check also proves that the
        // transforms come directly before them.
        const std::string block = "**         Transform node sets\n"
                                  "*NSET, NSET=CID2\n"
                                  "102\n"
                                  "*NSET, NSET=CID5\n"
                                  "101,103\n"
                                  "**         Transforms\n"
                                  "*TRANSFORM, NSET=CID2, TYPE=R\n"
                                  "0., 1., 0., -1., 0., 0.\n"
                                  "*TRANSFORM, NSET=CID5, TYPE=C\n"
                                  "1., 2., 3., 1., 2., 4.\n"
                                  "**         Elements\n";
        if (heat)
        {
            EXPECT_EQ(deck.find("TRANSFORM"), std::string::npos) << deck;
            // Confirms that the deck was really written as a heat-transfer one, since the absence
            // of a keyword alone would also hold for an empty file.
            EXPECT_NE(deck.find("*ELEMENT, TYPE=DC3D8, ELSET=PID3\n"), std::string::npos) << deck;
        }
        else
            EXPECT_NE(deck.find(block), std::string::npos) << deck;
    }
}

// One element of each kind: the *ELEMENT line it gets (empty: none at all)
// in a structural and in a heat-transfer deck.
TEST(KitABAFwt, ElementTypeTable)
{
    struct Case
    {
        int shape, maxi;
        std::vector<int> nodes;
        int cls, planar, spec, sys;
        // What must follow "*ELEMENT, " in each kind of deck. The set name depends on the class:
        // springs add the system id, as in PID7_CID3, while a gap without a system adds the
        // element id, as in PID7_ID42, because its direction then comes from the element itself.
        const char *structural, *heat;
    } cases[] = {
        {7,
         2,
         {1, 2, 3, 4, 5, 6, 7, 8},
         1,
         0,
         0,
         0,
         "TYPE=C3D8, ELSET=PID7",
         "TYPE=DC3D8, ELSET=PID7"},
        {2, 2, {1, 2, 3}, 1, 2, 0, 0, "TYPE=CPS3, ELSET=PID7", "TYPE=DC2D3, ELSET=PID7"},
        {2, 2, {1, 2, 3}, 1, 1, 0, 0, "TYPE=CPE3, ELSET=PID7", "TYPE=DC2D3, ELSET=PID7"},
        {2, 2, {1, 2, 3}, 1, 3, 0, 0, "TYPE=CAX3, ELSET=PID7", "TYPE=DCAX3, ELSET=PID7"},
        {1, 2, {1, 2}, 2, 3, 0, 0, "TYPE=SAX1, ELSET=PID7", "TYPE=DSAX1, ELSET=PID7"},
        {1, 2, {1, 2}, 2, 0, 0, 0, "", ""},
        {1, 2, {1, 2}, 3, 0, 0, 0, "", ""},
        {3, 2, {1, 2, 3, 4}, 2, 0, 0, 0, "TYPE=S4R, ELSET=PID7", "TYPE=DS4, ELSET=PID7"},
        {1, 2, {1, 2}, 4, 0, 0, 0, "TYPE=B31, ELSET=PID7", "TYPE=DC1D2, ELSET=PID7"},
        {0, 0, {1}, 9, 0, 0, 0, "TYPE=SPRING1, ELSET=PID7_CID0", "TYPE=SPRING1, ELSET=PID7_CID0"},
        {1,
         2,
         {1, 2},
         9,
         0,
         0,
         3,
         "TYPE=SPRING2, ELSET=PID7_CID3",
         "TYPE=SPRING2, ELSET=PID7_CID3"},
        {1, 2, {1, 2}, 7, 0, 0, 2, "TYPE=GAPUNI, ELSET=PID7_CID2", "TYPE=GAPUNI, ELSET=PID7_CID2"},
        {1, 2, {1, 2}, 7, 0, 0, 0, "TYPE=GAPUNI, ELSET=PID7_ID42", "TYPE=GAPUNI, ELSET=PID7_ID42"},
        {3, 2, {1, 2, 3, 4}, 14, 0, 6, 0, "TYPE=SFM3D4, ELSET=PID7", "TYPE=DS4, ELSET=PHBDY"},
        {3, 2, {1, 2, 3, 4}, 14, 0, 1, 0, "", ""},
        {1, 2, {1, 2}, 11, 0, 0, 0, "", ""},
        {1, 2, {1, 2}, 10, 0, 0, 0, "", ""},
        {1,
         2,
         {1, 2},
         10,
         0,
         2,
         0,
         "TYPE=DCOUP3D, ELSET=PID7_ID42",
         "TYPE=DCOUP3D, ELSET=PID7_ID42"},
    };
    for (const Case& c : cases)
        for (int heat : {0, 1})
        {
            SCOPED_TRACE(::testing::Message() << c.cls << " " << c.shape << " " << c.planar << " "
                                              << c.spec << " heat " << heat);
            corvex_test::TempFolder tmp("abafwt");
            Fixture f;
            // Room for one element and nothing else in the mesh, so any *ELEMENT line found must
            // come from the case under test.
            Cube(f, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 1);
            f.Elem(c.shape, c.maxi, c.nodes, c.cls, 7, 42, c.planar, c.spec, c.sys);
            if (heat)
                f.HeatTransfer();
            const std::string deck = ReadAll(f.Write(tmp));
            const std::string want = heat ? c.heat : c.structural;
            // Builds the data line expected after the keyword line; for nodes {1, 2} it is "42, 1,
            // 2" and a line end.
            std::string line = "42,";
            for (size_t k = 0; k < c.nodes.size(); k++)
                line += " " + std::to_string(c.nodes[k]) + (k + 1 < c.nodes.size() ? "," : "\n");
            if (want.empty())
                EXPECT_EQ(deck.find("*ELEMENT"), std::string::npos) << deck;
            else
                EXPECT_NE(deck.find("*ELEMENT, " + want + "\n" + line), std::string::npos) << deck;
            // Compares two truth values: the special heat set may appear only when the deck is a
            // heat one, the class is 14 and the table expects a line at all.
            EXPECT_EQ(deck.find("PHBDY") != std::string::npos, heat && c.cls == 14 && !want.empty())
                << deck;
        }
}

// A block goes on only for elements of its own type name: a tetrahedron
// after a quadrilateral of the same node count and property, or a plane
// triangle after an axisymmetric one, opens a block of its own.
TEST(KitABAFwt, BlockOpensAgainForAnotherTypeName)
{
    // Each case writes two elements with the same property, and the two texts hold the whole
    // element section, so both a missing and a surplus block header fail.
    struct Case
    {
        int shape1, planar1, shape2, planar2;
        const char *structural, *heat;
    } cases[] = {
        {3, 2, 4, 0,
         "*ELEMENT, TYPE=CPS4, ELSET=PID3\n1, 1, 2, 3, 4\n"
         "*ELEMENT, TYPE=C3D4, ELSET=PID3\n2, 1, 2, 3, 4\n",
         "*ELEMENT, TYPE=DC2D4, ELSET=PID3\n1, 1, 2, 3, 4\n"
         "*ELEMENT, TYPE=DC3D4, ELSET=PID3\n2, 1, 2, 3, 4\n"},
        {2, 3, 2, 2,
         "*ELEMENT, TYPE=CAX3, ELSET=PID3\n1, 1, 2, 3\n"
         "*ELEMENT, TYPE=CPS3, ELSET=PID3\n2, 1, 2, 3\n",
         "*ELEMENT, TYPE=DCAX3, ELSET=PID3\n1, 1, 2, 3\n"
         "*ELEMENT, TYPE=DC2D3, ELSET=PID3\n2, 1, 2, 3\n"},
        // one type name in the heat deck only: one block there
        {2, 2, 2, 1,
         "*ELEMENT, TYPE=CPS3, ELSET=PID3\n1, 1, 2, 3\n"
         "*ELEMENT, TYPE=CPE3, ELSET=PID3\n2, 1, 2, 3\n",
         "*ELEMENT, TYPE=DC2D3, ELSET=PID3\n1, 1, 2, 3\n2, 1, 2, 3\n"},
    };
    for (const Case& c : cases)
        for (int heat : {0, 1})
        {
            SCOPED_TRACE(::testing::Message() << c.shape1 << " " << c.planar1 << " " << c.shape2
                                              << " " << c.planar2 << " heat " << heat);
            corvex_test::TempFolder tmp("abafwt");
            Fixture f;
            Cube(f, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 2);
            // Shape 2 is the triangle and takes three nodes; the other shapes in this table take
            // four.
            const std::vector<int> nodes1 =
                c.shape1 == 2 ? std::vector<int>{1, 2, 3} : std::vector<int>{1, 2, 3, 4};
            const std::vector<int> nodes2 =
                c.shape2 == 2 ? std::vector<int>{1, 2, 3} : std::vector<int>{1, 2, 3, 4};
            f.Elem(c.shape1, 2, nodes1, 1, 3, 1, c.planar1);
            f.Elem(c.shape2, 2, nodes2, 1, 3, 2, c.planar2);
            if (heat)
                f.HeatTransfer();
            std::string deck = From(ReadAll(f.Write(tmp)), "**         Elements\n");
            // Starting at 2 skips the asterisks of the section's own heading. The next pair
            // belongs to the following section comment, because keyword lines have a single
            // asterisk.
            deck = deck.substr(0, deck.find("**", 2)); // the element section alone
            EXPECT_EQ(deck, "**         Elements\n" + std::string(heat ? c.heat : c.structural));
        }
}

// A property's own type name for the shape replaces the computed one.
TEST(KitABAFwt, PropertyTypeNameAndHeatBoundarySection)
{
    corvex_test::TempFolder tmp("abafwt");
    Fixture f;
    Cube(f, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 2);
    // The type names are stored per shape, at 66 plus the shape number; 7 is the shape given to
    // the hexahedron below. A name stored for another shape would not apply to it.
    vis_EPropSetValuec(f.Prop(7, 1), 66 + 7, "C3D8R");
    f.Elem(7, 2, {1, 2, 3, 4, 5, 6, 7, 8}, 1, 7, 1);
    // In a heat-transfer deck this element goes into the set PHBDY, not one named after property
    // 8. That set needs a section and a material, so the deck supplies both right behind the
    // block, with a thickness of 1 and a conductivity of 0.
    f.Elem(3, 2, {1, 2, 3, 4}, 14, 8, 2, 0, 37);
    f.HeatTransfer();
    const std::string deck = ReadAll(f.Write(tmp));
    EXPECT_NE(deck.find("*ELEMENT, TYPE=C3D8R, ELSET=PID7\n1, 1, 2,"), std::string::npos) << deck;
    EXPECT_NE(deck.find("*ELEMENT, TYPE=DS4, ELSET=PHBDY\n2, 1, 2, 3, 4\n"
                        "**         HBDY Section and material\n"
                        "*SHELL SECTION, ELSET=PHBDY, MATERIAL=MHBDY\n"
                        "1.,1\n"
                        "*MATERIAL, NAME=MHBDY\n"
                        "*CONDUCTIVITY, TYPE=ISO\n"
                        "0.,\n"),
              std::string::npos)
        << deck;
}

// A point mass with rotary inertia is a MASS element and, before the next
// element of another class, a ROTARYI element numbered after the largest
// element id. Each run of rotary elements opens its own block, even for
// the property of an earlier run: else it would join the block before.
TEST(KitABAFwt, MassesWithRotaryInertia)
{
    corvex_test::TempFolder tmp("abafwt");
    Fixture f;
    Cube(f, {101, 102, 103, 104, 105, 106, 107, 108, 109}, 5);
    // This property has a mass and an inertia, so each of its elements appears twice, once as MASS
    // under its own id and once as ROTARYI under a new one.
    vis_EProp* ep = f.Prop(5, 13);
    vis_EPropSetValued(ep, 51, 5.0);
    const double inertia[6] = {1, 2, 3, 0, 0, 0};
    vis_EPropSetValuedv(ep, 53, inertia);
    // With an inertia but no mass there is no MASS element, and the ROTARYI element keeps its own
    // id, 605.
    vis_EProp* only = f.Prop(6, 13);
    vis_EPropSetValuedv(only, 53, inertia);
    f.Elem(0, 0, {1}, 13, 5, 601);
    f.Elem(7, 2, {1, 2, 3, 4, 5, 6, 7, 8}, 1, 3, 602);
    f.Elem(0, 0, {9}, 13, 5, 603);
    f.Elem(7, 2, {1, 2, 3, 4, 5, 6, 7, 8}, 1, 3, 604);
    // This is the largest element id in the model, so the additional rotary elements are numbered
    // 606 and 607, although they are written before element 605. Numbering from the ids seen so
    // far would have given 602, which is taken.
    f.Elem(0, 0, {2}, 13, 6, 605);
    const std::string deck = ReadAll(f.Write(tmp));
    // The element sets reopen with each run, but the property section names each set once: PID5
    // has two MASS blocks and a single *MASS entry.
    EXPECT_EQ(From(deck, "**         Elements"), "**         Elements\n"
                                                 "*ELEMENT, TYPE=MASS, ELSET=PID5\n"
                                                 "601, 101\n"
                                                 "*ELEMENT, TYPE=ROTARYI, ELSET=PID5_CID0\n"
                                                 "606,101\n"
                                                 "*ELEMENT, TYPE=C3D8, ELSET=PID3\n"
                                                 "602, 101, 102, 103, 104, 105, 106, 107, 108\n"
                                                 "*ELEMENT, TYPE=MASS, ELSET=PID5\n"
                                                 "603, 109\n"
                                                 "*ELEMENT, TYPE=ROTARYI, ELSET=PID5_CID0\n"
                                                 "607,109\n"
                                                 "*ELEMENT, TYPE=C3D8, ELSET=PID3\n"
                                                 "604, 101, 102, 103, 104, 105, 106, 107, 108\n"
                                                 "*ELEMENT, TYPE=ROTARYI, ELSET=PID6_CID0\n"
                                                 "605, 102\n"
                                                 "**         Element properties\n"
                                                 "*MASS, ELSET=PID5\n"
                                                 "5.,\n"
                                                 "*ROTARY INERTIA, ELSET=PID5_CID0\n"
                                                 "1., 2., 3., 0., 0., 0.\n"
                                                 "*ROTARY INERTIA, ELSET=PID6_CID0\n"
                                                 "1., 2., 3., 0., 0., 0.\n");
}

// Pin flags of beams: bits 3-5 release end 1, bits 9-11 end 2.
TEST(KitABAFwt, BeamEndReleases)
{
    corvex_test::TempFolder tmp("abafwt");
    Fixture f;
    Cube(f, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 3);
    // Bits 3 and 5 are both ends of the range at end 1 and come out as M1-T. Bits 9 and 10 at end
    // 2 come out as M1-M2.
    f.Elem(1, 2, {1, 2}, 4, 3, 11, 0, 0, 0, (1 << 3) | (1 << 5) | (1 << 9) | (1 << 10));
    f.Elem(1, 2, {2, 3}, 4, 3, 12, 0, 0, 0, 7 | (1 << 11)); // bits 0-2 mean nothing
    // Has nothing but the meaningless bits, so element 13 must not appear in the release section.
    f.Elem(1, 2, {3, 4}, 4, 3, 13, 0, 0, 0, 7);
    const std::string deck = ReadAll(f.Write(tmp));
    EXPECT_EQ(From(deck, "**         End releases"), "**         End releases\n"
                                                     "*RELEASE\n"
                                                     "11, S1, M1-T\n"
                                                     "11, S2, M1-M2\n"
                                                     "12, S2, T\n");
}

// An independent reader takes the deck: counts, ids, coordinates and node
// sets.
TEST(KitABAFwt, MeshioReadsTheDeck)
{
    corvex_test::TempFolder tmp("abafwt");
    Fixture f;
    HexCube(f, {11, 12, 13, 14, 15, 16, 17, 18, 19}, 4, 10, 501);
    f.Elem(4, 2, {1, 2, 4, 9}, 1, 10, 502);
    f.Elem(3, 2, {5, 6, 7, 8}, 2, 20, 503);
    f.Elem(1, 2, {1, 9}, 4, 30, 504);
    // This set covers every node and therefore goes on the *NODE line, which is why the expected
    // list of point sets holds tip_set alone.
    f.Set(2113, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}, "ALL");
    // Neither sorted nor free of dots, so it checks order and name together: positions 9, 5, 6
    // come back as the zero-based 8, 4, 5.
    f.Set(2113, 2, {9, 5, 6}, "tip.set");
    f.Set(2114, 3, {2, 3}, "mixed");
    const std::string path = f.Write(tmp);
    std::string out;
    {
        // The program sits in single quotes for the shell, so it must use double quotes
        // throughout. Error output is merged into the normal output, so a missing module or a
        // parse error is visible in the failed comparison.
        const std::string cmd =
            "/usr/bin/python3 -c 'import meshio\n"
            "m=meshio.read(\"" +
            path +
            "\", file_format=\"abaqus\")\n"
            "print(len(m.points), \" \".join(\"%s:%d\" % (b.type, len(b.data)) for b in m.cells))\n"
            "print(\" \".join(\"%g\" % v for v in m.points.reshape(-1)))\n"
            "print(\" \".join(\"%s=%s\" % (k, list(v)) for k, v in sorted(m.point_sets.items())))\n"
            "print(list(m.cells[0].data[0]), list(m.cells[1].data[0]))' 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        char buf[512];
        // fgets returns at most 511 characters at a time; longer lines arrive in pieces and are
        // joined here.
        while (fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    // Node numbers in the last line are zero-based positions, so the tetrahedron on positions 1,
    // 2, 4 and 9 must read 0, 1, 3, 8.
    EXPECT_EQ(out, "9 hexahedron:1 tetra:1 quad:1 line:1\n"
                   "0 0 0 1 0 0 1 1 0 0 1 0 0 0 1.5 1 0 1.5 1 1 1.5 0 1 1.5 0.5 0.5 -0.25\n"
                   "tip_set=[8, 4, 5]\n"
                   "[0, 1, 2, 3, 4, 5, 6, 7] [0, 1, 3, 8]\n");
    const std::string deck = ReadAll(path);
    EXPECT_NE(deck.find("*NODE, NSET=ALL\n"), std::string::npos) << deck;
    // The two elements have different properties, so this set cannot name a block and must be
    // written separately.
    EXPECT_NE(deck.find("*ELSET, ELSET=mixed\n502,503,\n"), std::string::npos) << deck;
}
// A static entry followed by a buckling entry is one step; a type-5 entry
// adds the substructure step; file requests list their names on one line,
// print requests one keyword line per name.
TEST(KitABAFwt, StepsProceduresAndOutputRequests)
{
    // Four entries give four steps, though not one each: the static and buckling entries merge,
    // the type 5 entry yields a frequency step and a substructure step, and the type 4 entry
    // yields the dynamic one. The titles and the NLGEOM flag of the merged step come from its
    // first entry, the eigenvalue data and output requests from its second.
    corvex_test::TempFolder tmp("abafwt");
    Fixture f;
    HexCube(f, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, 3, 1);
    vis_SProp* s1 = f.Step();
    vis_SPropSetValuei(s1, 16, 1);
    vis_SPropSetValuec(s1, 20, "sub");
    vis_SPropSetValuec(s1, 21, "lab");
    vis_SProp* s2 = f.Next(3);
    vis_SPropSetValuei(s2, 1, 4);
    vis_SPropSetValued(s2, 12, 100.0);
    // Interval 0 is expected as FREQUENCY=1000000, whereas the interval 5 set further down is
    // written as it stands.
    vis_SPropSetValuei(s2, 26, 0);
    const int codes[2] = {1, 3};
    // The count goes in before the array it describes. The same two codes are used for file output
    // here and for print output below, so the two layouts can be compared: "U, RF" on one line
    // against one keyword block for each.
    vis_SPropSetValuei(s2, 30, 2);
    vis_SPropSetValueiv(s2, 31, codes);
    vis_SPropSetValuei(s2, 32, 2);
    vis_SPropSetValueiv(s2, 33, codes);
    vis_SProp* s3 = f.Next(5);
    // The number of modes is used twice, in the frequency step and as the range "1,6,1" of the
    // modes selected for the substructure.
    vis_SPropSetValuei(s3, 1, 6);
    vis_SPropSetValuei(s3, 26, 5);
    const int stress[1] = {35};
    vis_SPropSetValuei(s3, 30, 1);
    vis_SPropSetValueiv(s3, 31, stress);
    vis_SProp* s4 = f.Next(4);
    vis_SPropSetValued(s4, 6, 0.5);
    vis_SPropSetValued(s4, 7, 2.0);
    const std::string deck = ReadAll(f.Write(tmp));
    EXPECT_EQ(From(deck, "**         Steps"),
              "**         Steps\n"
              "*STEP, NLGEOM\n"
              "sub\n"
              "lab\n"
              "*BUCKLE\n"
              "4, 1.000000000E+02,\n"
              "*BOUNDARY, OP=NEW\n"
              "*NODE FILE, FREQUENCY=1000000\n"
              "U, RF\n"
              "*NODE PRINT, FREQUENCY=1000000\n"
              "U\n"
              "*NODE PRINT, FREQUENCY=1000000\n"
              "RF\n"
              "*END STEP\n"
              "*STEP\n"
              "*FREQUENCY, EIGENSOLVER=LANCZOS\n"
              "6,,,\n"
              "*BOUNDARY, OP=NEW\n"
              "*EL FILE, FREQUENCY=5, POSITION=NODES\n"
              "S\n"
              "*END STEP\n"
              "*STEP\n"
              "*SUBSTRUCTURE GENERATE, TYPE=Z1, OVERWRITE, MASS MATRIX=YES\n"
              "*RETAINED NODAL DOFS, SORTED=NO\n"
              "*SELECT EIGENMODES,GENERATE\n"
              "1,6,1\n"
              "*SUBSTRUCTURE MATRIX OUTPUT, STIFFNESS=YES, MASS=YES\n"
              "*END STEP\n"
              "*STEP\n"
              "*DYNAMIC\n"
              " 5.000000000E-01, 2.000000000E+00,\n"
              "*BOUNDARY, OP=NEW\n"
              "*END STEP\n");
}

// Loads over three steps: a kind of load the step before had is cleared by
// an empty block, then not named again; shell pressure acts against the
// normal; the set of all elements is model data, written once before the
// steps.
TEST(KitABAFwt, LoadsOfSteps)
{
    // The second step has no nodal force, so its *CLOAD is empty and just clears the first step's.
    // The third step has no load at all: it clears *DLOAD, but does not name *CLOAD again, because
    // the second step had already left it empty.
    corvex_test::TempFolder tmp("abafwt");
    Fixture f;
    HexCube(f, {101, 102, 103, 104, 105, 106, 107, 108, 109}, 2, 3, 1);
    f.Elem(3, 2, {5, 6, 7, 8}, 2, 4, 2);
    vis_LCase* l1 = f.Load(1);
    // The middle component is zero and gets no line, so node 102 is listed for directions 1 and 3.
    const double force[3] = {1.0, 0.0, -2.0};
    vis_LCaseSetConcdv(l1, 2, 1, force);
    const double three[4] = {3, 3, 3, 3}, two[4] = {2, 2, 2, 2};
    // Face 4 of the hexahedron is expected as P5, so the kit's face numbers differ from those in
    // the deck. The equal corner values reduce to the one pressure 3.
    vis_LCaseSetDistdv(l1, 3, 1, 4, 2, three);
    vis_LCaseSetDistdv(l1, 3, 2, 1, 2, two);
    // The centrifugal load is written with the square of the speed, 2 * 2 = 4, followed by a point
    // on the axis, (1, 0, 0), and the unit direction (0, 0, 1).
    const double none[3] = {0, 0, 0}, centre[3] = {1, 0, 0}, spin[3] = {0, 0, 2};
    vis_LCaseSetAcceldv(l1, none, centre, spin, none);
    vis_LCase* l2 = f.Load(2);
    // Gravity is split into a size and a direction: 9.81 and (0, 0, -1).
    const double g[3] = {0, 0, -9.81};
    vis_LCaseSetAcceldv(l2, g, none, none, none);
    vis_SProp* s1 = f.Step();
    vis_SPropSetValuei(s1, 2, 1);
    vis_SPropSetValuei(s1, 3, 1);
    vis_SProp* s2 = f.Next(1);
    vis_SPropSetValuei(s2, 2, 1);
    vis_SPropSetValuei(s2, 3, 2);
    f.Next(1);
    const std::string deck = ReadAll(f.Write(tmp));
    EXPECT_NE(deck.find("**         All elements set\n*ELSET, ELSET=EALL\nPID3\nPID4\n"
                        "**         Steps\n"),
              std::string::npos)
        << deck;
    // The first and the last occurrence are the same one, so the set is defined exactly once
    // although the model has three steps.
    EXPECT_EQ(deck.find("ELSET=EALL"), deck.rfind("ELSET=EALL"));
    EXPECT_EQ(From(deck, "**         Steps"), "**         Steps\n"
                                              "*STEP\n"
                                              "*STATIC\n"
                                              "*BOUNDARY, OP=NEW\n"
                                              "*CLOAD, OP=NEW\n"
                                              "**         Forces and moments\n"
                                              "102, 1, 1.\n"
                                              "102, 3, -2.\n"
                                              "*DLOAD, OP=NEW\n"
                                              "**         Distributed face pressure\n"
                                              "1,P5, 3.\n"
                                              "2,P, -2.\n"
                                              "EALL, CENTRIF, 4., 1., 0., 0., 0., 0., 1.\n"
                                              "*END STEP\n"
                                              "*STEP\n"
                                              "*STATIC\n"
                                              "*BOUNDARY, OP=NEW\n"
                                              "*CLOAD, OP=NEW\n"
                                              "*DLOAD, OP=NEW\n"
                                              ", GRAV, 9.81, 0., 0., -1.\n"
                                              "*END STEP\n"
                                              "*STEP\n"
                                              "*STATIC\n"
                                              "*BOUNDARY, OP=NEW\n"
                                              "*DLOAD, OP=NEW\n"
                                              "*END STEP\n");
}

// Equations and MPC lines name nodes by their user ids, as every other
// line of the deck does.
TEST(KitABAFwt, ConstraintsUseUserIds)
{
    for (int equation : {1, 0})
    {
        SCOPED_TRACE(equation);
        corvex_test::TempFolder tmp("abafwt");
        Fixture f;
        HexCube(f, {101, 102, 103, 104, 105, 106, 107, 108, 109}, 1, 3, 1);
        vis_MCase* mc = f.Own(vis_MCaseBegin(), vis_MCaseEnd);
        // The third term uses tag 7, which must turn into degree of freedom 11 in the equation, as
        // temperature does elsewhere in the deck.
        const int ix[4] = {1, 2, 3, 4}, ig[4] = {1, 2, 7, 1};
        const double c[4] = {1.0, -0.5, 2.0, 4.0};
        // Both rounds hold the two pair constraints below, and this call alone tells them apart.
        // With the equation present the expected section has *EQUATION and no *MPC lines; without
        // it the pairs are written.
        if (equation)
            vis_MCaseSetMPCdv(mc, 1, 4, ix, ig, c, 0.0);
        const int pair[2] = {1, 2}, other[2] = {3, 4};
        // Kind 2 is expected as TIE and kind 5 as BEAM, each with its nodes in the order given.
        vis_MCaseSetCon(mc, 2, 2, pair);
        vis_MCaseSetCon(mc, 3, 5, other);
        vsy_HashTableInsert(f.Table(2550), 4, mc);
        // The first solution property picks the constraint case by its table id, so this 4 must
        // match the key used in the insert above.
        vis_SPropSetValuei(f.Step(), 18, 4);
        const std::string deck = ReadAll(f.Write(tmp));
        const std::string want =
            equation ? "**         multi-point constraints\n*EQUATION\n4\n"
                       "101, 1, 1.000000000E+00,102, 2,-5.000000000E-01,103,11, 2.000000000E+00,\n"
                       "104, 1, 4.000000000E+00\n**         Steps\n"
                     : "**         multi-point constraints\n*MPC\nTIE, 101, 102\nBEAM, 103, 104\n"
                       "**         Steps\n";
        EXPECT_NE(deck.find(want), std::string::npos) << deck;
    }
}

// Faces of solids take their ABAQUS numbers, shells SPOS; names lose dots;
// an unnamed face set is numbered.
TEST(KitABAFwt, ElementFaceSets)
{
    corvex_test::TempFolder tmp("abafwt");
    Fixture f;
    HexCube(f, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 2, 3, 11);
    f.Elem(3, 2, {5, 6, 7, 8}, 2, 4, 12);
    vis_IdTran* named = f.Own(vis_IdTranBegin(), vis_IdTranEnd);
    vis_IdTranSetEntType(named, 4, 3);
    vis_IdTranSetName(named, "load.face");
    vis_IdTranAddId(named, 1);
    vis_IdTranAddId(named, 2);
    // Element 1 is the solid, whose face 4 becomes S5. Element 2 is a shell, whose face 1 becomes
    // SPOS instead of a number.
    vis_IdTranSetEnt(named, 1, 4);
    vis_IdTranSetEnt(named, 2, 1);
    vsy_HashTableInsert(f.Table(2116), 3, named);
    vis_IdTran* bare = f.Own(vis_IdTranBegin(), vis_IdTranEnd);
    vis_IdTranSetEntType(bare, 4, 3);
    vis_IdTranAddId(bare, 1);
    vis_IdTranSetEnt(bare, 1, 6);
    // The table id 7 provides the name ELEMENT_FACE_SET7, since this set was given none.
    vsy_HashTableInsert(f.Table(2116), 7, bare);
    const std::string deck = ReadAll(f.Write(tmp));
    EXPECT_NE(deck.find("**         Element Face sets\n"
                        "*SURFACE, TYPE=ELEMENT, NAME=load_face\n11,S5\n12,SPOS\n"
                        "*SURFACE, TYPE=ELEMENT, NAME=ELEMENT_FACE_SET7\n11,S4\n"),
              std::string::npos)
        << deck;
}
// Sections name their orientation once; shells carry ",1" in a heat
// transfer deck; a beam's elastic line holds E, G and the expansion.
TEST(KitABAFwt, SectionsAndOrientations)
{
    for (int heat : {0, 1})
    {
        SCOPED_TRACE(heat);
        corvex_test::TempFolder tmp("abafwt");
        Fixture f;
        HexCube(f, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 5, 1, 1);
        f.Elem(7, 2, {1, 2, 3, 4, 5, 6, 7, 8}, 1, 2, 2);
        f.Elem(3, 2, {5, 6, 7, 8}, 2, 3, 3);
        f.Elem(1, 2, {1, 2}, 4, 4, 4);
        // The gap runs from position 1 to position 5, straight up in z, which is where the
        // direction 0., 0., 1. on its data line comes from.
        f.Elem(1, 2, {1, 5}, 7, 5, 5);
        vis_CoordSys* cs = f.Own(vis_CoordSysBegin(), vis_CoordSysEnd);
        vis_CoordSysDef(cs, 1);
        const double o[3] = {0, 0, 0}, t[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
        vis_CoordSysSetOriginTriad(cs, o, t);
        vsy_HashTableInsert(f.Table(2100), 4, cs);
        // Both solids use system 4, so the orientation must be written ahead of the first section
        // and merely named by the second.
        for (int pid : {1, 2})
        {
            vis_EProp* solid = f.Prop(pid, 1);
            vis_EPropSetValuei(solid, 0, 7);
            vis_EPropSetValuei(solid, 5, 4);
        }
        vis_EProp* shell = f.Prop(3, 2);
        vis_EPropSetValuei(shell, 0, 7);
        vis_EPropSetValued(shell, 7, 2.5);
        vis_EProp* beam = f.Prop(4, 4);
        vis_EPropSetValuei(beam, 0, 7);
        vis_EPropSetValued(beam, 14, 3.0);
        vis_EProp* gap = f.Prop(5, 7);
        vis_EPropSetValued(gap, 34, 0.1);
        vis_MProp* mp = f.Own(vis_MPropBegin(), vis_MPropEnd);
        vis_MPropDef(mp, 0);
        vis_MPropSetValued(mp, 1, 200.0);
        // With a modulus of 200 and a ratio of 0.25, the shear modulus in the beam's elastic line
        // is 200 / (2 * 1.25) = 80. No expansion is set, hence the 0. after it.
        vis_MPropSetValued(mp, 2, 0.25);
        vsy_HashTableInsert(f.Table(2310), 7, mp);
        if (heat)
            f.HeatTransfer();
        const std::string deck = ReadAll(f.Write(tmp));
        // In a heat-transfer deck the beam has no bending to describe, so it gets a solid section
        // that holds just its area, 3.
        const std::string beamLines =
            heat ? "*SOLID SECTION, ELSET=PID4, MATERIAL=MID7\n3.,\n"
                 : "*BEAM GENERAL SECTION, ELSET=PID4\n3., 0., 0., 0., 0.\n.5773, .5773, .5773\n"
                   "200., 80., 0.\n";
        EXPECT_NE(deck.find("**         Element properties\n"
                            "*ORIENTATION, NAME=MCID4\n0., 1., 0., -1., 0., 0.\n1, 0.\n"
                            "*SOLID SECTION, ELSET=PID1, MATERIAL=MID7, ORIENTATION=MCID4\n"
                            "*SOLID SECTION, ELSET=PID2, MATERIAL=MID7, ORIENTATION=MCID4\n"
                            "*SHELL SECTION, ELSET=PID3, MATERIAL=MID7\n" +
                            std::string(heat ? "2.5,1\n" : "2.5\n") + beamLines +
                            "*GAP, ELSET=PID5_ID5\n.1, 0., 0., 1., 1.,\n"),
                  std::string::npos)
            << deck;
    }
}

// A section names an orientation only where the deck defines one: system 5
// is missing from the table and system 2 is there.
TEST(KitABAFwt, SectionsNameOnlyOrientationsTheDeckDefines)
{
    corvex_test::TempFolder tmp("abafwt");
    Fixture f;
    Cube(f, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 7);
    vis_CoordSys* cs = f.Own(vis_CoordSysBegin(), vis_CoordSysEnd);
    vis_CoordSysDef(cs, 1);
    const double o[3] = {0, 0, 0}, t[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    vis_CoordSysSetOriginTriad(cs, o, t);
    // This is the one system in the table. Whatever refers to system 5 below must be written
    // without an ORIENTATION parameter, as the deck would otherwise name something it does not
    // define.
    vsy_HashTableInsert(f.Table(2100), 2, cs);
    for (int pid : {1, 2})
    {
        vis_EProp* solid = f.Prop(pid, 1);
        vis_EPropSetValuei(solid, 0, 7);
        vis_EPropSetValuei(solid, 5, pid == 1 ? 5 : 2);
    }
    vis_EProp* shell = f.Prop(3, 2);
    vis_EPropSetValuei(shell, 0, 7);
    vis_EPropSetValuei(shell, 5, 5);
    vis_EPropSetValued(shell, 7, 2.5);
    // For springs the system comes from the element and not from the property; the last argument
    // of the Elem calls below gives 5 to the first and 2 to the second.
    for (int pid : {7, 8})
    {
        vis_EProp* spring = f.Prop(pid, 9);
        vis_EPropSetValuei(spring, 49, 1);
        vis_EPropSetValuei(spring, 50, 2);
        vis_EPropSetValued(spring, 47, 10.0);
    }
    const double inertia[6] = {1, 2, 3, 0, 0, 0};
    vis_EPropSetValuedv(f.Prop(9, 13), 53, inertia);
    f.Elem(7, 2, {1, 2, 3, 4, 5, 6, 7, 8}, 1, 1, 1);
    f.Elem(7, 2, {1, 2, 3, 4, 5, 6, 7, 8}, 1, 2, 2);
    f.Elem(3, 2, {5, 6, 7, 8}, 2, 3, 3);
    f.Elem(1, 2, {1, 2}, 9, 7, 4, 0, 0, 5);
    f.Elem(1, 2, {2, 3}, 9, 8, 5, 0, 0, 2);
    // Two elements of one property in different systems need two element sets, so the rotary
    // inertia is written twice, for PID9_CID5 and PID9_CID2.
    f.Elem(0, 0, {4}, 13, 9, 6, 0, 0, 5);
    f.Elem(0, 0, {9}, 13, 9, 7, 0, 0, 2);
    const std::string deck = ReadAll(f.Write(tmp));
    // The set names keep CID5 although that system is missing, because a set name does not refer
    // to an orientation. System 2 is defined twice under two names, MCID2 for the solid and CID2
    // for the spring; the rotary inertia reuses CID2 without defining it again.
    EXPECT_EQ(From(deck, "**         Element properties"),
              "**         Element properties\n"
              "*SOLID SECTION, ELSET=PID1, MATERIAL=MID7\n"
              "*ORIENTATION, NAME=MCID2\n0., 1., 0., -1., 0., 0.\n1, 0.\n"
              "*SOLID SECTION, ELSET=PID2, MATERIAL=MID7, ORIENTATION=MCID2\n"
              "*SHELL SECTION, ELSET=PID3, MATERIAL=MID7\n2.5\n"
              "*SPRING, ELSET=PID7_CID5\n1,2\n10.,\n"
              "*SPRING, ELSET=PID8_CID2, ORIENTATION=CID2\n1,2\n10.,\n"
              "*ORIENTATION, NAME=CID2\n0., 1., 0., -1., 0., 0.\n"
              "*ROTARY INERTIA, ELSET=PID9_CID5\n1., 2., 3., 0., 0., 0.\n"
              "*ROTARY INERTIA, ELSET=PID9_CID2, ORIENTATION=CID2\n"
              "1., 2., 3., 0., 0., 0.\n");
}

// A modulus over temperature gives one elastic line per temperature; a
// constant expansion one line ending ", "; no density block for 0; the
// reference temperature makes initial temperatures.
TEST(KitABAFwt, MaterialsOverTemperature)
{
    corvex_test::TempFolder tmp("abafwt");
    Fixture f;
    HexCube(f, {101, 102, 103, 104, 105, 106, 107, 108, 109}, 2, 1, 1);
    // The truss shares position 8 with the solid and has another material, so the two reference
    // temperatures meet at that node.
    f.Elem(1, 2, {8, 9}, 5, 2, 2);
    vis_EProp* solid = f.Prop(1, 1);
    vis_EPropSetValuei(solid, 0, 3);
    vis_EProp* truss = f.Prop(2, 5);
    vis_EPropSetValuei(truss, 0, 4);
    vis_TCurve* tc = f.Own(vis_TCurveBegin(), vis_TCurveEnd);
    vis_TCurveDef(tc, 0, 1);
    const double temps[2] = {20.0, 100.0}, moduli[2] = {2.0e5, 1.8e5};
    vis_TCurveSetPWLineardv(tc, 2, temps, moduli);
    vsy_HashTableInsert(f.Table(2560), 9, tc);
    vis_MProp* steel = f.Own(vis_MPropBegin(), vis_MPropEnd);
    vis_MPropDef(steel, 0);
    // Links the modulus to curve 9 instead of giving it a value. The ratio stays constant and is
    // repeated on both temperature lines.
    vis_MPropSetValueId(steel, 1, 9);
    vis_MPropSetValued(steel, 2, 0.3);
    vis_MPropSetValued(steel, 4, 1.2e-5);
    vis_MPropSetValued(steel, 0, 0.0);
    vis_MPropSetValued(steel, 6, 293.0);
    vsy_HashTableInsert(f.Table(2310), 3, steel);
    // No modulus and no expansion are set, so this material consists of its density alone.
    vis_MProp* other = f.Own(vis_MPropBegin(), vis_MPropEnd);
    vis_MPropDef(other, 0);
    vis_MPropSetValued(other, 0, 7.8e-9);
    vis_MPropSetValued(other, 6, 300.0);
    vsy_HashTableInsert(f.Table(2310), 4, other);
    const std::string deck = ReadAll(f.Write(tmp));
    // The first reference temperature goes to the set of all nodes, and the nodes of the truss
    // follow with 300. Node 108 belongs to both elements and ends up with the later line, so the
    // order of these lines matters.
    EXPECT_EQ(From(deck, "**         Material properties"),
              "**         Material properties\n"
              "*MATERIAL, NAME=MID3\n"
              "*ELASTIC, TYPE=ISOTROPIC\n"
              "2.0E+5, .3, 20.\n"
              "1.8E+5, .3, 100.\n"
              "*EXPANSION, TYPE=ISO\n"
              "1.2E-5, \n"
              "*MATERIAL, NAME=MID4\n"
              "*DENSITY\n"
              "7.8E-9, \n"
              "**         Initial Temperatures\n"
              "*INITIAL CONDITIONS, TYPE=TEMPERATURE\n"
              "NALL, 293.\n"
              "108, 300.\n"
              "109, 300.\n");
}
// Consecutive fixed tags go as one range line, others one line per tag;
// a prescribed value follows an empty field; temperature is 11.
TEST(KitABAFwt, BoundaryConditions)
{
    corvex_test::TempFolder tmp("abafwt");
    Fixture f;
    HexCube(f, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, 3, 1);
    vis_RCase* rc = f.Own(vis_RCaseBegin(), vis_RCaseEnd);
    const double zero = 0.0, shift = 0.01;
    // Three tags in a row become the single range "1, 1, 3", while the tags 1 and 3 of node 2
    // leave a gap and need a line each.
    for (int tag : {1, 2, 3})
        vis_RCaseSetSPCdv(rc, 1, tag, 1, &zero, 0);
    for (int tag : {1, 3})
        vis_RCaseSetSPCdv(rc, 2, tag, 1, &zero, 0);
    vis_RCaseSetSPCdv(rc, 3, 2, 2, &shift, 0);
    // Tags 7 and 8 follow each other but must not be joined: 7 is written as 11 and 8 stays 8, so
    // a range would fix the wrong freedoms.
    vis_RCaseSetSPCdv(rc, 4, 7, 1, &zero, 0);
    vis_RCaseSetSPCdv(rc, 4, 8, 1, &zero, 0);
    vsy_HashTableInsert(f.Table(2330), 6, rc);
    // Chooses the restraint case with table id 6 for the step; the conditions are then written
    // inside that step, after *STATIC.
    vis_SPropSetValuei(f.Step(), 8, 6);
    const std::string deck = ReadAll(f.Write(tmp));
    EXPECT_NE(
        deck.find("*STATIC\n*BOUNDARY, OP=NEW\n1, 1, 3\n2, 1,\n2, 3,\n3, 2,, .01\n4,11,\n4, 8,\n"
                  "*END STEP\n"),
        std::string::npos)
        << deck;
}

// A contact pair's faces and slave nodes become surfaces; both directions
// give two data lines; the interaction's stiffness table and friction.
TEST(KitABAFwt, ContactPairAndInteraction)
{
    corvex_test::TempFolder tmp("abafwt");
    Fixture f;
    HexCube(f, {11, 12, 13, 14, 15, 16, 17, 18, 19}, 2, 3, 1);
    f.Elem(3, 2, {5, 6, 7, 8}, 2, 4, 2);
    // The contact pair needs the grid function, and the model can hand that out once it has its
    // grid, so the grid is attached long before Write does it.
    vis_ModelSetObject(f.m, 2080, f.c);
    void* gf = nullptr;
    vis_ModelGetObject(f.m, 2070, &gf);
    vis_CPair* cp = f.Own(vis_CPairBegin(), vis_CPairEnd);
    vis_CPairDef(cp, 3, 1);
    vis_CPairSetObject(cp, 2070, gf);
    vis_CPairSetType(cp, 1);
    // The same face numbering as for face sets: face 4 of the solid gives S5 and face 1 of the
    // shell gives SPOS.
    vis_CPairSetMaster(cp, 1, 4);
    vis_CPairSetMaster(cp, 2, 1);
    // A zero value leaves the second field blank in the surface, as in "15, ", while the 2.5 of
    // the next node is written out.
    vis_CPairSetSlaveNodedv(cp, 5, 0.0);
    vis_CPairSetSlaveNodedv(cp, 6, 2.5);
    vis_CPairSetValuei(cp, 7, 1);
    // Ties the pair to property 9 below. The interaction is nevertheless named after the pair,
    // CPAIR1.
    vis_CPairSetValuei(cp, 0, 9);
    vsy_HashTableInsert(f.Table(2600), 1, cp);
    vis_EProp* ep = f.Prop(9, 14);
    // The last two rows of the table show this stiffness: the pressure rises from .5 to 100.5
    // while the overclosure rises from .5 to 1.5, that is by 100 over one unit.
    vis_EPropSetValued(ep, 36, 100.0);
    vis_EPropSetValued(ep, 37, 1.0);
    vis_EPropSetValued(ep, 34, 0.5);
    // Both friction values are equal and appear once in the deck.
    vis_EPropSetValued(ep, 39, 0.3);
    vis_EPropSetValued(ep, 40, 0.3);
    const std::string deck = ReadAll(f.Write(tmp));
    EXPECT_EQ(From(deck, "**         Contact pair"),
              "**         Contact pair, Co-simulation and Tie\n"
              "*SURFACE, TYPE=ELEMENT, NAME=MASTER1\n"
              "1,S5\n"
              "2,SPOS\n"
              "*SURFACE, TYPE=NODE, NAME=SLAVE1\n"
              "15, \n"
              "16, 2.5\n"
              "*CONTACT PAIR, INTERACTION=CPAIR1\n"
              "SLAVE1, MASTER1\n"
              "MASTER1, SLAVE1\n"
              "*SURFACE INTERACTION, NAME=CPAIR1\n"
              "*SURFACE BEHAVIOR, PRESSURE-OVERCLOSURE=TABULAR\n"
              "0., 0.\n"
              ".5, .5\n"
              "100.5, 1.5\n"
              "*FRICTION\n"
              ".3,\n");
}
// Rigid elements become couplings: the first node the reference, the
// others the surface, a node set of exactly those nodes named instead of
// a surface of its own; masks pick the constrained degrees of freedom.
TEST(KitABAFwt, Couplings)
{
    corvex_test::TempFolder tmp("abafwt");
    Fixture f;
    Cube(f, {11, 12, 13, 14, 15, 16, 17, 18, 19}, 4);
    // Position 9 comes first and becomes REF NODE=19. Without a property the six degrees of
    // freedom are listed one by one.
    f.Elem(1, 3, {9, 1, 2}, 10, 0, 1);       // kinematic, no property
    f.Elem(1, 3, {9, 3, 4}, 10, 5, 2);       // kinematic, mask 63
    f.Elem(1, 3, {9, 5, 6}, 10, 6, 3, 0, 4); // distributing
    f.Elem(7, 2, {1, 2, 3, 4, 5, 6, 7, 8}, 1, 3, 4);
    // 63 has the six lowest bits set, one for each degree of freedom. A full mask is expected as
    // an empty data line, which leaves the keyword's default in force.
    vis_EPropSetValuei(f.Prop(5, 10), 59, 63);
    vis_EProp* dist = f.Prop(6, 10);
    vis_EPropSetValuei(dist, 83, 2); // two weights
    // 7 has the three lowest bits set, which is the range " 1, 3" in the deck.
    const int dofs[2] = {7, 7};
    vis_EPropSetValueiv(dist, 86, dofs);
    const int couple[2] = {0, 63};
    vis_EPropSetValueiv(dist, 85, couple);
    // Holds exactly the surface nodes of the distributing element, so the coupling names this set,
    // with its dot replaced, and no COUP_SURF_3 is written.
    f.Set(2113, 4, {5, 6}, "top.pair");
    const std::string deck = ReadAll(f.Write(tmp));
    // Distributing couplings come before kinematic ones, although their element is third in the
    // mesh.
    EXPECT_NE(deck.find("**         Distributing couplings\n"
                        "*COUPLING, CONSTRAINT NAME=COUP_ELEM_3, REF NODE=19, SURFACE=top_pair\n"
                        "*DISTRIBUTING, WEIGHTING METHOD=UNIFORM, COUPLING=STRUCTURAL\n"
                        " 1, 3\n"
                        "**         Kinematic couplings\n"
                        "*SURFACE, TYPE=NODE, NAME=COUP_SURF_1\n"
                        "11, 1.000000\n"
                        "12, 1.000000\n"
                        "*COUPLING, CONSTRAINT NAME=COUP_ELEM_1, REF NODE=19, SURFACE=COUP_SURF_1\n"
                        "*KINEMATIC\n"
                        " 1, 1\n 2, 2\n 3, 3\n 4, 4\n 5, 5\n 6, 6\n"
                        "*SURFACE, TYPE=NODE, NAME=COUP_SURF_2\n"
                        "13, 1.000000\n"
                        "14, 1.000000\n"
                        "*COUPLING, CONSTRAINT NAME=COUP_ELEM_2, REF NODE=19, SURFACE=COUP_SURF_2\n"
                        "*KINEMATIC\n"
                        "\n"),
              std::string::npos)
        << deck;
    EXPECT_EQ(deck.find("*ELEMENT, TYPE=DCOUP"), std::string::npos) << deck;
}
// A coupling whose surface is the face of a polygon of many nodes is named
// by the face set holding that face.
TEST(KitABAFwt, CouplingOnAFaceOfManyNodesNamesItsFaceSet)
{
    corvex_test::TempFolder tmp("abafwt");
    Fixture f;
    const int n = 70;
    std::vector<std::vector<double>> xyz;
    // The reference node n + 1 must stand first in the coupling, so it is put in before the loop
    // adds the rim nodes.
    std::vector<int> ids, polygon, coupling = {n + 1};
    for (int k = 0; k < n; k++)
    {
        const double a = 2 * 3.14159265358979 * k / n;
        xyz.push_back({cos(a), sin(a), 0});
        ids.push_back(k + 1);
        polygon.push_back(k + 1);
        coupling.push_back(k + 1);
    }
    // The reference node lies above the centre of the circle and is not part of the polygon, so
    // the other 70 nodes of the coupling match the face exactly.
    xyz.push_back({0, 0, 1});
    ids.push_back(n + 1);
    polygon.push_back(1); // the loop closes on its first node
    f.Nodes(xyz, ids, 2);
    f.Elem(SYS_SHAPE_POLYGON, n + 1, polygon, 2, 3, 1);
    f.Elem(1, n + 1, coupling, 10, 0, 2); // kinematic
    // Set() files the element list, and the two calls below turn it into a set of faces: element 1
    // with its face 1, the polygon itself.
    vis_IdTran* rim = f.Set(2116, 1, {1}, "RIM");
    vis_IdTranSetEntType(rim, SYS_ELEM, SYS_FACE);
    vis_IdTranSetEnt(rim, 1, 1);
    const std::string deck = ReadAll(f.Write(tmp));
    EXPECT_NE(deck.find("*COUPLING, CONSTRAINT NAME=COUP_ELEM_2, REF NODE=71, SURFACE=RIM\n"),
              std::string::npos)
        << deck;
}
// A deck of every block the model holds goes back through the kit's deck
// reader: counts, and the sets among its datasets.
TEST(KitABAFwt, FullDeckReadBackThroughInputReader)
{
    corvex_test::TempFolder tmp("abafwt");
    Fixture f;
    HexCube(f, {11, 12, 13, 14, 15, 16, 17, 18, 19}, 3, 3, 1);
    f.Elem(3, 2, {5, 6, 7, 8}, 2, 4, 2);
    f.Elem(1, 2, {1, 9}, 4, 5, 3);
    f.Set(2113, 2, {9, 5, 6}, "tip.set");
    f.Set(2114, 3, {1, 2}, "both");
    vis_EPropSetValuei(f.Prop(3, 1), 0, 7);
    vis_EProp* shell = f.Prop(4, 2);
    vis_EPropSetValuei(shell, 0, 7);
    vis_EPropSetValued(shell, 7, 0.5);
    vis_EProp* beam = f.Prop(5, 4);
    vis_EPropSetValuei(beam, 0, 7);
    vis_EPropSetValued(beam, 14, 2.0);
    vis_MProp* mp = f.Own(vis_MPropBegin(), vis_MPropEnd);
    vis_MPropDef(mp, 0);
    vis_MPropSetValued(mp, 1, 200.0);
    vis_MPropSetValued(mp, 2, 0.3);
    vis_MPropSetValued(mp, 0, 7.8e-9);
    vsy_HashTableInsert(f.Table(2310), 7, mp);
    vis_RCase* rc = f.Own(vis_RCaseBegin(), vis_RCaseEnd);
    const double zero = 0.0;
    for (int tag : {1, 2, 3})
        vis_RCaseSetSPCdv(rc, 1, tag, 1, &zero, 0);
    vsy_HashTableInsert(f.Table(2330), 1, rc);
    // Load attaches the grid and fetches the grid function, so it comes after the mesh has been
    // built.
    vis_LCase* lc = f.Load(1);
    const double force[3] = {0.0, 0.0, -5.0};
    vis_LCaseSetConcdv(lc, 7, 1, force);
    vis_SProp* sp = f.Step();
    // The step refers to its restraint and load cases by table id; both are 1 here, and the reader
    // must then report one dataset of each for step 1.
    vis_SPropSetValuei(sp, 8, 1);
    vis_SPropSetValuei(sp, 2, 1);
    vis_SPropSetValuei(sp, 3, 1);
    const std::string path = f.Write(tmp);

    kittest::ReportCapture capture;
    vdm_ABAFil* p = vdm_ABAFilBegin();
    vdm_ABAFilOpen(p, 0, path.c_str(), VDM_ABAFIL_TYPE);
    std::string said;
    for (const auto& r : capture.reports())
        said += r.name + ": " + r.text + "\n";
    ASSERT_EQ(vdm_ABAFilError(p), 0) << said << ReadAll(path);
    int nn = 0, ne = 0;
    vdm_ABAFilGetNumEntities(p, 1, &nn);
    vdm_ABAFilGetNumEntities(p, 4, &ne);
    EXPECT_EQ(nn, 9);
    EXPECT_EQ(ne, 3);
    int nd = 0;
    vdm_ABAFilNumDataset(p, &nd);
    std::string names;
    for (int i = 0; i < nd; i++)
    {
        // Cleared for each dataset, so a name from the round before cannot linger.
        char name[256] = {0};
        int64_t lrec = 0;
        int nrow = 0, ncol = 0, type = 0;
        vdm_ABAFilInqDataset(p, i, name, &lrec, &nrow, &ncol, &type);
        // The line end after each name lets the searches below match whole names, so ":2" is not
        // found inside ":21". The very first name has no line end before it and so cannot match;
        // the wanted ones have to come later.
        names += std::string(name) + "\n";
    }
    // NALL and tip_set; the three property sets and "both"; the step's
    // material, restraint and load
    for (const char* want : {"\nSET.NODE.T:2\n", "\nSET.ELEM.T:4\n", "\nMATL.T\n",
                             "\nREST.TAG.T:1\n", "\nLOAD.CONC.N:1\n"})
        EXPECT_NE(names.find(want), std::string::npos) << want << names;
    // One number beyond the expected count must be absent, which turns the "at least" of the
    // searches above into an exact number of sets.
    EXPECT_EQ(names.find("\nSET.NODE.T:3\n"), std::string::npos) << names;
    EXPECT_EQ(names.find("\nSET.ELEM.T:5\n"), std::string::npos) << names;
    vdm_ABAFilClose(p);
    vdm_ABAFilEnd(p);
}
// Heat loads of a heat-transfer deck: face flux of a solid, edge flux and
// convection of a plane solid, element heat generation; no temperature
// block in a heat-transfer deck.
TEST(KitABAFwt, HeatLoads)
{
    corvex_test::TempFolder tmp("abafwt");
    Fixture f;
    HexCube(f, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 2, 3, 1);
    // A plane stress element, so its edge loads can be written as loads on numbered element sides.
    // Shell edges need nodal loads instead, as the next test shows.
    f.Elem(3, 2, {1, 2, 3, 4}, 1, 4, 2, 2);
    f.HeatTransfer();
    vis_LCase* lc = f.Load(1);
    // The film values come in pairs for each node, the coefficient 10 and the outside temperature
    // 300; equal pairs collapse into the single line "2,F1, 10., 300.".
    const double q[4] = {7, 7, 7, 7}, edge[2] = {2, 2}, film[4] = {10, 300, 10, 300};
    vis_LCaseSetDistdv(lc, 3, 1, 6, 5, q);
    vis_LCaseSetDistdv(lc, 2, 2, 3, 5, edge);
    vis_LCaseSetDistdv(lc, 2, 2, 1, 6, film);
    const double gen[8] = {4, 4, 4, 4, 4, 4, 4, 4}, temp[1] = {20};
    vis_LCaseSetElemdv(lc, 1, 2, gen);
    // A nodal temperature is put in on purpose, since the missing *TEMPERATURE block would prove
    // nothing if the model had none.
    vis_LCaseSetConcdv(lc, 3, 4, temp);
    vis_SProp* sp = f.Step();
    vis_SPropSetValuei(sp, 2, 1);
    vis_SPropSetValuei(sp, 3, 1);
    const std::string deck = ReadAll(f.Write(tmp));
    EXPECT_EQ(deck.find("*TEMPERATURE"), std::string::npos) << deck;
    EXPECT_NE(deck.find("*DFLUX, OP=NEW\n"
                        "**         Distributed face flux\n1,S4, 7.\n"
                        "**         Distributed edge flux\n2,S3, 2.\n"
                        "**         Distributed element heat generation\n1,BF, 4.\n"
                        "*FILM, OP=NEW\n"
                        "**         Distributed edge convection\n2,F1, 10., 300.\n"),
              std::string::npos)
        << deck;
}
// Heat flux and convection on shell edges go as nodal fluxes and films:
// the flux's consistent nodal shares summed a node, the film with each
// node's share of the edge area.
TEST(KitABAFwt, ShellEdgeHeatLoadsAsNodalFluxesAndFilms)
{
    corvex_test::TempFolder tmp("abafwt");
    Fixture f;
    Cube(f, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 1);
    f.Elem(3, 2, {1, 2, 3, 4}, 2, 4, 1); // a shell on the unit square
    // The thickness enters the film areas: an edge of length 1 has an area of .5, so each of its
    // two nodes gets .25.
    vis_EPropSetValued(f.Prop(4, 2), 7, 0.5);
    f.HeatTransfer();
    vis_LCase* lc = f.Load(1);
    const double two[2] = {2, 2}, four[2] = {4, 4}, film[4] = {10, 300, 10, 300};
    // A flux of 2 over an edge of length 1 puts 1 on node 1 and 1 on node 2. The flux of 4 on the
    // next edge adds 2 to node 2 and puts 2 on node 3, hence the expected 1, 3 and 2.
    vis_LCaseSetDistdv(lc, 2, 1, 1, 5, two);
    vis_LCaseSetDistdv(lc, 2, 1, 2, 5, four);
    vis_LCaseSetDistdv(lc, 2, 1, 3, 6, film);
    vis_SProp* sp = f.Step();
    vis_SPropSetValuei(sp, 2, 1);
    vis_SPropSetValuei(sp, 3, 1);
    const std::string deck = ReadAll(f.Write(tmp));
    EXPECT_NE(deck.find("*CFLUX, OP=NEW\n"
                        "**         Distributed edge heat flux\n1,11, 1.\n2,11, 3.\n3,11, 2.\n"
                        "*CFILM, OP=NEW\n"
                        "**         Distributed edge heat convection\n"
                        "3, .25, 10., 300.\n4, .25, 10., 300.\n"),
              std::string::npos)
        << deck;
}

// A second load case of the step without shell edge loads writes its own
// loads only, not a comment line of the first case's kind.
TEST(KitABAFwt, CaseWithoutShellEdgeLoadsHasNoCommentOfThem)
{
    corvex_test::TempFolder tmp("abafwt");
    Fixture f;
    Cube(f, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 1);
    f.Elem(3, 2, {1, 2, 3, 4}, 2, 4, 1);
    vis_EPropSetValued(f.Prop(4, 2), 7, 0.5);
    f.HeatTransfer();
    const double two[2] = {2, 2}, film[4] = {10, 300, 10, 300}, heat[1] = {5};
    vis_LCase* first = f.Load(1);
    vis_LCaseSetDistdv(first, 2, 1, 1, 5, two);
    vis_LCaseSetDistdv(first, 2, 1, 3, 6, film);
    // The second case carries just a nodal heat source. Its line must follow the first case's
    // fluxes within the same *CFLUX block, under its own comment.
    vis_LCase* second = f.Load(2);
    vis_LCaseSetConcdv(second, 4, 3, heat);
    vis_SProp* sp = f.Step();
    // The number of load cases goes in first and the array of their ids follows, so one step takes
    // both.
    vis_SPropSetValuei(sp, 2, 2);
    const int ids[2] = {1, 2};
    vis_SPropSetValueiv(sp, 3, ids);
    const std::string deck = ReadAll(f.Write(tmp));
    // The asterisk at the end requires that a keyword or comment line comes right after the two
    // film lines, so the second case cannot have added a film of its own.
    EXPECT_NE(deck.find("*CFLUX, OP=NEW\n"
                        "**         Distributed edge heat flux\n1,11, 1.\n2,11, 1.\n"
                        "**         Heat source\n4,11, 5.\n"
                        "*CFILM, OP=NEW\n"
                        "**         Distributed edge heat convection\n"
                        "3, .25, 10., 300.\n4, .25, 10., 300.\n*"),
              std::string::npos)
        << deck;
}

// A shell whose element carries its own nodal thicknesses declares them on
// its section, which then holds 0, and the nodes list theirs.
TEST(KitABAFwt, NodalThicknessesOfShells)
{
    corvex_test::TempFolder tmp("abafwt");
    Fixture f;
    Cube(f, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 2);
    f.Elem(3, 2, {1, 2, 3, 4}, 2, 4, 1);
    f.Elem(3, 2, {5, 6, 7, 8}, 2, 5, 2);
    // This thickness must not reach the deck: element 1 has its own nodal values, so its section
    // holds 0. The .75 of the other property stays, because element 2 gets no such values.
    vis_EPropSetValued(f.Prop(4, 2), 7, 0.5);
    vis_EPropSetValued(f.Prop(5, 2), 7, 0.75);
    vis_ElemDat* ed = f.Own(vis_ElemDatBegin(), vis_ElemDatEnd);
    vis_ElemDatPre(ed, 4);
    vis_ElemDatDef(ed, 2, 4, 1, 0);
    void* gf = nullptr;
    // The grid goes on the model before the grid function is fetched for the element data.
    vis_ModelSetObject(f.m, 2080, f.c);
    vis_ModelGetObject(f.m, 2070, &gf);
    vis_ElemDatSetObject(ed, 2070, gf);
    const double own[4] = {0.1, 0.2, 0.3, 0.4};
    vis_ElemDatSetDatadv(ed, 1, 0, own);
    vsy_HashTableInsert(f.Table(2540), 2, ed);
    vis_SProp* sp = f.Step();
    vis_SPropSetValuei(sp, 2, 1);
    const std::string deck = ReadAll(f.Write(tmp));
    EXPECT_NE(deck.find("ELSET=PID4, MATERIAL=MID0, NODAL THICKNESS\n0.\n"), std::string::npos)
        << deck;
    EXPECT_NE(deck.find("ELSET=PID5, MATERIAL=MID0\n.75\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("*NODAL THICKNESS\n1, .1\n2, .2\n3, .3\n4, .4\n*"), std::string::npos)
        << deck;
}

// The only initial-condition case of the model gives temperatures and
// velocities node by node.
TEST(KitABAFwt, InitialConditions)
{
    corvex_test::TempFolder tmp("abafwt");
    Fixture f;
    HexCube(f, {11, 12, 13, 14, 15, 16, 17, 18, 19}, 1, 3, 1);
    vis_ICase* ic = f.Own(vis_ICaseBegin(), vis_ICaseEnd);
    const int seven[1] = {7}, vel[2] = {1, 3};
    const double hot[1] = {300.0}, v[2] = {2.5, -1.0};
    // Position 2 is user id 12. The tag 7 sends the value to the temperature block, while the tags
    // 1 and 3 below go to the velocity block with one line each.
    vis_ICaseSetSPVdv(ic, 2, 1, 1, seven, hot);
    vis_ICaseSetSPVdv(ic, 4, 2, 2, vel, v);
    vsy_HashTableInsert(f.Table(2340), 5, ic);
    const std::string deck = ReadAll(f.Write(tmp));
    EXPECT_EQ(From(deck, "**         Initial Conditions"), "**         Initial Conditions\n"
                                                           "*INITIAL CONDITIONS, TYPE=TEMPERATURE\n"
                                                           "12, 300.\n"
                                                           "*INITIAL CONDITIONS, TYPE=VELOCITY\n"
                                                           "14,1, 2.5\n"
                                                           "14,3, -1.\n");
}
// From the line starting with the keyword up to the next keyword line.
std::string Block(const std::string& deck, const std::string& keyword)
{
    // Returns an empty string when the keyword is missing. The search for a line end followed by
    // an asterisk passes over the keyword's own asterisk at position 0, and the + 1 keeps the line
    // end of the last data line.
    const std::string rest = From(deck, keyword);
    const size_t end = rest.find("\n*");
    return end == std::string::npos ? rest : rest.substr(0, end + 1);
}

// Beams along x, y and a line off the origin, with elements that must give
// no normal; key 28 holds the element-system vectors.
struct BeamModel
{
    Fixture f;
    // Registered with the fixture, which ends it; this pointer is just for adding data.
    vis_ElemDat* ed = nullptr;

    // perNode decides whether an element holds one vector or one for each node, and it is fixed
    // here for all six elements. A test that needs both kinds has to build two models.
    BeamModel(bool perNode)
    {
        // Positions 1, 2 and 6 lie on the x axis, 2 to 3 runs along y, and 4 to 5 is parallel to x
        // at y = 5, where a point and a direction give different results.
        f.Nodes({{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 5, 0}, {2, 5, 0}, {4, 0, 0}},
                {101, 102, 103, 104, 105, 106}, 6);
        f.Prop(3, 4);
        f.Prop(5, 5);
        ed = f.Own(vis_ElemDatBegin(), vis_ElemDatEnd);
        vis_ElemDatPre(ed, 4);
        vis_ElemDatDef(ed, 6, 4, perNode ? 1 : 0, 1);
        void* gf = nullptr;
        vis_ModelSetObject(f.m, 2080, f.c);
        vis_ModelGetObject(f.m, 2070, &gf);
        vis_ElemDatSetObject(ed, 2070, gf);
        vsy_HashTableInsert(f.Table(2540), 28, ed);
    }
    // a 2-node element of class cls and property pid with its vectors
    void Beam(int a, int b, int cls, int pid, int uid, int code, std::vector<double> vec)
    {
        // The code goes in as the element's system, the same argument that holds a system id
        // elsewhere; the negative codes select the rule for the vector.
        f.Elem(1, 2, {a, b}, cls, pid, uid, 0, 0, code);
        // An empty vector leaves the element without data, which is a case of its own. The index
        // is that of the element just added, so this must follow the Elem call.
        if (!vec.empty())
            vis_ElemDatSetDatadv(ed, f.elems, 0, vec.data());
    }
};

// The normal at each node is the third axis of the beam's own system: a
// vector beside the axis (-4), a point the second axis heads for (-2, the
// beam off the origin), a vector per node (-8); no line for a vector along
// the axis, a system from the geometry alone, no vector or a truss.
TEST(KitABAFwt, BeamNormalsFromElementSystems)
{
    struct Case
    {
        int a, b, cls, code;
        bool perNode;
        std::vector<double> vec;
        const char* lines; // the block, "" for none
    };
    // The normal is the beam axis crossed with the second axis. In the first case x cross y gives
    // z. In the third the point (1, 3, 0) lies below the beam at y = 5, so the second axis is -y
    // and the normal -z; taken as a direction, it would have given +z. In the fourth the second
    // node has z as its vector, and x cross z gives -y.
    const Case cases[] = {
        {1, 2, 4, -4, false, {0, 1, 0}, "11,101, 0., 0., 1.\n11,102, 0., 0., 1.\n"},
        {2, 3, 4, -4, false, {0, 0, 2}, "11,102, 1., 0., 0.\n11,103, 1., 0., 0.\n"},
        {4, 5, 4, -2, false, {1, 3, 0}, "11,104, 0., 0., -1.\n11,105, 0., 0., -1.\n"},
        {1, 2, 4, -8, true, {0, 1, 0, 0, 0, 1}, "11,101, 0., 0., 1.\n11,102, 0., -1., 0.\n"},
        {2, 6, 4, -4, false, {3, 0, 0}, ""},
        {1, 2, 4, -3, false, {0, 1, 0}, ""},
        {1, 2, 4, 0, false, {0, 1, 0}, ""},
        {1, 2, 4, -4, false, {}, ""},
        {1, 2, 5, -4, false, {0, 1, 0}, ""},
    };
    for (const Case& c : cases)
    {
        corvex_test::TempFolder tmp("abafwt");
        BeamModel bm(c.perNode);
        // The property must fit the class: 3 was set up for class 4 and 5 for class 5.
        bm.Beam(c.a, c.b, c.cls, c.cls == 4 ? 3 : 5, 11, c.code, c.vec);
        const std::string deck = ReadAll(bm.f.Write(tmp));
        const std::string block = Block(deck, "*NORMAL, TYPE=ELEMENT\n");
        // An empty text means that no normal may appear anywhere in the deck, not merely that the
        // block has no lines.
        if (c.lines[0])
            EXPECT_EQ(block, std::string("*NORMAL, TYPE=ELEMENT\n") + c.lines)
                << "code " << c.code << "\n"
                << deck;
        else
            EXPECT_EQ(deck.find("*NORMAL"), std::string::npos) << "code " << c.code << "\n" << deck;
    }
}

// The kit's deck reader turns each normal back into the element's vector
// beside its axis, under code -4.
TEST(KitABAFwt, BeamNormalsReadBackAsElementVectors)
{
    corvex_test::TempFolder tmp("abafwt");
    BeamModel bm(false);
    bm.Beam(1, 2, 4, 3, 11, -4, {0, 1, 0});
    bm.Beam(2, 3, 4, 3, 12, -4, {0, 0, 2});
    bm.Beam(4, 5, 4, 3, 13, -2, {1, 3, 0});
    const std::string path = bm.f.Write(tmp);

    kittest::ReportCapture capture;
    vdm_ABAFil* p = vdm_ABAFilBegin();
    vdm_ABAFilOpen(p, 0, path.c_str(), VDM_ABAFIL_TYPE);
    ASSERT_EQ(vdm_ABAFilError(p), 0) << ReadAll(path);
    vis_Connect* rc = nullptr;
    vdm_ABAFilGetConnect(p, &rc);
    ASSERT_NE(rc, nullptr);
    ASSERT_NE(p->elemdirs, nullptr) << ReadAll(path);
    // The reader gets back the normal crossed with the axis, as a unit vector. The second beam was
    // given (0, 0, 2) and returns (0, 0, 1); the third was given a point and returns the direction
    // (0, -1, 0) towards it.
    const double want[3][3] = {{0, 1, 0}, {0, 0, 1}, {0, -1, 0}};
    for (int e = 0; e < 3; e++)
    {
        int idx = 0, code = 0;
        vsy_IntHashLookup(vdm_ABAFil_Labels(p, p->elemlabels), 11 + e, &idx);
        ASSERT_GT(idx, 0) << e;
        vis_ConnectElemAssoc(rc, 4, 1, &idx, &code);
        EXPECT_EQ(code, -4) << e;
        // Filled with a value that is never expected, so a call that leaves the array untouched
        // fails the comparison.
        double v[3] = {9, 9, 9};
        vis_ElemDatDatadv(p->elemdirs, idx, 0, v);
        // A tolerance is used here because the vector is computed from the normal and is not
        // copied from the deck.
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(v[k], want[e][k], 1e-12) << e << " " << k;
    }
    vdm_ABAFilClose(p);
    vdm_ABAFilEnd(p);
}
} // namespace test_vis_abafwt
