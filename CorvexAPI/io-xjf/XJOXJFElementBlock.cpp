/*
 * Scans, loads, builds and writes blocks of finite elements, kept as groups that share one element
 * type and hold a connectivity array and optional IDs. ParseBlock records the header and makes the
 * groups; ReadBlock later seeks back and fills their arrays, so it depends on a finished parse
 * pass. Node references that are indices are one-based in files and zero-based in memory:
 * ReadBlock subtracts one, WriteBlock adds it, and both decide through ReferencesAreIndices.
 * AddElements and AddGroup fill a block from code instead. GetFEMElements copies the groups into
 * one data object, while TakeFEMElements hands over a single group's connectivity and leaves the
 * block unread.
 */
#include "XJOXJFElementBlock.h"

#include "XJONumberScan.h"

#include "XJODataFEMElements.h"
#include "XJOXJFBlockIO.h"
#include "XJOXJFNodeBlock.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace XJFElementBlockImpl
{
// Two size words, the node block ID, 80 bytes of text, three color floats and two count words make
// 8 + 4 + 80 + 12 + 8 = 112 bytes, the least a header may have. The three optional words bring it
// to 124, the size the writer uses.
const int kHeaderSize = 124;
const int kMinHeaderSize = 112;
// Five words: header size, type code, element count, cross section ID and direction ID. Sections
// without extended group headers store just the type code and the count, 8 bytes.
const int kGroupHeaderSize = 20;
// Records of this many elements are assembled at a time when writing.
const int kWriteChunkElements = 4096;
using XJFBlockIO::FlushText;
using XJFBlockIO::kTextChunk;
using XJFBlockIO::PutC80;
using XJFBlockIO::PutWord;

// Binary type codes by element type 0..22.
const int kTypeCodes[XJET_NumRecords] = {1,  2,  3,  4,  5,  6,  19, 7,  8,  9,   22, 10,
                                         11, 12, 13, 14, 15, 16, 18, 20, 21, 999, 999};

// The terminating zero is not a separator, so the skipping loops in NextInt stop at the end of the
// line.
inline bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n';
}

// The next item of a data line as an integer: a word that is no number
// reads as 0, numbers beyond the int range are clamped. False at the end of
// the line.
bool NextInt(const char*& p, int* pValue)
{
    // Advances p past the item it read, so that repeated calls walk the line. "12, abc 7" gives
    // 12, 0 and 7, and the call after that returns false and leaves the value untouched.
    while (IsSeparator(*p))
        ++p;
    if (!*p)
        return false;
    const char* end = nullptr;
    long long v = 0;
    if (!XJNumberScan::ParseDecimal(p, &v, &end))
    {
        // Takes what the fast scanner refuses. strtoll leaves its end at p when it finds no
        // digits, which the test below turns into 0.
        char* strtollEnd = nullptr;
        v = std::strtoll(p, &strtollEnd, 10);
        end = strtollEnd;
    }
    *pValue = end == p
                  ? 0
                  : static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, v)));
    p = end > p ? end : p;
    // What is left of the word after its digits is dropped here; otherwise the next call would
    // start in the middle of it and shift the values that follow.
    while (*p && !IsSeparator(*p))
        ++p;
    return true;
}

// Decimal digits and one blank, as "%d " writes them.
inline void PutInt(std::string& out, int value)
{
    // Digits come out last one first, so the buffer is filled from its end. 16 characters are
    // enough, as the longest int has ten digits and a sign.
    char digits[16];
    char* p = digits + sizeof(digits);
    // Negating in unsigned arithmetic keeps INT_MIN defined: it gives 2147483648, which an int
    // could not hold.
    uint32_t magnitude =
        value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    // The test stands at the end so that 0 still writes one digit.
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

// Adding one to a reference that is INT_MAX wraps instead of overflowing:
// such a reference is garbage either way.
inline int PlusOne(int value)
{
    return static_cast<int>(static_cast<uint32_t>(value) + 1u);
}

XJFNodeBlock* FindNodeBlock(XJFParser* pParser, int id)
{
    // Null as well when the block found under this ID is of another class, so callers have one
    // case to check.
    return pParser ? dynamic_cast<XJFNodeBlock*>(pParser->FindBlock(XJF_BLOCK_NODES, id)) : nullptr;
}

// Turns one-based indices into zero-based ones; false for a value that has
// no predecessor.
bool MakeZeroBased(int* pValues, int count)
{
    // 1 becomes 0, and 0 becomes -1. On failure the values before the bad one are already lowered,
    // so the array is half converted and must be thrown away, as ReadBlock does.
    for (int i = 0; i < count; ++i)
    {
        if (pValues[i] == INT_MIN)
            return false;
        --pValues[i];
    }
    return true;
}

// Makes room for count more items at the end of the array, growing by half
// again so that many small appends stay linear.
bool ReserveAppend(XJIntArray& array, int64_t count)
{
    // Counts in 64 bits, so that the sum cannot overflow before it is compared with INT_MAX.
    const int64_t needed = static_cast<int64_t>(array.GetNumItems()) + count;
    if (needed > INT_MAX)
        return false;
    if (needed <= array.GetNumAllocated())
        return true;
    // With 100 items allocated and in use, one more asks for 101 and gets 150, while 80 more ask
    // for 180 and get just that. The result is capped at INT_MAX, which is not below the need
    // checked above.
    const int64_t grown = std::min<int64_t>(
        INT_MAX, std::max<int64_t>(needed, static_cast<int64_t>(array.GetNumAllocated()) * 3 / 2));
    return array.Resize(static_cast<int>(grown), -1, false);
}
} // namespace XJFElementBlockImpl

// ---------------------------------------------------------------------------

int XJFElementTypeToCode(int type)
{
    // Type 6 gives 19, for example. A type outside the table gives 999, the code its last two
    // entries also hold, so the array is not read out of bounds.
    if (type < 0 || type >= XJET_NumRecords)
        return 999;
    return XJFElementBlockImpl::kTypeCodes[type];
}

int XJFElementTypeFromCode(int code)
{
    // Code 17 is not in the table, so the search below would miss it. It reads as a beam, and such
    // a group is written back with the beam's own table code.
    if (code == 17)
        return XJET_Beam;
    // Stops before XJET_Unknown, so the 999 code and codes not in the table end in the return
    // below.
    for (int type = 0; type < XJET_Unknown; ++type)
    {
        if (XJFElementBlockImpl::kTypeCodes[type] == code)
            return type;
    }
    return XJET_Unknown;
}

