// Reading primitives of the length-framed block files: values in either byte
// order, records, character records, the block search, header lookups, the
// real-block readers and the batched closing of finished files. Every count
// read from a file is compared with the bytes the file still holds before
// anything is allocated or read for it.
#include "NGForgeReader.h"
#include "NGForgeText.h"

#include "XJOError.h"
#include "XJOFile.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace ng_forge_blocks
{
using ng_forge_text::Trim;
} // namespace ng_forge_blocks

// Reads count items and puts them into host byte order. The other readers lean on m_bShortRead,
// which is set here on failure and stays set until OpenBlockFile clears it, so a caller may run
// several reads and test the flag once afterwards. After a failure the buffer may be partly filled
// with unswapped bytes.
bool NGForgeReader::ReadRaw(FILE* file, void* buffer, size_t size, size_t count)
{
    // Zero items succeed without touching the buffer, which may then be null, as with the data()
    // of an empty vector in ReadIntRecord.
    if (count == 0)
        return true;
    if (fread(buffer, size, count, file) != count)
    {
        m_bShortRead = true;
        return false;
    }
    if (m_bByteSwap && size > 1)
        XJSwapBytes(buffer, int(size), count);
    return true;
}

// Gives 0 when the position or size cannot be determined, so a caller's check of a positive byte
// count refuses the read instead of trusting the count.
long long NGForgeReader::BytesLeft(FILE* file) const
{
    const long here = ftell(file);
    if (here < 0)
        return 0;
    const int64_t size = XJFileGetStreamSize(file);
    if (size < 0 || size < here)
        return 0;
    return (long long)(size - here);
}

// Byte order and the short-read flag belong to the reader, not to the FILE, so they describe the
// file opened last. Null, an empty path and a failed open all give null and leave both as they
// were.
FILE* NGForgeReader::OpenBlockFile(const char* path)
{
    FILE* file = path && *path ? fopen(path, "rb") : nullptr;
    if (!file)
        return nullptr;
    m_bByteSwap = XJFileNeedsByteSwap(file, 0, 2000);
    m_bShortRead = false;
    return file;
}

// A failed read gives 0, which looks the same as a stored 0; only m_bShortRead tells them apart.
int NGForgeReader::ReadInt(FILE* file)
{
    int32_t v = 0;
    return ReadRaw(file, &v, 4, 1) ? v : 0;
}

float NGForgeReader::ReadFloat(FILE* file)
{
    float v = 0;
    return ReadRaw(file, &v, 4, 1) ? v : 0.0f;
}

double NGForgeReader::ReadDouble(FILE* file)
{
    double v = 0;
    return ReadRaw(file, &v, 8, 1) ? v : 0.0;
}

// Steps over one record: opening length, payload, closing length. A length of 12 moves the file on
// by 4 + 12 + 4 = 20 bytes. The result is false only for a null file; running off the end shows in
// m_bShortRead instead.
bool NGForgeReader::SkipRecord(FILE* file)
{
    if (!file)
        return false;
    const int length = ReadInt(file);
    // An opening length of -4 stands alone: no payload and no closing length are consumed after
    // it.
    if (length == -4)
        return true;
    if (length > 0)
    {
        // A skip past the end leaves the next read short, which ends a search.
        if (length > BytesLeft(file))
        {
            m_bShortRead = true;
            XJFileSeekStreamEnd(file);
            return true;
        }
        XJFileSkipStream(file, length);
    }
    ReadInt(file);
    return true;
}

bool NGForgeReader::ReadBlockToChar(FILE* file, XJString& text)
{
    if (!file)
        return false;
    const int length = ReadInt(file);
    // The end of the file comes through here without an error text, so a search that finds nothing
    // can end quietly.
    if (length < 0 || m_bShortRead)
        return false;
    char buffer[512];
    // One byte of the buffer is kept for the terminating zero. A record of 600 bytes gives 511
    // bytes of text, and the other 89 are skipped below so that the closing length is read from
    // its right place.
    const int kept = length < 511 ? length : 511;
    if (kept > 0 && fread(buffer, 1, size_t(kept), file) != size_t(kept))
    {
        m_bShortRead = true;
        SetError(XJ_ERROR_LOCATION("NGForgeReader::ReadBlockToChar"), kErrFEMInterface,
                 "Error reading character block.");
        return false;
    }
    buffer[kept] = 0;
    if (length > 511)
    {
        if (length - 511 > BytesLeft(file))
        {
            m_bShortRead = true;
            SetError(XJ_ERROR_LOCATION("NGForgeReader::ReadBlockToChar"), kErrFEMInterface,
                     "Error reading character block.");
            return false;
        }
        XJFileSkipStream(file, length - 511);
    }
    ReadInt(file);
    // Bytes after a zero inside the record are not part of the text.
    text = ng_forge_blocks::Trim(std::string(buffer, strnlen(buffer, size_t(kept)))).c_str();
    return true;
}

