// Sets and queries of the FEM interface: reader sets mapped onto the parts
// block by block, and result values at chosen items over chosen states,
// answered by the reader itself or picked from its result blocks.
#include "XJOFEMInterface.h"

#include "XJOAllocation.h"

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataQuery.h"
#include "XJODataSets.h"
#include "XJODataValues.h"
#include "XJODisplayGeometry.h"
#include "XJOFEMReader.h"
#include "XJOGeometryMath.h"
#include "XJOInfoHandler.h"

#include <algorithm>
#include <cfloat>
#include <memory>
#include <new>

#ifndef XJ_FEMI_LOCATION
#define XJ_FEMI_LOCATION(method) XJMakeErrorLocation("XJODataInterfaceFEM.cpp", method, __LINE__)
#endif

namespace XJFEMInterfaceSets
{
const XJIntArray* PartItemKeys(const XJDataFEMPart* part, int setType, bool byID)
{
    if (setType == 1)
    {
        const XJNodes* nodes = part->GetNodes();
        if (!nodes)
            return nullptr;
        return byID ? nodes->GetIDArray() : nodes->GetSourceIndexArray();
    }
    const XJDataFEMElements* elements = part->GetElements();
    if (!elements)
        return nullptr;
    return byID ? elements->GetElementIDArray() : elements->GetGlobalIndexArray();
}

int PartBlock(const XJDataFEMPart* part, int setType)
{
    return setType == 1 ? part->GetInterfaceNodeKey() : part->GetInterfaceElementKey();
}

const XJDataFEMPart* QueryPart(const XJDataFEMGeometry* geometry, const XJFEMQueryItem& item)
{
    const int p = item.m_part.first;
    return geometry && p >= 0 && p < geometry->GetNumParts() ? geometry->GetPart(p) : nullptr;
}

void FillValue(XJDataValue& value, int dimension, const float* values, int numValues, float scalar)
{
    if (dimension == 1)
    {
        value.AddValue(scalar);
    }
    else if (dimension == 3)
    {
        if (values && numValues >= 3)
            value.SetVector(XJVector(values[0], values[1], values[2]));
        else
            value.SetVector(XJVector(FLT_MAX, FLT_MAX, FLT_MAX));
    }
}
} // namespace XJFEMInterfaceSets

