// A view's context menu stays open while commands run: its view, or the
// legend it was opened on, can go before an entry is chosen. The entry then
// does nothing rather than reach for what went.
#include "app_command_test.h"

#include "NGObjectClass.h"
#include "NGUIPanes.h"
#include "NGViewContextMenu.h"

#include "XJOColorLegend.h"
#include "XJOFrameGenerator.h"
#include "XJOViewManager.h"

#include <QAction>
#include <QMenu>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace test_context_menu_gone
{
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

// Records the workspace pages asked for.
class PagePanes : public NGUIPanes
{
  public:
    void RefreshWorkspace() override {}
    void WorkspaceProjectClosed() override {}
    void WorkspaceDatabaseMetaDataChanged(int) override {}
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

// A second model, so that the case can be given another database.
const char* kOther = "*XJF-1.00\n\n*NODES 1\n%WITH_ID\n101 0 0 0\n102 10 0 0\n103 10 10 0\n"
                     "104 0 10 0\n\n*ELEMENTS 1\n%NODES #1\n%NAME \"Other\"\n%WITH_ID\n"
                     "%MAP_NODE_IDS\n%PART_ID 7\n%QUADS\n50 101 102 103 104\n\n"
                     "*RESULTS 101\n%NO_ID\n%DIMENSION 1\n%PER_NODE #1\n1\n2\n3\n4\n\n"
                     "*CORVEXGEOMETRY 1\n%NAME \"Other model\"\n%STEP 1\n%ELEMENTS\n1\n\n"
                     "*CORVEXSCALAR 1\n%NAME \"Von Mises stress\"\n%RESULT_ID #1\n%STEP 1\n"
                     "%STEPNAME \"Load step 1\"\n%STEPTIME 0.25\n101\n\n";

class ContextMenuGone : public app_test_env::CommandTest
{
  protected:
    NGView* ActiveView() const { return static_cast<NGView*>(NGGetActiveView()); }
};
} // namespace test_context_menu_gone

using namespace test_context_menu_gone;

TEST_F(ContextMenuGone, AnEntryOfADeletedViewsMenuDoesNothing)
{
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
        entry->trigger();
        EXPECT_TRUE(menus.commands.empty());
    }
}

TEST_F(ContextMenuGone, LegendPropertiesAfterTheCaseLetGoOfTheLegendDoNothing)
{
    corvex_test::TempFolder folder("context_menu_gone");
    std::ofstream(folder.Path("other.xjf")) << kOther;
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr);
    ASSERT_EQ(Run("result fringes Von Mises stress"), 256u) << Messages();
    XJResultID fringe = viewCase->GetFrameGenerator()->GetFringeResultID();
    XJColorLegend* legend = viewCase->GetColorLegend(0, fringe);
    ASSERT_NE(legend, nullptr);
    NGObjectClass* scalars = NGGetViewCaseObjectClass(1);
    ASSERT_NE(scalars, nullptr);
    scalars->SetSelectedObjectIDs(XJIntArray());

    NGUILink* link = NGGetUILink();
    ASSERT_NE(link, nullptr);
    NGUIPanes* old = link->GetPanes();
    PagePanes panes;
    link->SetPanes(&panes);
    Menus menus(ActiveView());
    std::unique_ptr<QMenu> menu(menus.CreateContextMenu(6, static_cast<XJObject*>(legend)));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    // Another database for the case: its legends are made anew.
    EXPECT_EQ(Run("database add \"" + folder.Path("other.xjf") + "\""), 256u) << Messages();
    EXPECT_EQ(Run("case database other"), 256u) << Messages();
    menu->actions()[1]->trigger();
    link->SetPanes(old);
    EXPECT_EQ(panes.pages, "");
}
