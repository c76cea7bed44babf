/*
 * Parses, reads, builds and writes a block of scalar or vector results with optional item IDs, in
 * text and in binary form. Loading takes two passes: ParseBlock saves the file position, takes the
 * directives or header fields and counts the results, then ReadBlock returns to that position and
 * fills the arrays. m_iDimension decides which array is in use, m_values for 1 and m_vectors for
 * 3, so it has to be set before results are handed in. The building methods fill the same arrays,
 * and WriteBlock checks them before it puts out anything. A lookup built from m_ids serves the
 * search by ID and is dropped when the IDs change.
 */
#include "XJOXJFResultBlock.h"

#include "XJOXJFBlockIO.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace XJFResultBlockImpl
{
// Seven 4-byte words: header size, data size, dimension, map-to block ID, mapping code, ID flag
// and result count. ParseBinary skips whatever a longer header holds beyond them.
const int kHeaderSize = 28;
using XJFBlockIO::AppendFloat;
using XJFBlockIO::AppendFormat;
using XJFBlockIO::AppendInt;
using XJFBlockIO::AppendVector;
using XJFBlockIO::FlushText;
using XJFBlockIO::kTextChunk;

// Directives by mapping code 0..5.
const char* const kMappingDirectives[6] = {"%PER_NODE",         "%PER_ELEMENT",
                                           "%PER_FACE",         "%PER_ELEMENT_NODE",
                                           "%PER_ELEMENT_FACE", "%PER_ELEMENT_FACE_NODE"};
// The data model's result mapping by code 0..5.
const int kResultMappings[6] = {1, 2, 6, 3, 4, 5};

// The position in the table is the code, so "%PER_ELEMENT_NODE" gives 3. Words outside the table
// give -1, among them %DIMENSION and the ID directives, which ParseText tests by name.
int MappingOfDirective(const XJString& word)
{
    for (int code = 0; code < 6; ++code)
    {
        if (word == kMappingDirectives[code])
            return code;
    }
    return -1;
}
} // namespace XJFResultBlockImpl

int XJFResultMappingFromCode(int code)
{
    return code >= 0 && code < 6 ? XJFResultBlockImpl::kResultMappings[code] : 99;
}

// Searches the table that the forward mapping indexes, so the two directions cannot disagree:
// mapping 6 gives code 2. The 99 for "none" is not in the table and comes back as -1.
int XJFResultCodeFromMapping(int mapping)
{
    for (int code = 0; code < 6; ++code)
    {
        if (XJFResultBlockImpl::kResultMappings[code] == mapping)
            return code;
    }
    return -1;
}

// A new block is scalar, per node and without IDs. The map-to ID of -1 makes WriteBlock refuse it
// until SetMapToBlockID has supplied an ID of 0 or more.
XJFResultBlock::XJFResultBlock(XJFParser* pParser, int id)
    : XJFBlock(pParser, id), m_bWithIDs(false), m_iNumResults(0), m_iDimension(1),
      m_iMapToBlockID(-1), m_iMapping(0)
{
    SetClassName("XJFResultBlock");
    m_iType = XJF_BLOCK_RESULTS;
}

XJFResultBlock::~XJFResultBlock() {}

XJString XJFResultBlock::GetInfoText()
{
    // GetNumResults counts the values held in memory, so this line tells of the loaded results and
    // not of m_iNumResults, the count found by the parse pass.
    return XJFBlock::GetInfoText() +
           XJString::Format("\nNum dim: %d\nNum results: %d\nMap to block: #%d\nMapping type: %d",
                            m_iDimension, GetNumResults(), m_iMapToBlockID, m_iMapping);
}

// Needs only what the parse pass leaves, the mapping code and the map-to ID; the values need not
// be read. The block it looks for may stand anywhere in the file, which is why the check is
// separate from ParseBlock.
bool XJFResultBlock::ResolveReferences()
{
    const char* const kMethod = "XJFResultBlock::ResolveReferences";
    if (!m_bParsed)
        return Error("Results block not parsed.", kMethod);
    if (m_iMapping == XJF_MAP_PER_NODE && !m_pParser->FindBlock(XJF_BLOCK_NODES, m_iMapToBlockID))
        return Error(
            XJString::Format("Node block (*NODES) with id = %d not found in file", m_iMapToBlockID),
            kMethod);
    if (m_iMapping == XJF_MAP_PER_ELEMENT &&
        !m_pParser->FindBlock(XJF_BLOCK_ELEMENTS, m_iMapToBlockID))
        return Error(XJString::Format("Element block (*ELEMENTS) with id = %d not found in file",
                                      m_iMapToBlockID),
                     kMethod);
    return true;
}

