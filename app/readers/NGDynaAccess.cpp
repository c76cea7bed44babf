/*
 * Treats a family of numbered state files as one stream of words and extracts geometry, states and
 * results from it. Init detects the word format, FindFamilyFiles collects and orders the members,
 * and ScanStates records where each state lies. The Get methods then turn a state index into a
 * head file and a word offset and read there through NGDynaCursor. The offsets come from the sizes
 * in NGDynaControlData, so size sums, scan and result offsets must agree on the order of the
 * blocks. Init has to succeed before data is requested.
 */
#include "NGDynaAccess.h"

#include "XJOFEMReader.h"
#include "XJOPath.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

namespace ng_dyna_access
{
// Sizes derived from control words are summed far beyond any real family;
// saturating keeps them comparable with the family's bytes without
// overflowing.
const int64_t kCap = int64_t(1) << 60;

// Saturating sum. The operands must not exceed kCap themselves: two of them make 2^61, which still
// fits 64 bits, and the minimum brings that back to 2^60.
int64_t Add(int64_t a, int64_t b)
{
    return std::min(a + b, kCap);
}

// Saturating product. A zero or negative factor gives 0, so an absent block or a negative count
// adds nothing to a size.
int64_t Mul(int64_t a, int64_t b)
{
    if (a <= 0 || b <= 0)
        return 0;
    int64_t r;
    // The builtin reports a product beyond 64 bits, the comparison one between the cap and that
    // limit; both end at kCap.
    if (__builtin_mul_overflow(a, b, &r) || r > kCap)
        return kCap;
    return r;
}

// Turns a condition into a factor, so that a block that is absent drops out of a size sum.
int64_t Flag(bool b) { return b ? 1 : 0; }

XJString Where(const char* method, int line)
{
    return XJMakeErrorLocation("NGDynaReader", method, line);
}

// A time word close to this value ends the states of a member; see ScanStateTimes.
const float kEndMarker = -999999.0f;

// The tolerance is relative, 1e-5 of the larger magnitude. At the end marker that is about 10, so
// -999995 is still taken for it. NaN equals nothing.
bool FloatEqual(float a, float b)
{
    if (a == b)
        return true;
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) <= 1e-5f * scale;
}

void Reverse(unsigned char* p, int n)
{
    std::reverse(p, p + n);
}

// Copies instead of casting, because p may have any alignment. The value is taken in the machine's
// byte order, so swapped bytes must be reversed before the call.
int32_t Get32(const unsigned char* p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

float GetF(const unsigned char* p)
{
    float v;
    std::memcpy(&v, p, 4);
    return v;
}

int64_t Get64(const unsigned char* p)
{
    int64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

double GetD(const unsigned char* p)
{
    double v;
    std::memcpy(&v, p, 8);
    return v;
}

// Integers stored as reals: truncated toward zero; values no int holds
// become the nearest int, NaN becomes 0.
int RealToInt(double v)
{
    // Only NaN differs from itself.
    if (!(v == v))
        return 0;
    // The range is tested before the cast, since converting a double that int cannot hold is
    // undefined. 3e9 becomes INT_MAX and -2.7 becomes -2.
    if (v >= 2147483647.0)
        return INT_MAX;
    if (v <= -2147483648.0)
        return INT_MIN;
    return int(v);
}

float DoubleToFloat(double v)
{
    // Values beyond the float range become infinities here, before the cast. NaN fails both
    // comparisons and passes through the cast as NaN.
    if (v > double(FLT_MAX))
        return HUGE_VALF;
    if (v < -double(FLT_MAX))
        return -HUGE_VALF;
    return float(v);
}

// Lets a unique_ptr own a FILE and close it on each way out of DetectFormat.
struct FileCloser
{
    void operator()(FILE* f) const { std::fclose(f); }
};

// True only when n bytes were read, so a file that ends too early simply fails the format tests.
bool ReadAt(FILE* f, long offset, unsigned char* bytes, size_t n)
{
    return std::fseek(f, offset, SEEK_SET) == 0 && std::fread(bytes, 1, n, f) == n;
}

// The test of format 0 and 1 on a 4-byte word, 2 and 3 on an 8-byte one.
int Test4(const unsigned char* b)
{
    // A float from 2.0 to 5.0 has the bit pattern of an integer above one billion, and the
    // integers 2 to 5 read as floats are tiny, so one word cannot match both tests.
    const int32_t i = Get32(b);
    if (i >= 2 && i <= 5)
        return 0;
    const float f = GetF(b);
    if (f == f && f >= 2.0f && f <= 5.0f)
        return 1;
    return -1;
}

// A file of length-framed records whose first record is a block name such
// as ".COMMENT" (a forming step file) can carry a small count in word 15;
// a state database begins with its title text, never with such a frame.
bool StartsWithFramedDotName(FILE* f)
{
    unsigned char lead[4];
    unsigned char dot[1];
    if (!ReadAt(f, 0, lead, 4) || !ReadAt(f, 4, dot, 1) || dot[0] != '.')
        return false;
    // The first pass takes the length in the machine's byte order, the second with the bytes of
    // both ends reversed.
    for (int pass = 0; pass < 2; ++pass)
    {
        const int32_t n = Get32(lead);
        unsigned char trail[4];
        // The length stands before and after the data. For ".COMMENT" the lead is 8, the name
        // starts at byte 4 and the trailing 8 is expected at byte 4 + 8 = 12.
        if (n >= 2 && n <= 64 && ReadAt(f, 4 + n, trail, 4))
        {
            if (pass == 1)
                Reverse(trail, 4);
            if (Get32(trail) == n)
                return true;
        }
        Reverse(lead, 4);
    }
    return false;
}

// The counterpart of Test4 for 8-byte words. It returns other numbers, so that the format alone
// tells both the word size and how integers are stored.
int Test8(const unsigned char* b)
{
    const int64_t i = Get64(b);
    if (i >= 2 && i <= 5)
        return 2;
    const double d = GetD(b);
    if (d == d && d >= 2.0 && d <= 5.0)
        return 3;
    return -1;
}

// Four characters from a real title word; words without a logarithm give
// blanks.
void DecodeTitleWord(float word, char* out)
{
    const double v = std::fabs(double(word));
    if (!(v > 0.0) || !std::isfinite(v) || !std::isnormal(word))
    {
        std::memset(out, ' ', 4);
        return;
    }
    // Three character codes sit in the six leading decimal digits and the fourth in the decimal
    // exponent. For 6566.67, e is 4 and m is 656667, which splits into 65, 66, 67 and 4 + 64 = 68:
    // "ABCD".
    const int e = int(std::ceil(std::log10(v)));
    const double scaled = std::floor(v * std::pow(10.0, 6 - e) + 0.5);
    const long long m = scaled > 1e15 ? 0 : (long long)scaled;
    out[0] = char(m / 10000);
    out[1] = char((m % 10000) / 100);
    out[2] = char(m % 100);
    out[3] = char(e + 64);
}

// Takes 40 characters that need not end in a NUL, hence the copy with one added.
XJString MakeTitle(const char* chars)
{
    char text[41];
    std::memcpy(text, chars, 40);
    text[40] = '\0';
    XJString title(text); // cut at the first NUL
    title.Trim();
    return title;
}

// Members: B, B + two digits 01..99, three digits 100..999, two lowercase
// letters, letters followed by either digit form.
bool ParseDigits(const char* s, int& number)
{
    const size_t n = std::strlen(s);
    if (n != 2 && n != 3)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    // Each number has one spelling, so "007" is refused and two files cannot get the same key.
    if (n == 3 && s[0] == '0')
        return false;
    number = std::atoi(s);
    // "00" is refused, because number 0 stands for a member without digits, a head.
    return number > 0;
}

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

// Sort key of a member: an optional pair of letters, then a number that is 0 when the suffix has
// no digits.
struct MemberKey
{
    bool letters = false;
    char l1 = 0;
    char l2 = 0;
    int number = 0;
};

// "" gives number 0, "07" number 7, "ab" the letters with number 0 and "ab07" both. "a", "AB" and
// "7" are refused.
bool KeyOf(const char* suffix, MemberKey& key)
{
    key = MemberKey();
    if (!*suffix)
        return true;
    if (IsLower(suffix[0]) && IsLower(suffix[1]))
    {
        key.letters = true;
        key.l1 = suffix[0];
        key.l2 = suffix[1];
        if (!suffix[2])
            return true;
        return ParseDigits(suffix + 2, key.number);
    }
    return ParseDigits(suffix, key.number);
}

// Gives the order "", "01", "99", "100", "aa", "aa01", "ab". Numbers are compared as values, since
// as text "100" would come before "99". ScanStates depends on this order to follow states from
// file to file.
bool KeyLess(const MemberKey& a, const MemberKey& b)
{
    if (a.letters != b.letters)
        return !a.letters;
    if (a.l1 != b.l1)
        return (unsigned char)a.l1 < (unsigned char)b.l1;
    if (a.l2 != b.l2)
        return (unsigned char)a.l2 < (unsigned char)b.l2;
    return a.number < b.number;
}

int Clamp(int64_t v)
{
    return int(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, v)));
}
} // namespace ng_dyna_access

using namespace ng_dyna_access;

// ---------------------------------------------------------------------------
// Control data

int64_t NGDynaControlData::GeometryStart() const
{
    // With material types, words 64 and 65 hold NUMRBE and NUMMAT and one type word per material
    // follows, so NUMMAT 10 puts the coordinates at word 76.
    return Get(kMaterialTypes) ? 66 + int64_t(std::max(0, Get(kNUMMAT))) : 64;
}

