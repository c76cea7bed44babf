/* vdm_h5.cpp - the HDF5 access layer as the kit carries it: every operation
 * is empty and weak, so nothing here reads a file, and a build with HDF5
 * replaces them at link time without compiling this file differently. */
#include "vdm_h5.h"

#include <stdlib.h>

// A weak definition gives way to an ordinary one of the same name at link time, without a
// duplicate symbol error.
#define VDM_H5_WEAK __attribute__((weak))

VDM_H5_WEAK int vdm_H5Available(void)
{
    return 0;
}

// The null result is what callers hold as their handle, so the functions below must accept a null
// p.
VDM_H5_WEAK vdm_H5* vdm_H5Begin(void)
{
    return nullptr;
}

// free ignores null, so ending the handle that vdm_H5Begin returned here does nothing.
VDM_H5_WEAK void vdm_H5End(vdm_H5* p)
{
    free(p);
}

VDM_H5_WEAK int vdm_H5Error(vdm_H5* p)
{
    // Without this test the null handle from vdm_H5Begin would be dereferenced; it reads as no
    // error.
    if (!p)
        return 0;
    int e = p->ierr;
    p->ierr = 0;
    return e;
}

// From here on the outputs keep whatever the caller put in them, so a flag, count or row number
// must be initialised before the call if it is tested afterwards.
VDM_H5_WEAK void vdm_H5Open(vdm_H5*, const char*, int64_t*) {}
VDM_H5_WEAK void vdm_H5GroupOpen(vdm_H5*, const char*, int*) {}
VDM_H5_WEAK void vdm_H5GroupClose(vdm_H5*) {}
VDM_H5_WEAK void vdm_H5IterBegin(vdm_H5*, int*) {}
VDM_H5_WEAK void vdm_H5IterNext(vdm_H5*, int, int*, char*) {}
VDM_H5_WEAK void vdm_H5IterEnd(vdm_H5*, int) {}
VDM_H5_WEAK void vdm_H5DatasetInfo(vdm_H5*, const char*, int*, int*) {}
VDM_H5_WEAK void vdm_H5MemberName(vdm_H5*, const char*, int, char*) {}
VDM_H5_WEAK void vdm_H5MemberDim(vdm_H5*, const char*, int, int*) {}
VDM_H5_WEAK void vdm_H5DatasetOpen(vdm_H5*, const char*, int) {}
VDM_H5_WEAK void vdm_H5RowNext(vdm_H5*, int*) {}
VDM_H5_WEAK void vdm_H5GetInt(vdm_H5*, int, int*) {}
VDM_H5_WEAK void vdm_H5GetInt2(vdm_H5*, int, int*, int*) {}
VDM_H5_WEAK void vdm_H5GetReal(vdm_H5*, int, double*) {}
VDM_H5_WEAK void vdm_H5GetReal2(vdm_H5*, int, double*, double*) {}
VDM_H5_WEAK void vdm_H5GetReal3(vdm_H5*, int, double*, double*, double*) {}
VDM_H5_WEAK void vdm_H5GetString(vdm_H5*, int, char*) {}
VDM_H5_WEAK void vdm_H5GetInts(vdm_H5*, int, int, int*, int*) {}
VDM_H5_WEAK void vdm_H5GetReals(vdm_H5*, int, int, double*, int*) {}
// No array is allocated, and the caller's pointer stays as it was.
VDM_H5_WEAK void vdm_H5ReadInts(vdm_H5*, const char*, int, const char* const*, int64_t, int64_t,
                                int64_t**, int*)
{
}
VDM_H5_WEAK void vdm_H5ReadReals(vdm_H5*, const char*, int, const char* const*, int64_t, int64_t,
                                 double**, int*)
{
}

VDM_H5_WEAK void vdm_NASLib_OpenH5(vdm_NASLib*, const char*) {}

VDM_H5_WEAK void vdm_NASLib_CloseH5(vdm_NASLib*) {}

VDM_H5_WEAK void vdm_NASLib_ReadDatasetH5(vdm_NASLib*, int, void*) {}
VDM_H5_WEAK int vdm_NASLib_ReadDatasetColsH5(vdm_NASLib*, int, int, const int*, void*, int64_t*)
{
    // Zero is the answer for a dataset that cannot be split by entity; values and offsets are left
    // unwritten and must not be read.
    return 0;
}
