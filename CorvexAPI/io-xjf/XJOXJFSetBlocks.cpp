/*
 * Loads and saves element sets and the property IDs of element blocks, and creates these and the
 * two section blocks by type index. Loading takes two passes: ParseBlock saves the file position
 * and gathers names, IDs and counts, and ReadBlock later returns there to fill the arrays, so it
 * refuses a block that was not parsed. m_bParsed and m_bRead track this, and ClearData drops the
 * values so that a further read pass can fetch them again. Passes and writers branch on IsBinary()
 * into a text and a binary form. Set items that are indices are zero-based in memory and one-based
 * in the file.
 */
#include "XJOXJFSetBlocks.h"

#include "XJOXJFBlockIO.h"
#include "XJOXJFSectionBlocks.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace XJFSetBlocksImpl
{
// Header sizes in bytes. A set header has two size words and the set ID (12), an 80-byte name and
// five more words (20), which makes 112. ParseBinary reads the fields in this order and
// WriteBinary places them at matching offsets, so a change here needs both.
const int kSetHeaderSize = 112;
// Three words in front of the items of an item block: its header size, block ID and item count.
const int kItemHeaderSize = 12;
// Two size words, the ID count and the element block ID (16 bytes), then the 80-byte name.
const int kPropertiesHeaderSize = 96;
// Items converted per write call when they are shifted to one-based.
const int kWriteChunk = 1024;

// Wrapping, so that every stored value survives the trip to the file and
// back, INT_MAX included.
inline int PlusOne(int v)
{
    // Signed overflow is undefined in C++, so the sum is made unsigned: 4 becomes 5, and INT_MAX
    // wraps to INT_MIN.
    return static_cast<int>(static_cast<uint32_t>(v) + 1u);
}

// The integer a data line of an element-property block begins with.
inline bool LeadingInt(const XJString& line, int* pValue)
{
    // A false result makes NextTextValue pass over the line, so such a line is neither counted nor
    // stored.
    return XJReadInt(line, pValue);
}
} // namespace XJFSetBlocksImpl

// The result tells whether the type index is one of the four handled here, not whether a block was
// made. When memory runs out the function still returns true with *ppBlock null, so a caller has
// to check both. The new block is handed over to the caller.
bool XJFCreateSetBlock(XJFParser* pParser, int typeIndex, int id, XJFBlock** ppBlock)
{
    *ppBlock = nullptr;
    switch (typeIndex)
    {
    case XJF_BLOCK_SET:
        *ppBlock = new (std::nothrow) XJFSetBlock(pParser, id);
        return true;
    case XJF_BLOCK_ELEMENTPROPERTIES:
        *ppBlock = new (std::nothrow) XJFElementPropertiesBlock(pParser, id);
        return true;
    case XJF_BLOCK_CROSSECTIONS:
        *ppBlock = new (std::nothrow) XJFCrossections(pParser, id);
        return true;
    case XJF_BLOCK_DIRECTIONS:
        *ppBlock = new (std::nothrow) XJFDirections(pParser, id);
        return true;
    default:
        // *ppBlock is still null here, so the caller can try another factory for this type index.
        return false;
    }
}

// ---------------------------------------------------------------------------
// XJFSetBlock

XJFSetBlock::XJFSetBlock(XJFParser* pParser, int id) : XJFBlock(pParser, id)
{
    // The constructor and ParseBlock both go through ResetFields, so a block made in memory starts
    // from the same defaults as one about to be parsed.
    SetClassName("XJFSetBlock");
    m_iType = XJF_BLOCK_SET;
    ResetFields();
}

XJFSetBlock::~XJFSetBlock() {}

// Also runs before a parse, so that parsing the same block again does not add its item blocks to
// those of the earlier parse.
void XJFSetBlock::ResetFields()
{
    m_sName = "";
    m_iSetID = -1;
    m_iGeometryID = -1;
    m_iItemType = kElementSet;
    // Items count as indices unless the file says otherwise, so a text block with neither %MAP
    // line gets the one-based shift.
    m_bMapItemIDs = false;
    m_iTotalNumItems = 0;
    m_itemBlocks.RemoveFrom(0);
}

// Picks the first of three answers that applies: the total stored in the file, INT_MAX while the
// items are not loaded, or the sum over the item blocks. A caller must not use the result as an
// allocation size without ruling out INT_MAX.
int XJFSetBlock::GetTotalNumItems() const
{
    // A stored total of zero or less counts as not given.
    if (m_iTotalNumItems > 0)
        return m_iTotalNumItems;
    // After the parse pass, or after ClearData on a parsed block, the item arrays are empty and
    // their sum would wrongly give 0.
    if (m_bParsed && !m_bRead)
        return INT_MAX;
    // Summed in 64 bits and then capped, since several large item blocks can together pass the
    // range of int.
    int64_t total = 0;
    for (int i = 0; i < m_itemBlocks.GetNumItems(); ++i)
        total += m_itemBlocks[i]->m_items.GetNumItems();
    return static_cast<int>(std::min<int64_t>(total, INT_MAX));
}

