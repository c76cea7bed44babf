// Framing the model ("view frame"): after the fit every corner of a tall, a
// wide and a deep box lies inside the view volume the draw pass would set
// up (sides, near and far), in perspective and parallel projection, with
// and without zooming, also after the camera was turned by 90 degrees.
#include "XJONavigation.h"
#include "XJOView.h"

#include "OneQuadFrameSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace test_view_frame_fit
{

const float kHalfPi = 1.5707964f;

struct Box
{
    const char* name;
    XJVector lo, hi;
};

// Two quads, at the front and the back of the box: the view's box is the box.
void AddBox(XJView& view, const Box& b)
{
    for (float z : {b.lo.z, b.hi.z})
        view.AddFrameSet(one_quad_frame_set::MakeOneQuadFrameSet(
            {XJVector(b.lo.x, b.lo.y, z), XJVector(b.hi.x, b.lo.y, z), XJVector(b.hi.x, b.hi.y, z),
             XJVector(b.lo.x, b.hi.y, z)}));
}

// What lies outside the volume glFrustum or glOrtho would get from the view
// (its extents over the zoom factor, its near and far distances); empty
// when every corner is inside.
std::string Outside(XJView& view, const Box& b)
{
    XJNavigationHandler* nav = view.GetNavigationHandler();
    const float* e = view.GetFrustumExtents();
    const float zoom = nav->GetZoomFactor();
    float n = 0.0f, f = 0.0f;
    view.GetClipDistances(&n, &f);
    std::ostringstream out;
    for (int c = 0; c < 8; ++c)
    {
        XJVector p((c & 1) ? b.hi.x : b.lo.x, (c & 2) ? b.hi.y : b.lo.y, (c & 4) ? b.hi.z : b.lo.z);
        p.TransformPoint(nav->GetNavigationMatrixConst());
        const float depth = -p.z;
        const float tol = 1e-4f;
        float x = p.x, y = p.y;
        if (view.IsPerspectiveProjection())
        {
            if (depth <= 0.0f)
            {
                out << "corner " << c << " behind the eye; ";
                continue;
            }
            x *= n / depth;
            y *= n / depth;
        }
        if (x < e[0] / zoom * (1 + tol) || x > e[2] / zoom * (1 + tol) ||
            y < e[1] / zoom * (1 + tol) || y > e[3] / zoom * (1 + tol))
            out << "corner " << c << " beside the view (" << x * zoom / e[2] << ", "
                << y * zoom / e[3] << "); ";
        if (depth < n * (1 - tol) || depth > f * (1 + tol))
            out << "corner " << c << " at depth " << depth << " outside " << n << ".." << f << "; ";
    }
    return out.str();
}

TEST(ViewFrameFit, EveryCornerIsInsideAfterTheFit)
{
    const Box boxes[] = {
        {"tall", XJVector(0, 0, 0), XJVector(1, 10, 1)},
        {"wide", XJVector(0, 0, 0), XJVector(10, 1, 1)},
        {"deep", XJVector(0, 0, 0), XJVector(1, 1, 10)},
    };
    struct Turn
    {
        const char* name;
        float angle;
        int axis;
    };
    const Turn turns[] = {{"no turn", 0.0f, -1}, {"turned about up", kHalfPi, 0},
                          {"turned about right", kHalfPi, 1}, {"rolled", kHalfPi, 2}};
    for (const Box& box : boxes)
        for (bool perspective : {true, false})
            for (const Turn& turn : turns)
                for (bool zoomOnly : {false, true})
                    for (int width : {200, 100})
                    {
                        XJView view(1);
                        view.SetViewport(0, 0, width, 300 - width);
                        AddBox(view, box);
                        view.SetPerspectiveProjection(!perspective, false);
                        view.SetPerspectiveProjection(perspective, false);
                        ASSERT_TRUE(view.ResetNavigation(false));
                        XJNavigationHandler* nav = view.GetNavigationHandler();
                        if (turn.axis >= 0)
                            nav->RotateAboutAxis(turn.angle, turn.axis);
                        nav->FitView(zoomOnly, 1.0f);
                        std::ostringstream what;
                        what << box.name << (perspective ? " perspective " : " parallel ")
                             << turn.name << (zoomOnly ? " zoom" : " move") << " " << width
                             << "x" << 300 - width;
                        EXPECT_EQ(Outside(view, box), "") << what.str();
                        // Framing a framed view changes nothing.
                        XJVector eye, again;
                        ASSERT_TRUE(nav->GetEyeVrpUp(&eye, nullptr, nullptr));
                        const float zoom = nav->GetZoomFactor();
                        nav->FitView(zoomOnly, 1.0f);
                        ASSERT_TRUE(nav->GetEyeVrpUp(&again, nullptr, nullptr));
                        EXPECT_NEAR(nav->GetZoomFactor(), zoom, 1e-3f * zoom) << what.str();
                        EXPECT_NEAR((again - eye).GetLength(), 0.0f, 1e-3f) << what.str();
                    }
}

// A camera inside the model (walked in, or a view reference point set on
// it) backs off: nothing lies behind the eye or in front of the near plane.
TEST(ViewFrameFit, AnEyeInsideTheModelBacksOff)
{
    const Box box{"cube", XJVector(0, 0, 0), XJVector(4, 4, 4)};
    for (bool perspective : {true, false})
        for (bool zoomOnly : {false, true})
        {
            XJView view(1);
            view.SetViewport(0, 0, 200, 100);
            AddBox(view, box);
            view.SetPerspectiveProjection(!perspective, false);
            view.SetPerspectiveProjection(perspective, false);
            ASSERT_TRUE(view.ResetNavigation(false));
            XJNavigationHandler* nav = view.GetNavigationHandler();
            ASSERT_TRUE(nav->SetEyeVrpUp(XJVector(2, 2, 3), XJVector(2, 2, 0), XJVector(0, 1, 0)));
            nav->FitView(zoomOnly, 1.0f);
            EXPECT_EQ(Outside(view, box), "") << perspective << zoomOnly;
        }
}

// Seen from close by, a wide box spans large angles: the zoom must come
// from their tangents, not from the angles shared out by the aspect.
TEST(ViewFrameFit, AWideBoxSeenFromCloseByFitsByZooming)
{
    const Box box{"wide", XJVector(0, 0, 0), XJVector(10, 1, 1)};
    for (int width : {200, 300, 100})
    {
        XJView view(1);
        view.SetViewport(0, 0, width, 100);
        AddBox(view, box);
        ASSERT_TRUE(view.ResetNavigation(false));
        XJNavigationHandler* nav = view.GetNavigationHandler();
        ASSERT_TRUE(nav->SetEyeVrpUp(XJVector(5, 0.5f, 4), XJVector(5, 0.5f, 0.5f), XJVector(0, 1, 0)));
        nav->FitView(true, 1.0f);
        EXPECT_EQ(Outside(view, box), "") << width;
    }
}

} // namespace test_view_frame_fit
