/*
 * Keeps the list of databases and carries each from file names to an opened model.
 * AddCreateDatabase finds the interface kind, has the directory create the interface, and gives
 * the new database a unique name and number before listing it. OpenDatabase builds on that, reads
 * the source and takes the database off the list again if anything failed. DetachDatabase and
 * AdoptDatabase move a database out of and into the list without opening it. Automatic numbers
 * come from m_iLastDatabaseNumber, which is put back when a listing fails.
 */
#include "XJODataManager.h"

#include "XJODataImageManager.h"
#include "XJODataInterface.h"
#include "XJOGlobals.h"

#include <climits>
#include <new>

#include "XJOAllocation.h"

namespace XJDataManagerImpl
{
// The text after the last '/', extension kept.
XJString FileNamePart(const XJString& path)
{
    // "/data/wing.stl" has its last slash at 5 and gives "wing.stl"; a path without a slash is
    // returned whole, and one that ends in a slash gives an empty name.
    const int slash = path.Find('/', -1, false);
    if (slash < 0)
        return path;
    return path.Mid(slash + 1);
}
} // namespace XJDataManagerImpl

XJDataManager::XJDataManager(XJCorvexAPIInstance* instance)
    : XJObject("XJDataManager"), XJErrorBase(false), m_pImageManager(nullptr),
      m_pInterfaceDirectory(nullptr), m_pAPIInstance(instance), m_bFreeUnusedStates(true),
      m_bFreeUnusedResults(true), m_iLastDatabaseNumber(0)
{
    m_apDatabases.SetParent(this);
    m_pImageManager = new (std::nothrow) XJDataImageManager;
    m_pInterfaceDirectory = new (std::nothrow) XJDataInterfaceDirectory(this);
    // Kind 1 is registered before any other can be, so it is the first to be offered files.
    if (m_pInterfaceDirectory)
        m_pInterfaceDirectory->AddInterfaceFactory(1);
}

XJDataManager::~XJDataManager()
{
    delete m_pImageManager;
    m_pImageManager = nullptr;
    delete m_pInterfaceDirectory;
    m_pInterfaceDirectory = nullptr;
    // The databases go last, when both pointers above are already null, so anything that reaches
    // back to this manager meets null instead of a deleted object.
    m_apDatabases.RemoveFrom(0);
}

XJDatabase* XJDataManager::CreateNewDatabase()
{
    return new (std::nothrow) XJDatabase;
}

int XJDataManager::FindInterfaceKind(const XJStringArray& fileNames)
{
    // 0 stands for no kind found, and a missing directory gives the same answer as an empty list.
    if (fileNames.GetNumItems() == 0 || !m_pInterfaceDirectory)
        return 0;
    return m_pInterfaceDirectory->FindInterfaceType(fileNames);
}

int XJDataManager::FindInterfaceKindForFile(const XJString& fileName)
{
    XJStringArray fileNames;
    fileNames.Add(fileName);
    return FindInterfaceKind(fileNames);
}

XJDataInterface* XJDataManager::CreateInterface(int interfaceType)
{
    return m_pInterfaceDirectory ? m_pInterfaceDirectory->CreateInterface(interfaceType) : nullptr;
}

XJString XJDataManager::MakeUniqueName(const XJString& name) const
{
    XJString candidate = name;
    // The suffix is always put on the original name, so it does not pile up: with "wing.stl" and
    // "wing.stl (2)" taken, the result is "wing.stl (3)".
    for (int n = 2; m_apDatabases.FindIndexByName(candidate) >= 0; ++n)
        candidate.SetFormat("%s (%d)", ~name, n);
    return candidate;
}

