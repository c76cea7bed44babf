/*
 * Exercises the bit vector through its C-style calls and also reads its struct fields directly, so
 * the layout of nbytes, maxelt, maxind, staind and cursor is part of what is checked. Small
 * helpers turn output parameters into return values, and most tests build a vector with make,
 * change it and compare the set indices that iterate collects. Refused calls are observed through
 * ReportCapture, which has to be alive before the call that reports. One test swaps the
 * allocator's realloc for a hook, and a randomized one compares the vector with a plain model.
 */
#include "kit_test_util.h"
#include "vsy_bitvec.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_bitvec
{

namespace kitbit_test
{
using kittest::ErrorFileCapture;
using kittest::ReportCapture;

// Shared by the hook and the test that installs it. It has an effect only while reallocHook is
// registered.
bool failRealloc = false;
void* reallocHook(void* p, size_t n)
{
    // A null result leaves the old block allocated and unchanged, as a failing realloc does, so
    // the vector can go on using its bits.
    return failRealloc ? nullptr : std::realloc(p, n);
}

// x has no initial value, so this relies on the getter writing its output even for an index
// outside the range.
int get(const vsy_BitVec* v, int i)
{
    int x;
    vsy_BitVecGet(v, i, &x);
    return x;
}

int count(const vsy_BitVec* v)
{
    int n;
    vsy_BitVecCount(v, &n);
    return n;
}

// Takes a non-const vector because the position is kept in the vector itself. Calling this
// restarts an iteration already in progress on the same vector.
std::vector<int> iterate(vsy_BitVec* v)
{
    std::vector<int> out;
    vsy_BitVecInitIter(v);
    int i;
    for (vsy_BitVecNextIter(v, &i); i != -1; vsy_BitVecNextIter(v, &i))
        out.push_back(i);
    return out;
}

// Builds a vector over 0..maxind with the given set bits.
vsy_BitVec* make(int maxind, const std::vector<int>& bits)
{
    vsy_BitVec* v = vsy_BitVecBegin();
    // Has to come before the bits are set, because defining the range clears the vector. It also
    // puts clear indices above the last set bit into the range, which setting bits alone would not
    // do.
    vsy_BitVecDef(v, maxind);
    for (int b : bits)
        vsy_BitVecSet(v, b, 1);
    return v;
}

TEST(KitBit, FreshVectorAndGrowthTable)
{
    vsy_BitVec* v = vsy_BitVecBegin();
    EXPECT_EQ(get(v, 0), 0);
    EXPECT_EQ(get(v, 77), 0);
    int m;
    vsy_BitVecMaxIndex(v, &m);
    EXPECT_EQ(m, -1);
    EXPECT_EQ(count(v), 0);
    EXPECT_EQ(v->staind, 0);
    EXPECT_TRUE(iterate(v).empty());

    struct Step
    {
        int index, nbytes, maxelt;
    };
    // Storage doubles until the index fits, and maxelt is 8 * nbytes - 1. Index 20 needs 3 bytes,
    // so 2 grows to 4 and maxelt is 31; index 100 needs 13, so 4 goes through 8 to 16. 127 still
    // fits there, while 128 forces 32.
    const Step steps[] = {{5, 1, 7},      {8, 2, 15},     {20, 4, 31},
                          {100, 16, 127}, {127, 16, 127}, {128, 32, 255}};
    for (const Step& s : steps)
    {
        vsy_BitVecSet(v, s.index, 1);
        EXPECT_EQ(v->nbytes, s.nbytes) << s.index;
        EXPECT_EQ(v->maxelt, s.maxelt) << s.index;
        // maxind follows the highest index used and is separate from the capacity in maxelt.
        EXPECT_EQ(v->maxind, s.index);
    }
    EXPECT_EQ(iterate(v), (std::vector<int>{5, 8, 20, 100, 127, 128}));
    vsy_BitVecEnd(v);
}

TEST(KitBit, DefAndPrintOfAClearRange)
{
    ErrorFileCapture out;
    vsy_BitVec* v = vsy_BitVecBegin();
    vsy_BitVecSet(v, 3, 1);
    vsy_BitVecDef(v, 10);
    // Index 10 lies in the second byte, so two bytes are held and the capacity ends at 15, past
    // the defined maximum.
    EXPECT_EQ(v->nbytes, 2);
    EXPECT_EQ(v->maxelt, 15);
    EXPECT_EQ(v->maxind, 10);
    EXPECT_EQ(count(v), 0);
    EXPECT_EQ(get(v, 3), 0);
    // With no bit set only the header fields are printed; the second print adds a line per set
    // bit.
    vsy_BitVecPrint(v);
    vsy_BitVecSet(v, 0, 1);
    vsy_BitVecSet(v, 9, 1);
    vsy_BitVecPrint(v);
    vsy_BitVecEnd(v);
    EXPECT_EQ(out.text(), "\n BitVec Object:\n"
                          " ierr  = 0\n"
                          " staind  = 0\n"
                          " maxind  = 10\n"
                          " maxelt  = 15\n"
                          "\n BitVec Object:\n"
                          " ierr  = 0\n"
                          " staind  = 0\n"
                          " maxind  = 10\n"
                          " maxelt  = 15\n"
                          "idx = 0,  value = 1\n"
                          "idx = 9,  value = 1\n");
}

TEST(KitBit, ReadsStopAtTheHighestIndex)
{
    vsy_BitVec* v = vsy_BitVecBegin();
    vsy_BitVecDef(v, 10);
    // a bit the storage holds above the defined range is not part of it
    v->bits[1] |= 1 << (12 & 7);
    // Index 12 is bit 4 of byte 1, inside the capacity of 15 but above maxind 10, so reads, counts
    // and iteration must stop at maxind and not at maxelt.
    EXPECT_EQ(get(v, 12), 0);
    EXPECT_EQ(count(v), 0);
    EXPECT_TRUE(iterate(v).empty());
    vsy_BitVecSet(v, 12, 1);
    EXPECT_EQ(get(v, 12), 1);
    EXPECT_EQ(count(v), 1);
    vsy_BitVecEnd(v);
}

TEST(KitBit, BadInputIsRefused)
{
    vsy_BitVec* v = make(12, {2, 5});
    ReportCapture cap;
    // Value 0 for parameter 1 moves the lowest valid index to 1, which is why setting index 0 is
    // refused next.
    vsy_BitVecSetParami(v, 1, 0);
    EXPECT_EQ(v->staind, 1);
    vsy_BitVecSet(v, 0, 1);
    vsy_BitVecSetParami(v, 3, 0);
    vsy_BitVecDef(v, -1);
    vsy_BitVec* other = make(3, {1});
    vsy_BitVecBoolean(v, 5, other);
    vsy_BitVecBoolean(v, 0, other);
    // Stops the test here on a mismatch, since the loop below indexes five reports.
    ASSERT_EQ(cap.reports().size(), 5u);
    const struct
    {
        const char* name;
        int code;
        const char* text;
    } expect[] = {
        {"vsy_BitVecSet", SYS_ERROR_VALUE, "idx= 0"},
        {"vsy_BitVecSetParami", SYS_ERROR_ENUM, "type= 3"},
        {"vsy_BitVecDef", SYS_ERROR_VALUE, "len= -1"},
        {"vsy_BitVecBoolean", SYS_ERROR_ENUM, "oper= 5"},
        {"vsy_BitVecBoolean", SYS_ERROR_ENUM, "oper= 0"},
    };
    for (size_t k = 0; k < 5; k++)
    {
        EXPECT_EQ(cap.reports()[k].name, expect[k].name);
        EXPECT_EQ(cap.reports()[k].code, expect[k].code);
        EXPECT_EQ(cap.reports()[k].text, expect[k].text);
    }
    // nothing changed
    EXPECT_EQ(v->maxind, 12);
    EXPECT_EQ(v->nbytes, 2);
    EXPECT_EQ(iterate(v), (std::vector<int>{2, 5}));
    // The error code holds the latest failure, not the first: the value errors came earlier, the
    // bad operators last. Reading it also resets it, as the second call shows.
    EXPECT_EQ(vsy_BitVecError(v), SYS_ERROR_ENUM);
    EXPECT_EQ(vsy_BitVecError(v), SYS_ERROR_NONE);
    vsy_BitVecEnd(other);
    vsy_BitVecEnd(v);
}

TEST(KitBit, BooleanOverTheOthersRange)
{
    // this: bits 1, 2, 6 over 0..9; other: bits 0, 2 over 0..3
    struct Case
    {
        int oper;
        std::vector<int> result;
    };
    // Only indices 0..3, the other's range, are combined, so bit 6 survives even the AND. XOR
    // gives 0 and 1 there, since bit 2 is set in both.
    const Case cases[] = {
        {1, {0, 2, 6}},    // copy: 1 cleared, 6 outside the range kept
        {2, {2, 6}},       // AND
        {3, {0, 1, 2, 6}}, // OR
        {4, {0, 1, 6}},    // XOR
    };
    for (const Case& c : cases)
    {
        vsy_BitVec* v = make(9, {1, 2, 6});
        vsy_BitVec* o = make(3, {0, 2});
        vsy_BitVecBoolean(v, c.oper, o);
        EXPECT_EQ(iterate(v), c.result) << "oper " << c.oper;
        EXPECT_EQ(v->maxind, 9);
        vsy_BitVecEnd(o);
        vsy_BitVecEnd(v);
    }
    // the other's range beyond this one grows this vector
    vsy_BitVec* v = make(3, {1});
    // The range ends at 40 though the highest set bit is 39, so the maxind check shows that growth
    // follows the range and not the bits.
    vsy_BitVec* o = make(40, {39});
    vsy_BitVecBoolean(v, 3, o);
    EXPECT_EQ(iterate(v), (std::vector<int>{1, 39}));
    EXPECT_EQ(v->maxind, 40);
    // Both operands are the same vector, so the operation must cope with its source changing as it
    // writes.
    vsy_BitVecBoolean(v, 4, v);
    EXPECT_EQ(count(v), 0);
    vsy_BitVecEnd(o);
    vsy_BitVecEnd(v);
}

TEST(KitBit, ComplementEqualAndCopy)
{
    vsy_BitVec* v = make(7, {2});
    vsy_BitVecComplement(v);
    EXPECT_EQ(iterate(v), (std::vector<int>{0, 1, 3, 4, 5, 6, 7}));

    // with lower bound 1 bit 0 stays as it was
    vsy_BitVecSetParami(v, 1, 0);
    vsy_BitVecComplement(v);
    EXPECT_EQ(get(v, 2), 1);
    // The lower bound goes back to 0 before bit 0 is read, because an index below the bound reads
    // as 0 whatever is stored.
    vsy_BitVecSetParami(v, 1, 1);
    EXPECT_EQ(get(v, 0), 1);

    vsy_BitVec* a = make(5, {1, 4});
    vsy_BitVec* b = make(30, {1, 4});
    int f;
    // Ranges 0..5 and 0..30 compare equal as long as the extra indices are clear.
    vsy_BitVecEqual(a, b, &f);
    EXPECT_EQ(f, 1);
    vsy_BitVecSet(b, 30, 1);
    vsy_BitVecEqual(b, a, &f);
    EXPECT_EQ(f, 0);
    // The bits agree again once 30 is cleared, so the differing lower bound alone makes the
    // vectors unequal.
    vsy_BitVecSetParami(a, 1, 0);
    vsy_BitVecSet(b, 30, 0);
    vsy_BitVecEqual(a, b, &f);
    EXPECT_EQ(f, 0);

    // Copying replaces range, capacity and lower bound along with the bits, so staind returns from
    // 1 to 0.
    vsy_BitVecCopy(a, b);
    EXPECT_EQ(a->nbytes, b->nbytes);
    EXPECT_EQ(a->maxelt, b->maxelt);
    EXPECT_EQ(a->maxind, 30);
    EXPECT_EQ(a->staind, 0);
    EXPECT_EQ(iterate(a), (std::vector<int>{1, 4}));
    vsy_BitVecCopy(a, a);
    EXPECT_EQ(iterate(a), (std::vector<int>{1, 4}));

    vsy_BitVec* e = vsy_BitVecBegin();
    // An empty source leaves the target without storage, and reading from it must still answer 0.
    vsy_BitVecCopy(a, e);
    EXPECT_EQ(a->bits, nullptr);
    EXPECT_EQ(a->maxelt, -1);
    EXPECT_EQ(a->maxind, -1);
    EXPECT_EQ(get(a, 1), 0);
    vsy_BitVecEnd(e);
    vsy_BitVecEnd(a);
    vsy_BitVecEnd(b);
    vsy_BitVecEnd(v);
}

TEST(KitBit, IterationAndIndices)
{
    vsy_BitVec* v = make(10, {1, 6});
    vsy_BitVecInitIter(v);
    int i;
    vsy_BitVecNextIter(v, &i);
    EXPECT_EQ(i, 1);
    vsy_BitVecNextIter(v, &i);
    EXPECT_EQ(i, 6);
    vsy_BitVecNextIter(v, &i);
    EXPECT_EQ(i, -1);
    // The cursor rests on maxind at the end, so a further step yields -1 again instead of starting
    // over.
    EXPECT_EQ(v->cursor, 10);
    vsy_BitVecNextIter(v, &i);
    EXPECT_EQ(i, -1);
    int idx[2] = {0, 0};
    // The caller supplies room for as many entries as there are set bits.
    vsy_BitVecGetIndices(v, idx);
    EXPECT_EQ(idx[0], 1);
    EXPECT_EQ(idx[1], 6);
    vsy_BitVecEnd(v);
}

// Random flags over several bytes checked against a plain vector.
TEST(KitBit, RandomOperationsMatchModel)
{
    // The fixed seed repeats the same sequence on every run, so a failure can be reproduced.
    std::mt19937 rng(5);
    for (int round = 0; round < 20; round++)
    {
        vsy_BitVec* v = vsy_BitVecBegin();
        int base = (int)(rng() % 2);
        vsy_BitVecSetParami(v, 1, base == 0 ? 1 : 0);
        std::vector<int> model;
        int maxind = -1;
        for (int step = 0; step < 300; step++)
        {
            int i = base + (int)(rng() % 200);
            int flag = (int)(rng() % 3 != 0);
            vsy_BitVecSet(v, i, flag);
            if ((int)model.size() <= i)
                model.resize(i + 1, 0);
            model[i] = flag;
            // The maximum rises even when the flag is 0, because clearing a bit above the range
            // extends it too.
            if (i > maxind)
                maxind = i;
        }
        if (rng() % 2)
        {
            vsy_BitVecComplement(v);
            for (int i = base; i <= maxind; i++)
                model[i] = !model[i];
        }
        std::vector<int> expect;
        for (int i = base; i <= maxind; i++)
            if (model[i])
                expect.push_back(i);
        EXPECT_EQ(v->maxind, maxind);
        EXPECT_EQ(iterate(v), expect);
        ASSERT_EQ(count(v), (int)expect.size());
        // The spare last element keeps -5 only if exactly as many entries are written as bits are
        // set.
        std::vector<int> idx(expect.size() + 1, -5);
        vsy_BitVecGetIndices(v, idx.data());
        for (size_t k = 0; k < expect.size(); k++)
            EXPECT_EQ(idx[k], expect[k]);
        EXPECT_EQ(idx[expect.size()], -5);
        for (int i = -1; i <= maxind + 20; i++)
        {
            // The bounds test comes first so that model is not indexed with -1 or past its end.
            int want = (i >= base && i <= maxind) ? model[i] : 0;
            ASSERT_EQ(get(v, i), want) << i;
        }
        vsy_BitVecEnd(v);
    }
}

TEST(KitBit, FailedGrowthKeepsTheBits)
{
    vsy_BitVec* v = make(7, {3});
    vut_setMemFunctions(nullptr, reallocHook, nullptr);
    failRealloc = true;
    ReportCapture cap;
    // The allocator announces a failed resize on standard output.
    ::testing::internal::CaptureStdout();
    vsy_BitVecSet(v, 100, 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Attempt to realloc 15 bytes\n");
    failRealloc = false;
    vut_setMemFunctions(nullptr, nullptr, nullptr);
    // Reports arrive from the innermost call outward: allocator, expansion, then the setter with
    // its own index.
    ASSERT_EQ(cap.reports().size(), 3u);
    EXPECT_EQ(cap.reports()[0].name, "vut_reallocMem");
    EXPECT_EQ(cap.reports()[1].name, "vsy_BitVec_Expand");
    EXPECT_EQ(cap.reports()[1].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(cap.reports()[1].text, "reqlen= 100");
    EXPECT_EQ(cap.reports()[2].name, "vsy_BitVecSet");
    EXPECT_EQ(cap.reports()[2].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(cap.reports()[2].text, "idx= 100");
    EXPECT_EQ(v->maxelt, 7);
    // The maximum must not move to 100 before the storage exists, or later reads would run past
    // the single byte.
    EXPECT_EQ(v->maxind, 7);
    EXPECT_EQ(iterate(v), (std::vector<int>{3}));
    vsy_BitVecEnd(v);

    cap.clear();
    vsy_BitVecInit(nullptr);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, "BitVec");
    EXPECT_EQ(cap.reports()[0].text, "Creation Failure");
}
} // namespace kitbit_test

} // namespace test_bitvec
