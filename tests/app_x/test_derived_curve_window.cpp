// A derived curve made as a user makes it: the plot's context menu on the
// Plots page, "New Derived Curve", two curves picked in the dialog, an
// operator and Create. The two length curves run along paths of four and
// three nodes, so they have four and three values.
#include <gtest/gtest.h>

#include "main_window_test.h"

#include "NGDerivedCurveDialog.h"
#include "NGListView.h"
#include "NGPOCurve.h"
#include "NGPOPlot.h"
#include "NGPlotManager.h"
#include "NGProject.h"
#include "NGProjectWorkspace.h"
#include "NGWSPagePlots.h"

#include "corvex_test_env.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <cfloat>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace test_derived_curve_window
{
// 3 x 4 x 1 bricks of 10; node 1 + y + 5x + 15z at (10x, 10y, 10z) and
// Temp = x + y there: nodes 1, 6, 11 run along x, nodes 1, 2, 3, 4 along y.
std::string Block()
{
    // Ids run from 1 to 30 without a gap: the last node, (2, 4, 1), gets 1 + 4 + 10 + 15 = 30.
    auto id = [](int x, int y, int z) { return 1 + y + 5 * x + 15 * z; };
    std::ostringstream t;
    t << "*XJF-1.00\n\n*NODES 1\n%WITH_ID\n";
    // With y innermost, then x, then z, the nodes are written in ascending id order. The results
    // loop below must keep the same nesting.
    for (int z = 0; z < 2; ++z)
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 5; ++y)
                t << id(x, y, z) << " " << 10 * x << " " << 10 * y << " " << 10 * z << "\n";
    t << "\n*ELEMENTS 1\n%NODES #1\n%NAME \"Block\"\n%NO_ID\n%MAP_NODE_IDS\n%PART_ID 1\n"
         "%HEXAHEDRONS\n";
    // Each brick lists its four lower corners in turn around the face, then the four above them in
    // the same order. The first one is 1 6 7 2 16 21 22 17.
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 4; ++y)
            t << id(x, y, 0) << " " << id(x + 1, y, 0) << " " << id(x + 1, y + 1, 0) << " "
              << id(x, y + 1, 0) << " " << id(x, y, 1) << " " << id(x + 1, y, 1) << " "
              << id(x + 1, y + 1, 1) << " " << id(x, y + 1, 1) << "\n";
    t << "\n*RESULTS 1\n%NO_ID\n%DIMENSION 1\n%PER_NODE #1\n";
    // These values carry no ids, so a value belongs to a node by its position alone. Nodes 1 to 4
    // get 0, 10, 20, 30 and nodes 1, 6, 11 get 0, 10, 20.
    for (int z = 0; z < 2; ++z)
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 5; ++y)
                t << 10 * (x + y) << "\n";
    t << "\n*CORVEXGEOMETRY 1\n%STEP 1\n%STEPNAME \"Time 1\"\n%GEOMETRY_ID 1\n%ELEMENTS\n1\n"
         "\n*CORVEXSTATEINFO 1\n%STATE_ID 1\n%STEP 1\n%STATE_NAME \"Time 1\"\n%REF_VALUE 1\n"
         "%REF_TIME\n"
         "\n*CORVEXSCALAR 1\n%NAME \"Temp\"\n%RESULT_ID #1\n%STEP 1\n%STEPNAME \"Time 1\"\n1\n\n";
    return t.str();
}

// Copies the array into a vector, so that whole curves can be compared in one check; an array
// without items gives an empty vector.
std::vector<float> Values(const XJFloatArray& a)
{
    return std::vector<float>(a.GetData(), a.GetData() + a.GetNumItems());
}

// Runs the answer once a widget the test is waiting for is up; gives up
// after 5 s so that nothing hangs.
void WhenUp(std::function<bool()> answer)
{
    // Timer and counter live on the heap because this function returns before the first tick,
    // which needs a running event loop.
    auto* timer = new QTimer;
    auto* tries = new int(0);
    QObject::connect(timer, &QTimer::timeout,
                     [timer, tries, answer]()
                     {
                         // The counter rises only when the answer returns false. The 250th failure
                         // in a row falls through to the clean-up, just as a success does.
                         if (!answer() && ++*tries < 250)
                             return;
                         timer->stop();
                         // The timer is still emitting the signal that runs this lambda, so its
                         // deletion is left to the event loop.
                         timer->deleteLater();
                         delete tries;
                     });
    timer->start(20);
}

class DerivedCurveWindow : public main_window_test::MainWindowTest
{
};