bool XJFCheckSectionHolds(XJFBlock& block, XJFFilePosition sectionStart, int dataSize,
                          int64_t neededBytes)
{
    // Lets a reader refuse counts before it allocates for them. sectionStart must be the position
    // where the section's dataSize bytes begin; the parser may stand elsewhere and is put back
    // there when the section has to be expanded.
    if (neededBytes <= 0)
        return true;
    XJFParser* pParser = block.GetParser();
    const char* const kText = "The counts in the header do not fit the data section.";
    if (!pParser || dataSize <= 0)
        return block.FileError(kText, "XJFCheckSectionHolds");
    if (!pParser->IsCompressed())
    {
        // Uncompressed data takes as many bytes in the file as in memory, so the sizes compare
        // directly.
        if (neededBytes > dataSize)
            return block.FileError(kText, "XJFCheckSectionHolds");
        return true;
    }
    // The stored bytes bound what a forged count may cost; only beyond them
    // the section has to show what it expands to.
    if (neededBytes <= static_cast<int64_t>(dataSize) - 4)
        return true;
    // The parser stands behind the section by now. For a dataSize of 100, a need of 80 passed
    // above because it is within 96; a need of 120 comes here and is compared with the expanded
    // size.
    XJFFilePosition here = 0;
    if (!pParser->GetFilePosition(&here) || pParser->SetFilePosition(sectionStart) != 0)
        return block.FileError(kText, "XJFCheckSectionHolds");
    int valuesSize = 0;
    const bool expanded = pParser->StartReadDataBlock(dataSize, &valuesSize);
    // Ended even when the start failed, and before seeking back, so that the caller gets the
    // parser out of its data block mode.
    pParser->EndReadDataBlock();
    const bool back = pParser->SetFilePosition(here) == 0;
    if (!expanded || !back || neededBytes > valuesSize)
        return block.FileError(kText, "XJFCheckSectionHolds");
    return true;
}

// ---------------------------------------------------------------------------

XJFElementBlock::XJFElementBlock(XJFParser* pParser, int id)
    : XJFBlock(pParser, id), m_iDescriptionBlockID(0), m_iNodeBlockID(-1), m_bHasColor(false),
      m_bExtendedGroupHeaders(false), m_bWithIDs(false), m_iPartID(-1),
      m_uNodeMapping(kMapNodeIndices), m_bUsesCrossSections(false)
{
    // A block built by code starts with index mapping, which means its connectivity has to be
    // zero-based: the writer will add one to it. The node block ID of -1 means none, and
    // WriteBlock refuses the block until it is set.
    SetClassName("XJFElementBlock");
    m_iType = XJF_BLOCK_ELEMENTS;
    m_color[0] = m_color[1] = m_color[2] = 0.0f;
}

XJFElementBlock::~XJFElementBlock() {}

void XJFElementBlock::SetColor(float red, float green, float blue)
{
    // The color counts only together with its flag, so the two are set here in one place;
    // ParseBlock drops the flag alone.
    m_color[0] = red;
    m_color[1] = green;
    m_color[2] = blue;
    m_bHasColor = true;
}

XJString XJFElementBlock::GetInfoText()
{
    XJString text = XJFBlock::GetInfoText();
    text += XJString::Format("\nName: %s\nPart ID: %d", ~m_sName, m_iPartID);
    text += XJString::Format("\nNode Block ID: #%d", m_iNodeBlockID);
    // Element counts are shown after the read pass, because the parse pass of a binary file makes
    // its groups without knowing their types or counts.
    if (m_bRead)
    {
        text += XJString::Format("\nNum Elements: %d", GetNumElements());
        text += XJString::Format("\nNum Element Nodes: %d", GetNumElementNodes());
    }
    text += XJString::Format("\nNum Element Groups: %d", m_groups.GetNumItems());
    return text;
}

bool XJFElementBlock::ResolveReferences()
{
    // To be called when the referenced blocks have been scanned too, since they are looked up in
    // the parser by type and ID.
    if (!m_bParsed)
        return Error("Element Block not parsed", "XJFElementBlock::ResolveReferences");
    // Stricter than ParseBlock, which refuses negative IDs but lets 0 through; 0 does not count as
    // a reference here.
    if (m_iNodeBlockID <= 0)
        return Error("No node block is specified in *ELEMENTS block.",
                     "XJFElementBlock::ResolveReferences");
    if (!m_pParser->FindBlock(XJF_BLOCK_NODES, m_iNodeBlockID))
        return Error(
            XJString::Format("Node block (*NODES) with id = %d not found in file", m_iNodeBlockID),
            "XJFElementBlock::ResolveReferences");
    // A description block is optional: 0 is the value ParseBlock starts with and means that the
    // header named none.
    if (m_iDescriptionBlockID > 0 &&
        !m_pParser->FindBlock(XJF_BLOCK_DESCRIPTION, m_iDescriptionBlockID))
        return Error(XJString::Format("Description block (*DESCRIPTION) with id = %d not found in "
                                      "file",
                                      m_iDescriptionBlockID),
                     "XJFElementBlock::ResolveReferences");
    return true;
}

// ---------------------------------------------------------------------------
// Parse pass

bool XJFElementBlock::ParseBlock()
{
    // The position is saved before anything is read, because ReadBlock starts again from this very
    // place.
    if (!SavePosition())
        return false;
    // A block may be parsed a second time, so results of an earlier pass are dropped first;
    // otherwise groups would add up and header words missing this time would keep their old
    // values. The node mapping is missing from this list because ParseText and ParseBinary both
    // set it.
    m_bParsed = false;
    m_bRead = false;
    m_groups.RemoveFrom(0);
    m_sName = "";
    m_sDescription = "";
    m_iDescriptionBlockID = 0;
    m_iNodeBlockID = -1;
    m_bHasColor = false;
    m_bExtendedGroupHeaders = false;
    m_bWithIDs = false;
    m_iPartID = -1;
    m_bUsesCrossSections = false;
    const bool ok = m_pParser->IsBinary() ? ParseBinary() : ParseText();
    if (!ok)
        return false;
    // Still -1 when a text header had no %NODES line. Without a node block the references in the
    // element lines would have no meaning.
    if (m_iNodeBlockID < 0)
        return FileError("No valid node block is referenced in the header of *ELEMENTS.",
                         "XJFElementBlock::ParseBlock");
    m_bParsed = true;
    return true;
}

