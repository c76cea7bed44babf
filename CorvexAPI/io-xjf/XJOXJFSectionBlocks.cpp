/*
 * Loads, edits and writes two kinds of block, cross sections with their parameters, eccentricities
 * and offsets, and plain direction vectors, each in text and in binary form. ParseBlock saves the
 * position, checks the layout and counts the entries; ReadBlock needs a successful parse, goes
 * back to that position and fills the records. In binary form both blocks share a small count
 * header, which is checked against the size of the data section. Writing goes by the records in
 * memory and not by the parsed counts. Helpers at the top split lines into words, convert them to
 * floats and handle that shared header.
 */
#include "XJOXJFSectionBlocks.h"

#include "XJOXJFBlockIO.h"
#include "XJOXJFElementBlock.h"

#include <algorithm>
#include <climits>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace XJFSectionBlocksImpl
{
// Three 4-byte words: header size, data size and entry count.
const int kHeaderSize = 12;
// Five words in front of every cross section: record header size, type, number of parameters,
// eccentricity count and offset flag. The short form ends after the first three, so a record using
// it has neither eccentricities nor offsets.
const int kRecordHeaderSize = 20;
const int kShortRecordHeaderSize = 12;

// The position in the table is the type code stored in binary files, so the order of the entries
// is part of the format. numValues is the number of words ParseText expects on a value line of
// that type.
struct SectionType
{
    const char* word;
    int numValues;
};

// By type code 0..8.
const SectionType kSectionTypes[9] = {
    {"IORH", 7},    {"PIPE", 2}, {"BOX", 6},           {"CYLINDER", 5}, {"L", 6},
    {"CHANNEL", 6}, {"BAR", 4},  {"UNSYMMETRIC_I", 9}, {"CONE", 2},
};

inline bool IsKnownType(int type)
{
    return type >= 0 && type < 9;
}

// Binary reading and writing treat a vector array as one run of floats, which holds only while
// XJVector has no padding or further members.
static_assert(sizeof(XJVector) == 3 * sizeof(float), "vectors are read as three floats");

inline bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n';
}

// Calls visit(start, length) for each word of a line; words are separated
// by blanks, tabs and commas. Answers the number of words.
template <class Visit> int ForEachWord(const XJString& line, Visit visit)
{
    // The ~ operator gives the line's characters as a zero-terminated string, and the loop runs
    // until that zero.
    const char* p = ~line;
    int count = 0;
    while (*p)
    {
        while (*p && IsSeparator(*p))
            ++p;
        // Separators at the end of the line lead here and must not count as one more word: "1, 2
        // ," has two words.
        if (!*p)
            break;
        const char* start = p;
        while (*p && !IsSeparator(*p))
            ++p;
        visit(start, static_cast<int>(p - start));
        ++count;
    }
    return count;
}

// A word as a number; 0 when it is none. Read in place: a beam model has
// millions of these words.
float WordValue(const char* start, int length)
{
    char text[64];
    // The buffer needs one place for the closing zero, so words of up to 63 characters take the
    // fast way. Longer ones go through XJString.
    if (length <= 0 || length >= static_cast<int>(sizeof(text)))
    {
        XJString word;
        word.Set(start, length);
        return word.ToFloat(0.0f);
    }
    std::memcpy(text, start, static_cast<size_t>(length));
    text[length] = '\0';
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // The whole word has to be a number: "1.5" gives 1.5, but "1.5x" stops strtod early and gives
    // 0.
    if (end != text + length)
        return 0.0f;
    // Converting a double beyond the float range to float is undefined, so such values become
    // infinity explicitly: "1e60" gives HUGE_VALF.
    if (v > static_cast<double>(FLT_MAX))
        return HUGE_VALF;
    if (v < -static_cast<double>(FLT_MAX))
        return -HUGE_VALF;
    return static_cast<float>(v);
}

