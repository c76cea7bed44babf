// Reading a string piece by piece: tokens, words, counts, and the texts of
// numbers. The readers move the token position forward only; none of them
// changes the text except LinesToCRLF.
#include "XJOString.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace XJStringTokensImpl
{
inline bool IsWordSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ',';
}

inline bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

inline bool IsSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool IsNumberChar(char c, bool allowD)
{
    return IsDigit(c) || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e' ||
           (allowD && (c == 'D' || c == 'd'));
}

// A double beyond the float range becomes an infinity of its sign rather
// than going through an undefined conversion.
inline float NarrowToFloat(double v)
{
    if (v > static_cast<double>(FLT_MAX))
        return HUGE_VALF;
    if (v < -static_cast<double>(FLT_MAX))
        return -HUGE_VALF;
    return static_cast<float>(v);
}

// strtod over the whole text; only white space may follow the number.
inline bool ConvertDouble(const char* text, double* value)
{
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    while (*end && IsSpace(*end))
        ++end;
    if (*end)
        return false;
    *value = v;
    return true;
}

// A position set from outside may be negative; reading starts at 0 then.
inline int ReadStart(int tokenPosition)
{
    return tokenPosition < 0 ? 0 : tokenPosition;
}

// Leading white space, a sign and the digits, as " %d " reads them; false
// where no number starts or it lies outside the range (a scanf conversion
// that does not fit is undefined, and files hand such numbers in). Past
// the 64-bit range the value is its nearest end, so that a caller's own
// range test still sees it outside.
inline bool ReadInteger(const char* text, long long lowest, long long highest, long long* value)
{
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text || v < lowest || v > highest ||
        (errno == ERANGE && (lowest != LLONG_MIN || highest != LLONG_MAX)))
        return false;
    *value = v;
    return true;
}

} // namespace XJStringTokensImpl

// ---------------------------------------------------------------------------
// Tokens

XJString XJString::GetNextToken(char delimiter, bool* found)
{
    if (found)
        *found = true;
    const int length = RefreshLength();
    const int start = XJStringTokensImpl::ReadStart(m_tokenPosition);
    if (!m_pBuffer || start >= length)
    {
        if (found)
            *found = false;
        return XJString();
    }
    const void* hit =
        std::memchr(m_pBuffer + start, delimiter, static_cast<size_t>(length - start));
    XJString token;
    if (hit)
    {
        const int end = static_cast<int>(static_cast<const char*>(hit) - m_pBuffer);
        token.Set(m_pBuffer + start, end - start);
        m_tokenPosition = end + 1;
    }
    else
    {
        token.Set(m_pBuffer + start, length - start);
        m_tokenPosition = length + 1;
        if (found)
            *found = false;
    }
    return token;
}

XJString XJString::GetFirstToken(char delimiter, bool* found)
{
    m_tokenPosition = 0;
    return GetNextToken(delimiter, found);
}

XJString XJString::GetNextToken(const XJString& delimiter, bool* found)
{
    if (found)
        *found = true;
    const int length = RefreshLength();
    const int start = XJStringTokensImpl::ReadStart(m_tokenPosition);
    if (!m_pBuffer || start >= length)
    {
        if (found)
            *found = false;
        return XJString();
    }
    const int delimiterLength = delimiter.GetLength();
    const int end = Find(delimiter, start, true, true);
    XJString token;
    if (end >= 0)
    {
        token.Set(m_pBuffer + start, end - start);
        m_tokenPosition = end + delimiterLength;
    }
    else
    {
        token.Set(m_pBuffer + start, length - start);
        m_tokenPosition = length + delimiterLength;
        if (found)
            *found = false;
    }
    return token;
}

XJString XJString::GetFirstToken(const XJString& delimiter, bool* found)
{
    m_tokenPosition = 0;
    return GetNextToken(delimiter, found);
}

