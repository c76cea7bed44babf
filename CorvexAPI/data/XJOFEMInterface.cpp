// Construction, opening and the metadata of the FEM interface: the engine
// IDs of models, geometries, parts, states and results.
#include "XJOFEMInterface.h"

#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJOFEMReader.h"
#include "XJOInfoHandler.h"

#include <new>

#ifndef XJ_FEMI_LOCATION
// Errors of the interface carry its designed source name, whichever file of
// the interface raised them.
#define XJ_FEMI_LOCATION(method) XJMakeErrorLocation("XJODataInterfaceFEM.cpp", method, __LINE__)
#endif

namespace XJFEMInterfaceMeta
{
// The first position of a value, -1 for none or a negative value.
int FirstPosition(const XJIntArray& list, int value)
{
    return value >= 0 ? list.Find(value) : -1;
}
} // namespace XJFEMInterfaceMeta

XJDataFEMInterface::XJDataFEMInterface(XJFEMReader* reader, int kindID,
                                       XJCorvexAPIInstance* instance)
    : XJDataInterface(kindID, instance), m_pReader(reader), m_pReaderInfo(nullptr),
      m_pReaderMetaData(nullptr), m_bElementNodeResults(false), m_bElementFaceResults(false),
      m_bElementFaceNodeResults(false)
{
    SetClassName("XJDataFEMInterface");
    m_pReaderInfo = new (std::nothrow) XJFEMReaderInfo();
    if (!m_pReaderInfo)
    {
        SetAllocError(XJ_FEMI_LOCATION("XJDataFEMInterface::XJDataFEMInterface()"));
        return;
    }
    if (!m_pReader)
        return;
    m_pReader->SetInterface(this);
    if (!m_pReader->GetReaderInfo(m_pReaderInfo))
        TakeReaderError(XJ_FEMI_LOCATION("XJDataFEMInterface::XJDataFEMInterface()"), nullptr);
}

XJDataFEMInterface::~XJDataFEMInterface()
{
    Close();
    delete m_pReader;
    delete m_pReaderInfo;
}

bool XJDataFEMInterface::TakeReaderError(const XJString& location, const char* text)
{
    if (m_pReader && m_pReader->HasError())
    {
        if (text)
            SetErrorFromObject(location, *m_pReader, "%s", text);
        else
            SetErrorFromObject(location, *m_pReader);
        return false;
    }
    // The reader said no and left no error: still a failure, so report one.
    if (text)
        SetError(location, kErrFEMInterface, "%s", text);
    else
        SetError(location, kErrFEMInterface);
    return false;
}

XJDataInterfaceInfo XJDataFEMInterface::GetInterfaceInfo() const
{
    if (!m_pReaderInfo)
        return XJDataInterfaceInfo();
    return XJDataInterfaceInfo(m_pReaderInfo->m_sName, m_pReaderInfo->m_sDescription,
                               m_pReaderInfo->m_sFileFilter);
}

bool XJDataFEMInterface::IsKnownDatabaseType(const XJStringArray& fileNames)
{
    return m_pReader && m_pReader->IsKnownDatabaseType(fileNames);
}

XJDataInterface* XJDataFEMInterface::CreateInstance(XJCorvexAPIInstance* instance)
{
    if (!m_pReader)
        return nullptr;
    XJFEMReader* reader = m_pReader->CreateInstance();
    if (!reader)
        return nullptr;
    XJDataFEMInterface* copy = new (std::nothrow) XJDataFEMInterface(reader, m_iKindID, instance);
    if (!copy)
    {
        delete reader;
        return nullptr;
    }
    copy->CopySettings(*this);
    return copy;
}

bool XJDataFEMInterface::Open(const XJStringArray& fileNames, XJProgress* progress)
{
    if (!Close())
    {
        PushGeneralError(XJ_FEMI_LOCATION("XJDataFEMInterface::Open()"),
                         "Error closing before open");
        return false;
    }
    if (!m_pReader)
        return SetError(XJ_FEMI_LOCATION("XJDataFEMInterface::Open()"), kErrFEMInterface,
                        "Error initing reader object");
    XJProgress::SetPercent(progress, 10);
    const XJIntRange saved = XJProgress::PushRange(progress, 10, 90);
    if (!m_pReader->Init(fileNames, progress))
    {
        XJProgress::PopRange(progress, saved);
        return TakeReaderError(XJ_FEMI_LOCATION("XJDataFEMInterface::Open()"),
                               "Error initing reader object");
    }
    SetOpened();
    XJProgress::PopRange(progress, saved);
    XJProgress::SetPercent(progress, 100);
    return true;
}

