/* vdm_xdbio.cpp - page-level access to XDB result databases. */
#include "vdm_xdbio.h"

#include "vut_array.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <string.h>

namespace vdm_xdbio_detail
{
// Reads a paged database file: opening it works out word size, byte order and page size, a
// directory walk loads one 24-word entry at a time, and the loaded entry names the chain of data
// pages to read. Callers open the file, walk the directory or return to a kept position, open the
// entry's data, then step through records or keys and pick words from the current record.
// Directory and data reading share one page window in the handle, so either may move the buffered
// page and the other fetches its own again.
const int64_t WORD_LIMIT = 900000000;

int wordBytes(const vdm_XDBio* io)
{
    return io->wide ? 8 : 4;
}

/* Raw value of word i of the page buffer, in machine order. */
uint64_t rawWord(const vdm_XDBio* io, int64_t i)
{
    return vdm_XDBioRawWord(io, io->page + i * wordBytes(io));
}

// Index i counts from 0 within the page, while the record getters count from 1. A 4-byte word is
// sign extended, so 0xFFFFFFFF comes back as -1 and not 4294967295. An index outside the page
// gives 0.
int64_t word(const vdm_XDBio* io, int64_t i)
{
    if (i < 0 || i >= io->pagesize)
        return 0;
    uint64_t v = rawWord(io, i);
    return io->wide ? (int64_t)v : (int64_t)(int32_t)(uint32_t)v;
}

/* The current record is copied out of the window before the window is
   read over. */
void keepRecord(vdm_XDBio* io)
{
    // Only a record still lying inside the window needs saving; one already in the gather buffer
    // is outside this address range and stays put. The copy fits because pageLayout grows the
    // gather buffer to the record length before a record is handed out.
    uintptr_t at = (uintptr_t)io->rec, from = (uintptr_t)io->window;
    if (io->rec == NULL || io->nvalues <= 0 || at < from ||
        at >= from + (uintptr_t)(io->wincount * io->pagesize * wordBytes(io)))
        return;
    memcpy(io->gather, io->rec, (size_t)(io->nvalues * wordBytes(io)));
    io->rec = io->gather;
}

// Makes page p (from 1) the current one, from the window when it is there, else from the file.
// Returns 0 for a page number outside the file, which includes the 0 that ends a chain. Callers
// must not hold io->page across a call, as it is pointed elsewhere.
int readPage(vdm_XDBio* io, int64_t p)
{
    if (io->fp == NULL || p < 1 || p > io->numpages)
        return 0;
    if (p == io->curpage)
        return 1;
    int64_t bytes = io->pagesize * wordBytes(io);
    if (p >= io->winfirst && p < io->winfirst + io->wincount)
    {
        io->page = io->window + (p - io->winfirst) * bytes;
        io->curpage = p;
        return 1;
    }
    keepRecord(io);
    /* the page after the current one: a chain going on, read ahead */
    int64_t n = io->curpage > 0 && p == io->curpage + 1 ? io->winpages : 1;
    if (n > io->numpages - p + 1)
        n = io->numpages - p + 1;
    int64_t got = 0;
    // Only whole pages count: a short read near the end of the file leaves got below n, and the
    // window then claims just the pages it really holds. When not even one arrives, the window is
    // marked empty so that no stale bytes are served later.
    if (vut_fseek(io->fp, (p - 1) * bytes, SEEK_SET) == 0)
        got = (int64_t)fread(io->window, 1, (size_t)(n * bytes), io->fp) / bytes;
    if (got < 1)
    {
        io->curpage = 0;
        io->wincount = 0;
        return 0;
    }
    io->winfirst = p;
    io->wincount = got;
    io->page = io->window;
    io->curpage = p;
    return 1;
}

void entryName(vdm_XDBio* io, int64_t at, char* name)
{
    /* characters as stored, whatever the byte order of the numbers */
    const unsigned char* p = io->page + at * wordBytes(io);
    if (io->wide)
    {
        memcpy(name, p, 4);
        memcpy(name + 4, p + 8, 4);
    }
    else
        memcpy(name, p, 8);
    name[8] = '\0';
}

// Loads the 24 words of the entry at word at of the buffered page and makes it the entry
// vdm_XDBioDataOpen will read. A zero in word 15 selects the long page header and takes the first
// data page from word 14; otherwise word 15 is that page.
int loadEntry(vdm_XDBio* io, int64_t at, char* name)
{
    if (at < 0 || at + 24 > io->pagesize)
        return 0;
    for (int k = 0; k < 24; k++)
        io->entry[k] = word(io, at + k);
    if (name)
        entryName(io, at, name);
    io->type = (int)io->entry[13];
    io->longheader = io->entry[15] == 0;
    io->datapage = io->longheader ? io->entry[14] : io->entry[15];
    return 1;
}

/* Header words and record layout of the data page in the buffer. */
int64_t headerWords(const vdm_XDBio* io)
{
    return io->longheader ? 7 : (io->type == 3 ? 5 : 4);
}

// Works out, from the header of the buffered page, where its records start, how long they are and
// how many it holds. With the long header, word 3 counts the used words including the 7 of the
// header: 107 used words and a record length of 20 give (107 - 7) / 20 = 5 records. For type 2 the
// page starts a single record of word 3 words.
int pageLayout(vdm_XDBio* io)
{
    io->nextdata = word(io, 1);
    io->fill = headerWords(io);
    io->recread = 0;
    int64_t w3 = word(io, 3), w4 = word(io, 4);
    if (io->longheader)
    {
        io->reclen = w4;
        io->perpage = w4 > 0 ? (w3 - 7) / w4 : 0;
    }
    else if (io->type == 2)
    {
        io->reclen = w3;
        io->perpage = 1;
    }
    else if (io->type == 3)
    {
        io->reclen = io->entry[16];
        io->perpage = w4 > 0 ? (w3 - 5) / w4 : 0;
    }
    else
    {
        io->reclen = io->entry[16];
        io->perpage = w3;
    }
    if (io->perpage < 0)
        io->perpage = 0;
    /* no more records than the page has words for (one for a record that
       runs on into the next page) */
    int64_t room = io->pagesize - io->fill;
    int64_t fit = io->reclen > 0 ? room / io->reclen : room;
    if (fit < 1)
        fit = 1;
    if (io->perpage > fit)
        io->perpage = fit;
    /* a record cannot hold more values than the file has words */
    if (io->reclen < 0 || io->reclen > io->filesize / wordBytes(io))
        return 0;
    if (io->reclen > io->reccap)
    {
        unsigned char* g =
            (unsigned char*)vut_reallocMem(io->gather, (uint64_t)(io->reclen * wordBytes(io)));
        if (g == NULL)
            return 0;
        // The current record may live in the gather buffer, which has just moved, so its pointer
        // has to follow or it would refer to released memory.
        if (io->rec == io->gather)
            io->rec = g;
        io->gather = g;
        io->reccap = io->reclen;
    }
    return 1;
}

/* Follows a page link; a chain longer than the file has pages revisits one. */
int followData(vdm_XDBio* io)
{
    // The step count is cleared when a table is opened and runs over the whole chain, including
    // pages entered in the middle of a record.
    if (++io->datasteps > io->numpages)
        return 0;
    int64_t next = io->nextdata;
    if (!readPage(io, next))
        return 0;
    io->datapage = next;
    return 1;
}

int64_t asLong(const vdm_XDBio* io, uint64_t v)
{
    return io->wide ? (int64_t)v : (int64_t)(int32_t)(uint32_t)v;
}
} // namespace vdm_xdbio_detail

