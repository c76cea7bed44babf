/*
 * Builds the context menus of a view widget and carries out their entries. Popup creates one menu
 * object per click, chooses between the overlay, full and empty-view menus, and ties its own
 * lifetime to the menu it shows. The object keeps only IDs of the view and the clicked legend, and
 * each slot looks them up again, because the menu stays open while the program runs on. Many slots
 * end in a command line passed to RunCommand; picking modes, view properties, annotations and the
 * copy dialog call their managers or modules directly.
 */
#include "NGViewContextMenu.h"
#include "NGPlotMenus.h"

#include "NGAPIViewWidget.h"
#include "NGAnimCaseMenus.h"
#include "NGCommandHandler.h"
#include "NGGlobals.h"
#include "NGIconMaps.h"
#include "NGMainWindow.h"
#include "NGObjectClass.h"
#include "NGSelectionPane.h"
#include "NGSettings.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewCaseManager.h"
#include "NGViewItemsDialog.h"
#include "NGViewManager.h"
#include "NGViewports.h"

#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJOFrameSet.h"
#include "XJOInfoBox.h"
#include "XJONavigationCube.h"
#include "XJOSelection.h"
#include "XJOViewSettings.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>

namespace ng_view_context_menu
{

// The translation context is the view widget's class name, not this class's. Texts are looked up
// under that name, so changing it here would make the lookups miss and show the source text.
QString Tr(const char* text)
{
    return QCoreApplication::translate("NGAPIViewWidget", text);
}

// Titles and names are decoded as UTF-8; decoding them as Latin-1 would garble each character
// outside ASCII.
QString ToQ(const XJString& text)
{
    return QString::fromUtf8(~text);
}

// Gives null for a null view, for a view without a case and for a case of another class, so
// callers need just one test.
NGViewCase* CaseOf(const NGView* view)
{
    return view ? dynamic_cast<NGViewCase*>(view->GetViewCase()) : nullptr;
}

NGViewManager* AppViewManager()
{
    return dynamic_cast<NGViewManager*>(NGGetViewManager());
}

NGViewCaseManager* CaseManager()
{
    return dynamic_cast<NGViewCaseManager*>(NGGetFrameSetManager());
}

// The pane is found by its object name, so the main window's pane has to carry exactly this name.
// Callers handle null, which also covers a missing main window.
NGSelectionPane* SelectionPane()
{
    NGMainWindow* window = NGGetMainWindow();
    return window ? window->findChild<NGSelectionPane*>(QStringLiteral("m_pSelectionPane"))
                  : nullptr;
}

// A list entry whose id is the object's id; one slot takes the id.
QAction* AddIdEntry(QMenu* menu, const QString& text, int id, bool checked,
                    void (NGViewContextMenu::*slot)(int), NGViewContextMenu* receiver)
{
    QAction* action = menu->addAction(text);
    action->setData(id);
    if (checked)
    {
        action->setCheckable(true);
        action->setChecked(true);
    }
    // The receiver is also the connection's context object, so the connection ends when the
    // receiver is destroyed. The ID is captured by value and does not depend on the action's data.
    QObject::connect(action, &QAction::triggered, receiver,
                     [receiver, slot, id] { (receiver->*slot)(id); });
    return action;
}

// Settings keys by item index: slotCopySettings pairs key i with the flag that NGCopyViewItemFlag
// returns for i. Inserting or reordering a key without the same change there would load and store
// choices under the wrong item.
const char* const kCopyKeys[NGViewItemsDialog::kNumItems] = {"CopyViewItems/ViewSettings",
                                                             "CopyViewItems/Navigation",
                                                             "CopyViewItems/Animation",
                                                             "CopyViewItems/CaseSettings",
                                                             "CopyViewItems/ResultSelection",
                                                             "CopyViewItems/ResultSettings",
                                                             "CopyViewItems/SetAttributes",
                                                             "CopyViewItems/PartAttributes",
                                                             "CopyViewItems/CutplaneSpecification",
                                                             "CopyViewItems/CutplaneSettings",
                                                             "CopyViewItems/IsoSurfaces",
                                                             "CopyViewItems/IsoVolumes",
                                                             "CopyViewItems/ParticleTraces",
                                                             "CopyViewItems/Annotations"};

// "view copysettings" with the source's title and the items the command
// language has a flag for, in its order.
XJString CopySettingsLine(const XJString& title, const NGCopyViewItems& items)
{
    // The command reads these by position, so the order matters. There are 13 flags against 14
    // settings keys: iso-volumes, index 11 in the keys, is left out, so particle traces follow
    // iso-surfaces directly. A source titled Front with just the first flag set gives: view
    // copysettings "Front", on, and then twelve times ", off".
    const bool flags[] = {
        items.viewSettings,     items.navigation,      items.animation,
        items.caseSettings,     items.resultSelection, items.resultSettings,
        items.setAttributes,    items.partAttributes,  items.cutplaneSpecification,
        items.cutplaneSettings, items.isoSurfaces,     items.particleTraces,
        items.annotations};
    XJString line = XJString::Format("view copysettings \"%s\"", ~title);
    for (bool flag : flags)
        line += flag ? ", on" : ", off";
    return line;
}

} // namespace ng_view_context_menu

