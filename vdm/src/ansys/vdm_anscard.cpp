/* vdm_anscard.cpp - the ANSYS card reader. */
#include "vdm_anscard.h"

#include "vdm_textnum.h"

#include "vsy_dictionary.h"
#include "vut_array.h"
#include "vut_mem.h"
#include "vut_number.h"

#include <ctype.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include <charconv>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vdm_anscardimpl
{
void clearField(vdm_ANSCard* p, int i)
{
    p->text[i][0] = '\0';
    p->type[i] = 0;
    p->ival[i] = 0;
    p->dval[i] = 0.0;
    p->quoted[i] = 0;
}

/* at least a whole line's worth of bytes ahead in the buffer, unless the
   file ends first */
void fillBuffer(vdm_ANSCard* p)
{
    size_t avail = p->buflen - p->bufpos;
    if (avail > VDM_ANSCARD_LINE || p->bufeof || !p->file)
        return;
    memmove(p->buf, p->buf + p->bufpos, avail);
    p->bufbase += (int64_t)p->bufpos;
    p->bufpos = 0;
    size_t want = sizeof p->buf - avail;
    size_t got = fread(p->buf + avail, 1, want, p->file);
    p->buflen = avail + got;
    if (got < want)
        p->bufeof = 1;
}

/* the buffer emptied: the next read starts at the file's position pos */
void resetBuffer(vdm_ANSCard* p, int64_t pos)
{
    p->bufbase = pos;
    p->bufpos = p->buflen = 0;
    p->bufeof = 0;
}

const char kEndNblock[] = "! end of nblock command";

bool endsNodeBlock(const char* s, size_t n)
{
    const size_t m = sizeof kEndNblock - 1;
    for (const char* c = s; n >= m;)
    {
        const char* b = (const char*)memchr(c, '!', n - m + 1);
        if (!b)
            return false;
        if (memcmp(b, kEndNblock, m) == 0)
            return true;
        n -= (size_t)(b + 1 - c);
        c = b + 1;
    }
    return false;
}

/* 1 a line read, 0 end of file. A line is at most 640 characters up to
   and with its line end, as a line of text ends at its first NUL. */
int readLine(vdm_ANSCard* p)
{
    fillBuffer(p);
    size_t avail = p->buflen - p->bufpos;
    if (avail == 0)
        return 0;
    const char* s = p->buf + p->bufpos;
    size_t take = avail < VDM_ANSCARD_LINE ? avail : VDM_ANSCARD_LINE;
    size_t n = 0;
    bool plain = false;
#if defined(__SSE2__)
    /* the usual line, copied while its end is sought sixteen bytes at a
       time; one with a NUL or a "!" before its end, or whose end is not in
       a whole sixteen, goes the general way */
    {
        const __m128i nl = _mm_set1_epi8('\n'), bang = _mm_set1_epi8('!');
        const __m128i nul = _mm_setzero_si128();
        auto stops = [&](__m128i v)
        {
            return _mm_movemask_epi8(_mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(v, nl), _mm_cmpeq_epi8(v, nul)), _mm_cmpeq_epi8(v, bang)));
        };
        size_t k = 0;
        unsigned m = 0;
        /* thirty-two at a time while they last, then sixteen */
        for (; k + 32 <= take; k += 32)
        {
            const __m128i v0 = _mm_loadu_si128((const __m128i*)(s + k));
            const __m128i v1 = _mm_loadu_si128((const __m128i*)(s + k + 16));
            _mm_storeu_si128((__m128i*)(p->line + k), v0);
            _mm_storeu_si128((__m128i*)(p->line + k + 16), v1);
            m = (unsigned)stops(v0) | (unsigned)stops(v1) << 16;
            if (m)
                break;
        }
        if (!m && k + 16 <= take)
        {
            const __m128i v = _mm_loadu_si128((const __m128i*)(s + k));
            _mm_storeu_si128((__m128i*)(p->line + k), v);
            m = (unsigned)stops(v);
        }
        if (m)
        {
            const size_t at = k + (size_t)__builtin_ctz(m);
            plain = s[at] == '\n';
            n = at + 1;
        }
    }
#endif
    if (plain)
    {
        p->bufpos += n;
        p->line[n] = '\0';
    }
    else
    {
        const char* nl = (const char*)memchr(s, '\n', take);
        n = nl ? (size_t)(nl - s) + 1 : take;
        p->bufpos += n;
        const char* z = (const char*)memchr(s, '\0', n);
        if (z)
            n = (size_t)(z - s);
        /* archives end a node block with a comment the block reader must
           see as the command that ends it */
        if (endsNodeBlock(s, n))
        {
            strcpy(p->line, "N,R5.0,LOC,     -1,");
            n = strlen(p->line);
        }
        else
        {
            memcpy(p->line, s, n);
            p->line[n] = '\0';
        }
    }
    if (n > 0 && (p->line[n - 1] == '\n' || p->line[n - 1] == '\r'))
        p->line[--n] = '\0';
    p->linelen = (int)n;
    p->lineno++;
    p->numcmd = 1;
    p->nextcmd = 0;
    p->cmds[0] = p->line;
    p->unsplit = 1;
    return 1;
}

