/* vdm_tecplotlibio.h - file object of the kit's Tecplot reader.
 *
 * Holds the open stream of one Tecplot file, what the reader learns from
 * its header, and a 4096-byte read-ahead buffer that serves the reader's
 * small reads. The reader opens, positions and closes the stream itself;
 * whenever it opens, rewinds or seeks, it sets pos and fill to 0, and
 * before it asks for or moves relative to the stream's own place it steps
 * the stream back by fill - pos bytes and sets both to 0.
 */
#ifndef VDM_TECPLOTLIBIO_H
#define VDM_TECPLOTLIBIO_H

#include <stdint.h>
#include <stdio.h>

#define VDM_TECPLOTLIBIO_BUFSIZE 4096

typedef struct vdm_TecplotLibio
{
    int ierr;        /* SYS_ERROR code; nothing stores one */
    FILE* fp;        /* the open file, NULL when closed */
    int skipheader;  /* 0: the reader reads title and names of the header */
    int swap;        /* 1: values are in the other byte order */
    char version[5]; /* the four characters after "#!TD" */
    int vernum;      /* the number after the version's first character */
    int numnames;
    char** names;    /* numnames names, owned (vut_mallocMem) */
    unsigned char buf[VDM_TECPLOTLIBIO_BUFSIZE];
    int pos;         /* next byte to deliver */
    int fill;        /* bytes the last refill placed in buf */
} vdm_TecplotLibio;

vdm_TecplotLibio* vdm_TecplotLibioBegin(void);
void vdm_TecplotLibioEnd(vdm_TecplotLibio* p);
int vdm_TecplotLibioError(vdm_TecplotLibio* p);
/* n bytes into dest, fewer when the stream gives out; n <= 0 reads nothing */
int64_t vdm_TecplotLibio_Read(vdm_TecplotLibio* p, int64_t n, void* dest);

#endif
