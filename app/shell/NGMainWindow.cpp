/*
 * Builds the program's top-level window around the viewports and keeps its panes, caption and
 * layout in step with the project, the views and the cases. The constructor needs a fixed order:
 * central widget, menus, status bar and panes first, the stored settings last, so that there is
 * something to restore them onto. Afterwards the idle step refreshes the tool bars and, once only,
 * runs the command-line actions. Drops and close requests are turned into calls on the application
 * object or the command handler's modules. Most methods look up the viewports, the handler or the
 * application at the time of the call and do nothing, or report failure, when it is null.
 */
#include "NGMainWindow.h"

#include "NGLayoutSettings.h"
#include "NGAnimCaseMenus.h"
#include "NGCustomToolsMenu.h"
#include "NGPlotMenus.h"
#include "NGApplication.h"
#include "NGCMGlobal.h"
#include "NGCMView.h"
#include "NGCentralWidget.h"
#include "NGCommandHandler.h"
#include "NGCommandLineOptions.h"
#include "NGCommandWindow.h"
#include "NGAPIViewWidget.h"
#include "NGDragObject.h"
#include "NGGlobals.h"
#include "NGMainWindowStartup.h"
#include "NGProject.h"
#include "NGProjectWorkspace.h"
#include "NGPropertiesWidget.h"
#include "NGSelectionPane.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewManager.h"
#include "NGViewports.h"

#include "XJQAPIViewWidget.h"
#include "XJQStatusBar.h"

#include "XJOPath.h"
#include "XJOString.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

#include <cstring>

namespace ng_main_window
{
NGCommandHandler* Handler()
{
    return NGGetCommandHandler();
}

// Uses the local 8-bit encoding, the counterpart of the fromLocal8Bit calls in UpdateCaption and
// RunStartupActions. Characters which that encoding lacks do not survive the conversion.
XJString FromQString(const QString& text)
{
    return XJString(text.toLocal8Bit().constData());
}
} // namespace ng_main_window

