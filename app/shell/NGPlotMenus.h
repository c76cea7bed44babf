// The Plot menu of the main window: six entries that start new plots of a
// kind, and below them, whenever the active view case has selected items
// and a fringe result, entries that plot that result at the items into a
// new or the active plot, or plot the items as a length plot. The menu is
// rebuilt each time it is about to show; the 3D view's context menu takes
// the same result entries. The object is a child of the window, named
// "m_pPlotMenus".
#ifndef NGPLOTMENUS_H
#define NGPLOTMENUS_H

#include "XJOString.h"

#include <QObject>

class QMainWindow;
class QMenu;
class XJQAction;
class XJSelectionManager;

class NGPlotMenus : public QObject
{
    Q_OBJECT
  public:
    explicit NGPlotMenus(QMainWindow* window);
    static NGPlotMenus* Find(QObject* window);

    void CreatePlotMenu();
    QMenu* GetPlotMenu() const { return m_pPlotMenu; }
    // The six actions in menu order.
    XJQAction* GetAction(int index) const;

    // "history", "historyall", "cross", "length", "cutplanearea" or "xjf";
    // another word does nothing.
    void NewPlotOfKind(const XJString& kind);
    // True when anything was added.
    bool AddPlotResultItems(QMenu* menu, bool withPlotActions);
    // One entry per selected item (its index as id), then "Both" or "All"
    // for two or more; null without items.
    QMenu* CreateSelectedItemsMenu(XJSelectionManager* selection);
    // index < 0: every selected item, all into the plot the first one went
    // to. False without a project or plot manager.
    bool PlotResultAtSelection(int index, bool inNewPlot, bool allLoadCases);
    bool PlotSelectionInLengthPlot(bool inNewPlot);

  public slots:
    void slotPlotMenu_R();
    void slotPlotNewHistory();
    void slotPlotNewHistoryAllLoadCases();
    void slotPlotNewCross();
    void slotPlotNewLength();
    void slotPlotNewXJF();
    void slotPlotNewCutplaneArea();
    void slotPlotNewHistory_R();
    void slotPlotNewHistoryAllLoadCases_R();
    void slotPlotNewCross_R();
    void slotPlotNewLength_R();
    void slotPlotNewXJF_R();
    void slotPlotNewCutplaneArea_R();
    void slotPlotResultInNew(int id);
    void slotPlotResultInNewAllLoadCases(int id);
    void slotPlotResultInCurrent(int id);
    void slotPlotResultInCurrentAllLoadCases(int id);
    void slotPlotSelectedInNewLengthPlot();
    void slotPlotSelectedInCurrentLengthPlot();

  private:
    // Inserts a submenu of the selected items whose entries go to the slot;
    // false when there are no items.
    bool AddItemsSubmenu(QMenu* menu, XJSelectionManager* selection, const QString& title,
                         void (NGPlotMenus::*slot)(int));
    // Makes a curve of the kind in the plot of the id (a new plot for -1 or
    // an id no plot has); the id of the plot it went to, -1 when none.
    int AddCurveToPlot(int plotID, const char* kind);

    QMainWindow* m_pWindow;
    QMenu* m_pPlotMenu;
    XJQAction* m_pActions[6];
};

#endif
