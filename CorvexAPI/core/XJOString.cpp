/*
 * Implements a growable, NUL-terminated string that owns at most one heap buffer. m_capacity
 * counts the buffer's bytes including the terminator, and m_length caches the text length, with a
 * negative value meaning it has to be counted again. Set and the methods that resize the text fill
 * a new buffer before they free the old one, so arguments may point into the text being changed.
 * The + operators all meet in Concat, and += takes over the buffer of such a sum through
 * TakeBuffer unless reserved room lets it append in place. A null buffer is a state of its own:
 * equality and Compare tell it from "", while < and > rank the two alike.
 */
#include "XJOString.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "XJOAllocation.h"

namespace XJStringImpl
{
// Every buffer of the class comes from here: never throws, and a refusal is
// counted for the callers that must tell a short text from a whole one.
char* NewBuffer(size_t size)
{
    // The bytes come back uninitialised, so the caller has to write both text and terminator, and
    // the buffer must later be released with delete[].
    char* buffer = new (std::nothrow) char[size];
    if (!buffer)
        XJNoteAllocationFailure();
    return buffer;
}

// Formatting of the number operands of + and +=; no operand needs more
// (the widest is "%f" of DBL_MAX, about 320 characters).
const int kOperandSize = 512;
// Stack buffer of one formatting call; longer results move to the heap.
const int kFormatStackSize = 4016;

// The four characters IsBlank accepts. Vertical tab and form feed are not among them, although
// IsTrimmable strips those as well through isspace.
inline bool IsBlankChar(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// toupper is only defined for EOF and values an unsigned char can hold, and a plain char with the
// high bit set may be negative, hence the cast. The result stays an int, so byte 0xE9 takes part
// in comparisons as a positive number.
inline int Upper(char c)
{
    return std::toupper(static_cast<unsigned char>(c));
}

inline int Lower(char c)
{
    return std::tolower(static_cast<unsigned char>(c));
}

// White space, or control characters too; a byte with the high bit set never
// trims.
inline bool IsTrimmable(char c, bool alsoControl)
{
    if (c < 0)
        return false;
    const unsigned char u = static_cast<unsigned char>(c);
    return std::isspace(u) || (alsoControl && std::iscntrl(u));
}

// The case-sensitive branch does not stop at a terminator, so the caller must make sure that
// whatLength characters remain at text. Find does so by not trying a position beyond length -
// whatLength.
inline bool MatchAt(const char* text, const char* what, int whatLength, bool caseSensitive)
{
    if (caseSensitive)
        return std::memcmp(text, what, static_cast<size_t>(whatLength)) == 0;
    for (int i = 0; i < whatLength; ++i)
    {
        if (Upper(text[i]) != Upper(what[i]))
            return false;
    }
    return true;
}

int FormatOperand(char (&buffer)[kOperandSize], const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// Returns the number of characters really in the buffer. vsnprintf reports the length it wanted to
// write, which can exceed the buffer, so the result is measured with strlen instead.
int FormatOperand(char (&buffer)[kOperandSize], const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (n < 0)
    {
        buffer[0] = '\0';
        return 0;
    }
    // "%c" of a NUL writes a terminator: the text ends there.
    return static_cast<int>(std::strlen(buffer));
}
} // namespace XJStringImpl

// ---------------------------------------------------------------------------
// Construction and assignment

XJString::XJString(const char* text)
    : m_pBuffer(nullptr), m_length(0), m_capacity(0), m_tokenPosition(0)
{
    // Set frees the current m_pBuffer, so the members must already be null and zero at this point.
    Set(text);
}

// A null source gives a null copy rather than an empty one. The token position is not copied but
// starts at 0.
XJString::XJString(const XJString& other)
    : m_pBuffer(nullptr), m_length(0), m_capacity(0), m_tokenPosition(0)
{
    if (other.m_pBuffer)
        Set(other.m_pBuffer, other.GetLength());
}

XJString::~XJString()
{
    delete[] m_pBuffer;
}

// Replaces the text by a copy. Null text drops the buffer, a negative count copies up to the
// terminator, and any other count is an upper limit. The capacity follows count even when the text
// ends earlier: "ab\0cd" with count 5 copies 2 characters, giving length 2 and capacity 6. If the
// allocation fails, the old text stays as it was.
void XJString::Set(const char* text, int count)
{
    if (!text)
    {
        delete[] m_pBuffer;
        m_pBuffer = nullptr;
        m_length = 0;
        m_capacity = 0;
        return;
    }
    size_t size;
    size_t copied;
    if (count < 0)
    {
        copied = std::strlen(text);
        size = copied;
    }
    else
    {
        // Never read past a terminator that comes before count.
        size = static_cast<size_t>(count);
        copied = strnlen(text, size);
    }
    char* buffer = XJStringImpl::NewBuffer(size + 1);
    if (!buffer)
        return;
    std::memcpy(buffer, text, copied);
    buffer[copied] = '\0';
    // Freed only now: text may point into the old buffer.
    delete[] m_pBuffer;
    m_pBuffer = buffer;
    m_capacity = static_cast<int>(size + 1);
    m_length = static_cast<int>(copied);
}

// Assigning a string to itself works because Set copies the text before it frees the old buffer. A
// null source makes this string null too, and the token position restarts for the new text.
XJString& XJString::operator=(const XJString& other)
{
    if (other.m_pBuffer)
        Set(other.m_pBuffer, other.GetLength());
    else
        Set(nullptr);
    m_tokenPosition = 0;
    return *this;
}

XJString& XJString::operator=(const char* text)
{
    Set(text);
    m_tokenPosition = 0;
    return *this;
}

// Moves the buffer over without copying and leaves the source null, so that its destructor frees
// nothing. Without the self test the string would delete its own text and then lose the pointer.
void XJString::TakeBuffer(XJString& from)
{
    if (&from == this)
        return;
    delete[] m_pBuffer;
    m_pBuffer = from.m_pBuffer;
    m_length = from.m_length;
    m_capacity = from.m_capacity;
    from.m_pBuffer = nullptr;
    from.m_length = 0;
    from.m_capacity = 0;
}

// ---------------------------------------------------------------------------
// Formatting

void XJString::SetFormatV(const char* format, va_list args)
{
    if (!format)
    {
        Set(nullptr);
        return;
    }
    char stackBuffer[XJStringImpl::kFormatStackSize];
    va_list again;
    // The first vsnprintf uses args up, so a second pass over the same arguments needs its own
    // copy. Every way out below has to end that copy with va_end.
    va_copy(again, args);
    const int n = std::vsnprintf(stackBuffer, sizeof(stackBuffer), format, args);
    if (n < 0)
    {
        va_end(again);
        Set("");
        return;
    }
    // n does not count the terminator: a result of 4015 characters still fits the 4016 bytes, one
    // of 4016 goes to the heap.
    if (n < XJStringImpl::kFormatStackSize)
    {
        va_end(again);
        Set(stackBuffer, n);
        return;
    }
    // Too long for the stack buffer: format once more into an exact heap
    // buffer rather than cutting the text.
    char* buffer = XJStringImpl::NewBuffer(static_cast<size_t>(n) + 1);
    if (!buffer)
    {
        va_end(again);
        return;
    }
    std::vsnprintf(buffer, static_cast<size_t>(n) + 1, format, again);
    va_end(again);
    // Freed after the formatting, since a %s argument may be this string's own text.
    delete[] m_pBuffer;
    m_pBuffer = buffer;
    m_capacity = n + 1;
    // Counted rather than taken from n, because a "%c" of NUL can end the text early.
    m_length = static_cast<int>(std::strlen(buffer));
}

void XJString::SetFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    SetFormatV(format, args);
    va_end(args);
}

XJString XJString::FormatV(const char* format, va_list args)
{
    XJString result;
    result.SetFormatV(format, args);
    return result;
}

XJString XJString::Format(const char* format, ...)
{
    XJString result;
    va_list args;
    va_start(args, format);
    result.SetFormatV(format, args);
    va_end(args);
    return result;
}

XJString XJString::FromInt(int value)
{
    return Format("%d", value);
}

XJString XJString::FromUnsigned(unsigned int value)
{
    return Format("%u", value);
}

// "%g" keeps six significant digits and drops trailing zeros: 0.5 gives "0.5", and 1234567 gives
// "1.23457e+06".
XJString XJString::FromFloat(float value)
{
    return Format("%g", static_cast<double>(value));
}

// ---------------------------------------------------------------------------
// Concatenation

XJString XJString::Concat(const char* a, int lengthA, const char* b, int lengthB)
{
    // Joins two pieces whose lengths the caller has already measured; a null piece must come with
    // length 0. Two null pieces give a null string, but null and "" give "". The buffer fits
    // exactly, so the result carries no spare room for later appends.
    XJString result;
    if (!a && !b)
        return result;
    const size_t size = static_cast<size_t>(lengthA) + static_cast<size_t>(lengthB);
    result.m_pBuffer = XJStringImpl::NewBuffer(size + 1);
    if (!result.m_pBuffer)
        return result;
    if (lengthA > 0)
        std::memcpy(result.m_pBuffer, a, static_cast<size_t>(lengthA));
    if (lengthB > 0)
        std::memcpy(result.m_pBuffer + lengthA, b, static_cast<size_t>(lengthB));
    result.m_pBuffer[size] = '\0';
    result.m_length = static_cast<int>(size);
    result.m_capacity = static_cast<int>(size + 1);
    return result;
}

XJString XJString::operator+(const XJString& other) const
{
    return Concat(m_pBuffer, GetLength(), other.m_pBuffer, other.GetLength());
}

XJString XJString::operator+(const char* text) const
{
    return Concat(m_pBuffer, GetLength(), text, text ? static_cast<int>(std::strlen(text)) : 0);
}

// Going through FormatOperand makes a NUL add nothing, as the formatted operand then has length 0.
XJString XJString::operator+(char c) const
{
    char text[XJStringImpl::kOperandSize];
    const int n = XJStringImpl::FormatOperand(text, "%c", c);
    return Concat(m_pBuffer, GetLength(), text, n);
}

XJString XJString::operator+(int value) const
{
    char text[XJStringImpl::kOperandSize];
    const int n = XJStringImpl::FormatOperand(text, "%d", value);
    return Concat(m_pBuffer, GetLength(), text, n);
}

XJString XJString::operator+(unsigned int value) const
{
    char text[XJStringImpl::kOperandSize];
    const int n = XJStringImpl::FormatOperand(text, "%u", value);
    return Concat(m_pBuffer, GetLength(), text, n);
}

XJString XJString::operator+(short value) const
{
    char text[XJStringImpl::kOperandSize];
    const int n = XJStringImpl::FormatOperand(text, "%i", value);
    return Concat(m_pBuffer, GetLength(), text, n);
}

// The words carry a blank on both sides, so text that already ends in a blank gets two: "Test " +
// true is "Test  TRUE ".
XJString XJString::operator+(bool value) const
{
    const char* text = value ? " TRUE " : " FALSE ";
    return Concat(m_pBuffer, GetLength(), text, static_cast<int>(std::strlen(text)));
}

XJString XJString::operator+(float value) const
{
    char text[XJStringImpl::kOperandSize];
    const int n = XJStringImpl::FormatOperand(text, "%g", static_cast<double>(value));
    return Concat(m_pBuffer, GetLength(), text, n);
}

// Uses "%f", six decimals and no exponent, where the float overload uses "%g". The value 1e-7
// therefore appends "0.000000" as a double and "1e-07" as a float.
XJString XJString::operator+(double value) const
{
    char text[XJStringImpl::kOperandSize];
    const int n = XJStringImpl::FormatOperand(text, "%f", value);
    return Concat(m_pBuffer, GetLength(), text, n);
}

// Appends in place when the length is known and the capacity suffices, otherwise builds the sum in
// a new buffer. With capacity 8, "Test" takes "123" in place because 4 + 3 < 8; with capacity 7 it
// does not, as the terminator would have no byte. The new buffer is an exact fit, so room reserved
// earlier is gone after a rebuild.
XJString& XJString::operator+=(const XJString& other)
{
    if (m_length >= 0)
    {
        if (other.IsEmpty())
            return *this;
        const int otherLength = other.GetLength();
        // Room reserved with SetCapacity: append without reallocating; the
        // terminator needs the last byte.
        if (m_pBuffer && m_length + otherLength < m_capacity)
        {
            // other may be this very string: its length was read before m_length changes, and the
            // old terminator is overwritten only by the copied text.
            std::memmove(m_pBuffer + m_length, other.m_pBuffer, static_cast<size_t>(otherLength));
            m_length += otherLength;
            m_pBuffer[m_length] = '\0';
            return *this;
        }
    }
    XJString result = *this + other;
    TakeBuffer(result);
    return *this;
}

// Like the overloads below, this one builds the whole sum first and takes its buffer over, so
// reserved capacity is not used here. text may point into this string, because the old buffer
// lives until the sum is finished.
XJString& XJString::operator+=(const char* text)
{
    XJString result = *this + text;
    TakeBuffer(result);
    return *this;
}

XJString& XJString::operator+=(char c)
{
    XJString result = *this + c;
    TakeBuffer(result);
    return *this;
}

XJString& XJString::operator+=(int value)
{
    XJString result = *this + value;
    TakeBuffer(result);
    return *this;
}

XJString& XJString::operator+=(unsigned int value)
{
    XJString result = *this + value;
    TakeBuffer(result);
    return *this;
}

XJString& XJString::operator+=(short value)
{
    XJString result = *this + value;
    TakeBuffer(result);
    return *this;
}

XJString& XJString::operator+=(bool value)
{
    XJString result = *this + value;
    TakeBuffer(result);
    return *this;
}

XJString& XJString::operator+=(float value)
{
    XJString result = *this + value;
    TakeBuffer(result);
    return *this;
}

XJString& XJString::operator+=(double value)
{
    XJString result = *this + value;
    TakeBuffer(result);
    return *this;
}

// ---------------------------------------------------------------------------
// Access and state

bool XJString::IsBlank() const
{
    // Null and empty text count as blank, since the loop then finds nothing to object to.
    const int length = GetLength();
    for (int i = 0; i < length; ++i)
    {
        if (!XJStringImpl::IsBlankChar(m_pBuffer[i]))
            return false;
    }
    return true;
}

bool XJString::CopyTo(char* target, int n) const
{
    // A negative count would put the terminator in front of the target.
    if (!target || n < 0)
        return false;
    // target must have room for n + 1 bytes. The part behind the text is zero-filled: "abc" with n
    // = 5 writes three characters, two zeros and the final terminator. Longer text is cut to n
    // characters, and that still returns true.
    const char* text = m_pBuffer ? m_pBuffer : "";
    const size_t copied = strnlen(text, static_cast<size_t>(n));
    std::memcpy(target, text, copied);
    std::memset(target + copied, 0, static_cast<size_t>(n) - copied);
    target[n] = '\0';
    return true;
}

// ---------------------------------------------------------------------------
// Comparison

int XJString::Compare(const XJString& other, int count) const
{
    // A null string ranks before any string with a buffer, even before "", and two null strings
    // are equal. These cases come first because strcmp must not be given null.
    if (!m_pBuffer)
        return other.m_pBuffer ? -1 : 0;
    if (!other.m_pBuffer)
        return 1;
    int r;
    if (count == -1)
        r = std::strcmp(m_pBuffer, other.m_pBuffer);
    else if (count < 0)
        r = std::strcmp(m_pBuffer, other.m_pBuffer);
    else
        r = std::strncmp(m_pBuffer, other.m_pBuffer, static_cast<size_t>(count));
    // strcmp promises only the sign of its result; callers get exactly -1, 0 or 1, which the
    // self-test compares against.
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Same null rules as Compare. A count of -1 compares to the end of the text, while zero and other
// negative counts report equality for two strings that have buffers. The loop needs no length
// because it returns as soon as either text ends, and the shorter text ranks first.
int XJString::CompareNoCase(const XJString& other, int count) const
{
    if (!m_pBuffer)
        return other.m_pBuffer ? -1 : 0;
    if (!other.m_pBuffer)
        return 1;
    if (count != -1 && count <= 0)
        return 0;
    const char* a = m_pBuffer;
    const char* b = other.m_pBuffer;
    for (int i = 0; count == -1 || i < count; ++i)
    {
        if (a[i] == '\0' && b[i] == '\0')
            return 0;
        if (a[i] == '\0')
            return -1;
        if (b[i] == '\0')
            return 1;
        const int ua = XJStringImpl::Upper(a[i]);
        const int ub = XJStringImpl::Upper(b[i]);
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
    return 0;
}

// Limits the comparison to the length of the prefix. An empty prefix matches any text that has a
// buffer, since zero characters are compared; a null prefix matches only a null string.
bool XJString::StartsWith(const XJString& prefix) const
{
    return Compare(prefix, prefix.GetLength()) == 0;
}

bool XJString::StartsWithNoCase(const XJString& prefix) const
{
    return CompareNoCase(prefix, prefix.GetLength()) == 0;
}

bool XJString::operator==(const XJString& other) const
{
    // Different cached lengths settle the answer without reading the text. The shortcut needs both
    // lengths to be known and both buffers to exist; otherwise the full comparison below decides.
    if (m_length >= 0 && other.m_length >= 0 && m_pBuffer && other.m_pBuffer &&
        m_length != other.m_length)
        return false;
    return XJStringsEqual(m_pBuffer, other.m_pBuffer);
}

bool XJString::operator==(const char* text) const
{
    return XJStringsEqual(m_pBuffer, text);
}

// Empty strings come first, and null and "" rank alike here even though operator== tells them
// apart. Handling them up front also keeps a null pointer away from strcmp, which otherwise orders
// by byte value.
bool XJString::operator<(const XJString& other) const
{
    if (IsEmpty())
        return !other.IsEmpty();
    if (other.IsEmpty())
        return false;
    return std::strcmp(m_pBuffer, other.m_pBuffer) < 0;
}

bool XJString::operator>(const XJString& other) const
{
    if (IsEmpty())
        return false;
    if (other.IsEmpty())
        return true;
    return std::strcmp(m_pBuffer, other.m_pBuffer) > 0;
}

bool XJStringsEqual(const char* a, const char* b)
{
    // Null equals only null, so null and "" are different.
    if (!a || !b)
        return !a && !b;
    return std::strcmp(a, b) == 0;
}

// ---------------------------------------------------------------------------
// Case

void XJString::MakeLower()
{
    const int length = RefreshLength();
    for (int i = 0; i < length; ++i)
        m_pBuffer[i] = static_cast<char>(XJStringImpl::Lower(m_pBuffer[i]));
}

void XJString::MakeUpper()
{
    const int length = RefreshLength();
    for (int i = 0; i < length; ++i)
        m_pBuffer[i] = static_cast<char>(XJStringImpl::Upper(m_pBuffer[i]));
}

XJString XJString::ToLower() const
{
    XJString result(*this);
    result.MakeLower();
    return result;
}

XJString XJString::ToUpper() const
{
    XJString result(*this);
    result.MakeUpper();
    return result;
}

// Only a blank starts a new word, so a letter after a tab or a hyphen is lowered: "new-YORK city"
// becomes "New-york City".
void XJString::CapitalizeWords()
{
    const int length = GetLength();
    for (int i = 0; i < length; ++i)
    {
        if (i == 0 || m_pBuffer[i - 1] == ' ')
            m_pBuffer[i] = static_cast<char>(XJStringImpl::Upper(m_pBuffer[i]));
        else
            m_pBuffer[i] = static_cast<char>(XJStringImpl::Lower(m_pBuffer[i]));
    }
}

// Raises the first character and lowers the rest, whatever separates the words: "new YORK" becomes
// "New york".
void XJString::Capitalize()
{
    const int length = GetLength();
    for (int i = 0; i < length; ++i)
        m_pBuffer[i] = static_cast<char>(i == 0 ? XJStringImpl::Upper(m_pBuffer[i])
                                                : XJStringImpl::Lower(m_pBuffer[i]));
}

// ---------------------------------------------------------------------------
// Trimming and white space

void XJString::TrimLeft(bool alsoControl)
{
    if (!m_pBuffer)
        return;
    const int length = RefreshLength();
    int first = 0;
    while (first < length && XJStringImpl::IsTrimmable(m_pBuffer[first], alsoControl))
        ++first;
    // The extra byte carries the terminator along. For "  ab" first is 2 and three bytes move:
    // 'a', 'b' and the NUL. The capacity does not change.
    if (first > 0)
        std::memmove(m_pBuffer, m_pBuffer + first, static_cast<size_t>(length - first) + 1);
    m_length = length - first;
}

void XJString::TrimRight(bool alsoControl)
{
    if (!m_pBuffer)
        return;
    int length = RefreshLength();
    while (length > 0 && XJStringImpl::IsTrimmable(m_pBuffer[length - 1], alsoControl))
        --length;
    // Cutting at the end only needs a new terminator; the buffer keeps its size.
    m_pBuffer[length] = '\0';
    m_length = length;
}

void XJString::Trim(bool alsoControl)
{
    if (!m_pBuffer)
        return;
    TrimLeft(alsoControl);
    TrimRight(alsoControl);
}

XJString XJString::Trimmed() const
{
    XJString result(*this);
    result.Trim(false);
    return result;
}

// Trims both ends, turns tabs into blanks and reduces each run of blanks to one: " a \t b "
// becomes "a   b" and then "a b". Line breaks inside the text stay. Tabs have to be replaced
// before the loop, which recognises only blanks as a run.
void XJString::SimplifyWhiteSpace()
{
    Trim(false);
    Replace(XJString("\t"), XJString(" "));
    if (!m_pBuffer)
        return;
    const int length = RefreshLength();
    int out = 0;
    for (int i = 0; i < length; ++i)
    {
        // Looks at the last character kept, not the last one read, so a run of any length leaves
        // one blank. out cannot overtake i, which makes the compaction in place possible.
        if (m_pBuffer[i] == ' ' && out > 0 && m_pBuffer[out - 1] == ' ')
            continue;
        m_pBuffer[out++] = m_pBuffer[i];
    }
    m_pBuffer[out] = '\0';
    m_length = out;
}

void XJString::CollapseBlanks() { SimplifyWhiteSpace(); }

// ---------------------------------------------------------------------------
// Substrings

XJString XJString::SubString(int first, int last) const
{
    // Both positions are inclusive, and a negative last means the end of the text. A last beyond
    // the end gives "" and is not clipped as in Mid: for "abcdef", SubString(1, 3) is "bcd" but
    // SubString(4, 9) is "".
    const int length = GetLength();
    if (last < 0)
        last = length - 1;
    XJString result;
    if (first < 0 || first >= length || last >= length || last < first)
        result.Set("");
    else
        result.Set(m_pBuffer + first, last - first + 1);
    return result;
}

// A negative or too large count takes everything from position on: Mid(4, 5) of "abcdef" is "ef".
// A position outside the text gives "", not a null string.
XJString XJString::Mid(int position, int count) const
{
    const int length = GetLength();
    XJString result;
    if (position < 0 || position >= length)
    {
        result.Set("");
        return result;
    }
    if (count < 0 || count > length - position)
        count = length - position;
    result.Set(m_pBuffer + position, count);
    return result;
}

// A negative n returns the whole text, because Mid reads a negative count as "up to the end".
XJString XJString::Left(int n) const
{
    return Mid(0, n);
}

XJString XJString::Right(int n) const
{
    const int length = GetLength();
    // More characters than there are means the whole text, so the position stops at 0. With n = 0
    // the position equals the length and Mid returns "".
    const int position = n > length ? 0 : length - n;
    return Mid(position, n);
}

// ---------------------------------------------------------------------------
// Searching and counting

int XJString::Find(const XJString& what, int start, bool forward, bool caseSensitive) const
{
    // Returns the position of a match or -1. A start of -1 stands for the last place where the
    // pattern still fits, which with forward false finds the last occurrence: in "abcabc", "bc" is
    // looked for from 4 downwards. An empty pattern is not found anywhere, which Replace relies on
    // to move ahead with each match.
    const int length = GetLength();
    const int whatLength = what.GetLength();
    if (start == -1)
        start = length - whatLength;
    if (start >= length || start < 0 || whatLength == 0 || start > length - whatLength)
        return -1;
    const char* pattern = what.m_pBuffer;
    if (forward)
    {
        const int lastStart = length - whatLength;
        for (int p = start; p <= lastStart; ++p)
        {
            if (XJStringImpl::MatchAt(m_pBuffer + p, pattern, whatLength, caseSensitive))
                return p;
        }
    }
    else
    {
        for (int p = start; p >= 0; --p)
        {
            if (XJStringImpl::MatchAt(m_pBuffer + p, pattern, whatLength, caseSensitive))
                return p;
        }
    }
    return -1;
}

// A start of -1 means the last character. The character at start is examined in both directions.
int XJString::Find(char c, int start, bool forward, bool caseSensitive) const
{
    const int length = GetLength();
    if (start == -1)
        start = length - 1;
    if (start < 0 || start >= length)
        return -1;
    if (forward)
    {
        if (caseSensitive)
        {
            // memchr searches a given number of bytes and needs no terminator; the hit becomes an
            // index by subtracting the buffer start.
            const void* hit =
                std::memchr(m_pBuffer + start, c, static_cast<size_t>(length - start));
            return hit ? static_cast<int>(static_cast<const char*>(hit) - m_pBuffer) : -1;
        }
        const int lc = XJStringImpl::Lower(c);
        for (int i = start; i < length; ++i)
        {
            if (XJStringImpl::Lower(m_pBuffer[i]) == lc)
                return i;
        }
        return -1;
    }
    const int lc = XJStringImpl::Lower(c);
    for (int i = start; i >= 0; --i)
    {
        if (caseSensitive ? m_pBuffer[i] == c : XJStringImpl::Lower(m_pBuffer[i]) == lc)
            return i;
    }
    return -1;
}

bool XJString::Contains(const XJString& what) const
{
    return Find(what, 0, true, true) >= 0;
}

bool XJString::ContainsNoCase(const XJString& what) const
{
    return Find(what, 0, true, false) >= 0;
}

// start itself is counted in either direction, and -1 stands for the last character. For 'a' in
// "banana" from 2, forward gives 2 (positions 3 and 5) and backward gives 1 (position 1).
int XJString::CountChar(char c, int start, bool forward) const
{
    const int length = GetLength();
    if (start == -1)
        start = length - 1;
    if (start < 0 || start >= length)
        return 0;
    int n = 0;
    if (forward)
    {
        for (int i = start; i < length; ++i)
            n += m_pBuffer[i] == c;
    }
    else
    {
        for (int i = start; i >= 0; --i)
            n += m_pBuffer[i] == c;
    }
    return n;
}

// ---------------------------------------------------------------------------
// Editing

int XJString::Replace(const XJString& what, const XJString& with, int count, bool caseSensitive)
{
    // Returns the number of replacements made. A count of 0 replaces every occurrence, a positive
    // one stops after that many, and a negative one does nothing. When there is no match or no
    // memory the text is left untouched and the result is 0.
    if (count < 0)
        return 0;
    int p = Find(what, 0, true, caseSensitive);
    if (p < 0)
        return 0;
    const int length = GetLength();
    const int whatLength = what.GetLength();
    const int withLength = with.GetLength();

    // First pass counts the occurrences so the result is built in one
    // exact-size buffer; the search continues behind each occurrence, so
    // matches never overlap.
    int found = 0;
    for (int q = p; q >= 0 && (count == 0 || found < count);
         q = Find(what, q + whatLength, true, caseSensitive))
        ++found;

    // Each occurrence changes the length by the same difference. "aaaa" with "aa" replaced by "b"
    // has two occurrences, so the new length is 4 + 2 * (1 - 2) = 2.
    const long long newLength =
        static_cast<long long>(length) + static_cast<long long>(found) * (withLength - whatLength);
    char* buffer = XJStringImpl::NewBuffer(static_cast<size_t>(newLength) + 1);
    if (!buffer)
        return 0;
    char* out = buffer;
    int next = 0;
    for (int done = 0; done < found; ++done)
    {
        // next marks the end of the last occurrence handled, so this copies the untouched text
        // between two occurrences. The searches run on the old buffer, which has to stay intact
        // until the loop is over.
        std::memcpy(out, m_pBuffer + next, static_cast<size_t>(p - next));
        out += p - next;
        if (withLength > 0)
            std::memcpy(out, with.m_pBuffer, static_cast<size_t>(withLength));
        out += withLength;
        next = p + whatLength;
        p = Find(what, next, true, caseSensitive);
    }
    // What follows the last replaced occurrence, which is also where the remaining matches stay
    // when count ended the work early.
    std::memcpy(out, m_pBuffer + next, static_cast<size_t>(length - next));
    out += length - next;
    *out = '\0';

    // what and with may be this string itself, so the old text goes only after both have been read
    // for the last time.
    delete[] m_pBuffer;
    m_pBuffer = buffer;
    m_length = static_cast<int>(newLength);
    m_capacity = m_length + 1;
    return found;
}

// Works in place, as one character replaces one. A positive count limits the replacements; zero
// and negative counts replace every hit, unlike the negative count of Replace. Without case, both
// sides are lowered for the test, but with is written as given.
int XJString::ReplaceChar(char what, char with, int count, bool caseSensitive)
{
    if (!m_pBuffer)
        return 0;
    const int length = RefreshLength();
    const int lw = XJStringImpl::Lower(what);
    int done = 0;
    for (int i = 0; i < length; ++i)
    {
        const bool hit =
            caseSensitive ? m_pBuffer[i] == what : XJStringImpl::Lower(m_pBuffer[i]) == lw;
        if (!hit)
            continue;
        m_pBuffer[i] = with;
        ++done;
        if (count > 0 && done >= count)
            break;
    }
    // A NUL written into the text shortens it.
    if (with == '\0' && done > 0)
        m_length = -1;
    return done;
}

int XJString::RemoveChar(char c)
{
    // Counting first gives the exact size of the new buffer and avoids any allocation when c does
    // not occur.
    const int length = GetLength();
    int removed = 0;
    for (int i = 0; i < length; ++i)
        removed += m_pBuffer[i] == c;
    if (removed == 0)
        return 0;
    char* buffer = XJStringImpl::NewBuffer(static_cast<size_t>(length - removed) + 1);
    if (!buffer)
        return 0;
    int out = 0;
    for (int i = 0; i < length; ++i)
    {
        if (m_pBuffer[i] != c)
            buffer[out++] = m_pBuffer[i];
    }
    buffer[out] = '\0';
    delete[] m_pBuffer;
    m_pBuffer = buffer;
    m_length = out;
    m_capacity = out + 1;
    return removed;
}

bool XJString::EncloseIn(char c)
{
    // An end that already has c gets no second one: with c = '"', the text abc" becomes "abc".
    // Null and empty text become the two quotes alone. Both ends are judged on the original text,
    // before the first Concat changes it.
    const int length = GetLength();
    const bool hasFirst = length > 0 && m_pBuffer[0] == c;
    const bool hasLast = length > 0 && m_pBuffer[length - 1] == c;
    const char quote[1] = {c};
    XJString result = Concat(hasFirst ? nullptr : quote, hasFirst ? 0 : 1, m_pBuffer, length);
    result =
        Concat(result.m_pBuffer, result.GetLength(), hasLast ? nullptr : quote, hasLast ? 0 : 1);
    TakeBuffer(result);
    return true;
}

bool XJString::StripEnclosing(char c, bool requireBoth)
{
    if (!m_pBuffer)
        return false;
    // Works on a trimmed copy, so blanks and control characters around the enclosing characters
    // vanish with them. If nothing is left or c is not in front, the function returns before this
    // string is touched.
    XJString trimmed(*this);
    trimmed.Trim(true);
    if (trimmed.IsBlank() || trimmed.m_pBuffer[0] != c)
        return false;
    const int length = trimmed.GetLength();
    // The length test keeps a lone c from serving as both opener and closer. "(" style pairs do
    // not match here: the same c has to stand at both ends.
    const bool both = length >= 2 && trimmed.m_pBuffer[length - 1] == c;
    Set(trimmed.m_pBuffer + 1, both ? length - 2 : length - 1);
    return both || !requireBoth;
}

// Adds to the digits at the end of the text and keeps the leading zeros in front of the new
// number. "item007" plus 1 has prefix "item", two zeros and value 7, giving "item008". The number
// of zeros is kept, not the total width, so "item09" plus 1 gives "item010".
bool XJString::IncrementTrailingNumber(int add)
{
    if (!m_pBuffer)
        return false;
    const int length = GetLength();
    int i = length - 1;
    int zeros = 0;
    while (i >= 0 && m_pBuffer[i] >= '0' && m_pBuffer[i] <= '9')
    {
        // Scanning runs from right to left, so any other digit resets the count and only the zeros
        // at the left end of the number remain counted. For "1005" the final 1 sets it back to 0.
        zeros = m_pBuffer[i] == '0' ? zeros + 1 : 0;
        --i;
    }
    // The first test means there are no digits at the end, the second that the text is nothing but
    // digits; both are refused and leave the text alone.
    if (i == length - 1 || i < 0)
        return false;
    // A number too long for any integer is left alone rather than wrapped.
    errno = 0;
    const long long value = std::strtoll(m_pBuffer + i + 1, nullptr, 10);
    long long sum;
    // strtoll reports a number beyond long long through ERANGE, which is why errno is cleared
    // before the call. The builtin catches an overflow of the addition itself, since signed
    // overflow would be undefined.
    if (errno == ERANGE || __builtin_add_overflow(value, static_cast<long long>(add), &sum))
        return false;

    char number[32];
    const int numberLength = std::snprintf(number, sizeof(number), "%lld", sum);
    const int prefixLength = i + 1;
    const size_t size = static_cast<size_t>(prefixLength) + static_cast<size_t>(zeros) +
                        static_cast<size_t>(numberLength);
    char* buffer = XJStringImpl::NewBuffer(size + 1);
    if (!buffer)
        return false;
    std::memcpy(buffer, m_pBuffer, static_cast<size_t>(prefixLength));
    std::memset(buffer + prefixLength, '0', static_cast<size_t>(zeros));
    std::memcpy(buffer + prefixLength + zeros, number, static_cast<size_t>(numberLength));
    buffer[size] = '\0';
    delete[] m_pBuffer;
    m_pBuffer = buffer;
    m_length = static_cast<int>(size);
    m_capacity = m_length + 1;
    return true;
}

bool XJString::CutAtChar(char c, int start, bool forward)
{
    // The search is case-sensitive. To cut at the last occurrence pass start -1 and forward false:
    // for '.' in "a.b.c" that gives p = 3. Without a hit the text stays as it is.
    const int p = Find(c, start, forward, true);
    if (p < 0)
        return false;
    Truncate(p);
    return true;
}

bool XJString::CutAt(const XJString& what, int start, bool forward)
{
    const int p = Find(what, start, forward, true);
    if (p < 0)
        return false;
    Truncate(p);
    return true;
}

// ---------------------------------------------------------------------------
// Storage and length

bool XJString::SetCapacity(int size)
{
    // size counts the terminator, so a string of n characters needs n + 1. Shrinking cuts the
    // text: "abcdef" with size 4 keeps "abc". Any other change of size on a null string leaves it
    // with an empty text, ready for operator+= to fill.
    if (size == m_capacity)
        return true;
    if (size <= 0)
        return false;
    char* buffer = XJStringImpl::NewBuffer(static_cast<size_t>(size));
    if (!buffer)
        return false;
    const int length = GetLength();
    const int kept = length < size - 1 ? length : size - 1;
    if (kept > 0)
        std::memcpy(buffer, m_pBuffer, static_cast<size_t>(kept));
    buffer[kept] = '\0';
    delete[] m_pBuffer;
    m_pBuffer = buffer;
    m_capacity = size;
    // The cached length changes when text was cut, or when it was not known before; otherwise it
    // still holds.
    if (kept < length)
        m_length = kept;
    else if (m_length < 0)
        m_length = kept;
    return true;
}

// Pads or cuts the text to length. Padding goes behind the text with padRight and in front of it
// without: "7" to length 3 with fill '0' on the left puts the text at 2 and the fill at 0, giving
// "007". Text that is too long stays whole unless allowCut is set, and that still returns true.
bool XJString::SetLength(int length, char fill, bool padRight, bool allowCut)
{
    if (length < 0)
        return false;
    const int current = GetLength();
    if (current < length)
    {
        const int run = length - current;
        char* buffer = XJStringImpl::NewBuffer(static_cast<size_t>(length) + 1);
        if (!buffer)
            return false;
        const int textAt = padRight ? 0 : run;
        const int fillAt = padRight ? current : 0;
        if (current > 0)
            std::memcpy(buffer + textAt, m_pBuffer, static_cast<size_t>(current));
        std::memset(buffer + fillAt, fill, static_cast<size_t>(run));
        buffer[length] = '\0';
        delete[] m_pBuffer;
        m_pBuffer = buffer;
        m_capacity = length + 1;
        // A NUL fill character ends the text early.
        m_length = fill == '\0' ? -1 : length;
        RefreshLength();
    }
    else if (current > length && allowCut)
    {
        Set(m_pBuffer, length);
    }
    return true;
}

// Copies the text into a buffer of exactly its length plus one, giving back room reserved by
// SetCapacity or left over from trimming.
void XJString::Compact()
{
    if (m_pBuffer)
        Set(m_pBuffer, GetLength());
}

int XJString::EnsureTerminated()
{
    // Looks for a terminator within the capacity, so a buffer filled from outside is not read past
    // its end. If there is none, the last byte is sacrificed for it. Returns the resulting text
    // length, or -1 without a buffer.
    if (!m_pBuffer || m_capacity <= 0)
        return -1;
    const void* end = std::memchr(m_pBuffer, '\0', static_cast<size_t>(m_capacity));
    if (end)
        return static_cast<int>(static_cast<const char*>(end) - m_pBuffer);
    m_pBuffer[m_capacity - 1] = '\0';
    return m_capacity - 1;
}

// ---------------------------------------------------------------------------
// Self-test

namespace XJStringImpl
{
// Hands the check's result through, so the macro can test and report in one expression. With a
// null output the checks still run, just silently.
bool SelfTestLine(FILE* output, const char* operation, const char* condition, const XJString& sTest,
                  bool passed)
{
    if (output)
    {
        if (passed)
            std::fprintf(output, "%s : %s\nsTest = \"%s\"   -> OK\n\n", operation, condition,
                         ~sTest);
        else
            std::fprintf(output, "%s : %s\nsTest = \"%s\"   -> ERROR", operation, condition,
                         ~sTest);
    }
    return passed;
}
} // namespace XJStringImpl

// Runs one statement, then reports it with its condition as source text.
#define XJSTRING_SELF_CHECK(statement, condition)                                                  \
    do                                                                                             \
    {                                                                                              \
        statement;                                                                                 \
        if (!XJStringImpl::SelfTestLine(output, #statement, #condition, sTest, (condition)))       \
            return false;                                                                          \
    } while (0)

// Stops at the first check that fails and returns false, so later checks may build on operations
// tested before them.
bool XJString::SelfTest(_IO_FILE* output)
{
    XJString sTest("N/A");

    // The statement and its condition share the macro's block, which lets the condition use the
    // local sT. Several statements can be passed with semicolons, but a comma outside parentheses
    // would split the macro argument.
    XJSTRING_SELF_CHECK(XJString sT("Testing char* constructor"),
                        sT == "Testing char* constructor");
    XJSTRING_SELF_CHECK(XJString sT("Testing XJString constructor");
                        XJString sT2(sT), sT2 == "Testing XJString constructor");

    XJSTRING_SELF_CHECK(sTest = XJString("Test 123"), sTest == "Test 123");
    XJSTRING_SELF_CHECK(sTest = "Test 123", sTest == "Test 123");

    XJSTRING_SELF_CHECK(sTest = "Test"; sTest += XJString("123"), sTest == "Test123");
    XJSTRING_SELF_CHECK(sTest = "Test"; sTest += "123", sTest == "Test123");

    XJSTRING_SELF_CHECK(sTest = "Test "; sTest += 'x', sTest == "Test x");
    XJSTRING_SELF_CHECK(sTest = "Test "; sTest += -123, sTest == "Test -123");
    // The value exceeds the int range, so the check would fail if the operand went through the
    // signed overload.
    XJSTRING_SELF_CHECK(sTest = "Test "; sTest += 3123123123u, sTest == "Test 3123123123");
    XJSTRING_SELF_CHECK(sTest = "Test "; sTest += true, sTest == "Test  TRUE ");
    XJSTRING_SELF_CHECK(sTest = "Test "; sTest += static_cast<short>(1234), sTest == "Test 1234");
    // 123.45 has no exact float value; the six digits of "%g" round the difference away.
    XJSTRING_SELF_CHECK(sTest = "Test "; sTest += 123.45f, sTest == "Test 123.45");
    XJSTRING_SELF_CHECK(sTest = "Test "; sTest += 123.4567891234, sTest == "Test 123.456789");

    XJSTRING_SELF_CHECK(sTest = XJString("Test ") + XJString("other"), sTest == "Test other");

    XJSTRING_SELF_CHECK(sTest = XJString("Test ") + 'x', sTest == "Test x");
    XJSTRING_SELF_CHECK(sTest = XJString("Test ") + -123, sTest == "Test -123");
    XJSTRING_SELF_CHECK(sTest = XJString("Test ") + 'x', sTest == "Test x");
    XJSTRING_SELF_CHECK(sTest = XJString("Test ") + 3123123123u, sTest == "Test 3123123123");
    XJSTRING_SELF_CHECK(sTest = XJString("Test ") + true, sTest == "Test  TRUE ");
    XJSTRING_SELF_CHECK(sTest = XJString("Test ") + static_cast<short>(1234), sTest == "Test 1234");
    XJSTRING_SELF_CHECK(sTest = XJString("Test ") + 123.45f, sTest == "Test 123.45");
    XJSTRING_SELF_CHECK(sTest = XJString("Test ") + 123.4567891234, sTest == "Test 123.456789");

    XJSTRING_SELF_CHECK(sTest = "123", sTest == XJString("123"));
    XJSTRING_SELF_CHECK(sTest = "123", sTest == "123");
    XJSTRING_SELF_CHECK(sTest = "123", sTest != XJString("124"));
    XJSTRING_SELF_CHECK(sTest = "123", sTest != "124");

    XJSTRING_SELF_CHECK(sTest = "def", sTest > XJString("abc"));
    XJSTRING_SELF_CHECK(sTest = "abc", sTest < XJString("def"));

    XJSTRING_SELF_CHECK(sTest = "abc", sTest.Compare(XJString("abc")) == 0);
    XJSTRING_SELF_CHECK(sTest = "abc", sTest.Compare(XJString("def")) == -1);
    XJSTRING_SELF_CHECK(sTest = "abc", sTest.Compare(XJString("aaa")) == 1);

    XJSTRING_SELF_CHECK(sTest = "abc", sTest.CompareNoCase(XJString("AbC")) == 0);
    XJSTRING_SELF_CHECK(sTest = "abc", sTest.CompareNoCase(XJString("DEf")) == -1);
    XJSTRING_SELF_CHECK(sTest = "abc", sTest.CompareNoCase(XJString("AAA")) == 1);

    XJSTRING_SELF_CHECK(sTest = "test again", sTest.StartsWith(XJString("test a")));
    XJSTRING_SELF_CHECK(sTest = "test again", !sTest.StartsWith(XJString("testa")));
    XJSTRING_SELF_CHECK(sTest = "test again", sTest.StartsWithNoCase(XJString("TEST A")));
    XJSTRING_SELF_CHECK(sTest = "test again", !sTest.StartsWithNoCase(XJString("TestA")));

    XJSTRING_SELF_CHECK(sTest = "test again", std::strcmp(~sTest, "test again") == 0);
    XJSTRING_SELF_CHECK(sTest = "test again", std::strcmp(sTest.GetBuffer(), "test again") == 0);
    XJSTRING_SELF_CHECK(sTest = "test again", std::strcmp(sTest.ShortChar(), "test again") == 0);

    return true;
}

#undef XJSTRING_SELF_CHECK
