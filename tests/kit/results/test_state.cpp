/*
 * Exercises the vis_State container through its calls and, where layout matters, through its
 * struct fields. Tests build their own state in a small owning wrapper, so they can run in any
 * order. Refusals follow one pattern: a capture object sees the report, then vis_StateError hands
 * out the stored code and resets it, while reads report without storing. The later tests work by
 * comparison, storing or reducing the same data along two routes and demanding identical bytes.
 * Two settings that are not tied to a state, the allocation functions and the baseline copy
 * switch, are changed by tests and set back.
 */
#include "kit/kit_test_util.h"
#include "vis_connect.h"
#include "vis_gridfun.h"
#include "vis_group.h"
#include "vis_shape.h"
#include "vis_state.h"
#include "vis_state_impl.h"
#include "vis_stateops.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace test_state
{
using kittest::ReportCapture;

// Two unit hexahedra side by side along x: nodes 1..12.
struct HexMesh
{
    // The connectivity and the grid function made from it are owned together; states that were
    // given gf have to be finished with it before the mesh goes.
    vis_Connect* c;
    vis_GridFun* gf;
    // Builds a row of nelem hexahedra. Neighbours share a slab of four nodes, so there are 4 *
    // (nelem + 1) nodes: 12 for the default of two.
    explicit HexMesh(int nelem = 2)
    {
        c = vis_ConnectBegin();
        vis_ConnectDef(c, 4 * (nelem + 1), nelem);
        // slab i holds nodes 4i+1..4i+4 at x = i around the unit square in y, z
        const double sq[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i <= nelem; i++)
            for (int j = 0; j < 4; j++)
            {
                const double x[3] = {(double)i, sq[j][0], sq[j][1]};
                vis_ConnectSetCoordsdv(c, 4 * i + j + 1, x);
            }
        for (int e = 1; e <= nelem; e++)
        {
            // Element e lies between slabs e - 1 and e. For e = 2, b is 4 and the element takes
            // nodes 5 to 12, of which 5 to 8 also belong to element 1.
            const int b = 4 * (e - 1);
            const int ix[8] = {b + 1, b + 2, b + 3, b + 4, b + 5, b + 6, b + 7, b + 8};
            vis_ConnectSetTopology(c, e, SYS_SHAPE_HEXAHEDRON, 0, 0, 0);
            vis_ConnectSetElemNode(c, e, ix);
        }
        gf = vis_GridFunBegin();
        vis_ConnectGridFun(c, gf);
    }
    ~HexMesh()
    {
        // Ended in reverse order of creation, since gf was filled from c.
        vis_GridFunEnd(gf);
        vis_ConnectEnd(c);
    }
};

// Owns one vis_State for a scope, so a failed ASSERT that leaves the test early still frees it.
// Use it in place and do not copy it: two holders would end the same object.
struct State
{
    vis_State* s = vis_StateBegin();
    ~State() { vis_StateEnd(s); }
};

// A refused definition must leave the former definition and its data alone, which the read after
// the loop proves.
TEST(KitState, DefinitionRefusesBadArgumentsAndKeepsTheOldOne)
{
    ReportCapture cap;
    State st;
    vis_StateDef(st.s, 3, SYS_NODE, 0, SYS_VECTOR);
    const float v[3] = {1, 2, 3};
    vis_StateSetData(st.s, 2, v);
    // Each row spoils one argument of an otherwise acceptable definition. The text names the
    // offending numbers, and a bad parent and child pair is reported as a pair.
    struct Case
    {
        int nument, parent, child, datatype;
        const char* text;
        int code;
    } cases[] = {
        {0, SYS_NODE, 0, 0, "nument= 0", SYS_ERROR_VALUE},
        {3, SYS_NODE, 1, 0, "parenttype= 1, childtype= 1", SYS_ERROR_ENUM},
        {3, SYS_ELEM, 2, 0, "parenttype= 4, childtype= 2", SYS_ERROR_ENUM},
        {3, SYS_NODE, 0, 4, "datatype= 4", SYS_ERROR_ENUM},
        {3, SYS_NODE, 0, 10, "datatype= 10", SYS_ERROR_ENUM},
        {3, SYS_NODE, 0, 267, "datatype= 267", SYS_ERROR_ENUM},
    };
    for (const Case& k : cases)
    {
        cap.clear();
        vis_StateDef(st.s, k.nument, k.parent, k.child, k.datatype);
        ASSERT_EQ(cap.reports().size(), 1u) << k.text;
        EXPECT_EQ(cap.reports()[0].name, "vis_StateDef");
        EXPECT_EQ(cap.reports()[0].text, k.text);
        EXPECT_EQ(vis_StateError(st.s), k.code);
        // The first Error call hands out the code and resets it, so a second one gives 0.
        EXPECT_EQ(vis_StateError(st.s), 0);
    }
    int ix = 2;
    float out[3] = {0, 0, 0};
    // Still three components for node 2: six refusals have changed neither the type nor the
    // values.
    vis_StateData(st.s, 1, &ix, out);
    EXPECT_EQ(out[2], 3.f);

    // Data type 266 is accepted where 267 was refused above, and it carries 256 values per point.
    vis_StateDef(st.s, 3, SYS_ELEM, SYS_INTPNT, 266);
    int n, p, c, d, nd;
    vis_StateInq(st.s, &n, &p, &c, &d);
    EXPECT_EQ(c, SYS_INTPNT);
    vis_StateGetDeriveNum(st.s, &nd);
    EXPECT_EQ(nd, 256);
}

// Refusals of the storage calls: each names its function, code and text and
// writes nothing (the flags and values of all four nodes read back as
// before); the last entity is taken like the others and a clear forgets it.
TEST(KitState, StorageRefusalsTable)
{
    // One refused call with the function name, code and text it must report. The call is a lambda,
    // so setters with different signatures fit in one table.
    struct Row
    {
        const char* fn;
        int code;
        const char* text;
        std::function<void(vis_State*)> call;
    };
    // Two values, enough for the rows that pass two ids.
    const float seven[2] = {7, 7};
    const std::vector<Row> rows = {
        {"vis_StateSetDataArray", SYS_ERROR_VALUE, "n= -1",
         [&](vis_State* s) { vis_StateSetDataArray(s, -1, nullptr, seven); }},
        {"vis_StateSetDataArray", SYS_ERROR_VALUE, "ix[1]= 5",
         [&](vis_State* s)
         {
             // Id 2 is good and comes before the bad 5. Node 2 must still have no data afterwards,
             // so the list has to be checked before the first store.
             const int ids[2] = {2, 5};
             vis_StateSetDataArray(s, 2, ids, seven);
         }},
        {"vis_StateSetDataArray", SYS_ERROR_VALUE, "ix[0]= 0",
         [&](vis_State* s)
         {
             // The text names the position in the list and the id found there, here position 0,
             // because ids start at 1.
             const int ids[2] = {0, 3};
             vis_StateSetDataArray(s, 2, ids, seven);
         }},
        {"vis_StateSetData", SYS_ERROR_VALUE, "id= 5",
         [&](vis_State* s) { vis_StateSetData(s, 5, seven); }},
        {"vis_StateSetDatadv", SYS_ERROR_VALUE, "id= 0",
         [&](vis_State* s)
         {
             const double d = 7;
             vis_StateSetDatadv(s, 0, &d);
         }},
    };
    const int all[4] = {1, 2, 3, 4};
    for (const Row& r : rows)
    {
        SCOPED_TRACE(std::string(r.fn) + " " + r.text);
        State st;
        vis_StateDef(st.s, 4, SYS_NODE, 0, SYS_SCALAR);
        // Nodes 1 and 4 hold data and 2 and 3 do not, so both an overwritten value and a wrongly
        // set flag would show.
        const float a = 10, d = 40;
        vis_StateSetData(st.s, 1, &a);
        vis_StateSetData(st.s, 4, &d);
        ReportCapture cap;
        r.call(st.s);
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].name, r.fn);
        EXPECT_EQ(cap.reports()[0].code, r.code);
        EXPECT_EQ(cap.reports()[0].text, r.text);
        EXPECT_EQ(vis_StateError(st.s), r.code);
        // Filled with -1, which is not a flag value, so a place the call skips cannot pass for 0
        // or 1.
        int flags[4] = {-1, -1, -1, -1};
        vis_StateDataStat(st.s, 4, all, flags);
        EXPECT_EQ(std::vector<int>(flags, flags + 4), (std::vector<int>{1, 0, 0, 1}));
        float v[4] = {-1, -1, -1, -1};
        // Nodes without data read as 0 and not as the -1 put in before: a read fills the places of
        // such entities too.
        vis_StateData(st.s, 4, all, v);
        EXPECT_EQ(std::vector<float>(v, v + 4), (std::vector<float>{10, 0, 0, 40}));
    }

    // a state of no entities cannot be cleared
    {
        State st;
        ReportCapture cap;
        // The state was begun but not defined, so there is nothing whose flags could be cleared.
        vis_StateClear(st.s);
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].name, "vis_StateClear");
        EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_OPERATION);
        EXPECT_EQ(cap.reports()[0].text, "No entities defined");
        EXPECT_EQ(vis_StateError(st.s), SYS_ERROR_OPERATION);
    }

    // the last entity through the array setter, then cleared with the rest
    State st;
    vis_StateDef(st.s, 4, SYS_NODE, 0, SYS_SCALAR);
    ReportCapture cap;
    const int ids[2] = {1, 4};
    const float v2[2] = {3, 9};
    // Node 4 is the last valid id; together with the refused 5 above it pins the upper end of the
    // range.
    vis_StateSetDataArray(st.s, 2, ids, v2);
    EXPECT_TRUE(cap.reports().empty());
    int flags[4] = {-1, -1, -1, -1};
    vis_StateDataStat(st.s, 4, all, flags);
    EXPECT_EQ(std::vector<int>(flags, flags + 4), (std::vector<int>{1, 0, 0, 1}));
    float v[4] = {};
    vis_StateData(st.s, 4, all, v);
    EXPECT_EQ(v[3], 9.f);
    vis_StateClear(st.s);
    EXPECT_TRUE(cap.reports().empty());
    vis_StateDataStat(st.s, 4, all, flags);
    EXPECT_EQ(std::vector<int>(flags, flags + 4), (std::vector<int>{0, 0, 0, 0}));
}

