// The kit reader base: values of results, displacements and queries.
#include "NGVdmReader.h"

#include "XJOElementTypes.h"

#include <algorithm>
#include <climits>
#include <map>
#include <new>
#include <vector>

namespace NGVdmReaderValues
{
// A buffer of exactly n floats for an engine record; missing values are
// undefined, extra ones are dropped.
float* VdmTakeExactly(XJFloatArray& values, int64_t n)
{
    // Refuses counts that are zero, negative or above INT_MAX, so a null return covers bad counts
    // as well as failed allocation. A caller with no items therefore gets null and not an empty
    // buffer.
    if (n <= 0 || n > INT_MAX)
        return nullptr;
    float* out = new (std::nothrow) float[(size_t)n];
    if (!out)
        return nullptr;
    const int64_t have = std::min<int64_t>(n, values.GetNumItems());
    // Copies the smaller of the two lengths, then pads. With n = 6 and 4 values held, out[0] to
    // out[3] are copied and out[4] and out[5] become undefined.
    std::copy(values.GetData(), values.GetData() + have, out);
    std::fill(out + have, out + n, NGVdmUndefinedValue);
    // The caller owns the array and must release it with delete[] unless it hands it on.
    return out;
}
} // namespace NGVdmReaderValues

using namespace NGVdmReaderValues;

// Turns the dataset's location code into the number of entities it has values for: 1 nodes, 2
// elements, 3 element nodes. Other codes give 0, which GetDisplacements rejects directly and
// GetResults rejects through the null buffer.
int NGVdmReader::GetEntityCount(const XJString& name) const
{
    switch (NGVdmAccessLayer::GetDatasetLocation(name))
    {
    case 1:
        return m_iNumNodes;
    case 2:
        return m_iNumElements;
    case 3:
        return m_iNumElementNodes;
    default:
        return 0;
    }
}

bool NGVdmReader::GetResults(const XJFRResultRequest& request, XJFRResults* results,
                             XJProgress*)
{
    const XJString where = XJ_ERROR_LOCATION("NGVdmReader::GetResults()");
    // The test for first >= 0 keeps a negative request id from matching a pair that holds a
    // negative id.
    const bool substitute = request.m_iResultID == m_substitute.first && m_substitute.first >= 0;
    const int resultID = substitute ? m_substitute.second : request.m_iResultID;
    const VdmResultDatasetInfo* record = FindResultDataset(request.m_iStateID, resultID);
    if (!record || !results)
        return SetError(where, kErrFileRead, "Error getting dataset info");
    XJFloatArray values;
    // The direct read is given the section and its section records, so it does the selection
    // itself. The averaged read takes only the dataset name, so its section has to be picked out
    // of the values further down.
    const bool ok = substitute
                        ? m_access.ReadNodeAveragedResult(record->sDatasetName, values)
                        : m_access.ReadResult(request.m_iSectionID, *record,
                                              SectionsOf(*record, request.m_iSectionID), values,
                                              nullptr, nullptr, false, false);
    if (!ok)
        return SetError(where, kErrFileRead, "Error reading result");
    const int components = m_access.GetDatasetRows(record->sDatasetName);
    int items = GetEntityCount(record->sDatasetName);
    if (substitute)
    {
        // Averaged values are counted per node, whatever location the underlying dataset has.
        items = m_iNumNodes;
        if (request.m_iSectionID >= 0)
        {
            XJFloatArray picked;
            if (!GetResultSectionResults(*record, request.m_iSectionID, components, values,
                                         picked))
                return SetError(where, kErrFileRead, "Error reading result");
            values = picked;
        }
    }
    // Element-node values follow the elements' engine nodes.
    if (!substitute && NGVdmAccessLayer::GetDatasetLocation(record->sDatasetName) == 3 &&
        components > 0 && values.GetNumItems() >= (int64_t)items * components)
    {
        // Must run before the item count is taken for the block, because the conversion can change
        // how many values there are.
        if (!ToEngineElementNodes(values, components))
            return SetError(where, kErrFileRead, "Error reading result");
        // Recounted from the converted array, since the count from GetEntityCount describes the
        // layout before conversion.
        items = values.GetNumItems() / components;
    }
    // Both allocations are tried before either is checked, so the failure path frees both;
    // deleting the one that is null does nothing.
    XJFRResultBlock* block = new (std::nothrow) XJFRResultBlock();
    float* buffer = VdmTakeExactly(values, (int64_t)items * components);
    if (!block || !buffer)
    {
        delete block;
        delete[] buffer;
        return SetError(where, kErrFileRead, "Error reading result");
    }
    block->m_iNumItems = items;
    block->m_iNumComponents = components;
    // From here on the buffer is reached through the block and is no longer released in this
    // method.
    block->SetValues(buffer);
    return NGVdmAppend(results->m_apBlocks, block);
}