// A null view is stored as ID -1, which makes View() return null later. The legend type starts at
// -1, meaning that no legend was clicked.
NGViewContextMenu::NGViewContextMenu(QWidget* parent, NGAPIViewWidget* widget, NGView* view)
    : QObject(parent), m_pParent(parent), m_pWidget(widget), m_iViewID(view ? view->GetID() : -1),
      m_iMenuLegendType(-1)
{
}

// Looks the view up by ID on each call instead of keeping a pointer, so a view deleted while the
// menu is open yields null and not a dangling pointer. This is why the slots test the result even
// though the menu was opened on a view.
NGView* NGViewContextMenu::View() const
{
    const XJViewManager* views = m_iViewID >= 0 ? NGGetViewManager() : nullptr;
    return dynamic_cast<NGView*>(views ? views->FindViewByID(m_iViewID) : nullptr);
}

// Finds the clicked legend again from its type and result ID, going through the view's frame sets
// and taking the first match. Null means that no legend was clicked, or that the view or the
// legend has gone since.
const XJColorLegend* NGViewContextMenu::MenuLegend() const
{
    const NGView* view = m_iMenuLegendType >= 0 ? View() : nullptr;
    for (int i = 0; view && i < view->GetNumFrameSets(); ++i)
    {
        const XJFrameSet* frameSet = view->GetFrameSet(i);
        const XJColorLegendHandler* legends =
            frameSet ? frameSet->GetColorLegendHandler() : nullptr;
        if (const XJColorLegend* legend =
                legends ? legends->FindLegend(m_iMenuLegendType, m_menuLegendResult) : nullptr)
            return legend;
    }
    return nullptr;
}

NGViewContextMenu::~NGViewContextMenu() = default;

// Shows the menu and returns at once. Until a menu exists the new object belongs to the widget;
// when CreateContextMenu has nothing to offer, it is deleted here, as otherwise it would stay
// until the widget goes.
void NGViewContextMenu::Popup(NGAPIViewWidget* widget, NGView* view, int kind, void* item,
                              const QPoint& global)
{
    NGViewContextMenu* menus = new NGViewContextMenu(widget, widget, view);
    QMenu* menu = menus->CreateContextMenu(kind, item);
    if (!menu)
    {
        delete menus;
        return;
    }
    // The actions live as long as the menu their slots serve.
    menus->setParent(menu);
    // Closing the menu deletes it, and as its child this object goes with it. Nobody else has to
    // free either of them.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(global);
}

// Returns the handler's result, or 17 when there is no command handler. The slots in this class
// ignore the result.
unsigned int NGViewContextMenu::RunCommand(const XJString& line)
{
    NGCommandHandler* handler = NGGetCommandHandler();
    XJString text(line);
    return handler ? handler->ExecuteCommandLine(text) : 17;
}

bool NGViewContextMenu::ExecCopyDialog(QDialog* dialog)
{
    return dialog->exec() == QDialog::Accepted;
}

QMenu* NGViewContextMenu::CreateContextMenu(int kind, void* item)
{
    // The frame count is tested before the kind: a view whose case has no frames gets the
    // empty-view menu even when an overlay was hit. With frames, any kind other than kNoOverlay
    // goes to the overlay menu, which can be null.
    const NGViewCase* viewCase = ng_view_context_menu::CaseOf(View());
    if (viewCase && viewCase->GetNumFrames() > 0)
        return kind != kNoOverlay ? CreateOverlayMenu(kind, item) : CreateViewMenu();
    return CreateEmptyViewMenu();
}

