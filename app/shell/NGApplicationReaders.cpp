// The readers the application offers: registered from the reader table at
// start-up, and the file dialogs' filter text built from what was
// registered.
#include "NGApplication.h"
#include "NGReaderRegistry.h"

#include "XJOAPIHelpers.h"
#include "XJOCorvexAPIInstance.h"
#include "XJODataInterface.h"
#include "XJODataManager.h"

// Builds the directory afresh: the old interfaces are removed first, so a second call replaces the
// first instead of adding to it. Without an instance, a data manager or a directory it returns
// false before anything has changed. If registering the table fails, it also returns false, but by
// then the old interfaces are gone and the surface readers are not registered.
bool NGApplication::RegisterInterfaces()
{
    XJCorvexAPIInstance* instance = GetAPIInstance();
    XJDataManager* manager = instance ? instance->GetDataManager() : nullptr;
    XJDataInterfaceDirectory* directory = manager ? manager->GetInterfaceDirectory() : nullptr;
    if (!directory)
        return false;
    directory->RemoveAllInterfaces();
    int count = 0;
    const NGReaderEntry* entries = NGGetReaderEntries(&count);
    if (!NGRegisterReaders(directory, entries, count, instance))
        return false;
    NGRegisterSurfaceReaders(instance);
    return true;
}

bool NGApplication::UpdateFileFilters()
{
    XJCorvexAPIInstance* instance = GetAPIInstance();
    XJDataManager* manager = instance ? instance->GetDataManager() : nullptr;
    XJString allSupported = Tr("All Supported Files");
    XJString allFiles = Tr("All Files");
    // Without a manager a null directory is passed on; the result is true in either case.
    XJAPIGetFileFilterList(m_sFileFilters, manager ? manager->GetInterfaceDirectory() : nullptr,
                           allSupported, allFiles);
    return true;
}
