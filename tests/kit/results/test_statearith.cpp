/*
 * Checks state arithmetic, save, restore and copy, extents, whole-array fills and text summaries
 * against numbers small enough to work out by hand. Most tests build `State` objects, store values
 * with `set` or `fill`, make the library call under test and read back through `get` and `flag`;
 * entity ids start at 1. Calls that shape the storage, such as precision, complex mode and section
 * counts, come before the first store. Refusals are seen through `vis_StateError` and
 * `ReportCapture`, which is cleared before a call whose reports are counted. Summary tests write
 * into a temporary folder and judge the file's text or the returned error number.
 */
#include "common/corvex_test_env.h"
#include "corvex_file_size_limit.h"
#include "kit/kit_test_util.h"
#include "kit/results/stateops_fixtures.h"
#include "vis_group.h"
#include "vis_stateops.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace test_statearith
{
using kittest::ReportCapture;
using stateops_fixtures::Mesh;
using stateops_fixtures::State;

// Stores `v[i]` as the single value of entity i + 1, so `st` must be scalar and have at least
// `v.size()` entities: {2, 6} puts 2 in entity 1 and 6 in entity 2.
void fill(State& st, const std::vector<float>& v)
{
    for (size_t i = 0; i < v.size(); i++)
        st.set((int)i + 1, {v[i]});
}

TEST(KitStateArith, BinaryFunctionAndOperationTable)
{
    struct Case
    {
        // `func` combines the two operands; `oper` then joins that result to what the target
        // holds: 0 replaces it, 1 adds, 2 subtracts, 3 multiplies and 4 divides the target by it.
        int func, oper;
        // Scales the function's result before `oper` is applied. For STATE_MIN with oper 1 and
        // factor 2, entity 1 gives 1 + 2 * min(2, -3) = -5 and entity 2 gives 10 + 2 * min(6, 4) =
        // 18.
        float factor;
        float want[2];
    } cases[] = {
        {STATE_MIN, 0, 1, {-3, 4}},   {STATE_MAX, 0, 1, {2, 6}},    {STATE_MEAN, 0, 2, {-1, 10}},
        {STATE_SUM, 0, 1, {-1, 10}},  {STATE_SUM, 1, 1, {0, 20}},   {STATE_SUM, 2, 1, {2, 0}},
        {STATE_SUM, 3, 1, {-1, 100}}, {STATE_SUM, 4, 1, {-1, 1}},   {STATE_MIN, 1, 2, {-5, 18}},
    };
    for (const Case& k : cases)
    {
        // Built anew for each case, because the operation overwrites its target and the next row
        // counts on the starting values.
        State a(2, SYS_NODE, 0, SYS_SCALAR), b(2, SYS_NODE, 0, SYS_SCALAR),
            t(2, SYS_NODE, 0, SYS_SCALAR);
        fill(a, {2, 6});
        fill(b, {-3, 4});
        // The target needs data even for oper 0, since a binary operation leaves target entities
        // without data as they are. Two different values also tell the operations apart: the sums
        // -1 and 10 divide them to -1 and 1, but subtract to 2 and 0.
        fill(t, {1, 10});
        vis_StateOperateBinary(t.s, k.oper, k.func, a.s, b.s, nullptr, k.factor);
        EXPECT_EQ(vis_StateError(t.s), 0);
        EXPECT_FLOAT_EQ(t.get(1)[0], k.want[0]) << k.func << " " << k.oper;
        EXPECT_FLOAT_EQ(t.get(2)[0], k.want[1]) << k.func << " " << k.oper;
    }
}

// A target may also be an operand: each entity's operands are used before its result replaces
// them. Entities without data in the target stay without.
TEST(KitStateArith, TargetThatIsTheFirstOperandAndAFreshTarget)
{
    State a(3, SYS_NODE, 0, SYS_SCALAR), b(3, SYS_NODE, 0, SYS_SCALAR);
    a.set(1, {1});
    a.set(3, {4});
    fill(b, {10, 20, 30});
    // Entity 1 gives (1 + 10) * 2 = 22 and entity 3 gives (4 + 30) * 2 = 68. Entity 2 holds
    // nothing in `a`, so the 20 in `b` must not give it a value.
    vis_StateOperateBinarydv(a.s, 0, STATE_SUM, a.s, b.s, nullptr, 2.0);
    EXPECT_FLOAT_EQ(a.get(1)[0], 22.0f);
    EXPECT_FLOAT_EQ(a.get(3)[0], 68.0f);
    EXPECT_EQ(a.flag(2), 0);

    // Both operands are full here, so only the target's lack of data can keep the flags at 0.
    State fresh(3, SYS_NODE, 0, SYS_SCALAR);
    vis_StateOperateBinary(fresh.s, 0, STATE_SUM, b.s, b.s, nullptr, 1.0f);
    for (int id = 1; id <= 3; id++)
        EXPECT_EQ(fresh.flag(id), 0);
}

TEST(KitStateArith, DotAndCrossOfVectors)
{
    ReportCapture cap;
    State a(1, SYS_NODE, 0, SYS_VECTOR), b(1, SYS_NODE, 0, SYS_VECTOR);
    a.set(1, {1, 2, 3});
    b.set(1, {4, 5, 6});
    State dot(1, SYS_NODE, 0, SYS_SCALAR);
    // Gives the target data, without which the product would not be stored; 1*4 + 2*5 + 3*6 = 32
    // then replaces the 0.
    dot.set(1, {0});
    vis_StateOperateBinary(dot.s, 0, STATE_DOT, a.s, b.s, nullptr, 1.0f);
    EXPECT_FLOAT_EQ(dot.get(1)[0], 32.0f);

    State cross(1, SYS_NODE, 0, SYS_VECTOR);
    cross.set(1, {9, 9, 9});
    // The components are 2*6 - 3*5 = -3, 3*4 - 1*6 = 6 and 1*5 - 2*4 = -3; the order of the
    // operands decides the signs.
    vis_StateOperateBinary(cross.s, 0, STATE_CROSS, a.s, b.s, nullptr, 1.0f);
    std::vector<float> c = cross.get(1);
    EXPECT_FLOAT_EQ(c[0], -3.0f);
    EXPECT_FLOAT_EQ(c[1], 6.0f);
    EXPECT_FLOAT_EQ(c[2], -3.0f);

    // Puts back a recognisable value, so that the refused call can be shown to have stored
    // nothing. A dot product is one number and does not fit this vector target.
    cross.set(1, {9, 9, 9});
    cap.clear();
    vis_StateOperateBinary(cross.s, 0, STATE_DOT, a.s, b.s, nullptr, 1.0f);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].text, "Data type mismatch for STATE_DOT");
    EXPECT_EQ(vis_StateError(cross.s), SYS_ERROR_OPERATION);
    EXPECT_FLOAT_EQ(cross.get(1)[0], 9.0f);
}

