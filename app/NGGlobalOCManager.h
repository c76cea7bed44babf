// The project's object classes whose objects belong to no single view case:
// views (256), view cases (512) and plots (1024), kept in step with the
// engine's views and frame sets. The object classes themselves are not
// built yet, so this manager holds none: creating them and syncing fail,
// and it offers no object commands.
#ifndef NGGLOBALOCMANAGER_H
#define NGGLOBALOCMANAGER_H

#include "XJOCommandTableBase.h"
#include "XJOObject.h"

class XJFrameSetManager;
class XJViewManager;

class NGGlobalOCManager : public XJObject
{
  public:
    enum
    {
        kViewClass = 256,
        kViewCaseClass = 512,
        kPlotClass = 1024,
        kCurveClass = 2048
    };

    NGGlobalOCManager();
    ~NGGlobalOCManager() override;

    // Neither is owned.
    void SetManagers(XJViewManager* views, XJFrameSetManager* frameSets);
    XJViewManager* GetViewManager() const { return m_pViewManager; }
    XJFrameSetManager* GetFrameSetManager() const { return m_pFrameSetManager; }

    // True when the view, view-case and plot classes were all added.
    bool CreateObjectClasses();
    int GetNumObjectClasses() const { return 0; }
    // Without update nothing is done (true).
    bool SyncViewsAndViewCases(bool update);
    // The number of items; the array is emptied first unless appending.
    int GetCommandItems(XJCommandItemArray& items, bool append);

  private:
    XJViewManager* m_pViewManager;         // not owned
    XJFrameSetManager* m_pFrameSetManager; // not owned
};

#endif
