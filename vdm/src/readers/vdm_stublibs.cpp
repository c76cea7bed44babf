/* vdm_stublibs.cpp - the STAR-CCM and PAM-CRASH reader libraries, which
 * report that their formats are not built in. */
#include "vdm_stublibs.h"

#include "vdm_datafun.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <string.h>

namespace vdm_stublibsimpl
{
// Both sets have static storage, so the pointer that Init hands to vdm_LibFrameInit stays valid
// for the whole run, however long a library object lives.
const unsigned starKeep[4] = {0x10, 0x2, 0x10000, 0};
const unsigned pamKeep[4] = {0x10, 0, 0, 0};

// Fills slot 15 of the PAM-CRASH table. It changes neither the model nor frame.ierr, so a caller
// that goes through the table finds its model just as it passed it in.
void nothingModel(void* obj, struct vis_Model* model, int variant)
{
    (void)obj;
    (void)model;
    (void)variant;
}
void nothingState(void* obj, struct vis_RProp* rprop, struct vis_State* state)
{
    (void)obj;
    (void)rprop;
    (void)state;
}
} // namespace vdm_stublibsimpl

/* ------------------------------------------------------------ STAR-CCM */

vdm_STARCCMLib* vdm_STARCCMLibBegin(void)
{
    // The result is not tested here because Init accepts null, reports the memory error and
    // returns. Begin then hands the null on, so its caller has to test for it.
    vdm_STARCCMLib* p = (vdm_STARCCMLib*)vut_mallocMem(sizeof(vdm_STARCCMLib));
    vdm_STARCCMLibInit(p);
    return p;
}

