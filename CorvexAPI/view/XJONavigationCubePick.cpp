// What lies under the mouse on the navigation cube, and the camera moves a
// click starts. A move runs in phases (zoom out, turn to the model, dolly,
// orbit, zoom back) whose progress is a function of the time since each
// phase began, so whoever redraws the view drives it at any rate and the
// durations, rates and easing stay the same.
#include "XJONavigationCube.h"

#include "XJOBoundingBox.h"
#include "XJOClock.h"
#include "XJODrawContext.h"
#include "XJONavigation.h"
#include "XJORenderContext.h"
#include "XJOView.h"

#include <algorithm>
#include <cmath>

namespace xjnavigation_cube_pick
{
const float kPi = 3.14159265f;
// The cosine of about 2.6 degrees: directions closer than that, or that close to opposite, count
// as parallel.
const float kParallelCos = 0.999f;

// One row per face, one column per region. Column 0 is the face itself; the other eight run round
// its rim, corners in regions 2, 4, 6 and 8 and edges in between, starting at the corner PickCube
// passes as P[0]. Row +X starts 21, 2, 10, 3: face, corner, the edge between, next corner.
const int kPieceTable[6][9] = {{21, 2, 10, 3, 19, 7, 14, 6, 18}, {22, 4, 12, 1, 17, 5, 16, 8, 20},
                               {23, 3, 11, 4, 20, 8, 15, 7, 19}, {24, 1, 9, 2, 18, 6, 13, 5, 17},
                               {25, 5, 13, 6, 14, 7, 15, 8, 16}, {26, 4, 11, 3, 10, 2, 9, 1, 12}};

// Indexed by item - 1; points from the model's centre to where the eye goes. Edges and corners are
// longer than 1, so HandleClick normalises before scaling by the distance.
const float kDirections[26][3] = {
    {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1},
    {-1, 1, 1},   {0, -1, -1}, {1, 0, -1}, {0, 1, -1},  {-1, 0, -1}, {0, -1, 1}, {1, 0, 1},
    {0, 1, 1},    {-1, 0, 1},  {-1, -1, 0}, {1, -1, 0}, {1, 1, 0},   {-1, 1, 0}, {1, 0, 0},
    {-1, 0, 0},   {0, 1, 0},   {0, -1, 0},  {0, 0, 1},  {0, 0, -1}};

float Clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Angle between two vectors in radians (0 for a zero vector).
float Angle(const XJVector& a, const XJVector& b)
{
    const float la = a.GetLength(), lb = b.GetLength();
    if (la <= 0.0f || lb <= 0.0f)
        return 0.0f;
    float c = a.Dot(b) / (la * lb);
    // Rounding can push the cosine of two equal directions just past 1, where acos returns NaN.
    c = c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c);
    return std::acos(c);
}

// True for opposite directions as well, and for a zero vector, so a caller that gets false can
// take the cross product as a usable axis.
bool IsParallel(const XJVector& a, const XJVector& b)
{
    const float la = a.GetLength(), lb = b.GetLength();
    if (la <= 0.0f || lb <= 0.0f)
        return true;
    return std::fabs(a.Dot(b) / (la * lb)) >= kParallelCos;
}

// Right-handed turn of v about the axis (normalised here).
XJVector Rotate(const XJVector& v, const XJVector& axis, float angle)
{
    XJVector k = axis;
    if (!k.Normalize())
        return v;
    const float c = std::cos(angle), s = std::sin(angle);
    // The part of v along k stays, the part across it turns: the first two terms turn all of v,
    // the last puts back what cosine took from the part along k.
    return v * c + k.Cross(v) * s + k * (k.Dot(v) * (1.0f - c));
}

// Ray against triangle; the distance along the ray, or false.
bool HitTriangle(const XJVector& o, const XJVector& d, const XJVector& a, const XJVector& b,
                 const XJVector& c, float* t)
{
    const XJVector e1 = b - a, e2 = c - a;
    const XJVector p = d.Cross(e2);
    const float det = e1.Dot(p);
    // A ray in the triangle's plane has no single hit. The sign of det is not looked at, so
    // triangles seen from behind are hit too.
    if (std::fabs(det) < 1e-12f)
        return false;
    const float inv = 1.0f / det;
    const XJVector s = o - a;
    const float u = s.Dot(p) * inv;
    if (u < 0.0f || u > 1.0f)
        return false;
    const XJVector q = s.Cross(e1);
    const float v = d.Dot(q) * inv;
    if (v < 0.0f || u + v > 1.0f)
        return false;
    *t = e2.Dot(q) * inv;
    return true;
}

