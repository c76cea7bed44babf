// The view manager: free ids, current and active view with the filter and
// the history, borders that mark the current view, removal, and animation
// ticks keeping views in step and re-arming the timer.
#include "XJOAnimation.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJONavigation.h"
#include "XJOPlot.h"
#include "XJORef.h"
#include "XJOTimerControl.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_view_manager
{

// Keeps one entry per call with the value of its flag, so a test can check how often a view was
// asked to redraw and also whether at once (true) or later (false).
struct RedrawLog : XJViewRedrawHandler
{
    std::vector<bool> calls;
    void Redraw(bool immediate) override { calls.push_back(immediate); }
};

// Counts what the manager asks of its timer instead of forking a child.
class CountingTimer : public XJTimerControl
{
  public:
    // The flag is optional and not owned. It has to outlive the timer, because the destructor
    // writes to it.
    explicit CountingTimer(bool* deleted = nullptr) : XJTimerControl(nullptr), m_deleted(deleted) {}
    ~CountingTimer() override
    {
        // Lets a test learn of the deletion without touching the deleted timer.
        if (m_deleted)
            *m_deleted = true;
    }
    // Answers true like a timer that was set, but no tick ever follows from it: the tests call
    // OnTimer themselves, and the two counters show what the manager asked for.
    bool SetTimer(bool) override
    {
        ++armed;
        return true;
    }
    bool StopTimer(bool) override
    {
        ++stopped;
        return true;
    }
    int armed = 0;
    int stopped = 0;

  private:
    bool* m_deleted;
};

// Returns a raw pointer that the callers pass on to a view with AddFrameSet. The frames start out
// without ids of their own set here; tests that look frames up by id set them afterwards.
XJFrameSet* FramesOf(int n, int id)
{
    XJFrameSet* frameSet = new XJFrameSet;
    frameSet->SetID(id);
    // The number comes first, so that the slots 0 to n-1 exist when SetFrame fills them.
    frameSet->SetNumFrames(n);
    for (int i = 0; i < n; ++i)
    {
        XJFrame* frame = new XJFrame;
        frame->SetFrameSet(frameSet);
        frameSet->SetFrame(i, frame);
    }
    return frameSet;
}

// Views with the given ids, added in order.
void AddViews(XJViewManager& manager, const std::vector<int>& ids)
{
    // AddView answers the index of the new view, or -1 if it refuses. The views are left to the
    // manager; a test deletes one itself only after RemoveView has given it back.
    for (int id : ids)
        ASSERT_GE(manager.AddView(new XJView(id)), 0) << id;
}

TEST(ViewManager, FreeIdIsTheSmallestUnused)
{
    struct Case
    {
        std::vector<int> ids;
        int free;
    };
    // The order of adding plays no part and gaps are filled first: 0, 1, 3 gives 2, and 3, 1 gives
    // 0. Without a gap the next number follows, so 0, 1, 2 gives 3.
    const Case cases[] = {{{}, 0}, {{0, 1, 3}, 2}, {{0, 1, 2}, 3}, {{3, 1}, 0}, {{0, 5}, 1}};
    for (const Case& c : cases)
    {
        XJViewManager manager(nullptr);
        AddViews(manager, c.ids);
        EXPECT_EQ(manager.GetFreeViewID(), c.free) << c.ids.size();
    }
}

TEST(ViewManager, AddingAHeldIdLeavesTheListAlone)
{
    XJViewManager manager(nullptr);
    AddViews(manager, {2, 5});
    // The twin is on the stack and has to be refused. A manager that took it would keep a pointer
    // to a view that is destroyed before the manager is.
    XJView twin(5);
    EXPECT_EQ(manager.AddView(&twin), -1);
    ASSERT_EQ(manager.GetNumViews(), 2);
    EXPECT_EQ(manager.GetView(0)->GetID(), 2);
    EXPECT_EQ(manager.GetView(1)->GetID(), 5);
    // A refused view must not have been linked to the manager on the way.
    EXPECT_EQ(twin.GetViewManager(), nullptr);
    EXPECT_EQ(manager.GetView(2), nullptr);
    EXPECT_EQ(manager.GetView(-1), nullptr);
}

TEST(ViewManager, CurrentViewRefusesIndicesOutsideTheList)
{
    XJViewManager manager(nullptr);
    AddViews(manager, {4, 7});
    ASSERT_TRUE(manager.SetCurrentView(1));
    // 2 is the first index past the end of two views, and -2 lies just below the -1 that stands
    // for none. A refusal has to leave the index and the id of the current view as they were.
    for (int bad : {2, 100, -2})
    {
        EXPECT_FALSE(manager.SetCurrentView(bad)) << bad;
        EXPECT_EQ(manager.GetCurrentViewIndex(), 1) << bad;
        EXPECT_EQ(manager.GetCurrentViewID(), 7) << bad;
    }
    // -1 is the way to have none.
    manager.SetCurrentView(-1);
    EXPECT_EQ(manager.GetCurrentView(), nullptr);
    EXPECT_FALSE(manager.GetView(1)->IsCurrentInManager());
}

// The answer says that the request was valid, not that something changed. The first view added is
// current by itself, so asking for index 0 changes nothing and still gives true.
TEST(ViewManager, SettingTheCurrentViewAgainAnswersTrue)
{
    XJViewManager manager(nullptr);
    AddViews(manager, {0, 1});
    EXPECT_TRUE(manager.SetCurrentView(0)); // already current
    EXPECT_TRUE(manager.SetCurrentView(1)); // the marks change
    EXPECT_TRUE(manager.GetView(1)->IsCurrentInManager());
    EXPECT_FALSE(manager.GetView(0)->IsCurrentInManager());
}

TEST(ViewManager, MarkingSwapsBordersAndRedrawsBothViews)
{
    XJViewManager manager(nullptr);
    AddViews(manager, {0, 1});
    RedrawLog log0, log1;
    manager.GetView(0)->SetRedrawHandler(&log0);
    manager.GetView(1)->SetRedrawHandler(&log1);

    // Without marking no border moves and nothing is redrawn.
    EXPECT_TRUE(manager.SetCurrentView(1, true));
    EXPECT_FALSE(manager.GetView(0)->IsBorderShown());
    EXPECT_FALSE(manager.GetView(1)->IsBorderShown());
    EXPECT_TRUE(log0.calls.empty() && log1.calls.empty());

    // Turning the marking on and the change of view that follows it cost one redraw per view
    // together: the old view has to lose its border and the new one has to gain it.
    manager.SetShowCurrentViewBorder(true);
    EXPECT_TRUE(manager.SetCurrentView(0, true));
    EXPECT_TRUE(manager.GetView(0)->IsBorderShown());
    EXPECT_FALSE(manager.GetView(1)->IsBorderShown());
    // The entry is false: the redraw is requested, not demanded at once.
    EXPECT_EQ(log0.calls, std::vector<bool>({false}));
    EXPECT_EQ(log1.calls, std::vector<bool>({false}));

    EXPECT_TRUE(manager.SetCurrentView(1, true));
    EXPECT_FALSE(manager.GetView(0)->IsBorderShown());
    EXPECT_TRUE(manager.GetView(1)->IsBorderShown());
    EXPECT_EQ(log0.calls.size(), 2u);
    EXPECT_EQ(log1.calls.size(), 2u);

    // Without redraw the borders still follow.
    EXPECT_TRUE(manager.SetCurrentView(0, false));
    EXPECT_TRUE(manager.GetView(0)->IsBorderShown());
    EXPECT_EQ(log0.calls.size(), 2u);
}

TEST(ViewManager, ActiveViewFollowsTheFilter)
{
    XJViewManager manager(nullptr);
    AddViews(manager, {1, 3, 5});
    ASSERT_TRUE(manager.SetCurrentViewByID(1, false));
    EXPECT_FALSE(manager.SetCurrentViewByID(8, false));
    EXPECT_EQ(manager.GetActiveView()->GetID(), 1);

    XJIntArray ids;
    ids.Add(3);
    // With -1 as fallback the manager takes one from the filter, here 3. The current view 1 is
    // outside the filter, so the active view becomes the fallback.
    EXPECT_TRUE(manager.SetActiveViewFilter(ids, -1));
    EXPECT_EQ(manager.GetFallbackViewID(), 3);
    EXPECT_EQ(manager.GetActiveView()->GetID(), 3);

    // A current view inside the filter stays active, unless it may not be used.
    ASSERT_TRUE(manager.SetCurrentViewByID(3, false));
    ids.Add(5);
    manager.SetActiveViewFilter(ids, 5);
    EXPECT_EQ(manager.GetActiveView()->GetID(), 3);
    // View 3 is current and inside the filter 3, 5, but once the current view may not be used the
    // fallback 5 takes over.
    manager.SetUseCurrentView(false);
    EXPECT_EQ(manager.GetActiveView()->GetID(), 5);
    manager.SetUseCurrentView(true);

    // An empty list removes the filter. The answer is false and the given fallback 5 is dropped
    // for -1, yet there is an active view again: the current one, 3.
    EXPECT_FALSE(manager.SetActiveViewFilter(XJIntArray(), 5));
    EXPECT_EQ(manager.GetFallbackViewID(), -1);
    EXPECT_EQ(manager.GetActiveView()->GetID(), 3);
    manager.SetActiveViewFilter(ids, 9); // a fallback that names no view
    manager.SetUseCurrentView(false);
    // Neither source gives a view now, the current one being barred and id 9 unknown, so callers
    // have to expect null.
    EXPECT_EQ(manager.GetActiveView(), nullptr);
}

// View 0 became current on being added, then 2, 1 and 2 followed. That gives 2, 1, 0: view 2 moves
// to the front instead of being listed twice, and view 3, which was not current yet, comes last.
TEST(ViewManager, HistoryListsRecentViewsFirst)
{
    XJViewManager manager(nullptr);
    AddViews(manager, {0, 1, 2, 3});
    manager.SetCurrentView(2);
    manager.SetCurrentView(1);
    manager.SetCurrentView(2);
    const XJIntArray& ids = manager.GetViewIDsByRecentUse();
    ASSERT_EQ(ids.GetNumItems(), 4);
    EXPECT_EQ(ids[0], 2);
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(ids[2], 0);
    EXPECT_EQ(ids[3], 3);
    ASSERT_TRUE(manager.DeleteView(manager.FindViewByID(1)));
    // Fetched again because the first result is held by reference and the deletion changes the
    // list. The id of the deleted view is gone and the others keep their order.
    const XJIntArray& after = manager.GetViewIDsByRecentUse();
    ASSERT_EQ(after.GetNumItems(), 3);
    EXPECT_EQ(after[0], 2);
    EXPECT_EQ(after[1], 0);
    EXPECT_EQ(after[2], 3);
}

TEST(ViewManager, RemovingViewsAndTheCurrentIndex)
{
    XJViewManager manager(nullptr);
    AddViews(manager, {0, 1, 2});
    manager.SetCurrentView(2);
    XJView* last = manager.GetView(2);
    // RemoveView gives the view back to the caller, who has to delete it; DeleteView, used
    // elsewhere, does both. The second attempt just below comes before the delete, while the
    // pointer is still valid.
    ASSERT_TRUE(manager.RemoveView(last));
    EXPECT_EQ(manager.GetCurrentView(), nullptr); // the last one was current
    EXPECT_FALSE(manager.RemoveView(last));
    delete last;

    // Adding makes the first view current again.
    ASSERT_EQ(manager.AddView(new XJView(3)), 2);
    EXPECT_EQ(manager.GetCurrentViewIndex(), 0);
    manager.SetCurrentView(1);
    XJView* first = manager.GetView(0);
    // Index 0 goes while index 1 is current. The list moves up by one, so the current index must
    // drop from 1 to 0 to keep naming view 1.
    ASSERT_TRUE(manager.RemoveView(first));
    delete first;
    // A view before the current one going leaves the same view current.
    EXPECT_EQ(manager.GetCurrentViewIndex(), 0);
    EXPECT_EQ(manager.GetCurrentViewID(), 1);

    XJView stranger(1);
    // Held views are recognised by address, not by id. A match by id would remove the manager's
    // own view 1 here, or try to delete an object on the stack.
    EXPECT_FALSE(manager.DeleteView(&stranger)); // same id, not held
    EXPECT_FALSE(manager.RemoveView(&stranger));
    EXPECT_EQ(manager.GetNumViews(), 2);
    EXPECT_EQ(manager.GetView(0)->GetID(), 1);
    manager.RemoveAllViews();
    EXPECT_EQ(manager.GetNumViews(), 0);
    EXPECT_EQ(manager.GetViewIDsByRecentUse().GetNumItems(), 0);
}

TEST(ViewManager, BorderSettingsReachEveryView)
{
    XJViewManager manager(nullptr);
    AddViews(manager, {0, 1});
    manager.SetBorderColorOfViews(9, 8, 7);
    manager.SetBorderWidthOfViews(5);
    for (int i = 0; i < 2; ++i)
    {
        // The first and last channel differ, so a reversed order of the colour would show.
        EXPECT_EQ(manager.GetView(i)->GetBorderColor()[0], 9);
        EXPECT_EQ(manager.GetView(i)->GetBorderColor()[2], 7);
        EXPECT_EQ(manager.GetView(i)->GetBorderWidth(), 5);
    }
    EXPECT_EQ(manager.GetBorderWidthOfViews(), 5);
}

TEST(ViewManager, AnimationStateStartsAndStopsTheTimer)
{
    XJViewManager manager(nullptr);
    bool deleted = false;
    CountingTimer* timer = new CountingTimer(&deleted);
    manager.SetTimerControl(timer);
    AddViews(manager, {0});
    XJView* view = manager.GetView(0);
    view->AddFrameSet(FramesOf(2, 1));
    view->GetAnimationControl()->BuildAnimationFrames();
    view->GetAnimationControl()->SetAnimationRunning(true);
    // The manager learns of the view's running animation in this call. It acts on the change, not
    // on the state: going from idle to animating arms the timer once, and the repeat below finds
    // nothing new.
    manager.UpdateAnimationState();
    EXPECT_TRUE(manager.IsAnimating());
    EXPECT_EQ(timer->armed, 1);
    manager.UpdateAnimationState(); // no change, no second tick
    EXPECT_EQ(timer->armed, 1);
    view->GetAnimationControl()->SetAnimationRunning(false);
    manager.UpdateAnimationState();
    EXPECT_FALSE(manager.IsAnimating());
    EXPECT_EQ(timer->stopped, 1);

    // A new timer stops and deletes the old one.
    manager.SetTimerControl(new CountingTimer);
    // The old timer pointer is dead by now, so the flag is all that can be asked. The replacement
    // gets no flag, because it may live as long as the manager, which outlasts this local
    // variable.
    EXPECT_TRUE(deleted);
}

TEST(ViewManager, TickWithoutActiveViewRearmsTheTimer)
{
    XJViewManager manager(nullptr);
    CountingTimer* timer = new CountingTimer;
    manager.SetTimerControl(timer);
    // A tick without views neither succeeds nor arms the timer; the count of 1 further down comes
    // from UpdateAnimationState alone.
    EXPECT_FALSE(manager.OnTimer()); // no views at all
    AddViews(manager, {0});
    XJView* view = manager.GetView(0);
    view->AddFrameSet(FramesOf(2, 1));
    view->GetAnimationControl()->BuildAnimationFrames();
    view->GetAnimationControl()->SetAnimationRunning(true);
    manager.UpdateAnimationState();
    ASSERT_EQ(timer->armed, 1);
    XJIntArray ids;
    ids.Add(6);
    manager.SetActiveViewFilter(ids, -1); // filters the only view out
    EXPECT_FALSE(manager.OnTimer());
    // Each arming is good for one tick. Had this tick not armed the timer again, the animation
    // would stand still even after the filter let the view back in.
    EXPECT_EQ(timer->armed, 2);
    EXPECT_EQ(view->GetCurrentFrameRef()->frameIndex, 0); // not advanced
}

TEST(ViewManager, TickKeepsOtherViewsOnTheActiveImage)
{
    XJViewManager manager(nullptr);
    CountingTimer* timer = new CountingTimer;
    manager.SetTimerControl(timer);
    AddViews(manager, {0, 1, 2});
    for (int i = 0; i < 3; ++i)
    {
        // Views 0 and 1 get three frames and view 2 a single one, so view 2 has no image with
        // index 1 to follow to.
        manager.GetView(i)->AddFrameSet(FramesOf(i == 2 ? 1 : 3, 10 + i));
        manager.GetView(i)->GetAnimationControl()->BuildAnimationFrames();
    }
    // No delay, so that every tick is due.
    manager.GetView(0)->GetAnimationControl()->SetFrameChangeDelay(0, true);
    manager.GetView(0)->GetAnimationControl()->SetAnimationRunning(true);
    manager.UpdateAnimationState();

    EXPECT_TRUE(manager.OnTimer());
    EXPECT_EQ(manager.GetView(0)->GetCurrentFrameRef()->frameIndex, 1);
    EXPECT_EQ(manager.GetView(1)->GetCurrentFrameRef()->frameIndex, 1);
    // Too few frames to follow.
    EXPECT_EQ(manager.GetView(2)->GetCurrentFrameRef()->frameIndex, 0);
    // One arming from UpdateAnimationState and one from the tick.
    EXPECT_EQ(timer->armed, 2);

    // A view the filter leaves out does not follow.
    XJIntArray ids;
    ids.Add(0);
    manager.SetActiveViewFilter(ids, -1);
    EXPECT_TRUE(manager.OnTimer());
    EXPECT_EQ(manager.GetView(0)->GetCurrentFrameRef()->frameIndex, 2);
    // View 0 went on to 2, while view 1 keeps the image of the tick before the filter was set.
    EXPECT_EQ(manager.GetView(1)->GetCurrentFrameRef()->frameIndex, 1);
}

TEST(ViewManager, ATickRedrawsAViewWhosePlotShowsMarkerLines)
{
    XJViewManager manager(nullptr);
    AddViews(manager, {0, 1});
    for (int i = 0; i < 2; ++i)
    {
        // View 1 has too few frames to follow the active view's image.
        manager.GetView(i)->AddFrameSet(FramesOf(i == 0 ? 3 : 1, 10 + i));
        manager.GetView(i)->GetAnimationControl()->BuildAnimationFrames();
    }
    manager.GetView(0)->GetAnimationControl()->SetFrameChangeDelay(0, true);
    manager.GetView(0)->GetAnimationControl()->SetAnimationRunning(true);
    manager.UpdateAnimationState();
    // While a view is navigated the changed views are asked to redraw
    // rather than drawn, which the log sees.
    XJView* other = manager.GetView(1);
    other->GetNavigationHandler()->SetNavigating(true);
    RedrawLog log;
    other->SetRedrawHandler(&log);

    EXPECT_TRUE(manager.OnTimer());
    EXPECT_TRUE(log.calls.empty());

    XJRef<XJPlot> plot(new XJPlot);
    // Switched off by hand, so the middle step does not depend on a plot's default: it shows that
    // having a plot is not enough for a redraw.
    plot->SetShowMarkerLines(false);
    other->AddPlot(plot.Get());
    EXPECT_TRUE(manager.OnTimer());
    EXPECT_TRUE(log.calls.empty());

    plot->SetShowMarkerLines(true);
    EXPECT_TRUE(manager.OnTimer());
    EXPECT_EQ(log.calls.size(), 1u);
    // The view still shows its own frame 0, so the one request above is owed to the marker lines
    // and not to a change of image.
    EXPECT_EQ(other->GetCurrentFrameRef()->frameIndex, 0);
}

TEST(ViewManager, FramesAreShownAndAnimationFramesRebuiltAcrossViews)
{
    XJViewManager manager(nullptr);
    AddViews(manager, {0, 1, 2});
    // View 0 shows frame ids 100..102, view 1 frame sets 11 then 12 with
    // ids 200 and 101, view 2 nothing of either.
    XJFrameSet* a = FramesOf(3, 10);
    for (int f = 0; f < 3; ++f)
        a->GetFrame(f)->SetFrameID(100 + f);
    manager.GetView(0)->AddFrameSet(a);
    XJFrameSet* b = FramesOf(1, 11);
    b->GetFrame(0)->SetFrameID(200);
    XJFrameSet* c = FramesOf(2, 12);
    c->GetFrame(0)->SetFrameID(300);
    // Id 101 is at index 1 of the second frame set here, but at index 1 of the first set in view
    // 0. A lookup has to go through all sets of a view and compare ids.
    c->GetFrame(1)->SetFrameID(101);
    manager.GetView(1)->AddFrameSet(b);
    manager.GetView(1)->AddFrameSet(c);
    manager.GetView(2)->AddFrameSet(FramesOf(1, 13));
    RedrawLog logs[3];
    for (int i = 0; i < 3; ++i)
        manager.GetView(i)->SetRedrawHandler(&logs[i]);

    manager.ShowFrameInViews(101, true);
    EXPECT_EQ(manager.GetView(0)->GetCurrentFrameRef()->frameSetIndex, 0);
    EXPECT_EQ(manager.GetView(0)->GetCurrentFrameRef()->frameIndex, 1);
    EXPECT_EQ(manager.GetView(1)->GetCurrentFrameRef()->frameSetIndex, 1);
    EXPECT_EQ(manager.GetView(1)->GetCurrentFrameRef()->frameIndex, 1);
    // The true passed to ShowFrameInViews arrives as an immediate redraw. View 2 has no frame 101
    // and is left alone.
    EXPECT_EQ(logs[0].calls, std::vector<bool>({true}));
    EXPECT_EQ(logs[1].calls, std::vector<bool>({true}));
    EXPECT_TRUE(logs[2].calls.empty());

    manager.ResetAnimationFramesOfViews(12);
    // View 0 does not hold frame set 12 and keeps its count of 0, as adding a frame set alone
    // builds no animation frames. View 1 holds it and is rebuilt from all its sets: 1 + 2 = 3.
    EXPECT_EQ(manager.GetView(0)->GetAnimationControl()->GetNumAnimationFrames(), 0);
    EXPECT_EQ(manager.GetView(1)->GetAnimationControl()->GetNumAnimationFrames(), 3);
    // -1 names no frame set and reaches all views.
    manager.ResetAnimationFramesOfViews(-1);
    EXPECT_EQ(manager.GetView(0)->GetAnimationControl()->GetNumAnimationFrames(), 3);
    EXPECT_EQ(manager.GetView(2)->GetAnimationControl()->GetNumAnimationFrames(), 1);

    manager.RemoveAllFrameSets();
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(manager.GetView(i)->GetNumFrameSets(), 0);
        // -1 stands for no current frame; an index left at its old value would point into a set
        // that is gone.
        EXPECT_EQ(manager.GetView(i)->GetCurrentFrameRef()->frameIndex, -1);
    }
}

