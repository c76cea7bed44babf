// The locators' steps that read the view they are dragged in: kept apart
// so the locators themselves do not depend on the view.
#include "XJOLocator.h"

#include "XJOBoundingBox.h"
#include "XJODrawContext.h"
#include "XJONavigation.h"
#include "XJOPick.h"
#include "XJOQuaternion.h"
#include "XJOView.h"

#include <cfloat>
#include <cmath>

namespace xjview_locator_drags
{
// Parallel projection has no angle of its own: the scale of a 40 degree view.
const float kParallelTan = 0.36397022f;
} // namespace xjview_locator_drags

// Returns null for a null view. The pointer comes straight from the view, so the caller must test
// it before reading a width or height.
const int* XJOrientedPointLocator::ViewportSize(XJView* view)
{
    return view ? view->GetViewportSize() : nullptr;
}

// Leaves the extent untouched on failure, so a caller that ignores the result needs a value of its
// own in it beforehand.
bool XJOrientedPointLocator::ViewExtent(XJView* view, float* extent)
{
    XJBoundingBox box;
    if (!view || !view->GetBoundingBox(&box, true, true, false))
        return false;
    *extent = box.GetMaxExtent();
    return true;
}

// Gives the screen's axes in model space and the model length of one pixel at the depth of
// m_position. At depth 100, with a 40 degree field of view and a view 500 pixels high, that is 100
// * 2 * 0.364 / 500, about 0.146 per pixel. Translate multiplies mouse steps by it.
bool XJOrientedPointLocator::ScreenScale(XJView* view, XJVector& xs, XJVector& ys, XJVector& zs,
                                         float& scale) const
{
    if (!view || !view->GetNavigationHandler())
        return false;
    const XJMatrix4 M = view->GetNavigationHandler()->GetNavigationMatrixConst();
    XJMatrix4 inverse;
    if (!M.GetInverse(inverse))
        return false;
    xs.Set(1.0f, 0.0f, 0.0f);
    ys.Set(0.0f, 1.0f, 0.0f);
    zs.Set(0.0f, 0.0f, 1.0f);
    xs.TransformVector(inverse);
    ys.TransformVector(inverse);
    zs.TransformVector(inverse);
    // The inverse matrix may carry a scale. Unit axes keep it out of both the depth below and the
    // distances that Translate adds.
    xs.Normalize();
    ys.Normalize();
    zs.Normalize();
    const XJDrawContext* context = view->GetDrawContextConst();
    const XJVector eye = context ? context->GetEyePosition() : XJVector(0.0f, 0.0f, 0.0f);
    const float depth = std::fabs((eye - m_position).Dot(zs));
    const float t = view->IsPerspectiveProjection()
                        ? std::tan(view->GetFieldOfView() * 3.1415927f / 180.0f * 0.5f)
                        : xjview_locator_drags::kParallelTan;
    const int height = view->GetViewportSize()[1];
    // A view without height gives scale 0 and still succeeds, so a drag then moves by nothing
    // instead of dividing by zero.
    scale = height > 0 ? depth * 2.0f * t / float(height) : 0.0f;
    return true;
}

// Turns the step from m_lastMouse to the new mouse position into a trackball rotation about the
// locator's place on screen. The result is the identity when the view, its navigation handler or
// its size is missing.
void XJOrientedPointLocator::ComputeRotation(XJView* view, int x, int windowY, XJMatrix4& out)
{
    out.SetIdentity();
    if (!view || !view->GetNavigationHandler())
        return;
    const int W = view->GetViewportSize()[0], H = view->GetViewportSize()[1];
    if (W <= 0 || H <= 0)
        return;
    int c[2] = {0, 0};
    if (const XJDrawContext* context = view->GetDrawContextConst())
    {
        int w[2];
        if (context->WorldToWindow(m_position, w, nullptr))
        {
            c[0] = w[0];
            c[1] = w[1];
        }
    }
    // Each axis is tested alone: a locator that projects left of the window but at a visible
    // height turns about the middle column and keeps its own row.
    if (c[0] < 0 || c[0] > W)
        c[0] = W / 2;
    if (c[1] < 0 || c[1] > H)
        c[1] = H / 2;
    // Offsets from the centre become fractions of half the window: with W 800 and the centre at
    // 400, a mouse at 500 gives 2 * 100 / 800 = 0.25. With a centre at 100, a mouse at 700 gives
    // 1.5, which the clamp below holds to 1.
    float p[4] = {2.0f * float(m_lastMouse.first - c[0]) / float(W),
                  2.0f * float(m_lastMouse.second - c[1]) / float(H),
                  2.0f * float(x - c[0]) / float(W), 2.0f * float(windowY - c[1]) / float(H)};
    for (float& v : p)
        XJClampFloat(v, -1.0f, 1.0f);
    XJQuaternion q;
    const XJMatrix4 M = view->GetNavigationHandler()->GetNavigationMatrixConst();
    XJTrackball(q, M, p[0], p[1], p[2], p[3], 1.0f);
    out.SetRotation(q);
}