// Each setting is given a bad value, mostly after a good one, and the getter or field must still
// show what was there before.
TEST(KitState, SettingsRefuseOutOfRangeValues)
{
    ReportCapture cap;
    State st;
    vis_StateDef(st.s, 2, SYS_ELEM, 0, SYS_SCALAR);
    int v = 0;
    vis_StateSetSection(st.s, -1);
    vis_StateGetSection(st.s, &v);
    EXPECT_EQ(v, 1);
    vis_StateSetSection(st.s, 2);
    // -3 is refused and 2 stays. Negative selectors are not refused as such: -2 is used further
    // down to pick the last section.
    vis_StateSetSection(st.s, -3);
    vis_StateGetSection(st.s, &v);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(cap.reports().back().text, "section= -3");
    EXPECT_EQ(vis_StateError(st.s), SYS_ERROR_VALUE);

    vis_StateSetSystem(st.s, 2);
    vis_StateSetSystem(st.s, 4);
    vis_StateGetSystem(st.s, &v);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(cap.reports().back().text, "system= 4");
    EXPECT_EQ(vis_StateError(st.s), SYS_ERROR_ENUM);

    // Parameter 16 refuses 8 with a value code and parameter 6 refuses 14 with an enum code. The
    // fields checked below keep the 8 and 13 they had without any accepted setting.
    vis_StateSetParami(st.s, 16, 8);
    EXPECT_EQ(vis_StateError(st.s), SYS_ERROR_VALUE);
    vis_StateSetParami(st.s, 6, 14);
    EXPECT_EQ(vis_StateError(st.s), SYS_ERROR_ENUM);
    EXPECT_EQ(cap.reports().back().text, "iparam= 14");
    EXPECT_EQ(st.s->iparam6, 8);
    EXPECT_EQ(st.s->iparam16, 13);

    // The state is defined on elements, so a system type of nodes contradicts it; that is an
    // operation error, not a bad enum.
    vis_StateSetSystemType(st.s, 1);
    EXPECT_EQ(vis_StateError(st.s), SYS_ERROR_OPERATION);

    vis_StateSetComplexMode(st.s, 6);
    EXPECT_EQ(vis_StateError(st.s), SYS_ERROR_ENUM);
    // Goes to pairs and back. In mode 5 the count would double, so the single value counted at the
    // end shows that mode 1 is really in force again.
    vis_StateSetComplexMode(st.s, 5);
    vis_StateSetComplexMode(st.s, 1);
    vis_StateGetComplex(st.s, &v);
    EXPECT_EQ(v, 1);
    int ndat, nchild, nsec;
    vis_StateDataNum(st.s, 1, &ndat, &nchild, &nsec);
    EXPECT_EQ(ndat, 1);

    vis_StateSetObject(st.s, 2071, nullptr);
    EXPECT_EQ(cap.reports().back().text, "objecttype= 2071");
}

