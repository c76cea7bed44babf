// The polygon font's glyph table and its measuring: the binding advances and
// extents, clockwise triangles inside their boxes, and the text metrics.
#include "XJOPolygonFont.h"
#include "XJOString.h"

#include <gtest/gtest.h>

namespace test_polygon_font
{

// Checks the polygon font in two layers: the raw glyph table, and XJPolygonFont, which turns it
// into sizes for a requested text height. Table values are in the font's own units, in which a
// line is 0.92627 high, the 0.71582 that M rises plus the 0.21045 that g hangs down. Dividing a
// table value by that line height gives the size at text height 1. The font object measures zero
// until Load has run, and again after Clear.
TEST(PolygonFontTable, EveryPrintableCodeHasAClockwiseGlyphInsideItsBox)
{
    int first = 0, last = 0;
    XJPolygonFontGlyphRange(&first, &last);
    EXPECT_EQ(33, first);
    EXPECT_EQ(126, last);
    for (int code = first; code <= last; ++code)
    {
        SCOPED_TRACE(code);
        int n = 0;
        const float* v = nullptr;
        float xr[2], yr[2], zr[2];
        ASSERT_TRUE(XJPolygonFontGlyphData(code, &n, &v, xr, yr, zr));
        ASSERT_GT(n, 0);
        EXPECT_LE(n, 61);
        EXPECT_EQ(0.0f, zr[0]);
        EXPECT_EQ(0.0f, zr[1]);
        for (int t = 0; t < n; ++t)
        {
            // Nine floats to a triangle: three corners of x, y and z.
            const float* a = v + 9 * t;
            const float* b = a + 3;
            const float* c = a + 6;
            // Twice the signed area, negative for clockwise corners: (0,0), (0,1), (1,0) gives 0 *
            // 0 - 1 * 1 = -1. The strict comparison also rejects a triangle with no area.
            const float area = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
            EXPECT_LT(area, 0.0f) << "triangle " << t << " is not clockwise from +z";
            for (const float* p : {a, b, c})
            {
                EXPECT_GE(p[0], xr[0] - 1e-6f);
                EXPECT_LE(p[0], xr[1] + 1e-6f);
                EXPECT_GE(p[1], yr[0] - 1e-6f);
                EXPECT_LE(p[1], yr[1] + 1e-6f);
                EXPECT_EQ(0.0f, p[2]);
            }
        }
    }
    // Codes on either side of 33 to 126, the space among them, have no glyph. Every output may be
    // null, and the tests below pass null for what they do not need.
    for (int code : {0, 10, 32, 127, 255, -1})
        EXPECT_FALSE(XJPolygonFontGlyphData(code, nullptr, nullptr, nullptr, nullptr, nullptr));
}

TEST(PolygonFontTable, AdvancesAndExtentsThatBind)
{
    struct Row
    {
        int code;
        float advance;
    };
    const Row rows[] = {{'!', 0.1089f}, {'.', 0.1001f}, {'-', 0.2700f}, {'M', 0.6831f},
                        {'g', 0.4570f}, {'@', 0.9248f}, {'W', 0.9204f}, {'|', 0.0767f},
                        {'~', 0.4995f}, {'i', 0.0879f}};
    for (const Row& row : rows)
    {
        float xr[2], yr[2];
        ASSERT_TRUE(XJPolygonFontGlyphData(row.code, nullptr, nullptr, xr, yr, nullptr));
        // The right edge of the glyph's box serves as its advance.
        EXPECT_NEAR(row.advance, xr[1], 1e-4f) << static_cast<char>(row.code);
        EXPECT_NEAR(0.0f, xr[0], 1e-4f) << static_cast<char>(row.code);
    }
    float xr[2], yr[2];
    ASSERT_TRUE(XJPolygonFontGlyphData('M', nullptr, nullptr, xr, yr, nullptr));
    EXPECT_NEAR(0.0f, yr[0], 1e-4f);
    EXPECT_NEAR(0.71582f, yr[1], 1e-4f);
    ASSERT_TRUE(XJPolygonFontGlyphData('g', nullptr, nullptr, xr, yr, nullptr));
    EXPECT_NEAR(-0.21045f, yr[0], 1e-4f);
    EXPECT_NEAR(0.5303f, yr[1], 1e-4f);
    // Unlike the rows above, this glyph starts left of the origin, so a box may have a negative
    // left edge.
    ASSERT_TRUE(XJPolygonFontGlyphData(')', nullptr, nullptr, xr, yr, nullptr));
    EXPECT_NEAR(-0.0239f, xr[0], 1e-4f);
    EXPECT_NEAR(0.2124f, xr[1], 1e-4f);
}

TEST(PolygonFont, UnloadedFontMeasuresNothing)
{
    XJPolygonFont font;
    EXPECT_FALSE(font.IsLoaded());
    EXPECT_EQ(nullptr, font.GetGlyph('A'));
    EXPECT_EQ(0.0f, font.GetTextWidth("M", 1.0f));
    EXPECT_EQ(0.0f, font.GetLineHeight(1.0f));
}

TEST(PolygonFont, MetricsInTextHeights)
{
    XJPolygonFont font;
    ASSERT_TRUE(font.Load());
    EXPECT_TRUE(font.IsLoaded());
    EXPECT_NEAR(1.0f, font.GetLineHeight(1.0f), 1e-4f);
    EXPECT_NEAR(2.5f, font.GetLineHeight(2.5f), 1e-4f);
    // Advance over line height: 0.6831 / 0.92627 = 0.7375.
    EXPECT_NEAR(0.6831f / 0.92627f, font.GetTextWidth("M", 1.0f), 1e-4f);
    EXPECT_NEAR(0.7375f, font.GetTextWidth("M", 1.0f), 1e-3f);
    // The space has no glyph but a width of its own, 0.2 of the text height.
    EXPECT_NEAR(0.2f, font.GetTextWidth(" ", 1.0f), 1e-4f);
    EXPECT_NEAR(0.4f, font.GetTextWidth(" ", 2.0f), 1e-4f);
    // Two letters: both advances and one spacing of 0.05.
    const float mm = font.GetTextWidth("MM", 1.0f);
    EXPECT_NEAR(2.0f * 0.7375f + 0.05f, mm, 2e-3f);
    // Codes without glyph add nothing but still count in the spacings.
    EXPECT_NEAR(font.GetTextWidth("M", 1.0f) + 0.05f,
                font.GetTextWidth(XJString::Format("M%c", 200), 1.0f), 1e-4f);
    // Two codes without glyph still have one gap between them, so only the spacing is left.
    EXPECT_NEAR(0.05f, font.GetTextWidth(XJString::Format("%c%c", 1, 200), 1.0f), 1e-4f);
    // Spacings number one less than the characters; an empty text must give 0 and not -0.05.
    EXPECT_EQ(0.0f, font.GetTextWidth("", 1.0f));
    EXPECT_EQ(0.0f, font.GetTextWidth(XJString(), 1.0f));
    float size[3];
    font.GetTextSize("M", 2.0f, size);
    EXPECT_NEAR(2.0f, size[1], 1e-4f);
    EXPECT_EQ(0.0f, size[2]);
    // Ascent and descent are both positive and add up to the line height of 1.
    EXPECT_NEAR(0.71582f / 0.92627f, font.GetAscent(1.0f), 1e-4f);
    EXPECT_NEAR(0.21045f / 0.92627f, font.GetDescent(1.0f), 1e-4f);
    EXPECT_NEAR(0.05f, font.GetSpacing(1.0f), 1e-4f);
    const XJPolygonFontGlyph* g = font.GetGlyph('g');
    ASSERT_NE(nullptr, g);
    EXPECT_EQ('g', g->code);
    EXPECT_EQ(nullptr, font.GetGlyph(' '));
    EXPECT_EQ(nullptr, font.GetGlyph(127));
    // Loading again replaces the records; clearing forgets them.
    ASSERT_TRUE(font.Load());
    EXPECT_NEAR(0.7375f, font.GetTextWidth("M", 1.0f), 1e-3f);
    font.Clear();
    EXPECT_EQ(0.0f, font.GetTextWidth("M", 1.0f));
}

} // namespace test_polygon_font
