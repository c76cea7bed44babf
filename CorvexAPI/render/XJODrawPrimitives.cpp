/*
 * Draws points, lines, boxes, solids, markers, finite element shapes and plot symbols in
 * immediate-mode OpenGL. Solids are built from the origin along the z axis; the variants that take
 * two points or a centre move the current matrix first, through PushOrientation or glTranslatef,
 * and pop it afterwards. Where a legend is given, its colours go out just ahead of the vertices;
 * without one the current GL colour applies, except for plot symbols, which set their own. The
 * public drawing functions open and close their own glBegin blocks, so call them outside one.
 * XJDrawElement also switches the draw context's cached lighting while it works.
 */
#include "XJODrawPrimitives.h"

#include "XJOArray.h"
#include "XJOBitmapFont.h"
#include "XJOColorLegend.h"
#include "XJODrawContext.h"
#include "XJOElementTypes.h"
#include "XJOLegendColorGL.h"
#include "XJOQuaternion.h"
#include "XJORayTests.h"
#include "XJOValueTypes.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace XJDrawPrimitivesImpl
{
const float kTwoPi = 6.2831855f;
const float kHalfPi = 1.5707964f;

void Vertex(const XJVector& v)
{
    glVertex3f(v.x, v.y, v.z);
}

void Normal(const XJVector& n)
{
    glNormal3f(n.x, n.y, n.z);
}

// Called inside an open glBegin, once per face. The normal stays current for the vertices that
// follow, so the whole face shares it.
void FlatNormal(const XJVector& a, const XJVector& b, const XJVector& c)
{
    XJVector n;
    XJTriangleNormal(a, b, c, &n, true);
    Normal(n);
}

// Sends three vertices and nothing else, so the primitive opened by the caller decides the result:
// a filled triangle, or an outline inside GL_LINE_LOOP.
void Triangle(const XJVector& a, const XJVector& b, const XJVector& c)
{
    Vertex(a);
    Vertex(b);
    Vertex(c);
}

// A GLU quadric for one call; null when GLU cannot make one.
GLUquadric* NewQuadric(GLenum normals, GLenum orientation, GLenum style)
{
    // The caller owns the quadric and must release it with gluDeleteQuadric.
    GLUquadric* q = gluNewQuadric();
    if (!q)
        return nullptr;
    gluQuadricNormals(q, normals);
    gluQuadricOrientation(q, orientation);
    gluQuadricDrawStyle(q, style);
    return q;
}

void CapDisk(bool top, float radius)
{
    // A disk faces +z by default. GLU_INSIDE turns the bottom one round so that its normal points
    // out of the solid.
    GLUquadric* q = NewQuadric(GLU_FLAT, top ? GLU_OUTSIDE : GLU_INSIDE, GLU_FILL);
    if (!q)
        return;
    gluDisk(q, 0.0, radius, 20, 1);
    gluDeleteQuadric(q);
}

// Caps of a z-axis solid. A disk of the solid's colour only when asked.
void DrawCap(int type, bool top, float radius, float height, int slices, bool smooth,
             const XJColorLegend* legend, int colorIndex)
{
    // Tested before the matrix is pushed, so leaving early keeps the matrix stack balanced.
    // XJCapNone ends here.
    if (type != XJCapDisk && type != XJCapSphere)
        return;
    glPushMatrix();
    if (top)
        glTranslatef(0.0f, 0.0f, height);
    // A full sphere is centred on the end; the half that reaches into the solid is hidden by the
    // wall.
    if (type == XJCapSphere)
        XJDrawSphere(slices, slices, smooth, radius);
    else
    {
        if (legend)
            XJSendLegendColor(legend, colorIndex);
        CapDisk(top, radius);
    }
    glPopMatrix();
}

// The direction (-sin, cos) matches the vertex positions in XJDrawCylinder and XJDrawCone.
void StripNormal(float t, float step, bool smooth, float slope)
{
    // With flat shading GL colours a strip quad from its last vertex, so that vertex needs the
    // normal of the facet's middle. With four slices, the vertex at 90 degrees gets the normal for
    // 45.
    const float a = smooth ? t : t - step / 2.0f;
    XJVector n(-std::sin(a), std::cos(a), slope);
    n.Normalize();
    Normal(n);
}

// Turns the z axis onto from -> to. Pushes the matrix; the caller pops.
// Gives the length.
float PushOrientation(const XJVector& from, const XJVector& to)
{
    XJVector d = to - from;
    const float length = d.GetLength();
    d.Normalize();
    const XJVector z(0.0f, 0.0f, 1.0f);
    // Angles are in degrees here, as glRotatef wants them; the quaternion below gets radians.
    const float a1 = z.GetAngle(d, true);
    XJVector axis = z.Cross(d);
    // The cross product vanishes when the direction lies along +z or -z. Any axis across z will do
    // then: the angle is 0 or 180 degrees, and x serves for both.
    if (axis.IsZero(true))
        axis.Set(1.0f, 0.0f, 0.0f);
    else
        axis.Normalize();
    // The tilt is worked out here a second time to see where it takes the x axis, which fixes the
    // spin a2.
    XJQuaternion q;
    XJVector qAxis = axis;
    q.SetFromAxisAngle(qAxis, a1 * 3.1415927f / 180.0f);
    XJMatrix4 R;
    R.SetRotation(q);
    XJVector xr(1.0f, 0.0f, 0.0f);
    xr.TransformVector(R);
    float a2 = XJVector(1.0f, 0.0f, 0.0f).GetAngle(xr, true);
    // The angle between two vectors has no sign, so the y component tells the side: 30 degrees
    // with negative y becomes 330.
    if (xr.y < 0.0f)
        a2 = 360.0f - a2;
    glPushMatrix();
    glTranslatef(from.x, from.y, from.z);
    // GL applies the last call to the vertices first: spin about z, then tilt, then the move to
    // the start point. The spin shifts only the seam and facets of the solid, not its direction.
    glRotatef(a1, axis.x, axis.y, axis.z);
    glRotatef(a2, 0.0f, 0.0f, 1.0f);
    return length;
}

// The angle p runs from 0 at the pole to a quarter turn at the rim, and t runs round the axis. The
// pole lies at s * height, so s = -1 gives a bowl that hangs down.
void HemispherePoint(float p, float t, float s, float radius, float height, bool last)
{
    // The last point of a ring uses exactly sine 0 and cosine 1. A float full turn would land
    // slightly beside the first point and leave a crack.
    const float st = last ? 0.0f : std::sin(t), ct = last ? 1.0f : std::cos(t);
    const float x = -st * std::sin(p) * radius, y = ct * std::sin(p) * radius;
    const float z = s * std::cos(p) * height;
    // This is s times the position. An upward dome gets normals pointing out, a downward bowl gets
    // normals pointing in, towards its open side.
    XJVector n(s * x, s * y, std::cos(p) * height);
    n.Normalize();
    Normal(n);
    glVertex3f(x, y, z);
}

// Sends the eight corners of an octagon, starting at the bottom and passing the left side first.
// It does not repeat the first corner, so the caller has to close the shape.
void PlotSymbolRim(float cx, float cy, float g, float h)
{
    glVertex2f(cx, cy - g);
    glVertex2f(cx - h, cy - h);
    glVertex2f(cx - g, cy);
    glVertex2f(cx - h, cy + h);
    glVertex2f(cx, cy + g);
    glVertex2f(cx + h, cy + h);
    glVertex2f(cx + g, cy);
    glVertex2f(cx + h, cy - h);
}
} // namespace XJDrawPrimitivesImpl