// Element sets are the one item type accepted; another value leaves the current type as it was.
bool XJFSetBlock::SetItemType(int type)
{
    if (type != kElementSet)
        return false;
    m_iItemType = type;
    return true;
}

// Takes over the item block, even on failure: if it cannot be added it is deleted here, so the
// caller must not touch or free it after passing it in. A null pointer returns false and records
// no error.
bool XJFSetBlock::AddItemBlock(XJFSetItemBlock* pItemBlock)
{
    if (!pItemBlock)
        return false;
    if (m_itemBlocks.Add(pItemBlock) < 0)
    {
        delete pItemBlock;
        return SetAllocError(XJ_ERROR_LOCATION("XJFSetBlock::AddItemBlock()"));
    }
    return true;
}

// Appends to the first item block with this ID and creates one if there is none. Adding 4, 5 and
// then 9 under ID 7 gives a single item block 7 holding 4, 5, 9. Values are stored as given, so
// indices must already be zero-based.
bool XJFSetBlock::AddItems(const int* pValues, int count, int blockID)
{
    const char* const kMethod = "XJFSetBlock::AddItems()";
    // A null pointer is fine as long as the count is 0.
    if (count < 0 || (count > 0 && !pValues))
        return false;
    XJFSetItemBlock* pTarget = nullptr;
    for (int i = 0; i < m_itemBlocks.GetNumItems() && !pTarget; ++i)
    {
        if (m_itemBlocks[i]->m_iBlockID == blockID)
            pTarget = m_itemBlocks[i];
    }
    if (!pTarget)
    {
        pTarget = new (std::nothrow) XJFSetItemBlock(blockID);
        if (!pTarget)
            return SetAllocError(XJ_ERROR_LOCATION(kMethod));
        if (m_itemBlocks.Add(pTarget) < 0)
        {
            delete pTarget;
            return SetAllocError(XJ_ERROR_LOCATION(kMethod));
        }
    }
    // Comes after the lookup on purpose: a call with no items still leaves an item block with this
    // ID in the set.
    if (count == 0)
        return true;
    XJIntArray& items = pTarget->m_items;
    const int before = items.GetNumItems();
    // Written as a subtraction so that the test itself cannot overflow; it also keeps before +
    // count below within int.
    if (count > INT_MAX - before)
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    items.AppendNoGrow(pValues, count);
    // The append gives no result that is looked at here, so failure is recognised by the item
    // count not having grown by the full amount.
    if (items.GetNumItems() != before + count)
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    return true;
}

// Frees the items but keeps the item blocks with their IDs and line counts, because the read pass
// fills these same item blocks and does not create new ones.
void XJFSetBlock::ClearData()
{
    for (int i = 0; i < m_itemBlocks.GetNumItems(); ++i)
        m_itemBlocks[i]->m_items.Free();
    m_bRead = false;
}

// ---------------------------------------------------------------------------
// Parse pass

bool XJFSetBlock::ParseBlock()
{
    // Must come before anything is consumed from the file, since ReadBlock restores this very
    // position.
    if (!SavePosition())
        return false;
    // Both flags drop before the work starts, so a parse that fails halfway leaves a block that
    // ReadBlock refuses.
    m_bParsed = false;
    m_bRead = false;
    ResetFields();
    if (!(m_pParser->IsBinary() ? ParseBinary() : ParseText()))
        return false;
    m_bParsed = true;
    return true;
}

