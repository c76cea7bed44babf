/* vdm_plot3dlibio.h - the reading state of a PLOT3D file: which of the
 * variants it is (binary without record markers, with 4- or 8-byte Fortran
 * record markers, blank-separated text, text with commas or repeat counts),
 * its byte order, and where the reading stands. Reads never fail loudly:
 * they set an error flag the caller checks. A save area lets a probe read
 * ahead and come back.
 */
#ifndef VDM_PLOT3DLIBIO_H
#define VDM_PLOT3DLIBIO_H

#include <stdint.h>
#include <stdio.h>

#define VDM_PLOT3D_BINARY 0
#define VDM_PLOT3D_RECORD4 1
#define VDM_PLOT3D_RECORD8 2
#define VDM_PLOT3D_TEXT 3
#define VDM_PLOT3D_TEXTLIST 4

/* values above this are no sizes: they tell byte order and text apart */
#define VDM_PLOT3D_MAXSIZE 1000000

typedef struct vdm_PLOT3DLibioState
{
    int64_t position;
    int kind;
    int swap;
    int single;
    int repeat; /* pending copies of the last repeated text value */
    double repvalue;
    int64_t recread; /* bytes read of the current record */
    int64_t reclen;
} vdm_PLOT3DLibioState;

typedef struct vdm_PLOT3DLibio
{
    FILE* file;
    int64_t filesize;
    vdm_PLOT3DLibioState s;
    vdm_PLOT3DLibioState saved;
} vdm_PLOT3DLibio;

void vdm_PLOT3DLibioInit(vdm_PLOT3DLibio* io, FILE* file);
/* rewinds and clears the token and record state */
void vdm_PLOT3DLibioRewind(vdm_PLOT3DLibio* io);
void vdm_PLOT3DLibioSave(vdm_PLOT3DLibio* io);
void vdm_PLOT3DLibioRestore(vdm_PLOT3DLibio* io);
/* gtype, layout, dimension in: 0 detect; out: what the file is */
void vdm_PLOT3DLibioDetect(vdm_PLOT3DLibio* io, int* gtype, int* layout, int* dimension,
                           int* blocks, int* err);
void vdm_PLOT3DLibioReadInt(vdm_PLOT3DLibio* io, int n, int* out, int* err);
/* reals in the file's precision, handed out as doubles */
void vdm_PLOT3DLibioReadFloat(vdm_PLOT3DLibio* io, int n, void* out, int* err);
/* raw binary read of n values of size bytes, through the record markers */
void vdm_PLOT3DLibioReadRecord(vdm_PLOT3DLibio* io, int n, int size, void* out, int* err);
/* n binary values read at the reading state `at` (binary kinds), which
   advances past them; the stream's own position is left undefined */
void vdm_PLOT3DLibioReadAt(vdm_PLOT3DLibio* io, vdm_PLOT3DLibioState* at, int n, int size,
                           void* out, int* err);
/* steps over n binary values of size bytes without reading them, through
   the record markers; text files, and a step past the end of the file,
   set the error flag */
void vdm_PLOT3DLibioSkip(vdm_PLOT3DLibio* io, int64_t n, int size, int* err);
/* next text token into tok (256 bytes); 0 at the end of the file */
int vdm_PLOT3DLibioToken(vdm_PLOT3DLibio* io, char* tok);
/* the length of the record the next read begins (record kinds at a record
   boundary), else -1; the position is kept */
int64_t vdm_PLOT3DLibioNextRecordLength(vdm_PLOT3DLibio* io);
/* 1 when all n ints ahead lie within +-limit; the position is kept */
int vdm_PLOT3DLibioProbeIblank(vdm_PLOT3DLibio* io, int64_t n, int limit);
/* 1 when min(n, 1000) reals ahead read as 4-byte values all lie within
   +-1e10; the position is kept */
int vdm_PLOT3DLibioProbeSingle(vdm_PLOT3DLibio* io, int64_t n);

#endif
