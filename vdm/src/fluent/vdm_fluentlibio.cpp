/* vdm_fluentlibio.cpp - the Fluent token scanner. */
#include "vdm_fluentlibio.h"

#include "vut_err.h"
#include "vut_mem.h"
#include "vut_zfile.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace vdm_fluentlibioimpl
{
// The kind a caller asks token for decides what happens to parentheses: KPAREN takes "(" as
// success, KSKIP takes ")" as success, and the value kinds report either one as status 4 or 5.
// KPAREN and KSKIP throw the text of a word away.
enum Kind
{
    KINT,
    KREAL,
    KSTR,
    KPAREN,
    KSKIP
};

// The limit must stay above 255, because parse copies 255 characters out of a word that was cut.
const int TOKMAX = 263; /* longer words are cut, not overrun */

// Formats 3 and 4 are binary with 4-byte and 8-byte reals; the others are text, where format 2
// means hexadecimal integers.
bool binary(const vdm_FLUENTLibio* p)
{
    return p->format == 3 || p->format == 4;
}

/* refills the read-ahead buffer keeping its unused bytes; false at the end */
bool refill(vdm_FLUENTLibio* p)
{
    if (!p->file || p->eof)
        return false;
    // The unused tail moves to the front and rawstart grows by the bytes used, so rawstart +
    // rawused names the same file position before and after. With rawstart 1000, rawused 60 and
    // rawfill 100, the result is 1060, 0 and 40, and new bytes land behind those 40.
    int left = p->rawfill - p->rawused;
    if (left > 0 && p->rawused > 0)
        memmove(p->raw, p->raw + p->rawused, (size_t)left);
    p->rawstart += p->rawused;
    p->rawfill = left;
    p->rawused = 0;
    int64_t got = vut_ZFileRead(p->file, VDM_FLUENTLIBIO_RAW - left, p->raw + left);
    if (got <= 0)
    {
        // The flag stops further reads until dropBuffer clears it, which happens on a rewind or on
        // a seek outside the buffer.
        p->eof = 1;
        return false;
    }
    p->rawfill += (int)got;
    return true;
}

// Only the bookkeeping changes here: the caller must already have placed the file at pos, or later
// positions will be wrong.
void dropBuffer(vdm_FLUENTLibio* p, int64_t pos)
{
    p->rawstart = pos;
    p->rawfill = p->rawused = 0;
    p->eof = 0;
}

/* Hands the pieces of one raw line (without its line feed) to piece(s, n)
   as the buffer holds them, each consumed once piece agrees; feed tells
   whether a line feed ended the line, n its length. False when piece
   refused one. */
template <class Piece> bool walkLine(vdm_FLUENTLibio* p, bool* feed, int64_t* n, Piece piece)
{
    *n = 0;
    *feed = false;
    for (;;)
    {
        // Running out of file is not a refusal: the walk still returns true, with feed false and n
        // holding what the last line had.
        if (p->rawused >= p->rawfill && !refill(p))
            break;
        const unsigned char* s = p->raw + p->rawused;
        int avail = p->rawfill - p->rawused;
        const unsigned char* nl = (const unsigned char*)memchr(s, '\n', (size_t)avail);
        int take = nl ? (int)(nl - s) : avail;
        if (!piece(s, take))
            return false;
        *n += take;
        // The line feed is consumed separately below, so the next call starts on the following
        // line and n leaves the feed out.
        p->rawused += take;
        if (nl)
        {
            p->rawused++;
            *feed = true;
            break;
        }
    }
    return true;
}

/* one raw line into the line buffer without its line feed; false at the end */
bool rawLine(vdm_FLUENTLibio* p, bool* feed)
{
    int64_t len = 0; /* the walk adds each piece once it is kept */
    auto keep = [&](const unsigned char* s, int take)
    {
        int have = (int)len;
        // One byte is reserved for the terminating zero. The size doubles until the piece fits:
        // 900000 bytes kept plus a piece of 200000 takes a buffer of 1000000 to 2000000.
        if (have + take + 1 > p->linesize)
        {
            int size = p->linesize;
            while (have + take + 1 > size)
                size *= 2;
            char* grown = (char*)vut_reallocMem(p->line, (size_t)size);
            if (!grown)
                return false;
            // The pointer and size change only once the larger block exists, so End still has a
            // valid line to free after a failure.
            p->line = grown;
            p->linesize = size;
        }
        memcpy(p->line + have, s, (size_t)take);
        return true;
    };
    if (!walkLine(p, feed, &len, keep))
        return false;
    p->line[len] = 0;
    p->len = (int)len;
    p->pos = 0;
    // A last line without a line feed still counts, and so does an empty line with one; only
    // nothing at all means the end.
    return len > 0 || *feed;
}

/* Steps over one raw line without keeping it (binary bodies hold long
   runs without a line feed): whether it is a section start, "(" digits
   and nothing else (a carriage return may end it), and whether it begins
   "End of Binar"; false at the end of the file. */
bool stepLine(vdm_FLUENTLibio* p, bool* feed, bool* opens, bool* ends)
{
    static const char mark[] = "End of Binar";
    int64_t n = 0; /* the walk adds each piece after it is looked at */
    int form = 0;  /* 0 "(" wanted, 1 a digit, 2 digits, 3 "\r" was last, -1 none */
    bool marked = true;
    auto look = [&](const unsigned char* s, int take)
    {
        // The position in the line is n + i, so a mark or section number split between two buffer
        // fills is still recognised. The loop stops early once both questions are settled, which
        // spares most bytes of a long binary line.
        for (int i = 0; i < take && (form >= 0 || (marked && n + i < 12)); i++)
        {
            unsigned char b = s[i];
            if (marked && n + i < 12 && b != (unsigned char)mark[n + i])
                marked = false;
            bool digit = b >= '0' && b <= '9';
            // "(3010" runs through forms 1, 2, 2, 2, 2 and counts as a start; "(3010 (1" falls to
            // -1 at the blank, and a lone "(" stays at 1 and does not count.
            form = form == 0 ? (b == '(' ? 1 : -1)
                 : form == 1 ? (digit ? 2 : -1)
                 : form == 2 ? (digit ? 2 : b == '\r' ? 3 : -1)
                             : -1;
        }
        return true;
    };
    walkLine(p, feed, &n, look);
    *opens = form == 2 || form == 3;
    *ends = marked && n >= 12;
    return n > 0 || *feed;
}

/* the next line worth reading; false at the end of the file */
bool nextLine(vdm_FLUENTLibio* p)
{
    for (;;)
    {
        bool feed = false;
        if (!rawLine(p, &feed))
        {
            // Emptying the line keeps token from reading old text again after the end.
            p->len = p->pos = 0;
            return false;
        }
        int n = p->len;
        // Trailing blanks and carriage returns are cut from text only; in binary formats those
        // bytes may be data.
        if (!binary(p))
            while (n > 0 && (p->line[n - 1] == ' ' || p->line[n - 1] == '\r' ||
                             p->line[n - 1] == '\t'))
                n--;
        p->line[n] = 0;
        if (n == 0)
            continue;
        if (!binary(p) && strncmp(p->line, ";;;", 3) == 0)
            continue;
        // The length is measured again because a zero byte inside the line ends it for the
        // scanner.
        p->len = (int)strlen(p->line);
        p->pos = 0;
        return true;
    }
}

/* a quote that is followed by "| " and one more character is plain text */
bool plainQuote(const vdm_FLUENTLibio* p, int at)
{
    return at + 3 < p->len && p->line[at + 1] == '|' && p->line[at + 2] == ' ';
}

// Converts a collected word for token. A failed number sets status 3 only while the status is
// still 1, so an earlier error stays, and the value is left at 0.
void parse(vdm_FLUENTLibio* p, Kind kind, const char* tok, int n, bool cut, void* out, int* status)
{
    if (kind == KINT)
    {
        int* v = (int*)out;
        *v = 0;
        // In format 2 "c7" gives 199; in decimal it converts nothing and gives status 3.
        int got = sscanf(tok, p->format == 2 ? "%x" : "%d", (unsigned*)v);
        if (got != 1 && *status == 1)
            *status = 3;
    }
    else if (kind == KREAL)
    {
        double* v = (double*)out;
        *v = 0;
        if (sscanf(tok, "%le", v) != 1 && *status == 1)
            *status = 3;
    }
    else if (kind == KSTR)
    {
        char* t = (char*)out;
        // The caller's buffer must hold 256 bytes. Up to 254 characters fit with status 1; from
        // 255 on, the first 255 are stored and the status is 6.
        if (n > 254 || cut)
        {
            memcpy(t, tok, 255);
            t[255] = 0;
            *status = 6;
        }
        else
        {
            memcpy(t, tok, (size_t)n);
            t[n] = 0;
        }
    }
}

// Takes one word or one parenthesis from the text line, reading further lines as needed. Status is
// 1 for success, 2 for no file or its end, 3 for a bad value, 4 for "(" met, 5 for ")" met and 6
// for a shortened string. The level changes only when a parenthesis is consumed.
void token(vdm_FLUENTLibio* p, Kind kind, void* out, int* status)
{
    *status = 1;
    if (kind == KSTR)
        ((char*)out)[0] = 0;
    if (!p->file)
    {
        *status = 2;
        return;
    }
    /* the first non-blank character */
    for (;;)
    {
        while (p->pos < p->len && (p->line[p->pos] == ' ' || p->line[p->pos] == '\t'))
            p->pos++;
        if (p->pos < p->len)
            break;
        if (!nextLine(p))
        {
            *status = 2;
            return;
        }
    }
    char tok[TOKMAX + 1];
    int n = 0;
    bool cut = false, quoted = false, quotedany = false, done = false;
    bool keep = kind == KINT || kind == KREAL || kind == KSTR;
    // A word ends with its line at the latest, so a quoted string does not run on into the next
    // one.
    while (p->pos < p->len)
    {
        char c = p->line[p->pos];
        // Quotes switch the quoted state and are not stored. Inside them blanks and parentheses
        // are ordinary characters, so "a (b)" in quotes is one string.
        if (c == '"' && !plainQuote(p, p->pos))
        {
            p->pos++;
            quotedany = true;
            quoted = !quoted;
            if (!quoted)
            {
                // The string is complete at its closing quote. Anything attached behind it is
                // still consumed up to a blank or parenthesis, but done keeps it out of the
                // result.
                if (kind == KSTR && !done)
                {
                    tok[n] = 0;
                    parse(p, kind, tok, n, cut, out, status);
                    done = true;
                }
                else if (kind != KSTR)
                    *status = 3;
            }
            continue;
        }
        if (!quoted && (c == '(' || c == ')'))
        {
            // A parenthesis is a token of its own only when nothing came before it. In "12)" the
            // first call returns 12 and leaves ")" for the next; quotedany gives an empty quoted
            // string the same treatment.
            if (n == 0 && !quotedany)
            {
                p->pos++;
                if (c == '(')
                {
                    p->level++;
                    *status = kind == KPAREN ? 1 : 4;
                }
                else
                {
                    p->level--;
                    *status = kind == KSKIP ? 1 : 5;
                }
                return;
            }
            break;
        }
        if (!quoted && (c == ' ' || c == '\t'))
        {
            // The blank that ends a word is consumed with it.
            p->pos++;
            break;
        }
        p->pos++;
        if (keep && !done)
        {
            if (n < TOKMAX)
                tok[n++] = c;
            else
                cut = true;
        }
    }
    if (done)
        return;
    tok[n] = 0;
    if (keep)
        parse(p, kind, tok, n, cut, out, status);
}

/* the next binary item of size bytes; false with status 3 when none */
bool item(vdm_FLUENTLibio* p, int size, unsigned char* bytes, int* status)
{
    *status = 1;
    if (!p->file)
    {
        *status = 2;
        return false;
    }
    if (p->rawfill - p->rawused < size)
    {
        // Refilling keeps the leftover bytes in front, so a value lying across the end of the
        // buffer is joined again.
        refill(p);
        if (p->rawfill - p->rawused < size)
        {
            *status = 3;
            return false;
        }
    }
    memcpy(bytes, p->raw + p->rawused, (size_t)size);
    p->rawused += size;
    return true;
}

void reverse(unsigned char* b, int size)
{
    for (int i = 0; i < size / 2; i++)
    {
        unsigned char t = b[i];
        b[i] = b[size - 1 - i];
        b[size - 1 - i] = t;
    }
}

/* 1 reversed, 0 as stored, -1 undecided */
int judgeInt(const unsigned char* b)
{
    int32_t v, r;
    unsigned char t[4];
    memcpy(&v, b, 4);
    // Zero looks the same in both byte orders and settles nothing.
    if (v == 0)
        return -1;
    memcpy(t, b, 4);
    reverse(t, 4);
    memcpy(&r, t, 4);
    // The order giving the smaller magnitude wins: a 1 in the other byte order reads as 16777216
    // and reverses to 1. The widening matters because the magnitude of the smallest int does not
    // fit an int.
    return llabs((long long)r) < llabs((long long)v) ? 1 : 0;
}

// Judges a real by which byte order puts its magnitude nearer to 1 on a logarithmic scale, with
// the same results as judgeInt.
template <class T> int judgeReal(const unsigned char* b)
{
    T v, r;
    unsigned char t[sizeof(T)];
    memcpy(&v, b, sizeof(T));
    memcpy(t, b, sizeof(T));
    reverse(t, (int)sizeof(T));
    memcpy(&r, t, sizeof(T));
    if (!isfinite(v))
        return 1;
    if (v == 0)
        return -1;
    if (r == 0 || !isfinite(r))
        return 0;
    // For the float 1.0 in stored order c is 0, while the reversed bytes give about 4.6e-41 and d
    // is about 93, so the stored order wins.
    double c = fabs(log(fabs((double)v))), d = fabs(log(fabs((double)r)));
    // When the two distances differ by less than 10, a factor of about 22000, the value is no
    // proof and a later one must decide.
    if (fabs(c - d) < 10)
        return -1;
    return c > d ? 1 : 0;
}

// The first value with a clear verdict fixes swap for later reads. Until then undecided bytes stay
// as stored, and judge is ignored once swap is known.
void order(vdm_FLUENTLibio* p, unsigned char* b, int size, int judge)
{
    if (p->swap < 0)
    {
        int j = judge;
        if (j >= 0)
            p->swap = j;
        if (j == 1)
            reverse(b, size);
        return;
    }
    if (p->swap == 1)
        reverse(b, size);
}

void binInt(vdm_FLUENTLibio* p, int* value, int* status)
{
    unsigned char b[4];
    if (!item(p, 4, b, status))
        return;
    // The verdict is computed only while the order is unknown; the 0 otherwise passed is not
    // looked at.
    order(p, b, 4, p->swap < 0 ? judgeInt(b) : 0);
    int32_t v;
    memcpy(&v, b, 4);
    *value = v;
}

/* values read one by one with read, up to the first that fails; their count */
template <class T, class Read>
int readEach(vdm_FLUENTLibio* p, int n, T* values, int* status, Read read)
{
    int i = 0;
    while (i < n)
    {
        read(p, &values[i], status);
        if (*status != 1)
            break;
        i++;
    }
    // The count excludes the value that failed, though its slot may have been written.
    return i;
}

/* the double of the 8 bytes at b (changed), in the file's byte order */
double binDouble(vdm_FLUENTLibio* p, unsigned char* b)
{
    order(p, b, 8, p->swap < 0 ? judgeReal<double>(b) : 0);
    double d;
    memcpy(&d, b, 8);
    // NaN and magnitudes up to 1e-37 become 0 when clamp is set; infinities pass through. The test
    // must follow the byte swap, since it needs the real value.
    if (p->clamp && (isnan(d) || fabs(d) <= 1e-37))
        d = 0;
    return d;
}

void binReal(vdm_FLUENTLibio* p, double* value, int* status)
{
    // Format 3 stores 4-byte floats, which are widened to double here.
    if (p->format == 3)
    {
        unsigned char b[4];
        if (!item(p, 4, b, status))
            return;
        order(p, b, 4, p->swap < 0 ? judgeReal<float>(b) : 0);
        float f;
        memcpy(&f, b, 4);
        *value = f;
        return;
    }
    unsigned char b[8];
    if (!item(p, 8, b, status))
        return;
    *value = binDouble(p, b);
}

/* "(" digits and nothing else */
bool sectionStart(const char* s, int len)
{
    if (len < 2 || s[0] != '(')
        return false;
    int i = 1;
    while (i < len && s[i] >= '0' && s[i] <= '9')
        i++;
    return i > 1 && (i == len || (i == len - 1 && s[i] == '\r'));
}
// Records the error for vdm_FLUENTLibioError to hand out and reports it with the offending type.
void enumError(vdm_FLUENTLibio* p, const char* op, int type)
{
    char text[64];
    snprintf(text, sizeof text, "type= %d", type);
    p->ierr = SYS_ERROR_ENUM;
    vut_reportError(op, SYS_ERROR_ENUM, text);
}
/* n binary values of T: what the buffer holds, then the rest straight from
   the file into values, then finish(bytes, count) puts them in order; not
   binary (or doubles of format 3), run() a piece at a time. The count read
   before the first that failed. */
template <class T, class Run, class Finish>
int64_t readBulk(vdm_FLUENTLibio* p, int64_t n, T* values, int* status, Run run, Finish finish)
{
    *status = 1;
    if (n <= 0)
        return 0;
    // The piece size equals the limits in the two Run functions, RAW/8 for ints and RAW/16 for
    // doubles, so each piece can use their one-copy path.
    const int size = (int)sizeof(T), most = VDM_FLUENTLIBIO_RAW / (2 * size);
    // Doubles of format 3 cannot be copied straight, since the file holds floats half their size.
    if (!binary(p) || !p->file || (size == 8 && p->format != 4))
    {
        int64_t got = 0;
        while (got < n)
        {
            int want = n - got < most ? (int)(n - got) : most;
            int have = run(p, want, values + got, status);
            got += have;
            if (have < want)
                break;
        }
        return got;
    }
    unsigned char* out = (unsigned char*)values;
    const int64_t bytes = n * size;
    int64_t have = p->rawfill - p->rawused < bytes ? p->rawfill - p->rawused : bytes;
    memcpy(out, p->raw + p->rawused, (size_t)have);
    p->rawused += (int)have;
    if (have < bytes && !p->eof)
    {
        // The buffer is used up at this point, so rawstart moves to the file's own position and
        // then follows every direct read. This keeps GetPos and SkipItems correct afterwards.
        p->rawstart += p->rawfill;
        p->rawfill = p->rawused = 0;
        while (have < bytes)
        {
            int64_t got = vut_ZFileRead(p->file, bytes - have, out + have);
            if (got <= 0)
            {
                p->eof = 1;
                break;
            }
            have += got;
            p->rawstart += got;
        }
        /* the bytes of a value cut short go back to the buffer */
        int part = (int)(have % size);
        // If the file ends after 10 bytes of 4-byte values, part is 2: two values are kept, the
        // last 2 bytes return to the buffer and rawstart steps back by 2.
        if (part)
        {
            memcpy(p->raw, out + have - part, (size_t)part);
            p->rawfill = part;
            p->rawstart -= part;
            have -= part;
        }
    }
    else if (have % size)
    {
        // With the end already reached nothing left the buffer, so giving back the partial value
        // only means lowering rawused.
        p->rawused -= (int)(have % size);
        have -= have % size;
    }
    int64_t got = have / size;
    // Byte order is settled over the whole values received, even when fewer came than were asked
    // for.
    finish(out, got);
    if (got < n)
        *status = 3;
    return got;
}
} // namespace vdm_fluentlibioimpl