// ---------------------------------------------------------------------------
// Parse pass

bool XJFResultBlock::ParseBlock()
{
    // ReadBlock restores this position, so it has to be saved before any line or word of the body
    // is consumed.
    if (!SavePosition())
        return false;
    m_bParsed = false;
    m_bRead = false;
    FreeData();
    // A block can be parsed again, and in text form each of these directives may be missing.
    // Without the reset, a setting from the earlier parse would stand in for the missing
    // directive.
    m_bWithIDs = false;
    m_iNumResults = 0;
    m_iDimension = 1;
    m_iMapToBlockID = -1;
    m_iMapping = 0;
    if (!(m_pParser->IsBinary() ? ParseBinary() : ParseText()))
        return false;
    // Set only after a complete pass. After a failure the flag stays false, and ResolveReferences
    // reports the block as not parsed.
    m_bParsed = true;
    return true;
}

// Takes the settings from the leading directives and counts the data lines without storing a
// value. No further body line ends the block successfully, even when no result was found.
bool XJFResultBlock::ParseText()
{
    const char* const kMethod = "XJFResultBlock::ParseBlock";
    bool seenData = false;
    for (;;)
    {
        int length = 0;
        const char* pLine = XJFBlockIO::NextBodyLineView(m_pParser, &length);
        if (!pLine)
            return true;
        if (pLine[0] == '%')
        {
            // The read pass takes the values right after the leading
            // directives: a directive among them would shift every value.
            if (seenData)
                return FileError("Directive found after the result values.", kMethod);
            XJString line(pLine);
            const XJString word = line.GetFirstWord();
            // Looked up once for all words, but used only after the named directives have been
            // ruled out; -1 then means an unknown identifier.
            const int code = XJFResultBlockImpl::MappingOfDirective(word);
            if (word == "%DIMENSION")
            {
                // GetNextWord goes on from the word GetFirstWord took from this line. A missing or
                // unreadable number becomes 0 and is refused by the test below.
                const int dimension = line.GetNextWord().ToInt(0);
                if (dimension != 1 && dimension != 3)
                    return FileError("Wrong number of dimensions. Only 1 and 3 accepted", kMethod);
                m_iDimension = dimension;
            }
            else if (word == "%NO_ID")
            {
                m_bWithIDs = false;
            }
            else if (word == "%WITH_ID")
            {
                m_bWithIDs = true;
            }
            else if (word == "%PER_POLYGON_NODE")
            {
                // Both ways end in an error. The first tells of the missing ID, the second that
                // the mapping itself is not supported.
                if (line.Find('#') < 0)
                    return FileError(
                        "No node block ID specified in %PER_POLYGON_NODE. Missing #ID.", kMethod);
                return FileError("Resultsmapping %PER_POLYGON_NODE is not implemented.", kMethod);
            }
            else if (code >= 0)
            {
                if (line.Find('#') < 0)
                    return FileError(XJString("No node block ID specified in ") + word +
                                         ". Missing #ID.",
                                     kMethod);
                m_iMapToBlockID = GetHashID(line);
                m_iMapping = code;
            }
            else
            {
                return FileError("Unknown Identifier found in block.", kMethod);
            }
            continue;
        }
        // Directives cannot follow data, so the dimension and the ID flag are final here. Vectors
        // with IDs need 3 + 1 = 4 words per line, plain scalars 1. A quick scan leaves this check
        // out.
        if (!m_pParser->IsQuickScan() &&
            XJString(pLine).CountItems() != m_iDimension + (m_bWithIDs ? 1 : 0))
            return FileError(m_bWithIDs ? "Error in results values. \nEach line must contain #dim "
                                          "+ 1 values when using %WITH_ID"
                                        : "Error in results values. \nEach line must contain #dim "
                                          "values when using %NO_ID (default)",
                             kMethod);
        // Keeps the increment below from overflowing the int counter.
        if (m_iNumResults == INT_MAX)
            return FileError("Too many results in block.", kMethod);
        // This line has already been consumed, so it is counted here and SkipDataLines adds only
        // those after it: a quick scan of 1000 lines gives 1 + 999. The limit passed there is the
        // room left up to INT_MAX, so the sum cannot overflow.
        ++m_iNumResults;
        seenData = true;
        // The data lines that follow are only counted.
        if (m_pParser->IsQuickScan())
            m_iNumResults += static_cast<int>(m_pParser->SkipDataLines(INT_MAX - m_iNumResults));
    }
}

