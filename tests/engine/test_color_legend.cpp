/*
 * Exercises the colour legend from its levels and schemes through to the colour index a value
 * gets, then the handler that keeps legends in slots. Levels and a scheme feed a colour table and
 * a small texture; index 0 stands for undefined, 1 for below the range, 2 for above it, and table
 * entries start at 3. Changes to range, levels or colours take effect in lookups after
 * UpdateColorTables, so most tests change a legend, update it and then read indices, texels or
 * texture coordinates back. The handler tests follow raw pointers through adding, replacing,
 * detaching and deleting.
 */
#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJODataImageManager.h"
#include "XJOPropertyGroupAPI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_color_legend
{

namespace ColorLegendTest
{
::testing::AssertionResult SameColor(const XJColor& c, int r, int g, int b)
{
    // Alpha is left out of the comparison, so tests that care about transparency check it
    // separately.
    if (c.r == r && c.g == g && c.b == b)
        return ::testing::AssertionSuccess();
    // The casts make channels print as numbers; a byte-sized channel would otherwise be streamed
    // as a character.
    return ::testing::AssertionFailure() << "got " << int(c.r) << "," << int(c.g) << "," << int(c.b)
                                         << " expected " << r << "," << g << "," << b;
}

// Copies the level bounds out as (min, max) pairs, so a test can check the number of levels and
// their limits from one snapshot.
std::vector<std::pair<float, float>> LevelRanges(const XJColorLegend& legend)
{
    std::vector<std::pair<float, float>> out;
    for (int i = 0; i < legend.GetNumLevels(); ++i)
        out.emplace_back(legend.GetLevel(i).range.min, legend.GetLevel(i).range.max);
    return out;
}
} // namespace ColorLegendTest

using namespace ColorLegendTest;

// Nothing is updated by hand here: the constructor alone must leave a legend with levels, table
// and texture ready, and with no update pending.
TEST(ColorLegend, NewLegendHasSchemeStopsTableAndTexture)
{
    XJColorLegend legend;
    EXPECT_EQ(legend.GetLegendMode(), 1);
    EXPECT_EQ(legend.GetRange().min, 0.0f);
    EXPECT_EQ(legend.GetRange().max, 1.0f);
    ASSERT_EQ(legend.GetNumLevels(), 6);
    // Seven stops bound six levels, and neighbours share a bound: level 1 runs from 0.125 to 0.35,
    // level 2 from 0.35 on. A gap between two levels would fail one of the two checks in the loop.
    const float bounds[7] = {0.0f, 0.125f, 0.35f, 0.5f, 0.65f, 0.875f, 1.0f};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_FLOAT_EQ(legend.GetLevel(i).range.min, bounds[i]) << i;
        EXPECT_FLOAT_EQ(legend.GetLevel(i).range.max, bounds[i + 1]) << i;
    }
    EXPECT_TRUE(SameColor(legend.GetLevel(0).bottomColor, 0, 0, 255));
    EXPECT_TRUE(SameColor(legend.GetLevel(0).topColor, 0, 128, 255));
    EXPECT_TRUE(SameColor(legend.GetLevel(5).topColor, 255, 0, 0));

    // With the three special indices in front, 20000 table colours occupy indices 3 to 20002,
    // which is where the largest index in these tests comes from.
    EXPECT_EQ(legend.GetNumTableColors(), 20000);
    ASSERT_NE(legend.GetColorTable(), nullptr);
    EXPECT_FALSE(legend.GetNeedsUpdate());
    const XJRGBImage* texture = legend.GetTextureImage();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetSize().first, 32);
    EXPECT_EQ(texture->GetSize().second, 8);
    EXPECT_EQ(texture->GetBytesPerPixel(), 3);
    EXPECT_EQ(legend.GetNumTextureColors(), 24);
    // Margin 4: texels 0..2 below, 3 an edge copy of 4, 4..27 legend, 28 edge, 29..31 above.
    EXPECT_TRUE(SameColor(texture->GetPixel(0, 0), 0, 0, 255));
    EXPECT_TRUE(SameColor(texture->GetPixel(3, 0), 0, 0, 255));
    EXPECT_TRUE(SameColor(texture->GetPixel(27, 0), 255, 0, 0));
    EXPECT_TRUE(SameColor(texture->GetPixel(31, 0), 255, 0, 0));
    // Column 10 lies among the legend's own texels, yet row 5 shows the grey for undefined values:
    // the rows, not the columns, separate defined from undefined.
    EXPECT_TRUE(SameColor(texture->GetPixel(10, 5), 150, 150, 150));
    const float* s = legend.GetTexCoords();
    // The first and last table entries sit on the outer edges of the 24 legend texels, 4/32 =
    // 0.125 and 28/32 = 0.875. This is why texels 3 and 28 repeat their neighbours: a lookup that
    // rounds across the edge still finds the right colour.
    EXPECT_FLOAT_EQ(s[3], 4.0f / 32.0f);
    EXPECT_FLOAT_EQ(s[20002], 28.0f / 32.0f);
    EXPECT_FLOAT_EQ(s[0], 0.5f);
    // The fixed coordinates for below and above land in the outermost texels: 0.01 * 32 = 0.32 is
    // texel 0, and 0.99 * 32 = 31.68 is texel 31.
    EXPECT_FLOAT_EQ(s[1], 0.01f);
    EXPECT_FLOAT_EQ(s[2], 0.99f);
}