// Reads a vector result and keeps the first three components of each entity. Unlike GetResults it
// does no substitution and looks up the requested id as it stands.
bool NGVdmReader::GetDisplacements(const XJFRResultRequest& request,
                                   XJFRDisplacements* displacements, XJProgress*)
{
    const XJString where = XJ_ERROR_LOCATION("NGVdmReader::GetDisplacements()");
    const VdmResultDatasetInfo* record = FindResultDataset(request.m_iStateID, request.m_iResultID);
    if (!record || !displacements)
        return SetError(where, kErrFileRead, "Error getting dataset info");
    XJFloatArray values;
    if (!m_access.ReadResult(request.m_iSectionID, *record,
                             SectionsOf(*record, request.m_iSectionID), values, nullptr, nullptr,
                             false, false))
        return SetError(where, kErrFileRead, "Error reading result");
    // Rows are the components per entity and columns the entities, so one entity's values lie next
    // to each other, rows apart from the next entity's.
    const int columns = m_access.GetDatasetColumns(record->sDatasetName);
    const int rows = m_access.GetDatasetRows(record->sDatasetName);
    const int items = GetEntityCount(record->sDatasetName);
    // Every vector read must lie inside the values.
    if (rows < 3 || columns < items || items <= 0 ||
        (int64_t)items * rows > values.GetNumItems())
        return SetError(where, kErrFileRead, "Error reading result");
    float* vectors = new (std::nothrow) float[(size_t)items * 3];
    XJFRDisplacementBlock* block = new (std::nothrow) XJFRDisplacementBlock();
    if (!vectors || !block)
    {
        delete[] vectors;
        delete block;
        return SetError(where, kErrAllocationFailed);
    }
    // Rows is the stride in the source and 3 in the target. With 6 rows, item 2 copies values[12]
    // to values[14] into vectors[6] to vectors[8], and the remaining three components are skipped.
    // The check above keeps k * rows + c within the array.
    for (int k = 0; k < items; k++)
        for (int c = 0; c < 3; c++)
            vectors[3 * k + c] = values[k * rows + c];
    block->m_iNumItems = items;
    block->SetVectors(vectors);
    return NGVdmAppend(displacements->m_apBlocks, block);
}

