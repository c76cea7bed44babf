// The Animation and Case menus on the plate example: transport entries
// follow the active view's animation, Play turns a backward run forward,
// the frame counter stops the animation, draw styles are checked only when
// all parts agree, and Clear Animation leaves a frame the view can show.
#include <gtest/gtest.h>

#include "app_command_test.h"

#include "NGAnimCaseMenus.h"
#include "NGAnimCurrFrameTBWidget.h"
#include "NGGlobals.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewManager.h"

#include "XJQSliderIntEdit.h"

#include "XJQMainWindow.h"

#include "XJOAnimation.h"
#include "XJOFrameSet.h"
#include "XJOView.h"

#include <QAction>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <memory>

namespace test_anim_case_menus
{

// Fixture and tests that drive the menu actions against a live view and compare three places that
// must agree: the action states, the frame counter and the view's animation control. Commands or
// direct setters change the view, RefreshAll carries that state into the menus, and triggering an
// action goes the other way. The actions do not update themselves after a command, so each test
// refreshes before it reads a checked or enabled state. The fixture builds a main window and its
// menus on top of the managers the base class makes, and takes them down in reverse.
class AnimCaseMenus : public app_test_env::CommandTest
{
  protected:
    void SetUp() override
    {
        app_test_env::CommandTest::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so without
        // this check the window would be built with no managers behind it.
        if (HasFatalFailure() || IsSkipped())
            return;
        window.reset(new XJQMainWindow(nullptr, "window"));
        menus = new NGAnimCaseMenus(window.get());
    }
    void TearDown() override
    {
        // The window goes first, while the managers and the project are still there; the base then
        // closes both. This also runs after a skipped SetUp, when the pointer is still null and
        // the reset does nothing.
        window.reset();
        app_test_env::CommandTest::TearDown();
    }
    QAction* Action(const char* name)
    {
        // The lookup goes by Qt object name, so the strings in these tests must match the names
        // given to the actions, not their captions.
        QAction* a = menus->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // Asks for the active view on every call, so the answer stays right after a command replaces
    // the project. There must be an active view.
    XJAnimationControl* Control() { return NGGetActiveView()->GetAnimationControl(); }

    std::unique_ptr<XJQMainWindow> window;
    NGAnimCaseMenus* menus = nullptr;
};

// The entries that are enabled and disabled as one group. Clear Animation is left out because it
// needs an animation that is set up, not just several states.
const char* const kTransport[] = {"m_pActionAnimStepBwd", "m_pActionAnimPlayBwd",
                                  "m_pActionAnimStop",    "m_pActionAnimPlay",
                                  "m_pActionAnimStepFwd", "m_pActionAnimCycle"};

TEST_F(AnimCaseMenus, TransportFollowsTheNumberOfImages)
{
    ASSERT_NE(OpenPlate(), nullptr);
    ASSERT_EQ(NGAnimCaseMenus::Find(window.get()), menus);
    menus->RefreshAll();
    // The plate's case has several states: play and step can start at once,
    // though no animation is set up yet.
    for (const char* name : kTransport)
    {
        EXPECT_TRUE(Action(name)->isEnabled()) << name;
        EXPECT_FALSE(Action(name)->isChecked()) << name;
    }
    EXPECT_FALSE(menus->GetFrameWidget()->isEnabled());
    EXPECT_EQ(menus->GetFrameWidget()->GetNumFrames(), 0);
    // With no animation the counter holds 0 frames, yet its label still reads as if there were
    // one.
    EXPECT_EQ(menus->GetFrameWidget()->GetLabel()->text(), QStringLiteral("of 1"));

    ASSERT_EQ(Run("animation setup 1, -1"), 256u);
    menus->RefreshAll();
    for (const char* name : kTransport)
        EXPECT_TRUE(Action(name)->isEnabled()) << name;
    EXPECT_TRUE(Action("m_pActionAnimPlay")->isChecked());
    EXPECT_FALSE(Action("m_pActionAnimPlayBwd")->isChecked());
    EXPECT_TRUE(Action("m_pActionAnimClearAnimation")->isEnabled());
    EXPECT_EQ(menus->GetFrameWidget()->GetNumFrames(), Control()->GetNumImages());

    // Running backward: Play turns it forward.
    Control()->SetAnimationDirection(XJAnimationControl::kBackward);
    menus->RefreshAll();
    EXPECT_TRUE(Action("m_pActionAnimPlayBwd")->isChecked());
    EXPECT_FALSE(Action("m_pActionAnimPlay")->isChecked());
    // Trigger acts as a user's click would. Only the direction is checked right after it; the
    // running flag is then set by hand so that the refreshed menu has a forward run to show.
    Action("m_pActionAnimPlay")->trigger();
    EXPECT_EQ(Control()->GetAnimationDirection(), XJAnimationControl::kForward);
    Control()->SetAnimationRunning(true); // no window shows the view here
    menus->RefreshAll();
    EXPECT_TRUE(Action("m_pActionAnimPlay")->isChecked());
    EXPECT_FALSE(Action("m_pActionAnimPlayBwd")->isChecked());

    Action("m_pActionAnimCycle")->trigger();
    EXPECT_TRUE(Control()->IsCycle());
}

// Step Forward on a case of several states with no animation set up sets one
// up over all states and shows the next; a case of one state keeps them off.
TEST_F(AnimCaseMenus, StepForwardWithoutASetUpStepsThroughTheStates)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    XJIntArray states;
    viewCase->GetStateIDs(states, true);
    ASSERT_GT(states.GetNumItems(), 1);
    // Makes sure that no animation exists yet, so the images counted after the step can only come
    // from the step itself.
    ASSERT_LE(Control()->GetNumImages(), 1);
    Action("m_pActionAnimStepFwd")->trigger();
    EXPECT_EQ(Control()->GetNumImages(), states.GetNumItems());
    // The new animation starts at image 0 and the step moves on by one, giving index 1; the step
    // back below returns to 0. Stepping must not leave it running.
    EXPECT_EQ(Control()->GetCurrentImageIndex(), 1);
    EXPECT_FALSE(Control()->IsAnimationRunning());
    Action("m_pActionAnimStepBwd")->trigger();
    EXPECT_EQ(Control()->GetCurrentImageIndex(), 0);

