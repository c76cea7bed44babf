/*
 * Turns the characters of an X font into OpenGL display lists on demand, and uses them to measure,
 * cut, wrap, align and draw text. Changing the family, size, style or context only marks the font;
 * the next measuring or drawing call runs Build, which loads the X font and starts an empty glyph
 * table. The table rasterises a character when its advance or list is first asked for, so even
 * measuring needs the render context current. Drawing goes from the rectangle or alignment methods
 * down to DrawRaw, which calls the lists from the raster position set just before.
 */
#include "XJOBitmapFont.h"

#include "XJORenderContext.h"
#include "XJOStringArray.h"
#include "XJOXFont.h"

#include <GL/gl.h>

#include <cstdlib>
#include <new>

// ---------------------------------------------------------------------------
// Glyph table.

XJBitmapFontGlyphTable::XJBitmapFontGlyphTable(XJBitmapFont* font) : m_pFont(font)
{
    m_default.xAdvance = 0;
    m_default.yAdvance = 0;
    m_default.list = -1;
}

XJBitmapFontGlyphTable::~XJBitmapFontGlyphTable() = default;

// Finds the record of a code, optionally allocating the 128-record block around it. Code 200 lands
// in block 1 at index 72. Null means the block is absent or could not be allocated.
XJBitmapFontGlyph* XJBitmapFontGlyphTable::Slot(int code, bool create)
{
    const int block = (code & 0xFF) / 128;
    if (m_blocks.GetNumItems() <= block)
    {
        if (!create)
            return nullptr;
        const int old = m_blocks.GetNumItems();
        if (!m_blocks.SetSize(block + 1))
            return nullptr;
        // New entries must be null, because the test below takes null to mean that a block is
        // still to be allocated.
        for (int i = old; i <= block; ++i)
            m_blocks[i] = nullptr;
    }
    if (!m_blocks[block])
    {
        if (!create)
            return nullptr;
        XJBitmapFontGlyphBlock* b = new (std::nothrow) XJBitmapFontGlyphBlock;
        if (!b)
        {
            // The draw that wanted the glyph fails with the allocation error.
            XJAllocationError("XJBitmapFontGlyphTable::Slot", "XJOBitmapFont", __LINE__);
            return nullptr;
        }
        // The default record has list -1, which marks each glyph of the new block as not built
        // yet.
        for (XJBitmapFontGlyph& g : b->glyphs)
            g = m_default;
        m_blocks[block] = b;
    }
    return &m_blocks[block]->glyphs[(code & 0xFF) % 128];
}

// A record with list -2 counts as finished, so a character without a glyph is not tried again. A
// record still at -1 after BuildGlyph has zero advances and is tried again on the next request.
const XJBitmapFontGlyph& XJBitmapFontGlyphTable::GetGlyph(int code)
{
    code &= 0xFF;
    XJBitmapFontGlyph* slot = Slot(code, false);
    if (slot && slot->list != -1)
        return *slot;
    if (!slot && m_default.list != -1)
        return m_default;
    BuildGlyph(code);
    slot = Slot(code, false);
    return slot ? *slot : m_default;
}

