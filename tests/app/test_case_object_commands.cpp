// Parts, sets and vector averaging of the active case by command on the
// plate example: what each command changes in the case, what it prints and
// logs, and its refusals.
#include <gtest/gtest.h>

#include "app_command_test.h"
#include "app_test_env.h"

#include "NGObjectClass.h"
#include "NGPropVal.h"
#include "NGPropertiesObject.h"
#include "NGViewCaseOCManager.h"
#include "NGViewCase.h"

#include "XJOBoundingBox.h"
#include "XJODataSets.h"
#include "XJOFrameGenerator.h"
#include "XJOSelection.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJOFrame.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOGeometryMath.h"
#include "XJOPart.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace test_case_object_commands
{

// Drives command lines through a live case and checks the returned status, the message text and
// the state of the case afterwards. The main fixture opens a model of two solids and keeps its
// case; tests that need elements open the plate instead. Selections are mostly set directly on the
// object classes, where the commands pick them up. Steps build on each other, so a swap or a 257
// is right just for the state the line before left. Tests that log enter the temporary folder,
// log, and stop with "nolog" before reading the file back.
std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened yields an empty string, so a missing log shows up as a text
    // mismatch.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Opens the two solids before each test and keeps their case. At least two parts are required
// because the tests tell slot 0 from slot 1.
class CaseObjectCommands : public app_test_env::CommandTest
{
  protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        viewCase = OpenTwoSolids();
        ASSERT_NE(viewCase, nullptr) << Messages();
        ASSERT_GE(viewCase->GetNumPartAttributes(), 2);
    }
    // Two parts, unlike the plate.
    NGViewCase* OpenTwoSolids()
    {
        // The steps run in order and stop at the first failure, since each needs the one before: a
        // project, its database, an active case, then the database on that case. Null tells the
        // caller that some step failed.
        if (Run("project new") != 256 ||
            Run("database add \"" + corvex_test::ExamplePath("two_solids.stl") + "\"") != 256 ||
            Run("case activeselect") >= 512 || Run("case database two_solids") != 256)
            return nullptr;
        // The view is tested for null before it is used, and a view without a case also ends as
        // null here.
        return dynamic_cast<NGViewCase*>(
            NGGetActiveView() ? static_cast<NGView*>(NGGetActiveView())->GetViewCase() : nullptr);
    }
    bool Visible(int i) const { return viewCase->GetPartAttributes(i)->m_draw.m_bVisible; }
    // A slot is a position in the case, while selections and set items go by part ID; this turns
    // one into the other. The result stays -1 if no ID is filled in.
    int PartID(int i) const
    {
        int part = -1;
        int model = -1;
        viewCase->GetPartAttributes(i)->GetPartIDs(&part, &model);
        return part;
    }
    // Renames part slot i in the metadata, which every part name comes from.
    void NamePart(int i, const char* name)
    {
        // The part in the first frame supplies the geometry ID and part ID that together key its
        // metadata entry; the name is written there, not on the part.
        const XJIdQuad& identity = viewCase->GetFrame(0)->GetPart(i)->GetPartIdentity();
        XJDataFEMPartInfo* info = viewCase->GetDatabase()->GetMetaData()->FindPartInfo(
            XJPartKey(identity.geometryID, identity.partID));
        ASSERT_NE(info, nullptr);
        info->m_sName = XJString(name);
    }
    // Replaces the selection rather than adding to it, so an empty list leaves nothing selected.
    void SelectParts(std::initializer_list<int> indices)
    {
        XJIntArray ids;
        for (int i : indices)
            ids.Add(PartID(i));
        NGObjectClass* parts = viewCase->GetOCManager()->FindByType(8);
        ASSERT_NE(parts, nullptr);
        parts->SetSelectedObjectIDs(ids);
    }

    // A borrowed pointer that the fixture does not release. A test that opens the plate must
    // reassign it, because the commands then act on that case.
    NGViewCase* viewCase = nullptr;
};

