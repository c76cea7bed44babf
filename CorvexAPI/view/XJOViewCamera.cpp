// The camera side of the view: viewport, view volume, clipping distances and
// fitting them to what the view shows. Changes only mark the projection; the
// draw pass applies it.
#include "XJOBoundingBox.h"
#include "XJODrawContext.h"
#include "XJOFrameSet.h"
#include "XJONavigation.h"
#include "XJOPlane.h"
#include "XJOTolerance.h"
#include "XJOValueTypes.h"
#include "XJOView.h"

#include <cfloat>
#include <algorithm>
#include <cmath>
#include <utility>

namespace xjview_camera
{
const float kPi = 3.1415927f;
// Clip distances above this mean "leave the current one"; FLT_MAX, about 3.4e38, lies above it and
// so works as that marker in SetClipDistances.
const float kKeepValue = 2.99e38f;
// tan(20 degrees): the default 40-degree vertical field of view.
const float kTanHalfDefaultAngle = 0.36397022f;

// The fallback of 1 keeps distances derived from the size positive: a box shrunk to a point still
// gives near 0.01 and far 8.
float LargestSideOrOne(const XJBoundingBox& box)
{
    const float size = box.GetMaxExtent();
    return size > 0.0f ? size : 1.0f;
}
} // namespace xjview_camera

// Returns 1 when something changed and 0 when the rectangle is already set, in which case no flag
// is touched.
int XJView::SetViewport(int x, int y, int width, int height)
{
    if (m_aiViewport[0] == x && m_aiViewport[1] == y && m_aiViewport[2] == width &&
        m_aiViewport[3] == height)
        return 0;
    // Must be worked out before the members are overwritten. A pure move leaves the view volume
    // alone.
    const bool resized = m_aiViewport[2] != width || m_aiViewport[3] != height;
    m_aiViewport[0] = x;
    m_aiViewport[1] = y;
    m_aiViewport[2] = width;
    m_aiViewport[3] = height;
    m_bViewportDirty = true;
    UpdatePlotViewports();
    if (resized && width != 0 && height != 0)
    {
        // Keep the vertical extent, so a resize never zooms.
        const float top = m_afFrustum[3];
        // With top 0.5, a viewport of 800 by 400 gives right 1.0. The new volume is symmetric
        // about the line of sight, whatever the left and right extents were before.
        const float right = top * static_cast<float>(width) / static_cast<float>(height);
        m_afFrustum[0] = -right;
        m_afFrustum[1] = -top;
        m_afFrustum[2] = right;
        m_bProjectionDirty = true;
    }
    return 1;
}

// A zero height gives 1, but a zero width gives 0, so callers that scale extents by the ratio test
// both sides first.
float XJView::GetAspectRatio() const
{
    if (m_aiViewport[3] == 0)
        return 1.0f;
    return static_cast<float>(m_aiViewport[2]) / static_cast<float>(m_aiViewport[3]);
}

void XJView::SetPerspectiveProjection(bool perspective, bool redraw)
{
    if (m_bPerspective == perspective)
        return;
    m_bPerspective = perspective;
    // Set here as well because ResetNavigation leaves the flag alone when there is nothing to fit.
    m_bProjectionDirty = true;
    // The other kind of volume needs other extents: refit.
    ResetNavigation(redraw);
}

// These are the extents before zoom, measured on the near plane in perspective; SetupProjection
// divides them by the zoom factor when it draws.
void XJView::GetFrustumExtents(XJRectF& extents) const
{
    extents.Set(m_afFrustum[0], m_afFrustum[1], m_afFrustum[2], m_afFrustum[3]);
}

void XJView::SetFrustumExtents(const XJRectF& extents)
{
    m_afFrustum[0] = extents.x1;
    m_afFrustum[1] = extents.y1;
    m_afFrustum[2] = extents.x2;
    m_afFrustum[3] = extents.y2;
    m_bProjectionDirty = true;
}

bool XJView::SetFrustum(const XJRectF& extents, float nearDistance, float farDistance)
{
    // The comparisons are written negated so that a NaN fails them and is rejected along with
    // wrongly ordered values.
    if (!(nearDistance > 0.0f) || !(farDistance > 0.0f) || !(farDistance > nearDistance) ||
        !(extents.x1 < extents.x2) || !(extents.y1 < extents.y2))
        return false;
    if (nearDistance == m_fNear && farDistance == m_fFar && extents.x1 == m_afFrustum[0] &&
        extents.y1 == m_afFrustum[1] && extents.x2 == m_afFrustum[2] &&
        extents.y2 == m_afFrustum[3])
        return true;
    m_fNear = nearDistance;
    m_fFar = farDistance;
    SetFrustumExtents(extents);
    return true;
}

