// The result half of the access layer: one dataset at a time into a kit
// state, turned to the global system, and copied into one flat float array.
#include "NGVdmAccessLayer.h"
#include "NGVdmReader.h"

#include "XJONumericArrays.h"
#include "XJOVectorArrays.h"

#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_nametab.h"
#include "vdm_lman.h"
#include "vis_connect.h"
#include "vis_gridfun.h"
#include "vis_idtran.h"
#include "vis_model.h"
// Qt's "slots" keyword macro would break a field of this header in a
// batched build.
#pragma push_macro("slots")
#undef slots
#include "vis_rprop.h"
#pragma pop_macro("slots")
#include "vis_state.h"
#include "vis_stateops.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

namespace NGVdmAccessLayerResults
{

// Compares only as many characters as the prefix has, so "S." fits "S.N" but not "SX.N". A name
// shorter than the prefix fails at its terminating zero.
bool VdmNameStartsWith(const XJString& s, const char* prefix)
{
    return std::strncmp(~s, prefix, std::strlen(prefix)) == 0;
}

// The least answer is 1, also for a null state or when the kit gives 0. CountEntityValues
// multiplies by it to size the slots of entities without data, so a 0 here would leave those
// entities no place in the array.
int VdmDeriveNum(vis_State* state)
{
    int n = 0;
    if (state)
        vis_StateGetDeriveNum(state, &n);
    return n > 0 ? n : 1;
}

// Loads the dataset named by the request's "Link.RotAng" into a state.
void LoadRotationState(vdm_LMan* lman, vdm_Library* lib, vis_RProp* request, vis_State* linked)
{
    // Property 20 of the request holds the name. If it is not set, or there is no library, the
    // function returns with the state as it was and reports nothing.
    int flag = 0;
    vis_RPropValueFlag(request, 20, &flag);
    if (!flag || !lib)
        return;
    // Starts empty, so that a name the kit does not fill in is caught by the name[0] test below
    // instead of being searched for.
    char name[VDM_NAME_MAX] = "";
    vis_RPropValueString(request, 20, name);
    int n = 0;
    vdm_LibraryNumDataset(lib, &n);
    int idx = -1, count = 0;
    if (n > 0 && name[0])
        vdm_LibrarySearchDataset(lib, name, 1, &idx, &count);
    // Covers a failed search and a search that was skipped; in both idx may still be -1 and must
    // not reach vdm_LibraryGetDataset.
    if (count < 1)
        return;
    vdm_Dataset* d = nullptr;
    vdm_LibraryGetDataset(lib, idx, &d);
    if (!d)
        return;
    int ent = 0, child = 0;
    vdm_DatasetEntType(d, &ent, &child);
    // A second request is needed because the first still describes the dataset that links to this
    // one. It is given the entity types and index of the linked dataset, serves for one load and
    // is ended here.
    vis_RProp* second = vis_RPropBegin();
    if (!second)
        return;
    vis_RPropDef(second, ent, child);
    vis_RPropSetDatasetIndex(second, idx);
    vdm_LManLoadState(lman, linked, second);
    vis_RPropEnd(second);
}

// Gives the kit a table from element index to the element's own number, read from the mesh. The
// result is null when there are no elements or the kit cannot make the object. Otherwise the
// caller owns it and ends it with vis_IdTranEnd. The mesh must be valid whenever numElements is
// above 0.
vis_IdTran* BuildElementIdTran(vis_Connect* mesh, int numElements)
{
    vis_IdTran* tran = numElements > 0 ? vis_IdTranBegin() : nullptr;
    if (!tran)
        return nullptr;
    std::vector<int> assoc((size_t)numElements, 0);
    vis_ConnectElemAssocArray(mesh, 4, assoc.data());
    vis_IdTranDef(tran, numElements);
    // The kit counts from 1 and the vector from 0: the number of element 1 is in assoc[0], that of
    // element 5 in assoc[4].
    for (int i = 1; i <= numElements; i++)
        vis_IdTranSetId(tran, i, assoc[(size_t)i - 1]);
    return tran;
}
} // namespace NGVdmAccessLayerResults