QMenu* NGViewContextMenu::CreateEmptyViewMenu()
{
    QMenu* menu = new QMenu(m_pParent);
    QMenu* change = CreateChangeViewMenu(menu, "Change View");
    QMenu* assignCase = CreateAssignCaseMenu(menu, "Assign Case");
    QMenu* assignDb = CreateAssignDbMenu(menu, "Assign Analysis File");
    // The submenus have this menu as their parent, so deleting it frees those already made.
    if (!change || !assignCase || !assignDb)
    {
        delete menu;
        return nullptr;
    }
    const XJViewManager* views = NGGetViewManager();
    // Changing the view needs just some view to exist, while the two assign entries need the view
    // this menu was opened on. An empty widget can therefore still be given a view.
    menu->addMenu(change)->setEnabled(views && views->GetNumViews() > 0);
    menu->addMenu(assignCase)->setEnabled(View() != nullptr);
    menu->addMenu(assignDb)->setEnabled(View() != nullptr);
    return menu;
}

QMenu* NGViewContextMenu::CreateOverlayMenu(int kind, void* item)
{
    using ng_view_context_menu::Tr;
    struct Entry
    {
        int kind;
        const char* text;
        void (NGViewContextMenu::*slot)();
    };
    static const Entry entries[] = {
        {kInfoBox, "Hide Info Box", &NGViewContextMenu::slotShowHideInfoBox},
        {kAxisCross, "Hide Axis", &NGViewContextMenu::slotShowHideAxis},
        {kDescription, "Hide Description", &NGViewContextMenu::slotShowHideDescription},
        {kStateInfo, "Hide State Info", &NGViewContextMenu::slotShowHideStateInfo},
        {kFrameNumber, "Hide Frame Number", &NGViewContextMenu::slotShowHideFrameNumber},
        {kLegend, "Hide legend(s)", &NGViewContextMenu::slotShowHideLegends}};
    for (const Entry& entry : entries)
    {
        // At most one entry matches a kind, and its menu is returned from inside the loop. A kind
        // missing from the table falls through to null, and Popup then shows nothing.
        if (entry.kind != kind)
            continue;
        QMenu* menu = new QMenu(m_pParent);
        menu->addAction(Tr(entry.text), this, entry.slot);
        if (kind == kLegend)
        {
            // The hit test hands legends over as engine objects.
            const auto* legend = dynamic_cast<XJColorLegend*>(static_cast<XJObject*>(item));
            if (legend)
            {
                // Type and result ID are kept, not the pointer, since the legend may be rebuilt or
                // removed before Properties is chosen; MenuLegend searches with this pair. If the
                // item is not a legend, both stay unset and the Properties entry is left out.
                m_iMenuLegendType = legend->GetLegendType();
                m_menuLegendResult = legend->GetResultID();
            }
            if (legend)
                menu->addAction(Tr("Properties..."), this,
                                &NGViewContextMenu::slotShowLegendProperties);
        }
        return menu;
    }
    return nullptr;
}

