/*
 * Holds the node positions of one block, with optional IDs, and moves them between memory and a
 * text or binary file. Parsing only records where the block lies, its node count and whether it
 * has IDs; reading later returns to that place and fills the arrays, and clearing them lets the
 * block be read again. The arrays can also be filled in memory and then written. References are
 * turned into array indices through a lookup built on reading, or by a linear search for IDs set
 * in memory. Setting or allocating nodes drops that lookup, as it describes the old IDs.
 */
#include "XJOXJFNodeBlock.h"

#include <algorithm>

#include "XJOXJFBlockIO.h"

#include <climits>
#include <cstring>
#include <new>
#include <string>

// SetNodes copies raw floats into the array and WriteBlock writes it out as n * 3 words, so
// padding in the vector type would shift every node after the first.
static_assert(sizeof(XJVector) == 3 * sizeof(float), "node positions are read as float triples");

namespace XJFNodeBlockImpl
{
// Four ints: header size, data size, ID flag and node count.
const int kHeaderSize = 16;
} // namespace XJFNodeBlockImpl

XJFNodeBlock::XJFNodeBlock(XJFParser* pParser, int id)
    : XJFBlock(pParser, id), m_bWithIDs(false), m_iNumNodes(0), m_bConsecutiveIDs(false),
      m_iFirstID(0)
{
    SetClassName("XJFNodeBlock");
    m_iType = XJF_BLOCK_NODES;
}

XJFNodeBlock::~XJFNodeBlock() {}

// The count is of positions held in memory, so a block that is parsed but not yet read shows 0
// nodes while the ID flag already comes from the file.
XJString XJFNodeBlock::GetInfoText()
{
    return XJFBlock::GetInfoText() + XJString::Format("\nNum nodes: %d\nWith ID: %d",
                                                      m_positions.GetNumItems(), HasIDs() ? 1 : 0);
}

// Counts the nodes without storing them. In text the default is no IDs, and the last identifier
// line decides the flag that ReadBlock uses for the whole block.
bool XJFNodeBlock::ParseBlock()
{
    if (!SavePosition())
        return false;
    m_bWithIDs = false;
    m_iNumNodes = 0;
    if (!m_pParser->IsBinary())
    {
        for (;;)
        {
            int length = 0;
            const char* pLine = XJFBlockIO::NextBodyLineView(m_pParser, &length);
            if (!pLine)
                break;
            if (pLine[0] == '%')
            {
                const XJString word = XJString(pLine).GetFirstWord();
                if (word == "%NO_ID")
                    m_bWithIDs = false;
                else if (word == "%WITH_ID")
                    m_bWithIDs = true;
                else
                    return FileError("Unknown Identifier found in block.",
                                     "XJFNodeBlock::ParseBlock");
                continue;
            }
            // A line holds x, y and z, with the ID in front when there is one. Counting the items
            // is left out in a quick scan.
            if (!m_pParser->IsQuickScan() && XJString(pLine).CountItems() != (m_bWithIDs ? 4 : 3))
                return FileError(m_bWithIDs
                                     ? "Error in node values. \nEach line must contain 4 values "
                                       "when using %WITH_ID"
                                     : "Error in node values. \nEach line must contain 3 values "
                                       "when using %NO_ID (default)",
                                 "XJFNodeBlock::ParseBlock");
            // Checked before the increment so the count cannot overflow; the quick scan below
            // passes the room that remains as its limit for the same reason.
            if (m_iNumNodes == INT_MAX)
                return FileError("Too many nodes in block.", "XJFNodeBlock::ParseBlock");
            ++m_iNumNodes;
            // The data lines that follow are only counted.
            if (m_pParser->IsQuickScan())
                m_iNumNodes += static_cast<int>(m_pParser->SkipDataLines(INT_MAX - m_iNumNodes));
        }
        m_bParsed = true;
        return true;
    }

    const int headerSize = m_pParser->ReadOneInt();
    const int dataSize = m_pParser->ReadOneInt();
    if (!CheckHeaderSize(headerSize, XJFNodeBlockImpl::kHeaderSize))
        return false;
    const int withIDs = m_pParser->ReadOneInt();
    const int numNodes = m_pParser->ReadOneInt();
    // One check covers both ints, before either is stored in the block.
    if (m_pParser->HasError())
        return FileError("Error reading block header", "XJFNodeBlock::ParseBlock");
    m_bWithIDs = withIDs == 1;
    m_iNumNodes = numNodes;
    // The header size includes the 16 bytes already consumed, so a size of 24 would leave 8 to
    // skip.
    m_pParser->SkipBytes(headerSize - XJFNodeBlockImpl::kHeaderSize);
    if (!SkipDataSection(dataSize))
        return false;
    m_bParsed = true;
    return true;
}