using namespace NGVdmAccessLayerResults;
using namespace NGVdmKitCodes;

// Ends whatever is there and clears the pointers, so it may be called again, or after a load that
// got only part of the way.
void NGVdmAccessLayer::ReleaseStates()
{
    if (m_pResultState)
        vis_StateEnd(m_pResultState);
    if (m_pLinkedState)
        vis_StateEnd(m_pLinkedState);
    if (m_pRequest)
        vis_RPropEnd(m_pRequest);
    m_pResultState = m_pLinkedState = nullptr;
    m_pRequest = nullptr;
}

// Leaves the dataset in m_pResultState and the request that loaded it in m_pRequest. Both outlive
// the call, since TransformState later reads the name of the linked dataset from that request. The
// name is looked up before anything is released, so an unknown name leaves the earlier states
// standing.
bool NGVdmAccessLayer::LoadState(const XJString& name)
{
    int index = -1;
    vdm_Dataset* d = FindDataset(name, &index);
    if (!d)
        return false;
    vis_GridFun* gf = GetGridFun();
    ReleaseStates();
    m_pRequest = vis_RPropBegin();
    m_pResultState = vis_StateBegin();
    if (!m_pRequest || !m_pResultState)
    {
        ReleaseStates();
        return false;
    }
    vis_StatePre(m_pResultState, 4);
    int ent = 0, child = 0;
    vdm_DatasetEntType(d, &ent, &child);
    vis_StateSetObject(m_pResultState, kGridFun, gf);
    vis_RPropDef(m_pRequest, ent, child);
    vis_RPropSetDatasetIndex(m_pRequest, index);
    // Takes away an error left by earlier kit calls; otherwise the test after the load would blame
    // this dataset for it.
    TakeKitError();
    vdm_LManLoadState(m_pLMan, m_pResultState, m_pRequest);
    // A state the kit could not fill is no state to read from.
    if (TakeKitError() || vdm_LManError(m_pLMan) != 0)
    {
        ReleaseStates();
        return false;
    }
    return true;
}

// Fills the state that the caller has already put into m_pLinkedState; without one it does
// nothing.
void NGVdmAccessLayer::LoadLinkedState(vis_RProp* request)
{
    if (m_pLinkedState)
        LoadRotationState(m_pLMan, GetLibrary(), request, m_pLinkedState);
}

// Turns the state to the global system where the dataset says it is held in another one. System 1
// needs the coordinate systems of the nodes or elements, system 2 a linked state with the
// rotations; with other values the state is left as it is. The tables and objects have to be set
// on the state before vis_StateTransform, which works from them. Every path returns true.
bool NGVdmAccessLayer::TransformState(vis_State* state, int parentType, int derive)
{
    int system = 0;
    vis_StateGetSystem(state, &system);
    if (system != 1 && system != 2)
        return true;
    vis_GridFun* gf = GetGridFun();
    vis_StateSetObject(state, kGridFun, gf);
    if (system == 2)
    {
        // Each transform builds its own linked state, so the one from an earlier dataset is ended
        // first.
        if (m_pLinkedState)
            vis_StateEnd(m_pLinkedState);
        m_pLinkedState = vis_StateBegin();
        if (!m_pLinkedState)
            return true;
        vis_StateSetObject(m_pLinkedState, kGridFun, gf);
        // The member must already be assigned here, because LoadLinkedState loads into
        // m_pLinkedState.
        LoadLinkedState(m_pRequest);
        // The state now refers to the linked one, which is therefore kept as a member until
        // ReleaseStates or the next transform ends it.
        vis_StateSetObject(state, kRotationState, m_pLinkedState);
    }
    else if (parentType == 1)
    {
        // Systems and numbers must be of the same kind as the entities of the state: node tables
        // for parent type 1, element tables otherwise.
        vis_StateSetHashTable(state, kSystems, m_pNodeSystems);
        vis_StateSetObject(state, kIdTran, m_pNodeIdTran);
    }
    else
    {
        vis_StateSetHashTable(state, kSystems, m_pElementSystems);
        vis_StateSetHashTable(state, kElementData, m_pElementData);
        vis_StateSetObject(state, kIdTran, m_pElementIdTran);
    }
    vis_StateTransform(state, 0, nullptr);
    // The derive setting is made again after the transform, so that the reads that follow ask for
    // the form the caller chose.
    vis_StateSetDerive(state, derive);
    return true;
}

