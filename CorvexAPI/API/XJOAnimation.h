// A view's animation: an ordered list of (frame set, frame) positions and
// how the view steps through them. Timing, particle sub-steps and the
// flipbook come with the timer; stepping here is by whole frames.
#ifndef XJOANIMATION_H
#define XJOANIMATION_H

#include "XJOObject.h"
#include "XJOTemplateArray.h"

class XJView;

class XJAnimationFrame
{
  public:
    XJAnimationFrame() : m_iFrameSetIndex(-1), m_iFrameIndex(-1) {}
    XJAnimationFrame(int frameSetIndex, int frameIndex)
        : m_iFrameSetIndex(frameSetIndex), m_iFrameIndex(frameIndex)
    {
    }
    void Set(int frameSetIndex, int frameIndex)
    {
        m_iFrameSetIndex = frameSetIndex;
        m_iFrameIndex = frameIndex;
    }
    int GetFrameSetIndex() const { return m_iFrameSetIndex; }
    int GetFrameIndex() const { return m_iFrameIndex; }

  private:
    int m_iFrameSetIndex;
    int m_iFrameIndex;
};

class XJAnimationControl : public XJObject
{
  public:
    enum
    {
        kForward = 0,
        kBackward = 1
    };

    XJAnimationControl();
    ~XJAnimationControl() override;

    XJAnimationControl(const XJAnimationControl&) = delete;
    XJAnimationControl& operator=(const XJAnimationControl&) = delete;

    void Reset();
    void SetView(XJView* view) { m_pView = view; }
    XJView* GetView() const { return m_pView; }

    // One animation frame per frame of every frame set of the view, frame
    // sets in view order; the position goes back to the first.
    bool BuildAnimationFrames();
    int GetNumAnimationFrames() const { return m_frames.GetNumItems(); }
    // The index must be valid.
    const XJAnimationFrame& GetAnimationFrame(int i) const { return m_frames[i]; }
    // The new index, -1 when the list cannot grow.
    int AddAnimationFrame(const XJAnimationFrame& frame);
    int GetCurrentAnimationFrameIndex() const { return m_iCurrent; }

    // True when the state changed.
    bool SetAnimationRunning(bool on);
    bool IsAnimationRunning() const { return m_bRunning; }
    // Sets the configured and the current direction.
    void SetDirection(bool backward);
    int GetAnimationDirection() const { return m_iDirection; }
    int GetCurrentDirection() const { return m_iCurrentDirection; }
    // Switching cycling off resets the current direction to the configured one.
    void SetCycle(bool on);
    bool IsCycle() const { return m_bCycle; }

    // One frame along (forward) or against (backward) the current
    // direction, wrapping at the ends; true when the position changed.
    bool StepForward();
    bool StepBackward();
    // Animation frames are the images until frames carry sub-steps of their
    // own, and every tick is due until frames carry delays.
    int GetNumImages() const { return m_frames.GetNumItems(); }
    int GetCurrentImage() const { return m_iCurrent; }
    // False, changing nothing, for an image outside the list.
    bool SetCurrentImage(int image);
    // One frame along the current direction while the animation runs; true
    // when the frame changed.
    bool AdvanceIfDue();
    // The view shows the current animation frame; false without a view or
    // with the position outside the list.
    bool ApplyCurrentFrameToView();

    // The first image in the configured direction (the last frame when it
    // runs backward); true when the position changed.
    bool GoToStart();
    bool GoToEnd();
    bool MoveToStartOrEnd(bool toStart);
    // The frame after the current one in the direction. At an end: with
    // bounce the one before the end, else the other end; wrapped is set.
    int GetNextFrameIndex(int direction, bool bounce, bool* wrapped) const;
    // One image along the direction. Without wrapping the position stays at
    // an end; with cycling honoured it turns there, flipping the current
    // direction. Frames carry no particle sub-steps yet, so particles only
    // reaches the frame stepping. True when the position changed.
    bool Step(int direction, bool particles, bool wrap, bool honourCycle);

  private:
    bool Step(int direction);

    XJView* m_pView; // not owned
    bool m_bRunning;
    int m_iDirection;
    int m_iCurrentDirection;
    bool m_bCycle;
    XJOArray<XJAnimationFrame> m_frames;
    int m_iCurrent;
};

#endif