XJString XJString::GetNextQuotedToken(char delimiter, char openQuote, char closeQuote, bool* found)
{
    if (found)
        *found = true;
    const int length = RefreshLength();
    const int start = XJStringTokensImpl::ReadStart(m_tokenPosition);
    if (!m_pBuffer || start >= length)
    {
        if (found)
            *found = false;
        return XJString();
    }
    bool inQuotes = false;
    int end = -1;
    for (int i = start; i < length; ++i)
    {
        const char c = m_pBuffer[i];
        if (!inQuotes)
        {
            if (c == openQuote)
                inQuotes = true;
            else if (c == delimiter)
            {
                end = i;
                break;
            }
        }
        else if (c == closeQuote)
        {
            inQuotes = false;
            if (c == delimiter)
            {
                end = i;
                break;
            }
        }
    }
    XJString token;
    if (end >= 0)
    {
        token.Set(m_pBuffer + start, end - start);
        m_tokenPosition = end + 1;
    }
    else
    {
        token.Set(m_pBuffer + start, length - start);
        m_tokenPosition = length + 1;
        if (found)
            *found = false;
    }
    return token;
}

XJString XJString::GetFirstQuotedToken(char delimiter, char openQuote, char closeQuote, bool* found)
{
    m_tokenPosition = 0;
    return GetNextQuotedToken(delimiter, openQuote, closeQuote, found);
}

int XJString::CountQuotedItems(char delimiter, char openQuote, char closeQuote) const
{
    const int length = GetLength();
    int count = 1;
    bool inQuotes = false;
    bool previousWasDelimiter = false;
    int lastDelimiter = -1;
    for (int i = 0; i < length; ++i)
    {
        const char c = m_pBuffer[i];
        bool isDelimiter = false;
        if (!inQuotes)
        {
            if (c == openQuote)
                inQuotes = true;
            else if (c == delimiter)
            {
                isDelimiter = true;
                lastDelimiter = i;
                if (!previousWasDelimiter)
                    ++count;
            }
        }
        else if (c == closeQuote)
        {
            inQuotes = false;
        }
        previousWasDelimiter = isDelimiter;
    }
    if (!inQuotes && lastDelimiter >= 0)
    {
        // Nothing but line ends and the like behind the last delimiter: no
        // item follows it.
        bool onlyControl = true;
        for (int i = lastDelimiter + 1; i < length && onlyControl; ++i)
            onlyControl = std::iscntrl(static_cast<unsigned char>(m_pBuffer[i])) != 0;
        if (onlyControl)
            --count;
    }
    return count;
}

// ---------------------------------------------------------------------------
// Words and counts

XJString XJString::GetNextWord()
{
    const int length = RefreshLength();
    int p = XJStringTokensImpl::ReadStart(m_tokenPosition);
    while (p < length && (m_pBuffer[p] == ' ' || m_pBuffer[p] == '\t'))
        ++p;
    if (p > m_tokenPosition)
        m_tokenPosition = p;
    if (p >= length)
        return XJString("");
    int end = p;
    while (end < length && !XJStringTokensImpl::IsWordSeparator(m_pBuffer[end]))
        ++end;
    m_tokenPosition = end + 1;
    int n = end - p;
    // Lines read from files keep their CR LF; a word never does.
    if (n > 0 && XJStringTokensImpl::IsLineEnd(m_pBuffer[p + n - 1]))
    {
        --n;
        if (n >= 2 && XJStringTokensImpl::IsLineEnd(m_pBuffer[p + n - 1]))
            --n;
    }
    XJString word;
    word.Set(m_pBuffer + p, n);
    return word;
}

XJString XJString::GetFirstWord()
{
    m_tokenPosition = 0;
    return GetNextWord();
}

XJString XJString::GetWordAt(int n)
{
    XJString word = GetFirstWord();
    for (int i = 0; i < n && !word.IsEmpty(); ++i)
        word = GetNextWord();
    return word;
}

XJString XJString::GetRemainder() const
{
    const int length = GetLength();
    const int start = XJStringTokensImpl::ReadStart(m_tokenPosition);
    XJString rest("");
    if (start < length)
        rest.Set(m_pBuffer + start, length - start);
    return rest;
}

int XJString::CountItems() const
{
    const int length = GetLength();
    int count = 0;
    char previous = ' ';
    for (int i = 0; i < length; ++i)
    {
        const char c = m_pBuffer[i];
        if (XJStringTokensImpl::IsWordSeparator(previous) && c != ' ' && c != '\t' &&
            !XJStringTokensImpl::IsLineEnd(c))
            ++count;
        previous = c;
    }
    return count;
}