// Builds a new state on the nodes and lets the kit map the element values onto it. The element
// state is not replaced, and has to be transformed beforehand, so that values of neighbouring
// elements meet in one system. The caller owns the result and must end it; null means no mesh, no
// nodes or no state.
vis_State* NGVdmAccessLayer::MapToNodes(vis_Connect* mesh, vis_State* elementState)
{
    int numNodes = 0;
    if (mesh)
        vis_ConnectNumber(mesh, 1, &numNodes);
    vis_State* nodes = numNodes > 0 ? vis_StateBegin() : nullptr;
    if (!nodes)
        return nullptr;
    // The arguments follow the order in which vis_StateInq gives them back: number of entities,
    // parent type 1 (nodes), child type 0, data type 2.
    vis_StateDef(nodes, numNodes, 1, 0, 2);
    vis_StateSetParami(nodes, 7, 8);
    vis_StateSetObject(nodes, kGridFun, GetGridFun());
    vis_StateSetDerive(nodes, 2);
    vis_StateMap(nodes, elementState, nullptr);
    vis_StateSetSection(nodes, 0);
    return nodes;
}

// Turns a caller's value into the kit's index, which starts at 1. With ids the value is an entity
// number and is looked up; without, it is a position from 0. For 10 entities the positions 0 to 9
// give 1 to 10, and position 10 gives -1. The range test also catches lookups that found nothing.
int NGVdmAccessLayer::EntityIndex(int value, bool ids, int parentType, int numEntities) const
{
    int index = ids ? (parentType == 1 ? GetNodeIndex(value) : GetElementIndex(value))
                    : value + 1;
    return index >= 1 && index <= numEntities ? index : -1;
}

// First of two passes: it finds how many floats each listed entity will take, so that ReadResult
// can allocate once and then fill. Entities without data, or not found, still get slots, which are
// later filled with the undefined value; so the output has a place for every entry of the list.
// The total has 64 bits because the sum may pass the range of an int, which the caller tests.
bool NGVdmAccessLayer::CountEntityValues(vis_State* state, vis_Connect* mesh,
                                         const XJIntArray* entities, int numEntities, bool ids,
                                         int parentType, int childType, int64_t* total,
                                         std::vector<int>& counts)
{
    int nument = 0, pt = 0, ct = 0, dt = 0;
    vis_StateInq(state, &nument, &pt, &ct, &dt);
    // No list means all entities, visited in order.
    const int listed = entities ? entities->GetNumItems() : numEntities;
    counts.assign((size_t)std::max(0, listed), 0);
    *total = 0;
    const int d = VdmDeriveNum(m_pResultState ? m_pResultState : state);
    for (int k = 0; k < listed; k++)
    {
        const int i = EntityIndex(entities ? (*entities)[k] : k, ids, parentType, nument);
        int ndat = 0, nchild = 0, nsec = 0;
        if (i > 0)
            vis_StateDataNum(state, i, &ndat, &nchild, &nsec);
        if (ndat <= 0)
        {
            ndat = d;
            // An element with values at its nodes gets a full set for each node: with 6 values per
            // set and 8 nodes it takes 48 slots. The lower bound of 1 keeps a slot for an element
            // that reports no nodes.
            if (parentType == 4 && childType == 1 && i > 0 && mesh)
            {
                int nodes = 0;
                vis_ConnectNumElemNode(mesh, i, &nodes);
                ndat = d * std::max(1, nodes);
            }
        }
        counts[(size_t)k] = ndat;
        *total += ndat;
    }
    // Asking about entities without data may leave a kit error, which must not be taken for a
    // failure of a later step.
    TakeKitError();
    return true;
}

