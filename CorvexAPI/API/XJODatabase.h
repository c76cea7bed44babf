// One opened data source of the engine: the file names of an analysis and
// the data interface that reads them. The data manager creates databases,
// names and numbers them and owns them.
#ifndef XJODATABASE_H
#define XJODATABASE_H

#include "XJOError.h"
#include "XJOObject.h"
#include "XJOString.h"
#include "XJOStringArray.h"
#include "XJOTemplateArray.h"

class XJDataInterface;
class XJDataManager;
class XJProgress;

class XJDatabase : public XJObject, public XJErrorBase
{
  public:
    XJDatabase();
    ~XJDatabase() override;

    XJDatabase(const XJDatabase&) = delete;
    XJDatabase& operator=(const XJDatabase&) = delete;

    // The interface's open flag; false without an interface.
    virtual bool IsOpen() const;
    // Finds an interface when there is none, then opens the source files.
    virtual bool Open(XJProgress* progress);
    virtual bool Close();

    void SetFileNames(const XJStringArray& fileNames) { m_asFileNames = fileNames; }
    // The list becomes that one name.
    void SetFileName(const XJString& fileName);
    const XJStringArray& GetFileNames() const { return m_asFileNames; }
    // Deletes the interface held before unless it is the same object.
    void SetInterface(XJDataInterface* dataInterface);
    XJDataInterface* GetInterface() { return m_pInterface; }
    const XJDataInterface* GetInterface() const { return m_pInterface; }

    // The database number.
    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    const XJString& GetName() const { return m_sName; }
    void SetName(const XJString& name) { m_sName = name; }
    XJDataManager* GetDataManager() { return m_pDataManager; }
    const XJDataManager* GetDataManager() const { return m_pDataManager; }
    void SetDataManager(XJDataManager* dataManager) { m_pDataManager = dataManager; }
    // The data manager's list records itself here.
    void SetParent(XJDataManager* dataManager) { m_pDataManager = dataManager; }

  private:
    int m_iID;
    XJString m_sName;
    XJStringArray m_asFileNames;
    XJDataInterface* m_pInterface;
    XJDataManager* m_pDataManager;
};

// The data manager's databases: owned, found by number and by name.
class XJDatabaseINPArray : public XJAINP<XJDatabase*, XJANRC<XJDatabase*>, XJDataManager,
                                         XJAP<XJDatabase*, XJDataManager>>
{
};

#endif
