// The animation set-up dialogs on Qt's off-screen platform: the bare forms,
// the state set-up on the plate example (range coupling, frame counts and
// the memory estimate, manual picks remembered on the case, scaled real
// time only on a usable time axis, apply), the special set-ups' defaults
// and apply, the cut plane's remembered values, and the tool-bar frame
// counter.
#include <gtest/gtest.h>

#include "app_command_test.h"

#include "NGAnimCaseMenus.h"
#include "NGAnimCurrFrameTBWidget.h"
#include "NGAnimSetup.h"
#include "NGAnimSetupCutplane.h"
#include "NGAnimSetupModeShape.h"
#include "NGAnimSetupParticleTrace.h"
#include "NGDocInfo.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGView.h"
#include "NGViewCase.h"

#include "XJQMainWindow.h"
#include "XJQSliderIntEdit.h"

#include "XJOAnimation.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJOView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace test_anim_setup
{

// Filled by CollectWarning. A Qt message handler is a plain function pointer and cannot carry
// state of its own, so the texts land in this global; clear it before installing the handler.
std::vector<std::string> g_warnings;
// Keeps warnings only. While it is installed, debug and critical messages are dropped rather than
// passed on to the previous handler.
void CollectWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        g_warnings.push_back(text.toStdString());
}

// Counts top-level rows only; children of a row would not show up in the number.
int ListRows(const QTreeWidget* list)
{
    return list->topLevelItemCount();
}

