/* vdm_natlibio.h - the block file under a native library: a header, then
 * items stored in chains of blocks, each block ending in a link to the next
 * one, and a free list of released chains so that items grow and shrink in
 * place.
 *
 * Every address and size read from a file is outside input: a block must
 * lie inside the file and hold at least its link, and a chain walk stops
 * after as many blocks as the file could hold, so a looping chain fails
 * with SYS_ERROR_FORMAT instead of running forever.
 *
 * Operations never return an error; the code stays in the object until
 * vdm_NatLibioError takes it.
 */
#ifndef VDM_NATLIBIO_H
#define VDM_NATLIBIO_H

#include <stdint.h>
#include <stdio.h>

#define VDM_NATLIBIO_MAGIC2 32411
#define VDM_NATLIBIO_MAGIC1 82610
#define VDM_NATLIBIO_MAGIC0 101491
#define VDM_NATLIBIO_MAGIC0R 31601

typedef struct vdm_NatLibio
{
    FILE* stream;
    int ierr;
    int version;  /* 0, 1 or 2 */
    int swapped;  /* the file's byte order is not the machine's */
    int32_t magic;
    /* header values: free list head address and size, end address; version
       0 keeps record numbers in the same fields */
    int64_t freeaddr, freesize, endaddr;
    int linksize; /* 16, or 8 in version 0 */
    int reclen;   /* bytes of one address unit: 1, or 256 for magic 31601 */
    int64_t filebytes; /* bytes known to be in the file */
} vdm_NatLibio;

vdm_NatLibio* vdm_NatLibioBegin(void);
void vdm_NatLibioEnd(vdm_NatLibio* p);
int vdm_NatLibioError(vdm_NatLibio* p);
/* kind 0 read, else a new file; 1 read; 2 new; 3 read and write */
void vdm_NatLibioOpen(vdm_NatLibio* p, const char* path, int kind, int* exist);
void vdm_NatLibioClose(vdm_NatLibio* p);
void vdm_NatLibioWriteHeader(vdm_NatLibio* p);
void vdm_NatLibioBaseAddress(vdm_NatLibio* p, int64_t* address);
void vdm_NatLibioLinkSize(vdm_NatLibio* p, int* size);
void vdm_NatLibioVersion(vdm_NatLibio* p, int* version);
/* flag 1: one block; flag 0: a chain that may use several released blocks */
void vdm_NatLibioAlloc(vdm_NatLibio* p, int64_t n, int flag, int64_t* address, int64_t* size);
void vdm_NatLibioResize(vdm_NatLibio* p, int64_t n, int flag, int64_t address, int64_t size);
void vdm_NatLibioFree(vdm_NatLibio* p, int64_t address, int64_t size);
void vdm_NatLibioWrite(vdm_NatLibio* p, int64_t n, int64_t address, int64_t size, const void* data);
void vdm_NatLibioRead(vdm_NatLibio* p, int64_t n, int64_t address, int64_t size, void* data);
void vdm_NatLibioReadLink(vdm_NatLibio* p, int64_t address, int64_t size, int64_t* next,
                          int64_t* nextsize);
void vdm_NatLibioWriteLink(vdm_NatLibio* p, int64_t address, int64_t size, int64_t next,
                           int64_t nextsize);
void vdm_NatLibioAppendBlock(vdm_NatLibio* p, int64_t n, int64_t* address, int64_t* size);
void vdm_NatLibioDump(vdm_NatLibio* p);

#endif