TEST_F(CaseObjectCommands, ShowAllTwiceAndHideAllTwiceSayNothingIsLeft)
{
    const int n = viewCase->GetNumPartAttributes();
    // One part is hidden by hand so that the first "showall" has exactly one to update: the
    // message counts changed parts against all parts.
    viewCase->GetPartAttributes(0)->m_draw.SetVisible(false);
    EXPECT_EQ(Run("part showall"), 256u);
    EXPECT_TRUE(Said("All parts set to visible. (1 of " + std::to_string(n) + " parts updated)"))
        << Messages();
    EXPECT_TRUE(Visible(0));
    // With every part visible there is nothing to change, which is answered with 17 rather than a
    // success.
    EXPECT_EQ(Run("part showall"), 17u);
    EXPECT_TRUE(Said("No invisible parts available"));
    EXPECT_EQ(Run("part hideall"), 256u);
    EXPECT_TRUE(Said("All parts set to invisible. (" + std::to_string(n) + " of " +
                     std::to_string(n) + " parts updated)"));
    for (int i = 0; i < n; ++i)
        EXPECT_FALSE(Visible(i)) << i;
    EXPECT_EQ(Run("part hideall"), 17u);
    EXPECT_TRUE(Said("No visible parts available"));
}

TEST_F(CaseObjectCommands, SelectedPartsDecideSwapsAndShowOnly)
{
    SelectParts({1});
    EXPECT_EQ(Run("part showselectedonly"), 256u);
    EXPECT_TRUE(Said("Only the selected parts are now visible"));
    EXPECT_FALSE(Visible(0));
    EXPECT_TRUE(Visible(1));
    EXPECT_EQ(Run("part showallexceptselected"), 256u);
    EXPECT_TRUE(Visible(0));
    EXPECT_FALSE(Visible(1));
    // The command before left part 0 visible and part 1, the selected one, hidden. Swapping the
    // selection shows part 1 as well, and swapping all then hides both.
    EXPECT_EQ(Run("part swapvisibility selected"), 256u);
    EXPECT_TRUE(Said("Swapped visibility status on 1 parts"));
    EXPECT_TRUE(Visible(1));
    EXPECT_EQ(Run("part swapvisibility all"), 256u);
    EXPECT_FALSE(Visible(0));
    EXPECT_FALSE(Visible(1));
    // Nothing selected: nothing to swap, a warning, still a success.
    SelectParts({});
    ClearMessages();
    EXPECT_EQ(Run("part swapvisibility selected"), 256u);
    EXPECT_TRUE(Said("No parts available for swapping"));
    EXPECT_FALSE(Visible(0));
    // An empty selection is taken literally: showing only the selected parts hides them all, and
    // showing all except the selected brings them all back.
    EXPECT_EQ(Run("part showselectedonly"), 256u);
    EXPECT_FALSE(Visible(0));
    EXPECT_EQ(Run("part showallexceptselected"), 256u);
    EXPECT_TRUE(Visible(0));
    EXPECT_TRUE(Visible(1));
}

TEST_F(CaseObjectCommands, OneNameSwitchesEveryPartThatBearsIt)
{
    NamePart(0, "Skin");
    NamePart(1, "Skin");
    app_test_env::EnvScope cwd("CORVEX_UNUSED");
    // The log is named without a folder, so the working directory decides where it lands; the full
    // path is used to read it back.
    ASSERT_EQ(chdir(::testing::TempDir().c_str()), 0);
    ASSERT_EQ(Run("log part-visible.pxc"), 256u);
    EXPECT_EQ(Run("part setpartvisible \"Skin\", off"), 256u);
    EXPECT_TRUE(Said("Part Skin set to invisible"));
    EXPECT_FALSE(Visible(0));
    EXPECT_FALSE(Visible(1));
    // No part of that name: same answer, nothing changes.
    EXPECT_EQ(Run("part setpartvisible skin, on"), 256u);
    // The message echoes the name as typed and does not prove that a part was found; the unchanged
    // visibility shows that "skin" missed "Skin".
    EXPECT_TRUE(Said("Part skin set to visible"));
    EXPECT_FALSE(Visible(0));
    EXPECT_EQ(Run("part setpartvisible Skin"), 16u);
    ASSERT_EQ(Run("nolog"), 256u);
    // The refused line without a value is absent, while the one that matched no part is logged.
    // Names come out quoted even when typed without quotes.
    EXPECT_EQ(ReadFile(::testing::TempDir() + "part-visible.pxc"),
              "part setpartvisible \"Skin\", off\npart setpartvisible \"skin\", on\n");
}

