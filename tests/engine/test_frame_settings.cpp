/*
 * Checks the scalar, vector and set attributes of a frame set as plain values, with no frame set
 * behind them. Setters answer whether they changed or took a value, and some of them also move a
 * second one. GetPropertyGroup writes the settings into a group with its type and target IDs, and
 * ApplyPropertyGroup reads such a group into another object. Values are applied in the order they
 * were put into the group, which matters where one setting changes another.
 */
#include "XJOBoundingBox.h"
#include "XJOFrameSetSettings.h"
#include "XJOPropertyGroupAPI.h"

#include <gtest/gtest.h>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_frame_settings
{

TEST(ScalarSettings, Defaults)
{
    XJScalarSettings s;
    EXPECT_TRUE(s.GetAutoFullRange());
    EXPECT_FALSE(s.GetFilter());
    EXPECT_FALSE(s.GetShowFilterRange());
    EXPECT_FALSE(s.GetInvertedFiltering());
    EXPECT_EQ(s.GetVisibleRange().min, 0.0f);
    EXPECT_EQ(s.GetVisibleRange().max, 0.0f);
    EXPECT_EQ(s.GetNumContourLevels(), 17);
    EXPECT_EQ(s.GetUserScaling(), 1.0f);
    EXPECT_TRUE(s.GetDisplayedValues());
    EXPECT_EQ(s.GetResultID(), XJResultID(-1, -1));
}

TEST(ScalarSettings, SettersAnswerWhetherChanged)
{
    XJScalarSettings s;
    // Switching the filter on also switches on the display of the filter range, which is off by
    // default. The second, equal call changes nothing and answers false.
    EXPECT_TRUE(s.SetFilter(true));
    EXPECT_TRUE(s.GetShowFilterRange());
    EXPECT_FALSE(s.SetFilter(true));
    // 0 to 0 is the default range, so setting it is no change.
    EXPECT_FALSE(s.SetVisibleRange(0.0f, 0.0f));
    EXPECT_TRUE(s.SetVisibleRange(1.0f, 2.0f));
    EXPECT_FALSE(s.SetVisibleRange(1.0f, 2.0f));
    EXPECT_FALSE(s.SetNumContourLevels(17));
    EXPECT_TRUE(s.SetNumContourLevels(5));
    EXPECT_TRUE(s.SetResultID(XJResultID(3, 1)));
    EXPECT_FALSE(s.SetResultID(XJResultID(3, 1)));
}

// Switching the filter on turns the range display on. With the filter first, the later 0 turns the
// display off again; with the display value first, the filter overrides it and the display ends up
// on.
TEST(ScalarSettings, FilterAndShowRangeOrderMatters)
{
    struct Case
    {
        bool filterFirst;
        bool expectedShow;
    } cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases)
    {
        XJPropertyGroupAPI group;
        group.SetGroupType(108);
        if (c.filterFirst)
        {
            group.SetBool(XJ_PB_SA_FILTER, 1, false);
            group.SetBool(XJ_PB_SA_SHOW_FILTER_RANGE, 0, false);
        }
        else
        {
            group.SetBool(XJ_PB_SA_SHOW_FILTER_RANGE, 0, false);
            group.SetBool(XJ_PB_SA_FILTER, 1, false);
        }
        XJScalarSettings s;
        ASSERT_TRUE(s.ApplyPropertyGroup(group));
        EXPECT_TRUE(s.GetFilter());
        EXPECT_EQ(s.GetShowFilterRange(), c.expectedShow) << c.filterFirst;
    }
}