// Needs the position, count and ID flag from ParseBlock. A second call returns at once, while a
// failed one leaves m_bRead false, so the next call tries again.
bool XJFNodeBlock::ReadBlock()
{
    if (m_bRead)
        return true;
    if (!RestorePosition())
        return false;
    if (!SkipHeader())
        return FileError("Error skipping header", "XJFNodeBlock::ReadBlock");
    if (m_iNumNodes < 1)
    {
        m_bRead = true;
        return true;
    }
    const int n = m_iNumNodes;
    int valuesSize = 0;
    if (!m_pParser->StartReadDataBlock(m_iDataSize, &valuesSize))
    {
        // A failed start without a parser error is reported as a lack of memory.
        if (m_pParser->HasError())
            return SetErrorFromObject(XJ_ERROR_LOCATION("XJFNodeBlock::ReadBlock"), *m_pParser);
        return SetAllocError(XJ_ERROR_LOCATION("XJFNodeBlock::ReadBlock"));
    }
    // The count comes from the header: it must fit the section before
    // anything is allocated for it.
    const int64_t needed = static_cast<int64_t>(n) * (m_bWithIDs ? 16 : 12);
    // A node takes 16 bytes with an ID and 12 without, so 1000 nodes with IDs need 16000. The
    // product is formed in 64 bits because n * 16 leaves the int range from 134217728 nodes on.
    // Text is exempt, as its count comes from the lines themselves.
    if (m_pParser->IsBinary() && needed > valuesSize)
    {
        // Once the data block has been started, each way out has to end it.
        m_pParser->EndReadDataBlock();
        return ErrorCode(kErrFileRead,
                         XJString::Format("Node count %d does not fit the data section of %d bytes",
                                          n, valuesSize),
                         "XJFNodeBlock::ReadBlock");
    }
    // The lookup belongs to the previous IDs and must go before their array is resized.
    m_pIDLookup.reset();
    m_bConsecutiveIDs = false;
    if (!m_positions.SetSize(n, -1, true) || (m_bWithIDs && !m_ids.SetSize(n, -1, true)))
    {
        m_pParser->EndReadDataBlock();
        m_positions.Free();
        m_ids.Free();
        return SetAllocError(XJ_ERROR_LOCATION("XJFNodeBlock::ReadBlock"));
    }
    if (!m_bWithIDs)
        m_ids.Free();
    const bool ok = ReadData(m_positions, n, m_bWithIDs ? &m_ids : nullptr);
    m_pParser->EndReadDataBlock();
    if (!ok)
    {
        m_positions.Free();
        m_ids.Free();
        return FileError("Error reading node values", "XJFNodeBlock::ReadBlock");
    }
    if (m_bWithIDs)
    {
        // Built only after the IDs are filled in. If this fails, m_bRead is still false and a
        // later call reads the block anew.
        m_pIDLookup.reset(new (std::nothrow) XJIntArrayLookup(m_ids));
        if (!m_pIDLookup || !m_pIDLookup->Build())
        {
            m_pIDLookup.reset();
            return SetAllocError(XJ_ERROR_LOCATION("XJFNodeBlock::ReadBlock"));
        }
        const int* pIDs = m_ids.GetData();
        const int numIDs = m_ids.GetNumItems();
        // Finds out whether the IDs run on without gaps: 5, 6, 7 do, while 5, 7, 8 stop the loop
        // at i = 1. A single ID counts as consecutive. The 64-bit sum keeps a first ID near
        // INT_MAX from overflowing.
        int i = 1;
        while (i < numIDs && static_cast<int64_t>(pIDs[i]) == static_cast<int64_t>(pIDs[0]) + i)
            ++i;
        m_bConsecutiveIDs = numIDs > 0 && i == numIDs;
        m_iFirstID = numIDs > 0 ? pIDs[0] : 0;
    }
    m_bRead = true;
    return true;
}