void splitCommands(vdm_ANSCard* p)
{
    int n = 0;
    p->cmds[0] = p->line;
    for (int i = 0; i < VDM_ANSCARD_LINE && p->line[i]; i++)
    {
        char c = p->line[i];
        if (c == '$')
        {
            p->line[i] = '\0';
            p->cmds[++n] = p->line + i + 1;
        }
        else if (c == '\n' || c == '\r')
        {
            p->line[i] = '\0';
            break;
        }
    }
    p->numcmd = n + 1;
    p->nextcmd = 0;
    p->unsplit = 0;
}

/* the command's text: leading blanks gone, tabs as blanks, cut at a
   comment or a line end */
void commandText(const char* cmd, char* out)
{
    while (*cmd == ' ')
        cmd++;
    int n = 0;
    for (; *cmd && *cmd != '!' && *cmd != '\n' && *cmd != '\r' && n < VDM_ANSCARD_LINE; cmd++)
        out[n++] = *cmd == '\t' ? ' ' : *cmd;
    out[n] = '\0';
}

bool isComment(const char* text)
{
    return !text[0] || ((text[0] == 'C' || text[0] == 'c') && strncmp(text + 1, "***", 3) == 0);
}

void convertField(vdm_ANSCard* p, int i)
{
    if (!p->quoted[i])
    {
        size_t n = strlen(p->text[i]);
        while (n > 0 && p->text[i][n - 1] == ' ')
            p->text[i][--n] = '\0';
    }
    int kind = 0, iv = 0;
    double dv = 0.0;
    vut_numScan(p->text[i], 0, &kind, &iv, &dv);
    p->type[i] = kind;
    p->ival[i] = kind == 1 ? iv : 0;
    p->dval[i] = kind == 1 ? (double)iv : (kind == 4 ? dv : 0.0);
}

/* splits the command text into fields; false for an over-long field.
   Fields past the reader's 128 are read and dropped. */
bool splitFields(vdm_ANSCard* p, const char* cmd)
{
    int f = 0, len = 0;
    bool started = false; /* leading blanks of the field are skipped */
    char scratch[VDM_ANSCARD_FIELDLEN + 1];
    auto dst = [&]() -> char* { return f < VDM_ANSCARD_FIELDS ? p->text[f] : scratch; };
    clearField(p, 0);
    for (const char* c = cmd;; c++)
    {
        if (*c == '\0' || *c == ',')
        {
            dst()[len] = '\0';
            bool last = *c == '\0';
            if (!last || len > 0)
            {
                if (f < VDM_ANSCARD_FIELDS)
                    convertField(p, f);
                f++;
            }
            if (last)
                break;
            if (f < VDM_ANSCARD_FIELDS)
                clearField(p, f);
            len = 0;
            started = false;
            continue;
        }
        if (!started && *c == ' ')
            continue;
        bool first = !started;
        started = true;
        if (*c == '"' || *c == '\'')
        {
            if (!first)
                continue; /* a quote inside an unquoted field is dropped */
            if (f < VDM_ANSCARD_FIELDS)
            {
                p->quoted[f] = 1;
                p->quotedany = 1;
            }
            for (c++; *c && *c != '"' && *c != '\''; c++)
            {
                if (len >= VDM_ANSCARD_FIELDLEN)
                    return false;
                dst()[len++] = *c;
            }
            if (!*c)
                c--;
            continue;
        }
        if (len >= VDM_ANSCARD_FIELDLEN)
            return false;
        dst()[len++] = *c;
    }
    p->numfield = f < VDM_ANSCARD_FIELDS ? f : VDM_ANSCARD_FIELDS;
    return true;
}

int commandLine(vdm_ANSCard* p)
{
    if (p->unsplit)
        splitCommands(p);
    char text[VDM_ANSCARD_LINE + 1];
    commandText(p->cmds[p->nextcmd++], text);
    while (isComment(text))
    {
        if (!readLine(p))
            return VDM_ANSCARD_EOF;
        splitCommands(p);
        commandText(p->cmds[p->nextcmd++], text);
    }
    strcpy(p->image, text);
    p->imagelen = -1;
    if (!splitFields(p, text))
        return VDM_ANSCARD_ERROR;
    return VDM_ANSCARD_COMMAND;
}

