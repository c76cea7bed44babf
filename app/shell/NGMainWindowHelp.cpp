// The Help menu of the main window, help pages in the help viewer (the page
// of the pane under the mouse pointer when none is named), the about box,
// and the menus that readers offer for the files they opened, which stand
// just before "&Help".
#include "NGMainWindow.h"

#include "NGAboutBox.h"
#include "NGApplication.h"
#include "NGCMDatabase.h"
#include "NGCentralWidget.h"
#include "NGCommandHandler.h"
#include "NGCommandWindow.h"
#include "NGFEMReader.h"
#include "NGGlobals.h"
#include "NGHelpLauncher.h"
#include "NGProjectWorkspace.h"
#include "NGPropertiesWidget.h"
#include "NGSelectionPane.h"
#include "NGUILink.h"
#include "NGViewCase.h"
#include "NGViewCaseManager.h"
#include "NGViewManager.h"

#include "XJOArray.h"
#include "XJODataInterface.h"
#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJOFEMInterface.h"
#include "XJOIdArrays.h"
#include "XJOString.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>

// One reader's menu: its popup and, per entry, the reader's own item
// number beside the entry's menu item id.
class NGReaderMenu
{
  public:
    NGReaderMenu(int interfaceID, QMenu* menu) : m_iInterfaceID(interfaceID), m_pMenu(menu) {}

    // The reader's item number of a menu item id; -1 when the id is not
    // one of this menu's.
    int GetReaderItem(int menuItemID) const
    {
        const int at = m_menuItemIDs.Find(menuItemID, 0, true);
        return at < 0 ? -1 : m_readerItems[at];
    }

    int m_iInterfaceID;
    QMenu* m_pMenu; // a child of the main window
    XJIntArray m_readerItems;
    XJIntArray m_menuItemIDs;
    QList<QAction*> m_entries; // parallel to the arrays
};

namespace ng_main_window_help
{
const char* const kHelpFiles[] = {"assistant",          "index.html",   "CorvexPelta.adp",
                                  "objectclasses.html", "dialogs.html", "commands.html"};

XJString ToXJ(const QString& text)
{
    return XJString(text.toLocal8Bit().constData());
}

QString ToQt(const XJString& text)
{
    return QString::fromLocal8Bit(~text);
}

NGFEMReaderContext ContextOf(XJDatabase* database)
{
    NGFEMReaderContext context;
    context.m_pApplication = NGGetApplication();
    context.m_pDatabase = database;
    return context;
}

XJDatabase* ActiveDatabase()
{
    NGViewCase* viewCase = NGGetActiveViewCase();
    return viewCase ? viewCase->GetDatabase() : nullptr;
}
// F1 in a dialog that has no help action of its own: the dialog's page of
// the help set, when the set has one. A dialog's own F1 action takes the key
// as a shortcut before it arrives here as a key press.
class DialogHelpFilter : public QObject
{
  public:
    explicit DialogHelpFilter(NGMainWindow* window) : QObject(window), m_pWindow(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1 ||
            static_cast<QKeyEvent*>(event)->modifiers() != Qt::NoModifier)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* dialog = widget ? qobject_cast<QDialog*>(widget->window()) : nullptr;
        // The first widget of the press answers it; it stops there.
        if (!dialog)
            return false;
        const QString page = NGDialogHelpPage(dialog);
        const QString folder = ToQt(m_pWindow->GetHelpFolder());
        // With the set incomplete ShowHelp says what is missing; a dialog
        // the set has no page for keeps the key.
        if (m_pWindow->CheckHelpFiles().IsEmpty() && !QFileInfo::exists(folder + page))
            return false;
        m_pWindow->ShowHelp(ToXJ(page));
        return true;
    }

  private:
    NGMainWindow* m_pWindow;
};

// Whether the mouse pointer is over the pane. Qt's under-mouse flag can miss
// a pointer over a view: the view draws in an X child window of its own,
// and the crossings into it do not always reach Qt. The widget at the
// pointer is found from the widgets' places instead.
bool PointerOver(const QWidget* pane)
{
    if (!pane || !pane->isVisible())
        return false;
    const QWidget* at = QApplication::widgetAt(QCursor::pos());
    return at && (at == pane || pane->isAncestorOf(at));
}
} // namespace ng_main_window_help

namespace nmwh = ng_main_window_help;

void NGShowDialogHelp(const QObject* dialog)
{
    const QString page = NGDialogHelpPage(dialog);
    if (NGMainWindow* window = NGGetMainWindow(); window && !page.isEmpty())
        window->ShowHelp(nmwh::ToXJ(page));
}

