/* vdm_abalibio.cpp - record input of ABAQUS results files. Every length the
 * file gives is checked before it is used: the block length at open, and
 * each record length against the largest record handed over; nothing is
 * allocated from a word of the file.
 */
#include "vdm_abalibio.h"

#include "vut_array.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace vdm_abalibio_detail
{
// Data characters of one ASCII line. The line end is read along with them but is not handed out,
// because ensure moves on to the next line once pos reaches 80.
const int kLine = 80;

inline int32_t intAt(const vdm_ABALibio* p, const unsigned char* at)
{
    return vdm_ABALibioWordInt(p, at);
}

/* binary: the block at off, after its length word; ASCII: the line at off */
bool loadBlock(vdm_ABALibio* p, int64_t off)
{
    // Cleared first, so that a failed load leaves no block in use. blockoff and pos keep their old
    // values; after a failure at the end of the file the next call of ensure loads the old block
    // again and then tries the following one once more.
    p->loaded = 0;
    if (off < 0 || off >= p->filesize)
        return false;
    if (p->ascii)
    {
        /* lines read in order need no seek, which would drop the stream's buffer */
        if (off != p->filepos && vut_fseek(p->file, off, SEEK_SET) != 0)
        {
            p->filepos = -1;
            return false;
        }
        size_t got = fread(p->block, 1, (size_t)p->readlen, p->file);
        // After an empty read the stream's place counts as unknown, and -1 makes the next load
        // seek, whatever its offset.
        p->filepos = got ? off + (int64_t)got : -1;
        if (got == 0)
            return false;
        /* a last line without its line end reads as if it had one */
        for (size_t k = got; k < (size_t)kLine; k++)
            p->block[k] = ' ';
    }
    else
    {
        /* blocks come from a chunk of several read at once */
        int64_t whole = (int64_t)p->blocklen + 8;
        // A block takes its data and a 4-byte length word on either side: 4096 data bytes make
        // 4104 in the file. One that is cut off at the chunk's end does not count as inside and is
        // read again as the start of a new chunk.
        bool inside = p->chunklen > 0 && off >= p->chunkoff &&
                      off + whole <= p->chunkoff + p->chunklen;
        if (!inside)
        {
            p->chunklen = 0;
            if (off != p->filepos && vut_fseek(p->file, off, SEEK_SET) != 0)
            {
                p->filepos = -1;
                return false;
            }
            size_t got = fread(p->chunk, 1, (size_t)p->chunkcap, p->file);
            p->filepos = off + (int64_t)got;
            p->chunkoff = off;
            p->chunklen = (int64_t)got;
            if ((int64_t)got < whole)
                return false;
        }
        unsigned char* at = p->chunk + (off - p->chunkoff);
        // Every block of a file must have the length found at open, and both of its length words
        // must say so. This also catches an offset that is not the start of a block.
        if (intAt(p, at) != p->blocklen || intAt(p, at + whole - 4) != p->blocklen)
            return false;
        // In the binary form block points into chunk and moves with each load, so it is not a
        // buffer of its own; vdm_ABALibioClose relies on this.
        p->block = at + 4;
    }
    p->blockoff = off;
    p->loaded = 1;
    return true;
}

int64_t nextBlock(const vdm_ABALibio* p)
{
    return p->blockoff + (p->ascii ? p->readlen : (int64_t)p->blocklen + 8);
}

/* the block that holds the next word or character is loaded */
bool ensure(vdm_ABALibio* p)
{
    int room = p->ascii ? kLine : p->wordsperblock;
    if (!p->loaded)
    {
        /* the block a position names, read again */
        if (!loadBlock(p, p->blockoff))
            return false;
    }
    if (p->pos < room)
        return true;
    if (!loadBlock(p, nextBlock(p)))
        return false;
    p->pos = 0;
    return true;
}

// Copies n characters one at a time, since a value may begin on one line and end on the next.
// After false, the characters taken so far stay consumed.
bool take(vdm_ABALibio* p, char* out, int n)
{
    for (int k = 0; k < n; k++)
    {
        if (!ensure(p))
            return false;
        out[k] = (char)p->block[p->pos++];
    }
    return true;
}

/* one ASCII value into an 8-byte slot; isint tells an I value */
bool asciiValue(vdm_ABALibio* p, unsigned char slot[8], long long* ival, bool* isint)
{
    char letter;
    char text[32];
    *isint = false;
    if (!take(p, &letter, 1))
        return false;
    memset(slot, 0, 8);
    if (letter == 'I')
    {
        char w[3] = {0, 0, 0};
        if (!take(p, w, 2))
            return false;
        char* end = NULL;
        long width = strtol(w, &end, 10);
        // The two width characters precede the digits: I, then blank and 3, then 123 gives 123.
        // The upper limit of 20 keeps the digits and the closing zero inside text.
        if (end == w || width < 1 || width > 20 || !take(p, text, (int)width))
            return false;
        text[width] = '\0';
        long long v = strtoll(text, &end, 10);
        if (end == text || v < INT32_MIN || v > INT32_MAX)
            return false;
        int32_t i = (int32_t)v;
        memcpy(slot, &i, 4);
        *ival = v;
        *isint = true;
        return true;
    }
    if (letter == 'D')
    {
        if (!take(p, text, 22))
            return false;
        text[22] = '\0';
        // strtod does not know the Fortran exponent letter D. In a 22-character field such as
        // 1.500000000000000D+02 with its leading blank or sign the letter stands at index 18.
        if (text[18] == 'D' || text[18] == 'd')
            text[18] = 'E';
        /* a three-digit exponent takes the letter's place: 1.5-100 */
        char wide[40];
        const char* num = text;
        if (!strpbrk(text, "EeDd"))
        {
            // The search for the exponent's sign runs from the end and stops at index 2, so the
            // number's own sign is not taken for it. 1.5-100 becomes 1.5E-100.
            for (int k = 21; k > 1; k--)
                if ((text[k] == '-' || text[k] == '+') && text[k - 1] >= '0' && text[k - 1] <= '9')
                {
                    snprintf(wide, sizeof wide, "%.*sE%s", k, text, text + k);
                    num = wide;
                    break;
                }
        }
        char* end = NULL;
        double d = strtod(num, &end);
        if (end == num)
            return false;
        memcpy(slot, &d, 8);
        return true;
    }
    if (letter == 'A')
        return take(p, (char*)slot, 8);
    return false;
}

void readAscii(vdm_ABALibio* p, int* length, int* key, const unsigned char** data, int* status)
{
    unsigned char* words = p->gather;
    *data = words;
    *status = 1;
    /* blanks between records are padding (after an increment's end) */
    for (;;)
    {
        if (!ensure(p))
            return;
        if (p->block[p->pos] != ' ')
            break;
        p->pos++;
    }
    char star;
    if (!take(p, &star, 1) || star != '*')
        return;
    unsigned char slot[8];
    long long n = 0, k = 0;
    bool isint = false;
    if (!asciiValue(p, slot, &n, &isint) || !isint)
        return;
    if (n < 2)
    {
        *status = 2;
        return;
    }
    // Tested before a value is stored, because gather holds VDM_ABALIBIO_MAXWORDS words. The
    // length counts itself and the key, so n = 5 leaves 3 data values.
    if (n - 2 > VDM_ABALIBIO_MAXWORDS || !asciiValue(p, slot, &k, &isint) || !isint)
        return;
    for (long long w = 0; w < n - 2; w++)
    {
        long long dummy = 0;
        if (!asciiValue(p, words + 8 * w, &dummy, &isint))
            return;
    }
    *length = (int)n;
    *key = (int)k;
    *status = 0;
}

void readBinary(vdm_ABALibio* p, int* length, int* key, const unsigned char** data, int* status)
{
    /* word by word, across block ends */
    unsigned char* words = p->gather;
    *data = words;
    *status = 1;
    if (!ensure(p))
        return;
    int32_t n = intAt(p, p->block + 8 * (size_t)p->pos);
    // pos has not moved yet, so after status 2 the position still names the refused length word.
    if (n < 2)
    {
        *status = 2;
        return;
    }
    if (n - 2 > VDM_ABALIBIO_MAXWORDS)
        return;
    p->pos++;
    /* a length word last in its block has its key in the next block */
    if (!ensure(p))
        return;
    int32_t k = intAt(p, p->block + 8 * (size_t)p->pos);
    p->pos++;
    /* the data may run on across any number of blocks */
    int left = n - 2;
    unsigned char* out = words;
    while (left > 0)
    {
        if (!ensure(p))
            return;
        // Takes what the block still holds, at most what the record needs. With 512-word blocks,
        // pos 510 and n = 6, the length and key end the block and all 4 data words come from the
        // next, leaving pos at 4.
        int here = p->wordsperblock - p->pos;
        if (here > left)
            here = left;
        memcpy(out, p->block + 8 * (size_t)p->pos, 8 * (size_t)here);
        out += 8 * (size_t)here;
        p->pos += here;
        left -= here;
    }
    *length = n;
    *key = k;
    *status = 0;
}
} // namespace vdm_abalibio_detail

