#include "NGDataManager.h"

#include "NGDatabase.h"

#include <new>

NGDataManager::NGDataManager(XJCorvexAPIInstance* instance) : XJDataManager(instance)
{
    SetClassName("NGDataManager");
}

NGDataManager::~NGDataManager() = default;

XJDatabase* NGDataManager::CreateNewDatabase()
{
    return new (std::nothrow) NGDatabase;
}
