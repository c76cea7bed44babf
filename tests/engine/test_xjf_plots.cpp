// 2D plot blocks: series and tables written and read back in every form,
// the text directives and the refused inputs.
#include "XJOXJF2DPlotBlocks.h"
#include "XJOXJFParser.h"

#include "XJFTestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_xjf_plots
{
using namespace XJFTestFiles;

// Copies the array into a vector so that one EXPECT_EQ compares length and values and prints both
// on a mismatch.
std::vector<float> Floats(const XJFloatArray& a)
{
    return std::vector<float>(a.GetData(), a.GetData() + a.GetNumItems());
}

// Series are numbered from 1 in the text and from 0 in the calls, so "%SERIES 2" is index 1. Each
// data line is one x y pair: "1 2" and "3 4" give x {1, 3} and y {2, 4}. The number of series is
// known after the parse, the points only after ReadBlock.
TEST(XjfPlots, SeriesFromText)
{
    ParsedFile f("*XJF-1.00\n*2DPLOTSERIES 1\n%NAME \"Force\"\n%XAXIS_MIN -5\n%SERIES 1\n"
                 "%SERIES_NAME \"a\"\n1 2\n3 4\n%SERIES 2\n%SERIES_COLOR 1 0.5\n5 6\n");
    ASSERT_TRUE(f.ok) << Description(f.parser);
    XJF2DPlotSeriesBlock* p = f.Block<XJF2DPlotSeriesBlock>(XJF_BLOCK_2DPLOTSERIES, 1);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->GetNumSeries(), 2);
    ASSERT_TRUE(p->ReadBlock()) << Description(*p);
    EXPECT_EQ(Floats(p->GetXValues(0)), (std::vector<float>{1, 3}));
    EXPECT_EQ(Floats(p->GetYValues(0)), (std::vector<float>{2, 4}));
    EXPECT_EQ(Floats(p->GetXValues(1)), (std::vector<float>{5}));
    EXPECT_EQ(Floats(p->GetYValues(1)), (std::vector<float>{6}));
    EXPECT_STREQ(~p->GetSeriesNames()[0], "a");
    // Three different fallbacks: a colour given as "1 0.5" gets 0 for its missing third part, a
    // series without a colour reports -1, and an index beyond the two series reports 1.
    float c[3];
    p->GetSeriesColor(1, c);
    EXPECT_EQ(std::vector<float>(c, c + 3), (std::vector<float>{1, 0.5f, 0}));
    p->GetSeriesColor(0, c);
    EXPECT_EQ(c[0], -1.0f);
    p->GetSeriesColor(5, c);
    EXPECT_EQ(c[0], 1.0f);
    // Slot 0 is the one filled by "%XAXIS_MIN". IsAxisValueGiven separates a value found in the
    // file from a slot that was left out.
    EXPECT_TRUE(p->IsAxisValueGiven(0));
    EXPECT_EQ(p->GetAxisValue(0), -5.0f);
    EXPECT_FALSE(p->IsAxisValueGiven(1));
}

// Both bodies fail during the parse, before any ReadBlock, and the message is read from the
// parser. An unknown directive is an error in this block, whereas the table block in SeparatorLine
// accepts one.
TEST(XjfPlots, SeriesTextRefusals)
{
    struct Case
    {
        const char* body;
        const char* message;
    };
    for (const Case& c : {Case{"1 2 3\n", "2 values (x y) must be specified on each line."},
                          Case{"%COLOUR 1\n1 2\n", "Illegal directive found."}})
    {
        ParsedFile f(std::string("*XJF-1.00\n*2DPLOTSERIES 1\n") + c.body);
        EXPECT_FALSE(f.ok);
        EXPECT_TRUE(Contains(Description(f.parser), c.message)) << Description(f.parser);
    }
}