bool XJDataFEMInterface::OpenWithFileType(const XJStringArray& fileNames, int fileType,
                                          XJProgress* progress)
{
    return m_pReader && m_pReader->InitWithFileType(fileNames, fileType, progress);
}

bool XJDataFEMInterface::GetReadFileNames(XJStringArray* fileNames) const
{
    return IsOpen() && m_pReader && m_pReader->GetReadFileNames(fileNames);
}

bool XJDataFEMInterface::IsFamilyMemberName(const XJString& fileName) const
{
    return IsOpen() && m_pReader && m_pReader->IsFamilyMemberName(fileName);
}

bool XJDataFEMInterface::Close()
{
    bool ok = true;
    if (m_pReader && !m_pReader->Close())
        ok = TakeReaderError(XJ_FEMI_LOCATION("XJDataFEMInterface::Close()"), nullptr);
    ClearReaderData();
    XJDataInterface::Close();
    return ok;
}

bool XJDataFEMInterface::GetProperties(XJPropertyGroupAPI* properties)
{
    return m_pReader && m_pReader->GetProperties(properties);
}

bool XJDataFEMInterface::GetInitialGeometry(const XJFEMGeometrySpec&, XJDataFEMGeometry*,
                                            XJProgress*)
{
    return SetError(XJ_FEMI_LOCATION("XJDataFEMInterface::GetInitialGeometry()"),
                    kErrNotImplemented);
}

bool XJDataFEMInterface::GetLowResGeometry(const XJFEMGeometrySpec&, XJDataFEMGeometry*,
                                           XJProgress*)
{
    return SetError(XJ_FEMI_LOCATION("XJDataFEMInterface::GetLowResGeometry()"),
                    kErrNotImplemented);
}

bool XJDataFEMInterface::IsInitialized() const
{
    return IsOpen() && m_pReader && m_pReaderInfo && m_pReaderMetaData;
}

void XJDataFEMInterface::ResetTables()
{
    m_bElementNodeResults = m_bElementFaceResults = m_bElementFaceNodeResults = false;
    m_aiResultReaderIDs.Free();
    m_aiResultDimensions.Free();
    m_aiModelOrder.Free();
    m_aiGeometryModelIDs.Free();
    m_aiGeometryKeys.Free();
}

void XJDataFEMInterface::ClearReaderData()
{
    delete m_pReaderMetaData;
    m_pReaderMetaData = nullptr;
    ResetTables();
}

// ---------------------------------------------------------------------------
// Lookups

XJFRGeometryInfo* XJDataFEMInterface::FindReaderGeometryInfo(int geometryID) const
{
    if (!m_pReaderMetaData)
        return nullptr;
    const auto& list = m_pReaderMetaData->m_apGeometryInfo;
    for (int i = 0; i < list.GetNumItems(); ++i)
    {
        if (list[i] && list[i]->m_iID == geometryID)
            return list[i];
    }
    return nullptr;
}

XJFRStateInfo* XJDataFEMInterface::FindReaderStateInfo(int stateID) const
{
    if (!m_pReaderMetaData)
        return nullptr;
    const auto& list = m_pReaderMetaData->m_apStateInfo;
    for (int i = 0; i < list.GetNumItems(); ++i)
    {
        if (list[i] && list[i]->m_iID == stateID)
            return list[i];
    }
    return nullptr;
}

XJFRResultInfo* XJDataFEMInterface::FindReaderResultInfo(int resultID) const
{
    if (!m_pReaderMetaData)
        return nullptr;
    const auto& list = m_pReaderMetaData->m_apResultInfo;
    for (int i = 0; i < list.GetNumItems(); ++i)
    {
        if (list[i] && list[i]->m_iID == resultID)
            return list[i];
    }
    return nullptr;
}

