/*
 * Spreads model-wide result arrays over the parts of a geometry, and folds the ranges and bounding
 * boxes of the parts back into model-wide ones. The CreateParts methods append one list entry per
 * part index, null where a part can take no values, so that entry i belongs to part i in the later
 * loops. Per-node and per-element values are looked up through source indices, while element-node
 * and face values are read as consecutive runs in model element order. When there is data to
 * spread, CreateParts finishes by computing ranges; averaging, scaling and tensor steps then work
 * on the existing entries. The overloads that take a geometry build temporary topology records
 * from it and forward to the array forms.
 */
#include "XJODataModelResults.h"

#include "XJOBoundingBox.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODisplayGeometry.h"

#include <memory>
#include <new>

namespace XJDataModelResultsImpl
{
const char* const kSourceFile = "XJODataResults";

inline bool IsEmptySlot(const XJDataPartTopology& part)
{
    return !part.nodes && !part.elements && !part.ifs;
}

// Takes the mapping from the first non-null entry and looks no further, so it speaks for the whole
// list only while the entries share one mapping. A list that is empty or holds nothing but null
// entries gives XJ_RM_UNSET.
template <class List> XJResultMapping FirstMapping(const List& list)
{
    for (int i = 0; i < list.GetNumParts(); ++i)
    {
        if (list.Get(i))
            return list.Get(i)->GetMapping();
    }
    return XJ_RM_UNSET;
}

// Whether the part can take values of the mapping from a global array: it
// needs what the mapping counts and the source indices that locate it.
bool CanDistribute(XJResultMapping mapping, const XJDataPartTopology& part)
{
    // The range test relies on the order of the enum values: XJ_RM_PER_NODE has to stay the lowest
    // and XJ_RM_PER_ELEMENT_FACE_NODE the highest mapping that can be distributed.
    if (!part.nodes || mapping < XJ_RM_PER_NODE || mapping > XJ_RM_PER_ELEMENT_FACE_NODE)
        return false;
    // Without elements a part has nothing to count but its nodes, so per-node values are the one
    // mapping left, and even then the part must have an ifs and source indices on its nodes.
    if (!part.elements)
        return mapping == XJ_RM_PER_NODE && part.ifs && part.nodes->HasSourceIndices();
    if (mapping == XJ_RM_PER_NODE)
        return part.nodes->HasSourceIndices();
    // Face mappings are refused while the elements have no neighbour information. This is tested
    // before any item count is asked for, because CreateParts calls GetNumItems only after this
    // function has agreed.
    if ((mapping == XJ_RM_PER_ELEMENT_FACE || mapping == XJ_RM_PER_ELEMENT_FACE_NODE) &&
        !part.elements->HasNeighbourInformation())
        return false;
    return part.elements->GetGlobalIndexArray() != nullptr;
}

// For every model element index: the part index and the index within the
// part of the element that carries it, -1 where none does. Elements without
// a source index, or whose source index another element took first, are
// left out.
bool BuildElementMapping(const XJDataPartTopology* parts, int numParts, XJIntArray& partOf,
                         XJIntArray& localOf)
{
    // The first pass finds the highest index so that both tables can be sized once. Part 0 with
    // indices {2, 0} and part 1 with {2, 3} give highest 3 and four slots, ending as partOf {0,
    // -1, 0, 1} and localOf {1, -1, 0, 1}: index 1 has no element, and index 2 stays with part 0.
    int highest = -1;
    for (int p = 0; p < numParts; ++p)
    {
        const XJDataFEMElements* elements = parts[p].elements;
        const XJIntArray* global = elements ? elements->GetGlobalIndexArray() : nullptr;
        if (!global)
            continue;
        // The element count and the length of the index array may differ; the smaller one keeps
        // the loop inside both. The second pass has to use the same limit, or it could meet an
        // index the tables were not sized for.
        const int n = elements->GetNumElements() < global->GetNumItems() ? elements->GetNumElements()
                                                                         : global->GetNumItems();
        for (int e = 0; e < n; ++e)
            highest = (*global)[e] > highest ? (*global)[e] : highest;
    }
    // No element has a usable index. That counts as success: the tables are left empty and the
    // loop over them in DistributeElementRuns does nothing.
    if (highest < 0)
    {
        partOf.Free();
        localOf.Free();
        return true;
    }
    if (!partOf.SetSize(highest + 1, -1, true) || !localOf.SetSize(highest + 1, -1, true))
        return false;
    // The -1 marks an index as unclaimed. The second pass tests for it, and DistributeElementRuns
    // skips the indices that still have it.
    partOf.Fill(-1);
    localOf.Fill(-1);
    for (int p = 0; p < numParts; ++p)
    {
        const XJDataFEMElements* elements = parts[p].elements;
        const XJIntArray* global = elements ? elements->GetGlobalIndexArray() : nullptr;
        if (!global)
            continue;
        const int n = elements->GetNumElements() < global->GetNumItems() ? elements->GetNumElements()
                                                                         : global->GetNumItems();
        for (int e = 0; e < n; ++e)
        {
            const int g = (*global)[e];
            // The first element to claim an index keeps it, in part order and then element order.
            // Negative indices are dropped here, which also keeps them from being used as
            // subscripts.
            if (g >= 0 && partOf[g] < 0)
            {
                partOf[g] = p;
                localOf[g] = e;
            }
        }
    }
    return true;
}

// Copies one run of values per element, in model element order, into the
// entries. Every element the geometry holds takes its run from the global
// array, whether or not its part has an entry, so the runs stay in step.
bool DistributeElementRuns(XJResultMapping mapping, const XJFloatArray& global,
                           const XJDataPartTopology* parts, int numParts,
                           XJDataPartEntryList<XJDataPartScalarResult>& entries)
{
    XJIntArray partOf, localOf;
    if (!BuildElementMapping(parts, numParts, partOf, localOf))
        return XJAllocationError("XJDataScalarResult::CreateParts()", kSourceFile, __LINE__);

    // Where each element's items start within its part's array.
    std::unique_ptr<XJIntArray[]> starts(new (std::nothrow) XJIntArray[numParts]);
    if (!starts)
        return XJAllocationError("XJDataScalarResult::CreateParts()", kSourceFile, __LINE__);
    for (int p = 0; p < numParts; ++p)
    {
        // Offsets are built just for parts with an entry, the same condition under which they are
        // read further down. Dereferencing the elements relies on CanDistribute, which gives a
        // part without elements no entry for the mappings handled here. Element-node values need
        // no offsets, as the elements know their own start index.
        if (entries.Get(p) && mapping != XJ_RM_PER_ELEMENT_NODE &&
            !XJDataResultLayout::GetElementItemStarts(mapping, *parts[p].elements, starts[p]))
            return false;
    }

    const float* source = global.GetData();
    const int numSource = global.GetNumItems();
    // Read position in the global array. With runs of 4 values for element 0 and 3 for element 2,
    // and no element 1 in the geometry, element 0 reads values 0 to 3 and element 2 reads 4 to 6:
    // an absent index uses up nothing. The wide type keeps the sum of the counts from overflowing
    // an int.
    long long position = 0;
    for (int g = 0; g < partOf.GetNumItems() && position < numSource; ++g)
    {
        const int p = partOf[g];
        if (p < 0)
            continue;
        const int e = localOf[g];
        const XJDataFEMElements& elements = *parts[p].elements;
        const int count = XJDataResultLayout::GetElementItemCount(mapping, elements, e);
        XJDataPartScalarResult* entry = entries.Get(p);
        if (entry)
        {
            int start = -1;
            // An element with an invalid slice gets start -1, which stops the copy loop before its
            // first step; its run is still skipped in the source.
            if (mapping == XJ_RM_PER_ELEMENT_NODE)
                start = elements.IsElementSliceValid(e) ? elements.GetStartIndex(e) : -1;
            else
                start = starts[p][e];
            float* target = entry->GetValues()->GetData();
            const int numTarget = entry->GetNumResults();
            for (int k = 0; start >= 0 && k < count; ++k)
            {
                // A run is cut off at the end of either array, so a global array that is too short
                // fills the leading items of the last run and leaves the rest as they were.
                if (position + k >= numSource || start + k >= numTarget)
                    break;
                target[start + k] = source[position + k];
            }
        }
        // The position moves on even when nothing was copied. If it did not, an element in a part
        // without an entry would shift the values of the elements after it.
        position += count;
    }
    return true;
}
} // namespace XJDataModelResultsImpl

