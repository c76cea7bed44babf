/*
 * Gives the blocks of an XJF file their type table, common base behaviour and storage. Type
 * helpers translate between file numbers, keywords and table indices. A block's body is handled in
 * two passes: parsing notes the file position and steps over the contents, and reading returns to
 * that position later, so ParseBlock has to come before the data readers. Those readers share one
 * pattern for binary records and text lines, with the parser holding the file state and errors.
 * Blocks of unknown type are only stepped over, while the database keeps counted references to
 * blocks in one ID-sorted bucket per type.
 */
#include "XJOXJFBlocks.h"

#include "XJONumberScan.h"

#include "XJONumericArrays.h"
#include "XJOVectorArrays.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace XJFBlocksImpl
{
// The number in each row equals its position, and lookups depend on that: the keyword search
// returns the loop index as the type, and the keyword getter indexes the table directly. A new row
// must therefore keep number and position in step.
const XJFBlockTypeInfo kBlockTable[XJF_NUM_BLOCK_TYPES] = {
    {0, "*NODES"},
    {1, "*DUMMY1"},
    {2, "*COLORS"},
    {3, "*MATERIALS"},
    {4, "*DESCRIPTION"},
    {5, "*INDEXEDFACESET"},
    {6, "*ELEMENTS"},
    {7, "*CORVEXGEOMETRY"},
    {8, "*RESULTS"},
    {9, "*CORVEXSCALAR"},
    {10, "*CORVEXVECTOR"},
    {11, "*CORVEXVISIBILITY"},
    {12, "*TRANSFORMATIONS"},
    {13, "*VIEWPOINTS"},
    {14, "*CORVEXCOMMANDS"},
    {15, "*2DPLOTSERIES"},
    {16, "*PARTATTRIBUTES"},
    {17, "*SETTINGS"},
    {18, "*ITEMS"},
    {19, "*TEXTURES"},
    {20, "*USER"},
    {21, "*INTERNALSTRING"},
    {22, "*POSITIONRESULTS"},
    {23, "*CORVEXPOSITIONRESULT"},
    {24, "*DUMMY2"},
    {25, "*TRANSFORMATIONRESULT"},
    {26, "*CORVEXTRANSFORMATION"},
    {27, "*CROSSECTIONS"},
    {28, "*DIRECTIONS"},
    {29, "*PROPERTIES"},
    {30, "*CORVEXSTATEINFO"},
    {31, "*CORVEXDISPLACEMENT"},
    {32, "*SET"},
    {33, "*2DPLOTDATA"},
    {34, "*ELEMENTPROPERTIES"},
    {35, "*PROPERTIES_NEW"},
    {36, "*UNKNOWN"},
};

// An ID list may expand ranges; a list longer than this is no list of
// block or item IDs but a hostile range such as "1-2000000000".
const int64_t kMaxIDListItems = int64_t(1) << 26;

// Lines of a block body: the caller stops at the next keyword line.
inline bool IsKeywordLine(const XJString& line)
{
    // Looks at the first character alone, so a keyword line has to start with the asterisk without
    // leading blanks.
    return (~line)[0] == '*';
}

// Items of an ID list line, split at blanks, tabs, commas and line ends.
template <class Visit> void ForEachListItem(const XJString& line, Visit visit)
{
    // A run of separators counts as one, so "4,, 7" gives the two items "4" and "7", and a
    // trailing comma gives no empty item. The visitor cannot stop the walk; one that wants to give
    // up has to ignore the remaining items itself.
    const char* p = ~line;
    while (*p)
    {
        while (*p == ' ' || *p == '\t' || *p == ',' || *p == '\r' || *p == '\n')
            ++p;
        // Separators at the end of the line lead here; without this test an empty item would be
        // handed to the visitor.
        if (!*p)
            break;
        const char* start = p;
        while (*p && *p != ' ' && *p != '\t' && *p != ',' && *p != '\r' && *p != '\n')
            ++p;
        XJString item;
        item.Set(start, static_cast<int>(p - start));
        visit(item);
    }
}

// The first and last ID an item stands for; a plain item gives one.
void ItemRange(const XJString& item, int* pFirst, int* pLast)
{
    // "12-15" gives 12 and 15, while "12" gives 12 twice. The order is not checked here, so
    // "15-12" comes back with the last ID below the first and the callers drop it.
    const int dash = item.Find('-');
    if (dash < 0)
    {
        *pFirst = *pLast = item.ToInt(0);
        return;
    }
    *pFirst = item.Left(dash).ToInt(0);
    *pLast = item.Mid(dash + 1).ToInt(0);
}

// The words of a data line: for the forms beyond their scanf limit.
struct WordReader
{
    explicit WordReader(const XJString& line) : m_line(line), m_first(true) {}
    XJString Next()
    {
        // The first call has to use GetFirstWord to start the walk; the later ones go on from
        // there. One reader therefore serves one line, and the words come out strictly in order.
        if (m_first)
        {
            m_first = false;
            return m_line.GetFirstWord();
        }
        return m_line.GetNextWord();
    }
    XJString m_line;
    bool m_first;
};

// "%d %d ..." or "%f ...", optionally after "%d ": the scanf text forms.
XJString MakeFormat(const char* item, int count, bool withID)
{
    // For "%f", a count of 3 and an ID this builds "%d %f %f %f". The space is added only once
    // something stands in the format, so it never starts with one.
    XJString format(withID ? "%d" : "");
    for (int i = 0; i < count; ++i)
    {
        if (!format.IsEmpty())
            format += " ";
        format += item;
    }
    return format;
}

// Makes sure an array holds at least n items, keeping its contents.
template <class ArrayT> bool EnsureItems(ArrayT& array, int n)
{
    // An array that is already large enough is left alone and not shrunk, so after a read it can
    // hold more items than were read. Callers have to go by their own item count, not by the
    // array's.
    if (array.GetNumItems() >= n)
        return true;
    return array.Resize(n, -1, true);
}
} // namespace XJFBlocksImpl

// ---------------------------------------------------------------------------
// Block table

int XJFGetFileBlockType(int index)
{
    return index + XJF_FIRST_FILE_BLOCK_TYPE;
}