    // Without a case nothing can play.
    ASSERT_EQ(Run("project new"), 256u);
    menus->RefreshAll();
    for (const char* name : kTransport)
        EXPECT_FALSE(Action(name)->isEnabled()) << name;
}

TEST_F(AnimCaseMenus, TheFrameCounterStopsTheAnimation)
{
    ASSERT_NE(OpenPlate(), nullptr);
    ASSERT_EQ(Run("animation setup 1, -1"), 256u);
    ASSERT_TRUE(Control()->IsAnimationRunning());
    menus->RefreshAll();
    NGAnimCurrFrameTBWidget* widget = menus->GetFrameWidget();
    ASSERT_TRUE(widget->isEnabled());
    widget->GetSliderIntEdit()->GetSlider()->setValue(3); // shown from 1: the third image
    EXPECT_FALSE(Control()->IsAnimationRunning());
    // The slider counts from 1 and the control from 0, so slider value 3 becomes image index 2,
    // and the view's current frame moves with it.
    EXPECT_EQ(Control()->GetCurrentImageIndex(), 2);
    EXPECT_EQ(NGGetActiveView()->GetCurrentFrameRef()->frameIndex, 2);
    // Past the last image: the first.
    menus->slotAnimSetCurrAnimFrame(99);
    EXPECT_EQ(Control()->GetCurrentImageIndex(), 0);
    // Refreshing the counter does not count as the user's choice.
    Control()->SetAnimationRunning(true);
    ASSERT_TRUE(Control()->SetCurrentAnimationFrame(1));
    menus->RefreshAll();
    // GetCurrentFrame counts from 0 like the control: frame 1 reads back as 1 here, although the
    // slider position for it is 2.
    EXPECT_EQ(widget->GetCurrentFrame(), 1);
    EXPECT_TRUE(Control()->IsAnimationRunning());
}

TEST_F(AnimCaseMenus, DrawStyleIsCheckedOnlyWhenAllPartsAgree)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    ASSERT_GE(viewCase->GetNumPartAttributes(), 1);
    // The last two arguments pick the parts: 0, -1 reaches all of them, while 0, 0 and 1, 1
    // further down reach just the first and just the second.
    viewCase->SetPartAttributeInt(16002, 0, 0, -1); // false when nothing changed
    menus->RefreshAll();
    EXPECT_TRUE(Action("m_pActionShowAsSurface")->isChecked());
    EXPECT_TRUE(Action("m_pActionShowAsLines")->isEnabled());

    // All parts agree on style 5, but none of the five entries stands for it, so the entry checked
    // before must be cleared as well.
    viewCase->SetPartAttributeInt(16002, 5, 0, -1); // hidden outline: no entry
    menus->RefreshAll();
    for (const char* name : {"m_pActionShowAsSurface", "m_pActionShowAsLines",
                             "m_pActionShowAsPoints", "m_pActionShowAsOutline",
                             "m_pActionShowAsHiddenLines"})
        EXPECT_FALSE(Action(name)->isChecked()) << name;
    // Disagreement needs two parts. Here they hold styles 2 and 3, so there is no common value to
    // check an entry for.
    if (viewCase->GetNumPartAttributes() >= 2)
    {
        viewCase->SetPartAttributeInt(16002, 2, 0, 0);
        viewCase->SetPartAttributeInt(16002, 3, 1, 1);
        menus->RefreshAll();
        EXPECT_FALSE(Action("m_pActionShowAsPoints")->isChecked());
        EXPECT_FALSE(Action("m_pActionShowAsOutline")->isChecked());
    }

