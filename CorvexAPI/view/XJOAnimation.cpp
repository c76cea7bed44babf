/*
 * Plays the frames of a view as an animation: a list of references to frame set and frame, a
 * position in it made of list index, sub-step and time, and delays that say when the position
 * moves on. Steps, jumps and moves to either end work out a new position first and then hand it to
 * the view through ApplyCurrentFrameToView. The references are indices in the view's own order, so
 * the list must be pruned or rebuilt when frame sets go away. List changes also bring the stored
 * total duration and an active flipbook up to date, and the settings travel as one property group
 * for the control and one for each frame.
 */
#include "XJOAnimation.h"

#include "XJOClock.h"
#include "XJODataMetaInfo.h"
#include "XJODataState.h"
#include "XJODerivedObjects.h"
#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJONumericArrays.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORenderTexture.h"
#include "XJOTolerance.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include <climits>
#include <cstdint>

namespace
{
// The largest finite float, used as the time of a whole frame whose traces give no range of their
// own.
const float kNoTime = 3.4028235e38f;
}

// ------------------------------------------------------------ animation frame

XJAnimationFrame::XJAnimationFrame()
    : XJObject("XJAnimationFrame"), m_iFrameSetIndex(-1), m_iFrameIndex(-1), m_fDuration(-1.0f),
      m_iNumParticleSteps(100)
{
}

// A negative duration means the frame has none of its own, and TickAt then takes one of the
// control's delays.
XJAnimationFrame::XJAnimationFrame(int frameSetIndex, int frameIndex)
    : XJObject("XJAnimationFrame"), m_iFrameSetIndex(frameSetIndex), m_iFrameIndex(frameIndex),
      m_fDuration(-1.0f), m_iNumParticleSteps(100)
{
}

// The base classes are built afresh instead of copied, so an error held by the other frame does
// not come along. Assignment keeps to the same rule and leaves the bases of its target as they
// are.
XJAnimationFrame::XJAnimationFrame(const XJAnimationFrame& other)
    : XJObject("XJAnimationFrame"), XJErrorBase(), m_iFrameSetIndex(other.m_iFrameSetIndex),
      m_iFrameIndex(other.m_iFrameIndex), m_fDuration(other.m_fDuration),
      m_iNumParticleSteps(other.m_iNumParticleSteps)
{
}

XJAnimationFrame& XJAnimationFrame::operator=(const XJAnimationFrame& other)
{
    m_iFrameSetIndex = other.m_iFrameSetIndex;
    m_iFrameIndex = other.m_iFrameIndex;
    m_fDuration = other.m_fDuration;
    m_iNumParticleSteps = other.m_iNumParticleSteps;
    return *this;
}

bool XJAnimationFrame::GetPropertyGroup(const XJView* view, XJPropertyGroupAPI& group,
                                        int index) const
{
    group.SetGroupType(kGroupType);
    // Two ids are needed whatever count the group type gave, because a write to an index outside
    // the target ids is ignored. The second id is the frame's place in the list, by which
    // ApplyAllPropertyGroups finds the frame to fill.
    group.SetNumTargetIDs(2);
    group.SetTargetID(0, view ? view->GetID() : -1);
    group.SetTargetID(1, index);
    group.SetInt(kFrameSetIndexID, m_iFrameSetIndex, true);
    group.SetInt(kFrameIndexID, m_iFrameIndex, true);
    group.SetInt(kNumParticleStepsID, m_iNumParticleSteps, true);
    int id = -1;
    // The id is looked up only for an index the view has. In other cases -1 is written, and
    // reading it back leaves the plain index in force.
    if (view && m_iFrameSetIndex >= 0 && m_iFrameSetIndex < view->GetNumFrameSets() &&
        view->GetFrameSet(m_iFrameSetIndex))
        id = view->GetFrameSet(m_iFrameSetIndex)->GetID();
    group.SetInt(kFrameSetID, id, true);
    return true;
}

// Only the values present in the group are taken over; members without a value keep what they had,
// and unknown ids are passed over.
bool XJAnimationFrame::ApplyPropertyGroup(const XJView* view, const XJPropertyGroup& group)
{
    // The id is kept aside and resolved after the loop, so that it wins over the stored index
    // whichever of the two comes first in the group.
    int frameSetID = -1;
    for (int i = 0; i < group.GetNumValues(); ++i)
    {
        const XJPropertyValue* value = group.GetValue(i);
        if (!value)
            continue;
        switch (value->GetId())
        {
        case kFrameSetIndexID:
            m_iFrameSetIndex = value->GetInt();
            break;
        case kFrameIndexID:
            m_iFrameIndex = value->GetInt();
            break;
        case kNumParticleStepsID:
            m_iNumParticleSteps = value->GetInt();
            break;
        case kFrameSetID:
            frameSetID = value->GetInt();
            break;
        default:
            break;
        }
    }
    // The ID survives a change in the order of the view's frame sets.
    if (view && frameSetID >= 0)
    {
        // If the sets with ids 7 and 9 now stand at 0 and 1, a stored index of 0 with id 9 becomes
        // 1. An id the view does not have leaves the stored index as it was read.
        const int index = view->FindFrameSetIndex(frameSetID);
        if (index >= 0)
            m_iFrameSetIndex = index;
    }
    return true;
}

// ---------------------------------------------------------- animation control

XJAnimationControl::XJAnimationControl() : XJObject("XJAnimationControl"), m_pView(nullptr)
{
    Reset();
}

XJAnimationControl::~XJAnimationControl() {}

// Members are assigned directly and not through the setters, so the view, its manager and the
// flipbook are not told. The view pointer is left alone: a control that belongs to a view still
// does afterwards.
void XJAnimationControl::Reset()
{
    m_bRunning = false;
    m_iDirection = kForward;
    m_iCurrentDirection = kForward;
    m_bCycle = false;
    m_frames.SetSize(0);
    m_iCurrent = 0;
    m_bParticleAnimation = false;
    m_iCurrentParticleStep = 0;
    m_fCurrentTime = 0.0f;
    m_iCutPlaneIndex = -1;
    m_fCutPlaneDistance = 2.0f;
    m_iCutPlaneNumFrames = 0;
    // Delays are in milliseconds; 40 makes 25 images a second.
    m_iFirstFrameDelay = 40;
    m_iLastFrameDelay = 40;
    m_iFrameChangeDelay = 40;
    m_iLastChangeTime = 0;
    m_fTotalDuration = 0.0f;
    m_iPassCount = 0;
}