// In the order of corner items 1 to 8, so c[i] is the corner of item i + 1 and has the signs of
// kDirections[i]. The cube has side 0.65 and is centred on the origin, about which the view turns
// it.
void Corners(XJVector c[8])
{
    const float s = 0.325f;
    c[0].Set(-s, -s, -s);
    c[1].Set(s, -s, -s);
    c[2].Set(s, s, -s);
    c[3].Set(-s, s, -s);
    c[4].Set(-s, -s, s);
    c[5].Set(s, -s, s);
    c[6].Set(s, s, s);
    c[7].Set(-s, s, s);
}
} // namespace xjnavigation_cube_pick

XJNavigationCubeItem XJNavigationCube::GetPieceItem(int face, int region, int k)
{
    if (face < 1 || face > 6 || region < 1 || region > 9)
        return 0;
    int r = region;
    // A quarter turn moves two places along the rim of eight, since corners and edges alternate;
    // the centre stays. Region 9 with k = 1 gives 9 % 8 + 2 = 3. The added 8 keeps negative turns
    // in range: region 2 with k = -1 gives -2, then 6, then region 8.
    if (k != 0 && r != 1)
        r = (((r + 2 * k - 2) % 8) + 8) % 8 + 2;
    return xjnavigation_cube_pick::kPieceTable[face - 1][r - 1];
}

XJNavigationCubeItem XJNavigationCube::PickButton(const int pixel[2]) const
{
    int o[2], s[2];
    if (!IsPointInViewport(pixel) || !GetViewport(o, s))
        return 0;
    const int H = m_pView->GetViewportSize()[1];
    const float hw = float(s[0]) / 2.0f, hh = float(s[1]) / 2.0f;
    // Maps the viewport to -1..1 on both axes with 0 in the middle, so the button boxes below hold
    // for any cube size. Pixel 10 in a viewport 120 wide that starts at 0 gives (10 - 60) / 60 =
    // -0.83, within the home button's x range.
    const float x = (float(pixel[0]) - (float(o[0]) + hw)) / hw;
    const float y = (float(H - pixel[1] - 1) - (float(o[1]) + hh)) / hh;
    auto in = [x, y](float x0, float x1, float y0, float y1) {
        return x0 <= x && x < x1 && y0 <= y && y < y1;
    };
    if (in(-0.97f, -0.75f, 0.76f, 1.0f))
        return kItemHome;
    // Home was tested first because it answers in every view; the arrows and rolls exist just
    // while the camera looks along a principal axis with its up on one too.
    if (!IsViewAxisAligned())
        return 0;
    if (in(-0.9f, -0.7f, -0.12f, 0.12f))
        return 27;
    if (in(0.7f, 0.9f, -0.12f, 0.12f))
        return 28;
    if (in(-0.12f, 0.12f, 0.7f, 0.9f))
        return 29;
    if (in(-0.12f, 0.12f, -0.9f, -0.7f))
        return 30;
    if (in(0.75f, 0.87f, 0.49f, 0.65f))
        return 32;
    if (in(0.59f, 0.71f, 0.7f, 0.86f))
        return 33;
    return 0;
}

bool XJNavigationCube::IsViewAxisAligned(int* face) const
{
    if (face)
        *face = 0;
    if (!m_pView || !m_pView->GetNavigationHandler())
        return false;
    const XJNavigationState state = m_pView->GetNavigationHandler()->GetNavigationState();
    XJVector up = state.GetUpVector();
    if (!up.Normalize())
        return false;
    // Up has to lie on an axis as well: a view straight along X but rolled by 30 degrees is not
    // aligned.
    if (std::max({std::fabs(up.x), std::fabs(up.y), std::fabs(up.z)}) < 0.999f)
        return false;
    XJVector v = state.GetReferencePoint() - state.GetEyePoint();
    if (!v.Normalize())
        return false;
    // The number tells which way the camera looks, not which face it sees: an eye on the -Y side
    // looking along +Y gives 3. An oblique view leaves it 0.
    int f = 0;
    if (v.x > 0.999f)
        f = 1;
    else if (v.x < -0.999f)
        f = 2;
    else if (v.y > 0.999f)
        f = 3;
    else if (v.y < -0.999f)
        f = 4;
    else if (v.z > 0.999f)
        f = 5;
    else if (v.z < -0.999f)
        f = 6;
    if (face)
        *face = f;
    return f != 0;
}