// Writes what the arrays hold now, not the count found by parsing. There must be either no IDs or
// exactly one per node.
bool XJFNodeBlock::WriteBlock()
{
    if (!WriteBlockStart())
        return Error("Error writing the header", "XJFNodeBlock::WriteBlock");
    const int n = m_positions.GetNumItems();
    const int numIDs = m_ids.GetNumItems();
    if (numIDs > 0 && numIDs != n)
        return Error("Num IDs differs from num. nodes", "XJFNodeBlock::WriteBlock");
    const bool withIDs = numIDs > 0;
    const XJVector* pNodes = m_positions.GetData();

    if (!m_pParser->IsBinary())
    {
        using namespace XJFBlockIO;
        std::string text;
        // The buffer is flushed only after a line has reached the chunk size, so the extra 256
        // bytes give that last line room.
        text.reserve(kTextChunk + 256);
        // Nothing is written for nodes without IDs, since that is what ParseBlock assumes.
        if (withIDs)
            text += "%WITH_ID\n";
        bool ok = true;
        for (int i = 0; ok && i < n; ++i)
        {
            if (withIDs)
            {
                AppendInt(text, m_ids[i]);
                text += ' ';
            }
            AppendFloat(text, pNodes[i].x);
            text += ' ';
            AppendFloat(text, pNodes[i].y);
            text += ' ';
            AppendFloat(text, pNodes[i].z);
            text += '\n';
            if (text.size() >= kTextChunk)
                ok = FlushText(m_pParser, text);
        }
        ok = ok && FlushText(m_pParser, text);
        if (!ok || !WriteBlockEnd())
            return FileError("Error writing data block to file", "XJFNodeBlock::WriteBlock");
        return true;
    }

    const int64_t bytes = static_cast<int64_t>(n) * (withIDs ? 16 : 12);
    // The size is checked before it is narrowed to int: with IDs at most 134217727 nodes fit,
    // without them 178956970.
    if (bytes > INT_MAX ||
        !m_pParser->StartWriteDataBlock(static_cast<int>(bytes), XJFNodeBlockImpl::kHeaderSize))
        return SetAllocError(XJ_ERROR_LOCATION("XJFNodeBlock::WriteBlock"));
    bool ok = true;
    if (withIDs)
    {
        // Each record is one ID word followed by three position words. Without IDs the array
        // already has the layout of the file and goes out in one piece.
        const XJFConstRecordField fields[2] = {{m_ids.GetData(), 1}, {pNodes, 3}};
        ok = m_pParser->WriteRecords(n, fields, 2);
    }
    else if (n > 0)
    {
        ok = m_pParser->WriteWords(pNodes, static_cast<int64_t>(n) * 3);
    }
    int dataSize = 0;
    // Finished even after a failed write, so the parser leaves buffer mode.
    ok = m_pParser->FinishWriteDataBlock(&dataSize) && ok;
    // The header can be made up only now, because finishing the data block supplies its data size.
    // It is written ahead of the data, in the order ParseBlock reads it.
    const int header[4] = {XJFNodeBlockImpl::kHeaderSize, dataSize, withIDs ? 1 : 0, n};
    ok = ok && m_pParser->WriteBytes(header, sizeof(header)) && m_pParser->WriteDataBlock();
    if (!ok)
        return FileError("Error writing data block to file", "XJFNodeBlock::WriteBlock");
    if (!WriteBlockEnd())
        return FileError("Error writing data block to file", "XJFNodeBlock::WriteBlock");
    return true;
}