// ---------------------------------------------------------------------------
XJDataScalarResult::XJDataScalarResult() : XJRefCountClass("XJDataScalarResult") {}

XJDataScalarResult::~XJDataScalarResult() {}

// Returns null for a slot whose part carries no values, so callers have to test the pointer even
// for a valid part index. The other part accessors for values and vectors behave the same way.
XJFloatArray* XJDataScalarResult::GetPartValues(int i)
{
    XJDataPartScalarResult* entry = m_apParts.Get(i);
    return entry ? entry->GetValues() : nullptr;
}

const XJFloatArray* XJDataScalarResult::GetPartValues(int i) const
{
    const XJDataPartScalarResult* entry = m_apParts.Get(i);
    return entry ? entry->GetValues() : nullptr;
}

XJFloatArray* XJDataScalarResult::GetPartNodeAverageValues(int i)
{
    XJDataPartScalarResult* entry = m_apParts.Get(i);
    return entry ? entry->GetNodeAverageValues() : nullptr;
}

const XJFloatArray* XJDataScalarResult::GetPartNodeAverageValues(int i) const
{
    const XJDataPartScalarResult* entry = m_apParts.Get(i);
    return entry ? entry->GetNodeAverageValues() : nullptr;
}

XJResultMapping XJDataScalarResult::GetMapping() const
{
    return XJDataModelResultsImpl::FirstMapping(m_apParts);
}

