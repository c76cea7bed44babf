// The cut-plane and iso-surface sweeps on a generated block: each frame
// after the first holds its own copy of the object, moved along the normal
// or stepped through the values, and keeps it when the frames are brought
// up to date as a drawing would; the refusals leave the case's frames as
// they were.
#include <gtest/gtest.h>

#include "app_command_test.h"
#include "app_test_env.h"
#include "particle_block.h"

#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"

#include "XJOAnimation.h"
#include "XJODerivedObjects.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOPart.h"

#include "corvex_test_env.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace test_animation_sweeps
{

class AnimationSweeps : public app_test_env::CommandTest
{
  protected:
    // The 10-unit block with a pressure equal to x.
    NGViewCase* OpenBlock()
    {
        const std::string path = folder.Path("block.xjf");
        std::ofstream(path) << particle_block::BlockText(true);
        if (Run("project new") != 256 || Run("database add \"" + path + "\"") != 256 ||
            Run("case activeselect") >= 512 || Run("case database block") != 256)
            return nullptr;
        view = static_cast<NGView*>(NGGetActiveView());
        c = view ? dynamic_cast<NGViewCase*>(view->GetViewCase()) : nullptr;
        return c;
    }
    // Frame i with its derived objects brought up to date, not forced, as
    // drawing it would.
    XJFrame* Updated(int i)
    {
        const XJFramePosition position = {0, i};
        c->UpdateCutPlanes(&position, false, nullptr);
        c->UpdateIsoSurfaces(&position, false, nullptr);
        return c->GetFrame(i);
    }
    float Area(const XJDisplayCutPlane& shown) const
    {
        float resultant = 0.0f, area = 0.0f;
        c->ComputeCutPlaneStatistics(shown, &resultant, &area, nullptr, nullptr, nullptr);
        return area;
    }
    // The mean x of the nodes of an iso-surface's parts: where the plane
    // x = value crosses the block.
    static double MeanX(const XJDisplayIsoSurface& shown)
    {
        double sum = 0.0;
        int count = 0;
        for (int p = 0; p < shown.GetNumParts(); ++p)
        {
            const XJNodes* nodes = XJDisplayNodes::GetNodes(shown.GetPart(p)->GetDisplayNodes());
            for (int n = 0; nodes && n < nodes->GetNumNodes(); ++n, ++count)
                sum += nodes->GetCoordinates()[n].x;
        }
        return count ? sum / count : -1.0;
    }

    corvex_test::TempFolder folder{"animation_sweeps"};
    NGView* view = nullptr;
    NGViewCase* c = nullptr;
};

TEST_F(AnimationSweeps, CutplaneFramesStepAlongTheUnitNormal)
{
    ASSERT_NE(OpenBlock(), nullptr) << Messages();
    ASSERT_EQ(Run("cutplane new"), 256u) << Messages();
    XJCutPlaneManager* planes = c->GetCutPlaneManager();
    ASSERT_EQ(planes->GetNumCutPlanes(), 1);
    // Across the face diagonal the slice narrows as the plane moves out:
    // 10 by (10 sqrt 2 - 2 d) at a distance d from the centre.
    const XJVector centre(5.0f, 5.0f, 5.0f);
    planes->SetPosition(0, centre);
    planes->SetNormal(0, XJVector(3.0f, 3.0f, 0.0f)); // not of unit length
    const int before = planes->GetCutPlane(0)->GetModificationCount();

    const std::string log = folder.Path("sweep.pxc");
    ASSERT_EQ(Run("log \"" + log + "\""), 256u) << Messages();
    ASSERT_EQ(Run("animation cutplane cutting, 5, 0.1"), 256u) << Messages();
    ASSERT_EQ(Run("nolog"), 256u) << Messages();
    std::ifstream in(log);
    const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(logged.find("animation cutplane cutting, 5, 0.100000"), std::string::npos) << logged;
    EXPECT_TRUE(Said("Cutplane animation setup complete")) << Messages();
    // The manager's plane is the one it was.
    EXPECT_EQ(planes->GetCutPlane(0)->GetModificationCount(), before);
    ASSERT_EQ(c->GetNumFrames(), 5);
    XJAnimationControl* control = view->GetAnimationControl();
    EXPECT_EQ(control->GetNumAnimationFrames(), 5);
    EXPECT_TRUE(control->IsAnimationRunning());
    EXPECT_EQ(control->GetCutPlaneIndex(), 0);
    EXPECT_FLOAT_EQ(control->GetCutPlaneDistance(), 0.1f);
    EXPECT_EQ(control->GetCutPlaneNumFrames(), 5);
    EXPECT_TRUE(view->IsCutplaneAnimation());

    const float u = 1.0f / std::sqrt(2.0f);
    float last = 0.0f;
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        const XJFrame* frame = Updated(i);
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->GetNumDisplayCutPlanes(), 1);
        const XJDisplayCutPlane& shown = *frame->GetDisplayCutPlane(0);
        const XJVector p = shown.GetCutPlane().GetPosition();
        const float d = 0.1f * float(i);
        EXPECT_NEAR(p.x, 5.0f + d * u, 1e-5f);
        EXPECT_NEAR(p.y, 5.0f + d * u, 1e-5f);
        EXPECT_NEAR(p.z, 5.0f, 1e-5f);
        // Each step of 0.1 takes 2 off the slice.
        const float area = Area(shown);
        EXPECT_NEAR(area, 10.0f * (10.0f * std::sqrt(2.0f) - 2.0f * d), 0.5f);
        if (i > 0)
        {
            EXPECT_NEAR(last - area, 2.0f, 0.02f);
        }
        last = area;
    }
    // A model generated again (another fringe result) still has the plane:
    // the sweep is made again over it, its planes where they were, and
    // runs on.
    ASSERT_TRUE(control->SetCurrentAnimationFrame(3));
    ASSERT_EQ(Run("result fringes Pressure"), 256u) << Messages();
    ASSERT_EQ(c->GetNumFrames(), 5);
    EXPECT_EQ(control->GetNumAnimationFrames(), 5);
    EXPECT_EQ(control->GetCutPlaneNumFrames(), 5);
    EXPECT_TRUE(view->IsCutplaneAnimation());
    EXPECT_TRUE(control->IsAnimationRunning());
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        const XJFrame* frame = Updated(i);
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->GetNumDisplayCutPlanes(), 1);
        const XJVector p = frame->GetDisplayCutPlane(0)->GetCutPlane().GetPosition();
        EXPECT_NEAR(p.x, 5.0f + 0.1f * float(i) * u, 1e-5f);
    }
    ClearMessages();
    EXPECT_EQ(Run("animation cutplane nothing, 5, 0.1"), 16u);
    EXPECT_TRUE(Said("Cutplane \"nothing\" not found.")) << Messages();
}

