/*
 * Loads, checks and saves two kinds of XJF block, in text and binary form: results given at
 * positions, and lists of steps that name such result blocks by ID. ParseBlock takes in directives
 * or header and establishes the counts without keeping the values; ReadBlock later returns to the
 * saved position, allocates from those counts and fills the arrays. Both passes must therefore
 * count items and steps by the same rules. ClearData drops the loaded arrays but keeps the counts,
 * so a block can be read again. Result blocks are written from those same arrays, step blocks from
 * a separate step list.
 */
#include "XJOXJFPositionResultBlocks.h"

#include "XJOXJFBlockIO.h"
#include "XJOXJFElementBlock.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace XJFPositionResultBlocksImpl
{
// One row of the table that is searched by code when writing and by name when reading, so a new
// arrow type needs one row to work both ways. Names must be upper case, because the lookup raises
// the text to upper case before comparing.
struct ArrowName
{
    int code;
    const char* name;
};

// The names files carry; "SYMMERRIC_ARROW" is spelled as files have it.
const ArrowName kArrowNames[] = {
    {XJF_ARROW_NORMAL, "NORMAL_ARROW"},
    {XJF_ARROW_REVERSE, "REVERSE_ARROW"},
    {XJF_ARROW_DOUBLE, "DOUBLE_ARROW"},
    {XJF_ARROW_NORMAL_OUTLINE, "NORMAL_ARROW_OUTLINE"},
    {XJF_ARROW_SYMMETRIC, "SYMMERRIC_ARROW"},
    {XJF_ARROW_SYMMETRIC_REVERSE, "SYMMETRICREVERSE_ARROW"},
    {XJF_ARROW_SYMMETRIC_DOUBLE, "SYMMETRIC_DOUBLE_ARROW"},
    {XJF_ARROW_SYMMETRIC_LINE, "SYMMETRIC_LINE"},
    {XJF_ARROW_SYMMETRIC_BARRED_LINE, "SYMMETRIC_BARRED_LINE"},
};

// Thirteen four-byte words: header size, section size, nine settings and counts, and so on up to
// the scaling factor in word 12.
const int kPositionHeaderSize = 52;
// Header size, section size and result ID take 12 bytes, the name 80 and the step count 4, which
// makes 96.
const int kCorvexHeaderSize = 96;
// Step number, name, time and the ID count.
const int kCorvexRecordSize = 92;
// Bound for the text form, where steps are counted as they turn up: step 10000 is accepted, one
// more is an error. The binary form is bounded by the size of its data section instead.
const int kMaxTextSteps = 10000;

// The arrow type behind the vector of a data line: a code or a name (the
// writer puts names there), 1 when the line ends after the vector.
int ArrowOfRest(const char* pRest)
{
    // The text handed in starts right behind the last vector component, so its first word, if
    // there is one, is the arrow type.
    XJString rest(pRest);
    const XJString word = rest.GetFirstWord();
    if (word.IsEmpty())
        return XJF_ARROW_NORMAL;
    // A number is tried first and returned as the code without a table lookup; a word such as
    // "REVERSE_ARROW" fails the scan and goes to the name lookup.
    int code = 0;
    if (std::sscanf(~word, "%d", &code) == 1)
        return code;
    return XJFArrowTypeFromName(word);
}
} // namespace XJFPositionResultBlocksImpl

// Linear search by code. A code without a row gives "UNKNOWN", which has no row either, so reading
// that word back yields XJF_ARROW_UNKNOWN.
XJString XJFArrowTypeToName(int code)
{
    for (const XJFPositionResultBlocksImpl::ArrowName& entry :
         XJFPositionResultBlocksImpl::kArrowNames)
    {
        if (entry.code == code)
            return XJString(entry.name);
    }
    return XJString("UNKNOWN");
}

// Case does not matter: "Double_Arrow" finds the same row as "DOUBLE_ARROW". Text that matches no
// row gives XJF_ARROW_UNKNOWN rather than an error.
int XJFArrowTypeFromName(const XJString& text)
{
    const XJString upper = text.ToUpper();
    for (const XJFPositionResultBlocksImpl::ArrowName& entry :
         XJFPositionResultBlocksImpl::kArrowNames)
    {
        if (upper == entry.name)
            return entry.code;
    }
    return XJF_ARROW_UNKNOWN;
}

// ---------------------------------------------------------------------------
// XJFPositionResultBlock

XJFPositionResultBlock::XJFPositionResultBlock(XJFParser* pParser, int id)
    : XJFBlock(pParser, id), m_iDimension(1), m_iItemCount(0), m_iMapsToElements(-1),
      m_iElementBlockID(-1), m_iMapKind(MAP_NONE), m_bGlobalPositions(true),
      m_bGlobalResults(true), m_fScalingFactor(1.0f)
{
    // The defaults set here and in the initialiser list are repeated in ParseBlock, which must
    // start from the same state when a block is parsed a second time. Keep the two in step.
    SetClassName("XJFPositionResultBlock");
    m_iType = XJF_BLOCK_POSITIONRESULTS;
    m_vectorColor[0] = m_vectorColor[1] = m_vectorColor[2] = 255;
}

XJFPositionResultBlock::~XJFPositionResultBlock() {}

// Size of one binary record: position plus either a scalar or a vector with its arrow code, in
// four-byte words. A scalar item takes 16 bytes, or 20 with an element ID; a vector item takes 28,
// or 32. ReadBinary and WriteBlock must list fields that add up to this.
int XJFPositionResultBlock::GetItemBytes() const
{
    return 4 * ((HasElementIDs() ? 1 : 0) + 3 + (m_iDimension == 1 ? 1 : 4));
}

// Leaves m_iItemCount alone, so after this the count may announce items that the arrays no longer
// hold. ReadBlock relies on the count to allocate again, and WriteBlock compares it with the array
// sizes.
void XJFPositionResultBlock::FreeItems()
{
    m_elementIDs.Free();
    m_positions.Free();
    m_scalarValues.Free();
    m_vectorValues.Free();
    m_arrowTypes.Free();
}

