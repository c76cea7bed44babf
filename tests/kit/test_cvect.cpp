#include "kit_test_util.h"
#include "vsy_cvect.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_cvect
{

namespace kitcvect_test
{
using kittest::ErrorFileCapture;
using kittest::ReportCapture;

std::vector<int> get(vsy_CVect* c, int e)
{
    int len;
    vsy_CVectNum(c, e, &len);
    std::vector<int> out(len > 0 ? len + 1 : 1, -999);
    int n = -1;
    vsy_CVectGet(c, e, &n, out.data());
    EXPECT_GE(n, 0);
    out.resize(n < 0 ? 0 : n);
    return out;
}

int num(vsy_CVect* c, int e)
{
    int n;
    vsy_CVectNum(c, e, &n);
    return n;
}

int freeBlocks(const vsy_CVect* c)
{
    int n = 0;
    for (const vsy_CVectBlock* b = c->freeblocks; b; b = b->next)
        n++;
    return n;
}

TEST(KitCVect, FreshObject)
{
    vsy_CVect* c = vsy_CVectBegin();
    int n;
    vsy_CVectMaxIndex(c, &n);
    EXPECT_EQ(n, 4096);
    vsy_CVectCount(c, &n);
    EXPECT_EQ(n, 0);
    vsy_CVectMaxNum(c, &n);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(num(c, 1), 0);
    EXPECT_EQ(num(c, 5000), 0);
    EXPECT_TRUE(get(c, 7).empty());
    // writing entry 100000 adds the pages up to 25
    vsy_CVectAppend(c, 100000, 3);
    vsy_CVectMaxIndex(c, &n);
    EXPECT_EQ(n, 25 * 4096);
    vsy_CVectCount(c, &n);
    EXPECT_EQ(n, 100000);
    EXPECT_EQ(get(c, 100000), std::vector<int>{3});
    vsy_CVectDef(c, 0);
    vsy_CVectMaxIndex(c, &n);
    EXPECT_EQ(n, 0);
    vsy_CVectDef(c, 4097);
    vsy_CVectMaxIndex(c, &n);
    EXPECT_EQ(n, 8192);
    vsy_CVectClear(c);
    vsy_CVectMaxIndex(c, &n);
    EXPECT_EQ(n, 4096);
    vsy_CVectEnd(c);
}

TEST(KitCVect, BlocksAreTakenAndGivenBack)
{
    vsy_CVect* c = vsy_CVectBegin();
    EXPECT_EQ(c->npools, 0);
    for (int v = 1; v <= 5; v++)
        vsy_CVectAppend(c, 1, v);
    EXPECT_EQ(get(c, 1), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(num(c, 1), 5);
    // the first block lives in the page, the second came from a pool
    EXPECT_EQ(c->npools, 1);
    EXPECT_EQ(freeBlocks(c), 4095);
    int found;
    vsy_CVectRemove(c, 1, 2, &found);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(freeBlocks(c), 4096);
    EXPECT_EQ(get(c, 1), (std::vector<int>{1, 3, 4, 5}));
    vsy_CVectAppend(c, 1, 6);
    EXPECT_EQ(freeBlocks(c), 4095);
    EXPECT_EQ(get(c, 1), (std::vector<int>{1, 3, 4, 5, 6}));
    // Set over a longer list gives the extra blocks back first
    const int ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    vsy_CVectSet(c, 2, 10, ten);
    EXPECT_EQ(freeBlocks(c), 4093);
    vsy_CVectSet(c, 2, 3, ten);
    EXPECT_EQ(freeBlocks(c), 4095);
    EXPECT_EQ(get(c, 2), (std::vector<int>{1, 2, 3}));
    vsy_CVectDelete(c, 1);
    EXPECT_EQ(freeBlocks(c), 4096);
    EXPECT_EQ(c->npools, 1);
    vsy_CVectEnd(c);
}

TEST(KitCVect, SetOneReplaceRemove)
{
    vsy_CVect* c = vsy_CVectBegin();
    vsy_CVectSetOne(c, 4, 6, 9);
    EXPECT_EQ(get(c, 4), (std::vector<int>{0, 0, 0, 0, 0, 0, 9}));
    vsy_CVectSetOne(c, 4, 2, 5);
    EXPECT_EQ(get(c, 4), (std::vector<int>{0, 0, 5, 0, 0, 0, 9}));
    int v;
    vsy_CVectGetOne(c, 4, 6, &v);
    EXPECT_EQ(v, 9);
    vsy_CVectGetOne(c, 4, 7, &v);
    EXPECT_EQ(v, 0);
    vsy_CVectGetOne(c, 4, -1, &v);
    EXPECT_EQ(v, 0);
    vsy_CVectGetOne(c, 99999, 0, &v);
    EXPECT_EQ(v, 0);

    const int two[2] = {11, 12};
    vsy_CVectSet(c, 2, 2, two);
    ReportCapture cap;
    vsy_CVectReplace(c, 2, 3, 40);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, "vsy_CVectReplace");
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports()[0].text, "no= 3 not yet defined");
    vsy_CVectReplace(c, 2, 2, 40);
    vsy_CVectReplace(c, 2, 0, 41);
    EXPECT_EQ(get(c, 2), (std::vector<int>{11, 40}));
    EXPECT_EQ(c->maxvalue, 40);
    EXPECT_EQ(cap.reports().size(), 1u);
    // Replace raises the entry count before its own check
    vsy_CVectReplace(c, 9, 1, 1);
    int n;
    vsy_CVectCount(c, &n);
    EXPECT_EQ(n, 9);

    const int three[3] = {1, 2, 3};
    vsy_CVectSet(c, 1, 3, three);
    int found;
    vsy_CVectRemove(c, 1, 2, &found);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(get(c, 1), (std::vector<int>{1, 3}));
    vsy_CVectRemove(c, 1, 9, &found);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(get(c, 1), (std::vector<int>{1, 3}));
    // only the first of two equal values goes
    const int dup[4] = {7, 8, 7, 8};
    vsy_CVectSet(c, 3, 4, dup);
    vsy_CVectRemove(c, 3, 7, &found);
    EXPECT_EQ(get(c, 3), (std::vector<int>{8, 7, 8}));
    vsy_CVectEnd(c);
}

TEST(KitCVect, DeleteAndKernelOffsets)
{
    ErrorFileCapture out;
    vsy_CVect* c = vsy_CVectBegin();
    for (int e = 1; e <= 4; e++)
        for (int k = 0; k < e; k++)
            vsy_CVectAppend(c, e, 10 * e + k);
    vsy_CVectDelete(c, 3);
    EXPECT_EQ(num(c, 3), -1);
    EXPECT_TRUE(get(c, 3).empty());
    int found;
    vsy_CVectRemove(c, 3, 30, &found);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(num(c, 3), -1);
    vsy_CVectPrint(c);
    vsy_CVectKernel(c, 0);
    int n2, n4;
    int *p2, *p4;
    vsy_CVectGetPtr(c, 2, &n2, &p2);
    vsy_CVectGetPtr(c, 4, &n4, &p4);
    EXPECT_EQ(n2, 2);
    EXPECT_EQ(n4, 4);
    EXPECT_EQ(p4, p2 + 2); // entry 4 starts where entry 2 ends
    EXPECT_EQ(num(c, 3), 0);
    EXPECT_EQ(get(c, 4), (std::vector<int>{40, 41, 42, 43}));
    vsy_CVectPrint(c);
    vsy_CVectEnd(c);
    EXPECT_EQ(out.text(), "\n CVect Object:\n"
                          " maxindex = 4096\n"
                          " count    = 4\n"
                          "nix[1]= 1, 10 \n"
                          "nix[2]= 2, 20 21 \n"
                          "3 deleted\n"
                          "nix[4]= 4, 40 41 42 43 \n"
                          "\n CVect Object:\n"
                          " maxindex = 4096\n"
                          " count    = 4\n"
                          "nix[1]= 1, 10 \n"
                          "nix[2]= 2, 20 21 \n"
                          "nix[4]= 4, 40 41 42 43 \n");
}

TEST(KitCVect, DeleteOfTheLastEntryLowersTheCount)
{
    vsy_CVect* c = vsy_CVectBegin();
    vsy_CVectAppend(c, 2, 1);
    vsy_CVectAppend(c, 5, 1);
    vsy_CVectDelete(c, 5);
    int n;
    vsy_CVectCount(c, &n);
    EXPECT_EQ(n, 4);
    // deleting an empty entry leaves it empty
    vsy_CVectDelete(c, 3);
    EXPECT_EQ(num(c, 3), 0);
    vsy_CVectDelete(c, 5);
    EXPECT_EQ(num(c, 5), 0);
    // a deleted entry starts a new list on Append and SetOne
    vsy_CVectDelete(c, 2);
    vsy_CVectAppend(c, 2, 8);
    EXPECT_EQ(get(c, 2), std::vector<int>{8});
    vsy_CVectDelete(c, 2);
    vsy_CVectSetOne(c, 2, 1, 6);
    EXPECT_EQ(get(c, 2), (std::vector<int>{0, 6}));
    vsy_CVectEnd(c);
}

TEST(KitCVect, KernelWithInverse)
{
    vsy_CVect* c = vsy_CVectBegin();
    const int a[2] = {5, 7};
    const int b[1] = {7};
    vsy_CVectSet(c, 1, 2, a);
    vsy_CVectSet(c, 2, 1, b);
    vsy_CVectKernel(c, 1);
    int n;
    int ent[4];
    vsy_CVectGetInverse(c, 7, &n, ent);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(ent[0], 1);
    EXPECT_EQ(ent[1], 2);
    vsy_CVectGetInverse(c, 5, &n, ent);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(ent[0], 1);
    vsy_CVectGetInverse(c, 6, &n, ent);
    EXPECT_EQ(n, 0);
    for (int v : {0, -1, 8})
    {
        int* ptr = ent;
        vsy_CVectGetInversePtr(c, v, &n, &ptr);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(ptr, nullptr);
    }
    vsy_CVectEnd(c);
}

TEST(KitCVect, ReadOnlyAfterKernel)
{
    vsy_CVect* c = vsy_CVectBegin();
    const int a[3] = {4, 5, 6};
    vsy_CVectSet(c, 2, 3, a);
    vsy_CVectKernel(c, 0);
    ReportCapture cap;
    int found = 7;
    vsy_CVectSet(c, 2, 1, a);
    vsy_CVectSetOne(c, 2, 0, 1);
    vsy_CVectAppend(c, 2, 1);
    vsy_CVectReplace(c, 2, 1, 1);
    vsy_CVectRemove(c, 2, 4, &found);
    vsy_CVectDelete(c, 2);
    const char* names[] = {"vsy_CVectSet",     "vsy_CVectSetOne", "vsy_CVectAppend",
                           "vsy_CVectReplace", "vsy_CVectRemove", "vsy_CVectDelete"};
    ASSERT_EQ(cap.reports().size(), 6u);
    for (int i = 0; i < 6; i++)
    {
        EXPECT_EQ(cap.reports()[i].name, names[i]);
        EXPECT_EQ(cap.reports()[i].code, SYS_ERROR_OPERATION);
        EXPECT_EQ(cap.reports()[i].text, "Kernel already called");
    }
    EXPECT_EQ(found, 0);
    EXPECT_EQ(get(c, 2), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(num(c, 2), 3);
    int v;
    vsy_CVectGetOne(c, 2, 1, &v);
    EXPECT_EQ(v, 5);
    int out[4] = {9, 9, 9, 9};
    vsy_CVectGetN(c, 2, 4, out);
    EXPECT_EQ(out[2], 6);
    EXPECT_EQ(out[3], 0);
    vsy_CVectMaxNum(c, &v);
    EXPECT_EQ(v, 3);
    // a second kernel changes nothing; Def makes it writable again
    vsy_CVectKernel(c, 1);
    EXPECT_EQ(c->invoffsets, nullptr);
    vsy_CVectDef(c, 10);
    vsy_CVectSet(c, 2, 1, a);
    EXPECT_EQ(get(c, 2), std::vector<int>{4});
    vsy_CVectEnd(c);
}

TEST(KitCVect, BadEntriesAndValuesAreRefused)
{
    vsy_CVect* c = vsy_CVectBegin();
    ReportCapture cap;
    const int a[2] = {1, 2};
    vsy_CVectSet(c, 0, 2, a);
    vsy_CVectAppend(c, -3, 1);
    vsy_CVectSetOne(c, 0, 0, 1);
    vsy_CVectSetOne(c, 1, -1, 1);
    vsy_CVectSet(c, 1, -2, a);
    vsy_CVectDef(c, -5);
    int n = 9;
    vsy_CVectNum(c, 0, &n);
    EXPECT_EQ(n, 0);
    const struct
    {
        const char* name;
        const char* text;
    } expect[] = {
        {"vsy_CVectSet", "index= 0"},    {"vsy_CVectAppend", "index= -3"},
        {"vsy_CVectSetOne", "index= 0"}, {"vsy_CVectSetOne", "no= -1"},
        {"vsy_CVectSet", "num= -2"},     {"vsy_CVectDef", "num= -5"},
        {"vsy_CVectNum", "index= 0"},
    };
    ASSERT_EQ(cap.reports().size(), 7u);
    for (int i = 0; i < 7; i++)
    {
        EXPECT_EQ(cap.reports()[i].name, expect[i].name);
        EXPECT_EQ(cap.reports()[i].code, SYS_ERROR_VALUE);
        EXPECT_EQ(cap.reports()[i].text, expect[i].text);
    }
    vsy_CVectCount(c, &n);
    EXPECT_EQ(n, 0);
    vsy_CVectMaxIndex(c, &n);
    EXPECT_EQ(n, 4096);

    // values outside 1..largest have no inverse list: the kernel refuses
    cap.clear();
    vsy_CVectSetOne(c, 1, 2, 5); // leaves zeros at 0 and 1
    vsy_CVectKernel(c, 1);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, "vsy_CVectKernel");
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports()[0].text, "value= 0");
    EXPECT_EQ(c->offsets, nullptr);
    const int neg[2] = {3, -4};
    vsy_CVectSet(c, 1, 2, neg);
    vsy_CVectKernel(c, 1);
    ASSERT_EQ(cap.reports().size(), 2u);
    EXPECT_EQ(cap.reports()[1].text, "value= -4");
    // without the inverse any value is fine
    vsy_CVectKernel(c, 0);
    EXPECT_EQ(get(c, 1), (std::vector<int>{3, -4}));
    vsy_CVectEnd(c);
}

