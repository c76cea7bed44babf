// The six primitive shapes: boxes, drawing with a level of detail, and
// picking.
#include "XJOPrimitiveShapes.h"

#include "XJODrawContext.h"
#include "XJODrawPrimitives.h"
#include "XJONavigation.h"
#include "XJOPick.h"
#include "XJOProperties.h"
#include "XJORayTests.h"
#include "XJOView.h"

#include <GL/gl.h>

#include <cmath>

namespace XJPrimShapesImpl
{

// Lengths and sizes start at the largest finite float, which stands for "not set yet". It lies
// above the threshold that IsDefined uses for coordinates.
const float kUndefinedLength = 3.4028235e38f;

// One coordinate above the threshold is enough to make the whole point a gap. The limit sits a
// little under the largest float, 3.4028e38, so an undefined coordinate need not match an exact
// value. Only the positive side is tested.
bool IsDefined(const XJVector& p)
{
    return !(p.x > 2.99e38f || p.y > 2.99e38f || p.z > 2.99e38f);
}

void SendColor(XJDrawContext* dc, const XJColor& c)
{
    const unsigned char rgb[3] = {c.r, c.g, c.b};
    dc->SetColor3ub(rgb);
}

// The shape drawn around the position in its colour, between a push and a
// pop of the modelview matrix.
template <class F> void DrawAt(XJDrawContext* dc, const XJColor& c, const XJVector& p, F draw)
{
    SendColor(dc, c);
    dc->SetSmoothShading(true);
    // The draw functors build their shape around the origin, so the translation alone puts it in
    // place. The push and pop keep it from reaching whatever is drawn next.
    glPushMatrix();
    glTranslatef(p.x, p.y, p.z);
    draw();
    glPopMatrix();
}

} // namespace XJPrimShapesImpl

using namespace XJPrimShapesImpl;

// ---------------------------------------------------------------------------
// Solid shapes.

XJPrimSolid::XJPrimSolid(const char* className) : XJPrimitive(className), m_center(0.0f, 0.0f, 0.0f)
{
}

// Only the centre goes through the matrix. A rotation or scale in it moves the solid but does not
// turn or resize it, since the callers use nothing but this position.
XJVector XJPrimSolid::DrawnPosition(const XJMatrix4* matrix) const
{
    XJVector p = m_center;
    if (matrix)
        p.TransformPoint(*matrix);
    return p;
}

// Falls linearly with the eye distance, from most where the largest box extent covers 1000 pixels
// down to 6 where it covers farPixels. With most 20, a near distance of 10 and a far distance of
// 110, a shape at 60 is halfway: 0.5 * 14 + 6 = 13 slices.
int XJPrimSolid::LevelOfDetail(XJDrawContext* dc, XJView* view, const XJVector& position, int most,
                               float farPixels) const
{
    // Without a navigation handler there is no eye point to measure from, so the shape gets full
    // detail.
    if (!view || !dc || !view->GetNavigationHandler())
        return most;
    XJBoundingBox box;
    GetBoundingBox(&box);
    const float size = box.GetMaxExtent();
    const XJVector eye = view->GetNavigationHandler()->GetNavigationState().GetEyePoint();
    const float d = (position - eye).GetLength();
    const float farDistance = dc->GetDistanceForPixelSize(size, farPixels);
    const float nearDistance = dc->GetDistanceForPixelSize(size, 1000.0f);
    if (d > farDistance)
        return 6;
    // The negated comparison also catches an empty or NaN range, which would otherwise be the
    // divisor below.
    if (d < nearDistance || !(farDistance > nearDistance))
        return most;
    // The cast rounds down, so most is reached only at the near distance, and 6 already applies a
    // little before the far one.
    return int((1.0f - (d - nearDistance) / (farDistance - nearDistance)) * float(most - 6)) + 6;
}

// Picks the bounding box, not the drawn surface. GetBoundingBox is virtual, so a derived shape
// becomes pickable by supplying its box; the sphere replaces this with a closer test. Point and
// distance get the hit only on success, and either may be null.
bool XJPrimSolid::Pick(const XJRaySpecification& ray, XJPropertyGroup* details, XJVector* point,
                       float* distance)
{
    ClearPickOutputs(details, point, distance);
    XJBoundingBox box;
    if (!GetBoundingBox(&box))
        return false;
    XJVector hit;
    float t = 0.0f;
    if (!box.IntersectRay(ray.rayPoint, ray.rayVect, &t, &hit))
        return false;
    if (point)
        *point = hit;
    if (distance)
        *distance = t;
    return true;
}

