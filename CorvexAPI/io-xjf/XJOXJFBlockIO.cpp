/*
 * Helpers that block classes call while reading and writing. Some convert names between fixed
 * 80-byte fields, strings and quoted text; others fetch body lines from the parser or hand it
 * collected text. The section functions build on each other, StartSection checking the size before
 * OpenSection asks the parser, and they report failures on the block itself.
 */
#include "XJOXJFBlockIO.h"

#include "XJOGeometryMath.h"

namespace XJFBlockIO
{
void PutC80(uint8_t* pField, const XJString& text)
{
    std::memset(pField, 0, 80);
    // At most 79 bytes are copied into the zeroed field, so its last byte stays zero: a name of
    // 100 characters is cut to 79.
    const int n = std::min(79, text.GetLength());
    if (n > 0)
        std::memcpy(pField, ~text, static_cast<size_t>(n));
}

// Reads 80 bytes whatever the text length, so the pointer must have that many behind it.
XJString C80Name(const char* pField)
{
    char text[81];
    std::memcpy(text, pField, 80);
    text[80] = '\0';
    XJString name(text);
    name.Trim();
    return name;
}

XJString TextSafeName(const XJString& name)
{
    std::string text(~name);
    for (char& c : text)
    {
        // Compared as unsigned, because where char is signed the byte 255 would be -1 and count as
        // less than 32. Tabs are kept, and the length does not change since one byte replaces one.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte == '"')
            c = '\'';
        else if ((byte < 32 && byte != '\t') || byte == 255)
            c = '?';
    }
    return XJString(text.c_str());
}

XJString NextBodyLine(XJFParser* pParser)
{
    XJString line = pParser->ReadLine();
    if (!line.IsEmpty() && (~line)[0] == '*')
    {
        pParser->PushBackLine();
        return XJString("");
    }
    return line;
}

const char* NextBodyLineView(XJFParser* pParser, int* pLength)
{
    const char* pLine = pParser->ReadLineView(pLength);
    // The length is tested before the first character is looked at, since an empty view has none.
    if (*pLength == 0)
        return nullptr;
    if (pLine[0] == '*')
    {
        pParser->PushBackLine();
        return nullptr;
    }
    return pLine;
}

void AppendVector(std::string& out, const XJVector& v)
{
    AppendFloat(out, v.x);
    out += ' ';
    AppendFloat(out, v.y);
    out += ' ';
    AppendFloat(out, v.z);
}

bool FlushText(XJFParser* pParser, std::string& text)
{
    if (text.empty())
        return true;
    XJString chunk;
    chunk.Set(text.data(), static_cast<int>(text.size()));
    // Emptied before the write, so the text is gone even if the write fails and a retry would send
    // nothing.
    text.clear();
    return pParser->WriteText(chunk);
}

bool OpenSection(XJFBlock& block, int dataSize, int* pValuesSize, const char* method)
{
    XJFParser* pParser = block.GetParser();
    if (pParser->StartReadDataBlock(dataSize, pValuesSize))
        return true;
    // The parser can refuse without an error of its own; that case is reported as an allocation
    // failure.
    if (pParser->HasError())
        return block.SetErrorFromObject(XJ_ERROR_LOCATION(method), *pParser);
    return block.SetAllocError(XJ_ERROR_LOCATION(method));
}

bool StartSection(XJFBlock& block, int dataSize, int64_t* pRemaining, const char* method)
{
    *pRemaining = 0;
    if (dataSize < 0)
        return block.FileError("Illegal data size found.", method);
    int valuesSize = 0;
    if (!OpenSection(block, dataSize, &valuesSize, method))
        return false;
    *pRemaining = valuesSize;
    return true;
}

// Only one of the two outputs is written; the other keeps what the caller had in it.
void TakeDescription(const XJString& line, XJString& text, int& blockID)
{
    if (line.Find('#') >= 0)
        blockID = XJFBlock::GetHashID(line);
    else
        text = XJFBlock::GetQuotedText(line);
}

void DefaultStepHeads(XJString* pNames, float* pTimes, int* pNumbers, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        pNames[i] = "";
        pTimes[i] = XJF_UNDEFINED_FLOAT;
        pNumbers[i] = static_cast<int>(i) + 1;
    }
    // Guarded because with a count of zero there is no first element to write.
    if (count > 0)
        pTimes[0] = 0.0f;
}

// The separator follows the last ID too: 3 and 7 append "3, 7, ".
void AppendIDs(XJString& text, const XJIntArray& ids)
{
    for (int i = 0; i < ids.GetNumItems(); ++i)
        text += XJString::Format("%d, ", ids[i]);
}

// Stops at the first ID without a block, so one error names one ID; an empty list passes.
bool CheckStepIDs(XJFBlock& block, int type, const char* what, const XJIntArray& ids,
                  int stepNumber, const char* method)
{
    XJFParser* pParser = block.GetParser();
    for (int k = 0; k < ids.GetNumItems(); ++k)
    {
        if (!pParser->FindBlock(type, ids[k]))
            return block.Error(XJString::Format("%s with ID = %d not found in file. Referenced in "
                                                "step %d",
                                                what, ids[k], stepNumber),
                               method);
    }
    return true;
}
} // namespace XJFBlockIO
