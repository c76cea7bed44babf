// Level labels of a colour legend drawn into rectangles of a small and a
// large picture: where font 0 would leave levels out, the legend's texts
// step down to a smaller face, and the labels it draws never run into one
// another. A title gives way to the bar, line by line; a rectangle its
// squares leave no bar in draws nothing.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOColorLegend.h"
#include "XJODrawContext.h"

#include "gl_draw_fixture.h"
#include "gl_test_util.h"

#include <GL/gl.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace test_gl_legend_labels
{

class GlLegendLabels : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(AttachDrawContext(1280, 1024));
    }

    // A result legend over 0 to 50 drawn on black into the rectangle of 12
    // by height pixels at (15, 30), texts white, labels on the right, in
    // colours rather than the frame set's texture (which this test has
    // not); the drawing's answer.
    bool DrawSmallLegend(int mode, int levels, const char* description, int aboveBelow,
                         bool undefinedSquare, float height)
    {
        XJColorLegend legend;
        legend.SetLegendType(XJColorLegend::kResultLegend);
        legend.SetLegendMode(mode);
        EXPECT_TRUE(legend.SetNumLevels(levels, true));
        legend.SetRange(XJFloatRange(0.0f, 50.0f), true);
        legend.SetDescription(XJString(description));
        legend.SetDrawAboveBelowMode(aboveBelow);
        legend.SetDrawUndefinedColor(undefinedSquare);
        legend.SetTexturedFringes(false);
        EXPECT_TRUE(legend.UpdateColorTables());

        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        EXPECT_TRUE(m_dc.BeginOverlay2D());
        const float position[2] = {15.0f, 30.0f};
        const float size[2] = {12.0f, height};
        const XJColor white(255, 255, 255);
        const bool drawn = legend.DrawInRect(&m_dc, position, size, nullptr, white, true);
        m_dc.EndOverlay2D();
        glFinish();
        return drawn;
    }
};

