/*
 * Answers questions about the record lists that others have filled: which IDs they hold, how many
 * entries are real results, where a part is described, and which positions to show with their
 * group headings. Each getter picks one member list and walks it, most through the shared helpers
 * at the top, so nothing is cached and an answer holds only as long as the list stays unchanged.
 * Null entries are skipped throughout, and group entries are left out where results or states are
 * collected or counted. ID getters replace what the caller's array held and do nothing to a null
 * one.
 */
#include "XJODataMetaData.h"

#include "XJOIdArrays.h"
#include "XJOTrace.h"

namespace XJDataMetaDataImpl
{
// Adds every non-group entry's ID once.
void CollectResultIDs(const XJDataResultInfoINPArray& list, XJIntArray* ids)
{
    if (!ids)
        return;
    ids->Free();
    for (int i = 0; i < list.GetNumItems(); ++i)
    {
        const XJDataResultInfo* info = list[i];
        if (info && !info->m_bGroup)
            ids->AddUnique(info->m_iID);
    }
}

// Counts entries, not distinct IDs: two results that share ID 7 count as 2 here, while
// CollectResultIDs lists 7 once. The two answers must not be used to size or check each other.
int CountResults(const XJDataResultInfoINPArray& list)
{
    int n = 0;
    for (int i = 0; i < list.GetNumItems(); ++i)
    {
        if (list[i] && !list[i]->m_bGroup)
            ++n;
    }
    return n;
}

// A result 5 with sections 1 and 2 gives (5, 1) and (5, 2); a result 6 without sections gives (6,
// -1). Repeated pairs are dropped, so two entries with the same ID merge their sections.
void CollectResultKeys(const XJDataResultInfoINPArray& list, XJResultIDArray& keys)
{
    keys.Free();
    for (int i = 0; i < list.GetNumItems(); ++i)
    {
        const XJDataResultInfo* info = list[i];
        if (!info || info->m_bGroup)
            continue;
        const XJIntArray& sections = info->m_aiResultSectionIDs;
        if (sections.GetNumItems() == 0)
        {
            keys.AddUnique(XJResultID(info->m_iID, -1));
            continue;
        }
        for (int s = 0; s < sections.GetNumItems(); ++s)
            keys.AddUnique(XJResultID(info->m_iID, sections[s]));
    }
}

// A template because the record lists have different element types; it needs just GetNumItems,
// indexing and a Dump on the entry.
template <class List> void DumpList(const char* heading, const List& list)
{
    XJTracePrint("%s", heading);
    for (int i = 0; i < list.GetNumItems(); ++i)
    {
        if (list[i])
            list[i]->Dump();
    }
}
} // namespace XJDataMetaDataImpl

// Transient and 0 are also what ReadXml falls back on when a fresh object reads a document without
// those attributes.
XJDatabaseMetaData::XJDatabaseMetaData(XJDatabase* database)
    : XJObject("XJDatabaseMetaData"), m_analysisType(XJAT_Transient), m_bPreComputedFeatures(0),
      m_pDatabase(database)
{
}

XJDatabaseMetaData::~XJDatabaseMetaData() {}

// A record list added to the class has to be added here too: ReadXml appends to the lists and
// counts on this call to start them empty. Pointers from FindPartInfo are no longer valid
// afterwards.
void XJDatabaseMetaData::Clear()
{
    m_apFEMModelInfo.RemoveFrom(0);
    m_apStateInfo.RemoveFrom(0);
    m_apFEMGeometryInfo.RemoveFrom(0);
    m_apScalarInfo.RemoveFrom(0);
    m_apVectorInfo.RemoveFrom(0);
    m_apDisplacementInfo.RemoveFrom(0);
    m_apVisibilityResultInfo.RemoveFrom(0);
    m_apTensorInfo.RemoveFrom(0);
    m_apElementResultInfo.RemoveFrom(0);
    m_apTransformationInfo.RemoveFrom(0);
    m_apSetInfo.RemoveFrom(0);
    m_apResultSectionInfo.RemoveFrom(0);
    m_apElementPropertyInfo.RemoveFrom(0);
}