// Uses the form classes directly, with no project or window, so what is checked here comes from
// the forms and not from the dialogs derived from them.
TEST(AnimSetupForms, BareFormsKeepTheirNamesRowsAndButtons)
{
    APP_TEST_REQUIRE_APP();
    NGAnimSetup_base setup;
    NGAnimSetupCutplane_base cut;
    NGAnimSetupModeShape_base mode;
    NGAnimSetupParticleTrace_base trace;
    EXPECT_EQ(setup.objectName().toStdString(), "NGAnimSetup_base");
    EXPECT_EQ(cut.objectName().toStdString(), "NGAnimSetupCutplane_base");
    EXPECT_EQ(mode.objectName().toStdString(), "NGAnimSetupModeShape_base");
    EXPECT_EQ(trace.objectName().toStdString(), "NGAnimSetupParticleTrace_base");
    EXPECT_EQ(setup.windowTitle().toStdString(), "Animation Setup");
    EXPECT_EQ(cut.windowTitle().toStdString(), "Cutplane Animation Setup");
    EXPECT_EQ(setup.tabWidget2->tabText(0).toStdString(), "&Settings");
    EXPECT_EQ(setup.tabWidget2->tabText(1).toStdString(), "&Views");
    // Three rows without text in every list, again after a language change.
    EXPECT_EQ(ListRows(setup.m_pListViewStates), 3);
    EXPECT_EQ(ListRows(mode.m_pListViewCompatibleViews), 3);
    // The list is emptied first, so the three rows found afterwards must have been added by
    // languageChange and cannot be left over from the constructor.
    trace.m_pListViewCompatibleViews->clear();
    // Called by name through the meta-object system, which reaches a slot whatever its C++ access.
    QMetaObject::invokeMethod(&trace, "languageChange");
    ASSERT_EQ(ListRows(trace.m_pListViewCompatibleViews), 3);
    EXPECT_TRUE(trace.m_pListViewCompatibleViews->topLevelItem(2)->text(0).isEmpty());
    EXPECT_FALSE(setup.m_pEstMemUsageEdit->isEnabled());
    EXPECT_TRUE(setup.m_pListViewStates->isEnabled());
    EXPECT_EQ(setup.m_pListViewStates->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_FALSE(mode.m_pBounce->isChecked());

    // Spin boxes: 10000 steps at most; the others keep 0 to 99.
    mode.m_pStepsSpinBox->setValue(10001);
    // QSpinBox clamps a value beyond its maximum instead of ignoring it, so 10001 is stored as
    // 10000. Setting a value past the limit therefore tests the limit itself.
    EXPECT_EQ(mode.m_pStepsSpinBox->value(), 10000);
    cut.m_pNumAnimationFramesSpinBox->setValue(150);
    EXPECT_EQ(cut.m_pNumAnimationFramesSpinBox->value(), 99);
    EXPECT_EQ(setup.m_pSkipBy->maximum(), 99);

    // OK closes accepted and Cancel rejected, with no dialog code; the
    // cut-plane form leaves OK to its dialog.
    mode.show();
    mode.m_pOkButton->click();
    // The result is set by the form's own connection, since no dialog class stands behind it here.
    EXPECT_EQ(mode.result(), QDialog::Accepted);
    trace.show();
    trace.m_pCancelButton->click();
    EXPECT_EQ(trace.result(), QDialog::Rejected);
    EXPECT_FALSE(trace.isVisible());
    cut.show();
    cut.m_pOkButton->click();
    // A click on OK leaves the form open, so a dialog built on it has to connect the button and
    // close itself. Cancel is connected in the form and still works afterwards.
    EXPECT_TRUE(cut.isVisible());
    cut.m_pCancelButton->click();
    EXPECT_EQ(cut.result(), QDialog::Rejected);

    // The forms' apply only says it is not there.
    g_warnings.clear();
    // The previous handler is kept so that it can be put back once both calls are done.
    QtMessageHandler previous = qInstallMessageHandler(CollectWarning);
    QMetaObject::invokeMethod(&mode, "slotApply");
    QMetaObject::invokeMethod(&trace, "slotApply");
    // Restored before the assertions below. ASSERT_EQ returns from the test when it fails, and the
    // collector would otherwise stay installed for the tests that follow.
    qInstallMessageHandler(previous);
    // An assertion and not an expectation, because the next lines index the first two entries.
    ASSERT_EQ(g_warnings.size(), 2u);
    EXPECT_EQ(g_warnings[0], "NGAnimSetupModeShape_base::slotApply(): Not implemented yet");
    EXPECT_EQ(g_warnings[1], "NGAnimSetupParticleTrace_base::slotApply(): Not implemented yet");

    // A dialog without a parent is its bare form.
    NGAnimSetup bare(nullptr, "mine");
    EXPECT_EQ(bare.objectName().toStdString(), "mine");
    // The three placeholder rows and the empty combo box show that nothing was filled in from a
    // view: without a parent the constructor leaves the form as it was built.
    EXPECT_EQ(ListRows(bare.m_pListViewStates), 3);
    EXPECT_EQ(bare.m_pComboFrom->count(), 0);
}

// Opens the plate example for each test and supplies a main window as parent, which the dialogs
// need to fill themselves in. The helpers look things up through the active view and case, so they
// work only after SetUp has succeeded.
class AnimSetup : public app_test_env::CommandTest
{
  protected:
    void SetUp() override
    {
        // A failure or a skip inside the base SetUp only returns from that function. Without the
        // check below, this one would go on to open a case in an environment that is not ready.
        app_test_env::CommandTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        window.reset(new XJQMainWindow(nullptr, "window"));
        // The cut plane's last values are static and outlive the dialog, so they are cleared
        // before and after each test. Otherwise a test expecting the default of 10 frames could
        // depend on which test ran before it.
        NGAnimSetupCutplane::ForgetLastValues();
        viewCase = OpenPlate();
        ASSERT_NE(viewCase, nullptr);
        viewCase->GetStateIDs(states, false);
        // The tests name positions up to 3 and give fixed frame counts, such as 3 for the range 1
        // to 4 by 2, so another number of states would invalidate them.
        ASSERT_EQ(states.GetNumItems(), 4) << "the plate example has four states";
    }
    void TearDown() override
    {
        NGAnimSetupCutplane::ForgetLastValues();
        // The window goes before the base class takes down its environment, so widgets made with
        // it as parent do not outlast what they refer to.
        window.reset();
        app_test_env::CommandTest::TearDown();
    }
    std::unique_ptr<NGAnimSetup> MakeSetup()
    {
        // The dialog has a Qt parent and a unique_ptr owner. That works because a test's local
        // pointer is destroyed before TearDown resets the window, and a deleted child removes
        // itself from its parent.
        return std::make_unique<NGAnimSetup>(window.get(), "pAnimSetup", true);
    }
    XJDatabaseMetaData* Meta() { return viewCase->GetDatabase()->GetMetaData(); }
    // Finds the metadata of the i-th state by its ID, so the order of the metadata need not match
    // the order of the case's list. Empty entries are skipped. The result is null when no ID
    // matches, and callers use it unchecked, so i must be a valid index into states.
    XJDataStateInfo* State(int i)
    {
        XJDatabaseMetaData* meta = Meta();
        for (int k = 0; k < meta->m_apStateInfo.GetNumItems(); ++k)
            if (meta->m_apStateInfo[k] && meta->m_apStateInfo[k]->m_iID == states[i])
                return meta->m_apStateInfo[k];
        return nullptr;
    }
    // Asks for the active view on every call instead of keeping a pointer from SetUp.
    XJAnimationControl* Control() { return NGGetActiveView()->GetAnimationControl(); }
    // Expects from to be no greater than to. Setting "from" first may pull "to" up, but the second
    // call then sets "to" at or above "from" and leaves "from" alone, so both end as asked
    // whatever the dialog held before.
    void SetRange(NGAnimSetup& d, int from, int to, int step)
    {
        d.m_pFrom->setValue(from);
        d.m_pTo->setValue(to);
        d.m_pSkipBy->setValue(step);
    }

    std::unique_ptr<XJQMainWindow> window;
    // Not owned here: OpenPlate hands it out, and TearDown does not delete it.
    NGViewCase* viewCase = nullptr;
    XJIntArray states;
};

// With four states the spin boxes run from 1 to 4 and the combo boxes from index 0 to 3, so a
// position is always one more than its combo index.
TEST_F(AnimSetup, OpensOnTheFullRangeOfTheActiveCase)
{
    const int n = states.GetNumItems();
    auto d = MakeSetup();
    EXPECT_EQ(d->m_pViewText->text().toStdString(), std::string(~NGGetActiveView()->GetTitle()));
    EXPECT_EQ(d->m_pViewCaseText->text().toStdString(), std::string(~viewCase->GetName()));
    EXPECT_EQ(d->m_pOccurrenceCountText->text().toInt(), n);
    EXPECT_EQ(d->m_pFrom->value(), 1);
    EXPECT_EQ(d->m_pTo->value(), n);
    EXPECT_EQ(d->m_pComboFrom->currentIndex(), 0);
    EXPECT_EQ(d->m_pComboTo->currentIndex(), n - 1);
    EXPECT_EQ(d->m_pComboTo->currentText().toStdString(), std::string(~State(n - 1)->m_sName));
    EXPECT_EQ(d->m_pTo->maximum(), n);
    EXPECT_EQ(d->m_pSkipBy->value(), 1);
    // The dialog narrows the bare form's limit of 99 to the number of states, as a larger step
    // could not reach any further state.
    EXPECT_EQ(d->m_pSkipBy->maximum(), n);
    EXPECT_FALSE(d->m_pCheckBoxSelectStatesManually->isChecked());
    EXPECT_FALSE(d->m_pListViewStates->isEnabled());
    EXPECT_FALSE(d->m_pSelAllStatesButton->isEnabled());
    ASSERT_EQ(ListRows(d->m_pListViewStates), n);
    // The rows are disabled as well as the list, so both have to be switched on again when manual
    // selection starts.
    EXPECT_TRUE(d->m_pListViewStates->topLevelItem(0)->isDisabled());
    EXPECT_EQ(d->m_pListViewStates->topLevelItem(2)->text(0).toStdString(),
              std::string(~State(2)->m_sName));
    EXPECT_TRUE(d->m_pListViewStates->isHeaderHidden());
    // No other view: the Views page is empty and disabled.
    EXPECT_EQ(ListRows(d->m_pListViewCompatibleViews), 0);
    EXPECT_FALSE(d->m_pListViewCompatibleViews->isEnabled());
    EXPECT_FALSE(d->m_pSelAllVCsButton->isEnabled());
    // The speed is the view's own, in whole frames per second.
    const int delay = static_cast<NGView*>(NGGetActiveView())->GetFrameDelay();
    // The delay is in milliseconds and is divided by next, so it has to be positive.
    ASSERT_GT(delay, 0);
    // The quotient is rounded down: a delay of 83 gives 12.05 and shows as 12. With the fraction
    // gone, %g prints a bare integer for such speeds.
    EXPECT_EQ(d->m_pMaxFPS->text().toStdString(),
              QString::asprintf("%g", std::floor(1000.0 / delay)).toStdString());
    // Formats a fresh estimate in the same way as the field, so the check is that the field is up
    // to date and not that the estimate has a certain size.
    EXPECT_EQ(d->m_pEstMemUsageEdit->text().toStdString(),
              QString::asprintf("%.1f", double(d->EstimateMemoryUsage())).toStdString());
}

// Each change has to reach three other controls: the combo box of the same end and, when the two
// ends would cross, the spin box and combo box of the other end.
TEST_F(AnimSetup, RangeControlsStayInStep)
{
    auto d = MakeSetup();
    d->m_pTo->setValue(2);
    EXPECT_EQ(d->m_pComboTo->currentIndex(), 1);
    d->m_pFrom->setValue(3); // above "to": pulls it up
    EXPECT_EQ(d->m_pTo->value(), 3);
    EXPECT_EQ(d->m_pComboTo->currentIndex(), 2);
    EXPECT_EQ(d->m_pComboFrom->currentIndex(), 2);
    d->m_pTo->setValue(2); // below "from": pulls it down
    EXPECT_EQ(d->m_pFrom->value(), 2);
    EXPECT_EQ(d->m_pComboFrom->currentIndex(), 1);
    // A name chosen in a combo box moves its spin box to the position.
    d->m_pComboTo->setCurrentIndex(2);
    // QComboBox emits activated only when the user chooses an entry, not for setCurrentIndex, so
    // the test sends the signal itself.
    emit d->m_pComboTo->activated(2);
    EXPECT_EQ(d->m_pTo->value(), 3);
    d->m_pComboFrom->setCurrentIndex(3);
    emit d->m_pComboFrom->activated(3);
    // Index 3 becomes position 4. "To" stood at 3 and would now lie below "from", so it is pulled
    // up to 4 along with its combo box.
    EXPECT_EQ(d->m_pFrom->value(), 4);
    EXPECT_EQ(d->m_pTo->value(), 4);
    EXPECT_EQ(d->m_pComboTo->currentIndex(), 3);
}

// Ranges and picks count differently: a range adds its last state when the step misses it, while
// picks take every step-th one and add nothing.
TEST_F(AnimSetup, FramesOfARangeOrOfPicks)
{
    auto d = MakeSetup();
    struct Case
    {
        int from, to, step, frames;
    };
    // The last of the range counts even when the step passes it.
    const Case cases[] = {{1, 1, 1, 1}, {1, 2, 1, 2}, {1, 4, 3, 2}, {1, 3, 3, 2},
                          {1, 4, 2, 3}, {2, 4, 1, 3}, {4, 4, 3, 1}};
    for (const Case& c : cases)
    {
        // One dialog serves all the cases, so each range is also reached from the one before it,
        // for example 4 to 4 from 2 to 4.
        SetRange(*d, c.from, c.to, c.step);
        // From 1 to 4 by 2 takes 1 and 3 and then adds 4, which makes 3 frames. From 1 to 4 by 3
        // hits 4 by itself, and from 4 to 4 the only state is first and last at once, so neither
        // counts it twice.
        EXPECT_EQ(d->CountFrames(), c.frames) << c.from << " to " << c.to << " by " << c.step;
    }
    // Picks: every step-th selected item counts.
    d->m_pCheckBoxSelectStatesManually->setChecked(true);
    d->m_pSkipBy->setValue(3);
    EXPECT_EQ(d->CountFrames(), 0);
    d->m_pListViewStates->topLevelItem(0)->setSelected(true);
    d->m_pListViewStates->topLevelItem(2)->setSelected(true);
    // Items 0 and 2 are picked and the step is 3, so only the first pick counts. The step runs
    // over the picks, not over the rows of the list.
    EXPECT_EQ(d->CountFrames(), 1);
    d->m_pListViewStates->topLevelItem(3)->setSelected(true);
    // A third pick still gives one frame: the next to count would be the fourth. In a range the
    // last state would have been added here.
    EXPECT_EQ(d->CountFrames(), 1);
    d->m_pSkipBy->setValue(2);
    // With step 2 the first and third of the three picks count, that is rows 0 and 3.
    EXPECT_EQ(d->CountFrames(), 2);
}

// The estimate grows by the same per-frame bytes with each frame, on top of
// the geometry; nothing picked leaves the geometry alone.
TEST_F(AnimSetup, MemoryEstimateIsGeometryPlusBytesPerFrame)
{
    auto d = MakeSetup();
    SetRange(*d, 1, 1, 1);
    const float one = d->EstimateMemoryUsage();
    SetRange(*d, 1, 2, 1);
    const float two = d->EstimateMemoryUsage();
    SetRange(*d, 1, 3, 1);
    const float three = d->EstimateMemoryUsage();
    d->m_pCheckBoxSelectStatesManually->setChecked(true);
    // Manual selection with nothing picked means no frames, which isolates the geometry part of
    // the estimate.
    const float none = d->EstimateMemoryUsage();
    EXPECT_GT(none, 0.0f);
    EXPECT_GT(one, none);
    // One frame costs one - none. The second and third frame have to add that same amount, which
    // would not hold if the geometry were counted again for each frame.
    EXPECT_NEAR(two - one, one - none, 1e-4f);
    EXPECT_NEAR(three - two, one - none, 1e-4f);
    // Ticking the box alone has refreshed the field; nothing else was changed since the previous
    // estimate.
    EXPECT_EQ(d->m_pEstMemUsageEdit->text().toStdString(),
              QString::asprintf("%.1f", double(none)).toStdString());

    // States of different geometry: each frame carries its own.
    Meta()->m_apStateInfo[1]->m_aiGeometryIDs.Add(987654);
    // One state now lists a geometry the others lack, so there is no common part left to count,
    // and with no frames picked the total is zero.
    EXPECT_EQ(d->EstimateMemoryUsage(), 0.0f);
    d->m_pCheckBoxSelectStatesManually->setChecked(false);
    // Back on the range 1 to 3, which the controls have kept. Each of the three frames now costs
    // geometry plus its own bytes, which is what one measured, hence three times that value.
    EXPECT_NEAR(d->EstimateMemoryUsage(), 3.0f * one, 1e-4f);
    // Takes the added ID off the end again, so the metadata is left with the geometry list it came
    // with.
    Meta()->m_apStateInfo[1]->m_aiGeometryIDs.SetSize(
        Meta()->m_apStateInfo[1]->m_aiGeometryIDs.GetNumItems() - 1, -1, true);
}

// Builds a new dialog for every check, so that each one starts from the reference values just
// written. The temporary dialog is gone at the end of its statement.
TEST_F(AnimSetup, ScaledRealTimeNeedsARisingTimeAxis)
{
    // Times 0, 1, 2, ... first: usable.
    for (int i = 0; i < states.GetNumItems(); ++i)
    {
        // Type and value are written together because the check depends on both: the values have
        // to rise and the type has to be the one used for time here.
        State(i)->m_refType = 0;
        State(i)->m_fReferenceValue = float(i);
    }
    EXPECT_TRUE(MakeSetup()->m_pCheckBoxRealTime->isEnabled());
    struct Case
    {
        const char* what;
        int state;
        int type;
        float value;
    };
    // Each case spoils one thing only. The first keeps the rising value 3 and changes just the
    // type; the second keeps the type and gives the times 0, 1, 2, 1.5.
    const Case cases[] = {
        {"a frequency", 3, 1, 3.0f},
        {"a falling value", 3, 0, 1.5f},
    };
    for (const Case& c : cases)
    {
        State(c.state)->m_refType = c.type;
        State(c.state)->m_fReferenceValue = c.value;
        EXPECT_FALSE(MakeSetup()->m_pCheckBoxRealTime->isEnabled()) << c.what;
        // Puts the state back to its rising time, so the next case fails for its own reason and
        // not for this one.
        State(c.state)->m_refType = 0;
        State(c.state)->m_fReferenceValue = float(c.state);
    }
    // Equal neighbours are fine, all equal is not.
    State(2)->m_fReferenceValue = 1.0f;
    // The times are now 0, 1, 1, 3: one step is zero, but the axis still covers a span.
    EXPECT_TRUE(MakeSetup()->m_pCheckBoxRealTime->isEnabled());
    for (int i = 0; i < states.GetNumItems(); ++i)
        State(i)->m_fReferenceValue = 4.0f;
    // Four equal times leave no time step from which a delay could be scaled.
    EXPECT_FALSE(MakeSetup()->m_pCheckBoxRealTime->isEnabled());
}

TEST_F(AnimSetup, ApplyRangeStartsTheAnimationAndSetsTheSpeed)
{
    auto d = MakeSetup();
    SetRange(*d, 1, 4, 2); // 1, 3 and the last, 4
    d->m_pMaxFPS->setText(QStringLiteral("12"));
    d->slotApply();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_TRUE(Said("Animation setup completed")) << Messages();
    // The animation has to hold as many frames as CountFrames promises for this range: 1, 3 and
    // the added 4.
    EXPECT_EQ(Control()->GetNumAnimationFrames(), 3);
    EXPECT_TRUE(Control()->IsAnimationRunning());
    const int delay = static_cast<NGView*>(NGGetActiveView())->GetFrameDelay();
    // 1000 / 12 is 83.3 milliseconds, and the bounds allow for rounding either way.
    EXPECT_GE(delay, 83);
    EXPECT_LE(delay, 84);

    // A speed that is no number counts as 0, which the view property
    // refuses: the speed stays and the user is told.
    auto again = MakeSetup();
    // A new dialog reads the speed back from the view. Rounded down, 1000 / 83 gives 12 again,
    // whereas 84 would give 11.
    EXPECT_EQ(again->m_pMaxFPS->text().toStdString(), "12");
    again->m_pMaxFPS->setText(QStringLiteral("fast"));
    again->slotApply();
    EXPECT_TRUE(Said("Parameter value is out of range: 0")) << Messages();
    // The static function reads the view directly, so this shows that the refused 0 did not
    // replace the delay set before.
    EXPECT_EQ(NGAnimSetup::CurrentSpeedText(NGGetActiveView()).toStdString(), "12");
}

TEST_F(AnimSetup, ManualPicksAreRememberedOnTheCase)
{
    auto d = MakeSetup();
    d->m_pCheckBoxSelectStatesManually->setChecked(true);
    EXPECT_TRUE(d->m_pListViewStates->isEnabled());
    EXPECT_FALSE(d->m_pListViewStates->topLevelItem(0)->isDisabled());
    EXPECT_TRUE(d->m_pSelAllStatesButton->isEnabled());
    // The casts give the list one element type; four different widget pointers would not form an
    // initializer list.
    for (QWidget* w : {static_cast<QWidget*>(d->m_pFrom), static_cast<QWidget*>(d->m_pTo),
                       static_cast<QWidget*>(d->m_pComboFrom),
                       static_cast<QWidget*>(d->m_pComboTo)})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(d->m_pSkipBy->maximum(), states.GetNumItems());
    d->m_pSkipBy->setValue(3);
    for (int i = 0; i < 4; ++i)
        d->m_pListViewStates->topLevelItem(i)->setSelected(true);
    d->slotApply();
    EXPECT_TRUE(Said("Animation setup completed")) << Messages();
    // Four picks with step 3 leave the first and the fourth.
    EXPECT_EQ(Control()->GetNumAnimationFrames(), 2);
    // What the case keeps are the names of the states that became frames, not all four picks, so
    // the step has already been applied to the remembered list.
    const XJStringArray& kept = viewCase->GetAnimItems();
    ASSERT_EQ(kept.GetNumItems(), 2);
    EXPECT_EQ(std::string(~kept[0]), std::string(~State(0)->m_sName));
    EXPECT_EQ(std::string(~kept[1]), std::string(~State(3)->m_sName));

    // The next manual selection starts from those two; "Select All" takes
    // everything; off again restores the range controls.
    auto next = MakeSetup();
    // The remembered picks are not shown when the dialog opens, since it starts on the range
    // controls. They are selected only once the manual box is ticked.
    EXPECT_TRUE(next->m_pListViewStates->selectedItems().isEmpty());
    next->m_pCheckBoxSelectStatesManually->setChecked(true);
    EXPECT_EQ(next->m_pListViewStates->selectedItems().size(), 2);
    EXPECT_TRUE(next->m_pListViewStates->topLevelItem(3)->isSelected());
    EXPECT_FALSE(next->m_pListViewStates->topLevelItem(1)->isSelected());
    next->m_pSelAllStatesButton->click();
    EXPECT_EQ(next->m_pListViewStates->selectedItems().size(), states.GetNumItems());
    next->m_pCheckBoxSelectStatesManually->setChecked(false);
    EXPECT_TRUE(next->m_pFrom->isEnabled());
    EXPECT_FALSE(next->m_pListViewStates->isEnabled());
}

TEST_F(AnimSetup, HelpEntryNamesTheControls)
{
    auto d = MakeSetup();
    NGDocInfo info;
    // The entry is a tree: one child for each tab page and one for the buttons, with the controls
    // below them. The titles repeat the tab texts, including the ampersand of the shortcut.
    ASSERT_EQ(d->GetDocInfo(info), 1);
    EXPECT_STREQ(~info.GetKey(), "animsetupdlg");
    EXPECT_STREQ(~info.GetTitle(), "Animation Setup Dialog:");
    ASSERT_EQ(info.GetNumChildren(), 3);
    EXPECT_STREQ(~info.GetChild(0)->GetTitle(), "&Settings");
    EXPECT_STREQ(~info.GetChild(1)->GetTitle(), "&Views");
    EXPECT_STREQ(~info.GetChild(2)->GetTitle(), "Buttons");
    // This count changes whenever a control is added to the help of the Settings page or taken out
    // of it.
    EXPECT_EQ(info.GetChild(0)->GetNumChildren(), 13);
}

// Both dialogs are made before anything is applied, so their defaults are read from an untouched
// view.
TEST_F(AnimSetup, ModeShapeAndParticleTraceStartFromTheirDefaults)
{
    NGAnimSetupModeShape mode(window.get(), "pAnimSetupModeShape", true);
    EXPECT_EQ(mode.m_pStepsSpinBox->value(), 20);
    // The bare form leaves this box unticked, so the tick comes from the dialog.
    EXPECT_TRUE(mode.m_pBounce->isChecked());
    EXPECT_FALSE(mode.m_pOnlyPositive->isChecked());
    EXPECT_TRUE(mode.m_pCheckInterpolateScalars->isChecked());
    EXPECT_EQ(mode.m_pViewCaseText->text().toStdString(), std::string(~viewCase->GetName()));
    EXPECT_EQ(mode.m_pOccurrenceCountText->text().toInt(), states.GetNumItems());
    EXPECT_FALSE(mode.m_pSelAllVCsButton->isEnabled());
    NGAnimSetupParticleTrace trace(window.get(), "pAnimSetupParticleTrace", true);
    EXPECT_EQ(trace.m_pStepsSpinBox->value(), 100);
    EXPECT_EQ(ListRows(trace.m_pListViewCompatibleViews), 0);

    // Particle steps: OK applies and closes; none is refused.
    trace.m_pStepsSpinBox->setValue(4);
    trace.show();
    trace.m_pOkButton->click();
    EXPECT_EQ(trace.result(), QDialog::Accepted);
    EXPECT_TRUE(Said("Particle trace animation setup complete")) << Messages();
    // Guards the access to frame 0 on the next line.
    ASSERT_GE(Control()->GetNumAnimationFrames(), 1);
    EXPECT_EQ(Control()->GetAnimationFrame(0).GetNumParticleSteps(), 4);
    NGAnimSetupParticleTrace none(window.get(), "pAnimSetupParticleTrace", true);
    none.m_pStepsSpinBox->setValue(0);
    // Calls Apply directly on a dialog that was never shown, which reaches the command without the
    // closing that OK adds.
    none.Apply();
    EXPECT_TRUE(Said("Illegal number of steps specified")) << Messages();

    // Mode shape: OK runs the set-up and sets the speed typed.
    mode.m_pMaxFPS->setText(QStringLiteral("8"));
    mode.show();
    mode.m_pOkButton->click();
    EXPECT_EQ(mode.result(), QDialog::Accepted);
    // Either outcome of the command is accepted here. The speed check below has to hold in both
    // cases.
    EXPECT_TRUE(Said("Mode shape animation setup complete") ||
                Said("Error setting up animation."))
        << Messages();
    // 1000 / 8 is exactly 125, so no rounding margin is needed.
    EXPECT_EQ(static_cast<NGView*>(NGGetActiveView())->GetFrameDelay(), 125);

    NGAnimSetupCutplane cut(window.get(), "pAnimSetupCutplane", true);
    NGDocInfo modeInfo, traceInfo, cutInfo;
    // The help entries are asked for after the dialogs have closed; they depend on the controls
    // and not on the dialog being visible.
    ASSERT_EQ(mode.GetDocInfo(modeInfo), 1);
    ASSERT_EQ(trace.GetDocInfo(traceInfo), 1);
    ASSERT_EQ(cut.GetDocInfo(cutInfo), 1);
    EXPECT_STREQ(~modeInfo.GetKey(), "animsetupmodedlg");
    EXPECT_STREQ(~modeInfo.GetTitle(), "Mode Shape Animation Setup Dialog:");
    EXPECT_EQ(modeInfo.GetNumChildren(), 4);
    EXPECT_STREQ(~traceInfo.GetKey(), "animsetupparticletracedlg");
    EXPECT_STREQ(~traceInfo.GetTitle(), "Particle Trace Animation Setup Dialog:");
    EXPECT_STREQ(~cutInfo.GetKey(), "animsetupcutplanedlg");
    EXPECT_STREQ(~cutInfo.GetTitle(), "Cutplane Animation Setup Dialog:");
    ASSERT_EQ(cutInfo.GetNumChildren(), 2);
    EXPECT_EQ(cutInfo.GetChild(0)->GetNumChildren(), 3);
}

TEST_F(AnimSetup, CutplaneOffersTheSelectedPlaneAndRemembersItsValues)
{
    // Half the size is divided by the number of frames and then raised to a round step: 37 / 2 /
    // 10 = 1.85 gives 2, 40 gives exactly 2 and stays, and 41 gives 2.05 and goes up to 5.
    EXPECT_FLOAT_EQ(NGAnimSetupCutplane::DefaultDistance(37.0f, 10), 2.0f);
    EXPECT_FLOAT_EQ(NGAnimSetupCutplane::DefaultDistance(40.0f, 10), 2.0f);
    EXPECT_FLOAT_EQ(NGAnimSetupCutplane::DefaultDistance(41.0f, 10), 5.0f);
    // No frames must not lead to a division by zero; the result is still a usable step.
    EXPECT_FLOAT_EQ(NGAnimSetupCutplane::DefaultDistance(3.0f, 0), 2.0f);
    // An empty size gives 0 and is not raised to some smallest step.
    EXPECT_FLOAT_EQ(NGAnimSetupCutplane::DefaultDistance(0.0f, 10), 0.0f);

    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Run("cutplane new"), 256u) << Messages();
    NGObjectClass* planes = NGGetViewCaseObjectClass(32);
    ASSERT_NE(planes, nullptr);
    XJStringArray names;
    planes->GetObjectNames(names);
    ASSERT_EQ(names.GetNumItems(), 3);
    // Nothing may be selected for the first dialog, so that entry 0 is shown to be the fallback
    // and not the plane made last.
    planes->ClearObjectSelection(nullptr);
    {
        // This dialog is dropped without OK, so it leaves no remembered values for the next one.
        NGAnimSetupCutplane d(window.get(), "pAnimSetupCutplane", true);
        ASSERT_EQ(d.m_pCutplaneComboBox->count(), 3);
        EXPECT_EQ(d.m_pCutplaneComboBox->currentIndex(), 0);
        EXPECT_EQ(d.m_pNumAnimationFramesSpinBox->value(), 10);
        // The plate's box is 100 wide: 100 / 2 / 10 = 5.
        EXPECT_EQ(d.m_pDeltaEdit->text().toStdString(), "5");
    }
    // Selects the second plane, whose index differs from the fallback, so the dialog has to have
    // looked at the selection.
    planes->SetSelection(1, true, false, false);
    NGAnimSetupCutplane d(window.get(), "pAnimSetupCutplane", true);
    EXPECT_EQ(d.m_pCutplaneComboBox->currentIndex(), 1);
    d.m_pNumAnimationFramesSpinBox->setValue(12);
    d.m_pDeltaEdit->setText(QStringLiteral("0.5"));
    d.show();
    d.m_pOkButton->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(Said("Cutplane animation setup complete")) << Messages();
    // The sweep has to appear in both places: as frames of the case and as frames of the view's
    // animation.
    EXPECT_EQ(viewCase->GetNumFrames(), 12);
    EXPECT_EQ(Control()->GetNumAnimationFrames(), 12);
    NGAnimSetupCutplane next(window.get(), "pAnimSetupCutplane", true);
    // Without the remembered values this dialog would offer 10 frames and the distance 5 again.
    EXPECT_EQ(next.m_pNumAnimationFramesSpinBox->value(), 12);
    EXPECT_EQ(next.m_pDeltaEdit->text().toStdString(), "0.5");
    // Refused by the command, remembered all the same.
    next.m_pNumAnimationFramesSpinBox->setValue(1);
    next.m_pDeltaEdit->setText(QStringLiteral("far"));
    // Calls OK directly. One frame is too few for a sweep, so the command refuses it, and the text
    // "far" counts as the distance 0.
    next.OK();
    EXPECT_TRUE(Said("Illegal number of steps specified")) << Messages();
    EXPECT_EQ(NGAnimSetupCutplane::GetLastNumFrames(), 1);
    EXPECT_EQ(NGAnimSetupCutplane::GetLastDistance(), 0.0f);
}