// Works in a fixed order: load, check the types, choose the section, transform, map to nodes if
// asked, count, then fill. The values are built in a local array and handed over at the end, and
// the offsets are touched only after the last test that can fail, so a failed call leaves both as
// the caller had them.
bool NGVdmAccessLayer::ReadResult(int sectionID, const VdmResultDatasetInfo& result,
                                  const VdmResultSectionInfoPtrArray* sections,
                                  XJFloatArray& values, const XJIntArray* entities,
                                  XJIntArray* offsets, bool ids, bool mapToNodes)
{
    const XJString where = XJ_ERROR_LOCATION("NGVdmAccessLayer::ReadResult");
    if (!LoadState(result.sDatasetName))
        return SetErrorText(where, kErrFileRead,
                            XJString("Error loading state from dataset ") + result.sContent);
    int nument = 0, parentType = 0, childType = 0, dataType = 0;
    vis_StateInq(m_pResultState, &nument, &parentType, &childType, &dataType);
    // Accepts the types 0, 1, 2, 5 and from 9 up; 3, 4, 6, 7, 8 and negative ones are refused
    // before any value is read.
    if (!(dataType == 0 || dataType == 1 || dataType == 2 || dataType == 5 || dataType >= 9))
        return SetErrorText(where, kErrFileRead,
                            XJString("Error reading result from dataset ") + result.sContent +
                                ~XJString::Format(". Data type %d is unhandled.", dataType));
    if (parentType != 1 && parentType != 4)
        return SetErrorText(where, kErrFileRead,
                            XJString("Error loading state from dataset ") + result.sContent +
                                ".  Only results on nodes and elements are handled.");
    if (parentType == 4 && childType != 0 && childType != 1)
        return SetErrorText(where, kErrFileRead,
                            XJString("Error loading state from dataset ") + result.sContent +
                                ". Element subtype must be None or Node.");
    vis_StateSetDerive(m_pResultState, dataType);

    const VdmResultSectionInfo* point = nullptr;
    if (sections && sectionID >= 0)
    {
        point = sections->FindPoint(sectionID);
        if (!point)
            return SetError(where, kErrNoData, "Section %d not found", sectionID);
        // The index of a point starts at 0 and the kit's section at 1, so point index 2 becomes
        // section 3. Section 0 is what the other branch sets when no single point is asked for.
        vis_StateSetSection(m_pResultState, point->m_iIndex + 1);
    }
    else
        vis_StateSetSection(m_pResultState, 0);

    // The test on data type 2 belongs to the "S." and "E." names only; the two displacement
    // prefixes are enough by themselves. This has to come before the mapping below, which combines
    // values of several elements.
    if ((dataType == 2 && (VdmNameStartsWith(result.sDatasetName, "S.") ||
                           VdmNameStartsWith(result.sDatasetName, "E."))) ||
        VdmNameStartsWith(result.sDatasetName, "D.N") || VdmNameStartsWith(result.sDatasetName, "D.I.N"))
        TransformState(m_pResultState, parentType, dataType);

    vis_Connect* mesh = GetMesh();
    vis_State* valueState = m_pResultState;
    vis_State* nodeState = nullptr;
    // From here on the values belong to nodes, so the entity types and the number of entities are
    // replaced too. With the old ones, the lookups and range tests below would treat node numbers
    // as element numbers.
    if (mapToNodes)
    {
        nodeState = MapToNodes(mesh, m_pResultState);
        if (!nodeState)
            return SetErrorText(where, kErrFileRead,
                                XJString("Error loading state from dataset ") + result.sContent);
        valueState = nodeState;
        parentType = 1;
        childType = 0;
        int pt = 0, ct = 0, dt = 0;
        vis_StateInq(nodeState, &nument, &pt, &ct, &dt);
    }

    std::vector<int> counts;
    int64_t total = 0;
    CountEntityValues(valueState, mesh, entities, nument, ids, parentType, childType, &total,
                      counts);
    const bool isDisplacement = result.ieResType == 3;
    XJVectorArray coordinates;
    // The coordinates are read before the output is allocated, and only when they will be
    // subtracted. An empty array later means that nothing is to be subtracted.
    if (m_bSubtractCoordinates && isDisplacement && !ReadArrayDataset("X.N", coordinates))
    {
        // The node state is a plain local pointer, so each early return from here on has to end
        // it.
        if (nodeState)
            vis_StateEnd(nodeState);
        return false;
    }
    // The array is sized, and the offsets are stored, as int. A larger total must stop here,
    // before the casts below cut it short.
    if (total > INT_MAX)
    {
        if (nodeState)
            vis_StateEnd(nodeState);
        return SetError(where, kErrAllocationFailed);
    }
    XJFloatArray out;
    // Every listed entity counts at least one value, so a total of 0 means an empty list; the call
    // then succeeds with an empty array.
    if (total > 0 && !out.SetSize((int)total, -1, true))
    {
        if (nodeState)
            vis_StateEnd(nodeState);
        return SetError(where, kErrAllocationFailed);
    }
    const int listed = (int)counts.size();
    // Grows an array that is too short but does not shrink a longer one, so its entries past the
    // list keep their old values.
    if (offsets && offsets->GetNumItems() < listed)
        offsets->SetSize(listed, -1, true);
    const bool checkStatus = (m_bCheckDataStatus || m_bFieldSolverCase) && !isDisplacement;
    std::vector<float> scratch;
    int64_t p = 0;
    for (int k = 0; k < listed; k++)
    {
        const int i = EntityIndex(entities ? (*entities)[k] : k, ids, parentType, nument);
        const int n = counts[(size_t)k];
        // Tells where the entity's values begin: with counts of 6, 48 and 6 the offsets are 0, 6
        // and 54.
        if (offsets)
            (*offsets)[k] = (int)p;
        float* dst = out.GetData() + p;
        bool undefined = i < 0;
        // With a single point asked for, the entity's own section must be of the same kind and
        // have that point. Point index 3 in a section with 3 points (0 to 2) makes the entity
        // undefined.
        if (!undefined && point)
        {
            const VdmResultSectionInfo* own = sections->GetElement(i - 1);
            undefined = !own || own->m_iKind != point->m_iKind || point->m_iIndex >= own->m_iCount;
        }
        if (!undefined && checkStatus)
        {
            // Starts at 1, so an entity counts as defined unless the kit reports 0.
            int status = 1;
            vis_StateDataStat(valueState, 1, &i, &status);
            undefined = status == 0;
        }
        int ndat = 0, nchild = 0, nsec = 0;
        if (!undefined)
        {
            // Asked again because the count may be only the place kept for an entity without data.
            // Such an entity gives 0 here and is filled with the undefined value.
            vis_StateDataNum(valueState, i, &ndat, &nchild, &nsec);
            // Only as many values as were counted land in the array.
            undefined = ndat <= 0 || ndat > n;
        }
        if (undefined)
            std::fill(dst, dst + n, NGVdmUndefinedValue);
        else
        {
            scratch.resize((size_t)ndat);
            vis_StateData(valueState, 1, &i, scratch.data());
            std::copy(scratch.begin(), scratch.end(), dst);
            // Fills what is left of the slots if fewer values came than were counted.
            std::fill(dst + ndat, dst + n, NGVdmUndefinedValue);
            // Takes the node's position off the stored value, so that a dataset of deformed
            // positions gives displacements: 10.5 stored at a node with x = 10 becomes 0.5. The
            // index i counts from 1 and the array from 0. Nodes beyond the coordinates keep their
            // values.
            if (coordinates.GetNumItems() > 0 && i <= coordinates.GetNumItems())
            {
                const XJVector& x = coordinates[i - 1];
                const float xyz[3] = {x.x, x.y, x.z};
                // Stops at the entity's own slots, since a result with fewer than three components
                // would otherwise change the values of the next entity.
                for (int c = 0; c < 3 && c < n; c++)
                    dst[c] -= xyz[c];
            }
        }
        // Moves on by the counted size, also for undefined entities; otherwise the offsets would
        // no longer agree with the counts.
        p += n;
    }
    TakeKitError();
    if (nodeState)
        vis_StateEnd(nodeState);
    values = out;
    return true;
}

