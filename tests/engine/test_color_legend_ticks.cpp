// Tick marks and label texts of an interpolated colour legend.
#include "XJOColorLegend.h"
#include "XJODrawContext.h"
#include "XJONumericArrays.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_color_legend_ticks
{

// Returns the tick values in the order the legend computes them. The step is zeroed first, so a
// refused computation gives an empty list and a step of 0.
std::vector<float> Ticks(float min, float max, int maxTicks, float* step)
{
    XJColorLegend legend;
    legend.SetRange(XJFloatRange(min, max), false);
    legend.SetMaxNumTickMarks(maxTicks);
    XJFloatArray values;
    *step = 0.0f;
    if (!legend.ComputeTickMarkValues(values, step))
        return {};
    return std::vector<float>(values.GetData(), values.GetData() + values.GetNumItems());
}

TEST(ColorLegendTicks, NiceStepsAndTickValues)
{
    struct Case
    {
        // The step is the range divided by the tick limit, rounded up to a nice number: 4 / 10 =
        // 0.4 becomes 0.5. Ticks on the maximum are left out. When the range spans zero, the list
        // starts at 0 and goes up, and the negative ticks follow.
        float min, max;
        int maxTicks;
        float step;
        std::vector<float> ticks;
    } cases[] = {
        {0.0f, 8.0f, 4, 2.0f, {0.0f, 2.0f, 4.0f, 6.0f}},
        // 1/10 in single precision lies just above 0.1: the step is 0.2.
        {0.0f, 1.0f, 10, 0.2f, {0.0f, 0.2f, 0.4f, 0.6f, 0.8f}},
        // 3 is within 0.3 of a step of the minimum and is skipped.
        {3.0f, 7.0f, 10, 0.5f, {3.5f, 4.0f, 4.5f, 5.0f, 5.5f, 6.0f, 6.5f}},
        {-5.0f, 5.0f, 10, 1.0f, {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, -4.0f, -3.0f, -2.0f, -1.0f}},
        {-7.0f, -3.0f, 10, 0.5f, {-6.5f, -6.0f, -5.5f, -5.0f, -4.5f, -4.0f, -3.5f}},
    };
    for (const Case& c : cases)
    {
        float step = 0.0f;
        const std::vector<float> ticks = Ticks(c.min, c.max, c.maxTicks, &step);
        EXPECT_FLOAT_EQ(c.step, step) << c.min << " " << c.max;
        // The loop below indexes both lists by one size, so a mismatch has to end the test here.
        ASSERT_EQ(c.ticks.size(), ticks.size()) << c.min << " " << c.max;
        for (size_t i = 0; i < ticks.size(); ++i)
            EXPECT_NEAR(c.ticks[i], ticks[i], 1e-5f) << c.min << " " << c.max << " #" << i;
    }
}

TEST(ColorLegendTicks, NiceStep)
{
    EXPECT_FLOAT_EQ(0.0f, XJColorLegend::NiceStep(0.0f));
    EXPECT_FLOAT_EQ(0.0f, XJColorLegend::NiceStep(-3.0f));
    EXPECT_FLOAT_EQ(1.0f, XJColorLegend::NiceStep(1.0f));
    // Steps are rounded up to 1, 2, 5 or 10 times a power of ten, which keeps the number of ticks
    // within the limit: 123 becomes 200.
    EXPECT_FLOAT_EQ(5.0f, XJColorLegend::NiceStep(2.5f));
    EXPECT_FLOAT_EQ(10.0f, XJColorLegend::NiceStep(7.0f));
    EXPECT_FLOAT_EQ(200.0f, XJColorLegend::NiceStep(123.0f));
}

TEST(ColorLegendTicks, LabelTextUsesTheNumberFormatSafely)
{
    XJColorLegend legend;
    XJDrawContext dc;
    // Offset 0 and factor 1, so the text shows the value itself.
    legend.SetScaling(0.0f, 1.0f);
    struct Case
    {
        const char* format;
        float value;
        // Formatting a number with %s would read it as a pointer, and a second conversion would
        // read an argument that was not passed. An escaped percent sign is not a conversion, so
        // the last format is used as given.
        const char* text;
    } cases[] = {
        {"%.2f", 1.5f, "1.50 "},      {"%.3e", 1e-35f, "0.000e+00 "}, // zero within the zero test
        {"%s", 2.0f, "2 "},    // a format that reads a string is refused
        {"%g %g", 2.0f, "2 "}, // as is one with two conversions
        {"%5.1f%%", 2.0f, "  2.0% "},
    };
    for (const Case& c : cases)
    {
        dc.SetNumberFormat(XJString(c.format));
        EXPECT_STREQ(c.text, ~legend.FormatValue(c.value, &dc, "")) << c.format;
    }
}

} // namespace test_color_legend_ticks