// Takes an int because the stored type can come unchecked from a document. A value outside the
// enumeration, such as 7, gives "Unknown", which is distinct from the "Other" of XJAT_Other.
XJString XJDatabaseMetaData::GetAnalysisTypeName(int analysisType)
{
    switch (analysisType)
    {
    case XJAT_Static:
        return XJString("Static");
    case XJAT_Transient:
        return XJString("Transient");
    case XJAT_Modal:
        return XJString("Modal");
    case XJAT_NonLinear:
        return XJString("Non-Linear");
    case XJAT_Other:
        return XJString("Other");
    default:
        return XJString("Unknown");
    }
}

// The returned length includes group and null entries, so it can exceed the number of IDs: two
// groups and five states with distinct IDs return 7 and list 5. Use GetNumStates for the states
// alone. With null ids just the length is given.
int XJDatabaseMetaData::GetStateIDs(XJIntArray* ids) const
{
    if (ids)
    {
        ids->Free();
        for (int i = 0; i < m_apStateInfo.GetNumItems(); ++i)
        {
            const XJDataStateInfo* info = m_apStateInfo[i];
            if (info && !info->m_bGroup)
                ids->AddUnique(info->m_iID);
        }
    }
    return m_apStateInfo.GetNumItems();
}

int XJDatabaseMetaData::GetFEMModelIDs(XJIntArray* ids) const
{
    if (ids)
    {
        ids->Free();
        for (int i = 0; i < m_apFEMModelInfo.GetNumItems(); ++i)
        {
            if (m_apFEMModelInfo[i])
                ids->AddUnique(m_apFEMModelInfo[i]->m_iID);
        }
    }
    return m_apFEMModelInfo.GetNumItems();
}

// One record can carry several geometry IDs. Records with {1, 2} and {2, 3} together give 1, 2 and
// 3, each once.
void XJDatabaseMetaData::GetGeometryIDs(XJIntArray* ids) const
{
    if (!ids)
        return;
    ids->Free();
    for (int i = 0; i < m_apFEMGeometryInfo.GetNumItems(); ++i)
    {
        if (m_apFEMGeometryInfo[i])
            ids->AddUnique(m_apFEMGeometryInfo[i]->m_aiIDs);
    }
}

// The return value counts geometry records, not parts. The same part ID in two geometries is
// listed once, so an ID from here does not identify a part without its geometry.
int XJDatabaseMetaData::GetPartIDs(XJIntArray* ids) const
{
    if (ids)
    {
        ids->Free();
        XJIntArray partIDs;
        for (int i = 0; i < m_apFEMGeometryInfo.GetNumItems(); ++i)
        {
            if (!m_apFEMGeometryInfo[i])
                continue;
            // partIDs is reused from record to record; since the IDs are merged with AddUnique,
            // leftovers from an earlier geometry could not change the result.
            m_apFEMGeometryInfo[i]->GetPartIDs(&partIDs);
            ids->AddUnique(partIDs);
        }
    }
    return m_apFEMGeometryInfo.GetNumItems();
}

void XJDatabaseMetaData::GetScalarResultIDs(XJIntArray* ids) const
{
    XJDataMetaDataImpl::CollectResultIDs(m_apScalarInfo, ids);
}

void XJDatabaseMetaData::GetVectorResultIDs(XJIntArray* ids) const
{
    XJDataMetaDataImpl::CollectResultIDs(m_apVectorInfo, ids);
}

void XJDatabaseMetaData::GetDisplacementResultIDs(XJIntArray* ids) const
{
    XJDataMetaDataImpl::CollectResultIDs(m_apDisplacementInfo, ids);
}

void XJDatabaseMetaData::GetElementResultIDs(XJIntArray* ids) const
{
    XJDataMetaDataImpl::CollectResultIDs(m_apElementResultInfo, ids);
}

void XJDatabaseMetaData::GetTransformationIDs(XJIntArray* ids) const
{
    if (!ids)
        return;
    ids->Free();
    for (int i = 0; i < m_apTransformationInfo.GetNumItems(); ++i)
    {
        if (m_apTransformationInfo[i])
            ids->AddUnique(m_apTransformationInfo[i]->m_iID);
    }
}