int64_t NGDynaControlData::GeometryLength() const
{
    // Coordinates first, then the element records, each with the material as its last word, then
    // NARBS further words. Eight nodes in 3D and one solid make 24 + 9 = 33 words.
    int64_t l = Mul(Get(kNDIM), Get(kNUMNP));
    l = Add(l, Mul(9, Get(kNEL8)));
    l = Add(l, Mul(9, Get(kNELT)));
    l = Add(l, Mul(6, Get(kNEL2)));
    l = Add(l, Mul(5, Get(kNEL4)));
    return Add(l, std::max(0, Get(kNARBS)));
}

int64_t NGDynaControlData::NumDeformableShells() const
{
    // Rigid shells are part of the geometry but have no records in a state. ReadControlData
    // refuses a head with more rigid shells than shells, which keeps this from going negative.
    return int64_t(Get(kNEL4)) - (Get(kMaterialTypes) ? Get(kNUMRBE) : 0);
}

int64_t NGDynaControlData::ElementDataStart() const
{
    // Words of a state ahead of its element records: the time, the globals, then the nodal blocks
    // that are present. NGLBV 6 and 100 nodes in 3D with all four blocks make 1 + 6 + 100 + 900 =
    // 1007.
    const int64_t np = Get(kNUMNP);
    int64_t e = Add(1, Get(kNGLBV));
    e = Add(e, Mul(np, Flag(Get(kIT) == 1)));
    const int64_t vectors = Flag(Get(kIU) == 1) + Flag(Get(kIV) == 1) + Flag(Get(kIA) == 1);
    return Add(e, Mul(Mul(Get(kNDIM), np), vectors));
}

// The full length of a state in words, and so the step from one time word to the next. It is at
// least 1, as the time word is counted, which lets the scan move on even when the other counts are
// 0.
int64_t NGDynaControlData::StateSize() const
{
    int64_t s = ElementDataStart();
    s = Add(s, Mul(Get(kNEL8), Get(kNV3D)));
    s = Add(s, Mul(Get(kNELT), Get(kNV3DT)));
    s = Add(s, Mul(Get(kNEL2), Get(kNV1D)));
    s = Add(s, Mul(std::max<int64_t>(0, NumDeformableShells()), Get(kNV2D)));
    switch (Get(kDeletion))
    {
    // One deletion word per element, rigid shells included; case 1 has one per node instead.
    case 2:
    {
        int64_t d = Add(Get(kNEL8), Get(kNELT));
        d = Add(d, Get(kNEL4));
        s = Add(s, Add(d, Get(kNEL2)));
        break;
    }
    case 1:
        s = Add(s, Get(kNUMNP));
        break;
    default:
        break;
    }
    return s;
}

// ---------------------------------------------------------------------------
// Word stream

NGDynaCursor::NGDynaCursor(const std::vector<NGDynaFileInfo>& files, int format, bool swapped)
    : m_files(files), m_iFormat(format), m_bSwapped(swapped),
      m_iWordSize(NGDynaAccess::GetWordSize(format))
{
}

NGDynaCursor::~NGDynaCursor() { Close(); }

// May be called when nothing is open.
void NGDynaCursor::Close()
{
    if (m_pFile)
        std::fclose(m_pFile);
    m_pFile = nullptr;
}

// The offset may lie beyond the given member: with members of 100 and 50 bytes, member 0 and
// offset 120 open member 1 at byte 20. After a failure the cursor is closed and reads return 0.
bool NGDynaCursor::OpenAt(int member, int64_t byteOffset)
{
    Close();
    const int count = int(m_files.size());
    if (member < 0 || member >= count || byteOffset < 0)
        return false;
    // An offset at the very end of a member moves to byte 0 of the next, and empty members are
    // stepped over.
    while (byteOffset >= m_files[size_t(member)].m_iSize)
    {
        byteOffset -= m_files[size_t(member)].m_iSize;
        if (++member >= count)
            return false;
    }
    FILE* f = std::fopen(~m_files[size_t(member)].m_sPath, "rb");
    if (!f)
        return false;
    if (fseeko(f, off_t(byteOffset), SEEK_SET) != 0)
    {
        std::fclose(f);
        return false;
    }
    m_pFile = f;
    m_iMember = member;
    // m_iOffset is the read position; m_iBase is the point from which SeekTo counts.
    m_iOffset = m_iBase = byteOffset;
    return true;
}

// Delivers 4-byte integers or floats whatever the stored word size, going on into the next member
// where one ends. The result is the number of words delivered, less than count when the family
// ends first. The destination needs 4 * count bytes.
int64_t NGDynaCursor::ReadWords(void* destination, int64_t count, bool integers)
{
    if (!m_pFile || m_iFormat < 0 || m_iFormat > 3 || count <= 0)
        return 0;
    const int ws = m_iWordSize;
    unsigned char* out = static_cast<unsigned char*>(destination);
    int64_t done = 0;
    // Bounds m_buffer: with 8-byte words it stays at 128 KB however many words are asked for.
    const int64_t chunkWords = 16384;
    while (done < count)
    {
        const int64_t want = std::min(chunkWords, count - done);
        unsigned char* bytes;
        // 4-byte integers and reals land where they belong; the rest goes
        // through a buffer of the words as stored.
        if (ws == 4 && (m_iFormat == 0 || !integers))
        {
            bytes = out + 4 * done;
        }
        else
        {
            m_buffer.resize(size_t(want * ws));
            bytes = m_buffer.data();
        }
        // Counts whole words only. Bytes of a broken word at the end of a member are dropped, not
        // joined with the next file.
        const size_t got = std::fread(bytes, size_t(ws), size_t(want), m_pFile);
        m_iOffset += int64_t(got) * ws;
        for (size_t i = 0; i < got; ++i)
        {
            unsigned char* w = bytes + i * size_t(ws);
            // Reversed in place; for words read straight into the destination this already
            // finishes the conversion.
            if (m_bSwapped)
                Reverse(w, ws);
            unsigned char* dst = out + 4 * (done + int64_t(i));
            switch (m_iFormat)
            {
            // Nothing to do: both integers and reals of format 0 were read into the destination.
            case 0:
                break;
            case 1:
                // Format 1 stores integers as reals. Its reals were read straight into the
                // destination and need no step here.
                if (integers)
                {
                    const int v = RealToInt(GetF(w));
                    std::memcpy(dst, &v, 4);
                }
                break;
            case 2:
                if (integers)
                {
                    // Keeps the low 32 bits, so an integer too large for an int wraps here, where
                    // RealToInt would clamp it.
                    const int32_t v = int32_t(uint32_t(uint64_t(Get64(w))));
                    std::memcpy(dst, &v, 4);
                }
                else
                {
                    const float v = DoubleToFloat(GetD(w));
                    std::memcpy(dst, &v, 4);
                }
                break;
            // Format 3 holds both integers and reals as doubles.
            default:
                if (integers)
                {
                    const int v = RealToInt(GetD(w));
                    std::memcpy(dst, &v, 4);
                }
                else
                {
                    const float v = DoubleToFloat(GetD(w));
                    std::memcpy(dst, &v, 4);
                }
                break;
            }
        }
        done += int64_t(got);
        if (int64_t(got) < want)
        {
            // The stream goes on at byte 0 of the next member.
            const int next = m_iMember + 1;
            // The family has ended; the caller sees it from the short count.
            if (next >= int(m_files.size()))
                break;
            FILE* f = std::fopen(~m_files[size_t(next)].m_sPath, "rb");
            if (!f)
                break;
            // The old file is closed only after the next one has opened, so a failed open leaves
            // the cursor on the member it was reading.
            Close();
            m_pFile = f;
            m_iMember = next;
            m_iOffset = 0;
        }
    }
    return done;
}

// Moves to a distance in bytes from m_iBase, not from the last byte read, and makes the target the
// new base. With the base at 1000, SeekTo(40) goes to 1040 however much was read in between.
// Negative distances are refused.
bool NGDynaCursor::SeekTo(int64_t distance)
{
    if (!m_pFile || m_iMember < 0 || m_iMember >= int(m_files.size()) || m_iBase < 0 ||
        distance < 0)
        return false;
    const int64_t target = m_iBase + distance;
    if (target < m_files[size_t(m_iMember)].m_iSize)
    {
        // A seek empties the stream's buffer and costs a system call even
        // to where the stream already is: states of a few words, read one
        // time word each, made that most of a scan. A short step ahead is
        // read through instead; a stream at its end (where the offset may
        // lag behind it) fails the read and seeks.
        const int64_t ahead = target - m_iOffset;
        unsigned char skipped[512];
        if (ahead >= 0 && ahead <= int64_t(sizeof skipped) &&
            (ahead == 0 || std::fread(skipped, 1, size_t(ahead), m_pFile) == size_t(ahead)))
        {
            m_iOffset = m_iBase = target;
            return true;
        }
        if (fseeko(m_pFile, off_t(target), SEEK_SET) != 0)
            return false;
        m_iOffset = m_iBase = target;
        return true;
    }
    // The target lies in a later member; OpenAt takes off the member sizes one by one and opens
    // the file it falls in.
    return OpenAt(m_iMember, target);
}

// ---------------------------------------------------------------------------
// Opening

NGDynaAccess::NGDynaAccess() = default;

NGDynaAccess::~NGDynaAccess() { Reset(); }

// Clearing m_files also frees the control data and material lists kept with the members, so a
// pointer from GetPartProperties ends here. Init calls this first and after each failure, so that
// no half-read family remains.
void NGDynaAccess::Reset()
{
    m_bInitialised = false;
    m_sBaseName = "";
    m_iWordSize = -1;
    m_bSwapped = false;
    m_iFormat = kNotDynaFormat;
    m_files.clear();
    m_sTitle = "";
    m_bGeometryOnly = false;
    m_sFirstHead = "";
    m_iFirstGeometryStart = 0;
    m_iNumGeometries = 0;
    m_states.clear();
    m_iNEIPH = 0;
    m_iNEIPS = 0;
}

