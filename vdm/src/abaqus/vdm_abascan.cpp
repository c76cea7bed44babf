/* vdm_abascan.cpp - the line reader and tokenizer of ABAQUS input decks. */
#include "vdm_abascan.h"

#include "vdm_library.h"
#include "vdm_ranges.h"
#include "vdm_readutil.h"
#include "vdm_textnum.h"
#include "vsy_dictionary.h"
#include "vut_array.h"
#include "vut_mem.h"
#include "vut_number.h"
#include "vut_path.h"

#include <ctype.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <charconv>
#include <new>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vdm_abascanimpl
{
enum
{
    READ_LINE = 0,
    READ_EOF = 1,
    READ_POPPED = 2
};

void copyN(char* dst, const char* src, size_t cap)
{
    size_t n = strlen(src);
    if (n >= cap)
        n = cap - 1;
    memcpy(dst, src, n);
    dst[n] = '\0';
}

void clearSlot(vdm_ABAScan* p, int i)
{
    p->name[i][0] = '\0';
    p->text[i][0] = '\0';
    p->isref[i] = 0;
    p->ivalue[i] = 0;
    p->kind[i] = 0;
    p->dvalue[i] = 0.;
}

/* Copies from src to dst up to and with the first line end, at most avail
   bytes, a NUL byte turned into 0x7f; *eol tells whether a line end was
   met. Returns the bytes taken. The line is looked at and copied sixteen
   bytes at a time, which stay inside both ranges: the bytes copied past
   the line end are left there unread, beyond the terminator the caller
   writes. */
inline size_t copyToLineEnd(char* dst, const char* src, size_t avail, bool* eol)
{
    size_t at = 0;
#if defined(__SSE2__)
    const __m128i newline = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    while (at + 16 <= avail)
    {
        const __m128i v = _mm_loadu_si128((const __m128i*)(src + at));
        _mm_storeu_si128((__m128i*)(dst + at), v);
        const unsigned hit = (unsigned)_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(v, newline), _mm_cmpeq_epi8(v, zero)));
        if (!hit)
        {
            at += 16;
            continue;
        }
        at += (size_t)__builtin_ctz(hit);
        if (src[at] == '\n')
        {
            *eol = true;
            return at + 1;
        }
        dst[at++] = (char)0x7f; /* a NUL: the next bytes are looked at again */
    }
#endif
    for (; at < avail; at++)
    {
        const char c = src[at];
        dst[at] = c ? c : (char)0x7f;
        if (c == '\n')
        {
            *eol = true;
            return at + 1;
        }
    }
    return at;
}

/* Up to 255 characters through the line end; returns the characters
   taken, 0 at the end of the file. A NUL byte is kept as a character that
   is not printable so that the line is not cut short. */
int readRaw(FILE* f, char* buf)
{
    int n = 0;
    while (n < VDM_ABASCAN_TEXTLEN - 1)
    {
#if defined(__GLIBC__)
        /* whole runs out of the stream's buffer: a deck of a million lines
           otherwise costs a call per character */
        if (f->_IO_read_ptr < f->_IO_read_end)
        {
            size_t avail = (size_t)(f->_IO_read_end - f->_IO_read_ptr);
            size_t room = (size_t)(VDM_ABASCAN_TEXTLEN - 1 - n);
            if (avail > room)
                avail = room;
            const char* from = f->_IO_read_ptr;
            bool eol = false;
            const size_t take = copyToLineEnd(buf + n, from, avail, &eol);
            f->_IO_read_ptr += take;
            n += (int)take;
            if (eol)
                break;
            continue;
        }
#endif
        int c = getc_unlocked(f);
        if (c == EOF)
            break;
        buf[n++] = c == 0 ? (char)0x7f : (char)c;
        if (c == '\n')
            break;
    }
    buf[n] = '\0';
    return n;
}

void stopAhead(vdm_ABAScan* p);
void placeAhead(vdm_ABAScan* p);

void closeSecondary(vdm_ABAScan* p)
{
    if (p->secondary)
    {
        if (p->current == p->secondary)
            p->current = p->deck;
        fclose(p->secondary);
        p->secondary = nullptr;
    }
}

/* Back to the including file; 0 when the stack is empty. */
int popInclude(vdm_ABAScan* p)
{
    if (p->incldepth <= 0)
        return 0;
    stopAhead(p);
    if (p->deck)
        fclose(p->deck);
    p->blkvalid = 0;
    p->incldepth--;
    vdm_ABAScanIncl* s = &p->incl[p->incldepth];
    p->deck = s->file;
    p->current = p->deck;
    p->deckline = s->line;
    p->deckpos = s->pos;
    copyN(p->deckpath, s->path, VDM_ABASCAN_PATHLEN);
    return 1;
}

/* The number of a file's name among those whose data lines were learnt;
   -1 when there is no room for another. */
int fileId(vdm_ABAScan* p)
{
    for (int k = 0; k < p->numfiles; k++)
        if (strcmp(p->files[k], p->deckpath) == 0)
            return k;
    if (p->numfiles == p->filecap)
    {
        int cap = p->filecap ? 2 * p->filecap : 4;
        void* n = vut_reallocMem(p->files, (uint64_t)cap * VDM_ABASCAN_PATHLEN);
        if (!n)
            return -1;
        p->files = (char(*)[VDM_ABASCAN_PATHLEN])n;
        p->filecap = cap;
    }
    copyN(p->files[p->numfiles], p->deckpath, VDM_ABASCAN_PATHLEN);
    return p->numfiles++;
}

/* The data lines of a keyword begin here. */
void beginBlock(vdm_ABAScan* p)
{
    p->blkvalid = 0;
    if (!p->deck || p->current != p->deck || p->secondary)
        return;
    int id = fileId(p);
    if (id < 0)
        return;
    p->blkvalid = 1;
    p->blkfile = id;
    p->blkdepth = p->incldepth;
    p->blkpos = p->deckpos;
    p->blkline = p->deckline;
}

/* The data lines that began at beginBlock end here: at the next keyword
   (eof 0), at the end of the top-level deck (1), or at the end of an
   included file, where its includer reads on (2, called once the
   includer is back). */
void endBlock(vdm_ABAScan* p, int eof)
{
    const int depth = eof == 2 ? p->incldepth + 1 : p->incldepth;
    if (!p->blkvalid || p->current != p->deck || depth != p->blkdepth)
    {
        p->blkvalid = 0;
        return;
    }
    p->blkvalid = 0;
    if (p->numknown > 0)
    {
        const vdm_ABAScanKnown* last = &p->known[p->numknown - 1];
        if (last->file == p->blkfile && last->start == p->blkpos)
            return; /* met again by the reading that follows a handler */
    }
    if (p->numknown == p->knowncap)
    {
        int cap = p->knowncap ? 2 * p->knowncap : 64;
        if (cap <= p->knowncap)
            return;
        void* n = vut_reallocMem(p->known, (uint64_t)cap * sizeof(vdm_ABAScanKnown));
        if (!n)
            return;
        p->known = (vdm_ABAScanKnown*)n;
        p->knowncap = cap;
    }
    vdm_ABAScanKnown* k = &p->known[p->numknown++];
    k->file = p->blkfile;
    k->eof = eof;
    k->lines = p->deckline - p->blkline;
    k->start = p->blkpos;
    k->end = p->deckpos;
}


/* The n characters readRaw put in line without the blanks before them
   and the line end after them: where they begin. */
inline char* trimLine(char* line, int n)
{
    char* s = line;
    while (*s == ' ' || *s == '\t')
        s++;
    size_t len = (size_t)n - (size_t)(s - line); /* no NUL inside: see readRaw */
    while (len > 0 && (s[len - 1] == '\r' || s[len - 1] == '\n'))
        s[--len] = '\0';
    return s;
}

/* One physical line into the line buffer. With dataswitch the end of the
   secondary file goes on with the deck; an included file that ends is
   left for its includer and READ_POPPED tells the caller. */
int readPhysical(vdm_ABAScan* p, int dataswitch, int* hadend)
{
    placeAhead(p);
    p->lineahead = nullptr;
    p->unended = 0;
    for (;;)
    {
        if (!p->current)
            return READ_EOF;
        int fromsec = p->current == p->secondary;
        long before = fromsec ? p->secpos : p->deckpos;
        int n = readRaw(p->current, p->line);
        if (n > 0)
        {
            p->datapos = before;
            p->datafromsec = fromsec;
            if (fromsec)
            {
                p->secpos += n;
                p->secline++;
            }
            else
            {
                p->deckpos += n;
                p->deckline++;
            }
            if (!p->zeroline && memchr(p->line, 0x7f, (size_t)n))
            {
                p->zeroline = fromsec ? p->secline : p->deckline;
                copyN(p->zeropath, fromsec ? p->secpath : p->deckpath, VDM_ABASCAN_PATHLEN);
            }
            *hadend = p->line[n - 1] == '\n';
            /* a line of the most one read takes goes on in the next read */
            p->unended = !*hadend && n < VDM_ABASCAN_TEXTLEN - 1;
            p->linestart = trimLine(p->line, n);
            return READ_LINE;
        }
        if (fromsec)
        {
            closeSecondary(p);
            if (!dataswitch)
                return READ_EOF;
            continue;
        }
        if (popInclude(p))
            return READ_POPPED;
        p->linestart = p->line;
        p->line[0] = '\0';
        return READ_EOF;
    }
}

