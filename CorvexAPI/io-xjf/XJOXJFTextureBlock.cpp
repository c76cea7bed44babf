#include "XJOXJFTextureBlock.h"

#include "XJOXJFBlockIO.h"
#include "XJOXJFParser.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <new>

namespace XJFPayloadImpl
{
const int kTextureMinHeader = 96;
const int kTextureHeader = 100;

// Pixel bytes of a width x height image; -1 when the size is not one.
int64_t TextureBytes(int width, int height)
{
    if (width < 0 || height < 0)
        return -1;
    return static_cast<int64_t>(width) * height * 3;
}

// Steps over a text body up to the next keyword line.
void SkipTextBody(XJFParser* pParser)
{
    while (!XJFBlockIO::NextBodyLine(pParser).IsEmpty())
    {
    }
}
} // namespace XJFPayloadImpl

bool XJFCreatePayloadBlock(XJFParser* pParser, int typeIndex, int id, XJFBlock** ppBlock)
{
    *ppBlock = nullptr;
    switch (typeIndex)
    {
    case XJF_BLOCK_TEXTURES:
        *ppBlock = new (std::nothrow) XJFTextureBlock(pParser, id);
        return true;
    case XJF_BLOCK_USER:
        *ppBlock = new (std::nothrow) XJFUserBlock(pParser, id);
        return true;
    case XJF_BLOCK_INTERNALSTRING:
        *ppBlock = new (std::nothrow) XJFInternalStringBlock(pParser, id);
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- texture

XJFTextureBlock::XJFTextureBlock(XJFParser* pParser, int id)
    : XJFBlock(pParser, id), m_iWidth(0), m_iHeight(0), m_iCategory(0)
{
    SetClassName("XJFTextureBlock");
    m_iType = XJF_BLOCK_TEXTURES;
}

XJFTextureBlock::~XJFTextureBlock() {}

XJString XJFTextureBlock::GetInfoText()
{
    XJString text = XJFBlock::GetInfoText();
    text += XJString::Format("\nName: %s", ~m_sName);
    text += XJString::Format("\nSize: %d x %d", m_iWidth, m_iHeight);
    text += XJString::Format("\nCategory: %s (%d)", m_iCategory == 1 ? "Snapshot" : "Texture",
                             m_iCategory);
    return text;
}

int XJFTextureBlock::GetNumItems()
{
    const int64_t n = static_cast<int64_t>(m_iWidth) * m_iHeight;
    return n > INT_MAX ? INT_MAX : (n < 0 ? 0 : static_cast<int>(n));
}

void XJFTextureBlock::ClearData()
{
    m_pPixels.reset();
    m_bRead = false;
}

bool XJFTextureBlock::ParseBlock()
{
    const char* const kMethod = "XJFTextureBlock::ParseBlock";
    if (!SavePosition())
        return false;
    if (!m_pParser->IsBinary())
        return Error("ASCII version of Textures Block is not implemented yet.", kMethod);
    int sizes[2] = {0, 0};
    if (!m_pParser->ReadWords(sizes, 2))
        return FileError("Error reading block header", kMethod);
    if (!CheckHeaderSize(sizes[0], XJFPayloadImpl::kTextureMinHeader))
        return false;
    char name[80];
    int dims[2] = {0, 0};
    int category = 0;
    if (!m_pParser->ReadBytes(name, 80) || !m_pParser->ReadWords(dims, 2))
        return FileError("Error reading block header", kMethod);
    // A 96-byte header predates the category: such images are textures.
    if (sizes[0] > XJFPayloadImpl::kTextureMinHeader && !m_pParser->ReadWords(&category, 1))
        return FileError("Error reading block header", kMethod);
    if (sizes[0] > XJFPayloadImpl::kTextureHeader &&
        !m_pParser->SkipBytes(sizes[0] - XJFPayloadImpl::kTextureHeader))
        return FileError("Error reading block header", kMethod);
    m_sName = XJFBlockIO::C80Name(name);
    m_iWidth = dims[0];
    m_iHeight = dims[1];
    m_iCategory = category;
    if (!SkipDataSection(sizes[1]))
        return false;
    m_bParsed = true;
    return true;
}

bool XJFTextureBlock::ReadBlock()
{
    const char* const kMethod = "XJFTextureBlock::ReadBlock";
    if (m_bRead)
        return true;
    if (!m_bParsed || !RestorePosition())
        return false;
    if (!SkipHeader())
        return FileError("Error skipping header", kMethod);
    int valuesSize = 0;
    if (!XJFBlockIO::OpenSection(*this, m_iDataSize, &valuesSize, kMethod))
        return false;
    // The section bounds the image before anything is allocated.
    const int64_t bytes = XJFPayloadImpl::TextureBytes(m_iWidth, m_iHeight);
    if (bytes < 0 || bytes > valuesSize)
    {
        m_pParser->EndReadDataBlock();
        return FileError("Error reading texture values", kMethod);
    }
    std::unique_ptr<unsigned char[]> pixels(
        new (std::nothrow) unsigned char[bytes > 0 ? static_cast<size_t>(bytes) : 1]);
    if (!pixels)
    {
        m_pParser->EndReadDataBlock();
        return Error("Error allocating memory texture", kMethod);
    }
    const bool ok = bytes == 0 || m_pParser->ReadBytes(pixels.get(), static_cast<int>(bytes));
    m_pParser->EndReadDataBlock();
    if (!ok)
        return FileError("Error reading texture values", kMethod);
    m_pPixels = std::move(pixels);
    m_bRead = true;
    return true;
}

bool XJFTextureBlock::WriteBlock()
{
    const char* const kMethod = "XJFTextureBlock::WriteBlock";
    if (!m_pParser || !m_pParser->IsBinary())
        return Error("Cannot write ascii texture values", kMethod);
    if (!WriteBlockStart())
        return Error("Error writing the header", kMethod);
    if (!m_pPixels)
        return Error("No texture data available", kMethod);
    const int64_t bytes = XJFPayloadImpl::TextureBytes(m_iWidth, m_iHeight);
    if (bytes < 0 || bytes > INT_MAX - 1024 ||
        !m_pParser->StartWriteDataBlock(static_cast<int>(bytes)))
        return ErrorCode(kErrAllocationFailed, "Error allocating memory", kMethod);
    bool ok = bytes == 0 || m_pParser->WriteBytes(m_pPixels.get(), static_cast<int>(bytes));
    int dataSize = 0;
    ok = m_pParser->FinishWriteDataBlock(&dataSize) && ok;
    uint8_t header[XJFPayloadImpl::kTextureHeader];
    XJFBlockIO::PutInt(header, 0, XJFPayloadImpl::kTextureHeader);
    XJFBlockIO::PutInt(header, 4, dataSize);
    XJFBlockIO::PutC80(header + 8, m_sName);
    XJFBlockIO::PutInt(header, 88, m_iWidth);
    XJFBlockIO::PutInt(header, 92, m_iHeight);
    XJFBlockIO::PutInt(header, 96, m_iCategory);
    ok = ok && m_pParser->WriteBytes(header, XJFPayloadImpl::kTextureHeader) &&
         m_pParser->WriteDataBlock();
    if (!ok)
        return FileError("Error writing data block to file", kMethod);
    return WriteBlockEnd();
}

// ------------------------------------------------------------------- user

XJFUserBlock::XJFUserBlock(XJFParser* pParser, int id) : XJFBlock(pParser, id)
{
    SetClassName("XJFUserBlock");
    m_iType = XJF_BLOCK_USER;
}

XJFUserBlock::~XJFUserBlock() {}

bool XJFUserBlock::ParseBlock()
{
    const char* const kMethod = "XJFUserBlock::ParseBlock";
    if (!SavePosition())
        return false;
    if (!m_pParser->IsBinary())
    {
        XJFPayloadImpl::SkipTextBody(m_pParser);
        m_bParsed = true;
        return true;
    }
    int sizes[2] = {0, 0};
    if (!m_pParser->ReadWords(sizes, 2))
        return FileError("Error reading block header", kMethod);
    if (!CheckHeaderSize(sizes[0], 8))
        return false;
    if (!m_pParser->SkipBytes(sizes[0] - 8))
        return FileError("Error reading block header", kMethod);
    if (!SkipDataSection(sizes[1]))
        return false;
    m_bParsed = true;
    return true;
}

bool XJFUserBlock::ReadBlock()
{
    if (m_bRead)
        return true;
    if (!m_bParsed || !RestorePosition())
        return false;
    // A text body may begin with "%" lines, which a header skip would take
    // for directives and run past the end of the file.
    if (!m_pParser->IsBinary())
    {
        XJFPayloadImpl::SkipTextBody(m_pParser);
    }
    else
    {
        if (!SkipHeader())
            return FileError("Error skipping header", "XJFUserBlock::ReadBlock");
        if (!m_pParser->SkipBytes(m_iDataSize))
            return FileError("Error skipping header", "XJFUserBlock::ReadBlock");
    }
    m_bRead = true;
    return true;
}

// -------------------------------------------------------- internal string

XJFInternalStringBlock::XJFInternalStringBlock(XJFParser* pParser, int id)
    : XJFBlock(pParser, id)
{
    SetClassName("XJFInternalStringBlock");
    m_iType = XJF_BLOCK_INTERNALSTRING;
}

XJFInternalStringBlock::~XJFInternalStringBlock() {}

XJString XJFInternalStringBlock::GetInfoText()
{
    XJString text = XJFBlock::GetInfoText();
    text += "\n";
    text += m_sText;
    return text;
}

bool XJFInternalStringBlock::ParseBlock()
{
    const char* const kMethod = "XJFInternalStringBlock::ParseBlock";
    if (!SavePosition())
        return false;
    if (!m_pParser->IsBinary())
    {
        XJFPayloadImpl::SkipTextBody(m_pParser);
        m_bParsed = true;
        return true;
    }
    int sizes[2] = {0, 0};
    if (!m_pParser->ReadWords(sizes, 2))
        return FileError("Error reading block header", kMethod);
    if (!CheckHeaderSize(sizes[0], 8))
        return false;
    if (!m_pParser->SkipBytes(sizes[0] - 8))
        return FileError("Error reading block header", kMethod);
    if (!SkipDataSection(sizes[1]))
        return false;
    m_bParsed = true;
    return true;
}

bool XJFInternalStringBlock::ReadBlock()
{
    const char* const kMethod = "XJFInternalStringBlock::ReadBlock";
    if (m_bRead)
        return true;
    if (!m_bParsed || !RestorePosition())
        return false;
    if (!m_pParser->IsBinary())
    {
        // The text's own "%" lines are its content, not a header to skip.
        XJString text;
        for (;;)
        {
            const XJString line = XJFBlockIO::NextBodyLine(m_pParser);
            if (line.IsEmpty())
                break;
            text += line;
            if ((~line)[line.GetLength() - 1] != '\n')
                text += '\n';
        }
        m_sText = text;
        m_bRead = true;
        return true;
    }
    if (!SkipHeader())
        return FileError("Error skipping header", kMethod);
    int valuesSize = 0;
    if (!XJFBlockIO::OpenSection(*this, m_iDataSize, &valuesSize, kMethod))
        return false;
    std::unique_ptr<char[]> bytes(
        new (std::nothrow) char[static_cast<size_t>(valuesSize > 0 ? valuesSize : 0) + 1]);
    if (!bytes)
    {
        m_pParser->EndReadDataBlock();
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    }
    const bool ok = valuesSize <= 0 || m_pParser->ReadBytes(bytes.get(), valuesSize);
    m_pParser->EndReadDataBlock();
    if (!ok)
        return FileError("Error reading block data", kMethod);
    bytes[valuesSize > 0 ? valuesSize : 0] = '\0';
    m_sText = bytes.get();
    m_bRead = true;
    return true;
}

bool XJFInternalStringBlock::WriteBlock()
{
    const char* const kMethod = "XJFInternalStringBlock::WriteBlock";
    if (!m_pParser || !WriteBlockStart())
        return Error("Error writing the header", kMethod);
    if (!m_pParser->IsBinary())
    {
        m_pParser->WriteLine(m_sText);
        return WriteBlockEnd();
    }
    const int n = m_sText.GetLength();
    if (!m_pParser->StartWriteDataBlock(n))
        return ErrorCode(kErrAllocationFailed, "Error allocating memory", kMethod);
    bool ok = n == 0 || m_pParser->WriteBytes(~m_sText, n);
    int dataSize = 0;
    ok = m_pParser->FinishWriteDataBlock(&dataSize) && ok;
    ok = ok && m_pParser->WriteInt(8) && m_pParser->WriteInt(dataSize) &&
         m_pParser->WriteDataBlock();
    if (!ok)
        return FileError("Error writing data block to file", kMethod);
    return WriteBlockEnd();
}