bool XJDataFEMInterface::GetSets(const XJFEMSetSpec& spec, XJDataSet* set, XJProgress* progress)
{
    const char* const kLoc = "XJDataFEMInterface::GetSet()";
    if (!IsInitialized())
        return SetError(XJ_FEMI_LOCATION(kLoc), kErrFEMInterface,
                        "Cannot get set, interface not initialized");
    const XJFRSetInfo* info = FindReaderSetInfo(spec.m_iSetID);
    if (!info || !set)
        return SetError(XJ_FEMI_LOCATION(kLoc), kErrFEMInterface, "Unknown set ID %d",
                        spec.m_iSetID);
    const int d = FindGeometryID(info->m_iGeometryID, info->m_iGeometryKey);
    const XJDataFEMGeometry* geometry = d >= 0 ? spec.FindGeometry(d) : nullptr;
    if (!geometry)
        return SetError(XJ_FEMI_LOCATION(kLoc), kErrFEMInterface,
                        "The geometry of set %d is not loaded", spec.m_iSetID);

    // Set items the reader could not store are counted, not returned: a set
    // matched short of them fails.
    const unsigned long refusedBefore = XJGetAllocationFailures();
    XJProgress::SetPercent(progress, 5);
    XJIntRange saved = XJProgress::PushRange(progress, 5, 70);
    XJFRSet items;
    const bool ok = m_pReader->GetSet(spec.m_iSetID, &items, progress);
    XJProgress::PopRange(progress, saved);
    if (!ok)
        return TakeReaderError(XJ_FEMI_LOCATION(kLoc), nullptr);
    XJProgress::SetPercent(progress, 70);
    set->SetID(spec.m_iSetID);
    set->SetType(info->m_iType);

    const int type = info->m_iType;
    XJIntArray blocks;
    if (type == 1 || type == 4)
    {
        for (int i = 0; i < geometry->GetNumParts(); ++i)
        {
            const XJDataFEMPart* part = geometry->GetPart(i);
            const int b = part ? XJFEMInterfaceSets::PartBlock(part, type) : -1;
            if (b >= 0 && !blocks.AddSorted(b))
                return SetError(XJ_FEMI_LOCATION(kLoc), kErrAllocationFailed);
        }
    }
    if (blocks.GetNumItems() == 0)
        return true;

    saved = XJProgress::PushRange(progress, 70, 100);
    const int readerGeometryID = GetGeometryModelID(d);
    const int key = GetGeometryKey(d);
    int handled = 0;
    for (int k = 0; k < blocks.GetNumItems(); ++k)
    {
        const int b = blocks[k];
        XJIntArray values;
        XJUbyteArray subIndices;
        items.GetItems(readerGeometryID, key, b, &values, &subIndices);
        const int numValues = values.GetNumItems();
        if (numValues > 0)
        {
            std::unique_ptr<int[]> sorted(new (std::nothrow) int[size_t(numValues)]);
            if (!sorted)
            {
                XJProgress::PopRange(progress, saved);
                return SetError(XJ_FEMI_LOCATION(kLoc), kErrAllocationFailed);
            }
            int* const first = sorted.get();
            int* const last = first + numValues;
            for (int v = 0; v < numValues; ++v)
                first[v] = v;
            std::stable_sort(first, last,
                             [&values](int a, int c) { return values[a] < values[c]; });
            for (int i = 0; i < geometry->GetNumParts(); ++i)
            {
                const XJDataFEMPart* part = geometry->GetPart(i);
                if (!part || XJFEMInterfaceSets::PartBlock(part, type) != b)
                    continue;
                const XJIntArray* keys = XJFEMInterfaceSets::PartItemKeys(part, type, items.m_bIDs);
                if (!keys)
                    continue;
                XJPartKey partKey;
                part->GetPartKey(&partKey);
                for (int j = 0; j < keys->GetNumItems(); ++j)
                {
                    const int wanted = (*keys)[j];
                    const int* at = std::lower_bound(
                        first, last, wanted, [&values](int a, int w) { return values[a] < w; });
                    if (at == last || values[*at] != wanted)
                        continue;
                    XJPartItem item;
                    item.SetPartKey(partKey);
                    item.itemIndex = j;
                    item.itemSubIndex = subIndices[*at];
                    // A refused duplicate is held already; anything else
                    // not held could not be stored.
                    if (!set->Add(item) && set->Find(item) < 0)
                    {
                        XJProgress::PopRange(progress, saved);
                        return SetError(XJ_FEMI_LOCATION(kLoc), kErrAllocationFailed);
                    }
                }
            }
        }
        handled += numValues;
        XJProgress::SetStep(progress, handled, items.GetNumItems());
    }
    XJProgress::PopRange(progress, saved);
    XJProgress::SetPercent(progress, 100);
    if (XJGetAllocationFailures() != refusedBefore)
        return SetError(XJ_FEMI_LOCATION(kLoc), kErrAllocationFailed);
    return true;
}

// ---------------------------------------------------------------------------
// Queries

bool XJDataFEMInterface::Query(const XJFEMQuerySpec& spec, XJDataValueCollection* values,
                               XJProgress* progress)
{
    if (!IsInitialized())
        return SetError(XJ_FEMI_LOCATION("XJDataFEMInterface::Query()"), kErrFEMInterface,
                        "Cannot query results, interface not initialized");
    XJFEMQuerySpec copy(spec);
    // A copy short of a list would ask for less than the caller did.
    if (copy.m_aiStateIDs.GetNumItems() != spec.m_aiStateIDs.GetNumItems() ||
        copy.m_aiResultIDs.GetNumItems() != spec.m_aiResultIDs.GetNumItems() ||
        copy.GetNumItems() != spec.GetNumItems())
        return SetError(XJ_FEMI_LOCATION("XJDataFEMInterface::Query()"), kErrAllocationFailed);
    if (m_pReaderInfo->m_bAnswersQueries)
        return PerformReaderQuery(copy, values, progress);
    return PerformInterfaceQuery(copy, values, progress);
}

