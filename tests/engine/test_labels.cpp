// Labels, the label drawer's store and the tick numbers the draw context
// makes, all without a GL context.
#include "XJODrawContext.h"
#include "XJODrawPrimitives.h"
#include "XJOLabel.h"
#include "XJOLabelDrawer.h"
#include "XJOMeasureStyle.h"
#include "XJOTolerance.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace test_labels
{

// Writing and reading a colour treat a bad index differently: a write outside the range is
// dropped, while a read falls back to the text colour at index 0. The test walks through defaults,
// indexed colours, byte colours, then copying and resetting.
TEST(Label, DefaultsAndColourIndices)
{
    XJLabel label;
    EXPECT_TRUE(label.GetText().IsEmpty());
    EXPECT_FALSE(label.HasAttachmentPoint());
    EXPECT_FALSE(label.IsVisible());
    const XJLabelStyle& s = label.GetStyle();
    EXPECT_TRUE(s.showBox);
    EXPECT_TRUE(s.showPoint);
    EXPECT_EQ(3, s.pointSize);
    EXPECT_FLOAT_EQ(0.8f, s.boxColor[2]);
    EXPECT_FLOAT_EQ(1.0f, s.pointColor[0]);
    EXPECT_FLOAT_EQ(0.0f, s.pointColor[1]);

    // Indices 4 and -1 must leave the text colour alone, so index 0 still reads no red after both
    // writes. Index 1 reads 1 because the default point colour is already red.
    const float red[4] = {1, 0, 0, 1};
    label.SetColor(4, red);
    label.SetColor(-1, red);
    EXPECT_FLOAT_EQ(0.0f, label.GetColor(0)[0]);
    EXPECT_FLOAT_EQ(1.0f, label.GetColor(1)[0]);
    EXPECT_FLOAT_EQ(0.0f, label.GetColor(2)[0]);
    // Any other index reads the text colour.
    label.SetColor(0, red);
    EXPECT_FLOAT_EQ(1.0f, label.GetColor(4)[0]);
    EXPECT_FLOAT_EQ(1.0f, label.GetColor(-3)[0]);
    // Byte components are scaled by 1/255, so 255 becomes 1.0 and 51 becomes 0.2. The alpha is not
    // part of the array but the separate last argument, here 0.
    const unsigned char rgb[3] = {0, 255, 51};
    label.SetColor(2, rgb, 0);
    EXPECT_FLOAT_EQ(1.0f, label.GetColor(2)[1]);
    EXPECT_FLOAT_EQ(0.2f, label.GetColor(2)[2]);
    EXPECT_FLOAT_EQ(0.0f, label.GetColor(2)[3]);

    label.SetText("a\nb");
    label.SetAttachmentPoint(1, 2, 3);
    label.SetVisible(true);
    // The copy has to carry the text with its line break, the attachment point and the visibility,
    // not just the style.
    XJLabel copy(label);
    EXPECT_STREQ("a\nb", ~copy.GetText());
    EXPECT_TRUE(copy.HasAttachmentPoint());
    EXPECT_TRUE(copy.IsVisible());
    // Colour 0 was set to red above and copied along, so reading 0 here shows that Reset restores
    // the colours as well as dropping the attachment point.
    copy.Reset();
    EXPECT_FALSE(copy.HasAttachmentPoint());
    EXPECT_FLOAT_EQ(0.0f, copy.GetColor(0)[0]);
}

// Labels are transformed by the model matrix that is set when they are added, and stored in world
// coordinates. Changing the matrix or the caller's label later has no effect on what is stored.
TEST(LabelDrawer, StoresCopiesInWorldCoordinates)
{
    XJDrawContext dc;
    XJLabelDrawer* drawer = dc.GetLabelDrawer();
    ASSERT_NE(nullptr, drawer);
    EXPECT_EQ(0, drawer->GetNumLabels());
    EXPECT_TRUE(drawer->DrawAll()); // nothing to draw, no GL needed

    XJLabel label("x");
    label.SetPosition(1, 0, 0);
    EXPECT_TRUE(dc.AddLabel(label));
    label.SetPosition(5, 5, 5); // the stored copy does not follow
    XJMatrix4 model;
    model.SetIdentity();
    // Elements 12 to 14 hold the translation. The second label is therefore stored at 5 + 10 = 15
    // in x, and its attachment point (0, 1, 0) becomes (10, 1, 0).
    model.m[12] = 10.0f; // move by 10 in x
    dc.SetModelMatrix(&model);
    label.SetAttachmentPoint(0, 1, 0);
    EXPECT_TRUE(drawer->AddLabel(label));
    // A null matrix ends the shift, so the text added next stays at (1, 2, 3).
    dc.SetModelMatrix(nullptr);
    EXPECT_TRUE(drawer->AddText("t", 1, 2, 3));

    // The label added through the context and the two added through the drawer land in one store,
    // in the order of the calls. The count is asserted because GetLabel returns null outside 0 to
    // 2 and the next lines dereference it.
    ASSERT_EQ(3, drawer->GetNumLabels());
    EXPECT_EQ(XJVector(1, 0, 0), drawer->GetLabel(0)->GetPosition());
    EXPECT_EQ(XJVector(15, 5, 5), drawer->GetLabel(1)->GetPosition());
    EXPECT_EQ(XJVector(10, 1, 0), drawer->GetLabel(1)->GetAttachmentPoint());
    EXPECT_EQ(XJVector(1, 2, 3), drawer->GetLabel(2)->GetPosition());
    EXPECT_EQ(nullptr, drawer->GetLabel(3));
    EXPECT_EQ(nullptr, drawer->GetLabel(-1));

    XJLabelStyle style;
    style.font = 5;
    drawer->SetStyle(style);
    ASSERT_NE(nullptr, drawer->GetStyle());
    EXPECT_EQ(5, drawer->GetStyle()->font);
    // Without a style of its own the drawer returns null, so callers have to check GetStyle before
    // reading from it.
    drawer->ClearStyle();
    EXPECT_EQ(nullptr, drawer->GetStyle());
    dc.ClearLabels();
    EXPECT_EQ(0, drawer->GetNumLabels());
}

TEST(LabelDrawer, TextAndNumbersTakeTheColour)
{
    XJDrawContext dc;
    dc.SetNumberFormat("%.2f");
    // Three bytes carry no alpha; the label gets 1.0 for it, as checked below.
    const unsigned char green[3] = {0, 255, 0};
    dc.AddNumber(XJVector(1, 1, 1), green, 2.5f);
    // A null colour is allowed. The text then reads 0 in green, so the colour of the number added
    // before does not carry over.
    dc.AddTextXYZ("hello", nullptr, 0, 0, 7);
    XJLabelDrawer* drawer = dc.GetLabelDrawer();
    ASSERT_EQ(2, drawer->GetNumLabels());
    EXPECT_STREQ("2.50", ~drawer->GetLabel(0)->GetText());
    EXPECT_FLOAT_EQ(1.0f, drawer->GetLabel(0)->GetColor(0)[1]);
    EXPECT_FLOAT_EQ(1.0f, drawer->GetLabel(0)->GetColor(0)[3]);
    EXPECT_STREQ("hello", ~drawer->GetLabel(1)->GetText());
    EXPECT_FLOAT_EQ(0.0f, drawer->GetLabel(1)->GetColor(0)[1]);
    EXPECT_EQ(XJVector(0, 0, 7), drawer->GetLabel(1)->GetPosition());
}

// A format is kept only if it holds exactly one floating point conversion; an escaped percent sign
// may stand beside it. Anything else would make printf read arguments of the wrong type or number,
// or print no value, so the context stores %g instead.
TEST(LabelDrawer, NumberFormatsThatPrintfWouldMisreadFallBackToG)
{
    struct Case
    {
        const char* format;
        const char* kept; // what the context holds afterwards
        const char* text; // what a number label reads
    } cases[] = {
        {"%.2f", "%.2f", "2.50"}, {"%5.1e%%", "%5.1e%%", "2.5e+00%"},
        {"%s", "%g", "2.5"},      {"%d", "%g", "2.5"},
        {"%g %g", "%g", "2.5"},   {"%n", "%g", "2.5"},
        {"%", "%g", "2.5"},       {"no number", "%g", "2.5"},
    };
    for (const Case& c : cases)
    {
        // A new context for each case keeps the label count at one and lets no earlier format show
        // through.
        XJDrawContext dc;
        dc.SetNumberFormat(c.format);
        EXPECT_STREQ(c.kept, ~dc.GetNumberFormat()) << c.format;
        const unsigned char white[3] = {255, 255, 255};
        dc.AddNumber(XJVector(0, 0, 0), white, 2.5f);
        ASSERT_EQ(1, dc.GetLabelDrawer()->GetNumLabels());
        EXPECT_STREQ(c.text, ~dc.GetLabelDrawer()->GetLabel(0)->GetText()) << c.format;
    }
}

// The step is rounded up to the next 1, 2 or 5 times a power of ten: 0.3 gives 0.5, 2.1 gives 5
// and 11 gives 20. Values that are already such a step stay, while zero and negative input give 0.
TEST(NumberSteps, NiceStepAndIntQuotient)
{
    struct Row
    {
        float value, step;
    };
    const Row rows[] = {{2.0f, 2.0f},  {1.0f, 1.0f},    {0.1f, 0.1f}, {0.3f, 0.5f},
                        {7.0f, 10.0f}, {11.0f, 20.0f},  {2.1f, 5.0f}, {0.0f, 0.0f},
                        {-3.0f, 0.0f}, {450.0f, 500.0f}};
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(r.step, XJNiceStep(r.value)) << r.value;
    EXPECT_EQ(0.0f, XJNiceStep(std::nanf("")));
    // The quotient is cut toward zero: -1.5 gives -1 and 3.16 gives 3.
    EXPECT_EQ(-1, XJIntQuotient(-3.0f, 2.0f));
    EXPECT_EQ(0, XJIntQuotient(0.5f, 2.0f));
    EXPECT_EQ(3, XJIntQuotient(7.9f, 2.5f));
    // A zero divisor, or a quotient too large for an int such as 1e50, gives INT_MAX; converting
    // such a float directly would be undefined.
    EXPECT_EQ(INT_MAX, XJIntQuotient(1.0f, 0.0f));
    EXPECT_EQ(INT_MAX, XJIntQuotient(1.0f, 1e-31f));
    EXPECT_EQ(INT_MAX, XJIntQuotient(1e30f, 1e-20f));
}

// Text and position are copied out because the labels belong to a context that ends with the call
// to Ticks.
struct Tick
{
    std::string text;
    float x;
};

// Numbers a line along x from the origin and returns its labels. With the defaults the values run
// from start to start + 10, and 10 / 5 gives a step of 2. A refused line comes back as the single
// entry "false", which keeps it apart from a success without labels.
std::vector<Tick> Ticks(float start, bool skipZero, float length = 10.0f, int count = 5,
                        float valuePerLength = 1.0f)
{
    XJDrawContext dc;
    const unsigned char white[3] = {255, 255, 255};
    const bool ok = dc.AddAxisNumbers(XJVector(0, 0, 0), XJVector(length, 0, 0), white, count, "%g",
                                      start, valuePerLength, skipZero);
    std::vector<Tick> ticks;
    if (!ok)
        return {{"false", 0.0f}};
    XJLabelDrawer* drawer = dc.GetLabelDrawer();
    for (int i = 0; i < drawer->GetNumLabels(); ++i)
    {
        const XJLabel* l = drawer->GetLabel(i);
        ticks.push_back({~l->GetText(), l->GetPosition().x});
        EXPECT_FALSE(l->GetStyle().showBox);
        EXPECT_TRUE(l->GetStyle().showPoint);
        EXPECT_EQ(3, l->GetStyle().pointSize);
        EXPECT_FLOAT_EQ(1.0f, l->GetColor(3)[0]);
    }
    return ticks;
}

TEST(AxisNumbers, LabelsAlongTheLine)
{
    // Labels sit at 0, 2, 4, 6 and 8; the end value 10 gets none. Each text begins with a space.
    std::vector<Tick> t = Ticks(0.0f, false);
    ASSERT_EQ(5u, t.size());
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(" " + std::to_string(2 * i), t[i].text);
        EXPECT_NEAR(2.0f * i, t[i].x, 1e-4f);
    }
    t = Ticks(0.0f, true);
    ASSERT_EQ(4u, t.size());
    EXPECT_EQ(" 2", t[0].text);

    // Ticks fall on multiples of the step, not on the start value. From 0.5 the first multiple of
    // 2 is 2, which lies 1.5 along the line.
    t = Ticks(0.5f, false);
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(" 2", t[0].text);
    EXPECT_NEAR(1.5f, t[0].x, 1e-4f);

    // From -3 the first multiple is -2, one unit along, and the next is 0.
    t = Ticks(-3.0f, false);
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(" -2", t[0].text);
    EXPECT_NEAR(1.0f, t[0].x, 1e-4f);
    // The zero in the middle prints as 0, not as a rounding rest.
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(" 0", t[1].text);
}