namespace abaiod = vdm_abalibio_detail;

vdm_ABALibio* vdm_ABALibioBegin(void)
{
    vdm_ABALibio* p = (vdm_ABALibio*)vut_mallocMem(sizeof(vdm_ABALibio));
    if (!p)
        return NULL;
    // The zero fill matters: vdm_ABALibioClose tests file, chunk, block and gather, and Open calls
    // it before anything was opened.
    memset(p, 0, sizeof *p);
    p->mode = 1;
    p->blockoff = -1;
    return p;
}

void vdm_ABALibioEnd(vdm_ABALibio* p)
{
    if (!p)
        return;
    vdm_ABALibioClose(p);
    vut_freeMem(p);
}

void vdm_ABALibioSetMode(vdm_ABALibio* p, int mode)
{
    if (!p->file)
        p->mode = mode;
}

void vdm_ABALibioOpen(vdm_ABALibio* p, const char* path, int* status)
{
    *status = SYS_ERROR_FILE;
    vdm_ABALibioClose(p);
    /* only reading is offered: nothing is created or truncated */
    if (p->mode != 1 || !path)
    {
        p->ierr = *status;
        return;
    }
    p->file = vut_fopen(path, "rb");
    if (!p->file)
    {
        p->ierr = *status;
        return;
    }
    *status = SYS_ERROR_FORMAT;
    setvbuf(p->file, NULL, _IOFBF, 1 << 18);
    // The reads of the header below do not keep filepos up to date. Unknown makes the first
    // loadBlock seek to its offset.
    p->filepos = -1;
    vut_fseek(p->file, 0, SEEK_END);
    p->filesize = vut_ftell(p->file);
    vut_fseek(p->file, 0, SEEK_SET);
    p->start = 0;
    unsigned char head[82];
    size_t got = fread(head, 1, 16, p->file);
    if (got < 16)
    {
        vdm_ABALibioClose(p);
        p->ierr = *status;
        return;
    }
    p->swap = 0;
    p->ascii = 0;
    if (memcmp(head, "*I 1", 4) == 0)
    {
        vut_fseek(p->file, 0, SEEK_SET);
        got = fread(head, 1, 82, p->file);
        bool eol80 = got >= 81 && (head[80] == '\r' || head[80] == '\n');
        if (!eol80)
        {
            vdm_ABALibioClose(p);
            p->ierr = *status;
            return;
        }
        p->ascii = 1;
        p->readlen = (got >= 82 && head[80] == '\r' && head[81] == '\n') ? 82 : 81;
        p->blocklen = 4096;
        p->wordsperblock = abaiod::kLine;
    }
    else
    {
        // w[0] is the block's length word, w[1] and w[2] are the first record's length word, and
        // w[3] begins its key word. A file must therefore start with record 1921, and the order in
        // which that key reads right is the order of the whole file.
        int32_t w[4];
        memcpy(w, head, 16);
        if (w[3] != 1921)
        {
            vut_swapInt(w, 16);
            if (w[3] != 1921)
            {
                vdm_ABALibioClose(p);
                p->ierr = *status;
                return;
            }
            p->swap = 1;
        }
        int32_t L = w[0];
        if (L <= 0 || L % 8 != 0 || L > VDM_ABALIBIO_MAXBLOCK)
        {
            vdm_ABALibioClose(p);
            p->ierr = *status;
            return;
        }
        p->blocklen = L;
        p->wordsperblock = L / 8;
        p->readlen = L + 4;
    }
    p->gather = (unsigned char*)vut_mallocMem((uint64_t)VDM_ABALIBIO_MAXWORDS * 8);
    if (!p->gather)
    {
        vdm_ABALibioClose(p);
        *status = SYS_ERROR_MEMORY;
        p->ierr = *status;
        return;
    }
    if (p->ascii)
        p->block = (unsigned char*)vut_mallocMem((uint64_t)p->readlen + 8);
    else
    {
        int64_t whole = (int64_t)p->blocklen + 8;
        int64_t n = (1 << 18) / whole;
        // The chunk holds whole blocks within 256 KiB: with 4096 data bytes, 262144 / 4104 gives
        // 63 blocks. A block larger than that gets a chunk of one block.
        p->chunkcap = (n < 1 ? 1 : n) * whole;
        p->chunklen = 0;
        p->chunk = (unsigned char*)vut_mallocMem((uint64_t)p->chunkcap);
        p->block = p->chunk;
    }
    if (!p->block)
    {
        vdm_ABALibioClose(p);
        *status = SYS_ERROR_MEMORY;
        p->ierr = *status;
        return;
    }
    // Loads the first block. A failure here is not reported by Open, which still gives status 0;
    // the first read tries the block again and returns 1.
    vdm_ABALibioSetPos(p, 0, 0);
    *status = 0;
}