// The parse results stay, so ReadBlock can fetch the data again; until then HasIDs answers from
// the file's flag for a parsed block.
void XJFNodeBlock::ClearData()
{
    m_positions.Free();
    m_ids.Free();
    m_pIDLookup.reset();
    m_bConsecutiveIDs = false;
    m_bRead = false;
}

// Before a parsed block is read, the flag from the file decides, afterwards the array. Allocated
// room counts as well, so a block prepared by Allocate with IDs says yes before its first node is
// added.
bool XJFNodeBlock::HasIDs() const
{
    if (m_bParsed && !m_bRead)
        return m_bWithIDs;
    return m_ids.GetNumItems() > 0 || m_ids.GetNumAllocated() > 0;
}

int XJFNodeBlock::GetNodeIndex(int id) const
{
    if (HasIDs())
    {
        if (m_pIDLookup)
        {
            if (m_bConsecutiveIDs)
            {
                // Checked against the array, which the caller may have
                // changed since it was read.
                const int64_t k = static_cast<int64_t>(id) - m_iFirstID;
                // With a first ID of 100, ID 103 gives k = 3, which is accepted only if the array
                // still holds 103 there. Otherwise the lookup decides.
                if (k >= 0 && k < m_ids.GetNumItems() && m_ids.GetData()[k] == id)
                    return static_cast<int>(k);
            }
            return m_pIDLookup->FindIndex(id);
        }
        // Filled in memory: no lookup is made, since the IDs may still change.
        const int n = m_ids.GetNumItems();
        const int* pIDs = m_ids.GetData();
        // If an ID occurs twice, the first one is found.
        for (int i = 0; i < n; ++i)
        {
            if (pIDs[i] == id)
                return i;
        }
        return -1;
    }
    // Without IDs a reference is the index itself. A negative one comes back unchanged, so callers
    // must test for less than 0, not just for -1.
    return id < m_positions.GetNumItems() ? id : -1;
}

// Replaces the IDs in place and returns -1, or the position of the first one that has no index
// below limit. On such a stop the entries before it are already indices and the rest are still
// IDs. If marks is given, it needs room for limit entries; those of the nodes used are set to 0
// and the others are left alone.
int XJFNodeBlock::IDsToIndices(int* ids, int count, int limit, int* marks) const
{
    // Read IDs that run on from the first are their own index: no call
    // and no search for each of the millions of references of a model.
    if (HasIDs() && m_pIDLookup && m_bConsecutiveIDs)
    {
        const int64_t numIDs = m_ids.GetNumItems();
        const int* pIDs = m_ids.GetData();
        // The IDs are checked once, in order, rather than one random read
        // per reference; they may have changed since the block was read.
        bool stillConsecutive = true;
        for (int64_t j = 0; j < numIDs && stillConsecutive; ++j)
            stillConsecutive = pIDs[j] == m_iFirstID + j;
        if (stillConsecutive)
        {
            // One bound covers both limits. With first ID 100, 50 nodes and a limit of 40, ID 139
            // becomes 39 and ID 140 ends the loop.
            const int64_t top = std::min<int64_t>(numIDs, limit);
            for (int k = 0; k < count; ++k)
            {
                const int64_t j = static_cast<int64_t>(ids[k]) - m_iFirstID;
                if (j < 0 || j >= top)
                    return k;
                ids[k] = static_cast<int>(j);
                if (marks)
                    marks[j] = 0;
            }
            return -1;
        }
        // Some ID has changed since reading. Each reference is first tried at its expected place,
        // and only a mismatch costs a search.
        for (int k = 0; k < count; ++k)
        {
            const int64_t j = static_cast<int64_t>(ids[k]) - m_iFirstID;
            int index = j >= 0 && j < numIDs && pIDs[j] == ids[k] ? static_cast<int>(j)
                                                                  : GetNodeIndex(ids[k]);
            if (index < 0 || index >= limit)
                return k;
            ids[k] = index;
            if (marks)
                marks[index] = 0;
        }
        return -1;
    }
    // Handles blocks without IDs, IDs with gaps and IDs set in memory.
    for (int k = 0; k < count; ++k)
    {
        const int index = GetNodeIndex(ids[k]);
        if (index < 0 || index >= limit)
            return k;
        ids[k] = index;
        if (marks)
            marks[index] = 0;
    }
    return -1;
}