// Leaves the work to the tensor reader, which loads into a state of its own, so the result state
// held here is not replaced.
bool NGVdmAccessLayer::ReadNodeAveragedResult(const XJString& name, XJFloatArray& values)
{
    if (GetDatasetLocation(name) != 3 || !m_pTensorReader)
        return false;
    return m_pTensorReader->ReadNodeAveragedTensors(name, values);
}

// ---------------------------------------------------------------------------
// Tensor result reader

NGVdmTensorResultReader::NGVdmTensorResultReader(NGVdmAccessLayer* owner, vdm_DataFun* dataFun)
    : m_pOwner(owner), m_pDataFun(dataFun), m_pLMan(nullptr), m_pModel(nullptr),
      m_pMesh(nullptr), m_pGridFun(nullptr), m_pSystems(nullptr), m_pElementData(nullptr),
      m_pElementIdTran(nullptr), m_pState(nullptr), m_pLinkedState(nullptr), m_pRequest(nullptr)
{
}

NGVdmTensorResultReader::~NGVdmTensorResultReader()
{
    Release();
}

// Only forgets the pointers and ends nothing, so objects still held must go through Release first.
// The owner and the data source are kept, which lets SetUp run again.
void NGVdmTensorResultReader::Reset()
{
    m_pLMan = nullptr;
    m_pModel = nullptr;
    m_pMesh = nullptr;
    m_pGridFun = nullptr;
    m_pSystems = m_pElementData = nullptr;
    m_pElementIdTran = nullptr;
    m_pState = m_pLinkedState = nullptr;
    m_pRequest = nullptr;
}