TEST(ViewManager, RemovingFrameSetsAndPlotsEmptiesEveryView)
{
    XJViewManager manager(nullptr);
    XJRef<XJPlot> plots[2] = {XJRef<XJPlot>(new XJPlot), XJRef<XJPlot>(new XJPlot)};
    for (int i = 0; i < 2; ++i)
    {
        auto* view = new XJView(i);
        manager.AddView(view);
        auto* frameSet = new XJFrameSet;
        frameSet->SetNumFrames(1);
        frameSet->SetFrame(0, new XJFrame);
        view->AddFrameSet(frameSet);
        // Gives the view a current frame first, so that the -1 checked at the end is a real
        // change.
        ASSERT_TRUE(view->SetCurrentFrame(0, 0));
        plots[i]->SetID(7 + i);
        ASSERT_GE(view->AddPlot(plots[i].Get()), 0);
        // Makes sure that the view took a reference of its own. Without this the final count of 1
        // would also hold if the view had not kept the plot in the first place.
        ASSERT_GT(XJRefCountClass::GetRefCount(plots[i].Get()), 1);
    }
    manager.RemoveAllFrameSetsAndPlots();
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(manager.GetView(i)->GetNumFrameSets(), 0);
        EXPECT_EQ(manager.GetView(i)->GetCurrentFrameRef()->frameIndex, -1);
        EXPECT_EQ(manager.GetView(i)->GetNumPlots(), 0);
        // The view let go of the plot: only this test holds it now.
        EXPECT_EQ(XJRefCountClass::GetRefCount(plots[i].Get()), 1);
    }
}

} // namespace test_view_manager
