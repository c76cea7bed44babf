// The draw context's composite drawings: labels handed to the label drawer,
// tick numbers, axes, the plane symbol, distance and angle measures and
// markers, and the vertex-array line helpers.
#include "XJODrawContext.h"

#include "XJODrawPrimitives.h"
#include "XJOLabel.h"
#include "XJOLabelDrawer.h"
#include "XJOMeasureStyle.h"
#include "XJOPlane.h"
#include "XJOVectorArrays.h"

#include <GL/gl.h>

#include <cmath>

namespace XJDrawContextLabelsImpl
{
// Gives colour slots 0 and 3 of the label the same opaque colour (alpha 255), so text and point
// match. AddText sets slot 0 alone. A null rgb leaves both slots as they were.
void SetTextAndPointColor(XJLabel& label, const unsigned char* rgb)
{
    if (!rgb)
        return;
    label.SetColor(0, rgb, 255);
    label.SetColor(3, rgb, 255);
}

// Line and Strip set no state: they draw with whatever colour, width, stipple and lighting are
// current, so callers set these first.
void Line(const XJVector& a, const XJVector& b)
{
    glBegin(GL_LINES);
    glVertex3f(a.x, a.y, a.z);
    glVertex3f(b.x, b.y, b.z);
    glEnd();
}

void Strip(const XJVector& a, const XJVector& b, const XJVector& c)
{
    glBegin(GL_LINE_STRIP);
    glVertex3f(a.x, a.y, a.z);
    glVertex3f(b.x, b.y, b.z);
    glVertex3f(c.x, c.y, c.z);
    glEnd();
}

// A name at the end of an axis as a label: no box, no point.
XJLabel NameLabel(const XJString& name, const XJVector& at, const unsigned char* rgb)
{
    XJLabel label(name);
    label.SetPosition(at);
    label.SetShowBox(false);
    label.SetShowPoint(false);
    SetTextAndPointColor(label, rgb);
    return label;
}

// True when a colour counts as opaque: none was given, or its alpha rgba[3] equals 1 within
// XJFloatEqual. The flag is tested first, so a null rgba is never read. DrawPlane negates the
// result to find out whether it must blend.
bool SameColor(const float* rgba, bool given)
{
    return !given || XJFloatEqual(rgba[3], 1.0f);
}
} // namespace XJDrawContextLabelsImpl

// ---------------------------------------------------------------------------
// Labels.

bool XJDrawContext::AddLabel(const XJLabel& label)
{
    // Needs a context for which IsComplete() holds, since the drawer is one of the helpers and is
    // used here directly. The same goes for DrawLabels, ClearLabels and all that adds labels
    // through here.
    return m_pLabelDrawer->AddLabel(label);
}

bool XJDrawContext::AddText(const XJString& text, const XJVector& position,
                            const unsigned char* rgb)
{
    XJLabel label;
    label.SetPosition(position);
    label.SetText(text);
    if (rgb)
        label.SetColor(0, rgb, 255);
    return AddLabel(label);
}

bool XJDrawContext::AddTextXYZ(const XJString& text, const unsigned char* rgb, float x, float y,
                               float z)
{
    return AddText(text, XJVector(x, y, z), rgb);
}

bool XJDrawContext::AddNumber(const XJVector& position, const unsigned char* rgb, float value)
{
    // Uses the context's own number format, while AddAxisNumbers takes one from its caller.
    return AddText(XJString::Format(~m_numberFormat, static_cast<double>(value)), position, rgb);
}

bool XJDrawContext::DrawLabels()
{
    return m_pLabelDrawer->DrawAll();
}

void XJDrawContext::ClearLabels()
{
    m_pLabelDrawer->Clear();
}

// ---------------------------------------------------------------------------
// Axes and numbers.