// The 12-byte header record both blocks share after their type and ID:
// header size, data size, entry count. The data section is passed over and
// checked to hold bytesPerEntry for every entry.
bool ParseCountHeader(XJFBlock& block, int bytesPerEntry, int* pCount, const char* method)
{
    // The size is read and checked before the count, because the skip of surplus header bytes
    // relies on it being at least 12.
    XJFParser* pParser = block.GetParser();
    int words[3] = {0, 0, 0};
    if (!pParser->ReadWords(words, 2))
        return block.FileError("Error reading block header", method);
    if (!block.CheckHeaderSize(words[0], kHeaderSize))
        return false;
    if (!pParser->ReadWords(words + 2, 1) || !pParser->SkipBytes(words[0] - kHeaderSize))
        return block.FileError("Error reading block header", method);
    if (words[2] < 0)
        return block.FileError("Illegal number of entries.", method);
    // Taken before the section is passed over, since the check below measures from the start of
    // the data.
    XJFFilePosition sectionStart = 0;
    if (!pParser->GetFilePosition(&sectionStart))
        return block.FileError("Error reading block header", method);
    if (!block.SkipDataSection(words[1]))
        return false;
    // A count of 100 directions at 12 bytes each needs 1200 bytes. The product is formed in 64
    // bits so that a huge count cannot wrap to a small one. *pCount is set only when the check
    // holds.
    if (!XJFCheckSectionHolds(block, sectionStart, words[1],
                              static_cast<int64_t>(words[2]) * bytesPerEntry))
        return false;
    *pCount = words[2];
    return true;
}

// Header record of a written block: 12, data size, entry count.
bool WriteCountHeader(XJFParser* pParser, int dataSize, int count)
{
    const int header[3] = {kHeaderSize, dataSize, count};
    return pParser->WriteWords(header, 3);
}
} // namespace XJFSectionBlocksImpl

// Codes outside 0..8 give "NONE". That word is not in the table either, so XJFSectionTypeFromWord
// turns it back into XJF_SECTION_NONE.
const char* XJFSectionTypeWord(int type)
{
    return XJFSectionBlocksImpl::IsKnownType(type) ? XJFSectionBlocksImpl::kSectionTypes[type].word
                                                   : "NONE";
}

// Blanks around the word and its case do not matter: " box " becomes "BOX" and gives 2.
int XJFSectionTypeFromWord(const XJString& word)
{
    XJString upper = word.Trimmed();
    upper.MakeUpper();
    for (int type = 0; type < 9; ++type)
    {
        if (upper == XJFSectionBlocksImpl::kSectionTypes[type].word)
            return type;
    }
    return XJF_SECTION_NONE;
}

// For example 6 for type 2, "BOX"; a type outside the table gives 0.
int XJFSectionTypeNumValues(int type)
{
    return XJFSectionBlocksImpl::IsKnownType(type)
               ? XJFSectionBlocksImpl::kSectionTypes[type].numValues
               : 0;
}

// One component is enough: offsets 0 and 5 count as present. When both are practically zero the
// writers leave the offsets out.
bool XJFCrossSection::HasOffsets() const
{
    return std::fabs(m_fOffsetY) >= 1e-30f || std::fabs(m_fOffsetZ) >= 1e-30f;
}

// ---------------------------------------------------------------------------
// XJFCrossections

XJFCrossections::XJFCrossections(XJFParser* pParser, int id)
    : XJFBlock(pParser, id), m_iNumCrossSections(0)
{
    SetClassName("XJFCrossections");
    m_iType = XJF_BLOCK_CROSSECTIONS;
}

XJFCrossections::~XJFCrossections() {}

int XJFCrossections::GetType(int index) const
{
    const XJFCrossSection* pRecord = GetCrossSection(index);
    return pRecord ? pRecord->m_iType : XJF_SECTION_NONE;
}

// The pointer leads into the record itself, so it must not be kept across a call that resizes the
// records. Null means there is no such record.
const XJFloatArray* XJFCrossections::GetParameters(int index) const
{
    const XJFCrossSection* pRecord = GetCrossSection(index);
    return pRecord ? &pRecord->m_parameters : nullptr;
}

// k selects one of the three vectors, 0..2, and comes before the record index. Invalid values of
// either give a zero vector.
XJVector XJFCrossections::GetEccentricity(int k, int index) const
{
    const XJFCrossSection* pRecord = GetCrossSection(index);
    if (!pRecord || k < 0 || k > 2)
        return XJVector(0.0f, 0.0f, 0.0f);
    return pRecord->m_eccentricities[k];
}

float XJFCrossections::GetOffsetY(int index) const
{
    const XJFCrossSection* pRecord = GetCrossSection(index);
    return pRecord ? pRecord->m_fOffsetY : 0.0f;
}

float XJFCrossections::GetOffsetZ(int index) const
{
    const XJFCrossSection* pRecord = GetCrossSection(index);
    return pRecord ? pRecord->m_fOffsetZ : 0.0f;
}