TEST_F(CaseObjectCommands, RotateCenterReplacesTheMatrixAndTurnsAboutTheBoxCentre)
{
    XJPart* part = viewCase->GetFrame(0)->GetPart(0);
    XJBoundingBox before;
    // The box is taken before any turn, so its centre is the expected pivot and its lowest corner
    // a point that must move.
    ASSERT_TRUE(part->GetTransformedBoundingBox(before, 0, false, false));
    const XJVector centre = before.GetCenter();
    SelectParts({0});
    EXPECT_EQ(Run("part rotatecenter 0 0 1, 90"), 256u) << Messages();
    XJMatrix4 first;
    ASSERT_TRUE(viewCase->GetPartAttributes(0)->GetTransformationMatrix(first));
    // The centre stays where it was; a corner turns a quarter about it.
    XJVector c = centre;
    c.TransformPoint(first);
    EXPECT_NEAR(c.x, centre.x, 1e-4);
    EXPECT_NEAR(c.y, centre.y, 1e-4);
    XJVector corner = before.min;
    corner.TransformPoint(first);
    // A quarter turn about z takes an offset (dx, dy) from the centre to (-dy, dx): a corner at
    // (-2, -1) ends at (1, -2).
    EXPECT_NEAR(corner.x - centre.x, -(before.min.y - centre.y), 1e-4);
    EXPECT_NEAR(corner.y - centre.y, before.min.x - centre.x, 1e-4);
    // The second turn is about the centre as displayed and replaces the
    // first matrix rather than adding to it.
    EXPECT_EQ(Run("part rotatecenter 0 0 1, 90"), 256u);
    XJMatrix4 second;
    ASSERT_TRUE(viewCase->GetPartAttributes(0)->GetTransformationMatrix(second));
    XJVector corner2 = before.min;
    corner2.TransformPoint(second);
    // Had the turns added up, this corner would stand at a half turn, at (2, 1) in the example
    // above, instead of where the first turn put it.
    EXPECT_NEAR(corner2.x, corner.x, 1e-3);
    EXPECT_NEAR(corner2.y, corner.y, 1e-3);
    // A missing angle and one that is not a number are both refused with 16.
    EXPECT_EQ(Run("part rotatecenter 0 0 1"), 16u);
    EXPECT_EQ(Run("part rotatecenter 0 0 1, x"), 16u);
}

TEST_F(CaseObjectCommands, TheLoggedRotationTurnsThePartAgainWhenTheLogIsRun)
{
    app_test_env::EnvScope cwd("CORVEX_UNUSED");
    ASSERT_EQ(chdir(::testing::TempDir().c_str()), 0);
    SelectParts({0});
    ASSERT_EQ(Run("log part-rotate.pxc"), 256u);
    ASSERT_EQ(Run("part rotatecenter 0 0 1, 30"), 256u) << Messages();
    ASSERT_EQ(Run("nolog"), 256u);
    // The log holds the axis and angle that were asked for, with six decimals, and not the matrix
    // they gave, so running it works out the turn afresh.
    EXPECT_EQ(ReadFile(::testing::TempDir() + "part-rotate.pxc"),
              "part rotatecenter 0.000000 0.000000 1.000000, 30.000000\n");
    XJMatrix4 logged;
    ASSERT_TRUE(viewCase->GetPartAttributes(0)->GetTransformationMatrix(logged));
    XJMatrix4 identity;
    identity.SetIdentity();
    // The part goes back to its unturned state; otherwise a replay that did nothing would still
    // match the logged matrix.
    viewCase->GetPartAttributes(0)->SetTransformationMatrix(&identity);
    ClearMessages();
    EXPECT_EQ(Run("source part-rotate.pxc"), 256u) << Messages();
    XJMatrix4 replayed;
    ASSERT_TRUE(viewCase->GetPartAttributes(0)->GetTransformationMatrix(replayed));
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(replayed.m[i], logged.m[i], 1e-4) << i;
    // For 30 degrees about z these two entries are the sines, 0.5 and -0.5 in some order, so their
    // sizes add up to 1. An identity matrix gives 0, well under the limit.
    EXPECT_GT(std::fabs(replayed.m[1]) + std::fabs(replayed.m[4]), 0.8f)
        << "the replay turned the part";
}

TEST_F(CaseObjectCommands, InfoPrintsThePartsTextWithoutTags)
{
    // Nothing is selected yet, and the command needs a selected part to describe.
    EXPECT_EQ(Run("part info"), 16u);
    SelectParts({1});
    ClearMessages();
    EXPECT_EQ(Run("part info"), 256u);
    EXPECT_TRUE(Said("Part information and statistics")) << Messages();
    EXPECT_TRUE(Said("Num elements:"));
    EXPECT_FALSE(Said("<td>"));
}