// A null legend sends nothing, which leaves the current GL colour in force.
void XJSendLegendColor(const XJColorLegend* legend, int index)
{
    if (legend)
        XJSendLegendColor(legend, index, legend->GetTexturedFringes(), 255);
}

// ---------------------------------------------------------------------------
// Points, lines, rectangles.

void XJDrawPoint2D(const float* p)
{
    glBegin(GL_POINTS);
    glVertex2fv(p);
    glEnd();
}

void XJDrawPoint(const float* p)
{
    glBegin(GL_POINTS);
    glVertex3fv(p);
    glEnd();
}

void XJDrawPointD(const double* p)
{
    glBegin(GL_POINTS);
    glVertex3dv(p);
    glEnd();
}

void XJDrawLine2D(const float* a, const float* b)
{
    glBegin(GL_LINES);
    glVertex2fv(a);
    glVertex2fv(b);
    glEnd();
}

void XJDrawLine(const float* a, const float* b)
{
    glBegin(GL_LINES);
    glVertex3fv(a);
    glVertex3fv(b);
    glEnd();
}

void XJDrawLine(const XJVector& a, const XJVector& b)
{
    glBegin(GL_LINES);
    XJDrawPrimitivesImpl::Vertex(a);
    XJDrawPrimitivesImpl::Vertex(b);
    glEnd();
}

void XJDrawLineD(const double* a, const double* b)
{
    glBegin(GL_LINES);
    glVertex3dv(a);
    glVertex3dv(b);
    glEnd();
}

void XJDrawRect2D(float x0, float y0, float x1, float y1)
{
    glBegin(GL_LINE_LOOP);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
}

// The four values are two opposite corners, x0, y0, x1, y1, not an origin and a size.
void XJDrawRect2D(const float* rect)
{
    XJDrawRect2D(rect[0], rect[1], rect[2], rect[3]);
}

void XJDrawRectangle(bool filled, float width, float height)
{
    // The rectangle lies in the z = 0 plane and is centred on the origin.
    const float w = width / 2.0f, h = height / 2.0f;
    if (filled)
    {
        // One normal serves all four corners. The outline sends none.
        glNormal3f(0.0f, 0.0f, 1.0f);
        glBegin(GL_QUADS);
    }
    else
        glBegin(GL_LINE_LOOP);
    glVertex3f(-w, -h, 0.0f);
    glVertex3f(w, -h, 0.0f);
    glVertex3f(w, h, 0.0f);
    glVertex3f(-w, h, 0.0f);
    glEnd();
}

void XJDrawRectangleAt(const XJVector& point, bool filled, float width, float height)
{
    glPushMatrix();
    glTranslatef(point.x, point.y, point.z);
    XJDrawRectangle(filled, width, height);
    glPopMatrix();
}

// The corners must follow each other round the edge. A normal passed in is sent as it is, so it
// should have unit length unless GL normalizes.
void XJDrawQuad(const XJVector& p0, const XJVector& p1, const XJVector& p2, const XJVector& p3,
                const XJVector* normal, bool filled)
{
    if (filled)
    {
        if (normal)
            XJDrawPrimitivesImpl::Normal(*normal);
        else
        {
            // Gathered into one array because XJFaceNormal reads its points from contiguous
            // storage.
            const XJVector points[4] = {p0, p1, p2, p3};
            XJVector n;
            XJFaceNormal(nullptr, 4, points, &n);
            XJDrawPrimitivesImpl::Normal(n);
        }
        glBegin(GL_QUADS);
    }
    else
        glBegin(GL_LINE_LOOP);
    XJDrawPrimitivesImpl::Vertex(p0);
    XJDrawPrimitivesImpl::Vertex(p1);
    XJDrawPrimitivesImpl::Vertex(p2);
    XJDrawPrimitivesImpl::Vertex(p3);
    glEnd();
}

