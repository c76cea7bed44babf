#include "NGGlobalOCManager.h"

NGGlobalOCManager::NGGlobalOCManager()
    : XJObject("NGGlobalOCManager"), m_pViewManager(nullptr), m_pFrameSetManager(nullptr)
{
}

NGGlobalOCManager::~NGGlobalOCManager() = default;

void NGGlobalOCManager::SetManagers(XJViewManager* views, XJFrameSetManager* frameSets)
{
    m_pViewManager = views;
    m_pFrameSetManager = frameSets;
}

bool NGGlobalOCManager::CreateObjectClasses()
{
    // No class of the three can be made yet.
    return false;
}

bool NGGlobalOCManager::SyncViewsAndViewCases(bool update)
{
    // With update, the view class would have to keep one object per view;
    // there is no such class.
    return !update;
}

int NGGlobalOCManager::GetCommandItems(XJCommandItemArray& items, bool append)
{
    if (!append)
        items.SetSize(0);
    return 0;
}