bool XJDrawContext::AddAxisNumbers(const XJVector& from, const XJVector& to,
                                   const unsigned char* rgb, int tickCount, const char* format,
                                   float startValue, float valuePerLength, bool skipZero)
{
    // The ticks are found as fractions E of this line, from 0 at its start to 1 at its end, while
    // D carries the value shown at each. Both advance together, D by A and E by B.
    const XJVector line = to - from;
    const float t = line.GetLength();
    // Written as a negation so that a NaN length is refused as well.
    if (!(t > 0.0f))
        return false;
    // v is the value range over the whole line and A the rounded step between ticks. With length
    // 10, valuePerLength 1 and tickCount 5, v is 10; if XJNiceStep gives 2 for 10 / 5, B is 0.2
    // and a start value of 0 puts 0, 2, 4, 6 and 8 at E = 0, 0.2, 0.4, 0.6 and 0.8.
    const float v = valuePerLength * t;
    const float A = tickCount > 0 ? XJNiceStep(v / static_cast<float>(tickCount)) : 0.0f;
    // A step that comes out as zero would label the same place for ever.
    if (!(A > 0.0f) || !(std::fabs(v) > 0.0f))
        return true;
    const float B = A / v;
    // The first tick is a multiple of the step, not the start value itself. With startValue 3 and
    // A = 2 the quotient 1 gives D = 2, which lies before the line, so one step is added: D = 4.
    float D = A * static_cast<float>(XJIntQuotient(startValue, A));
    if (startValue >= 0.0f && !XJFloatEqual(D, startValue))
        D += A;
    // Where the first tick lies on the line: for D = 4, startValue 3 and v = 10 this is 0.1.
    float E = (D - startValue) / v;
    // Formatting happens twice. Here the caller's format is only inserted as text, so "%g" becomes
    // " %g"; below, that result is itself the format for one double. The format must therefore
    // hold a single floating conversion. The blank keeps the digits off the tick point.
    const XJString labelFormat = XJString::Format(" %s", format ? format : "%g");
    // Stops short of 1 so that the far end, where the axis functions put the arrow head or the
    // name, gets no number even when rounding leaves E slightly below 1.
    while (E < 0.99f)
    {
        const XJVector position = from + line * E;
        // Repeated adding can leave a tiny remainder where the value should be zero. Setting it to
        // 0 makes the label read "0" and lets skipZero recognise it.
        if (std::fabs(D) < 1e-6f)
            D = 0.0f;
        if (!(skipZero && XJIsZero(D)))
        {
            XJLabel label(XJString::Format(~labelFormat, static_cast<double>(D)));
            label.SetPosition(position);
            label.SetShowBox(false);
            XJDrawContextLabelsImpl::SetTextAndPointColor(label, rgb);
            label.SetPointSize(3);
            AddLabel(label);
        }
        D += A;
        // When the step is too small to change E in float precision, E would never reach the limit
        // and the loop would not end.
        if (E + B == E)
            break;
        E += B;
    }
    return true;
}

void XJDrawContext::DrawLineAxis(const XJVector& origin, const XJVector& direction,
                                 const unsigned char* lineRGB, const unsigned char* textRGB,
                                 const XJString* name, float length, float arrowSize,
                                 bool nameAsLabel, int tickCount)
{
    // Normalised so that length alone decides where the axis ends; the caller's direction may have
    // any length but zero.
    XJVector d = direction;
    d.Normalize();
    const XJVector end = origin + d * length;
    if (lineRGB)
        SetColor3ub(lineRGB);
    XJDrawContextLabelsImpl::Line(origin, end);
    if (arrowSize > 0.0f)
        XJDrawArrow(origin, end, 1, arrowSize);
    if (name)
    {
        if (nameAsLabel)
            AddLabel(XJDrawContextLabelsImpl::NameLabel(*name, end, textRGB));
        else
        {
            if (textRGB)
                SetColor3ub(textRGB);
            SetFontIndex(0);
            DrawTextAt(end, *name);
        }
    }
    // Start value 0 and one unit per length make each number the distance from the origin.
    if (tickCount >= 1)
        AddAxisNumbers(origin, end, textRGB, tickCount, "%g", 0.0f, 1.0f, false);
}