void XJDrawOrientedRectangle(const XJVector& centre, const XJVector* normal, const XJVector* u,
                             const XJVector* v, bool filled, float width, float height)
{
    XJVector n(0.0f, 0.0f, 1.0f), uu(1.0f, 0.0f, 0.0f), vv(0.0f, 1.0f, 0.0f);
    if (normal)
    {
        n = *normal;
        n.Normalize();
        // A missing side direction is derived from the other one, keeping u, v and n right-handed:
        // with n along z and v along y, v x n gives x.
        if (u)
            uu = *u;
        else if (v)
            uu = v->Cross(n);
        if (v)
            vv = *v;
        else if (u)
            vv = n.Cross(*u);
    }
    else
    {
        // Without a normal, a direction that is not given falls back to x or y, and the normal
        // follows from the two.
        if (u)
            uu = *u;
        if (v)
            vv = *v;
        n = uu.Cross(vv);
        n.Normalize();
    }
    // The given directions are not normalized, so their lengths scale the sides. With u = (2, 0,
    // 0) and width 3 the side becomes 6 long.
    const XJVector a = uu * (width / 2.0f), b = vv * (height / 2.0f);
    if (filled)
    {
        XJDrawPrimitivesImpl::Normal(n);
        glBegin(GL_QUADS);
    }
    else
        glBegin(GL_LINE_LOOP);
    XJDrawPrimitivesImpl::Vertex(centre - a - b);
    XJDrawPrimitivesImpl::Vertex(centre + a - b);
    XJDrawPrimitivesImpl::Vertex(centre + a + b);
    XJDrawPrimitivesImpl::Vertex(centre - a + b);
    glEnd();
}

// ---------------------------------------------------------------------------
// Arrow heads.

