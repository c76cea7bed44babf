// The top of the engine's data model: the open databases, the interface
// directory through which files find the interface that reads them, and
// the image manager. Adding a database finds the interface kind for the
// files, makes an interface and a database around it, names the database
// uniquely and gives it a number; opening a database adds it, opens it and
// takes it away again when that fails.
#ifndef XJODATAMANAGER_H
#define XJODATAMANAGER_H

#include "XJODatabase.h"
#include "XJOError.h"
#include "XJOObject.h"
#include "XJOString.h"
#include "XJOStringArray.h"

class XJCorvexAPIInstance;
class XJDataImageManager;
class XJDataInterface;
class XJDataInterfaceDirectory;
class XJProgress;

class XJDataManager : public XJObject, public XJErrorBase
{
  public:
    explicit XJDataManager(XJCorvexAPIInstance* instance);
    ~XJDataManager() override;

    XJDataManager(const XJDataManager&) = delete;
    XJDataManager& operator=(const XJDataManager&) = delete;

    // The application's data manager makes its own database class here.
    virtual XJDatabase* CreateNewDatabase();

    // Adds a database for the files, not opened. Number -1 chooses one;
    // interface type 0 asks the directory which kind reads the files.
    XJDatabase* AddCreateDatabase(const XJStringArray& fileNames, int databaseNumber,
                                  int interfaceType);
    XJDatabase* AddCreateDatabase(const XJString& fileName, int databaseNumber, int interfaceType);
    // Adds a database for the files and opens it; takes it away again when
    // the open fails or anything on the way ran short (the error is then
    // the manager's, the database's own as its cause). prepare, when given,
    // sees the added database before it opens (a password, say).
    XJDatabase* OpenDatabase(int interfaceType, const XJStringArray& fileNames,
                             XJProgress* progress, int databaseNumber = -1,
                             void (*prepare)(XJDatabase*, void*) = nullptr,
                             void* context = nullptr);
    XJDatabase* OpenFile(int interfaceType, const XJString& fileName, XJProgress* progress);

    // 0 when no registered kind accepts the files.
    int FindInterfaceKind(const XJStringArray& fileNames);
    int FindInterfaceKindForFile(const XJString& fileName);
    // A new interface of that kind, owned by the caller, or null.
    XJDataInterface* CreateInterface(int interfaceType);

    // Deletes every database, then forgets every image.
    void RemoveAllDatabases();
    // Takes a listed database out of the list without deleting it: the
    // caller owns it then. False when it is not listed.
    bool DetachDatabase(XJDatabase* database);
    // Lists a detached database again, under the next free number and a
    // name no listed database has. False (and the caller still owns it)
    // when the list cannot grow.
    bool AdoptDatabase(XJDatabase* database);

    XJDatabaseINPArray& GetDatabases() { return m_apDatabases; }
    const XJDatabaseINPArray& GetDatabases() const { return m_apDatabases; }
    XJDataInterfaceDirectory* GetInterfaceDirectory() { return m_pInterfaceDirectory; }
    const XJDataInterfaceDirectory* GetInterfaceDirectory() const { return m_pInterfaceDirectory; }
    XJDataImageManager* GetImageManager() { return m_pImageManager; }
    const XJDataImageManager* GetImageManager() const { return m_pImageManager; }
    XJCorvexAPIInstance* GetAPIInstance() { return m_pAPIInstance; }
    const XJCorvexAPIInstance* GetAPIInstance() const { return m_pAPIInstance; }

    bool GetFreeUnusedStates() const { return m_bFreeUnusedStates; }
    void SetFreeUnusedStates(bool on) { m_bFreeUnusedStates = on; }
    bool GetFreeUnusedResults() const { return m_bFreeUnusedResults; }
    void SetFreeUnusedResults(bool on) { m_bFreeUnusedResults = on; }

  private:
    XJString MakeUniqueName(const XJString& name) const;
    int NextDatabaseNumber();

    XJDataImageManager* m_pImageManager;
    XJDatabaseINPArray m_apDatabases;
    XJDataInterfaceDirectory* m_pInterfaceDirectory;
    XJCorvexAPIInstance* m_pAPIInstance;
    bool m_bFreeUnusedStates;
    bool m_bFreeUnusedResults;
    int m_iLastDatabaseNumber;
};

#endif