// Ends the states and the request first and the model after them, because the states were given
// the grid function and tables that came from the model. The mesh and the hash tables are not
// ended one by one: they were obtained from the model and go with its objects.
void NGVdmTensorResultReader::Release()
{
    if (m_pState)
        vis_StateEnd(m_pState);
    if (m_pLinkedState)
        vis_StateEnd(m_pLinkedState);
    if (m_pRequest)
        vis_RPropEnd(m_pRequest);
    if (m_pElementIdTran)
        vis_IdTranEnd(m_pElementIdTran);
    if (m_pGridFun)
        vis_GridFunEnd(m_pGridFun);
    if (m_pModel)
    {
        vis_ModelFreeObjects(m_pModel);
        vis_ModelEnd(m_pModel);
    }
    if (m_pLMan)
        vdm_LManEnd(m_pLMan);
    Reset();
}

// Builds the reader's own loader, model, grid function and state. It begins with Release, so a
// second call starts afresh, and every failure releases what was built, so no half-made set
// remains.
bool NGVdmTensorResultReader::SetUp()
{
    Release();
    m_pLMan = vdm_LManBegin();
    m_pModel = vis_ModelBegin();
    if (!m_pLMan || !m_pModel)
    {
        Release();
        return false;
    }
    // The loader must know its data source before it can load the model in the next line.
    vdm_LManSetObject(m_pLMan, kDataFunObject, m_pDataFun);
    vdm_LManLoadModel(m_pLMan, m_pModel);
    void* mesh = nullptr;
    vis_ModelGetObject(m_pModel, kMesh, &mesh);
    m_pMesh = (vis_Connect*)mesh;
    if (!m_pMesh)
    {
        NGVdmAccessLayer::TakeKitError();
        Release();
        return false;
    }
    int numElements = 0;
    vis_ConnectNumber(m_pMesh, 4, &numElements);
    m_pGridFun = vis_GridFunBegin();
    if (m_pGridFun)
        vis_ConnectGridFun(m_pMesh, m_pGridFun);
    vis_ModelGetHashTable(m_pModel, kSystems, &m_pSystems);
    vis_ModelGetHashTable(m_pModel, kElementData, &m_pElementData);
    // May be null, as for a mesh without elements; unlike the three objects tested below, that
    // does not fail the set-up.
    m_pElementIdTran = BuildElementIdTran(m_pMesh, numElements);
    m_pState = vis_StateBegin();
    m_pRequest = vis_RPropBegin();
    if (!m_pGridFun || !m_pState || !m_pRequest)
    {
        Release();
        return false;
    }
    vis_StatePre(m_pState, 4);
    vis_StateSetObject(m_pState, kGridFun, m_pGridFun);
    // What loading the model left as an error is dropped here, since the objects that are needed
    // have been tested by pointer.
    NGVdmAccessLayer::TakeKitError();
    return true;
}