// Clear Animation drops the sweep's frames and its flag: one frame is left.
TEST_F(AnimSetup, ClearAnimationEndsACutplaneSweep)
{
    // Made with the window as parent, so the test does not delete it.
    auto* menus = new NGAnimCaseMenus(window.get());
    ASSERT_EQ(Run("cutplane new"), 256u) << Messages();
    // The arguments are the plane's name, the number of frames and the distance.
    ASSERT_EQ(Run("animation cutplane cutting, 6, 2"), 256u) << Messages();
    auto* view = static_cast<NGView*>(NGGetActiveView());
    ASSERT_EQ(viewCase->GetNumFrames(), 6);
    ASSERT_TRUE(view->IsCutplaneAnimation());
    // Moves away from the first frame; otherwise the final check for index 0 would hold even if
    // clearing did not reset it.
    ASSERT_TRUE(Control()->SetCurrentAnimationFrame(3));
    menus->findChild<QAction*>(QStringLiteral("m_pActionAnimClearAnimation"))->trigger();
    EXPECT_FALSE(view->IsCutplaneAnimation());
    EXPECT_FALSE(Control()->IsAnimationRunning());
    // The animation loses all its frames while the case keeps one to show, so the two counts end
    // up different.
    EXPECT_EQ(Control()->GetNumAnimationFrames(), 0);
    EXPECT_EQ(viewCase->GetNumFrames(), 1);
    EXPECT_EQ(view->GetCurrentFrameRef()->frameIndex, 0);
}