// Normally counts on from the last number, so the first database gets 1 and the number of a
// removed one is not reused at once. The INT_MAX test keeps the addition from overflowing.
int XJDataManager::NextDatabaseNumber()
{
    int number = -1;
    if (m_iLastDatabaseNumber < INT_MAX &&
        m_apDatabases.FindIndexByID(m_iLastDatabaseNumber + 1) < 0)
        number = m_iLastDatabaseNumber + 1;
    if (number < 0)
    {
        const int count = m_apDatabases.GetNumItems();
        // Fallback when the next number is taken or out of range: the smallest free one from 0 up.
        // With IDs 0, 1, 2 and 5 and a last number of 4, count is 4 and the result is 3. If 0 to
        // count - 1 are all taken, the databases use up exactly those, so count itself is free.
        // Counting then goes on from the result.
        number = count;
        for (int candidate = 0; candidate < count; ++candidate)
        {
            if (m_apDatabases.FindIndexByID(candidate) < 0)
            {
                number = candidate;
                break;
            }
        }
    }
    m_iLastDatabaseNumber = number;
    return number;
}

XJDatabase* XJDataManager::AddCreateDatabase(const XJStringArray& fileNames, int databaseNumber,
                                             int interfaceType)
{
    // Type 0 asks for detection from the files, so an empty list is an error only in this case.
    // The kind found is stored in interfaceType inside the condition and used below.
    if (interfaceType == 0)
    {
        if (fileNames.GetNumItems() == 0 || (interfaceType = FindInterfaceKind(fileNames)) == 0)
        {
            SetError(XJ_ERROR_LOCATION("XJDataManager::AddCreateDatabase()"),
                     kErrInterfaceAutoDetect);
            return nullptr;
        }
    }
    // Two databases under one number could not be told apart by those who
    // look them up by number.
    if (databaseNumber != -1 && m_apDatabases.FindIndexByID(databaseNumber) >= 0)
    {
        SetError(XJ_ERROR_LOCATION("XJDataManager::AddCreateDatabase()"), kErrIllegalParameters,
                 "Database number %d is already in use", databaseNumber);
        return nullptr;
    }

    XJDataInterface* dataInterface = CreateInterface(interfaceType);
    if (!dataInterface)
    {
        SetError(XJ_ERROR_LOCATION("XJDataManager::AddCreateDatabase()"), kErrInterfaceCreation);
        return nullptr;
    }
    XJDatabase* database = CreateNewDatabase();
    // The interface has not been handed to the database yet, so both are deleted separately. After
    // SetInterface the failure path deletes only the database.
    if (!database || !database->GetMetaData() || !database->GetSetManager())
    {
        delete database;
        delete dataInterface;
        SetError(XJ_ERROR_LOCATION("XJDataManager::AddCreateDatabase()"), kErrAllocationFailed);
        return nullptr;
    }
    database->SetInterface(dataInterface);
    database->SetFileNames(fileNames);
    database->SetDataManager(this);

    const XJString firstName = fileNames.GetNumItems() > 0 ? fileNames[0] : XJString("");
    database->SetName(MakeUniqueName(XJDataManagerImpl::FileNamePart(firstName)));

    // NextDatabaseNumber moves the counter, so its old value is kept and restored if the list
    // cannot grow; otherwise a failed call would use up a number. A number given by the caller
    // leaves the counter alone.
    const int lastNumber = m_iLastDatabaseNumber;
    database->SetID(databaseNumber != -1 ? databaseNumber : NextDatabaseNumber());

    if (m_apDatabases.Add(database) < 0)
    {
        m_iLastDatabaseNumber = lastNumber;
        delete database;
        SetError(XJ_ERROR_LOCATION("XJDataManager::AddCreateDatabase()"), kErrAllocationFailed);
        return nullptr;
    }
    return database;
}

XJDatabase* XJDataManager::AddCreateDatabase(const XJString& fileName, int databaseNumber,
                                             int interfaceType)
{
    XJStringArray fileNames;
    fileNames.Add(fileName);
    return AddCreateDatabase(fileNames, databaseNumber, interfaceType);
}