// Sets a symmetric volume from a vertical angle, but does not switch the view to perspective;
// m_bPerspective stays as it is. Returns 0 and changes nothing on rejected input.
int XJView::SetPerspective(float nearDistance, float farDistance, float fieldOfViewDegrees)
{
    if (!(nearDistance > 0.0f) || !(farDistance > nearDistance) || !(fieldOfViewDegrees > 0.0f))
        return 0;
    const float aspect = m_aiViewport[2] != 0 && m_aiViewport[3] != 0 ? GetAspectRatio() : 1.0f;
    // Dividing by 360 rather than 180 gives half the angle in radians. Near 1 and 90 degrees give
    // h = 1, so an aspect of 2 yields extents of -2, -1, 2, 1.
    const float h = nearDistance * std::tan(fieldOfViewDegrees * xjview_camera::kPi / 360.0f);
    const float extents[4] = {-h * aspect, -h, h * aspect, h};
    bool changed = nearDistance != m_fNear || farDistance != m_fFar;
    for (int i = 0; i < 4; ++i)
        if (extents[i] != m_afFrustum[i])
        {
            m_afFrustum[i] = extents[i];
            changed = true;
        }
    m_fNear = nearDistance;
    m_fFar = farDistance;
    if (changed)
        m_bProjectionDirty = true;
    return 1;
}

int XJView::SetFieldOfView(float degrees)
{
    return SetPerspective(m_fNear, m_fFar, degrees);
}

// Doubles the angle between the line of sight and the left or top edge, so the result describes a
// symmetric volume. The zoom factor is not taken into account. An edge on the wrong side of the
// axis, or on it, gives 0.
float XJView::GetFieldOfView(float* horizontalDegrees) const
{
    const float toDegrees = 180.0f / xjview_camera::kPi;
    if (horizontalDegrees)
        *horizontalDegrees =
            m_afFrustum[0] < 0.0f ? 2.0f * std::atan(-m_afFrustum[0] / m_fNear) * toDegrees : 0.0f;
    if (!(m_afFrustum[3] > 0.0f))
        return 0.0f;
    return 2.0f * std::atan(m_afFrustum[3] / m_fNear) * toDegrees;
}

void XJView::GetClipDistances(float* nearDistance, float* farDistance) const
{
    if (nearDistance)
        *nearDistance = m_fNear;
    if (farDistance)
        *farDistance = m_fFar;
}

// Replaces the marker values first, so the order check runs on the pair that will really be
// stored. Returns 0 with nothing changed if that pair is not 0 < near < far.
int XJView::SetClipDistances(float nearDistance, float farDistance)
{
    if (nearDistance > xjview_camera::kKeepValue)
        nearDistance = m_fNear;
    if (farDistance > xjview_camera::kKeepValue)
        farDistance = m_fFar;
    if (!(nearDistance > 0.0f) || !(nearDistance < farDistance))
        return 0;
    bool changed = nearDistance != m_fNear || farDistance != m_fFar;
    // Moving near from 1 to 2 turns a top of 0.36 into 0.72, and top / near stays 0.36. Parallel
    // extents do not depend on the near distance and are left alone.
    if (m_bPerspective)
    {
        // Scale the volume with the near plane so the angle stays.
        const float scale = m_fNear > 0.0f ? nearDistance / m_fNear : 1.0f;
        for (float& e : m_afFrustum)
        {
            const float scaled = e * scale;
            if (scaled != e)
                changed = true;
            e = scaled;
        }
    }
    m_fNear = nearDistance;
    m_fFar = farDistance;
    if (changed)
        m_bProjectionDirty = true;
    return 1;
}

// These are the distances FitToBoundingBox sets for a scene of size 1 before it extends the far
// plane.
bool XJView::IsDefaultClipping() const
{
    return XJFloatEqual(m_fNear, 0.01f) && XJFloatEqual(m_fFar, 8.0f);
}