// Looks only at word 15, the dimension word, at byte 60 for 4-byte words and byte 120 for 8-byte
// ones, each in the machine's order first and then reversed. Either pointer may be null. A file
// that cannot be opened gives kNotDynaFormat.
int NGDynaAccess::DetectFormat(const XJString& fileName, int* wordSize, bool* swapped)
{
    int format = kNotDynaFormat;
    bool reversed = false;
    std::unique_ptr<FILE, FileCloser> f(std::fopen(~fileName, "rb"));
    if (f && !StartsWithFramedDotName(f.get()))
    {
        unsigned char b[8];
        if (ReadAt(f.get(), 60, b, 4))
        {
            format = Test4(b);
            if (format < 0)
            {
                Reverse(b, 4);
                format = Test4(b);
                reversed = format >= 0;
            }
        }
        // Reached only when the 4-byte test failed. With 8-byte words, byte 60 still lies in word
        // 7, a part of the title.
        if (format < 0 && ReadAt(f.get(), 120, b, 8))
        {
            format = Test8(b);
            if (format < 0)
            {
                Reverse(b, 8);
                format = Test8(b);
                reversed = format >= 0;
            }
        }
        if (format < 0)
            format = kNotDynaFormat;
    }
    if (wordSize)
        *wordSize = GetWordSize(format);
    if (swapped)
        *swapped = format != kNotDynaFormat && reversed;
    return format;
}

bool NGDynaAccess::ParseMemberSuffix(const char* suffix, int& familyNumber, bool& head)
{
    MemberKey key;
    if (!suffix || !KeyOf(suffix, key))
        return false;
    familyNumber = key.number;
    // A suffix without digits starts a new geometry: "" and "ab" are heads, while "ab01" continues
    // "ab".
    head = key.number == 0;
    return true;
}

bool NGDynaAccess::MemberPrecedes(const XJString& suffixA, const XJString& suffixB)
{
    MemberKey a, b;
    // The results are not looked at, so both suffixes should be ones that ParseMemberSuffix
    // accepts.
    KeyOf(~suffixA, a);
    KeyOf(~suffixB, b);
    return KeyLess(a, b);
}

bool NGDynaAccess::Init(const XJString& fileName)
{
    Reset();
    // Word size and byte order found here serve the whole family; only the heads' control data is
    // read in a format detected per file.
    m_iFormat = DetectFormat(fileName, &m_iWordSize, &m_bSwapped);
    if (m_iFormat == kNotDynaFormat)
    {
        Reset();
        return false;
    }
    // Has to be set before ScanStates, which finds the family by this name.
    m_sBaseName = fileName;
    if (!ScanStates())
    {
        Reset();
        return false;
    }
    // A family without a state is still accepted when its first geometry is complete.
    if (!m_states.empty() || m_bGeometryOnly)
    {
        m_bInitialised = true;
        return true;
    }
    // Reset comes before the error is set, and this is the only failure for which Init itself sets
    // one.
    Reset();
    return SetError(Where("NGDynaAccess::Init", __LINE__), kErrFEMInterface,
                    "Expected #states > 0, found none");
}

// The name is the common beginning of the family: for "run", the files "run", "run01" and "runaa"
// belong to it and "run.log" does not, because ".log" is no member suffix.
int NGDynaAccess::FindFamilyFiles()
{
    m_files.clear();
    XJString name = m_sBaseName;
    name.RemoveChar('"');
    name.Trim();
    if (name.IsEmpty())
        return 0;
    const XJString directory = XJFileGetRootedDirectory(name) + "/";
    const int nameLength = name.GetLength();

    struct Found
    {
        XJString path;
        MemberKey key;
    };
    std::vector<Found> found;
    XJFileListHandle handle;
    XJFileListInit(handle);
    XJString entry;
    if (XJFileListDirectory(entry, handle, name + "*"))
    {
        for (; !entry.IsEmpty(); entry = XJFileListNext(handle))
        {
            const XJString path = directory + entry;
            // The suffix is what follows nameLength characters, so the path must begin with the
            // name before the pointer is moved that far.
            if (path.GetLength() < nameLength || std::strncmp(~path, ~name, size_t(nameLength)) != 0)
                continue;
            Found f;
            if (!KeyOf(~path + nameLength, f.key))
                continue;
            f.path = path;
            found.push_back(f);
        }
    }
    XJFileListClose(handle);
    // States may run from one file into the next, so the members must stand in the order in which
    // they were filled.
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return KeyLess(a.key, b.key); });
    m_files.resize(found.size());
    for (size_t i = 0; i < found.size(); ++i)
    {
        NGDynaFileInfo& info = m_files[i];
        info.m_sPath = found[i].path;
        // A negative size becomes 0, and OpenAt passes over a member of that size.
        info.m_iSize = std::max<int64_t>(0, XJFileGetSize(found[i].path));
        info.m_iFamilyNumber = found[i].key.number;
        info.m_bHead = found[i].key.number == 0;
    }
    return int(m_files.size());
}

// Parses a head once and keeps the result with the member; later calls copy it from there. data is
// changed only when true is returned.
bool NGDynaAccess::ReadControlData(int member, NGDynaControlData& data)
{
    if (member < 0 || member >= int(m_files.size()))
        return false;
    NGDynaFileInfo& info = m_files[size_t(member)];
    if (info.m_pControlData)
    {
        data = *info.m_pControlData;
        return true;
    }
    int ws = 4;
    bool swapped = false;
    const int format = DetectFormat(info.m_sPath, &ws, &swapped);
    if (format == kNotDynaFormat)
        return false;
    NGDynaControlData c;
    char chars[40];
    if (format == 1 || format == 3)
    {
        // Formats 1 and 3 pack the title as ten reals of four characters each.
        float words[10];
        // Each head file is read in the format it was detected in.
        NGDynaCursor cursor(m_files, format, swapped);
        if (!cursor.OpenAt(member, 0) || cursor.ReadFloats(words, 10) != 10)
            return false;
        for (int i = 0; i < 10; ++i)
            DecodeTitleWord(words[i], chars + 4 * i);
    }
    else
    {
        // Read as format 0 without swapping, whatever the file is: characters have no byte order,
        // and reversing the words would scramble the title.
        NGDynaCursor cursor(m_files, 0, false);
        if (!cursor.OpenAt(member, 0) || cursor.ReadInts(reinterpret_cast<int*>(chars), 10) != 10)
            return false;
    }
    c.m_sTitle = MakeTitle(chars);

    // Reaches to word 65, the last of the two optional counts, so a family with fewer than 66
    // words is refused.
    int w[66];
    NGDynaCursor cursor(m_files, format, swapped);
    if (!cursor.OpenAt(member, 0) || cursor.ReadInts(w, 66) != 66)
        return false;
    // Words 10 to 46 are taken as they stand; the steps below replace or add the derived fields.
    for (int k = 0; k < 37; ++k)
        c.m_aiFields[k] = w[10 + k];
    const int ndim = w[15];
    // 4 and 5 both mean three coordinates per node; 5 also announces the material types.
    if (ndim == 4 || ndim == 5)
        c.m_aiFields[NGDynaControlData::kNDIM] = 3;
    if (ndim == 5)
    {
        c.m_aiFields[NGDynaControlData::kMaterialTypes] = 1;
        c.m_aiFields[NGDynaControlData::kNUMRBE] = w[64];
        c.m_aiFields[NGDynaControlData::kNUMMAT] = w[65];
    }
    const int maxint = w[36];
    // MAXINT doubles as the deletion flag: -10003 means one deletion word per element and MAXINT
    // 3, -3 one per node and MAXINT 3. A value from 0 up is kept and sets no flag.
    if (maxint < -10000)
    {
        c.m_aiFields[NGDynaControlData::kDeletion] = 2;
        c.m_aiFields[NGDynaControlData::kMAXINT] = -10000 - maxint;
    }
    else if (maxint < 0)
    {
        c.m_aiFields[NGDynaControlData::kDeletion] = 1;
        c.m_aiFields[NGDynaControlData::kMAXINT] = -maxint;
    }
    // The presence of strains has no word of its own. It shows in what NV2D has left once at least
    // three layers of 7 + NEIPS words and 12 more are taken off: with MAXINT 3 and NEIPS 0, NV2D
    // 33 gives 0 and 45 gives 1.
    const int64_t m = std::max(c.Get(NGDynaControlData::kMAXINT), 3);
    const int64_t istrn =
        (m * (-7 - int64_t(c.Get(NGDynaControlData::kNEIPS))) + c.Get(NGDynaControlData::kNV2D) - 12) /
        12;
    // Tested elsewhere only for being above 0, so clamping does not change its meaning.
    c.m_aiFields[NGDynaControlData::kISTRN] = Clamp(istrn);
    c.m_aiFields[NGDynaControlData::kMember] = member;

    // A dimension or a count no file can hold makes the head unreadable:
    // sizes are derived from these and must not go negative.
    const int d = c.Get(NGDynaControlData::kNDIM);
    if (d < 2 || d > 3)
        return false;
    static const int kCounts[] = {
        NGDynaControlData::kNUMNP, NGDynaControlData::kNGLBV, NGDynaControlData::kNEL8,
        NGDynaControlData::kNV3D,  NGDynaControlData::kNEL2,  NGDynaControlData::kNV1D,
        NGDynaControlData::kNEL4,  NGDynaControlData::kNV2D,  NGDynaControlData::kNELT,
        NGDynaControlData::kNV3DT, NGDynaControlData::kNUMRBE, NGDynaControlData::kNUMMAT,
        NGDynaControlData::kNEIPH};
    for (int k : kCounts)
        if (c.Get(k) < 0)
            return false;
    // Keeps NumDeformableShells from going negative.
    if (c.Get(NGDynaControlData::kNUMRBE) > c.Get(NGDynaControlData::kNEL4))
        return false;

    // Kept only after the checks have passed, so a refused head is not cached.
    info.m_pControlData.reset(new (std::nothrow) NGDynaControlData(c));
    if (!info.m_pControlData)
        return false;
    // Used by GetResultComponents. They follow the head that was parsed last; a head taken from
    // the cache does not set them again.
    m_iNEIPH = c.Get(NGDynaControlData::kNEIPH);
    m_iNEIPS = c.Get(NGDynaControlData::kNEIPS);
    data = c;
    return true;
}