// Clearing m_bRead matters as much as freeing the memory: with it still set, the next ReadBlock
// would return at once and leave the arrays empty.
void XJFPositionResultBlock::ClearData()
{
    FreeItems();
    m_bRead = false;
}

// First pass. The position is saved before anything is consumed so that ReadBlock can come back to
// it. Directives that are absent must not inherit values from an earlier parse, hence the full
// reset.
bool XJFPositionResultBlock::ParseBlock()
{
    if (!SavePosition())
        return false;
    m_bParsed = false;
    m_bRead = false;
    FreeItems();
    m_iDimension = 1;
    m_iItemCount = 0;
    m_iMapsToElements = -1;
    m_iElementBlockID = -1;
    m_iMapKind = MAP_NONE;
    m_bGlobalPositions = true;
    m_bGlobalResults = true;
    m_vectorColor[0] = m_vectorColor[1] = m_vectorColor[2] = 255;
    m_fScalingFactor = 1.0f;
    if (!(m_pParser->IsBinary() ? ParseBinary() : ParseText()))
        return false;
    m_bParsed = true;
    return true;
}

// Handles directives and counts data lines up to the end of the body. The values themselves are
// left for ReadText.
bool XJFPositionResultBlock::ParseText()
{
    using namespace XJFPositionResultBlocksImpl;
    const char* const kMethod = "XJFPositionResultBlock::ParseBlock";
    for (;;)
    {
        XJString line = XJFBlockIO::NextBodyLine(m_pParser);
        if (line.IsEmpty())
            return true;
        if ((~line)[0] == '%')
        {
            const XJString word = line.GetFirstWord();
            if (word == "%DIMENSION")
            {
                // The dimension decides how many values a data line has and which arrays exist, so
                // a value other than 1 or 3 stops the parse instead of falling back to a default.
                const int dimension = line.GetNextWord().ToInt(0);
                if (dimension != 1 && dimension != 3)
                    return FileError("Wrong number of dimensions. Only 1 and 3 accepted", kMethod);
                m_iDimension = dimension;
            }
            else if (word == "%MAPTO_ELEMENTS")
            {
                if (line.Find('#') < 0)
                    return FileError(
                        "No element block ID specified in %MAPTO_ELEMENTS. Missing #ID.", kMethod);
                // The text form has no number for the mapping itself: the presence of the
                // directive sets it to 1, and without the directive it stays at -1.
                m_iElementBlockID = GetHashID(line);
                m_iMapsToElements = 1;
            }
            else if (word == "%MAP_NONE")
                m_iMapKind = MAP_NONE;
            else if (word == "%MAP_ID")
                m_iMapKind = MAP_ID;
            else if (word == "%MAP_INDEX")
                m_iMapKind = MAP_INDEX;
            else if (word == "%GLOBAL_POSITIONS")
                m_bGlobalPositions = true;
            else if (word == "%LOCAL_POSITIONS")
                m_bGlobalPositions = false;
            else if (word == "%GLOBAL_RESULTS")
                m_bGlobalResults = true;
            else if (word == "%LOCAL_RESULTS")
                m_bGlobalResults = false;
            else if (word == "%SCALINGFACTOR")
                m_fScalingFactor = line.GetNextWord().ToFloat(0.0f);
            else if (word == "%VECTORCOLOR")
            {
                // One byte each, as the colour is kept: 300 becomes 44.
                for (int k = 0; k < 3; ++k)
                    m_vectorColor[k] = static_cast<unsigned char>(line.GetNextWord().ToInt(255));
            }
            else
                m_pParser->PostWarning(XJString("Unknown identifier found in block."), XJString());
            continue;
        }
        // The quick scan skips the per-line value count, so lines of the wrong length can reach
        // ReadText, which has to cope with them.
        if (!m_pParser->IsQuickScan())
        {
            // A vector may carry its arrow type as one more value.
            const int items = line.CountItems();
            // Three coordinates, the value or vector, and perhaps an ID. A scalar line without IDs
            // has 4 items; a vector line with IDs has 7, or 8 with its arrow type. The settings in
            // force at this line are used, so directives that change the layout have to come
            // before the data.
            const int expected = m_iDimension + (HasElementIDs() ? 4 : 3);
            if (items != expected && !(m_iDimension == 3 && items == expected + 1))
                return FileError(HasElementIDs()
                                     ? "Error in results values. \nEach line must contain #dim + "
                                       "4 values when using %WITH_ID"
                                     : "Error in results values. \nEach line must contain #dim + "
                                       "3 values when using %NO_ID (default)",
                                 kMethod);
        }
        // Tested before the increment, since raising an int past INT_MAX is undefined.
        if (m_iItemCount == INT_MAX)
            return FileError("Too many results in block.", kMethod);
        ++m_iItemCount;
    }
}

