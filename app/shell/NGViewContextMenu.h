// The right-button menus of a view widget and the actions behind their
// entries. Most actions run a command, so that they are logged and can be
// repeated; a menu is built anew for each click and deleted afterwards.
#ifndef NGVIEWCONTEXTMENU_H
#define NGVIEWCONTEXTMENU_H

#include "XJOString.h"
#include "XJOValueTypes.h"

#include <QObject>

class NGAPIViewWidget;
class NGView;
class QDialog;
class QMenu;
class QPoint;
class QWidget;
class XJColorLegend;

class NGViewContextMenu : public QObject
{
    Q_OBJECT

  public:
    // Overlay item kinds of the view's hit test.
    enum OverlayKind
    {
        kNoOverlay = 0,
        kInfoBox = 1,
        kAxisCross = 2,
        kDescription = 3,
        kStateInfo = 4,
        kFrameNumber = 5,
        kLegend = 6
    };

    // The widget may be null (then views cannot be moved between
    // viewports); the view is the one the widget shows, may be null.
    NGViewContextMenu(QWidget* parent, NGAPIViewWidget* widget, NGView* view);
    ~NGViewContextMenu() override;

    // Shows the menu for the overlay kind at the global position without
    // waiting; menu and actions are deleted when it closes.
    static void Popup(NGAPIViewWidget* widget, NGView* view, int kind, void* item,
                      const QPoint& global);

    // A new menu owned by the caller, or null when one of its submenus
    // cannot be built.
    QMenu* CreateContextMenu(int kind, void* item);
    QMenu* CreateViewMenu();
    QMenu* CreateEmptyViewMenu();
    QMenu* CreateOverlayMenu(int kind, void* item);

  public slots:
    void slotObjectSelectMode();
    void slotPickModeNodes();
    void slotPickModeElements();
    void slotPickModeElementNodes();
    void slotPickModePolygons();
    void slotPickModeCoordinates();
    void slotViewProperties();
    void slotCaseProperties();
    void slotResetView();
    void slotFrameModel();
    void slotAddSelectedItemsAsNotes();
    void slotAddSelectedItemsAsDistances();
    void slotAddSelectedItemsAsAngles();
    void slotShowHideDescription();
    void slotShowHideStateInfo();
    void slotShowHideFrameNumber();
    void slotShowHideInfoBox();
    void slotShowHideLegends();
    void slotShowHideAxis();
    void slotShowHideNavCube();
    void slotShowLegendProperties();
    void slotChangeViewSubMenuItemActivated(int viewID);
    void slotAssignCaseSubMenuItemActivated(int caseID);
    void slotAssignDbSubMenuItemActivated(int databaseID);
    void slotCopyAllSettings(int viewID);
    void slotCopySettings(int viewID);
    void slotCopySelectionsFromCase(int caseID);

  protected:
    // The path of every logged action.
    virtual unsigned int RunCommand(const XJString& line);
    // Runs the copy dialog; true when accepted.
    virtual bool ExecCopyDialog(QDialog* dialog);

  private:
    QMenu* CreateShowHideMenu(QWidget* parent);
    QMenu* CreateChangeViewMenu(QWidget* parent, const char* title);
    QMenu* CreateAssignCaseMenu(QWidget* parent, const char* title);
    QMenu* CreateAssignDbMenu(QWidget* parent, const char* title);
    QMenu* CreateCopySettingsMenu(QWidget* parent, bool withDialog);
    QMenu* CreateCopySelectionsMenu(QWidget* parent);
    void SetPickMode(int itemType);
    void AddSelectedItems(int type);
    void ToggleViewProperty(int propertyID, bool shown);
    void SelectGlobalObject(int kind, int objectID, int page);
    // The menu's view as it is now: null once it went while the menu was open.
    NGView* View() const;
    // The legend whose menu was opened, found again in the view's case; null
    // once the case let go of it.
    const XJColorLegend* MenuLegend() const;

    QWidget* m_pParent;
    NGAPIViewWidget* m_pWidget;
    // The view and the legend are kept by id and found again at each action:
    // either can go while the menu is open.
    int m_iViewID;
    int m_iMenuLegendType; // -1: the menu was not opened on a legend
    XJResultID m_menuLegendResult;
};

#endif
