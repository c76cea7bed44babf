/*
 * Shows the objects of one case and turns clicks, edits and menu entries into calls on the part,
 * set, plot and trace modules or into command lines. The case is held by id only and looked up
 * again at each use, and Refresh takes the manager from it before the base rebuilds the rows. A
 * selection made in the tree is written into the object class, and most actions then work on that
 * model selection rather than on the clicked row. Menus are built for the moment they open, so
 * their texts and enabled states follow the counts read then, while the actions test the command
 * handler again when they run.
 */
#include "NGListViewViewcaseObjects.h"

#include "NGCMParticleTrace.h"
#include "NGCMPart.h"
#include "NGCMPlot.h"
#include "NGCMSet.h"
#include "NGGlobals.h"
#include "NGMainWindowStartup.h"
#include "NGPropertiesWidget.h"
#include "NGObjectClass.h"
#include "NGPropVal.h"
#include "NGPropertiesObject.h"
#include "NGSelectRangeDialog.h"
#include "NGUILink.h"
#include "NGViewCase.h"
#include "NGViewCaseOCManager.h"
#include "NGViewManager.h"

#include "XJOCommandHandlerBase.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODatabase.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSetManager.h"
#include "XJOSelection.h"
#include "XJOStringArray.h"

#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace ng_list_view_viewcase_objects
{
QString TreeToQ(const XJString& text)
{
    return QString::fromUtf8(~text);
}

XJString TreeFromQ(const QString& text)
{
    return XJString(text.toUtf8().constData());
}

// Doubles as the test for PartModule and SetModule: code that uses either one first checks that
// this is not null.
XJCommandHandlerBase* TreeHandler()
{
    return NGGetCommandHandlerBase();
}
// Both there exactly when the handler is.
NGCMPart* PartModule()
{
    return NGGetPartModule();
}
NGCMSet* SetModule()
{
    return NGGetSetModule();
}

// Singular when exactly one, plural otherwise (also for none).
QString TreePick(int n, const char* one, const char* many)
{
    return NGListViewViewcaseObjects::tr(n == 1 ? one : many);
}

// The icon of the result rows, drawn at the tree's font height.
QIcon TreeResultIcon(int height, const QColor& a, const QColor& b)
{
    // Two bars side by side with a thin margin. For a height of 16 the left bar covers x 1 to 7
    // and the right one x 8 to 14, both 14 pixels high. The lower limit of 8 keeps the bars from
    // vanishing with a tiny font.
    const int h = height > 8 ? height : 8;
    QPixmap pixmap(h, h);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(1, 1, h / 2 - 1, h - 2, a);
    painter.fillRect(h / 2, 1, h / 2 - 1, h - 2, b);
    // Painting has to end before the pixmap is handed to the icon.
    painter.end();
    return QIcon(pixmap);
}

// Selected objects' names in the order of the class's selection.
XJStringArray TreeSelectedNames(NGObjectClass* objectClass)
{
    // The names are copied out before any command runs, because commands can change the selection
    // or remove objects, and a walk by index would then skip some. A null class gives an empty
    // list.
    XJStringArray names;
    for (int i = objectClass ? objectClass->FindNextSelectedObject(0) : -1; i >= 0;
         i = objectClass->FindNextSelectedObject(i + 1))
        names.Add(objectClass->GetPropertiesObject(i)->GetName());
    return names;
}

// Holds the wait cursor for the length of a scope, so it is restored on each way out. Declare it
// after a dialog has closed, as the callers here do, or the dialog would open under the wait
// cursor.
class TreeWaitCursor
{
  public:
    TreeWaitCursor()
    {
        if (NGUILink* link = NGGetUILink())
            link->SetWaitCursor();
    }
    ~TreeWaitCursor()
    {
        if (NGUILink* link = NGGetUILink())
            link->RestoreCursor();
    }
};

void TreeRunLine(const char* line)
{
    if (XJCommandHandlerBase* handler = TreeHandler())
    {
        XJString text(line);
        handler->ExecuteCommandLine(text);
    }
}
} // namespace ng_list_view_viewcase_objects

namespace nlvvo = ng_list_view_viewcase_objects;

// A database id of -1 stands for "nothing shown yet", so the first refresh sees the case's
// database as a change and starts from an empty tree.
NGListViewViewcaseObjects::NGListViewViewcaseObjects(int viewCaseID, QWidget* parent,
                                                     const char* name)
    : NGListViewObjectsBase(parent, name), m_iViewCaseID(viewCaseID), m_iDatabaseID(-1)
{
    connect(this, &QTreeWidget::itemSelectionChanged, this,
            &NGListViewViewcaseObjects::slotSelectionChanged);
    connect(this, &NGListView::contextMenuRequested, this,
            &NGListViewViewcaseObjects::slotContextMenuRequested);
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { slotDoubleClicked(item); });
    connect(this, &NGListView::returnPressed, this, &NGListViewViewcaseObjects::slotReturnPressed);
    // An edit in place ends in a changed text; rows the refresh fills carry
    // the model's name already, so only the user's edits differ from it.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        slotItemRenamed(item, column, item->text(column));
    });
}

