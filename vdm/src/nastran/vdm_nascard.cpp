/* vdm_nascard.cpp - the NASTRAN deck card reader. */
#include "vdm_nascard.h"

#include "vdm_textnum.h"

#include "vut_mem.h"

#include <ctype.h>
#include <errno.h>
#include <limits.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <charconv>
#include <system_error>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vdm_nascardimpl
{
void copyText(char* dst, const char* src, size_t cap)
{
    size_t n = strlen(src);
    if (n >= cap)
        n = cap - 1;
    memcpy(dst, src, n);
    dst[n] = '\0';
}

void trimRight(char* s)
{
    size_t n = strlen(s);
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\r' || s[n - 1] == '\n' || s[n - 1] == '\t'))
        s[--n] = '\0';
}

bool isBlankText(const char* s)
{
    for (; *s; s++)
        if (*s != ' ' && *s != '\t')
            return false;
    return true;
}

/* the next block of a file; false at its end */
bool refill(vdm_NASCardFile* e)
{
    e->base += (long long)e->len;
    e->pos = 0;
    e->len = e->block ? fread(e->block, 1, VDM_NASCARD_BLOCK, e->file) : 0;
    return e->len > 0;
}

void closeEntry(vdm_NASCardFile* e)
{
    if (e->file)
        fclose(e->file);
    e->file = NULL;
    vut_freeMem(e->block);
    e->block = NULL;
    e->pos = e->len = 0;
}

/* one physical line of up to 254 characters; the rest of a longer line is
   passed over. False at the end of the main deck. */
bool physicalLine(vdm_NASCard* p, char* out, int cap, int* length = nullptr)
{
    for (;;)
    {
        if (p->depth < 1)
        {
            p->end = 1;
            return false;
        }
        vdm_NASCardFile* e = &p->stack[p->depth - 1];
        if (e->pos >= e->len && !refill(e))
        {
            if (p->depth == 1)
            {
                p->imageoff = e->base + (long long)e->pos;
                p->imagedepth = 1;
                p->imagebefore = e->lines;
                p->end = 1;
                return false;
            }
            closeEntry(e);
            p->depth--;
            continue;
        }
        int n = 0;
        p->imageoff = e->base + (long long)e->pos;
        p->imagedepth = p->depth;
        p->imagebefore = e->lines;
        /* a NUL byte ends the line's text, as it would end a C string */
        int room = cap - 1 < 254 ? cap - 1 : 254;
        for (;;)
        {
            const char* s = e->block + e->pos;
            size_t avail = e->len - e->pos;
            const char* nl = (const char*)memchr(s, '\n', avail);
            size_t take = nl ? (size_t)(nl - s) : avail;
            size_t copy = take < (size_t)(room - n) ? take : (size_t)(room - n);
            if (copy > 0)
            {
                const char* nul = (const char*)memchr(s, 0, copy);
                if (nul)
                {
                    copy = (size_t)(nul - s);
                    room = n + (int)copy;
                    /* what the NUL hides is lost: told, never read as a
                       shorter card */
                    if (!p->error)
                    {
                        p->error = 13;
                        p->errorline = e->lines + 1;
                        copyText(p->errorfile, e->key, sizeof p->errorfile);
                    }
                }
                memcpy(out + n, s, copy);
                n += (int)copy;
            }
            e->pos += take;
            if (nl)
            {
                e->pos++;
                break;
            }
            if (!refill(e))
                break;
        }
        out[n] = '\0';
        if (length)
            *length = n;
        e->lines++;
        p->end = 0;
        p->enddata = 0;
        return true;
    }
}

/* eight bytes at a time: whether a byte is 0, and the bytes that are
   lower-case letters (0x80 in each), both exact for any byte value */
inline uint64_t bytesOf(unsigned char c)
{
    return 0x0101010101010101ull * c;
}

/* not 0 when some byte of v is 0 */
inline uint64_t zeroBytes(uint64_t v)
{
    return (v - bytesOf(1)) & ~v & bytesOf(0x80);
}

inline uint64_t lowerMask(uint64_t x)
{
    const uint64_t low7 = bytesOf(0x7f);
    return (bytesOf(127 + 'z' + 1) - (x & low7)) & ~x & ((x & low7) + bytesOf(127 - ('a' - 1))) &
           bytesOf(0x80);
}

/* an image of n characters (n at most 80) whose buffer holds blanks up to
   column 96: upper case in place when it holds no tab, quote, '$' or
   carriage return, the usual case of a bulk data line. False leaves it to
   expand(). */
bool expandPlain(char* line, int n)
{
#if defined(__SSE2__)
    /* sixteen columns at a time */
    int blocks = (n + 15) / 16;
    __m128i v[6];
    __m128i special = _mm_setzero_si128();
    for (int k = 0; k < blocks; k++)
    {
        v[k] = _mm_loadu_si128((const __m128i*)(line + 16 * k));
        special = _mm_or_si128(special, _mm_cmpeq_epi8(v[k], _mm_set1_epi8('\t')));
        special = _mm_or_si128(special, _mm_cmpeq_epi8(v[k], _mm_set1_epi8('\'')));
        special = _mm_or_si128(special, _mm_cmpeq_epi8(v[k], _mm_set1_epi8('$')));
        special = _mm_or_si128(special, _mm_cmpeq_epi8(v[k], _mm_set1_epi8('\r')));
    }
    if (_mm_movemask_epi8(special))
        return false;
    for (int k = 0; k < blocks; k++)
    {
        /* signed compares: bytes from 0x80 up are below 'a' */
        __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(v[k], _mm_set1_epi8('a' - 1)),
                                      _mm_cmpgt_epi8(_mm_set1_epi8('z' + 1), v[k]));
        v[k] = _mm_xor_si128(v[k], _mm_and_si128(lower, _mm_set1_epi8(0x20)));
        _mm_storeu_si128((__m128i*)(line + 16 * k), v[k]);
    }
    return true;
#else
    uint64_t w[11];
    int words = (n + 7) / 8;
    memcpy(w, line, (size_t)words * 8);
    uint64_t special = 0;
    for (int k = 0; k < words; k++)
        special |= zeroBytes(w[k] ^ bytesOf('\t')) | zeroBytes(w[k] ^ bytesOf('\'')) |
                   zeroBytes(w[k] ^ bytesOf('$')) | zeroBytes(w[k] ^ bytesOf('\r'));
    if (special)
        return false;
    for (int k = 0; k < words; k++)
        w[k] ^= lowerMask(w[k]) >> 2;
    memcpy(line, w, (size_t)words * 8);
    return true;
#endif
}

/* tabs to blanks, upper case outside quotes, a '$' outside quotes ends the
   line's text; a line beginning '$' keeps it */