// A group may hold only some of the values. The range minimum is not in it and stays 2, but a
// missing user scaling goes back to 1 and does not keep the 4 set before.
TEST(ScalarSettings, GroupWithoutUserScalingResetsIt)
{
    XJScalarSettings s;
    s.SetUserScaling(4.0f);
    s.SetVisibleRange(2.0f, 9.0f);
    XJPropertyGroupAPI group;
    group.SetGroupType(108);
    group.SetFloat(XJ_PF_SA_VISIBLE_RANGE_MAX, 11.0f, true);
    ASSERT_TRUE(s.ApplyPropertyGroup(group));
    EXPECT_EQ(s.GetUserScaling(), 1.0f);
    EXPECT_EQ(s.GetVisibleRange().min, 2.0f);
    EXPECT_EQ(s.GetVisibleRange().max, 11.0f);
}

TEST(ScalarSettings, GroupRoundTrip)
{
    XJScalarSettings source;
    source.SetResultID(XJResultID(8, 2));
    source.SetAutoFullRange(false);
    source.SetFilter(true);
    // Must follow SetFilter(true), which has just switched this on. The copy below gets the same
    // false only if the group also carries the filter ahead of this value.
    source.SetShowFilterRange(false);
    source.SetInvertedFiltering(true);
    source.SetFilterPartsNoResult(true);
    source.SetVisibleRange(-1.0f, 3.0f);
    source.SetShowMinMax(true);
    source.SetComputeMinMaxVisItems(true);
    source.SetNumContourLevels(9);
    source.SetUserScaling(2.5f);
    XJPropertyGroupAPI group;
    ASSERT_TRUE(source.GetPropertyGroup(group, 4));
    EXPECT_EQ(group.GetGroupType(), 108);
    // Target 0 is the number passed to GetPropertyGroup; targets 1 and 2 are the two parts of the
    // result ID (8, 2).
    EXPECT_EQ(group.GetTargetID(0), 4);
    EXPECT_EQ(group.GetTargetID(1), 8);
    EXPECT_EQ(group.GetTargetID(2), 2);
    // The visible range counts as two values, its minimum and maximum. A setting added to the
    // group changes this count.
    EXPECT_EQ(group.GetNumValues(), 11);
    XJScalarSettings target;
    ASSERT_TRUE(target.ApplyPropertyGroup(group));
    EXPECT_FALSE(target.GetAutoFullRange());
    EXPECT_TRUE(target.GetFilter());
    EXPECT_FALSE(target.GetShowFilterRange());
    EXPECT_TRUE(target.GetInvertedFiltering());
    EXPECT_TRUE(target.GetFilterPartsNoResult());
    EXPECT_EQ(target.GetVisibleRange().min, -1.0f);
    EXPECT_EQ(target.GetVisibleRange().max, 3.0f);
    EXPECT_TRUE(target.GetShowMinMax());
    EXPECT_TRUE(target.GetComputeMinMaxVisItems());
    EXPECT_EQ(target.GetNumContourLevels(), 9);
    EXPECT_EQ(target.GetUserScaling(), 2.5f);
}

// The factor is ratio * largest box side / vector length: 0.5 * 10 / 2 = 2.5, and 0.2 * 10 / 2 =
// 1. A zero or negative length or an empty box gives 1, since there is nothing to scale by.
TEST(VectorSettings, AutoScaleFactor)
{
    XJBoundingBox tenWide;
    tenWide.Set(0.0f, 0.0f, 0.0f, 10.0f, 4.0f, 1.0f);
    XJBoundingBox empty;
    empty.Reset();
    struct Case
    {
        float ratio;
        float length;
        const XJBoundingBox* box;
        float factor;
    } cases[] = {{0.2f, 0.0f, &tenWide, 1.0f},
                 {0.2f, 2.0f, &empty, 1.0f},
                 {0.2f, 2.0f, &tenWide, 1.0f},
                 {0.5f, 2.0f, &tenWide, 2.5f},
                 {0.2f, -3.0f, &tenWide, 1.0f}};
    for (const Case& c : cases)
    {
        XJVectorSettings v;
        // Answers true even for 0.2, which is already the default: this setter tells whether the
        // ratio was accepted, not whether it changed.
        ASSERT_TRUE(v.SetMaxVectorModelExtentRatio(c.ratio));
        // Leaves another factor behind, such as 0.2 * 10 / 7 = 0.29. A factor of 1 after the next
        // call was therefore set by that call and is not left over from the start.
        v.ComputeAutoScaleFactor(7.0f, tenWide);
        EXPECT_TRUE(v.ComputeAutoScaleFactor(c.length, *c.box));
        EXPECT_FLOAT_EQ(v.GetAutoScaleFactor(), c.factor) << c.ratio << " " << c.length;
    }
}