NGListViewViewcaseObjects::~NGListViewViewcaseObjects() = default;

// Null when there is no frame set manager, when the id is gone, or when the frame set with that id
// is not an NGViewCase. Callers have to test the result each time and should not keep it.
NGViewCase* NGListViewViewcaseObjects::FindCase() const
{
    XJFrameSetManager* manager = NGGetFrameSetManager();
    return manager ? dynamic_cast<NGViewCase*>(manager->FindFrameSet(m_iViewCaseID)) : nullptr;
}

bool NGListViewViewcaseObjects::ManagerIsCurrent() const
{
    const NGViewCase* viewCase = FindCase();
    // Only the two addresses are compared and nothing is read through m_pManager, so the test also
    // works after that manager has been destroyed.
    return viewCase && viewCase->GetOCManager() == m_pManager;
}

void NGListViewViewcaseObjects::Refresh()
{
    // Rows cleared here are no deselection by the user (see the base), and
    // the manager is the case's own before any row goes.
    const QSignalBlocker hold(this);
    NGViewCase* viewCase = FindCase();
    SetObjectClassManager(viewCase ? viewCase->GetOCManager() : nullptr);
    // Rows of another database must never stay.
    if (!viewCase || viewCase->GetDatabaseID() != m_iDatabaseID)
        clear();
    // Stored after the comparison above. When the case moves from database 3 to 5, the ids differ,
    // the rows are cleared and 5 is kept. Without the clearing the base would reuse rows by id
    // alone, and an id from the old database could match an unrelated object of the new one.
    m_iDatabaseID = viewCase ? viewCase->GetDatabaseID() : -1;
    NGListViewObjectsBase::Refresh();
}

// Forces the next refresh to drop all rows even if the case still reports the same database id,
// for content that changed under an unchanged id.
void NGListViewViewcaseObjects::ResetDatabase()
{
    m_iDatabaseID = -1;
    RequestRefresh();
}

// Sets the row's look from the model at each refresh. Rows are reused, so each state has to be
// written in both directions: an icon is replaced by an empty one, and a style bit is cleared as
// well as set.
void NGListViewViewcaseObjects::UpdateItem(NGObjectClass* objectClass, NGPropertiesObject* object,
                                           NGListViewItem* item)
{
    const int height = fontMetrics().height();
    switch (objectClass->GetTypeID())
    {
    case 1:
    {
        // A result row is matched by its id against the case's fringe and contour results. If both
        // are 12, row 12 gets the red and black icon; if only the contours are 12, it gets the all
        // black one.
        NGViewCase* viewCase = FindCase();
        const bool fringes = viewCase && viewCase->GetFringeResultID() == item->GetID();
        const bool contours = viewCase && viewCase->GetContourResultID() == item->GetID();
        if (fringes && contours)
            item->setIcon(0, nlvvo::TreeResultIcon(height, QColor(230, 60, 40), QColor(20, 20, 20)));
        else if (contours)
            item->setIcon(0, nlvvo::TreeResultIcon(height, QColor(20, 20, 20), QColor(20, 20, 20)));
        else if (fringes)
            item->setIcon(0, nlvvo::TreeResultIcon(height, QColor(40, 80, 230), QColor(230, 60, 40)));
        else
            item->setIcon(0, QIcon());
        break;
    }
    case 2:
        item->setIcon(0, nlvvo::TreeResultIcon(height, QColor(230, 40, 40), QColor(200, 200, 200)));
        break;
    case 4:
        item->setIcon(0, nlvvo::TreeResultIcon(height, QColor(40, 180, 60), QColor(40, 180, 60)));
        break;
    case 8:
    case 16:
    {
        // The visibility is kept under value 50 for type 8 and under value 100 for type 16. An
        // object without the value counts as visible.
        const NGPropVal* visible = object->FindValue(objectClass->GetTypeID() == 8 ? 50 : 100);
        const bool hidden = visible && !visible->GetBool();
        const int flags = item->GetStyleFlags();
        // Only bit 4 changes and the other style bits stay: flags 1 become 5 for a hidden object,
        // and 5 goes back to 1 when it is shown again.
        item->SetStyleFlags(hidden ? flags | 4 : flags & ~4);
        break;
    }
    default:
        break;
    }
}

