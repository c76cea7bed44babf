#include "XJFortranFile.h"

#include <cerrno>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <vector>

#include <unistd.h>

XJFortranFile::XJFortranFile(const XJString& name)
    : XJBinaryFile(name, XJ_FILE_READ, false), m_bBinary(true), m_bRecordMarkers(false)
{
}

void XJFortranFile::Reset()
{
    XJBinaryFile::Reset();
    m_bBinary = false;
    m_bRecordMarkers = false;
}

bool XJFortranFile::ReadString(char* buffer, int size)
{
    if (!m_pFile || !buffer || size < 1)
        return false;
    if (std::fgets(buffer, size, m_pFile))
        return true;
    if (std::ferror(m_pFile))
        SetError(XJ_ERROR_LOCATION("XJFortranFile::ReadString()"), kErrFileRead);
    buffer[0] = '\0';
    return false;
}

bool XJFortranFile::ReadString(XJString& text, int size)
{
    if (size < 1)
        return false;
    // Lines of the post files are short: no allocation per line for them.
    char local[512];
    std::vector<char> heap;
    char* buffer = local;
    if (static_cast<size_t>(size) + 1 > sizeof local)
    {
        heap.assign(static_cast<size_t>(size) + 1, '\0');
        buffer = heap.data();
    }
    if (!ReadString(buffer, size))
        return false;
    text = buffer;
    return true;
}

namespace
{
// The stream as a source of characters for the number scanner.
struct XJFortranStdioSource
{
    FILE* fp;
    int Get() { return getc_unlocked(fp); }
    void Unget(int c)
    {
        if (c != EOF)
            ungetc(c, fp);
    }
};

// One number token in the manner of scanf's %d or %f: white space skipped, the
// longest run that can belong to the number taken, the character after it
// left in the source. Scanned here rather than with fscanf, which costs
// several times more per number on large formatted files; one scanner for
// the stream and the bulk window, so both read a file alike.
// Inlined into each caller, so that a source's cursor can live in a
// register for the whole token.
#if defined(__GNUC__)
#define XJ_FORTRAN_INLINE inline __attribute__((always_inline))
#else
#define XJ_FORTRAN_INLINE inline
#endif

// A real token that only strtof converts: "nan", "inf", "infinity" (any
// case) or a hexadecimal number, all of which %f reads too.
enum
{
    kXJFortranTokenNone = 0,
    kXJFortranTokenDecimal = 1,
    kXJFortranTokenStrtof = 2
};

// The rest of a word after its first letter, letter by letter in any case.
// As scanf: a letter that does not match is taken too, and the token fails.
template <class Source, class Take>
XJ_FORTRAN_INLINE bool XJFortranScanWord(Source& src, const char* rest, Take& take)
{
    for (; *rest; ++rest)
    {
        const int c = src.Get();
        if (c == EOF || (c | 0x20) != *rest)
            return false;
        take(c);
    }
    return true;
}

template <class Source>
XJ_FORTRAN_INLINE int XJFortranScanToken(Source& src, char* token, int capacity, bool real, int& kind)
{
    kind = kXJFortranTokenNone;
    int c;
    do
        c = src.Get();
    while (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f');
    int n = 0;
    bool digits = false, exponent = false, point = false, hex = false;
    auto take = [&](int ch) {
        if (n < capacity - 1)
            token[n++] = static_cast<char>(ch);
    };
    if (c == '+' || c == '-')
    {
        take(c);
        c = src.Get();
    }
    if (real && (c == 'n' || c == 'N'))
    {
        take(c);
        if (!XJFortranScanWord(src, "an", take))
            return 0;
        token[n] = '\0';
        kind = kXJFortranTokenStrtof;
        return n;
    }
    if (real && (c == 'i' || c == 'I'))
    {
        take(c);
        if (!XJFortranScanWord(src, "nf", take))
            return 0;
        const int next = src.Get();
        if (next == 'i' || next == 'I')
        {
            take(next);
            if (!XJFortranScanWord(src, "nity", take))
                return 0;
        }
        else
            src.Unget(next);
        token[n] = '\0';
        kind = kXJFortranTokenStrtof;
        return n;
    }
    if (real && c == '0')
    {
        take(c);
        c = src.Get();
        if (c == 'x' || c == 'X')
        {
            take(c);
            c = src.Get();
            hex = true;
        }
        else
            digits = true;
    }
    const int exponentLetter = hex ? 'p' : 'e';
    for (;; c = src.Get())
    {
        if ((c >= '0' && c <= '9') ||
            (hex && !exponent && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))))
            digits = true;
        else if (real && c == '.' && !point && !exponent)
            point = true;
        else if (real && (c | 0x20) == exponentLetter && digits && !exponent)
        {
            // An exponent needs a digit after its optional sign.
            const int next = src.Get();
            int sign = 0, after = next;
            if (next == '+' || next == '-')
            {
                sign = next;
                after = src.Get();
            }
            if (after >= '0' && after <= '9')
            {
                take(c);
                if (sign)
                    take(sign);
                exponent = true;
                c = after;
                take(c);
                continue;
            }
            // Only one character goes back: the exponent letter (and a
            // sign) stay read, as with scanf; a number that ends so is
            // malformed anyway.
            src.Unget(after);
            c = EOF;
            break;
        }
        else
            break;
        take(c);
    }
    src.Unget(c);
    token[n] = '\0';
    if (hex)
    {
        // "0x" alone is no number for scanf; "0x." still reads its 0.
        kind = n > 2 + (token[0] == '+' || token[0] == '-') ? kXJFortranTokenStrtof : kXJFortranTokenNone;
        return kind ? n : 0;
    }
    if (!digits)
        return 0;
    kind = kXJFortranTokenDecimal;
    return n;
}

