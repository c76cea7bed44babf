// Result registration: one reader result becomes its components, derived
// scalars, vector, displacement and tensor, each an engine result ID of its
// own whose position among the engine IDs of the reader result is the
// component the getters derive it from.
#include "XJOFEMInterface.h"

#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJOFEMReader.h"

#include <new>

#ifndef XJ_FEMI_LOCATION
#define XJ_FEMI_LOCATION(method) XJMakeErrorLocation("XJODataInterfaceFEM.cpp", method, __LINE__)
#endif

namespace XJFEMInterfaceRegistration
{
// The table order is the order in which engine IDs are handed out, so entry c must name raw
// component c of the block. Reordering it would label one component with the name of another.
const char* const kVectorNames[] = {"X", "Y", "Z", "RX", "RY", "RZ"};
// Entries 0 to 2 are the raw components. GetComponentValue() turns position 3 into von Mises and
// positions 4 and 5 into principal values 0 and 1, so this order and that arithmetic have to
// change together.
const char* const kTensor2DScalars[] = {"XX",           "YY", "XY", "vonMises", "1st Principal",
                                        "2nd Principal"};
// Same scheme for six components: 0 to 5 raw, 6 von Mises, 7 to 9 the principal values 0 to 2. The
// raw part of this order is also the layout ExtractTensorValues() writes.
const char* const kTensor3DScalars[] = {
    "XX",           "YY", "ZZ", "XY", "YZ", "ZX", "vonMises", "1st Principal", "2nd Principal",
    "3rd Principal"};
const char* const kPrincipalVectors[] = {"1st Principal", "2nd Principal", "3rd Principal"};

// Picks the list by the result type that CreateResultInfo() stored. An unlisted type gives null,
// which AppendInfo() handles as a failed registration.
XJDataResultInfoINPArray* ListOfType(XJDatabaseMetaData* metaData, int resultType)
{
    switch (resultType)
    {
    case 0:
        return &metaData->m_apScalarInfo;
    case 1:
        return &metaData->m_apVectorInfo;
    case 2:
        return &metaData->m_apDisplacementInfo;
    case 3:
        return &metaData->m_apVisibilityResultInfo;
    case 4:
        return &metaData->m_apTensorInfo;
    default:
        return nullptr;
    }
}
} // namespace XJFEMInterfaceRegistration

// Takes ownership of info in every case: the list has it on success, and it is deleted on failure.
// A null info is accepted and reported as an allocation error, which lets callers pass the outcome
// of CreateResultInfo() straight in. The engine ID is not taken back here, so a caller has to stop
// registering after a false return.
bool XJDataFEMInterface::AppendInfo(XJDataResultInfo* info, XJDatabaseMetaData* metaData)
{
    XJDataResultInfoINPArray* list =
        info ? XJFEMInterfaceRegistration::ListOfType(metaData, info->m_resultType) : nullptr;
    if (!list || list->Add(info) < 0)
    {
        delete info;
        return SetAllocError(XJ_FEMI_LOCATION("XJDataFEMInterface::RegisterResults()"));
    }
    return true;
}

// Groups are registered before any result because CreateResultInfo() looks up the parent's engine
// ID in m_aiResultReaderIDs, and a group not yet entered there could not be found.
bool XJDataFEMInterface::RegisterResults(XJDatabaseMetaData* metaData)
{
    // A registration that could not be completed fails the metadata: the
    // engine IDs after it would no longer match their infos.
    bool ok = RegisterResultGroupings(metaData);
    if (m_pReaderInfo)
    {
        m_bElementNodeResults = m_bElementNodeResults || m_pReaderInfo->m_bElementNodeResults;
        m_bElementFaceResults = m_bElementFaceResults || m_pReaderInfo->m_bElementFaceResults;
        m_bElementFaceNodeResults =
            m_bElementFaceNodeResults || m_pReaderInfo->m_bElementFaceNodeResults;
    }
    // This is a reference to the reader's own list, which RegisterResultGroupings() may just have
    // extended. The groups it appended are passed over by the m_bGroup test below.
    const auto& records = m_pReaderMetaData->m_apResultInfo;
    for (int i = 0; ok && i < records.GetNumItems(); ++i)
    {
        const XJFRResultInfo* record = records[i];
        if (!record || record->m_bGroup)
            continue;
        // The flags are raised from the records as well, so a mapping in use counts even when the
        // reader info did not announce it.
        if (record->m_iMapping == 3)
            m_bElementNodeResults = true;
        else if (record->m_iMapping == 4)
            m_bElementFaceResults = true;
        else if (record->m_iMapping == 5)
            m_bElementFaceNodeResults = true;
        switch (record->m_iKind)
        {
        case 1:
            ok = RegisterScalarResult(*record, metaData);
            break;
        case 2:
            ok = RegisterVectorResult(*record, metaData);
            break;
        case 3:
            ok = RegisterDisplacementResult(*record, metaData);
            break;
        case 4:
            ok = RegisterTensorResult(*record, metaData);
            break;
        case 5:
            ok = RegisterTensorResultNoVonMises(*record, metaData);
            break;
        case 6:
            ok = RegisterTransformationResult(*record, &metaData->m_apTransformationInfo);
            break;
        case 7:
            ok = RegisterVisibilityResult(*record, metaData);
            break;
        default:
            ok = RegisterComponentResults(*record, metaData);
            break;
        }
    }
    return ok;
}