XJFRSetInfo* XJDataFEMInterface::FindReaderSetInfo(int setID) const
{
    if (!m_pReaderMetaData)
        return nullptr;
    const auto& list = m_pReaderMetaData->m_apSetInfo;
    for (int i = 0; i < list.GetNumItems(); ++i)
    {
        if (list[i] && list[i]->m_iID == setID)
            return list[i];
    }
    return nullptr;
}

void XJDataFEMInterface::GetEngineResultIDs(int readerResultID, XJIntArray* ids) const
{
    for (int i = 0; i < m_aiResultReaderIDs.GetNumItems(); ++i)
    {
        if (m_aiResultReaderIDs[i] == readerResultID)
            ids->Add(i);
    }
}

int XJDataFEMInterface::GetComponentIndex(int resultID, int readerResultID) const
{
    int component = 0;
    for (int i = 0; i < m_aiResultReaderIDs.GetNumItems(); ++i)
    {
        if (m_aiResultReaderIDs[i] != readerResultID)
            continue;
        if (i == resultID)
            return component;
        ++component;
    }
    return -1;
}

int XJDataFEMInterface::GetGeometryModelID(int geometryID) const
{
    return geometryID >= 0 && geometryID < m_aiGeometryModelIDs.GetNumItems()
               ? m_aiGeometryModelIDs[geometryID]
               : -1;
}

int XJDataFEMInterface::GetGeometryKey(int geometryID) const
{
    return geometryID >= 0 && geometryID < m_aiGeometryKeys.GetNumItems()
               ? m_aiGeometryKeys[geometryID]
               : -1;
}

int XJDataFEMInterface::FindGeometryID(int readerGeometryID, int geometryKey) const
{
    for (int i = 0; i < m_aiGeometryModelIDs.GetNumItems(); ++i)
    {
        if (m_aiGeometryModelIDs[i] == readerGeometryID && m_aiGeometryKeys[i] == geometryKey)
            return i;
    }
    return -1;
}

int XJDataFEMInterface::EncodePartID(int modelIndex, int partNumber) const
{
    return modelIndex * 1000000 + partNumber;
}

int XJDataFEMInterface::DecodePartID(int modelIndex, int partID) const
{
    return partID - modelIndex * 1000000;
}

// ---------------------------------------------------------------------------
// Metadata

bool XJDataFEMInterface::GetMetaData(XJDatabaseMetaData* metaData, XJProgress* progress)
{
    ClearReaderData();
    if (!metaData || !m_pReader)
        return SetError(XJ_FEMI_LOCATION("XJDataFEMInterface::GetMetaData()"), kErrFEMInterface);
    m_pReaderMetaData = new (std::nothrow) XJFRMetaData();
    if (!m_pReaderMetaData)
        return SetAllocError(XJ_FEMI_LOCATION("XJDataFEMInterface::GetMetaData()"));

    XJProgress::SetPercent(progress, 10);
    const XJIntRange saved = XJProgress::PushRange(progress, 10, 80);
    if (!m_pReader->GetMetaData(m_pReaderMetaData, progress))
    {
        XJProgress::PopRange(progress, saved);
        return TakeReaderError(XJ_FEMI_LOCATION("XJDataFEMInterface::GetMetaData()"), nullptr);
    }
    if (m_pReaderMetaData->m_apGeometryInfo.GetNumItems() == 0)
    {
        XJProgress::PopRange(progress, saved);
        return SetError(XJ_FEMI_LOCATION("XJDataFEMInterface::GetMetaData()"), kErrFEMInterface,
                        "No geometry meta data present");
    }
    if (m_pReaderMetaData->m_apStateInfo.GetNumItems() == 0)
    {
        XJFRStateInfo* initial = new (std::nothrow) XJFRStateInfo();
        if (!initial || m_pReaderMetaData->m_apStateInfo.Add(initial) < 0)
        {
            delete initial;
            XJProgress::PopRange(progress, saved);
            return SetAllocError(XJ_FEMI_LOCATION("XJDataFEMInterface::GetMetaData()"));
        }
        initial->m_iID = 1;
        initial->m_sName = "Initial geometry";
    }
    XJProgress::PopRange(progress, saved);
    XJProgress::SetPercent(progress, 80);

    const int type = m_pReaderMetaData->m_iAnalysisType;
    metaData->m_analysisType = type >= 0 && type <= 4 ? type : 4;
    metaData->m_sAnalysisTitle = m_pReaderMetaData->m_sAnalysisTitle;
    metaData->m_sAnalysisDescription = m_pReaderMetaData->m_sAnalysisDescription;
    metaData->m_sLoadCaseHeading = m_pReaderMetaData->m_sLoadCaseHeading;
    metaData->m_sOccurrenceHeading = m_pReaderMetaData->m_sOccurrenceHeading;

    if (!RegisterModelInfos(metaData))
        return false;
    XJProgress::SetPercent(progress, 81);
    if (!RegisterGeometryInfos(metaData))
        return false;
    XJProgress::SetPercent(progress, 85);
    if (!RegisterResults(metaData))
        return false;
    XJProgress::SetPercent(progress, 90);
    if (!RegisterStateInfos(metaData))
        return false;
    XJProgress::SetPercent(progress, 95);
    if (!RegisterSetInfos(metaData))
        return false;
    XJProgress::SetPercent(progress, 97);
    if (!RegisterResultSectionInfos(metaData))
        return false;
    XJProgress::SetPercent(progress, 98);
    if (!RegisterElementPropertyInfos(metaData))
        return false;
    XJProgress::SetPercent(progress, 100);
    return true;
}

