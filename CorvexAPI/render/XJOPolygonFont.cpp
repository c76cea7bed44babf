/*
 * Builds a table of glyphs indexed by character code, derives the line metrics from two sample
 * letters, and measures and draws text with them through fixed-function OpenGL. Load comes first:
 * without it no glyph is found and widths are 0. Metrics and glyphs stay in the units of the glyph
 * data; m_scale brings a line to height 1 and the caller's size multiplies that. DrawAt and
 * DrawOriented only set up the matrix and leave the rest to Draw.
 */
#include "XJOPolygonFont.h"

#include "XJODrawContext.h"
#include "XJODrawPrimitives.h"
#include "XJOString.h"

#include <GL/gl.h>

#include <cmath>
#include <new>

XJPolygonFont::XJPolygonFont() : XJObject("XJPolygonFont")
{
    // The constructor gives the members no values of its own, so Clear doubles as their
    // initialisation.
    Clear();
}

XJPolygonFont::~XJPolygonFont()
{
    Clear();
}

void XJPolygonFont::Clear()
{
    m_glyphs.RemoveFrom(0);
    m_firstCode = -1;
    m_scale = 1.0f;
    m_ascent = m_descent = m_spaceWidth = m_spacing = 0.0f;
    m_bLoaded = false;
}

bool XJPolygonFont::Load()
{
    Clear();
    // These start values give a count of 0, and so a failed load, if the range is not filled in. A
    // range of 33 to 126 gives 94 slots.
    int first = 0, last = -1;
    XJPolygonFontGlyphRange(&first, &last);
    const int count = last - first + 1;
    if (count <= 0 || !m_glyphs.SetSize(count))
    {
        Clear();
        return false;
    }
    for (int code = first; code <= last; ++code)
    {
        int n = 0;
        const float* vertices = nullptr;
        float xr[2], yr[2], zr[2];
        // A code without data is skipped but keeps its slot, so that code minus first code remains
        // the index.
        if (!XJPolygonFontGlyphData(code, &n, &vertices, xr, yr, zr))
            continue;
        XJPolygonFontGlyph* glyph = new (std::nothrow) XJPolygonFontGlyph;
        if (!glyph)
        {
            Clear();
            return false;
        }
        glyph->code = code;
        glyph->numTriangles = n;
        glyph->vertices = vertices;
        glyph->box.Set(xr[0], yr[0], zr[0], xr[1], yr[1], zr[1]);
        m_glyphs[code - first] = glyph;
    }
    // Has to be set before the lookups below, since GetGlyph returns null while the first code is
    // negative.
    m_firstCode = first;
    const XJPolygonFontGlyph* g = GetGlyph('g');
    const XJPolygonFontGlyph* M = GetGlyph('M');
    // If either letter is missing, the load still succeeds, with scale 1 and the zero metrics left
    // by Clear.
    if (g && M)
    {
        const float top =
            g->box.GetMax().y > M->box.GetMax().y ? g->box.GetMax().y : M->box.GetMax().y;
        const float bottom =
            g->box.GetMin().y < M->box.GetMin().y ? g->box.GetMin().y : M->box.GetMin().y;
        const float h = top - bottom;
        m_scale = h == 0.0f ? 1.0f : 1.0f / h;
        m_ascent = std::fabs(M->box.GetMax().y);
        m_descent = std::fabs(g->box.GetMin().y);
        m_spaceWidth = 0.2f * h;
        m_spacing = 0.05f * h;
    }
    m_bLoaded = true;
    return true;
}

// Returns null outside the table. With a first code of 33 this includes the space, which the
// callers therefore handle before asking for a glyph.
const XJPolygonFontGlyph* XJPolygonFont::GetGlyph(int code) const
{
    const int i = code - m_firstCode;
    if (m_firstCode < 0 || i < 0 || i >= m_glyphs.GetNumItems())
        return nullptr;
    return m_glyphs[i];
}