// One number of type T (float or int) from the source, as scanf's %f or %d.
template <typename T, class Source> XJ_FORTRAN_INLINE bool XJFortranScanFrom(Source& src, T& value)
{
    const bool real = std::is_same<T, float>::value;
    char token[real ? 128 : 64];
    int kind = kXJFortranTokenNone;
    const int n = XJFortranScanToken(src, token, sizeof token, real, kind);
    if (n <= 0)
        return false;
    if constexpr (std::is_same<T, float>::value)
    {
        if (kind == kXJFortranTokenStrtof)
        {
            char* end = nullptr;
            const float v = std::strtof(token, &end);
            if (end == token)
                return false;
            value = v;
            return true;
        }
    }
    T v{};
    const char* first = token[0] == '+' ? token + 1 : token;
    if (std::from_chars(first, token + n, v).ec == std::errc())
        value = v;
    else if constexpr (std::is_same<T, float>::value)
        // Beyond the float range: what scanf gives, through strtof.
        value = std::strtof(token, nullptr);
    else
        // Out of range: the value scanf would give is not defined; keep a
        // saturated one.
        value = token[0] == '-' ? INT_MIN : INT_MAX;
    return true;
}
} // namespace

bool XJFortranFile::ScanFloat(float& value)
{
    if (!m_pFile)
        return false;
    XJFortranStdioSource src{m_pFile};
    if (XJFortranScanFrom(src, value))
        return true;
    if (std::ferror(m_pFile))
        SetError(XJ_ERROR_LOCATION("XJFortranFile::ScanFloat()"), kErrFileRead);
    return false;
}

bool XJFortranFile::ScanInt(int& value)
{
    if (!m_pFile)
        return false;
    XJFortranStdioSource src{m_pFile};
    if (XJFortranScanFrom(src, value))
        return true;
    if (std::ferror(m_pFile))
        SetError(XJ_ERROR_LOCATION("XJFortranFile::ScanInt()"), kErrFileRead);
    return false;
}

bool XJFortranFile::ReadFloats(float* values, int n)
{
    if (n <= 0)
        return true;
    if (m_bBinary)
        return Read(values, 4, static_cast<size_t>(n)) == static_cast<size_t>(n);
    for (int i = 0; i < n; ++i)
        if (!ScanFloat(values[i]))
            return false;
    return true;
}

bool XJFortranFile::ReadInts(int* values, int n)
{
    if (n <= 0)
        return true;
    if (m_bBinary)
        return Read(values, 4, static_cast<size_t>(n)) == static_cast<size_t>(n);
    for (int i = 0; i < n; ++i)
        if (!ScanInt(values[i]))
            return false;
    return true;
}

void XJFortranFile::SkipMarker()
{
    if (m_bRecordMarkers)
        Skip(4);
}

bool XJFortranFile::ReadFloatRecord(float* values, int n)
{
    SkipMarker();
    const bool ok = ReadFloats(values, n);
    SkipMarker();
    return ok;
}