int formatLine(vdm_ANSCard* p, const char* rec)
{
    while (*rec == ' ')
        rec++;
    if (*rec != '(')
        return VDM_ANSCARD_ERROR;
    rec++;
    p->numformat = 0;
    char item[VDM_ANSCARD_FIELDLEN + 1];
    int len = 0;
    for (const char* c = rec;; c++)
    {
        if (*c == ',' || *c == ')' || *c == '\0')
        {
            item[len] = '\0';
            const char* s = item;
            int repeat = 0;
            bool digits = false;
            while (isdigit((unsigned char)*s))
            {
                if (repeat < VDM_ANSCARD_FORMATS)
                    repeat = repeat * 10 + (*s - '0');
                digits = true;
                s++;
            }
            if (!digits)
                repeat = 1;
            char letter = (char)toupper((unsigned char)*s);
            int type = letter == 'I' ? 1 : (strchr("DEFG", letter) && letter ? 4 : 3);
            if (*s)
                s++;
            int width = 0;
            while (isdigit((unsigned char)*s) && width < 100000)
                width = width * 10 + (*s++ - '0');
            if (len > 0)
                for (int k = 0; k < repeat && p->numformat < VDM_ANSCARD_FORMATS; k++)
                {
                    p->formattype[p->numformat] = type;
                    p->formatwidth[p->numformat] = width;
                    p->numformat++;
                }
            if (*c != ',')
                break;
            len = 0;
            continue;
        }
        if (*c == ' ')
            continue;
        if (len >= VDM_ANSCARD_FIELDLEN)
            return VDM_ANSCARD_ERROR;
        item[len++] = *c;
    }
    return VDM_ANSCARD_FORMAT;
}

/* The leading number of a fixed-width field [s, e) of the line, as "%d"
   and "%le" would read it (blanks first, a sign, digits; text after the
   number is left), read where it lies: blocks of millions of records pass
   here. */
const char* skipBlanks(const char* s, const char* e)
{
    while (s < e && (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r' || *s == '\f' || *s == '\v'))
        s++;
    return s;
}

bool scanInt(const char* s, const char* e, int* value)
{
    s = skipBlanks(s, e);
    bool neg = s < e && *s == '-';
    if (s < e && (*s == '-' || *s == '+'))
        s++;
    if (s >= e || (unsigned)(*s - '0') > 9)
        return false;
    long long v = 0;
    for (; s < e && (unsigned)(*s - '0') <= 9; s++)
        if (v < 100000000000LL)
            v = v * 10 + (*s - '0');
    v = neg ? -v : v;
    /* what does not fit an int is held at its limit */
    *value = v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : (int)v);
    return true;
}

bool plainReal(const char* s, const char* e, double* value);
bool sciReal(const char* s, const char* e, double* value);

bool scanReal(const char* s, const char* e, double* value)
{
    s = skipBlanks(s, e);
    if (sciReal(s, e, value) || plainReal(s, e, value))
        return true;
    /* plain decimal fields, the common case, are read by from_chars; strtod
       takes the rest (a plus sign, hexadecimal) as scanf would */
    double v = 0.0;
    std::from_chars_result r = std::from_chars(s, e, v);
    if (r.ec == std::errc() && s < e && *s != '+' &&
        !(r.ptr < e && (*r.ptr == 'x' || *r.ptr == 'X')))
    {
        *value = v;
        return true;
    }
    char text[VDM_ANSCARD_LINE + 1];
    size_t n = (size_t)(e - s);
    memcpy(text, s, n);
    text[n] = '\0';
    char* end = NULL;
    v = strtod(text, &end);
    if (end == text)
        return false;
    *value = v;
    return true;
}

/* past the blanks of [b, e), eight at a time: fixed-width fields are
   mostly blanks */
inline const char* skipSpaces(const char* b, const char* e)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    while (e - b >= 8)
    {
        uint64_t x;
        memcpy(&x, b, 8);
        x ^= 0x2020202020202020ULL;
        if (x)
            return b + (__builtin_ctzll(x) >> 3);
        b += 8;
    }
#endif
    while (b < e && *b == ' ')
        b++;
    return b;
}

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
/* the eight characters in x after the first skip (0 to 7), all digits, as
   a number; false when one is not a digit */
inline bool digitsAfter(uint64_t x, unsigned skip, int* value)
{
    /* the characters skipped become leading zeros */
    const uint64_t zeros = ~(~0ULL << (8 * skip)) & 0x3030303030303030ULL;
    x = (x & (~0ULL << (8 * skip))) | zeros;
    if (vdm_TextDigitBytes(x) != 8)
        return false;
    *value = (int)(uint32_t)vdm_TextDigitsValue(x, 8);
    return true;
}