float XJPolygonFont::GetTextWidth(const XJString& text, float size) const
{
    const int length = text.GetLength();
    if (text.IsEmpty())
        return 0.0f;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(~text);
    float sum = 0.0f;
    for (int i = 0; i < length; ++i)
    {
        // The advance is the right edge of the glyph's box, not the width of the box, so any gap
        // on its left counts too. Draw moves by the same amount.
        if (s[i] == ' ')
            sum += m_spaceWidth;
        else if (const XJPolygonFontGlyph* g = GetGlyph(s[i]))
            sum += g->box.GetMax().x;
    }
    sum += static_cast<float>(length - 1) * m_spacing;
    return sum * m_scale * size;
}

void XJPolygonFont::GetTextSize(const XJString& text, float size, float out[3]) const
{
    out[0] = GetTextWidth(text, size);
    // The height of a single line, whatever line breaks the text contains.
    out[1] = (m_ascent + m_descent) * m_scale * size;
    out[2] = 0.0f;
}

void XJPolygonFont::Draw(XJDrawContext* drawContext, const XJString& text, float size,
                         float maxLength)
{
    if (text.IsEmpty() || !drawContext)
        return;
    const float c = m_scale * size;
    // Written as a negation so that NaN is turned away along with zero and negative scales.
    if (!(c > 0.0f))
        return;
    const uint8_t normalize = drawContext->GetCachedState(XJDrawContext::kNormalize);
    // The scaling below would also change the length of the normal and with it the lighting, so
    // OpenGL has to normalise it again.
    drawContext->SetNormalize(true);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glPushMatrix();
    glScalef(c, c, c);
    // From here on lengths are in glyph units, so the limit is converted as well: a maxLength of
    // 10 with c at 2 allows 5 units.
    const float limit = maxLength > 0.0f ? maxLength / c : 1e30f;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(~text);
    const int length = text.GetLength();
    float u = 0.0f;
    for (int i = 0; i < length; ++i)
    {
        if (s[i] == 10)
        {
            // Goes back by the distance covered on this line and down by one line height. The
            // limit then counts from zero again for the new line.
            glTranslatef(-u, -(m_ascent + m_descent), 0.0f);
            u = 0.0f;
            continue;
        }
        if (s[i] == ' ')
        {
            const float step = m_spacing + m_spaceWidth;
            glTranslatef(step, 0.0f, 0.0f);
            u += step;
            continue;
        }
        const XJPolygonFontGlyph* g = GetGlyph(s[i]);
        if (!g)
            continue;
        const float advance = g->box.GetMax().x;
        // A glyph that would cross the limit is not drawn, and the text ends there, including any
        // later lines.
        if (u + advance > limit)
            break;
        glBegin(GL_TRIANGLES);
        for (int k = 0; k < 3 * g->numTriangles; ++k)
            glVertex3fv(g->vertices + 3 * k);
        glEnd();
        glTranslatef(advance + m_spacing, 0.0f, 0.0f);
        u += advance + m_spacing;
    }
    glPopMatrix();
    // Only 0 and 1 are real on/off states; with any other cached value there is nothing to
    // restore.
    if (normalize <= 1)
        drawContext->SetNormalize(normalize == 1);
}

void XJPolygonFont::DrawAt(XJDrawContext* drawContext, const float* position, const XJString& text,
                           float size, float maxLength)
{
    glPushMatrix();
    // A null position draws at the current origin.
    if (position)
        glTranslatef(position[0], position[1], position[2]);
    Draw(drawContext, text, size, maxLength);
    glPopMatrix();
}

void XJPolygonFont::DrawOriented(XJDrawContext* drawContext, const XJVector& position,
                                 const XJVector& xDirection, const XJVector& upDirection,
                                 const XJString& text, float size, float maxLength)
{
    // Works on unit-length copies, so that the length of the directions does not affect the text
    // size. The cross product, the axis out of the text plane, has unit length only if the two are
    // perpendicular.
    XJVector x = xDirection, y = upDirection;
    x.Normalize();
    y.Normalize();
    XJMatrix4 m;
    XJAxisTransform(x, y, x.Cross(y), position, m);
    glPushMatrix();
    glMultMatrixf(m.m);
    Draw(drawContext, text, size, maxLength);
    glPopMatrix();
}