using namespace vdm_xdbio_detail;

vdm_XDBio* vdm_XDBioBegin(void)
{
    vdm_XDBio* io = (vdm_XDBio*)vut_mallocMem(sizeof(vdm_XDBio));
    if (io)
        memset(io, 0, sizeof *io);
    return io;
}

void vdm_XDBioEnd(vdm_XDBio* io)
{
    if (io == NULL)
        return;
    vdm_XDBioClose(io);
    vut_freeMem(io);
}

int vdm_XDBioError(vdm_XDBio* io)
{
    int e = io->ierr;
    io->ierr = 0;
    return e;
}

// Releases the buffers and clears the handle, but carries the error code across so that
// vdm_XDBioError can still report it afterwards. The handle itself stays usable for another
// vdm_XDBioOpen.
void vdm_XDBioClose(vdm_XDBio* io)
{
    if (io->fp)
        fclose(io->fp);
    if (io->window)
        vut_freeMem(io->window);
    if (io->gather)
        vut_freeMem(io->gather);
    int e = io->ierr;
    memset(io, 0, sizeof *io);
    io->ierr = e;
}

// Opens a file on a handle that may already have one open; the old one is closed first. On failure
// err and the handle's error code are both set and everything acquired so far is released. The
// code is set after the close because the close clears the rest of the handle.
void vdm_XDBioOpen(vdm_XDBio* io, const char* path, char* text, int* err)
{
    const char* name = "vdm_XDBioOpen";
    vdm_XDBioClose(io);
    *err = SYS_ERROR_VALUE;
    io->fp = path ? vut_fopen(path, "rb") : NULL;
    if (io->fp == NULL)
    {
        io->ierr = SYS_ERROR_VALUE;
        vut_reportError(name, SYS_ERROR_VALUE, "cannot open file");
        return;
    }
    vut_fseek(io->fp, 0, SEEK_END);
    io->filesize = vut_ftell(io->fp);
    vut_fseek(io->fp, 0, SEEK_SET);
    int32_t w[2];
    int ok = fread(w, 4, 2, io->fp) == 2;
    if (ok)
    {
        // The first word is the page size. Read as two 4-byte halves, a small 8-byte number has
        // one half zero, and which one tells the byte order: on a little-endian machine a zero
        // first half means the high half is stored first, so words must be swapped.
        if (w[0] == 0 || w[1] == 0)
        {
            io->wide = 1;
            int64_t ps;
            memcpy(&ps, w, 8);
            io->reverse = w[0] == 0;
            io->pagesize = io->reverse ? (int64_t)__builtin_bswap64((uint64_t)ps) : ps;
        }
        else
        {
            /* A page size that cannot be (too big, or larger than the file)
               is tried in the other byte order. */
            /* the words compare unsigned: a reversed page size whose low
               byte has its top bit set reads as a negative int */
            int64_t words = io->filesize / 4;
            uint32_t u0 = (uint32_t)w[0], u1 = (uint32_t)w[1];
            /* Both orders can give a page size the file could have (4096
               reversed is 1048576, which a file of more than 4 MB holds):
               the second word, 1, then tells the order. */
            uint32_t r0 = __builtin_bswap32(u0);
            bool second = u1 != 1 && __builtin_bswap32(u1) == 1 && r0 >= 24 &&
                          (int64_t)r0 <= words;
            if (u0 > WORD_LIMIT || u1 > WORD_LIMIT || (int64_t)u0 > words || second)
            {
                u0 = __builtin_bswap32(u0);
                u1 = __builtin_bswap32(u1);
                io->reverse = 1;
                if (u0 > WORD_LIMIT || u1 > WORD_LIMIT)
                    ok = 0;
            }
            io->pagesize = (int64_t)u0;
        }
    }
    int wb = io->wide ? 8 : 4;
    // A page must hold at least 24 words, the size of the header and of an entry, and the file
    // must hold at least one whole page, so numpages is 1 or more from here on.
    if (ok && (io->pagesize < 24 || io->pagesize > io->filesize / wb))
        ok = 0;
    if (ok)
    {
        io->numpages = io->filesize / (io->pagesize * wb);
        /* about a megabyte of pages read at a time */
        io->winpages = ((int64_t)1 << 18) / (io->pagesize * wb);
        if (io->winpages > io->numpages)
            io->winpages = io->numpages;
        if (io->winpages < 1)
            io->winpages = 1;
        io->window = (unsigned char*)vut_mallocMem((uint64_t)(io->winpages * io->pagesize * wb));
        io->gather = (unsigned char*)vut_mallocMem((uint64_t)(io->pagesize * wb));
        io->reccap = io->pagesize;
        ok = io->window && io->gather && readPage(io, 1);
    }
    if (!ok)
    {
        vdm_XDBioClose(io);
        io->ierr = SYS_ERROR_VALUE;
        vut_reportError(name, SYS_ERROR_VALUE, "not a readable XDB file");
        return;
    }
    for (int k = 0; k < 24; k++)
        io->header[k] = word(io, k);
    if (text)
        snprintf(text, 24, "%d", (int)io->header[13]);
    *err = 0;
}

