/*
 * Tests an arena that hands out 8-byte aligned pieces from a chain of growing blocks, optionally
 * with a header before each item that makes iteration possible. The tests read block sizes and
 * usage from the struct as well as through calls, so they fix the growth rule and not just the
 * contents. Terminating empties an arena and makes it usable again, also after a failed
 * allocation. Item addresses must stay valid while blocks are added.
 */
#include "kit_test_util.h"
#include "vsy_concat.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_concat
{

namespace kitconcat_test
{
using kittest::ReportCapture;

// Read by mallocHook, so it matters only while that hook is installed.
bool failMalloc = false;
void* mallocHook(size_t n)
{
    return failMalloc ? nullptr : std::malloc(n);
}

// The letters run cyclically from the seed, so items with neighbouring seeds differ from the first
// byte: seed 0 gives abc, seed 25 gives zab.
std::string itemText(int n, int seed)
{
    std::string s(n, ' ');
    for (int k = 0; k < n; k++)
        s[k] = (char)('a' + (seed + k) % 26);
    return s;
}

TEST(KitConcat, StrideWithAndWithoutHeaders)
{
    struct Case
    {
        int headers, n, stride;
    };
    // The stride is the length rounded up to a multiple of 8, plus 8 for a header. Length 9 with a
    // header gives 16 + 8 = 24; 17 without one gives 24.
    const Case cases[] = {{1, 8, 16}, {0, 8, 8},  {1, 5, 16}, {0, 5, 8},
                          {1, 1, 16}, {1, 9, 24}, {0, 17, 24}};
    for (const Case& c : cases)
    {
        vsy_Concat* p = vsy_ConcatBegin();
        // Has to precede the first reservation, because the header setting is refused once items
        // exist.
        vsy_ConcatSetParami(p, 1, c.headers);
        void *a, *b;
        vsy_ConcatMem(p, c.n, &a);
        vsy_ConcatMem(p, c.n, &b);
        EXPECT_EQ((char*)b - (char*)a, c.stride) << c.headers << " " << c.n;
        EXPECT_EQ((uintptr_t)a % 8, 0u);
        EXPECT_EQ(p->first->used, 2 * c.stride);
        vsy_ConcatEnd(p);
    }
}

TEST(KitConcat, BlockSizes)
{
    vsy_Concat* p = vsy_ConcatBegin();
    vsy_ConcatDef(p, 1000000000);
    // The block size is the expected total divided by 4096, rounded down, and at least 65536.
    // 1000000000 / 4096 is 244140; for 1000 the quotient is 0 and the minimum applies.
    EXPECT_EQ(p->initsize, 244140);
    EXPECT_EQ(p->nextsize, 244140);
    vsy_ConcatDef(p, 1000);
    EXPECT_EQ(p->initsize, 65536);
    vsy_ConcatDef(p, 0);
    EXPECT_EQ(p->initsize, 65536);
    {
        ReportCapture cap;
        vsy_ConcatDef(p, 1000000000);
        vsy_ConcatDef(p, -1);
        ASSERT_EQ(cap.reports().size(), 1u);
        EXPECT_EQ(cap.reports()[0].name, "vsy_ConcatDef");
        EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_VALUE);
        EXPECT_EQ(cap.reports()[0].text, "maxbytes is negative");
        // A negative total is reported and also puts the sizes back to the minimum, so the earlier
        // 244140 does not stay.
        EXPECT_EQ(p->initsize, 65536);
        EXPECT_EQ(p->nextsize, 65536);
    }

    // a big first item sets the block size and doubles the next one
    void* a;
    // 70000 is already a multiple of 8, so with its header it takes 70008 bytes, more than the
    // default block. The next size becomes twice that, 140016.
    vsy_ConcatMem(p, 70000, &a);
    uint64_t size;
    vsy_ConcatSize(p, &size);
    EXPECT_EQ(size, 70008u);
    EXPECT_EQ(p->first->size, 70008);
    EXPECT_EQ(p->nextsize, 140016);

    // an item that does not fit opens a block of its own size at least
    vsy_ConcatTerm(p);
    EXPECT_EQ(p->nextsize, 65536);
    vsy_ConcatAdd(p, 5, "12345");
    EXPECT_EQ(p->first->used, 16);
    vsy_ConcatMem(p, 100000, &a);
    EXPECT_EQ(p->nblocks, 2);
    EXPECT_EQ(p->current->size, 100008);
    EXPECT_EQ(p->nextsize, 200016);
    vsy_ConcatSize(p, &size);
    EXPECT_EQ(size, 65536u + 100008u);
    // small items continue in the newest block, not in the room left earlier
    void* b;
    // The second block is exactly full, so even 8 bytes open a third one of 200016, although the
    // first block has 65520 bytes free.
    vsy_ConcatMem(p, 8, &b);
    EXPECT_EQ(p->nblocks, 3);
    EXPECT_EQ(p->current->size, 200016);
    vsy_ConcatEnd(p);
}

TEST(KitConcat, IterationAcrossBlocksInOrder)
{
    vsy_Concat* p = vsy_ConcatBegin();
    std::vector<std::string> items;
    for (int k = 0; k < 40; k++)
        items.push_back(itemText(1 + (k * 7919) % 9000, k));
    std::vector<void*> where;
    for (const std::string& s : items)
    {
        vsy_ConcatAdd(p, (int)s.size(), s.data());
        void* last;
        vsy_ConcatLast(p, &last);
        where.push_back(last);
    }
    EXPECT_GT(p->nblocks, 2);
    int num;
    vsy_ConcatNum(p, &num);
    EXPECT_EQ(num, 40);
    vsy_ConcatInitIter(p);
    for (size_t k = 0; k < items.size(); k++)
    {
        int n;
        void* ptr;
        vsy_ConcatNextIter(p, &n, &ptr);
        ASSERT_EQ(n, (int)items[k].size()) << k;
        EXPECT_EQ(ptr, where[k]);
        EXPECT_EQ(std::memcmp(ptr, items[k].data(), n), 0);
    }
    // Both outputs start with values that cannot mean the end, so the checks prove that they are
    // written.
    int n = -1;
    void* ptr = p;
    vsy_ConcatNextIter(p, &n, &ptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(ptr, nullptr);
    vsy_ConcatNextIter(p, &n, &ptr);
    EXPECT_EQ(ptr, nullptr);

    // an iteration started on an empty arena reaches items added later
    vsy_ConcatTerm(p);
    vsy_ConcatInitIter(p);
    vsy_ConcatNextIter(p, &n, &ptr);
    EXPECT_EQ(ptr, nullptr);
    vsy_ConcatAdd(p, 3, "abc");
    // Having reported the end once must not fix the iterator there; it picks up the item added
    // since.
    vsy_ConcatNextIter(p, &n, &ptr);
    EXPECT_EQ(n, 3);
    ASSERT_NE(ptr, nullptr);
    EXPECT_EQ(std::memcmp(ptr, "abc", 3), 0);
    vsy_ConcatEnd(p);
}

TEST(KitConcat, BadLengthsAndHeaderlessIteration)
{
    vsy_Concat* p = vsy_ConcatBegin();
    ReportCapture cap;
    vsy_ConcatAdd(p, 4, "abcd");
    vsy_ConcatAdd(p, 4, "efgh");
    vsy_ConcatAdd(p, 4, "ijkl");
    void* m = p;
    vsy_ConcatMem(p, -1, &m);
    EXPECT_EQ(m, nullptr);
    vsy_ConcatMem(p, 0, &m);
    vsy_ConcatAdd(p, 0, "x");
    int num;
    vsy_ConcatNum(p, &num);
    EXPECT_EQ(num, 3);
    ASSERT_EQ(cap.reports().size(), 3u);
    EXPECT_EQ(cap.reports()[0].name, "vsy_ConcatMem");
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports()[0].text, "nbytes= -1");
    EXPECT_EQ(cap.reports()[1].text, "nbytes= 0");
    EXPECT_EQ(cap.reports()[2].name, "vsy_ConcatAdd");
    void* last;
    vsy_ConcatLast(p, &last);
    // The refused requests must not disturb which item counts as the last.
    EXPECT_EQ(std::memcmp(last, "ijkl", 4), 0);

    // switching headers on a filled arena would make it unwalkable
    cap.clear();
    vsy_ConcatSetParami(p, 1, 0);
    vsy_ConcatSetParami(p, 2, 0);
    ASSERT_EQ(cap.reports().size(), 2u);
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports()[1].code, SYS_ERROR_ENUM);
    EXPECT_EQ(cap.reports()[1].text, "type= 2");
    EXPECT_EQ(p->headers, 1);

    vsy_ConcatTerm(p);
    cap.clear();
    // Accepted now because terminating has emptied the arena. Without headers item lengths are not
    // stored, so iteration is refused while adding and asking for the last item still work.
    vsy_ConcatSetParami(p, 1, 0);
    vsy_ConcatInitIter(p);
    int n;
    void* ptr;
    vsy_ConcatNextIter(p, &n, &ptr);
    ASSERT_EQ(cap.reports().size(), 2u);
    EXPECT_EQ(cap.reports()[0].name, "vsy_ConcatInitIter");
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports()[0].text, "");
    EXPECT_EQ(cap.reports()[1].name, "vsy_ConcatNextIter");
    EXPECT_EQ(ptr, nullptr);
    vsy_ConcatAdd(p, 4, "mnop");
    vsy_ConcatLast(p, &last);
    EXPECT_EQ(std::memcmp(last, "mnop", 4), 0);
    EXPECT_EQ(vsy_ConcatError(p), SYS_ERROR_OPERATION);
    EXPECT_EQ(vsy_ConcatError(p), SYS_ERROR_NONE);
    vsy_ConcatEnd(p);
}