XJPrimSphere::XJPrimSphere() : XJPrimSolid("XJPrimSphere"), m_fRadius(kUndefinedLength) {}

bool XJPrimSphere::GetBoundingBox(XJBoundingBox* out) const
{
    if (out)
        out->SetCenterSize(m_center,
                           XJVector(2.0f * m_fRadius, 2.0f * m_fRadius, 2.0f * m_fRadius));
    return true;
}

void XJPrimSphere::Draw(XJDrawContext* dc, XJView* view, XJFrameSet*, const XJMatrix4* matrix)
{
    if (!dc)
        return;
    const XJVector p = DrawnPosition(matrix);
    const int n = LevelOfDetail(dc, view, p, 20, 10.0f);
    DrawAt(dc, m_color, p, [&]() { XJDrawSphere(n, n, true, m_fRadius); });
}

// Tests the centre as a point whose tolerance is the radius. This is tighter than the box test of
// the base class: a ray through a corner of the bounding box, about 1.73 radii from the centre,
// misses.
bool XJPrimSphere::Pick(const XJRaySpecification& ray, XJPropertyGroup* details, XJVector* point,
                        float* distance)
{
    ClearPickOutputs(details, point, distance);
    XJVector hit;
    float t = 0.0f;
    if (!XJRayPointTest(m_center, ray.rayPoint, ray.rayVect, &hit, &t, m_fRadius, 0.001f))
        return false;
    if (point)
        *point = hit;
    if (distance)
        *distance = t;
    return true;
}

XJPrimBox::XJPrimBox()
    : XJPrimSolid("XJPrimBox"), m_size(kUndefinedLength, kUndefinedLength, kUndefinedLength)
{
}

bool XJPrimBox::GetBoundingBox(XJBoundingBox* out) const
{
    if (out)
        out->SetCenterSize(m_center, m_size);
    return true;
}

// Six flat faces gain nothing from more slices, so there is no level of detail here. XJDrawBox
// takes the position itself, which is why no matrix is pushed, and smooth shading is off to keep
// the faces flat.
void XJPrimBox::Draw(XJDrawContext* dc, XJView*, XJFrameSet*, const XJMatrix4* matrix)
{
    if (!dc)
        return;
    const XJVector p = DrawnPosition(matrix);
    SendColor(dc, m_color);
    dc->SetSmoothShading(false);
    XJDrawBox(p, m_size, true);
}

XJPrimCylinder::XJPrimCylinder()
    : XJPrimSolid("XJPrimCylinder"), m_fRadius(kUndefinedLength), m_fHeight(kUndefinedLength)
{
}

bool XJPrimCylinder::GetBoundingBox(XJBoundingBox* out) const
{
    // Drawn from the centre up along z: the box covers that, not a span
    // around the centre.
    if (out)
        out->SetCenterSize(m_center + XJVector(0.0f, 0.0f, 0.5f * m_fHeight),
                           XJVector(2.0f * m_fRadius, 2.0f * m_fRadius, m_fHeight));
    return true;
}

void XJPrimCylinder::Draw(XJDrawContext* dc, XJView* view, XJFrameSet*, const XJMatrix4* matrix)
{
    if (!dc)
        return;
    const XJVector p = DrawnPosition(matrix);
    const int n = LevelOfDetail(dc, view, p, 20, 10.0f);
    DrawAt(dc, m_color, p,
           [&]() { XJDrawCylinder(n, false, nullptr, 0, 0, 0, m_fRadius, m_fHeight, 0); });
}

XJPrimCone::XJPrimCone()
    : XJPrimSolid("XJPrimCone"), m_fBaseRadius(kUndefinedLength), m_fTopRadius(kUndefinedLength),
      m_fHeight(kUndefinedLength)
{
}

bool XJPrimCone::GetBoundingBox(XJBoundingBox* out) const
{
    if (out)
    {
        // The wider end decides the footprint, so a cone that opens upwards is covered too. With
        // base radius 1, top radius 3 and height 4 the box measures 6 by 6 by 4 and starts at the
        // centre's z.
        const float m = m_fBaseRadius > m_fTopRadius ? m_fBaseRadius : m_fTopRadius;
        out->SetCenterSize(m_center + XJVector(0.0f, 0.0f, 0.5f * m_fHeight),
                           XJVector(2.0f * m, 2.0f * m, m_fHeight));
    }
    return true;
}