// Sizes the records that WriteBlock puts out; m_iNumCrossSections, the count of the parse pass, is
// not touched.
bool XJFCrossections::SetNumCrossSections(int count)
{
    if (count < 0)
        return false;
    if (!m_crossSections.SetSize(count))
        return SetAllocError(XJ_ERROR_LOCATION("XJFCrossections::SetNumCrossSections"));
    return true;
}

bool XJFCrossections::SetType(int type, int index)
{
    XJFCrossSection* pRecord = GetRecord(index);
    if (!pRecord)
        return false;
    pRecord->m_iType = type;
    return true;
}

// Copies the values into the record. Their number is not compared with the type here, so type and
// parameters can be set in either order.
bool XJFCrossections::SetParameters(const XJFloatArray& values, int index)
{
    XJFCrossSection* pRecord = GetRecord(index);
    if (!pRecord)
        return false;
    const int n = values.GetNumItems();
    if (n == 0)
    {
        pRecord->m_parameters.Free();
        return true;
    }
    // The record's own array passed back in needs no copy. Going on would resize the source and
    // then copy it onto itself.
    if (&values == &pRecord->m_parameters)
        return true;
    if (!pRecord->m_parameters.SetSize(n, -1, true))
        return SetAllocError(XJ_ERROR_LOCATION("XJFCrossections::SetParameters"));
    std::memcpy(pRecord->m_parameters.GetData(), values.GetData(),
                sizeof(float) * static_cast<size_t>(n));
    return true;
}

// Replaces all three vectors together; they belong to the record at index, which must exist.
bool XJFCrossections::SetEccentricities(const XJVector& first, const XJVector& second,
                                        const XJVector& third, int index)
{
    XJFCrossSection* pRecord = GetRecord(index);
    if (!pRecord)
        return false;
    pRecord->m_eccentricities[0] = first;
    pRecord->m_eccentricities[1] = second;
    pRecord->m_eccentricities[2] = third;
    return true;
}

bool XJFCrossections::SetOffsets(int index, float y, float z)
{
    XJFCrossSection* pRecord = GetRecord(index);
    if (!pRecord)
        return false;
    pRecord->m_fOffsetY = y;
    pRecord->m_fOffsetZ = z;
    return true;
}

// After a text parse the records exist and carry their types, while a binary parse yields just the
// count. Parameters, eccentricities and offsets come with ReadBlock in both forms.
bool XJFCrossections::ParseBlock()
{
    if (!SavePosition())
        return false;
    m_bParsed = false;
    m_bRead = false;
    m_iNumCrossSections = 0;
    // Records of an earlier parse go at once, so a failing parse leaves none of them behind.
    m_crossSections.SetSize(0);
    if (!(m_pParser->IsBinary() ? ParseBinary() : ParseText()))
        return false;
    m_bParsed = true;
    return true;
}

bool XJFCrossections::ParseText()
{
    using namespace XJFSectionBlocksImpl;
    using namespace XJFBlockIO;
    const char* const kMethod = "XJFCrossections::ParseBlock";
    // The types are collected first and the records made once at the end:
    // a record is far larger than its type.
    XJIntArray types;
    for (;;)
    {
        XJString line = NextBodyLine(m_pParser);
        // An empty line object stands for the end of the block.
        if (line.IsEmpty())
            break;
        if ((~line)[0] == '%')
        {
            const XJString word = line.GetFirstWord();
            if (word == "%TYPE")
            {
                // An unrecognised word is stored as XJF_SECTION_NONE and does not fail the parse.
                // It still takes an entry, so the records keep step with the %TYPE lines that
                // ReadText counts.
                if (!types.Add(XJFSectionTypeFromWord(line.GetNextWord())))
                    return SetAllocError(XJ_ERROR_LOCATION(kMethod));
            }
            else if (word == "%ECCENTRICITIES" || word == "%CENTER_YZ" || word == "%OFFSETS_YZ")
            {
                // The value line belongs to the directive; a block that ends
                // right after it simply has no values there.
                if (NextBodyLine(m_pParser).IsEmpty())
                    break;
            }
            else
            {
                // An unknown directive is only warned about. Its own line is skipped, and a value
                // line after it is then taken as parameters of the current section.
                m_pParser->PostWarning(
                    XJString("Unknown identifier found in cross section result block."));
            }
            continue;
        }
        // Value lines belong to the latest %TYPE, so one that comes before any has no section to
        // go to.
        const int n = types.GetNumItems();
        if (n == 0)
            return FileError("No %TYPE identifier in block", kMethod);
        const int type = types[n - 1];
        if (!m_pParser->IsQuickScan() && IsKnownType(type) &&
            line.CountItems() != kSectionTypes[type].numValues)
            return FileError(XJString::Format("Error in %s cross section. \n%d values must be "
                                              "provided on the first line.",
                                              kSectionTypes[type].word,
                                              kSectionTypes[type].numValues),
                             kMethod);
    }
    const int n = types.GetNumItems();
    if (!m_crossSections.SetSize(n))
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    for (int i = 0; i < n; ++i)
        m_crossSections[i].m_iType = types[i];
    // Set last, when the records exist, so the count and the array agree.
    m_iNumCrossSections = n;
    return true;
}