int expand(char* line, int cap)
{
    /* most lines hold no tab: they change in place, nothing moves, and
       the plain characters between the few that matter are passed over
       by table */
    if (!strchr(line, '\t'))
    {
        static const struct Special
        {
            unsigned char on[256];
            Special() : on()
            {
                on[0] = on[(unsigned char)'\''] = on[(unsigned char)'$'] = 1;
                for (int c = 'a'; c <= 'z'; c++)
                    on[c] = 1;
            }
        } special;
        bool dollar = line[0] == '$';
        bool quoted = false;
        int i = 0;
        int limit = cap - 1 < 255 ? cap - 1 : 255;
        for (;;)
        {
            while (i < limit && !special.on[(unsigned char)line[i]])
                i++;
            if (i >= limit || !line[i])
                break;
            char c = line[i];
            if (c == '\'')
                quoted = !quoted;
            else if (quoted)
            {
                /* inside quotes nothing changes but the closing quote */
            }
            else if (c == '$')
            {
                if (!(dollar && i == 0))
                    break;
            }
            else
                line[i] = (char)(c - 'a' + 'A');
            i++;
        }
        line[i] = '\0';
        return i;
    }
    char out[256];
    int n = 0;
    bool dollar = line[0] == '$';
    bool quoted = false;
    for (int i = 0; line[i] && n < cap - 1 && n < 255; i++)
    {
        unsigned char c = (unsigned char)line[i];
        if (c == '\t')
        {
            if (dollar)
                out[n++] = ' ';
            else
                do
                    out[n++] = ' ';
                while (n % 8 != 0 && n < cap - 1 && n < 255);
            continue;
        }
        if (c == '\'')
            quoted = !quoted;
        else if (!quoted && c == '$' && !(dollar && i == 0))
            break;
        else if (!quoted && c >= 'a' && c <= 'z')
            c = (unsigned char)(c - 'a' + 'A');
        out[n++] = (char)c;
    }
    out[n] = '\0';
    memcpy(line, out, (size_t)n + 1);
    return n;
}

bool startsNoCase(const char* s, const char* word)
{
    for (; *word; s++, word++)
        if (toupper((unsigned char)*s) != *word)
            return false;
    return true;
}

/* room for n more fields and one beyond */
bool growFieldsTo(vdm_NASCard* p, int n)
{
    int cap = p->capfields;
    while (p->numfields + n >= cap)
        cap *= 2;
    if (cap == p->capfields)
        return true;
    void* mem = vut_reallocMem(p->fields, (size_t)cap * VDM_NASCARD_FIELDLEN);
    if (!mem)
        return false;
    p->fields = (char(*)[VDM_NASCARD_FIELDLEN])mem;
    p->capfields = cap;
    return true;
}

bool growFields(vdm_NASCard* p)
{
    return growFieldsTo(p, 1);
}

void addFieldLen(vdm_NASCard* p, const char* text, size_t n)
{
    if (!growFields(p))
        return;
    if (n >= VDM_NASCARD_FIELDLEN)
        n = VDM_NASCARD_FIELDLEN - 1;
    char* f = p->fields[p->numfields];
    memcpy(f, text, n);
    f[n] = '\0';
    p->numfields++;
}

void addField(vdm_NASCard* p, const char* text)
{
    addFieldLen(p, text, strlen(text));
}

/* a field of known length into one of the small per-position tables */
void copyShort(char* dst, const char* src, size_t n)
{
    if (n >= VDM_NASCARD_ITEMLEN)
        n = VDM_NASCARD_ITEMLEN - 1;
    memcpy(dst, src, n);
    dst[n] = '\0';
}

/* item kinds: 0 plain, 1 '=', 2 integer increment, 3 real increment,
   4 '==', 5 replication; *num receives the number of 2, 3 and 5 */
int itemKind(const char* item, char* num, int cap)
{
    num[0] = '\0';
    int i = 0;
    while (item[i] == ' ' && i < 8)
        i++;
    if (!item[i])
        return 0;
    const char* star = strchr(item + i, '*');
    const char* eq = strchr(item + i, '=');
    const char* first = star && (!eq || star < eq) ? star : eq;
    if (!first)
        return 0;
    const char* rest = first + 1;
    if (*first == '=' && *rest == '=')
        return 4;
    while (*rest == ' ')
        rest++;
    bool paren = *rest == '(';
    if (paren)
        rest++;
    int n = 0;
    while (*rest && *rest != ')' && n < cap - 1)
        num[n++] = *rest++;
    num[n] = '\0';
    if (*first == '=')
    {
        if (!n && !paren)
            return 1;
        return 5;
    }
    for (int k = 0; num[k]; k++)
        if (!isdigit((unsigned char)num[k]) && num[k] != ' ')
            return 3;
    return 2;
}

/* the next free-field item: it ends at a comma, at a blank, or at blanks
   around one comma. False when the text is used up. */
bool nextItem(const char** pos, char* item, int cap)
{
    const char* s = *pos;
    while (*s == ' ')
        s++;
    if (!*s)
        return false;
    int n = 0;
    while (*s && *s != ',' && *s != ' ')
    {
        if (n < cap - 1)
            item[n++] = *s;
        s++;
    }
    item[n] = '\0';
    while (*s == ' ')
        s++;
    if (*s == ',')
        s++;
    *pos = s;
    return true;
}

void settleOwed(vdm_NASCard* p);

void rebuildReplica(vdm_NASCard* p)
{
    settleOwed(p);
    char img[256];
    int n = snprintf(img, sizeof img, "%s", p->prevname);
    for (int k = 0; k < p->numitems && n < (int)sizeof img; k++)
        n += snprintf(img + n, sizeof img - (size_t)n, ",%s", p->raw[2 + k]);
    copyText(p->line, img, sizeof p->line);
    p->length = (int)strlen(p->line);
    p->textlen = p->length;
    p->freefield = 1;
    p->include = 0;
    p->comment = 0;
    p->replica = 1;
    p->plain = 0;
    if (--p->replleft <= 0)
        p->replactive = 0;
}

inline int textWidth(const char* f, int w);

void setNameWidth(vdm_NASCard* p, const char* src, int len)
{
    if (len > 8)
        len = 8;
    /* eight columns without a NUL whose text does not end in an asterisk
       (the usual name): its trailing blanks found a word at a time */
    uint64_t w;
    if (len == 8)
    {
        memcpy(&w, src, 8);
        int n = zeroBytes(w) ? 0 : textWidth(src, 8);
        if (n > 1 && src[n - 1] != '*')
        {
            memcpy(p->name, &w, 8);
            p->name[n] = '\0';
            p->width = p->name[0] == '*' ? 16 : 8;
            return;
        }
    }
    /* trailing blanks and asterisks go; an asterisk asks for large fields */
    bool star = false;
    int n = 0;
    while (n < len && src[n])
        n++;
    while (n > 1 && (src[n - 1] == ' ' || src[n - 1] == '*'))
    {
        if (src[n - 1] == '*')
            star = true;
        n--;
    }
    if (n == 1 && src[0] == ' ')
        n = 0;
    memcpy(p->name, src, (size_t)n);
    p->name[n] = '\0';
    p->width = star || p->name[0] == '*' ? 16 : 8;
}