/* the last m (1 to 8) of the eight characters in x, all digits, as a
   number; false when one is not a digit */
inline bool digits8(uint64_t x, ptrdiff_t m, int* value)
{
    return digitsAfter(x, (unsigned)(8 - m), value);
}
#endif

/* the digits from c on, up to lim, added to m; eight characters at a time
   where eight are left (the many of a fraction), the digits among them
   found at once. Where the run ends. */
inline const char* digitRun(const char* c, const char* lim, uint64_t* m, bool eights)
{
    uint64_t acc = *m; /* kept local: the characters could alias it */
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    static const uint32_t p10[9] = {1,      10,      100,      1000,     10000,
                                    100000, 1000000, 10000000, 100000000};
    while (eights && lim - c >= 8)
    {
        uint64_t x;
        memcpy(&x, c, 8);
        const unsigned n = (unsigned)vdm_TextDigitBytes(x);
        if (n == 0)
            break;
        acc = acc * p10[n] + vdm_TextDigitsValue(x, (int)n);
        c += n;
        if (n < 8)
        {
            *m = acc;
            return c;
        }
    }
#else
    (void)eights;
#endif
    for (unsigned d; c < lim && (d = (unsigned)(*c - '0')) <= 9; c++)
        acc = acc * 10 + d;
    *m = acc;
    return c;
}

/* The usual real: an optional minus, digits with at most one point (one
   before it at least) and an exponent of at most four digits, the digits
   making an integer below 2^53 and the power of ten within 22 of it. The
   integer and the power are then exact, and one multiplication or division
   rounds once, to the value from_chars gives. False leaves the field to it. */
bool plainReal(const char* s, const char* e, double* value)
{
    const char* c = s;
    const bool neg = c < e && *c == '-';
    c += neg;
    uint64_t m = 0;
    const char* d0 = c;
    c = digitRun(c, e - c > 19 ? c + 19 : e, &m, false);
    int whole = (int)(c - d0), frac = 0;
    if (whole == 0)
        return false;
    if (c < e && *c == '.')
    {
        const char* f0 = ++c;
        c = digitRun(c, e - c > 19 - whole ? c + (19 - whole) : e, &m, true);
        frac = (int)(c - f0);
    }
    if (c < e && (unsigned)(*c - '0') <= 9)
        return false; /* more digits than an integer holds */
    int ex = 0;
    if (c < e && (*c == 'e' || *c == 'E'))
    {
        const char* x = c + 1;
        const bool eneg = x < e && *x == '-';
        x += x < e && (*x == '-' || *x == '+');
        const char* x0 = x;
        while (x < e && (unsigned)(*x - '0') <= 9 && x - x0 < 4)
            ex = ex * 10 + (*x++ - '0');
        if (x == x0 || (x < e && (unsigned)(*x - '0') <= 9))
            return false;
        ex = eneg ? -ex : ex;
        c = x;
    }
    /* "0x" starts a hexadecimal number, which goes the general way */
    if (c < e && (*c == 'x' || *c == 'X'))
        return false;
    return vdm_TextScaledReal(m, ex - frac, neg, value);
}

/* The form blocks of nodes are written in, one digit, a point, 8 to 16
   more and an exponent of a sign and two or three digits that ends the
   field ("-1.2345678901234E+003"): its places are known, so it is read
   without a scan. The integer and power are those plainReal finds, and
   the value the one it gives; false leaves the field to it. */
bool sciReal(const char* s, const char* e, double* value)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    static const uint64_t u10[17] = {1ULL,
                                     10ULL,
                                     100ULL,
                                     1000ULL,
                                     10000ULL,
                                     100000ULL,
                                     1000000ULL,
                                     10000000ULL,
                                     100000000ULL,
                                     1000000000ULL,
                                     10000000000ULL,
                                     100000000000ULL,
                                     1000000000000ULL,
                                     10000000000000ULL,
                                     100000000000000ULL,
                                     1000000000000000ULL,
                                     10000000000000000ULL};
    const bool neg = s < e && *s == '-';
    const char* c = s + neg;
    /* digit, point, eight digits, E, sign, two digits at the least */
    if (e - c < 14 || (unsigned)(c[0] - '0') > 9 || c[1] != '.')
        return false;
    const unsigned x1 = (unsigned)(e[-1] - '0'), x2 = (unsigned)(e[-2] - '0'),
                   x3 = (unsigned)(e[-3] - '0');
    if (x1 > 9 || x2 > 9)
        return false;
    const int xd = x3 <= 9 ? 3 : 2;
    const char* sg = e - xd - 1;
    if ((*sg != '+' && *sg != '-') || (sg[-1] != 'E' && sg[-1] != 'e'))
        return false;
    const char* f0 = c + 2;
    const int frac = (int)(sg - 1 - f0);
    if (frac < 8 || frac > 16)
        return false;
    uint64_t hi, lo;
    memcpy(&hi, f0, 8);
    memcpy(&lo, sg - 9, 8);
    int h = 0, l = 0;
    /* the first eight places, then the last frac - 8: those before them
       in lo are the first eight's, already found digits, and count as
       zeros */
    if (!digitsAfter(hi, 0, &h) || (frac > 8 && !digitsAfter(lo, (unsigned)(16 - frac), &l)))
        return false;
    const uint64_t m = (uint64_t)(c[0] - '0') * u10[frac] + (uint64_t)h * u10[frac - 8] + (uint64_t)l;
    int ex = (int)(x2 * 10 + x1) + (xd == 3 ? (int)x3 * 100 : 0);
    ex = *sg == '-' ? -ex : ex;
    return vdm_TextScaledReal(m, ex - frac, neg, value);