// Header word 8 is the first directory page. In a directory page word 1 links to the next one,
// word 3 counts the entries, and the entries follow from word 4. Returns 1 when the page cannot be
// read.
int vdm_XDBioDirFirst(vdm_XDBio* io)
{
    io->dirsteps = 0;
    if (!readPage(io, io->header[8]))
        return 1;
    io->dirpage = io->header[8];
    io->direntries = word(io, 3);
    io->dirread = 0;
    io->dirword = 4;
    return 0;
}

// The directory page is read again on entry because table data may have been read since the last
// call; dirword and dirread keep the place in it. The loop steps over directory pages without
// entries. The position of the entry found is kept for vdm_XDBioDirPosition, whose pair can later
// be given to vdm_XDBioEntryAt.
void vdm_XDBioDirNext(vdm_XDBio* io, char* name, int* status)
{
    *status = -1;
    if (io->dirpage < 1 || !readPage(io, io->dirpage))
        return;
    while (io->dirread >= io->direntries)
    {
        int64_t next = word(io, 1);
        if (next == 0)
        {
            *status = 0;
            return;
        }
        if (++io->dirsteps > io->numpages || !readPage(io, next))
            return;
        io->dirpage = next;
        io->direntries = word(io, 3);
        io->dirread = 0;
        io->dirword = 4;
    }
    char tmp[9];
    if (!loadEntry(io, io->dirword, name ? name : tmp))
        return;
    io->lastword = io->dirword;
    io->lastpage = io->dirpage;
    io->dirword += 24;
    io->dirread++;
    *status = 1;
}

