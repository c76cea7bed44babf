/*
 * Keeps a flat list of (frame set, frame) pairs and an index into it, and moves that index for
 * stepping, jumping and playback. BuildAnimationFrames fills the list from the view, so SetView
 * has to come first for it to find anything. Stepping, SetCurrentImage, GoToStart and GoToEnd pass
 * the new pair on through ApplyCurrentFrameToView, while Reset, BuildAnimationFrames and
 * MoveToStartOrEnd only change the index. Two directions are kept: the configured one decides
 * which end is the start, and the current one drives playback and can flip while cycling.
 */
#include "XJOAnimation.h"

#include "XJOFrameSet.h"
#include "XJOView.h"

XJAnimationControl::XJAnimationControl() : XJObject("XJAnimationControl"), m_pView(nullptr)
{
    Reset();
}

XJAnimationControl::~XJAnimationControl() {}

void XJAnimationControl::Reset()
{
    // The view pointer is left alone, so a reset control stays attached but has an empty list
    // until it is built again.
    m_bRunning = false;
    m_iDirection = kForward;
    m_iCurrentDirection = kForward;
    m_bCycle = false;
    m_frames.SetSize(0);
    m_iCurrent = 0;
}

int XJAnimationControl::AddAnimationFrame(const XJAnimationFrame& frame)
{
    const int n = m_frames.GetNumItems();
    if (!m_frames.SetSize(n + 1))
        return -1;
    m_frames[n] = frame;
    return n;
}

bool XJAnimationControl::BuildAnimationFrames()
{
    m_frames.SetSize(0);
    m_iCurrent = 0;
    if (!m_pView)
        return true;
    for (int i = 0; i < m_pView->GetNumFrameSets(); ++i)
    {
        const XJFrameSet* frameSet = m_pView->GetFrameSet(i);
        const int numFrames = frameSet ? frameSet->GetNumFrames() : 0;
        // Two sets of 2 and 3 frames give (0,0), (0,1), (1,0), (1,1), (1,2). A null set adds
        // nothing but still uses up its index.
        for (int j = 0; j < numFrames; ++j)
            if (AddAnimationFrame(XJAnimationFrame(i, j)) < 0)
                return false;
    }
    return true;
}

bool XJAnimationControl::SetAnimationRunning(bool on)
{
    if (on == m_bRunning)
        return false;
    m_bRunning = on;
    return true;
}

void XJAnimationControl::SetDirection(bool backward)
{
    m_iDirection = backward ? kBackward : kForward;
    m_iCurrentDirection = m_iDirection;
}

void XJAnimationControl::SetCycle(bool on)
{
    m_bCycle = on;
    if (!on)
        m_iCurrentDirection = m_iDirection;
}

bool XJAnimationControl::Step(int direction)
{
    const int n = m_frames.GetNumItems();
    if (n == 0)
        return false;
    int next;
    if (direction == kBackward)
        next = m_iCurrent - 1 >= 0 ? m_iCurrent - 1 : n - 1;
    else
        next = m_iCurrent + 1 < n ? m_iCurrent + 1 : 0;
    // With a single frame the wrap leads back to the same index, so the view is not touched.
    if (next == m_iCurrent)
        return false;
    m_iCurrent = next;
    ApplyCurrentFrameToView();
    return true;
}

bool XJAnimationControl::StepForward()
{
    return Step(m_iCurrentDirection);
}

bool XJAnimationControl::StepBackward()
{
    return Step(m_iCurrentDirection == kForward ? kBackward : kForward);
}

bool XJAnimationControl::ApplyCurrentFrameToView()
{
    if (!m_pView || m_iCurrent < 0 || m_iCurrent >= m_frames.GetNumItems())
        return false;
    // Starting from a copy of the view's own reference keeps whatever else it holds; just the two
    // indices are replaced.
    XJFrameRef ref = *m_pView->GetCurrentFrameRef();
    ref.frameSetIndex = m_frames[m_iCurrent].GetFrameSetIndex();
    ref.frameIndex = m_frames[m_iCurrent].GetFrameIndex();
    m_pView->SetCurrentFrameRef(ref);
    return true;
}

bool XJAnimationControl::SetCurrentImage(int image)
{
    if (image < 0 || image >= m_frames.GetNumItems())
        return false;
    m_iCurrent = image;
    ApplyCurrentFrameToView();
    return true;
}

bool XJAnimationControl::AdvanceIfDue()
{
    return m_bRunning && StepForward();
}

bool XJAnimationControl::MoveToStartOrEnd(bool toStart)
{
    const int n = m_frames.GetNumItems();
    int target = 0;
    // The last frame is the start when running backward and the end when running forward. With 5
    // frames running forward, the start is 0 and the end 4; an empty list gives 0.
    if (n > 0 && toStart == (m_iDirection == kBackward))
        target = n - 1;
    if (target == m_iCurrent)
        return false;
    m_iCurrent = target;
    return true;
}

bool XJAnimationControl::GoToStart()
{
    if (!MoveToStartOrEnd(true))
        return false;
    ApplyCurrentFrameToView();
    return true;
}

bool XJAnimationControl::GoToEnd()
{
    if (!MoveToStartOrEnd(false))
        return false;
    ApplyCurrentFrameToView();
    return true;
}

int XJAnimationControl::GetNextFrameIndex(int direction, bool bounce, bool* wrapped) const
{
    const int n = m_frames.GetNumItems();
    if (wrapped)
        *wrapped = false;
    if (n < 2)
    {
        if (wrapped)
            *wrapped = true;
        return 0;
    }
    if (direction == kBackward)
    {
        if (m_iCurrent - 1 >= 0)
            return m_iCurrent - 1;
        if (wrapped)
            *wrapped = true;
        // At least two frames are left here, so both turning points, 1 and n - 2, are valid
        // indices.
        return bounce ? 1 : n - 1;
    }
    if (m_iCurrent + 1 < n)
        return m_iCurrent + 1;
    if (wrapped)
        *wrapped = true;
    return bounce ? n - 2 : 0;
}

bool XJAnimationControl::Step(int direction, bool, bool wrap, bool honourCycle)
{
    const bool bounce = m_bCycle && honourCycle;
    bool wrapped = false;
    int next = GetNextFrameIndex(direction, bounce, &wrapped);
    if (wrapped)
    {
        // Bouncing takes precedence over wrap. With neither, next falls back to the current index
        // and the test below reports no move.
        if (bounce)
            m_iCurrentDirection = m_iCurrentDirection == kForward ? kBackward : kForward;
        else if (!wrap)
            next = m_iCurrent;
    }
    if (next == m_iCurrent)
        return false;
    m_iCurrent = next;
    ApplyCurrentFrameToView();
    return true;
}
