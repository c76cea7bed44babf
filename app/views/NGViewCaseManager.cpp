/*
 * Keeps the application's view cases in the frame-set list inherited from the engine's manager and
 * finds them by index, id or database. A slot in that list may be null or hold a frame set of
 * another type, so the lookups either test the slot or go through GetViewCase, whose cast gives
 * null in both cases. The constructor also registers a function that collects the sensor file
 * names of the cases showing a given database, and the destructor unregisters it.
 */
#include "NGViewCaseManager.h"

#include "NGForgeSensorList.h"
#include "NGGlobals.h"
#include "NGOpenDatabaseFiles.h"
#include "NGViewCase.h"

#include "XJOArray.h"
#include "XJODatabase.h"
#include "XJOStringArray.h"

namespace ng_view_case_manager
{
// The sensor files a case shows are read again with its database, so they
// are files that database reads.
void ListSensorFiles(const XJDatabase& database, XJStringArray& files)
{
    // With no global manager, or one of another type, the cast gives null, the loop never starts
    // and files stays as it was passed in.
    const auto* manager = dynamic_cast<const NGViewCaseManager*>(NGGetFrameSetManager());
    for (int i = 0; manager && i < manager->GetNumViewCases(); ++i)
    {
        const NGViewCase* viewCase = manager->GetViewCase(i);
        // Cases are matched by database pointer here, not by id as in FindViewCasesOfDatabase.
        const NGForgeSensorList* list = viewCase && viewCase->GetCurrentDatabase() == &database
                                            ? viewCase->GetSensorList()
                                            : nullptr;
        for (int g = 0; list && g < list->GetNumGroups(); ++g)
            if (const NGForgeSensorGroup* group = list->GetGroup(g))
                for (int s = 0; s < group->GetNumSensors(); ++s)
                    if (const NGForgeSensor* sensor = group->GetSensor(s))
                        files.Add(sensor->GetFileName());
    }
}
} // namespace ng_view_case_manager

NGViewCaseManager::NGViewCaseManager(XJDisplayManager* displayManager)
    : XJFrameSetManager(displayManager)
{
    SetClassName("NGViewCaseManag");
    NGSetDatabaseCaseFilesLister(&ng_view_case_manager::ListSensorFiles);
}

NGViewCaseManager::~NGViewCaseManager()
{
    NGSetDatabaseCaseFilesLister(nullptr);
}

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
        // Without ids the first match settles the answer; with them the scan must run to the end.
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
    // An empty slot adds -1 instead of being skipped, so the ids after it keep their places.
    for (int i = 0; i < n; ++i)
        ids.Add(m_apFrameSets[i] ? m_apFrameSets[i]->GetID() : -1);
    return true;
}