bool XJDataFEMInterface::CreateQueryRequest(const XJFEMQuerySpec& spec,
                                            XJFRQueryRequest* request) const
{
    // A request short of a state, a result or an item would have the reader
    // answer for less than was asked: false, so that the query fails.
    request->m_aiStateIDs = spec.m_aiStateIDs;
    if (request->m_aiStateIDs.GetNumItems() != spec.m_aiStateIDs.GetNumItems())
        return false;
    request->m_aiResultIDs.SetSize(0);
    for (int i = 0; i < spec.m_aiResultIDs.GetNumItems(); ++i)
    {
        // Groups and transformations have no values; a group made here is
        // no result the reader knows.
        const int r = spec.m_aiResultIDs[i];
        if (r >= 0 && r < m_aiResultReaderIDs.GetNumItems() && m_aiResultDimensions[r] != 0 &&
            !request->m_aiResultIDs.AddSorted(m_aiResultReaderIDs[r]))
            return false;
    }
    request->m_iSectionID = spec.m_iResultSectionID;
    const XJDataFEMGeometry* geometry = spec.GetGeometry();
    const int g = geometry ? geometry->GetID() : -1;
    const int readerGeometryID = GetGeometryModelID(g);
    const int key = GetGeometryKey(g);
    const XJFRResultInfo* first = request->m_aiResultIDs.GetNumItems() > 0
                                      ? FindReaderResultInfo(request->m_aiResultIDs[0])
                                      : nullptr;
    const bool perNode = first && first->m_iMapping == 1;
    XJFRSet& items = request->GetItems();
    const int n = spec.GetNumItems();
    if (n <= 0)
        return true;
    if (!items.Allocate(n))
        return false;
    for (int i = 0; i < n; ++i)
    {
        const XJFEMQueryItem& item = spec.GetItem(i);
        const XJDataFEMPart* part = XJFEMInterfaceSets::QueryPart(geometry, item);
        XJFRSetItem& out = items.GetItem(i);
        out.m_iGeometryID = readerGeometryID;
        out.m_iGeometryKey = key;
        out.m_iGroupIndex =
            part ? (perNode ? part->GetInterfaceNodeKey() : part->GetInterfaceElementKey()) : -1;
        out.m_uSubIndex = item.m_iSubIndex;
        out.m_iValue = item.m_item.second;
        if (item.m_item.second == -1 && item.m_item.first >= 0)
        {
            int b = -1, count = 0, source = -1;
            GetSourceIndices(perNode ? 1 : 2, part, &b, &count, item.m_item.first, 255, &source);
            out.m_iValue = source;
        }
    }
    return true;
}

bool XJDataFEMInterface::PerformReaderQuery(XJFEMQuerySpec& spec, XJDataValueCollection* values,
                                            XJProgress* progress)
{
    const char* const kLoc = "XJDataFEMInterface::PerformReaderQuery()";
    XJDataFEMGeometry* geometry = spec.GetGeometry();
    if (!geometry || !values)
        return SetError(XJ_FEMI_LOCATION(kLoc), kErrFEMInterface);
    spec.ResolveItemIndices<XJDataFEMGeometry>();
    // Values the reader or the collection could not store are counted, not
    // returned: a query that ran short fails instead of answering with gaps.
    const unsigned long refusedBefore = XJGetAllocationFailures();
    XJFRQueryRequest request;
    if (!CreateQueryRequest(spec, &request))
        return SetError(XJ_FEMI_LOCATION(kLoc), kErrAllocationFailed);
    XJProgress::SetPercent(progress, 10);
    XJIntRange saved = XJProgress::PushRange(progress, 10, 80);
    XJFRDataValueCollection answers;
    const bool ok = m_pReader->QueryResult(request, &answers, progress);
    XJProgress::PopRange(progress, saved);
    if (!ok)
        return TakeReaderError(XJ_FEMI_LOCATION(kLoc), nullptr);
    XJProgress::SetPercent(progress, 80);
    saved = XJProgress::PushRange(progress, 80, 100);
    const int numStates = spec.m_aiStateIDs.GetNumItems();
    const int numResults = spec.m_aiResultIDs.GetNumItems();
    const int numItems = spec.GetNumItems();
    const long long total = static_cast<long long>(numStates) * numResults * numItems;
    long long done = 0;
    for (int s = 0; s < numStates; ++s)
    {
        for (int r = 0; r < numResults; ++r)
        {
            for (int i = 0; i < numItems; ++i)
            {
                XJProgress::SetPercent(progress, static_cast<int>(done * 100 / total));
                const XJFEMQueryItem& item = spec.GetItem(i);
                AddReaderQueryValue(spec.m_iFEMModelID, spec.m_aiStateIDs[s], spec.m_aiResultIDs[r],
                                    item, XJFEMInterfaceSets::QueryPart(geometry, item), answers,
                                    values);
                ++done;
            }
        }
    }
    XJProgress::PopRange(progress, saved);
    XJProgress::SetPercent(progress, 100);
    if (XJGetAllocationFailures() != refusedBefore)
        return SetError(XJ_FEMI_LOCATION(kLoc), kErrAllocationFailed);
    return true;
}

