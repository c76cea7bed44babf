// The Results page of the workspace for one view case: its load case,
// occurrence, result section and auto-apply switch, and the tree of the
// results the chosen occurrence offers. The page never changes the case
// itself; every choice runs the command behind it, and the page shows the
// outcome at its next refresh.
#ifndef NGWSPAGERESULTS_H
#define NGWSPAGERESULTS_H

#include "XJOArray.h"
#include "XJOString.h"

#include <QWidget>

#include <memory>
#include <vector>

class NGListViewResults;
class NGWidgetStack;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class XJDatabaseMetaData;

// The page's form: the widgets, their texts and their layout.
class NGWSPageResults_base : public QWidget
{
    Q_OBJECT
  public:
    NGWSPageResults_base(QWidget* parent, const char* name,
                         Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGWSPageResults_base() override;

    QLabel* m_pL1Text;
    QComboBox* m_pL1Combo;
    QLabel* m_pL2Text;
    QComboBox* m_pL2Combo;
    QSlider* m_pSlider;
    QSpinBox* m_pSpinBox;
    QLabel* m_pL2CountText;
    NGWidgetStack* m_pResultsListStack;
    QLabel* m_pResultSectionLabel;
    QComboBox* m_pResultSectionCombo;
    QFrame* m_pVLine;
    QFrame* m_pApplyFrame;
    QCheckBox* m_pAutoApplyCheckBox;
    QPushButton* m_pApplyButton;

  public slots:
    virtual void slotChangedLoadCase(int);
    virtual void slotChangedOccurrence(int);
    virtual void slotChangedResultSection(int);
    virtual void slotChangedSlider(int);
    virtual void slotChangedSpinBox(int);
    virtual void languageChange();
};

class NGWSPageResults : public NGWSPageResults_base
{
    Q_OBJECT
  public:
    NGWSPageResults(int viewCaseID, QWidget* parent, const char* name,
                    Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGWSPageResults() override;

    int GetViewCaseID() const { return m_iViewCaseID; }
    void MarkForRefresh();
    void ForceRebuild() { m_iShownDatabaseID = -999; }
    bool NeedsRefresh() const { return m_bNeedsRefresh; }
    bool IsLoadCaseMode() const { return m_bLoadCaseMode; }
    int GetCurrentLoadCase() const { return m_iCurrentLoadCase; }
    int GetTreeCount() const { return m_iTreeCount; }
    QWidget* GetDefaultWidget() const;

    // What the page reads of its view case.
    struct CaseState
    {
        const XJDatabaseMetaData* metaData = nullptr; // null: no case, database or metadata
        int databaseID = -1;
        XJIntArray selectedStateIDs;
        int sectionID = -1;
        bool autoApply = false;
        // The state of the image the active view shows of this case, -1
        // when it shows none; an animation steps through the selected states.
        int shownStateID = -1;
    };
    virtual bool ReadCase(CaseState& state) const;

    void Refresh();

  public slots:
    void slotChangedOccurrence(int index) override;
    void slotChangedLoadCase(int index) override;
    void slotChangedSlider(int value) override;
    void slotChangedSpinBox(int value) override;
    void slotChangedResultSection(int index) override;
    void slotChangedAutoApply(bool on);
    void slotApplyChanges();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct LoadCase
    {
        int groupID = -1;
        int rememberedOccurrence = 0;
        std::vector<XJString> names;
        std::vector<int> ids;
        std::vector<QWidget*> trees;
    };
    void Rebuild(const XJDatabaseMetaData* metaData, int databaseID);
    void ShowOccurrenceRange(int last, int current);
    void SelectOccurrence(int index);
    static void WidenPopup(QComboBox* combo);
    NGListViewResults* NewTree(const char* name);

    int m_iViewCaseID;
    int m_iShownDatabaseID;
    bool m_bNeedsRefresh;
    bool m_bUpdating;
    bool m_bLoadCaseMode;
    int m_iCurrentLoadCase;
    int m_iTreeCount;
    XJIntArray m_aiTopLevelIDs;
    std::vector<std::unique_ptr<LoadCase>> m_loadCases;
    std::vector<QWidget*> m_flatTrees;
    XJIntArray m_aiSectionIDs;
    QFrame* m_pDefaultWidget;
};

#endif