bool XJFCrossections::ParseBinary()
{
    // Every record takes at least its short header in the section.
    return XJFSectionBlocksImpl::ParseCountHeader(
        *this, XJFSectionBlocksImpl::kShortRecordHeaderSize, &m_iNumCrossSections,
        "XJFCrossections::ParseBlock");
}

bool XJFCrossections::ReadBlock()
{
    const char* const kMethod = "XJFCrossections::ReadBlock";
    // Already loaded records are kept, including changes made to them since. A new parse resets
    // the flag.
    if (m_bRead)
        return true;
    if (!m_bParsed)
        return Error("Block not parsed", kMethod);
    if (!RestorePosition())
        return FileError("Error seeking to the block", kMethod);
    if (!(m_pParser->IsBinary() ? ReadBinary() : ReadText()))
        return false;
    m_bRead = true;
    return true;
}

bool XJFCrossections::ReadText()
{
    using namespace XJFSectionBlocksImpl;
    using namespace XJFBlockIO;
    const char* const kMethod = "XJFCrossections::ReadBlock";
    // The parse pass made one record per %TYPE. This pass fills those records and adds none.
    const int numRecords = m_crossSections.GetNumItems();
    // The records came with the parse pass and may have been read before:
    // their values are read afresh.
    for (int i = 0; i < numRecords; ++i)
        m_crossSections[i].m_parameters.Free();
    // Index of the record being filled; -1 until the first %TYPE, which moves it to 0.
    int current = -1;
    for (;;)
    {
        XJString line = NextBodyLine(m_pParser);
        if (line.IsEmpty())
            return true;
        if ((~line)[0] == '%')
        {
            const XJString word = line.GetFirstWord();
            if (word == "%TYPE")
            {
                // More records than the parse pass found: the file changed.
                if (++current >= numRecords)
                    return FileError("Error reading cross sections", kMethod);
                // The type itself is not taken again, since the parse pass has stored it.
                continue;
            }
            const bool eccentricities = word == "%ECCENTRICITIES";
            // Unknown directives were already warned about by ParseText and are passed over
            // silently here. %CENTER_YZ and %OFFSETS_YZ are two names for the same pair of values.
            if (!eccentricities && word != "%CENTER_YZ" && word != "%OFFSETS_YZ")
                continue;
            const XJString values = NextBodyLine(m_pParser);
            if (values.IsEmpty())
                return true;
            // The value line has been consumed by now, so directives ahead of the first %TYPE are
            // dropped along with their values.
            if (current < 0)
                continue;
            XJFCrossSection& record = m_crossSections[current];
            if (eccentricities)
            {
                // sscanf stops at the first value it cannot read, and the rest keep their zeros. A
                // line with one vector, "0 0 1", therefore gives (0,0,1) and two zero vectors.
                float v[9] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
                std::sscanf(~values, "%g %g %g %g %g %g %g %g %g", &v[0], &v[1], &v[2], &v[3],
                            &v[4], &v[5], &v[6], &v[7], &v[8]);
                for (int k = 0; k < 3; ++k)
                    record.m_eccentricities[k].Set(v[3 * k], v[3 * k + 1], v[3 * k + 2]);
            }
            else
            {
                float v[2] = {0.0f, 0.0f};
                std::sscanf(~values, "%g %g", &v[0], &v[1]);
                record.m_fOffsetY = v[0];
                record.m_fOffsetZ = v[1];
            }
            continue;
        }
        if (current < 0)
            return FileError("No %TYPE identifier in block", kMethod);
        XJFloatArray& parameters = m_crossSections[current].m_parameters;
        // The first walk only counts, so the array is resized once per line. The second uses the
        // same word rules and therefore writes exactly count values.
        const int count = ForEachWord(line, [](const char*, int) {});
        if (count == 0)
            continue;
        const int before = parameters.GetNumItems();
        // Values are appended, so parameters spread over several lines gather in one array: 4
        // present and 3 on this line make 7. The first test guards that sum against overflow.
        if (count > INT_MAX - before || !parameters.Resize(before + count, -1, true))
            return SetAllocError(XJ_ERROR_LOCATION(kMethod));
        // Fetched after the resize, which may have moved the array.
        float* pTarget = parameters.GetData() + before;
        ForEachWord(line,
                    [&](const char* start, int length) { *pTarget++ = WordValue(start, length); });
    }
}

