// The one bridge between the kit-based readers and the reading kit: it owns
// the library manager, the reader function table a front-end fills, the
// loaded kit model with its id maps, and the kit states used to load one
// result at a time. Kit messages are caught by one process-wide handler and
// surface as this layer's errors.
//
// Everything the kit hands back comes from a foreign file: every length is
// checked against the entity counts before it is used, and an entity that
// cannot be found gets undefined values rather than a read out of range.
#ifndef NGVDMACCESSLAYER_H
#define NGVDMACCESSLAYER_H

#include "XJOError.h"
#include "XJOString.h"
#include "XJOStringArray.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class XJIntArray;
class XJFloatArray;
class XJVectorArray;
class NGVdmAccessLayer;
class VdmResultDatasetInfo;
class VdmResultSectionInfoPtrArray;

struct vdm_DataFun;
struct vdm_Dataset;
struct vdm_LMan;
struct vdm_Library;
struct vis_Connect;
struct vis_GridFun;
struct vis_IdTran;
struct vis_Model;
struct vis_RProp;
struct vis_State;
struct vsy_HashTable;

// Object and table codes the layer hands to the kit.
namespace NGVdmKitCodes
{
enum
{
    kDataFunObject = 6003,
    kGridFun = 2070,
    kMesh = 2080,
    kRotationState = 2091,
    kSystems = 2100,
    kIdTran = 2110,
    kElementData = 2540
};
} // namespace NGVdmKitCodes

// The undefined result value handed to the engine.
const float NGVdmUndefinedValue = 3.4028235e38f;

// Installed in the kit by every access layer: keeps the lines reported since
// the last take.
void NGVdmKitErrorHandler(const char* name, int code, const char* message);

// Stress and strain tensors in element order, and element-node tensors
// averaged at nodes, read through a model and library manager of its own.
class NGVdmTensorResultReader
{
  public:
    NGVdmTensorResultReader(NGVdmAccessLayer* owner, vdm_DataFun* dataFun);
    ~NGVdmTensorResultReader();
    NGVdmTensorResultReader(const NGVdmTensorResultReader&) = delete;
    NGVdmTensorResultReader& operator=(const NGVdmTensorResultReader&) = delete;

    bool IsSetUp() const { return m_pLMan != nullptr; }
    bool SetUp();
    void Release();
    void Reset();
    bool ReadElementTensors(const XJString& name, XJFloatArray& values);
    bool ReadNodeAveragedTensors(const XJString& name, XJFloatArray& values);
    static int64_t CountValues(vis_State* state, vis_GridFun* gridFun, vis_Connect* mesh,
                               int entityType, int childType);
    void LoadLinkedState(vis_RProp* request);

  private:
    bool LoadTensorState(const XJString& name, int* entityType, int* childType);

    NGVdmAccessLayer* m_pOwner;
    vdm_DataFun* m_pDataFun;
    vdm_LMan* m_pLMan;
    vis_Model* m_pModel;
    vis_Connect* m_pMesh;
    vis_GridFun* m_pGridFun;
    vsy_HashTable* m_pSystems;
    vsy_HashTable* m_pElementData;
    vis_IdTran* m_pElementIdTran;
    vis_State* m_pState;
    vis_State* m_pLinkedState;
    vis_RProp* m_pRequest;
};

class NGVdmAccessLayer : public XJErrorBase
{
  public:
    NGVdmAccessLayer();
    ~NGVdmAccessLayer() override;
    NGVdmAccessLayer(const NGVdmAccessLayer&) = delete;
    NGVdmAccessLayer& operator=(const NGVdmAccessLayer&) = delete;

    // Lifecycle.
    bool Open(int kitType, const XJString& path);
    bool Append(int interfaceID, const XJString& path);
    bool Close();
    bool IsOpen() const;
    // Appends every file the open kit reader reads: the file opened, the
    // files appended to it and what the kit says it reads beside them (the
    // members of a family, the files a deck includes); false when nothing
    // is open.
    bool GetReadFileNames(XJStringArray& names) const;
    // What the kit reported during an open that succeeded (lines it passed
    // over, each with its context); empty when it reported nothing.
    const XJString& GetOpenReport() const { return m_openReport; }
    // Takes the kit's pending report: every line since the last take, and
    // its last message alone.
    static bool TakeKitError(XJString* text = nullptr, XJString* last = nullptr);

    // Kit objects.
    vdm_DataFun* GetDataFun() const;
    vdm_Library* GetLibrary() const;
    vis_GridFun* GetGridFun() const;
    vis_Connect* GetMesh() const;
    vdm_LMan* GetLibraryManager() const { return m_pLMan; }