/* Puts the line just read back for the next scan. */
void unreadLine(vdm_ABAScan* p)
{
    stopAhead(p);
    if (!p->current)
        return;
    fseek(p->current, p->datapos, SEEK_SET);
    if (p->datafromsec)
    {
        p->secpos = p->datapos;
        p->secline--;
    }
    else
    {
        p->deckpos = p->datapos;
        p->deckline--;
    }
}

void substitute(vdm_ABAScan* p, int kind, int from = 0)
{
    for (int i = from; i < p->numtokens; i++)
    {
        if (p->kind[i] != kind)
            continue;
        const char* t = p->text[i];
        char key[VDM_ABASCAN_TEXTLEN];
        if (kind == 3)
        {
            size_t len = strlen(t);
            if (len < 2 || t[0] != '<' || t[len - 1] != '>')
                continue;
            memcpy(key, t + 1, len - 2);
            key[len - 2] = '\0';
        }
        else
            copyN(key, t, sizeof(key));
        void* v = nullptr;
        vsy_DictionaryLookup(p->params, key, &v);
        if (!v)
            continue;
        vdm_ABAScanParamEntry* e = (vdm_ABAScanParamEntry*)v;
        if (e->kind == 12)
            copyN(p->text[i], e->svalue, VDM_ABASCAN_TEXTLEN);
        else if (e->kind == 10)
        {
            p->ivalue[i] = e->ivalue;
            p->dvalue[i] = e->ivalue;
            p->kind[i] = kind == 3 ? 1 : 10;
        }
        else if (e->kind == 11)
        {
            p->dvalue[i] = e->dvalue;
            p->ivalue[i] = 0;
            p->kind[i] = kind == 3 ? 4 : 11;
        }
    }
}

inline int isDigit(int c)
{
    return c >= '0' && c <= '9';
}

