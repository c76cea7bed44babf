// The dialog that derives a new plot curve, point by point, from curves of
// one plot: sum, average, minimum or maximum of the left curves, or their
// sum minus, times or divided by the sum of the right curves.
#ifndef NGDERIVEDCURVEDIALOG_H
#define NGDERIVEDCURVEDIALOG_H

#include <QDialog>

class NGPOPlot;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class NGDerivedCurveDialog_base : public QDialog
{
    Q_OBJECT
  public:
    explicit NGDerivedCurveDialog_base(QWidget* parent = nullptr, const char* name = nullptr,
                                       bool modal = false,
                                       Qt::WindowFlags flags = Qt::WindowFlags());

    QLabel* m_pLabelName;
    QLineEdit* m_pLineEditName;
    QListWidget* m_pListBoxCurvesLeft;
    QPushButton* m_pButtonAdd;
    QPushButton* m_pButtonAverage;
    QPushButton* m_pButtonMinimum;
    QPushButton* m_pButtonMaximum;
    QPushButton* m_pButtonSubtract;
    QPushButton* m_pButtonMultiply;
    QPushButton* m_pButtonDivide;
    QListWidget* m_pListBoxCurvesRight;
    QPushButton* m_pButtonCreate;
    QPushButton* m_pButtonCancel;

  protected slots:
    virtual void languageChange();
};

class NGDerivedCurveDialog : public NGDerivedCurveDialog_base
{
    Q_OBJECT
  public:
    // Without a plot the lists stay empty and Create makes nothing.
    NGDerivedCurveDialog(NGPOPlot* plot, QWidget* parent = nullptr, const char* name = nullptr,
                         bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());

    // The seven operator buttons in the order Create looks at them.
    QPushButton* GetOperatorButton(int index) const;

  private slots:
    void SlotHandleSelectionChange();
    void SlotHandleOperatorButtonToggle(bool on);
    void SlotCreate();

  private:
    void InitFromPlot();
    void FillCurveList(QListWidget* list);
    bool IsAnyOperatorOn() const;
    void UpdateButtons();

    NGPOPlot* m_pPlot;
};

#endif
