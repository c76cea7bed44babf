// Curves made from the selection pane's context menu as a user makes them:
// rows of picked nodes of the plate, a right click and an entry. A history
// curve draws its node's scalar over the states, the same values as a
// curve given that node and result by commands; a length curve runs along
// the picked nodes.
#include <gtest/gtest.h>

#include "main_window_test.h"

#include "NGPOCurve.h"
#include "NGPOPlot.h"
#include "NGPlotManager.h"
#include "NGProject.h"
#include "NGPropVal.h"
#include "NGSelectionPane.h"

#include "XJONumericArrays.h"

#include "corvex_test_env.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

namespace test_selection_curves_window
{
std::vector<float> Values(const XJFloatArray& a)
{
    return std::vector<float>(a.GetData(), a.GetData() + a.GetNumItems());
}

class SelectionCurvesWindow : public main_window_test::MainWindowTest
{
  protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(ShowWindow());
        for (const std::string& line :
             {std::string("project new"),
              "database add \"" + corvex_test::ExamplePath("plate.xjf") + "\"",
              std::string("case activeselect"), std::string("case database plate"),
              std::string("result fringes \"Von Mises stress\""),
              std::string("selection mode node"), std::string("selection multiselect on")})
            ASSERT_LT(Run(line), 512u) << line;
        pane = m_window->findChild<NGSelectionPane*>();
        ASSERT_NE(pane, nullptr);
    }

    // The pane's rows once it has rebuilt, all of them selected.
    bool SelectAllRows(int count)
    {
        QTreeWidget* list = pane->GetPanel()->m_pItemList;
        pane->Refresh(-1);
        if (!app_test_env::WaitUntil([&] { return list->topLevelItemCount() == count; }))
            return false;
        for (int i = 0; i < count; ++i)
            list->topLevelItem(i)->setSelected(true);
        return true;
    }

    // A right click on the first row and the entry with that text chosen
    // from the menu; false when the menu did not offer it.
    bool Choose(const QString& entry)
    {
        QTreeWidget* list = pane->GetPanel()->m_pItemList;
        bool chose = false, shown = false;
        // The menu runs its own loop: it is answered from a timer, which
        // ends with this function.
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout,
                         [&]()
                         {
                             auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                             if (!menu || shown)
                                 return;
                             shown = true;
                             for (QAction* a : menu->actions())
                                 if (a->text() == entry)
                                 {
                                     menu->setActiveAction(a);
                                     chose = true;
                                 }
                             if (chose)
                             {
                                 QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                                 QCoreApplication::sendEvent(menu, &enter);
                             }
                             else
                                 menu->close();
                         });
        timer.start(20);
        const QRect rect = list->visualItemRect(list->topLevelItem(0));
        QWidget* viewport = list->viewport();
        QContextMenuEvent click(QContextMenuEvent::Mouse, rect.center(),
                                viewport->mapToGlobal(rect.center()));
        QCoreApplication::sendEvent(viewport, &click);
        app_test_env::WaitUntil([&] { return shown; }, 10000);
        return chose;
    }

    NGPOPlot* ActivePlot() const { return NGGetProject()->GetPlotManager()->GetActivePlot(); }

    NGSelectionPane* pane = nullptr;
};

TEST_F(SelectionCurvesWindow, HistoryCurvesOfRowsDrawTheirNodesScalar)
{
    ASSERT_EQ(Run("selection nodeindex 8"), 256u);
    ASSERT_EQ(Run("selection nodeindex 15"), 256u);
    ASSERT_TRUE(SelectAllRows(2));
    ASSERT_TRUE(Choose(QStringLiteral("Plot in New Plot")));

    // The first row's curve made a plot, the second went into it.
    NGPOPlot* plot = ActivePlot();
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(plot->GetNumCurves(), 2);
    const char* const items[] = {"node 8", "node 15"};
    for (int c = 0; c < 2; ++c)
    {
        SCOPED_TRACE(items[c]);
        NGPOCurve* curve = plot->GetCurve(c);
        curve->ReadValues();
        const NGPropVal* item = curve->FindValue(NGPOCurve::kItemSpec);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(std::string(~item->GetText()), items[c]);
        EXPECT_EQ(Values(curve->GetXValues()).size(), 4u) << "one point per state";
    }
    // The same values as curves given the node and the result by commands.
    for (const char* item : items)
    {
        ASSERT_EQ(Run("curve new \"By command\", history"), 256u);
        ASSERT_EQ(Run(std::string("curve itemspec ") + item), 256u);
        ASSERT_EQ(Run("curve yvalues \"Von Mises stress\""), 256u);
    }
    ASSERT_EQ(plot->GetNumCurves(), 4);
    for (int c = 0; c < 2; ++c)
    {
        const std::vector<float> made = Values(plot->GetCurve(c)->GetYValues());
        EXPECT_EQ(made, Values(plot->GetCurve(c + 2)->GetYValues())) << items[c];
        ASSERT_EQ(made.size(), 4u);
        EXPECT_NE(made.front(), made.back()) << "the stress changes over the states";
    }
}

TEST_F(SelectionCurvesWindow, LengthCurveRunsAlongTheSelection)
{
    ASSERT_EQ(Run("selection nodeindex 1"), 256u);
    ASSERT_EQ(Run("selection nodeindex 36"), 256u);
    ASSERT_TRUE(SelectAllRows(2));
    ASSERT_TRUE(Choose(QStringLiteral("Plot All Items in New Length Plot")));

    NGPOPlot* plot = ActivePlot();
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(std::string(~plot->GetName()), "Scalar vs length");
    ASSERT_EQ(plot->GetNumCurves(), 1);
    // Nodes 1, 8, 15, 22, 29 and 36 of the plate's diagonal.
    const std::vector<float> y = Values(plot->GetCurve(0)->GetYValues());
    const float expected[] = {30.0f, 27.2f, 22.8f, 16.8f, 9.2f, 0.0f};
    ASSERT_EQ(y.size(), 6u);
    for (size_t i = 0; i < y.size(); ++i)
        EXPECT_NEAR(y[i], expected[i], 1e-3) << i;
}
} // namespace test_selection_curves_window