// Series 1 is left without name, colour or points on purpose. It must keep its place between the
// others, come back with 0 values and report -1 for its colour, or series 2 would move to the
// wrong index.
TEST(XjfPlots, SeriesRoundTrip)
{
    for (Form form : {kText, kBinary, kCompressed})
    {
        SCOPED_TRACE(FormName(form));
        Writer w(form);
        {
            XJF2DPlotSeriesBlock b(&w.parser, 2);
            b.SetName("Energy");
            b.SetXAxisName("time");
            b.SetYAxisName("J");
            b.SetAxisValue(0, -5.0f);
            b.SetAxisValue(5, 0.25f);
            ASSERT_TRUE(b.SetNumSeries(3));
            b.SetSeriesName(0, "kinetic");
            b.SetSeriesName(2, "total");
            b.SetSeriesColor(0, 0.25f, 0.5f, 1.0f);
            ASSERT_TRUE(b.AddPoint(0, 1, 2) && b.AddPoint(0, 3, 4) && b.AddPoint(2, 5, 6));
            ASSERT_TRUE(b.WriteBlock()) << Description(b);
            // Refused on the same writer that already holds a good block, so the parse below also
            // shows that the refusal did not spoil the file.
            XJF2DPlotSeriesBlock none(&w.parser, 3);
            EXPECT_FALSE(none.WriteBlock());
            EXPECT_TRUE(Contains(Description(none), "No series in block"));
        }
        ASSERT_TRUE(w.Close());
        ParsedFile f(ReadFile(w.path));
        ASSERT_TRUE(f.ok) << Description(f.parser);
        XJF2DPlotSeriesBlock* p = f.Block<XJF2DPlotSeriesBlock>(XJF_BLOCK_2DPLOTSERIES, 2);
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(~p->GetName(), "Energy");
        EXPECT_STREQ(~p->GetYAxisName(), "J");
        EXPECT_EQ(p->GetAxisValue(0), -5.0f);
        EXPECT_EQ(p->GetAxisValue(5), 0.25f);
        ASSERT_EQ(p->GetNumSeries(), 3);
        ASSERT_TRUE(p->ReadBlock()) << Description(*p);
        EXPECT_EQ(Floats(p->GetXValues(0)), (std::vector<float>{1, 3}));
        EXPECT_EQ(Floats(p->GetYValues(0)), (std::vector<float>{2, 4}));
        EXPECT_EQ(p->GetNumSeriesValues(1), 0);
        EXPECT_EQ(Floats(p->GetYValues(2)), (std::vector<float>{6}));
        EXPECT_STREQ(~p->GetSeriesNames()[0], "kinetic");
        EXPECT_STREQ(~p->GetSeriesNames()[2], "total");
        float c[3];
        p->GetSeriesColor(0, c);
        EXPECT_EQ(std::vector<float>(c, c + 3), (std::vector<float>{0.25f, 0.5f, 1.0f}));
        p->GetSeriesColor(1, c);
        EXPECT_EQ(std::vector<float>(c, c + 3), (std::vector<float>{-1, -1, -1}));
    }
}

// The lengths add up (header 8 + 240 + 24 + 4 = 276, data 80 + 12 + 4 = 96), so the parse
// succeeds. Only the point count lies: 100000000 pairs need 800000000 bytes, and the section ends
// right behind the count. ReadBlock must fail and leave the block unread.
TEST(XjfPlots, SeriesCountsBeyondTheSectionAreRefused)
{
    Bytes b;
    b.Header().Int(1016).Int(1).Int(276).Int(96).C80("p").C80("").C80("");
    for (int i = 0; i < 6; ++i)
        b.Float(0);
    b.Int(1).C80("s").Float(1).Float(1).Float(1).Int(100000000).Int(-999);
    ParsedFile f(b.Str());
    ASSERT_TRUE(f.ok) << Description(f.parser);
    XJF2DPlotSeriesBlock* p = f.Block<XJF2DPlotSeriesBlock>(XJF_BLOCK_2DPLOTSERIES, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->ReadBlock());
    EXPECT_FALSE(p->IsRead());
}

// Rows are stored by column: "0,1" and "1,4" make {1, 4} the values of variable 1. The type word
// "time" reads as 1 and "none" as 0. Block 5 has "%DATA" but no rows and must still be found.
TEST(XjfPlots, TableFromTextWithCommas)
{
    const std::string head = "*XJF-1.00\n*2DPLOTDATA 4\n%SEPARATOR ,\n%VARIABLE_NAMES\ntime,force\n"
                             "%VARIABLE_TYPES\ntime,none\n%DATA\n";
    {
        ParsedFile f(head + "0,1\n1,4\n*2DPLOTDATA 5\n%DATA\n");
        ASSERT_TRUE(f.ok) << Description(f.parser);
        XJF2DPlotDataBlock* p = f.Block<XJF2DPlotDataBlock>(XJF_BLOCK_2DPLOTDATA, 4);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetNumVariables(), 2);
        ASSERT_TRUE(p->ReadBlock()) << Description(*p);
        EXPECT_EQ(p->GetNumRows(), 2);
        EXPECT_EQ(Items(p->GetVariableTypes()), (std::vector<int>{1, 0}));
        EXPECT_EQ(Floats(p->GetValues(1)), (std::vector<float>{1, 4}));
        EXPECT_NE(f.Block<XJF2DPlotDataBlock>(XJF_BLOCK_2DPLOTDATA, 5), nullptr);
    }
    {
        // Three values under two variables pass the parse and are refused by ReadBlock, with the
        // offending line quoted in the message. Code that needs valid rows cannot rely on a
        // successful parse alone.
        ParsedFile f(head + "0,1,2\n");
        ASSERT_TRUE(f.ok) << Description(f.parser);
        XJF2DPlotDataBlock* p = f.Block<XJF2DPlotDataBlock>(XJF_BLOCK_2DPLOTDATA, 4);
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->ReadBlock());
        EXPECT_EQ(p->GetErrorCode(), 1252);
        EXPECT_TRUE(Contains(Description(*p), "Illegal 2D plot line:\n0,1,2")) << Description(*p);
    }
}