// Answers a query for chosen entities over each pair of requested state and result. Ids are read
// once each, then one data value is added per requested sub-index. Output runs by state, result,
// ascending id and then item order, so it need not follow the order of the request's items.
bool NGVdmReader::QueryResult(const XJFRQueryRequest& request, XJFRDataValueCollection* values,
                              XJProgress*)
{
    const XJString where = XJ_ERROR_LOCATION("NGVdmReader::QueryResult()");
    XJIntArray types;
    if (!values || !GetElementOrders(types))
        return false;
    const XJFRSet& items = request.GetItems();
    // Distinct ids, each with the sub-indices of its items in item order.
    std::map<int, std::vector<uint8_t>> subIndices;
    for (int k = 0; k < items.GetNumItems(); k++)
        subIndices[items.GetItem(k).m_iValue].push_back(items.GetItem(k).m_uSubIndex);
    // The map yields ids ascending and without duplicates. The position k in this list also
    // indexes groups and offsets below, so the three must stay in step.
    XJIntArray ids;
    for (const auto& entry : subIndices)
        ids.Add(entry.first);
    for (int si = 0; si < request.m_aiStateIDs.GetNumItems(); si++)
    {
        const int stateID = request.m_aiStateIDs[si];
        for (int ri = 0; ri < request.m_aiResultIDs.GetNumItems(); ri++)
        {
            const int resultID = request.m_aiResultIDs[ri];
            const bool substitute = resultID == m_substitute.first && m_substitute.first >= 0;
            const VdmResultDatasetInfo* record =
                FindResultDataset(stateID, substitute ? m_substitute.second : resultID);
            if (!record)
                return SetError(where, kErrFileRead, "Error reading dataset");
            // Averaged results count as mapping 1, which leaves one group per entity and skips the
            // node position lookup.
            const int mapping = substitute ? 1 : record->ieResMapping;
            // A group is one set of components within an entity, such as one node's values. The
            // default of 1 also stands for entities whose element type can't be determined, so
            // their whole span is one group.
            std::vector<int> groups((size_t)ids.GetNumItems(), 1);
            for (int k = 0; k < ids.GetNumItems(); k++)
            {
                if (mapping < 3 || mapping > 5)
                    continue;
                // The element index is used as 1-based, hence e - 1 for types and node forms.
                const int e = m_access.GetElementIndex(ids[k]);
                const int type = e >= 1 && e <= types.GetNumItems() ? types[e - 1] : -1;
                // Keeps types outside 0 to 20 away from the element type functions below.
                if (type < 0 || type >= 21)
                    continue;
                int g = mapping == 3   ? XJElementTypeNumNodes(type)
                        : mapping == 4 ? XJElementTypeNumFaces(type)
                                       : XJElementTypeNumFaceNodeValues(type);
                // The kit holds a value for each of its nodes.
                int count = 0, kitCount = 0;
                if (mapping == 3 && e - 1 < m_aiNodeForms.GetNumItems() &&
                    KitNodePositions(m_aiNodeForms[e - 1], &count, &kitCount))
                    g = kitCount;
                // At least 1, because the span is divided by this number later.
                groups[(size_t)k] = std::max(1, g);
            }
            XJFloatArray read;
            XJIntArray offsets;
            offsets.SetSize(ids.GetNumItems(), -1, true);
            if (!m_access.ReadResult(request.m_iSectionID, *record,
                                     SectionsOf(*record, request.m_iSectionID), read, &ids,
                                     &offsets, true, substitute))
                return SetError(where, kErrFileRead, "Error reading result");
            // An end marker, so the last id's span is also the difference of two neighbouring
            // offsets.
            offsets.Add(read.GetNumItems());
            for (int k = 0; k < ids.GetNumItems(); k++)
            {
                const int span = offsets[k + 1] - offsets[k];
                const int g = groups[(size_t)k];
                // Components per group. If an id's offset is 0, the next is 24 and there are 4
                // groups, n is 6 and group 2 starts at read[12].
                const int n = span / g;
                for (uint8_t b : subIndices[ids[k]])
                {
                    XJFRDataValue value;
                    value.m_iStateID = stateID;
                    value.m_iResultID = resultID;
                    // Carries the section id of the request, despite the field's name.
                    value.m_iUnused1 = request.m_iSectionID;
                    value.m_iUnused2 = 0;
                    value.m_iBlock = 0;
                    value.m_iItem = ids[k];
                    value.m_uSubIndex = b;
                    // Sub-index 255 selects the first group, as 0 does.
                    int group = b == 255 ? 0 : b;
                    const int e = m_access.GetElementIndex(ids[k]);
                    int count = 0, kitCount = 0;
                    const int* positions =
                        mapping == 3 && e >= 1 && e - 1 < m_aiNodeForms.GetNumItems()
                            ? KitNodePositions(m_aiNodeForms[e - 1], &count, &kitCount)
                            : nullptr;
                    // Translates the requested node into its position among the kit's values. A
                    // sub-index past count becomes g, which is out of range on purpose and leads
                    // to the undefined branch, where at least one undefined component is added.
                    if (positions)
                        group = group < count ? positions[group] : g;
                    // A sub-index beyond the entity's groups has no values.
                    if (group < g)
                        for (int c = 0; c < n; c++)
                            value.AddValue(read[offsets[k] + n * group + c]);
                    else
                        for (int c = 0; c < std::max(1, n); c++)
                            value.AddValue(NGVdmUndefinedValue);
                    values->AddValue(value);
                }
            }
        }
    }
    return true;
}

