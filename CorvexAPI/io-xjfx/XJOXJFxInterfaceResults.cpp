// Results of an XJFx database: the five stored kinds, the components the
// interface derives from vectors, displacements and tensors, the rigid
// transformations of parts and single values for queries.
#include "XJOXJFxInterface.h"

#include "XJODataElementResults.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataQuery.h"
#include "XJODataSets.h"
#include "XJODataValues.h"
#include "XJODisplayGeometry.h"
#include "XJOIFS.h"
#include "XJOInfoHandler.h"
#include "XJORef.h"
#include "XJOTensor.h"
#include "XJOXJFxBlocks.h"
#include "XJOXJFxDatabase.h"
#include "XJOXJFxResultBlocks.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace XJFxInterfaceResultsImpl
{
// Stands for a value that was not supplied. Slots are filled with it before values are placed, so
// items that no stored value reaches can be told from a real zero.
const float kUndefined = FLT_MAX;

inline bool IsUndefined(float f)
{
    // The limit lies below FLT_MAX, which is about 3.4e38, so a marker that lost some precision
    // still counts, and so does positive infinity. NaN and large negative numbers do not.
    return f > 2.99e38f;
}

inline XJVector UndefinedVector()
{
    return XJVector(kUndefined, kUndefined, kUndefined);
}

// Hands a just created object to a temporary reference, whose release frees it when nobody else
// holds it. Used where the hand-over to an owner failed; a plain delete would ignore a reference
// that owner may still have.
template <class T> void DropFresh(T* object)
{
    (void)XJRef<T>(object);
}

// Whether a values block mapped to target feeds the part, and how many
// items of the part the mapping counts. Derived values stop at faces.
int PartItems(const XJDataFEMPart* part, int mapping, int target, bool derived, bool* matches)
{
    const XJDataFEMElements* elements = part->GetElements();
    // The mapping decides both the unit that is counted and the block ID that target must equal:
    // the node block for 1, the element block for 2 to 5, the polygon block for 6. A part of two
    // 4-node elements has 2 items under mapping 2 and 8 under mapping 3, one for each connectivity
    // entry.
    switch (mapping)
    {
    case 1:
        *matches = target == part->GetNodeBlockID();
        return part->GetNumNodes();
    case 2:
        *matches = target == part->GetElementBlockID();
        return part->GetNumElements();
    case 3:
        *matches = target == part->GetElementBlockID();
        return elements ? elements->GetConnectivity().GetNumItems() : 0;
    case 4:
        *matches = target == part->GetElementBlockID();
        return elements ? elements->GetTotalNumFaces() : 0;
    case 5:
        // Derived values are not made for face nodes, so the case is treated like an unknown
        // mapping: no items, and a match only when target is 0. Mapping 6 does the same below.
        if (derived)
            break;
        *matches = target == part->GetElementBlockID();
        return elements ? elements->GetNumFaceNodeValues(-1) : 0;
    case 6:
        if (derived)
            break;
        *matches = target == part->GetPolygonBlockID();
        return part->GetNumPolygons();
    default:
        break;
    }
    *matches = target == 0;
    return 0;
}

// Puts the values of a block on the items of a part: per element by ID when
// both carry IDs, per node by ID when both carry IDs or else by the node's
// position in its node block, and otherwise by position.
template <class T>
void PlaceValues(XJFxResultValuesBlock& block, const XJDataFEMPart& part, int mapping,
                 const T* values, int numValues, T* out, int items)
{
    // Element values go by ID only when both sides carry IDs; otherwise control drops to the copy
    // by position at the end. With IDs, element 42 gets the value at FindIndex(42) whatever the
    // order of the block, and an element without a match keeps what out already held.
    if (mapping == 2)
    {
        const XJDataFEMElements* elements = part.GetElements();
        const XJIntArray* ids = elements ? elements->GetElementIDArray() : nullptr;
        if (block.HasIDs() && ids)
        {
            for (int j = 0; j < items && j < ids->GetNumItems(); ++j)
            {
                const int k = block.FindIndex((*ids)[j]);
                if (k >= 0 && k < numValues)
                    out[j] = values[k];
            }
            return;
        }
    }
    else if (mapping == 1)
    {
        const XJNodes* nodes = part.GetNodes();
        if (!nodes)
            return;
        // Nodes need IDs on both sides or source indices. With neither, the pairing is unknown and
        // out stays untouched, because a copy by position would be wrong for a part that holds
        // just some nodes of its block: nodes with source indices 4 and 9 must get values[4] and
        // values[9], not values[0] and values[1].
        const bool byID = block.HasIDs() && nodes->HasIDs();
        if (!byID && !nodes->HasSourceIndices())
            return;
        for (int j = 0; j < items; ++j)
        {
            const int k = byID ? block.FindIndex(nodes->GetID(j)) : nodes->GetSourceIndex(j);
            if (k >= 0 && k < numValues)
                out[j] = values[k];
        }
        return;
    }
    // The shorter side sets the limit: 10 items with 8 values fill out[0] to out[7] and leave the
    // last two as they were, and surplus values are ignored.
    const int n = std::min(items, numValues);
    for (int j = 0; j < n; ++j)
        out[j] = values[j];
}

// The per-part scalar result of slot p, made when missing, its values
// sized to the items (every one undefined when the size changes).
// The per-part result of slot p, made when missing.
template <class Part, class Result> Part* PartHolder(Result* result, int p)
{
    // A holder left by an earlier values block is reused, which lets several blocks feed one part.
    // A new holder belongs to the result once SetPartResult succeeds; until then a failure has to
    // release it here. Null tells the caller that no slot could be made, and the caller sets the
    // error.
    Part* partResult = result->GetPartResult(p);
    if (!partResult)
    {
        partResult = new (std::nothrow) Part();
        if (!partResult || !result->SetPartResult(p, partResult))
        {
            DropFresh(partResult);
            return nullptr;
        }
    }
    return partResult;
}

XJDataPartScalarResult* ScalarSlot(XJDataScalarResult* result, int p, int items)
{
    XJDataPartScalarResult* partResult = PartHolder<XJDataPartScalarResult>(result, p);
    if (!partResult)
        return nullptr;
    // Resizing only when the count differs keeps values placed by an earlier block. An
    // unconditional resize would wipe them.
    if (partResult->GetNumResults() != items && !partResult->SetNumResults(items, true))
        return nullptr;
    return partResult;
}

XJDataPartVectorResult* VectorSlot(XJDataVectorResult* result, int p, int items)
{
    XJDataPartVectorResult* partResult = PartHolder<XJDataPartVectorResult>(result, p);
    if (!partResult)
        return nullptr;
    // The new vectors are set to undefined by hand after the resize. An array of the right size is
    // kept with its content, so later blocks add to it. For zero items no array is made, which is
    // why callers test items before they use GetVectors().
    if ((!partResult->GetVectors() || partResult->GetNumVectors() != items) && items > 0)
    {
        if (!partResult->SetNumVectors(items, false))
            return nullptr;
        XJVector* v = partResult->GetVectors()->GetData();
        for (int j = 0; j < items; ++j)
            v[j] = UndefinedVector();
    }
    return partResult;
}

// True when the part's nodes are the values' nodes one for one, in order:
// the values then are the part's result as they stand.
bool NodesMatchValuesInOrder(XJFxResultValuesBlock& block, const XJDataFEMPart& part,
                             int numValues)
{
    const XJNodes* nodes = part.GetNodes();
    // IDs on both sides rule the shortcut out, because PlaceValues would then pair by ID and the
    // orders may differ. The counts must be equal as well, so a part with 90 of a block's 100
    // nodes is refused, and source indices 0, 2, 1 fail in the loop at j = 1.
    if (!nodes || (block.HasIDs() && nodes->HasIDs()) || !nodes->HasSourceIndices() ||
        nodes->GetNumNodes() != numValues)
        return false;
    const XJIntArray& sources = *nodes->GetSourceIndexArray();
    if (sources.GetNumItems() != numValues)
        return false;
    for (int j = 0; j < numValues; ++j)
        if (sources[j] != j)
            return false;
    return true;
}

// Moves the block's values into a new array instead of copying them (a
// million vectors are 12 MB of fresh pages). Null, with nothing moved,
// when they cannot move.
template <class Array> Array* TakeValues(Array& values)
{
    // Borrowed memory belongs to someone else and cannot be given away, and an empty array has
    // nothing to give. On null both callers fall back to copying, with the values still in place.
    if (values.IsBorrowed() || values.GetNumItems() < 1)
        return nullptr;
    Array* taken = new (std::nothrow) Array;
    if (!taken)
        return nullptr;
    // The count is read before Detach, since the array gives up its buffer there and Attach needs
    // the length.
    const int n = values.GetNumItems();
    taken->Attach(values.Detach(), n);
    return taken;
}

// The last part the block's values reach: the block is dropped after them,
// so that part may take the values over.
int LastPartReached(XJDataFEMGeometry* geometry, int mapping, int target)
{
    // Once a part has taken the values the block has none left, so no later part may still need
    // them. If parts 0, 2 and 5 match, the answer is 5; if none does it is -1, which equals no
    // part index.
    int last = -1;
    for (int p = 0; p < geometry->GetNumParts(); ++p)
    {
        XJDataFEMPart* part = geometry->GetPart(p);
        bool matches = false;
        if (part && part->GetNodes())
            PartItems(part, mapping, target, false, &matches);
        if (matches)
            last = p;
    }
    return last;
}

// Grows the per-part slots of a result to the parts of the geometry.
template <class R> bool SizeSlots(R* result, int numParts)
{
    // Setting the last slot to what it already holds stretches the list without losing a result.
    // For 5 parts slot 4 is set, whether the list was shorter or not. A list longer than the
    // geometry is not cut, and zero parts need no slot.
    return numParts < 1 || result->SetPartResult(numParts - 1, result->GetPartResult(numParts - 1));
}

// This table and the next are indexed by the kind given to ReadValuesFor. There is no kind 4, and
// the empty text keeps the element entry at index 5.
const char* const kKindMessages[] = {"Getting Scalar Result...",
                                     "Getting Vector Result...",
                                     "Getting Displacement Result...",
                                     "Getting Visibility Result...",
                                     "",
                                     "Getting Element Result..."};
const char* const kKindMethods[] = {"XJDataXJFxInterface::GetScalar",
                                    "XJDataXJFxInterface::GetVector",
                                    "XJDataXJFxInterface::GetDisplacement",
                                    "XJDataXJFxInterface::GetVisibility",
                                    "",
                                    "XJDataXJFxInterface::GetElementResult"};
// Node and element blocks are both numbered from 1, so a block ID alone
// does not tell a node block from an element block: the result's mapping
// and the query's must count the same kind of item too (the values blocks'
// MapToBlockType is no help: files write "Nodes" there for every result).
// 1 nodes, 2 element items, 3 polygon items, 0 not known (agrees with all).
int MappingItemKind(int mapping)
{
    if (mapping == XJ_RM_PER_NODE)
        return 1;
    // The range test relies on the element mappings lying next to each other in the enumeration,
    // so a mapping for other items must not be inserted between them.
    if (mapping >= XJ_RM_PER_ELEMENT && mapping <= XJ_RM_PER_ELEMENT_FACE_NODE)
        return 2;
    if (mapping == XJ_RM_PER_POLYGON || mapping == XJ_RM_PER_POLYGON_NODE)
        return 3;
    return 0;
}

bool ItemKindsAgree(int a, int b)
{
    // Kind 0 agrees with whatever it meets, so a mapping this code does not know does not suppress
    // an answer. Nodes against elements, 1 against 2, do not agree even when the block IDs are
    // equal.
    return a == 0 || b == 0 || a == b;
}
} // namespace XJFxInterfaceResultsImpl

