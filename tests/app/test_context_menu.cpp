// The view's context menus: which entries a view gets, the entries for
// selected items, copying selections and settings from other cases and
// views, and the copy dialog.
#include "app_command_test.h"

#include "NGObjectClass.h"
#include "NGSettings.h"
#include "NGUIPanes.h"
#include "NGViewCaseManager.h"
#include "NGViewContextMenu.h"
#include "XJODerivedObjects.h"
#include "NGViewItemsDialog.h"

#include "XJOColorLegend.h"
#include "XJOFrameGenerator.h"
#include "XJOPick.h"
#include "XJOSelection.h"
#include "XJOViewManager.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

namespace test_context_menu
{

// The order is fixed: AcceptedCopyDialogStoresAndCopies pairs kCopyKeys[i] with box i of the
// dialog, so index 1 has to stay Navigation and index 13 Annotations. The array must also hold at
// least NGViewItemsDialog::kNumItems entries, since that count bounds the loop that indexes it.
const char* const kCopyKeys[] = {"CopyViewItems/ViewSettings",
                                 "CopyViewItems/Navigation",
                                 "CopyViewItems/Animation",
                                 "CopyViewItems/CaseSettings",
                                 "CopyViewItems/ResultSelection",
                                 "CopyViewItems/ResultSettings",
                                 "CopyViewItems/SetAttributes",
                                 "CopyViewItems/PartAttributes",
                                 "CopyViewItems/CutplaneSpecification",
                                 "CopyViewItems/CutplaneSettings",
                                 "CopyViewItems/IsoSurfaces",
                                 "CopyViewItems/IsoVolumes",
                                 "CopyViewItems/ParticleTraces",
                                 "CopyViewItems/Annotations"};

// Records the commands (and runs them); the copy dialog is answered by a
// function that may change its boxes.
class Menus : public NGViewContextMenu
{
  public:
    explicit Menus(NGView* view) : NGViewContextMenu(nullptr, nullptr, view) {}
    std::vector<std::string> commands;
    // Declines by default, so a test that sets no answer behaves as if the dialog had been
    // cancelled.
    std::function<bool(NGViewItemsDialog&)> answer = [](NGViewItemsDialog&) { return false; };
    // Lets a test tell a refused call from a cancelled one: a view id that names no view leaves
    // the count as it was.
    int dialogs = 0;

  protected:
    unsigned int RunCommand(const XJString& line) override
    {
        // Recorded before it is forwarded, so the line is in the list whatever the base class
        // returns. The command still takes effect, which is why tests can check the case's state
        // afterwards.
        commands.push_back(~line);
        return NGViewContextMenu::RunCommand(line);
    }
    // Stands in for showing the dialog, so no test waits for a user. True counts as accepted,
    // false as cancelled. The cast is unchecked and holds only while the dialog passed in is an
    // NGViewItemsDialog.
    bool ExecCopyDialog(QDialog* dialog) override
    {
        ++dialogs;
        return answer(*static_cast<NGViewItemsDialog*>(dialog));
    }
};

// "text" for an entry, "text>" for a submenu, "-" for a separator; a
// disabled entry ends in "(off)".
std::vector<std::string> Entries(const QMenu* menu)
{
    std::vector<std::string> out;
    for (QAction* action : menu->actions())
    {
        std::string text = action->isSeparator() ? "-" : action->text().toStdString();
        // The submenu mark goes on before the disabled mark, so a disabled submenu reads "Assign
        // Case>(off)", never "Assign Case(off)>".
        if (action->menu())
            text += ">";
        if (!action->isEnabled())
            text += "(off)";
        out.push_back(text);
    }
    return out;
}

// Compares the bare action text, so the title is given without the ">" that Entries appends. A
// plain entry with the same text is passed over, and null means there is no such submenu. The
// result is not the caller's to delete and is used only while the parent menu lives.
const QMenu* Submenu(const QMenu* menu, const std::string& title)
{
    for (QAction* action : menu->actions())
        if (action->menu() && action->text().toStdString() == title)
            return action->menu();
    return nullptr;
}

// Matches the whole string, markers included: a submenu is found as "Copy Selections From>", not
// without the ">".
bool Has(const std::vector<std::string>& entries, const std::string& text)
{
    return std::find(entries.begin(), entries.end(), text) != entries.end();
}

class ContextMenu : public app_test_env::CommandTest
{
  protected:
    NGView* ActiveView() const { return static_cast<NGView*>(NGGetActiveView()); }
    void SelectNodes(int count)
    {
        // Runs even for a count of 0, where the loop adds no node. A failed ASSERT leaves only
        // this helper, and the calling test goes on with its next line.
        ASSERT_EQ(Run("selection multiselect on"), 256u);
        for (int i = 1; i <= count; ++i)
            ASSERT_EQ(Run("selection nodeindex " + std::to_string(i)), 256u);
    }
    // The copy keys, absent for the test and afterwards.
    void ClearCopyKeys()
    {
        // Called at the start as well as the end of a test, so that the dialog's defaults do not
        // depend on choices stored earlier.
        for (const char* key : kCopyKeys)
            NGGetSettings()->RemoveEntry(key);
    }
};

TEST_F(ContextMenu, ViewWithoutFramesGetsThreeEntries)
{
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_NE(ActiveView(), nullptr);
    Menus menus(ActiveView());
    // The caller owns the returned menu, so each test holds it in a unique_ptr.
    std::unique_ptr<QMenu> menu(menus.CreateContextMenu(0, nullptr));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Entries(menu.get()),
              (std::vector<std::string>{"Change View>", "Assign Case>", "Assign Analysis File>"}));
    // An overlay under the click changes nothing without frames.
    std::unique_ptr<QMenu> overlay(menus.CreateContextMenu(1, nullptr));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(Entries(overlay.get()).size(), 3u);