bool XJFCrossections::ReadBinary()
{
    using namespace XJFSectionBlocksImpl;
    using namespace XJFBlockIO;
    const char* const kMethod = "XJFCrossections::ReadBlock";
    if (!SkipHeader())
        return FileError("Error skipping header", kMethod);
    // remaining holds the bytes of the section not yet consumed. It is compared before each read
    // and lowered after it, so that no record reaches past the section.
    int64_t remaining = 0;
    if (!StartSection(*this, m_iDataSize, &remaining, kMethod))
        return false;
    const int numRecords = m_iNumCrossSections;
    bool ok = true;
    // Each record needs at least 12 bytes. Testing this before the records are made keeps a wrong
    // count from causing a huge allocation.
    if (static_cast<int64_t>(numRecords) * kShortRecordHeaderSize > remaining)
        ok = FileError("The counts in the header do not fit the data section.", kMethod);
    // Fresh records: nothing of an earlier read stays.
    if (ok && (!m_crossSections.SetSize(0) || !m_crossSections.SetSize(numRecords)))
        ok = SetAllocError(XJ_ERROR_LOCATION(kMethod));
    for (int i = 0; ok && i < numRecords; ++i)
    {
        const XJString misfit =
            XJString::Format("Cross section %d does not fit the data section.", i + 1);
        XJFCrossSection& record = m_crossSections[i];
        // The last two fields start at 0, so a record with the short header reads as having no
        // eccentricities and no offsets.
        int head[5] = {0, XJF_SECTION_NONE, 0, 0, 0};
        if (remaining < kShortRecordHeaderSize || !m_pParser->ReadWords(head, 3))
        {
            ok = FileError(misfit, kMethod);
            break;
        }
        // The first three words are consumed whatever the header size says; the size only decides
        // what follows them.
        remaining -= kShortRecordHeaderSize;
        if (!CheckHeaderSize(head[0], kShortRecordHeaderSize))
        {
            ok = false;
            break;
        }
        if (head[0] > kShortRecordHeaderSize)
        {
            if (remaining < 8 || !m_pParser->ReadWords(head + 3, 2))
            {
                ok = FileError(misfit, kMethod);
                break;
            }
            remaining -= 8;
        }
        // Fields a newer writer appends to the record header are passed over.
        const int extra = head[0] - kRecordHeaderSize;
        if (extra > 0)
        {
            if (extra > remaining || !m_pParser->SkipBytes(extra))
            {
                ok = FileError(misfit, kMethod);
                break;
            }
            remaining -= extra;
        }
        // Type codes outside the table are accepted, but stored as XJF_SECTION_NONE; the rest of
        // the record is read as usual.
        record.m_iType = IsKnownType(head[1]) ? head[1] : XJF_SECTION_NONE;
        const int n = head[2];
        const int e = head[3];
        const int o = head[4];
        // For 6 parameters with eccentricities and offsets this is 24 + 36 + 8 = 68 bytes. The
        // whole payload is checked here, so the reads below need no test of their own against
        // remaining.
        const int64_t bytes = static_cast<int64_t>(n) * 4 + (e > 0 ? 36 : 0) + (o > 0 ? 8 : 0);
        if (n < 0 || bytes > remaining)
        {
            ok = FileError(misfit, kMethod);
            break;
        }
        if (n > 0)
        {
            if (!record.m_parameters.SetSize(n, -1, true))
            {
                ok = SetAllocError(XJ_ERROR_LOCATION(kMethod));
                break;
            }
            if (!m_pParser->ReadWords(record.m_parameters.GetData(), n))
            {
                ok = FileError(misfit, kMethod);
                break;
            }
        }
        // Any positive count stands for all nine floats, matching WriteBinary, which writes the
        // three vectors whole.
        if (e > 0)
        {
            float v[9];
            if (!m_pParser->ReadWords(v, 9))
            {
                ok = FileError(misfit, kMethod);
                break;
            }
            for (int k = 0; k < 3; ++k)
                record.m_eccentricities[k].Set(v[3 * k], v[3 * k + 1], v[3 * k + 2]);
        }
        if (o > 0)
        {
            float v[2];
            if (!m_pParser->ReadWords(v, 2))
            {
                ok = FileError(misfit, kMethod);
                break;
            }
            record.m_fOffsetY = v[0];
            record.m_fOffsetZ = v[1];
        }
        remaining -= bytes;
    }
    // Errors leave the loop by break instead of returning, so that the data block is closed on
    // every way out.
    m_pParser->EndReadDataBlock();
    return ok;
}