NGMainWindow::NGMainWindow(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : XJQMainWindow(parent, name, flags), m_pCentralWidget(nullptr), m_pCommandWindow(nullptr),
      m_pProjectWorkspace(nullptr), m_pStatusBar(nullptr), m_bFullScreen(false),
      m_bWasMaximized(false), m_bFirstIdle(true)
{
    // Must come before the menus and panes: GetViewports returns null until this member is set,
    // and the commands and selection panes take it as their parent.
    m_pCentralWidget = new NGCentralWidget(this, "m_pCentralWidget");
    setCentralWidget(m_pCentralWidget);

    CreateMenus();
    (new NGPlotMenus(this))->CreatePlotMenu();
    (new NGCustomToolsMenu(this))->CreateToolsMenu();
    // Every reader is registered by now; their menus go before "&Help".
    CreateReaderMenus();
    RegisterElementImages();

    m_pStatusBar = new XJQStatusBar(this);
    setStatusBar(m_pStatusBar);
    m_pStatusBar->Message("Ready");

    // The commands pane lives below the viewports.
    if (NGCommandHandler* handler = ng_main_window::Handler())
    {
        // Without a command handler there is no commands pane, and GetCommandWindow goes on
        // returning null.
        auto* dock = new QDockWidget(tr("Commands"), m_pCentralWidget);
        // Qt tells docks apart by object name when it saves or restores a window state, so this
        // name has to stay unique and unchanged.
        dock->setObjectName(QStringLiteral("m_pDockWnd_CommandWindow"));
        // It stays below the viewports; closed, the Window menu brings it back.
        dock->setFeatures(QDockWidget::DockWidgetClosable);
        m_pCommandWindow = new NGCommandWindow(handler, dock, "m_pCommandWindow");
        dock->setWidget(m_pCommandWindow);
        dock->setMinimumSize(300, 100);
        // Its fixed extent: the size it asks for on its line.
        m_pCentralWidget->AddToDockArea(dock, true, 0, 300, 100);
    }

    // The selection pane: picked items and their pages, in the central dock
    // area after the commands; others find it by its name or through
    // GetSelectionPane.
    {
        m_pSelectionPane = new NGSelectionPane(m_pCentralWidget, "m_pSelectionPane");
        m_pSelectionPane->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_pCentralWidget->AddToDockArea(m_pSelectionPane);
    }

    // The project workspace: left dock area, never at the top or bottom.
    {
        auto* dock = new QDockWidget(this);
        dock->setObjectName(QStringLiteral("m_pDockWnd_Workspace"));
        dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
        dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
        m_pProjectWorkspace = new NGProjectWorkspace(dock, "Project Workspace");
        m_pProjectWorkspace->setMinimumHeight(200);
        m_pProjectWorkspace->adjustSize();
        // The dock was made without a caption and takes over the workspace's own title, so the
        // workspace must exist by now.
        dock->setWindowTitle(m_pProjectWorkspace->windowTitle());
        dock->setWidget(m_pProjectWorkspace);
        dock->resize(300, 500);
        addDockWidget(Qt::LeftDockWidgetArea, dock);
    }

    // The property pane: left dock area on the workspace's line; never at
    // the top or bottom.
    {
        auto* dock = new QDockWidget(tr("Object Properties"), this);
        dock->setObjectName(QStringLiteral("m_pDockWnd_Properties"));
        dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
        dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
        // GetPropertiesWidget finds the pane by this name because no member keeps it. The two
        // strings must stay the same.
        auto* properties = new NGPropertiesWidget(dock, "Objectproperties");
        properties->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        dock->setWidget(properties);
        dock->resize(300, 500);
        addDockWidget(Qt::LeftDockWidgetArea, dock);
        // The pane reads the selection whenever it is shown again.
        connect(dock, &QDockWidget::visibilityChanged, properties, [properties](bool shown) {
            // The pane is the context object of this connection, so Qt drops the connection when
            // the pane is deleted and the captured pointer is not used after that.
            if (shown)
                properties->Refresh();
        });
    }

    setAcceptDrops(true);
    if (NGApplication* app = NGGetApplication())
        if (app->GetCommandLineOptions() && app->GetCommandLineOptions()->m_bSoftware)
            GetViewports()->SetUseSoftwareRenderer(true);
    // A starting size for a window without stored geometry. It has to precede RestoreSettings, or
    // it would overwrite the size just restored.
    resize(1024, 768);
    // A first start writes the defaults; every start takes the last
    // session's geometry and layout.
    NGLayoutSettings::InitDefaultSettings(this);
    NGLayoutSettings::RestoreSettings(this);
}

NGMainWindow::~NGMainWindow()
{
    // The view commands must not reach a window that is gone.
    NGCMView::SetViewportLayoutHandler(nullptr);
    NGCMView::SetStereoHandler(nullptr);
    // The docks and bars can still be read here, because Qt deletes child widgets in the base
    // class destructors, after this body.
    NGLayoutSettings::SaveSettings(this);
    DeleteReaderMenus();
    SetHelpLauncher(nullptr);
    UnregisterElementImages();
}

QDockWidget* NGMainWindow::CreateDockWindow(const QString& caption)
{
    auto* dock = new QDockWidget(caption, this);
    // The name derives from the caption, so windows that are to be told apart by object name need
    // different captions.
    dock->setObjectName(caption + tr("Dock"));
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                      QDockWidget::DockWidgetFloatable);
    dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea |
                          Qt::BottomDockWidgetArea);
    dock->resize(300, 500);
    addDockWidget(Qt::RightDockWidgetArea, dock);
    // Qt sets a dock's window flags anew whenever it floats: the window
    // gets its stays-on-top hint back each time.
    connect(dock, &QDockWidget::topLevelChanged, dock, [dock](bool floating) {
        // Docking again needs no hint, and a window that already has it is left alone, since every
        // change of flags would hide it.
        if (!floating || dock->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return;
        // Changing window flags hides a visible widget in Qt. The state is noted first so that a
        // visible dock is shown again and a hidden one stays hidden.
        const bool shown = dock->isVisible();
        dock->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (shown)
            dock->show();
    });
    // Comes after the connection, so that this first float already passes through the handler
    // above and gets the hint.
    dock->setFloating(true);
    return dock;
}

void NGMainWindow::CreateMenus()
{
    CreateHelpMenu();
    // The tool bars are made in the menus' order, which "Show All Toolbars"
    // lines them up in.
    auto* caseAndAnimation = new NGAnimCaseMenus(this, false);
    CreateFileMenu();
    CreateViewMenu();
    // One object makes both the case and the animation menu, in two separate calls, so that the
    // Set, Result and Objects menus fall between them.
    caseAndAnimation->CreateCaseMenu();
    CreateSetMenu();
    CreateResultMenu();
    CreateObjectsMenu();
    caseAndAnimation->CreateAnimationMenu();
    CreateWindowMenu();
    InsertHelpMenu();
    CreateDialogOpenerActions();
}