// Works in two passes: first every group gets its engine ID, then the infos are built. A group may
// therefore come before its parent in the reader's list and still resolve m_iParentID to an engine
// ID.
bool XJDataFEMInterface::RegisterResultGroupings(XJDatabaseMetaData* metaData)
{
    XJFRList<XJFRResultInfo>& records = m_pReaderMetaData->m_apResultInfo;
    const int count = records.GetNumItems();
    if (count == 0)
        return true;
    // Ends up one above the highest reader ID. With IDs 3, 7, 5 it goes 4, 8, 8, so the first
    // created group gets 8. A group sharing an ID with a result would mix up the lookups in
    // m_aiResultReaderIDs.
    int next = -1;
    for (int i = 0; i < count; ++i)
    {
        if (records[i] && records[i]->m_iID >= next)
            next = records[i]->m_iID + 1;
    }
    XJOArray<XJFRResultInfo*> groups;
    for (int i = 0; i < count; ++i)
    {
        if (!records[i] || !records[i]->m_bGroup)
            continue;
        if (!m_aiResultReaderIDs.Add(records[i]->m_iID) || !m_aiResultDimensions.Add(0) ||
            !groups.SetAt(groups.GetNumItems(), records[i]))
            return SetAllocError(XJ_FEMI_LOCATION("XJDataFEMInterface::RegisterResultGroupings()"));
    }
    // Only a reader that delivers no group at all gets groups made for it, one for each record of
    // several components. The loop runs to the count taken before the additions, so it does not
    // visit the new groups.
    if (groups.GetNumItems() == 0)
    {
        for (int i = 0; i < count; ++i)
        {
            XJFRResultInfo* record = records[i];
            if (!record || record->m_iNumComponents <= 1)
                continue;
            XJFRResultInfo* group = new (std::nothrow) XJFRResultInfo();
            // Once Add() succeeds the reader's list holds the group, so the later error return
            // must not delete it.
            if (!group || records.Add(group) < 0)
            {
                delete group;
                return SetAllocError(
                    XJ_FEMI_LOCATION("XJDataFEMInterface::RegisterResultGroupings()"));
            }
            group->m_iID = next;
            group->m_sName = record->m_sName;
            group->m_bGroup = true;
            record->m_iParentID = next;
            if (!m_aiResultReaderIDs.Add(next) || !m_aiResultDimensions.Add(0) ||
                !groups.SetAt(groups.GetNumItems(), group))
                return SetAllocError(
                    XJ_FEMI_LOCATION("XJDataFEMInterface::RegisterResultGroupings()"));
            ++next;
        }
    }
    // A group is entered under the same engine ID in each of these four lists, with a separate
    // info object per list because each list keeps its own. Visibility results and transformations
    // get no group entries.
    XJDataResultInfoINPArray* lists[4] = {&metaData->m_apScalarInfo, &metaData->m_apVectorInfo,
                                          &metaData->m_apDisplacementInfo,
                                          &metaData->m_apTensorInfo};
    for (int i = 0; i < groups.GetNumItems(); ++i)
    {
        const XJFRResultInfo* group = groups[i];
        const int id = m_aiResultReaderIDs.Find(group->m_iID);
        const int parent =
            group->m_iParentID >= 0 ? m_aiResultReaderIDs.Find(group->m_iParentID) : -1;
        for (XJDataResultInfoINPArray* list : lists)
        {
            XJDataResultInfo* info = new (std::nothrow) XJDataResultInfo();
            if (!info || list->Add(info) < 0)
            {
                delete info;
                return SetAllocError(
                    XJ_FEMI_LOCATION("XJDataFEMInterface::RegisterResultGroupings()"));
            }
            info->m_iID = id;
            info->m_iParentID = parent;
            info->m_sName.SetFormat("%s", ~group->m_sName);
            info->m_bGroup = true;
        }
    }
    return true;
}