// Takes over the list and the playback state but not the view. The other control must be a
// different object, since Reset empties this list before the other one is read. When a frame
// cannot be added, the defaults and the frames added so far remain.
bool XJAnimationControl::CopyFrom(const XJAnimationControl& other)
{
    Reset();
    for (int i = 0; i < other.m_frames.GetNumItems(); ++i)
        if (AddAnimationFrame(other.m_frames[i]) < 0)
            return false;
    // Set directly, because SetAnimationRunning would call the view manager and clear the pass
    // count that is copied below.
    m_bRunning = other.m_bRunning;
    m_iDirection = other.m_iDirection;
    m_iCurrentDirection = other.m_iCurrentDirection;
    m_bCycle = other.m_bCycle;
    m_iCurrent = other.m_iCurrent;
    m_bParticleAnimation = other.m_bParticleAnimation;
    m_iCurrentParticleStep = other.m_iCurrentParticleStep;
    m_fCurrentTime = other.m_fCurrentTime;
    m_iCutPlaneIndex = other.m_iCutPlaneIndex;
    m_fCutPlaneDistance = other.m_fCutPlaneDistance;
    m_iCutPlaneNumFrames = other.m_iCutPlaneNumFrames;
    m_iFirstFrameDelay = other.m_iFirstFrameDelay;
    m_iLastFrameDelay = other.m_iLastFrameDelay;
    m_iFrameChangeDelay = other.m_iFrameChangeDelay;
    m_iLastChangeTime = other.m_iLastChangeTime;
    m_fTotalDuration = other.m_fTotalDuration;
    m_iPassCount = other.m_iPassCount;
    return true;
}

// Returns whether the state changed. Asking for the state it already has does nothing at all, so
// the pass count of a running animation goes on; a real change starts it again at 0.
bool XJAnimationControl::SetAnimationRunning(bool on)
{
    if (on == m_bRunning)
        return false;
    m_bRunning = on;
    if (m_pView)
    {
        if (XJViewManager* manager = m_pView->GetViewManager())
            manager->UpdateAnimationState();
        XJDrawContext* dc = m_pView->GetDrawContext();
        XJFlipbookAnimation* flipbook = dc ? dc->GetFlipbookAnimation() : nullptr;
        if (flipbook && flipbook->IsActive())
            dc->ResetDisplayListCache();
    }
    m_iPassCount = 0;
    return true;
}

void XJAnimationControl::SetAnimationDirection(int direction)
{
    // Whatever is not kBackward becomes forward, so an odd value from a settings group cannot be
    // stored. The current direction follows at once, which ends a return run begun by a bounce.
    m_iDirection = direction == kBackward ? kBackward : kForward;
    m_iCurrentDirection = m_iDirection;
}

void XJAnimationControl::SetCycle(bool on)
{
    m_bCycle = on;
    // A bounce may have turned the current direction round. Without this, an animation that no
    // longer cycles would go on in the turned direction.
    if (!on)
        m_iCurrentDirection = m_iDirection;
}

// ---------------------------------------------------------- animation frames

XJAnimationFrame* XJAnimationControl::GetCurrentAnimationFrame()
{
    // The upper bound also covers an empty list, whose position is still 0.
    if (m_iCurrent < 0 || m_iCurrent >= m_frames.GetNumItems())
        return nullptr;
    return &m_frames[m_iCurrent];
}

bool XJAnimationControl::SetNumAnimationFrames(int n)
{
    // A count read from a file is not trusted with an allocation of any size.
    if (n < 0 || n > kMaxAnimationFrames || !m_frames.SetSize(n))
        return false;
    // The images are checked by their stamps and not all thrown away, so those still up to date
    // need not be drawn again.
    return UpdateFlipbookAnimation(false, true);
}

// The running flag stays as it is; TickAt does nothing while the list is empty, so playback goes
// on once frames are added again.
void XJAnimationControl::ClearAnimationFrames()
{
    m_frames.SetSize(0);
    m_iCurrent = 0;
    m_iCurrentParticleStep = 0;
    m_iPassCount = 0;
    UpdateTotalDuration();
    UpdateFlipbookAnimation(false, true);
}

// Returns the index of the new frame, or -1 when the list cannot grow. Total duration and flipbook
// are not refreshed here, so that adding many frames does not repeat that work for each;
// SetupAllFrames does it once at its end.
int XJAnimationControl::AddAnimationFrame(const XJAnimationFrame& frame)
{
    const int n = m_frames.GetNumItems();
    if (!m_frames.SetSize(n + 1))
        return -1;
    m_frames[n] = frame;
    return n;
}

bool XJAnimationControl::SetupAllFrames()
{
    m_frames.SetSize(0);
    m_iCurrent = 0;
    // A sub-step of the list before means nothing in the new one: left, the
    // frame number would count it until the first step.
    m_iCurrentParticleStep = 0;
    if (m_pView)
    {
        // The order is set by set, frame by frame: two sets of 3 and 2 frames give (0,0), (0,1),
        // (0,2), (1,0), (1,1). A null frame set adds nothing, but the sets after it keep their own
        // indices.
        for (int i = 0; i < m_pView->GetNumFrameSets(); ++i)
        {
            const XJFrameSet* frameSet = m_pView->GetFrameSet(i);
            const int numFrames = frameSet ? frameSet->GetNumFrames() : 0;
            for (int j = 0; j < numFrames; ++j)
                if (AddAnimationFrame(XJAnimationFrame(i, j)) < 0)
                    return false;
        }
    }
    UpdateTotalDuration();
    // Everything is invalidated, since the new list can have as many images as the old one while
    // showing other frames, and the count alone would not reveal it.
    UpdateFlipbookAnimation(true, true);
    m_iPassCount = 0;
    return true;
}