NGViewports* NGMainWindow::GetViewports() const
{
    return m_pCentralWidget ? m_pCentralWidget->GetViewports() : nullptr;
}

void NGMainWindow::ShowStatusText(const XJString& text)
{
    // The menus are built before the status bar, and a text that arrives that early is dropped.
    if (m_pStatusBar)
        m_pStatusBar->Message(text);
}

void NGMainWindow::ShowStatusProgress(int percent, const XJString& text)
{
    if (!m_pStatusBar)
        return;
    m_pStatusBar->ProgressText(text);
    XJProgress::SetPercent(m_pStatusBar, percent);
}

void NGMainWindow::EnableIfActiveView(QAction* action)
{
    if (action)
        action->setEnabled(NGGetActiveView() != nullptr);
}

bool NGStringsDiffer(const char* a, const char* b)
{
    // With a null on either side comparing the pointers is enough: two nulls are equal, while null
    // and an empty text differ.
    if (!a || !b)
        return a != b;
    return std::strcmp(a, b) != 0;
}

void NGMainWindow::UpdateCaption()
{
    // A saved project's file name comes first, so windows tell projects apart.
    XJString caption = NGGetApplicationNameAndVersion();
    // A project that has no file name yet leaves the plain application name. With one, the caption
    // reads "name - application".
    if (NGProject* project = NGGetProject())
        if (!project->GetFileName().IsBlank())
            caption = XJString::Format("%s - %s", ~project->GetFileName(), ~caption);
    setWindowTitle(QString::fromLocal8Bit(~caption));
}

void NGMainWindow::SetFullScreen(bool on, bool hideToolbars)
{
    if (on)
    {
        // Read before showFullScreen changes the window state, for the way back.
        m_bWasMaximized = isMaximized();
        auto hide = [this](QWidget* widget)
        {
            // Only widgets that are visible now are remembered, so a pane the user had closed
            // stays closed when full screen ends.
            if (widget && widget->isVisible())
            {
                m_hiddenWidgets.append(widget);
                widget->hide();
            }
        };
        hide(menuBar());
        hide(statusBar());
        // findChildren searches the whole tree, so this also reaches docks inside the central
        // widget, such as the commands pane.
        for (QDockWidget* dock : findChildren<QDockWidget*>())
            hide(dock);
        if (hideToolbars)
            for (QToolBar* bar : findChildren<QToolBar*>())
                hide(bar);
        showFullScreen();
    }
    else
    {
        for (QWidget* widget : m_hiddenWidgets)
            widget->show();
        m_hiddenWidgets.clear();
        // showNormal clears the maximized state along with full screen, which is why a window that
        // was maximized before is maximized again afterwards.
        showNormal();
        if (m_bWasMaximized)
            showMaximized();
    }
    m_bFullScreen = on;
}

void NGMainWindow::SetViewportLayout(int layout)
{
    NGViewports* viewports = GetViewports();
    if (!viewports)
        return;
    XJViewManager* views = NGGetViewManager();
    // View and case are noted before the layout is applied, as afterwards there would be nothing
    // to compare with. Without a manager the ID is -1.
    const int before = views ? views->GetCurrentViewID() : -1;
    const NGViewCase* caseBefore = NGGetActiveViewCase();
    // The views go to the viewports in their order; the current view may
    // be left without one, and another becomes current.
    viewports->SetLayoutByID(layout != 0 ? layout : viewports->GetLayoutID(), views, false);
    // Read after the layout is applied, because the flag describes the views the viewports hold
    // now.
    m_bStereo = viewports->AnyStereo();
    RefreshViewportTitles();
    NGUILink* link = NGGetUILink();
    if (!link || !views || views->GetCurrentViewID() == before)
        return;
    // The view's change is announced before the case's. If the old and new view show the same
    // case, only the first notice goes out.
    link->ActiveViewChanged();
    if (NGGetActiveViewCase() != caseBefore)
        link->ActiveViewcaseChanged();
}

void NGMainWindow::RefreshViewportTitles()
{
    if (NGViewports* viewports = GetViewports())
        viewports->RefreshTitles();
}

void NGMainWindow::ReleaseViews()
{
    NGViewports* viewports = GetViewports();
    if (!viewports)
        return;
    // Only the views are detached; the widgets and the layout remain, so a later
    // SetViewportLayout(0) can fill them again.
    for (int i = 0; i < viewports->GetNumViewWidgets(); ++i)
        if (XJQAPIViewWidget* widget = viewports->GetViewWidget(i))
            widget->SetView(nullptr);
}

