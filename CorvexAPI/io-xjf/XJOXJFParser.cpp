/*
 * Reads, writes and dumps XJF files in text and binary form. Reading takes two passes: ParseFile
 * walks the file block by block and fills the block database, and ReadFile opens it again and has
 * the blocks of that database load their values. Both passes find blocks through FindNextBlock and
 * rely on the form flags that CheckFileHeader sets. Binary values come from the stream or, between
 * StartReadDataBlock and EndReadDataBlock, from one data section. A section is written by
 * StartWriteDataBlock, the values, FinishWriteDataBlock, the header record and WriteDataBlock, in
 * that order. Output goes to a temporary file that CloseOutputFile commits.
 */
#include "XJOXJFParser.h"

#include "XJOCorvexAPIInstance.h"
#include "XJOGeometryMath.h"
#include "XJOInfoHandler.h"
#include "XJOXJFBlocks.h"
#include "XJOXJFElementBlock.h"
#include "XJOXJFFaceSetBlock.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFResultBlock.h"
#include "XJOXJFSimpleBlocks.h"
#include "XJOXJFStepBlocks.h"

#include <bzlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <string>
#include <memory>
#include <new>

namespace XJFParserImpl
{
// How much of the start of a file decides between text and binary. A byte outside the text range
// that comes later than this does not change the decision.
const int kSniffBytes = 1024;
const int kStreamBuffer = 1 << 16;
// Bytes of a scatter or gather chunk when records go through the file.
const int64_t kChunkBytes = 1 << 16;
// Raw sections from this size on are read from the file straight into the
// blocks' arrays instead of through the buffer: one copy less.
const int kDirectSectionBytes = 1 << 20;
// Data lines are counted in chunks of up to this size; at least a few line
// pieces. Kept at the stream buffer's size: larger blocks come from the
// system one mapping each, and every parser makes one.
const size_t kSkipChunk = 1 << 16;
// Forward skips up to this size read through the stream's buffer instead of
// seeking: a seek costs a system call even inside the buffer, and one past
// it throws away what was read ahead, so that the next read asks the
// system again.
const int64_t kSkipByReading = 1 << 14;

// Moves the stream count bytes on; true when the position could be set
// (past the end included, as a seek allows).
bool SkipForward(FILE* pFile, int64_t count)
{
    if (count > kSkipByReading)
        return fseeko(pFile, count, SEEK_CUR) == 0;
    // Short skips read into a buffer that is thrown away: a skip of 10000 bytes takes reads of
    // 4096, 4096 and 1808 bytes.
    char scratch[4096];
    int64_t left = count;
    while (left > 0)
    {
        const size_t want = static_cast<size_t>(std::min<int64_t>(left, sizeof(scratch)));
        const size_t got = std::fread(scratch, 1, want, pFile);
        left -= static_cast<int64_t>(got);
        if (got < want)
            break;
    }
    // Short of the end of the file: the rest is a seek, as before.
    return left == 0 || fseeko(pFile, left, SEEK_CUR) == 0;
}

// Reverses the byte order of a word: 0x01020304 becomes 0x04030201.
inline uint32_t Swap4(uint32_t v)
{
    return __builtin_bswap32(v);
}

// count is in four-byte words, not bytes. The words go through memcpy, so the data need not be
// aligned, and ints and floats are treated alike as plain bit patterns.
void SwapWordsInPlace(void* pData, int64_t count)
{
    uint8_t* p = static_cast<uint8_t*>(pData);
    for (int64_t i = 0; i < count; ++i, p += 4)
    {
        uint32_t w;
        std::memcpy(&w, p, 4);
        w = Swap4(w);
        std::memcpy(p, &w, 4);
    }
}

// Fixed sizes for the common record layouts (IDs, vectors, element
// corners), so the copies inline.
inline void CopyWords(uint8_t* pDest, const uint8_t* pSource, int words)
{
    // Each case copies the same bytes as the default would, words * 4. A width that is not listed
    // still works and merely loses the constant size.
    switch (words)
    {
    case 1:
        std::memcpy(pDest, pSource, 4);
        break;
    case 2:
        std::memcpy(pDest, pSource, 8);
        break;
    case 3:
        std::memcpy(pDest, pSource, 12);
        break;
    case 4:
        std::memcpy(pDest, pSource, 16);
        break;
    case 6:
        std::memcpy(pDest, pSource, 24);
        break;
    case 8:
        std::memcpy(pDest, pSource, 32);
        break;
    case 10:
        std::memcpy(pDest, pSource, 40);
        break;
    case 20:
        std::memcpy(pDest, pSource, 80);
        break;
    default:
        std::memcpy(pDest, pSource, static_cast<size_t>(words) * 4);
        break;
    }
}

// An ID before its values, in records of fixed width: the copies of a
// record are constants the compiler can inline.
template <int W0, int W1>
void ScatterPairs(const uint8_t* pSource, int64_t first, int64_t count, uint8_t* pFirst,
                  uint8_t* pSecond)
{
    // first counts records, so each array moves on by its own width: with W0 = 1, W1 = 3 and first
    // = 100 the ID pointer moves 400 bytes and the vector pointer 1200. pSource stays, as it
    // already points at record first.
    pFirst += first * W0 * 4;
    pSecond += first * W1 * 4;
    for (int64_t i = 0; i < count; ++i)
    {
        std::memcpy(pFirst, pSource, W0 * 4);
        std::memcpy(pSecond, pSource + W0 * 4, W1 * 4);
        pFirst += W0 * 4;
        pSecond += W1 * 4;
        pSource += (W0 + W1) * 4;
    }
}

// Records first .. first + count - 1 from consecutive source bytes into
// their fields' arrays; a field without an array is passed over.
void ScatterRecords(const uint8_t* pSource, int64_t first, int64_t count,
                    const XJFRecordField* pFields, int numFields)
{
    // Fields of no words take no bytes and receive nothing.
    const XJFRecordField* pUsed[2] = {nullptr, nullptr};
    // Ends as 1 or 2 when a fast path may apply. The value 3 stands for more than two fields with
    // words, or for a field with words but no array; both go to the general loop at the end.
    int numUsed = 0;
    for (int f = 0; f < numFields; ++f)
    {
        if (pFields[f].words == 0)
            continue;
        if (numUsed == 2 || !pFields[f].pData)
        {
            numUsed = 3;
            break;
        }
        pUsed[numUsed++] = &pFields[f];
    }
    if (numUsed == 1)
    {
        // One field holds the whole record: the bytes are its values.
        const int64_t bytes = static_cast<int64_t>(pUsed[0]->words) * 4;
        std::memcpy(static_cast<uint8_t*>(pUsed[0]->pData) + first * bytes, pSource,
                    static_cast<size_t>(count * bytes));
        return;
    }
    // The pairs below are one word followed by a common width. Another second width falls out of
    // the switch and takes the general loop, with the same result.
    if (numUsed == 2 && pUsed[0]->words == 1)
    {
        uint8_t* pFirst = static_cast<uint8_t*>(pUsed[0]->pData);
        uint8_t* pSecond = static_cast<uint8_t*>(pUsed[1]->pData);
        switch (pUsed[1]->words)
        {
        case 1:
            return ScatterPairs<1, 1>(pSource, first, count, pFirst, pSecond);
        case 3:
            return ScatterPairs<1, 3>(pSource, first, count, pFirst, pSecond);
        case 4:
            return ScatterPairs<1, 4>(pSource, first, count, pFirst, pSecond);
        case 8:
            return ScatterPairs<1, 8>(pSource, first, count, pFirst, pSecond);
        default:
            break;
        }
    }
    for (int64_t i = first; i < first + count; ++i)
    {
        for (int f = 0; f < numFields; ++f)
        {
            const int w = pFields[f].words;
            if (pFields[f].pData)
                CopyWords(static_cast<uint8_t*>(pFields[f].pData) + i * w * 4, pSource, w);
            // The source moves on even past a field without an array. That is how an unwanted
            // column is dropped without shifting the fields behind it.
            pSource += w * 4;
        }
    }
}

// Text (with the UTF-16 mark noted) or binary, from the first bytes.
bool DecideBinary(const unsigned char* pBytes, int n, bool* pUTF16)
{
    *pUTF16 = false;
    // FF FE is the byte order mark of little-endian UTF-16. It has to be tested before the scan
    // below, since 0xFF lies outside the text range and would make the file binary.
    if (n > 4 && pBytes[0] == 0xFF && pBytes[1] == 0xFE)
    {
        *pUTF16 = true;
        return false;
    }
    // Tab, line feed, carriage return and the values 32 to 254 pass as text, so letters beyond
    // ASCII do no harm. One other byte, a zero for example, makes the file binary. An empty file
    // counts as text.
    for (int i = 0; i < n; ++i)
    {
        const unsigned char c = pBytes[i];
        if (!(c == 9 || c == 10 || c == 13 || (c >= 32 && c <= 254)))
            return true;
    }
    return false;
}

// A line shorter than the prefix does not match: the comparison ends at the line's terminating
// zero.
bool LineStartsWith(const XJString& line, const char* prefix)
{
    return std::strncmp(~line, prefix, std::strlen(prefix)) == 0;
}

// An empty string counts as blank too, which matters for lines that begin with a zero byte.
bool IsBlankText(const char* p)
{
    for (; *p; ++p)
    {
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
            return false;
    }
    return true;
}

// A version number as an int; values no int holds are out of range anyway.
int VersionFromFloat(float v)
{
    // NaN is the one value unequal to itself. Converting it to an int is undefined, so it becomes
    // version 0 here.
    if (!(v == v))
        return 0;
    // Converting a float that no int can hold is undefined, hence the clamping before the cast.
    // 2147483520 is 2^31 - 128, the largest float below 2^31.
    if (v >= 2147483520.0f)
        return INT_MAX;
    if (v <= -2147483520.0f)
        return INT_MIN;
    return static_cast<int>(v);
}

// The engine instance and the progress reporter are reached only here.
void PostToHost(XJCorvexAPIInstance* pInstance, bool warning, const XJString& text)
{
    XJInfoHandler* pHandler = pInstance ? pInstance->GetInfoHandler() : nullptr;
    if (warning)
        XJInfoHandler::WarningText(pHandler, text);
    else
        XJInfoHandler::InfoText(pHandler, text);
}

void ProgressMessage(XJProgress* pProgress, const char* text)
{
    XJProgress::MessageText(pProgress, XJString(text));
}

void ProgressSetPercent(XJProgress* pProgress, int percent)
{
    XJProgress::SetPercent(pProgress, percent);
}

bool ProgressCheckCancel(XJProgress* pProgress, int percent)
{
    return XJProgress::SetPercentCheckCancel(pProgress, percent);
}

// Where a block the file lists under a table index lies in the database.
void DatabaseKey(int typeIndex, int id, int* pKeyType, int* pKeyID)
{
    *pKeyType = typeIndex;
    *pKeyID = id;
    // CreateBlock turns these types into XJFUnknownBlock objects, settings and items with fixed
    // IDs. ReadBlocks knows only the type and ID in the file and has to translate them the same
    // way: a settings block with ID 1 is looked up as type unknown, ID 1002. The two switches must
    // change together, or the read pass passes such blocks over.
    switch (typeIndex)
    {
    case XJF_BLOCK_PARTATTRIBUTES:
        *pKeyType = XJF_BLOCK_UNKNOWN;
        break;
    case XJF_BLOCK_SETTINGS:
        *pKeyType = XJF_BLOCK_UNKNOWN;
        *pKeyID = 1002;
        break;
    case XJF_BLOCK_ITEMS:
        *pKeyType = XJF_BLOCK_UNKNOWN;
        *pKeyID = 1001;
        break;
    // Both property types are looked up under the one type, whichever of them the file names.
    case XJF_BLOCK_PROPERTIES_NEW:
        *pKeyType = XJF_BLOCK_PROPERTIES;
        break;
    default:
        break;
    }
}
} // namespace XJFParserImpl

// ---------------------------------------------------------------------------
// Construction

XJFParser::XJFParser(XJCorvexAPIInstance* pInstance, const XJString& fileName)
    : XJObject("XJFParser"), m_pInstance(nullptr), m_pInput(nullptr), m_pOutput(nullptr),
      m_bBinary(false), m_bUTF16(false), m_bByteSwap(false), m_pBlockDB(new (std::nothrow) XJFBlockDB),
      m_bLineStale(false), m_iLineLength(0), m_iLineCounter(0), m_bPushBack(false), m_iBytesRead(0),
      m_bParsed(false), m_iFileVersion(0), m_bQuickScan(true), m_bBufferMode(false),
      m_iBufferPos(0), m_iSectionSizeWord(-1), m_iBufferDirection(kBufferIdle),
      m_bCompressed(false), m_iBufferUsed(0), m_inputSize(0), m_bSectionOnFile(false),
      m_sectionStart(0), m_bDirectSection(false), m_directHeaderAt(0), m_iDirectHeaderBytes(0),
      m_directEnd(0), m_bOutputAppends(false)
{
    m_line[0] = '\0';
    // Reset empties the input file name, so the name is assigned after it. The line buffer is
    // terminated before that, so it holds a proper empty string from the start.
    Reset();
    m_pInstance = pInstance;
    m_sInputFileName = fileName;
}

