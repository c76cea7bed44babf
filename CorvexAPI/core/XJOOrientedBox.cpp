/*
 * Turns a centre, three axes and three half sizes into corners, planes and hull, and answers hit,
 * overlap, distance and grid questions about them. Corner derives positions straight from the
 * pose, and ray, overlap, distance and grid queries work from the pose too. Face planes, face
 * centres, the inside test and the hull go through Update, which rebuilds the cached planes and
 * hull only when m_dirty is set, so code that changes the pose has to set that flag. Transform can
 * leave axes that are not unit length; call NormalizeAxes before tests that project onto the axes.
 */
#include "XJOOrientedBox.h"

#include "XJOConstants.h"
#include "XJOQuaternion.h"
#include "XJORayTests.h"
#include "XJOVectorArrays.h"

#include <climits>
#include <cmath>

namespace XJOrientedBoxImpl
{
// Signs of u, v, w per corner.
const float kSignU[8] = {-1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, -1.0f};
const float kSignV[8] = {-1.0f, -1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
const float kSignW[8] = {1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, -1.0f, -1.0f};

// Four corners per face, in face order. With right-handed axes they run counter-clockwise seen
// from outside: face 0 goes 0, 3, 2, so -w then +u, whose cross product is -v.
const int kFaceCorners[24] = {0, 3, 2, 1, 4, 5, 6, 7, 0, 1, 5, 4,
                              2, 3, 7, 6, 3, 0, 4, 7, 1, 2, 6, 5};
// The corner whose position gives each face plane its d.
const int kPlaneCorner[6] = {0, 4, 0, 2, 3, 1};

// Corner sets as bit masks: the corners on the - or + side of each axis.
const unsigned kMinusU = 0x99; // 0, 3, 4, 7
const unsigned kPlusU = 0x66;  // 1, 2, 5, 6
const unsigned kMinusV = 0x0F; // 0, 1, 2, 3
const unsigned kPlusV = 0xF0;  // 4, 5, 6, 7
const unsigned kMinusW = 0xCC; // 2, 3, 6, 7
const unsigned kPlusW = 0x33;  // 0, 1, 4, 5

// Gives -1 for an empty mask and for one with several bits. One side mask per axis, ANDed
// together, leaves exactly one corner.
int SingleBit(unsigned mask)
{
    for (int k = 0; k < 8; ++k)
        if (mask == (1u << k))
            return k;
    return -1;
}

// Corner index mirrored across an axis: u 0<->1, v 0<->4, w 0<->3.
const int kMirrorU = 1;
const int kMirrorV = 4;
const int kMirrorW = 3;
} // namespace XJOrientedBoxImpl

// Starts dirty, so the zeroed planes are replaced before a query hands them out.
XJOrientedBox::XJOrientedBox()
    : m_center(XJ_VECTOR_ZERO), m_axisU(XJ_VECTOR_X_AXIS), m_axisV(XJ_VECTOR_Y_AXIS),
      m_axisW(XJ_VECTOR_Z_AXIS), m_halfU(0.0f), m_halfV(0.0f), m_halfW(0.0f), m_hull(),
      m_firstCorner(-1), m_secondCorner(-1), m_dirty(1)
{
    for (XJPlane& p : m_planes)
        p.Set(0.0f, 0.0f, 0.0f, 0.0f);
}

// The planes are not copied, so the flag must be 1 here even when the source is up to date. The
// defaulted assignment differs: it copies planes and flag as they are.
XJOrientedBox::XJOrientedBox(const XJOrientedBox& box)
    : m_center(box.m_center), m_axisU(box.m_axisU), m_axisV(box.m_axisV), m_axisW(box.m_axisW),
      m_halfU(box.m_halfU), m_halfV(box.m_halfV), m_halfW(box.m_halfW), m_hull(box.m_hull),
      m_firstCorner(box.m_firstCorner), m_secondCorner(box.m_secondCorner), m_dirty(1)
{
    for (XJPlane& p : m_planes)
        p.Set(0.0f, 0.0f, 0.0f, 0.0f);
}

// k must be 0..7; it is not checked. An axis that is not unit length stretches the box, since the
// half size multiplies the axis as stored.
XJVector XJOrientedBox::Corner(int k) const
{
    using namespace XJOrientedBoxImpl;
    return m_center + m_axisU * (kSignU[k] * m_halfU) + m_axisV * (kSignV[k] * m_halfV) +
           m_axisW * (kSignW[k] * m_halfW);
}

// Any scale in the matrix ends up in the lengths of the axes, not in the half sizes, until
// NormalizeAxes moves it over.
void XJOrientedBox::Transform(const XJMatrix4& m)
{
    m_center.TransformPoint(m);
    m_axisU.TransformVector(m);
    m_axisV.TransformVector(m);
    m_axisW.TransformVector(m);
    m_dirty = 1;
}

void XJOrientedBox::TranslateLocal(float du, float dv, float dw)
{
    m_center += m_axisU * du + m_axisV * dv + m_axisW * dw;
    m_dirty = 1;
}

void XJOrientedBox::ScaleHalfSizes(float fu, float fv, float fw)
{
    m_halfU *= fu;
    m_halfV *= fv;
    m_halfW *= fw;
    m_dirty = 1;
}

// A negative d shrinks the box and may take a half size below zero; nothing is flipped here, that
// is left to FixNegativeHalfSizes.
void XJOrientedBox::ExpandHalfSizes(float d)
{
    m_halfU += d;
    m_halfV += d;
    m_halfW += d;
    m_dirty = 1;
}

void XJOrientedBox::NormalizeAxes()
{
    // The lengths must be read before the axes are normalised. An axis of length 2 with half size
    // 3 becomes a unit axis with half size 6, and the corners stay where they were.
    m_halfU *= m_axisU.GetLength();
    m_halfV *= m_axisV.GetLength();
    m_halfW *= m_axisW.GetLength();
    m_axisU.Normalize();
    m_axisV.Normalize();
    m_axisW.Normalize();
    m_dirty = 1;
}

void XJOrientedBox::Update()
{
    if (!m_dirty)
        return;
    XJVector c[8];
    for (int k = 0; k < 8; ++k)
        c[k] = Corner(k);

    XJVector mn(c[0]), mx(c[0]);
    for (int k = 1; k < 8; ++k)
    {
        mn.Set(std::fmin(mn.x, c[k].x), std::fmin(mn.y, c[k].y), std::fmin(mn.z, c[k].z));
        mx.Set(std::fmax(mx.x, c[k].x), std::fmax(mx.y, c[k].y), std::fmax(mx.z, c[k].z));
    }
    m_hull.min = mn;
    m_hull.max = mx;

    const XJVector normals[6] = {-m_axisV, m_axisV, m_axisW, -m_axisW, -m_axisU, m_axisU};
    for (int i = 0; i < 6; ++i)
    {
        XJVector n = normals[i];
        n.Normalize();
        // Choosing d this way makes the plane evaluate to 0 on its face and positive outside. For
        // a box at the origin with half size 1, the +v plane is (0, 1, 0, -1), and a point at y =
        // 3 gives 2.
        m_planes[i].Set(n.x, n.y, n.z, -n.Dot(c[XJOrientedBoxImpl::kPlaneCorner[i]]));
    }
    m_dirty = 0;
}

// Reads the pose only, so it is correct on a dirty box and leaves the cache alone. faces and
// normals may be null, out may not.
void XJOrientedBox::GetCornersAndFaces(XJVector out[8], int* faces, float* normals) const
{
    for (int k = 0; k < 8; ++k)
        out[k] = Corner(k);
    if (faces)
    {
        for (int i = 0; i < 24; ++i)
            faces[i] = XJOrientedBoxImpl::kFaceCorners[i];
    }
    if (normals)
    {
        const XJVector n[6] = {-m_axisV, m_axisV, m_axisW, -m_axisW, -m_axisU, m_axisU};
        for (int i = 0; i < 6; ++i)
        {
            normals[3 * i] = n[i].x;
            normals[3 * i + 1] = n[i].y;
            normals[3 * i + 2] = n[i].z;
        }
    }
}

// The returned pointer refers to the box's own cache: it lives as long as the box, and its
// contents change with the next Update after a pose change. For i = -1, out needs room for six
// planes.
const XJPlane* XJOrientedBox::GetFacePlane(int i, XJPlane* out)
{
    Update();
    if (i == -1)
    {
        if (out)
        {
            for (int k = 0; k < 6; ++k)
                out[k] = m_planes[k];
        }
        return m_planes;
    }
    if (i < 0 || i > 5)
        return nullptr;
    if (out)
        *out = m_planes[i];
    return &m_planes[i];
}

bool XJOrientedBox::GetFaceCenters(XJVector out[6])
{
    if (!out)
        return false;
    Update();
    // Same order as the faces: v, v, w, w, u, u. The plane normals are unit length, so the half
    // sizes count as true lengths here.
    const float half[6] = {m_halfV, m_halfV, m_halfW, m_halfW, m_halfU, m_halfU};
    for (int i = 0; i < 6; ++i)
    {
        const XJVector n(m_planes[i].a, m_planes[i].b, m_planes[i].c);
        out[i] = m_center + n * half[i];
    }
    return true;
}

void XJOrientedBox::GetDiagonal(XJVector* a, XJVector* b, bool hull)
{
    if (hull || m_firstCorner < 0 || m_secondCorner < 0)
    {
        Update();
        if (a)
            *a = m_hull.min;
        if (b)
            *b = m_hull.max;
        return;
    }
    // Worked out from the current pose, so the two corners follow later moves and scaling.
    if (a)
        *a = Corner(m_firstCorner);
    if (b)
        *b = Corner(m_secondCorner);
}

// The bounds' min receives the first corner, which need not be the smaller one when the box was
// made from two points.
void XJOrientedBox::GetDiagonal(XJBoundingBox* box, bool hull)
{
    if (box)
        GetDiagonal(&box->min, &box->max, hull);
}

bool XJOrientedBox::GetPoseMatrix(const XJOrientedBox* from, XJMatrix4* m) const
{
    if (!m)
        return false;
    const XJOrientedBox defaultBox;
    const XJOrientedBox& src = from ? *from : defaultBox;
    XJOrientation a, b;
    a.direction = src.m_axisU;
    // Direction and up fix the orientation, so w takes no part, and neither do the half sizes: the
    // matrix carries no scale from one box to the other.
    a.up = src.m_axisV;
    b.direction = m_axisU;
    b.up = m_axisV;
    a.GetAlignmentMatrix(b, nullptr, nullptr, *m);
    m->Translate(m_center - src.m_center);
    return true;
}

bool XJOrientedBox::IsPointInside(const XJVector& p)
{
    Update();
    // The hull rejects distant points before the six planes are evaluated. The half sizes must not
    // be negative: the two planes of such an axis would trade places, and no point passes both.
    if (!m_hull.IsPointInside(p))
        return false;
    for (const XJPlane& plane : m_planes)
        if (plane.Evaluate(p) > 0.0f)
            return false;
    return true;
}

bool XJOrientedBox::IntersectRay(const XJVector& origin, const XJVector& dir, float* t,
                                 int* corner, int* face, XJVector* hit)
{
    XJVector c[8];
    int faces[24];
    float normals[18];
    GetCornersAndFaces(c, faces, normals);
    float best = 1e30f;
    bool found = false;
    for (int f = 0; f < 6; ++f)
    {
        const int* quad = faces + 4 * f;
        const XJVector n(normals[3 * f], normals[3 * f + 1], normals[3 * f + 2]);
        XJVector h;
        float tt;
        if (!XJIntersectLinePlane(n, c[quad[0]], origin, dir, &h, &tt))
            continue;
        // Faces behind the origin are dropped, but those facing away from it are not, so a ray
        // that starts inside reports the face it leaves through.
        if (tt < 0.0f || !XJPointInIndexedPolygon(n, c, quad, 4, h))
            continue;
        found = true;
        // Strictly less, so on a tie, as on a shared edge, the lower face number is kept.
        if (tt < best)
        {
            best = tt;
            if (corner)
                *corner = XJFindNearestIndexedPoint(quad, 4, c, h);
            if (face)
                *face = f;
            if (hit)
                *hit = h;
        }
    }
    // Written on a miss too, whereas corner, face and hit then keep the caller's values.
    if (t)
        *t = best;
    return found;
}

// Looks for an axis on which the projections of the two boxes are apart: three of this box, three
// of the other and the nine cross products of their edges. The first gap found settles it.
bool XJOrientedBox::Overlaps(const XJOrientedBox& other) const
{
    const XJVector A[3] = {m_axisU, m_axisV, m_axisW};
    const XJVector B[3] = {other.m_axisU, other.m_axisV, other.m_axisW};
    // Absolute values let boxes with negative half sizes be tested without fixing them first.
    const double a[3] = {std::fabs(double(m_halfU)), std::fabs(double(m_halfV)),
                         std::fabs(double(m_halfW))};
    const double b[3] = {std::fabs(double(other.m_halfU)), std::fabs(double(other.m_halfV)),
                         std::fabs(double(other.m_halfW))};
    const XJVector T = other.m_center - m_center;

    float R[3][3];
    float t[3];
    for (int i = 0; i < 3; ++i)
    {
        // R holds the other box's axes in this box's frame and t the offset between the centres,
        // so the later tests need hardly any more dot products.
        for (int j = 0; j < 3; ++j)
            R[i][j] = A[i].Dot(B[j]);
        t[i] = A[i].Dot(T);
    }

    for (int i = 0; i < 3; ++i)
    {
        const double rb = std::fabs(b[0] * R[i][0]) + std::fabs(b[1] * R[i][1]) +
                          std::fabs(b[2] * R[i][2]);
        // With equal axes and half sizes of 1, centres 3 apart give 3 > 1 + 1 and the boxes are
        // separate; 2 apart gives 2 > 2, which is false, so touching counts as overlap.
        if (std::fabs(double(t[i])) > a[i] + rb)
            return false;
    }
    for (int j = 0; j < 3; ++j)
    {
        const double ra = std::fabs(a[0] * R[0][j]) + std::fabs(a[1] * R[1][j]) +
                          std::fabs(a[2] * R[2][j]);
        if (std::fabs(double(B[j].Dot(T))) > ra + b[j])
            return false;
    }
    for (int i = 0; i < 3; ++i)
    {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j)
        {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The offset projected on A[i] x B[j], written out with R and t. For exactly parallel
            // edges the cross product vanishes and both sides are 0, so the strict comparison
            // finds no false gap.
            const double lhs = std::fabs(double(t[i2]) * R[i1][j] - double(t[i1]) * R[i2][j]);
            const double rhs = std::fabs(a[i1] * R[i2][j]) + std::fabs(a[i2] * R[i1][j]) +
                               std::fabs(b[j1] * R[i][j2]) + std::fabs(b[j2] * R[i][j1]);
            if (lhs > rhs)
                return false;
        }
    }
    return true;
}