bool XJDataFEMInterface::RegisterModelInfos(XJDatabaseMetaData* metaData)
{
    const auto& list = m_pReaderMetaData->m_apGeometryInfo;
    for (int i = 0; i < list.GetNumItems(); ++i)
    {
        if (!list[i])
            continue;
        XJDataFEMModelInfo* info = new (std::nothrow) XJDataFEMModelInfo();
        if (!info || metaData->m_apFEMModelInfo.Add(info) < 0)
        {
            delete info;
            return SetAllocError(XJ_FEMI_LOCATION("XJDataFEMInterface::GetMetaData()"));
        }
        info->m_iID = list[i]->m_iID;
        info->m_sName = list[i]->m_sName;
        info->m_bReadFromInterface = true;
    }
    return true;
}

bool XJDataFEMInterface::RegisterGeometryInfos(XJDatabaseMetaData* metaData)
{
    const auto& geometries = m_pReaderMetaData->m_apGeometryInfo;
    const auto& states = m_pReaderMetaData->m_apStateInfo;
    for (int i = 0; i < geometries.GetNumItems(); ++i)
    {
        const XJFRGeometryInfo* geometry = geometries[i];
        if (!geometry)
            continue;
        const int g = geometry->m_iID;
        XJIntArray noted;
        for (int s = 0; s < states.GetNumItems(); ++s)
        {
            const XJFRStateInfo* state = states[s];
            if (!state || !state->m_paiGeometryIDs || !state->m_paiGeometryKeys)
                continue;
            const int at = state->m_paiGeometryIDs->Find(g);
            // The key list is the reader's: a position it does not reach has no key.
            if (at < 0 || at >= state->m_paiGeometryKeys->GetNumItems())
                continue;
            const int key = (*state->m_paiGeometryKeys)[at];
            if (FindGeometryID(g, key) >= 0)
                continue;
            noted.Add(m_aiGeometryModelIDs.GetNumItems());
            m_aiGeometryModelIDs.Add(g);
            m_aiGeometryKeys.Add(key);
        }
        if (noted.GetNumItems() == 0 && FindGeometryID(g, -1) < 0)
        {
            noted.Add(m_aiGeometryModelIDs.GetNumItems());
            m_aiGeometryModelIDs.Add(g);
            m_aiGeometryKeys.Add(-1);
        }
        m_aiModelOrder.Add(g);

        XJDataFEMGeometryInfo* info = new (std::nothrow) XJDataFEMGeometryInfo();
        if (!info)
            return SetAllocError(XJ_FEMI_LOCATION("XJDataFEMInterface::GetMetaData()"));
        info->m_aiIDs = noted;
        info->m_sName.SetFormat("FEMReader GeoID: %d", g);
        if (!BuildGeometryPartInfo(info, *geometry))
        {
            delete info;
            return false;
        }
        if (metaData->m_apFEMGeometryInfo.Add(info) < 0)
        {
            delete info;
            return SetAllocError(XJ_FEMI_LOCATION("XJDataFEMInterface::GetMetaData()"));
        }
    }
    return true;
}

