/* vdm_h5.h - the narrow HDF5 access layer of the NASTRAN reader.
 *
 * The kit itself carries no HDF5 library: its definitions are weak and
 * empty (vdm_H5Begin returns no object, vdm_H5End frees its argument,
 * vdm_H5Error returns and clears the first word of its argument, every
 * other operation returns at once without touching its outputs), and
 * vdm_H5Available says 0, so that vdm_NASLibOpen refuses library type 34.
 * A build with
 * CORVEX_WITH_HDF5 links the objects of vdm/h5/, whose definitions replace
 * them, so that no kit object is compiled differently.
 *
 * Names written to an out text hold at most VDM_H5_NAMEMAX bytes, texts
 * of a row at most VDM_H5_TEXTMAX. A Get at a member the dataset lacks
 * (-1 among them) leaves its output unchanged.
 */
#ifndef VDM_H5_H
#define VDM_H5_H

#include <stdint.h>

#define VDM_H5_NAMEMAX 256
#define VDM_H5_TEXTMAX 129

typedef struct vdm_H5
{
    int ierr;
    struct vdm_H5Impl* impl;
} vdm_H5;

/* 1 where the layer reads files, 0 in the kit's empty form */
int vdm_H5Available(void);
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
/* at most max values of an integer or real member, the count given back
   (0 when the member is not there); an array member's values in order */
void vdm_H5GetInts(vdm_H5* p, int member, int max, int* values, int* count);
void vdm_H5GetReals(vdm_H5* p, int member, int max, double* values, int* count);
void vdm_H5ReadInts(vdm_H5* p, const char* path, int count, const char* const* members,
                    int64_t first, int64_t rows, int64_t** array, int* perrow);
void vdm_H5ReadReals(vdm_H5* p, const char* path, int count, const char* const* members,
                     int64_t first, int64_t rows, double** array, int* perrow);

/* The library-type-34 input of the NASTRAN reader; empty without HDF5,
   where vdm_NASLibOpen refuses the type with SYS_ERROR_OPERATION
   "ZID_LIBAPI_HDF5 support not compiled" before calling the open. */
struct vdm_NASLib;
void vdm_NASLib_OpenH5(struct vdm_NASLib* p, const char* path);
void vdm_NASLib_CloseH5(struct vdm_NASLib* p);
void vdm_NASLib_ReadDatasetH5(struct vdm_NASLib* p, int idst, void* values);
/* A column read: the listed entities' values packed in turn, offsets[k]
   where entity k starts (-1 without values) and offsets[n] the total;
   0 when the dataset cannot be split by entity. */
int vdm_NASLib_ReadDatasetColsH5(struct vdm_NASLib* p, int idst, int n, const int* list,
                                 void* values, int64_t* offsets);

#endif
