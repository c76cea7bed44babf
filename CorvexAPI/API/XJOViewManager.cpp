#include "XJOViewManager.h"

XJViewManager::XJViewManager(XJDisplayManager* owner)
    : XJObject("XJViewManager"), m_pDisplayManager(owner)
{
}

XJViewManager::~XJViewManager() {}

void XJViewManager::ValidateCurrentFrames(int frameSetID)
{
    m_validated.Add(frameSetID);
}

void XJViewManager::RemoveAllFrameSets() {}