// Carries the user's selection into the model. The current item decides the group, the rows of
// other groups are deselected, and the ids left in that group become the class's selection.
// Multiple selection therefore works within one class only.
void NGListViewViewcaseObjects::slotSelectionChanged()
{
    if (!NGGetProject() || !Manager())
        return;
    QTreeWidgetItem* current = currentItem();
    if (!current)
        return;
    QTreeWidgetItem* group = GetTopLevelParent(current);
    if (!group)
        group = current;
    NGObjectClass* objectClass = GetGroupClass(group);
    if (!objectClass)
        return;
    {
        // Deselecting rows would emit the selection signal again and re-enter this slot halfway
        // through.
        const QSignalBlocker block(this);
        DeselectOutside(group);
    }
    viewport()->update();
    // An empty list is passed on too, so that deselecting the last row also reaches the model.
    XJIntArray ids;
    GetSelectedIDs(group, &ids);
    objectClass->SetSelectedObjectIDs(ids);
}

// The item only decides which module is called; the swap itself applies to everything selected in
// that module's class. It relies on slotSelectionChanged having passed the selection on already.
// Rows of types other than 8 and 16 do nothing.
void NGListViewViewcaseObjects::slotDoubleClicked(QTreeWidgetItem* item)
{
    int type = 0;
    if (!item || !item->parent() || !GetPropertiesObject(item, &type) || !nlvvo::TreeHandler())
        return;
    if (type == 16)
        nlvvo::SetModule()->SwapvisibilitySelected();
    else if (type == 8)
        nlvvo::PartModule()->SwapvisibilitySelected();
}

void NGListViewViewcaseObjects::slotReturnPressed(QTreeWidgetItem* item)
{
    slotDoubleClicked(item);
}

void NGListViewViewcaseObjects::slotItemRenamed(QTreeWidgetItem* item, int column,
                                                const QString& text)
{
    if (!item || !item->parent() || column != 0)
        return;
    NGListViewItem* row = Item(item);
    NGObjectClass* objectClass = GetGroupClass(item);
    NGPropertiesObject* object = GetPropertiesObject(item);
    // A text equal to the model's name ends here. This matters because itemChanged also reports
    // changes of icon and flags, which are no renaming.
    if (!row || !objectClass || !object || nlvvo::TreeToQ(object->GetName()) == text)
        return;
    // RenameObjects gets nothing but the new text, so the edited object is first made the only
    // selected one of its class.
    XJIntArray ids;
    ids.Add(row->GetID());
    objectClass->SetSelectedObjectIDs(ids);
    objectClass->RenameObjects(nlvvo::TreeFromQ(text));
    // The row shows the model's name again at the next refresh.
    RequestRefresh();
}

// -- menus ---------------------------------------------------------------------

void NGListViewViewcaseObjects::slotContextMenuRequested(QTreeWidgetItem* item, const QPoint& pos,
                                                         int column)
{
    QMenu* menu = CreateContextMenu(item, column);
    if (!menu)
        return;
    QAction* chosen = ExecMenu(menu, pos);
    // Runs before the menu is deleted, because the chosen action comes from that menu. The
    // registered callbacks are cleared last, when nothing can call them any more.
    RunMenuAction(chosen);
    delete menu;
    ClearMenuActions();
}

// Builds the menu without showing it; the caller deletes it and then clears the menu actions. A
// group row gets entries for the whole class, an object row gets entries for the selection, and
// rows deeper than that get no menu.
QMenu* NGListViewViewcaseObjects::CreateContextMenu(QTreeWidgetItem* item, int column)
{
    ClearMenuActions();
    NGListViewItem* row = Item(item);
    if (!row || row->GetDepth() > 1 || !Manager())
        return nullptr;
    NGObjectClass* objectClass = GetGroupClass(row);
    if (!objectClass)
        return nullptr;
    const int type = objectClass->GetTypeID();
    QMenu* menu = new QMenu(this);
    if (!row->parent())
        FillGroupMenu(menu, type);
    else if (type == 8)
        FillPartMenu(menu, objectClass, row, column);
    else if (type == 16)
        FillSetMenu(menu, objectClass, row, column);
    else if (type > 16)
        FillDeleteMenu(menu, objectClass, row, column);
    // Types without entries end up here, for example type 2: it has no case in FillGroupMenu and
    // no branch for its object rows. Null spares the caller from opening an empty popup.
    if (menu->actions().isEmpty())
    {
        delete menu;
        ClearMenuActions();
        return nullptr;
    }
    return menu;
}