// Joins the boxes of both lists, yet an empty main list gives false even if the synchronised list
// has entries.
bool XJView::GetBoundingBox(XJBoundingBox* box, bool frameSetFlag, bool applyModelScaling,
                            bool includeMirrors) const
{
    if (!box || m_frameSets.GetNumItems() == 0)
        return false;
    bool found = false;
    const XJViewFrameSetArray* lists[2] = {&m_frameSets, &m_syncFrameSets};
    for (const XJViewFrameSetArray* list : lists)
        for (int i = 0; i < list->GetNumItems(); ++i)
        {
            const XJFrameSet* frameSet = (*list)[i];
            XJBoundingBox frameSetBox;
            if (!frameSet ||
                !frameSet->GetBoundingBox(frameSetBox, 0, false, frameSetFlag, includeMirrors))
                continue;
            // The reset waits for the first usable box, so the caller's box keeps its contents
            // when the result is false.
            if (!found)
                box->Reset();
            box->Include(frameSetBox);
            found = true;
        }
    // Scaling is applied once to the joined box, not to each part.
    if (found && applyModelScaling && HasModelScaling())
    {
        XJMatrix4 scale;
        GetModelScaleMatrix(scale);
        box->Transform(scale);
    }
    return found;
}

namespace xjview_camera
{
// top: in, the extent the fit gives; out, what the box needs.
void TakeInWholeBox(XJNavigationHandler& navigation, bool perspective, float nearDistance,
                    float& farDistance, const XJBoundingBox& box, float aspect, float& top)
{
    // The volume keeps its angle (perspective) or scale (parallel) as long
    // as every corner of the box lies inside; otherwise the eye backs off
    // along the line of sight (perspective) or the volume widens (parallel).
    // A box turned towards the eye would have its near corners cut off.
    XJNavigationState state = navigation.GetNavigationState();
    const XJVector& eye = state.GetEyePoint();
    XJVector dir = state.GetViewDirection();
    // Without a usable direction, or with an up vector parallel to it, no camera axes can be
    // built; top and far distance then keep the caller's values.
    if (!dir.Normalize())
        return;
    XJVector right = dir.Cross(state.GetUpVector());
    if (!right.Normalize())
        return;
    // Recomputed from the other two axes, so it is perpendicular to the line of sight even if the
    // stored up vector is tilted.
    const XJVector up = right.Cross(dir);
    float zoom = navigation.GetZoomFactor();
    if (!(zoom > 0.0f))
        zoom = 1.0f;
    const double margin = 1.02;
    // Division by zoom matches what SetupProjection does: at zoom 2 only half the height is
    // visible, so the eye must stand further back to see the same box.
    const double tanHalfH = perspective ? double(top) / zoom / nearDistance : 0.0;
    const double tanHalfW = tanHalfH * aspect;
    double back = 0.0; // how far the eye moves back
    double deepest = -DBL_MAX;
    double neededTop = top;
    XJVector corners[8];
    box.GetCorners(corners);
    for (const XJVector& corner : corners)
    {
        // Depth is measured along the line of sight and is negative behind the eye. The sideways
        // offsets are absolute because the volume is symmetric.
        const XJVector v = corner - eye;
        const double depth = v.Dot(dir);
        const double x = std::fabs(double(v.Dot(right)));
        const double y = std::fabs(double(v.Dot(up)));
        deepest = std::max(deepest, depth);
        // In front of the near plane in both projections.
        back = std::max(back, double(nearDistance) * margin - depth);
        // In perspective a corner is inside once its depth reaches offset / tangent. With y = 1,
        // tangent 0.5 and depth 1.5, the eye backs off 1 / 0.5 * 1.02 - 1.5 = 0.54. Backing off
        // changes no sizes in parallel projection, so there the extent grows, multiplied by zoom
        // to cancel the later division.
        if (perspective && tanHalfW > 0.0 && tanHalfH > 0.0)
            back = std::max(back, std::max(x / tanHalfW, y / tanHalfH) * margin - depth);
        else if (!perspective && aspect > 0.0f)
            neededTop = std::max(neededTop, std::max(x / aspect, y) * zoom * margin);
    }
    top = float(neededTop);
    if (back > 0.0)
    {
        state.Set(eye - dir * float(back), state.GetReferencePoint(), state.GetUpVector());
        navigation.SetNavigationState(state);
    }
    // The far plane must not cut off what the eye backed off for.
    const double farthest = (deepest + back) * margin;
    if (farthest > farDistance)
        farDistance = float(farthest);
}
} // namespace xjview_camera