XJFParser::~XJFParser()
{
    // An output file still open at this point is closed without a commit. Whoever wants to keep it
    // has to call CloseOutputFile first.
    Reset();
    delete m_pBlockDB;
}

// Returns the parser to the state without a file: blocks, both streams, section state and input
// name go. The engine instance and the output file name stay.
void XJFParser::Reset()
{
    if (m_pBlockDB)
        m_pBlockDB->Clear();
    CloseInput();
    DiscardOutputFile();
    m_sInputFileName = "";
    m_bLineUnended = false;
    m_iUnendedLine = 0;
    // Refers to a block of the database that was just cleared, so it must not be used past this
    // point.
    m_pLastParsedBlock = nullptr;
    m_bPushBack = false;
    m_bParsed = false;
    // With a quick scan ParseFile stops after building the database and leaves the references
    // between blocks unresolved.
    m_bQuickScan = true;
    m_iLineCounter = 0;
    m_iBytesRead = 0;
    m_bCompressed = false;
    m_bBinary = false;
    m_bUTF16 = false;
    m_bByteSwap = false;
    m_bBufferMode = false;
    m_iBufferPos = 0;
    m_iBufferDirection = kBufferIdle;
    m_iBufferUsed = 0;
    m_bSectionOnFile = false;
    m_bDirectSection = false;
    m_buffer.Free();
    m_pSkipChunk.reset();
}

bool XJFParser::OpenInput(const XJString& fileName)
{
    CloseInput();
    if (fileName.IsEmpty())
        return false;
    m_pInput = std::fopen(~fileName, "rb");
    if (!m_pInput)
        return false;
    // The buffer has to be set before the first read or seek on the stream.
    std::setvbuf(m_pInput, nullptr, _IOFBF, XJFParserImpl::kStreamBuffer);
    struct stat info;
    // GetInputRemaining and the progress display work from this size. If it cannot be found out it
    // is 0, and then StartReadDataBlock refuses every section that has data.
    m_inputSize = fstat(fileno(m_pInput), &info) == 0 ? static_cast<int64_t>(info.st_size) : 0;
    // Line numbers begin anew with each opening, so the parse pass and the read pass name the same
    // line by the same number.
    m_iLineCounter = 0;
    m_bPushBack = false;
    m_bLineUnended = false;
    m_iUnendedLine = 0;
    // A section left open by a failed block belongs to the old stream.
    m_bBufferMode = false;
    m_bSectionOnFile = false;
    m_iBufferUsed = 0;
    m_iBufferPos = 0;
    m_iBufferDirection = kBufferIdle;
    return true;
}

void XJFParser::CloseInput()
{
    if (m_pInput)
    {
        std::fclose(m_pInput);
        m_pInput = nullptr;
    }
    m_inputSize = 0;
}

// Answers 0 also when the position is unknown or lies past the end, where a seek may have put it.
// A size taken from the file then cannot pass as fitting.
int64_t XJFParser::GetInputRemaining()
{
    if (!m_pInput)
        return 0;
    const int64_t position = ftello(m_pInput);
    if (position < 0 || position > m_inputSize)
        return 0;
    return m_inputSize - position;
}

// ---------------------------------------------------------------------------
// Header

bool XJFParser::IsKnownDatabaseType(const XJString& fileName)
{
    // Works on a stream of its own and touches no parser state, so it leaves an open input alone.
    if (fileName.IsEmpty())
        return false;
    FILE* pFile = std::fopen(~fileName, "rb");
    if (!pFile)
        return false;
    unsigned char bytes[XJFParserImpl::kSniffBytes];
    const int n = static_cast<int>(std::fread(bytes, 1, sizeof(bytes), pFile));
    bool utf16 = false;
    bool known = false;
    if (XJFParserImpl::DecideBinary(bytes, n, &utf16))
    {
        // Six words are taken though three are compared, so a binary file of less than 24 bytes is
        // not recognized.
        if (n >= 24)
        {
            int32_t words[6];
            std::memcpy(words, bytes, sizeof(words));
            // When the first word does not match as it stands, the words are turned round and
            // compared again. Files from machines of the other byte order are recognized this way.
            if (words[0] != XJF_BINARY_MAGIC_1)
                XJFParserImpl::SwapWordsInPlace(words, 6);
            known = words[0] == XJF_BINARY_MAGIC_1 && words[1] == XJF_BINARY_MAGIC_2 &&
                    words[2] == XJF_BINARY_MAGIC_3;
        }
    }
    else
    {
        // The first line as fgets(line, 1023) would give it, taken from the
        // bytes already read: no second pass over the file.
        char line[1024];
        // fgets with a size of 1023 stores at most 1022 characters, plus the terminating zero. A
        // line feed found within them is kept, as fgets keeps it.
        size_t length = std::min<size_t>(static_cast<size_t>(n), 1022);
        const void* pFeed = std::memchr(bytes, '\n', length);
        if (pFeed)
            length = static_cast<size_t>(static_cast<const unsigned char*>(pFeed) - bytes) + 1;
        std::memcpy(line, bytes, length);
        line[length] = '\0';
        // The mark may stand anywhere in the first line here. CheckFileHeader is stricter and
        // wants the line to begin with it.
        known = std::strstr(line, "*XJF-") != nullptr;
    }
    std::fclose(pFile);
    return known;
}

bool XJFParser::DetectForm()
{
    unsigned char bytes[XJFParserImpl::kSniffBytes];
    // The bytes are only looked at: the second rewind puts the stream back at the start, where
    // CheckFileHeader reads the header.
    std::rewind(m_pInput);
    const int n = static_cast<int>(std::fread(bytes, 1, sizeof(bytes), m_pInput));
    std::rewind(m_pInput);
    m_bBinary = XJFParserImpl::DecideBinary(bytes, n, &m_bUTF16);
    m_bByteSwap = false;
    if (m_bBinary && n >= 4)
    {
        uint32_t first;
        std::memcpy(&first, bytes, 4);
        // A file of the other byte order holds the first magic word reversed. When the word
        // matches neither way round the flag stays false, and the comparison in CheckFileHeader
        // turns the file down.
        m_bByteSwap = static_cast<int32_t>(XJFParserImpl::Swap4(first)) == XJF_BINARY_MAGIC_1;
    }
    return true;
}

bool XJFParser::CheckFileHeader()
{
    if (!m_pInput)
        return SetError(XJ_ERROR_LOCATION("XJFParser::CheckFileHeader"), kErrFileNotOpen);
    DetectForm();
    // Cleared for files without a header extension; ReadHeaderExtension sets it again from the
    // flag in the file. A value left from an earlier file would make raw sections be read as
    // packed ones.
    m_bCompressed = false;
    m_iLineCounter = 0;
    m_bPushBack = false;
    if (m_bBinary)
    {
        // DetectForm has run by now, so ReadOneInt already swaps where needed and the words can be
        // compared as they are.
        const int a = ReadOneInt();
        const int b = ReadOneInt();
        const int c = ReadOneInt();
        if (HasError())
            return false;
        // No error is set here. ParseFile, ReadFile, DumpInto and AppendFile add their own message
        // about the header when this method answers false.
        if (a != XJF_BINARY_MAGIC_1 || b != XJF_BINARY_MAGIC_2 || c != XJF_BINARY_MAGIC_3)
            return false;
        m_iFileVersion = ReadOneInt();
        if (HasError())
            return false;
        // A newer version may lay out its extension differently.
        if (m_iFileVersion >= 3)
            return SetError(XJ_ERROR_LOCATION("XJFParser::CheckFileHeader"), kErrXJFNewerVersion);
        // Version 1 goes straight on to the first block; version 2 puts the extension in between.
        // After this call the stream stands at the first block in either case.
        if (m_iFileVersion > 1 && !ReadHeaderExtension())
            return false;
        return true;
    }

    SetCurrentLine("", 0);
    XJString line = ReadLine();
    // "*XJF-1.00" is split at index 4 into "*XJF" and the number 1.00. The fraction is dropped, so
    // 2.5 counts as version 2 and passes, while 3.00 is refused.
    const int dash = line.Find('-');
    if (dash < 0 || line.Left(dash) != "*XJF")
        return SetError(XJ_ERROR_LOCATION("XJFParser::CheckFileHeader"), kErrXJFBadHeader);
    m_iFileVersion = XJFParserImpl::VersionFromFloat(line.Mid(dash + 1).ToFloat(0.0f));
    if (m_iFileVersion >= 3)
        return SetError(XJ_ERROR_LOCATION("XJFParser::CheckFileHeader"), kErrXJFNewerVersion);
    return true;
}

bool XJFParser::ReadHeaderExtension()
{
    const int extensionSize = ReadOneInt();
    const int flag = ReadOneInt();
    if (HasError())
        return false;
    m_bCompressed = flag != 0;
    // The size counts the bytes behind the size word, the four of the flag included. An extension
    // of 12 bytes leaves 8 to pass over, so that the next read begins at the first block.
    if (extensionSize > 4 && !SkipBytes(static_cast<int64_t>(extensionSize) - 4))
        return SetError(XJ_ERROR_LOCATION("XJFParser::ReadHeaderExtension"), kErrFileRead);
    return true;
}

bool XJFParser::WriteHeaderExtension()
{
    // The size word does not count itself: the flag behind it is the whole extension, 4 bytes.
    // ReadHeaderExtension relies on the same count.
    WriteInt(4);
    WriteInt(m_bCompressed ? 1 : 0);
    return !HasError();
}

bool XJFParser::SkipEmbeddedFileHeader(int firstWord)
{
    if (firstWord != XJF_BINARY_MAGIC_1)
        return false;
    // The caller has already taken the first magic word off the stream. What remains of the fixed
    // part is two more magic words and the version.
    ReadOneInt();
    ReadOneInt();
    ReadOneInt();
    if (HasError())
        return false;
    if (m_iFileVersion > 1)
    {
        const int extensionSize = ReadOneInt();
        if (HasError())
            return false;
        SkipBytes(extensionSize);
    }
    return true;
}

bool XJFParser::SkipFileHeader()
{
    // Uses the form and version found by an earlier CheckFileHeader; it does not examine the file
    // itself.
    if (!m_bBinary)
    {
        ReadLine();
        return true;
    }
    for (int i = 0; i < 4; ++i)
        ReadOneInt();
    if (m_iFileVersion > 1)
        SkipBytes(ReadOneInt());
    return true;
}

// ---------------------------------------------------------------------------
// Lines

XJString XJFParser::ReadLine()
{
    int length = 0;
    const char* pText = ReadLineView(&length);
    XJString line;
    line.Set(pText, length);
    return line;
}

// Answers a pointer into m_line, which the next line read overwrites. Comment lines (!, # or ;)
// and blank lines are passed over but counted, so line numbers match the file as an editor shows
// it as long as no line exceeds the buffer.
const char* XJFParser::ReadLineView(int* pLength)
{
    // A pushed-back line still lies in m_line with its length. Clearing the flag is enough to hand
    // it out again, and it is not counted a second time.
    if (m_bPushBack)
    {
        m_bPushBack = false;
    }
    else if (m_pInput)
    {
        for (;;)
        {
            if (!std::fgets(m_line, sizeof(m_line), m_pInput))
            {
                // Blank lines are skipped, so at this point an empty line tells callers that
                // nothing more could be read. FindNextTextBlock asks feof whether that was the end
                // of the file or an error.
                SetCurrentLine("", 0);
                break;
            }
            // A line longer than the buffer arrives in pieces, and each piece counts as one line.
            // SkipDataLines cuts and counts the same way, so the numbers agree.
            ++m_iLineCounter;
            // fgets stops after a line end; the end of the file before one
            // leaves the line without it.
            m_bLineUnended = std::feof(m_pInput) != 0;
            // Its number as the first walk through the file counts it.
            if (m_bLineUnended && m_iUnendedLine == 0)
                m_iUnendedLine = m_iLineCounter;
            const char first = m_line[0];
            if (first == '!' || first == '#' || first == ';' || XJFParserImpl::IsBlankText(m_line))
                continue;
            // A zero byte ends the line, as it ends the string made of it.
            m_iLineLength = static_cast<int>(std::strlen(m_line));
            m_bLineStale = true;
            break;
        }
    }
    if (pLength)
        *pLength = m_iLineLength;
    return m_line;
}