void NGMainWindow::CreateHelpMenu()
{
    m_pHelpActGrp = new XJQActionGroup(this, "m_pHelpActGrp", false);
    m_pActionHelp = new XJQAction(tr("Corvex Pelta Help"), tr("&Help"), QKeySequence(tr("F1")),
                                  m_pHelpActGrp, "m_pActionHelp");
    m_pActionAbout = new XJQAction(tr("Display about box"), tr("&About"), QKeySequence(),
                                   m_pHelpActGrp, "m_pActionAbout");
    m_pHelpActGrp->addAction(m_pActionHelp);
    m_pHelpActGrp->addAction(m_pActionAbout);
    connect(m_pActionHelp, &QAction::triggered, this, &NGMainWindow::slotHelp);
    connect(m_pActionAbout, &QAction::triggered, this, &NGMainWindow::slotAbout);
    connect(m_pHelpActGrp, &XJQActionGroup::signalRefreshState, this,
            &NGMainWindow::slotRefreshHelpMenu);
    m_pHelpMenu = new XJQPopupMenu(this, "m_pHelpMenu");
    m_pHelpActGrp->addTo(m_pHelpMenu);
    m_pHelpMenu->setTitle(tr("&Help"));
    // F1 works wherever the focus is in the window, menu open or not.
    addActions(m_pHelpActGrp->actions());
    if (qApp)
        qApp->installEventFilter(new nmwh::DialogHelpFilter(this));
}

void NGMainWindow::InsertHelpMenu()
{
    menuBar()->addMenu(m_pHelpMenu);
}

void NGMainWindow::slotRefreshHelpMenu()
{
    m_pActionHelp->setEnabled(true);
    m_pActionAbout->setEnabled(true);
}

void NGMainWindow::slotHelp()
{
    ShowHelp(XJString(""));
}

void NGMainWindow::slotAbout()
{
    const Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    NGAboutBox box(this, "pAboutBox", true, flags);
    box.exec();
}

XJString NGMainWindow::GetHelpFolder() const
{
    NGApplication* app = NGGetApplication();
    const QString program = app ? nmwh::ToQt(app->GetProgramDirectory(false)) : QString("./");
    // Checked and started from the same absolute folder, whatever the
    // working directory is when the viewer starts.
    QString folder = QDir::cleanPath(QDir(program).absoluteFilePath(QStringLiteral("doc")));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return nmwh::ToXJ(folder);
}

XJString NGMainWindow::CheckHelpFiles() const
{
    const XJString folder = GetHelpFolder();
    if (!QFileInfo(nmwh::ToQt(folder)).isDir())
        return XJString::Format(~nmwh::ToXJ(tr("Documentation folder missing!\nTrying: %s")),
                                ~folder);
    for (const char* name : nmwh::kHelpFiles)
    {
        const XJString path = folder + name;
        if (!QFileInfo::exists(nmwh::ToQt(path)))
            return XJString::Format(~nmwh::ToXJ(tr("Documentation file missing!\nTrying: %s")),
                                    ~path);
    }
    return XJString("");
}

XJString NGMainWindow::GetContextHelpPage() const
{
    XJString page;
    if (NGPropertiesWidget* properties = GetPropertiesWidget(); nmwh::PointerOver(properties))
        page = properties->GetHelpPage();
    else if (nmwh::PointerOver(m_pProjectWorkspace))
        page = m_pProjectWorkspace->GetHelpPage();
    else if (nmwh::PointerOver(m_pSelectionPane))
        page = NGSelectionPane::GetHelpPage();
    else if (nmwh::PointerOver(m_pCommandWindow))
        page = NGCommandWindow::GetHelpPage();
    else if (nmwh::PointerOver(m_pCentralWidget))
        page = NGCentralWidget::GetHelpPage();
    if (page.IsEmpty())
        page = "index.html";
    return page;
}

void NGMainWindow::SetHelpLauncher(NGHelpLauncher* launcher)
{
    if (launcher == m_pHelpLauncher)
        return;
    delete m_pHelpLauncher;
    m_pHelpLauncher = launcher;
}

void NGMainWindow::ShowHelp(const XJString& page)
{
    const XJString message = CheckHelpFiles();
    if (!message.IsEmpty())
    {
        if (NGUILink* link = NGGetUILink())
            link->ReportErrorText(message);
        return;
    }
    const XJString name = page.IsBlank() ? GetContextHelpPage() : page;
    if (name.IsEmpty())
        return;
    const QString folder = nmwh::ToQt(GetHelpFolder());
    if (!m_pHelpLauncher)
        m_pHelpLauncher = new NGAssistantLauncher;
    const QStringList arguments{QStringLiteral("-profile"),
                                folder + QStringLiteral("CorvexPelta.adp")};
    if (!m_pHelpLauncher->ShowPage(folder, arguments, nmwh::ToQt(name)))
        if (NGUILink* link = NGGetUILink())
            link->ReportErrorText(
                XJString::Format(~nmwh::ToXJ(tr("The help viewer could not show %s")), ~name));
}

