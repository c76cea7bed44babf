// The Plot menu's picks in the main window on the X display: an item typed
// into the property pane while a pick waits for it ends that pick, so the
// next click in the view belongs to whatever comes next (here a length
// plot's path), not to the curve that no longer waits.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "main_window_entries.h"
#include "main_window_test.h"

#include "NGAPIViewWidget.h"
#include "NGGlobals.h"
#include "NGObjectClass.h"
#include "NGPOCurve.h"
#include "NGPOPlot.h"
#include "NGPWCompound.h"
#include "NGPlotManager.h"
#include "NGPlotMenus.h"
#include "NGProject.h"
#include "NGPropertiesWidget.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewManager.h"

#include "XJODrawContext.h"
#include "XJOPick.h"
#include "XJOSelection.h"

#include "corvex_test_env.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>

#include <string>

namespace test_plot_item_pick_window
{

class PlotItemPickWindow : public main_window_test::MainWindowTest
{
  protected:
    // The plate in the first view, drawn on the screen; null when not.
    NGView* OpenPlate()
    {
        if (!app_test_env::App()->OpenFile(XJString(corvex_test::ExamplePath("plate.xjf").c_str()),
                                           0))
            return nullptr;
        NGView* view = NGGetAppViewManager()->GetViewByID(1);
        if (!view || !ShowWindow())
            return nullptr;
        if (!app_test_env::WaitUntil([&] { return view->IsWidgetVisible(); }))
            return nullptr;
        m_pWidget = m_window->findChild<NGAPIViewWidget*>();
        if (!m_pWidget)
            return nullptr;
        const int drawn = view->GetDrawCount();
        m_pWidget->repaint();
        return app_test_env::WaitUntil([&] { return view->GetDrawCount() > drawn; }) ? view
                                                                                     : nullptr;
    }

    void TriggerPlotEntry(const char* text)
    {
        main_window_entries::TriggerPlotEntry(m_window, text);
    }

    // The pane's only item field.
    NGPWItemSpec* ItemField()
    {
        NGPropertiesWidget* pane = m_window->findChild<NGPropertiesWidget*>();
        if (!pane)
            return nullptr;
        const QList<NGPWItemSpec*> fields = pane->findChildren<NGPWItemSpec*>();
        return fields.size() == 1 ? fields[0] : nullptr;
    }

    static void Key(QWidget* widget, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &release);
    }

    void Type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->clear();
        edit->insert(text);
        Key(edit, Qt::Key_Return);
    }

    // A left click on the plate's point (40, 40); the node the view picks
    // there, 0 when none.
    int ClickPlate(NGView* view)
    {
        int window[2] = {0, 0};
        if (!view->GetDrawContext()->WorldToWindow(XJVector(40.0f, 40.0f, 0.0f), window, nullptr))
            return 0;
        const int x = window[0];
        const int y = view->GetViewportSize()[1] - 1 - window[1];
        XJRaySpecification ray;
        XJPickResult hit;
        const int point[2] = {x, y};
        if (!view->ComputePickRay(point, ray, true) ||
            view->PickWithRay(ray, &hit, false, false, 1) <= 0)
            return 0;
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        {
            QMouseEvent event(
                type, QPointF(x, y), m_pWidget->mapToGlobal(QPoint(x, y)), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_pWidget, &event);
        }
        return hit.GetFirstItem()->m_node.second;
    }

    // Error boxes are counted while the link shows boxes.
    struct Boxes
    {
        Boxes() { NGGetUILink()->SetInteractive(true); }
        ~Boxes() { NGGetUILink()->SetInteractive(false); }
        app_test_env::BoxWatcher watcher;
    };

    // Makes the length plot and clicks the plate: the click must pick the
    // node into the case's selection, with no error box.
    void LengthPlotPicksTheClickedNode(NGView* view)
    {
        TriggerPlotEntry("New Length Plot...");
        NGViewCase* viewCase = NGGetActiveViewCase();
        ASSERT_NE(viewCase, nullptr);
        const XJSelectionManager* selection = viewCase->GetSelectionManager();
        ASSERT_NE(selection, nullptr);
        ASSERT_EQ(selection->GetNumItems(), 0);
        Boxes boxes;
        const int node = ClickPlate(view);
        ASSERT_GT(node, 0);
        EXPECT_EQ(boxes.watcher.count, 0) << boxes.watcher.text.toStdString();
        ASSERT_EQ(selection->GetNumItems(), 1);
        EXPECT_EQ(selection->GetItemType(), 1);
        EXPECT_EQ(selection->GetItem(0)->m_node.second, node);
    }

    NGAPIViewWidget* m_pWidget = nullptr;
};