// Passes up to maxLines data lines in large chunks, without a string for each, and answers how
// many it passed. It stops before a line that begins with * or %. Comment and blank lines are
// passed without counting towards the limit, those behind the last data line too. With limit 2,
// the lines "1", "# x", "2", "3" give 2, and the stream is left at "3". An answer of 0 does not
// prove that no data follows: it also comes back when the chunk cannot be allocated.
int64_t XJFParser::SkipDataLines(int64_t maxLines)
{
    // A pushed-back line is left to ReadLine.
    if (m_bPushBack || !m_pInput || m_bBinary || maxLines <= 0)
        return 0;
    const int64_t start = ftello(m_pInput);
    if (start < 0)
        return 0;
    // Pieces are cut exactly where fgets would cut them: at a line feed or
    // after XJF_LINE_PIECE bytes, zero bytes included.
    const size_t kPiece = XJF_LINE_PIECE;
    const size_t kChunk = XJFParserImpl::kSkipChunk;
    if (!m_pSkipChunk)
        m_pSkipChunk.reset(new (std::nothrow) char[kChunk]);
    char* const pChunk = m_pSkipChunk.get();
    if (!pChunk)
        return 0;
    // Most blocks are short: the first read is small, later ones grow.
    size_t fill = 4 * kPiece;
    // File offset of the first byte in the chunk. have is the number of valid bytes and at the
    // index of the next piece, so that piece lies at chunkStart + at in the file.
    int64_t chunkStart = start;
    size_t have = 0;
    size_t at = 0;
    bool atEnd = false;
    int64_t passed = 0;
    for (;;)
    {
        // Refilled as soon as less than one whole piece is left. Otherwise a line could be cut at
        // the end of the chunk, where fgets would have read on.
        if (have - at < kPiece && !atEnd)
        {
            // Keep the unscanned tail and fill up behind it.
            std::memmove(pChunk, pChunk + at, have - at);
            chunkStart += static_cast<int64_t>(at);
            have -= at;
            at = 0;
            const size_t target = std::min(kChunk, have + fill);
            // The amounts read grow from 4 pieces to 8, 16 and so on, up to the size of the chunk.
            // A short block therefore does not cost a full chunk of reading.
            fill = std::min(kChunk, 2 * fill);
            while (have < target && !atEnd)
            {
                const size_t got = std::fread(pChunk + have, 1, target - have, m_pInput);
                have += got;
                if (got == 0)
                    atEnd = true;
            }
        }
        if (at >= have)
            break;
        const char* pPiece = pChunk + at;
        const size_t window = std::min(have - at, kPiece);
        const char* pFeed = static_cast<const char*>(std::memchr(pPiece, '\n', window));
        // The line feed belongs to the piece. Without one in reach, the piece is the whole window,
        // and the rest of the line becomes the next piece.
        const size_t length = pFeed ? static_cast<size_t>(pFeed - pPiece) + 1 : window;
        // Notes a last line without a line end, as ReadLineView does. The counter moves on only
        // further down, hence the + 1.
        if (!pFeed && atEnd && at + length == have && m_iUnendedLine == 0)
            m_iUnendedLine = m_iLineCounter + 1;
        const char first = pPiece[0];
        // A zero byte in front makes the line an empty string to ReadLineView, which skips it as
        // blank; it must be skipped here too.
        bool skipped = first == '!' || first == '#' || first == ';' || first == '\0';
        if (!skipped)
        {
            // Blank as ReadLine judges it: up to the first zero byte.
            skipped = true;
            for (size_t k = 0; k < length && pPiece[k] != '\0' && skipped; ++k)
            {
                const char c = pPiece[k];
                skipped = c == ' ' || c == '\t' || c == '\r' || c == '\n';
            }
        }
        // Tested before the line is counted or passed, so the line that stops the walk is left
        // whole for ReadLine, and the counter still stands at the line before it.
        if (!skipped && (first == '*' || first == '%' || passed == maxLines))
            break;
        ++m_iLineCounter;
        if (!skipped)
            ++passed;
        at += length;
    }
    // The stream goes on with the line that stopped the walk.
    fseeko(m_pInput, chunkStart + static_cast<int64_t>(at), SEEK_SET);
    return passed;
}

void XJFParser::SetCurrentLine(const char* pText, int length)
{
    // m_line may be passed in itself, and memcpy must not copy a buffer onto itself. Other text is
    // cut to XJF_LINE_PIECE characters so that it fits with its terminating zero.
    if (pText != m_line)
    {
        length = std::min(length, static_cast<int>(XJF_LINE_PIECE));
        std::memcpy(m_line, pText, static_cast<size_t>(length));
        m_line[length] = '\0';
    }
    m_iLineLength = length;
    m_bLineStale = true;
    m_bLineUnended = false;
}

const XJString& XJFParser::GetCurrentLine() const
{
    // The string is built only when somebody asks for it. Reading a line just marks it stale,
    // which saves building a string for each data line.
    if (m_bLineStale)
    {
        m_sCurrentLine.Set(m_line, m_iLineLength);
        m_bLineStale = false;
    }
    return m_sCurrentLine;
}

// Without an output file the answer is false but no error is set; a failed write sets
// kErrFileWrite. The other text writers behave the same.
bool XJFParser::WriteText(const XJString& text)
{
    if (!m_pOutput)
        return false;
    const int n = text.GetLength();
    if (n > 0 && std::fwrite(~text, 1, static_cast<size_t>(n), m_pOutput) != static_cast<size_t>(n))
        return SetError(XJ_ERROR_LOCATION("XJFParser::WriteText"), kErrFileWrite);
    return true;
}

bool XJFParser::WriteLine(const XJString& text)
{
    if (!m_pOutput)
        return false;
    if (!WriteText(text))
        return false;
    if (std::fputc('\n', m_pOutput) == EOF)
        return SetError(XJ_ERROR_LOCATION("XJFParser::WriteLine"), kErrFileWrite);
    return true;
}

bool XJFParser::WriteFormLine(const char* format, ...)
{
    if (!m_pOutput)
        return false;
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    return WriteLine(text);
}

bool XJFParser::WriteForm(const char* format, ...)
{
    if (!m_pOutput)
        return false;
    va_list args;
    va_start(args, format);
    const XJString text = XJString::FormatV(format, args);
    va_end(args);
    return WriteText(text);
}

// ---------------------------------------------------------------------------
// Positions

bool XJFParser::GetFilePosition(XJFFilePosition* pPosition)
{
    if (!m_pInput || !pPosition)
        return false;
    *pPosition = ftello(m_pInput);
    return *pPosition >= 0;
}

// Answers 0 for success and 1 for failure, the other way round from the bool methods nearby.
int XJFParser::SetFilePosition(const XJFFilePosition& position)
{
    // In text form a pushed-back line belongs to the old position and would come out ahead of the
    // first line at the new one.
    if (!m_bBinary)
        m_bPushBack = false;
    if (!m_pInput || position < 0)
        return 1;
    return fseeko(m_pInput, position, SEEK_SET) == 0 ? 0 : 1;
}

XJString XJFParser::GetPositionText()
{
    if (m_bBinary)
    {
        const int64_t position = m_pInput ? ftello(m_pInput) : 0;
        return XJString::Format("Filepos: %d", static_cast<int>(position));
    }
    return XJString::Format("\nLine: %d\nContents: %s", m_iLineCounter, m_line);
}

void XJFParser::PostWarning(const XJString& text, const XJString& title)
{
    if (!m_pInstance)
        return;
    const char* heading = title.IsEmpty() ? "Warning!" : ~title;
    XJFParserImpl::PostToHost(m_pInstance, true, XJString::Format("%s : %s", heading, ~text));
}

void XJFParser::PostInfo(const XJString& text, const XJString& title)
{
    if (!m_pInstance)
        return;
    const char* heading = title.IsEmpty() ? "Info" : ~title;
    XJFParserImpl::PostToHost(m_pInstance, false, XJString::Format("%s : %s", heading, ~text));
}

// ---------------------------------------------------------------------------
// Binary values

bool XJFParser::ReadFour(void* pOut, bool* pEof, const char* method)
{
    if (m_bBufferMode)
    {
        // The end of a section is not the end of the file: reading past it is an error, and the
        // flag stays false.
        if (pEof)
            *pEof = false;
        if (!ReadSection(pOut, 4, method))
            return false;
        m_iBytesRead += 4;
        return true;
    }
    if (!m_pInput)
        return SetError(XJ_ERROR_LOCATION(method), kErrFileNotOpen);
    if (std::fread(pOut, 1, 4, m_pInput) != 4)
    {
        // A caller that passes pEof takes the end of the file as a normal outcome: the answer is
        // false, but no error is set. Without pEof the same end is a read error. After a
        // successful read from the stream the flag is not written, so callers set it to false
        // beforehand.
        if (pEof && std::feof(m_pInput))
        {
            *pEof = true;
            return false;
        }
        if (pEof)
            *pEof = false;
        return SetError(XJ_ERROR_LOCATION(method), kErrFileRead);
    }
    m_iBytesRead += 4;
    return true;
}

bool XJFParser::ReadSection(void* pOut, int count, const char* method)
{
    // Compares with what is left instead of adding count to the position, as that sum could
    // overflow an int.
    if (m_iBufferPos < 0 || count < 0 || m_iBufferUsed - m_iBufferPos < count)
        return SetError(XJ_ERROR_LOCATION(method), kErrFileRead);
    // For a section left on the file, the stream stands at m_sectionStart + m_iBufferPos. Whatever
    // moves one has to move the other, or later reads take the wrong bytes.
    if (m_bSectionOnFile)
    {
        if (!m_pInput ||
            std::fread(pOut, 1, static_cast<size_t>(count), m_pInput) != static_cast<size_t>(count))
            return SetError(XJ_ERROR_LOCATION(method), kErrFileRead);
    }
    else
    {
        std::memcpy(pOut, m_buffer.GetData() + m_iBufferPos, static_cast<size_t>(count));
    }
    m_iBufferPos += count;
    return true;
}

// Answers 0 on failure as well, which is also a valid value. Callers that care look at pEof or
// HasError afterwards.
int XJFParser::ReadOneInt(bool* pEof)
{
    uint32_t w;
    if (!ReadFour(&w, pEof, "XJFParser::ReadOneInt"))
        return 0;
    if (m_bByteSwap)
        w = XJFParserImpl::Swap4(w);
    int32_t value;
    std::memcpy(&value, &w, 4);
    return value;
}

float XJFParser::ReadOneFloat(bool* pEof)
{
    uint32_t w;
    if (!ReadFour(&w, pEof, "XJFParser::ReadOneFloat"))
        return 0.0f;
    if (m_bByteSwap)
        w = XJFParserImpl::Swap4(w);
    float value;
    std::memcpy(&value, &w, 4);
    return value;
}

bool XJFParser::ReadOneVector(XJVector& v)
{
    float xyz[3];
    const XJFRecordField field = {xyz, 3};
    if (!ReadRecords(1, &field, 1))
        return false;
    v.Set(xyz[0], xyz[1], xyz[2]);
    return true;
}

bool XJFParser::ReadC80(char* pBuffer80)
{
    return ReadBytes(pBuffer80, 80);
}

XJString XJFParser::ReadC80AsString(bool* pEof)
{
    char text[81];
    // The stream branch does its own reading because ReadBytes cannot report the end of the file
    // through pEof.
    if (m_bBufferMode)
    {
        if (!ReadBytes(text, 80))
        {
            if (pEof)
                *pEof = false;
            return XJString("");
        }
    }
    else
    {
        if (!m_pInput)
        {
            SetError(XJ_ERROR_LOCATION("XJFParser::ReadC80AsString"), kErrFileNotOpen);
            return XJString("");
        }
        if (std::fread(text, 1, 80, m_pInput) != 80)
        {
            if (pEof && std::feof(m_pInput))
            {
                *pEof = true;
                return XJString("");
            }
            if (pEof)
                *pEof = false;
            SetError(XJ_ERROR_LOCATION("XJFParser::ReadC80AsString"), kErrFileRead);
            return XJString("");
        }
        m_iBytesRead += 80;
    }
    // The field in the file need not contain a zero byte when its text fills all 80 characters, so
    // one is placed behind it. Shorter text ends at its first zero.
    text[80] = '\0';
    return XJString(text);
}

// Hands the bytes on as they are in the file, without swapping, which is what text fields need. A
// count of 0 succeeds without an open file.
bool XJFParser::ReadBytes(void* pBuffer, int count)
{
    if (!pBuffer || count < 0)
        return false;
    if (count == 0)
        return true;
    if (m_bBufferMode)
    {
        if (!ReadSection(pBuffer, count, "XJFParser::ReadBytes"))
            return false;
    }
    else
    {
        if (!m_pInput)
            return SetError(XJ_ERROR_LOCATION("XJFParser::ReadBytes"), kErrFileNotOpen);
        if (std::fread(pBuffer, 1, static_cast<size_t>(count), m_pInput) !=
            static_cast<size_t>(count))
            return SetError(XJ_ERROR_LOCATION("XJFParser::ReadBytes"), kErrFileRead);
    }
    // Added as unsigned values so that the counter wraps round once the sum passes the range of an
    // int; signed overflow would be undefined.
    m_iBytesRead =
        static_cast<int>(static_cast<uint32_t>(m_iBytesRead) + static_cast<uint32_t>(count));
    return true;
}

