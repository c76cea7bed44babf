// 2D text in OpenGL from an X core font: each character is rasterised the
// first time it is used and kept as a display list around glBitmap, so a
// text costs one raster position and one list call per character. Text
// runs horizontally or, for a vertical font, upward turned a quarter turn
// anticlockwise. The font's X and GL resources belong to one render
// context, which must be current whenever they are built or deleted.
#ifndef XJOBITMAPFONT_H
#define XJOBITMAPFONT_H

#include "XJOObject.h"
#include "XJOString.h"
#include "XJOTemplateArray.h"
#include "XJOValueTypes.h"

#include <cstdint>

class XJBitmapFont;
class XJDrawContext;
class XJRenderContext;
class XJStringArray;

// list: -1 not built yet, -2 no glyph, else a GL display list.
struct XJBitmapFontGlyph
{
    int16_t xAdvance;
    int16_t yAdvance;
    int list;
};

struct XJBitmapFontGlyphBlock
{
    XJBitmapFontGlyph glyphs[128];
};

class XJBitmapFontGlyphBlockArray
    : public XJAEX<XJBitmapFontGlyphBlock*, XJANRC<XJBitmapFontGlyphBlock*>, XJADP,
                   XJANP<XJBitmapFontGlyphBlock*, XJADP>>
{
};

class XJBitmapFontGlyphTable
{
  public:
    explicit XJBitmapFontGlyphTable(XJBitmapFont* font);
    ~XJBitmapFontGlyphTable();

    XJBitmapFontGlyphTable(const XJBitmapFontGlyphTable&) = delete;
    XJBitmapFontGlyphTable& operator=(const XJBitmapFontGlyphTable&) = delete;

    // The record of a code taken as an unsigned byte, built on first use.
    const XJBitmapFontGlyph& GetGlyph(int code);
    int GetXAdvance(int code) { return GetGlyph(code).xAdvance; }
    int GetYAdvance(int code) { return GetGlyph(code).yAdvance; }
    int GetList(int code) { return GetGlyph(code).list; }
    // False unless the font's render context is current.
    bool DeleteLists();
    void Clear();

  private:
    void BuildGlyph(int code);
    XJBitmapFontGlyph* Slot(int code, bool create);

    XJBitmapFont* m_pFont;
    XJBitmapFontGlyphBlockArray m_blocks;
    XJBitmapFontGlyph m_default;
};

class XJBitmapFont : public XJObject
{
  public:
    enum Style
    {
        kVertical = 1 << 24,
        kBold = 1 << 28,
        kItalic = 1 << 29
    };
    // Alignment codes.
    enum
    {
        kAlignLeft = 1,
        kAlignCentre = 2,
        kAlignRight = 3,
        kAlignTop = 1,
        kAlignMiddle = 2,
        kAlignBottom = 4
    };

    XJBitmapFont();
    // Frees no X or GL resource: the owner releases the context first.
    ~XJBitmapFont() override;

    XJBitmapFont(const XJBitmapFont&) = delete;
    XJBitmapFont& operator=(const XJBitmapFont&) = delete;

    bool SetFamily(const XJString& family);
    const XJString& GetFamily() const { return m_family; }
    // 1..100 pixels.
    bool SetSize(int size);
    int GetSize() const { return m_size; }
    void SetStyle(int flags);
    int GetStyle() const { return m_style; }
    bool IsVertical() const { return (m_style & kVertical) != 0; }
    void SetNeedsRebuild(bool rebuild) { m_bNeedsRebuild = rebuild; }
    bool NeedsRebuild() const { return m_bNeedsRebuild || !m_pGlyphs; }

    XJRenderContext* GetRenderContext() const { return m_pRenderContext; }
    XJRenderContext* SetRenderContext(XJRenderContext* renderContext);
    XJRenderContext* ReleaseRenderContext();
    bool ReleaseGlyphLists();
    bool Build();

    int GetAscent() const { return m_ascent; }
    int GetDescent() const { return m_descent; }
    int GetMaxWidth() const { return m_maxWidth; }
    int GetLineHeight(bool withLineGap) const
    {
        return m_ascent + m_descent + (withLineGap ? m_lineGap : 0);
    }
    int GetTextWidth(const XJString& text);
    int GetTextHeight(const XJString& text);
    void GetTextRect(XJRectF& out, const XJString& text, const XJVector2F* scale, float x, float y);
    int FitText(const XJString& text, int maxLength, bool wordWrap, XJString* out);
    int WrapText(const XJString& text, const XJIntPair& box, bool wordWrap, XJStringArray& lines,
                 int* lineThickness);

    bool DrawRaw(const XJString& text);
    bool DrawAt(const XJString& text, float x, float y);
    bool DrawFitted(const XJString& text, int maxLength, bool wordWrap, float x, float y);
    bool DrawText(const XJString& text, int hAlign, int vAlign, int maxLength,
                  const XJVector2F* scale, float x, float y, bool keepInside, bool contrast);
    bool DrawTextInRect(const XJRectF& rect, const XJString& text, int hAlign, int vAlign,
                        bool wordWrap, bool severalLines, const XJVector2F* scale);

    // For the glyph table.
    void* GetXFont() const { return m_pXFont; }
    XJBitmapFontGlyphTable* GetGlyphTable() { return m_pGlyphs; }

  private:
    bool EnsureBuilt() { return !NeedsRebuild() || Build(); }
    void FreeXFont();
    void DeleteGlyphTable();

    XJString m_family;
    int m_size;
    int m_style;
    int m_ascent;
    int m_descent;
    int m_lineGap;
    int m_maxWidth;
    XJRenderContext* m_pRenderContext; // not owned
    bool m_bNeedsRebuild;
    XJBitmapFontGlyphTable* m_pGlyphs;
    void* m_pXFont;
};

// (width, height) of a text; (0, 0) when the font cannot be built.
XJIntPair XJBitmapFontGetTextSize(XJBitmapFont* font, const XJString& text);

// A diagnostic drawing of the fonts; nothing in the system calls it.
void XJBitmapFontTest(XJDrawContext* drawContext);

#endif
