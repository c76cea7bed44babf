/*
 * Makes the engine's data manager create NGDatabase objects, and scans its database list for plots
 * or multiple states, stopping at the first match.
 */
#include "NGDataManager.h"

#include "NGDatabase.h"

#include "XJOArray.h"
#include "XJODataInterface.h"
#include "XJODataMetaData.h"
#include "XJODatabase.h"

#include <new>

NGDataManager::NGDataManager(XJCorvexAPIInstance* instance) : XJDataManager(instance)
{
    SetClassName("NGDataManager");
}

NGDataManager::~NGDataManager() = default;

XJDatabase* NGDataManager::CreateNewDatabase()
{
    // When memory runs out this gives null instead of throwing, so callers must check the result.
    return new (std::nothrow) NGDatabase;
}

bool NGDataManager::HasPlots()
{
    XJDatabaseINPArray& databases = GetDatabases();
    for (int i = 0; i < databases.GetNumItems(); ++i)
    {
        XJDataInterface* dataInterface = databases[i] ? databases[i]->GetInterface() : nullptr;
        if (dataInterface && dataInterface->GetNumPlots() > 0)
            return true;
    }
    return false;
}

bool NGDataManager::HasMultipleStates() const
{
    const XJDatabaseINPArray& databases = GetDatabases();
    for (int i = 0; i < databases.GetNumItems(); ++i)
    {
        const XJDatabaseMetaData* meta = databases[i] ? databases[i]->GetMetaData() : nullptr;
        if (!meta)
            continue;
        // Fresh for each database, so states are not summed: two databases with one state each
        // still give false.
        XJIntArray states;
        meta->GetStateIDs(&states);
        if (states.GetNumItems() > 1)
            return true;
    }
    return false;
}