void splitFree(vdm_NASCard* p)
{
    char img[256];
    copyText(img, p->line, sizeof img);
    char* dollar = strchr(img, '$');
    if (dollar)
        *dollar = '\0';
    /* the name part ends at the first comma */
    const char* comma = strchr(img, ',');
    const char* pos = comma ? comma + 1 : img + strlen(img);
    char item[VDM_NASCARD_ITEMLEN];
    int count = 0;
    int start = p->numfields;
    int prevcount = p->numitems;
    /* a large field line (name with '*') holds 4 data fields like its
       fixed form, so its continuations land where the fixed form's do */
    int perline = p->width == 16 ? 4 : 8;
    int last = 1 + perline;
    char prev[10][VDM_NASCARD_ITEMLEN];
    memcpy(prev, p->prev, sizeof prev);
    for (int pp = 2; pp <= last + 1;)
    {
        if (!nextItem(&pos, item, sizeof item))
            break;
        if (pp == last + 1)
        {
            copyText(p->marker, item, sizeof p->marker);
            /* data after the marker would be lost without a word */
            if (nextItem(&pos, item, sizeof item) && !p->error)
            {
                p->error = 12;
                p->errorline = p->imageline;
                copyText(p->errorfile, p->depth > 0 ? p->stack[p->depth - 1].key : "",
                         sizeof p->errorfile);
            }
            break;
        }
        char num[VDM_NASCARD_ITEMLEN];
        int kind = itemKind(item, num, sizeof num);
        copyText(p->raw[pp], item, VDM_NASCARD_ITEMLEN);
        count++;
        if (kind == 4)
        {
            for (int q = pp; q < 2 + prevcount && q <= last; q++)
            {
                addField(p, prev[q]);
                copyText(p->prev[q], prev[q], VDM_NASCARD_ITEMLEN);
                copyText(p->raw[q], prev[q], VDM_NASCARD_ITEMLEN);
                pp = q + 1;
                count = q - 1;
            }
            break;
        }
        char value[VDM_NASCARD_ITEMLEN];
        if (kind == 1 || kind == 5)
            copyText(value, prev[pp], sizeof value);
        else if (kind == 2)
        {
            long long v = (long long)vdm_NASCardParseInt(prev[pp]) + vdm_NASCardParseInt(num);
            if (v > INT_MAX)
                v = INT_MAX;
            if (v < INT_MIN)
                v = INT_MIN;
            snprintf(value, sizeof value, "%d", (int)v);
        }
        else if (kind == 3)
            snprintf(value, sizeof value, "%f",
                     vdm_NASCardParseReal(prev[pp]) + vdm_NASCardParseReal(num));
        else
            copyText(value, item, sizeof value);
        addField(p, value);
        copyText(p->prev[pp], value, VDM_NASCARD_ITEMLEN);
        pp++;
    }
    p->numitems = count;
    while (p->numfields - start < perline)
    {
        int before = p->numfields;
        addField(p, "");
        if (p->numfields == before)
            break;
    }
}

/* the continuation marker of a fixed-field image (columns 73-80), as
   splitFixed finds it, without the fields */
void fixedMarker(vdm_NASCard* p)
{
    int n = p->length < 80 ? p->length : 80;
    bool quoted = false;
    /* without a '$' there is nothing to look for */
    for (int i = n > 1 && memchr(p->line + 1, '$', (size_t)(n - 1)) ? 1 : n; i < n; i++)
    {
        if (p->line[i] == '\'')
            quoted = !quoted;
        else if (p->line[i] == '$' && !quoted)
            return;
    }
    char m[9];
    memset(m, ' ', 8);
    if (n > 72)
        memcpy(m, p->line + 72, (size_t)(n - 72));
    m[8] = '\0';
    memcpy(p->marker, m, sizeof m);
}

/* the width of a field of w columns (8 or 16) without its trailing
   blanks */
inline int textWidth(const char* f, int w)
{
    for (int k = w / 8 - 1; k >= 0; k--)
    {
        uint64_t x;
        memcpy(&x, f + 8 * k, 8);
        uint64_t v = x ^ bytesOf(' ');
        /* 0x80 in every byte that is not a blank */
        uint64_t m = (((v & bytesOf(0x7f)) + bytesOf(0x7f)) | v) & bytesOf(0x80);
        if (m)
        {
            int top = 63 - __builtin_clzll(m);
            return 8 * k + top / 8 + 1;
        }
    }
    return 0;
}

static_assert(VDM_NASCARD_ITEMLEN > 16 && VDM_NASCARD_FIELDLEN > 16,
              "a fixed field of 16 and its end fit every table");

/* the items of a plain image of fields fw wide (80 columns of text and
   blanks, with blanks beyond) where they lie, into the previous-value
   and raw tables, and into the field table too when asked (room for
   them made) */
void cutPlain(vdm_NASCard* p, const char* img, int fw, bool fields)
{
    const int nf = 64 / fw;
    for (int k = 0; k < nf; k++)
    {
        const char* f = img + 8 + k * fw;
        int len = textWidth(f, fw);
        if (fields)
        {
            char* dst = p->fields[p->numfields++];
            memcpy(dst, f, 16);
            dst[len] = '\0';
        }
        memcpy(p->prev[2 + k], f, 16);
        p->prev[2 + k][len] = '\0';
        memcpy(p->raw[2 + k], f, 16);
        p->raw[2 + k][len] = '\0';
    }
    p->numitems = nf;
}

/* the items a card read by vdm_NASCardReadPlain left owed, before
   anything reads or replaces them */
void settleOwed(vdm_NASCard* p)
{
    if (!p->owed)
        return;
    p->owed = 0;
    cutPlain(p, p->plainimg, 8, false);
}

/* the marker of a plain image without its trailing blanks, as Split
   leaves it */
void plainMarker(vdm_NASCard* p, const char* img)
{
    memcpy(p->marker, img + 72, 8);
    p->marker[textWidth(img + 72, 8)] = '\0';
}

void splitFixed(vdm_NASCard* p)
{
    /* an image of 80 columns of text and blanks alone, the usual one, is
       cut where it lies */
    const int fw = p->width == 16 ? 16 : 8;
    const int nf = 64 / fw;
    if (p->plain && p->length == 80 && (p->numfields + nf < p->capfields || growFieldsTo(p, nf)))
    {
        cutPlain(p, p->line, fw, true);
        plainMarker(p, p->line);
        return;
    }
    /* blanks beyond column 80 let every field be copied as 16 bytes at
       once and cut after */
    char img[96];
    memset(img, ' ', sizeof img);
    size_t n = p->length > 0 ? (size_t)p->length : 0;
    memcpy(img, p->line, n > 80 ? 80 : n);
    /* a '$' outside quotes ends the image; most images hold none */
    int cut = 80;
    if (memchr(img + 1, '$', 79))
    {
        bool quoted = false;
        for (int i = 0; i < 80; i++)
        {
            if (img[i] == '\'')
                quoted = !quoted;
            else if (img[i] == '$' && !quoted && i > 0)
            {
                cut = i;
                break;
            }
        }
    }
    int w = p->width;
    int pos = 2;
    int count = 0;
    /* an image of blanks and text alone (the usual one) has its fields
       trimmed eight columns at a time */
    bool blanksOnly = cut >= 80 && !memchr(img, '\r', 80) && !memchr(img, '\n', 80) &&
                      !memchr(img, '\t', 80);
    for (int c = 8; c <= 71; c += w, pos++)
    {
        /* the field is trimmed where it lies: no copy, no strlen */
        int len = w;
        if (c + len > cut)
            len = cut > c ? cut - c : 0;
        const char* f = img + c;
        if (blanksOnly)
            len = textWidth(f, w);
        else
            while (len > 0 && (f[len - 1] == ' ' || f[len - 1] == '\r' || f[len - 1] == '\n' ||
                               f[len - 1] == '\t'))
                len--;
        if (!growFields(p))
            break;
        char* dst = p->fields[p->numfields++];
        memcpy(dst, f, 16);
        dst[len] = '\0';
        if (pos <= 9)
        {
            memcpy(p->prev[pos], f, 16);
            p->prev[pos][len] = '\0';
            memcpy(p->raw[pos], f, 16);
            p->raw[pos][len] = '\0';
        }
        count++;
    }
    p->numitems = count;
    if (cut >= 80)
    {
        memcpy(p->marker, img + 72, 8);
        p->marker[8] = '\0';
    }
}