TEST_F(CaseObjectCommands, VectorAveragingWithoutValueFollowsTheFirstPart)
{
    const int n = viewCase->GetNumPartAttributes();
    // The two parts start out different, so the result shows whose value counts. The star gives
    // every part the opposite of the first part's value: true on slot 0 turns them all off, and
    // the next star turns them all on.
    viewCase->GetPartAttributes(0)->m_vectors.SetVectorsNodeAverage(true);
    viewCase->GetPartAttributes(1)->m_vectors.SetVectorsNodeAverage(false);
    // The value is required; "*" is the way to let the first part decide.
    EXPECT_EQ(Run("vector nodeaverage"), 16u);
    EXPECT_EQ(Run("vector nodeaverage *"), 256u);
    EXPECT_TRUE(Said("Node average disabled for vector results"));
    for (int i = 0; i < n; ++i)
        EXPECT_FALSE(viewCase->GetPartAttributes(i)->m_vectors.m_bVectorsNodeAverage) << i;
    EXPECT_EQ(Run("vector nodeaverage *"), 256u);
    for (int i = 0; i < n; ++i)
        EXPECT_TRUE(viewCase->GetPartAttributes(i)->m_vectors.m_bVectorsNodeAverage) << i;
    EXPECT_EQ(Run("vector nodeaverage off"), 256u);
    EXPECT_FALSE(viewCase->GetPartAttributes(1)->m_vectors.m_bVectorsNodeAverage);
    EXPECT_EQ(Run("vector nodeaverage maybe"), 16u);
}

TEST_F(CaseObjectCommands, SetModeWordsAndTheirRefusal)
{
    XJFrameGenerator* generator = viewCase->GetFrameGenerator();
    // The rows run in order and each starts from the mode the row before left. The second
    // complement gives 257 because the mode is 2 already, and the refused rows still show 1, set
    // by "VIS".
    struct Case
    {
        const char* line;
        unsigned int status;
        int mode;
        const char* message;
    } cases[] = {{"set mode c", 256, 2, "Showing complement of visible sets"},
                 {"set mode C", 257, 2, "Showing complement of visible sets"},
                 {"set mode whole", 256, 0, "Showing whole model"},
                 {"set mode VIS", 256, 1, "Showing visible sets"},
                 {"set mode visible sets", 16, 1, "No valid set display mode specified"},
                 {"set mode wholemodels", 16, 1, "No valid set display mode specified"}};
    // Short forms such as "c" and "VIS" are accepted, but text that runs on past a known word, as
    // in "wholemodels", is refused without touching the mode.
    for (const Case& c : cases)
    {
        ClearMessages();
        EXPECT_EQ(Run(c.line), c.status) << c.line;
        EXPECT_EQ(generator->GetSetMode(), c.mode) << c.line;
        EXPECT_TRUE(Said(c.message)) << c.line << Messages();
    }
}

TEST_F(CaseObjectCommands, NewSetsAreNamedUniquelyListedAndTheLastDeletedShowsTheWholeModel)
{
    XJFrameGenerator* generator = viewCase->GetFrameGenerator();
    NGObjectClass* sets = viewCase->GetOCManager()->FindByType(16);
    ASSERT_NE(sets, nullptr);
    ASSERT_EQ(sets->GetNumPropertiesObjects(), 0);
    // Listing gives 257 with or without sets, so the message has to tell the two apart.
    EXPECT_EQ(Run("set list"), 257u);
    EXPECT_TRUE(Said("No sets available."));
    EXPECT_EQ(Run("set new"), 256u) << Messages();
    EXPECT_EQ(Run("set new"), 256u);
    ASSERT_EQ(sets->GetNumPropertiesObjects(), 2);
    EXPECT_STREQ(~sets->GetPropertiesObject(0)->GetName(), "Set");
    // IDs start at 0 while the printed list counts from 1, so this set appears there as "Set 1: ID
    // 0".
    EXPECT_EQ(sets->GetPropertiesObject(0)->GetID(), 0);
    EXPECT_STREQ(~sets->GetPropertiesObject(1)->GetName(), "Set (2)");
    EXPECT_TRUE(Said("Added new set \"Set (2)\""));
    // The new set is the selected one.
    EXPECT_TRUE(sets->IsObjectSelected(1));
    EXPECT_FALSE(sets->IsObjectSelected(0));

    // Only the second visible: only its line carries the mark.
    EXPECT_EQ(Run("set hideall"), 256u);
    EXPECT_EQ(generator->GetSetMode(), 1);
    // The second set is still the selected one and "hideall" left it hidden, so swapping the
    // selection makes it the one visible set.
    EXPECT_EQ(Run("set swapvisibility selected"), 256u);
    EXPECT_TRUE(Said("Swapped visibility status on 1 sets"));
    ClearMessages();
    EXPECT_EQ(Run("set list"), 257u);
    EXPECT_TRUE(Said("Set 1: ID 0, \"Set\", item type element, #items 0")) << Messages();
    EXPECT_TRUE(Said("Set 2(*): ID 1, \"Set (2)\", item type element, #items 0"));

    EXPECT_EQ(Run("set delete \"Set (2)\""), 256u);
    EXPECT_TRUE(Said("Deleted set \"Set (2)\""));
    // One set is left, so the display stays on visible sets. Deleting that last one puts the mode
    // back to 0, the whole model.
    EXPECT_EQ(generator->GetSetMode(), 1);
    EXPECT_EQ(Run("set delete nothere"), 16u);
    EXPECT_TRUE(Said("Couldn't find any sets matching name \"nothere\""));
    EXPECT_EQ(Run("set delete Set"), 256u);
    EXPECT_EQ(sets->GetNumPropertiesObjects(), 0);
    EXPECT_EQ(generator->GetSetMode(), 0);
    // The database's metadata keeps its own entries for the sets, and these must go along with the
    // objects.
    EXPECT_EQ(viewCase->GetDatabase()->GetMetaData()->m_apSetInfo.GetNumItems(), 0);
}

