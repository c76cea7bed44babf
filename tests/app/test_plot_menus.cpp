// The Plot menu and the Plots page of the workspace: which entries the
// menu offers for the project, the case and its selection, the submenu of
// selected items, and the page's lists, which act on the object a row
// stands for even after the object was renamed.
#include <gtest/gtest.h>

#include "app_command_test.h"
#include "app_test_env.h"

#include "NGGlobals.h"
#include "NGListView.h"
#include "NGObjectClass.h"
#include "NGPOCurve.h"
#include "NGPOPlot.h"
#include "NGPlotManager.h"
#include "NGPlotMenus.h"
#include "NGProject.h"
#include "NGViewCase.h"
#include "NGViewManager.h"
#include "NGWSPagePlots.h"

#include "XJQMainWindow.h"

#include "XJOFrameGenerator.h"
#include "XJOPick.h"
#include "XJOSelection.h"

#include <QMainWindow>
#include <QMenu>

#include <memory>
#include <string>
#include <vector>

namespace test_plot_menus
{
// Lists the menu's entries in order, with "-" standing for a separator, so a position in the
// result is also the index of the action in the menu.
std::vector<std::string> Texts(QMenu* menu)
{
    std::vector<std::string> texts;
    for (QAction* a : menu->actions())
        texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    return texts;
}

// Reads the six standing entries through GetAction, by index 0 to 5, and not through the menu's
// action list. The flags therefore keep their places even when separators or result entries follow
// in the menu.
std::vector<bool> Enabled(const NGPlotMenus& menus)
{
    std::vector<bool> on;
    for (int i = 0; i < 6; ++i)
        on.push_back(menus.GetAction(i)->isEnabled());
    return on;
}

// Builds the menu on a bare QMainWindow, with no application window behind it. The tests call
// slotPlotMenu_R themselves wherever the showing of the menu would have triggered it.
class PlotMenus : public app_test_env::CommandTest
{
  protected:
    void SetUp() override
    {
        app_test_env::CommandTest::SetUp();
        window = std::make_unique<QMainWindow>();
        menus = new NGPlotMenus(window.get());
        menus->CreatePlotMenu();
    }
    void TearDown() override
    {
        // The window goes before the base class tears its environment down, the reverse of the
        // order in SetUp.
        window.reset();
        app_test_env::CommandTest::TearDown();
    }
    std::unique_ptr<QMainWindow> window;
    NGPlotMenus* menus = nullptr;
};

// Walks through three situations in turn: no project, a project without a case, and a case with
// several states. The flags are only brought up to date by slotPlotMenu_R, so it is called again
// after each change.
TEST_F(PlotMenus, EntriesFollowTheProjectAndTheCase)
{
    Run("project close");
    menus->slotPlotMenu_R();
    EXPECT_EQ(Enabled(*menus), std::vector<bool>(6, false));
    EXPECT_EQ(Texts(menus->GetPlotMenu()),
              (std::vector<std::string>{
                  "New History Plot...", "New History Plot (All Load Cases)...",
                  "New Cross Plot...", "New Length Plot...",
                  "New Plot from 2D Series in XJF file...", "New Cutplane Area Plot..."}));

    ASSERT_EQ(Run("project new"), 256u);
    // A project without a case: only the plot of a file of series.
    if (!NGGetActiveViewCase())
    {
        // Runs only when the new project has no active case. If the project comes with one, this
        // stage is passed over and the test goes on to the plate.
        menus->slotPlotMenu_R();
        EXPECT_EQ(Enabled(*menus), (std::vector<bool>{false, false, false, false, true, false}));
    }
    ASSERT_NE(OpenPlate(), nullptr) << Messages();
    menus->slotPlotMenu_R();
    // The plate's four states: every entry.
    EXPECT_EQ(Enabled(*menus), std::vector<bool>(6, true));
    // Rebuilt on every showing: the six entries stand once.
    menus->slotPlotMenu_R();
    // The raw action count would also show a stray separator, since a separator is an action too.
    EXPECT_EQ(menus->GetPlotMenu()->actions().size(), 6);
}

TEST_F(PlotMenus, SelectedItemsSubmenuEndsWithBothOrAll)
{
    // A selection manager of the test's own, tied to no case, so the submenu depends on nothing
    // but the items added below.
    XJSelectionManager selection;
    ASSERT_TRUE(selection.SetItemType(XJ_PICK_NODE));
    selection.SetMultiSelect(true);
    // An empty selection gives a null pointer and not an empty menu, so a caller has to test the
    // result before using it.
    EXPECT_EQ(menus->CreateSelectedItemsMenu(&selection), nullptr);
    // The closing entry depends on the count: none for a single item, "Both" for exactly two,
    // "All" from three upwards. A null text marks the row without a closing entry.
    const struct
    {
        int count;
        const char* last;
    } cases[] = {{1, nullptr}, {2, "Both"}, {3, "All"}, {5, "All"}};
    for (const auto& c : cases)
    {
        selection.Clear();
        for (int i = 0; i < c.count; ++i)
        {
            XJSelectItem item;
            item.m_part = XJIntPair(0, 1);
            // Each item gets a node pair of its own, (0, 100), (1, 101) and so on, so the
            // selection holds as many different nodes as the row asks for.
            item.m_node = XJIntPair(i, 100 + i);
            ASSERT_TRUE(selection.Add(item));
        }
        // The caller owns the submenu; the unique_ptr deletes it at the end of each round.
        std::unique_ptr<QMenu> sub(menus->CreateSelectedItemsMenu(&selection));
        ASSERT_NE(sub, nullptr);
        const std::vector<std::string> texts = Texts(sub.get());
        // The closing entry brings a separator with it, hence the 2: three items give 3 + 2 = 5
        // actions, one item gives 1.
        const size_t expected = size_t(c.count) + (c.last ? 2 : 0);
        ASSERT_EQ(texts.size(), expected) << c.count;
        EXPECT_EQ(texts[0].rfind("Node ", 0), 0u) << texts[0];
        if (c.last)
        {
            EXPECT_EQ(texts[texts.size() - 2], "-");
            EXPECT_EQ(texts.back(), c.last);
            // A negative number marks the entry for the whole selection. PlotResultAtSelection
            // takes -1 in the same sense in the next test.
            EXPECT_LT(sub->actions().back()->data().toInt(), 0);
        }
        // An item's entry carries its zero-based position in the selection: with five items,
        // action 4 holds 4, and the separator follows at index 5.
        EXPECT_EQ(sub->actions()[c.count - 1]->data().toInt(), c.count - 1);
    }
}

// With a fringe result loaded and nodes selected, the menu grows past its six standing entries.
// The same selection is then plotted by a direct call.
TEST_F(PlotMenus, ResultEntriesForSelectedNodes)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr) << Messages();
    ASSERT_EQ(Run("result fringes \"Von Mises stress\""), 256u) << Messages();
    ASSERT_LT(Run("selection mode node"), 512u) << Messages();
    ASSERT_LT(Run("selection multiselect on"), 512u) << Messages();
    for (int nodes : {1, 2})
    {
        Run("selection clear");
        // Selects node 7 in the first round, nodes 7 and 8 in the second. Multiselect has to be on
        // for the second node to join the first.
        for (int n = 1; n <= nodes; ++n)
            ASSERT_EQ(Run("selection node " + std::to_string(n + 6)), 256u) << Messages();
        menus->slotPlotMenu_R();
        const std::vector<std::string> texts = Texts(menus->GetPlotMenu());
        // Six standing entries, the separator at index 6 and the first result entry at index 7
        // make at least eight.
        ASSERT_GE(texts.size(), 8u) << Messages();
        EXPECT_EQ(texts[6], "-");
        EXPECT_EQ(texts[7], "Plot \"Von Mises stress\" In New Plot");
        // Searched for by text, because its position among the result entries is not fixed here.
        // It is offered for two nodes but not for one.
        const bool length = std::find(texts.begin(), texts.end(),
                                      "Plot Selected Items in New Length Plot") != texts.end();
        EXPECT_EQ(length, nodes > 1);
    }
    // Both nodes into one new plot.
    ASSERT_TRUE(menus->PlotResultAtSelection(-1, true, false));
    // The loop left nodes 7 and 8 selected, and -1 stands for all of them, so one call makes two
    // curves.
    NGPOPlot* plot = NGGetProject()->GetPlotManager()->GetActivePlot();
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(plot->GetNumCurves(), 2) << Messages();
    // One value for each of the plate's four states.
    EXPECT_EQ(plot->GetCurve(1)->GetYValues().GetNumItems(), 4) << Messages();
    EXPECT_EQ(NGGetProject()->GetPlotManager()->GetNumPlots(), 1);
}