// Closes the gaps in place and keeps the order: of A, B, C with B invalid, C moves to slot 1 and
// the list is cut to 2. Without a view no reference counts as valid, and the list ends up empty.
bool XJAnimationControl::RemoveInvalidFrames()
{
    const int n = m_frames.GetNumItems();
    int kept = 0;
    for (int i = 0; i < n; ++i)
    {
        const XJAnimationFrame& frame = m_frames[i];
        if (!m_pView || !m_pView->IsValidFrameRef(frame.GetFrameSetIndex(), frame.GetFrameIndex()))
            continue;
        if (kept != i)
            m_frames[kept] = m_frames[i];
        ++kept;
    }
    m_frames.SetSize(kept);
    if (kept < 2)
    {
        // Playback stops only when this call took frames out. A list that was this short before
        // keeps running, because a single frame can still go through its sub-steps.
        if (kept != n)
            SetAnimationRunning(false);
        m_iCurrent = 0;
    }
    else if (m_iCurrent >= kept)
        m_iCurrent = kept - 1;
    else if (m_iCurrent < 0)
        m_iCurrent = 0;
    UpdateTotalDuration();
    return UpdateFlipbookAnimation(false, true);
}

// Looks at the frame set index alone; a frame index past the end of its set is left for
// RemoveInvalidFrames. Current position, total duration and flipbook are not brought up to date
// here either, while that method does so.
void XJAnimationControl::RemoveFramesOfMissingFrameSets()
{
    const int numFrameSets = m_pView ? m_pView->GetNumFrameSets() : 0;
    int kept = 0;
    for (int i = 0; i < m_frames.GetNumItems(); ++i)
    {
        if (m_frames[i].GetFrameSetIndex() >= numFrameSets)
            continue;
        if (kept != i)
            m_frames[kept] = m_frames[i];
        ++kept;
    }
    m_frames.SetSize(kept);
}

// --------------------------------------------------------- images and position

int XJAnimationControl::ImagesOf(int frame) const
{
    // A frame is at least one image, also when its step count is 0 or negative. The index is not
    // checked, so callers have to stay inside the list.
    const int steps = m_frames[frame].GetNumParticleSteps();
    return steps > 1 ? steps : 1;
}

// Step counts come from files too: sums are taken wide and capped, so that
// no count of images wraps around.
int XJAnimationControl::GetNumImages() const
{
    if (!m_bParticleAnimation)
        return m_frames.GetNumItems();
    // Frames with 100, 1 and 0 steps make 100 + 1 + 1 = 102 images.
    int64_t images = 0;
    for (int i = 0; i < m_frames.GetNumItems(); ++i)
        images += ImagesOf(i);
    return images > INT_MAX ? INT_MAX : int(images);
}

int XJAnimationControl::GetCurrentImageIndex() const
{
    if (!m_bParticleAnimation)
        return m_iCurrent;
    // The counterpart of SetCurrentImage: the images of the frames before the current one, plus
    // its sub-step. With 100 steps per frame, sub-step 5 of frame 2 is image 205. The second loop
    // condition guards against a position beyond the end of the list.
    int64_t images = 0;
    for (int i = 0; i < m_iCurrent && i < m_frames.GetNumItems(); ++i)
        images += ImagesOf(i);
    images += m_iCurrentParticleStep;
    return images > INT_MAX ? INT_MAX : int(images);
}

bool XJAnimationControl::SetCurrentAnimationFrame(int index)
{
    const int n = m_frames.GetNumItems();
    // On an empty list each index is accepted and the position becomes 0; the view is not told.
    if (n == 0)
    {
        m_iCurrent = 0;
        return true;
    }
    if (index < 0 || index >= n)
        return XJDebugError("XJAnimationControl::SetCurrentAnimationFrame", "XJOAnimation",
                            __LINE__, "Index is out of range");
    m_iCurrent = index;
    // Whole frames show their own traces complete, as a step onto the
    // frame does: the time of the frame shown before would cut them, or run
    // a transient trace on into later frames.
    if (!m_bParticleAnimation)
        m_fCurrentTime = WholeFrameTime(index, kNoTime);
    // The delay counts from the jump, so a running animation shows the chosen frame for its full
    // time before the next tick moves on.
    m_iLastChangeTime = XJGetTimeMs();
    m_iPassCount = 0;
    return ApplyCurrentFrameToView();
}

bool XJAnimationControl::SetCurrentImage(int image)
{
    if (!m_bParticleAnimation)
        return SetCurrentAnimationFrame(image);
    if (image < 0)
        return false;
    // Passes over whole frames until the image falls inside one. With 100 steps per frame, image
    // 205 passes frames 0 and 1, so before is 200 and the result is frame 2, sub-step 5. An image
    // past the last frame returns false and changes nothing.
    int64_t before = 0;
    for (int j = 0; j < m_frames.GetNumItems(); ++j)
    {
        const int64_t images = ImagesOf(j);
        if (image >= before + images)
        {
            before += images;
            continue;
        }
        // This call has to come before the sub-step and time are set: it moves to the frame and
        // restarts delay and pass count, but in particle mode it still hands the view the old
        // time. The call at the end of the block replaces that with the right one.
        SetCurrentAnimationFrame(j);
        m_iCurrentParticleStep = int(image - before);
        float minTime, maxTime;
        if (!GetParticleTimeRange(j, &minTime, &maxTime))
            return false;
        const float length = maxTime - minTime;
        const int steps = m_frames[j].GetNumParticleSteps();
        if (steps == 1)
            m_fCurrentTime = length > 0.0f ? minTime + length : maxTime;
        else
        {
            // The sub-steps include both ends of the range: 5 steps from 0 to 2 lie 0.5 apart, so
            // sub-step 3 is at 1.5. The clamp below catches a rounding error that would pass an
            // end.
            const float dt = steps > 1 ? length / float(steps - 1) : 0.0f;
            float t = dt <= 0.0f ? maxTime : minTime + dt * float(m_iCurrentParticleStep);
            m_fCurrentTime = t < minTime ? minTime : (t > maxTime ? maxTime : t);
        }
        return ApplyCurrentFrameToView();
    }
    return false;
}