void XJDatabaseMetaData::GetSetIDs(XJIntArray* ids) const
{
    if (!ids)
        return;
    ids->Free();
    const int n = m_apSetInfo.GetNumItems();
    // Meant as a reservation: the loop below appends, so SetSize has to leave the item count at
    // zero.
    if (n > 0)
        ids->SetSize(n);
    for (int i = 0; i < n; ++i)
    {
        if (m_apSetInfo[i])
            ids->Add(m_apSetInfo[i]->m_iID);
    }
}

int XJDatabaseMetaData::GetNumStates() const
{
    int n = 0;
    for (int i = 0; i < m_apStateInfo.GetNumItems(); ++i)
    {
        if (m_apStateInfo[i] && !m_apStateInfo[i]->m_bGroup)
            ++n;
    }
    return n;
}

int XJDatabaseMetaData::GetNumScalarResults() const
{
    return XJDataMetaDataImpl::CountResults(m_apScalarInfo);
}

int XJDatabaseMetaData::GetNumVectorResults() const
{
    return XJDataMetaDataImpl::CountResults(m_apVectorInfo);
}

int XJDatabaseMetaData::GetNumDisplacementResults() const
{
    return XJDataMetaDataImpl::CountResults(m_apDisplacementInfo);
}

int XJDatabaseMetaData::GetNumVisibilityResults() const
{
    return XJDataMetaDataImpl::CountResults(m_apVisibilityResultInfo);
}

int XJDatabaseMetaData::GetNumTensorResults() const
{
    return XJDataMetaDataImpl::CountResults(m_apTensorInfo);
}

int XJDatabaseMetaData::GetNumElementResults() const
{
    return XJDataMetaDataImpl::CountResults(m_apElementResultInfo);
}

void XJDatabaseMetaData::GetScalarResultKeys(XJResultIDArray& keys) const
{
    XJDataMetaDataImpl::CollectResultKeys(m_apScalarInfo, keys);
}

void XJDatabaseMetaData::GetVectorResultKeys(XJResultIDArray& keys) const
{
    XJDataMetaDataImpl::CollectResultKeys(m_apVectorInfo, keys);
}

void XJDatabaseMetaData::GetDisplacementResultKeys(XJResultIDArray& keys) const
{
    XJDataMetaDataImpl::CollectResultKeys(m_apDisplacementInfo, keys);
}

// Several records may carry the same geometry ID, so one that has the geometry but lacks the part
// does not end the search. The record found stays owned by its list.
const XJDataFEMPartInfo* XJDatabaseMetaData::FindPartInfo(const XJPartKey& key) const
{
    for (int g = 0; g < m_apFEMGeometryInfo.GetNumItems(); ++g)
    {
        const XJDataFEMGeometryInfo* geometry = m_apFEMGeometryInfo[g];
        if (!geometry || !geometry->HasID(key.geometryID))
            continue;
        const XJDataFEMPartInfo* part = geometry->m_apPartInfo.FindByID(key.partID);
        if (part)
            return part;
    }
    return nullptr;
}

// The cast to const selects the const overload; without it this method would call itself without
// end. Dropping const from the result is allowed because this object is not const.
XJDataFEMPartInfo* XJDatabaseMetaData::FindPartInfo(const XJPartKey& key)
{
    return const_cast<XJDataFEMPartInfo*>(
        static_cast<const XJDatabaseMetaData*>(this)->FindPartInfo(key));
}