QMenu* NGViewContextMenu::CreateViewMenu()
{
    using namespace ng_view_context_menu;
    NGViewCase* viewCase = CaseOf(View());
    NGViewManager* manager = AppViewManager();
    QMenu* menu = new QMenu(m_pParent);

    // The pictures are those of the View menu's entries of the same modes.
    struct Mode
    {
        const char* text;
        const XJQIconSetHandle* icon;
        void (NGViewContextMenu::*slot)();
        int itemType; // 0: object selection
    };
    static const Mode modes[] = {
        {"Object Select", &kNGIconViewObjectSelect, &NGViewContextMenu::slotObjectSelectMode, 0},
        {"Pick Node(s)", &kNGIconViewPickNode, &NGViewContextMenu::slotPickModeNodes, 1},
        {"Pick Element(s)", &kNGIconViewPickElement, &NGViewContextMenu::slotPickModeElements, 4},
        {"Pick Element Node(s)", &kNGIconViewPickElementNode,
         &NGViewContextMenu::slotPickModeElementNodes, 5},
        {"Pick Polygon(s)", &kNGIconViewPickPolygon, &NGViewContextMenu::slotPickModePolygons, 2},
        {"Pick Coordinate(s)", &kNGIconViewPickCoordinate,
         &NGViewContextMenu::slotPickModeCoordinates, 11}};
    // Object selection takes precedence over the case's item type. With item type 4 and object
    // selection off, Pick Element(s) is ticked; with it on, only Object Select is, although the
    // case still holds type 4. Without a case the type is -1, which matches no mode.
    const bool objectSelect = manager && manager->IsObjectSelection();
    const int itemType = viewCase ? viewCase->GetSelectItemType() : -1;
    for (const Mode& mode : modes)
    {
        QAction* action =
            menu->addAction(XJQMakeIconSet(*mode.icon), Tr(mode.text), this, mode.slot);
        action->setCheckable(true);
        action->setChecked(mode.itemType == 0 ? objectSelect
                                              : !objectSelect && mode.itemType == itemType);
    }
    // The main window's node-freeze entries, then its part-visibility ones.
    if (NGAnimCaseMenus* freeze = NGAnimCaseMenus::Find(NGGetMainWindow()))
        freeze->AddFreezeNodeItems(menu);
    NGMainWindow::AddPartVisibilityItems(NGGetMainWindow(), menu);
    menu->addSeparator();
    menu->addAction(Tr("View Properties..."), this, &NGViewContextMenu::slotViewProperties);
    menu->addAction(Tr("Case Properties..."), this, &NGViewContextMenu::slotCaseProperties);
    menu->addSeparator();
    menu->addAction(Tr("Reset View"), this, &NGViewContextMenu::slotResetView);
    menu->addAction(XJQMakeIconSet(kNGIconViewFrameModel), Tr("Frame Model"), this,
                    &NGViewContextMenu::slotFrameModel);
    menu->addSeparator();
    // The Plot menu's entries for the selected items, without its six "New"
    // actions; they plot through the main window's plot menus.
    if (NGPlotMenus* plots = NGPlotMenus::Find(NGGetMainWindow()))
        if (plots->AddPlotResultItems(menu, false))
            menu->addSeparator();

    // Both calls filter the views in the same way and differ in text and slot, so they return
    // either two menus or two nulls. The else branch may delete null, which does nothing.
    QMenu* copyAll = CreateCopySettingsMenu(menu, false);
    QMenu* copySome = CreateCopySettingsMenu(menu, true);
    if (copyAll && copySome)
    {
        menu->addMenu(copyAll);
        menu->addMenu(copySome);
        menu->addSeparator();
    }
    else
    {
        delete copyAll;
        delete copySome;
    }
    if (QMenu* selections = CreateCopySelectionsMenu(menu))
    {
        menu->addMenu(selections);
        menu->addSeparator();
    }

    QMenu* showHide = CreateShowHideMenu(menu);
    QMenu* change = CreateChangeViewMenu(menu, "Change View");
    QMenu* assignCase = CreateAssignCaseMenu(menu, "Assign Case");
    QMenu* assignDb = CreateAssignDbMenu(menu, "Assign Analysis File");
    // CreateShowHideMenu returns null when there is no active view, and the whole menu is then
    // given up. Deleting it also frees the submenus, which were created as its children.
    if (!showHide || !change || !assignCase || !assignDb)
    {
        delete menu;
        return nullptr;
    }
    menu->addMenu(showHide);
    menu->addSeparator();
    menu->addMenu(change);
    menu->addMenu(assignCase);
    menu->addMenu(assignDb);

    // Counts the items selected in this view's case. One item offers notes only; from two on, the
    // distance and angle entries appear as well, though perhaps disabled.
    const XJSelectionManager* selection = viewCase ? viewCase->GetSelectionManager() : nullptr;
    const int n = selection ? selection->GetNumItems() : 0;
    if (n >= 2)
    {
        const NGSelectionPane* pane = SelectionPane();
        // The pane's draw mode, 1 for distances and 2 for angles, decides which entry can be used.
        // Three items in mode 2 enable angles only; two items in mode 2 enable neither, as an
        // angle needs three. Without a pane the mode counts as 0 and both stay disabled.
        const int drawMode = pane ? pane->GetDrawMode() : 0;
        menu->addSeparator();
        menu->addAction(Tr("Add Selected Items As Distances"), this,
                        &NGViewContextMenu::slotAddSelectedItemsAsDistances)
            ->setEnabled(drawMode == 1);
        menu->addAction(Tr("Add Selected Items As Angels"), this,
                        &NGViewContextMenu::slotAddSelectedItemsAsAngles)
            ->setEnabled(drawMode == 2 && n >= 3);
    }
    if (n >= 1)
    {
        menu->addSeparator();
        menu->addAction(Tr("Add Selected Items As Notes"), this,
                        &NGViewContextMenu::slotAddSelectedItemsAsNotes);
    }
    return menu;
}

