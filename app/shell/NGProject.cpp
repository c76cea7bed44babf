/*
 * Builds an empty project and tears it down again. Creation makes the plot manager, then the
 * global object-class manager, hands the latter the application's view and frame set managers, and
 * can add four default cases and views. Those cases and views go into the application's managers,
 * not into the project, so teardown has to empty the managers as well as reset the project's two
 * owned pointers. Without an application the managers are passed as null and teardown touches just
 * the project's own objects.
 */
#include "NGProject.h"

#include "NGGlobalOCManager.h"
#include "NGGlobals.h"
#include "NGPlotManager.h"
#include "NGView.h"
#include "NGViewCase.h"
#include "NGViewCaseManager.h"
#include "NGViewManager.h"

#include "XJODataManager.h"
#include "XJODisplayManager.h"
#include "XJOViewManager.h"

#include <new>

// Until a file is read, the remembered layout is 0 and the four viewport entries are -1.
NGProject::NGProject(NGApplication* application)
    : m_pApplication(application), m_iViewportConfig(0), m_aiViewportViews{-1, -1, -1, -1},
      m_bUnboundCase(false)
{
    SetClassName("NGProject");
}

NGProject::~NGProject()
{
    Clear();
}

// Stops at the first failure and keeps what was already made; CreateNew then calls Clear.
bool NGProject::Create()
{
    m_pPlotManager.reset(new (std::nothrow) NGPlotManager);
    if (!m_pPlotManager)
        return SetAllocError(XJ_ERROR_LOCATION("NGProject::Create"));
    m_pGlobalOCManager.reset(new (std::nothrow) NGGlobalOCManager);
    if (!m_pGlobalOCManager)
        return SetAllocError(XJ_ERROR_LOCATION("NGProject::Create"));
    m_pGlobalOCManager->SetManagers(m_pApplication ? NGGetViewManager() : nullptr,
                                    m_pApplication ? NGGetFrameSetManager() : nullptr);
    if (!m_pGlobalOCManager->CreateObjectClasses())
        return SetAllocError(XJ_ERROR_LOCATION("NGProject::Create"));
    return true;
}

// Four default cases and four views, view i showing case i; the first view
// added becomes current, so commands find an active view and case at once.
bool NGProject::CreateNew(bool createDefaults)
{
    if (!Create())
    {
        Clear();
        return false;
    }
    if (createDefaults)
    {
        auto* cases =
            m_pApplication ? dynamic_cast<NGViewCaseManager*>(NGGetFrameSetManager()) : nullptr;
        // From here on a failure returns without Clear: NGApplication::CreateNewProject deletes
        // the project, and the destructor clears it.
        if (!cases)
            return SetError(XJ_ERROR_LOCATION("NGProject::CreateNew"), kErrInconsistentData,
                            "No view case manager");
        for (int i = 1; i <= 4; ++i)
        {
            NGViewCase* viewCase = new (std::nothrow) NGViewCase;
            if (!viewCase)
                return SetAllocError(XJ_ERROR_LOCATION("NGProject::CreateNew"));
            viewCase->SetID(i);
            viewCase->SetName(XJString::Format("Case %d", i));
            if (cases->AddViewCase(viewCase) < 0)
            {
                // A case the manager did not take still belongs to this loop.
                delete viewCase;
                return SetAllocError(XJ_ERROR_LOCATION("NGProject::CreateNew"));
            }
        }
        XJViewManager* views = NGGetViewManager();
        if (!views)
            return SetError(XJ_ERROR_LOCATION("NGProject::CreateNew"), kErrInconsistentData,
                            "No view manager");
        for (int i = 1; i <= 4; ++i)
        {
            NGView* view = new (std::nothrow) NGView;
            // A view can be allocated and still be incomplete; both cases end here, as deleting
            // null does nothing.
            if (!view || !view->IsComplete())
            {
                delete view;
                return SetAllocError(XJ_ERROR_LOCATION("NGProject::CreateNew"));
            }
            view->SetID(i);
            view->SetTitle(XJString::Format("View %d", i));
            if (views->AddView(view) < 0)
            {
                delete view;
                return SetAllocError(XJ_ERROR_LOCATION("NGProject::CreateNew"));
            }
            // IDs count from 1 and the array from 0, so view 3 gets entry 2, "Case 3". This relies
            // on the manager having held no cases before the loop above.
            view->SetViewCase(cases->m_apFrameSets[i - 1]);
        }
        // The new views take what the display and the preferences decided:
        // fast single-frame drawing, and the logo.
        if (auto* appViews = dynamic_cast<NGViewManager*>(views))
        {
            appViews->ApplyFastSingleFrame();
            appViews->LoadAllLogoSettings();
        }
    }
    // Also runs without defaults, so a project about to be filled by Open passes through here too.
    m_pGlobalOCManager->SyncViewsAndViewCases(true);
    // The window's viewports show the new views.
    NGSetViewportLayout(0);
    return true;
}

// Can run twice, as after a failed Create followed by the destructor: the pointers are null by
// then and the plot step is skipped.
void NGProject::Clear()
{
    // The plot windows go first: their dock windows belong to the main window.
    if (m_pPlotManager)
        m_pPlotManager->RemoveAllPlots();
    if (m_pApplication)
    {
        if (XJDataManager* data = NGGetDataManager())
            data->RemoveAllDatabases();
        if (XJDisplayManager* display = NGGetDisplayManager())
            display->RemoveAll();
        if (XJViewManager* views = NGGetViewManager())
        {
            // Must precede RemoveAllViews, while the views still exist.
            NGReleaseViews();
            views->RemoveAllViews();
        }
    }
    m_pGlobalOCManager.reset();
    m_pPlotManager.reset();
}