void XJDrawArrow(const XJVector& from, const XJVector& to, int style, float size)
{
    using XJDrawPrimitivesImpl::Triangle;
    using XJDrawPrimitivesImpl::Vertex;
    XJVector dir = to - from;
    const float length = dir.GetLength();
    // Written as a negated comparison so that a NaN length is turned away too, along with arrows
    // too short to have a direction.
    if (!(length >= 1e-5f))
        return;
    dir /= length;
    XJVector p = dir.GetAnyPerpendicular();
    if (!(p.GetLength() >= 1e-5f))
        return;
    p.Normalize();
    // K is the head's length and M its half width, in proportion to the arrow. From (0, 0, 0) to
    // (10, 0, 0) with size 1, K is 2, M is 0.5 and the base B lies at (8, 0, 0).
    const float K = 0.2f * length * size, M = 0.05f * length * size;
    const XJVector B = to - dir * K;
    // u and w stand at right angles to each other and to the arrow. The heads are two flat
    // triangles crossed along the arrow, so one shows when the other is seen edge-on.
    const XJVector u = p * M, w = p.Cross(dir) * M;
    // Draws the head alone; the shaft is up to the caller. A style without a case draws nothing.
    switch (style)
    {
    case 1:
    case 101:
    case 999:
        glBegin(GL_TRIANGLES);
        Triangle(to, B + w, B - w);
        Triangle(to, B + u, B - u);
        glEnd();
        break;
    case 2:
    case 102:
        glBegin(GL_TRIANGLES);
        // Turned round: the tip is at B and the wide end at the target point.
        Triangle(B, to + w, to - w);
        Triangle(B, to + u, to - u);
        glEnd();
        break;
    case 3:
    case 103:
    {
        // The second head of the pair starts where the first one ends.
        const XJVector B2 = B - dir * K;
        glBegin(GL_TRIANGLES);
        Triangle(to, B + w, B - w);
        Triangle(to, B + u, B - u);
        Triangle(B, B2 + w, B2 - w);
        Triangle(B, B2 + u, B2 - u);
        glEnd();
        break;
    }
    case 4:
        // Each outline needs its own glBegin, since one loop would join the two triangles
        // together.
        glBegin(GL_LINE_LOOP);
        Triangle(to, B + w, B - w);
        glEnd();
        glBegin(GL_LINE_LOOP);
        Triangle(to, B + u, B - u);
        glEnd();
        break;
    case 105:
        glBegin(GL_LINES);
        // A bar across the end point, 4 * M long in all, which is 2 for the arrow of length 10
        // above.
        Vertex(to + w * 2.0f);
        Vertex(to - w * 2.0f);
        glEnd();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Boxes.

void XJDrawBox(const XJVector& centre, const XJVector& size, bool filled)
{
    // The size holds full edge lengths, so half goes to each side of the centre.
    const float x0 = centre.x - size.x / 2.0f, x1 = centre.x + size.x / 2.0f;
    const float y0 = centre.y - size.y / 2.0f, y1 = centre.y + size.y / 2.0f;
    const float z0 = centre.z - size.z / 2.0f, z1 = centre.z + size.z / 2.0f;
    if (filled)
    {
        // Each face is wound counter-clockwise as seen from outside, in agreement with its normal.
        // Keep the two in step, or culling and two-sided lighting will treat the face as its back.
        glBegin(GL_QUADS);
        glNormal3f(0.0f, -1.0f, 0.0f);
        glVertex3f(x0, y0, z0);
        glVertex3f(x1, y0, z0);
        glVertex3f(x1, y0, z1);
        glVertex3f(x0, y0, z1);
        glNormal3f(0.0f, 1.0f, 0.0f);
        glVertex3f(x0, y1, z0);
        glVertex3f(x0, y1, z1);
        glVertex3f(x1, y1, z1);
        glVertex3f(x1, y1, z0);
        glNormal3f(0.0f, 0.0f, 1.0f);
        glVertex3f(x0, y0, z1);
        glVertex3f(x1, y0, z1);
        glVertex3f(x1, y1, z1);
        glVertex3f(x0, y1, z1);
        glNormal3f(0.0f, 0.0f, -1.0f);
        glVertex3f(x0, y0, z0);
        glVertex3f(x0, y1, z0);
        glVertex3f(x1, y1, z0);
        glVertex3f(x1, y0, z0);
        glNormal3f(-1.0f, 0.0f, 0.0f);
        glVertex3f(x0, y0, z0);
        glVertex3f(x0, y0, z1);
        glVertex3f(x0, y1, z1);
        glVertex3f(x0, y1, z0);
        glNormal3f(1.0f, 0.0f, 0.0f);
        glVertex3f(x1, y0, z0);
        glVertex3f(x1, y1, z0);
        glVertex3f(x1, y1, z1);
        glVertex3f(x1, y0, z1);
        glEnd();
        return;
    }
    // The two loops give eight edges and the separate lines below the other four, so no edge is
    // drawn twice.
    const float zs[2] = {z1, z0};
    for (float z : zs)
    {
        glBegin(GL_LINE_LOOP);
        glVertex3f(x0, y0, z);
        glVertex3f(x1, y0, z);
        glVertex3f(x1, y1, z);
        glVertex3f(x0, y1, z);
        glEnd();
    }
    glBegin(GL_LINES);
    glVertex3f(x0, y0, z0);
    glVertex3f(x0, y0, z1);
    glVertex3f(x1, y0, z0);
    glVertex3f(x1, y0, z1);
    glVertex3f(x1, y1, z0);
    glVertex3f(x1, y1, z1);
    glVertex3f(x0, y1, z0);
    glVertex3f(x0, y1, z1);
    glEnd();
}

void XJDrawQuadBox(const XJVector& p0, const XJVector& p1, const XJVector& p2, const XJVector& p3,
                   const XJVector& p4, const XJVector& p5, const XJVector& p6, const XJVector& p7,
                   const XJColorLegend* legend, int bottomColor, int topColor)
{
    const XJVector* p[8] = {&p0, &p1, &p2, &p3, &p4, &p5, &p6, &p7};
    // Corners are numbered by direction and not round the edge: adding 1, 2 or 4 to an index steps
    // along one of three directions. Corner 3 is thus diagonal to corner 0, corners 4 to 7 lie
    // opposite 0 to 3, and a face lists 0, 1, 3, 2 to go round.
    static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                     {2, 3, 7, 6}, {0, 2, 6, 4}, {3, 1, 5, 7}};
    glBegin(GL_QUADS);
    for (const auto& face : kFaces)
    {
        // Uses the first three corners only, so a face that is not flat still gets a single
        // normal.
        XJDrawPrimitivesImpl::FlatNormal(*p[face[0]], *p[face[1]], *p[face[2]]);
        for (int k : face)
        {
            // The colour has to precede its vertex. Mixed corners on the side faces make GL blend
            // from bottom to top under smooth shading.
            if (legend)
                XJSendLegendColor(legend, k < 4 ? bottomColor : topColor);
            XJDrawPrimitivesImpl::Vertex(*p[k]);
        }
    }
    glEnd();
}

void XJDrawPyramid(const XJVector& apex, const XJVector& b0, const XJVector& b1, const XJVector& b2,
                   const XJVector& b3, bool filled)
{
    using XJDrawPrimitivesImpl::Vertex;
    if (filled)
    {
        // The base corners go round in order. The two base triangles run through them the opposite
        // way to the sides, so that the base faces away from the apex.
        const XJVector* tris[6][3] = {{&b0, &b2, &b1},   {&b0, &b3, &b2},   {&b0, &b1, &apex},
                                      {&b1, &b2, &apex}, {&b2, &b3, &apex}, {&b3, &b0, &apex}};
        glBegin(GL_TRIANGLES);
        for (const auto& t : tris)
        {
            XJDrawPrimitivesImpl::FlatNormal(*t[0], *t[1], *t[2]);
            XJDrawPrimitivesImpl::Triangle(*t[0], *t[1], *t[2]);
        }
        glEnd();
        return;
    }
    // Four edges to the apex here, then the base as a closed loop.
    glBegin(GL_LINES);
    for (const XJVector* b : {&b0, &b1, &b2, &b3})
    {
        Vertex(apex);
        Vertex(*b);
    }
    glEnd();
    glBegin(GL_LINE_LOOP);
    Vertex(b0);
    Vertex(b1);
    Vertex(b2);
    Vertex(b3);
    glEnd();
}

// ---------------------------------------------------------------------------
// Quadric solids.

void XJDrawSphere(int slices, int stacks, bool smooth, float radius)
{
    // Centred on the origin with its poles on the z axis. Smooth gives a normal per vertex,
    // otherwise one per facet.
    GLUquadric* q =
        XJDrawPrimitivesImpl::NewQuadric(smooth ? GLU_SMOOTH : GLU_FLAT, GLU_OUTSIDE, GLU_FILL);
    if (!q)
        return;
    gluSphere(q, radius, slices, stacks);
    gluDeleteQuadric(q);
}

void XJDrawSphereAt(const XJVector& point, int slices, int stacks, bool smooth, float radius)
{
    glPushMatrix();
    glTranslatef(point.x, point.y, point.z);
    XJDrawSphere(slices, stacks, smooth, radius);
    glPopMatrix();
}

void XJDrawDisk(int slices, int loops, bool filled, float inner, float outer)
{
    // The quadric sends no normals of its own. A filled disk is flat, so the single normal below
    // covers it.
    GLUquadric* q =
        XJDrawPrimitivesImpl::NewQuadric(GLU_NONE, GLU_OUTSIDE, filled ? GLU_FILL : GLU_SILHOUETTE);
    if (!q)
        return;
    if (filled)
        glNormal3f(0.0f, 0.0f, 1.0f);
    gluDisk(q, inner, outer, slices, loops);
    gluDeleteQuadric(q);
}

void XJDrawPartialDisk(int slices, int loops, bool filled, float inner, float outer, float start,
                       float sweep)
{
    GLUquadric* q =
        XJDrawPrimitivesImpl::NewQuadric(GLU_NONE, GLU_OUTSIDE, filled ? GLU_FILL : GLU_SILHOUETTE);
    if (!q)
        return;
    if (filled)
        glNormal3f(0.0f, 0.0f, 1.0f);
    // The arguments are in radians while gluPartialDisk takes degrees: a start of 1.5708 becomes
    // 90. GLU measures from +y towards +x, the same way as XJDrawRadialLines.
    const double k = 180.0 / 3.1415927;
    gluPartialDisk(q, inner, outer, slices, loops, start * k, sweep * k);
    gluDeleteQuadric(q);
}

void XJDrawDiskAt(const XJVector& centre, const XJVector& direction, int slices, int loops,
                  bool filled, float inner, float outer)
{
    // Only the direction of the vector counts. Its length comes back from PushOrientation and is
    // dropped.
    XJDrawPrimitivesImpl::PushOrientation(centre, centre + direction);
    XJDrawDisk(slices, loops, filled, inner, outer);
    glPopMatrix();
}

void XJDrawHemisphere(int slices, int stacks, bool upward, float radius, float height)
{
    // Both counts are divisors below, so zero must not get past this line.
    if (slices <= 0 || stacks <= 0)
        return;
    const float s = upward ? 1.0f : -1.0f;
    const float dp = XJDrawPrimitivesImpl::kHalfPi / stacks;
    const float dt = XJDrawPrimitivesImpl::kTwoPi / slices;
    // The fan covers the first step from the pole and the strips cover the rest. With three stacks
    // the fan spans 0 to 30 degrees, and the strips 30 to 60 and 60 to 90. With one stack there is
    // only the fan.
    glBegin(GL_TRIANGLE_FAN);
    // It points up for a downward bowl as well, in line with the normals from HemispherePoint.
    glNormal3f(0.0f, 0.0f, 1.0f);
    glVertex3f(0.0f, 0.0f, s * height);
    // Runs one past the last slice to come back to the first point and close the ring.
    for (int j = 0; j <= slices; ++j)
        XJDrawPrimitivesImpl::HemispherePoint(dp, j * dt, s, radius, height, j == slices);
    glEnd();
    for (int k = 1; k < stacks; ++k)
    {
        glBegin(GL_QUAD_STRIP);
        for (int j = 0; j <= slices; ++j)
        {
            XJDrawPrimitivesImpl::HemispherePoint(k * dp, j * dt, s, radius, height, j == slices);
            XJDrawPrimitivesImpl::HemispherePoint((k + 1) * dp, j * dt, s, radius, height,
                                                  j == slices);
        }
        glEnd();
    }
}

void XJDrawRadialLines(int count, float inner, float outer, float start, float step)
{
    if (count == 0)
        return;
    // A negative count asks for as many lines as fill a full turn. A step of 30 degrees gives 12.
    if (count < 0)
    {
        // Repeating the same angle is pointless, and the division below needs a step that is not
        // zero.
        if (step == 0.0f)
            count = 1;
        else
        {
            const float n = XJDrawPrimitivesImpl::kTwoPi / std::fabs(step) + 0.5f;
            // A tiny step would ask for billions of lines.
            count = n >= 1e6f ? 1000000 : static_cast<int>(n);
            // A step of more than two full turns rounds down to no lines, so at least one is kept.
            if (count < 1)
                count = 1;
        }
    }
    glBegin(GL_LINES);
    for (int i = 0; i < count; ++i)
    {
        // Angle 0 lies along +y and grows clockwise towards +x.
        const float a = start + i * step;
        glVertex2f(inner * std::sin(a), inner * std::cos(a));
        glVertex2f(outer * std::sin(a), outer * std::cos(a));
    }
    glEnd();
}

void XJDrawRadialLine(float inner, float outer, float angle)
{
    XJDrawRadialLines(1, inner, outer, angle, 0.0f);
}

void XJDrawCylinder(int slices, bool smooth, const XJColorLegend* legend, int bottomColor,
                    int topColor, int bottomCap, float radius, float height, int topCap)
{
    if (slices <= 0)
        return;
    // The wall stands on z = 0 and reaches up to height. One vertex pair more than there are
    // slices closes it.
    const float step = XJDrawPrimitivesImpl::kTwoPi / slices;
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= slices; ++i)
    {
        const float t = i * step;
        const float x = -std::sin(t) * radius, y = std::cos(t) * radius;
        XJDrawPrimitivesImpl::StripNormal(t, step, smooth, 0.0f);
        if (legend)
            XJSendLegendColor(legend, topColor);
        // The top vertex goes before the bottom one, which makes the quads counter-clockwise seen
        // from outside. Swapping them would turn the wall inside out.
        glVertex3f(x, y, height);
        if (legend)
            XJSendLegendColor(legend, bottomColor);
        glVertex3f(x, y, 0.0f);
    }
    glEnd();
    XJDrawPrimitivesImpl::DrawCap(bottomCap, false, radius, height, slices, smooth, legend,
                                  bottomColor);
    XJDrawPrimitivesImpl::DrawCap(topCap, true, radius, height, slices, smooth, legend, topColor);
}

