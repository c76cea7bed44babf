#include "XJODataMetaInfo.h"

#include "XJODataMetaData.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOTrace.h"

#include <climits>
#include <new>

namespace XJDataMetaInfoImpl
{
const char* const kSourceFile = "XJODataMetaData";

void DeleteAttributes(XJFrameSetPartAttributes* attributes) { delete attributes; }

XJFrameSetPartAttributes* CloneAttributes(const XJFrameSetPartAttributes& source)
{
    XJFrameSetPartAttributes* copy = new (std::nothrow) XJFrameSetPartAttributes;
    if (copy)
        copy->CopyFrom(source);
    return copy;
}

// The state's own list becomes a copy of ids, or goes away for null.
bool SetIDList(XJIntArray*& own, const XJIntArray* ids, const char* location)
{
    if (!ids)
    {
        delete own;
        own = nullptr;
        return true;
    }
    if (own == ids)
        return true;
    if (!own)
    {
        own = new (std::nothrow) XJIntArray;
        if (!own)
            return XJAllocationError(location, kSourceFile, __LINE__);
    }
    *own = *ids;
    return true;
}

XJString JoinInts(const XJIntArray& values)
{
    XJString text;
    for (int i = 0; i < values.GetNumItems(); ++i)
    {
        if (i > 0)
            text += ", ";
        text += values[i];
    }
    return text;
}
} // namespace XJDataMetaInfoImpl

// ---------------------------------------------------------------------------
XJDataFEMModelInfo::XJDataFEMModelInfo()
    : XJObject("XJDataFEMModelInfo"), m_iID(-1), m_bReadFromInterface(false)
{
}

XJDataFEMModelInfo::XJDataFEMModelInfo(const XJDataFEMModelInfo& other)
    : XJObject("XJDataFEMModelInfo"), m_iID(other.m_iID), m_sName(other.m_sName),
      m_bReadFromInterface(other.m_bReadFromInterface)
{
}

XJDataFEMModelInfo& XJDataFEMModelInfo::operator=(const XJDataFEMModelInfo& other)
{
    m_iID = other.m_iID;
    m_sName = other.m_sName;
    m_bReadFromInterface = other.m_bReadFromInterface;
    return *this;
}

void XJDataFEMModelInfo::Dump()
{
    XJTracePrint(">>XJDataFEMModelInfo");
    XJTracePrint("  m_iID:                %d", m_iID);
    XJTracePrint("  m_sName:              %s", ~m_sName);
    XJTracePrint("  m_bReadFromInterface: %d", m_bReadFromInterface ? 1 : 0);
}

// ---------------------------------------------------------------------------
XJDataStateInfo::XJDataStateInfo()
    : XJObject("XJDataStateInfo"), m_iID(-1), m_iParentID(-1), m_bGroup(false),
      m_fReferenceValue(0.0f), m_refType(0), m_paiScalarResultIDs(nullptr),
      m_paiVectorResultIDs(nullptr), m_paiDisplacementResultIDs(nullptr),
      m_paiTensorResultIDs(nullptr), m_paiElementResultIDs(nullptr)
{
}

XJDataStateInfo::XJDataStateInfo(const XJDataStateInfo& other) : XJDataStateInfo()
{
    *this = other;
}

XJDataStateInfo& XJDataStateInfo::operator=(const XJDataStateInfo& other)
{
    if (this == &other)
        return *this;
    m_iID = other.m_iID;
    m_iParentID = other.m_iParentID;
    m_bGroup = other.m_bGroup;
    m_sName = other.m_sName;
    m_fReferenceValue = other.m_fReferenceValue;
    m_refType = other.m_refType;
    SetScalarResultIDs(other.m_paiScalarResultIDs);
    SetVectorResultIDs(other.m_paiVectorResultIDs);
    SetDisplacementResultIDs(other.m_paiDisplacementResultIDs);
    SetTensorResultIDs(other.m_paiTensorResultIDs);
    SetElementResultIDs(other.m_paiElementResultIDs);
    m_aiModelIDs = other.m_aiModelIDs;
    m_aiGeometryIDs = other.m_aiGeometryIDs;
    return *this;
}

XJDataStateInfo::~XJDataStateInfo()
{
    ClearScalarResultIDs();
    ClearVectorResultIDs();
    ClearDisplacementResultIDs();
    ClearTensorResultIDs();
    ClearElementResultIDs();
}