void vdm_XDBioEntryWord3(vdm_XDBio* io, int* value) { *value = (int)io->entry[3]; }
void vdm_XDBioEntryWord5(vdm_XDBio* io, int* value) { *value = (int)io->entry[5]; }
void vdm_XDBioEntryWord6(vdm_XDBio* io, int* value) { *value = (int)io->entry[6]; }
void vdm_XDBioEntryWord7(vdm_XDBio* io, int* value) { *value = (int)io->entry[7]; }
void vdm_XDBioEntryWord16(vdm_XDBio* io, int* value) { *value = (int)io->entry[16]; }

void vdm_XDBioDirPosition(vdm_XDBio* io, int64_t* word, int64_t* page)
{
    *word = io->lastword;
    *page = io->lastpage;
}

int vdm_XDBioEntryAt(vdm_XDBio* io, int64_t at, int64_t page, char* name)
{
    if (!readPage(io, page) || !loadEntry(io, at, name))
        return 1;
    return 0;
}

// Starts the data chain of the loaded entry; call it after vdm_XDBioDirNext or vdm_XDBioEntryAt
// has given one. Key width is 1 for type 1, 0 for type 2, and otherwise the size of entry word 17
// without its sign, held to a million. Opening again restarts from the first page with a key
// divisor of 1.
int vdm_XDBioDataOpen(vdm_XDBio* io, int* keywidth)
{
    io->keydiv = 1;
    io->keyflag = 0;
    io->nvalues = 0;
    io->datasteps = 0;
    io->datapage = io->longheader ? io->entry[14] : io->entry[15];
    uint64_t w17 = (uint64_t)io->entry[17];
    if (io->entry[17] < 0)
        w17 = 0 - w17;
    *keywidth = io->type == 1 ? 1 : io->type == 2 ? 0 : (int)(w17 > 1000000 ? 1000000 : w17);
    io->keywidth = *keywidth;
    /* a table's pages are read from the file each time it is opened */
    io->wincount = 0;
    io->curpage = 0;
    if (!readPage(io, io->datapage) || !pageLayout(io))
    {
        io->perpage = io->recread = 0;
        io->nextdata = 0;
        return 1;
    }
    return 0;
}

void vdm_XDBioNext(vdm_XDBio* io, int* status)
{
    *status = -1;
    // If the directory was read in between, the data page has left the buffer. Fetching it again
    // is enough, as fill and recread still give the place of the next record.
    if ((io->curpage < 1 || io->curpage != io->datapage) && !readPage(io, io->datapage))
        return;
    while (io->recread >= io->perpage)
    {
        if (io->nextdata == 0 || io->type == 2)
        {
            *status = 0;
            return;
        }
        int64_t len = io->reclen;
        if (!followData(io) || !pageLayout(io))
            return;
        if (io->longheader && io->reclen != len && io->perpage > 0)
            continue;
    }
    const int64_t wb = wordBytes(io);
    if (io->reclen < 0)
        return;
    if (io->fill + io->reclen <= io->pagesize)
    {
        /* the whole record lies in this page: it is read where it lies */
        io->rec = io->page + io->fill * wb;
        io->fill += io->reclen;
    }
    else
    {
        /* the record goes on in the next data pages, after their headers */
        if (io->reclen > io->reccap)
            return;
        io->nvalues = 0;
        io->rec = io->gather;
        for (int64_t i = 0; i < io->reclen;)
        {
            if (io->fill >= io->pagesize)
            {
                if (io->nextdata == 0 || !followData(io))
                    return;
                // Only the link and the start of the data are taken from a continuation page.
                // Running pageLayout here would replace the length and count of the record being
                // gathered.
                io->nextdata = word(io, 1);
                io->fill = headerWords(io);
            }
            int64_t take = io->reclen - i;
            if (take > io->pagesize - io->fill)
                take = io->pagesize - io->fill;
            memcpy(io->gather + i * wb, io->page + io->fill * wb, (size_t)(take * wb));
            i += take;
            io->fill += take;
        }
    }
    io->nvalues = io->reclen;
    io->keyused = 0;
    io->recread++;
    *status = 1;
}