// Each row breaks one requirement while the rest of the call is valid, so the single report names
// exactly that one. The target is shared by the rows and must still hold its 5 after each.
TEST(KitStateArith, RefusalsChangeNothing)
{
    ReportCapture cap;
    State a(2, SYS_NODE, 0, SYS_SCALAR), b(2, SYS_NODE, 0, SYS_SCALAR),
        e(2, SYS_ELEM, 0, SYS_SCALAR), t(2, SYS_NODE, 0, SYS_SCALAR);
    fill(a, {1, 1});
    fill(b, {1, 1});
    fill(e, {1, 1});
    fill(t, {5, 5});
    vis_Group* g = vis_GroupBegin();
    // The group is laid out for 3 nodes while the states have 2.
    vis_GroupDef(g, 3, SYS_NODE, 0);
    struct Case
    {
        // The order here is `oper`, then `func`, as in the call itself; the table of the first
        // test has them the other way round.
        int oper, func;
        vis_State* b;
        vis_Group* group;
        const char* text;
    } cases[] = {
        {5, 1, b.s, nullptr, "oper= 5"},
        {0, 7, b.s, nullptr, "func= 7"},
        {0, 1, e.s, nullptr, "Entity type mismatch"},
        {0, 1, b.s, g, "Group object"},
    };
    for (const Case& k : cases)
    {
        cap.clear();
        vis_StateOperateBinary(t.s, k.oper, k.func, a.s, k.b, k.group, 1.0f);
        ASSERT_EQ(cap.reports().size(), 1u) << k.text;
        EXPECT_EQ(cap.reports()[0].name, "vis_StateOperateBinary");
        EXPECT_EQ(cap.reports()[0].text, k.text);
        EXPECT_NE(vis_StateError(t.s), 0);
        EXPECT_FLOAT_EQ(t.get(1)[0], 5.0f) << k.text;
    }
    vis_GroupEnd(g);
}