// word counts from the start of the member and may reach into a later one. A failed open and a
// short read both show only in the returned count.
int64_t NGDynaAccess::ReadFloatsAt(float* destination, int64_t count, int64_t word, int member)
{
    NGDynaCursor cursor(m_files, m_iFormat, m_bSwapped);
    if (!cursor.OpenAt(member, Mul(word, GetWordSize(m_iFormat))))
        return 0;
    return cursor.ReadFloats(destination, count);
}

int64_t NGDynaAccess::ReadIntsAt(int* destination, int64_t count, int64_t word, int member)
{
    NGDynaCursor cursor(m_files, m_iFormat, m_bSwapped);
    if (!cursor.OpenAt(member, Mul(word, GetWordSize(m_iFormat))))
        return 0;
    return cursor.ReadInts(destination, count);
}

// Bytes from the given member to the end of the family, the limit against which counts from a head
// are tested before memory is taken for them.
int64_t NGDynaAccess::FamilyBytes(int first) const
{
    int64_t total = 0;
    for (size_t i = size_t(std::max(first, 0)); i < m_files.size(); ++i)
        total = Add(total, m_files[i].m_iSize);
    return total;
}

// Collects the time of each state that begins in this member. With 1000 words, start 0 and states
// of 300 words it reads words 0, 300, 600 and 900 and sets continued, as the last state runs to
// word 1200.
int NGDynaAccess::ScanStateTimes(int member, int64_t start, int64_t stateSize,
                                 std::vector<float>& times, bool& continued)
{
    times.clear();
    const int ws = m_iWordSize;
    // Rounds down, because a broken word at the end of a member cannot be read.
    const int64_t words = m_files[size_t(member)].m_iSize / ws;
    NGDynaCursor cursor(m_files, m_iFormat, m_bSwapped);
    if (start >= words)
    {
        // No state begins here. With start equal to words the state before ends exactly with this
        // member; beyond that it still goes on.
        continued = start > words; // a state that spans the whole member
        return 0;
    }
    if (!cursor.OpenAt(member, 0))
        return 0;
    int64_t b = start;
    int64_t at = 0; // the cursor's base, in bytes
    while (b < words)
    {
        float t;
        // SeekTo counts from the previous time word, which at repeats in bytes. A state start must
        // lie in this member, so landing in another one is a failure.
        if (!cursor.SeekTo(b * ws - at) || cursor.GetMember() != member ||
            cursor.ReadFloats(&t, 1) != 1)
        {
            // One failed read discards the times already found, and the member then adds no
            // states.
            times.clear();
            return 0;
        }
        at = b * ws;
        // What follows the marker in this member is ignored, and the next member is read from its
        // first word.
        if (FloatEqual(t, kEndMarker))
        {
            continued = false;
            return int(times.size());
        }
        times.push_back(t);
        b = Add(b, stateSize);
    }
    // b is where the next state would begin. Equal to words, the last state ended exactly with the
    // member; greater, its rest lies in the next one.
    continued = b > words;
    return int(times.size());
}

// Walks the members in order, with next as the word where the coming member's first new state
// begins. A head replaces the sizes and the geometry for the members behind it. States are
// gathered in a local list and stored only at the end; false means that no file was found or a
// head could not be read.
bool NGDynaAccess::ScanStates()
{
    if (FindFamilyFiles() < 1)
        return false;
    const int ws = m_iWordSize;
    std::vector<NGDynaStateInfo> states;
    bool continued = false;
    int64_t next = 0;
    int geometryID = -1;
    int64_t skip = 0;
    bool skipping = false;
    bool complete = false;
    bool firstHead = true;
    int head = 0;
    int64_t S = 0, G = 0;
    std::vector<float> times;
    for (int k = 0; k < int(m_files.size()); ++k)
    {
        const NGDynaFileInfo& file = m_files[size_t(k)];
        const int64_t memberWords = file.m_iSize / ws;
        int64_t start = next;
        int found = 0;
        if (file.m_bHead)
        {
            if (continued)
            {
                // A new head came while the last state was still short of words, so that state is
                // incomplete and is dropped.
                if (!states.empty())
                    states.pop_back();
                continued = false;
            }
            NGDynaControlData c;
            if (!ReadControlData(k, c))
                return false;
            // Stay in force for the numbered members up to the next head.
            S = c.StateSize();
            G = c.GeometryStart();
            const int64_t end = Add(G, c.GeometryLength());
            start = end <= memberWords ? end : -1;
            // Bytes of the geometry that lie beyond this file: a geometry ending at byte 5000 in a
            // file of 2000 leaves 3000 to pass over. Zero or less means that it ends here.
            skip = Mul(end, ws) - file.m_iSize;
            if (firstHead)
            {
                m_sTitle = c.m_sTitle;
                m_sFirstHead = file.m_sPath;
                m_iFirstGeometryStart = G;
            }
            if (skip > 0)
            {
                skipping = true;
                if (firstHead)
                    complete = false;
            }
            else
            {
                skipping = false;
                // The head is searched only when at least one whole state fits behind the
                // geometry. Otherwise the states are expected to begin with the next member.
                if (Mul(S, ws) <= file.m_iSize - start * ws)
                    found = ScanStateTimes(k, start, S, times, continued);
                if (firstHead)
                    complete = true;
            }
            firstHead = false;
            ++geometryID;
            head = k;
        }
        else if (skipping)
        {
            // The geometry ends inside this member. Its remaining words are not searched; states
            // are looked for from the next member on.
            if (skip < file.m_iSize)
            {
                skip = 0;
                skipping = false;
                // Only the first geometry decides whether a family without
                // states still has a model to show.
                if (geometryID == 0)
                    complete = true;
            }
            else
            {
                // In the example of 3000 bytes, a member of 2000 leaves 1000 for the one after it.
                skip -= file.m_iSize;
            }
            next = 0;
            continue;
        }
        else if (geometryID < 0)
        {
            // States before any head file have no geometry to describe them.
            continue;
        }
        else
        {
            found = ScanStateTimes(k, start, S, times, continued);
        }
        if (found > 0)
        {
            for (int i = 0; i < found; ++i)
            {
                NGDynaStateInfo s;
                s.m_fTime = times[size_t(i)];
                s.m_iGeometryStart = G;
                // Position of the time word, counted from the start of member k. A state that runs
                // into the next file needs no second position, as the cursor goes on by itself.
                s.m_iWordOffset = start + int64_t(i) * S;
                s.m_iStateSize = S;
                s.m_iMember = k;
                s.m_iHead = head;
                s.m_iGeometryID = geometryID;
                states.push_back(s);
            }
            // What the last state needs beyond this member is where the next member's first new
            // state begins: four states of 300 words from word 0 in a member of 1000 give 1200 -
            // 1000 = 200.
            next = continued ? Add(start, Mul(found, S)) - memberWords : 0;
        }
        else
        {
            // No state began here, but one may still run through: with 1000-word members, a start
            // of 2500 becomes 1500 and then 500.
            next = continued ? next - memberWords : 0;
        }
    }
    // The family ended inside its last state.
    if (continued && !states.empty())
        states.pop_back();
    if (states.empty())
    {
        m_bGeometryOnly = complete;
        m_states.clear();
    }
    else
    {
        m_states.swap(states);
        m_bGeometryOnly = false;
    }
    // IDs count from 0, one per head; GetInfo links states to geometries only when there is more
    // than one.
    m_iNumGeometries = geometryID + 1;
    return true;
}

// ---------------------------------------------------------------------------
// Results on offer

int NGDynaAccess::GetResultComponents(int resultID) const
{
    switch (resultID)
    {
    case kDisplacement:
    case kVelocity:
    case kAcceleration:
        return 3;
    case kStress:
    case kStrain:
        return 6;
    case kPlasticStrain:
    case kInternalEnergy:
    case kShellThickness:
    case kTemperature:
        return 1;
    case kBrickExtra:
        return m_iNEIPH;
    case kShellExtra:
        return m_iNEIPS;
    default:
        return 0;
    }
}

// 1 marks a value per node, 2 one per element. GetElementResultData refuses an id that does not
// give 2, unknown ones included.
int NGDynaAccess::GetResultLocation(int resultID)
{
    switch (resultID)
    {
    case kDisplacement:
    case kVelocity:
    case kAcceleration:
    case kTemperature:
        return 1;
    case kStress:
    case kStrain:
    case kPlasticStrain:
    case kInternalEnergy:
    case kShellThickness:
    case kBrickExtra:
    case kShellExtra:
        return 2;
    default:
        return -99;
    }
}