// A derive code changes what reads hand out, and with it the count and the type the state reports,
// but not the stored data.
TEST(KitState, DeriveCodesSelectWhatReadsHandOut)
{
    ReportCapture cap;
    State vec;
    vis_StateDef(vec.s, 1, SYS_NODE, 0, SYS_VECTOR);
    const float v[3] = {3, 4, 0};
    vis_StateSetData(vec.s, 1, v);
    // 329 is the magnitude: (3, 4, 0) gives 5, and the state then presents itself as a scalar with
    // one value.
    vis_StateSetDerive(vec.s, 329);
    int one = 1, n = 0, t = -1;
    float f = 0;
    vis_StateData(vec.s, 1, &one, &f);
    EXPECT_FLOAT_EQ(f, 5.f);
    vis_StateGetDeriveNum(vec.s, &n);
    vis_StateGetDeriveType(vec.s, &t);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(t, SYS_SCALAR);
    // A plain data type code that does not match the state's vector type is refused, and the
    // derive code 329 stays in force.
    vis_StateSetDerive(vec.s, 2);
    EXPECT_EQ(cap.reports().back().text, "Data type mismatch, derive= 2");
    EXPECT_EQ(vis_StateError(vec.s), SYS_ERROR_OPERATION);
    // codes below -1 are no data type of the state either; 329 stays
    for (int code : {-2, -5, INT_MIN})
    {
        // INT_MIN is included so that the lower end of the range is covered for a check that
        // negates or subtracts.
        vis_StateSetDerive(vec.s, code);
        EXPECT_EQ(cap.reports().back().text, "Data type mismatch, derive= " + std::to_string(code));
        EXPECT_EQ(vis_StateError(vec.s), SYS_ERROR_OPERATION) << code;
        int kept = 0;
        vis_StateGetDerive(vec.s, &kept);
        EXPECT_EQ(kept, 329) << code;
    }

    State six;
    vis_StateDef(six.s, 1, SYS_NODE, 0, SYS_SIXDOF);
    const float sd[6] = {0, 3, 4, 10, 10, 10};
    vis_StateSetData(six.s, 1, sd);
    // For six components the state turns 329 into 417, and this is the code the getter returns.
    // The magnitude covers the first three components: (0, 3, 4) gives 5, and the tens are left
    // out.
    vis_StateSetDerive(six.s, 329);
    int d = 0;
    vis_StateGetDerive(six.s, &d);
    EXPECT_EQ(d, 417);
    vis_StateData(six.s, 1, &one, &f);
    EXPECT_FLOAT_EQ(f, 5.f);

    State ten;
    vis_StateDef(ten.s, 2, SYS_NODE, 0, SYS_TENSOR);
    // Uniaxial tension of 100. The von Mises value (338) is 100, the mean of the normal components
    // (337) 100 / 3, and the largest shear (341) half the spread between 100 and 0, which is 50.
    const double uni[6] = {100, 0, 0, 0, 0, 0};
    vis_StateSetDatadv(ten.s, 1, uni);
    struct
    {
        int derive;
        double value;
    } table[] = {{338, 100}, {337, 100.0 / 3}, {341, 50}, {349, 100}, {343, 0}, {345, 100}};
    for (const auto& k : table)
    {
        vis_StateSetDerive(ten.s, k.derive);
        double out = -1;
        vis_StateDatadv(ten.s, 1, &one, &out);
        EXPECT_NEAR(out, k.value, 1e-9) << k.derive;
    }
    vis_StateSetDerive(ten.s, 338);
    // 370 lies outside the codes a tensor knows and is refused as an enum; 338 from the line
    // before remains.
    vis_StateSetDerive(ten.s, 370);
    EXPECT_EQ(cap.reports().back().text, "derive= 370");
    EXPECT_EQ(vis_StateError(ten.s), SYS_ERROR_ENUM);
    vis_StateGetDerive(ten.s, &d);
    EXPECT_EQ(d, 338);

    // 352 and 353 hand out 3 and 9 numbers per point, within maxdatasize
    for (int code : {352, 353})
    {
        vis_StateSetDerive(ten.s, code);
        int ndat, nchild, nsec;
        vis_StateDataNum(ten.s, 1, &ndat, &nchild, &nsec);
        EXPECT_EQ(ndat, code == 352 ? 3 : 9);
        EXPECT_LE(ndat, ten.s->maxdatasize);
        // Twelve places, more than the nine numbers of code 353, so the place just past the count
        // exists and must keep its 7.
        std::vector<float> out(12, 7.f);
        vis_StateData(ten.s, 1, &one, out.data());
        EXPECT_EQ(out[(size_t)ndat], 7.f);
    }

    State eng;
    vis_StateDef(eng.s, 1, SYS_NODE, 0, SYS_TENSOR);
    vis_StateSetEngStrain(eng.s, 1);
    // With engineering strain the stored shear is twice the tensor component: 0.02 means 0.01, so
    // the principal values are -0.01, 0 and 0.01, in ascending order.
    const double shear[6] = {0, 0, 0, 0.02, 0, 0};
    vis_StateSetDatadv(eng.s, 1, shear);
    vis_StateSetDerive(eng.s, 352);
    double pr[3];
    vis_StateDatadv(eng.s, 1, &one, pr);
    EXPECT_NEAR(pr[0], -0.01, 1e-7);
    EXPECT_NEAR(pr[1], 0.0, 1e-7);
    EXPECT_NEAR(pr[2], 0.01, 1e-7);
    // For engineering strain the largest shear is the whole spread 0.01 - (-0.01) = 0.02, not half
    // of it as for the stress above.
    vis_StateSetDerive(eng.s, 341);
    vis_StateDatadv(eng.s, 1, &one, pr);
    EXPECT_NEAR(pr[0], 0.02, 1e-7);
}

// Two layouts are covered: a fixed number of values per entity, and offsets per entity when the
// count depends on the element.
TEST(KitState, PlainAndOffsetLayoutsCountWhatReadsWrite)
{
    HexMesh m;
    State node;
    vis_StateDef(node.s, 3, SYS_NODE, 0, SYS_VECTOR);
    const float v[3] = {1, 2, 3};
    vis_StateSetData(node.s, 2, v);
    const int ix[3] = {1, 2, 3};
    int flags[3];
    vis_StateDataStat(node.s, 3, ix, flags);
    EXPECT_EQ(flags[0], 0);
    EXPECT_EQ(flags[1], 1);
    EXPECT_EQ(flags[2], 0);
    float out[9];
    // Fills the buffer with bytes that form NaN, so the zero expected for node 1, which has no
    // data, must have been written by the read.
    std::memset(out, 0xff, sizeof out);
    vis_StateData(node.s, 3, ix, out);
    EXPECT_EQ(out[0], 0.f);
    EXPECT_EQ(out[4], 2.f);
    // Place 0 is unused because ids start at 1: (3 + 1) entities with 3 components make 12.
    EXPECT_EQ(node.s->total, 12);

    // element nodes of an 8-node hexahedron; mode 5 hands over pairs
    State en;
    // The grid function is set before any count or store, since the number of nodes of an element
    // comes from it.
    vis_StateSetObject(en.s, VIS_GRIDFUN, m.gf);
    vis_StateDef(en.s, 2, SYS_ELEM, 1, SYS_VECTOR);
    int ndat, nchild, nsec;
    vis_StateDataNum(en.s, 2, &ndat, &nchild, &nsec);
    EXPECT_EQ(nchild, 8);
    EXPECT_EQ(ndat, 24);
    // Mode 5 hands over two numbers per component: 8 nodes * 3 components * 2 = 48.
    vis_StateSetComplexMode(en.s, 5);
    vis_StateDataNum(en.s, 2, &ndat, &nchild, &nsec);
    EXPECT_EQ(ndat, 48);
    std::vector<float> pairs(48);
    for (int i = 0; i < 48; i++)
        pairs[(size_t)i] = (float)i;
    vis_StateSetData(en.s, 2, pairs.data());
    // Offsets count components, not the numbers of a pair, so element 2 starts at 24 and not at
    // 48. The total is one more than the 2 * 24 components.
    EXPECT_EQ(en.s->offsets[2], 24);
    EXPECT_EQ(en.s->total, 49);
    // One place more than the read may fill; the -5 in it must survive.
    std::vector<float> back(49, -5.f);
    int two = 2;
    vis_StateData(en.s, 1, &two, back.data());
    for (int i = 0; i < 48; i++)
        EXPECT_EQ(back[(size_t)i], (float)i);
    EXPECT_EQ(back[48], -5.f);
    // Mode 3 hands out the second number of each pair. The pairs began 0, 1, 2, 3, so the first
    // two results are 1 and 3.
    vis_StateSetComplexMode(en.s, 3);
    vis_StateData(en.s, 1, &two, back.data());
    EXPECT_EQ(back[0], 1.f);
    EXPECT_EQ(back[1], 3.f);
}

// Covers two rules of the stores: values too small in magnitude become 0, and an entity whose
// first value has the bits of integer -1 is skipped.
TEST(KitState, SinglePrecisionDropsTinyValuesAndArraysSkipMarkedSlices)
{
    State st;
    vis_StateDef(st.s, 3, SYS_NODE, 0, SYS_SCALAR);
    const double tiny = 1e-38;
    vis_StateSetDatadv(st.s, 1, &tiny);
    EXPECT_EQ(st.s->realf[1], 0.f);

    float values[3] = {4, 0, 6};
    // The marker is a bit pattern, not the number -1.0. As a float it is a NaN, so it has to be
    // copied in as bytes and cannot be found by comparing floats.
    const int32_t minus1 = -1;
    std::memcpy(&values[1], &minus1, sizeof minus1);
    // Entity 1 got data from the tiny store above; clearing first makes the flags below depend on
    // the array alone.
    vis_StateClear(st.s);
    // A count of 0 with no id list means the whole state, with values for entity 1 onwards.
    vis_StateSetDataArray(st.s, 0, nullptr, values);
    const int ix[3] = {1, 2, 3};
    int flags[3];
    vis_StateDataStat(st.s, 3, ix, flags);
    EXPECT_EQ(flags[0], 1);
    EXPECT_EQ(flags[1], 0);
    EXPECT_EQ(flags[2], 1);
    int num = 0;
    vis_StateDataStatNum(st.s, &num);
    EXPECT_EQ(num, 2);
}