// Reads the fixed header, then checks that the data section can hold the announced items before
// ReadBlock allocates memory for them.
bool XJFPositionResultBlock::ParseBinary()
{
    using namespace XJFPositionResultBlocksImpl;
    const char* const kMethod = "XJFPositionResultBlock::ParseBlock";
    // The first two words are read alone because word 0, the header size, has to be checked before
    // the remaining eleven are taken from the header.
    int words[13] = {0};
    if (!m_pParser->ReadWords(words, 2))
        return FileError("Error reading block header", kMethod);
    if (!CheckHeaderSize(words[0], kPositionHeaderSize))
        return false;
    // Header bytes beyond the 52 known here are skipped, so that the data section is found behind
    // a longer header: a size of 60 skips 8 bytes.
    if (!m_pParser->ReadWords(words + 2, 11) ||
        !m_pParser->SkipBytes(words[0] - kPositionHeaderSize))
        return FileError("Error reading block header", kMethod);
    // The layout of the section follows from the dimension.
    if (words[2] != 1 && words[2] != 3)
        return FileError("Wrong number of dimensions. Only 1 and 3 accepted", kMethod);
    // Zero is accepted and describes an empty block. A negative count would make the size computed
    // below negative and meaningless as a lower bound.
    if (words[8] < 0)
        return FileError("Illegal number of results.", kMethod);
    m_iDimension = words[2];
    m_iMapsToElements = words[3];
    m_iElementBlockID = words[4];
    m_iMapKind = words[5];
    m_bGlobalPositions = words[6] == 1;
    m_bGlobalResults = words[7] == 1;
    m_iItemCount = words[8];
    for (int k = 0; k < 3; ++k)
        m_vectorColor[k] = static_cast<unsigned char>(words[9 + k] & 0xff);
    // Word 12 holds the bit pattern of a float. Copying the bytes keeps it intact, where a cast
    // would convert the integer value.
    std::memcpy(&m_fScalingFactor, &words[12], 4);
    // The start of the section has to be noted before SkipDataSection moves past it, because the
    // size check needs it.
    XJFFilePosition sectionStart = 0;
    if (!m_pParser->GetFilePosition(&sectionStart))
        return FileError("Error reading block header", kMethod);
    if (!SkipDataSection(words[1]))
        return false;
    // GetItemBytes works from the members, so they must be assigned before this call. The product
    // is taken in 64 bits: 100 million vector items of 28 bytes already exceed an int.
    return XJFCheckSectionHolds(*this, sectionStart, words[1],
                                static_cast<int64_t>(m_iItemCount) * GetItemBytes());
}

// Second pass, to be run after ParseBlock has set the dimension and the count. Repeated calls
// return at once until ClearData or a new parse. A failed read frees the arrays but keeps the
// count, so another attempt can be made.
bool XJFPositionResultBlock::ReadBlock()
{
    const char* const kMethod = "XJFPositionResultBlock::ReadBlock";
    if (m_bRead)
        return true;
    FreeItems();
    // Nothing to load; a block without items may end the file right after
    // its directives.
    if (m_iItemCount <= 0)
    {
        m_bRead = true;
        return true;
    }
    if (!RestorePosition())
        return FileError("Error seeking to the block", kMethod);
    // The directives or header were already dealt with by the parse pass; reading resumes at the
    // data.
    if (!SkipHeader())
        return FileError("Error skipping header", kMethod);
    if (!Allocate(m_iItemCount, HasElementIDs(), 1))
        return Error("Error allocating memory for results", kMethod);
    if (!(m_pParser->IsBinary() ? ReadBinary() : ReadText()))
    {
        FreeItems();
        return false;
    }
    m_bRead = true;
    return true;
}

// Fills up to m_iItemCount items. The body may end sooner, and lines that do not scan are passed
// over, which is not an error: the items left at the end keep the defaults from Allocate.
bool XJFPositionResultBlock::ReadText()
{
    using namespace XJFPositionResultBlocksImpl;
    const bool withIDs = HasElementIDs();
    const bool scalar = m_iDimension == 1;
    int next = 0;
    while (next < m_iItemCount)
    {
        XJString line = XJFBlockIO::NextBodyLine(m_pParser);
        if (line.IsEmpty())
            break;
        if ((~line)[0] == '%')
        {
            // The directive is not part of the data, so it is handed back for the next reader of
            // the file.
            m_pParser->PushBackLine();
            break;
        }
        const char* pText = ~line;
        int id = -1;
        float v[7] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        int arrow = XJF_ARROW_NORMAL;
        bool accepted = false;
        if (scalar)
        {
            accepted = withIDs ? std::sscanf(pText, "%d %g %g %g %g", &id, &v[0], &v[1], &v[2],
                                             &v[3]) == 5
                               : std::sscanf(pText, "%g %g %g %g", &v[0], &v[1], &v[2], &v[3]) == 4;
        }
        else
        {
            // "%n" stores how many characters were used up and does not add to the result of
            // sscanf, hence 7 and 6 rather than 8 and 7. For "1 2 3 4 5 6 REVERSE_ARROW" it gives
            // 11, and the text from there on holds the arrow name. It is reached after all the
            // numbers have matched, so it is used in that case alone.
            int consumed = 0;
            accepted = withIDs ? std::sscanf(pText, "%d %g %g %g %g %g %g%n", &id, &v[0], &v[1],
                                             &v[2], &v[3], &v[4], &v[5], &consumed) == 7
                               : std::sscanf(pText, "%g %g %g %g %g %g%n", &v[0], &v[1], &v[2],
                                             &v[3], &v[4], &v[5], &consumed) == 6;
            if (accepted)
                arrow = ArrowOfRest(pText + consumed);
        }
        // A line that does not scan fills no item.
        if (!accepted)
            continue;
        // The ID array has no items when the block carries no IDs, so it must not be indexed then.
        if (withIDs)
            m_elementIDs[next] = id;
        m_positions[next].Set(v[0], v[1], v[2]);
        if (scalar)
        {
            m_scalarValues[next] = v[3];
        }
        else
        {
            m_vectorValues[next].Set(v[3], v[4], v[5]);
            m_arrowTypes[next] = arrow;
        }
        // Advances for accepted lines alone, so values stay packed from index 0. With three lines
        // of which the second does not scan, items 0 and 1 are filled and item 2 keeps its
        // defaults.
        ++next;
    }
    return true;
}

