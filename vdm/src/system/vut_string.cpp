/*
 * Copies, trims, compares and converts text between fixed-width fields and terminated strings, and
 * between UTF-8 and wide characters. The functions keep no state between calls and mostly stand
 * alone. The line trimming ones share one test for blanks and line ends, and the UTF-8 ones build
 * on a decoder and an encoder for single characters.
 */
#include "vut_string.h"

#include <ctype.h>
#include <stdint.h>
#include <string.h>

namespace vut_stringimpl
{
// Tabs are not included, so they survive trimming.
inline bool isLineBlank(char c)
{
    return c == ' ' || c == '\r' || c == '\n';
}

/* Bytes of the sequence a lead byte starts and the mask of its data bits;
   0 for a continuation byte or 0xFE/0xFF, which cannot begin a character. */
inline int utf8LeadLength(unsigned char c, unsigned* mask)
{
    if (c < 0x80)
    {
        *mask = 0x7f;
        return 1;
    }
    if (c < 0xc0)
        return 0;
    if (c < 0xe0)
    {
        *mask = 0x1f;
        return 2;
    }
    if (c < 0xf0)
    {
        *mask = 0x0f;
        return 3;
    }
    if (c < 0xf8)
    {
        *mask = 0x07;
        return 4;
    }
    if (c < 0xfc)
    {
        *mask = 0x03;
        return 5;
    }
    if (c < 0xfe)
    {
        *mask = 0x01;
        return 6;
    }
    return 0;
}

/* Decodes one character at p; a sequence cut short by the terminator gives
   code point 0 and stops at the terminator instead of reading past it. */
inline const unsigned char* utf8Next(const unsigned char* p, uint32_t* code, bool* valid)
{
    unsigned mask = 0;
    int len = utf8LeadLength(*p, &mask);
    // On an invalid lead byte p does not move and code stays unset, so callers must test valid
    // before going on.
    if (len == 0)
    {
        *valid = false;
        return p;
    }
    *valid = true;
    uint32_t cp = *p & mask;
    for (int k = 1; k < len; k++)
    {
        if (p[k] == 0)
        {
            *code = 0;
            return p + k;
        }
        // Each following byte adds its low six bits: E2 82 AC starts from 2, becomes 2 * 64 + 2 =
        // 130, then 130 * 64 + 44 = 8364, hexadecimal 20AC.
        cp = (cp << 6) | (p[k] & 0x3fu);
    }
    *code = cp;
    return p + len;
}

inline int utf8Encode1(uint32_t cp, unsigned char* bytes)
{
    if (cp < 0x80)
    {
        bytes[0] = (unsigned char)cp;
        return 1;
    }
    int len;
    unsigned char lead;
    if (cp < 0x800)
    {
        len = 2;
        lead = 0xc0;
    }
    else if (cp < 0x10000)
    {
        len = 3;
        lead = 0xe0;
    }
    else if (cp < 0x200000)
    {
        len = 4;
        lead = 0xf0;
    }
    else if (cp < 0x4000000)
    {
        len = 5;
        lead = 0xf8;
    }
    else if (cp <= 0x7fffffff)
    {
        len = 6;
        lead = 0xfc;
    }
    else
        return 0; /* beyond the six-byte form: nothing to write */
    // Filled from the back, as the lowest six bits belong in the last byte: 20AC gives AC, then
    // 82, and the 2 left over joins the lead as E2.
    for (int k = len - 1; k > 0; k--)
    {
        bytes[k] = (unsigned char)(0x80 | (cp & 0x3f));
        cp >>= 6;
    }
    bytes[0] = (unsigned char)(lead | cp);
    return len;
}
} // namespace vut_stringimpl

void vut_copyString(const char* src, char* dst, int size)
{
    if (size <= 0)
        return;
    int i = 0;
    for (; i < size - 1 && src[i]; i++)
        dst[i] = src[i];
    dst[i] = '\0';
}

void vut_copyStringN(const char* src, int n, char* dst)
{
    if (n < 0)
        return;
    for (int i = 0; i < n; i++)
    {
        dst[i] = src[i];
        if (!src[i])
            break;
    }
    // Set even after an early stop; places between the copied terminator and dst[n] keep their old
    // content.
    dst[n] = '\0';
}

void vut_copyTrimRight(const char* field, int n, char* dst)
{
    if (n < 0)
        return;
    // strncpy fills up with zeros after a short field, so the scan back from n reads defined bytes
    // and drops them like blanks.
    strncpy(dst, field, (size_t)n);
    int i = n;
    while (i > 0 && (dst[i - 1] == ' ' || dst[i - 1] == '\0'))
        i--;
    dst[i] = '\0';
    dst[n] = '\0';
}