TEST(AxisNumbers, DegenerateLinesAndSteps)
{
    // A line without length is refused outright, unlike the cases below, which succeed with no
    // labels.
    std::vector<Tick> t = Ticks(0.0f, false, 0.0f);
    ASSERT_EQ(1u, t.size());
    EXPECT_EQ("false", t[0].text);
    // Spans so small that the step is (nearly) zero end without labels
    // instead of labelling one place for ever.
    t = Ticks(0.0f, false, 10.0f, 5, 1e-31f);
    EXPECT_TRUE(t.empty());
    t = Ticks(0.0f, false, 10.0f, 5, 0.0f);
    EXPECT_TRUE(t.empty());
    t = Ticks(3.0f, false, 10.0f, 5, 0.0f);
    EXPECT_TRUE(t.empty());
    // No ticks asked for: no step, no labels.
    t = Ticks(0.0f, false, 10.0f, 0);
    EXPECT_TRUE(t.empty());
}

// Types 100 to 125 are single letters. From 126 on there are two, with type = 126 + 26 * first +
// second: 152 is 126 + 26, hence BA, and 801 is 126 + 675, hence ZZ.
TEST(PlotSymbol, LetterCodes)
{
    struct Row
    {
        int type;
        const char* letters;
    };
    const Row rows[] = {{100, "A"},  {125, "Z"},  {126, "AA"}, {127, "AB"},
                        {151, "AZ"}, {152, "BA"}, {801, "ZZ"}};
    for (const Row& r : rows)
    {
        // Two letters and the terminator fit exactly.
        char out[3];
        ASSERT_TRUE(XJPlotSymbolLetters(r.type, out)) << r.type;
        EXPECT_STREQ(r.letters, out) << r.type;
    }
    char out[3];
    EXPECT_FALSE(XJPlotSymbolLetters(11, out));
    EXPECT_FALSE(XJPlotSymbolLetters(99, out));
    EXPECT_FALSE(XJPlotSymbolLetters(802, out));
    // A refused type still leaves an empty string, so the uninitialised buffer can be read after a
    // failure.
    EXPECT_EQ('\0', out[0]);
}

TEST(MeasureStyles, Defaults)
{
    XJDistanceMeasureStyle d;
    EXPECT_TRUE(d.showPoints);
    EXPECT_FALSE(d.showLabel);
    EXPECT_EQ(192, d.firstPointColor[0]);
    EXPECT_EQ(255, d.lineColor[2]);
    EXPECT_TRUE(d.text.IsBlank());
    XJAngleMeasureStyle a;
    EXPECT_TRUE(a.showLabel);
    EXPECT_TRUE(a.degrees);
    EXPECT_EQ(0, a.arcColor[1]);
    EXPECT_EQ(255, a.arcColor[2]);
    EXPECT_FLOAT_EQ(33.33f, a.arcRadius);
    // Both fields are moved off their defaults first, so the checks after SetDefaults show a real
    // reset.
    a.arcRadius = 50.0f;
    a.prefix = "p";
    a.SetDefaults();
    EXPECT_FLOAT_EQ(33.33f, a.arcRadius);
    EXPECT_TRUE(a.prefix.IsEmpty());
}

} // namespace test_labels