void XJPrimCone::Draw(XJDrawContext* dc, XJView* view, XJFrameSet*, const XJMatrix4* matrix)
{
    if (!dc)
        return;
    const XJVector p = DrawnPosition(matrix);
    const int n = LevelOfDetail(dc, view, p, 40, 10.0f);
    DrawAt(dc, m_color, p,
           [&]()
           { XJDrawCone(n, false, nullptr, 0, 0, 0, m_fBaseRadius, m_fTopRadius, m_fHeight, 0); });
}

XJPrimCamera::XJPrimCamera() : XJPrimSolid("XJPrimCamera"), m_fSize(kUndefinedLength) {}

bool XJPrimCamera::GetBoundingBox(XJBoundingBox* out) const
{
    if (out)
        out->SetCenterSize(m_center, GetUnitExtent() * m_fSize);
    return true;
}

void XJPrimCamera::Draw(XJDrawContext* dc, XJView* view, XJFrameSet*, const XJMatrix4* matrix)
{
    if (!dc)
        return;
    const XJVector p = DrawnPosition(matrix);
    SendColor(dc, m_color);
    glPushMatrix();
    glTranslatef(p.x, p.y, p.z);
    // The level only chooses between box and mesh: every value from 7 to 20 draws the same
    // triangles. As the level is rounded down, the box takes over in the last fourteenth of the
    // distance range, just before the far distance.
    const int level = LevelOfDetail(dc, view, p, 20, 7.0f);
    if (level <= 6)
    {
        XJBoundingBox box;
        GetBoundingBox(&box);
        dc->SetSmoothShading(false);
        // The translation is already on the modelview matrix, so the box is drawn at the origin.
        // This branch returns early and therefore has to pop the matrix itself.
        XJDrawBox(XJVector(0.0f, 0.0f, 0.0f), box.GetExtent(), true);
        glPopMatrix();
        return;
    }
    dc->SetSmoothShading(true);
    const XJVectorArray& v = GetMeshVertices();
    const XJIntArray& t = GetMeshTriangles();
    glBegin(GL_TRIANGLES);
    for (int i = 0; i + 2 < t.GetNumItems(); i += 3)
    {
        // Mesh indices are 1-based, hence the - 1. The shared mesh has unit size and is never
        // changed; each camera scales the corners while drawing.
        const XJVector a = v[t[i] - 1] * m_fSize, b = v[t[i + 1] - 1] * m_fSize,
                       c = v[t[i + 2] - 1] * m_fSize;
        // The normal comes from the scaled corners and is sent once per triangle, so the faces
        // look flat even though smooth shading is on.
        XJVector n;
        XJTriangleNormal(a, b, c, &n, true);
        glNormal3f(n.x, n.y, n.z);
        glVertex3f(a.x, a.y, a.z);
        glVertex3f(b.x, b.y, b.z);
        glVertex3f(c.x, c.y, c.z);
    }
    glEnd();
    glPopMatrix();
}

// ---------------------------------------------------------------------------
// Polyline.

XJPrimPolyLine::XJPrimPolyLine()
    : XJPrimitive("XJPrimPolyLine"), m_bHasUndefinedPoints(false), m_fMaxSegmentLength(-1.0f),
      m_bDrawLines(true), m_bAdaptive(false), m_iLineWidth(1), m_bDrawPoints(false),
      m_iPointSize(2), m_pointColor(255, 255, 255)
{
    // Starts out of date, so that the first Update computes the bounds.
    Invalidate();
}

// Called by each method that edits the points. The gap flag and the longest segment keep their
// values until RecomputeBounds runs, and the drawing code reads both, so call Update between an
// edit and the next Draw.
void XJPrimPolyLine::Invalidate()
{
    m_boundingBox.Reset();
    m_boundingBox.dirty = 1;
}

// Hands out the stored box without recomputing it. The box is copied even when the result is
// false, so check the result before using it.
bool XJPrimPolyLine::GetBoundingBox(XJBoundingBox* out) const
{
    if (out)
        *out = m_boundingBox;
    return m_boundingBox.IsValid();
}

void XJPrimPolyLine::Update(XJFrameSet*)
{
    if (IsOutOfDate())
        RecomputeBounds();
}

