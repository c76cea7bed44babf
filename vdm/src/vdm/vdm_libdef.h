/* vdm_libdef.h - dataset and attribute definition on a library that is
 * written like a file (the memory library's slots 5, 21 and 22). Each
 * takes the caller's open state and the name to report under, and returns
 * its SYS_ERROR code (0 on success) through ierr.
 */
#ifndef VDM_LIBDEF_H
#define VDM_LIBDEF_H

#include <stdint.h>

struct vdm_Library;

/* lastname receives the dataset name (VDM_NAME_MAX bytes). */
void vdm_Library_DefDataset(struct vdm_Library* lib, const char* name, int64_t lrec, int nrow,
                            int ncol, int type, int* idst, char* lastname, int open,
                            const char* reporter, int* ierr);
void vdm_Library_DefAttribute(struct vdm_Library* lib, int idst, const char* name, int length,
                              int type, int* iatt, int open, const char* reporter, int* ierr);
void vdm_Library_SetAttVal(struct vdm_Library* lib, int idst, int iatt, const void* value,
                           int open, const char* reporter, int* ierr);

#endif
