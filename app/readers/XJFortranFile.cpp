#include "XJFortranFile.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <vector>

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
        SetError(XJ_ERROR_LOCATION("XJFortranFile::ReadString()"), 1105, "");
    buffer[0] = '\0';
    return false;
}

bool XJFortranFile::ReadString(XJString& text, int size)
{
    if (size < 1)
        return false;
    std::vector<char> buffer(static_cast<size_t>(size) + 1, '\0');
    if (!ReadString(buffer.data(), size))
        return false;
    text = buffer.data();
    return true;
}

namespace
{
// One number token in the manner of scanf's %d or %f: white space skipped, the
// longest run that can belong to the number taken, the character after it
// left in the stream. Scanned here rather than with fscanf, which costs
// several times more per number on large formatted files.
int XJFortranScanToken(FILE* fp, char* token, int capacity, bool real)
{
    int c;
    do
        c = getc_unlocked(fp);
    while (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f');
    int n = 0;
    bool digits = false, exponent = false, point = false;
    auto take = [&](int ch) {
        if (n < capacity - 1)
            token[n++] = static_cast<char>(ch);
    };
    if (c == '+' || c == '-')
    {
        take(c);
        c = getc_unlocked(fp);
    }
    for (;; c = getc_unlocked(fp))
    {
        if (c >= '0' && c <= '9')
            digits = true;
        else if (real && c == '.' && !point && !exponent)
            point = true;
        else if (real && (c == 'e' || c == 'E') && digits && !exponent)
        {
            // An exponent needs a digit after its optional sign.
            const int next = getc_unlocked(fp);
            int sign = 0, after = next;
            if (next == '+' || next == '-')
            {
                sign = next;
                after = getc_unlocked(fp);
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
            if (after != EOF)
                ungetc(after, fp);
            // The sign read past the exponent letter cannot go back as well;
            // a number that ends so is malformed anyway.
            break;
        }
        else
            break;
        take(c);
    }
    if (c != EOF && !(c == 'e' || c == 'E'))
        ungetc(c, fp);
    token[n] = '\0';
    return digits ? n : 0;
}
} // namespace

bool XJFortranFile::ScanFloat(float& value)
{
    if (!m_pFile)
        return false;
    char token[128];
    const int n = XJFortranScanToken(m_pFile, token, sizeof token, true);
    if (n > 0)
    {
        float v = 0.0f;
        const char* first = token[0] == '+' ? token + 1 : token;
        const auto r = std::from_chars(first, token + n, v);
        if (r.ec == std::errc())
        {
            value = v;
            return true;
        }
        // Beyond the float range: what scanf gives, through strtof.
        value = std::strtof(token, nullptr);
        return true;
    }
    if (std::ferror(m_pFile))
        SetError(XJ_ERROR_LOCATION("XJFortranFile::ScanFloat()"), 1105, "");
    return false;
}

bool XJFortranFile::ScanInt(int& value)
{
    if (!m_pFile)
        return false;
    char token[64];
    const int n = XJFortranScanToken(m_pFile, token, sizeof token, false);
    if (n > 0)
    {
        int v = 0;
        const char* first = token[0] == '+' ? token + 1 : token;
        const auto r = std::from_chars(first, token + n, v);
        if (r.ec == std::errc())
        {
            value = v;
            return true;
        }
        // Out of range: the value scanf would give is not defined; keep a
        // saturated one.
        value = token[0] == '-' ? INT_MIN : INT_MAX;
        return true;
    }
    if (std::ferror(m_pFile))
        SetError(XJ_ERROR_LOCATION("XJFortranFile::ScanInt()"), 1105, "");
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