// Returns the index of the new point, or -1 if the array could not grow.
int XJPrimPolyLine::AddPoint(const XJVector& p)
{
    Invalidate();
    const int n = m_points.GetNumItems();
    return m_points.SetGrow(n, p) ? n : -1;
}

// An appended point returns its real index, not the one asked for: index 7 in a list of three
// gives 3. An index equal to the count appends as well.
int XJPrimPolyLine::InsertPoint(int index, const XJVector& p)
{
    if (index < 0 || index >= m_points.GetNumItems())
        return AddPoint(p);
    Invalidate();
    return m_points.Insert(index, p) ? index : -1;
}

void XJPrimPolyLine::SetPoint(int index, const XJVector& p)
{
    Invalidate();
    m_points[index] = p;
}

void XJPrimPolyLine::RemovePoint(int index)
{
    Invalidate();
    m_points.Remove(index, 1);
}

void XJPrimPolyLine::RemoveAllPoints()
{
    Invalidate();
    m_points.Free();
}

bool XJPrimPolyLine::SetPoints(const XJVectorArray& points)
{
    if (&points == &m_points)
        return true;
    // The copy is made before the old points are freed, so a failure here leaves the line as it
    // was.
    XJVectorArray copy;
    if (points.GetNumItems() > 0 && !copy.SetData(points))
        return false;
    Invalidate();
    m_points.Free();
    // An empty input is a success: the points are already freed and there is nothing to set.
    return points.GetNumItems() == 0 || m_points.SetData(copy);
}

bool XJPrimPolyLine::CopyFrom(const XJPrimPolyLine& other)
{
    if (&other == this)
        return true;
    // Points go first because they are the part that can fail; on failure no other member has been
    // touched.
    if (!SetPoints(other.m_points))
        return false;
    CopyMembers(other);
    // SetPoints has just invalidated the box, so the source's box must be copied after it. The
    // flag and the length that follow describe the same points.
    m_boundingBox = other.m_boundingBox;
    m_bHasUndefinedPoints = other.m_bHasUndefinedPoints;
    m_fMaxSegmentLength = other.m_fMaxSegmentLength;
    m_bDrawLines = other.m_bDrawLines;
    m_bAdaptive = other.m_bAdaptive;
    m_iLineWidth = other.m_iLineWidth;
    m_bDrawPoints = other.m_bDrawPoints;
    m_iPointSize = other.m_iPointSize;
    m_pointColor = other.m_pointColor;
    return true;
}

// One pass yields the box, the gap flag and the longest segment. The last defined point is kept
// across a gap, so the distance over the gap counts too: x values 0, 3, gap, 10 give 7. Pick needs
// that to bound how far a run of points can reach.
void XJPrimPolyLine::RecomputeBounds()
{
    m_boundingBox.Reset();
    m_bHasUndefinedPoints = false;
    m_fMaxSegmentLength = -1.0f;
    float longest = -1.0f;
    const XJVector* last = nullptr;
    for (int i = 0; i < m_points.GetNumItems(); ++i)
    {
        const XJVector& p = m_points[i];
        if (!IsDefined(p))
        {
            m_bHasUndefinedPoints = true;
            continue;
        }
        m_boundingBox.IncludePoints(&p, 1);
        if (last)
        {
            // Squared lengths are enough for comparing; the single root is taken at the end.
            const float d = (p - *last).GetLengthSquared();
            if (d > longest)
                longest = d;
        }
        last = &p;
    }
    // Longest stays at -1 until two defined points have been met, and the dirty flag is cleared
    // here only when that has happened.
    if (longest >= 0.0f)
    {
        m_fMaxSegmentLength = std::sqrt(longest);
        m_boundingBox.dirty = 0;
    }
}

// Draws each unbroken run of defined points as its own strip. With six points and a gap at index
// 2, the strips are points 0 to 1 and points 3 to 5.
void XJPrimPolyLine::DrawPlain(XJDrawContext* dc) const
{
    const int n = m_points.GetNumItems();
    if (n < 2)
        return;
    if (!m_bHasUndefinedPoints)
    {
        dc->DrawLineStrip(m_points, 0, n);
        return;
    }
    int start = 0;
    // The loop goes one past the end to flush the last run. The test for i == n comes first, so
    // that no point is read there.
    for (int i = 0; i <= n; ++i)
        if (i == n || !IsDefined(m_points[i]))
        {
            if (i - start >= 2)
                dc->DrawLineStrip(m_points, start, i - start);
            start = i + 1;
        }
}