// Data lines are counted here, not converted. "%BLOCK #3" followed by three data lines gives an
// item block with ID 3 and m_iNumLines 3, and ReadText later asks ReadData for that many items.
bool XJFSetBlock::ParseText()
{
    const char* const kMethod = "XJFSetBlock::ParseBlock";
    for (;;)
    {
        XJString line = XJFBlockIO::NextBodyLine(m_pParser);
        // An empty line from NextBodyLine marks the end of the block's body.
        if (line.IsEmpty())
            return true;
        if ((~line)[0] == '%')
        {
            const XJString word = line.GetFirstWord();
            if (word == "%NAME")
                m_sName = GetQuotedText(line);
            else if (word == "%SET_ID")
                m_iSetID = line.GetNextWord().ToInt(0);
            else if (word == "%GEOMETRY_ID")
                m_iGeometryID = line.GetNextWord().ToInt(0);
            else if (word == "%TOTAL_NUM_ITEMS")
                m_iTotalNumItems = line.GetNextWord().ToInt(0);
            else if (word == "%ELEMENT_SET")
                m_iItemType = kElementSet;
            else if (word == "%MAP_ITEM_IDS")
                m_bMapItemIDs = true;
            else if (word == "%MAP_ITEM_INDICES")
                m_bMapItemIDs = false;
            else if (word == "%BLOCK")
            {
                XJFSetItemBlock* pItemBlock = new (std::nothrow) XJFSetItemBlock(GetHashID(line));
                // If Add fails the item block belongs to nobody and is deleted here; if the
                // allocation failed, the delete acts on null and does nothing.
                if (!pItemBlock || m_itemBlocks.Add(pItemBlock) < 0)
                {
                    delete pItemBlock;
                    return SetAllocError(XJ_ERROR_LOCATION(kMethod));
                }
            }
            continue;
        }
        const int n = m_itemBlocks.GetNumItems();
        if (n == 0)
            return Error("SetBlock has data before the first %BLOCK identifier.", kMethod);
        // A data line belongs to the latest %BLOCK line before it, which is the last item block in
        // the list.
        XJFSetItemBlock* pLast = m_itemBlocks[n - 1];
        if (pLast->m_iNumLines == INT_MAX)
            return FileError("Too many items in block.", kMethod);
        ++pLast->m_iNumLines;
    }
}

// Reads the fixed header, then walks the data section from one item header to the next, skipping
// the items. The item blocks created here carry their IDs; their counts are read again in the read
// pass.
bool XJFSetBlock::ParseBinary()
{
    using namespace XJFSetBlocksImpl;
    using namespace XJFBlockIO;
    const char* const kMethod = "XJFSetBlock::ParseBlock";
    int sizes[2] = {0, 0};
    if (!m_pParser->ReadWords(sizes, 2))
        return FileError("Error reading block header", kMethod);
    // Has to pass before sizes[0] - kSetHeaderSize is used as a number of bytes to skip.
    if (!CheckHeaderSize(sizes[0], kSetHeaderSize))
        return false;
    int setID = -1;
    char name[80];
    // itemType, mapItemIDs, item block count, geometryID, total.
    int fields[5] = {kElementSet, 0, 0, -1, 0};
    // Whatever the header holds beyond the 112 known bytes is skipped, so that the file stands at
    // the start of the data section.
    if (!m_pParser->ReadWords(&setID, 1) || !m_pParser->ReadBytes(name, 80) ||
        !m_pParser->ReadWords(fields, 5) || !m_pParser->SkipBytes(sizes[0] - kSetHeaderSize))
        return FileError("Error reading block header", kMethod);
    m_iSetID = setID;
    m_sName = C80Name(name);
    m_iItemType = fields[0];
    m_bMapItemIDs = fields[1] == 1;
    m_iGeometryID = fields[3];
    m_iTotalNumItems = fields[4];
    const int numItemBlocks = fields[2];
    if (numItemBlocks < 0)
        return FileError("Illegal number of item blocks.", kMethod);

    int64_t remaining = 0;
    if (!StartSection(*this, sizes[1], &remaining, kMethod))
        return false;
    // Each item block takes at least its header in the section: a count
    // beyond that is no count of this file.
    bool ok = true;
    // With 100 bytes remaining at most 8 item blocks fit (96 bytes), so a count of 9 is rejected
    // before memory is set aside for it.
    if (static_cast<int64_t>(numItemBlocks) * kItemHeaderSize > remaining)
        ok = FileError("The counts in the header do not fit the data section.", kMethod);
    if (ok && numItemBlocks > 0 && !m_itemBlocks.SetSize(0, numItemBlocks))
        ok = SetAllocError(XJ_ERROR_LOCATION(kMethod));
    // From here on errors set ok and leave the loop instead of returning, because the open data
    // section has to be closed below.
    for (int i = 0; ok && i < numItemBlocks; ++i)
    {
        int head[3] = {0, -1, 0};
        if (remaining < kItemHeaderSize || !m_pParser->ReadWords(head, 3))
        {
            ok = FileError("Error reading item block header", kMethod);
            break;
        }
        remaining -= kItemHeaderSize;
        if (!CheckHeaderSize(head[0], kItemHeaderSize))
        {
            ok = false;
            break;
        }
        // The rest of the item header plus four bytes per item, in 64 bits because a count near
        // INT_MAX times 4 does not fit an int. A 12-byte header with 10 items gives 40, so this
        // item block uses 52 bytes of the section with its header.
        const int64_t skip =
            static_cast<int64_t>(head[0] - kItemHeaderSize) + static_cast<int64_t>(head[2]) * 4;
        if (head[2] < 0 || skip > remaining || !m_pParser->SkipBytes(skip))
        {
            ok = FileError(XJString::Format("Item block %d does not fit the data section.", i + 1),
                           kMethod);
            break;
        }
        remaining -= skip;
        XJFSetItemBlock* pItemBlock = new (std::nothrow) XJFSetItemBlock(head[1]);
        if (!pItemBlock || m_itemBlocks.Add(pItemBlock) < 0)
        {
            delete pItemBlock;
            ok = SetAllocError(XJ_ERROR_LOCATION(kMethod));
        }
    }
    m_pParser->EndReadDataBlock();
    if (!ok)
        return false;
    // The end marker is left for the parser, which passes over it.
    m_iDataSize = sizes[1];
    return true;
}