QMenu* NGViewContextMenu::CreateShowHideMenu(QWidget* parent)
{
    using ng_view_context_menu::Tr;
    XJView* active = NGGetActiveView();
    if (!active)
        return nullptr;
    const XJViewSettings& settings = active->GetViewSettings();
    struct Entry
    {
        const char* text;
        void (NGViewContextMenu::*slot)();
        bool shown;
    };
    // Unlike the overlay table this one is not static, because it holds the current visibility
    // values and has to be filled again for each menu.
    const Entry entries[] = {
        {"Description", &NGViewContextMenu::slotShowHideDescription, settings.GetShowDescription()},
        {"Frame Number", &NGViewContextMenu::slotShowHideFrameNumber,
         settings.GetShowFrameNumber()},
        {"State Info", &NGViewContextMenu::slotShowHideStateInfo, settings.GetShowStateInfo()},
        {"Info Box", &NGViewContextMenu::slotShowHideInfoBox, active->GetInfoBox().GetShow()},
        {"Legend(s)", &NGViewContextMenu::slotShowHideLegends, settings.GetShowLegend()},
        {"Axis", &NGViewContextMenu::slotShowHideAxis, active->GetAxisCross().GetShowFixed()},
        {"Navigation Cube", &NGViewContextMenu::slotShowHideNavCube,
         active->GetNavigationCube().IsEnabled()}};
    QMenu* menu = new QMenu(Tr("Show/Hide"), parent);
    for (const Entry& entry : entries)
    {
        QAction* action = menu->addAction(Tr(entry.text), this, entry.slot);
        action->setCheckable(true);
        action->setChecked(entry.shown);
    }
    return menu;
}

QMenu* NGViewContextMenu::CreateChangeViewMenu(QWidget* parent, const char* title)
{
    using namespace ng_view_context_menu;
    QMenu* menu = new QMenu(QString::fromLatin1(title), parent);
    const XJViewManager* views = NGGetViewManager();
    // Views that are not of the application's class are skipped. The menu's own view is listed
    // with a tick, and choosing it does nothing, because the slot returns early for it.
    for (int i = 0; views && i < views->GetNumViews(); ++i)
        if (const NGView* view = dynamic_cast<const NGView*>(views->GetView(i)))
            AddIdEntry(menu, ToQ(view->GetTitleText(false)), view->GetID(), view == View(),
                       &NGViewContextMenu::slotChangeViewSubMenuItemActivated, this);
    return menu;
}

QMenu* NGViewContextMenu::CreateAssignCaseMenu(QWidget* parent, const char* title)
{
    using namespace ng_view_context_menu;
    QMenu* menu = new QMenu(QString::fromLatin1(title), parent);
    const NGViewCaseManager* cases = CaseManager();
    const NGViewCase* own = CaseOf(View());
    for (int i = 0; cases && i < cases->GetNumViewCases(); ++i)
        if (const NGViewCase* viewCase = cases->GetViewCase(i))
            AddIdEntry(menu, ToQ(viewCase->GetTitle()), viewCase->GetID(), viewCase == own,
                       &NGViewContextMenu::slotAssignCaseSubMenuItemActivated, this);
    return menu;
}

QMenu* NGViewContextMenu::CreateAssignDbMenu(QWidget* parent, const char* title)
{
    using namespace ng_view_context_menu;
    QMenu* menu = new QMenu(QString::fromLatin1(title), parent);
    const XJDataManager* data = NGGetDataManager();
    const NGViewCase* own = CaseOf(View());
    // Without a case the current ID is -1, the value that the slot also treats as no database.
    const int current = own ? own->GetDatabaseID() : -1;
    for (int i = 0; data && i < data->GetDatabases().GetNumItems(); ++i)
        if (const XJDatabase* database = data->GetDatabases()[i])
            AddIdEntry(menu, ToQ(database->GetName()), database->GetID(),
                       database->GetID() == current,
                       &NGViewContextMenu::slotAssignDbSubMenuItemActivated, this);
    return menu;
}

