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
    p->recline = -1;
    return p;
}

namespace vdm_neutralimpl
{
const int kAhead = 1 << 16;

/* nothing read ahead: the stream's own place is the next byte */
void dropAhead(vdm_NeutralFile* p, int64_t start)
{
    p->start = start;
    p->pos = p->have = 0;
}

/* at least a line's bytes ahead, unless the stream ends first */
void fillAhead(vdm_NeutralFile* p)
{
    if (p->have - p->pos >= VDM_NEUTRAL_LINE || !p->ahead)
        return;
    int keep = p->have - p->pos;
    memmove(p->ahead, p->ahead + p->pos, (size_t)keep);
    p->start += p->pos;
    p->pos = 0;
    p->have = keep;
    size_t got = fread(p->ahead + keep, 1, (size_t)(kAhead - keep), p->file);
    p->have += (int)got;
}
} // namespace vdm_neutralimpl

FILE* vdm_NeutralFileOpen(vdm_NeutralFile* p, const char* path, int* status)
{
    vdm_NeutralFileClose(p);
    p->file = path ? fopen(path, "rb") : NULL;
    if (p->file && !p->ahead)
        p->ahead = (char*)vut_mallocMem(vdm_neutralimpl::kAhead);
    if (p->file && !p->ahead)
        vdm_NeutralFileClose(p);
    vdm_neutralimpl::dropAhead(p, 0);
    p->recline = -1;
    p->blockid = 0;
    p->cut = 0;
    p->cutline = 0;
    *status = p->file ? 0 : 6;
    return p->file;
}

void vdm_NeutralFileClose(vdm_NeutralFile* p)
{
    if (p->file)
        fclose(p->file);
    p->file = NULL;
    vdm_neutralimpl::dropAhead(p, 0);
}

void vdm_NeutralFileEnd(vdm_NeutralFile* p)
{
    if (!p)
        return;
    vdm_NeutralFileClose(p);
    if (p->ahead)
        vut_freeMem(p->ahead);
    vut_freeMem(p);
}

char* vdm_NeutralFileGetLine(vdm_NeutralFile* p, int* delimiter)
{
    *delimiter = 0;
    if (!p->file)
        return NULL;
    int clear = p->length;
    if (clear < 0)
        clear = 0;
    if (clear > VDM_NEUTRAL_LINE)
        clear = VDM_NEUTRAL_LINE;
    memset(p->line, 0, (size_t)clear);
    /* up to 255 characters through the line feed; zero bytes of wide text
       are kept, so the line is read a byte at a time */
    /* up to 255 bytes through the line feed, zero bytes of wide text kept */
    vdm_neutralimpl::fillAhead(p);
    int n = p->have - p->pos;
    if (n > VDM_NEUTRAL_LINE - 1)
        n = VDM_NEUTRAL_LINE - 1;
    const char* from = p->ahead + p->pos;
    const char* nl = n > 0 ? (const char*)memchr(from, '\n', (size_t)n) : NULL;
    if (nl)
        n = (int)(nl - from) + 1;
    if (n == 0)
        return NULL;
    /* The file ends in this line, before its line end (all that is left
       fits in the buffer): a writer killed inside it left part of its
       fields, which would read as other values. Only the closing delimiter
       is whole without its line end. */
    if (!nl && p->have - p->pos < VDM_NEUTRAL_LINE && !(n >= 5 && memcmp(from, "   -1", 5) == 0))
    {
        p->cutline = 1;
        return NULL;
    }
    memcpy(p->line, from, (size_t)n);
    p->pos += n;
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
    /* a line of zero bytes keeps the length before it, which a wide text
       may have doubled past the buffer */
    if (len < 0)
        len = p->length < VDM_NEUTRAL_LINE - 1 ? p->length : VDM_NEUTRAL_LINE - 1;
    while (len > 0 && (p->line[len - 1] == '\r' || p->line[len - 1] == '\n'))
        p->line[--len] = '\0';
    if (len == 0)
        strcpy(p->line, " ");
    p->linenum++;
    p->length = len;
    *delimiter = strncmp(p->line, "   -1", 5) == 0;
    return p->line;
}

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
            p->recline = -1;
            return 1;
        }
        p->recline++;
    }
    return 0;
}