bool XJFortranFile::ReadIntRecord(int* values, int n)
{
    SkipMarker();
    const bool ok = ReadInts(values, n);
    SkipMarker();
    return ok;
}

bool XJFortranFile::ReadInts2(int& a, int& b)
{
    int v[2];
    if (!ReadInts(v, 2))
        return false;
    a = v[0], b = v[1];
    return true;
}

bool XJFortranFile::ReadInts4(int& a, int& b, int& c, int& d)
{
    int v[4];
    if (!ReadInts(v, 4))
        return false;
    a = v[0], b = v[1], c = v[2], d = v[3];
    return true;
}

bool XJFortranFile::ReadInts6(int& a, int& b, int& c, int& d, int& e, int& f)
{
    int v[6];
    if (!ReadInts(v, 6))
        return false;
    a = v[0], b = v[1], c = v[2], d = v[3], e = v[4], f = v[5];
    return true;
}

bool XJFortranFile::ReadIntRecord2(int& a, int& b)
{
    SkipMarker();
    const bool ok = ReadInts2(a, b);
    SkipMarker();
    return ok;
}

bool XJFortranFile::ReadIntRecord4(int& a, int& b, int& c, int& d)
{
    SkipMarker();
    const bool ok = ReadInts4(a, b, c, d);
    SkipMarker();
    return ok;
}

bool XJFortranFile::ReadIntRecord6(int& a, int& b, int& c, int& d, int& e, int& f)
{
    SkipMarker();
    const bool ok = ReadInts6(a, b, c, d, e, f);
    SkipMarker();
    return ok;
}

bool XJFortranFile::ReadFloats2(float& a, float& b)
{
    float v[2];
    if (!ReadFloats(v, 2))
        return false;
    a = v[0], b = v[1];
    return true;
}

bool XJFortranFile::ReadFloats4(float& a, float& b, float& c, float& d)
{
    float v[4];
    if (!ReadFloats(v, 4))
        return false;
    a = v[0], b = v[1], c = v[2], d = v[3];
    return true;
}

bool XJFortranFile::ReadFloats6(float& a, float& b, float& c, float& d, float& e, float& f)
{
    float v[6];
    if (!ReadFloats(v, 6))
        return false;
    a = v[0], b = v[1], c = v[2], d = v[3], e = v[4], f = v[5];
    return true;
}

bool XJFortranFile::ReadFloatRecord2(float& a, float& b)
{
    SkipMarker();
    const bool ok = ReadFloats2(a, b);
    SkipMarker();
    return ok;
}

bool XJFortranFile::ReadFloatRecord4(float& a, float& b, float& c, float& d)
{
    SkipMarker();
    const bool ok = ReadFloats4(a, b, c, d);
    SkipMarker();
    return ok;
}

bool XJFortranFile::ReadFloatRecord6(float& a, float& b, float& c, float& d, float& e,
                                     float& f)
{
    SkipMarker();
    const bool ok = ReadFloats6(a, b, c, d, e, f);
    SkipMarker();
    return ok;
}

bool XJFortranFile::ReadPoint(float point[3], bool threeD)
{
    point[2] = 0.0f;
    return ReadFloats(point, threeD ? 3 : 2);
}

bool XJFortranFile::ReadPointRecord(float point[3], bool threeD)
{
    if (!m_bBinary)
        return ReadPoint(point, threeD);
    SkipMarker();
    const bool ok = ReadPoint(point, threeD);
    SkipMarker();
    return ok;
}

bool XJFortranFile::ReadIdAndPoint(int& id, float point[3], bool threeD)
{
    if (!ReadInts(&id, 1))
        return false;
    return ReadPoint(point, threeD);
}

bool XJFortranFile::ReadIdAndPointRecord(int& id, float point[3], bool threeD)
{
    SkipMarker();
    const bool ok = ReadIdAndPoint(id, point, threeD);
    SkipMarker();
    return ok;
}

int XJFortranFile::ReadChars(XJString& text, int n)
{
    text = "";
    if (n <= 0 || !m_pFile)
        return 0;
    std::vector<unsigned char> bytes(static_cast<size_t>(n) * 4);
    // Raw bytes: a character lives in the first byte of its word whatever the
    // byte order, so the swap of the base class must not touch them.
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), m_pFile);
    const int words = static_cast<int>(got / 4);
    std::vector<char> chars(static_cast<size_t>(words) + 1, '\0');
    for (int i = 0; i < words; ++i)
        chars[static_cast<size_t>(i)] = static_cast<char>(bytes[static_cast<size_t>(i) * 4]);
    text.Set(chars.data(), words);
    return words;
}