QMenu* NGViewContextMenu::CreateCopySettingsMenu(QWidget* parent, bool withDialog)
{
    using namespace ng_view_context_menu;
    const XJViewManager* views = NGGetViewManager();
    QMenu* menu =
        new QMenu(Tr(withDialog ? "Copy Settings From" : "Copy All Settings From"), parent);
    for (int i = 0; views && i < views->GetNumViews(); ++i)
    {
        const NGView* view = dynamic_cast<const NGView*>(views->GetView(i));
        // Leaves out this menu's own view, which would copy onto itself, and views without a
        // current frame.
        if (!view || view == View() || !view->GetCurrentFrame())
            continue;
        QString text = ToQ(view->GetTitleText(false));
        if (withDialog)
            text += QStringLiteral("...");
        AddIdEntry(menu, text, view->GetID(), false,
                   withDialog ? &NGViewContextMenu::slotCopySettings
                              : &NGViewContextMenu::slotCopyAllSettings,
                   this);
    }
    // An empty list returns null instead of an empty submenu, so the caller has to test the result
    // before adding it.
    if (menu->actions().isEmpty())
    {
        delete menu;
        return nullptr;
    }
    return menu;
}

QMenu* NGViewContextMenu::CreateCopySelectionsMenu(QWidget* parent)
{
    using namespace ng_view_context_menu;
    const NGViewCase* active = NGGetActiveViewCase();
    XJIntArray ids;
    // With an active case, that case names the others that have a selection. Without one, the
    // cases are scanned here and those with at least one selected item are taken. No hits give
    // null, and the caller then leaves out the submenu and its separator.
    if (active)
        active->GetOtherCasesWithSelection(ids);
    else if (const NGViewCaseManager* cases = CaseManager())
        for (int i = 0; i < cases->GetNumViewCases(); ++i)
        {
            const NGViewCase* viewCase = cases->GetViewCase(i);
            if (viewCase && viewCase->GetSelectionManager() &&
                viewCase->GetSelectionManager()->GetNumItems() > 0)
                ids.Add(viewCase->GetID());
        }
    if (ids.GetNumItems() == 0)
        return nullptr;
    QMenu* menu = new QMenu(Tr("Copy Selections From"), parent);
    for (int i = 0; i < ids.GetNumItems(); ++i)
        AddIdEntry(menu, Tr("View Case %1").arg(ids[i]), ids[i], false,
                   &NGViewContextMenu::slotCopySelectionsFromCase, this);
    return menu;
}

// -- actions ------------------------------------------------------------------------------

void NGViewContextMenu::slotObjectSelectMode()
{
    if (NGViewManager* manager = ng_view_context_menu::AppViewManager())
        manager->SetObjectSelection(true);
}

// Picking items and selecting objects exclude each other, so object selection is switched off
// along with setting the type; otherwise the menu would go on ticking Object Select. The pane is
// refreshed with -1, so it rebuilds at its next paint without being told to select a row.
void NGViewContextMenu::SetPickMode(int itemType)
{
    if (NGViewManager* manager = ng_view_context_menu::AppViewManager())
        manager->SetObjectSelection(false);
    if (NGViewCase* viewCase = ng_view_context_menu::CaseOf(View()))
        viewCase->SetSelectItemType(itemType);
    if (NGSelectionPane* pane = ng_view_context_menu::SelectionPane())
        pane->Refresh(-1);
}

void NGViewContextMenu::slotPickModeNodes()
{
    SetPickMode(1);
}

void NGViewContextMenu::slotPickModeElements()
{
    SetPickMode(4);
}

void NGViewContextMenu::slotPickModeElementNodes()
{
    SetPickMode(5);
}

void NGViewContextMenu::slotPickModePolygons()
{
    SetPickMode(2);
}

void NGViewContextMenu::slotPickModeCoordinates()
{
    SetPickMode(11);
}

// Selects one object in the class registered for the kind, then passes the returned mask on so
// that the interface can follow the change, and brings up the given workspace page. If the class
// is missing, nothing happens, and the page is not switched either.
void NGViewContextMenu::SelectGlobalObject(int kind, int objectID, int page)
{
    NGObjectClass* objects = NGGetGlobalObjectClass(kind);
    if (!objects)
        return;
    const int mask = objects->SetSelectionByObjectID(objectID, true, false, false);
    if (NGUILink* link = NGGetUILink())
    {
        link->ObjectSelectionChanged(mask);
        link->ShowProjectWorkspacePage(page);
    }
}

void NGViewContextMenu::slotViewProperties()
{
    if (NGView* view = View())
        SelectGlobalObject(256, view->GetID(), 1);
}

