/* vdm_stublibs.h - reader libraries whose file formats are not built in:
 * STAR-CCM (library type 29) and PAM-CRASH (15 Daisy files, 39 ERF files).
 * They fill a function table like every reader and answer each Open with
 * "support not compiled".
 */
#ifndef VDM_STUBLIBS_H
#define VDM_STUBLIBS_H

#include "vdm_libframe.h"

typedef struct vdm_STARCCMLib
{
    vdm_LibFrame frame;
} vdm_STARCCMLib;

typedef struct vdm_PAMLib
{
    vdm_LibFrame frame;
} vdm_PAMLib;

vdm_STARCCMLib* vdm_STARCCMLibBegin(void);
void vdm_STARCCMLibInit(vdm_STARCCMLib* p);
void vdm_STARCCMLibTerm(vdm_STARCCMLib* p);
void vdm_STARCCMLibEnd(vdm_STARCCMLib* p);
void vdm_STARCCMLibDataFun(vdm_STARCCMLib* p, struct vdm_DataFun* df);
int vdm_STARCCMLibError(vdm_STARCCMLib* p);
void vdm_STARCCMLibOpen(vdm_STARCCMLib* p, int domain, const char* path, int libtype);
void vdm_STARCCMLibClose(vdm_STARCCMLib* p);
void vdm_STARCCMLibAppend(vdm_STARCCMLib* p, const char* path, int libtype);
void vdm_STARCCMLibReadDataset(vdm_STARCCMLib* p, int idst, void* data);
void vdm_STARCCMLibSetFunction(vdm_STARCCMLib* p, int functype, vdm_LibFrameProgress func,
                               void* data);
/* the progress function and its data, stored without a type to check */
void vdm_STARCCMLibSetCallback(vdm_STARCCMLib* p, vdm_LibFrameProgress func, void* data);
void vdm_STARCCMLibAbort(vdm_STARCCMLib* p);
/* outside the function table; a stub holds no dataset to tell of */
void vdm_STARCCMLibInqAttribute(vdm_STARCCMLib* p, int idst, int iatt, char* name, int* len,
                                int* type);

vdm_PAMLib* vdm_PAMLibBegin(void);
void vdm_PAMLibInit(vdm_PAMLib* p);
void vdm_PAMLibTerm(vdm_PAMLib* p);
void vdm_PAMLibEnd(vdm_PAMLib* p);
void vdm_PAMLibDataFun(vdm_PAMLib* p, struct vdm_DataFun* df);
int vdm_PAMLibError(vdm_PAMLib* p);
void vdm_PAMLibOpen(vdm_PAMLib* p, int domain, const char* path, int libtype);
void vdm_PAMLibClose(vdm_PAMLib* p);
void vdm_PAMLibAppend(vdm_PAMLib* p, const char* path, int libtype);
void vdm_PAMLibReadDataset(vdm_PAMLib* p, int idst, void* data);
void vdm_PAMLibReadDatasetCols(vdm_PAMLib* p, int idst, int count, const int* list, void* values,
                               int64_t* position);
void vdm_PAMLibSetFunction(vdm_PAMLib* p, int functype, vdm_LibFrameProgress func, void* data);
void vdm_PAMLibSetCallback(vdm_PAMLib* p, vdm_LibFrameProgress func, void* data);
void vdm_PAMLibAbort(vdm_PAMLib* p);
void vdm_PAMLibInqAttribute(vdm_PAMLib* p, int idst, int iatt, char* name, int* len, int* type);

#endif