// Passes over n records and stops on the one after them: n = 0 gives the next record, n = 2 the
// third from here. An end or failure on the way stops it with that status.
void vdm_XDBioSkip(vdm_XDBio* io, int n, int* status)
{
    *status = 1;
    for (int k = 0; k < n && *status == 1; k++)
        vdm_XDBioNext(io, status);
    if (*status == 1)
        vdm_XDBioNext(io, status);
}

void vdm_XDBioRecordLength(vdm_XDBio* io, int* n)
{
    *n = (int)io->reclen;
}

void vdm_XDBioGetInt(vdm_XDBio* io, int pos, int n, int* out)
{
    int64_t first = (int64_t)pos - 1;
    for (int k = 0; k < n; k++)
    {
        int64_t i = first + k;
        out[k] = i >= 0 && i < io->nvalues ? vdm_XDBioInt(io, (int)(i + 1)) : 0;
    }
}

void vdm_XDBioGetInt2(vdm_XDBio* io, int pos, int n, int* out)
{
    vdm_XDBioGetInt(io, pos, n, out);
}

void vdm_XDBioGetFloat(vdm_XDBio* io, int pos, int n, float* out)
{
    for (int k = 0; k < n; k++)
        out[k] = (float)vdm_XDBioWordReal(io, vdm_XDBioWord(io, pos + k));
}

void vdm_XDBioGetLong(vdm_XDBio* io, int pos, int n, int64_t* out)
{
    for (int k = 0; k < n; k++)
        out[k] = asLong(io, vdm_XDBioWord(io, pos + k));
}

void vdm_XDBioGetDouble(vdm_XDBio* io, int pos, int n, double* out)
{
    for (int k = 0; k < n; k++)
        out[k] = vdm_XDBioWordReal(io, vdm_XDBioWord(io, pos + k));
}

void vdm_XDBioKeyFlag(vdm_XDBio* io, int flag)
{
    io->keyflag = flag;
}

// Gives the key of the current record if it has not been used yet, else moves on until a record
// has one. With a one-word key, a record whose first word is 0 sets the divisor in its second word
// for those that follow: after a divisor of 1000, the word 12003 gives entity 12 and step 3.
// Negative one-word keys are passed over unless vdm_XDBioKeyFlag allowed them.
int vdm_XDBioNextKey(vdm_XDBio* io, int capacity, int* key)
{
    int w = io->keywidth;
    if (w <= 0 || capacity < 2)
        return 0;
    for (;;)
    {
        if (io->nvalues > 0 && !io->keyused)
        {
            if (w > 1)
            {
                int m = w < capacity ? w : capacity;
                vdm_XDBioGetInt(io, 1, m, key);
                if (key[0] > 0)
                {
                    io->keyused = 1;
                    return 1;
                }
            }
            else
            {
                int b = (int)(uint32_t)vdm_XDBioWord(io, 1);
                if (b > 0 || (b < 0 && io->keyflag))
                {
                    vdm_XDBioKeySplit(io, b, key);
                    io->keyused = 1;
                    return 1;
                }
                if (b == 0)
                    io->keydiv = (int)(uint32_t)vdm_XDBioWord(io, 2);
            }
        }
        int status = 0;
        vdm_XDBioNextQuick(io, &status);
        if (status != 1)
        {
            /* a record that cannot be read is not the end of the chain */
            if (status == -1)
                io->ierr = SYS_ERROR_VALUE;
            return 0;
        }
    }
}