// Frame set, frame and time go to the view in one reference, so it is not given a new frame with
// an old time. Without a view, or with a position outside the list, it returns false and the view
// keeps what it shows.
bool XJAnimationControl::ApplyCurrentFrameToView()
{
    if (!m_pView || m_iCurrent < 0 || m_iCurrent >= m_frames.GetNumItems())
        return false;
    XJFrameRef ref;
    ref.frameSetIndex = m_frames[m_iCurrent].GetFrameSetIndex();
    ref.frameIndex = m_frames[m_iCurrent].GetFrameIndex();
    ref.time = m_fCurrentTime;
    m_pView->SetCurrentFrameRef(ref);
    return true;
}

// Works out the position at either end and stores it, returning whether it moved. Telling the view
// is left to GoToStart and GoToEnd.
bool XJAnimationControl::MoveToStartOrEnd(bool toStart)
{
    const int n = m_frames.GetNumItems();
    int target = 0;
    int step = 0;
    float time = 0.0f;
    if (n > 0)
    {
        // Start and end are meant in the chosen direction: of 10 frames, the start is frame 0
        // going forward and frame 9 going backward, and the end is the other one.
        if (toStart == (m_iDirection == kBackward))
            target = n - 1;
        // Whole frames: the end shows its traces complete, as every other
        // frame the animation steps to does, not cut at their start.
        if (!m_bParticleAnimation)
            time = WholeFrameTime(target, 0.0f);
        else if (!ComputeParticleStep(m_iDirection, target, true, &step, &time))
        {
            step = 0;
            time = 0.0f;
        }
    }
    // Times are compared with a tolerance, so working out the same position again is not reported
    // as a move.
    if (target == m_iCurrent && step == m_iCurrentParticleStep &&
        XJFloatEqual(time, m_fCurrentTime))
        return false;
    m_iCurrent = target;
    m_iCurrentParticleStep = step;
    m_fCurrentTime = time;
    return true;
}

// The view is told even when the control stays: a rebuilt animation stands
// at its start while the view still shows the frame it showed before, and
// an export's first image would carry that frame under the first number.
bool XJAnimationControl::GoToStart()
{
    const bool changed = MoveToStartOrEnd(true);
    m_iPassCount = 0;
    ApplyCurrentFrameToView();
    return changed;
}

bool XJAnimationControl::GoToEnd()
{
    const bool changed = MoveToStartOrEnd(false);
    m_iPassCount = 0;
    ApplyCurrentFrameToView();
    return changed;
}

// ------------------------------------------------------------------ stepping

int XJAnimationControl::GetNextFrameIndex(int direction, bool bounce, bool* wrapped) const
{
    const int n = m_frames.GetNumItems();
    if (wrapped)
        *wrapped = false;
    // With fewer than two frames there is no other frame: the answer is 0 and counts as a wrap,
    // which lets Step refuse it or start the sub-steps of a single frame again.
    if (n < 2)
    {
        if (wrapped)
            *wrapped = true;
        return 0;
    }
    // Of 5 frames, going backward from 0 leads to 4, or to 1 when bouncing; going forward from 4
    // leads to 0, or to 3. A bounce goes straight to the neighbour, so the end frame is not shown
    // twice in a row.
    if (direction == kBackward)
    {
        if (m_iCurrent - 1 >= 0)
            return m_iCurrent - 1;
        if (wrapped)
            *wrapped = true;
        return bounce ? 1 : n - 1;
    }
    if (m_iCurrent + 1 < n)
        return m_iCurrent + 1;
    if (wrapped)
        *wrapped = true;
    return bounce ? n - 2 : 0;
}

// Writes minTime and maxTime only when it returns true. Although const, it can be costly: for a
// frame whose traces are not computed yet it has the frame set compute them and then looks again.
bool XJAnimationControl::GetParticleTimeRange(int frame, float* minTime, float* maxTime) const
{
    if (!m_pView || frame < 0 || frame >= m_frames.GetNumItems())
        return false;
    const int setIndex = m_frames[frame].GetFrameSetIndex();
    const int frameIndex = m_frames[frame].GetFrameIndex();
    const XJFrame* shown = m_pView->GetFrame(setIndex, frameIndex);
    if (!shown)
        return false;
    // The union of the time ranges of the frame's particle traces.
    auto unite = [shown](float* lo, float* hi)
    {
        *lo = 1e30f;
        *hi = -1e30f;
        // The limits start reversed, at 1e30 and -1e30, so that no usable trace leaves lo above hi
        // and the result false. Ranges of 0 to 2 and 1 to 5 unite to 0 to 5; a reversed range or
        // one with a huge limit is passed over, as it would spoil the union.
        for (int i = 0; i < shown->GetNumDisplayParticleTraces(); ++i)
        {
            const XJDisplayParticleTrace* trace = shown->GetDisplayParticleTrace(i);
            if (!trace)
                continue;
            const XJFloatRangeIds& range = trace->GetTimeRange();
            if (range.min > 2.99e38f || range.max > 2.99e38f || range.min > range.max)
                continue;
            *lo = range.min < *lo ? range.min : *lo;
            *hi = range.max > *hi ? range.max : *hi;
        }
        return !(*lo > 2.99e38f || *hi > 2.99e38f || *lo > *hi);
    };
    float lo, hi;
    if (!unite(&lo, &hi))
    {
        // A frame's traces are computed when it is first drawn: one not
        // drawn yet has no range, and the time it got would depend on what
        // an earlier animation or export happened to draw. They are computed
        // here as its drawing would (only what is due; a blocked frame set
        // is left alone).
        XJFrameSet* frameSet = m_pView->GetFrameSet(setIndex);
        const XJParticleTraceManager* traces =
            frameSet ? frameSet->GetParticleTraceManager() : nullptr;
        if (!traces || traces->GetNumParticleTraces() == 0 || frameSet->IsBlocked())
            return false;
        XJFramePosition position;
        position.frameSetIndex = setIndex;
        position.frameIndex = frameIndex;
        frameSet->UpdateLegendRanges(&position);
        if (!unite(&lo, &hi))
            return false;
    }
    *minTime = lo;
    *maxTime = hi;
    return true;
}