TEST_F(PlotItemPickWindow, TypedItemEndsThePickAndTheLengthPlotGetsTheClick)
{
    NGView* view = OpenPlate();
    ASSERT_NE(view, nullptr);
    TriggerPlotEntry("New History Plot...");
    NGViewManager* views = NGGetAppViewManager();
    ASSERT_EQ(views->GetPickMode(), int(NGViewManager::kPickProperty));
    EXPECT_EQ(m_window->statusBar()->currentMessage().toStdString(), "Pick Node to specify Item");
    NGPOPlot* history = NGGetProject()->GetPlotManager()->GetActivePlot();
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->GetNumCurves(), 1);
    NGPWItemSpec* field = ItemField();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->GetPickButton()->isDown());

    // No such node on the plate: the item is refused and the pick waits on.
    Type(field->GetEdit(), QStringLiteral("99999"));
    EXPECT_EQ(views->GetPickMode(), int(NGViewManager::kPickProperty));
    EXPECT_EQ(views->GetPickPropertyID(), 350);
    EXPECT_EQ(m_window->statusBar()->currentMessage().toStdString(), "Pick Node to specify Item");

    Type(field->GetEdit(), QStringLiteral("17"));
    const NGPOCurve* curve = history->GetCurve(0);
    ASSERT_EQ(curve->GetItemType(), 1);
    EXPECT_STREQ(~field->GetText(), "17");
    // Typing the item ends its pick as picking it does.
    EXPECT_EQ(views->GetPickMode(), int(NGViewManager::kPickNone));
    EXPECT_EQ(views->GetPickTarget(), nullptr);
    EXPECT_EQ(m_window->statusBar()->currentMessage().toStdString(), "");
    EXPECT_FALSE(field->GetPickButton()->isDown());

    LengthPlotPicksTheClickedNode(view);
    // The history curve kept the typed item.
    EXPECT_EQ(curve->GetItemType(), 1);
}

TEST_F(PlotItemPickWindow, LengthPlotTakesTheClickFromAHistoryPickLeftWaiting)
{
    NGView* view = OpenPlate();
    ASSERT_NE(view, nullptr);
    TriggerPlotEntry("New History Plot...");
    NGViewManager* views = NGGetAppViewManager();
    ASSERT_EQ(views->GetPickMode(), int(NGViewManager::kPickProperty));
    // The history curve's item is never given; the length plot comes next.
    LengthPlotPicksTheClickedNode(view);
    EXPECT_EQ(views->GetPickMode(), int(NGViewManager::kPickNone));
    EXPECT_EQ(m_window->statusBar()->currentMessage().toStdString(), "");
}

TEST_F(PlotItemPickWindow, PlotsThatStartNoPickEndTheOneLeftWaiting)
{
    NGView* view = OpenPlate();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(Run("cutplane new"), 256u);
    NGViewManager* views = NGGetAppViewManager();
    for (const char* entry : {"New Length Plot...", "New Cutplane Area Plot..."})
    {
        TriggerPlotEntry("New History Plot...");
        ASSERT_EQ(views->GetPickMode(), int(NGViewManager::kPickProperty)) << entry;
        NGPOPlot* history = NGGetProject()->GetPlotManager()->GetActivePlot();
        TriggerPlotEntry(entry);
        ASSERT_NE(NGGetProject()->GetPlotManager()->GetActivePlot(), history) << entry;
        EXPECT_EQ(views->GetPickMode(), int(NGViewManager::kPickNone)) << entry;
        EXPECT_EQ(views->GetPickTarget(), nullptr) << entry;
        EXPECT_EQ(m_window->statusBar()->currentMessage().toStdString(), "") << entry;
    }
}

// The Objects menu's picks take typed values in the same pane: a typed seed
// point (applied at once) or note position (applied by Return) ends them too.
TEST_F(PlotItemPickWindow, TypedValuesEndTheObjectsMenuPicks)
{
    NGView* view = OpenPlate();
    ASSERT_NE(view, nullptr);
    QMenu* objects = nullptr;
    for (QAction* action : m_window->menuBar()->actions())
        if (action->menu() && action->text() == QStringLiteral("&Objects"))
            objects = action->menu();
    ASSERT_NE(objects, nullptr);
    const struct
    {
        const char* entry;
        int property;
        const char* typed;
        const char* prompt;
    } rows[] = {{"New Particle Trace", 1700, "40 40 0", "Pick 3D coordinate to specify Seed point"},
                {"New Annotation: Note", 305, "17", "Pick Node to specify Position"}};
    NGViewManager* views = NGGetAppViewManager();
    NGPropertiesWidget* pane = m_window->findChild<NGPropertiesWidget*>();
    ASSERT_NE(pane, nullptr);
    for (const auto& row : rows)
    {
        emit objects->aboutToShow();
        QAction* entry = nullptr;
        for (QAction* action : objects->actions())
            if (action->text() == QLatin1String(row.entry))
                entry = action;
        ASSERT_NE(entry, nullptr) << row.entry;
        entry->trigger();
        ASSERT_EQ(views->GetPickPropertyID(), row.property) << row.entry;
        ASSERT_EQ(m_window->statusBar()->currentMessage().toStdString(), row.prompt);
        NGPWBase* widget = nullptr;
        for (NGPWBase* candidate : pane->findChildren<NGPWBase*>())
            if (candidate->GetPropertyID() == row.property && candidate->isVisible())
                widget = candidate;
        ASSERT_NE(widget, nullptr) << row.entry;
        QLineEdit* edit = widget->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr) << row.entry;
        Type(edit, QString::fromLatin1(row.typed));
        EXPECT_EQ(views->GetPickMode(), int(NGViewManager::kPickNone)) << row.entry;
        EXPECT_EQ(views->GetPickTarget(), nullptr) << row.entry;
        EXPECT_EQ(m_window->statusBar()->currentMessage().toStdString(), "") << row.entry;
    }
}

} // namespace test_plot_item_pick_window
