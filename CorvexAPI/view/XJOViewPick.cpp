// Picking and area selection of a view: a click becomes a ray into the
// model that the current frame set picks with; a dragged line or rectangle
// becomes planes that the current frame selects items with.
#include "XJOView.h"

#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetManager.h"
#include "XJOGlobals.h"
#include "XJONavigation.h"
#include "XJOPartitionerPlanes.h"
#include "XJOPick.h"
#include "XJOPlane.h"

#include <GL/glu.h>

#include <climits>

namespace xjview_pick
{
// The projection matrix glFrustum or glOrtho would make, column-major.
void ProjectionMatrix(bool perspective, double l, double r, double b, double t, double n, double f,
                      double out[16])
{
    // Both branches write only the entries that can be non-zero, so the rest must be cleared
    // first, among them out[15], which stays 0 for a perspective view.
    for (int i = 0; i < 16; ++i)
        out[i] = 0.0;
    if (perspective)
    {
        out[0] = 2.0 * n / (r - l);
        out[5] = 2.0 * n / (t - b);
        out[8] = (r + l) / (r - l);
        out[9] = (t + b) / (t - b);
        // Maps eye depth -n to -1 and -f to 1 after the divide by w, which out[11] makes equal to
        // -z. With n = 1 and f = 3 these entries are -2 and -3: z = -1 gives (2 - 3) / 1 = -1, and
        // z = -3 gives (6 - 3) / 3 = 1.
        out[10] = -(f + n) / (f - n);
        out[11] = -1.0;
        out[14] = -2.0 * f * n / (f - n);
    }
    else
    {
        out[0] = 2.0 / (r - l);
        out[5] = 2.0 / (t - b);
        // Here w stays 1, so depth is linear: n = 1 and f = 3 give -1 and an offset of -2, which
        // takes z = -1 to -1 and z = -3 to 1.
        out[10] = -2.0 / (f - n);
        out[12] = -(r + l) / (r - l);
        out[13] = -(t + b) / (t - b);
        out[14] = -(f + n) / (f - n);
        out[15] = 1.0;
    }
}

// The order of the three points decides which side is positive, and the mask refers to that side.
// Swapping two points or setting flip therefore selects the opposite half of space.
void AddPlane(XJPartitionerPlanes& planes, const XJVector& p0, const XJVector& p1,
              const XJVector& p2, uint8_t mask, bool flip = false)
{
    XJPlane plane;
    plane.SetFromPoints(p0, p1, p2);
    if (flip)
        plane.Flip();
    XJPartitionPlane partition;
    partition.SetPlane(plane);
    partition.SetSideMask(mask);
    planes.AddPlane(partition);
}

// The frame-set manager's pick callback hears of every pick asked to
// notify, hit or not.
void Notify(XJView* view, XJFrameSet* frameSet, XJPickResult* result, int frameIndex, bool answer)
{
    // The record is initialised before its fields are filled in; the other order could wipe them.
    XJFrameSetPickRecord record;
    XJFrameSetManager::InitPickRecord(record);
    record.answer = answer;
    record.pickResult = result;
    record.view = view;
    record.frameSet = frameSet;
    record.frameIndex = frameIndex;
    // The manager that owns the frame set goes first, and the global one serves when there is no
    // frame set or it has no owner. With neither, nobody is told.
    XJFrameSetManager* manager =
        frameSet && frameSet->GetOwner() ? frameSet->GetOwner() : XJAPIGetFrameSetManager();
    if (manager)
        manager->CallPickCallback(&record);
}

// No ray could be made: nothing is picked, and the callback still hears.
int NoRay(XJView* view, XJPickResult* result, bool notify)
{
    // The result is cleared so that a caller reusing it does not read the hit of an earlier pick.
    // It may be null here, and the record then carries that null.
    if (result)
        result->Clear();
    if (notify)
        Notify(view, view->GetCurrentFrameSet(), result, view->GetCurrentFrameRef()->frameIndex,
               false);
    return 0;
}
} // namespace xjview_pick

