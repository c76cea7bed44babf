// Vector glyphs: a line from the position along the prepared vector, with
// a head at its end when an arrow type is set, or a solid arrow in 3D
// mode; a point for a null vector when null-vector points are on.
#include "XJOVectorDrawer.h"

#include "XJODrawContext.h"
#include "XJODrawPrimitives.h"
#include "XJOFrameSetSettings.h"

#include <GL/gl.h>

#include <cmath>

XJVectorDrawer::XJVectorDrawer(int id, const XJString& name)
    : XJContextObject(id, name), m_bFilter(false), m_fFilterMin(0.0f), m_fFilterMax(0.0f),
      m_bClamp(false), m_fClampMin(0.0f), m_fClampMax(0.0f), m_fScale(1.0f),
      m_offset(0.0f, 0.0f, 0.0f), m_fNullSquared(0.0f), m_bNullPoints(false), m_iNullPointSize(1),
      m_b3D(false), m_iArrowType(0), m_fArrowSize(1.0f), m_iLineWidth(1), m_bDrawing(false),
      m_bLinesOpen(false)
{
}

XJVectorDrawer::~XJVectorDrawer() = default;

bool XJVectorDrawer::SetFilter(bool on, float min, float max)
{
    // The negated condition also refuses NaN bounds, since every comparison with NaN is false.
    // Switching off skips the check and keeps the last range, which GetFilter still reports.
    if (on && !(min >= 0.0f && min <= max))
        return false;
    m_bFilter = on;
    if (on)
    {
        m_fFilterMin = min;
        m_fFilterMax = max;
    }
    return true;
}

bool XJVectorDrawer::SetClamp(bool on, float min, float max)
{
    if (on && !(min >= 0.0f && min <= max))
        return false;
    m_bClamp = on;
    if (on)
    {
        m_fClampMin = min;
        m_fClampMax = max;
    }
    return true;
}

bool XJVectorDrawer::SetScaleFactor(float s)
{
    if (!(s >= 0.0f))
        return false;
    m_fScale = s;
    return true;
}

void XJVectorDrawer::SetNullVectorThreshold(float t)
{
    m_fNullSquared = t > 0.0f ? t * t : 0.0f;
}

bool XJVectorDrawer::SetNullVectorPoints(bool on, int pointSize)
{
    if (on && pointSize < 1)
        return false;
    m_bNullPoints = on;
    if (on)
        m_iNullPointSize = pointSize;
    return true;
}

// Filter, clamp, scale, offset and null-vector settings survive this call, so a drawer reused for
// another result keeps them until their own setters run.
void XJVectorDrawer::Configure(const XJVectorSettings& settings, bool arrowHeads)
{
    m_b3D = settings.GetDrawMode() == 1;
    m_iArrowType = arrowHeads ? settings.GetVectorType() : 0;
    m_fArrowSize = settings.GetArrowSize();
    m_iLineWidth = settings.GetLineWidth();
}

bool XJVectorDrawer::GetFilter(float* min, float* max) const
{
    if (min)
        *min = m_fFilterMin;
    if (max)
        *max = m_fFilterMax;
    return m_bFilter;
}

bool XJVectorDrawer::GetClamp(float* min, float* max) const
{
    if (min)
        *min = m_fClampMin;
    if (max)
        *max = m_fClampMax;
    return m_bClamp;
}

bool XJVectorDrawer::BeginDraw(XJDrawContext* dc)
{
    // A second start before EndDraw is refused, so two drawing passes cannot share one line batch.
    if (!dc || m_bDrawing)
        return false;
    m_bDrawing = true;
    m_bLinesOpen = false;
    // Lighting and line width are set before any line batch opens, because OpenGL rejects such
    // state changes between glBegin and glEnd.
    dc->SetLighting(false);
    dc->SetLineWidth(m_iLineWidth > 0 ? m_iLineWidth : 1);
    return true;
}

// The limits apply to the offset vector before scaling. With clamp 2 to 5 and scale 3, (6, 8, 0)
// has length 10, is halved to (3, 4, 0) and leaves as (9, 12, 0). The vector is changed in place:
// even a filtered one comes back with the offset added, so prepare a fresh copy each time.
bool XJVectorDrawer::PrepareVector(XJVector& v) const
{
    if (v.IsUndefined())
        return false;
    v += m_offset;
    const float squared = v.x * v.x + v.y * v.y + v.z * v.z;
    if (m_bFilter &&
        (squared < m_fFilterMin * m_fFilterMin || squared > m_fFilterMax * m_fFilterMax))
        return false;
    // A zero vector has no direction to stretch, so it stays zero even below the clamp minimum;
    // the test also prevents a division by zero.
    if (m_bClamp && squared > 0.0f)
    {
        const float length = std::sqrt(squared);
        if (length < m_fClampMin)
            v *= m_fClampMin / length;
        else if (length > m_fClampMax)
            v *= m_fClampMax / length;
    }
    v *= m_fScale;
    return true;
}

void XJVectorDrawer::CloseLines()
{
    if (m_bLinesOpen)
        glEnd();
    m_bLinesOpen = false;
}

void XJVectorDrawer::DrawVector(XJDrawContext* dc, const XJVector& position, const XJVector& v)
{
    if (!m_bDrawing)
        return;
    const float squared = v.x * v.x + v.y * v.y + v.z * v.z;
    // With threshold 0 an exactly zero vector still counts as null. The length tested is that of
    // the vector passed in, so after PrepareVector the threshold measures the scaled length.
    if (m_bNullPoints && squared <= m_fNullSquared)
    {
        CloseLines();
        if (dc)
            dc->SetPointSize(m_iNullPointSize);
        glBegin(GL_POINTS);
        glVertex3f(position.x, position.y, position.z);
        glEnd();
        return;
    }
    const XJVector end = position + v;
    if (m_b3D)
    {
        // A cylinder with a cone; the head's share of the length follows
        // the arrow size, as the 2D heads do.
        CloseLines();
        // At length 10 and arrow size 1 the radius is 0.2 and the head share 0.2; size 3 would
        // give a share of 0.6, which is cut to 0.5 so that the shaft keeps at least half.
        const float length = std::sqrt(squared);
        float head = 0.2f * m_fArrowSize;
        if (head > 0.5f)
            head = 0.5f;
        const float radius = 0.02f * length * m_fArrowSize;
        if (m_iArrowType == 0)
            XJDrawCylinderBetween(position, end, true, 8, nullptr, 0, radius, 0, 1, 1);
        else
            XJDrawSolidArrow(position, end, 8, true, true, radius, head, 2.5f);
        return;
    }
    // The batch stays open across calls, so headless 2D vectors share one glBegin. Whatever draws
    // something else must call CloseLines first.
    if (!m_bLinesOpen)
    {
        glBegin(GL_LINES);
        m_bLinesOpen = true;
    }
    glVertex3f(position.x, position.y, position.z);
    glVertex3f(end.x, end.y, end.z);
    if (m_iArrowType != 0 && squared > 0.0f)
    {
        // The head is drawn outside the batch, so with heads on the next vector opens a new one.
        CloseLines();
        XJDrawArrow(position, end, m_iArrowType, m_fArrowSize);
    }
}

// Ends a batch left open by the last headless line and lets BeginDraw succeed again.
void XJVectorDrawer::EndDraw()
{
    CloseLines();
    m_bDrawing = false;
}
