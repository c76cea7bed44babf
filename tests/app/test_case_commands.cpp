// Case commands that act through the views: "case activate" makes the view
// showing a case current, "case delete" takes the case out of the project
// and out of every view, "case outofrangeundefined" switches the active
// case's out-of-range drawing.
#include <gtest/gtest.h>

#include "app_command_test.h"
#include "app_test_env.h"

#include "NGCommandHandler.h"
#include "NGGlobalOCManager.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPropertiesObject.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewCaseManager.h"
#include "NGViewManager.h"

#include "XJOObject.h"

#include <string>

namespace test_case_commands
{

// Runs case commands as text, then checks the project's own objects as well as the returned status
// and messages. Cases are read two ways: through the frame set manager, by zero-based position or
// by ID, and through the global view case class, which yields the names in order. The active case
// is reached through the view manager, since it belongs to the current view. Tests start from a
// new project with four cases, so position 2 holds ID 3 until something is deleted.
NGViewCaseManager* Cases()
{
    return dynamic_cast<NGViewCaseManager*>(NGGetFrameSetManager());
}

// Joins the names with a bar in class order, so one comparison covers names, order and count. No
// case, or no class at all, gives an empty string.
std::string CaseNames()
{
    const NGObjectClass* cases = NGGetGlobalObjectClass(NGGlobalOCManager::kViewCaseClass);
    std::string out;
    for (int i = 0; cases && i < cases->GetNumPropertiesObjects(); ++i)
        out += std::string(i ? "|" : "") + ~cases->GetPropertiesObject(i)->GetName();
    return out;
}

// The cases of a new project have IDs from 1, which leaves -1 free to mean that there is no active
// case.
int ActiveCaseID()
{
    const XJFrameSet* active = NGGetAppViewManager()->GetActiveViewCase();
    return active ? active->GetID() : -1;
}

class CaseCommands : public app_test_env::CommandTest
{
  protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        // A fatal failure or a skip in the base SetUp returns from that function alone, so it has
        // to be checked here before any command runs.
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_EQ(Run("project new"), 256u);
        ASSERT_EQ(CaseNames(), "Case 1|Case 2|Case 3|Case 4");
    }
};

TEST_F(CaseCommands, ActivateMakesTheViewShowingTheCaseCurrent)
{
    ASSERT_EQ(Run("case activate \"Case 3\""), 256u);
    EXPECT_EQ(ActiveCaseID(), 3);
    EXPECT_TRUE(Said("Case \"Case 3\" set active through view \"View 3\"")) << Messages();
    // Once more: the view already current stays so.
    ASSERT_EQ(Run("case activate \"Case 3\""), 256u);
    EXPECT_EQ(ActiveCaseID(), 3);
    ASSERT_EQ(Run("case activate \"Case 1\""), 256u);
    EXPECT_EQ(ActiveCaseID(), 1);
}

TEST_F(CaseCommands, ActivateRefusesUnknownNamesAndCasesNoViewShows)
{
    // The command matches whole names, letter case included.
    for (const char* name : {"Case", "case 2", "Case 22"})
    {
        // "Case" is the start of four names, "case 2" differs in letter case and "Case 22" runs
        // past a real name; each must miss. Activate answers a miss with 16, where delete answers
        // with 17.
        EXPECT_EQ(Run(std::string("case activate \"") + name + "\""), 16u) << name;
        EXPECT_TRUE(Said(std::string("Couldn't find any cases matching name \"") + name + "\""))
            << name << Messages();
    }
    ASSERT_EQ(Run("case new lonely"), 256u);
    const int before = ActiveCaseID();
    EXPECT_EQ(Run("case activate lonely"), 16u);
    EXPECT_TRUE(Said("Cannot activate case \"lonely\", the case is not assigned to any view"))
        << Messages();
    EXPECT_EQ(ActiveCaseID(), before);
}