// ---------------------------------------------------------------------------
// Read pass

bool XJFSetBlock::ReadBlock()
{
    const char* const kMethod = "XJFSetBlock::ReadBlock";
    // A block already read is left alone, so repeated calls cost nothing and do not shift the
    // indices a second time.
    if (m_bRead)
        return true;
    if (!m_bParsed)
        return Error("Block not parsed", kMethod);
    if (!RestorePosition())
        return FileError("Error seeking to the block", kMethod);
    const int n = m_itemBlocks.GetNumItems();
    // Without item blocks there is nothing to fetch, and the block counts as read.
    if (n == 0)
    {
        m_bRead = true;
        return true;
    }
    // An earlier read that failed may have left some item blocks filled; each attempt starts from
    // empty arrays.
    for (int i = 0; i < n; ++i)
        m_itemBlocks[i]->m_items.Free();
    if (!(m_pParser->IsBinary() ? ReadBinary() : ReadText()))
        return false;
    // Indices go from one-based in the file to zero-based in memory, so 1, 5 becomes 0, 4; IDs
    // stay as they are. The writers undo this with PlusOne.
    if (!m_bMapItemIDs)
    {
        for (int i = 0; i < n; ++i)
        {
            XJIntArray& items = m_itemBlocks[i]->m_items;
            // For indices an item block without items makes the read fail, and m_bRead stays
            // false. For IDs this check is not made.
            if (items.GetNumItems() == 0)
                return SetError(XJ_ERROR_LOCATION(kMethod), kErrInconsistentData,
                                "Internal XJF Error!");
            items.AddToAll(-1);
        }
    }
    m_bRead = true;
    return true;
}

// Goes through the body again and fills the item blocks in the order in which the parse pass
// created them. Keyword lines other than %BLOCK were dealt with in that pass and are skipped.
bool XJFSetBlock::ReadText()
{
    const char* const kMethod = "XJFSetBlock::ReadBlock";
    const int n = m_itemBlocks.GetNumItems();
    int current = -1;
    bool seenData = false;
    for (;;)
    {
        XJString line = XJFBlockIO::NextBodyLine(m_pParser);
        if (line.IsEmpty())
            return true;
        if ((~line)[0] == '%')
        {
            if (line.GetFirstWord() != "%BLOCK")
                continue;
            // Leading %BLOCK lines without data between them all name the
            // first item block.
            if (current < 0)
                current = 0;
            else if (seenData)
                ++current;
            // More %BLOCK lines than the parse pass saw: the file changed.
            if (current >= n)
                return FileError("Error reading set items", kMethod);
            m_itemBlocks[current]->m_iBlockID = GetHashID(line);
            continue;
        }
        if (current < 0)
            return Error("SetBlock has data before the first %BLOCK identifier.", kMethod);
        // This line is already the first data line, so it goes back to the parser for ReadData to
        // see it; otherwise the first item would be lost.
        m_pParser->PushBackLine();
        XJFSetItemBlock* pItemBlock = m_itemBlocks[current];
        if (!ReadData(pItemBlock->m_items, 1, pItemBlock->m_iNumLines, nullptr))
            return false;
        seenData = true;
    }
}