TEST_F(PlotMenus, NewLengthPlotTurnsToItemPickingAndNoResultMakesNoCurve)
{
    NGViewCase* viewCase = OpenPlate();
    ASSERT_NE(viewCase, nullptr) << Messages();
    menus->NewPlotOfKind("length");
    NGPOPlot* plot = NGGetProject()->GetPlotManager()->GetActivePlot();
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(plot->GetNumCurves(), 1);
    EXPECT_EQ(plot->GetCurve(0)->GetKind(), NGPOCurve::kLength);
    // A length plot runs over several items, so making one also switches multiselect on for the
    // case.
    EXPECT_TRUE(viewCase->GetSelectionManager()->GetMultiSelect());
    auto* views = dynamic_cast<NGViewManager*>(NGGetViewManager());
    ASSERT_NE(views, nullptr);
    EXPECT_FALSE(views->IsObjectSelection());
    // An unknown kind does nothing.
    menus->NewPlotOfKind("lengthy");
    // The word begins with "length", so a match on the beginning alone would have made a second
    // plot.
    EXPECT_EQ(NGGetProject()->GetPlotManager()->GetNumPlots(), 1);

    // No fringe result: the entries are not offered, and a direct call
    // says why it makes no curve.
    ASSERT_LT(Run("selection mode node"), 512u) << Messages();
    ASSERT_EQ(Run("selection node 7"), 256u) << Messages();
    // A default result ID takes the fringe result away. The node stays selected, so the missing
    // result is the only reason for the entries to be left out.
    viewCase->GetFrameGenerator()->SetFringeResultID(XJResultID());
    menus->slotPlotMenu_R();
    EXPECT_EQ(menus->GetPlotMenu()->actions().size(), 6);
    ClearMessages();
    // The call returns true although it makes no curve; the message and the unchanged number of
    // plots tell the two outcomes apart.
    ASSERT_TRUE(menus->PlotResultAtSelection(0, true, false));
    EXPECT_TRUE(Said("No scalar result loaded. Cannot create curve")) << Messages();
    EXPECT_EQ(NGGetProject()->GetPlotManager()->GetNumPlots(), 1);
}