void XJDrawContext::DrawSolidAxis(const XJVector& origin, const XJVector& direction,
                                  const unsigned char* rgb, const unsigned char* textRGB,
                                  const XJString* name, float length, float shaftRadiusFactor,
                                  float headRadiusFactor, float headLengthFraction,
                                  bool nameAsLabel, int tickCount, bool sphereAtOrigin,
                                  bool nameWithDepthTest)
{
    XJVector d = direction;
    d.Normalize();
    const float L = length;
    // Both radii scale with the axis. For length 10, a shaft factor of 0.02 gives radius 0.2, and
    // a headLengthFraction of 0.2 ends the shaft at 8 and leaves 8 to 10 for the cone.
    const float r = shaftRadiusFactor * L, hr = headRadiusFactor * L;
    const XJVector tip = origin + d * L;
    const XJVector shaftEnd = origin + d * (L * (1.0f - headLengthFraction));
    // With colour material on, the lit shaft and head take their material from the current colour;
    // otherwise lighting would ignore rgb.
    SetColorMaterial(true);
    if (rgb)
        SetColor3ub(rgb);
    SetLighting(true);
    SetSmoothShading(true);
    XJDrawCylinderBetween(origin, shaftEnd, true, 20, nullptr, 0, r, 0,
                          sphereAtOrigin ? XJCapSphere : XJCapNone, XJCapNone);
    if (hr > 0.0f)
        XJDrawConeBetween(shaftEnd, tip, 20, true, nullptr, 0, hr, 0.0f, 0, XJCapDisk, XJCapNone);
    if (name)
    {
        if (nameAsLabel)
            AddLabel(XJDrawContextLabelsImpl::NameLabel(*name, tip, textRGB));
        else
        {
            // Text is drawn unlit so that it shows textRGB unchanged. Lighting stays off after
            // this branch, whereas the label branch leaves it on.
            SetLighting(false);
            if (textRGB)
                SetColor3ub(textRGB);
            SetFontIndex(2);
            if (!nameWithDepthTest)
                SetDepthTest(false);
            DrawTextAt(tip, *name);
            if (!nameWithDepthTest)
                SetDepthTest(true);
        }
    }
    if (tickCount >= 1)
    {
        // Moves the number line from the axis centre to the side of the shaft that faces the
        // viewer: the reversed view direction is projected into the plane across the axis and
        // scaled to the shaft radius. The positions hold for the view at the time of the call, so
        // a turned view needs the numbers added anew.
        XJPlane plane;
        plane.SetFromPointAndNormal(origin, d);
        XJVector view, o(0.0f, 0.0f, 0.0f);
        GetViewDirection(view);
        if (plane.ProjectVector(-view, o))
            o.Normalize();
        o *= r;
        const XJVector start = origin + o;
        // Ends the numbers a little before the head: with headLengthFraction 0.2 at 0.75 of the
        // length, while the cone begins at 0.8. The zero at the origin is skipped.
        const XJVector end = start + d * (L * (1.0f - 1.25f * headLengthFraction));
        AddAxisNumbers(start, end, textRGB, tickCount, "%g", 0.0f, 1.0f, true);
    }
}