namespace ng_dyna_access
{
/* in 64 bits: the words come from the file and may be anything */
int64_t SolidRest(const NGDynaControlData& c)
{
    // Words of a solid's record left for stress and plastic strain once the extra values and six
    // strains are taken off: 7 for both, 6 for stress alone, 1 for plastic strain alone.
    return (int64_t)c.Get(NGDynaControlData::kNV3D) - c.Get(NGDynaControlData::kNEIPH) -
           6 * int64_t(c.Get(NGDynaControlData::kISTRN) > 0);
}

int64_t LayerSize(const NGDynaControlData& c)
{
    // Words per integration point: six stresses, one plastic strain and the extra values, each
    // counted only when present. With everything and NEIPS 2 that is 9.
    return 6 * Flag(c.Get(NGDynaControlData::kIOSHL1) == 1000) +
           Flag(c.Get(NGDynaControlData::kIOSHL2) == 1000) +
           std::max(0, c.Get(NGDynaControlData::kNEIPS));
}

// Offset of a layered value (stress, plastic strain, extra values) of an
// integration point in a shell or thick-shell record; -1 when absent.
int64_t LayerOffset(const NGDynaControlData& c, int resultID, int section)
{
    // A negative section falls back to the first layer; above 2 there is none.
    if (section < 0)
        section = 0;
    if (section > 2)
        return -1;
    const bool stress = c.Get(NGDynaControlData::kIOSHL1) == 1000;
    const bool plastic = c.Get(NGDynaControlData::kIOSHL2) == 1000;
    // With 9-word layers, section 1 has its stress at word 9, its plastic strain at 15 and its
    // extra values at 16.
    const int64_t base = section * LayerSize(c);
    switch (resultID)
    {
    case NGDynaAccess::kStress:
        return stress ? base : -1;
    case NGDynaAccess::kPlasticStrain:
        return plastic ? base + 6 * Flag(stress) : -1;
    case NGDynaAccess::kShellExtra:
        return c.Get(NGDynaControlData::kNEIPS) > 0 ? base + 6 * Flag(stress) + Flag(plastic) : -1;
    default:
        return -1;
    }
}

// The value lies inside the record, or the block does not carry it.
bool Inside(int64_t offset, int components, int recordWords)
{
    // Also catches a record shorter than its flags claim, where the read would run into the words
    // of the next element.
    return offset >= 0 && components > 0 && offset + components <= recordWords;
}

// Like GetResultComponents for element results, but the extra counts come from the given head, so
// that they fit the state being read.
int Components(int resultID, const NGDynaControlData& c)
{
    switch (resultID)
    {
    case NGDynaAccess::kStress:
    case NGDynaAccess::kStrain:
        return 6;
    case NGDynaAccess::kBrickExtra:
        return c.Get(NGDynaControlData::kNEIPH);
    case NGDynaAccess::kShellExtra:
        return c.Get(NGDynaControlData::kNEIPS);
    default:
        return 1;
    }
}
} // namespace ng_dyna_access

// Word offset from the start of a state to the value in the first solid's record; the other
// records follow at steps of NV3D words. -1 when solids do not carry the result. Solids have no
// sections, so the last argument is ignored.
int64_t NGDynaAccess::GetSolidResultOffset(const NGDynaControlData& c, int resultID, int)
{
    const int64_t r = SolidRest(c);
    const int nv = c.Get(NGDynaControlData::kNV3D);
    int64_t inRecord = -1;
    switch (resultID)
    {
    case kStress:
        inRecord = r > 5 ? 0 : -1;
        break;
    case kPlasticStrain:
        // Seven words left means that it stands behind the six stresses; one word left is the
        // plastic strain itself.
        inRecord = r == 7 ? 6 : r == 1 ? 0 : -1;
        break;
    case kBrickExtra:
        // Follows whatever stands before it: word 7 after stress and plastic strain, 6 after
        // stress alone, 1 after plastic strain alone.
        inRecord = c.Get(NGDynaControlData::kNEIPH) > 0 ? 6 * Flag(r >= 6) + Flag(r == 1 || r == 7) : -1;
        break;
    case kStrain:
        // Strains are the last six words of the record.
        inRecord = c.Get(NGDynaControlData::kISTRN) > 0 ? (int64_t)nv - 6 : -1;
        break;
    default:
        break;
    }
    if (!Inside(inRecord, Components(resultID, c), nv))
        return -1;
    return c.ElementDataStart() + inRecord;
}

int64_t NGDynaAccess::GetThickShellResultOffset(const NGDynaControlData& c, int resultID,
                                                int section)
{
    const int nv = c.Get(NGDynaControlData::kNV3DT);
    int64_t inRecord = -1;
    if (resultID == kStrain)
    {
        // Only sections 1 and 2 have strains, and these stand behind the three layers: with 9-word
        // layers at words 27 and 33.
        if (c.Get(NGDynaControlData::kISTRN) > 0 && (section == 1 || section == 2))
            inRecord = 3 * LayerSize(c) + (section == 2 ? 6 : 0);
    }
    else
    {
        inRecord = LayerOffset(c, resultID, section);
    }
    if (!Inside(inRecord, Components(resultID, c), nv))
        return -1;
    // The solids' records stand ahead of those of the thick shells.
    return Add(c.ElementDataStart(),
               Mul(c.Get(NGDynaControlData::kNEL8), c.Get(NGDynaControlData::kNV3D))) +
           inRecord;
}

int64_t NGDynaAccess::GetShellResultOffset(const NGDynaControlData& c, int resultID, int section)
{
    const int nv = c.Get(NGDynaControlData::kNV2D);
    const int64_t ioshl4 = Flag(c.Get(NGDynaControlData::kIOSHL4) == 1000);
    const bool strains = c.Get(NGDynaControlData::kISTRN) > 0;
    int64_t inRecord = -1;
    // Strain, energy and thickness are counted back from the end of the record, the layered values
    // from its start. With NV2D 45, strains and IOSHL4 set, thickness is at word 29, the strains
    // at 32 and 38 and the energy at 44.
    switch (resultID)
    {
    case kStrain:
        if (strains && (section == 1 || section == 2))
            inRecord = nv - ioshl4 - (section == 1 ? 12 : 6);
        break;
    case kInternalEnergy:
        inRecord = ioshl4 ? nv - 1 : -1;
        break;
    case kShellThickness:
        inRecord = ioshl4 ? nv - 4 - 12 * Flag(strains) : -1;
        break;
    default:
        inRecord = LayerOffset(c, resultID, section);
        break;
    }
    if (!Inside(inRecord, Components(resultID, c), nv))
        return -1;
    // Solids, thick shells and beams come before the shells, in the order in which StateSize adds
    // them up.
    int64_t o = Add(c.ElementDataStart(),
                    Mul(c.Get(NGDynaControlData::kNEL8), c.Get(NGDynaControlData::kNV3D)));
    o = Add(o, Mul(c.Get(NGDynaControlData::kNELT), c.Get(NGDynaControlData::kNV3DT)));
    o = Add(o, Mul(c.Get(NGDynaControlData::kNEL2), c.Get(NGDynaControlData::kNV1D)));
    return o + inRecord;
}

bool NGDynaAccess::HasSolidResult(const NGDynaControlData& c, int resultID, int section)
{
    // The count is tested as well, since the offset follows from the record layout alone and may
    // exist without any solid.
    return c.Get(NGDynaControlData::kNEL8) > 0 && GetSolidResultOffset(c, resultID, section) >= 0;
}

bool NGDynaAccess::HasThickShellResult(const NGDynaControlData& c, int resultID, int section)
{
    return c.Get(NGDynaControlData::kNELT) > 0 &&
           GetThickShellResultOffset(c, resultID, section) >= 0;
}

bool NGDynaAccess::HasShellResult(const NGDynaControlData& c, int resultID, int section)
{
    // Rigid shells have no records: the extra values need shells at all,
    // the rest shells that are not rigid.
    const int64_t shells =
        resultID == kShellExtra ? c.Get(NGDynaControlData::kNEL4) : c.NumDeformableShells();
    return shells > 0 && GetShellResultOffset(c, resultID, section) >= 0;
}

namespace ng_dyna_access
{
// Null means either that no sections were asked for or that the allocation failed; the caller
// tells the two apart by what it asked for.
XJIntArray* SectionList(bool layered, bool strain)
{
    if (!layered)
        return nullptr;
    return strain ? new (std::nothrow) XJIntArray(1, 2) : new (std::nothrow) XJIntArray(0, 1, 2);
}
} // namespace ng_dyna_access