    // A widget without a view cannot assign anything.
    Menus none(nullptr);
    std::unique_ptr<QMenu> empty(none.CreateContextMenu(0, nullptr));
    ASSERT_NE(empty, nullptr);
    // Change View stays enabled without a view; only the two assign submenus are switched off.
    EXPECT_EQ(Entries(empty.get()), (std::vector<std::string>{"Change View>", "Assign Case>(off)",
                                                              "Assign Analysis File>(off)"}));
}

TEST_F(ContextMenu, EntriesForSelectedItems)
{
    ASSERT_NE(OpenPlate(), nullptr);
    struct
    {
        int selected;
        // Only the end of the menu is compared, because the pick mode entries come first. With
        // three nodes the distance and angle entries are listed but disabled, while notes remain
        // available.
        std::vector<std::string> tail;
    } cases[] = {{0, {"Assign Analysis File>"}},
                 {1, {"Assign Analysis File>", "-", "Add Selected Items As Notes"}},
                 {3,
                  {"Assign Analysis File>", "-", "Add Selected Items As Distances(off)",
                   "Add Selected Items As Angels(off)", "-", "Add Selected Items As Notes"}}};
    for (const auto& row : cases)
    {
        // The rows share one case, so the selection made for the previous row has to go before the
        // next one is built.
        ASSERT_EQ(Run("selection clear"), 256u);
        // The mode is set through a temporary object and read through another one below, so it has
        // to be kept outside the menu object.
        Menus(ActiveView()).slotPickModeNodes();
        SelectNodes(row.selected);
        Menus menus(ActiveView());
        std::unique_ptr<QMenu> menu(menus.CreateContextMenu(0, nullptr));
        ASSERT_NE(menu, nullptr);
        const std::vector<std::string> entries = Entries(menu.get());
        // Guards the next line: with fewer entries than the tail, entries.end() minus the tail
        // size would point before the beginning.
        ASSERT_GE(entries.size(), row.tail.size());
        const std::vector<std::string> tail(entries.end() - row.tail.size(), entries.end());
        EXPECT_EQ(tail, row.tail) << row.selected;
        EXPECT_EQ(entries[1], "Pick Node(s)");
        EXPECT_TRUE(menu->actions()[1]->isChecked());
        EXPECT_FALSE(menu->actions()[0]->isChecked());
    }
}

TEST_F(ContextMenu, NotesFromSelectedItemsClearTheSelection)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    Menus menus(ActiveView());
    menus.slotPickModeNodes();
    // Distances need two items: with one nothing is added, nothing cleared.
    SelectNodes(1);
    menus.slotAddSelectedItemsAsDistances();
    // The slot itself turns down a single item; it does not rely on the menu entry being disabled.
    EXPECT_TRUE(menus.commands.empty());
    EXPECT_EQ(viewCase->GetSelectionManager()->GetNumItems(), 1);
    menus.slotAddSelectedItemsAsNotes();
    // The list holds the clear command alone, so adding the note does not pass through RunCommand.
    EXPECT_EQ(menus.commands, std::vector<std::string>{"selection clear"}) << Messages();
    EXPECT_EQ(viewCase->GetSelectionManager()->GetNumItems(), 0);
}