void XJDataFEMInterface::AddReaderQueryValue(int modelID, int stateID, int resultID,
                                             const XJFEMQueryItem& item, const XJDataFEMPart* part,
                                             XJFRDataValueCollection& readerValues,
                                             XJDataValueCollection* values)
{
    XJDataValue value;
    value.m_iModelID = modelID;
    value.m_iResultID = resultID;
    value.m_iStateID = stateID;
    value.m_iPartID = item.m_part.second;
    value.m_iItemID = item.m_item.second >= 0 ? item.m_item.second : item.m_item.first + 1;
    value.m_iSubIndex = item.m_iSubIndex;
    const bool known = resultID >= 0 && resultID < m_aiResultReaderIDs.GetNumItems();
    const int dimension = known ? m_aiResultDimensions[resultID] : 0;
    const int R = known ? m_aiResultReaderIDs[resultID] : -1;
    const XJFRResultInfo* record = known ? FindReaderResultInfo(R) : nullptr;
    XJFloatArray found;
    if (record && part)
    {
        const int block =
            record->m_iMapping == 1 ? part->GetInterfaceNodeKey() : part->GetInterfaceElementKey();
        readerValues.GetValues(R, stateID, block, item.m_item.second, item.m_iSubIndex, &found);
    }
    const int n = found.GetNumItems();
    const float scalar =
        record && n > 0
            ? GetComponentValue(found.GetData(), n, GetComponentIndex(resultID, R), record->m_iKind)
            : FLT_MAX;
    XJFEMInterfaceSets::FillValue(value, dimension, n > 0 ? found.GetData() : nullptr, n, scalar);
    values->AddValue(value);
}

