// One opened data source of the engine: the file names of an analysis, the
// data interface that reads them, the metadata that says what the source
// offers, and the sets and states read so far. Nothing is read before it
// is asked for: Open reads the metadata only, AddState reads one state with
// exactly the models and results a caller needs, and a geometry is read
// once and shared by every state whose models carry the same geometry ID.
// The data manager creates databases, names and numbers them and owns them.
#ifndef XJODATABASE_H
#define XJODATABASE_H

#include "XJODataFEMGeometry.h"
#include "XJODataState.h"
#include "XJOError.h"
#include "XJOIdArrays.h"
#include "XJONumericArrays.h"
#include "XJOObject.h"
#include "XJOString.h"
#include "XJOStringArray.h"
#include "XJOTemplateArray.h"
#include "XJOValueTypes.h"

#include <string>
#include <vector>

class XJBoundingBox;
class XJDataInterface;
class XJDataManager;
class XJDataResultInfo;
class XJDataSetManager;
class XJDatabaseMetaData;
class XJInfoHandler;
class XJProgress;

// What AddState is to read for one state. Every pointer is borrowed and
// may be null; in every list a negative result ID is skipped and a section
// ID of -1 means no section.
class XJDataStateLoadSpec
{
  public:
    XJDataStateLoadSpec()
        : m_pModelIDs(nullptr), m_pScalarResultIDs(nullptr), m_pVectorResultIDs(nullptr),
          m_pElementResultIDs(nullptr), m_pDisplacementIDs(nullptr), m_pTransformationIDs(nullptr),
          m_pVisibilityIDs(nullptr), m_uGeometryOption(0), m_pSetIDs(nullptr)
    {
    }

    // Null: every model the metadata lists, in its order.
    const XJIntArray* m_pModelIDs;
    const XJResultIDArray* m_pScalarResultIDs;
    const XJResultIDArray* m_pVectorResultIDs;
    const XJResultIDArray* m_pElementResultIDs;
    const XJIntArray* m_pDisplacementIDs;
    const XJIntArray* m_pTransformationIDs;
    const XJIntArray* m_pVisibilityIDs;
    // Both passed unchanged into every geometry query.
    unsigned int m_uGeometryOption;
    const XJIntArray* m_pSetIDs;
};

// Lists the database hands out; the database keeps the objects alive.
class XJDataFEMGeometryPArray : public XJTemplateIPArray_NDP<XJDataFEMGeometry*>
{
};
class XJDataFEMModelPArray : public XJTemplateIPArray_NDP<XJDataFEMModel*>
{
};

class XJDatabase : public XJObject, public XJErrorBase
{
  public:
    XJDatabase();
    ~XJDatabase() override;

    XJDatabase(const XJDatabase&) = delete;
    XJDatabase& operator=(const XJDatabase&) = delete;

    // The interface's open flag; false without an interface.
    virtual bool IsOpen() const;
    // Finds an interface when there is none, opens the source files and
    // reads the metadata.
    virtual bool Open(XJProgress* progress);
    // Loaded states stay.
    virtual bool Close();
    // Opens again and maps the loaded states onto the new metadata by state
    // name. When the files are as they were at the last open (or are no
    // files on this disk, which cannot be looked at), nothing is read
    // again. Otherwise what the states had loaded (their geometry and
    // results) is read again from the files as they are now; when that is
    // what was loaded (the file only grew, by states appended, say), the
    // loaded objects stay, else the ones read again replace them.
    virtual bool Reload(XJProgress* progress);
    // Whether the last reload replaced the loaded states by ones read again.
    bool WasReadAgainAtReload() const { return m_bReadAgainAtReload; }
    // Reads the metadata again, without progress; the option is not read.
    virtual bool UpdateMetaData(int option);
    virtual bool AddState(int stateID, const XJDataStateLoadSpec& request, bool reload,
                          XJProgress* progress);
    // Stops at the first failure.
    virtual bool AddStates(const XJIntArray& stateIDs, const XJDataStateLoadSpec& request,
                           bool reload, XJProgress* progress);
    virtual bool AddFirstState();
    // Drops the states only the database holds and the results no frame set
    // uses, as the data manager's options allow.
    virtual bool FreeUnusedData();
    virtual bool AddSets(const XJIntArray& setIDs);
    // Releases the states, clears the metadata and removes the sets.
    virtual void Clear();

    void SetFileNames(const XJStringArray& fileNames) { m_asFileNames = fileNames; }
    // The list becomes that one name.
    void SetFileName(const XJString& fileName);
    const XJStringArray& GetFileNames() const { return m_asFileNames; }
    // Every file the database reads, or will read when a state is loaded:
    // its file names and what its open interface says it reads beside
    // them. A name may come twice.
    XJStringArray GetReadFileNames() const;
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

    XJDatabaseMetaData* GetMetaData() { return m_pMetaData; }
    const XJDatabaseMetaData* GetMetaData() const { return m_pMetaData; }
    XJDataSetManager* GetSetManager() { return m_pSetManager; }
    const XJDataSetManager* GetSetManager() const { return m_pSetManager; }

    // The loaded states, in the order they were first loaded.
    int GetNumStates() const { return m_apStates.GetNumItems(); }
    XJDataState* GetState(int i) { return m_apStates[i]; }
    const XJDataState* GetState(int i) const { return m_apStates[i]; }
    XJDataState* GetStateByID(int stateID) const { return m_apStates.FindByID(stateID); }
    const XJDataStateIPArray& GetStates() const { return m_apStates; }
    // A state built in memory, appended (and retained); false when the
    // list cannot grow.
    bool AppendState(XJDataState* state) { return m_apStates.Add(state) >= 0; }