TEST_F(CaseObjectCommands, PartsFillAndEmptyTheNamedSet)
{
    // The plate's part has elements; the solids are surfaces only.
    viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    ASSERT_EQ(Run("set new Lids"), 256u);
    NGObjectClass* parts = viewCase->GetOCManager()->FindByType(8);
    ASSERT_NE(parts, nullptr);
    const XJString partName = parts->GetPropertiesObject(0)->GetName();
    const int elements = viewCase->GetFrame(0)->GetPart(0)->GetNumElements();
    ASSERT_GT(elements, 0);
    EXPECT_EQ(Run("set addpart Lids, \"" + std::string(~partName) + "\""), 256u) << Messages();
    EXPECT_TRUE(Said("Added part \"" + std::string(~partName) + "\" to set \"Lids\""));
    XJDataSet* set = viewCase->GetDatabase()->GetSetManager()->GetSetByID(0);
    ASSERT_NE(set, nullptr);
    // Each element of the part becomes one item, so the two counts must agree.
    EXPECT_EQ(set->GetNumItems(), elements);
    EXPECT_EQ(set->GetItem(0)->partID, PartID(0));
    // Set names are matched whole here: "Lid" is just the beginning of "Lids" and is refused.
    EXPECT_EQ(Run("set addpart Lid, \"" + std::string(~partName) + "\""), 16u);
    EXPECT_TRUE(Said("Couldn't find any sets matching name \"Lid\""));
    EXPECT_EQ(Run("set addpart Lids, nopart"), 16u);
    EXPECT_TRUE(Said("Couldn't find any parts matching name \"nopart\""));
    EXPECT_EQ(Run("set removepart Lids, \"" + std::string(~partName) + "\""), 256u);
    EXPECT_EQ(set->GetNumItems(), 0);
    EXPECT_EQ(Run("set addpart Lids, \"" + std::string(~partName) + "\""), 256u);
    // Given no name, the command works on the selected sets; Lids is selected because making a set
    // selects it.
    EXPECT_EQ(Run("set clear"), 256u);
    EXPECT_TRUE(Said("Cleared set \"Lids\""));
    EXPECT_EQ(set->GetNumItems(), 0);
}