bool XJFResultBlock::ParseBinary()
{
    const char* const kMethod = "XJFResultBlock::ParseBlock";
    int sizes[2] = {0, 0};
    if (!m_pParser->ReadWords(sizes, 2))
        return FileError("Error reading block header", kMethod);
    // The size is checked before the remaining five words are read, because the skip below
    // subtracts the fixed 28 bytes from it.
    if (!CheckHeaderSize(sizes[0], XJFResultBlockImpl::kHeaderSize))
        return false;
    int fields[5] = {1, 0, 0, 0, 0};
    if (!m_pParser->ReadWords(fields, 5) ||
        !m_pParser->SkipBytes(sizes[0] - XJFResultBlockImpl::kHeaderSize))
        return FileError("Error reading block header", kMethod);
    m_iDimension = fields[0];
    m_iMapToBlockID = fields[1];
    m_iMapping = fields[2];
    m_bWithIDs = fields[3] == 1;
    // The count later sizes the arrays, so a negative one is refused here. Whether a positive one
    // fits the data is checked in ReadBlock.
    if (fields[4] < 0)
        return FileError("Illegal number of results.", kMethod);
    m_iNumResults = fields[4];
    // The values are passed over, not read, which leaves the parser behind the block's data
    // section.
    return SkipDataSection(sizes[1]);
}

// ---------------------------------------------------------------------------
// Read pass

bool XJFResultBlock::ReadBlock()
{
    // Loads the values the parse pass counted, using the dimension, ID flag and count found there.
    // A second call returns at once until ClearData or a new parse resets m_bRead.
    const char* const kMethod = "XJFResultBlock::ReadBlock";
    if (m_bRead)
        return true;
    if (!RestorePosition())
        return FileError("Error seeking to the block", kMethod);
    FreeData();
    const int n = m_iNumResults;
    // An empty block counts as read with empty arrays, and no data section is opened for it.
    if (n < 1)
    {
        m_bRead = true;
        return true;
    }
    if (m_pParser->IsBinary())
    {
        int sizes[2] = {0, 0};
        // Two words, 8 bytes, are already consumed, so a 28-byte header leaves 20 to skip. The
        // fields in them were taken by the parse pass.
        if (!m_pParser->ReadWords(sizes, 2) || !m_pParser->SkipBytes(sizes[0] - 8))
            return FileError("Error skipping header", kMethod);
    }
    else if (!SkipHeader())
    {
        return FileError("Error skipping header", kMethod);
    }
    int valuesSize = 0;
    // Once this has succeeded, every way out has to pass EndReadDataBlock, as the error branches
    // below do.
    if (!m_pParser->StartReadDataBlock(m_iDataSize, &valuesSize))
    {
        // An error held by the parser is passed on as it is; without one, the failure is reported
        // as lack of memory.
        if (m_pParser->HasError())
            return SetErrorFromObject(XJ_ERROR_LOCATION(kMethod), *m_pParser);
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    }
    const bool scalar = m_iDimension == 1;
    // The count comes from the header: it must fit the section before
    // anything is allocated for it.
    const int64_t bytes = static_cast<int64_t>(n) * ((scalar ? 1 : 3) + (m_bWithIDs ? 1 : 0)) * 4;
    // In 64 bits, since a large count times 16 would overflow an int. Ten vectors with IDs need 10
    // * 4 * 4 = 160 bytes. The comparison applies to binary files only, whose records have this
    // fixed size.
    if (m_pParser->IsBinary() && bytes > valuesSize)
    {
        m_pParser->EndReadDataBlock();
        return FileError(XJString::Format("Result count %d does not fit the data section of %d "
                                          "bytes",
                                          n, valuesSize),
                         kMethod);
    }
    // ReadData fills the arrays in place, so they get their full item count beforehand. m_ids is
    // sized only when the block has IDs.
    const bool sized = (scalar ? m_values.SetSize(n, -1, true) : m_vectors.SetSize(n, -1, true)) &&
                       (!m_bWithIDs || m_ids.SetSize(n, -1, true));
    if (!sized)
    {
        m_pParser->EndReadDataBlock();
        FreeData();
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    }
    XJIntArray* pIDs = m_bWithIDs ? &m_ids : nullptr;
    const bool ok = scalar ? ReadData(m_values, 1, n, pIDs) : ReadData(m_vectors, n, pIDs);
    m_pParser->EndReadDataBlock();
    if (!ok)
    {
        // No half-filled arrays stay behind, and m_bRead remains false.
        FreeData();
        return FileError("Error reading 1D results from XJF file", kMethod);
    }
    // Built right after reading, so that GetResultIndex finds it ready. If it cannot be built, the
    // whole read fails and the values are dropped too.
    if (m_bWithIDs)
    {
        m_pIDLookup.reset(new (std::nothrow) XJIntArrayLookup(m_ids));
        if (!m_pIDLookup || !m_pIDLookup->Build())
        {
            FreeData();
            return SetAllocError(XJ_ERROR_LOCATION(kMethod));
        }
    }
    m_bRead = true;
    return true;
}