// Loads whole records straight into the arrays that Allocate has sized. Once the section is open,
// the exits below close it with EndReadDataBlock.
bool XJFPositionResultBlock::ReadBinary()
{
    const char* const kMethod = "XJFPositionResultBlock::ReadBlock";
    int valuesSize = 0;
    if (!XJFBlockIO::OpenSection(*this, m_iDataSize, &valuesSize, kMethod))
        return false;
    const int n = m_iItemCount;
    // The size obtained on opening the section is what counts here, so the need is compared again
    // before records are read.
    if (static_cast<int64_t>(n) * GetItemBytes() > valuesSize)
    {
        m_pParser->EndReadDataBlock();
        return FileError("The counts in the header do not fit the data section.", kMethod);
    }
    // Pairs of target array and words per item, listed in file order: ID, position, then scalar,
    // or vector and arrow code. Changing the order changes the file layout, and WriteBlock must
    // follow suit.
    XJFRecordField fields[4];
    int numFields = 0;
    if (HasElementIDs())
        fields[numFields++] = {m_elementIDs.GetData(), 1};
    fields[numFields++] = {m_positions.GetData(), 3};
    if (m_iDimension == 1)
    {
        fields[numFields++] = {m_scalarValues.GetData(), 1};
    }
    else
    {
        fields[numFields++] = {m_vectorValues.GetData(), 3};
        fields[numFields++] = {m_arrowTypes.GetData(), 1};
    }
    const bool ok = m_pParser->ReadRecords(n, fields, numFields);
    m_pParser->EndReadDataBlock();
    if (!ok)
        return FileError("Error reading position results from XJF file", kMethod);
    return true;
}

// Sizes the arrays that fit the current dimension and frees the others, so m_iDimension has to be
// set first. On a failed allocation nothing is kept and m_iItemCount stays as it was; a bad
// argument leaves the arrays untouched too.
bool XJFPositionResultBlock::Allocate(int n, bool withElementIDs, int grow)
{
    if (n <= 0 || (m_iDimension != 1 && m_iDimension != 3))
        return false;
    const bool scalar = m_iDimension == 1;
    // Later sizes are chained with "ok &&", so after one failure no further allocation is tried
    // and the common exit below frees what was obtained.
    bool ok = m_positions.SetSize(n, grow, true);
    if (scalar)
    {
        ok = ok && m_scalarValues.SetSize(n, grow, true);
        m_vectorValues.Free();
        m_arrowTypes.Free();
    }
    else
    {
        ok = ok && m_vectorValues.SetSize(n, grow, true) && m_arrowTypes.SetSize(n, grow, true);
        m_scalarValues.Free();
    }
    if (withElementIDs)
        ok = ok && m_elementIDs.SetSize(n, grow, true);
    else
        m_elementIDs.Free();
    if (!ok)
    {
        FreeItems();
        return false;
    }
    // Items a caller (or a text line that did not scan) leaves alone read
    // back as these rather than as whatever the memory held.
    m_positions.SetZero();
    if (scalar)
    {
        m_scalarValues.SetZero();
    }
    else
    {
        m_vectorValues.SetZero();
        m_arrowTypes.Fill(XJF_ARROW_NORMAL);
    }
    // -1 marks an item without an element ID; the setters likewise treat a negative ID as none
    // given.
    if (withElementIDs)
        m_elementIDs.Fill(-1);
    // Set last, when the arrays really have n items. This is also how a caller that builds a block
    // for writing gives it its count.
    m_iItemCount = n;
    return true;
}

// The setters check the index against the array they write to, so before Allocate, or after
// ClearData, they return false instead of writing.
bool XJFPositionResultBlock::SetPosition(int i, float x, float y, float z)
{
    if (i < 0 || i >= m_positions.GetNumItems())
        return false;
    m_positions[i].Set(x, y, z);
    return true;
}

// A negative elementID means that the stored ID is left alone. Both arrays are checked before
// either is changed, so a refused call has no partial effect. In a vector block the scalar array
// is empty and the call returns false.
bool XJFPositionResultBlock::SetScalarValue(int i, int elementID, float value)
{
    if (i < 0 || i >= m_scalarValues.GetNumItems() ||
        (elementID >= 0 && i >= m_elementIDs.GetNumItems()))
        return false;
    m_scalarValues[i] = value;
    if (elementID >= 0)
        m_elementIDs[i] = elementID;
    return true;
}

// The vector counterpart of SetScalarValue, with the same treatment of a negative elementID. The
// arrow type is not touched and stays XJF_ARROW_NORMAL unless SetArrowType changes it.
bool XJFPositionResultBlock::SetVectorValue(int i, const XJVector& vector, int elementID)
{
    if (i < 0 || i >= m_vectorValues.GetNumItems() ||
        (elementID >= 0 && i >= m_elementIDs.GetNumItems()))
        return false;
    m_vectorValues[i] = vector;
    if (elementID >= 0)
        m_elementIDs[i] = elementID;
    return true;
}

// Stores the ID as given, including a negative one, unlike the value setters, which take that as a
// request to leave the ID alone.
bool XJFPositionResultBlock::SetElementID(int i, int id)
{
    if (i < 0 || i >= m_elementIDs.GetNumItems())
        return false;
    m_elementIDs[i] = id;
    return true;
}

// The code is stored without a look at the name table. In the text form a code that has no row
// there is written as "UNKNOWN".
bool XJFPositionResultBlock::SetArrowType(int i, int code)
{
    if (i < 0 || i >= m_arrowTypes.GetNumItems())
        return false;
    m_arrowTypes[i] = code;
    return true;
}

