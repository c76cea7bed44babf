/*
 * Decodes three kinds of binary block in two passes. ParseBlock saves the file position, takes the
 * counts from the header and passes over the data; a later ReadBlock returns to that position and
 * decodes the records. In the read pass a DataReader charges what it takes against the section's
 * size, and the record getters answer null until a read has succeeded. A record is first filled
 * with defaults, which also gives it its length, and then overwritten field by field from the
 * file. XJFFindAppBlocks stands apart and looks up unknown blocks in the parser's database.
 */
#include "XJOXJFAppBlocks.h"

#include <cfloat>
#include <cstring>
#include <new>

namespace XJFAppBlocksImpl
{
const float kMaxFloat = FLT_MAX;

// What a run of 4-byte fields holds before reading.
struct FloatRun
{
    // Both bounds are byte offsets and last is included, so {52, 132} covers (132 - 52) / 4 + 1 =
    // 21 floats and {4, 4} covers one.
    int first;
    int last; // offset of the last float of the run
    float value;
};

// Must run before any other access to a new record: an empty record drops SetInt and SetFloat
// calls, and At has no bytes to point to. The three steps overwrite one another, so their order
// matters.
void FillDefaults(XJFAppRecord& record, int length, const FloatRun* pRuns, int numRuns)
{
    record.Resize(length);
    // Integer -1 is the default for whatever no run covers. Its bit pattern read as a float is a
    // NaN, so a float field needs a run of its own to get a usable default.
    for (int offset = 0; offset + 4 <= length; offset += 4)
        record.SetInt(offset, -1);
    for (int r = 0; r < numRuns; ++r)
        for (int offset = pRuns[r].first; offset <= pRuns[r].last; offset += 4)
            record.SetFloat(offset, pRuns[r].value);
    // Comes last because the -1 fill has also covered word 0. Reading a record later replaces this
    // length with the size stored in the file.
    record.SetInt(0, length);
}

// Text fields are 80 bytes and start empty.
void ClearText(XJFAppRecord& record, int offset)
{
    std::memset(record.At(offset), 0, 80);
}

// Byte offsets of the 80-byte texts. DataReader::Fields compares them with its running offset, so
// an entry must be one the walk lands on exactly; otherwise those 80 bytes would be read as twenty
// separate words.
const int kCorvexTexts[] = {192, 440, 528, 612, 704};
const int kFourthTexts[] = {4, 84, 164};
const int kPartTexts[] = {120};

void CorvexDefaults(XJFAppRecord& r)
{
    static const FloatRun runs[] = {
        {52, 132, -1.0f},      {148, 180, -1.0f},     {324, 336, kMaxFloat},
        {380, 436, kMaxFloat}, {520, 524, kMaxFloat}, {696, 700, kMaxFloat},
        {792, 796, kMaxFloat}, {824, 852, kMaxFloat}, {920, 920, kMaxFloat},
        {944, 948, kMaxFloat}, {992, 1000, -1.0f},    {1008, 1196, kMaxFloat}};
    FillDefaults(r, XJF_CORVEX_SETTINGS_SIZE, runs, sizeof(runs) / sizeof(runs[0]));
    // The -1 fill has put 0xff bytes into the text fields too, so they are zeroed after it, not
    // before.
    for (int t : kCorvexTexts)
        ClearText(r, t);
    // This word lies outside the float runs and would otherwise keep the general -1.
    r.SetInt(932, -999);
}

void ScalarDefaults(XJFAppRecord& r)
{
    static const FloatRun runs[] = {{4, 8, kMaxFloat}, {20, 24, kMaxFloat}};
    FillDefaults(r, XJF_SCALAR_SETTINGS_SIZE, runs, 2);
}

void VectorDefaults(XJFAppRecord& r)
{
    static const FloatRun runs[] = {{4, 4, kMaxFloat},
                                    {12, 12, kMaxFloat},
                                    {16, 24, -1.0f},
                                    {40, 48, kMaxFloat},
                                    {56, 60, kMaxFloat}};
    FillDefaults(r, XJF_VECTOR_SETTINGS_SIZE, runs, 5);
}

void FourthDefaults(XJFAppRecord& r)
{
    static const FloatRun runs[] = {
        {260, 264, -1.0f}, {324, 348, -1.0f}, {376, 384, 0.0f}, {400, 424, 0.0f}};
    FillDefaults(r, XJF_FOURTH_SETTINGS_SIZE, runs, 4);
    for (int t : kFourthTexts)
        ClearText(r, t);
}

void PartDefaults(XJFAppRecord& r)
{
    static const FloatRun runs[] = {{48, 96, -1.0f}, {104, 116, -1.0f}};
    FillDefaults(r, XJF_PART_ATTRIBUTES_SIZE, runs, 2);
    ClearText(r, 120);
    // Offset 100 sits in the gap between the two runs, which end at 96 and resume at 104.
    r.SetInt(100, 0);
}

// Indexed by the kind enum of XJFItemsBlock, as is the message table below; a new or moved kind
// has to change in both tables at the same position.
const int kItemLengths[XJFItemsBlock::kNumKinds] = {XJF_CUT_PLANE_SIZE, XJF_ISO_SURFACE_SIZE,
                                                    XJF_PARTICLE_TRACE_SIZE, XJF_TRACE_SIZE,
                                                    XJF_NODE_PLOT_SIZE};
const char* const kItemSizeTexts[XJFItemsBlock::kNumKinds] = {
    "Wrong size of Cutplane struct.", "Wrong size of Iso Surface struct.",
    "Wrong size of Particle Traces struct.", "Wrong size of Trace struct.",
    "Wrong size of Node Plot struct."};

// The kind must be in 0 to kNumKinds - 1, since the default case uses it as an index. Traces and
// node plots take that case and get -1 in all words but the length.
void ItemDefaults(int kind, XJFAppRecord& r)
{
    static const FloatRun cut[] = {{4, 24, kMaxFloat}};
    static const FloatRun iso[] = {{4, 4, kMaxFloat}};
    static const FloatRun particle[] = {{20, 40, kMaxFloat}};
    switch (kind)
    {
    case XJFItemsBlock::kCutPlanes:
        FillDefaults(r, XJF_CUT_PLANE_SIZE, cut, 1);
        break;
    case XJFItemsBlock::kIsoSurfaces:
        FillDefaults(r, XJF_ISO_SURFACE_SIZE, iso, 1);
        break;
    case XJFItemsBlock::kParticleTraces:
        FillDefaults(r, XJF_PARTICLE_TRACE_SIZE, particle, 1);
        break;
    default:
        FillDefaults(r, kItemLengths[kind], nullptr, 0);
        break;
    }
}

// Reads the data section of one block, never past its data size: every
// record, skip and count is measured against what the section still holds.
class DataReader
{
  public:
    // The budget is kept in 64 bits, so record totals and size differences can be compared with it
    // without overflow.
    DataReader(XJFParser* pParser, int dataSize) : m_pParser(pParser), m_iLeft(dataSize) {}

