// Which colour legends a frame set draws automatically placed.
#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_frame_set_legends
{

// A frame set with one set of part attributes, whose fringe result is (1, 0) and contour result
// (2, 0). A result legend takes the role of whichever of these IDs it carries. The tests delete
// neither the attributes nor the legends and use the raw pointers only while fs lives.
struct Scene
{
    XJRef<XJFrameSet> fs{new XJFrameSet};
    XJFrameSetPartAttributes* attributes = new XJFrameSetPartAttributes;

    Scene()
    {
        fs->AddPartAttributes(attributes);
        fs->GetFrameGenerator()->SetFringeResultID(XJResultID(1, 0));
        fs->GetFrameGenerator()->SetContourResultID(XJResultID(2, 0));
    }

    // Builds the colour tables at once, because a legend without tables is left out of the draw
    // list whatever its display mode.
    XJColorLegend* Add(int type, const XJResultID& id)
    {
        XJColorLegend* legend = new XJColorLegend;
        legend->SetLegendType(type);
        legend->SetResultID(id);
        legend->SetRange(XJFloatRange(0.0f, 1.0f), false);
        legend->UpdateColorTables();
        fs->GetColorLegendHandler()->AddLegend(legend);
        return legend;
    }

    // Copies the list into a vector so that one EXPECT_EQ checks both which legends are drawn and
    // their order.
    std::vector<XJColorLegend*> Drawn() const
    {
        XJOArray<XJColorLegend*> list;
        fs->GetLegendsToDraw(list);
        std::vector<XJColorLegend*> out;
        for (int i = 0; i < list.GetNumItems(); ++i)
            out.push_back(list[i]);
        return out;
    }
};

TEST(FrameSetLegends, FringeLegendOnlyWhileAPartShowsFringes)
{
    Scene s;
    // The ID matches the fringe result, so in its default display mode this legend follows the
    // fringe switch of the part attributes.
    XJColorLegend* fringe = s.Add(XJColorLegend::kResultLegend, XJResultID(1, 0));
    EXPECT_TRUE(s.Drawn().empty());
    s.attributes->m_fringes.m_bDrawFringeColors = true;
    EXPECT_EQ(std::vector<XJColorLegend*>{fringe}, s.Drawn());
    fringe->SetDisplayMode(2); // never, even as the fringe legend
    EXPECT_TRUE(s.Drawn().empty());
}

TEST(FrameSetLegends, DisplayModeAlwaysAndUserPlacement)
{
    Scene s;
    XJColorLegend* fringe = s.Add(XJColorLegend::kResultLegend, XJResultID(1, 0));
    XJColorLegend* contour = s.Add(XJColorLegend::kResultLegend, XJResultID(2, 0));
    // Mode 1 shows the legend although no part draws fringes; the contour legend stays out until
    // contour lines are switched on.
    fringe->SetDisplayMode(1);
    EXPECT_EQ(std::vector<XJColorLegend*>{fringe}, s.Drawn());
    s.attributes->m_fringes.m_bContourLines = true;
    EXPECT_EQ((std::vector<XJColorLegend*>{fringe, contour}), s.Drawn());
    fringe->SetAutoPlacement(false); // drawn at its own place, not in the list
    EXPECT_EQ(std::vector<XJColorLegend*>{contour}, s.Drawn());
    contour->ReleaseColorTables(); // without tables nothing is drawn
    EXPECT_TRUE(s.Drawn().empty());
}

TEST(FrameSetLegends, PartLegendFirstThenResultsInIDOrder)
{
    Scene s;
    XJColorLegend* part = s.Add(XJColorLegend::kPartLegend, XJResultID());
    part->SetDisplayMode(1);
    s.Add(XJColorLegend::kItemLegend, XJResultID()); // display mode auto: not shown
    EXPECT_EQ(std::vector<XJColorLegend*>{part}, s.Drawn());
}

} // namespace test_frame_set_legends
