// The animation commands on the plate example: state ranges with their
// steps and refusals, the particle set-up, sweeps of objects a case does
// not hold, start and the stop that rewinds, the flipbook refusal without
// a drawing context, and the export defaults.
#include <gtest/gtest.h>

#include "app_command_test.h"

#include "NGCMAnimation.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPropertiesObject.h"
#include "NGPropVal.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewManager.h"

#include "XJOAnimation.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJOFrame.h"

#include <string>
#include <vector>

namespace test_animation_commands
{

// Adds two ways to read state IDs, one from the database and one from the running animation, so
// the tests can compare what was asked for with what is shown.
class AnimationCommands : public app_test_env::CommandTest
{
  protected:
    // The state ids of the plate, in list order.
    std::vector<int> AllStates(NGViewCase* viewCase)
    {
        std::vector<int> out;
        const XJDatabaseMetaData* meta = viewCase->GetDatabase()->GetMetaData();
        for (int i = 0; i < meta->m_apStateInfo.GetNumItems(); ++i)
            out.push_back(meta->m_apStateInfo[i]->GetID());
        return out;
    }
    // The states the active view's animation shows, frame by frame.
    std::vector<int> AnimatedStates()
    {
        std::vector<int> out;
        XJView* view = NGGetActiveView();
        const XJAnimationControl* control = view->GetAnimationControl();
        for (int i = 0; i < control->GetNumAnimationFrames(); ++i)
        {
            const XJAnimationFrame& f = control->GetAnimationFrame(i);
            // An animation frame does not hold a state itself. It points to a frame of the view by
            // set and index, and the state is read from there.
            const XJFrame* frame = view->GetFrame(f.GetFrameSetIndex(), f.GetFrameIndex());
            // A missing frame is entered as -1 instead of being left out, so the list keeps its
            // length and a mismatch shows at the right position.
            out.push_back(frame ? XJDataState::GetID(frame->GetDataState()) : -1);
        }
        return out;
    }
};

TEST_F(AnimationCommands, RangeWithStepAppendsTheLastState)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    const std::vector<int> all = AllStates(viewCase);
    // With fewer than four states, step 3 could not reach a second state by itself, and the steps
    // would no longer cover both the hit and the missed end.
    ASSERT_GE(all.size(), 4u);
    for (int step : {1, 2, 3})
    {
        SCOPED_TRACE(step);
        // The expected list is built independently of the command. With four states, step 2 gives
        // the first and third and then adds the fourth; step 3 reaches the fourth itself, so
        // nothing is added.
        std::vector<int> expected;
        for (size_t i = 0; i < all.size(); i += size_t(step))
            expected.push_back(all[i]);
        if (expected.back() != all.back())
            expected.push_back(all.back());
        // Removes the success message of the previous step, which would otherwise satisfy the
        // check below.
        ClearMessages();
        // An end of -1 stands for the last state, so the command does not need to know their
        // number.
        EXPECT_EQ(Run("animation setup 1, -1, " + std::to_string(step)), 256u) << Messages();
        EXPECT_TRUE(Said("Animation setup completed")) << Messages();
        // The exact match also shows that each set-up replaces the frames of the one before
        // instead of adding to them.
        EXPECT_EQ(AnimatedStates(), expected);
        EXPECT_TRUE(NGGetActiveView()->GetAnimationControl()->IsAnimationRunning());
    }
}

TEST_F(AnimationCommands, IllegalRangesAreRefusedWithOneBasedNumbers)
{
    // Has to run before OpenPlate, as it is the only call here that needs the project to be
    // absent. Its return code differs from that of a bad range.
    ASSERT_EQ(Run("animation setup 1, -1"), 17u); // no project
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    const int n = int(AllStates(viewCase).size());
    // Positions start at 1, so 0 is already outside. The check after it makes sure that a refusal
    // leaves no frames behind.
    EXPECT_EQ(Run("animation setup 0, -1"), 16u);
    EXPECT_EQ(NGGetActiveView()->GetAnimationControl()->GetNumAnimationFrames(), 0);
    const std::string past = std::to_string(n + 1);
    EXPECT_EQ(Run("animation setup 1, " + past), 16u);
    // The text repeats the numbers as they were typed, not the zero-based indices. The messages
    // are not cleared between these calls, but each expected text is different, so an earlier one
    // cannot stand in for a later one.
    EXPECT_TRUE(Said("Illegal animation range specified: 1 to " + past + ", skipby: 1"))
        << Messages();
    EXPECT_EQ(Run("animation setup 3, 2"), 16u);
    EXPECT_TRUE(Said("Illegal animation range specified: 3 to 2, skipby: 1")) << Messages();
    EXPECT_EQ(Run("animation setup 1, 2, 0"), 16u);
    EXPECT_TRUE(Said("Illegal animation range specified: 1 to 2, skipby: 0")) << Messages();
    // One state is no animation.
    EXPECT_EQ(Run("animation setup 2, 2"), 16u);
    // The range 2 to 2 is legal in itself and passes the range check; the set-up fails afterwards
    // because it has only one frame, hence the other message.
    EXPECT_TRUE(Said("Error setting up animation.")) << Messages();
}