TEST(KitStateArith, UnaryFunctionsAndTheConstant)
{
    State a(3, SYS_NODE, 0, SYS_SCALAR);
    // A positive number, a negative one and zero bring out the special results: the square root of
    // -3 is NaN and the reciprocal of 0 is infinity.
    fill(a, {4, -3, 0});
    struct Case
    {
        // As the expected values show, 7 is the square root, 10 the absolute value, 0 the value
        // itself and 11 the reciprocal, each multiplied by `factor`: 10 with factor 2 turns -3
        // into 6.
        int func;
        double factor;
        float want[3];
    } cases[] = {
        {7, 1, {2, NAN, 0}},
        {10, 2, {8, 6, 0}},
        {0, -1, {-4, 3, 0}},
        {11, 1, {0.25f, -1.0f / 3, INFINITY}},
    };
    for (const Case& k : cases)
    {
        // Built without entities or a type; the unary operation lays it out from its source,
        // unlike the binary one, which needs a target that already holds data.
        State t;
        vis_StateOperateUnarydv(t.s, 0, k.func, a.s, nullptr, k.factor);
        for (int id = 1; id <= 3; id++)
        {
            const float got = t.get(id)[0];
            // NaN equals nothing, itself included, so it needs its own test. Infinity has one too,
            // because EXPECT_FLOAT_EQ accepts the largest finite floats as equal to it.
            if (std::isnan(k.want[id - 1]))
                EXPECT_TRUE(std::isnan(got)) << k.func;
            else if (std::isinf(k.want[id - 1]))
                EXPECT_TRUE(std::isinf(got) && got > 0) << k.func;
            else
                EXPECT_FLOAT_EQ(got, k.want[id - 1]) << k.func << " " << id;
        }
    }
    // the constant fills entities that held nothing
    State c(3, SYS_NODE, 0, SYS_SCALAR);
    // Leaves entities 1 and 3 without data, to show that the constant reaches them as well as the
    // one already filled.
    c.set(2, {9});
    vis_StateOperateUnary(c.s, 0, 12, nullptr, nullptr, 5.0f);
    for (int id = 1; id <= 3; id++)
    {
        EXPECT_EQ(c.flag(id), 1);
        EXPECT_FLOAT_EQ(c.get(id)[0], 5.0f);
    }
    // oper 4 divides what the target holds
    vis_StateOperateUnary(c.s, 4, 0, a.s, nullptr, 1.0f);
    // The target's 5 divided by the source's 4.
    EXPECT_FLOAT_EQ(c.get(1)[0], 1.25f);
}

TEST(KitStateArith, SaveChangeRestoreAndCopy)
{
    State s(2, SYS_NODE, 0, SYS_VECTOR);
    // Starts at a value the call does not give, so an output left unwritten cannot pass for 0.
    int saved = -1;
    vis_StateGetSaved(s.s, &saved);
    EXPECT_EQ(saved, 0);
    s.set(1, {1, 2, 3});
    vis_StateSetSystem(s.s, 0);
    vis_StateSave(s.s);
    vis_StateGetSaved(s.s, &saved);
    EXPECT_EQ(saved, 1);
    s.set(1, {7, 7, 7});
    // Both the values and the system number change after the save, so the restore has to bring
    // back each of them.
    vis_StateSetSystem(s.s, 1);
    vis_StateRestore(s.s);
    EXPECT_FLOAT_EQ(s.get(1)[2], 3.0f);
    int sys = -1;
    vis_StateGetSystem(s.s, &sys);
    EXPECT_EQ(sys, 0);

    State c(2, SYS_NODE, 0, SYS_VECTOR);
    // Must precede the store: in this mode each component is a pair, so the vector takes six
    // numbers, (1, -1), (2, -2), (3, -3), and index 3 is the imaginary part of the second
    // component.
    vis_StateSetComplexMode(c.s, SYS_COMPLEX_REALIMAGINARY);
    c.set(2, {1, -1, 2, -2, 3, -3});
    State d;
    vis_StateCopy(d.s, c.s);
    std::vector<float> v = d.get(2);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[3], -2.0f);
    // Entity 1 was never stored in the source, and the copy must carry that over too.
    EXPECT_EQ(d.flag(1), 0);
}