void NGViewContextMenu::slotCaseProperties()
{
    const NGViewCase* viewCase = ng_view_context_menu::CaseOf(View());
    // Without a case the ID passed is -1, and the workspace page is still brought up.
    SelectGlobalObject(512, viewCase ? viewCase->GetID() : -1, 1);
}

void NGViewContextMenu::slotResetView()
{
    RunCommand("view reset");
}

void NGViewContextMenu::slotFrameModel()
{
    RunCommand("view frame");
}

// The callers pass 1 for notes, 2 for distances and 5 for angles. The selection is cleared only
// when the module returns 256 or more; with a lower result the items stay selected.
void NGViewContextMenu::AddSelectedItems(int type)
{
    NGCommandHandler* handler = NGGetCommandHandler();
    // Notes have no word in the command language: the handler is called
    // the way the command would call it.
    if (handler && handler->GetAnnotationModule().AddSelectedItems(type) >= 256)
        RunCommand("selection clear");
}

void NGViewContextMenu::slotAddSelectedItemsAsNotes()
{
    AddSelectedItems(1);
}

void NGViewContextMenu::slotAddSelectedItemsAsDistances()
{
    AddSelectedItems(2);
}

void NGViewContextMenu::slotAddSelectedItemsAsAngles()
{
    AddSelectedItems(5);
}

// The second argument is the present state, and the opposite is written: shown true sends "off".
// The property call is not given the view's ID, so the select command has to run before it.
void NGViewContextMenu::ToggleViewProperty(int propertyID, bool shown)
{
    NGObjectClass* views = NGGetGlobalObjectClass(256);
    if (!View() || !views)
        return;
    RunCommand("view activeselect");
    views->SetPropertyFromText(propertyID, shown ? "off" : "on", 0, -1);
}

void NGViewContextMenu::slotShowHideDescription()
{
    // The state is read when the entry is chosen, not when the menu was built. That lets the same
    // slot serve the Hide entry of the overlay menu and the ticked entry of the Show/Hide menu;
    // the other show/hide slots work the same way.
    if (NGView* view = View())
        ToggleViewProperty(616, view->GetViewSettings().GetShowDescription());
}

void NGViewContextMenu::slotShowHideStateInfo()
{
    if (NGView* view = View())
        ToggleViewProperty(617, view->GetViewSettings().GetShowStateInfo());
}

void NGViewContextMenu::slotShowHideFrameNumber()
{
    if (NGView* view = View())
        ToggleViewProperty(624, view->GetViewSettings().GetShowFrameNumber());
}

void NGViewContextMenu::slotShowHideInfoBox()
{
    if (NGView* view = View())
        ToggleViewProperty(618, view->GetInfoBox().GetShow());
}

void NGViewContextMenu::slotShowHideLegends()
{
    if (NGView* view = View())
        ToggleViewProperty(619, view->GetViewSettings().GetShowLegend());
}

void NGViewContextMenu::slotShowHideAxis()
{
    if (NGView* view = View())
        ToggleViewProperty(620, view->GetAxisCross().GetShowFixed());
}

void NGViewContextMenu::slotShowHideNavCube()
{
    if (NGView* view = View())
        ToggleViewProperty(660, view->GetNavigationCube().IsEnabled());
}

void NGViewContextMenu::slotShowLegendProperties()
{
    NGObjectClass* scalars = NGGetViewCaseObjectClass(1);
    const XJColorLegend* legend = MenuLegend();
    if (!legend || !scalars)
        return;
    // What gets selected is the result the legend belongs to, not the legend itself, so the
    // properties shown are those of that result.
    const int mask =
        scalars->SetSelectionByObjectID(legend->GetResultID().resultID, true, false, false);
    if (NGUILink* link = NGGetUILink())
    {
        link->ObjectSelectionChanged(mask);
        link->ShowProjectWorkspacePage(3); // "&Results"
    }
}

void NGViewContextMenu::slotChangeViewSubMenuItemActivated(int viewID)
{
    XJViewManager* views = NGGetViewManager();
    NGView* view = dynamic_cast<NGView*>(views ? views->FindViewByID(viewID) : nullptr);
    if (!view || view == View())
        return;
    NGMainWindow* window = NGGetMainWindow();
    NGViewports* viewports = window ? window->GetViewports() : nullptr;
    // The view is placed in the clicked widget first and activated afterwards. Without viewports
    // or a widget the placing is skipped, and the view is only activated.
    if (viewports && m_pWidget)
    {
        viewports->ShowViewInWidget(view, m_pWidget);
        viewports->update();
    }
    RunCommand(XJString::Format("view activate \"%s\"", ~view->GetTitle()));
}

