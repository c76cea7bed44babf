/*
 * Exercises an initial-condition store that keeps, for each node and for type 1 or 2, up to 31
 * tagged values. Repeated sets at one node merge by tag, and reads return the tags in ascending
 * order with their values alongside. Other queries work across nodes, giving counts, the highest
 * node, the tags in use or a node group. Bad arguments are refused before anything is stored.
 */
#include "kit/kit_test_util.h"
#include "vis_group.h"
#include "vis_icase.h"
#include "vut_err.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_icase
{
using kittest::ReportCapture;

// Node 5 receives tags 3 and 1 in one call and tag 2 in another; the read gives 1, 2, 3 with 10,
// 20, 30, so each value moves together with its tag.
TEST(ICase, TagsComeBackOrderedAndMerged)
{
    vis_ICase* c = vis_ICaseBegin();
    int t1[2] = {3, 1};
    double v1[2] = {30.0, 10.0};
    vis_ICaseSetSPVdv(c, 5, 1, 2, t1, v1);
    int t2[1] = {2};
    double v2[1] = {20.0};
    vis_ICaseSetSPVdv(c, 5, 1, 1, t2, v2);
    int n = 0, tags[31];
    double vals[31];
    vis_ICaseSPVdv(c, 5, 1, &n, tags, vals);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(tags[0], 1);
    EXPECT_EQ(tags[2], 3);
    EXPECT_EQ(vals[0], 10.0);
    EXPECT_EQ(vals[1], 20.0);
    EXPECT_EQ(vals[2], 30.0);
    // a set again replaces and keeps the count
    int t3[1] = {1};
    double v3[1] = {11.0};
    vis_ICaseSetSPVdv(c, 5, 1, 1, t3, v3);
    vis_ICaseSPVdv(c, 5, 1, &n, tags, vals);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(vals[0], 11.0);
    // derivatives only at another node
    vis_ICaseSetSPVdv(c, 9, 2, 1, t2, v2);
    int types[2] = {}, nt = 0;
    vis_ICaseSPVType(c, 9, &nt, types);
    EXPECT_EQ(nt, 1);
    EXPECT_EQ(types[0], 2);
    int max = 0;
    vis_ICaseSPVMax(c, 2, &max);
    EXPECT_EQ(max, 9);
    int num = 0;
    vis_ICaseSPVNum(c, 1, &num);
    EXPECT_EQ(num, 1);
    // The temporary vector lives until the end of the full expression, so its pointer is valid
    // during the call.
    vis_ICaseSetSPVdv(c, 2, 1, 1, std::vector<int>{7}.data(), v2);
    vis_ICaseSPVUseTag(c, 1, &n, tags);
    // The tags are the union over both nodes: 1, 2 and 3 from node 5 and 7 from node 2.
    ASSERT_EQ(n, 4);
    EXPECT_EQ(tags[3], 7);
    vis_ICaseEnd(c);
}

TEST(ICase, BadArgumentsAreRefused)
{
    ReportCapture rc;
    vis_ICase* c = vis_ICaseBegin();
    // Tag 1 is valid and 32 is one past the limit. The whole call is refused, so tag 1 must not be
    // stored either.
    int tags[2] = {1, 32};
    double v[2] = {1, 2};
    vis_ICaseSetSPVdv(c, 1, 1, 2, tags, v);
    EXPECT_EQ(rc.reports().back().text, "tag= 32");
    vis_ICaseSetSPVdv(c, 1, 1, 0, tags, v);
    EXPECT_EQ(rc.reports().back().text, "ntags= 0");
    vis_ICaseSetSPVdv(c, 1, 3, 1, tags, v);
    EXPECT_EQ(rc.reports().back().text, "type= 3");
    int x = 0, t[31];
    vis_ICaseSPVMax(c, 3, &x);
    EXPECT_EQ(rc.reports().back().text, "Invalid type= 3");
    vis_ICaseSPVUseTag(c, 0, &x, t);
    EXPECT_EQ(rc.reports().back().text, "Invalid type= 0");
    EXPECT_EQ(vis_ICaseError(c), SYS_ERROR_ENUM);
    int flag = 1;
    vis_ICaseAnySPV(c, &flag);
    // None of the three refused sets left a value behind.
    EXPECT_EQ(flag, 0);
    vis_ICaseEnd(c);
}

// the float form used to pass at most 32 values through a fixed buffer
TEST(ICase, FloatSetTakesAnyNumberOfTags)
{
    vis_ICase* c = vis_ICaseBegin();
    std::vector<int> tags;
    std::vector<float> vals;
    for (int k = 0; k < 62; k++)
    {
        // The 62 entries run through tags 1 to 31 twice, and the later value wins: tag 1 gets 0
        // and then 31, tag 31 gets 30 and then 61.
        tags.push_back(k % 31 + 1);
        vals.push_back((float)k);
    }
    vis_ICaseSetSPV(c, 4, 1, (int)tags.size(), tags.data(), vals.data());
    int n = 0, t[31];
    float v[31];
    vis_ICaseSPV(c, 4, 1, &n, t, v);
    ASSERT_EQ(n, 31);
    EXPECT_EQ(v[0], 31.0f);
    EXPECT_EQ(v[30], 61.0f);
    vis_ICaseEnd(c);
}

// Clear drops the values but keeps the name. The group query marks the nodes that carry values,
// with NULL as the input group when there is no restriction.
TEST(ICase, ClearGroupAndPrint)
{
    kittest::ErrorFileCapture out;
    vis_ICase* c = vis_ICaseBegin();
    vis_ICaseSetId(c, 12);
    vis_ICaseSetName(c, "start");
    int tag = 2;
    double v = 1.5;
    vis_ICaseSetSPVdv(c, 3, 1, 1, &tag, &v);
    vis_Group* g = vis_GroupBegin();
    vis_GroupDef(g, 5, 1, 0);
    vis_ICaseNodeGroup(c, NULL, g);
    int flag = 0;
    vis_GroupGetIndex(g, 3, &flag);
    EXPECT_EQ(flag, 1);
    vis_Group* e = vis_GroupBegin();
    // A group of another kind than the node group above, so it is refused as input.
    vis_GroupDef(e, 5, 4, 0);
    {
        ReportCapture rc;
        vis_ICaseNodeGroup(c, e, g);
        EXPECT_EQ(rc.reports().back().code, SYS_ERROR_VALUE);
    }
    vis_ICasePrint(c);
    EXPECT_NE(out.text().find(" icid        = 12\n name     = start\nindex,type 3 1\n tag= 2, dof 1.500000\n"),
              std::string::npos);
    vis_ICaseClear(c);
    vis_ICaseAnySPV(c, &flag);
    EXPECT_EQ(flag, 0);
    char name[81];
    vis_ICaseGetName(c, name);
    EXPECT_STREQ(name, "start");
    vis_GroupEnd(e);
    vis_GroupEnd(g);
    vis_ICaseEnd(c);
}
} // namespace test_icase