bool XJFElementBlock::ParseText()
{
    const char* const kMethod = "XJFElementBlock::ParseBlock";
    // Stays automatic unless a %MAP_ line says otherwise; ReferencesAreIndices then settles it by
    // asking the node block.
    m_uNodeMapping = kMapAutomatic;
    XJString line;
    bool pending = false;
    for (;;)
    {
        line = m_pParser->ReadLine();
        if (line.IsEmpty())
            break;
        if ((~line)[0] == '*')
        {
            // The line belongs to the next block. Pushed back, it is there for whoever reads on,
            // even though this block fails.
            m_pParser->PushBackLine();
            return FileError("No data in element block", kMethod);
        }
        const XJString word = line.GetFirstWord();
        if (word == "%NODES")
        {
            if (line.Find('#') < 0)
                return FileError("No node block ID specified in %NODES. Missing #", kMethod);
            m_iNodeBlockID = GetHashID(line);
        }
        else if (word == "%NAME")
        {
            m_sName = GetQuotedText(line);
        }
        else if (word == "%DESCRIPTION")
        {
            if (line.Find('#') >= 0)
                m_iDescriptionBlockID = GetHashID(line);
            else
                m_sDescription = GetQuotedText(line);
        }
        else if (word == "%COLORS")
        {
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
            m_bWithIDs = true;
        }
        else
        {
            // The first line that is no header word already belongs to the elements. It is kept in
            // line and handled by the second loop before that loop reads from the file.
            pending = true;
            break;
        }
    }

    // Element lines before any type keyword are hexahedrons.
    XJFElementGroup* pGroup = new (std::nothrow) XJFElementGroup();
    if (!pGroup || m_groups.Add(pGroup) < 0)
    {
        delete pGroup;
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    }
    // From here on there is at least one group, so ReadText can use its first group without a
    // test, even for a block with no element lines.
    pGroup->m_iType = XJET_Hexahedron;
    int nodesPerElement = XJElementTypeNumNodes(XJET_Hexahedron);
    bool seenElement = false;
    // Kept over all groups, because GetFEMElements joins their connectivity in one array indexed
    // by int.
    int64_t totalNodes = 0;
    for (;;)
    {
        int length = 0;
        const char* pLine = nullptr;
        if (pending)
        {
            pLine = ~line;
            length = line.GetLength();
        }
        else
        {
            pLine = m_pParser->ReadLineView(&length);
        }
        pending = false;
        if (length == 0)
            break;
        const char first = pLine[0];
        if (first == '*')
        {
            m_pParser->PushBackLine();
            break;
        }
        if (first == '%')
        {
            const XJString word = XJString(pLine).GetFirstWord();
            const int type = XJElementTypeFromXJFKeyword(word);
            if (type >= 0 && type <= XJET_Unknown)
            {
                // Before the first element line a type keyword just retypes the group at hand, so
                // two keywords in a row leave one group with the later type. After it, each type
                // keyword opens a new group, even if the one before stayed empty. ReadText follows
                // the same rule and has to be changed together with this one.
                if (seenElement)
                {
                    pGroup = new (std::nothrow) XJFElementGroup();
                    if (!pGroup || m_groups.Add(pGroup) < 0)
                    {
                        delete pGroup;
                        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
                    }
                }
                pGroup->m_iType = type;
                pGroup->m_iNumElements = 0;
                nodesPerElement = XJElementTypeNumNodes(type);
            }
            else if (word == "%CROSSECTIONS" || word == "%DIRECTIONS")
            {
                // Just noted in this pass. The IDs on these lines are picked up by ReadText, which
                // knows the group they apply to.
                m_bUsesCrossSections = true;
            }
            else
            {
                m_pParser->PostWarning("Unknown element type identifier found in block.");
                XJString doubled = word;
                doubled.Replace("%", "%%");
                return FileError(XJString::Format("Unknown element type identifier found in "
                                                  "block: %s",
                                                  ~doubled),
                                 kMethod);
            }
            continue;
        }
        // With IDs the first item is not a node: nine items on a line are one ID and eight nodes.
        // A quick scan leaves this count out for speed, and ReadText then reads missing nodes as
        // 0.
        if (!m_pParser->IsQuickScan())
        {
            const int found = XJString(pLine).CountItems() - (m_bWithIDs ? 1 : 0);
            if (found != nodesPerElement)
                return FileError(XJString::Format("Wrong number of nodes for element: %d found, "
                                                  "%d required",
                                                  found, nodesPerElement),
                                 kMethod);
        }
        // The total is raised before the test, so the element that would pass INT_MAX is refused
        // and not yet counted in its group.
        totalNodes += nodesPerElement;
        if (pGroup->m_iNumElements == INT_MAX || totalNodes > INT_MAX)
            return FileError("Too many elements in block.", kMethod);
        ++pGroup->m_iNumElements;
        seenElement = true;
        // The element lines that follow are only counted, as far as the
        // limits above let them.
        if (m_pParser->IsQuickScan())
        {
            // Room is what both limits leave. After one element of 8 nodes it is (2147483647 - 8)
            // / 8 = 268435454 more lines; if the file has a further one, the loop reads it itself
            // and the test above refuses it. The division is skipped for types without nodes.
            int64_t room = INT_MAX - pGroup->m_iNumElements;
            if (nodesPerElement > 0)
                room = std::min<int64_t>(room, (INT_MAX - totalNodes) / nodesPerElement);
            const int64_t passed = m_pParser->SkipDataLines(room);
            pGroup->m_iNumElements += static_cast<int>(passed);
            totalNodes += passed * nodesPerElement;
        }
    }
    return true;
}

