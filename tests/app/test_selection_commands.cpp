// Selecting by command on the plate example: elements and nodes by id and
// by index, the part an id is looked for in, picks along a ray, the mode
// words, the switches, deleting items and clearing, and what is logged.
#include <gtest/gtest.h>

#include "app_command_test.h"
#include "app_test_env.h"

#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewCase.h"

#include "XJOBoundingBox.h"
#include "XJOFrame.h"
#include "XJOPart.h"
#include "XJOPick.h"
#include "XJOSelection.h"

#include "corvex_test_env.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace test_selection_commands
{

// Runs selection command lines, nearly all on the plate example, and checks the return code, the
// message and the items the view case's selection manager then holds. Elements turns those items
// into one string, so a single comparison covers indices, parts and order. The selection persists
// between commands, so the early lines of a test set up what its later ones are measured against.
// The tests that check logging change to the temp directory, start a log, end it with nolog and
// only then read the file.
class SelectionCommands : public app_test_env::CommandTest
{
  protected:
    XJSelectionManager* Selection(NGViewCase* viewCase) const
    {
        // Passes a null view case on as a null manager, so a caller can assert on the result.
        return viewCase ? viewCase->GetSelectionManager() : nullptr;
    }
    // Zero-based element index @ part id of each selected item, in order.
    static std::string Elements(const XJSelectionManager* selection)
    {
        // An empty selection gives an empty string. Element id 5 of part 1 reads "4@1", because
        // the index counts from zero while the id counts from one.
        std::string text;
        for (int i = 0; i < selection->GetNumItems(); ++i)
            text += (i ? " " : "") + std::to_string(selection->GetItem(i)->m_element.first) + "@" +
                    std::to_string(selection->GetItem(i)->m_part.second);
        return text;
    }
    // A second part in the current frame holding the same elements (ids 1
    // to 25) under part id 7.
    static void AddTwinPart()
    {
        // Works on the active view's current frame, so the plate must be open before this is
        // called.
        XJFrame* frame = NGGetActiveView()->GetCurrentFrame();
        XJPart* first = frame->GetPart(0);
        XJPart* twin = new XJPart(XJPart::kFEMPart);
        twin->SetDataFEMPart(first->GetDataFEMPart());
        // The identity is copied from the first part and only the part id changed. That id is what
        // a command such as "selection element 5, 7" uses to reach the twin.
        XJIdQuad identity = first->GetPartIdentity();
        identity.partID = 7;
        twin->SetPartIdentity(identity);
        twin->SetID(1);
        twin->SetFrame(frame);
        // The frame is sized for two parts before index 1 is filled.
        frame->SetNumParts(2);
        frame->SetPart(1, twin);
    }
    static std::string ReadFile(const std::string& path)
    {
        // A file that can't be opened gives an empty string, so a missing log shows up as a failed
        // comparison, not as an error here.
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// Index arguments count from one, while the stored pair holds the zero-based index first and the
// id second: "elementindex 1" is stored as 0 and 1, "nodeindex 36" as 35 and 36.
TEST_F(SelectionCommands, ElementIndexOneSelectsTheFirstElement)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    XJSelectionManager* selection = Selection(viewCase);
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(Run("selection elementindex 1"), 256u);
    EXPECT_TRUE(Said("Element index: 1 selected"));
    EXPECT_EQ(selection->GetItemType(), 4);
    ASSERT_EQ(selection->GetNumItems(), 1);
    EXPECT_EQ(selection->GetItem(0)->m_element.first, 0);
    EXPECT_EQ(selection->GetItem(0)->m_element.second, 1);
    EXPECT_EQ(selection->GetItem(0)->m_frame.first, 0);

    EXPECT_EQ(Run("selection nodeindex 36"), 256u);
    EXPECT_TRUE(Said("Node index: 36 selected"));
    // The node takes the element's place: the item type changes from 4 to 1 and there is still a
    // single item.
    EXPECT_EQ(selection->GetItemType(), 1);
    ASSERT_EQ(selection->GetNumItems(), 1);
    EXPECT_EQ(selection->GetItem(0)->m_node.first, 35);
    EXPECT_EQ(selection->GetItem(0)->m_node.second, 36);
}

// Both parts hold element 5, so the id alone is ambiguous. Without a part the first one wins and
// gives "4@1"; with part 7 the same id gives "4@7".
TEST_F(SelectionCommands, AnIdHeldByTwoPartsIsSelectedInTheFirstUnlessAPartIsGiven)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    AddTwinPart();
    XJSelectionManager* selection = Selection(viewCase);
    // Multi-select has to be on, or each command would replace the item before it and the growing
    // strings below could not match.
    ASSERT_EQ(Run("selection multiselect on"), 256u);
    EXPECT_EQ(Run("selection element 5"), 256u);
    EXPECT_TRUE(Said("Element ID: 5 selected"));
    EXPECT_EQ(Elements(selection), "4@1");
    EXPECT_EQ(Run("selection element 5, 7"), 256u);
    EXPECT_EQ(Elements(selection), "4@1 4@7");
    EXPECT_EQ(Run("selection elementindex 25, 7"), 256u);
    EXPECT_EQ(Elements(selection), "4@1 4@7 24@7");
}

TEST_F(SelectionCommands, WhatNoPartHoldsIsNotFoundAndChangesNothing)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    XJSelectionManager* selection = Selection(viewCase);
    // Leaves element 3, written "2@1", as a known selection, so that a refused command that
    // cleared or replaced it would be noticed.
    ASSERT_EQ(Run("selection element 3"), 256u);
    // The plate's elements have ids 1 to 25, so 26 is the first one absent. Element 3 exists but
    // part 9 does not, and index 0 lies below the one-based range.
    struct Case
    {
        const char* line;
        const char* message;
    } cases[] = {{"selection element 26", "Element not found"},
                 {"selection element 3, 9", "Element not found"},
                 {"selection elementindex 26", "Element not found"},
                 {"selection elementindex 0", "Element not found"}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(Run(c.line), 16u) << c.line;
        EXPECT_EQ(Elements(selection), "2@1") << c.line;
    }
    EXPECT_TRUE(Said("Element not found"));
    // Nodes end at 36, so 37 is refused and 36 accepted, which pins the upper edge from both
    // sides.
    EXPECT_EQ(Run("selection node 37"), 16u);
    EXPECT_TRUE(Said("Node not found"));
    EXPECT_EQ(Run("selection node 36"), 256u);
    EXPECT_TRUE(Said("Node ID: 36 selected"));
}