// Leaves the parsed settings and m_bRead alone. The lookup goes first because it was built from
// m_ids.
void XJFResultBlock::FreeData()
{
    m_pIDLookup.reset();
    m_ids.Free();
    m_values.Free();
    m_vectors.Free();
}

// Resetting m_bRead lets ReadBlock load the values again from the saved position; the parsed
// header fields stay valid for that.
void XJFResultBlock::ClearData()
{
    FreeData();
    m_bRead = false;
}

// Between parse and read the arrays are still empty, so the flag from the file answers. Otherwise
// the array itself does, and allocated room is enough: a block prepared by Allocate for IDs has
// IDs before the first one is added.
bool XJFResultBlock::HasIDs() const
{
    if (m_bParsed && !m_bRead)
        return m_bWithIDs;
    return m_ids.GetNumItems() > 0 || m_ids.GetNumAllocated() > 0;
}

int XJFResultBlock::GetResultIndex(int id)
{
    if (HasIDs())
    {
        // Happens when the IDs are announced but not loaded, as after a parse without a read.
        if (m_ids.GetNumItems() == 0)
            return -1;
        // IDs set in memory get their lookup when first asked.
        if (!m_pIDLookup)
        {
            m_pIDLookup.reset(new (std::nothrow) XJIntArrayLookup(m_ids));
            if (!m_pIDLookup || !m_pIDLookup->Build())
            {
                // Dropping the failed lookup makes the next call try again instead of searching an
                // unfinished one.
                m_pIDLookup.reset();
                return -1;
            }
        }
        return m_pIDLookup->FindIndex(id);
    }
    // Without IDs the item number is the position plus one: with 5 results, 1 gives 0, 5 gives 4,
    // and 0 or 6 gives -1.
    return id >= 1 && id <= GetNumResults() ? id - 1 : -1;
}

// ---------------------------------------------------------------------------
// Writing

