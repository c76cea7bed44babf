// Particle traces over the frames of a frame set: which traces of which
// frames are computed again, transient traces carried from frame to frame,
// and the traces of one frame computed side by side.
#include "XJOFrameSet.h"

#include "XJOClock.h"
#include "XJODataFEMGeometry.h"
#include "XJODerivedObjects.h"
#include "XJOParticleTrace.h"
#include "XJOFrame.h"
#include "XJOPart.h"
#include "XJOPick.h"
#include "XJOTrace.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_group.h>

#include <cmath>
#include <vector>

// Parallel body: one trace of the frame per index. Each iteration reads its
// own settings copy and writes only its own display trace.
class XJTBBParticleTrace
{
  public:
    // The three vectors run in parallel: entry j of each belongs to the same trace. They are kept
    // by reference, so they must outlive the body and stay unchanged while it runs.
    XJTBBParticleTrace(XJFrame* frame, const std::vector<int>& indices,
                       const std::vector<XJParticleTrace*>& copies,
                       const std::vector<const XJParticleTraceAttributes*>& attributes)
        : m_pFrame(frame), m_indices(indices), m_copies(copies), m_attributes(attributes)
    {
    }
    void operator()(const tbb::blocked_range<int>& range) const
    {
        for (int j = range.begin(); j != range.end(); ++j)
            Compute(j);
    }
    void Compute(int j) const
    {
        // The position j in the work list is not the trace's index: with work for traces 2 and 5,
        // j = 1 writes display trace 5.
        m_pFrame->ComputeParticleTrace(m_copies[size_t(j)], m_attributes[size_t(j)],
                                       m_pFrame->GetDisplayParticleTrace(m_indices[size_t(j)]));
    }

  private:
    XJFrame* m_pFrame;
    const std::vector<int>& m_indices;
    const std::vector<XJParticleTrace*>& m_copies;
    const std::vector<const XJParticleTraceAttributes*>& m_attributes;
};

namespace XJFrameSetParticleTraceImpl
{
// The largest finite float, used both as a position not yet known and as an end time without
// limit.
const float kLargest = 3.4028235e38f;

bool IsDefined(const XJVector& p)
{
    // The limit lies below kLargest, so one component at that value makes the point undefined. A
    // NaN fails the comparison and counts as undefined too.
    return p.x <= 2.99e38f && p.y <= 2.99e38f && p.z <= 2.99e38f;
}
} // namespace XJFrameSetParticleTraceImpl