void vdm_ABALibioNextRecord(vdm_ABALibio* p, int* length, int* key, const unsigned char** words,
                            int* status)
{
    *length = 0;
    *key = 0;
    *status = 1;
    *words = NULL;
    if (!p->file || !p->block || !p->gather)
        return;
    if (p->ascii)
        abaiod::readAscii(p, length, key, words, status);
    else
        abaiod::readBinary(p, length, key, words, status);
}

void vdm_ABALibioRead(vdm_ABALibio* p, int* length, int* key, void* words, int* status)
{
    const unsigned char* data = NULL;
    vdm_ABALibioNext(p, length, key, &data, status);
    if (*status == 0 && *length > 2)
        memcpy(words, data, 8 * (size_t)(*length - 2));
}

void vdm_ABALibioGetPos(vdm_ABALibio* p, int* position, int64_t* blockoff)
{
    int room = p->ascii ? abaiod::kLine : p->wordsperblock;
    /* a block used up is the start of the next one */
    if (p->loaded && p->pos >= room)
    {
        *position = 0;
        *blockoff = abaiod::nextBlock(p);
        return;
    }
    *position = p->pos;
    *blockoff = p->blockoff;
}

void vdm_ABALibioSetPos(vdm_ABALibio* p, int position, int64_t blockoff)
{
    if (!p->file)
        return;
    int room = p->ascii ? abaiod::kLine : p->wordsperblock;
    // A position out of range becomes the block's end, so the next read starts with the following
    // block.
    if (position < 0 || position > room)
        position = room;
    // Within the loaded block only pos changes and the file is not touched.
    if (!(p->loaded && p->blockoff == blockoff))
    {
        /* loaded lazily by the next read when the block is missing */
        if (!abaiod::loadBlock(p, blockoff))
            p->blockoff = blockoff;
    }
    p->pos = position;
}

void vdm_ABALibioGetParami(vdm_ABALibio* p, int type, int* value)
{
    if (type == 1)
        *value = p->blocklen;
    else if (type == 2)
        *value = p->swap;
    else
        *value = 0;
}

int vdm_ABALibioGetErr(vdm_ABALibio* p)
{
    int e = p->ierr;
    p->ierr = 0;
    return e;
}

void vdm_ABALibioClose(vdm_ABALibio* p)
{
    if (p->file)
        fclose(p->file);
    p->file = NULL;
    // Just one of the two is freed: with a chunk, block points into it, and without one block is
    // the ASCII line buffer.
    if (p->chunk)
        vut_freeMem(p->chunk);
    else if (p->block)
        vut_freeMem(p->block);
    if (p->gather)
        vut_freeMem(p->gather);
    p->gather = NULL;
    p->chunk = NULL;
    p->block = NULL;
    p->chunklen = 0;
    p->loaded = 0;
    p->pos = 0;
    p->blockoff = -1;
}