// Only opens the editor in the row. The new text comes back through itemChanged to
// slotItemRenamed, which does the renaming in the model.
void NGListViewViewcaseObjects::AddRename(QMenu* menu, int n, QTreeWidgetItem* item, int column)
{
    QAction* rename = AddAction(menu, tr("Rename"), [this, item, column] {
        // The base sets this flag only for classes that allow renaming, and Qt refuses to edit a
        // row without it.
        if (item->flags() & Qt::ItemIsEditable)
            editItem(item, column);
    });
    // One name can go to one object only, and a second editor must not be opened while one is
    // active.
    rename->setEnabled(n == 1 && state() != QAbstractItemView::EditingState);
}

// The class must not be null, since its state is read at once to set the check mark.
// CreateContextMenu has already found the class by the time the group menu is filled.
void NGListViewViewcaseObjects::AddSortEntry(QMenu* menu, NGObjectClass* objectClass,
                                             const QString& text)
{
    QAction* sort = AddAction(menu, text, [this, objectClass] {
        objectClass->SetSortedDisplay(!objectClass->IsSortedDisplay());
        // The tree is reordered at once and does not wait for a paint. UpdateObjectItems has to
        // run first, as it writes the new sort keys that SortBySortKey then moves the rows by.
        UpdateObjectItems();
        SortBySortKey();
        // The properties pane lists the objects too and is filled again to follow the new order.
        if (NGPropertiesWidget* pane = NGGetPropertiesWidget())
            pane->FillObjectList();
    });
    sort->setCheckable(true);
    sort->setChecked(objectClass->IsSortedDisplay());
    sort->setEnabled(objectClass->GetNumPropertiesObjects() >= 2);
}

void NGListViewViewcaseObjects::FillGroupMenu(QMenu* menu, int type)
{
    NGObjectClass* objectClass = Manager() ? Manager()->FindByType(type) : nullptr;
    // Entries that act on all objects are disabled when this is 0, while the "New" entries stay
    // available for an empty class.
    const int count = objectClass ? objectClass->GetNumPropertiesObjects() : 0;
    switch (type)
    {
    case 8:
    {
        // The handler is tested inside the action, at the time it runs, because the module may be
        // used only while the handler exists. The same holds for the other entries that call a
        // module.
        AddAction(menu, tr("Show All Parts"), [] {
            if (nlvvo::TreeHandler())
                nlvvo::PartModule()->Showall();
        })->setEnabled(count > 0);
        AddAction(menu, tr("Hide All Parts"), [] {
            if (nlvvo::TreeHandler())
                nlvvo::PartModule()->Hideall();
        })->setEnabled(count > 0);
        AddAction(menu, tr("Swap Visibility On All Parts"), [] {
            if (nlvvo::TreeHandler())
                nlvvo::PartModule()->SwapvisibilityAll();
        })->setEnabled(count > 0);
        menu->addSeparator();
        AddSortEntry(menu, objectClass, tr("Sort Parts By Name"));
        break;
    }
    case 16:
        AddAction(menu, tr("New Set"), [] {
            if (nlvvo::TreeHandler())
                nlvvo::SetModule()->New(XJString(""));
        });
        menu->addSeparator();
        AddAction(menu, tr("Show All Sets"), [] {
            if (nlvvo::TreeHandler())
                nlvvo::SetModule()->Showall();
        })->setEnabled(count > 0);
        AddAction(menu, tr("Hide All Sets"), [] {
            if (nlvvo::TreeHandler())
                nlvvo::SetModule()->Hideall();
        })->setEnabled(count > 0);
        AddAction(menu, tr("Swap Visibility On All Sets"), [] {
            if (nlvvo::TreeHandler())
                nlvvo::SetModule()->SwapvisibilityAll();
        })->setEnabled(count > 0);
        menu->addSeparator();
        AddSortEntry(menu, objectClass, tr("Sort Sets By Name"));
        break;
    case 32:
        AddAction(menu, tr("New Cutting Plane"), [] { nlvvo::TreeRunLine("cutplane new"); });
        break;
    case 64:
        AddAction(menu, tr("New Iso Surface"), [] { nlvvo::TreeRunLine("isosurface new"); });
        break;
    case 8192:
        AddAction(menu, tr("New Iso Volume"), [] { nlvvo::TreeRunLine("isovolume new"); });
        break;
    case 128:
        AddAction(menu, tr("New Note"), [] { nlvvo::TreeRunLine("annotation new \"\", note"); });
        AddAction(menu, tr("New Distance"), [] { nlvvo::TreeRunLine("annotation new \"\", distance"); });
        AddAction(menu, tr("New Angle"), [] { nlvvo::TreeRunLine("annotation new \"\", angle"); });
        break;
    case 4096:
        // The handler takes the blank name the command line refuses.
        AddAction(menu, tr("New Single Particle Trace"), [] {
            // The second argument, 1 here and 4 for the box below, matches the subtypes by which
            // FillDeleteMenu tells single traces and boxes apart.
            if (NGCMParticleTrace* traces = NGGetParticleTraceModule())
                traces->New(XJString(), 1);
        });
        AddAction(menu, tr("New Particle Trace Box"), [] {
            if (NGCMParticleTrace* traces = NGGetParticleTraceModule())
                traces->New(XJString(), 4);
        });
        break;
    default:
        break;
    }
}