// False means that no scale could be had. True means the drag was handled, even where a refused
// step leaves m_position as it was. ScreenScale also guarantees a view and a navigation handler
// for the code after it.
bool XJPlaneLocator::Translate(XJView* view, int x, int windowY, bool inScreenPlane)
{
    XJVector xs, ys, zs;
    float s = 0.0f;
    if (!ScreenScale(view, xs, ys, zs, s))
        return false;
    if (!inScreenPlane)
    {
        m_position += m_zAxis * (float(windowY - m_lastMouse.second) * s);
        return true;
    }
    // The candidate only serves to find the pixel to aim at, since it generally lies off the
    // plane. The ray through that pixel is then cut with the plane through m_position whose normal
    // is m_zAxis.
    const XJVector candidate = m_position + xs * (float(x - m_lastMouse.first) * s) +
                               ys * (float(windowY - m_lastMouse.second) * s);
    const XJDrawContext* context = view->GetDrawContextConst();
    const int W = view->GetViewportSize()[0], H = view->GetViewportSize()[1];
    int w[2];
    if (!context || !context->WorldToWindow(candidate, w, nullptr) || w[0] < 0 || w[0] >= W ||
        w[1] < 0 || w[1] >= H)
        return true;
    // Window rows count from the bottom and the pick ray wants them from the top: with H 600, row
    // 150 becomes 450.
    const int widget[2] = {w[0], H - w[1]};
    XJRaySpecification ray;
    if (!view->ComputePickRay(widget, ray, true))
        return true;
    const XJVectorD n(m_zAxis.x, m_zAxis.y, m_zAxis.z);
    const XJVectorD d(ray.rayVect.x, ray.rayVect.y, ray.rayVect.z);
    const double denominator = n.Dot(d);
    // A ray parallel to the plane never meets it, and the division below would give no usable
    // distance.
    if (std::fabs(denominator) < 1e-60)
        return true;
    const XJVectorD o(ray.rayPoint.x, ray.rayPoint.y, ray.rayPoint.z);
    const XJVectorD p(m_position.x, m_position.y, m_position.z);
    const double t = n.Dot(p - o) / denominator;
    const XJVectorD hitD = o + d * t;
    const XJVector hit(float(hitD.x), float(hitD.y), float(hitD.z));
    double depth = 0.0;
    // The hit is projected again because a plane seen nearly edge on can put it very far away.
    // Writing the test as !(depth < 1.0) also turns down a NaN depth.
    if (!context->WorldToWindow(hit, w, &depth) || !(depth < 1.0) || w[0] < 0 || w[0] >= W ||
        w[1] < 0 || w[1] >= H)
        return true;
    m_position = hit;
    return true;
}

void XJBoxLocator::BeginDrag(XJView* view, int x, int y, const XJMatrix4* matrix)
{
    m_iPickedCorner = -1;
    XJRaySpecification ray;
    const int widget[2] = {x, y};
    if (view && view->GetDrawContext() && view->ComputePickRay(widget, ray, true))
    {
        float t = 0.0f;
        int corner = -1;
        // PickCorner may leave the hit unset. FLT_MAX is about 3.4e38, so a coordinate still
        // holding it fails the 2.99e38 test below and the corner is not taken.
        XJVector hit(FLT_MAX, FLT_MAX, FLT_MAX);
        if (PickCorner(view->GetDrawContext(), ray.rayPoint, ray.rayVect, &t, &corner, &hit) &&
            corner >= 0 && !(hit.x > 2.99e38f || hit.y > 2.99e38f || hit.z > 2.99e38f))
        {
            m_iPickedCorner = corner;
            XJVector corners[8];
            m_box.GetCornersAndFaces(corners, nullptr, nullptr);
            // The handle has to sit on the picked corner before its own BeginDrag runs, since its
            // scale and rotation are worked out from m_position.
            m_cornerHandle.m_position = corners[corner];
        }
    }
    if (m_iPickedCorner < 0)
        XJOrientedPointLocator::BeginDrag(view, x, y, matrix);
    else
        m_cornerHandle.BeginDrag(view, x, y, matrix);
}