int vdm_NeutralFileCut(const vdm_NeutralFile* p)
{
    /* a delimiter leaves the block exhausted; only the end of the file
       fails a line with the block still open */
    return p->file && p->recline != -1;
}

void vdm_NeutralFileNextBlock(vdm_NeutralFile* p, int* id)
{
    *id = 0;
    if (!p->file)
        return;
    int delim = 0;
    do
    {
        if (!vdm_NeutralFileGetLine(p, &delim))
        {
            /* a block found and not yet closed: the file was cut in it */
            p->cut = p->blockid != 0 && p->recline != -1;
            return;
        }
    } while (!delim);
    /* a block opened and its id line cut: a block of no known id */
    if (!vdm_NeutralFileGetLine(p, &delim))
    {
        if (p->cutline)
            p->cut = 1, p->blockid = 0;
        return;
    }
    /* a closing delimiter followed at once by the next opening one */
    if (delim && !vdm_NeutralFileGetLine(p, &delim))
    {
        if (p->cutline)
            p->cut = 1, p->blockid = 0;
        return;
    }
    p->split = 0;
    int v = 0;
    if (sscanf(p->line, "%d", &v) == 1)
        *id = v;
    p->recline = 0;
    p->blockid = *id;
}

namespace vdm_neutralimpl
{
/* what a byte is between fields: 0 part of one, 1 a blank (commas count
   as blanks), 2 the end of the line, 3 a byte isspace decides. Printable
   ASCII other than the blank is never white space in any locale. */
struct FieldBytes
{
    unsigned char of[256];
    FieldBytes()
    {
        for (int c = 0; c < 256; c++)
            of[c] = c > ' ' && c < 0x7f ? 0 : 3;
        of[(unsigned char)' '] = of[(unsigned char)','] = 1;
        of[0] = 2;
    }
};
const FieldBytes kFieldBytes;

inline int fieldByte(const unsigned char* of, char c)
{
    int k = of[(unsigned char)c];
    if (k == 3)
        return isspace((unsigned char)c) ? 1 : 0;
    return k;
}
} // namespace vdm_neutralimpl

void vdm_NeutralFileSplit(vdm_NeutralFile* p)
{
    using vdm_neutralimpl::fieldByte;
    const unsigned char* of = vdm_neutralimpl::kFieldBytes.of;
    /* fields as "%255s" takes them: runs of what is not white space,
       commas counting as blanks, at most 255 characters each */
    char work[VDM_NEUTRAL_LINE];
    memcpy(work, p->line, VDM_NEUTRAL_LINE - 1);
    work[VDM_NEUTRAL_LINE - 1] = '\0';
    const char* at = work;
    int n = 0;
    while (n < VDM_NEUTRAL_FIELDS)
    {
        int k;
        while ((k = fieldByte(of, *at)) == 1)
            at++;
        if (k == 2)
            break;
        const char* from = at;
        for (;;)
        {
            while (of[(unsigned char)*at] == 0)
                at++;
            if (fieldByte(of, *at) != 0)
                break;
            at++;
        }
        size_t len = (size_t)(at - from);
        memcpy(p->fields[n], from, len);
        p->fields[n][len] = '\0';
        n++;
    }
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
    *position = p->file ? p->start + p->pos : 0;
    return *position;
}

int vdm_NeutralFileSeek(vdm_NeutralFile* p, int64_t position)
{
    if (!p->file)
        return -1;
    int rc = fseeko(p->file, (off_t)position, SEEK_SET);
    if (rc == 0)
        vdm_neutralimpl::dropAhead(p, position);
    return rc;
}

void vdm_NeutralFileRewind(vdm_NeutralFile* p)
{
    if (p->file)
        rewind(p->file);
    vdm_neutralimpl::dropAhead(p, 0);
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

void vdm_NeutralFileSetRecLine(vdm_NeutralFile* p, int value)
{
    p->recline = value;
}