// A selector decides which sections of an entity are read. The count and the number of values
// written must agree, also when the section does not exist.
TEST(KitState, SectionSelectorsPickSectionsAndWriteNothingPastTheCount)
{
    ReportCapture cap;
    State st;
    vis_StateDef(st.s, 2, SYS_ELEM, 0, SYS_VECTOR);
    vis_StateSetDataSect(st.s, 1, 3);
    const float v[9] = {1, 1, 1, 2, 2, 2, 3, 3, 3};
    vis_StateSetData(st.s, 1, v);
    // Once values are stored the layout is fixed, so changing 3 sections to 2 is refused.
    vis_StateSetDataSect(st.s, 1, 2);
    EXPECT_EQ(cap.reports().back().text, "Number of sections redefined, id= 1");
    EXPECT_EQ(vis_StateError(st.s), SYS_ERROR_OPERATION);

    const int one = 1;
    // Section k holds the value k three times. Selector 2 gives the second section, -2 the last, 0
    // the 9 values of the whole element, and 3 the third.
    struct
    {
        int selector, ndat;
        float first, last;
    } table[] = {{2, 3, 2, 2}, {-2, 3, 3, 3}, {0, 9, 1, 3}, {3, 3, 3, 3}};
    for (const auto& k : table)
    {
        vis_StateSetSection(st.s, k.selector);
        int ndat, nchild, nsec;
        vis_StateDataNum(st.s, 1, &ndat, &nchild, &nsec);
        EXPECT_EQ(ndat, k.ndat) << k.selector;
        // Ten places leave one after the nine of selector 0, so the guard check below works for
        // the largest count too.
        std::vector<float> out(10, -1.f);
        vis_StateData(st.s, 1, &one, out.data());
        EXPECT_EQ(out[0], k.first) << k.selector;
        EXPECT_EQ(out[(size_t)k.ndat - 1], k.last) << k.selector;
        EXPECT_EQ(out[(size_t)k.ndat], -1.f) << k.selector;
    }

    // element 2 has one section: selector 3 counts nothing and writes nothing
    vis_StateSetSection(st.s, 3);
    int ndat, nchild, nsec, flag = -1;
    const int two = 2;
    vis_StateDataNum(st.s, 2, &ndat, &nchild, &nsec);
    EXPECT_EQ(nsec, 0);
    EXPECT_EQ(ndat, 0);
    // Element 1 is the one with data, and the selected section is absent from element 2 as well,
    // so the flag must turn from -1 into 0.
    vis_StateDataStat(st.s, 1, &two, &flag);
    EXPECT_EQ(flag, 0);
    float guard[4] = {-1, -1, -1, -1};
    // The element without the section comes first. It takes no room in the output, so what follows
    // it starts at place 0.
    const int both[2] = {2, 1};
    vis_StateData(st.s, 2, both, guard);
    EXPECT_EQ(guard[0], 3.f); // element 1's third section follows at once
    EXPECT_EQ(guard[3], -1.f);
}

// Sections are described either by one position code for the element or by explicit lists of
// positions and layers.
TEST(KitState, LayersFollowThePositionCode)
{
    State st;
    vis_StateDef(st.s, 1, SYS_ELEM, 0, SYS_SCALAR);
    vis_StateSetDataSect(st.s, 1, 6);
    // Code 3 means bottom, middle and top per layer (7, 1, 8), so six sections make two layers.
    vis_StateSetDataLayPos(st.s, 1, 3);
    int pos[6], lay[6];
    vis_StateDataLayers(st.s, 1, pos, lay);
    const int wantPos[6] = {7, 1, 8, 7, 1, 8}, wantLay[6] = {1, 1, 1, 2, 2, 2};
    for (int i = 0; i < 6; i++)
    {
        EXPECT_EQ(pos[i], wantPos[i]);
        EXPECT_EQ(lay[i], wantLay[i]);
    }
    // The same six sections in another order: the bottoms of three layers first, then their tops.
    // Explicit lists replace what the position code gave.
    const int p2[6] = {7, 7, 7, 8, 8, 8}, l2[6] = {1, 2, 3, 1, 2, 3};
    vis_StateSetDataLayers(st.s, 1, p2, l2);
    vis_StateDataLayers(st.s, 1, pos, lay);
    EXPECT_EQ(pos[3], 8);
    EXPECT_EQ(lay[2], 3);
}

// A read with a bad id list reports it but stores no code, whereas a store that fails keeps its
// code for the Error call.
TEST(KitState, ReadsReportBadListsWithoutStoringErrors)
{
    ReportCapture cap;
    State st;
    vis_StateDef(st.s, 2, SYS_NODE, 0, SYS_SCALAR);
    float out[2] = {-1, -1};
    // The first id is good, yet out[0] must stay -1: the list is checked as a whole before a value
    // is written.
    const int ix[2] = {1, 3};
    vis_StateData(st.s, 2, ix, out);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].text, "ix[1]= 3");
    EXPECT_EQ(out[0], -1.f);
    // A read refuses a count of 0, unlike vis_StateSetDataArray, where 0 stands for the whole
    // state.
    vis_StateData(st.s, 0, ix, out);
    EXPECT_EQ(cap.reports().back().text, "nix= 0");
    EXPECT_EQ(vis_StateError(st.s), 0);

    State en;
    vis_StateDef(en.s, 2, SYS_ELEM, 1, SYS_SCALAR);
    const float v[8] = {0};
    // Element nodes need the node count of the element, and no grid function was set, so the store
    // cannot lay out its data.
    vis_StateSetData(en.s, 1, v);
    EXPECT_EQ(cap.reports().back().text, "GridFun object");
    EXPECT_EQ(vis_StateError(en.s), SYS_ERROR_NULLOBJECT);
}

// A reader fills an element-node stress state of an 8-node element mesh; it
// is read raw, per element node and as von Mises.
TEST(KitState, ReaderStyleStressStateEndToEnd)
{
    HexMesh m;
    State st;
    vis_StatePre(st.s, 4);
    vis_StateSetObject(st.s, VIS_GRIDFUN, m.gf);
    vis_StateDef(st.s, 2, SYS_ELEM, 1, SYS_TENSOR);
    vis_StateClear(st.s);
    for (int e = 1; e <= 2; e++)
    {
        // Eight nodes with six components each; the xx component of node k sits at k * 6.
        std::vector<double> t(48, 0.0);
        for (int k = 0; k < 8; k++)
            t[(size_t)k * 6] = 100.0 * e + k; // uniaxial xx per node
        // Values of element e run from 100 * e to 100 * e + 7, so both the element and the node
        // can be told from a number read back.
        vis_StateSetDatadv(st.s, e, t.data());
    }
    const int two = 2;
    std::vector<double> raw(48);
    vis_StateDatadv(st.s, 1, &two, raw.data());
    // Place 42 is 7 * 6, the xx component of the eighth node of element 2: 200 + 7. The place
    // after it is yy, which was left at 0.
    EXPECT_EQ(raw[42], 207.0);
    EXPECT_EQ(raw[43], 0.0);

    int nodes[8], n = 0;
    vis_ConnectElemNode(m.c, 2, &n, nodes);
    std::vector<float> en(48);
    // Asks by node number instead of position, with the list taken from the mesh in the element's
    // own order, so place 6 is the second node's xx, 201.
    vis_StateDataElemNode(st.s, 2, n, nodes, en.data());
    EXPECT_EQ(en[6], 201.f);

    vis_StateSetDerive(st.s, 338);
    std::vector<float> vm(8);
    vis_StateData(st.s, 1, &two, vm.data());
    // In a uniaxial state the von Mises value equals the xx stress, so node k gives 200 + k.
    for (int k = 0; k < 8; k++)
        EXPECT_NEAR(vm[(size_t)k], 200.0 + k, 1e-4);
    float mean = 0;
    // One value for the element: the mean of 200 to 207 is 203.5.
    vis_StateDataElem(st.s, 2, &mean);
    EXPECT_NEAR(mean, 203.5, 1e-4);
}
// A mesh of a billion integration points per element, seen only through
// the query the layout asks; complex mode 2 lays out without value arrays.
void billionPoints(void*, int, int* n)
{
    *n = 1000000000;
}

