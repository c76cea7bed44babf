/*
 * Builds a model holding many object families, saves it into one library, loads it into an empty
 * model, saves that into a second library and compares the text lines of the two. everySurfaceType
 * makes the surface table, and fullModel adds it and the other families to the shared fixture's
 * model, partly as new objects and partly by editing objects fetched from it. The comparison is
 * save against save, so it speaks only for what the first save writes; the fixed counts at the end
 * of the test guard against a first save that writes too little.
 */
#include "kit/kit_test_util.h"
#include "kit/test_lman_fixture.h"
#include "vis_asurf.h"
#include "vis_elemdat.h"
#include "vis_eprop.h"
#include "vis_gprop.h"
#include "vis_mcase.h"
#include "vis_mprop.h"
#include "vis_sprop.h"
#include "vis_tcurve.h"
#include "vsy_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace test_lman_roundtrip
{
using test_lman_fixture::Lib;

// one analytic surface of every type, each with what its type keeps
vsy_HashTable* everySurfaceType()
{
    vsy_HashTable* h = vsy_HashTableBegin();
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0};
    for (int t = 1; t <= 10; t++)
    {
        vis_ASurf* s = vis_ASurfBegin();
        vis_ASurfDef(s, t);
        // Types 1 to 3, 9 and 10 refer to points by number, so they get four of them: (1,1,0),
        // (2,0,0), (3,1,0) and (4,0,0). Types 4 to 8 take their coordinates directly in the calls
        // below.
        if (t <= 3 || t >= 9)
            for (int i = 1; i <= 4; i++)
            {
                const double x[3] = {(double)i, (double)(i % 2), 0};
                vis_ASurfSetPointdv(s, i, x);
            }
        // Point numbers start at 1, and none of these lists goes beyond the four points set above.
        const int seg[2] = {1, 2}, tri[3] = {1, 2, 3}, cps[4] = {1, 2, 3, 4}, trim[2] = {1, 2};
        const double w[4] = {1, 1, 1, 1}, k[6] = {0, 0, 0.5, 1, 1, 1};
        // Types 2 and 3 pass through here and then through their own block as well, so they keep a
        // segment, a fillet and their ruled or revolved data together.
        if (t <= 3)
        {
            vis_ASurfSegSegment(s, 1, 1, seg);
            vis_ASurfSetFilletdv(s, 0.125);
        }
        if (t == 2)
            vis_ASurfSetSegmentRuledv(s, a, b, c);
        if (t == 3)
            vis_ASurfSetSegmentRevdv(s, a, b, c);
        if (t == 4)
            vis_ASurfSetPlanedv(s, a, b, c, 1, 2);
        if (t == 5)
            vis_ASurfSetBoxdv(s, a, b, c, 1, 2, 3);
        if (t == 6)
            vis_ASurfSetSpheredv(s, a, 2);
        if (t == 7)
            vis_ASurfSetCylinderdv(s, a, b, c, 1, 2);
        if (t == 8)
            vis_ASurfSetConedv(s, a, b, c, 1, 2, 3);
        if (t == 9)
            vis_ASurfSetFacet(s, 1, 1, tri);
        if (t == 10)
        {
            // Four control points of order 2 take 4 + 2 = 6 knots, which is the length of k; w has
            // one weight for each control point.
            vis_ASurfSetNURBSdv(s, 1, 1, 4, 2, 0, 0, cps, w, k, 0, nullptr);
            vis_ASurfSetNURBSTrim(s, 1, 2, trim);
        }
        // The longest name, "surface 10", takes 10 characters and the terminator, so 16 bytes are
        // enough.
        char name[16];
        snprintf(name, sizeof name, "surface %d", t);
        vis_ASurfSetName(s, name);
        // EXPECT rather than ASSERT: a bad type is named in the output and the table is still
        // filled with the others.
        EXPECT_EQ(vis_ASurfError(s), 0) << t;
        vsy_HashTableInsert(h, t, s);
    }
    return h;
}

