/*
 * Builds a small, complete finite element model and checks how the model object validates, prints,
 * writes and releases it. The helpers make a mesh of two hexahedra and fill the model with objects
 * whose ids refer to each other, so a test can break one link and read the outcome. Missing
 * references appear in the check flag and in the model's integer and string record, while bad
 * geometry or connectivity sets the model error and is reported through the error handler.
 * Releasing takes two steps, first the objects held by the model and then the model itself.
 */
#include "kit/kit_test_util.h"
#include "kit/kit_writer_recorder.h"
#include "vis_asurf.h"
#include "vis_connect.h"
#include "vis_coordsys.h"
#include "vis_cpair.h"
#include "vis_eprop.h"
#include "vis_gprop.h"
#include "vis_gridfun.h"
#include "vis_icase.h"
#include "vis_idtran.h"
#include "vis_lcase.h"
#include "vis_mcase.h"
#include "vis_model.h"
#include "vis_modelwriters.h"
#include "vis_mprop.h"
#include "vis_rcase.h"
#include "vis_shape.h"
#include "vis_sprop.h"
#include "vis_tcurve.h"
#include "vis_units.h"
#include "vsy_hashtable.h"
#include "vsy_list.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace test_model
{
using kittest::ReportCapture;

// Maps lattice positions with x from 0 to 2 and y and z from 0 to 1 onto the node numbers 1 to 12,
// x running fastest. For example (2, 1, 1) gives 1 + 2 + 3 + 6 = 12. The factors 3 and 6 are tied
// to this lattice size.
int nodeId(int x, int y, int z)
{
    return 1 + x + 3 * y + 6 * z;
}

// two unit hexahedra along x, optionally a quadrilateral on the bottom face
vis_Connect* twoHexes(bool withQuad)
{
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, 12, withQuad ? 3 : 2);
    for (int z = 0; z < 2; z++)
        for (int y = 0; y < 2; y++)
            for (int x = 0; x < 3; x++)
            {
                double p[3] = {(double)x, (double)y, (double)z};
                vis_ConnectSetCoordsdv(c, nodeId(x, y, z), p);
            }
    for (int e = 0; e < 2; e++)
    {
        // The bottom face is listed counterclockwise and then the top face in the same order,
        // which gives a positive volume. For e = 1 the nodes are 2, 3, 6, 5, 8, 9, 12, 11, so both
        // elements share the face at x = 1.
        int ix[8] = {nodeId(e, 0, 0), nodeId(e + 1, 0, 0), nodeId(e + 1, 1, 0), nodeId(e, 1, 0),
                     nodeId(e, 0, 1), nodeId(e + 1, 0, 1), nodeId(e + 1, 1, 1), nodeId(e, 1, 1)};
        vis_ConnectSetTopology(c, e + 1, SYS_SHAPE_HEXAHEDRON, 0, 0, 0);
        vis_ConnectSetElemNode(c, e + 1, ix);
    }
    int nelem = withQuad ? 3 : 2;
    if (withQuad)
    {
        // These are nodes 1, 2, 5 and 4, the bottom face of the first hexahedron, so the
        // quadrilateral adds no nodes of its own.
        int q[4] = {nodeId(0, 0, 0), nodeId(1, 0, 0), nodeId(1, 1, 0), nodeId(0, 1, 0)};
        vis_ConnectSetTopology(c, 3, SYS_SHAPE_QUADRILATERAL, 0, 0, 0);
        vis_ConnectSetElemNode(c, 3, q);
    }
    // The values must match the keys used in fullModel: material 10, property 20 and system 30.
    // Association 10 is the element id, so element 2 is reported as id 102, and association 0 is
    // the class that has to agree with the property.
    for (int e = 1; e <= nelem; e++)
    {
        vis_ConnectSetElemAssoc(c, 0, e, 1);
        vis_ConnectSetElemAssoc(c, 1, e, 10);
        vis_ConnectSetElemAssoc(c, 2, e, 20);
        vis_ConnectSetElemAssoc(c, 4, e, 30);
        vis_ConnectSetElemAssoc(c, 10, e, 100 + e);
    }
    return c;
}