bool XJNavigationCube::ComputePickRay(const int pixel[2], XJVector& origin,
                                      XJVector& direction) const
{
    int o[2], s[2];
    if (!GetViewport(o, s) || !IsPointInViewport(pixel))
        return false;
    const int H = m_pView->GetViewportSize()[1];
    const double wx = pixel[0] + 0.5, wy = H - pixel[1] - 1 + 0.5;
    // The pixel's centre in -1..1 across the viewport, then scaled to the near plane of a
    // perspective 40 degrees high (20 each way from the axis), widened by the viewport's aspect.
    const double nx = 2.0 * (wx - o[0]) / s[0] - 1.0;
    const double ny = 2.0 * (wy - o[1]) / s[1] - 1.0;
    const double top = 0.1 * std::tan(20.0 * M_PI / 180.0);
    const double right = top * s[0] / s[1];
    const double nearD = 0.1, farD = 5.0;
    // Eye-space points on the near and far planes.
    XJVectorD a(nx * right, ny * top, -nearD);
    XJVectorD b(nx * right * farD / nearD, ny * top * farD / nearD, -farD);
    XJMatrix4 nav = m_pView->GetNavigationHandler()->GetNavigationMatrix();
    // The cube takes the camera's rotation but not its position, so panning or moving closer
    // leaves it where it is.
    nav.m[12] = nav.m[13] = nav.m[14] = 0.0f;
    XJMatrix4 eye;
    eye.SetIdentity();
    // Puts the cube two units before the eye. Its corners reach 0.56 from its centre, so it stays
    // well between the planes at 0.1 and 5.
    eye.m[14] = -2.0f;
    XJMatrix4 inverse;
    if (!(eye * nav).GetInverse(inverse))
        return false;
    XJVector pa(float(a.x), float(a.y), float(a.z)), pb(float(b.x), float(b.y), float(b.z));
    // The inverse takes both points from eye space to the cube's coordinates, where Corners() is
    // axis-aligned. The ray starts on the near plane, and its unit direction makes hit distances
    // true lengths.
    pa.TransformPoint(inverse);
    pb.TransformPoint(inverse);
    XJVectorD d(double(pb.x) - pa.x, double(pb.y) - pa.y, double(pb.z) - pa.z);
    if (!d.Normalize())
        return false;
    origin = pa;
    direction.Set(float(d.x), float(d.y), float(d.z));
    return direction.Normalize();
}

bool XJNavigationCube::PickFaceRegion(const XJVector& o, const XJVector& d,
                                      const XJVector P[4], int* region, float* distance)
{
    // The rim strips take 17.5% of the side at each end, leaving the middle 65% for the face
    // itself.
    const float lo = 0.175f, hi = 0.825f;
    const XJVector du = P[1] - P[0], dv = P[3] - P[0];
    // a runs from P[0] to P[1] and b from P[0] to P[3]; P[2] is not read, so the quad must be a
    // parallelogram.
    auto at = [&](float a, float b) { return P[0] + du * a + dv * b; };
    struct Span
    {
        int region;
        float u0, u1, v0, v1;
    };
    // Canonical regions, in the order they are tried.
    const Span spans[9] = {{1, lo, hi, lo, hi},   {7, lo, hi, hi, 1.0f}, {3, lo, hi, 0.0f, lo},
                           {9, 0.0f, lo, lo, hi}, {5, hi, 1.0f, lo, hi}, {8, 0.0f, lo, hi, 1.0f},
                           {6, hi, 1.0f, hi, 1.0f}, {2, 0.0f, lo, 0.0f, lo},
                           {4, hi, 1.0f, 0.0f, lo}};
    // Neighbouring regions share their borders, so a hit right on one goes to the region tried
    // first: the centre before the edges, the edges before the corners. On a miss the outputs stay
    // as they were.
    for (const Span& sp : spans)
    {
        const XJVector q0 = at(sp.u0, sp.v0), q1 = at(sp.u1, sp.v0), q2 = at(sp.u1, sp.v1),
                       q3 = at(sp.u0, sp.v1);
        float t = 0.0f;
        if (xjnavigation_cube_pick::HitTriangle(o, d, q0, q1, q2, &t) ||
            xjnavigation_cube_pick::HitTriangle(o, d, q0, q2, q3, &t))
        {
            *region = sp.region;
            *distance = t;
            return true;
        }
    }
    return false;
}