TEST_F(PlotMenus, PlotsPageRowsStandForTheirObjectsByID)
{
    NGWSPagePlots page(nullptr, "page");
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("plot new B"), 256u);
    ASSERT_EQ(Run("plot new A"), 256u);
    page.FillPlotList();
    page.SyncPlotSelection();
    NGListView* list = page.m_pListViewPlots;
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // Finds the row by its text, so the test does not depend on whether the list sorts its rows or
    // keeps the order of creation, which was B, then A.
    NGListViewItem* a = NGListView::Item(
        list->topLevelItem(1)->text(0) == "A" ? list->topLevelItem(1) : list->topLevelItem(0));
    ASSERT_EQ(a->text(0), QStringLiteral("A"));
    // The active plot is the one bold row.
    EXPECT_TRUE(a->GetStyleFlags() & NGListViewItem::kBold);

    // Renamed, the row keeps its text; its menu still finds the plot.
    ASSERT_LT(Run("plot select A"), 512u);
    // Takes only the new name and works on the selected objects, which is why plot A is selected
    // first.
    ASSERT_EQ(NGGetGlobalObjectClass(1024)->RenameObjects("Renamed"), 256);
    page.FillPlotList();
    // The refill keeps the existing row item, so the pointer taken before it can still be used.
    EXPECT_EQ(a->text(0), QStringLiteral("A"));
    std::unique_ptr<QMenu> menu(page.CreatePlotMenu(a));
    const std::vector<std::string> texts = Texts(menu.get());
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2], "Delete Plot");
    EXPECT_EQ(texts.back(), "Export Plot Data");
    // Kept before the deletion, because the refill further down drops the row and the pointer to
    // it must not be used after that.
    const int id = a->GetID();
    // Entry 5 deletes the plot. The lookup by ID then finds nothing, and B is the one plot left.
    page.RunPlotMenuEntry(a, 5);
    EXPECT_EQ(NGGetGlobalObjectClass(1024)->FindPropertiesObject(id), nullptr) << Messages();
    EXPECT_EQ(NGGetGlobalObjectClass(1024)->GetNumPropertiesObjects(), 1);
    page.FillPlotList();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("B"));

    // Empty space offers only a new plot; the curve list follows the
    // active plot's curves under their current names.
    std::unique_ptr<QMenu> empty(page.CreatePlotMenu(nullptr));
    EXPECT_EQ(Texts(empty.get()), std::vector<std::string>{"New Plot"});
    ASSERT_EQ(Run("plot activate B"), 256u) << Messages();
    NGPOPlot* b = NGGetProject()->GetPlotManager()->GetActivePlot();
    ASSERT_NE(b, nullptr);
    XJFloatArray x, y;
    // SetGrow writes at index 0 of an empty array, which makes it one value long.
    x.SetGrow(0, 0.0f);
    y.SetGrow(0, 1.0f);
    b->AddDerivedCurve("C1", x, y);
    page.FillCurveList();
    ASSERT_EQ(page.m_pListViewCurves->topLevelItemCount(), 1);
    // Unlike the plot row above, which kept its old text, a curve row takes the new name at the
    // next fill.
    b->GetCurve(0)->SetName("C2");
    page.FillCurveList();
    EXPECT_EQ(page.m_pListViewCurves->topLevelItem(0)->text(0), QStringLiteral("C2"));
    // Entry 1 of the curve menu deletes the curve the row stands for.
    page.RunCurveMenuEntry(page.m_pListViewCurves->topLevelItem(0), 1);
    EXPECT_EQ(b->GetNumCurves(), 0) << Messages();
}
} // namespace test_plot_menus