// Offers what the head of the first state describes; heads of later geometries are not consulted.
// A family without states offers nothing, which is no error.
bool NGDynaAccess::BuildResultInfos(XJFRList<XJFRResultInfo>& results)
{
    if (m_states.empty())
        return true;
    NGDynaControlData c;
    if (!ReadControlData(m_states[0].m_iHead, c))
        return false;
    struct Offer
    {
        int id;
        const char* name;
        int kind;
        int sections; // 0 none, 1 mid/inner/outer, 2 inner/outer
    };
    std::vector<Offer> offers;
    if (c.Get(NGDynaControlData::kIU) == 1)
        offers.push_back({kDisplacement, "Displacement", 3, 0});
    if (c.Get(NGDynaControlData::kIV) == 1)
        offers.push_back({kVelocity, "Velocity", 2, 0});
    if (c.Get(NGDynaControlData::kIA) == 1)
        offers.push_back({kAcceleration, "Acceleration", 2, 0});
    if (c.Get(NGDynaControlData::kIT) == 1)
        offers.push_back({kTemperature, "Temperature", 1, 0});
    if (c.Get(NGDynaControlData::kNEL8) >= 1 && c.Get(NGDynaControlData::kNEIPH) >= 1)
        offers.push_back({kBrickExtra, "Additional brick variable", -99, 0});
    if ((c.Get(NGDynaControlData::kNELT) >= 1 || c.NumDeformableShells() >= 1) &&
        c.Get(NGDynaControlData::kNEIPS) >= 1)
        offers.push_back({kShellExtra, "Additional shell variable", -99, 1});
    const struct
    {
        int id;
        const char* name;
        int kind;
        int section;
    } layered[] = {{kStress, "Stress", 4, 0},
                   {kPlasticStrain, "Effective plastic strain", 1, 0},
                   {kStrain, "Strain", 5, 1}};
    for (const auto& l : layered)
    {
        // Strain is probed at section 1, as section 0 has none. When any kind of shell carries the
        // value it is offered once, with sections, and the values of solids are delivered under
        // the same entry. Solids alone give an entry without sections.
        const bool shells =
            HasShellResult(c, l.id, l.section) || HasThickShellResult(c, l.id, l.section);
        if (shells)
            offers.push_back({l.id, l.name, l.kind, l.id == kStrain ? 2 : 1});
        else if (HasSolidResult(c, l.id, 0))
            offers.push_back({l.id, l.name, l.kind, 0});
    }
    // One flag covers both values, the same one that GetShellResultOffset tests for them.
    if (c.NumDeformableShells() >= 1 && c.Get(NGDynaControlData::kIOSHL4) == 1000)
    {
        offers.push_back({kShellThickness, "Shell thickness", 1, 0});
        offers.push_back({kInternalEnergy, "Internal energy", 1, 0});
    }
    for (const Offer& o : offers)
    {
        std::unique_ptr<XJFRResultInfo> info(new (std::nothrow) XJFRResultInfo);
        // Remains owned here and is freed at the end of each pass, whereas info goes to the list.
        std::unique_ptr<XJIntArray> sections(SectionList(o.sections != 0, o.sections == 2));
        if (!info || (o.sections != 0 && !sections))
            return SetError(Where("NGDynaAccess::AddResultInfo", __LINE__), kErrAllocationFailed);
        info->m_iID = o.id;
        info->m_sName = o.name;
        info->m_iKind = o.kind;
        // Extra values are counted by the head that describes the states.
        info->m_iNumComponents = o.id == kBrickExtra   ? c.Get(NGDynaControlData::kNEIPH)
                                 : o.id == kShellExtra ? c.Get(NGDynaControlData::kNEIPS)
                                                       : GetResultComponents(o.id);
        info->m_iMapping = GetResultLocation(o.id);
        if (sections)
            info->SetSectionIDs(sections.get());
        if (results.Add(info.get()) < 0)
            return SetError(Where("NGDynaAccess::AddResultInfo", __LINE__), kErrAllocationFailed);
        // Given up only after Add has succeeded; until then an early return still frees the
        // object.
        info.release();
    }
    return true;
}

// The distinct material numbers of a head's elements in ascending order, or null on failure. The
// same pass notes which shells are rigid. The list is cached and belongs to the member, so the
// pointer ends with the next Reset.
const std::vector<int>* NGDynaAccess::GetPartProperties(int member)
{
    if (member < 0 || member >= int(m_files.size()))
        return nullptr;
    NGDynaFileInfo& info = m_files[size_t(member)];
    if (info.m_pMaterials)
        return info.m_pMaterials.get();
    NGDynaControlData c;
    if (!ReadControlData(member, c))
        return nullptr;
    std::vector<int> types;
    std::unique_ptr<std::vector<int>> rigid;
    const int numrbe = c.Get(NGDynaControlData::kNUMRBE);
    const int nummat = c.Get(NGDynaControlData::kNUMMAT);
    if (c.Get(NGDynaControlData::kMaterialTypes) && numrbe > 0 && nummat > 0)
    {
        // The count comes from the file, so it is held against the number of words in the family
        // before an array is sized by it.
        if (nummat > FamilyBytes() / m_iWordSize)
        {
            SetError(Where("NGDynaAccess::GetPartProperties", __LINE__), kErrFileRead);
            return nullptr;
        }
        types.resize(size_t(nummat));
        rigid.reset(new (std::nothrow) std::vector<int>);
        // The types begin at word 66, directly behind the two counts; types[m - 1] belongs to
        // material m.
        if (ReadIntsAt(types.data(), nummat, 66, member) != nummat)
        {
            SetError(Where("NGDynaAccess::GetPartProperties", __LINE__), kErrFileRead);
            return nullptr;
        }
        rigid->reserve(size_t(numrbe));
    }
    std::unique_ptr<std::vector<int>> materials(new (std::nothrow) std::vector<int>);
    if (!materials)
    {
        SetError(Where("NGDynaAccess::GetPartProperties", __LINE__), kErrAllocationFailed);
        return nullptr;
    }
    const int ws = m_iWordSize;
    NGDynaCursor cursor(m_files, m_iFormat, m_bSwapped);
    // The element records start where the coordinates end.
    const int64_t first = Add(c.GeometryStart(), Mul(c.Get(NGDynaControlData::kNDIM),
                                                     c.Get(NGDynaControlData::kNUMNP)));
    if (!cursor.OpenAt(member, Mul(first, ws)))
        return nullptr;
    // In the order of the file. skip is the number of words ahead of the material, which closes
    // each record.
    const struct
    {
        int count;
        int skip;
        bool shell;
    } sections[] = {{c.Get(NGDynaControlData::kNEL8), 8, false},
                    {c.Get(NGDynaControlData::kNELT), 8, false},
                    {c.Get(NGDynaControlData::kNEL2), 5, false},
                    {c.Get(NGDynaControlData::kNEL4), 4, true}};
    for (const auto& s : sections)
    {
        for (int i = 0; i < s.count; ++i)
        {
            int m;
            if (!cursor.SeekTo(int64_t(s.skip) * ws) || cursor.ReadInts(&m, 1) != 1)
                return nullptr;
            // Reading does not move the base. Without this step the next seek would count from the
            // material word just read and stop one word short of the next one.
            cursor.SetBase();
            // Inserted in place, which keeps the list sorted and free of duplicates: 3, 1, 3, 2
            // end up as 1, 2, 3.
            auto at = std::lower_bound(materials->begin(), materials->end(), m);
            if (at == materials->end() || *at != m)
                materials->insert(at, m);
            // m is checked before it indexes types. i counts within the shells, so the indices are
            // stored in ascending order, on which the skipping in GetElementResultData depends.
            if (s.shell && rigid && int(rigid->size()) < numrbe && m >= 1 && m <= nummat &&
                types[size_t(m - 1)] == 20)
                rigid->push_back(i);
        }
    }
    // Stored only after the whole pass, so that a failed read leaves nothing half done in the
    // cache.
    info.m_pMaterials = std::move(materials);
    info.m_pRigidShells = std::move(rigid);
    return info.m_pMaterials.get();
}

// Fills the four lists in turn. After a failure, entries added before it remain in them.
bool NGDynaAccess::GetInfo(XJFRList<XJFRStateInfo>& states, XJFRList<XJFRResultInfo>& results,
                           XJFRList<XJFRResultSectionInfo>& sections,
                           XJFRList<XJFRElementPropertyInfo>& properties)
{
    for (size_t i = 0; i < m_states.size(); ++i)
    {
        std::unique_ptr<XJFRStateInfo> s(new (std::nothrow) XJFRStateInfo);
        if (!s)
            return SetError(Where("NGDynaAccess::GetInfo", __LINE__), kErrAllocationFailed);
        // The ID is the index into m_states, and requests use it as m_iStateID to find the state
        // again.
        s->m_iID = int(i);
        s->m_sName = XJString::Format("Time: %g", double(m_states[i].m_fTime));
        s->m_iReferenceType = 1;
        s->m_fReferenceValue = m_states[i].m_fTime;
        // With several geometries each state names the one that was in force when it was scanned.
        if (m_iNumGeometries > 1)
        {
            const XJIntArray models(1);
            const XJIntArray keys(m_states[i].m_iGeometryID);
            s->SetGeometries(&models, &keys);
        }
        if (states.Add(s.get()) < 0)
            return SetError(Where("NGDynaAccess::GetInfo", __LINE__), kErrAllocationFailed);
        s.release();
    }
    if (!BuildResultInfos(results))
        return false;
    // The index is the section ID and also the layer number used by LayerOffset.
    const char* sectionNames[] = {"Mid surface", "Inner surface", "Outer surface"};
    for (int i = 0; i < 3; ++i)
    {
        std::unique_ptr<XJFRResultSectionInfo> s(new (std::nothrow) XJFRResultSectionInfo);
        if (!s)
            return SetError(Where("NGDynaAccess::GetInfo", __LINE__), kErrAllocationFailed);
        s->m_iID = i;
        s->m_sName = sectionNames[i];
        if (sections.Add(s.get()) < 0)
            return SetError(Where("NGDynaAccess::GetInfo", __LINE__), kErrAllocationFailed);
        s.release();
    }
    std::unique_ptr<XJFRElementPropertyInfo> property(new (std::nothrow) XJFRElementPropertyInfo);
    if (!property)
        return SetError(Where("NGDynaAccess::GetInfo", __LINE__), kErrAllocationFailed);
    // The property slot that GetGeometryData fills with the material number of each element.
    property->m_iIndex = 0;
    property->m_sName = "Material number";
    if (!m_states.empty())
    {
        const std::vector<int>* materials = GetPartProperties(m_states[0].m_iHead);
        // Materials that cannot be read leave the property without value names; the call goes on.
        if (materials)
        {
            for (int m : *materials)
            {
                std::unique_ptr<XJFRElementPropertyName> value(new (std::nothrow)
                                                                   XJFRElementPropertyName);
                if (!value)
                    return SetError(Where("NGDynaAccess::GetInfo", __LINE__), kErrAllocationFailed);
                value->m_iID = m;
                value->m_sName = XJString::Format("Material #%d", m);
                if (property->m_apNames.Add(value.get()) < 0)
                    return SetError(Where("NGDynaAccess::GetInfo", __LINE__), kErrAllocationFailed);
                value.release();
            }
        }
    }
    if (properties.Add(property.get()) < 0)
        return SetError(Where("NGDynaAccess::GetInfo", __LINE__), kErrAllocationFailed);
    property.release();
    return true;
}

