// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOBitmapFont.h"
#include "XJODrawContext.h"
#include "XJOGlyphRasterizer.h"
#include "XJOStringArray.h"

#include "XJOAllocation.h"
#include "XJORenderContext.h"

#include "common/corvex_alloc_probe.h"
#include "gl_test_util.h"

#include <iostream>
#include <new>
#include <string>
#include <vector>

namespace test_gl_bitmap_font
{

using gl_test_util::GLWindow;

// -- metrics lookup, no server needed -----------------------------------------

struct FakeFont
{
    // Zeroed, so fields the constructor does not set read as 0 or null. The lookup tests need no X
    // server because they touch nothing but this structure.
    XFontStruct font = {};
    std::vector<XCharStruct> metrics;

    FakeFont(int minByte1, int maxByte1, int first, int last)
    {
        font.min_byte1 = static_cast<unsigned>(minByte1);
        font.max_byte1 = static_cast<unsigned>(maxByte1);
        font.min_char_or_byte2 = static_cast<unsigned>(first);
        font.max_char_or_byte2 = static_cast<unsigned>(last);
        font.max_bounds.width = 11;
        const int rows = maxByte1 - minByte1 + 1;
        // One entry per code, row after row: FakeFont(0, 1, 32, 126) gets 2 * 95 = 190 entries.
        metrics.resize(static_cast<size_t>(rows * (last - first + 1)));
        // Widths cycle through 3 to 7, so the width returned hints at which entry was read. For
        // 'A' the index is 65 - 32 = 33 and the width 3 + 33 % 5 = 6.
        for (size_t i = 0; i < metrics.size(); ++i)
            metrics[i].width = static_cast<short>(3 + i % 5);
        // per_char points into this object's own vector. A copied FakeFont would still point at
        // the metrics of the original, so the tests use each one in place.
        font.per_char = metrics.data();
    }
};

// Metrics are indexed by the code minus the first character: a font of
// several rows must check the code against its own range too.
TEST(XFontMetrics, CodesOutsideTheMetricsHaveNoGlyph)
{
    int width = 0;
    FakeFont rows(0, 1, 32, 126);
    EXPECT_TRUE(XJXFontCharWidth(&rows.font, 'A', &width));
    EXPECT_EQ(3 + ('A' - 32) % 5, width);
    // Unchecked, 233 would give index 201, past the 190 entries, and 31 would give index -1.
    EXPECT_FALSE(XJXFontCharWidth(&rows.font, 233, &width));
    EXPECT_FALSE(XJXFontCharWidth(&rows.font, 31, &width));

    // Row 0 is missing: no 8-bit code has metrics.
    FakeFont laterRows(1, 2, 32, 126);
    EXPECT_FALSE(XJXFontCharWidth(&laterRows.font, 'A', &width));

    // One row: codes from 128 up become 0, outside this font's range.
    FakeFont single(0, 0, 32, 255);
    // Starts at a value no character has, so the checks below show that the lookup really wrote
    // the code to draw.
    int drawn = -1;
    EXPECT_FALSE(XJXFontCharWidth(&single.font, 200, &width, &drawn));
    EXPECT_TRUE(XJXFontCharWidth(&single.font, 'z', &width, &drawn));
    EXPECT_EQ('z', drawn);
    FakeFont fromZero(0, 0, 0, 255);
    // Same code 200, but this font's range includes 0, so the replacement succeeds and the code
    // reported for drawing is 0, not 200.
    EXPECT_TRUE(XJXFontCharWidth(&fromZero.font, 200, &width, &drawn));
    EXPECT_EQ(0, drawn);

    // Without per-character metrics the maximum width serves.
    single.font.per_char = nullptr;
    EXPECT_TRUE(XJXFontCharWidth(&single.font, 'z', &width));
    EXPECT_EQ(11, width);
    // An empty cell is no glyph (a zero-sized pixmap would end the program).
    single.font.max_bounds.width = 0;
    EXPECT_FALSE(XJXFontCharWidth(&single.font, 'z', &width));
}

// -- rasteriser ------------------------------------------------------------------

class GlyphRasterizer : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        m_display = gl_test_util::TestDisplay();
        ASSERT_NE(nullptr, m_display);
        // XLoadQueryFont returns null when no font matches the pattern, so a server without this
        // family is served by the "fixed" alias.
        m_font = XLoadQueryFont(m_display, "-*-lucida-bold-r-*-*-24-*-*-*-*-*-*-*");
        if (!m_font)
            m_font = XLoadQueryFont(m_display, "fixed");
        ASSERT_NE(nullptr, m_font);
        // The cell height comes from the font's largest ascent and descent, so every glyph fits in
        // it vertically.
        m_height = m_font->max_bounds.ascent + m_font->max_bounds.descent;
    }
    // GoogleTest runs TearDown even when SetUp was skipped or stopped early, hence the null check.
    void TearDown() override
    {
        if (m_font)
            XFreeFont(m_display, m_font);
    }
    // Bits count from the left, most significant first. With two bytes per row, row 1 bit 8 is
    // byte 1 * 2 + 1 = 3, mask 0x80.
    static bool Bit(const std::vector<unsigned char>& b, int rowBytes, int row, int bit)
    {
        return (b[static_cast<size_t>(row * rowBytes + bit / 8)] & (0x80 >> (bit % 8))) != 0;
    }

    Display* m_display = nullptr;
    XFontStruct* m_font = nullptr;
    int m_height = 0;
};