// Fits the volume to the scene along the present line of sight, and may move the eye back. Without
// frame sets or a box it returns false and changes nothing.
bool XJView::FitToBoundingBox(bool redraw, bool resetClipping)
{
    XJBoundingBox box;
    if (m_frameSets.GetNumItems() == 0 || !GetBoundingBox(&box, true, true, false))
        return false;
    const float size = xjview_camera::LargestSideOrOne(box);
    if (resetClipping)
    {
        // Comes before the extents, since the perspective top below is a multiple of m_fNear. Size
        // 10 gives near 0.1 and far 80.
        m_fFar = 8.0f * size;
        m_fNear = 0.01f * size;
    }
    const float aspect = m_aiViewport[2] != 0 && m_aiViewport[3] != 0 ? GetAspectRatio() : 1.0f;
    // For size 10, perspective gives 0.364 * 0.1 = 0.0364. The parallel half height is 10 / 1.83 =
    // 5.46, a little over half the size, and carries the zoom factor so that the drawn scale does
    // not depend on it.
    const float top = m_bPerspective ? xjview_camera::kTanHalfDefaultAngle * m_fNear
                                     : size / 1.83f * m_pNavigationHandler->GetZoomFactor();
    float fittedTop = top;
    // m_fFar is passed by reference and may be enlarged here, even when resetClipping is false.
    if (box.IsValid())
        xjview_camera::TakeInWholeBox(*m_pNavigationHandler, m_bPerspective, m_fNear, m_fFar, box,
                                      aspect, fittedTop);
    m_afFrustum[0] = -fittedTop * aspect;
    m_afFrustum[1] = -fittedTop;
    m_afFrustum[2] = fittedTop * aspect;
    m_afFrustum[3] = fittedTop;
    m_fSceneSize = box.IsValid() ? box.GetMaxExtent() : FLT_MAX;
    m_bProjectionDirty = true;
    if (redraw)
        RequestRedraw(false);
    return true;
}

bool XJView::ResetNavigation(bool redraw)
{
    // Cleared even when there turns out to be nothing to fit.
    m_pNavigationHandler->SetResetFlag(false);
    XJBoundingBox box;
    bool fitted = false;
    if (m_frameSets.GetNumItems() != 0 && GetBoundingBox(&box, true, true, true) && box.IsValid())
    {
        const XJVector c = box.GetCenter();
        const float s = box.GetMaxExtent();
        XJNavigationState state;
        // The eye looks down the negative z axis with y up. For a cube of side 10 it stands 20
        // from the centre, 15 from the near face; that face needs 5 / 0.364 * 1.02 = 14.0, so at
        // an aspect of 1 or more the fit need not back off.
        state.Set(c + XJVector(0.0f, 0.0f, 2.0f * s), c, XJVector(0.0f, 1.0f, 0.0f));
        m_pNavigationHandler->SetNavigationState(state);
        m_pNavigationHandler->SetRotationPoint(c, 0);
        m_pNavigationHandler->SetZoomFactor(1.0f);
        // Runs last because the fit reads the camera state and zoom factor set above.
        fitted = FitToBoundingBox(false, true);
    }
    if (redraw)
        RequestRedraw(false);
    return fitted;
}

int XJView::ZoomToRectangle(const XJRectF& window)
{
    const int width = m_aiViewport[2];
    const int height = m_aiViewport[3];
    if (width < 1 || height < 1)
        return 0;
    // Window pixels with y downward into fractions of the viewport.
    float left = window.x1 / float(width);
    float right = window.x2 / float(width);
    float bottom = (float(height) - window.y2) / float(height);
    float top = (float(height) - window.y1) / float(height);
    // Swapping lets the rectangle be given from any corner.
    if (left > right)
        std::swap(left, right);
    if (bottom > top)
        std::swap(bottom, top);
    const float fw = right - left;
    const float fh = top - bottom;
    if (!(fw > 0.0f) || !(fh > 0.0f))
        return 0;
    const float z = m_pNavigationHandler->GetZoomFactor();
    // Full extents at zoom 1; dividing by z below gives the part visible now, so z has to be read
    // before the new zoom is set.
    const float W = m_afFrustum[2] - m_afFrustum[0];
    const float H = m_afFrustum[3] - m_afFrustum[1];
    // The rectangle centre's offset from the viewport centre.
    const float mx = (fw * 0.5f + left) - 0.5f;
    const float my = (fh * 0.5f + bottom) - 0.5f;
    XJMatrix4 m = m_pNavigationHandler->GetNavigationMatrix();
    if (!m_bPerspective)
    {
        // The world shifts opposite to the offset. With mx = 0.25, W = 4 and z = 2 it moves by
        // -0.5, a quarter of the visible width of 2.
        m.Translate(-mx * W / z, -my * H / z, 0.0f);
    }
    else
    {
        // The offset on the near plane over the near distance is the tangent of the turn.
        const float ax = std::atan(mx * (W / z) / m_fNear);
        const float ay = std::atan(my * (H / z) / m_fNear);
        // The angles turn the camera towards the rectangle; the navigation
        // matrix turns the world, so the inverse rotations apply.
        m.RotateInverse(0.0f, 1.0f, 0.0f, -ax);
        m.RotateInverse(1.0f, 0.0f, 0.0f, ay);
    }
    m_pNavigationHandler->SetNavigationMatrix(m);
    const float viewportRatio = float(height) / float(width);
    m_pNavigationHandler->SetZoomFactor(fh / fw < viewportRatio ? z / fw : z / fh);
    m_bProjectionDirty = true;
    UpdateChangeStamp();
    return 1;
}

