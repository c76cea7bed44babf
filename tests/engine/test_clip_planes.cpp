// Clip planes without GL: ids, creation and removal, and how the planes
// cut a pick ray.
#include "XJOClipPlanes.h"
#include "XJOIFS.h"
#include "XJOProperties.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_clip_planes
{

// The largest finite float, expected back when a requested limit was bounded by no plane.
const float kUndefined = 3.4028235e38f;

TEST(ClipPlanes, NextFreeIDFillsTheFirstGap)
{
    XJClipPlaneManager manager;
    EXPECT_EQ(0, manager.GetNextFreeID());
    EXPECT_EQ(0, manager.CreateClipPlane(-1));
    EXPECT_EQ(1, manager.CreateClipPlane(-1));
    EXPECT_EQ(1, manager.GetClipPlane(1)->GetID());
    // The return value is the position in the list, not the id: id 3 lands at index 2 because two
    // planes precede it.
    EXPECT_EQ(2, manager.CreateClipPlane(3));
    EXPECT_EQ(2, manager.GetNextFreeID()); // ids 0, 1, 3
    // Passing -1 takes the first free id, here 2, yet the plane is appended, so its index is 3.
    EXPECT_EQ(3, manager.CreateClipPlane(-1));
    EXPECT_EQ(4, manager.GetNextFreeID()); // ids 0, 1, 2, 3
}

TEST(ClipPlanes, RemovalClosesTheGap)
{
    XJClipPlaneManager manager;
    // Ids differ from their positions here, so a lookup that mixed the two up would fail: id 7
    // sits at index 1.
    for (int id : {4, 7, 9})
        manager.CreateClipPlane(id);
    EXPECT_EQ(1, manager.FindIndex(7));
    EXPECT_EQ(-1, manager.FindIndex(5));
    EXPECT_FALSE(manager.RemoveClipPlaneByID(5));
    EXPECT_TRUE(manager.RemoveClipPlaneByID(7));
    // An assert, because the next lines dereference planes by index.
    ASSERT_EQ(2, manager.GetNumClipPlanes());
    EXPECT_EQ(4, manager.GetClipPlane(0)->GetID());
    EXPECT_EQ(9, manager.GetClipPlane(1)->GetID());
    manager.RemoveClipPlane(5); // out of range: nothing
    EXPECT_EQ(2, manager.GetNumClipPlanes());
    EXPECT_EQ(nullptr, manager.FindClipPlane(7));
}

TEST(ClipPlanes, RayLimitsAlongZ)
{
    XJClipPlaneManager manager;
    manager.CreateClipPlane(-1);
    manager.GetClipPlane(0)->SetPlane(0.0f, 0.0f, 1.0f, 0.0f); // keeps z >= 0
    XJIFSPickRay ray;
    ray.rayPoint.Set(0.0f, 0.0f, 10.0f);

    struct Case
    {
        float direction;
        // Nonzero requests that limit; zero leaves it out of the calculation.
        float farIn, nearIn;
        float farOut, nearOut;
    } cases[] = {
        {-1.0f, 1.0f, 1.0f, 10.0f, kUndefined}, // into the cut side: far end moves in
        {1.0f, 1.0f, 1.0f, kUndefined, -10.0f}, // into the kept side: near end
        {-1.0f, 0.0f, 0.0f, 0.0f, 0.0f},        // limits not wanted stay 0
        {-1.0f, 1.0f, 0.0f, 10.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        ray.rayVector.Set(0.0f, 0.0f, c.direction);
        // The limits are both request and result, so each case needs fresh copies before the call
        // overwrites them.
        float farLimit = c.farIn;
        float nearLimit = c.nearIn;
        EXPECT_TRUE(manager.GetRayLimits(ray, &farLimit, &nearLimit));
        EXPECT_FLOAT_EQ(c.farOut, farLimit) << c.direction << " " << c.farIn;
        EXPECT_FLOAT_EQ(c.nearOut, nearLimit) << c.direction << " " << c.nearIn;
    }
}

TEST(ClipPlanes, RayLimitsSkipDisabledZeroAndParallelPlanes)
{
    XJClipPlaneManager manager;
    for (int i = 0; i < 4; ++i)
        manager.CreateClipPlane(-1);
    manager.GetClipPlane(0)->SetPlane(0.0f, 0.0f, 0.0f, 0.0f); // no normal
    // The ray has no x component, so it stays at x = 0.5 and never crosses this plane; neither
    // limit can come from it.
    manager.GetClipPlane(1)->SetPlane(1.0f, 0.0f, 0.0f, 0.0f); // parallel to the ray
    manager.GetClipPlane(2)->SetPlane(0.0f, 0.0f, 1.0f, -2.0f);
    manager.GetClipPlane(2)->SetEnabled(false);
    // The normal need not have unit length: the plane value at the start is 2 * 10 - 4 = 16 and
    // falls by 4 per step of the ray vector, giving 16 / 4 = 4.
    manager.GetClipPlane(3)->SetPlane(0.0f, 0.0f, 2.0f, -4.0f); // keeps z >= 2
    XJIFSPickRay ray;
    ray.rayPoint.Set(0.5f, 0.0f, 10.0f);
    ray.rayVector.Set(0.0f, 0.0f, -2.0f);
    float farLimit = 1.0f;
    float nearLimit = 1.0f;
    manager.GetRayLimits(ray, &farLimit, &nearLimit);
    // Limits count multiples of rayVector, not distance: the plane is 8 units away, but the vector
    // is 2 long.
    EXPECT_FLOAT_EQ(4.0f, farLimit); // 10 - 2 * 4 = 2
    EXPECT_FLOAT_EQ(kUndefined, nearLimit);
}

TEST(ClipPlanes, GroupKeepsMissingCoefficientsAndItsLastSwitch)
{
    struct Case
    {
        std::vector<int> switches; // the 10005 values in group order
        bool enabledBefore;
        bool enabledAfter;
    } cases[] = {
        {{}, false, false},    {{}, true, true},         {{1}, false, true},
        {{0, 1}, false, true}, {{1, 0}, true, false},    {{1, 0, 1}, false, true},
        {{0, 0}, true, false}, {{1, 1, 0}, true, false},
    };
    for (const Case& c : cases)
    {
        XJClipPlane plane(3);
        plane.SetPlane(1.0f, 2.0f, 3.0f, 4.0f);
        plane.SetEnabled(c.enabledBefore);
        XJPropertyGroup group;
        // Only B is in the group, so A, C and D must keep the values from SetPlane.
        group.SetFloat(XJ_PF_CS_PLANE_B, -5.0f, false);
        for (int on : c.switches)
            ASSERT_TRUE(group.SetBool(XJ_PB_CS_ENABLE_PLANE, uint8_t(on), false));
        // Proves that repeated switches were stored as separate entries instead of replacing each
        // other; otherwise the order would not be tested.
        ASSERT_EQ(int(c.switches.size()) + 1, group.GetNumValues());
        EXPECT_TRUE(plane.ApplyPropertyGroup(group));
        // The last entry decides: {1, 0, 1} ends enabled, {1, 1, 0} disabled, and an empty list
        // keeps the earlier state.
        EXPECT_EQ(c.enabledAfter, plane.IsEnabled()) << testing::PrintToString(c.switches);
        const float* abcd = plane.GetPlane();
        EXPECT_FLOAT_EQ(1.0f, abcd[0]);
        EXPECT_FLOAT_EQ(-5.0f, abcd[1]);
        EXPECT_FLOAT_EQ(3.0f, abcd[2]);
        EXPECT_FLOAT_EQ(4.0f, abcd[3]);
    }
}

} // namespace test_clip_planes