// The end of the range is the time at which the traces are complete. The caller chooses the answer
// for a frame without a range: kNoTime when jumping or stepping, 0 when going to an end.
float XJAnimationControl::WholeFrameTime(int frame, float none) const
{
    float minTime, maxTime;
    return GetParticleTimeRange(frame, &minTime, &maxTime) ? maxTime : none;
}

// With reset it gives the sub-step at which a frame is entered, the first going forward and the
// last going backward. Without reset it gives the neighbour of the current sub-step, and false
// once that would leave the frame. Nothing is stored in the control; that is up to the caller, who
// must pass a frame inside the list.
bool XJAnimationControl::ComputeParticleStep(int direction, int frame, bool reset, int* step,
                                             float* time) const
{
    *step = 0;
    *time = 0.0f;
    float minTime = 0.0f, maxTime = 0.0f;
    const bool timed = GetParticleTimeRange(frame, &minTime, &maxTime);
    const int n = m_frames[frame].GetNumParticleSteps();
    const float length = maxTime - minTime;
    // With at most one sub-step a frame can be entered but not moved within. Returning reset says
    // just that, and Step goes on to the next frame.
    if (n <= 1)
    {
        if (!timed)
            return false;
        *time = n == 1 && length > 0.0f ? minTime + length : maxTime;
        return reset;
    }
    // Every frame has the sub-steps the image count gives it, also one
    // whose traces span no time (each then shows them whole) or that has
    // none: skipped, the images would not be the ones counted, and an
    // export would fill the count by repeating the last frame's.
    const float dt = length / float(n - 1);
    auto timeOf = [&](int s)
    {
        if (!timed)
            return 0.0f;
        if (dt <= 0.0f)
            return maxTime;
        const float t = minTime + dt * float(s);
        return t < minTime ? minTime : (t > maxTime ? maxTime : t);
    };
    if (reset)
    {
        *step = direction == kBackward ? n - 1 : 0;
        *time = timeOf(*step);
        return true;
    }
    // With 5 sub-steps, going forward from 3 gives 4 and true; from 4 the wanted 5 is clamped to
    // 4, and the difference makes the result false. A sub-step left from a frame with more of them
    // is brought into range the same way.
    const int wanted = m_iCurrentParticleStep + (direction == kBackward ? -1 : 1);
    const int s = wanted < 0 ? 0 : (wanted > n - 1 ? n - 1 : wanted);
    *time = timeOf(s);
    *step = s;
    return s == wanted;
}

bool XJAnimationControl::IsLastFrameInDirection(int index, int direction) const
{
    return direction == kBackward ? index == 0 : index == m_frames.GetNumItems() - 1;
}

// Tries the next sub-step of the current frame first, then a turn at the end of the list when
// cycling, and last the neighbouring frame. The new position is built in local variables, so a
// refused step leaves frame, sub-step and time as they were. Passing from one end to the other
// needs wrap; turning round needs both the cycle setting and honourCycle.
bool XJAnimationControl::Step(int direction, bool particles, bool wrap, bool honourCycle)
{
    // One frame and no sub-steps: nowhere to go, whatever the time says.
    if (m_frames.GetNumItems() == 0 || (!particles && m_frames.GetNumItems() < 2))
        return false;
    const bool bounce = m_bCycle && honourCycle;
    const int i = m_iCurrent;
    const int s = m_iCurrentParticleStep;
    const float t = m_fCurrentTime;
    int newIndex = i;
    int newStep = s;
    float newTime = t;
    bool done = false;
    if (particles)
    {
        done = ComputeParticleStep(direction, i, false, &newStep, &newTime);
        // A turn on the end frame begins with its own sub-steps: of 5, sub-step 4 is followed by
        // 3, and the neighbouring frame comes only after 0.
        if (!done && bounce && IsLastFrameInDirection(i, direction))
        {
            // The member turns for the steps to come, the local variable for this one. The
            // subtraction relies on the two direction constants being 0 and 1.
            m_iCurrentDirection = 1 - m_iCurrentDirection;
            direction = 1 - direction;
            done = ComputeParticleStep(direction, i, false, &newStep, &newTime);
        }
        if (done)
            newIndex = i;
    }
    if (!done)
    {
        bool wrapped = false;
        int e = GetNextFrameIndex(direction, bounce, &wrapped);
        if (wrapped)
        {
            if (bounce)
            {
                m_iCurrentDirection = 1 - m_iCurrentDirection;
                direction = 1 - direction;
            }
            else if (!wrap)
                // Staying on the last image is no change: an export ends
                // there instead of walking the last frame's sub-steps again.
                return false;
        }
        newIndex = e;
        // The new frame is entered from the side the animation comes from: going backward into a
        // frame of 5 sub-steps starts at sub-step 4.
        if (particles)
            ComputeParticleStep(direction, e, true, &newStep, &newTime);
        else
        {
            newStep = s;
            newTime = WholeFrameTime(e, kNoTime);
        }
    }
    // Nothing moved, so no pass is counted and the view is not told.
    if (newIndex == i && newStep == s && newTime == t)
        return false;
    m_iCurrent = newIndex;
    m_iCurrentParticleStep = newStep;
    m_fCurrentTime = newTime;
    if (GetCurrentImageIndex() == m_frames.GetNumItems() - 1)
        ++m_iPassCount;
    ApplyCurrentFrameToView();
    return true;
}

// Reads the clock once and leaves the decision to TickAt, which works the same for a time the
// caller supplies.
bool XJAnimationControl::Tick(int* current)
{
    return TickAt(XJGetTimeMs(), current);
}