XJDatabase* XJDataManager::OpenDatabase(int interfaceType, const XJStringArray& fileNames,
                                        XJProgress* progress, int databaseNumber,
                                        void (*prepare)(XJDatabase*, void*), void* context)
{
    // Read before the database is created, so that a shortage while naming or listing it counts as
    // much as one while reading.
    const unsigned long refusals = XJGetAllocationFailures();
    XJDatabase* database = AddCreateDatabase(fileNames, databaseNumber, interfaceType);
    if (!database)
        return nullptr;
    // Gives the caller its one chance to set up the database after it is listed and before
    // anything is read.
    if (prepare)
        prepare(database, context);
    const bool opened = database->Open(progress);
    // Whatever ran short on the way (a name, a list grown by one) leaves a
    // model that looks whole and is not.
    if (XJGetAllocationFailures() != refusals)
    {
        if (opened)
            SetAllocError(XJ_ERROR_LOCATION("XJDataManager::OpenDatabase()"));
        else
            SetErrorWithCause(XJ_ERROR_LOCATION("XJDataManager::OpenDatabase()"), *database,
                              kErrAllocationFailed);
    }
    else if (opened)
        return database;
    else
        SetErrorFromObject(XJ_ERROR_LOCATION("XJDataManager::OpenDatabase()"), *database);
    // The error was taken from the database above, which has to happen before this removal. The
    // entry is looked up by pointer, not assumed to be the last one.
    const int count = m_apDatabases.GetNumItems();
    for (int i = 0; i < count; ++i)
    {
        if (m_apDatabases[i] == database)
        {
            m_apDatabases.RemoveAt(i, 1, true);
            break;
        }
    }
    return nullptr;
}

XJDatabase* XJDataManager::OpenFile(int interfaceType, const XJString& fileName,
                                    XJProgress* progress)
{
    XJStringArray fileNames;
    fileNames.Add(fileName);
    return OpenDatabase(interfaceType, fileNames, progress);
}

void XJDataManager::RemoveAllDatabases()
{
    // The number counter is not reset: after databases 1 to 3 are removed, the next one gets 4.
    m_apDatabases.RemoveFrom(0);
    if (m_pImageManager)
        m_pImageManager->RemoveAllImages();
}

bool XJDataManager::DetachDatabase(XJDatabase* database)
{
    for (int i = 0; i < m_apDatabases.GetNumItems(); ++i)
        if (m_apDatabases[i] == database)
        {
            // The false here, against true in OpenDatabase, leaves the object alive for the
            // caller, who still holds the pointer.
            m_apDatabases.RemoveAt(i, 1, false);
            return true;
        }
    return false;
}

// The database gets a new number and a name made from its first file, whatever it was called
// before, since its old ones may be in use here. On failure the counter is restored and the
// database is not deleted.
bool XJDataManager::AdoptDatabase(XJDatabase* database)
{
    if (!database)
        return false;
    const XJString firstName =
        database->GetFileNames().GetNumItems() > 0 ? database->GetFileNames()[0] : XJString("");
    const int lastNumber = m_iLastDatabaseNumber;
    const int number = NextDatabaseNumber();
    database->SetName(MakeUniqueName(XJDataManagerImpl::FileNamePart(firstName)));
    database->SetID(number);
    database->SetDataManager(this);
    if (m_apDatabases.Add(database) < 0)
    {
        m_iLastDatabaseNumber = lastNumber;
        return false;
    }
    return true;
}

XJDataManager* XJNewDataManager(XJCorvexAPIInstance* instance)
{
    return new (std::nothrow) XJDataManager(instance);
}

void XJDeleteDataManager(XJDataManager* manager) { delete manager; }

XJDataImageManager* XJAPIGetImageManager()
{
    // Null when there is no data manager, so callers have to test the result.
    XJDataManager* dataManager = XJAPIGetDataManager();
    return dataManager ? dataManager->GetImageManager() : nullptr;
}