TEST_F(ContextMenu, PickModeEntriesCarryTheMark)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    Menus menus(ActiveView());
    menus.slotObjectSelectMode();
    std::unique_ptr<QMenu> objects(menus.CreateContextMenu(0, nullptr));
    ASSERT_NE(objects, nullptr);
    EXPECT_TRUE(objects->actions()[0]->isChecked());
    menus.slotPickModeElements();
    EXPECT_EQ(viewCase->GetSelectItemType(), 4);
    // Built anew after the mode change, as the marks are looked up in a freshly created menu.
    std::unique_ptr<QMenu> elements(menus.CreateContextMenu(0, nullptr));
    ASSERT_NE(elements, nullptr);
    std::vector<std::string> checked;
    // Collects the marked entries of the whole menu, so a mark left on the earlier object mode
    // would show up as a second element.
    for (QAction* action : elements->actions())
        if (action->isChecked())
            checked.push_back(action->text().toStdString());
    EXPECT_EQ(checked, std::vector<std::string>{"Pick Element(s)"});
}

TEST_F(ContextMenu, CopySelectionsOnlyFromCasesWithItems)
{
    NGViewCase* active = OpenPlate();
    ASSERT_NE(active, nullptr);
    ASSERT_EQ(Run("case new other"), 256u);
    {
        Menus menus(ActiveView());
        std::unique_ptr<QMenu> menu(menus.CreateContextMenu(0, nullptr));
        ASSERT_NE(menu, nullptr);
        // Neither case has selected items yet, so the submenu is left out altogether instead of
        // being shown empty.
        EXPECT_FALSE(Has(Entries(menu.get()), "Copy Selections From>"));
    }
    NGViewCaseManager* cases = dynamic_cast<NGViewCaseManager*>(NGGetFrameSetManager());
    ASSERT_NE(cases, nullptr);
    NGViewCase* other = nullptr;
    // Finds the case made by "case new other" by elimination, as the one that is not the plate's.
    for (int i = 0; i < cases->GetNumViewCases(); ++i)
        if (cases->GetViewCase(i) != active)
            other = cases->GetViewCase(i);
    ASSERT_NE(other, nullptr);
    XJSelectItem item;
    item.m_node.first = 0;
    // The item type is set before the item is added, and the item carries a node to match.
    other->GetSelectionManager()->SetItemType(1);
    ASSERT_TRUE(other->GetSelectionManager()->Add(item));

    Menus menus(ActiveView());
    std::unique_ptr<QMenu> menu(menus.CreateContextMenu(0, nullptr));
    ASSERT_NE(menu, nullptr);
    const QMenu* copy = Submenu(menu.get(), "Copy Selections From");
    ASSERT_NE(copy, nullptr);
    // The label is made from the case's ID, not from the name "other" it was created with.
    const std::string entry = "View Case " + std::to_string(other->GetID());
    EXPECT_EQ(Entries(copy), std::vector<std::string>{entry});
    copy->actions()[0]->trigger();
    ASSERT_EQ(menus.commands.size(), 1u);
    EXPECT_EQ(menus.commands[0], "case copyselections " + std::to_string(other->GetID()));
}

TEST_F(ContextMenu, CancelledCopyDialogWritesNothing)
{
    ASSERT_NE(OpenPlate(), nullptr);
    ClearCopyKeys();
    // One stored choice against thirteen absent keys: this shows that the dialog reads what is
    // stored and falls back to checked for the rest.
    NGGetSettings()->WriteBool("CopyViewItems/Navigation", false);
    Menus menus(ActiveView());
    bool opened[NGViewItemsDialog::kNumItems] = {};
    menus.answer = [&](NGViewItemsDialog& dialog)
    {
        for (int i = 0; i < NGViewItemsDialog::kNumItems; ++i)
            opened[i] = dialog.GetBox(i)->isChecked();
        // A change made before cancelling. Had the cancelled dialog been stored, the first key
        // would exist below.
        dialog.GetBox(0)->setChecked(false);
        return false;
    };
    menus.slotCopySettings(ActiveView()->GetID());
    EXPECT_EQ(menus.dialogs, 1);
    // The dialog opened with the stored choice and the defaults.
    for (int i = 0; i < NGViewItemsDialog::kNumItems; ++i)
        EXPECT_EQ(opened[i], i != 1) << i;
    EXPECT_TRUE(menus.commands.empty());
    for (const char* key : kCopyKeys)
    {
        bool value = true;
        // The return value is compared, not the value read: it tells whether the key exists. Only
        // Navigation, written by the test itself, may be there.
        EXPECT_EQ(NGGetSettings()->ReadBool(key, value),
                  std::string(key) == "CopyViewItems/Navigation")
            << key;
    }
    ClearCopyKeys();
}

