#include "XJOXJFPropertiesBlock.h"

#include "XJOAPIProperties.h"
#include "XJOGeometryMath.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOValueTypes.h"
#include "XJOXJFBlockIO.h"
#include "XJOXJFParser.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <new>

namespace XJFPropertiesImpl
{
const int kHeaderSize = 20;
const int kValueHeaderSize = 16;
const char* const kAsciiText = "ASCII Settings not supported";

// File code and payload size of a value; code -1 and size 0 for the kinds
// that carry no payload. valueSize is what the value header announces.
void FileForm(const XJPropertyValue& value, int* pCode, int* pValueSize, int* pPayload)
{
    *pCode = -1;
    *pValueSize = 0;
    *pPayload = 0;
    switch (value.GetType())
    {
    case XJPropertyValue::kInt:
    case XJPropertyValue::kFloat:
    case XJPropertyValue::kBool:
        *pCode = value.GetType();
        *pValueSize = *pPayload = 4;
        break;
    case XJPropertyValue::kVector:
        *pCode = 4;
        *pValueSize = *pPayload = 12;
        break;
    case XJPropertyValue::kMatrix:
        *pCode = 5;
        *pValueSize = *pPayload = 64;
        break;
    case XJPropertyValue::kString:
        *pCode = 6;
        *pValueSize = *pPayload = value.GetString().GetLength() + 1;
        break;
    case XJPropertyValue::kColor:
        *pCode = 7;
        *pValueSize = *pPayload = 12;
        break;
    case XJPropertyValue::kResultID:
        *pCode = 8;
        *pValueSize = *pPayload = 8;
        break;
    case XJPropertyValue::kRaw:
        *pCode = 9;
        *pValueSize = value.GetSize();
        break;
    case XJPropertyValue::kColorRGBA:
        *pCode = 10;
        *pValueSize = *pPayload = 16;
        break;
    case XJPropertyValue::kPartItem:
        *pCode = 11;
        *pValueSize = *pPayload = 24;
        break;
    default:
        break;
    }
}

// The payload size a file code must announce to be read; 0 for codes
// without payload, -1 for the string, which takes any size.
int ExpectedSize(int code)
{
    switch (code)
    {
    case 1:
    case 2:
    case 3:
        return 4;
    case 4:
    case 7:
        return 12;
    case 5:
        return 64;
    case 6:
        return -1;
    case 8:
        return 8;
    case 10:
        return 16;
    case 11:
        return 24;
    default:
        return 0;
    }
}
} // namespace XJFPropertiesImpl

bool XJFCreatePropertiesBlock(XJFParser* pParser, int typeIndex, int id, XJFBlock** ppBlock)
{
    *ppBlock = nullptr;
    if (typeIndex != XJF_BLOCK_PROPERTIES && typeIndex != XJF_BLOCK_PROPERTIES_NEW)
        return false;
    *ppBlock = new (std::nothrow) XJFPropertiesBlock(pParser, id);
    return true;
}

XJFPropertiesBlock::XJFPropertiesBlock(XJFParser* pParser, int id)
    : XJFBlock(pParser, id), m_iNumProperties(0)
{
    SetClassName("XJFPropertiesBlock");
    m_iType = XJF_BLOCK_PROPERTIES;
    m_group.Reset(new (std::nothrow) XJPropertyGroupAPI());
    if (!m_group)
        SetAllocError(XJ_ERROR_LOCATION("XJFPropertiesBlock::XJFPropertiesBlock"));
}

XJFPropertiesBlock::~XJFPropertiesBlock() = default;

void XJFPropertiesBlock::FreeBlock()
{
    const int classType = m_group ? m_group->GetGroupType() : -1;
    m_group.Reset(new (std::nothrow) XJPropertyGroupAPI());
    if (m_group)
    {
        if (m_bParsed)
            m_group->SetGroupType(classType);
    }
    m_bRead = false;
}

XJString XJFPropertiesBlock::GetInfoText()
{
    XJString text = XJFBlock::GetInfoText();
    text += XJString::Format("\nID: %d", m_iID);
    text += XJString::Format("\nNum properties: %d", m_iNumProperties);
    if (!m_group)
        return text;
    const int classType = m_group->GetGroupType();
    text += XJString::Format("\nClass Type: %s (ID: %d)", ~XJAPIPropertyClassName(classType),
                             classType);
    if (!m_bRead)
        return text;
    if (m_group->GetNumTargetIDs() > 0)
    {
        text += "\nContext: ";
        for (int i = 0; i < m_group->GetNumTargetIDs(); ++i)
            text += XJString::Format("[%d]:%d  ", i, m_group->GetTargetID(i));
    }
    for (int i = 0; i < m_group->GetNumValues(); ++i)
    {
        const XJPropertyValue* pValue = m_group->GetValue(i);
        text += XJString::Format("\n%s (%d) = %s", ~XJAPIPropertyKeyName(pValue->GetId()),
                                 pValue->GetId(), ~pValue->GetAsText());
    }
    return text;
}