using namespace vdm_fluentlibioimpl;

// Creates a scanner without a file, or returns NULL when memory runs out. The caller releases it
// with vdm_FLUENTLibioEnd.
vdm_FLUENTLibio* vdm_FLUENTLibioBegin(void)
{
    vdm_FLUENTLibio* p = (vdm_FLUENTLibio*)vut_mallocMem(sizeof(vdm_FLUENTLibio));
    if (!p)
        return NULL;
    memset(p, 0, sizeof *p);
    p->linesize = 1000000;
    p->line = (char*)vut_mallocMem((size_t)p->linesize);
    p->raw = (unsigned char*)vut_mallocMem(VDM_FLUENTLIBIO_RAW);
    if (!p->line || !p->raw)
    {
        vut_freeMem(p->line);
        vut_freeMem(p->raw);
        vut_freeMem(p);
        return NULL;
    }
    p->line[0] = 0;
    p->format = 1;
    // -1 means the byte order is still unknown; the 0 left by memset would mean bytes are taken as
    // stored.
    p->swap = -1;
    return p;
}

void vdm_FLUENTLibioEnd(vdm_FLUENTLibio* p)
{
    if (!p)
        return;
    vdm_FLUENTLibioClose(p);
    vut_freeMem(p->line);
    vut_freeMem(p->raw);
    vut_freeMem(p);
}

