// A view's context menu stays open while commands run: its view, or the
// legend it was opened on, can go before an entry is chosen. The entry then
// does nothing rather than reach for what went.
#include "app_command_test.h"

#include "NGObjectClass.h"
#include "NGViewContextMenu.h"

#include "XJOColorLegend.h"
#include "XJOFrameGenerator.h"
#include "XJOViewManager.h"

#include <QAction>
#include <QMenu>

#include <memory>
#include <string>
#include <vector>

namespace test_context_menu_gone
{
// Notes the text of a command line before handing it to the base class, so a test can tell whether
// a menu entry issued a command at all, whatever came of it.
class Menus : public NGViewContextMenu
{
  public:
    explicit Menus(NGView* view) : NGViewContextMenu(nullptr, nullptr, view) {}
    std::vector<std::string> commands;

  protected:
    unsigned int RunCommand(const XJString& line) override
    {
        commands.push_back(~line);
        return NGViewContextMenu::RunCommand(line);
    }
};

class ContextMenuGone : public app_test_env::CommandTest
{
  protected:
    NGView* ActiveView() const { return static_cast<NGView*>(NGGetActiveView()); }
};
} // namespace test_context_menu_gone

using namespace test_context_menu_gone;

TEST_F(ContextMenuGone, AnEntryOfADeletedViewsMenuDoesNothing)
{
    // kind goes to CreateContextMenu and entry is the exact text looked up among the actions of
    // the menu that comes back.
    struct
    {
        int kind;
        const char* entry;
    } rows[] = {{3, "Hide Description"}, {1, "Hide Info Box"}, {0, "View Properties..."}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.entry);
        ASSERT_NE(OpenPlate(), nullptr);
        ASSERT_EQ(Run("view new \"Spare\""), 256u);
        NGView* view = ActiveView();
        ASSERT_NE(view, nullptr);
        // Title and count are read while the view still exists. After the delete command, view
        // dangles and must not be used, so the command works from this copy.
        const std::string title = ~view->GetTitle();
        const int views = NGGetViewManager()->GetNumViews();
        Menus menus(view);
        std::unique_ptr<QMenu> menu(menus.CreateContextMenu(row.kind, nullptr));
        ASSERT_NE(menu, nullptr);
        QAction* entry = nullptr;
        for (QAction* action : menu->actions())
            if (action->text().toStdString() == row.entry)
                entry = action;
        ASSERT_NE(entry, nullptr);
        ASSERT_EQ(Run("view delete \"" + title + "\""), 256u) << Messages();
        ASSERT_EQ(NGGetViewManager()->GetNumViews(), views - 1);
        // The menu and its action outlive the view here, as they would with the menu left open. An
        // empty command list shows that the entry stopped before RunCommand.
        entry->trigger();
        EXPECT_TRUE(menus.commands.empty());
    }
}

TEST_F(ContextMenuGone, LegendPropertiesAfterTheCaseLetGoOfTheLegendDoNothing)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    ASSERT_EQ(Run("result fringes Von Mises stress"), 256u) << Messages();
    XJResultID fringe = viewCase->GetFrameGenerator()->GetFringeResultID();
    XJColorLegend* legend = viewCase->GetColorLegend(0, fringe);
    ASSERT_NE(legend, nullptr);
    Menus menus(ActiveView());
    std::unique_ptr<QMenu> menu(menus.CreateContextMenu(6, static_cast<XJObject*>(legend)));
    ASSERT_NE(menu, nullptr);
    // The count is fixed because the entry to trigger is picked by its index, 1, further down.
    ASSERT_EQ(menu->actions().size(), 2);
    // Another database for the case: its legends are made anew.
    ASSERT_EQ(Run("database add \"" + corvex_test::ExamplePath("two_solids.stl") + "\""), 256u)
        << Messages();
    // From here legend may point to an object that is gone. The menu was built from it, so the
    // test does not touch the pointer again.
    ASSERT_EQ(Run("case database two_solids"), 256u) << Messages();
    NGObjectClass* scalars = NGGetViewCaseObjectClass(1);
    ASSERT_NE(scalars, nullptr);
    // Clearing the selection first means that an ID found after the trigger can only have been put
    // there by the entry.
    scalars->SetSelectedObjectIDs(XJIntArray());
    menu->actions()[1]->trigger();
    XJIntArray selected;
    scalars->GetSelectedObjectIDs(selected);
    EXPECT_EQ(selected.GetNumItems(), 0);
}