    // The test for a negative number matters to Take, where subtracting one would enlarge the
    // budget.
    bool Fits(int64_t bytes) const { return bytes >= 0 && bytes <= m_iLeft; }

    // Floats take this way too: the four bytes pass through an int unchanged and GetFloat
    // reinterprets them later. The record must already have its length, since SetInt drops a write
    // outside it.
    bool Word(XJFAppRecord& record, int offset)
    {
        if (!Take(4))
            return false;
        int value = 0;
        if (!m_pParser->ReadWords(&value, 1))
            return false;
        record.SetInt(offset, value);
        return true;
    }
    // The bytes go straight into the record, so offset + 80 must lie within it; the callers ensure
    // that by filling defaults first.
    bool Text(XJFAppRecord& record, int offset)
    {
        return Take(80) && m_pParser->ReadBytes(record.At(offset), 80);
    }
    // The fields from first up to (not including) end, texts at the listed
    // offsets, 4-byte values elsewhere.
    bool Fields(XJFAppRecord& record, int first, int end, const int* pTexts, int numTexts)
    {
        int offset = first;
        // For a part attributes record (first 4, end 220, text at 120) this reads words at 4 to
        // 116, the text at 120 to 199, then words at 200 to 216. With no texts the pointer may be
        // null, as it is never followed.
        while (offset < end)
        {
            bool isText = false;
            for (int t = 0; t < numTexts; ++t)
                isText = isText || pTexts[t] == offset;
            if (isText ? !Text(record, offset) : !Word(record, offset))
                return false;
            offset += isText ? 80 : 4;
        }
        return true;
    }
    // Callers pass the stored size minus the known size without checking the sign. A struct
    // shorter than the known layout gives a negative number, which counts as nothing to skip.
    bool Skip(int64_t bytes)
    {
        if (bytes <= 0)
            return true;
        return Take(bytes) && m_pParser->SkipBytes(bytes);
    }

