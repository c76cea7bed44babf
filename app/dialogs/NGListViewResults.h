// The results trees: the scalars, vectors and displacements a database
// offers, each kind as a tree that follows the metadata's result groups.
// The base fills the tree and marks how one view case uses each result;
// the workspace's tree shows results through its clicks and menus; the
// selection tree lets a dialog choose one result.
#ifndef NGLISTVIEWRESULTS_H
#define NGLISTVIEWRESULTS_H

#include "NGListView.h"
#include "XJOString.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

class QMenu;
class XJDatabaseMetaData;
class XJDataResultInfo;
class XJDataStateInfo;

class NGResultItem : public NGListViewItem
{
  public:
    enum Kind
    {
        kScalar = 0,
        kVector = 1,
        kDisplacement = 2
    };
    // What the icon shows.
    enum Icon
    {
        kNoIcon = 0,
        kFringesIcon,
        kContourLinesIcon,
        kFringesAndContourLinesIcon,
        kVectorsIcon,
        kDisplacementIcon
    };
    NGResultItem(int resultID, int kind, NGListView* parent, const QString& text);
    NGResultItem(int resultID, int kind, NGListViewItem* parent, const QString& text);

    int GetKind() const { return m_iKind; }
    bool IsInUse() const { return m_bInUse; }
    void SetInUse(bool on) { m_bInUse = on; }
    int GetIconKind() const { return m_iIcon; }
    void SetIconKind(int icon, int size);

  private:
    int m_iKind;
    bool m_bInUse;
    int m_iIcon;
};

// How a view case uses the results: what it shows and what its derived
// objects take.
struct NGCaseResultUse
{
    struct Derived
    {
        XJString name;
        int mapScalar = -1;
        int mapVector = -1;
        int computeScalar = -1; // iso-surfaces and iso-volumes
    };
    const XJDatabaseMetaData* metaData = nullptr;
    int fringeID = -1;
    int contourID = -1;
    int displacementID = -1;
    std::vector<int> shownVectors;
    std::vector<int> derivedScalars; // sorted, each once
    std::vector<int> derivedVectors;
    std::vector<Derived> cutPlanes, isoSurfaces, isoVolumes;
};

class NGListViewResultsBase : public NGListView
{
    Q_OBJECT
  public:
    NGListViewResultsBase(int viewCaseID, QWidget* parent, const char* name,
                          Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGListViewResultsBase() override;

    int GetViewCaseID() const { return m_iViewCaseID; }
    void FillResults(const XJDatabaseMetaData* metaData, const XJDataStateInfo* state = nullptr);
    void AddResultItems(int kind, const XJDatabaseMetaData* metaData,
                        const XJIntArray* ids = nullptr, NGListViewItem* parent = nullptr);
    void RequestIconUpdate();
    void MarkForRefresh() { RequestIconUpdate(); }
    bool IsIconUpdatePending() const { return m_bIconUpdatePending; }
    void UpdateResultIcons();
    static const XJDataResultInfo* GetResultInfo(const XJDatabaseMetaData* metaData,
                                                 const NGResultItem* item);
    void SelectResult(int resultID);
    NGResultItem* FindResultItem(int kind, int resultID) const;

    // The view case's use of the results; false without case, database or
    // metadata.
    virtual bool ReadCaseUse(NGCaseResultUse& use) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void drawBranches(QPainter* painter, const QRect& rect,
                      const QModelIndex& index) const override;

    int m_iViewCaseID;
    std::map<int, NGResultItem*> m_maps[3];
    bool m_bIconUpdatePending;
};

class NGListViewResults : public NGListViewResultsBase
{
    Q_OBJECT
  public:
    NGListViewResults(int viewCaseID, QWidget* parent, const char* name,
                      Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGListViewResults() override;

    // The result row's menu; null when it has none.
    QMenu* CreateContextMenu(QTreeWidgetItem* item);

  public slots:
    void slotContextMenuRequested(QTreeWidgetItem* item, const QPoint& pos, int column);
    void slotClicked(QTreeWidgetItem* item);
    void slotDoubleClicked(QTreeWidgetItem* item);
    void slotReturnPressed(QTreeWidgetItem* item);

  private:
    QAction* AddAction(QMenu* menu, const QString& text, int id, std::function<void()> run);
    // One submenu of derived objects: tick by field (0 mapped scalar, 1
    // mapped vector, 2 the scalar computed from), the property an entry
    // sets, and "New" when newCommand is given.
    struct DerivedMenu
    {
        const char* title;
        const std::vector<NGCaseResultUse::Derived>* list;
        int category;
        int tickField;
        int objectKind;
        int property;
        const char* newCommand;
        std::vector<int> newProperties;
    };
    QMenu* AddDerivedMenu(QMenu* menu, const DerivedMenu& menuDef, int resultID,
                          const XJString& quoted);
    // The row whose click ran its command with Auto Apply: the double click
    // that the click began has nothing left to run.
    const QTreeWidgetItem* m_pClickRanItem = nullptr;
    void RunResultCommand(QTreeWidgetItem* item);
};

class NGListViewResultsSelection : public NGListViewResultsBase
{
    Q_OBJECT
  public:
    NGListViewResultsSelection(int viewCaseID, QWidget* parent, const char* name,
                               Qt::WindowFlags flags = Qt::WindowFlags());
    ~NGListViewResultsSelection() override;
};

#endif