TEST_F(CaseObjectCommands, SetRefusalsComeBeforeAnyChange)
{
    viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    ASSERT_EQ(Run("set new"), 256u);
    // The first set made gets ID 0. The pointer is kept to watch its items through the refusals
    // below.
    XJDataSet* set = viewCase->GetDatabase()->GetSetManager()->GetSetByID(0);
    ASSERT_NE(set, nullptr);
    // Three planes are given, where the accepted form used in the region test has four; the set
    // must stay empty.
    EXPECT_EQ(Run("set addregion 1 0 0 0, 0 1 0 0, 0 0 1 0"), 16u);
    EXPECT_EQ(set->GetNumItems(), 0);
    EXPECT_EQ(Run("set addelementsinscalarregion 5"), 16u);
    EXPECT_TRUE(Said("No \"to\"-value specified")) << Messages();
    EXPECT_EQ(Run("set addelementsinscalarregion"), 16u);
    // Nodes being picked: elements are what a set takes.
    ASSERT_EQ(Run("selection mode node"), 256u);
    ASSERT_EQ(Run("selection nodeindex 36"), 256u) << Messages();
    ClearMessages();
    // A wrong kind of selection still gives 256, so the message and the empty set are what tell it
    // from a real addition.
    EXPECT_EQ(Run("set addelements"), 256u);
    EXPECT_TRUE(Said("Invalid selection type! Current is \"Node\" but \"Element\" is required."))
        << Messages();
    EXPECT_EQ(set->GetNumItems(), 0);
    // Nothing selected: no set changes visibility.
    viewCase->GetOCManager()->FindByType(16)->ClearObjectSelection(nullptr);
    // The list is copied, not referenced, so it can be compared with the list after the swap.
    const XJIntArray before = viewCase->GetFrameGenerator()->GetVisibleSetIDs();
    EXPECT_EQ(Run("set swapvisibility selected"), 256u);
    EXPECT_TRUE(Said("Swapped visibility status on 0 sets"));
    EXPECT_TRUE(viewCase->GetFrameGenerator()->GetVisibleSetIDs() == before);
    // Clear answers an empty selection with 257, unlike the swap above, which reports success on 0
    // sets.
    EXPECT_EQ(Run("set clear"), 257u);
    EXPECT_TRUE(Said("No selected sets"));
}

TEST_F(CaseObjectCommands, PickedElementsAndRegionsFillTheSelectedSet)
{
    viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    ASSERT_EQ(Run("set new Picked"), 256u);
    NGObjectClass* sets = viewCase->GetOCManager()->FindByType(16);
    // The name leads to the object's ID, and the ID to the data set that holds the items.
    const int id = sets->GetPropertiesObject(sets->FindObjectIndexByName(XJString("Picked")))->GetID();
    XJDataSet* set = viewCase->GetDatabase()->GetSetManager()->GetSetByID(id);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(Run("selection mode element"), 256u);
    ASSERT_EQ(Run("selection elementindex 1"), 256u) << Messages();
    EXPECT_EQ(Run("set addelements"), 256u) << Messages();
    EXPECT_TRUE(Said("Elements added to set \"Picked\""));
    ASSERT_EQ(set->GetNumItems(), 1);
    // Element indices of the command count from one.
    EXPECT_EQ(set->GetItem(0)->itemIndex, 0);
    // The set display moved from the whole model to the visible sets.
    EXPECT_EQ(viewCase->GetFrameGenerator()->GetSetMode(), 1);
    // Regenerating dropped the picks: pick again to take the element out.
    ASSERT_EQ(Run("selection elementindex 1"), 256u);
    EXPECT_EQ(Run("set removeelements"), 256u) << Messages();
    EXPECT_EQ(set->GetNumItems(), 0);
    // Four planes that keep everything: every element of the frame.
    ASSERT_EQ(Run("set mode whole"), 256u);
    app_test_env::EnvScope cwd("CORVEX_UNUSED");
    ASSERT_EQ(chdir(::testing::TempDir().c_str()), 0);
    ASSERT_EQ(Run("log set-region.pxc"), 256u);
    // Read as a*x + b*y + c*z + d >= 0, the first two planes hold for x from -1000 to 1000 and the
    // last two for y in the same span, which takes in the whole plate.
    EXPECT_EQ(Run("set addregion 1 0 0 1000, -1 0 0 1000, 0 1 0 1000, 0 -1 0 1000"), 256u)
        << Messages();
    ASSERT_EQ(Run("nolog"), 256u);
    EXPECT_GT(set->GetNumItems(), 1);
    EXPECT_EQ(ReadFile(::testing::TempDir() + "set-region.pxc"),
              "set addregion 1.000000 0.000000 0.000000 1000.000000, -1.000000 0.000000 "
              "0.000000 1000.000000, 0.000000 1.000000 0.000000 1000.000000, 0.000000 -1.000000 "
              "0.000000 1000.000000\n");
    const int all = set->GetNumItems();
    // Planes that keep nothing take nothing out.
    EXPECT_EQ(Run("set removeregion 1 0 0 -1000, -1 0 0 -1000, 0 1 0 -1000, 0 -1 0 -1000"), 256u);
    EXPECT_EQ(set->GetNumItems(), all);
    EXPECT_EQ(Run("set removeregion 1 0 0 1000, -1 0 0 1000, 0 1 0 1000, 0 -1 0 1000"), 256u);
    EXPECT_EQ(set->GetNumItems(), 0);
}