TEST(KitState, OffsetsMoveTo64BitsPastTwoBillion)
{
    // No mesh is built; the callback set next answers the one question the layout has, how many
    // points an element has.
    vis_GridFun* gf = vis_GridFunBegin();
    vis_GridFunSetNumEIP(gf, billionPoints);
    State st;
    vis_StateSetObject(st.s, VIS_GRIDFUN, gf);
    vis_StateDef(st.s, 3, SYS_ELEM, SYS_INTPNT, SYS_SCALAR);
    vis_StateSetComplexMode(st.s, 2);
    vis_StateAlloc(st.s);
    EXPECT_EQ(vis_StateError(st.s), 0);
    EXPECT_EQ(st.s->bigoffsets, 1);
    ASSERT_NE(st.s->offsets64, nullptr);
    // Element 3 starts at two billion, which still fits in 32 bits, but the end of element 3 at
    // three billion does not. That is why the offsets change to the 64-bit array.
    EXPECT_EQ(st.s->offsets64[3], 2000000000LL);
    EXPECT_EQ(st.s->offsets64[4], 3000000000LL);
    EXPECT_EQ(st.s->total, 3000000001LL);
    vis_GridFunEnd(gf);
}

// Largest request in bytes that limitedMalloc grants. It starts at 0, which refuses anything
// larger, so set it before installing the function.
std::size_t g_mallocLimit = 0;
void* limitedMalloc(std::size_t n)
{
    // Returns null for a large request, as malloc does when memory runs out, and passes the rest
    // on, so small allocations keep working.
    return n > g_mallocLimit ? nullptr : std::malloc(n);
}

// An allocation that fails during the first store must leave the state usable: the same store
// succeeds once memory is available.
TEST(KitState, FailedLayoutIsReportedAsMallocState)
{
    ReportCapture cap;
    State st;
    // 100000 nodes with six floats need about 2.4 million bytes, far over the limit of 100000, so
    // the value array is what fails.
    vis_StateDef(st.s, 100000, SYS_NODE, 0, SYS_TENSOR);
    g_mallocLimit = 100000;
    vut_setMemFunctions(limitedMalloc, nullptr, nullptr);
    const float v[6] = {1, 2, 3, 4, 5, 6};
    vis_StateSetData(st.s, 1, v);
    // Null pointers bring the normal functions back. This comes before the checks, so that they
    // and the second store run with normal memory.
    vut_setMemFunctions(nullptr, nullptr, nullptr);
    EXPECT_EQ(cap.reports().back().text, "Malloc state");
    EXPECT_EQ(vis_StateError(st.s), SYS_ERROR_MEMORY);
    int one = 1, flag = -1;
    // The failed store must not have marked entity 1 as having data.
    vis_StateDataStat(st.s, 1, &one, &flag);
    EXPECT_EQ(flag, 0);
    // Repeated without a new definition, which shows that the failure left no half-built layout in
    // the way.
    vis_StateSetData(st.s, 1, v);
    vis_StateDataStat(st.s, 1, &one, &flag);
    EXPECT_EQ(flag, 1);
}

// A read per element node that would need too many values per entity is refused as a whole.
TEST(KitState, RepeatedElementValuesHaveALimit)
{
    ReportCapture cap;
    State st;
    vis_StateDef(st.s, 1, SYS_ELEM, 0, 266);
    // 65 sections with 256 values of type 266 make 65 * 256 = 16640, the number in the report.
    // Selector 0 is needed so that the sections count together.
    vis_StateSetDataSect(st.s, 1, 65);
    vis_StateSetSection(st.s, 0);
    vis_StateClear(st.s);
    const int nodes[2] = {1, 2};
    float out[4] = {-1, -1, -1, -1};
    vis_StateDataElemNode(st.s, 1, 2, nodes, out);
    EXPECT_EQ(cap.reports().back().text, "Data size, ndat= 16640");
    // Nothing was written and, as with other refused reads, no code was stored.
    EXPECT_EQ(out[0], -1.f);
    EXPECT_EQ(vis_StateError(st.s), 0);
}