bool XJFParser::SkipBytes(int64_t count)
{
    // Zero and negative counts succeed without moving anything, so a size computed from odd header
    // values cannot take the stream backwards.
    if (count <= 0)
        return true;
    if (m_bBufferMode)
    {
        // A skip inside a section may not leave it. Outside a section the stream can be moved past
        // the end of the file without an error here, and the next read then fails.
        if (m_iBufferUsed - m_iBufferPos < count)
            return SetError(XJ_ERROR_LOCATION("XJFParser::SkipBytes"), kErrFileRead);
        if (m_bSectionOnFile && (!m_pInput || !XJFParserImpl::SkipForward(m_pInput, count)))
            return SetError(XJ_ERROR_LOCATION("XJFParser::SkipBytes"), kErrFileRead);
        m_iBufferPos += static_cast<int>(count);
        return true;
    }
    if (!m_pInput)
        return false;
    return XJFParserImpl::SkipForward(m_pInput, count);
}

// Reads count interleaved records and deals their fields out to separate arrays. For nodes with an
// ID (1 word) and a position (3 words) a record is 16 bytes, so 1000 nodes take 16000 bytes and
// fill one array of 1000 ints and one of 3000 floats. Each array needs room for count times its
// field's words. A field without an array is read and dropped.
bool XJFParser::ReadRecords(int64_t count, const XJFRecordField* pFields, int numFields)
{
    if (count < 0 || !pFields || numFields < 1)
        return false;
    int64_t words = 0;
    for (int f = 0; f < numFields; ++f)
    {
        if (pFields[f].words < 0)
            return false;
        words += pFields[f].words;
    }
    if (count == 0 || words == 0)
        return true;
    const int64_t recordBytes = words * 4;
    // Tested by division before the multiplication below, which could overflow for a count taken
    // from a damaged file.
    if (count > INT64_MAX / recordBytes)
        return SetError(XJ_ERROR_LOCATION("XJFParser::ReadRecords"), kErrFileRead);
    const int64_t total = count * recordBytes;

    // Tested before a byte is moved, so a section that is too short leaves the arrays untouched.
    // It also makes sure that total fits the int it is cast to further down.
    if (m_bBufferMode &&
        (m_iBufferPos < 0 || total > static_cast<int64_t>(m_iBufferUsed - m_iBufferPos)))
        return SetError(XJ_ERROR_LOCATION("XJFParser::ReadRecords"), kErrFileRead,
                        "Read beyond the end of a data section");
    if (m_bBufferMode && !m_bSectionOnFile)
    {
        const uint8_t* pSource = m_buffer.GetData() + m_iBufferPos;
        if (numFields == 1)
        {
            if (pFields[0].pData)
                std::memcpy(pFields[0].pData, pSource, static_cast<size_t>(total));
        }
        else
        {
            XJFParserImpl::ScatterRecords(pSource, 0, count, pFields, numFields);
        }
        m_iBufferPos += static_cast<int>(total);
    }
    else
    {
        if (!m_pInput)
            return SetError(XJ_ERROR_LOCATION("XJFParser::ReadRecords"), kErrFileNotOpen);
        // A single field fills its array straight from the file. Several fields, or one without an
        // array, go through a chunk and are sorted out from there.
        if (numFields == 1 && pFields[0].pData)
        {
            if (std::fread(pFields[0].pData, 1, static_cast<size_t>(total), m_pInput) !=
                static_cast<size_t>(total))
                return SetError(XJ_ERROR_LOCATION("XJFParser::ReadRecords"), kErrFileRead);
        }
        else
        {
            // With records of 16 bytes a chunk holds 4096 of them. A record wider than a whole
            // chunk still gets room for one.
            const int64_t chunkRecords =
                std::max<int64_t>(1, XJFParserImpl::kChunkBytes / recordBytes);
            std::unique_ptr<uint8_t[]> chunk(
                new (std::nothrow) uint8_t[static_cast<size_t>(chunkRecords * recordBytes)]);
            if (!chunk)
                return SetAllocError(XJ_ERROR_LOCATION("XJFParser::ReadRecords"));
            for (int64_t done = 0; done < count;)
            {
                const int64_t n = std::min(chunkRecords, count - done);
                if (std::fread(chunk.get(), 1, static_cast<size_t>(n * recordBytes), m_pInput) !=
                    static_cast<size_t>(n * recordBytes))
                    return SetError(XJ_ERROR_LOCATION("XJFParser::ReadRecords"), kErrFileRead);
                // done is the place of the chunk's first record in the arrays, while the chunk
                // itself is filled from its beginning each time.
                XJFParserImpl::ScatterRecords(chunk.get(), done, n, pFields, numFields);
                done += n;
            }
        }
        // Only a section left on the file gets here in buffer mode. The read above moved the
        // stream, so the section position follows.
        if (m_bBufferMode)
            m_iBufferPos += static_cast<int>(total);
    }
    // Swapped once the values are in their arrays, where each field is one run of words. All
    // fields count as four-byte values here, so text has to be read with ReadBytes.
    if (m_bByteSwap)
    {
        for (int f = 0; f < numFields; ++f)
        {
            if (pFields[f].pData)
                XJFParserImpl::SwapWordsInPlace(pFields[f].pData, count * pFields[f].words);
        }
    }
    m_iBytesRead =
        static_cast<int>(static_cast<uint32_t>(m_iBytesRead) + static_cast<uint32_t>(total));
    return true;
}

// ---------------------------------------------------------------------------
// Binary writers

bool XJFParser::EnsureWriteRoom(int64_t count)
{
    // Summed in 64 bits, as positions in a section are ints. A section that would pass INT_MAX
    // bytes is refused as an allocation error.
    const int64_t needed = static_cast<int64_t>(m_iBufferPos) + count;
    if (needed > INT_MAX)
        return SetAllocError(XJ_ERROR_LOCATION("XJFParser::EnsureWriteRoom"));
    if (needed <= m_buffer.GetNumAllocated())
        return true;
    // Blocks size their section exactly; growth only covers a writer that
    // miscounted, so it may be generous.
    const int64_t doubled = static_cast<int64_t>(m_buffer.GetNumAllocated()) * 2;
    // With 1000 bytes allocated, a need of 1100 gives 2000 and a need of 5000 gives 5000.
    const int64_t capacity = std::min<int64_t>(INT_MAX, std::max(needed, doubled));
    if (!m_buffer.Resize(static_cast<int>(capacity), -1, false))
        return SetAllocError(XJ_ERROR_LOCATION("XJFParser::EnsureWriteRoom"));
    return true;
}

// Sends bytes to the section buffer in buffer mode and to the output stream otherwise. Here a
// missing output file counts as a write error, other than in the text writers, which just answer
// false.
bool XJFParser::WriteRaw(const void* pData, size_t count, const char* method)
{
    if (count == 0)
        return true;
    if (m_bBufferMode)
    {
        if (!EnsureWriteRoom(static_cast<int64_t>(count)))
            return false;
        std::memcpy(m_buffer.GetData() + m_iBufferPos, pData, count);
        m_iBufferPos += static_cast<int>(count);
        // The used size marks the furthest byte written, and it is what FinishWriteDataBlock takes
        // as the size of the section.
        if (m_iBufferPos > m_iBufferUsed)
            m_iBufferUsed = m_iBufferPos;
        return true;
    }
    if (!m_pOutput || std::fwrite(pData, 1, count, m_pOutput) != count)
        return SetError(XJ_ERROR_LOCATION(method), kErrFileWrite);
    return true;
}

// Values are written in the byte order of the machine. A reader finds out from the first magic
// word whether it has to swap them.
bool XJFParser::WriteInt(int value)
{
    return WriteRaw(&value, 4, "XJFParser::WriteInt");
}

bool XJFParser::WriteFloat(float value)
{
    return WriteRaw(&value, 4, "XJFParser::WriteFloat");
}

bool XJFParser::WriteVector(const XJVector& v)
{
    return WriteFloat(v.x) && WriteFloat(v.y) && WriteFloat(v.z);
}

// The field takes 80 bytes whatever the text: shorter text is filled up with zeros, longer text is
// cut. Text of 80 characters or more leaves no zero in the field, which is why ReadC80AsString
// adds one.
bool XJFParser::WriteC80(const XJString& text)
{
    char field[80];
    std::memset(field, 0, sizeof(field));
    const int n = std::min(80, text.GetLength());
    if (n > 0)
        std::memcpy(field, ~text, static_cast<size_t>(n));
    return WriteRaw(field, sizeof(field), "XJFParser::WriteC80");
}

bool XJFParser::WriteBytes(const void* pData, int count)
{
    if (count <= 0)
        return true;
    if (!pData)
        return false;
    return WriteRaw(pData, static_cast<size_t>(count), "XJFParser::WriteBytes");
}

