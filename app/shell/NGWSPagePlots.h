// The Plots page of the workspace: the project's plots and the curves of
// the active plot, kept in step with the objects (names, order, selection,
// the active plot in bold). Selections go to the object classes; every
// other action runs the operation behind a plot or curve command.
#ifndef NGWSPAGEPLOTS_H
#define NGWSPAGEPLOTS_H

#include <QWidget>

class NGListView;
class NGObjectClass;
class NGPOPlot;
class QLabel;
class QMenu;
class QPoint;
class QTreeWidgetItem;

class NGWSPagePlots_base : public QWidget
{
    Q_OBJECT
  public:
    NGWSPagePlots_base(QWidget* parent, const char* name,
                       Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGWSPagePlots_base() override;

    QLabel* m_pPlotsStatic;
    NGListView* m_pListViewPlots;
    QLabel* m_pCurvesStatic;
    NGListView* m_pListViewCurves;

  public slots:
    virtual void languageChange();
};

class NGWSPagePlots : public NGWSPagePlots_base
{
    Q_OBJECT
  public:
    NGWSPagePlots(QWidget* parent, const char* name);
    ~NGWSPagePlots() override;

    void FillPlotList();
    void SyncPlotSelection();
    void FillCurveList();
    void SyncCurveSelection();
    // Empties both lists without a word to the classes: the project they
    // show is about to go.
    void ReleaseRows();

    NGObjectClass* GetPlotClass() const;
    NGPOPlot* GetActivePlotObject() const;
    // The context menus as they would pop up over the row (null: empty
    // space); null when none opens. Each entry's data is its id.
    QMenu* CreatePlotMenu(QTreeWidgetItem* row);
    QMenu* CreateCurveMenu(QTreeWidgetItem* row);
    // What choosing the entry of the id does for the row.
    void RunPlotMenuEntry(QTreeWidgetItem* row, int id);
    void RunCurveMenuEntry(QTreeWidgetItem* row, int id);

  public slots:
    void slotPlotSelectionChanged();
    void slotPlotContextMenuRequested(QTreeWidgetItem* item, const QPoint& pos, int column);
    void slotPlotDoubleClicked(QTreeWidgetItem* item);
    void slotCurveSelectionChanged();
    void slotCurveContextMenuRequested(QTreeWidgetItem* item, const QPoint& pos, int column);

  private:
    bool m_bSyncing = false;
};

#endif