// Reduces values holding all section points to those of one point, for each element in turn. The
// input is ordered by element, then point, then node (for mapping 3), then the m components.
bool NGVdmReader::GetResultSectionResults(const VdmResultDatasetInfo& record, int pointID,
                                          int m, const XJFloatArray& all, XJFloatArray& out)
{
    const XJString where = XJ_ERROR_LOCATION("NGVdmReader::GetResultSectionResults()");
    // Mapping 2 has one set of m values per element and point, mapping 3 one set per element node
    // and point.
    if (record.ieResMapping != 2 && record.ieResMapping != 3)
        return SetError(where, kErrFileRead, "Unsupported result mapping type");
    const VdmResultSectionInfoPtrArray* array =
        record.iSectionLink >= 0 ? FindSectionArray(record.iSectionLink) : nullptr;
    const VdmResultSectionInfo* point = array ? array->FindPoint(pointID) : nullptr;
    if (!array || !point || m <= 0)
        return SetError(where, kErrFileRead, "Error reading result");
    XJIntArray sizes;
    const bool nodes = record.ieResMapping == 3;
    if (nodes && !GetElementSizes(sizes))
        return false;
    const int numElements = array->GetNumElements();
    if (nodes && sizes.GetNumItems() < numElements)
        return SetError(where, kErrFileRead, "Error reading result");
    // Summed in 64 bits so the INT_MAX check sees the true size before it is narrowed for SetSize.
    int64_t total = 0;
    for (int k = 0; k < numElements; k++)
        total += (int64_t)m * (nodes ? std::max(0, sizes[k]) : 1);
    XJFloatArray picked;
    if (total > INT_MAX || (total > 0 && !picked.SetSize((int)total, -1, true)))
        return SetError(where, kErrAllocationFailed);
    // Two cursors: in is where the current element starts in the input, at is where its block goes
    // in the output.
    int64_t in = 0, at = 0;
    for (int k = 0; k < numElements; k++)
    {
        const VdmResultSectionInfo* section = array->GetElement(k);
        const int64_t e = nodes ? std::max(0, sizes[k]) : 1;
        const int64_t block = e * m;
        // With 4 nodes and m = 6 a block is 24 values, so point index 2 starts 48 values after the
        // element's start.
        const int64_t from = in + point->m_iIndex * block;
        // Values outside what was read are undefined, never read.
        if (point->IsPointOf(*section) && from + block <= all.GetNumItems())
            std::copy(all.GetData() + from, all.GetData() + from + block, picked.GetData() + at);
        else
            std::fill(picked.GetData() + at, picked.GetData() + at + block, NGVdmUndefinedValue);
        // The output moves on by one block even if it was filled with undefined values, so later
        // elements keep their places. The input moves past all of the element's points.
        at += block;
        in += (int64_t)std::max(0, section->m_iCount) * block;
    }
    // Assigned only here, so out keeps its old content on each failure path.
    out = picked;
    return true;
}

namespace ngvdmreader_values
{
// Where element k's values start when every element before it holds its
// points times its nodes (1 for element values) times m values; -1 when
// the element is not listed or the counts do not describe it.
int64_t ElementStart(const VdmResultSectionInfoPtrArray& array, const XJIntArray* sizes, int k,
                     int m)
{
    // Also guards the callers' own use of k: a start of 0 or more means k is valid in the array
    // and, if given, in sizes.
    if (k < 0 || k >= array.GetNumElements() || (sizes && k >= sizes->GetNumItems()))
        return -1;
    // With counts 2 and 3, sizes 4 and 8 and m = 6, element 2 starts at 2 * 6 * 4 + 3 * 6 * 8 =
    // 192. Without sizes it starts at 30.
    int64_t start = 0;
    for (int i = 0; i < k; i++)
        start += (int64_t)std::max(0, array.GetElement(i)->m_iCount) * m *
                 (sizes ? std::max(0, (*sizes)[i]) : 1);
    return start;
}

// Linear search giving the 0-based position of the first match, or -1.
int FindElement(const XJIntArray& ids, int id)
{
    for (int k = 0; k < ids.GetNumItems(); k++)
        if (ids[k] == id)
            return k;
    return -1;
}
} // namespace ngvdmreader_values