using XJFxInterfaceResultsImpl::IsUndefined;
using XJFxInterfaceResultsImpl::kUndefined;

XJFxResultBlock* XJDataXJFxInterface::FindResultBlock(int resultType, const XJResultID& id) const
{
    // A missing database looks the same as a missing block here. The callers in this file test
    // m_pDatabase beforehand so that they can report the two apart.
    return m_pDatabase ? m_pDatabase->FindResultBlock(resultType, id) : nullptr;
}

// ---------------------------------------------------------------------------
// Stored results

bool XJDataXJFxInterface::GetScalar(const XJFEMResultSpec& spec, XJDataScalarResult* result,
                                    XJProgress* progress)
{
    // An entry marked Computed has no values of its own: it names a base result, the base type and
    // the operation that yields the requested scalar. Other IDs are read as stored. The 0 means
    // scalar both in the entry lookup and in ReadValuesFor.
    const DerivedResultEntry& entry = GetDerivedResultEntry(0, spec.m_iResultID);
    if (entry.Computed)
        return GetDerivedScalar(entry.BaseResultID, entry.BaseResultType, entry.DeriveOperation,
                                spec, result, progress);
    return ReadValuesFor(spec, 0, result, progress);
}

bool XJDataXJFxInterface::GetVector(const XJFEMResultSpec& spec, XJDataVectorResult* result,
                                    XJProgress* progress)
{
    // The same split as for scalars, with kind 1. CreateDisplacementFromVector comes through here
    // too, so nodes can be moved by a derived vector as well as by a stored one.
    const DerivedResultEntry& entry = GetDerivedResultEntry(1, spec.m_iResultID);
    if (entry.Computed)
        return GetDerivedVector(entry.BaseResultID, entry.BaseResultType, entry.DeriveOperation,
                                spec, result, progress);
    return ReadValuesFor(spec, 1, result, progress);
}

bool XJDataXJFxInterface::GetDisplacement(const XJFEMResultSpec& spec, XJDataDisplacements* result,
                                          XJProgress* progress)
{
    // Displacements, like visibility and element results, have no derived form and go straight to
    // the stored blocks. The kind number must fit the type of result, because the pointer loses
    // its type in the call.
    return ReadValuesFor(spec, 2, result, progress);
}

bool XJDataXJFxInterface::GetVisibility(const XJFEMResultSpec& spec, XJDataVisibilityResult* result,
                                        XJProgress* progress)
{
    return ReadValuesFor(spec, 3, result, progress);
}

bool XJDataXJFxInterface::GetElementResult(const XJFEMResultSpec& spec, XJDataElementResult* result,
                                           XJProgress* progress)
{
    return ReadValuesFor(spec, 5, result, progress);
}

// The read shared by the five kinds: the result block, its state entry and
// each of its values blocks in turn, applied and freed again.
bool XJDataXJFxInterface::ReadValuesFor(const XJFEMResultSpec& spec, int kind, void* result,
                                        XJProgress* progress)
{
    using namespace XJFxInterfaceResultsImpl;
    // kind must be 0, 1, 2, 3 or 5 and must name the real type behind result, because the casts
    // below go by it alone. It also selects the texts, the type of the values blocks and the apply
    // method.
    const char* method = kKindMethods[kind];
    XJDataFEMGeometry* geometry = spec.GetGeometry();
    if (!result || !geometry)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters);
    if (!m_pDatabase)
        return SetError(XJ_ERROR_LOCATION(method), kErrFileNotOpen);
    const int db = DatabaseID();
    const int resultID = spec.m_iResultID;
    const int sectionID = spec.m_iResultSectionID;
    // The lookup takes kind, result ID and section ID together, so a scalar and a vector may share
    // an ID without being confused.
    XJFxResultBlock* block = FindResultBlock(kind, XJResultID(resultID, sectionID));
    if (!block)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFBlockNotFound,
                        "Cannot find block for result (ID %d, section ID %d) (DB ID %d)", resultID,
                        sectionID, db);
    if (!block->ReadBlock())
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *block, "(DB ID %d)", db);
    const int numParts = geometry->GetNumParts();
    auto* scalar = kind == 0 ? static_cast<XJDataScalarResult*>(result) : nullptr;
    auto* vector = kind == 1 ? static_cast<XJDataVectorResult*>(result) : nullptr;
    auto* displacements = kind == 2 ? static_cast<XJDataDisplacements*>(result) : nullptr;
    auto* visibility = kind == 3 ? static_cast<XJDataVisibilityResult*>(result) : nullptr;
    auto* element = kind == 5 ? static_cast<XJDataElementResult*>(result) : nullptr;
    // Slots are made before the state is looked up, so a scalar that has no values for the state
    // still comes back with one slot for each part.
    bool sized = true;
    if (scalar)
        sized = SizeSlots(scalar, numParts);
    else if (vector)
        sized = SizeSlots(vector, numParts);
    else if (displacements)
        sized = displacements->SetNumParts(numParts);
    else if (visibility)
        sized = visibility->SetNumParts(numParts);
    else
    {
        // Element results are cut as well as grown. With 6 entries for 4 parts those from index 4
        // on are removed; with 2 entries, setting slot 3 to null stretches the list to 4. Entries
        // within the range stay, and the apply step adds to them.
        if (element->GetNumParts() > numParts)
            element->RemovePartResults(numParts);
        else if (element->GetNumParts() < numParts)
            sized = element->SetPartResult(numParts - 1, nullptr);
    }
    if (!sized)
        return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
    XJProgress::Message(progress, "%s", kKindMessages[kind]);
    if (displacements)
        displacements->SetID(resultID);
    if (visibility)
        visibility->SetID(resultID);
    const XJFxStateBlockIDs* state = block->FindState(spec.m_iStateID);
    if (!state)
    {
        // A scalar that is not stored for this state counts as an empty result. The other kinds
        // report it as a fault in the file structure.
        if (scalar)
            return true;
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidFileStructure,
                        "Cannot find result definition for state ID %d (result ID %d, section ID "
                        "%d) (DB ID %d)",
                        spec.m_iStateID, resultID, sectionID, db);
    }
    const int count = state->BlockIDs.GetNumItems();
    for (int i = 0; i < count; ++i)
    {
        // count is at least 1 inside the loop, so the division holds. Three blocks report 0, 33
        // and 66, and 100 follows after the loop.
        XJProgress::SetPercent(progress, i * 100 / count);
        const int valuesID = state->BlockIDs[i];
        // Element results are kept in a block type of their own, and IDs are looked up within a
        // type, so the wrong type here would find another block or none.
        const int type = element ? XJFX_BLOCK_POSITION_RESULT_VALUES : XJFX_BLOCK_RESULT_VALUES;
        XJFxBlock* values = m_pDatabase->FindBlock(type, valuesID);
        if (!values)
            return SetError(XJ_ERROR_LOCATION(method), kErrXJF,
                            "Could not find result values block (block ID %d) referenced by result "
                            "block (block ID %d) (result ID %d, section ID %d) (DB ID %d)",
                            valuesID, block->GetBlockID(), resultID, sectionID, db);
        if (!values->ReadBlock())
        {
            if (scalar || element)
                return SetErrorFromObject(XJ_ERROR_LOCATION(method), *values,
                                          "(result ID %d, section ID %d) (DB ID %d)", resultID,
                                          sectionID, db);
            if (vector)
                return SetErrorFromObject(XJ_ERROR_LOCATION(method), *values, "(DB ID %d)", db);
            return SetErrorFromObject(XJ_ERROR_LOCATION(method), *values);
        }
        // The casts decide whether a block can be applied. A block of the wrong class leaves its
        // pointer null and applied true, so it is passed over without an error.
        auto* plain = dynamic_cast<XJFxResultValuesBlock*>(values);
        auto* positioned = dynamic_cast<XJFxPositionResultValuesBlock*>(values);
        bool applied = true;
        // Scalars and vectors take their mapping from the result block, since it says what the
        // values count. The other three kinds need none: displacements go by node block,
        // visibility and element results by element block.
        if (scalar)
            applied = !plain ||
                      ApplyScalarResultBlock(geometry, plain, block->GetResultMapping(), scalar);
        else if (vector)
            applied = !plain ||
                      ApplyVectorResultBlock(geometry, plain, block->GetResultMapping(), vector);
        else if (displacements)
            applied = !plain || ApplyDisplacementResultBlock(geometry, plain, displacements);
        else if (visibility)
            applied = !plain || ApplyVisibilityResultBlock(geometry, plain, visibility);
        else
            applied = !positioned || ApplyElementResultBlock(geometry, positioned, element);
        // Freed before the outcome is examined, so a failed apply releases the data too. The loop
        // thus holds the values of one block at a time, and an apply method may take them over
        // because nothing reads them afterwards.
        values->FreeData();
        if (!applied)
        {
            static const char* const kTexts[] = {
                "Error applying scalar results from XJFx file. (result ID %d, section ID %d) (DB "
                "ID %d)",
                "Error applying vector results from XJFx file. (result ID %d, section ID %d) (DB "
                "ID %d)",
                "Error applying displacement results from XJFx file. (result ID %d, section ID %d) "
                "(DB ID %d)",
                "Error applying visibility results from XJFx file. (result ID %d, section ID %d) "
                "(DB ID %d)",
                "",
                "Error applying element results from XJFx file. (result ID %d, section ID %d) (DB "
                "ID %d)"};
            const XJString text = XJString::Format(kTexts[kind], resultID, sectionID, db);
            if (displacements || visibility)
                return SetError(XJ_ERROR_LOCATION(method), kErrXJF, "%s", ~text);
            return PushError(XJ_ERROR_LOCATION(method), kErrXJF, "%s", ~text);
        }
    }
    XJProgress::SetPercent(progress, 100);
    return true;
}