void NGVdmTensorResultReader::LoadLinkedState(vis_RProp* request)
{
    if (m_pLinkedState)
        LoadRotationState(m_pLMan, m_pOwner->GetLibrary(), request, m_pLinkedState);
}

// Sets the reader up at the first call, then loads each dataset into the same state and request.
// On success the state is in the global system where a transform was called for, and both types
// are filled in. The next call overwrites the state, so its values have to be copied out before
// that.
bool NGVdmTensorResultReader::LoadTensorState(const XJString& name, int* entityType,
                                              int* childType)
{
    if (!IsSetUp() && !SetUp())
        return false;
    int index = -1;
    vdm_Dataset* d = m_pOwner->FindDataset(name, &index);
    if (!d)
        return false;
    vdm_DatasetEntType(d, entityType, childType);
    vis_RPropDef(m_pRequest, *entityType, *childType);
    vis_RPropSetDatasetIndex(m_pRequest, index);
    NGVdmAccessLayer::TakeKitError();
    vdm_LManLoadState(m_pLMan, m_pState, m_pRequest);
    if (NGVdmAccessLayer::TakeKitError() || vdm_LManError(m_pLMan) != 0)
        return false;
    vis_StateSetDerive(m_pState, 2);
    vis_StateSetSection(m_pState, 0);
    int system = 0;
    vis_StateGetSystem(m_pState, &system);
    // The same rules as in NGVdmAccessLayer::TransformState, but system 1 takes the element tables
    // without asking for the entity type.
    if (system == 1 || system == 2)
    {
        vis_StateSetObject(m_pState, kGridFun, m_pGridFun);
        if (system == 1)
        {
            vis_StateSetHashTable(m_pState, kSystems, m_pSystems);
            vis_StateSetHashTable(m_pState, kElementData, m_pElementData);
            vis_StateSetObject(m_pState, kIdTran, m_pElementIdTran);
        }
        else
        {
            if (m_pLinkedState)
                vis_StateEnd(m_pLinkedState);
            m_pLinkedState = vis_StateBegin();
            if (m_pLinkedState)
            {
                vis_StateSetObject(m_pLinkedState, kGridFun, m_pGridFun);
                LoadLinkedState(m_pRequest);
                vis_StateSetObject(m_pState, kRotationState, m_pLinkedState);
            }
        }
        vis_StateTransform(m_pState, 0, nullptr);
        // As after the transform in the access layer, the derive setting is made again before
        // values are read.
        vis_StateSetDerive(m_pState, 2);
    }
    return true;
}

// Adds up what the entities hold, and keeps no slots for those without data: sizes of 6, 0 and 12
// give 18. This is the difference from CountEntityValues, and it means that the place of an entity
// cannot be worked out from its index alone.
int64_t NGVdmTensorResultReader::CountValues(vis_State* state, vis_GridFun*, vis_Connect* mesh,
                                             int entityType, int childType)
{
    int n = 0;
    if (mesh)
        vis_ConnectNumber(mesh, entityType, &n);
    int nument = 0;
    int pt = 0, ct = 0, dt = 0;
    vis_StateInq(state, &nument, &pt, &ct, &dt);
    // Mesh and state may differ in number; the smaller one keeps the index valid in both.
    n = std::min(n, nument);
    int64_t total = 0;
    for (int i = 1; i <= n; i++)
    {
        int ndat = 0, nchild = 0, nsec = 0;
        vis_StateDataNum(state, i, &ndat, &nchild, &nsec);
        (void)childType;
        total += std::max(0, ndat);
    }
    return total;
}