inline int isAlpha(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

inline int toUpper(int c)
{
    return c >= 'a' && c <= 'z' ? c - 32 : c;
}

/* The plain numbers nearly every data line holds, read directly: an
   integer of at most nine digits, or digits with a point and an optional
   E exponent. Returns 0 for anything else, which the full scan decides. */
int plainNumber(const char* t, int* kind, int* ivalue, double* dvalue)
{
    const char* q = t;
    if (*q == '-' || *q == '+')
        q++;
    const char* d0 = q;
    /* the digits are summed as they are passed: up to 18 fit exactly */
    unsigned long long m = 0;
    while (isDigit(*q) && q - d0 < 18)
        m = m * 10 + (unsigned)(*q++ - '0');
    while (isDigit(*q))
        q++;
    int ndig = (int)(q - d0);
    if (!*q)
    {
        if (ndig == 0 || ndig > 9)
            return 0;
        *ivalue = (int)(t[0] == '-' ? -(long long)m : (long long)m);
        *dvalue = *ivalue;
        *kind = 1;
        return 1;
    }
    if (*q != '.' || ndig == 0)
        return 0;
    const char* f0 = ++q;
    while (isDigit(*q) && ndig + (q - f0) < 18)
        m = m * 10 + (unsigned)(*q++ - '0');
    while (isDigit(*q))
        q++;
    int nfrac = (int)(q - f0);
    if (!*q && ndig + nfrac <= 15)
    {
        /* digits that fit a double exactly over an exact power of ten: one
           division, correctly rounded, gives what strtod gives */
        static const double tens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        double v = (double)m / tens[nfrac];
        *dvalue = t[0] == '-' ? -v : v;
        *ivalue = 0;
        *kind = 4;
        return 1;
    }
    if (*q == 'E')
    {
        q++;
        if (*q == '-' || *q == '+')
            q++;
        if (!isDigit(*q))
            return 0;
        while (isDigit(*q))
            q++;
    }
    if (*q)
        return 0;
    /* the form is checked: from_chars reads it as strtod would, faster;
       a value out of range is left to strtod's overflow and underflow */
    double v = 0.;
    const char* from = t[0] == '+' ? t + 1 : t;
    std::from_chars_result r = std::from_chars(from, q, v);
    if (r.ec != std::errc() || r.ptr != q)
    {
        char* end = nullptr;
        v = strtod(t, &end);
        if (end != q)
            return 0;
    }
    *dvalue = v;
    *ivalue = 0;
    *kind = 4;
    return 1;
}

void classify(vdm_ABAScan* p, int i)
{
    p->ivalue[i] = 0;
    p->dvalue[i] = 0.;
    if (!p->text[i][0])
    {
        p->kind[i] = 0;
        return;
    }
    if (!p->isref[i] && plainNumber(p->text[i], &p->kind[i], &p->ivalue[i], &p->dvalue[i]))
        return;
    vut_numScan(p->text[i], p->isref[i], &p->kind[i], &p->ivalue[i], &p->dvalue[i]);
}

int appendChar(char* s, int* len, int c)
{
    if (*len >= VDM_ABASCAN_TEXTLEN - 1)
        return 0; /* longer items are cut */
    s[(*len)++] = (char)c;
    s[*len] = '\0';
    return 1;
}

/* Keyword line states */
enum
{
    KW_NAME = 0,
    KW_PARAM = 1,
    KW_VALUE = 2
};

/* Reads one keyword line with its continuations; status 1, 3, 4 or 6. */
int keywordLine(vdm_ABAScan* p)
{
    stopAhead(p);
    p->pendingtexts = 0;
    p->lastmode = 0;
    p->numtokens = 0;
    p->keywordcut = 0;
    if (!p->current)
        return 3;
    p->keyword[0] = '\0';
    int state = KW_NAME;
    int first = 1;
    int quoted = 0;
    int klen = 0, ilen = 0;
    for (;;)
    {
        int hadend = 0;
        int r = readPhysical(p, 0, &hadend);
        if (r == READ_POPPED)
        {
            if (first)
                continue;
            break;
        }
        if (r == READ_EOF)
        {
            if (first)
                return 4;
            p->keywordcut = 1;
            break;
        }
        const char* s = p->linestart;
        if (!s[0])
        {
            if (first)
                return 6;
            continue; /* a blank line inside a continued keyword is passed over */
        }
        if (first && s[0] != '*')
            return 3;
        if (s[0] == '*' && s[1] == '*')
            continue;
        if (!first && s[0] == '*')
        {
            /* the next keyword: the one before ends here */
            unreadLine(p);
            break;
        }
        if (!first && s[1] == '*')
            continue;
        int i = 0;
        if (first)
        {
            i = 1;
            first = 0;
        }
        for (; s[i] && i < VDM_ABASCAN_TEXTLEN; i++)
        {
            int c = (unsigned char)s[i];
            if (c == '\t')
                c = ' ';
            if (state == KW_NAME)
            {
                if (isalpha(c) || c == '-')
                    appendChar(p->keyword, &klen, toupper(c));
                else if (c == ' ')
                    ;
                else if (c == ',')
                {
                    if (p->numtokens >= VDM_ABASCAN_MAXTOKENS)
                    {
                        p->numtokens = 0;
                        return 3;
                    }
                    clearSlot(p, p->numtokens++);
                    state = KW_PARAM;
                    ilen = 0;
                }
                else
                {
                    p->numtokens = 0;
                    return 3;
                }
            }
            else if (state == KW_PARAM)
            {
                int t = p->numtokens - 1;
                if (isalpha(c) || c == '-')
                    appendChar(p->name[t], &ilen, toupper(c));
                else if (c == ' ')
                    ;
                else if (c == ',')
                {
                    if (p->numtokens >= VDM_ABASCAN_MAXTOKENS)
                    {
                        p->numtokens = 0;
                        return 3;
                    }
                    clearSlot(p, p->numtokens++);
                    ilen = 0;
                }
                else if (c == '=')
                {
                    p->text[t][0] = '\0';
                    p->isref[t] = 0;
                    state = KW_VALUE;
                    ilen = 0;
                    quoted = 0;
                }
                else
                {
                    p->numtokens = 0;
                    return 3;
                }
            }
            else
            {
                int t = p->numtokens - 1;
                if (c == '"')
                    quoted = !quoted;
                else if (quoted)
                    appendChar(p->text[t], &ilen, (unsigned char)s[i]);
                else if (c == ' ')
                    ;
                else if (c == ',')
                {
                    if (p->numtokens >= VDM_ABASCAN_MAXTOKENS)
                    {
                        p->numtokens = 0;
                        return 3;
                    }
                    clearSlot(p, p->numtokens++);
                    state = KW_PARAM;
                    ilen = 0;
                }
                else if (isalpha(c) && strncmp(p->name[t], "INP", 3) != 0)
                    appendChar(p->text[t], &ilen, toupper(c));
                else
                    appendChar(p->text[t], &ilen, c);
            }
        }
        /* a line ending with a comma or an equals sign goes on */
        int empty = state == KW_NAME ? klen == 0 : ilen == 0;
        if (!empty || state == KW_NAME)
            break;
        if (state == KW_VALUE && quoted)
            break; /* an unclosed quote does not run into the next line */
    }
    for (int t = 0; t < p->numtokens; t++)
    {
        if (!p->name[t][0])
        {
            p->numtokens = 0;
            return 3;
        }
        classify(p, t);
    }
    substitute(p, 3);
    return 1;
}

/* A relative name joined to the folder of the top-level deck; 0 when the
   joined path does not fit. */
int joinTop(vdm_ABAScan* p, const char* value, char* path)
{
    int rel = 1;
    vut_isRelativePath(value, &rel);
    int slash = -1;
    vut_lastSlash(p->toppath, &slash);
    size_t vlen = strlen(value);
    if (rel && slash >= 0)
    {
        if ((size_t)slash + 1 + vlen >= VDM_ABASCAN_PATHLEN)
            return 0;
        memcpy(path, p->toppath, (size_t)slash + 1);
        memcpy(path + slash + 1, value, vlen + 1);
        return 1;
    }
    if (vlen >= VDM_ABASCAN_PATHLEN)
        return 0;
    memcpy(path, value, vlen + 1);
    return 1;
}

/* *INCLUDE: opens the named file as the deck; status 3 for a path too
   long to hold once joined, else 1. */
int include(vdm_ABAScan* p)
{
    stopAhead(p);
    const char* value = nullptr;
    for (int t = 0; t < p->numtokens; t++)
    {
        if (p->name[t][0] == 'I')
            value = p->text[t];
        else
            p->error = 12;
    }
    if (!value)
        return 1;
    char path[VDM_ABASCAN_PATHLEN];
    if (!joinTop(p, value, path))
        return 3;
    if (p->secondary)
        return 1;
    if (p->incldepth >= VDM_ABASCAN_MAXDEPTH)
    {
        p->error = 12;
        return 1;
    }
    if (p->incldepth >= p->inclcap)
    {
        int cap = p->inclcap * 2;
        void* n = vut_reallocMem(p->incl, sizeof(vdm_ABAScanIncl) * (uint64_t)cap);
        if (!n)
        {
            p->error = 4;
            return 1;
        }
        p->incl = (vdm_ABAScanIncl*)n;
        p->inclcap = cap;
    }
    vdm_ABAScanIncl* s = &p->incl[p->incldepth];
    s->file = p->deck;
    s->line = p->deckline;
    s->pos = p->deckpos;
    copyN(s->path, p->deckpath, VDM_ABASCAN_PATHLEN);
    p->blkvalid = 0;
    p->incldepth++;
    int status = 0;
    p->deck = nullptr;
    vdm_ABAScanOpen(p, path, &status);
    if (status != 0)
    {
        if (p->deck)
            fclose(p->deck);
        p->deck = nullptr;
        p->incldepth--;
        p->deck = s->file;
        p->current = p->deck;
        p->deckline = s->line;
        p->deckpos = s->pos;
        copyN(p->deckpath, s->path, VDM_ABASCAN_PATHLEN);
        if (!p->inclerrors)
            p->error = 0;
    }
    return 1;
}

/* The status of a data line split into fields: 5 where mode 2 sees the
   line end with a comma that asks for more, else 2. */
int fieldsStatus(int mode, const char* s, int commas, int lastcomma)
{
    if (mode == 2 && lastcomma >= 0 && !(commas == 1 && lastcomma == 0))
    {
        int k = lastcomma + 1;
        while (s[k] == ' ' || s[k] == '\t')
            k++;
        if (!s[k])
            return 5;
    }
    return 2;
}

/* The kinds and values of the fields split from line s, and the status. */
int endFields(vdm_ABAScan* p, int mode, const char* s, int commas, int lastcomma)
{
    for (int k = 0; k < p->numtokens; k++)
        classify(p, k);
    substitute(p, 3);
    return fieldsStatus(mode, s, commas, lastcomma);
}

/* exact powers of ten: digits of a double over one of them, divided once,
   round as strtod rounds them */
const double quickTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

/* The data lines of numbers only that make up the bulk of a deck, split
   in place; -1 for any other line, which the full scan below reads. The
   fields, kinds and values are those the full scan gives. */
int numberFields(vdm_ABAScan* p, int mode)
{
    /* 1 number character, 2 lower-case exponent, 3 blank, 4 comma, 5 end */
    static const struct NumberChars
    {
        unsigned char cls[256];
        NumberChars() : cls()
        {
            for (const char* c = "0123456789.+-E"; *c; c++)
                cls[(unsigned char)*c] = 1;
            cls[(unsigned char)'e'] = 2;
            cls[(unsigned char)' '] = cls[(unsigned char)'\t'] = 3;
            cls[(unsigned char)','] = 4;
            cls[0] = 5;
        }
    } table;
    char* s = p->linestart;
    const char* linelimit = p->line + sizeof p->line;
    int lastcomma = -1, commas = 0;
    int t = 0;
    int i = 0;
    int anytext = 0;
    for (;;)
    {
        while (table.cls[(unsigned char)s[i]] == 3)
            i++;
        int start = i;
        /* the integer or plain real most fields are, read as it is passed */
        int neg = 0;
        if (s[i] == '-' || s[i] == '+')
            neg = s[i++] == '-';
        const int d0 = i;
        unsigned long long m = 0;
        while ((unsigned)(s[i] - '0') < 10)
            m = m * 10 + (unsigned)(s[i++] - '0');
        const int ndig = i - d0;
        int nfrac = -1;
        if (s[i] == '.')
        {
            const int f0 = ++i;
            while ((unsigned)(s[i] - '0') < 10)
                m = m * 10 + (unsigned)(s[i++] - '0');
            nfrac = i - f0;
        }
        int plain = 1;
        for (;; i++)
        {
            unsigned char k = table.cls[(unsigned char)s[i]];
            if (k == 2)
                s[i] = 'E';
            else if (k != 1)
                break;
            plain = 0;
        }
        int stop = i;
        while (table.cls[(unsigned char)s[i]] == 3)
            i++;
        unsigned char c = (unsigned char)s[i];
        /* blanks inside a field, any other character or too many fields:
           the full scan decides */
        if ((c != ',' && c != '\0') || t >= VDM_ABASCAN_MAXTOKENS)
            return -1;
        size_t len = (size_t)(stop - start);
        if (len < 16 && s + start + 16 <= linelimit)
            memcpy(p->text[t], s + start, 16); /* one fixed move; the end is marked below */
        else
            memcpy(p->text[t], s + start, len);
        p->text[t][len] = '\0';
        p->name[t][0] = '\0';
        p->isref[t] = 0;
        if (len == 0)
        {
            /* an empty last field is dropped below, its values untouched */
            if (c)
            {
                p->kind[t] = p->ivalue[t] = 0;
                p->dvalue[t] = 0.;
            }
        }
        else if (plain && ndig > 0 && nfrac < 0 && ndig <= 9)
        {
            /* as plainNumber reads an integer */
            p->ivalue[t] = (int)(neg ? -(long long)m : (long long)m);
            p->dvalue[t] = p->ivalue[t];
            p->kind[t] = 1;
        }
        else if (plain && ndig > 0 && nfrac >= 0 && ndig + nfrac <= 15)
        {
            /* as plainNumber reads a real without exponent */
            double v = (double)m / quickTens[nfrac];
            p->dvalue[t] = neg ? -v : v;
            p->ivalue[t] = 0;
            p->kind[t] = 4;
        }
        else
        {
            classify(p, t);
            anytext |= p->kind[t] == 3;
        }
        t++;
        if (!c)
            break;
        commas++;
        lastcomma = i++;
    }
    p->numtokens = t;
    /* a line ending with a comma: the empty last field is dropped */
    if (lastcomma >= 0 && !p->text[t - 1][0])
        p->numtokens--;
    /* only text fields take a parameter's value */
    if (anytext)
        substitute(p, 3);
    return fieldsStatus(mode, s, commas, lastcomma);
}

/* The digits at s, at most eight of them, with room for eight bytes to be
   read: their value, and their count in *n. Eight bytes are looked at
   together (the first byte that is no digit ends the run): the numbers of
   node and element lines are runs of several digits. */
inline unsigned long long digitRun(const char* s, int* n, unsigned long long& v)
{
    memcpy(&v, s, 8);
    const int k = vdm_TextDigitBytes(v);
    *n = k;
    return k ? vdm_TextDigitsValue(v, k) : 0;
}

/* The digits from q on, summed into m (modulo 2^64), q moved past them
   and the byte there in after; end is where the buffer ends. Returns their
   count. The byte is taken from the eight already read where it is one of
   them: the next test need not wait for another load. */
inline int digitsInto(const char*& q, const char* end, unsigned long long& m, char& after)
{
    static const unsigned long long tens[9] = {1,      10,      100,      1000,     10000,
                                               100000, 1000000, 10000000, 100000000};
    const char* from = q;
    while (end - q >= 8)
    {
        int k = 0;
        unsigned long long raw = 0;
        const unsigned long long v = digitRun(q, &k, raw);
        m = m * tens[k] + v;
        q += k;
        if (k < 8)
        {
            after = (char)(raw >> (8 * k));
            return (int)(q - from);
        }
    }
    for (unsigned d; (d = (unsigned)(*q - '0')) < 10; q++)
        m = m * 10 + d;
    after = *q;
    return (int)(q - from);
}

inline bool isBlank(char c)
{
    /* digits, signs and separators fail the first test */
    return (unsigned char)c <= ' ' && (c == ' ' || c == '\t');
}

/* The lines of node and element data, every field an integer of at most
   nine digits, digits with a point (at most fifteen digits), or empty:
   values and kinds as numberFields gives them into ivalue, kind and
   dvalue, their count in *count, from the line s in a buffer that ends at
   end. -1 for any other line; the values set by then are those
   numberFields sets again. */
inline int plainFieldsIn(const char* const s, const char* const end, int mode, int* const ivalue,
                         int* const kind, double* const dvalue, int* count)
{
    const char* q = s;
    const char* lastcomma = nullptr;
    int commas = 0;
    int t = 0;
    bool lastempty = false;
    for (;; t++)
    {
        while (isBlank(*q))
            q++;
        const char* const start = q;
        const bool neg = *q == '-';
        if (neg || *q == '+')
            q++;
        unsigned long long m = 0;
        char c = 0;
        const int ndig = digitsInto(q, end, m, c);
        int nfrac = -1;
        if (c == '.')
            nfrac = digitsInto(++q, end, m, c);
        const char* const stop = q;
        while (isBlank(c))
            c = *++q;
        if ((c != ',' && c) || t >= VDM_ABASCAN_MAXTOKENS)
            return -1;
        if (stop == start)
        {
            /* an empty last field is dropped below, its values untouched */
            if (c)
            {
                kind[t] = ivalue[t] = 0;
                dvalue[t] = 0.;
            }
        }
        else if (ndig == 0)
            return -1;
        else if (nfrac < 0)
        {
            if (ndig > 9)
                return -1;
            const int v = (int)(neg ? -(long long)m : (long long)m);
            ivalue[t] = v;
            dvalue[t] = v;
            kind[t] = 1;
        }
        else
        {
            if (ndig + nfrac > 15)
                return -1;
            const double v = (double)m / quickTens[nfrac];
            dvalue[t] = neg ? -v : v;
            ivalue[t] = 0;
            kind[t] = 4;
        }
        if (!c)
        {
            lastempty = stop == start;
            break;
        }
        commas++;
        lastcomma = q++;
    }
    t++;
    /* a line ending with a comma: the empty last field is dropped */
    if (lastcomma && lastempty)
        t--;
    *count = t;
    return fieldsStatus(mode, s, commas, lastcomma ? (int)(lastcomma - s) : -1);
}

/* plainFields on the line read: the texts are left in the line until
   asked for (fillTexts); -1 with the line untouched. */
int plainFields(vdm_ABAScan* p, int mode)
{
    int t = 0;
    const int st = plainFieldsIn(p->linestart, p->line + sizeof p->line, mode, p->ivalue, p->kind,
                                 p->dvalue, &t);
    if (st < 0)
        return st;
    p->numtokens = t;
    p->pendingtexts = t;
    return st;
}

/* The texts plainFields left in the line, into their slots: its fields
   hold no blank between their first and last character, so the line is
   split again at its commas with the blanks around each field dropped. */
void fillTexts(vdm_ABAScan* p)
{
    const int n = p->pendingtexts;
    p->pendingtexts = 0;
    const char* q = p->linestart;
    for (int t = 0; t < n; t++)
    {
        while (isBlank(*q))
            q++;
        const char* start = q;
        while (*q && *q != ',' && !isBlank(*q))
            q++;
        const size_t len = (size_t)(q - start);
        memcpy(p->text[t], start, len);
        p->text[t][len] = '\0';
        p->name[t][0] = '\0';
        p->isref[t] = 0;
        while (isBlank(*q))
            q++;
        if (*q == ',')
            q++;
    }
}

/* Data line fields of modes 1 and 2; status 2, 3 or 5. */
int dataFields(vdm_ABAScan* p, int mode)
{
    int plain = plainFields(p, mode);
    if (plain >= 0)
        return plain;
    int quick = numberFields(p, mode);
    if (quick >= 0)
        return quick;
    char* s = p->linestart;
    int t = 0;
    int len = 0;
    int started = 0; /* the current field has a first character */
    int letter = 0;  /* it began with a letter */
    int blankseen = 0;
    int quoted = 0;
    int inref = 0;
    int commas = 0, lastcomma = -1;
    p->numtokens = 1;
    clearSlot(p, 0);
    int i = 0;
    for (; s[i] && i < VDM_ABASCAN_TEXTLEN; i++)
    {
        int c = (unsigned char)s[i];
        if (quoted)
        {
            if (c == '"')
                quoted = 0;
            else
                appendChar(p->text[t], &len, c);
            continue;
        }
        if (inref)
        {
            appendChar(p->text[t], &len, c);
            if (c == '>')
                inref = 0;
            continue;
        }
        if (c == '\t')
            c = ' ';
        if (c == ',')
        {
            commas++;
            lastcomma = i;
            if (p->numtokens >= VDM_ABASCAN_MAXTOKENS)
            {
                p->numtokens = 0;
                return 3;
            }
            t = p->numtokens++;
            clearSlot(p, t);
            len = 0;
            started = letter = blankseen = 0;
            continue;
        }
        if (c == ' ')
        {
            if (started && !letter)
                blankseen = 1;
            continue;
        }
        if (blankseen)
        {
            p->numtokens = 0;
            return 3;
        }
        if (c == '"')
        {
            quoted = 1;
            started = 1;
            continue;
        }
        if (c == '<')
        {
            if (started)
            {
                p->numtokens = 0;
                return 3;
            }
            started = 1;
            inref = 1;
            p->isref[t] = 1;
            appendChar(p->text[t], &len, c);
            continue;
        }
        if (c < 0x20 || c > 0x7e)
        {
            p->numtokens = 0;
            return 3;
        }
        if (isAlpha(c))
        {
            c = toUpper(c);
            s[i] = (char)c;
            if (!started)
                letter = 1;
        }
        started = 1;
        appendChar(p->text[t], &len, c);
    }
    if (!p->text[t][0] && !p->isref[t] && p->numtokens > 0 && lastcomma >= 0)
    {
        /* a line ending with a comma: the empty last field is dropped */
        int trailing = 1;
        for (int k = lastcomma + 1; s[k]; k++)
            if (s[k] != ' ' && s[k] != '\t')
                trailing = 0;
        if (trailing)
            p->numtokens--;
    }
    return endFields(p, mode, s, commas, lastcomma);
}

/* Number text of an expression: pending state 0 none, 1 digits, 2 fraction,
   3 exponent letter, 4 exponent sign, 5 exponent digits. */
int endNumber(vdm_ABAScan* p, char* num, int* nlen, int* nstate)
{
    if (*nstate == 0)
        return 1;
    int st = *nstate;
    *nstate = 0;
    if (st == 3 || st == 4 || p->numtokens >= VDM_ABASCAN_MAXTOKENS)
        return 0;
    int t = p->numtokens;
    clearSlot(p, t);
    copyN(p->text[t], num, VDM_ABASCAN_TEXTLEN);
    char* end = nullptr;
    if (st == 1)
    {
        long v = strtol(num, &end, 10);
        if (end == num || *end)
            return 0;
        p->kind[t] = 10;
        p->ivalue[t] = (int)v;
        p->dvalue[t] = (double)(int)v;
    }
    else
    {
        double v = strtod(num, &end);
        if (end == num || *end)
            return 0;
        p->kind[t] = 11;
        p->dvalue[t] = v;
    }
    p->numtokens++;
    *nlen = 0;
    num[0] = '\0';
    return 1;
}

int addToken(vdm_ABAScan* p, int kind, const char* text)
{
    if (p->numtokens >= VDM_ABASCAN_MAXTOKENS)
        return 0;
    int t = p->numtokens++;
    clearSlot(p, t);
    p->kind[t] = kind;
    copyN(p->text[t], text, VDM_ABASCAN_TEXTLEN);
    return 1;
}

int isOperator(int c)
{
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '(' || c == ')' || c == '=';
}

/* Expression lines of *PARAMETER; status 1, 2, 3 or 4. */
int expressionLines(vdm_ABAScan* p)
{
    stopAhead(p);
    p->pendingtexts = 0;
    p->lastmode = 4;
    p->blkvalid = 0;
    p->numtokens = 0;
    if (!p->current)
        return 3;
    char num[VDM_ABASCAN_TEXTLEN];
    int nlen = 0, nstate = 0;
    char word[VDM_ABASCAN_TEXTLEN];
    int wlen = 0;
    int inname = 0, instring = 0;
    int expect = 1;
    num[0] = word[0] = '\0';
    for (;;)
    {
        int hadend = 0;
        int r = readPhysical(p, 1, &hadend);
        if (r == READ_POPPED || r == READ_EOF)
        {
            p->numtokens = 0;
            return 4;
        }
        /* leading blanks are part of the expression line */
        char* s = p->line;
        size_t len = strlen(s);
        while (len > 0 && (s[len - 1] == '\r' || s[len - 1] == '\n'))
            s[--len] = '\0';
        p->linestart = s;
        if (s[0] == '*')
        {
            unreadLine(p);
            return 1;
        }
        if (!s[0] || s[0] == '#')
            return 2;
        if (s[0] == '\\')
            continue;
        int cont = 0;
        for (int i = 0; s[i]; i++)
        {
            int c = (unsigned char)s[i];
            if (c == '#')
                break;
            if (c == '\\')
            {
                cont = 1;
                break;
            }
            if (instring)
            {
                if (c == '"' || c == '\'')
                {
                    instring = 0;
                    if (!addToken(p, 12, word))
                        return p->numtokens = 0, 3;
                    wlen = 0;
                    word[0] = '\0';
                    expect = 0;
                }
                else
                    appendChar(word, &wlen, c);
                continue;
            }
            if (inname)
            {
                if (c == ' ' || c == '\t' || isOperator(c))
                {
                    inname = 0;
                    if (!addToken(p, 12, word))
                        return p->numtokens = 0, 3;
                    wlen = 0;
                    word[0] = '\0';
                    expect = 0;
                    if (c == ' ' || c == '\t')
                        continue;
                }
                else if (c == '"' || c == '\'')
                    return p->numtokens = 0, 3;
                else
                {
                    appendChar(word, &wlen, c);
                    continue;
                }
            }
            if (isdigit(c))
            {
                if (nstate == 0)
                    nstate = 1;
                else if (nstate == 3)
                {
                    appendChar(num, &nlen, '+');
                    nstate = 5;
                }
                else if (nstate == 4)
                    nstate = 5;
                appendChar(num, &nlen, c);
                continue;
            }
            if (c == '.')
            {
                if (nstate >= 2)
                    return p->numtokens = 0, 3;
                nstate = 2;
                appendChar(num, &nlen, c);
                continue;
            }
            if ((c == 'e' || c == 'E') && nstate != 0)
            {
                if (nstate >= 3)
                    return p->numtokens = 0, 3;
                if (nstate == 1)
                    appendChar(num, &nlen, '.');
                appendChar(num, &nlen, 'e');
                nstate = 3;
                continue;
            }
            if ((c == '+' || c == '-') && (nstate == 3 || nstate == 4))
            {
                if (nstate == 4)
                    return p->numtokens = 0, 3;
                appendChar(num, &nlen, c);
                nstate = 4;
                continue;
            }
            if (isOperator(c))
            {
                /* a number just ended is an operand: a sign after it is binary */
                if (nstate != 0)
                    expect = 0;
                if (!endNumber(p, num, &nlen, &nstate))
                    return p->numtokens = 0, 3;
                int kind = 0;
                const char* text = "";
                switch (c)
                {
                case '(':
                    kind = 1;
                    text = "(";
                    break;
                case ')':
                    kind = 2;
                    text = ")";
                    break;
                case '+':
                    kind = expect ? 3 : 5;
                    text = "+";
                    break;
                case '-':
                    kind = expect ? 4 : 6;
                    text = "-";
                    break;
                case '/':
                    kind = 7;
                    text = "/";
                    break;
                case '*':
                    kind = 8;
                    text = "*";
                    break;
                default:
                    kind = 12;
                    text = "=";
                    break;
                }
                if (kind == 8 && p->numtokens > 0 && p->kind[p->numtokens - 1] == 8)
                {
                    p->kind[p->numtokens - 1] = 9;
                    copyN(p->text[p->numtokens - 1], "**", VDM_ABASCAN_TEXTLEN);
                }
                else if (!addToken(p, kind, text))
                    return p->numtokens = 0, 3;
                expect = kind == 1 || kind == 12;
                continue;
            }
            if (c == '"' || c == '\'')
            {
                if (nstate != 0)
                    return p->numtokens = 0, 3;
                instring = 1;
                wlen = 0;
                word[0] = '\0';
                continue;
            }
            if (isalpha(c) || c == '_')
            {
                if (!endNumber(p, num, &nlen, &nstate))
                    return p->numtokens = 0, 3;
                inname = 1;
                wlen = 0;
                word[0] = '\0';
                appendChar(word, &wlen, c);
                continue;
            }
            /* anything else between tokens, blanks included, is passed over */
        }
        if (cont)
            continue;
        if (inname || instring)
        {
            inname = instring = 0;
            if (!addToken(p, 12, word))
                return p->numtokens = 0, 3;
        }
        if (!endNumber(p, num, &nlen, &nstate))
            return p->numtokens = 0, 3;
        /* the name a line defines keeps its text, so that a parameter can
           be given a new value */
        int defines = p->numtokens >= 2 && p->kind[0] == 12 && p->kind[1] == 12 &&
                      strcmp(p->text[1], "=") == 0;
        substitute(p, 12, defines ? 1 : 0);
        substitute(p, 3);
        return 2;
    }
}

int isIncludeLine(const char* s)
{
    if (s[0] != '*')
        return 0;
    const char* w = "INCLUDE";
    int i = 1;
    for (int k = 0; w[k]; k++, i++)
        if (toupper((unsigned char)s[i]) != w[k])
            return 0;
    return s[i] == ',' || s[i] == ' ' || s[i] == '\t';
}

} // namespace vdm_abascanimpl

