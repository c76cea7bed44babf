// One FEM part as the only part of a frame of its own frame set, made of the
// elements, face set and nodes a test builds: part identity model 3, state
// 4, geometry 1, part 2, and ID 0. The frame is not in the set; whoever
// keeps the fixture deletes it, or hands it to the set.
#ifndef ONEFEMPARTFRAME_H
#define ONEFEMPARTFRAME_H

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJORef.h"

namespace one_fem_part_frame
{
enum Options
{
    kPlain = 0,
    // The part's matrix translates it by +10 in x, and part attributes of
    // the frame set apply it.
    kShifted = 1,
    // The part's boxes are computed before it goes into the frame.
    kBoxes = 2,
};

struct OneFEMPartFrame
{
    XJRef<XJFrameSet> frameSet;
    XJFrame* frame = nullptr;
    XJFrameSetPartAttributes* attributes = nullptr; // with kShifted only
    XJPart* part = nullptr;
    XJRef<XJDataFEMPart> dataPart;

    void Make(XJDataFEMElements* elements, XJPartIFS* ifs, XJNodes* nodes, int options)
    {
        frameSet.Reset(new XJFrameSet);
        if (options & kShifted)
        {
            attributes = new XJFrameSetPartAttributes;
            frameSet->AddPartAttributes(attributes);
            attributes->m_draw.m_bTransformations = true;
        }
        frame = new XJFrame;
        frame->SetFrameSet(frameSet.Get());
        dataPart.Reset(new XJDataFEMPart);
        dataPart->SetElements(elements);
        auto* display = new XJDisplayNodes;
        display->SetNodes(nodes);

        part = new XJPart(XJPart::kFEMPart);
        part->SetPartIFS(ifs);
        part->SetDisplayNodes(display);
        part->SetDataFEMPart(dataPart.Get());
        part->SetPartIdentity(XJIdQuad(3, 4, 1, 2));
        part->SetID(0);
        if (options & kShifted)
        {
            XJMatrix4 m;
            m.SetIdentity();
            m.m[12] = 10.0f;
            part->SetTransformationMatrix(&m);
        }
        if (options & kBoxes)
            part->UpdateBoundingBoxes(true, true, true);
        frame->SetNumParts(1);
        frame->SetPart(0, part);
        part->SetFrame(frame);
    }
};
} // namespace one_fem_part_frame

#endif
