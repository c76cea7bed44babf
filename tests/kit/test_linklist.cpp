#include "kit_test_util.h"
#include "vsy_linklist.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_linklist
{

namespace kitlink_test
{
using kittest::ErrorFileCapture;
using kittest::ReportCapture;

int add(vsy_LinkList* l, void** data = nullptr)
{
    int k;
    void* d;
    vsy_LinkListAdd(l, &k, &d);
    if (data)
        *data = d;
    return k;
}

std::vector<int> iterate(vsy_LinkList* l)
{
    std::vector<int> out;
    vsy_LinkListInitIter(l);
    int k;
    void* d;
    for (vsy_LinkListNextIter(l, &k, &d); k; vsy_LinkListNextIter(l, &k, &d))
        out.push_back(k);
    return out;
}

std::string freeLines(int from, int to)
{
    std::string s;
    for (int k = from; k <= to; k++)
        s += "index= " + std::to_string(k) + ", prev= " + std::to_string(k == from ? 0 : k - 1) +
             ", next= " + std::to_string(k == to ? 0 : k + 1) + "\n";
    return s;
}

TEST(KitLink, DefAndPrintOfAFreshList)
{
    ErrorFileCapture out;
    vsy_LinkList* l = vsy_LinkListBegin();
    vsy_LinkListDef(l, 0, 8);
    int maxnode, nbytes;
    vsy_LinkListInq(l, &maxnode, &nbytes);
    EXPECT_EQ(maxnode, 17);
    EXPECT_EQ(nbytes, 8);
    EXPECT_EQ(l->lenent, 24);
    vsy_LinkListPrint(l);
    vsy_LinkListEnd(l);
    EXPECT_EQ(out.text(), "\n LinkList Object:\n"
                          " ierr  = 0\n"
                          " maxnode = 17\n"
                          " nbytes = 8\n"
                          " lenent = 24\n"
                          " freenode = 1\n"
                          " headnode = 0\n"
                          " Free List\n" +
                              freeLines(1, 17) + " Link List\n");
}

TEST(KitLink, PrintShowsBothChains)
{
    ErrorFileCapture out;
    vsy_LinkList* l = vsy_LinkListBegin();
    vsy_LinkListDef(l, 4, 1);
    add(l);
    add(l);
    add(l);
    vsy_LinkListRemove(l, 2);
    vsy_LinkListPrint(l);
    vsy_LinkListEnd(l);
    EXPECT_EQ(out.text(), "\n LinkList Object:\n"
                          " ierr  = 0\n"
                          " maxnode = 5\n"
                          " nbytes = 1\n"
                          " lenent = 24\n"
                          " freenode = 2\n"
                          " headnode = 3\n"
                          " Free List\n"
                          "index= 2, prev= 0, next= 4\n"
                          "index= 4, prev= 2, next= 5\n"
                          "index= 5, prev= 4, next= 0\n"
                          " Link List\n"
                          "index= 3, prev= 0, next= 1\n"
                          "index= 1, prev= 3, next= 0\n");
}

TEST(KitLink, GrowthTable)
{
    struct Case
    {
        int num, nbytes, lenent;
        std::vector<int> counts; // node count after each Add
    };
    const Case cases[] = {
        {2, 4, 24, {3, 3, 3, 6, 6, 6, 12}},
        {0, 8, 24, std::vector<int>(17, 17)},
        {1, 0, 16, {2, 2, 4, 4, 8}},
        {3, 17, 40, {4, 4, 4, 4, 8}},
    };
    for (const Case& c : cases)
    {
        vsy_LinkList* l = vsy_LinkListBegin();
        vsy_LinkListDef(l, c.num, c.nbytes);
        EXPECT_EQ(l->lenent, c.lenent);
        for (size_t a = 0; a < c.counts.size(); a++)
        {
            EXPECT_EQ(add(l), (int)a + 1);
            EXPECT_EQ(l->maxnode, c.counts[a]) << c.num << " add " << a;
        }
        vsy_LinkListEnd(l);
    }

    // beyond 20000 nodes growth adds at most 20000
    vsy_LinkList* l = vsy_LinkListBegin();
    vsy_LinkListDef(l, 30000, 4);
    EXPECT_EQ(l->maxnode, 30001);
    for (int k = 0; k < 30002; k++)
        add(l);
    EXPECT_EQ(l->maxnode, 50001);
    int n;
    vsy_LinkListCount(l, &n);
    EXPECT_EQ(n, 30002);
    vsy_LinkListEnd(l);
}

TEST(KitLink, NewestFirstAndIterationEnd)
{
    vsy_LinkList* l = vsy_LinkListBegin();
    vsy_LinkListDef(l, 10, 8);
    EXPECT_EQ(add(l), 1);
    EXPECT_EQ(add(l), 2);
    EXPECT_EQ(add(l), 3);
    vsy_LinkListInitIter(l);
    int k;
    void* d;
    for (int want : {3, 2, 1})
    {
        vsy_LinkListNextIter(l, &k, &d);
        EXPECT_EQ(k, want);
        EXPECT_NE(d, nullptr);
    }
    vsy_LinkListNextIter(l, &k, &d);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(d, nullptr);
    ReportCapture cap;
    vsy_LinkListNextIter(l, &k, &d);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, "vsy_LinkListNextIter");
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_OPERATION);
    EXPECT_EQ(cap.reports()[0].text, "vsy_LinkListInitIter not called");
    EXPECT_EQ(k, 0);
    EXPECT_EQ(d, nullptr);

    vsy_LinkListRemove(l, 2);
    EXPECT_EQ(iterate(l), (std::vector<int>{3, 1}));
    EXPECT_EQ(add(l), 2);
    EXPECT_EQ(iterate(l), (std::vector<int>{2, 3, 1}));
    vsy_LinkListEnd(l);
}

