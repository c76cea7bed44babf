/*
 * Reads, writes and builds indexed face set blocks: one flat list of node references, a start
 * index per polygon and optional polygon IDs. A first pass collects header fields and counts and
 * leaves the arrays empty; the read pass goes back to the saved position, fills arrays sized from
 * those counts and fails when the two disagree. In a file the last reference of a polygon is
 * negated to mark its end, while memory holds plain values, zero-based when they are indices.
 * Writing checks the arrays, then restores the marks and the one-based form. Callers either hand
 * over whole arrays or reserve room and add polygons one by one, and the export at the end uses
 * this to write a small file of nodes, faces and one geometry step.
 */
#include "XJOXJFFaceSetBlock.h"

#include "XJOIFS.h"
#include "XJOPath.h"
#include "XJOVectorArrays.h"
#include "XJOXJFBlockIO.h"
#include "XJOXJFElementBlock.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFStepBlocks.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace XJFFaceSetBlockImpl
{
// Bytes of the full binary header: two sizes (8), node block ID (4), text (80), colour (12) and
// three counts (12) make 116; part ID and node mapping bring it to 124.
const int kHeaderSize = 124;
// A header may stop after the counts, leaving out part ID and mapping; ParseBinary then uses
// defaults for both.
const int kMinHeaderSize = 116;
using XJFBlockIO::FlushText;
using XJFBlockIO::kTextChunk;
using XJFBlockIO::PutC80;
using XJFBlockIO::PutWord;
// 32768 words, so the binary writer hands over its data in pieces of about 128 KiB.
const int kWriteChunkWords = 1 << 15;
// What a display polygon can hold (its node count is a byte).
const int kMaxDisplayPolygonNodes = 255;

// The terminating zero is not a separator, which is what stops the skipping loop in NextInt at the
// end of a line.
inline bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n';
}

// As the element block reads its lines: a word that is no number is 0.
bool NextInt(const char*& p, int* pValue)
{
    // Returns false only when nothing but separators is left. A word gives exactly one value
    // however it is spelled: "12abc" gives 12, "x7" gives 0.
    while (IsSeparator(*p))
        ++p;
    if (!*p)
        return false;
    char* end = nullptr;
    // Parsed in a wider type and then clamped, so that a number too large for an int becomes
    // INT_MAX or INT_MIN instead of wrapping.
    const long long v = std::strtoll(p, &end, 10);
    *pValue = end == p
                  ? 0
                  : static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, v)));
    p = end > p ? end : p;
    // The rest of a partly numeric word is dropped here; otherwise "12abc" would count as two
    // values.
    while (*p && !IsSeparator(*p))
        ++p;
    return true;
}

// Uses NextInt itself, so a word that is no number counts too: "3, 4 x -5" gives 4.
int CountInts(const char* p)
{
    int count = 0;
    int value = 0;
    while (NextInt(p, &value))
        ++count;
    return count;
}