TEST(ColorLegend, ValuesMapToTableCentres)
{
    XJColorLegend legend;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        // The range is 0 to 1. 1.00002 exceeds it by less than half the spacing of the entries,
        // about 0.00005, and still gets the last one, while 1.01 counts as above. 0.5 lies midway
        // between entries 9999 and 10000 and takes the upper, 3 + 10000. Huge positive values and
        // +infinity are undefined, not above, but -infinity is below.
        float value;
        int index;
    } cases[] = {{0.0f, 3},
                 {1.0f, 20002},
                 {1.00002f, 20002},
                 {1.01f, 2},
                 {-0.01f, 1},
                 {3.0e38f, 0},
                 {nan, 0},
                 {0.5f, 10003},
                 {-std::numeric_limits<float>::infinity(), 1},
                 {std::numeric_limits<float>::infinity(), 0}};
    std::vector<float> values;
    for (const Case& c : cases)
        values.push_back(c.value);
    // 77 is none of the expected indices, so an element the mapping fails to write shows up.
    std::vector<uint16_t> out(values.size(), 77);
    legend.MapValuesToColorIndices(values.data(), int(values.size()), nullptr, int(values.size()),
                                   out.data());
    for (size_t i = 0; i < values.size(); ++i)
    {
        EXPECT_EQ(out[i], cases[i].index) << "value " << cases[i].value;
        // The single-value lookup has to agree with the array mapping, special values included.
        EXPECT_EQ(legend.GetColorIndex(cases[i].value), cases[i].index) << cases[i].value;
    }
}

TEST(ColorLegend, WholeArrayAndItemListMapAlike)
{
    // The whole-array loop is built for several instruction sets; the item
    // list goes one value at a time. Both must give the same indices.
    XJColorLegend legend;
    // The lookup works from the tables, so they are brought up to date for the new range before
    // anything is mapped.
    legend.SetRange(XJFloatRange(-2.0f, 3.0f), false);
    legend.UpdateColorTables();
    std::vector<float> values;
    // The ramp runs from -2.6 to 3.6 and so overshoots the range -2 to 3 on both sides. With the
    // four special values there are 4103 elements, an odd count: a loop taking eight at a time has
    // seven left over, the special ones among them.
    for (int i = 0; i < 4099; ++i)
        values.push_back(-2.6f + 6.2f * float(i) / 4098.0f);
    values.push_back(std::numeric_limits<float>::quiet_NaN());
    values.push_back(-std::numeric_limits<float>::infinity());
    values.push_back(3.0e38f);
    values.push_back(-3.0e38f);
    const int n = int(values.size());
    std::vector<int> items(n);
    for (int i = 0; i < n; ++i)
        items[i] = i;
    // The two buffers start with different fillers, so an element that neither call writes makes
    // them unequal instead of matching by accident.
    std::vector<uint16_t> whole(n, 7);
    std::vector<uint16_t> listed(n, 9);
    legend.MapValuesToColorIndices(values.data(), n, nullptr, n, whole.data());
    legend.MapValuesToColorIndices(values.data(), n, items.data(), n, listed.data());
    EXPECT_EQ(whole, listed);
    // Equal results could still both be wrong, so the known ends are pinned: -2.6 is below, 3.6
    // above, then NaN, -infinity, 3e38 and -3e38 give 0, 1, 0, 1.
    EXPECT_EQ(whole[0], 1);
    EXPECT_EQ(whole[4098], 2);
    EXPECT_EQ(whole[n - 4], 0);
    EXPECT_EQ(whole[n - 3], 1);
    EXPECT_EQ(whole[n - 2], 0);
    EXPECT_EQ(whole[n - 1], 1);
}

TEST(ColorLegend, ItemIndicesOutsideTheValuesAreUndefined)
{
    XJColorLegend legend;
    const float values[3] = {0.0f, 1.0f, 0.5f};
    // Results follow the order of this list, not that of the values: out[0] belongs to values[2] =
    // 0.5. The items -1 and 3 lie outside 0 to 2 and must become undefined without a read past the
    // array.
    const int items[5] = {2, -1, 3, 0, 1};
    uint16_t out[5] = {9, 9, 9, 9, 9};
    legend.MapValuesToColorIndices(values, 3, items, 5, out);
    EXPECT_EQ(out[0], 10003);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], 3);
    EXPECT_EQ(out[4], 20002);

    // No values: every item is undefined; a negative count writes nothing.
    legend.MapValuesToColorIndices(values, 0, nullptr, 5, out);
    for (uint16_t v : out)
        EXPECT_EQ(v, 0);
    // The call before has filled the array with zeros; putting 9 back tells an untouched element
    // from one set to undefined.
    out[0] = 9;
    legend.MapValuesToColorIndices(values, -1, nullptr, 5, out);
    EXPECT_EQ(out[0], 9);
}

