// Id conversion, hashes, locale and UTF-16 text, integer lists.
#include "XJOUtils.h"
#include "XJOArray.h"
#include "XJOObject.h"
#include "XJOSort.h"

#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>

namespace XJUtilsImpl
{
inline bool IsPrintableAscii(unsigned char c) { return c >= 32 && c <= 126; }

bool AllPrintable(const char* text, int n)
{
    for (int i = 0; i < n; ++i)
    {
        if (!IsPrintableAscii(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

char* CopyOf(const char* text, int n, int* length)
{
    if (n < 0)
        n = 0;
    char* copy = new (std::nothrow) char[static_cast<size_t>(n) + 1];
    if (!copy)
    {
        *length = -1;
        return nullptr;
    }
    if (n > 0)
        std::memcpy(copy, text, static_cast<size_t>(n));
    copy[n] = '\0';
    *length = n + 1;
    return copy;
}

// Appends to values every integer of list in order, skipping those seen
// before; sorting an index keeps long ranges away from quadratic time.
bool AppendFirstOccurrences(const XJIntArray& list, XJIntArray* values)
{
    const int n = list.GetNumItems();
    if (n == 0)
        return true;
    int* order = new (std::nothrow) int[static_cast<size_t>(n)];
    unsigned char* keep = new (std::nothrow) unsigned char[static_cast<size_t>(n)];
    bool ok = order && keep;
    if (ok)
    {
        const int* data = list.GetData();
        XJSortIndexByInt(data, order, n);
        std::memset(keep, 0, static_cast<size_t>(n));
        int runStart = 0;
        while (runStart < n)
        {
            int runEnd = runStart + 1;
            int first = order[runStart];
            while (runEnd < n && data[order[runEnd]] == data[order[runStart]])
            {
                if (order[runEnd] < first)
                    first = order[runEnd];
                ++runEnd;
            }
            keep[first] = 1;
            runStart = runEnd;
        }
        for (int i = 0; i < n && ok; ++i)
        {
            if (keep[i])
                ok = values->Add(data[i]);
        }
    }
    delete[] order;
    delete[] keep;
    return ok;
}
} // namespace XJUtilsImpl

// ---------------------------------------------------------------------------
// Ids

bool XJConvertIDsToIndices(const int* ids, const int* sortIndex, int idCount, int* values,
                           int valueCount)
{
    if (!ids || !sortIndex || !values || idCount <= 0 || valueCount <= 0)
        return false;
    for (int k = 0; k < valueCount; ++k)
    {
        const int p = XJFindSortedIntIndexed(ids, sortIndex, values[k], 0, idCount - 1, nullptr);
        if (p < 0)
        {
            XJDebugError("XJConvertIDsToIndices()", "XJOUtils", 1000,
                         "Refers to node with user defined ID = %d. No such ID exists.",
                         values[k]);
            return false;
        }
        values[k] = sortIndex[p];
    }
    return true;
}

bool XJMakeSortIndex(const int* ids, int* sortIndex, int count)
{
    if (!ids || !sortIndex || count <= 0)
        return false;
    if (XJIsSortedInt(ids, count, nullptr))
    {
        for (int i = 0; i < count; ++i)
            sortIndex[i] = i;
        return true;
    }
    XJSortIndexByInt(ids, sortIndex, count);
    return true;
}

// ---------------------------------------------------------------------------
// Hashes

unsigned XJHashString(const char* text, int length)
{
    if (!text || length <= 0)
        return 0;
    uint32_t h = 0;
    uint32_t a = 63689u;
    for (int i = 0; i < length; ++i)
    {
        const int32_t c = static_cast<signed char>(text[i]);
        h = h * a + static_cast<uint32_t>(c);
        a *= 378551u;
    }
    return h;
}

unsigned XJHashString(const XJString& s)
{
    if (s.IsEmpty())
        return 0;
    return XJHashString(~s, s.GetLength());
}

// ---------------------------------------------------------------------------
// Locale text

char* XJStringToMultiByte(const XJString& s, int* length)
{
    int dummy = 0;
    if (!length)
        length = &dummy;
    const char* text = ~s;
    const int n = s.GetLength();
    if (n == 0 || XJUtilsImpl::AllPrintable(text, n))
        return XJUtilsImpl::CopyOf(text, n, length);

    wchar_t* wide = new (std::nothrow) wchar_t[static_cast<size_t>(n) + 1];
    if (!wide)
    {
        *length = -1;
        return nullptr;
    }
    std::mbstate_t state{};
    const char* source = text;
    const size_t decoded = std::mbsrtowcs(wide, &source, static_cast<size_t>(n) + 1, &state);
    if (decoded == static_cast<size_t>(-1))
    {
        delete[] wide;
        // Text the locale cannot read keeps its plain ASCII only.
        char* plain = new (std::nothrow) char[static_cast<size_t>(n) + 1];
        if (!plain)
        {
            *length = -1;
            return nullptr;
        }
        int used = 0;
        for (int i = 0; i < n; ++i)
        {
            if (XJUtilsImpl::IsPrintableAscii(static_cast<unsigned char>(text[i])))
                plain[used++] = text[i];
        }
        plain[used] = '\0';
        *length = used + 1;
        return plain;
    }
    wide[decoded < static_cast<size_t>(n) ? decoded : static_cast<size_t>(n)] = L'\0';

    // Measured first, so the buffer always holds the whole encoding.
    const wchar_t* wideSource = wide;
    std::mbstate_t measureState{};
    const size_t needed = std::wcsrtombs(nullptr, &wideSource, 0, &measureState);
    if (needed == static_cast<size_t>(-1))
    {
        delete[] wide;
        *length = -1;
        return nullptr;
    }
    char* result = new (std::nothrow) char[needed + 1];
    if (!result)
    {
        delete[] wide;
        *length = -1;
        return nullptr;
    }
    wideSource = wide;
    std::mbstate_t encodeState{};
    const size_t encoded = std::wcsrtombs(result, &wideSource, needed + 1, &encodeState);
    delete[] wide;
    if (encoded == static_cast<size_t>(-1))
    {
        delete[] result;
        *length = -1;
        return nullptr;
    }
    result[encoded] = '\0';
    *length = static_cast<int>(encoded) + 1;
    return result;
}

XJString XJStringFromMultiByte(const char* text, int length)
{
    if (!text || length <= 0)
        return XJString(text);
    const int n = static_cast<int>(strnlen(text, static_cast<size_t>(length)));
    if (XJUtilsImpl::AllPrintable(text, n))
    {
        XJString same;
        same.Set(text, n);
        return same;
    }
    if (n == INT_MAX)
        return XJString("");

    XJString result;
    if (!result.SetCapacity(n + 1))
        return XJString("");
    char* out = result.GetBuffer();
    int used = 0;
    std::mbstate_t state{};
    const char* p = text;
    size_t remaining = static_cast<size_t>(n);
    while (remaining > 0)
    {
        wchar_t wc = 0;
        const size_t step = std::mbrtowc(&wc, p, remaining, &state);
        // Stops at a sequence the locale cannot read, or one cut short.
        if (step == 0 || step == static_cast<size_t>(-1) || step == static_cast<size_t>(-2))
            break;
        out[used++] = wc >= 0 && wc <= 254 ? static_cast<char>(wc) : '_';
        p += step;
        remaining -= step;
    }
    out[used] = '\0';
    return result;
}

unsigned char* XJStringToUTF16(const XJString& s, int* byteCount)
{
    int dummy = 0;
    if (!byteCount)
        byteCount = &dummy;
    const int n = s.GetLength();
    if (n <= 0 || n > INT_MAX / 2)
    {
        *byteCount = -1;
        return nullptr;
    }
    unsigned char* data = new (std::nothrow) unsigned char[2 * static_cast<size_t>(n)];
    if (!data)
    {
        *byteCount = -1;
        return nullptr;
    }
    const char* text = ~s;
    for (int i = 0; i < n; ++i)
    {
        data[2 * i] = static_cast<unsigned char>(text[i]);
        data[2 * i + 1] = 0;
    }
    *byteCount = 2 * n;
    return data;
}

XJString XJStringFromUTF16(const unsigned char* data, int count)
{
    // A negative count is taken as no text at all.
    if (!data || count <= 0 || count == INT_MAX)
        return XJString("");
    XJString result;
    if (!result.SetCapacity(count + 1))
        return XJString("");
    char* out = result.GetBuffer();
    for (size_t i = 0; i < static_cast<size_t>(count); ++i)
        out[i] = data[2 * i + 1] != 0 ? '?' : static_cast<char>(data[2 * i]);
    out[count] = '\0';
    return result;
}

// ---------------------------------------------------------------------------
// Integer lists

bool XJParseIntList(const XJString& text, XJIntArray* values)
{
    if (!values || text.IsBlank())
        return false;
    XJString list(text);
    XJIntArray collected;
    long long total = 0;
    if (list.GetFirstToken(',').IsBlank())
        return false;
    for (XJString item = list.GetFirstToken(','); !item.IsBlank(); item = list.GetNextToken(','))
    {
        const int hyphen = item.Find('-');
        int from = 0;
        if (!XJReadInt(hyphen < 0 ? item : item.Left(hyphen), &from))
            return false;
        if (hyphen < 0)
        {
            if (++total > INT_MAX || !collected.Add(from))
                return false;
            continue;
        }
        int to = 0;
        if (!XJReadInt(item.Mid(hyphen + 1), &to))
            return false;
        if (from > to)
            continue;
        // Counted in 64 bits so that a range up to INT_MAX ends.
        total += static_cast<long long>(to) - from + 1;
        if (total > INT_MAX)
            return false;
        for (long long v = from; v <= to; ++v)
        {
            if (!collected.Add(static_cast<int>(v)))
                return false;
        }
    }
    values->Free();
    return XJUtilsImpl::AppendFirstOccurrences(collected, values);
}