// A complex state derives each part by itself, so a read hands over what
// vis_StateDataNum counts.
TEST(KitState, ComplexDerivedReadsKeepTheirCount)
{
    State st;
    vis_StateDef(st.s, 1, SYS_NODE, 0, SYS_VECTOR);
    vis_StateSetComplexMode(st.s, 5);
    // Pairs of a vector: x is (3, 1), y is (4, 2), z is (0, 5). Code 327 picks y, so the read
    // gives 4 and 2.
    const float v[6] = {3, 1, 4, 2, 0, 5};
    vis_StateSetData(st.s, 1, v);
    vis_StateSetDerive(st.s, 327);
    int ndat, nchild, nsec;
    vis_StateDataNum(st.s, 1, &ndat, &nchild, &nsec);
    EXPECT_EQ(ndat, 2);
    // One place more than the six numbers of the whole complex vector, so even a read that ignores
    // the derive code stays inside.
    float out[7] = {-1, -1, -1, -1, -1, -1, -1};
    const int one = 1;
    vis_StateData(st.s, 1, &one, out);
    EXPECT_EQ(out[0], 4.f);
    EXPECT_EQ(out[1], 2.f);
    EXPECT_EQ(out[2], -1.f);
}
// Answers through ierr whether a state matches a wanted definition: 0 for a fit, 1 for a mismatch.
TEST(KitState, CheckTellsWhetherAStateFits)
{
    State st;
    vis_StateDef(st.s, 4, SYS_NODE, 0, SYS_TENSOR);
    // A 0 for count and parent means that they are not compared. The type is judged after
    // deriving: the tensor does not pass as a scalar, but does with 338, and it passes as a vector
    // with 352, which hands out three numbers.
    struct
    {
        int nument, parent, child, datatype, derive, want;
    } table[] = {
        {0, 0, 0, SYS_TENSOR, -1, 0},        {4, SYS_NODE, 0, SYS_TENSOR, -1, 0},
        {5, 0, 0, SYS_TENSOR, -1, 1},        {0, SYS_ELEM, 0, SYS_TENSOR, -1, 1},
        {0, 0, 0, SYS_SCALAR, -1, 1},        {0, 0, 0, SYS_SCALAR, 338, 0},
        {0, 0, 0, SYS_VECTOR, 352, 0},       {0, 0, 0, 20, -1, 0},
    };
    for (const auto& k : table)
    {
        vis_StateSetDerive(st.s, k.derive);
        int ierr = 0;
        vis_StateCheck(st.s, k.nument, k.parent, k.child, k.datatype, &ierr);
        EXPECT_EQ(ierr, k.want) << k.nument << " " << k.parent << " " << k.datatype << " " << k.derive;
    }
    int ierr = 0;
    // A null state is an allowed argument here, and the null object code comes back through ierr.
    vis_StateCheck(nullptr, 0, 0, 0, 0, &ierr);
    EXPECT_EQ(ierr, SYS_ERROR_NULLOBJECT);
}
// Sets sections for the whole state from one array of packed words, then checks that comparing and
// copying take layers into account.
TEST(KitState, SectionsAreComparedCopiedAndSetAtOnce)
{
    State a, b;
    vis_StateDef(a.s, 2, SYS_ELEM, 0, SYS_SCALAR);
    vis_StateDef(b.s, 2, SYS_ELEM, 0, SYS_SCALAR);
    // element 1: 3 sections bottom-middle-top; element 2: one plain section
    int words[2] = {0, 0};
    // Packs the count 3 and the position code 3 into one word. The word left at 0 gives element 2
    // one section with position code 0.
    vut_packTypeId(3, 3, &words[0]);
    vis_StateSetSectArray(a.s, words, nullptr);
    int sectioned = 0, n[2] = {0, 0}, lp[2] = {-1, -1};
    const int ix[2] = {1, 2};
    vis_StateGetSectioned(a.s, &sectioned);
    vis_StateDataSect(a.s, 2, ix, n);
    vis_StateDataLayPos(a.s, 2, ix, lp);
    EXPECT_EQ(sectioned, 1);
    EXPECT_EQ(n[0], 3);
    EXPECT_EQ(n[1], 1);
    EXPECT_EQ(lp[0], 3);
    EXPECT_EQ(lp[1], 0);

    int differ = -1;
    // b has just the default sections, so the answer changes from 1 to 0 with the copy, and both
    // outcomes of the comparison are seen.
    vis_StateSameSect(b.s, a.s, &differ);
    EXPECT_EQ(differ, 1);
    vis_StateCopySect(b.s, a.s);
    vis_StateSameSect(b.s, a.s, &differ);
    EXPECT_EQ(differ, 0);
    int pos[3], lay[3];
    // The copy carries positions as well as counts: the first section is bottom (7) and the third
    // top (8).
    vis_StateDataLayers(b.s, 1, pos, lay);
    EXPECT_EQ(pos[0], 7);
    EXPECT_EQ(pos[2], 8);
    int layered = 0;
    vis_StateGetLayered(b.s, &layered);
    EXPECT_EQ(layered, 1);
}
// A whole array is taken in chunks of a thousand values or so: entities marked
// as having no values keep what they held, wherever they fall against the
// chunks, and tiny values turn into zeros on both paths.
TEST(KitState, WholeArraysKeepMarkedEntitiesAcrossTheirChunks)
{
    struct Row
    {
        int datatype, nval;
        std::vector<int> marked; // 1-based entities given the marker
        int inner;               // an entity whose second value has the marker's bits
    };
    // Entities are placed around multiples of 1024 values. Vector entity 342 takes values 1023 to
    // 1025 counted from 0, so it lies across 1024; entity 1366 lies across 4096 and 2731 across
    // 8192 in the same way.
    const std::vector<Row> rows = {
        {SYS_SCALAR, 1, {}, 0},
        {SYS_SCALAR, 1, {1}, 0},
        {SYS_SCALAR, 1, {1024, 1025}, 0},
        {SYS_SCALAR, 1, {4096, 4097}, 0},
        {SYS_SCALAR, 1, {8192, 10000}, 0},
        {SYS_VECTOR, 3, {}, 0},
        {SYS_VECTOR, 3, {}, 5000},
        {SYS_VECTOR, 3, {341, 342, 343}, 342},
        {SYS_VECTOR, 3, {1365, 1366, 1367}, 1366},
        {SYS_VECTOR, 3, {2731, 10000}, 0},
    };
    const int n = 10000;
    const int32_t minus1 = -1;
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.nval * 100000 + (r.marked.empty() ? 0 : r.marked[0]));
        ReportCapture cap;
        State st;
        vis_StateDef(st.s, n, SYS_NODE, 0, r.datatype);
        // what the marked entities held before
        std::vector<float> old((size_t)r.nval, -7.f);
        // Gives the marked entities data first, so that keeping it can be told apart from storing
        // nothing or zeros.
        for (int k : r.marked)
            vis_StateSetData(st.s, k, old.data());
        std::vector<float> values((size_t)n * r.nval);
        for (size_t i = 0; i < values.size(); i++)
            values[i] = i % 97 == 5 ? 1e-38f : 0.5f * (float)i + 1.f;
        // The markers go in after the fill loop, which would otherwise overwrite them.
        for (int k : r.marked)
            std::memcpy(&values[(size_t)(k - 1) * r.nval], &minus1, sizeof minus1);
        // Marker bits in the second value do not mark the entity. It is stored like others, NaN
        // bits included, unless its first value carries the marker too, as for entity 342 in one
        // row.
        if (r.inner)
            std::memcpy(&values[(size_t)(r.inner - 1) * r.nval + 1], &minus1, sizeof minus1);
        vis_StateSetDataArray(st.s, 0, nullptr, values.data());
        EXPECT_TRUE(cap.reports().empty());
        std::vector<int> ids(n), flags(n);
        for (int i = 0; i < n; i++)
            ids[i] = i + 1;
        vis_StateDataStat(st.s, n, ids.data(), flags.data());
        std::vector<float> back((size_t)n * r.nval);
        vis_StateData(st.s, n, ids.data(), back.data());
        // Mismatches are counted and checked once per row, so a broken copy gives one message
        // instead of thousands.
        int wrong = 0;
        for (int i = 0; i < n; i++)
        {
            const bool mk = std::find(r.marked.begin(), r.marked.end(), i + 1) != r.marked.end();
            // Marked entities count as having data too, because of the -7 stored earlier.
            if (flags[i] != 1)
                wrong++;
            for (int j = 0; j < r.nval; j++)
            {
                const size_t at = (size_t)i * r.nval + j;
                const float v = values[at];
                const float want = mk ? -7.f : v == 1e-38f ? 0.f : v;
                // Compared as bytes, since the inner marker is a NaN and would not equal itself.
                if (std::memcmp(&back[at], &want, sizeof want) != 0)
                    wrong++;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// The whole-array copy drops tiny values by the same rule as the single
// stores: values on either side of the limit, of both signs, in every place
// of every group of values the copy takes at once, at chunk ends included.
TEST(KitState, WholeArraysDropTinyValuesAsSingleStoresDo)
{
    // The limit below which stores drop a value. The table has it with both signs, together with
    // its nearest neighbours on either side.
    const float f = (float)1e-37;
    const float table[] = {f,
                           -f,
                           std::nextafter(f, 0.f),
                           -std::nextafter(f, 0.f),
                           std::nextafter(f, 1.f),
                           -std::nextafter(f, 1.f),
                           1e-38f,
                           -1e-38f,
                           std::numeric_limits<float>::denorm_min(),
                           -std::numeric_limits<float>::min(),
                           0.f,
                           -0.f,
                           2e-37f,
                           -1.5f,
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN(),
                           3.25f,
                           -1e30f};
    const int nt = (int)(sizeof table / sizeof table[0]); // prime: every value meets every place
    // For scalars 2100 values pass the multiple 1024 twice and end in a partial chunk; vectors
    // have three times as many.
    const int n = 2100;
    for (int datatype : {SYS_SCALAR, SYS_VECTOR})
    {
        SCOPED_TRACE(datatype);
        const int nval = datatype == SYS_SCALAR ? 1 : 3;
        std::vector<float> values((size_t)n * nval);
        for (size_t i = 0; i < values.size(); i++)
            values[i] = table[i % nt];
        State whole, single;
        vis_StateDef(whole.s, n, SYS_NODE, 0, datatype);
        vis_StateDef(single.s, n, SYS_NODE, 0, datatype);
        vis_StateSetDataArray(whole.s, 0, nullptr, values.data());
        // The reference: the same values stored entity by entity.
        for (int k = 1; k <= n; k++)
            vis_StateSetData(single.s, k, &values[(size_t)(k - 1) * nval]);
        std::vector<int> ids(n);
        for (int i = 0; i < n; i++)
            ids[i] = i + 1;
        // read in double: the float read drops tiny values again on the way out
        std::vector<double> a(values.size()), b(values.size());
        vis_StateDatadv(whole.s, n, ids.data(), a.data());
        vis_StateDatadv(single.s, n, ids.data(), b.data());
        int differ = 0, zeros = 0;
        for (size_t i = 0; i < a.size(); i++)
        {
            // Comparing bytes lets a NaN match itself and tells 0 from -0.
            differ += std::memcmp(&a[i], &b[i], sizeof(double)) != 0;
            // Counts values that were not zero when given but read back as zero, that is, the
            // dropped ones.
            zeros += a[i] == 0.f && values[i] != 0.f;
        }
        EXPECT_EQ(differ, 0);
        // the limit lies inside the table: some values are dropped, not all
        EXPECT_GT(zeros, 0);
        // Fewer than half of the 19 table entries lie at or below the limit without being zero, so
        // more zeros would mean that ordinary values were lost.
        EXPECT_LT(zeros, n * nval / 2);
    }
}

// Ids 1..m in order store what single stores of those entities store:
// tiny values dropped, entities marked -1 left as they were, and the
// entities past m left without data. Against ids in another order too.
TEST(KitState, IdsInOrderStoreAsSingleStoresDo)
{
    const int n = 3000;
    const int32_t minus1 = -1;
    for (int datatype : {SYS_SCALAR, SYS_VECTOR})
    {
        const int nval = datatype == SYS_SCALAR ? 1 : 3;
        // One entity, one short of 1024, a part of the state, and the whole of it.
        for (int m : {1, 1023, 2500, n})
        {
            SCOPED_TRACE(datatype * 100000 + m);
            std::vector<float> values((size_t)m * nval);
            for (size_t i = 0; i < values.size(); i++)
                values[i] = i % 89 == 3 ? 1e-38f : 0.25f * (float)i - 40.f;
            // The middle entity, for example 512 of 1023. With m = 1 it is the one entity there
            // is, so nothing at all is stored.
            const int marked = (m + 1) / 2;
            std::memcpy(&values[(size_t)(marked - 1) * nval], &minus1, sizeof minus1);
            std::vector<int> inOrder(m), reversed(m);
            for (int i = 0; i < m; i++)
                inOrder[(size_t)i] = i + 1;
            // Three routes to one result: ids in order, ids reversed, and single stores.
            State run, back, single;
            for (vis_State* s : {run.s, back.s, single.s})
                vis_StateDef(s, n, SYS_NODE, 0, datatype);
            vis_StateSetDataArray(run.s, m, inOrder.data(), values.data());
            // the same entities the other way round take the path entity by entity
            std::vector<float> rvalues(values.size());
            for (int i = 0; i < m; i++)
            {
                // Ids run from m down to 1 and the values are moved along with them, so each
                // entity receives what it got in the ordered call.
                reversed[(size_t)i] = m - i;
                std::memcpy(&rvalues[(size_t)i * nval], &values[(size_t)(m - 1 - i) * nval],
                            sizeof(float) * nval);
            }
            vis_StateSetDataArray(back.s, m, reversed.data(), rvalues.data());
            for (int k = 1; k <= m; k++)
                if (k != marked)
                    vis_StateSetData(single.s, k, &values[(size_t)(k - 1) * nval]);
            std::vector<int> ids(n);
            for (int i = 0; i < n; i++)
                ids[(size_t)i] = i + 1;
            std::vector<int> fr(n), fb(n), fs(n);
            vis_StateDataStat(run.s, n, ids.data(), fr.data());
            vis_StateDataStat(back.s, n, ids.data(), fb.data());
            vis_StateDataStat(single.s, n, ids.data(), fs.data());
            EXPECT_EQ(fr, fs);
            EXPECT_EQ(fb, fs);
            // Unlike in the chunk test above, the marked entity had no data before, so being left
            // alone means its flag stays 0.
            EXPECT_EQ(fr[(size_t)marked - 1], 0);
            if (m < n)
            {
                // Index m is entity m + 1, the first one the list does not name.
                EXPECT_EQ(fr[(size_t)m], 0);
            }
            EXPECT_EQ(fr[0], marked == 1 ? 0 : 1);
            std::vector<double> a((size_t)n * nval), b(a.size()), c(a.size());
            vis_StateDatadv(run.s, n, ids.data(), a.data());
            vis_StateDatadv(back.s, n, ids.data(), b.data());
            vis_StateDatadv(single.s, n, ids.data(), c.data());
            EXPECT_EQ(0, std::memcmp(a.data(), c.data(), a.size() * sizeof(double)));
            EXPECT_EQ(0, std::memcmp(b.data(), c.data(), b.size() * sizeof(double)));
            // value 3 is tiny and dropped, value 4 kept as written
            if (m * nval > 4)
            {
                // With m = 1 there are at most three values, so these places are looked at for the
                // larger counts alone.
                EXPECT_EQ(a[3], 0.0);
                EXPECT_EQ(a[4], (double)values[4]);
            }
        }
    }
}

// Extents of a derived value (a vector's magnitude and one component, a
// tensor's von Mises value), with where they lie, against a scalar state
// that holds the values reads of the derived value give: entities without
// data, ties, NaN, more entities than one block of the read, with and
// without a group.
TEST(KitState, DerivedExtentsAgreeWithAStateOfTheReadValues)
{
    const int n = 9000;
    const int32_t minus1 = -1;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        // The number of stored values per entity and the derive code under test; each case reads
        // back as one value per entity.
        int datatype, nval, derive;
    } cases[] = {{SYS_VECTOR, 3, 329}, {SYS_VECTOR, 3, 327}, {SYS_TENSOR, 6, 338}};
    std::mt19937 rng(216);
    std::uniform_int_distribution<int> pick(-6, 6);
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.derive);
        State d, plain;
        vis_StateDef(d.s, n, SYS_NODE, 0, k.datatype);
        vis_StateDef(plain.s, n, SYS_NODE, 0, SYS_SCALAR);
        std::vector<float> values((size_t)n * k.nval);
        // Whole numbers from -6 to 6 over 9000 entities repeat often, so the location depends on
        // which of several equal values is chosen.
        for (size_t i = 0; i < values.size(); i++)
            values[i] = (float)pick(rng); // few distinct values: many ties
        // Sets the first component of entity 4101 to NaN. It reaches the magnitude and the von
        // Mises value, but not code 327, which takes the second component.
        values[(size_t)4100 * k.nval] = nan;
        // These entities get no data. They include the first and the last one and the pair on
        // either side of 4096.
        for (int e : {1, 17, 4096, 4097, n})
            std::memcpy(&values[(size_t)(e - 1) * k.nval], &minus1, sizeof minus1);
        vis_StateSetDataArray(d.s, 0, nullptr, values.data());
        vis_StateSetDerive(d.s, k.derive);
        std::vector<int> flags(n), ids(n);
        for (int i = 0; i < n; i++)
            ids[(size_t)i] = i + 1;
        vis_StateDataStat(d.s, n, ids.data(), flags.data());
        for (int e = 1; e <= n; e++)
        {
            // Entities without data are left out of the plain state as well, so both states have
            // the same gaps.
            if (!flags[(size_t)e - 1])
                continue;
            float v = 0;
            vis_StateData(d.s, 1, &e, &v);
            vis_StateSetData(plain.s, e, &v);
        }
        vis_Group* g = vis_GroupBegin();
        vis_GroupDef(g, n, SYS_NODE, 0);
        // Every third entity from 1 on. The group includes 1 and 4096, which have no data, so
        // membership and missing data are tested together.
        for (int e = 1; e <= n; e += 3)
            vis_GroupSetIndex(g, e, 1);
        for (vis_Group* group : {(vis_Group*)nullptr, g})
        {
            float xd[2] = {-1, -1}, xp[2] = {-1, -1};
            int id[2] = {0, 0}, ip[2] = {0, 0};
            vis_StateExtentLoc(d.s, group, xd, id, nullptr);
            vis_StateExtentLoc(plain.s, group, xp, ip, nullptr);
            // Bytes are compared, so the two results have to agree exactly and not just within a
            // tolerance.
            EXPECT_EQ(0, std::memcmp(xd, xp, sizeof xd)) << xd[0] << " " << xd[1];
            EXPECT_EQ(id[0], ip[0]);
            EXPECT_EQ(id[1], ip[1]);
            float ed[2] = {-1, -1}, ep[2] = {-1, -1};
            vis_StateExtent(d.s, group, ed);
            vis_StateExtent(plain.s, group, ep);
            EXPECT_EQ(0, std::memcmp(ed, ep, sizeof ed));
            // Guards against both calls leaving the array alone: two untouched arrays would match,
            // but their bounds would be equal.
            EXPECT_GT(ed[1], ed[0]);
        }
        vis_GroupEnd(g);
    }
}

