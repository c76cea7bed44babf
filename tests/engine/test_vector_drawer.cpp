// The vector drawer's preparation of one vector: offset, filter on the
// length, clamp and scale, and the ranges it refuses.
#include "XJOString.h"
#include "XJOVectorDrawer.h"

#include <gtest/gtest.h>

namespace test_vector_drawer
{

TEST(VectorDrawer, PrepareVectorTable)
{
    const float undefined = 3.4028235e38f;
    struct Case
    {
        const char* what;
        XJVector offset;
        bool filter;
        float filterMin, filterMax;
        bool clamp;
        float clampMin, clampMax;
        float scale;
        XJVector in;
        bool kept;
        XJVector out;
    } cases[] = {
        {"plain", XJVector(0, 0, 0), false, 0, 0, false, 0, 0, 1, XJVector(3, 4, 0), true, XJVector(3, 4, 0)},
        {"scaled", XJVector(0, 0, 0), false, 0, 0, false, 0, 0, 2, XJVector(3, 4, 0), true, XJVector(6, 8, 0)},
        {"offset first", XJVector(1, 0, 0), false, 0, 0, false, 0, 0, 1, XJVector(2, 4, 0), true, XJVector(3, 4, 0)},
        {"inside the filter", XJVector(0, 0, 0), true, 5, 6, false, 0, 0, 1, XJVector(3, 4, 0), true, XJVector(3, 4, 0)},
        {"below the filter", XJVector(0, 0, 0), true, 5.5f, 6, false, 0, 0, 1, XJVector(3, 4, 0), false, XJVector()},
        {"above the filter", XJVector(0, 0, 0), true, 1, 4.5f, false, 0, 0, 1, XJVector(3, 4, 0), false, XJVector()},
        {"clamped down, then scaled", XJVector(0, 0, 0), false, 0, 0, true, 1, 2.5f, 2, XJVector(3, 4, 0), true, XJVector(3, 4, 0)},
        {"clamped up", XJVector(0, 0, 0), false, 0, 0, true, 10, 20, 1, XJVector(3, 4, 0), true, XJVector(6, 8, 0)},
        {"undefined", XJVector(0, 0, 0), false, 0, 0, false, 0, 0, 1, XJVector(undefined, 0, 0), false, XJVector()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        XJVectorDrawer drawer(199, XJString("VD_NORM_199"));
        drawer.SetDisplayOffset(c.offset);
        ASSERT_TRUE(drawer.SetFilter(c.filter, c.filterMin, c.filterMax));
        ASSERT_TRUE(drawer.SetClamp(c.clamp, c.clampMin, c.clampMax));
        ASSERT_TRUE(drawer.SetScaleFactor(c.scale));
        XJVector v = c.in;
        ASSERT_EQ(c.kept, drawer.PrepareVector(v));
        if (!c.kept)
            continue;
        EXPECT_NEAR(v.x, c.out.x, 1e-5f);
        EXPECT_NEAR(v.y, c.out.y, 1e-5f);
        EXPECT_NEAR(v.z, c.out.z, 1e-5f);
    }
}

TEST(VectorDrawer, RefusedSettings)
{
    XJVectorDrawer drawer(199, XJString("VD_NORM_199"));
    EXPECT_FALSE(drawer.SetFilter(true, -1.0f, 2.0f));
    EXPECT_FALSE(drawer.SetFilter(true, 3.0f, 2.0f));
    EXPECT_FALSE(drawer.GetFilter(nullptr, nullptr));
    EXPECT_FALSE(drawer.SetClamp(true, 3.0f, 2.0f));
    EXPECT_FALSE(drawer.SetScaleFactor(-1.0f));
    EXPECT_EQ(drawer.GetScaleFactor(), 1.0f);
    EXPECT_FALSE(drawer.SetNullVectorPoints(true, 0));
    drawer.SetNullVectorThreshold(0.5f);
    EXPECT_FLOAT_EQ(drawer.GetNullVectorThresholdSquared(), 0.25f);
    drawer.SetNullVectorThreshold(-1.0f);
    EXPECT_EQ(drawer.GetNullVectorThresholdSquared(), 0.0f);
    EXPECT_EQ(drawer.GetTypeId(), int(XJVectorDrawer::kTypeId));
}

} // namespace test_vector_drawer