// Makes at most one step per call, however late the call is. If given, current receives the
// position in each case, also when no step was due.
bool XJAnimationControl::TickAt(int nowMs, int* current)
{
    if (current)
        *current = m_iCurrent;
    const int n = m_frames.GetNumItems();
    if (!m_bRunning || m_iCurrent < 0 || m_iCurrent >= n)
        return false;
    const float duration = m_frames[m_iCurrent].GetDuration();
    int delay;
    // A frame's own duration goes before the delays and is rounded to whole milliseconds, so 39.6
    // becomes 40. Index 0 is tested before the last index, so a single frame uses the first
    // frame's delay, as UpdateTotalDuration does.
    if (duration >= 0.0f)
        delay = int(duration + 0.5f);
    else if (m_iCurrent == 0)
        delay = m_iFirstFrameDelay;
    else if (m_iCurrent == n - 1)
        delay = m_iLastFrameDelay;
    else
        delay = m_iFrameChangeDelay;
    // The clock wraps, so only the unsigned difference means anything.
    const uint32_t elapsed = uint32_t(nowMs) - uint32_t(m_iLastChangeTime);
    // A delay of 0 or less steps on each tick; it is tested first because a negative one would
    // turn into a huge unsigned number. Across the wrap of the clock, from 2147483646 to
    // -2147483646, the elapsed time still comes out as 4 ms.
    if (delay > 0 && elapsed < uint32_t(delay))
        return false;
    const bool stepped = Next();
    // The next delay counts from this tick and not from the moment the step was due, so a slow
    // redraw is not followed by a burst of steps to catch up. This holds also when the step was
    // refused.
    m_iLastChangeTime = nowMs;
    if (current)
        *current = m_iCurrent;
    return stepped;
}

// -------------------------------------------------------------------- timing

void XJAnimationControl::SetFrameChangeDelay(int ms, bool alsoFirstAndLast)
{
    m_iFrameChangeDelay = ms;
    if (alsoFirstAndLast)
        m_iFirstFrameDelay = m_iLastFrameDelay = ms;
    // The total duration is stored, not worked out on request, so each setter of a delay has to
    // refresh it after the change.
    UpdateTotalDuration();
}

void XJAnimationControl::SetFirstFrameDelay(int ms)
{
    m_iFirstFrameDelay = ms;
    UpdateTotalDuration();
}

void XJAnimationControl::SetLastFrameDelay(int ms)
{
    m_iLastFrameDelay = ms;
    UpdateTotalDuration();
}

void XJAnimationControl::SetFramesPerSecond(float fps, bool alsoFirstAndLast)
{
    const float magnitude = fps < 0.0f ? -fps : fps;
    // The fraction is cut off: 25 images a second give 40 ms, 30 give 33 ms, and
    // GetFramesPerSecond then answers about 30.3. A rate close to 0 gets a fixed long delay, since
    // the quotient would not fit an int.
    const int delay = magnitude < 1e-30f ? 1000000 : int(1000.0f / fps);
    SetFrameChangeDelay(delay, alsoFirstAndLast);
}

float XJAnimationControl::GetFramesPerSecond() const
{
    // A delay of 0 has no finite rate and is answered with 0.
    return m_iFrameChangeDelay == 0 ? 0.0f : 1000.0f / float(m_iFrameChangeDelay);
}

void XJAnimationControl::UpdateTotalDuration()
{
    // The frames' own durations count only when each frame has one; a single frame without makes
    // the whole total come from the delays. Ten such frames at 40 ms each give 8 * 40 + 40 + 40 =
    // 400 ms, stored as 0.4 seconds.
    const int n = m_frames.GetNumItems();
    bool all = n > 0;
    float sum = 0.0f;
    for (int i = 0; i < n && all; ++i)
    {
        all = m_frames[i].GetDuration() >= 0.0f;
        sum += m_frames[i].GetDuration();
    }
    if (all)
        m_fTotalDuration = sum / 1000.0f;
    else if (n == 0)
        m_fTotalDuration = 0.0f;
    else if (n == 1)
        m_fTotalDuration = float(m_iFirstFrameDelay) / 1000.0f;
    else
        // in double: delays restored from a file may be any int, and their
        // sum over many frames outgrows one
        m_fTotalDuration = float((double(n - 2) * m_iFrameChangeDelay + m_iLastFrameDelay +
                                  double(m_iFirstFrameDelay)) /
                                 1000.0);
}

void XJAnimationControl::SetTotalDuration(float seconds)
{
    const int n = m_frames.GetNumItems();
    if (n == 0)
        return;
    bool all = true;
    float sum = 0.0f;
    for (int i = 0; i < n && all; ++i)
    {
        all = m_frames[i].GetDuration() >= 0.0f;
        sum += m_frames[i].GetDuration();
    }
    // When each frame has its own duration, their proportions are kept: 100 and 300 ms set to 2
    // seconds get the factor 1000 * 2 / 400 = 5 and become 500 and 1500. A sum of 0 cannot be
    // scaled, and a total of 0 or less leaves the durations unchanged.
    if (all)
    {
        if (sum > 0.0f)
        {
            const float factor = seconds <= 0.0f ? 1.0f : 1000.0f * seconds / sum;
            for (int i = 0; i < n; ++i)
                m_frames[i].SetDuration(m_frames[i].GetDuration() * factor);
        }
    }
    else
    {
        // The time is shared evenly: 2 seconds over 50 frames make each of the three delays 40 ms.
        // They are whole milliseconds, so the total is worked out again below instead of being
        // stored as passed in.
        const int delay = int(seconds / float(n) * 1000.0f + 0.5f);
        m_iFirstFrameDelay = m_iLastFrameDelay = m_iFrameChangeDelay = delay;
    }
    UpdateTotalDuration();
}

// Makes the control's delays count again for each frame.
void XJAnimationControl::ClearFrameDurations()
{
    for (int i = 0; i < m_frames.GetNumItems(); ++i)
        m_frames[i].SetDuration(-1.0f);
    UpdateTotalDuration();
}