void XJDrawCone(int slices, bool smooth, const XJColorLegend* legend, int bottomColor, int topColor,
                int bottomCap, float bottomRadius, float topRadius, float height, int topCap)
{
    if (slices <= 0)
        return;
    const float step = XJDrawPrimitivesImpl::kTwoPi / slices;
    // Tilts the normal so that it stands square to the sloping side. Radii 2 and 0 over height 4
    // give 0.5, and (1, 0.5) is perpendicular to the side's run of (-2, 4). A flat cone of height
    // zero gets no tilt instead of a division by zero.
    const float slope = height == 0.0f ? 0.0f : (bottomRadius - topRadius) / height;
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= slices; ++i)
    {
        const float t = i * step;
        const float sx = -std::sin(t), cy = std::cos(t);
        XJDrawPrimitivesImpl::StripNormal(t, step, smooth, slope);
        if (legend)
            XJSendLegendColor(legend, topColor);
        glVertex3f(sx * topRadius, cy * topRadius, height);
        if (legend)
            XJSendLegendColor(legend, bottomColor);
        glVertex3f(sx * bottomRadius, cy * bottomRadius, 0.0f);
    }
    glEnd();
    XJDrawPrimitivesImpl::DrawCap(bottomCap, false, bottomRadius, height, slices, smooth, nullptr,
                                  0);
    XJDrawPrimitivesImpl::DrawCap(topCap, true, topRadius, height, slices, smooth, nullptr, 0);
}