TEST_F(AnimationCommands, OccurrenceListPicksStatesByName)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    XJDatabaseMetaData* meta = viewCase->GetDatabase()->GetMetaData();
    const std::vector<int> all = AllStates(viewCase);
    // A name with a blank in it can be given only in quotes, while "third" works with or without
    // them. The state between the two keeps its name and must not be picked.
    meta->m_apStateInfo[0]->m_sName = XJString("first one");
    meta->m_apStateInfo[2]->m_sName = XJString("third");
    // Quotes group the names wherever they stand, the first and the last
    // name quoted too (as the set-up dialog writes the list).
    for (const char* list : {"third \"first one\"", "\"first one\" third", "\"third\" \"first one\"",
                             "\"first one\" \"third\", off, "})
    {
        SCOPED_TRACE(list);
        ClearMessages();
        // The last list also carries options after a comma, the final one empty, so the closing
        // quote must end the name without swallowing what follows.
        EXPECT_EQ(Run(std::string("animation setupman ") + list), 256u) << Messages();
        // Metadata order, not list order.
        EXPECT_EQ(AnimatedStates(), (std::vector<int>{all[0], all[2]}));
    }
}

TEST_F(AnimationCommands, StopTwiceRewindsAndStartRunsVisibleViewsOnly)
{
    ASSERT_NE(OpenPlate(), nullptr);
    ASSERT_EQ(Run("animation setup 1, -1"), 256u);
    XJAnimationControl* control = NGGetActiveView()->GetAnimationControl();
    ASSERT_GE(control->GetNumAnimationFrames(), 3);
    // Starts from frame 2 so that a stop that stays and a stop that rewinds give different
    // indices.
    ASSERT_TRUE(control->SetCurrentAnimationFrame(2));
    EXPECT_EQ(Run("animation stop"), 256u);
    EXPECT_TRUE(Said("Animation stopped"));
    EXPECT_FALSE(control->IsAnimationRunning());
    EXPECT_EQ(control->GetCurrentAnimationFrameIndex(), 2); // the first stop stays
    // The animation is already stopped at this point, and that is what turns the second stop into
    // a rewind.
    EXPECT_EQ(Run("animation stop"), 256u);
    EXPECT_EQ(control->GetCurrentAnimationFrameIndex(), 0);
    // The view's own current frame is checked too: the rewind has to move what is displayed and
    // not just the control's index.
    EXPECT_EQ(NGGetActiveView()->GetCurrentFrameRef()->frameIndex, 0);

    // No window shows the view here: start sets the direction but runs nothing.
    EXPECT_EQ(Run("animation start off"), 256u);
    EXPECT_TRUE(Said("Animation started"));
    EXPECT_EQ(control->GetAnimationDirection(), XJAnimationControl::kBackward);
    // The command succeeds and reports a start all the same, so the message does not prove that an
    // animation runs.
    EXPECT_FALSE(control->IsAnimationRunning());
    EXPECT_EQ(Run("animation start"), 256u);
    EXPECT_EQ(control->GetAnimationDirection(), XJAnimationControl::kForward);
}

