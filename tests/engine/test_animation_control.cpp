// A view's animation control: stepping with direction and cycling, particle
// sub-steps, delays and durations, ticks timed against the wall clock, the
// current-frame refusals and the settings groups that travel with a view.
#include "XJOAnimation.h"
#include "XJODerivedObjects.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJONumericArrays.h"
#include "XJOProperties.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOGeometryMath.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace test_animation_control
{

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

// A particle trace whose points run over the times t0 .. t1.
void AddTrace(XJFrame* frame, float t0, float t1)
{
    XJDisplayParticleTrace* trace = new XJDisplayParticleTrace;
    ASSERT_TRUE(trace->Configure(true, false, false, false, 2));
    trace->AddPoint(XJVector(0.0f, 0.0f, 0.0f));
    trace->AddPoint(XJVector(1.0f, 0.0f, 0.0f));
    trace->SetPointTime(0, t0);
    trace->SetPointTime(1, t1);
    XJOArray<XJDisplayParticleTrace*>& traces = frame->GetDisplayParticleTraceArray();
    const int n = traces.GetNumItems();
    ASSERT_TRUE(traces.SetSize(n + 1));
    traces[n] = trace;
}

// A view showing one frame set of n frames, its animation built over them.
std::unique_ptr<XJView> ViewOf(int n, int id = 7)
{
    std::unique_ptr<XJView> view(new XJView(1));
    view->AddFrameSet(FramesOf(n, id));
    view->GetAnimationControl()->SetupAllFrames();
    return view;
}

TEST(AnimationControl, NextBouncesWithCyclingAndWrapsWithout)
{
    std::unique_ptr<XJView> view = ViewOf(3);
    XJAnimationControl* c = view->GetAnimationControl();
    c->SetCycle(true);
    ASSERT_TRUE(c->SetCurrentAnimationFrame(2));
    EXPECT_TRUE(c->Next());
    EXPECT_EQ(c->GetCurrentAnimationFrameIndex(), 1);
    EXPECT_EQ(c->GetCurrentDirection(), XJAnimationControl::kBackward);
    EXPECT_EQ(c->GetAnimationDirection(), XJAnimationControl::kForward);
    EXPECT_EQ(view->GetCurrentFrameRef()->frameIndex, 1);
    EXPECT_TRUE(c->Next());
    EXPECT_EQ(c->GetCurrentAnimationFrameIndex(), 0);
    EXPECT_TRUE(c->Next()); // bounces at the start
    EXPECT_EQ(c->GetCurrentAnimationFrameIndex(), 1);
    EXPECT_EQ(c->GetCurrentDirection(), XJAnimationControl::kForward);

    // StepForward ignores cycling: it wraps.
    ASSERT_TRUE(c->SetCurrentAnimationFrame(2));
    EXPECT_TRUE(c->StepForward());
    EXPECT_EQ(c->GetCurrentAnimationFrameIndex(), 0);

    c->SetCycle(false);
    ASSERT_TRUE(c->SetCurrentAnimationFrame(2));
    EXPECT_TRUE(c->Next());
    EXPECT_EQ(c->GetCurrentAnimationFrameIndex(), 0);
    EXPECT_EQ(view->GetCurrentFrameRef()->frameIndex, 0);
    EXPECT_TRUE(c->Previous());
    EXPECT_EQ(c->GetCurrentAnimationFrameIndex(), 2);
}

TEST(AnimationControl, OutOfRangeFrameIsRefusedAndPositionKept)
{
    std::unique_ptr<XJView> view = ViewOf(5);
    XJAnimationControl* c = view->GetAnimationControl();
    ASSERT_TRUE(c->SetCurrentAnimationFrame(3));
    EXPECT_FALSE(c->SetCurrentAnimationFrame(5));
    EXPECT_FALSE(c->SetCurrentAnimationFrame(-1));
    EXPECT_EQ(c->GetCurrentAnimationFrameIndex(), 3);
    EXPECT_EQ(view->GetCurrentFrameRef()->frameIndex, 3);
}

TEST(AnimationControl, ParticleStepsMakeImagesAndTimes)
{
    std::unique_ptr<XJView> view = ViewOf(3);
    XJAnimationControl* c = view->GetAnimationControl();
    // Two of the three frames over 0 particle steps: each counts one image.
    XJAnimationControl two;
    two.SetView(view.get());
    two.AddAnimationFrame(XJAnimationFrame(0, 0));
    two.AddAnimationFrame(XJAnimationFrame(0, 1));
    two.GetAnimationFrame(0).SetNumParticleSteps(0);
    two.GetAnimationFrame(1).SetNumParticleSteps(3);
    two.SetParticleAnimation(true);
    EXPECT_EQ(two.GetNumImages(), 4);
    two.GetAnimationFrame(1).SetNumParticleSteps(0);
    EXPECT_EQ(two.GetNumImages(), 2);
    two.SetParticleAnimation(false);
    EXPECT_EQ(two.GetNumImages(), 2);

    // 100 steps over times 0 .. 1: step k shows k / 99.
    AddTrace(view->GetFrameSet(0)->GetFrame(0), 0.0f, 1.0f);
    c->SetParticleAnimation(true);
    EXPECT_EQ(c->GetNumImages(), 300);
    ASSERT_TRUE(c->SetCurrentImage(0));
    for (int k = 1; k <= 3; ++k)
    {
        ASSERT_TRUE(c->Next());
        EXPECT_EQ(c->GetCurrentParticleStep(), k);
        EXPECT_FLOAT_EQ(c->GetCurrentTime(), float(k) / 99.0f);
        EXPECT_FLOAT_EQ(view->GetCurrentFrameRef()->time, float(k) / 99.0f);
    }
    ASSERT_TRUE(c->SetCurrentImage(99));
    EXPECT_FLOAT_EQ(c->GetCurrentTime(), 1.0f);
    EXPECT_EQ(c->GetCurrentImageIndex(), 99);
    // Past the last sub-step the next frame, which has no traces, follows.
    ASSERT_TRUE(c->Next());
    EXPECT_EQ(c->GetCurrentAnimationFrameIndex(), 1);
    // Whole-frame steps skip the sub-steps.
    ASSERT_TRUE(c->SetCurrentImage(5));
    ASSERT_TRUE(c->StepForwardFrame());
    EXPECT_EQ(c->GetCurrentAnimationFrameIndex(), 1);
    EXPECT_FALSE(c->SetCurrentImage(300));
}

// An export steps without wrapping: every frame gives the sub-steps the
// image count gives it, also one whose traces span no time or that has none,
// and the last image is where it stops, in either direction.
TEST(AnimationControl, StepsWithoutWrapWalkEveryImageOnceAndStopAtTheEnd)
{
    std::unique_ptr<XJView> view = ViewOf(3);
    XJAnimationControl* c = view->GetAnimationControl();
    AddTrace(view->GetFrameSet(0)->GetFrame(0), 1.0f, 1.0f);
    AddTrace(view->GetFrameSet(0)->GetFrame(2), 3.0f, 12.0f);
    for (int f = 0; f < 3; ++f)
        c->GetAnimationFrame(f).SetNumParticleSteps(4);
    c->SetParticleAnimation(true);
    ASSERT_EQ(c->GetNumImages(), 12);
    const float times[12] = {1, 1, 1, 1, 0, 0, 0, 0, 3, 6, 9, 12};

    c->GoToStart();
    for (int image = 0;; ++image)
    {
        ASSERT_LT(image, 12);
        EXPECT_EQ(c->GetCurrentImageIndex(), image);
        EXPECT_EQ(c->GetCurrentAnimationFrameIndex(), image / 4) << "image " << image;
        EXPECT_EQ(c->GetCurrentParticleStep(), image % 4) << "image " << image;
        EXPECT_FLOAT_EQ(c->GetCurrentTime(), times[image]) << "image " << image;
        EXPECT_EQ(view->GetCurrentFrameRef()->frameIndex, image / 4) << "image " << image;
        if (!c->Step(XJAnimationControl::kForward, true, false, false))
        {
            EXPECT_EQ(image, 11);
            break;
        }
    }
    // Staying on the last image changed nothing.
    EXPECT_EQ(c->GetCurrentImageIndex(), 11);
    EXPECT_FLOAT_EQ(c->GetCurrentTime(), 12.0f);

    c->SetAnimationDirection(XJAnimationControl::kBackward);
    EXPECT_FALSE(c->GoToStart()); // backward starts at the last image
    for (int image = 11;; --image)
    {
        ASSERT_GE(image, 0);
        EXPECT_EQ(c->GetCurrentImageIndex(), image);
        EXPECT_FLOAT_EQ(c->GetCurrentTime(), times[image]) << "image " << image;
        if (!c->Step(XJAnimationControl::kBackward, true, false, false))
        {
            EXPECT_EQ(image, 0);
            break;
        }
    }

    // Whole frames stop at the last one too.
    c->SetParticleAnimation(false);
    c->SetAnimationDirection(XJAnimationControl::kForward);
    c->GoToEnd();
    EXPECT_FALSE(c->Step(XJAnimationControl::kForward, false, false, false));
    EXPECT_EQ(c->GetCurrentAnimationFrameIndex(), 2);
    // With wrapping the animation goes round.
    EXPECT_TRUE(c->StepForward());
    EXPECT_EQ(c->GetCurrentAnimationFrameIndex(), 0);
}

// A rebuilt animation stands at its start while the view may still show
// another frame: going to the start shows the start, and with whole frames
// the start shows its traces complete, as stepping onto it does.
TEST(AnimationControl, GoToStartShowsTheStartWhereverTheViewWas)
{
    std::unique_ptr<XJView> view = ViewOf(3);
    XJAnimationControl* c = view->GetAnimationControl();
    ASSERT_TRUE(c->SetCurrentAnimationFrame(2));
    c->SetParticleAnimation(true);
    c->GetAnimationFrame(2).SetNumParticleSteps(3);
    ASSERT_TRUE(c->StepForward());
    ASSERT_EQ(c->GetCurrentParticleStep(), 1);
    c->SetParticleAnimation(false);
    ASSERT_TRUE(c->SetupAllFrames());
    // The step of the list before is gone with it.
    EXPECT_EQ(c->GetCurrentParticleStep(), 0);
    EXPECT_EQ(c->GetCurrentImageIndex(), 0);
    ASSERT_EQ(view->GetCurrentFrameRef()->frameIndex, 2);
    EXPECT_FALSE(c->GoToStart());
    EXPECT_EQ(view->GetCurrentFrameRef()->frameIndex, 0);

    AddTrace(view->GetFrameSet(0)->GetFrame(0), 0.5f, 10.5f);
    ASSERT_TRUE(c->SetCurrentAnimationFrame(2));
    ASSERT_TRUE(c->StepForwardFrame()); // wraps onto the first frame
    EXPECT_FLOAT_EQ(c->GetCurrentTime(), 10.5f);
    c->GoToEnd();
    EXPECT_TRUE(c->GoToStart());
    EXPECT_FLOAT_EQ(c->GetCurrentTime(), 10.5f);
    EXPECT_FLOAT_EQ(view->GetCurrentFrameRef()->time, 10.5f);
}

TEST(AnimationControl, TickWaitsTheFrameDelayOrDuration)
{
    std::unique_ptr<XJView> view = ViewOf(3);
    XJAnimationControl* c = view->GetAnimationControl();
    c->SetFirstFrameDelay(30);
    c->SetLastFrameDelay(50);
    ASSERT_TRUE(c->SetAnimationRunning(true));
    int current = -1;
    // The first tick after a long pause steps at once.
    EXPECT_TRUE(c->TickAt(1000, &current));
    EXPECT_EQ(current, 1);
    EXPECT_FALSE(c->TickAt(1039, &current)); // frame change delay 40
    EXPECT_TRUE(c->TickAt(1040, &current));
    EXPECT_EQ(current, 2);
    EXPECT_FALSE(c->TickAt(1089, &current)); // last frame: 50
    EXPECT_TRUE(c->TickAt(1090, &current));
    EXPECT_EQ(current, 0);
    EXPECT_FALSE(c->TickAt(1119, &current)); // first frame: 30
    EXPECT_TRUE(c->TickAt(1120, &current));

    // A duration of 12.6 ms on the first frame waits 13.
    ASSERT_TRUE(c->SetCurrentAnimationFrame(0));
    c->GetAnimationFrame(0).SetDuration(12.6f);
    EXPECT_TRUE(c->TickAt(2000, &current)); // leaves frame 0
    ASSERT_TRUE(c->SetCurrentAnimationFrame(0));
    EXPECT_TRUE(c->TickAt(3000, &current)); // re-anchors the clock
    ASSERT_TRUE(c->SetCurrentAnimationFrame(0));
    c->TickAt(0, nullptr);
    EXPECT_TRUE(c->Previous());
    EXPECT_EQ(c->GetCurrentAnimationFrameIndex(), 0);

    // Not running: no step, however late.
    c->SetAnimationRunning(false);
    EXPECT_FALSE(c->TickAt(100000, &current));
    EXPECT_EQ(current, 0);
}

TEST(AnimationControl, DurationOfTwelvePointSixWaitsThirteen)
{
    std::unique_ptr<XJView> view = ViewOf(2);
    XJAnimationControl* c = view->GetAnimationControl();
    c->GetAnimationFrame(0).SetDuration(12.6f);
    c->GetAnimationFrame(1).SetDuration(12.6f);
    ASSERT_TRUE(c->SetAnimationRunning(true));
    ASSERT_TRUE(c->TickAt(500, nullptr)); // to frame 1, clock at 500
    ASSERT_TRUE(c->TickAt(513, nullptr)); // back to frame 0, clock at 513
    EXPECT_EQ(c->GetCurrentAnimationFrameIndex(), 0);
    EXPECT_FALSE(c->TickAt(525, nullptr));
    EXPECT_TRUE(c->TickAt(526, nullptr));
    EXPECT_EQ(c->GetCurrentAnimationFrameIndex(), 1);
}

TEST(AnimationControl, DelaysFramesPerSecondAndTotals)
{
    std::unique_ptr<XJView> view = ViewOf(5);
    XJAnimationControl* c = view->GetAnimationControl();
    EXPECT_FLOAT_EQ(c->GetTotalDuration(), 0.2f);
    EXPECT_FLOAT_EQ(c->GetFramesPerSecond(), 25.0f);
    c->SetFramesPerSecond(30.0f, true);
    EXPECT_EQ(c->GetFrameChangeDelay(), 33);
    EXPECT_EQ(c->GetFirstFrameDelay(), 33);
    c->SetFramesPerSecond(0.0f, false);
    EXPECT_EQ(c->GetFrameChangeDelay(), 1000000);
    EXPECT_EQ(c->GetFirstFrameDelay(), 33);
    c->SetFrameChangeDelay(0, false);
    EXPECT_FLOAT_EQ(c->GetFramesPerSecond(), 0.0f);

    // Durations on every frame win; scaling keeps their proportions.
    for (int i = 0; i < 5; ++i)
        c->GetAnimationFrame(i).SetDuration(float(10 * (i + 1)));
    c->UpdateTotalDuration();
    EXPECT_FLOAT_EQ(c->GetTotalDuration(), 0.15f);
    c->SetTotalDuration(0.3f);
    EXPECT_FLOAT_EQ(c->GetAnimationFrame(4).GetDuration(), 100.0f);
    EXPECT_FLOAT_EQ(c->GetTotalDuration(), 0.3f);
    XJFloatArray durations;
    EXPECT_TRUE(c->GetFrameDurations(durations));
    EXPECT_EQ(durations.GetNumItems(), 5);
    c->ClearFrameDurations();
    EXPECT_FALSE(c->GetFrameDurations(durations));
    // Without durations the total spreads over the delays.
    c->SetTotalDuration(1.0f);
    EXPECT_EQ(c->GetFrameChangeDelay(), 200);
    EXPECT_FLOAT_EQ(c->GetTotalDuration(), 1.0f);

    // delays whose sum over the frames no int holds
    c->SetFrameChangeDelay(2000000000, true);
    EXPECT_FLOAT_EQ(c->GetTotalDuration(), 1.0e7f);
    c->SetFrameChangeDelay(200, true);

    std::unique_ptr<XJView> one = ViewOf(1);
    EXPECT_FLOAT_EQ(one->GetAnimationControl()->GetTotalDuration(), 0.04f);
    // No state times: every frame weighs alike.
    EXPECT_TRUE(c->SetDurationsFromStateTimes(2.0f, 1.0f));
    EXPECT_FLOAT_EQ(c->GetAnimationFrame(2).GetDuration(), 400.0f);
}

TEST(AnimationControl, GoToStartAndEndFollowTheConfiguredDirection)
{
    std::unique_ptr<XJView> view = ViewOf(4);
    XJAnimationControl* c = view->GetAnimationControl();
    EXPECT_FALSE(c->GoToStart());
    EXPECT_TRUE(c->GoToEnd());
    EXPECT_EQ(view->GetCurrentFrameRef()->frameIndex, 3);
    c->SetAnimationDirection(XJAnimationControl::kBackward);
    EXPECT_FALSE(c->GoToStart()); // backward starts at the last frame
    EXPECT_TRUE(c->GoToEnd());
    EXPECT_EQ(c->GetCurrentAnimationFrameIndex(), 0);
}

TEST(AnimationControl, RemovingInvalidFramesStopsWhenFewerThanTwoStay)
{
    std::unique_ptr<XJView> view(new XJView(1));
    view->AddFrameSet(FramesOf(2, 5));
    view->AddFrameSet(FramesOf(1, 6));
    XJAnimationControl* c = view->GetAnimationControl();
    c->SetupAllFrames();
    ASSERT_EQ(c->GetNumAnimationFrames(), 3);
    ASSERT_TRUE(c->SetCurrentAnimationFrame(2));
    c->SetAnimationRunning(true);
    c->AddAnimationFrame(XJAnimationFrame(0, 9)); // no such frame
    EXPECT_TRUE(c->RemoveInvalidFrames());
    EXPECT_EQ(c->GetNumAnimationFrames(), 3);
    EXPECT_TRUE(c->IsAnimationRunning());
    EXPECT_EQ(c->GetCurrentAnimationFrameIndex(), 2);

    view->RemoveFrameSetAt(0);
    c->RemoveInvalidFrames(); // the frame set's frames now name index 0 of the second
    c->RemoveFramesOfMissingFrameSets();
    c->RemoveInvalidFrames();
    EXPECT_LT(c->GetNumAnimationFrames(), 2);
    EXPECT_FALSE(c->IsAnimationRunning());
    EXPECT_EQ(c->GetCurrentAnimationFrameIndex(), 0);
}

TEST(AnimationControl, GroupsRoundTripThroughTheView)
{
    std::unique_ptr<XJView> view(new XJView(4));
    view->AddFrameSet(FramesOf(2, 21));
    view->AddFrameSet(FramesOf(1, 22));
    XJAnimationControl* c = view->GetAnimationControl();
    c->SetupAllFrames();
    c->SetCycle(true);
    c->SetFrameChangeDelay(70, false);
    c->SetCutPlaneDistance(3.5f);
    c->GetAnimationFrame(2).SetNumParticleSteps(12);

    XJPropertyGroupAPI all;
    ASSERT_TRUE(view->GetAllPropertyGroups(all));
    int controls = 0;
    int frames = 0;
    const XJPropertyGroupAPI* last = nullptr;
    for (int i = 0; i < all.GetNumSubGroups(); ++i)
    {
        const XJPropertyGroupAPI* g = dynamic_cast<const XJPropertyGroupAPI*>(all.GetSubGroup(i));
        ASSERT_NE(g, nullptr);
        if (g->GetType() == 103)
        {
            ++controls;
            EXPECT_EQ(g->GetTargetID(0), 4);
            EXPECT_EQ(g->GetInt(3001, -1), 3);
            EXPECT_EQ(g->GetInt(3008, -1), 70);
            EXPECT_FLOAT_EQ(g->GetFloat(3010, 0.0f), 3.5f);
        }
        if (g->GetType() == 104)
        {
            EXPECT_EQ(g->GetTargetID(1), frames);
            ++frames;
            last = g;
        }
    }
    EXPECT_EQ(controls, 1);
    ASSERT_EQ(frames, 3);
    EXPECT_EQ(last->GetInt(3501, -9), 1);
    EXPECT_EQ(last->GetInt(3503, -9), 12);
    EXPECT_EQ(last->GetInt(3504, -9), 22);

    // Into a view whose frame sets come in the other order: the ID wins.
    std::unique_ptr<XJView> other(new XJView(4));
    other->AddFrameSet(FramesOf(1, 22));
    other->AddFrameSet(FramesOf(2, 21));
    XJAnimationControl* d = other->GetAnimationControl();
    ASSERT_TRUE(d->ApplyAllPropertyGroups(all));
    ASSERT_EQ(d->GetNumAnimationFrames(), 3);
    EXPECT_TRUE(d->IsCycle());
    EXPECT_EQ(d->GetFrameChangeDelay(), 70);
    EXPECT_EQ(d->GetAnimationFrame(2).GetFrameSetIndex(), 0);
    EXPECT_EQ(d->GetAnimationFrame(0).GetFrameSetIndex(), 1);
    EXPECT_EQ(d->GetAnimationFrame(2).GetNumParticleSteps(), 12);

    XJAnimationControl copy;
    ASSERT_TRUE(copy.CopyFrom(*c));
    EXPECT_EQ(copy.GetView(), nullptr);
    EXPECT_EQ(copy.GetNumAnimationFrames(), 3);
    EXPECT_EQ(copy.GetAnimationFrame(2).GetNumParticleSteps(), 12);
}

TEST(AnimationControl, CountsFromFilesAreBounded)
{
    std::unique_ptr<XJView> view = ViewOf(3);
    XJAnimationControl* c = view->GetAnimationControl();
    XJPropertyGroupAPI all;
    XJPropertyGroupAPI* own = all.AddCreateGroup(1, XJAnimationControl::kGroupType);
    ASSERT_NE(own, nullptr);
    own->SetInt(XJAnimationControl::kNumAnimationFramesID, 2147483647, false);
    EXPECT_TRUE(c->ApplyAllPropertyGroups(all));
    EXPECT_EQ(c->GetNumAnimationFrames(), 3); // refused, not attempted
    own->SetInt(XJAnimationControl::kNumAnimationFramesID, 65537, false);
    EXPECT_TRUE(c->ApplyAllPropertyGroups(all));
    EXPECT_EQ(c->GetNumAnimationFrames(), 3);
    own->SetInt(XJAnimationControl::kNumAnimationFramesID, 65536, false);
    EXPECT_TRUE(c->ApplyAllPropertyGroups(all));
    EXPECT_EQ(c->GetNumAnimationFrames(), 65536);

    // Particle steps near the int limit in every frame: the image count
    // stops at the largest int instead of wrapping.
    c->SetParticleAnimation(true);
    for (int i = 0; i < 3; ++i)
        c->GetAnimationFrame(i).SetNumParticleSteps(2147483000);
    EXPECT_EQ(c->GetNumImages(), 2147483647);
    ASSERT_TRUE(c->SetCurrentAnimationFrame(2));
    EXPECT_EQ(c->GetCurrentImageIndex(), 2147483647);
    c->GetAnimationFrame(0).SetNumParticleSteps(-5); // counts as one image
    EXPECT_FALSE(c->SetCurrentImage(-1));
    c->SetCurrentImage(0); // false: the frame has no traces to time, but it is taken
    EXPECT_EQ(c->GetCurrentAnimationFrameIndex(), 0);
}

TEST(AnimationControl, TheViewManagersTimerStepsOnlyWhenTheDelayHasPassed)
{
    XJViewManager manager(nullptr);
    for (int id : {0, 1})
    {
        ASSERT_GE(manager.AddView(new XJView(id)), 0);
        manager.GetView(id)->AddFrameSet(FramesOf(3, 10 + id));
        manager.GetView(id)->GetAnimationControl()->SetupAllFrames();
    }
    XJAnimationControl* c = manager.GetView(0)->GetAnimationControl();
    c->SetFramesPerSecond(0.0f, true); // a delay of 1000 s
    ASSERT_TRUE(c->SetAnimationRunning(true));
    EXPECT_TRUE(manager.IsAnimating()); // the control told its manager
    ASSERT_TRUE(c->SetCurrentAnimationFrame(0)); // the last change is now
    EXPECT_FALSE(manager.OnTimer());
    EXPECT_EQ(manager.GetView(0)->GetCurrentFrameRef()->frameIndex, 0);
    c->SetFrameChangeDelay(0, true);
    EXPECT_TRUE(manager.OnTimer());
    EXPECT_EQ(manager.GetView(0)->GetCurrentFrameRef()->frameIndex, 1);
    EXPECT_EQ(manager.GetView(1)->GetCurrentFrameRef()->frameIndex, 1); // in step
    c->SetAnimationRunning(false);
    EXPECT_FALSE(manager.IsAnimating());
}

} // namespace test_animation_control
