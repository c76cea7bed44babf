// A view's animation: an ordered list of (frame set, frame) positions and
// how the view steps through them: direction, back-and-forth cycling,
// delays or per-frame durations, particle-trace sub-steps within a frame,
// and the pre-rendered flipbook of the view's draw context.
#ifndef XJOANIMATION_H
#define XJOANIMATION_H

#include "XJOError.h"
#include "XJOObject.h"
#include "XJOTemplateArray.h"

class XJView;
class XJPropertyGroup;
class XJPropertyGroupAPI;

class XJAnimationFrame : public XJObject, public XJErrorBase
{
  public:
    enum
    {
        kGroupType = 104,
        kFrameSetIndexID = 3501,
        kFrameIndexID = 3502,
        kNumParticleStepsID = 3503,
        kFrameSetID = 3504
    };

    XJAnimationFrame();
    XJAnimationFrame(int frameSetIndex, int frameIndex);
    XJAnimationFrame(const XJAnimationFrame& other);
    XJAnimationFrame& operator=(const XJAnimationFrame& other);

    void Set(int frameSetIndex, int frameIndex)
    {
        m_iFrameSetIndex = frameSetIndex;
        m_iFrameIndex = frameIndex;
    }
    int GetFrameSetIndex() const { return m_iFrameSetIndex; }
    int GetFrameIndex() const { return m_iFrameIndex; }
    // Milliseconds; below 0 means the control's delays apply.
    void SetDuration(float ms) { m_fDuration = ms; }
    float GetDuration() const { return m_fDuration; }
    void SetNumParticleSteps(int n) { m_iNumParticleSteps = n; }
    int GetNumParticleSteps() const { return m_iNumParticleSteps; }

    bool ApplyPropertyGroup(const XJView* view, const XJPropertyGroup& group);
    bool GetPropertyGroup(const XJView* view, XJPropertyGroupAPI& group, int index) const;

  private:
    int m_iFrameSetIndex;
    int m_iFrameIndex;
    float m_fDuration;
    int m_iNumParticleSteps;
};

class XJAnimationControl : public XJObject, public XJErrorBase
{
  public:
    enum
    {
        kForward = 0,
        kBackward = 1
    };
    enum
    {
        // More animation frames than any view shows (45 minutes at 25 a
        // second); a file asking for more is refused before anything grows.
        kMaxAnimationFrames = 1 << 16
    };
    enum
    {
        kGroupType = 103,
        kNumAnimationFramesID = 3001,
        kRunningID = 3002,
        kDirectionID = 3003,
        kCycleID = 3004,
        kParticleAnimationID = 3005,
        kFirstFrameDelayID = 3006,
        kLastFrameDelayID = 3007,
        kFrameChangeDelayID = 3008,
        kCutPlaneIndexID = 3009,
        kCutPlaneDistanceID = 3010,
        kCutPlaneNumFramesID = 3011
    };

    XJAnimationControl();
    ~XJAnimationControl() override;

    XJAnimationControl(const XJAnimationControl&) = delete;
    XJAnimationControl& operator=(const XJAnimationControl&) = delete;

    void Reset();
    void SetView(XJView* view) { m_pView = view; }
    XJView* GetView() const { return m_pView; }
    // Everything of the other control but its view; false when a frame
    // cannot be stored.
    bool CopyFrom(const XJAnimationControl& other);

    // -- state
    // True when the state changed; the view manager's timer follows.
    bool SetAnimationRunning(bool on);
    bool IsAnimationRunning() const { return m_bRunning; }
    // Sets the configured and the current direction.
    void SetAnimationDirection(int direction);
    void SetDirection(bool backward) { SetAnimationDirection(backward ? kBackward : kForward); }
    int GetAnimationDirection() const { return m_iDirection; }
    int GetCurrentDirection() const { return m_iCurrentDirection; }
    // Switching cycling off resets the current direction to the configured one.
    void SetCycle(bool on);
    bool IsCycle() const { return m_bCycle; }
    void SetParticleAnimation(bool on) { m_bParticleAnimation = on; }
    bool IsParticleAnimation() const { return m_bParticleAnimation; }
    void SetCutPlaneIndex(int i) { m_iCutPlaneIndex = i; }
    int GetCutPlaneIndex() const { return m_iCutPlaneIndex; }
    void SetCutPlaneDistance(float d) { m_fCutPlaneDistance = d; }
    float GetCutPlaneDistance() const { return m_fCutPlaneDistance; }
    void SetCutPlaneNumFrames(int n) { m_iCutPlaneNumFrames = n; }
    int GetCutPlaneNumFrames() const { return m_iCutPlaneNumFrames; }
    int GetFirstFrameDelay() const { return m_iFirstFrameDelay; }
    int GetLastFrameDelay() const { return m_iLastFrameDelay; }
    int GetFrameChangeDelay() const { return m_iFrameChangeDelay; }
    // Seconds.
    float GetTotalDuration() const { return m_fTotalDuration; }
    int GetPassCount() const { return m_iPassCount; }
    int GetCurrentParticleStep() const { return m_iCurrentParticleStep; }
    // The particle-trace time shown; 3.4028235e38 for complete traces.
    float GetCurrentTime() const { return m_fCurrentTime; }

