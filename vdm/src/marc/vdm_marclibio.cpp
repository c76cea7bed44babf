/* vdm_marclibio.cpp - block and value reader of MARC post files. */
#include "vdm_marclibio.h"

#include "vut_err.h"
#include "vut_mem.h"

#include <stdlib.h>
#include <string.h>

namespace vdm_marclibio_detail
{
// Column width of one formatted number. A buffer for a field needs FIELD + 1 bytes, because
// field() writes a terminator after it.
const int FIELD = 13;
// Must stay below the 132 bytes of io->line: readLine() may put the terminator at index 129.
const int LINEMAX = 129;

// Works on unsigned so that the right shifts bring in zeros, not the sign. Example: 3 becomes
// 0x03000000, which is 50331648.
int reverse(int w)
{
    unsigned u = (unsigned)w;
    u = (u >> 24) | ((u >> 8) & 0xff00u) | ((u << 8) & 0xff0000u) | (u << 24);
    return (int)u;
}

// Takes the byte at the lowest address whatever the machine's byte order. This is why character
// words are used as stored and never go through reverse().
char firstByte(int w)
{
    char c;
    memcpy(&c, &w, 1);
    return c;
}

// Leaves the file position and the record counts recwords and recread alone; callers that move or
// change the file reset those themselves.
void emptyBuffers(vdm_MarcLibio* io)
{
    io->column = 0;
    io->count = 0;
    io->next = 0;
    io->linelen = 0;
}

/* one text line: at most LINEMAX characters kept, the rest of a longer
   line passed over, the end stripped of line feeds, returns and NULs */
bool readLine(vdm_MarcLibio* io)
{
    if (io->fp == NULL)
        return false;
    int n = 0;
    int c = EOF;
    bool any = false;
    while ((c = fgetc(io->fp)) != EOF)
    {
        any = true;
        if (c == '\n')
            break;
        if (n < LINEMAX)
            io->line[n++] = (char)c;
    }
    // An empty line is still a line, of length 0; false means that the file ended before any
    // character was read.
    if (!any)
        return false;
    io->line[n] = '\0';
    while (n > 0 && (io->line[n - 1] == '\r' || io->line[n - 1] == '\0'))
        io->line[--n] = '\0';
    // Measured again because a NUL inside the line ends it there for the other functions.
    io->linelen = (int)strlen(io->line);
    return true;
}

/* the next formatted field of width w: a field that would run past the
   end of a line it does not start begins on the next line instead */
bool field(vdm_MarcLibio* io, int w, char* out)
{
    // Example: on a line of 80 characters six fields end at column 78, and a seventh would need
    // 91, so it is taken from the next line.
    if (io->column > 0 && io->column + w > io->linelen)
        io->column = 0;
    if (io->column == 0 && !readLine(io))
        return false;
    int have = io->linelen - io->column;
    if (have < 0)
        have = 0;
    if (have > w)
        have = w;
    // A field cut short by the line end is filled with blanks. A wholly blank one is still
    // delivered here and is refused later by parseInt() or parseFloat().
    memcpy(out, io->line + io->column, (size_t)have);
    memset(out + have, ' ', (size_t)(w - have));
    out[w] = '\0';
    io->column += w;
    // Column 0 means that a new line is due, so a used-up line must not leave its end column
    // behind.
    if (io->column >= io->linelen)
        io->column = 0;
    return true;
}

// Blank text and values outside 32 bits are refused and leave *v unchanged. Characters after the
// number are ignored.
bool parseInt(const char* s, int* v)
{
    char* end = NULL;
    while (*s == ' ' || *s == '\t')
        s++;
    if (*s == '\0')
        return false;
    long x = strtol(s, &end, 10);
    if (end == s || x > 2147483647L || x < -2147483647L - 1)
        return false;
    *v = (int)x;
    return true;
}

// Changes the text in place: strtod does not know the Fortran exponent letter D, so "1.5D+03"
// becomes "1.5e+03" and gives 1500.
bool parseFloat(char* s, float* v)
{
    for (char* c = s; *c; c++)
        if (*c == 'D' || *c == 'E')
            *c = 'e';
    while (*s == ' ' || *s == '\t')
        s++;
    if (*s == '\0')
        return false;
    char* end = NULL;
    double x = strtod(s, &end);
    if (end == s)
        return false;
    *v = (float)x;
    return true;
}

// Called when the buffer is used up; loads at most VDM_MARCLIBIO_WORDS words as stored. Reversal
// is applied here to the record counts alone, while values are reversed by the read functions that
// know they are numbers.
bool fillBuffer(vdm_MarcLibio* io)
{
    io->next = 0;
    io->count = 0;
    if (io->fp == NULL)
        return false;
    if (io->form == 2)
    {
        io->count = (int)fread(io->words, 4, VDM_MARCLIBIO_WORDS, io->fp);
        return io->count > 0;
    }
    // Equal counts, both 0 after a seek or a finished record, mean that the file stands at a
    // leading byte count.
    if (io->recread == io->recwords)
    {
        int len = 0;
        if (fread(&len, 4, 1, io->fp) != 1)
            return false;
        if (io->swap)
            len = reverse(len);
        if (len <= 0 || len % 4 != 0)
            return false;
        io->recwords = len / 4;
        io->recread = 0;
    }
    // A long record is loaded in parts: 3000 words come as 1024, 1024 and 952, with recread
    // keeping the place between calls.
    int want = io->recwords - io->recread;
    if (want > VDM_MARCLIBIO_WORDS)
        want = VDM_MARCLIBIO_WORDS;
    io->count = (int)fread(io->words, 4, (size_t)want, io->fp);
    if (io->count != want)
        return false;
    io->recread += io->count;
    // The trailing count is consumed as soon as the last word is buffered, not when it is handed
    // out. Once the buffer is used up the file therefore stands at the next record, which Tell
    // relies on.
    if (io->recread == io->recwords)
    {
        int trail = 0;
        if (fread(&trail, 4, 1, io->fp) != 1)
            return false;
        if (io->swap)
            trail = reverse(trail);
        int expect = io->recwords;
        io->recwords = 0;
        io->recread = 0;
        if (trail != expect * 4)
        {
            /* a damaged frame: nothing after it can be trusted */
            io->count = 0;
            return false;
        }
    }
    return true;
}

bool binary(const vdm_MarcLibio* io)
{
    return io->form == 2 || io->form == 3;
}

// Scans word by word for the marker, so unread data of the previous block is passed over. Running
// out of words during the scan is status 2; a header that is cut short or has no readable id keeps
// the status 1 set by the caller.
void nextBlockBinary(vdm_MarcLibio* io, int* blockid, char* title, int* status)
{
    int state = 0;
    int w = 0;
    while (state < 4)
    {
        if (vdm_MarcLibioReadWords(io, 1, &w) != 0)
        {
            *status = 2;
            return;
        }
        char c = firstByte(w);
        if (c == '=')
            state = 1;
        else if (c == 'b' && state == 1)
            state = 2;
        else if (c == 'e' && state == 2)
            state = 3;
        else if (c == 'g' && state == 3)
            state = 4;
        else
            state = 0;
    }
    // The 4 words matched and these 66 make the 70 words, or 280 bytes, of a header. rest[0]
    // follows the "g", the id is in rest[1] to rest[5], and the title starts at rest[8].
    int rest[66];
    if (vdm_MarcLibioReadWords(io, 66, rest) != 0)
        return;
    char id[6];
    for (int k = 0; k < 5; k++)
        id[k] = firstByte(rest[1 + k]);
    id[5] = '\0';
    int v = 0;
    if (!parseInt(id, &v))
        return;
    int n = 0;
    for (int k = 8; k < 66 && n < 58; k++)
    {
        char c = firstByte(rest[k]);
        if (c == ')')
            break;
        title[n++] = c;
    }
    title[n] = '\0';
    *blockid = v;
    *status = 0;
}

// Reads on from the current place to the next line that starts with the marker; lines between are
// dropped. The id stands in columns 5 to 9 and the title runs from column 12 to the closing
// parenthesis.
void nextBlockText(vdm_MarcLibio* io, int* blockid, char* title, int* status)
{
    for (;;)
    {
        if (!readLine(io))
        {
            *status = 2;
            return;
        }
        if (strncmp(io->line, "=beg=", 5) == 0)
            break;
    }
    // The header line is finished, so the next field read must take a new line.
    io->column = 0;
    char id[6] = "";
    int have = io->linelen - 5;
    if (have > 5)
        have = 5;
    if (have > 0)
        memcpy(id, io->line + 5, (size_t)have);
    id[have > 0 ? have : 0] = '\0';
    int v = 0;
    if (!parseInt(id, &v))
        return;
    int n = 0;
    // At most 68 characters plus the terminator, which is the 69 that callers must provide.
    for (int k = 12; k < io->linelen && n < 68; k++)
    {
        if (io->line[k] == ')')
            break;
        title[n++] = io->line[k];
    }
    title[n] = '\0';
    *blockid = v;
    *status = 0;
}

// Also forgets form and swap, so that Open starts its detection with words taken as stored.
void closeFile(vdm_MarcLibio* io)
{
    if (io->fp)
        fclose(io->fp);
    io->fp = NULL;
    io->form = 0;
    io->swap = 0;
}
} // namespace vdm_marclibio_detail

