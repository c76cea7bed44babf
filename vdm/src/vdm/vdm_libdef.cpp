/*
 * Adds datasets and attributes to a library and sets attribute values, on behalf of a caller that
 * passes its open flag and its own name for error reports. Each function clears ierr, checks the
 * flag and the indices, and only then changes anything. Operation errors found here are reported;
 * memory errors and codes taken from the dataset, attribute or library are only handed back in
 * ierr. Datasets and attributes are addressed by zero-based index, the dataset index being the one
 * returned when it was defined.
 */
#include "vdm_libdef.h"

#include "vdm_attribute.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vsy_list.h"
#include "vut_err.h"

#include <stdio.h>
#include <string.h>

namespace vdm_libdefimpl
{
// Sets the code and reports in one step. A format without a placeholder simply ignores value, as
// with the closed-file message.
bool refuse(const char* reporter, int* ierr, const char* fmt, int value)
{
    char text[1024];
    snprintf(text, sizeof(text), fmt, value);
    *ierr = SYS_ERROR_OPERATION;
    vut_reportError(reporter, SYS_ERROR_OPERATION, text);
    return true;
}

/* Dataset idst, NULL for an index outside the library or a hole. */
vdm_Dataset* dataset(vdm_Library* lib, int idst)
{
    if (idst < 0 || idst >= lib->numdataset || !lib->list)
        return NULL;
    // Stays NULL if the lookup finds nothing, which is how a hole is recognised.
    void* d = NULL;
    vsy_ListLookup(lib->list, idst, &d);
    return (vdm_Dataset*)d;
}
} // namespace vdm_libdefimpl

void vdm_Library_DefDataset(vdm_Library* lib, const char* name, int64_t lrec, int nrow,
                            int ncol, int type, int* idst, char* lastname, int open,
                            const char* reporter, int* ierr)
{
    *ierr = SYS_ERROR_NONE;
    if (!open)
    {
        vdm_libdefimpl::refuse(reporter, ierr, "File not open", 0);
        return;
    }
    vdm_Dataset* d = vdm_DatasetBegin();
    if (!d)
    {
        *ierr = SYS_ERROR_MEMORY;
        return;
    }
    vdm_DatasetDef(d, name, lrec, nrow, ncol, type);
    // The definition is checked before the append, so a dataset with a bad definition never enters
    // the library.
    int e = vdm_DatasetError(d);
    if (e == 0)
    {
        vdm_LibraryAppendDataset(lib, d);
        e = vdm_LibraryError(lib);
    }
    if (e != 0)
    {
        /* a refused dataset is still ours */
        vdm_DatasetEnd(d);
        *ierr = e;
        return;
    }
    // A dataset of type 0 gets a nested library with the parent's path and type. If that library
    // can't be created, the dataset stays without one and ierr remains clear.
    if (type == 0)
    {
        vdm_Library* sub = vdm_LibraryBegin();
        if (sub)
        {
            char path[VDM_LIBRARY_PATHMAX];
            int libtype = 0;
            vdm_LibraryInq(lib, path, &libtype);
            vdm_LibraryDef(sub, path, libtype);
            vdm_DatasetSetObject(d, sub);
        }
    }
    *idst = lib->numdataset - 1;
    // The name is read back from the dataset rather than copied from the argument; pass null if it
    // is not wanted.
    if (lastname)
        vdm_DatasetGetName(d, lastname);
}

void vdm_Library_DefAttribute(vdm_Library* lib, int idst, const char* name, int length,
                              int type, int* iatt, int open, const char* reporter, int* ierr)
{
    *ierr = SYS_ERROR_NONE;
    if (!open)
    {
        vdm_libdefimpl::refuse(reporter, ierr, "File not open", 0);
        return;
    }
    vdm_Dataset* d = vdm_libdefimpl::dataset(lib, idst);
    if (!d)
    {
        vdm_libdefimpl::refuse(reporter, ierr, "Dataset= %d does not exist", idst);
        return;
    }
    vdm_Attribute* a = vdm_AttributeBegin();
    if (!a)
    {
        *ierr = SYS_ERROR_MEMORY;
        return;
    }
    vdm_AttributeDef(a, name, length, type);
    int e = vdm_AttributeError(a);
    if (e != 0)
    {
        // The attribute has not been added to the dataset yet, so it must be released here.
        vdm_AttributeEnd(a);
        *ierr = e;
        return;
    }
    // The count before the add is the new attribute's index: with two present, iatt becomes 2.
    // Swapping these two calls would return an index one too high.
    vdm_DatasetNumAttribute(d, iatt);
    vdm_DatasetAddAttribute(d, a);
}

// No length is passed with value, so it must match the length and type the attribute was defined
// with.
void vdm_Library_SetAttVal(vdm_Library* lib, int idst, int iatt, const void* value, int open,
                           const char* reporter, int* ierr)
{
    *ierr = SYS_ERROR_NONE;
    if (!open)
    {
        vdm_libdefimpl::refuse(reporter, ierr, "File not open", 0);
        return;
    }
    vdm_Dataset* d = vdm_libdefimpl::dataset(lib, idst);
    if (!d)
    {
        vdm_libdefimpl::refuse(reporter, ierr, "Dataset= %d does not exist", idst);
        return;
    }
    int num = 0;
    vdm_DatasetNumAttribute(d, &num);
    // Valid indices run from 0 to num - 1, so a dataset without attributes refuses every index.
    if (iatt < 0 || iatt >= num)
    {
        vdm_libdefimpl::refuse(reporter, ierr, "Attribute= %d does not exist", iatt);
        return;
    }
    vdm_Attribute* a = NULL;
    vdm_DatasetGetAttribute(d, iatt, &a);
    if (a)
        vdm_AttributeSetValue(a, value);
}