/* the usual bulk data line, read where it lies in the file's block: a
   whole line of at most 80 columns, no NUL, tab, quote, '$' or carriage
   return, its name in upper or lower case and no free field mark in its
   first ten columns, and none of the lines the general reading treats
   apart (blank, continued or ENDDATA by a blank or 'E' first, INCLUDE,
   the pre-processor words). The image, its length and every mark are
   what the general reading leaves. False leaves the line unread.
   scanPlainLine checks the line at s (96 bytes of which can be looked
   at) and makes its image: upper case, blanks from its end on; *take_ is
   the line's length before its newline, *textlen its last text column. */
bool scanPlainLine(const char* s, char img[96], int* take_, int* textlen)
{
    unsigned char first = (unsigned char)s[0];
    if (first == ' ' || first == 'E' || first == 'e' || first == 'I' || first == 'i' ||
        first >= 0x80)
        return false;
#if defined(__SSE2__)
    /* one sweep over 80 bytes: the line's end, the bytes that send it the
       general way, its last text column, then upper case with blanks
       from the end on. Every byte below a blank (the tab, the carriage
       return, NUL and the other controls) and from 0x80 up sends the line
       the general way, which reads those as it always has; the newline is
       one of those bytes, so the first of them must be the line's end. */
    __m128i v[5];
    uint64_t badLo = 0, badHi = 0, txLo = 0, txHi = 0, freeMarks = 0;
    /* the fifth block only for a line that does not end in the first
       four */
    for (int k = 0; k < 5 && (k < 4 || !badLo); k++)
    {
        v[k] = _mm_loadu_si128((const __m128i*)(s + 16 * k));
        /* signed: bytes from 0x80 up are below a blank too */
        __m128i bad = _mm_or_si128(_mm_cmplt_epi8(v[k], _mm_set1_epi8(' ')),
                                   _mm_cmpeq_epi8(v[k], _mm_set1_epi8('\'')));
        bad = _mm_or_si128(bad, _mm_cmpeq_epi8(v[k], _mm_set1_epi8('$')));
        uint64_t bm = (uint64_t)_mm_movemask_epi8(bad);
        uint64_t tx =
            (uint64_t)(~_mm_movemask_epi8(_mm_cmpeq_epi8(v[k], _mm_set1_epi8(' '))) & 0xffff);
        if (k == 0)
            freeMarks = (uint64_t)_mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi8(v[k], _mm_set1_epi8(',')),
                             _mm_cmpeq_epi8(v[k], _mm_set1_epi8('='))));
        if (k < 4)
        {
            badLo |= bm << (16 * k);
            txLo |= tx << (16 * k);
        }
        else
        {
            badHi = bm;
            txHi = tx;
        }
    }
    /* a line of 80 columns ends in column 81 */
    int take = badLo ? __builtin_ctzll(badLo) : badHi ? 64 + __builtin_ctzll(badHi) : 80;
    if (s[take] != '\n' || take < 2)
        return false;
    /* the bits of the bytes before the newline */
    const uint64_t loKeep = take >= 64 ? ~0ull : ((uint64_t)1 << take) - 1;
    const uint64_t hiKeep = take <= 64 ? 0 : ((uint64_t)1 << (take - 64)) - 1;
    if (freeMarks & 0x3ff & loKeep)
        return false;
    txLo &= loKeep;
    txHi &= hiKeep;
    int n = txHi ? 64 + 64 - __builtin_clzll(txHi) : txLo ? 64 - __builtin_clzll(txLo) : 0;
    const __m128i index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (int k = 0; k < 5; k++)
    {
        /* a block wholly after the line's end is blanks */
        if (16 * k >= take)
        {
            _mm_storeu_si128((__m128i*)(img + 16 * k), _mm_set1_epi8(' '));
            continue;
        }
        /* signed compares: bytes from 0x80 up are below 'a' */
        __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(v[k], _mm_set1_epi8('a' - 1)),
                                      _mm_cmpgt_epi8(_mm_set1_epi8('z' + 1), v[k]));
        __m128i up = _mm_xor_si128(v[k], _mm_and_si128(lower, _mm_set1_epi8(0x20)));
        __m128i beyond = _mm_cmpgt_epi8(_mm_add_epi8(index, _mm_set1_epi8((char)(16 * k))),
                                        _mm_set1_epi8((char)(take - 1)));
        up = _mm_or_si128(_mm_andnot_si128(beyond, up), _mm_and_si128(beyond, _mm_set1_epi8(' ')));
        _mm_storeu_si128((__m128i*)(img + 16 * k), up);
    }
#else
    const char* nl = (const char*)memchr(s, '\n', 81);
    if (!nl)
        return false;
    const int take = (int)(nl - s);
    if (take < 2)
        return false;
    memcpy(img, s, 80);
    memset(img + take, ' ', 96 - (size_t)take);
    if (memchr(img, 0, (size_t)take) || memchr(img, ',', 10) || memchr(img, '=', 10))
        return false;
    int n = take;
    while (n > 0 && img[n - 1] == ' ')
        n--;
    if (!expandPlain(img, n))
        return false;
#endif
    if (img[1] == 'U' || img[1] == 'H')
        return false;
    *take_ = take;
    *textlen = n;
    return true;
}

/* the line scanned at the block's position becomes the image at hand,
   with every mark the general reading gives it but the name: where it
   lies (passing over it), then its image */
void passPlainLine(vdm_NASCard* p, vdm_NASCardFile* e, int take)
{
    p->imageoff = e->base + (long long)e->pos;
    p->imagedepth = p->depth;
    p->imagebefore = e->lines;
    e->pos += (size_t)take + 1;
    e->lines++;
    p->end = 0;
    p->enddata = 0;
    p->cardline = p->imageline = e->lines;
}

void setPlainImage(vdm_NASCard* p, const char* img, int n)
{
    p->comment = 0;
    p->include = 0;
    memcpy(p->line, img, 80);
    p->line[80] = '\0';
    p->length = 80;
    p->textlen = n;
    p->plain = 1;
    p->freefield = 0;
}

void takePlainLine(vdm_NASCard* p, vdm_NASCardFile* e, const char* img, int take, int n)
{
    passPlainLine(p, e, take);
    setPlainImage(p, img, n);
}

bool plainLineInPlace(vdm_NASCard* p)
{
    if (p->depth < 1)
        return false;
    vdm_NASCardFile* e = &p->stack[p->depth - 1];
    /* far enough from the block's end that 96 bytes can be looked at */
    if (e->pos >= e->len || e->len - e->pos < 96)
        return false;
    char img[96];
    int take = 0, n = 0;
    if (!scanPlainLine(e->block + e->pos, img, &take, &n))
        return false;
    takePlainLine(p, e, img, take, n);
    setNameWidth(p, p->line, 8);
    return true;
}
} // namespace vdm_nascardimpl

using namespace vdm_nascardimpl;