// Takes a type number as stored in a binary file. Numbers from 1037 up to the last file type are
// accepted but have no row of their own, so they become the unknown type; numbers outside both
// ranges are illegal, which lets a caller tell an unsupported block from a value that is no block
// type.
int XJFGetBlockTypeIndex(int fileType)
{
    if (fileType >= 1001 && fileType <= 1036)
        return fileType - XJF_FIRST_FILE_BLOCK_TYPE;
    if (fileType >= 1037 && fileType <= XJF_LAST_FILE_BLOCK_TYPE)
        return XJF_BLOCK_UNKNOWN;
    return XJF_BLOCK_ILLEGAL;
}

// The whole keyword must match, including case and the leading asterisk. That keeps "*PROPERTIES"
// apart from "*PROPERTIES_NEW", whatever their order in the table. A null or unlisted keyword
// gives the unknown type, not the illegal one.
int XJFGetBlockTypeFromKeyword(const XJString& keyword)
{
    if (keyword.IsNull())
        return XJF_BLOCK_UNKNOWN;
    for (int i = 0; i < XJF_NUM_BLOCK_TYPES; ++i)
    {
        if (std::strcmp(~keyword, XJFBlocksImpl::kBlockTable[i].m_szKeyword) == 0)
            return i;
    }
    return XJF_BLOCK_UNKNOWN;
}

// An index outside the table gives "*UNKNOWN", so messages built from the keyword always have a
// text.
XJString XJFGetBlockKeyword(int index)
{
    if (index < 0 || index >= XJF_NUM_BLOCK_TYPES)
        index = XJF_BLOCK_UNKNOWN;
    return XJString(XJFBlocksImpl::kBlockTable[index].m_szKeyword);
}

// Unlike the keyword getter, this reports a bad index with null. The result points into the static
// table: it stays valid and must not be freed.
const XJFBlockTypeInfo* XJFGetBlockTypeInfo(int index)
{
    if (index < 0 || index >= XJF_NUM_BLOCK_TYPES)
        return nullptr;
    return &XJFBlocksImpl::kBlockTable[index];
}

// Two null pointers count as equal and a null differs from any text, the empty one included. The
// test has to come first because strcmp must not be given null.
bool XJFTextEqual(const char* a, const char* b)
{
    if (!a || !b)
        return a == b;
    return std::strcmp(a, b) == 0;
}

// ---------------------------------------------------------------------------
// XJFBlock

XJFBlock::XJFBlock(XJFParser* pParser, int id)
    : XJObject("XJFBlock"), m_iID(id), m_bParsed(false), m_bRead(false), m_iType(XJF_BLOCK_UNKNOWN),
      m_pParser(pParser), m_storedPosition(0), m_iDataSize(-1), m_iRefCount(0)
{
}

XJFBlock::~XJFBlock() {}

// The count starts at 0, so a block that was never retained is deleted by its first Release, and
// so is one retained once. With two references the first call returns 1 and the second deletes the
// block and returns 0. The object must not be touched after a result of 0.
int XJFBlock::Release()
{
    if (m_iRefCount <= 1)
    {
        delete this;
        return 0;
    }
    return --m_iRefCount;
}

XJString XJFBlock::GetInfoText()
{
    return XJString::Format("%s - ID: %d", ~GetKeyword(), m_iID);
}

// Has to run before anything of the block body is read, since the stored position is where
// RestorePosition later starts again.
bool XJFBlock::SavePosition()
{
    return m_pParser && m_pParser->GetFilePosition(&m_storedPosition);
}

bool XJFBlock::RestorePosition()
{
    // SetFilePosition reports success with 0, unlike the parser calls here that return true.
    return m_pParser && m_pParser->SetFilePosition(m_storedPosition) == 0;
}

// Takes over the place of another block in the file and parses this one from there. The position
// is applied to this block's own parser, so it must make sense for the file that parser has open.
// Both state flags are cleared first, since otherwise a later ReadBlock could take the old
// contents for the new ones.
bool XJFBlock::Reparse(XJFBlock* pOther)
{
    if (!pOther || !m_pParser)
        return false;
    m_storedPosition = pOther->m_storedPosition;
    m_bParsed = false;
    m_bRead = false;
    if (!RestorePosition())
        return false;
    return ParseBlock();
}

bool XJFBlock::SkipHeader()
{
    if (!m_pParser)
        return false;
    if (!m_pParser->IsBinary())
    {
        for (;;)
        {
            // Comment lines starting with a percent sign are dropped. The first other line already
            // belongs to the data and is pushed back for the data readers; without that the first
            // item would be lost. An empty result means there is no data line to stop at.
            const XJString line = m_pParser->ReadLine();
            if (line.IsEmpty())
                return false;
            if ((~line)[0] != '%')
            {
                m_pParser->PushBackLine();
                return true;
            }
        }
    }
    // Judged by these reads alone: the parser may still hold an error of
    // the whole file (two geometry blocks) that says nothing of this block.
    int sizes[2] = {0, 0};
    if (!m_pParser->ReadWords(sizes, 2))
        return false;
    // The header size includes the two size words just read, so a header of 40 bytes has 32 left
    // to skip. The subtraction is done in 64 bits so that a very small size from the file cannot
    // overflow.
    return m_pParser->SkipBytes(static_cast<int64_t>(sizes[0]) - 8);
}

// Both limits are inclusive. A size outside them is reported as an error of the file, since the
// value was read from it.
bool XJFBlock::CheckHeaderSize(int headerSize, int minimum)
{
    if (headerSize >= minimum && headerSize <= XJF_MAX_HEADER_SIZE)
        return true;
    return FileError("Illegal header size found.", "XJFBlock::CheckHeaderSize");
}