/* The data lines split ahead: a piece of the file's text from offset
   from on, the lines beginning in each of a few ranges of its bytes split
   on a thread of their own, then given out in order. */
struct vdm_ABAScanAhead
{
    struct Line
    {
        uint32_t at; /* in the piece */
        uint8_t len; /* with the line end, as readRaw takes it */
        uint8_t count;
        uint8_t status;
    };
    /* apart in the caches: each is filled by a thread of its own */
    struct alignas(64) Range
    {
        /* lines, values and kinds hold nlines and nvalues; the rest is
           room. An integer's value is its real value, and the integer
           value of any other field 0. */
        std::vector<Line> lines;
        std::vector<double> values;
        std::vector<signed char> kinds;
        size_t nlines = 0, nvalues = 0;
        size_t bytes = 0; /* of the text read into the range */
        /* how the lines end: 0 all those that begin in the range were
           split, 1 at a line that is not split ahead, 2 at a line the
           piece cuts */
        int stop = 0;
    };
    int on = 0;
    int mode = 0;
    int parts = 0;
    int more = 0; /* the lines given out may go on in the next piece */
    int moved = 0; /* lines were given out: the file is not where they end */
    int served = 0; /* lines given out since the last read one by one */
    FILE* deck = nullptr;
    long from = 0;
    std::vector<char> text;
    std::vector<Range> ranges;
    size_t range = 0, line = 0, value = 0; /* the next line given out */
};