vdm_NASCard* vdm_NASCardBegin(void)
{
    vdm_NASCard* p = (vdm_NASCard*)vut_mallocMem(sizeof(vdm_NASCard));
    if (!p)
        return NULL;
    memset(p, 0, sizeof *p);
    p->capfields = 256;
    p->fields = (char(*)[VDM_NASCARD_FIELDLEN])vut_mallocMem((size_t)p->capfields *
                                                              VDM_NASCARD_FIELDLEN);
    if (!p->fields)
    {
        vut_freeMem(p);
        return NULL;
    }
    p->width = 8;
    return p;
}

void vdm_NASCardEnd(vdm_NASCard* p)
{
    if (!p)
        return;
    vut_freeMem(p->fields);
    vut_freeMem(p);
}

int vdm_NASCardOpen(vdm_NASCard* p, const char* path, int* ierr)
{
    *ierr = 0;
    if (!path)
        path = "";
    char key[1100];
    char* real = realpath(path, NULL);
    copyText(key, real ? real : path, sizeof key);
    free(real);
    /* a file already being read would be read again without end */
    for (int i = 0; i < p->depth; i++)
        if (strcmp(p->stack[i].key, key) == 0)
        {
            *ierr = 12;
            return p->depth;
        }
    if (p->depth >= VDM_NASCARD_MAXFILES)
    {
        *ierr = 12;
        return p->depth;
    }
    FILE* f = fopen(path, "rb");
    if (!f)
    {
        *ierr = 6;
        return p->depth;
    }
    unsigned char head[83];
    size_t got = fread(head, 1, sizeof head, f);
    bool text = got > 0 && head[0] != 0;
    for (size_t i = 0; text && i < got; i++)
    {
        unsigned char c = head[i];
        text = (c >= 0x20 && c <= 0x7e) || c == '\t' || c == '\n' || c == '\r' || c == 0;
    }
    if (!text)
    {
        fclose(f);
        *ierr = 12;
        return p->depth;
    }
    rewind(f);
    char* block = (char*)vut_mallocMem(VDM_NASCARD_BLOCK);
    if (!block)
    {
        fclose(f);
        *ierr = 4;
        return p->depth;
    }
    vdm_NASCardFile* e = &p->stack[p->depth];
    e->file = f;
    e->block = block;
    e->pos = e->len = 0;
    e->base = 0;
    e->lines = 0;
    e->depth = p->depth + 1;
    copyText(e->key, key, sizeof e->key);
    p->depth++;
    p->end = 0;
    p->enddata = 0;
    return p->depth;
}

void vdm_NASCardCloseAll(vdm_NASCard* p)
{
    for (int i = 0; i < p->depth; i++)
        closeEntry(&p->stack[i]);
    p->depth = 0;
}

void vdm_NASCardRewind(vdm_NASCard* p)
{
    while (p->depth > 1)
    {
        closeEntry(&p->stack[p->depth - 1]);
        p->depth--;
    }
    if (p->depth == 1)
    {
        rewind(p->stack[0].file);
        p->stack[0].pos = p->stack[0].len = 0;
        p->stack[0].base = 0;
        p->stack[0].lines = 0;
    }
    p->end = 0;
    p->enddata = 0;
    p->replactive = 0;
    p->replleft = 0;
    p->error = 0;
}

int vdm_NASCardDepth(vdm_NASCard* p)
{
    return p->depth;
}

void vdm_NASCardReadControl(vdm_NASCard* p)
{
    char buf[256];
    if (!physicalLine(p, buf, sizeof buf))
        return;
    p->cardline = p->imageline = p->stack[p->depth - 1].lines;
    buf[90] = '\0';
    char* s = buf;
    while (*s == ' ' || *s == '\t')
        s++;
    char line[256];
    copyText(line, s, sizeof line);
    trimRight(line);
    p->include = 0;
    if (startsNoCase(line, "INCLUDE"))
    {
        memcpy(line, "INCLUDE", 7);
        p->include = 1;
    }
    else if (strncmp(line, "SUBTITLE", 8) && strncmp(line, "TITLE", 5) &&
             strncmp(line, "LABEL", 5))
        expand(line, sizeof line);
    copyText(p->line, line, sizeof p->line);
    p->length = (int)strlen(p->line);
    p->textlen = p->length;
    p->plain = 0;
    p->comment = p->line[0] == '\0' || p->line[0] == '$';
    int n = 0;
    const char* c = p->line;
    while (c[n] && !strchr(" (),=", c[n]) && n < 24)
        n++;
    char word[VDM_NASCARD_ITEMLEN];
    memcpy(word, c, (size_t)n);
    word[n] = '\0';
    while (c[n] && !strchr(" (),=", c[n]))
        n++;
    copyText(p->name, word, sizeof p->name);
    copyText(p->prevname, word, sizeof p->prevname);
    copyText(p->saved, p->line, sizeof p->saved);
    vdm_NASCardClearFields(p);
    const char* r = c + n;
    if (*r == '(' || *r == ')' || *r == ',')
        r++;
    while (*r && *r != '=')
    {
        while (*r && strchr(" (),", *r))
            r++;
        if (!*r || *r == '=')
            break;
        char item[VDM_NASCARD_FIELDLEN];
        int k = 0;
        while (*r && !strchr(" (),=", *r))
        {
            if (k < VDM_NASCARD_FIELDLEN - 1)
                item[k++] = *r;
            r++;
        }
        item[k] = '\0';
        addField(p, item);
    }
}

