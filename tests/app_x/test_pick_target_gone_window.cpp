// A pick that waits in the main window on the X display (a plot curve's
// item, an annotation's points, a particle trace's seed, a band on sets, a
// pick button of the property pane) while what it is for goes: its object
// deleted by a menu or a command, its case deleted, its view deleted or
// hidden by a layout, its file removed or read again, its case given a
// database, the project replaced. The pick ends and says why; the next click
// in a view reaches nothing that was deleted (the sanitizer build fails the
// test on a use after free).
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "main_window_entries.h"
#include "main_window_test.h"

#include "NGAPIViewWidget.h"
#include "NGGlobals.h"
#include "NGListViewGlobalObjects.h"
#include "NGListViewViewcaseObjects.h"
#include "NGMainWindow.h"
#include "NGObjectClass.h"
#include "NGPOPlot.h"
#include "NGPWCompound.h"
#include "NGPlotManager.h"
#include "NGPlotMenus.h"
#include "NGProject.h"
#include "NGProjectWorkspace.h"
#include "NGPropertiesObject.h"
#include "NGPropertiesWidget.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewManager.h"

#include "XJODrawContext.h"

#include "corvex_test_env.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace test_pick_target_gone_window
{
using app_test_env::WaitUntil;

const char* const kEnded = "The pick was ended: the object it was for was deleted";

enum Starter
{
    kHistoryItem,
    kCrossItem,
    kNotePosition,
    kDistancePoints,
    kDistanceEndPoint,
    kAnglePoints,
    kTraceSeed,
    kSetBand,
    kPaneButton
};

enum Way
{
    kContextMenuDelete,
    kCommandDelete,
    kDeleteCase,
    kDeleteView,
    kLayoutChange,
    kRemoveAnalysisFile,
    kReloadAnalysisFiles,
    kCaseDatabase,
    kProjectNew
};

const char* WayName(Way way)
{
    static const char* const names[] = {
        "context-menu delete",   "command delete", "Delete Case",
        "Delete View",           "layout change",  "Remove Analysis File",
        "Reload Analysis Files", "case database",  "project new"};
    return names[way];
}

const Way kAllWays[] = {kContextMenuDelete,   kCommandDelete, kDeleteCase,
                        kDeleteView,          kLayoutChange,  kRemoveAnalysisFile,
                        kReloadAnalysisFiles, kCaseDatabase,  kProjectNew};

// What the status bar says the pick ended for: a deletion says so; a view
// hidden, a case given a database (removing the file gives the case the
// other file first) and a reload say what happened instead.
const char* EndedText(Way way)
{
    switch (way)
    {
    case kLayoutChange:
        return "The pick was ended: the view it was asked in is no longer shown";
    case kRemoveAnalysisFile:
    case kCaseDatabase:
        return "The pick was ended: the case it was for was given a database";
    case kReloadAnalysisFiles:
        return "The pick was ended: the database it was for was reloaded";
    default:
        return kEnded;
    }
}

class PickTargetGoneWindow : public main_window_test::MainWindowTest
{
  protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        for (const char* name : {"plate.xjf", "plate_b.xjf"})
        {
            const QString target = m_dir.filePath(QString::fromLatin1(name));
            ASSERT_TRUE(
                QFile::copy(QString::fromStdString(corvex_test::ExamplePath("plate.xjf")), target));
        }
        ASSERT_TRUE(ShowWindow());
    }

    std::string PathOf(const char* name) const
    {
        return m_dir.filePath(QString::fromLatin1(name)).toStdString();
    }

    // The plate in a new project, in the views the way needs (two for the
    // ways that take a view away), drawn on the screen.
    bool OpenPlate(Way way)
    {
        if (!app_test_env::App()->OpenFile(XJString(PathOf("plate.xjf").c_str()), 0))
            return false;
        if ((way == kDeleteView || way == kLayoutChange || way == kDeleteCase) &&
            Run("view viewportcfg 2h") >= 512)
            return false;
        // The case goes from View 1 while View 2 shows a second case of the
        // same file, where the next click lands on the model.
        if (way == kDeleteCase &&
            (Run("view activate \"View 2\"") >= 512 || Run("case new \"Second\"") >= 512 ||
             Run("view case \"Second\"") >= 512 || Run("case database \"plate.xjf\"") >= 512 ||
             !Drawn(NGGetAppViewManager()->GetViewByID(2))))
            return false;
        // The pick is asked in the view the layout then leaves out.
        const int asked = way == kLayoutChange ? 2 : 1;
        if (Run("view activate \"View " + std::to_string(asked) + "\"") >= 512)
            return false;
        if (asked != 1 && Run("view case \"Case 1\"") >= 512)
            return false;
        NGView* view = NGGetAppViewManager()->GetViewByID(asked);
        return view && WaitUntil([&] { return view->IsWidgetVisible(); }) && Drawn(view);
    }

    bool Drawn(NGView* view)
    {
        NGAPIViewWidget* widget = view->GetWidget();
        if (!widget)
            return false;
        const int drawn = view->GetDrawCount();
        widget->repaint();
        return WaitUntil([&] { return view->GetDrawCount() > drawn; });
    }

    void TriggerPlotEntry(const char* text)
    {
        main_window_entries::TriggerPlotEntry(m_window, text);
    }

    void TriggerObjectsEntry(const char* text)
    {
        QAction* entry = MenuEntry(QStringLiteral("&Objects"), QString::fromLatin1(text));
        ASSERT_NE(entry, nullptr) << text;
        entry->trigger();
    }

    // The class the starter's pick is for.
    static int KindOf(Starter starter)
    {
        switch (starter)
        {
        case kTraceSeed:
            return 4096;
        case kSetBand:
            return 16;
        case kNotePosition:
        case kDistancePoints:
        case kDistanceEndPoint:
        case kAnglePoints:
        case kPaneButton:
            return 128;
        default:
            return 0;
        }
    }

    // Starts the pick as the user does; the name of the object it is for.
    std::string Start(Starter starter)
    {
        NGViewManager* views = NGGetAppViewManager();
        switch (starter)
        {
        case kHistoryItem:
            TriggerPlotEntry("New History Plot...");
            break;
        case kCrossItem:
            TriggerPlotEntry("New Cross Plot...");
            break;
        case kNotePosition:
            TriggerObjectsEntry("New Annotation: Note");
            break;
        case kDistancePoints:
            TriggerObjectsEntry("New Annotation: Distance measurement");
            break;
        case kDistanceEndPoint:
            // The first point placed: the pick waits for the last one.
            TriggerObjectsEntry("New Annotation: Distance measurement");
            ClickInView();
            EXPECT_EQ(views->GetPickMode(), int(NGViewManager::kPickDistanceEnd));
            break;
        case kAnglePoints:
            TriggerObjectsEntry("New Annotation: Angle measurement");
            break;
        case kTraceSeed:
            TriggerObjectsEntry("New Particle Trace");
            break;
        case kSetBand:
        {
            EXPECT_LT(Run("set new \"Band\""), 512u);
            // The sets' menu entry "Add Elements From Given Region To Set...".
            NGListViewViewcaseObjects* tree = ObjectsTree();
            QTreeWidgetItem* row = tree ? ObjectRow(tree, "Band") : nullptr;
            EXPECT_TRUE(row && Choose(tree, row, "Add Elements From Given Region To Set..."));
            break;
        }
        case kPaneButton:
        {
            EXPECT_LT(Run("annotation new \"Pane\", note"), 512u);
            views->ClearPickMode();
            NGPropertiesWidget* pane = m_window->GetPropertiesWidget();
            NGPWItemSpec* field = nullptr;
            for (NGPWItemSpec* candidate : pane->findChildren<NGPWItemSpec*>())
                if (candidate->GetPropertyID() == 305 && candidate->isVisible())
                    field = candidate;
            EXPECT_NE(field, nullptr);
            if (field)
                field->GetPickButton()->click();
            break;
        }
        }
        if (starter == kHistoryItem || starter == kCrossItem)
        {
            NGPOPlot* plot = NGGetProject()->GetPlotManager()->GetActivePlot();
            return plot ? ~plot->GetName() : "";
        }
        NGObjectClass* objects = NGGetViewCaseObjectClass(KindOf(starter));
        const int index = objects ? objects->FindNextSelectedObject(0) : -1;
        return index >= 0 ? ~objects->GetPropertiesObject(index)->GetName() : "";
    }

    NGListViewViewcaseObjects* ObjectsTree()
    {
        return main_window_entries::CaseObjectsTree(m_window);
    }

    static QTreeWidgetItem* ObjectRow(QTreeWidget* tree, const std::string& name)
    {
        const QList<QTreeWidgetItem*> rows =
            tree->findItems(QString::fromStdString(name), Qt::MatchExactly | Qt::MatchRecursive);
        return rows.isEmpty() ? nullptr : rows.first();
    }

    // Runs the entry of the row's menu (the first whose text starts so),
    // as the tree runs a click on it.
    template <class Tree> static bool Choose(Tree* tree, QTreeWidgetItem* row, const char* text)
    {
        tree->setCurrentItem(row);
        std::unique_ptr<QMenu> menu(tree->CreateContextMenu(row));
        for (QAction* action : menu ? menu->actions() : QList<QAction*>())
            if (action->text().startsWith(QLatin1String(text)) && action->isEnabled())
            {
                tree->RunMenuAction(action);
                return true;
            }
        return false;
    }

    // Takes away what the pick is for, as the way does.
    void Go(Starter starter, Way way, const std::string& name)
    {
        const bool plot = starter == kHistoryItem || starter == kCrossItem;
        switch (way)
        {
        case kContextMenuDelete:
            if (plot)
            {
                NGListViewGlobalObjects* tree =
                    m_window->GetProjectWorkspace()->m_pListViewGlobalObjects;
                tree->Refresh();
                QTreeWidgetItem* row = ObjectRow(tree, name);
                ASSERT_NE(row, nullptr) << name;
                ASSERT_TRUE(Choose(tree, row, "Delete Plot"));
            }
            else
            {
                NGListViewViewcaseObjects* tree = ObjectsTree();
                ASSERT_NE(tree, nullptr);
                QTreeWidgetItem* row = ObjectRow(tree, name);
                ASSERT_NE(row, nullptr) << name;
                ASSERT_TRUE(Choose(tree, row, "Delete"));
            }
            break;
        case kCommandDelete:
        {
            const char* command = plot                    ? "plot delete"
                                  : starter == kTraceSeed ? "particletrace delete"
                                  : starter == kSetBand   ? "set delete"
                                                          : "annotation delete";
            ASSERT_LT(Run(std::string(command) + " \"" + name + "\""), 512u);
            break;
        }
        case kDeleteCase:
        {
            NGListViewGlobalObjects* tree =
                m_window->GetProjectWorkspace()->m_pListViewGlobalObjects;
            tree->Refresh();
            QTreeWidgetItem* row = ObjectRow(tree, ~NGGetActiveViewCase()->GetTitle());
            ASSERT_NE(row, nullptr);
            ASSERT_TRUE(Choose(tree, row, "&Delete Case"));
            ASSERT_LT(Run("view activate \"View 2\""), 512u);
            break;
        }
        case kDeleteView:
            ASSERT_LT(Run("view delete \"View 1\""), 512u);
            break;
        case kLayoutChange:
            // The pick was asked in View 2; the single viewport shows View 1.
            ASSERT_LT(Run("view viewportcfg 1"), 512u);
            break;
        case kRemoveAnalysisFile:
            // The file goes once no case shows it: the case is given the
            // other file first.
            ASSERT_LT(Run("database add \"" + PathOf("plate_b.xjf") + "\""), 512u);
            ASSERT_LT(Run("case database \"plate_b.xjf\""), 512u);
            ASSERT_LT(Run("database delete \"plate.xjf\""), 512u);
            break;
        case kReloadAnalysisFiles:
        {
            QAction* reload =
                MenuEntry(QStringLiteral("&File"), QStringLiteral("Reload Analysis Files"));
            ASSERT_NE(reload, nullptr);
            reload->trigger();
            break;
        }
        case kCaseDatabase:
            ASSERT_LT(Run("case database \"plate.xjf\""), 512u);
            break;
        case kProjectNew:
            ASSERT_LT(Run("project new"), 512u);
            break;
        }
        QCoreApplication::processEvents();
    }

    // A left click in the middle of the view widget that shows the active
    // view (any shown one without), on the model when it is drawn there.
    void ClickInView()
    {
        NGAPIViewWidget* widget = nullptr;
        for (NGAPIViewWidget* candidate : m_window->findChildren<NGAPIViewWidget*>())
            if (candidate->isVisible() && candidate->GetView() &&
                (!widget || candidate->GetView() == NGGetActiveView()))
                widget = candidate;
        ASSERT_NE(widget, nullptr);
        int x = widget->width() / 2;
        int y = widget->height() / 2;
        auto* view = dynamic_cast<NGView*>(widget->GetView());
        int window[2] = {0, 0};
        if (view && view->GetDrawContext() &&
            view->GetDrawContext()->WorldToWindow(XJVector(40.0f, 40.0f, 0.0f), window, nullptr))
        {
            x = window[0];
            y = view->GetViewportSize()[1] - 1 - window[1];
        }
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        {
            QMouseEvent event(
                type, QPointF(x, y), widget->mapToGlobal(QPoint(x, y)), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(widget, &event);
        }
        QCoreApplication::processEvents();
    }

    // What the status bar shows now, as the user reads it once the way
    // has run (a busy operation on the way has ended by then).
    std::string Shown() const { return m_window->statusBar()->currentMessage().toStdString(); }

    // Every way for the starter, each on a new project in this window.
    void RunRows(Starter starter)
    {
        NGViewManager* views = NGGetAppViewManager();
        for (Way way : kAllWays)
        {
            SCOPED_TRACE(WayName(way));
            ASSERT_TRUE(OpenPlate(way));
            const std::string name = Start(starter);
            ASSERT_FALSE(name.empty());
            ASSERT_NE(views->GetPickMode(), int(NGViewManager::kPickNone));
            Go(starter, way, name);
            if (HasFatalFailure())
                return;
            QCoreApplication::processEvents();
            EXPECT_EQ(Shown(), EndedText(way));
            // A band still waiting would run modally under the press.
            const int mode = views->GetPickMode();
            if (mode < NGViewManager::kPickZoomBand || mode > NGViewManager::kPickPartBand)
                ClickInView();
            EXPECT_EQ(views->GetPickMode(), int(NGViewManager::kPickNone));
            EXPECT_EQ(views->GetPickTarget(), nullptr);
            // No pick button of the pane stays down.
            NGPropertiesWidget* pane = m_window->GetPropertiesWidget();
            for (NGPWItemSpec* field : pane->findChildren<NGPWItemSpec*>())
                EXPECT_FALSE(field->isVisible() && field->GetPickButton()->isDown());
            for (NGPWVectorEditPick* field : pane->findChildren<NGPWVectorEditPick*>())
                EXPECT_FALSE(field->isVisible() && field->GetPickButton()->isDown());
        }
    }

    QTemporaryDir m_dir;
};

TEST_F(PickTargetGoneWindow, HistoryPlotItem)
{
    RunRows(kHistoryItem);
}
TEST_F(PickTargetGoneWindow, CrossPlotItem)
{
    RunRows(kCrossItem);
}
TEST_F(PickTargetGoneWindow, NotePosition)
{
    RunRows(kNotePosition);
}
TEST_F(PickTargetGoneWindow, DistancePoints)
{
    RunRows(kDistancePoints);
}
TEST_F(PickTargetGoneWindow, DistanceEndPoint)
{
    RunRows(kDistanceEndPoint);
}
TEST_F(PickTargetGoneWindow, AnglePoints)
{
    RunRows(kAnglePoints);
}
TEST_F(PickTargetGoneWindow, ParticleTraceSeed)
{
    RunRows(kTraceSeed);
}
TEST_F(PickTargetGoneWindow, SetBand)
{
    RunRows(kSetBand);
}
TEST_F(PickTargetGoneWindow, PropertyPanePickButton)
{
    RunRows(kPaneButton);
}

} // namespace test_pick_target_gone_window