int XJString::CountLines() const
{
    const int length = GetLength();
    if (length == 0)
        return 0;
    int lines = 1;
    for (int i = 0; i < length; ++i)
        lines += m_pBuffer[i] == '\n';
    if (m_pBuffer[length - 1] == '\n')
        --lines;
    return lines;
}

void XJString::LinesToCRLF()
{
    if (IsEmpty())
        return;
    const int length = RefreshLength();
    const int lines = CountLines();
    int lineFeeds = 0;
    for (int i = 0; i < length; ++i)
        lineFeeds += m_pBuffer[i] == '\n';

    // Reserved once so every append below is an in-place copy.
    static const XJString crlf("\r\n");
    XJString result;
    result.SetCapacity(length - lineFeeds + 2 * lines + 1);
    XJString line = GetFirstToken('\n');
    while (!line.IsNull())
    {
        result += line;
        result += crlf;
        line = GetNextToken('\n');
    }
    *this = result;
}

// ---------------------------------------------------------------------------
// Number texts

bool XJString::IsNumeric(bool allowD) const
{
    const int length = GetLength();
    if (length == 0)
        return false;
    int first = 0;
    while (first < length && XJStringTokensImpl::IsSpace(m_pBuffer[first]))
        ++first;
    int last = length - 1;
    while (last >= first && XJStringTokensImpl::IsSpace(m_pBuffer[last]))
        --last;
    for (int i = first; i <= last; ++i)
    {
        if (!XJStringTokensImpl::IsNumberChar(m_pBuffer[i], allowD))
            return false;
    }
    return true;
}

int XJString::ToInt(int defaultValue) const
{
    long long value = 0;
    if (IsEmpty() || !XJStringTokensImpl::ReadInteger(m_pBuffer, INT_MIN, INT_MAX, &value))
        return defaultValue;
    return int(value);
}

long long XJString::ToInt64(long long defaultValue) const
{
    long long value = 0;
    if (IsEmpty() || !XJStringTokensImpl::ReadInteger(m_pBuffer, LLONG_MIN, LLONG_MAX, &value))
        return defaultValue;
    return value;
}

float XJString::ToFloat(float defaultValue) const
{
    if (IsEmpty())
        return defaultValue;
    double value = 0.0;
    if (!XJStringTokensImpl::ConvertDouble(m_pBuffer, &value))
        return defaultValue;
    return XJStringTokensImpl::NarrowToFloat(value);
}

double XJString::ToDouble(double defaultValue) const
{
    if (IsEmpty())
        return defaultValue;
    double value = 0.0;
    return XJStringTokensImpl::ConvertDouble(m_pBuffer, &value) ? value : defaultValue;
}

int XJString::ToBool(int defaultValue) const
{
    if (IsBlank())
        return -1;
    switch (m_pBuffer[0])
    {
    case '0':
    case 'F':
    case 'N':
    case 'f':
    case 'n':
        return 0;
    case '1':
    case 'T':
    case 'Y':
    case 't':
    case 'y':
        return 1;
    default:
        return defaultValue;
    }
}

int XJString::FindNumberStart() const
{
    const int length = GetLength();
    for (int i = 0; i < length; ++i)
    {
        if (!XJStringTokensImpl::IsDigit(m_pBuffer[i]))
            continue;
        if (i > 0 && (m_pBuffer[i - 1] == '+' || m_pBuffer[i - 1] == '-'))
            return i - 1;
        return i;
    }
    return -1;
}

float XJString::FindFloat(int start) const
{
    const int length = GetLength();
    int digit = start < 0 ? 0 : start;
    while (digit < length && !XJStringTokensImpl::IsDigit(m_pBuffer[digit]))
        ++digit;
    if (digit >= length)
        return FLT_MAX;
    int first = digit;
    if (digit > 0 && (m_pBuffer[digit - 1] == '+' || m_pBuffer[digit - 1] == '-'))
        first = digit - 1;
    int end = digit;
    while (end < length)
    {
        const char c = m_pBuffer[end];
        if (XJStringTokensImpl::IsDigit(c) || c == '.' || c == 'E' || c == 'e')
            ++end;
        else if ((c == '+' || c == '-') && (m_pBuffer[end - 1] == 'E' || m_pBuffer[end - 1] == 'e'))
            ++end;
        else
            break;
    }
    XJString number;
    number.Set(m_pBuffer + first, end - first);
    return number.ToFloat(FLT_MAX);
}

