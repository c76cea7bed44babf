/* vdm_memlib.h - the memory library (library type 55): a reader whose
 * datasets, attributes and values live in memory, written and read like a
 * file through its function table. Dataset values are kept as the
 * dataset's object; integer parameter 1 is 1 when the library owns them,
 * 2 when they lie inside a stream the caller keeps alive.
 *
 * The whole library saves into one block (the stream) and opens again from
 * such a block, in either byte order. A stream is outside input: its length
 * is given with vdm_MemLibSetStreamLength before Open (or Append), and every
 * count and size in it is checked against the bytes left.
 */
#ifndef VDM_MEMLIB_H
#define VDM_MEMLIB_H

#include "vdm_nametab.h"

#include <stdint.h>

#define VDM_MEMLIB_TYPE 55
#define VDM_MEMLIB_MAGIC 4269

struct vdm_Library;
struct vdm_DataFun;
struct vdm_Plex;
struct vsy_List;
struct vdm_MemLib;

typedef void (*vdm_MemLibProgressFunc)(struct vdm_MemLib* p, void* userdata);

typedef struct vdm_MemLib
{
    int ierr;
    int open;   /* 55 while open, 0 when closed */
    int status; /* 1, 2 or 3 */
    int fill;   /* values never written read with all bits set */
    int params[4];
    int param_1; /* integer parameter -1, always 0 */
    int cdate[3], ctime[3]; /* day, month, year; second, minute, hour */
    int mdate[3], mtime[3];
    int swap;  /* the stream read has the other byte order */
    int depth; /* library datasets between the current library and the top */
    int numown; /* datasets of the top library at the first Append */
    struct vdm_Library* top;
    struct vdm_Library* cur;
    struct vsy_List* parents; /* entry k: the parent at depth k */
    struct vdm_Plex* plex;
    vdm_MemLibProgressFunc progress;
    void* progressdata;
    int abort;
    int64_t streamlen; /* bytes of the stream the next Open reads */
    char name[VDM_NAME_MAX]; /* the dataset handled last */
} vdm_MemLib;

vdm_MemLib* vdm_MemLibBegin(void);
void vdm_MemLibInit(vdm_MemLib* p);
void vdm_MemLibTerm(vdm_MemLib* p);
void vdm_MemLibEnd(vdm_MemLib* p);
/* Sets the table's object and fills the slots the memory library serves. */
void vdm_MemLibDataFun(vdm_MemLib* p, struct vdm_DataFun* df);
/* functype 2: the progress function, called after each dataset streamed. */
void vdm_MemLibSetFunction(vdm_MemLib* p, int functype, vdm_MemLibProgressFunc func,
                           void* userdata);
void vdm_MemLibSetProgress(vdm_MemLib* p, vdm_MemLibProgressFunc func, void* userdata);
void vdm_MemLibAbort(vdm_MemLib* p);
void vdm_MemLibNumDataset(vdm_MemLib* p, int* num);
/* Bytes to reserve for vdm_MemLibStream: the stream plus 8 per library
   dataset. */
void vdm_MemLibStreamNum(vdm_MemLib* p, int64_t* num);
/* Returns 1 when the progress function stopped the save, else 0. */
int vdm_MemLibStream(vdm_MemLib* p, void* buffer);
/* The byte length of the stream the next Open with status 1 or 3 (or the
   next Append of type 55) reads; without it a stream is refused. */
void vdm_MemLibSetStreamLength(vdm_MemLib* p, int64_t nbytes);

#endif