void vdm_NASCardReadImage(vdm_NASCard* p)
{
    if (p->replactive && p->replleft > 0)
    {
        rebuildReplica(p);
        return;
    }
    char buf[256];
    int n = 0;
    p->replica = 0;
    p->plain = 0;
    if (plainLineInPlace(p))
        return;
    if (!physicalLine(p, buf, sizeof buf, &n))
        return;
    p->cardline = p->imageline = p->stack[p->depth - 1].lines;
    /* the length is carried along from here: the image is never measured
       again. Blanks beyond its end let it be scanned a word at a time. */
    char line[256];
    if (n > 80)
        n = 80;
    while (n > 0 && (buf[n - 1] == ' ' || buf[n - 1] == '\r' || buf[n - 1] == '\n' ||
                     buf[n - 1] == '\t'))
        n--;
    memcpy(line, buf, (size_t)n);
    memset(line + n, ' ', 96 - (size_t)n);
    line[n] = '\0';
    p->comment = 0;
    p->include = 0;
    bool plain = false;
    for (int i = 0; i < 8 && line[i]; i++)
    {
        if (line[i] == ' ')
            continue;
        if (line[i] == '$')
        {
            line[0] = '$';
            p->comment = 1;
        }
        break;
    }
    if (line[0] == '\0')
        p->comment = 1;
    /* the first column tells most lines from an INCLUDE without the
       case folding (which a locale may give bytes from 0x80 up) */
    unsigned char first = (unsigned char)line[0];
    if (!p->comment && (first == 'I' || first == 'i' || first >= 0x80) &&
        startsNoCase(line, "INCLUDE"))
    {
        memcpy(line, "INCLUDE", 7);
        p->include = 1;
        const char* q = line + 7;
        while (*q == ' ')
            q++;
        if (*q == '\'' && !strchr(q + 1, '\''))
        {
            char more[256];
            if (physicalLine(p, more, sizeof more))
            {
                more[90] = '\0';
                trimRight(more);
                const char* m = more;
                while (*m == ' ' || *m == '\t')
                    m++;
                size_t have = strlen(line);
                copyText(line + have, m, sizeof line - have);
            }
        }
        n = (int)strlen(line);
    }
    else if (!p->comment)
    {
        line[n] = ' ';
        plain = expandPlain(line, n);
        if (!plain)
        {
            line[n] = '\0';
            n = expand(line, 81);
        }
        line[n] = '\0';
    }
    /* the pre-processor lines are read as cards; a line too short to
       hold the word is none */
    if ((n >= 6 && line[1] == 'U' && strncmp(line + 1, "UGSPE", 5) == 0) ||
        (n >= 12 && line[1] == 'H' && strncmp(line + 1, "HMNAME COMP", 11) == 0))
    {
        line[0] = 'V';
        p->comment = 0;
    }
    if (!p->comment && n > 6 && (line[0] == 'E' || line[0] == ' ') &&
        (strncmp(line, "ENDDATA", 7) == 0 || strncmp(line, " ENDDATA", 8) == 0))
    {
        p->end = 1;
        p->enddata = 1;
        return;
    }
    int text = n;
    while (text > 0 && (line[text - 1] == ' ' || line[text - 1] == '\r' ||
                        line[text - 1] == '\n' || line[text - 1] == '\t'))
        text--;
    if (!p->include && n < 80)
    {
        memset(line + n, ' ', (size_t)(80 - n));
        n = 80;
        line[80] = '\0';
    }
    if (n >= (int)sizeof p->line)
        n = (int)sizeof p->line - 1;
    memcpy(p->line, line, (size_t)n);
    p->line[n] = '\0';
    p->length = n;
    p->textlen = text < n ? text : n;
    p->plain = plain && n == 80;
    p->freefield = 0;
    if (p->comment)
    {
        copyText(p->name, "$", sizeof p->name);
        p->width = 8;
        return;
    }
    if (p->include)
    {
        copyText(p->name, "INCLUDE", sizeof p->name);
        p->width = 8;
        return;
    }
    if (memchr(p->line, ',', 10) || memchr(p->line, '=', 10))
        p->freefield = 1;
    if (!p->freefield)
    {
        setNameWidth(p, p->line, 8);
        return;
    }
    char* dollar = strchr(p->line, '$');
    if (dollar)
        *dollar = '\0';
    p->length = (int)strlen(p->line);
    p->textlen = p->length;
    const char* comma = strchr(p->line, ',');
    int len = comma ? (int)(comma - p->line) : (int)strlen(p->line);
    char part[VDM_NASCARD_ITEMLEN];
    int cp = len < 24 ? len : 24;
    memcpy(part, p->line, (size_t)cp);
    part[cp] = '\0';
    char num[VDM_NASCARD_ITEMLEN];
    int kind = itemKind(part, num, sizeof num);
    if (kind == 5)
    {
        int n = vdm_NASCardParseInt(num);
        /* a replication count is cut like any over-long number */
        if (n > VDM_NASCARD_MAXREPL)
            n = VDM_NASCARD_MAXREPL;
        p->replactive = n > 0;
        p->replleft = n > 0 ? n : 0;
        if (n > 0)
            rebuildReplica(p);
        return;
    }
    if (kind == 1)
        return; /* the previous card's name stays */
    char trimmed[VDM_NASCARD_ITEMLEN];
    const char* s = part;
    while (*s == ' ')
        s++;
    copyText(trimmed, s, sizeof trimmed);
    trimRight(trimmed);
    setNameWidth(p, trimmed, (int)strlen(trimmed));
}

void vdm_NASCardSplit(vdm_NASCard* p)
{
    settleOwed(p);
    p->marker[0] = '\0';
    if (p->include)
    {
        const char* s = p->line + 7;
        while (*s == ' ')
            s++;
        char word[VDM_NASCARD_FIELDLEN];
        int k = 0;
        while (s[k] && s[k] != ' ' && k < VDM_NASCARD_FIELDLEN - 1)
        {
            word[k] = s[k];
            k++;
        }
        word[k] = '\0';
        addField(p, word);
        return;
    }
    if (p->freefield)
        splitFree(p);
    else if (p->nosplit)
        fixedMarker(p);
    else
        splitFixed(p);
    trimRight(p->marker);
}

namespace vdm_nascardimpl
{
/* a card whole, with every continuation; with plain, a card of one
   plain small field image is kept unsplit (true) */
bool readCard(vdm_NASCard* p, bool plain)
{
    static_assert(sizeof p->prevname == sizeof p->name, "names of one size");
    memcpy(p->prevname, p->name, sizeof p->prevname);
    p->prevname[sizeof p->prevname - 1] = '\0';
    /* the first image without its trailing blanks, as far as they are
       known, then cut to the saved image's room */
    int n = p->textlen >= 0 && p->textlen <= p->length ? p->textlen : p->length;
    if (n > VDM_NASCARD_FIELDLEN)
        n = VDM_NASCARD_FIELDLEN;
    /* a plain fixed field image holds no NUL and its text length is
       exact */
    if (!p->plain || p->length != 80 || p->freefield)
    {
        n = (int)strnlen(p->line, (size_t)n);
        while (n > 0 && (p->line[n - 1] == ' ' || p->line[n - 1] == '\r' ||
                         p->line[n - 1] == '\n' || p->line[n - 1] == '\t'))
            n--;
    }
    memcpy(p->saved, p->line, (size_t)n);
    p->saved[n] = '\0';
    int first = p->imageline;
    bool split = true;
    p->cardfree = 0;
    /* the image is held as it is; it is split only when a continuation
       follows, before that continuation is */
    bool held = plain && !p->comment && !p->include && !p->freefield && !p->nosplit &&
                p->plain && p->length == 80 && p->width == 8;
    if (held)
    {
        /* every item the previous card owes is replaced by this one's */
        memcpy(p->plainimg, p->line, 80);
        memset(p->plainimg + 80, ' ', sizeof p->plainimg - 81);
        p->plainimg[sizeof p->plainimg - 1] = '\0';
        p->owed = 1;
        plainMarker(p, p->plainimg);
        split = false;
    }
    for (;;)
    {
        if (split && !p->comment)
        {
            p->cardfree |= p->freefield;
            vdm_NASCardSplit(p);
            if (p->include)
                break;
        }
        vdm_NASCardReadImage(p);
        if (p->end)
            break;
        bool markerBlank = isBlankText(p->marker);
        if (p->comment)
        {
            /* comments between a card and its continuation are passed
               over: the line after them decides whether the card goes on */
            split = false;
            continue;
        }
        const char* a = p->name[0] ? p->name + 1 : p->name;
        const char* b = p->marker[0] ? p->marker + 1 : p->marker;
        bool nameBlank = p->name[0] == '\0';
        if ((nameBlank && markerBlank) || (!nameBlank && strcmp(a, b) == 0))
        {
            if (held)
            {
                held = false;
                p->owed = 0;
                if (growFieldsTo(p, 8))
                    cutPlain(p, p->plainimg, 8, true);
            }
            /* continuation lines never start replication or keep it */
            split = true;
            continue;
        }
        break;
    }
    p->cardline = first;
    return held;
}
} // namespace vdm_nascardimpl