bool XJFCrossections::WriteBlock()
{
    const char* const kMethod = "XJFCrossections::WriteBlock";
    if (!m_pParser)
        return Error("Block has no parser", kMethod);
    // Goes by the records in memory, so a block built through the setters is written without a
    // parse or read before it.
    if (!WriteBlockStart())
        return Error("Error writing the header", kMethod);
    return m_pParser->IsBinary() ? WriteBinary() : WriteText();
}

bool XJFCrossections::WriteText()
{
    using namespace XJFSectionBlocksImpl;
    using namespace XJFBlockIO;
    const char* const kMethod = "XJFCrossections::WriteBlock";
    std::string text;
    text.reserve(kTextChunk + 1024);
    bool ok = true;
    const int numRecords = m_crossSections.GetNumItems();
    for (int i = 0; ok && i < numRecords; ++i)
    {
        const XJFCrossSection& record = m_crossSections[i];
        text += "%TYPE ";
        // A type outside the table is written as NONE, which the parser accepts with any number of
        // values.
        text += XJFSectionTypeWord(record.m_iType);
        text += "\n";
        const int n = record.m_parameters.GetNumItems();
        // Shortest form that reads back the same, as every other value
        // (six decimals would write a small dimension as 0).
        for (int k = 0; k < n; ++k)
        {
            XJFBlockIO::AppendFloat(text, record.m_parameters[k]);
            text += ' ';
        }
        // The parameters share one line, as ParseText checks the number of words line by line. A
        // section without parameters gets no line, because an empty one would hold no values.
        if (n > 0)
            text += "\n";
        const int e = record.GetNumEccentricities();
        if (e > 0)
        {
            text += "%ECCENTRICITIES\n";
            // Writes just the vectors that count, all on one line. The reader sets the missing
            // ones to zero.
            for (int k = 0; k < e; ++k)
            {
                const XJVector& v = record.m_eccentricities[k];
                for (int c = 0; c < 3; ++c)
                {
                    if (k > 0 || c > 0)
                        text += ' ';
                    XJFBlockIO::AppendFloat(text, c == 0 ? v.x : c == 1 ? v.y : v.z);
                }
            }
            text += "\n";
        }
        // Left out when both offsets are practically zero; otherwise both are written, so the
        // reader finds a full pair.
        if (record.HasOffsets())
        {
            text += "%CENTER_YZ\n";
            XJFBlockIO::AppendFloat(text, record.m_fOffsetY);
            text += ' ';
            XJFBlockIO::AppendFloat(text, record.m_fOffsetZ);
            text += '\n';
        }
        if (text.size() >= kTextChunk)
            ok = FlushText(m_pParser, text);
    }
    ok = ok && FlushText(m_pParser, text);
    if (!ok || !WriteBlockEnd())
        return FileError("Error writing data block to file", kMethod);
    return true;
}