// The table holds the object under a single id, and the caller passes the table on to a model.
// From then on freeModel releases both.
vsy_HashTable* tableWith(int id, void* obj)
{
    vsy_HashTable* h = vsy_HashTableBegin();
    vsy_HashTableInsert(h, id, obj);
    return h;
}

// the full model: material 10 (a value from curve 40), property 20,
// system 30, one case of each kind and the other objects
vis_Model* fullModel(bool withQuad = false)
{
    vis_Model* m = vis_ModelBegin();
    vis_ModelSetObject(m, VIS_CONNECT, twoHexes(withQuad));
    vis_MProp* mp = vis_MPropBegin();
    vis_MPropDef(mp, 0);
    // Property value 0 is given as the id of a curve instead of a number, which makes the check
    // follow the material to curve 40.
    vis_MPropSetValueId(mp, 0, 40);
    vis_ModelSetHashTable(m, VIS_MPROP, tableWith(10, mp));
    vis_EProp* ep = vis_EPropBegin();
    vis_EPropDef(ep, 1);
    // Value 0 of the element property is a material id, so material 10 is reached both from the
    // elements directly and through property 20.
    vis_EPropSetValuei(ep, 0, 10);
    vis_ModelSetHashTable(m, VIS_EPROP, tableWith(20, ep));
    vis_ModelSetHashTable(m, VIS_COORDSYS, tableWith(30, vis_CoordSysBegin()));
    vis_ModelSetHashTable(m, 2560, tableWith(40, vis_TCurveBegin()));
    vis_LCase* lc = vis_LCaseBegin();
    double f[3] = {1, 2, 3};
    vis_LCaseSetConcdv(lc, 3, 1, f);
    vis_ModelSetHashTable(m, VIS_LCASE, tableWith(1, lc));
    vis_RCase* rc = vis_RCaseBegin();
    vis_RCaseSetSPCdv(rc, 1, 1, 1, NULL, 0);
    vis_ModelSetHashTable(m, VIS_RCASE, tableWith(2, rc));
    vis_ModelSetHashTable(m, VIS_ICASE, tableWith(3, vis_ICaseBegin()));
    vis_ModelSetHashTable(m, VIS_MCASE, tableWith(4, vis_MCaseBegin()));
    vis_ModelSetHashTable(m, 2600, tableWith(5, vis_CPairBegin()));
    vis_ASurf* as = vis_ASurfBegin();
    vis_ASurfDef(as, 6);
    vis_ModelSetHashTable(m, VIS_ASURF, tableWith(6, as));
    vis_IdTran* set = vis_IdTranBegin();
    vis_ModelSetHashTable(m, 2113, tableWith(7, set));
    vis_ModelSetObject(m, 2640, vis_UnitsBegin());
    vis_GProp* gp = vis_GPropBegin();
    vis_GPropSetValuec(gp, 3, "two bricks");
    vis_ModelSetObject(m, VIS_GPROP, gp);
    vis_SProp* sp = vis_SPropBegin();
    vis_SPropDef(sp, 1);
    // Slot 2 is the number of load cases and slot 3 their ids, here the single id 1. The values 2,
    // 3 and 4 in slots 8, 10 and 18 equal the keys of the RCase, ICase and MCase tables above, so
    // changing a key there means changing it here.
    vis_SPropSetValuei(sp, 8, 2);
    vis_SPropSetValuei(sp, 2, 1);
    vis_SPropSetValuei(sp, 3, 1);
    vis_SPropSetValuei(sp, 10, 3);
    vis_SPropSetValuei(sp, 18, 4);
    vsy_List* list = vsy_ListBegin();
    vsy_ListAppend(list, sp);
    vis_ModelSetList(m, VIS_SPROP, list);
    return m;
}

void freeModel(vis_Model* m)
{
    // The objects go first because they are reached through the model, which is gone after
    // vis_ModelEnd.
    vis_ModelFreeObjects(m);
    vis_ModelEnd(m);
}

vis_SProp* firstSProp(vis_Model* m)
{
    vsy_List* l = NULL;
    vis_ModelGetList(m, VIS_SPROP, &l);
    void* sp = NULL;
    // Index 1 is tried before index 0, so the lookup works whichever of the two the appended
    // property received. The result is null if neither holds an entry.
    vsy_ListLookup(l, 1, &sp);
    if (!sp)
        vsy_ListLookup(l, 0, &sp);
    return (vis_SProp*)sp;
}

