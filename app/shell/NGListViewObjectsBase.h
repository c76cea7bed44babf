// The base of the object trees: one group row per object class of a
// manager and one row per properties object under it. The tree follows the
// model only when asked: a refresh request marks it, and the next paint
// rebuilds it once, reusing the rows it already has.
#ifndef NGLISTVIEWOBJECTSBASE_H
#define NGLISTVIEWOBJECTSBASE_H

#include "NGListView.h"

class NGObjectClass;
class NGObjectClassManager;
class NGPropertiesObject;

class NGListViewObjectsBase : public NGListView
{
    Q_OBJECT
  public:
    NGListViewObjectsBase(QWidget* parent, const char* name);
    ~NGListViewObjectsBase() override;

    // Not owned; null empties the tree at the next refresh.
    void SetObjectClassManager(NGObjectClassManager* manager) { m_pManager = manager; }
    // Forgets the manager and its rows at once, without a word to anyone,
    // and refreshes at the next paint: the manager is about to go.
    void ReleaseManager();
    NGObjectClassManager* GetObjectClassManager() const { return Manager(); }

    void RequestRefresh();
    void MarkForRefresh() { RequestRefresh(); }
    bool IsRefreshPending() const { return m_bRefreshPending; }

    virtual void Refresh();
    // The properties object of an object row, found anew through its
    // group's class; classType gets the class's type, 0 when none found.
    NGPropertiesObject* GetPropertiesObject(QTreeWidgetItem* item, int* classType = nullptr) const;
    // The class of the group row an item lies under (or is).
    NGObjectClass* GetGroupClass(QTreeWidgetItem* item) const;

  protected:
    virtual void UpdateItem(NGObjectClass* objectClass, NGPropertiesObject* object,
                            NGListViewItem* item);
    virtual void UpdateClassItem(NGObjectClass* objectClass, NGListViewItem* groupItem);
    virtual void UpdateSelection();
    void UpdateClassItems();
    void UpdateObjectItems();
    void paintEvent(QPaintEvent* event) override;
    // The manager while it is still the one the page shows: its owner may
    // have gone since the last refresh (a case deleted before the page was
    // painted again), and a row clicked then must find nothing.
    NGObjectClassManager* Manager() const
    {
        return m_pManager && ManagerIsCurrent() ? m_pManager : nullptr;
    }
    virtual bool ManagerIsCurrent() const { return true; }

    NGObjectClassManager* m_pManager; // not owned; read through Manager()
    bool m_bRefreshPending;
};

#endif