void vut_copyTrim(const char* field, char* dst, int n)
{
    // Unlike the other field copies, this one still writes a terminator when n is 0 or less.
    if (n <= 0)
    {
        dst[0] = '\0';
        return;
    }
    /* A field handed over as a shorter terminated string ends there. */
    int len = (int)strnlen(field, (size_t)n);
    int first = 0;
    while (first < len && field[first] == ' ')
        first++;
    int last = len;
    // For an all-blank field first has run to len; it returns to 0 while last stays at len, so the
    // blanks are copied.
    if (first < len)
    {
        while (last > first && field[last - 1] == ' ')
            last--;
    }
    else
        first = 0;
    memcpy(dst, field + first, (size_t)(last - first));
    dst[last - first] = '\0';
}

void vut_copyBlankPad(const char* text, int n, char* dst)
{
    if (n <= 0)
        return;
    // Blanks go in first so that a short text leaves them behind it: ABCD with n 6 ends in two
    // blanks.
    memset(dst, ' ', (size_t)n);
    size_t len = strnlen(text, (size_t)n);
    memcpy(dst, text, len);
}

void vut_copyShorten(const char* text, int n, char* dst)
{
    int len = (int)strlen(text);
    int out = 0;
    // A text that fits, blanks counted, loses only its blanks. An n of 0 or less also comes here,
    // so dst must then have room for the whole text.
    if (n <= 0 || n >= len)
    {
        for (int i = 0; i < len; i++)
        {
            if (text[i] != ' ')
                dst[out++] = text[i];
        }
        dst[out] = '\0';
        return;
    }

    int blanks = 0;
    for (int i = 0; i < len; i++)
    {
        if (text[i] == ' ')
            blanks++;
    }
    // Doubled blanks make an empty word whose share passes on. The shares add up to n, which
    // bounds the output.
    int words = blanks + 1;
    int q = n / words;
    int extra = n % words;
    int word = 0;
    int used = 0;
    int spare = 0;
    for (int i = 0; i < len; i++)
    {
        // X DISPLACEMENT with n 7 has shares 4 and 3. X leaves 3 unused, so the second word takes
        // 3 + 3 characters and the result is XDISPLA.
        int quota = q + (word < extra ? 1 : 0);
        if (text[i] == ' ')
        {
            /* What a short word leaves unused goes to the words after it. */
            if (used < quota)
                spare += quota - used;
            word++;
            used = 0;
            continue;
        }
        if (used < quota)
        {
            dst[out++] = text[i];
            used++;
        }
        else if (spare > 0)
        {
            dst[out++] = text[i];
            used++;
            spare--;
        }
    }
    dst[out] = '\0';
}

void vut_copyPrintable(const char* src, int n, char* dst)
{
    if (n < 0)
        return;
    for (int i = 0; i < n; i++)
    {
        dst[i] = src[i] == 127 ? '_' : src[i];
        if (!src[i])
            break;
    }
    dst[n] = '\0';
}

void vut_printPrintable(const char* text)
{
    vut_fprintPrintable(stdout, text);
}

void vut_fprintPrintable(FILE* stream, const char* text)
{
    for (const char* p = text; *p; p++)
        fputc(*p == 127 ? '_' : *p, stream);
}

void vut_copyCharToInt(const char* src, int n, int* dst)
{
    if (n < 0)
        return;
    for (int i = 0; i < n; i++)
    {
        // The cast keeps bytes from 128 up positive where char is signed.
        dst[i] = (unsigned char)src[i];
        if (!src[i])
            break;
    }
    dst[n] = 0;
}

void vut_copyIntToChar(const int* src, int n, char* dst)
{
    if (n < 0)
        return;
    for (int i = 0; i < n; i++)
    {
        dst[i] = (char)src[i];
        if (!src[i])
            break;
    }
    dst[n] = '\0';
}

void vut_stripExtension(const char* path, char* dst)
{
    size_t len = strlen(path);
    // memmove lets path and dst be the same buffer. dst needs room for the whole path, as the cut
    // comes after the copy.
    memmove(dst, path, len + 1);
    char* point = strrchr(dst, '.');
    if (point)
        *point = '\0';
}

void vut_trimRight(char* text)
{
    size_t len = strlen(text);
    while (len > 0 && vut_stringimpl::isLineBlank(text[len - 1]))
        len--;
    text[len] = '\0';
}

void vut_trimField(char* field, int n)
{
    if (n < 0)
        return;
    // The scan starts from the width, not from the first terminator, and line ends are not trimmed
    // here.
    int i = n;
    while (i > 0 && (field[i - 1] == ' ' || field[i - 1] == '\0'))
        i--;
    field[i] = '\0';
}

void vut_lenTrim(const char* text, int* length)
{
    int len = (int)strlen(text);
    while (len > 0 && vut_stringimpl::isLineBlank(text[len - 1]))
        len--;
    *length = len;
}

