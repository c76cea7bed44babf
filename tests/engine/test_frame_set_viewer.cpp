// The frame sets reach the views that show them through the frame-set
// viewer: what it answers is the view's or view manager's own, and nothing
// without one.
#include "XJOFrameSetViewer.h"
#include "XJONavigation.h"
#include "XJOString.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace test_frame_set_viewer
{

TEST(FrameSetViewer, AnswersWithTheViewsOwn)
{
    std::unique_ptr<XJView> view(new XJView(1));
    const XJFrameSetViewer& viewer = XJFrameSetViewer::Get();
    EXPECT_EQ(viewer.GetDrawContext(view.get()), view->GetDrawContext());
    EXPECT_EQ(viewer.GetLighting(view.get()), view->GetLighting());
    XJVector eye(1e9f, 1e9f, 1e9f);
    const XJNavigationHandler* navigation = view->GetNavigationHandler();
    ASSERT_EQ(viewer.GetEyePoint(view.get(), eye), navigation != nullptr);
    if (navigation)
    {
        const XJVector expected = navigation->GetNavigationState().GetEyePoint();
        EXPECT_EQ(eye.x, expected.x);
        EXPECT_EQ(eye.y, expected.y);
        EXPECT_EQ(eye.z, expected.z);
    }

    XJViewManager views(nullptr);
    views.SetNumberFormat(XJString("%.3f"));
    EXPECT_TRUE(viewer.GetNumberFormat(&views) == "%.3f");
    viewer.ValidateCurrentFrames(&views, 7); // no view shows frame set 7
}

TEST(FrameSetViewer, NoViewGetsNothing)
{
    XJViewManager views(nullptr); // a view manager is made, so the views' answers are in place
    const XJFrameSetViewer& viewer = XJFrameSetViewer::Get();
    EXPECT_EQ(viewer.GetDrawContext(nullptr), nullptr);
    EXPECT_EQ(viewer.GetLighting(nullptr), nullptr);
    XJVector eye(2.0f, 3.0f, 4.0f);
    EXPECT_FALSE(viewer.GetEyePoint(nullptr, eye));
    EXPECT_EQ(eye.x, 2.0f);
    EXPECT_TRUE(viewer.GetNumberFormat(nullptr).IsEmpty());
    viewer.ValidateCurrentFrames(nullptr, 1);
}

} // namespace test_frame_set_viewer