  private:
    // Charges the budget before the read happens, so a request that does not fit leaves the file
    // position alone.
    bool Take(int64_t bytes)
    {
        if (!Fits(bytes))
            return false;
        m_iLeft -= bytes;
        return true;
    }
    XJFParser* m_pParser;
    int64_t m_iLeft;
};

// The common header of the three blocks: sizes and count fields. Fails with
// the block's own text-mode refusal or a header-size error.
bool ParseHeader(XJFBlock& block, XJFParser* pParser, const char* asciiText, int minimum,
                 int* pCounts, int numCounts, int* pDataSize)
{
    if (!pParser->IsBinary())
        return block.Error(asciiText, "XJFBlock::ParseBlock");
    const int headerSize = pParser->ReadOneInt();
    const int dataSize = pParser->ReadOneInt();
    if (pParser->HasError())
        return block.FileError("Error reading block header", "XJFBlock::ParseBlock");
    // Checked before the counts are read. The callers pass 8 + 4 * numCounts as the minimum: 24
    // for four counts, 28 for five, 12 for one. At that size the skip below is zero bytes, and a
    // longer header has its remainder passed over.
    if (!block.CheckHeaderSize(headerSize, minimum))
        return false;
    for (int i = 0; i < numCounts; ++i)
        pCounts[i] = pParser->ReadOneInt();
    if (pParser->HasError() || !pParser->SkipBytes(headerSize - 8 - 4 * numCounts))
        return block.FileError("Error reading block header", "XJFBlock::ParseBlock");
    *pDataSize = dataSize;
    // The data is not decoded here, only passed over; StartData comes back for it through the
    // position saved at the start of ParseBlock.
    return block.SkipDataSection(dataSize);
}

// Back at the block's position and past its header; answers the data size
// the header gives now (the file may have changed since the parse).
bool StartData(XJFBlock& block, XJFParser* pParser, const char* asciiText, int* pDataSize)
{
    if (!block.RestorePosition())
        return block.Error("Cannot seek to the block.", "XJFBlock::ReadBlock");
    if (!pParser->IsBinary())
        return block.Error(asciiText, "XJFBlock::ReadBlock");
    int sizes[2] = {0, 0};
    const bool read = pParser->ReadWords(sizes, 2);
    const int headerSize = sizes[0];
    *pDataSize = sizes[1];
    // A header holds at least its own two size words, hence 8; a smaller value would make the skip
    // length negative.
    if (!read || headerSize < 8 || headerSize > XJF_MAX_HEADER_SIZE || *pDataSize < 0 ||
        !pParser->SkipBytes(headerSize - 8))
        return block.FileError("Error skipping header", "XJFBlock::ReadBlock");
    return true;
}

const char* const kTooManyRecords = "Record counts exceed the data size of the block.";
const char* const kSettingsAscii = "ASCII version of Corvex Settings Block is not implemented yet.";
const char* const kItemsAscii = "ASCII version of Items Block is not implemented yet.";
const char* const kPartsAscii = "ASCII version of Part Attributes Block is not implemented yet.";

// Turns a negative count from the file into "no records", so later sums and resize calls need no
// sign test.
int NonNegative(int count)
{
    return count > 0 ? count : 0;
}
} // namespace XJFAppBlocksImpl

