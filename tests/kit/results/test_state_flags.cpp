#include "vis_connect.h"
#include "vis_gridfun.h"
#include "vis_shape.h"
#include "vis_state.h"
#include "vis_statefile.h"
#include "vut_mem.h"
#include "vis_stateops.h"

#include "corvex_test_env.h"
#include "kit/kit_test_util.h"
#include "kit/results/kit_dirty_heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace test_state_flags
{
using kittest::DirtyHeap;

const int32_t minus1 = -1;

// Flags and values of every entity of a node state.
struct Snapshot
{
    std::vector<int> flags;
    std::vector<double> values;
};

Snapshot snap(vis_State* s, int n, int nval)
{
    std::vector<int> ids((size_t)n);
    for (int i = 0; i < n; i++)
        ids[(size_t)i] = i + 1;
    Snapshot r;
    r.flags.assign((size_t)n, -1);
    r.values.assign((size_t)n * nval, -7.0);
    vis_StateDataStat(s, n, ids.data(), r.flags.data());
    vis_StateDatadv(s, n, ids.data(), r.values.data());
    return r;
}

// Differences, entity by entity, with the first few named.
std::string differences(const Snapshot& got, const Snapshot& want, int nval)
{
    std::string text;
    int count = 0;
    for (size_t k = 0; k < want.flags.size(); k++)
    {
        bool same = got.flags[k] == want.flags[k];
        for (int j = 0; j < nval; j++)
            same = same && got.values[k * nval + j] == want.values[k * nval + j];
        if (!same && count++ < 4)
            text += "entity " + std::to_string(k + 1) + " flag " + std::to_string(got.flags[k]) +
                    " want " + std::to_string(want.flags[k]) + "; ";
    }
    return count ? std::to_string(count) + " entities differ: " + text : "";
}

// Values of a fill: distinct per entity and pass, entities in `marked`
// carrying the integer -1 as their first value.
std::vector<float> fillValues(int count, int nval, float pass, const std::vector<int>& marked)
{
    std::vector<float> v((size_t)count * nval);
    for (size_t i = 0; i < v.size(); i++)
        v[i] = pass * 1000.f + 0.25f * (float)i;
    for (int k : marked)
        if (k <= count)
            memcpy(&v[(size_t)(k - 1) * nval], &minus1, sizeof minus1);
    return v;
}

// The general path: one store per entity named, a marked one skipped.
void storeEach(vis_State* s, const std::vector<int>& ids, const std::vector<float>& v, int nval)
{
    for (size_t i = 0; i < ids.size(); i++)
    {
        uint32_t bits;
        memcpy(&bits, &v[i * nval], sizeof bits);
        if (bits != 0xffffffffu)
            vis_StateSetData(s, ids[i], &v[i * nval]);
    }
}

std::vector<int> inOrder(int m)
{
    std::vector<int> ids((size_t)m);
    for (int i = 0; i < m; i++)
        ids[(size_t)i] = i + 1;
    return ids;
}

struct Change
{
    const char* what;
    // the change done through the calls under test, and through single
    // stores (none: the same calls serve both)
    std::function<void(vis_State*, int nval)> fast, general;
};

// Two states filled whole by one array each (whose flags are then all set)
// and a change to the first: it reads as the same change made to a state
// filled by single stores, and the second state is left as it was.
TEST(KitStateFlags, AChangeToAStateFilledWholeMatchesSingleStoresAndLeavesOthersAlone)
{
    DirtyHeap dirty;
    const int n = 2500;
    const std::vector<Change> changes = {
        {"one entity cleared", [](vis_State* s, int) { vis_StateClearData(s, 17); }, nullptr},
        {"all cleared", [](vis_State* s, int) { vis_StateClear(s); }, nullptr},
        {"a single store",
         [](vis_State* s, int nval)
         {
             std::vector<float> v((size_t)nval, 3.5f);
             vis_StateSetData(s, 42, v.data());
         },
         nullptr},
        {"the first entities again, one marked",
         [](vis_State* s, int nval)
         {
             const std::vector<float> v = fillValues(700, nval, 2.f, {5});
             vis_StateSetDataArray(s, 700, inOrder(700).data(), v.data());
         },
         [](vis_State* s, int nval)
         { storeEach(s, inOrder(700), fillValues(700, nval, 2.f, {5}), nval); }},
        {"every entity again, some marked",
         [](vis_State* s, int nval)
         {
             const std::vector<float> v = fillValues(n, nval, 3.f, {1, 300, n});
             vis_StateSetDataArray(s, 0, nullptr, v.data());
         },
         [](vis_State* s, int nval) {
             storeEach(s, inOrder(n), fillValues(n, nval, 3.f, {1, 300, n}), nval);
         }},
        {"entities out of order",
         [](vis_State* s, int nval)
         {
             std::vector<int> ids = inOrder(500);
             std::vector<int> back(ids.rbegin(), ids.rend());
             const std::vector<float> v = fillValues(500, nval, 4.f, {9});
             vis_StateSetDataArray(s, 500, back.data(), v.data());
         },
         [](vis_State* s, int nval)
         {
             std::vector<int> ids = inOrder(500);
             std::vector<int> back(ids.rbegin(), ids.rend());
             storeEach(s, back, fillValues(500, nval, 4.f, {9}), nval);
         }},
        {"a clear then a fill of the first entities",
         [](vis_State* s, int nval)
         {
             vis_StateClear(s);
             const std::vector<float> v = fillValues(900, nval, 5.f, {});
             vis_StateSetDataArray(s, 900, inOrder(900).data(), v.data());
         },
         [](vis_State* s, int nval)
         {
             vis_StateClear(s);
             storeEach(s, inOrder(900), fillValues(900, nval, 5.f, {}), nval);
         }},
    };
    for (int datatype : {SYS_SCALAR, SYS_VECTOR})
        for (const Change& c : changes)
        {
            SCOPED_TRACE(testing::Message() << c.what << ", datatype " << datatype);
            const int nval = datatype == SYS_SCALAR ? 1 : 3;
            vis_State* a = vis_StateBegin();
            vis_State* b = vis_StateBegin();
            vis_State* ra = vis_StateBegin();
            vis_State* rb = vis_StateBegin();
            for (vis_State* s : {a, b, ra, rb})
                vis_StateDef(s, n, SYS_NODE, 0, datatype);
            const std::vector<float> va = fillValues(n, nval, 0.f, {}),
                                     vb = fillValues(n, nval, 1.f, {});
            vis_StateSetDataArray(a, n, inOrder(n).data(), va.data());
            vis_StateSetDataArray(b, 0, nullptr, vb.data());
            storeEach(ra, inOrder(n), va, nval);
            storeEach(rb, inOrder(n), vb, nval);
            c.fast(a, nval);
            (c.general ? c.general : c.fast)(ra, nval);
            for (vis_State* s : {a, b, ra, rb})
                EXPECT_EQ(vis_StateError(s), 0);
            EXPECT_EQ(differences(snap(a, n, nval), snap(ra, n, nval), nval), "");
            EXPECT_EQ(differences(snap(b, n, nval), snap(rb, n, nval), nval), "");
            for (vis_State* s : {a, b, ra, rb})
                vis_StateEnd(s);
        }
}

// New states share flags that say no data: a store into one of them, or a
// fill of one with a marked entity, sets the flags of that state alone.
TEST(KitStateFlags, AStoreIntoANewStateSetsItsFlagsAlone)
{
    DirtyHeap dirty;
    const int n = 1200;
    vis_State* a = vis_StateBegin();
    vis_State* b = vis_StateBegin();
    vis_State* c = vis_StateBegin();
    for (vis_State* s : {a, b, c})
        vis_StateDef(s, n, SYS_NODE, 0, SYS_VECTOR);
    const float v[3] = {1.f, 2.f, 3.f};
    vis_StateSetData(a, 50, v);
    const std::vector<float> some = fillValues(10, 3, 6.f, {});
    vis_StateSetDataArray(a, 10, inOrder(10).data(), some.data());
    const std::vector<float> all = fillValues(n, 3, 7.f, {7});
    vis_StateSetDataArray(c, 0, nullptr, all.data());
    const Snapshot sa = snap(a, n, 3), sb = snap(b, n, 3), sc = snap(c, n, 3);
    for (int k = 1; k <= n; k++)
    {
        EXPECT_EQ(sa.flags[(size_t)k - 1], k <= 10 || k == 50 ? 1 : 0) << k;
        EXPECT_EQ(sb.flags[(size_t)k - 1], 0) << k;
        EXPECT_EQ(sc.flags[(size_t)k - 1], k != 7) << k;
        for (int j = 0; j < 3; j++)
        {
            const size_t at = (size_t)(k - 1) * 3 + j;
            EXPECT_EQ(sa.values[at], k <= 10 ? (double)some[at] : k == 50 ? (double)v[j] : 0.0);
            EXPECT_EQ(sb.values[at], 0.0);
            EXPECT_EQ(sc.values[at], k == 7 ? 0.0 : (double)all[at]);
        }
    }
    for (vis_State* s : {a, b, c})
        vis_StateEnd(s);
}

void* noMemory(size_t)
{
    return nullptr;
}

// Short of memory for flags of its own, a state whose flags are shared
// (filled whole, or new) reports it under the call and keeps its flags and
// values as they were.
TEST(KitStateFlags, NoRoomForFlagsOfItsOwnIsReportedAndChangesNothing)
{
    const int n = 100;
    vis_State* whole = vis_StateBegin();
    vis_State* fresh = vis_StateBegin();
    for (vis_State* s : {whole, fresh})
        vis_StateDef(s, n, SYS_NODE, 0, SYS_SCALAR);
    const std::vector<float> all = fillValues(n, 1, 4.f, {});
    vis_StateSetDataArray(whole, 0, nullptr, all.data());
    vis_StateClear(fresh); // laid out: only flags are asked for below
    const Snapshot wholeBefore = snap(whole, n, 1), freshBefore = snap(fresh, n, 1);
    {
        kittest::ReportCapture cap;
        vut_setMemFunctions(noMemory, nullptr, nullptr);
        vis_StateClearData(whole, 3);
        const float one = 9.f;
        vis_StateSetData(fresh, 5, &one);
        vut_setMemFunctions(nullptr, nullptr, nullptr);
        // each the allocation's report, then the call's
        std::vector<std::string> names;
        for (const kittest::Report& r : cap.reports())
        {
            names.push_back(r.name);
            EXPECT_EQ(r.code, SYS_ERROR_MEMORY);
            if (r.name != "vut_mallocMem")
            {
                EXPECT_EQ(r.text, "Malloc state");
            }
        }
        EXPECT_EQ(names, (std::vector<std::string>{"vut_mallocMem", "vis_StateClearData",
                                                   "vut_mallocMem", "vis_StateSetData"}));
    }
    EXPECT_EQ(differences(snap(whole, n, 1), wholeBefore, 1), "");
    EXPECT_EQ(differences(snap(fresh, n, 1), freshBefore, 1), "");
    // with memory the same calls change what they change
    vis_StateClearData(whole, 3);
    EXPECT_EQ(snap(whole, n, 1).flags[2], 0);
    EXPECT_EQ(snap(whole, n, 1).values[2], 0.0);
    for (vis_State* s : {whole, fresh})
        vis_StateEnd(s);
}

// A copy of a state filled whole, a state read back from its file, and a
// smaller state filled whole keep their flags apart from the source's.
TEST(KitStateFlags, CopiesAndReadsOfAStateFilledWholeChangeApart)
{
    DirtyHeap dirty;
    corvex_test::TempFolder tmp("state_flags");
    const int n = 3000;
    const std::vector<float> v = fillValues(n, 1, 0.f, {});
    vis_State* src = vis_StateBegin();
    vis_StateDef(src, n, SYS_NODE, 0, SYS_SCALAR);
    vis_StateSetDataArray(src, 0, nullptr, v.data());
    const std::string path = tmp.Path("s.bin");
    vis_StateWrite(src, nullptr, -2, path.c_str());

    vis_State* copy = vis_StateBegin();
    vis_StateCopy(copy, src);
    vis_State* read = vis_StateBegin();
    vis_StateRead(read, -2, path.c_str());
    vis_State* small = vis_StateBegin();
    vis_StateDef(small, 40, SYS_NODE, 0, SYS_SCALAR);
    vis_StateSetDataArray(small, 0, nullptr, v.data());
    for (vis_State* s : {src, copy, read, small})
        ASSERT_EQ(vis_StateError(s), 0);

    vis_StateClearData(copy, 1);
    vis_StateClearData(read, 2);
    vis_StateClearData(small, 3);
    vis_StateClearData(src, 4);
    const Snapshot ss = snap(src, n, 1), sc = snap(copy, n, 1), sr = snap(read, n, 1),
                   sm = snap(small, 40, 1);
    for (int k = 1; k <= n; k++)
    {
        const size_t i = (size_t)k - 1;
        EXPECT_EQ(ss.flags[i], k != 4) << k;
        EXPECT_EQ(sc.flags[i], k != 1) << k;
        EXPECT_EQ(sr.flags[i], k != 2) << k;
        if (k <= 40)
        {
            EXPECT_EQ(sm.flags[i], k != 3) << k;
        }
        EXPECT_EQ(ss.values[i], k == 4 ? 0.0 : (double)v[i]) << k;
        EXPECT_EQ(sc.values[i], k == 1 ? 0.0 : (double)v[i]) << k;
        EXPECT_EQ(sr.values[i], k == 2 ? 0.0 : (double)v[i]) << k;
    }
    for (vis_State* s : {src, copy, read, small})
        vis_StateEnd(s);
}

// Face states set their flags through their own stores: one store leaves a
// second new face state without data.
TEST(KitStateFlags, AFaceStoreSetsTheFlagOfItsOwnState)
{
    vis_Connect* c = vis_ConnectBegin();
    vis_GridFun* gf = vis_GridFunBegin();
    const double x[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    vis_ConnectDef(c, 8, 1);
    for (int i = 0; i < 8; i++)
        vis_ConnectSetCoordsdv(c, i + 1, x[i]);
    const int ix[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_HEXAHEDRON, 0, 0, 0);
    vis_ConnectSetElemNode(c, 1, ix);
    vis_ConnectGridFun(c, gf);
    vis_State* a = vis_StateBegin();
    vis_State* b = vis_StateBegin();
    for (vis_State* s : {a, b})
    {
        vis_StateSetObject(s, VIS_GRIDFUN, gf);
        vis_StateDef(s, 1, SYS_FACE, 0, SYS_SCALAR);
    }
    const int faces[1] = {2};
    vis_StateSetDataEnt(a, 1, 1, faces);
    const float v = 8.f;
    vis_StateSetData(a, 1, &v);
    int one = 1, fa = -1, fb = -1;
    vis_StateDataStat(a, 1, &one, &fa);
    vis_StateDataStat(b, 1, &one, &fb);
    EXPECT_EQ(fa, 1);
    EXPECT_EQ(fb, 0);
    EXPECT_EQ(vis_StateError(a), 0);
    vis_StateEnd(a);
    vis_StateEnd(b);
    vis_GridFunEnd(gf);
    vis_ConnectEnd(c);
}
// Lists that hold ids 1, 2, ... for many chunks of values and then go
// otherwise: taken, they store what single stores of each entity in turn
// store; refused for an id outside the state, they store nothing and name
// the first bad id, and the state takes a good list afterwards as a new one.
TEST(KitStateFlags, ListsInOrderThatChangeLateStoreAsSingleStoresOrAreRefusedWhole)
{
    DirtyHeap dirty;
    const int n = 5000;
    struct Case
    {
        const char* what;
        std::function<void(std::vector<int>&)> edit; // from 1..n
        const char* refusal;                         // "" when taken
    };
    const std::vector<Case> cases = {
        {"in order", [](std::vector<int>&) {}, ""},
        {"one id repeated late", [](std::vector<int>& ids) { ids[3000] = 4000; }, ""},
        {"the last id repeated", [](std::vector<int>& ids) { ids[n - 1] = n - 1; }, ""},
        {"the tail reversed",
         [](std::vector<int>& ids)
         {
             for (int i = 2000; i < n; i++)
                 ids[(size_t)i] = n - (i - 2000);
         },
         ""},
        {"a shorter list, then an id back at the start",
         [](std::vector<int>& ids)
         {
             ids.resize(3500);
             ids[3499] = 1;
         },
         ""},
        {"a zero last", [](std::vector<int>& ids) { ids[n - 1] = 0; }, "ix[4999]= 0"},
        {"an id past the end late", [](std::vector<int>& ids) { ids[2500] = n + 1; },
         "ix[2500]= 5001"},
        {"a list longer than the state", [](std::vector<int>& ids) { ids.push_back(n + 1); },
         "ix[5000]= 5001"},
        {"out of order, then an id past the end",
         [](std::vector<int>& ids)
         {
             ids[1200] = 7;
             ids[4000] = -3;
         },
         "ix[4000]= -3"},
    };
    for (int datatype : {SYS_SCALAR, SYS_VECTOR})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.what << ", datatype " << datatype);
            const int nval = datatype == SYS_SCALAR ? 1 : 3;
            std::vector<int> ids = inOrder(n);
            c.edit(ids);
            const int m = (int)ids.size();
            const std::vector<float> v = fillValues(m, nval, 1.f, {3, 1500});
            kittest::ReportCapture cap;
            vis_State* s = vis_StateBegin();
            vis_State* ref = vis_StateBegin();
            vis_StateDef(s, n, SYS_NODE, 0, datatype);
            vis_StateDef(ref, n, SYS_NODE, 0, datatype);
            vis_StateSetDataArray(s, m, ids.data(), v.data());
            if (*c.refusal)
            {
                EXPECT_EQ(vis_StateError(s), SYS_ERROR_VALUE);
                ASSERT_FALSE(cap.reports().empty());
                EXPECT_EQ(cap.reports().back().name, "vis_StateSetDataArray");
                EXPECT_EQ(cap.reports().back().text, c.refusal);
            }
            else
            {
                EXPECT_EQ(vis_StateError(s), 0);
                EXPECT_TRUE(cap.reports().empty());
                storeEach(ref, ids, v, nval);
            }
            EXPECT_EQ(differences(snap(s, n, nval), snap(ref, n, nval), nval), "");
            // the same state filled again in order reads as a new one so filled
            const std::vector<float> again = fillValues(n, nval, 2.f, {4999});
            vis_StateSetDataArray(s, n, inOrder(n).data(), again.data());
            vis_State* fresh = vis_StateBegin();
            vis_StateDef(fresh, n, SYS_NODE, 0, datatype);
            if (!*c.refusal)
                storeEach(fresh, ids, v, nval);
            storeEach(fresh, inOrder(n), again, nval);
            EXPECT_EQ(vis_StateError(s), 0);
            EXPECT_EQ(differences(snap(s, n, nval), snap(fresh, n, nval), nval), "");
            for (vis_State* x : {s, ref, fresh})
                vis_StateEnd(x);
        }
}
} // namespace test_state_flags
