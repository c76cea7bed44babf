// The plain front-ends: their kit libraries and recognition tests; their
// texts and kit types are their records' (NGReaderTable.cpp).
// Every test reads a bounded prefix of the file and closes it on every path;
// a short, empty or binary file is simply not the format.
#include "NGVdmFrontEnds.h"

#include "NGFamilyNames.h"

#include "NGReaderRecord.h"

#include "XJOError.h"

#include "vdm_anslib.h"
#include "vdm_datafun.h"
#include "vdm_abafil.h"
#include "vdm_abalib.h"
#include "vdm_ansinp.h"
#include "vdm_cgnsvlib.h"
#include "vdm_femaplib.h"
#include "vdm_fluentlib.h"
#include "vdm_nasfil.h"
#include "vdm_naslib.h"
#include "vdm_sdrclib.h"
#include "vdm_stublibs.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace ng_vdm_front_ends
{

// Closes the recognition test's file on every path.
struct FileCloser
{
    void operator()(FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Goes to an offset counted from the start of the file, so earlier reads do not matter. It is true
// only if all n bytes came; after a false return the buffer may be partly filled and must not be
// used.
bool ReadAt(FILE* f, long offset, unsigned char* buffer, size_t n)
{
    return std::fseek(f, offset, SEEK_SET) == 0 && std::fread(buffer, 1, n, f) == n;
}

// One read of at most limit characters, as fgets gives it; the rest of a
// longer line comes with the next read. False at the end of the file.
bool ReadLine(FILE* f, int limit, std::string& line)
{
    // The extra place is for the terminating zero. With a limit of 1023, a line of 2500 characters
    // takes three reads, so the callers' attempts count reads and not lines.
    std::vector<char> buffer((size_t)limit + 1);
    if (!std::fgets(buffer.data(), limit + 1, f))
    {
        line.clear();
        return false;
    }
    // Copies up to the first zero byte and keeps the line end, if one was read.
    line.assign(buffer.data());
    return true;
}

// A whole text line without its line end. Only the first 4096 characters
// are kept, which is more than any test looks at.
bool ReadTextLine(FILE* f, std::string& line)
{
    line.clear();
    int c = std::fgetc(f);
    // False only when nothing at all is left. An empty line gives true with an empty string, and
    // so does a last line without a line end its text.
    if (c == EOF)
        return false;
    // Reads on to the line end even after the kept part is full, so the next call starts at a new
    // line.
    for (; c != EOF && c != '\n'; c = std::fgetc(f))
        if (line.size() < 4096)
            line.push_back((char)c);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// A text shorter than the prefix compares unequal, so empty lines need no test of their own.
bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

std::string Upper(std::string text)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 have where char is signed.
    for (char& c : text)
        c = (char)std::toupper((unsigned char)c);
    return text;
}

// Returns the last extension with its dot: "wing.CGNS" gives ".cgns", "a.tar.gz" gives ".gz", and
// a name without a dot gives an empty string.
std::string LowerExtension(const XJString& name)
{
    const std::string path(~name);
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return std::string();
    std::string ext = path.substr(dot);
    for (char& c : ext)
        c = (char)std::tolower((unsigned char)c);
    return ext;
}

// Puts four bytes together in the stated order, whatever the order of the machine. The bytes 0, 0,
// 0, 4 are 4 read as big-endian and 67108864 as little-endian, which is how the tests tell the two
// apart. The shifts are done unsigned, since a high first byte would run into the sign bit; four
// bytes of 255 come out as -1.
int32_t Word(const unsigned char* p, bool bigEndian)
{
    const uint32_t v =
        bigEndian
            ? (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | (uint32_t)p[3]
            : (uint32_t)p[3] << 24 | (uint32_t)p[2] << 16 | (uint32_t)p[1] << 8 | (uint32_t)p[0];
    return (int32_t)v;
}

// Compares the words at bytes 0 to 15 and 32 to 55; the 16 bytes between are not looked at. The
// caller must have at least 56 bytes in the header.
bool TapeWords(const unsigned char* header, bool bigEndian)
{
    static const int32_t first[4] = {4, 2, 4, 8};
    static const int32_t second[6] = {-1, 4, 4, 7, 4, 28};
    for (int i = 0; i < 4; i++)
        if (Word(header + 4 * i, bigEndian) != first[i])
            return false;
    for (int i = 0; i < 6; i++)
        if (Word(header + 32 + 4 * i, bigEndian) != second[i])
            return false;
    return true;
}

// Splits at the first occurrence of each separator in turn.
std::string Field(const std::string& text, char separator, size_t& at)
{
    // The position npos means that the text is used up; further calls then give empty parts. With
    // "6.14-1" and the separators '.' and '-', the parts are "6" and "14", and the position is
    // left at the final "1".
    if (at == std::string::npos)
        return std::string();
    const size_t end = text.find(separator, at);
    std::string part = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? std::string::npos : end + 1;
    return part;
}

bool Numeric(const std::string& text)
{
    return XJString(text.c_str()).IsNumeric();
}

int ToInt(const std::string& text)
{
    return XJString(text.c_str()).ToInt(0);
}

// "6.14-1 12-Mar-97 10:22:33": version, date and time of a results file.
bool FilHeader(const std::string& raw)
{
    // Goes from words to parts: in "6.14-1 12-Mar-97 10:22:33" the version must give three numbers
    // (6, 14, 1), the date a day from 1 to 31, a month of three characters and a numeric year, and
    // the time must lie in range. The name of the month is not checked, only its length.
    XJString trimmed(raw.c_str());
    trimmed.Trim();
    const std::string text(~trimmed);
    std::string words[3];
    size_t at = 0;
    // Blanks, tabs and commas separate the words, several in a row counting as one. If the text
    // ends early the remaining words stay empty, and anything after the third word is ignored.
    for (int w = 0; w < 3; w++)
    {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == ','))
            ++at;
        const size_t end = text.find_first_of(" \t,", at);
        words[w] = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end;
    }
    size_t p = 0;
    const std::string major = Field(words[0], '.', p);
    const std::string minor = Field(words[0], '-', p);
    const std::string patch = p == std::string::npos ? std::string() : words[0].substr(p);
    if (!Numeric(major) || !Numeric(minor) || !Numeric(patch))
        return false;
    p = 0;
    const std::string day = Field(words[1], '-', p);
    const std::string month = Field(words[1], '-', p);
    const std::string year = p == std::string::npos ? std::string() : words[1].substr(p);
    const int d = ToInt(day);
    if (d < 1 || d > 31 || month.size() != 3 || !Numeric(year))
        return false;
    p = 0;
    const int hours = ToInt(Field(words[2], ':', p));
    const int minutes = ToInt(Field(words[2], ':', p));
    // The seconds may be missing: "10:22" leaves no further part, and they count as 0.
    const int seconds = p == std::string::npos ? 0 : ToInt(words[2].substr(p));
    return hours >= 0 && hours <= 24 && minutes >= 0 && minutes <= 59 && seconds >= 0 &&
           seconds <= 59;
}

// The label of an OUTPUT2 file written with 8-byte words: 4-byte record
// markers around 8-byte values, the date record (key 3, three words) and the
// tape-code record (key 7, 56 bytes of text), as the kit's reader reads it.
bool WideTapeWords(const unsigned char* header, bool bigEndian)
{
    const int hi = bigEndian ? 1 : 0; // big-endian values hold the number in their second word
    // Pairs of word index and expected value. The two halves of an 8-byte value change places with
    // the byte order: the number 3 is in word 2 for big-endian and in word 1 for little-endian,
    // and the other word must be 0. The highest index is 16, so 68 bytes of header are enough.
    const int32_t expected[][2] = {{0, 8},  {1 + hi, 3}, {2 - hi, 0}, {3, 8},  {4, 24},
                                   {11, 24}, {12, 8},    {13 + hi, 7}, {14 - hi, 0},
                                   {15, 8},  {16, 56}};
    for (const auto& word : expected)
        if (Word(header + 4 * word[0], bigEndian) != word[1])
            return false;
    return true;
}

// An ASCII results file: records of "*", then "I" values (two characters
// of width, then the digits) and "A" values (eight characters). The first
// record (key 1921) holds the same version, date and time text as the
// binary file's first words.
bool AsciiFilHeader(const std::string& record)
{
    size_t at = 1;
    if (record.empty() || record[0] != '*')
        return false;
    // The two leading integers, of which only the second, the record key, is tested. In "*I 18I
    // 41921" the first has width 1 and value 8, the second width 4 and value 1921.
    long ints[2] = {0, 0};
    for (long& value : ints)
    {
        // The width is two characters, right-aligned (" 4").
        if (at + 3 > record.size() || record[at] != 'I' ||
            !(record[at + 1] == ' ' || std::isdigit((unsigned char)record[at + 1])) ||
            !std::isdigit((unsigned char)record[at + 2]))
            return false;
        const size_t width = (size_t)std::stoi(record.substr(at + 1, 2));
        at += 3;
        // At most nine digits, so that the number fits a long of 32 bits as well; a value in the
        // file cannot make stol throw.
        if (width < 1 || width > 9 || at + width > record.size())
            return false;
        const std::string digits = record.substr(at, width);
        if (digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        value = std::stol(digits);
        at += width;
    }
    if (ints[1] != 1921)
        return false;
    std::string text;
    // Each value is the letter 'A' and eight characters, so the position moves by 9. Four of them
    // make 32 characters, as many as the binary test hands to FilHeader.
    for (int w = 0; w < 4; w++, at += 9)
    {
        if (at + 9 > record.size() || record[at] != 'A')
            return false;
        text += record.substr(at + 1, 8);
    }
    return FilHeader(text);
}

// Bulk data entries a deck of bulk data only may begin with.
bool BulkEntryLine(const std::string& upper)
{
    static const char* const entries[] = {"GRID",   "CORD2R", "CORD2C", "CORD2S", "CQUAD4", "CQUAD8",
                                          "CTRIA3", "CTRIA6", "CHEXA",  "CPENTA", "CTETRA", "CPYRAM",
                                          "CBAR",   "CBEAM",  "CROD",   "CONROD", "CELAS1", "CELAS2",
                                          "CONM2",  "RBE2",   "RBE3",   "PSHELL", "PSOLID", "PBAR",
                                          "PBEAM",  "PROD",   "MAT1",   "SPC1",   "FORCE"};
    for (const char* entry : entries)
    {
        const size_t n = std::strlen(entry);
        if (upper.compare(0, n, entry) != 0)
            continue;
        // The name must end here, or a longer one would pass: "PBEAM,1" and "GRID*" are accepted,
        // while "PBEAML" is not taken for "PBEAM". A line that is just the name counts as followed
        // by a blank. The text must already be in upper case.
        const char next = upper.size() > n ? upper[n] : ' ';
        if (next == ' ' || next == '\t' || next == ',' || next == '*' || next == '\r' || next == '\n')
            return true;
    }
    return false;
}

// One setting for the whole process, not for each reader; it is reached through
// SetMultiFileReading and GetMultiFileReading.
bool g_multiFileFluent = false;

} // namespace ng_vdm_front_ends

// ---------------------------------------------------------------------------
// NASTRAN OUTPUT2

NGNastranReader::NGNastranReader()
    : NGVdmFrontEnd("NGNastranReader", kNGReaderNastran,
                    NGMakeVdmKitLibrary(vdm_NASLibBegin, vdm_NASLibDataFun, vdm_NASLibEnd))
{
}

// Gives null when memory runs out instead of throwing; otherwise the caller owns the new reader.
// The other CreateInstance methods here work the same way.
XJFEMReader* NGNastranReader::CreateInstance()
{
    return new (std::nothrow) NGNastranReader();
}

bool NGNastranReader::IsInterfaceFile(const XJString& fileName)
{
    ng_vdm_front_ends::File f(XJFOpen(fileName, "rb"));
    if (!f)
        return SetError(Location("NGNastranReader::IsInterfaceFile", __LINE__), kErrFileOpen);
    // Sized by the tape text, which takes the 28 bytes from 48 to 75; the word tests need less. A
    // file under 76 bytes is refused.
    unsigned char header[76];
    if (std::fread(header, 1, sizeof header, f.get()) != sizeof header)
        return false;
    // The text settles it without regard to byte order. Only without it are the record words
    // compared, for 4-byte and 8-byte files and both byte orders.
    if (std::memcmp(header + 48, "NASTRAN FORT TAPE ID CODE - ", 28) == 0)
        return true;
    return ng_vdm_front_ends::TapeWords(header, true) ||
           ng_vdm_front_ends::TapeWords(header, false) ||
           ng_vdm_front_ends::WideTapeWords(header, false) ||
           ng_vdm_front_ends::WideTapeWords(header, true);
}

// ---------------------------------------------------------------------------
// ABAQUS results file

NGABAFILReader::NGABAFILReader()
    : NGVdmFrontEnd("NGABAFILReader", kNGReaderAbaqusFil,
                    NGMakeVdmKitLibrary(vdm_ABALibBegin, vdm_ABALibDataFun, vdm_ABALibEnd))
{
}

XJFEMReader* NGABAFILReader::CreateInstance()
{
    return new (std::nothrow) NGABAFILReader();
}

// Every file of the list has to be a results file, where the base class looks at the first one
// only. An empty list passes the loop and is refused by the last line.
bool NGABAFILReader::IsKnownDatabaseType(const XJStringArray& fileNames)
{
    for (int i = 0; i < fileNames.GetNumItems(); i++)
        if (!IsInterfaceFile(fileNames[i]))
            return false;
    return fileNames.GetNumItems() > 0;
}

bool NGABAFILReader::IsInterfaceFile(const XJString& fileName)
{
    ng_vdm_front_ends::File f(XJFOpen(fileName, "rb"));
    if (!f)
        return SetError(Location("NGABAFILReader::IsInterfaceFile", __LINE__), kErrFileOpen);
    unsigned char first[80];
    const size_t n = std::fread(first, 1, sizeof first, f.get());
    // The first characters decide between the two forms. A file that starts as ASCII is judged as
    // such and not tried as binary afterwards.
    if (n >= 4 && std::memcmp(first, "*I ", 3) == 0)
        return ng_vdm_front_ends::AsciiFilHeader(std::string((const char*)first, n));
    unsigned char text[32];
    // The binary form has its version, date and time in the 32 bytes from 20 on, so a file shorter
    // than 52 bytes is refused.
    if (!ng_vdm_front_ends::ReadAt(f.get(), 20, text, sizeof text))
        return false;
    // The bytes need not end in a zero; strnlen stops at the first one or at the end of the
    // buffer.
    return ng_vdm_front_ends::FilHeader(
        std::string((const char*)text, strnlen((const char*)text, sizeof text)));
}

// ---------------------------------------------------------------------------
// CGNS

NGCGNSReader::NGCGNSReader()
    : NGVdmFrontEnd("NGCGNSReader", kNGReaderCgns,
                    NGMakeVdmKitLibrary(vdm_CGNSVLibBegin, vdm_CGNSVLibDataFun,
                                        vdm_CGNSVLibEnd))
{
}

XJFEMReader* NGCGNSReader::CreateInstance()
{
    return new (std::nothrow) NGCGNSReader();
}

bool NGCGNSReader::IsInterfaceFile(const XJString& fileName)
{
    // The extension is enough, and the file is not even opened for it. The text searched for below
    // is that of the ADF form, so a CGNS file stored as HDF5 is known by its name only.
    if (ng_vdm_front_ends::LowerExtension(fileName) == ".cgns")
        return true;
    ng_vdm_front_ends::File f(XJFOpen(fileName, "rb"));
    if (!f)
        return SetError(Location("NGCGNSReader::IsInterfaceFile", __LINE__), kErrFileOpen);
    std::string line;
    // At the end of the file ReadLine gives false and the remaining attempts pass without effect,
    // so a short file needs no separate exit.
    for (int attempt = 0; attempt < 40; attempt++)
        if (ng_vdm_front_ends::ReadLine(f.get(), 1023, line) &&
            line.find("ADF Database Version ") != std::string::npos)
            return true;
    return false;
}

// ---------------------------------------------------------------------------
// ANSYS results

NGANSYSReader::NGANSYSReader()
    : NGVdmFrontEnd("NGANSYSReader", kNGReaderAnsys,
                    NGMakeVdmKitLibrary(vdm_ANSLibBegin, vdm_ANSLibDataFun, vdm_ANSLibEnd))
{
}

XJFEMReader* NGANSYSReader::CreateInstance()
{
    return new (std::nothrow) NGANSYSReader();
}

bool NGANSYSReader::IsInterfaceFile(const XJString& fileName)
{
    ng_vdm_front_ends::File f(XJFOpen(fileName, "rb"));
    if (!f)
        return SetError(Location("NGANSYSReader::IsInterfaceFile", __LINE__), kErrFileOpen);
    unsigned char first[100];
    const size_t n = std::fread(first, 1, sizeof first, f.get());
    // Post files of the other solver carry this marker and are not ours.
    static const char marker[] = "=   b   e   g   =";
    const size_t m = sizeof marker - 1;
    // The marker may start anywhere in the first 100 bytes. With its 17 characters the last start
    // tried is 83; a file shorter than the marker skips the loop.
    for (size_t i = 0; i + m <= n; i++)
        if (std::memcmp(first + i, marker, m) == 0)
            return false;
    unsigned char text[204];
    // Joins two stretches of the file, bytes 52 to 95 and 168 to 327, into one buffer. A file of
    // fewer than 328 bytes is refused.
    if (!ng_vdm_front_ends::ReadAt(f.get(), 52, text, 44) ||
        !ng_vdm_front_ends::ReadAt(f.get(), 168, text + 44, 160))
        return false;
    // Both stretches hold text in a results file, so one byte outside 32 to 127 is enough to
    // refuse it.
    for (unsigned char c : text)
        if (c < 32 || c > 127)
            return false;
    return true;
}

bool NGANSYSReader::Init(const XJStringArray& fileNames, XJProgress* progress)
{
    // Set before the file is opened, because IsFamilyMemberName compares other names with this
    // base. An empty list gives an empty base, and the base class then refuses the call.
    m_sFamilyBase = fileNames.GetNumItems() > 0 ? NGFamilyBase(fileNames[0]) : XJString("");
    return NGVdmFrontEnd::Init(fileNames, progress);
}

bool NGANSYSReader::IsFamilyMemberName(const XJString& fileName) const
{
    std::string suffix;
    // Exactly two digits are asked for before stoi, which would throw on other text. The range
    // then leaves "02" to "99"; "00", "01" and "2" are no members.
    if (!HasKitLibrary() || !NGFamilySuffix(m_sFamilyBase, fileName, suffix) ||
        suffix.size() != 2 || suffix[0] < '0' || suffix[0] > '9' || suffix[1] < '0' ||
        suffix[1] > '9')
        return false;
    const int k = std::stoi(suffix);
    return k >= 2 && k <= 99;
}

// Describes one property, the material number, with a name for each distinct value among the
// elements. Materials 3, 1, 3 give two names, "Material ID 1" and "Material ID 3". If the dataset
// is shorter than the list of elements, the filled-in 0 gets a name as well.
bool NGANSYSReader::GetElementPropertyInfo(XJFRList<XJFRElementPropertyInfo>& properties)
{
    XJIntArray materials;
    if (!NGVdmReadMaterialNumbers(m_access, m_iNumElements, materials))
        return SetError(Location("NGANSYSReader::GetElementPropertyInfo", __LINE__),
                        kErrInconsistentData);
    // Held by a unique_ptr so that the early returns below free it; release hands it on only when
    // all names are in.
    std::unique_ptr<XJFRElementPropertyInfo> info(new (std::nothrow) XJFRElementPropertyInfo());
    if (!info)
        return SetError(Location("NGANSYSReader::GetElementPropertyInfo", __LINE__),
                        kErrAllocationFailed);
    // Must agree with the index under which GetElementProperties stores its array, which is 0 too.
    info->m_iIndex = 0;
    info->m_sName = "Material ID";
    XJIntArray distinct;
    materials.GetSortedUnique(distinct);
    for (int k = 0; k < distinct.GetNumItems(); k++)
    {
        XJFRElementPropertyName* name = new (std::nothrow) XJFRElementPropertyName();
        if (!name)
            return SetError(Location("NGANSYSReader::GetElementPropertyInfo", __LINE__),
                            kErrAllocationFailed);
        name->m_iID = distinct[k];
        name->m_sName.SetFormat("Material ID %d", distinct[k]);
        if (!NGVdmAppend(info->m_apNames, name))
            return SetError(Location("NGANSYSReader::GetElementPropertyInfo", __LINE__),
                            kErrAllocationFailed);
    }
    if (!NGVdmAppend(properties, info.release()))
        return SetError(Location("NGANSYSReader::GetElementPropertyInfo", __LINE__),
                        kErrAllocationFailed);
    return true;
}

bool NGANSYSReader::GetElementProperties(XJFRElements* elements)
{
    XJIntArray materials;
    // A model without material numbers is no failure here: the elements simply get no property
    // array. GetElementPropertyInfo, in contrast, reports an error in that case.
    if (!elements || !NGVdmReadMaterialNumbers(m_access, m_iNumElements, materials))
        return true;
    // A copy on the heap, since the local array ends with this method while the elements go on
    // using theirs.
    XJIntArray* values = new (std::nothrow) XJIntArray(materials);
    if (!values)
        return SetError(Location("NGANSYSReader::GetElementProperties", __LINE__),
                        kErrAllocationFailed);
    elements->SetUserPropertyArray(0, values);
    return true;
}

// Reads "MID.E" and makes it exactly numElements long, so callers can index it by element. With 3
// values for 5 elements, the last two become 0; surplus values are cut off. False means no dataset
// or no memory.
bool NGVdmReadMaterialNumbers(NGVdmAccessLayer& access, int numElements, XJIntArray& values)
{
    if (!access.ReadArrayDataset("MID.E", values))
    {
        // A missing dataset is an ordinary case, so its error must not stay on the access layer
        // for a later call to find.
        access.ClearError();
        return false;
    }
    // One value per element, whatever length the dataset has.
    const int had = values.GetNumItems();
    if (had != numElements)
    {
        if (!values.SetSize(numElements, -1, true))
            return false;
        for (int i = had; i < numElements; i++)
            values[i] = 0;
    }
    return true;
}

// ---------------------------------------------------------------------------
// FEMAP neutral file

NGFemapReader::NGFemapReader()
    : NGVdmFrontEnd("NGFemapReader", kNGReaderFemap,
                    NGMakeVdmKitLibrary(vdm_FEMAPLibBegin, vdm_FEMAPLibDataFun, vdm_FEMAPLibEnd))
{
}

XJFEMReader* NGFemapReader::CreateInstance()
{
    return new (std::nothrow) NGFemapReader();
}

bool NGFemapReader::IsInterfaceFile(const XJString& fileName)
{
    ng_vdm_front_ends::File f(XJFOpen(fileName, "rb"));
    if (!f)
    {
        // The error is made in an object of its own, with the file name in its text, and then
        // taken over by the reader.
        XJErrorBase file;
        file.SetError(Location("NGFemapReader::IsKnownDatabaseType", __LINE__), kErrFileOpen,
                      "Error opening file %s%s", ~fileName, "");
        return SetErrorFromObject(Location("NGFemapReader::IsKnownDatabaseType", __LINE__), file);
    }
    std::string line;
    // Leading blank lines are skipped, a bounded number of them.
    bool found = false;
    for (int i = 0; i < 1000 && ng_vdm_front_ends::ReadTextLine(f.get(), line); i++)
        if (line.find_first_not_of(" \t\r\n") != std::string::npos)
        {
            found = true;
            break;
        }
    // Three blanks before the -1, where the I-DEAS test asks for four. A line with four has a
    // blank in the place of the minus sign, so neither format's first line passes the other's
    // test.
    if (!found || !ng_vdm_front_ends::StartsWith(line, "   -1") ||
        !ng_vdm_front_ends::ReadTextLine(f.get(), line))
        return false;
    XJString words(line.c_str());
    // The line after the mark must hold a single integer, the block number; more or fewer words
    // mean another format.
    if (words.CountIntegerWords() != 1)
        return false;
    const int id = words.ToInt(0);
    return id >= 1 && id <= 99999999;
}

// ---------------------------------------------------------------------------
// I-DEAS universal file

NGIDEASUNVReader::NGIDEASUNVReader()
    : NGVdmFrontEnd("NGIDEASUNVReader", kNGReaderIdeas,
                    NGMakeVdmKitLibrary(vdm_SDRCLibBegin, vdm_SDRCLibDataFun, vdm_SDRCLibEnd))
{
}

XJFEMReader* NGIDEASUNVReader::CreateInstance()
{
    return new (std::nothrow) NGIDEASUNVReader();
}

bool NGIDEASUNVReader::IsInterfaceFile(const XJString& fileName)
{
    ng_vdm_front_ends::File f(XJFOpen(fileName, "rb"));
    if (!f)
        return SetError(Location("NGIDEASUNVReader::IsInterfaceFile", __LINE__), kErrFileOpen);
    std::string line;
    // The mark has to be the very first line; unlike the FEMAP test, this one skips no blank
    // lines.
    if (!ng_vdm_front_ends::ReadLine(f.get(), 253, line) ||
        !ng_vdm_front_ends::StartsWith(line, "    -1"))
        return false;
    if (!ng_vdm_front_ends::ReadLine(f.get(), 5, line))
        return false;
    return XJString(line.c_str()).CountIntegerWords() == 1;
}

// ---------------------------------------------------------------------------
// NASTRAN bulk data

NGNASFilReader::NGNASFilReader()
    : NGVdmFrontEnd("NGNASFilReader", kNGReaderNastranBulk,
                    NGMakeVdmKitLibrary(vdm_NASFilBegin, vdm_NASFilDataFun, vdm_NASFilEnd))
{
}

XJFEMReader* NGNASFilReader::CreateInstance()
{
    return new (std::nothrow) NGNASFilReader();
}

// Recognises printed output by two signs, which may come in either order within the first 400
// lines: a page head and the echo of the deck. One of them alone is not enough. A file that cannot
// be opened gives false.
bool NGIsNastranPrintFile(const XJString& fileName)
{
    ng_vdm_front_ends::File f(XJFOpen(fileName, "rb"));
    if (!f)
        return false;
    // Page heads: the carriage-control "1" in the first column and "PAGE"
    // with the page number at the end; section heads spelled out letter by
    // letter.
    bool pageHead = false;
    bool echoHead = false;
    std::string line;
    for (int i = 0; i < 400 && !(pageHead && echoHead) &&
                    ng_vdm_front_ends::ReadTextLine(f.get(), line);
         i++)
    {
        if (!pageHead && !line.empty() && line[0] == '1')
        {
            // Works back from the end of the line. In "1  TITLE  PAGE   12" it steps over the
            // digits, then the blanks, and lands on the 'E' of "PAGE". If the line does not end in
            // digits, beforeDigits equals end and the line is no page head.
            const size_t end = line.find_last_not_of(" \t");
            const size_t beforeDigits =
                end == std::string::npos ? end : line.find_last_not_of("0123456789", end);
            const size_t word = beforeDigits == std::string::npos || beforeDigits == end
                                    ? std::string::npos
                                    : line.find_last_not_of(' ', beforeDigits);
            // At least three characters must come before the found one, or the start of the
            // comparison would fall below 0.
            pageHead = word != std::string::npos && word >= 3 &&
                       line.compare(word - 3, 4, "PAGE") == 0;
        }
        echoHead = echoHead || line.find("E C H O") != std::string::npos;
    }
    return pageHead && echoHead;
}

bool NGNASFilReader::IsInterfaceFile(const XJString& fileName)
{
    ng_vdm_front_ends::File f(XJFOpen(fileName, "rb"));
    if (!f)
        return SetError(Location("NGNASFilReader::IsInterfaceFile", __LINE__), kErrFileOpen);
    // It echoes a deck but is none: the opening refuses it with its reason.
    if (NGIsNastranPrintFile(fileName))
        return false;
    static const char* const keys[] = {"MSC/NASTRAN", "BEGIN BULK", "PARAM, POST,", "PARAM,POST,",
                                       "MSC.NASTRAN"};
    std::string line;
    // A deck of bulk data only (no executive or case control) begins with
    // its first entry; the reader takes it as it is.
    bool firstCard = true;
    for (int attempt = 0; attempt < 200; attempt++)
    {
        if (!ng_vdm_front_ends::ReadLine(f.get(), 1023, line))
            continue;
        // The keys are in upper case, so the line is raised to match decks written in lower case;
        // a key may stand anywhere in the line.
        const std::string upper = ng_vdm_front_ends::Upper(line);
        for (const char* key : keys)
            if (upper.find(key) != std::string::npos)
                return true;
        // Only the first line that is neither blank nor a '$' comment is tried as a bulk entry. If
        // it is none, the file can still pass by one of the keys within the 200 reads.
        if (firstCard && !upper.empty() && upper[0] != '$' &&
            upper.find_first_not_of(" \t\r\n") != std::string::npos)
        {
            if (ng_vdm_front_ends::BulkEntryLine(upper))
                return true;
            firstCard = false;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Fluent case file

NGFLUMeshFileReader::NGFLUMeshFileReader()
    : NGVdmFrontEnd("NGFLUMeshFileReader", kNGReaderFluentMesh,
                    NGMakeVdmKitLibrary(vdm_FLUENTLibBegin, vdm_FLUENTLibDataFun,
                                        vdm_FLUENTLibEnd))
{
}

void NGFLUMeshFileReader::SetMultiFileReading(bool on)
{
    ng_vdm_front_ends::g_multiFileFluent = on;
}

bool NGFLUMeshFileReader::GetMultiFileReading()
{
    return ng_vdm_front_ends::g_multiFileFluent;
}

bool NGFLUMeshFileReader::IsInterfaceFile(const XJString& fileName)
{
    ng_vdm_front_ends::File f(XJFOpen(fileName, "rb"));
    if (!f)
        return false;
    std::string line;
    bool fluent = false;
    // The mark need not be in the first line, since other sections may come before it; it must
    // stand at the start of one of the first 40 lines.
    for (int i = 0; i < 40 && ng_vdm_front_ends::ReadTextLine(f.get(), line); i++)
        fluent = fluent || ng_vdm_front_ends::StartsWith(line, "(0 \"fluent");
    return fluent;
}

// ---------------------------------------------------------------------------
// ABAQUS input deck

NGABAInputFileReader::NGABAInputFileReader()
    : NGVdmFrontEnd("NGABAInputFileReader", kNGReaderAbaqusInput,
                    NGMakeVdmKitLibrary(vdm_ABAFilBegin, vdm_ABAFilDataFun, vdm_ABAFilEnd))
{
}

XJFEMReader* NGABAInputFileReader::CreateInstance()
{
    return new (std::nothrow) NGABAInputFileReader();
}

bool NGABAInputFileReader::IsInterfaceFile(const XJString& fileName)
{
    ng_vdm_front_ends::File f(XJFOpen(fileName, "rb"));
    if (!f)
        return false;
    std::string line;
    for (int i = 0; i < 40 && ng_vdm_front_ends::ReadTextLine(f.get(), line); i++)
    {
        // XJF text files name their keywords so; they are not decks.
        if (line.find("*XJF-") != std::string::npos)
            return false;
        std::string packed;
        // Drops blanks and case, as keywords may be written either way: "* NODE, NSET=ALL" becomes
        // "*node,nset=all". Blank lines and comments before the first keyword match nothing and
        // are passed over.
        for (char c : line)
            if (c != ' ')
                packed.push_back((char)std::tolower((unsigned char)c));
        if (ng_vdm_front_ends::StartsWith(packed, "*heading") ||
            ng_vdm_front_ends::StartsWith(packed, "*node"))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// ANSYS CDB

NGANSInputFileReader::NGANSInputFileReader()
    : NGVdmFrontEnd("NGANSInputFileReader", kNGReaderAnsysCdb,
                    NGMakeVdmKitLibrary(vdm_ANSFilBegin, vdm_ANSFilDataFun, vdm_ANSFilEnd))
{
}

XJFEMReader* NGANSInputFileReader::CreateInstance()
{
    return new (std::nothrow) NGANSInputFileReader();
}

bool NGANSInputFileReader::IsInterfaceFile(const XJString& fileName)
{
    ng_vdm_front_ends::File f(XJFOpen(fileName, "rb"));
    if (!f)
        return SetError(Location("NGANSInputFileReader::IsInterfaceFile", __LINE__), kErrFileOpen);
    std::string line;
    // Archives written without the release line (by other programs, or
    // by hand) begin with the preprocessor, an element type or the node
    // block, all of which the reader takes.
    static const char* const starts[] = {"/COM,ANSYS RELEASE", "/PREP7", "ET,", "NBLOCK,"};
    for (int attempt = 0; attempt < 40; attempt++)
    {
        if (!ng_vdm_front_ends::ReadLine(f.get(), 1023, line))
            continue;
        // The release line is compared as written, the other starts in upper case, so "et,1,185"
        // is accepted. All of them must begin in the first column.
        if (ng_vdm_front_ends::StartsWith(line, starts[0]))
            return true;
        const std::string upper = ng_vdm_front_ends::Upper(line);
        // Starts at 1, because the release line at index 0 has been tried above.
        for (size_t k = 1; k < sizeof starts / sizeof starts[0]; k++)
            if (ng_vdm_front_ends::StartsWith(upper, starts[k]))
                return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// PAM-CRASH DAISY

NGPAMCHRASHReader::NGPAMCHRASHReader()
    : NGVdmFrontEnd("NGPAMCRASHReader", kNGReaderPamCrash,
                    NGMakeVdmKitLibrary(vdm_PAMLibBegin, vdm_PAMLibDataFun, vdm_PAMLibEnd))
{
}

XJFEMReader* NGPAMCHRASHReader::CreateInstance()
{
    return new (std::nothrow) NGPAMCHRASHReader();
}

// Like the ABAQUS results reader, this one wants every file of the list to pass, and refuses an
// empty list.
bool NGPAMCHRASHReader::IsKnownDatabaseType(const XJStringArray& fileNames)
{
    for (int i = 0; i < fileNames.GetNumItems(); i++)
        if (!IsInterfaceFile(fileNames[i]))
            return false;
    return fileNames.GetNumItems() > 0;
}

bool NGPAMCHRASHReader::IsInterfaceFile(const XJString& fileName)
{
    ng_vdm_front_ends::File f(XJFOpen(fileName, "rb"));
    if (!f)
        return SetError(Location("NGPAMCHRASHReader::IsInterfaceFile", __LINE__), kErrFileOpen);
    unsigned char header[79];
    // The full 79 bytes must be there, although the comparison needs only those from 52 to 55; a
    // shorter file is refused.
    if (std::fread(header, 1, sizeof header, f.get()) != sizeof header)
        return false;
    return std::memcmp(header + 52, "PCRA", 4) == 0;
}