TEST_F(CaseCommands, DeleteTakesTheCaseOutOfTheProjectAndItsViews)
{
    NGViewCase* doomed = Cases()->GetViewCase(2);
    ASSERT_NE(doomed, nullptr);
    ASSERT_EQ(doomed->GetID(), 3);
    NGViewManager* views = NGGetAppViewManager();
    ASSERT_TRUE(views->FindViewsShowingCase(3, false, nullptr));
    // Kept alive here to see what the project lets go of.
    XJRefCountClass::Retain(doomed);

    // Delete looks for its text inside the names, and "3" occurs in "Case 3" alone, so the match
    // is unique.
    ASSERT_EQ(Run("case delete 3"), 256u);
    EXPECT_TRUE(Said("Deleted case \"Case 3\"")) << Messages();
    EXPECT_EQ(CaseNames(), "Case 1|Case 2|Case 4");
    ASSERT_EQ(Cases()->GetNumViewCases(), 3);
    EXPECT_EQ(Cases()->FindFrameSet(3), nullptr);
    // The later case moved down one place.
    EXPECT_EQ(Cases()->GetViewCase(2)->GetID(), 4);
    EXPECT_FALSE(views->FindViewsShowingCase(3, false, nullptr));
    // The one reference left is the test's own, so the project and its views have let go. The
    // release below gives that up, and doomed must not be used afterwards.
    EXPECT_EQ(XJRefCountClass::GetRefCount(doomed), 1);
    EXPECT_EQ(doomed->GetOwner(), nullptr);
    XJRefCountClass::Release(doomed);

    // The other cases keep their views.
    for (int id : {1, 2, 4})
        EXPECT_TRUE(views->FindViewsShowingCase(id, false, nullptr)) << id;
    // The deleted name is free again.
    ASSERT_EQ(Run("case new \"Case 3\""), 256u);
    EXPECT_EQ(CaseNames(), "Case 1|Case 2|Case 4|Case 3");
}

TEST_F(CaseCommands, DeletingTheActiveCaseLeavesItsViewWithoutACase)
{
    ASSERT_EQ(Run("case activate \"Case 2\""), 256u);
    ASSERT_EQ(ActiveCaseID(), 2);
    ASSERT_EQ(Run("case delete \"Case 2\""), 256u);
    // No neighbouring case moves in as the active one, though three remain.
    EXPECT_EQ(NGGetAppViewManager()->GetActiveViewCase(), nullptr);
    EXPECT_EQ(Cases()->GetNumViewCases(), 3);
    // Commands on the active case now find none.
    EXPECT_EQ(Run("case outofrangeundefined on"), 256u);
    // The status is still 256, so the message is the one sign that nothing was switched.
    EXPECT_TRUE(Said("There is no active case.")) << Messages();
}

TEST_F(CaseCommands, DeleteRefusesNoMatchAndAmbiguousNames)
{
    const struct
    {
        const char* text;
        const char* message;
    } cases[] = {
        {"nothing", "Couldn't find any cases matching \"nothing\""},
        {"Case", "Case name ambiguous, \"Case\" has multiple (4) matches"},
        {"ase ", "Case name ambiguous, \"ase \" has multiple (4) matches"},
    };
    for (const auto& c : cases)
    {
        // "Case" matches at the start of all four names and "ase " in the middle of them, so the
        // search is not tied to the beginning.
        EXPECT_EQ(Run(std::string("case delete \"") + c.text + "\""), 17u) << c.text;
        EXPECT_TRUE(Said(c.message)) << c.text << Messages();
    }
    EXPECT_EQ(Cases()->GetNumViewCases(), 4);
    EXPECT_EQ(CaseNames(), "Case 1|Case 2|Case 3|Case 4");
    // A name equal to the text keeps the longer ones that begin with it out
    // only when it comes first.
    ASSERT_EQ(Run("case new \"Case\""), 256u);
    // The exact "Case" was added last, so the four longer names come before it and all five count
    // as matches. Letter case is ignored here, unlike in activate.
    EXPECT_EQ(Run("case delete case"), 17u);
    EXPECT_TRUE(Said("Case name ambiguous, \"case\" has multiple (5) matches")) << Messages();
    ASSERT_EQ(Run("project new off"), 256u);
    for (const char* name : {"Bar", "Barn", "Bar"})
        ASSERT_EQ(Run(std::string("case new ") + name), 256u) << name;
    ASSERT_EQ(CaseNames(), "Bar|Barn|Bar (2)");
    // "Bar" stands first and equals the text, so it wins over "Barn" and "Bar (2)".
    ASSERT_EQ(Run("case delete bar"), 256u);
    EXPECT_EQ(CaseNames(), "Barn|Bar (2)");
    // With it gone no name equals the text and both remaining ones begin with it, so the same
    // command is now ambiguous.
    EXPECT_EQ(Run("case delete bar"), 17u);
    EXPECT_TRUE(Said("Case name ambiguous, \"bar\" has multiple (2) matches")) << Messages();
    EXPECT_EQ(Cases()->GetNumViewCases(), 2);
}