// Closes any file already open, opens the new one and checks that it starts with text. After
// SYS_ERROR_FORMAT the file remains open until Close or End.
void vdm_FLUENTLibioOpen(vdm_FLUENTLibio* p, const char* path, int* ierr)
{
    *ierr = 0;
    vdm_FLUENTLibioClose(p);
    vut_ZFile* f = vut_ZFileBegin();
    int err = 0;
    if (f)
        vut_ZFileOpen(f, path ? path : "", 1, &err);
    if (!f || err)
    {
        vut_ZFileEnd(f);
        *ierr = SYS_ERROR_FILE;
        return;
    }
    p->file = f;
    // The path is kept for vdm_FLUENTLibioReopen.
    snprintf(p->path, sizeof p->path, "%s", path);
    /* the first line must be text */
    char head[83];
    int64_t got = vut_ZFileRead(f, 82, head);
    int n = 0;
    // At most the first 82 bytes are checked, up to the first line feed. An empty file or an empty
    // first line counts as a format error.
    while (n < got && head[n] != '\n')
        n++;
    if (n == 0)
        *ierr = SYS_ERROR_FORMAT;
    for (int i = 0; i < n; i++)
    {
        unsigned char c = (unsigned char)head[i];
        if (!(c == '\t' || c == '\r' || (c >= 0x20 && c <= 0x7e)))
            *ierr = SYS_ERROR_FORMAT;
    }
    // The check has consumed bytes, so the file must go back to its start before scanning.
    vut_ZFileRewind(f);
    if (!*ierr)
        vdm_FLUENTLibioRewind(p);
}