bool XJDataXJFxInterface::ApplyScalarResultBlock(XJDataFEMGeometry* geometry,
                                                 XJFxResultValuesBlock* block, int mapping,
                                                 XJDataScalarResult* result)
{
    using namespace XJFxInterfaceResultsImpl;
    const char* method = "XJDataXJFxInterface::ApplyScalarResultBlock";
    XJFloatArray* source = nullptr;
    // Holds computed lengths when the block stores vectors. source points either here or at the
    // block's own floats, and the rest of the method treats both alike, including the take-over by
    // the last part.
    XJFloatArray lengths;
    if (block->GetNumDimensions() == 3)
    {
        // A scalar over a block of vectors reads their lengths.
        const XJVectorArray* vectors = block->GetVectorValues();
        const int numValues = vectors ? vectors->GetNumItems() : 0;
        if (numValues > 0)
        {
            if (!lengths.SetSize(numValues, -1, true))
                return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
            for (int k = 0; k < numValues; ++k)
            {
                const XJVector& v = (*vectors)[k];
                // The components are tested first because squaring the marker would overflow to
                // infinity. A vector (3, 4, 0) gives 5; a single undefined component makes the
                // whole length undefined.
                lengths[k] = IsUndefined(v.x) || IsUndefined(v.y) || IsUndefined(v.z)
                                 ? kUndefined
                                 : std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            }
            source = &lengths;
        }
    }
    else
        source = block->GetFloatValues();
    // A block without values is no failure. Its parts keep whatever their slots hold, and later
    // blocks of the state are still applied.
    if (!source || source->GetNumItems() == 0)
        return true;
    const float* values = source->GetData();
    const int numValues = source->GetNumItems();
    const int target = block->GetMapToBlockID();
    const int lastPart = LastPartReached(geometry, mapping, target);
    for (int p = 0; p < geometry->GetNumParts(); ++p)
    {
        XJDataFEMPart* part = geometry->GetPart(p);
        // LastPartReached leaves out parts without nodes by the same test. The two must stay
        // alike, or the values could be taken while a later part still needs them.
        if (!part || !part->GetNodes())
            continue;
        bool matches = false;
        const int items = PartItems(part, mapping, target, false, &matches);
        if (!matches)
            continue;
        // Moving instead of copying is allowed for the last matching part only, and only for
        // per-node values that already stand in the part's node order. The holder is made before
        // the values move, so a failed allocation cannot lose them.
        if (p == lastPart && mapping == 1 && items > 0 &&
            NodesMatchValuesInOrder(*block, *part, numValues))
        {
            XJDataPartScalarResult* holder = PartHolder<XJDataPartScalarResult>(result, p);
            if (!holder)
                return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
            // After a take the new array belongs to the part result and source is empty. The
            // continue is needed so that the copy below does not resize or refill the slot; the
            // remaining parts do not match, so values is not read again.
            if (XJFloatArray* taken = TakeValues(*source))
            {
                holder->SetValueArray(taken);
                holder->SetMapping(static_cast<XJResultMapping>(mapping));
                continue;
            }
        }
        XJDataPartScalarResult* partResult = ScalarSlot(result, p, items);
        if (!partResult)
            return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
        // Placing is skipped for an empty part, so the value array is not asked for when there is
        // nothing to put into it.
        if (items > 0)
            PlaceValues(*block, *part, mapping, values, numValues,
                        partResult->GetValues()->GetData(), items);
        partResult->SetMapping(static_cast<XJResultMapping>(mapping));
    }
    return true;
}

bool XJDataXJFxInterface::ApplyVectorResultBlock(XJDataFEMGeometry* geometry,
                                                 XJFxResultValuesBlock* block, int mapping,
                                                 XJDataVectorResult* result)
{
    using namespace XJFxInterfaceResultsImpl;
    const char* method = "XJDataXJFxInterface::ApplyVectorResultBlock";
    // A block whose dimension is not 3 has no vectors to offer and is passed over as success, so
    // the other blocks of the state still apply.
    XJVectorArray* vectors = block->GetNumDimensions() == 3 ? block->GetVectorValues() : nullptr;
    if (!vectors)
        return true;
    const int target = block->GetMapToBlockID();
    const int lastPart = LastPartReached(geometry, mapping, target);
    for (int p = 0; p < geometry->GetNumParts(); ++p)
    {
        XJDataFEMPart* part = geometry->GetPart(p);
        if (!part || !part->GetNodes())
            continue;
        bool matches = false;
        const int items = PartItems(part, mapping, target, false, &matches);
        if (!matches)
            continue;
        // The same move as for scalars. The number of vectors is asked for here, while the array
        // still has them; after a take it would no longer be the block's count.
        if (p == lastPart && mapping == 1 && items > 0 &&
            NodesMatchValuesInOrder(*block, *part, vectors->GetNumItems()))
        {
            XJDataPartVectorResult* holder = PartHolder<XJDataPartVectorResult>(result, p);
            if (!holder)
                return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
            if (XJVectorArray* taken = TakeValues(*vectors))
            {
                holder->SetVectorArray(taken);
                holder->SetMapping(static_cast<XJResultMapping>(mapping));
                continue;
            }
        }
        // Reached by parts that share the values with a later part, by parts in another node order
        // and by mappings other than 1. VectorSlot keeps vectors from earlier blocks, so
        // PlaceValues overwrites just the items this block reaches.
        XJDataPartVectorResult* partResult = VectorSlot(result, p, items);
        if (!partResult)
            return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
        if (items > 0)
            PlaceValues(*block, *part, mapping, vectors->GetData(), vectors->GetNumItems(),
                        partResult->GetVectors()->GetData(), items);
        partResult->SetMapping(static_cast<XJResultMapping>(mapping));
    }
    return true;
}

bool XJDataXJFxInterface::ApplyDisplacementResultBlock(XJDataFEMGeometry* geometry,
                                                       XJFxResultValuesBlock* block,
                                                       XJDataDisplacements* displacements)
{
    using namespace XJFxInterfaceResultsImpl;
    // The stored vectors are complete positions, so a value replaces the coordinate instead of
    // being added: (2, 0, 0) stored for a node at (1, 0, 0) puts it at (2, 0, 0). The node block
    // alone decides which parts are reached.
    const char* method = "XJDataXJFxInterface::ApplyDisplacementResultBlock";
    const XJVectorArray* vectors =
        block->GetNumDimensions() == 3 ? block->GetVectorValues() : nullptr;
    if (!vectors)
        return true;
    const int numVectors = vectors->GetNumItems();
    const int target = block->GetMapToBlockID();
    for (int p = 0; p < geometry->GetNumParts(); ++p)
    {
        XJDataFEMPart* part = geometry->GetPart(p);
        const XJNodes* nodes = part ? part->GetNodes() : nullptr;
        if (!nodes || part->GetNodeBlockID() != target)
            continue;
        XJDataPartDisplacements* partDisp = displacements->GetPartDisplacements(p);
        if (!partDisp)
        {
            partDisp = new (std::nothrow) XJDataPartDisplacements();
            if (!partDisp || !displacements->SetPartDisplacements(p, partDisp))
            {
                DropFresh(partDisp);
                return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
            }
        }
        // Nodes no stored position reaches keep their own place.
        XJNodes* moved = XJNodes::Create(false, false);
        // The coordinates are copied first and overwritten afterwards. The part's own nodes are
        // not changed, and a failure before the hand-over has just the new nodes to release.
        if (!moved ||
            (nodes->GetCoordinateArray() && !moved->CopyCoordinates(*nodes->GetCoordinateArray())))
        {
            DropFresh(moved);
            return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
        }
        const bool byID = block->HasIDs() && nodes->HasIDs();
        XJVector* out = moved->GetCoordinates();
        for (int j = 0; j < nodes->GetNumNodes(); ++j)
        {
            // IDs are used when both sides carry them, otherwise the node's position in its node
            // block. An index outside the stored vectors leaves the copied coordinate as it is.
            const int k = byID ? block->FindIndex(nodes->GetID(j)) : nodes->GetSourceIndex(j);
            if (k >= 0 && k < numVectors)
                out[j] = (*vectors)[k];
        }
        // From here the part displacements hold the moved nodes, so no failure path after this
        // line releases them.
        partDisp->SetNodes(moved);
    }
    return true;
}

