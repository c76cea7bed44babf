/* vdm_tecplotlibio.h - file object of the kit's Tecplot reader and writer.
 *
 * Holds the open stream of one Tecplot file, what the reader learns from
 * its header, and a 4096-byte read-ahead buffer that serves the reader's
 * small reads. Whenever the stream is opened, rewound or sought, pos and
 * fill become 0; before the stream's own place is asked for or moved
 * relative to, the unread part of the buffer is given back (the stream
 * steps back by fill - pos bytes) and the buffer is emptied.
 *
 * Words are 4 or 8 bytes in the file's byte order; a string is one 32-bit
 * word per character ended by a zero word. Operations that can fail take
 * an error word, set to 0 first and to 1 on failure.
 */
#ifndef VDM_TECPLOTLIBIO_H
#define VDM_TECPLOTLIBIO_H

#include <stdint.h>
#include <stdio.h>

#define VDM_TECPLOTLIBIO_BUFSIZE 4096
/* characters a string keeps; the rest of a longer one stays unread */
#define VDM_TECPLOTLIBIO_STRMAX 257

/* the two section markers, as 32-bit floats */
#define VDM_TECPLOT_ZONEMARKER 299.0f
#define VDM_TECPLOT_EOHMARKER 357.0f

typedef struct vdm_TecplotLibio
{
    int ierr;        /* SYS_ERROR code; the operations report to their caller instead */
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
/* frees the names and the object; the owner closes the stream first */
void vdm_TecplotLibioEnd(vdm_TecplotLibio* p);
int vdm_TecplotLibioError(vdm_TecplotLibio* p);
/* n bytes into dest, fewer when the stream gives out; n <= 0 reads nothing */
int64_t vdm_TecplotLibio_Read(vdm_TecplotLibio* p, int64_t n, void* dest);

/* *liberr (the library's error code) becomes 0, or SYS_ERROR_FILE when the
   path does not open. OpenWrite creates or truncates the file. */
void vdm_TecplotLibioOpenRead(vdm_TecplotLibio* p, const char* path, int* liberr);
void vdm_TecplotLibioOpenWrite(vdm_TecplotLibio* p, const char* path, int* liberr);
/* 0 when the stream closed cleanly (everything written reached the file) */
int vdm_TecplotLibioClose(vdm_TecplotLibio* p);
void vdm_TecplotLibioRewind(vdm_TecplotLibio* p);
/* version out holds at least 5 bytes; *liberr SYS_ERROR_FORMAT on a bad header */
void vdm_TecplotLibioReadHeader(vdm_TecplotLibio* p, char* version, int* liberr);
/* type 1: 0; 2: the swap flag; 3: the version number; others untouched */
void vdm_TecplotLibioGetParam(vdm_TecplotLibio* p, int type, int* value);
/* name i from 1; empty when there is none */
void vdm_TecplotLibioVarName(vdm_TecplotLibio* p, int i, char* name);
/* title holds VDM_TECPLOTLIBIO_STRMAX + 1 bytes; a negative count or one the
   file's remaining bytes cannot hold sets *ierr */
void vdm_TecplotLibioReadVars(vdm_TecplotLibio* p, char* title, int* filetype, int* nvars,
                              int* ierr);
/* "#!TDV112" and the integer 1 at byte 0; *ierr on a short write */
void vdm_TecplotLibioWriteHeader(vdm_TecplotLibio* p, int* ierr);
/* type 1 zone marker (answers 2), 2 end of header (3), 3 either; 1 at the
   end of the file */
void vdm_TecplotLibioFindMarker(vdm_TecplotLibio* p, int type, int* found);
void vdm_TecplotLibioNextMarker(vdm_TecplotLibio* p, int* found);
void vdm_TecplotLibioSkip(vdm_TecplotLibio* p, int64_t size, int64_t count, int* ierr);
void vdm_TecplotLibioReadInt(vdm_TecplotLibio* p, int n, int* values, int* ierr);
void vdm_TecplotLibioReadFloat(vdm_TecplotLibio* p, int n, float* values, int* ierr);
void vdm_TecplotLibioReadDouble(vdm_TecplotLibio* p, int n, double* values, int* ierr);
/* kit data type 1 int, 2 float, 4 double, each truncated to int; other
   types read nothing and leave the values */
void vdm_TecplotLibioReadIntValues(vdm_TecplotLibio* p, int type, int n, int* values, int* ierr);
/* d truncated to int; outside int the nearest int, NaN 0 */
int vdm_TecplotLibioToInt(double d);
/* n values stored in the file's data format (1 float, 2 double, 3 int32,
   4 int16, 5 byte), as doubles; format 6 (bits) and others set *ierr */
void vdm_TecplotLibioReadValues(vdm_TecplotLibio* p, int format, int n, double* values,
                                int* ierr);
void vdm_TecplotLibioReadString(vdm_TecplotLibio* p, char* text, int* ierr);
void vdm_TecplotLibioTell(vdm_TecplotLibio* p, int64_t* position);
void vdm_TecplotLibioSeek(vdm_TecplotLibio* p, int64_t position, int* ierr);
/* bytes of the file (its size), -1 when it cannot be told */
int64_t vdm_TecplotLibioSize(vdm_TecplotLibio* p);
void vdm_TecplotLibioWriteInt(vdm_TecplotLibio* p, int n, const int* values, int* ierr);
void vdm_TecplotLibioWriteFloat(vdm_TecplotLibio* p, int n, const float* values, int* ierr);
void vdm_TecplotLibioWriteDouble(vdm_TecplotLibio* p, int n, const double* values, int* ierr);
void vdm_TecplotLibioWriteString(vdm_TecplotLibio* p, const char* text, int* ierr);
/* byte width of a file data format, 0 for one that is not read */
int vdm_TecplotLibioFormatSize(int format);

#endif
