/*
 * Stores a view's background colours and paints them as a gradient built from a few OpenGL
 * polygons. The setters for a side, the corners or the whole background all end in StoreColor,
 * which writes one array slot and tells the owner, if there is one. SetType picks the gradient and
 * can load default colours through those same setters. Draw reads type and colours, replaces both
 * matrices while it paints, and turns depth testing and depth writes on at the end.
 */
#include "XJOBackground.h"

#include "XJODrawContext.h"
#include "XJOValueTypes.h"
#include "XJOViewSettings.h"

#include <GL/gl.h>

XJBackground::XJBackground() : XJObject("XJBackground"), m_iType(kSingle), m_pOwner(nullptr)
{
    // Slot 0 is the empty view colour; the other five keep what XJColor's default constructor
    // gives them.
    m_aColors[0] = XJColor(128, 128, 128);
}

XJBackground::XJBackground(const XJBackground& other)
    : XJObject("XJBackground"), m_iType(other.m_iType), m_pOwner(nullptr)
{
    for (int i = 0; i < 6; ++i)
        m_aColors[i] = other.m_aColors[i];
}

XJBackground& XJBackground::operator=(const XJBackground& other)
{
    // Slots are written directly, not through StoreColor, so an assignment does not notify the
    // owner.
    m_iType = other.m_iType;
    for (int i = 0; i < 6; ++i)
        m_aColors[i] = other.m_aColors[i];
    return *this;
}

XJBackground::~XJBackground() {}

// The index must be 0 to 5 and is not checked. The owner is told on each call, even if the colour
// is the same as before.
void XJBackground::StoreColor(int index, const XJColor& c)
{
    m_aColors[index] = c;
    if (m_pOwner)
        m_pOwner->NotifyChanged();
}

void XJBackground::SetTopColor(const XJColor& c)
{
    SetTopLeftColor(c);
    SetTopRightColor(c);
}

void XJBackground::SetBottomColor(const XJColor& c)
{
    SetBottomLeftColor(c);
    SetBottomRightColor(c);
}

void XJBackground::SetLeftColor(const XJColor& c)
{
    SetTopLeftColor(c);
    SetBottomLeftColor(c);
}

void XJBackground::SetRightColor(const XJColor& c)
{
    SetTopRightColor(c);
    SetBottomRightColor(c);
}

void XJBackground::SetCornerColors(const XJColor& c)
{
    SetTopColor(c);
    SetBottomColor(c);
}

// Leaves the empty view colour alone. With an owner set, this sends five notifications: one for
// the centre and one per corner.
void XJBackground::SetColor(const XJColor& c)
{
    SetCenterColor(c);
    SetCornerColors(c);
}

void XJBackground::SetType(int type, bool setDefaultColors)
{
    // Stored before any colour, so an owner notified by the setters below already sees the new
    // type.
    m_iType = type;
    if (!setDefaultColors)
        return;
    const XJColor black(0, 0, 0);
    const XJColor blue(50, 70, 150);
    switch (type)
    {
    case kSingle:
        SetColor(black);
        break;
    case kTopBottom:
        SetTopColor(blue);
        SetBottomColor(black);
        break;
    case kTopMiddleBottom:
        SetTopColor(black);
        SetCenterColor(blue);
        SetBottomColor(black);
        break;
    case kCorners:
        SetTopLeftColor(XJColor(100, 50, 0));
        SetTopRightColor(XJColor(0, 100, 50));
        SetBottomLeftColor(XJColor(100, 0, 50));
        SetBottomRightColor(XJColor(50, 50, 100));
        break;
    case kRadial:
        SetCenterColor(blue);
        SetCornerColors(black);
        break;
    // The image type or an unknown number is stored as given, and the colours stay unchanged.
    default:
        break;
    }
}

namespace xjbackground_draw
{
// OpenGL gives a vertex the colour that is current at glVertex2f, so the colour must be set first.
void Vertex(XJDrawContext& context, const XJColor& c, float x, float y)
{
    const unsigned char rgb[3] = {c.r, c.g, c.b};
    context.SetColor3ub(rgb);
    glVertex2f(x, y);
}
} // namespace xjbackground_draw