bool XJDataStateInfo::SetScalarResultIDs(const XJIntArray* ids)
{
    return XJDataMetaInfoImpl::SetIDList(m_paiScalarResultIDs, ids,
                                         "XJDataStateInfo::SetScalarResultIDs()");
}

bool XJDataStateInfo::SetVectorResultIDs(const XJIntArray* ids)
{
    return XJDataMetaInfoImpl::SetIDList(m_paiVectorResultIDs, ids,
                                         "XJDataStateInfo::SetVectorResultIDs()");
}

bool XJDataStateInfo::SetDisplacementResultIDs(const XJIntArray* ids)
{
    return XJDataMetaInfoImpl::SetIDList(m_paiDisplacementResultIDs, ids,
                                         "XJDataStateInfo::SetDisplacementResultIDs()");
}

bool XJDataStateInfo::SetTensorResultIDs(const XJIntArray* ids)
{
    return XJDataMetaInfoImpl::SetIDList(m_paiTensorResultIDs, ids,
                                         "XJDataStateInfo::SetTensorResultIDs()");
}

bool XJDataStateInfo::SetElementResultIDs(const XJIntArray* ids)
{
    return XJDataMetaInfoImpl::SetIDList(m_paiElementResultIDs, ids,
                                         "XJDataStateInfo::SetElementResultIDs()");
}

void XJDataStateInfo::ClearScalarResultIDs()
{
    delete m_paiScalarResultIDs;
    m_paiScalarResultIDs = nullptr;
}

void XJDataStateInfo::ClearVectorResultIDs()
{
    delete m_paiVectorResultIDs;
    m_paiVectorResultIDs = nullptr;
}

void XJDataStateInfo::ClearDisplacementResultIDs()
{
    delete m_paiDisplacementResultIDs;
    m_paiDisplacementResultIDs = nullptr;
}

void XJDataStateInfo::ClearTensorResultIDs()
{
    delete m_paiTensorResultIDs;
    m_paiTensorResultIDs = nullptr;
}

void XJDataStateInfo::ClearElementResultIDs()
{
    delete m_paiElementResultIDs;
    m_paiElementResultIDs = nullptr;
}

bool XJDataStateInfo::SetResultIDs(const XJDatabaseMetaData& metaData, const XJIntArray* ids)
{
    if (!ids)
    {
        SetScalarResultIDs(nullptr);
        SetVectorResultIDs(nullptr);
        SetDisplacementResultIDs(nullptr);
        SetTensorResultIDs(nullptr);
        SetElementResultIDs(nullptr);
        return true;
    }

    enum
    {
        kNumKinds = 5
    };
    const XJDataResultInfoINPArray* lists[kNumKinds] = {
        &metaData.m_apScalarInfo, &metaData.m_apVectorInfo, &metaData.m_apDisplacementInfo,
        &metaData.m_apTensorInfo, &metaData.m_apElementResultInfo};
    XJIntArray sorted[kNumKinds];

    bool ok = true;
    for (int i = 0; i < ids->GetNumItems(); ++i)
    {
        const int id = (*ids)[i];
        if (metaData.m_apVisibilityResultInfo.FindByID(id))
            continue;
        int kind = -1;
        int found = 0;
        bool group = false;
        for (int k = 0; k < kNumKinds; ++k)
        {
            const XJDataResultInfo* info = lists[k]->FindByID(id);
            if (!info)
                continue;
            ++found;
            kind = k;
            group = group || info->m_bGroup;
        }
        // An ID that two kinds share cannot be told apart; groups hold no data.
        if (found != 1 || group)
            continue;
        if (!sorted[kind].Add(id))
            ok = XJAllocationError("XJDataStateInfo::SetResultIDs()", XJDataMetaInfoImpl::kSourceFile,
                                   __LINE__);
    }

    ok = SetScalarResultIDs(&sorted[0]) && ok;
    ok = SetVectorResultIDs(&sorted[1]) && ok;
    ok = SetDisplacementResultIDs(&sorted[2]) && ok;
    ok = SetTensorResultIDs(&sorted[3]) && ok;
    ok = SetElementResultIDs(&sorted[4]) && ok;
    return ok;
}

XJString XJDataStateInfo::GetReferenceTypeName() const
{
    switch (m_refType)
    {
    case 0:
        return XJString("Time");
    case 1:
        return XJString("Frequency");
    case 2:
        return XJString("Load case");
    default:
        return XJString();
    }
}

