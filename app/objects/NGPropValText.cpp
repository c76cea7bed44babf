#include "NGPropValText.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace NGPropValText
{
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsBlank(const XJString& text)
{
    for (const char* p = ~text; *p; ++p)
        if (!IsSpace(*p))
            return false;
    return true;
}

bool ReadInt(const char* text, int* value, const char** end)
{
    const char* p = text;
    while (IsSpace(*p))
        ++p;
    const char* start = p;
    if (*p == '+' || *p == '-')
        ++p;
    if (*p < '0' || *p > '9')
        return false;
    char* stop = nullptr;
    errno = 0;
    long long v = std::strtoll(start, &stop, 10);
    if (v > INT_MAX)
        v = INT_MAX;
    if (v < INT_MIN)
        v = INT_MIN;
    *value = static_cast<int>(v);
    if (end)
        *end = stop;
    return true;
}

namespace
{
// strtod on one number: kNumber with the value, kNotFinite for nan, inf
// and numbers a float cannot hold, kNotNumber when nothing was read.
int ReadOneFloat(const char* text, float* value, const char** end)
{
    char* stop = nullptr;
    const double d = std::strtod(text, &stop);
    if (stop == text)
        return kNotNumber;
    if (end)
        *end = stop;
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX))
        return kNotFinite;
    *value = static_cast<float>(d);
    return kNumber;
}
} // namespace

int ReadFloatWord(const char* text, float* value)
{
    const char* end = nullptr;
    float v = 0.0f;
    const int kind = ReadOneFloat(text, &v, &end);
    if (kind == kNotNumber)
        return kNotNumber;
    while (IsSpace(*end))
        ++end;
    if (*end)
        return kNotNumber;
    if (kind == kNumber)
        *value = v;
    return kind;
}

int ReadFloats(const char* text, float* values, int n, bool* notFinite)
{
    if (notFinite)
        *notFinite = false;
    const char* p = text;
    int count = 0;
    while (count < n)
    {
        const char* end = nullptr;
        float v = 0.0f;
        const int kind = ReadOneFloat(p, &v, &end);
        if (kind == kNotNumber)
            break;
        if (kind == kNotFinite)
        {
            if (notFinite)
                *notFinite = true;
            break;
        }
        values[count++] = v;
        p = end;
    }
    return count;
}

int ReadInts(const char* text, int* values, int n)
{
    const char* p = text;
    int count = 0;
    while (count < n)
    {
        const char* end = nullptr;
        if (!ReadInt(p, &values[count], &end))
            break;
        ++count;
        p = end;
    }
    return count;
}

std::vector<XJString> SplitWords(const XJString& text)
{
    std::vector<XJString> words;
    const char* p = ~text;
    while (*p)
    {
        while (*p == ' ' || *p == '\t' || *p == ',')
            ++p;
        const char* start = p;
        while (*p && *p != ' ' && *p != '\t' && *p != ',')
            ++p;
        if (p > start)
        {
            XJString word;
            word.Set(start, static_cast<int>(p - start));
            words.push_back(word);
        }
    }
    return words;
}

int ReadFlag(const XJString& word)
{
    switch ((~word)[0])
    {
    case '1':
    case 'T':
    case 't':
    case 'Y':
    case 'y':
        return 1;
    case '0':
    case 'F':
    case 'f':
    case 'N':
    case 'n':
        return 0;
    default:
        return -1;
    }
}
} // namespace NGPropValText