    // Dataset catalogue.
    int GetNumDatasets() const;
    XJString GetDatasetName(int index) const;
    int GetDatasetType(int index) const;
    vdm_Dataset* FindDataset(const XJString& name, int* index = nullptr) const;
    XJIntArray* FindDatasets(const XJString& name) const;
    bool FindDatasets(const XJString& name, XJIntArray& indices) const;
    int GetFirstDatasetIndex(const XJString& name) const;
    bool InqDataset(const XJString& name, int64_t* length, int* rows, int* columns,
                    int* type) const;
    int64_t GetDatasetLength(const XJString& name) const;
    int GetDatasetRows(const XJString& name) const;
    int GetDatasetColumns(const XJString& name) const;
    static int GetDatasetLocation(const XJString& name);

    // Whole datasets. The raw buffer is new[]'d bytes owned by the caller.
    char* ReadDatasetValues(const XJString& name, int* type = nullptr,
                            int64_t* length = nullptr) const;
    // Typed copies for the engine's records (new[]'d, owned by the caller):
    // integers only from integer datasets, floats from single or double.
    int* ReadIntValues(const XJString& name, int* count) const;
    float* ReadFloatValues(const XJString& name, int* count) const;
    bool ReadArrayDataset(const XJString& name, XJIntArray& values);
    bool ReadArrayDataset(const XJString& name, XJFloatArray& values);
    bool ReadArrayDataset(const XJString& name, XJVectorArray& values);

    // Attributes.
    char* FindAttribute(const XJString& dataset, const XJString& attribute, int* type) const;
    bool GetFloatAttribute(const XJString& dataset, const XJString& attribute,
                           float* value) const;
    bool GetStringAttribute(const XJString& dataset, const XJString& attribute,
                            XJString& value) const;
    bool HasAttribute(const XJString& dataset, const XJString& attribute) const;
    static XJString QuantityName(int code);
    XJString GetQuantityName(const XJString& dataset) const;
    // The row of the dataset's prefix in the kit's prefix table; -1 when
    // the dataset is missing, has no "DataType" or no known prefix.
    int GetDatasetPrefixIndex(const XJString& dataset) const;

    // Model, ids and parts.
    bool GetModelSizes(int* numNodes, int* numElements, int* connectivityLength,
                       XJIntArray& shapes);
    int GetElementIndex(int id) const;
    int GetNodeIndex(int id) const;
    bool GetElementPartIds(XJIntArray& partIDs) const;
    XJString GetPartName(int partID);
    bool GetElementEntityCounts(int element, int* nodes, int* faces, int* edges) const;
    bool GetElementNodes(int element, XJIntArray& nodes) const;
    int GetElementNodeCount(int element) const;
    static XJString MakeSublibraryFileName(const XJString& path, const XJString& templatePath,
                                           int number);

    // Results.
    bool ReadResult(int sectionID, const VdmResultDatasetInfo& result,
                    const VdmResultSectionInfoPtrArray* sections, XJFloatArray& values,
                    const XJIntArray* entities, XJIntArray* offsets, bool ids, bool mapToNodes);
    bool ReadNodeAveragedResult(const XJString& name, XJFloatArray& values);
    bool LoadState(const XJString& name);
    bool TransformState(vis_State* state, int parentType, int derive);
    void LoadLinkedState(vis_RProp* request);
    vis_State* MapToNodes(vis_Connect* mesh, vis_State* elementState);
    bool CountEntityValues(vis_State* state, vis_Connect* mesh, const XJIntArray* entities,
                           int numEntities, bool ids, int parentType, int childType,
                           int64_t* total, std::vector<int>& counts);
    void ReleaseStates();
    void SetCheckDataStatus(bool on) { m_bCheckDataStatus = on; }
    bool GetCheckDataStatus() const { return m_bCheckDataStatus; }
    void SetSubtractCoordinates(bool on) { m_bSubtractCoordinates = on; }
    bool IsFieldSolverCase() const { return m_bFieldSolverCase; }

  private:
    void KeepReadFileNames();
    void LoadModel();
    void DeleteModel();
    // Kit index (from 1) of a listed entity; -1 when it is not there.
    int EntityIndex(int value, bool ids, int parentType, int numEntities) const;
    static void BuildIdMap(const int* ids, int count, std::vector<std::pair<int, int>>& map);
    static int LookUp(const std::vector<std::pair<int, int>>& map, int id);

    vdm_LMan* m_pLMan;
    vis_Model* m_pModel;
    vis_State* m_pResultState;
    vis_State* m_pLinkedState;
    vis_RProp* m_pRequest;
    vsy_HashTable* m_pNodeSystems;
    vis_IdTran* m_pNodeIdTran;
    vsy_HashTable* m_pElementSystems;
    vsy_HashTable* m_pElementData;
    vis_IdTran* m_pElementIdTran;
    bool m_bOpen;
    // Sorted (id, index from 1); the first pair of a repeated id is kept.
    std::vector<std::pair<int, int>> m_nodeIdMap;
    std::vector<std::pair<int, int>> m_elementIdMap;
    std::map<int, XJString> m_partNames;
    NGVdmTensorResultReader* m_pTensorReader;
    bool m_bCheckDataStatus;
    bool m_bSubtractCoordinates;
    bool m_bFieldSolverCase;
    XJString m_openReport;
    XJStringArray m_asReadFiles;
};

#endif