// An offset outside the record yields 0, which also makes GetFlag false. The bytes are copied with
// memcpy because the byte buffer is not addressed as ints.
int XJFAppRecord::GetInt(int offset) const
{
    int value = 0;
    if (offset >= 0 && offset + 4 <= GetLength())
        std::memcpy(&value, &m_bytes[static_cast<size_t>(offset)], 4);
    return value;
}

float XJFAppRecord::GetFloat(int offset) const
{
    float value = 0.0f;
    if (offset >= 0 && offset + 4 <= GetLength())
        std::memcpy(&value, &m_bytes[static_cast<size_t>(offset)], 4);
    return value;
}

XJString XJFAppRecord::GetText(int offset) const
{
    if (offset < 0 || offset + 80 > GetLength())
        return XJString("");
    // One byte more than the field, because a text that fills all 80 bytes carries no zero of its
    // own.
    char text[81];
    std::memcpy(text, &m_bytes[static_cast<size_t>(offset)], 80);
    text[80] = '\0';
    return XJString(text);
}

// A write that does not fit entirely is dropped without notice, so a record that was never resized
// stays empty.
void XJFAppRecord::SetInt(int offset, int value)
{
    if (offset >= 0 && offset + 4 <= GetLength())
        std::memcpy(&m_bytes[static_cast<size_t>(offset)], &value, 4);
}

void XJFAppRecord::SetFloat(int offset, float value)
{
    if (offset >= 0 && offset + 4 <= GetLength())
        std::memcpy(&m_bytes[static_cast<size_t>(offset)], &value, 4);
}

// ---------------------------------------------------------------- settings

XJFSettingsBlock::XJFSettingsBlock(XJFParser* pParser, int id)
    : XJFBlock(pParser, id), m_bHasCorvexSettings(false), m_iNumScalar(0), m_iNumVector(0),
      m_iNumFourth(0)
{
    SetClassName("XJFSettingsBlock");
    m_iType = XJF_BLOCK_SETTINGS;
    // Gives the two single records their full length at once; the scalar and vector records get
    // theirs in ReadBlock.
    XJFAppBlocksImpl::CorvexDefaults(m_corvex);
    XJFAppBlocksImpl::FourthDefaults(m_fourth);
}

XJFSettingsBlock::~XJFSettingsBlock() {}

bool XJFSettingsBlock::ParseBlock()
{
    using namespace XJFAppBlocksImpl;
    // Has to precede the header reads: StartData expects the restored position to be at the
    // header's two size words.
    if (!SavePosition())
        return false;
    // Cleared before anything can fail, so a block whose header is refused counts as unparsed and
    // ReadBlock turns it away.
    m_bParsed = false;
    ClearData();
    int counts[4] = {0, 0, 0, 0};
    if (!ParseHeader(*this, m_pParser, kSettingsAscii, 24, counts, 4, &m_iDataSize))
        return false;
    // Only the lowest byte is the flag: a word of 1 means present, while 256 means absent.
    m_bHasCorvexSettings = (counts[0] & 0xff) != 0;
    m_iNumScalar = NonNegative(counts[1]);
    m_iNumVector = NonNegative(counts[2]);
    m_iNumFourth = NonNegative(counts[3]);
    m_bParsed = true;
    return true;
}