void XJDrawCylinderBetween(const XJVector& from, const XJVector& to, bool smooth, int slices,
                           const XJColorLegend* legend, int bottomColor, float radius, int topColor,
                           int bottomCap, int topCap)
{
    // The distance between the points becomes the cylinder's height along the turned z axis.
    const float length = XJDrawPrimitivesImpl::PushOrientation(from, to);
    XJDrawCylinder(slices, smooth, legend, bottomColor, topColor, bottomCap, radius, length,
                   topCap);
    glPopMatrix();
}

void XJDrawConeBetween(const XJVector& from, const XJVector& to, int slices, bool smooth,
                       const XJColorLegend* legend, int bottomColor, float bottomRadius,
                       float topRadius, int topColor, int bottomCap, int topCap)
{
    const float length = XJDrawPrimitivesImpl::PushOrientation(from, to);
    XJDrawCone(slices, smooth, legend, bottomColor, topColor, bottomCap, bottomRadius, topRadius,
               length, topCap);
    glPopMatrix();
}

void XJDrawPipeBetween(const XJVector& from, const XJVector& to, bool smooth, int slices,
                       const XJColorLegend* legend, int bottomColor, float outerRadius,
                       float wallThickness, int topColor, int bottomCap, int topCap)
{
    const float length = XJDrawPrimitivesImpl::PushOrientation(from, to);
    const float inner = outerRadius - wallThickness;
    // Inner and outer walls are drawn without caps, because an ordinary disk cap would close the
    // hole. The ends are handled below.
    XJDrawCylinder(slices, smooth, legend, bottomColor, topColor, XJCapNone, outerRadius, length,
                   XJCapNone);
    XJDrawCylinder(slices, smooth, legend, bottomColor, topColor, XJCapNone, inner, length,
                   XJCapNone);
    const int caps[2] = {bottomCap, topCap};
    for (int end = 0; end < 2; ++end)
    {
        // Each end gets its own matrix level, so the shift to the top is undone before the pipe's
        // matrix is popped.
        glPushMatrix();
        if (end == 1)
            glTranslatef(0.0f, 0.0f, length);
        if (caps[end] == XJCapSphere)
            XJDrawSphere(slices, slices, smooth, outerRadius);
        else if (caps[end] == XJCapDisk)
        {
            if (legend)
                XJSendLegendColor(legend, end == 0 ? bottomColor : topColor);
            // The bottom ring is turned round to face away from the pipe, as in CapDisk.
            GLUquadric* q = XJDrawPrimitivesImpl::NewQuadric(
                GLU_FLAT, end == 1 ? GLU_OUTSIDE : GLU_INSIDE, GLU_FILL);
            if (q)
            {
                // The ring fills only the wall thickness: an outer radius of 5 with a wall of 1
                // leaves a hole of radius 4.
                gluDisk(q, inner, outerRadius, slices, 1);
                gluDeleteQuadric(q);
            }
        }
        glPopMatrix();
    }
    glPopMatrix();
}

void XJDrawSolidArrow(const XJVector& from, const XJVector& to, int slices, bool smooth,
                      bool capped, float radius, float headLengthFraction, float headRadiusFactor)
{
    // The head takes the last part of the length. With length 8 and fraction 0.25 the shaft is 6
    // long and the cone 2.
    const XJVector shaftEnd = from + (to - from) * (1.0f - headLengthFraction);
    // The shaft's far end stays open, since the base of the cone sits there.
    XJDrawCylinderBetween(from, shaftEnd, smooth, slices, nullptr, 0, radius, 0,
                          capped ? XJCapDisk : XJCapNone, XJCapNone);
    // A top radius of zero brings the cone to a point, which is why its far end needs no cap.
    XJDrawConeBetween(shaftEnd, to, slices, smooth, nullptr, 0, radius * headRadiusFactor, 0.0f, 0,
                      capped ? XJCapDisk : XJCapNone, XJCapNone);
}

// ---------------------------------------------------------------------------
// View-scaled markers.

float XJGetMarkerSize(const XJVector& eye, const XJVector* direction, const XJVector& point,
                      float divisor, float fraction)
{
    // The size grows with the distance from the eye, so a marker keeps about the same size on
    // screen in a perspective view. With a unit direction the depth along it is used, otherwise
    // the straight distance. A distance of 100 with fraction 0.02 and divisor 2 gives 1. The
    // divisor must not be zero.
    if (direction)
        return (point - eye).Dot(*direction) * fraction / divisor;
    return (point - eye).GetLength() * fraction / divisor;
}

float XJDrawSphereMarker(const XJVector& eye, const XJVector* direction, const XJVector& point,
                         int slices, bool smooth, float divisor, float fraction)
{
    const float size = XJGetMarkerSize(eye, direction, point, divisor, fraction);
    XJDrawSphereAt(point, slices, slices, smooth, size);
    return size;
}

float XJDrawCubeMarker(const XJVector& eye, const XJVector* direction, const XJVector& point,
                       bool filled, float divisor, float fraction)
{
    const float size = XJGetMarkerSize(eye, direction, point, divisor, fraction);
    // Puts the cube's corners on the sphere of that radius. Size 1 gives an edge of about 1.155,
    // and half its space diagonal is 1 again.
    const float edge = 2.0f * size / std::sqrt(3.0f);
    XJDrawBox(point, XJVector(edge, edge, edge), filled);
    return size;
}