// Packs the values of the elements one after the other, leaving out elements without data. The
// caller's array is replaced only on success.
bool NGVdmTensorResultReader::ReadElementTensors(const XJString& name, XJFloatArray& values)
{
    int ent = 0, child = 0;
    if (!LoadTensorState(name, &ent, &child))
        return false;
    const int64_t total = CountValues(m_pState, m_pGridFun, m_pMesh, 4, child);
    if (total > INT_MAX)
        return false;
    XJFloatArray out;
    if (total > 0 && !out.SetSize((int)total, -1, true))
        return false;
    int numElements = 0, nument = 0;
    vis_ConnectNumber(m_pMesh, 4, &numElements);
    int pt = 0, ct = 0, dt = 0;
    vis_StateInq(m_pState, &nument, &pt, &ct, &dt);
    numElements = std::min(numElements, nument);
    std::vector<float> scratch;
    int64_t p = 0;
    for (int e = 1; e <= numElements; e++)
    {
        int ndat = 0, nchild = 0, nsec = 0;
        vis_StateDataNum(m_pState, e, &ndat, &nchild, &nsec);
        // The second test keeps the copy inside the array, should an element give more now than
        // when it was counted.
        if (ndat <= 0 || p + ndat > total)
            continue;
        scratch.resize((size_t)ndat);
        vis_StateData(m_pState, 1, &e, scratch.data());
        std::copy(scratch.begin(), scratch.end(), out.GetData() + p);
        p += ndat;
    }
    NGVdmAccessLayer::TakeKitError();
    values = out;
    return true;
}

// Loads the element tensors, maps them onto a temporary node state and packs the result as
// ReadElementTensors does for elements.
bool NGVdmTensorResultReader::ReadNodeAveragedTensors(const XJString& name,
                                                      XJFloatArray& values)
{
    int ent = 0, child = 0;
    if (!LoadTensorState(name, &ent, &child))
        return false;
    int numNodes = 0;
    vis_ConnectNumber(m_pMesh, 1, &numNodes);
    vis_State* nodes = numNodes > 0 ? vis_StateBegin() : nullptr;
    if (!nodes)
        return false;
    vis_StateDef(nodes, numNodes, 1, 0, 2);
    vis_StateSetParami(nodes, 7, 8);
    vis_StateSetObject(nodes, kGridFun, m_pGridFun);
    vis_StateSetDerive(nodes, 2);
    vis_StateMap(nodes, m_pState, nullptr);
    vis_StateSetSection(nodes, 0);
    // Counted on the mapped state, since the size of the element state says nothing about the
    // nodes.
    const int64_t total = CountValues(nodes, m_pGridFun, m_pMesh, 1, 0);
    XJFloatArray out;
    // Kept as a flag rather than an early return, so that the node state is ended in one place
    // below on success and failure alike.
    bool ok = total <= INT_MAX && (total == 0 || out.SetSize((int)total, -1, true));
    std::vector<float> scratch;
    int64_t p = 0;
    for (int i = 1; ok && i <= numNodes; i++)
    {
        int ndat = 0, nchild = 0, nsec = 0;
        vis_StateDataNum(nodes, i, &ndat, &nchild, &nsec);
        if (ndat <= 0 || p + ndat > total)
            continue;
        scratch.resize((size_t)ndat);
        vis_StateData(nodes, 1, &i, scratch.data());
        std::copy(scratch.begin(), scratch.end(), out.GetData() + p);
        p += ndat;
    }
    vis_StateEnd(nodes);
    NGVdmAccessLayer::TakeKitError();
    if (ok)
        values = out;
    return ok;
}