void vdm_STARCCMLibInit(vdm_STARCCMLib* p)
{
    if (!p)
    {
        vut_reportError("STARCCMLib", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    vdm_LibFrameInit(&p->frame, "vdm_STARCCMLib", VDM_LIBFRAME_STATUS_B,
                     vdm_stublibsimpl::starKeep, "Connect previous set");
}

void vdm_STARCCMLibTerm(vdm_STARCCMLib* p)
{
    (void)p;
}

// Accepts null and does nothing then. Otherwise p must come from Begin, because the struct itself
// is released along with its contents.
void vdm_STARCCMLibEnd(vdm_STARCCMLib* p)
{
    if (!p)
        return;
    vdm_STARCCMLibTerm(p);
    vut_freeMem(p);
}

int vdm_STARCCMLibError(vdm_STARCCMLib* p)
{
    // p is passed where other calls pass &p->frame. frame is the first member, so both are the
    // same address; a new member belongs after frame, not before it.
    return vdm_LibFrame_Error(p);
}

void vdm_STARCCMLibOpen(vdm_STARCCMLib* p, int domain, const char* path, int libtype)
{
    (void)domain;
    (void)path;
    (void)libtype;
    // The code stays in frame.ierr after the report, so a failed Open leaves its mark on the
    // object too. frame.open is not touched, and Append's test therefore still sees its earlier
    // value.
    p->frame.ierr = SYS_ERROR_FILE;
    vut_reportError("vdm_STARCCMLibOpen", SYS_ERROR_FILE, "ZID_LIBAPI_STARCCM support not compiled");
}

void vdm_STARCCMLibClose(vdm_STARCCMLib* p)
{
    vdm_LibFrame_Close(p);
}

void vdm_STARCCMLibAppend(vdm_STARCCMLib* p, const char* path, int libtype)
{
    (void)path;
    (void)libtype;
    // Only a library that is not open gets an error; with the flag set the call returns and leaves
    // frame.ierr alone.
    if (!p->frame.open)
    {
        p->frame.ierr = SYS_ERROR_OPERATION;
        vut_reportError("vdm_STARCCMLibAppend", SYS_ERROR_OPERATION, "Library not open");
    }
}

void vdm_STARCCMLibReadDataset(vdm_STARCCMLib* p, int idst, void* data)
{
    vdm_LibFrameReadSplit(&p->frame, "ReadDataset", idst, 0, NULL, data, NULL, 0);
}

void vdm_STARCCMLibSetFunction(vdm_STARCCMLib* p, int functype, vdm_LibFrameProgress func,
                               void* data)
{
    vdm_LibFrameSetFunction(&p->frame, functype, func, data);
}

void vdm_STARCCMLibSetCallback(vdm_STARCCMLib* p, vdm_LibFrameProgress func, void* data)
{
    vdm_LibFrameSetFunction(&p->frame, 2, func, data);
}

void vdm_STARCCMLibAbort(vdm_STARCCMLib* p)
{
    // Raises a flag and returns at once; nothing is stopped or released here.
    p->frame.abort = 1;
}

void vdm_STARCCMLibInqAttribute(vdm_STARCCMLib* p, int idst, int iatt, char* name, int* len,
                                int* type)
{
    vdm_LibFrame_InqAttribute(p, idst, iatt, name, len, type);
}

void vdm_STARCCMLibDataFun(vdm_STARCCMLib* p, vdm_DataFun* df)
{
    // The general fill comes first, so that the library's own entries set below are the ones that
    // stand. vdm_SlotFunc hides the real parameter lists, so a changed signature here gets no
    // compile error at the place that calls the slot.
    vdm_LibFrameDataFun(p, df);
    vdm_DataFunSet(df, 3, (vdm_SlotFunc)vdm_STARCCMLibOpen);
    vdm_DataFunSet(df, 4, (vdm_SlotFunc)vdm_STARCCMLibClose);
    vdm_DataFunSet(df, 9, (vdm_SlotFunc)vdm_STARCCMLibReadDataset);
    vdm_DataFunSet(df, 13, (vdm_SlotFunc)vdm_STARCCMLibAppend);
}

/* ------------------------------------------------------------ PAM-CRASH */

vdm_PAMLib* vdm_PAMLibBegin(void)
{
    vdm_PAMLib* p = (vdm_PAMLib*)vut_mallocMem(sizeof(vdm_PAMLib));
    vdm_PAMLibInit(p);
    return p;
}

void vdm_PAMLibInit(vdm_PAMLib* p)
{
    if (!p)
    {
        vut_reportError("PAMLib", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    vdm_LibFrameInit(&p->frame, "vdm_PAMLib", VDM_LIBFRAME_STATUS_B, vdm_stublibsimpl::pamKeep,
                     NULL);
}

void vdm_PAMLibTerm(vdm_PAMLib* p)
{
    // p must not be null, which End checks before it calls. An open library is closed first, while
    // its frame is still whole, and the chain is closed after that.
    if (p->frame.open)
        vdm_LibFrame_Close(p);
    vdm_LibFrameCloseChain(&p->frame);
}

void vdm_PAMLibEnd(vdm_PAMLib* p)
{
    if (!p)
        return;
    vdm_PAMLibTerm(p);
    vut_freeMem(p);
}

int vdm_PAMLibError(vdm_PAMLib* p)
{
    return vdm_LibFrame_Error(p);
}

void vdm_PAMLibOpen(vdm_PAMLib* p, int domain, const char* path, int libtype)
{
    (void)path;
    // When the check refuses, the call ends without the "not compiled" report below. When it
    // passes, Open still fails, with SYS_ERROR_FILE.
    if (!vdm_LibFrameOpenCheck(&p->frame, domain))
        return;
    p->frame.ierr = SYS_ERROR_FILE;
    // Only 39 picks the HDF5 text; 15 and every other libtype get the PAMDSY one.
    vut_reportError("vdm_PAMLibOpen", SYS_ERROR_FILE,
                    libtype == 39 ? "ZID_LIBAPI_HDF5 support not compiled"
                                  : "ZID_LIBAPI_PAMDSY support not compiled");
}

void vdm_PAMLibClose(vdm_PAMLib* p)
{
    vdm_LibFrame_Close(p);
}

void vdm_PAMLibAppend(vdm_PAMLib* p, const char* path, int libtype)
{
    vdm_LibFrame_Append(p, path, libtype);
}

void vdm_PAMLibReadDataset(vdm_PAMLib* p, int idst, void* data)
{
    vdm_LibFrameReadSplit(&p->frame, "ReadDataset", idst, 0, NULL, data, NULL, 0);
}

void vdm_PAMLibReadDatasetCols(vdm_PAMLib* p, int idst, int count, const int* list, void* values,
                               int64_t* position)
{
    // Same routine as ReadDataset, which passes count 0, no list, no position and a final 0. The
    // final 1 marks the call that carries a column list and a position.
    vdm_LibFrameReadSplit(&p->frame, "ReadDataset", idst, count, list, values, position, 1);
}

void vdm_PAMLibSetFunction(vdm_PAMLib* p, int functype, vdm_LibFrameProgress func, void* data)
{
    vdm_LibFrameSetFunction(&p->frame, functype, func, data);
}

void vdm_PAMLibSetCallback(vdm_PAMLib* p, vdm_LibFrameProgress func, void* data)
{
    vdm_LibFrameSetFunction(&p->frame, 2, func, data);
}

void vdm_PAMLibAbort(vdm_PAMLib* p)
{
    p->frame.abort = 1;
}

void vdm_PAMLibInqAttribute(vdm_PAMLib* p, int idst, int iatt, char* name, int* len, int* type)
{
    vdm_LibFrame_InqAttribute(p, idst, iatt, name, len, type);
}

void vdm_PAMLibDataFun(vdm_PAMLib* p, vdm_DataFun* df)
{
    vdm_LibFrameDataFun(p, df);
    vdm_DataFunSet(df, 3, (vdm_SlotFunc)vdm_PAMLibOpen);
    vdm_DataFunSet(df, 4, (vdm_SlotFunc)vdm_PAMLibClose);
    vdm_DataFunSet(df, 9, (vdm_SlotFunc)vdm_PAMLibReadDataset);
    vdm_DataFunSet(df, 13, (vdm_SlotFunc)vdm_PAMLibAppend);
    vdm_DataFunSet(df, 15, (vdm_SlotFunc)vdm_stublibsimpl::nothingModel);
    vdm_DataFunSet(df, 16, (vdm_SlotFunc)vdm_stublibsimpl::nothingState);
    // Clears the slot, whatever the general fill left in it, so users of the table have to test
    // slot 18 before calling it.
    vdm_DataFunSet(df, 18, NULL);
    vdm_DataFunSet(df, 33, (vdm_SlotFunc)vdm_PAMLibReadDatasetCols);
}