TEST(KitLink, IterationOfAnEmptyListStaysStarted)
{
    vsy_LinkList* l = vsy_LinkListBegin();
    vsy_LinkListDef(l, 3, 4);
    vsy_LinkListInitIter(l);
    int k = 9;
    void* d = l;
    vsy_LinkListNextIter(l, &k, &d);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(l->cursor, 0);
    // a fresh list has no iteration started
    vsy_LinkList* f = vsy_LinkListBegin();
    ReportCapture cap;
    vsy_LinkListNextIter(f, &k, &d);
    EXPECT_EQ(cap.reports().size(), 1u);
    vsy_LinkListEnd(f);
    vsy_LinkListEnd(l);
}

TEST(KitLink, LookupHeadCountClear)
{
    vsy_LinkList* l = vsy_LinkListBegin();
    vsy_LinkListDef(l, 5, 8);
    int k;
    void* d = l;
    vsy_LinkListHead(l, &k, &d);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(d, nullptr);
    int n;
    vsy_LinkListCount(l, &n);
    EXPECT_EQ(n, 0);

    void* d1;
    void* d2;
    add(l, &d1);
    add(l, &d2);
    std::memcpy(d1, "first!!", 8);
    std::memcpy(d2, "second!", 8);
    vsy_LinkListLookup(l, 1, &d);
    EXPECT_EQ(d, d1);
    EXPECT_STREQ((const char*)d, "first!!");
    vsy_LinkListHead(l, &k, &d);
    EXPECT_EQ(k, 2);
    EXPECT_EQ(d, d2);
    vsy_LinkListRemove(l, 1);
    vsy_LinkListLookup(l, 1, &d);
    EXPECT_EQ(d, nullptr);
    for (int bad : {0, -1, 7, 100})
    {
        vsy_LinkListLookup(l, bad, &d);
        EXPECT_EQ(d, nullptr);
    }

    ReportCapture cap;
    vsy_LinkListRemove(l, 0);
    vsy_LinkListRemove(l, 7);
    ASSERT_EQ(cap.reports().size(), 2u);
    EXPECT_EQ(cap.reports()[0].name, "vsy_LinkListRemove");
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports()[0].text, "index= 0");
    EXPECT_EQ(cap.reports()[1].text, "index= 7");

    // removing a free node only moves it to the free head
    vsy_LinkListRemove(l, 4);
    EXPECT_EQ(l->freenode, 4);
    EXPECT_EQ(cap.reports().size(), 2u);
    EXPECT_EQ(add(l), 4);

    add(l);
    vsy_LinkListClear(l);
    vsy_LinkListCount(l, &n);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(add(l), 1);
    EXPECT_EQ(add(l), 2);
    vsy_LinkListEnd(l);
}