bool XJDataXJFxInterface::ApplyVisibilityResultBlock(XJDataFEMGeometry* geometry,
                                                     XJFxResultValuesBlock* block,
                                                     XJDataVisibilityResult* result)
{
    using namespace XJFxInterfaceResultsImpl;
    const char* method = "XJDataXJFxInterface::ApplyVisibilityResultBlock";
    const int target = block->GetMapToBlockID();
    // A negative target names no element block, so there is no part to apply the block to and the
    // call succeeds.
    if (target < 0)
        return true;
    // Three values for each item cannot be read as flags. In that case values is null and
    // numValues 0, and the loop below marks the elements of matching parts visible.
    const XJFloatArray* values = block->GetNumDimensions() == 3 ? nullptr : block->GetFloatValues();
    const int numValues = values ? values->GetNumItems() : 0;
    for (int p = 0; p < geometry->GetNumParts(); ++p)
    {
        XJDataFEMPart* part = geometry->GetPart(p);
        if (!part || part->GetElementBlockID() != target)
            continue;
        const int numElements = part->GetNumElements();
        // The flags belong to this pointer until a part result takes them, so the failure exits in
        // between free them without further code.
        std::unique_ptr<XJUbyteArray> flags(new (std::nothrow) XJUbyteArray);
        if (!flags || (numElements > 0 && !flags->SetSize(numElements, -1, true)))
            return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
        const XJDataFEMElements* elements = part->GetElements();
        const XJIntArray* ids = elements ? elements->GetElementIDArray() : nullptr;
        const bool byID = block->HasIDs() && ids;
        for (int j = 0; j < numElements; ++j)
        {
            // Hiding an element takes a stored value below 0.5: 0.0 gives flag 0 and 1.0 gives 1.
            // An element without a value, or with the undefined marker, gets 1 and stays visible.
            // Elements beyond the end of the ID list use -1 instead of reading past it.
            const int k = byID ? (j < ids->GetNumItems() ? block->FindIndex((*ids)[j]) : -1) : j;
            (*flags)[j] = k >= 0 && k < numValues && (*values)[k] < 0.5f ? 0 : 1;
        }
        XJDataPartVisibilityResult* partResult = result->GetPartResult(p);
        if (!partResult)
        {
            partResult = new (std::nothrow) XJDataPartVisibilityResult();
            if (!partResult || !result->SetPartResult(p, partResult))
            {
                DropFresh(partResult);
                return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
            }
        }
        // Ownership is given up here, once the slot exists. Released any earlier, the flags would
        // leak when making the slot fails.
        partResult->SetVisibilityArray(flags.release());
    }
    return true;
}

bool XJDataXJFxInterface::ApplyElementResultBlock(XJDataFEMGeometry* geometry,
                                                  XJFxPositionResultValuesBlock* block,
                                                  XJDataElementResult* result)
{
    using namespace XJFxInterfaceResultsImpl;
    const char* method = "XJDataXJFxInterface::ApplyElementResultBlock";
    const int target = block->GetMapToBlockID();
    const bool oneD = block->GetDimension() == 1;
    const XJIntArray& indices = *block->GetElementIndices();
    const XJVectorArray& positions = *block->GetPositions();
    const XJFloatArray& scalars = *block->GetScalarResults();
    const XJVectorArray& vectors = *block->GetVectorResults();
    const XJIntArray& kinds = *block->GetVectorTypes();
    // Only positions every list reaches are used.
    int n = std::min(indices.GetNumItems(), positions.GetNumItems());
    // Only the list in use limits n: scalars for one dimension, vectors otherwise. With 10
    // indices, 10 positions and 8 scalars, 8 entries are applied. The vector types do not limit
    // it, since a missing type is read as 0 below.
    n = std::min(n, oneD ? scalars.GetNumItems() : vectors.GetNumItems());
    const unsigned char* color = block->GetVectorColor();
    for (int p = 0; p < geometry->GetNumParts(); ++p)
    {
        XJDataFEMPart* part = geometry->GetPart(p);
        if (!part || part->GetElementBlockID() != target)
            continue;
        XJDataPartElementResult* partResult =
            p < result->GetNumParts() ? result->GetPartResult(p) : nullptr;
        if (!partResult)
        {
            partResult = new (std::nothrow) XJDataPartElementResult();
            if (!partResult || !result->SetPartResult(p, partResult))
            {
                DropFresh(partResult);
                return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
            }
            // Colour and scale come from the block that creates the part result. A later block for
            // the same part adds its entries but leaves both as they are.
            partResult->SetVectorColor(XJColor(color[0], color[1], color[2]));
            partResult->SetScaleFactor(block->GetScalingFactor());
        }
        const int numElements = part->GetNumElements();
        // The item lists are sized to the element count before the loop, so the range test on e
        // below also guards the access to the slots.
        if (!(oneD ? partResult->Resize1DItems(numElements)
                   : partResult->Resize3DItems(numElements)))
            return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
        for (int k = 0; k < n; ++k)
        {
            // An element may occur several times, and each time adds an entry: indices 4, 4 and 7
            // give element 4 two positions with their values and element 7 one. An index outside
            // the part is skipped without an error.
            const int e = indices[k];
            if (e < 0 || e >= numElements)
                continue;
            if (oneD)
            {
                XJDataElementResult1D* item = partResult->Get1DItem(e);
                if (!item)
                {
                    item = new (std::nothrow) XJDataElementResult1D();
                    if (!item || !partResult->Set1DItem(e, item))
                    {
                        // Items are deleted directly, unlike the part results, which go through
                        // DropFresh. After Set1DItem succeeds the part result has the item, and a
                        // failing Add must not delete it.
                        delete item;
                        return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
                    }
                }
                if (!item->Add(positions[k], scalars[k]))
                    return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
            }
            else
            {
                XJDataElementResult3D* item = partResult->Get3DItem(e);
                if (!item)
                {
                    item = new (std::nothrow) XJDataElementResult3D();
                    if (!item || !partResult->Set3DItem(e, item))
                    {
                        delete item;
                        return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
                    }
                }
                if (!item->Add(positions[k], vectors[k], k < kinds.GetNumItems() ? kinds[k] : 0))
                    return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
            }
        }
    }
    return true;
}

bool XJDataXJFxInterface::CreateDisplacementFromVector(const XJFEMResultSpec& spec,
                                                       XJDataDisplacements* displacements,
                                                       XJProgress* progress)
{
    using namespace XJFxInterfaceResultsImpl;
    // Fetches the vectors into a result that lives for this call, then adds them to copies of the
    // part coordinates. Vector j is added to node j of the part, so the vector result has to be a
    // per-node one.
    const char* method = "XJDataXJFxInterface::CreateDisplacementFromVector";
    XJDataFEMGeometry* geometry = spec.GetGeometry();
    if (!displacements || !geometry)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters);
    const XJRef<XJDataVectorResult> vectors(new (std::nothrow) XJDataVectorResult());
    if (!vectors)
        return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
    // GetVector reports the cause of a failure itself; the message pushed here adds what the
    // vectors were needed for.
    if (!GetVector(spec, vectors.Get(), progress))
        return PushGeneralError(XJ_ERROR_LOCATION(method),
                                "Could not get vector result to create displacement result.");
    const int numParts = vectors->GetNumParts();
    if (!displacements->SetNumParts(numParts))
        return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
    displacements->SetID(spec.m_iResultID);
    XJProgress::Message(progress, "Getting Displacement Result...");
    for (int p = 0; p < numParts; ++p)
    {
        XJProgress::SetPercent(progress, p * 100 / numParts);
        // Each part gets a holder before its vectors are examined. A part without vectors or nodes
        // leaves the loop early and keeps a holder in which no moved nodes were set.
        XJDataPartDisplacements* partDisp = new (std::nothrow) XJDataPartDisplacements();
        if (!partDisp || !displacements->SetPartDisplacements(p, partDisp))
        {
            DropFresh(partDisp);
            return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
        }
        const XJDataPartVectorResult* partVectors = vectors->GetPartResult(p);
        // numParts comes from the vector result and not from the geometry, so p is checked before
        // the geometry is asked for the part.
        const XJDataFEMPart* part = p < geometry->GetNumParts() ? geometry->GetPart(p) : nullptr;
        const XJNodes* nodes = part ? part->GetNodes() : nullptr;
        if (!partVectors || !nodes || !nodes->GetCoordinateArray())
            continue;
        XJNodes* moved = XJNodes::Create(false, false);
        if (!moved || !moved->CopyCoordinates(*nodes->GetCoordinateArray()))
        {
            DropFresh(moved);
            return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
        }
        const XJVectorArray* v = partVectors->GetVectors();
        // The shorter list sets the limit. Nodes beyond the last vector keep the coordinates
        // copied above.
        const int n = v ? std::min(nodes->GetNumNodes(), v->GetNumItems()) : 0;
        XJVector* out = moved->GetCoordinates();
        // An undefined vector moves its node nowhere rather than to infinity.
        for (int j = 0; j < n; ++j)
        {
            // A node at (1, 2, 3) with the vector (0.5, 0, -1) moves to (1.5, 2, 2). One undefined
            // component is enough to leave the node where it is, so it is not moved along some
            // axes and left on others.
            const XJVector& d = (*v)[j];
            if (!IsUndefined(d.x) && !IsUndefined(d.y) && !IsUndefined(d.z))
                out[j] = XJVector(out[j].x + d.x, out[j].y + d.y, out[j].z + d.z);
        }
        partDisp->SetNodes(moved);
    }
    XJProgress::SetPercent(progress, 100);
    return true;
}

// ---------------------------------------------------------------------------
// Derived results

bool XJDataXJFxInterface::GetDerivedScalar(int baseResultID, int baseResultType, int operation,
                                           const XJFEMResultSpec& spec, XJDataScalarResult* result,
                                           XJProgress* progress)
{
    // The null in the place of the vector result tells GetDerived that a scalar is wanted.
    // GetDerivedVector passes the null the other way round.
    return GetDerived(baseResultID, baseResultType, operation, spec, result, nullptr, progress);
}

