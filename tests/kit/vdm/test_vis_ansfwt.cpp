// ANSYS command input writer and the element type lookups it names its
// elements with.
#include "common/corvex_test_env.h"
#include "kit/kit_test_util.h"
#include "vdm_ansinp.h"
#include "vis_anselem.h"
#include "vis_ansfwt.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_eprop.h"
#include "vis_idtran.h"
#include "vis_lcase.h"
#include "vis_mcase.h"
#include "vis_model.h"
#include "vis_mprop.h"
#include "vis_rcase.h"
#include "vis_shape.h"
#include "vis_sprop.h"
#include "vis_tcurve.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace test_vis_ansfwt
{
using kittest::ReportCapture;

// A path that cannot be opened gives an empty string and no failure of its own, so a deck that was
// never written shows up as a mismatch in the caller's comparison.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The text after the first line (the version line carries the time).
std::string Body(const std::string& text)
{
    // Text without a newline has nothing after its first line, so it gives an empty body.
    // Comparing bodies is what lets two writes made at different times be equal.
    size_t nl = text.find('\n');
    return nl == std::string::npos ? "" : text.substr(nl + 1);
}

// Builds one kit model per test and ends all that it made when it goes out of scope. The
// connectivity c exists from the start but belongs to the model only once a test sets it as object
// 2080, which the tests do after filling in nodes and elements.
struct Model
{
    vis_Connect* c = vis_ConnectBegin();
    vis_Model* m = vis_ModelBegin();
    std::vector<vsy_HashTable*> tables;
    // Runs parallel to objects: enders[i] is the end function for objects[i]. Both vectors must
    // grow together, which is why Own is the only place that pushes to them.
    std::vector<void (*)(void*)> enders;
    std::vector<void*> objects;
    vsy_List* steps = nullptr;
    int elems = 0;

    ~Model()
    {
        // Property, case and set objects go first, then the tables and the step list that refer to
        // them, then the model and last the connectivity the model refers to. Containers created
        // here are ended here, so a test must not end them itself.
        for (size_t i = 0; i < objects.size(); i++)
            enders[i](objects[i]);
        for (vsy_HashTable* h : tables)
            vsy_HashTableEnd(h);
        if (steps)
            vsy_ListEnd(steps);
        vis_ModelEnd(m);
        vis_ConnectEnd(c);
    }

    // Takes an object straight from its Begin call with the matching End function and hands the
    // same pointer back, so creation and registration fit in one expression. An object passed in
    // here must not be ended by the test as well.
    template <class T> T* Own(T* object, void (*end)(T*))
    {
        objects.push_back(object);
        // The parameter type is erased so that objects of different kit types can share one
        // vector. The destructor passes back the same pointer that was stored beside it.
        enders.push_back(reinterpret_cast<void (*)(void*)>(end));
        return object;
    }

    vsy_HashTable* Table(int type)
    {
        // Stays null when the model has no table of this type yet. Only then is a table created,
        // recorded for the destructor and given to the model, so several inserts under one type,
        // such as the four properties under 2300, land in the same table.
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

    // Gives nodes 1 to n coordinates that follow from the index, so a test can compute them again.
    // Node 7 lies at (3.5, 0, 0.5), from 0.5*7, 7%3-1 and 0.25*(7%5). Its user id is 107, and that
    // is the number the deck shows, while sets, loads and elements refer to index 7.
    void Nodes(int n)
    {
        vis_ConnectDef(c, n, 0);
        vis_ConnectPre(c, 4);
        for (int i = 1; i <= n; i++)
        {
            double x[3] = {0.5 * i, i % 3 - 1.0, 0.25 * (i % 5)};
            vis_ConnectSetCoordsdv(c, i, x);
            vis_ConnectSetNodeAssoc(c, 0, i, 1);
            vis_ConnectSetNodeAssoc(c, 10, i, 100 + i);
        }
    }

    // Elements are numbered 1, 2, 3 in order of the calls, and their user ids are 500 plus that
    // number, so the second call is element 502 in the deck. The planar and sys arguments are
    // stored for each element even when they are left at 0.
    void Elem(int shape, int maxi, int feature, int pid, std::vector<int> nodes, int planar = 0,
              int sys = 0)
    {
        ++elems;
        int need = 0;
        vis_ElemNodeNum(shape, maxi, 0, 0, &need);
        // The node list is brought to exactly the count the kit reports for this shape and order,
        // since the next calls read that many entries from it. A shorter list is filled up with
        // node 1 and a longer one is cut.
        nodes.resize((size_t)need, 1);
        vis_ConnectSetTopology(c, elems, shape, maxi, 0, 0);
        vis_ConnectSetElemNode(c, elems, nodes.data());
        vis_ConnectSetElemAssoc(c, 0, elems, feature);
        vis_ConnectSetElemAssoc(c, 2, elems, pid);
        vis_ConnectSetElemAssoc(c, 10, elems, 500 + elems);
        vis_ConnectSetElemAssoc(c, 25, elems, planar);
        vis_ConnectSetElemAssoc(c, 4, elems, sys);
    }

    // The list is made on the first call, so a model for which no step was asked has no step list
    // at all. Steps reach the deck in the order of these calls.
    vis_SProp* Step(int cls)
    {
        if (!steps)
        {
            steps = vsy_ListBegin();
            vis_ModelSetList(m, 2280, steps);
        }
        vis_SProp* sp = Own(vis_SPropBegin(), vis_SPropEnd);
        vis_SPropDef(sp, cls);
        vsy_ListAppend(steps, sp);
        return sp;
    }

    // The ids are the model's own indices, not user ids: 2 in an element set is written as 502.
    // Type 2113 is used for node sets and 2114 for element sets. A null name leaves the set
    // unnamed, and the writer then makes a name from the id, as in ELEM_SET3.
    vis_IdTran* Set(int type, int id, std::vector<int> ids, const char* name)
    {
        vis_IdTran* t = Own(vis_IdTranBegin(), vis_IdTranEnd);
        for (int i : ids)
            vis_IdTranAddId(t, i);
        if (name)
            vis_IdTranSetName(t, name);
        vsy_HashTableInsert(Table(type), id, t);
        return t;
    }

    // Every call writes to the same deck.inp in the test's folder, so a second write replaces the
    // first file; compare the returned strings, not the file. With control 0 the deck has no
    // commands such as /PREP7 or SOLVE. A write that leaves an error fails the test here, but the
    // text is still returned.
    std::string Write(const corvex_test::TempFolder& tmp, int control = 1)
    {
        const std::string path = tmp.Path("deck.inp");
        vis_ANSFwt* w = vis_ANSFwtBegin();
        vis_ANSFwtSetParami(w, 1, control);
        vis_ANSFwtWriteModel(w, m, path.c_str());
        EXPECT_EQ(vis_ANSFwtError(w), 0);
        vis_ANSFwtEnd(w);
        return ReadFile(path);
    }
};

TEST(KitANSFwt, GoldenDeck)
{
    corvex_test::TempFolder tmp("ansfwt");
    Model d;
    d.Nodes(20);
    d.Elem(6, 2, 1, 1, {1, 2, 3, 4, 5, 6}, 0, 5); // wedge
    // System 12 has no entry in table 2100 and is written as ESYS,12. The wedge's system 5 is
    // defined below and appears with 1000 added, as LOCAL,1005 and ESYS,1005.
    d.Elem(7, 3, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 0,
           12);
    d.Elem(3, 2, 1, 1, {1, 2, 3, 4}, 3); // axisymmetric
    d.Elem(3, 2, 1, 1, {5, 6, 7, 8}, 0); // plane stress
    d.Elem(3, 2, 2, 2, {1, 2, 3, 4});    // shell, uniform
    d.Elem(2, 2, 2, 3, {4, 5, 6});       // shell, tapered
    d.Elem(3, 2, 2, 3, {6, 7, 8, 9});    // same set
    d.Elem(1, 3, 10, 4, {1, 2, 3});      // rigid link
    vis_ModelSetObject(d.m, 2080, d.c);

    vis_CoordSys* cs5 = d.Own(vis_CoordSysBegin(), vis_CoordSysEnd);
    vis_CoordSysDef(cs5, 1);
    // The triad's first axis is (0,1,0) and its second is (-1,0,0), a turn of 90 degrees about z.
    // That gives the angles 90.,0.,0. after the origin 1.,2.,3. on the LOCAL line.
    const double o[3] = {1, 2, 3}, t[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    vis_CoordSysSetOriginTriad(cs5, o, t);
    vsy_HashTableInsert(d.Table(2100), 5, cs5);

    vis_EProp* solid = d.Own(vis_EPropBegin(), vis_EPropEnd);
    vis_EPropDef(solid, 1);
    vis_EPropSetValuei(solid, 0, 7);
    vis_EProp* shell = d.Own(vis_EPropBegin(), vis_EPropEnd);
    vis_EPropDef(shell, 2);
    vis_EPropSetValued(shell, 7, 0.5);
    vis_EPropSetValuei(shell, 0, 7);
    vis_EProp* taper = d.Own(vis_EPropBegin(), vis_EPropEnd);
    vis_EPropDef(taper, 2);
    // Four corner values make the property tapered. The triangle is the first element to use it
    // and takes three of them, giving R,5,1.,2.,3.; the highest property id is 4, so the real set
    // becomes 5. The section line for the same property carries the first value, 1.
    const double t4[4] = {1, 2, 3, 4};
    vis_EPropSetValuedv(taper, 7, t4);
    vis_EProp* rigid = d.Own(vis_EPropBegin(), vis_EPropEnd);
    vis_EPropDef(rigid, 10);
    // Mask 3 has its two lowest bits set, and the CERIG lines for the second and third node both
    // carry UX,UY. The link's first node, 101, comes first on each of them.
    const int masks[2] = {63, 3};
    vis_EPropSetValuei(rigid, 83, 2);
    vis_EPropSetValueiv(rigid, 86, masks);
    vsy_HashTableInsert(d.Table(2300), 1, solid);
    vsy_HashTableInsert(d.Table(2300), 2, shell);
    vsy_HashTableInsert(d.Table(2300), 3, taper);
    vsy_HashTableInsert(d.Table(2300), 4, rigid);

    vis_MProp* steel = d.Own(vis_MPropBegin(), vis_MPropEnd);
    vis_MPropDef(steel, 0);
    // Value 1 comes out as EX, 2 as NUXY and 0 as DENS. The magnitudes also exercise the number
    // format: 210000 becomes 2.1E+5, while 0.3 stays in plain form as .3.
    vis_MPropSetValued(steel, 1, 210000.0);
    vis_MPropSetValued(steel, 2, 0.3);
    vis_MPropSetValued(steel, 0, 7.85e-9);
    vsy_HashTableInsert(d.Table(2310), 7, steel);

    // The count on a CMBLOCK line is of entries written, not of members: nodes 1 to 4 shrink to
    // 101 and -104, so five nodes give 3 entries. In the second set, index 0 is no node and 99
    // lies beyond the 20 that exist.
    d.Set(2113, 1, {1, 2, 3, 4, 7}, "top\n/EXIT, all");
    d.Set(2113, 2, {0, 99}, nullptr); // nothing left: no component
    d.Set(2114, 3, {2, 3}, nullptr);

    vis_SProp* sp = d.Step(1);
    vis_SPropSetValuec(sp, 19, "bracket\n/EXIT");
    // Ties the step to the restraint case stored under key 9 in table 2330; the two numbers must
    // agree for the D lines to appear.
    vis_SPropSetValuei(sp, 8, 9);
    vis_RCase* rc = d.Own(vis_RCaseBegin(), vis_RCaseEnd);
    const double zero = 0.0;
    // Node 1 has all six components fixed at the same value, which the writer folds into
    // D,101,ALL. Node 2 has only 1 and 3, so it gets UX with UZ as a further label on the same
    // line.
    for (int tag = 1; tag <= 6; tag++)
        vis_RCaseSetSPCdv(rc, 1, tag, 1, &zero, 0);
    vis_RCaseSetSPCdv(rc, 2, 1, 1, &zero, 0);
    vis_RCaseSetSPCdv(rc, 2, 3, 1, &zero, 0);
    vsy_HashTableInsert(d.Table(2330), 9, rc);

    const std::string deck = d.Write(tmp);
    // Only the start of the first line is checked, because the rest changes with the time of
    // writing. All later comparisons go through Body.
    EXPECT_EQ(deck.substr(0, 10), "/COM, ZID ");
    std::string nodes;
    for (int i = 1; i <= 20; i++)
    {
        char line[96];
        // The longest line here is 57 characters: six for the id part, three fields of 16, two
        // commas and the newline. The buffer therefore never cuts one short.
        std::snprintf(line, sizeof line, "N,%d,%16.9E,%16.9E,%16.9E\n", 100 + i, 0.5 * i,
                      i % 3 - 1.0, 0.25 * (i % 5));
        nodes += line;
    }
    // Control characters and a new command line stay out of the title and
    // the component name; the wedge lists I,J,K,K,L,M,N,N; twenty nodes take
    // 8/8/4; the two shells of the tapered property share one real set,
    // numbered above the highest property id; node set 1,2,3,4,7 is 1,-4,7
    // and the set with nothing left is not written.
    EXPECT_EQ(Body(deck), "/PREP7\n"
                          "/NOPR\n"
                          "/TITLE, ,bracket/EXIT\n"
                          "C***       Coordinate systems\n"
                          "LOCAL,1005,0,1.,2.,3.,90.,0.,0.\n"
                          "C***       Nodes\n"
                          "CSYS,0\n" +
                              nodes +
                              "C***       Element Types\n"
                              "ET,1,SOLID185\n"
                              "ET,2,SOLID186\n"
                              "ET,3,PLANE182,0,0,1\n"
                              "ET,4,PLANE182\n"
                              "ET,5,SHELL181\n"
                              "C***       Real Constants\n"
                              "R,5,1.,2.,3.\n"
                              "C***       Elements\n"
                              "ESYS,1005\n"
                              "TYPE,1\n"
                              "MAT,7\n"
                              "EN,501,101,102,103,103,104,105,106,106\n"
                              "ESYS,12\n"
                              "TYPE,2\n"
                              "EN,502,101,102,103,104,105,106,107,108\n"
                              "EMORE,109,110,111,112,113,114,115,116\n"
                              "EMORE,117,118,119,120\n"
                              "ESYS,0\n"
                              "TYPE,3\n"
                              "EN,503,101,102,103,104\n"
                              "TYPE,4\n"
                              "EN,504,105,106,107,108\n"
                              "TYPE,5\n"
                              "SECNUM,2\n"
                              "REAL,0\n"
                              "EN,505,101,102,103,104\n"
                              "REAL,5\n"
                              "SECNUM,0\n"
                              "EN,506,104,105,106,106\n"
                              "EN,507,106,107,108,109\n"
                              "C***       Rigids\n"
                              "CERIG,101,102,UX,UY\n"
                              "CERIG,101,103,UX,UY\n"
                              "C***       Element properties\n"
                              "SECTYPE,3,SHELL\n"
                              "SECDATA,1.,0,\n"
                              "SECTYPE,2,SHELL\n"
                              "SECDATA,.5,7,\n"
                              "C***       Material properties\n"
                              "MP,EX,7,2.1E+5\n"
                              "MP,NUXY,7,.3\n"
                              "MP,DENS,7,7.85E-9\n"
                              "C***       Node sets\n"
                              "CMBLOCK,topEXITall,NODE,3\n"
                              "(8i10)\n"
                              "       101      -104       107\n"
                              "C***       Element sets\n"
                              "CMBLOCK,ELEM_SET3,ELEM,2\n"
                              "(8i10)\n"
                              "       502      -503\n"
                              "C***       Solution Steps\n"
                              "/SOLUTION\n"
                              "ANTYPE,STATIC\n"
                              "C***       Restraints\n"
                              "D,101,ALL,0.\n"
                              "D,102,UX,0.,,,,UZ\n"
                              "ERESX,DEFA\n"
                              "OUTRES,ALL,NONE\n"
                              "SOLVE\n"
                              "FINISH\n");

    // The kit's input reader reads the deck back: every node where it was
    // written, the wedge with its six corners, the twenty-node brick whole.
    {
        const std::string path = tmp.Path("golden.cdb");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the reader opens it. Binary mode keeps the bytes as they are in the string.
        std::ofstream(path, std::ios::binary) << deck;
        vdm_ANSFil* r = vdm_ANSFilBegin();
        vdm_ANSFilOpen(r, 0, path.c_str(), 22);
        ASSERT_EQ(vdm_ANSFilGetErr(r), 0);
        int nn = 0, ne = 0;
        vdm_ANSFilGetNumEntities(r, 1, &nn);
        vdm_ANSFilGetNumEntities(r, 4, &ne);
        EXPECT_EQ(nn, 20);
        EXPECT_GE(ne, 7);
        vis_Connect* c = nullptr;
        vdm_ANSFilGetConnect(r, &c);
        ASSERT_NE(c, nullptr);
        for (int i = 1; i <= 20; i++)
        {
            double x[1][3];
            vis_ConnectCoordsdv(c, 1, &i, x);
            // The coordinates are multiples of 0.25 no larger than 10, so the ten significant
            // digits in the deck hold them exactly and nothing is lost on the way back.
            EXPECT_DOUBLE_EQ(x[0][0], 0.5 * i) << i;
            EXPECT_DOUBLE_EQ(x[0][1], i % 3 - 1.0) << i;
            EXPECT_DOUBLE_EQ(x[0][2], 0.25 * (i % 5)) << i;
        }
        int n = 0, ix[27];
        // Element 1 was written with eight node numbers, 103 and 106 twice each. Getting 6 back
        // shows that the reader recognises the repeated nodes as a wedge instead of keeping an
        // eight-node hexahedron.
        vis_ConnectElemNode(c, 1, &n, ix);
        EXPECT_EQ(n, 6);
        vis_ConnectElemNode(c, 2, &n, ix);
        EXPECT_EQ(n, 20);
        vdm_ANSFilEnd(r);
    }

    // without the control commands nothing else changes
    std::string bare = Body(d.Write(tmp, 0));
    std::string expect = Body(deck);
    // Each command is cut once, which is enough because the model has a single step. Every one
    // must be in the deck: if find came back empty-handed, erase would throw for a position past
    // the end.
    for (const char* cmd : {"/PREP7\n", "/NOPR\n", "/SOLUTION\n", "SOLVE\n", "FINISH\n"})
        expect.erase(expect.find(cmd), std::strlen(cmd));
    EXPECT_EQ(bare, expect);
}

TEST(KitANSFwt, BadParameterAndFrameFailures)
{
    corvex_test::TempFolder tmp("ansfwt");
    ReportCapture rc;
    vis_ANSFwt* w = vis_ANSFwtBegin();
    // Parameter 2 is not one the writer knows. The call must make one report that names the
    // function and the value, and leave an enumeration error on the writer.
    vis_ANSFwtSetParami(w, 2, 0);
    ASSERT_EQ(rc.reports().size(), 1u);
    EXPECT_EQ(rc.reports()[0].name, "vis_ANSFwtSetParami");
    EXPECT_EQ(rc.reports()[0].text, "type= 2");
    EXPECT_EQ(vis_ANSFwtError(w), SYS_ERROR_ENUM);
    // Reading the error also clears it, so the second read gives 0. That is what lets the same
    // writer be used again for the failing write further down.
    EXPECT_EQ(vis_ANSFwtError(w), 0);
    vis_ANSFwtInit(nullptr);
    EXPECT_EQ(rc.reports().back().name, "ANSFwt");
    EXPECT_EQ(rc.reports().back().text, "Creation Failure");

    // a model without a grid function leaves an existing deck alone
    const std::string path = tmp.Path("keep.inp");
    // The stream is a temporary and closes here, so the old text is on disk before the writer gets
    // the same path. Finding it unchanged afterwards shows that the model is checked before the
    // file is opened for writing.
    std::ofstream(path) << "/COM, earlier\n";
    vis_Model* m = vis_ModelBegin();
    vis_ANSFwtWriteModel(w, m, path.c_str());
    EXPECT_EQ(vis_ANSFwtError(w), SYS_ERROR_NULLOBJECT);
    EXPECT_EQ(rc.reports().back().text, "GridFun");
    EXPECT_EQ(ReadFile(path), "/COM, earlier\n");
    vis_ModelEnd(m);
    vis_ANSFwtEnd(w);

    // through the model's write: an unopenable path
    Model d;
    d.Nodes(1);
    vis_ModelSetObject(d.m, 2080, d.c);
    // The folder none was never created, so the file cannot be opened. The failure has to come out
    // as the model's own error, since the caller of vis_ModelWrite has no writer object to ask.
    const std::string bad = tmp.Path("none/x.inp");
    vis_ModelWrite(d.m, 22, bad.c_str());
    EXPECT_EQ(vis_ModelError(d.m), SYS_ERROR_FILE);
    EXPECT_EQ(rc.reports().back().text, "path= " + bad);
}

TEST(KitANSFwt, ModelWithoutMeshWritesNoPreprocessorCommands)
{
    corvex_test::TempFolder tmp("ansfwt");
    Model d;
    d.Nodes(3);
    vis_ModelSetObject(d.m, 2080, d.c);
    // Takes the connectivity out again after setting it. The write then succeeds, whereas the bare
    // model in the test above failed for its missing grid function, and the three nodes leave no
    // trace in the deck: neither /PREP7 nor a node block appears.
    vis_ModelSetObject(d.m, 2080, nullptr);
    vis_MProp* mp = d.Own(vis_MPropBegin(), vis_MPropEnd);
    vis_MPropDef(mp, 0);
    vis_MPropSetValued(mp, 1, 1e-5);
    vsy_HashTableInsert(d.Table(2310), 3, mp);
    EXPECT_EQ(Body(d.Write(tmp)), "C***       Material properties\n"
                                  "MP,EX,3,1.0E-5\n");
}

TEST(KitANSElem, TableLookups)
{
    int n = -1;
    vis_ANSElemNumber("SOLID185", &n);
    EXPECT_EQ(n, 185);
    // Names must match in case and spacing. Since n still holds 185 from the call above, the first
    // 0 also shows that a failed lookup overwrites the result instead of leaving the old one.
    for (const char* bad : {"solid185", "SOLID 185", "", " "})
    {
        vis_ANSElemNumber(bad, &n);
        EXPECT_EQ(n, 0) << bad; // the blank name of unused numbers included
    }
    vis_ANSElemMaxNumber(&n);
    EXPECT_EQ(n, 300);
    char name[16];
    vis_ANSElemName(187, name);
    EXPECT_STREQ(name, "SOLID187");
    // A number beyond the table gives an empty name, while an unused number inside the table gives
    // one blank, so the two cases can be told apart.
    vis_ANSElemName(301, name);
    EXPECT_STREQ(name, "");
    // numbers of the table without an element type all carry the one blank
    for (int unused : {6, 76, 85, 300})
    {
        vis_ANSElemName(unused, name);
        EXPECT_STREQ(name, " ") << unused;
    }

    int form = -1;
    // A linear tetrahedron has no form of its own in type 185 and is written there as collapsed
    // hexahedron, form 4. Type 187 is a tetrahedron already and number 0 is no type, so both give
    // 0, meaning that no collapsed form applies. The form number is what the map and permute calls
    // below take.
    vis_ANSElemDegenerate(4, 2, 0, 0, 185, &form);
    EXPECT_EQ(form, 4);
    vis_ANSElemDegenerate(4, 2, 0, 0, 187, &form);
    EXPECT_EQ(form, 0);
    vis_ANSElemDegenerate(4, 2, 0, 0, 0, &form);
    EXPECT_EQ(form, 0);
    int count = -1, map[32];
    vis_ANSElemDegenMap(13, &count, map);
    EXPECT_EQ(count, 0);
    // Entry i is the zero-based kit node that fills ANSYS position i. Form 8 is the wedge: indices
    // 2 and 5 each appear twice, the same pattern as 103,103 and 106,106 in the golden deck.
    vis_ANSElemDegenMap(8, &count, map);
    EXPECT_EQ(std::vector<int>(map, map + count), (std::vector<int>{0, 1, 2, 2, 3, 4, 5, 5}));
    int shape = 0, nodes = 0;
    vis_ANSElemDegenNodes(3, &shape, &nodes);
    EXPECT_EQ(shape, 3);
    EXPECT_EQ(nodes, 8);

    // a linear tetrahedron through the hexahedron's node list and back
    int kit[4] = {11, 12, 13, 14}, ans[8] = {0}, back[4] = {0};
    // The first argument gives the direction: 1 fills the ANSYS list from the kit's, 0 goes back.
    // Whichever way it goes, the ANSYS array comes before the kit array.
    vis_ANSElemPermute(1, 4, 0, ans, kit);
    EXPECT_EQ(std::vector<int>(ans, ans + 8), (std::vector<int>{11, 12, 13, 13, 14, 14, 14, 14}));
    vis_ANSElemPermute(0, 4, 0, ans, back);
    EXPECT_EQ(std::vector<int>(back, back + 4), (std::vector<int>{11, 12, 13, 14}));

    int ko[13] = {0};
    int planar = -1, feature = -1, maxi = 0, maxj = 0, maxk = 0, flag = 0;
    // The reverse of the choice the writer makes: option 3 set to 1 gives planar 3, set to 2 gives
    // planar 1, and at 0 gives planar 2. Key option k sits at index k, hence the array of 13.
    for (int k3 : {1, 2, 0})
    {
        ko[3] = k3;
        vis_ANSElemPlanar(182, ko, &planar);
        EXPECT_EQ(planar, k3 == 1 ? 3 : k3 == 2 ? 1 : 2);
    }
    ko[3] = 0;
    ko[1] = 1;
    vis_ANSElemFeature(281, ko, &feature);
    EXPECT_EQ(feature, 3);
    // Option 1 is still set from the feature check, and it turns type 183 into a six-node
    // triangle. The call after it uses a number outside the table, and its node count of 0 must
    // replace this 6.
    vis_ANSElemTopology(183, ko, 0, &shape, &maxi, &maxj, &maxk, &nodes, &flag);
    EXPECT_EQ(shape, 2);
    EXPECT_EQ(nodes, 6);
    vis_ANSElemTopology(400, ko, 0, &shape, &maxi, &maxj, &maxk, &nodes, &flag);
    EXPECT_EQ(nodes, 0);
}

// Every named row's node count is that of its own kit shape and orders.
TEST(KitANSElem, RowNodeCountsMatchTheirShapes)
{
    for (int n = 1; n <= 300; n++)
    {
        int shape = 0, maxi = 0, maxj = 0, maxk = 0, nodes = 0, flag = 0;
        vis_ANSElemTopology(n, nullptr, 0, &shape, &maxi, &maxj, &maxk, &nodes, &flag);
        // A count of 0 marks a number without an element type, and a negative shape has no kit
        // shape to compare with. Both are passed over, so a newly added row is checked only once
        // it has a shape and a count.
        if (nodes == 0 || shape < 0)
            continue;
        int count = -1;
        vis_ElemNodeNum(shape, maxi, maxj, maxk, &count);
        char name[16];
        vis_ANSElemName(n, name);
        EXPECT_EQ(nodes, count) << n << " " << name;
    }
}
} // namespace test_vis_ansfwt

namespace test_vis_ansfwt
{
// Splits without keeping the newlines. The newline at the end of a deck adds no empty last entry,
// so the expected list can stop at FINISH.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

TEST(KitANSFwt, StepsConstraintsAndCurves)
{
    corvex_test::TempFolder tmp("ansfwt");
    Model d;
    d.Nodes(4);
    vis_ModelSetObject(d.m, 2080, d.c);

    // Value 8 names the restraint case, 18 the constraint case, 2 the number of load cases and 3
    // the load case id. Each id must match the key under which the case is stored further down: 1
    // in table 2330, 4 in 2550 and 6 in 2320.
    vis_SProp* s1 = d.Step(1);
    vis_SPropSetValuei(s1, 8, 1);
    vis_SPropSetValuei(s1, 18, 4);
    vis_SPropSetValuei(s1, 2, 1);
    vis_SPropSetValuei(s1, 3, 6);
    // Class 3 becomes the buckling step, and its value 1 gives the 5 in BUCOPT and MXPAND. It
    // names the same restraint and load cases as the step before, so the test can tell which of
    // them are repeated.
    vis_SProp* s2 = d.Step(3);
    vis_SPropSetValuei(s2, 1, 5);
    vis_SPropSetValuei(s2, 8, 1);
    vis_SPropSetValuei(s2, 2, 1);
    vis_SPropSetValuei(s2, 3, 6);
    vis_SProp* s3 = d.Step(1);
    // Names a different restraint case from the steps before, so the old restraints must be
    // deleted with DDELE before node 2's are written.
    vis_SPropSetValuei(s3, 8, 2);

    const double zero = 0.0;
    vis_RCase* r1 = d.Own(vis_RCaseBegin(), vis_RCaseEnd);
    vis_RCaseSetSPCdv(r1, 1, 1, 1, &zero, 0);
    vis_RCase* r2 = d.Own(vis_RCaseBegin(), vis_RCaseEnd);
    vis_RCaseSetSPCdv(r2, 2, 2, 1, &zero, 0);
    vsy_HashTableInsert(d.Table(2330), 1, r1);
    vsy_HashTableInsert(d.Table(2330), 2, r2);

    vis_MCase* mc = d.Own(vis_MCaseBegin(), vis_MCaseEnd);
    // The three arrays run in parallel, one entry per term: node index, freedom and coefficient.
    // The third term is node 3, freedom 3 and 2.0, which the deck shows as 103,UZ,2. The constant
    // 0.25 is repeated when the equation goes on to a second CE line.
    const int ix[4] = {1, 2, 3, 4}, ig[4] = {1, 2, 3, 1};
    const double c[4] = {1.0, -0.5, 2.0, 4.0};
    vis_MCaseSetMPCdv(mc, 1, 4, ix, ig, c, 0.25);
    // a term on a degree of freedom without a label (9) is left out of its equation
    const int ix2[2] = {1, 2}, ig2[2] = {9, 2};
    const double c2[2] = {7.0, 3.0};
    vis_MCaseSetMPCdv(mc, 2, 2, ix2, ig2, c2, 0.0);
    vsy_HashTableInsert(d.Table(2550), 4, mc);

    vis_LCase* lc = d.Own(vis_LCaseBegin(), vis_LCaseEnd);
    void* gf = nullptr;
    // Object 2070 is fetched from the model after the connectivity has been set and handed to the
    // load case before any load is added. The other load tests keep this order too.
    vis_ModelGetObject(d.m, 2070, &gf);
    vis_LCaseSetObject(lc, 2070, gf);
    // Only the component that is not zero leads to a line, so this vector gives the single
    // F,103,FY,-1500.
    const double force[3] = {0.0, -1500.0, 0.0};
    vis_LCaseSetConcdv(lc, 3, 1, force);
    vsy_HashTableInsert(d.Table(2320), 6, lc);

    vis_TCurve* tc = d.Own(vis_TCurveBegin(), vis_TCurveEnd);
    vis_TCurveDef(tc, 0, 1);
    const double temps[7] = {0, 100, 200, 300, 400, 500, 600},
                 mods[7] = {2e5, 1.9e5, 1.8e5, 1.7e5, 1.6e5, 1.5e5, 1e5};
    // Seven points are one more than a line holds: six go on the first MPTEMP and MPDATA line, and
    // the seventh on a second line that starts at position 7.
    vis_TCurveSetPWLineardv(tc, 7, temps, mods);
    vsy_HashTableInsert(d.Table(2560), 8, tc);
    vis_MProp* mp = d.Own(vis_MPropBegin(), vis_MPropEnd);
    vis_MPropDef(mp, 0);
    // Stores a curve id in place of a number, so property 1 is written as a temperature table from
    // curve 8 and not as an MP,EX line.
    vis_MPropSetValueId(mp, 1, 8);
    vsy_HashTableInsert(d.Table(2310), 2, mp);

    const std::vector<std::string> l = Lines(d.Write(tmp));
    // Gives the tail of the deck from the first line that equals the given text in full, so
    // "MPTEMP" does not stop at "MPTEMP,1,...". A line that is absent gives an empty list and a
    // plain mismatch. Since the tail runs to the end of the deck, extra lines after the last
    // FINISH fail as well.
    auto from = [&](const std::string& first)
    {
        for (size_t i = 0; i < l.size(); i++)
            if (l[i] == first)
                return std::vector<std::string>(l.begin() + (long)i, l.end());
        return std::vector<std::string>();
    };
    EXPECT_EQ(from("MPTEMP"), (std::vector<std::string>{
                                  "MPTEMP",
                                  "MPTEMP,1,0.,100.,200.,300.,400.,500.",
                                  "MPTEMP,7,600.",
                                  "MPDATA,EX,2,1,2.0E+5,1.9E+5,1.8E+5,1.7E+5,1.6E+5,1.5E+5",
                                  "MPDATA,EX,2,7,1.0E+5",
                                  "C***       Solution Steps",
                                  // a static step before a buckling step keeps its stresses
                                  "/SOLUTION",
                                  "ANTYPE,STATIC",
                                  "PSTRES,ON",
                                  "C***       Restraints",
                                  "D,101,UX,0.",
                                  // four terms: three on the first line, the fourth on a new CE
                                  "C***       Linear multi-point constraints",
                                  "CE,1,.25,101,UX,1.,102,UY,-.5,103,UZ,2.,",
                                  "CE,1,.25,104,UX,4.",
                                  "CE,2,0.,102,UY,3.",
                                  "C***       Loads",
                                  "F,103,FY,-1500.",
                                  "ERESX,DEFA",
                                  "OUTRES,ALL,NONE",
                                  "SOLVE",
                                  "FINISH",
                                  // the same restraint case is not written again; loads are,
                                  // after the delete commands
                                  "/SOLUTION",
                                  "ANTYPE,BUCKLE",
                                  "BUCOPT,SUBSP,5,,",
                                  "MXPAND,5,,,YES",
                                  "FDELE,ALL,ALL",
                                  "SFEDELE,ALL,ALL,ALL",
                                  "BFDELE,ALL,ALL",
                                  "BFEDELE,ALL,ALL",
                                  "LSCLEAR,INER",
                                  "C***       Loads",
                                  "F,103,FY,-1500.",
                                  "ERESX,DEFA",
                                  "OUTRES,ALL,NONE",
                                  "SOLVE",
                                  "FINISH",
                                  "/SOLUTION",
                                  "ANTYPE,STATIC",
                                  "DDELE,ALL,ALL",
                                  "C***       Restraints",
                                  "D,102,UY,0.",
                                  "ERESX,DEFA",
                                  "OUTRES,ALL,NONE",
                                  "SOLVE",
                                  "FINISH",
                              }));
}
} // namespace test_vis_ansfwt

namespace test_vis_ansfwt
{
TEST(KitANSFwt, FacePressures)
{
    corvex_test::TempFolder tmp("ansfwt");
    Model d;
    d.Nodes(8);
    d.Elem(7, 2, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8}); // hexahedron
    d.Elem(4, 2, 1, 1, {1, 2, 3, 5});             // tetrahedron as SOLID185
    d.Elem(3, 2, 2, 2, {1, 2, 3, 4});             // shell
    vis_ModelSetObject(d.m, 2080, d.c);
    vis_SProp* sp = d.Step(1);
    vis_SPropSetValuei(sp, 2, 1);
    vis_SPropSetValuei(sp, 3, 1);
    vis_LCase* lc = d.Own(vis_LCaseBegin(), vis_LCaseEnd);
    void* gf = nullptr;
    vis_ModelGetObject(d.m, 2070, &gf);
    vis_LCaseSetObject(lc, 2070, gf);
    const double even[4] = {5, 5, 5, 5}, ramp[3] = {1, 2, 3};
    vis_LCaseSetDistdv(lc, 3, 1, 1, 2, even);
    // The collapsed hexahedron has kit nodes 3, 1, 4, 4 around its face 5. The ramp gives kit node
    // 1 the value 1, node 4 the value 2 and node 3 the value 3, so the line reads 3.,1.,2.,2. with
    // the doubled node's value repeated.
    vis_LCaseSetDistdv(lc, 3, 2, 3, 2, ramp);
    // Kit face 1 of a shell is written as face 2, unlike the hexahedron, whose face 1 keeps its
    // number.
    vis_LCaseSetDistdv(lc, 3, 3, 1, 2, even);
    vsy_HashTableInsert(d.Table(2320), 1, lc);
    const std::string deck = d.Write(tmp);
    // equal values give one; the tetrahedron's kit face 3 is face 5 of the
    // hexahedron it is written as, its values in that face's node order
    EXPECT_NE(deck.find("C***       Loads\nSFE,501,1,PRES,0,5.\nSFE,502,5,PRES,0,3.,1.,2.,2.\n"
                        "SFE,503,2,PRES,0,5.\n"),
              std::string::npos)
        << deck;
}
} // namespace test_vis_ansfwt

namespace test_vis_ansfwt
{
TEST(KitANSFwt, FaceTractionsAsConsistentNodalForces)
{
    corvex_test::TempFolder tmp("ansfwt");
    Model d;
    d.Nodes(8);
    // a shell on the unit square (nodes 1-4) and an interface element
    const double square[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int i = 1; i <= 4; i++)
        vis_ConnectSetCoordsdv(d.c, i, square[i - 1]);
    // Nodes 1 to 4 were moved to the unit square just above, so this shell's area is exactly 1.
    // Nodes 5 to 8 keep the coordinates from Nodes.
    d.Elem(3, 2, 2, 2, {1, 2, 3, 4});
    d.Elem(7, 2, 14, 3, {1, 2, 3, 4, 5, 6, 7, 8});
    // Together with feature 14 this decides how the traction on element 2 is written: as one SFE
    // line with a direction, where the shell's traction becomes nodal forces.
    vis_ConnectSetElemAssoc(d.c, 12, 2, 6);
    vis_ModelSetObject(d.m, 2080, d.c);
    vis_SProp* sp = d.Step(1);
    vis_SPropSetValuei(sp, 2, 1);
    vis_SPropSetValuei(sp, 3, 1);
    vis_LCase* lc = d.Own(vis_LCaseBegin(), vis_LCaseEnd);
    void* gf = nullptr;
    vis_ModelGetObject(d.m, 2070, &gf);
    vis_LCaseSetObject(lc, 2070, gf);
    // a uniform traction of 4 along z over the unit area: 1 at each corner
    const double up[12] = {0, 0, 4, 0, 0, 4, 0, 0, 4, 0, 0, 4};
    vis_LCaseSetDistdv(lc, 3, 1, 1, 1, up);
    // The vector (0,3,4) has length 5, so the SFE line carries the size 5. followed by the
    // direction 0.,.6,.8, which is each component divided by 5.
    const double slant[12] = {0, 3, 4, 0, 3, 4, 0, 3, 4, 0, 3, 4};
    vis_LCaseSetDistdv(lc, 3, 2, 1, 1, slant);
    vsy_HashTableInsert(d.Table(2320), 1, lc);
    const std::string deck = d.Write(tmp);
    // FCUM,ADD comes before the forces so that contributions to a node from several faces add up;
    // otherwise a later F on the same node and label would replace the earlier one. FCUM,REPL
    // afterwards restores replacement for the commands that follow.
    EXPECT_NE(deck.find("C***       Loads\nFCUM,ADD\nF,101,FZ,1.\nF,102,FZ,1.\nF,103,FZ,1.\n"
                        "F,104,FZ,1.\nSFE,502,5,PRES,0,5.,0.,.6,.8\nFCUM,REPL\n"),
              std::string::npos)
        << deck;
}
} // namespace test_vis_ansfwt

namespace test_vis_ansfwt
{
TEST(KitANSElem, MidsideNodesKeyOptionsAndValueOrders)
{
    // all three midside nodes missing: a linear triangle
    int tri[6] = {1, 2, 3, 0, 0, 0}, count = 0, maxi = 3, maxj = 0;
    vis_ANSElemMidside(2, &count, &maxi, &maxj, tri);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(maxi, 2);
    // the second one missing: bit 17, the third moves forward
    int tri2[6] = {1, 2, 3, 4, 0, 6};
    // The call above lowered maxi to 2, so the inputs are set back before the next case. The count
    // then stays 6 although five nodes remain, which is why only the first five entries are
    // compared.
    count = 0, maxi = 3, maxj = 0;
    vis_ANSElemMidside(2, &count, &maxi, &maxj, tri2);
    EXPECT_EQ(maxi, 3);
    EXPECT_EQ(maxj, 1 << 17);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(std::vector<int>(tri2, tri2 + 5), (std::vector<int>{1, 2, 3, 4, 6}));
    // and values follow: the missing midside drops out
    const double ans[6] = {10, 20, 30, 40, 50, 60};
    double kit[6] = {0};
    vis_ANSElemPermuteMidside(0, 3, 1 << 17, 6, 1, ans, kit);
    EXPECT_EQ(std::vector<double>(kit, kit + 5), (std::vector<double>{10, 20, 30, 40, 60}));

    int point[3] = {0, 7, 0};
    maxi = 3;
    // The only node sits in the middle slot of three. It must move to the front, with the count
    // reduced to 1.
    vis_ANSElemCompact(0, 3, point, &maxi, &count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(point[0], 7);

    int ko[13] = {0}, spec = -1, code = 0;
    ko[3] = 1;
    vis_ANSElemSpec(14, ko, &spec);
    EXPECT_EQ(spec, 8);
    // Option 3 is still 1 from the check above. With option 2 set as well the result changes from
    // 8 to 0, so option 2 takes precedence here.
    ko[2] = 3;
    vis_ANSElemSpec(14, ko, &spec);
    EXPECT_EQ(spec, 0);
    int k4[13] = {0, 0, 0, 0, 1};
    vis_ANSElemSystem(45, k4, &code);
    EXPECT_EQ(code, -9);
    // Null key options are accepted and give 0, the result for an element whose options say
    // nothing about its system.
    vis_ANSElemSystem(45, nullptr, &code);
    EXPECT_EQ(code, 0);

    // a wedge's two-component values through the hexahedron form and back
    double kv[12], av[16], back[12] = {0};
    for (int i = 0; i < 12; i++)
        kv[i] = i;
    // Two values per node put node j, counted from zero, at 2j and 2j+1, so six nodes fill 12
    // entries and eight positions need 16. Position 7 of the ANSYS list holds kit node 5, whose
    // first value is 10, hence the check of entry 14.
    vis_ANSElemPermutedv(1, 8, 0, 2, av, kv);
    EXPECT_EQ(av[6], 4.0); // ANSYS node 4 is kit node 3
    EXPECT_EQ(av[14], 10.0);
    vis_ANSElemPermutedv(0, 8, 0, 2, av, back);
    EXPECT_EQ(std::vector<double>(back, back + 12), std::vector<double>(kv, kv + 12));
}
} // namespace test_vis_ansfwt

namespace test_vis_ansfwt
{
TEST(KitANSFwt, ElementTypeChoice)
{
    // One call of the type choice and what it must give. An empty name means that no type fits,
    // and the options in such a row are not looked at.
    struct Case
    {
        int physics, feature, spec, planar, shape, maxi;
        const char* name;        // "" for none
        std::vector<int> keyopt; // options 1.. up to the last set one
    };
    const Case cases[] = {
        {1, 1, 0, 0, 7, 2, "SOLID185", {}},
        {2, 1, 0, 0, 6, 2, "SOLID70", {}},
        {1, 1, 0, 0, 4, 3, "SOLID187", {}},
        {2, 1, 0, 0, 7, 3, "SOLID90", {}},
        {1, 1, 0, 1, 3, 2, "PLANE182", {0, 0, 2}},
        {2, 1, 0, 3, 2, 3, "PLANE77", {0, 0, 1}},
        {1, 3, 0, 0, 3, 3, "SHELL281", {1}},
        {2, 3, 0, 0, 3, 2, "SHELL131", {}},
        {2, 2, 0, 2, 3, 2, "", {}},
        {1, 2, 0, 3, 1, 2, "SHELL208", {}},
        {1, 2, 0, 1, 1, 2, "", {}},
        {1, 4, 0, 2, 1, 2, "BEAM3", {}},
        {2, 4, 0, 0, 1, 3, "", {}},
        {1, 5, 0, 0, 1, 2, "LINK180", {}},
        {2, 7, 0, 1, 1, 2, "CONTAC12", {0, 0, 1}},
        {1, 9, 1, 2, 1, 2, "COMBIN14", {0, 0, 2}},
        {1, 13, 0, 0, 0, 1, "MASS21", {0, 0, 2}},
        {1, 14, 6, 0, 3, 2, "SURF154", {0, 0, 0, 1}},
        {2, 14, 6, 3, 1, 3, "SURF151", {0, 0, 1}},
        {1, 14, 1, 0, 3, 2, "", {}},
        {1, 6, 0, 0, 3, 2, "", {}},
    };
    for (const Case& c : cases)
    {
        char name[32];
        int number = -1, ko[13];
        // The result is 1 when a type was found and 0 when none fits. Name, number and options are
        // read only in the first case, because nothing is claimed about them in the other.
        int ok = vis_ANSFwtElemType(c.physics, c.feature, c.spec, c.planar, c.shape, c.maxi,
                                    nullptr, name, &number, ko);
        SCOPED_TRACE(std::string(c.name) + " feature " + std::to_string(c.feature));
        EXPECT_EQ(ok, c.name[0] ? 1 : 0);
        if (!ok)
            continue;
        EXPECT_STREQ(name, c.name);
        int byName = 0;
        vis_ANSElemNumber(c.name, &byName);
        EXPECT_EQ(number, byName);
        // The table gives 0 for a name it does not know, so two zeros would pass the comparison
        // above. This check rules that out.
        EXPECT_GT(number, 0);
        // Grows only up to the last option that is not zero, with zeros in the gaps: ko[3] equal
        // to 2 alone gives {0, 0, 2}. An empty list in a row therefore demands that all twelve
        // options are zero.
        std::vector<int> got;
        for (int k = 1; k <= 12; k++)
            if (ko[k])
                got.resize((size_t)k, 0), got[(size_t)k - 1] = ko[k];
        EXPECT_EQ(got, c.keyopt);
    }

    // a spring whose two ends free different freedoms has no ANSYS type
    vis_EProp* ep = vis_EPropBegin();
    vis_EPropDef(ep, 9);
    // Values 49 and 50 are the freedoms at the two ends. With 1 and 2 no type is found; once both
    // are 1 the spring is accepted and that freedom appears as key option 2.
    vis_EPropSetValuei(ep, 49, 1);
    vis_EPropSetValuei(ep, 50, 2);
    char name[32];
    int number = 0, ko[13];
    EXPECT_EQ(vis_ANSFwtElemType(1, 9, 0, 0, 1, 2, ep, name, &number, ko), 0);
    vis_EPropSetValuei(ep, 50, 1);
    EXPECT_EQ(vis_ANSFwtElemType(1, 9, 0, 0, 1, 2, ep, name, &number, ko), 1);
    EXPECT_EQ(ko[2], 1);
    vis_EPropEnd(ep);
}
} // namespace test_vis_ansfwt

namespace test_vis_ansfwt
{
// A load left on a node of kind 0 (no node) is not applied: force,
// temperature and heat are all dropped for it alike.
TEST(KitANSFwt, NodalLoadsOfAbsentNodesAreLeftOut)
{
    corvex_test::TempFolder tmp("ansfwt");
    Model d;
    d.Nodes(4);
    // Nodes gave every node kind 1, so the 0 has to be set after it. The shell leaves node 3 out,
    // and its last two corners share node 4.
    vis_ConnectSetNodeAssoc(d.c, 0, 3, 0);
    d.Elem(3, 2, 2, 2, {1, 2, 4, 4});
    vis_ModelSetObject(d.m, 2080, d.c);
    vis_SProp* sp = d.Step(1);
    vis_SPropSetValuei(sp, 2, 1);
    vis_SPropSetValuei(sp, 3, 1);
    vis_LCase* lc = d.Own(vis_LCaseBegin(), vis_LCaseEnd);
    void* gf = nullptr;
    vis_ModelGetObject(d.m, 2070, &gf);
    vis_LCaseSetObject(lc, 2070, gf);
    const double force[3] = {2, 0, 0}, temp[3] = {300, 0, 0}, heat[3] = {7, 0, 0};
    // Node 2 gets the same three loads as the absent node 3, so the test shows both that they are
    // written for a present node and that they are left out for the other.
    for (int node : {2, 3})
    {
        vis_LCaseSetConcdv(lc, node, 1, force);
        vis_LCaseSetConcdv(lc, node, 4, temp);
        vis_LCaseSetConcdv(lc, node, 3, heat);
    }
    vsy_HashTableInsert(d.Table(2320), 1, lc);
    const std::string deck = d.Write(tmp);
    EXPECT_NE(deck.find("C***       Loads\nF,102,FX,2.\nBF,102,TEMP,300.\nF,102,HEAT,7.\n"),
              std::string::npos)
        << deck;
    // the node line itself stays: every node index is written
    EXPECT_NE(deck.find("N,103,"), std::string::npos) << deck;
    // The text is also part of BF,103, so this one search covers force, temperature and heat
    // together.
    EXPECT_EQ(deck.find("F,103,"), std::string::npos) << deck;
}
} // namespace test_vis_ansfwt

namespace test_vis_ansfwt
{
// Set names that differ only in what a component name cannot hold ("A-1"
// and "A 1"), only in case, or that name an element set as well, are written
// as components of distinct names, the same on every write: read back by the
// kit's own deck reader every set is there with its own nodes or elements.
// A set whose entries all drop out names nothing and is left out.
TEST(KitANSFwt, CollidingSetNamesStayDistinctComponents)
{
    corvex_test::TempFolder tmp("ansfwt_names");
    Model d;
    d.Nodes(8);
    d.Elem(7, 2, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    d.Elem(7, 2, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    vis_ModelSetObject(d.m, 2080, d.c);
    // The first three names shrink to A1 or differ from it only by case, and set 5 already holds
    // A1_2, a name that a simple numbered suffix could produce. The writer has to stay clear of
    // that one too.
    d.Set(2113, 1, {1, 2}, "A-1");
    d.Set(2113, 2, {3}, "A 1");
    d.Set(2113, 3, {4, 5, 6}, "a1");
    d.Set(2113, 4, {0, 99}, "A1"); // nothing left: takes no name
    d.Set(2113, 5, {7}, "A1_2");
    d.Set(2114, 6, {2}, "A1");
    // a name at the length limit keeps its suffix inside it
    d.Set(2113, 7, {8}, "B123456789012345678901234567890123");
    // This name has 33 characters and the one before it 34; cut to 32 they are the same. One can
    // keep the cut form, while the other must give up some of its own characters to make room for
    // a suffix.
    d.Set(2113, 8, {1}, "B12345678901234567890123456789012");
    const std::string deck = d.Write(tmp);
    // Writes the model a second time and compares without the first line, so the choice of names
    // must not depend on anything that changes between writes.
    EXPECT_EQ(Body(d.Write(tmp)), Body(deck));
    // Node and element components share one set of names, and defining a name again replaces the
    // earlier component. The element set must therefore not take the plain A1 that a node set
    // holds.
    EXPECT_EQ(deck.find("CMBLOCK,A1,ELEM"), std::string::npos) << deck;

    const std::string path = tmp.Path("names.cdb");
    std::ofstream(path, std::ios::binary) << deck;
    vdm_ANSFil* r = vdm_ANSFilBegin();
    vdm_ANSFilOpen(r, 0, path.c_str(), 22);
    ASSERT_EQ(vdm_ANSFilGetErr(r), 0);
    // every component read back: its name in capitals, and its members
    // as the user ids written
    std::map<std::string, std::vector<int>> nodesets, elemsets;
    for (int k = 0; k < 2; k++)
    {
        vsy_HashTable* h = k == 0 ? r->nodesets : r->elemsets;
        int key = 0;
        void* v = nullptr;
        vsy_HashTableInitIter(h);
        // The iterator is reset once and then stepped until it gives a null value, which marks the
        // end of the table. The key is not used, as the sets are told apart by name.
        for (vsy_HashTableNextIter(h, &key, &v); v; vsy_HashTableNextIter(h, &key, &v))
        {
            vis_IdTran* t = static_cast<vis_IdTran*>(v);
            char name[256] = {0};
            vis_IdTranGetName(t, name);
            std::string upper = name;
            // Component names that differ only by case count as the same. In capitals such a pair
            // would fall on one map entry, and the total checked below would come out too small.
            // The cast keeps toupper away from negative values.
            for (char& ch : upper)
                ch = (char)std::toupper((unsigned char)ch);
            int n = 0;
            vis_IdTranInq(t, &n);
            std::vector<int> members;
            for (int i = 1; i <= n; i++)
            {
                int index = 0;
                vis_IdTranGetId(t, i, &index);
                // The reader gives back indices, and the user ids follow each other without gaps,
                // so adding the base restores them: node index 3 is 103 and element index 2 is
                // 502.
                members.push_back((k == 0 ? 100 : 500) + index);
            }
            (k == 0 ? nodesets : elemsets)[upper] = members;
        }
    }
    vdm_ANSFilEnd(r);
    // Eight sets were defined and the one with nothing left is dropped, which leaves six node sets
    // and one element set.
    EXPECT_EQ(nodesets.size() + elemsets.size(), 7u);
    // one of each name per set, whichever set took the plain name
    std::map<std::vector<int>, int> named;
    // Counts names by member list, since which set keeps the plain name is left open. A set that
    // was lost or overwritten shows up below as 0, because looking up a missing list creates a
    // zero entry.
    for (const auto& s : nodesets)
        named[s.second]++;
    for (const std::vector<int>& members :
         {std::vector<int>{101, 102}, {103}, {104, 105, 106}, {107}, {108}})
        EXPECT_EQ(named[members], 1) << members[0];
    ASSERT_EQ(elemsets.size(), 1u);
    EXPECT_EQ(elemsets.begin()->second, (std::vector<int>{502}));
    for (const auto& s : nodesets)
        EXPECT_LE(s.first.size(), 32u) << s.first;
    // This is the 32-character form that both long names are cut to, and one of the two sets must
    // keep it unchanged.
    EXPECT_EQ(nodesets.count("B1234567890123456789012345678901"), 1u);
}
} // namespace test_vis_ansfwt