// Rows (bottom up) of white ink in columns x0..x1, as runs of neighbouring
// rows: one run per label when no two labels touch.
std::vector<std::pair<int, int>> InkRows(int x0, int x1, int y0, int y1)
{
    const int w = x1 - x0 + 1;
    const int h = y1 - y0 + 1;
    std::vector<unsigned char> p(size_t(w) * size_t(h) * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    std::vector<std::pair<int, int>> runs;
    int last = -2;
    for (int y = 0; y < h; ++y)
    {
        bool ink = false;
        for (int x = 0; x < w && !ink; ++x)
        {
            const unsigned char* c = &p[(size_t(y) * size_t(w) + size_t(x)) * 4];
            ink = c[0] > 128 && c[1] > 128 && c[2] > 128;
        }
        if (!ink)
            continue;
        if (y == last + 1 && !runs.empty())
            runs.back().second = y0 + y;
        else
            runs.emplace_back(y0 + y, y0 + y);
        last = y;
    }
    return runs;
}

// The top row of the colour bar: the highest coloured pixel of its middle
// column; -1 when there is none.
int BarTop(int x, int y0, int y1)
{
    const int h = y1 - y0 + 1;
    std::vector<unsigned char> p(size_t(h) * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y0, 1, h, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    for (int y = h - 1; y >= 0; --y)
    {
        const unsigned char* c = &p[size_t(y) * 4];
        const int hi = std::max({c[0], c[1], c[2]});
        const int lo = std::min({c[0], c[1], c[2]});
        if (hi - lo > 100)
            return y0 + y;
    }
    return -1;
}

TEST_F(GlLegendLabels, SmallBarsStepDownToASmallerFaceAndLabelsNeverTouch)
{
    const struct
    {
        const char* name;
        int viewWidth, viewHeight;
        float x, y, width, height;
        int levels;
        int leastLabels, mostLabels; // the bottom label counted
        int leastRows, mostRows;     // ink rows of one label
    } cases[] = {
        // The 320 x 240 picture's legend: font 0 labels every third level,
        // the 4 x 6 face every one, its title on two lines.
        {"ten levels, small", 320, 240, 15.0f, 80.0f, 12.0f, 95.0f, 10, 11, 11, 5, 5},
        // Forty levels do not fit any face: as many labels as the smallest
        // face keeps apart, far more than font 0's five.
        {"forty levels, small", 320, 240, 15.0f, 80.0f, 12.0f, 95.0f, 40, 9, 41, 5, 5},
        // A large picture keeps font 0 and the designed 15 pixel spacing.
        {"ten levels, large", 1280, 1024, 15.0f, 80.0f, 25.0f, 850.0f, 10, 11, 11, 7, 7},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        XJColorLegend legend;
        legend.SetLegendType(XJColorLegend::kResultLegend);
        legend.SetLegendMode(0);
        ASSERT_TRUE(legend.SetNumLevels(c.levels, true));
        legend.SetRange(XJFloatRange(0.0f, 50.0f), true);
        legend.SetDescription(XJString("Von Mises stress\nFrin"));
        ASSERT_TRUE(legend.UpdateColorTables());

        ASSERT_TRUE(m_dc.SetViewport(0, 0, c.viewWidth, c.viewHeight, 1));
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ASSERT_TRUE(m_dc.BeginOverlay2D());
        const float position[2] = {c.x, c.y};
        const float size[2] = {c.width, c.height};
        const XJColor white(255, 255, 255);
        ASSERT_TRUE(legend.DrawInRect(&m_dc, position, size, nullptr, white, true));
        m_dc.EndOverlay2D();
        glFinish();

        // Labels start half a bar width right of the bar, past its ticks.
        // The top label is centred on the bar's top; the title's last line
        // stands higher, its lowest ink more than four rows above the top.
        const int barTop = BarTop(int(c.x + 0.5f * c.width), int(c.y), int(c.y + c.height));
        ASSERT_GT(barTop, int(c.y));
        const int x0 = int(c.x + c.width * 1.4f);
        const auto labels = InkRows(x0, x0 + 60, int(c.y) - 8, barTop + 4);
        EXPECT_GE(int(labels.size()), c.leastLabels);
        EXPECT_LE(int(labels.size()), c.mostLabels);
        for (const auto& r : labels)
        {
            EXPECT_GE(r.second - r.first + 1, c.leastRows) << "label at y " << r.first;
            EXPECT_LE(r.second - r.first + 1, c.mostRows)
                << "labels run together at y " << r.first;
        }
    }
}

// Rows (bottom up) of the bar's middle column where the legend's ends show:
// the highest red and the highest blue; -1 for a colour not found.
struct BarEnds
{
    int red = -1;
    int blue = -1;
};

BarEnds FindBarEnds(int x, int y0, int y1)
{
    const int h = y1 - y0 + 1;
    std::vector<unsigned char> p(size_t(h) * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y0, 1, h, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    BarEnds ends;
    for (int y = 0; y < h; ++y)
    {
        const unsigned char* c = &p[size_t(y) * 4];
        if (c[0] > 200 && c[1] < 60 && c[2] < 60)
            ends.red = y0 + y;
        if (c[2] > 200 && c[0] < 60 && c[1] < 60)
            ends.blue = y0 + y;
    }
    return ends;
}

TEST_F(GlLegendLabels, ABarItsTextsLeaveNoRoomForIsNotDrawn)
{
    const char* const sevenLines = "a\nb\nc\nd\ne\nf\ng";
    const struct
    {
        const char* name;
        int mode; // 0 levels, 1 interpolated
        const char* description;
        int aboveBelow; // 1 squares for above and below, 0 none
        bool undefinedSquare;
        float height;
        bool drawn;
        int levels;
    } cases[] = {
        // Seven title lines take 63 pixels even in the smallest face: the
        // bar keeps its 20 and the title the lines that fit above it.
        {"seven title lines over 60 pixels", 0, sevenLines, 0, false, 60.0f, true, 10},
        {"seven title lines over 200 pixels", 0, sevenLines, 0, false, 200.0f, true, 10},
        // An interpolated legend keeps font 0: three lines of 14 pixels,
        // of which two stay.
        {"interpolated, 10 pixels left", 1, "a\nb\nc", 0, false, 52.0f, true, 10},
        {"interpolated, 78 pixels left", 1, "a\nb\nc", 0, false, 120.0f, true, 10},
        {"above and below squares fill 40 pixels", 0, "", 1, false, 40.0f, false, 10},
        {"above and below squares leave 30 pixels", 0, "", 1, false, 70.0f, true, 10},
        {"the undefined square leaves 10 pixels", 0, "", 0, true, 30.0f, false, 10},
        // A legend given its own small size, no texts: its whole rectangle
        // is the bar, three levels of five pixels.
        {"a 15 pixel rectangle without texts", 0, "", 0, false, 15.0f, true, 3},
    };
    ASSERT_TRUE(m_dc.SetViewport(0, 0, 320, 240, 1));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const bool drawn = DrawSmallLegend(c.mode, c.levels, c.description, c.aboveBelow,
                                           c.undefinedSquare, c.height);
        EXPECT_EQ(drawn, c.drawn);
        if (!c.drawn)
        {
            // Nothing at all: no title, no square, no bar running downwards.
            EXPECT_EQ(gl_test_util::CountOtherPixels(0, 0, 319, 239, 0, 0, 0, 0), 0);
            continue;
        }
        // Upright: the maximum's red above the minimum's blue, both inside
        // the rectangle.
        const BarEnds ends = FindBarEnds(21, 0, 239);
        ASSERT_GE(ends.red, 30);
        ASSERT_GE(ends.blue, 30);
        EXPECT_GT(ends.red, ends.blue);
        EXPECT_LT(ends.red, 30 + int(c.height));
    }
}

TEST_F(GlLegendLabels, ATitleGivesWayToTheBarLineByLine)
{
    // The tile of two views side by side at 320 x 240: a fifth of its 160
    // pixels for the title, which wraps to a dozen short lines. Whatever
    // the rectangle leaves, the bar keeps at least 20 pixels, upright, and
    // the title only the lines that fit above it.
    const char* const title = "1st Principal Strain\nMode 1 of 3, 123.456 Hz\nFrin";
    const struct
    {
        const char* name;
        int mode; // 0 levels, 1 interpolated
        float height;
        bool titleShown;
    } cases[] = {
        {"levels, the tile's 125 pixels", 0, 125.0f, true},
        {"levels, 60 pixels", 0, 60.0f, true},
        {"levels, 40 pixels", 0, 40.0f, true},
        {"levels, 25 pixels: no line fits", 0, 25.0f, false},
        {"levels, the layout's smallest 20 pixels", 0, 20.0f, false},
        {"interpolated, the tile's 125 pixels", 1, 125.0f, true},
        {"interpolated, 40 pixels", 1, 40.0f, true},
        {"interpolated, 25 pixels: no line fits", 1, 25.0f, false},
    };
    ASSERT_TRUE(m_dc.SetViewport(0, 0, 160, 240, 1));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(DrawSmallLegend(c.mode, 10, title, 0, false, c.height));
        const BarEnds ends = FindBarEnds(21, 0, 239);
        ASSERT_GE(ends.red, 30);
        ASSERT_GE(ends.blue, 30);
        EXPECT_GT(ends.red, ends.blue) << "upside down";
        // Its top row is the outline, in the text's white.
        const int top = BarTop(21, 0, 239) + 1;
        EXPECT_GE(top - 30 + 1, 20) << "bar of " << top - 30 + 1 << " rows";
        EXPECT_LT(top, 30 + int(c.height));
        // The title above the bar, over its columns, where it starts: no
        // ink of it on or below the bar's top row.
        const auto title = InkRows(15, 26, top + 2, 239);
        EXPECT_EQ(!title.empty(), c.titleShown) << title.size() << " runs of title ink";
        for (const auto& r : title)
            EXPECT_LE(r.second, 30 + int(c.height) + 8) << "title above the rectangle";
    }
}

// White ink of the rectangle x0..x1, y0..y1, row by row from the bottom.
std::vector<unsigned char> Ink(int x0, int y0, int x1, int y1)
{
    const int w = x1 - x0 + 1;
    const int h = y1 - y0 + 1;
    std::vector<unsigned char> p(size_t(w) * size_t(h) * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    std::vector<unsigned char> ink(size_t(w) * size_t(h), 0);
    for (size_t i = 0; i < ink.size(); ++i)
        ink[i] = p[i * 4] > 128 && p[i * 4 + 1] > 128 && p[i * 4 + 2] > 128;
    return ink;
}

TEST_F(GlLegendLabels, LevelsLaidByHandAreLabelledWithTheirOwnValuesAtBothEnds)
{
    // Ten levels of 5 from 0 to 50, as a custom legend applied leaves them,
    // under a legend range that the levels no longer start or end at: the
    // labels beside the bar are those of the legend whose range is the
    // levels' own, 0, 5, ..., 50.
    const struct
    {
        const char* name;
        float min, max;
    } cases[] = {
        {"range set by hand inside the levels", 10.0f, 40.0f},
        {"range above the first level, past the last", 2.0f, 60.0f},
        {"range below the first level, inside the last", -5.0f, 48.0f},
    };
    const float position[2] = {15.0f, 80.0f};
    const float size[2] = {25.0f, 700.0f};
    const XJColor white(255, 255, 255);
    ASSERT_TRUE(m_dc.SetViewport(0, 0, 1280, 1024, 1));
    auto labels = [&](float min, float max)
    {
        XJColorLegend legend;
        legend.SetLegendType(XJColorLegend::kResultLegend);
        legend.SetLegendMode(0);
        EXPECT_TRUE(legend.SetNumLevels(10, true));
        legend.SetRange(XJFloatRange(0.0f, 50.0f), true);
        // The legend's range moves; its levels stay where they are.
        legend.SetRange(XJFloatRange(min, max), false);
        EXPECT_FLOAT_EQ(legend.GetLevel(0).range.min, 0.0f);
        EXPECT_FLOAT_EQ(legend.GetLevel(9).range.max, 50.0f);
        legend.SetTexturedFringes(false);
        // The bar alone: no squares whose texts stand beside it.
        legend.SetDrawAboveBelowMode(0);
        EXPECT_TRUE(legend.UpdateColorTables());
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        EXPECT_TRUE(m_dc.BeginOverlay2D());
        EXPECT_TRUE(legend.DrawInRect(&m_dc, position, size, nullptr, white, true));
        m_dc.EndOverlay2D();
        glFinish();
        // From half a bar width right of the bar, past the ticks, over the
        // bar's height and half a label beyond either end.
        const int x0 = int(position[0] + size[0] * 1.5f);
        return Ink(x0, int(position[1]) - 10, x0 + 80, int(position[1] + size[1]) + 10);
    };
    const std::vector<unsigned char> own = labels(0.0f, 50.0f);
    ASSERT_GT(std::count(own.begin(), own.end(), 1), 100) << "no labels drawn";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> drawn = labels(c.min, c.max);
        ASSERT_EQ(drawn.size(), own.size());
        // The first row that differs, counted from the bar's foot.
        const size_t width = 81;
        size_t row = 0;
        while (row * width < own.size() &&
               std::equal(own.begin() + long(row * width), own.begin() + long((row + 1) * width),
                          drawn.begin() + long(row * width)))
            ++row;
        EXPECT_EQ(row * width, own.size()) << "labels differ " << int(row) - 10
                                           << " rows above the bar's foot";
    }
}

} // namespace test_gl_legend_labels