    // -- loaded geometry and models -------------------------------------------------
    XJDataFEMGeometry* FindLoadedGeometry(int geometryID) const;
    // Appends each distinct geometry once; a non-empty state-ID or model-ID
    // list keeps only those states or models.
    void GetLoadedGeometries(XJDataFEMGeometryPArray& out, const XJIntArray* stateIDs,
                             const XJIntArray* modelIDs) const;
    // The listed states (null: all) and their listed models (null: all; an
    // empty list gives none); geometryID >= 0 keeps only models on a
    // geometry with that ID. Each model once. False when out could not take
    // them all.
    bool GetLoadedModels(int geometryID, XJDataFEMModelPArray& out, const XJIntArray* stateIDs,
                         const XJIntArray* modelIDs) const;
    XJDataFEMModel* GetModel(int stateID, int modelID);
    const XJDataFEMModel* GetModel(int stateID, int modelID) const;
    int GetFirstFreeGeometryID() const;
    bool HasUniqueGeometryIDs() const;

    bool OpenFileOnDisk();
    bool CloseFileOnDisk();

    // -- displacements --------------------------------------------------------------
    // Applied to every loaded state and remembered for states loaded later.
    void SetDisplacementScaleFactor(int displacementID, const XJResultID& qualifier, float factor);
    // FLT_MAX when the ID has no factor.
    float GetDisplacementScaleFactor(int displacementID) const;
    void ClearDisplacementScaleFactors();
    // Turns the displacement result of every loaded model into a vector
    // result of the same ID.
    bool CreateVectorResult(int displacementID, bool keepDisplacement, bool recompute);

    // -- queries over the loaded states ---------------------------------------------
    // False when no state is loaded.
    bool GetBoundingBox(XJBoundingBox& box, int displacementID, int transformationID) const;
    int GetStateWithMostParts(const XJIntArray* stateIDs, const XJIntArray* modelIDs,
                              XJDataState** state) const;
    void GetPartIdentifierOfLargestState(XJIdQuad& identifier, int partIndex,
                                         const XJIntArray* stateIDs,
                                         const XJIntArray* modelIDs) const;
    bool GetCommonElementVisibility(int visibilityID, const XJIntArray* stateIDs, int geometryID,
                                    int partIndex, XJUbyteArray& out) const;
    // Kind 1 node, 4 to 7 element items; -1 when unknown.
    int GetItemUserID(int itemKind, const XJPartItem& item) const;

    // To the engine's info handler: debug messages only while its debug
    // output is on.
    void PostDebugMessage(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    void PostInfoMessage(const char* format, ...) const __attribute__((format(printf, 2, 3)));

  protected:
    // For a database that switches between interfaces (the caching
    // database): the interface held before, which the caller now owns.
    XJDataInterface* ExchangeInterface(XJDataInterface* dataInterface);
    void ApplyDefaultDisplacementScaleFactors();
    void ReleaseStates();

    // Noted when the files are opened (and by a subclass that opens more
    // of them after), so that a reload can tell whether they are still the
    // files the loaded data came from. False (an allocation error) when the
    // list could not be made.
    bool NoteFileStamps();

  private:
    // What identifies a version of one file the database reads.
    struct FileStamp
    {
        std::string name;
        bool present = false;
        unsigned long long device = 0, inode = 0;
        long long size = 0;
        long long modified = 0, changed = 0; // nanoseconds
    };
    static FileStamp StampOf(const std::string& name);
    bool FilesAsStamped() const;
    bool SameFilesAsStamped() const;
    // The loaded states read again into new ones; the old ones stay when
    // the new ones hold the same.
    bool ReadLoadedStatesAgain(XJProgress* progress);

    XJInfoHandler* GetInfoHandler() const;
    bool CheckResultSection(const XJString& location, int code, int sectionID,
                            const XJDataResultInfo& info);
    // Loads one model of a state: finds its geometry ID, shares or reads the
    // geometry, then reads scalar, vector, displacement, transformation,
    // visibility and element results. 0 failed, 1 loaded, 2 skipped (the
    // model is not in this state or is not read from the interface).
    int LoadModel(int stateID, const XJDataStateInfo& stateInfo, XJDataState* state, int modelID,
                  const XJDataStateLoadSpec& request, bool reload, XJProgress* progress);

    int m_iID;
    XJString m_sName;
    XJStringArray m_asFileNames;
    XJDataInterface* m_pInterface;
    XJDataManager* m_pDataManager;
    XJDatabaseMetaData* m_pMetaData;
    XJDataSetManager* m_pSetManager;
    XJDataStateIPArray m_apStates;
    XJIntArray m_aiDisplacementScaleIDs;
    XJFloatArray m_afDisplacementScaleFactors;
    int m_iLastStateInfoIndex;
    std::vector<FileStamp> m_fileStamps;
    bool m_bReadAgainAtReload = false;
};

// The scalar and vector results the frame sets of the engine instance show
// from this database, added to the lists.
void XJDatabaseShownResults(const XJDatabase& database, XJResultIDArray& scalars,
                            XJResultIDArray& vectors);

// The data manager's databases: owned, found by number and by name.
class XJDatabaseINPArray : public XJAINP<XJDatabase*, XJANRC<XJDatabase*>, XJDataManager,
                                         XJAP<XJDatabase*, XJDataManager>>
{
};

#endif