void vut_lenLead(const char* text, int* position)
{
    int i = 0;
    while (text[i] && vut_stringimpl::isLineBlank(text[i]))
        i++;
    *position = i;
}

void vut_blankString(char* buffer, int n)
{
    // A negative n counts as 0, so the terminator is still written.
    if (n < 0)
        n = 0;
    memset(buffer, ' ', (size_t)n);
    buffer[n] = '\0';
}

void vut_toLower(char* text)
{
    // tolower takes only unsigned char values or EOF, so a negative char must be cast first.
    for (char* p = text; *p; p++)
        *p = (char)tolower((unsigned char)*p);
}

void vut_toUpper(char* text)
{
    for (char* p = text; *p; p++)
        *p = (char)toupper((unsigned char)*p);
}

void vut_replaceChar(char* text, char oldchar, char newchar)
{
    for (char* p = text; *p; p++)
    {
        if (*p == oldchar)
            *p = newchar;
    }
}

void vut_countBlankLower(const char* text, int* count)
{
    int c = 0;
    for (const char* p = text; *p; p++)
    {
        if (*p == ' ' || islower((unsigned char)*p))
            c++;
    }
    *count = c;
}

int vut_equalNoCase(const char* a, const char* b)
{
    // If one text ends first, its 0 differs from the other's character, so neither is read past
    // its end.
    for (;; a++, b++)
    {
        int ca = tolower((unsigned char)*a);
        int cb = tolower((unsigned char)*b);
        if (ca != cb)
            return 1;
        if (!ca)
            return 0;
    }
}

int vut_strncmpNoCase(const char* name, const char* text, int n)
{
    // This decides only for n of 0 or less, where the loop does not run and the result would be 1.
    // Note that 1 means a match here, the reverse of vut_equalNoCase.
    if (!text[0] && name[0])
        return 0;
    for (int i = 0; i < n; i++)
    {
        int a = tolower((unsigned char)name[i]);
        int b = tolower((unsigned char)text[i]);
        if (a != b)
            return 0;
        if (!a)
            return 1;
    }
    return 1;
}

void vut_strIndex(const char* text, char c, int* position)
{
    const char* p = strchr(text, c);
    *position = p ? (int)(p - text) : -1;
}

const char* vut_nextWord(const char* text)
{
    // The search begins at the first blank, so a text with leading blanks yields its first word.
    // The result points into text.
    const char* p = strchr(text, ' ');
    if (!p)
        return NULL;
    while (*p == ' ')
        p++;
    if (*p == '\0' || *p == '\r' || *p == '\n')
        return NULL;
    return p;
}

int vut_utf8Length(const char* text)
{
    const unsigned char* p = (const unsigned char*)text;
    int count = 0;
    while (*p)
    {
        uint32_t code;
        bool valid;
        p = vut_stringimpl::utf8Next(p, &code, &valid);
        // One invalid lead byte makes the whole result 0, the same as for an empty text.
        if (!valid)
            return 0;
        count++;
    }
    return count;
}

int vut_utf8Decode(const char* text, wchar_t* out, int capacity)
{
    if (!text || !text[0] || !out || capacity <= 0)
        return 0;
    const unsigned char* p = (const unsigned char*)text;
    int count = 0;
    for (;;)
    {
        uint32_t code = 0;
        bool valid;
        p = vut_stringimpl::utf8Next(p, &code, &valid);
        // Characters already stored stay in out without a terminator, so out is usable only when
        // the result is not 0.
        if (!valid)
            return 0;
        out[count++] = (wchar_t)code;
        // The count includes the terminator, which replaces the last character when out is full:
        // abc with capacity 3 returns 3 and leaves ab, with capacity 4 it returns 4 and leaves
        // abc.
        if (count == capacity)
        {
            out[count - 1] = 0;
            return count;
        }
        if (!*p)
        {
            out[count++] = 0;
            return count;
        }
    }
}

int vut_utf8Encode(const wchar_t* text, char* out, int size)
{
    if (!text || !text[0] || !out || size <= 0)
        return 0;
    int pos = 0;
    for (const wchar_t* w = text; *w; w++)
    {
        unsigned char bytes[6];
        // A value beyond the six-byte form has length 0 and is skipped.
        int len = vut_stringimpl::utf8Encode1((uint32_t)*w, bytes);
        for (int k = 0; k < len; k++)
        {
            /* A character that does not fit is cut; the text ends there. */
            if (pos >= size - 1)
            {
                // One byte was kept back for this terminator. A text that fits exactly returns
                // size as well, so that result alone does not show a cut.
                out[pos] = '\0';
                return size;
            }
            out[pos++] = (char)bytes[k];
        }
    }
    out[pos] = '\0';
    return pos + 1;
}