// ---------------------------------------------------------------------------
// Polygons and elements.

void XJDrawPolygon(const XJVector* coordinates, const int* corners, int count, bool computeNormal,
                   const uint16_t* colorIndices, const XJColorLegend* legend, bool perCornerColors,
                   bool filled)
{
    if (count <= 0 || !coordinates || !corners)
        return;
    if (filled)
    {
        // Fewer than three corners span no plane, so the current normal stays.
        if (computeNormal && count > 2)
        {
            XJVector n;
            XJFaceNormal(corners, count, coordinates, &n);
            XJDrawPrimitivesImpl::Normal(n);
        }
        // Five or more corners go out as one GL_POLYGON, which GL draws correctly only when it is
        // convex.
        GLenum mode = GL_POLYGON;
        switch (count)
        {
        case 1:
            mode = GL_POINTS;
            break;
        case 2:
            mode = GL_LINES;
            break;
        case 3:
            mode = GL_TRIANGLES;
            break;
        case 4:
            mode = GL_QUADS;
            break;
        default:
            break;
        }
        glBegin(mode);
    }
    else
        glBegin(GL_LINE_LOOP);
    for (int k = 0; k < count; ++k)
    {
        const int n = corners[k];
        // With perCornerColors the list is read by position in the polygon, otherwise by node
        // number. For corners {7, 9} the second colour is entry 1 or entry 9.
        if (legend && colorIndices)
            XJSendLegendColor(legend, perCornerColors ? colorIndices[k] : colorIndices[n]);
        XJDrawPrimitivesImpl::Vertex(coordinates[n]);
    }
    glEnd();
}

void XJDrawElement(XJDrawContext* drawContext, const XJVector* coordinates, const int* nodes,
                   int elementType, bool computeNormal, bool asFaces, int colorMode,
                   const uint16_t* colorIndices, const XJColorLegend* legend)
{
    if (!drawContext || !coordinates || !nodes || !XJElementTypeIsValid(elementType))
        return;
    XJIntArray faceStarts;
    // Mode 5 needs the offset of each face in the colour list. Without them the mode becomes 99,
    // which matches no case, and the element takes the current colour.
    if (colorMode == 5 && !XJElementTypeFaceStarts(elementType, &faceStarts))
        colorMode = 99;
    const bool colored = legend && colorIndices;
    // Remembered so that it can be put back at the end. A value above 1 means unknown, and then
    // there is nothing to restore.
    const uint8_t lighting = drawContext->GetCachedState(XJDrawContext::kLighting);
    if (asFaces)
    {
        const XJElementTypePolygon* polygons = XJElementTypePolygons(elementType);
        const XJElementTypeFace* faces = XJElementTypeFaces(elementType);
        const int numPolygons = polygons ? XJElementTypeNumPolygons(elementType) : 0;
        for (int p = 0; p < numPolygons; ++p)
        {
            const XJElementTypePolygon& poly = polygons[p];
            // Held to 8, the size of the local arrays.
            const int count = poly.numNodes > 8 ? 8 : poly.numNodes;
            int corners[8];
            uint16_t colors[8];
            for (int k = 0; k < count; ++k)
            {
                // A number within the element, 0 for its first node; nodes[] turns it into an
                // index into the coordinates.
                const int local = poly.nodes[k];
                corners[k] = nodes[local];
                uint16_t c = 0;
                if (colored)
                {
                    // The mode says how colorIndices is laid out: 1 by node index, 2 one entry for
                    // the element, 3 by node number within the element, 4 by face, 5 by corner of
                    // a face.
                    switch (colorMode)
                    {
                    case 1:
                        c = colorIndices[corners[k]];
                        break;
                    case 2:
                        c = colorIndices[0];
                        break;
                    case 3:
                        c = colorIndices[local];
                        break;
                    case 4:
                        c = poly.face == XJET_NoFace ? 0 : colorIndices[poly.face];
                        break;
                    case 5:
                        if (poly.face != XJET_NoFace && faces)
                        {
                            const XJElementTypeFace& face = faces[poly.face];
                            int position = 0;
                            // The polygon's corners can be ordered differently from the face's, so
                            // the node is looked up in the face. With the face starting at 8 and
                            // the node second in it, entry 9 is used.
                            while (position < face.numNodes && face.nodes[position] != local)
                                ++position;
                            c = colorIndices[faceStarts[poly.face] + position];
                        }
                        break;
                    default:
                        break;
                    }
                }
                colors[k] = c;
            }
            // Points and lines get no normal of their own, so they are drawn unlit. The next
            // polygon with three or more corners switches the remembered lighting back.
            if (count < 3)
                drawContext->SetLighting(false);
            else if (lighting <= 1)
                drawContext->SetLighting(lighting == 1);
            // The corners are copied out in order, so XJDrawPolygon can index points and colours
            // alike from 0 to count - 1.
            const int identity[8] = {0, 1, 2, 3, 4, 5, 6, 7};
            // Per-corner colours: colours[k] belongs to corner k.
            XJVector points[8];
            for (int k = 0; k < count; ++k)
                points[k] = coordinates[corners[k]];
            const bool useColors = colored && colorMode >= 1 && colorMode <= 5;
            XJDrawPolygon(points, identity, count, computeNormal, useColors ? colors : nullptr,
                          useColors ? legend : nullptr, true, true);
        }
    }
    else
    {
        // Edges carry no normals, and lighting would shade them by whatever normal came last.
        drawContext->SetLighting(false);
        const XJElementTypeEdge* edges = XJElementTypeEdges(elementType);
        const int numEdges = edges ? XJElementTypeNumEdges(elementType) : 0;
        glBegin(GL_LINES);
        // One colour is enough for the whole element, because it stays current for all the
        // vertices that follow.
        if (colored && colorMode == 2)
            XJSendLegendColor(legend, colorIndices[0]);
        for (int e = 0; e < numEdges; ++e)
        {
            for (int k = 0; k < 2; ++k)
            {
                const int local = edges[e].nodes[k];
                // Per node reads by node index, per local node by local
                // number, as for the faces.
                if (colored && colorMode == 1)
                    XJSendLegendColor(legend, colorIndices[nodes[local]]);
                else if (colored && colorMode == 3)
                    XJSendLegendColor(legend, colorIndices[local]);
                XJDrawPrimitivesImpl::Vertex(coordinates[nodes[local]]);
            }
        }
        glEnd();
    }
    // Both branches may have switched lighting off, so the remembered value is put back.
    if (lighting <= 1)
        drawContext->SetLighting(lighting == 1);
}