// Turns a window point, y counted downward, into a ray from the near to the far plane. With
// ownProjection the matrices are built from the view's present camera values; without it the draw
// context's cached ones serve, and the call fails when they are out of date.
bool XJView::ComputePickRay(const int point[2], XJRaySpecification& ray, bool ownProjection)
{
    // Reset before any return, so a failed call leaves a default ray. It also gives the radius a
    // fresh start: dividing a reused one by the zoom again would shrink it with every call.
    ray = XJRaySpecification();
    const XJDrawContext* dc = m_pDrawContext;
    const float zoom = m_pNavigationHandler->GetZoomFactor();
    // The cached matrices belong to the last draw; after a change of the
    // camera's volume they would aim the ray elsewhere.
    if (!ownProjection && (dc->IsViewportInvalid() || dc->IsDirty() || m_bViewportDirty ||
                           m_bProjectionDirty || dc->GetZoomFactor() != zoom))
        return false;
    // With vy = 100 and height = 600, a click at y = 0 becomes 100 + 600 - 0 - 1 = 699, the top
    // row, and y = 599 becomes 100, the bottom row.
    const int vx = m_aiViewport[0], vy = m_aiViewport[1];
    const int width = m_aiViewport[2], height = m_aiViewport[3];
    // GL window coordinates, y upward, as area selection takes them: a click
    // and a drag over the same pixels see the same range.
    // The window's top row is the viewport's top row, vy + height - 1: a
    // viewport raised off the window's foot keeps all its rows.
    const long long px = point[0],
                    py = static_cast<long long>(vy) + height - point[1] - 1;
    XJVector nearPoint, farPoint;
    if (ownProjection)
    {
        // The upper bounds are exclusive: with vx = 0 and width = 800, column 799 is accepted and
        // 800 is refused.
        if (px < vx || px >= static_cast<long long>(vx) + width || py < vy ||
            py >= static_cast<long long>(vy) + height)
            return false;
        double modelview[16];
        double projection[16];
        // Built here rather than on the GL stack: no context needs to be
        // current and no GL state is left changed.
        const XJMatrix4& navigation = m_pNavigationHandler->GetNavigationMatrixConst();
        for (int i = 0; i < 16; ++i)
            modelview[i] = navigation.m[i];
        // Zooming narrows the volume instead of moving the camera: at zoom 2 a left edge of -4
        // becomes -2. A zoom of zero or less counts as 1, which avoids a division by zero.
        const double z = zoom > 0.0f ? zoom : 1.0;
        xjview_pick::ProjectionMatrix(m_bPerspective, m_afFrustum[0] / z, m_afFrustum[2] / z,
                                      m_afFrustum[1] / z, m_afFrustum[3] / z, m_fNear, m_fFar,
                                      projection);
        const GLint viewport[4] = {vx, vy, width, height};
        // Half a pixel is added to aim through the pixel's centre, as pixel 0 covers the window
        // range 0 to 1.
        const double wx = double(px) + 0.5, wy = double(py) + 0.5;
        double nx = 0.0, ny = 0.0, nz = 0.0, fx = 0.0, fy = 0.0, fz = 0.0;
        // Window depth 0 lies on the near plane and 1 on the far plane. The call fails when the
        // combined matrix has no inverse.
        if (gluUnProject(wx, wy, 0.0, modelview, projection, viewport, &nx, &ny, &nz) != GL_TRUE ||
            gluUnProject(wx, wy, 1.0, modelview, projection, viewport, &fx, &fy, &fz) != GL_TRUE)
            return false;
        nearPoint.Set(float(nx), float(ny), float(nz));
        farPoint.Set(float(fx), float(fy), float(fz));
    }
    else
    {
        // The narrowed y is used only once the range check that opens the next condition has
        // passed.
        const int gl[2] = {point[0], static_cast<int>(py)};
        if (py < INT_MIN || py > INT_MAX || !dc->UnProject(gl, nearPoint, 0.0) ||
            !dc->UnProject(gl, farPoint, 1.0))
            return false;
    }
    // Near and far points that coincide give no direction, so there is no ray.
    XJVector direction = farPoint - nearPoint;
    if (direction.IsZero(true) || !direction.Normalize())
        return false;
    ray.rayPoint = nearPoint;
    ray.rayVect = direction;
    // The visible volume shrinks with the zoom, so the radius does too and keeps its size on
    // screen: zoom 4 leaves a quarter of it.
    if (zoom > 0.0f)
        ray.fRayRadius /= zoom;
    ray.pView = this;
    // The point is kept as the caller gave it, with y downward, not as the flipped py.
    ray.windowPoint[0] = point[0];
    ray.windowPoint[1] = point[1];
    return true;
}