// Skips more points the farther the line is from the eye. D is the distance at which the longest
// segment covers 6 pixels, and the step grows by one for each further D. With D = 10 and a point
// 35 away, k is 4, so every fourth point is drawn while the distance stays between 30 and 50.
void XJPrimPolyLine::DrawAdaptive(XJDrawContext* dc, const XJVector& eye) const
{
    const int n = m_points.GetNumItems();
    if (n < 2)
        return;
    const float D = dc->GetDistanceForPixelSize(m_fMaxSegmentLength, 6.0f);
    int step = 1;
    int nextEvaluation = 0;
    bool open = false;
    for (int i = 0; i < n - 1; i += step)
    {
        const XJVector& p = m_points[i];
        if (m_bHasUndefinedPoints && !IsDefined(p))
        {
            if (open)
                glEnd();
            open = false;
            continue;
        }
        // The step is worked out again only once the line may have left its distance band. If D or
        // the longest segment is not positive, the step stays 1.
        if (i >= nextEvaluation && D > 0.0f && m_fMaxSegmentLength > 0.0f)
        {
            const float e = (p - eye).GetLength();
            const int k = int(e / D) + 1;
            // Near the eye only the far edge counts: the eye side has no
            // band to fall into.
            float low = 0.0f, high = 0.0f;
            bool hasLow = true, hasHigh = true;
            if (k <= 1)
            {
                step = 1;
                high = 2.0f * D;
                hasLow = false;
            }
            else if (k <= 10)
            {
                step = k;
                low = float(k - 1) * D;
                high = float(k + 1) * D;
            }
            else if (k <= 200)
            {
                // Rounded down to a multiple of ten: k = 57 gives step 50, with a band from 40 D
                // to 60 D.
                step = k / 10 * 10;
                low = step == 10 ? 9.0f * D : float(step - 10) * D;
                high = step == 10 ? 20.0f * D : (step >= 190 ? 200.0f * D : float(step + 10) * D);
            }
            else
            {
                step = 200;
                low = 190.0f * D;
                hasHigh = false;
            }
            // The margin is the distance to the nearer edge of the band, or to the only edge when
            // the band is open on one side.
            float margin = hasLow ? e - low : high - e;
            if (hasLow && hasHigh && high - e < margin)
                margin = high - e;
            // The eye distance cannot change faster than the line is long, so dividing by the
            // longest segment tells how far the step holds. A margin of 5, step 4 and longest
            // segment 0.1 give 12 more indices, at most 1.2 of length. At least one index ahead
            // keeps the loop evaluating.
            int ahead = int(margin / (float(step) * m_fMaxSegmentLength));
            nextEvaluation = i + (ahead < 1 ? 1 : ahead);
        }
        if (!open)
            glBegin(GL_LINE_STRIP);
        open = true;
        glVertex3f(p.x, p.y, p.z);
    }
    // The loop stops short of the end and may step over it, so the last point is added here to
    // keep the line's true end.
    const XJVector& last = m_points[n - 1];
    if (IsDefined(last))
    {
        if (!open)
            glBegin(GL_LINE_STRIP);
        open = true;
        glVertex3f(last.x, last.y, last.z);
    }
    if (open)
        glEnd();
}

void XJPrimPolyLine::Draw(XJDrawContext* dc, XJView*, XJFrameSet*, const XJMatrix4* matrix)
{
    const int n = m_points.GetNumItems();
    if (!dc || n == 0)
        return;
    // Unlike the solid shapes, the points go through the whole matrix, rotation and scale
    // included.
    if (matrix)
    {
        glPushMatrix();
        glMultMatrixf(matrix->m);
    }
    dc->SetLighting(false);
    if (m_bDrawLines)
    {
        SendColor(dc, m_color);
        // A single point makes no line, so it is shown as a dot as large as the line width.
        if (n == 1)
        {
            dc->SetPointSize(m_iLineWidth);
            if (IsDefined(m_points[0]))
                dc->DrawPoint(m_points[0]);
        }
        else
        {
            dc->SetLineWidth(m_iLineWidth);
            if (m_bAdaptive)
            {
                // DrawAdaptive measures against untransformed points, so the eye is brought into
                // their space. If the matrix has no inverse, the eye is used as it is.
                XJVector eye = dc->GetEyePosition();
                XJMatrix4 inverse;
                if (matrix && matrix->GetInverse(inverse))
                    eye.TransformPoint(inverse);
                DrawAdaptive(dc, eye);
            }
            else
                DrawPlain(dc);
        }
    }
    if (m_bDrawPoints)
    {
        SendColor(dc, m_pointColor);
        dc->SetPointSize(m_iPointSize);
        if (!m_bHasUndefinedPoints)
            dc->DrawPoints(m_points, 0, n);
        else
            for (int i = 0; i < n; ++i)
                if (IsDefined(m_points[i]))
                    dc->DrawPoint(m_points[i]);
    }
    if (matrix)
        glPopMatrix();
}