// A separator is one character or a word such as TAB, so "AB" fails the parse. With TAB set, the
// space in "a b" does not split, and the names line gives two variables, not three.
TEST(XjfPlots, SeparatorLine)
{
    {
        ParsedFile f("*XJF-1.00\n*2DPLOTDATA 1\n%SEPARATOR AB\n");
        EXPECT_FALSE(f.ok);
        EXPECT_TRUE(Contains(Description(f.parser), "Illegal separator specified"));
    }
    ParsedFile f("*XJF-1.00\n*2DPLOTDATA 1\n%SEPARATOR TAB\n%WHATEVER\n%VARIABLE_NAMES\na b\tc\n");
    ASSERT_TRUE(f.ok) << Description(f.parser);
    XJF2DPlotDataBlock* p = f.Block<XJF2DPlotDataBlock>(XJF_BLOCK_2DPLOTDATA, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetSeparator(), '\t');
    EXPECT_EQ(p->GetNumVariables(), 2);
}

TEST(XjfPlots, WideTableRoundTrips)
{
    // 1500 values of "%f" make rows far over one line piece.
    const int nv = 1500;
    for (Form form : {kText, kBinary, kCompressed})
    {
        SCOPED_TRACE(FormName(form));
        Writer w(form);
        {
            XJF2DPlotDataBlock b(&w.parser, 6);
            b.SetName("Wide");
            b.SetSeparator('\t');
            ASSERT_TRUE(b.SetNumVariables(nv));
            // The names contain the separator itself and quotes, so a writer that did not protect
            // them would produce more than nv columns in the text form.
            for (int i = 0; i < nv; ++i)
                b.SetVariableName(i, XJString::Format("v %d\t\"x\"", i));
            b.SetVariableType(0, 1);
            b.SetVariableType(1, 2);
            for (int r = 0; r < 3; ++r)
            {
                ASSERT_TRUE(b.AddRow());
                // Row and column can be read off the value: 10007 is row 1, column 7. The largest,
                // 21499, is a whole number a float holds exactly, so EXPECT_EQ is fair in the text
                // form too.
                for (int i = 0; i < nv; ++i)
                    ASSERT_TRUE(b.SetLastRowValue(i, static_cast<float>(r * 10000 + i)));
            }
            ASSERT_TRUE(b.WriteBlock()) << Description(b);
        }
        ASSERT_TRUE(w.Close());
        ParsedFile f(ReadFile(w.path));
        ASSERT_TRUE(f.ok) << Description(f.parser);
        XJF2DPlotDataBlock* p = f.Block<XJF2DPlotDataBlock>(XJF_BLOCK_2DPLOTDATA, 6);
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(~p->GetName(), "Wide");
        ASSERT_EQ(p->GetNumVariables(), nv);
        ASSERT_TRUE(p->ReadBlock()) << Description(*p);
        ASSERT_EQ(p->GetNumRows(), 3);
        EXPECT_EQ(p->GetValues(nv - 1)[2], static_cast<float>(20000 + nv - 1));
        EXPECT_EQ(p->GetValues(7)[1], 10007.0f);
        EXPECT_EQ(p->GetVariableTypes()[0], 1);
        EXPECT_EQ(p->GetVariableTypes()[1], 2);
        EXPECT_EQ(p->GetVariableTypes()[2], 0);
        // Text names lose their quotes; binary names are kept as written.
        EXPECT_STREQ(~p->GetVariableNames()[12], form == kText ? "v 12\tx" : "v 12\t\"x\"");
    }
}

// The section has room for one variable with one value (80 + 4 + 4 = 88 bytes), while the header
// claims 50000000 rows, 200000000 bytes of floats. The parse accepts the header and ReadBlock must
// refuse it.
TEST(XjfPlots, TableCountsBeyondTheSectionAreRefused)
{
    Bytes b;
    b.Header().Int(1034).Int(1).Int(96).Int(88).C80("t").Int(1).Int(50000000);
    b.C80("a").Int(0).Float(1).Int(-999);
    ParsedFile f(b.Str());
    ASSERT_TRUE(f.ok) << Description(f.parser);
    XJF2DPlotDataBlock* p = f.Block<XJF2DPlotDataBlock>(XJF_BLOCK_2DPLOTDATA, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->ReadBlock());
}

// The setters need no parser, so the block is built with a null one. A value can be set only after
// AddRow has made a row, and a whole column is accepted only if its length fits the number of
// rows: two values for one row are refused.
TEST(XjfPlots, RowSetters)
{
    XJF2DPlotDataBlock b(nullptr, 1);
    ASSERT_TRUE(b.SetNumVariables(2));
    EXPECT_FALSE(b.SetLastRowValue(0, 1.0f));
    EXPECT_EQ(b.GetErrorCode(), 1007);
    ASSERT_TRUE(b.AddRow());
    // A new row starts at the largest float, not at 0, so a value that was not set can be told
    // from a real zero.
    EXPECT_EQ(b.GetValues(1)[0], 3.4028235e38f);
    XJFloatArray two;
    two.SetSize(2, -1, true);
    EXPECT_FALSE(b.SetAllVariableValues(0, two));
}

} // namespace test_xjf_plots
