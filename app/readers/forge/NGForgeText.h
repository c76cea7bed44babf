// Text helpers of the reader's parsers: trimming and case.
#ifndef NGFORGETEXT_H
#define NGFORGETEXT_H

#include <cctype>
#include <string>

namespace ng_forge_text
{
inline std::string Trim(const std::string& s)
{
    // The range [a, b) shrinks from both ends, so a blank or empty string ends with a == b and
    // yields an empty string.
    size_t a = 0, b = s.size();
    // Without the cast, a negative char passed to isspace is undefined behaviour.
    while (a < b && isspace((unsigned char)s[a]))
        ++a;
    while (b > a && isspace((unsigned char)s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

inline std::string Upper(std::string text)
{
    for (char& c : text)
        c = char(toupper((unsigned char)c));
    return text;
}

inline std::string Lower(std::string text)
{
    for (char& c : text)
        c = char(tolower((unsigned char)c));
    return text;
}
} // namespace ng_forge_text

#endif