bool XJDataFEMInterface::PerformInterfaceQuery(XJFEMQuerySpec& spec, XJDataValueCollection* values,
                                               XJProgress* progress)
{
    const char* const kLoc = "XJDataFEMInterface::PerformInterfaceQuery()";
    XJDataFEMGeometry* geometry = spec.GetGeometry();
    if (!geometry || !values)
        return SetError(XJ_FEMI_LOCATION(kLoc), kErrFEMInterface);
    const int g = geometry->GetID();
    spec.ResolveItemIndices<XJDataFEMGeometry>();
    const XJIntArray states(spec.m_aiStateIDs);
    const XJIntArray results(spec.m_aiResultIDs);
    const int numResults = results.GetNumItems();
    XJIntArray readerIDs;
    for (int r = 0; r < numResults; ++r)
    {
        const int id = results[r];
        readerIDs.Add(id >= 0 && id < m_aiResultReaderIDs.GetNumItems() ? m_aiResultReaderIDs[id]
                                                                        : -1);
    }
    XJProgress::SetPercent(progress, 10);
    std::unique_ptr<int[]> order(numResults > 0 ? new (std::nothrow) int[numResults] : nullptr);
    if (!order)
        return SetAllocError(XJ_FEMI_LOCATION(kLoc));
    for (int r = 0; r < numResults; ++r)
        order[r] = r;
    // Ties keep the given order, so results of one reader result stay as asked.
    std::stable_sort(order.get(), order.get() + numResults,
                     [&readerIDs](int a, int b) { return readerIDs[a] < readerIDs[b]; });

    const XJIntRange saved = XJProgress::PushRange(progress, 10, 100);
    const int n = states.GetNumItems();
    // The query is judged by its own steps: an error held from an earlier
    // call does not turn a complete answer into a failure.
    for (int k = 0; k < n; ++k)
    {
        const int s = states[k];
        const XJFRStateInfo* state = FindReaderStateInfo(s);
        if (!state)
        {
            XJProgress::PopRange(progress, saved);
            return SetError(XJ_FEMI_LOCATION(kLoc), kErrInconsistentData);
        }
        if (!state->HasGeometry(GetGeometryModelID(g), GetGeometryKey(g)))
        {
            XJProgress::PopRange(progress, saved);
            return SetError(XJ_FEMI_LOCATION(kLoc), kErrNoData,
                            "The item could not be found in at least one of the specified states");
        }
        const XJIntRange stateRange =
            XJProgress::PushRange(progress, k * 100 / n, (k + 1) * 100 / n);
        for (int j = 0; j < numResults; ++j)
        {
            const int r = results[order[j]];
            const int R = readerIDs[order[j]];
            if (!FindReaderResultInfo(R))
                continue;
            XJFRResultRequest request;
            request.m_iStateID = s;
            request.m_iGeometryID = spec.m_iFEMModelID;
            request.m_iResultID = R;
            request.m_iSectionID = spec.m_iResultSectionID;
            XJFRResults blocks;
            // A group or a transformation has no value to give, and a group
            // made here is no result of the reader: its records are added
            // without asking the reader for it.
            const bool hasValues =
                r >= 0 && r < m_aiResultDimensions.GetNumItems() && m_aiResultDimensions[r] != 0;
            if (hasValues && !m_pReader->GetResults(request, &blocks, progress))
            {
                XJProgress::PopRange(progress, stateRange);
                XJProgress::PopRange(progress, saved);
                return TakeReaderError(XJ_FEMI_LOCATION(kLoc), nullptr);
            }
            for (int i = 0; i < spec.GetNumItems(); ++i)
            {
                const XJFEMQueryItem& item = spec.GetItem(i);
                AddInterfaceQueryValue(spec.m_iFEMModelID, s, r, R, item,
                                       XJFEMInterfaceSets::QueryPart(geometry, item), blocks,
                                       values);
            }
        }
        XJProgress::PopRange(progress, stateRange);
        XJProgress::SetPercent(progress, (k + 1) * 100 / n);
    }
    XJProgress::PopRange(progress, saved);
    XJProgress::SetPercent(progress, 100);
    return true;
}

void XJDataFEMInterface::AddInterfaceQueryValue(int modelID, int stateID, int resultID,
                                                int readerResultID, const XJFEMQueryItem& item,
                                                const XJDataFEMPart* part,
                                                const XJFRResults& results,
                                                XJDataValueCollection* values)
{
    XJDataValue value;
    value.m_iModelID = modelID;
    value.m_iResultID = resultID;
    value.m_iStateID = stateID;
    value.m_iPartID = item.m_part.second;
    value.m_iItemID = item.m_item.second >= 0 ? item.m_item.second : item.m_item.first + 1;
    value.m_iSubIndex = item.m_iSubIndex;
    const int dimension = resultID >= 0 && resultID < m_aiResultDimensions.GetNumItems()
                              ? m_aiResultDimensions[resultID]
                              : 0;
    const XJFRResultInfo* record = FindReaderResultInfo(readerResultID);
    const float* itemValues = nullptr;
    int numComponents = 0;
    if (record && part)
    {
        int b = -1, count = 0, x = -1;
        GetSourceIndices(record->m_iMapping, part, &b, &count, item.m_item.first, item.m_iSubIndex,
                         &x);
        const XJFRResultBlock* block =
            b >= 0 && b < results.m_apBlocks.GetNumItems() ? results.m_apBlocks[b] : nullptr;
        if (block && block->m_pfValues && block->m_iNumComponents > 0 && x >= 0 &&
            x < block->m_iNumItems)
        {
            numComponents = block->m_iNumComponents;
            itemValues = block->m_pfValues + static_cast<size_t>(x) * numComponents;
        }
    }
    const float scalar =
        itemValues ? GetComponentValue(itemValues, numComponents,
                                       GetComponentIndex(resultID, readerResultID), record->m_iKind)
                   : FLT_MAX;
    XJFEMInterfaceSets::FillValue(value, dimension, itemValues, numComponents, scalar);
    values->AddValue(value);
}
