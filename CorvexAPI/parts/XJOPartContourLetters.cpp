// Level letters on contour lines: "A" for the legend's first level, "B" for
// the second and so on, spread over the segments of each level so that
// about five of them carry a letter.
#include "XJOPart.h"

#include "XJOColorLegend.h"
#include "XJODrawContext.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOLabel.h"
#include "XJONumericArrays.h"
#include "XJOVectorArrays.h"

#include <vector>

int XJPart::DrawContourLetters(XJDrawContext* dc, const XJVectorArray& vertices,
                               const XJFloatArray& values, const XJColorLegend* legend)
{
    const XJFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!dc || !legend || !attributes || !attributes->m_fringes.m_bContourLabels)
        return 0;
    const int numLevels = legend->GetNumLevels();
    const int segments = vertices.GetNumItems() / 2;
    if (numLevels <= 0 || segments <= 0)
        return 0;
    std::vector<int> levelOf(size_t(segments), -1);
    std::vector<int> perLevel(size_t(numLevels), 0);
    for (int s = 0; s < segments && s < values.GetNumItems(); ++s)
    {
        int level = -1;
        if (legend->FindLevel(values[s], nullptr, &level) && level >= 0 && level < numLevels)
        {
            levelOf[size_t(s)] = level;
            ++perLevel[size_t(level)];
        }
    }
    std::vector<int> running(size_t(numLevels), 0);
    const unsigned char black[3] = {0, 0, 0};
    int added = 0;
    for (int s = 0; s < segments; ++s)
    {
        const int level = levelOf[size_t(s)];
        if (level < 0)
            continue;
        const int count = ++running[size_t(level)];
        const int total = perLevel[size_t(level)];
        if (total >= 5 && count % (total / 5) != 0)
            continue;
        // Letters run out after "Z"; later levels keep the character the
        // format gives them.
        XJLabel label(XJString::Format("%c", char('A' + level)));
        label.SetPosition(vertices[2 * s]);
        label.SetColor(0, black, 255);
        if (dc->AddLabel(label))
            ++added;
    }
    return added;
}