TEST(KitConcat, ItemsNeverMove)
{
    vsy_Concat* p = vsy_ConcatBegin();
    std::vector<double*> ptrs;
    // An item takes 24 + 8 = 32 bytes, so 2048 fill the first block and 20000 need several.
    // Growing by moving a block would break the pointers kept here.
    for (int k = 0; k < 20000; k++)
    {
        void* m;
        vsy_ConcatMem(p, 3 * (int)sizeof(double), &m);
        double* d = (double*)m;
        d[0] = k;
        d[1] = -k;
        d[2] = 0.5 * k;
        ptrs.push_back(d);
    }
    for (int k = 0; k < 20000; k++)
    {
        ASSERT_EQ(ptrs[k][0], k);
        ASSERT_EQ(ptrs[k][2], 0.5 * k);
    }
    vsy_ConcatEnd(p);
}

TEST(KitConcat, FailedBlockStopsFurtherReservations)
{
    vsy_Concat* p = vsy_ConcatBegin();
    // Placed before the hook is installed, so the first block exists and only the second
    // allocation can fail.
    vsy_ConcatAdd(p, 4, "abcd");
    vut_setMemFunctions(mallocHook, nullptr, nullptr);
    failMalloc = true;
    ReportCapture cap;
    void* m;
    vsy_ConcatAdd(p, 100000, std::string(100000, 'x').data());
    // 8 bytes would still fit in the first block, but after the failure requests yield null
    // without a new report. Even the invalid length 0 stays silent, so only two reports are
    // expected.
    vsy_ConcatMem(p, 8, &m);
    vsy_ConcatMem(p, 0, &m);
    failMalloc = false;
    vut_setMemFunctions(nullptr, nullptr, nullptr);
    ASSERT_EQ(cap.reports().size(), 2u);
    EXPECT_EQ(cap.reports()[0].name, "vut_mallocMem");
    EXPECT_EQ(cap.reports()[1].name, "vsy_ConcatAdd");
    EXPECT_EQ(cap.reports()[1].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(cap.reports()[1].text, "");
    EXPECT_EQ(m, nullptr);
    int num;
    vsy_ConcatNum(p, &num);
    EXPECT_EQ(num, 1);
    // The failed block is not counted, and the earlier item remains.
    EXPECT_EQ(p->nblocks, 1);
    // Allocation works again here, yet the arena stays blocked until it is terminated.
    vsy_ConcatMem(p, 8, &m);
    EXPECT_EQ(m, nullptr);
    vsy_ConcatTerm(p);
    vsy_ConcatMem(p, 8, &m);
    EXPECT_NE(m, nullptr);
    vsy_ConcatEnd(p);

    cap.clear();
    vsy_ConcatInit(nullptr);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, "ConCat");
    EXPECT_EQ(cap.reports()[0].text, "Creation Failure");
}
} // namespace kitconcat_test

} // namespace test_concat
