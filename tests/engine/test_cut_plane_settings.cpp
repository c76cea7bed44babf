// The cut-plane settings record: its defaults and the setter rule that
// tells frames when to cut again.
#include "XJODerivedObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace test_cut_plane_settings
{
TEST(CutPlaneSettings, Defaults)
{
    XJCutPlane plane;
    EXPECT_EQ(plane.GetID(), -1);
    EXPECT_EQ(plane.GetModificationCount(), 0);
    // The default name is null, which is not the same as empty: the setter table below counts
    // setting "" on it as a change.
    EXPECT_TRUE(plane.GetName().IsNull());
    EXPECT_EQ(plane.GetNormal(), XJVector(0, 0, 1));
    EXPECT_TRUE(plane.GetUsePerNodeScalarResult());
    EXPECT_EQ(plane.GetContourLinesResultID(), XJResultID());
    EXPECT_EQ(plane.GetAssociatedClipPlaneID(), -1);
    EXPECT_FALSE(plane.GetComputeGrid());
    EXPECT_FLOAT_EQ(plane.GetGridSpacing(), 0.1f);
    EXPECT_TRUE(plane.GetGridSpacingIsRelative());
    EXPECT_EQ(plane.GetGridOffsetI(), 0.5f);
    EXPECT_EQ(plane.GetGridOffsetJ(), 0.5f);
    EXPECT_EQ(plane.GetAttachToPartIndex(), -1);
    EXPECT_EQ(plane.GetElementFlagMask(), 0);
}

// Each row calls a setter on a fresh record: the count it leaves.
TEST(CutPlaneSettings, SetterRule)
{
    // NaN is unequal to itself, so a setter that compares old and new sees a change each time.
    // Setting it twice therefore counts 2, where a repeated ordinary value counts 1.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row
    {
        const char* what;
        std::function<void(XJCutPlane&)> call;
        // A fresh record starts at 0, so this is the number of calls in the row that changed
        // something. In "flags" the third of three calls repeats the default true, which leaves 2;
        // in "ints" the index -1 is already set, so only the clip plane ID counts.
        int count;
    };
    // Setters with two arguments count once per call, even when both values change: going from 0.1
    // relative to 2.0 absolute leaves 1. A change in just one of them is enough to count.
    const Row rows[] = {
        {"same normal", [](XJCutPlane& p) { p.SetNormal(XJVector(0, 0, 1)); }, 0},
        {"new normal", [](XJCutPlane& p) { p.SetNormal(XJVector(1, 0, 0)); }, 1},
        {"same position twice", [](XJCutPlane& p) { p.SetPosition(XJVector(1, 2, 3)); p.SetPosition(XJVector(1, 2, 3)); }, 1},
        {"same rotation", [](XJCutPlane& p) { p.SetGridRotation(0.0f); }, 0},
        {"NaN rotation, twice", [nan](XJCutPlane& p) { p.SetGridRotation(nan); p.SetGridRotation(nan); }, 2},
        {"NaN in a vector", [nan](XJCutPlane& p) { p.SetPosition(XJVector(nan, 0, 0)); p.SetPosition(XJVector(nan, 0, 0)); }, 2},
        {"spacing and relative together", [](XJCutPlane& p) { p.SetGridSpacing(2.0f, false); }, 1},
        {"same spacing", [](XJCutPlane& p) { p.SetGridSpacing(0.1f, true); }, 0},
        {"only the relative flag", [](XJCutPlane& p) { p.SetGridSpacing(0.1f, false); }, 1},
        {"filter mask and value", [](XJCutPlane& p) { p.SetElementFilter(1, 1); }, 1},
        {"same filter", [](XJCutPlane& p) { p.SetElementFilter(0, 0); }, 0},
        {"result ID second number", [](XJCutPlane& p) { p.SetContourLinesResultID(XJResultID(-1, 3)); }, 1},
        {"same result ID", [](XJCutPlane& p) { p.SetContourLinesResultID(XJResultID()); }, 0},
        {"empty name on a null name", [](XJCutPlane& p) { p.SetName(""); }, 1},
        {"same name", [](XJCutPlane& p) { p.SetName("a"); p.SetName("a"); }, 1},
        {"null name", [](XJCutPlane& p) { p.SetName(nullptr); }, 0},
        {"flags", [](XJCutPlane& p) { p.SetComputeGrid(true); p.SetShowResultantVector(true); p.SetUsePerNodeScalarResult(true); }, 2},
        {"ints", [](XJCutPlane& p) { p.SetAttachToPartIndex(-1); p.SetAssociatedClipPlaneID(4); }, 1},
    };
    for (const Row& row : rows)
    {
        // Each row needs its own record, as counts would otherwise add up from row to row and
        // earlier values would decide what is a change.
        XJCutPlane plane;
        row.call(plane);
        EXPECT_EQ(plane.GetModificationCount(), row.count) << row.what;
    }
    XJCutPlane plane;
    // The setter also returns whether it changed the value, so a caller can tell without comparing
    // counts.
    EXPECT_TRUE(plane.SetNormal(XJVector(0, 1, 0)));
    EXPECT_FALSE(plane.SetNormal(XJVector(0, 1, 0)));
}

TEST(CutPlaneSettings, CopyCarriesEveryFieldAndTheCount)
{
    XJCutPlane a;
    a.SetID(3);
    a.SetName("slice");
    a.SetPosition(XJVector(1, 2, 3));
    // Spacing 4 absolute differs from the default 0.1 relative, and the attach index 5 from -1, so
    // a field that the copy missed would show up as its default.
    a.SetGridSpacing(4.0f, false);
    a.SetElementFilter(2, 2);
    a.SetAttachToPartIndex(5);
    a.SetVectorResultAsDisplacement(true);
    XJCutPlane b;
    b.CopyFrom(a);
    // The count is taken over from the source, not raised by the copying, so the two records agree
    // on it afterwards.
    EXPECT_EQ(b.GetModificationCount(), a.GetModificationCount());
    EXPECT_EQ(b.GetID(), 3);
    EXPECT_TRUE(b.GetName() == "slice");
    EXPECT_EQ(b.GetPosition(), XJVector(1, 2, 3));
    EXPECT_EQ(b.GetGridSpacing(), 4.0f);
    EXPECT_FALSE(b.GetGridSpacingIsRelative());
    EXPECT_EQ(b.GetElementFlagValue(), 2);
    EXPECT_EQ(b.GetAttachToPartIndex(), 5);
    EXPECT_TRUE(b.GetVectorResultAsDisplacement());
}
} // namespace test_cut_plane_settings