TEST_F(CaseCommands, OutOfRangeUndefinedSwitchesTheActiveCase)
{
    ASSERT_EQ(Run("case activate \"Case 2\""), 256u);
    NGViewCase* active = dynamic_cast<NGViewCase*>(NGGetAppViewManager()->GetActiveViewCase());
    ASSERT_NE(active, nullptr);
    NGViewCase* other = Cases()->GetViewCase(0);
    ASSERT_NE(other, active);
    const bool otherBefore = other->GetOutOfRangeUndefined();

    ASSERT_EQ(Run("case outofrangeundefined on"), 256u);
    EXPECT_TRUE(active->GetOutOfRangeUndefined());
    EXPECT_TRUE(active->GetShowOutOfRangeResultsAsGray());
    EXPECT_TRUE(Said("Enable showing out of range results as undefined")) << Messages();
    ASSERT_EQ(Run("case outofrangeundefined off"), 256u);
    EXPECT_FALSE(active->GetOutOfRangeUndefined());
    EXPECT_TRUE(Said("Disable showing out of range results as undefined")) << Messages();
    ASSERT_EQ(Run("case outofrangeundefined true"), 256u);
    EXPECT_TRUE(active->GetOutOfRangeUndefined());
    EXPECT_EQ(other->GetOutOfRangeUndefined(), otherBefore);

    // Without views there is no active case, yet the project still holds the case itself, so the
    // pointer taken above can serve the last check.
    NGGetAppViewManager()->RemoveAllViews();
    EXPECT_EQ(Run("case outofrangeundefined off"), 256u);
    EXPECT_TRUE(Said("There is no active case.")) << Messages();
    EXPECT_TRUE(active->GetOutOfRangeUndefined());
}

TEST_F(CaseCommands, ShowLabelResultsSwitchesOnlyTheActiveCase)
{
    ASSERT_EQ(Run("case activate \"Case 4\""), 256u);
    NGViewCase* active = dynamic_cast<NGViewCase*>(NGGetAppViewManager()->GetActiveViewCase());
    ASSERT_NE(active, nullptr);
    NGViewCase* other = Cases()->GetViewCase(0);
    ASSERT_NE(other, active);
    const bool otherBefore = other->GetShowLabelResults();
    ASSERT_EQ(Run("case showlabelresults off"), 256u);
    EXPECT_FALSE(active->GetShowLabelResults());
    EXPECT_TRUE(Said("Results are now not shown in the labels when in use")) << Messages();
    ASSERT_EQ(Run("case showlabelresults on"), 256u);
    EXPECT_TRUE(active->GetShowLabelResults());
    EXPECT_TRUE(Said("Results are now shown in the labels when in use")) << Messages();
    EXPECT_EQ(other->GetShowLabelResults(), otherBefore);
}

} // namespace test_case_commands