// First collects the accepted positions, then climbs the parent IDs to find the groups above them.
// Take position 0 as group 10, 1 as group 5 under 10, and 2 and 3 as results 7 and 8 under 5.
// Without a filter but with groups the answer is 2, 3, 1, 0; with filter {8} it is 3, 1, 0.
void XJDatabaseMetaData::GetResultInfoIndices(const XJDataResultInfoINPArray& list,
                                              bool withGroups, XJIntArray* positions,
                                              const XJIntArray* filter)
{
    if (!positions)
        return;
    const int count = list.GetNumItems();
    // A null filter accepts all results, an empty one accepts nothing, and then no groups are
    // added either.
    if (count == 0 || (filter && filter->GetNumItems() == 0))
    {
        positions->Free();
        return;
    }

    XJIntArray groups; // positions of group entries that may sit above results
    if (!filter)
    {
        positions->SetSize(count);
        for (int i = 0; i < count; ++i)
        {
            const XJDataResultInfo* info = list[i];
            if (!info)
                continue;
            if (!info->m_bGroup)
                positions->Add(i);
            else if (withGroups)
                groups.Add(i);
        }
    }
    else
    {
        positions->SetSize(filter->GetNumItems());
        // positions has been resized by now and filter is still to be read, so the caller must not
        // pass one array as both.
        XJIntArrayLookup lookup(*filter);
        lookup.Build();
        for (int i = 0; i < count; ++i)
        {
            const XJDataResultInfo* info = list[i];
            if (!info)
                continue;
            // A group named by the filter counts as an accepted entry and is kept out of groups,
            // so the last loop cannot add it a second time.
            if (lookup.FindIndex(info->m_iID) >= 0)
                positions->Add(i);
            else if (withGroups && info->m_bGroup)
                groups.Add(i);
        }
    }

    if (!withGroups || groups.GetNumItems() == 0)
        return;

    // Climb from every entry to the top of its group chain; a parent met
    // before has had its own chain climbed already.
    XJIntArray visited;
    const int numPositions = positions->GetNumItems();
    for (int k = 0; k < numPositions; ++k)
    {
        const XJDataResultInfo* info = list[(*positions)[k]];
        while (info->m_iParentID != -1)
        {
            bool added = false;
            // The sorted insert gives the ascending order of the appended groups. Stopping at a
            // known parent also ends a cycle: with 3 under 4 and 4 under 3, the climb halts when
            // it meets the first parent again.
            visited.AddSorted(info->m_iParentID, &added);
            if (!added)
                break;
            // Searching only the candidate positions keeps a result that shares the group's ID
            // from being taken for the parent.
            const int g = list.FindIndexByID(info->m_iParentID, &groups);
            if (g < 0)
                break;
            info = list[g];
        }
    }
    for (int k = 0; k < visited.GetNumItems(); ++k)
    {
        // visited can hold IDs that match no candidate, such as a parent missing from the list or
        // one already accepted through the filter; those are passed over here.
        const int g = list.FindIndexByID(visited[k], &groups);
        if (g >= 0)
            positions->Add(g);
    }
}

// Prints the record lists only; analysis type, titles and the feature flag do not appear.
void XJDatabaseMetaData::Dump()
{
    XJTracePrint(">>XJDatabaseMetaData");
    XJTracePrint(">>------------------------------------");
    using XJDataMetaDataImpl::DumpList;
    DumpList("\n#### Dumping m_apFEMModelInfo", m_apFEMModelInfo);
    DumpList("\n\n#### Dumping m_apStateInfo", m_apStateInfo);
    DumpList("\n\n#### Dumping m_apFEMGeometryInfo", m_apFEMGeometryInfo);
    DumpList("\n\n#### Dumping m_apScalarInfo", m_apScalarInfo);
    DumpList("\n\n#### Dumping m_apVectorInfo", m_apVectorInfo);
    DumpList("\n\n#### Dumping m_apDisplacementInfo", m_apDisplacementInfo);
    DumpList("\n\n#### Dumping m_apTransformationInfo", m_apTransformationInfo);
    DumpList("\n\n#### Dumping m_apVisibilityResultInfo", m_apVisibilityResultInfo);
    DumpList("\n\n#### Dumping m_apTensorInfo", m_apTensorInfo);
    DumpList("\n\n#### Dumping m_apElementResultInfo", m_apElementResultInfo);
    DumpList("\n\n#### Dumping m_apSetInfo", m_apSetInfo);
    DumpList("\n\n#### Dumping m_apResultSectionInfo", m_apResultSectionInfo);
    DumpList("\n\n#### Dumping m_apElementPropertyInfo", m_apElementPropertyInfo);
}