TEST(VectorSettings, ExtentRatioRescalesTheFactor)
{
    XJVectorSettings v;
    XJBoundingBox box;
    box.Set(0.0f, 0.0f, 0.0f, 10.0f, 1.0f, 1.0f);
    v.ComputeAutoScaleFactor(2.0f, box);
    ASSERT_FLOAT_EQ(v.GetAutoScaleFactor(), 1.0f);
    // The factor follows by new ratio over old, 1 * 0.4 / 0.2 = 2, without the box or the length
    // being given again.
    EXPECT_TRUE(v.SetMaxVectorModelExtentRatio(0.4f));
    EXPECT_FLOAT_EQ(v.GetAutoScaleFactor(), 2.0f);
    // A negative ratio is refused, and the ratio keeps its last value.
    EXPECT_FALSE(v.SetMaxVectorModelExtentRatio(-1.0f));
    EXPECT_FLOAT_EQ(v.GetMaxVectorModelExtentRatio(), 0.4f);
    // Zero is accepted and makes the factor 0. A later ratio cannot scale that up again, so the
    // factor stays 0 after 0.3 is set.
    EXPECT_TRUE(v.SetMaxVectorModelExtentRatio(0.0f));
    EXPECT_FLOAT_EQ(v.GetAutoScaleFactor(), 0.0f);
    EXPECT_TRUE(v.SetMaxVectorModelExtentRatio(0.3f));
    EXPECT_FLOAT_EQ(v.GetAutoScaleFactor(), 0.0f);
}

