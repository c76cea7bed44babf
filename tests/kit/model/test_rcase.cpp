/*
 * Drives a case object that stores, for an index and a tag from 1 to 31, a type and optionally a
 * value, a master and a table id, with separate element records beside them. The tests follow
 * records from setting through reading, counting, iterating, copying, adding and clearing. Refused
 * arguments must give a report, so a capture is opened ahead of those calls. One test replaces the
 * allocator to see how a failed allocation is passed on.
 */
#include "kit/kit_test_util.h"
#include "vis_group.h"
#include "vis_rcase.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace test_rcase
{
using kittest::ReportCapture;

// Global because a plain function pointer cannot carry state. It must be false again before the
// test that raised it ends.
bool g_failMalloc = false;
// Forwards to std::malloc while the flag is down, so it can be installed before the moment of
// failure is chosen.
void* failingMalloc(size_t n)
{
    return g_failMalloc ? nullptr : std::malloc(n);
}

TEST(RCase, RecordsGrowToTheHighestTag)
{
    vis_RCase* c = vis_RCaseBegin();
    vis_RCaseSetSPCdv(c, 4, 3, 1, NULL, 0);
    // Room for each tag from 1 to 31, the most that one index can use.
    int n = 0, tags[31];
    vis_RCaseSPCTag(c, 4, &n, tags);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(tags[0], 3);
    int type = -1;
    // Tag 2 lies below the highest tag in use and tag 9 above it. Both read as type 0, so a reader
    // need not know how far the record reaches.
    vis_RCaseSPCdv(c, 4, 2, &type, NULL, NULL);
    EXPECT_EQ(type, 0);
    vis_RCaseSPCdv(c, 4, 9, &type, NULL, NULL);
    EXPECT_EQ(type, 0);
    double v = 2.5;
    vis_RCaseSetSPCdv(c, 4, 6, 2, &v, 0);
    // The same set again must replace and not add, or the counts below would be one too high.
    vis_RCaseSetSPCdv(c, 4, 6, 2, &v, 0);
    vis_RCaseSetSPCdv(c, 8, 1, 3, NULL, 77);
    int num = 0, nv = 0, nm = 0;
    vis_RCaseSPCNum(c, &num, &nv, &nm);
    // Two indices, 4 and 8, hold records. Tags 3 and 6 of index 4 make the 2, and tag 1 of index
    // 8, with a master, is counted apart.
    EXPECT_EQ(num, 2);
    EXPECT_EQ(nv, 2);
    EXPECT_EQ(nm, 1);
    int master = 0;
    vis_RCaseSPCdv(c, 8, 1, &type, NULL, &master);
    EXPECT_EQ(type, 3);
    EXPECT_EQ(master, 77);
    // Iteration needs this restart. It then gives the indices in rising order and ends with 0,
    // which is never a valid index.
    vis_RCaseSPCInitIter(c);
    int idx = 0;
    vis_RCaseSPCNextIter(c, &idx);
    EXPECT_EQ(idx, 4);
    vis_RCaseSPCNextIter(c, &idx);
    EXPECT_EQ(idx, 8);
    vis_RCaseSPCNextIter(c, &idx);
    EXPECT_EQ(idx, 0);
    vis_RCaseClear(c);
    // Tags 1, 3 and 6 still count as used after the clear, while no constraint is left.
    vis_RCaseSPCUseTag(c, &n, tags);
    EXPECT_EQ(n, 3);
    int any = 1;
    vis_RCaseAnyCon(c, &any);
    EXPECT_EQ(any, 0);
    vis_RCaseEnd(c);
}

TEST(RCase, ArgumentChecks)
{
    ReportCapture rc;
    vis_RCase* c = vis_RCaseBegin();
    // The field elem chooses the setter, as the limits differ: type 3 is refused for elements but
    // accepted by the other setter, whose first refused type is 4.
    struct Case
    {
        int index, tag, type;
        bool elem;
        const char* text;
    } cases[] = {
        {0, 1, 1, false, "index= 0"}, {1, 32, 1, false, "tag= 32"}, {1, 0, 1, false, "tag= 0"},
        {1, 1, 4, false, "type= 4"},  {1, 1, 3, true, "type= 3"},
        // -1 is a tag like any other here: it would index the tables at -2
        {1, -1, 1, false, "tag= -1"}, {1, -1, 1, true, "tag= -1"},
    };
    for (const Case& k : cases)
    {
        // Emptied for each case, so that exactly one report can be required of it.
        rc.clear();
        if (k.elem)
            vis_RCaseSetElemCdv(c, k.index, k.tag, k.type, NULL);
        else
            vis_RCaseSetSPCdv(c, k.index, k.tag, k.type, NULL, 0);
        ASSERT_EQ(rc.reports().size(), 1u) << k.text;
        EXPECT_EQ(rc.reports()[0].text, k.text);
    }
    vis_RCaseSetSPCDot(c, 1, 1, 3);
    EXPECT_EQ(rc.reports().back().text, "dottype= 3");
    // a table id on a fixed tag
    vis_RCaseSetSPCdv(c, 2, 1, 1, NULL, 0);
    rc.clear();
    int tid = 5;
    // Tag 1 was set with type 1 and has no value that a table could act on. The id is refused and
    // the number of table ids stays 0.
    vis_RCaseSetSPCTId(c, 2, 1, &tid);
    ASSERT_EQ(rc.reports().size(), 1u);
    EXPECT_EQ(rc.reports()[0].code, SYS_ERROR_OPERATION);
    int nt = -1;
    vis_RCaseSPCNumTId(c, &nt);
    EXPECT_EQ(nt, 0);
    vis_RCaseAdd(c, c);
    EXPECT_EQ(rc.reports().back().text, "Cannot add to itself");
    vis_RCaseEnd(c);
}

// element reads index the record by tag: a bad tag must not reach it
TEST(RCase, ElementReadsRefuseBadTags)
{
    ReportCapture rc;
    vis_RCase* c = vis_RCaseBegin();
    double v = 3.0;
    vis_RCaseSetElemCdv(c, 2, 4, 2, &v);
    int type = -1;
    double out = -1;
    // 0 and 32 are the nearest tags outside the range, and -5 would index in front of the record.
    for (int tag : {0, -5, 32})
    {
        rc.clear();
        vis_RCaseElemCdv(c, 2, tag, &type, &out);
        ASSERT_EQ(rc.reports().size(), 1u);
        EXPECT_EQ(rc.reports()[0].code, SYS_ERROR_ENUM);
        EXPECT_EQ(rc.reports()[0].text, "tag= " + std::to_string(tag));
        // The float read is a call of its own and must refuse the same tags.
        float f = 0;
        vis_RCaseElemC(c, 2, tag, &type, &f);
        EXPECT_EQ(rc.reports().back().text, "tag= " + std::to_string(tag));
    }
    vis_RCaseElemCdv(c, 2, 4, &type, &out);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(out, 3.0);
    vis_RCaseEnd(c);
}

TEST(RCase, ComplexValuesAddAndCopy)
{
    vis_RCase* src = vis_RCaseBegin();
    vis_RCaseSetName(src, "supports");
    vis_RCaseSetId(src, 3);
    // Set before the values, because in mode 5 each value and table id is a pair.
    vis_RCaseSetComplexMode(src, 5);
    double v[2] = {1.5, -0.5};
    vis_RCaseSetSPCdv(src, 7, 2, 2, v, 0);
    int tids[2] = {11, 12};
    vis_RCaseSetSPCTId(src, 7, 2, tids);
    vis_RCaseSetSPCDot(src, 7, 2, 1);
    vis_RCaseSetSPCdv(src, 7, 1, 1, NULL, 0);
    // In mode 3 a read gives only the second number of the pair, so one double is enough to
    // receive -0.5.
    vis_RCaseSetComplexMode(src, 3);
    double im = 0;
    int type = 0;
    vis_RCaseSPCdv(src, 7, 2, &type, &im, NULL);
    EXPECT_EQ(im, -0.5);

    vis_RCase* dst = vis_RCaseBegin();
    // The copy is made while the source is in mode 3, yet both numbers of the pair arrive. The
    // source keeps its mode, and the target ends in mode 5.
    vis_RCaseCopy(dst, src);
    int mode = 0;
    vis_RCaseGetComplexMode(src, &mode);
    EXPECT_EQ(mode, 3);
    vis_RCaseGetComplexMode(dst, &mode);
    EXPECT_EQ(mode, 5);
    double got[2] = {};
    vis_RCaseSPCdv(dst, 7, 2, &type, got, NULL);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(got[0], 1.5);
    EXPECT_EQ(got[1], -0.5);
    int gt[2] = {};
    vis_RCaseSPCTId(dst, 7, 2, gt);
    EXPECT_EQ(gt[0], 11);
    EXPECT_EQ(gt[1], 12);
    int dot = 0;
    vis_RCaseSPCDot(dst, 7, 2, &dot);
    EXPECT_EQ(dot, 1);
    char name[81];
    vis_RCaseGetName(dst, name);
    EXPECT_STREQ(name, "supports");
    int id = 0;
    vis_RCaseGetId(dst, &id);
    EXPECT_EQ(id, 3);

    // adding: the other's fixed tag wins over a prescribed value here
    vis_RCase* a = vis_RCaseBegin();
    double p = 9.0;
    vis_RCaseSetSPCdv(a, 7, 1, 2, &p, 0);
    vis_RCaseAdd(a, src);
    vis_RCaseSPCdv(a, 7, 1, &type, &p, NULL);
    EXPECT_EQ(type, 1);
    vis_RCaseEnd(a);
    vis_RCaseEnd(dst);
    vis_RCaseEnd(src);
}

TEST(RCase, FailedValueArraySetsTheErrorCode)
{
    ReportCapture rc;
    vis_RCase* c = vis_RCaseBegin();
    // The record is created while memory is still available, which leaves the value array for the
    // failing call.
    vis_RCaseSetSPCdv(c, 1, 1, 1, NULL, 0);
    vut_setMemFunctions(failingMalloc, nullptr, nullptr);
    g_failMalloc = true;
    double v = 1.0;
    vis_RCaseSetSPCdv(c, 1, 1, 2, &v, 0);
    // The flag and the installed function outlive this test, so both are reset before the object
    // is read and ended.
    g_failMalloc = false;
    vut_setMemFunctions(nullptr, nullptr, nullptr);
    EXPECT_EQ(vis_RCaseError(c), SYS_ERROR_MEMORY);
    vis_RCaseEnd(c);
}

TEST(RCase, Print)
{
    kittest::ErrorFileCapture out;
    vis_RCase* c = vis_RCaseBegin();
    double v = 0.25;
    // Type 2 prints a value line, while the element record of type 1 prints only index, tag and
    // type.
    vis_RCaseSetSPCdv(c, 5, 2, 2, &v, 0);
    vis_RCaseSetElemCdv(c, 3, 1, 1, NULL);
    vis_RCasePrint(c);
    std::string t = out.text();
    EXPECT_NE(t.find(" name     = NULL\nSPC\nindex,tag,type 5 2 2\n value 0.250000\nElemC\nindex,tag,type 3 1 1\n"),
              std::string::npos)
        << t;
    vis_RCaseEnd(c);
}
} // namespace test_rcase