// The counts n and s are taken while the menu is built and decide wording and enabled state only.
// The actions read the selection again when they run.
void NGListViewViewcaseObjects::FillPartMenu(QMenu* menu, NGObjectClass* parts,
                                             QTreeWidgetItem* item, int column)
{
    const int n = parts->GetNumSelectedObjects();
    NGObjectClass* sets = Manager() ? Manager()->FindByType(16) : nullptr;
    const int s = sets ? sets->GetNumPropertiesObjects() : 0;
    AddAction(menu,
              nlvvo::TreePick(n, "Add Selected Part To New Set", "Add Selected Parts To New Set"),
              [parts, sets] {
                  if (!sets || !nlvvo::TreeHandler())
                      return;
                  // The unique name is worked out before the set is made, since the Addpart calls
                  // below need it to address the new set.
                  const XJString name = sets->GetUniqueObjectName(NGTr("Set"));
                  if (name.IsBlank())
                      return;
                  // Selecting the new set clears the part selection: take
                  // the parts' names first.
                  const XJStringArray names = nlvvo::TreeSelectedNames(parts);
                  nlvvo::SetModule()->New(name);
                  nlvvo::TreeWaitCursor wait;
                  for (int i = 0; i < names.GetNumItems(); ++i)
                      nlvvo::SetModule()->Addpart(name, names[i]);
              })
        ->setEnabled(n > 0);
    // Shared by the two entries below, which keep their own copies of it because they run after
    // this function has returned. The set is asked for first; a cancelled dialog or a missing
    // handler stops it before any part is touched. The handler is tested after the dialog, as it
    // may have gone while the dialog was open.
    auto partsToChosenSet = [this, parts](const char* label, bool add) {
        const QString chosen = ChooseSet(tr(label));
        if (chosen.isEmpty() || !nlvvo::TreeHandler())
            return;
        nlvvo::TreeWaitCursor wait;
        const XJString set = nlvvo::TreeFromQ(chosen);
        const XJStringArray names = nlvvo::TreeSelectedNames(parts);
        for (int i = 0; i < names.GetNumItems(); ++i)
            if (add)
                nlvvo::SetModule()->Addpart(set, names[i]);
            else
                nlvvo::SetModule()->Removepart(set, names[i]);
    };
    AddAction(menu,
              nlvvo::TreePick(n, "Add Selected Part To Existing Set...", "Add Selected Parts To Existing Set..."),
              [partsToChosenSet] { partsToChosenSet("Select Set to add into:", true); })
        ->setEnabled(n > 0 && s > 0);
    AddAction(menu, nlvvo::TreePick(n, "Remove Selected Part From Set...", "Remove Selected Parts From Set..."),
              [partsToChosenSet] { partsToChosenSet("Select Set to remove from:", false); })
        ->setEnabled(n > 0 && s > 0);
    menu->addSeparator();
    AddAction(menu, nlvvo::TreePick(n, "Show Selected Part Only", "Show Selected Parts Only"), [] {
        if (nlvvo::TreeHandler())
            nlvvo::PartModule()->Showselectedonly();
    })->setEnabled(n > 0);
    AddAction(menu, nlvvo::TreePick(n, "Show All except Selected Part", "Show All except Selected Parts"), [] {
        if (nlvvo::TreeHandler())
            nlvvo::PartModule()->Showallexceptselected();
    })->setEnabled(n > 0);
    AddAction(menu,
              nlvvo::TreePick(n, "Swap Visibility On Selected Part", "Swap Visibility On Selected Parts"), [] {
                  if (nlvvo::TreeHandler())
                      nlvvo::PartModule()->SwapvisibilitySelected();
              })->setEnabled(n > 0);
    menu->addSeparator();
    // Only a FORGE analysis names a plot file for a part.
    const NGViewCase* active = NGGetActiveViewCase();
    const XJString plotFile = active ? active->GetSelectedPartPlotFile() : XJString();
    if (!plotFile.IsBlank())
    {
        // The path is in the system's encoding and not UTF-8 like the object names. Only the file
        // name is shown: "run1/part3.xjf" gives the label Create 2D plot for part ("part3.xjf"),
        // while the action keeps the full path.
        const QString name = QFileInfo(QString::fromLocal8Bit(~plotFile)).fileName();
        AddAction(menu, tr("Create 2D plot for part") + QStringLiteral(" (\"%1\")").arg(name),
                  [plotFile] {
                      if (NGCMPlot* plots = NGGetPlotModule())
                          plots->Newxjf(plotFile);
                  });
        menu->addSeparator();
    }
    AddRename(menu, n, item, column);
}

