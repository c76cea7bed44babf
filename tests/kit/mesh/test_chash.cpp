/*
 * Checks a hash that keeps, for each index, a list of values filed under a number, with several
 * values allowed per number. Calls go to vis_CHashSet, Add, Uni and Del, and the helper all reads
 * a list back in stored order. One test repeats random operations on a plain map of pair lists and
 * compares the two at the end. Others cover reuse of node blocks, refused arguments, a failed
 * allocation and the printed form.
 */
#include "kit/kit_test_util.h"
#include "vis_chash.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_chash
{

namespace test_chash
{
using kittest::ReportCapture;

bool failAlloc = false;
void* mallocHook(size_t n)
{
    return failAlloc ? nullptr : std::malloc(n);
}
void* reallocHook(void* p, size_t n)
{
    return failAlloc ? nullptr : std::realloc(p, n);
}

std::vector<int> all(vis_CHash* h, int index, int no)
{
    int num = 0;
    vis_CHashNum(h, index, no, &num);
    // Room for at least one value even when the count is 0, so that data() points at real storage.
    // The second count starts at -1, so a call that leaves it unwritten fails the comparison.
    std::vector<int> v(num > 0 ? num : 1);
    int got = -1;
    vis_CHashAll(h, index, no, &got, v.data());
    EXPECT_EQ(got, num);
    v.resize(got);
    return v;
}

TEST(KitCHash, SetAddUniDel)
{
    vis_CHash* h = vis_CHashBegin();
    vis_CHashSet(h, 5, 2, 7);
    vis_CHashSet(h, 5, 2, 9);
    int aid = -1;
    vis_CHashGet(h, 5, 2, &aid);
    EXPECT_EQ(aid, 9);
    EXPECT_EQ(all(h, 5, 2), (std::vector<int>{9}));

    vis_CHashAdd(h, 6, 2, 7);
    vis_CHashAdd(h, 6, 2, 7);
    // Adding takes repeats, while the Uni form stores a value only if the index does not hold it
    // under that number yet: 7 is left out here and 8 goes to the end.
    vis_CHashUni(h, 6, 2, 7);
    EXPECT_EQ(all(h, 6, 2), (std::vector<int>{7, 7}));
    vis_CHashUni(h, 6, 2, 8);
    EXPECT_EQ(all(h, 6, 2), (std::vector<int>{7, 7, 8}));

    vis_CHashAdd(h, 7, 1, 3);
    vis_CHashAdd(h, 7, 2, 4);
    vis_CHashAdd(h, 7, 1, 6);
    vis_CHashDel(h, 7, 1);
    EXPECT_EQ(all(h, 7, 1), (std::vector<int>{3}));
    EXPECT_EQ(all(h, 7, 2), (std::vector<int>{4}));

    // no list at all: one value 0; a list without the number: none
    EXPECT_EQ(all(h, 8, 1), (std::vector<int>{0}));
    EXPECT_EQ(all(h, 5, 3), (std::vector<int>{}));
    EXPECT_EQ(vis_CHashError(h), 0);
    vis_CHashEnd(h);
}

TEST(KitCHash, BlocksAndReuse)
{
    vis_CHash* h = vis_CHashBegin();
    for (int i = 1; i <= 1024; i++)
        vis_CHashAdd(h, 1 + i % 10, 1, i);
    EXPECT_EQ(h->nblock, 1);
    vis_CHashAdd(h, 3, 1, 0);
    EXPECT_EQ(h->nblock, 2);
    // removed nodes are taken again before a new block is made
    for (int k = 1; k <= 10; k++)
        vis_CHashDel(h, k, 1);
    // The 1025 nodes made so far sit in ten lists, and each removal keeps the first of its list,
    // so 1015 nodes are free. The 1000 adds fit into them without a third block.
    for (int i = 0; i < 1000; i++)
        vis_CHashAdd(h, 1, 2, i);
    EXPECT_EQ(h->nblock, 2);
    vis_CHashEnd(h);
}

// Random stores and removals against a map of pair lists.
TEST(KitCHash, MatchesModelOnRandomOperations)
{
    std::mt19937 rng(56);
    vis_CHash* h = vis_CHashBegin();
    std::map<int, std::vector<std::pair<int, int>>> model;
    for (int step = 0; step < 30000; step++)
    {
        int index = 1 + (int)(rng() % 300), no = 1 + (int)(rng() % 6), aid = (int)(rng() % 5);
        auto& l = model[index];
        switch (rng() % 5)
        {
        case 0:
        case 1:
        {
            vis_CHashSet(h, index, no, aid);
            bool done = false;
            for (auto& p : l)
                if (p.first == no)
                {
                    p.second = aid;
                    done = true;
                    break;
                }
            if (!done)
                l.push_back({no, aid});
            break;
        }
        case 2:
            vis_CHashAdd(h, index, no, aid);
            l.push_back({no, aid});
            break;
        case 3:
            vis_CHashUni(h, index, no, aid);
            if (std::find(l.begin(), l.end(), std::make_pair(no, aid)) == l.end())
                l.push_back({no, aid});
            break;
        default:
        {
            vis_CHashDel(h, index, no);
            bool seen = false;
            std::vector<std::pair<int, int>> kept;
            // Mirrors the removal: the first pair with the number stays in place, later ones with
            // the same number go, and pairs of other numbers keep their order.
            for (auto& p : l)
            {
                if (p.first == no && seen)
                    continue;
                seen = seen || p.first == no;
                kept.push_back(p);
            }
            l = kept;
            break;
        }
        }
    }
    ASSERT_EQ(vis_CHashError(h), 0);
    for (auto& e : model)
        for (int no = 1; no <= 6; no++)
        {
            std::vector<int> want;
            for (auto& p : e.second)
                if (p.first == no)
                    want.push_back(p.second);
            ASSERT_EQ(all(h, e.first, no), want) << e.first << " " << no;
        }
    vis_CHashEnd(h);
}

TEST(KitCHash, RefusedArguments)
{
    ReportCapture cap;
    vis_CHash* h = vis_CHashBegin();
    vis_CHashSet(h, 0, 1, 5);
    int aid = 7, num = 7;
    // Both outputs hold 7 beforehand, so the zeros checked below prove that a refused query still
    // writes its result.
    vis_CHashGet(h, 1, 0, &aid);
    vis_CHashNum(h, -1, 1, &num);
    ASSERT_EQ(cap.reports().size(), 3u);
    EXPECT_EQ(cap.reports()[0].name, "vis_CHashSet");
    EXPECT_EQ(cap.reports()[0].text, "index= 0, no= 1");
    EXPECT_EQ(cap.reports()[1].name, "vis_CHashGet");
    EXPECT_EQ(cap.reports()[2].text, "index= -1, no= 1");
    EXPECT_EQ(aid, 0);
    EXPECT_EQ(num, 0);
    EXPECT_EQ(vis_CHashError(h), SYS_ERROR_VALUE);
    vis_CHashEnd(h);
}

// A node block that cannot be had is reported and nothing is stored.
TEST(KitCHash, FailedBlockIsReported)
{
    ReportCapture cap;
    // Begun before the hooks go in, because the failure is meant for the node block and not for
    // the object itself.
    vis_CHash* h = vis_CHashBegin();
    vut_setMemFunctions(mallocHook, reallocHook, nullptr);
    failAlloc = true;
    vis_CHashSet(h, 4, 1, 9);
    failAlloc = false;
    vut_setMemFunctions(nullptr, nullptr, nullptr);
    EXPECT_EQ(vis_CHashError(h), SYS_ERROR_MEMORY);
    bool reported = false;
    for (auto& r : cap.reports())
        reported = reported || (r.name == "vis_CHashSet" && r.code == SYS_ERROR_MEMORY);
    EXPECT_TRUE(reported);
    EXPECT_EQ(all(h, 4, 1), (std::vector<int>{0}));
    // The same store succeeds once memory is back, so the failed attempt left the hash usable.
    vis_CHashSet(h, 4, 1, 9);
    EXPECT_EQ(all(h, 4, 1), (std::vector<int>{9}));
    vis_CHashEnd(h);
}

TEST(KitCHash, Print)
{
    kittest::ErrorFileCapture out;
    vis_CHash* h = vis_CHashBegin();
    vis_CHashAdd(h, 3, 2, 8);
    vis_CHashAdd(h, 3, 1, 4);
    vis_CHashPrint(h);
    EXPECT_EQ(out.text(), "\n CHash Object:\nindex= 3\n   no= 2, aid= 8\n   no= 1, aid= 4\n");
    vis_CHashEnd(h);
}
} // namespace test_chash

} // namespace test_chash