bool XJDataFEMInterface::BuildGeometryPartInfo(XJDataFEMGeometryInfo* info,
                                               const XJFRGeometryInfo& geometry)
{
    const int g = geometry.m_iID;
    const int m = GetModelIndex(g);
    const auto& properties = m_pReaderMetaData->m_apElementPropertyInfo;
    int n = 0;
    for (int k = 0; k < geometry.m_apGroupInfo.GetNumItems(); ++k)
    {
        const XJFRGroupInfo* group = geometry.m_apGroupInfo[k];
        if (!group)
            continue;
        const int by = group->m_iGroupByIndex;
        if (by < 0)
        {
            XJDataFEMPartInfo* part = new (std::nothrow) XJDataFEMPartInfo();
            if (!part || info->m_apPartInfo.Add(part) < 0)
            {
                delete part;
                return SetAllocError(
                    XJ_FEMI_LOCATION("XJDataFEMInterface::BuildGeometryPartInfo()"));
            }
            part->m_iID = EncodePartID(m, n);
            part->m_sName = group->m_sName;
            part->m_sDescription = group->m_sDescription;
            ++n;
            continue;
        }
        if (by >= properties.GetNumItems() || !properties[by])
            return SetError(XJ_FEMI_LOCATION("XJDataFEMInterface::BuildGeometryPartInfo()"),
                            kErrInconsistentData,
                            "Group specifies group by index that does not exist. GeoID:%d, "
                            "GroupID:%d, GroupByIndex:%d (num available: %d).",
                            g, group->m_iID, by, properties.GetNumItems());
        const XJFRElementPropertyInfo* property = properties[by];
        const int numNames = property->m_apNames.GetNumItems();
        if (numNames == 0)
            return SetError(XJ_FEMI_LOCATION("XJDataFEMInterface::BuildGeometryPartInfo()"),
                            kErrInconsistentData,
                            "Group specifies group by index to an element property info without "
                            "any property names. GeoID:%d, GroupID:%d, Element property: %s",
                            g, group->m_iID, ~property->m_sName);
        for (int j = 0; j < numNames; ++j)
        {
            const XJFRElementPropertyName* name = property->m_apNames[j];
            XJDataFEMPartInfo* part = new (std::nothrow) XJDataFEMPartInfo();
            if (!part || info->m_apPartInfo.Add(part) < 0)
            {
                delete part;
                return SetAllocError(
                    XJ_FEMI_LOCATION("XJDataFEMInterface::BuildGeometryPartInfo()"));
            }
            part->m_iID = EncodePartID(m, n + j);
            if (name)
            {
                part->m_sName = name->m_sName;
                part->m_sDescription.SetFormat("PropID: %d. Group: %s", name->m_iID,
                                               ~property->m_sName);
            }
        }
        n += numNames;
    }
    return true;
}

bool XJDataFEMInterface::RegisterStateInfos(XJDatabaseMetaData* metaData)
{
    const auto& states = m_pReaderMetaData->m_apStateInfo;
    for (int i = 0; i < states.GetNumItems(); ++i)
    {
        const XJFRStateInfo* state = states[i];
        if (!state)
            continue;
        XJDataStateInfo* info = new (std::nothrow) XJDataStateInfo();
        if (!info)
            return SetAllocError(XJ_FEMI_LOCATION("XJDataFEMInterface::GetMetaData()"));
        info->m_iID = state->m_iID;
        info->m_iParentID = state->m_iParentID;
        info->m_bGroup = state->m_bGroup;
        info->m_sName = state->m_sName;
        info->m_fReferenceValue = state->m_fReferenceValue;
        switch (state->m_iReferenceType)
        {
        case 1:
            info->m_refType = 0;
            break;
        case 2:
            info->m_refType = 1;
            break;
        case 3:
            info->m_refType = 2;
            break;
        default:
            info->m_refType = 3;
            break;
        }
        if (state->m_paiResultIDs)
        {
            XJIntArray ids;
            for (int r = 0; r < state->m_paiResultIDs->GetNumItems(); ++r)
                GetEngineResultIDs((*state->m_paiResultIDs)[r], &ids);
            info->SetResultIDs(*metaData, &ids);
        }
        if (state->m_paiGeometryIDs && state->m_paiGeometryKeys &&
            state->m_paiGeometryIDs->GetNumItems() > 0 &&
            state->m_paiGeometryKeys->GetNumItems() > 0)
        {
            const int n =
                state->m_paiGeometryIDs->GetNumItems() < state->m_paiGeometryKeys->GetNumItems()
                    ? state->m_paiGeometryIDs->GetNumItems()
                    : state->m_paiGeometryKeys->GetNumItems();
            for (int k = 0; k < n; ++k)
            {
                const int g = (*state->m_paiGeometryIDs)[k];
                info->m_aiModelIDs.Add(g);
                info->m_aiGeometryIDs.Add(FindGeometryID(g, (*state->m_paiGeometryKeys)[k]));
            }
        }
        if (metaData->m_apStateInfo.Add(info) < 0)
        {
            delete info;
            return SetAllocError(XJ_FEMI_LOCATION("XJDataFEMInterface::GetMetaData()"));
        }
    }
    return true;
}