// ---------------------------------------------------------------------------
// Plot symbols.

bool XJPlotSymbolLetters(int type, char out[3])
{
    // Cleared first, so out is an empty string when the type is refused and terminated when it is
    // not.
    out[0] = out[1] = out[2] = 0;
    if (type < 100 || type > 801)
        return false;
    const int k = type - 100;
    if (k <= 25)
        out[0] = static_cast<char>('A' + k);
    else
    {
        // Two letters start at k = 26, hence the minus one. Type 126 gives AA, and type 801 gives
        // k = 701 and so ZZ, the last pair.
        out[0] = static_cast<char>('A' + (k / 26 - 1) % 26);
        out[1] = static_cast<char>('A' + k % 26);
    }
    return true;
}

void XJDrawPlotSymbol(const XJPlotSymbol& symbol, XJBitmapFont* font, int x, int y)
{
    // Integer halves make the extent odd: sizes 6 and 7 both give 3, and so a symbol 7 pixels
    // across.
    const float f = static_cast<float>(symbol.size / 2);
    // h is g times the cosine of 45 degrees, which puts the diagonal rim points as far from the
    // centre as the others.
    const float g = f + 0.5f, h = 0.7071f * g;
    // Half a pixel is added to reach the middle of the pixel.
    const float cx = x + 0.5f, cy = y + 0.5f;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float x0 = fx - f, x1 = fx + f + 1.0f, y0 = fy - f, y1 = fy + f + 1.0f;
    glColor3ub(symbol.color[0], symbol.color[1], symbol.color[2]);
    switch (symbol.type)
    {
    case 1:
    {
        const int half = symbol.size / 2;
        // The far edge is one further out because GL does not fill the pixels beyond it: from x -
        // 3 to x + 4 covers 7.
        glRecti(x - half, y - half, x + half + 1, y + half + 1);
        break;
    }
    case 2:
        glBegin(GL_TRIANGLES);
        glVertex2f(cx - g, y0);
        glVertex2f(cx, y1);
        glVertex2f(cx + g, y0);
        glEnd();
        break;
    case 3:
    case 5:
        glBegin(GL_LINES);
        glVertex2f(x0, y0);
        glVertex2f(x1, y1);
        glVertex2f(x0, y1);
        glVertex2f(x1, y0);
        // Type 5 is the diagonal cross of type 3 with a vertical stroke added.
        if (symbol.type == 5)
        {
            glVertex2f(fx, y1);
            glVertex2f(fx, y0);
        }
        glEnd();
        break;
    case 4:
        glBegin(GL_TRIANGLE_STRIP);
        // Bottom, left, right, top: the strip forms two triangles that share the horizontal
        // diagonal.
        glVertex2f(cx, y0);
        glVertex2f(cx - g, fy);
        glVertex2f(cx + g, fy);
        glVertex2f(cx, y1);
        glEnd();
        break;
    case 6:
    case 7:
        glBegin(GL_LINES);
        glVertex2f(x0, fy);
        glVertex2f(x1, fy);
        // Type 6 is a single horizontal stroke; type 7 adds the vertical one and becomes a plus.
        if (symbol.type == 7)
        {
            glVertex2f(fx, y1);
            glVertex2f(fx, y0);
        }
        glEnd();
        break;
    case 8:
        glBegin(GL_TRIANGLE_FAN);
        glVertex2f(cx, cy);
        XJDrawPrimitivesImpl::PlotSymbolRim(cx, cy, g, h);
        // A fan does not close itself, so the first rim point is sent again. The outline of type
        // 10 is a loop and needs no such repeat.
        glVertex2f(cx, cy - g);
        glEnd();
        break;
    case 9:
        glBegin(GL_LINE_LOOP);
        glVertex2f(x0, y0);
        glVertex2f(x0, y1);
        glVertex2f(x1, y1);
        glVertex2f(x1, y0);
        glEnd();
        break;
    case 10:
        glBegin(GL_LINE_LOOP);
        XJDrawPrimitivesImpl::PlotSymbolRim(cx, cy, g, h);
        glEnd();
        break;
    default:
    {
        char letters[3];
        // Other types are drawn as one or two letters. Without a font, or outside 100 to 801,
        // nothing is drawn.
        if (!font || !XJPlotSymbolLetters(symbol.type, letters))
            break;
        const XJString text(letters);
        const XJIntPair size = XJBitmapFontGetTextSize(font, text);
        // Half the text's size is taken off each way to centre it on the point.
        font->DrawAt(text, static_cast<float>(x - size.first / 2),
                     static_cast<float>(y - size.second / 2));
        break;
    }
    }
}

void XJAxisTransform(const XJVector& X, const XJVector& Y, const XJVector& Z,
                     const XJVector& origin, XJMatrix4& out)
{
    out.SetFromAxes(X, Y, Z);
    // Elements 12 to 14 hold the translation in OpenGL's column-major layout.
    out.m[12] = origin.x;
    out.m[13] = origin.y;
    out.m[14] = origin.z;
}