// The counterpart of ReadRecords: takes one value group from each array in turn to form a record.
// Here each field needs an array, even one of no words.
bool XJFParser::WriteRecords(int64_t count, const XJFConstRecordField* pFields, int numFields)
{
    if (count < 0 || !pFields || numFields < 1)
        return false;
    int64_t words = 0;
    for (int f = 0; f < numFields; ++f)
    {
        if (pFields[f].words < 0 || !pFields[f].pData)
            return false;
        words += pFields[f].words;
    }
    if (count == 0 || words == 0)
        return true;
    const int64_t recordBytes = words * 4;
    if (count > INT64_MAX / recordBytes)
        return SetError(XJ_ERROR_LOCATION("XJFParser::WriteRecords"), kErrFileWrite);
    const int64_t total = count * recordBytes;
    // A field of no words (an ID column that is not there) takes no part:
    // one field left is a single block copy instead of a loop per record.
    int kept = -1;
    // Ends as the index of the one field that has words, or as -2 once there are several. Widths 0
    // and 3 give 1; widths 1 and 3 give 0 first and then -2.
    for (int f = 0; f < numFields; ++f)
        if (pFields[f].words > 0)
            kept = kept == -1 ? f : -2;
    if (kept >= 0)
        return WriteRaw(pFields[kept].pData, static_cast<size_t>(total), "XJFParser::WriteRecords");

    uint8_t* pTarget = nullptr;
    std::unique_ptr<uint8_t[]> chunk;
    // In buffer mode the records are put together in place in the section buffer, in a single
    // round. Otherwise they are gathered chunk by chunk and written out.
    int64_t chunkRecords = count;
    if (m_bBufferMode)
    {
        if (!EnsureWriteRoom(total))
            return false;
        // Taken after EnsureWriteRoom, because growing the buffer may move it.
        pTarget = m_buffer.GetData() + m_iBufferPos;
    }
    else
    {
        chunkRecords = std::max<int64_t>(1, XJFParserImpl::kChunkBytes / recordBytes);
        chunk.reset(new (std::nothrow) uint8_t[static_cast<size_t>(chunkRecords * recordBytes)]);
        if (!chunk)
            return SetAllocError(XJ_ERROR_LOCATION("XJFParser::WriteRecords"));
    }
    for (int64_t done = 0; done < count;)
    {
        const int64_t n = std::min(chunkRecords, count - done);
        // The chunk is filled from its start in each round, while the place in the section buffer
        // moves on with done.
        uint8_t* p = chunk ? chunk.get() : pTarget + done * recordBytes;
        for (int64_t i = done; i < done + n; ++i)
        {
            for (int f = 0; f < numFields; ++f)
            {
                const int w = pFields[f].words;
                XJFParserImpl::CopyWords(
                    p, static_cast<const uint8_t*>(pFields[f].pData) + i * w * 4, w);
                p += w * 4;
            }
        }
        if (chunk &&
            !WriteRaw(chunk.get(), static_cast<size_t>(n * recordBytes), "XJFParser::WriteRecords"))
            return false;
        done += n;
    }
    // The records were copied into the buffer without WriteRaw, so the position and the used size
    // are brought up to date here.
    if (m_bBufferMode)
    {
        m_iBufferPos += static_cast<int>(total);
        if (m_iBufferPos > m_iBufferUsed)
            m_iBufferUsed = m_iBufferPos;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Data sections

bool XJFParser::StartWriteDataBlock(int expectedSize, int headerBytes)
{
    // Text files have no data sections, so there is nothing to prepare.
    if (!m_bBinary)
        return true;
    m_bDirectSection = false;
    // A raw section goes out as it comes: gathering a large one first costs
    // a fresh buffer of its size, and touching that is slower than the write.
    if (!m_bCompressed && headerBytes >= 0 && m_pOutput && !m_bOutputAppends)
    {
        // The header record stands before the section but holds its size, which is known only at
        // the end. A gap is left for it and the values go out behind the gap. With the stream at
        // 1000 and a header of 16 bytes, the values start at 1016; 400 bytes of them end at 1416.
        // If the seek fails, the section is gathered in the buffer instead.
        const int64_t at = static_cast<int64_t>(ftello(m_pOutput));
        if (at >= 0 && fseeko(m_pOutput, static_cast<off_t>(at + headerBytes), SEEK_SET) == 0)
        {
            m_bDirectSection = true;
            m_directHeaderAt = at;
            m_iDirectHeaderBytes = headerBytes;
            // The values go straight to the stream, so buffer mode stays off although a section is
            // open; m_bDirectSection is what tells the closing methods about it.
            m_bBufferMode = false;
            m_iBufferDirection = kBufferWrite;
            m_iBufferPos = 0;
            m_iBufferUsed = 0;
            return true;
        }
    }
    m_bBufferMode = true;
    m_iBufferDirection = kBufferWrite;
    m_iBufferPos = 0;
    m_iBufferUsed = 0;
    // The expected size saves later growth. A wrong or missing one does no harm, as
    // EnsureWriteRoom enlarges the buffer when needed.
    if (expectedSize > 0 && m_buffer.GetNumAllocated() < expectedSize &&
        !m_buffer.SetSize(expectedSize, -1, false))
    {
        m_bBufferMode = false;
        m_iBufferDirection = kBufferIdle;
        return SetAllocError(XJ_ERROR_LOCATION("XJFParser::StartWriteDataBlock"));
    }
    return true;
}

bool XJFParser::FinishWriteDataBlock(int* pDataSize)
{
    // Buffer mode ends before the block writes its header record, so that the record reaches the
    // file and not the section. m_iBufferUsed keeps the size of the gathered bytes for
    // WriteDataBlock.
    m_bBufferMode = false;
    m_iBufferPos = 0;
    if (m_bDirectSection)
    {
        // Back to the gap, for the header record.
        const int64_t end = static_cast<int64_t>(ftello(m_pOutput));
        // Whatever lies between the gap and the end of the stream is the section: in a file with
        // the gap at 1000, a header of 16 bytes and the end at 1416, that is 400 bytes.
        const int64_t size = end - (m_directHeaderAt + m_iDirectHeaderBytes);
        if (end < 0 || size < 0 || size > INT_MAX ||
            fseeko(m_pOutput, static_cast<off_t>(m_directHeaderAt), SEEK_SET) != 0)
        {
            m_bDirectSection = false;
            return SetError(XJ_ERROR_LOCATION("XJFParser::FinishWriteDataBlock"), kErrFileWrite);
        }
        m_directEnd = end;
        if (pDataSize)
            *pDataSize = static_cast<int>(size);
        return true;
    }
    int dataSize = 0;
    const int n = m_iBufferUsed;
    if (!m_bBinary)
    {
        dataSize = 0;
    }
    else if (!m_bCompressed)
    {
        dataSize = n;
    }
    else if (n <= XJF_RAW_SECTION_LIMIT)
    {
        // In a compressed file a small section stays raw. The size word -1 says so to
        // StartReadDataBlock, and its four bytes count as part of the section.
        m_iSectionSizeWord = -1;
        dataSize = n + 4;
    }
    else
    {
        // The first try gets a tenth more room than the raw size. If bzip2 reports that this is
        // too little, the second gets four times the raw size: for 1000000 bytes about 1100000
        // first, then 4000000.
        unsigned int capacity = static_cast<unsigned int>(static_cast<float>(n) * 1.1f);
        std::unique_ptr<uint8_t[]> out(capacity ? new (std::nothrow) uint8_t[capacity] : nullptr);
        if (!out)
            return SetAllocError(XJ_ERROR_LOCATION("XJFParser::FinishWriteDataBlock"));
        unsigned int length = capacity;
        bool full = false;
        if (!XJBzip2Compress(out.get(), &length, m_buffer.GetData(), static_cast<unsigned int>(n),
                             &full))
        {
            if (!full)
                return SetError(XJ_ERROR_LOCATION("XJFParser::FinishWriteDataBlock"),
                                kErrFileWrite);
            capacity = static_cast<unsigned int>(
                std::min<uint64_t>(UINT_MAX, static_cast<uint64_t>(n) * 4));
            out.reset(new (std::nothrow) uint8_t[capacity]);
            if (!out)
                return SetAllocError(XJ_ERROR_LOCATION("XJFParser::FinishWriteDataBlock"));
            length = capacity;
            if (!XJBzip2Compress(out.get(), &length, m_buffer.GetData(),
                                 static_cast<unsigned int>(n), nullptr))
                return SetError(XJ_ERROR_LOCATION("XJFParser::FinishWriteDataBlock"),
                                kErrFileWrite);
        }
        // The size word adds four bytes, and the sum still has to fit an int.
        if (length > static_cast<unsigned int>(INT_MAX - 4))
            return SetError(XJ_ERROR_LOCATION("XJFParser::FinishWriteDataBlock"), kErrFileWrite);
        if (static_cast<int>(length) > m_buffer.GetNumAllocated() &&
            !m_buffer.SetSize(static_cast<int>(length), -1, false))
            return SetAllocError(XJ_ERROR_LOCATION("XJFParser::FinishWriteDataBlock"));
        // The packed bytes take the place of the values, since WriteDataBlock writes whatever the
        // buffer holds. The raw size goes into the size word, where the reader finds how much to
        // expect.
        std::memcpy(m_buffer.GetData(), out.get(), length);
        m_iBufferUsed = static_cast<int>(length);
        m_iSectionSizeWord = n;
        dataSize = static_cast<int>(length) + 4;
    }
    if (pDataSize)
        *pDataSize = dataSize;
    return true;
}

bool XJFParser::WriteDataBlock()
{
    if (!m_bBinary)
        return true;
    // The bytes below have to reach the file, not the section buffer they come from.
    m_bBufferMode = false;
    if (m_bDirectSection)
    {
        m_bDirectSection = false;
        m_iBufferDirection = kBufferIdle;
        // A header record of another size than announced would overwrite
        // the section or leave a hole before it.
        if (static_cast<int64_t>(ftello(m_pOutput)) != m_directHeaderAt + m_iDirectHeaderBytes ||
            fseeko(m_pOutput, static_cast<off_t>(m_directEnd), SEEK_SET) != 0)
            return SetError(XJ_ERROR_LOCATION("XJFParser::WriteDataBlock"), kErrFileWrite);
        return true;
    }
    // Every section of a compressed file begins with this word, the raw ones too.
    // FinishWriteDataBlock has already counted it in the data size that stands in the header
    // record.
    if (m_bCompressed && !WriteInt(m_iSectionSizeWord))
        return false;
    if (m_iBufferUsed > 0 && !WriteBytes(m_buffer.GetData(), m_iBufferUsed))
        return SetError(XJ_ERROR_LOCATION("XJFParser::WriteDataBlock"), kErrFileWrite);
    m_buffer.Free();
    m_iBufferUsed = 0;
    m_iBufferPos = 0;
    m_iBufferDirection = kBufferIdle;
    return true;
}

bool XJFParser::ExpandSection(const uint8_t* pSource, int sourceSize, int announcedSize)
{
    // Grown as the stream produces bytes: the announced size is only trusted
    // as an upper bound, so a forged size word costs no memory.
    const int64_t firstGuess = std::max<int64_t>(static_cast<int64_t>(sourceSize) * 16, 1 << 24);
    // Starts with 16 times the packed size or 16 MB, whichever is more, but not above the
    // announced size. A packed section of 2 MB that announces 100 MB begins with 32 MB and grows
    // to 64 and then 100 MB if the stream really produces that much.
    int capacity = static_cast<int>(std::min<int64_t>(announcedSize, firstGuess));
    if (capacity < 1)
        capacity = 1;
    if (m_buffer.GetNumAllocated() < capacity && !m_buffer.SetSize(capacity, -1, false))
        return SetAllocError(XJ_ERROR_LOCATION("XJFParser::StartReadDataBlock"));
    // The buffer may already be larger than asked for, and then all of it is used before it grows.
    // The announced size still limits the output.
    capacity = m_buffer.GetNumAllocated();

    bz_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK)
        return SetAllocError(XJ_ERROR_LOCATION("XJFParser::StartReadDataBlock"));
    stream.next_in = reinterpret_cast<char*>(const_cast<uint8_t*>(pSource));
    stream.avail_in = static_cast<unsigned int>(sourceSize);
    int64_t produced = 0;
    bool ok = false;
    bool allocFailed = false;
    char spare;
    for (;;)
    {
        // Worked out anew in each round, together with the output pointer, because growing the
        // buffer may move it.
        const int64_t room = std::min<int64_t>(capacity, announcedSize) - produced;
        const bool probing = room <= 0;
        // At the announced size one spare byte tells a finished stream from
        // one that holds more than it announced.
        stream.next_out = probing ? &spare : reinterpret_cast<char*>(m_buffer.GetData()) + produced;
        stream.avail_out = probing ? 1u : static_cast<unsigned int>(room);
        const unsigned int availBefore = stream.avail_out;
        const unsigned int inBefore = stream.avail_in;
        const int result = BZ2_bzDecompress(&stream);
        const unsigned int made = availBefore - stream.avail_out;
        // A byte came out beyond the announced size, so the section does not hold what it claims.
        // ok is still false, and the read fails.
        if (probing && made > 0)
            break;
        if (!probing)
            produced += made;
        if (result == BZ_STREAM_END)
        {
            // A stream that ends before the announced size is accepted. The size kept for the
            // section is what was really produced.
            ok = true;
            break;
        }
        if (result != BZ_OK)
            break;
        // Neither input nor output moved in this round, so another one would not move them either.
        // Without this test a damaged stream could keep the loop running for good.
        if (made == 0 && stream.avail_in == inBefore)
            break;
        // The output is full but the announced size is not reached: the buffer doubles, at most up
        // to that size, and the loop goes on where it stopped.
        if (stream.avail_out == 0 && !probing && produced >= capacity && capacity < announcedSize)
        {
            const int grown = static_cast<int>(
                std::min<int64_t>(announcedSize, static_cast<int64_t>(capacity) * 2));
            if (!m_buffer.Resize(grown, -1, false))
            {
                allocFailed = true;
                break;
            }
            capacity = grown;
        }
        else if (stream.avail_out > 0 && stream.avail_in == 0)
        {
            break; // the stream ends early
        }
    }
    // The library's own memory has to be released however the loop ended, which is why the loop
    // leaves with break and not with return.
    BZ2_bzDecompressEnd(&stream);
    if (allocFailed)
        return SetAllocError(XJ_ERROR_LOCATION("XJFParser::StartReadDataBlock"));
    if (!ok)
        return SetError(XJ_ERROR_LOCATION("XJFParser::StartReadDataBlock"), kErrFileRead,
                        "Error reading data section of a block into memory");
    m_iBufferUsed = static_cast<int>(produced);
    return true;
}

// Opens the section of dataSize bytes at the stream's position; the value readers then take from
// it until EndReadDataBlock. A packed section is expanded into the buffer, a raw one of 1 MB or
// more stays on the file, and a smaller raw one is read into the buffer. pValuesSize receives the
// size of the values, which for a packed section differs from its size in the file. In text form,
// or for an empty section, it succeeds without switching to buffer mode.
bool XJFParser::StartReadDataBlock(int dataSize, int* pValuesSize)
{
    if (pValuesSize)
        *pValuesSize = 0;
    if (!m_bBinary || dataSize <= 0)
        return true;
    const char* const kMessage = "Error reading data section of a block into memory";
    if (!m_pInput)
        return SetError(XJ_ERROR_LOCATION("XJFParser::StartReadDataBlock"), kErrFileNotOpen);
    // The size comes from the file. It is compared with what the file still holds before memory is
    // allocated for it.
    if (dataSize > GetInputRemaining())
        return SetError(XJ_ERROR_LOCATION("XJFParser::StartReadDataBlock"), kErrFileRead, "%s",
                        kMessage);
    // The size word is read from the stream itself, so buffer mode has to be off until the section
    // is ready.
    m_bBufferMode = false;
    m_bSectionOnFile = false;
    m_iBufferUsed = 0;
    m_iBufferPos = 0;
    int rawSize = dataSize;
    if (m_bCompressed)
    {
        if (dataSize < 4)
            return SetError(XJ_ERROR_LOCATION("XJFParser::StartReadDataBlock"), kErrFileRead, "%s",
                            kMessage);
        // Judged by this read alone, not by an error the parser held before.
        int sizeWord = 0;
        if (!ReadWords(&sizeWord, 1))
            return false;
        rawSize = dataSize - 4;
        // A negative word marks a raw section and is followed by the plain values: a data size of
        // 504 then means 500 bytes of them. Otherwise the word is the expanded size.
        if (sizeWord >= 0)
        {
            std::unique_ptr<uint8_t[]> packed(new (std::nothrow)
                                                  uint8_t[rawSize > 0 ? rawSize : 1]);
            if (!packed)
                return SetAllocError(XJ_ERROR_LOCATION("XJFParser::StartReadDataBlock"));
            if (rawSize > 0 && std::fread(packed.get(), 1, static_cast<size_t>(rawSize),
                                          m_pInput) != static_cast<size_t>(rawSize))
                return SetError(XJ_ERROR_LOCATION("XJFParser::StartReadDataBlock"), kErrFileRead,
                                "%s", kMessage);
            if (!ExpandSection(packed.get(), rawSize, sizeWord))
                return false;
            // ExpandSection has filled the buffer and set its used size already. The negative
            // value keeps both raw branches below from touching them.
            rawSize = -1;
        }
    }
    if (rawSize >= XJFParserImpl::kDirectSectionBytes)
    {
        // Nothing is read yet: the readers fetch the values from the file as they are asked for,
        // and EndReadDataBlock uses the start noted here to find the end of the section.
        m_bSectionOnFile = true;
        m_sectionStart = ftello(m_pInput);
        m_iBufferUsed = rawSize;
    }
    else if (rawSize > 0)
    {
        if (m_buffer.GetNumAllocated() < rawSize && !m_buffer.SetSize(rawSize, -1, false))
            return SetAllocError(XJ_ERROR_LOCATION("XJFParser::StartReadDataBlock"));
        if (std::fread(m_buffer.GetData(), 1, static_cast<size_t>(rawSize), m_pInput) !=
            static_cast<size_t>(rawSize))
            return SetError(XJ_ERROR_LOCATION("XJFParser::StartReadDataBlock"), kErrFileRead, "%s",
                            kMessage);
        m_iBufferUsed = rawSize;
    }
    if (pValuesSize)
        *pValuesSize = m_iBufferUsed;
    // Switched on only after every step has succeeded, so a section that failed to open leaves the
    // readers on the stream.
    m_bBufferMode = true;
    m_iBufferDirection = kBufferRead;
    m_iBufferPos = 0;
    return true;
}

// Closes what StartReadDataBlock opened and frees the buffer. Until this call, reads stay confined
// to the section and the next block cannot be reached.
void XJFParser::EndReadDataBlock()
{
    if (!m_bBinary)
        return;
    // Whatever the block left unread, the stream ends up after the section,
    // as it does when the section went through the buffer.
    if (m_bBufferMode && m_bSectionOnFile && m_pInput)
        fseeko(m_pInput, m_sectionStart + m_iBufferUsed, SEEK_SET);
    m_bSectionOnFile = false;
    m_bBufferMode = false;
    m_buffer.Free();
    m_iBufferUsed = 0;
    m_iBufferPos = 0;
    m_iBufferDirection = kBufferIdle;
}

// ---------------------------------------------------------------------------
// Parsing

bool XJFParser::ParseFile(XJProgress* pProgress)
{
    if (m_sInputFileName.IsEmpty())
        return SetError(XJ_ERROR_LOCATION("XJFParser::ParseFile"), kErrFileNotFound,
                        "XJF Parser: No file specified.");
    if (!OpenInput(m_sInputFileName))
        return SetError(XJ_ERROR_LOCATION("XJFParser::ParseFile"), kErrFileOpen,
                        "Error opening XJF file : %s", ~m_sInputFileName);
    if (!CheckFileHeader())
        return PushGeneralError(XJ_ERROR_LOCATION("XJFParser::ParseFile"),
                                "XJF File : \"%s\"has an error in the header.", ~m_sInputFileName);
    m_bParsed = ParseBlocks(pProgress);
    // Only the parse pass counts lines in chunks: no need to hold the
    // buffer while the file stays open.
    m_pSkipChunk.reset();
    if (!m_bParsed)
        return false;
    WarnIfCutShort();
    if (!CheckBlockIDs())
    {
        m_bParsed = false;
        return false;
    }
    // A quick scan ends with the database. The references can still be resolved later by calling
    // ResolveAllReferences.
    if (m_bQuickScan)
        return m_bParsed;
    // m_bParsed is already true here. ResolveAllReferences calls ParseFile when it is not, so the
    // flag keeps the two from calling each other without end.
    m_bParsed = ResolveAllReferences(pProgress);
    return m_bParsed;
}

void XJFParser::WarnIfCutShort()
{
    if (m_bBinary || m_iUnendedLine == 0)
        return;
    // Our writer ends every text file with a line end, so a file without
    // one was most likely cut, even where its last line reads whole: the
    // blocks after it are gone without a trace. Files other writers leave
    // so still open, with the warning. The block that holds the last line
    // tells a line cut short of its values, which is said more exactly.
    XJFBlock* pBlock = m_pLastParsedBlock;
    bool cut = false;
    if (pBlock && !pBlock->IsRead())
    {
        // Cleared first, so that a set flag after the failure below comes from this very read.
        m_bLineCut = false;
        if (!pBlock->ReadBlock())
        {
            cut = m_bLineCut;
            if (cut)
                PostWarning(XJString::Format("%s\nBlock Type: %s. ID: %d", ~CutShortText(),
                                             ~pBlock->GetKeyword(), pBlock->GetID()));
            // The read was only a test. Its errors are cleared on the block and on the parser, so
            // that a file which may be cut still opens, with a warning.
            pBlock->ClearError();
        }
        ClearError();
    }
    if (!cut)
        PostWarning(XJString::Format("File \"%s\" has no line end after its last line: the file "
                                     "may be cut short",
                                     ~m_sInputFileName));
}

XJString XJFParser::CutShortText() const
{
    return XJString::Format("The XJF file \"%s\" ends inside line %d: the file is incomplete, "
                            "and what it held after that line is missing.",
                            ~m_sInputFileName, m_iUnendedLine);
}

bool XJFParser::ParseBlocks(XJProgress* pProgress)
{
    m_pLastParsedBlock = nullptr;
    int typeIndex = XJF_BLOCK_UNKNOWN;
    int id = -1;
    bool eof = false;
    if (!FindNextBlock(&typeIndex, &id, &eof))
        return false;
    if (eof)
        return SetError(XJ_ERROR_LOCATION("XJFParser::ParseBlocks"), kErrXJFNoBlocks);
    const int64_t fileSize = m_inputSize;
    int lastPercent = -1;
    if (pProgress)
        XJFParserImpl::ProgressMessage(pProgress, "Parsing XJF file...");
    for (;;)
    {
        if (pProgress)
        {
            XJFFilePosition position = 0;
            if (!GetFilePosition(&position) || position < 0)
                position = 0;
            const int percent = fileSize > 0
                                    ? static_cast<int>(static_cast<float>(position) /
                                                       static_cast<float>(fileSize) * 100.0f)
                                    : 0;
            // The progress is reported only when the whole percent changes, so a file of many
            // small blocks does not call it for each one.
            if (percent != lastPercent)
            {
                lastPercent = percent;
                if (XJFParserImpl::ProgressCheckCancel(pProgress, percent))
                {
                    // The database holds just part of the file at this point, so a cancelled parse
                    // empties it.
                    m_pBlockDB->Clear();
                    return SetError(XJ_ERROR_LOCATION("XJFParser::ParseBlocks"), kErrAbortedByUser);
                }
            }
        }
        // The block belongs to this loop until AddBlock succeeds, so both failures in between
        // release it. After that it is left to the database.
        XJFBlock* pBlock = CreateBlock(typeIndex, id);
        if (!pBlock)
            return false;
        if (!pBlock->ParseBlock())
        {
            // The error has to be taken over before the block that holds it is released.
            SetErrorFromObject(XJ_ERROR_LOCATION("XJFParser::ParseBlocks"), *pBlock);
            pBlock->Release();
            return false;
        }
        bool replaced = false;
        if (!m_pBlockDB->AddBlock(pBlock, &replaced))
        {
            pBlock->Release();
            return SetError(XJ_ERROR_LOCATION("XJFParser::ParseBlocks"), kErrXJFIllegalBlockType,
                            "Error adding block to database");
        }
        // Set only once the block is in the database; before that it could be left pointing at a
        // block that was released.
        m_pLastParsedBlock = pBlock;
        if (replaced)
            PostInfo(XJString::Format("Duplicate block replaced: Blocktype: %s, ID: %d",
                                      ~pBlock->GetKeyword(), pBlock->GetID()),
                     XJString("Info"));
        if (!FindNextBlock(&typeIndex, &id, &eof))
            return false;
        if (eof)
            break;
    }
    if (pProgress)
        XJFParserImpl::ProgressSetPercent(pProgress, 100);
    return true;
}

// Leaves the stream right behind the type and ID, so ParseBlock and ReadBlock go on with the body
// of the block. The end of the file is a success with pEof set; false means an error.
bool XJFParser::FindNextBlock(int* pTypeIndex, int* pID, bool* pEof)
{
    *pTypeIndex = XJF_BLOCK_UNKNOWN;
    *pID = -1;
    *pEof = false;
    if (!m_pInput)
        return SetError(XJ_ERROR_LOCATION("XJFParser::FindNextBlock"), kErrFileNotOpen);
    return m_bBinary ? FindNextBinaryBlock(pTypeIndex, pID, pEof)
                     : FindNextTextBlock(pTypeIndex, pID, pEof);
}

bool XJFParser::FindNextBinaryBlock(int* pTypeIndex, int* pID, bool* pEof)
{
    for (;;)
    {
        bool eof = false;
        int word = ReadOneInt(&eof);
        // ReadBlocks skips the header and data of a block but not its end marker. A marker in
        // front of the next type word is therefore passed over.
        if (!eof && !HasError() && word == XJF_UNDEFINED_INT)
            word = ReadOneInt(&eof);
        if (eof)
        {
            *pEof = true;
            return true;
        }
        if (HasError())
            return false;
        // A file header may turn up between blocks, for instance where files were joined end to
        // end. It is skipped, and the word behind it is taken as the type.
        if (word == XJF_BINARY_MAGIC_1)
        {
            if (!SkipEmbeddedFileHeader(word))
                return false;
            word = ReadOneInt(&eof);
            if (eof)
            {
                *pEof = true;
                return true;
            }
            if (HasError())
                return false;
        }
        const int index = XJFGetBlockTypeIndex(word);
        if (index == XJF_BLOCK_ILLEGAL)
            return SetError(XJ_ERROR_LOCATION("XJFParser::FindNextBlock"), kErrXJFIllegalBlockType,
                            "Illegal block type found: %d. Legal range: %d - %d", word,
                            XJF_FIRST_FILE_BLOCK_TYPE, XJF_LAST_FILE_BLOCK_TYPE);
        const int id = ReadOneInt();
        if (HasError())
            return false;
        if (index != XJF_BLOCK_UNKNOWN)
        {
            *pTypeIndex = index;
            *pID = id;
            return true;
        }
        const int headerSize = ReadOneInt();
        const int dataSize = ReadOneInt();
        if (HasError())
            return false;
        // The header size counts its own word and the data size word, both already read, so 8
        // comes off. A header size of 32 with a data size of 100 leaves 124 bytes to skip.
        SkipBytes(static_cast<int64_t>(headerSize) - 8 + dataSize);
        bool markerEof = false;
        const int marker = ReadOneInt(&markerEof);
        // The end marker confirms that the two sizes led to the end of the unknown block. Without
        // this test any word at that place would be taken as the next block type.
        if (marker != XJF_UNDEFINED_INT)
            return SetError(XJ_ERROR_LOCATION("XJFParser::FindNextBlock"), kErrXJFMissingEndOfBlock,
                            "Unknown block.\nType: %d, ID: %d. End marker found: %d. %s", word, id,
                            marker, ~GetPositionText());
        PostWarning(XJString::Format(
            "An unknown block was found in the file.\nBlock Type: %d, ID: %d.", word, id));
    }
}

bool XJFParser::FindNextTextBlock(int* pTypeIndex, int* pID, bool* pEof)
{
    for (;;)
    {
        XJString line = ReadLine();
        // Header lines between blocks are passed over, as the binary form does with embedded
        // headers.
        while (!line.IsEmpty() && XJFParserImpl::LineStartsWith(line, "*XJF-"))
            line = ReadLine();
        if (line.IsEmpty())
        {
            // The empty line comes from ReadLine when nothing could be read. feof tells the normal
            // end of the file from a failed read.
            if (!m_pInput || std::feof(m_pInput))
            {
                ClearError();
                *pEof = true;
                return true;
            }
            return SetError(XJ_ERROR_LOCATION("XJFParser::FindNextBlock"), kErrFileRead);
        }
        if ((~line)[0] != '*')
            return SetError(XJ_ERROR_LOCATION("XJFParser::FindNextBlock"), kErrXJF,
                            "Block Not Found. %s", ~GetPositionText());
        const XJString word = line.GetFirstWord();
        const int index = XJFGetBlockTypeFromKeyword(word);
        // The look-up gives the same index for the keyword "*UNKNOWN" and for a word it does not
        // know. The word itself is compared to tell them apart, as only the second case gets a
        // warning.
        const bool inTable = index != XJF_BLOCK_UNKNOWN || word == "*UNKNOWN";
        if (inTable && index != XJF_BLOCK_UNKNOWN)
        {
            *pTypeIndex = index;
            *pID = line.GetNextWord().ToInt(0);
            return true;
        }
        if (inTable)
            continue;
        if ((~word)[0] != '*')
            return SetError(XJ_ERROR_LOCATION("XJFParser::FindNextBlock"),
                            kErrXJFIllegalBlockHeader, "%s", ~GetPositionText());
        PostWarning(XJString::Format("An unknown block was found in the file.\nLine: %d: %s",
                                     m_iLineCounter, ~line),
                    XJString("Warning!"));
        for (;;)
        {
            const XJString next = ReadLine();
            if (next.IsEmpty())
                break;
            if ((~next)[0] == '*')
            {
                // This line already belongs to the next block, so it is handed back for the
                // ReadLine at the top of the outer loop.
                PushBackLine();
                break;
            }
        }
    }
}

// Answers a new block that the caller has to release or hand to the database, or null with an
// error set.
XJFBlock* XJFParser::CreateBlock(int typeIndex, int id)
{
    XJFBlock* pBlock = nullptr;
    switch (typeIndex)
    {
    case XJF_BLOCK_NODES:
        pBlock = new (std::nothrow) XJFNodeBlock(this, id);
        break;
    case XJF_BLOCK_COLORS:
        pBlock = new (std::nothrow) XJFColorBlock(this, id);
        break;
    case XJF_BLOCK_MATERIALS:
        pBlock = new (std::nothrow) XJFMaterialBlock(this, id);
        break;
    case XJF_BLOCK_DESCRIPTION:
        pBlock = new (std::nothrow) XJFDescriptionBlock(this, id);
        break;
    case XJF_BLOCK_INDEXEDFACESET:
        pBlock = new (std::nothrow) XJFIndexedFaceSetBlock(this, id);
        break;
    case XJF_BLOCK_ELEMENTS:
        pBlock = new (std::nothrow) XJFElementBlock(this, id);
        break;
    case XJF_BLOCK_CORVEXGEOMETRY:
        pBlock = new (std::nothrow) XJFCorvexGeometryBlock(this, id);
        break;
    case XJF_BLOCK_RESULTS:
        pBlock = new (std::nothrow) XJFResultBlock(this, id);
        break;
    case XJF_BLOCK_CORVEXSCALAR:
        pBlock = new (std::nothrow) XJFCorvexScalarBlock(this, id);
        break;
    case XJF_BLOCK_CORVEXVECTOR:
        pBlock = new (std::nothrow) XJFCorvexVectorBlock(this, id);
        break;
    case XJF_BLOCK_CORVEXDISPLACEMENT:
        pBlock = new (std::nothrow) XJFCorvexDisplacementBlock(this, id);
        break;
    // These three are kept as XJFUnknownBlock objects. Part attributes keep the ID from the file,
    // while settings and items get a fixed one. DatabaseKey has to follow any change made here.
    case XJF_BLOCK_PARTATTRIBUTES:
        pBlock = new (std::nothrow) XJFUnknownBlock(this, id, typeIndex);
        break;
    case XJF_BLOCK_SETTINGS:
        pBlock = new (std::nothrow) XJFUnknownBlock(this, 1002, typeIndex);
        break;
    case XJF_BLOCK_ITEMS:
        pBlock = new (std::nothrow) XJFUnknownBlock(this, 1001, typeIndex);
        break;
    case XJF_BLOCK_DUMMY1:
    case XJF_BLOCK_DUMMY2:
    case XJF_BLOCK_UNKNOWN:
        SetError(XJ_ERROR_LOCATION("XJFParser::CreateBlock"), kErrXJFIllegalBlockType);
        return nullptr;
    default:
        // The helpers are asked in turn until one answers true. If it answered true but left no
        // block, the test behind the switch reports an allocation error.
        if (XJFCreateStateBlock(this, typeIndex, id, &pBlock) ||
            XJFCreateTransformationBlock(this, typeIndex, id, &pBlock) ||
            XJFCreateSetBlock(this, typeIndex, id, &pBlock) ||
            XJFCreatePayloadBlock(this, typeIndex, id, &pBlock) ||
            XJFCreatePropertiesBlock(this, typeIndex, id, &pBlock) ||
            XJFCreate2DPlotBlock(this, typeIndex, id, &pBlock))
            break;
        SetError(XJ_ERROR_LOCATION("XJFParser::CreateBlock"), kErrXJFIllegalBlockType,
                 "Block type %s is not handled.", ~XJFGetBlockKeyword(typeIndex));
        return nullptr;
    }
    if (!pBlock)
        SetAllocError(XJ_ERROR_LOCATION("XJFParser::CreateBlock"));
    return pBlock;
}

bool XJFParser::CheckBlockIDs()
{
    for (int t = 0; t < XJF_NUM_BLOCK_TYPES; ++t)
    {
        const int n = GetNumBlocks(t);
        // The IDs are sorted in a fixed array, so types with 50 or more blocks are not examined.
        if (n < 1 || n > 49)
            continue;
        int ids[49];
        for (int k = 0; k < n; ++k)
            ids[k] = GetBlock(t, k)->GetID();
        // Sorting brings equal IDs next to each other, and comparing neighbours is then enough: 3,
        // 1, 3 becomes 1, 3, 3. The block order in the database is not changed, as a copy is
        // sorted.
        std::sort(ids, ids + n);
        for (int k = 1; k < n; ++k)
        {
            if (ids[k] == ids[k - 1])
                return SetError(XJ_ERROR_LOCATION("XJFParser::CheckBlockIDs"), kErrXJF,
                                "Duplicate block IDs found in %s blocks. ID: %d",
                                ~XJFGetBlockKeyword(t), ids[k]);
        }
    }
    if (GetNumBlocks(XJF_BLOCK_CORVEXGEOMETRY) > 1)
        SetError(XJ_ERROR_LOCATION("XJFParser::CheckBlockIDs"), kErrXJF,
                 "More than one *CORVEXGEOMETRY block specified. A XJF file should only contain "
                 "one *CORVEXGEOMETRY block with ID = 1.");
    return true;
}

bool XJFParser::ResolveAllReferences(XJProgress* pProgress)
{
    // A block can find another one only once that is in the database, so the whole file has to be
    // parsed first.
    if (!m_bParsed && !ParseFile(pProgress))
        return false;
    const int n = m_pBlockDB->GetTotalNumBlocks();
    for (int i = 0; i < n; ++i)
    {
        XJFBlock* pBlock = m_pBlockDB->GetBlockByIndex(i);
        if (pBlock && !pBlock->ResolveReferences())
            return SetErrorFromObject(XJ_ERROR_LOCATION("XJFParser::ResolveAllReferences"),
                                      *pBlock);
    }
    return true;
}

bool XJFParser::ReadFile(XJProgress* pProgress)
{
    if (!m_bParsed && !ParseFile(pProgress))
        return false;
    // Opened again so that the second pass starts at the beginning. CheckFileHeader then sets the
    // form flags anew and leaves the stream at the first block.
    if (!OpenInput(m_sInputFileName))
        return SetError(XJ_ERROR_LOCATION("XJFParser::ReadFile"), kErrFileOpen,
                        "Error opening XJF file : %s", ~m_sInputFileName);
    if (!CheckFileHeader())
        return PushGeneralError(XJ_ERROR_LOCATION("XJFParser::ReadFile"),
                                "XJF File : \"%s\"has an error in the header.", ~m_sInputFileName);
    return ReadBlocks();
}

bool XJFParser::ReadBlocks()
{
    int typeIndex = XJF_BLOCK_UNKNOWN;
    int id = -1;
    bool eof = false;
    if (!FindNextBlock(&typeIndex, &id, &eof))
        return false;
    if (eof)
        return SetError(XJ_ERROR_LOCATION("XJFParser::ReadBlocks"), kErrXJFNoBlocks);
    for (;;)
    {
        // The place right behind the type and ID. The walk returns to it after the block has been
        // read, and finds the next block from there.
        XJFFilePosition body = 0;
        if (!GetFilePosition(&body))
            return SetError(XJ_ERROR_LOCATION("XJFParser::ReadBlocks"), kErrFileRead);
        int keyType = typeIndex;
        int keyID = id;
        XJFParserImpl::DatabaseKey(typeIndex, id, &keyType, &keyID);
        // A block replaced by a later one, or one with a negative ID, is not
        // in the database under this entry: it is passed over.
        XJFBlock* pBlock = m_pBlockDB->FindBlock(keyType, keyID);
        if (pBlock && !pBlock->ReadBlock())
            return SetErrorWithCause(XJ_ERROR_LOCATION("XJFParser::ReadBlocks"), *pBlock,
                                     kErrFileRead, "Error reading block. %s", ~GetPositionText());
        // A block read before leaves the stream where it was; walk the body
        // from its start whatever the block did.
        if (SetFilePosition(body) != 0)
            return SetError(XJ_ERROR_LOCATION("XJFParser::ReadBlocks"), kErrFileRead);
        if (m_bBinary)
        {
            const int headerSize = ReadOneInt();
            const int dataSize = ReadOneInt();
            if (HasError())
                return false;
            // Goes to the end marker of the block, which FindNextBinaryBlock passes over. The 8
            // bytes are the two size words just read.
            SkipBytes(static_cast<int64_t>(headerSize) - 8 + dataSize);
        }
        else
        {
            for (;;)
            {
                // The body in text form ends at the next line that begins with *, or at the end of
                // the file.
                const XJString line = ReadLine();
                if (line.IsEmpty())
                    break;
                if ((~line)[0] == '*')
                {
                    PushBackLine();
                    break;
                }
            }
        }
        if (!FindNextBlock(&typeIndex, &id, &eof))
            return false;
        if (eof)
            break;
    }
    return true;
}

bool XJFParser::DumpContents(bool readData)
{
    // Without a name the dump would be a ".txt" in whatever directory is
    // current.
    if (m_sInputFileName.IsEmpty())
        return SetError(XJ_ERROR_LOCATION("XJFParser::DumpContents"), kErrFileNotFound,
                        "XJF Parser: No file specified.");
    const XJString dumpName = m_sInputFileName + ".txt";
    XJOutputFile out(dumpName);
    FILE* pDump = out.Begin() ? out.GetStream() : nullptr;
    if (!pDump)
        return SetError(XJ_ERROR_LOCATION("XJFParser::DumpContents"), kErrFileCreation, "%s",
                        ~out.GetError());
    // Kept until the dump is committed: a failed write of the dump takes precedence over what the
    // read had to say.
    const bool read = DumpInto(pDump, readData);
    // The dump tells how far the file read: a read that ended early is in
    // it too. Only a dump that could not be written whole is not kept.
    if (!out.Commit(true))
        return SetError(XJ_ERROR_LOCATION("XJFParser::DumpContents"), kErrFileWrite, "%s",
                        ~out.GetError());
    return read;
}

bool XJFParser::DumpInto(FILE* pDump, bool readData)
{
    auto writeLine = [pDump](const XJString& text)
    {
        std::fputs(~text, pDump);
        std::fputc('\n', pDump);
    };
    writeLine(
        XJString::Format("XJF File Dump\n=============\n\nFile: \"%s\"\n", ~m_sInputFileName));
    if (!OpenInput(m_sInputFileName))
        return SetError(XJ_ERROR_LOCATION("XJFParser::DumpContents"), kErrFileOpen,
                        "Error opening XJF file : %s", ~m_sInputFileName);
    if (!CheckFileHeader())
        return PushGeneralError(XJ_ERROR_LOCATION("XJFParser::DumpContents"),
                                "XJF File : \"%s\"has an error in the header.", ~m_sInputFileName);
    writeLine(XJString::Format("File version: %d", m_iFileVersion));
    writeLine(XJString::Format("Binary: %d", m_bBinary ? 1 : 0));
    writeLine(XJString::Format("Byte swap: %d", m_bByteSwap ? 1 : 0));
    writeLine(XJString::Format("Compressed File: %d", m_bCompressed ? 1 : 0));
    writeLine(XJString(std::string(66, '-').c_str()));
    writeLine(XJString(""));

    int typeIndex = XJF_BLOCK_UNKNOWN;
    int id = -1;
    bool eof = false;
    if (!FindNextBlock(&typeIndex, &id, &eof))
        return false;
    if (eof)
    {
        writeLine(XJString("### No blocks!"));
        return false;
    }
    for (;;)
    {
        const XJString heading = XJString::Format("\n**** Block: %d: %s, ID: %d\n", typeIndex,
                                                  ~XJFGetBlockKeyword(typeIndex), id);
        // The dump works with blocks of its own: each is released before the next is looked for,
        // and the block database is not filled.
        XJFBlock* pBlock = CreateBlock(typeIndex, id);
        if (!pBlock)
        {
            writeLine(heading);
            writeLine(XJString("### Alloc error 1"));
            return false;
        }
        if (!pBlock->ParseBlock())
        {
            writeLine(heading);
            writeLine(XJString("### Error parsing block"));
            pBlock->Release();
            return false;
        }
        // The read pass moves the stream and may drop the line the parse
        // pass pushed back for the next block: both are put back after it.
        XJFFilePosition position = 0;
        GetFilePosition(&position);
        const bool pushedBack = m_bPushBack;
        const XJString currentLine = GetCurrentLine();
        // Indexed face sets are only parsed here, even when the values of other blocks are read.
        if (readData && typeIndex != XJF_BLOCK_INDEXEDFACESET && !pBlock->ReadBlock())
        {
            writeLine(heading);
            writeLine(XJString("### Error reading block"));
            pBlock->Release();
            return false;
        }
        // SetFilePosition drops a pushed-back line in text form, so the flag can be restored only
        // after it. The line's text is needed as well, since the read pass may have overwritten
        // it.
        SetFilePosition(position);
        m_bPushBack = pushedBack;
        SetCurrentLine(~currentLine, currentLine.GetLength());
        std::fputs(~(pBlock->GetInfoText() + "\n\n"), pDump);
        pBlock->Release();
        if (!FindNextBlock(&typeIndex, &id, &eof))
            return false;
        if (eof)
            return true;
    }
}

// ---------------------------------------------------------------------------
// Writing a file

bool XJFParser::CreateOutputFile(bool binary, bool compressed)
{
    if (m_sOutputFileName.IsBlank())
        return SetError(XJ_ERROR_LOCATION("XJFParser::CreateOutputFile"), kErrNoFilename);
    m_bBinary = binary;
    // Compression exists only in binary files; for text the wish is dropped without an error.
    m_bCompressed = binary && compressed;
    m_bDirectSection = false;
    DiscardOutputFile();
    const char* mode = binary ? "wb" : "w";
    m_bOutputAppends = false;
    m_pOutputFile.reset(new (std::nothrow) XJOutputFile(m_sOutputFileName));
    if (!m_pOutputFile)
        return SetAllocError(XJ_ERROR_LOCATION("XJFParser::CreateOutputFile"));
    // The blocks are written to the temporary file. The file under the final name is left alone
    // until CloseOutputFile commits.
    if (m_pOutputFile->Begin())
        m_pOutput = std::fopen(~m_pOutputFile->GetTempName(), mode);
    if (!m_pOutput)
    {
        const bool refused = m_pOutputFile && m_pOutputFile->IsRefused();
        // The text has to be fetched before the reset, which destroys the object that holds it.
        const XJString refusal = refused ? m_pOutputFile->GetError() : XJString("");
        m_pOutputFile.reset();
        if (refused)
            return SetErrorText(XJ_ERROR_LOCATION("XJFParser::CreateOutputFile"), kErrFileCreation,
                                refusal);
        return SetError(XJ_ERROR_LOCATION("XJFParser::CreateOutputFile"), kErrFileCreation,
                        "Error creating XJF file: %s (mode: %s)", ~m_sOutputFileName, mode);
    }
    std::setvbuf(m_pOutput, nullptr, _IOFBF, XJFParserImpl::kStreamBuffer);
    return WriteFileHeader() && !HasError();
}

bool XJFParser::WriteFileHeader()
{
    if (!m_bBinary)
    {
        WriteFormLine("*XJF-%d.00", 1);
        WriteLine(XJString(""));
        return !HasError();
    }
    WriteInt(XJF_BINARY_MAGIC_1);
    WriteInt(XJF_BINARY_MAGIC_2);
    WriteInt(XJF_BINARY_MAGIC_3);
    if (m_bCompressed)
    {
        // Version 2 is written only for compressed files, as the flag needs the extension and
        // readers expect one above version 1. Raw files stay at version 1.
        WriteInt(2);
        WriteHeaderExtension();
    }
    else
    {
        WriteInt(1);
    }
    return !HasError();
}

bool XJFParser::AppendFile(const XJString& fileName)
{
    if (fileName.IsEmpty())
        return SetError(XJ_ERROR_LOCATION("XJFParser::AppendFile"), kErrFileNotFound,
                        "XJF Parser: No file specified.");
    if (!OpenInput(fileName))
        return SetError(XJ_ERROR_LOCATION("XJFParser::AppendFile"), kErrFileOpen,
                        "Append: File not found: %s", ~fileName);
    // Reading the header is how the parser learns the form of the file: the blocks to be appended
    // are then written as text or binary, compressed or not, like those already in it.
    if (!CheckFileHeader())
    {
        CloseInput();
        return PushGeneralError(XJ_ERROR_LOCATION("XJFParser::AppendFile"),
                                "XJF File : \"%s\"has an error in the header.", ~fileName);
    }
    CloseInput();
    DiscardOutputFile();
    // The blocks go to the end of a copy, which replaces the file at
    // CloseOutputFile: an append that fails leaves the file as it was.
    m_pOutputFile.reset(new (std::nothrow) XJOutputFile(fileName));
    if (!m_pOutputFile)
        return SetAllocError(XJ_ERROR_LOCATION("XJFParser::AppendFile"));
    if (m_pOutputFile->BeginCopy())
        m_pOutput = std::fopen(~m_pOutputFile->GetTempName(), m_bBinary ? "ab" : "a+");
    // Every write lands at the end: a section cannot go out behind a gap.
    m_bOutputAppends = true;
    m_bDirectSection = false;
    if (!m_pOutput)
    {
        const bool refused = m_pOutputFile && m_pOutputFile->IsRefused();
        const XJString refusal = refused ? m_pOutputFile->GetError() : XJString("");
        m_pOutputFile.reset();
        if (refused)
            return SetErrorText(XJ_ERROR_LOCATION("XJFParser::AppendFile"), kErrFileOpen, refusal);
        return SetError(XJ_ERROR_LOCATION("XJFParser::AppendFile"), kErrFileOpen);
    }
    // Set only after the copy could be opened, so a failed append leaves the previous output name
    // in place.
    m_sOutputFileName = fileName;
    return true;
}

bool XJFParser::CloseOutputFile()
{
    if (!m_pOutput)
        return false;
    // A write that failed earlier (a full disk) leaves the stream's error
    // flag; the last flush may still succeed.
    const bool writeFailed = std::ferror(m_pOutput) != 0;
    const int result = std::fclose(m_pOutput);
    m_pOutput = nullptr;
    // A section whose header record never came leaves a gap in the file.
    const bool unfinished = m_bDirectSection;
    m_bDirectSection = false;
    // Moved into a local variable, so the object is gone from the parser on every way out, whether
    // or not it comes to a commit.
    std::unique_ptr<XJOutputFile> output = std::move(m_pOutputFile);
    const bool written = result == 0 && !writeFailed && !unfinished;
    // The commit is tried only when every byte went out and no section is left open; otherwise the
    // target file is not replaced.
    if (!written || (output && !output->Commit(true)))
        return SetError(XJ_ERROR_LOCATION("XJFParser::CloseOutputFile"), kErrFileWrite);
    return true;
}

void XJFParser::DiscardOutputFile()
{
    // Closes the stream before letting go of the object that manages the temporary file. There is
    // no commit, so what was written so far does not become the output file.
    if (m_pOutput)
        std::fclose(m_pOutput);
    m_pOutput = nullptr;
    m_bDirectSection = false;
    m_pOutputFile.reset();
}

// ---------------------------------------------------------------------------
// Block look-ups

XJFBlock* XJFParser::FindBlock(int typeIndex, int id) const
{
    return m_pBlockDB->FindBlock(typeIndex, id);
}

int XJFParser::FindBlockIndex(int typeIndex, int id) const
{
    return m_pBlockDB->FindBlockIndex(typeIndex, id);
}

XJFBlock* XJFParser::GetBlock(int typeIndex, int position) const
{
    return m_pBlockDB->GetBlock(typeIndex, position);
}

XJFBlock* XJFParser::GetBlockByIndex(int position) const
{
    return m_pBlockDB->GetBlockByIndex(position);
}

int XJFParser::GetNumBlocks(int typeIndex) const
{
    return m_pBlockDB->GetNumBlocks(typeIndex);
}

int XJFParser::GetTotalNumBlocks() const
{
    return m_pBlockDB->GetTotalNumBlocks();
}

int XJFParser::GetNextFreeBlockID(int typeIndex) const
{
    return m_pBlockDB->GetNextFreeID(typeIndex);
}

// Refuses a block whose type and ID are already taken, while the parse pass lets the later one
// replace the earlier. When the answer is false the block still belongs to the caller.
bool XJFParser::AddBlock(XJFBlock* pBlock)
{
    if (!pBlock || m_pBlockDB->FindBlockIndex(pBlock->GetType(), pBlock->GetID()) >= 0)
        return false;
    bool replaced = false;
    if (!m_pBlockDB->AddBlock(pBlock, &replaced))
        return false;
    if (replaced)
        PostInfo(XJString::Format("Duplicate block replaced: Blocktype: %s, ID: %d",
                                  ~pBlock->GetKeyword(), pBlock->GetID()),
                 XJString("Info"));
    // The block may have been made for another parser; from now on it uses this one, the parser
    // whose database holds it.
    pBlock->SetParser(this);
    return true;
}

// ---------------------------------------------------------------------------
// bzip2

bool XJBzip2Compress(void* pDest, unsigned int* pDestLength, const void* pSource,
                     unsigned int sourceLength, bool* pOutputFull)
{
    if (pOutputFull)
        *pOutputFull = false;
    if (!pDest || !pDestLength || (!pSource && sourceLength > 0))
        return false;
    // pDestLength holds the room in pDest on the way in and the length of the packed data after
    // success. The numbers ask for the largest block size, 900 kB, no messages, and the default
    // work factor of 30.
    const int result = BZ2_bzBuffToBuffCompress(static_cast<char*>(pDest), pDestLength,
                                                static_cast<char*>(const_cast<void*>(pSource)),
                                                sourceLength, 9, 0, 30);
    if (result == BZ_OK)
        return true;
    // Tells a caller that more room may help, as opposed to other failures. FinishWriteDataBlock
    // makes its second try only in this case.
    if (pOutputFull)
        *pOutputFull = result == BZ_OUTBUFF_FULL;
    return false;
}

bool XJBzip2Decompress(void* pDest, unsigned int* pDestLength, const void* pSource,
                       unsigned int sourceLength)
{
    if (!pDest || !pDestLength || !pSource)
        return false;
    // Too little room and damaged data both come out as false; the result does not tell them
    // apart.
    return BZ2_bzBuffToBuffDecompress(static_cast<char*>(pDest), pDestLength,
                                      static_cast<char*>(const_cast<void*>(pSource)), sourceLength,
                                      0, 0) == BZ_OK;
}

bool XJUbyteArrayCompress(const XJUbyteArray& source, XJUbyteArray& out)
{
    const int64_t n = source.GetNumItems();
    // Even empty input makes a short bzip2 stream, hence at least 64 bytes: 10 bytes of input get
    // 64 bytes of room, 1000 get 4000. As the room has to fit an int, sources of 512 MB and more
    // are refused.
    const int64_t capacity = std::max<int64_t>(64, n * 4);
    if (capacity > INT_MAX || !out.SetSize(static_cast<int>(capacity), -1, false))
        return false;
    unsigned int length = static_cast<unsigned int>(capacity);
    // bzip2 refuses a null source even for a length of 0, so an empty array is represented by the
    // address of this byte.
    static const uint8_t kNothing = 0;
    const void* pSource = n > 0 ? static_cast<const void*>(source.GetData()) : &kNothing;
    if (!XJBzip2Compress(out.GetData(), &length, pSource, static_cast<unsigned int>(n), nullptr))
        return false;
    // The array was sized for the worst case; now it is cut down to the bytes really produced.
    return out.Resize(static_cast<int>(length), -1, true);
}

bool XJUbyteArrayDecompress(const XJUbyteArray& source, XJUbyteArray& out, int uncompressedSize)
{
    if (uncompressedSize == 0 && source.GetNumItems() == 0)
    {
        // No bytes in and none expected is a success with an empty result, without asking bzip2,
        // which would reject an empty stream.
        out.Free();
        return true;
    }
    if (uncompressedSize < 1 || source.GetNumItems() < 1)
        return false;
    if (!out.SetSize(uncompressedSize, -1, true))
        return false;
    unsigned int length = static_cast<unsigned int>(uncompressedSize);
    return XJBzip2Decompress(out.GetData(), &length, source.GetData(),
                             static_cast<unsigned int>(source.GetNumItems()));
}

bool XJUbyteArrayDecompress(XJUbyteArray& array, int uncompressedSize)
{
    // The array is both source and target. Setting its size for the output would spoil the packed
    // bytes, so they are copied first.
    const XJUbyteArray copy(array);
    return XJUbyteArrayDecompress(copy, array, uncompressedSize);
}
