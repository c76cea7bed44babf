/*
 * Tests the growable int, float and double vectors, first with one set of typed tests run on all
 * three, then with plain tests for the points where they differ. A macro wraps the C functions of
 * a vector in a struct of static functions, and the typed fixture creates and ends one vector per
 * test through it. The vectors read as zero wherever nothing was set, start at index 1 unless told
 * otherwise, and report errors by function name. Guards capture those reports and make the
 * allocator fail, and both act on process-wide hooks.
 */
#include "kit_test_util.h"
#include "vsy_vector.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_vector
{

namespace kitvec_test
{
using kittest::ErrorFileCapture;
using kittest::ReportCapture;

// Allocation hooks that fail on request, to reach the memory error paths.
bool failMalloc = false;
// Kept apart from failMalloc because a vector gets its first storage from malloc and grows through
// realloc, so either path can be made to fail alone.
bool failRealloc = false;
// Successful blocks come from the C library, so they can be released by the default free function,
// which stays in place.
void* mallocHook(size_t n)
{
    return failMalloc ? nullptr : std::malloc(n);
}
// On a requested failure the old block is not touched, just as with a failing realloc, so the
// caller still owns valid data.
void* reallocHook(void* p, size_t n)
{
    return failRealloc ? nullptr : std::realloc(p, n);
}
// Installs the hooks for one scope. Nothing fails until a test sets one of the flags, so set-up
// work inside the scope can still allocate.
struct FailingMemory
{
    FailingMemory() { vut_setMemFunctions(mallocHook, reallocHook, nullptr); }
    // The flags are cleared as well, since they are globals and would otherwise fail the next test
    // that installs the hooks.
    ~FailingMemory()
    {
        failMalloc = failRealloc = false;
        vut_setMemFunctions(nullptr, nullptr, nullptr);
    }
};

// One set of operations per element type, so that the shared behaviour is
// tested on all three vectors.
#define KITVEC_OPS(Name, Vec, Elem)                                                                \
    struct Name                                                                                    \
    {                                                                                              \
        using V = vsy_##Vec;                                                                       \
        using T = Elem;                                                                            \
        static constexpr const char* object = #Vec;                                                \
        static constexpr const char* setName = "vsy_" #Vec "Set";                                  \
        static constexpr const char* growName = "vsy_" #Vec "_Expand";                             \
        static constexpr const char* defName = "vsy_" #Vec "Def";                                  \
        static constexpr const char* paramName = "vsy_" #Vec "SetParami";                          \
        static V* Begin() { return vsy_##Vec##Begin(); }                                           \
        static void End(V* p) { vsy_##Vec##End(p); }                                               \
        static void Init(V* p) { vsy_##Vec##Init(p); }                                             \
        static int Error(V* p) { return vsy_##Vec##Error(p); }                                     \
        static void SetParami(V* p, int t, int v) { vsy_##Vec##SetParami(p, t, v); }               \
        static void Def(V* p, int n) { vsy_##Vec##Def(p, n); }                                     \
        static void Clear(V* p) { vsy_##Vec##Clear(p); }                                           \
        static void Set(V* p, int i, T v) { vsy_##Vec##Set(p, i, v); }                             \
        static void Append(V* p, T v) { vsy_##Vec##Append(p, v); }                                 \
        static void Sum(V* p, int i, T v) { vsy_##Vec##Sum(p, i, v); }                             \
        static T Get(const V* p, int i)                                                            \
        {                                                                                          \
            T v;                                                                                   \
            vsy_##Vec##Get(p, i, &v);                                                              \
            return v;                                                                              \
        }                                                                                          \
        static int MaxIndex(const V* p)                                                            \
        {                                                                                          \
            int n;                                                                                 \
            vsy_##Vec##MaxIndex(p, &n);                                                            \
            return n;                                                                              \
        }                                                                                          \
        static int Count(const V* p)                                                               \
        {                                                                                          \
            int n;                                                                                 \
            vsy_##Vec##Count(p, &n);                                                               \
            return n;                                                                              \
        }                                                                                          \
        static T* GetPtr(V* p)                                                                     \
        {                                                                                          \
            T* ptr;                                                                                \
            vsy_##Vec##GetPtr(p, &ptr);                                                            \
            return ptr;                                                                            \
        }                                                                                          \
        static void InitIter(V* p) { vsy_##Vec##InitIter(p); }                                     \
        static void NextIter(V* p, int* i, T* v) { vsy_##Vec##NextIter(p, i, v); }                 \
        static int Equal(const V* a, const V* b)                                                   \
        {                                                                                          \
            int f;                                                                                 \
            vsy_##Vec##Equal(a, b, &f);                                                            \
            return f;                                                                              \
        }                                                                                          \
        static void Copy(V* d, const V* s) { vsy_##Vec##Copy(d, s); }                              \
    };

// The macro builds calls and expected report names from the same word: IntVec yields the call
// vsy_IntVecSet and the text "vsy_IntVecSet". The growth step has an underscore,
// "vsy_IntVec_Expand". Getters with an output pointer become functions that return the value, and
// their locals start uninitialised, so the wrapped call has to write its output in every case.
KITVEC_OPS(IntOps, IntVec, int)
KITVEC_OPS(FltOps, FltVec, float)
KITVEC_OPS(DblOps, DblVec, double)

template <class Ops> class KitVecTyped : public ::testing::Test
{
  protected:
    using V = typename Ops::V;
    using T = typename Ops::T;
    // Begin returns null when memory runs out; the tests use the vector without a check because
    // the failing hooks are installed only later, inside the test bodies.
    void SetUp() override { v = Ops::Begin(); }
    void TearDown() override { Ops::End(v); }
    V* v = nullptr;
};

using VecTypes = ::testing::Types<IntOps, FltOps, DblOps>;
// Has to precede the typed tests. In their bodies the fixture's members need "this->", because the
// base class depends on the type parameter.
TYPED_TEST_SUITE(KitVecTyped, VecTypes);

TYPED_TEST(KitVecTyped, FreshVectorIsEmpty)
{
    using Ops = TypeParam;
    auto* v = this->v;
    EXPECT_EQ(Ops::Get(v, 0), 0);
    EXPECT_EQ(Ops::Get(v, 1), 0);
    EXPECT_EQ(Ops::Get(v, 1000), 0);
    // -1 stands for "no index", as zero can be a valid one. The capacity field uses the same value
    // for "no storage".
    EXPECT_EQ(Ops::MaxIndex(v), -1);
    EXPECT_EQ(Ops::Count(v), 0);
    EXPECT_EQ(v->maxelt, -1);
    EXPECT_EQ(v->staind, 1);
    EXPECT_EQ(Ops::GetPtr(v), nullptr);
    Ops::InitIter(v);
    int idx = 5;
    // A value other than zero, so the check below can tell an untouched output from one set to
    // zero.
    typename Ops::T val = 9;
    Ops::NextIter(v, &idx, &val);
    EXPECT_EQ(idx, -1);
    EXPECT_EQ(val, 9); // left untouched
}

TYPED_TEST(KitVecTyped, GrowthTable)
{
    using Ops = TypeParam;
    // One step of a growth sequence; -1 in def or index skips that call. The capacity is checked
    // after the step.
    struct Step
    {
        int def;   // -1: none
        int index; // Set at it
        int capacity;
    };
    // The capacity counts slot 0, so a definition up to index 9 gives 10. Growth doubles until the
    // index fits: from 10, index 15 needs 20 and index 25 needs 40; from 4, index 100 goes through
    // 8, 16, 32 and 64 to 128. The first Set on a vector without storage allocates exactly index +
    // 1, so index 7 gives 8, and index 8 then doubles it to 16.
    const std::vector<std::vector<Step>> cases = {
        {{9, -1, 10}, {-1, 15, 20}, {-1, 25, 40}},
        {{-1, 7, 8}, {-1, 8, 16}},
        {{-1, 1, 2}, {-1, 2, 4}, {-1, 3, 4}, {-1, 100, 128}},
        {{0, -1, 1}, {-1, 1, 2}},
    };
    for (size_t c = 0; c < cases.size(); c++)
    {
        // A fresh vector per case, because the expected capacities depend on the whole sequence
        // since creation.
        auto* v = Ops::Begin();
        for (const Step& s : cases[c])
        {
            if (s.def >= 0)
                Ops::Def(v, s.def);
            if (s.index >= 0)
                Ops::Set(v, s.index, (typename Ops::T)(s.index + 1));
            EXPECT_EQ(v->maxelt, s.capacity) << "case " << c;
        }
        // every element set survives the growth
        for (const Step& s : cases[c])
        {
            if (s.index >= 0)
            {
                // The value stored is index + 1 and so never zero, which an element lost in the
                // growth would read as.
                EXPECT_EQ(Ops::Get(v, s.index), (typename Ops::T)(s.index + 1));
            }
        }
        Ops::End(v);
    }
}

TYPED_TEST(KitVecTyped, IndexBelowLowerBoundIsRefused)
{
    using Ops = TypeParam;
    auto* v = this->v;
    ReportCapture cap;
    Ops::Set(v, 0, 5);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, Ops::setName);
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports()[0].text, "idx= 0");
    EXPECT_EQ(Ops::Error(v), SYS_ERROR_VALUE);
    // Reading the code resets it, so the second call returns none.
    EXPECT_EQ(Ops::Error(v), SYS_ERROR_NONE);
    // The index is refused before any storage is made: capacity and highest index stay at -1.
    EXPECT_EQ(v->maxelt, -1);
    EXPECT_EQ(Ops::MaxIndex(v), -1);

    Ops::Set(v, -7, 5);
    ASSERT_EQ(cap.reports().size(), 2u);
    EXPECT_EQ(cap.reports()[1].text, "idx= -7");

    // Parameter 1 switches on indexing from zero, so the value is the reverse of the stored bound:
    // 1 gives a lower bound of 0, and 0 gives 1.
    Ops::SetParami(v, 1, 1);
    EXPECT_EQ(v->staind, 0);
    Ops::Set(v, 0, 5);
    EXPECT_EQ(cap.reports().size(), 2u);
    // Storage for index 0 alone is one slot, by the rule of index + 1 for a first allocation.
    EXPECT_EQ(v->maxelt, 1);
    EXPECT_EQ(Ops::Get(v, 0), 5);
    EXPECT_EQ(Ops::MaxIndex(v), 0);

    // back to base 1: the stored slot 0 is out of reach again
    Ops::SetParami(v, 1, 0);
    // The bound is applied when reading, not when storing: slot 0 still holds 5, but Get gives
    // zero and Count passes over it.
    EXPECT_EQ(Ops::Get(v, 0), 0);
    EXPECT_EQ(Ops::Count(v), 0);

    Ops::SetParami(v, 7, 1);
    ASSERT_EQ(cap.reports().size(), 3u);
    EXPECT_EQ(cap.reports()[2].name, Ops::paramName);
    EXPECT_EQ(cap.reports()[2].code, SYS_ERROR_ENUM);
    EXPECT_EQ(cap.reports()[2].text, "type= 7");
    // An unknown parameter type leaves the lower bound as it was.
    EXPECT_EQ(v->staind, 1);
}

TYPED_TEST(KitVecTyped, SetAppendGetAndClear)
{
    using Ops = TypeParam;
    auto* v = this->v;
    // The indices come out of order on purpose: the highest index must follow the maximum and not
    // the last one set.
    Ops::Set(v, 5, 1);
    Ops::Set(v, 2, 2);
    Ops::Set(v, 9, 3);
    EXPECT_EQ(Ops::MaxIndex(v), 9);
    Ops::Append(v, 4);
    EXPECT_EQ(Ops::MaxIndex(v), 10);
    EXPECT_EQ(Ops::Get(v, 10), 4);
    // Count covers the nonzero elements at 2, 5, 9 and 10, not the gaps between them.
    EXPECT_EQ(Ops::Count(v), 4);
    // between the highest index and the capacity, and below the lower bound
    EXPECT_EQ(Ops::Get(v, 11), 0);
    EXPECT_EQ(Ops::Get(v, 0), 0);
    EXPECT_EQ(Ops::Get(v, -3), 0);

    Ops::Set(v, 100, 7);
    // Clear forgets the elements but keeps the allocation, so a vector that is refilled need not
    // grow again.
    int capacity = v->maxelt;
    Ops::Clear(v);
    EXPECT_EQ(Ops::MaxIndex(v), -1);
    EXPECT_EQ(Ops::Get(v, 100), 0);
    EXPECT_EQ(Ops::Get(v, 5), 0);
    EXPECT_EQ(v->maxelt, capacity);
    // Append on an emptied vector starts at the lower bound
    Ops::Append(v, 8);
    EXPECT_EQ(Ops::MaxIndex(v), 1);
    EXPECT_EQ(Ops::Get(v, 1), 8);

    Ops::Sum(v, 1, 2);
    // Nothing is stored at 30, so the sum starts from zero there and the highest index moves up to
    // it.
    Ops::Sum(v, 30, 3);
    EXPECT_EQ(Ops::Get(v, 1), 10);
    EXPECT_EQ(Ops::Get(v, 30), 3);
}

TYPED_TEST(KitVecTyped, IterationSkipsZeros)
{
    using Ops = TypeParam;
    auto* v = this->v;
    Ops::Set(v, 1, 3);
    // Zeros stored explicitly are skipped like elements never set, so the walk goes from 1
    // straight to 4.
    Ops::Set(v, 2, 0);
    Ops::Set(v, 3, 0);
    Ops::Set(v, 4, 7);
    Ops::InitIter(v);
    int idx;
    typename Ops::T val;
    Ops::NextIter(v, &idx, &val);
    EXPECT_EQ(idx, 1);
    EXPECT_EQ(val, 3);
    Ops::NextIter(v, &idx, &val);
    EXPECT_EQ(idx, 4);
    EXPECT_EQ(val, 7);
    Ops::NextIter(v, &idx, &val);
    EXPECT_EQ(idx, -1);
    EXPECT_EQ(val, 7);
    // The cursor stays on the last element at the end of a walk, so further calls keep returning
    // -1 until InitIter rewinds it.
    EXPECT_EQ(v->cursor, 4);
    Ops::NextIter(v, &idx, &val);
    EXPECT_EQ(idx, -1);
    Ops::InitIter(v);
    Ops::NextIter(v, &idx, &val);
    EXPECT_EQ(idx, 1);
}

TYPED_TEST(KitVecTyped, CopyKeepsCapacityBoundsAndElements)
{
    using Ops = TypeParam;
    auto* v = this->v;
    Ops::SetParami(v, 1, 1);
    Ops::Set(v, 0, 4);
    Ops::Set(v, 3, 6);
    auto* d = Ops::Begin();
    // The destination starts with a larger capacity, 51 slots against 4, to show that the copy
    // takes over the source's capacity and drops what was there.
    Ops::Set(d, 50, 1);
    Ops::Copy(d, v);
    EXPECT_EQ(d->maxelt, v->maxelt);
    EXPECT_EQ(d->staind, 0);
    EXPECT_EQ(Ops::MaxIndex(d), 3);
    EXPECT_EQ(Ops::Get(d, 0), 4);
    EXPECT_EQ(Ops::Get(d, 3), 6);
    EXPECT_EQ(Ops::Get(d, 50), 0);
    EXPECT_EQ(Ops::Equal(d, v), 1);

    // Copying onto itself must not release the storage it is about to read.
    Ops::Copy(v, v);
    EXPECT_EQ(Ops::Get(v, 3), 6);
    EXPECT_EQ(Ops::MaxIndex(v), 3);

    // a source without storage empties the destination
    auto* e = Ops::Begin();
    // The source's lower bound is moved to 0 to check that the bound is carried over even when
    // there are no elements to copy.
    Ops::SetParami(e, 1, 1);
    Ops::Copy(d, e);
    EXPECT_EQ(d->maxelt, -1);
    EXPECT_EQ(d->vec, nullptr);
    EXPECT_EQ(Ops::MaxIndex(d), -1);
    EXPECT_EQ(d->staind, 0);
    Ops::End(e);
    Ops::End(d);
}

TYPED_TEST(KitVecTyped, GetPtrStartsAtLowerBound)
{
    using Ops = TypeParam;
    auto* v = this->v;
    for (int i = 1; i <= 5; i++)
        Ops::Set(v, i, (typename Ops::T)(10 * i));
    auto* ptr = Ops::GetPtr(v);
    ASSERT_NE(ptr, nullptr);
    // The pointer addresses the element at the lower bound, so with base 1 the element at index i
    // is ptr[i - 1].
    for (int k = 0; k < 5; k++)
        EXPECT_EQ(ptr[k], (typename Ops::T)(10 * (k + 1)));
    Ops::SetParami(v, 1, 1);
    // After the change to base 0 the pointer starts one slot earlier, which puts index 1 at
    // position 1. The pointer is fetched anew; one taken before a change of bound or a growth no
    // longer fits.
    EXPECT_EQ(Ops::GetPtr(v)[1], 10);
}

TYPED_TEST(KitVecTyped, FailedGrowthKeepsOldStorage)
{
    using Ops = TypeParam;
    auto* v = this->v;
    // Allocates 4 slots while the memory still works, so the later Set at 50 has to go through
    // realloc.
    Ops::Set(v, 3, 9);
    FailingMemory mem;
    ReportCapture cap;
    failRealloc = true;
    // The allocator announces a failed resize on standard output.
    ::testing::internal::CaptureStdout();
    Ops::Set(v, 50, 1);
    // The byte count is matched by a pattern because it depends on the element: 4 slots double to
    // 64, which is 256 bytes for int and float and 512 for double.
    EXPECT_THAT(::testing::internal::GetCapturedStdout(),
                ::testing::MatchesRegex("Attempt to realloc [0-9]+ bytes\n"));
    // A failure is reported on every level it passes: first the allocator, then the growth step,
    // then the Set that asked for it.
    ASSERT_EQ(cap.reports().size(), 3u);
    EXPECT_EQ(cap.reports()[0].name, "vut_reallocMem");
    EXPECT_EQ(cap.reports()[1].name, Ops::growName);
    EXPECT_EQ(cap.reports()[1].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(cap.reports()[1].text, "Realloc vec");
    EXPECT_EQ(cap.reports()[2].name, Ops::setName);
    EXPECT_EQ(cap.reports()[2].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(cap.reports()[2].text, "Realloc vec");
    // The capacity must stay at 4. Had it been raised before the realloc succeeded, later writes
    // would run past the old block.
    EXPECT_EQ(v->maxelt, 4);
    EXPECT_EQ(Ops::Get(v, 3), 9);
    EXPECT_EQ(Ops::MaxIndex(v), 3);
    failRealloc = false;
    // The same call as before: a failed growth leaves the vector usable once memory is available.
    Ops::Set(v, 50, 1);
    EXPECT_EQ(Ops::Get(v, 50), 1);
    EXPECT_EQ(Ops::Get(v, 3), 9);
}

TYPED_TEST(KitVecTyped, FailedOrNegativeDefLeavesNoStorage)
{
    using Ops = TypeParam;
    auto* v = this->v;
    Ops::Set(v, 3, 9);
    ReportCapture cap;
    // A negative size is reported as a memory error, and the old storage is gone all the same, so
    // the value at 3 now reads as zero.
    Ops::Def(v, -1);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, Ops::defName);
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(cap.reports()[0].text, "Malloc vec");
    EXPECT_EQ(v->maxelt, -1);
    EXPECT_EQ(v->vec, nullptr);
    EXPECT_EQ(Ops::MaxIndex(v), -1);
    EXPECT_EQ(Ops::Get(v, 3), 0);

    {
        FailingMemory mem;
        // Gives the vector storage again before malloc is made to fail, so the checks below show
        // that Def discards it even when it cannot replace it.
        Ops::Set(v, 2, 1);
        failMalloc = true;
        cap.clear();
        Ops::Def(v, 20);
        ASSERT_EQ(cap.reports().size(), 2u);
        EXPECT_EQ(cap.reports()[0].name, "vut_mallocMem");
        EXPECT_EQ(cap.reports()[1].text, "Malloc vec");
        EXPECT_EQ(v->maxelt, -1);
        // the first Set of a vector without storage goes through Def
        cap.clear();
        Ops::Set(v, 4, 1);
        // The chain is the allocator, Def, then Set. Set reports "Realloc vec" here too, although
        // the failing call was a first allocation.
        ASSERT_EQ(cap.reports().size(), 3u);
        EXPECT_EQ(cap.reports()[1].name, Ops::defName);
        EXPECT_EQ(cap.reports()[2].name, Ops::setName);
        EXPECT_EQ(cap.reports()[2].text, "Realloc vec");
    }
    // usable again afterwards
    Ops::Set(v, 4, 1);
    EXPECT_EQ(Ops::Get(v, 4), 1);
}

TYPED_TEST(KitVecTyped, InitOfNullAndFailedBegin)
{
    using Ops = TypeParam;
    ReportCapture cap;
    // Without an object the error cannot be stored, so it is seen only as a report, made under the
    // object's name.
    Ops::Init(nullptr);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, Ops::object);
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(cap.reports()[0].text, "Creation Failure");
    cap.clear();
    FailingMemory mem;
    failMalloc = true;
    // Begin passes the failed allocation on as null, after the allocator's own report and the
    // creation failure.
    EXPECT_EQ(Ops::Begin(), nullptr);
    ASSERT_EQ(cap.reports().size(), 2u);
    EXPECT_EQ(cap.reports()[0].name, "vut_mallocMem");
    EXPECT_EQ(cap.reports()[1].text, "Creation Failure");
}

// A random mix of Set and Sum checked against a plain map.
TYPED_TEST(KitVecTyped, RandomSetsMatchModel)
{
    using Ops = TypeParam;
    using T = typename Ops::T;
    auto* v = this->v;
    // A fixed seed, so a failure can be repeated with the same operations.
    std::mt19937 rng(17);
    std::map<int, T> model;
    for (int step = 0; step < 4000; step++)
    {
        // Indices run from 1 to 3000, so 4000 steps hit many of them more than once and also leave
        // gaps.
        int i = 1 + (int)(rng() % 3000);
        // Small whole numbers keep the sums exact in float, which allows the comparison with the
        // model to be an exact one.
        T val = (T)(int)(rng() % 5); // zeros included
        if (rng() % 3 == 0)
        {
            Ops::Sum(v, i, val);
            model[i] += val;
        }
        else
        {
            Ops::Set(v, i, val);
            // A zero is kept as an entry in the model. That matters for the highest index, which
            // counts explicit zeros as well.
            model[i] = val;
        }
    }
    int maxIndex = model.rbegin()->first;
    EXPECT_EQ(Ops::MaxIndex(v), maxIndex);
    int nonzero = 0;
    // Starts at 0, below the lower bound, and ends beyond the highest possible index, so both
    // outer ranges are read too.
    for (int i = 0; i <= 3100; i++)
    {
        auto it = model.find(i);
        T expect = it == model.end() ? (T)0 : it->second;
        ASSERT_EQ(Ops::Get(v, i), expect) << i;
        if (expect != 0)
            nonzero++;
    }
    EXPECT_EQ(Ops::Count(v), nonzero);
    Ops::InitIter(v);
    int idx;
    T val;
    auto it = model.begin();
    for (Ops::NextIter(v, &idx, &val); idx != -1; Ops::NextIter(v, &idx, &val))
    {
        // The iterator leaves out zeros, so the model's zero entries are passed over before the
        // two are compared.
        while (it != model.end() && it->second == 0)
            ++it;
        ASSERT_NE(it, model.end());
        EXPECT_EQ(idx, it->first);
        EXPECT_EQ(val, it->second);
        ++it;
    }
    // Zeros after the last nonzero element are skipped as well; otherwise the model would seem to
    // have entries the iterator missed.
    while (it != model.end() && it->second == 0)
        ++it;
    EXPECT_EQ(it, model.end());
}

TEST(KitVec, EqualRules)
{
    // int: the highest indices must agree
    vsy_IntVec* a = vsy_IntVecBegin();
    vsy_IntVec* b = vsy_IntVecBegin();
    vsy_IntVecSet(a, 2, 5);
    vsy_IntVecSet(b, 2, 5);
    int f;
    vsy_IntVecEqual(a, b, &f);
    EXPECT_EQ(f, 1);
    // The zero changes no value that can be read, but it raises the highest index from 2 to 6, and
    // for int vectors that alone makes them unequal.
    vsy_IntVecSet(b, 6, 0);
    vsy_IntVecEqual(a, b, &f);
    EXPECT_EQ(f, 0);
    vsy_IntVecSet(a, 6, 0);
    vsy_IntVecEqual(a, b, &f);
    EXPECT_EQ(f, 1);
    // Different lower bounds also make two vectors unequal, even with the same elements.
    vsy_IntVecSetParami(a, 1, 1);
    vsy_IntVecEqual(a, b, &f);
    EXPECT_EQ(f, 0);
    vsy_IntVecEnd(a);
    vsy_IntVecEnd(b);

    // float and double: an explicit 0.0 above the other's range is equal
    vsy_FltVec* fa = vsy_FltVecBegin();
    vsy_FltVec* fb = vsy_FltVecBegin();
    vsy_FltVecSet(fa, 2, 1.5f);
    vsy_FltVecSet(fb, 2, 1.5f);
    vsy_FltVecSet(fb, 9, 0.0f);
    vsy_FltVecEqual(fa, fb, &f);
    EXPECT_EQ(f, 1);
    // Compared in both directions, since the longer vector may be either argument.
    vsy_FltVecEqual(fb, fa, &f);
    EXPECT_EQ(f, 1);
    vsy_FltVecSet(fb, 9, 0.5f);
    vsy_FltVecEqual(fa, fb, &f);
    EXPECT_EQ(f, 0);
    // Takes the difference at 9 away first, so that the NaN pair is the only thing left to make
    // the vectors unequal. NaN never equals NaN, even at the same index.
    vsy_FltVecSet(fb, 9, 0.0f);
    vsy_FltVecSet(fa, 3, std::nanf(""));
    vsy_FltVecSet(fb, 3, std::nanf(""));
    vsy_FltVecEqual(fa, fb, &f);
    EXPECT_EQ(f, 0);
    vsy_FltVecEnd(fa);
    vsy_FltVecEnd(fb);

    vsy_DblVec* da = vsy_DblVecBegin();
    vsy_DblVec* db = vsy_DblVecBegin();
    vsy_DblVecSet(da, 1, 2.0);
    vsy_DblVecSet(db, 1, 2.0);
    vsy_DblVecSet(db, 40, 0.0);
    vsy_DblVecEqual(da, db, &f);
    EXPECT_EQ(f, 1);
    // Here both vectors reach index 40, and the values themselves differ: -1.0 against 0.0.
    vsy_DblVecSet(da, 40, -1.0);
    vsy_DblVecEqual(da, db, &f);
    EXPECT_EQ(f, 0);
    vsy_DblVecEnd(da);
    vsy_DblVecEnd(db);
}

TEST(KitVec, NanCountsAsNotZero)
{
    vsy_DblVec* v = vsy_DblVecBegin();
    // NaN compares unequal to zero, so both the count and the walk include it, while the 0.0 at 3
    // is left out.
    vsy_DblVecSet(v, 2, std::nan(""));
    vsy_DblVecSet(v, 3, 0.0);
    int n;
    vsy_DblVecCount(v, &n);
    EXPECT_EQ(n, 1);
    vsy_DblVecInitIter(v);
    int idx;
    double val;
    vsy_DblVecNextIter(v, &idx, &val);
    EXPECT_EQ(idx, 2);
    EXPECT_TRUE(std::isnan(val));
    vsy_DblVecEnd(v);
}

TEST(KitVec, SumReportsUnderTheRightName)
{
    ReportCapture cap;
    vsy_IntVec* iv = vsy_IntVecBegin();
    vsy_IntVecSum(iv, 0, 1);
    vsy_FltVec* fv = vsy_FltVecBegin();
    vsy_FltVecSum(fv, 0, 1.0f);
    vsy_FltVecSum(fv, 3, 1.0f);
    vsy_FltVecSum(fv, 3, 2.5f);
    vsy_DblVec* dv = vsy_DblVecBegin();
    vsy_DblVecSum(dv, -1, 1.0);
    ASSERT_EQ(cap.reports().size(), 3u);
    // The name reported for a bad index in Sum differs by type: int and double report it as Set,
    // float as Sum. Callers that compare names depend on this.
    EXPECT_EQ(cap.reports()[0].name, "vsy_IntVecSet");
    EXPECT_EQ(cap.reports()[1].name, "vsy_FltVecSum");
    EXPECT_EQ(cap.reports()[1].code, SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports()[1].text, "idx= 0");
    EXPECT_EQ(cap.reports()[2].name, "vsy_DblVecSet");
    EXPECT_EQ(cap.reports()[2].text, "idx= -1");
    float x;
    vsy_FltVecGet(fv, 3, &x);
    // 0 + 1.0 + 2.5: the first Sum at an unset index starts from zero, and 3.5 is exact in float.
    EXPECT_EQ(x, 3.5f);
    int m;
    vsy_FltVecMaxIndex(fv, &m);
    EXPECT_EQ(m, 3);
    vsy_IntVecEnd(iv);
    vsy_FltVecEnd(fv);
    vsy_DblVecEnd(dv);
}

TEST(KitVec, ExpandAppendUniqueAndPtr)
{
    vsy_IntVec* v = vsy_IntVecBegin();
    // Makes room without storing anything, so the highest index stays at -1 even though index 50
    // now has a slot.
    vsy_IntVecExpand(v, 50);
    EXPECT_GT(v->maxelt, 50);
    int m;
    vsy_IntVecMaxIndex(v, &m);
    EXPECT_EQ(m, -1);
    int capacity = v->maxelt;
    // Index 20 already fits, and Expand does not shrink a vector.
    vsy_IntVecExpand(v, 20);
    EXPECT_EQ(v->maxelt, capacity);
    {
        ReportCapture cap;
        vsy_IntVecExpand(v, -1);
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].name, "vsy_IntVecExpand");
        EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_VALUE);
        EXPECT_EQ(cap.reports()[0].text, "idx= -1");
    }
    {
        FailingMemory mem;
        ReportCapture cap;
        failRealloc = true;
        ::testing::internal::CaptureStdout();
        vsy_IntVecExpand(v, 5000);
        // The 51 slots double seven times to 6528, the first size that holds index 5000, and 6528
        // * 4 = 26112 bytes.
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Attempt to realloc 26112 bytes\n");
        ASSERT_EQ(cap.reports().size(), 3u);
        // The underscore tells the two apart: first the shared growth step reports, then the
        // public call that used it.
        EXPECT_EQ(cap.reports()[1].name, "vsy_IntVec_Expand");
        EXPECT_EQ(cap.reports()[2].name, "vsy_IntVecExpand");
        EXPECT_EQ(cap.reports()[2].text, "Realloc vec");
        EXPECT_EQ(v->maxelt, capacity);
    }

    vsy_IntVecAppendUnique(v, 4);
    vsy_IntVecAppendUnique(v, 9);
    // The value 4 is already stored, so nothing is appended and the highest index stays at 2.
    vsy_IntVecAppendUnique(v, 4);
    vsy_IntVecMaxIndex(v, &m);
    EXPECT_EQ(m, 2);
    int* p = vsy_IntVecPtr(v);
    EXPECT_EQ(p[0], 4);
    EXPECT_EQ(p[1], 9);
    vsy_IntVecEnd(v);

    vsy_DblVec* d = vsy_DblVecBegin();
    const double in[3] = {1.0, 2.0, 3.0};
    // Stores three values from index 4 on, that is at 4, 5 and 6.
    vsy_DblVecSetN(d, 3, 4, in);
    double out[5];
    // Reads indices 3 to 7, one more on either side of the stored run; both outer ones must be
    // written as zero and not left unset.
    vsy_DblVecGetN(d, 5, 3, out);
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(out[1], 1.0);
    EXPECT_EQ(out[3], 3.0);
    EXPECT_EQ(out[4], 0.0);
    // The pointer starts at index 1, so position 3 is index 4, the first of the stored values.
    EXPECT_EQ(vsy_DblVecPtr(d)[3], 1.0);
    vsy_DblVecEnd(d);
}

TEST(KitVec, PrintWritesTheLayout)
{
    ErrorFileCapture out;
    vsy_IntVec* v = vsy_IntVecBegin();
    vsy_IntVecSet(v, 1, 3);
    // Leaves index 2 unset; the listing still shows it as zero, because it runs through all
    // indices from the lower bound to the highest.
    vsy_IntVecSet(v, 3, -2);
    vsy_IntVecPrint(v);
    vsy_IntVecEnd(v);
    vsy_FltVec* f = vsy_FltVecBegin();
    // With base 0 the float listing begins at idx 0, an element that was never set.
    vsy_FltVecSetParami(f, 1, 1);
    vsy_FltVecSet(f, 1, 1.5f);
    vsy_FltVecPrint(f);
    vsy_FltVecEnd(f);
    vsy_DblVec* d = vsy_DblVecBegin();
    // Nothing was stored, so only the header lines are printed, with -1 for both the highest index
    // and the capacity.
    vsy_DblVecPrint(d);
    vsy_DblVecEnd(d);
    EXPECT_EQ(out.text(), "\n IntVec Object:\n"
                          " ierr  = 0\n"
                          " staind  = 1\n"
                          " maxind  = 3\n"
                          " maxelt  = 4\n"
                          "idx = 1,  value = 3\n"
                          "idx = 2,  value = 0\n"
                          "idx = 3,  value = -2\n"
                          "\n FltVec Object:\n"
                          " ierr  = 0\n"
                          " staind  = 0\n"
                          " maxind  = 1\n"
                          " maxelt  = 2\n"
                          "idx = 0,  value = 0.000000e+00\n"
                          "idx = 1,  value = 1.500000e+00\n"
                          "\n DblVec Object:\n"
                          " ierr  = 0\n"
                          " staind  = 1\n"
                          " maxind  = -1\n"
                          " maxelt  = -1\n");
}

TEST(KitVec, InitAndTermOnCallerStorage)
{
    vsy_IntVec v;
    // The object is on the stack and holds undefined values until Init, so this has to be the
    // first call on it.
    vsy_IntVecInit(&v);
    vsy_IntVecSet(&v, 1000, 1);
    int x;
    vsy_IntVecGet(&v, 1000, &x);
    EXPECT_EQ(x, 1);
    // Term releases the element storage and sets the pointer to null, while the object itself
    // stays with the caller. It takes the place of End for an object that did not come from Begin.
    vsy_IntVecTerm(&v);
    EXPECT_EQ(v.vec, nullptr);
}
} // namespace kitvec_test

} // namespace test_vector
