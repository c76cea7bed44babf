// The view as far as the engine's convenience calls use it: views held by
// the view manager, the frame sets a view shows, its current frame, and
// stepping its animation by whole frames.
#include "XJOAnimation.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJORef.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include <gtest/gtest.h>

namespace test_view_basics
{

// A frame set with n empty frames.
XJFrameSet* FramesOf(int n, int id)
{
    // The caller gets a bare pointer and has to hand it to a view or hold it in an XJRef.
    XJFrameSet* frameSet = new XJFrameSet;
    frameSet->SetID(id);
    // The slots have to exist before SetFrame can fill them one by one.
    frameSet->SetNumFrames(n);
    for (int i = 0; i < n; ++i)
    {
        XJFrame* frame = new XJFrame;
        // Each frame also points back to its frame set, so the link is made in both directions.
        frame->SetFrameSet(frameSet);
        frameSet->SetFrame(i, frame);
    }
    return frameSet;
}

TEST(ViewManagerViews, AddFindAndCurrent)
{
    XJViewManager manager(nullptr);
    EXPECT_EQ(manager.GetCurrentView(), nullptr);
    // With no current view the ID is reported as -1, so callers need not test the pointer first.
    EXPECT_EQ(manager.GetCurrentViewID(), -1);
    XJView* first = new XJView(4);
    XJView* second = new XJView(7);
    // AddView returns the index of the new view in the list, not its ID: the view with ID 4 gets
    // index 0.
    EXPECT_EQ(manager.AddView(first), 0);
    EXPECT_EQ(manager.AddView(second), 1);
    EXPECT_EQ(first->GetViewManager(), &manager);
    EXPECT_EQ(manager.GetCurrentView(), first); // the first view added
    // This view repeats the ID 7. IDs are unique within a manager, so it is refused with -1 and
    // not kept, which is why it can live on the stack beside the manager.
    XJView twin(7);
    EXPECT_EQ(manager.AddView(&twin), -1);
    EXPECT_EQ(manager.GetNumViews(), 2);
    EXPECT_EQ(manager.FindViewByID(7), second);
    EXPECT_EQ(manager.FindViewByID(5), nullptr);
    // The argument is a list index. Index 1 holds the view with ID 7.
    manager.SetCurrentView(1);
    EXPECT_EQ(manager.GetCurrentViewID(), 7);
    // An index of -1 deselects the current view; the views stay in the list.
    manager.SetCurrentView(-1);
    EXPECT_EQ(manager.GetCurrentView(), nullptr);
}

TEST(ViewManagerViews, DroppingAllFrameSetsOfAllViews)
{
    XJViewManager manager(nullptr);
    XJView* view = new XJView(0);
    manager.AddView(view);
    // This reference keeps the frame set alive after the view lets go of it, so its count can
    // still be read at the end.
    const XJRef<XJFrameSet> frameSet(FramesOf(2, 3));
    view->AddFrameSet(frameSet.Get());
    // One count is held by the local reference and one by the view.
    EXPECT_EQ(XJRefCountClass::GetRefCount(frameSet.Get()), 2);
    manager.RemoveAllFrameSets();
    EXPECT_EQ(view->GetNumFrameSets(), 0);
    EXPECT_EQ(XJRefCountClass::GetRefCount(frameSet.Get()), 1);
    // With its frame sets gone the view must not keep a current index that points into the empty
    // list.
    EXPECT_EQ(view->GetCurrentFrameRef()->frameSetIndex, -1);
}

TEST(ViewFrameSets, CurrentFrameFollowsTheList)
{
    XJView view(0);
    EXPECT_EQ(view.GetCurrentFrameSet(), nullptr);
    EXPECT_EQ(view.GetCurrentFrame(), nullptr);
    // A frame set without frames can still be current. The view then stands on frame set 0 with
    // frame index -1.
    XJFrameSet* empty = FramesOf(0, 1);
    XJFrameSet* three = FramesOf(3, 2);
    EXPECT_EQ(view.AddFrameSet(empty), 0);
    EXPECT_EQ(view.GetCurrentFrameRef()->frameSetIndex, 0);
    EXPECT_EQ(view.GetCurrentFrameRef()->frameIndex, -1);
    EXPECT_EQ(view.AddFrameSet(three), 1);
    // SetCurrentFrame stores what it is given, even a frame that does not exist. The index 7 is
    // brought into 0..2 only by ValidateCurrentFrame.
    view.SetCurrentFrame(1, 7);
    view.ValidateCurrentFrame();
    EXPECT_EQ(view.GetCurrentFrameRef()->frameIndex, 2); // clamped
    EXPECT_EQ(view.GetCurrentFrame(), three->GetFrame(2));
    // The search is by ID and the answer is a position: the frame set with ID 2 sits at index 1.
    EXPECT_EQ(view.FindFrameSetIndex(2), 1);
    EXPECT_EQ(view.FindFrameSetByID(9), nullptr);

    struct Case
    {
        int frameSet, frame;
        bool valid;
    };
    // A frame index of -1 means no frame and is valid with an existing frame set, even an empty
    // one, or together with frame set -1. For a real frame the index must be below the number of
    // frames: frame set 1 accepts 2 and refuses 3.
    const Case cases[] = {{-1, -1, true}, {-1, 0, false}, {-2, -1, false}, {0, -1, true},
                          {0, 0, false},  {1, 2, true},   {1, 3, false},   {2, -1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(view.IsValidFrameRef(c.frameSet, c.frame), c.valid)
            << c.frameSet << ", " << c.frame;

    // The current frame set is at index 1 here. Removing the one before it shifts it to index 0,
    // and the current index has to move along so that the same frame set stays current.
    view.RemoveFrameSetAt(0);
    ASSERT_EQ(view.GetNumFrameSets(), 1);
    EXPECT_EQ(view.GetFrameSet(0), three);
    EXPECT_EQ(view.GetCurrentFrameSet(), three);
    EXPECT_EQ(view.GetCurrentFrameRef()->frameSetIndex, 0);
    view.RemoveFrameSets(0);
    EXPECT_EQ(view.GetCurrentFrameRef()->frameSetIndex, -1);
    EXPECT_EQ(view.GetCurrentFrameRef()->frameIndex, -1);
}

TEST(ViewAnimation, FramesOfEveryFrameSetAndWrappingSteps)
{
    XJView view(0);
    view.AddFrameSet(FramesOf(2, 1));
    view.AddFrameSet(FramesOf(1, 2));
    XJAnimationControl* animation = view.GetAnimationControl();
    ASSERT_TRUE(animation->BuildAnimationFrames());
    // The animation runs through the frame sets in list order: (0, 0), (0, 1), (1, 0). Its index 2
    // is therefore frame 0 of frame set 1.
    ASSERT_EQ(animation->GetNumAnimationFrames(), 3);
    EXPECT_EQ(animation->GetAnimationFrame(2).GetFrameSetIndex(), 1);
    EXPECT_EQ(animation->GetAnimationFrame(2).GetFrameIndex(), 0);

    // The animation starts at index 0, so a step back goes to index 2, and the view's current
    // frame follows it.
    EXPECT_TRUE(animation->StepBackward()); // wraps to the last
    EXPECT_EQ(view.GetCurrentFrameRef()->frameSetIndex, 1);
    EXPECT_EQ(view.GetCurrentFrameRef()->frameIndex, 0);
    EXPECT_TRUE(animation->StepForward()); // and back to the first
    EXPECT_EQ(animation->GetCurrentAnimationFrameIndex(), 0);
    EXPECT_EQ(view.GetCurrentFrame(), view.GetFrameSet(0)->GetFrame(0));

    // The return value tells whether the state changed, not whether the animation is running.
    EXPECT_TRUE(animation->SetAnimationRunning(true));
    EXPECT_FALSE(animation->SetAnimationRunning(true)); // no change
    // The value true selects backward. Switching cycling on or off afterwards must leave that
    // direction alone.
    animation->SetDirection(true);
    animation->SetCycle(true);
    EXPECT_EQ(animation->GetCurrentDirection(), XJAnimationControl::kBackward);
    animation->SetCycle(false);
    EXPECT_EQ(animation->GetCurrentDirection(), XJAnimationControl::kBackward);

    XJView single(1);
    single.AddFrameSet(FramesOf(1, 3));
    // The frame list is built by this explicit call; adding the frame set comes first so that its
    // frame is included.
    single.GetAnimationControl()->BuildAnimationFrames();
    EXPECT_FALSE(single.GetAnimationControl()->StepForward()); // one frame: nowhere to go
}

TEST(ViewAnimation, FramesOfADroppedFrameSetLeaveTheAnimation)
{
    XJView view(0);
    view.AddFrameSet(FramesOf(3, 1));
    view.AddFrameSet(FramesOf(2, 2));
    XJAnimationControl* animation = view.GetAnimationControl();
    ASSERT_TRUE(animation->BuildAnimationFrames());
    ASSERT_EQ(animation->GetNumAnimationFrames(), 5);
    // Index 4 is the second frame of the second frame set, so the removal below takes away the
    // very frame the animation stands on.
    ASSERT_TRUE(animation->SetCurrentAnimationFrame(4));
    ASSERT_TRUE(animation->SetAnimationRunning(true));

    // The second frame set goes: its two frames leave the animation, which
    // goes on over the three left and stands on the last of them.
    view.RemoveFrameSetAt(1);
    EXPECT_EQ(animation->GetNumAnimationFrames(), 3);
    EXPECT_EQ(animation->GetCurrentAnimationFrameIndex(), 2);
    // Losing some of its frames does not stop a running animation.
    EXPECT_TRUE(animation->IsAnimationRunning());
    // No remaining entry may refer to frame set 1, which no longer exists in the view.
    for (int i = 0; i < animation->GetNumAnimationFrames(); ++i)
        EXPECT_EQ(animation->GetAnimationFrame(i).GetFrameSetIndex(), 0);

    // With no frame set left nothing is left to animate.
    view.SetNumFrameSets(0);
    EXPECT_EQ(animation->GetNumAnimationFrames(), 0);
    // Running dry stops the animation, so it cannot step through an empty list.
    EXPECT_FALSE(animation->IsAnimationRunning());
}

} // namespace test_view_basics
