// The custom legends dialog: rebuilds the levels of one scalar result's
// colour legend by hand, applies them to the view, stores the result as a
// named legend of the user's and picks stored legends again. It edits a
// working legend of its own; every change of the stored set is saved at
// once.
#ifndef NGCUSTOMLEGENDSDIALOG_H
#define NGCUSTOMLEGENDSDIALOG_H

#include <QDialog>
#include <QTreeWidgetItem>

class NGCustomLegend;
class NGDocInfo;
class QDoubleValidator;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class XJColorLegend;
class XJFrameSet;

class NGCustomLegendsDialog_base : public QDialog
{
    Q_OBJECT
  public:
    explicit NGCustomLegendsDialog_base(QWidget* parent = nullptr, const char* name = nullptr,
                                        bool modal = false,
                                        Qt::WindowFlags flags = Qt::WindowFlags());

    QLabel* textLabel2;
    QPushButton* m_pBtnSelect;
    QTreeWidget* m_pListViewLegends;
    QPushButton* m_pBtnDeleteLegend;
    QPushButton* m_pBtnClear;
    QPushButton* m_pBtnStoreLegend;
    QLabel* m_pLabelName;
    QLineEdit* m_pEditName;
    QTreeWidget* m_pListViewLevels;
    QLabel* m_pLabelFrom;
    QLineEdit* m_pEditLevelFrom;
    QLabel* m_pLabelTo;
    QLineEdit* m_pEditLevelTo;
    QPushButton* m_pBtnColor;
    QPushButton* m_pBtnFullRange;
    QPushButton* m_pBtnAddLevel;
    QPushButton* m_pBtnDeleteLevel;
    QPushButton* m_pBtnApply;
    QPushButton* m_pBtnClose;

  protected slots:
    virtual void languageChange();
};

// One row of a list: the index of its stored legend or level.
class NGCustomLegendsListItem : public QTreeWidgetItem
{
  public:
    NGCustomLegendsListItem(QTreeWidget* list, int index) : QTreeWidgetItem(list), m_iIndex(index)
    {
    }
    int GetIndex() const { return m_iIndex; }
    bool operator<(const QTreeWidgetItem& other) const override;

  private:
    int m_iIndex;
};

class NGCustomLegendsDialog : public NGCustomLegendsDialog_base
{
    Q_OBJECT
  public:
    explicit NGCustomLegendsDialog(QWidget* parent = nullptr, const char* name = nullptr,
                                   bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGCustomLegendsDialog() override;

    bool Init(XJColorLegend* legend, XJFrameSet* frameSet);
    // The dialog's help table; returns 1.
    int FillDocInfo(NGDocInfo* info);
    const NGCustomLegend* GetWorkingLegend() const { return m_pLegend; }
    // How a changed range is asked about on Select; tests answer it.
    using RangeQuestion = bool (*)(const QString& text);
    static void SetRangeQuestion(RangeQuestion question);
    // The opener of the scalar result's properties: runs the dialog on the
    // legend and deletes it.
    static void Run(XJColorLegend* legend, XJFrameSet* frameSet);

  public slots:
    void slotSelect();
    void slotApply();
    void slotColor();
    void slotDeleteLevel();
    void slotAddLevel();
    void slotStoreLegend();
    void slotDeleteLegend();
    void slotDeleteAllLegends();
    void slotFullRange();
    void slotLegendSelected();
    void slotLevelSelected();
    void slotLevelClicked(QTreeWidgetItem* item, int column);
    void slotLevelFromTextChanged(const QString& text);
    void slotLevelToTextChanged(const QString& text);
    void slotLegendNameChanged(const QString& text);

  private:
    void LoadFromColorLegend();
    void UpdateLegendControls();
    void FillLevelList();
    void FillLegendList();
    void SelectItem(QTreeWidget* list, int index);
    int SelectedIndex(const QTreeWidget* list) const;
    void GetCurrentColor(unsigned char* rgb) const;
    void SaveLegends();

    NGCustomLegend* m_pLegend;
    XJColorLegend* m_pColorLegend;
    XJFrameSet* m_pFrameSet;
    QDoubleValidator* m_pValidator;
};

#endif