// Works on binary files only; a text block has no stored size and is ended by its next keyword
// line instead. The parser must stand at the first data byte.
bool XJFBlock::SkipDataSection(int dataSize)
{
    if (!m_pParser || !m_pParser->IsBinary())
        return false;
    if (dataSize < 0)
        return FileError("Illegal data size found.", "XJFBlock::SkipDataSection");
    if (!m_pParser->SkipBytes(dataSize))
        return FileError("End of block marker not found at expected position.",
                         "XJFBlock::SkipDataSection");
    bool eof = false;
    // The data size does not count the end marker. After 120 data bytes the next integer has to be
    // the undefined value, which shows that the sizes in the header match the real layout; any
    // other value means that the following block would be read from the wrong place.
    const int marker = m_pParser->ReadOneInt(&eof);
    if (eof || !m_pParser->IsUndefinedInt(marker))
        return FileError("End of block marker not found at expected position.",
                         "XJFBlock::SkipDataSection");
    // Set only after the marker was found, so a size that did not fit the file is not kept for a
    // later ReadBlock.
    m_iDataSize = dataSize;
    return true;
}

// The type must already be set, because it gives both the number in a binary file and the keyword
// in a text file. Success is judged from the parser's error state after the writes, so an error it
// held before makes this fail too.
bool XJFBlock::WriteBlockStart()
{
    if (!m_pParser)
        return false;
    if (m_pParser->IsBinary())
    {
        m_pParser->WriteInt(XJFGetFileBlockType(m_iType));
        m_pParser->WriteInt(m_iID);
    }
    else
    {
        m_pParser->WriteFormLine("%s %d", ~GetKeyword(), m_iID);
    }
    return !m_pParser->HasError();
}

bool XJFBlock::WriteBlockEnd()
{
    if (!m_pParser)
        return false;
    // The undefined integer is the marker SkipDataSection looks for behind the data. In text an
    // empty line is written instead.
    if (m_pParser->IsBinary())
        m_pParser->WriteUndefinedInt();
    else
        m_pParser->WriteLine(XJString(""));
    return !m_pParser->HasError();
}

// The type keyword and ID are added to the text so that a message can be traced to one block among
// many. The result of PushError is passed on, and callers return it directly as their own failure.
bool XJFBlock::Error(const XJString& text, const char* method)
{
    return PushError(XJ_ERROR_LOCATION(method), kErrXJF, "%s\nBlock Type: %s. ID: %d", ~text,
                     ~GetKeyword(), m_iID);
}

bool XJFBlock::ErrorCode(int code, const XJString& text, const char* method)
{
    return PushError(XJ_ERROR_LOCATION(method), code, "%s\nBlock Type: %s. ID: %d", ~text,
                     ~GetKeyword(), m_iID);
}

bool XJFBlock::FileError(const XJString& text, const char* method)
{
    // The parser often knows the underlying cause, so its description is added as a third line. If
    // it holds no error, or one with a blank description, the message falls through to the plain
    // form without an empty line at its end.
    if (m_pParser && m_pParser->HasError())
    {
        XJError held;
        m_pParser->GetError(held, true);
        const XJString description = held.GetDescription(false, -1);
        if (!description.IsBlank())
            return PushError(XJ_ERROR_LOCATION(method), kErrXJF, "%s\nBlock Type: %s. ID: %d\n%s",
                             ~text, ~GetKeyword(), m_iID, ~description);
    }
    return PushError(XJ_ERROR_LOCATION(method), kErrXJF, "%s\nBlock Type: %s. ID: %d", ~text,
                     ~GetKeyword(), m_iID);
}

XJString XJFBlock::GetQuotedText(const XJString& line)
{
    const int open = line.Find('"');
    if (open < 0)
        return XJString("");
    const int close = line.Find('"', open + 1);
    if (close >= 0)
        return line.Mid(open + 1, close - open - 1);
    // An unclosed quote runs to the end of the text, not into the line end.
    XJString rest = line.Mid(open + 1);
    int n = rest.GetLength();
    while (n > 0 && ((~rest)[n - 1] == '\n' || (~rest)[n - 1] == '\r'))
        --n;
    return rest.Left(n);
}

int XJFBlock::GetHashID(const XJString& line)
{
    // "abc #12# x" has its hashes at 4 and 7, so the two characters between them give 12. Without
    // a second hash the rest of the line is converted. A missing hash or a text that is no number
    // gives 0, which cannot be told from a real ID 0.
    const int hash = line.Find('#');
    if (hash < 0)
        return 0;
    const int next = line.Find('#', hash + 1);
    const XJString number = next >= 0 ? line.Mid(hash + 1, next - hash - 1) : line.Mid(hash + 1);
    return number.ToInt(0);
}

// ---------------------------------------------------------------------------
// Data-line readers

bool XJFBlock::CheckReadable(int itemCount, int valuesPerItem, bool checkValues,
                             const char* emptyText)
{
    // The common gate of the data readers. The parsed flag comes first because the item counts of
    // a block are known only after parsing. A count of 0 is an error with the caller's text, not
    // an empty success, so callers with possibly empty blocks have to test before they read.
    if (!m_bParsed)
        return Error("Block not parsed", "XJFBlock::ReadData");
    if (!m_pParser)
        return Error("Block has no parser", "XJFBlock::ReadData");
    // Zero values per item pass only when checkValues is false, which allows a list that holds
    // nothing but IDs.
    if (itemCount <= 0 || valuesPerItem < 0 || (checkValues && valuesPerItem == 0))
        return Error(emptyText, "XJFBlock::ReadData");
    return true;
}

bool XJFBlock::FinishRead(bool ok, const char* method)
{
    // Only a failed read counts: the parser may hold an older error that
    // has nothing to do with these values.
    if (ok)
        return true;
    // The parser's own error says more than a general message, so it is copied into the block when
    // there is one.
    if (m_pParser->HasError())
        return SetErrorFromObject(XJ_ERROR_LOCATION(method), *m_pParser);
    return Error("Error reading values", method);
}

bool XJFBlock::CheckLineWhole(const char* pLine, int length, int wanted, const char* method)
{
    // A line with a proper end passes even if it has too few values; the missing ones then keep
    // the defaults of the reader. Only a line without an end is counted, since there the input may
    // have stopped in the middle of an item.
    if (!m_pParser->IsLineUnended())
        return true;
    int words = 0;
    bool inWord = false;
    // Counting stops once enough words have begun, so long lines are not walked to the end. An
    // unended "7 1.0 2.0" has three words; if an ID and three values are wanted, it is reported as
    // cut short.
    for (int k = 0; k < length && words < wanted; ++k)
    {
        const char c = pLine[k];
        const bool separator = c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n';
        if (!separator && !inWord)
            ++words;
        inWord = !separator;
    }
    return words >= wanted || CutShortError(method);
}

