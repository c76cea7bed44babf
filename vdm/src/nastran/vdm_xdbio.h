/* vdm_xdbio.h - page-level access to XDB result databases.
 *
 * Fixed-size pages (numbered from 1) of 4- or 8-byte words in either byte
 * order: page 1 holds the header, a chain of directory pages lists entries
 * of 24 words, each entry heads a chain of data pages holding its records.
 * Page size, record lengths and page links come from the file: a page size
 * larger than the file, a record longer than the file and a chain that
 * comes back to a page are refused.
 */
#ifndef VDM_XDBIO_H
#define VDM_XDBIO_H

#include <stdint.h>
#include <stdio.h>
#include <string.h>

typedef struct vdm_XDBio
{
    int ierr;
    FILE* fp;
    int64_t pagesize;      /* words */
    unsigned char* page;   /* the current page as stored in the file (in
                              the window) */
    /* the current record's words as stored: where it lies in the window,
       or gathered when it runs over pages or the window moves on */
    const unsigned char* rec;
    unsigned char* gather;
    int64_t reccap;        /* words the gather buffer holds */
    /* pages read together: a run read ahead while a chain goes on page by
       page, else the one page asked for */
    unsigned char* window;
    int64_t winfirst, wincount, winpages;
    int reverse;           /* words in the other byte order */
    int wide;              /* 8-byte words */
    int64_t header[24];
    int64_t curpage;       /* page in the page buffer, 0 none */
    int64_t entry[24];
    /* directory walk */
    int64_t dirpage, direntries, dirread, dirword, lastword, lastpage, dirsteps;
    /* data chain */
    int64_t datapage, nextdata, fill, recread, perpage, reclen, datasteps;
    int longheader, type, keywidth, keydiv, keyflag;
    int keyused;           /* the current record gave its key already */
    int64_t nvalues;
    int64_t filesize;      /* bytes */
    int64_t numpages;      /* whole pages in the file */
} vdm_XDBio;

vdm_XDBio* vdm_XDBioBegin(void);
void vdm_XDBioEnd(vdm_XDBio* io);
int vdm_XDBioError(vdm_XDBio* io);
/* text receives header word 13 in decimal (room for 24 characters). */
void vdm_XDBioOpen(vdm_XDBio* io, const char* path, char* text, int* err);
void vdm_XDBioClose(vdm_XDBio* io);
int vdm_XDBioDirFirst(vdm_XDBio* io);
/* name: 9 characters. status 1 entry, 0 end, -1 failure. */
void vdm_XDBioDirNext(vdm_XDBio* io, char* name, int* status);
void vdm_XDBioEntryWord3(vdm_XDBio* io, int* value);
void vdm_XDBioEntryWord5(vdm_XDBio* io, int* value);
void vdm_XDBioEntryWord6(vdm_XDBio* io, int* value);
void vdm_XDBioEntryWord7(vdm_XDBio* io, int* value);
void vdm_XDBioEntryWord16(vdm_XDBio* io, int* value);
void vdm_XDBioDirPosition(vdm_XDBio* io, int64_t* word, int64_t* page);
/* returns 0, or 1 when the entry cannot be read */
int vdm_XDBioEntryAt(vdm_XDBio* io, int64_t word, int64_t page, char* name);
int vdm_XDBioDataOpen(vdm_XDBio* io, int* keywidth);
void vdm_XDBioNext(vdm_XDBio* io, int* status);
void vdm_XDBioSkip(vdm_XDBio* io, int n, int* status);
void vdm_XDBioRecordLength(vdm_XDBio* io, int* n);
/* 1-based position, count; positions beyond the record give 0 */
void vdm_XDBioGetInt(vdm_XDBio* io, int pos, int n, int* out);
void vdm_XDBioGetInt2(vdm_XDBio* io, int pos, int n, int* out);
void vdm_XDBioGetFloat(vdm_XDBio* io, int pos, int n, float* out);
void vdm_XDBioGetLong(vdm_XDBio* io, int pos, int n, int64_t* out);
void vdm_XDBioGetDouble(vdm_XDBio* io, int pos, int n, double* out);
void vdm_XDBioKeyFlag(vdm_XDBio* io, int flag);
/* key holds capacity values (at least 2); wider keys are cut to it. 0 at
   the end of the chain, or when a record cannot be read (the error code
   is then set). */
