// The project's object classes whose objects belong to no single view case:
// views (256), view cases (512) and plots (1024), kept in step with the
// engine's views and frame sets. Its command items include those of the
// curve class, whose classes live in the plots.
#ifndef NGGLOBALOCMANAGER_H
#define NGGLOBALOCMANAGER_H

#include "NGObjectClassManager.h"

class XJFrameSetManager;
class XJViewManager;

class NGGlobalOCManager : public NGObjectClassManager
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
    // Without update nothing is done (true). With update the view class
    // follows the view manager's views; false without managers or when an
    // object could not be made.
    bool SyncViewsAndViewCases(bool update);
    // The classes' items, then the curve class's items whose ids are not
    // among them yet.
    int GetCommandItems(XJCommandItemArray& items, bool append) override;
    // 512: the page of the case with the id; 256: the statistics of the
    // view's current frame, as its case writes them.
    XJString GetInfoPage(int kind, const XJResultID& id) const override;

  private:
    XJViewManager* m_pViewManager;         // not owned
    XJFrameSetManager* m_pFrameSetManager; // not owned
};

#endif