TEST(ColorLegend, LogarithmicAxisMapsNonPositiveBelow)
{
    XJColorLegend legend;
    ASSERT_TRUE(legend.SetLogarithmicMode(true, true));
    // The default minimum 0 has no logarithm, so switching to the logarithmic axis raises it to a
    // tiny positive value.
    EXPECT_FLOAT_EQ(legend.GetRange().min, 1e-30f);
    ASSERT_TRUE(legend.SetRange(XJFloatRange(1.0f, 100.0f), true));
    legend.UpdateColorTables();
    // Zero and negative numbers have no logarithm either, but they are ordinary values smaller
    // than any positive minimum, so they map to below. NaN stays undefined.
    EXPECT_EQ(legend.GetColorIndex(0.0f), 1);
    EXPECT_EQ(legend.GetColorIndex(-5.0f), 1);
    EXPECT_EQ(legend.GetColorIndex(1.0f), 3);
    EXPECT_EQ(legend.GetColorIndex(100.0f), 20002);
    // Positions are taken on the logarithms: 10 is halfway between 1 and 100 (1 between 0 and 2),
    // so it gets the same entry that 0.5 gets on a linear 0 to 1 axis.
    EXPECT_EQ(legend.GetColorIndex(10.0f), 3 + 10000);
    EXPECT_EQ(legend.GetColorIndex(1000.0f), 2);
    EXPECT_EQ(legend.GetColorIndex(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(ColorLegend, SetRangeCorrectsDegenerateRanges)
{
    struct Case
    {
        bool log;
        // On a linear axis an empty range grows upwards: 5 to 5 becomes 5 to 10, -4 to -4 becomes
        // -4 to -2, and 0 to 0 becomes 0 to 1. On a logarithmic axis a non-positive minimum is
        // raised, and if the maximum is not positive either, both are replaced.
        float min, max, outMin, outMax;
    } cases[] = {
        {false, 5.0f, 5.0f, 5.0f, 10.0f},      {false, -4.0f, -4.0f, -4.0f, -2.0f},
        {false, 0.0f, 0.0f, 0.0f, 1.0f},       {false, 2.0f, 3.0f, 2.0f, 3.0f},
        {true, -1.0f, 100.0f, 1e-30f, 100.0f}, {true, -2.0f, -1.0f, 1e-10f, 1.0f},
    };
    for (const Case& c : cases)
    {
        XJColorLegend legend;
        // SetRange reports whether the range changed. Without this other range first, the case 0
        // to 0 would be corrected to 0 to 1, the range a new legend already has, and return false.
        legend.SetRange(XJFloatRange(7.0f, 8.0f), false);
        if (c.log)
            legend.SetLogarithmicMode(true, false);
        EXPECT_TRUE(legend.SetRange(XJFloatRange(c.min, c.max), true)) << c.min << " " << c.max;
        EXPECT_FLOAT_EQ(legend.GetRange().min, c.outMin) << c.min << " " << c.max;
        EXPECT_FLOAT_EQ(legend.GetRange().max, c.outMax) << c.min << " " << c.max;
        legend.SetNeedsUpdate(false);
        // Asking again with the same uncorrected numbers must count as no change: 5 to 5 has to be
        // corrected to 5 to 10 before it is compared with the stored range, or each repeated call
        // would force a rebuild.
        EXPECT_FALSE(legend.SetRange(XJFloatRange(c.min, c.max), true));
        EXPECT_FALSE(legend.GetNeedsUpdate());
    }
}

TEST(ColorLegend, SetRangeScalesLevels)
{
    XJColorLegend legend;
    legend.SetRange(XJFloatRange(10.0f, 30.0f), true);
    // Level bounds keep their share of the range: the first level ended at 0.125 of 0 to 1 and now
    // ends at 10 + 0.125 * 20 = 12.5.
    EXPECT_FLOAT_EQ(legend.GetLevel(0).range.max, 12.5f);
    EXPECT_FLOAT_EQ(legend.GetLevel(5).range.max, 30.0f);
    EXPECT_TRUE(legend.GetNeedsUpdate());
    EXPECT_TRUE(legend.GetChanged());
}

TEST(ColorLegend, LevelsModeGivesTenPresetLevels)
{
    XJColorLegend legend;
    legend.SetLegendMode(0);
    ASSERT_EQ(legend.GetNumLevels(), 10);
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_NEAR(legend.GetLevel(i).range.min, i * 0.1f, 1e-6f);
        EXPECT_NEAR(legend.GetLevel(i).range.max, (i + 1) * 0.1f, 1e-6f);
        // In this mode a level has one flat colour, so its top and bottom are equal; in
        // interpolated mode they are the two ends of a blend.
        EXPECT_EQ(legend.GetLevel(i).topColor, legend.GetLevel(i).bottomColor);
    }
    EXPECT_TRUE(SameColor(legend.GetLevel(1).topColor, 0, 100, 255));
    EXPECT_TRUE(SameColor(legend.GetLevel(7).topColor, 255, 200, 0));

    legend.SetColorScheme(1, false);
    // Scheme 1 is scheme 0 turned round: the (0, 100, 255) seen at level 1 above now stands at
    // level 8, and (255, 200, 0) moves from level 7 to level 2.
    const int expected[10][3] = {{255, 0, 0},   {255, 120, 0}, {255, 200, 0}, {255, 255, 0},
                                 {0, 255, 0},   {0, 255, 255}, {0, 210, 255}, {0, 160, 255},
                                 {0, 100, 255}, {0, 0, 255}};
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(SameColor(legend.GetLevel(i).bottomColor, expected[i][0], expected[i][1],
                              expected[i][2]))
            << i;

    // Back to interpolated mode: the stops of the scheme again.
    legend.SetColorScheme(0, false);
    legend.SetLegendMode(1);
    EXPECT_EQ(legend.GetNumLevels(), 6);

    // Levels-mode texture of a result legend: 819 texels in 1024.
    legend.SetLegendMode(0);
    ASSERT_TRUE(legend.UpdateColorTables());
    EXPECT_EQ(legend.GetTextureImage()->GetSize().first, 1024);
    EXPECT_EQ(legend.GetNumTextureColors(), 819);
}

TEST(ColorLegend, SchemeFourteenTurnsTextureRGBAAndBack)
{
    XJColorLegend legend;
    legend.SetLegendMode(0);
    legend.SetColorScheme(14, true);
    ASSERT_EQ(legend.GetNumLevels(), 10);
    EXPECT_EQ(legend.GetLevel(0).bottomAlpha, 0);
    EXPECT_EQ(legend.GetLevel(9).topAlpha, 255);
    EXPECT_TRUE(SameColor(legend.GetLevel(4).topColor, 255, 255, 255));
    // This scheme fades by opacity. One colour that is not fully opaque is reason enough for the
    // texture to carry a fourth byte per pixel.
    EXPECT_TRUE(legend.HasTransparency());
    const int stampBefore = legend.GetTextureStamp();
    ASSERT_TRUE(legend.UpdateColorTables());
    const XJRGBImage* texture = legend.GetTextureImage();
    EXPECT_EQ(texture->GetBytesPerPixel(), 4);
    // The stamp has to grow with the rebuild, so whoever remembers the old stamp can tell that the
    // texture is a new one.
    EXPECT_GT(legend.GetTextureStamp(), stampBefore);
    // Integer division puts the margin at 102, so the 819 legend texels occupy columns 102 to 920;
    // the two alphas are read at exactly those ends.
    const int margin = (1024 - 819) / 2;
    EXPECT_EQ(texture->GetAlpha(margin, 0), 0);
    EXPECT_EQ(texture->GetAlpha(margin + 818, 0), 255);
    // Undefined rows stay opaque.
    EXPECT_EQ(texture->GetAlpha(margin, 7), 255);

    // The alphas are written through the reference GetLevel returns. The below colour is made
    // opaque too, since it is in the texture as well as the levels.
    for (int i = 0; i < legend.GetNumLevels(); ++i)
        legend.GetLevel(i).topAlpha = legend.GetLevel(i).bottomAlpha = 255;
    legend.SetBelowColor(XJColor(0, 0, 0), 255);
    ASSERT_TRUE(legend.UpdateColorTables());
    EXPECT_EQ(legend.GetTextureImage()->GetBytesPerPixel(), 3);
}

TEST(ColorLegend, SchemeAboveFourteenChangesNoColours)
{
    XJColorLegend legend;
    legend.SetLegendMode(0);
    legend.SetColorScheme(2, true);
    const XJColor level3 = legend.GetLevel(3).topColor;
    legend.SetColorScheme(15, true);
    EXPECT_EQ(legend.GetAboveColor(), XJColor(255, 255, 255));
    EXPECT_EQ(legend.GetBelowColor(), XJColor(0, 0, 0));
    EXPECT_EQ(legend.GetLevel(3).topColor, level3);
    // These odd starting values must survive: for a scheme without colours of its own
    // GetValueColor leaves the output as it was.
    XJColor c(1, 2, 3);
    legend.GetValueColor(0.5f, &c, nullptr);
    EXPECT_TRUE(SameColor(c, 1, 2, 3));
}

TEST(ColorLegend, SchemeColoursAtFractions)
{
    XJColorLegend legend;
    struct Case
    {
        int scheme;
        float f;
        // Channels are cut off, not rounded: half of 255 is 127.5 and gives 127. A value below the
        // range, such as -3, takes the colour of the minimum.
        int r, g, b;
    } cases[] = {{0, 0.0f, 0, 0, 255},    {0, 0.5f, 0, 255, 0},     {0, 1.0f, 255, 0, 0},
                 {1, 0.0f, 255, 0, 0},    {2, 0.5f, 127, 127, 127}, {8, 1.0f, 255, 255, 255},
                 {9, 0.25f, 127, 255, 0}, {11, 0.1f, 16, 80, 79},   {13, 1.0f, 218, 218, 218},
                 {0, -3.0f, 0, 0, 255}};
    for (const Case& c : cases)
    {
        // Neither the levels nor the tables are refreshed between the cases, so GetValueColor has
        // to work from the scheme itself. As the range is 0 to 1, the value passed equals the
        // fraction.
        legend.SetColorScheme(c.scheme, false);
        XJColor rgb;
        legend.GetValueColor(c.f, &rgb, nullptr);
        EXPECT_TRUE(SameColor(rgb, c.r, c.g, c.b)) << "scheme " << c.scheme << " f " << c.f;
    }
}

TEST(ColorLegend, StopTableSchemesSpreadStopsOverTheRange)
{
    // Eleven stops at tenths, twelve at elevenths, four at thirds.
    struct Case
    {
        int scheme;
        // There is one level fewer than there are stops, since each level spans the gap between
        // two neighbours.
        int levels;
        float firstMax;
    } cases[] = {{11, 10, 0.1f}, {12, 11, 1.0f / 11.0f}, {13, 3, 1.0f / 3.0f}};
    for (const Case& c : cases)
    {
        XJColorLegend legend;
        legend.SetColorScheme(c.scheme, true);
        ASSERT_EQ(legend.GetNumLevels(), c.levels) << c.scheme;
        EXPECT_FLOAT_EQ(legend.GetLevel(0).range.max, c.firstMax) << c.scheme;
        EXPECT_FLOAT_EQ(legend.GetLevel(c.levels - 1).range.max, 1.0f) << c.scheme;
        EXPECT_TRUE(SameColor(legend.GetLevel(0).bottomColor, 0, 0, 0)) << c.scheme;
    }
}

TEST(ColorLegend, LevelsFromAnchor)
{
    XJColorLegend legend;
    legend.SetLegendMode(0);
    legend.SetRange(XJFloatRange(0.0f, 20.0f), true);
    // The anchor only fixes the phase of the bounds and may lie outside the range: from 25 in
    // steps of 10 they fall on 15 and 5. The outer levels are cut at 0 and 20 and come out only 5
    // wide.
    ASSERT_TRUE(legend.SetLevelsFromAnchor(25.0f, 10.0f));
    const auto ranges = LevelRanges(legend);
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_FLOAT_EQ(ranges[0].first, 0.0f);
    EXPECT_FLOAT_EQ(ranges[0].second, 5.0f);
    EXPECT_FLOAT_EQ(ranges[1].first, 5.0f);
    EXPECT_FLOAT_EQ(ranges[1].second, 15.0f);
    EXPECT_FLOAT_EQ(ranges[2].first, 15.0f);
    EXPECT_FLOAT_EQ(ranges[2].second, 20.0f);
}

TEST(ColorLegend, LevelsFromAnchorRefusesSizeBeforeClearing)
{
    XJColorLegend legend;
    legend.SetLegendMode(0);
    // NaN is tried because it fails every ordered comparison: a test for size <= 0 alone would let
    // it pass. The ten levels must survive each refusal.
    for (float size : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        EXPECT_FALSE(legend.SetLevelsFromAnchor(25.0f, size));
        EXPECT_EQ(legend.GetNumLevels(), 10);
    }
    EXPECT_FALSE(legend.SetLevelSize(0.0f));
    EXPECT_EQ(legend.GetNumLevels(), 10);
}

TEST(ColorLegend, SplitsAndLevelSizes)
{
    XJColorLegend legend;
    legend.SetLegendMode(0);
    legend.SetNumLevels(0, true);
    // A position outside the range is refused. The end of the range is accepted but adds nothing,
    // because a bound is already there.
    EXPECT_FALSE(legend.SplitLevelAt(2.0f));
    EXPECT_TRUE(legend.SplitLevelAt(1.0f));
    EXPECT_EQ(legend.GetNumLevels(), 0);
    ASSERT_TRUE(legend.SplitLevelAt(0.25f));
    ASSERT_TRUE(legend.SplitLevelAt(0.5f));
    // A bound that is already there makes no empty level.
    ASSERT_TRUE(legend.SplitLevelAt(0.5f));
    EXPECT_EQ(legend.GetNumLevels(), 3);
    // The three levels are 0.25, 0.25 and 0.5 wide at this point, and the size reported is 0.25 in
    // spite of the wider last one.
    EXPECT_FLOAT_EQ(legend.GetUniformLevelSize(), 0.25f);

    legend.SetNumLevels(0, true);
    ASSERT_TRUE(legend.SetLevelSize(0.2f));
    EXPECT_EQ(legend.GetNumLevels(), 5);
    EXPECT_NEAR(legend.GetTotalLevelSize(false), 1.0f, 1e-5f);

    ASSERT_TRUE(legend.SetNumLevelsAround(4, 0.5f));
    EXPECT_EQ(legend.GetNumLevels(), 4);
}

TEST(ColorLegend, ControlColoursSplitLevels)
{
    XJColorLegend legend;
    legend.SetLegendMode(0);
    legend.SetNumLevels(0, true);
    EXPECT_FALSE(legend.AddControlColor(1.5f, XJColor(1, 2, 3), 255));
    // With no levels yet, one control colour at 0.4 produces two: 0 to 0.4 blends from the below
    // colour to it, and 0.4 to 1 from it to the above colour.
    ASSERT_TRUE(legend.AddControlColor(0.4f, XJColor(10, 20, 30), 200));
    ASSERT_EQ(legend.GetNumLevels(), 2);
    EXPECT_EQ(legend.GetLevel(0).bottomColor, legend.GetBelowColor());
    EXPECT_TRUE(SameColor(legend.GetLevel(0).topColor, 10, 20, 30));
    EXPECT_EQ(legend.GetLevel(1).bottomAlpha, 200);
    EXPECT_EQ(legend.GetLevel(1).topColor, legend.GetAboveColor());
    XJColor c;
    legend.GetLevel(0).GetBlendedColor(0.2f, &c, nullptr);
    // 0.2 is halfway through the level from (0, 0, 255) to (10, 20, 30): blue is (255 + 30) / 2 =
    // 142.5, cut to 142.
    EXPECT_TRUE(SameColor(c, 5, 10, 142));
}

TEST(ColorLegend, ItemLegendLevelsAndIndices)
{
    XJColorLegend legend;
    legend.SetLegendType(XJColorLegend::kItemLegend);
    legend.SetLegendMode(0);
    legend.SetNumLevels(0, true);
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(legend.AppendItemLevel(100 + i, XJString::FromInt(i), XJColor(i, 0, 0)));
    ASSERT_TRUE(legend.UpdateColorTables());
    EXPECT_EQ(legend.GetNumTableColors(), 30);
    // Levels are found by id, not by value: 129 is the thirtieth level, position 29, hence index 3
    // + 29 = 32. An unknown id or a negative position gives the undefined index.
    EXPECT_EQ(legend.GetColorIndexOfLevelID(129), 32);
    EXPECT_EQ(legend.GetColorIndexOfLevelID(7), 0);
    EXPECT_EQ(XJColorLegend::GetColorIndexOfLevel(-1), 0);
    // Every level reads back its own colour through the texture, as the
    // nearest-texel lookup of the drawing sees it.
    for (int i = 0; i < 30; ++i)
    {
        XJColor c;
        legend.GetColorOfIndex(3 + i, &c);
        // Neighbouring levels differ by one step of red, so a lookup that slips by a single level
        // is caught.
        EXPECT_TRUE(SameColor(c, i, 0, 0)) << i;
    }
    EXPECT_FALSE(legend.ShouldDrawAboveBelow());
    XJIntArray ids;
    ASSERT_TRUE(legend.GetLevelIDs(ids));
    ASSERT_EQ(ids.GetNumItems(), 30);
    EXPECT_EQ(ids[29], 129);
    // Without levels the array holds no ids of the levels it had.
    legend.SetNumLevels(0, true);
    ASSERT_EQ(legend.GetNumLevels(), 0);
    EXPECT_TRUE(legend.GetLevelIDs(ids));
    EXPECT_EQ(ids.GetNumItems(), 0);
}

TEST(ColorLegend, ColourOfIndexStaysInsideTheTexture)
{
    XJColorLegend legend;
    legend.SetAboveColor(XJColor(1, 2, 3), 255);
    legend.SetBelowColor(XJColor(4, 5, 6), 255);
    ASSERT_TRUE(legend.UpdateColorTables());
    XJColor c;
    legend.GetColorOfIndex(2, &c);
    EXPECT_TRUE(SameColor(c, 1, 2, 3));
    legend.GetColorOfIndex(1, &c);
    EXPECT_TRUE(SameColor(c, 4, 5, 6));
    legend.GetColorOfIndex(0, &c);
    EXPECT_TRUE(SameColor(c, 150, 150, 150));
    // Past the table reads as undefined, not past the arrays.
    legend.GetColorOfIndex(20003, &c);
    EXPECT_TRUE(SameColor(c, 150, 150, 150));
    legend.SetTexturedFringes(false);
    legend.GetColorOfIndex(2, &c);
    EXPECT_TRUE(SameColor(c, 1, 2, 3));
    float s = 0.0f;
    float t = 0.0f;
    legend.GetTexCoordOfIndex(0, &s, &t);
    // Undefined and defined values differ in t: of the eight rows, 0.9875 * 8 = 7.9 falls into the
    // last, grey one, and 0.0125 * 8 = 0.1 into the first.
    EXPECT_FLOAT_EQ(t, 0.9875f);
    legend.GetTexCoordOfValue(0.5f, &s, &t);
    EXPECT_FLOAT_EQ(t, 0.0125f);
}

TEST(ColorLegend, ReleasedTablesAreRebuilt)
{
    XJColorLegend legend;
    legend.ReleaseColorTables();
    EXPECT_TRUE(legend.NeedsColorTables());
    EXPECT_FALSE(legend.HasColorTexture());
    // Releasing also marks the legend as out of date, so the next UpdateColorTables builds the
    // tables afresh even though no setting has changed.
    EXPECT_TRUE(legend.GetNeedsUpdate());
    ASSERT_TRUE(legend.UpdateColorTables());
    EXPECT_TRUE(legend.HasColorTexture());
    EXPECT_EQ(legend.GetColorIndex(1.0f), 20002);
}

TEST(ColorLegend, SetupTextureNarrowsToTheGLLimit)
{
    XJColorLegend legend;
    // The return value tells whether the texture was rebuilt: a limit of 4096 leaves the 32 texels
    // alone, a limit of 16 does not. The legend part keeps its three quarters, from 24 of 32 to
    // 12.
    EXPECT_FALSE(legend.SetupTexture(4096));
    ASSERT_TRUE(legend.SetupTexture(16));
    EXPECT_EQ(legend.GetMaxTextureSize(), 16);
    EXPECT_LE(legend.GetTextureImage()->GetSize().first, 16);
    EXPECT_EQ(legend.GetNumTextureColors(), 12);
}

TEST(ColorLegend, AccessorsAndDisplayMode)
{
    EXPECT_EQ(XJColorLegend::GetDisplayMode(nullptr), 2);
    XJColorLegend legend;
    // A count of zero is not stored; 10 takes its place.
    legend.SetMaxNumTickMarks(0);
    EXPECT_EQ(legend.GetMaxNumTickMarks(), 10);
    float x = 0.0f;
    float y = 0.0f;
    legend.GetSize(&x, &y);
    EXPECT_EQ(x, 100.0f);
    EXPECT_EQ(y, 300.0f);
    legend.SetScaling(2.0f, 3.0f);
    // The first scaling number is an offset and the second a factor: 2 + 3 * 4 = 14.
    EXPECT_FLOAT_EQ(legend.ScaleValue(4.0f), 14.0f);
}

TEST(ColorLegend, PropertyGroupRoundTrip)
{
    XJColorLegend source;
    // Mode, level count, range and position are set away from what a new legend has, so the target
    // cannot match through its own defaults.
    source.SetLegendMode(0);
    source.SetNumLevels(4, true);
    source.SetColorScheme(4, true);
    source.SetRange(XJFloatRange(-3.0f, 9.0f), true);
    source.SetDescription("Stress\nvon Mises");
    source.SetPosition(12.0f, 34.0f);
    source.SetMaxNumTickMarks(7);
    source.SetResultID(XJResultID(5, 2));
    XJPropertyGroupAPI group;
    ASSERT_TRUE(source.GetPropertyGroup(group, 3));
    EXPECT_EQ(group.GetGroupType(), 110);
    // Slot 0 carries the number passed to GetPropertyGroup; slots 2 and 3 carry the two parts of
    // the result id.
    EXPECT_EQ(group.GetTargetID(0), 3);
    EXPECT_EQ(group.GetTargetID(2), 5);
    EXPECT_EQ(group.GetTargetID(3), 2);

    XJColorLegend target;
    ASSERT_TRUE(target.ApplyPropertyGroup(group));
    EXPECT_EQ(target.GetLegendMode(), 0);
    EXPECT_EQ(target.GetNumLevels(), 4);
    EXPECT_EQ(target.GetColorScheme(), 4);
    EXPECT_FLOAT_EQ(target.GetRange().min, -3.0f);
    EXPECT_FLOAT_EQ(target.GetRange().max, 9.0f);
    EXPECT_EQ(target.GetDescription(), source.GetDescription());
    EXPECT_EQ(target.GetMaxNumTickMarks(), 7);
    EXPECT_EQ(target.GetAboveColor(), source.GetAboveColor());
    float x = 0.0f;
    target.GetPosition(&x, nullptr);
    EXPECT_EQ(x, 12.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(target.GetLevel(i).topColor, source.GetLevel(i).topColor) << i;
}

TEST(ColorLegend, GroupWithoutModeSwitchesToLevels)
{
    XJColorLegend legend;
    XJPropertyGroupAPI group;
    group.SetGroupType(110);
    ASSERT_TRUE(legend.ApplyPropertyGroup(group));
    // A new legend starts in mode 1, so a group that does not mention the mode is not neutral: it
    // switches to flat levels, with their ten presets.
    EXPECT_EQ(legend.GetLegendMode(), 0);
    EXPECT_EQ(legend.GetNumLevels(), 10);
}

TEST(ColorLegend, LevelGroupsAlwaysMarkTheLevelSpecified)
{
    XJColorLegend legend;
    XJPropertyGroupAPI parent;
    ASSERT_TRUE(legend.GetAllPropertyGroups(parent, 1));
    // One group for the legend and one for each of its six levels. The legend's comes first, so
    // position 3 holds level 2, as its target id confirms.
    ASSERT_EQ(parent.GetNumSubGroups(), 7);
    XJPropertyGroupAPI* levelGroup = dynamic_cast<XJPropertyGroupAPI*>(parent.SubGroupAt(3));
    ASSERT_NE(levelGroup, nullptr);
    EXPECT_EQ(levelGroup->GetGroupType(), 111);
    EXPECT_EQ(levelGroup->GetTargetID(4), 2);

    XJPropertyGroupAPI group;
    group.SetGroupType(111);
    // The group says the colour is not specified, yet the level ends up marked as specified. The
    // unknown property 12345 does not make the call fail, and the bottom alpha, absent from the
    // group, keeps its 9.
    group.SetBool(XJ_PB_LL_COLOR_SPECIFIED, 0, true);
    group.SetInt(XJ_PI_LL_TOP_ALPHA, 40, true);
    group.SetInt(12345, 1, true);
    XJColorLegendLevel level;
    level.SetBottomColor(XJColor(1, 1, 1), 9);
    ASSERT_TRUE(level.ApplyPropertyGroup(group));
    EXPECT_TRUE(level.colorSpecified);
    EXPECT_EQ(level.topAlpha, 40);
    EXPECT_EQ(level.bottomAlpha, 9);
}

TEST(ColorLegendHandler, SlotsAndHandlerIndices)
{
    XJColorLegendHandler handler;
    XJColorLegend* a = new XJColorLegend;
    XJColorLegend* b = new XJColorLegend;
    XJColorLegend* c = new XJColorLegend;
    a->SetResultID(XJResultID(1, -1));
    b->SetResultID(XJResultID(2, -1));
    c->SetLegendType(XJColorLegend::kItemLegend);
    // b and c share a result id and differ in legend type, so a search has to match both to tell
    // them apart.
    c->SetResultID(XJResultID(2, -1));
    EXPECT_EQ(handler.AddLegend(a), 0);
    EXPECT_EQ(handler.AddLegend(c), 1);
    EXPECT_EQ(handler.AddLegend(b), 2);
    EXPECT_EQ(handler.FindLegend(0, XJResultID(2, -1)), b);
    EXPECT_EQ(handler.FindLegend(1, XJResultID(2, -1)), c);
    EXPECT_EQ(handler.FindLegend(0, XJResultID(3, -1)), nullptr);

    // Slots close up after a removal, and each legend's own index must follow: c moves from 1 to 0
    // and b from 2 to 1. An index kept from before the call is stale.
    handler.DeleteLegend(0);
    EXPECT_EQ(handler.GetNumLegends(), 2);
    EXPECT_EQ(c->GetHandlerIndex(), 0);
    EXPECT_EQ(b->GetHandlerIndex(), 1);

    // Detaching gives the legend back to the caller, who deletes it; its index of -1 shows that it
    // belongs to no handler.
    XJColorLegend* detached = handler.DetachLegend(0);
    EXPECT_EQ(detached, c);
    EXPECT_EQ(c->GetHandlerIndex(), -1);
    EXPECT_EQ(b->GetHandlerIndex(), 0);
    delete detached;

    // Storing a legend in the slot it already holds must not delete it, or the slot would keep a
    // dangling pointer.
    handler.SetLegend(0, b);
    EXPECT_EQ(handler.GetLegend(0), b);
    XJColorLegend* d = new XJColorLegend;
    handler.SetLegend(0, d);
    EXPECT_EQ(d->GetHandlerIndex(), 0);
    EXPECT_EQ(handler.GetNumLegends(), 1);
}

TEST(ColorLegendHandler, UpdateLegendsSkipsCurrentAndReleased)
{
    XJColorLegendHandler handler;
    XJColorLegend* a = new XJColorLegend;
    XJColorLegend* b = new XJColorLegend;
    handler.AddLegend(a);
    handler.AddLegend(b);
    EXPECT_FALSE(handler.UpdateLegends());
    b->ReleaseColorTables();
    // A legend whose tables were released stays without them, although it is marked as needing an
    // update; otherwise a general update would undo the release.
    EXPECT_FALSE(handler.UpdateLegends());
    EXPECT_TRUE(b->NeedsColorTables());
    a->SetRange(XJFloatRange(0.0f, 5.0f), true);
    EXPECT_TRUE(handler.UpdateLegends());
    EXPECT_FALSE(a->GetNeedsUpdate());
    EXPECT_EQ(a->GetColorIndex(5.0f), 20002);
    handler.DeleteLegendsFrom(1);
    EXPECT_EQ(handler.GetNumLegends(), 1);
}

} // namespace test_color_legend