void vdm_FLUENTLibioClose(vdm_FLUENTLibio* p)
{
    if (!p->file)
        return;
    vut_ZFileClose(p->file);
    vut_ZFileEnd(p->file);
    p->file = NULL;
}

void vdm_FLUENTLibioReopen(vdm_FLUENTLibio* p)
{
    if (p->file)
        return;
    int err = 0;
    // Open prints its argument into p->path, so passing p->path itself would copy a buffer onto
    // itself. A reopened file starts at the beginning; the earlier position is not restored.
    char path[1024];
    snprintf(path, sizeof path, "%s", p->path);
    vdm_FLUENTLibioOpen(p, path, &err);
    if (err)
        p->ierr = err;
}

// Position, line and level start over, while format, swap and clamp stay, so a byte order found in
// one pass holds for the next.
void vdm_FLUENTLibioRewind(vdm_FLUENTLibio* p)
{
    if (p->file)
        vut_ZFileRewind(p->file);
    dropBuffer(p, 0);
    p->len = p->pos = 0;
    p->level = 0;
}

void vdm_FLUENTLibioSetFormat(vdm_FLUENTLibio* p, int format)
{
    p->format = format;
}

// Enters a section body. In binary the body's "(" is not added to level, because Skip lowers level
// once for the whole "End of Binar" line.
void vdm_FLUENTLibioBeginSection(vdm_FLUENTLibio* p, int* status)
{
    if (!binary(p))
    {
        token(p, KPAREN, NULL, status);
        return;
    }
    *status = 1;
    /* Some writers open the body at the end of the header line and start
       the data on the next one, "(3010 (1 1 c7 1 3)(" and a line feed: the
       line's rest is then the opening parenthesis and blanks, as a text
       section would take it. */
    int at = p->pos;
    // The rest of the header line decides where the data starts. With "(" and blanks left, it
    // starts on the next line; otherwise the next raw byte must be that "(".
    while (at < p->len && (p->line[at] == ' ' || p->line[at] == '\t' || p->line[at] == '\r'))
        at++;
    bool opened = at < p->len && p->line[at] == '(';
    for (at++; opened && at < p->len; at++)
        opened = p->line[at] == ' ' || p->line[at] == '\t' || p->line[at] == '\r';
    /* the body begins where the last line read ended */
    p->len = p->pos = 0;
    if (opened)
        return;
    unsigned char b;
    if (!item(p, 1, &b, status))
    {
        *status = 2;
        return;
    }
    if (b != '(')
        *status = 6;
}