// Frames are handled strictly in order, since a transient trace starts where it ended in an
// earlier frame; only the traces within one frame run in parallel. Returns true if at least one
// frame had traces computed here.
bool XJFrameSet::ComputeParticleTraces(const XJFramePosition* position, bool force,
                                       XJProgress* progress)
{
    using namespace XJFrameSetParticleTraceImpl;
    const int numFrames = GetNumFrames();
    if (numFrames == 0)
        return false;
    XJClockTimer timer;
    XJParticleTraceManager* manager = m_pParticleTraceManager;
    const int n = manager->GetNumParticleTraces();
    // One end point per trace, carried across the frames.
    std::vector<XJVector> lastPoints(size_t(n), XJVector(kLargest, kLargest, kLargest));
    // Without a position, -1 stands for every frame.
    const int selected = position ? position->frameIndex : -1;
    const bool parallel = XJAPIGetMultiThreading();
    bool computed = false;
    // Negative means not measured yet; the box is asked for only when a trace first needs it.
    float modelSize = -1.0f;

    for (int k = 0; k < numFrames; ++k)
    {
        XJFrame* frame = GetFrame(k);
        if (!frame)
            continue;
        if (n == 0)
        {
            frame->SyncDisplayParticleTraces(nullptr);
            continue;
        }
        const float nextTime =
            k + 1 < numFrames && GetFrame(k + 1) ? GetFrame(k + 1)->GetTime() : kLargest;
        if (!frame->SyncDisplayParticleTraces(&manager->GetParticleTraceList()))
            continue;
        // A frame served this way is not computed below and does not by itself make the result
        // true.
        if (frame->ReadPrecomputedParticleTraces(&manager->GetParticleTraceList(),
                                                 &manager->GetAttributesList(), force, progress))
            continue;

        std::vector<int> indices;
        std::vector<XJParticleTrace*> copies;
        std::vector<const XJParticleTraceAttributes*> attributes;
        for (int i = 0; i < n; ++i)
        {
            XJParticleTrace* trace = manager->GetParticleTrace(i);
            const XJParticleTraceAttributes* attr = manager->GetAttributes(i);
            XJDisplayParticleTrace* display = i < frame->GetNumDisplayParticleTraces()
                                                  ? frame->GetDisplayParticleTrace(i)
                                                  : nullptr;
            if (!trace || !attr || !display)
                continue;
            // With frame 3 selected, a steady trace is computed for frame 3 only. Transient traces
            // go through all frames, because frame 3 needs the ends from frames 0 to 2.
            if (!trace->GetTransient() && selected != -1 && selected != k)
                continue;
            if (modelSize < 0.0f)
            {
                XJBoundingBox box;
                // Set before the box is requested, so a failed request leaves 0 and is not
                // repeated for every trace.
                modelSize = 0.0f;
                if (GetBoundingBox(box, 0, false, true, false))
                {
                    const XJVector d = box.max - box.min;
                    // The longest edge counts: a box of 2 by 5 by 3 gives 5.
                    modelSize = std::fmax(d.x, std::fmax(d.y, d.z));
                }
            }
            const bool due =
                force || display->NeedsRebuild(*attr, modelSize) ||
                display->GetParticleTrace().GetModificationCount() != trace->GetModificationCount();
            if (!due)
            {
                // A transient trace kept from before still hands its end on.
                if (trace->GetTransient() && display->GetNumPoints() > 0)
                    lastPoints[size_t(i)] = display->GetLastPoint();
                continue;
            }
            // Start, direction and end time are changed per frame below, so the work is done on a
            // copy and the manager's trace keeps the user's settings.
            XJParticleTrace* copy = trace->Clone(false);
            if (!copy)
                continue;
            if (trace->GetTransient())
            {
                // In the first frame no end is known and the trace's own start position holds.
                if (IsDefined(lastPoints[size_t(i)]))
                    copy->SetStartPosition(lastPoints[size_t(i)]);
                // Each frame covers the span up to the next one: with times 0, 0.5 and 1, frame 0
                // ends at 0.5, frame 1 at 1 and the last has no limit. Chaining works forward
                // only. A single frame keeps the trace's own direction and end time.
                if (numFrames > 1)
                {
                    copy->SetBackward(false);
                    copy->SetEndTime(nextTime);
                }
            }
            if (k == 0 && copy->GetMethod())
                copy->GetMethod()->Reset(0);
            // Appended together, and only after every skip, so that the three vectors stay
            // aligned.
            indices.push_back(i);
            copies.push_back(copy);
            attributes.push_back(attr);
        }
        if (indices.empty())
            continue;

        // Everything the traces read is made here, before the loop.
        frame->PrepareParticleTracing(manager->GetUseElementSearchTree());
        const XJTBBParticleTrace body(frame, indices, copies, attributes);
        const int count = int(indices.size());
        if (parallel)
        {
            tbb::task_group_context context;
            tbb::parallel_for(tbb::blocked_range<int>(0, count, 1), body, tbb::auto_partitioner(),
                              context);
        }
        else
        {
            for (int j = 0; j < count; ++j)
                body.Compute(j);
        }
        for (int j = 0; j < count; ++j)
        {
            // The copies are owned here through plain pointers and may go only now that the loop
            // has finished with them.
            delete copies[size_t(j)];
            const int i = indices[size_t(j)];
            XJDisplayParticleTrace* display = frame->GetDisplayParticleTrace(i);
            // Tubes and ribbons are made here, on one thread: the frame
            // set's box is not read inside the loop.
            display->ComputeTessellatedGeometry(*attributes[size_t(j)], display->GetColorLegend(),
                                                nullptr, modelSize);
            // The manager's trace is stored, not the altered copy, so that the next call compares
            // modification counts against the user's settings.
            display->SetParticleTrace(*manager->GetParticleTrace(i));
            // A trace that yields no points leaves the earlier end in place for the next frame to
            // start from.
            if (display->GetNumPoints() > 0)
                lastPoints[size_t(i)] = display->GetLastPoint();
        }
        computed = true;
    }

    if (computed)
    {
        // Called once after the last frame, and not at all when every trace was still current.
        OnParticleTracesComputed();
        const XJString seconds = XJString::Format("%3.3f", double(timer.GetElapsedSeconds()));
        if (parallel)
            PostDebugInfo("Computed %d particle traces (TBB). Time: %s", n, ~seconds);
        else
            PostDebugInfo("Computed %d particle traces. Time: %s", n, ~seconds);
    }
    return computed;
}

bool XJFrameSet::CreateSearchTrees()
{
    for (int k = 0; k < GetNumFrames(); ++k)
    {
        XJFrame* frame = GetFrame(k);
        for (int i = 0; frame && i < frame->GetNumParts(); ++i)
        {
            XJPart* part = frame->GetPart(i);
            XJDataFEMPart* dataPart = part ? part->GetDataFEMPart() : nullptr;
            // Stops at the first failure; trees built up to then remain until ReleaseSearchTrees.
            // Parts without data are passed over and do not count as failures.
            if (dataPart && !dataPart->CreateSearchTree(false))
                return false;
        }
    }
    return true;
}

void XJFrameSet::ReleaseSearchTrees()
{
    // Visits every data part without asking whether a tree was built, so it also serves after
    // CreateSearchTrees gave up halfway.
    for (int k = 0; k < GetNumFrames(); ++k)
    {
        XJFrame* frame = GetFrame(k);
        for (int i = 0; frame && i < frame->GetNumParts(); ++i)
        {
            XJPart* part = frame->GetPart(i);
            XJDataFEMPart* dataPart = part ? part->GetDataFEMPart() : nullptr;
            if (dataPart)
                dataPart->DeleteSearchTree();
        }
    }
}

bool XJFrameSet::PickParticleTraces(const XJRaySpecification& ray, int frameIndex, float tolerance,
                                    XJPickResult& result)
{
    // Cleared before the index is checked, so a call that returns false early does not leave an
    // older pick behind.
    result.Clear();
    XJFrame* frame =
        frameIndex >= 0 && frameIndex < GetNumFrames() ? GetFrame(frameIndex) : nullptr;
    if (!frame)
        return false;
    const bool hit = frame->PickParticleTraces(ray, result, tolerance);
    // Set after the frame's own pick, and on a miss as well; the return value, not the frame
    // index, tells whether something was hit.
    result.SetFrameIndex(frameIndex);
    return hit;
}