// Scalar and vector records are built in local vectors and swapped in at the end. The Corvex and
// fourth records are filled in place, but their getters look at m_bRead, so a failed read exposes
// neither. A second call after success returns at once.
bool XJFSettingsBlock::ReadBlock()
{
    using namespace XJFAppBlocksImpl;
    const char* const kMethod = "XJFSettingsBlock::ReadBlock";
    if (m_bRead)
        return true;
    if (!m_bParsed)
        return Error("Block was not parsed.", kMethod);
    int dataSize = 0;
    if (!StartData(*this, m_pParser, kSettingsAscii, &dataSize))
        return false;
    DataReader in(m_pParser, dataSize);
    // Each record takes at least its fixed length, so counts the data cannot
    // hold are refused before anything is allocated for them.
    const int64_t least = (m_bHasCorvexSettings ? XJF_CORVEX_SETTINGS_MIN_SIZE : 0) +
                          int64_t(m_iNumScalar) * XJF_SCALAR_SETTINGS_SIZE +
                          int64_t(m_iNumVector) * XJF_VECTOR_SETTINGS_SIZE +
                          (m_iNumFourth > 0 ? 4 : 0);
    if (!in.Fits(least))
        return Error(kTooManyRecords, kMethod);
    std::vector<XJFAppRecord> scalar, vector;
    try
    {
        scalar.resize(static_cast<size_t>(m_iNumScalar));
        vector.resize(static_cast<size_t>(m_iNumVector));
    }
    catch (const std::bad_alloc&)
    {
        return Error("Out of memory.", kMethod);
    }
    // Restores both records, which an earlier read may have changed. The defaults also remain as
    // the values of tail fields that a short struct does not contain.
    CorvexDefaults(m_corvex);
    FourthDefaults(m_fourth);
    const char* const kFailed = "Error reading block data.";
    if (m_bHasCorvexSettings)
    {
        if (!in.Word(m_corvex, 0))
            return FileError(kFailed, kMethod);
        const int size = m_corvex.GetInt(0);
        if (size < XJF_CORVEX_SETTINGS_MIN_SIZE)
            return Error("Wrong size of Corvex Settings struct.", kMethod);
        if (!in.Fields(m_corvex, 4, XJF_CORVEX_SETTINGS_MIN_SIZE, kCorvexTexts, 5))
            return FileError(kFailed, kMethod);
        // The tail of the struct came in later versions: a field is read
        // while the struct still reaches it.
        const int limit = size < XJF_CORVEX_SETTINGS_SIZE ? size : XJF_CORVEX_SETTINGS_SIZE;
        int done = XJF_CORVEX_SETTINGS_MIN_SIZE;
        for (; done < 1008 && done < limit; done += 4)
            if (!in.Word(m_corvex, done))
                return FileError(kFailed, kMethod);
        // From 1008 to 1200 the fields come in sixteen groups of three words, so the limit is
        // tested once per group.
        for (; done < 1200 && done < limit; done += 12)
            if (!in.Fields(m_corvex, done, done + 12, nullptr, 0))
                return FileError(kFailed, kMethod);
        for (; done < XJF_CORVEX_SETTINGS_SIZE && done < limit; done += 4)
            if (!in.Word(m_corvex, done))
                return FileError(kFailed, kMethod);
        m_corvex.SetInt(0, size);
        // Passes over what a longer struct holds beyond the known layout, so the next record
        // starts at the right byte: a size of 1300 skips 76. For shorter structs the difference is
        // negative and nothing happens.
        if (!in.Skip(int64_t(size) - XJF_CORVEX_SETTINGS_SIZE))
            return FileError(kFailed, kMethod);
    }
    for (int i = 0; i < m_iNumScalar; ++i)
    {
        XJFAppRecord& r = scalar[static_cast<size_t>(i)];
        ScalarDefaults(r);
        if (!in.Word(r, 0))
            return FileError(kFailed, kMethod);
        const int size = r.GetInt(0);
        // A larger size is accepted and the surplus skipped. Word 0 keeps the size from the file,
        // so it can exceed the record's GetLength.
        if (size < XJF_SCALAR_SETTINGS_SIZE)
            return Error("Wrong size of Scalar Settings struct.", kMethod);
        if (!in.Fields(r, 4, XJF_SCALAR_SETTINGS_SIZE, nullptr, 0) ||
            !in.Skip(int64_t(size) - XJF_SCALAR_SETTINGS_SIZE))
            return FileError(kFailed, kMethod);
    }
    for (int i = 0; i < m_iNumVector; ++i)
    {
        XJFAppRecord& r = vector[static_cast<size_t>(i)];
        VectorDefaults(r);
        if (!in.Word(r, 0))
            return FileError(kFailed, kMethod);
        const int size = r.GetInt(0);
        if (size < XJF_VECTOR_SETTINGS_SIZE)
            return Error("Wrong size of Vector Settings struct.", kMethod);
        if (!in.Fields(r, 4, XJF_VECTOR_SETTINGS_SIZE, nullptr, 0) ||
            !in.Skip(int64_t(size) - XJF_VECTOR_SETTINGS_SIZE))
            return FileError(kFailed, kMethod);
    }
    // One record is read however large the count is. If its size is below 428, only the size word
    // is consumed, the other fields stay at their defaults and the read still succeeds.
    if (m_iNumFourth > 0)
    {
        if (!in.Word(m_fourth, 0))
            return FileError(kFailed, kMethod);
        const int size = m_fourth.GetInt(0);
        if (size > XJF_FOURTH_SETTINGS_SIZE - 1 &&
            (!in.Fields(m_fourth, 4, XJF_FOURTH_SETTINGS_SIZE, kFourthTexts, 3) ||
             !in.Skip(int64_t(size) - XJF_FOURTH_SETTINGS_SIZE)))
            return FileError(kFailed, kMethod);
    }
    // Reached only when all records have been decoded; the swaps hand over the buffers without
    // copying.
    m_scalar.swap(scalar);
    m_vector.swap(vector);
    m_bRead = true;
    return true;
}