// Walks the section as ParseBinary does, but loads the items. Sizes and counts are checked anew
// against the remaining bytes, since they are read from the file again.
bool XJFSetBlock::ReadBinary()
{
    using namespace XJFSetBlocksImpl;
    using namespace XJFBlockIO;
    const char* const kMethod = "XJFSetBlock::ReadBlock";
    if (!SkipHeader())
        return FileError("Error skipping header", kMethod);
    int64_t remaining = 0;
    if (!StartSection(*this, m_iDataSize, &remaining, kMethod))
        return false;
    bool ok = true;
    const int n = m_itemBlocks.GetNumItems();
    for (int i = 0; ok && i < n; ++i)
    {
        XJFSetItemBlock* pItemBlock = m_itemBlocks[i];
        int head[3] = {0, -1, 0};
        if (remaining < kItemHeaderSize || !m_pParser->ReadWords(head, 3))
        {
            ok = FileError("Error reading item block header", kMethod);
            break;
        }
        remaining -= kItemHeaderSize;
        if (!CheckHeaderSize(head[0], kItemHeaderSize))
        {
            ok = false;
            break;
        }
        const int extra = head[0] - kItemHeaderSize;
        if (extra > remaining || !m_pParser->SkipBytes(extra))
        {
            ok = FileError("Error reading item block header", kMethod);
            break;
        }
        remaining -= extra;
        pItemBlock->m_iBlockID = head[1];
        const int count = head[2];
        // Checked before ReadData is asked for the items, so a count larger than the section
        // cannot drive the read.
        if (count < 0 || static_cast<int64_t>(count) * 4 > remaining)
        {
            ok = FileError(XJString::Format("Item block %d does not fit the data section.", i + 1),
                           kMethod);
            break;
        }
        // An item block without items has nothing to read; whether that is
        // acceptable is decided after the loop.
        if (count > 0 && !ReadData(pItemBlock->m_items, 1, count, nullptr))
        {
            ok = false;
            break;
        }
        remaining -= static_cast<int64_t>(count) * 4;
    }
    // Reached from the failing paths in the loop too, so the section opened above does not stay
    // open.
    m_pParser->EndReadDataBlock();
    return ok;
}

// ---------------------------------------------------------------------------
// Writing

bool XJFSetBlock::WriteBlock()
{
    const char* const kMethod = "XJFSetBlock::WriteBlock";
    if (!m_pParser)
        return Error("Block has no parser", kMethod);
    if (m_itemBlocks.GetNumItems() == 0)
        return Error("No item blocks in block", kMethod);
    if (!WriteBlockStart())
        return Error("Error writing the header", kMethod);
    return m_pParser->IsBinary() ? WriteBinary() : WriteText();
}

bool XJFSetBlock::WriteText()
{
    using namespace XJFSetBlocksImpl;
    using namespace XJFBlockIO;
    const char* const kMethod = "XJFSetBlock::WriteBlock";
    std::string text;
    // Text is collected and flushed once it reaches kTextChunk; the extra 256 bytes leave room for
    // the line that passes that mark.
    text.reserve(kTextChunk + 256);
    if (!m_sName.IsEmpty())
    {
        text += "%NAME \"";
        text += ~XJFBlockIO::TextSafeName(m_sName);
        text += "\"\n";
    }
    // A negative ID means none: the line is left out, and a later parse keeps the default of -1.
    if (m_iSetID >= 0)
        AppendFormat(text, "%%SET_ID %d\n", m_iSetID);
    if (m_iGeometryID >= 0)
        AppendFormat(text, "%%GEOMETRY_ID %d\n", m_iGeometryID);
    AppendFormat(text, "%%TOTAL_NUM_ITEMS %d\n", GetTotalNumItems());
    text += "%ELEMENT_SET\n";
    text += m_bMapItemIDs ? "%MAP_ITEM_IDS\n" : "%MAP_ITEM_INDICES\n";
    bool ok = true;
    for (int i = 0; ok && i < m_itemBlocks.GetNumItems(); ++i)
    {
        const XJFSetItemBlock* pItemBlock = m_itemBlocks[i];
        AppendFormat(text, "%%BLOCK #%d\n", pItemBlock->m_iBlockID);
        const int* pItems = pItemBlock->m_items.GetData();
        const int count = pItemBlock->m_items.GetNumItems();
        for (int k = 0; ok && k < count; ++k)
        {
            AppendFormat(text, "%d\n", m_bMapItemIDs ? pItems[k] : PlusOne(pItems[k]));
            if (text.size() >= kTextChunk)
                ok = FlushText(m_pParser, text);
        }
    }
    ok = ok && FlushText(m_pParser, text);
    if (!ok || !WriteBlockEnd())
        return FileError("Error writing data block to file", kMethod);
    return true;
}