int NGMainWindow::GetViewportViews(XJView* compact[4], XJView* bySlot[4]) const
{
    // The row is the layout code minus 1, the column the widget's index, the value its slot; -1
    // ends a row. Layout 2 has the row 0, 2: widget 0 is top left and widget 1 bottom left. With
    // views A and B, compact becomes A, B, null, null and bySlot becomes A, null, B, null.
    static const int kSlotOfWidget[9][4] = {
        {0, -1, -1, -1}, {0, 2, -1, -1}, {0, 1, -1, -1}, {0, 2, 3, -1}, {0, 1, 2, -1},
        {0, 1, 3, -1},   {0, 1, 2, -1},  {0, 1, 2, 3},   {0, 1, 2, 3},
    };
    NGViewports* viewports = GetViewports();
    const int layout = viewports ? viewports->GetLayoutID() : 0;
    // The code must be in 1 to 9 to index the table. On a return of 0 both arrays are left
    // untouched, so callers must check the result before reading them.
    if (layout < 1 || layout > 9)
        return 0;
    // Cleared first because the loop below stops at the first -1 and fills only the slots the
    // layout uses.
    for (int i = 0; i < 4; ++i)
    {
        if (compact)
            compact[i] = nullptr;
        if (bySlot)
            bySlot[i] = nullptr;
    }
    for (int i = 0; i < 4; ++i)
    {
        const int slot = kSlotOfWidget[layout - 1][i];
        if (slot < 0)
            break;
        // Null for a viewport without a view, so a null in compact can also stand between two
        // views.
        XJView* view = viewports->GetView(i);
        if (compact)
            compact[i] = view;
        if (bySlot)
            bySlot[slot] = view;
    }
    return layout;
}

bool NGMainWindow::OnIdle(int step)
{
    if (step == 0)
        RefreshToolBars();
    if (m_bFirstIdle)
    {
        // Cleared before the actions run: an idle step from a nested event loop, such as a
        // dialog's, must not start them again. HasRunStartupActions is therefore already true
        // while they run.
        m_bFirstIdle = false;
        RunStartupActions();
    }
    return false;
}

void NGMainWindow::RunStartupActions()
{
    NGApplication* app = NGGetApplication();
    NGCommandLineOptions* options = app ? app->GetCommandLineOptions() : nullptr;
    if (!options)
        return;
    // The directory comes first, so that relative names in the options after it are taken from
    // there. The command file comes last and can work on the file just opened.
    if (!options->m_sDirectory.IsBlank())
    {
        app->SetCurrentDirectory(QString::fromLocal8Bit(~options->m_sDirectory));
        XJFileChangeDirectory(options->m_sDirectory);
    }
    if (!options->m_sFileToOpen.IsBlank())
        app->OpenFile(options->m_sFileToOpen, 0);
    if (!options->m_sCommandFile.IsBlank())
    {
        XJString commandFile;
        // Made absolute before the directory changes below. Otherwise "runs/a.pxc" would be looked
        // for as "runs/runs/a.pxc" once "runs" is current. If this fails, the name is used as
        // given.
        if (!XJFileMakeAbsolute(options->m_sCommandFile, commandFile))
            commandFile = options->m_sCommandFile;
        const XJString directory = XJFileGetDirectory(commandFile, false);
        if (!directory.IsBlank())
            XJFileChangeDirectory(directory);
        if (NGCommandHandler* handler = ng_main_window::Handler())
            handler->GetGlobalModule().Source(commandFile);
    }
}

void NGMainWindow::closeEvent(QCloseEvent* event)
{
    // Closing is the "exit" command: it ends the event loop, and start-up
    // deletes the window afterwards.
    event->ignore();
    if (NGCommandHandler* handler = ng_main_window::Handler())
        handler->GetGlobalModule().Exit(0);
    else
        QCoreApplication::exit(0);
}

namespace ng_main_window
{
// The view widget at the point or holding the widget there; null for none.
XJQAPIViewWidget* ViewWidgetAt(QWidget* window, const QPoint& pos)
{
    // childAt returns the innermost child at the point, which may lie inside a view widget, so the
    // search climbs through the parents until it meets one or reaches the window.
    for (QWidget* w = window->childAt(pos); w && w != window; w = w->parentWidget())
        if (auto* viewWidget = dynamic_cast<XJQAPIViewWidget*>(w))
            return viewWidget;
    return nullptr;
}
} // namespace ng_main_window