// The menu entries open only where they apply.
TEST_F(AnimSetup, MenuEntriesFollowTheActiveCase)
{
    auto* menus = new NGAnimCaseMenus(window.get());
    // Looks an action up by its object name. An unknown name gives null and the callers use the
    // result at once, so renaming an action means changing the names here as well.
    auto action = [menus](const char* name)
    { return menus->findChild<QAction*>(QString::fromLatin1(name)); };
    // The entries are brought up to date by this call, so it is repeated after each command that
    // changes the case.
    menus->RefreshAll();
    EXPECT_TRUE(action("m_pActionAnimSetup")->isEnabled());
    EXPECT_FALSE(action("m_pActionAnimCutplaneSetup")->isEnabled());
    EXPECT_FALSE(action("m_pActionAnimParticleTraceSetup")->isEnabled());
    ASSERT_EQ(Run("cutplane new"), 256u);
    // Both objects are made before the next refresh, which then has to enable the two entries that
    // were off.
    ASSERT_EQ(Run("particletrace new S"), 256u) << Messages();
    menus->RefreshAll();
    EXPECT_TRUE(action("m_pActionAnimCutplaneSetup")->isEnabled());
    EXPECT_TRUE(action("m_pActionAnimParticleTraceSetup")->isEnabled());
    // The new project has no case to animate, so every set-up entry has to go off, including those
    // that were just enabled.
    ASSERT_EQ(Run("project new"), 256u);
    menus->RefreshAll();
    for (const char* name : {"m_pActionAnimSetup", "m_pActionAnimModeShapeSetup",
                             "m_pActionAnimParticleTraceSetup", "m_pActionAnimCutplaneSetup"})
        EXPECT_FALSE(action(name)->isEnabled()) << name;
}