// Hands out the scanner's own buffer, not a copy: the next line read overwrites it and may move
// it.
void vdm_FLUENTLibioLine(vdm_FLUENTLibio* p, char** line)
{
    *line = p->line;
}

void vdm_FLUENTLibioReadInt(vdm_FLUENTLibio* p, int* value, int* status)
{
    if (binary(p))
        binInt(p, value, status);
    else
        token(p, KINT, value, status);
}

// Reads up to n integers and returns how many succeeded before the first failure.
int vdm_FLUENTLibioReadIntRun(vdm_FLUENTLibio* p, int n, int* values, int* status)
{
    *status = 1;
    /* binary runs are taken from the buffer in one piece */
    if (binary(p) && p->file && n > 0 && n <= VDM_FLUENTLIBIO_RAW / 8)
    {
        if (p->rawfill - p->rawused < 4 * n)
            refill(p);
        if (p->rawfill - p->rawused >= 4 * n)
        {
            unsigned char* b = p->raw + p->rawused;
            // Leading zeros are passed over until a value settles the order. If all are zero, swap
            // stays -1 and the copy is right either way.
            for (int i = 0; i < n && p->swap < 0; i++)
                p->swap = judgeInt(b + 4 * i);
            memcpy(values, b, (size_t)n * 4);
            if (p->swap == 1)
                for (int i = 0; i < n; i++)
                    reverse((unsigned char*)&values[i], 4);
            p->rawused += 4 * n;
            return n;
        }
    }
    return readEach(p, n, values, status, vdm_FLUENTLibioReadInt);
}