using namespace vdm_marclibio_detail;

// The zeroed reader has no file, and the read functions then return a failure status. Gives NULL
// when memory runs out.
vdm_MarcLibio* vdm_MarcLibioBegin(void)
{
    vdm_MarcLibio* io = (vdm_MarcLibio*)vut_mallocMem(sizeof(vdm_MarcLibio));
    if (io)
        memset(io, 0, sizeof *io);
    return io;
}

void vdm_MarcLibioEnd(vdm_MarcLibio* io)
{
    if (io)
        vut_freeMem(io);
}

// Reading the error clears it, so a second call gives 0.
int vdm_MarcLibioError(vdm_MarcLibio* io)
{
    int e = io->ierr;
    io->ierr = 0;
    return e;
}

// Finds the physical form from the first bytes and leaves the file at its start. An earlier file
// is closed first, even if the new one cannot be opened.
void vdm_MarcLibioOpen(vdm_MarcLibio* io, const char* path, int* status)
{
    *status = 0;
    closeFile(io);
    emptyBuffers(io);
    io->recwords = io->recread = 0;
    io->skipping = 0;
    io->fp = path ? fopen(path, "rb") : NULL;
    if (io->fp == NULL)
    {
        *status = SYS_ERROR_FILE;
        return;
    }
    io->size = 0;
    if (fseeko(io->fp, 0, SEEK_END) == 0)
        io->size = (int64_t)ftello(io->fp);
    rewind(io->fp);
    unsigned char head[280];
    size_t got = fread(head, 1, sizeof head, io->fp);
    if (got >= 5 && memcmp(head, "=beg=", 5) == 0)
    {
        io->form = 1;
        vdm_MarcLibioRewind(io);
        return;
    }
    // In the word stream each character fills 4 bytes, so the marker letters lie at offsets 0, 4,
    // 8 and 12.
    if (got >= 16 && head[0] == '=' && head[4] == 'b' && head[8] == 'e' && head[12] == 'g')
    {
        io->form = 2;
        vdm_MarcLibioRewind(io);
        // The stream has no byte counts to show its byte order, so a number of block 50200 has to
        // decide it. Without a readable block of that id the file is refused.
        for (;;)
        {
            int id = 0, st = 0;
            char title[80];
            vdm_MarcLibioNextBlock(io, &id, title, &st);
            if (st != 0)
                break;
            if (id != 50200)
                continue;
            int h[30];
            // swap is still 0 here, so the words arrive as stored. A count of 3 in the other byte
            // order reads as 50331648.
            vdm_MarcLibioReadInt(io, 30, h, &st);
            if (st != 0)
                break;
            /* a coordinate count above 1000 can only be a reversed word */
            io->swap = h[8] > 1000;
            vdm_MarcLibioRewind(io);
            return;
        }
    }
    else if (got >= 4)
    {
        int w0 = 0;
        memcpy(&w0, head, 4);
        // The first record is a block header of 70 words, so its leading count is 280. Reading 280
        // only after reversal also settles the byte order.
        if (w0 == 280 || reverse(w0) == 280)
        {
            io->form = 3;
            io->swap = w0 != 280;
            vdm_MarcLibioRewind(io);
            return;
        }
    }
    *status = SYS_ERROR_FORMAT;
    closeFile(io);
}