NGFEMReader* NGMainWindow::GetReaderOfActiveCase(int interfaceID) const
{
    XJDatabase* database = nmwh::ActiveDatabase();
    XJDataInterface* face = database ? database->GetInterface() : nullptr;
    if (!face || face->GetKindID() != interfaceID)
        return nullptr;
    return NGGetFEMReader(database);
}

void NGMainWindow::CreateReaderMenus()
{
    XJDataManager* manager = NGGetDataManager();
    XJDataInterfaceDirectory* directory = manager ? manager->GetInterfaceDirectory() : nullptr;
    if (!directory)
        return;
    for (int i = 0; i < directory->GetNumInterfaces(); ++i)
    {
        auto* fem = dynamic_cast<XJDataFEMInterface*>(directory->GetInterface(i));
        const int id = fem ? fem->GetKindID() : 0;
        if (id < 1000 || id > 1999)
            continue;
        XJFEMReader* base = fem->GetReader();
        auto* reader = base && base->GetReaderLevel() == NGFEMReader::kReaderKind
                           ? dynamic_cast<NGFEMReader*>(base)
                           : nullptr;
        if (reader && reader->HasReaderMenu())
            CreateReaderMenu(reader, id);
    }
}

void NGMainWindow::CreateReaderMenu(NGFEMReader* reader, int interfaceID)
{
    XJString title;
    XJIdNameArray items;
    if (!reader || !reader->GetReaderMenu(title, items))
        return;
    auto* menu = new XJQPopupMenu(this);
    menu->setTitle(nmwh::ToQt(title));
    auto* record = new NGReaderMenu(interfaceID, menu);
    for (int i = 0; i < items.GetNumItems(); ++i)
    {
        const int item = items.GetId(i);
        QAction* entry = nullptr;
        int menuItemID = -1;
        if (item < 0)
            entry = menu->addSeparator();
        else
        {
            menuItemID = m_iNextReaderMenuItemID++;
            entry = menu->addAction(nmwh::ToQt(*items.GetName(i)));
            entry->setData(menuItemID);
        }
        record->m_readerItems.Add(item);
        record->m_menuItemIDs.Add(menuItemID);
        record->m_entries.append(entry);
    }
    connect(menu, &QMenu::triggered, this,
            [this](QAction* action)
            {
                if (action && action->data().isValid())
                    slotReaderMenuActivated(action->data().toInt());
            });
    connect(menu, &QMenu::aboutToShow, this, &NGMainWindow::slotReaderMenuActivated_R);
    m_readerMenus.append(record);
    // Each reader menu goes where "&Help" was when the menus were built,
    // so a later one stands to the left of the earlier ones.
    QAction* before = m_readerMenus.size() > 1
                          ? m_readerMenus[m_readerMenus.size() - 2]->m_pMenu->menuAction()
                          : (m_pHelpMenu ? m_pHelpMenu->menuAction() : nullptr);
    if (before && menuBar()->actions().contains(before))
        menuBar()->insertMenu(before, menu);
    else
        menuBar()->addMenu(menu);
}

void NGMainWindow::DeleteReaderMenus()
{
    // The popups are the window's children; only the records go here.
    qDeleteAll(m_readerMenus);
    m_readerMenus.clear();
}

void NGMainWindow::slotReaderMenuActivated_R()
{
    for (NGReaderMenu* record : m_readerMenus)
    {
        NGFEMReader* reader = GetReaderOfActiveCase(record->m_iInterfaceID);
        const NGFEMReaderContext context = nmwh::ContextOf(nmwh::ActiveDatabase());
        for (int i = 0; i < record->m_entries.size(); ++i)
        {
            QAction* entry = record->m_entries[i];
            if (entry->isSeparator())
                continue;
            unsigned char state = 0;
            if (reader)
                reader->GetMenuItemState(record->m_readerItems[i], state, context);
            else
                state = NGFEMReader::kItemDisabled;
            // Only a checked entry shows a check mark.
            const bool checked = reader && NGFEMReader::IsItemChecked(state);
            entry->setCheckable(checked);
            entry->setChecked(checked);
            entry->setEnabled(reader && NGFEMReader::IsItemEnabled(state));
        }
    }
}

void NGMainWindow::slotReaderMenuActivated(int id)
{
    NGReaderMenu* record = nullptr;
    int item = -1;
    for (NGReaderMenu* candidate : m_readerMenus)
    {
        item = candidate->GetReaderItem(id);
        if (item >= 0)
        {
            record = candidate;
            break;
        }
    }
    if (!record)
        return;
    NGFEMReader* reader = GetReaderOfActiveCase(record->m_iInterfaceID);
    if (!reader)
        return;
    XJDatabase* database = nmwh::ActiveDatabase();
    NGFEMReaderActionResult result;
    const bool ok = reader->MenuItemActivated(item, nmwh::ContextOf(database), result);
    ApplyReaderResult(database, ok, result);
}