bool NGMainWindow::AcceptDrag(const QMimeData* data, const QPoint& pos, bool local)
{
    if (!data)
        return false;
    // Files are welcome anywhere on the window and from other programs, so this comes before the
    // tests of target and origin. Which URLs are local files is sorted out in HandleDrop.
    if (data->hasFormat(QStringLiteral("text/uri-list")))
        return true;
    XJQAPIViewWidget* target = ng_main_window::ViewWidgetAt(this, pos);
    if (!target || !local)
        return false;
    if (NGDragView::CanDecode(data))
        return true;
    // A case needs a view to be shown in, so its target must hold one. A view can also go to an
    // empty viewport.
    return NGDragCase::CanDecode(data) && target->GetView();
}

void NGMainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt gives a drag a source widget only when it began in this program; that is what the local
    // argument means.
    if (AcceptDrag(event->mimeData(), event->pos(), event->source() != nullptr))
        event->acceptProposedAction();
    else
        event->ignore();
}

void NGMainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (AcceptDrag(event->mimeData(), event->pos(), event->source() != nullptr))
        event->acceptProposedAction();
    else
        event->ignore();
}

void NGMainWindow::dropEvent(QDropEvent* event)
{
    if (HandleDrop(event->mimeData(), event->pos(), event->dropAction(),
                   event->source() != nullptr))
        event->acceptProposedAction();
}

bool NGMainWindow::HandleDrop(const QMimeData* data, const QPoint& pos, Qt::DropAction action,
                              bool local)
{
    NGApplication* app = NGGetApplication();
    NGCommandHandler* handler = ng_main_window::Handler();
    if (!app || !handler || !data)
        return false;
    QStringList files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    // A view or case is considered only when the data names no local file.
    if (files.isEmpty())
    {
        XJQAPIViewWidget* target = ng_main_window::ViewWidgetAt(this, pos);
        if (!target || !local)
            return false;
        NGCMView& views = handler->GetViewModule();
        int id = -1;
        XJString name;
        if (NGDragView::Decode(data, &id, &name))
        {
            auto* manager = dynamic_cast<NGViewManager*>(NGGetViewManager());
            // The drag carries just an ID, so the view is looked up again here; one that no longer
            // exists makes the drop fail.
            NGView* view = manager ? manager->GetViewByID(id) : nullptr;
            NGViewports* viewports = GetViewports();
            if (!view || !viewports ||
                !viewports->SetViewOfWidget(view, dynamic_cast<NGAPIViewWidget*>(target)))
                return false;
            viewports->RepaintAll();
            return views.Activate(view->GetTitle(), false) == 256;
        }
        if (NGDragCase::Decode(data, &id, &name))
        {
            XJView* shown = target->GetView();
            // The view under the mouse is made active before the case is set, and the case is left
            // alone when that fails.
            if (!shown || views.Activate(shown->GetTitle(), false) != 256)
                return false;
            views.Activeselect();
            return views.Case(name, false) == 256;
        }
        return false;
    }
    QString first = files.first();
    first.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The first file alone decides. Lower case makes "Run.PXC" count as a command file too; any
    // further files of the drop are then ignored.
    const QString extension = QFileInfo(first).suffix().toLower().trimmed();
    if (extension == QStringLiteral("pxc"))
    {
        const XJString path = ng_main_window::FromQString(first);
        app->SetCurrentDirectory(path);
        return handler->GetGlobalModule().Source(path) > 255;
    }
    // A move opens only the first file, while a copy goes through all of them. Other actions, such
    // as a link, are refused.
    if (action == Qt::MoveAction)
    {
        const XJString path = ng_main_window::FromQString(files.first());
        app->SetCurrentDirectory(path);
        return app->OpenFile(path, 0);
    }
    if (action != Qt::CopyAction)
        return false;
    for (int i = 0; i < files.size(); ++i)
    {
        const XJString path = ng_main_window::FromQString(files[i]);
        app->SetCurrentDirectory(path);
        // Without a project the first file opens one: a file dropped on an
        // empty window should not be ignored.
        const bool opened =
            NGGetProject() ? app->OpenAnalysisFile(path, XJString(""), 0) : app->OpenFile(path, 0);
        // Stops at the first failure. Files opened in earlier rounds are not closed again, so
        // false can also mean that some were opened.
        if (!opened)
            return false;
    }
    return true;
}

NGPropertiesWidget* NGMainWindow::GetPropertiesWidget() const
{
    // Searches all levels of children, because the pane's parent is its dock and not the window
    // itself. Null when there is no such pane.
    return findChild<NGPropertiesWidget*>(QStringLiteral("Objectproperties"));
}
