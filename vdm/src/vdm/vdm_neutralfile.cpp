/* vdm_neutralfile.cpp - line reader of block-structured text files. */
#include "vdm_neutralfile.h"

#include "vdm_textnum.h"
#include "vut_mem.h"

#include <ctype.h>
#include <stdlib.h>
#include <string.h>

vdm_NeutralFile* vdm_NeutralFileBegin(void)
{
    vdm_NeutralFile* p = (vdm_NeutralFile*)vut_mallocMem(sizeof(vdm_NeutralFile));
    if (!p)
        return NULL;
    memset(p, 0, sizeof *p);
    // -1 means that no block is open; vdm_NeutralFileGoLine refuses to move until
    // vdm_NeutralFileNextBlock has set it to 0.
    p->recline = -1;
    return p;
}

// Closes a file still open from before, then gives status 0, or 6 when the path is null or cannot
// be opened. The line counters are not reset.
FILE* vdm_NeutralFileOpen(vdm_NeutralFile* p, const char* path, int* status)
{
    vdm_NeutralFileClose(p);
    p->file = path ? fopen(path, "rb") : NULL;
    *status = p->file ? 0 : 6;
    return p->file;
}

void vdm_NeutralFileClose(vdm_NeutralFile* p)
{
    if (p->file)
        fclose(p->file);
    p->file = NULL;
}

void vdm_NeutralFileEnd(vdm_NeutralFile* p)
{
    if (!p)
        return;
    vdm_NeutralFileClose(p);
    vut_freeMem(p);
}

// Reads the next line into p->line and sets *delimiter when it begins with three blanks and -1.
// Null means no file or no more input. A line too long for the buffer comes back in pieces, each
// counted in linenum.
char* vdm_NeutralFileGetLine(vdm_NeutralFile* p, int* delimiter)
{
    *delimiter = 0;
    if (!p->file)
        return NULL;
    int clear = p->length;
    if (clear < 0)
        clear = 0;
    // vdm_NeutralFileText may store a widened length larger than the line buffer, so it is cut
    // down before clearing.
    if (clear > VDM_NEUTRAL_LINE)
        clear = VDM_NEUTRAL_LINE;
    memset(p->line, 0, (size_t)clear);
    /* up to 255 characters through the line feed; zero bytes of wide text
       are kept, so the line is read a byte at a time */
    /* the stream is this reader's alone: no locking a byte */
    int n = 0, ch = 0;
    while (n < VDM_NEUTRAL_LINE - 1 && (ch = getc_unlocked(p->file)) != EOF)
    {
        p->line[n++] = (char)ch;
        if (ch == '\n')
            break;
    }
    if (n == 0)
        return NULL;
    p->line[n] = '\0';
    /* every byte from n on is zero: the earlier line's were cleared above
       and none past it is ever written */
    int len = -1;
    for (int i = n - 1; i >= 0; i--)
        if (p->line[i])
        {
            len = i + 1;
            break;
        }
    if (len < 0)
        len = p->length;
    while (len > 0 && (p->line[len - 1] == '\r' || p->line[len - 1] == '\n'))
        p->line[--len] = '\0';
    // A blank line becomes a single space for the text functions, while length stays 0.
    if (len == 0)
        strcpy(p->line, " ");
    p->linenum++;
    p->length = len;
    *delimiter = strncmp(p->line, "   -1", 5) == 0;
    return p->line;
}

// Moves forward to a line of the current block, counted from 0 for the line with the block's id; 1
// means that the block or the file ended first.
int vdm_NeutralFileGoLine(vdm_NeutralFile* p, int line)
{
    if (p->recline == -1)
        return 1;
    if (p->recline >= line)
    {
        p->recline = line;
        return 0;
    }
    while (p->recline < line)
    {
        p->split = 0;
        int delim = 0;
        if (!vdm_NeutralFileGetLine(p, &delim))
            return 1;
        if (delim)
        {
            // The closing delimiter has been consumed, so further requests fail until the next
            // block is opened.
            p->recline = -1;
            return 1;
        }
        p->recline++;
    }
    return 0;
}

// Skips to the next block and gives its id, or 0 when none is left. It works from inside a block,
// where the first delimiter found closes it and the next one opens, and after the closing one was
// already read.
void vdm_NeutralFileNextBlock(vdm_NeutralFile* p, int* id)
{
    *id = 0;
    if (!p->file)
        return;
    int delim = 0;
    do
    {
        if (!vdm_NeutralFileGetLine(p, &delim))
            return;
    } while (!delim);
    if (!vdm_NeutralFileGetLine(p, &delim))
        return;
    /* a closing delimiter followed at once by the next opening one */
    if (delim && !vdm_NeutralFileGetLine(p, &delim))
        return;
    p->split = 0;
    int v = 0;
    if (sscanf(p->line, "%d", &v) == 1)
        *id = v;
    p->recline = 0;
}