bool XJAnimationControl::GetFrameDurations(XJFloatArray& durations) const
{
    durations.SetSize(0, -1, true);
    for (int i = 0; i < m_frames.GetNumItems(); ++i)
    {
        // All frames need a duration of their own for a true result. On false the array holds only
        // those of the frames before the first one without.
        if (m_frames[i].GetDuration() < 0.0f)
            return false;
        durations.SetGrow(durations.GetNumItems(), m_frames[i].GetDuration());
    }
    return true;
}

// Collects the times of the frames in list order, or, as differences, how long each one lasts
// until the next. On false the array may hold the times gathered so far and should not be used.
bool XJAnimationControl::GetFrameTimes(XJFloatArray& times, bool asDifferences) const
{
    times.SetSize(0, -1, true);
    if (!m_pView)
        return false;
    for (int i = 0; i < m_frames.GetNumItems(); ++i)
    {
        const XJAnimationFrame& frame = m_frames[i];
        const XJFrame* shown = m_pView->GetFrame(frame.GetFrameSetIndex(), frame.GetFrameIndex());
        const XJDataState* state = shown ? shown->GetDataState() : nullptr;
        const XJDataStateInfo* info = state ? state->GetStateInfo() : nullptr;
        if (!info || info->m_refType != 0)
            return false;
        const float time = shown->GetTime();
        // Times may not be negative or fall along the list, or a difference would come out below
        // 0. Equal neighbours are accepted and give a difference of 0.
        if (time < 0.0f || (i > 0 && time < times[i - 1]))
            return false;
        times.SetGrow(times.GetNumItems(), time);
    }
    const int n = times.GetNumItems();
    if (asDifferences && n > 0)
    {
        float sum = 0.0f;
        // Going upward in place works because times[k + 1] is read before it is overwritten. The
        // last frame has no successor and gets the mean of the others: 0, 1, 3 become 1, 2 and
        // 1.5.
        for (int k = 0; k + 1 < n; ++k)
        {
            times[k] = times[k + 1] - times[k];
            sum += times[k];
        }
        if (n >= 2)
            times[n - 1] = sum / float(n - 1);
    }
    return true;
}

bool XJAnimationControl::SetDurationsFromStateTimes(float totalSeconds, float timeScale)
{
    const int n = m_frames.GetNumItems();
    XJFloatArray weights;
    if (GetFrameTimes(weights, true) && weights.GetNumItems() == n)
    {
        const float scale = timeScale != 0.0f ? 1.0f / timeScale : 1.0f;
        for (int i = 0; i < n; ++i)
            weights[i] *= scale;
    }
    else
    {
        // Without usable times the frames get equal weights. The array is emptied first, since a
        // failed GetFrameTimes can leave part of the times in it.
        weights.SetSize(0, -1, true);
        for (int i = 0; i < n; ++i)
            weights.SetGrow(weights.GetNumItems(), 25.0f);
    }
    float sum = 0.0f;
    for (int i = 0; i < weights.GetNumItems(); ++i)
        sum += weights[i];
    // Weights of 1, 2 and 1.5 add up to 4.5; for a total of 9 seconds the factor is 2 and the
    // durations become 2000, 4000 and 3000 ms. A given total thus cancels the time scale, which
    // matters only when totalSeconds is 0 or less and the scaled differences count as seconds.
    const float factor = totalSeconds > 0.0f ? (sum > 0.0f ? totalSeconds / sum : totalSeconds) : 1.0f;
    for (int i = 0; i < n && i < weights.GetNumItems(); ++i)
        m_frames[i].SetDuration(weights[i] * factor * 1000.0f);
    UpdateTotalDuration();
    return true;
}

// ------------------------------------------------------------------ flipbook

bool XJAnimationControl::UpdateFlipbookAnimation(bool invalidateAll, bool checkStamps)
{
    XJDrawContext* dc = m_pView ? m_pView->GetDrawContext() : nullptr;
    XJFlipbookAnimation* flipbook = dc ? dc->GetFlipbookAnimation() : nullptr;
    // No active flipbook means nothing to bring up to date, which callers get as success.
    if (!flipbook || !flipbook->IsActive())
        return true;
    XJRenderContext* rc = dc->GetRenderContext();
    const int count = GetNumImages();
    const int* viewport = m_pView->GetViewportSize();
    const XJIntPair size = flipbook->GetSize();
    const bool sizeMatches = size.first == viewport[0] && size.second == viewport[1];
    if (sizeMatches && count == flipbook->GetNumFrames())
    {
        if (invalidateAll)
            flipbook->InvalidateAll();
        else if (checkStamps)
        {
            for (int i = 0; i < m_frames.GetNumItems() && i < count; ++i)
            {
                const int setIndex = m_frames[i].GetFrameSetIndex();
                const XJFrameSet* frameSet = setIndex >= 0 && setIndex < m_pView->GetNumFrameSets()
                                                 ? m_pView->GetFrameSet(setIndex)
                                                 : nullptr;
                // An image depends on the view and on its frame set, so the later of the two
                // stamps decides: with 12 for the view and 15 for the set, the image has to be
                // valid for 15. For a set index the view does not have, the view's stamp alone
                // counts.
                int stamp = m_pView->GetChangeStamp();
                if (frameSet && frameSet->GetModificationStamp() > stamp)
                    stamp = frameSet->GetModificationStamp();
                if (!flipbook->IsFrameValid(i, stamp))
                    flipbook->SetFrameNeedsUpdate(i, true);
            }
        }
        return true;
    }
    if (!sizeMatches)
    {
        bool ok;
        // A flipbook still at 0 by 0 has to be set up first; one that has a size is only fitted to
        // the viewport.
        if (size.first == 0 && size.second == 0)
            ok = flipbook->Init(rc, count, viewport[0], viewport[1]);
        else
            ok = flipbook->Resize(rc, viewport[0], viewport[1]);
        if (!ok)
            return SetError(XJ_ERROR_LOCATION("XJAnimationControl::UpdateFlipbookAnimation("),
                            kErrAllocationFailed, "Error allocating flipbook animation frames");
        dc->ResetDisplayListCache();
        return true;
    }
    dc->ResetDisplayListCache();
    // Reached when the size fits but the number of images does not, as after frames were added or
    // removed.
    if (!flipbook->SetNumFrames(rc, count))
        return SetError(XJ_ERROR_LOCATION("XJAnimationControl::UpdateFlipbookAnimation("),
                        kErrAllocationFailed,
                        "Error setting the number of flipbook animation frames");
    flipbook->SetActive(rc, true);
    return true;
}

