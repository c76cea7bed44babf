// The display side of one engine instance: it owns the view manager, the
// plot manager and the frame-set manager. The application swaps in its own
// view and frame-set managers right after start-up. The frame sets and views
// reach it from below the plots, so its header stays in frames; making and
// swapping the view and plot managers is XJODisplayManagerCreate.cpp's (plot).
#ifndef XJODISPLAYMANAGER_H
#define XJODISPLAYMANAGER_H

#include "XJODataClient.h"
#include "XJOObject.h"

class XJCorvexAPIInstance;
class XJFrameSetManager;
class XJPlotManager;
class XJViewManager;

class XJDisplayManager : public XJObject, public XJDataClient
{
  public:
    explicit XJDisplayManager(XJCorvexAPIInstance* instance);
    ~XJDisplayManager() override;

    XJDisplayManager(const XJDisplayManager&) = delete;
    XJDisplayManager& operator=(const XJDisplayManager&) = delete;

    // False when memory ran out for the managers: none is then held.
    bool IsComplete() const { return m_pFrameSetManager != nullptr; }

    XJCorvexAPIInstance* GetAPIInstance() { return m_pAPIInstance; }
    const XJCorvexAPIInstance* GetAPIInstance() const { return m_pAPIInstance; }
    XJViewManager* GetViewManager() { return m_pViewManager; }
    const XJViewManager* GetViewManager() const { return m_pViewManager; }
    XJPlotManager* GetPlotManager() { return m_pPlotManager; }
    const XJPlotManager* GetPlotManager() const { return m_pPlotManager; }
    XJFrameSetManager* GetFrameSetManager() { return m_pFrameSetManager; }
    const XJFrameSetManager* GetFrameSetManager() const { return m_pFrameSetManager; }

    // Each deletes the manager held and takes ownership of the given one.
    void SetViewManager(XJViewManager* manager);
    void SetPlotManager(XJPlotManager* manager);
    void SetFrameSetManager(XJFrameSetManager* manager);

    // Closing a project: views let go of their frame sets, the frame-set
    // manager releases all of its own, and the plots are released.
    void RemoveAll();

    // The results the frame sets of a database show, for the data model.
    void GetShownResults(int databaseID, XJResultIDArray& scalars,
                         XJResultIDArray& vectors) const override;

  private:
    XJViewManager* m_pViewManager;
    XJPlotManager* m_pPlotManager;
    XJFrameSetManager* m_pFrameSetManager;
    XJCorvexAPIInstance* m_pAPIInstance; // not owned
};

// A complete display manager for the instance, or null; the instance makes
// and deletes its display manager through these (XJDisplayHooks).
XJDisplayManager* XJNewDisplayManager(XJCorvexAPIInstance* instance);
void XJDeleteDisplayManager(XJDisplayManager* manager);

#endif