// The parser is told first, because the text of the message is then taken from it.
bool XJFBlock::CutShortError(const char* method)
{
    m_pParser->NoteLineCut();
    return Error(m_pParser->CutShortText(), method);
}

bool XJFBlock::ReadData(XJIntArray& values, int valuesPerItem, int itemCount, XJIntArray* pIDs)
{
    if (!CheckReadable(itemCount, valuesPerItem, true, "No values in block. Cannot read block"))
        return false;
    // The product is formed in 64 bits because both factors can come from the file: 100000 items
    // of 50000 values give 5000000000, which an int cannot hold. Such a total is treated like a
    // failed allocation.
    const int64_t total = static_cast<int64_t>(itemCount) * valuesPerItem;
    if (total > INT_MAX)
        return SetAllocError(XJ_ERROR_LOCATION("XJFBlock::ReadData"));
    if (values.GetNumAllocated() < total && !values.SetSize(static_cast<int>(total), -1, true))
        return SetAllocError(XJ_ERROR_LOCATION("XJFBlock::ReadData"));
    // The ID array is sized here too, since the raw reader writes through plain pointers and does
    // not check any bounds.
    if (!XJFBlocksImpl::EnsureItems(values, static_cast<int>(total)) ||
        (pIDs && !XJFBlocksImpl::EnsureItems(*pIDs, itemCount)))
        return SetAllocError(XJ_ERROR_LOCATION("XJFBlock::ReadData"));
    return ReadData(values.GetData(), valuesPerItem, itemCount, pIDs ? pIDs->GetData() : nullptr);
}

// The buffers must already hold itemCount * valuesPerItem values and, if IDs are wanted, itemCount
// IDs. Null IDs mean that the file has no ID column, not that one should be skipped.
bool XJFBlock::ReadData(int* pValues, int valuesPerItem, int itemCount, int* pIDs)
{
    if (!CheckReadable(itemCount, valuesPerItem, false, "No nodes in block. Cannot read block"))
        return false;
    if (m_pParser->IsBinary())
    {
        // The fields describe one record in file order. A field with a count of 0 takes no part,
        // so the same two entries serve records with and without IDs.
        const XJFRecordField fields[2] = {{pIDs, pIDs ? 1 : 0}, {pValues, valuesPerItem}};
        const bool ok = m_pParser->ReadRecords(itemCount, fields, 2);
        return FinishRead(ok, "XJFBlock::ReadData");
    }
    const XJString format = XJFBlocksImpl::MakeFormat("%d", valuesPerItem, pIDs != nullptr);
    for (int i = 0; i < itemCount; ++i)
    {
        // The offset is computed in 64 bits because this version takes any buffer and does not
        // limit the total as the array version does.
        int* pItem = pValues + static_cast<int64_t>(i) * valuesPerItem;
        // The format holds eight values plus the ID; longer items go by words.
        if (valuesPerItem <= 8)
        {
            int length = 0;
            const char* pLine = m_pParser->ReadLineView(&length);
            if (!CheckLineWhole(pLine, length, valuesPerItem + (pIDs ? 1 : 0),
                                "XJFBlock::ReadData"))
                return false;
            int v[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
            if (!XJNumberScan::ScanInts(pLine, pLine + length, v, valuesPerItem + (pIDs ? 1 : 0)))
            {
                // The direct scan handles the usual lines, and sscanf is the fallback when it
                // gives up. The array is cleared before the second try so that nothing of the
                // first one remains, and values that sscanf cannot convert stay 0. Arguments
                // beyond those the format names are ignored by sscanf.
                std::fill(v, v + 9, 0);
                std::sscanf(pLine, ~format, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7],
                            &v[8]);
            }
            // With an ID the first scanned number goes to the ID array and the values start one
            // further on: "7 10 11" stores ID 7 and the values 10 and 11.
            const int* pRead = v;
            if (pIDs)
                pIDs[i] = *pRead++;
            std::memcpy(pItem, pRead, sizeof(int) * static_cast<size_t>(valuesPerItem));
        }
        else
        {
            // More than eight values no longer fit the fixed array, so the line is taken apart
            // word by word. A missing word becomes 0, just as on the short path.
            const XJString line = m_pParser->ReadLine();
            if (!CheckLineWhole(~line, line.GetLength(), valuesPerItem + (pIDs ? 1 : 0),
                                "XJFBlock::ReadData"))
                return false;
            XJFBlocksImpl::WordReader words(line);
            if (pIDs)
                pIDs[i] = words.Next().ToInt(0);
            for (int k = 0; k < valuesPerItem; ++k)
                pItem[k] = words.Next().ToInt(0);
        }
    }
    return FinishRead(true, "XJFBlock::ReadData");
}

