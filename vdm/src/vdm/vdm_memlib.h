/* vdm_memlib.h - the memory library (library type 55): a reader whose
 * datasets, attributes and values live in memory, written and read like a
 * file through its function table. Dataset values are kept as the
 * dataset's object; integer parameter 1 is 1 when the library owns them.
 */
#ifndef VDM_MEMLIB_H
#define VDM_MEMLIB_H

#include "vdm_nametab.h"

#define VDM_MEMLIB_TYPE 55

struct vdm_Library;
struct vdm_DataFun;

typedef struct vdm_MemLib
{
    int ierr;
    int open; /* 55 while open, 0 when closed */
    int fill; /* values never written read with all bits set */
    struct vdm_Library* top;
    char name[VDM_NAME_MAX]; /* the dataset defined last */
} vdm_MemLib;

vdm_MemLib* vdm_MemLibBegin(void);
void vdm_MemLibInit(vdm_MemLib* p);
void vdm_MemLibTerm(vdm_MemLib* p);
void vdm_MemLibEnd(vdm_MemLib* p);
/* Sets the table's object and fills the slots the memory library serves. */
void vdm_MemLibDataFun(vdm_MemLib* p, struct vdm_DataFun* df);

#endif