// Searches forward from the current position for a name record equal to one of the alternatives in
// names, separated by '|'. Comparison is exact, including case, after the record has been trimmed.
// On success the file stands just behind the name record, ready for the records that follow it;
// found, if given, tells which alternative matched.
bool NGForgeReader::FindBlock(FILE* file, const char* names, XJString* found)
{
    if (!file || !names)
        return false;
    std::vector<std::string> wanted;
    for (const char* p = names;;)
    {
        const char* bar = strchr(p, '|');
        wanted.emplace_back(p, bar ? size_t(bar - p) : strlen(p));
        if (!bar)
            break;
        p = bar + 1;
    }
    // SkipRecord reports true even past the end, so this flag is what stops the loop. A flag still
    // set from an earlier read makes the search fail at once.
    while (!m_bShortRead)
    {
        XJString text;
        if (!ReadBlockToChar(file, text))
            return false;
        for (const std::string& name : wanted)
            if (name == ~text)
            {
                if (found)
                    *found = text;
                return true;
            }
        // Two records follow each name, so both must be passed to land on the next name.
        SkipRecord(file);
        SkipRecord(file);
    }
    return false;
}

// Looks up a key in a header of the form "A=1,B=2": key "B" gives "2". The first match wins, and a
// missing key gives the same empty string as an empty value.
XJString NGForgeReader::GetHeaderValue(const XJString& header, const char* key)
{
    const std::string text = ~header;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        const std::string item = text.substr(start, comma - start);
        // A blank item ends the lookup, so in "A=1,,B=2" the key "B" is not found. A trailing
        // comma ends here too.
        if (ng_forge_blocks::Trim(item).empty())
            break;
        const size_t eq = item.find('=');
        if (eq != std::string::npos && ng_forge_blocks::Trim(item.substr(0, eq)) == key)
        {
            // The value stops at a second '=' within the item: "A=1=2" gives "1".
            const size_t next = item.find('=', eq + 1);
            const std::string value =
                item.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1);
            return XJString(ng_forge_blocks::Trim(value).c_str());
        }
        start = comma + 1;
    }
    return XJString("");
}

XJString NGForgeReader::GetResultName(const XJString& header)
{
    XJString name = GetHeaderValue(header, "NOM_F3");
    // NOM serves only as the fallback for a missing or blank NOM_F3.
    if (name.IsBlank())
        name = GetHeaderValue(header, "NOM");
    return name;
}

namespace ng_forge_blocks
{
// 8 for RE8, 4 for RE4, 0 for any other type.
int RealSize(const XJString& type)
{
    if (strcmp(~type, "RE8") == 0)
        return 8;
    if (strcmp(~type, "RE4") == 0)
        return 4;
    return 0;
}
} // namespace ng_forge_blocks

namespace
{
// Reads count reals of the given size as floats, in bounded chunks.
struct NGForgeRealReader
{
    // A reference, so that byte swapping and the short-read flag are those of the reader in use.
    NGForgeReader& reader;
    FILE* file;
    int size;
    float Next() { return size == 8 ? float(reader.ReadDouble(file)) : reader.ReadFloat(file); }
};
} // namespace

bool NGForgeReader::ReadFloatBlock(FILE* file, float* values, int n, const XJString& type)
{
    return ReadRealItems(file, values, n, 1, type);
}

// Three reals per item, so values needs room for 3 * n floats.
bool NGForgeReader::ReadFloatBlockVectors(FILE* file, float* values, int n, const XJString& type)
{
    return ReadRealItems(file, values, n, 3, type);
}

bool NGForgeReader::ReadRealItems(FILE* file, float* values, int n, int components,
                                  const XJString& type)
{
    if (!file)
        return false;
    const int length = ReadInt(file);
    const int size = ng_forge_blocks::RealSize(type);
    // Must come before the length check, which divides by size.
    if (size == 0)
        return SetError(XJ_ERROR_LOCATION("NGForgeReader::ReadFloatBlock"), kErrInconsistentData,
                        "Illegal type (RE4/RE8) specified");
    // With RE4 vectors, a length of 1200 matches n = 1200 / (3 * 4) = 100.
    if (n != length / (components * size) || n < 0)
        return SetError(XJ_ERROR_LOCATION("NGForgeReader::ReadFloatBlock"), kErrInconsistentData,
                        size == 8 ? "Number of nodes (RE8) not matching number of bytes."
                                  : "Number of nodes (RE4) not matching number of bytes.");
    const size_t total = size_t(components) * size_t(n);
    if ((long long)total * size > BytesLeft(file))
        return SetError(XJ_ERROR_LOCATION("NGForgeReader::ReadFloatBlock"), kErrFileRead,
                        "Record ends before its values.");
    if (size == 4)
    {
        if (!ReadRaw(file, values, 4, total))
            return false;
    }
    else
    {
        // Doubles in chunks: the conversion needs a buffer, not a copy of the record.
        double chunk[3 * 1024];
        // 7000 doubles are read as 3072, 3072 and 856. If a later chunk fails, the earlier ones
        // are already in values.
        for (size_t done = 0; done < total;)
        {
            const size_t now = total - done < 3 * 1024 ? total - done : 3 * 1024;
            if (!ReadRaw(file, chunk, 8, now))
                return false;
            for (size_t i = 0; i < now; ++i)
                values[done + i] = float(chunk[i]);
            done += now;
        }
    }
    if (length != 4)
        ReadInt(file);
    return !m_bShortRead;
}

