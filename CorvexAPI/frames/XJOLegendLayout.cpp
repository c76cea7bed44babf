// Automatic placement of colour legends: stacked in one or two columns at
// the left and right view edges.
#include "XJOColorLegend.h"
#include "XJODrawContext.h"
#include "XJOFrameSet.h"

#include <algorithm>

// Computes place and size of legend i out of n, in pixels from the lower left corner. False comes
// back for bad arguments with the outputs untouched, and also for bars that would be too short,
// with the outputs filled in.
bool XJFrameSet::ComputeLegendLayout(XJDrawContext* dc, int i, int n, float position[2],
                                     float size[2], bool* onLeft,
                                     const XJLegendLayoutView* view) const
{
    if (!dc || n <= 0 || i < 0 || i >= n)
        return false;
    const int minRows = m_attributes.m_iMinNumLegendRows;
    int m;
    int row;
    bool left;
    if (m_attributes.m_bLegendsLeftSideOnly)
    {
        m = std::max(minRows, n);
        left = true;
        row = i;
    }
    else
    {
        // Half the legends, rounded up: five need three rows.
        m = std::max(minRows, (n + 1) / 2);
        // Without a minimum row count the legends alternate, 0, 2, 4 left and 1, 3 right. With a
        // minimum of 4, the left column takes 0 to 3 first and legend 4 starts the right one.
        if (minRows <= 1)
        {
            left = (i % 2) == 0;
            row = i / 2;
        }
        else
        {
            left = i < m;
            row = i % m;
        }
    }
    float top = m_fLegendTopMargin;
    float bottom = m_fLegendBottomMargin;
    if (view && view->showFixedAxisCross)
        bottom = float(view->axisCrossHeight) + 20.0f;
    if (view && view->navigationCubeEnabled)
    {
        const float cube = float(view->navigationCubeHeight + view->navigationCubeOffsetY) + 10.0f;
        const int anchor = view->navigationCubeAnchor;
        // The cube displaces only the column in its own corner, and there replaces any margin set
        // above, including that of the axis cross.
        if ((left && anchor == 0) || (!left && anchor == 1))
            top = cube;
        if ((left && anchor == 2) || (!left && anchor == 3))
            bottom = cube;
    }
    const XJIntPair viewport = dc->GetViewportSize();
    float available = float(viewport.second) - top - bottom;
    if (view && view->titleHeight > 0.0f)
        available -= view->titleHeight;
    // The rows share what 25 pixel gaps leave: 575 pixels and 3 rows give (575 - 50) / 3 = 175,
    // and a width of 17.5.
    const float height = (available - float(m - 1) * 25.0f) / float(m);
    const float width = std::min(25.0f, std::max(12.0f, height / 10.0f));
    // Measured upwards, so row 0 gets the largest offset and ends up on top.
    position[1] = height * float(m - row - 1) + bottom + 25.0f * float(m - row - 1);
    position[0] = left ? 15.0f : float(viewport.first) - 15.0f - width;
    size[0] = width;
    size[1] = height;
    if (onLeft)
        *onLeft = left;
    return height >= XJColorLegend::kMinBarHeight;
}