int64_t vdm_FLUENTLibioReadIntBulk(vdm_FLUENTLibio* p, int64_t n, int* values, int* status)
{
    return readBulk(p, n, values, status, vdm_FLUENTLibioReadIntRun,
                    [p](unsigned char* out, int64_t got)
                    {
                        // The order is judged before anything is reversed, so one telling value
                        // also covers the undecided ones in front of it.
                        for (int64_t i = 0; i < got && p->swap < 0; i++)
                            p->swap = judgeInt(out + 4 * i);
                        if (p->swap == 1)
                            for (int64_t i = 0; i < got; i++)
                                reverse(out + 4 * i, 4);
                    });
}

// For callers that need only the status; the count is dropped.
void vdm_FLUENTLibioReadInts(vdm_FLUENTLibio* p, int n, int* values, int* status)
{
    vdm_FLUENTLibioReadIntRun(p, n, values, status);
}

void vdm_FLUENTLibioReadDouble(vdm_FLUENTLibio* p, double* value, int* status)
{
    if (binary(p))
        binReal(p, value, status);
    else
        token(p, KREAL, value, status);
}

int vdm_FLUENTLibioReadDoubleRun(vdm_FLUENTLibio* p, int n, double* values, int* status)
{
    *status = 1;
    /* binary doubles straight from the buffer, each judged as ReadDouble would */
    if (binary(p) && p->format == 4 && p->file && n > 0 && n <= VDM_FLUENTLIBIO_RAW / 16)
    {
        if (p->rawfill - p->rawused < 8 * n)
            refill(p);
        if (p->rawfill - p->rawused >= 8 * n)
        {
            int i = 0;
            // Values are taken singly until one settles the byte order. If none does, i reaches n
            // and the block copy below moves nothing.
            for (; i < n && p->swap < 0; i++)
            {
                unsigned char b[8];
                memcpy(b, p->raw + p->rawused, 8);
                p->rawused += 8;
                values[i] = binDouble(p, b);
            }
            /* the byte order known, the rest as binDouble takes each */
            memcpy(values + i, p->raw + p->rawused, (size_t)(n - i) * 8);
            p->rawused += 8 * (n - i);
            // Reversing comes before clamping, because the clamp test means nothing on bytes in
            // the wrong order.
            for (int k = i; k < n && p->swap == 1; k++)
                reverse((unsigned char*)&values[k], 8);
            for (int k = i; k < n && p->clamp; k++)
                if (isnan(values[k]) || fabs(values[k]) <= 1e-37)
                    values[k] = 0;
            return n;
        }
    }
    return readEach(p, n, values, status, vdm_FLUENTLibioReadDouble);
}

