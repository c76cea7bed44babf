// A frame set of one frame holding one part: a single quad on the given
// four corners, its boxes as generation leaves them. Views under test take
// it with AddFrameSet.
#ifndef ONEQUADFRAMESET_H
#define ONEQUADFRAMESET_H

#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOIFS.h"
#include "XJOPart.h"

#include <vector>

namespace one_quad_frame_set
{
inline XJFrameSet* MakeOneQuadFrameSet(const std::vector<XJVector>& corners)
{
    XJFrameSet* frameSet = new XJFrameSet;
    frameSet->SetNumFrames(1);
    XJFrame* frame = new XJFrame;
    frame->SetFrameSet(frameSet);
    frameSet->SetFrame(0, frame);
    XJPartIFS* ifs = new XJPartIFS;
    const int quad[4] = {0, 1, 2, 3};
    ifs->AddGrowPolygon(quad, 4, 0);
    ifs->ComputeNumNodesPerPolygon();
    XJNodes* nodes = new XJNodes;
    for (const XJVector& p : corners)
        nodes->AddNode(p);
    XJDisplayNodes* display = new XJDisplayNodes;
    display->SetNodes(nodes);
    XJPart* part = new XJPart(XJPart::kFEMPart);
    part->SetPartIFS(ifs);
    part->SetDisplayNodes(display);
    frame->SetNumParts(1);
    frame->SetPart(0, part);
    part->SetID(0);
    part->SetFrame(frame);
    frameSet->SetNumPartAttributes(1);
    part->UpdateBoundingBoxes(true, true, false);
    frameSet->RefreshCachedBoundingBoxes(true);
    return frameSet;
}
} // namespace one_quad_frame_set

#endif