// In text files, missing values become the undefined float and a missing ID becomes -1, so gaps
// can be recognised later. The raw pointer version uses 0 for both; the two must not be exchanged
// without looking at what the caller does with gaps.
bool XJFBlock::ReadData(XJFloatArray& values, int valuesPerItem, int itemCount, XJIntArray* pIDs)
{
    if (!CheckReadable(itemCount, valuesPerItem, true, "No nodes in block. Cannot read block"))
        return false;
    const int64_t total = static_cast<int64_t>(itemCount) * valuesPerItem;
    if (total > INT_MAX || !XJFBlocksImpl::EnsureItems(values, static_cast<int>(total)) ||
        (pIDs && !XJFBlocksImpl::EnsureItems(*pIDs, itemCount)))
        return SetAllocError(XJ_ERROR_LOCATION("XJFBlock::ReadData"));
    float* pValues = values.GetData();
    int* pIDData = pIDs ? pIDs->GetData() : nullptr;
    // Binary records go to the raw pointer version. The gap defaults play no part there, since a
    // record has a fixed size.
    if (m_pParser->IsBinary())
        return ReadData(pValues, valuesPerItem, itemCount, pIDData);
    if (valuesPerItem <= 3)
    {
        const XJString format = XJFBlocksImpl::MakeFormat("%f", valuesPerItem, pIDs != nullptr);
        for (int i = 0; i < itemCount; ++i)
        {
            int length = 0;
            const char* pLine = m_pParser->ReadLineView(&length);
            if (!CheckLineWhole(pLine, length, valuesPerItem + (pIDs ? 1 : 0),
                                "XJFBlock::ReadData"))
                return false;
            float v[3] = {XJF_UNDEFINED_FLOAT, XJF_UNDEFINED_FLOAT, XJF_UNDEFINED_FLOAT};
            int id = -1;
            if (!XJNumberScan::ScanFloats(pLine, pLine + length, pIDs ? &id : nullptr, v,
                                        valuesPerItem))
            {
                // Both the values and the ID are set back to their defaults, so the fallback does
                // not mix with leftovers of the failed scan.
                std::fill(v, v + 3, XJF_UNDEFINED_FLOAT);
                id = -1;
                if (pIDs)
                    std::sscanf(pLine, ~format, &id, &v[0], &v[1], &v[2]);
                else
                    std::sscanf(pLine, ~format, &v[0], &v[1], &v[2]);
            }
            if (pIDData)
                pIDData[i] = id;
            std::memcpy(pValues + static_cast<int64_t>(i) * valuesPerItem, v,
                        sizeof(float) * static_cast<size_t>(valuesPerItem));
        }
        return FinishRead(true, "XJFBlock::ReadData");
    }
    for (int i = 0; i < itemCount; ++i)
    {
        const XJString line = m_pParser->ReadLine();
        if (!CheckLineWhole(~line, line.GetLength(), valuesPerItem + (pIDs ? 1 : 0),
                            "XJFBlock::ReadData"))
            return false;
        XJFBlocksImpl::WordReader words(line);
        if (pIDData)
            pIDData[i] = words.Next().ToInt(-1);
        float* pItem = pValues + static_cast<int64_t>(i) * valuesPerItem;
        for (int k = 0; k < valuesPerItem; ++k)
            pItem[k] = words.Next().ToFloat(XJF_UNDEFINED_FLOAT);
    }
    return FinishRead(true, "XJFBlock::ReadData");
}

// Like the array version, but the caller provides the memory and gaps in a text line are filled
// with 0.
bool XJFBlock::ReadData(float* pValues, int valuesPerItem, int itemCount, int* pIDs)
{
    if (!CheckReadable(itemCount, valuesPerItem, true, "No nodes in block. Cannot read block"))
        return false;
    if (m_pParser->IsBinary())
    {
        const XJFRecordField fields[2] = {{pIDs, pIDs ? 1 : 0}, {pValues, valuesPerItem}};
        const bool ok = m_pParser->ReadRecords(itemCount, fields, 2);
        return FinishRead(ok, "XJFBlock::ReadData");
    }
    // Capped at three because longer items never use the format; they are read word by word below.
    const XJString format =
        XJFBlocksImpl::MakeFormat("%f", std::min(valuesPerItem, 3), pIDs != nullptr);
    for (int i = 0; i < itemCount; ++i)
    {
        float* pItem = pValues + static_cast<int64_t>(i) * valuesPerItem;
        if (valuesPerItem <= 3)
        {
            int length = 0;
            const char* pLine = m_pParser->ReadLineView(&length);
            if (!CheckLineWhole(pLine, length, valuesPerItem + (pIDs ? 1 : 0),
                                "XJFBlock::ReadData"))
                return false;
            float v[3] = {0.0f, 0.0f, 0.0f};
            int id = 0;
            if (!XJNumberScan::ScanFloats(pLine, pLine + length, pIDs ? &id : nullptr, v,
                                        valuesPerItem))
            {
                std::fill(v, v + 3, 0.0f);
                id = 0;
                if (pIDs)
                    std::sscanf(pLine, ~format, &id, &v[0], &v[1], &v[2]);
                else
                    std::sscanf(pLine, ~format, &v[0], &v[1], &v[2]);
            }
            if (pIDs)
                pIDs[i] = id;
            std::memcpy(pItem, v, sizeof(float) * static_cast<size_t>(valuesPerItem));
        }
        else
        {
            const XJString line = m_pParser->ReadLine();
            if (!CheckLineWhole(~line, line.GetLength(), valuesPerItem + (pIDs ? 1 : 0),
                                "XJFBlock::ReadData"))
                return false;
            XJFBlocksImpl::WordReader words(line);
            if (pIDs)
                pIDs[i] = words.Next().ToInt(0);
            for (int k = 0; k < valuesPerItem; ++k)
                pItem[k] = words.Next().ToFloat(0.0f);
        }
    }
    return FinishRead(true, "XJFBlock::ReadData");
}

bool XJFBlock::ReadData(XJVectorArray& values, int itemCount, XJIntArray* pIDs)
{
    if (!CheckReadable(itemCount, 3, false, "No nodes in block. Cannot read block"))
        return false;
    if (!XJFBlocksImpl::EnsureItems(values, itemCount) ||
        (pIDs && !XJFBlocksImpl::EnsureItems(*pIDs, itemCount)))
        return SetAllocError(XJ_ERROR_LOCATION("XJFBlock::ReadData"));
    // The vectors are filled as one flat run of floats starting at the first x, which needs each
    // vector to be exactly three packed floats. Adding a member to the vector type would break
    // this.
    return Read3DData(pIDs ? pIDs->GetData() : nullptr, &values.GetData()->x, nullptr, itemCount);
}