// Appends the number and one space. Digits are made from the last to the first, so they are placed
// from the end of the buffer; the longest result, "-2147483648", takes 11 of its 16 characters.
inline void PutInt(std::string& out, int value)
{
    char digits[16];
    char* p = digits + sizeof(digits);
    // The magnitude is taken in unsigned arithmetic because INT_MIN has no positive int
    // counterpart.
    uint32_t magnitude =
        value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    // The test stands at the end so that 0 still yields one digit.
    do
    {
        *--p = static_cast<char>('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude);
    if (value < 0)
        *--p = '-';
    out.append(p, static_cast<size_t>(digits + sizeof(digits) - p));
    out.push_back(' ');
}

// Wrapping arithmetic: a reference at the int limits is garbage either way,
// but must not overflow.
inline int Plus(int value, int add)
{
    return static_cast<int>(static_cast<uint32_t>(value) + static_cast<uint32_t>(add));
}
// INT_MIN comes back as itself; other values change sign as usual.
inline int Negate(int value)
{
    return static_cast<int>(0u - static_cast<uint32_t>(value));
}

// Sizes an array to n items; n 0 leaves it empty.
bool SizeTo(XJIntArray& array, int n)
{
    array.Free();
    return n <= 0 || array.SetSize(n, -1, true);
}

// Room for n items without any; n 0 leaves it empty.
bool ReserveFor(XJIntArray& array, int n)
{
    // The item count stays 0 while the allocated count shows the room. AddPolygon relies on that
    // difference to know how much it may still take.
    array.Free();
    return n <= 0 || array.SetSize(n, -1, false);
}
} // namespace XJFFaceSetBlockImpl

// A block built in memory starts with index mapping, so its references go out one-based unless the
// mapping is changed. ParseBlock replaces this with the automatic setting before it looks at a
// file.
XJFIndexedFaceSetBlock::XJFIndexedFaceSetBlock(XJFParser* pParser, int id)
    : XJFBlock(pParser, id), m_iPartID(-1), m_iNodeBlockID(0), m_bHasColor(false),
      m_bWithIDs(false), m_iNumPolygons(0), m_iNumNodeRefs(0), m_uNodeMapping(kMapNodeIndices)
{
    SetClassName("XJFIndexedFaceSetBlock");
    m_iType = XJF_BLOCK_INDEXEDFACESET;
    m_color[0] = m_color[1] = m_color[2] = 0.0f;
}

XJFIndexedFaceSetBlock::~XJFIndexedFaceSetBlock() {}

void XJFIndexedFaceSetBlock::SetColor(float red, float green, float blue)
{
    m_color[0] = red;
    m_color[1] = green;
    m_color[2] = blue;
    m_bHasColor = true;
}

XJString XJFIndexedFaceSetBlock::GetInfoText()
{
    return XJFBlock::GetInfoText() +
           XJString::Format("\nName: %s\nPart ID: %d", ~m_sName, m_iPartID);
}

// ---------------------------------------------------------------------------
// Parse pass

bool XJFIndexedFaceSetBlock::ParseBlock()
{
    // Stays automatic unless a directive or header word says otherwise; ReferencesAreIndices then
    // decides by whether the node block has IDs.
    m_uNodeMapping = kMapAutomatic;
    // ReadBlock returns to this position, so it must be saved before anything of the block is
    // consumed.
    if (!SavePosition())
        return false;
    m_bParsed = false;
    m_bRead = false;
    // Arrays of an earlier read would no longer match the counts about to be collected.
    FreeData();
    m_sName = "";
    m_sDescription = "";
    m_iPartID = -1;
    m_bHasColor = false;
    m_bWithIDs = false;
    m_iNumPolygons = 0;
    m_iNumNodeRefs = 0;
    const bool ok = m_pParser->IsBinary() ? ParseBinary() : ParseText();
    if (!ok)
        return false;
    // Only a negative ID fails here. Whether a node block with that ID exists is looked up in
    // ReadBlock.
    if (m_iNodeBlockID < 0)
        return FileError("No valid node block is referenced in the header of *INDEXEDFACESET.",
                         "XJFIndexedFaceSetBlock::ParseBlock");
    m_bParsed = true;
    return true;
}

bool XJFIndexedFaceSetBlock::ParseText()
{
    const char* const kMethod = "XJFIndexedFaceSetBlock::ParseBlock";
    XJString line;
    // Set when the directive loop has already fetched the first data line, so that the counting
    // loop handles that line before it reads another.
    bool pending = false;
    for (;;)
    {
        line = m_pParser->ReadLine();
        if (line.IsEmpty())
            return true;
        // The star line starts the next block, so it goes back to the parser even though this
        // block fails.
        if ((~line)[0] == '*')
        {
            m_pParser->PushBackLine();
            return FileError("No data in indexed face set block.", kMethod);
        }
        const XJString word = line.GetFirstWord();
        if (word == "%NODES")
        {
            if (line.Find('#') < 0)
                return FileError("No node block ID specified in %NODES. Missing #ID.", kMethod);
            m_iNodeBlockID = GetHashID(line);
        }
        else if (word == "%NAME")
        {
            m_sName = GetQuotedText(line);
        }
        else if (word == "%DESCRIPTION")
        {
            m_sDescription = GetQuotedText(line);
        }
        else if (word == "%COLORS")
        {
            // The words are fetched in separate statements because C++ leaves the order of
            // evaluating function arguments open; fetched inside the SetColor call, the channels
            // could be swapped.
            const float red = line.GetNextWord().ToFloat(0.0f);
            const float green = line.GetNextWord().ToFloat(0.0f);
            const float blue = line.GetNextWord().ToFloat(0.0f);
            SetColor(red, green, blue);
        }
        else if (word == "%PART_ID")
        {
            m_iPartID = line.GetRemainder().ToInt(0);
        }
        else if (word == "%MAP_NODE_IDS")
        {
            m_uNodeMapping = kMapNodeIDs;
        }
        else if (word == "%MAP_NODE_INDICES")
        {
            m_uNodeMapping = kMapNodeIndices;
        }
        else if (word == "%NO_ID")
        {
            m_bWithIDs = false;
        }
        else if (word == "%WITH_ID")
        {
            // From here on the first integer of a data line is the polygon's ID: "7 1 2 -3" is
            // polygon 7 with three references.
            m_bWithIDs = true;
        }
        else if ((~line)[0] == '%')
        {
            return FileError("Illegal token found", kMethod);
        }
        else
        {
            pending = true;
            break;
        }
    }
    // Summed in 64 bits and compared with INT_MAX after each line, so the narrowing at the end
    // cannot lose anything.
    int64_t refs = 0;
    for (;;)
    {
        if (!pending)
            line = m_pParser->ReadLine();
        pending = false;
        if (line.IsEmpty())
            break;
        const char first = (~line)[0];
        if (first == '*')
        {
            m_pParser->PushBackLine();
            break;
        }
        // Directives are accepted only ahead of the data. ReadText can therefore skip percent
        // lines without changing how later lines are understood.
        if (first == '%')
            return FileError("A directive (%XX) was found in the data section.", kMethod);
        // Counted as the read pass splits the line, so that both agree.
        refs += std::max(0, XJFFaceSetBlockImpl::CountInts(~line) - (m_bWithIDs ? 1 : 0));
        if (m_iNumPolygons == INT_MAX || refs > INT_MAX)
            return FileError("Too many polygons in block.", kMethod);
        ++m_iNumPolygons;
    }
    m_iNumNodeRefs = static_cast<int>(refs);
    return true;
}

bool XJFIndexedFaceSetBlock::ParseBinary()
{
    using namespace XJFFaceSetBlockImpl;
    const char* const kMethod = "XJFIndexedFaceSetBlock::ParseBlock";
    // The byte count has to start at the header's first word, since it is compared with the header
    // size below to tell which optional words are present.
    m_pParser->ResetBytesRead();
    int sizes[2] = {0, 0};
    if (!m_pParser->ReadWords(sizes, 2))
        return FileError("Error reading block header", kMethod);
    const int headerSize = sizes[0];
    const int dataSize = sizes[1];
    if (!CheckHeaderSize(headerSize, kMinHeaderSize))
        return false;
    int nodeBlockID = 0;
    char text[81];
    float rgb[3] = {0.0f, 0.0f, 0.0f};
    int counts[3] = {0, 0, 0};
    if (!m_pParser->ReadWords(&nodeBlockID, 1) || !m_pParser->ReadBytes(text, 80) ||
        !m_pParser->ReadWords(rgb, 3) || !m_pParser->ReadWords(counts, 3))
        return FileError("Error reading block header", kMethod);
    // The text may fill all 80 bytes without a terminator, hence the extra character in the
    // buffer.
    text[80] = '\0';
    // Defaults for the part ID and the mapping. A header of 116 bytes reads neither word, one of
    // 120 bytes reads the part ID only, and one of 124 bytes reads both.
    int optional[2] = {-1, kMapAutomatic};
    const int limit = std::min(headerSize, kHeaderSize);
    for (int k = 0; k < 2 && m_pParser->GetBytesRead() < limit; ++k)
    {
        if (!m_pParser->ReadWords(&optional[k], 1))
            return FileError("Error reading block header", kMethod);
    }
    // Extra bytes of a longer header are passed over, so that the data section is looked for where
    // the header really ends.
    if (headerSize > kHeaderSize && !m_pParser->SkipBytes(headerSize - kHeaderSize))
        return FileError("Error reading block header", kMethod);
    m_iNodeBlockID = nodeBlockID;
    // The header has a single text field, and it becomes the description; the name stays empty as
    // ParseBlock set it.
    m_sDescription = text;
    m_iPartID = optional[0];
    const int mapping = optional[1];
    // The value is compared as a full word before it is narrowed to a byte, so an odd value such
    // as 257 cannot turn into 1; anything unknown means indices.
    m_uNodeMapping = mapping == kMapNodeIDs || mapping == kMapAutomatic
                         ? static_cast<uint8_t>(mapping)
                         : static_cast<uint8_t>(kMapNodeIndices);
    m_bWithIDs = counts[0] == 1;
    // There is no colour flag in the header: a negative red channel stands for no colour.
    if (rgb[0] >= 0.0f)
        SetColor(rgb[0], rgb[1], rgb[2]);
    // Every polygon has at least one reference.
    if (counts[1] < 0 || counts[2] < counts[1])
        return FileError("Illegal number of polygons or node references.", kMethod);
    // So far the counts are only consistent with each other. ReadBinary compares them with the
    // size of the section before it allocates.
    m_iNumPolygons = counts[1];
    m_iNumNodeRefs = counts[2];
    return SkipDataSection(dataSize);
}

// ---------------------------------------------------------------------------
// Read pass

bool XJFIndexedFaceSetBlock::ReadBlock()
{
    const char* const kMethod = "XJFIndexedFaceSetBlock::ReadBlock";
    // Loaded data is kept, so repeated calls cost nothing and, above all, the step to zero-based
    // indices below is not applied twice.
    if (m_bRead)
        return true;
    if (!RestorePosition())
        return FileError("Error seeking to the block", kMethod);
    const bool ok = m_pParser->IsBinary() ? ReadBinary() : ReadText();
    if (!ok)
    {
        // A failed read leaves no partly filled arrays behind.
        FreeData();
        return false;
    }
    // Needed for references of either kind, and looked up before the conversion because the
    // automatic mapping depends on this block.
    const XJFBlock* pNodes = m_pParser->FindBlock(XJF_BLOCK_NODES, m_iNodeBlockID);
    if (!pNodes)
    {
        FreeData();
        return Error(XJString::Format("IFS block #%d refers to node block #%d. The node block is "
                                      "not found.",
                                      m_iID, m_iNodeBlockID),
                     kMethod);
    }
    // File indices become zero-based, 1 turning into 0. Node IDs are left as they are.
    if (ReferencesAreIndices())
    {
        int* pRefs = m_nodeIndices.GetData();
        const int n = m_nodeIndices.GetNumItems();
        for (int i = 0; i < n; ++i)
        {
            // Decrementing INT_MIN would be signed overflow, which is undefined, so the block is
            // refused.
            if (pRefs[i] == INT_MIN)
            {
                FreeData();
                return ErrorCode(kErrInconsistentData, "Internal XJF Error!", kMethod);
            }
            --pRefs[i];
        }
    }
    m_bRead = true;
    return true;
}

bool XJFIndexedFaceSetBlock::ReadText()
{
    using XJFFaceSetBlockImpl::NextInt;
    const char* const kMethod = "XJFIndexedFaceSetBlock::ReadBlock";
    const int numPolygons = m_iNumPolygons;
    const int numRefs = m_iNumNodeRefs;
    // The arrays get their final size from the parse pass, and the loop below only assigns into
    // them. Hence the bounds checks before the writes and the exact comparison at the end.
    if (!XJFFaceSetBlockImpl::SizeTo(m_nodeIndices, numRefs) ||
        !XJFFaceSetBlockImpl::SizeTo(m_polygonStart, numPolygons) ||
        (m_bWithIDs && !XJFFaceSetBlockImpl::SizeTo(m_polygonIDs, numPolygons)))
        return Error("Out of memory.", kMethod);
    int* pRefs = m_nodeIndices.GetData();
    int polygon = 0;
    int refCount = 0;
    for (;;)
    {
        const XJString line = XJFBlockIO::NextBodyLine(m_pParser);
        if (line.IsEmpty())
            break;
        const char first = (~line)[0];
        // These are the leading directives, which the parse pass has already evaluated.
        if (first == '%')
            continue;
        if (polygon >= numPolygons)
            return FileError("Internal error. Wrong number of polygons.", kMethod);
        // A start is the number of references stored before the polygon. The lines "1 2 3 -4" and
        // "5 6 -7" without IDs give the starts 0 and 4 and seven references.
        m_polygonStart[polygon] = refCount;
        const char* p = ~line;
        int value = 0;
        if (m_bWithIDs)
            m_polygonIDs[polygon] = NextInt(p, &value) ? value : 0;
        const int start = refCount;
        while (NextInt(p, &value))
        {
            // Never more than the parse pass counted.
            if (refCount >= numRefs)
                return FileError("Internal error. Wrong number of connectivities.", kMethod);
            pRefs[refCount++] = value;
        }
        // Catches a line with separators only, or one that holds just an ID. An empty polygon
        // would have no last reference to turn back below.
        if (refCount == start)
            return FileError("Polygon without node references.", kMethod);
        // A whole line ends with its negated last reference.
        if (pRefs[refCount - 1] > 0 && m_pParser->IsLineUnended())
            return CutShortError(kMethod);
        // INT_MIN cannot be negated within an int.
        if (pRefs[refCount - 1] == INT_MIN)
            return ErrorCode(kErrInconsistentData, "Internal XJF Error!", kMethod);
        pRefs[refCount - 1] = -pRefs[refCount - 1];
        ++polygon;
    }
    // The checks in the loop catch too much data; these two catch too little, which would leave
    // array items unset.
    if (polygon != numPolygons)
        return FileError("Internal error. Wrong number of polygons.", kMethod);
    if (refCount != numRefs)
        return FileError("Internal error. Wrong number of connectivities.", kMethod);
    return true;
}

bool XJFIndexedFaceSetBlock::ReadBinary()
{
    const char* const kMethod = "XJFIndexedFaceSetBlock::ReadBlock";
    int sizes[2] = {0, 0};
    // The two size words are already consumed, so 8 bytes less remain. The other header fields
    // were stored by the parse pass.
    if (!m_pParser->ReadWords(sizes, 2) || !m_pParser->SkipBytes(sizes[0] - 8))
        return FileError("Error skipping header", kMethod);
    int valuesSize = 0;
    // Once this succeeds, each way out has to call EndReadDataBlock. A failure without a parser
    // error is reported as an allocation failure.
    if (!m_pParser->StartReadDataBlock(m_iDataSize, &valuesSize))
    {
        if (m_pParser->HasError())
            return SetErrorFromObject(XJ_ERROR_LOCATION(kMethod), *m_pParser);
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    }
    const int numPolygons = m_iNumPolygons;
    const int numRefs = m_iNumNodeRefs;
    // One word per reference and, with IDs, one per polygon. The sum is 64-bit since two int
    // counts together can exceed an int.
    const int64_t words = static_cast<int64_t>(numRefs) + (m_bWithIDs ? numPolygons : 0);
    // The counts come from the header: they must fit the section before
    // anything is allocated for them.
    if (words * 4 > valuesSize)
    {
        m_pParser->EndReadDataBlock();
        return FileError("Internal error. Wrong number of connectivities.", kMethod);
    }
    if (!XJFFaceSetBlockImpl::SizeTo(m_nodeIndices, numRefs) ||
        !XJFFaceSetBlockImpl::SizeTo(m_polygonStart, numPolygons) ||
        (m_bWithIDs && !XJFFaceSetBlockImpl::SizeTo(m_polygonIDs, numPolygons)))
    {
        m_pParser->EndReadDataBlock();
        return Error("Out of memory.", kMethod);
    }
    // Without IDs the words are the references themselves; with them they
    // are read whole and taken apart.
    std::unique_ptr<int[]> interleaved;
    // Without IDs the words are read straight into the reference array, whose size is then exactly
    // the word count. The loop below works in place: each word is fetched before its own slot is
    // written.
    int* pWords = m_nodeIndices.GetData();
    if (m_bWithIDs && words > 0)
    {
        interleaved.reset(new (std::nothrow) int[static_cast<size_t>(words)]);
        if (!interleaved)
        {
            m_pParser->EndReadDataBlock();
            return SetAllocError(XJ_ERROR_LOCATION(kMethod));
        }
        pWords = interleaved.get();
    }
    const bool read = words == 0 || m_pParser->ReadWords(pWords, words);
    // Called before the result is looked at, so that the section is closed after a failed read
    // too.
    m_pParser->EndReadDataBlock();
    if (!read)
        return FileError("Error reading polygon data", kMethod);

    int* pRefs = m_nodeIndices.GetData();
    int* pStarts = m_polygonStart.GetData();
    int* pIDs = m_polygonIDs.GetData();
    // Runs through the words while refCount runs through the references; they drift apart by one
    // per ID. With IDs the words 7 1 2 -3 8 2 3 4 -5 give IDs 7 and 8, starts 0 and 3 and seven
    // references.
    int64_t w = 0;
    int refCount = 0;
    for (int polygon = 0; polygon < numPolygons; ++polygon)
    {
        if (m_bWithIDs)
        {
            if (w >= words)
                return FileError("Internal error. Wrong number of connectivities.", kMethod);
            pIDs[polygon] = pWords[w++];
        }
        pStarts[polygon] = refCount;
        // A value of 0 or less ends the polygon; the stated count bounds it.
        for (;;)
        {
            // The first test guards the words being read, the second the reference array being
            // written. With IDs the two limits differ, so both are needed.
            if (w >= words || refCount >= numRefs)
                return FileError("Internal error. Wrong number of connectivities.", kMethod);
            const int value = pWords[w++];
            if (value > 0)
            {
                pRefs[refCount++] = value;
                continue;
            }
            if (value == INT_MIN)
                return ErrorCode(kErrInconsistentData, "Internal XJF Error!", kMethod);
            pRefs[refCount++] = -value;
            break;
        }
    }
    // Also refuses a header that promises references but no polygons, where the loop above does
    // not run at all.
    if (refCount != numRefs)
        return FileError("Internal error. Wrong number of connectivities.", kMethod);
    return true;
}

// Settles the mapping for reading and writing alike, at the time of the call. In automatic mode a
// node block with IDs means references by ID; a missing node block or one without IDs means
// indices.
bool XJFIndexedFaceSetBlock::ReferencesAreIndices() const
{
    if (m_uNodeMapping == kMapNodeIDs)
        return false;
    if (m_uNodeMapping == kMapAutomatic)
    {
        const XJFNodeBlock* pNodes = dynamic_cast<const XJFNodeBlock*>(
            m_pParser->FindBlock(XJF_BLOCK_NODES, m_iNodeBlockID));
        if (pNodes && pNodes->HasIDs())
            return false;
    }
    return true;
}

void XJFIndexedFaceSetBlock::FreeData()
{
    m_nodeIndices.Free();
    m_polygonStart.Free();
    m_polygonIDs.Free();
}

// Polygon counts and header fields survive, and with the read flag reset the next ReadBlock loads
// the arrays again from the saved position.
void XJFIndexedFaceSetBlock::ClearData()
{
    FreeData();
    m_bRead = false;
}

// ---------------------------------------------------------------------------
// Writing

bool XJFIndexedFaceSetBlock::WriteBlock()
{
    using namespace XJFFaceSetBlockImpl;
    const char* const kMethod = "XJFIndexedFaceSetBlock::WriteBlock";
    // Counts come from the arrays and not from the parse pass, so a block filled through the
    // setters is written the same way.
    const int numPolygons = m_polygonStart.GetNumItems();
    const int numRefs = m_nodeIndices.GetNumItems();
    const bool withIDs = m_polygonIDs.GetNumItems() > 0;
    const int* pStarts = m_polygonStart.GetData();
    const int* pRefs = m_nodeIndices.GetData();
    // Polygons are cut from the reference list by their starts: they must
    // ascend inside it, and every polygon needs a last reference to mark.
    for (int i = 0; i < numPolygons; ++i)
    {
        // A polygon reaches to the next start, the last one to the end of the list: starts 0 and 4
        // with seven references give items 0 to 3 and 4 to 6.
        const int end = i + 1 < numPolygons ? pStarts[i + 1] : numRefs;
        if (pStarts[i] < 0 || end > numRefs || end <= pStarts[i])
            return Error("Illegal polygon start indices", kMethod);
    }
    // Checked before anything is written, so that no partial block is left.
    if (withIDs && m_polygonIDs.GetNumItems() != numPolygons)
        return Error("Num IDs differs from num. polygons", kMethod);
    // Node IDs are written as they are; only indices become one-based.
    const bool plusOne = ReferencesAreIndices();
    const int add = plusOne ? 1 : 0;
    if (m_pParser->IsBinary())
    {
        // A binary polygon ends at its first value of 0 or less: every other
        // reference must stay above 0 as written, the last at 0 or more.
        for (int i = 0; i < numPolygons; ++i)
        {
            const int end = i + 1 < numPolygons ? pStarts[i + 1] : numRefs;
            for (int k = pStarts[i]; k < end; ++k)
            {
                // Widened first, so that INT_MAX plus one is seen as too large instead of
                // overflowing.
                const int64_t value = static_cast<int64_t>(pRefs[k]) + add;
                // Zero is allowed in last place because its negation is 0, which still ends the
                // polygon; anywhere else it would cut the polygon short. Text needs no such test,
                // as the line end closes the polygon there.
                if (value < (k == end - 1 ? 0 : 1) || value > INT_MAX)
                    return Error(XJString::Format("Node reference %d of polygon %d cannot be "
                                                  "written in binary form",
                                                  pRefs[k], i + 1),
                                 kMethod);
            }
        }
    }
    if (!WriteBlockStart())
        return Error("Error writing the header", kMethod);
    // References ahead of the first start belong to no polygon and are left out: starts 2 and 5
    // with eight references write six. Without polygons none are written.
    const int firstRef = numPolygons > 0 ? pStarts[0] : numRefs;
    const int writtenRefs = numRefs - firstRef;

    if (!m_pParser->IsBinary())
    {
        std::string text;
        text.reserve(kTextChunk + 512);
        text += "%NODES #" + std::to_string(m_iNodeBlockID) + "\n";
        text += std::string("%NAME \"") + ~XJFBlockIO::TextSafeName(m_sName) + "\"\n";
        if (!m_sDescription.IsBlank())
            text += std::string("%DESCRIPTION \"") + ~m_sDescription + "\"\n";
        text += withIDs ? "%WITH_ID\n" : "%NO_ID\n";
        // Text states the mapping as resolved above, whereas the binary header below stores the
        // setting as it is held, automatic included.
        text += plusOne ? "%MAP_NODE_INDICES\n" : "%MAP_NODE_IDS\n";
        // A negative part ID means none; without the directive the parse pass arrives at -1 again.
        if (m_iPartID >= 0)
            text += "%PART_ID " + std::to_string(m_iPartID) + "\n";
        bool ok = true;
        for (int i = 0; ok && i < numPolygons; ++i)
        {
            const int end = i + 1 < numPolygons ? pStarts[i + 1] : numRefs;
            if (withIDs)
                PutInt(text, m_polygonIDs[i]);
            // The last reference is held back for the negated form. The zero-based indices 0 1 2
            // come out as "1 2 -3".
            for (int k = pStarts[i]; k < end - 1; ++k)
                PutInt(text, Plus(pRefs[k], add));
            PutInt(text, Negate(Plus(pRefs[end - 1], add)));
            text.push_back('\n');
            if (text.size() >= kTextChunk)
                ok = FlushText(m_pParser, text);
        }
        ok = ok && FlushText(m_pParser, text);
        if (!ok)
            return FileError("Error writing data block to file", kMethod);
        if (!WriteBlockEnd())
            return FileError("Error writing data block to file", kMethod);
        return true;
    }

    // Computed in 64 bits because the parser takes the byte size as an int; a larger block is
    // refused before any data is handed over.
    const int64_t expected = (static_cast<int64_t>(writtenRefs) + (withIDs ? numPolygons : 0)) * 4;
    if (expected > INT_MAX || !m_pParser->StartWriteDataBlock(static_cast<int>(expected)))
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    std::unique_ptr<int[]> chunk(new (std::nothrow) int[kWriteChunkWords]);
    if (!chunk)
    {
        // The data block has been started and must be finished even though nothing was put into
        // it.
        m_pParser->FinishWriteDataBlock(nullptr);
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    }
    bool ok = true;
    int used = 0;
    for (int i = 0; ok && i < numPolygons; ++i)
    {
        const int end = i + 1 < numPolygons ? pStarts[i + 1] : numRefs;
        // Needs no test for a full chunk: the flush at the end of the loop body leaves at least
        // two free words for the next polygon.
        if (withIDs)
            chunk[used++] = m_polygonIDs[i];
        for (int k = pStarts[i]; ok && k < end; ++k)
        {
            // A polygon may be longer than the chunk, so the room is tested per reference.
            if (used == kWriteChunkWords)
            {
                ok = m_pParser->WriteBytes(chunk.get(), used * 4);
                used = 0;
            }
            // Neither the addition nor the negation can overflow, since the binary check above
            // limited the sums to the range 0 to INT_MAX.
            const int value = pRefs[k] + add;
            chunk[used++] = k == end - 1 ? -value : value;
        }
        // Flushes already with one word left, which keeps the promise that the next ID always
        // finds a slot.
        if (used >= kWriteChunkWords - 1)
        {
            ok = ok && m_pParser->WriteBytes(chunk.get(), used * 4);
            used = 0;
        }
    }
    if (ok && used > 0)
        ok = m_pParser->WriteBytes(chunk.get(), used * 4);
    int dataSize = 0;
    // The call stands before the test of ok so that the data block is finished after a failed
    // write as well. It also yields the size for the header, which is why the header is filled in
    // only now.
    ok = m_pParser->FinishWriteDataBlock(&dataSize) && ok;
    uint8_t header[kHeaderSize];
    const int headerSize = kHeaderSize;
    const int withIDsWord = withIDs ? 1 : 0;
    const int mapping = m_uNodeMapping;
    const float none = -1.0f;
    PutWord(header, 0, &headerSize);
    PutWord(header, 4, &dataSize);
    PutWord(header, 8, &m_iNodeBlockID);
    PutC80(header + 12, m_sName);
    PutWord(header, 92, &none);
    PutWord(header, 96, &none);
    PutWord(header, 100, &none);
    PutWord(header, 104, &withIDsWord);
    PutWord(header, 108, &numPolygons);
    // The number of references actually written, not the length of the list; ReadBinary insists on
    // an exact match.
    PutWord(header, 112, &writtenRefs);
    PutWord(header, 116, &m_iPartID);
    PutWord(header, 120, &mapping);
    // The header has to go out ahead of the collected data.
    ok = ok && m_pParser->WriteBytes(header, kHeaderSize) && m_pParser->WriteDataBlock();
    if (!ok)
        return FileError("Error writing data block to file", kMethod);
    if (!WriteBlockEnd())
        return FileError("Error writing data block to file", kMethod);
    return true;
}

// ---------------------------------------------------------------------------
// Data model and building

XJPartIFS* XJFIndexedFaceSetBlock::GetIFS()
{
    const char* const kMethod = "XJFIndexedFaceSetBlock::GetIFS";
    if (!ReadBlock())
        return nullptr;
    const int numPolygons = m_polygonStart.GetNumItems();
    const int numRefs = m_nodeIndices.GetNumItems();
    // ReadBlock builds proper starts, but arrays can also arrive through the setters, which leave
    // them unchecked.
    for (int i = 0; i < numPolygons; ++i)
    {
        const int end = i + 1 < numPolygons ? m_polygonStart[i + 1] : numRefs;
        const int start = m_polygonStart[i];
        if (start < 0 || end > numRefs || end <= start)
        {
            Error("Illegal polygon start indices", kMethod);
            return nullptr;
        }
        // The display face set keeps a polygon's node count in a byte.
        if (end - start > XJFFaceSetBlockImpl::kMaxDisplayPolygonNodes)
        {
            Error(XJString::Format("Polygon %d has more than 255 nodes", i + 1), kMethod);
            return nullptr;
        }
    }
    // The caller takes the first reference; until then the face set is
    // ours to delete.
    XJPartIFS* pIFS = XJPartIFS::Create();
    if (!pIFS)
    {
        SetAllocError(XJ_ERROR_LOCATION(kMethod));
        return nullptr;
    }
    XJIntArray* pStarts = new (std::nothrow) XJIntArray();
    if (!pStarts)
    {
        delete pIFS;
        SetAllocError(XJ_ERROR_LOCATION(kMethod));
        return nullptr;
    }
    *pStarts = m_polygonStart;
    pIFS->GetPolygonNodeIndices() = m_nodeIndices;
    // Assigning an array reports no failure, so a copy that ran out of memory is noticed by its
    // item count.
    if (pStarts->GetNumItems() != numPolygons ||
        pIFS->GetPolygonNodeIndices().GetNumItems() != numRefs)
    {
        delete pStarts;
        delete pIFS;
        SetAllocError(XJ_ERROR_LOCATION(kMethod));
        return nullptr;
    }
    // Hands the start array to the face set. Until here both objects are deleted on failure,
    // afterwards only the face set.
    pIFS->SetPolygonStartIndices(pStarts);
    if (numPolygons > 0 && !pIFS->ComputePolygonNodeCounts())
    {
        delete pIFS;
        SetAllocError(XJ_ERROR_LOCATION(kMethod));
        return nullptr;
    }
    return pIFS;
}

// Replaces the whole contents with copies of the given arrays. Null pointers are fine for counts
// of zero. The starts are not examined here; WriteBlock and GetIFS refuse bad ones.
bool XJFIndexedFaceSetBlock::SetPolygons(const int* pNodeRefs, int numNodeRefs, const int* pStarts,
                                         int numPolygons)
{
    const char* const kMethod = "XJFIndexedFaceSetBlock::SetPolygons";
    if (numNodeRefs < 0 || numPolygons < 0 || (numNodeRefs > 0 && !pNodeRefs) ||
        (numPolygons > 0 && !pStarts))
        return SetError(XJ_ERROR_LOCATION(kMethod), kErrInconsistentData);
    // The old arrays go before the new data is copied, so the arguments must not point into this
    // block. IDs go as well, because they belonged to the old polygons.
    m_nodeIndices.Free();
    m_polygonStart.Free();
    m_polygonIDs.Free();
    if ((numNodeRefs > 0 && !m_nodeIndices.SetData(pNodeRefs, numNodeRefs, 0)) ||
        (numPolygons > 0 && !m_polygonStart.SetData(pStarts, numPolygons, 0)))
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    return true;
}

// Drops the present contents and reserves room for AddPolygon, which does not enlarge the arrays.
// The choice about IDs made here binds the polygons added later.
bool XJFIndexedFaceSetBlock::Allocate(int numPolygons, int numNodeRefs, bool withIDs)
{
    const char* const kMethod = "XJFIndexedFaceSetBlock::Allocate";
    if (numPolygons < 0 || numNodeRefs < 0)
        return SetError(XJ_ERROR_LOCATION(kMethod), kErrInconsistentData);
    if (!XJFFaceSetBlockImpl::ReserveFor(m_polygonStart, numPolygons) ||
        !XJFFaceSetBlockImpl::ReserveFor(m_nodeIndices, numNodeRefs) ||
        !XJFFaceSetBlockImpl::ReserveFor(m_polygonIDs, withIDs ? numPolygons : 0))
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    return true;
}

bool XJFIndexedFaceSetBlock::AddPolygon(const int* pNodeRefs, int count, int polygonID)
{
    const int polygons = m_polygonStart.GetNumItems();
    const int refs = m_nodeIndices.GetNumItems();
    // Reserved room for IDs is the sign that Allocate was called with IDs.
    const bool idRoom = m_polygonIDs.GetNumAllocated() > 0;
    // The free room is found by subtraction, as adding count to the present number could overflow.
    if (count < 1 || !pNodeRefs || polygons >= m_polygonStart.GetNumAllocated() ||
        count > m_nodeIndices.GetNumAllocated() - refs)
        return false;
    // A negative ID means none. Either all polygons carry an ID or none does; a mixture would
    // leave the ID array shorter than the starts, which WriteBlock refuses.
    if ((polygonID < 0 && idRoom) || (polygonID >= 0 && !idRoom) ||
        (idRoom && m_polygonIDs.GetNumItems() >= m_polygonIDs.GetNumAllocated()))
        return false;
    // By now all checks have passed, so a refused polygon leaves the three arrays in step. The
    // start is the number of references before this polygon: after a first one of four nodes, the
    // second starts at 4.
    m_polygonStart.Add(refs);
    if (polygonID >= 0)
        m_polygonIDs.Add(polygonID);
    m_nodeIndices.AppendNoGrow(pNodeRefs, count);
    return true;
}

// ---------------------------------------------------------------------------
// Debug export of a face set

bool XJIFSExportXJF(const XJIFS& ifs, XJCorvexAPIInstance* pInstance, const XJString& fileName,
                    const XJVectorArray* pCoordinates, bool binary)
{
    const int numPolygons = ifs.GetNumPolygons();
    const XJIntArray& refs = ifs.GetPolygonNodeIndices();
    XJIntArray starts;
    if (ifs.GetPolygonStartIndices())
    {
        starts = *ifs.GetPolygonStartIndices();
        if (starts.GetNumItems() < numPolygons)
            return false;
        // Extra starts are cut off because the block takes its polygon count from their number.
        starts.Remove(numPolygons, -1);
    }
    else if (numPolygons > 0)
    {
        // A uniform face set keeps no starts: they follow from its size.
        int size = ifs.GetNumNodesPerPolygon();
        // An unusable size is worked out from the totals: 12 references for 4 polygons give 3.
        if (size < 1 || size > 4)
            size = refs.GetNumItems() / numPolygons;
        // The product must match exactly. 13 references for 4 polygons also divide to 3, but 3
        // times 4 is not 13, so the export is refused.
        if (size < 1 || size > 4 ||
            static_cast<int64_t>(size) * numPolygons != refs.GetNumItems() ||
            !starts.SetSize(numPolygons, -1, true))
            return false;
        for (int i = 0; i < numPolygons; ++i)
            starts[i] = i * size;
    }

    XJFParser writer(pInstance);
    writer.SetOutputFileName(fileName);
    if (!writer.CreateOutputFile(binary, false))
        return false;
    // All three blocks can have the ID 1 since blocks are looked up by type and ID together.
    XJFNodeBlock nodes(&writer, 1);
    XJFIndexedFaceSetBlock faces(&writer, 1);
    XJFCorvexGeometryBlock geometry(&writer, 1);
    bool ok = !pCoordinates || nodes.SetNodes(*pCoordinates, nullptr);
    // Points to the node block above. The index mapping set by the constructor stays, so the
    // references are written one-based.
    faces.SetNodeBlockID(1);
    faces.SetNodeIndices(refs);
    faces.SetPolygonStartIndices(starts);
    XJFGeometryStep* pStep = new (std::nothrow) XJFGeometryStep();
    if (pStep)
    {
        pStep->m_iStepNumber = 1;
        pStep->m_iState = 1;
        // The ID of the face set block, which ties the faces to the step.
        ok = ok && pStep->m_ifsBlockIDs.Add(1);
        // A step that was not accepted still belongs to this function and is deleted here; an
        // accepted one is left to the geometry block.
        if (!geometry.AddStep(pStep))
        {
            delete pStep;
            ok = false;
        }
    }
    // Stops at the first block that fails. A step that could not be allocated counts as a failure
    // too, and then nothing is written.
    ok = ok && pStep && nodes.WriteBlock() && faces.WriteBlock() && geometry.WriteBlock();
    // The file is written beside its name: a failed write drops that
    // temporary, and whatever stood at the name (the user's older file)
    // stays.
    if (!ok)
    {
        writer.DiscardOutputFile();
        return false;
    }
    // Success is reported only if closing the file works as well.
    return writer.CloseOutputFile();
}