bool XJDataXJFxInterface::GetDerivedVector(int baseResultID, int baseResultType, int operation,
                                           const XJFEMResultSpec& spec, XJDataVectorResult* result,
                                           XJProgress* progress)
{
    return GetDerived(baseResultID, baseResultType, operation, spec, nullptr, result, progress);
}

bool XJDataXJFxInterface::GetDerived(int baseResultID, int baseResultType, int operation,
                                     const XJFEMResultSpec& spec, XJDataScalarResult* scalar,
                                     XJDataVectorResult* vector, XJProgress* progress)
{
    using namespace XJFxInterfaceResultsImpl;
    // Its two callers set just one of scalar and vector, and that choice settles texts, sizing and
    // storage. The course follows ReadValuesFor, but the blocks read belong to the base result and
    // their values pass through ApplyDerived.
    const char* method =
        scalar ? "XJDataXJFxInterface::GetDerivedScalar" : "XJDataXJFxInterface::GetDerivedVector";
    XJDataFEMGeometry* geometry = spec.GetGeometry();
    if ((!scalar && !vector) || !geometry)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters);
    if (!m_pDatabase)
        return SetError(XJ_ERROR_LOCATION(method), kErrFileNotOpen);
    const int db = DatabaseID();
    const int resultID = spec.m_iResultID;
    const int sectionID = spec.m_iResultSectionID;
    // The search uses the base ID and base type with the section of the request. The error text
    // names the derived ID instead, since that is the one the caller knows.
    XJFxResultBlock* block = FindResultBlock(baseResultType, XJResultID(baseResultID, sectionID));
    if (!block)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFBlockNotFound,
                        "Cannot find block for result (ID %d, section ID %d) (DB ID %d)", resultID,
                        sectionID, db);
    if (!block->ReadBlock())
        return SetError(XJ_ERROR_LOCATION(method), kErrFileRead, "Error reading block (DB ID %d)",
                        db);
    const int numParts = geometry->GetNumParts();
    if (!(scalar ? SizeSlots(scalar, numParts) : SizeSlots(vector, numParts)))
        return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
    XJProgress::Message(progress, scalar ? "Getting Scalar Result..." : "Getting Vector Result...");
    const XJFxStateBlockIDs* state = block->FindState(spec.m_iStateID);
    // Without values for the state the result stays empty and the call succeeds, for vectors too.
    // A stored vector in the same situation fails in ReadValuesFor.
    if (!state)
        return true;
    const int count = state->BlockIDs.GetNumItems();
    for (int i = 0; i < count; ++i)
    {
        XJProgress::SetPercent(progress, i * 100 / count);
        const int valuesID = state->BlockIDs[i];
        XJFxResultValuesBlock* values = dynamic_cast<XJFxResultValuesBlock*>(
            m_pDatabase->FindBlock(XJFX_BLOCK_RESULT_VALUES, valuesID));
        if (!values)
            return SetError(XJ_ERROR_LOCATION(method), kErrXJFBlockNotFound,
                            "Could not find result values block (block ID %d) referenced by result "
                            "block (block ID %d) (result ID %d, section ID %d) (DB ID %d)",
                            valuesID, block->GetBlockID(), resultID, sectionID, db);
        if (!values->ReadBlock())
            return SetError(XJ_ERROR_LOCATION(method), kErrFileRead,
                            "Error reading results (result ID %d, section ID %d) (DB ID %d)",
                            resultID, sectionID, db);
        const bool applied = ApplyDerived(geometry, values, baseResultType, operation,
                                          block->GetResultMapping(), scalar, vector);
        // ApplyDerived computes into arrays of its own and does not take the block's values over,
        // so they are freed here whether it succeeded or not.
        values->FreeData();
        if (!applied)
            return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                            scalar ? "Error applying derived scalar results from XJFx file. "
                                     "(result ID %d, section ID %d) (DB ID %d)"
                                   : "Error applying derived vector results from XJFx file. "
                                     "(result ID %d, section ID %d) (DB ID %d)",
                            resultID, sectionID, db);
    }
    XJProgress::SetPercent(progress, 100);
    return true;
}

bool XJDataXJFxInterface::ApplyDerived(XJDataFEMGeometry* geometry, XJFxResultValuesBlock* block,
                                       int baseType, int operation, int mapping,
                                       XJDataScalarResult* scalar, XJDataVectorResult* vector)
{
    using namespace XJFxInterfaceResultsImpl;
    // Base types 1 and 2 both store vectors, but those of type 2 are moved positions and need the
    // node coordinates subtracted. Other base types are read as tensors of 6 floats.
    const bool vectorBase = baseType == 1 || baseType == 2;
    const XJVectorArray* stored = vectorBase ? block->GetVectorValues() : nullptr;
    const XJFloatArray* tensors = vectorBase ? nullptr : block->GetFloatValues();
    if (vectorBase && block->GetNumDimensions() != 3)
        return true;
    // Whole tensors are counted, so 20 floats give 3 and the last 2 are ignored. No values, or
    // tensor values of a dimension other than 6, give 0, and the method then succeeds without
    // touching a part.
    const int numItems =
        stored ? stored->GetNumItems()
               : (tensors && block->GetNumDimensions() == 6 ? tensors->GetNumItems() / 6 : 0);
    if (numItems == 0)
        return true;
    const int target = block->GetMapToBlockID();
    std::vector<float> floats;
    std::vector<XJVector> vectors;
    for (int p = 0; p < geometry->GetNumParts(); ++p)
    {
        XJDataFEMPart* part = geometry->GetPart(p);
        const XJNodes* nodes = part ? part->GetNodes() : nullptr;
        if (!nodes)
            continue;
        bool matches = false;
        const int items = PartItems(part, mapping, target, true, &matches);
        if (!matches)
            continue;
        // A displacement is a moved position: its offset is taken from the
        // part node it belongs to, found as its values are placed (by node ID
        // or by the node's position in its node block), so that parts keeping
        // only some nodes of a block pair each node with its own item.
        const bool offsets = baseType == 2;
        // count fixes what index k means below: an item of the part for offsets, an item of the
        // block otherwise. Offsets are therefore placed before the computation and other values
        // after it. Mixing the two would give an item the value of another.
        const int count = offsets ? items : numItems;
        std::vector<XJVector> base;
        // The vectors throw when memory runs out, while this code reports by return value, so the
        // exception is turned into false here and GetDerived sets the error.
        try
        {
            // Refilled for each part, so nothing is left over from the part before, and an
            // operation that no branch below handles comes out undefined.
            if (scalar)
                floats.assign(static_cast<size_t>(count), kUndefined);
            else
                vectors.assign(static_cast<size_t>(count), UndefinedVector());
            if (offsets)
                base.assign(static_cast<size_t>(count), UndefinedVector());
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
        if (offsets && count > 0)
        {
            // base holds stored positions after this call and offsets after the loop below. A
            // position of 5.0 for a node at 3.5 becomes 1.5. Items the block does not reach are
            // still undefined and stay so.
            PlaceValues(*block, *part, mapping, stored->GetData(), numItems, base.data(), count);
            const XJVector* at = nodes->GetCoordinates();
            // Each component on its own: one undefined component leaves the
            // others usable. An item with no part node has nothing to be
            // offset from.
            const auto offset = [](float moved, float at)
            { return IsUndefined(moved) ? kUndefined : moved - at; };
            const int numNodes = nodes->GetNumNodes();
            for (int j = 0; j < count; ++j)
            {
                XJVector& v = base[static_cast<size_t>(j)];
                v = j < numNodes ? XJVector(offset(v.x, at[j].x), offset(v.y, at[j].y),
                                            offset(v.z, at[j].z))
                                 : UndefinedVector();
            }
        }
        for (int k = 0; k < count; ++k)
        {
            if (vectorBase)
            {
                const XJVector v = offsets ? base[static_cast<size_t>(k)] : (*stored)[k];
                if (scalar)
                {
                    float f = kUndefined;
                    // Operations 1 to 3 pick a component and pass its undefined mark through, so x
                    // can be valid while z is not. The length, operation 4, needs all three: (1,
                    // 2, 2) gives 3.
                    if (operation == 1)
                        f = v.x;
                    else if (operation == 2)
                        f = v.y;
                    else if (operation == 3)
                        f = v.z;
                    else if (operation == 4)
                        f = IsUndefined(v.x) || IsUndefined(v.y) || IsUndefined(v.z)
                                ? kUndefined
                                : std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
                    floats[static_cast<size_t>(k)] = f;
                }
                else if (operation == 18)
                    vectors[static_cast<size_t>(k)] = v;
                // Operation 18 yields the vector itself, which for a displacement base is the
                // offset. The continue is needed because tensors is null for a vector base and the
                // code below reads from it.
                continue;
            }
            // Tensor k starts at float 6 * k, so tensor 2 covers the floats 12 to 17.
            const float* c = tensors->GetData() + 6 * k;
            if (scalar)
            {
                // Operations 5 to 10 are the six stored components, so operation 7 reads c[2].
                // Operation 11 is the von Mises value, and 12 to 14 ask for principal value 0 to
                // 2.
                float f = kUndefined;
                if (operation >= 5 && operation <= 10)
                    f = c[operation - 5];
                else if (operation == 11)
                    f = XJVonMises(c, 6);
                else if (operation >= 12 && operation <= 14)
                    f = XJPrincipalValue(c, 6, operation - 12);
                floats[static_cast<size_t>(k)] = f;
            }
            else if (operation >= 15 && operation <= 17)
            {
                // The vector is a principal direction scaled by its principal value. Operation 16
                // uses pair 1: the direction (0, 1, 0) with the value -20 gives (0, -20, 0). If
                // direction or value is undefined the product is not formed, and the entry keeps
                // its undefined start value.
                float principal[3];
                XJVector directions[3];
                XJPrincipalValues(c, 6, 0, principal, directions);
                const int which = operation - 15;
                const XJVector& d = directions[which];
                const float s = principal[which];
                if (!IsUndefined(d.x) && !IsUndefined(d.y) && !IsUndefined(d.z) && !IsUndefined(s))
                    vectors[static_cast<size_t>(k)] = XJVector(d.x * s, d.y * s, d.z * s);
            }
        }
        if (scalar)
        {
            // The slot has one value for each item of the part, whereas floats may have one for
            // each item of the block, so the two lengths can differ unless offsets were computed.
            XJDataPartScalarResult* partResult = ScalarSlot(scalar, p, items);
            if (!partResult)
                return false;
            // Offsets already stand in the part's order, and placing them again would apply the
            // node lookup twice. Other values are still in the block's order and find their items
            // now, by the same rules as stored results.
            if (offsets)
                std::copy(floats.begin(), floats.end(), partResult->GetValues()->GetData());
            else if (items > 0)
                PlaceValues(*block, *part, mapping, floats.data(), numItems,
                            partResult->GetValues()->GetData(), items);
            // The ranges depend on the values, so they are updated after the values have been
            // written.
            partResult->UpdateRanges();
            partResult->SetMapping(static_cast<XJResultMapping>(mapping));
        }
        else
        {
            XJDataPartVectorResult* partResult = VectorSlot(vector, p, items);
            if (!partResult)
                return false;
            // The item count is tested in both branches because VectorSlot makes no vector array
            // for an empty part.
            if (offsets && items > 0)
                std::copy(vectors.begin(), vectors.end(), partResult->GetVectors()->GetData());
            else if (items > 0)
                PlaceValues(*block, *part, mapping, vectors.data(), numItems,
                            partResult->GetVectors()->GetData(), items);
            partResult->UpdateRanges();
            partResult->SetMapping(static_cast<XJResultMapping>(mapping));
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Transformations

bool XJDataXJFxInterface::GetTransformations(const XJFEMResultSpec& spec,
                                             XJDataTransformations* result, XJProgress* progress)
{
    const char* method = "XJDataXJFxInterface::GetTransformations";
    XJDataFEMGeometry* geometry = spec.GetGeometry();
    if (!result || !geometry)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters);
    if (!m_pDatabase)
        return SetError(XJ_ERROR_LOCATION(method), kErrFileNotOpen);
    const int db = DatabaseID();
    XJFxTransformationResultsBlock* block =
        m_pDatabase->FindTransformationResultsBlock(spec.m_iResultID);
    if (!block)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFBlockNotFound,
                        "Transformation result block (block ID %d) not found. (DB ID %d)",
                        spec.m_iResultID, db);
    if (!block->ReadBlock())
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *block, "(DB ID %d)", db);
    const int numParts = geometry->GetNumParts();
    if (!result->SetNumMatrices(numParts))
        return SetError(XJ_ERROR_LOCATION(method), kErrAllocationFailed);
    // Parts start with the identity, so one that no values block names stays where it is, and no
    // matrix is left over from an earlier use of result.
    XJMatrix4 identity;
    identity.SetIdentity();
    for (int k = 0; k < numParts; ++k)
        result->SetMatrix(k, identity);
    XJProgress::Message(progress, "Getting Transformation Result...");
    result->SetID(spec.m_iResultID);
    const XJFxStateBlockIDs* state = block->FindState(spec.m_iStateID);
    // This is found out after the matrices were set, so on this error result already carries the
    // ID and identity matrices.
    if (!state)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidFileStructure,
                        "Cannot find transformation result definition (result ID %d) for state ID "
                        "%d (DB ID %d)",
                        spec.m_iResultID, spec.m_iStateID, db);
    const int count = state->BlockIDs.GetNumItems();
    for (int i = 0; i < count; ++i)
    {
        XJProgress::SetPercent(progress, i * 100 / count);
        XJFxTransformationResultValuesBlock* values =
            dynamic_cast<XJFxTransformationResultValuesBlock*>(m_pDatabase->FindBlock(
                XJFX_BLOCK_TRANSFORMATION_RESULT_VALUES, state->BlockIDs[i]));
        if (!values)
            return SetError(XJ_ERROR_LOCATION(method), kErrXJF,
                            "Could not find transformation result values block (block ID %d) "
                            "referenced by transformation result (result ID %d) (DB ID %d)",
                            state->BlockIDs[i], spec.m_iResultID, db);
        if (!values->ReadBlock())
            return SetErrorFromObject(XJ_ERROR_LOCATION(method), *values, "(DB ID %d)", db);
        // A block ID counts only together with its block type: the same number can belong to an
        // element block and to a face set block. Parts that share the block get the same matrix,
        // and where two values blocks name one part, the later one stands.
        const int type = values->GetMapToBlockType();
        const int target = values->GetMapToBlockID();
        for (int k = 0; k < numParts; ++k)
        {
            const XJDataFEMPart* part = geometry->GetPart(k);
            if (part &&
                ((type == XJFX_BLOCK_ELEMENTS && target == part->GetElementBlockID()) ||
                 (type == XJFX_BLOCK_INDEXED_FACE_SET && target == part->GetPolygonBlockID())))
                result->SetMatrix(k, *values->GetMatrix());
        }
        values->FreeData();
    }
    XJProgress::SetPercent(progress, 100);
    return true;
}

