// One part of 4 x 4 x 4 hexahedra on 0..4 with the grid generator's
// results (0 per node, 1 per element, 2 per element node), shown by the
// last frame of a frame set of the given number of frames.
#ifndef HEXBLOCKFRAME_H
#define HEXBLOCKFRAME_H

#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataState.h"
#include "XJODisplayNodes.h"
#include "XJOElementTypes.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOGridGenerator.h"
#include "XJOPart.h"
#include "XJORef.h"

namespace hex_block_frame
{
struct HexBlockFrame
{
    XJRef<XJDataState> state;
    XJDataFEMPart* data = nullptr;
    XJRef<XJFrameSet> frameSet;
    XJFrame* frame = nullptr;
    XJPart* part = nullptr;

    // False when any step fails; the members made so far stay set.
    bool Make(int numResults, int numFrames)
    {
        XJGridGenerator g;
        g.m_iNumParts = 1;
        g.m_iCellsX = g.m_iCellsY = g.m_iCellsZ = 4;
        g.m_bVaryElementType = false;
        g.m_iElementType = XJET_Hexahedron;
        g.m_iNumResults = numResults;
        g.m_box.Set(0, 0, 0, 4, 4, 4);
        state = XJRef<XJDataState>(new XJDataState);
        XJRef<XJDataFEMModel> model(new XJDataFEMModel);
        state->AddFEMModel(model.Get());
        if (!g.CreateGeometry(state.Get(), 0))
            return false;
        for (int i = 0; i < numResults; ++i)
            if (!g.CreateScalarResult(state.Get(), i, 0))
                return false;
        data = model->GetGeometry()->GetPart(0);
        frameSet = XJRef<XJFrameSet>(new XJFrameSet);
        if (!frameSet->SetNumFrames(numFrames))
            return false;
        frame = new XJFrame;
        frame->SetFrameSet(frameSet.Get());
        frameSet->SetFrame(numFrames - 1, frame);
        frameSet->SetNumPartAttributes(1);
        frame->SetDataState(state.Get());
        part = new XJPart(XJPart::kFEMPart);
        part->SetDataFEMPart(data);
        part->SetPartIdentity(state->GetPartIdentity(0, nullptr));
        XJRef<XJDisplayNodes> display(new XJDisplayNodes);
        display->SetNodes(data->GetNodes());
        part->SetDisplayNodes(display.Get());
        if (!frame->SetNumParts(1))
            return false;
        frame->SetPart(0, part);
        part->SetID(0);
        part->SetFrame(frame);
        return true;
    }
};
} // namespace hex_block_frame

#endif