// Extents of whole scalar and vector states, against the plain rule taken
// entity by entity in order (a value at or past a bound replaces it, so of
// two zeros the later one is kept): entities without data among them, NaN,
// infinities, zeros of both signs, every count around groups of four.
TEST(KitState, ExtentsKeepTheRuleOfOneEntityAfterAnother)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The order matters, since a trial draws from the first entries: 2 gives just the two zeros, 6
    // adds ordinary values and infinities, 10 adds NaN.
    const float palette[] = {0.f, -0.f, 1.5f, -2.25f, inf, -inf, nan, 7.f, -0.f, 0.f};
    const int32_t minus1 = -1;
    std::mt19937 rng(188);
    struct Trial
    {
        int nument, datatype;
        int kinds;   // how many palette entries the values come from
        int without; // one entity in `without` has no data (0: all have)
    };
    std::vector<Trial> trials;
    for (int datatype : {SYS_SCALAR, SYS_VECTOR})
    {
        // Small counts cover groups of four that are missing, full or followed by up to three
        // values; the larger ones start at 2003 and rise by one, which covers the remainders
        // again.
        for (int n = 1; n <= 13; n++)
            for (int kinds : {2, 6, 10})
                for (int without : {0, 3})
                    trials.push_back({n, datatype, kinds, without});
        for (int kinds : {2, 10})
            for (int without : {0, 2, 50})
                for (int rep = 0; rep < 8; rep++)
                    trials.push_back({2003 + rep, datatype, kinds, without});
    }
    int zeros = 0;
    for (const Trial& t : trials)
    {
        const int nval = t.datatype == SYS_SCALAR ? 1 : 3;
        std::vector<float> values((size_t)t.nument * nval);
        std::vector<bool> has((size_t)t.nument, true);
        for (float& v : values)
            v = palette[rng() % (unsigned)t.kinds];
        // Each entity loses its data with a chance of one in `without`. With 0 the test stops
        // before drawing or dividing.
        for (int e = 0; e < t.nument; e++)
            if (t.without && rng() % (unsigned)t.without == 0)
            {
                has[(size_t)e] = false;
                std::memcpy(&values[(size_t)e * nval], &minus1, sizeof minus1);
            }
        State st;
        vis_StateDef(st.s, t.nument, SYS_NODE, 0, t.datatype);
        vis_StateSetDataArray(st.s, 0, nullptr, values.data());
        // stores turn -0 into 0: the values go straight into the storage too
        for (int e = 0; e < t.nument; e++)
            if (has[(size_t)e])
                std::memcpy(st.s->realf + (size_t)(e + 1) * nval, &values[(size_t)e * nval],
                            nval * sizeof(float));
        float want[6], got[6];
        bool any = false;
        // The bounds start inverted, so the first value that is not NaN replaces both of them.
        for (int j = 0; j < nval; j++)
        {
            want[j] = inf;
            want[nval + j] = -inf;
        }
        for (int e = 0; e < t.nument; e++)
        {
            if (!has[(size_t)e])
                continue;
            any = true;
            for (int j = 0; j < nval; j++)
            {
                const float v = values[(size_t)e * nval + j];
                // Comparisons with NaN are false, so NaN leaves a bound as it is. Equality
                // replaces it, which makes -0 after 0 give -0.
                want[j] = v <= want[j] ? v : want[j];
                want[nval + j] = v >= want[nval + j] ? v : want[nval + j];
            }
        }
        for (int j = 0; j < nval; j++)
        {
            // Bounds still inverted mean that no value took part, as when the column holds NaN
            // alone; both results are then NaN.
            if (want[j] > want[nval + j])
                want[j] = want[nval + j] = nan;
            zeros += want[j] == 0.f;
        }
        // nothing with data leaves the caller's array as it was
        for (float& v : got)
            v = 123.f;
        if (!any)
            for (float& v : want)
                v = 123.f;
        vis_StateExtent(st.s, nullptr, got);
        for (int k = 0; k < 2 * nval; k++)
        {
            // A NaN may come with other bits, so being NaN is enough. Other bounds are compared as
            // bytes, which tells the two zeros apart.
            const bool same = std::isnan(want[k])
                                  ? std::isnan(got[k])
                                  : std::memcmp(&want[k], &got[k], sizeof(float)) == 0;
            EXPECT_TRUE(same) << "entities " << t.nument << " values " << nval << " bound " << k
                              << ": " << got[k] << " for " << want[k];
        }
    }
    // the trials meet bounds of zero often, where the order decides the sign
    EXPECT_GT(zeros, 100);
}

