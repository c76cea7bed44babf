// Small helpers the surface readers share: reading text lines from a
// stream, splitting words, and building node blocks from collected points.
// Internal to the surface readers; kept inline so that each reader stays
// one source file.
#ifndef XJOIFSREADERTEXT_H
#define XJOIFSREADERTEXT_H

#include "XJODisplayGeometry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace XJIFSText
{
// One whole line without its line end; at most maxChars characters are
// kept, the rest of a longer line is skipped. False at the end of the file
// (or on a read error) before any character.
inline bool ReadLine(FILE* file, std::string& line, size_t maxChars = 1u << 20)
{
    line.clear();
    if (!file)
        return false;
    bool any = false;
    int c;
    while ((c = std::fgetc(file)) != EOF)
    {
        any = true;
        if (c == '\n')
            break;
        if (line.size() < maxChars)
            line.push_back(static_cast<char>(c));
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return any;
}

inline bool IsBlankChar(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

inline std::string Trimmed(const std::string& text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsBlankChar(text[first]))
        ++first;
    while (last > first && IsBlankChar(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

inline bool IsBlankLine(const std::string& text)
{
    for (char c : text)
    {
        if (!IsBlankChar(c))
            return false;
    }
    return true;
}

// Words separated by white space.
inline std::vector<std::string> SplitWords(const std::string& text)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size())
    {
        while (i < text.size() && IsBlankChar(text[i]))
            ++i;
        const size_t start = i;
        while (i < text.size() && !IsBlankChar(text[i]))
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

// A whole word that is a decimal integer in int range.
inline bool ParseInt(const std::string& word, int* value)
{
    size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-'))
        negative = word[i++] == '-';
    if (i >= word.size())
        return false;
    long long v = 0;
    for (; i < word.size(); ++i)
    {
        if (word[i] < '0' || word[i] > '9')
            return false;
        v = v * 10 + (word[i] - '0');
        if (v > 2147483648LL)
            return false;
    }
    if (negative)
        v = -v;
    if (v > 2147483647LL || v < -2147483648LL)
        return false;
    *value = static_cast<int>(v);
    return true;
}

// Numbers read one at a time from a stream like scanf's "%d" and "%f":
// white space (line ends included) is skipped and a number ends at the first
// character that cannot continue it. Integers outside int range are refused
// instead of being left to the C library.
class Scanner
{
  public:
    explicit Scanner(FILE* file) : m_pFile(file) {}

    bool ScanInt(int* value)
    {
        char text[32];
        int n = 0;
        int c = SkipBlanks();
        if (c == '+' || c == '-')
        {
            text[n++] = static_cast<char>(c);
            c = std::fgetc(m_pFile);
        }
        int digits = 0;
        while (c >= '0' && c <= '9')
        {
            if (n < 30)
                text[n++] = static_cast<char>(c);
            else
                digits = 100; // too long for any int
            ++digits;
            c = std::fgetc(m_pFile);
        }
        if (c != EOF)
            std::ungetc(c, m_pFile);
        text[n] = '\0';
        if (digits == 0 || digits > 12)
            return false;
        return ParseInt(text, value);
    }

    bool ScanFloat(float* value)
    {
        char text[80];
        int n = 0;
        auto put = [&](int ch)
        {
            if (n < 78)
                text[n++] = static_cast<char>(ch);
        };
        int c = SkipBlanks();
        if (c == '+' || c == '-')
        {
            put(c);
            c = std::fgetc(m_pFile);
        }
        int digits = 0;
        while (c >= '0' && c <= '9')
        {
            put(c);
            ++digits;
            c = std::fgetc(m_pFile);
        }
        if (c == '.')
        {
            put(c);
            c = std::fgetc(m_pFile);
            while (c >= '0' && c <= '9')
            {
                put(c);
                ++digits;
                c = std::fgetc(m_pFile);
            }
        }
        if (digits > 0 && (c == 'e' || c == 'E'))
        {
            put(c);
            c = std::fgetc(m_pFile);
            if (c == '+' || c == '-')
            {
                put(c);
                c = std::fgetc(m_pFile);
            }
            while (c >= '0' && c <= '9')
            {
                put(c);
                c = std::fgetc(m_pFile);
            }
        }
        if (c != EOF)
            std::ungetc(c, m_pFile);
        text[n] = '\0';
        if (digits == 0)
            return false;
        *value = std::strtof(text, nullptr);
        return true;
    }

  private:
    int SkipBlanks()
    {
        int c = std::fgetc(m_pFile);
        while (c != EOF && IsBlankChar(static_cast<char>(c)))
            c = std::fgetc(m_pFile);
        return c;
    }

    FILE* m_pFile;
};

// A node block without IDs or source indices holding the points in order;
// null when it cannot be allocated.
inline XJNodes* MakeNodes(const std::vector<XJVector>& points, bool withIDs)
{
    XJNodes* nodes = XJNodes::Create(withIDs, false);
    if (!nodes)
        return nullptr;
    if (points.size() > 0x7fffffffu || !nodes->Resize(static_cast<int>(points.size())))
    {
        delete nodes;
        return nullptr;
    }
    if (!points.empty())
        std::memcpy(static_cast<void*>(nodes->GetCoordinates()), points.data(),
                    points.size() * sizeof(XJVector));
    nodes->ComputeBoundingBox();
    return nodes;
}
} // namespace XJIFSText

#endif