// Reads one triple per item, or two when pSecond is given, in the order ID, first, second. The
// line "7 1 2 3 0 0 1" stores ID 7, then 1 2 3 in the first buffer and 0 0 1 in the second. Each
// buffer in use needs room for three floats per item.
bool XJFBlock::Read3DData(int* pIDs, float* pFirst, float* pSecond, int itemCount)
{
    if (!CheckReadable(itemCount, 3, false, "No nodes in block. Cannot read block"))
        return false;
    if (m_pParser->IsBinary())
    {
        const XJFRecordField fields[3] = {
            {pIDs, pIDs ? 1 : 0}, {pFirst, 3}, {pSecond, pSecond ? 3 : 0}};
        const bool ok = m_pParser->ReadRecords(itemCount, fields, 3);
        return FinishRead(ok, "XJFBlock::Read3DData");
    }
    // The format has to agree with numValues below: three or six floats, with an integer in front
    // only when IDs are read.
    const char* format = pIDs ? (pSecond ? "%d %f %f %f %f %f %f" : "%d %f %f %f")
                              : (pSecond ? "%f %f %f %f %f %f" : "%f %f %f");
    const int numValues = pSecond ? 6 : 3;
    for (int i = 0; i < itemCount; ++i)
    {
        int length = 0;
        const char* pLine = m_pParser->ReadLineView(&length);
        if (!CheckLineWhole(pLine, length, numValues + (pIDs ? 1 : 0), "XJFBlock::Read3DData"))
            return false;
        float v[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        int id = 0;
        if (!XJNumberScan::ScanFloats(pLine, pLine + length, pIDs ? &id : nullptr, v, numValues))
        {
            std::fill(v, v + 6, 0.0f);
            id = 0;
            if (pIDs)
                std::sscanf(pLine, format, &id, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
            else
                std::sscanf(pLine, format, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
        }
        if (pIDs)
            pIDs[i] = id;
        std::memcpy(pFirst + static_cast<int64_t>(i) * 3, v, sizeof(float) * 3);
        if (pSecond)
            std::memcpy(pSecond + static_cast<int64_t>(i) * 3, v + 3, sizeof(float) * 3);
    }
    return FinishRead(true, "XJFBlock::Read3DData");
}

// Splits four floats per item over two buffers: the line "7 1 2 3 0.5" stores ID 7, the triple 1 2
// 3 and the scalar 0.5. Neither buffer may be null; only the IDs are optional.
bool XJFBlock::Read1DData(int* pIDs, float* pTriples, float* pScalars, int itemCount)
{
    if (!CheckReadable(itemCount, 4, false, "No nodes in block. Cannot read block"))
        return false;
    if (m_pParser->IsBinary())
    {
        const XJFRecordField fields[3] = {{pIDs, pIDs ? 1 : 0}, {pTriples, 3}, {pScalars, 1}};
        const bool ok = m_pParser->ReadRecords(itemCount, fields, 3);
        return FinishRead(ok, "XJFBlock::Read1DData");
    }
    for (int i = 0; i < itemCount; ++i)
    {
        int length = 0;
        const char* pLine = m_pParser->ReadLineView(&length);
        if (!CheckLineWhole(pLine, length, 4 + (pIDs ? 1 : 0), "XJFBlock::Read1DData"))
            return false;
        float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        int id = 0;
        if (!XJNumberScan::ScanFloats(pLine, pLine + length, pIDs ? &id : nullptr, v, 4))
        {
            std::fill(v, v + 4, 0.0f);
            id = 0;
            if (pIDs)
                std::sscanf(pLine, "%d %f %f %f %f ", &id, &v[0], &v[1], &v[2], &v[3]);
            else
                std::sscanf(pLine, "%f %f %f %f", &v[0], &v[1], &v[2], &v[3]);
        }
        if (pIDs)
            pIDs[i] = id;
        std::memcpy(pTriples + static_cast<int64_t>(i) * 3, v, sizeof(float) * 3);
        pScalars[i] = v[3];
    }
    return FinishRead(true, "XJFBlock::Read1DData");
}

// New IDs are added behind those already in the array, so the caller has to empty it for a fresh
// list. If the call fails, IDs added before that point stay in it.
bool XJFBlock::ReadIDList(XJIntArray& ids)
{
    if (!m_pParser)
        return false;
    for (;;)
    {
        const XJString line = m_pParser->ReadLine();
        // The list has no stored length; an empty line, a keyword or a comment line ends it. That
        // line is pushed back because it belongs to whatever is read next.
        if (line.IsEmpty() || (~line)[0] == '*' || (~line)[0] == '%')
        {
            m_pParser->PushBackLine();
            return true;
        }
        bool tooLong = false;
        bool grown = true;
        XJFBlocksImpl::ForEachListItem(
            line,
            [&](const XJString& item)
            {
                int first = 0;
                int last = 0;
                XJFBlocksImpl::ItemRange(item, &first, &last);
                // The visitor cannot end the walk, so after a failure it ignores the remaining
                // items here. A reversed range such as "9-5" adds nothing and is not an error.
                if (tooLong || !grown || last < first)
                    return;
                const int64_t count = static_cast<int64_t>(last) - first + 1;
                // Tested before the range is expanded, so a huge range costs no memory. The limit
                // covers the whole array, including IDs from earlier lines.
                if (ids.GetNumItems() + count > XJFBlocksImpl::kMaxIDListItems)
                {
                    tooLong = true;
                    return;
                }
                // The counter has 64 bits because last may be the largest int; an int counter
                // would overflow when stepping past it and the loop could not end.
                for (int64_t v = first; v <= last && grown; ++v)
                    grown = ids.Add(static_cast<int>(v));
            });
        if (tooLong)
            return Error("ID list too long.", "XJFBlock::ReadIDList");
        if (!grown)
            return SetAllocError(XJ_ERROR_LOCATION("XJFBlock::ReadIDList"));
    }
}

// Counts what one line would expand to without storing it: "1, 4-6" gives 1 + 3 = 4. The sum is
// kept in 64 bits and cut to the largest int, and the length limit of ReadIDList is not applied
// here.
int XJFBlock::CountIDListItems(const XJString& line)
{
    int64_t count = 0;
    XJFBlocksImpl::ForEachListItem(line,
                                   [&](const XJString& item)
                                   {
                                       int first = 0;
                                       int last = 0;
                                       XJFBlocksImpl::ItemRange(item, &first, &last);
                                       if (last >= first)
                                           count += static_cast<int64_t>(last) - first + 1;
                                   });
    return static_cast<int>(std::min<int64_t>(count, INT_MAX));
}

bool XJFBlock::WriteIDList(const XJIntArray& ids)
{
    if (!m_pParser)
        return false;
    const int n = ids.GetNumItems();
    XJString line("");
    for (int i = 0; i < n; ++i)
    {
        line += ids[i];
        // The line is broken after the items at index 8, 18, 28 and so on. It ends with a comma
        // even behind the last ID, which does no harm on reading, since separators at the end of a
        // line give no item.
        if (i % 10 == 8)
        {
            line += ", ";
            m_pParser->WriteLine(line);
            line = "";
        }
        else if (i < n - 1)
        {
            line += ", ";
        }
    }
    // Writes the rest that did not fill a line. An empty list, or one that ended exactly at a
    // break, leaves nothing to write.
    if (!line.IsBlank())
        m_pParser->WriteLine(line);
    if (m_pParser->HasError())
        return SetErrorFromObject(XJ_ERROR_LOCATION("XJFBlock::WriteIDList"), *m_pParser);
    return !HasError();
}

// Reads into a list of its own first, so the buffer is touched only when the number of IDs is
// exactly count. Too few values fail as well as too many. Ranges are expanded before counting:
// "1-3" is three values.
bool XJFBlock::ReadCommaSeparatedData(int* pBuffer, int count)
{
    XJIntArray list;
    if (!ReadIDList(list))
        return false;
    if (list.GetNumItems() != count)
        return FileError("ReadCommaSeparatedData: Internal error. To many values found.",
                         "XJFBlock::ReadCommaSeparatedData");
    // An empty list is valid when count is 0; the copy is then left out, so the buffer may be
    // null.
    if (count > 0)
        std::memcpy(pBuffer, list.GetData(), sizeof(int) * static_cast<size_t>(count));
    return true;
}

// ---------------------------------------------------------------------------
// XJFUnknownBlock

XJFUnknownBlock::XJFUnknownBlock(XJFParser* pParser, int id, int madeForIndex)
    : XJFBlock(pParser, id), m_iHeaderSize(0), m_iMadeForIndex(madeForIndex)
{
    SetClassName("XJFUnknownBlock");
}

bool XJFUnknownBlock::ParseBlock()
{
    // The position is saved before the sizes are read, because ReadBlock starts again from there
    // and reads the header a second time.
    if (!SavePosition())
        return false;
    if (!m_pParser->IsBinary())
    {
        for (;;)
        {
            const XJString line = m_pParser->ReadLine();
            if (line.IsEmpty())
                break;
            // Without knowing the block type, the next line with an asterisk is the only sign of
            // the end in text. It is pushed back so that the parser can recognise the following
            // block.
            if (XJFBlocksImpl::IsKeywordLine(line))
            {
                m_pParser->PushBackLine();
                break;
            }
        }
        m_bParsed = true;
        return true;
    }
    // Header size and data size are the first two words of the header, in this order, and are
    // followed by the rest of the header and the data.
    m_iHeaderSize = m_pParser->ReadOneInt();
    const int dataSize = m_pParser->ReadOneInt();
    if (m_pParser->HasError())
        return FileError("Error reading block header", "XJFUnknownBlock::ParseBlock");
    m_pParser->SkipBytes(static_cast<int64_t>(m_iHeaderSize) - 8);
    if (!SkipDataSection(dataSize))
        return false;
    m_bParsed = true;
    return true;
}

// Needs a successful ParseBlock before it, which supplies the stored position and, for binary
// files, the data size. It moves the parser behind the block again, and a second call returns at
// once without moving it.
bool XJFUnknownBlock::ReadBlock()
{
    if (m_bRead)
        return true;
    if (!RestorePosition())
        return false;
    if (!m_pParser->IsBinary())
    {
        // Nothing is kept: the body is walked to the next keyword line.
        for (;;)
        {
            const XJString line = m_pParser->ReadLine();
            if (line.IsEmpty())
                break;
            if (XJFBlocksImpl::IsKeywordLine(line))
            {
                m_pParser->PushBackLine();
                break;
            }
        }
        m_bRead = true;
        return true;
    }
    if (!SkipHeader())
        return FileError("Error skipping header", "XJFUnknownBlock::ReadBlock");
    if (!SkipDataSection(m_iDataSize))
        return false;
    m_bRead = true;
    return true;
}

bool XJFUnknownBlock::WriteBlock()
{
    // The contents were never kept, so there is nothing to write; refusing
    // is the answer, not an error of the block.
    return false;
}

// Counts bytes instead of items, as the contents are not known: after parsing a binary block with
// a 40-byte header and 120 bytes of data it gives 160.
int XJFUnknownBlock::GetNumItems()
{
    return m_iHeaderSize + m_iDataSize;
}

// ---------------------------------------------------------------------------
// XJFBlockDB

XJFBlockDB::XJFBlockDB() : XJObject("XJFBlockDB") {}

XJFBlockDB::~XJFBlockDB()
{
    Clear();
}

// Gives back the one reference held for each stored block. A block that others have retained lives
// on; the rest are deleted here. The buckets are emptied afterwards so that no released pointer
// stays behind and the database can be filled again.
void XJFBlockDB::Clear()
{
    for (int t = 0; t < XJF_NUM_BLOCK_TYPES; ++t)
    {
        Bucket& bucket = m_buckets[t];
        const int n = bucket.GetNumItems();
        for (int i = 0; i < n; ++i)
        {
            if (bucket[i])
                bucket[i]->Release();
        }
        bucket.SetSize(0);
    }
}

// Relies on the bucket being sorted by ID without duplicates, so the ID of a stored block must not
// change. Negative IDs are not looked for and give -1 even if such a block is stored.
int XJFBlockDB::FindBlockIndex(int typeIndex, int id) const
{
    const Bucket* pBucket = GetBucket(typeIndex);
    if (!pBucket || id < 0)
        return -1;
    const int n = pBucket->GetNumItems();
    if (n == 0)
        return -1;
    // Files usually number their blocks 0, 1, 2 or 1, 2, 3.
    if (id < n && (*pBucket)[id]->GetID() == id)
        return id;
    if (id > 0 && id <= n && (*pBucket)[id - 1]->GetID() == id)
        return id - 1;
    // Finds the first block whose ID is not below the one wanted. With IDs 2, 5, 9 and 5 wanted,
    // low ends at 1. The final test is needed because that block may have a higher ID or low may
    // have reached the end.
    int low = 0;
    int high = n;
    while (low < high)
    {
        const int middle = low + (high - low) / 2;
        if ((*pBucket)[middle]->GetID() < id)
            low = middle + 1;
        else
            high = middle;
    }
    return low < n && (*pBucket)[low]->GetID() == id ? low : -1;
}

// Gives the index at which a new ID keeps the bucket sorted: with IDs 2, 5, 9 a new 6 goes to
// index 2. A result of -1 means that the ID is taken already or the type has no bucket.
int XJFBlockDB::FindInsertPosition(int typeIndex, int id) const
{
    const Bucket* pBucket = GetBucket(typeIndex);
    if (!pBucket)
        return -1;
    const int n = pBucket->GetNumItems();
    // Blocks that arrive in rising order are appended here without a search.
    if (n == 0 || id > (*pBucket)[n - 1]->GetID())
        return n;
    if (id < (*pBucket)[0]->GetID())
        return 0;
    int low = 0;
    int high = n;
    while (low < high)
    {
        const int middle = low + (high - low) / 2;
        if ((*pBucket)[middle]->GetID() < id)
            low = middle + 1;
        else
            high = middle;
    }
    return low < n && (*pBucket)[low]->GetID() == id ? -1 : low;
}

XJFBlock* XJFBlockDB::FindBlock(int typeIndex, int id) const
{
    const int position = FindBlockIndex(typeIndex, id);
    return position >= 0 ? m_buckets[typeIndex][position] : nullptr;
}

// A block with the same type and ID is replaced, and pReplaced reports it. The database adds its
// own reference, so the caller keeps whatever it held before. Type and ID must be final by now,
// since they decide the bucket and the place in it.
bool XJFBlockDB::AddBlock(XJFBlock* pBlock, bool* pReplaced)
{
    if (pReplaced)
        *pReplaced = false;
    if (!pBlock || !GetBucket(pBlock->GetType()))
        return false;
    const int typeIndex = pBlock->GetType();
    const int id = pBlock->GetID();
    Bucket& bucket = m_buckets[typeIndex];
    int position = FindInsertPosition(typeIndex, id);
    if (position < 0)
    {
        const int old = FindBlockIndex(typeIndex, id);
        // Adding the same object twice is refused: it would otherwise be released as the old
        // block, perhaps deleted, and then stored again. A negative ID that is already present
        // ends here too, because the index search does not find it.
        if (old < 0 || bucket[old] == pBlock)
            return false;
        XJFBlock* pOld = bucket[old];
        const int n = bucket.GetNumItems();
        for (int i = old; i < n - 1; ++i)
            bucket[i] = bucket[i + 1];
        bucket.SetSize(n - 1);
        // Released only after its slot was closed, so the bucket holds no pointer to a block that
        // may just have been deleted.
        pOld->Release();
        if (pReplaced)
            *pReplaced = true;
        position = FindInsertPosition(typeIndex, id);
    }
    const int n = bucket.GetNumItems();
    if (!bucket.SetSize(n + 1))
        return false;
    // Runs from the end down, since moving upwards would overwrite each block before it was
    // copied. The result is borrowed from the old order: everything behind the new place keeps its
    // sequence.
    for (int i = n; i > position; --i)
        bucket[i] = bucket[i - 1];
    bucket[position] = pBlock;
    // Taken only now: a refused block stays entirely the caller's.
    pBlock->Retain();
    return true;
}

// The pointer is borrowed: no reference is added, so a caller who keeps it beyond the life of the
// entry has to retain it.
XJFBlock* XJFBlockDB::GetBlock(int typeIndex, int position) const
{
    const Bucket* pBucket = GetBucket(typeIndex);
    if (!pBucket || position < 0 || position >= pBucket->GetNumItems())
        return nullptr;
    return (*pBucket)[position];
}

// Numbers the blocks through all buckets in type order. With bucket sizes 3, 0 and 2, position 4
// becomes 1 after the first bucket and finds the second block of the third. Adding a block can
// shift the positions of those behind it.
XJFBlock* XJFBlockDB::GetBlockByIndex(int position) const
{
    if (position < 0)
        return nullptr;
    for (int t = 0; t < XJF_NUM_BLOCK_TYPES; ++t)
    {
        const int n = m_buckets[t].GetNumItems();
        if (position < n)
            return m_buckets[t][position];
        position -= n;
    }
    return nullptr;
}

int XJFBlockDB::GetNumBlocks(int typeIndex) const
{
    const Bucket* pBucket = GetBucket(typeIndex);
    return pBucket ? pBucket->GetNumItems() : 0;
}

int XJFBlockDB::GetTotalNumBlocks() const
{
    int total = 0;
    for (int t = 0; t < XJF_NUM_BLOCK_TYPES; ++t)
        total += m_buckets[t].GetNumItems();
    return total;
}

// The bucket is sorted, so its last block has the highest ID. IDs 1, 2, 7 give 8, not the gap at
// 3. An empty bucket, one with negative IDs only, or a type without a bucket gives 0.
int XJFBlockDB::GetNextFreeID(int typeIndex) const
{
    const Bucket* pBucket = GetBucket(typeIndex);
    if (!pBucket || pBucket->GetNumItems() == 0)
        return 0;
    const int n = pBucket->GetNumItems();
    const int highest = (*pBucket)[n - 1]->GetID();
    if (highest < 0)
        return 0;
    if (highest < INT_MAX)
        return highest + 1;
    // Nothing above the highest ID: the lowest gap from 0 up instead.
    int candidate = 0;
    // Walks the sorted IDs in step with the candidate: 0, 1, 3 and the largest int stop at 3 and
    // give 2. Negative IDs are passed over, since the search starts at 0.
    for (int i = 0; i < n; ++i)
    {
        const int id = (*pBucket)[i]->GetID();
        if (id < candidate)
            continue;
        if (id > candidate)
            break;
        ++candidate;
    }
    return candidate;
}