void vdm_NeutralFileSplit(vdm_NeutralFile* p)
{
    /* fields as "%255s" takes them: runs of what is not white space,
       commas counting as blanks, at most 255 characters each */
    const char* at = p->line;
    const char* end = p->line + VDM_NEUTRAL_LINE - 1;
    auto blank = [](char c) { return c == ',' || isspace((unsigned char)c); };
    int n = 0;
    while (n < VDM_NEUTRAL_FIELDS)
    {
        while (at < end && *at && blank(*at))
            at++;
        if (at >= end || !*at)
            break;
        char* f = p->fields[n];
        int k = 0;
        while (at < end && *at && !blank(*at) && k < VDM_NEUTRAL_LINE - 1)
            f[k++] = *at++;
        f[k] = '\0';
        n++;
    }
    // -1 for a line without fields, so that no field index passes the test in getValues. Commas in
    // a row make no empty field: "1,,2" has two.
    p->nfields = n ? n : -1;
    p->split = 1;
}

namespace vdm_neutralimpl
{
/* the plain forms without scanf, the same values */
bool fast(const char* text, int* v)
{
    return vdm_TextFastInt(text, v);
}

bool fast(const char* text, double* v)
{
    return vdm_TextFastDouble(text, v);
}

// Missing fields are zero and are no error: on "10 20 30", field 1 with count 3 gives 20, 30 and
// 0. The format must suit T, as it is used when the fast conversion declines a field.
template <class T>
int getValues(vdm_NeutralFile* p, int line, int field, int count, T* values, const char* format)
{
    if (vdm_NeutralFileGoLine(p, line))
        return 1;
    if (!p->split)
        vdm_NeutralFileSplit(p);
    for (int i = 0; i < count; i++)
    {
        values[i] = 0;
        int k = field + i;
        if (k >= 0 && k < p->nfields && k < VDM_NEUTRAL_FIELDS &&
            !fast(p->fields[k], &values[i]))
            sscanf(p->fields[k], format, &values[i]);
    }
    return 0;
}
} // namespace vdm_neutralimpl

int vdm_NeutralFileInteger(vdm_NeutralFile* p, int line, int field, int* value)
{
    return vdm_neutralimpl::getValues(p, line, field, 1, value, "%d");
}

int vdm_NeutralFileIntegers(vdm_NeutralFile* p, int line, int field, int count, int* values)
{
    return vdm_neutralimpl::getValues(p, line, field, count, values, "%d");
}

int vdm_NeutralFileDouble(vdm_NeutralFile* p, int line, int field, double* value)
{
    return vdm_neutralimpl::getValues(p, line, field, 1, value, "%le");
}

int vdm_NeutralFileDoubles(vdm_NeutralFile* p, int line, int field, int count, double* values)
{
    return vdm_neutralimpl::getValues(p, line, field, count, values, "%le");
}

// Returns -1 when the line cannot be reached, 0 for plain text, and otherwise the bytes written to
// buffer, two closing zeros included. Widening doubles the size, so the buffer must hold twice the
// line length plus 2.
int vdm_NeutralFileText(vdm_NeutralFile* p, int line, char* buffer)
{
    if (vdm_NeutralFileGoLine(p, line))
        return -1;
    size_t z = strnlen(p->line, VDM_NEUTRAL_LINE - 1);
    memcpy(buffer, p->line, z + 1);
    bool ascii = true;
    for (size_t i = 0; i < z; i++)
        if ((unsigned char)p->line[i] >= 0x80)
            ascii = false;
    if (ascii && (int)z == p->length)
        return 0;
    int L = p->length;
    if (L > VDM_NEUTRAL_LINE - 1)
        L = VDM_NEUTRAL_LINE - 1;
    // The length ends at the last non-zero byte, which can cut off the zero half of a final unit.
    // Two units of length 3 become 4, widen to 8 bytes and return 10.
    if (L & 1)
        L++;
    if (L <= 0)
        L = 0;
    else if (L > 4 && p->line[2] == 0 && p->line[3] == 0)
        memcpy(buffer, p->line, (size_t)L);
    else
    {
        /* 16-bit units widened to 4-byte characters */
        for (int i = 0; i < L / 2; i++)
        {
            buffer[4 * i] = p->line[2 * i];
            buffer[4 * i + 1] = p->line[2 * i + 1];
            buffer[4 * i + 2] = 0;
            buffer[4 * i + 3] = 0;
        }
        L *= 2;
    }
    buffer[L] = 0;
    buffer[L + 1] = 0;
    p->length = L;
    return L + 2;
}

int64_t vdm_NeutralFileTell(vdm_NeutralFile* p, int64_t* position)
{
    *position = p->file ? (int64_t)ftello(p->file) : 0;
    return *position;
}

// Moves only the file position. The buffered line, linenum and recline stay, so a caller going
// back to a place from vdm_NeutralFileTell sets the counters with the functions below.
int vdm_NeutralFileSeek(vdm_NeutralFile* p, int64_t position)
{
    return p->file ? fseeko(p->file, (off_t)position, SEEK_SET) : -1;
}

void vdm_NeutralFileRewind(vdm_NeutralFile* p)
{
    if (p->file)
        rewind(p->file);
    p->linenum = 0;
}

void vdm_NeutralFileGetLineNum(vdm_NeutralFile* p, int* value)
{
    *value = p->linenum;
}

void vdm_NeutralFileSetLineNum(vdm_NeutralFile* p, int value)
{
    p->linenum = value;
}

// Setting 0 makes the current line the base for the following line numbers, and -1 closes the
// block.
void vdm_NeutralFileSetRecLine(vdm_NeutralFile* p, int value)
{
    p->recline = value;
}