// Unpacks items of varying length into six floats each, so values needs room for 6 * capacity. An
// item is a leading number m followed by m groups of six reals, which are averaged. An RE4 record
// of 80 bytes holds 20 reals: m = 1 with 6 reals, then m = 2 with 12, giving count = 2.
bool NGForgeReader::ReadFloatBlockPacked(FILE* file, float* values, int capacity, int& count,
                                         const XJString& type)
{
    count = 0;
    if (!file)
        return false;
    const int length = ReadInt(file);
    const int size = ng_forge_blocks::RealSize(type);
    if (size == 0)
        return SetError(XJ_ERROR_LOCATION("NGForgeReader::ReadFloatBlock"), kErrInconsistentData,
                        "Illegal type (RE4/RE8) specified");
    const long long total = length / size;
    if (total * size > BytesLeft(file))
        return SetError(XJ_ERROR_LOCATION("NGForgeReader::ReadFloatBlock"), kErrFileRead,
                        "Record ends before its values.");
    NGForgeRealReader in{*this, file, size};
    long long used = 0;
    while (used < total)
    {
        // The number of items comes from the record, the room from the caller.
        if (count >= capacity)
            return SetError(XJ_ERROR_LOCATION("NGForgeReader::ReadFloatBlock"), kErrInconsistentData,
                            "More packed items than announced.");
        const double raw = in.Next();
        used += 1;
        // Beyond int: a damaged multiplicity, caught by the check below.
        const long long m = std::isfinite(raw) && std::fabs(raw) < 2e9 ? (long long)raw : -1;
        float* item = values + 6LL * count;
        // A leading 0 announces one group in RE8 but none in RE4, where the item becomes six
        // zeros.
        const bool single = size == 8 ? (m == 0 || m == 1) : m == 1;
        if (single || m > 1)
        {
            const long long groups = single ? 1 : m;
            // Checked before summing, so a large m cannot carry the reads into the next record.
            // The arithmetic is in long long because 6 * m can exceed int.
            if (used + 6 * groups > total)
                return SetError(XJ_ERROR_LOCATION("NGForgeReader::ReadFloatBlock"),
                                kErrInconsistentData,
                                "Packed item runs past the values of the record.");
            double sum[6] = {0, 0, 0, 0, 0, 0};
            for (long long g = 0; g < groups; ++g)
                for (int c = 0; c < 6; ++c)
                    sum[c] += in.Next();
            used += 6 * groups;
            for (int c = 0; c < 6; ++c)
                item[c] = float(sum[c] / double(groups));
        }
        else
        {
            for (int c = 0; c < 6; ++c)
                item[c] = 0.0f;
        }
        // Counted only once its six values are stored, so after an error count covers complete
        // items only.
        ++count;
    }
    if (length != 4)
        ReadInt(file);
    return !m_bShortRead;
}

// Takes over the file, which the caller must not use or close afterwards. Closing is put off until
// a sixth file arrives, when all six are closed together; up to five stay open until then or until
// CloseReleasedFiles is called.
void NGForgeReader::ReleaseFile(FILE* file)
{
    if (!file)
        return;
    m_releasedFiles.push_back(file);
    if (m_releasedFiles.size() > 5)
        CloseReleasedFiles();
}

bool NGForgeReader::CloseReleasedFiles()
{
    for (FILE* file : m_releasedFiles)
        fclose(file);
    // Without this, the next call would close the same files again.
    m_releasedFiles.clear();
    return true;
}

// Reads count bare integers, without opening or closing length, and subtracts less from each: with
// less = 1, the numbers 1, 5, 9 become 0, 4, 8. The vector's former content is replaced, and
// method only names the place in error reports.
bool NGForgeReader::ReadIntRecord(FILE* file, std::vector<int>& values, int count, int less,
                                  const char* method)
{
    // The 4LL keeps the product from overflowing int for counts above 536870911.
    if (count < 0 || 4LL * count > BytesLeft(file))
        return SetError(XJ_ERROR_LOCATION(method), kErrInconsistentData,
                        "Record ends before its values.");
    values.resize(size_t(count));
    if (!ReadRaw(file, values.data(), 4, size_t(count)))
        return SetError(XJ_ERROR_LOCATION(method), kErrFileRead);
    // Wrapping, not overflow: a damaged value must stay out of range, not be undefined.
    for (int& v : values)
        v = int(unsigned(v) - unsigned(less));
    return true;
}