void vdm_MarcLibioClose(vdm_MarcLibio* io)
{
    closeFile(io);
    emptyBuffers(io);
    io->recwords = io->recread = 0;
}

// Status starts as 1, so the form-specific readers just return on a bad header and set only 0 or 2
// themselves.
void vdm_MarcLibioNextBlock(vdm_MarcLibio* io, int* blockid, char* title, int* status)
{
    *status = 1;
    *blockid = 0;
    title[0] = '\0';
    if (io->fp == NULL)
        return;
    if (io->form == 1)
        nextBlockText(io, blockid, title, status);
    else
        nextBlockBinary(io, blockid, title, status);
}

// May move the file and drop buffered words, but the next read continues at the same word. For
// text the position is that of the next line, so it marks the reading place only when the current
// line is used up.
void vdm_MarcLibioTell(vdm_MarcLibio* io, int64_t* position)
{
    *position = -1;
    if (io->fp == NULL)
        return;
    if (io->form == 1)
    {
        *position = (int64_t)ftello(io->fp);
        return;
    }
    int unread = io->count - io->next;
    /* buffered words of a finished record lie before its trailing count:
       there is no file position for them */
    if (io->form == 3 && (io->recwords != 0 || unread != 0))
        return;
    // The file is ahead of the reader by the unread words. With 1024 buffered and 24 used, it goes
    // back 1000 words, or 4000 bytes.
    if (unread > 0 && fseeko(io->fp, -(off_t)unread * 4, SEEK_CUR) != 0)
        return;
    io->count = io->next = 0;
    io->column = 0;
    *position = (int64_t)ftello(io->fp);
}