bool XJFResultBlock::WriteBlock()
{
    using namespace XJFResultBlockImpl;
    // Writes what is in memory: the count comes from the array in use and the IDs from m_ids, not
    // from the values of the parse pass.
    const char* const kMethod = "XJFResultBlock::WriteBlock";
    const int n = GetNumResults();
    if (m_iDimension != 1 && m_iDimension != 3)
        return Error("Result has illegal dimension.", kMethod);
    if (m_iMapToBlockID < 0)
        return Error("No map to block ID (node or element) specified.", kMethod);
    // A code without a directive could not be read back as a mapping.
    if (m_iMapping < 0 || m_iMapping > XJF_MAP_PER_ELEMENT_FACE_NODE)
        return Error(XJString::Format("Result mapping %d cannot be written.", m_iMapping), kMethod);
    const int numIDs = m_ids.GetNumItems();
    const bool withIDs = numIDs > 0;
    // Checked before anything is written, so that no partial block is left.
    if (withIDs && numIDs != n)
        return Error("Num IDs differs from num. results", kMethod);
    if (!WriteBlockStart())
        return Error("Error writing the header", kMethod);
    const bool scalar = m_iDimension == 1;
    const int* pIDs = m_ids.GetData();

    if (!m_pParser->IsBinary())
    {
        std::string text;
        text.reserve(kTextChunk + 256);
        // All directives come before the first value, since ParseText refuses a directive after
        // data.
        text += withIDs ? "%WITH_ID\n" : "%NO_ID\n";
        text += scalar ? "%DIMENSION 1\n" : "%DIMENSION 3\n";
        AppendFormat(text, "%s #%d\n", kMappingDirectives[m_iMapping], m_iMapToBlockID);
        bool ok = true;
        for (int i = 0; ok && i < n; ++i)
        {
            if (withIDs)
            {
                AppendInt(text, pIDs[i]);
                text += ' ';
            }
            if (scalar)
                AppendFloat(text, m_values[i]);
            else
                AppendVector(text, m_vectors[i]);
            text += '\n';
            // Text is collected and passed on in chunks, so memory use does not grow with the
            // number of results. The flush after the loop writes the rest.
            if (text.size() >= kTextChunk)
                ok = FlushText(m_pParser, text);
        }
        ok = ok && FlushText(m_pParser, text);
        if (!ok || !WriteBlockEnd())
            return FileError("Error writing data block to file", kMethod);
        return true;
    }

    const int words = (scalar ? 1 : 3) + (withIDs ? 1 : 0);
    const int64_t expected = static_cast<int64_t>(n) * words * 4;
    // Sizes are stored as int in the header, so a larger section is refused. Plain scalars take 4
    // bytes each, which allows 536870911 of them.
    if (expected > INT_MAX ||
        !m_pParser->StartWriteDataBlock(static_cast<int>(expected), kHeaderSize))
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    bool ok = true;
    if (n > 0)
    {
        const void* pValues = scalar ? static_cast<const void*>(m_values.GetData())
                                     : static_cast<const void*>(m_vectors.GetData());
        // Each record is the ID followed by its one or three floats. Without IDs the first field
        // has a width of 0 words and adds nothing; its pointer is then just a placeholder.
        const XJFConstRecordField fields[2] = {{withIDs ? pIDs : pValues, withIDs ? 1 : 0},
                                               {pValues, scalar ? 1 : 3}};
        ok = m_pParser->WriteRecords(n, fields, 2);
    }
    int dataSize = 0;
    // Called before ok is tested, so that the data block is finished even when writing the records
    // failed.
    ok = m_pParser->FinishWriteDataBlock(&dataSize) && ok;
    // The header needs the final data size, so it is put together after the section is finished
    // and written ahead of it.
    const int header[7] = {kHeaderSize,     dataSize, m_iDimension, m_iMapToBlockID, m_iMapping,
                           withIDs ? 1 : 0, n};
    ok = ok && m_pParser->WriteBytes(header, sizeof(header)) && m_pParser->WriteDataBlock();
    if (!ok)
        return FileError("Error writing data block to file", kMethod);
    if (!WriteBlockEnd())
        return FileError("Error writing data block to file", kMethod);
    return true;
}

// ---------------------------------------------------------------------------
// Building

bool XJFResultBlock::SetResults(const XJFloatArray& values, const XJIntArray* pIDs)
{
    // The overload has to match the dimension; on a mismatch nothing is changed.
    if (m_iDimension != 1)
        return false;
    m_pIDLookup.reset();
    m_values = values;
    // Old IDs would no longer match the values.
    if (pIDs)
        m_ids = *pIDs;
    else
        m_ids.Free();
    // The assignments return no status, so a copy that did not succeed is recognised by a
    // differing item count.
    if (m_values.GetNumItems() != values.GetNumItems() ||
        (pIDs && m_ids.GetNumItems() != pIDs->GetNumItems()))
        return SetAllocError(XJ_ERROR_LOCATION("XJFResultBlock::SetResults"));
    return true;
}

bool XJFResultBlock::SetResults(const XJVectorArray& vectors, const XJIntArray* pIDs)
{
    if (m_iDimension != 3)
        return false;
    m_pIDLookup.reset();
    m_vectors = vectors;
    if (pIDs)
        m_ids = *pIDs;
    else
        m_ids.Free();
    if (m_vectors.GetNumItems() != vectors.GetNumItems() ||
        (pIDs && m_ids.GetNumItems() != pIDs->GetNumItems()))
        return SetAllocError(XJ_ERROR_LOCATION("XJFResultBlock::SetResults"));
    return true;
}