TEST(AnimCurrFrameWidget, RangePageStepAndWhatTheUserPicks)
{
    APP_TEST_REQUIRE_APP();
    NGAnimCurrFrameTBWidget widget(nullptr, "m_pAnimCurrFrameTBWidget");
    QSlider* slider = widget.GetSliderIntEdit()->GetSlider();
    EXPECT_EQ(widget.GetLabel()->text().toStdString(), "of 1");
    // Frames count from 0 in the widget's interface, while the slider, the edit field and the
    // label count from 1.
    EXPECT_EQ(widget.GetCurrentFrame(), 0);
    // No frames are shown as one, so the slider keeps a valid range. The page step is a twentieth
    // of the range raised to 1, 2, 5 or 10: 40 / 20 = 2 stays 2, while 41 / 20 = 2.05 becomes 5.
    // The pairs sit on both sides of each switch.
    const struct
    {
        int frames, maximum, page;
    } cases[] = {{0, 1, 1}, {1, 1, 1}, {20, 20, 1}, {21, 21, 2}, {40, 40, 2},
                 {41, 41, 5}, {100, 100, 5}, {101, 101, 10}, {200, 200, 10}};
    for (const auto& c : cases)
    {
        widget.SetNumFrames(c.frames);
        EXPECT_EQ(slider->minimum(), 1) << c.frames;
        EXPECT_EQ(slider->maximum(), c.maximum) << c.frames;
        EXPECT_EQ(slider->pageStep(), c.page) << c.frames;
        EXPECT_EQ(widget.GetLabel()->text().toStdString(), "of " + std::to_string(c.maximum));
    }
    // Collects each frame index the widget reports, so both the number of signals and their values
    // can be checked.
    std::vector<int> picked;
    QObject::connect(&widget, &NGAnimCurrFrameTBWidget::signalCurrFrameChangedByUser,
                     [&picked](int image) { picked.push_back(image); });
    widget.SetNumFrames(30);
    widget.SetCurrentFrame(6);
    EXPECT_EQ(slider->value(), 7);
    EXPECT_EQ(widget.GetSliderIntEdit()->GetLineEdit()->text().toStdString(), "7");
    // Setting the range and the frame from code must stay silent. Otherwise a counter that follows
    // a running animation would report each frame as the user's choice.
    EXPECT_TRUE(picked.empty());
    slider->setValue(12);
    ASSERT_EQ(picked.size(), 1u);
    // The slider shows 12 and the signal carries the zero-based 11.
    EXPECT_EQ(picked[0], 11);
    // A typed number counts once confirmed.
    widget.GetSliderIntEdit()->GetLineEdit()->setText(QStringLiteral("20"));
    EXPECT_EQ(picked.size(), 1u);
    // Setting the text does not emit returnPressed, so the test sends it in place of the key.
    emit widget.GetSliderIntEdit()->GetLineEdit()->returnPressed();
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[1], 19);
}

} // namespace test_anim_setup