void XJBackground::Draw(XJDrawContext& context)
{
    if (m_iType == kSingle)
        return;
    // With these matrices, x and y from -1 to 1 span the viewport whatever the camera is.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    context.SetSmoothShading(true);
    context.SetLighting(false);
    context.SetDepthTest(false);
    // With no depth written, geometry drawn later can cover the background at any depth.
    context.SetDepthMask(false);

    const XJColor& centre = GetCenterColor();
    const XJColor& tl = GetTopLeftColor();
    const XJColor& tr = GetTopRightColor();
    const XJColor& bl = GetBottomLeftColor();
    const XJColor& br = GetBottomRightColor();
    switch (m_iType)
    {
    // Only the left corner colours are read. With the default blue over black, the middle of the
    // view comes out near (25, 35, 75).
    case kTopBottom:
        glBegin(GL_QUADS);
        xjbackground_draw::Vertex(context, bl, -1.0f, -1.0f);
        xjbackground_draw::Vertex(context, bl, 1.0f, -1.0f);
        xjbackground_draw::Vertex(context, tl, 1.0f, 1.0f);
        xjbackground_draw::Vertex(context, tl, -1.0f, 1.0f);
        glEnd();
        break;
    case kTopMiddleBottom:
        glBegin(GL_QUADS);
        xjbackground_draw::Vertex(context, bl, -1.0f, -1.0f);
        xjbackground_draw::Vertex(context, bl, 1.0f, -1.0f);
        xjbackground_draw::Vertex(context, centre, 1.0f, 0.0f);
        xjbackground_draw::Vertex(context, centre, -1.0f, 0.0f);
        xjbackground_draw::Vertex(context, centre, -1.0f, 0.0f);
        xjbackground_draw::Vertex(context, centre, 1.0f, 0.0f);
        xjbackground_draw::Vertex(context, tl, 1.0f, 1.0f);
        xjbackground_draw::Vertex(context, tl, -1.0f, 1.0f);
        glEnd();
        break;
    // The two triangles meet on the diagonal from bottom left to top right, so the view's middle
    // blends just those two corners.
    case kCorners:
        glBegin(GL_TRIANGLES);
        xjbackground_draw::Vertex(context, bl, -1.0f, -1.0f);
        xjbackground_draw::Vertex(context, br, 1.0f, -1.0f);
        xjbackground_draw::Vertex(context, tr, 1.0f, 1.0f);
        xjbackground_draw::Vertex(context, bl, -1.0f, -1.0f);
        xjbackground_draw::Vertex(context, tr, 1.0f, 1.0f);
        xjbackground_draw::Vertex(context, tl, -1.0f, 1.0f);
        glEnd();
        break;
    case kRadial:
        glBegin(GL_TRIANGLES);
        xjbackground_draw::Vertex(context, bl, -1.0f, -1.0f);
        xjbackground_draw::Vertex(context, br, 1.0f, -1.0f);
        xjbackground_draw::Vertex(context, centre, 0.0f, 0.0f);
        xjbackground_draw::Vertex(context, br, 1.0f, -1.0f);
        xjbackground_draw::Vertex(context, tr, 1.0f, 1.0f);
        xjbackground_draw::Vertex(context, centre, 0.0f, 0.0f);
        xjbackground_draw::Vertex(context, tr, 1.0f, 1.0f);
        xjbackground_draw::Vertex(context, tl, -1.0f, 1.0f);
        xjbackground_draw::Vertex(context, centre, 0.0f, 0.0f);
        xjbackground_draw::Vertex(context, tl, -1.0f, 1.0f);
        xjbackground_draw::Vertex(context, bl, -1.0f, -1.0f);
        xjbackground_draw::Vertex(context, centre, 0.0f, 0.0f);
        glEnd();
        break;
    default:
        break;
    }

    // Each pop acts on the stack of the selected matrix mode: modelview is still selected here,
    // then projection.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    context.SetDepthTest(true);
    context.SetDepthMask(true);
}
