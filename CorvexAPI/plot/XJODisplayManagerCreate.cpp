// Making, swapping and emptying the managers a display manager owns. The
// view and plot managers sit above the frame sets, so this half of the
// display manager lives with the highest of them; the frame-set half stays
// in XJODisplayManager.cpp.
#include "XJODisplayManager.h"

#include "XJOAllocation.h"
#include "XJOCorvexAPIInstance.h"
#include "XJOFrameSetManager.h"
#include "XJOGlobals.h"
#include "XJOPlot.h"
#include "XJOViewManager.h"

#include <new>

namespace XJDisplayManagerCreateImpl
{
XJViewManager* ViewManagerOf(XJDisplayManager* manager)
{
    return manager->GetViewManager();
}

XJFrameSetManager* FrameSetManagerOf(XJDisplayManager* manager)
{
    return manager->GetFrameSetManager();
}

XJPlotManager* PlotManagerOf(XJDisplayManager* manager)
{
    return manager->GetPlotManager();
}

bool FillAccessors()
{
    XJDisplayManagerAccessors accessors;
    accessors.viewManager = ViewManagerOf;
    accessors.frameSetManager = FrameSetManagerOf;
    accessors.plotManager = PlotManagerOf;
    XJAPISetDisplayManagerAccessors(accessors);
    return true;
}
} // namespace XJDisplayManagerCreateImpl

XJDisplayManager::XJDisplayManager(XJCorvexAPIInstance* instance)
    : XJObject("XJDisplayManager"), m_pViewManager(nullptr), m_pPlotManager(nullptr),
      m_pFrameSetManager(nullptr), m_pAPIInstance(instance)
{
    // The global accessors reach the managers through these; no accessor
    // answers before a display manager exists, so the first one fills them,
    // once.
    static const bool accessorsFilled = XJDisplayManagerCreateImpl::FillAccessors();
    (void)accessorsFilled;
    // The managers are the display side's shape; every caller relies on
    // them being there. One that cannot be made leaves none (IsComplete).
    m_pViewManager = new (std::nothrow) XJViewManager(this);
    m_pPlotManager = m_pViewManager ? new (std::nothrow) XJPlotManager : nullptr;
    m_pFrameSetManager = m_pPlotManager ? new (std::nothrow) XJFrameSetManager(this) : nullptr;
    if (!m_pFrameSetManager)
    {
        delete m_pViewManager;
        m_pViewManager = nullptr;
        delete m_pPlotManager;
        m_pPlotManager = nullptr;
        XJNoteAllocationFailure();
        return;
    }
    if (m_pAPIInstance)
        m_pAPIInstance->SetDataClient(this);
}

XJDisplayManager::~XJDisplayManager()
{
    if (m_pAPIInstance && m_pAPIInstance->GetDataClient() == this)
        m_pAPIInstance->SetDataClient(nullptr);
    delete m_pViewManager;
    m_pViewManager = nullptr;
    delete m_pPlotManager;
    m_pPlotManager = nullptr;
    delete m_pFrameSetManager;
    m_pFrameSetManager = nullptr;
}

void XJDisplayManager::SetViewManager(XJViewManager* manager)
{
    if (manager == m_pViewManager)
        return;
    delete m_pViewManager;
    m_pViewManager = manager;
}

void XJDisplayManager::SetPlotManager(XJPlotManager* manager)
{
    if (manager == m_pPlotManager)
        return;
    delete m_pPlotManager;
    m_pPlotManager = manager;
}

void XJDisplayManager::RemoveAll()
{
    if (m_pViewManager)
        m_pViewManager->RemoveAllFrameSets();
    if (m_pFrameSetManager)
        m_pFrameSetManager->m_apFrameSets.RemoveAll();
    if (m_pPlotManager)
        m_pPlotManager->RemoveFrom(0);
}

XJDisplayManager* XJNewDisplayManager(XJCorvexAPIInstance* instance)
{
    XJDisplayManager* manager = new (std::nothrow) XJDisplayManager(instance);
    if (manager && !manager->IsComplete())
    {
        delete manager;
        manager = nullptr;
    }
    return manager;
}

void XJDeleteDisplayManager(XJDisplayManager* manager) { delete manager; }
