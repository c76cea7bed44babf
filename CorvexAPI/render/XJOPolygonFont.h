// Text as filled triangles in the 3D scene, so that it scales, turns and is
// hidden like any other geometry: the letters of the navigation cube and
// the stereo marks. The glyphs come from a table compiled into the system
// (XJOPolygonFontGlyphs.cpp, made by scripts/gen_polygon_font.py).
#ifndef XJOPOLYGONFONT_H
#define XJOPOLYGONFONT_H

#include "XJOBoundingBox.h"
#include "XJOObject.h"
#include "XJOTemplateArray.h"

class XJDrawContext;
class XJString;

// The code range of the glyph table, 33..126.
void XJPolygonFontGlyphRange(int* first, int* last);
// Triangle count, 9 floats per triangle and the ranges of a code's glyph;
// false outside the range.
bool XJPolygonFontGlyphData(int code, int* numTriangles, const float** vertices, float xRange[2],
                            float yRange[2], float zRange[2]);

struct XJPolygonFontGlyph
{
    int code;
    int numTriangles;
    const float* vertices; // in the glyph table, not owned
    XJBoundingBox box;
};

class XJPolygonFontGlyphArray : public XJAEX<XJPolygonFontGlyph*, XJANRC<XJPolygonFontGlyph*>,
                                             XJADP, XJANP<XJPolygonFontGlyph*, XJADP>>
{
};

class XJPolygonFont : public XJObject
{
  public:
    XJPolygonFont();
    ~XJPolygonFont() override;

    XJPolygonFont(const XJPolygonFont&) = delete;
    XJPolygonFont& operator=(const XJPolygonFont&) = delete;

    bool Load();
    void Clear();
    bool IsLoaded() const { return m_bLoaded; }

    const XJPolygonFontGlyph* GetGlyph(int code) const;
    // Sizes are line heights (descender to capital height) in model units.
    float GetTextWidth(const XJString& text, float size) const;
    void GetTextSize(const XJString& text, float size, float out[3]) const;
    float GetLineHeight(float size) const { return size * m_scale * (m_ascent + m_descent); }
    float GetAscent(float size) const { return size * m_scale * m_ascent; }
    float GetDescent(float size) const { return size * m_scale * m_descent; }
    float GetSpacing(float size) const { return size * m_scale * m_spacing; }

    // A maximum length of 0 or less draws without limit.
    void Draw(XJDrawContext* drawContext, const XJString& text, float size, float maxLength);
    void DrawAt(XJDrawContext* drawContext, const float* position, const XJString& text, float size,
                float maxLength);
    void DrawOriented(XJDrawContext* drawContext, const XJVector& position,
                      const XJVector& xDirection, const XJVector& upDirection, const XJString& text,
                      float size, float maxLength);

  private:
    bool m_bLoaded;
    XJPolygonFontGlyphArray m_glyphs;
    int m_firstCode;
    float m_scale;
    float m_ascent;
    float m_descent;
    float m_spaceWidth;
    float m_spacing;
};

#endif