void NGListViewViewcaseObjects::FillSetMenu(QMenu* menu, NGObjectClass* sets, QTreeWidgetItem* item,
                                            int column)
{
    const int n = sets->GetNumSelectedObjects();
    NGViewCase* active = NGGetActiveViewCase();
    XJSelectionManager* selection = active ? active->GetSelectionManager() : nullptr;
    // Counts the selected items of the active case only when they are of type 4. With any other
    // type the count is 0, which disables the two entries that add or remove selected elements.
    const int e = selection && selection->GetItemType() == 4 ? selection->GetNumItems() : 0;
    AddAction(menu, nlvvo::TreePick(n, "Delete Set", "Delete Sets"), [sets] {
        if (!nlvvo::TreeHandler())
            return;
        nlvvo::TreeWaitCursor wait;
        // Each deletion shortens the class's list, so the loop goes over names taken beforehand
        // and not over positions that shift.
        const XJStringArray names = nlvvo::TreeSelectedNames(sets);
        for (int i = 0; i < names.GetNumItems(); ++i)
            nlvvo::SetModule()->Delete(names[i], false);
    })->setEnabled(n > 0);
    AddAction(menu, nlvvo::TreePick(n, "Clear Set", "Clear Sets"), [] {
        nlvvo::TreeWaitCursor wait;
        if (nlvvo::TreeHandler())
            nlvvo::SetModule()->Clear();
    })->setEnabled(n > 0);
    menu->addSeparator();
    const QString elements = e == 1 ? tr("Element") : tr("Elements");
    const QString setWord = n == 1 ? tr("Set") : tr("Sets");
    AddAction(menu, tr("Add Selected %1 To %2").arg(elements, setWord), [] {
        nlvvo::TreeWaitCursor wait;
        if (nlvvo::TreeHandler())
            nlvvo::SetModule()->Addelements();
    })->setEnabled(e > 0 && n > 0);
    AddAction(menu, tr("Remove Selected %1 From %2").arg(elements, setWord), [] {
        nlvvo::TreeWaitCursor wait;
        if (nlvvo::TreeHandler())
            nlvvo::SetModule()->Removeelements();
    })->setEnabled(e > 0 && n > 0);
    AddAction(menu,
              nlvvo::TreePick(n, "Add Elements From Given Region To Set...",
                   "Add Elements From Given Region To Sets..."),
              [] {
                  // This only switches the pick mode of the views; the entry itself changes no
                  // set.
                  if (NGViewManager* views = NGGetAppViewManager())
                      views->SetPickMode(NGViewManager::kPickAddBand);
              })
        ->setEnabled(n > 0);
    AddAction(menu,
              nlvvo::TreePick(n, "Remove Elements From Given Region from Set...",
                   "Remove Elements From Given Region From Sets..."),
              [] {
                  if (NGViewManager* views = NGGetAppViewManager())
                      views->SetPickMode(NGViewManager::kPickRemoveBand);
              })
        ->setEnabled(n > 0);
    AddAction(menu, nlvvo::TreePick(n, "Add All Elements In View To Set", "Add All Elements In View To Sets"),
              [] {
                  nlvvo::TreeWaitCursor wait;
                  if (nlvvo::TreeHandler())
                      nlvvo::SetModule()->Addallinview();
              })
        ->setEnabled(n > 0);
    AddAction(menu,
              nlvvo::TreePick(n, "Remove All Elements In View From Set", "Remove All Elements In View From Sets"),
              [] {
                  nlvvo::TreeWaitCursor wait;
                  if (nlvvo::TreeHandler())
                      nlvvo::SetModule()->Removeallinview();
              })
        ->setEnabled(n > 0);
    menu->addSeparator();
    // The name of the active case's fringes scalar in this case's database.
    QString fringe;
    // The fringe id comes from the active case, but the name is looked up in the database of this
    // tree's case. The name stays empty if no case is active, if this case has no database or
    // metadata, or if no scalar has that id.
    NGViewCase* own = FindCase();
    XJDatabase* database = own ? own->GetDatabase() : nullptr;
    XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    const int fringeID = active ? active->GetFringeResultID() : -1;
    for (int i = 0; meta && fringeID >= 0 && i < meta->m_apScalarInfo.GetNumItems(); ++i)
        if (meta->m_apScalarInfo[i] && meta->m_apScalarInfo[i]->GetID() == fringeID)
            fringe = nlvvo::TreeToQ(meta->m_apScalarInfo[i]->GetName());
    const bool known = !fringe.isEmpty();
    const QString quote = known ? QStringLiteral("\"") : QString();
    const QString shown = known ? fringe : tr("Scalar");
    const QString sets1 = n == 1 ? tr("Set...") : tr("Sets...");
    // Keeps its own copies of the count and the name for the dialog's texts, because it runs after
    // the menu function has ended. No command is sent if the dialog is cancelled or one of its two
    // numbers cannot be read.
    auto scalarRegion = [this, n, fringe](bool add) {
        float from = 0.0f;
        float to = 0.0f;
        if (!ChooseScalarRange(add, n, fringe, from, to) || !nlvvo::TreeHandler())
            return;
        nlvvo::TreeWaitCursor wait;
        if (add)
            nlvvo::SetModule()->Addelementsinscalarregion(from, to);
        else
            nlvvo::SetModule()->Removeelementsinscalarregion(from, to);
    };
    // With the fringes "Stress" and one set selected this reads: Add Elements From "Stress" To
    // Set... Without a known name it is the unquoted word Scalar, and the entry is disabled. All
    // parts go into a single arg() call, so a percent sign in a scalar's name is not taken for a
    // place marker.
    AddAction(menu,
              QString("%1 %2%3%4 %5 %6")
                  .arg(tr("Add Elements From"), quote, shown, quote, tr("To"), sets1),
              [scalarRegion] { scalarRegion(true); })
        ->setEnabled(n > 0 && known);
    AddAction(menu,
              QString("%1 %2%3%4 %5 %6")
                  .arg(tr("Remove Elements From"), quote, shown, quote, tr("From"), sets1),
              [scalarRegion] { scalarRegion(false); })
        ->setEnabled(n > 0 && known);
    menu->addSeparator();
    AddAction(menu, nlvvo::TreePick(n, "Show Selected Set Only", "Show Selected Sets Only"), [] {
        if (nlvvo::TreeHandler())
            nlvvo::SetModule()->Showselectedonly();
    })->setEnabled(n > 0);
    AddAction(menu, nlvvo::TreePick(n, "Show All Except Selected Set", "Show All Except Selected Sets"), [] {
        if (nlvvo::TreeHandler())
            nlvvo::SetModule()->Showallexceptselected();
    })->setEnabled(n > 0);
    AddAction(menu, nlvvo::TreePick(n, "Swap Visibility On Selected Set", "Swap Visibility On Selected Sets"),
              [] {
                  if (nlvvo::TreeHandler())
                      nlvvo::SetModule()->SwapvisibilitySelected();
              })
        ->setEnabled(n > 0);
    menu->addSeparator();
    AddRename(menu, n, item, column);
}