int XJString::CountIntegerWords()
{
    int count = 0;
    for (XJString word = GetFirstWord(); !word.IsEmpty(); word = GetNextWord())
    {
        if (word.Find('.') < 0 && word.IsNumeric(false))
            ++count;
    }
    return count;
}

int XJString::CountRealWords()
{
    int count = 0;
    for (XJString word = GetFirstWord(); !word.IsEmpty(); word = GetNextWord())
    {
        if (word.Find('.') >= 0 && word.IsNumeric(true))
            ++count;
    }
    return count;
}

// ---------------------------------------------------------------------------
// scanf readers

bool XJReadInt(const XJString& text, int* value)
{
    long long v = 0;
    if (!value || text.IsBlank() || !XJStringTokensImpl::ReadInteger(~text, INT_MIN, INT_MAX, &v))
        return false;
    *value = int(v);
    return true;
}

bool XJReadFloat(const XJString& text, float* value)
{
    float v = 0.0f;
    if (!value || text.IsBlank() || std::sscanf(~text, "%f", &v) != 1)
        return false;
    *value = v;
    return true;
}

bool XJReadDouble(const XJString& text, double* value)
{
    double v = 0.0;
    if (!value || text.IsBlank() || std::sscanf(~text, "%lf", &v) != 1)
        return false;
    *value = v;
    return true;
}

bool XJReadVector(const XJString& text, float* x, float* y, float* z, bool commaSeparated)
{
    if (!x || !y || !z || text.IsBlank())
        return false;
    float v[3];
    const char* pattern = commaSeparated ? " %f , %f , %f " : " %f %f %f ";
    if (std::sscanf(~text, pattern, &v[0], &v[1], &v[2]) != 3)
        return false;
    *x = v[0];
    *y = v[1];
    *z = v[2];
    return true;
}

bool XJReadVectorD(const XJString& text, double* x, double* y, double* z, bool commaSeparated)
{
    if (!x || !y || !z || text.IsBlank())
        return false;
    double v[3];
    const char* pattern = commaSeparated ? " %lf , %lf , %lf " : " %lf %lf %lf ";
    if (std::sscanf(~text, pattern, &v[0], &v[1], &v[2]) != 3)
        return false;
    *x = v[0];
    *y = v[1];
    *z = v[2];
    return true;
}

bool XJReadColor(const XJString& text, unsigned char* red, unsigned char* green,
                 unsigned char* blue, bool commaSeparated, bool allowClamp)
{
    if (!red || !green || !blue || text.IsBlank())
        return false;
    int v[3];
    const char* pattern = commaSeparated ? " %d , %d , %d " : " %d %d %d ";
    if (std::sscanf(~text, pattern, &v[0], &v[1], &v[2]) != 3)
        return false;
    bool clamped = false;
    for (int& channel : v)
    {
        if (channel < 0)
        {
            channel = 0;
            clamped = true;
        }
        else if (channel > 255)
        {
            channel = 255;
            clamped = true;
        }
    }
    if (clamped && !allowClamp)
        return false;
    *red = static_cast<unsigned char>(v[0]);
    *green = static_cast<unsigned char>(v[1]);
    *blue = static_cast<unsigned char>(v[2]);
    return true;
}

// ---------------------------------------------------------------------------
// Character buffers

char* XJStrCopyCat(char* target, const char* first, const char* second, int size, bool copyFirst)
{
    if (!target)
        return nullptr;
    if (size <= 0)
        return target;
    const size_t limit = static_cast<size_t>(size) - 1;
    size_t length = 0;
    if (copyFirst && first)
    {
        length = strnlen(first, limit);
        std::memmove(target, first, length);
    }
    else
    {
        // The target's own text may not be terminated within the buffer.
        length = strnlen(target, limit);
        if (first)
        {
            const size_t added = strnlen(first, limit - length);
            std::memmove(target + length, first, added);
            length += added;
        }
    }
    if (second)
    {
        const size_t added = strnlen(second, limit - length);
        std::memmove(target + length, second, added);
        length += added;
    }
    target[length] = '\0';
    target[limit] = '\0';
    return target;
}

void XJCutAtNewline(char* text)
{
    if (!text)
        return;
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length; ++i)
    {
        if (text[i] == '\n')
            text[i] = '\0';
    }
}