// The header stands before the data in the file but contains the data size. So the section is
// prepared first, FinishWriteDataBlock reports its size, and then the header and the section are
// written in that order.
bool XJFSetBlock::WriteBinary()
{
    using namespace XJFSetBlocksImpl;
    using namespace XJFBlockIO;
    const char* const kMethod = "XJFSetBlock::WriteBlock";
    const int numItemBlocks = m_itemBlocks.GetNumItems();
    int64_t expected = 0;
    for (int i = 0; i < numItemBlocks; ++i)
        expected +=
            kItemHeaderSize + static_cast<int64_t>(m_itemBlocks[i]->m_items.GetNumItems()) * 4;
    // The exact size is worked out first and must fit an int, the type StartWriteDataBlock is
    // given. Two item blocks with 10 and 5 items need 52 + 32 = 84 bytes.
    if (expected > INT_MAX || !m_pParser->StartWriteDataBlock(static_cast<int>(expected)))
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    bool ok = true;
    int chunk[kWriteChunk];
    for (int i = 0; ok && i < numItemBlocks; ++i)
    {
        const XJFSetItemBlock* pItemBlock = m_itemBlocks[i];
        const int count = pItemBlock->m_items.GetNumItems();
        const int head[3] = {kItemHeaderSize, pItemBlock->m_iBlockID, count};
        ok = m_pParser->WriteWords(head, 3);
        const int* pItems = pItemBlock->m_items.GetData();
        // IDs go out straight from the array. Indices are shifted in a local buffer, which leaves
        // the items in memory zero-based; 2500 of them take three calls with 1024, 1024 and 452.
        if (ok && count > 0 && m_bMapItemIDs)
            ok = m_pParser->WriteWords(pItems, count);
        for (int done = 0; ok && !m_bMapItemIDs && done < count; done += kWriteChunk)
        {
            const int n = std::min(kWriteChunk, count - done);
            for (int k = 0; k < n; ++k)
                chunk[k] = PlusOne(pItems[done + k]);
            ok = m_pParser->WriteWords(chunk, n);
        }
    }
    int dataSize = 0;
    // The call stands to the left of && so that the section is finished even when writing the
    // items failed.
    ok = m_pParser->FinishWriteDataBlock(&dataSize) && ok;
    uint8_t header[kSetHeaderSize];
    PutInt(header, 0, kSetHeaderSize);
    PutInt(header, 4, dataSize);
    PutInt(header, 8, m_iSetID);
    PutC80(header + 12, m_sName);
    PutInt(header, 92, m_iItemType);
    PutInt(header, 96, m_bMapItemIDs ? 1 : 0);
    PutInt(header, 100, numItemBlocks);
    PutInt(header, 104, m_iGeometryID);
    PutInt(header, 108, GetTotalNumItems());
    ok = ok && m_pParser->WriteBytes(header, kSetHeaderSize) && m_pParser->WriteDataBlock();
    if (!ok)
        return FileError("Error writing data block to file", kMethod);
    if (!WriteBlockEnd())
        return FileError("Error writing data block to file", kMethod);
    return true;
}

// ---------------------------------------------------------------------------
// XJFElementPropertiesBlock

XJFElementPropertiesBlock::XJFElementPropertiesBlock(XJFParser* pParser, int id)
    : XJFBlock(pParser, id), m_sName(""), m_iElementBlockID(-1), m_iNumPropertyIDs(0)
{
    SetClassName("XJFElementPropertiesBlock");
    m_iType = XJF_BLOCK_ELEMENTPROPERTIES;
}

XJFElementPropertiesBlock::~XJFElementPropertiesBlock() {}

// Copies the IDs and announces their number. When given the block's own array there is nothing to
// copy, and only the count is brought into line with it.
bool XJFElementPropertiesBlock::SetPropertyIDs(const XJIntArray& ids)
{
    const int n = ids.GetNumItems();
    if (&ids != &m_propertyIDs)
    {
        if (n == 0)
        {
            m_propertyIDs.Free();
        }
        else
        {
            if (!m_propertyIDs.SetSize(n, -1, true))
            {
                // With the resize failed the old count would no longer describe the array.
                m_iNumPropertyIDs = 0;
                return SetAllocError(
                    XJ_ERROR_LOCATION("XJFElementPropertiesBlock::SetPropertyIDs"));
            }
            std::memcpy(m_propertyIDs.GetData(), ids.GetData(),
                        sizeof(int) * static_cast<size_t>(n));
        }
    }
    m_iNumPropertyIDs = n;
    return true;
}

// m_iNumPropertyIDs stays as the parse pass found it, because ReadBinary takes the number of IDs
// to load from it.
void XJFElementPropertiesBlock::ClearData()
{
    m_propertyIDs.Free();
    m_bRead = false;
}