TEST(VectorSettings, SettersAnswerWhetherChanged)
{
    XJVectorSettings v;
    // Sizes are compared with a tolerance, so a difference of about 1e-7 is no change. The last
    // check of this test shows that 1e-6 on the scale factor already is one.
    EXPECT_FALSE(v.SetArrowSize(1.0f + 1e-7f));
    EXPECT_TRUE(v.SetArrowSize(2.0f));
    EXPECT_FALSE(v.SetColor(XJColor(255, 255, 255)));
    EXPECT_TRUE(v.SetColor(XJColor(0, 255, 255)));
    EXPECT_FALSE(v.SetDisplayOffset(XJVector(0.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(v.SetDisplayOffset(XJVector(0.0f, 1.0f, 0.0f)));
    EXPECT_FALSE(v.SetClampRange(0.0f, 0.0f));
    EXPECT_TRUE(v.SetClampRange(0.0f, 5.0f));
    EXPECT_FALSE(v.SetScaleFactor(1.0f));
    EXPECT_TRUE(v.SetScaleFactor(1.0f + 1e-6f));
}

TEST(VectorSettings, GroupRoundTrip)
{
    XJVectorSettings source;
    source.SetResultID(XJResultID(2, 0));
    source.SetShowVectors(false);
    source.SetDrawMode(1);
    source.SetLocalCoords(false);
    source.SetVectorType(2);
    source.SetArrowSize(3.0f);
    source.SetLineWidth(4);
    source.SetColorMode(1);
    source.SetColor(XJColor(10, 20, 30));
    source.SetShowOnlyRefNodes(false);
    source.SetNullVectorThreshold(0.01f);
    source.SetNullVectorPoints(true);
    source.SetNullVectorPointSize(5);
    source.SetAutoScale(false);
    source.SetScaleFactor(6.0f);
    source.SetMaxVectorModelExtentRatio(0.1f);
    source.SetDisplayOffset(XJVector(1.0f, 2.0f, 3.0f));
    source.SetClamp(true);
    source.SetClampRange(1.0f, 2.0f);
    source.SetFilter(true);
    source.SetVisibleRange(3.0f, 4.0f);
    source.SetDrawSkipBy(2);
    source.SetDrawStartOffset(1);
    XJPropertyGroupAPI group;
    ASSERT_TRUE(source.GetPropertyGroup(group, 0));
    EXPECT_EQ(group.GetGroupType(), 109);
    // The colour and the display offset count as one value each, while the clamp range and the
    // visible range count as two each.
    EXPECT_EQ(group.GetNumValues(), 24);
    XJVectorSettings target;
    ASSERT_TRUE(target.ApplyPropertyGroup(group));
    EXPECT_FALSE(target.GetShowVectors());
    EXPECT_EQ(target.GetDrawMode(), 1);
    EXPECT_FALSE(target.GetLocalCoords());
    EXPECT_EQ(target.GetVectorType(), 2);
    EXPECT_EQ(target.GetArrowSize(), 3.0f);
    EXPECT_EQ(target.GetLineWidth(), 4);
    EXPECT_EQ(target.GetColorMode(), 1);
    EXPECT_EQ(target.GetColor(), XJColor(10, 20, 30));
    EXPECT_FALSE(target.GetShowOnlyRefNodes());
    EXPECT_EQ(target.GetNullVectorThreshold(), 0.01f);
    EXPECT_TRUE(target.GetNullVectorPoints());
    EXPECT_EQ(target.GetNullVectorPointSize(), 5);
    EXPECT_FALSE(target.GetAutoScale());
    EXPECT_EQ(target.GetScaleFactor(), 6.0f);
    EXPECT_FLOAT_EQ(target.GetMaxVectorModelExtentRatio(), 0.1f);
    EXPECT_EQ(target.GetDisplayOffset(), XJVector(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(target.GetClamp());
    EXPECT_EQ(target.GetClampRange().max, 2.0f);
    EXPECT_TRUE(target.GetFilter());
    EXPECT_EQ(target.GetVisibleRange().min, 3.0f);
    EXPECT_EQ(target.GetDrawSkipBy(), 2);
    EXPECT_EQ(target.GetDrawStartOffset(), 1);
}

// Index 12 still has a colour of its own. The indices 13 and -4 lie outside the table and both
// give the red of index 0.
TEST(SetAttributes, ColoursByIndexAndGroups)
{
    struct Case
    {
        int index;
        XJColor color;
    } cases[] = {{0, XJColor(255, 0, 0)},
                 {3, XJColor(255, 0, 255)},
                 {13, XJColor(255, 0, 0)},
                 {-4, XJColor(255, 0, 0)},
                 {12, XJColor(200, 200, 200)}};
    for (const Case& c : cases)
    {
        XJFrameSetSetAttributes a;
        a.SetColorByIndex(c.index);
        EXPECT_EQ(a.GetColor(), c.color) << c.index;
    }
    XJFrameSetSetAttributes source;
    source.SetSetID(7);
    source.SetColorByIndex(5);
    XJPropertyGroupAPI group;
    ASSERT_TRUE(source.GetPropertyGroup(group, 1));
    EXPECT_EQ(group.GetGroupType(), 113);
    EXPECT_EQ(group.GetTargetID(1), 7);
    // Replaces the colour in the group only. The target must take it from there and not work it
    // out from the set ID, and the source keeps its own, as the copy shows at the end.
    group.SetColor(XJ_PC_SE_SET_COLOR, XJColor(1, 2, 3), false);
    XJFrameSetSetAttributes target;
    ASSERT_TRUE(target.ApplyPropertyGroup(group));
    EXPECT_EQ(target.GetColor(), XJColor(1, 2, 3));
    XJFrameSetSetAttributes copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetSetID(), 7);
    EXPECT_EQ(copy.GetColor(), XJColor(198, 113, 113));
}

} // namespace test_frame_settings
