/*
 * Owns the view, plot and frame set managers of one API instance. The constructor creates all
 * three, and each setter takes ownership of a replacement and deletes the manager held before.
 * RemoveAll empties the managers but keeps them in place.
 */
#include "XJODisplayManager.h"

#include "XJOFrameSetManager.h"
#include "XJOViewManager.h"

XJDisplayManager::XJDisplayManager(XJCorvexAPIInstance* instance)
    : XJObject("XJDisplayManager"), m_pViewManager(nullptr), m_pPlotManager(nullptr),
      m_pFrameSetManager(nullptr), m_pAPIInstance(instance)
{
    // The managers are the display side's shape; every caller relies on
    // them being there.
    m_pViewManager = new XJViewManager(this);
    // The view manager was given this object while the other two pointers were still null, so its
    // constructor could not rely on them.
    m_pPlotManager = new XJPlotManager;
    m_pFrameSetManager = new XJFrameSetManager(this);
}

XJDisplayManager::~XJDisplayManager()
{
    delete m_pViewManager;
    m_pViewManager = nullptr;
    delete m_pPlotManager;
    m_pPlotManager = nullptr;
    delete m_pFrameSetManager;
    m_pFrameSetManager = nullptr;
}

void XJDisplayManager::SetViewManager(XJViewManager* manager)
{
    // Without this test, setting the manager already held would delete it and keep a dangling
    // pointer.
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
    // The views drop their frame sets before the frame set list itself is emptied.
    if (m_pViewManager)
        m_pViewManager->RemoveAllFrameSets();
    if (m_pFrameSetManager)
        m_pFrameSetManager->m_apFrameSets.RemoveAll();
    if (m_pPlotManager)
        m_pPlotManager->ReleasePlotsFrom(0);
}