namespace vdm_abascanimpl
{
/* The text of the line read last into the line buffer, where it was
   left in the text split ahead. */
void takeLine(vdm_ABAScan* p)
{
    memcpy(p->line, p->lineahead, (size_t)p->lineaheadlen);
    p->line[p->lineaheadlen] = '\0';
    p->linestart = trimLine(p->line, p->lineaheadlen);
    p->lineahead = nullptr;
}

/* The file is read on where the lines given out end. */
void placeAhead(vdm_ABAScan* p)
{
    vdm_ABAScanAhead* a = p->ahead;
    if (!a || !a->moved)
        return;
    if (a->deck == p->deck && p->deck)
        fseek(p->deck, p->deckpos, SEEK_SET);
    a->moved = 0;
}

/* No more lines are split ahead: the file is read on from there. */
void stopAhead(vdm_ABAScan* p)
{
    placeAhead(p);
    if (p->ahead)
        p->ahead->on = 0;
}

/* Splits the lines that begin in bytes [lo, hi) of a piece of got bytes,
   which is all the file has left when got is short of want, into the lines
   and values of r. Returns how the lines end: 0 all split, 1 at a line that is not
   split ahead, 2 at a line the piece cuts. */
int splitLines(vdm_ABAScanAhead::Range& r, const char* text, size_t got, size_t want, size_t lo,
               size_t hi, int mode)
{
    size_t at = lo;
    if (at > 0 && text[at - 1] != '\n')
    {
        const char* nl = (const char*)memchr(text + at, '\n', got - at);
        at = nl ? (size_t)(nl - text) + 1 : got;
    }
    char line[VDM_ABASCAN_TEXTLEN] = {0};
    int ivalue[VDM_ABASCAN_MAXTOKENS], kind[VDM_ABASCAN_MAXTOKENS];
    double dvalue[VDM_ABASCAN_MAXTOKENS];
    size_t nlines = 0, nvalues = 0;
    vdm_ABAScanAhead::Line* lines = r.lines.data();
    double* values = r.values.data();
    signed char* kinds = r.kinds.data();
    int stop = 0;
    while (at < hi)
    {
        const size_t room = VDM_ABASCAN_TEXTLEN - 1;
        const size_t avail = got - at < room ? got - at : room;
        bool eol = false;
        const size_t n = copyToLineEnd(line, text + at, avail, &eol);
        if (!eol)
        {
            /* longer than one read takes, or the file's last line with no
               line end, is read one by one; a line the piece cuts is split
               with the next piece */
            stop = avail < room && got == want ? 2 : 1;
            break;
        }
        line[n] = '\0';
        const char* s = trimLine(line, (int)n);
        int count = 0;
        int status = 2;
        if (*s == '*')
        {
            stop = 1;
            break;
        }
        if (*s)
            status = plainFieldsIn(s, line + sizeof line, mode, ivalue, kind, dvalue, &count);
        if (status < 0)
        {
            stop = 1;
            break;
        }
        if (nlines == r.lines.size() || nvalues + (size_t)count > r.values.size())
        {
            /* room for about as many again */
            r.lines.resize(2 * nlines + 1024);
            r.values.resize(2 * nvalues + 8192);
            r.kinds.resize(2 * nvalues + 8192);
            lines = r.lines.data();
            values = r.values.data();
            kinds = r.kinds.data();
        }
        lines[nlines++] = {(uint32_t)at, (uint8_t)n, (uint8_t)count, (uint8_t)status};
        for (int k = 0; k < count; k++)
        {
            values[nvalues + (size_t)k] = dvalue[k];
            kinds[nvalues + (size_t)k] = (signed char)kind[k];
        }
        nvalues += (size_t)count;
        at += n;
    }
    r.nlines = nlines;
    r.nvalues = nvalues;
    return stop;
}

/* The lines of range r as splitLines splits them, on this thread alone. */
void splitRange(vdm_ABAScanAhead::Range& r, const char* text, size_t got, size_t want, size_t lo,
                size_t hi, int mode)
{
    r.nlines = r.nvalues = 0;
    r.stop = splitLines(r, text, got, want, lo, hi, mode);
}

/* The next piece of lines from where the reader is; 0 when none is had. */
int fillAhead(vdm_ABAScan* p)
{
    vdm_ABAScanAhead* a = p->ahead;
    a->range = a->line = a->value = 0;
    for (vdm_ABAScanAhead::Range& r : a->ranges)
        r.nlines = 0;
    const int fd = fileno(p->deck);
    if (fd < 0)
        return 0;
    try
    {
        const size_t want = (size_t)p->aheadbytes;
        a->text.resize(want);
        a->ranges.resize((size_t)a->parts);
        /* each range's bytes read on its thread: the text is whole up to
           the first range the file ends in */
        char* into = a->text.data();
        const long from = p->deckpos;
        auto read = [&](int k, int lo, int hi)
        {
            size_t got = 0;
            const size_t n = (size_t)(hi - lo);
            while (got < n)
            {
                const ssize_t r = pread(fd, into + lo - 1 + got, n - got, (off_t)(from + lo - 1 + (long)got));
                if (r <= 0)
                    break;
                got += (size_t)r;
            }
            a->ranges[(size_t)k].bytes = got;
            return 0;
        };
        vdm_InRanges((int)want, a->parts, read);
        size_t got = 0;
        for (int k = 0; k < a->parts; k++)
        {
            const size_t lo = (size_t)((int64_t)want * k / a->parts);
            const size_t hi = (size_t)((int64_t)want * (k + 1) / a->parts);
            got = lo + a->ranges[(size_t)k].bytes;
            if (got < hi)
                break;
        }
        if (got == 0)
            return 0;
        a->from = from;
        const char* text = a->text.data();
        const int mode = a->mode;
        auto work = [&](int k, int lo, int hi)
        {
            splitRange(a->ranges[(size_t)k], text, got, want, (size_t)lo - 1, (size_t)hi - 1, mode);
            return 0;
        };
        vdm_InRanges((int)got, a->parts, work);
    }
    catch (const std::bad_alloc&)
    {
        /* the lines are read one by one, as without room for this */
        for (vdm_ABAScanAhead::Range& r : a->ranges)
            r.nlines = 0;
        return 0;
    }
    a->more = 1;
    for (const vdm_ABAScanAhead::Range& r : a->ranges)
        if (r.stop)
        {
            a->more = r.stop == 2;
            break;
        }
    return 1;
}

/* The next data line of mode from the lines split ahead: its status, or
   -1 when the line is to be read one by one. */
int aheadLine(vdm_ABAScan* p, int mode)
{
    vdm_ABAScanAhead* a = p->ahead;
    if (a->mode != mode || a->deck != p->deck || p->current != p->deck || p->secondary)
    {
        stopAhead(p);
        return -1;
    }
    for (;;)
    {
        while (a->range < a->ranges.size() && a->line >= a->ranges[a->range].nlines)
        {
            if (a->ranges[a->range].stop)
            {
                a->range = a->ranges.size();
                break;
            }
            a->range++;
            a->line = a->value = 0;
        }
        if (a->range < a->ranges.size())
            break;
        if (!a->more)
        {
            /* a line to be read one by one: after it, the lines are split
               ahead again when the run before it was long */
            if (a->served < 32768)
            {
                stopAhead(p);
                return -1;
            }
            placeAhead(p);
            a->served = 0;
            a->more = 1;
            return -1;
        }
        if (!fillAhead(p))
        {
            stopAhead(p);
            return -1;
        }
    }
    const vdm_ABAScanAhead::Range& r = a->ranges[a->range];
    const vdm_ABAScanAhead::Line& l = r.lines[a->line];
    if (a->from + (long)l.at != p->deckpos)
    {
        stopAhead(p); /* the reader was moved: these lines are not next */
        return -1;
    }
    a->line++;
    a->served++;
    a->moved = 1;
    p->unended = 0; /* lines split ahead all end with a line end */
    /* the text goes into the line buffer only when asked for */
    p->lineahead = a->text.data() + l.at;
    p->lineaheadlen = l.len;
    p->datapos = p->deckpos;
    p->datafromsec = 0;
    p->deckpos += l.len;
    p->deckline++;
    const int n = l.count;
    const size_t v = a->value;
    const double* in = r.values.data() + v;
    const signed char* kinds = r.kinds.data() + v;
    for (int k = 0; k < n; k++)
    {
        const double d = in[k];
        p->dvalue[k] = d;
        p->kind[k] = kinds[k];
        p->ivalue[k] = kinds[k] == 1 ? (int)d : 0;
    }
    a->value = v + (size_t)n;
    p->numtokens = n;
    p->pendingtexts = n;
    return l.status;
}

int readDataLine(vdm_ABAScan* p, int mode);

int dataLine(vdm_ABAScan* p, int mode)
{
    p->pendingtexts = 0;
    p->lastmode = mode;
    clearSlot(p, 0);
    p->numtokens = 0;
    if (!p->current)
        return 3;
    if (!p->ahead || !p->ahead->on)
        return readDataLine(p, mode);
    const int ahead = aheadLine(p, mode);
    if (ahead >= 0)
        return ahead;
    const int st = readDataLine(p, mode);
    if (st != 2 && st != 5)
        stopAhead(p); /* the lines of the keyword end */
    return st;
}

/* The next data line read one by one. */
int readDataLine(vdm_ABAScan* p, int mode)
{
    for (;;)
    {
        int hadend = 0;
        const int blkvalid = p->blkvalid;
        int r = readPhysical(p, 1, &hadend);
        if (r == READ_POPPED)
        {
            /* the lines ran to the end of an included file: those of the
               includer that follow make a block of their own */
            p->blkvalid = blkvalid;
            endBlock(p, 2);
            if (blkvalid)
                beginBlock(p);
            continue;
        }
        if (r == READ_EOF)
        {
            endBlock(p, 1);
            p->numtokens = 0;
            return 4;
        }
        char* s = p->linestart;
        if (!s[0])
        {
            if (mode == 3)
            {
                p->numtokens = 1;
                clearSlot(p, 0);
                p->kind[0] = 3;
            }
            return 2;
        }
        if (s[0] == '*' && s[1] == '*')
            continue;
        if (s[0] == '*')
        {
            if (p->datafromsec)
            {
                /* a secondary file holds data lines only: a keyword there
                   ends it and the deck goes on */
                closeSecondary(p);
                continue;
            }
            if (isIncludeLine(s))
            {
                p->blkvalid = 0;
                unreadLine(p);
                int st = keywordLine(p);
                p->lastmode = mode;
                if (st == 1 && strcmp(p->keyword, "INCLUDE") == 0)
                {
                    int depth = p->incldepth;
                    include(p);
                    if (p->error == 0 && p->incldepth > depth)
                        continue;
                }
                p->numtokens = 0;
                return 1;
            }
            unreadLine(p);
            endBlock(p, 0);
            p->numtokens = 0;
            return 1;
        }
        if (mode == 3)
        {
            p->numtokens = 1;
            clearSlot(p, 0);
            p->kind[0] = 3;
            return 2;
        }
        return dataFields(p, mode);
    }
}

void resetTokens(vdm_ABAScan* p)
{
    p->pendingtexts = 0;
    p->numtokens = 0;
    for (int i = 0; i < VDM_ABASCAN_MAXTOKENS; i++)
        clearSlot(p, i);
}
} // namespace vdm_abascanimpl