#else
    (void)s;
    (void)e;
    (void)value;
    return false;
#endif
}

/* an integer field of up to 18 digits read here, anything else by scanInt;
   a field that ends in at most eight digits (the usual right-aligned one)
   is read eight characters at once, from the line that starts at lo */
inline bool fieldInt(const char* b, const char* e, const char* lo, int* value)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    {
        bool neg = *b == '-';
        const char* d = b + (*b == '-' || *b == '+');
        ptrdiff_t m = e - d;
        int v = 0;
        if (m >= 1 && m <= 8 && e - 8 >= lo)
        {
            uint64_t x;
            memcpy(&x, e - 8, 8);
            if (digits8(x, m, &v))
            {
                *value = neg ? -v : v;
                return true;
            }
        }
    }
#endif
    const char* s = b;
    bool neg = *s == '-';
    if (*s == '-' || *s == '+')
        s++;
    const char* d = s;
    const char* lim = e - s > 18 ? s + 18 : e;
    uint64_t v = 0;
    while (s < lim && (unsigned)(*s - '0') <= 9)
        v = v * 10 + (unsigned)(*s++ - '0');
    if (s == d || (s == lim && s < e && (unsigned)(*s - '0') <= 9))
        return scanInt(b, e, value);
    int64_t w = neg ? -(int64_t)v : (int64_t)v;
    *value = w > INT_MAX ? INT_MAX : (w < INT_MIN ? INT_MIN : (int)w);
    return true;
}

/* one field of a data record, at column start of the line (L long), by
   its own type and width; false when it does not convert */
inline bool dataField(vdm_ANSCard* p, int i, int start, int w, int t, int L)
{
    const char* line = p->line;
    p->type[i] = t;
    p->ival[i] = 0;
    p->dval[i] = 0.0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    /* the usual integer field, whole in the line: blanks, a sign and at
       most eight digits up to its end, read from its last eight
       characters at once; any other form goes the general way */
    if (t == 1 && w >= 8 && start + w <= L)
    {
        const char* e = line + start + w;
        uint64_t x;
        memcpy(&x, e - 8, 8);
        uint64_t sp = x ^ 0x2020202020202020ULL;
        /* the characters before those eight are blanks (one in the
           usual width of nine) */
        if (w == 8 || (w == 9 ? line[start] == ' ' : skipSpaces(line + start, e - 8) == e - 8))
        {
            if (sp == 0)
                return true; /* a blank field */
            int lead = __builtin_ctzll(sp) >> 3;
            char c = (char)(x >> (8 * lead));
            bool sign = c == '-' || c == '+';
            ptrdiff_t m = 8 - lead - (sign ? 1 : 0);
            int v = 0;
            if (m >= 1 && digits8(x, m, &v))
            {
                v = c == '-' ? -v : v;
                p->ival[i] = v;
                p->dval[i] = v;
                return true;
            }
        }
    }
#endif
    /* a field the line's end cuts short ends there (its text is padded
       with blanks, which a number ignores); one past it stays 0 */
    if (start < L && (t == 1 || t == 4))
    {
        const char* e = line + (start + w <= L ? start + w : L);
        const char* b = skipSpaces(line + start, e);
        if (b < e)
        {
            if (t == 1)
            {
                int v = 0;
                bool ok = fieldInt(b, e, line, &v);
                p->ival[i] = v;
                p->dval[i] = v;
                return ok;
            }
            /* b is past the blanks: the usual form is read at once */
            double v = 0;
            bool ok = sciReal(b, e, &v) || scanReal(b, e, &v);
            p->dval[i] = v;
            return ok;
        }
    }
    return true;
}

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
/* A run of integer fields of one width (9 to 16; W 9 is the usual one,
   W 0 any other), whole in the line from column start: each read from its
   last eight characters when the ones before are blanks, digits after
   blanks first and a sign only when those fail; anything else by
   dataField. Blocks of elements are nothing but such runs. */
