#include "XJODisplayManager.h"

#include "XJOAllocation.h"
#include "XJOCorvexAPIInstance.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetManager.h"
#include "XJOGlobals.h"
#include "XJOIdArrays.h"
#include "XJOPlot.h"
#include "XJOViewManager.h"

#include <new>

XJDisplayManager::XJDisplayManager(XJCorvexAPIInstance* instance)
    : XJObject("XJDisplayManager"), m_pViewManager(nullptr), m_pPlotManager(nullptr),
      m_pFrameSetManager(nullptr), m_pAPIInstance(instance)
{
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

void XJDisplayManager::SetFrameSetManager(XJFrameSetManager* manager)
{
    if (manager == m_pFrameSetManager)
        return;
    delete m_pFrameSetManager;
    m_pFrameSetManager = manager;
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

void XJDisplayManager::GetShownResults(int databaseID, XJResultIDArray& scalars,
                                       XJResultIDArray& vectors) const
{
    const XJFrameSetManager* frameSets = m_pFrameSetManager;
    for (int i = 0; frameSets && i < frameSets->m_apFrameSets.GetNumItems(); ++i)
    {
        const XJFrameSet* frameSet = frameSets->m_apFrameSets[i];
        if (!frameSet || frameSet->GetFrameGenerator()->GetDatabaseID() != databaseID)
            continue;
        XJResultIDArray ids;
        frameSet->GetAllScalarResultIDs(ids);
        scalars.AddUnique(ids);
        frameSet->GetAllVectorResultIDs(ids);
        vectors.AddUnique(ids);
    }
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

XJViewManager* XJAPIGetViewManager()
{
    XJDisplayManager* displayManager = XJAPIGetDisplayManager();
    return displayManager ? displayManager->GetViewManager() : nullptr;
}

XJFrameSetManager* XJAPIGetFrameSetManager()
{
    XJDisplayManager* displayManager = XJAPIGetDisplayManager();
    return displayManager ? displayManager->GetFrameSetManager() : nullptr;
}

XJPlotManager* XJAPIGetPlotManager()
{
    XJDisplayManager* displayManager = XJAPIGetDisplayManager();
    return displayManager ? displayManager->GetPlotManager() : nullptr;
}