// Assigns the next engine ID, which is the index of the new entry in m_aiResultReaderIDs. The
// order of calls for one record therefore decides which component each ID stands for. The caller
// owns the returned info; on null both ID arrays are as long as before.
XJDataResultInfo* XJDataFEMInterface::CreateResultInfo(const XJFRResultInfo& record, int resultType,
                                                       const char* componentName)
{
    XJDataResultInfo* info = new (std::nothrow) XJDataResultInfo();
    if (!info)
        return nullptr;
    const int id = m_aiResultReaderIDs.GetNumItems();
    if (!m_aiResultReaderIDs.Add(record.m_iID))
    {
        delete info;
        return nullptr;
    }
    // Scalars are entered with dimension 1, every other type with 3. If this fails the reader ID
    // is taken out again, since both arrays are indexed by engine ID and must keep equal length.
    if (!m_aiResultDimensions.Add(resultType == 0 ? 1 : 3))
    {
        m_aiResultReaderIDs.Remove(id, 1);
        delete info;
        return nullptr;
    }
    info->m_iID = id;
    info->m_iParentID = record.m_iParentID >= 0 ? m_aiResultReaderIDs.Find(record.m_iParentID) : -1;
    // A null or blank component name leaves the record's name alone; otherwise it goes in front,
    // so "X" and "Velocity" give "X Velocity".
    XJString component(componentName ? componentName : "");
    if (component.IsBlank())
        info->m_sName = record.m_sName;
    else
        info->m_sName.SetFormat("%s %s", ~component, ~record.m_sName);
    info->m_sUnit = record.m_sUnit;
    info->m_resultType = resultType;
    info->m_bGroup = false;
    // Mappings outside 1 to 5 become 99, the same replacement the getters make for their part
    // results.
    info->m_mappingType = record.m_iMapping >= 1 && record.m_iMapping <= 5 ? record.m_iMapping : 99;
    // 255 means the reader left the choice open, and then only displacements (type 2) load by
    // default. Any other value decides by being zero or not.
    info->m_bLoadDefault =
        record.m_uLoadDefault != 255 ? record.m_uLoadDefault != 0 : resultType == 2;
    if (record.m_paiSectionIDs)
        info->m_aiResultSectionIDs = *record.m_paiSectionIDs;
    if (record.m_paiModelIDs)
        info->m_aiModelIDs = *record.m_paiModelIDs;
    return info;
}

bool XJDataFEMInterface::RegisterScalarResult(const XJFRResultInfo& record,
                                              XJDatabaseMetaData* metaData)
{
    return AppendInfo(CreateResultInfo(record, 0, nullptr), metaData);
}

// With three components the positions are X, Y, Z at 0 to 2, the length "All" at 3 and the vector
// at 4; with six, "All" is at 6 and the vector at 7. "All" has to follow the components directly,
// because GetComponentValue() computes the length for positions from the component count on.
bool XJDataFEMInterface::RegisterVectorResult(const XJFRResultInfo& record,
                                              XJDatabaseMetaData* metaData)
{
    if (!record.m_bNoComponents)
    {
        const int n = record.m_iNumComponents == 6 ? 6 : 3;
        for (int c = 0; c < n; ++c)
        {
            if (!AppendInfo(
                    CreateResultInfo(record, 0, XJFEMInterfaceRegistration::kVectorNames[c]),
                    metaData))
                return false;
        }
        if (!AppendInfo(CreateResultInfo(record, 0, "All"), metaData))
            return false;
    }
    return AppendInfo(CreateResultInfo(record, 1, nullptr), metaData);
}

