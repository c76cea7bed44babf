/*
 * Holds the geometry of one model with six lists of results on it, and answers questions that need
 * both: value ranges, bounding boxes, and which nodes or elements fit a condition. Results and
 * geometry are joined by part index, so entry i of a result is read against part i of the
 * geometry. Shared templates find, replace and remove list entries, with an overload of the key
 * test choosing how an entry is compared. Displacements and vector results can be turned into each
 * other, one being node positions and the other the offsets from the part's own nodes. Set the
 * geometry first: the conversions, boxes and set fills return false without it.
 */
#include "XJODataFEMModel.h"

#include "XJOBoundingBox.h"
#include "XJODataElementResults.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataSets.h"
#include "XJODisplayGeometry.h"
#include "XJOIdArrays.h"
#include "XJOTrace.h"

#include <new>
#include <vector>

namespace XJDataFEMModelImpl
{
const char* const kSourceFile = "XJODataFEMModel";

// -- geometry access, null-safe and bounds-checked
inline int NumParts(const XJDataFEMGeometry* geometry)
{
    return geometry ? geometry->GetNumParts() : 0;
}
// An index outside the list gives null: with 3 parts, 0 to 2 are valid and 3 is not. The three
// helpers below accept that null, so calls can be chained as PartNodes(Part(geometry, i)) with one
// null check at the end.
inline const XJDataFEMPart* Part(const XJDataFEMGeometry* geometry, int i)
{
    return geometry && i >= 0 && i < geometry->GetNumParts() ? geometry->GetPart(i) : nullptr;
}
inline const XJNodes* PartNodes(const XJDataFEMPart* part)
{
    return part ? part->GetNodes() : nullptr;
}
inline const XJDataFEMElements* PartElements(const XJDataFEMPart* part)
{
    return part ? part->GetElements() : nullptr;
}
inline const XJPartIFS* PartIFS(const XJDataFEMPart* part)
{
    return part ? part->GetIFS() : nullptr;
}

// -- keys
inline int KeyOf(const XJDataDisplacements* p)
{
    // The list slot may be null, so the pointer goes to the static GetID instead of a member call
    // being made on it.
    return XJDataDisplacements::GetID(p);
}
inline int KeyOf(const XJDataVisibilityResult* p)
{
    return XJDataVisibilityResult::GetID(p);
}
inline int KeyOf(const XJDataTransformations* p)
{
    return XJDataTransformations::GetID(p);
}

inline bool KeyMatches(const XJDataDisplacements* p, int id)
{
    return KeyOf(p) == id;
}
inline bool KeyMatches(const XJDataVisibilityResult* p, int id)
{
    return KeyOf(p) == id;
}
inline bool KeyMatches(const XJDataTransformations* p, int id)
{
    return KeyOf(p) == id;
}
// Lists keyed by XJResultID compare the whole key, and an empty slot matches no key.
inline bool KeyMatches(const XJDataScalarResult* p, const XJResultID& key)
{
    return p && p->GetResultID() == key;
}
inline bool KeyMatches(const XJDataVectorResult* p, const XJResultID& key)
{
    return p && p->GetResultID() == key;
}
inline bool KeyMatches(const XJDataElementResult* p, const XJResultID& key)
{
    return p && p->GetResultID() == key;
}

// -- the ten list operations
template <class T, class K> int Find(const XJDataFEMModelList<T>& list, const K& key)
{
    // Linear search from the front, so the first of several entries with an equal key wins. The
    // type of key selects the KeyMatches overload; an empty list gives -1.
    for (int i = 0; i < list.GetNumItems(); ++i)
    {
        if (KeyMatches(list[i], key))
            return i;
    }
    return -1;
}

template <class T, class K> T* GetByKey(const XJDataFEMModelList<T>& list, const K& key)
{
    const int i = Find(list, key);
    return i >= 0 ? list[i] : nullptr;
}

template <class T> void Set(XJDataFEMModelList<T>& list, int i, T* entry)
{
    list.Replace(i, entry);
}

template <class T> int Remove(XJDataFEMModelList<T>& list, int i)
{
    // An empty slot is left in the list and counts as 0, so callers can add up the return values
    // to get the number of entries really removed. The index is not checked here.
    if (!list[i])
        return 0;
    list.RemoveAt(i, 1, true);
    return 1;
}

template <class T, class K> int RemoveByKey(XJDataFEMModelList<T>& list, const K& key)
{
    // Takes out the first match only; a second entry with the same key stays and is found by the
    // next call. Returns 0 when nothing matched.
    const int i = Find(list, key);
    return i < 0 ? 0 : Remove(list, i);
}

template <class T> int RemoveByIDs(XJDataFEMModelList<T>& list, const XJIntArray* ids)
{
    // A null array means remove everything, while an empty array removes nothing. Callers must not
    // pass one for the other.
    if (!ids)
    {
        list.RemoveFrom(0);
        return 1;
    }
    for (int k = 0; k < ids->GetNumItems(); ++k)
    {
        // The search is repeated for each ID because every removal changes the list, so an index
        // found earlier could not be reused. IDs that are not present are skipped, and the return
        // value is 1 either way.
        const int i = Find(list, (*ids)[k]);
        if (i >= 0)
            list.RemoveAt(i, 1, true);
    }
    return 1;
}

template <class T> int RemoveByKeys(XJDataFEMModelList<T>& list, const XJResultIDArray& keys)
{
    // Keys come by reference, so there is no "remove all" form here: an empty key array leaves the
    // list as it was. The result is 1 whether or not any key was found, so it is no count.
    for (int k = 0; k < keys.GetNumItems(); ++k)
    {
        const int i = Find(list, keys.Get(k));
        if (i >= 0)
            list.RemoveAt(i, 1, true);
    }
    return 1;
}

// -- helpers
// The pieces of every geometry part that the result objects read.
bool GetTopology(const XJDataFEMGeometry* geometry, std::vector<XJDataPartTopology>& parts)
{
    const int n = XJDataFEMModelImpl::NumParts(geometry);
    // The vector reports a failed allocation by throwing; it is turned into false here because the
    // callers work with return values.
    try
    {
        parts.assign(static_cast<size_t>(n), XJDataPartTopology());
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    for (int i = 0; i < n; ++i)
    {
        const XJDataFEMPart* part = XJDataFEMModelImpl::Part(geometry, i);
        // A null part still fills its slot, with null pieces, so that parts[i] keeps matching
        // geometry part i.
        parts[i] = XJDataPartTopology(XJDataFEMModelImpl::PartNodes(part),
                                      XJDataFEMModelImpl::PartElements(part),
                                      XJDataFEMModelImpl::PartIFS(part));
    }
    return true;
}

// These overloads give the template below one name for the per-part entry of both result classes,
// as the base type that carries the reference count.
inline const XJRefCountClass* GetPartEntry(const XJDataDisplacements& result, int i)
{
    return result.GetPartDisplacements(i);
}
inline const XJRefCountClass* GetPartEntry(const XJDataElementResult& result, int i)
{
    return result.GetPartResult(i);
}

// Largest reference count among the per-part entries; 0 when all are null.
template <class R> int LargestPartRefCount(const R& result)
{
    // With entry counts 1, 0 and 2 the result is 2, meaning at least one entry is also held
    // elsewhere. A result of 1 means that no entry is shared.
    int largest = 0;
    for (int i = 0; i < result.GetNumParts(); ++i)
    {
        const int count = XJRefCountClass::GetRefCount(GetPartEntry(result, i));
        if (count > largest)
            largest = count;
    }
    return largest;
}

// The node set's box, computed when its cache is stale.
bool GetNodesBox(const XJNodes* nodes, XJBoundingBox& box)
{
    // The box is a cache inside the shared node object: refreshing it
    // changes no node.
    return nodes && const_cast<XJNodes*>(nodes)->GetBoundingBox(&box) != nullptr;
}

// The part must not be null. The index is the position of the node or element within its part, not
// its ID.
XJPartItem MakeItem(const XJDataFEMPart* part, int index)
{
    XJPartKey key;
    part->GetPartKey(&key);
    XJPartItem item;
    item.SetPartKey(key);
    item.itemIndex = index;
    return item;
}

inline bool IsDefined(float value)
{
    // Undefined values are marked by numbers above the limit; the limit itself still counts as
    // defined. A NaN also passes, as every comparison with it is false, and is left to the range
    // test that follows.
    return !(value > XJ_FLOAT_UNDEFINED_LIMIT);
}
} // namespace XJDataFEMModelImpl

// ---------------------------------------------------------------------------
// Construction and geometry.

XJDataFEMModel::XJDataFEMModel()
    : XJRefCountClass("XJDataFEMModel"), m_iID(-1)
{
}

XJDataFEMModel::~XJDataFEMModel()
{
    // The results go before the geometry they describe. The geometry is reference counted, so
    // Reset gives up this model's hold on it, and other holders may keep it alive.
    m_apDisplacements.RemoveFrom(0);
    m_apScalarResults.RemoveFrom(0);
    m_apVectorResults.RemoveFrom(0);
    m_apVisibilityResults.RemoveFrom(0);
    m_apElementResults.RemoveFrom(0);
    m_apTransformations.RemoveFrom(0);
    m_geometry.Reset();
}

void XJDataFEMModel::Dump()
{
    XJTracePrint(">>XJDataFEMModel");
    XJTracePrint("  m_iID:                  %d", m_iID);
    XJTracePrint("  m_pGeometry:            %d", m_geometry ? m_geometry->GetID() : -1);
    XJTracePrint("  m_apDisplacements:      %d", m_apDisplacements.GetNumItems());
    XJTracePrint("  m_apScalarResults:      %d", m_apScalarResults.GetNumItems());
    XJTracePrint("  m_apVectorResults:      %d", m_apVectorResults.GetNumItems());
    XJTracePrint("  m_apVisibilityResults:  %d", m_apVisibilityResults.GetNumItems());
    XJTracePrint("  m_apElementResults:     %d", m_apElementResults.GetNumItems());
    XJTracePrint("  m_apTransformations:    %d", m_apTransformations.GetNumItems());
}

void XJDataFEMModel::SetGeometry(XJDataFEMGeometry* geometry)
{
    // Setting the same object again changes nothing. With another geometry the six lists stay as
    // they are, and their entries are from then on matched by index to the new parts, so the
    // caller has to replace results that no longer fit.
    if (geometry == m_geometry.Get())
        return;
    m_geometry.Reset(geometry);
}

int XJDataFEMModel::FindPartIndex(int partID) const
{
    return m_geometry ? m_geometry->GetPartIndex(partID) : -1;
}

// ---------------------------------------------------------------------------
// The six lists.

#define XJ_FEMMODEL_LIST_OPERATIONS(Name, Names, Type, KeyType, List)                              \
    int XJDataFEMModel::Find##Name(KeyType key) const                                              \
    {                                                                                              \
        return XJDataFEMModelImpl::Find(List, key);                                                \
    }                                                                                              \
    Type* XJDataFEMModel::Get##Name##ByID(KeyType key)                                             \
    {                                                                                              \
        return XJDataFEMModelImpl::GetByKey(List, key);                                            \
    }                                                                                              \
    const Type* XJDataFEMModel::Get##Name##ByID(KeyType key) const                                 \
    {                                                                                              \
        return XJDataFEMModelImpl::GetByKey(List, key);                                            \
    }                                                                                              \
    void XJDataFEMModel::Set##Name(int i, Type* entry)                                             \
    {                                                                                              \
        XJDataFEMModelImpl::Set(List, i, entry);                                                   \
    }                                                                                              \
    int XJDataFEMModel::Add##Name(Type* entry)                                                     \
    {                                                                                              \
        return List.Add(entry);                                                                    \
    }                                                                                              \
    int XJDataFEMModel::Remove##Name(int i)                                                        \
    {                                                                                              \
        return XJDataFEMModelImpl::Remove(List, i);                                                \
    }                                                                                              \
    int XJDataFEMModel::Remove##Name##ByID(KeyType key)                                            \
    {                                                                                              \
        return XJDataFEMModelImpl::RemoveByKey(List, key);                                         \
    }                                                                                              \
    void XJDataFEMModel::Truncate##Names(int start)                                                \
    {                                                                                              \
        List.RemoveFrom(start);                                                                    \
    }

// Each use defines eight methods for one list. The singular and plural names are pasted into the
// method names: ScalarResult and ScalarResults give FindScalarResult and TruncateScalarResults.
// The key type decides the lookup, a plain int ID or a full XJResultID. Add hands back the list's
// index, which the conversions below test for a negative value to detect failure.
XJ_FEMMODEL_LIST_OPERATIONS(Displacements, Displacements, XJDataDisplacements, int,
                            m_apDisplacements)
XJ_FEMMODEL_LIST_OPERATIONS(ScalarResult, ScalarResults, XJDataScalarResult, const XJResultID&,
                            m_apScalarResults)
XJ_FEMMODEL_LIST_OPERATIONS(VectorResult, VectorResults, XJDataVectorResult, const XJResultID&,
                            m_apVectorResults)
XJ_FEMMODEL_LIST_OPERATIONS(VisibilityResult, VisibilityResults, XJDataVisibilityResult, int,
                            m_apVisibilityResults)
XJ_FEMMODEL_LIST_OPERATIONS(ElementResult, ElementResults, XJDataElementResult, const XJResultID&,
                            m_apElementResults)
XJ_FEMMODEL_LIST_OPERATIONS(Transformations, Transformations, XJDataTransformations, int,
                            m_apTransformations)

#undef XJ_FEMMODEL_LIST_OPERATIONS

int XJDataFEMModel::RemoveDisplacementsByIDs(const XJIntArray* ids)
{
    return XJDataFEMModelImpl::RemoveByIDs(m_apDisplacements, ids);
}

int XJDataFEMModel::RemoveVisibilityResultsByIDs(const XJIntArray* ids)
{
    return XJDataFEMModelImpl::RemoveByIDs(m_apVisibilityResults, ids);
}

int XJDataFEMModel::RemoveTransformationsByIDs(const XJIntArray* ids)
{
    return XJDataFEMModelImpl::RemoveByIDs(m_apTransformations, ids);
}

int XJDataFEMModel::RemoveScalarResultsByIDs(const XJResultIDArray& keys)
{
    return XJDataFEMModelImpl::RemoveByKeys(m_apScalarResults, keys);
}

int XJDataFEMModel::RemoveVectorResultsByIDs(const XJResultIDArray& keys)
{
    return XJDataFEMModelImpl::RemoveByKeys(m_apVectorResults, keys);
}

int XJDataFEMModel::RemoveElementResultsByIDs(const XJResultIDArray& keys)
{
    return XJDataFEMModelImpl::RemoveByKeys(m_apElementResults, keys);
}

// ---------------------------------------------------------------------------
// Ranges, freeing and scaling.

bool XJDataFEMModel::GetScalarRange(const XJResultID& key, XJFloatRangeIds& range,
                                    int mapping) const
{
    // Starting from undefined drops whatever the caller had in the range, so the outcome depends
    // on the matching entries alone. If none contributes a valid range, the method returns false.
    range.SetUndefined();
    for (int i = 0; i < m_apScalarResults.GetNumItems(); ++i)
    {
        const XJDataScalarResult* entry = m_apScalarResults[i];
        // A result ID of -1 is a wildcard that takes in every scalar result; the rest of the key
        // is then not looked at. Otherwise the whole key must be equal.
        if (!entry || (key.resultID != -1 && entry->GetResultID() != key))
            continue;
        range.Extend(entry->GetRangeForMapping(mapping));
    }
    return range.IsValid();
}

bool XJDataFEMModel::GetVectorRange(const XJResultID& key, XJFloatRangeIds& range) const
{
    // Works like GetScalarRange, including the -1 wildcard, but has no mapping to choose.
    range.SetUndefined();
    for (int i = 0; i < m_apVectorResults.GetNumItems(); ++i)
    {
        const XJDataVectorResult* entry = m_apVectorResults[i];
        if (!entry || (key.resultID != -1 && entry->GetResultID() != key))
            continue;
        range.Extend(*entry->GetRange());
    }
    return range.IsValid();
}

bool XJDataFEMModel::GetDisplacementRange(int displacementID, XJFloatRangeIds& range) const
{
    range.SetUndefined();
    for (int i = 0; i < m_apDisplacements.GetNumItems(); ++i)
    {
        const XJDataDisplacements* entry = m_apDisplacements[i];
        // Here -1 stands for all displacement sets, so the range spans every one in the list.
        if (!entry || (displacementID != -1 && entry->GetID() != displacementID))
            continue;
        range.Extend(*entry->GetRange());
    }
    return range.IsValid();
}

int XJDataFEMModel::FreeUnusedResults(const XJResultIDArray& keepScalar,
                                      const XJResultIDArray& keepVector)
{
    // Counts removed entries over all four passes. Each pass runs from the end, because removing
    // entry i then leaves the indices still to be visited unchanged.
    int removed = 0;
    for (int i = m_apScalarResults.GetNumItems() - 1; i >= 0; --i)
    {
        const XJDataScalarResult* entry = m_apScalarResults[i];
        // Scalar and vector results are kept by key: what the caller does not list is removed,
        // whoever else may hold it. Two empty arrays therefore clear out all entries of both
        // lists.
        if (entry && keepScalar.Find(entry->GetResultID(), 0) < 0)
            removed += RemoveScalarResult(i);
    }
    for (int i = m_apVectorResults.GetNumItems() - 1; i >= 0; --i)
    {
        const XJDataVectorResult* entry = m_apVectorResults[i];
        if (entry && keepVector.Find(entry->GetResultID(), 0) < 0)
            removed += RemoveVectorResult(i);
    }
    // An element result or displacement goes when it alone holds its part
    // entries; one whose part entries are all null stays.
    for (int i = m_apElementResults.GetNumItems() - 1; i >= 0; --i)
    {
        const XJDataElementResult* entry = m_apElementResults[i];
        if (entry && XJDataFEMModelImpl::LargestPartRefCount(*entry) == 1)
            removed += RemoveElementResult(i);
    }
    // Runs after the vector pass above and uses the same sharing test as the element results, not
    // a list of IDs to keep.
    for (int i = m_apDisplacements.GetNumItems() - 1; i >= 0; --i)
    {
        const XJDataDisplacements* entry = m_apDisplacements[i];
        if (entry && XJDataFEMModelImpl::LargestPartRefCount(*entry) == 1)
            removed += RemoveDisplacements(i);
    }
    return removed;
}

void XJDataFEMModel::ScaleDisplacements(int displacementID, const XJResultID& vectorKey,
                                        float factor)
{
    XJDataDisplacements* displacements = GetDisplacementsByID(displacementID);
    if (!m_geometry || !displacements)
        return;
    // A negative result ID means that no vector result is given. A key that is not in the list
    // ends the same way, with null passed on to SetScaleFactor.
    const XJDataVectorResult* vectors =
        vectorKey.resultID >= 0 ? GetVectorResultByID(vectorKey) : nullptr;
    std::vector<XJDataPartTopology> parts;
    if (!XJDataFEMModelImpl::GetTopology(m_geometry.Get(), parts))
        return;
    displacements->SetScaleFactor(parts.data(), static_cast<int>(parts.size()), vectors, factor);
}

// ---------------------------------------------------------------------------
// Bounding boxes.

bool XJDataFEMModel::GetPartBoundingBox(XJBoundingBox& box, int partIndex, int displacementID,
                                        int transformationID) const
{
    if (!m_geometry)
        return false;
    const XJNodes* nodes = nullptr;
    // Once the displacement set exists, only its nodes are used. A part it has no nodes for does
    // not fall back on the undisplaced ones; the fallback applies only when the ID is not found.
    if (const XJDataDisplacements* displacements = GetDisplacementsByID(displacementID))
        nodes = XJDataPartDisplacements::GetNodes(displacements->GetPartDisplacements(partIndex));
    else
        nodes =
            XJDataFEMModelImpl::PartNodes(XJDataFEMModelImpl::Part(m_geometry.Get(), partIndex));
    if (!XJDataFEMModelImpl::GetNodesBox(nodes, box))
        return false;
    // The matrix is applied to the finished box and not to the nodes, so the cached box in the
    // node object stays untransformed. A missing set or matrix leaves the box as it is.
    if (const XJDataTransformations* transformations = GetTransformationsByID(transformationID))
    {
        if (const XJMatrix4* matrix = transformations->GetMatrix(partIndex))
            box.Transform(*matrix);
    }
    return true;
}

bool XJDataFEMModel::GetBoundingBox(XJBoundingBox& box, int displacementID,
                                    int transformationID) const
{
    if (!m_geometry)
        return false;
    // Without a geometry the caller's box is not touched, but from here on its old contents are
    // gone, even when no part adds to it and the result is false.
    box.Reset();
    bool any = false;
    const int n = XJDataFEMModelImpl::NumParts(m_geometry.Get());
    for (int i = 0; i < n; ++i)
    {
        // A part without nodes has no box; it must not pull in the origin.
        XJBoundingBox partBox;
        if (!GetPartBoundingBox(partBox, i, displacementID, transformationID))
            continue;
        box.Include(partBox);
        any = true;
    }
    return any;
}

// ---------------------------------------------------------------------------
// Conversions.

bool XJDataFEMModel::CreateVectorResult(int displacementID, bool keepSource, bool replace)
{
    XJDataDisplacements* displacements = GetDisplacementsByID(displacementID);
    if (!displacements || !m_geometry)
        return false;
    // The vector result takes the displacement ID as its result ID and -1 as second number:
    // displacement 5 becomes key (5, -1).
    const XJResultID key(displacementID, -1);
    XJDataVectorResult* vectors = GetVectorResultByID(key);
    // An existing result counts as success and ends the call here, so the source displacement
    // stays even if keepSource is false.
    if (vectors && !replace)
        return true;

    // A rebuilt result stays where it is; only a new one is appended.
    const bool created = vectors == nullptr;
    if (created)
    {
        vectors = new (std::nothrow) XJDataVectorResult();
        if (!vectors)
            return XJAllocationError("XJDataFEMModel::CreateVectorResult()",
                                     XJDataFEMModelImpl::kSourceFile, __LINE__);
    }
    vectors->SetResultID(key);

    bool ok = true;
    const int numParts = XJDataFEMModelImpl::NumParts(m_geometry.Get());
    for (int i = 0; i < numParts && ok; ++i)
    {
        const XJNodes* displaced =
            XJDataPartDisplacements::GetNodes(displacements->GetPartDisplacements(i));
        const XJNodes* undisplaced =
            XJDataFEMModelImpl::PartNodes(XJDataFEMModelImpl::Part(m_geometry.Get(), i));
        // Stays null for a part that lacks displaced or own nodes. The null is still passed to
        // SetPartResult, so slot i is set in every pass.
        XJDataPartVectorResult* part = nullptr;
        if (displaced && undisplaced)
        {
            part = new (std::nothrow) XJDataPartVectorResult();
            const int numNodes = undisplaced->GetNumNodes();
            if (!part || !part->SetNumVectors(numNodes, true))
            {
                delete part;
                ok = XJAllocationError("XJDataFEMModel::CreateVectorResult()",
                                       XJDataFEMModelImpl::kSourceFile, __LINE__);
                break;
            }
            // Nodes the displaced set lacks keep undefined vectors.
            const int common =
                numNodes < displaced->GetNumNodes() ? numNodes : displaced->GetNumNodes();
            const XJVector* to = displaced->GetCoordinates();
            const XJVector* from = undisplaced->GetCoordinates();
            // Each vector is displaced minus original position: a node moved from (1, 2, 3) to (1,
            // 2, 5) gets (0, 0, 2). With 10 own nodes and 8 displaced ones, j runs from 0 to 7.
            for (int j = 0; j < common; ++j)
                part->SetVector(j, to[j] - from[j]);
            part->ComputeRanges();
        }
        // The part passes to the result only on success, so after a failure it has to be deleted
        // here.
        if (!vectors->SetPartResult(i, part))
        {
            delete part;
            ok = false;
        }
    }
    if (!ok)
    {
        // Only an object made in this call may be deleted; one that was found is still in the
        // model's list.
        if (created)
            delete vectors;
        return false;
    }
    vectors->ComputeRanges();
    // The new result joins the list last, once all parts and ranges are done, so a failed build
    // never shows up there.
    if (created && AddVectorResult(vectors) < 0)
    {
        delete vectors;
        return false;
    }
    // The source goes only after the vectors are complete and stored; every failure path above
    // leaves it in place.
    if (!keepSource)
        RemoveDisplacementsByID(displacementID);
    return true;
}

bool XJDataFEMModel::CreateDisplacements(const XJResultID& vectorKey, bool keepSource, bool replace)
{
    XJDataVectorResult* vectors = GetVectorResultByID(vectorKey);
    if (!vectors || !m_geometry)
        return false;
    // Only the result ID survives the conversion. Vector results (5, 0) and (5, 1) both map to
    // displacement 5, so converting the second without replace returns true and leaves the set
    // from the first.
    XJDataDisplacements* displacements = GetDisplacementsByID(vectorKey.resultID);
    if (displacements && !replace)
        return true;

    const bool created = displacements == nullptr;
    if (created)
    {
        displacements = new (std::nothrow) XJDataDisplacements();
        if (!displacements)
            return XJAllocationError("XJDataFEMModel::CreateDisplacements()",
                                     XJDataFEMModelImpl::kSourceFile, __LINE__);
    }
    displacements->SetID(vectorKey.resultID);
    const int numParts = XJDataFEMModelImpl::NumParts(m_geometry.Get());
    // The slots must exist before parts are stored in them. If this fails, the loop condition
    // skips the loop and the cleanup below runs.
    bool ok = displacements->SetNumParts(numParts);
    for (int i = 0; i < numParts && ok; ++i)
    {
        const XJDataPartVectorResult* partVectors = vectors->GetPartResult(i);
        const XJDataFEMPart* part = XJDataFEMModelImpl::Part(m_geometry.Get(), i);
        // A vector result for a part the geometry lacks has nothing to move.
        if (!partVectors || !XJDataFEMModelImpl::PartNodes(part))
            continue;
        XJDataPartDisplacements* partDisplacements = new (std::nothrow) XJDataPartDisplacements();
        XJNodes* nodes = XJNodes::Create(false, false);
        const int numNodes = XJDataFEMModelImpl::PartNodes(part)->GetNumNodes();
        // Both objects are requested first and tested together. Neither owns the other yet, so
        // both are deleted on failure; deleting a null pointer does nothing.
        if (!partDisplacements || !nodes || !nodes->Resize(numNodes))
        {
            delete partDisplacements;
            delete nodes;
            ok = XJAllocationError("XJDataFEMModel::CreateDisplacements()",
                                   XJDataFEMModelImpl::kSourceFile, __LINE__);
            break;
        }
        for (int j = 0; j < numNodes; ++j)
        {
            // The whole node record is copied and then moved by its vector, which undoes the
            // subtraction in CreateVectorResult. The ID and source index copied along are cleared,
            // so the displaced nodes do not carry those of the part's nodes.
            XJNode node;
            part->GetNode(j, &node);
            node += partVectors->GetVector(j);
            node.id = -1;
            node.sourceIndex = -1;
            nodes->SetNode(j, node);
        }
        // From here the nodes belong to the part displacements, which is why the failure branch
        // below deletes only that object.
        partDisplacements->SetNodes(nodes);
        if (!displacements->SetPartDisplacements(i, partDisplacements))
        {
            delete partDisplacements;
            ok = false;
        }
    }
    if (!ok)
    {
        if (created)
            delete displacements;
        return false;
    }
    // The range is computed after the last part is stored, from the displaced nodes together with
    // the geometry they are compared with.
    std::vector<XJDataPartTopology> parts;
    if (XJDataFEMModelImpl::GetTopology(m_geometry.Get(), parts))
        displacements->ComputeRange(parts.data(), static_cast<int>(parts.size()), true);
    if (created && AddDisplacements(displacements) < 0)
    {
        delete displacements;
        return false;
    }
    if (!keepSource)
        RemoveVectorResultByID(vectorKey);
    return true;
}

// ---------------------------------------------------------------------------
// Set fills.

bool XJDataFEMModel::AddSetItemsInScalarRange(XJDataSet* set, const XJResultID& key, int partID,
                                              const XJFloatRange& range) const
{
    using XJDataFEMModelImpl::IsDefined;
    const XJDataScalarResult* scalars = GetScalarResultByID(key);
    if (!set || !scalars || !m_geometry)
        return false;
    const int numParts = XJDataFEMModelImpl::NumParts(m_geometry.Get());
    for (int i = 0; i < numParts; ++i)
    {
        const XJDataFEMPart* part = XJDataFEMModelImpl::Part(m_geometry.Get(), i);
        const XJDataPartScalarResult* values = scalars->GetPartResult(i);
        // A part ID of -1 selects all parts. The test uses the part's ID, while the values were
        // fetched by its index.
        if (!part || !values || (partID != -1 && part->GetID() != partID))
            continue;
        const XJDataFEMElements* elements = XJDataFEMModelImpl::PartElements(part);
        const XJNodes* nodes = XJDataFEMModelImpl::PartNodes(part);
        // The type of the set decides what is tested: elements for an element set, nodes for a
        // node set. For any other type nothing is added.
        if (set->GetType() == XJDataSet::kElementSet && elements)
        {
            for (int j = 0; j < elements->GetNumElements(); ++j)
            {
                const float v = values->GetElementValue(j, elements);
                if (IsDefined(v) && range.Contains(v))
                    set->Add(XJDataFEMModelImpl::MakeItem(part, j));
            }
        }
        else if (set->GetType() == XJDataSet::kNodeSet && nodes)
        {
            // The node's own value, or its average under another mapping;
            // a node without one is not tested.
            for (int j = 0; j < nodes->GetNumNodes(); ++j)
            {
                const float v = values->GetNodeValue(j);
                if (IsDefined(v) && range.Contains(v))
                    set->Add(XJDataFEMModelImpl::MakeItem(part, j));
            }
        }
    }
    // True says that the set, the result and the geometry were there, not that an item was added.
    return true;
}

bool XJDataFEMModel::AddSetElementsWithPropertyValues(XJDataSet* set, int propertyIndex, int partID,
                                                      const XJIntArray& values) const
{
    if (!set || set->GetType() != XJDataSet::kElementSet || !m_geometry)
        return false;
    const int numParts = XJDataFEMModelImpl::NumParts(m_geometry.Get());
    for (int i = 0; i < numParts; ++i)
    {
        const XJDataFEMPart* part = XJDataFEMModelImpl::Part(m_geometry.Get(), i);
        const XJDataFEMElements* elements = XJDataFEMModelImpl::PartElements(part);
        // The element check comes first because it also covers a null part, for which PartElements
        // gives null; only then may the part's ID be read.
        if (!elements || (partID != -1 && part->GetID() != partID))
            continue;
        const XJIntArray* property = elements->GetUserPropertyArray(propertyIndex);
        if (!property)
            continue;
        // The property array may be shorter than the element list. With 10 elements and 8 property
        // values, only elements 0 to 7 are tested and the last two are never added.
        int n = elements->GetNumElements();
        if (n > property->GetNumItems())
            n = property->GetNumItems();
        for (int j = 0; j < n; ++j)
        {
            // An element is added when its property equals any of the given values, so an empty
            // value list adds nothing and the call still returns true.
            if (values.Find((*property)[j], 0) >= 0)
                set->Add(XJDataFEMModelImpl::MakeItem(part, j));
        }
    }
    return true;
}