TEST_F(SelectionCommands, MalformedNumbersAndVectorsAreRefused)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    XJSelectionManager* selection = Selection(viewCase);
    ASSERT_EQ(Run("selection element 3"), 256u);
    // Covers text where a number belongs, a missing argument, a pick without its direction and a
    // bad component in either vector. A bare "selection mode" is refused too, although an unknown
    // mode word is not.
    const char* lines[] = {"selection element x",          "selection elementindex 1, y",
                           "selection nodeindex",          "selection pick 0 0 10",
                           "selection pick 0 0 10, 0 z 1", "selection pick a b c, 0 0 1",
                           "selection deleteitem one",     "selection mode"};
    for (const char* line : lines)
    {
        EXPECT_EQ(Run(line), 16u) << line;
        EXPECT_EQ(Elements(selection), "2@1") << line;
    }
}

// No plate is opened here. The lines are well formed, so the code 17 comes from the missing
// project and differs from the 16 that bad arguments give.
TEST_F(SelectionCommands, EveryCommandNeedsAProject)
{
    const char* lines[] = {"selection element 1",          "selection nodeindex 1",
                           "selection pick 0 0 1, 0 0 -1", "selection mode element",
                           "selection multiselect on",     "selection toggleselect on",
                           "selection deleteitem 1",       "selection clear"};
    for (const char* line : lines)
        EXPECT_EQ(Run(line), 17u) << line;
    EXPECT_TRUE(Said("Cannot execute command, no project loaded"));
}

TEST_F(SelectionCommands, ModeWordsAndTheirMessages)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    app_test_env::EnvScope cwd("CORVEX_UNUSED");
    ASSERT_EQ(chdir(::testing::TempDir().c_str()), 0);
    ASSERT_EQ(Run("log selection-mode.pxc"), 256u);
    // Words are matched without regard to case or surrounding spaces. An unknown word is not an
    // error: "elemnt" returns 256 and sets nodes, type 1, just as "node" does.
    struct Case
    {
        const char* word;
        int type;
        const char* message;
    } cases[] = {{"element", 4, "Setting selection mode to elements"},
                 {" ElementNode ", 5, "Setting selection mode to elementnodes"},
                 {"POLYGON", 2, "Setting selection mode to polygons"},
                 {"3dcoordinate", 11, "Setting selection mode to 3dcoordinates"},
                 {"elemnt", 1, "Setting selection mode to nodes"},
                 {"node", 1, "Setting selection mode to nodes"}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(Run(std::string("selection mode ") + c.word), 256u) << c.word;
        EXPECT_EQ(viewCase->GetSelectItemType(), c.type) << c.word;
        EXPECT_TRUE(Said(c.message)) << c.word;
    }
    // Logging is ended before the file is read. The expected text has no nolog line, so that
    // command must not log itself.
    ASSERT_EQ(Run("nolog"), 256u);
    // The log holds the mode that was set, not the text typed: " ElementNode " becomes
    // "elementnode" and "elemnt" becomes "node".
    EXPECT_EQ(ReadFile(::testing::TempDir() + "selection-mode.pxc"),
              "selection mode element\nselection mode elementnode\nselection mode polygon\n"
              "selection mode 3dcoordinate\nselection mode node\nselection mode node\n");
}