// The result's own mapping is compared first, so a per-node result asked for per-node values
// answers with the range of its values and not of its averages. For other results the per-node
// request gives the average range, and a mapping that is neither gives a default-constructed
// range.
XJFloatRangeIds XJDataScalarResult::GetRangeForMapping(XJResultMapping mapping) const
{
    if (mapping == GetMapping())
        return m_range;
    if (mapping == XJ_RM_PER_NODE)
        return m_nodeAverageRange;
    return XJFloatRangeIds();
}

// Both ranges are reset first because Extend can only widen them; without the reset, values since
// replaced would still count. Each entry refreshes its own ranges before they are merged.
void XJDataScalarResult::ComputeRanges()
{
    m_range.SetUndefined();
    m_nodeAverageRange.SetUndefined();
    for (int i = 0; i < m_apParts.GetNumParts(); ++i)
    {
        XJDataPartScalarResult* entry = m_apParts.Get(i);
        if (!entry)
            continue;
        entry->UpdateRanges();
        m_range.Extend(*entry->GetRange());
        m_nodeAverageRange.Extend(*entry->GetNodeAverageRange());
    }
}

// Works in two stages. The loop creates the entries and fills per-node and per-element values by
// index; run-based mappings are filled afterwards, when all entries exist. On failure it returns
// at once, and the entries added up to then stay in the list.
bool XJDataScalarResult::CreateParts(XJResultMapping mapping, const XJFloatArray& global,
                                     const XJDataPartTopology* parts, int numParts)
{
    using namespace XJDataModelResultsImpl;
    // Clearing comes before the input check, so an empty global array or an empty part list leaves
    // the result without parts and still returns true.
    m_apParts.Clear();
    if (global.GetNumItems() == 0 || !parts || numParts <= 0)
        return true;

    const float* source = global.GetData();
    const int numSource = global.GetNumItems();
    for (int p = 0; p < numParts; ++p)
    {
        const XJDataPartTopology& part = parts[p];
        // A part that cannot take the mapping counts zero items and so gets a null entry instead
        // of being skipped, which would move the later entries away from their part index.
        const int count = CanDistribute(mapping, part) ? XJDataResultLayout::GetNumItems(mapping, part) : 0;
        XJDataPartScalarResult* entry = nullptr;
        if (count >= 1)
        {
            entry = new (std::nothrow) XJDataPartScalarResult;
            if (!entry)
                return XJAllocationError("XJDataScalarResult::CreateParts()", kSourceFile, __LINE__);
            if (!entry->SetNumResults(count, true))
            {
                delete entry;
                return false;
            }
            entry->SetMapping(mapping);
            // Per node and per element each item names its own source.
            const XJIntArray* sources = nullptr;
            if (mapping == XJ_RM_PER_NODE)
                sources = part.nodes->GetSourceIndexArray();
            else if (mapping == XJ_RM_PER_ELEMENT)
                sources = part.elements->GetGlobalIndexArray();
            if (sources)
            {
                float* target = entry->GetValues()->GetData();
                // Items beyond the end of the index array have no source and keep what
                // SetNumResults gave them.
                const int n = count < sources->GetNumItems() ? count : sources->GetNumItems();
                for (int j = 0; j < n; ++j)
                {
                    const int s = (*sources)[j];
                    // Indices outside the global array are passed over without an error. With four
                    // global values and sources {3, -1, 4}, item 0 takes the last value and items
                    // 1 and 2 are left alone.
                    if (s >= 0 && s < numSource)
                        target[j] = source[s];
                }
            }
        }
        // Until Add succeeds the entry still belongs to this function and has to be deleted here.
        // It may be null, for which delete does nothing.
        if (m_apParts.Add(entry) < 0)
        {
            delete entry;
            return XJAllocationError("XJDataScalarResult::CreateParts()", kSourceFile, __LINE__);
        }
    }

    // Runs cannot be spread part by part: where a run starts depends on all elements with a lower
    // model index, whichever part holds them. Hence one pass over the whole model after the loop.
    if (mapping >= XJ_RM_PER_ELEMENT_NODE && mapping <= XJ_RM_PER_ELEMENT_FACE_NODE &&
        !DistributeElementRuns(mapping, global, parts, numParts, m_apParts))
        return false;
    // Must follow the last write to the values, since the ranges are taken from what the entries
    // hold now.
    ComputeRanges();
    return true;
}