// Nine pixels need (9 - 1) / 8 + 1 = 2 bytes; rounding down to one would lose the ninth column and
// misplace the rows after the first.
TEST_F(GlyphRasterizer, NinePixelsTakeTwoBytesPerRow)
{
    // The reference: the same glyph in a 16-pixel cell.
    std::vector<unsigned char> wide(static_cast<size_t>(2 * m_height), 0);
    ASSERT_TRUE(XJRasterizeXFontGlyph(m_display, m_font, 'W', wide.data(), 16, m_height, false,
                                      true, false));
    // Guard bytes after the 9-pixel cell must stay untouched.
    std::vector<unsigned char> nine(static_cast<size_t>(2 * m_height) + 8, 0);
    ASSERT_TRUE(XJRasterizeXFontGlyph(m_display, m_font, 'W', nine.data(), 9, m_height, false,
                                      true, false));
    int column8 = 0;
    for (int row = 0; row < m_height; ++row)
    {
        for (int bit = 0; bit < 16; ++bit)
        {
            // Columns 0 to 8 must equal the 16-pixel reference, and the seven padding bits after
            // them must be clear even where the wide glyph has ink.
            const bool expected = bit < 9 && Bit(wide, 2, row, bit);
            EXPECT_EQ(expected, Bit(nine, 2, row, bit)) << "row " << row << " bit " << bit;
        }
        column8 += Bit(nine, 2, row, 8);
    }
    // Without ink in the ninth column the comparison above would pass even if the second byte of
    // each row were never written.
    EXPECT_GT(column8, 0) << "the glyph should reach column 8";
    for (size_t i = static_cast<size_t>(2 * m_height); i < nine.size(); ++i)
        EXPECT_EQ(0, nine[i]);
}

TEST_F(GlyphRasterizer, RotatedLLiesOnItsBackWithTheStrokeAtTheRight)
{
    int width = 0;
    ASSERT_TRUE(XJXFontCharWidth(m_font, 'L', &width));
    const int rowBytes = (width - 1) / 8 + 1;
    // Rotation swaps the axes: the rotated bitmap has width rows of m_height bits, so its row size
    // comes from the height and its row count from the width.
    const int rotatedBytes = (m_height - 1) / 8 + 1;
    std::vector<unsigned char> upright(static_cast<size_t>(rowBytes * m_height), 0);
    std::vector<unsigned char> rotated(static_cast<size_t>(rotatedBytes * width), 0);
    ASSERT_TRUE(XJRasterizeXFontGlyph(m_display, m_font, 'L', upright.data(), width, m_height,
                                      false, true, false));
    // Both calls pass the upright cell size; the flag after it is what turns the glyph.
    ASSERT_TRUE(XJRasterizeXFontGlyph(m_display, m_font, 'L', rotated.data(), width, m_height,
                                      true, true, false));
    // Row c of the rotated glyph holds column c of the upright one, its
    // top pixel at bit 0.
    std::vector<int> rowCount(static_cast<size_t>(width), 0), bitCount(static_cast<size_t>(m_height), 0);
    for (int c = 0; c < width; ++c)
    {
        for (int r = 0; r < m_height; ++r)
        {
            const bool set = Bit(rotated, rotatedBytes, c, r);
            // Bit r pairs with buffer row m_height - 1 - r: at height 24, bit 0 pairs with row 23.
            // That row is the top of the glyph because rows are stored bottom first, the order
            // glBitmap reads.
            EXPECT_EQ(Bit(upright, rowBytes, m_height - 1 - r, c), set);
            rowCount[static_cast<size_t>(c)] += set;
            bitCount[static_cast<size_t>(r)] += set;
        }
    }
    // The stem of the L is its leftmost full column, which becomes a low row, and the foot is its
    // lowest row, which becomes a high bit. Ties keep the earlier index because the comparison is
    // strict.
    int fullestRow = 0, fullestBit = 0;
    for (int c = 0; c < width; ++c)
        fullestRow = rowCount[static_cast<size_t>(c)] > rowCount[static_cast<size_t>(fullestRow)] ? c : fullestRow;
    for (int r = 0; r < m_height; ++r)
        fullestBit = bitCount[static_cast<size_t>(r)] > bitCount[static_cast<size_t>(fullestBit)] ? r : fullestBit;
    // The long stroke runs along the bottom, the foot stands at the right.
    EXPECT_LT(fullestRow, width / 2);
    EXPECT_GT(fullestBit, m_height / 2);
}

