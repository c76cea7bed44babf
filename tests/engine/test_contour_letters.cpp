// Level letters on contour lines: which segments carry them and the letter
// of each level.
#include "XJOColorLegend.h"
#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOLabel.h"
#include "XJOLabelDrawer.h"
#include "XJONumericArrays.h"
#include "XJOPart.h"
#include "XJOVectorArrays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test_contour_letters
{

// A frame set holding one frame with one FEM part and its attributes, plus the legend and draw
// context that the letters are drawn with. The struct retains and releases only the frame set; the
// frame, part and attributes are handed to it and get no release of their own here.
struct Scene
{
    XJFrameSet* fs = new XJFrameSet;
    XJFrame* frame = new XJFrame;
    XJPart* part = new XJPart(XJPart::kFEMPart);
    XJFrameSetPartAttributes* attributes = new XJFrameSetPartAttributes;
    XJColorLegend legend;
    XJDrawContext dc;

    Scene()
    {
        XJRefCountClass::Retain(fs);
        fs->SetNumFrames(1);
        fs->SetFrame(0, frame);
        frame->SetNumParts(1);
        frame->SetPart(0, part);
        fs->AddPartAttributes(attributes);
        attributes->m_fringes.m_bContourLabels = true;
        // Three levels over 0 to 3 put the values 0.5 and 2.5 two levels apart, while 9.0 falls in
        // none.
        legend.SetRange(XJFloatRange(0.0f, 3.0f), false);
        legend.SetNumLevels(3, true);
    }
    ~Scene() { XJRefCountClass::Release(fs); }

    // Segment s runs from (s, 0, 0) to (s, 1, 0) at the given value.
    std::vector<std::string> Letters(const std::vector<float>& levelValues)
    {
        XJVectorArray vertices;
        XJFloatArray values;
        for (size_t s = 0; s < levelValues.size(); ++s)
        {
            const XJVector a(float(s), 0.0f, 0.0f);
            const XJVector b(float(s), 1.0f, 0.0f);
            // Two vertices go in for each value, so segment s owns vertices 2s and 2s + 1 and
            // takes values[s].
            vertices.AddGrow(&a, 1);
            vertices.AddGrow(&b, 1);
            values.SetGrow(values.GetNumItems(), levelValues[s]);
        }
        // Letters may run several times on one scene, and labels left from the last call would be
        // counted again in this one.
        dc.ClearLabels();
        part->DrawContourLetters(&dc, vertices, values, &legend);
        std::vector<std::string> out;
        XJLabelDrawer* drawer = dc.GetLabelDrawer();
        for (int i = 0; i < drawer->GetNumLabels(); ++i)
        {
            const XJLabel* label = drawer->GetLabel(i);
            // Both ends of segment s have x = s, so the x of the label names its segment wherever
            // along it the letter sits: an A on segment 3 reads "A@3".
            out.push_back(std::string(~label->GetText()) + "@" +
                          std::to_string(int(label->GetPosition().x)));
        }
        return out;
    }
};

TEST(ContourLetters, TwelveSegmentsGetEverySecondFourGetAll)
{
    Scene s;
    ASSERT_EQ(3, s.legend.GetNumLevels());
    int level = -1;
    // The level numbers are looked up instead of assumed, so the test holds whether the legend
    // counts from the low or the high end. The absolute difference at the end allows for both
    // directions too.
    ASSERT_TRUE(s.legend.FindLevel(0.5f, nullptr, &level));
    const int first = level;
    ASSERT_TRUE(s.legend.FindLevel(2.5f, nullptr, &level));
    const int third = level;
    const char a = char('A' + first);
    const char c = char('A' + third);
    std::vector<float> values(12, 0.5f);
    std::vector<std::string> expected;
    // Twelve segments carry six letters, on 1, 3, 5, 7, 9 and 11; segment 0 stays bare. The four
    // segments further down carry one each, starting at 0.
    for (int k = 1; k < 12; k += 2)
        expected.push_back(std::string(1, a) + "@" + std::to_string(k));
    EXPECT_EQ(expected, s.Letters(values));
    expected.clear();
    for (int k = 0; k < 4; ++k)
        expected.push_back(std::string(1, c) + "@" + std::to_string(k));
    EXPECT_EQ(expected, s.Letters({2.5f, 2.5f, 2.5f, 2.5f}));
    EXPECT_EQ(2, std::abs(third - first));
}

TEST(ContourLetters, NoneWithoutTheFlagLevelsOrAValueInALevel)
{
    Scene s;
    EXPECT_TRUE(s.Letters({9.0f}).empty()); // outside every level
    s.attributes->m_fringes.m_bContourLabels = false;
    EXPECT_TRUE(s.Letters({0.5f}).empty());
    // With the flag back on, the last empty result can come only from the legend having no levels.
    s.attributes->m_fringes.m_bContourLabels = true;
    s.legend.SetNumLevels(0, false);
    EXPECT_TRUE(s.Letters({0.5f}).empty());
}

} // namespace test_contour_letters