bool XJFCrossections::WriteBinary()
{
    using namespace XJFSectionBlocksImpl;
    const char* const kMethod = "XJFCrossections::WriteBlock";
    const int numRecords = m_crossSections.GetNumItems();
    // Must add up exactly the pieces the loop below writes. A BOX with 6 parameters,
    // eccentricities and offsets takes 20 + 24 + 36 + 8 = 88 bytes.
    int64_t expected = 0;
    for (int i = 0; i < numRecords; ++i)
    {
        const XJFCrossSection& record = m_crossSections[i];
        expected += kRecordHeaderSize +
                    static_cast<int64_t>(record.m_parameters.GetNumItems()) * 4 +
                    (record.HasEccentricities() ? 36 : 0) + (record.HasOffsets() ? 8 : 0);
    }
    // The header stores the data size as int, so a larger total is refused before anything is
    // buffered.
    if (expected > INT_MAX || !m_pParser->StartWriteDataBlock(static_cast<int>(expected)))
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    bool ok = true;
    for (int i = 0; ok && i < numRecords; ++i)
    {
        const XJFCrossSection& record = m_crossSections[i];
        const int n = record.m_parameters.GetNumItems();
        const int e = record.GetNumEccentricities();
        const int o = record.HasOffsets() ? 1 : 0;
        // Always the long header form. The type is written as it stands; ReadBinary turns unknown
        // codes into XJF_SECTION_NONE.
        const int head[5] = {kRecordHeaderSize, record.m_iType, n, e, o};
        ok = m_pParser->WriteWords(head, 5);
        if (ok && n > 0)
            ok = m_pParser->WriteWords(record.m_parameters.GetData(), n);
        // All three vectors, however many of them count.
        if (ok && e > 0)
            ok = m_pParser->WriteWords(record.m_eccentricities, 9);
        if (ok && o)
        {
            const float offsets[2] = {record.m_fOffsetY, record.m_fOffsetZ};
            ok = m_pParser->WriteWords(offsets, 2);
        }
    }
    int dataSize = 0;
    // The call stands before ok so that the block is finished after a failed write too. The size
    // it yields goes into the header, which precedes the data in the file.
    ok = m_pParser->FinishWriteDataBlock(&dataSize) && ok;
    ok = ok && WriteCountHeader(m_pParser, dataSize, numRecords) && m_pParser->WriteDataBlock();
    if (!ok || !WriteBlockEnd())
        return FileError("Error writing data block to file", kMethod);
    return true;
}

// ---------------------------------------------------------------------------
// XJFDirections

XJFDirections::XJFDirections(XJFParser* pParser, int id)
    : XJFBlock(pParser, id), m_iNumDirections(0)
{
    SetClassName("XJFDirections");
    m_iType = XJF_BLOCK_DIRECTIONS;
}

XJFDirections::~XJFDirections() {}

// Gives count directions that are all zero, so earlier ones are lost even when the number stays
// the same. Fill them with SetDirection afterwards. A count of 0 frees the array, a negative one
// is refused.
bool XJFDirections::SetNumDirections(int count)
{
    if (count < 0)
        return false;
    if (count == 0)
    {
        m_directions.Free();
        return true;
    }
    if (!m_directions.SetSize(count, -1, true))
        return SetAllocError(XJ_ERROR_LOCATION("XJFDirections::SetNumDirections"));
    m_directions.SetZero();
    return true;
}

bool XJFDirections::SetDirection(const XJVector& direction, int index)
{
    if (index < 0 || index >= m_directions.GetNumItems())
        return false;
    m_directions[index] = direction;
    return true;
}

bool XJFDirections::ParseBlock()
{
    using namespace XJFSectionBlocksImpl;
    using namespace XJFBlockIO;
    const char* const kMethod = "XJFDirections::ParseBlock";
    if (!SavePosition())
        return false;
    m_bParsed = false;
    m_bRead = false;
    m_iNumDirections = 0;
    if (m_pParser->IsBinary())
    {
        // Three floats per direction make 12 bytes per entry. The vectors stay unread until
        // ReadBlock.
        if (!ParseCountHeader(*this, 12, &m_iNumDirections, kMethod))
            return false;
        m_bParsed = true;
        return true;
    }
    for (;;)
    {
        XJString line = NextBodyLine(m_pParser);
        if (line.IsEmpty())
            break;
        if ((~line)[0] == '%')
        {
            // Such a line is not counted, and ReadBlock skips it by the same test, so both passes
            // see the same data lines.
            m_pParser->PostWarning(XJString("Unknown Identifier found in directions block."));
            continue;
        }
        // A quick scan only counts lines; ReadBlock then fills up a line with too few values
        // itself.
        if (!m_pParser->IsQuickScan() && line.CountItems() != 3)
            return FileError("Error in Direction. \n3 values (x,y,z) must be provided on the first "
                             "line.",
                             kMethod);
        if (m_iNumDirections == INT_MAX)
            return FileError("Too many directions in block.", kMethod);
        ++m_iNumDirections;
    }
    m_bParsed = true;
    return true;
}

