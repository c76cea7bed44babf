/*
 * Moves, turns and draws frames dragged with the mouse: a point with three axes, a plane based on
 * such a frame, and an oriented box tied to one. BeginDrag stores the starting frame and mouse
 * point, each later step turns the mouse movement since the last one into a move or turn, and
 * EndDrag closes the drag. The GetDrag methods compare the current frame with the stored start.
 * The box holds its centre and axes a second time, which FollowBox and BoxFollows bring into line,
 * and leaves corner drags to a separate handle locator.
 */
#include "XJOLocator.h"

#include "XJOBoundingBox.h"
#include "XJODrawContext.h"
#include "XJODrawPrimitives.h"
#include "XJOPlane.h"
#include "XJORayTests.h"

#include <climits>
#include <cmath>

namespace xjlocator
{
const int kUndefined = INT_MAX;
// DrawPlane compares with this exactly; passing it as the size makes the plane take its size from
// the view.
const float kUndefinedSize = 3.4028235e38f;

float Component(const XJVector& v, int i)
{
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

// A frame made orthonormal from its first two axes.
void Orthonormal(const XJVector& a, const XJVector& b, XJVector out[3])
{
    out[0] = a;
    out[0].Normalize();
    // Takes away the part of b along the first axis: a = (2, 0, 0) and b = (1, 3, 0) leave (0, 3,
    // 0), normalized to (0, 1, 0). The two inputs must not be zero or parallel, or no second
    // direction remains.
    out[1] = b - out[0] * out[0].Dot(b);
    out[1].Normalize();
    out[2] = out[0].Cross(out[1]);
}

// The rotation that turns the reference X axis onto the current X axis and
// then the turned Y axis onto the current Y axis.
XJMatrix4 RotationBetweenFrames(const XJVector from[2], const XJVector to[2])
{
    // The third axes come from the cross product in both frames, so both are right-handed and the
    // result is a turn, never a mirroring. Turning X, Y onto Y, -X gives m[1] = 1 and m[4] = -1, a
    // quarter turn about Z.
    XJVector f[3], t[3];
    Orthonormal(from[0], from[1], f);
    Orthonormal(to[0], to[1], t);
    XJMatrix4 R;
    R.SetIdentity();
    // R = T * F^T, column-major: R(r, c) = sum_k t[k][r] * f[k][c].
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
        {
            float v = 0.0f;
            for (int k = 0; k < 3; ++k)
                v += Component(t[k], r) * Component(f[k], c);
            R.m[4 * c + r] = v;
        }
    return R;
}

// T(p) * R * T(-p) for a pure rotation R.
XJMatrix4 AboutPoint(const XJMatrix4& R, const XJVector& p, const XJVector& to)
{
    // The translation makes p land on to, since R p + (to - R p) = to. With both points equal this
    // turns about p; otherwise it turns and moves in one matrix. A quarter turn about Z with both
    // at (1, 0, 0) gives the translation (1, -1, 0).
    XJMatrix4 M = R;
    XJVector rp = p;
    rp.TransformVector(R);
    M.m[12] = to.x - rp.x;
    M.m[13] = to.y - rp.y;
    M.m[14] = to.z - rp.z;
    return M;
}

void ColorBytes(const float* rgb, unsigned char out[3])
{
    for (int i = 0; i < 3; ++i)
    {
        const float v = rgb[i] * 255.0f;
        out[i] = v <= 0.0f ? 0 : v >= 255.0f ? 255 : static_cast<unsigned char>(v + 0.5f);
    }
}

// An arrow of a length from a point along a direction, head size 1.
void Arrow(XJDrawContext* context, const XJVector& from, const XJVector& direction, float length,
           const unsigned char rgb[3])
{
    context->DrawLineAxis(from, direction, rgb, rgb, nullptr, length, 1.0f, false, 0);
}

// One scratch set of corners for every box that draws: drawing happens on
// the main thread only.
XJVector g_corners[8];
} // namespace xjlocator

// -- oriented point locator -----------------------------------------------------------

XJOrientedPointLocator::XJOrientedPointLocator()
    : XJRefCountClass("XJOrientedPointLocator"), m_position(100.0f, 100.0f, 10.0f),
      m_xAxis(1.0f, 0.0f, 0.0f), m_yAxis(0.0f, 1.0f, 0.0f), m_zAxis(0.0f, 0.0f, 1.0f),
      m_lastMouse(xjlocator::kUndefined, xjlocator::kUndefined), m_bDragging(false),
      m_dragStartPosition(0.0f, 0.0f, 0.0f)
{
    m_dragMatrix.SetIdentity();
    for (XJVector& a : m_dragStartAxes)
        a.Set(0.0f, 0.0f, 0.0f);
}

XJOrientedPointLocator::~XJOrientedPointLocator() = default;

bool XJOrientedPointLocator::HasLastMousePoint() const
{
    return m_lastMouse.first != xjlocator::kUndefined ||
           m_lastMouse.second != xjlocator::kUndefined;
}

// Saves the start frame that the GetDrag methods measure from. A view without a usable size
// forgets the mouse point, so the next step tries to begin the drag again.
void XJOrientedPointLocator::BeginDrag(XJView* view, int x, int y, const XJMatrix4* matrix)
{
    const int* size = ViewportSize(view);
    if (!size || size[0] <= 0 || size[1] <= 0)
    {
        m_lastMouse = XJIntPair(xjlocator::kUndefined, xjlocator::kUndefined);
        return;
    }
    m_dragStartPosition = m_position;
    m_dragStartAxes[0] = m_xAxis;
    m_dragStartAxes[1] = m_yAxis;
    m_dragStartAxes[2] = m_zAxis;
    // Mouse y counts from the top and window y from the bottom: in a view 600 high, y = 100 is
    // stored as 500.
    m_lastMouse = XJIntPair(x, size[1] - y);
    m_bDragging = true;
    if (matrix)
        m_dragMatrix = *matrix;
    else
        m_dragMatrix.SetIdentity();
}

// Returns 0 when the step can go on, 1 when it was spent on beginning a drag, and 2 when the view
// has no usable size. windowY is set only for 0. A step without an earlier BeginDrag thus moves
// nothing.
int XJOrientedPointLocator::PrepareStep(XJView* view, int x, int y, int& windowY)
{
    if (!HasLastMousePoint())
    {
        BeginDrag(view, x, y, nullptr);
        return 1;
    }
    const int* size = ViewportSize(view);
    if (!size || size[0] <= 0 || size[1] <= 0)
        return 2;
    windowY = size[1] - y;
    return 0;
}

bool XJOrientedPointLocator::Drag(XJView* view, int mode, int x, int y)
{
    int windowY = 0;
    const int step = PrepareStep(view, x, y, windowY);
    if (step != 0)
        return step == 1;
    bool result = false;
    // Mode 0 moves in the screen plane, 2 and 3 move along the third screen axis, and 1 turns the
    // axes while the position stays put.
    switch (mode)
    {
    case 0:
        result = Translate(view, x, windowY, true);
        break;
    case 2:
    case 3:
        result = Translate(view, x, windowY, false);
        break;
    case 1:
    {
        XJMatrix4 R;
        ComputeRotation(view, x, windowY, R);
        m_xAxis.TransformVector(R);
        m_yAxis.TransformVector(R);
        m_zAxis.TransformVector(R);
        result = true;
        break;
    }
    default:
        break;
    }
    // Advanced even when the move failed or the mode is unknown, so the next step covers only the
    // mouse movement made after this one.
    m_lastMouse = XJIntPair(x, windowY);
    return result;
}

bool XJOrientedPointLocator::MoveInScreenPlane(XJView* view, int x, int y)
{
    int windowY = 0;
    const int step = PrepareStep(view, x, y, windowY);
    if (step != 0)
        return step == 1;
    // Bound to the free move on purpose: the plane's point slides freely
    // here, which shifts the plane with it.
    const bool result = TranslateFree(view, x, windowY, true);
    m_lastMouse = XJIntPair(x, windowY);
    return result;
}

void XJOrientedPointLocator::EndDrag()
{
    m_bDragging = false;
}

bool XJOrientedPointLocator::TranslateFree(XJView* view, int x, int windowY, bool inScreenPlane)
{
    XJVector xs, ys, zs;
    float s = 0.0f;
    if (!ScreenScale(view, xs, ys, zs, s))
        return false;
    // s scales pixels to lengths: 10 pixels to the right at s = 0.5 add 5 times xs. The other
    // branch uses only the vertical movement and goes along zs.
    if (inScreenPlane)
        m_position += xs * (float(x - m_lastMouse.first) * s) +
                      ys * (float(windowY - m_lastMouse.second) * s);
    else
        m_position += zs * (float(windowY - m_lastMouse.second) * s);
    return true;
}

bool XJOrientedPointLocator::Translate(XJView* view, int x, int windowY, bool inScreenPlane)
{
    return TranslateFree(view, x, windowY, inScreenPlane);
}

XJVector XJOrientedPointLocator::GetTranslation(const XJVector& point) const
{
    return m_position - point;
}

XJMatrix4 XJOrientedPointLocator::GetRotation(const XJVector& point, const XJVector axes[3]) const
{
    const XJVector to[2] = {m_xAxis, m_yAxis};
    return xjlocator::AboutPoint(xjlocator::RotationBetweenFrames(axes, to), point, point);
}

XJMatrix4 XJOrientedPointLocator::GetTransform(const XJVector& point, const XJVector axes[3]) const
{
    const XJVector to[2] = {m_xAxis, m_yAxis};
    const XJMatrix4 M =
        xjlocator::AboutPoint(xjlocator::RotationBetweenFrames(axes, to), point, m_position);
    // m_dragMatrix stands on the right and so acts first: the transform given to BeginDrag is
    // applied, then the turn and move made since.
    return M * m_dragMatrix;
}

XJMatrix4 XJOrientedPointLocator::GetDragTransform() const
{
    // Measured from the start of the drag, so each result replaces the one of the step before and
    // must not be multiplied onto it. Before the first BeginDrag the start axes are zero and give
    // no frame.
    return GetTransform(m_dragStartPosition, m_dragStartAxes);
}

XJVector XJOrientedPointLocator::GetDragTranslation() const
{
    return GetTranslation(m_dragStartPosition);
}

XJMatrix4 XJOrientedPointLocator::GetDragRotation() const
{
    return GetRotation(m_dragStartPosition, m_dragStartAxes);
}

void XJOrientedPointLocator::Draw(XJDrawContext* context, XJView*)
{
    if (!context)
        return;
    context->SetLighting(true);
    context->SetColorMaterial(true);
    context->DrawMarkerAt(m_position, 20, true, 0.005f);
    context->SetLighting(false);
    const float length = context->GetSceneSize() / 15.0f;
    const unsigned char red[3] = {255, 0, 0}, green[3] = {0, 255, 0}, blue[3] = {0, 0, 255};
    xjlocator::Arrow(context, m_position, m_xAxis, length, red);
    xjlocator::Arrow(context, m_position, m_yAxis, length, green);
    xjlocator::Arrow(context, m_position, m_zAxis, length, blue);
}

// -- plane locator ----------------------------------------------------------------------

XJPlaneLocator::XJPlaneLocator()
    : m_fillColor(1.0f, 0.0f, 0.0f, 0.25f), m_outlineColor(1.0f, 1.0f, 1.0f, 1.0f),
      m_normalColor(255, 255, 255), m_pointColor(0.75f, 0.75f, 0.75f), m_bDrawOutline(false),
      m_bDrawFilled(true), m_bShowNormal(true), m_bShowPoint(true), m_bFlipNormal(false)
{
}

XJPlaneLocator::~XJPlaneLocator() = default;

bool XJPlaneLocator::GetFillColor(XJColorRGBA* c) const
{
    if (!c)
        return false;
    *c = m_fillColor;
    return true;
}

bool XJPlaneLocator::GetOutlineColor(XJColorRGBA* c) const
{
    if (!c)
        return false;
    *c = m_outlineColor;
    return true;
}

bool XJPlaneLocator::GetNormalColor(XJColor* c) const
{
    if (!c)
        return false;
    *c = m_normalColor;
    return true;
}

bool XJPlaneLocator::GetPointColor(XJColorF* c) const
{
    if (!c)
        return false;
    *c = m_pointColor;
    return true;
}

bool XJPlaneLocator::SetPointAndNormal(const XJVector& point, const XJVector& normal)
{
    XJVector n = normal;
    // Summed in double because the squares of small float components would underflow: 1e-25
    // squares to 1e-50, below the float range. The negated comparison also turns away NaN, and a
    // rejected normal leaves the locator unchanged.
    const double squared = double(n.x) * n.x + double(n.y) * n.y + double(n.z) * n.z;
    if (!(squared > 1e-60) || !n.Normalize())
        return false;
    XJVector u;
    // The plane's X axis is world X with its part along the normal removed. A normal along X
    // leaves nothing of it, so Y steps in. For the normal (0, 0, 1) this gives u = (1, 0, 0) and
    // the cross product (0, 1, 0) as the Y axis.
    if (std::fabs(n.y) < 1e-30f && std::fabs(n.z) < 1e-30f)
        u.Set(0.0f, 1.0f, 0.0f);
    else
        u = XJVector(1.0f, 0.0f, 0.0f) - n * n.x;
    m_position = point;
    m_xAxis = u;
    m_zAxis = n;
    m_yAxis = n.Cross(u);
    return true;
}

void XJPlaneLocator::MakeHorizontal()
{
    m_zAxis.Set(0.0f, 0.0f, -1.0f);
}

void XJPlaneLocator::MakeVertical()
{
    // Dropping z lays the normal flat: (3, 4, 5) becomes (0.6, 0.8, 0). A plane that was
    // horizontal has nothing left to keep, so its normal becomes the diagonal between X and Y.
    XJVector v(m_zAxis.x, m_zAxis.y, 0.0f);
    if (v.GetLength() < 1e-30f)
        v.Set(1.0f, 1.0f, 0.0f);
    v.Normalize();
    m_zAxis = v;
}

void XJPlaneLocator::DrawPlane(XJDrawContext* context, XJView* view, float size)
{
    if (!context)
        return;
    context->SetLighting(true);
    context->SetColorMaterial(true);
    context->SetLineWidth(1);
    if (m_bShowPoint)
    {
        context->SetColor3f(&m_pointColor.r);
        context->DrawMarkerAt(m_position, 20, true, 0.005f);
    }
    if (size == xjlocator::kUndefinedSize)
    {
        if (!ViewExtent(view, &size))
            return;
    }
    if (m_bShowNormal)
    {
        context->SetLighting(false);
        context->SetColorMaterial(false);
        const unsigned char rgb[3] = {m_normalColor.r, m_normalColor.g, m_normalColor.b};
        // Flipping turns only the arrow round; m_zAxis and the plane drawn from it stay as they
        // are.
        xjlocator::Arrow(context, m_position, m_bFlipNormal ? -m_zAxis : m_zAxis, size / 15.0f,
                         rgb);
        context->SetLighting(true);
        context->SetColorMaterial(true);
    }
    if (!m_bDrawFilled && !m_bDrawOutline)
        return;
    // u is the in-plane direction closest to world Z, so the normal (1, 0, 0) gives (0, 0, 1). For
    // a normal along Z the projection would be a zero vector, so X is taken instead.
    XJVector u;
    if (m_zAxis == XJVector(0.0f, 0.0f, -1.0f) || m_zAxis == XJVector(0.0f, 0.0f, 1.0f))
        u.Set(1.0f, 0.0f, 0.0f);
    else
    {
        XJVector n = m_zAxis;
        n.Normalize();
        u = XJVector(0.0f, 0.0f, 1.0f) - n * n.z;
        u.Normalize();
    }
    if (m_bDrawFilled)
    {
        context->SetLighting(false);
        context->SetColorMaterial(false);
        context->SetBlending(true);
        context->DrawPlane(m_position, m_zAxis, &u, false, &m_fillColor.r, size, size, 0.0f, true,
                           nullptr, true);
        context->SetBlending(false);
    }
    if (m_bDrawOutline)
    {
        context->SetLighting(false);
        context->SetColorMaterial(false);
        context->DrawPlane(m_position, m_zAxis, &u, false, &m_outlineColor.r, size, size, 0.0f,
                           false, nullptr, false);
    }
}

// -- box locator --------------------------------------------------------------------------

XJBoxLocator::XJBoxLocator()
    : m_handleColor(1.0f, 0.0f, 0.25f), m_highlightColor(0.0f, 1.0f, 0.25f), m_iPickedCorner(-1),
      m_bShowCenterHandle(true), m_bShowCornerHandles(true), m_bLockX(false), m_bLockY(false),
      m_bLockZ(false), m_uPickRadius(100)
{
    SetClassName("XJBoxLocator");
    m_box.SetFromTwoPoints(XJVector(-500.0f, -500.0f, -500.0f), XJVector(500.0f, 500.0f, 500.0f));
    m_fillColor.a *= 0.5f;
}

XJBoxLocator::~XJBoxLocator() = default;

// Use this after the box has changed and BoxFollows after the frame has; the wrong one of the two
// overwrites the new values with the old.
void XJBoxLocator::FollowBox()
{
    m_position = m_box.GetCenter();
    m_xAxis = m_box.GetAxisU();
    m_yAxis = m_box.GetAxisV();
    m_zAxis = m_box.GetAxisW();
}

void XJBoxLocator::BoxFollows()
{
    m_box.SetCenter(m_position.x, m_position.y, m_position.z);
    m_box.SetAxes(m_xAxis, m_yAxis, m_zAxis);
}

void XJBoxLocator::SetCenter(const XJVector& c)
{
    m_position = c;
    m_box.SetCenter(c.x, c.y, c.z);
}

// Only this axis is replaced and the others are not made perpendicular to it here, so a new
// orientation needs all three setters.
void XJBoxLocator::SetXAxis(const XJVector& a)
{
    m_xAxis = a;
    m_box.SetAxes(a, m_box.GetAxisV(), m_box.GetAxisW());
}

void XJBoxLocator::SetYAxis(const XJVector& a)
{
    m_yAxis = a;
    m_box.SetAxes(m_box.GetAxisU(), a, m_box.GetAxisW());
}

void XJBoxLocator::SetZAxis(const XJVector& a)
{
    m_zAxis = a;
    m_box.SetAxes(m_box.GetAxisU(), m_box.GetAxisV(), a);
}

void XJBoxLocator::SetSizeX(float size)
{
    m_box.SetHalfSizes(size * 0.5f, m_box.GetHalfSizeV(), m_box.GetHalfSizeW());
}

void XJBoxLocator::SetSizeY(float size)
{
    m_box.SetHalfSizes(m_box.GetHalfSizeU(), size * 0.5f, m_box.GetHalfSizeW());
}

void XJBoxLocator::SetSizeZ(float size)
{
    m_box.SetHalfSizes(m_box.GetHalfSizeU(), m_box.GetHalfSizeV(), size * 0.5f);
}

void XJBoxLocator::SetFromBoundingBox(const XJBoundingBox& box)
{
    m_box.SetFromTwoPoints(box.min, box.max);
    FollowBox();
}

bool XJBoxLocator::GetBox(XJOrientedBox* box) const
{
    if (!box)
        return false;
    *box = m_box;
    return true;
}

bool XJBoxLocator::GetHandleColor(XJColorF* c) const
{
    if (!c)
        return false;
    *c = m_handleColor;
    return true;
}

bool XJBoxLocator::GetHighlightColor(XJColorF* c) const
{
    if (!c)
        return false;
    *c = m_highlightColor;
    return true;
}

void XJBoxLocator::GetAxisLocks(bool* x, bool* y, bool* z) const
{
    if (x)
        *x = m_bLockX;
    if (y)
        *y = m_bLockY;
    if (z)
        *z = m_bLockZ;
}

void XJBoxLocator::ResetOrientation()
{
    m_xAxis.Set(1.0f, 0.0f, 0.0f);
    m_yAxis.Set(0.0f, 1.0f, 0.0f);
    m_zAxis.Set(0.0f, 0.0f, 1.0f);
    m_box.SetAxes(m_xAxis, m_yAxis, m_zAxis);
}

bool XJBoxLocator::PickCorner(XJDrawContext* context, const XJVector& rayPoint,
                              const XJVector& rayDirection, float* distance, int* corner,
                              XJVector* point)
{
    if (!context)
        return false;
    XJVector corners[8];
    m_box.GetCornersAndFaces(corners, nullptr, nullptr);
    int best = -1;
    float bestT = 0.0f;
    XJVector bestHit;
    for (int i = 0; i < 8; ++i)
    {
        // The radius starts from the same 0.005 view fraction that the corner markers are drawn
        // with. m_uPickRadius is a percentage of it: 200 doubles the radius, while 0 leaves it as
        // it is.
        float r = context->GetViewFractionSize(corners[i], 0.005f);
        if (m_uPickRadius != 0)
            r = r * float(m_uPickRadius) / 100.0f;
        XJVector hit;
        float t = 0.0f;
        if (!XJIntersectRaySphere(corners[i], rayPoint, rayDirection, &hit, &t, r, 0.0f))
            continue;
        if (best < 0 || t < bestT)
        {
            best = i;
            bestT = t;
            bestHit = hit;
        }
    }
    // Without a hit the outputs are left untouched. The corner is only reported; m_iPickedCorner
    // does not change.
    if (best < 0)
        return false;
    if (corner)
        *corner = best;
    if (point)
        *point = bestHit;
    if (distance)
        *distance = bestT;
    return true;
}

bool XJBoxLocator::Drag(XJView* view, int mode, int x, int y)
{
    // A corner moves only with the screen-plane drag.
    if (m_iPickedCorner >= 0)
        return false;
    if (!XJOrientedPointLocator::Drag(view, mode, x, y))
        return false;
    BoxFollows();
    return true;
}

bool XJBoxLocator::MoveInScreenPlane(XJView* view, int x, int y)
{
    if (m_iPickedCorner < 0)
    {
        if (!XJOrientedPointLocator::MoveInScreenPlane(view, x, y))
            return false;
        BoxFollows();
        return true;
    }
    if (!m_cornerHandle.MoveInScreenPlane(view, x, y))
        return false;
    m_iPickedCorner =
        m_box.MoveCorner(m_iPickedCorner, m_cornerHandle.m_position, m_bLockX, m_bLockY, m_bLockZ);
    // The handle moved freely, but locked axes can hold the box corner back. Putting the handle on
    // the real corner keeps the two from drifting apart over the next steps.
    if ((m_bLockX || m_bLockY || m_bLockZ) && m_iPickedCorner >= 0)
    {
        XJVector corners[8];
        m_box.GetCornersAndFaces(corners, nullptr, nullptr);
        m_cornerHandle.m_position = corners[m_iPickedCorner];
    }
    FollowBox();
    return true;
}

void XJBoxLocator::EndDrag()
{
    // Only the drag that was running is ended. Clearing the picked corner lets the next drag move
    // the whole box again.
    if (m_iPickedCorner >= 0)
    {
        m_cornerHandle.EndDrag();
        m_iPickedCorner = -1;
    }
    else
        XJOrientedPointLocator::EndDrag();
}

bool XJBoxLocator::Translate(XJView* view, int x, int windowY, bool inScreenPlane)
{
    return TranslateFree(view, x, windowY, inScreenPlane);
}

void XJBoxLocator::Draw(XJDrawContext* context, XJView* view)
{
    if (!context)
        return;
    const bool lighting = context->IsLighting();
    const uint8_t colorMaterial = context->GetCachedState(XJDrawContext::kColorMaterial);
    const uint8_t blending = context->GetCachedState(XJDrawContext::kBlending);
    const uint8_t depthMask = context->GetCachedState(XJDrawContext::kDepthMask);
    XJVector* corners = xjlocator::g_corners;
    m_box.GetCornersAndFaces(corners, nullptr, nullptr);
    context->SetLineWidth(1);
    if (m_bShowCenterHandle)
    {
        context->SetLighting(true);
        context->SetColorMaterial(true);
        context->SetColor3f(&m_handleColor.r);
        XJOrientedPointLocator::Draw(context, view);
    }
    if (m_bDrawFilled)
    {
        context->SetLighting(true);
        context->SetColorMaterial(true);
        context->SetBlending(true);
        // The translucent faces write no depth, so they do not hide each other or the outline and
        // handles drawn after them.
        context->SetDepthMask(false);
        context->SetColor4f(&m_fillColor.r);
        // Corners 0 to 3 ring the -V side and 4 to 7 the +V side, with i + 4 opposite i. Each face
        // runs counter-clockwise seen from outside, and normals must keep the same order: face 0,
        // {0, 3, 2, 1}, belongs to -V.
        static const int kFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                         {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
        const XJVector normals[6] = {-m_box.GetAxisV(), m_box.GetAxisV(),  m_box.GetAxisW(),
                                     -m_box.GetAxisW(), -m_box.GetAxisU(), m_box.GetAxisU()};
        for (int f = 0; f < 6; ++f)
            XJDrawQuad(corners[kFaces[f][0]], corners[kFaces[f][1]], corners[kFaces[f][2]],
                       corners[kFaces[f][3]], &normals[f], true);
        context->SetBlending(false);
        context->SetDepthMask(true);
    }
    if (m_bDrawOutline)
    {
        context->SetLighting(false);
        context->SetColorMaterial(true);
        context->SetLineWidth(1);
        context->SetColor4f(&m_outlineColor.r);
        // Each pass draws one edge of either ring and the edge joining them, 4 x 3 = 12 in all;
        // the remainder by 4 closes the rings, from 3 back to 0 and from 7 to 4.
        for (int i = 0; i < 4; ++i)
        {
            context->DrawLine(corners[i], corners[(i + 1) % 4]);
            context->DrawLine(corners[4 + i], corners[4 + (i + 1) % 4]);
            context->DrawLine(corners[i], corners[i + 4]);
        }
    }
    if (m_bShowCornerHandles)
    {
        context->SetLighting(true);
        context->SetColorMaterial(true);
        for (int i = 0; i < 8; ++i)
        {
            context->SetColor3f(i == m_iPickedCorner ? &m_highlightColor.r : &m_handleColor.r);
            context->DrawMarkerAt(corners[i], 20, true, 0.005f);
        }
    }
    context->SetLighting(lighting);
    // A cached value of 255 is treated as neither on nor off, so nothing is put back and the
    // setting stays as the drawing left it.
    if (colorMaterial != 255)
        context->SetColorMaterial(colorMaterial == 1);
    if (blending != 255)
        context->SetBlending(blending == 1);
    if (depthMask != 255)
        context->SetDepthMask(depthMask == 1);
}