TEST(KitStateExtent, LocationsKeepTheFirstOfEqualValues)
{
    State s(4, SYS_NODE, 0, SYS_SCALAR);
    // The maximum 4 sits in entities 2 and 4; the location reported has to be 2.
    fill(s, {-1, 4, 2, 4});
    float ext[2];
    int ids[2], child[2] = {-9, -9};
    vis_StateExtentLoc(s.s, nullptr, ext, ids, child);
    EXPECT_FLOAT_EQ(ext[0], -1.0f);
    EXPECT_EQ(ids[0], 1);
    EXPECT_FLOAT_EQ(ext[1], 4.0f);
    EXPECT_EQ(ids[1], 2);

    State z(3, SYS_NODE, 0, SYS_SCALAR);
    fill(z, {3, 0, 5});
    vis_StateExtent(z.s, nullptr, ext);
    EXPECT_FLOAT_EQ(ext[0], 0.0f);
    // With this parameter at 1 the stored 0 no longer counts, so the extent of 3, 0, 5 goes from
    // 0..5 to 3..5.
    vis_StateSetParami(z.s, 15, 1);
    vis_StateExtent(z.s, nullptr, ext);
    EXPECT_FLOAT_EQ(ext[0], 3.0f);
    EXPECT_FLOAT_EQ(ext[1], 5.0f);

    double sums[1];
    vis_StateSumdv(z.s, nullptr, sums);
    EXPECT_DOUBLE_EQ(sums[0], 8.0);
}