int XJFortranFile::ReadCharRecord(XJString& text, int n)
{
    SkipMarker();
    const int got = ReadChars(text, n);
    SkipMarker();
    return got;
}

bool XJFortranFile::Skip(int64_t n)
{
    if (n == 0)
        return true;
    if (!m_pFile)
        return false;
    return XJFileSkipStream(m_pFile, n);
}

bool XJFortranFile::SkipRecord(int64_t n)
{
    SkipMarker();
    const bool ok = Skip(n);
    SkipMarker();
    return ok;
}

bool XJFortranFile::AtEnd()
{
    if (!m_pFile)
        return true;
    const int c = std::fgetc(m_pFile);
    if (c == EOF)
        return true;
    std::ungetc(c, m_pFile);
    return false;
}

// ---------------------------------------------------------------------------
// The bulk window

namespace
{
const size_t kXJFortranWindowBody = size_t(1) << 18;
const size_t kXJFortranWindowFirstChunk = size_t(1) << 15;
} // namespace

XJFortranWindow::XJFortranWindow(XJFortranFile& file)
    : m_file(file), m_fp(file.GetFilePointer()), m_fd(-1), m_buffer(nullptr), m_body(nullptr),
      m_cur(nullptr), m_end(nullptr), m_endOffset(0), m_chunk(kXJFortranWindowFirstChunk), m_eof(true),
      m_open(false)
{
    if (!m_fp)
        return;
    const long at = std::ftell(m_fp);
    // The room before the body takes the rest of a run that a refill cuts,
    // so the body, where the kernel copies to, stays aligned.
    m_buffer = static_cast<unsigned char*>(std::aligned_alloc(64, kMaxTake + kXJFortranWindowBody));
    if (at < 0 || !m_buffer)
        return;
    m_body = m_buffer + kMaxTake;
    m_cur = m_end = m_body;
    m_endOffset = at;
    // A stream on a file is read at offsets, past its own buffer; any other
    // stream through standard I/O.
    m_fd = fileno(m_fp);
    if (m_fd >= 0 && lseek(m_fd, 0, SEEK_CUR) < 0)
        m_fd = -1;
    if (m_fd < 0 && std::fseek(m_fp, at, SEEK_SET) != 0)
        return;
    m_eof = false;
    m_open = true;
}

void XJFortranWindow::Finish()
{
    if (m_open)
    {
        const int64_t at = m_endOffset - static_cast<int64_t>(m_end - m_cur);
        std::fseek(m_fp, static_cast<long>(at), SEEK_SET);
        m_open = false;
    }
    std::free(m_buffer);
    m_buffer = m_body = m_cur = m_end = nullptr;
    m_eof = true;
}

bool XJFortranWindow::Fill(size_t need)
{
    size_t avail = static_cast<size_t>(m_end - m_cur);
    if (avail >= need)
        return true;
    if (m_eof || need > kMaxTake)
        return false;
    // avail < need <= kMaxTake: the rest fits before the body.
    unsigned char* at = m_body - avail;
    std::memmove(at, m_cur, avail);
    m_cur = at;
    m_end = m_body;
    // Small at first, so that a short run does not read far ahead.
    const size_t want = m_chunk;
    m_chunk = std::min(m_chunk * 2, kXJFortranWindowBody);
    size_t got = 0;
    while (got < need - avail)
    {
        ssize_t n;
        if (m_fd >= 0)
            n = pread(m_fd, m_body + got, want - got, static_cast<off_t>(m_endOffset + static_cast<int64_t>(got)));
        else
            n = static_cast<ssize_t>(std::fread(m_body + got, 1, want - got, m_fp));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            if (n < 0 || (m_fd < 0 && std::ferror(m_fp)))
                m_file.SetError(XJ_ERROR_LOCATION("XJFortranWindow::Fill()"), kErrFileRead,
                                nullptr);
            m_eof = true;
            break;
        }
        got += static_cast<size_t>(n);
    }
    m_end = m_body + got;
    m_endOffset += static_cast<int64_t>(got);
    return static_cast<size_t>(m_end - m_cur) >= need;
}