int64_t vdm_FLUENTLibioReadDoubleBulk(vdm_FLUENTLibio* p, int64_t n, double* values, int* status)
{
    return readBulk(p, n, values, status, vdm_FLUENTLibioReadDoubleRun,
                    [p, values](unsigned char* out, int64_t got)
                    {
                        int64_t i = 0;
                        // Here out and values are the same memory: binDouble turns the bytes in
                        // place and its result is stored over them.
                        for (; i < got && p->swap < 0; i++)
                            values[i] = binDouble(p, out + 8 * i);
                        for (int64_t k = i; k < got && p->swap == 1; k++)
                            reverse(out + 8 * k, 8);
                        for (int64_t k = i; k < got && p->clamp; k++)
                            if (isnan(values[k]) || fabs(values[k]) <= 1e-37)
                                values[k] = 0;
                    });
}

// Strings exist only in text formats; a binary format gives an empty text and status 3. The buffer
// needs 256 bytes.
void vdm_FLUENTLibioReadString(vdm_FLUENTLibio* p, char* text, int* status)
{
    text[0] = 0;
    if (binary(p))
    {
        *status = 3;
        return;
    }
    token(p, KSTR, text, status);
}

// Leaves the current section, nested ones included, by reading until level falls below its value
// on entry. Outside a section it records an error and reads nothing.
void vdm_FLUENTLibioSkip(vdm_FLUENTLibio* p, int* status)
{
    *status = 1;
    if (p->level <= 0)
    {
        p->ierr = SYS_ERROR_OPERATION;
        vut_reportError("vdm_FLUENTLibioSkip", SYS_ERROR_OPERATION, "Not inside a section");
        return;
    }
    int start = p->level;
    if (!binary(p))
    {
        while (p->level >= start)
        {
            token(p, KSKIP, NULL, status);
            // A file ending inside the section gives status 2, and level returns to 0.
            if (*status == 2)
            {
                p->level = 0;
                return;
            }
        }
        if (*status == 5)
            *status = 1;
        return;
    }
    // A line such as "(12" may occur by chance in binary data, so a section start is believed only
    // on the first line or right after a line that changed the level.
    bool check = true;
    while (p->level >= start)
    {
        bool feed = false, opens = false, ends = false;
        if (!stepLine(p, &feed, &opens, &ends))
        {
            *status = 2;
            p->level = 0;
            p->len = p->pos = 0;
            return;
        }
        int before = p->level;
        /* a section start holds one "(" and no ")" */
        if (check && feed && opens)
            p->level++;
        if (ends)
            p->level--;
        check = p->level != before;
    }
    // The closing line was consumed whole, so the next text read begins on a fresh line.
    p->len = p->pos = 0;
}

