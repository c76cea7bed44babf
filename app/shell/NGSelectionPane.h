// The "Selection" dock of the main window: the items picked in the active
// case, the page of the selected rows, the picking settings, and curves
// from picked items. It changes the selection only through the selection
// commands, so that every change is logged like a typed command; loading
// node positions from a file is the one exception.
#ifndef NGSELECTIONPANE_H
#define NGSELECTIONPANE_H

#include "XJOArray.h"
#include "XJOString.h"

#include <QDockWidget>
#include <QWidget>

class NGTextBrowser;
class NGViewCase;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QMenu;
class QPushButton;
class QSplitter;
class QTreeWidget;
class XJSelectItem;
class XJSelectionManager;

// The picking settings and the item list.
// The generated form of the panel: widgets, layouts and texts only.
class NGSelectionPanel_base : public QWidget
{
    Q_OBJECT

  public:
    explicit NGSelectionPanel_base(QWidget* parent, const char* name = nullptr,
                                   Qt::WindowFlags flags = Qt::WindowFlags());

    QComboBox* m_pComboItemType;
    QComboBox* m_pComboDrawMode;
    QCheckBox* m_pSelectMultiple;
    QPushButton* m_pSearchButton;
    QPushButton* m_pClearButton;
    QTreeWidget* m_pItemList;

  protected slots:
    virtual void languageChange();
};

// The panel of the pane: the item list as the pane shows it.
class NGSelectionPanel : public NGSelectionPanel_base
{
    Q_OBJECT

  public:
    explicit NGSelectionPanel(QWidget* parent, const char* name = nullptr);
};

class NGSelectionPane : public QDockWidget
{
    Q_OBJECT

  public:
    NGSelectionPane(QWidget* parent, const char* name, Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGSelectionPane() override;

    // Marks the pane for a rebuild at its next paint; index not negative
    // becomes the only row selected then.
    void Refresh(int index);
    // Empties the list and the page at once, quietly, and rebuilds at the
    // next paint: the case whose items they show is about to go.
    void ReleaseProject();
    // 0 none, 1 distances, 2 angles.
    int GetDrawMode() const;
    XJIntArray GetSelectedIndices() const;
    static const char* GetHelpPage() { return "selection_window.html"; }
    bool GetShowDetails() const { return m_bShowDetails; }

    void CreateHistoryCurve(const XJSelectItem& item, int plotID, bool all);
    void CreateLengthCurve(const XJSelectionManager& selection, int plotID);
    void LoadNodePositions(NGViewCase* viewCase, int frameIndex);
    // Adds the node nearest to each position read from the file; false with
    // the error reported when the file cannot be opened.
    bool LoadNodePositionsFromFile(NGViewCase* viewCase, int frameIndex, const QString& path);

    // One line of a node-position file: its first three words, separated by
    // blanks, tabs or commas, as x, y and z; false when they are not three
    // numbers.
    static bool ReadPositionLine(const QString& line, float* xyz);

    void SetOrientation(Qt::Orientation orientation);
    Qt::Orientation GetOrientation() const;

    // The list's context menu, null when it has nothing to offer; entries
    // carry their id (1..6) as data. RunContextMenuEntry does what one
    // entry does.
    QMenu* CreateContextMenu();
    void RunContextMenuEntry(int id);

    // The pane starts 300 by 130 below the viewports; the views keep the
    // room.
    QSize sizeHint() const override { return QSize(300, 130); }

    NGSelectionPanel* GetPanel() const { return m_pSelectionPanel; }
    NGTextBrowser* GetTextBrowser() const { return m_pTextBrowser; }
    bool NeedsRebuild() const { return m_bNeedsRebuild; }

  public slots:
    void slotSelectionChanged();
    void slotItemType(int entry);
    void slotDrawMode(int entry);
    void slotSelectMultiple(bool on);
    void slotDetailsSelect(bool on);
    void slotSearch();
    void slotClear();
    void slotContextMenuRequested(const QPoint& position);
    void slotLinkSelected(const QString& link);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Fills the list and the widgets from the active case.
    virtual void Rebuild();
    // The path every selection change takes: the command language.
    virtual unsigned int RunCommand(const XJString& line);
    virtual QString AskPositionsFile(const QString& start);
    void UpdateDetails();
    void SelectRows(const XJIntArray& indices);

  private:
    void SetWidgetsEnabled(bool on);

    bool m_bNeedsRebuild;
    int m_iCurrentRow;
    bool m_bUpdating;
    NGSelectionPanel* m_pSelectionPanel;
    NGTextBrowser* m_pTextBrowser;
    QSplitter* m_pSplitter;
    QBoxLayout* m_pLeftLayout;
    QBoxLayout* m_pRightLayout;
    bool m_bShowDetails;
};

#endif