bool XJNavigationCube::PickCube(const int pixel[2], int* face, int* region) const
{
    XJVector o, d;
    if (!ComputePickRay(pixel, o, d))
        return false;
    XJVector c[8];
    xjnavigation_cube_pick::Corners(c);
    struct FaceCorners
    {
        int face;
        int p[4];
    };
    // Each list starts at the corner its kPieceTable row starts with and runs the same way round;
    // otherwise regions would name the wrong pieces. Face 4 starts at c[0], c[1], c[5], c[4],
    // which are items 1, 2, 6 and 5 in its regions 2, 4, 6 and 8.
    const FaceCorners faces[6] = {{4, {0, 1, 5, 4}}, {3, {2, 3, 7, 6}}, {5, {4, 5, 6, 7}},
                                  {6, {3, 2, 1, 0}}, {2, {3, 0, 4, 7}}, {1, {1, 2, 6, 5}}};
    float best = 1e30f;
    bool hit = false;
    for (const FaceCorners& f : faces)
    {
        const XJVector corners[4] = {c[f.p[0]], c[f.p[1]], c[f.p[2]], c[f.p[3]]};
        int r = 0;
        float t = 0.0f;
        // A ray through the cube meets the far side as well as the near one, so the smallest
        // distance decides, not the first face hit.
        if (PickFaceRegion(o, d, corners, &r, &t) && t < best)
        {
            best = t;
            *face = f.face;
            *region = r;
            hit = true;
        }
    }
    return hit;
}

XJNavigationCubeItem XJNavigationCube::GetItemAt(const int pixel[2]) const
{
    // Buttons come before the cube, so where a button's box overlaps a piece the button gets the
    // click.
    const XJNavigationCubeItem button = PickButton(pixel);
    if (button != 0)
        return button;
    int face = 0, region = 0;
    if (PickCube(pixel, &face, &region))
        return GetPieceItem(face, region, 0);
    return 0;
}

XJNavigationCubeItem XJNavigationCube::FindItem(const int pixel[2]) const
{
    return m_bEnabled ? GetItemAt(pixel) : 0;
}

void XJNavigationCube::UpdateHover(const int pixel[2])
{
    // With the cube switched off this is 0, so the next mouse move also puts out a highlight left
    // from before. A redraw is asked for just when the item changes, not on every mouse move.
    const XJNavigationCubeItem item = FindItem(pixel);
    if (item != m_iHovered)
    {
        m_iHovered = item;
        m_pView->RequestRedraw(false);
    }
}

void XJNavigationCube::ClearHover()
{
    if (m_iHovered != 0)
    {
        m_iHovered = 0;
        m_pView->RequestRedraw(false);
    }
}