bool XJFDirections::ReadBlock()
{
    using namespace XJFSectionBlocksImpl;
    using namespace XJFBlockIO;
    const char* const kMethod = "XJFDirections::ReadBlock";
    if (m_bRead)
        return true;
    if (!m_bParsed)
        return Error("Block not parsed", kMethod);
    if (!RestorePosition())
        return FileError("Error seeking to the block", kMethod);
    const bool binary = m_pParser->IsBinary();
    // In text form there is no header record, and the saved position already leads to the lines.
    if (binary && !SkipHeader())
        return FileError("Error skipping header", kMethod);
    const int n = m_iNumDirections;
    m_directions.Free();
    if (!binary)
    {
        // Only room is reserved here: the loop appends at the current item count, which starts
        // from 0 after the Free above.
        if (n > 0 && !m_directions.SetSize(n))
            return SetAllocError(XJ_ERROR_LOCATION(kMethod));
        for (;;)
        {
            XJString line = NextBodyLine(m_pParser);
            if (line.IsEmpty())
                break;
            // Lines beyond the parsed count are ignored, but still read up to the end of the
            // block.
            if ((~line)[0] == '%' || m_directions.GetNumItems() >= n)
                continue;
            // Missing words stay 0 and surplus ones are dropped: "1 2" gives (1,2,0), and "1 2 3
            // 4" gives (1,2,3).
            float xyz[3] = {0.0f, 0.0f, 0.0f};
            int k = 0;
            ForEachWord(line,
                        [&](const char* start, int length)
                        {
                            if (k < 3)
                                xyz[k++] = WordValue(start, length);
                        });
            m_directions.SetGrow(m_directions.GetNumItems(), XJVector(xyz[0], xyz[1], xyz[2]));
        }
        m_bRead = true;
        return true;
    }
    int64_t remaining = 0;
    if (!StartSection(*this, m_iDataSize, &remaining, kMethod))
        return false;
    bool ok = true;
    // The order of the tests matters: the count is held against the section first, then memory is
    // taken, then all vectors are read in one go. With n = 0 nothing is allocated or read, and the
    // block counts as read.
    if (static_cast<int64_t>(n) * 12 > remaining)
        ok = FileError("The counts in the header do not fit the data section.", kMethod);
    else if (n > 0 && !m_directions.SetSize(n, -1, true))
        ok = SetAllocError(XJ_ERROR_LOCATION(kMethod));
    else if (n > 0 && !m_pParser->ReadWords(m_directions.GetData(), static_cast<int64_t>(n) * 3))
        ok = FileError("Error reading data block from file", kMethod);
    m_pParser->EndReadDataBlock();
    if (!ok)
    {
        // A failed read leaves no partly filled vectors, and m_bRead stays false.
        m_directions.Free();
        return false;
    }
    m_bRead = true;
    return true;
}

bool XJFDirections::WriteBlock()
{
    using namespace XJFSectionBlocksImpl;
    using namespace XJFBlockIO;
    const char* const kMethod = "XJFDirections::WriteBlock";
    if (!m_pParser)
        return Error("Block has no parser", kMethod);
    if (!WriteBlockStart())
        return Error("Error writing the header", kMethod);
    // The number written is that of the vectors in memory, whether they were read or set.
    const int n = m_directions.GetNumItems();
    if (!m_pParser->IsBinary())
    {
        std::string text;
        text.reserve(kTextChunk + 256);
        bool ok = true;
        for (int i = 0; ok && i < n; ++i)
        {
            // One vector per line, the three words ParseBlock expects.
            AppendVector(text, m_directions[i]);
            text += '\n';
            if (text.size() >= kTextChunk)
                ok = FlushText(m_pParser, text);
        }
        ok = ok && FlushText(m_pParser, text);
        if (!ok || !WriteBlockEnd())
            return FileError("Error writing data block to file", kMethod);
        return true;
    }
    const int64_t expected = static_cast<int64_t>(n) * 12;
    // At 12 bytes each, 178956970 directions still fit the int size in the header; one more is
    // refused.
    if (expected > INT_MAX || !m_pParser->StartWriteDataBlock(static_cast<int>(expected)))
        return SetAllocError(XJ_ERROR_LOCATION(kMethod));
    // An empty block skips the write but still gets its header, with a count of 0.
    bool ok = n == 0 || m_pParser->WriteWords(m_directions.GetData(), static_cast<int64_t>(n) * 3);
    int dataSize = 0;
    // Finishing comes first in the expression so that it also runs after a failed write; header
    // and data follow only if everything succeeded.
    ok = m_pParser->FinishWriteDataBlock(&dataSize) && ok;
    ok = ok && WriteCountHeader(m_pParser, dataSize, n) && m_pParser->WriteDataBlock();
    if (!ok || !WriteBlockEnd())
        return FileError("Error writing data block to file", kMethod);
    return true;
}