bool XJFPropertiesBlock::ParseBlock()
{
    const char* const kMethod = "XJFPropertiesBlock::ParseBlock";
    if (!SavePosition())
        return false;
    if (!m_pParser->IsBinary())
        return SetError(XJ_ERROR_LOCATION(kMethod), kErrXJF, XJFPropertiesImpl::kAsciiText);
    if (!m_group)
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    int sizes[2] = {0, 0};
    if (!m_pParser->ReadWords(sizes, 2))
        return FileError("Error reading block header", kMethod);
    if (!CheckHeaderSize(sizes[0], XJFPropertiesImpl::kHeaderSize))
        return false;
    int fields[3] = {0, 0, 0};
    if (!m_pParser->ReadWords(fields, 3) ||
        !m_pParser->SkipBytes(sizes[0] - XJFPropertiesImpl::kHeaderSize))
        return FileError("Error reading block header", kMethod);
    const int classType = fields[0];
    if (!m_group->SetGroupType(classType))
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    m_iNumProperties = fields[1];
    const int targets = XJPropertyGroupAPI::GetTypeTargetCount(classType);
    if (targets != -1 && fields[2] != 4 * targets + 4)
        return Error("Illegal context size specified", kMethod);
    // Each value record is at least its 16-byte header.
    if (m_iNumProperties < 0)
        return FileError("Illegal number of properties found.", kMethod);
    if (!SkipDataSection(sizes[1]))
        return false;
    m_bParsed = true;
    return true;
}