void XJDataStateInfo::Dump()
{
    XJTracePrint(">>XJDataStateInfo");
    XJTracePrint("  m_iID:          %d", m_iID);
    XJTracePrint("  m_iParentID:    %d", m_iParentID);
    XJTracePrint("  m_bGroup:       %d", m_bGroup ? 1 : 0);
    XJTracePrint("  m_sName:        %s", ~m_sName);
    // A map whose geometry list falls short shows -1 rather than reading on.
    const int numGeometries = m_aiGeometryIDs.GetNumItems();
    for (int i = 0; i < m_aiModelIDs.GetNumItems(); ++i)
        XJTracePrint("  Model/Geo map:  Mod: %5d - Geo: %5d", m_aiModelIDs[i],
                     i < numGeometries ? m_aiGeometryIDs[i] : -1);
}

// ---------------------------------------------------------------------------
XJDataFEMPartInfo::XJDataFEMPartInfo()
    : XJObject("XJDataFEMPartInfo"), m_iID(-1), m_pPartAttributes(nullptr)
{
}

XJDataFEMPartInfo::XJDataFEMPartInfo(const XJDataFEMPartInfo& other) : XJDataFEMPartInfo()
{
    *this = other;
}

XJDataFEMPartInfo& XJDataFEMPartInfo::operator=(const XJDataFEMPartInfo& other)
{
    if (this == &other)
        return *this;
    m_iID = other.m_iID;
    m_sName = other.m_sName;
    m_sDescription = other.m_sDescription;

    // The copy describes the other part: its attributes, or none.
    XJFrameSetPartAttributes* copy = nullptr;
    if (other.m_pPartAttributes)
    {
        copy = XJDataMetaInfoImpl::CloneAttributes(*other.m_pPartAttributes);
        if (!copy)
            XJAllocationError("XJDataFEMPartInfo::operator=", XJDataMetaInfoImpl::kSourceFile,
                              __LINE__);
    }
    SetPartAttributes(copy);
    return *this;
}

XJDataFEMPartInfo::~XJDataFEMPartInfo() { XJDataMetaInfoImpl::DeleteAttributes(m_pPartAttributes); }

void XJDataFEMPartInfo::SetPartAttributes(XJFrameSetPartAttributes* attributes)
{
    if (attributes == m_pPartAttributes)
        return;
    XJDataMetaInfoImpl::DeleteAttributes(m_pPartAttributes);
    m_pPartAttributes = attributes;
}

void XJDataFEMPartInfo::Dump()
{
    XJTracePrint("   >>XJDataFEMPartInfo");
    XJTracePrint("     m_iID:          %d", m_iID);
    XJTracePrint("     m_sName:        %s", ~m_sName);
    XJTracePrint("     m_sDescription: %s", ~m_sDescription);
}

// ---------------------------------------------------------------------------
XJDataFEMGeometryInfo::XJDataFEMGeometryInfo() : XJObject("XJDataFEMGeometryInfo") {}

XJDataFEMGeometryInfo::XJDataFEMGeometryInfo(const XJDataFEMGeometryInfo& other)
    : XJDataFEMGeometryInfo()
{
    *this = other;
}

XJDataFEMGeometryInfo& XJDataFEMGeometryInfo::operator=(const XJDataFEMGeometryInfo& other)
{
    // Appending copies of its own parts would double them.
    if (this == &other)
        return *this;
    m_aiIDs = other.m_aiIDs;
    m_sName = other.m_sName;
    m_sDescription = other.m_sDescription;
    for (int i = 0; i < other.m_apPartInfo.GetNumItems(); ++i)
    {
        const XJDataFEMPartInfo* source = other.m_apPartInfo[i];
        if (!source)
            continue;
        XJDataFEMPartInfo* copy = new (std::nothrow) XJDataFEMPartInfo(*source);
        if (!copy)
        {
            XJAllocationError("XJDataFEMGeometryInfo::operator=", XJDataMetaInfoImpl::kSourceFile,
                              __LINE__);
            break;
        }
        if (m_apPartInfo.Add(copy) < 0)
        {
            delete copy;
            break;
        }
    }
    return *this;
}

bool XJDataFEMGeometryInfo::HasID(int geometryID) const
{
    const int n = m_aiIDs.GetNumItems();
    if (n == 0)
        return true;
    if (n == 1)
        return m_aiIDs[0] == geometryID;
    return m_aiIDs.Find(geometryID) >= 0;
}

void XJDataFEMGeometryInfo::GetPartIDs(XJIntArray* ids) const
{
    if (!ids)
        return;
    ids->Free();
    for (int i = 0; i < m_apPartInfo.GetNumItems(); ++i)
    {
        if (m_apPartInfo[i])
            ids->AddUnique(m_apPartInfo[i]->m_iID);
    }
}