// -- fonts -----------------------------------------------------------------------

class GlBitmapFont : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        ASSERT_TRUE(m_window.Open(kWidth, kHeight));
        m_rc = m_window.Context();
        ASSERT_TRUE(m_rc->MakeCurrent());
        m_font.SetRenderContext(m_rc);
        // Made current again after the font takes the context, so the GL calls below reach this
        // window whatever SetRenderContext leaves current.
        ASSERT_TRUE(m_rc->MakeCurrent());
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // One unit is one pixel with the origin at the bottom left, so positions given to the
        // drawing calls can be compared directly with pixel indices from Grab.
        glOrtho(0, kWidth, 0, kHeight, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // ClearTo clears colour alone. With depth testing on, depths left by one draw could reject
        // the text of the next.
        glDisable(GL_DEPTH_TEST);
    }
    void TearDown() override
    {
        // m_rc stays null when SetUp stops before the window opens. Otherwise the font lets go of
        // the context here, while m_window still exists.
        if (m_rc)
            m_font.ReleaseRenderContext();
    }

    void ClearTo(float v)
    {
        glClearColor(v, v, v, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    std::vector<unsigned char> Grab()
    {
        std::vector<unsigned char> p(static_cast<size_t>(kWidth * kHeight * 3));
        // Packs rows without padding, which the buffer size and the index 3 * (y * kWidth + x)
        // rely on.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, p.data());
        return p;
    }
    static int Count(const std::vector<unsigned char>& p, int value)
    {
        int n = 0;
        // Compares just the red byte of each pixel, which is enough for the black and white these
        // tests draw.
        for (size_t i = 0; i < p.size(); i += 3)
            n += p[i] == value;
        return n;
    }

    static const int kWidth = 160;
    static const int kHeight = 64;
    GLWindow m_window;
    XJRenderContext* m_rc = nullptr;
    XJBitmapFont m_font;
};

TEST_F(GlBitmapFont, SizeLimits)
{
    EXPECT_FALSE(m_font.SetSize(0));
    EXPECT_FALSE(m_font.SetSize(101));
    // The refused sizes left the initial 10 in place. The accepted limit is 100, and 101 is
    // already too large.
    EXPECT_EQ(10, m_font.GetSize());
    EXPECT_TRUE(m_font.SetSize(100));
    EXPECT_FALSE(m_font.SetFamily(" \t\n"));
}

TEST_F(GlBitmapFont, MeasuresAndFitsText)
{
    m_font.SetSize(12);
    ASSERT_TRUE(m_font.Build());
    const int lineHeight = m_font.GetAscent() + m_font.GetDescent();
    EXPECT_GT(lineHeight, 0);
    // An empty text is one line high but has no width. Control characters without a glyph add no
    // width either.
    EXPECT_EQ(lineHeight, m_font.GetTextHeight(""));
    EXPECT_EQ(0, m_font.GetTextWidth(""));
    EXPECT_EQ(0, m_font.GetTextWidth("\x01\x02"));
    const int four = m_font.GetTextWidth("ab c");
    EXPECT_GT(m_font.GetTextWidth("ab cd"), four);

    XJString out;
    // "ab c" fits, but that would cut the word "cd", so word mode goes back to just after the
    // space and returns 3. Without word mode the count is 4.
    EXPECT_EQ(3, m_font.FitText("ab cd", four, true, &out));
    EXPECT_STREQ("ab ", ~out);
    EXPECT_EQ(4, m_font.FitText("ab cd", four, false, &out));
    EXPECT_EQ(5, m_font.FitText("ab cd", 10000, true, &out));
    const int lead = m_font.GetTextWidth(" abc");
    // The sole space is at the start, so breaking there would leave no word on the line; the fit
    // falls back to characters and returns 4.
    EXPECT_EQ(4, m_font.FitText(" abcd", lead, true, &out));

    XJStringArray lines;
    int thickness = 0;
    const XJIntPair box(m_font.GetTextWidth("ab "), 2 * lineHeight);
    // The result is the number of lines that fit the box's height, two here, while the array
    // receives all three wrapped lines. The last argument gets the height of one line.
    EXPECT_EQ(2, m_font.WrapText("ab cd ef", box, true, lines, &thickness));
    EXPECT_EQ(3, lines.GetNumItems());
    EXPECT_EQ(lineHeight, thickness);

    const XJIntPair size = XJBitmapFontGetTextSize(&m_font, "ab");
    EXPECT_EQ(m_font.GetTextWidth("ab"), size.first);
    XJRectF rect;
    const XJVector2F half(0.5f, 0.5f);
    // The position is the start of the baseline and the scale applies to both axes: a text 14 wide
    // with descent 4 gives x2 = 10 + 7 = 17 and y1 = 20 - 2 = 18.
    m_font.GetTextRect(rect, "ab", &half, 10.0f, 20.0f);
    EXPECT_FLOAT_EQ(10.0f + size.first * 0.5f, rect.x2);
    EXPECT_FLOAT_EQ(20.0f - m_font.GetDescent() * 0.5f, rect.y1);

    // Vertical style swaps the measures: the height is now the length of the run, 0 for an empty
    // text, and the width is one line's thickness.
    m_font.SetStyle(XJBitmapFont::kVertical);
    EXPECT_EQ(0, m_font.GetTextHeight(""));
    EXPECT_EQ(four, m_font.GetTextHeight("ab c"));
    EXPECT_EQ(m_font.GetAscent() + m_font.GetDescent(), m_font.GetTextWidth("abc"));
}

TEST_F(GlBitmapFont, UnknownFamilyFallsBack)
{
    // Setting an unknown family succeeds; the substitute is found when the font is built.
    ASSERT_TRUE(m_font.SetFamily("no-such-family-here"));
    EXPECT_TRUE(m_font.Build());
    EXPECT_GT(m_font.GetTextWidth("abc"), 0);
}

TEST_F(GlBitmapFont, NothingWithoutACurrentContext)
{
    m_rc->ReleaseCurrent();
    EXPECT_FALSE(m_font.Build());
    EXPECT_EQ(0, m_font.GetTextWidth("abc"));
    EXPECT_EQ(0, XJBitmapFontGetTextSize(&m_font, "abc").second);
    ASSERT_TRUE(m_rc->MakeCurrent());
    // Measuring builds the font when needed: Build failed above, yet the width is available as
    // soon as a context is current, without another call to Build.
    EXPECT_GT(m_font.GetTextWidth("abc"), 0);
}

TEST_F(GlBitmapFont, ContrastOverWhiteIsBlack)
{
    m_font.SetSize(14);
    ClearTo(1.0f);
    glColor3f(1.0f, 1.0f, 1.0f);
    // The last argument asks for contrast: white text over white comes out black, and below, black
    // over black comes out white. Without it neither picture would show any text.
    ASSERT_TRUE(m_font.DrawText("HHH", 1, 4, -1, nullptr, 10.0f, 10.0f, false, true));
    EXPECT_GT(Count(Grab(), 0), 10);

    ClearTo(0.0f);
    glColor3f(0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(m_font.DrawText("HHH", 1, 4, -1, nullptr, 10.0f, 10.0f, false, true));
    EXPECT_GT(Count(Grab(), 255), 10);
    // The fourth argument is the cause here: with -1 the same text draws, with 0 the call returns
    // false. Contrast being off is not the reason, as other tests draw that way.
    EXPECT_FALSE(m_font.DrawText("HHH", 1, 4, 0, nullptr, 10.0f, 10.0f, false, false));
    EXPECT_FALSE(m_font.DrawRaw("  "));
}

TEST_F(GlBitmapFont, BottomAlignedRectDrawsTheLastLines)
{
    m_font.SetSize(14);
    ASSERT_TRUE(m_font.Build());
    const float line = static_cast<float>(m_font.GetAscent() + m_font.GetDescent());
    // "WWW " is as wide as the wrapping needs for one of the three words, so the text takes three
    // lines in a rectangle that has height for one.
    const float width = static_cast<float>(m_font.GetTextWidth("WWW "));
    // Room for one line of one word.
    const XJRectF rect(5.0f, 5.0f, 5.0f + width, 5.0f + line + 2.0f);
    glColor3f(1.0f, 1.0f, 1.0f);

    ClearTo(0.0f);
    // Vertical alignment 4 keeps the end of the text when lines do not fit; alignment 1 keeps the
    // start.
    ASSERT_TRUE(m_font.DrawTextInRect(rect, "AAA OOO VVV", 1, 4, true, true, nullptr));
    const std::vector<unsigned char> inRect = Grab();

    ClearTo(0.0f);
    // Draws the expected line alone with its top at y1 + line, so it stands on the bottom edge.
    // Equal pictures prove both the chosen line and its position.
    ASSERT_TRUE(m_font.DrawText("VVV", 1, 1, -1, nullptr, rect.x1, rect.y1 + line, false, false));
    EXPECT_EQ(Grab(), inRect);

    ClearTo(0.0f);
    ASSERT_TRUE(m_font.DrawText("AAA ", 1, 1, -1, nullptr, rect.x1, rect.y1 + line, false, false));
    // Another word at the same place must differ, which rules out two equal but blank pictures.
    EXPECT_NE(Grab(), inRect);

    // Top alignment draws the first line.
    ClearTo(0.0f);
    ASSERT_TRUE(m_font.DrawTextInRect(rect, "AAA OOO VVV", 1, 1, true, true, nullptr));
    const std::vector<unsigned char> top = Grab();
    ClearTo(0.0f);
    // With top alignment the line hangs from the upper edge, rect.y2, and not from y1 + line, 2
    // pixels lower.
    ASSERT_TRUE(m_font.DrawText("AAA ", 1, 1, -1, nullptr, rect.x1, rect.y2, false, false));
    EXPECT_EQ(Grab(), top);
}

TEST_F(GlBitmapFont, VerticalTextRunsUpward)
{
    m_font.SetSize(14);
    m_font.SetStyle(XJBitmapFont::kVertical);
    ClearTo(0.0f);
    glColor3f(1.0f, 1.0f, 1.0f);
    ASSERT_TRUE(m_font.DrawAt("IIIIII", 30.0f, 5.0f));
    const std::vector<unsigned char> p = Grab();
    // The bounds start inverted, so the first bright pixel sets all four. If nothing was drawn,
    // highest stays -1 and the assertion after the loops stops the test.
    int lowest = kHeight, highest = -1, left = kWidth, right = -1;
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            if (p[static_cast<size_t>(3 * (y * kWidth + x))] > 128)
            {
                lowest = std::min(lowest, y);
                highest = std::max(highest, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_GE(highest, 0);
    EXPECT_GE(lowest, 5);
    EXPECT_GT(highest - lowest, right - left); // taller than wide
    // Turned text has its top to the left of the baseline at x = 30, so just the descent may reach
    // to the right of it.
    EXPECT_LE(right, 30 + m_font.GetDescent());
}

// A font built and drawn when memory runs out at any single allocation:
// nothing throws, a refusal is noted as an allocation failure (which fails
// the frame draw around it) unless the text still shows whole, and with
// memory back the same text draws the same pixels.
TEST_F(GlBitmapFont, EveryRefusedAllocationFailsTheTextCleanly)
{
    m_font.SetSize(14);
    // Each call drops and rebuilds the font, so the allocations of both building and drawing fall
    // within the probe.
    const auto draw = [this]() {
        // A font given its context again is built anew at the next draw.
        m_font.ReleaseRenderContext();
        m_font.SetRenderContext(m_rc);
        EXPECT_TRUE(m_rc->MakeCurrent());
        ClearTo(0.0f);
        glColor3f(1.0f, 1.0f, 1.0f);
        return m_font.DrawText("HAL 9", 1, 4, -1, nullptr, 10.0f, 10.0f, false, false);
    };
    // The driver compiles what it needs for the first draws; only the
    // engine's own allocations are counted after that.
    ASSERT_TRUE(draw());
    ASSERT_TRUE(draw());
    long total = 0;
    {
        // Without an argument the probe counts and refuses nothing; given n, below, it refuses the
        // n-th allocation.
        corvex_test::AllocationProbe probe;
        ASSERT_TRUE(draw());
        total = probe.Count();
    }
    const std::vector<unsigned char> whole = Grab();
    // The reference must show real text, otherwise comparing later pictures with it would prove
    // nothing.
    ASSERT_GT(Count(whole, 255), 20);
    ASSERT_GT(total, 1);
    std::cout << "[ font    ] " << total << " allocations, each refused in turn" << std::endl;
    for (long n = 1; n <= total; ++n)
    {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
        // The failure count carries over between rounds, so each round looks at the change and not
        // at the value.
        const unsigned long refusedBefore = XJGetAllocationFailures();
        bool threw = false;
        bool drawn = false;
        {
            // The probe's scope ends before the checks, because Grab and the test messages
            // allocate too and must not be the ones refused.
            corvex_test::AllocationProbe probe(n);
            try
            {
                drawn = draw();
            }
            catch (const std::bad_alloc&)
            {
                threw = true;
            }
            // Confirms the n-th allocation was reached; otherwise this round would have tested an
            // ordinary draw.
            ASSERT_TRUE(probe.Failed());
        }
        EXPECT_FALSE(threw);
        // Success without a noted failure must mean the complete picture. In every other case,
        // including a plain false, the failure count must have moved.
        if (drawn && XJGetAllocationFailures() == refusedBefore)
            EXPECT_EQ(Grab(), whole);
        else
            EXPECT_NE(XJGetAllocationFailures(), refusedBefore);
        // Memory is back, so a rebuilt font must give the reference pixels again, which shows that
        // the refusal left no lasting damage.
        EXPECT_TRUE(draw());
        EXPECT_EQ(Grab(), whole);
        // Stops at the first bad allocation, since later rounds would start from a state already
        // known to be wrong.
        if (::testing::Test::HasFailure())
            break;
    }
}

TEST_F(GlBitmapFont, DrawContextDrawsWithItsCurrentFont)
{
    XJDrawContext dc;
    m_rc->SetFlag(false);
    dc.SetRenderContext(m_rc);
    ASSERT_TRUE(dc.MakeCurrent());
    ASSERT_TRUE(dc.SetViewport(0, 0, kWidth, kHeight, 1));
    ASSERT_TRUE(dc.SetProjection(false, XJRectF(-1, -1, 1, 1), 0, -1.0f, 1.0f));
    // The overlay sets up the 2D drawing that DrawText2D is checked in here; it is closed again
    // below so that the depth check after the diagnostic picture starts from none open.
    ASSERT_TRUE(dc.BeginOverlay2D());
    ClearTo(0.0f);
    glColor3f(1.0f, 1.0f, 1.0f);
    ASSERT_TRUE(dc.SetFontIndex(5));
    EXPECT_TRUE(dc.DrawText2D("Label", 4.0f, 20.0f));
    EXPECT_GT(Count(Grab(), 255), 10);
    EXPECT_TRUE(dc.EndOverlay2D());

    // The diagnostic picture draws and leaves no overlay open.
    ClearTo(0.0f);
    // glGetError hands out one recorded error per call, so the loop empties them all. The check at
    // the end then speaks for the diagnostic picture alone.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    XJBitmapFontTest(&dc);
    EXPECT_EQ(0, dc.GetOverlayDepth());
    EXPECT_GT(Count(Grab(), 255), 50);
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
    // The context belongs to the fixture's window and the font still uses it in TearDown, so the
    // local draw context detaches before it goes out of scope.
    dc.DetachRenderContext();
}

} // namespace test_gl_bitmap_font
