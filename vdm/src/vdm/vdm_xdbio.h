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

typedef struct vdm_XDBio
{
    int ierr;
    FILE* fp;
    int64_t pagesize;      /* words */
    unsigned char* page;   /* one page as stored in the file */
    uint64_t* record;      /* current record, one value per element */
    int64_t reccap;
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

#endif
