// The data interface over a solver reader. The reader speaks in its own
// IDs and numbering; this interface gives every reader geometry, geometry
// variant, result component and element group an engine ID while it reads
// the metadata, keeps the translation tables until it is closed, and cuts
// the reader's raw blocks into per-part results through them.
//
// Engine result IDs are positions in m_aiResultReaderIDs, engine geometry
// IDs positions in m_aiGeometryModelIDs/m_aiGeometryKeys; part IDs are
// model index x 1000000 + part number.
#ifndef XJOFEMINTERFACE_H
#define XJOFEMINTERFACE_H

#include "XJOArray.h"
#include "XJODataInterface.h"

class XJDataFEMInterfaceElements;
class XJDataFEMPart;
class XJDataResultInfo;
class XJDataResultInfoINPArray;
class XJDataTransformationInfoINPArray;
class XJDataFEMGeometryInfo;
class XJFEMReader;
class XJFEMReaderInfo;
class XJFRDataValueCollection;
class XJFRElements;
class XJFRGeometryInfo;
class XJFRGeometryRequest;
class XJFRGroupInfo;
class XJFRMetaData;
class XJFRNodes;
class XJFRQueryRequest;
class XJFRResultBlock;
class XJFRResultInfo;
class XJFRResultRequest;
class XJFRResults;
class XJFRSetInfo;
class XJFRStateInfo;
class XJFRDisplacementBlock;
class XJFRVisibilityBlock;
class XJFEMQueryItem;
class XJNodes;
class XJVectorArray;

class XJDataFEMInterface : public XJDataInterface
{
  public:
    // Takes ownership of the reader.
    XJDataFEMInterface(XJFEMReader* reader, int kindID, XJCorvexAPIInstance* instance);
    ~XJDataFEMInterface() override;

    XJDataInterfaceInfo GetInterfaceInfo() const override;
    bool IsKnownDatabaseType(const XJStringArray& fileNames) override;
    XJDataInterface* CreateInstance(XJCorvexAPIInstance* instance) override;
    bool Open(const XJStringArray& fileNames, XJProgress* progress) override;
    bool OpenWithFileType(const XJStringArray& fileNames, int fileType,
                          XJProgress* progress) override;
    bool Close() override;
    bool GetProperties(XJPropertyGroupAPI* properties) override;
    bool GetMetaData(XJDatabaseMetaData* metaData, XJProgress* progress) override;
    bool GetGeometry(const XJFEMGeometrySpec& spec, XJDataFEMGeometry* geometry,
                     XJProgress* progress) override;
    bool GetSets(const XJFEMSetSpec& spec, XJDataSet* set, XJProgress* progress) override;
    bool GetScalar(const XJFEMResultSpec& spec, XJDataScalarResult* result,
                   XJProgress* progress) override;
    bool GetVector(const XJFEMResultSpec& spec, XJDataVectorResult* result,
                   XJProgress* progress) override;
    bool GetDisplacement(const XJFEMResultSpec& spec, XJDataDisplacements* result,
                         XJProgress* progress) override;
    bool GetVisibility(const XJFEMResultSpec& spec, XJDataVisibilityResult* result,
                       XJProgress* progress) override;
    bool GetTensor(const XJFEMResultSpec& spec, XJDataTensorResult* result,
                   XJProgress* progress) override;
    bool Query(const XJFEMQuerySpec& spec, XJDataValueCollection* values,
               XJProgress* progress) override;
    bool GetInitialGeometry(const XJFEMGeometrySpec& spec, XJDataFEMGeometry* geometry,
                            XJProgress* progress) override;
    bool GetLowResGeometry(const XJFEMGeometrySpec& spec, XJDataFEMGeometry* geometry,
                           XJProgress* progress) override;
    bool GetTransformations(const XJFEMResultSpec& spec, XJDataTransformations* result,
                            XJProgress* progress) override;
    // The reader's answers.
    bool GetReadFileNames(XJStringArray* fileNames) const override;
    bool IsFamilyMemberName(const XJString& fileName) const override;