// Takes count triples of x, y, z and copies them. A count of 0 empties the block, whatever pIDs
// is; a negative count or missing positions change nothing.
bool XJFNodeBlock::SetNodes(const float* pXYZ, int count, const int* pIDs)
{
    if (count < 0 || (count > 0 && !pXYZ))
        return false;
    m_pIDLookup.reset();
    m_bConsecutiveIDs = false;
    if (count == 0)
    {
        m_positions.Free();
        m_ids.Free();
        return true;
    }
    if (!m_positions.SetSize(count, -1, true) || (pIDs && !m_ids.SetSize(count, -1, true)))
        return SetAllocError(XJ_ERROR_LOCATION("XJFNodeBlock::SetNodes"));
    std::memcpy(m_positions.GetData(), pXYZ, sizeof(float) * 3 * static_cast<size_t>(count));
    // Without IDs the old ones would no longer match the positions.
    if (pIDs)
        std::memcpy(m_ids.GetData(), pIDs, sizeof(int) * static_cast<size_t>(count));
    else
        m_ids.Free();
    return true;
}

// The lengths of the two arrays are not compared here; WriteBlock refuses a mismatch.
bool XJFNodeBlock::SetNodes(const XJVectorArray& positions, const XJIntArray* pIDs)
{
    m_pIDLookup.reset();
    m_bConsecutiveIDs = false;
    m_positions = positions;
    if (pIDs)
        m_ids = *pIDs;
    else
        m_ids.Free();
    return true;
}

// Makes the room that AddNode fills, which does not grow the arrays itself. A count of 0 or less
// is refused.
bool XJFNodeBlock::Allocate(int numNodes, bool withIDs)
{
    if (numNodes <= 0)
        return false;
    m_pIDLookup.reset();
    m_bConsecutiveIDs = false;
    if (!m_positions.SetSize(numNodes, -1, false))
        return SetAllocError(XJ_ERROR_LOCATION("XJFNodeBlock::Allocate"));
    if (withIDs)
    {
        if (!m_ids.SetSize(numNodes, -1, false))
            return SetAllocError(XJ_ERROR_LOCATION("XJFNodeBlock::Allocate"));
    }
    else
    {
        m_ids.Free();
    }
    return true;
}

// Appends one node, and returns false when the allocated room is used up. A negative ID means the
// node has none.
bool XJFNodeBlock::AddNode(const XJVector& position, int id)
{
    const int n = m_positions.GetNumItems();
    if (n >= m_positions.GetNumAllocated())
        return false;
    m_positions.SetGrow(n, position);
    if (id < 0)
        return true;
    // The ID goes to the next free place in its own array, not to index n. If node 0 came without
    // an ID and node 1 with ID 7, the 7 would land at index 0, so a block has to give IDs to all
    // of its nodes or to none.
    const int k = m_ids.GetNumItems();
    if (k >= m_ids.GetNumAllocated())
        return false;
    m_ids.SetGrow(k, id);
    return true;
}
