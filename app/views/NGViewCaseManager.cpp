#include "NGViewCaseManager.h"

#include "NGViewCase.h"

#include "XJOArray.h"

NGViewCaseManager::NGViewCaseManager(XJDisplayManager* displayManager)
    : XJFrameSetManager(displayManager)
{
    SetClassName("NGViewCaseManag");
}

NGViewCaseManager::~NGViewCaseManager() = default;

int NGViewCaseManager::AddViewCase(NGViewCase* viewCase)
{
    // The list retains the case and becomes its owner only once the slot
    // exists, so a failed append leaves the case as the caller had it.
    return m_apFrameSets.Add(viewCase);
}

bool NGViewCaseManager::RemoveViewCase(int id)
{
    for (int i = 0; i < m_apFrameSets.GetNumItems(); ++i)
        if (m_apFrameSets[i] && m_apFrameSets[i]->GetID() == id)
            return m_apFrameSets.RemoveAt(i);
    return false;
}

NGViewCase* NGViewCaseManager::GetViewCase(int index) const
{
    if (index < 0 || index >= m_apFrameSets.GetNumItems())
        return nullptr;
    return dynamic_cast<NGViewCase*>(m_apFrameSets[index]);
}

bool NGViewCaseManager::FindViewCasesOfDatabase(int databaseID, XJIntArray* ids) const
{
    if (ids)
        ids->Remove(0, ids->GetNumItems());
    bool found = false;
    for (int i = 0; i < m_apFrameSets.GetNumItems(); ++i)
    {
        const NGViewCase* viewCase = GetViewCase(i);
        if (!viewCase || viewCase->GetDatabaseID() != databaseID)
            continue;
        if (!ids)
            return true;
        ids->Add(viewCase->GetID());
        found = true;
    }
    return found;
}

bool NGViewCaseManager::GetViewCaseIDs(XJIntArray& ids) const
{
    const int n = m_apFrameSets.GetNumItems();
    ids.Remove(0, ids.GetNumItems());
    if (n > 0 && !ids.SetSize(n))
        return false;
    for (int i = 0; i < n; ++i)
        ids.Add(m_apFrameSets[i] ? m_apFrameSets[i]->GetID() : -1);
    return true;
}