// Finds the nearest segment hit by the ray. On a miss, point is undefined, distance is 1e30 and
// details is left alone. A view with a draw context is required, since the tolerance depends on
// the screen.
bool XJPrimPolyLine::Pick(const XJRaySpecification& ray, XJPropertyGroup* details, XJVector* point,
                          float* distance)
{
    if (point)
        point->SetUndefined();
    if (distance)
        *distance = 1e30f;
    const int n = m_points.GetNumItems();
    if (n < 2 || !ray.pView || !ray.pView->GetDrawContextConst())
        return false;
    // A negative length means that no bounds pass has found two defined points yet, and the coarse
    // test below needs the length.
    if (m_fMaxSegmentLength < 0.0f)
        RecomputeBounds();
    const XJDrawContext* dc = ray.pView->GetDrawContextConst();
    const XJIntPair viewport = dc->GetViewportSize();
    float tolerance = 0.01f;
    if (viewport.first > 0 && viewport.second > 0)
    {
        // Tolerance as a fraction of the shorter viewport side: 2 pixels plus the line width. With
        // a side of 500 and width 3 it is 5 / 500 = 0.01.
        const float side =
            float(viewport.first < viewport.second ? viewport.first : viewport.second);
        tolerance = 2.0f / side + float(m_iLineWidth) / side;
    }

    float best = 1e30f;
    int bestSegment = -1;
    XJVector bestHit;
    int chunkEnd = 0;
    for (int i = 0; i <= n - 2;)
    {
        // An undefined end spoils both this segment and the next one, so two are skipped.
        if (!IsDefined(m_points[i + 1]))
        {
            i += 2;
            continue;
        }
        if (!IsDefined(m_points[i]))
        {
            ++i;
            continue;
        }
        const XJVector& a = m_points[i];
        const XJVector& b = m_points[i + 1];
        const XJVector mid = (a + b) * 0.5f;
        const float o = dc->GetPickWorldSize(mid, tolerance);
        if (i >= chunkEnd)
        {
            // Coarse test for up to 50 points at once: none of them can be farther from the first
            // segment's middle than their number times the longest segment. With 50 points and
            // length 2 the radius is 100 plus the tolerance. If the ray misses that sphere, the
            // whole chunk is skipped.
            const int c = n - i < 50 ? n - i : 50;
            chunkEnd = i + c;
            if (!XJRayPointTest(mid, ray.rayPoint, ray.rayVect, nullptr, nullptr,
                                float(c) * m_fMaxSegmentLength + o, ray.fRayRadius))
            {
                i = chunkEnd;
                continue;
            }
        }
        XJVector hit;
        // t goes in holding the best distance so far, and a hit is accepted without another
        // comparison, so keeping the nearest one relies on XJRaySegmentTest respecting that limit.
        float t = best;
        if (XJRaySegmentTest(a, b, ray.rayPoint, ray.rayVect, &hit, &t, o, 0.0f))
        {
            best = t;
            bestSegment = i;
            bestHit = hit;
        }
        ++i;
    }
    if (bestSegment < 0)
        return false;
    if (point)
        *point = bestHit;
    if (distance)
        *distance = best;
    if (details)
    {
        details->RemoveAllSubGroups();
        details->RemoveAllValues();
        const XJVector& a = m_points[bestSegment];
        const XJVector& b = m_points[bestSegment + 1];
        // On a tie the start of the segment wins. A hit on segment 4 nearer to its far end reports
        // point 5 and segment 4.
        const bool second = (b - bestHit).GetLengthSquared() < (a - bestHit).GetLengthSquared();
        details->SetInt(1, second ? bestSegment + 1 : bestSegment, false);
        details->SetInt(2, bestSegment, false);
    }
    return true;
}