    bool IsInitialized() const;
    XJFEMReader* GetReader() const { return m_pReader; }
    const XJFEMReaderInfo* GetReaderInfo() const { return m_pReaderInfo; }
    const XJFRMetaData* GetReaderMetaData() const { return m_pReaderMetaData; }

    // -- translation tables ----------------------------------------------------
    const XJIntArray& GetResultReaderIDs() const { return m_aiResultReaderIDs; }
    const XJIntArray& GetResultDimensions() const { return m_aiResultDimensions; }
    const XJIntArray& GetModelOrder() const { return m_aiModelOrder; }
    XJFRGeometryInfo* FindReaderGeometryInfo(int geometryID) const;
    XJFRStateInfo* FindReaderStateInfo(int stateID) const;
    XJFRResultInfo* FindReaderResultInfo(int resultID) const;
    XJFRSetInfo* FindReaderSetInfo(int setID) const;
    void GetEngineResultIDs(int readerResultID, XJIntArray* ids) const;
    int GetComponentIndex(int resultID, int readerResultID) const;
    int GetGeometryModelID(int geometryID) const;
    int GetGeometryKey(int geometryID) const;
    int FindGeometryID(int readerGeometryID, int geometryKey) const;
    int GetModelIndex(int readerGeometryID) const { return m_aiModelOrder.Find(readerGeometryID); }
    int EncodePartID(int modelIndex, int partNumber) const;
    int DecodePartID(int modelIndex, int partID) const;

    // -- geometry ----------------------------------------------------------------
    void CreateGeometryRequest(const XJFEMGeometrySpec& spec, XJFRGeometryRequest* request);
    int FindGroupIndex(int geometryID, int partID) const;
    // An array of count lists (null entry: the whole record), owned by the
    // caller (delete each list, then delete[] the array); null on failure.
    XJIntArray** GetPartElements(const XJFRElements& elements, const XJFRGroupInfo& group,
                                 int* numParts, XJIntArray* partNumbers);
    XJDataFEMInterfaceElements* CreateElements(const XJFRElements& elements,
                                               const int* connectivity,
                                               const XJIntArray* elementIndices, int count);
    XJDataFEMPart* CreatePart(const XJFRNodes& nodes, const XJFRElements& elements,
                              int* connectivity, const XJIntArray* elementIndices, int count,
                              int* usedNodes, int partPosition);
    // -1 when an element's slice or type is not usable.
    int GetConnectivityLength(const XJFRElements& elements, const XJIntArray* elementIndices,
                              int count) const;

    // -- results -----------------------------------------------------------------
    void CreateResultRequest(const XJFEMResultSpec& spec, XJFRResultRequest* request) const;
    const XJIntArray* GetSourceIndices(int mapping, const XJDataFEMPart* part, int* block,
                                       int* count, int itemIndex, int localIndex,
                                       int* sourceIndex) const;
    static float GetComponentValue(const float* values, int numComponents, int component, int kind);
    XJFloatArray* ExtractScalarValues(int resultID, int readerResultID, int kind,
                                      const XJIntArray* sourceIndices, int count,
                                      const XJFRResultBlock& block) const;
    XJVectorArray* ExtractVectorValues(int resultID, int readerResultID, int kind,
                                       const XJIntArray* sourceIndices, int count,
                                       const XJFRResultBlock& block) const;
    XJFloatArray* ExtractTensorValues(int resultID, int readerResultID, int kind,
                                      const XJIntArray* sourceIndices, int count,
                                      const XJFRResultBlock& block) const;
    XJUbyteArray* ExtractVisibilityValues(int resultID, int readerResultID, int kind,
                                          const XJIntArray* sourceIndices, int count,
                                          const XJFRVisibilityBlock& block) const;
    XJNodes* CreateDisplacedNodes(const XJDataFEMPart* part,
                                  const XJFRDisplacementBlock& block) const;

    // -- queries -----------------------------------------------------------------
    // False when the request cannot be had whole.
    bool CreateQueryRequest(const XJFEMQuerySpec& spec, XJFRQueryRequest* request) const;