// ---------------------------------------------------------------------------
// Query

bool XJDataXJFxInterface::Query(const XJFEMQuerySpec& spec, XJDataValueCollection* values,
                                XJProgress* progress)
{
    const char* method = "XJDataXJFxInterface::Query";
    if (spec.m_iFEMModelID != m_iModelID)
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                        "Only model ID %d is available from the XJFx interface", m_iModelID);
    // Without a mapping the item numbers could mean nodes or elements, so the query is refused
    // before anything is looked up.
    if (spec.m_iMapping == 99)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters,
                        "No mapping specified for query");
    if (!values)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters);
    if (!m_pDatabase)
        return SetError(XJ_ERROR_LOCATION(method), kErrFileNotOpen);
    XJProgress::Message(progress, "Processing Query...");
    // ComputeIndices writes the indices it finds into the query, and spec is const, so a copy is
    // used for the rest of this call.
    XJFEMQuerySpec query(spec);
    if (!ComputeIndices(query))
        return false;
    const int db = DatabaseID();
    const int numStates = query.m_aiStateIDs.GetNumItems();
    const int numResults = query.m_aiResultIDs.GetNumItems();
    int done = 0;
    // Answers are added state by state, and within a state result by result, in the order of the
    // two ID lists.
    for (int s = 0; s < numStates; ++s)
        for (int r = 0; r < numResults; ++r, ++done)
        {
            const int stateID = query.m_aiStateIDs[s];
            const int resultID = query.m_aiResultIDs[r];
            // Tested inside the loops, so a query without states or without results succeeds
            // whatever its dimension is.
            if (query.m_iDimension != 1 && query.m_iDimension != 3)
                return SetError(XJ_ERROR_LOCATION(method), kErrXJF,
                                "Dimension %d not supported in XJFx Query. (DB ID %d)",
                                query.m_iDimension, db);
            // The divisor is at least 1, because this line runs only when both lists have entries.
            // With 2 states and 3 results, done = 4 reports 400 / 6 = 66.
            XJProgress::SetPercent(progress, done * 100 / (numStates * numResults));
            // Dimension 3 looks for a vector block, type 1, and dimension 1 for a scalar block,
            // type 0. The search goes straight to the stored blocks and does not consult the
            // entries for derived results.
            XJFxResultBlock* block = FindResultBlock(
                query.m_iDimension == 3 ? 1 : 0, XJResultID(resultID, query.m_iResultSectionID));
            if (!block)
                return SetError(XJ_ERROR_LOCATION(method), kErrXJFBlockNotFound, "(DB ID %d)", db);
            if (!block->ReadBlock())
                return SetErrorFromObject(XJ_ERROR_LOCATION(method), *block, "(DB ID %d)", db);
            // A result on other items than the query's answers nothing.
            const XJFxStateBlockIDs* state = block->FindState(stateID);
            // A state the result has no values for is passed over in the same way: no error is
            // set, and the collection simply has no entry for that pair of state and result.
            if (!state || !XJFxInterfaceResultsImpl::ItemKindsAgree(
                              XJFxInterfaceResultsImpl::MappingItemKind(query.m_iMapping),
                              XJFxInterfaceResultsImpl::MappingItemKind(block->GetResultMapping())))
                continue;
            for (int k = 0; k < state->BlockIDs.GetNumItems(); ++k)
            {
                XJFxResultValuesBlock* data = dynamic_cast<XJFxResultValuesBlock*>(
                    m_pDatabase->FindBlock(XJFX_BLOCK_RESULT_VALUES, state->BlockIDs[k]));
                if (!data)
                    return SetError(XJ_ERROR_LOCATION(method), kErrXJF,
                                    "Could not find result values block (block ID %d) referenced "
                                    "by result block (block ID %d) (DB ID %d)",
                                    state->BlockIDs[k], block->GetBlockID(), db);
                // QueryValues reads the block itself. The data is freed before ok is tested, so a
                // failing query does not leave it loaded.
                const bool ok = QueryValues(query, values, data, stateID, resultID);
                data->FreeData();
                if (!ok)
                    return PushError(XJ_ERROR_LOCATION(method), kErrXJF,
                                     "Error querying result results from XJFx file.");
            }
        }
    XJProgress::SetPercent(progress, 100);
    return true;
}