bool XJFSettingsBlock::WriteBlock()
{
    return Error("XJFSettingsBlock::WriteBlock, not implemented yet.",
                 "XJFSettingsBlock::WriteBlock");
}

// Works from the header counts, so it answers after ParseBlock without a read. The fourth record
// is not included.
int XJFSettingsBlock::GetNumItems()
{
    return (m_bHasCorvexSettings ? 1 : 0) + m_iNumScalar + m_iNumVector;
}

// Drops the decoded records but keeps the counts and the parsed state, so ReadBlock can load the
// data again.
void XJFSettingsBlock::ClearData()
{
    m_scalar.clear();
    m_vector.clear();
    m_bRead = false;
}

const XJFAppRecord* XJFSettingsBlock::GetCorvexSettings() const
{
    return m_bRead && m_bHasCorvexSettings ? &m_corvex : nullptr;
}

const XJFAppRecord* XJFSettingsBlock::GetScalarSettings(int i) const
{
    return m_bRead && i >= 0 && i < static_cast<int>(m_scalar.size())
               ? &m_scalar[static_cast<size_t>(i)]
               : nullptr;
}

const XJFAppRecord* XJFSettingsBlock::GetVectorSettings(int i) const
{
    return m_bRead && i >= 0 && i < static_cast<int>(m_vector.size())
               ? &m_vector[static_cast<size_t>(i)]
               : nullptr;
}

const XJFAppRecord* XJFSettingsBlock::GetFourthSettings() const
{
    return m_bRead && m_iNumFourth > 0 ? &m_fourth : nullptr;
}

// ------------------------------------------------------------------- items

XJFItemsBlock::XJFItemsBlock(XJFParser* pParser, int id) : XJFBlock(pParser, id), m_counts()
{
    SetClassName("XJFItemsBlock");
    m_iType = XJF_BLOCK_ITEMS;
}

XJFItemsBlock::~XJFItemsBlock() {}

bool XJFItemsBlock::ParseBlock()
{
    using namespace XJFAppBlocksImpl;
    if (!SavePosition())
        return false;
    m_bParsed = false;
    ClearData();
    int counts[kNumKinds] = {0, 0, 0, 0, 0};
    if (!ParseHeader(*this, m_pParser, kItemsAscii, 28, counts, kNumKinds, &m_iDataSize))
        return false;
    for (int k = 0; k < kNumKinds; ++k)
        m_counts[k] = NonNegative(counts[k]);
    m_bParsed = true;
    return true;
}