using namespace vdm_abascanimpl;

vdm_ABAScan* vdm_ABAScanBegin(void)
{
    vdm_ABAScan* p = (vdm_ABAScan*)vut_mallocMem(sizeof(vdm_ABAScan));
    if (!p)
        return nullptr;
    memset(p, 0, sizeof(*p));
    p->inclerrors = 1;
    p->inclcap = 10;
    p->paramcap = 100;
    p->linestart = p->line;
    p->incl = (vdm_ABAScanIncl*)vut_mallocMem(sizeof(vdm_ABAScanIncl) * 10);
    p->params = vsy_DictionaryBegin();
    /* the text split ahead at a time; smaller pieces can be asked for to
       look at how lines cut by a piece's end are read */
    p->aheadbytes = 4L << 20;
    if (const char* bytes = getenv("CORVEX_ABAQUS_AHEAD_BYTES"))
    {
        const long want = atol(bytes);
        if (want >= 2 * VDM_ABASCAN_TEXTLEN && want <= (1L << 30))
            p->aheadbytes = want;
    }
    if (!p->incl || !p->params)
    {
        vdm_ABAScanEnd(p);
        return nullptr;
    }
    return p;
}

void vdm_ABAScanEnd(vdm_ABAScan* p)
{
    if (!p)
        return;
    vdm_ABAScanClose(p);
    /* files still held by the include stack are closed too */
    while (p->incldepth > 0)
    {
        p->incldepth--;
        if (p->incl[p->incldepth].file)
            fclose(p->incl[p->incldepth].file);
    }
    if (p->deck)
        fclose(p->deck);
    if (p->incl)
        vut_freeMem(p->incl);
    for (int i = 0; i < p->numblocks; i++)
        vut_freeMem(p->blocks[i]);
    if (p->blocks)
        vut_freeMem(p->blocks);
    if (p->params)
        vsy_DictionaryEnd(p->params);
    if (p->known)
        vut_freeMem(p->known);
    if (p->files)
        vut_freeMem(p->files);
    delete p->ahead;
    vut_freeMem(p);
}