// Writes the block in the parser's current form. The consistency checks come before
// WriteBlockStart, so a block refused by them puts nothing in the file.
bool XJFPositionResultBlock::WriteBlock()
{
    using namespace XJFPositionResultBlocksImpl;
    using namespace XJFBlockIO;
    const char* const kMethod = "XJFPositionResultBlock::WriteBlock";
    const int n = m_iItemCount;
    if (n < 1)
        return Error("No results in block", kMethod);
    if (m_iDimension != 1 && m_iDimension != 3)
        return Error("Result has illegal dimension.", kMethod);
    if (m_iElementBlockID < 0)
        return Error("No map to block ID (element) specified.", kMethod);
    const bool withIDs = HasElementIDs();
    if (withIDs && m_elementIDs.GetNumItems() != n)
        return Error("Num IDs differs from num. results", kMethod);
    const bool scalar = m_iDimension == 1;
    // The item count survives ClearData: the arrays must still hold the
    // items it announces.
    if (m_positions.GetNumItems() < n ||
        (scalar ? m_scalarValues.GetNumItems() < n
                : m_vectorValues.GetNumItems() < n || m_arrowTypes.GetNumItems() < n))
        return Error("Num values differs from num. results", kMethod);
    if (!WriteBlockStart())
        return Error("Error writing the header", kMethod);

    if (!m_pParser->IsBinary())
    {
        std::string text;
        // Room for a full chunk plus the line that crosses the limit, which spares the string from
        // growing in ordinary use.
        text.reserve(kTextChunk + 512);
        text += scalar ? "%DIMENSION 1\n" : "%DIMENSION 3\n";
        AppendFormat(text, "%%MAPTO_ELEMENTS #%d\n", m_iElementBlockID);
        text += m_iMapKind == MAP_ID ? "%MAP_ID\n" : (m_iMapKind == MAP_INDEX ? "%MAP_INDEX\n"
                                                                              : "%MAP_NONE\n");
        text += m_bGlobalPositions ? "%GLOBAL_POSITIONS\n" : "%LOCAL_POSITIONS\n";
        text += m_bGlobalResults ? "%GLOBAL_RESULTS\n" : "%LOCAL_RESULTS\n";
        // Colour and scaling factor are written for vectors alone in the text form; the binary
        // header carries them for scalars too.
        if (!scalar)
        {
            AppendFormat(text, "%%VECTORCOLOR %d %d %d\n", m_vectorColor[0], m_vectorColor[1],
                         m_vectorColor[2]);
            // ParseBlock starts from 1.0, so exactly that value can be left out of the file and
            // still be read back.
            if (m_fScalingFactor != 1.0f)
            {
                text += "%SCALINGFACTOR ";
                XJFBlockIO::AppendFloat(text, m_fScalingFactor);
                text += '\n';
            }
        }
        bool ok = true;
        for (int i = 0; ok && i < n; ++i)
        {
            if (withIDs)
                AppendFormat(text, "%d ", m_elementIDs[i]);
            const XJVector& p = m_positions[i];
            XJFBlockIO::AppendFloat(text, p.x);
            text += ' ';
            XJFBlockIO::AppendFloat(text, p.y);
            text += ' ';
            XJFBlockIO::AppendFloat(text, p.z);
            if (scalar)
            {
                text += ' ';
                XJFBlockIO::AppendFloat(text, m_scalarValues[i]);
            }
            else
            {
                const XJVector& v = m_vectorValues[i];
                for (float c : {v.x, v.y, v.z})
                {
                    text += ' ';
                    XJFBlockIO::AppendFloat(text, c);
                }
                // The arrow type is optional at the end of a line and ArrowOfRest takes its
                // absence as XJF_ARROW_NORMAL, so the usual case needs no extra word.
                if (m_arrowTypes[i] != XJF_ARROW_NORMAL)
                {
                    text += ' ';
                    text += ~XJFArrowTypeToName(m_arrowTypes[i]);
                }
            }
            text += '\n';
            // Handing text over in chunks bounds the memory used, however many items there are.
            // The remainder goes out after the loop.
            if (text.size() >= kTextChunk)
                ok = FlushText(m_pParser, text);
        }
        ok = ok && FlushText(m_pParser, text);
        if (!ok || !WriteBlockEnd())
            return FileError("Error writing data block to file", kMethod);
        return true;
    }

    // The section size is an int in the file. At 32 bytes for a vector item with ID, 67108863
    // items still fit and one more does not, so the product is formed in 64 bits and tested before
    // the cast.
    const int64_t expected = static_cast<int64_t>(n) * GetItemBytes();
    if (expected > INT_MAX || !m_pParser->StartWriteDataBlock(static_cast<int>(expected)))
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    XJFConstRecordField fields[4];
    int numFields = 0;
    if (withIDs)
        fields[numFields++] = {m_elementIDs.GetData(), 1};
    fields[numFields++] = {m_positions.GetData(), 3};
    if (scalar)
    {
        fields[numFields++] = {m_scalarValues.GetData(), 1};
    }
    else
    {
        fields[numFields++] = {m_vectorValues.GetData(), 3};
        fields[numFields++] = {m_arrowTypes.GetData(), 1};
    }
    bool ok = m_pParser->WriteRecords(n, fields, numFields);
    int dataSize = 0;
    // Finish stands on the left of "&&" so that it is called even when writing the records failed;
    // the earlier failure still carries through.
    ok = m_pParser->FinishWriteDataBlock(&dataSize) && ok;
    // The header comes first in the file but contains the section size, which is known once the
    // records have been finished. That is why the data is prepared before the header is written.
    // The order of the words must match ParseBinary.
    int header[13] = {kPositionHeaderSize,
                      dataSize,
                      m_iDimension,
                      m_iMapsToElements,
                      m_iElementBlockID,
                      m_iMapKind,
                      m_bGlobalPositions ? 1 : 0,
                      m_bGlobalResults ? 1 : 0,
                      n,
                      m_vectorColor[0],
                      m_vectorColor[1],
                      m_vectorColor[2],
                      0};
    // Replaces the zero in the last word with the bits of the float, the reverse of what
    // ParseBinary does.
    std::memcpy(&header[12], &m_fScalingFactor, 4);
    ok = ok && m_pParser->WriteBytes(header, sizeof(header)) && m_pParser->WriteDataBlock();
    if (!ok || !WriteBlockEnd())
        return FileError("Error writing data block to file", kMethod);
    return true;
}