  protected:
    bool PerformReaderQuery(XJFEMQuerySpec& spec, XJDataValueCollection* values,
                            XJProgress* progress);
    bool PerformInterfaceQuery(XJFEMQuerySpec& spec, XJDataValueCollection* values,
                               XJProgress* progress);
    void AddReaderQueryValue(int modelID, int stateID, int resultID, const XJFEMQueryItem& item,
                             const XJDataFEMPart* part, XJFRDataValueCollection& readerValues,
                             XJDataValueCollection* values);
    void AddInterfaceQueryValue(int modelID, int stateID, int resultID, int readerResultID,
                                const XJFEMQueryItem& item, const XJDataFEMPart* part,
                                const XJFRResults& results, XJDataValueCollection* values);

    // -- metadata ----------------------------------------------------------------
    bool RegisterModelInfos(XJDatabaseMetaData* metaData);
    bool RegisterGeometryInfos(XJDatabaseMetaData* metaData);
    bool BuildGeometryPartInfo(XJDataFEMGeometryInfo* info, const XJFRGeometryInfo& geometry);
    bool RegisterResults(XJDatabaseMetaData* metaData);
    bool RegisterResultGroupings(XJDatabaseMetaData* metaData);
    XJDataResultInfo* CreateResultInfo(const XJFRResultInfo& record, int resultType,
                                       const char* componentName);
    bool RegisterScalarResult(const XJFRResultInfo& record, XJDatabaseMetaData* metaData);
    bool RegisterVectorResult(const XJFRResultInfo& record, XJDatabaseMetaData* metaData);
    bool RegisterDisplacementResult(const XJFRResultInfo& record, XJDatabaseMetaData* metaData);
    bool RegisterTensorResult(const XJFRResultInfo& record, XJDatabaseMetaData* metaData);
    bool RegisterTensorResultNoVonMises(const XJFRResultInfo& record, XJDatabaseMetaData* metaData);
    bool RegisterTransformationResult(const XJFRResultInfo& record,
                                      XJDataTransformationInfoINPArray* list);
    bool RegisterVisibilityResult(const XJFRResultInfo& record, XJDatabaseMetaData* metaData);
    bool RegisterComponentResults(const XJFRResultInfo& record, XJDatabaseMetaData* metaData);
    bool RegisterStateInfos(XJDatabaseMetaData* metaData);
    bool RegisterSetInfos(XJDatabaseMetaData* metaData);
    bool RegisterResultSectionInfos(XJDatabaseMetaData* metaData);
    bool RegisterElementPropertyInfos(XJDatabaseMetaData* metaData);
    void ResetTables();
    void ClearReaderData();

    // Takes over the reader's error; a reader that failed without saying
    // why still leaves a failure behind.
    bool TakeReaderError(const XJString& location, const char* text);

  private:
    bool AppendInfo(XJDataResultInfo* info, XJDatabaseMetaData* metaData);
    bool RegisterTensorInfos(const XJFRResultInfo& record, XJDatabaseMetaData* metaData,
                             bool vonMises);
    bool ReadResultBlocks(const XJFEMResultSpec& spec, const char* location,
                          const char* notInitialized, XJFRResultRequest* request,
                          const XJFRResultInfo** record, XJFRResults* results,
                          XJProgress* progress);
    bool TransformBlocks(const XJFEMResultSpec& spec, const XJFRResultInfo& record,
                         XJFRResults* results, XJDataFEMGeometry* geometry);

    XJFEMReader* m_pReader;
    XJFEMReaderInfo* m_pReaderInfo;
    XJFRMetaData* m_pReaderMetaData;
    XJIntArray m_aiResultReaderIDs;
    XJIntArray m_aiResultDimensions;
    XJIntArray m_aiModelOrder;
    XJIntArray m_aiGeometryModelIDs;
    XJIntArray m_aiGeometryKeys;
    bool m_bElementNodeResults;
    bool m_bElementFaceResults;
    bool m_bElementFaceNodeResults;
};

#endif