void vdm_NASCardRead(vdm_NASCard* p)
{
    readCard(p, false);
}

int vdm_NASCardReadPlain(vdm_NASCard* p)
{
    return readCard(p, true) ? 1 : 0;
}

const char* vdm_NASCardPlainImage(vdm_NASCard* p)
{
    return p->plainimg;
}

int vdm_NASCardPlainRun(vdm_NASCard* p, const char* name, int max,
                        int (*each)(void* data, const char* image), void* data)
{
    /* the image at hand must be one vdm_NASCardReadPlain holds: of the
       main deck, read not rebuilt, small field, no marker in columns 73
       to 80 (so a line of another name starts a card of its own) */
    if (max <= 0 || p->depth != 1 || p->imagedepth != 1 || p->replica || p->replactive ||
        p->end || p->comment || p->include || p->freefield || p->nosplit || !p->plain ||
        p->length != 80 || p->width != 8 || p->textlen > 72 || strcmp(p->name, name) != 0)
        return 0;
    vdm_NASCardFile* e = &p->stack[0];
    memset(p->plainimg + 80, ' ', sizeof p->plainimg - 81);
    p->plainimg[sizeof p->plainimg - 1] = '\0';
    /* the image at hand and the next line's in turn, copied out once */
    char img[2][96];
    memcpy(img[0], p->line, 80);
    memset(img[0] + 80, ' ', 15);
    memset(img[1] + 80, ' ', 15);
    img[0][95] = img[1][95] = '\0';
    int cur = 0, curText = p->textlen, curLine = p->imageline;
    int done = 0, text = 0, first = 0;
    bool go = true;
    while (go && done < max && e->pos < e->len && e->len - e->pos >= 96)
    {
        /* the image at hand is a card whole when the line after it is one
           of the same eight columns: a name of two letters or more is no
           continuation of an image without a marker */
        int take = 0, n = 0;
        char* next = img[cur ^ 1];
        if (!scanPlainLine(e->block + e->pos, next, &take, &n) || memcmp(next, img[cur], 8) != 0 ||
            n > 72)
            break;
        text = curText;
        first = curLine;
        go = each(data, img[cur]) != 0;
        passPlainLine(p, e, take);
        curText = n;
        curLine = p->imageline;
        cur ^= 1;
        done++;
    }
    if (done == 0)
        return 0;
    /* the line after the last card is the image at hand; its name and
       width, of the same eight columns, stay as they are */
    setPlainImage(p, img[cur], curText);
    memcpy(p->plainimg, img[cur ^ 1], 80);
    /* what reading the last card whole leaves */
    memcpy(p->prevname, p->name, sizeof p->prevname);
    memcpy(p->saved, p->plainimg, (size_t)text);
    p->saved[text] = '\0';
    p->cardfree = 0;
    p->owed = 1;
    plainMarker(p, p->plainimg);
    p->numfields = 0;
    p->cardline = first;
    return done;
}

int vdm_NASCardIsComment(vdm_NASCard* p)
{
    if (p->line[0] == '\0')
        return 1;
    if (p->line[0] != '$')
        return isBlankText(p->line) ? 1 : 0;
    return strncmp(p->line, "$UGSPE", 6) != 0 && strncmp(p->line, "$HMNAME COMP", 12) != 0;
}

int vdm_NASCardAtEnd(vdm_NASCard* p)
{
    return p->end;
}

void vdm_NASCardClearFields(vdm_NASCard* p)
{
    p->numfields = 0;
}

int vdm_NASCardNumFields(vdm_NASCard* p)
{
    return p->numfields;
}

const char* vdm_NASCardText(vdm_NASCard* p, int n)
{
    if (n < 0 || n >= p->numfields)
        return "";
    return p->fields[n];
}

int vdm_NASCardParseInt(const char* s)
{
    while (*s == ' ' || *s == '\t')
        s++;
    bool neg = false;
    if (*s == '+' || *s == '-')
        neg = *s++ == '-';
    long long v = 0;
    while (*s >= '0' && *s <= '9')
    {
        v = v * 10 + (*s++ - '0');
        if (v > (long long)INT_MAX + 1)
            v = (long long)INT_MAX + 1;
    }
    if (neg)
        v = -v;
    if (v > INT_MAX)
        v = INT_MAX;
    if (v < INT_MIN)
        v = INT_MIN;
    return (int)v;
}

namespace vdm_nascardimpl
{
/* The usual field, a short decimal with an optional exponent in any of
   the NASTRAN forms, read without copying: a mantissa of at most 2^53
   scaled by an exact power of ten up to 1e22 rounds once, so the value
   is the correctly rounded one strtod gives. False for anything else
   (blanks inside, long mantissas, large exponents, stray characters). */
bool fastReal(const char* s, double* out)
{
    bool neg = false;
    if (*s == '+' || *s == '-')
        neg = *s++ == '-';
    uint64_t m = 0;
    int digits = 0, frac = 0;
    bool dot = false;
    for (;; s++)
    {
        if (*s >= '0' && *s <= '9')
        {
            if (++digits > 19)
                return false;
            m = m * 10 + (uint64_t)(*s - '0');
            if (dot)
                frac++;
        }
        else if (*s == '.' && !dot)
            dot = true;
        else
            break;
    }
    if (digits == 0)
        return false;
    int e = 0;
    if (*s == 'E' || *s == 'e' || *s == 'D' || *s == 'd' || *s == '+' || *s == '-')
    {
        if (*s != '+' && *s != '-')
            s++;
        bool eneg = false;
        if (*s == '+' || *s == '-')
            eneg = *s++ == '-';
        int ed = 0;
        for (; *s >= '0' && *s <= '9'; s++)
        {
            if (++ed > 3)
                return false;
            e = e * 10 + (*s - '0');
        }
        if (ed == 0)
            return false;
        if (eneg)
            e = -e;
    }
    while (*s == ' ')
        s++;
    if (*s)
        return false;
    return vdm_TextScaledReal(m, e - frac, neg, out);
}
} // namespace vdm_nascardimpl

double vdm_NASCardParseReal(const char* s)
{
    while (*s == ' ')
        s++;
    if (!*s)
        return 0.0;
    double fast = 0.0;
    if (fastReal(s, &fast))
        return fast;
    char buf[48];
    int n = 0;
    for (int i = 0; s[i] && n < 39; i++)
    {
        char c = s[i];
        if (c == ' ')
            continue;
        if (c == 'D' || c == 'd')
            c = 'E';
        if ((c == '+' || c == '-') && n > 0 && buf[n - 1] != 'E' && buf[n - 1] != 'e' && n < 38)
            buf[n++] = 'E';
        buf[n++] = c;
    }
    buf[n] = '\0';
    if (n == 0)
        return 0.0;
    /* from_chars does the common forms without the locale; a leading '+'
       it does not take, and a value out of range it leaves to strtod */
    const char* b = buf[0] == '+' && buf[1] != '-' && buf[1] != '+' ? buf + 1 : buf;
    double v = 0.0;
    std::from_chars_result r = std::from_chars(b, buf + n, v);
    if (r.ec == std::errc())
        return v;
    return strtod(buf, NULL);
}

int vdm_NASCardInt(vdm_NASCard* p, int n)
{
    return vdm_NASCardParseInt(vdm_NASCardText(p, n));
}

