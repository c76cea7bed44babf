/* vdm_fluentlibio.h - the token scanner under the Fluent case and data
 * file reader. It reads nested parenthesised sections as words, quoted
 * strings, decimal or hexadecimal integers, reals and binary bodies, counts
 * the nesting level, and can remember and come back to a section start.
 * Plain and gzip-compressed files read alike (vut_ZFile).
 *
 * Formats: 1 text, decimal integers; 2 text, hexadecimal integers; 3 binary
 * 32-bit integers and floats; 4 binary 32-bit integers and doubles. Any
 * other number reads as 1.
 *
 * Read statuses: 1 read, 2 end of file, 3 not a number of the wanted kind
 * (or no more binary bytes), 4 "(" met and the level raised, 5 ")" met and
 * the level lowered, 6 a string cut to 255 characters or a binary body not
 * opened by "(".
 */
#ifndef VDM_FLUENTLIBIO_H
#define VDM_FLUENTLIBIO_H

#include <stdint.h>

struct vut_ZFile;

#define VDM_FLUENTLIBIO_RAW 65536

typedef struct vdm_FLUENTLibio
{
    int ierr;
    char path[1024];
    struct vut_ZFile* file;
    char* line;
    int linesize;
    int format;
    int len, pos;
    int level;
    int swap;  /* -1 undecided, 0 as stored, 1 reversed */
    int clamp; /* format 4: magnitudes up to 1e-37 read as 0 */
    /* one read-ahead buffer serves lines and binary values alike */
    unsigned char* raw;
    int rawfill, rawused;
    int64_t rawstart; /* file position of raw[0] */
    int eof;
} vdm_FLUENTLibio;

vdm_FLUENTLibio* vdm_FLUENTLibioBegin(void);
void vdm_FLUENTLibioEnd(vdm_FLUENTLibio* p);
/* ierr 0, SYS_ERROR_FILE (cannot open) or SYS_ERROR_FORMAT (first line not
   text, the file stays open) */
void vdm_FLUENTLibioOpen(vdm_FLUENTLibio* p, const char* path, int* ierr);
void vdm_FLUENTLibioClose(vdm_FLUENTLibio* p);
void vdm_FLUENTLibioReopen(vdm_FLUENTLibio* p);
void vdm_FLUENTLibioRewind(vdm_FLUENTLibio* p);
void vdm_FLUENTLibioSetFormat(vdm_FLUENTLibio* p, int format);
void vdm_FLUENTLibioBeginSection(vdm_FLUENTLibio* p, int* status);
void vdm_FLUENTLibioLine(vdm_FLUENTLibio* p, char** line);
void vdm_FLUENTLibioReadInt(vdm_FLUENTLibio* p, int* value, int* status);
void vdm_FLUENTLibioReadInts(vdm_FLUENTLibio* p, int n, int* values, int* status);
/* as ReadInts; the count of values read before the first that failed */
int vdm_FLUENTLibioReadIntRun(vdm_FLUENTLibio* p, int n, int* values, int* status);
/* as ReadIntRun for any n: a binary run past the buffer is read straight
   from the file into values */
int64_t vdm_FLUENTLibioReadIntBulk(vdm_FLUENTLibio* p, int64_t n, int* values, int* status);
void vdm_FLUENTLibioReadDouble(vdm_FLUENTLibio* p, double* value, int* status);
/* as n calls of ReadDouble; the count read before the first that failed */
int vdm_FLUENTLibioReadDoubleRun(vdm_FLUENTLibio* p, int n, double* values, int* status);
/* as ReadDoubleRun for any n, a binary run past the buffer read straight
   from the file into values */
int64_t vdm_FLUENTLibioReadDoubleBulk(vdm_FLUENTLibio* p, int64_t n, double* values, int* status);
/* text holds at least 256 bytes */
void vdm_FLUENTLibioReadString(vdm_FLUENTLibio* p, char* text, int* status);
void vdm_FLUENTLibioSkip(vdm_FLUENTLibio* p, int* status);
void vdm_FLUENTLibioSkipItems(vdm_FLUENTLibio* p, int intflag, int64_t n);
void vdm_FLUENTLibioGetPos(vdm_FLUENTLibio* p, int64_t* pos);
void vdm_FLUENTLibioSetPos(vdm_FLUENTLibio* p, int64_t pos);
/* type 1 byte-order flag, 2 clamp flag */
void vdm_FLUENTLibioSetParami(vdm_FLUENTLibio* p, int type, int value);
void vdm_FLUENTLibioGetParami(vdm_FLUENTLibio* p, int type, int* value);
int vdm_FLUENTLibioError(vdm_FLUENTLibio* p);

#endif