bool XJFortranWindow::Copy(void* dest, size_t n, size_t* copied)
{
    unsigned char* out = static_cast<unsigned char*>(dest);
    size_t done = std::min(n, static_cast<size_t>(m_end - m_cur));
    std::memcpy(out, m_cur, done);
    m_cur += done;
    if (m_open && !m_eof && m_fd >= 0 && n - done >= kXJFortranWindowBody)
    {
        // A long run goes straight into the destination, not through the
        // buffer; a short first read puts the rest at an aligned address.
        const size_t left = n - done;
        const size_t head = (64 - (reinterpret_cast<uintptr_t>(out + done) & 63)) & 63;
        size_t got = 0;
        while (got < left)
        {
            const size_t want = got < head ? head - got : left - got;
            const ssize_t r = pread(m_fd, out + done + got, want, static_cast<off_t>(m_endOffset + static_cast<int64_t>(got)));
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
            {
                if (r < 0)
                    m_file.SetError(XJ_ERROR_LOCATION("XJFortranWindow::Copy()"), kErrFileRead,
                                    nullptr);
                m_eof = true;
                break;
            }
            got += static_cast<size_t>(r);
        }
        m_endOffset += static_cast<int64_t>(got);
        m_cur = m_end = m_body;
        done += got;
    }
    while (done < n)
    {
        if (m_cur == m_end && !Fill(1))
            break;
        const size_t part = std::min(n - done, static_cast<size_t>(m_end - m_cur));
        std::memcpy(out + done, m_cur, part);
        m_cur += part;
        done += part;
    }
    if (copied)
        *copied = done;
    return done == n;
}

bool XJFortranWindow::Skip(int64_t n)
{
    if (n < 0)
        return false;
    const size_t avail = static_cast<size_t>(m_end - m_cur);
    if (static_cast<uint64_t>(n) <= avail)
    {
        m_cur += n;
        return true;
    }
    if (!m_open)
        return false;
    // Past the buffer: start again behind the gap. Like a seek, this does
    // not tell whether the file holds the bytes skipped.
    m_endOffset += n - static_cast<int64_t>(avail);
    m_cur = m_end = m_body;
    m_eof = false;
    return true;
}

namespace
{
// The cursor is a copy of the window's, so that it stays in a register
// while the token's characters are stored (a store of a char may alias
// anything in memory); it goes back to the window when the token ends.
class XJFortranWindowSource
{
  public:
    explicit XJFortranWindowSource(XJFortranWindow& window)
        : m_window(window), m_cur(window.Cursor()), m_end(window.Limit())
    {
    }
    ~XJFortranWindowSource() { m_window.Seek(m_cur); }
    XJFortranWindowSource(const XJFortranWindowSource&) = delete;
    XJFortranWindowSource& operator=(const XJFortranWindowSource&) = delete;
    int Get()
    {
        if (m_cur < m_end)
            return *m_cur++;
        m_window.Seek(m_cur);
        const int c = m_window.Get();
        m_cur = m_window.Cursor();
        m_end = m_window.Limit();
        return c;
    }
    void Unget(int c)
    {
        if (c != EOF)
            --m_cur;
    }

  private:
    XJFortranWindow& m_window;
    const unsigned char* m_cur;
    const unsigned char* m_end;
};
} // namespace

bool XJFortranWindow::ScanInt(int& value)
{
    XJFortranWindowSource src(*this);
    return XJFortranScanFrom(src, value);
}

bool XJFortranWindow::ScanFloat(float& value)
{
    XJFortranWindowSource src(*this);
    return XJFortranScanFrom(src, value);
}

bool XJFortranWindow::DropLine(int size)
{
    // As fgets into a buffer of size bytes: at most size - 1 characters,
    // up to and with the line feed.
    size_t left = size > 1 ? static_cast<size_t>(size - 1) : 0;
    bool any = false;
    while (left > 0)
    {
        if (m_cur == m_end && !Fill(1))
            return any;
        const size_t part = std::min(left, static_cast<size_t>(m_end - m_cur));
        const void* nl = std::memchr(m_cur, '\n', part);
        any = true;
        if (nl)
        {
            m_cur = static_cast<unsigned char*>(const_cast<void*>(nl)) + 1;
            return true;
        }
        m_cur += part;
        left -= part;
    }
    return true;
}