TEST(KitCVect, EqualAndCopy)
{
    vsy_CVect* a = vsy_CVectBegin();
    vsy_CVect* b = vsy_CVectBegin();
    const int l1[3] = {1, 2, 3};
    vsy_CVectSet(a, 1, 3, l1);
    vsy_CVectAppend(a, 3, 9);
    vsy_CVectAppend(b, 3, 9);
    vsy_CVectSetOne(b, 1, 2, 3);
    vsy_CVectReplace(b, 1, 1, 1);
    vsy_CVectReplace(b, 1, 2, 2);
    int f;
    vsy_CVectEqual(a, b, &f);
    EXPECT_EQ(f, 1);
    vsy_CVectAppend(b, 3, 9);
    vsy_CVectEqual(a, b, &f);
    EXPECT_EQ(f, 0);
    int found;
    vsy_CVectRemove(b, 3, 9, &found);
    vsy_CVectEqual(a, b, &f);
    EXPECT_EQ(f, 1);
    // one page more makes them unequal
    vsy_CVectAppend(b, 5000, 1);
    vsy_CVectDelete(b, 5000);
    vsy_CVectEqual(a, b, &f);
    EXPECT_EQ(f, 0);

    // copy: deleted entries become empty, later entries stay
    vsy_CVect* d = vsy_CVectBegin();
    vsy_CVectAppend(d, 7, 70);
    vsy_CVectAppend(d, 2, 20);
    vsy_CVectDelete(a, 3);
    vsy_CVectAppend(a, 4, 40);
    vsy_CVectCopy(d, a);
    EXPECT_EQ(get(d, 1), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(get(d, 2).empty());
    EXPECT_EQ(num(d, 3), 0);
    EXPECT_EQ(get(d, 4), std::vector<int>{40});
    EXPECT_EQ(get(d, 7), std::vector<int>{70});
    // a compact source copies as well
    vsy_CVectKernel(a, 0);
    vsy_CVect* e = vsy_CVectBegin();
    vsy_CVectCopy(e, a);
    EXPECT_EQ(get(e, 1), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(get(e, 4), std::vector<int>{40});
    vsy_CVectEqual(a, e, &f);
    EXPECT_EQ(f, 1);
    vsy_CVectEnd(a);
    vsy_CVectEnd(b);
    vsy_CVectEnd(d);
    vsy_CVectEnd(e);
}

// Random building checked against plain vectors, then the kernel and its
// inverse against lists computed from them.
TEST(KitCVect, RandomBuildMatchesModel)
{
    std::mt19937 rng(23);
    for (int round = 0; round < 4; round++)
    {
        vsy_CVect* c = vsy_CVectBegin();
        const int entries = 9000;
        std::vector<std::vector<int>> model(entries + 1);
        std::vector<bool> deleted(entries + 1, false);
        int count = 0, maxvalue = 0;
        for (int step = 0; step < 30000; step++)
        {
            int e = 1 + (int)(rng() % entries);
            int v = 1 + (int)(rng() % 500);
            std::vector<int>& m = model[e];
            switch (rng() % 8)
            {
            case 0:
            case 1:
            case 2:
                vsy_CVectAppend(c, e, v);
                if (deleted[e])
                    m.clear();
                deleted[e] = false;
                m.push_back(v);
                count = std::max(count, e);
                maxvalue = std::max(maxvalue, v);
                break;
            case 3:
            {
                int n = (int)(rng() % 11);
                std::vector<int> vals(n);
                for (int& x : vals)
                    x = 1 + (int)(rng() % 500);
                vsy_CVectSet(c, e, n, vals.data());
                m = vals;
                deleted[e] = false;
                count = std::max(count, e);
                for (int x : vals)
                    maxvalue = std::max(maxvalue, x);
                break;
            }
            case 4:
            {
                int found;
                vsy_CVectRemove(c, e, v, &found);
                auto it = deleted[e] ? m.end() : std::find(m.begin(), m.end(), v);
                ASSERT_EQ(found, it != m.end() ? 1 : 0);
                if (it != m.end())
                    m.erase(it);
                break;
            }
            case 5:
            {
                if (!m.empty() && !deleted[e])
                {
                    int k = 1 + (int)(rng() % m.size());
                    vsy_CVectReplace(c, e, k, v);
                    m[k - 1] = v;
                    count = std::max(count, e);
                    maxvalue = std::max(maxvalue, v);
                }
                break;
            }
            case 6:
                if (rng() % 4 == 0)
                {
                    vsy_CVectDelete(c, e);
                    deleted[e] = !m.empty() && !deleted[e];
                    m.clear();
                    if (e == count)
                        count--;
                }
                break;
            default:
            {
                // SetOne within the list, so that no zero fill is left
                if (!deleted[e] && !m.empty())
                {
                    int p = (int)(rng() % m.size());
                    vsy_CVectSetOne(c, e, p, v);
                    m[p] = v;
                    count = std::max(count, e);
                    maxvalue = std::max(maxvalue, v);
                }
            }
            }
        }
        int n;
        vsy_CVectCount(c, &n);
        ASSERT_EQ(n, count);
        size_t longest = 0;
        for (int e = 1; e <= entries; e++)
        {
            ASSERT_EQ(num(c, e), deleted[e] ? -1 : (int)model[e].size()) << e;
            ASSERT_EQ(get(c, e), model[e]) << e;
            longest = std::max(longest, model[e].size());
        }
        vsy_CVectMaxNum(c, &n);
        EXPECT_EQ(n, (int)longest);
        int before;
        vsy_CVectMaxIndex(c, &before);

        vsy_CVectKernel(c, 1);
        ASSERT_NE(c->offsets, nullptr);
        EXPECT_EQ(c->npools, 0);
        EXPECT_EQ(c->counts, nullptr);
        vsy_CVectMaxIndex(c, &n);
        EXPECT_EQ(n, before);
        std::vector<std::vector<int>> inverse(maxvalue + 1);
        for (int e = 1; e <= entries; e++)
        {
            int len;
            int* ptr;
            vsy_CVectGetPtr(c, e, &len, &ptr);
            ASSERT_EQ(std::vector<int>(ptr, ptr + len), model[e]) << e;
            for (int v : model[e])
                inverse[v].push_back(e);
        }
        for (int v = 1; v <= maxvalue; v++)
        {
            int len;
            int* ptr;
            vsy_CVectGetInversePtr(c, v, &len, &ptr);
            ASSERT_EQ(std::vector<int>(ptr, ptr + len), inverse[v]) << v;
        }
        vsy_CVectEnd(c);
    }
}

TEST(KitCVect, InitOfNull)
{
    ReportCapture cap;
    vsy_CVectInit(nullptr);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, "CVect");
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_MEMORY);
    EXPECT_EQ(cap.reports()[0].text, "Creation Failure");
    vsy_CVect c;
    vsy_CVectInit(&c);
    vsy_CVectAppend(&c, 3, 3);
    vsy_CVectTerm(&c);
    int n;
    vsy_CVectCount(&c, &n);
    EXPECT_EQ(n, 0);
    vsy_CVectMaxIndex(&c, &n);
    EXPECT_EQ(n, 0);
}
} // namespace kitcvect_test

} // namespace test_cvect