TEST_F(SelectionCommands, SwitchesFlipAndMultiSelectOffKeepsTheLast)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    XJSelectionManager* selection = Selection(viewCase);
    // The starting state is read, not assumed, so the flip checks hold whichever way the switch is
    // set at first.
    const bool multi = selection->GetMultiSelect();
    EXPECT_EQ(Run("selection multiselect *"), 256u);
    EXPECT_NE(selection->GetMultiSelect(), multi);
    EXPECT_EQ(Run("selection multiselect *"), 256u);
    EXPECT_EQ(selection->GetMultiSelect(), multi);
    const bool toggle = selection->GetToggleSelect();
    EXPECT_EQ(Run("selection toggleselect *"), 256u);
    EXPECT_NE(selection->GetToggleSelect(), toggle);
    // The toggle variable still holds the state before the flip, so a true value calls for the
    // "disabled" message.
    EXPECT_TRUE(Said(toggle ? "Toggle select disabled" : "Toggle select enabled"));
    EXPECT_EQ(Run("selection toggleselect off"), 256u);
    EXPECT_FALSE(selection->GetToggleSelect());

    EXPECT_EQ(Run("selection multiselect on"), 256u);
    EXPECT_TRUE(Said("Multi select enabled"));
    // The ids are deliberately out of order: "3@1 8@1 1@1" shows that items keep the order of
    // selection, and the survivor "1@1" is the one selected last, not the first or the highest.
    for (const char* line : {"selection element 4", "selection element 9", "selection element 2"})
        ASSERT_EQ(Run(line), 256u);
    EXPECT_EQ(Elements(selection), "3@1 8@1 1@1");
    EXPECT_EQ(Run("selection multiselect off"), 256u);
    EXPECT_TRUE(Said("Multi select disabled"));
    EXPECT_EQ(Elements(selection), "1@1");
    // Without multi-select a new item replaces the old.
    ASSERT_EQ(Run("selection element 7"), 256u);
    EXPECT_EQ(Elements(selection), "6@1");
}

TEST_F(SelectionCommands, DeleteItemRemovesOneAndRefusesAnIndexOutside)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    XJSelectionManager* selection = Selection(viewCase);
    ASSERT_EQ(Run("selection multiselect on"), 256u);
    for (const char* line : {"selection element 4", "selection element 9", "selection element 2"})
        ASSERT_EQ(Run(line), 256u);
    // Item numbers count from one. With three items held, 4 is just past the end, 0 and -1 lie
    // below the start, and the last line gives no number; each must leave all three items in
    // place.
    for (const char* line : {"selection deleteitem 4", "selection deleteitem 0",
                             "selection deleteitem -1", "selection deleteitem"})
    {
        EXPECT_EQ(Run(line), 16u) << line;
        EXPECT_EQ(Elements(selection), "3@1 8@1 1@1") << line;
    }
    EXPECT_TRUE(Said("the selection holds items 1 to 3"));

    app_test_env::EnvScope cwd("CORVEX_UNUSED");
    ASSERT_EQ(chdir(::testing::TempDir().c_str()), 0);
    ASSERT_EQ(Run("log selection-delete.pxc"), 256u);
    EXPECT_EQ(Run("selection deleteitem 2"), 256u);
    ASSERT_EQ(Run("nolog"), 256u);
    EXPECT_TRUE(Said("Deleting item with index 2"));
    // Item 2 is element 9, written "8@1". The other two keep their order.
    EXPECT_EQ(Elements(selection), "3@1 1@1");
    const std::string logged = ReadFile(::testing::TempDir() + "selection-delete.pxc");
    // The logged number is the one-based number as typed. A zero-based 1 would remove element 4
    // when the log is run again.
    EXPECT_EQ(logged, "selection deleteitem 2\n");

    // The logged line, run again on the same selection, takes the same item.
    ASSERT_EQ(Run("selection clear"), 256u);
    EXPECT_TRUE(Said("Current selection cleared"));
    EXPECT_EQ(selection->GetNumItems(), 0);
    // Rebuilds the same three items in the same order, since the logged command names a position
    // and not an element. Multi-select is still on after the clear.
    for (const char* line : {"selection element 4", "selection element 9", "selection element 2"})
        ASSERT_EQ(Run(line), 256u);
    // The bare file name is found because the working directory is still the temp directory where
    // the log was written.
    EXPECT_EQ(Run("source selection-delete.pxc"), 256u);
    EXPECT_EQ(Elements(selection), "3@1 1@1");

    ASSERT_EQ(Run("selection clear"), 256u);
    // Item 1 is refused as well once the selection is empty, and the message says so instead of
    // giving a range of items.
    EXPECT_EQ(Run("selection deleteitem 1"), 16u);
    EXPECT_TRUE(Said("nothing is selected"));
}

