// The Plot menu's "New History Plot..." in the main window on the X display:
// it makes the plot and its curve, waits for a node picked in the view with
// the curve's "Item:" button pressed, and a click on the plate makes the node
// hit the curve's item, whose values over the states are the node's.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "program_window_fixture.h"

#include "NGAPIViewWidget.h"
#include "NGGlobals.h"
#include "NGMainWindow.h"
#include "NGPOCurve.h"
#include "NGPOPlot.h"
#include "NGPlotManager.h"
#include "NGPlotMenus.h"
#include "NGPropertiesWidget.h"
#include "NGPWCompound.h"
#include "NGProject.h"
#include "NGView.h"
#include "NGViewContextMenu.h"
#include "NGViewManager.h"

#include "XJODrawContext.h"
#include "XJOPick.h"
#include "XJOView.h"

#include "corvex_test_env.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace test_program_plot_menu_pick
{
using program_window_fixture::WaitUntil;

// The plate's per-node stress of each state: node id to the values of
// result blocks 101 to 104 in order.
std::map<int, std::vector<float>> PlateStresses()
{
    std::ifstream in(corvex_test::ExamplePath("plate.xjf"));
    std::map<int, std::vector<float>> values;
    std::string line;
    bool inside = false;
    // Node rows count only while inside is true, which each line starting with a star decides
    // anew.
    while (std::getline(in, line))
    {
        if (!line.empty() && line[0] == '*')
        {
            // The whole line must match, so a heading with anything after the number does not open
            // a block.
            inside = line == "*RESULTS 101" || line == "*RESULTS 102" || line == "*RESULTS 103" ||
                     line == "*RESULTS 104";
            continue;
        }
        if (!inside || line.empty() || line[0] == '%')
            continue;
        std::istringstream row(line);
        int id = 0;
        float value = 0.0f;
        // Values are appended in file order, so an index equals a state only while each node has
        // one row in each block and the blocks stand in ascending order. A node missing from one
        // block would shift its later values down by one.
        if (row >> id >> value)
            values[id].push_back(value);
    }
    return values;
}

// Adds synthetic mouse input to the main window fixture, so that a test can click in the view
// without moving the real pointer.
class ProgramPlotMenuPick : public program_window_fixture::MainWindowTest
{
  protected:
    // Coordinates are widget pixels from the top left. The last argument is the set of buttons
    // still held after the event: a left press passes LeftButton, its release NoButton.
    static void Mouse(QWidget* widget, QEvent::Type type, int x, int y, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(x, y), widget->mapToGlobal(QPoint(x, y)), button, buttons,
                          Qt::NoModifier);
        // sendEvent delivers synchronously, so the widget's handler has run by the time this
        // returns and the caller can check the result at once.
        QCoreApplication::sendEvent(widget, &event);
    }
};