// Clamps the offset to the box on each axis and adds up the squared overshoots. With half sizes 1
// at the origin, (3, 0.5, -2) overshoots by 2, 0 and 1: the result is 5 and closest is (1, 0.5,
// -1). A point inside gives 0 and is its own closest point. Half sizes must not be negative.
float XJOrientedBox::GetDistanceSquared(const XJVector& p, XJVector* closest) const
{
    const XJVector D = p - m_center;
    const XJVector* axes[3] = {&m_axisU, &m_axisV, &m_axisW};
    const float half[3] = {m_halfU, m_halfV, m_halfW};
    XJVector q = m_center;
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        float s = axes[i]->Dot(D);
        const float h = half[i];
        if (s < -h)
        {
            sum += (s + h) * (s + h);
            s = -h;
        }
        else if (s > h)
        {
            sum += (s - h) * (s - h);
            s = h;
        }
        q += *axes[i] * s;
    }
    if (closest)
        *closest = q;
    return sum;
}

float XJOrientedBox::GetDistance(const XJVector& p, XJVector* closest) const
{
    return std::sqrt(GetDistanceSquared(p, closest));
}

void XJOrientedBox::SetFromTwoPoints(const XJVector& p1, const XJVector& p2)
{
    using namespace XJOrientedBoxImpl;
    m_center = (p1 + p2) * 0.5f;
    m_axisU = XJ_VECTOR_X_AXIS;
    m_axisV = XJ_VECTOR_Y_AXIS;
    m_axisW = XJ_VECTOR_Z_AXIS;
    const XJVector h = (p2 - p1) * 0.5f;
    m_halfU = h.x;
    m_halfV = h.y;
    m_halfW = h.z;

    // p1's side of each axis; equal coordinates count as the + side.
    const unsigned su = p1.x < p2.x ? kMinusU : kPlusU;
    const unsigned sv = p1.y < p2.y ? kMinusV : kPlusV;
    const unsigned sw = p1.z < p2.z ? kMinusW : kPlusW;
    // For p1 = (0, 0, 0) and p2 = (2, -4, 6) the masks are 0x99, 0xF0 and 0xCC, which share only
    // 0x80: corner 7. The complements share 0x02: corner 1.
    m_firstCorner = SingleBit(su & sv & sw);
    // Without 0xFF the high bits set by the complements would remain and SingleBit would return
    // -1.
    m_secondCorner = SingleBit(~su & ~sv & ~sw & 0xFFu);

    // The indices above already describe the box with positive half sizes, so no corner is passed
    // to be mirrored.
    FixNegativeHalfSizes(-1);
    m_dirty = 1;
}