bool XJView::UpdateAutoClipping(XJFrameSet* frameSet)
{
    const XJNavigationState& state = m_pNavigationHandler->GetNavigationState();
    XJPlane eyePlane;
    eyePlane.SetFromPointAndNormal(state.GetEyePoint(), state.GetViewDirection());

    XJBoundingBox box;
    // A null frame set or one without a box leaves size at 1, and the distances fall back to 0.01
    // and 8.
    const bool haveBox = frameSet && frameSet->GetBoundingBox(box, 0, false, true, false);
    const float size = haveBox ? xjview_camera::LargestSideOrOne(box) : 1.0f;

    float lo = FLT_MAX;
    float hi = -FLT_MAX;
    if (haveBox && box.IsValid())
        for (int corner = 0; corner < 8; ++corner)
        {
            // The three bits of the index choose max or min per axis: corner 5 is max x, min y,
            // max z.
            const XJVector p((corner & 1) ? box.max.x : box.min.x,
                             (corner & 2) ? box.max.y : box.min.y,
                             (corner & 4) ? box.max.z : box.min.z);
            const float d = eyePlane.GetDistance(p);
            if (d == FLT_MAX)
                continue;
            lo = d < lo ? d : lo;
            hi = d > hi ? d : hi;
        }

    float nearDistance = 0.01f * size;
    float farDistance = 8.0f * size;
    // Skipped when the whole box lies behind the eye; the size-based distances then stand.
    if (lo <= hi && hi > 0.0f)
    {
        // One percent of the depth range keeps the outermost corners off the clipping planes: 10
        // to 20 becomes 9.9 to 20.1. A flat box seen square on has no depth range, so a tenth of
        // its size is used.
        float delta = 0.01f * (hi - lo);
        if (XJIsZero(delta))
            delta = 0.1f * size;
        lo -= delta;
        farDistance = hi + delta;
        // The eye is inside the box or very close to it, and a near distance must be positive.
        if (lo <= 0.0f)
            lo = farDistance / m_fFarNearRatio;
        // Caps far / near to preserve depth resolution, at the price of cutting off what is
        // closest. With a cap of 100, far 50 and lo 0.1, near becomes 0.5.
        nearDistance = farDistance / lo > m_fFarNearRatio ? farDistance / m_fFarNearRatio : lo;
    }
    if (nearDistance >= farDistance)
        nearDistance = farDistance / m_fFarNearRatio;
    return SetClipDistances(nearDistance, farDistance) != 0;
}

bool XJView::SetupProjection(XJDrawContext* context, bool force)
{
    if (!context)
        return false;
    bool ok = true;
    if (force || m_bViewportDirty || context->IsViewportInvalid())
    {
        ok = context->SetViewport(m_aiViewport[0], m_aiViewport[1], m_aiViewport[2],
                                  m_aiViewport[3], 0);
        // On failure the flag stays set, so the next call tries again.
        if (ok)
        {
            m_bViewportDirty = false;
            context->SetViewportInvalid(false);
        }
    }
    const float zoom = m_pNavigationHandler->GetZoomFactor();
    // Zoom is compared separately because it lives in the navigation handler, where a change need
    // not set m_bProjectionDirty.
    if (!force && !m_bProjectionDirty && !context->IsDirty() && zoom == context->GetZoomFactor())
        return ok;
    const float z = zoom > 0.0f ? zoom : 1.0f;
    // Zoom 2 halves the extents and so doubles the picture; m_afFrustum itself stays unzoomed, so
    // repeated draws do not accumulate.
    const XJRectF extents(m_afFrustum[0] / z, m_afFrustum[1] / z, m_afFrustum[2] / z,
                          m_afFrustum[3] / z);
    if (!context->SetProjection(m_bPerspective, extents, 0, m_fNear, m_fFar))
        return false;
    // Stores the raw zoom, not the substituted z, so that the comparison above matches next time.
    // The flags are cleared only after the context has accepted the projection.
    context->SetZoomFactor(zoom);
    context->SetDirty(false);
    m_bProjectionDirty = false;
    return ok;
}
