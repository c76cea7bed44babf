// Values of 2D plot blocks survive text: tiny, large and negative numbers
// read back equal, and the axis values of a block read from binary are
// still written when the block is copied to text.
#include "XJOXJF2DPlotBlocks.h"
#include "XJOXJFParser.h"

#include "XJFTestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_xjf_plot_values
{
using namespace XJFTestFiles;

// Values that a short number format would damage: "%f" turns -3.5e-12 into -0.000000, and six
// significant digits turn -123456.79 into -123457. 0.1 has no exact binary form.
const float kValues[] = {1e-6f, -3.5e-12f, 1e30f, 0.1f, -123456.79f};
// Must stay equal to the length of kValues, since the loops and the modulo below index with it.
const int kNumValues = 5;

// Axis values wrap round the table, so slot 5 gets kValues[0] again. y runs backwards, so the
// first point is (1e-6, -123456.79) and swapped columns are noticed. A failed ASSERT leaves only
// this helper; the calling test goes on.
void FillSeries(XJF2DPlotSeriesBlock& b)
{
    for (int i = 0; i < 6; ++i)
        b.SetAxisValue(i, kValues[i % kNumValues]);
    ASSERT_TRUE(b.SetNumSeries(1));
    for (int k = 0; k < kNumValues; ++k)
        ASSERT_TRUE(b.AddPoint(0, kValues[k], kValues[kNumValues - 1 - k]));
}

// Axis values are available after the parse and compared first; the points need ReadBlock.
// EXPECT_EQ asks for exact equality, so the text must carry enough digits to restore the same
// float.
void ExpectSeries(XJF2DPlotSeriesBlock* p)
{
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_TRUE(p->IsAxisValueGiven(i)) << i;
        EXPECT_EQ(p->GetAxisValue(i), kValues[i % kNumValues]) << i;
    }
    ASSERT_TRUE(p->ReadBlock()) << Description(*p);
    ASSERT_EQ(p->GetNumSeriesValues(0), kNumValues);
    for (int k = 0; k < kNumValues; ++k)
    {
        EXPECT_EQ(p->GetXValues(0)[k], kValues[k]) << k;
        EXPECT_EQ(p->GetYValues(0)[k], kValues[kNumValues - 1 - k]) << k;
    }
}

TEST(XjfPlotValues, TextKeepsEveryFloat)
{
    Writer w(kText);
    {
        XJF2DPlotSeriesBlock series(&w.parser, 1);
        FillSeries(series);
        ASSERT_TRUE(series.WriteBlock()) << Description(series);
        XJF2DPlotDataBlock table(&w.parser, 2);
        ASSERT_TRUE(table.SetNumVariables(2));
        for (int k = 0; k < kNumValues; ++k)
        {
            ASSERT_TRUE(table.AddRow());
            ASSERT_TRUE(table.SetLastRowValue(0, kValues[k]));
            ASSERT_TRUE(table.SetLastRowValue(1, -kValues[k]));
        }
        ASSERT_TRUE(table.WriteBlock()) << Description(table);
    }
    ASSERT_TRUE(w.Close());
    const std::string text = ReadFile(w.path);
    // Catches tiny values flattened to six decimals before the file is even parsed again.
    EXPECT_EQ(text.find("0.000000"), std::string::npos) << text;
    ParsedFile f(text);
    ASSERT_TRUE(f.ok) << Description(f.parser);
    ExpectSeries(f.Block<XJF2DPlotSeriesBlock>(XJF_BLOCK_2DPLOTSERIES, 1));
    XJF2DPlotDataBlock* p = f.Block<XJF2DPlotDataBlock>(XJF_BLOCK_2DPLOTDATA, 2);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->ReadBlock()) << Description(*p);
    ASSERT_EQ(p->GetNumRows(), kNumValues);
    for (int k = 0; k < kNumValues; ++k)
    {
        EXPECT_EQ(p->GetValues(0)[k], kValues[k]) << k;
        EXPECT_EQ(p->GetValues(1)[k], -kValues[k]) << k;
    }
}

TEST(XjfPlotValues, ABlockReadFromBinaryKeepsItsAxisValuesInText)
{
    Writer binary(kBinary);
    {
        XJF2DPlotSeriesBlock series(&binary.parser, 1);
        FillSeries(series);
        ASSERT_TRUE(series.WriteBlock()) << Description(series);
    }
    ASSERT_TRUE(binary.Close());
    ParsedFile read(ReadFile(binary.path));
    ASSERT_TRUE(read.ok) << Description(read.parser);
    XJF2DPlotSeriesBlock* block = read.Block<XJF2DPlotSeriesBlock>(XJF_BLOCK_2DPLOTSERIES, 1);
    ASSERT_NE(block, nullptr);
    // The points have to be loaded while the block still uses the binary parser, before SetParser
    // points it at the text writer.
    ASSERT_TRUE(block->ReadBlock()) << Description(*block);

    Writer text(kText);
    block->SetParser(&text.parser);
    const bool written = block->WriteBlock();
    // The block gets its own parser back before an assertion can leave the test. text is destroyed
    // before read, so the block must not be left pointing at text.parser.
    block->SetParser(&read.parser);
    ASSERT_TRUE(written) << Description(*block);
    ASSERT_TRUE(text.Close());
    ParsedFile copy(ReadFile(text.path));
    ASSERT_TRUE(copy.ok) << Description(copy.parser);
    ExpectSeries(copy.Block<XJF2DPlotSeriesBlock>(XJF_BLOCK_2DPLOTSERIES, 1));
}
} // namespace test_xjf_plot_values