// Every row has the same bounds, -2..5 for the first component and 1..7 for the second, so only
// the place of the NaN and the precision differ. A NaN taken as a starting bound would spoil the
// first rows, since no later comparison with it is true.
TEST(KitStateExtent, UndefinedValuesAreSkippedWhereverTheySit)
{
    const float nan = NAN;
    struct Case
    {
        const char* what;
        int precision;
        std::vector<float> values; // two components per node
    } cases[] = {
        {"undefined first, single", 2, {nan, 7, 3, nan, -2, 1, 5, 4}},
        {"undefined later, single", 2, {3, 7, nan, nan, -2, 1, 5, 4}},
        {"undefined last, single", 2, {3, 7, -2, 1, 5, 4, nan, nan}},
        {"undefined first, double", 4, {nan, 7, 3, nan, -2, 1, 5, 4}},
        {"undefined later, double", 4, {3, 7, nan, nan, -2, 1, 5, 4}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        State s(4, SYS_NODE, 0, SYS_VECTOR);
        // Set before the values, so that they are stored in the chosen precision.
        vis_StatePre(s.s, k.precision);
        for (int id = 1; id <= 4; id++)
            s.set(id, {k.values[2 * (size_t)id - 2], k.values[2 * (size_t)id - 1], 0});
        // All minima come first, then all maxima: for component j of a vector the bounds are
        // `ext[j]` and `ext[j + 3]`.
        float ext[6] = {};
        vis_StateExtent(s.s, nullptr, ext);
        EXPECT_FLOAT_EQ(ext[0], -2.0f);
        EXPECT_FLOAT_EQ(ext[3], 5.0f);
        EXPECT_FLOAT_EQ(ext[1], 1.0f);
        EXPECT_FLOAT_EQ(ext[4], 7.0f);
        int ids[6] = {}, child[6] = {};
        vis_StateExtentLoc(s.s, nullptr, ext, ids, child);
        EXPECT_FLOAT_EQ(ext[0], -2.0f);
        EXPECT_FLOAT_EQ(ext[3], 5.0f);
        EXPECT_FLOAT_EQ(ext[4], 7.0f);
        // Finds the expected id from the table: the first node holding `v` in either component.
        // NaN entries never match, and 0, which is no valid id, means not found. In the first row
        // 7 gives node 1 and -2 gives node 3.
        auto at = [&](float v) {
            for (int id = 1; id <= 4; id++)
                for (int j = 0; j < 2; j++)
                    if (k.values[2 * (size_t)id - 2 + j] == v)
                        return id;
            return 0;
        };
        EXPECT_EQ(ids[0], at(-2));
        EXPECT_EQ(ids[3], at(5));
        EXPECT_EQ(ids[4], at(7));
    }

    // element-node values: an undefined value at a first point is skipped too
    std::unique_ptr<Mesh> mesh(stateops_fixtures::hexRow({0, 1, 2}));
    State en(2, SYS_ELEM, SYS_NODE, SYS_SCALAR, mesh->gf);
    en.set(1, {nan, 2, 3, 4, 5, 6, 7, 8});
    // Both extremes lie in this element, the 9 at its first node and the -1 at its eighth; `child`
    // counts those positions from 1.
    en.set(2, {9, 2, 3, 4, 5, 6, 7, -1});
    float ext[2] = {};
    int ids[2] = {}, child[2] = {}, sect[2] = {};
    vis_StateExtentLocSect(en.s, nullptr, ext, ids, child, sect);
    EXPECT_FLOAT_EQ(ext[0], -1.0f);
    EXPECT_EQ(ids[0], 2);
    EXPECT_EQ(child[0], 8);
    EXPECT_FLOAT_EQ(ext[1], 9.0f);
    EXPECT_EQ(ids[1], 2);
    EXPECT_EQ(child[1], 1);

    // a component without any defined value is undefined itself
    State all(2, SYS_NODE, 0, SYS_SCALAR);
    fill(all, {nan, nan});
    vis_StateExtent(all.s, nullptr, ext);
    EXPECT_TRUE(std::isnan(ext[0]));
    EXPECT_TRUE(std::isnan(ext[1]));
}

// Values set all at once land exactly where setting them one entity at a
// time puts them, with the same flags; an entity marked with an integer -1
// keeps what it had.
TEST(KitStateFill, ArrayEqualsEntityByEntity)
{
    // The marker is a bit pattern, not the number -1.0, so it is copied as bytes. Read as a float
    // it is a NaN, which no comparison by value could find.
    const uint32_t minusOne = 0xffffffffu;
    float marker;
    std::memcpy(&marker, &minusOne, sizeof marker);
    // 10,000 entities: whole blocks before the marked entity's block and
    // after it
    for (int nument : {7, 10000})
        for (int precision : {2, 4})
            for (int datatype : {SYS_SCALAR, SYS_VECTOR})
                for (bool all : {true, false})
                {
                    // The short id list below is written for 7 entities only.
                    if (nument > 7 && !all)
                        continue;
                    SCOPED_TRACE(nument);
                    SCOPED_TRACE(precision);
                    SCOPED_TRACE(datatype);
                    SCOPED_TRACE(all);
                    const int nval = datatype == SYS_SCALAR ? 1 : 3;
                    std::vector<int> ids;
                    if (all)
                        for (int k = 1; k <= nument; k++)
                            ids.push_back(k);
                    else
                        ids = {6, 2, 3, 7};
                    // the listed entity without values, and the one that had some
                    const size_t marked = nument == 7 ? 2 : 9000;
                    // The entity that holds data beforehand is the marked one in every
                    // combination: index 2 is entity 3 in both lists of ids, and index 9000 is
                    // entity 9001.
                    const int before = all ? ids[marked] : 3;
                    // Values rise by 0.5 within a vector and differ between entities, so a
                    // misplaced one shows. The second listed entity starts with 1e-38 instead,
                    // which is below the smallest normal float.
                    std::vector<float> v;
                    for (size_t i = 0; i < ids.size(); i++)
                        for (int j = 0; j < nval; j++)
                            v.push_back(i == 1 && j == 0 ? 1e-38f : 0.5f * (float)(i * 3 + j) - 2.f);
                    // Only the first component carries the marker. In a vector the other two hold
                    // ordinary numbers, which must not be stored either.
                    v[marked * (size_t)nval] = marker;
                    State bulk(nument, SYS_NODE, 0, datatype), one(nument, SYS_NODE, 0, datatype);
                    for (State* st : {&bulk, &one})
                    {
                        vis_StatePre(st->s, precision);
                        std::vector<float> old((size_t)nval, 9.f);
                        vis_StateSetData(st->s, before, old.data());
                    }
                    // A count of 0 with no ids stands for every entity in order; otherwise the
                    // list places each value.
                    vis_StateSetDataArray(bulk.s, all ? 0 : (int)ids.size(),
                                          all ? nullptr : ids.data(), v.data());
                    EXPECT_EQ(vis_StateError(bulk.s), 0);
                    // The reference skips the marked entity by hand, so it keeps its 9s, as the
                    // array call is expected to do.
                    for (size_t i = 0; i < ids.size(); i++)
                        if (i != marked)
                            vis_StateSetData(one.s, ids[i], &v[i * (size_t)nval]);
                    int bad = 0;
                    // Stops after five mismatches, so that a failure over 10,000 entities stays
                    // readable.
                    for (int k = 1; k <= nument && bad < 5; k++)
                    {
                        const std::vector<float> a = bulk.get(k), b = one.get(k);
                        ASSERT_EQ(a.size(), b.size());
                        // Bytes are compared, not values, so even 0 and -0 count as different.
                        const bool same = bulk.flag(k) == one.flag(k) &&
                                          std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
                        EXPECT_TRUE(same) << k;
                        bad += !same;
                    }
                    // the tiny value reads back as 0, the marked entity as before
                    const int second = ids[1], third = ids[marked];
                    EXPECT_EQ(bulk.get(second)[0], 0.0f);
                    EXPECT_EQ(bulk.get(third)[0], third == before ? 9.0f : 0.0f);
                }
}

TEST(KitStateExtent, ComplexPairsGiveTwiceTheResults)
{
    State s(2, SYS_NODE, 0, SYS_SCALAR);
    vis_StateSetComplexMode(s.s, SYS_COMPLEX_REALIMAGINARY);
    s.set(1, {1, -5});
    s.set(2, {3, 2});
    float ext[4];
    // The real and imaginary parts are bounded separately: 1..3 and -5..2, given as both minima
    // and then both maxima.
    vis_StateExtent(s.s, nullptr, ext);
    EXPECT_FLOAT_EQ(ext[0], 1.0f);
    EXPECT_FLOAT_EQ(ext[1], -5.0f);
    EXPECT_FLOAT_EQ(ext[2], 3.0f);
    EXPECT_FLOAT_EQ(ext[3], 2.0f);
    int maxnum = 0, maxchild = 0, maxsecs = 0;
    vis_StateDataMax(s.s, &maxnum, &maxchild, &maxsecs);
    EXPECT_EQ(maxnum, 2);
}

TEST(KitStateExtent, SectionsOfTheLocations)
{
    std::unique_ptr<Mesh> mesh(stateops_fixtures::hexRow({0, 1, 2}));
    State s(2, SYS_ELEM, 0, SYS_SCALAR, mesh->gf);
    // The section counts size each element's storage, so they come before the stores: three values
    // for element 1, two for element 2.
    vis_StateSetDataSect(s.s, 1, 3);
    vis_StateSetDataSect(s.s, 2, 2);
    s.set(1, {1, 9, 2});
    s.set(2, {-4, 3});
    // Section 0 searches all sections: -4 is found in section 1 of element 2, and 9 in section 2
    // of element 1.
    vis_StateSetSection(s.s, 0);
    float ext[2];
    int ids[2], child[2], sect[2];
    vis_StateExtentLocSect(s.s, nullptr, ext, ids, child, sect);
    EXPECT_FLOAT_EQ(ext[0], -4.0f);
    EXPECT_EQ(ids[0], 2);
    EXPECT_EQ(sect[0], 1);
    EXPECT_FLOAT_EQ(ext[1], 9.0f);
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(sect[1], 2);
    // Now only the second values, 9 and 3, take part, so the minimum becomes 3.
    vis_StateSetSection(s.s, 2);
    vis_StateExtentLocSect(s.s, nullptr, ext, ids, child, sect);
    EXPECT_FLOAT_EQ(ext[0], 3.0f);
    EXPECT_EQ(sect[0], 2);
    EXPECT_EQ(sect[1], 2);
}

// Returns the whole file as text, or an empty string when it cannot be opened, which then fails
// the caller's comparison.
std::string readFile(const std::string& path)
{
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

TEST(KitStateSummary, NodeSummaryIsAppendedWithUserIds)
{
    corvex_test::TempFolder tmp("statesummary");
    Mesh mesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{SYS_SHAPE_LINE, 0, {1, 2}}, {SYS_SHAPE_LINE, 0, {2, 3}}});
    // Gives the nodes user ids that differ from their positions, so the table shows which of the
    // two is printed: the smallest x, -1 in node 2, must appear with 102.
    vis_ConnectSetNodeAssoc(mesh.c, 10, 1, 101);
    vis_ConnectSetNodeAssoc(mesh.c, 10, 2, 102);
    vis_ConnectSetNodeAssoc(mesh.c, 10, 3, 103);
    State s(3, SYS_NODE, 0, SYS_VECTOR, mesh.gf);
    s.set(1, {1, 2, 3});
    s.set(2, {-1, 5, 0});
    s.set(3, {2, 0, -4});
    const std::string path = tmp.Path("summary.txt");
    int ierr = -1;
    vis_StateSummary(s.s, path.c_str(), nullptr, &ierr);
    EXPECT_EQ(ierr, 0);
    vis_StateSummary(s.s, path.c_str(), nullptr, &ierr);
    const std::string block = "Node Summary\n"
                              "              Minimum  Node Id       Maximum  Node Id\n"
                              "       x -1.00000e+00      102   2.00000e+00      103\n"
                              "       y  0.00000e+00      103   5.00000e+00      102\n"
                              "       z -4.00000e+00      103   3.00000e+00      101\n"
                              "\n";
    // The second call must add its block after the first rather than replace the file.
    EXPECT_EQ(readFile(path), block + block);

    vis_StateSummary(s.s, tmp.Path("no/such/dir.txt").c_str(), nullptr, &ierr);
    EXPECT_EQ(ierr, 1);
}