TEST_F(CaseObjectCommands, VisibilityCommandsBuildTheVisibleList)
{
    ASSERT_EQ(Run("set new A"), 256u);
    ASSERT_EQ(Run("set new B"), 256u);
    ASSERT_EQ(Run("set new C"), 256u);
    NGObjectClass* sets = viewCase->GetOCManager()->FindByType(16);
    XJFrameGenerator* generator = viewCase->GetFrameGenerator();
    // Walks the sets in class order and adds the name of each whose ID is on the generator's
    // visible list, so "AC" means that A and C are shown and B is not.
    auto visible = [&] {
        std::string names;
        for (int i = 0; i < sets->GetNumPropertiesObjects(); ++i)
            if (generator->GetVisibleSetIDs().Find(sets->GetPropertiesObject(i)->GetID()) >= 0)
                names += ~sets->GetPropertiesObject(i)->GetName();
        return names;
    };
    // B is selected for the whole table; without this the selection would still be C, the last set
    // made.
    XJIntArray b;
    b.Add(sets->GetPropertiesObject(1)->GetID());
    sets->SetSelectedObjectIDs(b);
    // Each row starts from the visible list the row before left. With B alone shown, swapping all
    // gives AC; showing all but B keeps AC; swapping the selection adds B again for ABC.
    struct Case
    {
        const char* line;
        const char* visible;
        const char* message;
    } cases[] = {{"set hideall", "", "All sets are now invisible"},
                 {"set showall", "ABC", "All sets are now visible"},
                 {"set showselectedonly", "B", "Only the selected sets are now visible"},
                 {"set swapvisibility all", "AC", "Swapped visibility status on all sets"},
                 {"set showallexceptselected", "AC", "Only the non-selected sets are now visible"},
                 {"set swapvisibility selected", "ABC", "Swapped visibility status on 1 sets"}};
    for (const Case& c : cases)
    {
        ClearMessages();
        EXPECT_EQ(Run(c.line), 256u) << c.line;
        EXPECT_EQ(visible(), c.visible) << c.line;
        EXPECT_TRUE(Said(c.message)) << c.line << Messages();
        // The set objects' own "visible" value follows.
        EXPECT_EQ(sets->GetPropertiesObject(1)->FindValue(100)->GetBool(),
                  std::string(c.visible).find('B') != std::string::npos)
            << c.line;
    }
}

TEST_F(CaseObjectCommands, SetColoursFollowTheWordOff)
{
    XJFrameGenerator* generator = viewCase->GetFrameGenerator();
    EXPECT_EQ(Run("set showsetcolors OFF"), generator->GetItemColorSource() == 2 ? 257u : 256u);
    EXPECT_EQ(generator->GetItemColorSource(), 2);
    EXPECT_FALSE(viewCase->GetShowSetColors());
    EXPECT_TRUE(Said("Display of set colors disabled"));
    // Neither "0" nor "false" counts as off: the first switches the colours on, with source 0, and
    // the second finds them on already and gives 257.
    EXPECT_EQ(Run("set showsetcolors 0"), 256u);
    EXPECT_EQ(generator->GetItemColorSource(), 0);
    EXPECT_TRUE(viewCase->GetShowSetColors());
    EXPECT_EQ(Run("set showsetcolors false"), 257u);
    EXPECT_TRUE(Said("Display of set colors enabled"));
}

// Skips the "project new" that the other fixture runs, so the commands meet an application with no
// project.
class CaseObjectCommandsNoProject : public app_test_env::CommandTest
{
};

TEST_F(CaseObjectCommandsNoProject, EveryCommandNeedsAProject)
{
    for (const char* line : {"part showall", "part setpartvisible a, on", "part rotatecenter 1 0 0, 5",
                             "vector nodeaverage on", "set list", "set mode c", "set new"})
    {
        // Messages are cleared for each line, or the refusal of one command could pass for that of
        // the next.
        ClearMessages();
        EXPECT_EQ(Run(line), 17u) << line;
        EXPECT_TRUE(Said("Cannot execute command, no project loaded")) << line << Messages();
    }
}

} // namespace test_case_object_commands