// The data holds all records of kind 0, then those of kind 1 and so on, with nothing stored
// between them; the order of the enum is therefore the order in the file.
bool XJFItemsBlock::ReadBlock()
{
    using namespace XJFAppBlocksImpl;
    const char* const kMethod = "XJFItemsBlock::ReadBlock";
    if (m_bRead)
        return true;
    if (!m_bParsed)
        return Error("Block was not parsed.", kMethod);
    int dataSize = 0;
    if (!StartData(*this, m_pParser, kItemsAscii, &dataSize))
        return false;
    DataReader in(m_pParser, dataSize);
    int64_t least = 0;
    // Records have fixed lengths, so this is the exact need: counts of 1, 2, 0, 3, 0 give 44 + 16
    // + 36 = 96 bytes.
    for (int k = 0; k < kNumKinds; ++k)
        least += int64_t(m_counts[k]) * kItemLengths[k];
    if (!in.Fits(least))
        return Error(kTooManyRecords, kMethod);
    std::vector<XJFAppRecord> records[kNumKinds];
    try
    {
        for (int k = 0; k < kNumKinds; ++k)
            records[k].resize(static_cast<size_t>(m_counts[k]));
    }
    catch (const std::bad_alloc&)
    {
        return Error("Out of memory.", kMethod);
    }
    for (int k = 0; k < kNumKinds; ++k)
    {
        for (XJFAppRecord& r : records[k])
        {
            // The record has no bytes until this call, and the reads below need its full length.
            ItemDefaults(k, r);
            if (!in.Word(r, 0))
                return FileError("Error reading block data.", kMethod);
            // Unlike the settings structs, the stored size must match exactly; no longer variant
            // is skipped over.
            if (r.GetInt(0) != kItemLengths[k])
                return Error(kItemSizeTexts[k], kMethod);
            if (!in.Fields(r, 4, kItemLengths[k], nullptr, 0))
                return FileError("Error reading block data.", kMethod);
        }
    }
    // All kinds are handed over together, so an error in a late kind leaves none of the earlier
    // ones visible.
    for (int k = 0; k < kNumKinds; ++k)
        m_records[k].swap(records[k]);
    m_bRead = true;
    return true;
}

bool XJFItemsBlock::WriteBlock()
{
    return Error("XJFItemsBlock::WriteBlock, not implemented yet.", "XJFItemsBlock::WriteBlock");
}

// Particle traces are not part of this sum; GetCount gives their number. Counts of 2, 1, 5, 0, 3
// answer 6.
int XJFItemsBlock::GetNumItems()
{
    return m_counts[kCutPlanes] + m_counts[kIsoSurfaces] + m_counts[kTraces] + m_counts[kNodePlots];
}

void XJFItemsBlock::ClearData()
{
    for (std::vector<XJFAppRecord>& records : m_records)
        records.clear();
    m_bRead = false;
}

const XJFAppRecord* XJFItemsBlock::GetRecord(int kind, int i) const
{
    // The kind is tested before it indexes m_records; the order of these conditions must stay.
    if (!m_bRead || kind < 0 || kind >= kNumKinds || i < 0 ||
        i >= static_cast<int>(m_records[kind].size()))
        return nullptr;
    return &m_records[kind][static_cast<size_t>(i)];
}

// --------------------------------------------------------- part attributes

XJFPartAttributesBlock::XJFPartAttributesBlock(XJFParser* pParser, int id)
    : XJFBlock(pParser, id), m_iNumRecords(0)
{
    SetClassName("XJFPartAttributesBlock");
    m_iType = XJF_BLOCK_PARTATTRIBUTES;
}

XJFPartAttributesBlock::~XJFPartAttributesBlock() {}