TEST_F(AnimationCommands, ParticleStepsAndSweepRefusals)
{
    ASSERT_NE(OpenPlate(), nullptr);
    EXPECT_EQ(Run("animation particletrace 0"), 16u);
    EXPECT_TRUE(Said("Illegal number of steps specified"));
    // The same refusal text is expected again further down, so this one has to be gone before
    // then.
    ClearMessages();
    EXPECT_EQ(Run("animation particletrace 3"), 256u) << Messages();
    EXPECT_TRUE(Said("Particle trace animation setup complete"));
    const XJAnimationControl* control = NGGetActiveView()->GetAnimationControl();
    EXPECT_TRUE(control->IsParticleAnimation());
    ASSERT_GE(control->GetNumAnimationFrames(), 1);
    EXPECT_EQ(control->GetAnimationFrame(0).GetNumParticleSteps(), 3);
    // Each frame is shown once for every particle step, so three steps give three images per
    // frame.
    EXPECT_EQ(control->GetNumImages(), 3 * control->GetNumAnimationFrames());

    ClearMessages();
    // This plane does not exist either, but the number of steps is checked first. The next call
    // has a legal number and gets as far as looking up the name.
    EXPECT_EQ(Run("animation cutplane plane1, 1, 0.1"), 16u);
    EXPECT_TRUE(Said("Illegal number of steps specified"));
    EXPECT_EQ(Run("animation cutplane plane1, 5, 0.1"), 16u);
    EXPECT_TRUE(Said("Cutplane \"plane1\" not found.")) << Messages();
    EXPECT_EQ(Run("animation isosurface iso1, 3, 10, 20"), 16u);
    EXPECT_TRUE(Said("Isosurface \"iso1\" not found.")) << Messages();
    EXPECT_EQ(Run("animation isosurface iso1, 3, 10"), 16u); // the to value is missing
}

// The speed the view holds is what its animation control plays by, also
// after a new set-up; with scaled real time each frame waits for its
// state's time step.
TEST_F(AnimationCommands, TheControlPlaysAtTheViewsDelays)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    auto* view = dynamic_cast<NGView*>(NGGetActiveView());
    ASSERT_NE(view, nullptr);
    XJAnimationControl* control = view->GetAnimationControl();
    EXPECT_EQ(control->GetFrameChangeDelay(), view->GetFrameDelay());
    view->SetFrameDelay(100);
    // The view passes a new delay on to its control at once, with no set-up in between.
    EXPECT_EQ(control->GetFrameChangeDelay(), 100);
    // Both delays are set before the set-up and read from the control after it, which shows that
    // the set-up takes them from the view.
    view->SetStartDelay(700);
    view->SetStopDelay(900);

    // Reference times 0, 1, 3, 4, ... : steps 1, 2, 1, ...
    XJDatabaseMetaData* meta = viewCase->GetDatabase()->GetMetaData();
    const int n = meta->m_apStateInfo.GetNumItems();
    ASSERT_GE(n, 3);
    float t = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        meta->m_apStateInfo[i]->m_refType = 0;
        meta->m_apStateInfo[i]->m_fReferenceValue = t;
        // The time grows by 2 after the second state and by 1 after the others, so one frame has
        // to wait twice as long.
        t += i == 1 ? 2.0f : 1.0f;
    }
    ASSERT_EQ(Run("animation setup 1, -1"), 256u) << Messages();
    EXPECT_EQ(control->GetFrameChangeDelay(), 100);
    EXPECT_EQ(control->GetFirstFrameDelay(), 700);
    EXPECT_EQ(control->GetLastFrameDelay(), 900);
    ASSERT_EQ(control->GetNumAnimationFrames(), n);
    for (int i = 0; i < n; ++i)
        EXPECT_LT(control->GetAnimationFrame(i).GetDuration(), 0.0f) << i;

    ASSERT_TRUE(view->ComputeScaledRealTimeDelays());
    // The view's delay of 100 belongs to a time step of 1, so the steps 1, 2 and 1 give 100, 200
    // and 100.
    EXPECT_FLOAT_EQ(control->GetAnimationFrame(0).GetDuration(), 100.0f);
    EXPECT_FLOAT_EQ(control->GetAnimationFrame(1).GetDuration(), 200.0f);
    EXPECT_FLOAT_EQ(control->GetAnimationFrame(2).GetDuration(), 100.0f);
    // No state follows the last one, so it has no time step and takes the delay of the frame
    // before it.
    EXPECT_FLOAT_EQ(control->GetAnimationFrame(n - 1).GetDuration(),
                    control->GetAnimationFrame(n - 2).GetDuration());
    // Passing -1 removes the individual delays again and brings back the state checked after the
    // set-up.
    view->SetAnimationFrameDelays(-1);
    EXPECT_LT(control->GetAnimationFrame(1).GetDuration(), 0.0f);
}