void NGViewContextMenu::slotAssignCaseSubMenuItemActivated(int caseID)
{
    const XJViewManager* views = NGGetViewManager();
    // The commands below carry no view and act on the active one. If another view has become
    // current since the menu opened, the slot stops here, so that the case is not assigned to the
    // wrong view.
    if (!views || !View() || views->GetCurrentView() != View())
        return;
    const NGViewCaseManager* cases = ng_view_context_menu::CaseManager();
    const NGViewCase* viewCase =
        cases ? dynamic_cast<const NGViewCase*>(cases->FindFrameSet(caseID)) : nullptr;
    if (!viewCase)
        return;
    RunCommand("view activeselect");
    RunCommand(XJString::Format("view case \"%s\"", ~viewCase->GetName()));
}

void NGViewContextMenu::slotAssignDbSubMenuItemActivated(int databaseID)
{
    const NGViewCase* own = ng_view_context_menu::CaseOf(View());
    // Choosing the database the case already uses does nothing, so no needless command is run.
    if (databaseID == -1 || (own && own->GetDatabaseID() == databaseID))
        return;
    const XJDataManager* data = NGGetDataManager();
    const XJDatabase* database = nullptr;
    for (int i = 0; data && i < data->GetDatabases().GetNumItems(); ++i)
        if (data->GetDatabases()[i] && data->GetDatabases()[i]->GetID() == databaseID)
            database = data->GetDatabases()[i];
    // The database is looked up again by ID, since it may have been closed while the menu was
    // open; in that case no command is sent.
    if (!database)
        return;
    RunCommand("case activeselect");
    RunCommand(XJString::Format("case database \"%s\"", ~database->GetName()));
}

void NGViewContextMenu::slotCopyAllSettings(int viewID)
{
    // The command names the source by title, while the menu entry carries its ID, so the view is
    // looked up first. A view that has gone in the meantime ends the slot without a command.
    XJViewManager* views = NGGetViewManager();
    const XJView* source = views ? views->FindViewByID(viewID) : nullptr;
    if (source)
        RunCommand(
            ng_view_context_menu::CopySettingsLine(source->GetTitle(), NGCopyViewItems(true)));
}

void NGViewContextMenu::slotCopySettings(int viewID)
{
    XJViewManager* views = NGGetViewManager();
    const XJView* source = views ? views->FindViewByID(viewID) : nullptr;
    NGSettings* settings = NGGetSettings();
    if (!source)
        return;
    // The record starts from its constructor's values, and the remembered choices are then read
    // into it flag by flag. Without a settings object the dialog opens with the starting values.
    NGCopyViewItems items(true);
    if (settings)
        for (int i = 0; i < NGViewItemsDialog::kNumItems; ++i)
            settings->ReadBool(ng_view_context_menu::kCopyKeys[i], *NGCopyViewItemFlag(items, i));
    NGViewItemsDialog dialog(m_pParent, "Copy View Items", false,
                             Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                 Qt::WindowSystemMenuHint);
    dialog.SetItems(items);
    // Cancelling leaves before anything is written, so the remembered choices stay as they were
    // and nothing is copied.
    if (!ExecCopyDialog(&dialog))
        return;
    // The choices are stored before the copy starts, so they are remembered for the next dialog
    // whatever the copy returns.
    dialog.GetItems(&items);
    if (settings)
        for (int i = 0; i < NGViewItemsDialog::kNumItems; ++i)
            settings->WriteBool(ng_view_context_menu::kCopyKeys[i], *NGCopyViewItemFlag(items, i));
    // The dialog's whole record goes to the copy: the command line has no
    // flag for iso-volumes, so a line would copy them whatever the box says.
    if (NGCommandHandler* handler = NGGetCommandHandler())
        handler->GetViewModule().Copysettings(source->GetTitle(), items);
}

void NGViewContextMenu::slotCopySelectionsFromCase(int caseID)
{
    // The source case is given by its ID, not by name: entry "View Case 3" runs "case
    // copyselections 3".
    RunCommand(XJString::Format("case copyselections %d", caseID));
}