// Gets the m values of one element at one section point. The position found in elementIDs is used
// directly in the section array, so both must list the elements in the same order.
bool NGVdmReader::GetElementResultValues(int sectionDataset, int elementID,
                                         const XJIntArray& elementIDs, const XJFloatArray& all,
                                         int m, int pointID, XJFloatArray& out)
{
    const XJString where = XJ_ERROR_LOCATION("NGVdmReader::GetElementResultValues()");
    const int k = ngvdmreader_values::FindElement(elementIDs, elementID);
    if (k < 0)
        return SetError(where, kErrFileRead, "Error element result. Element not found");
    const VdmResultSectionInfoPtrArray* array = FindSectionArray(sectionDataset);
    const VdmResultSectionInfo* point = array ? array->FindPoint(pointID) : nullptr;
    const int64_t start =
        array ? ngvdmreader_values::ElementStart(*array, nullptr, k, std::max(m, 0)) : -1;
    // SetSize comes last in the condition, so out isn't resized when an earlier check fails.
    if (!point || m <= 0 || start < 0 || !out.SetSize(m, -1, true))
        return SetError(where, kErrFileRead, "Error reading result");
    const VdmResultSectionInfo* section = array->GetElement(k);
    // If the element starts at 30 and m is 6, point index 1 covers values 36 to 41.
    const int64_t from = start + (int64_t)m * point->m_iIndex;
    // A point the element does not have, or values the read did not hold,
    // are undefined rather than another element's.
    const bool has = point->IsPointOf(*section) && from + m <= all.GetNumItems();
    for (int c = 0; c < m; c++)
        out[c] = has ? all[(int)(from + c)] : NGVdmUndefinedValue;
    return true;
}

// As GetElementResultValues, but for a single node of the element. elementSizes must follow the
// order of elementIDs too, since it gives the node counts used to skip earlier elements.
bool NGVdmReader::GetElementNodeResultValues(int sectionDataset, int elementID, int nodePosition,
                                             const XJIntArray& elementIDs,
                                             const XJIntArray& elementSizes,
                                             const XJFloatArray& all, int m, int pointID,
                                             XJFloatArray& out)
{
    const XJString where = XJ_ERROR_LOCATION("NGVdmReader::GetElementNodeResultValues()");
    const int k = ngvdmreader_values::FindElement(elementIDs, elementID);
    if (k < 0)
        return SetError(where, kErrFileRead,
                        "Error reading element node results. Element not found.");
    const VdmResultSectionInfoPtrArray* array = FindSectionArray(sectionDataset);
    const VdmResultSectionInfo* point = array ? array->FindPoint(pointID) : nullptr;
    const int64_t start =
        array ? ngvdmreader_values::ElementStart(*array, &elementSizes, k, std::max(m, 0)) : -1;
    // The size is read only once start shows that k lies within elementSizes; otherwise 0 makes
    // the node position check fail.
    const int e = start >= 0 ? elementSizes[k] : 0;
    if (!point || m <= 0 || start < 0 || nodePosition < 0 || nodePosition >= e ||
        !out.SetSize(m, -1, true))
        return SetError(where, kErrFileRead, "Error reading result");
    const VdmResultSectionInfo* section = array->GetElement(k);
    // Nodes vary faster than points. With m = 6, 4 nodes, point index 1 and node 2, the offset
    // from the element's start is 6 * (2 + 4 * 1) = 36.
    const int64_t from = start + (int64_t)m * (nodePosition + (int64_t)e * point->m_iIndex);
    const bool has = point->IsPointOf(*section) && from + m <= all.GetNumItems();
    // The narrowing to int happens only if has is true, when from + c is known to lie within the
    // values.
    for (int c = 0; c < m; c++)
        out[c] = has ? all[(int)(from + c)] : NGVdmUndefinedValue;
    return true;
}