// A whole array stores what single stores of its unmarked entities store,
// flags included, whichever instruction set the copy uses: markers at the
// first and last places of the groups of values taken at once, in the last
// group of a chunk (which overlaps the one before it), at the last entity,
// and chunks without any between them.
TEST(KitState, WholeArraysStoreAsSingleStoresOnEveryInstructionSet)
{
    // Holds the copy to its baseline version for a scope and lifts this in the destructor, so
    // later tests are not affected even if the scope is left early.
    struct Baseline
    {
        explicit Baseline(bool on) { vis_stateimpl::keepBaselineCopies(on); }
        ~Baseline() { vis_stateimpl::keepBaselineCopies(false); }
    };
    struct Row
    {
        int datatype, n;
        std::vector<int> marked; // 0-based entities
        int inner;               // an entity whose second value has the marker's bits, or -1
    };
    // Entities count from 0 here, unlike in the chunk test above. Scalar 1024 opens a chunk and
    // 4095 closes one, while 7002 and 4999 are the last entities.
    const std::vector<Row> rows = {
        {SYS_SCALAR, 7003, {1024, 1039, 2055, 2056, 4095, 6994, 7002}, -1},
        {SYS_VECTOR, 5000, {682, 1363, 1710, 1711, 4999}, 7 * 341 + 100},
    };
    const float f = (float)1e-37;
    const float odd[] = {f, -f, std::nextafter(f, 1.f), -std::nextafter(f, 1.f), 1e-38f, -0.f};
    const int32_t minus1 = -1;
    for (bool baseline : {false, true})
        for (const Row& r : rows)
        {
            SCOPED_TRACE((baseline ? "baseline " : "best ") + std::to_string(r.datatype));
            Baseline only(baseline);
            const int nval = r.datatype == SYS_SCALAR ? 1 : 3;
            std::vector<float> values((size_t)r.n * nval);
            // Six of every 13 values lie around the limit for tiny values or are -0. As 13 is odd,
            // they shift through the places of groups of 4, 8 or 16.
            for (size_t i = 0; i < values.size(); i++)
                values[i] = i % 13 < 6 ? odd[i % 13] : 0.25f * (float)i - 100.f;
            std::vector<bool> mk((size_t)r.n, false);
            for (int k : r.marked)
            {
                mk[(size_t)k] = true;
                std::memcpy(&values[(size_t)k * nval], &minus1, sizeof minus1);
            }
            // Tested against 0 with >= because entity 0 is a valid choice here; -1 stands for
            // none.
            if (r.inner >= 0)
                std::memcpy(&values[(size_t)r.inner * nval + 1], &minus1, sizeof minus1);
            State whole, single;
            vis_StateDef(whole.s, r.n, SYS_NODE, 0, r.datatype);
            vis_StateDef(single.s, r.n, SYS_NODE, 0, r.datatype);
            vis_StateSetDataArray(whole.s, 0, nullptr, values.data());
            // Marked entities are skipped, so their storage in the reference is what the layout
            // left there.
            for (int k = 0; k < r.n; k++)
                if (!mk[(size_t)k])
                    vis_StateSetData(single.s, k + 1, &values[(size_t)k * nval]);
            std::vector<int> ids(r.n), fw(r.n), fs(r.n);
            for (int i = 0; i < r.n; i++)
                ids[i] = i + 1;
            vis_StateDataStat(whole.s, r.n, ids.data(), fw.data());
            vis_StateDataStat(single.s, r.n, ids.data(), fs.data());
            EXPECT_EQ(fw, fs);
            // Checks the reference as well: exactly the listed entities have no data, so two
            // equally wrong flag arrays would not pass.
            EXPECT_EQ(std::count(fw.begin(), fw.end(), 0), (long)r.marked.size());
            // the storage itself, marked entities and the unused place 0 included
            const size_t room = (size_t)(r.n + 1) * nval;
            // Reads the float storage directly, without the rules that a read applies, so a stray
            // write into a marked entity is found even though its flag is 0.
            EXPECT_EQ(std::memcmp(whole.s->realf, single.s->realf, room * sizeof(float)), 0);
        }
}

} // namespace test_state