TEST_F(ContextMenu, AcceptedCopyDialogStoresAndCopies)
{
    ASSERT_NE(OpenPlate(), nullptr);
    ClearCopyKeys();
    Menus menus(ActiveView());
    menus.answer = [](NGViewItemsDialog& dialog)
    {
        dialog.GetBox(1)->setChecked(false);  // Navigation
        dialog.GetBox(13)->setChecked(false); // Annotations
        return true;
    };
    menus.slotCopySettings(ActiveView()->GetID());
    for (int i = 0; i < NGViewItemsDialog::kNumItems; ++i)
    {
        bool value = !(i == 1 || i == 13);
        // Every key has to exist after accepting, including those of boxes left at their default.
        // The value is compared separately below: false for 1 and 13, true for the others.
        ASSERT_TRUE(NGGetSettings()->ReadBool(kCopyKeys[i], value)) << kCopyKeys[i];
        EXPECT_EQ(value, !(i == 1 || i == 13)) << kCopyKeys[i];
    }
    // The record goes to the view module itself, which says so.
    EXPECT_TRUE(menus.commands.empty());
    EXPECT_TRUE(Said("Settings copied from view: " + std::string(~ActiveView()->GetTitle())))
        << Messages();
    // A view id that names no view changes nothing.
    menus.commands.clear();
    menus.slotCopySettings(98765);
    menus.slotCopyAllSettings(98765);
    // Still 1 from the accepted call, so an unknown view id is turned down before a dialog opens.
    EXPECT_EQ(menus.dialogs, 1);
    EXPECT_TRUE(menus.commands.empty());
    ClearCopyKeys();
}

TEST_F(ContextMenu, IdsThatAreGoneChangeNothing)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    const int database = viewCase->GetDatabaseID();
    Menus menus(ActiveView());
    menus.slotAssignCaseSubMenuItemActivated(4321);
    menus.slotAssignDbSubMenuItemActivated(4321);
    menus.slotAssignDbSubMenuItemActivated(-1);
    // The case's own database is no change either.
    menus.slotAssignDbSubMenuItemActivated(database);
    menus.slotChangeViewSubMenuItemActivated(4321);
    // The view that is already active counts as no change, like the case's own database above.
    menus.slotChangeViewSubMenuItemActivated(ActiveView()->GetID());
    EXPECT_TRUE(menus.commands.empty());
    // The state is checked besides the command list, because a change could be made without going
    // through RunCommand.
    EXPECT_EQ(viewCase->GetDatabaseID(), database);
    EXPECT_EQ(static_cast<NGViewCase*>(ActiveView()->GetViewCase()), viewCase);
}

TEST_F(ContextMenu, ItemsDialogButtons)
{
    NGViewItemsDialog dialog(nullptr, "Copy View Items", false, Qt::Dialog);
    NGCopyViewItems opened(false);
    // Animation alone is on, which makes this starting state different from both all checked and
    // all cleared.
    opened.animation = true;
    dialog.SetItems(opened);
    dialog.m_pCheckAllBtn->click();
    NGCopyViewItems read(false);
    ASSERT_EQ(dialog.GetItems(&read), 1);
    EXPECT_TRUE(read.viewSettings && read.isoVolumes && read.annotations);
    dialog.m_pClearAllBtn->click();
    dialog.GetItems(&read);
    EXPECT_FALSE(read.animation || read.viewSettings);
    // Reset returns to the items given to SetItems. Coming right after Clear All, it has to switch
    // animation back on and leave viewSettings off.
    dialog.m_pResetBtn->click();
    dialog.GetItems(&read);
    EXPECT_TRUE(read.animation);
    EXPECT_FALSE(read.viewSettings);
    // A null target is allowed and reported as 0, where a filled one gives 1.
    EXPECT_EQ(dialog.GetItems(nullptr), 0);
    // Box 11 corresponds to kCopyKeys[11], the IsoVolumes key.
    EXPECT_EQ(dialog.GetBox(11)->text().toStdString(), "Iso-volumes");
}