template <int W>
inline bool intRun(vdm_ANSCard* p, int i, int count, int start, int width, int L)
{
    const int w = W ? W : width;
    const char* f = p->line + start;
    int* iv = p->ival + i;
    double* dv = p->dval + i;
    int* ty = p->type + i;
    int k0 = 0;
#if defined(__SSE2__)
    for (const __m128i one = _mm_set1_epi32(1); k0 + 4 <= count; k0 += 4)
        _mm_storeu_si128((__m128i*)(ty + k0), one);
#endif
    for (int k = k0; k < count; k++)
        ty[k] = 1;
    for (int k = 0; k < count; k++, f += w)
    {
        uint64_t x;
        memcpy(&x, f + w - 8, 8);
        const uint64_t sp = x ^ 0x2020202020202020ULL;
        if (W == 9 ? f[0] == ' ' : skipSpaces(f, f + w - 8) == f + w - 8)
        {
            if (sp == 0)
            {
                iv[k] = 0;
                continue;
            }
            /* the blanks below the lowest other byte become zeros (a digit
               there keeps its 0x10 bit out of the mask) */
            const uint64_t zeros = ((sp & (0 - sp)) - 1) & 0x1010101010101010ULL;
            int v = 0;
            if (digitsAfter(x | zeros, 0, &v))
            {
                iv[k] = v;
                continue;
            }
            const int lead = __builtin_ctzll(sp) >> 3;
            const char c = (char)(x >> (8 * lead));
            if ((c == '-' || c == '+') && lead < 7 && digitsAfter(x, (unsigned)lead + 1, &v))
            {
                v = c == '-' ? -v : v;
                iv[k] = v;
                continue;
            }
        }
        if (!dataField(p, i + k, start + k * w, w, 1, L))
            return false;
    }
    /* an integer field's real is its value, as dataField gives it */
    k0 = 0;
#if defined(__SSE2__)
    for (; k0 + 2 <= count; k0 += 2)
        _mm_storeu_pd(dv + k0, _mm_cvtepi32_pd(_mm_loadl_epi64((const __m128i*)(iv + k0))));
#endif
    for (int k = k0; k < count; k++)
        dv[k] = iv[k];
    return true;
}
#endif

int dataRecord(vdm_ANSCard* p)
{
    int L = p->linelen;
    while (L > 0 && (p->line[L - 1] == '\n' || p->line[L - 1] == '\r'))
        L--;
    int start = 0, i = 0;
    bool ok = true;
    const int n = p->numfixed;
    for (int r = 0; r < p->numrun && ok; r++)
    {
        const int t = p->runtype[r], w = p->runwidth[r], count = p->runcount[r];
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        if (t == 1 && w >= 9 && w <= 16 && start + w * count <= L)
            ok = w == 9 ? intRun<9>(p, i, count, start, w, L)
                        : intRun<0>(p, i, count, start, w, L);
        else
#endif
            for (int k = 0; k < count && ok; k++)
                ok = dataField(p, i + k, start + k * w, w, t, L);
        i += count;
        start += w * count;
    }
    if (!ok)
    {
        /* not a data record: the command after the block */
        p->line[L] = '\0';
        p->linelen = L;
        p->unsplit = 1;
        return commandLine(p);
    }
    /* a block's records are many and their images and texts seldom asked
       for: the line stands for them until the next read */
    if (p->quotedany)
    {
        memset(p->quoted, 0, sizeof p->quoted);
        p->quotedany = 0;
    }
    if (p->readyany)
    {
        memset(p->ready, 0, sizeof p->ready);
        p->readyany = 0;
    }
    p->lazy = n;
    p->imagelen = L;
    p->numfield = n;
    p->numcmd = 1;
    p->nextcmd = 1;
    return VDM_ANSCARD_DATA;
}

/* the field's text; a data record's is cut from the line now, by the
   format it was read with (SetFormat cuts them all before changing it) */
const char* textOf(vdm_ANSCard* p, int i)
{
    if (i < p->lazy && !p->ready[i])
    {
        char* t = p->text[i];
        int start = 0;
        for (int k = 0; k < i; k++)
            start += p->fixedwidth[k];
        int L = p->imagelen, w = p->fixedwidth[i];
        if (start >= L)
            t[0] = '\0';
        else
        {
            int k = start + w <= L ? w : L - start;
            if (w > VDM_ANSCARD_FIELDLEN)
                w = VDM_ANSCARD_FIELDLEN;
            if (k > w)
                k = w;
            memcpy(t, p->line + start, (size_t)k);
            memset(t + k, ' ', (size_t)(w - k));
            t[w] = '\0';
        }
        p->ready[i] = 1;
        p->readyany = 1;
    }
    return p->text[i];
}

