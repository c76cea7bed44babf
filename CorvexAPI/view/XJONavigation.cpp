/*
 * Keeps a view's camera as one navigation matrix plus a zoom factor, and turns mouse drags, camera
 * calls and property groups into changes of the two. The matrix takes world to eye space, so the
 * camera is read back through its inverse, and world-space moves are multiplied on from the right.
 * A drag runs from StartNavigation through OnMouseMove to EndNavigation, each move being measured
 * from the last stored pointer position. Explicit camera settings go through the look-at
 * functions, which write the matrix only on success. Fitting works on the view's bounding box and
 * ends by setting the clip distances.
 */
#include "XJONavigation.h"

#include "XJOAnimation.h"
#include "XJOBoundingBox.h"
#include "XJODrawContext.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORenderTexture.h"
#include "XJOView.h"
#include "XJOViewSettings.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace xjnavigation
{
// GetPropertyGroup and ApplyPropertyGroup share these ids. The eye, reference and up ids are only
// read, since the matrix already carries the camera when a group is written.
enum
{
    kMatrixID = 4001,            // XJ_PM_NS_NAVIGATION_MATRIX
    kRotateSensitivityID = 4002, // XJ_PF_NS_ROTATE_SENSITIVITY_FACTOR
    kZoomFactorID = 4003,        // XJ_PF_NS_ZOOM_FACTOR
    kAllowZoomID = 4004,         // XJ_PB_NS_ALLOW_ZOOM
    kAllowWalkID = 4005,         // XJ_PB_NS_ALLOW_WALK
    kAllowPanID = 4006,          // XJ_PB_NS_ALLOW_PAN
    kAllowRotationID = 4007,     // XJ_PB_NS_ALLOW_ROTATION
    kRotationPointID = 4008,     // XJ_PV_NS_ROTATION_POINT
    kEyePointID = 4009,          // XJ_PV_NS_EYE_POINT
    kViewRefPointID = 4010,      // XJ_PV_NS_VIEW_REF_POINT
    kUpVectorID = 4011,          // XJ_PV_NS_UP_VECTOR
    kWalkSensitivityID = 4012,   // XJ_PF_NS_WALK_SENSITIVITY_FACTOR
    kGroupType = 105
};

const float kPi = 3.1415927f;
// tan(20 degrees): half the height of the default 40-degree frustum at
// unit depth.
const float kTanHalfAngle = 0.36397022f;
// Floats above this count as undefined. FLT_MAX, about 3.4e38, lies above it, so it can mark a
// missing vector component, and a scene size that large is treated as unknown.
const float kUndefinedLimit = 2.99e38f;

float Clamp1(float v)
{
    return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
}

// When this returns false, out must not be used. The determinant is tested first so that a
// singular matrix never reaches the inversion.
bool Inverse(const XJMatrix4& m, XJMatrix4& out)
{
    if (std::fabs(m.GetDeterminant()) < 1e-60)
        return false;
    return m.GetInverse(out);
}

// Takes an eye-space direction to world space, given the inverse of the navigation matrix. (0, 0,
// -1) gives the line of sight and (0, 1, 0) the screen's up. The result carries any scale in the
// matrix, so callers that need a unit length normalize it.
XJVector Direction(const XJMatrix4& inverse, float x, float y, float z)
{
    XJVector v(x, y, z);
    v.TransformVector(inverse);
    return v;
}

// T(p) x R(q) x T(-p): a rotation about the point.
XJMatrix4 RotationAbout(const XJVector& p, const XJQuaternion& q)
{
    XJMatrix4 r;
    r.SetRotation(q);
    XJMatrix4 m;
    m.SetIdentity();
    m.PostTranslate(p.x, p.y, p.z);
    m = m * r;
    m.PostTranslate(-p.x, -p.y, -p.z);
    return m;
}

bool IsIdentity(const XJQuaternion& q)
{
    return q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f;
}

// The trackball rotation with the angle scaled.
void Trackball(XJQuaternion& q, const XJMatrix4& navigation, float x1, float y1, float x2, float y2,
               float scale)
{
    // Each early return below leaves this default quaternion as the result, so a drag without
    // motion or a matrix without an inverse gives no stale rotation.
    q = XJQuaternion();
    x1 = Clamp1(x1), y1 = Clamp1(y1), x2 = Clamp1(x2), y2 = Clamp1(y2);
    if (x1 == x2 && y1 == y2)
        return;
    const XJVector p1(x1, y1, XJTrackballProjectToSphere(x1, y1));
    const XJVector p2(x2, y2, XJTrackballProjectToSphere(x2, y2));
    // Both points lie on the trackball surface in eye space, and the axis stands across the two. A
    // drag to the right from the centre gives an axis along the screen's up direction.
    XJVector axis = p1.Cross(p2);
    // 1.6 is the diameter of the 0.8 sphere, so t is the sine of half the angle between the
    // points. From (0, 0) to (0.4, 0) the chord is about 0.414, t is 0.259 and the angle 30
    // degrees before scaling. The clamp keeps asin defined when the points are further apart than
    // the diameter.
    const float t = Clamp1((p1 - p2).GetLength() / 1.6f);
    const float angle = 2.0f * std::asin(t) * scale;
    XJMatrix4 inverse;
    if (!Inverse(navigation, inverse))
        return;
    // The axis has to be in world space because RotateAboutPoint multiplies the rotation onto the
    // right of the navigation matrix.
    axis.TransformVector(inverse);
    if (axis.IsZero(true))
        return;
    q.SetFromAxisAngle(axis, angle);
}

// The box operations work on: the shown box with every side at least one
// percent of the largest.
bool FitBox(const XJView* view, XJBoundingBox& box)
{
    if (!view || !view->GetBoundingBox(&box, true, true, true) || !box.IsValid())
        return false;
    // Flat models would otherwise give a box without thickness. With sides 10, 4 and 0 the minimum
    // is 0.1, and the last side grows by 0.05 both ways, so the centre stays in place.
    const float m = 0.01f * box.GetMaxExtent();
    float* lo[3] = {&box.min.x, &box.min.y, &box.min.z};
    float* hi[3] = {&box.max.x, &box.max.y, &box.max.z};
    for (int i = 0; i < 3; ++i)
    {
        const float side = *hi[i] - *lo[i];
        if (side < m)
        {
            *lo[i] -= 0.5f * (m - side);
            *hi[i] += 0.5f * (m - side);
        }
    }
    return true;
}

// The bits of the index choose the side: bit 0 for x, bit 1 for y and bit 2 for z. Corner 5 is
// (max.x, min.y, max.z).
void Corners(const XJBoundingBox& box, XJVector corners[8])
{
    for (int c = 0; c < 8; ++c)
        corners[c].Set((c & 1) ? box.max.x : box.min.x, (c & 2) ? box.max.y : box.min.y,
                       (c & 4) ? box.max.z : box.min.z);
}

// The largest angle between dir and a corner direction seen in the plane
// with the given normal through the eye.
double LargestAngleInPlane(const XJVector corners[8], const XJVector& eye, const XJVector& dir,
                           const XJVector& normal)
{
    XJVectorD n(normal.x, normal.y, normal.z);
    n.Normalize();
    XJVectorD d(dir.x, dir.y, dir.z);
    d = d - n * d.Dot(n);
    if (!d.Normalize())
        return 0.0;
    double largest = 0.0;
    for (int c = 0; c < 8; ++c)
    {
        XJVectorD v(double(corners[c].x) - eye.x, double(corners[c].y) - eye.y,
                    double(corners[c].z) - eye.z);
        v = v - n * v.Dot(n);
        if (!v.Normalize())
            continue;
        double cosine = v.Dot(d);
        cosine = cosine > 1.0 ? 1.0 : (cosine < -1.0 ? -1.0 : cosine);
        const double a = std::acos(cosine);
        largest = a > largest ? a : largest;
    }
    return largest;
}
// Near and far distances that hold the box seen from the eye along dir, a
// little to spare, the far-to-near ratio of the view's depth buffer kept.
void ClipToBox(XJView* view, const XJVector corners[8], const XJVector& eye, const XJVector& dir)
{
    double lo = DBL_MAX, hi = -DBL_MAX;
    for (int c = 0; c < 8; ++c)
    {
        // This is a depth along the line of sight, and a true distance only while dir has unit
        // length.
        const double d = (corners[c] - eye).Dot(dir);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    // With the whole box at or behind the eye there is no range to set, and the view keeps its
    // clip distances.
    if (!(hi > 0.0))
        return;
    const double delta = std::max(0.01 * (hi - lo), 1e-6 * hi);
    const double farDistance = hi + delta;
    double nearDistance = lo - delta;
    // The near distance must stay positive even when the eye is inside the box. With depths from
    // -2 to 8, delta is 0.1 and far is 8.1, so near becomes 0.00081 instead of -2.1.
    if (nearDistance < farDistance / 10000.0)
        nearDistance = farDistance / 10000.0;
    view->SetClipDistances(float(nearDistance), float(farDistance));
}
} // namespace xjnavigation

// ------------------------------------------------------------ look-at

bool XJLookAt(const XJVector& eye, const XJVector& vrp, const XJVector& up, XJMatrix4& out)
{
    if (eye == vrp)
        return XJDebugError("XJLookAt", "XJONavigationHandler", __LINE__, "%s",
                            "Eye point and view reference point are equal");
    XJVector direction = vrp - eye;
    direction.Normalize();
    return XJLookAtDir(eye, direction, up, out);
}

// Builds the matrix that takes eye to the origin and direction to the negative z axis. The up
// vector need not be perpendicular to direction, but must not be parallel to it. On failure out is
// not written, which lets SetEyeVrpUp and SetEyeDirUp pass the live navigation matrix.
bool XJLookAtDir(const XJVector& eye, const XJVector& direction, const XJVector& up, XJMatrix4& out)
{
    if (direction.IsZero(true))
        return XJDebugError("XJLookAtDir", "XJONavigationHandler", __LINE__, "%s",
                            "Viewing forward direction vector is zero");
    XJVector f = direction;
    f.Normalize();
    XJVector s = f.Cross(up);
    if (s.IsZero(true))
        return XJDebugError("XJLookAtDir", "XJONavigationHandler", __LINE__, "%s",
                            "Cross product of forward direction and up vector is zero");
    s.Normalize();
    // Since s and f are perpendicular unit vectors, u is the part of up perpendicular to the line
    // of sight, already of unit length.
    const XJVector u = s.Cross(f);
    // Rows s, u and -f: column-major storage puts them across the columns.
    XJMatrix4 m;
    m.SetIdentity();
    m.m[0] = s.x, m.m[4] = s.y, m.m[8] = s.z;
    m.m[1] = u.x, m.m[5] = u.y, m.m[9] = u.z;
    m.m[2] = -f.x, m.m[6] = -f.y, m.m[10] = -f.z;
    // The translation goes on the right so that the eye is subtracted in world space before the
    // rotation. Eye (0, 0, 5) looking along (0, 0, -1) with up (0, 1, 0) gives no rotation and a
    // shift of -5 in z.
    m.PostTranslate(-eye.x, -eye.y, -eye.z);
    out = m;
    return true;
}

// ------------------------------------------------------------ trackball

float XJTrackballProjectToSphere(float x, float y)
{
    const float d = std::sqrt(x * x + y * y);
    if (d < 0.5656854f)
        return std::sqrt(0.64f - d * d);
    return 0.32f / d;
}

void XJTrackball(XJQuaternion& q, const XJMatrix4& navigation, float x1, float y1, float x2,
                 float y2, float sensitivity)
{
    xjnavigation::Trackball(q, navigation, x1, y1, x2, y2, sensitivity);
}

// Scales the turn by how far the eye is from the rotation point compared with the scene size. The
// angle goes through unscaled when a point is not given, the scene size is unknown, the zoom is
// zero or the matrix has no inverse.
void XJTrackballScaled(XJQuaternion& q, const XJMatrix4& navigation, const XJVector* rotationPoint,
                       const XJVector* eye, float x1, float y1, float x2, float y2,
                       float sensitivity, float zoom, float sceneSize)
{
    float scale = 1.0f;
    XJMatrix4 inverse;
    if (rotationPoint && eye && sceneSize > 0.0f && sceneSize <= xjnavigation::kUndefinedLimit &&
        zoom != 0.0f && xjnavigation::Inverse(navigation, inverse))
    {
        XJVector back = xjnavigation::Direction(inverse, 0.0f, 0.0f, 1.0f);
        back.Normalize();
        // Depth of the rotation point in front of the eye, divided by the zoom, so that zooming in
        // slows the turn as coming closer does.
        const float d = (*eye - *rotationPoint).Dot(back) / zoom;
        // The depth counts only from one scene size upwards, which keeps the scale at half the
        // sensitivity or more for a near point. With a scene size of 10 and sensitivity 1, a depth
        // of 30 gives 1.5, and a depth of 4 gives 0.5. A point at least a scene size behind the
        // eye keeps its negative sign and reverses the turn.
        const float v = std::fabs(d) >= sceneSize ? d : sceneSize;
        scale = v / (2.0f * sceneSize) * sensitivity;
    }
    xjnavigation::Trackball(q, navigation, x1, y1, x2, y2, scale);
}

// ------------------------------------------------------------ state record

XJVector XJNavigationState::GetViewDirection(bool normalize) const
{
    XJVector d = m_referencePoint - m_eye;
    if (normalize)
        d.Normalize();
    return d;
}

void XJNavigationState::SetViewDirection(const XJVector& direction)
{
    const float length = direction.GetLength();
    // Short directions are stretched to 100 units and longer ones keep their length: a length of 2
    // gets the factor 50. A zero direction puts the reference point on the eye, which IsValid then
    // refuses.
    const float s = length > 0.0f && length < 100.0f ? 100.0f / length : 1.0f;
    m_referencePoint = m_eye + direction * s;
}

// Tests what XJLookAt needs: an eye apart from the reference point, an up vector that is not zero,
// and a line of sight not parallel to it.
bool XJNavigationState::IsValid() const
{
    const XJVector d = m_referencePoint - m_eye;
    return !(m_eye == m_referencePoint) && !m_up.IsZero(true) && !d.IsZero(true) &&
           !d.Cross(m_up).IsZero(true);
}

// ------------------------------------------------------------ handler

XJNavigationHandler::XJNavigationHandler(XJView* view)
    : XJObject("XJNavigationHandler"), m_pView(view), m_rotationPoint(0.0f, 0.0f, 0.0f),
      m_bReset(false), m_fReferenceDistance(0.0f)
{
    Reset();
}

XJNavigationHandler::~XJNavigationHandler() {}

// The rotation point and the reference distance are not reset here; the constructor gives them
// their first values. The view is touched last, and the constructor may call this without a view.
void XJNavigationHandler::Reset()
{
    m_navigationMatrix.SetIdentity();
    m_fRotateSensitivity = 1.0f;
    m_fWalkSensitivity = 1.0f;
    m_fZoomFactor = 1.0f;
    m_bInvertZoom = false;
    m_bNavigating = false;
    m_bAxisRotation = false;
    m_bPlainTrackball = false;
    m_bStartedOnCube = false;
    m_iMode = kNone;
    m_iLastMode = kNone;
    m_iDrawCountAtStart = 0;
    m_aiLastPosition[0] = m_aiLastPosition[1] = -1;
    m_bAllowZoom = m_bAllowWalk = m_bAllowPan = m_bAllowRotation = true;
    m_bDefaultNavigation = true;
    m_lastRotation = XJQuaternion();
    TouchView();
}

void XJNavigationHandler::TouchView()
{
    if (m_pView)
        m_pView->Touch();
}

bool XJNavigationHandler::SetNavigationMatrix(const XJMatrix4& matrix)
{
    m_navigationMatrix = matrix;
    m_bDefaultNavigation = false;
    TouchView();
    return true;
}

void XJNavigationHandler::SetZoomFactor(float zoom)
{
    m_fZoomFactor = zoom;
    TouchView();
}

// The matrix says where the eye is and which way it looks, but not how far away the reference
// point lies. That length is remembered from the last successful SetEyeVrpUp. Before that, half
// the scene size is used, or 1 when the size is unknown. The result is always positive, so the
// reference point is never placed on the eye.
float XJNavigationHandler::ReferenceDistance() const
{
    if (m_fReferenceDistance > 0.0f)
        return m_fReferenceDistance;
    const XJDrawContext* dc = m_pView ? m_pView->GetDrawContextConst() : nullptr;
    const float s = dc ? dc->GetSceneSize() : 0.0f;
    return s > 0.0f && s <= xjnavigation::kUndefinedLimit ? 0.5f * s : 1.0f;
}

// Reads the camera back out of the matrix by taking eye-space points and directions through its
// inverse. Null outputs are skipped. The direction flag decides whether second receives the
// viewing direction or the reference point. Without an inverse it returns false and writes
// nothing.
bool XJNavigationHandler::ReadCamera(XJVector* eye, XJVector* second, XJVector* up,
                                     bool direction) const
{
    XJMatrix4 inverse;
    if (!xjnavigation::Inverse(m_navigationMatrix, inverse))
        return false;
    if (eye)
    {
        eye->Set(0.0f, 0.0f, 0.0f);
        eye->TransformPoint(inverse);
    }
    if (second && direction)
        *second = xjnavigation::Direction(inverse, 0.0f, 0.0f, -1.0f);
    else if (second)
    {
        second->Set(0.0f, 0.0f, -ReferenceDistance());
        second->TransformPoint(inverse);
    }
    if (up)
        *up = xjnavigation::Direction(inverse, 0.0f, 1.0f, 0.0f);
    return true;
}

bool XJNavigationHandler::GetEyeVrpUp(XJVector* eye, XJVector* vrp, XJVector* up) const
{
    return ReadCamera(eye, vrp, up, false);
}

bool XJNavigationHandler::GetEyeDirUp(XJVector* eye, XJVector* direction, XJVector* up) const
{
    return ReadCamera(eye, direction, up, true);
}

// On failure the matrix and the reference distance keep their old values, but the last mode and
// last rotation are still cleared.
bool XJNavigationHandler::SetEyeVrpUp(const XJVector& eye, const XJVector& vrp, const XJVector& up)
{
    m_iLastMode = kNone;
    const bool ok = XJLookAt(eye, vrp, up, m_navigationMatrix);
    if (ok)
        m_fReferenceDistance = (vrp - eye).GetLength();
    return CameraSet(ok);
}

bool XJNavigationHandler::SetEyeDirUp(const XJVector& eye, const XJVector& direction,
                                      const XJVector& up)
{
    m_iLastMode = kNone;
    return CameraSet(XJLookAtDir(eye, direction, up, m_navigationMatrix));
}

// Common end of the camera setters. The last rotation is dropped because it belongs to the camera
// before the change, and RepeatLastRotation should not carry on with it.
bool XJNavigationHandler::CameraSet(bool ok)
{
    if (ok)
        m_bDefaultNavigation = false;
    TouchView();
    m_lastRotation = XJQuaternion();
    return ok;
}

// When the camera cannot be read, the state is cleared rather than left with the caller's old
// values.
bool XJNavigationHandler::QueryNavigationState(XJNavigationState& state) const
{
    XJVector eye, vrp, up;
    if (!GetEyeVrpUp(&eye, &vrp, &up))
    {
        state.Clear();
        return false;
    }
    state.Set(eye, vrp, up);
    return true;
}

XJNavigationState XJNavigationHandler::GetNavigationState() const
{
    XJNavigationState state;
    QueryNavigationState(state);
    return state;
}

bool XJNavigationHandler::SetNavigationState(const XJNavigationState& state)
{
    // An unusable state is turned away here, before the look-at functions would report an error.
    if (!state.IsValid())
        return false;
    return SetEyeVrpUp(state.GetEyePoint(), state.GetReferencePoint(), state.GetUpVector());
}

// ------------------------------------------------------------ mouse

bool XJNavigationHandler::StartNavigation(int mode)
{
    // The call stores height + 1 as the last y for a y of -1, which is why both coordinates are
    // set back to the -1 mark afterwards.
    StartNavigation(mode, -1, -1);
    // Without a position the first move counts as no motion, and tells
    // whether the rotation is on the cube.
    m_aiLastPosition[0] = m_aiLastPosition[1] = -1;
    m_bStartedOnCube = false;
    return true;
}

bool XJNavigationHandler::StartNavigation(int mode, int x, int y)
{
    // A drag can be started while another is still running. The older one then gets the closing
    // redraw that EndNavigation would have asked for, so this must come before its mode and draw
    // count are overwritten.
    if (m_iMode != kNone && m_pView && m_pView->GetDrawCount() != m_iDrawCountAtStart &&
        m_pView->GetViewSettings().GetMoveAsMode() != 0)
        m_pView->RequestRedraw(false);
    m_iMode = mode;
    m_bNavigating = true;
    const int height = m_pView ? m_pView->GetViewportSize()[1] : 0;
    m_aiLastPosition[0] = x;
    // Window y grows downwards, while the drag steps use y growing upwards. OnMouseMove converts
    // its positions in the same way.
    m_aiLastPosition[1] = height - y;
    m_iDrawCountAtStart = m_pView ? m_pView->GetDrawCount() : 0;
    // IsRotationOnCube looks at m_iMode, so the mode has to be set before this call. It takes the
    // window's own y, not the flipped one.
    m_bStartedOnCube = IsRotationOnCube(x, y);
    m_lastRotation = XJQuaternion();
    XJDrawContext* dc = m_pView ? m_pView->GetDrawContext() : nullptr;
    XJFlipbookAnimation* flipbook = dc ? dc->GetFlipbookAnimation() : nullptr;
    if (flipbook && flipbook->IsActive())
        dc->ResetDisplayListCache();
    return true;
}

// Returns whether the view was drawn since the start of the drag. The last rotation is kept on
// purpose of RepeatLastRotation, which can go on turning after the button is released.
bool XJNavigationHandler::EndNavigation(bool redraw)
{
    m_iLastMode = m_iMode;
    m_iMode = kNone;
    m_bNavigating = false;
    m_aiLastPosition[0] = m_aiLastPosition[1] = -1;
    const int startCount = m_iDrawCountAtStart;
    m_iDrawCountAtStart = 0;
    m_bStartedOnCube = false;
    const bool drawn = m_pView && m_pView->GetDrawCount() != startCount;
    if (drawn && redraw && m_pView->GetViewSettings().GetMoveAsMode() != 0)
        m_pView->RequestRedraw(false);
    return drawn;
}

bool XJNavigationHandler::IsRotationOnCube(int x, int y) const
{
    if (m_iMode != kRotate || !m_pView)
        return false;
    const XJNavigationCube& cube = m_pView->GetNavigationCube();
    const int pixel[2] = {x, y};
    return cube.IsEnabled() && cube.IsPointInViewport(pixel);
}

// Multiplying on the right turns the scene in world space before the camera sees it, so the
// rotation point stays in the same place on the screen. The quaternion is kept for
// RepeatLastRotation.
void XJNavigationHandler::RotateAboutPoint(const XJQuaternion& q)
{
    m_navigationMatrix = m_navigationMatrix * xjnavigation::RotationAbout(m_rotationPoint, q);
    m_lastRotation = q;
}

// Chooses the centre and size of the trackball, brings both pointer positions to its coordinates
// and turns the scene. OnMouseMove has already checked the view and a viewport of at least one
// pixel each way.
bool XJNavigationHandler::RotateStep(int x, int yGL, int lastX, int lastY, int width, int height,
                                     const XJVector& eye, float sceneSize)
{
    int window[2] = {0, 0};
    const XJDrawContext* dc = m_pView->GetDrawContextConst();
    int cx = width / 2, cy = height / 2;
    int cubeOrigin[2], cubeSize[2];
    if (m_bStartedOnCube && m_pView->GetNavigationCube().GetViewport(cubeOrigin, cubeSize))
    {
        // A drag on the cube turns it as a trackball of its own size.
        cx = cubeOrigin[0] + cubeSize[0] / 2;
        cy = cubeOrigin[1] + cubeSize[1] / 2;
        width = cubeSize[0];
        height = cubeSize[1];
    }
    else if (dc->WorldToWindow(m_rotationPoint, window, nullptr))
    {
        // The trackball is centred on the rotation point as seen in the window. For each direction
        // in which that point is outside, the middle of the window is used. When the point cannot
        // be projected, the middle set above remains.
        cx = window[0] < 0 || window[0] > width ? width / 2 : window[0];
        cy = window[1] < 0 || window[1] > height ? height / 2 : window[1];
    }
    const float w = float(width), h = float(height);
    // Half the width or height becomes 1. With a width of 800 and the centre at 400, x = 600 gives
    // 0.5. On the cube the smaller size makes the same pointer motion a larger turn.
    const float x1 = float(2 * (lastX - cx)) / w, y1 = float(2 * (lastY - cy)) / h;
    const float x2 = float(2 * (x - cx)) / w, y2 = float(2 * (yGL - cy)) / h;
    XJQuaternion q;
    if (m_bAxisRotation)
    {
        XJVector axis = GetNearestAxisToUp();
        // Only the horizontal motion counts here. A drag over half the width changes x by 1 and
        // turns by 90 degrees at sensitivity 1.
        if (!axis.IsZero(true))
            q.SetFromAxisAngle(axis, (x2 - x1) * m_fRotateSensitivity * xjnavigation::kPi * 0.5f);
    }
    else if (m_bPlainTrackball)
        XJTrackball(q, m_navigationMatrix, x1, y1, x2, y2, m_fRotateSensitivity);
    else
        XJTrackballScaled(q, m_navigationMatrix, &m_rotationPoint, &eye, x1, y1, x2, y2,
                          m_fRotateSensitivity, m_fZoomFactor, sceneSize);
    RotateAboutPoint(q);
    return true;
}

bool XJNavigationHandler::PanOrWalkStep(int x, int yGL, int lastX, int lastY, int width, int height,
                                        const XJVector& eye, float sceneSize)
{
    XJMatrix4 inverse;
    if (!xjnavigation::Inverse(m_navigationMatrix, inverse))
        return false;
    XJVector right = xjnavigation::Direction(inverse, 1.0f, 0.0f, 0.0f);
    XJVector up = xjnavigation::Direction(inverse, 0.0f, 1.0f, 0.0f);
    XJVector back = xjnavigation::Direction(inverse, 0.0f, 0.0f, 1.0f);
    right.Normalize();
    up.Normalize();
    back.Normalize();
    // Depth of the rotation point along the line of sight. Pixel motion is converted to world
    // units at this depth.
    float depth = std::fabs((eye - m_rotationPoint).Dot(back));
    if (m_iMode == kWalk)
    {
        // An unknown scene size sets no lower bound.
        const float least = sceneSize <= xjnavigation::kUndefinedLimit ? sceneSize * 0.25f : 0.0f;
        // The lower bound of a quarter of the scene size keeps walking from coming to a halt as
        // the eye nears the rotation point.
        depth = m_fWalkSensitivity * (least > depth ? least : depth);
    }
    // Height of the default frustum at unit depth, reduced by the zoom. At depth 10, zoom 1 and a
    // height of 600 pixels, a vertical pan of 60 pixels moves the scene by 0.1 * 10 * 0.728 =
    // 0.728 units.
    const float k = 2.0f * xjnavigation::kTanHalfAngle / m_fZoomFactor;
    const float w = float(width), h = float(height);
    float dx = 0.0f, dy = 0.0f, dz = 0.0f;
    if (m_iMode == kPan)
    {
        dy = float(yGL - lastY) / h * depth * k;
        // The factor w / h turns the share of the width into a share of the height, so a pixel
        // moves the scene equally far in both directions.
        dx = float(x - lastX) / w * depth * (w / h) * k;
    }
    else
        dz = float(yGL - lastY) / h * depth * k;
    const XJVector t = right * dx + up * dy + back * dz;
    m_navigationMatrix.PostTranslate(t.x, t.y, t.z);
    m_lastRotation = XJQuaternion();
    return true;
}

bool XJNavigationHandler::OnMouseMove(int x, int y, bool redraw)
{
    if (!m_bNavigating || m_iMode == kNone || !m_pView)
        return false;
    const int width = m_pView->GetViewportSize()[0];
    const int height = m_pView->GetViewportSize()[1];
    if (width < 1 || height < 1)
        return false;
    const int yGL = height - y;
    // Only a drag started without a position still has both marks at -1 here. Its first move
    // decides whether the cube is being turned, and this must happen before the position is
    // stored.
    if (m_aiLastPosition[0] == -1 && m_aiLastPosition[1] == -1 && IsRotationOnCube(x, y))
        m_bStartedOnCube = true;
    const int lastX = m_aiLastPosition[0] == -1 ? x : m_aiLastPosition[0];
    const int lastY = m_aiLastPosition[1] == -1 ? yGL : m_aiLastPosition[1];
    // The position is stored before the mode is looked at, so motion during a forbidden operation
    // is not made up for by a jump later.
    m_aiLastPosition[0] = x;
    m_aiLastPosition[1] = yGL;
    if (lastX == x && lastY == yGL)
        return false;
    const XJDrawContext* dc = m_pView->GetDrawContextConst();
    const XJVector eye = dc->GetEyePosition();
    const float sceneSize = dc->GetSceneSize();
    switch (m_iMode)
    {
    case kRotate:
        if (m_bAllowRotation)
            RotateStep(x, yGL, lastX, lastY, width, height, eye, sceneSize);
        break;
    case kZoom:
        if (m_bAllowZoom)
        {
            float f = float(yGL - lastY) / float(height);
            if (m_bInvertZoom)
                f = -f;
            // Up and down motions of the same size cancel out, and the sign of the zoom never
            // changes. In a window 600 high, 60 pixels up multiply the zoom by 1.1 and 60 pixels
            // down divide it by 1.1.
            m_fZoomFactor = f < 0.0f ? m_fZoomFactor / (1.0f - f) : m_fZoomFactor * (1.0f + f);
            TouchView();
        }
        break;
    case kPan:
    case kWalk:
        // A forbidden pan or walk ends the call here, while a forbidden rotation or zoom still
        // reaches the animation step and the redraw below.
        if (!(m_iMode == kPan ? m_bAllowPan : m_bAllowWalk))
            return false;
        if (!PanOrWalkStep(x, yGL, lastX, lastY, width, height, eye, sceneSize))
            return false;
        break;
    default:
        return false;
    }
    m_pView->GetAnimationControl()->AdvanceIfDue();
    TouchView();
    if (redraw)
        m_pView->RequestRedraw(true);
    return true;
}

// ------------------------------------------------------------ rotation point

bool XJNavigationHandler::SetRotationPoint(const XJVector& point, signed char mode)
{
    XJBoundingBox box;
    XJMatrix4 inverse;
    if ((mode == 1 || (mode == -1 && m_bAllowZoom)) && m_pView && m_pView->GetNumFrameSets() > 0 &&
        m_pView->GetBoundingBox(&box, true, true, false) &&
        xjnavigation::Inverse(m_navigationMatrix, inverse))
    {
        XJVector d = xjnavigation::Direction(inverse, 0.0f, 0.0f, -1.0f);
        d.Normalize();
        XJVector eye(0.0f, 0.0f, 0.0f);
        eye.TransformPoint(inverse);
        // How much deeper the new point lies than the old one. It needs the old m_rotationPoint,
        // which is why the member is replaced last.
        const float f = (point - m_rotationPoint).Dot(d);
        m_navigationMatrix.PostTranslate(-f * d.x, -f * d.y, -f * d.z);
        // Depth of the new point before the move, taken from the eye read before the matrix was
        // shifted. If the old point was at depth 10 and the new one is at 20, then f is 10, len is
        // 20 and the zoom is halved. The point is then half as far away and appears at the same
        // size.
        const float len = (d * (point - eye).Dot(d)).GetLength();
        // A point at the eye leaves no scale to keep.
        if (len > 0.0f && len - f != 0.0f)
            m_fZoomFactor = m_fZoomFactor / (len / (len - f));
        TouchView();
    }
    m_rotationPoint = point;
    return true;
}

// ------------------------------------------------------------ camera moves

void XJNavigationHandler::FitView(bool zoomOnly, float fill)
{
    XJBoundingBox box;
    if (!m_pView || !xjnavigation::FitBox(m_pView, box))
        return;
    const XJVector q = box.GetCenter();
    XJVector corners[8];
    xjnavigation::Corners(box, corners);
    XJVector eye, vrp, up;
    if (!GetEyeVrpUp(&eye, &vrp, &up))
        return;
    XJVector dir = vrp - eye;
    if (!dir.Normalize())
        return;
    XJVector right = dir.Cross(up);
    right.Normalize();
    XJVector screenUp = right.Cross(dir);
    screenUp.Normalize();
    const bool perspective = m_pView->IsPerspectiveProjection();
    float nearDistance = 0.0f;
    m_pView->GetClipDistances(&nearDistance, nullptr);

    // Bring the centre onto the line of sight.
    const XJVector toCentre = q - eye;
    // The part of the way to the centre that lies across the line of sight. Shifting the scene by
    // its negative equals moving the eye by it, so the local eye has to follow.
    const XJVector offset = toCentre - dir * toCentre.Dot(dir);
    m_navigationMatrix.PostTranslate(-offset.x, -offset.y, -offset.z);
    eye += offset;

    const float r = 0.5f * (box.max - box.min).GetLength();
    const float zoom = m_fZoomFactor > 0.0f ? m_fZoomFactor : 1.0f;
    if (!zoomOnly && perspective)
    {
        // The sphere round the box inside the cone the view shows now,
        // zoom included.
        float horizontal = 0.0f;
        const float vertical = m_pView->GetFieldOfView(&horizontal);
        auto distanceFor = [r, zoom](float degrees)
        {
            // The zoom narrows the tangent of the half angle, not the angle itself. A sphere
            // touches the cone at distance r / sin(half): 40 degrees at zoom 1 and r = 1 give
            // about 2.92.
            const double half = std::atan(std::tan(0.5 * degrees * xjnavigation::kPi / 180.0) / zoom);
            return half == 0.0 ? -1.0f : float(r / std::sin(half));
        };
        float dist = distanceFor(vertical);
        const float dh = distanceFor(horizontal);
        // The narrower of the two angles needs the larger distance, so the sphere fits both ways.
        dist = dh > dist ? dh : dist;
        dist = dist < nearDistance ? nearDistance : dist;
        SetEyeVrpUp(q - dir * dist, q, up);
        eye = q - dir * dist;
    }
    else
    {
        // Zooming cannot show what lies behind the eye or before the near
        // plane: the eye backs off until the whole box is in front. Parallel
        // views place the eye just outside the box when asked to move it.
        double nearest = DBL_MAX;
        for (const XJVector& c : corners)
            nearest = std::min(nearest, double((c - eye).Dot(dir)));
        // The near plane follows the box afterwards (ClipToBox), so only a
        // little room in front of the nearest corner is needed.
        const double margin = 0.02 * r;
        // With r = 5 the margin is 0.1. A nearest corner 2 units behind the eye then gives 2.1,
        // and a corner far enough in front gives a negative value, which leaves the eye alone
        // under zoomOnly.
        double back = margin - nearest;
        // Puts the centre at depth r + margin. The value may be negative and then moves the eye
        // forward: at a depth of 20 and r = 5 it is -14.9.
        if (!zoomOnly)
            back = (double(r) + margin) - double((q - eye).Dot(dir));
        if (back > 0.0 || !zoomOnly)
        {
            const XJVector moved = eye - dir * float(back);
            // The reference point is placed on the line of sight at the depth of the centre, which
            // also makes that depth the new reference distance.
            if (SetEyeVrpUp(moved, moved + dir * (q - moved).Dot(dir), up))
                eye = moved;
        }
        double factor = 0.0;
        if (perspective)
        {
            // The zoom that brings the widest corner, seen through its
            // tangent, onto the edge of the view; angles over the aspect
            // would cut wide views and large angles.
            float horizontal = 0.0f;
            const float vertical = m_pView->GetFieldOfView(&horizontal);
            const double tanV = std::tan(0.5 * vertical * xjnavigation::kPi / 180.0);
            const double tanH = std::tan(0.5 * horizontal * xjnavigation::kPi / 180.0);
            double needX = 0.0, needY = 0.0;
            for (const XJVector& c : corners)
            {
                const XJVector v = c - eye;
                const double depth = v.Dot(dir);
                if (!(depth > 0.0))
                    continue;
                // Sideways offset over depth is the tangent under which the corner is seen, and
                // the largest one decides. With tanV = 0.364 and needY = 0.182 the box could be
                // shown twice as large, and the border below makes that 1.8.
                needX = std::max(needX, std::fabs(double(v.Dot(right))) / depth);
                needY = std::max(needY, std::fabs(double(v.Dot(screenUp))) / depth);
            }
            factor = 1000.0;
            if (needX > 0.0 && tanH > 0.0)
                factor = std::min(factor, tanH / needX);
            if (needY > 0.0 && tanV > 0.0)
                factor = std::min(factor, tanV / needY);
            // The same border as in parallel projection: a model that
            // touches the edges looks cut, and the texts lie on it.
            factor *= 0.9;
        }
        else
        {
            // The corners seen in the plane across the line of sight, in the
            // screen's right and up directions.
            float loX = FLT_MAX, hiX = -FLT_MAX, loY = FLT_MAX, hiY = -FLT_MAX;
            for (const XJVector& c : corners)
            {
                const float px = (c - eye).Dot(right), py = (c - eye).Dot(screenUp);
                loX = px < loX ? px : loX, hiX = px > hiX ? px : hiX;
                loY = py < loY ? py : loY, hiY = py > hiY ? py : hiY;
            }
            // The view is centred on the eye's line, so the larger of the two sides counts rather
            // than the full width of the box.
            const float w = std::max(std::fabs(loX), std::fabs(hiX));
            const float h = std::max(std::fabs(loY), std::fabs(hiY));
            factor = 0.9;
            if (!(w < 1e-30f) && !(h < 1e-30f))
            {
                const float* extents = m_pView->GetFrustumExtents();
                const double fx = extents[2] / w, fy = extents[3] / h;
                factor = (fx < fy ? fx : fy) * 0.9;
            }
        }
        if (zoomOnly || !perspective)
            m_fZoomFactor = float(fill * factor);
    }
    // This comes last because the depths must be measured from the final eye position.
    xjnavigation::ClipToBox(m_pView, corners, eye, dir);
    TouchView();
}

// Moves the eye back along the line of sight when it is closer to the box centre than factor times
// the box diagonal. A redraw is requested even when nothing was moved.
void XJNavigationHandler::EnsureEyeDistance(float factor)
{
    XJBoundingBox box;
    XJVector eye, vrp, up;
    if (m_pView && xjnavigation::FitBox(m_pView, box) && GetEyeVrpUp(&eye, &vrp, &up))
    {
        const XJVector q = box.GetCenter();
        const float needed = factor * (box.max - box.min).GetLength();
        const float distance = (q - eye).GetLength();
        XJVector dir = vrp - eye;
        if (distance < needed && dir.Normalize())
        {
            const XJVector oldEye = eye;
            const XJVector newEye = eye - dir * (needed - distance);
            SetEyeVrpUp(newEye, vrp, up);
            const float before = (oldEye - m_rotationPoint).GetLength();
            if (m_pView->IsPerspectiveProjection() && m_bAllowZoom && before > 0.0f)
            {
                // The zoom grows with the distance to the rotation point, so that the model keeps
                // its apparent size. If the eye goes back from 15 to 20 units, the zoom is
                // multiplied by 1.33.
                m_fZoomFactor *= (newEye - m_rotationPoint).GetLength() / before;
                TouchView();
            }
        }
    }
    if (m_pView)
        m_pView->RequestRedraw(false);
}

// Turns the camera in place to look against direction, which points from the scene to the viewer.
// Without a given up vector z is up, or y when the direction runs along z. A zero direction counts
// as the z axis, and the same test has then already chosen y as up.
void XJNavigationHandler::ViewFrom(const XJVector& direction, const XJVector* up)
{
    const XJVector zAxis(0.0f, 0.0f, 1.0f);
    XJVector upVector = zAxis;
    if (up)
        upVector = *up;
    else if (direction.Cross(zAxis).IsZero(true))
        upVector.Set(0.0f, 1.0f, 0.0f);
    XJVector d = direction;
    if (!d.Normalize())
        d = zAxis;
    XJVector eye;
    if (!GetEyeVrpUp(&eye, nullptr, nullptr))
        eye.Set(0.0f, 0.0f, 0.0f);
    const float length = eye.GetLength();
    // The reference point is set a tenth of the eye's distance from the origin away, but at least
    // 1. For an eye 500 units out that is 50. A fixed small step could be lost in float rounding
    // at large coordinates.
    const float s = length > 1.0f ? length * 0.1f : 1.0f;
    SetEyeVrpUp(eye, eye - d * s, upVector);
}

// Axis 0 carries the eye round the up vector, axis 1 carries it over or under the rotation point,
// and axis 2 rolls the view about the line through that point. The distance to the point is kept,
// and afterwards the camera looks straight at it. An eye on the point has no such line, and
// nothing is done.
void XJNavigationHandler::RotateAboutAxis(float angle, int axis)
{
    XJVector eye, up;
    if (!GetEyeVrpUp(&eye, nullptr, &up))
        return;
    const XJVector& p = m_rotationPoint;
    const float dist = (eye - p).GetLength();
    if (!(dist > 0.0f))
        return;
    XJVector rn = (eye - p) * (1.0f / dist);
    if (axis == 0)
        rn.RotateAboutAxis(up, angle);
    else if (axis == 1)
    {
        XJVector across = rn.Cross(up);
        rn.RotateAboutAxis(across, angle);
        // The up vector turns together with the eye, so the two do not become parallel as the eye
        // passes over the point.
        up.RotateAboutAxis(across, angle);
    }
    else if (axis == 2)
    {
        XJVector along = rn;
        up.RotateAboutAxis(along, angle);
    }
    if (axis == 0 || axis == 1)
        SetEyeVrpUp(p + rn * dist, p, up);
    else
        SetEyeVrpUp(eye, p, up);
}

// Applies the last drag step once more. RotateAboutPoint stores the same quaternion again, so
// repeated calls keep turning at an even pace until a pan, a new drag or a camera change clears
// it.
bool XJNavigationHandler::RepeatLastRotation(bool redraw)
{
    if (xjnavigation::IsIdentity(m_lastRotation))
        return false;
    RotateAboutPoint(m_lastRotation);
    TouchView();
    if (redraw && m_pView)
        m_pView->RequestRedraw(true);
    return true;
}

// Returns the signed world axis closest to the screen's up direction: (0.1, -0.9, 0.4) gives (0,
// -1, 0). Ties go to z, then to y. A zero vector means the camera could not be read, and
// RotateStep tests for it.
XJVector XJNavigationHandler::GetNearestAxisToUp() const
{
    XJVector up;
    if (!GetEyeVrpUp(nullptr, nullptr, &up))
        return XJVector(0.0f, 0.0f, 0.0f);
    const float ax = std::fabs(up.x), ay = std::fabs(up.y), az = std::fabs(up.z);
    if (az >= ax && az >= ay)
        return XJVector(0.0f, 0.0f, up.z > 0.0f ? 1.0f : -1.0f);
    if (ay >= ax && ay >= az)
        return XJVector(0.0f, up.y > 0.0f ? 1.0f : -1.0f, 0.0f);
    return XJVector(up.x > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f);
}

// Maps 0 to the window size onto -1 to 1, without flipping y: x = 200 in a width of 800 gives
// -0.5. A missing or empty viewport counts as one unit wide and high, which avoids dividing by
// zero.
void XJNavigationHandler::WindowToNormalized(int x, int y, float* nx, float* ny) const
{
    const int* size = m_pView ? m_pView->GetViewportSize() : nullptr;
    const float w = size && size[0] > 0 ? float(size[0]) : 1.0f;
    const float h = size && size[1] > 0 ? float(size[1]) : 1.0f;
    if (nx)
        *nx = 2.0f * float(x) / w - 1.0f;
    if (ny)
        *ny = 2.0f * float(y) / h - 1.0f;
}

// ------------------------------------------------------------ group 105

bool XJNavigationHandler::GetPropertyGroup(XJPropertyGroupAPI& group) const
{
    using namespace xjnavigation;
    group.SetGroupType(kGroupType);
    group.SetTargetID(0, m_pView ? m_pView->GetID() : -1);
    group.SetMatrix(kMatrixID, m_navigationMatrix, true);
    group.SetFloat(kRotateSensitivityID, m_fRotateSensitivity, true);
    group.SetFloat(kZoomFactorID, m_fZoomFactor, true);
    group.SetBool(kAllowZoomID, m_bAllowZoom ? 1 : 0, true);
    group.SetBool(kAllowWalkID, m_bAllowWalk ? 1 : 0, true);
    group.SetBool(kAllowPanID, m_bAllowPan ? 1 : 0, true);
    group.SetBool(kAllowRotationID, m_bAllowRotation ? 1 : 0, true);
    group.SetVector(kRotationPointID, m_rotationPoint, true);
    group.SetFloat(kWalkSensitivityID, m_fWalkSensitivity, true);
    return true;
}

bool XJNavigationHandler::ApplyPropertyGroup(const XJPropertyGroup& group)
{
    using namespace xjnavigation;
    for (int i = 0; i < group.GetNumValues(); ++i)
    {
        const XJPropertyValue* value = group.GetValue(i);
        if (!value)
            continue;
        switch (value->GetId())
        {
        case kMatrixID:
            SetNavigationMatrix(value->GetMatrix());
            break;
        case kRotateSensitivityID:
            m_fRotateSensitivity = value->GetFloat();
            break;
        case kZoomFactorID:
            SetZoomFactor(value->GetFloat());
            break;
        case kAllowZoomID:
            m_bAllowZoom = value->GetBool() != 0;
            break;
        case kAllowWalkID:
            m_bAllowWalk = value->GetBool() != 0;
            break;
        case kAllowPanID:
            m_bAllowPan = value->GetBool() != 0;
            break;
        case kAllowRotationID:
            m_bAllowRotation = value->GetBool() != 0;
            break;
        case kRotationPointID:
            // Mode 0 stores the point alone. The other modes could shift the matrix and zoom that
            // the same group has just set.
            SetRotationPoint(value->GetVector(), 0);
            break;
        case kWalkSensitivityID:
            m_fWalkSensitivity = value->GetFloat();
            break;
        default:
            break;
        }
    }
    // A camera given by points is applied after the loop and so replaces a matrix from the same
    // group. All three vectors must be present, since a missing one keeps FLT_MAX and fails the
    // limit test.
    const XJVector undefined(FLT_MAX, FLT_MAX, FLT_MAX);
    const XJVector eye = group.GetVector(kEyePointID, undefined);
    const XJVector vrp = group.GetVector(kViewRefPointID, undefined);
    const XJVector up = group.GetVector(kUpVectorID, undefined);
    const XJVector* all[3] = {&eye, &vrp, &up};
    bool defined = true;
    for (const XJVector* v : all)
        defined = defined && v->x <= kUndefinedLimit && v->y <= kUndefinedLimit &&
                  v->z <= kUndefinedLimit;
    if (defined)
        SetEyeVrpUp(eye, vrp, up);
    return true;
}