TEST_F(SelectionCommands, SelectionsAreLoggedWithTheIndexOrIdAsTyped)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    app_test_env::EnvScope cwd("CORVEX_UNUSED");
    ASSERT_EQ(chdir(::testing::TempDir().c_str()), 0);
    ASSERT_EQ(Run("log selection-items.pxc"), 256u);
    // One line gives a part and three do not, so the log shows both forms: a missing part is
    // written as -1, and "4, 1" becomes "4,1" without the space.
    for (const char* line :
         {"selection elementindex 3", "selection element 4, 1", "selection nodeindex 2",
          "selection node 5", "selection multiselect on", "selection clear"})
        ASSERT_EQ(Run(line), 256u) << line;
    ASSERT_EQ(Run("nolog"), 256u);
    const std::string logged = ReadFile(::testing::TempDir() + "selection-items.pxc");
    const std::string expected = "selection elementindex 3,-1\nselection element 4,1\n"
                                 "selection nodeindex 2,-1\nselection node 5,-1\n"
                                 "selection multiselect on\nselection clear";
    // Only the leading text is compared, so whatever follows "selection clear" in the log does not
    // matter.
    EXPECT_EQ(logged.substr(0, expected.size()), expected);
}

TEST_F(SelectionCommands, PickAlongARaySelectsWhatItHits)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    XJSelectionManager* selection = Selection(viewCase);
    // Set before the pick so that the hit is stored as an element, which the m_element check below
    // relies on.
    ASSERT_EQ(Run("selection mode element"), 256u);
    XJBoundingBox box;
    ASSERT_TRUE(NGGetActiveView()->GetBoundingBox(&box, true, false, false));
    const XJVector centre = (box.min + box.max) * 0.5f;
    const XJVector size = box.max - box.min;
    // Along the plate's thinnest side, from outside.
    int axis = 0;
    // Finds the smallest of the three extents. For a size of 5, 5, 0, y is not below x, so the
    // axis stays 0; then 0 is below 5 and the axis becomes 2.
    if (size.y < size.x)
        axis = 1;
    if (size.z < (axis == 0 ? size.x : size.y))
        axis = 2;
    // The ray starts from the centre, is moved out along the thin axis and points back. With a
    // largest extent of 5 the start is 10 * 5 + 1 = 51 from the centre, well outside the box.
    XJVector direction(0, 0, 0), from = centre;
    (axis == 0 ? direction.x : axis == 1 ? direction.y : direction.z) = -1.0f;
    (axis == 0 ? from.x : axis == 1 ? from.y : from.z) += 10.0f * size.GetMaxComponent() + 1.0f;
    char line[256];
    std::snprintf(line, sizeof line, "selection pick %g %g %g, %g %g %g", from.x, from.y, from.z,
                  direction.x, direction.y, direction.z);
    EXPECT_EQ(Run(line), 256u);
    EXPECT_TRUE(Said(": Hit")) << Messages();
    ASSERT_EQ(selection->GetNumItems(), 1);
    EXPECT_GE(selection->GetItem(0)->m_element.first, 0);

    // Beside the plate nothing is hit.
    XJVector beside = from;
    (axis == 0 ? beside.y : beside.x) += 3.0f * size.GetMaxComponent() + 1.0f;
    // The start is moved sideways, across the ray, by 3 * 5 + 1 = 16 for a largest extent of 5.
    // The box reaches at most 2.5 from its centre, so the parallel ray passes it by.
    std::snprintf(line, sizeof line, "selection pick %g %g %g, %g %g %g", beside.x, beside.y,
                  beside.z, direction.x, direction.y, direction.z);
    // A miss is not an error: the command still returns 256, and only the message tells it from a
    // hit.
    EXPECT_EQ(Run(line), 256u);
    EXPECT_TRUE(Said(": No hit")) << Messages();
}

} // namespace test_selection_commands
