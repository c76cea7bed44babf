// The data interface of XJFx archives, registered as interface kind 2. It
// owns the archive and one active database of it; every block is read when
// a request first needs it and its data freed once copied into the data
// model.
#ifndef XJOXJFXINTERFACE_H
#define XJOXJFXINTERFACE_H

#include "XJODataInterface.h"
#include "XJONumericArrays.h"
#include "XJORef.h"
#include "XJOString.h"

#include <map>
#include <utility>

class XJDataFEMElements;
class XJDataFEMPart;
class XJDataFEMGeometryInfoINPArray;
class XJDataResultInfo;
class XJDataResultInfoINPArray;
class XJDataResultSectionInfoINPArray;
class XJDataSetInfoINPArray;
class XJDataStateInfoINPArray;
class XJDataTransformationInfoINPArray;
class XJFx2DPlotDataBlock;
class XJFxAccess;
class XJFxBlock;
class XJFxPrecomputedItemBlock;
class XJDerivedObjectSettings;
class XJDisplayDerivedObject;
struct XJFxPrecomputedItemState;
class XJFxDatabase;
class XJFxElementBlock;
class XJFxIndexedFaceSetBlock;
class XJFxNodeBlock;
class XJNodes;
class XJFxPositionResultValuesBlock;
class XJFxResultBlock;
class XJFxResultValuesBlock;
class XJPropertyGroupAPI;
class XJPropertyValue;
class XJResultID;
class XJRGBImage;
class XJZipMemFile;
struct XJDateTime;
struct XJFxCaseInfo;
struct XJFxDatabaseInfo;
struct XJFxViewportConfiguration;

// How a result the interface offers rests on another one.
struct DerivedResultEntry
{
    int BaseResultID = -1;
    // 6: the base is not known.
    int BaseResultType = 6;
    int DeriveOperation = 0;
    // A component the interface computes itself.
    bool Computed = false;
};

class XJDataXJFxInterface : public XJDataInterface
{
  public:
    explicit XJDataXJFxInterface(XJCorvexAPIInstance* instance);
    ~XJDataXJFxInterface() override;

    XJDataInterfaceInfo GetInterfaceInfo() const override;
    bool IsKnownDatabaseType(const XJStringArray& fileNames) override;
    XJDataInterface* CreateInstance(XJCorvexAPIInstance* instance) override;

    // One name: "file.xjfx" or "file.xjfx | <database ID>".
    bool Open(const XJStringArray& fileNames, XJProgress* progress) override;
    // An archive in memory; a negative ID takes the first database.
    bool Open(XJZipMemFile* memFile, int databaseID, XJProgress* progress);
    bool Close() override;
    bool OpenFileOnDisk() override { return OpenFile(); }
    bool CloseFileOnDisk() override { return CloseFile(); }
    bool OpenFile();
    bool CloseFile();
    bool Reopen();
    bool SetActiveDatabase(int databaseID, bool* changed);

    int GetNumDatabases();
    bool GetDatabase(int index, XJFxDatabaseInfo* info);
    bool GetDatabaseByID(int id, XJFxDatabaseInfo* info);
    int GetNumCases();
    bool GetCase(int index, XJFxCaseInfo* info);
    bool GetCaseByID(int id, XJFxCaseInfo* info);

    void SetPassword(const XJString& password) { m_sPassword = password; }
    // The ID the archive's one model goes by in the metadata, the case
    // properties and queries: 1, or the source's own where the archive is
    // the cache of another database, whose metadata names its models.
    void SetModelID(int id) { m_iModelID = id; }
    int GetModelID() const { return m_iModelID; }

    // The stored properties of a case: false without an error held when the
    // case has no properties entry. The logo named in the case document
    // goes into the view-settings group.
    bool GetCaseProperties(XJPropertyGroupAPI* group, int caseID);
    // Those of the file's first case.
    bool GetProperties(XJPropertyGroupAPI* group) override;
    // The texture images the part attributes name, into the image manager;
    // an image of a taken name but other pixels gets a free name ("_2"...).
    bool LoadTexturesIntoImageManager(XJPropertyGroupAPI* group);
    // A stored image name into the image (read once per case and name); a
    // value without a name becomes an empty object.
    bool ImportRGBImageProperty(int caseID, XJPropertyValue* value);

    // 2D plots: the Plot2D blocks of the active database by their position.
    int GetNumPlots() override;
    XJString GetPlotName(int plotIndex) override;
    // The position of the plot whose block has that ID; -1 when none.
    int GetPlotIndex(int plotBlockID) override;
    int GetPlotID(int plotBlockID) { return GetPlotIndex(plotBlockID); }
    // Both give the plot's number of variables.
    int GetPlotNumXVariables(int plotIndex) override;
    int GetPlotNumYVariables(int plotIndex) override;
    XJStringArray GetPlotVariableNames(int plotIndex) override;
    XJStringArray GetPlotVariableNameList(int plotIndex) override;
    bool GetPlotValues(int plotIndex, int xVariable, int yVariable, XJFloatArray* xValues,
                       XJFloatArray* yValues) override;
    // The read block; null with the error set.
    XJFx2DPlotDataBlock* Get2DPlotDataBlock(int plotIndex);
    XJString GetFileName() const;
    static bool IsEncrypted(const XJString& fileName);
    static bool HasMultipleCases(const XJString& fileName, const XJString& password);