// The shared fixture model plus every object family it lacks.
vis_Model* fullModel()
{
    vis_Model* model = test_lman_fixture::makeModel();
    vis_ModelSetHashTable(model, 2660, everySurfaceType());

    vsy_HashTable* curves = vsy_HashTableBegin();
    vis_TCurve* cv = vis_TCurveBegin();
    vis_TCurveDef(cv, 0, 2);
    const double t[2] = {0, 1}, f[4] = {1, 2, 3, 4};
    vis_TCurveSetPWLineardv(cv, 2, t, f);
    vis_TCurveSetFactord(cv, 1, 2.0);
    vis_TCurveSetFactord(cv, 4, 0.5);
    vsy_HashTableInsert(curves, 3, cv);
    vis_ModelSetHashTable(model, 2560, curves);

    vsy_HashTable* mats = vsy_HashTableBegin();
    vis_MProp* mp = vis_MPropBegin();
    vis_MPropDef(mp, 1);
    // The id set on the object is also its key in the table below, here 4 and for the element
    // property 9; keep the two equal when adding entries.
    vis_MPropSetId(mp, 4);
    vis_MPropSetValued(mp, 7, 2e5);
    vsy_HashTableInsert(mats, 4, mp);
    vis_ModelSetHashTable(model, 2310, mats);

    vsy_HashTable* props = vsy_HashTableBegin();
    vis_EProp* ep = vis_EPropBegin();
    vis_EPropDef(ep, 2);
    vis_EPropSetId(ep, 9);
    vis_EPropSetValued(ep, 7, 0.5);
    vsy_HashTableInsert(props, 9, ep);
    vis_ModelSetHashTable(model, 2300, props);

    vsy_List* solns = vsy_ListBegin();
    vis_SProp* sp = vis_SPropBegin();
    vis_SPropDef(sp, 3);
    vis_SPropSetValuei(sp, 0, 12);
    vsy_ListInsert(solns, 1, sp);
    vis_ModelSetList(model, 2280, solns);

    vis_GProp* gp = vis_GPropBegin();
    vis_GPropSetValued(gp, 1, 3.5);
    vis_ModelSetObject(model, 2674, gp);

    vsy_HashTable* esets = vsy_HashTableBegin();
    vis_IdTran* es = vis_IdTranBegin();
    vis_IdTranDef(es, 2);
    vis_IdTranSetId(es, 1, 1);
    vis_IdTranSetId(es, 2, 2);
    vis_IdTranSetName(es, "both");
    vsy_HashTableInsert(esets, 5, es);
    vis_ModelSetHashTable(model, 2114, esets);

    vsy_HashTable* fsets = vsy_HashTableBegin();
    // Unlike the set above, each position here pairs an id with a second number: position 1 holds
    // 1 with 3, position 2 holds 2 with 1. Both numbers have to survive the load.
    vis_IdTran* fs = vis_IdTranBegin();
    vis_IdTranDef(fs, 2);
    vis_IdTranSetEntType(fs, 4, 3);
    vis_IdTranSetId(fs, 1, 1);
    vis_IdTranSetEnt(fs, 1, 3);
    vis_IdTranSetId(fs, 2, 2);
    vis_IdTranSetEnt(fs, 2, 1);
    vsy_HashTableInsert(fsets, 6, fs);
    vis_ModelSetHashTable(model, 2116, fsets);

    vsy_HashTable* mpcs = vsy_HashTableBegin();
    vis_MCase* mc = vis_MCaseBegin();
    const int ix[2] = {1, 2}, ig[2] = {1, 1};
    const double cf[2] = {1, -1};
    // Two terms, index 1 with coefficient 1 and index 2 with coefficient -1, and the constant 0.5
    // beside them.
    vis_MCaseSetMPCdv(mc, 1, 2, ix, ig, cf, 0.5);
    vsy_HashTableInsert(mpcs, 2, mc);
    vis_ModelSetHashTable(model, 2550, mpcs);

    // the fixture's cases, pair and mesh also carry the parts that a load
    // reads only when they are there
    vis_Connect* c = nullptr;
    // These pointers are to objects the model already holds, so the setters below change what the
    // save will walk. gf is also needed to look up load cases and to define the face pair and the
    // element data.
    vis_ModelGetObject(model, 2080, (void**)&c);
    vis_GridFun* gf = nullptr;
    vis_ModelGetObject(model, 2070, (void**)&gf);
    vsy_HashTable* rest = nullptr;
    vis_ModelGetHashTable(model, 2330, &rest);
    vis_RCase* rc = nullptr;
    vdm_RCaseHashGet(rest, 1, &rc);
    const double value[1] = {0.25};
    const int tid[2] = {7, 0};
    vis_RCaseSetSPCdv(rc, 5, 3, 2, value, 0);
    vis_RCaseSetSPCTId(rc, 5, 3, tid);
    vis_RCaseSetSPCDot(rc, 5, 3, 1);
    // No value array goes with this one, which makes it differ from the constraint on 5 above.
    vis_RCaseSetSPCdv(rc, 6, 1, 3, nullptr, 2);
    vis_RCaseSetElemCdv(rc, 1, 2, 2, value);
    vis_RCase* rcx = nullptr;
    vdm_RCaseHashGet(rest, 2, &rcx);
    // In mode 5 one component takes two numbers, so pair supplies a single complex value. The mode
    // goes back to 1 once the value is in.
    vis_RCaseSetComplexMode(rcx, 5);
    const double pair[2] = {1.5, -0.5};
    vis_RCaseSetSPCdv(rcx, 3, 1, 2, pair, 0);
    vis_RCaseSetComplexMode(rcx, 1);

    vsy_HashTable* load = nullptr;
    vis_ModelGetHashTable(model, 2320, &load);
    vis_LCase* lc = nullptr;
    vdm_LCaseHashGet(load, gf, 2, &lc);
    // pres has one number for each of four places; trac has three for each, hence 4 * 3 = 12.
    const double force[3] = {1, 2, 3}, pres[4] = {5, 5, 5, 5}, edge[2] = {1, 2};
    const double trac[12] = {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0};
    const double grav[3] = {0, 0, -9.8}, zero[3] = {0, 0, 0};
    const double heat[6] = {4, 4, 4, 4, 4, 4};
    vis_LCaseSetConcdv(lc, 2, 1, force);
    vis_LCaseSetConcdv(lc, 2, 2, force);
    vis_LCaseSetDistdv(lc, 3, 1, 2, 2, pres);
    vis_LCaseSetDistdv(lc, 3, 1, 5, 1, trac);
    vis_LCaseSetDistdv(lc, 2, 1, 3, 2, edge);
    vis_LCaseSetAcceldv(lc, grav, zero, zero, zero);
    vis_LCaseSetElemdv(lc, 2, 2, heat);
    vis_LCase* lcx = nullptr;
    vdm_LCaseHashGet(load, gf, 3, &lcx);
    vis_LCaseSetComplexMode(lcx, 5);
    // Three complex components as pairs: (1, 0.5), (2, 0) and (3, -1). They are read as pairs only
    // while mode 5 is set.
    const double cforce[6] = {1, 0.5, 2, 0, 3, -1};
    vis_LCaseSetConcdv(lcx, 7, 1, cforce);
    vis_LCaseSetComplexMode(lcx, 1);

    vsy_HashTable* init = nullptr;
    vis_ModelGetHashTable(model, 2340, &init);
    void* v = nullptr;
    // The table hands back an untyped pointer, so the cast below must match what the table stores.
    // v is used again for the contact pair, after the initial case is done with.
    vsy_HashTableLookup(init, 4, &v);
    const int tags[2] = {1, 3};
    const double rates[2] = {2.5, 3.5};
    vis_ICaseSetSPVdv((vis_ICase*)v, 7, 2, 2, tags, rates);

    vsy_HashTable* cont = nullptr;
    vis_ModelGetHashTable(model, 2600, &cont);
    vsy_HashTableLookup(cont, 1, &v);
    vis_CPairSetValued((vis_CPair*)v, 1, 0.3);
    vis_CPairSetValuei((vis_CPair*)v, 0, 2);
    vis_CPairSetName((vis_CPair*)v, "touch");
    // A second pair under its own key, given by element faces, so that both ways of naming a
    // pair's sides are saved.
    vis_CPair* faces = vis_CPairBegin();
    vis_CPairSetObject(faces, 2070, gf);
    vis_CPairDef(faces, 3, 3);
    vis_CPairSetMaster(faces, 1, 1);
    vis_CPairSetMaster(faces, 1, 4);
    vis_CPairSetSlaveElem(faces, 2, 1);
    vsy_HashTableInsert(cont, 2, faces);

    // Set followed by Add leaves node 3 with two associations, 5 and 6, so a load that kept just
    // one would show up.
    vis_ConnectSetNodeAssoc(c, 3, 2, 5);
    vis_ConnectAddNodeAssoc(c, 3, 2, 6);
    vis_ConnectSetPartName(c, 11, "hex part");
    const int ijk[3] = {2, 3, 4};
    vis_ConnectSetPartIJK(c, 11, ijk);
    const double normals[12] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    const double tangents[6] = {1, 0, 0, 1, 0, 0};
    vis_ConnectSetElemNormdv(c, 1, 1, normals);
    vis_ConnectSetElemTangdv(c, 1, 1, tangents);
    vis_ConnectSetElemAssoc(c, 0, 1, 2);
    vsy_HashTable* elemdat = nullptr;
    vis_ModelGetHashTable(model, 2540, &elemdat);
    // The table is created only if the model has none; replacing an existing one would drop the
    // entries already in it.
    if (!elemdat)
    {
        elemdat = vsy_HashTableBegin();
        vis_ModelSetHashTable(model, 2540, elemdat);
    }
    vis_ElemDat* thick = vis_ElemDatBegin();
    // Precision 2 matches the float array passed below.
    vis_ElemDatPre(thick, 2);
    vis_ElemDatDef(thick, 2, 4, 1, 0);
    vis_ElemDatSetObject(thick, 2070, gf);
    const float t8[8] = {1, 1, 1, 1, 2, 2, 2, 2};
    vis_ElemDatSetData(thick, 1, 0, t8);
    vsy_HashTableInsert(elemdat, 2, thick);
    return model;
}