TEST(KitStateSummary, ElementSummaryWithSections)
{
    corvex_test::TempFolder tmp("statesummaryelem");
    std::unique_ptr<Mesh> mesh(stateops_fixtures::hexRow({0, 1, 2}));
    // Element 2 holds both extremes, -2 in section 1 and 8 in section 2, so its user id is the
    // only one the table needs.
    vis_ConnectSetElemAssoc(mesh->c, 10, 2, 42);
    State s(2, SYS_ELEM, 0, SYS_SCALAR, mesh->gf);
    vis_StateSetDataSect(s.s, 1, 1);
    vis_StateSetDataSect(s.s, 2, 2);
    s.set(1, {1});
    s.set(2, {-2, 8});
    vis_StateSetSection(s.s, 0);
    const std::string path = tmp.Path("elem.txt");
    int ierr = -1;
    vis_StateSummary(s.s, path.c_str(), nullptr, &ierr);
    EXPECT_EQ(readFile(path), "Element Summary\n"
                              "                 Minimum  Elem Id Sect       Maximum  Elem Id Sect\n"
                              "          s -2.00000e+00       42    1   8.00000e+00       42    2\n"
                              "\n");
}

TEST(KitStateSummary, LabelsForEveryNumberOfALongType)
{
    corvex_test::TempFolder tmp("statesummarylong");
    State s(1, SYS_NODE, 0, 10 + 20);
    vis_StateSetComplexMode(s.s, SYS_COMPLEX_REALIMAGINARY);
    // Twenty numbers, each a real and imaginary pair, make 40 values for the one entity.
    std::vector<float> v(40, 1.0f);
    vis_StateSetData(s.s, 1, v.data());
    const std::string path = tmp.Path("long.txt");
    int ierr = -1;
    vis_StateSummary(s.s, path.c_str(), nullptr, &ierr);
    const std::string text = readFile(path);
    // The leading line break ties each label to the start of a row; imaginary parts have rows of
    // their own, marked (i).
    EXPECT_NE(text.find("\n     s20 "), std::string::npos);
    EXPECT_NE(text.find("\n  s20(i) "), std::string::npos);
    EXPECT_NE(text.find("\n   s1(i) "), std::string::npos);
    // header, column titles, 40 rows and the closing blank line
    size_t lines = 0;
    for (char ch : text)
        lines += ch == '\n';
    EXPECT_EQ(lines, 43u);
}
// A summary cut by a full disk is an error, not a summary.
TEST(KitStateSummary, ASummaryTheDiskCannotHoldIsAnError)
{
    corvex_test::TempFolder tmp("statesummaryfull");
    Mesh mesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
              {{SYS_SHAPE_LINE, 0, {1, 2}}, {SYS_SHAPE_LINE, 0, {2, 3}}});
    State s(3, SYS_NODE, 0, SYS_VECTOR, mesh.gf);
    s.set(1, {1, 2, 3});
    const std::string path = tmp.Path("summary.txt");
    int ierr = -1;
    {
        // The limit is smaller than the two heading lines, so writing fails before any row of
        // values is complete. The inner block ends the limit before the result is checked.
        corvex_test::FileSizeLimit limit(40);
        vis_StateSummary(s.s, path.c_str(), nullptr, &ierr);
    }
    EXPECT_EQ(ierr, 1);
}

} // namespace test_statearith