// ----------------------------------------------------------- property groups

bool XJAnimationControl::GetPropertyGroup(XJPropertyGroupAPI& group) const
{
    // The type has to be set first, because that makes the target ids; the view's id written
    // before it would be ignored.
    group.SetGroupType(kGroupType);
    group.SetTargetID(0, m_pView ? m_pView->GetID() : -1);
    group.SetInt(kNumAnimationFramesID, m_frames.GetNumItems(), true);
    group.SetBool(kRunningID, m_bRunning, true);
    group.SetInt(kDirectionID, m_iDirection, true);
    group.SetBool(kCycleID, m_bCycle, true);
    group.SetBool(kParticleAnimationID, m_bParticleAnimation, true);
    group.SetInt(kFirstFrameDelayID, m_iFirstFrameDelay, true);
    group.SetInt(kLastFrameDelayID, m_iLastFrameDelay, true);
    group.SetInt(kFrameChangeDelayID, m_iFrameChangeDelay, true);
    group.SetInt(kCutPlaneIndexID, m_iCutPlaneIndex, true);
    group.SetFloat(kCutPlaneDistanceID, m_fCutPlaneDistance, true);
    group.SetInt(kCutPlaneNumFramesID, m_iCutPlaneNumFrames, true);
    return true;
}

bool XJAnimationControl::ApplyPropertyGroup(const XJPropertyGroup& group)
{
    // Values go through the setters where there is one, so the limit on the frame count, the
    // notice to the view manager and the total duration hold for loaded settings as well. Ids not
    // known here are passed over.
    for (int i = 0; i < group.GetNumValues(); ++i)
    {
        const XJPropertyValue* value = group.GetValue(i);
        if (!value)
            continue;
        switch (value->GetId())
        {
        case kNumAnimationFramesID:
            // Gives the list its length; ApplyAllPropertyGroups fills the frames afterwards.
            SetNumAnimationFrames(value->GetInt());
            break;
        case kRunningID:
            SetAnimationRunning(value->GetBool() != 0);
            break;
        case kDirectionID:
            SetAnimationDirection(value->GetInt());
            break;
        case kCycleID:
            SetCycle(value->GetBool() != 0);
            break;
        case kParticleAnimationID:
            m_bParticleAnimation = value->GetBool() != 0;
            break;
        case kFirstFrameDelayID:
            SetFirstFrameDelay(value->GetInt());
            break;
        case kLastFrameDelayID:
            SetLastFrameDelay(value->GetInt());
            break;
        case kFrameChangeDelayID:
            // The first and last delays have ids of their own and must not be overwritten here,
            // whatever the order of the values.
            SetFrameChangeDelay(value->GetInt(), false);
            break;
        case kCutPlaneIndexID:
            m_iCutPlaneIndex = value->GetInt();
            break;
        case kCutPlaneDistanceID:
            m_fCutPlaneDistance = value->GetFloat();
            break;
        case kCutPlaneNumFramesID:
            m_iCutPlaneNumFrames = value->GetInt();
            break;
        default:
            break;
        }
    }
    return true;
}

bool XJAnimationControl::GetAllPropertyGroups(XJPropertyGroupAPI& parent) const
{
    // Ids follow on from the parent's highest, found once: asking again per
    // frame would make a long animation quadratic to write.
    int id = parent.GetNextFreeSubGroupId();
    // The control's group takes the first free id and the frames follow in list order. If a group
    // cannot be made or filled, those already added stay in the parent.
    XJPropertyGroupAPI* own = parent.AddCreateGroup(id++, kGroupType);
    if (!own || !GetPropertyGroup(*own))
        return false;
    for (int i = 0; i < m_frames.GetNumItems(); ++i)
    {
        XJPropertyGroupAPI* frame = parent.AddCreateGroup(id++, XJAnimationFrame::kGroupType);
        if (!frame || !m_frames[i].GetPropertyGroup(m_pView, *frame, i))
            return false;
    }
    return true;
}

bool XJAnimationControl::ApplyAllPropertyGroups(const XJPropertyGroup& parent)
{
    // Two passes make the order of the sub-groups irrelevant: the control's group sets the number
    // of frames, and a frame group applied before it might find no slot in the list.
    for (int i = 0; i < parent.GetNumSubGroups(); ++i)
    {
        const XJPropertyGroup* group = parent.GetSubGroup(i);
        if (group && group->GetType() == kGroupType && !ApplyPropertyGroup(*group))
            return SetError(XJ_ERROR_LOCATION("XJAnimationControl::ApplyAllPropertyGroups()"),
                            kErrGeneral, "Error applying Animation Control settings");
    }
    for (int i = 0; i < parent.GetNumSubGroups(); ++i)
    {
        const XJPropertyGroup* group = parent.GetSubGroup(i);
        if (!group || group->GetType() != XJAnimationFrame::kGroupType)
            continue;
        const XJPropertyGroupAPI* api = dynamic_cast<const XJPropertyGroupAPI*>(group);
        // A group that carries no target ids gives -1 and an unset id reads as a very large
        // number; the range check turns both away. Frames applied before such a group keep their
        // new values.
        const int index = api ? api->GetTargetID(1) : -1;
        if (index < 0 || index >= m_frames.GetNumItems())
            return false;
        if (!m_frames[index].ApplyPropertyGroup(m_pView, *group))
            return SetError(XJ_ERROR_LOCATION("XJAnimationControl::ApplyAllPropertyGroups()"),
                            kErrGeneral, "Error applying Animation Frame settings");
    }
    return true;
}