// Looks up the element block when items are mapped by ID. Other map kinds pass without a lookup,
// so success does not prove that the element block exists.
bool XJFPositionResultBlock::ResolveReferences()
{
    const char* const kMethod = "XJFPositionResultBlock::ResolveReferences";
    if (!m_bParsed)
        return Error("Results block not parsed.", kMethod);
    if (m_iMapKind == MAP_ID && !m_pParser->FindBlock(XJF_BLOCK_ELEMENTS, m_iElementBlockID))
        return Error(XJString::Format("Element block (*ELEMENTS) with id = %dnot found in file",
                                      m_iElementBlockID),
                     kMethod);
    return true;
}

// ---------------------------------------------------------------------------
// XJFCorvexPositionResultBlock

XJFCorvexPositionResultBlock::XJFCorvexPositionResultBlock(XJFParser* pParser, int id)
    : XJFIDListStepBlock(pParser, id), m_iDescriptionID(0), m_iNumSteps(0), m_iLoadedSteps(0)
{
    SetClassName("XJFCorvexPositionResultBlock");
    m_iType = XJF_BLOCK_CORVEXPOSITIONRESULT;
}

XJFCorvexPositionResultBlock::~XJFCorvexPositionResultBlock() {}

// Makes a step record and returns it, or null on failure. Once AddStep has accepted the record it
// must not be deleted here; if AddStep refuses it, this method still owns it and frees it.
XJFStep* XJFCorvexPositionResultBlock::AddParsedStep(int number)
{
    // The passes of this block keep file steps in arrays, not records; a
    // record made here goes to the step list like one given to AddStep.
    XJFResultStep* pStep = new (std::nothrow) XJFResultStep();
    if (!pStep)
    {
        SetAllocError(XJ_ERROR_LOCATION("XJFCorvexPositionResultBlock::AddParsedStep"));
        return nullptr;
    }
    pStep->m_iStepNumber = number;
    pStep->m_iState = number;
    if (!AddStep(pStep))
    {
        delete pStep;
        return nullptr;
    }
    return pStep;
}

// Drops what ReadBlock loaded but not m_stepIDCounts: the text form gets those counts from the
// parse pass, and a later read needs them again.
void XJFCorvexPositionResultBlock::FreeSteps()
{
    m_iLoadedSteps = 0;
    m_pStepIDs.reset();
    m_pStepNames.reset();
    m_stepTimes.Free();
    m_stepNumbers.Free();
}

// Makes one slot per parsed step in four parallel arrays, all indexed by file step. No steps is a
// success that leaves the arrays empty.
bool XJFCorvexPositionResultBlock::AllocateSteps()
{
    FreeSteps();
    const int n = m_iNumSteps;
    if (n <= 0)
        return true;
    m_pStepIDs.reset(new (std::nothrow) XJIntArray[n]);
    m_pStepNames.reset(new (std::nothrow) XJString[n]);
    if (!m_pStepIDs || !m_pStepNames || !m_stepTimes.SetSize(n, -1, true) ||
        !m_stepNumbers.SetSize(n, -1, true))
    {
        FreeSteps();
        return false;
    }
    // Data may come before the first "%STEP" line, in which case nothing in the file sets the
    // number, name or time of that step. These defaults then stand.
    XJFBlockIO::DefaultStepHeads(m_pStepNames.get(), m_stepTimes.GetData(), m_stepNumbers.GetData(),
                                 static_cast<size_t>(n));
    // Set after the allocations have succeeded, so a non-zero count guarantees that the arrays
    // behind it exist.
    m_iLoadedSteps = n;
    return true;
}

bool XJFCorvexPositionResultBlock::ParseBlock()
{
    if (!SavePosition())
        return false;
    m_bParsed = false;
    m_bRead = false;
    FreeSteps();
    m_stepIDCounts.Free();
    // Step records from earlier use are dropped as well, so parsing a block discards steps that
    // were added for writing.
    m_steps.RemoveFrom(0);
    m_sName = "";
    m_sDescription = "";
    m_iDescriptionID = 0;
    m_iResultID = -1;
    m_iNumSteps = 0;
    if (!(m_pParser->IsBinary() ? ParseBinary() : ParseText()))
    {
        // A failed parse may have counted some steps already; clearing them keeps a half-counted
        // list from being used for allocation.
        m_stepIDCounts.Free();
        m_iNumSteps = 0;
        return false;
    }
    m_bParsed = true;
    return true;
}

// Counts the steps and the IDs in each without storing them. ReadText repeats the same stepping
// rule, so the two must be changed together.
bool XJFCorvexPositionResultBlock::ParseText()
{
    using namespace XJFPositionResultBlocksImpl;
    const char* const kMethod = "XJFCorvexPositionResultBlock::ParseBlock";
    // Step 0 exists from the start, to receive IDs that are not preceded by a "%STEP" line.
    if (!m_stepIDCounts.Add(0))
        return Error("Error Allocation memory", kMethod);
    m_iNumSteps = 1;
    bool seenData = false;
    int64_t total = 0;
    for (;;)
    {
        XJString line = XJFBlockIO::NextBodyLine(m_pParser);
        if (line.IsEmpty())
            break;
        if ((~line)[0] != '%')
        {
            seenData = true;
            const int count = CountIDListItems(line);
            // The sum is kept in 64 bits and checked before the int count of the step is raised.
            total += count;
            if (total > XJFBlockIO::kMaxBlockIDs)
                return FileError("ID list too long.", kMethod);
            m_stepIDCounts[m_iNumSteps - 1] += count;
            continue;
        }
        const XJString word = line.GetFirstWord();
        if (word == "%NAME")
        {
            m_sName = GetQuotedText(line);
        }
        else if (word == "%DESCRIPTION")
        {
            XJFBlockIO::TakeDescription(line, m_sDescription, m_iDescriptionID);
        }
        else if (word == "%RESULT_ID")
        {
            m_iResultID = GetHashID(line);
        }
        else if (word == "%STEP")
        {
            // A "%STEP" before the first data describes step 0, which exists already. After that
            // each one opens a new step, even if the previous had no IDs. The lines "%STEP 1",
            // "10, 11", "%STEP 2", "12" give two steps with counts 2 and 1.
            if (!seenData)
                continue;
            if (m_iNumSteps >= kMaxTextSteps)
                return FileError("Too many steps in Geometry block", kMethod);
            if (!m_stepIDCounts.Add(0))
                return Error("Error Allocation memory", kMethod);
            ++m_iNumSteps;
        }
        else if (word == "%STEPNAME" || word == "%STEPTIME")
        {
        }
        else
        {
            // Stricter than the position block, which warns about an unknown directive and goes
            // on: here the parse fails.
            m_pParser->PostWarning(XJString("Unknown directive found."), XJString());
            return FileError("Unknown directive found.", kMethod);
        }
    }
    return true;
}