// Turning the lines into a set drops their order and merges equal lines, so the comparison does
// not depend on the order in which datasets were written.
std::set<std::string> withoutMaterialFlags(const std::vector<std::string>& v)
{
    // a material's flag stream holds its slot numbers, which a load makes
    // again in code order, so they need not match the first save's
    std::set<std::string> out;
    // The prefix is 12 characters with its closing blank, so only the dataset of exactly this name
    // is left out.
    for (const std::string& s : v)
        if (s.compare(0, 12, "MATL.FLAG.T ") != 0)
            out.insert(s);
    return out;
}

// Whatever the first save writes, the model loaded from it writes again:
// no family loses a part on the way back.
TEST(LManRoundTrip, FirstLoadKeepsEveryFamily)
{
    vis_Model* src = fullModel();
    Lib a;
    vdm_LManSaveModel(a.lm, src);
    ASSERT_EQ(vdm_LManError(a.lm), 0);
    vis_Model* back = vis_ModelBegin();
    vdm_LManLoadModel(a.lm, back);
    ASSERT_EQ(vdm_LManError(a.lm), 0);
    // A library of its own, so that the second save cannot be mixed with lines left by the first.
    Lib b;
    vdm_LManSaveModel(b.lm, back);
    ASSERT_EQ(vdm_LManError(b.lm), 0);

    const std::set<std::string> first = withoutMaterialFlags(test_lman_fixture::contents(a.mem));
    const std::set<std::string> second = withoutMaterialFlags(test_lman_fixture::contents(b.mem));
    // Both directions are needed: this loop finds lines the second save lacks, the next one finds
    // lines it has in addition. A changed line shows up in both.
    for (const std::string& s : first)
        EXPECT_TRUE(second.count(s)) << "lost or changed: " << s.substr(0, 80);
    for (const std::string& s : second)
        EXPECT_TRUE(first.count(s)) << "new or changed: " << s.substr(0, 80);
    // the surfaces and the materials did make it through
    int ns = 0;
    for (const std::string& s : first)
        ns += s.compare(0, 12, "ASURF.TYPE.T") == 0;
    // One line for each of the ten surface types. Counting in the first save is enough, since the
    // loops above tie the second save to it.
    EXPECT_EQ(ns, 10);
    // Two nearly empty saves would also compare equal; this floor rules that out.
    EXPECT_TRUE(first.size() > 70);
    // Counts the full lists, so it also covers what the sets hide: repeated lines and the material
    // flag lines.
    EXPECT_EQ(test_lman_fixture::contents(a.mem).size(), test_lman_fixture::contents(b.mem).size());

    test_lman_fixture::endModel(back);
    test_lman_fixture::endModel(src);
}
} // namespace test_lman_roundtrip