void XJDrawContext::DrawPlane(const XJVector& centre, const XJVector& normal, const XJVector* up,
                              bool showNormal, const float* rgba, float width, float height,
                              float arrowSize, bool filled, const float* backRGBA,
                              bool noDepthWritesWhenTransparent)
{
    XJVector n = normal;
    n.Normalize();
    // width runs along u and height along v. Only v is made perpendicular to the others, so a
    // given up vector has to lie in the plane for the outline to be a rectangle.
    XJVector u = up ? *up : n.GetAnyPerpendicular();
    u.Normalize();
    XJVector v = n.Cross(u);
    v.Normalize();
    const float a = width / 2.0f, b = height / 2.0f;
    // The corners run counter-clockwise seen from the side the normal points to. For n = z and u =
    // x, v is y and the order is (+,+), (-,+), (-,-), (+,-). Under GL's default winding that side
    // is the front, which gets rgba when backRGBA is given too.
    const XJVector corners[4] = {centre + u * a + v * b, centre - u * a + v * b,
                                 centre - u * a - v * b, centre + u * a - v * b};
    if (showNormal)
    {
        SetLighting(false);
        if (rgba)
            glColor3fv(rgba);
        // The normal's length is a fifth of the longer side: 2 for a plane of 10 by 4.
        const XJVector tip = centre + n * ((width > height ? width : height) * 0.2f);
        XJDrawContextLabelsImpl::Line(centre, tip);
        XJDrawArrow(centre, tip, 1, arrowSize);
        SetLighting(true);
    }
    if (filled)
    {
        // One translucent side is enough to blend the whole quad; a colour that is not given
        // counts as opaque.
        const bool transparent = !XJDrawContextLabelsImpl::SameColor(rgba, rgba != nullptr) ||
                                 !XJDrawContextLabelsImpl::SameColor(backRGBA, backRGBA != nullptr);
        if (transparent)
        {
            SetBlending(true);
            if (noDepthWritesWhenTransparent)
                SetDepthMask(false);
        }
        SetLighting(true);
        // Without two-sided lighting GL would light the back with the front material and the
        // unreversed normal, and backRGBA would have no effect.
        SetTwoSidedLighting(true);
        if (rgba)
        {
            // GL ignores these calls for material components that follow the current colour, so
            // colour material has to be off for rgba and backRGBA to show.
            if (!backRGBA)
                glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, rgba);
            else
            {
                glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, rgba);
                glMaterialfv(GL_BACK, GL_AMBIENT_AND_DIFFUSE, backRGBA);
            }
        }
        glBegin(GL_QUADS);
        glNormal3f(n.x, n.y, n.z);
        for (const XJVector& c : corners)
            glVertex3f(c.x, c.y, c.z);
        glEnd();
        if (transparent)
        {
            // These are fixed end states, not the caller's earlier ones: after a translucent plane
            // blending is off and depth writes are on.
            SetBlending(false);
            SetDepthMask(true);
        }
        SetTwoSidedLighting(false);
        return;
    }
    // The outline is unlit so that glColor decides its colour; backRGBA plays no part here.
    // Lighting is on again at the end.
    SetLighting(false);
    if (rgba)
        glColor4fv(rgba);
    glBegin(GL_LINE_LOOP);
    for (const XJVector& c : corners)
        glVertex3f(c.x, c.y, c.z);
    glEnd();
    SetLighting(true);
}

// ---------------------------------------------------------------------------
// Markers and measures.

float XJDrawContext::DrawMarkerAt(const XJVector& point, int slices, bool smooth, float fraction)
{
    const float size = GetViewFractionSize(point, fraction);
    const float half = m_sceneSize / 2.0f;
    // The radius follows the view but is capped at half the scene size, so a marker cannot outgrow
    // a small scene: with scene size 0.6 and a view size of 0.5 it is 0.3.
    const float radius = half < size ? half : size;
    glPushMatrix();
    XJVector p = point;
    if (m_bSceneMatrixActive)
    {
        // The point is carried through the scene matrix by hand and the inverse then cancels that
        // matrix in GL, so the sphere sits at the same place without being stretched. Under a
        // scene matrix that scales z by 10 it would otherwise be ten times as tall. The inverse
        // must be multiplied in before the translation.
        p.TransformPoint(m_sceneMatrix);
        XJMatrix4 inverse;
        if (m_sceneMatrix.GetInverse(inverse))
            glMultMatrixf(inverse.m);
    }
    glTranslatef(p.x, p.y, p.z);
    XJDrawSphere(slices, slices, smooth, radius);
    glPopMatrix();
    return radius;
}