bool XJDataXJFxInterface::ComputeIndices(XJFEMQuerySpec& query)
{
    // In the pairs of an item, second is the number the caller gave and first the zero-based index
    // found for it. A query with a geometry resolves itself; otherwise part and item are looked up
    // in the database blocks. m_pDatabase is not tested here, so a caller has to do that first, as
    // Query does.
    const char* method = "XJDataXJFxInterface::ComputeIndices";
    if (query.GetGeometry())
        return query.ResolveItemIndices();
    const int db = DatabaseID();
    for (int i = 0; i < query.GetNumItems(); ++i)
    {
        // The item is changed as a copy and written back at the end of the round. An error return
        // leaves this item as it was, while the items before it are already updated.
        XJFEMQueryItem item = query.GetItem(i);
        // Part numbers count from 1, so part 3 becomes index 2. A negative number means none was
        // given, and the index already in the item is kept.
        if (item.m_part.second >= 0)
            item.m_part.first = item.m_part.second - 1;
        // The item index is worked out only when an item number was given and there is a state to
        // query. Otherwise the item keeps the index it came with.
        if (query.m_aiStateIDs.GetNumItems() > 0 && item.m_item.second >= 0)
        {
            XJFxGeometryBlock* geometry =
                dynamic_cast<XJFxGeometryBlock*>(m_pDatabase->GetGeometryBlock());
            if (!geometry)
                return false;
            if (!geometry->ReadBlock())
                return SetErrorFromObject(XJ_ERROR_LOCATION(method), *geometry, "(DB ID %d)", db);
            if (geometry->GetNumStates() < 1)
                return SetError(XJ_ERROR_LOCATION(method), kErrXJFxMissingData,
                                "No states defined in database geometry. (DB ID %d)", db);
            // The part index is taken against the first state of the geometry block, so it must be
            // valid there, whichever states the query names.
            const XJFxGeometryState* first = geometry->GetState(0);
            if (item.m_part.first < 0 || item.m_part.first >= first->Parts.GetNumItems())
                return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters,
                                "Part index %d is not a part of the database geometry. (DB ID %d)",
                                item.m_part.first, db);
            const XJFxGeometryPart* part = first->Parts[item.m_part.first];
            const int mapping = query.m_iMapping;
            int nodeBlockID = -1;
            if (part->BlockType == XJFX_BLOCK_ELEMENTS)
            {
                XJFxElementBlock* elements = dynamic_cast<XJFxElementBlock*>(
                    m_pDatabase->FindBlock(XJFX_BLOCK_ELEMENTS, part->BlockID));
                if (!elements)
                    return SetError(XJ_ERROR_LOCATION(method), kErrXJFBlockNotFound,
                                    "Element block (block ID %d) not found. (DB ID %d)",
                                    part->BlockID, db);
                // Kept for the per-node branch further down, where the item is a node of this
                // block and the element data need not be read.
                nodeBlockID = elements->GetNodeBlockID();
                // Mappings 2 to 5 all name an element by the item number. A block with IDs is
                // searched, so 120 gives the index of the element with ID 120; without IDs the
                // numbers count from 1, and 5 gives index 4.
                if (mapping >= 2 && mapping <= 5)
                {
                    if (!elements->ReadBlock())
                        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *elements,
                                                  "(DB ID %d)", db);
                    item.m_item.first = elements->GetWithID()
                                            ? elements->FindElementIndex(item.m_item.second)
                                            : item.m_item.second - 1;
                }
            }
            else if (part->BlockType == XJFX_BLOCK_INDEXED_FACE_SET)
            {
                XJFxIndexedFaceSetBlock* faces = dynamic_cast<XJFxIndexedFaceSetBlock*>(
                    m_pDatabase->FindBlock(XJFX_BLOCK_INDEXED_FACE_SET, part->BlockID));
                if (!faces)
                    return SetError(XJ_ERROR_LOCATION(method), kErrXJFBlockNotFound,
                                    "IFS block (block ID %d) not found. (DB ID %d)", part->BlockID,
                                    db);
                if (!faces->ReadBlock())
                    return SetErrorFromObject(XJ_ERROR_LOCATION(method), *faces, "(DB ID %d)", db);
                nodeBlockID = faces->GetNodeBlockID();
            }
            else
                return false;
            if (mapping == 1)
            {
                XJFxNodeBlock* nodes = dynamic_cast<XJFxNodeBlock*>(
                    m_pDatabase->FindBlock(XJFX_BLOCK_NODES, nodeBlockID));
                if (!nodes)
                    return SetError(XJ_ERROR_LOCATION(method), kErrXJFBlockNotFound,
                                    "Node block (block ID %d) not found. (DB ID %d)", nodeBlockID,
                                    db);
                if (!nodes->ReadBlock())
                    return SetErrorFromObject(XJ_ERROR_LOCATION(method), *nodes, "(DB ID %d)", db);
                // The same rule as for elements. The index is a position in the whole node block,
                // not among the nodes of one part, and QueryValues uses it as such when the query
                // has no geometry.
                item.m_item.first = nodes->HasNodeIDs() ? nodes->GetNodeIndex(item.m_item.second)
                                                        : item.m_item.second - 1;
            }
        }
        query.GetItem(i) = item;
    }
    return true;
}

int XJDataXJFxInterface::GetMapResultBlockID(int partIndex, int mapping, int stateID)
{
    // Finds the block that values must map to in order to feed a part: its node block for mapping
    // 1, otherwise its own element or face set block. The IDs are kept for one geometry at a time,
    // so the items of a query share the lookup until a state with another geometry comes up.
    const int geometryID = GetGeometryIDOfState(stateID);
    if (geometryID < 0)
        return -1;
    if (geometryID != m_iPartBlockGeometryID)
    {
        // The lists are emptied and the geometry ID cleared first, and the ID is set only once
        // both lists are complete. A return in between leaves -1, so the next call rebuilds them
        // instead of using half a list.
        m_aiPartBlockIDs.Free();
        m_aiPartNodeBlockIDs.Free();
        m_iPartBlockGeometryID = -1;
        XJFxGeometryBlock* geometry =
            m_pDatabase ? dynamic_cast<XJFxGeometryBlock*>(m_pDatabase->GetGeometryBlock())
                        : nullptr;
        if (!geometry || !geometry->ReadBlock())
            return -1;
        const XJFxGeometryState* state = geometry->FindState(stateID);
        const int n = state ? state->Parts.GetNumItems() : 0;
        if (n < 1)
            return -1;
        if (!m_aiPartBlockIDs.SetSize(n, -1, true) || !m_aiPartNodeBlockIDs.SetSize(n, -1, true))
        {
            m_aiPartBlockIDs.Free();
            m_aiPartNodeBlockIDs.Free();
            SetAllocError(XJ_ERROR_LOCATION("XJDataXJFxInterface::GetMapResultBlockID"));
            return -1;
        }
        for (int i = 0; i < n; ++i)
        {
            const XJFxGeometryPart* part = state->Parts[i];
            int nodeBlockID = -1;
            if (part->BlockType == XJFX_BLOCK_ELEMENTS)
            {
                auto* b = dynamic_cast<XJFxElementBlock*>(
                    m_pDatabase->FindBlock(XJFX_BLOCK_ELEMENTS, part->BlockID));
                nodeBlockID = b ? b->GetNodeBlockID() : -2;
            }
            else if (part->BlockType == XJFX_BLOCK_INDEXED_FACE_SET)
            {
                auto* b = dynamic_cast<XJFxIndexedFaceSetBlock*>(
                    m_pDatabase->FindBlock(XJFX_BLOCK_INDEXED_FACE_SET, part->BlockID));
                nodeBlockID = b ? b->GetNodeBlockID() : -2;
            }
            else
                nodeBlockID = -2;
            // -2 marks a part whose block is missing or of a type without nodes. One such part
            // voids the lists of the whole geometry, since a gap would be taken for a real block
            // ID.
            if (nodeBlockID == -2)
            {
                m_aiPartBlockIDs.Free();
                m_aiPartNodeBlockIDs.Free();
                return -1;
            }
            m_aiPartBlockIDs[i] = part->BlockID;
            m_aiPartNodeBlockIDs[i] = nodeBlockID;
        }
        m_iPartBlockGeometryID = geometryID;
    }
    if (partIndex < 0 || partIndex >= m_aiPartBlockIDs.GetNumItems())
        return -1;
    return mapping == 1 ? m_aiPartNodeBlockIDs[partIndex] : m_aiPartBlockIDs[partIndex];
}

