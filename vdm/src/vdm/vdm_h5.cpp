/* vdm_h5.cpp - the HDF5 access layer of a build without HDF5: every
 * operation is empty, so nothing here reads a file. */
#include "vdm_h5.h"

#include <stdlib.h>

// Null is the only result, and the end and error calls below both accept it.
vdm_H5* vdm_H5Begin(void)
{
    return nullptr;
}

void vdm_H5End(vdm_H5* p)
{
    // Uses free, which ignores null; a non-null object would have to come from malloc.
    free(p);
}

int vdm_H5Error(vdm_H5* p)
{
    // No object reads as no error. Reading also clears the code, so a second call returns 0.
    if (!p)
        return 0;
    int e = p->ierr;
    p->ierr = 0;
    return e;
}

// Outputs of this and the following operations keep whatever the caller had in them, so they must
// be initialised before the call.
void vdm_H5Open(vdm_H5*, const char*, int64_t*) {}
void vdm_H5GroupOpen(vdm_H5*, const char*, int*) {}
void vdm_H5GroupClose(vdm_H5*) {}
void vdm_H5IterBegin(vdm_H5*, int*) {}
void vdm_H5IterNext(vdm_H5*, int, int*, char*) {}
void vdm_H5IterEnd(vdm_H5*, int) {}
void vdm_H5DatasetInfo(vdm_H5*, const char*, int*, int*) {}
void vdm_H5MemberName(vdm_H5*, const char*, int, char*) {}
void vdm_H5MemberDim(vdm_H5*, const char*, int, int*) {}
void vdm_H5DatasetOpen(vdm_H5*, const char*, int) {}
void vdm_H5RowNext(vdm_H5*, int*) {}
void vdm_H5GetInt(vdm_H5*, int, int*) {}
void vdm_H5GetInt2(vdm_H5*, int, int*, int*) {}
void vdm_H5GetReal(vdm_H5*, int, double*) {}
void vdm_H5GetReal2(vdm_H5*, int, double*, double*) {}
void vdm_H5GetReal3(vdm_H5*, int, double*, double*, double*) {}
void vdm_H5GetString(vdm_H5*, int, char*) {}
// No array is allocated, so the caller's pointer stays as it was.
void vdm_H5ReadInts(vdm_H5*, const char*, int, const char* const*, int64_t, int64_t, int64_t**,
                    int*)
{
}
void vdm_H5ReadReals(vdm_H5*, const char*, int, const char* const*, int64_t, int64_t, double**,
                     int*)
{
}