void vdm_ABAScanSetParami(vdm_ABAScan* p, int type, int value)
{
    if (type == 4)
        p->inclerrors = value;
}

int vdm_ABAScanTakeError(vdm_ABAScan* p)
{
    int e = p->error;
    p->error = 0;
    return e;
}

void vdm_ABAScanOpen(vdm_ABAScan* p, const char* path, int* status)
{
    stopAhead(p);
    FILE* f = vut_fopen(path, "rb");
    if (!f)
    {
        *status = 6;
        p->error = 6;
        return;
    }
    int code = 0;
    vdm_FileCheckText(f, 83, &code);
    if (code == 12)
    {
        fclose(f);
        *status = 12;
        return;
    }
    p->deck = f;
    p->current = f;
    char first[VDM_ABASCAN_TEXTLEN];
    int n = readRaw(f, first);
    rewind(f);
    if (n == 0)
    {
        fclose(f);
        p->deck = nullptr;
        p->current = nullptr;
        *status = 12;
        return;
    }
    if (!p->toppath[0])
        copyN(p->toppath, path, VDM_ABASCAN_PATHLEN);
    if (p->incldepth == 0)
    {
        /* another deck: nothing learnt of the last one holds */
        p->numknown = p->numfiles = p->knowncursor = 0;
        p->zeroline = 0;
    }
    p->blkvalid = 0;
    copyN(p->deckpath, path, VDM_ABASCAN_PATHLEN);
    p->deckline = 0;
    p->deckpos = 0;
    resetTokens(p);
    vdm_LibraryAddFile(p->record, path);
    *status = 0;
}

void vdm_ABAScanClose(vdm_ABAScan* p)
{
    stopAhead(p);
    closeSecondary(p);
    if (p->deck)
        fclose(p->deck);
    p->deck = nullptr;
    p->current = nullptr;
    if (p->incldepth > 0)
    {
        p->incldepth--;
        vdm_ABAScanIncl* s = &p->incl[p->incldepth];
        p->deck = s->file;
        p->current = p->deck;
        p->deckline = s->line;
        p->deckpos = s->pos;
        copyN(p->deckpath, s->path, VDM_ABASCAN_PATHLEN);
    }
}

void vdm_ABAScanRewind(vdm_ABAScan* p)
{
    stopAhead(p);
    p->blkvalid = 0;
    closeSecondary(p);
    if (!p->current)
        return;
    fseek(p->current, 0, SEEK_SET);
    p->deckpos = 0;
    p->deckline = 0;
}

void vdm_ABAScanNextKeyword(vdm_ABAScan* p, int* status)
{
    /* the data of the keyword before are done with */
    closeSecondary(p);
    for (;;)
    {
        int st = keywordLine(p);
        if (st == 1 && strcmp(p->keyword, "INCLUDE") == 0)
        {
            st = include(p);
            if (st == 3)
            {
                p->numtokens = 0;
                *status = 3;
                return;
            }
            continue;
        }
        if (st == 1)
            beginBlock(p);
        *status = st;
        return;
    }
}

void vdm_ABAScanReadLine(vdm_ABAScan* p, int mode, int* status)
{
    if (mode == 4)
        *status = expressionLines(p);
    else
        *status = dataLine(p, mode);
}

int vdm_ABAScanSkipData(vdm_ABAScan* p)
{
    stopAhead(p);
    if (!p->blkvalid || !p->deck || p->current != p->deck || p->secondary ||
        p->deckpos != p->blkpos || p->numknown == 0)
        return 0;
    /* the readings meet the keywords in the same order: the next entry is
       nearly always the one */
    const vdm_ABAScanKnown* k = nullptr;
    for (int n = 0; n < 64 && n < p->numknown; n++)
    {
        int at = (p->knowncursor + n) % p->numknown;
        const vdm_ABAScanKnown* c = &p->known[at];
        if (c->file == p->blkfile && c->start == p->blkpos)
        {
            k = c;
            p->knowncursor = (at + 1) % p->numknown;
            break;
        }
    }
    /* an end of file means the end of input only at the top level */
    if (!k || (k->eof == 1 && p->incldepth != 0) || (k->eof == 2 && p->incldepth == 0))
        return 0;
    if (k->eof == 2)
    {
        /* the included file is done with, as reading to its end leaves
           it; the includer's lines that follow are passed over the same
           way when they were learnt too, else read by the caller */
        popInclude(p);
        beginBlock(p);
        return vdm_ABAScanSkipData(p);
    }
    if (fseek(p->deck, k->end, SEEK_SET) != 0)
        return 0;
    p->deckpos = k->end;
    p->deckline = p->blkline + k->lines;
    p->datapos = k->end;
    p->datafromsec = 0;
    p->lastmode = 3;
    p->blkvalid = 0;
    p->pendingtexts = 0;
    clearSlot(p, 0);
    p->numtokens = 0;
    return 1;
}

