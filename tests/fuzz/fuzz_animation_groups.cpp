// Applies one input as the animation settings of a view, the way a project
// or XJF file restores them, then steps, ticks and jumps through the result
// and writes it back out. Files may name frames the view lacks, counts of
// any size and particle steps of any sign.
//
// Input, repeated until it runs out: kind (1 byte; even: the control's
// group, odd: an animation frame's group), the frame's index (1 byte, for
// frame groups), number of values (1 byte), each value as property ID
// offset (1 byte, modulo 12) and an int (4 bytes, little endian).
#include "XJOAnimation.h"
#include "XJOError.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"
#include "XJOView.h"

#include <cstddef>
#include <cstdint>

namespace FuzzAnimationGroups
{
struct Reader
{
    const uint8_t* p;
    size_t left;
    bool Byte(int& out)
    {
        if (left < 1)
            return false;
        out = *p++;
        --left;
        return true;
    }
    bool Int(int& out)
    {
        if (left < 4)
            return false;
        out = static_cast<int>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                               uint32_t(p[3]) << 24);
        p += 4;
        left -= 4;
        return true;
    }
};

void Build(XJPropertyGroupAPI& parent, Reader in)
{
    int kind = 0;
    while (in.Byte(kind))
    {
        const bool frame = (kind & 1) != 0;
        XJRef<XJPropertyGroupAPI> group(new XJPropertyGroupAPI);
        group->SetGroupType(frame ? XJAnimationFrame::kGroupType : XJAnimationControl::kGroupType);
        group->SetNumTargetIDs(frame ? 2 : 1);
        group->SetTargetID(0, 1);
        if (frame)
        {
            int index = 0;
            if (!in.Byte(index))
                return;
            group->SetTargetID(1, index - 8);
        }
        int values = 0;
        in.Byte(values);
        for (int i = 0; i < values; ++i)
        {
            int offset = 0;
            int value = 0;
            if (!in.Byte(offset) || !in.Int(value))
                break;
            group->SetInt((frame ? 3501 : 3001) + offset % 12, value, false);
        }
        parent.AddGroup(group.Get());
    }
}

XJFrameSet* FramesOf(int n, int id)
{
    XJFrameSet* frameSet = new XJFrameSet;
    frameSet->SetID(id);
    frameSet->SetNumFrames(n);
    for (int i = 0; i < n; ++i)
    {
        XJFrame* frame = new XJFrame;
        frame->SetFrameSet(frameSet);
        frameSet->SetFrame(i, frame);
    }
    return frameSet;
}
} // namespace FuzzAnimationGroups

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    XJSetErrorLogEnabled(false);
    XJRef<XJPropertyGroupAPI> tree(new XJPropertyGroupAPI);
    FuzzAnimationGroups::Build(*tree, FuzzAnimationGroups::Reader{data, size});

    XJView view(1);
    view.AddFrameSet(FuzzAnimationGroups::FramesOf(3, 7));
    XJAnimationControl* control = view.GetAnimationControl();
    control->ApplyAllPropertyGroups(*tree);
    control->SetAnimationRunning(true);
    for (int i = 0; i < 4; ++i)
    {
        control->TickAt(1000 * (i + 1), nullptr);
        control->Previous();
        control->StepForwardFrame();
    }
    control->SetCurrentImage(control->GetNumImages() - 1);
    control->GoToEnd();
    control->RemoveInvalidFrames();
    XJRef<XJPropertyGroupAPI> out(new XJPropertyGroupAPI);
    view.GetAllPropertyGroups(*out);
    XJView second(1);
    second.AddFrameSet(FuzzAnimationGroups::FramesOf(1, 7));
    second.ApplyAllPropertyGroups(*out);
    return 0;
}