// Keeps form and swap. For binary records the position must be a leading byte count, as Tell gives
// it, because the next read takes its first word as one.
void vdm_MarcLibioSeek(vdm_MarcLibio* io, int64_t position)
{
    if (io->fp == NULL)
        return;
    fseeko(io->fp, (off_t)position, SEEK_SET);
    emptyBuffers(io);
    io->recwords = io->recread = 0;
}

void vdm_MarcLibioRewind(vdm_MarcLibio* io)
{
    vdm_MarcLibioSeek(io, 0);
}

// Crosses buffer and record borders as needed, so n need not match the record lengths. Nothing is
// reversed.
int vdm_MarcLibioReadWords(vdm_MarcLibio* io, int n, int* words)
{
    if (io->fp == NULL || !binary(io))
        return 1;
    int done = 0;
    while (done < n)
    {
        if (io->next >= io->count && !fillBuffer(io))
            return 1;
        int take = io->count - io->next;
        if (take > n - done)
            take = n - done;
        memcpy(words + done, io->words + io->next, (size_t)take * 4);
        io->next += take;
        done += take;
    }
    return 0;
}

void vdm_MarcLibioReadInt(vdm_MarcLibio* io, int n, int* values, int* status)
{
    *status = 1;
    if (io->fp == NULL || n < 0)
        return;
    if (binary(io))
    {
        if (vdm_MarcLibioReadWords(io, n, values) != 0)
            return;
        // Skipped values are thrown away, so they are neither reversed here nor parsed below; the
        // fields must still be consumed to keep the place.
        if (io->swap && !io->skipping)
            for (int k = 0; k < n; k++)
                values[k] = reverse(values[k]);
        *status = 0;
        return;
    }
    char f[FIELD + 1];
    for (int k = 0; k < n; k++)
    {
        if (!field(io, FIELD, f))
            return;
        if (!io->skipping && !parseInt(f, &values[k]))
            return;
    }
    *status = 0;
}

void vdm_MarcLibioReadFloat(vdm_MarcLibio* io, int n, float* values, int* status)
{
    *status = 1;
    if (io->fp == NULL || n < 0)
        return;
    if (binary(io))
    {
        // The words are read and reversed as integers, in the caller's own array, and count as
        // floats only once their bytes are in order.
        int* w = (int*)values;
        if (vdm_MarcLibioReadWords(io, n, w) != 0)
            return;
        if (io->swap)
            for (int k = 0; k < n; k++)
                w[k] = reverse(w[k]);
        *status = 0;
        return;
    }
    char f[FIELD + 1];
    for (int k = 0; k < n; k++)
    {
        if (!field(io, FIELD, f) || !parseFloat(f, &values[k]))
            return;
    }
    *status = 0;
}