void vdm_NASCardInt2(vdm_NASCard* p, int n, int* a, int* b)
{
    *a = vdm_NASCardInt(p, n);
    *b = vdm_NASCardInt(p, n + 1);
}

double vdm_NASCardReal(vdm_NASCard* p, int n)
{
    return vdm_NASCardParseReal(vdm_NASCardText(p, n));
}

float vdm_NASCardFloat(vdm_NASCard* p, int n)
{
    return (float)vdm_NASCardReal(p, n);
}

void vdm_NASCardReal3(vdm_NASCard* p, int n, double v[3])
{
    for (int i = 0; i < 3; i++)
        v[i] = vdm_NASCardReal(p, n + i);
}

void vdm_NASCardFloat3(vdm_NASCard* p, int n, float v[3])
{
    for (int i = 0; i < 3; i++)
        v[i] = vdm_NASCardFloat(p, n + i);
}

namespace vdm_nascardimpl
{
/* a field of blanks, a sign and digits alone (the usual grid id) read as
   an integer, clamped as a real would be; false for any other text */
bool plainInt(const char* s, int* out)
{
    while (*s == ' ')
        s++;
    bool neg = false;
    if (*s == '+' || *s == '-')
        neg = *s++ == '-';
    if (*s < '0' || *s > '9')
        return false;
    long long v = 0;
    for (; *s >= '0' && *s <= '9'; s++)
        if (v <= INT_MAX)
            v = v * 10 + (*s - '0');
    while (*s == ' ')
        s++;
    if (*s)
        return false;
    if (neg)
        v = -v;
    *out = v >= INT_MAX ? INT_MAX : v <= INT_MIN ? INT_MIN : (int)v;
    return true;
}
} // namespace vdm_nascardimpl

int vdm_NASCardTextAsGrid(const char* text)
{
    int out = 0;
    if (plainInt(text, &out))
        return out;
    double v = vdm_NASCardParseReal(text);
    return v >= INT_MAX ? INT_MAX : v <= INT_MIN ? INT_MIN : (int)v;
}

void vdm_NASCardRealsAsInts(vdm_NASCard* p, int n, int count, int* out)
{
    for (int i = 0; i < count; i++)
        out[i] = vdm_NASCardTextAsGrid(vdm_NASCardText(p, n + i));
}

int vdm_NASCardTextIsBlank(const char* text)
{
    return isBlankText(text) ? 1 : 0;
}

int vdm_NASCardIsBlank(vdm_NASCard* p, int n)
{
    return vdm_NASCardTextIsBlank(vdm_NASCardText(p, n));
}

int vdm_NASCardIsName(vdm_NASCard* p, int n)
{
    if (n < 0 || n >= p->numfields)
        return 0;
    for (const char* s = p->fields[n]; *s; s++)
        if (isdigit((unsigned char)*s))
            return 0;
    return 1;
}

int vdm_NASCardTextIsInteger(const char* text)
{
    for (const char* s = text; *s; s++)
        if (!isdigit((unsigned char)*s) && *s != ' ' && *s != '+' && *s != '-')
            return 0;
    return 1;
}

int vdm_NASCardIsInteger(vdm_NASCard* p, int n)
{
    if (n < 0 || n >= p->numfields)
        return 0;
    return vdm_NASCardTextIsInteger(p->fields[n]);
}

int vdm_NASCardValueInt(vdm_NASCard* p, int* result)
{
    char* eq = strchr(p->line, '=');
    if (eq)
        *eq = ' ';
    const char* b = strchr(p->line, ' ');
    if (!b)
    {
        *result = 0;
        return 0;
    }
    *result = 1;
    return vdm_NASCardParseInt(b);
}

namespace vdm_nascardimpl
{
void afterBlanks(const char* line, char* text, int maxlen)
{
    const char* b = strchr(line, ' ');
    if (!b)
    {
        if (maxlen > 0)
            text[0] = '\0';
        return;
    }
    while (*b == ' ')
        b++;
    if (maxlen > 0)
        copyText(text, b, (size_t)maxlen);
}
} // namespace vdm_nascardimpl

void vdm_NASCardValueText(vdm_NASCard* p, char* text, int maxlen)
{
    char* eq = strchr(p->line, '=');
    if (eq)
        *eq = ' ';
    char* lf = strchr(p->line, '\n');
    if (lf)
        *lf = '\0';
    trimRight(p->line);
    afterBlanks(p->line, text, maxlen);
}

void vdm_NASCardParenText(vdm_NASCard* p, char* text, int maxlen)
{
    char* open = strchr(p->line, '(');
    if (!open)
    {
        if (maxlen > 0)
            text[0] = '\0';
        return;
    }
    *open = ' ';
    char* close = strchr(p->line, ')');
    if (close)
        *close = '\0';
    trimRight(p->line);
    afterBlanks(p->line, text, maxlen);
}

void vdm_NASCardGetImage(vdm_NASCard* p, char* text)
{
    strcpy(text, p->line);
}

void vdm_NASCardGetName(vdm_NASCard* p, char* text)
{
    strcpy(text, p->name);
}

void vdm_NASCardGetCardImage(vdm_NASCard* p, char* text)
{
    strcpy(text, p->saved);
}

void vdm_NASCardGetPrevName(vdm_NASCard* p, char* text)
{
    strcpy(text, p->prevname);
}

void vdm_NASCardGetInteger(vdm_NASCard* p, int kind, int* out)
{
    if (kind == 1)
        *out = p->depth > 0 ? p->stack[p->depth - 1].lines : 0;
    else if (kind == 2)
        *out = p->cardline;
    else if (kind == 3)
        *out = p->numfields;
}

int vdm_NASCardError(vdm_NASCard* p)
{
    int e = p->error;
    p->error = 0;
    return e;
}

const char* vdm_NASCardNamePtr(vdm_NASCard* p)
{
    return p->name;
}

void vdm_NASCardSkipToAlpha(vdm_NASCard* p)
{
    char buf[256];
    while (physicalLine(p, buf, sizeof buf))
    {
        unsigned char c = (unsigned char)buf[0];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            continue;
        /* back to the line's start in the file it came from, which is the
           one at hand: an include that ended before it has been closed */
        vdm_NASCardFile* e = &p->stack[p->depth - 1];
        long long off = p->imageoff;
        if (off >= e->base && off <= e->base + (long long)e->len)
            e->pos = (size_t)(off - e->base);
        else
        {
            if (fseeko(e->file, (off_t)off, SEEK_SET) != 0)
                return;
            e->base = off;
            e->pos = e->len = 0;
        }
        e->lines = p->imagebefore;
        return;
    }
}

int vdm_NASCardSeek(vdm_NASCard* p, long long off, int lines)
{
    if (p->depth != 1 || !p->stack[0].file || off < 0)
        return 0;
    vdm_NASCardFile* e = &p->stack[0];
    /* within the block at hand nothing is read again */
    if (off >= e->base && off <= e->base + (long long)e->len)
        e->pos = (size_t)(off - e->base);
    else
    {
        if (fseeko(e->file, (off_t)off, SEEK_SET) != 0)
            return 0;
        e->base = off;
        e->pos = e->len = 0;
    }
    e->lines = lines;
    p->end = 0;
    p->enddata = 0;
    p->replactive = p->replleft = 0;
    vdm_NASCardReadImage(p);
    return 1;
}