void XJDataFEMGeometryInfo::Dump()
{
    XJTracePrint(">>XJDataFEMGeometryInfo");
    XJTracePrint("  m_iID:          %s", ~XJDataMetaInfoImpl::JoinInts(m_aiIDs));
    XJTracePrint("  m_sName:        %s", ~m_sName);
    XJTracePrint("  m_sDescription: %s", ~m_sDescription);
    XJTracePrint(" ");
    for (int i = 0; i < m_apPartInfo.GetNumItems(); ++i)
    {
        if (m_apPartInfo[i])
            m_apPartInfo[i]->Dump();
    }
}

// ---------------------------------------------------------------------------
XJDataResultInfo::XJDataResultInfo()
    : XJObject("XJDataResultInfo"), m_iID(-1), m_iParentID(-1), m_bGroup(false),
      m_resultType(0), m_mappingType(99), m_fDefaultScaleFactor(1.0f), m_bLoadDefault(false)
{
}

XJDataResultInfo::XJDataResultInfo(const XJDataResultInfo& other) : XJDataResultInfo()
{
    *this = other;
}

XJDataResultInfo& XJDataResultInfo::operator=(const XJDataResultInfo& other)
{
    if (this == &other)
        return *this;
    m_iID = other.m_iID;
    m_iParentID = other.m_iParentID;
    m_bGroup = other.m_bGroup;
    m_sName = other.m_sName;
    m_sOrigName = other.m_sOrigName;
    m_resultType = other.m_resultType;
    m_mappingType = other.m_mappingType;
    m_aiResultSectionIDs = other.m_aiResultSectionIDs;
    m_aiModelIDs = other.m_aiModelIDs;
    m_fDefaultScaleFactor = other.m_fDefaultScaleFactor;
    m_sUnit = other.m_sUnit;
    m_bLoadDefault = other.m_bLoadDefault;
    return *this;
}

int XJDataResultInfo::GetNumComponents() const
{
    switch (m_resultType)
    {
    case 0:
        return 1;
    case 1:
    case 2:
        return 3;
    case 4:
        return 6;
    default:
        return 0;
    }
}

void XJDataResultInfo::Dump()
{
    XJTracePrint(">>XJDataResultInfo");
    XJTracePrint("  m_iID:          %d", m_iID);
    XJTracePrint("  m_iParentID:    %d", m_iParentID);
    XJTracePrint("  m_bGroup:       %d", m_bGroup ? 1 : 0);
    XJTracePrint("  m_sName:        %s", ~m_sName);
    XJTracePrint("  m_sOrigName:    %s", ~m_sOrigName);
    XJTracePrint("  m_resultType:   %d", m_resultType);
    const XJString sections = m_aiResultSectionIDs.GetNumItems() > 0
                                  ? XJDataMetaInfoImpl::JoinInts(m_aiResultSectionIDs)
                                  : XJString("ALL");
    XJTracePrint("  m_aiSectionIDs:   %s", ~sections);
}

// ---------------------------------------------------------------------------
XJDataSetInfo::XJDataSetInfo()
    : XJObject("XJDataSetInfo"), m_iID(-1), m_type(0), m_iNumItems(INT_MAX)
{
}

XJDataSetInfo::XJDataSetInfo(const XJDataSetInfo& other)
    : XJObject("XJDataSetInfo"), m_iID(other.m_iID), m_sName(other.m_sName),
      m_sDescription(other.m_sDescription), m_type(other.m_type), m_iNumItems(other.m_iNumItems)
{
}

XJDataSetInfo& XJDataSetInfo::operator=(const XJDataSetInfo& other)
{
    m_iID = other.m_iID;
    m_sName = other.m_sName;
    m_sDescription = other.m_sDescription;
    m_type = other.m_type;
    m_iNumItems = other.m_iNumItems;
    return *this;
}

void XJDataSetInfo::Dump()
{
    XJTracePrint(">>XJDataSetInfo");
    XJTracePrint("  m_iID:          %d", m_iID);
    XJTracePrint("  m_sName:        %s", ~m_sName);
    XJTracePrint("  m_sDescription: %s", ~m_sDescription);
    XJTracePrint("  m_type:\t\t %d", m_type);
    XJTracePrint("  m_iNumItems:    %d", m_iNumItems);
}

// ---------------------------------------------------------------------------
XJDataTransformationInfo::XJDataTransformationInfo()
    : XJObject("XJDataTransformationInfo"), m_iID(-1), m_bLoadDefault(false)
{
}