std::string message(vis_Model* m, int k)
{
    char text[256];
    vis_ModelGetString(m, k, text);
    return text;
}

TEST(Model, FullModelChecksPrintsAndFreesAll)
{
    vis_Model* m = fullModel();
    // Starting at -1 shows that the check itself wrote the 0.
    int flag = -1;
    vis_ModelCheck(m, &flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(vis_ModelError(m), 0);
    vis_ModelCheckSProp(m, firstSProp(m), &flag);
    EXPECT_EQ(flag, 0);
    {
        kittest::ErrorFileCapture out;
        vis_ModelPrint(m);
        std::string t = out.text();
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the output begins with the model heading.
        EXPECT_EQ(t.rfind("\n Model Object:\n", 0), 0u);
        for (const char* s : {"\n GProp Object:\n", "\nNumber of CoordSys= 1\n\ncoordsys id= 30\n",
                              "\nmaterial property id= 10\n", "\nelement property id= 20\n", "\nNumber of TCurve= 1\n",
                              "\nNumber of ASurf= 1\n", "\n ASurf Object:\n", "\nNumber of CPair= 1\n",
                              "\nNumber of SProp= 1\n", "\nNode Sets, number= 1\n", "\nNumber of RCase= 1\n",
                              "\nNumber of MCase= 1\n", "\nNumber of LCase= 1\n\nload case id= 1\n\n LCase Object:\n",
                              "\nNumber of ICase= 1\n"})
            EXPECT_NE(t.find(s), std::string::npos) << s;
    }
    vis_ModelFreeObjects(m);
    // The pointer starts as a non-null dummy, so reading nullptr afterwards proves that the call
    // stored it. The table pointer below is preset for the same reason.
    void* obj = m;
    vis_ModelGetObject(m, VIS_CONNECT, &obj);
    EXPECT_EQ(obj, nullptr);
    vsy_HashTable* h = (vsy_HashTable*)m;
    vis_ModelGetHashTable(m, VIS_LCASE, &h);
    EXPECT_EQ(h, nullptr);
    // a second release finds nothing to end
    vis_ModelFreeObjects(m);
    vis_ModelEnd(m);
}

// One way to break the full model and the record expected from it. The damage function runs on a
// fresh model before the check, and messages lists the recorded strings in order, starting at
// string 0.
struct CheckCase
{
    const char* what;
    std::function<void(vis_Model*)> damage;
    std::vector<std::string> messages;
    // Key passed to vis_ModelGetInteger, usually the type of the object concerned, and value is
    // the number that must be stored under it.
    int field;
    int value;
    int element; // failing element index, 0 when a node failed
};

// Removes the entry before handing the object over, so the caller has to end it and a later
// release of the model cannot meet it again. T must be the real type behind the id, as the cast
// from void* checks nothing.
template <class T> T* take(vis_Model* m, int type, int id)
{
    vsy_HashTable* h = NULL;
    vis_ModelGetHashTable(m, type, &h);
    void* v = NULL;
    vsy_HashTableLookup(h, id, &v);
    vsy_HashTableRemove(h, id);
    return (T*)v;
}

vis_Connect* meshOf(vis_Model* m)
{
    void* c = NULL;
    vis_ModelGetObject(m, VIS_CONNECT, &c);
    return (vis_Connect*)c;
}

// Each case breaks one reference and expects the flag to be 1 while the model error stays 0, since
// a missing reference is a finding of the check and not a failure of the call. Where several
// elements share the broken reference, the record names the first one, element 1.
TEST(Model, CheckRecordsEachMissingReference)
{
    std::vector<CheckCase> cases = {
        {"no material table",
         [](vis_Model* m)
         {
             // The table pointer is fetched first because it is needed after its only entry is
             // gone. The material is ended, then the table, and the model's entry is set to NULL
             // so that neither the check nor freeModel touches the ended table.
             vsy_HashTable* h = NULL;
             vis_ModelGetHashTable(m, VIS_MPROP, &h);
             vis_MPropEnd(take<vis_MProp>(m, VIS_MPROP, 10));
             vsy_HashTableEnd(h);
             vis_ModelSetHashTable(m, VIS_MPROP, NULL);
         },
         {"HashTable of vis_MProp objects not found"}, 2310, 10, 1},
        {"unknown material", [](vis_Model* m) { vis_ConnectSetElemAssoc(meshOf(m), 1, 2, 99); },
         {"MProp object for identifier= 99 not found"}, 2310, 99, 2},
        {"material curve missing", [](vis_Model* m) { vis_TCurveEnd(take<vis_TCurve>(m, 2560, 40)); },
         {"TCurve object for identifier= 40 not found", "Error in TCurve id= 40 for MProp id= 10, property= 0"}, 2560,
         40, 1},
        {"unknown property", [](vis_Model* m) { vis_ConnectSetElemAssoc(meshOf(m), 2, 1, 21); },
         {"EProp object for identifier= 21 not found"}, 2300, 21, 1},
        {"property material missing",
         [](vis_Model* m)
         {
             // The elements still refer to material 10, which exists, so the fault can be found
             // only by following property 20 to its own material 12. The record therefore names
             // the property, not the material.
             vsy_HashTable* h = NULL;
             vis_ModelGetHashTable(m, VIS_EPROP, &h);
             void* ep = NULL;
             vsy_HashTableLookup(h, 20, &ep);
             vis_EPropSetValuei((vis_EProp*)ep, 0, 12);
         },
         {"MProp object for identifier= 12 not found", "Error in EPROP_MID, mid= 12, for EProp id= 20"}, 2300, 20, 1},
        {"class mismatch", [](vis_Model* m) { vis_ConnectSetElemAssoc(meshOf(m), 0, 2, 2); },
         {"Element type does not match property type for element index= 2"}, 4, 2, 2},
        {"unknown system", [](vis_Model* m) { vis_CoordSysEnd(take<vis_CoordSys>(m, VIS_COORDSYS, 30)); },
         {"CoordSys object for identifier= 30 not found"}, 2100, 30, 1},
        {"end data without a table", [](vis_Model* m) { vis_ConnectSetElemAssoc(meshOf(m), 4, 1, -2); },
         {"HashTable of vis_ElemDat objects not found"}, 2540, 28, 1},
        {"second system",
         [](vis_Model* m)
         {
             vis_ConnectSetElemAssoc(meshOf(m), 14, 2, 1);
             vis_ConnectSetElemAssoc(meshOf(m), 13, 2, 31);
         },
         {"CoordSys object for identifier= 31 not found"}, 2100, 31, 2},
        {"node system",
         [](vis_Model* m)
         {
             // Only node 5 refers to system 77. The record holds the node index under key 1, and
             // the element entry stays 0 because no element failed.
             vis_ConnectSetNodeAssoc(meshOf(m), 0, 5, 1);
             vis_ConnectSetNodeAssoc(meshOf(m), 4, 5, 77);
         },
         {"CoordSys object for identifier= 77 not found"}, 1, 5, 0},
    };
    for (const CheckCase& k : cases)
    {
        // A new model for each case keeps the damage of one case out of the next.
        vis_Model* m = fullModel();
        k.damage(m);
        int flag = 0;
        vis_ModelCheck(m, &flag);
        EXPECT_EQ(flag, 1) << k.what;
        EXPECT_EQ(vis_ModelError(m), 0) << k.what;
        int n = -1;
        // Key -1 returns the number of recorded messages. The size is asserted before the loop so
        // that a wrong count ends the test instead of comparing unrelated strings.
        vis_ModelGetInteger(m, -1, &n);
        ASSERT_EQ(n, (int)k.messages.size()) << k.what;
        for (size_t i = 0; i < k.messages.size(); i++)
            EXPECT_EQ(message(m, (int)i), k.messages[i]) << k.what;
        int v = 0;
        vis_ModelGetInteger(m, k.field, &v);
        EXPECT_EQ(v, k.value) << k.what;
        vis_ModelGetInteger(m, 4, &v);
        EXPECT_EQ(v, k.element) << k.what;
        // No case records more than two messages, so string 3 has to be empty.
        EXPECT_EQ(message(m, 3), "") << k.what;
        freeModel(m);
    }
}

TEST(Model, JacobianCheck)
{
    ReportCapture rc;
    // an inverted hexahedron: top and bottom swapped
    {
        vis_Model* m = fullModel();
        // Parameter 1 switches the Jacobian check on, and setting it back to 0 further down
        // switches it off.
        vis_ModelSetParami(m, 1, 1);
        // The list is 7, 8, 11, 10 and then 1, 2, 5, 4. With the two faces exchanged the unit cube
        // gets a negative volume, although every node is valid.
        int inv[8] = {nodeId(0, 0, 1), nodeId(1, 0, 1), nodeId(1, 1, 1), nodeId(0, 1, 1),
                      nodeId(0, 0, 0), nodeId(1, 0, 0), nodeId(1, 1, 0), nodeId(0, 1, 0)};
        vis_ConnectSetElemNode(meshOf(m), 1, inv);
        rc.clear();
        int flag = 1;
        vis_ModelCheck(m, &flag);
        // The flag covers missing references only, so it is 0 here and the fault shows in the
        // model error. A caller has to look at both.
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(vis_ModelError(m), SYS_ERROR_VALUE);
        ASSERT_EQ(rc.reports().size(), 2u);
        EXPECT_EQ(rc.reports()[0].text, "Element negative or zero Jacobian");
        EXPECT_EQ(rc.reports()[1].code, 0);
        EXPECT_EQ(rc.reports()[1].text, "Element index= 1, id= 101");
        // without the check the same mesh passes
        vis_ModelSetParami(m, 1, 0);
        // The same model now checks without error, so the error left by the previous check does
        // not carry over.
        vis_ModelCheck(m, &flag);
        EXPECT_EQ(vis_ModelError(m), 0);
        freeModel(m);
    }
    // a coordinate that is not a number gives no valid measure
    {
        vis_Model* m = fullModel();
        vis_ModelSetParami(m, 1, 1);
        double bad[3] = {NAN, 0, 0};
        // This is node 12, which only the second hexahedron uses, so element 2 must be the one
        // reported. Comparisons with a NaN are false, so a plain test for a measure at or below
        // zero would let it through.
        vis_ConnectSetCoordsdv(meshOf(m), nodeId(2, 1, 1), bad);
        rc.clear();
        int flag = 0;
        vis_ModelCheck(m, &flag);
        EXPECT_EQ(vis_ModelError(m), SYS_ERROR_VALUE);
        ASSERT_EQ(rc.reports().size(), 2u);
        EXPECT_EQ(rc.reports()[1].text, "Element index= 2, id= 102");
        freeModel(m);
    }
    // a quadrilateral skips the Jacobian but not its references
    {
        vis_Model* m = fullModel(true);
        vis_ModelSetParami(m, 1, 1);
        // Only the quadrilateral, element 3, gets the unknown material. The check has to pass both
        // hexahedra and still look at the references of an element whose Jacobian it skips.
        vis_ConnectSetElemAssoc(meshOf(m), 1, 3, 99);
        int flag = 0;
        vis_ModelCheck(m, &flag);
        EXPECT_EQ(flag, 1);
        EXPECT_EQ(message(m, 0), "MProp object for identifier= 99 not found");
        int v = 0;
        vis_ModelGetInteger(m, 4, &v);
        EXPECT_EQ(v, 3);
        freeModel(m);
    }
}

TEST(Model, ConnectivityAndEmptyMesh)
{
    ReportCapture rc;
    vis_Model* m = vis_ModelBegin();
    int flag = 0;
    vis_ModelCheck(m, &flag);
    EXPECT_EQ(rc.reports().back().text, "Connect");
    EXPECT_EQ(vis_ModelError(m), SYS_ERROR_NULLOBJECT);
    // The mesh object now exists but has no sizes set, which is a different fault from having no
    // mesh at all.
    vis_Connect* c = vis_ConnectBegin();
    vis_ModelSetObject(m, VIS_CONNECT, c);
    vis_ModelCheck(m, &flag);
    EXPECT_EQ(rc.reports().back().text, "No nodes defined");
    freeModel(m);
}

TEST(Model, BadConnectivityIsAnError)
{
    ReportCapture rc;
    vis_Model* m = fullModel();
    // This is the node list of the first hexahedron with its last node, 10, replaced by 99, far
    // above the 12 nodes of the mesh.
    int ix[8] = {1, 2, 5, 4, 7, 8, 11, 99};
    vis_ConnectSetElemNode(meshOf(m), 2, ix);
    rc.clear();
    int flag = 1;
    vis_ModelCheck(m, &flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(vis_ModelError(m), SYS_ERROR_OPERATION);
    // Further reports may come before these two, so the test counts back from the end instead of
    // fixing the total.
    ASSERT_GE(rc.reports().size(), 2u);
    EXPECT_EQ(rc.reports()[rc.reports().size() - 2].text, "Element node connectivity");
    EXPECT_EQ(rc.reports().back().text, "Element index= 2, id= 102");
    freeModel(m);
}

TEST(Model, ThicknessFallsBackToTheShellProperty)
{
    vis_Model* m = fullModel(true);
    vsy_HashTable* h = NULL;
    vis_ModelGetHashTable(m, VIS_EPROP, &h);
    vis_EProp* shell = vis_EPropBegin();
    // The shell property has class 2, while property 20 from fullModel has class 1. That
    // difference is what the second half of the test relies on.
    vis_EPropDef(shell, 2);
    vis_EPropSetValued(shell, 7, 0.25);
    vsy_HashTableInsert(h, 21, shell);
    vis_ConnectSetElemAssoc(meshOf(m), 2, 3, 21);
    // The entries start at -1, so the zeros expected later cannot be mistaken for untouched
    // values.
    double t[4] = {-1, -1, -1, -1};
    vis_ModelElemThickness(m, 3, t);
    EXPECT_EQ(t[0], 0.25);
    EXPECT_EQ(t[3], 0.25);
    // a property of another class leaves zeros
    vis_ConnectSetElemAssoc(meshOf(m), 2, 3, 20);
    vis_ModelElemThickness(m, 3, t);
    EXPECT_EQ(t[0], 0.0);
    EXPECT_EQ(t[3], 0.0);
    freeModel(m);
}

// the load cases of a solution property are not capped at 256
TEST(Model, CheckSPropCoversEveryLoadCase)
{
    vis_Model* m = fullModel();
    vis_SProp* sp = firstSProp(m);
    const int n = 300;
    std::vector<int> ids(n);
    vsy_HashTable* h = NULL;
    vis_ModelGetHashTable(m, VIS_LCASE, &h);
    for (int i = 0; i < n; i++)
    {
        ids[i] = i + 1;
        // Id 1 is already in the table from fullModel and 300 is left out on purpose, so ids 2 to
        // 299 are added. The only missing load case is then the last one, and a check that stopped
        // early would leave the flag at 0.
        if (i + 1 > 1 && i + 1 < n)
            vsy_HashTableInsert(h, i + 1, vis_LCaseBegin());
    }
    // The count is stored before the ids, since the array call takes no length of its own.
    vis_SPropSetValuei(sp, 2, n);
    vis_SPropSetValueiv(sp, 3, ids.data());
    int flag = 0;
    vis_ModelCheckSProp(m, sp, &flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(message(m, 0), "LCase object for identifier= 300 not found");
    int v = 0;
    vis_ModelGetInteger(m, 2320, &v);
    EXPECT_EQ(v, 300);
    freeModel(m);
}

TEST(Model, WriteDispatch)
{
    ReportCapture rc;
    kit_writer_recorder::WriterRecorder writer;
    vis_Model* m = vis_ModelBegin();
    vis_ModelWrite(m, 10, "/tmp/x");
    EXPECT_EQ(rc.reports().back().text, "type= 10");
    EXPECT_EQ(vis_ModelError(m), SYS_ERROR_ENUM);
    // type 18 reaches the NASTRAN deck writer, whose own failure becomes
    // the model's
    vis_Connect* c = twoHexes(false);
    vis_ModelSetObject(m, VIS_CONNECT, c);
    rc.clear();
    // The directory does not exist, so the writer cannot open its file. Its own report comes
    // first, followed by the model's, which adds the path.
    vis_ModelWrite(m, 18, "/no/such/dir/x.bdf");
    ASSERT_EQ(rc.reports().size(), 2u);
    EXPECT_EQ(rc.reports()[0].name, "vis_NASFwtWriteModel");
    EXPECT_EQ(rc.reports()[1].name, "vis_ModelWrite");
    EXPECT_EQ(rc.reports()[1].code, SYS_ERROR_FILE);
    EXPECT_EQ(rc.reports()[1].text, "path= /no/such/dir/x.bdf");
    EXPECT_EQ(vis_ModelError(m), SYS_ERROR_FILE);
    // The recorder makes the next writer fail to begin, which the model must turn into a memory
    // error. The report count stays at 2, so this failure adds no report.
    writer.RefuseNext();
    vis_ModelWrite(m, 18, "a.bdf");
    EXPECT_EQ(vis_ModelError(m), SYS_ERROR_MEMORY);
    EXPECT_EQ(rc.reports().size(), 2u);
    vis_ModelEnd(m);
    // vis_ModelEnd leaves the mesh alone, and since vis_ModelFreeObjects is not called here, the
    // test ends the mesh itself.
    vis_ConnectEnd(c);
}

// A write that could not run must not pass for one that wrote.
TEST(Model, WriteWithoutMeshFails)
{
    ReportCapture rc;
    vis_Model* m = vis_ModelBegin();
    vis_ModelWrite(m, 18, "bulk.dat");
    EXPECT_EQ(vis_ModelError(m), SYS_ERROR_NULLOBJECT);
    ASSERT_EQ(rc.reports().size(), 2u);
    EXPECT_EQ(rc.reports()[0].text, "GridFun");
    EXPECT_EQ(rc.reports()[1].text, "path= bulk.dat");
    vis_ModelEnd(m);
}

TEST(Model, ObjectsGridFunctionsAndRecord)
{
    ReportCapture rc;
    vis_Model* m = vis_ModelBegin();
    vis_Connect* a = twoHexes(false);
    vis_ModelSetObject(m, VIS_CONNECT, a);
    void* gf = NULL;
    // No grid function was set, so a non-null one means that the model made it when it received
    // the mesh.
    vis_ModelGetObject(m, VIS_GRIDFUN, &gf);
    ASSERT_NE(gf, nullptr);
    vis_Connect* b = twoHexes(true);
    vis_ModelSetObject(m, VIS_CONNECT, b);
    void* gf2 = NULL;
    vis_ModelGetObject(m, VIS_GRIDFUN, &gf2);
    // The second mesh reuses the same grid function object, and the count of 3 shows that it now
    // describes mesh b with its quadrilateral.
    EXPECT_EQ(gf2, gf);
    int nelem = 0;
    vis_GridFunNumber((vis_GridFun*)gf2, SYS_ELEM, &nelem);
    EXPECT_EQ(nelem, 3);
    vis_GridFun* outside = vis_GridFunBegin();
    vis_ConnectGridFun(a, outside);
    // From here the grid function comes from the caller. Setting a mesh afterwards must keep it,
    // and it must still be there after vis_ModelTerm.
    vis_ModelSetObject(m, VIS_GRIDFUN, outside);
    vis_ModelSetObject(m, VIS_CONNECT, a);
    vis_GridFunNumber(outside, SYS_ELEM, &nelem);
    EXPECT_EQ(nelem, 2);
    vis_ModelTerm(m);
    vis_ModelGetObject(m, VIS_GRIDFUN, &gf2);
    EXPECT_EQ(gf2, outside);
    vis_ModelSetObject(m, 2330, NULL);
    EXPECT_EQ(rc.reports().back().text, "objecttype= 2330");
    vis_ModelSetHashTable(m, 2280, NULL);
    EXPECT_EQ(rc.reports().back().text, "type= 2280");
    // The text is preset so that the empty string proves the refused call cleared the buffer.
    char text[256] = "x";
    vis_ModelGetString(m, 5, text);
    EXPECT_EQ(rc.reports().back().code, SYS_ERROR_ENUM);
    EXPECT_STREQ(text, "");
    vis_ModelSetIntParam(m, 7);
    int v = 0;
    vis_ModelGetIntParam(m, &v);
    EXPECT_EQ(v, 7);
    // Mesh b was replaced by a in the model, so vis_ModelFreeObjects no longer reaches it and it
    // is ended separately.
    vis_ConnectEnd(b);
    vis_ModelFreeObjects(m);
    vis_ModelEnd(m);
}
} // namespace test_model