TEST(KitLink, UseBeforeDefIsRefused)
{
    vsy_LinkList* l = vsy_LinkListBegin();
    ReportCapture cap;
    int k = 5;
    void* d = l;
    vsy_LinkListAdd(l, &k, &d);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(d, nullptr);
    vsy_LinkListRemove(l, 1);
    vsy_LinkListClear(l);
    ASSERT_EQ(cap.reports().size(), 3u);
    const char* names[] = {"vsy_LinkListAdd", "vsy_LinkListRemove", "vsy_LinkListClear"};
    for (int i = 0; i < 3; i++)
    {
        EXPECT_EQ(cap.reports()[i].name, names[i]);
        EXPECT_EQ(cap.reports()[i].code, SYS_ERROR_OPERATION);
        EXPECT_EQ(cap.reports()[i].text, "vsy_LinkListDef not called");
    }
    // the inquiries answer empty
    vsy_LinkListLookup(l, 1, &d);
    EXPECT_EQ(d, nullptr);
    vsy_LinkListHead(l, &k, &d);
    EXPECT_EQ(k, 0);
    int n, b;
    vsy_LinkListCount(l, &n);
    EXPECT_EQ(n, 0);
    vsy_LinkListInq(l, &n, &b);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(b, -1);
    EXPECT_EQ(iterate(l), std::vector<int>{});
    EXPECT_EQ(cap.reports().size(), 3u);

    // bad Def arguments leave a defined list as it was
    vsy_LinkListDef(l, 2, 4);
    add(l);
    cap.clear();
    vsy_LinkListDef(l, -1, 4);
    vsy_LinkListDef(l, 3, -2);
    ASSERT_EQ(cap.reports().size(), 2u);
    EXPECT_EQ(cap.reports()[0].name, "vsy_LinkListDef");
    EXPECT_EQ(cap.reports()[0].code, SYS_ERROR_VALUE);
    EXPECT_EQ(cap.reports()[0].text, "len= -1");
    EXPECT_EQ(cap.reports()[1].text, "nbytes= -2");
    EXPECT_EQ(l->maxnode, 3);
    EXPECT_EQ(iterate(l), std::vector<int>{1});

    // after Term the list is undefined again
    vsy_LinkListTerm(l);
    cap.clear();
    vsy_LinkListAdd(l, &k, &d);
    EXPECT_EQ(cap.reports().size(), 1u);
    vsy_LinkListEnd(l);

    cap.clear();
    vsy_LinkListInit(nullptr);
    ASSERT_EQ(cap.reports().size(), 1u);
    EXPECT_EQ(cap.reports()[0].name, "LinkList");
    EXPECT_EQ(cap.reports()[0].text, "Creation Failure");
}

std::vector<void*> seen;
void collect(void* d)
{
    seen.push_back(d);
}

// Random adds and removes: list order against a newest-first model, data
// kept in place across growth.
TEST(KitLink, RandomOperationsMatchModel)
{
    std::mt19937 rng(11);
    vsy_LinkList* l = vsy_LinkListBegin();
    vsy_LinkListDef(l, 4, 12);
    std::deque<int> model; // newest first
    std::vector<void*> where(1, nullptr);
    for (int step = 0; step < 3000; step++)
    {
        if (model.empty() || rng() % 3 != 0)
        {
            void* d;
            int k = add(l, &d);
            ASSERT_GT(k, 0);
            if ((int)where.size() <= k)
                where.resize(k + 1, nullptr);
            where[k] = d;
            std::memcpy(d, &k, sizeof(k));
            model.push_front(k);
        }
        else
        {
            size_t pos = rng() % model.size();
            int k = model[pos];
            vsy_LinkListRemove(l, k);
            model.erase(model.begin() + pos);
        }
    }
    std::vector<int> expect(model.begin(), model.end());
    ASSERT_EQ(iterate(l), expect);
    int n;
    vsy_LinkListCount(l, &n);
    EXPECT_EQ(n, (int)expect.size());
    for (int k : expect)
    {
        void* d;
        vsy_LinkListLookup(l, k, &d);
        ASSERT_EQ(d, where[k]);
        int stored;
        std::memcpy(&stored, d, sizeof(stored));
        EXPECT_EQ(stored, k);
    }
    seen.clear();
    vsy_LinkListForEach(l, collect);
    ASSERT_EQ(seen.size(), expect.size());
    for (size_t i = 0; i < expect.size(); i++)
        EXPECT_EQ(seen[i], where[expect[i]]);
    EXPECT_EQ(vsy_LinkListError(l), SYS_ERROR_NONE);
    vsy_LinkListEnd(l);
}
} // namespace kitlink_test

} // namespace test_linklist