// Reads name, result ID and step count from the header. The ID count of a step lies in its record,
// so m_stepIDCounts stays empty until ReadBinary fills it.
bool XJFCorvexPositionResultBlock::ParseBinary()
{
    using namespace XJFPositionResultBlocksImpl;
    const char* const kMethod = "XJFCorvexPositionResultBlock::ParseBlock";
    int sizes[2] = {0, 0};
    if (!m_pParser->ReadWords(sizes, 2))
        return FileError("Error reading block header", kMethod);
    if (!CheckHeaderSize(sizes[0], kCorvexHeaderSize))
        return false;
    int resultID = -1;
    char name[80];
    int numSteps = 0;
    if (!m_pParser->ReadWords(&resultID, 1) || !m_pParser->ReadBytes(name, 80) ||
        !m_pParser->ReadWords(&numSteps, 1) || !m_pParser->SkipBytes(sizes[0] - kCorvexHeaderSize))
        return FileError("Error reading block header", kMethod);
    if (numSteps < 0)
        return FileError("Illegal number of steps.", kMethod);
    m_iResultID = resultID;
    m_sName = XJFBlockIO::C80Name(name);
    XJFFilePosition sectionStart = 0;
    if (!m_pParser->GetFilePosition(&sectionStart))
        return FileError("Error reading block header", kMethod);
    if (!SkipDataSection(sizes[1]))
        return false;
    // The read pass makes per-step arrays for this count.
    if (!XJFCheckSectionHolds(*this, sectionStart, sizes[1],
                              static_cast<int64_t>(numSteps) * kCorvexRecordSize))
        return false;
    m_iNumSteps = numSteps;
    return true;
}

// Second pass, which relies on the step count from ParseBlock. No header is skipped here for the
// text form, since ReadText needs the "%STEP", "%STEPNAME" and "%STEPTIME" lines again.
bool XJFCorvexPositionResultBlock::ReadBlock()
{
    const char* const kMethod = "XJFCorvexPositionResultBlock::ReadBlock";
    if (m_bRead)
        return true;
    if (!RestorePosition())
        return FileError("Error seeking to the block", kMethod);
    if (!AllocateSteps())
        return Error("Error allocating memory", kMethod);
    if (!(m_pParser->IsBinary() ? ReadBinary() : ReadText()))
    {
        FreeSteps();
        return false;
    }
    m_bRead = true;
    return true;
}

bool XJFCorvexPositionResultBlock::ReadText()
{
    using namespace XJFPositionResultBlocksImpl;
    const char* const kMethod = "XJFCorvexPositionResultBlock::ReadBlock";
    for (int i = 0; i < m_iLoadedSteps; ++i)
    {
        // Makes room for the counted IDs in advance. The check further down adds up the items held
        // so far, so this call must reserve space without making the array look filled.
        const int count = GetStepIDCount(i);
        if (count > 0 && !m_pStepIDs[i].SetSize(count))
            return Error("Error allocating memory", kMethod);
    }
    int step = 0;
    bool seenData = false;
    for (;;)
    {
        XJString line = XJFBlockIO::NextBodyLine(m_pParser);
        if (line.IsEmpty())
            break;
        if ((~line)[0] == '%')
        {
            const XJString word = line.GetFirstWord();
            if (word == "%STEP")
            {
                // The same rule as in ParseText: "%STEP" moves on once data has been seen. If
                // several come before the data they all describe step 0 and the last one wins.
                if (seenData)
                    ++step;
                if (!IsStepLoaded(step))
                    return Error("Internal error. Wrong number of steps.", kMethod);
                m_stepNumbers[step] = line.GetNextWord().ToInt(0);
                // Name and time are reset so that a step without these lines does not show values
                // left by an earlier "%STEP" for the same slot.
                m_pStepNames[step] = "";
                m_stepTimes[step] = XJF_UNDEFINED_FLOAT;
            }
            else if (word == "%STEPNAME" && IsStepLoaded(step))
            {
                m_pStepNames[step] = GetQuotedText(line);
            }
            else if (word == "%STEPTIME" && IsStepLoaded(step))
            {
                m_stepTimes[step] = line.GetNextWord().ToFloat(0.0f);
            }
            continue;
        }
        if (!IsStepLoaded(step))
            return Error("Internal error. Wrong number of steps.", kMethod);
        // The line just fetched is already the first line of the list, so it is handed back for
        // ReadIDList to read whole.
        m_pParser->PushBackLine();
        // The IDs up to the next directive; a step's lines may also be
        // split by "%STEPNAME" or "%STEPTIME", so they add up to its count.
        XJIntArray ids;
        if (!ReadIDList(ids))
            return false;
        XJIntArray& target = m_pStepIDs[step];
        // The parse pass counted these IDs, so having more now means that the two passes disagree.
        // The test comes before the append, so the array stays within its count.
        if (target.GetNumItems() + ids.GetNumItems() > GetStepIDCount(step))
            return FileError("ReadCommaSeparatedData: Internal error. To many values found.",
                             kMethod);
        if (ids.GetNumItems() > 0 && !target.AddGrow(ids))
            return Error("Error allocating memory", kMethod);
        seenData = true;
    }
    return true;
}