// pValues holds count floats for dimension 1 and 3 * count floats, as x, y, z triples, for
// vectors. A count of 0 or less is refused and leaves the old results in place.
bool XJFResultBlock::SetResults(const float* pValues, int count, const int* pIDs)
{
    const char* const kMethod = "XJFResultBlock::SetResults";
    if (count <= 0 || !pValues)
        return false;
    m_pIDLookup.reset();
    // Exactly count items: values left from before would be written with
    // the new ones.
    if (m_iDimension == 1)
    {
        if (!m_values.SetSize(count, -1, true))
            return SetAllocError(XJ_ERROR_LOCATION(kMethod));
        std::memcpy(m_values.GetData(), pValues, sizeof(float) * static_cast<size_t>(count));
    }
    else
    {
        if (!m_vectors.SetSize(count, -1, true))
            return SetAllocError(XJ_ERROR_LOCATION(kMethod));
        std::memcpy(static_cast<void*>(m_vectors.GetData()), pValues,
                    sizeof(float) * 3 * static_cast<size_t>(count));
    }
    if (!pIDs)
    {
        m_ids.Free();
        return true;
    }
    if (!m_ids.SetSize(count, -1, true))
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    std::memcpy(m_ids.GetData(), pIDs, sizeof(int) * static_cast<size_t>(count));
    return true;
}

// With setCount the items exist at once and SetResult can fill them by index. Without it only room
// is reserved, which AddResult then fills from the current count on.
bool XJFResultBlock::Allocate(int count, bool withIDs, bool setCount)
{
    const char* const kMethod = "XJFResultBlock::Allocate";
    if (count <= 0)
        return false;
    m_pIDLookup.reset();
    const bool sized = m_iDimension == 1 ? m_values.SetSize(count, -1, setCount)
                                         : m_vectors.SetSize(count, -1, setCount);
    if (!sized)
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    if (!withIDs)
    {
        m_ids.Free();
        return true;
    }
    if (!m_ids.SetSize(count, -1, setCount))
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    return true;
}

// Works only on items that exist. A negative ID means "leave the ID alone"; otherwise m_ids must
// reach this index too. Both tests come before the first change, so a refused call alters nothing.
bool XJFResultBlock::SetResult(int index, int id, float value)
{
    if (m_iDimension != 1 || index < 0 || index >= m_values.GetNumItems())
        return false;
    if (id >= 0 && index >= m_ids.GetNumItems())
        return false;
    m_values[index] = value;
    if (id >= 0)
    {
        m_ids[index] = id;
        // The lookup still knows the old ID; GetResultIndex builds a new one when next asked.
        m_pIDLookup.reset();
    }
    return true;
}

bool XJFResultBlock::SetResult(int index, const XJVector& vector, int id)
{
    if (m_iDimension != 3 || index < 0 || index >= m_vectors.GetNumItems())
        return false;
    if (id >= 0 && index >= m_ids.GetNumItems())
        return false;
    m_vectors[index] = vector;
    if (id >= 0)
    {
        m_ids[index] = id;
        m_pIDLookup.reset();
    }
    return true;
}

// Appends within the room reserved by Allocate and returns false once that is used up. Give an ID
// with all results or with none, since WriteBlock demands equally many IDs and values.
bool XJFResultBlock::AddResult(int id, float value)
{
    const int n = m_values.GetNumItems();
    if (m_iDimension != 1 || n >= m_values.GetNumAllocated())
        return false;
    m_values.SetGrow(n, value);
    if (id < 0)
        return true;
    const int k = m_ids.GetNumItems();
    if (k >= m_ids.GetNumAllocated())
        return false;
    m_ids.SetGrow(k, id);
    m_pIDLookup.reset();
    return true;
}

// The vector counterpart follows the same rules, with m_vectors providing the room.
bool XJFResultBlock::AddResult(const XJVector& vector, int id)
{
    const int n = m_vectors.GetNumItems();
    if (m_iDimension != 3 || n >= m_vectors.GetNumAllocated())
        return false;
    m_vectors.SetGrow(n, vector);
    if (id < 0)
        return true;
    const int k = m_ids.GetNumItems();
    if (k >= m_ids.GetNumAllocated())
        return false;
    m_ids.SetGrow(k, id);
    m_pIDLookup.reset();
    return true;
}