// ---------------------------------------------------------------------------
// Geometry and values

bool NGDynaAccess::StateHead(int state, int& head, int64_t& geometryStart, const char* method,
                             int line)
{
    // Without states the requested index is ignored and the first geometry is given. Otherwise the
    // index must exist; method and line come from the caller, so that the error names the place of
    // the call.
    if (m_bGeometryOnly)
    {
        head = 0;
        geometryStart = m_iFirstGeometryStart;
        return true;
    }
    if (state < 0 || state >= int(m_states.size()))
        return SetError(Where(method, line), kErrIllegalParameters);
    head = m_states[size_t(state)].m_iHead;
    geometryStart = m_states[size_t(state)].m_iGeometryStart;
    return true;
}

bool NGDynaAccess::GetGeometryData(const XJFRGeometryRequest& query, XJFRNodes* nodes,
                                   XJFRElements* elements)
{
    const char* method = "NGDynaAccess::GetGeometryData";
    if (!nodes || !elements)
        return SetError(Where(method, __LINE__), kErrIllegalParameters);
    int head;
    int64_t G;
    // StateHead has already set the error.
    if (!StateHead(query.m_iStateID, head, G, method, __LINE__))
        return false;
    NGDynaControlData c;
    if (!ReadControlData(head, c))
        return SetError(Where(method, __LINE__), kErrFileRead);
    const int ndim = c.Get(NGDynaControlData::kNDIM);
    const int numnp = c.Get(NGDynaControlData::kNUMNP);
    const int nel8 = c.Get(NGDynaControlData::kNEL8);
    const int nelt = c.Get(NGDynaControlData::kNELT);
    const int nel2 = c.Get(NGDynaControlData::kNEL2);
    const int nel4 = c.Get(NGDynaControlData::kNEL4);
    // Summed in 64 bits, as four int counts together may exceed an int; the limit is tested before
    // the allocation.
    const int64_t numElements = int64_t(nel8) + nelt + nel2 + nel4;
    // An upper bound: solids stored below with fewer than eight nodes use less, and the true
    // length is set at the end.
    const int64_t connectivity = 8 * int64_t(nel8) + 8 * int64_t(nelt) + 2 * int64_t(nel2) +
                                 4 * int64_t(nel4);
    // Every count against the bytes the family holds, before allocating.
    if (Mul(Add(G, c.GeometryLength()), m_iWordSize) > FamilyBytes(head))
        return SetError(Where(method, __LINE__), kErrFileRead);
    if (numnp < 1 || numElements < 1 || numElements > INT_MAX || connectivity > INT_MAX)
        return SetError(Where(method, __LINE__), kErrAllocationFailed);
    if (!nodes->Allocate(numnp, false))
        return SetError(Where(method, __LINE__), kErrAllocationFailed);
    if (!elements->Allocate(int(numElements), int(connectivity), 1, false, true))
        return SetError(Where(method, __LINE__), kErrAllocationFailed);

    NGDynaCursor cursor(m_files, m_iFormat, m_bSwapped);
    // The cursor runs on from here through coordinates and element records without another seek,
    // so the reads below must keep the order of the file.
    if (!cursor.OpenAt(head, G * m_iWordSize))
        return SetError(Where(method, __LINE__), kErrFileRead);
    float* xyz = nodes->m_pfCoordinates;
    if (ndim == 3)
    {
        if (cursor.ReadFloats(xyz, 3 * int64_t(numnp)) != 3 * int64_t(numnp))
            return SetError(Where(method, __LINE__), kErrFileRead);
    }
    else
    {
        // 2D coordinates come in pairs, while the nodes need three values each; z becomes 0.
        std::vector<float> plane;
        plane.resize(size_t(2) * size_t(numnp));
        if (cursor.ReadFloats(plane.data(), 2 * int64_t(numnp)) != 2 * int64_t(numnp))
            return SetError(Where(method, __LINE__), kErrFileRead);
        for (int i = 0; i < numnp; ++i)
        {
            xyz[3 * size_t(i)] = plane[2 * size_t(i)];
            xyz[3 * size_t(i) + 1] = plane[2 * size_t(i) + 1];
            xyz[3 * size_t(i) + 2] = 0.0f;
        }
    }

    // words is the length of a record: its nodes come first and the material is its last word.
    const struct
    {
        int count;
        int words;
        int kind; // 0 solid, 1 thick shell, 2 beam, 3 shell
    } sections[] = {{nel8, 9, 0}, {nelt, 9, 1}, {nel2, 6, 2}, {nel4, 5, 3}};
    // One buffer, sized for the largest block, serves the blocks in turn.
    int64_t largest = 0;
    for (const auto& s : sections)
        largest = std::max(largest, int64_t(s.count) * s.words);
    std::vector<int> buffer;
    buffer.resize(size_t(largest));
    int* conn = elements->m_piConnectivity;
    int* starts = elements->m_piElementStarts;
    int* types = elements->m_piTypes;
    XJIntArray& materials = *elements->GetUserPropertyArray(0);
    int e = 0;
    int64_t stored = 0;
    for (const auto& s : sections)
    {
        const int64_t words = int64_t(s.count) * s.words;
        if (words == 0)
            continue;
        if (cursor.ReadInts(buffer.data(), words) != words)
            return SetError(Where(method, __LINE__), kErrFileRead);
        for (int i = 0; i < s.count; ++i, ++e)
        {
            const int* r = buffer.data() + int64_t(i) * s.words;
            const int numNodes = s.kind == 2 ? 2 : s.kind == 3 ? 4 : 8;
            // Tested before they are used as indices. The file counts nodes from 1, so 0 is as
            // wrong as numnp + 1.
            for (int k = 0; k < numNodes; ++k)
                if (r[k] < 1 || r[k] > numnp)
                    return SetError(Where(method, __LINE__), kErrFileRead,
                                    "Node number %d outside 1..%d", r[k], numnp);
            starts[e] = int(stored);
            materials[e] = r[s.words - 1];
            // Place in the record of each node that is stored; only the six-node case changes it.
            int pick[8] = {0, 1, 2, 3, 4, 5, 6, 7};
            int n = numNodes;
            int type = s.kind == 2 ? 0 : s.kind == 3 ? 4 : 9;
            if (s.kind == 0)
            {
                // A solid with fewer corners is stored with eight nodes, some of them repeated.
                // Counting the distinct ones tells which shape it is; shells are not treated this
                // way and keep four nodes.
                int distinct = 0;
                for (int k = 0; k < 8; ++k)
                {
                    bool seen = false;
                    for (int j = 0; j < k && !seen; ++j)
                        seen = r[j] == r[k];
                    distinct += seen ? 0 : 1;
                }
                // Requires the first four nodes to differ, since both reduced shapes take these
                // four as they stand.
                bool firstFour = true;
                for (int k = 0; k < 4; ++k)
                    for (int j = 0; j < k; ++j)
                        firstFour = firstFour && r[j] != r[k];
                if (distinct == 4 && firstFour)
                {
                    // 1 2 3 4 4 4 4 4 becomes the four nodes 1 2 3 4. With the repeats in other
                    // places the solid keeps its eight nodes.
                    type = 7;
                    n = 4;
                }
                else if (distinct == 6 && firstFour && r[4] == r[5] && r[6] == r[7])
                {
                    type = 12;
                    n = 6;
                    // 1 2 3 4 5 5 6 6 keeps places 0 to 4 and then 6, which gives 1 2 3 4 5 6.
                    pick[5] = 6;
                }
            }
            types[e] = type;
            // Node numbers from 1 become indices from 0.
            for (int k = 0; k < n; ++k)
                conn[stored + k] = r[pick[k]] - 1;
            stored += n;
        }
    }
    elements->m_iConnectivityLength = int(stored);
    elements->m_iNodeRecordIndex = 0;
    return true;
}