int vdm_ABAScanCountLines(vdm_ABAScan* p, int limit)
{
    if (!p->deck || p->current != p->deck || p->secondary || limit <= 0)
        return 0;
    const int fd = fileno(p->deck);
    if (fd < 0)
        return 0;
    enum
    {
        CHUNK = 1 << 16
    };
    char* buf = (char*)vut_mallocMem(CHUNK);
    if (!buf)
        return 0;
    long at = p->deckpos;
    long count = 0;
    char before = '\n'; /* the reader is at the start of a line */
    for (;;)
    {
        const ssize_t got = pread(fd, buf, CHUNK, (off_t)at);
        if (got <= 0)
            break;
        const char* const e = buf + got;
        /* asterisks are rare in data lines: the first one that begins a
           line and is no comment ends the count */
        const char* end = e;
        for (const char* c = buf; (c = (const char*)memchr(c, '*', (size_t)(e - c))); c++)
            if ((c > buf ? c[-1] : before) == '\n' && (c + 1 == e || c[1] != '*'))
            {
                end = c;
                break;
            }
        /* lines that end here and are not empty; the piece is short enough
           for a 32-bit count, which keeps the loop's lanes wide */
        unsigned lines = end > buf && *buf == '\n' && before != '\n';
        const unsigned char* u = (const unsigned char*)buf;
        const size_t len = (size_t)(end - buf);
        size_t i = 1;
#if defined(__SSE2__)
        /* sixteen places at a time, each line end not preceded by one
           adds 1 to a byte counter; the counters are summed before any
           can pass 255 */
        const __m128i newline = _mm_set1_epi8('\n');
        while (i + 16 <= len)
        {
            __m128i counts = _mm_setzero_si128();
            for (int k = 0; k < 255 && i + 16 <= len; k++, i += 16)
            {
                const __m128i here = _mm_cmpeq_epi8(_mm_loadu_si128((const __m128i*)(u + i)), newline);
                const __m128i prev = _mm_cmpeq_epi8(_mm_loadu_si128((const __m128i*)(u + i - 1)), newline);
                counts = _mm_sub_epi8(counts, _mm_andnot_si128(prev, here));
            }
            const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
            lines += (unsigned)_mm_cvtsi128_si32(sums) + (unsigned)_mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
        }
#endif
        for (; i < len; i++)
            lines += (unsigned)(u[i] == '\n') & (unsigned)(u[i - 1] != '\n');
        count += lines;
        if (end < e || count >= limit || got < CHUNK)
            break;
        before = e[-1];
        at += got;
    }
    vut_freeMem(buf);
    return count < limit ? (int)count : limit;
}

void vdm_ABAScanReadAhead(vdm_ABAScan* p, int mode, int lines)
{
    if ((mode != 1 && mode != 2) || !p->deck || p->current != p->deck || p->secondary)
        return;
    /* a block too short to gain from threads is read one by one */
    const int parts = vdm_RangeParts(lines, 8);
    if (parts < 2)
        return;
    stopAhead(p);
    if (!p->ahead)
        p->ahead = new (std::nothrow) vdm_ABAScanAhead;
    vdm_ABAScanAhead* a = p->ahead;
    if (!a)
        return;
    a->on = 1;
    a->mode = mode;
    a->parts = parts;
    a->more = 1;
    a->moved = 0;
    a->served = 0;
    a->deck = p->deck;
    a->range = a->ranges.size(); /* nothing split yet */
}

void vdm_ABAScanOpenInput(vdm_ABAScan* p, const char* path, int* status)
{
    stopAhead(p);
    if (p->secondary)
    {
        *status = 1;
        return;
    }
    /* a data file is found beside the deck, as an included file is,
       whatever folder the program runs in */
    char joined[VDM_ABASCAN_PATHLEN];
    if (!joinTop(p, path, joined))
    {
        *status = 1;
        return;
    }
    FILE* f = vut_fopen(joined, "rb");
    if (!f)
    {
        *status = 1;
        return;
    }
    path = joined;
    p->blkvalid = 0;
    p->secondary = f;
    p->current = f;
    p->secpos = 0;
    p->secline = 1;
    copyN(p->secpath, path, VDM_ABASCAN_PATHLEN);
    vdm_LibraryAddFile(p->record, path);
    *status = 0;
}

void vdm_ABAScanKeyword(vdm_ABAScan* p, char* text)
{
    strcpy(text, p->keyword);
}

int vdm_ABAScanNumTokens(vdm_ABAScan* p, int* num)
{
    if (num)
        *num = p->numtokens;
    return p->numtokens;
}

void vdm_ABAScanParam(vdm_ABAScan* p, int index, char* name, int* kind)
{
    if (p->lineahead)
        takeLine(p);
    if (p->pendingtexts)
        fillTexts(p);
    if (index < 0 || index >= p->numtokens)
    {
        name[0] = '\0';
        *kind = 0;
        return;
    }
    strcpy(name, p->name[index]);
    *kind = p->kind[index];
}

void vdm_ABAScanValue(vdm_ABAScan* p, int index, char* text)
{
    if (p->lineahead)
        takeLine(p);
    if (p->pendingtexts)
        fillTexts(p);
    if (index < 0 || index >= p->numtokens)
        text[0] = '\0';
    else
        strcpy(text, p->text[index]);
}

void vdm_ABAScanText(vdm_ABAScan* p, int index, char* text)
{
    if (p->lineahead)
        takeLine(p);
    if (p->pendingtexts)
        fillTexts(p);
    text[0] = '\0';
    if (p->lastmode == 3)
    {
        if (index == 0)
            copyN(text, p->linestart, VDM_ABASCAN_TEXTLEN);
        return;
    }
    if (index >= 0 && index < p->numtokens)
        strcpy(text, p->text[index]);
}

void vdm_ABAScanKind(vdm_ABAScan* p, int index, int* kind)
{
    *kind = index >= 0 && index < p->numtokens ? p->kind[index] : 0;
}

void vdm_ABAScanInteger(vdm_ABAScan* p, int index, int* value)
{
    *value = index >= 0 && index < p->numtokens ? p->ivalue[index] : 0;
}

void vdm_ABAScanDouble(vdm_ABAScan* p, int index, double* value)
{
    *value = index >= 0 && index < p->numtokens ? p->dvalue[index] : 0.;
}

void vdm_ABAScanIntegerAt(vdm_ABAScan* p, int index, int* value)
{
    *value = p->ivalue[index];
}

void vdm_ABAScanDoubleAt(vdm_ABAScan* p, int index, double* value)
{
    *value = p->dvalue[index];
}

void vdm_ABAScanDouble3(vdm_ABAScan* p, int index, double value[3])
{
    for (int k = 0; k < 3; k++)
        vdm_ABAScanDouble(p, index + k, &value[k]);
}

const int* vdm_ABAScanIntegers(const vdm_ABAScan* p)
{
    return p->ivalue;
}

const double* vdm_ABAScanDoubles(const vdm_ABAScan* p)
{
    return p->dvalue;
}

void vdm_ABAScanLine(vdm_ABAScan* p, char* text)
{
    if (p->lineahead)
        takeLine(p);
    copyN(text, p->linestart, VDM_ABASCAN_TEXTLEN);
}

int vdm_ABAScanUnended(const vdm_ABAScan* p)
{
    return p->unended;
}

int vdm_ABAScanKeywordCut(const vdm_ABAScan* p)
{
    return p->keywordcut;
}

int vdm_ABAScanZeroedLine(const vdm_ABAScan* p, char* path)
{
    if (path)
        copyN(path, p->zeroline ? p->zeropath : "", VDM_ABASCAN_PATHLEN);
    return p->zeroline;
}

void vdm_ABAScanLineNumber(vdm_ABAScan* p, int what, int* number)
{
    if (what != 1)
        return;
    *number = p->secondary && p->current == p->secondary ? p->secline : p->deckline;
}

void vdm_ABAScanFileName(vdm_ABAScan* p, char* text)
{
    copyN(text, p->secondary && p->current == p->secondary ? p->secpath : p->deckpath,
          VDM_ABASCAN_PATHLEN);
}

void vdm_ABAScanDefParam(vdm_ABAScan* p, const char* name, int kind, int ivalue, const char* svalue,
                         double dvalue)
{
    void* v = nullptr;
    vsy_DictionaryLookup(p->params, name, &v);
    vdm_ABAScanParamEntry* e = (vdm_ABAScanParamEntry*)v;
    if (!e)
    {
        if (p->numblocks == 0 || p->blockfill >= p->paramcap)
        {
            int cap = p->numblocks == 0 ? p->paramcap : p->paramcap * 2;
            vdm_ABAScanParamEntry* b = (vdm_ABAScanParamEntry*)vut_mallocMem(
                sizeof(vdm_ABAScanParamEntry) * (uint64_t)cap);
            void* nb = vut_reallocMem(p->blocks, sizeof(void*) * (uint64_t)(p->numblocks + 1));
            if (!b || !nb)
            {
                if (b)
                    vut_freeMem(b);
                if (nb)
                    p->blocks = (vdm_ABAScanParamEntry**)nb;
                p->error = 4;
                return;
            }
            p->blocks = (vdm_ABAScanParamEntry**)nb;
            p->blocks[p->numblocks++] = b;
            p->paramcap = cap;
            p->blockfill = 0;
        }
        e = &p->blocks[p->numblocks - 1][p->blockfill++];
        memset(e, 0, sizeof(*e));
        p->numparams++;
        vsy_DictionaryInsert(p->params, name, e);
    }
    e->kind = kind;
    if (kind == 10)
        e->ivalue = ivalue;
    else if (kind == 11)
        e->dvalue = dvalue;
    else if (kind == 12)
        copyN(e->svalue, svalue ? svalue : "", sizeof(e->svalue));
}