    // File, case and configuration information of the archive.
    bool GetVendorAppName(XJString* name);
    bool GetVendorName(XJString* name);
    int GetVendorID();
    bool GetExportDate(XJDateTime* dateTime);
    bool GetCaseDescription(int caseID, XJString* description);
    // False without an error held when the case has no snapshot.
    bool GetCaseSnapshot(int caseID, XJRGBImage* image);
    bool GetViewportConfiguration(XJFxViewportConfiguration* configuration);
    // 0 without an error held when the archive has no custom items.
    int GetCustomConfigurationItemNames(XJStringArray* names);
    // Empty when the archive holds no item of that name.
    XJString GetCustomConfigurationItem(const XJString& name);
    // The row of the case, or whether a new pair could be added (1 or 0).
    int MapCaseToFrameSet(int caseID, int frameSetID);

    bool GetMetaData(XJDatabaseMetaData* metaData, XJProgress* progress) override;
    bool GetGeometryInfo(XJDatabaseMetaData* metaData, bool* found);
    bool GetGeometryInfo(XJDataFEMGeometryInfoINPArray* list);
    bool GetStateInfo(XJDataStateInfoINPArray* list);
    bool GetResultInfo(XJDatabaseMetaData* metaData);
    bool GetTransformationInfo(XJDataTransformationInfoINPArray* list);
    bool GetResultSectionInfo(XJDataResultSectionInfoINPArray* sections,
                              XJDataResultInfoINPArray* scalars, XJDataResultInfoINPArray* vectors);
    bool GetSetInfo(XJDataSetInfoINPArray* list);
    const DerivedResultEntry& GetDerivedResultEntry(int resultType, int resultID) const;

    bool GetGeometry(const XJFEMGeometrySpec& spec, XJDataFEMGeometry* geometry,
                     XJProgress* progress) override;
    XJDataFEMPart* CreateFEMPart(XJFxElementBlock* block, int partID);
    XJDataFEMPart* CreateFEMPart(XJFxIndexedFaceSetBlock* block, int partID);
    bool CreateFEMElementExpansions(XJDataFEMElements* elements, XJFxElementBlock* block);

    // One Set block as element items of the query's geometries' parts.
    bool GetSets(const XJFEMSetSpec& spec, XJDataSet* set, XJProgress* progress) override;
    bool GetScalar(const XJFEMResultSpec& spec, XJDataScalarResult* result,
                   XJProgress* progress) override;
    bool GetVector(const XJFEMResultSpec& spec, XJDataVectorResult* result,
                   XJProgress* progress) override;
    bool GetDisplacement(const XJFEMResultSpec& spec, XJDataDisplacements* result,
                         XJProgress* progress) override;
    bool GetVisibility(const XJFEMResultSpec& spec, XJDataVisibilityResult* result,
                       XJProgress* progress) override;
    bool GetElementResult(const XJFEMResultSpec& spec, XJDataElementResult* result,
                          XJProgress* progress) override;
    bool GetTransformations(const XJFEMResultSpec& spec, XJDataTransformations* result,
                            XJProgress* progress) override;
    bool Query(const XJFEMQuerySpec& spec, XJDataValueCollection* values,
               XJProgress* progress) override;

    XJFxResultBlock* FindResultBlock(int resultType, const XJResultID& id) const;
    bool ApplyScalarResultBlock(XJDataFEMGeometry* geometry, XJFxResultValuesBlock* block,
                                int mapping, XJDataScalarResult* result);
    bool ApplyVectorResultBlock(XJDataFEMGeometry* geometry, XJFxResultValuesBlock* block,
                                int mapping, XJDataVectorResult* result);
    bool ApplyDisplacementResultBlock(XJDataFEMGeometry* geometry, XJFxResultValuesBlock* block,
                                      XJDataDisplacements* displacements);
    bool ApplyVisibilityResultBlock(XJDataFEMGeometry* geometry, XJFxResultValuesBlock* block,
                                    XJDataVisibilityResult* result);
    bool ApplyElementResultBlock(XJDataFEMGeometry* geometry, XJFxPositionResultValuesBlock* block,
                                 XJDataElementResult* result);
    bool CreateDisplacementFromVector(const XJFEMResultSpec& spec,
                                      XJDataDisplacements* displacements, XJProgress* progress);
    bool GetDerivedScalar(int baseResultID, int baseResultType, int operation,
                          const XJFEMResultSpec& spec, XJDataScalarResult* result,
                          XJProgress* progress);
    bool GetDerivedVector(int baseResultID, int baseResultType, int operation,
                          const XJFEMResultSpec& spec, XJDataVectorResult* result,
                          XJProgress* progress);
    bool ComputeIndices(XJFEMQuerySpec& query);
    int GetMapResultBlockID(int partIndex, int mapping, int stateID);
    bool QueryValues(const XJFEMQuerySpec& query, XJDataValueCollection* values,
                     XJFxResultValuesBlock* block, int stateID, int resultID);