// Moves over n binary values without converting them; text formats are left untouched.
void vdm_FLUENTLibioSkipItems(vdm_FLUENTLibio* p, int intflag, int64_t n)
{
    if (!binary(p) || n <= 0 || !p->file)
        return;
    int64_t size = (intflag || p->format == 3) ? 4 : 8;
    int64_t bytes = n * size;
    int64_t left = p->rawfill - p->rawused;
    if (bytes <= left)
    {
        p->rawused += (int)bytes;
        return;
    }
    // The file itself stands at the end of the buffer. Skipping 100 bytes with 40 left in a buffer
    // ending at 1000 therefore seeks to 1060.
    int64_t to = p->rawstart + p->rawfill + (bytes - left);
    vut_ZFileSeek(p->file, to, SEEK_SET);
    dropBuffer(p, vut_ZFileTell(p->file));
}

// Gives the offset just behind the last raw line or item consumed, not the place within the
// current line. It is allowed only at level 0, the level SetPos restores; otherwise pos is not
// written.
void vdm_FLUENTLibioGetPos(vdm_FLUENTLibio* p, int64_t* pos)
{
    if (p->level != 0)
    {
        p->ierr = SYS_ERROR_OPERATION;
        vut_reportError("vdm_FLUENTLibioGetPos", SYS_ERROR_OPERATION, "Not in level=1");
        return;
    }
    *pos = p->rawstart + p->rawused;
}

void vdm_FLUENTLibioSetPos(vdm_FLUENTLibio* p, int64_t pos)
{
    if (p->file)
    {
        /* inside the buffer no seek is needed */
        if (pos >= p->rawstart && pos <= p->rawstart + p->rawfill)
            p->rawused = (int)(pos - p->rawstart);
        else
        {
            vut_ZFileSeek(p->file, pos, SEEK_SET);
            dropBuffer(p, pos);
        }
    }
    p->level = 0;
    p->len = p->pos = 0;
}

// Type 1 sets the byte order (-1 to detect, 0 as stored, 1 reversed) and type 2 the clamp used for
// 8-byte reals. Other types record an enum error.
void vdm_FLUENTLibioSetParami(vdm_FLUENTLibio* p, int type, int value)
{
    if (type == 1)
        p->swap = value;
    else if (type == 2)
        p->clamp = value;
    else
    {
        enumError(p, "vdm_FLUENTLibioSetParami", type);
    }
}

void vdm_FLUENTLibioGetParami(vdm_FLUENTLibio* p, int type, int* value)
{
    if (type == 1)
        *value = p->swap;
    else
    {
        enumError(p, "vdm_FLUENTLibioGetParami", type);
    }
}

// Returns the last recorded error and clears it, so a second call gives 0.
int vdm_FLUENTLibioError(vdm_FLUENTLibio* p)
{
    int e = p->ierr;
    p->ierr = 0;
    return e;
}