// The displacement comes after the components, length and vector, so their positions are the same
// as for a plain vector. Without components only the displacement itself is registered.
bool XJDataFEMInterface::RegisterDisplacementResult(const XJFRResultInfo& record,
                                                    XJDatabaseMetaData* metaData)
{
    if (!record.m_bNoComponents && !RegisterVectorResult(record, metaData))
        return false;
    return AppendInfo(CreateResultInfo(record, 2, nullptr), metaData);
}

bool XJDataFEMInterface::RegisterTensorInfos(const XJFRResultInfo& record,
                                             XJDatabaseMetaData* metaData, bool vonMises)
{
    const bool planar = record.m_iNumComponents == 3;
    const char* const* scalars = planar ? XJFEMInterfaceRegistration::kTensor2DScalars
                                        : XJFEMInterfaceRegistration::kTensor3DScalars;
    const int numScalars = planar ? 6 : 10;
    const int vonMisesAt = planar ? 3 : 6;
    for (int s = 0; s < numScalars; ++s)
    {
        // Leaving out von Mises uses up no engine ID, so everything behind it moves down by one.
        // For six components the principal vectors then sit at 9 to 11 instead of 10 to 12, which
        // the extraction corrects for kind 5.
        if (s == vonMisesAt && !vonMises)
            continue;
        if (!AppendInfo(CreateResultInfo(record, 0, scalars[s]), metaData))
            return false;
    }
    for (int v = 0; v < (planar ? 2 : 3); ++v)
    {
        if (!AppendInfo(
                CreateResultInfo(record, 1, XJFEMInterfaceRegistration::kPrincipalVectors[v]),
                metaData))
            return false;
    }
    return AppendInfo(CreateResultInfo(record, 4, nullptr), metaData);
}

bool XJDataFEMInterface::RegisterTensorResult(const XJFRResultInfo& record,
                                              XJDatabaseMetaData* metaData)
{
    return RegisterTensorInfos(record, metaData, true);
}

bool XJDataFEMInterface::RegisterTensorResultNoVonMises(const XJFRResultInfo& record,
                                                        XJDatabaseMetaData* metaData)
{
    return RegisterTensorInfos(record, metaData, false);
}

bool XJDataFEMInterface::RegisterTransformationResult(const XJFRResultInfo& record,
                                                      XJDataTransformationInfoINPArray* list)
{
    XJDataTransformationInfo* info = new (std::nothrow) XJDataTransformationInfo();
    if (!info)
        return SetAllocError(
            XJ_FEMI_LOCATION("XJDataFEMInterface::RegisterTransformationResult()"));
    const int id = m_aiResultReaderIDs.GetNumItems();
    // The list comes last in this chain, so whenever the branch is entered the info is in no list
    // and can be deleted.
    if (!m_aiResultReaderIDs.Add(record.m_iID) || !m_aiResultDimensions.Add(0) ||
        list->Add(info) < 0)
    {
        delete info;
        return SetAllocError(
            XJ_FEMI_LOCATION("XJDataFEMInterface::RegisterTransformationResult()"));
    }
    info->m_iID = id;
    info->m_sName = record.m_sName;
    // Unlike other results, a transformation loads by default when the reader leaves the choice
    // open.
    info->m_bLoadDefault = record.m_uLoadDefault != 255 ? record.m_uLoadDefault != 0 : true;
    if (record.m_paiModelIDs)
        info->m_aiModelIDs = *record.m_paiModelIDs;
    return true;
}

bool XJDataFEMInterface::RegisterVisibilityResult(const XJFRResultInfo& record,
                                                  XJDatabaseMetaData* metaData)
{
    return AppendInfo(CreateResultInfo(record, 3, nullptr), metaData);
}

// Every component becomes a scalar named by its number from 1, so "2" is position 1 and reads raw
// component 1. A single component keeps the plain record name, and a count of zero registers
// nothing and still succeeds.
bool XJDataFEMInterface::RegisterComponentResults(const XJFRResultInfo& record,
                                                  XJDatabaseMetaData* metaData)
{
    if (record.m_iNumComponents == 1)
        return AppendInfo(CreateResultInfo(record, 0, nullptr), metaData);
    for (int c = 1; c <= record.m_iNumComponents; ++c)
    {
        const XJString name = XJString::Format("%d", c);
        if (!AppendInfo(CreateResultInfo(record, 0, ~name), metaData))
            return false;
    }
    return true;
}