// The shared end of Pick and PickAlongRay: checks the frame, brings the ray into the model's
// unscaled space, picks and notifies. Returns 1 for a hit and 0 otherwise.
int XJView::PickWithRay(const XJRaySpecification& ray, XJPickResult* result, bool frameSetFlag,
                        bool notify, int rayMode)
{
    XJFrameSet* frameSet = GetCurrentFrameSet();
    XJPickResult local;
    // Without a result from the caller the pick fills a local one, so the callback still gets a
    // pick result. That one is gone when this method returns, so a callback must not keep the
    // pointer.
    XJPickResult& target = result ? *result : local;
    target.Clear();
    int answer = 0;
    const int frameIndex = m_currentFrame.frameIndex;
    // A missing frame set or an index out of range counts as a miss, not an error, and the
    // notification below still goes out.
    if (frameSet && frameIndex >= 0 && frameIndex < frameSet->GetNumFrames())
    {
        // The scaling below changes the ray, and the caller's must stay in view space. The mode
        // argument replaces whatever mode the ray brought along.
        XJRaySpecification copy = ray;
        copy.iRayMode = rayMode;
        if (HasModelScaling())
        {
            // The frame set knows its model unscaled.
            XJMatrix4 scale;
            GetModelScaleMatrix(scale);
            if (scale.Invert())
            {
                copy.rayPoint.TransformPoint(scale);
                copy.rayVect.TransformVector(scale);
            }
        }
        answer = frameSet->Pick(copy, frameIndex, &target, frameSetFlag) ? 1 : 0;
    }
    if (notify)
        xjview_pick::Notify(this, frameSet, &target, frameIndex, answer != 0);
    return answer;
}

int XJView::Pick(const int point[2], XJPickResult* result, bool frameSetFlag, bool notify,
                 int rayMode)
{
    XJRaySpecification ray;
    if (ComputePickRay(point, ray, false))
        return PickWithRay(ray, result, frameSetFlag, notify, rayMode);
    return xjview_pick::NoRay(this, result, notify);
}

// Takes a ray in model space directly, so neither the viewport nor cached matrices matter. The
// direction may have any length but zero.
int XJView::PickAlongRay(const XJVector& point, const XJVector& direction, XJPickResult* result,
                         bool frameSetFlag, bool notify, int rayMode)
{
    XJRaySpecification ray;
    ray.rayPoint = point;
    ray.rayVect = direction;
    if (direction.IsZero(true) || !ray.rayVect.Normalize())
        return xjview_pick::NoRay(this, result, notify);
    const float zoom = m_pNavigationHandler->GetZoomFactor();
    if (zoom > 0.0f)
        ray.fRayRadius /= zoom;
    ray.pView = this;
    return PickWithRay(ray, result, frameSetFlag, notify, rayMode);
}