// Walks the records in turn: step head, ID count, then the IDs. The record length varies with the
// count, so a step can be found only by reading those before it.
bool XJFCorvexPositionResultBlock::ReadBinary()
{
    using namespace XJFPositionResultBlocksImpl;
    const char* const kMethod = "XJFCorvexPositionResultBlock::ReadBlock";
    if (!SkipHeader())
        return FileError("Error skipping header", kMethod);
    int valuesSize = 0;
    if (!StartSection(&valuesSize))
        return false;
    const int n = m_iLoadedSteps;
    m_stepIDCounts.Free();
    if (n > 0 && !m_stepIDCounts.SetSize(n, -1, true))
    {
        m_pParser->EndReadDataBlock();
        return Error("Error allocating memory", kMethod);
    }
    // Bytes of the section not yet used up. It is tested before a record is begun, so that one
    // whose fixed part does not fit is reported rather than read.
    int64_t remaining = valuesSize;
    bool ok = true;
    for (int i = 0; ok && i < n; ++i)
    {
        if (remaining < kCorvexRecordSize)
        {
            ok = FileError("Step records do not fit the data section.", kMethod);
            break;
        }
        XJFStep head;
        int count = 0;
        ok = ReadStepHead(head, remaining) && m_pParser->ReadWords(&count, 1);
        if (!ok)
        {
            // An error already recorded is kept, as it says more than this general message.
            if (!HasError())
                FileError("Error reading step data", kMethod);
            break;
        }
        // Accounts for the ID count word read just above.
        remaining -= 4;
        m_stepNumbers[i] = head.m_iStepNumber;
        m_pStepNames[i] = head.m_sName;
        m_stepTimes[i] = head.m_fTime;
        m_stepIDCounts[i] = count;
        ok = ReadIDs(m_pStepIDs[i], count, remaining);
    }
    // Reached after success and failure alike, so the section that was opened is closed in both
    // cases. The counts are freed on failure because they may cover only some of the steps.
    m_pParser->EndReadDataBlock();
    if (!ok)
        m_stepIDCounts.Free();
    return ok;
}

// Saves the steps held in m_steps. File steps loaded by ReadBlock live in separate arrays and are
// not counted in the header written here.
bool XJFCorvexPositionResultBlock::WriteBlock()
{
    using namespace XJFPositionResultBlocksImpl;
    using namespace XJFBlockIO;
    const char* const kMethod = "XJFCorvexPositionResultBlock::WriteBlock";
    if (!StartStepWrite(kMethod))
        return false;
    if (!m_pParser->IsBinary())
    {
        bool ok = true;
        if (!m_sName.IsBlank())
            ok = m_pParser->WriteFormLine("%%NAME \"%s\"", ~XJFBlockIO::TextSafeName(m_sName));
        if (ok && !m_sDescription.IsBlank())
            ok = m_pParser->WriteFormLine("%%DESCRIPTION \"%s\"",
                                          ~XJFBlockIO::TextSafeName(m_sDescription));
        // A negative result ID means none, so the line is left out; ParseBlock restores -1 when it
        // finds none.
        if (ok && m_iResultID >= 0)
            ok = m_pParser->WriteFormLine("%%RESULT_ID #%d", m_iResultID);
        ok = ok && WriteStepLines(true);
        if (!ok || !WriteBlockEnd())
            return FileError("Error writing data block to file", kMethod);
        return true;
    }

    // The result ID comes before the name here, and the records carry no
    // state.
    uint8_t header[kCorvexHeaderSize] = {};
    // Offsets as ParseBinary reads them: header size at 0, section size at 4, result ID at 8, the
    // 80-byte name at 12 and the step count at 92.
    PutInt(header, 0, kCorvexHeaderSize);
    PutInt(header, 8, m_iResultID);
    PutC80(header + 12, m_sName);
    PutInt(header, 92, m_steps.GetNumItems());
    return WriteStepSection(header, kCorvexHeaderSize, false, kMethod);
}

// Checks that the IDs of the loaded steps name position result blocks. Before ReadBlock there are
// no IDs to check and the answer is true, so call it after reading for the check to have effect.
bool XJFCorvexPositionResultBlock::ResolveReferences()
{
    const char* const kMethod = "XJFCorvexPositionResultBlock::ResolveReferences";
    if (!m_bParsed)
        return Error("Block not parsed.", kMethod);
    if (!m_bRead)
        return true;
    for (int i = 0; i < m_iLoadedSteps; ++i)
    {
        if (!XJFBlockIO::CheckStepIDs(*this, XJF_BLOCK_POSITIONRESULTS,
                                      "Position results block (*POSITIONRESULTS)", m_pStepIDs[i],
                                      m_stepNumbers[i], kMethod))
            return false;
    }
    return true;
}

// Keeps the step count and the text ID counts from the parse, so ReadBlock can load the steps
// again without another parse.
void XJFCorvexPositionResultBlock::ClearData()
{
    FreeSteps();
    m_bRead = false;
}

// Turns a state index into an index for the step arrays, negative when there is none. With nothing
// loaded the search covers zero steps.
int XJFCorvexPositionResultBlock::FindFileStep(int stateIndex) const
{
    return XJFFindStepIndex(stateIndex, m_stepNumbers.GetData(), m_iLoadedSteps);
}

// -1 means that the state has no step, which differs from 0, a step without IDs.
int XJFCorvexPositionResultBlock::GetNumResultBlocks(int stateIndex) const
{
    const int index = FindFileStep(stateIndex);
    return index >= 0 ? GetStepIDCount(index) : -1;
}

int XJFCorvexPositionResultBlock::GetResultBlockID(int stateIndex, int j) const
{
    // The array of ID lists may be null when no steps are loaded, so the index is tested before it
    // is used.
    const int index = FindFileStep(stateIndex);
    if (index < 0)
        return -1;
    const XJIntArray& ids = m_pStepIDs[index];
    return j >= 0 && j < ids.GetNumItems() ? ids[j] : -1;
}
