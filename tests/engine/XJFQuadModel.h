// A model of one quad (node block 1, element block 2, geometry 1) that
// makes an XJF file open, for tests whose files are about other blocks.
#pragma once

#include "XJOXJFElementBlock.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"
#include "XJOXJFStepBlocks.h"

namespace XJFQuadModel
{
inline bool WriteQuadModel(XJFParser& parser)
{
    XJFNodeBlock nodes(&parser, 1);
    const float xyz[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    XJFElementBlock elements(&parser, 2);
    elements.SetNodeBlockID(1);
    elements.SetPartID(1);
    elements.SetNodeMapping(XJFElementBlock::kMapNodeIndices);
    const int quad[4] = {0, 1, 2, 3};
    const int ids[1] = {1};
    XJFCorvexGeometryBlock geo(&parser, 1);
    XJFGeometryStep* step = new XJFGeometryStep;
    step->m_iStepNumber = 1;
    step->m_iState = 1;
    step->m_elementBlockIDs.Add(2);
    return nodes.SetNodes(xyz, 4, nullptr) && nodes.WriteBlock() &&
           elements.AddElements(XJET_Quad, quad, 1, ids, -1, -1) && elements.WriteBlock() &&
           geo.AddStep(step) && geo.WriteBlock();
}
} // namespace XJFQuadModel