    // -- animation frames
    int GetNumAnimationFrames() const { return m_frames.GetNumItems(); }
    // The index must be valid.
    const XJAnimationFrame& GetAnimationFrame(int i) const { return m_frames[i]; }
    XJAnimationFrame& GetAnimationFrame(int i) { return m_frames[i]; }
    // Null when the current index is outside the list.
    XJAnimationFrame* GetCurrentAnimationFrame();
    int GetCurrentAnimationFrameIndex() const { return m_iCurrent; }
    bool SetNumAnimationFrames(int n);
    // Empties the list; the position goes back to 0.
    void ClearAnimationFrames();
    // The new index, -1 when the list cannot grow.
    int AddAnimationFrame(const XJAnimationFrame& frame);
    // One animation frame per frame of every frame set of the view, frame
    // sets in view order; the position goes back to the first.
    bool SetupAllFrames();
    bool BuildAnimationFrames() { return SetupAllFrames(); }
    bool RemoveInvalidFrames();
    void RemoveFramesOfMissingFrameSets();

    // -- images and position
    int GetNumImages() const;
    int GetCurrentImageIndex() const;
    int GetCurrentImage() const { return GetCurrentImageIndex(); }
    // False, position kept, for an index outside the list.
    bool SetCurrentAnimationFrame(int index);
    bool SetCurrentImage(int image);
    // The first image in the configured direction (the last frame when it
    // runs backward); true when the position changed.
    bool GoToStart();
    bool GoToEnd();
    bool MoveToStartOrEnd(bool toStart);
    // The view shows the current animation frame; false without a view or
    // with the position outside the list.
    bool ApplyCurrentFrameToView();

    // -- stepping; true when the position changed
    bool Next() { return Step(m_iCurrentDirection, m_bParticleAnimation, true, true); }
    bool Previous() { return Step(1 - m_iCurrentDirection, m_bParticleAnimation, true, true); }
    bool StepForward() { return Step(kForward, m_bParticleAnimation, true, false); }
    bool StepBackward() { return Step(kBackward, m_bParticleAnimation, true, false); }
    bool NextFrame() { return Step(m_iCurrentDirection, false, true, true); }
    bool PreviousFrame() { return Step(1 - m_iCurrentDirection, false, true, true); }
    bool StepForwardFrame() { return Step(kForward, false, true, false); }
    bool StepBackwardFrame() { return Step(kBackward, false, true, false); }
    // One step when the animation runs and the current frame's delay has
    // passed since the last change; current receives the index.
    bool Tick(int* current = nullptr);
    // The same at a given wall-clock time, so that timing can be checked
    // without waiting.
    bool TickAt(int nowMs, int* current);
    bool AdvanceIfDue() { return Tick(nullptr); }
    // The frame after the current one in the direction. At an end: with
    // bounce the one before the end, else the other end; wrapped is set.
    int GetNextFrameIndex(int direction, bool bounce, bool* wrapped) const;
    bool ComputeParticleStep(int direction, int frame, bool reset, int* step, float* time) const;
    bool IsLastFrameInDirection(int index, int direction) const;
    bool Step(int direction, bool particles, bool wrap, bool honourCycle);

    // -- timing
    void SetFrameChangeDelay(int ms, bool alsoFirstAndLast);
    void SetFirstFrameDelay(int ms);
    void SetLastFrameDelay(int ms);
    void SetFramesPerSecond(float fps, bool alsoFirstAndLast);
    float GetFramesPerSecond() const;
    void UpdateTotalDuration();
    void SetTotalDuration(float seconds);
    void ClearFrameDurations();
    bool GetFrameDurations(XJFloatArray& durations) const;
    bool GetFrameTimes(XJFloatArray& times, bool asDifferences) const;
    bool SetDurationsFromStateTimes(float totalSeconds, float timeScale);

    // -- flipbook and property groups
    bool UpdateFlipbookAnimation(bool invalidateAll, bool checkStamps);
    bool InvalidateFlipbook() { return UpdateFlipbookAnimation(true, true); }
    bool ApplyPropertyGroup(const XJPropertyGroup& group);
    bool GetPropertyGroup(XJPropertyGroupAPI& group) const;
    bool ApplyAllPropertyGroups(const XJPropertyGroup& parent);
    bool GetAllPropertyGroups(XJPropertyGroupAPI& parent) const;

  private:
    // The frame's particle-trace time range; false when it has none.
    bool GetParticleTimeRange(int frame, float* minTime, float* maxTime) const;
    // The time a frame shows without particle animation: the end of its
    // traces' range (traces complete), or none when it has no range.
    float WholeFrameTime(int frame, float none) const;
    int ImagesOf(int frame) const;

    XJView* m_pView; // not owned
    bool m_bRunning;
    int m_iDirection;
    int m_iCurrentDirection;
    bool m_bCycle;
    XJOArray<XJAnimationFrame> m_frames;
    int m_iCurrent;
    bool m_bParticleAnimation;
    int m_iCurrentParticleStep;
    float m_fCurrentTime;
    int m_iCutPlaneIndex;
    float m_fCutPlaneDistance;
    int m_iCutPlaneNumFrames;
    int m_iFirstFrameDelay;
    int m_iLastFrameDelay;
    int m_iFrameChangeDelay;
    int m_iLastChangeTime;
    float m_fTotalDuration;
    int m_iPassCount;
};

#endif