void XJDrawContext::DrawDistanceMeasure(const XJVector& first, const XJVector& second,
                                        const XJDistanceMeasureStyle& style)
{
    // Kept for the end of the function, because the drawing below switches both states when
    // style.onTop is set.
    const uint8_t depthTest = GetCachedState(kDepthTest), depthMask = GetCachedState(kDepthMask);
    if (style.onTop)
    {
        SetDepthTest(false);
        SetDepthMask(false);
    }
    const bool firstDefined = !first.IsUndefined(), secondDefined = !second.IsUndefined();
    if (style.showPoints)
    {
        SetLighting(true);
        SetColorMaterial(true);
        if (firstDefined)
        {
            SetColor3ub(style.firstPointColor);
            DrawMarkerAt(first, 6, false, 0.005f);
        }
        if (secondDefined)
        {
            SetColor3ub(style.secondPointColor);
            DrawMarkerAt(second, 6, false, 0.005f);
        }
    }
    // Label and line need both ends; with one end undefined only the other end's marker appears.
    if (firstDefined && secondDefined)
    {
        if (style.showLabel)
        {
            XJString text;
            // A given text replaces the measured number but keeps prefix and suffix. With prefix
            // "d = ", suffix " mm" and a distance of 12.5 the label reads "d = 12.5 mm".
            if (style.text.IsBlank())
                text = XJString::Format("%s%g%s", ~style.prefix,
                                        static_cast<double>(XJVector::Distance(first, second)),
                                        ~style.suffix);
            else
                text = XJString::Format("%s%s%s", ~style.prefix, ~style.text, ~style.suffix);
            XJLabel label(text);
            label.SetFromRecord(style.labelStyle);
            label.SetPosition((first + second) * 0.5f);
            AddLabel(label);
        }
        if (style.showLine)
        {
            SetLighting(false);
            SetColor3ub(style.lineColor);
            SetLineWidth(style.lineWidth);
            // On top, the line is drawn twice: first stippled without depth test, so it shows
            // through everything, then solid with depth test. Hidden stretches thus appear broken
            // and visible ones solid.
            if (style.onTop)
            {
                SetLineStipple(2);
                XJDrawContextLabelsImpl::Line(first, second);
                SetLineStipple(0);
                SetDepthTest(true);
                SetDepthMask(true);
            }
            XJDrawContextLabelsImpl::Line(first, second);
        }
    }
    if (style.onTop)
    {
        // The remembered byte can be 0, 1 or 255 for unknown; only 1 switches the state on again.
        SetDepthTest(depthTest == 1);
        SetDepthMask(depthMask == 1);
    }
}

void XJDrawContext::DrawAngleMeasure(const XJVector& first, const XJVector& vertex,
                                     const XJVector& third, const XJAngleMeasureStyle& style)
{
    const uint8_t depthTest = GetCachedState(kDepthTest), depthMask = GetCachedState(kDepthMask);
    if (style.onTop)
    {
        SetDepthTest(false);
        SetDepthMask(false);
    }
    const XJVector* points[3] = {&first, &vertex, &third};
    const unsigned char* colors[3] = {style.firstPointColor, style.vertexColor,
                                      style.thirdPointColor};
    bool allDefined = true;
    for (const XJVector* p : points)
        allDefined = allDefined && !p->IsUndefined();
    if (style.showPoints)
    {
        SetLighting(true);
        SetColorMaterial(true);
        for (int i = 0; i < 3; ++i)
        {
            if (points[i]->IsUndefined())
                continue;
            SetColor3ub(colors[i]);
            DrawMarkerAt(*points[i], 6, false, 0.005f);
        }
    }
    if (allDefined)
    {
        const XJVector leg1 = first - vertex, leg2 = third - vertex;
        const float r1 = leg1.GetLength(), r2 = leg2.GetLength();
        // arcRadius is a percentage of the shorter leg: legs of 4 and 10 with arcRadius 50 give R
        // = 2, so up to 100 the arc stays within both legs.
        const float R = (r1 < r2 ? r1 : r2) * style.arcRadius / 100.0f;
        const float angle = leg1.GetAngle(leg2);
        if (style.showLabel)
        {
            // The angle is in radians throughout; only the label converts it. A right angle reads
            // 90.000 in degrees and 1.571 otherwise.
            const double shown = style.degrees ? angle * 180.0 / 3.1415927 : angle;
            XJLabel label(XJString::Format("%s%.3f%s", ~style.prefix, shown, ~style.suffix));
            XJVector a = leg1, b = leg2;
            // The shorter leg is stretched to the longer one's length, because only the sum of
            // equally long vectors halves the angle. Cut to R, that sum puts the label at the
            // middle of the arc.
            if (r1 < r2)
                a.SetLength(r2);
            else
                b.SetLength(r1);
            XJVector sum = a + b;
            sum.SetLength(R);
            label.SetFromRecord(style.labelStyle);
            label.SetPosition(vertex + sum);
            AddLabel(label);
        }
        if (style.showLines)
        {
            SetLighting(false);
            SetColor3ub(style.lineColor);
            SetLineWidth(style.lineWidth);
            // The same two passes as in DrawDistanceMeasure: stippled through everything, then
            // solid where visible.
            if (style.onTop)
            {
                SetDepthTest(false);
                SetDepthMask(false);
                SetLineStipple(2);
                XJDrawContextLabelsImpl::Strip(first, vertex, third);
                SetLineStipple(0);
                SetDepthTest(true);
                SetDepthMask(true);
            }
            XJDrawContextLabelsImpl::Strip(first, vertex, third);
        }
        if (style.showArc)
        {
            // Builds a right-handed frame at the vertex with y along leg2, n across both legs and
            // x on leg1's side, so that the arc sweeps from leg2 to leg1. For leg1 = (1,0,0) and
            // leg2 = (0,1,0), n is (0,0,1) and x is (1,0,0).
            XJVector n = leg1.Cross(leg2);
            XJVector y = leg2;
            XJVector x = y.Cross(n);
            n.Normalize();
            y.Normalize();
            x.Normalize();
            XJMatrix4 m;
            XJAxisTransform(x, y, n, vertex, m);
            SetLighting(false);
            SetColor3ub(style.arcColor);
            SetLineWidth(style.arcLineWidth);
            glPushMatrix();
            glMultMatrixf(m.m);
            // Sixteen slices per radian, rounded down: a right angle gets 25, a straight one 50.
            const int slices = static_cast<int>(angle * 16.0f);
            if (style.onTop)
            {
                // Switched off again because the solid pass of the lines leaves both states on.
                SetDepthTest(false);
                SetDepthMask(false);
                SetLineStipple(2);
                XJDrawPartialDisk(slices, 1, false, R, R, 0.0f, angle);
                SetLineStipple(0);
                SetDepthTest(true);
                SetDepthMask(true);
            }
            // Inner and outer radius are both R, so the disk has no width and only the arc
            // remains.
            XJDrawPartialDisk(slices, 1, false, R, R, 0.0f, angle);
            glPopMatrix();
        }
    }
    if (style.onTop)
    {
        SetDepthTest(depthTest == 1);
        SetDepthMask(depthMask == 1);
    }
}