TEST_F(DerivedCurveWindow, TheMenusDialogAddsCurvesOfFourAndThreeValuesOverTheFourPoints)
{
    corvex_test::TempFolder folder("derived_window");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // "database add" reads it.
    std::ofstream(folder.Path("block.xjf")) << Block();
    ASSERT_TRUE(ShowWindow());
    ASSERT_EQ(Run("project new"), 256u);
    ASSERT_EQ(Run("database add \"" + folder.Path("block.xjf") + "\""), 256u);
    ASSERT_LT(Run("case activeselect"), 512u);
    // The order counts: each path is picked node by node before its curve takes it with "curve
    // getfromselection". Multiselect is on, so without "selection clear" nodes 2, 3 and 4 would
    // still be selected for the second path.
    for (const char* line :
         {"case database \"block.xjf\"", "result fringes \"Temp\"", "plot new Paths",
          "selection mode node", "selection multiselect on", "selection node 1",
          "selection node 2", "selection node 3", "selection node 4", "curve new Along y, length",
          "curve getfromselection", "curve yvalues \"Temp\"", "selection clear",
          "selection node 1", "selection node 6", "selection node 11",
          "curve new Along x, length", "curve getfromselection", "curve yvalues \"Temp\""})
        ASSERT_EQ(Run(line), 256u) << line;
    NGPOPlot* plot = NGGetProject()->GetPlotManager()->GetActivePlot();
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(plot->GetNumCurves(), 2);
    // Checks the inputs first, so that a wrong sum further down points to the derived curve and
    // not to its sources.
    ASSERT_EQ(Values(plot->GetCurve(0)->GetYValues()), (std::vector<float>{0, 10, 20, 30}));
    ASSERT_EQ(Values(plot->GetCurve(1)->GetYValues()), (std::vector<float>{0, 10, 20}));

    NGProjectWorkspace* workspace = m_window->GetProjectWorkspace();
    ASSERT_NE(workspace, nullptr);
    workspace->ShowPage(NGProjectWorkspace::kPlotsPage);
    NGWSPagePlots* page = workspace->m_pPageWidgetPlots;
    ASSERT_NE(page, nullptr);
    // The row must be in the list before its rectangle can be used as the place to click.
    ASSERT_TRUE(app_test_env::WaitUntil(
        [&] { return page->m_pListViewPlots->topLevelItemCount() == 1; }));
    QTreeWidgetItem* row = page->m_pListViewPlots->topLevelItem(0);

    bool chose = false, answered = false;
    // Both answers are armed before the click is sent, because sendEvent returns only when the
    // handler is done, and a menu or dialog opened within it has to be answered meanwhile.
    WhenUp(
        [&]
        {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return false;
            for (QAction* a : menu->actions())
                if (a->text() == QStringLiteral("New Derived Curve"))
                {
                    // Return triggers the menu's active action, so the entry is made active first.
                    menu->setActiveAction(a);
                    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    QCoreApplication::sendEvent(menu, &enter);
                    chose = true;
                }
            return true;
        });
    WhenUp(
        [&]
        {
            auto* dialog = qobject_cast<NGDerivedCurveDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return false;
            // Set as soon as the dialog is found, so it tells only that the dialog came up; the
            // curve count below shows whether Create worked.
            answered = true;
            // Both curves on the left, the four-value one first.
            dialog->m_pListBoxCurvesLeft->item(0)->setSelected(true);
            dialog->m_pListBoxCurvesLeft->item(1)->setSelected(true);
            dialog->m_pButtonAdd->click();
            dialog->m_pLineEditName->setText(QStringLiteral("Sum"));
            // With Create disabled the dialog is closed instead, which ends its modal state and
            // lets the test fail on the curve count.
            if (dialog->m_pButtonCreate->isEnabled())
                dialog->m_pButtonCreate->click();
            else
                dialog->close();
            return true;
        });
    const QRect rect = page->m_pListViewPlots->visualItemRect(row);
    QWidget* viewport = page->m_pListViewPlots->viewport();
    // The event carries the same point twice, in viewport coordinates and in screen coordinates.
    QContextMenuEvent click(QContextMenuEvent::Mouse, rect.center(),
                            viewport->mapToGlobal(rect.center()));
    QCoreApplication::sendEvent(viewport, &click);
    ASSERT_TRUE(app_test_env::WaitUntil([&] { return answered; })) << "no dialog";
    EXPECT_TRUE(chose);

    ASSERT_EQ(plot->GetNumCurves(), 3) << "no derived curve";
    const NGPOCurve* sum = plot->GetCurve(2);
    EXPECT_EQ(std::string(~sum->GetName()), "Sum");
    // The first left curve's four points; the shorter curve has no fourth.
    EXPECT_EQ(Values(sum->GetXValues()), Values(plot->GetCurve(0)->GetXValues()));
    // The test leaves the operator as the dialog has it and expects addition: 0 + 0, 10 + 10, 20 +
    // 20. FLT_MAX marks the fourth point, where only one curve has a value.
    EXPECT_EQ(Values(sum->GetYValues()), (std::vector<float>{0, 20, 40, FLT_MAX}));

    // The exported rows: the fourth point stands without a value, as the
    // plot leaves it out of its line.
    ASSERT_EQ(Run("plot select Paths"), 256u);
    ASSERT_EQ(Run("plot exportdata \"" + folder.Path("sum.txt") + "\", Sum, txt, {tab}"), 256u);
    std::ifstream in(folder.Path("sum.txt"));
    std::vector<std::vector<double>> rows;
    // Every line adds a row, even one that starts with no number, so a heading line would raise
    // the row count above four. Reading a line stops at the first field that is not a number.
    for (std::string line; std::getline(in, line);)
    {
        std::istringstream fields(line);
        rows.emplace_back();
        for (double v = 0.0; fields >> v;)
            rows.back().push_back(v);
    }
    ASSERT_EQ(rows.size(), 4u);
    // The third node lies 20 along the path and has the sum 40.
    EXPECT_EQ(rows[2], (std::vector<double>{20, 40}));
    // Only the length 30 is left here; an exported FLT_MAX would show up as a second number.
    EXPECT_EQ(rows[3], (std::vector<double>{30}));
}
} // namespace test_derived_curve_window