// Chooses the text and the command by class type, and one shared action then sends the command for
// each selected object. A new deletable type needs a case here as well as a type above 16 to be
// reached from CreateContextMenu.
void NGListViewViewcaseObjects::FillDeleteMenu(QMenu* menu, NGObjectClass* objectClass,
                                               QTreeWidgetItem* item, int column)
{
    const int n = objectClass->GetNumSelectedObjects();
    QString text;
    const char* command = nullptr;
    bool enabled = n > 0;
    switch (objectClass->GetTypeID())
    {
    case 32:
        text = nlvvo::TreePick(n, "Delete Cutting Plane", "Delete Cutting Planes");
        command = "cutplane delete";
        break;
    case 64:
        text = nlvvo::TreePick(n, "Delete Iso Surface", "Delete Iso Surfaces");
        command = "isosurface delete";
        break;
    case 8192:
        text = tr("Delete Iso Volumes");
        command = "isovolume delete";
        break;
    case 128:
        text = nlvvo::TreePick(n, "Delete Annotation", "Delete Annotations");
        command = "annotation delete";
        break;
    case 4096:
    {
        // Collects the subtypes of the selected traces as bits, so that a specific text appears
        // only for a uniform selection. Two boxes (subtype 4) give 16 and the box text; a single
        // trace with a box gives 2 + 16 = 18 and the general text.
        int subtypes = 0;
        for (int i = objectClass->FindNextSelectedObject(0); i >= 0;
             i = objectClass->FindNextSelectedObject(i + 1))
            subtypes |= 1 << objectClass->GetPropertiesObject(i)->GetClassSubType();
        if (subtypes == (1 << 1))
            text = nlvvo::TreePick(n, "Delete Single Particle Trace", "Delete Single Particle Traces");
        else if (subtypes == (1 << 2))
            text = nlvvo::TreePick(n, "Delete Particle Trace Rectangle", "Delete Particle Trace Rectangles");
        else if (subtypes == (1 << 4))
            text = nlvvo::TreePick(n, "Delete Particle Trace Box", "Delete Particle Trace Boxes");
        else
            text = nlvvo::TreePick(n, "Delete Particle Trace", "Delete Particle Traces");
        command = "particletrace delete";
        enabled = true;
        break;
    }
    default:
        // Leaves the menu without entries, which CreateContextMenu turns into null.
        return;
    }
    // The action may keep the bare command pointer because it points to a string literal, which
    // lives as long as the program.
    AddAction(menu, text, [objectClass, command] {
        nlvvo::TreeWaitCursor wait;
        const XJStringArray names = nlvvo::TreeSelectedNames(objectClass);
        for (int i = 0; i < names.GetNumItems(); ++i)
        {
            // One line per object, with the name in quotes so that blanks in it do not split it:
            // the plane "Cut 1" gives cutplane delete "Cut 1".
            const XJString line = XJString(command) + XJString(" \"") + names[i] + XJString("\"");
            nlvvo::TreeRunLine(~line);
        }
    })->setEnabled(enabled);
    menu->addSeparator();
    AddRename(menu, n, item, column);
}