bool XJDataXJFxInterface::QueryValues(const XJFEMQuerySpec& query, XJDataValueCollection* values,
                                      XJFxResultValuesBlock* block, int stateID, int resultID)
{
    const char* method = "XJDataXJFxInterface::QueryValues";
    const int db = DatabaseID();
    // Which block the values map to is part of the stored description.
    if (!block->ReadBlock())
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *block, "DB ID %d", db);
    const int target = block->GetMapToBlockID();
    // Without a target no item can be matched. No error is set here; Query adds its general
    // message when it sees false.
    if (target < 0)
        return false;
    if (query.m_iDimension != block->GetNumDimensions())
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                        "Query dimension %d not equal to result block dimension %d (DB ID %d)",
                        query.m_iDimension, block->GetNumDimensions(), db);
    const XJDataFEMGeometry* geometry = query.GetGeometry();
    for (int i = 0; i < query.GetNumItems(); ++i)
    {
        const XJFEMQueryItem& item = query.GetItem(i);
        // A block answers just the items whose part it maps to. When a state has several values
        // blocks, Query runs through them and each item is picked up by the block of its part,
        // while the others pass it over.
        if (GetMapResultBlockID(item.m_part.first, query.m_iMapping, stateID) != target)
            continue;
        const XJDataFEMPart* part =
            geometry && item.m_part.first >= 0 && item.m_part.first < geometry->GetNumParts()
                ? geometry->GetPart(item.m_part.first)
                : nullptr;
        XJDataValue value;
        value.m_iModelID = query.m_iFEMModelID;
        value.m_iStateID = stateID;
        value.m_iResultID = resultID;
        value.m_iPartID = item.m_part.second;
        // An item given by index alone gets a number counted from 1, so index 4 is reported as
        // item 5.
        value.m_iItemID = item.m_item.second >= 0 ? item.m_item.second : item.m_item.first + 1;
        value.m_iSubIndex = item.m_iSubIndex;
        int index = item.m_item.first;
        // When the block carries IDs, the item number is searched in it and the index from the
        // query is not used. An ID the block lacks gives no usable index.
        if (block->HasIDs())
            index = block->FindIndex(item.m_item.second);
        else if (query.m_iMapping == 1 && geometry)
        {
            // Indices from a geometry count the part's own nodes; without one
            // they are positions in the node block already.
            const XJNodes* nodes = part ? part->GetNodes() : nullptr;
            // A part that holds the nodes 10 and 25 of its block as its own nodes 0 and 1 turns
            // index 1 into 25. If the step to the node block cannot be made, -1 leads to an
            // undefined answer instead of the value of some other node.
            index = nodes && nodes->HasSourceIndices() && nodes->IsValidIndex(index)
                        ? nodes->GetSourceIndex(index)
                        : -1;
        }
        if (query.m_iDimension == 1)
        {
            const XJFloatArray* floats = block->GetFloatValues();
            if (!floats)
                continue;
            if (query.m_iMapping == 3)
            {
                const XJDataFEMElements* elements = part ? part->GetElements() : nullptr;
                // Values for element nodes stand one element after the other, so the part's
                // elements are needed to find where one begins. With 4-node elements, index 2
                // starts at 8, and sub index 1 reads value 9. Without a geometry, or with sub
                // index 255, the answer is undefined.
                index = elements && index >= 0 && index < elements->GetNumElements() &&
                                item.m_iSubIndex != 255
                            ? elements->GetStartIndex(index) + item.m_iSubIndex
                            : -1;
            }
            // An item whose value cannot be reached is still answered, with the undefined mark, so
            // the caller finds an entry for it. For scalars this covers the mappings outside 1 to
            // 3 as well.
            const bool direct = query.m_iMapping >= 1 && query.m_iMapping <= 3;
            value.AddValue(direct && index >= 0 && index < floats->GetNumItems() ? (*floats)[index]
                                                                                 : kUndefined);
        }
        else
        {
            const XJVectorArray* vectors = block->GetVectorValues();
            if (!vectors)
                continue;
            // An index outside the block gives a vector of three undefined components, so the item
            // gets an entry here too.
            value.SetVector(index >= 0 && index < vectors->GetNumItems()
                                ? (*vectors)[index]
                                : XJFxInterfaceResultsImpl::UndefinedVector());
        }
        if (values->AddValue(value) < 0)
            return SetAllocError(XJ_ERROR_LOCATION(method));
    }
    return true;
}

// ---------------------------------------------------------------------------
// Element sets

bool XJDataXJFxInterface::GetSets(const XJFEMSetSpec& spec, XJDataSet* set, XJProgress* progress)
{
    const char* method = "XJDataXJFxInterface::GetSet";
    if (!set)
        return SetError(XJ_ERROR_LOCATION(method), kErrIllegalParameters);
    if (!m_pDatabase)
        return SetError(XJ_ERROR_LOCATION(method), kErrFileNotOpen);
    const int db = DatabaseID();
    XJFxBlock* geometry = m_pDatabase->GetGeometryBlock();
    if (!geometry)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidFileStructure,
                        "No geometry block found (DB ID %d)", db);
    if (!geometry->ReadBlock())
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *geometry, "DB ID %d", db);
    XJFxSetBlock* block = nullptr;
    // A set is found by its set ID, which is not its block ID, so the set blocks are tried one by
    // one. The !block condition ends the search at the first match.
    for (int i = 0; i < m_pDatabase->GetNumBlocks(XJFX_BLOCK_SET) && !block; ++i)
    {
        auto* candidate = dynamic_cast<XJFxSetBlock*>(m_pDatabase->GetBlock(XJFX_BLOCK_SET, i));
        if (candidate && candidate->GetSetID() == spec.m_iSetID)
            block = candidate;
    }
    if (!block)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFBlockNotFound, "DB ID %d", db);
    if (!block->ReadBlock())
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *block, "DB ID %d", db);
    // The list is sized from the values the groups hold; a declared total
    // that differs is a damaged block, refused before anything is made.
    const int numGroups = block->GetNumItemGroups();
    // The sum is kept in 64 bits so that large groups cannot make it wrap. Once it equals the
    // declared int total, the cast to int further down loses nothing.
    long long held = 0;
    for (int g = 0; g < numGroups; ++g)
        held += block->GetItemGroup(g)->Items.GetNumItems();
    const int declared = block->GetTotalNumItems();
    if (held != declared)
        return SetError(XJ_ERROR_LOCATION(method), kErrXJFxInvalidFileStructure,
                        "Set block (block ID %d) declares %d items but holds %lld (DB ID %d)",
                        block->GetID(), declared, held, db);
    // From here on the caller's set is changed, so an error in one of the groups leaves it with
    // ID, type and part of its items.
    set->SetID(block->GetSetID());
    set->SetType(block->GetItemType());
    if (!set->SetNumItems(static_cast<int>(held)))
        return SetAllocError(XJ_ERROR_LOCATION(method));
    // Runs on across the groups: with groups of 3 and 2 items the second fills the positions 3 and
    // 4. It cannot pass the size set above, which is the sum of the same item counts.
    int position = 0;
    for (int g = 0; g < numGroups; ++g)
    {
        XJProgress::SetStep(progress, g, numGroups);
        const XJFxSetItemGroup* group = block->GetItemGroup(g);
        // Declared anew for each group, so a group whose block is not found cannot inherit the
        // part of the group before it.
        int geometryID = -1;
        int partID = -1;
        int numElements = -1;
        XJFxElementBlock* elements = nullptr;
        // Only item type 4 looks for a part. A group of another type keeps partID at -1 and ends
        // in the error after this block.
        if (block->GetItemType() == 4)
        {
            // The break leaves the loop over parts only. The search goes on through the other
            // geometries, and a later one that uses the same element block replaces the match.
            for (int k = 0; k < spec.GetNumGeometries(); ++k)
            {
                const XJDataFEMGeometry* candidate = spec.GetGeometry(k);
                for (int p = 0; candidate && p < candidate->GetNumParts(); ++p)
                {
                    const XJDataFEMPart* part = candidate->GetPart(p);
                    if (part && part->GetElementBlockID() == group->BlockID)
                    {
                        geometryID = candidate->GetID();
                        partID = part->GetID();
                        numElements = part->GetNumElements();
                        break;
                    }
                }
            }
            if (geometryID == -1 && partID == -1)
                return SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface,
                                "Cannot find FEM geometry from element block (block ID %d) "
                                "(DB ID %d)",
                                group->BlockID, db);
            elements = dynamic_cast<XJFxElementBlock*>(
                m_pDatabase->FindBlock(XJFX_BLOCK_ELEMENTS, group->BlockID));
            if (!elements)
                return SetError(XJ_ERROR_LOCATION(method), kErrXJFBlockNotFound,
                                "Element set (ID %d) references an element block (block ID %d) "
                                "that does not exist. (DB ID %d)",
                                block->GetSetID(), group->BlockID, db);
            if (!elements->ReadBlock())
                return SetErrorFromObject(XJ_ERROR_LOCATION(method), *elements, "DB ID %d", db);
        }
        if (partID < 0)
            return SetError(XJ_ERROR_LOCATION(method), kErrXJFBlockNotFound,
                            "Could not find part for item group at Idx %d specified in the set "
                            "block (block ID %d) (Geometry ID %d) (DB ID %d)",
                            g, block->GetID(), geometryID, db);
        XJIntArray ids;
        std::unique_ptr<XJIntArrayLookup> lookup;
        // Values are taken as element IDs only when the block says so and the items are elements;
        // otherwise they are indices already.
        const bool byID = block->GetItemsSpecifiedAsIDs() && block->GetItemType() == 4;
        if (byID)
        {
            if (!elements->GetCombinedElementIDArray(&ids))
                return SetErrorFromObject(XJ_ERROR_LOCATION(method), *elements, "%s", "");
            // The lookup is built once for a group instead of searching the ID list for each item.
            // An empty ID list leaves it null, and the items of the group are then refused below
            // because their index is -1.
            if (ids.GetNumItems() > 0)
            {
                lookup.reset(new (std::nothrow) XJIntArrayLookup(ids));
                if (!lookup || !lookup->Build())
                    return SetError(XJ_ERROR_LOCATION(method), kErrFEMInterface,
                                    "Error sorting element items for set block (block ID %d) "
                                    "(DB ID %d)",
                                    block->GetID(), db);
            }
        }
        for (int v = 0; v < group->Items.GetNumItems(); ++v)
        {
            const int value = group->Items[v];
            // With the IDs 10, 30 and 20 in the element block, the value 20 stands for index 2. A
            // value that is not an ID is checked directly against the element count: for 100
            // elements 0 to 99 pass.
            const int index = byID ? (lookup ? lookup->FindIndex(value) : -1) : value;
            // An index outside the part would name an element it does not have.
            if (index < 0 || (numElements >= 0 && index >= numElements))
                return SetError(XJ_ERROR_LOCATION(method), kErrIllegalID,
                                "Set block (block ID %d) references an element (ID/Idx %d) in a "
                                "part (ID %d) that does not exist.",
                                block->GetID(), value, partID);
            XJPartItem* item = new (std::nothrow) XJPartItem;
            if (!item)
                return SetAllocError(XJ_ERROR_LOCATION(method));
            item->geometryID = geometryID;
            item->partID = partID;
            item->itemIndex = index;
            // The item goes over to the set, and position moves on only with it, so the list has
            // no gaps.
            set->SetItem(position++, item);
        }
    }
    // Items arrive in the order of the groups in the file, so sorting has to wait until the last
    // one is in.
    set->Sort();
    XJProgress::SetStep(progress, numGroups, numGroups);
    return true;
}
