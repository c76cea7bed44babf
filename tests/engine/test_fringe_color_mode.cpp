// What the parts show as fringes decides which of the frame set's
// automatically placed legends are drawn.
#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJORef.h"

#include <gtest/gtest.h>

namespace test_fringe_color_mode
{

TEST(FringeColorMode, TableOfFringeTypes)
{
    struct Case
    {
        int type;
        bool drawFringes;
        int itemColorSource;
        bool fringeResult;
        int expected;
    };
    const Case cases[] = {
        {2, false, 2, true, 1},  // item colours, even without fringe colours
        {0, true, 2, true, 0},   // result fringes
        {1, true, 2, false, 0},  // node-averaged result fringes
        {0, false, 2, true, 2},  // fringe colours off
        {3, true, 0, true, 1},   // automatic with an item-colour source
        {3, true, 2, true, 0},   // automatic without one, with a fringe result
        {3, true, 2, false, 2},  // automatic with nothing to show
        {4, true, 2, true, 2},   // none
    };
    for (const Case& c : cases)
    {
        const XJRef<XJFrameSet> fsRef(new XJFrameSet);
        XJFrameSet* fs = fsRef.Get();
        EXPECT_EQ(2, fs->GetFringeColorMode()); // no records
        XJFrameSetPartAttributes* a = new XJFrameSetPartAttributes;
        fs->AddPartAttributes(a);
        a->m_fringes.m_iFringesType = c.type;
        a->m_fringes.m_bDrawFringeColors = c.drawFringes;
        fs->GetFrameGenerator()->SetItemColorSource(c.itemColorSource);
        if (c.fringeResult)
            fs->GetFrameGenerator()->SetFringeResultID(XJResultID(1, 0));
        EXPECT_EQ(c.expected, fs->GetFringeColorMode()) << c.type << " " << c.drawFringes;
    }
}

TEST(FringeColorMode, ItemLegendWithItemColoursPartLegendWithoutFringes)
{
    const XJRef<XJFrameSet> fsRef(new XJFrameSet);
    XJFrameSet* fs = fsRef.Get();
    XJFrameSetPartAttributes* a = new XJFrameSetPartAttributes;
    fs->AddPartAttributes(a);
    XJColorLegend* legends[2];
    for (int type : {XJColorLegend::kItemLegend, XJColorLegend::kPartLegend})
    {
        XJColorLegend* legend = new XJColorLegend;
        legend->SetLegendType(type);
        legend->SetRange(XJFloatRange(0.0f, 1.0f), false);
        legend->UpdateColorTables();
        fs->GetColorLegendHandler()->AddLegend(legend);
        legends[type == XJColorLegend::kItemLegend ? 0 : 1] = legend;
    }
    XJOArray<XJColorLegend*> list;
    fs->GetLegendsToDraw(list);
    ASSERT_EQ(1, list.GetNumItems());
    EXPECT_EQ(legends[1], list[0]);
    a->m_fringes.m_iFringesType = 2;
    fs->GetLegendsToDraw(list);
    ASSERT_EQ(1, list.GetNumItems());
    EXPECT_EQ(legends[0], list[0]);
}

} // namespace test_fringe_color_mode