void XJOrientedBox::SetFromBoundingBox(const XJBoundingBox& box)
{
    SetFromTwoPoints(box.min, box.max);
}

// The index changes together with the sign, so the corner keeps its position: corner 5 with a u
// half size of -2 becomes corner 4 with 2. The axes are not turned.
int XJOrientedBox::FixNegativeHalfSizes(int corner)
{
    using namespace XJOrientedBoxImpl;
    if (corner < 0 || corner > 7)
        corner = -1;
    if (m_halfU < 0.0f)
    {
        m_halfU = -m_halfU;
        if (corner >= 0)
            corner ^= kMirrorU;
    }
    if (m_halfV < 0.0f)
    {
        m_halfV = -m_halfV;
        if (corner >= 0)
            corner ^= kMirrorV;
    }
    if (m_halfW < 0.0f)
    {
        m_halfW = -m_halfW;
        if (corner >= 0)
            corner ^= kMirrorW;
    }
    m_dirty = 1;
    return corner;
}

// An index outside 0..7 is returned as it came and the box is unchanged.
int XJOrientedBox::MoveCorner(int corner, const XJVector& target, bool lockU, bool lockV,
                              bool lockW)
{
    if (corner < 0 || corner > 7)
        return corner;
    const XJVector P = Corner(corner);
    const XJVector r = P - m_center;
    const XJVector delta = target - P;
    // Half of the drag goes to the centre and half to the half size, which is what holds the
    // opposite corner. From centre 0 and half size 1, dragging the + side to 5 gives 2: centre 2,
    // half size 3, far side still at -1. Dragging it to -3 instead gives centre -2 and half size
    // -1, which the last step flips.
    const float gu = lockU ? 0.0f : m_axisU.Dot(delta) * 0.5f;
    const float gv = lockV ? 0.0f : m_axisV.Dot(delta) * 0.5f;
    const float gw = lockW ? 0.0f : m_axisW.Dot(delta) * 0.5f;
    TranslateLocal(gu, gv, gw);
    // r was taken before the move and tells which side the corner was on; on the - side, a drag
    // along the axis shrinks the box instead of growing it.
    m_halfU += m_axisU.Dot(r) >= 0.0f ? gu : -gu;
    m_halfV += m_axisV.Dot(r) >= 0.0f ? gv : -gv;
    m_halfW += m_axisW.Dot(r) >= 0.0f ? gw : -gw;
    return FixNegativeHalfSizes(corner);
}