XJVector XJNavigationCube::SnapToAxis(const XJVector& v, const XJVector* hint)
{
    const float a[3] = {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
    auto dominant = [](const float c[3]) {
        int i = c[1] > c[0] ? 1 : 0;
        // Z has to exceed both others and Y has to exceed X, so ties go to X first; a zero vector
        // without a hint gives +X.
        if (c[2] > c[0] && c[2] > c[1])
            i = 2;
        return i;
    };
    int i = dominant(a);
    if (hint)
    {
        const float h[3] = {std::fabs(hint->x), std::fabs(hint->y), std::fabs(hint->z)};
        const int j = dominant(h);
        // The hint settles near ties and nothing else: (0.705, 0.709, 0) with a hint along X snaps
        // to X although Y is larger. The margin is absolute, so v should be of unit length. The
        // sign is taken from v, not from the hint.
        if (j != i && std::fabs(a[i] - a[j]) < 0.01f)
            i = j;
    }
    const float c[3] = {v.x, v.y, v.z};
    const float sign = c[i] < 0.0f ? -1.0f : 1.0f;
    return XJVector(i == 0 ? sign : 0.0f, i == 1 ? sign : 0.0f, i == 2 ? sign : 0.0f);
}

XJVector XJNavigationCube::ComputeUpVector(const XJVector& direction,
                                           const XJNavigationState& state)
{
    using namespace xjnavigation_cube_pick;
    const XJVector plusZ(0.0f, 0.0f, 1.0f);
    // Current up as a principal axis; when it leans equally to Z and another axis, Z is taken.
    const XJVector u = SnapToAxis(state.GetUpVector().GetNormalized(), &plusZ);
    // direction points from the model to the new eye, so the new view looks the other way.
    const XJVector n = -direction.GetNormalized();
    const XJVector v = state.GetViewDirection(true);
    // The axis that turns the present view into the new one. Equal or opposite views have no
    // common normal, so they turn about up, which then comes through unchanged.
    XJVector axis = IsParallel(v, n) ? state.GetUpVector() : v.Cross(n);
    axis.Normalize();
    const float t = Angle(v, n);
    const XJVector turned = Rotate(u, axis, t);
    // The up axis is kept unless the turn carries it a full quarter away. Looking along +Y with up
    // +Z and going to the top, up is carried from +Z to +Y; the two are perpendicular, so +Y is
    // returned.
    const XJVector up = std::fabs(turned.Dot(u)) <= 0.01f ? SnapToAxis(turned, &u) : u;
    if (!IsParallel(up, n))
        return up;
    // Looking along the up axis: the principal axis across n that S.up
    // leans to most.
    const XJVector& s = state.GetUpVector();
    // Reached when the kept axis lies along the new view. Looking down at 45 degrees with up (0,
    // 0.7, 0.7) and going to the top keeps +Z, which is useless there; of X and Y the old up leans
    // to Y, so +Y is returned.
    const int along = n.GetMaxAbsComponentIndex();
    if (along == 2)
        return std::fabs(s.y) < std::fabs(s.x) ? XJVector(s.x < 0 ? -1.0f : 1.0f, 0.0f, 0.0f)
                                               : XJVector(0.0f, s.y < 0 ? -1.0f : 1.0f, 0.0f);
    if (along == 1)
        return std::fabs(s.z) <= std::fabs(s.x) ? XJVector(s.x < 0 ? -1.0f : 1.0f, 0.0f, 0.0f)
                                                : XJVector(0.0f, 0.0f, s.z < 0 ? -1.0f : 1.0f);
    return std::fabs(s.z) <= std::fabs(s.y) ? XJVector(0.0f, s.y < 0 ? -1.0f : 1.0f, 0.0f)
                                            : XJVector(0.0f, 0.0f, s.z < 0 ? -1.0f : 1.0f);
}

bool XJNavigationCube::HandleClick(const int pixel[2])
{
    using namespace xjnavigation_cube_pick;
    if (!m_bEnabled)
        return false;
    const XJNavigationCubeItem item = GetItemAt(pixel);
    if (item == 0)
        return false;
    XJNavigationHandler* handler = m_pView->GetNavigationHandler();
    const XJNavigationState state = handler->GetNavigationState();
    if (item <= 30)
    {
        XJVector direction;
        if (item <= 26)
        {
            const float* d = kDirections[item - 1];
            direction.Set(d[0], d[1], d[2]);
        }
        else
        {
            const XJVector v = state.GetViewDirection(true);
            const XJVector u = state.GetUpVector().GetNormalized();
            // The arrows are relative to the screen, not the model: the eye goes to the left,
            // right, upper or lower side of what is now in view.
            const XJVector r = v.Cross(u).GetNormalized();
            direction = item == 27 ? -r : (item == 28 ? r : (item == 29 ? u : -u));
        }
        XJBoundingBox box;
        // Without a valid box there is no centre to look at, and the click is reported as not
        // handled.
        if (!m_pView->GetBoundingBox(&box, true, true, true) || !box.IsValid())
            return false;
        const XJVector centre = box.GetCenter();
        // Twice the largest extent from the centre: a model 10 across is seen from 20 away.
        const float distance = 2.0f * box.GetMaxExtent();
        const XJVector up = ComputeUpVector(direction, state);
        XJNavigationState target;
        target.Set(centre + direction.GetNormalized() * distance, centre, up);
        AnimateTo(target, 0.0f);
        // Set after AnimateTo, because BeginMove clears the whole move. The cube turns beneath a
        // resting mouse, so the hovered item is looked up again on arrival, or right here if the
        // move has already ended.
        if (IsMoving())
        {
            m_move.hoverAfter = true;
            m_move.pixel[0] = pixel[0];
            m_move.pixel[1] = pixel[1];
        }
        else
        {
            UpdateHover(pixel);
        }
        return true;
    }
    if (item == kItemHome)
    {
        const float zoom = handler->GetZoomFactor();
        // The home view is learned by going there: reset, read the state and zoom, then put the
        // saved ones back so that the move starts from where the camera was.
        m_pView->ResetNavigation(false);
        const XJNavigationState target = handler->GetNavigationState();
        const float targetZoom = handler->GetZoomFactor();
        handler->SetNavigationState(state);
        handler->SetZoomFactor(zoom);
        AnimateTo(target, targetZoom);
        return true;
    }
    const XJVector v = state.GetViewDirection(true);
    XJNavigationState target;
    // A quarter roll about the view direction with eye and reference point kept. Looking along +Y
    // with up +Z, item 32 makes up -X and item 33 makes it +X.
    target.Set(state.GetEyePoint(), state.GetReferencePoint(),
               Rotate(state.GetUpVector(), v, item == 32 ? -kPi / 2.0f : kPi / 2.0f));
    AnimateTo(target, 0.0f);
    return true;
}

// ---------------------------------------------------------------------------
// Animated moves.

void XJNavigationCube::SetCamera(const XJNavigationState& state)
{
    m_pView->GetNavigationHandler()->SetNavigationState(state);
}

void XJNavigationCube::SetZoom(float zoom)
{
    m_pView->GetNavigationHandler()->SetZoomFactor(zoom);
}

void XJNavigationCube::AnimateTo(const XJNavigationState& target, float targetZoom)
{
    BeginMove(target, targetZoom, XJGetTimeMs());
    // Redraws drive the move; a view nobody redraws on request gets there
    // at once.
    XJDrawContext* dc = m_pView->GetDrawContext();
    XJRenderContext* rc = dc ? dc->GetRenderContext() : nullptr;
    // The move has begun by now, so FinishMove can run its phases through to the end state. A view
    // without a render context is treated like an offscreen one.
    if (!m_pView->IsRedrawEnabled() || !rc || rc->IsOffscreen())
    {
        FinishMove();
        return;
    }
    m_pView->RequestRedraw(false);
}

XJNavigationState XJNavigationCube::MoveTarget() const
{
    return XJNavigationState(m_move.targetEye, m_move.targetReference, m_move.targetUp);
}

void XJNavigationCube::BeginMove(const XJNavigationState& target, float targetZoom, int nowMs)
{
    Move& m = m_move;
    // Drops a move still running, with its pending hover; the new one starts from where the camera
    // stands at that moment.
    m = Move();
    m.targetEye = target.GetEyePoint();
    m.targetReference = target.GetReferencePoint();
    m.targetUp = target.GetUpVector();
    m.targetZoom = targetZoom;
    XJBoundingBox box;
    if (m_pView->GetBoundingBox(&box, true, true, true) && box.IsValid())
    {
        m.centre = box.GetCenter();
        m.extent = box.GetMaxExtent();
    }
    else
    {
        m.centre = target.GetReferencePoint();
        m.extent = 1.0f;
    }
    // The dolly duration divides by the extent, so a single point or a NaN falls back to 1.
    if (!(m.extent > 0.0f))
        m.extent = 1.0f;
    m.z0 = m_pView->GetNavigationHandler()->GetZoomFactor();
    // With the zoom to be kept, a view zoomed in beyond 2 is brought to 1.5 for the move and
    // restored by kZoomOut; at 2 or less it is left alone. An explicit zoom is reached in kZoomIn
    // and stays.
    if (targetZoom == 0.0f)
    {
        m.z1 = 1.5f;
        m.zooming = m.z0 > 2.0f;
    }
    else
    {
        m.z1 = targetZoom;
        m.zooming = true;
    }
    // Seconds, growing with the root of the change and capped at 1: from 5.5 to 1.5 takes 0.2 * 2
    // = 0.4 s.
    m.zoomDuration = xjnavigation_cube_pick::Clamp01(0.2f * std::sqrt(std::fabs(m.z0 - m.z1)));
    StartPhase(kZoomIn, nowMs);
}

void XJNavigationCube::StartPhase(Phase phase, int nowMs)
{
    using namespace xjnavigation_cube_pick;
    Move& m = m_move;
    m.phase = phase;
    m.phaseStart = nowMs;
    // Each phase records the camera as the one before left it, and later steps are computed from
    // that record, so rounding does not add up over the redraws. The zoom phases need nothing
    // beyond their start time.
    const XJNavigationState s = m_pView->GetNavigationHandler()->GetNavigationState();
    switch (phase)
    {
    case kTurn:
    {
        m.turnEye = s.GetEyePoint();
        m.turnDir = s.GetViewDirection(true);
        const XJVector w = (m.centre - m.turnEye).GetNormalized();
        m.turnAngle = Angle(m.turnDir, w);
        m.turnAxis = m.turnDir.Cross(w);
        m.turned = 0.0f;
        // Under 2 degrees the turn is not worth showing, and with the model exactly behind there
        // is no axis to turn about; both skip to the dolly.
        if (m.turnAngle <= 2.0f * kPi / 180.0f || !m.turnAxis.Normalize())
            m.turnAngle = 0.0f;
        break;
    }
    case kDolly:
    {
        const float d0 = XJVector::Distance(s.GetEyePoint(), m.centre);
        const float d1 = XJVector::Distance(m.targetEye, m.centre);
        m.dollyEye = s.GetEyePoint();
        m.dollyDir = s.GetViewDirection(true);
        m.dollyAway = d1 > d0;
        // Brings the eye to the target's distance from the centre; a difference under 1% of the
        // extent is skipped. With extent 10, going from 25 to 20 takes 5 / 20 = 0.25 s.
        m.dollyDistance = std::fabs(d0 - d1) > 0.01f * m.extent ? std::fabs(d0 - d1) : 0.0f;
        m.dollyDuration = Clamp01(m.dollyDistance / (2.0f * m.extent));
        break;
    }
    case kOrbit:
    {
        m.orbitEye = s.GetEyePoint();
        m.orbitUp = s.GetUpVector();
        const XJVector w = (m.centre - m.orbitEye).GetNormalized();
        const XJVector wt = MoveTarget().GetViewDirection(true);
        // Equal or opposite directions give no usable normal, so the eye goes round the up vector.
        m.orbitAxis = std::fabs(w.Dot(wt)) < 0.999f ? w.Cross(wt) : m.orbitUp;
        m.orbitAngle = Angle(w, wt);
        m.upAxis = m.orbitUp.Cross(m.targetUp);
        m.upAngle = Angle(m.orbitUp, m.targetUp);
        // Opposite ups have no common normal: they roll about the view.
        if (m.upAxis.GetLengthSquared() < 1e-12f)
            m.upAxis = w;
        // The angle that sets the length of the phase. A pure roll has no orbit, so there the turn
        // of the up vector is the measure.
        m.span = m.orbitAngle > 0.0f ? m.orbitAngle : m.upAngle;
        m.flip = false;
        // Beyond about 178 degrees the orbit and the turn of up work against each other. A half
        // turn about the line midway between old and new view direction carries one onto the other
        // instead, the eye circling the pivot in the plane across that line.
        if (Angle(m.orbitAxis, m.upAxis) > 3.1101768f)
        {
            XJVector a = w + wt;
            if (a.Normalize())
            {
                m.orbitAxis = a;
                // The centre projected onto the plane through the eye.
                m.pivot = m.centre - a * a.Dot(m.centre - m.orbitEye);
                m.span = kPi;
                m.flip = true;
            }
        }
        m.swept = 0.0f;
        m_bBusy = m.span > 0.0f;
        break;
    }
    default:
        break;
    }
}

bool XJNavigationCube::AdvanceMove(int nowMs)
{
    using namespace xjnavigation_cube_pick;
    Move& m = m_move;
    XJNavigationHandler* handler = m_pView->GetNavigationHandler();
    // A phase that ends starts the next one at once, within the same call.
    for (int guard = 0; guard < 8 && m.phase != kIdle; ++guard)
    {
        const float t = float(nowMs - m.phaseStart) / 1000.0f;
        switch (m.phase)
        {
        case kZoomIn:
            if (m.zooming && m.zoomDuration > 0.0f)
            {
                const float u = t / m.zoomDuration;
                if (u < 1.0f)
                {
                    // Fast at first, then slowing: halfway in time three quarters of the change is
                    // done, so 5.5 to 1.5 stands at 2.5.
                    SetZoom(m.z0 - (2.0f * u - u * u) * (m.z0 - m.z1));
                    return true;
                }
            }
            if (m.zooming)
                SetZoom(m.z1);
            StartPhase(kTurn, nowMs);
            break;
        case kTurn:
        {
            if (m.turnAngle > 0.0f)
            {
                // A step without elapsed time still moves a little.
                const float a = std::max(kPi / 4.0f * t, m.turned + 0.0007853982f);
                const float angle = std::min(a, m.turnAngle);
                m.turned = angle;
                const XJVector dir = Rotate(m.turnDir, m.turnAxis, angle);
                // The reference point is kept one unit ahead while turning; the dolly then puts it
                // on the model's centre.
                SetCamera(XJNavigationState(m.turnEye, m.turnEye + dir, handler->GetNavigationState().GetUpVector()));
                if (angle < m.turnAngle)
                    return true;
            }
            StartPhase(kDolly, nowMs);
            break;
        }
        case kDolly:
            if (m.dollyDistance > 0.0f)
            {
                const float u = m.dollyDuration > 0.0f ? std::min(t / m.dollyDuration, 1.0f) : 1.0f;
                // Leaving starts slowly and approaching ends slowly. Of a distance of 30, half the
                // time covers 7.5 going away and 22.5 coming closer.
                const float moved = m.dollyAway ? u * u * m.dollyDistance
                                                : (2.0f * u - u * u) * m.dollyDistance;
                const XJVector eye = m.dollyEye + m.dollyDir * (m.dollyAway ? -moved : moved);
                SetCamera(XJNavigationState(eye, m.centre, handler->GetNavigationState().GetUpVector()));
                if (u < 1.0f)
                    return true;
            }
            StartPhase(kOrbit, nowMs);
            break;
        case kOrbit:
            if (m.span > 0.0f)
            {
                // 180 degrees a second, so a quarter orbit takes half a second.
                const float s = std::max(kPi * t, m.swept + 0.0031415927f);
                m.swept = s;
                if (s < m.span)
                {
                    if (m.flip)
                    {
                        const XJVector eye = m.pivot + Rotate(m.orbitEye - m.pivot, m.orbitAxis, s);
                        SetCamera(XJNavigationState(eye, m.centre, m.orbitUp));
                    }
                    else
                    {
                        // Eye and up share one fraction, so they arrive together even when their
                        // angles differ.
                        const float f = s / m.span;
                        const XJVector eye =
                            m.centre + Rotate(m.orbitEye - m.centre, m.orbitAxis, m.orbitAngle * f);
                        const XJVector up = Rotate(m.orbitUp, m.upAxis, m.upAngle * f);
                        SetCamera(XJNavigationState(eye, m.centre, up));
                    }
                    return true;
                }
            }
            // Sets the exact target, which also makes up for a small turn or dolly that was
            // skipped and gives the half turn its final up vector.
            SetCamera(MoveTarget());
            m_bBusy = false;
            if (m.targetZoom == 0.0f && m.zooming)
                StartPhase(kZoomOut, nowMs);
            else
                m.phase = kIdle;
            break;
        case kZoomOut:
            if (m.zoomDuration > 0.0f)
            {
                const float u = t / m.zoomDuration;
                // The reverse of the first zoom, slow at first: from 1.5 back to 5.5 it stands at
                // 2.5 halfway.
                const float zoom = m.z1 + u * u * (m.z0 - m.z1);
                if (u < 1.0f && zoom < m.z0)
                {
                    SetZoom(zoom);
                    return true;
                }
            }
            SetZoom(m.z0);
            m.phase = kIdle;
            break;
        case kIdle:
            break;
        }
    }
    if (m.phase == kIdle && m.hoverAfter)
    {
        // Cleared first, so the hover is taken once per move.
        m.hoverAfter = false;
        UpdateHover(m.pixel);
    }
    return m.phase != kIdle;
}

void XJNavigationCube::FinishMove()
{
    if (m_move.phase == kIdle)
        return;
    // Far enough in time that every phase ends.
    int now = m_move.phaseStart;
    // Steps of 100 seconds outlast every phase: zooms, dolly and orbit take at most about a second
    // and the turn at most four. The first call may find no time elapsed; after that each call
    // ends at least one phase, so 16 are plenty.
    for (int i = 0; i < 16 && AdvanceMove(now); ++i)
        now += 100000;
    m_bBusy = false;
}