// ---------------------------------------------------------------------------
// Vertex-array lines.

void XJDrawContext::EmitVertices(const XJVectorArray& points, int start, int count)
{
    // Must be called between glBegin and glEnd. An empty array or a start outside it emits
    // nothing, which leaves the callers with an empty but valid glBegin/glEnd pair.
    const int n = points.GetNumItems();
    if (n == 0 || start < 0 || start >= n)
        return;
    // A count that runs past the end is cut: with 10 points, start 7 and count 5, three vertices
    // are sent. Comparing with n - start avoids the overflow that start + count could have for a
    // huge count.
    if (count == -1 || count > n - start)
        count = n - start;
    // Passing the address of x relies on x, y and z lying next to each other as floats in
    // XJVector.
    for (int i = start; i < start + count; ++i)
        glVertex3fv(&points[i].x);
}

void XJDrawContext::DrawPoint(const XJVector& point)
{
    glBegin(GL_POINTS);
    glVertex3f(point.x, point.y, point.z);
    glEnd();
}

void XJDrawContext::DrawPoints(const XJVectorArray& points, int start, int count)
{
    glBegin(GL_POINTS);
    EmitVertices(points, start, count);
    glEnd();
}

// Each pair of points is a separate segment; GL drops a last point that has no partner.
void XJDrawContext::DrawLines(const XJVectorArray& points, int start, int count)
{
    glBegin(GL_LINES);
    EmitVertices(points, start, count);
    glEnd();
}

void XJDrawContext::DrawLineStrip(const XJVectorArray& points, int start, int count)
{
    glBegin(GL_LINE_STRIP);
    EmitVertices(points, start, count);
    glEnd();
}

// GL joins the last point to the first, so the array should not repeat its first point at the end.
void XJDrawContext::DrawLineLoop(const XJVectorArray& points, int start, int count)
{
    glBegin(GL_LINE_LOOP);
    EmitVertices(points, start, count);
    glEnd();
}

void XJDrawContext::DrawLine(const XJVector& a, const XJVector& b)
{
    XJDrawContextLabelsImpl::Line(a, b);
}