namespace test_case_object_commands
{
// One shell property over a quad and a triangle, and one over two
// triangles: a part of mixed element types and a part of one.
class PartInfoMixed : public app_test_env::CommandTest
{
};

TEST_F(PartInfoMixed, PrintsEveryRowForMixedAndSingleTypeParts)
{
    corvex_test::TempFolder folder("part_info_mixed");
    const std::string deck = folder.Path("mixed.bdf");
    // The stream is a temporary that closes at the end of this statement, so the deck is complete
    // on disk before the database reads it.
    std::ofstream(deck) << "BEGIN BULK\n"
                           "GRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nGRID,3,,1.,1.,0.\n"
                           "GRID,4,,0.,1.,0.\nGRID,5,,2.,0.,0.\nGRID,6,,3.,0.,0.\n"
                           "GRID,7,,3.,1.,0.\n"
                           "CQUAD4,1,1,1,2,3,4\nCTRIA3,2,1,2,5,3\n"
                           "CTRIA3,3,2,5,6,7\nCTRIA3,4,2,5,7,3\n"
                           "PSHELL,1,1,0.1\nPSHELL,2,1,0.2\nMAT1,1,2.1e5,,0.3\nENDDATA\n";
    ASSERT_EQ(Run("project new"), 256u) << Messages();
    ASSERT_EQ(Run("database add \"" + deck + "\""), 256u) << Messages();
    ASSERT_LT(Run("case activeselect"), 512u);
    // The database goes by the name of its file without the ending.
    ASSERT_EQ(Run("case database mixed"), 256u) << Messages();
    auto* viewCase = dynamic_cast<NGViewCase*>(
        NGGetActiveView() ? static_cast<NGView*>(NGGetActiveView())->GetViewCase() : nullptr);
    ASSERT_NE(viewCase, nullptr);
    ASSERT_EQ(viewCase->GetNumPartAttributes(), 2);
    NGObjectClass* parts = viewCase->GetOCManager()->FindByType(8);
    ASSERT_NE(parts, nullptr);

    // The expected texts follow from the deck. Property 1 has the quad 1-2-3-4 and the triangle
    // 2-5-3, which share nodes 2 and 3: 5 distinct nodes and 4 + 3 = 7 corners. Property 2 has the
    // triangles 5-6-7 and 5-7-3: 4 distinct nodes and 3 + 3 = 6 corners.
    struct Expected
    {
        int slot;
        const char* type;
        const char* polygons;
        const char* nodes;
        const char* connects;
        const char* elements;
        const char* elementNodes;
    };
    // The quad is drawn as one polygon of four corners, each triangle as
    // one of three.
    for (const Expected& e : {Expected{0, "Multiple", "2", "5", "7", "2", "7"},
                              Expected{1, "Triangle", "2", "4", "6", "2", "6"}})
    {
        SCOPED_TRACE(e.slot);
        int partID = -1;
        int model = -1;
        viewCase->GetPartAttributes(e.slot)->GetPartIDs(&partID, &model);
        XJIntArray ids;
        ids.Add(partID);
        // The selection is replaced in each round so that the command describes one part at a
        // time. The messages are cleared too, or the first part's rows could answer for the
        // second.
        parts->SetSelectedObjectIDs(ids);
        ClearMessages();
        ASSERT_EQ(Run("part info"), 256u) << Messages();
        const std::string text = Messages();
        EXPECT_EQ(text.find('<'), std::string::npos) << text;
        // An empty second text means that just the label is looked for. The part index is printed
        // from 1, so slot 0 reads "1 of 2".
        const std::vector<std::pair<std::string, std::string>> rows = {
            {"Part information and statistics", ""},
            {"Num polygons:", e.polygons},
            {"Num nodes:", e.nodes},
            {"Num connects:", e.connects},
            {"Element type:", e.type},
            {"Num elements:", e.elements},
            {"Num element nodes:", e.elementNodes},
            {"Part ID", std::to_string(partID)},
            {"Part index:", std::to_string(e.slot + 1) + " of 2"},
            {"Geometry ID:", ""},
            {"Model ID:", ""},
            {"Bounding box min:", ""},
            {"Bounding box max:", ""},
        };
        // The search moves on past each label found, so the rows must also come in this order. A
        // missing row leaves the position alone, and the rows after it are still checked.
        size_t at = 0;
        for (const auto& row : rows)
        {
            const size_t found = text.find(row.first + row.second, at);
            EXPECT_NE(found, std::string::npos) << row.first << row.second << " in\n" << text;
            if (found != std::string::npos)
                at = found + row.first.size();
        }
    }
}
} // namespace test_case_object_commands