TEST_F(ContextMenu, OverlayMenus)
{
    ASSERT_NE(OpenPlate(), nullptr);
    Menus menus(ActiveView());
    const struct
    {
        int kind;
        const char* entry;
    } cases[] = {{1, "Hide Info Box"},   {2, "Hide Axis"},         {3, "Hide Description"},
                 {4, "Hide State Info"}, {5, "Hide Frame Number"}, {6, "Hide legend(s)"}};
    for (const auto& row : cases)
    {
        // With frames present, the overlay's kind replaces the general menu by its own. No object
        // is passed, so kind 6 offers just the hide entry; given a legend, it also gets
        // "Properties...".
        std::unique_ptr<QMenu> menu(menus.CreateContextMenu(row.kind, nullptr));
        ASSERT_NE(menu, nullptr) << row.kind;
        EXPECT_EQ(Entries(menu.get()), std::vector<std::string>{row.entry});
    }
    // A kind outside the known overlays yields no menu at all, not an empty one.
    EXPECT_EQ(menus.CreateContextMenu(7, nullptr), nullptr);
}

// Only the workspace pages asked for are written down.
class PagePanes : public NGUIPanes
{
  public:
    void RefreshWorkspace() override {}
    void WorkspaceProjectClosed() override {}
    void WorkspaceDatabaseMetaDataChanged(int) override {}
    // Appends instead of overwriting, so a page shown twice would read "33" and a detour over
    // another page would be seen too.
    void ShowWorkspacePage(int page) override { pages += std::to_string(page); }
    void RefreshSelectionPane(int) override {}
    void RefreshSelectionPaneToLast() override {}
    NGObjectClass* GetPropertyPaneClass() const override { return nullptr; }
    int GetPropertyPaneClassType() const override { return 0; }
    void RefreshPropertyPane() override {}
    void RefreshPropertyWidget(int, bool) override {}
    void ShowPropertyPage(int) override {}
    void SetPropertyPickActive(int, bool) override {}
    std::string pages;
};

// "Properties..." of a fringe legend selects the scalar of the legend's
// result and brings up the workspace's Results page (page 3).
TEST_F(ContextMenu, LegendPropertiesSelectTheScalarOnTheResultsPage)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    // The fringe result has to be set first, as the legend is looked up by the result ID the frame
    // generator then reports.
    ASSERT_EQ(Run("result fringes Von Mises stress"), 256u) << Messages();
    XJResultID fringe = viewCase->GetFrameGenerator()->GetFringeResultID();
    XJColorLegend* legend = viewCase->GetColorLegend(0, fringe);
    ASSERT_NE(legend, nullptr);
    const int resultID = legend->GetResultID().resultID;
    ASSERT_GE(resultID, 0);
    NGObjectClass* scalars = NGGetViewCaseObjectClass(1);
    ASSERT_NE(scalars, nullptr);
    ASSERT_GT(scalars->GetNumPropertiesObjects(), 0);
    // Emptied beforehand, so that an ID found at the end can only come from the triggered entry.
    scalars->SetSelectedObjectIDs(XJIntArray());

    NGUILink* link = NGGetUILink();
    ASSERT_NE(link, nullptr);
    // The previous panes are kept because the replacement lives on the stack: the link must have
    // the old pointer back before this test returns.
    NGUIPanes* old = link->GetPanes();
    PagePanes panes;
    link->SetPanes(&panes);
    Menus menus(ActiveView());
    std::unique_ptr<QMenu> menu(menus.CreateContextMenu(6, static_cast<XJObject*>(legend)));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Entries(menu.get()), (std::vector<std::string>{"Hide legend(s)", "Properties..."}));
    // Entry 1 is "Properties...", as the comparison above confirms; entry 0 would hide the legend.
    menu->actions()[1]->trigger();
    link->SetPanes(old);
    EXPECT_EQ(panes.pages, "3");
    XJIntArray selected;
    scalars->GetSelectedObjectIDs(selected);
    // Exactly one scalar may be selected, and the check also guards the access to selected[0]
    // below.
    ASSERT_EQ(selected.GetNumItems(), 1);
    EXPECT_EQ(selected[0], resultID);
}

} // namespace test_context_menu