XJDataTransformationInfo::XJDataTransformationInfo(const XJDataTransformationInfo& other)
    : XJDataTransformationInfo()
{
    *this = other;
}

XJDataTransformationInfo& XJDataTransformationInfo::operator=(const XJDataTransformationInfo& other)
{
    if (this == &other)
        return *this;
    m_iID = other.m_iID;
    m_sName = other.m_sName;
    m_aiModelIDs = other.m_aiModelIDs;
    m_bLoadDefault = other.m_bLoadDefault;
    return *this;
}

void XJDataTransformationInfo::Dump()
{
    XJTracePrint(">>XJDataTransformationInfo");
    XJTracePrint("  m_iID:          %d", m_iID);
    XJTracePrint("  m_sName:        %s", ~m_sName);
}

// ---------------------------------------------------------------------------
XJDataResultSectionInfo::XJDataResultSectionInfo()
    : XJObject("XJDataResultSectionInfo"), m_iID(-1)
{
}

XJDataResultSectionInfo::XJDataResultSectionInfo(const XJDataResultSectionInfo& other)
    : XJObject("XJDataResultSectionInfo"), m_iID(other.m_iID), m_sName(other.m_sName)
{
}

XJDataResultSectionInfo& XJDataResultSectionInfo::operator=(const XJDataResultSectionInfo& other)
{
    m_iID = other.m_iID;
    m_sName = other.m_sName;
    return *this;
}

void XJDataResultSectionInfo::Dump()
{
    XJTracePrint(">>XJDataResultSectionInfo");
    XJTracePrint("  m_iID:          %d", m_iID);
    XJTracePrint("  m_sName:        %s", ~m_sName);
}

// ---------------------------------------------------------------------------
XJDataElementPropertyName::XJDataElementPropertyName()
    : XJObject("XJDataElementPropertyName"), m_iID(-1)
{
}

XJDataElementPropertyName::XJDataElementPropertyName(const XJDataElementPropertyName& other)
    : XJObject("XJDataElementPropertyName"), m_iID(other.m_iID), m_sName(other.m_sName)
{
}

XJDataElementPropertyName&
XJDataElementPropertyName::operator=(const XJDataElementPropertyName& other)
{
    m_iID = other.m_iID;
    m_sName = other.m_sName;
    return *this;
}

void XJDataElementPropertyName::Dump()
{
    XJTracePrint("   >>XJDataElementPropertyName");
    XJTracePrint("     m_iID:          %d", m_iID);
    XJTracePrint("     m_sName:        %s", ~m_sName);
}

// ---------------------------------------------------------------------------
XJDataElementPropertyInfo::XJDataElementPropertyInfo()
    : XJObject("XJDataElementPropertyInfo"), m_iIndex(-1)
{
}

XJDataElementPropertyInfo::XJDataElementPropertyInfo(const XJDataElementPropertyInfo& other)
    : XJDataElementPropertyInfo()
{
    *this = other;
}

XJDataElementPropertyInfo&
XJDataElementPropertyInfo::operator=(const XJDataElementPropertyInfo& other)
{
    if (this == &other)
        return *this;
    m_iIndex = other.m_iIndex;
    m_sName = other.m_sName;
    // The copy's names are its own: replace, never append.
    m_apPropertyNames.RemoveFrom(0);
    for (int i = 0; i < other.m_apPropertyNames.GetNumItems(); ++i)
    {
        const XJDataElementPropertyName* source = other.m_apPropertyNames[i];
        if (!source)
            continue;
        XJDataElementPropertyName* copy = new (std::nothrow) XJDataElementPropertyName(*source);
        if (!copy)
        {
            XJAllocationError("XJDataElementPropertyInfo::operator=",
                              XJDataMetaInfoImpl::kSourceFile, __LINE__);
            break;
        }
        if (m_apPropertyNames.Add(copy) < 0)
        {
            delete copy;
            break;
        }
    }
    return *this;
}

void XJDataElementPropertyInfo::Dump()
{
    XJTracePrint(">>XJDataElementPropertyInfo");
    XJTracePrint("  m_iIndex:       %d", m_iIndex);
    XJTracePrint("  m_sName:        %s", ~m_sName);
    XJTracePrint(" ");
    for (int i = 0; i < m_apPropertyNames.GetNumItems(); ++i)
    {
        if (m_apPropertyNames[i])
            m_apPropertyNames[i]->Dump();
    }
}