TEST_F(AnimationSweeps, IsosurfaceFramesStepThroughTheValues)
{
    ASSERT_NE(OpenBlock(), nullptr) << Messages();
    ASSERT_EQ(Run("result fringes Pressure"), 256u) << Messages();
    ASSERT_EQ(Run("isosurface new"), 256u) << Messages();
    XJIsoSurfaceManager* surfaces = c->GetIsoSurfaceManager();
    ASSERT_EQ(surfaces->GetNumIsoSurfaces(), 1);
    surfaces->SetIsoValue(0, 1.0f);

    ASSERT_EQ(Run("animation isosurface iso, 3, 2, 8"), 256u) << Messages();
    ASSERT_EQ(c->GetNumFrames(), 3);
    EXPECT_EQ(view->GetAnimationControl()->GetNumAnimationFrames(), 3);
    EXPECT_TRUE(view->GetAnimationControl()->IsAnimationRunning());
    EXPECT_FALSE(view->IsCutplaneAnimation());
    // Frame 0 keeps the surface as it is; the others run from 2 to 8.
    const float values[3] = {1.0f, 5.0f, 8.0f};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const XJFrame* frame = Updated(i);
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->GetNumDisplayIsoSurfaces(), 1);
        const XJDisplayIsoSurface& shown = *frame->GetDisplayIsoSurface(0);
        EXPECT_FLOAT_EQ(shown.GetIsoSurface().GetIsoValue(), values[i]);
        EXPECT_NEAR(MeanX(shown), values[i], 1e-4);
    }
}

// What each sweep refuses, with the message and the case's frames kept.
TEST_F(AnimationSweeps, RefusalsLeaveTheFrames)
{
    ASSERT_NE(OpenBlock(), nullptr) << Messages();
    ASSERT_EQ(Run("cutplane new"), 256u) << Messages();
    ASSERT_EQ(Run("isosurface new"), 256u) << Messages();
    const struct
    {
        const char* line;
        const char* message;
    } cases[] = {
        {"animation cutplane cutting, 1, 0.1", "Illegal number of steps specified"},
        {"animation cutplane plane9, 3, 0.1", "Cutplane \"plane9\" not found."},
        {"animation isosurface iso, 1, 0, 1", "Illegal number of steps specified"},
        {"animation isosurface cutting, 3, 0, 1", "Isosurface \"cutting\" not found."},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.line);
        ClearMessages();
        EXPECT_EQ(Run(row.line), 16u);
        EXPECT_TRUE(Said(row.message)) << Messages();
        EXPECT_EQ(c->GetNumFrames(), 1);
        EXPECT_FALSE(view->IsCutplaneAnimation());
    }
    // Missing or unreadable parameters are the parser's refusals.
    for (const char* line : {"animation cutplane cutting, 3", "animation cutplane cutting, x, 1",
                             "animation isosurface iso, 3, 0"})
        EXPECT_EQ(Run(line), 16u) << line;
    EXPECT_EQ(c->GetNumFrames(), 1);
}

} // namespace test_animation_sweeps