bool XJFElementBlock::ParseBinary()
{
    using namespace XJFElementBlockImpl;
    const char* const kMethod = "XJFElementBlock::ParseBlock";
    // The byte count restarts at the header's first word, as the optional fields below are bounded
    // by comparing it with the header size.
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
    int counts[2] = {0, 0};
    if (!m_pParser->ReadWords(&nodeBlockID, 1) || !m_pParser->ReadBytes(text, 80) ||
        !m_pParser->ReadWords(rgb, 3) || !m_pParser->ReadWords(counts, 2))
        return FileError("Error reading block header", kMethod);
    // The field is 80 bytes that need not end in a zero, hence the 81st byte.
    text[80] = '\0';
    // The optional fields, as far as the header reaches.
    int optional[3] = {0, -1, kMapAutomatic};
    // The defaults stand for what a short header leaves out: plain group headers, no part,
    // automatic mapping. A header of 112 bytes reads none of the three, one of 116 only the first,
    // one of 124 all of them.
    const int limit = std::min(headerSize, kHeaderSize);
    for (int k = 0; k < 3 && m_pParser->GetBytesRead() < limit; ++k)
    {
        if (!m_pParser->ReadWords(&optional[k], 1))
            return FileError("Error reading block header", kMethod);
    }
    // A longer header is accepted and its extra bytes are passed over, so that the data section is
    // found at its proper place.
    if (headerSize > kHeaderSize && !m_pParser->SkipBytes(headerSize - kHeaderSize))
        return FileError("Error reading block header", kMethod);

    m_iNodeBlockID = nodeBlockID;
    m_sDescription = text;
    m_iPartID = optional[1];
    const int mapping = optional[2];
    // Any other value means indices, as 0 does.
    m_uNodeMapping = mapping == kMapNodeIDs || mapping == kMapAutomatic
                         ? static_cast<uint8_t>(mapping)
                         : static_cast<uint8_t>(kMapNodeIndices);
    m_bExtendedGroupHeaders = optional[0] == 1;
    m_bWithIDs = counts[0] == 1;
    // A negative red component means that the block has no color, which is what WriteBinary
    // stores.
    if (rgb[0] >= 0.0f)
        SetColor(rgb[0], rgb[1], rgb[2]);

    const int numGroups = counts[1];
    if (numGroups < 0)
        return FileError("Illegal number of element groups.", kMethod);
    // Must be taken before the section is skipped, because the check below needs the place where
    // it begins.
    XJFFilePosition sectionStart = 0;
    if (!m_pParser->GetFilePosition(&sectionStart))
        return FileError("Error reading block header", kMethod);
    if (!SkipDataSection(dataSize))
        return false;
    // Every group takes at least its type code and count in the section.
    if (!XJFCheckSectionHolds(*this, sectionStart, dataSize, static_cast<int64_t>(numGroups) * 8))
        return false;
    if (numGroups > 0 && !m_groups.SetSize(0, numGroups))
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    // These groups are placeholders. Their types, counts and IDs lie inside the data section and
    // are filled in by ReadBinary; what counts here is their number.
    for (int g = 0; g < numGroups; ++g)
    {
        XJFElementGroup* pGroup = new (std::nothrow) XJFElementGroup();
        if (!pGroup || m_groups.Add(pGroup) < 0)
        {
            delete pGroup;
            m_groups.RemoveFrom(0);
            return SetAllocError(XJ_ERROR_LOCATION(kMethod));
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Read pass

bool XJFElementBlock::ReadBlock()
{
    // Calling this again is harmless: loaded data is kept, and in particular the indices are not
    // lowered a second time.
    if (m_bRead)
        return true;
    if (!RestorePosition())
        return FileError("Error seeking to the block", "XJFElementBlock::ReadBlock");
    // Without groups there is nothing to load, but a binary header is still passed. The 8 bytes
    // taken off are the two size words just read, which the header size includes.
    if (m_groups.GetNumItems() == 0)
    {
        if (m_pParser->IsBinary())
        {
            int sizes[2] = {0, 0};
            if (!m_pParser->ReadWords(sizes, 2) || !m_pParser->SkipBytes(sizes[0] - 8))
                return FileError("Error skipping header", "XJFElementBlock::ReadBlock");
        }
        m_bRead = true;
        return true;
    }
    const bool ok = m_pParser->IsBinary() ? ReadBinary() : ReadText();
    if (!ok)
    {
        // Partly filled arrays are released and m_bRead stays false, so a later call starts over
        // from the stored position.
        FreeGroupData();
        return false;
    }
    // Done after the whole block is loaded and before m_bRead is set, so a block marked as read
    // holds its references in the in-memory form.
    if (ReferencesAreIndices())
    {
        for (int g = 0; g < m_groups.GetNumItems(); ++g)
        {
            XJIntArray& connectivity = m_groups[g]->m_connectivity;
            if (!XJFElementBlockImpl::MakeZeroBased(connectivity.GetData(),
                                                    connectivity.GetNumItems()))
            {
                FreeGroupData();
                return ErrorCode(kErrInconsistentData, "Internal XJF Error!",
                                 "XJFElementBlock::ReadBlock");
            }
        }
    }
    m_bRead = true;
    return true;
}

bool XJFElementBlock::SizeGroup(XJFElementGroup& group, bool withIDs)
{
    // Computed in 64 bits, since a large count times the nodes of the type can exceed an int.
    const int64_t items =
        static_cast<int64_t>(group.m_iNumElements) * XJElementTypeNumNodes(group.m_iType);
    // Old arrays go first and the new ones get exactly the size needed. TakeFEMElements relies on
    // that exact size when it hands the connectivity over.
    group.m_connectivity.Free();
    group.m_ids.Free();
    if (items > INT_MAX)
        return Error("Error allocating memory for elements", "XJFElementBlock::ReadBlock");
    if (items > 0 && !group.m_connectivity.SetSize(static_cast<int>(items), -1, true))
        return Error("Error allocating memory for elements", "XJFElementBlock::ReadBlock");
    if (withIDs && group.m_iNumElements > 0 && !group.m_ids.SetSize(group.m_iNumElements, -1, true))
        return Error("Error allocating memory for element IDs", "XJFElementBlock::ReadBlock");
    return true;
}

bool XJFElementBlock::ReadText()
{
    using XJFElementBlockImpl::NextInt;
    const char* const kMethod = "XJFElementBlock::ReadBlock";
    const int numGroups = m_groups.GetNumItems();
    // The parse pass has counted the elements, so the arrays are made in full size here and filled
    // by position.
    for (int g = 0; g < numGroups; ++g)
    {
        if (!SizeGroup(*m_groups[g], m_bWithIDs))
            return false;
    }
    // The groups are walked as the parse pass made them, so that a group
    // that the parse pass left empty stays empty here.
    int current = 0;
    // Counts the elements filled in the current group; seenElement covers the whole block and is
    // not reset between groups, just as in ParseText.
    int done = 0;
    bool seenElement = false;
    for (;;)
    {
        int length = 0;
        const char* pLine = XJFBlockIO::NextBodyLineView(m_pParser, &length);
        if (!pLine)
            break;
        const char first = pLine[0];
        XJFElementGroup* pGroup = m_groups[current];
        if (first == '%')
        {
            XJString line(pLine);
            const XJString word = line.GetFirstWord();
            // Cross sections and directions go to the current group, so their lines have to stand
            // between its type keyword and the next one.
            if (word == "%CROSSECTIONS")
            {
                pGroup->m_iCrossSectionID = GetHashID(line);
            }
            else if (word == "%DIRECTIONS")
            {
                pGroup->m_iDirectionID = GetHashID(line);
            }
            else if (seenElement && XJElementTypeFromXJFKeyword(word) <= XJET_Unknown)
            {
                // A group must be complete before the next begins. If it is not, the file no
                // longer matches the counts of the parse pass, and the arrays would be left with
                // gaps.
                if (done != pGroup->m_iNumElements || current + 1 >= numGroups)
                    return FileError("Error reading element data", kMethod);
                ++current;
                done = 0;
            }
            continue;
        }
        // Protects the arrays sized above from a line more than the parse pass counted.
        if (done >= pGroup->m_iNumElements)
            return FileError("Error reading element data", kMethod);
        const int nodesPerElement = XJElementTypeNumNodes(pGroup->m_iType);
        if (!CheckLineWhole(pLine, length, nodesPerElement + (m_bWithIDs ? 1 : 0), kMethod))
            return false;
        const char* p = pLine;
        int value = 0;
        if (m_bWithIDs)
            pGroup->m_ids[done] = NextInt(p, &value) ? value : 0;
        // Element number done starts at done times the nodes per element: with 8 nodes, element 3
        // begins at entry 24. The product is formed in 64 bits.
        int* pNodes =
            pGroup->m_connectivity.GetData() + static_cast<int64_t>(done) * nodesPerElement;
        for (int k = 0; k < nodesPerElement; ++k)
            pNodes[k] = NextInt(p, &value) ? value : 0;
        ++done;
        seenElement = true;
    }
    // Groups after the current one are those the parse pass left empty.
    if (done != m_groups[current]->m_iNumElements)
        return FileError("Error reading element data", kMethod);
    for (int g = current + 1; g < numGroups; ++g)
    {
        if (m_groups[g]->m_iNumElements != 0)
            return FileError("Error reading element data", kMethod);
    }
    return true;
}

bool XJFElementBlock::ReadBinary()
{
    const char* const kMethod = "XJFElementBlock::ReadBlock";
    int sizes[2] = {0, 0};
    if (!m_pParser->ReadWords(sizes, 2) || !m_pParser->SkipBytes(sizes[0] - 8))
        return FileError("Error skipping header", kMethod);
    int valuesSize = 0;
    // Two kinds of failure are told apart: the parser's own error is passed on if it has one, and
    // otherwise memory is taken to have run out.
    if (!m_pParser->StartReadDataBlock(m_iDataSize, &valuesSize))
    {
        if (m_pParser->HasError())
            return SetErrorFromObject(XJ_ERROR_LOCATION(kMethod), *m_pParser);
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    }
    // Every count below is checked against what is left of the section
    // before anything is read or allocated for it.
    int64_t remaining = valuesSize;
    bool ok = true;
    const int numGroups = m_groups.GetNumItems();
    for (int g = 0; ok && g < numGroups; ++g)
    {
        XJFElementGroup* pGroup = m_groups[g];
        // The preset values serve the short header, which overwrites only type and count: cross
        // section and direction then stay -1, which means none.
        int head[5] = {XJFElementBlockImpl::kGroupHeaderSize, 0, 0, -1, -1};
        if (m_bExtendedGroupHeaders)
        {
            if (remaining < XJFElementBlockImpl::kGroupHeaderSize || !m_pParser->ReadWords(head, 5))
            {
                ok = FileError("Error reading element data", kMethod);
                break;
            }
            if (!CheckHeaderSize(head[0], XJFElementBlockImpl::kGroupHeaderSize))
            {
                ok = false;
                break;
            }
            // The group header may be longer than the five words known here; the surplus is
            // skipped and counted as used.
            if (head[0] > remaining ||
                !m_pParser->SkipBytes(head[0] - XJFElementBlockImpl::kGroupHeaderSize))
            {
                ok = FileError("Error reading element data", kMethod);
                break;
            }
            remaining -= head[0];
        }
        else
        {
            if (remaining < 8 || !m_pParser->ReadWords(head + 1, 2))
            {
                ok = FileError("Error reading element data", kMethod);
                break;
            }
            remaining -= 8;
        }
        pGroup->m_iType = XJFElementTypeFromCode(head[1]);
        pGroup->m_iNumElements = head[2];
        pGroup->m_iCrossSectionID = head[3];
        pGroup->m_iDirectionID = head[4];
        if (head[3] >= 0 || head[4] >= 0)
            m_bUsesCrossSections = true;
        const int nodesPerElement = XJElementTypeNumNodes(pGroup->m_iType);
        const int wordsPerElement = nodesPerElement + (m_bWithIDs ? 1 : 0);
        // For 100 elements of 4 nodes with IDs this is 100 * 5 * 4 = 2000 bytes. The 64-bit
        // product keeps a huge count from wrapping to a small number that would pass the test
        // below.
        const int64_t bytes = static_cast<int64_t>(pGroup->m_iNumElements) * wordsPerElement * 4;
        // A group whose elements take no room in the file could claim any
        // count; so could one with a negative count.
        if (pGroup->m_iNumElements < 0 || (wordsPerElement == 0 && pGroup->m_iNumElements > 0) ||
            bytes > remaining)
        {
            ok = FileError(
                XJString::Format("Element group %d does not fit the data section.", g + 1),
                kMethod);
            break;
        }
        if (!SizeGroup(*pGroup, m_bWithIDs))
        {
            ok = false;
            break;
        }
        if (pGroup->m_iNumElements > 0)
        {
            // Each record is an optional ID followed by the nodes. The records are split into the
            // two arrays while reading; without IDs the first field has width 0 and takes nothing.
            const XJFRecordField fields[2] = {
                {m_bWithIDs ? pGroup->m_ids.GetData() : nullptr, m_bWithIDs ? 1 : 0},
                {pGroup->m_connectivity.GetData(), nodesPerElement}};
            if (!m_pParser->ReadRecords(pGroup->m_iNumElements, fields, 2))
            {
                ok = FileError("Error reading element data", kMethod);
                break;
            }
        }
        remaining -= bytes;
    }
    // Reached by success and by all failures in the loop, which is why they break instead of
    // returning: the parser must leave its data block mode.
    m_pParser->EndReadDataBlock();
    return ok;
}

bool XJFElementBlock::ReferencesAreIndices() const
{
    // Explicit mappings decide by themselves. With automatic mapping the references are IDs if the
    // node block has IDs, and indices if it has none or is not found. The answer can therefore
    // change with the node block, which should be the same when reading and when writing.
    if (m_uNodeMapping == kMapNodeIDs)
        return false;
    if (m_uNodeMapping == kMapAutomatic)
    {
        const XJFNodeBlock* pNodes = XJFElementBlockImpl::FindNodeBlock(m_pParser, m_iNodeBlockID);
        if (pNodes && pNodes->HasIDs())
            return false;
    }
    return true;
}

void XJFElementBlock::FreeGroupData()
{
    // The groups stay with their types and counts; just the arrays go. ReadText needs those counts
    // to load the data again.
    for (int g = 0; g < m_groups.GetNumItems(); ++g)
    {
        m_groups[g]->m_connectivity.Free();
        m_groups[g]->m_ids.Free();
    }
}

void XJFElementBlock::ClearData()
{
    FreeGroupData();
    // With the flag down, ReadBlock loads the data again, and HasIDs answers from the header of a
    // parsed block instead of from the empty arrays.
    m_bRead = false;
}

// ---------------------------------------------------------------------------
// Writing

bool XJFElementBlock::GroupsConsistent(bool withIDs) const
{
    // Arrays may be longer than the counts require, but not shorter. A block that was parsed from
    // text and not yet read fails here as soon as it has elements with nodes, since its counts are
    // set and its arrays are empty.
    int64_t total = 0;
    for (int g = 0; g < m_groups.GetNumItems(); ++g)
    {
        const XJFElementGroup* pGroup = m_groups[g];
        if (!XJElementTypeIsValid(pGroup->m_iType) || pGroup->m_iNumElements < 0)
            return false;
        const int64_t items =
            static_cast<int64_t>(pGroup->m_iNumElements) * XJElementTypeNumNodes(pGroup->m_iType);
        total += items;
        if (pGroup->m_connectivity.GetNumItems() < items || total > INT_MAX)
            return false;
        if (withIDs && pGroup->m_ids.GetNumItems() < pGroup->m_iNumElements)
            return false;
    }
    return true;
}

bool XJFElementBlock::WriteBlock()
{
    const char* const kMethod = "XJFElementBlock::WriteBlock";
    if (m_iNodeBlockID < 0)
        return Error("No node block defined", kMethod);
    // A parsed block keeps the choice of its file; one built by code is judged by its arrays. The
    // check that follows then confirms that each group holds the IDs promised here.
    const bool withIDs = m_bParsed ? m_bWithIDs : HasIDs();
    // The arrays are walked by the counts: they must hold what they promise.
    if (!GroupsConsistent(withIDs))
        return Error("Element groups do not hold their elements", kMethod);
    // A group without a type keyword, or elements that would leave empty
    // lines, could not be read back.
    for (int g = 0; g < m_groups.GetNumItems(); ++g)
    {
        const XJFElementGroup* pGroup = m_groups[g];
        if (pGroup->m_iType > XJET_Unknown ||
            (XJElementTypeNumNodes(pGroup->m_iType) == 0 && !withIDs && pGroup->m_iNumElements > 0))
            return Error("Element group without an element type", kMethod);
    }
    if (!WriteBlockStart())
        return Error("Error writing the header", kMethod);
    // Asked once for the whole block, so that the references and the mapping line of a text file
    // agree.
    const bool plusOne = ReferencesAreIndices();
    if (!(m_pParser->IsBinary() ? WriteBinary(withIDs, plusOne) : WriteText(withIDs, plusOne)))
        return false;
    if (!WriteBlockEnd())
        return FileError("Error writing data block to file", kMethod);
    return true;
}

bool XJFElementBlock::WriteText(bool withIDs, bool plusOne)
{
    using namespace XJFElementBlockImpl;
    std::string text;
    text.reserve(kTextChunk + 512);
    text += "%NODES #" + std::to_string(m_iNodeBlockID) + "\n";
    if (!m_sName.IsBlank())
        text += std::string("%NAME \"") + ~XJFBlockIO::TextSafeName(m_sName) + "\"\n";
    // Automatic mapping is not written to text: the file states what it resolved to, so reading it
    // back does not depend on the node block.
    text += withIDs ? "%WITH_ID\n" : "%NO_ID\n";
    text += plusOne ? "%MAP_NODE_INDICES\n" : "%MAP_NODE_IDS\n";
    // A missing line reads back as -1, the value ParseBlock starts with, so nothing is lost for
    // blocks without a part.
    if (m_iPartID >= 0)
        text += "%PART_ID " + std::to_string(m_iPartID) + "\n";
    // A block without groups still names a type: a header that runs into
    // the next block is refused by the reader, and the type line reads back
    // as the one empty group a reader starts with.
    if (m_groups.GetNumItems() == 0)
        text += ~XJElementTypeXJFKeyword(XJET_Hexahedron) + std::string("\n");
    bool ok = true;
    for (int g = 0; ok && g < m_groups.GetNumItems(); ++g)
    {
        const XJFElementGroup* pGroup = m_groups[g];
        // The type keyword has to come before the two ID lines, because the reader gives those to
        // the group that the last keyword opened.
        text += ~XJElementTypeXJFKeyword(pGroup->m_iType);
        text += "\n";
        if (pGroup->m_iCrossSectionID >= 0)
            text += "%CROSSECTIONS #" + std::to_string(pGroup->m_iCrossSectionID) + "\n";
        if (pGroup->m_iDirectionID >= 0)
            text += "%DIRECTIONS #" + std::to_string(pGroup->m_iDirectionID) + "\n";
        const int nodesPerElement = XJElementTypeNumNodes(pGroup->m_iType);
        const int* pNodes = pGroup->m_connectivity.GetData();
        for (int e = 0; ok && e < pGroup->m_iNumElements; ++e)
        {
            if (withIDs)
                PutInt(text, pGroup->m_ids[e]);
            const int* pElement = pNodes + static_cast<int64_t>(e) * nodesPerElement;
            for (int k = 0; k < nodesPerElement; ++k)
                PutInt(text, plusOne ? PlusOne(pElement[k]) : pElement[k]);
            text.push_back('\n');
            // Text goes out in pieces, which keeps memory bounded for large blocks. Whatever is
            // left below that size is flushed after the loop.
            if (text.size() >= kTextChunk)
                ok = FlushText(m_pParser, text);
        }
    }
    ok = ok && FlushText(m_pParser, text);
    if (!ok)
        return FileError("Error writing data block to file", "XJFElementBlock::WriteBlock");
    return true;
}

bool XJFElementBlock::WriteBinary(bool withIDs, bool plusOne)
{
    using namespace XJFElementBlockImpl;
    const char* const kMethod = "XJFElementBlock::WriteBlock";
    const int numGroups = m_groups.GetNumItems();
    // The size of the data before any compression. One group of 10 elements with 4 nodes and IDs
    // needs 20 + 10 * 5 * 4 = 220 bytes.
    int64_t expected = static_cast<int64_t>(numGroups) * kGroupHeaderSize;
    for (int g = 0; g < numGroups; ++g)
    {
        const XJFElementGroup* pGroup = m_groups[g];
        expected += static_cast<int64_t>(pGroup->m_iNumElements) *
                    (XJElementTypeNumNodes(pGroup->m_iType) + (withIDs ? 1 : 0)) * 4;
    }
    // The data goes into the parser's buffer first and the header is put together afterwards,
    // because the header has to state the final data size.
    if (expected > INT_MAX ||
        !m_pParser->StartWriteDataBlock(static_cast<int>(expected), kHeaderSize))
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    bool ok = true;
    std::unique_ptr<int[]> chunk;
    for (int g = 0; ok && g < numGroups; ++g)
    {
        const XJFElementGroup* pGroup = m_groups[g];
        const int nodesPerElement = XJElementTypeNumNodes(pGroup->m_iType);
        const int head[5] = {kGroupHeaderSize, XJFElementTypeToCode(pGroup->m_iType),
                             pGroup->m_iNumElements, pGroup->m_iCrossSectionID,
                             pGroup->m_iDirectionID};
        ok = m_pParser->WriteBytes(head, sizeof(head));
        const int n = pGroup->m_iNumElements;
        // A group header with no elements behind it is complete already. After a failed write the
        // loop ends through its ok condition.
        if (!ok || n == 0 || nodesPerElement + (withIDs ? 1 : 0) == 0)
            continue;
        const int* pNodes = pGroup->m_connectivity.GetData();
        const int* pIDs = pGroup->m_ids.GetData();
        if (!plusOne)
        {
            // Without IDs the first field has width 0 and its pointer serves merely as a valid
            // address. Types without nodes have nothing but IDs, which go out as plain words.
            const XJFConstRecordField fields[2] = {{withIDs ? pIDs : pNodes, withIDs ? 1 : 0},
                                                   {pNodes, nodesPerElement}};
            ok = nodesPerElement == 0 ? m_pParser->WriteWords(pIDs, n)
                                      : m_pParser->WriteRecords(n, fields, 2);
            continue;
        }
        // One-based indices go through a bounded scratch buffer.
        const int wordsPerElement = nodesPerElement + (withIDs ? 1 : 0);
        // Made once, at the first group that needs it, with room for the largest element type plus
        // an ID, so that it fits the groups after it too.
        if (!chunk)
        {
            chunk.reset(new (std::nothrow) int[static_cast<size_t>(kWriteChunkElements) *
                                               (XJElementTypeMaxNodes() + 1)]);
            if (!chunk)
            {
                // Even this early return has to end the buffer mode that StartWriteDataBlock
                // began.
                m_pParser->FinishWriteDataBlock(nullptr);
                return SetAllocError(XJ_ERROR_LOCATION(kMethod));
            }
        }
        // 10000 elements go out as 4096, 4096 and 1808. Stepping past n cannot overflow: an
        // element takes at least 4 bytes and the total was held to INT_MAX, so n is far below that
        // limit.
        for (int first = 0; ok && first < n; first += kWriteChunkElements)
        {
            const int count = std::min(kWriteChunkElements, n - first);
            int* pOut = chunk.get();
            for (int e = first; e < first + count; ++e)
            {
                if (withIDs)
                    *pOut++ = pIDs[e];
                const int* pElement = pNodes + static_cast<int64_t>(e) * nodesPerElement;
                for (int k = 0; k < nodesPerElement; ++k)
                    *pOut++ = PlusOne(pElement[k]);
            }
            ok = m_pParser->WriteBytes(chunk.get(), count * wordsPerElement * 4);
        }
    }
    int dataSize = 0;
    // Finished even after a failed write, so the parser leaves buffer mode.
    ok = m_pParser->FinishWriteDataBlock(&dataSize) && ok;
    // The offsets follow the order in which ParseBinary reads the fields, so a change on one side
    // needs the same change on the other.
    uint8_t header[kHeaderSize];
    const int headerSize = kHeaderSize;
    const int withIDsWord = withIDs ? 1 : 0;
    // The groups above were written with the five-word header, and this word tells the reader to
    // expect it.
    const int extended = 1;
    const int mapping = m_uNodeMapping;
    // Negative components tell the reader that there is no color.
    const float none = -1.0f;
    PutWord(header, 0, &headerSize);
    PutWord(header, 4, &dataSize);
    PutWord(header, 8, &m_iNodeBlockID);
    PutC80(header + 12, m_sName);
    PutWord(header, 92, &none);
    PutWord(header, 96, &none);
    PutWord(header, 100, &none);
    PutWord(header, 104, &withIDsWord);
    PutWord(header, 108, &numGroups);
    PutWord(header, 112, &extended);
    PutWord(header, 116, &m_iPartID);
    PutWord(header, 120, &mapping);
    // The header comes first in the file and the buffered data after it, though they were made in
    // the opposite order.
    ok = ok && m_pParser->WriteBytes(header, kHeaderSize) && m_pParser->WriteDataBlock();
    if (!ok)
        return FileError("Error writing data block to file", kMethod);
    return true;
}

// ---------------------------------------------------------------------------
// Data model

XJDataFEMElements* XJFElementBlock::GetFEMElements()
{
    // Returns a new object that the caller has to delete, or null with the error set. The block
    // keeps its own arrays.
    const char* const kMethod = "XJFElementBlock::GetFEMElements";
    const bool withIDs = m_bParsed ? m_bWithIDs : HasIDs();
    if (!GroupsConsistent(withIDs))
    {
        Error("Element groups do not hold their elements", kMethod);
        return nullptr;
    }
    int64_t numElements = 0;
    int64_t length = 0;
    const int numGroups = m_groups.GetNumItems();
    for (int g = 0; g < numGroups; ++g)
    {
        numElements += m_groups[g]->m_iNumElements;
        length += static_cast<int64_t>(m_groups[g]->m_iNumElements) *
                  XJElementTypeNumNodes(m_groups[g]->m_iType);
    }
    if (numElements > INT_MAX || length > INT_MAX)
    {
        SetAllocError(XJ_ERROR_LOCATION(kMethod));
        return nullptr;
    }
    XJDataFEMElements* pElements = new (std::nothrow) XJDataFEMElements();
    if (!pElements)
    {
        SetAllocError(XJ_ERROR_LOCATION(kMethod));
        return nullptr;
    }
    // The connectivity is sized apart: every entry is copied in below, so
    // the zero fill Allocate would give it is spared.
    if (!pElements->Allocate(static_cast<int>(numElements), 0, numGroups > 1, withIDs, false, 0,
                             true) ||
        (numElements > 0 && length > 0 &&
         !pElements->GetConnectivity().SetSize(static_cast<int>(length), -1, true)))
    {
        delete pElements;
        SetAllocError(XJ_ERROR_LOCATION(kMethod));
        return nullptr;
    }
    // A single group needs one type for the whole object; with several groups the types are stored
    // per element in the loop below.
    if (numGroups == 1)
        pElements->SetCommonElementType(m_groups[0]->m_iType);
    if (numElements > 0)
    {
        int* pTypes = pElements->GetElementTypes();
        int* pStarts = pElements->GetStartIndices().GetData();
        int* pConnectivity = pElements->GetConnectivity().GetData();
        int* pIDs = withIDs ? pElements->GetElementIDArray()->GetData() : nullptr;
        int element = 0;
        int offset = 0;
        for (int g = 0; g < numGroups; ++g)
        {
            const XJFElementGroup* pGroup = m_groups[g];
            const int n = pGroup->m_iNumElements;
            const int nodesPerElement = XJElementTypeNumNodes(pGroup->m_iType);
            for (int e = 0; e < n; ++e)
            {
                // Start indices run on across the groups. Two elements of 8 nodes followed by one
                // of 4 start at 0, 8 and 16, and the connectivity has 20 entries.
                pStarts[element + e] = offset + e * nodesPerElement;
                if (pTypes)
                    pTypes[element + e] = pGroup->m_iType;
            }
            const int items = n * nodesPerElement;
            if (items > 0)
                std::memcpy(pConnectivity + offset, pGroup->m_connectivity.GetData(),
                            sizeof(int) * static_cast<size_t>(items));
            if (pIDs && n > 0)
                std::memcpy(pIDs + element, pGroup->m_ids.GetData(),
                            sizeof(int) * static_cast<size_t>(n));
            // Both positions move past the group: element indexes types, starts and IDs, while
            // offset indexes the connectivity. Neither can overflow, as the totals were checked
            // before.
            element += n;
            offset += items;
        }
    }
    pElements->SetNumElements(static_cast<int>(numElements));
    return pElements;
}

XJDataFEMElements* XJFElementBlock::TakeFEMElements()
{
    // Avoids a second copy of the connectivity, which needs one contiguous array and thus a single
    // loaded group. The other cases are copied, and then the block keeps its data; callers should
    // not count on it being empty afterwards.
    if (!m_bRead || m_groups.GetNumItems() != 1)
        return GetFEMElements();
    XJFElementGroup* pGroup = m_groups[0];
    const bool withIDs = m_bParsed ? m_bWithIDs : HasIDs();
    const int n = pGroup->m_iNumElements;
    const int nodesPerElement = XJElementTypeNumNodes(pGroup->m_iType);
    const int64_t length = static_cast<int64_t>(n) * nodesPerElement;
    // Only arrays that hold exactly the group's elements are handed over;
    // anything else takes the copying path with its checks.
    if (!XJElementTypeIsValid(pGroup->m_iType) || n <= 0 || length <= 0 || length > INT_MAX ||
        pGroup->m_connectivity.GetNumItems() != length ||
        pGroup->m_connectivity.GetNumAllocated() != length ||
        (withIDs && pGroup->m_ids.GetNumItems() < n))
        return GetFEMElements();
    XJDataFEMElements* pElements = new (std::nothrow) XJDataFEMElements();
    if (!pElements || !pElements->Allocate(n, 0, false, withIDs, false, 0, true))
    {
        delete pElements;
        SetAllocError(XJ_ERROR_LOCATION("XJFElementBlock::GetFEMElements"));
        return nullptr;
    }
    pElements->SetCommonElementType(pGroup->m_iType);
    int* pStarts = pElements->GetStartIndices().GetData();
    for (int e = 0; e < n; ++e)
        pStarts[e] = e * nodesPerElement;
    if (withIDs)
        std::memcpy(pElements->GetElementIDArray()->GetData(), pGroup->m_ids.GetData(),
                    sizeof(int) * static_cast<size_t>(n));
    // Detach gives up the buffer and Attach takes it, so one owner remains. It is done after the
    // last step that can fail, so an error leaves the block as it was.
    pElements->GetConnectivity().Attach(pGroup->m_connectivity.Detach(), static_cast<int>(length));
    pElements->SetNumElements(n);
    // The group has lost its connectivity, so the block must no longer count as read. The object
    // keeps the detached buffer, which this call does not reach.
    ClearData();
    return pElements;
}

bool XJFElementBlock::GetCombinedElementIDArray(XJIntArray& ids)
{
    const int total = GetNumElements();
    // The old contents go in every case, so a block without elements answers true with an empty
    // array.
    ids.Free();
    if (total <= 0)
        return true;
    if (!ids.SetSize(total, -1, false))
        return SetAllocError(XJ_ERROR_LOCATION("XJFElementBlock::GetCombinedElementIDArray"));
    // Groups are joined in order and those without IDs add nothing. The result can thus be shorter
    // than the element total, and its positions match element indices only if the groups all have
    // IDs.
    for (int g = 0; g < m_groups.GetNumItems(); ++g)
    {
        const XJIntArray& groupIDs = m_groups[g]->m_ids;
        // Never beyond the element total, whatever a group holds.
        const int n = std::min(groupIDs.GetNumItems(), total - ids.GetNumItems());
        if (n > 0)
            ids.AppendNoGrow(groupIDs.GetData(), n);
    }
    return true;
}

bool XJFElementBlock::AddElements(int type, const int* pNodes, int numElements, const int* pIDs,
                                  int crossSectionID, int directionID)
{
    const char* const kMethod = "XJFElementBlock::AddElements";
    // Only table types with nodes: anything else could not be written back.
    if (type < 0 || type >= XJET_Unknown)
        return SetError(XJ_ERROR_LOCATION(kMethod), kErrIllegalElementType);
    const int nodesPerElement = XJElementTypeNumNodes(type);
    if (numElements < 0 || (numElements > 0 && !pNodes))
        return SetError(XJ_ERROR_LOCATION(kMethod), kErrInconsistentData);
    const int count = m_groups.GetNumItems();
    XJFElementGroup* pGroup = count > 0 ? m_groups[count - 1] : nullptr;
    // Only the last group is a candidate, so elements keep the order in which they were added.
    // Going from type A to B and back to A makes three groups. A call without elements still opens
    // the new group.
    if (!pGroup || pGroup->m_iType != type || pGroup->m_iCrossSectionID != crossSectionID ||
        pGroup->m_iDirectionID != directionID)
    {
        pGroup = new (std::nothrow) XJFElementGroup();
        if (!pGroup || m_groups.Add(pGroup) < 0)
        {
            delete pGroup;
            return SetAllocError(XJ_ERROR_LOCATION(kMethod));
        }
        pGroup->m_iType = type;
        pGroup->m_iCrossSectionID = crossSectionID;
        pGroup->m_iDirectionID = directionID;
    }
    // IDs must stay one per element: a group with IDs takes no elements
    // without, and one without takes none with.
    const int haveIDs = pGroup->m_ids.GetNumItems();
    if ((pIDs && haveIDs != pGroup->m_iNumElements) || (!pIDs && haveIDs > 0 && numElements > 0))
        return SetError(XJ_ERROR_LOCATION(kMethod), kErrIDCountMismatch);
    if (numElements == 0)
        return true;
    const int64_t items = static_cast<int64_t>(numElements) * nodesPerElement;
    // Room for both arrays is made before either is appended to. If the second reservation fails,
    // the group's items and count are unchanged and still agree.
    if (static_cast<int64_t>(pGroup->m_iNumElements) + numElements > INT_MAX ||
        !XJFElementBlockImpl::ReserveAppend(pGroup->m_connectivity, items) ||
        (pIDs && !XJFElementBlockImpl::ReserveAppend(pGroup->m_ids, numElements)))
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    pGroup->m_connectivity.AppendNoGrow(pNodes, static_cast<int>(items));
    if (pIDs)
        pGroup->m_ids.AppendNoGrow(pIDs, numElements);
    pGroup->m_iNumElements += numElements;
    return true;
}

bool XJFElementBlock::AddGroup(XJFElementGroup* pGroup)
{
    // The block owns the group from here on, even on failure, when it is deleted. After a false
    // answer for a group that was not null, the caller must not touch it again.
    if (!pGroup)
        return false;
    if (m_groups.Add(pGroup) < 0)
    {
        delete pGroup;
        return SetAllocError(XJ_ERROR_LOCATION("XJFElementBlock::AddGroup"));
    }
    return true;
}

// ---------------------------------------------------------------------------
// Queries

int XJFElementBlock::GetNumElements() const
{
    // Sums the counts and not the arrays, so it also works for a text block that was parsed but
    // not read. Sums beyond INT_MAX are answered as INT_MAX.
    int64_t total = 0;
    for (int g = 0; g < m_groups.GetNumItems(); ++g)
        total += m_groups[g]->m_iNumElements;
    return static_cast<int>(std::min<int64_t>(total, INT_MAX));
}

int XJFElementBlock::GetNumElementNodes() const
{
    // Counts connectivity entries, not distinct nodes: a node shared by two elements counts twice.
    // Groups with an invalid type are left out, as their node number cannot be looked up.
    int64_t total = 0;
    for (int g = 0; g < m_groups.GetNumItems(); ++g)
    {
        const XJFElementGroup* pGroup = m_groups[g];
        if (XJElementTypeIsValid(pGroup->m_iType))
            total += static_cast<int64_t>(pGroup->m_iNumElements) *
                     XJElementTypeNumNodes(pGroup->m_iType);
    }
    return static_cast<int>(std::min<int64_t>(total, INT_MAX));
}

int XJFElementBlock::GetElementID(int index) const
{
    if (index < 0)
        return -1;
    for (int g = 0; g < m_groups.GetNumItems(); ++g)
    {
        const XJFElementGroup* pGroup = m_groups[g];
        // The index runs across all groups and is lowered by the size of each group passed. With
        // groups of 3 and 5 elements, index 4 is element 1 of the second. An element without an ID
        // answers -1, as an index out of range does.
        if (index < pGroup->m_iNumElements)
            return index < pGroup->m_ids.GetNumItems() ? pGroup->m_ids[index] : -1;
        index -= pGroup->m_iNumElements;
    }
    return -1;
}

int XJFElementBlock::FindElementIndex(int id) const
{
    int offset = 0;
    for (int g = 0; g < m_groups.GetNumItems(); ++g)
    {
        const XJFElementGroup* pGroup = m_groups[g];
        // Bounded by both sizes, as a group may lack IDs or hold more of them than elements.
        const int n = std::min(pGroup->m_ids.GetNumItems(), pGroup->m_iNumElements);
        const int* pIDs = pGroup->m_ids.GetData();
        for (int e = 0; e < n; ++e)
        {
            // The first match wins if an ID occurs twice. This is a linear search, so looking up
            // many IDs costs a pass over the block for each.
            if (pIDs[e] == id)
                return offset + e;
        }
        // Moves by the element count even if the group has no IDs, so that the answer fits the
        // element order of GetElementID and GetFEMElements.
        offset += pGroup->m_iNumElements;
    }
    return -1;
}

bool XJFElementBlock::HasIDs() const
{
    // Before the read pass the arrays are empty and would say no, so the header's flag answers.
    if (m_bParsed && !m_bRead)
        return m_bWithIDs;
    for (int g = 0; g < m_groups.GetNumItems(); ++g)
    {
        // The first group that holds connectivity speaks for the block, and empty groups are
        // passed over. Whether the other groups agree is checked by GroupsConsistent before the
        // IDs are used.
        if (m_groups[g]->m_connectivity.GetNumItems() > 0)
            return m_groups[g]->m_ids.GetNumItems() > 0;
    }
    return false;
}