bool XJOrientedBox::FillGrid(int nu, int nv, int nw, XJVectorArray* points)
{
    if (!points || nu < 1 || nv < 1 || nw < 1)
        return false;
    // Widened before multiplying, so that 2000 x 2000 x 2000 is compared with INT_MAX as
    // 8000000000 and does not wrap as an int.
    const long long total = static_cast<long long>(nu) * nv * nw;
    if (total > INT_MAX || !points->SetSize(static_cast<int>(total), -1, true))
        return false;

    XJVector start = m_center;
    XJVector stepU(0.0f, 0.0f, 0.0f), stepV(0.0f, 0.0f, 0.0f), stepW(0.0f, 0.0f, 0.0f);
    // A single layer keeps a zero step and the centre as its start, which also avoids dividing by
    // nu - 1 = 0. With nu = 3 and half size 2 the step is 2 and the points lie at -2, 0 and 2.
    if (nu >= 2)
    {
        stepU = m_axisU * (2.0f * m_halfU / float(nu - 1));
        start -= m_axisU * m_halfU;
    }
    if (nv >= 2)
    {
        stepV = m_axisV * (2.0f * m_halfV / float(nv - 1));
        start -= m_axisV * m_halfV;
    }
    if (nw >= 2)
    {
        stepW = m_axisW * (2.0f * m_halfW / float(nw - 1));
        start -= m_axisW * m_halfW;
    }

    XJVector* out = points->GetData();
    int n = 0;
    for (int k = 0; k < nw; ++k)
        for (int j = 0; j < nv; ++j)
        {
            // Multiplied out from the start rather than summed step by step, so rounding does not
            // build up. Point (i, j, k) lands at index i + nu * (j + nv * k).
            const XJVector row = start + stepV * float(j) + stepW * float(k);
            for (int i = 0; i < nu; ++i)
                out[n++] = row + stepU * float(i);
        }
    return true;
}

bool XJOrientedBox::FillGridInBoundingBox(const XJBoundingBox& box, int nu, int nv, int nw,
                                          XJVectorArray* points)
{
    // The temporary's axes are x, y and z, so nu, nv and nw count along those.
    XJOrientedBox temp;
    temp.SetFromBoundingBox(box);
    return temp.FillGrid(nu, nv, nw, points);
}