TEST_F(ProgramPlotMenuPick, HistoryPlotPicksANodeWhoseValuesTheCurveShows)
{
    NGView* view = OpenPlate(640, 520);
    ASSERT_NE(view, nullptr);
    NGPlotMenus* menus = NGPlotMenus::Find(m_window);
    ASSERT_NE(menus, nullptr);
    // The entry as the user meets it: refreshed by the menu before it shows.
    menus->slotPlotMenu_R();
    QAction* history = nullptr;
    // The entry is looked up by its visible text, so renaming it in the menu leaves history null
    // and stops the test at the next assertion.
    for (QAction* action : menus->GetPlotMenu()->actions())
        if (action->text() == QLatin1String("New History Plot..."))
            history = action;
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(history->isEnabled());
    history->trigger();

    NGViewManager* views = NGGetAppViewManager();
    ASSERT_NE(views, nullptr);
    EXPECT_EQ(views->GetPickMode(), int(NGViewManager::kPickProperty));
    EXPECT_EQ(views->GetPickPropertyID(), 350);
    EXPECT_EQ(views->GetPickItemType(), 1);
    // The conditional keeps a missing plot manager from being dereferenced; plot is then null and
    // the assertion below reports it.
    NGPlotManager* plots = NGGetProject()->GetPlotManager();
    NGPOPlot* plot = plots ? plots->GetActivePlot() : nullptr;
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(plot->GetNumCurves(), 1);
    EXPECT_EQ(views->GetPickTarget(), plot->GetCurve(0)->GetObjectClass());

    // The curve's values are the stress; its item is still to be picked.
    ASSERT_EQ(Run("curve yvalues \"Von Mises stress\""), 256u);
    // Setting the curve's values must leave the pending pick in force, or the click below would no
    // longer reach the item.
    EXPECT_EQ(views->GetPickMode(), int(NGViewManager::kPickProperty));

    // A click on the plate's middle picks the node there.
    auto* widget = m_window->findChild<NGAPIViewWidget*>();
    ASSERT_NE(widget, nullptr);
    // The count is read before the repaint, so the wait ends only once a further frame has been
    // drawn. The projection and the pick ray below then work with the view as it stands on screen.
    const int drawn = view->GetDrawCount();
    widget->repaint();
    ASSERT_TRUE(WaitUntil([&] { return view->GetDrawCount() > drawn; }));
    int window[2] = {0, 0};
    ASSERT_TRUE(
        view->GetDrawContext()->WorldToWindow(XJVector(40.0f, 40.0f, 0.0f), window, nullptr));
    const int x = window[0];
    // WorldToWindow counts y from the bottom, mouse events from the top. In a viewport 520 pixels
    // high, window y 0 becomes 519 and window y 519 becomes 0.
    const int y = view->GetViewportSize()[1] - 1 - window[1];
    XJRaySpecification ray;
    XJPickResult hit;
    const int point[2] = {x, y};
    ASSERT_TRUE(view->ComputePickRay(point, ray, true));
    // The view's own ray pick at the same pixel gives the node to expect, so no node number is
    // written into the test. It runs before the click, and a count above zero is needed before the
    // first item may be read.
    ASSERT_GT(view->PickWithRay(ray, &hit, false, false, 1), 0);
    const int node = hit.GetFirstItem()->m_node.second;
    ASSERT_GT(node, 0);

    // Press and release at the same pixel make a plain click; movement between them could be taken
    // for a drag.
    Mouse(widget, QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
    Mouse(widget, QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(views->GetPickMode(), int(NGViewManager::kPickNone)) << "the pick is done";

    const NGPOCurve* curve = plot->GetCurve(0);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetItemType(), 1);
    // The property pane's Item field follows the pick (part:node).
    NGPropertiesWidget* pane = m_window->findChild<NGPropertiesWidget*>();
    ASSERT_NE(pane, nullptr);
    const QList<NGPWItemSpec*> fields = pane->findChildren<NGPWItemSpec*>();
    ASSERT_EQ(fields.size(), 1);
    // For node 31 the field would read 1:31.
    EXPECT_STREQ(~fields[0]->GetText(), ~XJString::Format("1:%d", node));
    const std::map<int, std::vector<float>> stresses = PlateStresses();
    // at() throws for an unknown key, so the presence of the node is asserted first.
    ASSERT_EQ(stresses.count(node), 1u) << node;
    const std::vector<float>& expected = stresses.at(node);
    const XJFloatArray& values = curve->GetYValues();
    // Equal lengths are asserted before the loop, since it indexes expected by the curve's own
    // count.
    ASSERT_EQ(values.GetNumItems(), int(expected.size())) << "node " << node;
    for (int i = 0; i < values.GetNumItems(); ++i)
        EXPECT_NEAR(values[i], expected[size_t(i)], 1e-4f) << "node " << node << " state " << i;
}

TEST_F(ProgramPlotMenuPick, TheViewsMenuOffersThePlotEntriesOfTheSelectedNodes)
{
    NGView* view = OpenPlate(640, 520);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(Run("result fringes \"Von Mises stress\""), 256u);
    ASSERT_LT(Run("selection mode node"), 512u);
    ASSERT_LT(Run("selection multiselect on"), 512u);
    // Two nodes are selected so that the submenu's last entry has two curves to make further down.
    ASSERT_EQ(Run("selection node 8"), 256u);
    ASSERT_EQ(Run("selection node 9"), 256u);

    // Separators become a dash, so one comparison covers the order of the entries as well as their
    // grouping.
    auto texts = [](QMenu* menu)
    {
        std::vector<std::string> out;
        for (QAction* action : menu->actions())
            out.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        return out;
    };
    // Returns what follows the first match; the result is empty both when the text is absent and
    // when it is the last entry.
    auto after = [](const std::vector<std::string>& entries, const std::string& text)
    {
        const auto at = std::find(entries.begin(), entries.end(), text);
        return at == entries.end() ? std::vector<std::string>()
                                   : std::vector<std::string>(at + 1, entries.end());
    };
    {
        // The block destroys this menu before the next command changes the plots. Within it, the
        // menu goes before the object that created it, as locals are destroyed in reverse order.
        NGViewContextMenu menus(m_window, nullptr, view);
        std::unique_ptr<QMenu> menu(menus.CreateContextMenu(0, nullptr));
        ASSERT_NE(menu, nullptr);
        const std::vector<std::string> tail = after(texts(menu.get()), "Frame Model");
        // Guards the begin() + 4 below, which would run past the end of a shorter list.
        ASSERT_GE(tail.size(), 4u);
        // Without the Plot menu's own six actions, between separators.
        EXPECT_EQ(std::vector<std::string>(tail.begin(), tail.begin() + 4),
                  (std::vector<std::string>{"-", "Plot \"Von Mises stress\" In New Plot",
                                            "Plot Selected Items in New Length Plot", "-"}));
        EXPECT_EQ(std::count(tail.begin(), tail.end(), "New History Plot..."), 0);
    }
    // With a plot active, its entries follow; the submenu's "Both" plots
    // both nodes into a new plot.
    ASSERT_EQ(Run("plot new"), 256u);
    NGPlotManager* plots = NGGetProject()->GetPlotManager();
    {
        // A new menu is built, because the earlier one was filled while no plot had been made.
        NGViewContextMenu menus(m_window, nullptr, view);
        std::unique_ptr<QMenu> menu(menus.CreateContextMenu(0, nullptr));
        ASSERT_NE(menu, nullptr);
        const std::vector<std::string> entries = texts(menu.get());
        // The name in parentheses is the one the plot got from a command that gave none.
        const std::string active = "Plot \"Von Mises stress\" In Active Plot (Plot)";
        EXPECT_NE(std::find(entries.begin(), entries.end(), active), entries.end());
        QMenu* inNew = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == QLatin1String("Plot \"Von Mises stress\" In New Plot"))
                inNew = action->menu();
        // Null here means either that the entry is missing or that it has no submenu.
        ASSERT_NE(inNew, nullptr);
        QAction* both = inNew->actions().back();
        ASSERT_EQ(both->text().toStdString(), "Both");
        // The plot made by command already counts, so the check is on the increase by one.
        const int before = plots->GetNumPlots();
        both->trigger();
        EXPECT_EQ(plots->GetNumPlots(), before + 1);
        // The new plot must have become the active one: the plot made by command has no curves, so
        // two curves tell them apart.
        NGPOPlot* plot = plots->GetActivePlot();
        ASSERT_NE(plot, nullptr);
        ASSERT_EQ(plot->GetNumCurves(), 2);
        // One value for each of the plate's four states.
        EXPECT_EQ(plot->GetCurve(1)->GetYValues().GetNumItems(), 4);
    }
}

} // namespace test_program_plot_menu_pick
