// The Plots page of the workspace: the plots and the curves of the chosen
// plots. The plots themselves are not in this program yet, so the page
// shows its lists empty.
#ifndef NGWSPAGEPLOTS_H
#define NGWSPAGEPLOTS_H

#include <QWidget>

class NGListView;
class QLabel;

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

    void FillPlotList() {}
    void SyncPlotSelection() {}
    void FillCurveList() {}
    void SyncCurveSelection() {}
};

#endif
