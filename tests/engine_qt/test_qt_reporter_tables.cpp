// The report builder's macro and table containers, the HTML expansion of
// macros, and the merging of plot curves onto one abscissa.
#include <gtest/gtest.h>

#include "XJReporterTables.h"

#include "XJOArray.h"
#include "XJOVectorArrays.h"

#include <cfloat>
#include <string>
#include <utility>
#include <vector>

namespace test_qt_reporter_tables
{
using Points = std::vector<std::pair<float, float>>;

// Points go in at z = 0, each at the current end of its curve, so a curve array that already held
// points would keep them; each test passes a fresh one. The ASSERT inside returns from this helper
// only, and the calling test then goes on with unfilled curves.
void SetCurves(XJOArray<XJVectorArray>& curves, const std::vector<Points>& points)
{
    ASSERT_TRUE(curves.SetSize(int(points.size())));
    for (size_t c = 0; c < points.size(); ++c)
        for (const auto& p : points[c])
            curves[int(c)].SetGrow(curves[int(c)].GetNumItems(), XJVector(p.first, p.second, 0));
}

// Copies the array into a std::vector so that EXPECT_EQ compares length and contents at once and
// prints both sides on a mismatch.
std::vector<float> Items(const XJFloatArray& a)
{
    return std::vector<float>(a.GetData(), a.GetData() + a.GetNumItems());
}

TEST(ReporterMergeCurves, IdenticalAbscissaeAreCopied)
{
    XJOArray<XJVectorArray> curves;
    SetCurves(curves, {{{0, 1}, {1, 2}, {2, 3}}, {{0, 7}, {1, 8}, {2, 9}}});
    XJFloatArray x;
    XJOArray<XJFloatArray> y;
    ASSERT_TRUE(XJMergeCurves(curves, x, y, true));
    EXPECT_EQ(Items(x), (std::vector<float>{0, 1, 2}));
    ASSERT_EQ(y.GetNumItems(), 2);
    EXPECT_EQ(Items(y[0]), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(Items(y[1]), (std::vector<float>{7, 8, 9}));
}

TEST(ReporterMergeCurves, DifferentAbscissaeAreMergedAndInterpolated)
{
    XJOArray<XJVectorArray> curves;
    // The first curve has no point at x = 1, so its value there is halfway between 10 and 20,
    // which is 15. The second starts at x = 1 and nothing is extrapolated to x = 0; that slot gets
    // the largest float as the mark for no value.
    SetCurves(curves, {{{0, 10}, {2, 20}}, {{1, 5}, {2, 6}}});
    XJFloatArray x;
    XJOArray<XJFloatArray> y;
    ASSERT_TRUE(XJMergeCurves(curves, x, y, true));
    EXPECT_EQ(Items(x), (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(Items(y[0]), (std::vector<float>{10, 15, 20}));
    EXPECT_EQ(Items(y[1]), (std::vector<float>{3.4028235e38f, 5, 6}));

    // Without interpolation the gap stays open.
    ASSERT_TRUE(XJMergeCurves(curves, x, y, false));
    // x and y still hold the previous result here, so this also shows that a merge replaces its
    // outputs and does not append to them.
    EXPECT_EQ(Items(y[0]), (std::vector<float>{10, FLT_MAX, 20}));
}

TEST(ReporterMergeCurves, NearlyEqualXShareOneEntryAndEdgeCases)
{
    XJOArray<XJVectorArray> curves;
    // 1.0 and 1.000001 collapse into one entry that keeps the first curve's x, so four input
    // points give three abscissae. The second curve ends at x = 2 and therefore has no value at x
    // = 3.
    SetCurves(curves, {{{1.0f, 1}, {3, 3}}, {{1.000001f, 2}, {2, 4}}});
    XJFloatArray x;
    XJOArray<XJFloatArray> y;
    ASSERT_TRUE(XJMergeCurves(curves, x, y, true));
    EXPECT_EQ(Items(x), (std::vector<float>{1.0f, 2, 3}));
    EXPECT_EQ(Items(y[1]), (std::vector<float>{2, 4, FLT_MAX}));

    // No curves: false. Curves without points: true, nothing.
    XJOArray<XJVectorArray> none;
    EXPECT_FALSE(XJMergeCurves(none, x, y, true));
    XJOArray<XJVectorArray> empty;
    ASSERT_TRUE(empty.SetSize(2));
    ASSERT_TRUE(XJMergeCurves(empty, x, y, true));
    EXPECT_EQ(x.GetNumItems(), 0);
    // There is still one y array for each curve, only without items, so indexing y by curve number
    // stays valid.
    EXPECT_EQ(y[1].GetNumItems(), 0);

    // A point at 1e30 or beyond ends its curve.
    XJOArray<XJVectorArray> far;
    // The point (5, 3) is dropped too, although its own x is ordinary, because it comes after the
    // one at 1e31. What is left is x = 0 from the first curve and x = 1 from the second.
    SetCurves(far, {{{0, 1}, {1e31f, 2}, {5, 3}}, {{1, 1}}});
    ASSERT_TRUE(XJMergeCurves(far, x, y, false));
    EXPECT_EQ(Items(x), (std::vector<float>{0, 1}));
}

TEST(ReporterEscapeHTML, ValuesAreEscapedAndUnknownMacrosBecomeNA)
{
    XJReporterMacroTable macros;
    macros.Add("VAL", "a<b & c>d\ne");
    macros.Add("Q", "say \"hi\"");
    // This value already looks like an entity. Its ampersand is escaped like any other, so the
    // reader of the page sees the literal text and not a less-than sign.
    macros.Add("AMP", "&lt;");
    // Only substituted values are escaped; markup in the surrounding text passes through
    // unchanged. An empty name or a missing closing parenthesis ends the expansion, which is why
    // $(FOO) after $() stays as written and does not become N/A.
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"x $(VAL) y", "x a&lt;b &amp; c&gt;d<br>e y"},
        {"$(Q)", "say &quot;hi&quot;"},
        {"$(AMP)", "&amp;lt;"},
        {"<b>$(FOO)</b> $(VAL)", "<b>N/A</b> a&lt;b &amp; c&gt;d<br>e"},
        {"no macros <here>", "no macros <here>"},
        {"$() then $(FOO)", "$() then $(FOO)"},
        {"open $(FOO and no close", "open $(FOO and no close"},
        {"$(A) $(B) $(A)", "N/A N/A N/A"},
    };
    for (const auto& c : cases)
    {
        // The expansion rewrites its argument in place, so each case works on its own string.
        XJString text(c.in);
        XJReporterEscapeHTML(macros, text);
        EXPECT_STREQ(~text, c.out) << c.in;
    }
}

TEST(ReporterMacroTable, LookupsAppendAndBuffers)
{
    XJReporterMacroTable macros;
    macros.AddInt("N", 42);
    macros.AddFloat("F", 0.5f);
    macros.AddVector("V", 1, 2, 3);
    // A repeated name is stored as a further entry, which the count of 4 below shows, but a lookup
    // returns the first one, 42.
    macros.Add("N", "second");
    EXPECT_STREQ(~macros.GetValue("N"), "42");
    EXPECT_STREQ(~macros.GetValue("F"), "0.5");
    EXPECT_STREQ(~macros.GetValue("V"), "1.000000 2.000000 3.000000");
    // Names are case-sensitive, and an unknown name gives an empty string; only Find tells a
    // missing entry from an empty value.
    EXPECT_STREQ(~macros.GetValue("n"), "");
    EXPECT_EQ(macros.Find("missing"), -1);
    XJStringArray names, values;
    names.Add("A");
    // One name without a value is refused as a whole, so the count does not move until both lists
    // have the same length.
    EXPECT_FALSE(macros.Append(names, values));
    EXPECT_EQ(macros.GetCount(), 4);
    values.Add("a");
    EXPECT_TRUE(macros.Append(names, values));
    EXPECT_EQ(macros.GetCount(), 5);
    EXPECT_TRUE(macros.FillSample());

    // One entry ("AB", "c"), then the same with a count past the end.
    const std::vector<uint8_t> good = {1, 0, 0, 0, 2, 0, 0, 0, 'A', 0, 'B', 0, 1, 0, 0, 0, 'c', 0};
    XJUbyteArray buffer;
    buffer.SetData(good.data(), int(good.size()));
    ASSERT_TRUE(macros.ReadFromBuffer(buffer));
    EXPECT_EQ(macros.GetCount(), 1);
    EXPECT_STREQ(~macros.GetValue("AB"), "c");
    std::vector<uint8_t> bad = good;
    // The altered byte held the length of "c". As 100 it reaches far past the 18 bytes of the
    // buffer.
    bad[12] = 100;
    buffer.SetData(bad.data(), int(bad.size()));
    EXPECT_FALSE(macros.ReadFromBuffer(buffer));
    // A failed read leaves the table empty; the entry read from the good buffer is gone as well.
    EXPECT_EQ(macros.GetCount(), 0);
    buffer.SetData(good.data(), 3);
    EXPECT_FALSE(macros.ReadFromBuffer(buffer));
}

TEST(ReporterTableData, CellsRowsAndBuffers)
{
    XJReporterTableData table;
    ASSERT_TRUE(table.FillSample());
    EXPECT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(table.GetColumnCount(), 3);
    EXPECT_STREQ(~(*table.GetRow(1))[2], "32");
    EXPECT_EQ(table.GetRow(3), nullptr);
    EXPECT_EQ(table.GetRow(-1), nullptr);
    // The column comes first and the row second: this cell is found below as item 0 of row 2.
    // Resize takes its arguments in the same order.
    EXPECT_TRUE(table.SetCell(0, 2, "x"));
    EXPECT_FALSE(table.SetCell(3, 0, "y"));
    EXPECT_FALSE(table.SetCell(-1, 0, "y"));
    EXPECT_FALSE(table.SetCell(0, 3, "y"));
    // The copy owns its rows, so resizing the original afterwards leaves it at three.
    const XJReporterTableData copy(table);
    EXPECT_STREQ(~(*copy.GetRow(2))[0], "x");
    table.Resize(2, 4);
    EXPECT_EQ(table.GetRowCount(), 4);
    EXPECT_EQ(table.GetColumnCount(), 2);
    EXPECT_EQ(copy.GetRowCount(), 3);

    // 1 row of 2 cells "p", "q"; then claiming 1000 x 1000 cells.
    std::vector<uint8_t> good = {1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 'p', 0, 1, 0, 0, 0, 'q', 0};
    XJUbyteArray buffer;
    buffer.SetData(good.data(), int(good.size()));
    ASSERT_TRUE(table.ReadFromBuffer(buffer));
    EXPECT_EQ(table.GetRowCount(), 1);
    EXPECT_STREQ(~(*table.GetRow(0))[1], "q");
    // The buffer ends right after the two sizes, so the million cells have no data behind them.
    // The read has to fail, and the row from the good buffer must not survive it.
    std::vector<uint8_t> huge = {0xe8, 3, 0, 0, 0xe8, 3, 0, 0};
    buffer.SetData(huge.data(), int(huge.size()));
    EXPECT_FALSE(table.ReadFromBuffer(buffer));
    EXPECT_EQ(table.GetRowCount(), 0);
}
} // namespace test_qt_reporter_tables