/* the value a text field names in the parameter dictionary */
const vdm_ANSCardParam* param(vdm_ANSCard* p, int index)
{
    if (!p->dict || p->type[index] != 3)
        return NULL;
    void* v = NULL;
    vsy_DictionaryLookup(p->dict, textOf(p, index), &v);
    return (const vdm_ANSCardParam*)v;
}
} // namespace vdm_anscardimpl

using namespace vdm_anscardimpl;

vdm_ANSCard* vdm_ANSCardBegin(void)
{
    vdm_ANSCard* p = (vdm_ANSCard*)vut_mallocMem(sizeof(vdm_ANSCard));
    if (!p)
        return NULL;
    memset(p, 0, sizeof *p);
    p->mode = VDM_ANSCARD_COMMAND;
    p->cmds[0] = p->line;
    return p;
}

void vdm_ANSCardEnd(vdm_ANSCard* p)
{
    if (!p)
        return;
    /* an Open that failed the text check keeps its file for the caller; a
       caller that ends the reader without closing it must not lose the
       descriptor */
    vdm_ANSCardClose(p);
    vut_freeMem(p);
}

void vdm_ANSCardOpen(vdm_ANSCard* p, const char* filename, int* ierr)
{
    *ierr = 0;
    p->file = fopen(filename, "rb");
    if (!p->file)
    {
        *ierr = 6; /* SYS_ERROR_FILE */
        return;
    }
    snprintf(p->filename, sizeof p->filename, "%s", filename);
    p->lineno = 0;
    p->numcmd = p->nextcmd = 0;
    unsigned char head[83];
    size_t n = fread(head, 1, sizeof head, p->file);
    rewind(p->file);
    resetBuffer(p, 0);
    bool text = n > 0 && head[0] != 0;
    for (size_t i = 0; i < n && text; i++)
    {
        unsigned char c = head[i];
        text = c == 0 || c == '\t' || c == '\n' || c == '\r' || (c >= 32 && c <= 126);
    }
    if (!text)
        *ierr = 12; /* SYS_ERROR_FORMAT */
}

void vdm_ANSCardClose(vdm_ANSCard* p)
{
    if (p->file)
        fclose(p->file);
    p->file = NULL;
    resetBuffer(p, 0);
}

void vdm_ANSCardRewind(vdm_ANSCard* p)
{
    if (p->file)
        rewind(p->file);
    resetBuffer(p, 0);
    p->lineno = 0;
    p->numcmd = p->nextcmd = 0;
}

void vdm_ANSCardTell(vdm_ANSCard* p, int64_t* position)
{
    /* where the next line starts, not how far the buffer has read */
    *position = p->file ? p->bufbase + (int64_t)p->bufpos : 0;
}

void vdm_ANSCardSeek(vdm_ANSCard* p, int64_t position)
{
    /* a failed seek leaves the reader where it was */
    if (p->file && vut_fseek(p->file, position, SEEK_SET) == 0)
        resetBuffer(p, position);
    p->numcmd = p->nextcmd = 0;
}

void vdm_ANSCardSetLine(vdm_ANSCard* p, int line)
{
    p->lineno = line;
}

void vdm_ANSCardSetDictionary(vdm_ANSCard* p, vsy_Dictionary* dict)
{
    p->dict = dict;
}

void vdm_ANSCardSetMode(vdm_ANSCard* p, int mode)
{
    p->mode = mode;
}

void vdm_ANSCardRead(vdm_ANSCard* p, int* result)
{
    if (!p->file)
    {
        *result = VDM_ANSCARD_ERROR;
        return;
    }
    p->lazy = 0;
    clearField(p, 0);
    p->numfield = 0;
    if (p->nextcmd >= p->numcmd && !readLine(p))
    {
        *result = VDM_ANSCARD_EOF;
        return;
    }
    if (p->mode == VDM_ANSCARD_COMMAND)
        *result = commandLine(p);
    else if (p->mode == VDM_ANSCARD_DATA)
    {
        if (!p->unsplit)
        {
            /* a command left on a line read as commands: its text is the
               record */
            char rest[VDM_ANSCARD_LINE + 1];
            snprintf(rest, sizeof rest, "%s", p->cmds[p->nextcmd]);
            strcpy(p->line, rest);
            p->linelen = (int)strlen(p->line);
            p->numcmd = 1;
            p->nextcmd = 0;
            p->unsplit = 1;
        }
        *result = dataRecord(p);
    }
    else if (p->mode == VDM_ANSCARD_FORMAT)
    {
        const char* rec = p->unsplit ? p->line : p->cmds[p->nextcmd];
        p->nextcmd = p->numcmd;
        *result = formatLine(p, rec);
    }
    else
        *result = 0;
}