bool XJFPartAttributesBlock::ParseBlock()
{
    using namespace XJFAppBlocksImpl;
    if (!SavePosition())
        return false;
    m_bParsed = false;
    ClearData();
    int count = 0;
    if (!ParseHeader(*this, m_pParser, kPartsAscii, 12, &count, 1, &m_iDataSize))
        return false;
    // Stored as read, without NonNegative, so GetNumItems can report a negative count; ReadBlock
    // refuses it.
    m_iNumRecords = count;
    m_bParsed = true;
    return true;
}

bool XJFPartAttributesBlock::ReadBlock()
{
    using namespace XJFAppBlocksImpl;
    const char* const kMethod = "XJFPartAttributesBlock::ReadBlock";
    if (m_bRead)
        return true;
    if (!m_bParsed)
        return Error("Block was not parsed.", kMethod);
    // A block without records fails here, whereas an items block with zero counts reads
    // successfully. The test also keeps a negative count from becoming a huge size_t in the
    // resize.
    if (m_iNumRecords <= 0)
        return Error("Out of memory.", kMethod);
    int dataSize = 0;
    if (!StartData(*this, m_pParser, kPartsAscii, &dataSize))
        return false;
    DataReader in(m_pParser, dataSize);
    if (!in.Fits(int64_t(m_iNumRecords) * XJF_PART_ATTRIBUTES_SIZE))
        return Error(kTooManyRecords, kMethod);
    std::vector<XJFAppRecord> records;
    try
    {
        records.resize(static_cast<size_t>(m_iNumRecords));
    }
    catch (const std::bad_alloc&)
    {
        return Error("Out of memory.", kMethod);
    }
    for (XJFAppRecord& r : records)
    {
        PartDefaults(r);
        if (!in.Word(r, 0))
            return FileError("Error reading block data.", kMethod);
        // The size must be exactly 220, which is also what the check on the total above assumes.
        if (r.GetInt(0) != XJF_PART_ATTRIBUTES_SIZE)
            return Error("Wrong size of Part Attributes struct", kMethod);
        if (!in.Fields(r, 4, XJF_PART_ATTRIBUTES_SIZE, kPartTexts, 1))
            return FileError("Error reading block data.", kMethod);
    }
    m_records.swap(records);
    m_bRead = true;
    return true;
}

bool XJFPartAttributesBlock::WriteBlock()
{
    return Error("XJFPartAttributesBlock::WriteBlock, not implemented yet",
                 "XJFPartAttributesBlock::WriteBlock");
}

void XJFPartAttributesBlock::ClearData()
{
    m_records.clear();
    m_bRead = false;
}

// Needs no look at m_bRead: m_records is filled only by the swap at the end of a successful read,
// and ClearData empties it.
const XJFAppRecord* XJFPartAttributesBlock::GetRecord(int i) const
{
    return i >= 0 && i < static_cast<int>(m_records.size()) ? &m_records[static_cast<size_t>(i)]
                                                            : nullptr;
}

// Returns plain pointers to the database's blocks, not copies. A null parser, a missing database
// and no match all give an empty vector.
std::vector<XJFUnknownBlock*> XJFFindAppBlocks(XJFParser* pParser, int kind, int id)
{
    std::vector<XJFUnknownBlock*> found;
    XJFBlockDB* pDB = pParser ? pParser->GetBlockDB() : nullptr;
    if (!pDB)
        return found;
    const int n = pDB->GetNumBlocks(XJF_BLOCK_UNKNOWN);
    for (int i = 0; i < n; ++i)
    {
        XJFUnknownBlock* pBlock =
            dynamic_cast<XJFUnknownBlock*>(pDB->GetBlock(XJF_BLOCK_UNKNOWN, i));
        // The cast yields null for an entry that is not an XJFUnknownBlock, so the pointer is
        // tested before its kind and ID are compared.
        if (pBlock && pBlock->GetMadeForIndex() == kind && pBlock->GetID() == id)
            found.push_back(pBlock);
    }
    return found;
}