int vdm_XDBioNextKey(vdm_XDBio* io, int capacity, int* key);

/* What vdm_XDBioNext does, without a call where the next record lies
   whole in the page at hand. */
static inline int vdm_XDBioNextInPage(const vdm_XDBio* io)
{
    return io->curpage > 0 && io->curpage == io->datapage && io->recread < io->perpage &&
           io->reclen >= 0 && io->fill + io->reclen <= io->pagesize;
}
static inline void vdm_XDBioNextQuick(vdm_XDBio* io, int* status)
{
    if (vdm_XDBioNextInPage(io))
    {
        io->rec = io->page + io->fill * (io->wide ? 8 : 4);
        io->fill += io->reclen;
        io->nvalues = io->reclen;
        io->keyused = 0;
        io->recread++;
        *status = 1;
        return;
    }
    vdm_XDBioNext(io, status);
}

/* The word stored at p, in machine order. */
static inline uint64_t vdm_XDBioRawWord(const vdm_XDBio* io, const unsigned char* p)
{
    if (io->wide)
    {
        uint64_t v;
        memcpy(&v, p, 8);
        return io->reverse ? __builtin_bswap64(v) : v;
    }
    uint32_t v;
    memcpy(&v, p, 4);
    return io->reverse ? __builtin_bswap32(v) : v;
}
/* One word of the current record (1-based, 0 beyond it), as the
   vdm_XDBioGet* functions give it, without a call. */
static inline uint64_t vdm_XDBioWord(const vdm_XDBio* io, int pos)
{
    int64_t i = (int64_t)pos - 1;
    if (i < 0 || i >= io->nvalues)
        return 0;
    return vdm_XDBioRawWord(io, io->rec + (io->wide ? 8 : 4) * i);
}
static inline int vdm_XDBioInt(const vdm_XDBio* io, int pos)
{
    return (int)(uint32_t)vdm_XDBioWord(io, pos);
}
/* a word vdm_XDBioWord gave, as a real */
static inline double vdm_XDBioWordReal(const vdm_XDBio* io, uint64_t v)
{
    if (io->wide)
    {
        double d;
        memcpy(&d, &v, 8);
        return d;
    }
    uint32_t u = (uint32_t)v;
    float f;
    memcpy(&f, &u, 4);
    return f;
}
static inline double vdm_XDBioDouble(const vdm_XDBio* io, int pos)
{
    return vdm_XDBioWordReal(io, vdm_XDBioWord(io, pos));
}
static inline float vdm_XDBioFloat(const vdm_XDBio* io, int pos)
{
    return (float)vdm_XDBioDouble(io, pos);
}

/* A record's one key word b as the entity and step the divisor gives
   (vdm_XDBioNextKey), negative words alike; a divisor of 0 divides
   nothing. */
static inline void vdm_XDBioKeySplit(const vdm_XDBio* io, int b, int* key)
{
    int64_t d = io->keydiv;
    if (d == 1 || d == 0)
    {
        key[0] = b;
        key[1] = 1;
    }
    else
    {
        key[0] = (int)((int64_t)b / d);
        key[1] = (int)((int64_t)b - ((int64_t)b / d) * d);
    }
}
/* What vdm_XDBioNextKey does, without a call where the table has one key
   word and the next record, of an entity above 0, lies in the page at
   hand. */
static inline int vdm_XDBioNextKeyQuick(vdm_XDBio* io, int capacity, int* key)
{
    if (io->keywidth == 1 && capacity >= 2 && (io->nvalues <= 0 || io->keyused) &&
        io->reclen > 0 && vdm_XDBioNextInPage(io))
    {
        int b = (int)(uint32_t)vdm_XDBioRawWord(io, io->page + io->fill * (io->wide ? 8 : 4));
        if (b > 0)
        {
            int status = 0;
            vdm_XDBioNextQuick(io, &status);
            vdm_XDBioKeySplit(io, b, key);
            io->keyused = 1;
            return 1;
        }
    }
    return vdm_XDBioNextKey(io, capacity, key);
}

#endif