void vdm_ANSCardGetFormat(vdm_ANSCard* p, int* count, int* types, int* widths)
{
    *count = p->numformat;
    for (int i = 0; i < p->numformat; i++)
    {
        types[i] = p->formattype[i];
        widths[i] = p->formatwidth[i];
    }
}

void vdm_ANSCardSetFormat(vdm_ANSCard* p, int count, const int* types, const int* widths)
{
    /* the texts of the record in hand follow the format it was read with */
    for (int i = 0; i < p->lazy; i++)
        textOf(p, i);
    p->lazy = 0;
    /* the format in force fits the reader: 50 entries, 640 columns */
    int n = 0, total = 0;
    for (int i = 0; i < count && n < VDM_ANSCARD_FIXED; i++)
    {
        int w = widths[i] < 0 ? 0 : widths[i];
        if (total + w > VDM_ANSCARD_LINE)
            break;
        p->fixedtype[n] = types[i];
        p->fixedwidth[n] = w;
        total += w;
        n++;
    }
    p->numfixed = n;
    p->numrun = 0;
    for (int i = 0; i < n; i++)
    {
        int r = p->numrun;
        if (r > 0 && p->runtype[r - 1] == p->fixedtype[i] && p->runwidth[r - 1] == p->fixedwidth[i])
            p->runcount[r - 1]++;
        else
        {
            p->runtype[r] = p->fixedtype[i];
            p->runwidth[r] = p->fixedwidth[i];
            p->runcount[r] = 1;
            p->numrun++;
        }
    }
}

void vdm_ANSCardNumField(vdm_ANSCard* p, int* count)
{
    *count = p->numfield;
}

void vdm_ANSCardFieldType(vdm_ANSCard* p, int index, int* type)
{
    *type = index >= 0 && index < p->numfield ? p->type[index] : 0;
}

void vdm_ANSCardFieldInteger(vdm_ANSCard* p, int index, int* value)
{
    *value = 0;
    if (index < 0 || index >= p->numfield)
        return;
    const vdm_ANSCardParam* v = param(p, index);
    *value = v ? v->ivalue : p->ival[index];
}

void vdm_ANSCardFieldDouble(vdm_ANSCard* p, int index, double* value)
{
    *value = 0.0;
    if (index < 0 || index >= p->numfield)
        return;
    const vdm_ANSCardParam* v = param(p, index);
    *value = v ? v->dvalue : p->dval[index];
}

void vdm_ANSCardFieldDouble3(vdm_ANSCard* p, int index, double values[3])
{
    for (int k = 0; k < 3; k++)
        vdm_ANSCardFieldDouble(p, index + k, &values[k]);
}

void vdm_ANSCardFieldString(vdm_ANSCard* p, int index, char* text)
{
    text[0] = '\0';
    if (index < 0 || index >= p->numfield)
        return;
    if (p->type[index] == 1)
        snprintf(text, VDM_ANSCARD_FIELDLEN + 1, "%d", p->ival[index]);
    else if (p->type[index] == 4)
        snprintf(text, VDM_ANSCARD_FIELDLEN + 1, "%21.14e", p->dval[index]);
    else
        strcpy(text, textOf(p, index));
    for (char* c = text; *c; c++)
        *c = (char)toupper((unsigned char)*c);
}

void vdm_ANSCardFieldText(vdm_ANSCard* p, int index, char* text)
{
    text[0] = '\0';
    if (index >= 0 && index < p->numfield)
        strcpy(text, textOf(p, index));
}

void vdm_ANSCardFieldTable(vdm_ANSCard* p, int index, int* flag, char* name)
{
    *flag = 0;
    name[0] = '\0';
    if (index < 0 || index >= p->numfield || p->type[index] != 3)
        return;
    const char* t = textOf(p, index);
    if (t[0] != '%')
        return;
    const char* end = strchr(t + 1, '%');
    if (!end)
        return;
    size_t n = (size_t)(end - t - 1);
    memcpy(name, t + 1, n);
    name[n] = '\0';
    *flag = 1;
}

void vdm_ANSCardImage(vdm_ANSCard* p, char* text)
{
    if (p->imagelen >= 0)
    {
        memcpy(text, p->line, (size_t)p->imagelen);
        text[p->imagelen] = '\0';
    }
    else
        strcpy(text, p->image);
}

void vdm_ANSCardGetInteger(vdm_ANSCard* p, int kind, int* value)
{
    if (kind == 1)
        *value = p->lineno;
}

void vdm_ANSCardGetFileName(vdm_ANSCard* p, char* name)
{
    strcpy(name, p->filename);
}