// Appends the planes that bound the dragged area: four for a rectangle (kind 4), three for a line
// segment (kind 5), one for the other kinds. The points are unprojected before the first plane is
// added, so a false return leaves planes as it came.
bool XJView::GetAreaPlanes(const int a[2], const int b[2], int kind, XJPartitionerPlanes& planes,
                           bool includeCrossing)
{
    using xjview_pick::AddPlane;
    const int top = m_aiViewport[1] + m_aiViewport[3] - 1;
    // GL window coordinates: y upward from the viewport's top row, as the
    // pick ray takes them.
    const int pa[2] = {a[0], top - a[1]};
    const int pb[2] = {b[0], top - b[1]};
    const XJDrawContext* dc = m_pDrawContext;
    const uint8_t mask = includeCrossing
                             ? uint8_t(XJPartitionPlane::kPositiveSide | XJPartitionPlane::kOnPlane)
                             : uint8_t(XJPartitionPlane::kPositiveSide);
    if (kind == 4)
    {
        // Sorting the corners makes the result independent of the drag's direction; otherwise
        // dragging from right to left would turn planes round.
        const int x0 = pa[0] < pb[0] ? pa[0] : pb[0], x1 = pa[0] < pb[0] ? pb[0] : pa[0];
        const int y0 = pa[1] < pb[1] ? pa[1] : pb[1], y1 = pa[1] < pb[1] ? pb[1] : pa[1];
        const int ll[2] = {x0, y0}, lr[2] = {x1, y0}, ur[2] = {x1, y1}, ul[2] = {x0, y1};
        XJVector nLL, nLR, nUR, nUL, fLL, fUR;
        if (!dc->UnProject(ll, nLL, 0.0) || !dc->UnProject(lr, nLR, 0.0) ||
            !dc->UnProject(ur, nUR, 0.0) || !dc->UnProject(ul, nUL, 0.0) ||
            !dc->UnProject(ll, fLL, 1.0) || !dc->UnProject(ur, fUR, 1.0))
            return false;
        // The point orders are matched so that all four planes turn the same face to the inside of
        // the rectangle. Two far corners are enough, as each lies on two of the side planes.
        AddPlane(planes, nLL, nLR, fLL, mask);
        AddPlane(planes, nLR, nUR, fUR, mask);
        AddPlane(planes, nUR, nUL, fUR, mask);
        AddPlane(planes, nLL, fLL, nUL, mask);
        return true;
    }
    XJVector nearA, nearB, farA, farB;
    if (!dc->UnProject(pa, nearA, 0.0) || !dc->UnProject(pb, nearB, 0.0) ||
        !dc->UnProject(pa, farA, 1.0))
        return false;
    if (kind == 5)
    {
        if (!dc->UnProject(pb, farB, 1.0))
            return false;
        // Normal of the plane through the dragged line along the view. Adding it to an end point
        // gives the third point for the plane that closes the area at that end.
        XJVector n = (nearB - nearA).Cross(farA - nearA);
        n.Normalize();
        AddPlane(planes, nearA, farA, nearB, mask);
        AddPlane(planes, nearA, farA, nearA + n, mask);
        AddPlane(planes, nearB, nearB + n, farB, mask);
        return true;
    }
    const int dx = pb[0] - pa[0], dy = pb[1] - pa[1];
    // Undoes the turn that a reversed drag gives the plane. For kind 0, x from 10 to 200 gives dx
    // = 190 and no flip; from 200 to 10 the swapped points reverse the plane and the flip reverses
    // it back. Kinds 0 and 1 thus keep opposite sides, as do 2 and 3 by dy.
    const bool flip = (kind == 0 && dx < 0) || (kind == 1 && dx > 0) || (kind == 2 && dy < 0) ||
                      (kind == 3 && dy > 0);
    AddPlane(planes, nearA, nearB, farA, mask, flip);
    return true;
}

// The planes used are handed back through the argument; QueryItemsInArea is the variant that
// throws them away.
bool XJView::SelectInArea(const int a[2], const int b[2], int kind, XJDataSet* set,
                          XJPartitionerPlanes& planes, bool includeCrossing)
{
    XJFrame* frame = GetCurrentFrame();
    if (!frame)
        return false;
    const int pa[2] = {a[0], a[1]};
    const int pb[2] = {b[0], b[1]};
    if (!GetAreaPlanes(pa, pb, kind, planes, includeCrossing))
        return false;
    return frame->SelectItems(planes, set);
}

bool XJView::QueryItemsInArea(const int a[2], const int b[2], int kind, XJDataSet* set,
                              bool includeCrossing)
{
    XJPartitionerPlanes planes;
    return SelectInArea(a, b, kind, set, planes, includeCrossing);
}