// After a set-up the view's properties read what it set: here the scaled
// real-time switch.
TEST_F(AnimationCommands, ASetUpLeavesTheViewPropertiesUpToDate)
{
    ASSERT_NE(OpenPlate(), nullptr);
    XJView* view = NGGetActiveView();
    NGObjectClass* views = NGGetGlobalObjectClass(256);
    ASSERT_NE(views, nullptr);
    NGPropertiesObject* object = views->FindPropertiesObject(view->GetID());
    ASSERT_NE(object, nullptr);
    const NGPropVal* realTime = object->FindValue(1504);
    ASSERT_NE(realTime, nullptr);
    // The switch has to be off beforehand, or the check at the end would prove nothing.
    EXPECT_FALSE(realTime->GetBool());
    ASSERT_EQ(Run("animation setup 1, -1, 1, on"), 256u) << Messages();
    // Checks the view itself first, so a failure on the next line means that only the property was
    // left behind.
    ASSERT_TRUE(static_cast<NGView*>(view)->IsScaledRealTime());
    // Looked up anew instead of reading the earlier pointer, so the check does not rely on the
    // value object surviving the set-up.
    EXPECT_TRUE(object->FindValue(1504)->GetBool());
}

// The view manager itself sets the particle animation up: mode, sub-steps
// on every frame, running, and the cut-plane sweep of the view ended.
TEST_F(AnimationCommands, TheManagerGivesEveryFrameTheParticleSteps)
{
    ASSERT_NE(OpenPlate(), nullptr);
    auto* manager = dynamic_cast<NGViewManager*>(NGGetViewManager());
    ASSERT_NE(manager, nullptr);
    auto* view = dynamic_cast<NGView*>(NGGetActiveView());
    ASSERT_NE(view, nullptr);
    // Set by hand, with no plane or sweep behind it, since only the clearing of the flag is of
    // interest.
    view->SetCutplaneAnimation(true);
    XJIntArray ids;
    ids.Add(view->GetID());
    // Calls the manager directly, bypassing the command and its own checks of the arguments.
    ASSERT_TRUE(manager->SetupParticleTraceAnimation(5, ids));
    const XJAnimationControl* control = view->GetAnimationControl();
    EXPECT_TRUE(control->IsParticleAnimation());
    EXPECT_TRUE(control->IsAnimationRunning());
    EXPECT_FALSE(view->IsCutplaneAnimation());
    // Without at least one frame the loop below would pass without checking anything.
    ASSERT_GE(control->GetNumAnimationFrames(), 1);
    for (int f = 0; f < control->GetNumAnimationFrames(); ++f)
        EXPECT_EQ(control->GetAnimationFrame(f).GetNumParticleSteps(), 5) << f;
    EXPECT_EQ(control->GetNumImages(), 5 * control->GetNumAnimationFrames());
}

TEST_F(AnimationCommands, FlipbookNeedsADrawingContext)
{
    ASSERT_NE(OpenPlate(), nullptr);
    EXPECT_EQ(Run("animation flipbook *"), 16u);
    // The test environment draws to no window, so the refusal depends on where the view is shown
    // and not on the argument.
    EXPECT_TRUE(Said("Active view doesn't support flipbook animation")) << Messages();
}

TEST(AnimationExportDefaults, RestoreGivesTheStartValues)
{
    // A reference to the shared defaults. Restore has to reset that same object in place, as the
    // values are read through d afterwards.
    NGAnimExportDefaults& d = NGAnimExportDefaults::Current();
    d.aviFramesPerSecond = 3;
    d.aviCodec = XJString("XVID");
    d.mpegBitrate = 1;
    // This also cleans up, so later tests do not see the values changed above.
    NGAnimExportDefaults::Restore();
    EXPECT_EQ(d.aviFramesPerSecond, 15);
    EXPECT_EQ(d.aviBitsPerPixel, 24);
    // The blank belongs to the value: codec codes of this kind are four characters long, and the
    // comparison would fail without it.
    EXPECT_TRUE(d.aviCodec == XJString("DIB "));
    EXPECT_EQ(d.gifFramesPerSecond, 25);
    EXPECT_EQ(d.mpegFramesInGOP, 6);
    EXPECT_EQ(d.mpegBitrate, 3152000);
    EXPECT_EQ(d.mpegPFrameDistance, 3);
    EXPECT_EQ(d.frameRepetition, 1);
}

// The leading, doubled and trailing blanks would each yield an empty item if every blank split the
// list, which is why exactly three items are expected.
TEST(AnimationViewList, QuotesKeepBlanksAndEmptyItemsVanish)
{
    std::vector<XJString> items;
    NGCMAnimation::SplitList(XJString("  Front \"Side view\"  Top "), items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[0] == XJString("Front"));
    // The quotes are removed, and the blank between them does not split the name.
    EXPECT_TRUE(items[1] == XJString("Side view"));
    EXPECT_TRUE(items[2] == XJString("Top"));
}

} // namespace test_animation_commands