// Finds the element block this block refers to and compares the counts, as entry and element are
// matched by position. It needs the parsed counts but not the IDs themselves.
bool XJFElementPropertiesBlock::ResolveReferences()
{
    const char* const kMethod = "XJFElementPropertiesBlock::ResolveReferences";
    if (!m_bParsed)
        return Error("Element propeties block not parsed", kMethod);
    // The default of -1 is still there if the file named no element block; IDs below 1 count as
    // not given.
    if (m_iElementBlockID < 1)
        return Error("No element block is specified in *ELEMENTPROPERTIES block.", kMethod);
    XJFBlock* pElements = m_pParser->FindBlock(XJF_BLOCK_ELEMENTS, m_iElementBlockID);
    if (!pElements)
        return Error(XJString("Element block (*ELEMENTS) with ID = ") + m_iElementBlockID +
                         " not found in file",
                     kMethod);
    // A binary element block learns its element count only when it is read;
    // before that there is nothing to compare with.
    if (m_pParser->IsBinary() && !pElements->IsRead())
        return true;
    return CheckElementCount(pElements->GetNumItems(), m_iNumPropertyIDs, kMethod);
}

bool XJFElementPropertiesBlock::CheckElementCount(int numElements, int numPropertyIDs,
                                                  const char* method)
{
    if (numElements == numPropertyIDs)
        return true;
    return Error(XJString("Element block (*ELEMENTS) with ID = ") + m_iElementBlockID +
                     " has got " + numElements + " elements " +
                     " while element properties block *ELEMENTPROPERTIES with ID = " + m_iID +
                     " has got " + numPropertyIDs + " property IDs. These numbers must be equal.",
                 method);
}

bool XJFElementPropertiesBlock::ParseBlock()
{
    if (!SavePosition())
        return false;
    m_bParsed = false;
    m_bRead = false;
    m_sName = "";
    m_iElementBlockID = -1;
    m_iNumPropertyIDs = 0;
    m_propertyIDs.Free();
    if (!(m_pParser->IsBinary() ? ParseBinary() : ParseText()))
        return false;
    m_bParsed = true;
    return true;
}

// Delivers the next property ID and takes in the keyword lines on its way; false means the end of
// the body. The parse pass counts with it and the read pass stores with it, so both agree on which
// lines hold an ID.
bool XJFElementPropertiesBlock::NextTextValue(int* pValue)
{
    for (;;)
    {
        XJString line = XJFBlockIO::NextBodyLine(m_pParser);
        if (line.IsEmpty())
            return false;
        if ((~line)[0] == '%')
        {
            const XJString word = line.GetFirstWord();
            if (word == "%NAME")
                m_sName = GetQuotedText(line);
            else if (word == "%ELEMENTS")
                m_iElementBlockID = GetHashID(line);
            continue;
        }
        if (XJFSetBlocksImpl::LeadingInt(line, pValue))
            return true;
    }
}

bool XJFElementPropertiesBlock::ParseText()
{
    int value = 0;
    // The value itself is dropped; this pass needs just the number of IDs.
    while (NextTextValue(&value))
    {
        if (m_iNumPropertyIDs == INT_MAX)
            return FileError("Too many property IDs in block.",
                             "XJFElementPropertiesBlock::ParseBlock");
        ++m_iNumPropertyIDs;
    }
    return true;
}

bool XJFElementPropertiesBlock::ParseBinary()
{
    using namespace XJFSetBlocksImpl;
    using namespace XJFBlockIO;
    const char* const kMethod = "XJFElementPropertiesBlock::ParseBlock";
    int sizes[2] = {0, 0};
    if (!m_pParser->ReadWords(sizes, 2))
        return FileError("Error reading block header", kMethod);
    // Guards the subtraction in the skip below, as in the set block.
    if (!CheckHeaderSize(sizes[0], kPropertiesHeaderSize))
        return false;
    int fields[2] = {0, -1};
    char name[80];
    if (!m_pParser->ReadWords(fields, 2) || !m_pParser->ReadBytes(name, 80) ||
        !m_pParser->SkipBytes(sizes[0] - kPropertiesHeaderSize))
        return FileError("Error reading block header", kMethod);
    m_iElementBlockID = fields[1];
    m_sName = C80Name(name);
    if (fields[0] < 0)
        return FileError("Illegal number of property IDs.", kMethod);
    int64_t remaining = 0;
    if (!StartSection(*this, sizes[1], &remaining, kMethod))
        return false;
    // The count is checked here, so that the read pass can trust it.
    const bool fits = static_cast<int64_t>(fields[0]) * 4 <= remaining;
    // The section was opened only to learn how many bytes it holds, so it is closed before either
    // outcome is reported.
    m_pParser->EndReadDataBlock();
    if (!fits)
        return FileError("The counts in the header do not fit the data section.", kMethod);
    // Set only after the checks, so a rejected header leaves the count at 0.
    m_iNumPropertyIDs = fields[0];
    m_iDataSize = sizes[1];
    return true;
}