// Only the plain stream can jump, since records have counts and text has lines in between; those
// forms are read through and discarded.
void vdm_MarcLibioSkipInt(vdm_MarcLibio* io, int64_t n, int* status)
{
    *status = 1;
    if (io->fp == NULL || n < 0)
        return;
    int64_t left = n;
    if (io->form == 2)
    {
        /* what the buffer holds first, the rest by one move of the file */
        int buffered = io->count - io->next;
        int take = left < buffered ? (int)left : buffered;
        io->next += take;
        left -= take;
        // With 200 words buffered and 5000 to skip, 4800 remain and the file moves 19200 bytes. A
        // rest of up to 1024 words is simply read below.
        if (left > VDM_MARCLIBIO_WORDS)
        {
            int64_t at = (int64_t)ftello(io->fp);
            // Seeking past the end would not fail by itself, so the rest is compared with the file
            // size. Dividing the size also keeps left * 4 from overflowing on a huge count.
            if (at < 0 || left > (io->size - at) / 4)
            {
                // Left at the end with an empty buffer, so that later reads fail as well.
                fseeko(io->fp, 0, SEEK_END);
                io->count = io->next = 0;
                return;
            }
            fseeko(io->fp, (off_t)(at + left * 4), SEEK_SET);
            io->count = io->next = 0;
            left = 0;
        }
    }
    io->skipping = 1;
    int scratch[VDM_MARCLIBIO_WORDS];
    int st = 0;
    while (left > 0 && st == 0)
    {
        int take = left > VDM_MARCLIBIO_WORDS ? VDM_MARCLIBIO_WORDS : (int)left;
        vdm_MarcLibioReadInt(io, take, scratch, &st);
        left -= take;
    }
    io->skipping = 0;
    *status = st;
}

// A binary string takes one word per character. In text it comes from the current line alone:
// unlike field(), it does not move to the next line when too little is left, but pads with blanks.
void vdm_MarcLibioReadString(vdm_MarcLibio* io, int n, char* text, int* status)
{
    *status = 1;
    text[0] = '\0';
    if (io->fp == NULL || n < 0)
        return;
    if (binary(io))
    {
        int w[VDM_MARCLIBIO_WORDS];
        int done = 0;
        while (done < n)
        {
            int take = n - done > VDM_MARCLIBIO_WORDS ? VDM_MARCLIBIO_WORDS : n - done;
            if (vdm_MarcLibioReadWords(io, take, w) != 0)
            {
                // The characters delivered before the failure stay, properly terminated.
                text[done] = '\0';
                return;
            }
            for (int k = 0; k < take; k++)
                text[done + k] = firstByte(w[k]);
            done += take;
        }
        text[n] = '\0';
        *status = 0;
        return;
    }
    if (io->column == 0 && !readLine(io))
        return;
    int have = io->linelen - io->column;
    if (have < 0)
        have = 0;
    if (have > n)
        have = n;
    memcpy(text, io->line + io->column, (size_t)have);
    memset(text + have, ' ', (size_t)(n - have));
    text[n] = '\0';
    io->column += n;
    if (io->column >= io->linelen)
        io->column = 0;
    *status = 0;
}

// A text line is handled whole because trailing blanks may be missing. With k = 1 and a blank name
// the line may be just 13 long; field() would then set column to 0, and ReadString would take the
// next line as the name.
void vdm_MarcLibioReadIntString(vdm_MarcLibio* io, int k, int* values, int n, char* text,
                                int* status)
{
    *status = 1;
    text[0] = '\0';
    if (io->fp == NULL || k < 1 || k > 2 || n < 0)
        return;
    if (io->form == 1 && io->column == 0)
    {
        // Checked before the line is read, so a refused width consumes nothing. With k = 2 and n =
        // 24 the width is 50.
        int width = FIELD * k + n;
        if (width > LINEMAX || !readLine(io))
            return;
        /* the line holds exactly the integers and the name */
        for (int c = io->linelen; c < width; c++)
            io->line[c] = ' ';
        io->line[width] = '\0';
        io->linelen = width;
        char f[FIELD + 1];
        for (int j = 0; j < k; j++)
        {
            memcpy(f, io->line + FIELD * j, FIELD);
            f[FIELD] = '\0';
            if (!io->skipping && !parseInt(f, &values[j]))
                return;
        }
        memcpy(text, io->line + FIELD * k, (size_t)n);
        text[n] = '\0';
        /* the line ends with the name: the next read takes a new one */
        io->column = 0;
        *status = 0;
        return;
    }
    // Binary forms, and text already inside a line, take the integers and then the name from the
    // current place.
    vdm_MarcLibioReadInt(io, k, values, status);
    if (*status != 0)
        return;
    vdm_MarcLibioReadString(io, n, text, status);
}