bool XJDataFEMInterface::RegisterSetInfos(XJDatabaseMetaData* metaData)
{
    const auto& sets = m_pReaderMetaData->m_apSetInfo;
    for (int i = 0; i < sets.GetNumItems(); ++i)
    {
        if (!sets[i])
            continue;
        XJDataSetInfo* info = new (std::nothrow) XJDataSetInfo();
        if (!info || metaData->m_apSetInfo.Add(info) < 0)
        {
            delete info;
            return SetAllocError(XJ_FEMI_LOCATION("XJDataFEMInterface::GetMetaData()"));
        }
        info->m_iID = sets[i]->m_iID;
        info->m_sName = sets[i]->m_sName;
        info->m_sDescription = sets[i]->m_sDescription;
        info->m_type = sets[i]->m_iType;
        info->m_iNumItems = sets[i]->m_iNumItems;
    }
    return true;
}

bool XJDataFEMInterface::RegisterResultSectionInfos(XJDatabaseMetaData* metaData)
{
    const auto& sections = m_pReaderMetaData->m_apResultSectionInfo;
    for (int i = 0; i < sections.GetNumItems(); ++i)
    {
        if (!sections[i])
            continue;
        XJDataResultSectionInfo* info = new (std::nothrow) XJDataResultSectionInfo();
        if (!info || metaData->m_apResultSectionInfo.Add(info) < 0)
        {
            delete info;
            return SetAllocError(XJ_FEMI_LOCATION("XJDataFEMInterface::GetMetaData()"));
        }
        info->m_iID = sections[i]->m_iID;
        info->m_sName = sections[i]->m_sName;
    }
    return true;
}

bool XJDataFEMInterface::RegisterElementPropertyInfos(XJDatabaseMetaData* metaData)
{
    const auto& properties = m_pReaderMetaData->m_apElementPropertyInfo;
    for (int i = 0; i < properties.GetNumItems(); ++i)
    {
        const XJFRElementPropertyInfo* property = properties[i];
        if (!property)
            continue;
        XJDataElementPropertyInfo* info = new (std::nothrow) XJDataElementPropertyInfo();
        if (!info || metaData->m_apElementPropertyInfo.Add(info) < 0)
        {
            delete info;
            return SetAllocError(XJ_FEMI_LOCATION("XJDataFEMInterface::GetMetaData()"));
        }
        info->m_iIndex = property->m_iIndex;
        info->m_sName = property->m_sName;
        for (int j = 0; j < property->m_apNames.GetNumItems(); ++j)
        {
            const XJFRElementPropertyName* name = property->m_apNames[j];
            if (!name)
                continue;
            XJDataElementPropertyName* entry = new (std::nothrow) XJDataElementPropertyName();
            if (!entry || info->m_apPropertyNames.Add(entry) < 0)
            {
                delete entry;
                return SetAllocError(XJ_FEMI_LOCATION("XJDataFEMInterface::GetMetaData()"));
            }
            entry->m_iID = name->m_iID < 0 ? 999999 : name->m_iID;
            entry->m_sName = name->m_sName;
        }
    }
    return true;
}