// Returns the name of the chosen set, or an empty string after a cancel. The list is editable, so
// the result can also be a typed name that no set has; callers must not assume that the set
// exists.
QString NGListViewViewcaseObjects::ChooseSet(const QString& label)
{
    NGObjectClass* sets = Manager() ? Manager()->FindByType(16) : nullptr;
    QStringList names;
    for (int i = 0; sets && i < sets->GetNumPropertiesObjects(); ++i)
        names << nlvvo::TreeToQ(sets->GetPropertiesObject(i)->GetName());
    bool ok = false;
    const QString chosen =
        QInputDialog::getItem(this, nlvvo::TreeToQ(NGGetApplicationName()), label, names,
                              names.size() > 1 ? 1 : 0, true, &ok);
    return ok ? chosen : QString();
}

// Returns true only if the dialog was accepted and both numbers could be read. The arguments from
// and to are left alone on a cancel but are overwritten when a number is unreadable, so callers
// may use them only after true.
bool NGListViewViewcaseObjects::ChooseScalarRange(bool add, int numSets, const QString& fringeName,
                                                  float& from, float& to)
{
    NGSelectRangeDialog dialog(this, nullptr, true,
                               Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint);
    if (add)
        dialog.setWindowTitle(numSets == 1 ? tr("Add Scalar Region To Set")
                                           : tr("Add Scalar Region To Sets"));
    else
        dialog.setWindowTitle(numSets == 1 ? tr("Remove Scalar Region From Set")
                                           : tr("Remove Scalar Region From Sets"));
    const bool known = !fringeName.isEmpty();
    const QString quote = known ? QStringLiteral("\"") : QString();
    dialog.SetInputName(QString("%1 %2%3%4 %5")
                            .arg(tr("Select"), quote, known ? fringeName : tr("Scalar"), quote,
                                 add ? tr("Region") : tr("Region To Be Rem")));
    NGViewCase* active = NGGetActiveViewCase();
    XJFloatRange range(0.0f, 0.0f);
    // The generator's id carries the section the fringes are drawn with (none
    // for a result without sections), which the range is kept under.
    const XJFrameGenerator* generator = active ? active->GetFrameGenerator() : nullptr;
    // The range is offered only if the frame generator's fringes belong to the result the case has
    // set now. Otherwise the limits could be those of another result, and the dialog is left with
    // its own starting values.
    if (generator && generator->GetFringeResultID().resultID == active->GetFringeResultID() &&
        active->GetDisplayedScalarRange(generator->GetFringeResultID(), range))
    {
        dialog.SetMinimum(range.min);
        dialog.SetMaximum(range.max);
        // The full displayed range is preset, so accepting the dialog unchanged covers all of it:
        // a range from 0 to 250 starts with From 0 and To 250.
        dialog.SetFrom(range.min);
        dialog.SetTo(range.max);
    }
    if (!ExecRangeDialog(dialog))
        return false;
    bool okFrom = false;
    bool okTo = false;
    from = dialog.GetFrom(&okFrom);
    to = dialog.GetTo(&okTo);
    return okFrom && okTo;
}

// Blocks until the dialog is closed. The caller reads the numbers from the same dialog afterwards,
// so the dialog has to stay alive beyond this call.
bool NGListViewViewcaseObjects::ExecRangeDialog(NGSelectRangeDialog& dialog)
{
    return dialog.exec() == QDialog::Accepted;
}