bool XJFElementPropertiesBlock::ReadBlock()
{
    const char* const kMethod = "XJFElementPropertiesBlock::ReadBlock";
    if (m_bRead)
        return true;
    if (!m_bParsed)
        return Error("Block not parsed", kMethod);
    if (!RestorePosition())
        return FileError("Error seeking to the block", kMethod);
    // Clears what a failed earlier attempt may have left, since ReadText appends to the array.
    m_propertyIDs.Free();
    if (!(m_pParser->IsBinary() ? ReadBinary() : ReadText()))
        return false;
    m_bRead = true;
    return true;
}

bool XJFElementPropertiesBlock::ReadText()
{
    if (m_iNumPropertyIDs > 0 && !m_propertyIDs.SetSize(m_iNumPropertyIDs))
        return SetAllocError(XJ_ERROR_LOCATION("XJFElementPropertiesBlock::ReadBlock"));
    int value = 0;
    while (NextTextValue(&value))
    {
        if (!m_propertyIDs.Add(value))
            return SetAllocError(XJ_ERROR_LOCATION("XJFElementPropertiesBlock::ReadBlock"));
    }
    return true;
}

bool XJFElementPropertiesBlock::ReadBinary()
{
    using namespace XJFSetBlocksImpl;
    using namespace XJFBlockIO;
    const char* const kMethod = "XJFElementPropertiesBlock::ReadBlock";
    if (!SkipHeader())
        return FileError("Error skipping header", kMethod);
    // The size comes from the parse pass; SkipHeader has passed over the one in the file.
    int64_t remaining = 0;
    if (!StartSection(*this, m_iDataSize, &remaining, kMethod))
        return false;
    bool ok = true;
    if (static_cast<int64_t>(m_iNumPropertyIDs) * 4 > remaining)
        ok = FileError("Error reading data block from file", kMethod);
    else if (m_iNumPropertyIDs > 0 && !ReadData(m_propertyIDs, 1, m_iNumPropertyIDs, nullptr))
        ok = FileError("Error reading data block from file", kMethod);
    m_pParser->EndReadDataBlock();
    return ok;
}

// Both forms share the count and the block start. The binary form prepares the data section before
// the header, which needs its final size.
bool XJFElementPropertiesBlock::WriteBlock()
{
    using namespace XJFSetBlocksImpl;
    using namespace XJFBlockIO;
    const char* const kMethod = "XJFElementPropertiesBlock::WriteBlock";
    if (!m_pParser)
        return Error("Block has no parser", kMethod);
    // Never more IDs than are held, whatever count was announced.
    const int n = std::min(m_iNumPropertyIDs, m_propertyIDs.GetNumItems());
    const int* pIDs = m_propertyIDs.GetData();
    if (!WriteBlockStart())
        return Error("Error writing the header", kMethod);
    if (!m_pParser->IsBinary())
    {
        std::string text;
        text.reserve(kTextChunk + 256);
        if (!m_sName.IsEmpty())
        {
            text += "%NAME \"";
            text += ~XJFBlockIO::TextSafeName(m_sName);
            text += "\"\n";
        }
        // Left out for an ID below 1, the same range ResolveReferences treats as no element block.
        if (m_iElementBlockID > 0)
            AppendFormat(text, "%%ELEMENTS #%d\n", m_iElementBlockID);
        bool ok = true;
        for (int i = 0; ok && i < n; ++i)
        {
            AppendFormat(text, "%d\n", pIDs[i]);
            if (text.size() >= kTextChunk)
                ok = FlushText(m_pParser, text);
        }
        text += "\n";
        ok = ok && FlushText(m_pParser, text);
        if (!ok || !WriteBlockEnd())
            return FileError("Error writing data block to file", kMethod);
        return true;
    }
    // The product is tested in 64 bits first, so n * 4 in the call cannot overflow.
    if (static_cast<int64_t>(n) * 4 > INT_MAX || !m_pParser->StartWriteDataBlock(n * 4))
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    // With no IDs the write is skipped and an empty section still follows the header.
    bool ok = n == 0 || m_pParser->WriteWords(pIDs, n);
    int dataSize = 0;
    ok = m_pParser->FinishWriteDataBlock(&dataSize) && ok;
    uint8_t header[kPropertiesHeaderSize];
    PutInt(header, 0, kPropertiesHeaderSize);
    PutInt(header, 4, dataSize);
    PutInt(header, 8, n);
    PutInt(header, 12, m_iElementBlockID);
    PutC80(header + 16, m_sName);
    // The order matters: the header goes to the file first, then the prepared section, as
    // ParseBinary expects them.
    ok = ok && m_pParser->WriteBytes(header, kPropertiesHeaderSize) && m_pParser->WriteDataBlock();
    if (!ok || !WriteBlockEnd())
        return FileError("Error writing data block to file", kMethod);
    return true;
}