bool XJFPropertiesBlock::ReadBlock()
{
    const char* const kMethod = "XJFPropertiesBlock::ReadBlock";
    if (!m_pParser->IsBinary())
        return SetError(XJ_ERROR_LOCATION(kMethod), kErrXJF, XJFPropertiesImpl::kAsciiText);
    if (m_bRead)
        return true;
    if (!m_bParsed || !m_group || !RestorePosition() || !SkipHeader())
        return false;
    if (XJPropertyGroupAPI::GetTypeTargetCount(m_group->GetGroupType()) == -1)
    {
        if (!m_pParser->SkipBytes(m_iDataSize))
            return FileError("End of block marker not found at expected position.", kMethod);
        m_bRead = true;
        return true;
    }
    int64_t remaining = 0;
    if (!XJFBlockIO::StartSection(*this, m_iDataSize, &remaining, kMethod))
        return false;
    const bool ok = [&]() -> bool {
        const int n = m_group->GetNumTargetIDs();
        // The declared records must fit the section before any is read.
        if (remaining < 4 + 4 * static_cast<int64_t>(n > 0 ? n : 0) +
                            XJFPropertiesImpl::kValueHeaderSize *
                                static_cast<int64_t>(m_iNumProperties))
            return FileError("Error reading block data", kMethod);
        int contexts = 0;
        if (!m_pParser->ReadWords(&contexts, 1))
            return FileError("Error reading block data", kMethod);
        if (contexts != 1)
            return Error("One and only one context per group supported.", kMethod);
        if (n <= 0)
            return Error("Illegal class type specified", kMethod);
        XJIntArray ids;
        for (int i = 0; i < n; ++i)
        {
            int id = 0;
            if (!m_pParser->ReadWords(&id, 1))
                return FileError("Error reading block data", kMethod);
            if (!ids.Add(id))
                return SetAllocError(XJ_ERROR_LOCATION(kMethod));
        }
        m_group->RemoveAllValues();
        m_group->SetId(m_iID);
        m_group->CopyTargetIDs(ids);
        if (m_group->GetNumTargetIDs() != n)
            return SetAllocError(XJ_ERROR_LOCATION(kMethod));
        for (int k = 0; k < m_iNumProperties; ++k)
        {
            int head[4] = {0, 0, 0, 0};
            if (!m_pParser->ReadWords(head, 4))
                return FileError("Error reading block data", kMethod);
            if (!CheckHeaderSize(head[0], XJFPropertiesImpl::kValueHeaderSize))
                return false;
            if (!m_pParser->SkipBytes(head[0] - XJFPropertiesImpl::kValueHeaderSize))
                return FileError("Error reading block data", kMethod);
            const int valueSize = head[1];
            const int id = head[2];
            const int code = head[3];
            const int expected = XJFPropertiesImpl::ExpectedSize(code);
            if (expected == 0 || (expected > 0 && valueSize != expected) ||
                (expected < 0 && valueSize < 0))
                continue;
            bool read = true;
            // A value that cannot be stored is out of memory, not a damaged file.
            bool stored = true;
            switch (code)
            {
            case 1:
            case 3:
            {
                int v = 0;
                read = m_pParser->ReadWords(&v, 1);
                if (code == 1)
                    stored = m_group->SetInt(id, v, false);
                else
                    stored = m_group->SetBool(id, v != 0 ? 1 : 0, false);
                break;
            }
            case 2:
            {
                float v = 0.0f;
                read = m_pParser->ReadWords(&v, 1);
                stored = m_group->SetFloat(id, v, false);
                break;
            }
            case 4:
            {
                float v[3] = {0, 0, 0};
                read = m_pParser->ReadWords(v, 3);
                stored = m_group->SetVector(id, XJVector(v[0], v[1], v[2]), false);
                break;
            }
            case 5:
            {
                XJMatrix4 m;
                read = m_pParser->ReadWords(m.m, 16);
                stored = m_group->SetMatrix(id, m, false);
                break;
            }
            case 6:
            {
                // The section bounds the string before it is allocated.
                if (valueSize > remaining)
                    return FileError("Error reading block data", kMethod);
                std::unique_ptr<char[]> bytes(
                    new (std::nothrow) char[static_cast<size_t>(valueSize) + 1]);
                if (!bytes)
                    return SetAllocError(XJ_ERROR_LOCATION(kMethod));
                read = valueSize == 0 || m_pParser->ReadBytes(bytes.get(), valueSize);
                bytes[valueSize] = '\0';
                stored = m_group->SetString(id, XJString(bytes.get()), false);
                break;
            }
            case 7:
            {
                int v[3] = {0, 0, 0};
                read = m_pParser->ReadWords(v, 3);
                stored = m_group->SetColor(id,
                                           XJColor(static_cast<uint8_t>(v[0] & 0xff),
                                                   static_cast<uint8_t>(v[1] & 0xff),
                                                   static_cast<uint8_t>(v[2] & 0xff)),
                                           false);
                break;
            }
            case 8:
            {
                int v[2] = {-1, -1};
                read = m_pParser->ReadWords(v, 2);
                stored = m_group->SetResultID(id, XJResultID(v[0], v[1]), false);
                break;
            }
            case 10:
            {
                float v[4] = {0, 0, 0, 0};
                read = m_pParser->ReadWords(v, 4);
                stored = m_group->SetColorRGBA(id, XJColorRGBA(v[0], v[1], v[2], v[3]), false);
                break;
            }
            case 11:
            {
                int v[6] = {-1, -1, -1, -1, -1, 255};
                read = m_pParser->ReadWords(v, 6);
                XJPartItem item;
                item.SetUndefined();
                item.stateID = v[0];
                item.modelID = v[1];
                item.geometryID = v[2];
                item.partID = v[3];
                item.itemIndex = v[4];
                item.itemSubIndex = static_cast<uint8_t>(v[5] & 0xff);
                stored = m_group->SetPartItem(id, item, false);
                break;
            }
            default:
                break;
            }
            if (read && !stored)
                return SetAllocError(XJ_ERROR_LOCATION(kMethod));
            if (!read)
                return FileError("Error reading block data", kMethod);
        }
        return true;
    }();
    m_pParser->EndReadDataBlock();
    if (!ok)
        return false;
    m_bRead = true;
    return true;
}

bool XJFPropertiesBlock::WriteBlock()
{
    return WritePropertiesBlock(m_group.Get());
}