// Delivers the node positions as the state stores them and marks the block as absolute. The
// difference from the initial geometry is formed in GetNodalResultData.
bool NGDynaAccess::GetDisplacementData(const XJFRResultRequest& query,
                                       XJFRDisplacementBlock* block)
{
    const char* method = "NGDynaAccess::GetDisplacementData";
    if (!block)
        return SetError(Where(method, __LINE__), kErrIllegalParameters);
    if (m_bGeometryOnly)
        return SetError(Where(method, __LINE__), kErrNoData);
    int head;
    int64_t G;
    if (!StateHead(query.m_iStateID, head, G, method, __LINE__))
        return false;
    const NGDynaStateInfo& state = m_states[size_t(query.m_iStateID)];
    NGDynaControlData c;
    if (!ReadControlData(head, c))
        return SetError(Where(method, __LINE__), kErrFileRead);
    // Without coordinates in the states the words there are other values.
    if (c.Get(NGDynaControlData::kIU) != 1)
        return SetError(Where(method, __LINE__), kErrNoData);
    const int ndim = c.Get(NGDynaControlData::kNDIM);
    const int numnp = c.Get(NGDynaControlData::kNUMNP);
    // The node count is held against the bytes of the family before memory is taken for it.
    if (Mul(Mul(ndim, numnp), m_iWordSize) > FamilyBytes())
        return SetError(Where(method, __LINE__), kErrFileRead);
    if (!block->Allocate(numnp))
        return SetError(Where(method, __LINE__), kErrAllocationFailed);
    // Positions follow the time, the globals and, when present, one temperature per node: NGLBV 6
    // and 100 nodes with temperatures give 107 words from the start of the state.
    const int64_t word = state.m_iWordOffset + c.Get(NGDynaControlData::kNGLBV) +
                         (c.Get(NGDynaControlData::kIT) == 1 ? int64_t(numnp) + 1 : 1);
    std::vector<float> values(size_t(ndim) * size_t(numnp));
    if (ReadFloatsAt(values.data(), int64_t(values.size()), word, state.m_iMember) !=
        int64_t(values.size()))
        return SetError(Where(method, __LINE__), kErrFileRead);
    for (int i = 0; i < numnp; ++i)
        for (int k = 0; k < 3; ++k)
            block->m_pfVectors[3 * size_t(i) + size_t(k)] =
                k < ndim ? values[size_t(ndim) * size_t(i) + size_t(k)] : 0.0f;
    block->m_bAbsolute = true;
    return true;
}

bool NGDynaAccess::GetNodalResultData(const XJFRResultRequest& query, XJFRResultBlock* block)
{
    const char* method = "NGDynaAccess::GetNodalResultData";
    if (!block)
        return SetError(Where(method, __LINE__), kErrIllegalParameters);
    if (m_bGeometryOnly)
        return SetError(Where(method, __LINE__), kErrNoData);
    int head;
    int64_t G;
    if (!StateHead(query.m_iStateID, head, G, method, __LINE__))
        return false;
    const NGDynaStateInfo& state = m_states[size_t(query.m_iStateID)];
    NGDynaControlData c;
    if (!ReadControlData(head, c))
        return SetError(Where(method, __LINE__), kErrFileRead);
    const int ndim = c.Get(NGDynaControlData::kNDIM);
    const int numnp = c.Get(NGDynaControlData::kNUMNP);
    // The flags are kept as 0 or 1 and multiplied into the offsets below, so that an absent block
    // takes no words.
    const int64_t it = Flag(c.Get(NGDynaControlData::kIT) == 1);
    const int64_t iu = Flag(c.Get(NGDynaControlData::kIU) == 1);
    const int64_t iv = Flag(c.Get(NGDynaControlData::kIV) == 1);
    const int64_t ia = Flag(c.Get(NGDynaControlData::kIA) == 1);
    const int64_t base = 1 + int64_t(c.Get(NGDynaControlData::kNGLBV));
    const int64_t vector = int64_t(ndim) * numnp;
    int64_t offset;
    int d = ndim;
    bool present;
    // The blocks follow each other as temperature, position, velocity, acceleration. With NGLBV 6,
    // 100 nodes in 3D and all four present they begin at words 7, 107, 407 and 707 of the state.
    switch (query.m_iResultID)
    {
    case kTemperature:
        offset = base;
        d = 1;
        present = it;
        break;
    case kDisplacement:
        offset = base + numnp * it;
        present = iu;
        break;
    case kVelocity:
        offset = base + numnp * it + vector * iu;
        present = iv;
        break;
    case kAcceleration:
        offset = base + numnp * it + vector * (iu + iv);
        present = ia;
        break;
    default:
        return SetError(Where(method, __LINE__), kErrNoData);
    }
    // A value the states do not hold is no data, not the words of another.
    if (!present)
        return SetError(Where(method, __LINE__), kErrNoData);
    // What is delivered per node, while d is what is stored: 3 and 2 for a vector in a 2D model,
    // whose third component is set to 0 below.
    const int components = GetResultComponents(query.m_iResultID);
    if (Mul(Mul(d, numnp), m_iWordSize) > FamilyBytes())
        return SetError(Where(method, __LINE__), kErrFileRead);
    if (!block->Allocate(numnp, components, false))
        return SetError(Where(method, __LINE__), kErrAllocationFailed);
    std::vector<float> values(size_t(d) * size_t(numnp));
    if (ReadFloatsAt(values.data(), int64_t(values.size()), state.m_iWordOffset + offset,
                     state.m_iMember) != int64_t(values.size()))
        return SetError(Where(method, __LINE__), kErrFileRead);
    // The state holds positions, so the coordinates of the geometry are read from the head and
    // taken off: a node at 1.0 that has moved to 1.5 gives 0.5.
    if (query.m_iResultID == kDisplacement)
    {
        std::vector<float> initial(values.size());
        if (ReadFloatsAt(initial.data(), int64_t(initial.size()), G, head) !=
            int64_t(initial.size()))
            return SetError(Where(method, __LINE__), kErrFileRead);
        for (size_t i = 0; i < values.size(); ++i)
            values[i] -= initial[i];
    }
    float* out = block->m_pfValues;
    for (int i = 0; i < numnp; ++i)
        for (int k = 0; k < components; ++k)
            out[size_t(components) * size_t(i) + size_t(k)] =
                k < d ? values[size_t(d) * size_t(i) + size_t(k)] : 0.0f;
    return true;
}

// Gives each element its values in the element order of GetGeometryData: solids, thick shells,
// beams, shells. Elements that do not carry the result keep what Allocate put there.
bool NGDynaAccess::GetElementResultData(const XJFRResultRequest& query, XJFRResultBlock* block)
{
    const char* method = "NGDynaAccess::GetElementResultData";
    if (!block)
        return SetError(Where(method, __LINE__), kErrIllegalParameters);
    if (m_bGeometryOnly)
        return SetError(Where(method, __LINE__), kErrNoData);
    int head;
    int64_t G;
    if (!StateHead(query.m_iStateID, head, G, method, __LINE__))
        return false;
    const NGDynaStateInfo& state = m_states[size_t(query.m_iStateID)];
    NGDynaControlData c;
    if (!ReadControlData(head, c))
        return SetError(Where(method, __LINE__), kErrFileRead);
    const int id = query.m_iResultID;
    const int section = query.m_iSectionID;
    if (GetResultLocation(id) != 2)
        return SetError(Where(method, __LINE__), kErrNoData);
    // Counted from the head of this state, not from the members that GetResultComponents uses.
    const int components = Components(id, c);
    const int nel8 = c.Get(NGDynaControlData::kNEL8);
    const int nelt = c.Get(NGDynaControlData::kNELT);
    const int nel2 = c.Get(NGDynaControlData::kNEL2);
    const int nel4 = c.Get(NGDynaControlData::kNEL4);
    const int64_t numElements = int64_t(nel8) + nelt + nel2 + nel4;
    if (components < 1)
        return SetError(Where(method, __LINE__), kErrNoData);
    // The values are floats: a result needs no more memory than a few
    // times the family it comes from.
    if (Mul(numElements, components) > Mul(4, FamilyBytes()))
        return SetError(Where(method, __LINE__), kErrFileRead);
    if (numElements > INT_MAX || !block->Allocate(int(numElements), components, true))
        return SetError(Where(method, __LINE__), kErrAllocationFailed);
    const int ws = m_iWordSize;
    float* out = block->m_pfValues;
    NGDynaCursor cursor(m_files, m_iFormat, m_bSwapped);
    // One short read and one move per element; no state is buffered whole.
    auto readBlock = [&](int64_t offset, int count, int recordWords, int64_t first,
                         const std::vector<int>* skip) -> bool
    {
        // offset leads to the value in the block's first record, recordWords is the step between
        // records, and first is the block's first element in the output.
        if (!cursor.OpenAt(state.m_iMember, Mul(state.m_iWordOffset + offset, ws)))
            return false;
        size_t nextSkip = 0;
        for (int i = 0; i < count; ++i)
        {
            // A rigid shell has a place in the output but no record in the state, so i moves on
            // and the stream stays. Only the next entry of the list is compared, which requires
            // ascending order.
            if (skip && nextSkip < skip->size() && (*skip)[nextSkip] == i)
            {
                ++nextSkip;
                continue;
            }
            float* dst = out + size_t(first + i) * size_t(components);
            if (cursor.ReadFloats(dst, components) != components)
                return false;
            // The step is a whole record, because the base is still at the start of the value just
            // read. There is no step after the last element, where the family may end and SeekTo
            // would fail.
            if (i + 1 < count && !cursor.SeekTo(int64_t(recordWords) * ws))
                return false;
        }
        return true;
    };
    // Each kind of element is read on its own, so a result carried by only one of them is still
    // delivered.
    if (HasSolidResult(c, id, section) &&
        !readBlock(GetSolidResultOffset(c, id, section), nel8, c.Get(NGDynaControlData::kNV3D),
                   0, nullptr))
        return SetError(Where(method, __LINE__), kErrFileRead);
    if (HasThickShellResult(c, id, section) &&
        !readBlock(GetThickShellResultOffset(c, id, section), nelt,
                   c.Get(NGDynaControlData::kNV3DT), nel8, nullptr))
        return SetError(Where(method, __LINE__), kErrFileRead);
    if (HasShellResult(c, id, section))
    {
        const std::vector<int>* rigid = m_files[size_t(head)].m_pRigidShells.get();
        // Beams have no values here but keep their places, so the shells start behind them in the
        // output.
        if (!readBlock(GetShellResultOffset(c, id, section), nel4, c.Get(NGDynaControlData::kNV2D),
                       int64_t(nel8) + nelt + nel2, rigid))
            return SetError(Where(method, __LINE__), kErrFileRead);
    }
    return true;
}