    Action("m_pActionShowAsLines")->trigger();
    // Starts at a value that no entry sets, so an output left untouched cannot pass for style 1.
    int style = -1;
    EXPECT_TRUE(NGAnimCaseMenus::GetCommonPartInt(viewCase, 16002, style));
    EXPECT_EQ(style, 1);
    menus->RefreshAll();
    EXPECT_TRUE(Action("m_pActionShowAsLines")->isChecked());
    EXPECT_FALSE(Action("m_pActionShowAsSurface")->isChecked());

    // setChecked emits toggled but not triggered, so this passes through the toggle signal, unlike
    // the draw style entries above.
    Action("m_pActionMesh")->setChecked(true);
    bool mesh = false;
    EXPECT_TRUE(NGAnimCaseMenus::GetCommonPartBool(viewCase, 16006, mesh));
    EXPECT_TRUE(mesh);
}

TEST_F(AnimCaseMenus, ClearAnimationLeavesAFrameTheViewCanShow)
{
    ASSERT_NE(OpenPlate(), nullptr);
    ASSERT_EQ(Run("animation setup 1, -1"), 256u);
    XJView* view = NGGetActiveView();
    const int last = Control()->GetNumAnimationFrames() - 1;
    // The shown frame must lie well past the first: once clearing has cut the set to one frame,
    // only index 0 is valid, and an index of 2 or more left in place would point at nothing.
    ASSERT_GE(last, 2);
    ASSERT_TRUE(Control()->SetCurrentAnimationFrame(last));
    Action("m_pActionAnimClearAnimation")->trigger();
    EXPECT_FALSE(Control()->IsAnimationRunning());
    EXPECT_EQ(Control()->GetNumAnimationFrames(), 0);
    EXPECT_EQ(view->GetCurrentFrameRef()->frameIndex, 0);
    EXPECT_NE(view->GetCurrentFrame(), nullptr);
    EXPECT_EQ(view->GetFrameSet(0)->GetNumFrames(), 1);
    menus->RefreshAll();
    EXPECT_FALSE(Action("m_pActionAnimClearAnimation")->isEnabled());
}

TEST_F(AnimCaseMenus, ClearAnimationWithNothingShownKeepsTheStates)
{
    ASSERT_NE(OpenPlate(), nullptr);
    ASSERT_EQ(Run("animation setup 1, -1"), 256u);
    XJView* view = NGGetActiveView();
    const int frames = view->GetFrameSet(0)->GetNumFrames();
    ASSERT_GE(frames, 3);
    // Copies the current reference and changes only the frame index, so the rest of it still names
    // the same place in the view.
    XJFrameRef none = *view->GetCurrentFrameRef();
    none.frameIndex = -1;
    view->SetCurrentFrameRef(none);
    Action("m_pActionAnimClearAnimation")->trigger();
    EXPECT_EQ(Control()->GetNumAnimationFrames(), 0);
    // No state -1 was generated: the frames are those of the animation.
    EXPECT_EQ(view->GetFrameSet(0)->GetNumFrames(), frames);
    EXPECT_EQ(view->GetCurrentFrameRef()->frameIndex, -1);
}

TEST_F(AnimCaseMenus, FreezeNodeEntriesFollowTheSelection)
{
    QMenu menu;
    // The result tells whether there was a case and a menu to work with, not whether entries were
    // added: with the plate open and nothing selected it is true and the menu stays empty.
    EXPECT_FALSE(menus->AddFreezeNodeItems(&menu)); // no case
    EXPECT_TRUE(menu.actions().isEmpty());
    ASSERT_NE(OpenPlate(), nullptr);
    EXPECT_FALSE(menus->AddFreezeNodeItems(nullptr));
    // Nothing selected, nothing frozen: nothing to offer.
    EXPECT_TRUE(menus->AddFreezeNodeItems(&menu));
    EXPECT_TRUE(menu.actions().isEmpty());
    menus->RefreshAll();
    EXPECT_FALSE(Action("m_pActionFreezeNode")->isEnabled());

    ASSERT_EQ(Run("selection nodeindex 36"), 256u);
    EXPECT_TRUE(menus->AddFreezeNodeItems(&menu));
    // Stops the test on a wrong count because the next lines index into the list. The menu was
    // empty until now, so both actions come from this one call: a separator, then the entry.
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_TRUE(menu.actions()[0]->isSeparator());
    EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("Freeze selected node"));
    menus->RefreshAll();
    EXPECT_TRUE(Action("m_pActionFreezeNode")->isEnabled());
    // The check mark stands for a node already frozen; selecting one only makes the entry
    // available.
    EXPECT_FALSE(Action("m_pActionFreezeNode")->isChecked());
}

} // namespace test_anim_case_menus