// Goes up to the shorter of the two lists and skips null entries and empty slots. The first
// failing part ends the loop, with the averages of earlier parts already computed. The model-wide
// average range is not touched here; ComputeRanges is what merges it from the parts.
bool XJDataScalarResult::ComputeNodeAverage(const XJDataPartTopology* parts, int numParts)
{
    if (!parts)
        return true;
    const int n = numParts < m_apParts.GetNumParts() ? numParts : m_apParts.GetNumParts();
    for (int i = 0; i < n; ++i)
    {
        XJDataPartScalarResult* entry = m_apParts.Get(i);
        if (entry && !XJDataModelResultsImpl::IsEmptySlot(parts[i]) &&
            !entry->ComputeNodeAverage(parts[i]))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
XJDataVectorResult::XJDataVectorResult() : XJRefCountClass("XJDataVectorResult") {}

XJDataVectorResult::~XJDataVectorResult() {}

XJVectorArray* XJDataVectorResult::GetPartVectors(int i)
{
    XJDataPartVectorResult* entry = m_apParts.Get(i);
    return entry ? entry->GetVectors() : nullptr;
}

const XJVectorArray* XJDataVectorResult::GetPartVectors(int i) const
{
    const XJDataPartVectorResult* entry = m_apParts.Get(i);
    return entry ? entry->GetVectors() : nullptr;
}

XJVectorArray* XJDataVectorResult::GetPartNodeAverageVectors(int i)
{
    XJDataPartVectorResult* entry = m_apParts.Get(i);
    return entry ? entry->GetNodeAverageVectors() : nullptr;
}

const XJVectorArray* XJDataVectorResult::GetPartNodeAverageVectors(int i) const
{
    const XJDataPartVectorResult* entry = m_apParts.Get(i);
    return entry ? entry->GetNodeAverageVectors() : nullptr;
}

XJResultMapping XJDataVectorResult::GetMapping() const
{
    return XJDataModelResultsImpl::FirstMapping(m_apParts);
}

void XJDataVectorResult::ComputeRanges()
{
    for (int i = 0; i < m_apParts.GetNumParts(); ++i)
    {
        XJDataPartVectorResult* entry = m_apParts.Get(i);
        if (!entry)
            continue;
        entry->UpdateRanges();
        m_range.Extend(*entry->GetRange());
    }
}

// Vectors are matched to nodes through the node source indices, so there is no mapping to choose,
// and elements play no role in which parts get values.
bool XJDataVectorResult::CreateParts(const XJVectorArray& global, const XJDataPartTopology* parts,
                                     int numParts)
{
    using XJDataModelResultsImpl::kSourceFile;
    if (global.GetNumItems() == 0 || !parts || numParts <= 0)
        return true;
    m_apParts.Clear();
    const XJVector* source = global.GetData();
    const int numSource = global.GetNumItems();
    for (int p = 0; p < numParts; ++p)
    {
        const XJNodes* nodes = parts[p].nodes;
        // Nodes without source indices cannot be matched to the global array; the count of zero
        // leads to a null entry that holds the part's place. It also guards the dereference of the
        // source index array below.
        const int count = nodes && nodes->HasSourceIndices() ? nodes->GetNumNodes() : 0;
        XJDataPartVectorResult* entry = nullptr;
        if (count >= 1)
        {
            entry = new (std::nothrow) XJDataPartVectorResult;
            if (!entry)
                return XJAllocationError("XJDataVectorResult::CreateParts()", kSourceFile, __LINE__);
            if (!entry->SetNumVectors(count, true))
            {
                delete entry;
                return false;
            }
            const XJIntArray& sources = *nodes->GetSourceIndexArray();
            XJVector* target = entry->GetVectors()->GetData();
            const int n = count < sources.GetNumItems() ? count : sources.GetNumItems();
            for (int j = 0; j < n; ++j)
            {
                const int s = sources[j];
                if (s >= 0 && s < numSource)
                    target[j] = source[s];
            }
        }
        if (m_apParts.Add(entry) < 0)
        {
            delete entry;
            return XJAllocationError("XJDataVectorResult::CreateParts()", kSourceFile, __LINE__);
        }
    }
    ComputeRanges();
    return true;
}

// Follows the scalar form: entries and parts are paired by index, null parts count as nothing to
// do, and the first failure ends the loop.
bool XJDataVectorResult::ComputeNodeAverage(const XJDataPartTopology* parts, int numParts)
{
    if (!parts)
        return true;
    const int n = numParts < m_apParts.GetNumParts() ? numParts : m_apParts.GetNumParts();
    for (int i = 0; i < n; ++i)
    {
        XJDataPartVectorResult* entry = m_apParts.Get(i);
        if (entry && !XJDataModelResultsImpl::IsEmptySlot(parts[i]) &&
            !entry->ComputeNodeAverage(parts[i]))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
XJDataTensorResult::XJDataTensorResult() : XJRefCountClass("XJDataTensorResult") {}

XJDataTensorResult::~XJDataTensorResult() {}

XJResultMapping XJDataTensorResult::GetMapping() const
{
    return XJDataModelResultsImpl::FirstMapping(m_apParts);
}

// An index outside the components gives a default-constructed range, so callers need no bounds
// check of their own.
XJFloatRangeIds XJDataTensorResult::GetComponentRange(int component) const
{
    return component >= 0 && component < XJDataPartTensorResult::kNumComponents
               ? m_componentRanges[component]
               : XJFloatRangeIds();
}

XJFloatRangeIds XJDataTensorResult::GetPrincipalRange(int principal) const
{
    return principal >= 0 && principal < 3 ? m_principalRanges[principal] : XJFloatRangeIds();
}

// Lets each entry derive its own principals and stops at the first that fails, leaving the entries
// after it untouched.
bool XJDataTensorResult::ComputePrincipals()
{
    for (int i = 0; i < m_apParts.GetNumParts(); ++i)
    {
        XJDataPartTensorResult* entry = m_apParts.Get(i);
        if (entry && !entry->ComputePrincipals())
            return false;
    }
    return true;
}

bool XJDataTensorResult::ComputeMatrices()
{
    for (int i = 0; i < m_apParts.GetNumParts(); ++i)
    {
        XJDataPartTensorResult* entry = m_apParts.Get(i);
        if (entry && !entry->ComputeMatrices())
            return false;
    }
    return true;
}

// The totals are reset before the loop and each entry recomputes its component ranges before they
// are merged, so repeated calls do not pile up old extremes. With no entries the ranges stay
// undefined.
void XJDataTensorResult::ComputeComponentRanges()
{
    for (int c = 0; c < XJDataPartTensorResult::kNumComponents; ++c)
        m_componentRanges[c].SetUndefined();
    for (int i = 0; i < m_apParts.GetNumParts(); ++i)
    {
        XJDataPartTensorResult* entry = m_apParts.Get(i);
        if (!entry)
            continue;
        entry->ComputeComponentRanges();
        for (int c = 0; c < XJDataPartTensorResult::kNumComponents; ++c)
            m_componentRanges[c].Extend(entry->GetComponentRange(c));
    }
}

// Same scheme as for the components, over the three principal values.
void XJDataTensorResult::ComputePrincipalRanges()
{
    for (int p = 0; p < 3; ++p)
        m_principalRanges[p].SetUndefined();
    for (int i = 0; i < m_apParts.GetNumParts(); ++i)
    {
        XJDataPartTensorResult* entry = m_apParts.Get(i);
        if (!entry)
            continue;
        entry->ComputePrincipalRanges();
        for (int p = 0; p < 3; ++p)
            m_principalRanges[p].Extend(entry->GetPrincipalRange(p));
    }
}

// ---------------------------------------------------------------------------
XJDataDisplacements::XJDataDisplacements() : XJRefCountClass("XJDataDisplacements"), m_iID(-1) {}

XJDataDisplacements::~XJDataDisplacements() {}

// The global nodes hold displaced positions, not offsets: their coordinates are copied as they
// are, and a node without a source takes the part's own coordinate. Each part with source indices
// gets a node set of its own, as long as the part's.
bool XJDataDisplacements::CreateParts(const XJNodes& global, const XJDataPartTopology* parts,
                                      int numParts)
{
    using XJDataModelResultsImpl::kSourceFile;
    m_apParts.Clear();
    const int numSource = global.GetNumNodes();
    if (numSource == 0 || !parts || numParts <= 0)
        return true;
    const XJVector* source = global.GetCoordinates();
    for (int p = 0; p < numParts; ++p)
    {
        const XJNodes* nodes = parts[p].nodes;
        const int count = nodes && nodes->HasSourceIndices() ? nodes->GetNumNodes() : 0;
        XJDataPartDisplacements* entry = nullptr;
        if (count >= 1)
        {
            entry = new (std::nothrow) XJDataPartDisplacements;
            // Covers two failures with one test: if the entry could not be allocated, no nodes are
            // created either, and deleting the null entry is harmless.
            XJNodes* displaced = entry ? XJNodes::Create(false, false) : nullptr;
            if (!displaced)
            {
                delete entry;
                return XJAllocationError("XJDataDisplacements::CreateParts()", kSourceFile, __LINE__);
            }
            // The entry receives the nodes before they are resized, so the failure path below has
            // just the entry to delete.
            entry->SetNodes(displaced);
            if (!displaced->Resize(count))
            {
                delete entry;
                return false;
            }
            // A node whose source is missing stays where the part has it.
            const XJIntArray& sources = *nodes->GetSourceIndexArray();
            const XJVector* rest = nodes->GetCoordinates();
            XJVector* target = displaced->GetCoordinates();
            for (int j = 0; j < count; ++j)
            {
                // With three global nodes and sources {2, 7} for three part nodes, node 0 moves to
                // global position 2, node 1 keeps its place because 7 is out of range, and node 2
                // keeps it because the index array has ended.
                const int s = j < sources.GetNumItems() ? sources[j] : -1;
                target[j] = s >= 0 && s < numSource ? source[s] : rest[j];
            }
            // The coordinates were written through a raw pointer, so the nodes have to be told
            // that their box is stale; GetBoundingBox later reads the box of these nodes.
            displaced->SetBoundingBoxOutOfDate();
        }
        if (m_apParts.Add(entry) < 0)
        {
            delete entry;
            return XJAllocationError("XJDataDisplacements::CreateParts()", kSourceFile, __LINE__);
        }
    }
    ComputeRange(parts, numParts, true);
    return true;
}

// Merges the ranges of the parts into the model-wide one. With recompute each entry first measures
// itself against the undisplaced nodes of its part; without it the stored ranges are merged as
// they are. Null parts leave the range undefined.
void XJDataDisplacements::ComputeRange(const XJDataPartTopology* parts, int numParts,
                                       bool recompute)
{
    m_range.SetUndefined();
    if (!parts)
        return;
    const int n = numParts < m_apParts.GetNumParts() ? numParts : m_apParts.GetNumParts();
    for (int i = 0; i < n; ++i)
    {
        XJDataPartDisplacements* entry = m_apParts.Get(i);
        if (!entry || !parts[i].nodes)
            continue;
        if (recompute)
            entry->ComputeRange(parts[i].nodes);
        m_range.Extend(*entry->GetRange());
    }
}

// Pairs displacement entry, part and vector entry by the same index, so the vectors must come from
// the same part list. Without vectors the entries are handed a null vector result together with
// the factor.
void XJDataDisplacements::SetScaleFactor(const XJDataPartTopology* parts, int numParts,
                                         const XJDataVectorResult* vectors, float factor)
{
    if (!parts)
        return;
    const int n = numParts < m_apParts.GetNumParts() ? numParts : m_apParts.GetNumParts();
    for (int i = 0; i < n; ++i)
    {
        XJDataPartDisplacements* entry = m_apParts.Get(i);
        if (entry && !XJDataModelResultsImpl::IsEmptySlot(parts[i]))
            entry->ApplyScaleFactor(parts[i].nodes, vectors ? vectors->GetPartResult(i) : nullptr,
                                    factor);
    }
}

// Unites the boxes of the displaced nodes of all parts. The caller's box is reset only when the
// first part box turns up, so a false return means it was left unchanged.
bool XJDataDisplacements::GetBoundingBox(XJBoundingBox& box)
{
    bool any = false;
    for (int i = 0; i < m_apParts.GetNumParts(); ++i)
    {
        XJNodes* nodes = XJDataPartDisplacements::GetNodes(m_apParts.Get(i));
        const XJBoundingBox* partBox = nodes ? nodes->GetBoundingBox(nullptr) : nullptr;
        if (!partBox)
            continue;
        if (!any)
            box.Reset();
        any = true;
        box.Include(*partBox);
    }
    return any;
}

// ---------------------------------------------------------------------------
XJDataVisibilityResult::XJDataVisibilityResult()
    : XJRefCountClass("XJDataVisibilityResult"), m_iID(-1)
{
}

XJDataVisibilityResult::~XJDataVisibilityResult() {}

// ---------------------------------------------------------------------------
XJDataTransformations::XJDataTransformations() : XJRefCountClass("XJDataTransformations"), m_iID(-1)
{
}

XJDataTransformations::~XJDataTransformations() {}

// Resizes the list and sets just the added matrices to identity: going from 2 to 5 initialises 2,
// 3 and 4, and shrinking initialises none. A count of zero or less frees the list and succeeds.
bool XJDataTransformations::SetNumMatrices(int n)
{
    if (n <= 0)
    {
        m_matrices.Free();
        return true;
    }
    // Has to be read before the resize, as it marks where the new matrices begin.
    const int before = m_matrices.GetNumItems();
    if (!m_matrices.Resize(n, -1, true))
        return XJAllocationError("XJDataTransformations::SetNumMatrices()",
                                 XJDataModelResultsImpl::kSourceFile, __LINE__);
    for (int i = before; i < n; ++i)
        m_matrices[i].SetIdentity();
    return true;
}

// ---------------------------------------------------------------------------
// Forms that take the geometry: its parts as topology records, one per part
// index, empty for an empty slot.

namespace XJDataModelResultsImpl
{
// Short-lived adapter that lives for the length of one call. A constructor cannot return an error,
// so a failed allocation is kept in a flag, and callers test Failed() before they use the records.
class GeometryTopology
{
  public:
    explicit GeometryTopology(const XJDataFEMGeometry* geometry)
    {
        // A null geometry gives zero records, which the array forms take as nothing to do, not as
        // an error.
        const int n = geometry ? geometry->GetNumParts() : 0;
        if (n > 0 && !m_parts.SetSize(n))
        {
            m_bFailed = true;
            return;
        }
        for (int i = 0; i < n; ++i)
        {
            const XJDataFEMPart* part = geometry->GetPart(i);
            // A missing part leaves its record as default-constructed, so record i still stands
            // for part i.
            if (part)
                m_parts[i] =
                    XJDataPartTopology(part->GetNodes(), part->GetElements(), part->GetIFS());
        }
    }
    bool Failed() const { return m_bFailed; }
    const XJDataPartTopology* Get() const { return m_parts.GetData(); }
    int Count() const { return m_parts.GetNumItems(); }

  private:
    XJOArray<XJDataPartTopology> m_parts;
    bool m_bFailed = false;
};
} // namespace XJDataModelResultsImpl

// Builds the records and forwards; they are released on return. If they cannot be allocated, the
// method returns before the existing parts are cleared.
bool XJDataScalarResult::CreateParts(XJResultMapping mapping, const XJFloatArray& global,
                                     const XJDataFEMGeometry* geometry)
{
    const XJDataModelResultsImpl::GeometryTopology parts(geometry);
    if (parts.Failed())
        return XJAllocationError("XJDataScalarResult::CreateParts()",
                                 XJDataModelResultsImpl::kSourceFile, __LINE__);
    return CreateParts(mapping, global, parts.Get(), parts.Count());
}

bool XJDataScalarResult::ComputeNodeAverage(const XJDataFEMGeometry* geometry)
{
    const XJDataModelResultsImpl::GeometryTopology parts(geometry);
    if (parts.Failed())
        return XJAllocationError("XJDataScalarResult::ComputeNodeAverage()",
                                 XJDataModelResultsImpl::kSourceFile, __LINE__);
    return ComputeNodeAverage(parts.Get(), parts.Count());
}

bool XJDataVectorResult::CreateParts(const XJVectorArray& global, const XJDataFEMGeometry* geometry)
{
    const XJDataModelResultsImpl::GeometryTopology parts(geometry);
    if (parts.Failed())
        return XJAllocationError("XJDataVectorResult::CreateParts()",
                                 XJDataModelResultsImpl::kSourceFile, __LINE__);
    return CreateParts(global, parts.Get(), parts.Count());
}

bool XJDataVectorResult::ComputeNodeAverage(const XJDataFEMGeometry* geometry)
{
    const XJDataModelResultsImpl::GeometryTopology parts(geometry);
    if (parts.Failed())
        return XJAllocationError("XJDataVectorResult::ComputeNodeAverage()",
                                 XJDataModelResultsImpl::kSourceFile, __LINE__);
    return ComputeNodeAverage(parts.Get(), parts.Count());
}

bool XJDataDisplacements::CreateParts(const XJNodes& global, const XJDataFEMGeometry* geometry)
{
    const XJDataModelResultsImpl::GeometryTopology parts(geometry);
    if (parts.Failed())
        return XJAllocationError("XJDataDisplacements::CreateParts()",
                                 XJDataModelResultsImpl::kSourceFile, __LINE__);
    return CreateParts(global, parts.Get(), parts.Count());
}

// With no return value to carry a failure, an allocation error is reported and the previous range
// stays in place.
void XJDataDisplacements::ComputeRange(const XJDataFEMGeometry* geometry, bool recompute)
{
    const XJDataModelResultsImpl::GeometryTopology parts(geometry);
    if (parts.Failed())
    {
        XJAllocationError("XJDataDisplacements::ComputeRange()",
                          XJDataModelResultsImpl::kSourceFile, __LINE__);
        return;
    }
    ComputeRange(parts.Get(), parts.Count(), recompute);
}

// As with the range, a failed allocation is reported and the displacements keep their current
// scale.
void XJDataDisplacements::SetScaleFactor(const XJDataFEMGeometry* geometry,
                                         const XJDataVectorResult* vectors, float factor)
{
    const XJDataModelResultsImpl::GeometryTopology parts(geometry);
    if (parts.Failed())
    {
        XJAllocationError("XJDataDisplacements::SetScaleFactor()",
                          XJDataModelResultsImpl::kSourceFile, __LINE__);
        return;
    }
    SetScaleFactor(parts.Get(), parts.Count(), vectors, factor);
}
