/* vdm_h5.h - the narrow HDF5 access layer of the NASTRAN reader.
 *
 * This build carries no HDF5 library: vdm_H5Begin returns no object,
 * vdm_H5End frees its argument, vdm_H5Error returns and clears the first
 * word of its argument, and every other operation returns at once without
 * touching its outputs. vdm_NASLibOpen refuses library type 34 before any
 * of them is reached.
 */
#ifndef VDM_H5_H
#define VDM_H5_H

#include <stdint.h>

typedef struct vdm_H5
{
    int ierr;
} vdm_H5;

vdm_H5* vdm_H5Begin(void);
void vdm_H5End(vdm_H5* p);
int vdm_H5Error(vdm_H5* p);
void vdm_H5Open(vdm_H5* p, const char* path, int64_t* version);
void vdm_H5GroupOpen(vdm_H5* p, const char* path, int* exists);
void vdm_H5GroupClose(vdm_H5* p);
void vdm_H5IterBegin(vdm_H5* p, int* iter);
void vdm_H5IterNext(vdm_H5* p, int iter, int* kind, char* name);
void vdm_H5IterEnd(vdm_H5* p, int iter);
void vdm_H5DatasetInfo(vdm_H5* p, const char* name, int* members, int* rows);
void vdm_H5MemberName(vdm_H5* p, const char* name, int member, char* out);
void vdm_H5MemberDim(vdm_H5* p, const char* name, int member, int* dim);
void vdm_H5DatasetOpen(vdm_H5* p, const char* name, int flag);
void vdm_H5RowNext(vdm_H5* p, int* row);
void vdm_H5GetInt(vdm_H5* p, int member, int* value);
void vdm_H5GetInt2(vdm_H5* p, int member, int* a, int* b);
void vdm_H5GetReal(vdm_H5* p, int member, double* value);
void vdm_H5GetReal2(vdm_H5* p, int member, double* a, double* b);
void vdm_H5GetReal3(vdm_H5* p, int member, double* a, double* b, double* c);
void vdm_H5GetString(vdm_H5* p, int member, char* text);
void vdm_H5ReadInts(vdm_H5* p, const char* path, int count, const char* const* members,
                    int64_t first, int64_t rows, int64_t** array, int* perrow);
void vdm_H5ReadReals(vdm_H5* p, const char* path, int count, const char* const* members,
                     int64_t first, int64_t rows, double** array, int* perrow);

#endif