// Leaves the record in one of three states: a list with its advance, -2 for a character that will
// not be drawn, or -1 when the attempt should be repeated, as when the context is not current or
// memory ran out.
void XJBitmapFontGlyphTable::BuildGlyph(int code)
{
    XJBitmapFontGlyph* slot = Slot(code, true);
    if (!slot)
        return;
    const XJBitmapFontGlyph none = {0, 0, -2};
    if (code < 32)
    {
        *slot = none;
        return;
    }
    int width = 0;
    // The width call gets the address of drawn and can change which character is rasterised; the
    // record stays filed under code.
    int drawn = code;
    if (!XJXFontGetCharWidth(m_pFont->GetXFont(), code, &width, &drawn))
    {
        *slot = none;
        return;
    }
    XJRenderContext* rc = m_pFont->GetRenderContext();
    if (!rc || !rc->IsCurrent())
        return;
    const int height = m_pFont->GetAscent() + m_pFont->GetDescent();
    // The advance is kept in an int16_t, which holds no more than 32767.
    if (height <= 0 || width > 32767)
    {
        *slot = none;
        return;
    }
    const bool vertical = m_pFont->IsVertical();
    // One bit per pixel, with each row rounded up to whole bytes. A glyph 10 wide and 13 high
    // takes 2 * 13 = 26 bytes upright; turned, its rows are 13 pixels long and it takes 2 * 10 =
    // 20.
    const size_t bytes = vertical ? static_cast<size_t>((height - 1) / 8 + 1) * width
                                  : static_cast<size_t>((width - 1) / 8 + 1) * height;
    unsigned char* bitmap = static_cast<unsigned char*>(std::calloc(bytes, 1));
    if (!bitmap)
        return;
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // The rows are packed to single bytes. Under the usual alignment of 4, glBitmap would expect
    // padded rows and read past the buffer. The caller's setting is put back at the end.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    *slot = none;
    if (XJXFontRasterize(rc->GetDisplay(), m_pFont->GetXFont(), drawn, bitmap, width, height,
                         vertical))
    {
        // glGenLists returns 0 on failure. The record then goes back to -1 for another try,
        // whereas a failed rasterising keeps the -2 set above.
        const GLuint list = glGenLists(1);
        if (list != 0)
        {
            const float descent = static_cast<float>(m_pFont->GetDescent());
            glNewList(list, GL_COMPILE);
            if (vertical)
                glBitmap(height, width, height - descent, 0.0f, 0.0f, static_cast<float>(width),
                         bitmap);
            else
                glBitmap(width, height, 0.0f, descent, static_cast<float>(width), 0.0f, bitmap);
            glEndList();
            slot->xAdvance = static_cast<int16_t>(vertical ? 0 : width);
            slot->yAdvance = static_cast<int16_t>(vertical ? width : 0);
            slot->list = static_cast<int>(list);
        }
        else
            slot->list = -1;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    std::free(bitmap);
}

// List ids mean something only in the context that made them, so nothing is touched unless that
// context is current. The ids live in the blocks, hence the lists are deleted before the blocks
// are cleared.
bool XJBitmapFontGlyphTable::DeleteLists()
{
    XJRenderContext* rc = m_pFont->GetRenderContext();
    if (!rc || !rc->IsCurrent())
        return false;
    glFlush();
    for (int b = 0; b < m_blocks.GetNumItems(); ++b)
    {
        if (!m_blocks[b])
            continue;
        for (const XJBitmapFontGlyph& g : m_blocks[b]->glyphs)
        {
            if (g.list >= 0)
                glDeleteLists(static_cast<GLuint>(g.list), 1);
        }
    }
    Clear();
    return true;
}

void XJBitmapFontGlyphTable::Clear() { m_blocks.RemoveFrom(0); }

// ---------------------------------------------------------------------------
// Font.

XJBitmapFont::XJBitmapFont()
    : XJObject("XJBitmapFont"), m_family("lucida"), m_size(10), m_style(0), m_ascent(0),
      m_descent(0), m_lineGap(0), m_maxWidth(0), m_pRenderContext(nullptr),
      m_bNeedsRebuild(true), m_pGlyphs(nullptr), m_pXFont(nullptr)
{
}

// GL lists and the X font went with ReleaseRenderContext; only memory is
// left to free.
XJBitmapFont::~XJBitmapFont() { delete m_pGlyphs; }

bool XJBitmapFont::SetFamily(const XJString& family)
{
    if (family.IsBlank())
        return false;
    if (family != m_family)
    {
        m_family = family;
        m_bNeedsRebuild = true;
    }
    return true;
}

bool XJBitmapFont::SetSize(int size)
{
    // A refused size leaves the old one in force, and an unchanged size keeps the glyphs already
    // built.
    if (size < 1 || size > 100)
        return false;
    if (size != m_size)
    {
        m_size = size;
        m_bNeedsRebuild = true;
    }
    return true;
}

// The vertical flag needs a rebuild too, although it does not alter the X font's name: the glyph
// bitmaps and advances differ.
void XJBitmapFont::SetStyle(int flags)
{
    if (flags != m_style)
    {
        m_style = flags;
        m_bNeedsRebuild = true;
    }
}

// Returns the former context, which the font does not own, after freeing the font's resources in
// it. Passing the same context again also drops everything.
XJRenderContext* XJBitmapFont::SetRenderContext(XJRenderContext* renderContext)
{
    XJRenderContext* previous = ReleaseRenderContext();
    m_pRenderContext = renderContext;
    m_bNeedsRebuild = true;
    return previous;
}

void XJBitmapFont::FreeXFont()
{
    if (m_pXFont && m_pRenderContext)
        XJXFontFree(m_pRenderContext->GetDisplay(), m_pXFont);
    m_pXFont = nullptr;
}

// The table goes even if its lists could not be deleted, so the font's context should be current
// before this is called.
void XJBitmapFont::DeleteGlyphTable()
{
    if (m_pGlyphs)
        m_pGlyphs->DeleteLists();
    delete m_pGlyphs;
    m_pGlyphs = nullptr;
}

XJRenderContext* XJBitmapFont::ReleaseRenderContext()
{
    XJRenderContext* rc = m_pRenderContext;
    if (rc)
    {
        // Needs the context's display, so it has to come before m_pRenderContext is cleared.
        FreeXFont();
        // Remembered so that the caller's current context, or the lack of one, is restored after
        // the clean-up.
        XJRenderContext* current = XJGetCurrentRenderContext();
        if (rc->MakeCurrent())
            DeleteGlyphTable();
        // Lists of a context that cannot be made current are out of reach;
        // the ids must not be deleted later on another context.
        delete m_pGlyphs;
        m_pGlyphs = nullptr;
        if (current)
            current->MakeCurrent();
        else
            XJReleaseCurrentRenderContext();
    }
    m_pRenderContext = nullptr;
    m_bNeedsRebuild = true;
    return rc;
}

// Empties the table but keeps it and the X font, so glyphs are rasterised again when next used. No
// table counts as success.
bool XJBitmapFont::ReleaseGlyphLists()
{
    if (!m_pGlyphs)
        return true;
    return m_pGlyphs->DeleteLists();
}

// Does not make the context current itself; it fails if that has not been done. On failure the
// metrics are zero and the font stays marked, so the next use tries again.
bool XJBitmapFont::Build()
{
    XJRenderContext* rc = m_pRenderContext;
    if (!rc || !rc->IsCurrent())
        return false;
    DeleteGlyphTable();
    FreeXFont();

    // The pattern is an X logical font name whose seventh field is the pixel size. Bold lucida at
    // 12 asks for "-*-lucida-bold-r-*-*-12-" and wildcards. If that fails, the family is tried in
    // medium upright, then "fixed" in the wanted weight and slant.
    const char* weight = (m_style & kBold) ? "bold" : "medium";
    const char* slant = (m_style & kItalic) ? "i" : "r";
    XJString pattern;
    pattern.SetFormat("-*-%s-%s-%s-*-*-%d-*-*-*-*-*-*-*", ~m_family, weight, slant, m_size);
    m_pXFont = XJXFontLoad(rc->GetDisplay(), ~pattern);
    if (!m_pXFont)
    {
        pattern.SetFormat("*-*-%s-medium-r-*-*-%d-*-*-*-*-*-*-*", ~m_family, m_size);
        m_pXFont = XJXFontLoad(rc->GetDisplay(), ~pattern);
    }
    if (!m_pXFont)
    {
        pattern.SetFormat("-*-%s-%s-%s-*-*-%d-*-*-*-*-*-*-*", "fixed", weight, slant, m_size);
        m_pXFont = XJXFontLoad(rc->GetDisplay(), ~pattern);
    }
    if (!m_pXFont)
    {
        m_ascent = m_descent = m_maxWidth = 0;
        m_bNeedsRebuild = true;
        return false;
    }
    XJXFontGetBounds(m_pXFont, &m_ascent, &m_descent, &m_maxWidth);
    m_lineGap = 0;
    m_pGlyphs = new (std::nothrow) XJBitmapFontGlyphTable(this);
    if (!m_pGlyphs)
    {
        FreeXFont();
        m_ascent = m_descent = m_maxWidth = 0;
        m_bNeedsRebuild = true;
        return XJAllocationError("XJBitmapFont::Build", "XJOBitmapFont", __LINE__);
    }
    m_bNeedsRebuild = false;
    return true;
}

// For a vertical font the width is the thickness of the column, whatever the text; the advances
// add up in GetTextHeight instead.
int XJBitmapFont::GetTextWidth(const XJString& text)
{
    if (!EnsureBuilt())
        return 0;
    if (IsVertical())
        return m_ascent + m_descent;
    int sum = 0;
    const char* p = ~text;
    for (int i = 0; p[i]; ++i)
        sum += m_pGlyphs->GetXAdvance(static_cast<unsigned char>(p[i]));
    return sum;
}

int XJBitmapFont::GetTextHeight(const XJString& text)
{
    if (!EnsureBuilt())
        return 0;
    if (!IsVertical())
        return m_ascent + m_descent;
    int sum = 0;
    const char* p = ~text;
    for (int i = 0; p[i]; ++i)
        sum += m_pGlyphs->GetYAdvance(static_cast<unsigned char>(p[i]));
    return sum;
}

XJIntPair XJBitmapFontGetTextSize(XJBitmapFont* font, const XJString& text)
{
    if (!font || (font->NeedsRebuild() && !font->Build()))
        return XJIntPair(0, 0);
    return XJIntPair(font->GetTextWidth(text), font->GetTextHeight(text));
}

// The point (x, y) lies on the baseline. With ascent 10, descent 3 and no scale, horizontal text
// spans y - 3 to y + 10, and vertical text x - 10 to x + 3.
void XJBitmapFont::GetTextRect(XJRectF& out, const XJString& text, const XJVector2F* scale,
                               float x, float y)
{
    if (!EnsureBuilt())
    {
        out.Set(x, y, x, y);
        return;
    }
    const float sx = scale ? scale->x : 1.0f;
    const float sy = scale ? scale->y : 1.0f;
    const XJIntPair size = XJBitmapFontGetTextSize(this, text);
    if (IsVertical())
        out.Set(x - m_ascent * sx, y, x + m_descent * sx, y + size.second * sy);
    else
        out.Set(x, y - m_descent * sy, x + size.first * sx, y + (size.second - m_descent) * sy);
}

// Returns how many leading characters fit in maxLength pixels; an exact fit counts. With wordWrap
// a cut moves back to just after the last blank: for "ab cd" at 6 pixels each and a limit of 25,
// four characters fit, and the result is 3 with "ab ".
int XJBitmapFont::FitText(const XJString& text, int maxLength, bool wordWrap, XJString* out)
{
    if (!EnsureBuilt())
    {
        if (out)
            *out = "";
        return 0;
    }
    const char* p = ~text;
    const int length = text.GetLength();
    const bool vertical = IsVertical();
    int sum = 0;
    int n = 0;
    int blank = -1;
    for (; n < length; ++n)
    {
        const int code = static_cast<unsigned char>(p[n]);
        sum += vertical ? m_pGlyphs->GetYAdvance(code) : m_pGlyphs->GetXAdvance(code);
        if (sum > maxLength)
            break;
        if (p[n] == ' ')
            blank = n;
    }
    // A blank at index 0 is ignored, as cutting there would leave a line holding just that blank.
    // A word too long for the line is cut between characters.
    if (wordWrap && n < length && blank > 0)
        n = blank + 1;
    if (out)
        *out = text.Left(n);
    return n;
}

int XJBitmapFont::WrapText(const XJString& text, const XJIntPair& box, bool wordWrap,
                           XJStringArray& lines, int* lineThickness)
{
    lines.Free();
    const bool vertical = IsVertical();
    const int along = vertical ? box.second : box.first;
    const int across = vertical ? box.first : box.second;
    int thickness = 0;
    XJString rest(text);
    for (bool first = true; first || !rest.IsBlank(); first = false)
    {
        XJString line;
        const int n = FitText(rest, along, wordWrap, &line);
        // Stops when not even one character fits; otherwise rest would never get shorter and the
        // loop would not end.
        if (n <= 0)
            break;
        lines.Add(line);
        rest = rest.Mid(n);
        const int t = vertical ? GetTextWidth(line) : GetTextHeight(line);
        if (t > thickness)
            thickness = t;
    }
    if (lineThickness)
        *lineThickness = thickness;
    if (thickness <= 0)
        return 0;
    const int fit = across / thickness;
    return lines.GetNumItems() < fit ? lines.GetNumItems() : fit;
}

// The raster position must be set beforehand; each list moves it on by its advance. Characters
// without a list are skipped, and the result is still true.
bool XJBitmapFont::DrawRaw(const XJString& text)
{
    if (text.IsBlank() || !EnsureBuilt())
        return false;
    const char* p = ~text;
    for (int i = 0; p[i]; ++i)
    {
        const int list = m_pGlyphs->GetList(static_cast<unsigned char>(p[i]));
        if (list >= 0)
            glCallList(static_cast<GLuint>(list));
    }
    return true;
}

bool XJBitmapFont::DrawAt(const XJString& text, float x, float y)
{
    glRasterPos2f(x, y);
    return DrawRaw(text);
}

bool XJBitmapFont::DrawFitted(const XJString& text, int maxLength, bool wordWrap, float x, float y)
{
    XJString part;
    if (FitText(text, maxLength, wordWrap, &part) <= 0)
        return false;
    glRasterPos2f(x, y);
    return DrawRaw(part);
}

bool XJBitmapFont::DrawText(const XJString& text, int hAlign, int vAlign, int maxLength,
                            const XJVector2F* scale, float x, float y, bool keepInside,
                            bool contrast)
{
    XJString shown(text);
    // A negative maxLength means no limit. Cutting comes before aligning, so that the offsets
    // below are worked out from the text really shown.
    if (maxLength >= 0)
    {
        if (FitText(text, maxLength, false, &shown) <= 0)
            return false;
    }
    if (!EnsureBuilt())
        return false;
    // The scale turns font pixels into drawing units: centred text 60 pixels wide at sx 0.5 and x
    // 100 starts at 100 - 15 = 85.
    const float sx = scale ? scale->x : 1.0f;
    const float sy = scale ? scale->y : 1.0f;
    float ax = x, ay = y;
    if (!IsVertical())
    {
        const float w = static_cast<float>(GetTextWidth(shown));
        if (hAlign == kAlignCentre)
            ax -= w * sx / 2.0f;
        else if (hAlign == kAlignRight)
            ax -= w * sx;
        if (vAlign == kAlignTop)
            ay -= m_ascent * sy;
        else if (vAlign == kAlignMiddle)
            ay -= m_ascent * sy / 2.0f;
        else if (vAlign == kAlignBottom)
            ay += m_descent * sy;
    }
    else
    {
        // Vertical text runs upward from its start, so top alignment moves the start down by the
        // full length and bottom alignment leaves it. The sideways shifts place the column beside
        // x, using ascent on its left and descent on its right.
        const float h = static_cast<float>(GetTextHeight(shown));
        if (hAlign == kAlignLeft)
            ax += m_ascent * sx;
        else if (hAlign == kAlignCentre)
            ax += m_ascent * sx / 2.0f;
        else if (hAlign == kAlignRight)
            ax -= m_descent * sx;
        if (vAlign == kAlignTop)
            ay -= h * sy;
        else if (vAlign == kAlignMiddle)
            ay -= h * sy / 2.0f;
    }
    if (contrast)
    {
        // Picks black over a light pixel and white over a dark one. glReadPixels takes window
        // pixels, so this relies on drawing units matching them.
        float rgb[3] = {0.0f, 0.0f, 0.0f};
        glReadPixels(static_cast<int>(ax), static_cast<int>(ay), 1, 1, GL_RGB, GL_FLOAT, rgb);
        const float luminance = 0.2125f * rgb[0] + 0.7154f * rgb[1] + 0.0721f * rgb[2];
        const float c = luminance > 0.5f ? 0.0f : 1.0f;
        glColor3f(c, c, c);
    }
    // OpenGL draws no bitmap from a raster position outside the view. A start that alignment
    // pushed below zero is therefore moved to 1, unless the caller's own coordinate was already
    // negative.
    if (keepInside)
    {
        if (ax < 0.0f && x >= 0.0f)
            ax = 1.0f;
        if (ay < 0.0f && y >= 0.0f)
            ay = 1.0f;
    }
    // The raster position takes on the current colour when it is set, so the contrast colour has
    // to be chosen before this call.
    glRasterPos2f(ax, ay);
    return DrawRaw(shown);
}

bool XJBitmapFont::DrawTextInRect(const XJRectF& rect, const XJString& text, int hAlign,
                                  int vAlign, bool wordWrap, bool severalLines,
                                  const XJVector2F* scale)
{
    const float sx = scale ? scale->x : 1.0f;
    const float sy = scale ? scale->y : 1.0f;
    // The box is in font pixels: a rectangle 200 units wide at sx 0.5 gives 400.
    const XJIntPair box(static_cast<int>((rect.x2 - rect.x1) / sx),
                        static_cast<int>((rect.y2 - rect.y1) / sy));
    const bool vertical = IsVertical();
    XJStringArray lines;
    int thickness = 0;
    int n = 0;
    if (severalLines)
    {
        n = WrapText(text, box, wordWrap, lines, &thickness);
        if (n <= 0)
            return false;
    }
    else
    {
        XJString line;
        if (FitText(text, vertical ? box.second : box.first, wordWrap, &line) <= 0)
            return false;
        thickness = vertical ? GetTextWidth(line) : GetTextHeight(line);
        if (thickness > (vertical ? box.first : box.second))
            return false;
        lines.Add(line);
        n = 1;
    }
    const int total = lines.GetNumItems();
    if (!vertical)
    {
        // B is the height of the shown lines together. With 3 lines of 13 at scale 1 in a
        // rectangle from 0 to 100, the first line's top is at 100 for top, 69.5 for middle and 39
        // for bottom alignment.
        const float B = n * thickness * sy;
        float x = rect.x1;
        if (hAlign == kAlignCentre)
            x = (rect.x1 + rect.x2) / 2.0f;
        else if (hAlign == kAlignRight)
            x = rect.x2;
        float y = rect.y2;
        if (vAlign == kAlignMiddle)
            y = (rect.y1 + rect.y2) / 2.0f + B / 2.0f;
        else if (vAlign == kAlignBottom)
            y = rect.y1 + B;
        // When not all lines fit, bottom alignment shows the last ones and the other alignments
        // the first.
        const int first = vAlign == kAlignBottom ? total - n : 0;
        for (int i = first; i < first + n; ++i)
        {
            DrawText(lines[i], hAlign, kAlignTop, -1, scale, x, y, false, false);
            y -= thickness * sy;
        }
    }
    else
    {
        const float B = n * thickness * sx;
        float x = rect.x1;
        if (hAlign == kAlignCentre)
            x = (rect.x1 + rect.x2) / 2.0f - B / 2.0f;
        else if (hAlign == kAlignRight)
            x = rect.x2 - B;
        float y = rect.y2;
        if (vAlign == kAlignMiddle)
            y = (rect.y1 + rect.y2) / 2.0f;
        else if (vAlign == kAlignBottom)
            y = rect.y1;
        const int first = hAlign == kAlignRight ? total - n : 0;
        for (int i = first; i < first + n; ++i)
        {
            // The columns are already placed by x, so each is drawn left-aligned from there; only
            // the vertical alignment is left to DrawText.
            DrawText(lines[i], kAlignLeft, vAlign, -1, scale, x, y, false, false);
            x += thickness * sx;
        }
    }
    return true;
}