bool XJFPropertiesBlock::WritePropertiesBlock(XJPropertyGroupAPI* pGroup)
{
    const char* const kMethod = "XJFPropertiesBlock::WritePropertiesBlock";
    if (!m_pParser || !m_pParser->IsBinary())
        return SetError(XJ_ERROR_LOCATION(kMethod), kErrXJF, XJFPropertiesImpl::kAsciiText);
    if (!pGroup)
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    const int classType = pGroup->GetGroupType();
    const int t = pGroup->GetNumTargetIDs();
    if (!pGroup->IsComplete())
        return SetError(XJ_ERROR_LOCATION(kMethod), kErrXJF,
                        "Property block (class: %d) has an illegal context", classType);
    m_pParser->WriteInt(classType > 124 ? 1036 : 1030);
    m_pParser->WriteInt(m_iID);
    const int v = pGroup->GetNumValues();
    int64_t size = 4 + 4 * static_cast<int64_t>(t);
    for (int i = 0; i < v; ++i)
    {
        int code = 0, valueSize = 0, payload = 0;
        XJFPropertiesImpl::FileForm(*pGroup->GetValue(i), &code, &valueSize, &payload);
        size += XJFPropertiesImpl::kValueHeaderSize + payload;
    }
    if (size > INT_MAX - 1024 || !m_pParser->StartWriteDataBlock(static_cast<int>(size)))
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    bool ok = m_pParser->WriteInt(1);
    for (int i = 0; i < t; ++i)
        ok = m_pParser->WriteInt(pGroup->GetTargetID(i)) && ok;
    for (int i = 0; i < v; ++i)
    {
        const XJPropertyValue& value = *pGroup->GetValue(i);
        int code = 0, valueSize = 0, payload = 0;
        XJFPropertiesImpl::FileForm(value, &code, &valueSize, &payload);
        uint8_t head[XJFPropertiesImpl::kValueHeaderSize];
        XJFBlockIO::PutInt(head, 0, XJFPropertiesImpl::kValueHeaderSize);
        XJFBlockIO::PutInt(head, 4, valueSize);
        XJFBlockIO::PutInt(head, 8, value.GetId());
        XJFBlockIO::PutInt(head, 12, code);
        ok = m_pParser->WriteBytes(head, XJFPropertiesImpl::kValueHeaderSize) && ok;
        switch (code)
        {
        case 1:
            ok = m_pParser->WriteInt(value.GetInt()) && ok;
            break;
        case 2:
            ok = m_pParser->WriteFloat(value.GetFloat()) && ok;
            break;
        case 3:
            ok = m_pParser->WriteInt(value.GetBool()) && ok;
            break;
        case 4:
        {
            const XJVector x = value.GetVector();
            ok = m_pParser->WriteFloat(x.x) && m_pParser->WriteFloat(x.y) &&
                 m_pParser->WriteFloat(x.z) && ok;
            break;
        }
        case 5:
        {
            const XJMatrix4 m = value.GetMatrix();
            for (int k = 0; k < 16; ++k)
                ok = m_pParser->WriteFloat(m.m[k]) && ok;
            break;
        }
        case 6:
        {
            const XJString s = value.GetString();
            ok = m_pParser->WriteBytes(~s, s.GetLength() + 1) && ok;
            break;
        }
        case 7:
        {
            const XJColor c = value.GetColor();
            ok = m_pParser->WriteInt(c.r) && m_pParser->WriteInt(c.g) && m_pParser->WriteInt(c.b) &&
                 ok;
            break;
        }
        case 8:
        {
            const XJResultID r = value.GetResultID();
            ok = m_pParser->WriteInt(r.resultID) && m_pParser->WriteInt(r.secondID) && ok;
            break;
        }
        case 10:
        {
            const XJColorRGBA c = value.GetColorRGBA();
            ok = m_pParser->WriteFloat(c.r) && m_pParser->WriteFloat(c.g) &&
                 m_pParser->WriteFloat(c.b) && m_pParser->WriteFloat(c.a) && ok;
            break;
        }
        case 11:
        {
            const XJPartItem p = value.GetPartItem();
            ok = m_pParser->WriteInt(p.stateID) && m_pParser->WriteInt(p.modelID) &&
                 m_pParser->WriteInt(p.geometryID) && m_pParser->WriteInt(p.partID) &&
                 m_pParser->WriteInt(p.itemIndex) && m_pParser->WriteInt(p.itemSubIndex) && ok;
            break;
        }
        default:
            break;
        }
    }
    int dataSize = 0;
    if (!m_pParser->FinishWriteDataBlock(&dataSize) || !ok)
        return FileError("Error writing data block to file", kMethod);
    uint8_t header[XJFPropertiesImpl::kHeaderSize];
    XJFBlockIO::PutInt(header, 0, XJFPropertiesImpl::kHeaderSize);
    XJFBlockIO::PutInt(header, 4, dataSize);
    XJFBlockIO::PutInt(header, 8, classType);
    XJFBlockIO::PutInt(header, 12, v);
    XJFBlockIO::PutInt(header, 16, 4 * t + 4);
    if (!m_pParser->WriteBytes(header, XJFPropertiesImpl::kHeaderSize) ||
        !m_pParser->WriteDataBlock())
        return FileError("Error writing data block to file", kMethod);
    m_pParser->WriteUndefinedInt();
    return !m_pParser->HasError();
}