    XJFxAccess* GetAccess() const { return m_pAccess; }
    XJFxDatabase* GetActiveDatabase() const { return m_pDatabase; }

    // Whether the active database holds precomputed display items, and a
    // Geometry block; both false without an open database.
    bool HasPrecomputedItems() const;
    bool HasGeometryBlock() const;
    // The geometry a state shows, from the metadata's state table: the only
    // entry serves every state; -1 for an unknown state or an empty table.
    int GetGeometryIDOfState(int stateID) const;

    // Derived display objects stored already computed, per case and state.
    // The case shown in the frame set (the frame-set id itself when none is
    // mapped to it).
    int GetCaseID(int frameSetID) const;
    XJFxPrecomputedItemBlock* GetPrecomputedItemBlock(int kind, int itemID, int frameSetID);
    bool GetCutPlane(XJFrame* frame, XJCutPlane* settings, int stateID, int partID,
                     XJDisplayCutPlane* cutPlane) override;
    bool GetCutSurface(XJFrame* frame, XJCutSurface* settings, int stateID, int partID,
                       XJDisplayCutSurface* cutSurface) override;
    bool GetIsoSurface(XJFrame* frame, XJIsoSurface* settings, int stateID, int partID,
                       XJDisplayIsoSurface* isoSurface) override;
    bool GetIsoVolume(XJFrame* frame, XJIsoVolume* settings, int stateID, int partID,
                      XJDisplayIsoVolume* isoVolume) override;
    bool GetParticleTrace(XJFrame* frame, XJParticleTrace* settings, int stateID,
                          XJDisplayParticleTrace* trace) override;

  private:
    int DatabaseID() const;
    void ResetTables();
    bool ParseNewDatabase(const XJFxDatabaseInfo& info, XJProgress* progress, const char* method,
                          bool withID);
    // Fails the opening with nothing loaded: no database, open flag clear.
    bool FailOpen();
    // Password, database count, signature and the active database of an
    // archive just opened.
    bool OpenActive(int requested, XJProgress* progress, const char* method);
    // The part's nodes: those the references use, which are renumbered to
    // them; null with the error set.
    XJNodes* MakePartNodes(XJIntArray& refs, XJFxNodeBlock* nodeBlock, bool byID,
                           const char* blockKind, int blockID, const char* method);
    void AddDerivedResultInfos(XJDatabaseMetaData* metaData);
    bool AddComponentResultInfo(const XJDataResultInfo& base, int operation,
                                XJDataResultInfoINPArray* list, int parentID, int newID);
    bool AddGroupResultInfo(const XJDataResultInfo& base, int type, int id,
                            XJDataResultInfoINPArray* list);
    void SortResultInfos(XJDatabaseMetaData* metaData, int which);
    const XJDataResultInfo* FindRootResultInfo(const XJDataResultInfo* info,
                                               XJDatabaseMetaData* metaData) const;
    bool ReadValuesFor(const XJFEMResultSpec& spec, int kind, void* result, XJProgress* progress);
    bool ApplyDerived(XJDataFEMGeometry* geometry, XJFxResultValuesBlock* block, int baseType,
                      int operation, int mapping, XJDataScalarResult* scalar,
                      XJDataVectorResult* vector);
    bool GetDerived(int baseResultID, int baseResultType, int operation,
                    const XJFEMResultSpec& spec, XJDataScalarResult* scalar,
                    XJDataVectorResult* vector, XJProgress* progress);

    XJFxAccess* m_pAccess;
    XJRef<XJZipMemFile> m_pMemFile; // kept while the archive reads from it
    XJFxDatabase* m_pDatabase;
    // A block the item names, read; null with the "Could not find" error.
    XJFxBlock* FindItemBlock(int type, int blockID, const char* what, const char* kindName,
                             int itemID);
    const XJFxPrecomputedItemState* FindItemState(XJFrame* frame, int kind, int itemID,
                                                  int stateID, const char* notDefined);
    // The parts of a surface item's state added to the display object.
    bool ReadItemParts(XJFrame* frame, const XJDerivedObjectSettings* settings,
                       const XJResultID& contourID, int kindType, int stateID, int partID,
                       XJDisplayDerivedObject* object, const XJFxPrecomputedItemState** found);
    bool ReadCutPlaneGrid(const XJFxPrecomputedItemState* state, int itemID,
                          XJDisplayCutPlane* cutPlane);

    XJIntArray m_aiStateIDs;
    XJIntArray m_aiGeometryIDs;
    XJIntArray m_aiCaseIDs;
    XJIntArray m_aiFrameSetIDs;
    int m_iPartBlockGeometryID;
    int m_iModelID;
    XJIntArray m_aiPartBlockIDs;
    XJIntArray m_aiPartNodeBlockIDs;
    XJString m_sPassword;
    // Whether the opened archive carries a signature that matched its contents.
    bool m_bSignatureVerified;
    std::map<std::pair<int, int>, DerivedResultEntry> DerivedResultMap;
};

#endif
