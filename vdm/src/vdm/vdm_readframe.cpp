/* vdm_readframe.cpp - the frame of the structural-results readers. */
#include "vdm_readframe.h"

#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_plex.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

namespace vdm_readframeimpl
{
// The pointer is taken as the frame itself, with no offset, so a reader that embeds a frame must
// hold it as its very first member.
vdm_ReadFrame* frameOf(void* obj)
{
    return (vdm_ReadFrame*)obj;
}

/* the library the forwarding operations answer for */
vdm_ReadFrame* cur(void* obj)
{
    // The answer is the frame's selected library, or the frame itself when none is selected. It is
    // one step only: the selected frame's own selection is not followed.
    vdm_ReadFrame* f = frameOf(obj);
    return f->current ? f->current : f;
}

// Turns position k in the sub-library list into that sub-library's frame, by way of the dataset
// that holds it. NULL comes back for a bad k, a dataset index outside the library, or a dataset
// without a library object, so callers test the result before using it.
vdm_ReadFrame* sublib(vdm_ReadFrame* f, int k)
{
    vdm_Dataset* d = NULL;
    if (!f->library || k < 0 || k >= f->numsublib)
        return NULL;
    int n = 0;
    vdm_LibraryNumDataset(f->library, &n);
    int idst = f->sublibidst[k];
    if (idst < 0 || idst >= n)
        return NULL;
    vdm_LibraryGetDataset(f->library, idst, &d);
    void* obj = NULL;
    if (d)
        vdm_DatasetGetLibObject(d, &obj);
    return (vdm_ReadFrame*)obj;
}

// Gives the direct sub-libraries this frame's selection, so that a query made through any of them
// answers for the same library. It goes one level down and no further.
void copyCurrent(vdm_ReadFrame* f)
{
    for (int k = 0; k < f->numsublib; k++)
    {
        vdm_ReadFrame* s = sublib(f, k);
        if (s)
            s->current = f->current;
    }
}

// The count comes from the library itself when the frame asks for that, and otherwise from
// numdataset, which is refreshed on append and zeroed on close.
int datasetCount(vdm_ReadFrame* f)
{
    if (!f->countfromlibrary)
        return f->numdataset;
    int n = 0;
    if (f->library)
        vdm_LibraryNumDataset(f->library, &n);
    return n;
}

bool isLibraryDataset(vdm_ReadFrame* f, int idst)
{
    vdm_Dataset* d = NULL;
    if (!f->library)
        return false;
    vdm_LibraryGetDataset(f->library, idst, &d);
    // Type 0 marks a library dataset, so the start value must be something else: with -1, a
    // dataset that was not found counts as an ordinary one.
    int type = -1;
    if (d)
        vdm_DatasetType(d, &type);
    return type == 0;
}
} // namespace vdm_readframeimpl

using namespace vdm_readframeimpl;

// Must run before any sub-library is added, since the zeroing drops the list pointer without
// freeing it. The name is kept as a pointer and has to outlive the frame.
void vdm_ReadFrameInit(vdm_ReadFrame* f, const char* name, unsigned convbits, int statusrule)
{
    memset(f, 0, sizeof *f);
    f->status = 1;
    f->idbase[0] = f->idbase[1] = -1;
    // The frame starts out selecting itself. Because this is its own address, a frame copied
    // elsewhere would still select the old one.
    f->current = f;
    f->name = name;
    f->convbits = convbits;
    f->statusrule = statusrule;
}

// Reports an error under a name put together from the reader's name and the operation: "Abc" and
// "Close" give "vdm_AbcClose". The code stays in ierr until vdm_ReadFrame_Error fetches it; a
// later failure before then replaces it.
void vdm_ReadFrameFail(vdm_ReadFrame* f, const char* op, int code, const char* fmt, ...)
{
    char name[128], text[1024];
    snprintf(name, sizeof name, "vdm_%s%s", f->name ? f->name : "", op);
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    f->ierr = code;
    vut_reportError(name, code, text);
}

// Appends one dataset index by moving the list to a block one entry longer. When memory runs out
// it returns 0 and the old list is still whole. The index is not checked here but at each lookup
// in sublib.
int vdm_ReadFrameAddSubLib(vdm_ReadFrame* f, int idst)
{
    int* grown = (int*)vut_mallocMem(sizeof(int) * (size_t)(f->numsublib + 1));
    if (!grown)
        return 0;
    if (f->sublibidst)
    {
        memcpy(grown, f->sublibidst, sizeof(int) * (size_t)f->numsublib);
        vut_freeMem(f->sublibidst);
    }
    grown[f->numsublib++] = idst;
    f->sublibidst = grown;
    return 1;
}

// Frees the list of indices only, not the sub-library objects. The selection returns to the frame
// itself, so it no longer points at a sub-library. A second call does no harm.
void vdm_ReadFrameFreeSubLibs(vdm_ReadFrame* f)
{
    if (f->sublibidst)
        vut_freeMem(f->sublibidst);
    f->sublibidst = NULL;
    f->numsublib = 0;
    f->current = f;
}

// Fetching the code also clears it, through all nested sub-libraries. With an own code of 0 and
// sub-library codes 0, 5 and 7, the answer is 5 and the next call gives 0.
int vdm_ReadFrame_Error(void* obj)
{
    vdm_ReadFrame* f = frameOf(obj);
    int e = f->ierr;
    f->ierr = 0;
    /* every sub-library's code is cleared; the first tells when the
       reader's own is 0 */
    for (int k = 0; k < f->numsublib; k++)
    {
        vdm_ReadFrame* s = sublib(f, k);
        int se = s ? vdm_ReadFrame_Error(s) : 0;
        if (!e)
            e = se;
    }
    return e;
}

void vdm_ReadFrame_SetMode(void* obj, int type, int value)
{
    vdm_ReadFrame* f = frameOf(obj);
    if (type == 1)
        f->undefmode = value;
    else if (type == 2)
        f->connmode = value;
    else
        vdm_ReadFrameFail(f, "SetMode", SYS_ERROR_ENUM, "mode= %d", type);
    // An unknown type is passed down as well, so each sub-library records the same failure; one
    // call of vdm_ReadFrame_Error on this frame clears them together.
    for (int k = 0; k < f->numsublib; k++)
    {
        vdm_ReadFrame* s = sublib(f, k);
        if (s)
            vdm_ReadFrame_SetMode(s, type, value);
    }
}

void vdm_ReadFrame_SetConvention(void* obj, int flags)
{
    vdm_ReadFrame* f = frameOf(obj);
    f->conv = flags;
    // conv keeps the flags whole for appended files, while kept holds just the bits named at init:
    // flags 6 with convbits 4 leave kept at 4.
    f->kept = (int)((unsigned)flags & f->convbits);
}

// The status can change only while the library is closed. Status 1 is then accepted under every
// rule; for other values the rule decides between error code and acceptance. A refused call leaves
// the old status in place.
void vdm_ReadFrame_SetStatus(void* obj, int status)
{
    vdm_ReadFrame* f = frameOf(obj);
    if (f->type)
        vdm_ReadFrameFail(f, "SetStatus", SYS_ERROR_OPERATION, "status= %d", status);
    else if (status != 1 && f->statusrule == VDM_READFRAME_STATUS_ONE_OPERATION)
        vdm_ReadFrameFail(f, "SetStatus", SYS_ERROR_OPERATION, "status= %d", status);
    else if (status != 1 && f->statusrule == VDM_READFRAME_STATUS_ONE_VALUE)
        vdm_ReadFrameFail(f, "SetStatus", SYS_ERROR_VALUE, "status= %d", status);
    else
        f->status = status;
}

void vdm_ReadFrame_SetParams(void* obj, int p1, int p2, int p3, int p4)
{
    vdm_ReadFrame* f = frameOf(obj);
    f->iparam[0] = p1;
    f->iparam[1] = p2;
    f->iparam[2] = p3;
    f->iparam[3] = p4;
}

void vdm_ReadFrame_GetNumEntities(void* obj, int entitytype, int* number)
{
    // The numbers come from the selected library, but a failure is recorded on the frame that was
    // called, where the caller will ask for it. On failure the output is not written.
    vdm_ReadFrame* c = cur(obj);
    if (entitytype == 1)
        *number = c->numnp;
    else if (entitytype == 4)
        *number = c->numel;
    else
        vdm_ReadFrameFail(frameOf(obj), "GetNumEntities", SYS_ERROR_ENUM, "entitytype= %d",
                          entitytype);
}

void vdm_ReadFrame_GetLibrary(void* obj, vdm_Library** library)
{
    *library = cur(obj)->library;
}

void vdm_ReadFrame_GetConnect(void* obj, vis_Connect** connect)
{
    *connect = cur(obj)->connect;
}

void vdm_ReadFrame_NumDataset(void* obj, int* number)
{
    // Without a library the output stays as the caller left it, and no error is raised. The four
    // queries below behave the same way.
    vdm_Library* l = cur(obj)->library;
    if (l)
        vdm_LibraryNumDataset(l, number);
}

void vdm_ReadFrame_NumAttribute(void* obj, int idst, int* number)
{
    vdm_Library* l = cur(obj)->library;
    if (l)
        vdm_LibraryNumAttribute(l, idst, number);
}

void vdm_ReadFrame_AttValue(void* obj, int idst, int iatt, void* value)
{
    vdm_Library* l = cur(obj)->library;
    if (l)
        vdm_LibraryAttValue(l, idst, iatt, value);
}

void vdm_ReadFrame_InqDataset(void* obj, int idst, char* name, int64_t* lrec, int* nrow,
                              int* ncol, int* type)
{
    vdm_Library* l = cur(obj)->library;
    if (l)
        vdm_LibraryInqDataset(l, idst, name, lrec, nrow, ncol, type);
}

void vdm_ReadFrame_InqAttribute(void* obj, int idst, int iatt, char* name, int* length,
                                int* type)
{
    vdm_Library* l = cur(obj)->library;
    if (l)
        vdm_LibraryInqAttribute(l, idst, iatt, name, length, type);
}

void vdm_ReadFrame_GetInteger(void* obj, int type, int* values)
{
    vdm_ReadFrame* c = cur(obj);
    if (type == 1)
        values[0] = c->stage;
    else
        vdm_ReadFrameFail(frameOf(obj), "GetInteger", SYS_ERROR_ENUM, "type= %d", type);
}

void vdm_ReadFrame_GetString(void* obj, int type, char* string)
{
    vdm_ReadFrame* c = cur(obj);
    // The copy takes at most 255 characters and one byte more, so the caller's buffer needs room
    // for 256. A text "abc" copies 4 bytes.
    if (type == 2)
        memcpy(string, c->progtext, strnlen(c->progtext, 255) + 1);
    else
        vdm_ReadFrameFail(frameOf(obj), "GetString", SYS_ERROR_ENUM, "type= %d", type);
}

void vdm_ReadFrame_ZeroQuery(void* obj, int a, int b, int* value)
{
    (void)obj;
    (void)a;
    (void)b;
    *value = 0;
}

void vdm_ReadFrame_Nothing(void* obj, int oper, int idst)
{
    (void)obj;
    (void)oper;
    (void)idst;
}

void vdm_ReadFrame_SetFunction(void* obj, int functype, vdm_ReadFrameProgress func, void* data)
{
    vdm_ReadFrame* f = frameOf(obj);
    if (functype != 2)
    {
        vdm_ReadFrameFail(f, "SetFunction", SYS_ERROR_ENUM, "functype= %d", functype);
        return;
    }
    vdm_ReadFrame_SetProgress(obj, func, data);
}

// Function and data are stored as given and shared by all nested sub-libraries, so both must stay
// valid until replaced. The function is handed whichever frame made the step, which may be a
// sub-library.
void vdm_ReadFrame_SetProgress(void* obj, vdm_ReadFrameProgress func, void* data)
{
    vdm_ReadFrame* f = frameOf(obj);
    f->progfunc = func;
    f->progdata = data;
    for (int k = 0; k < f->numsublib; k++)
    {
        vdm_ReadFrame* s = sublib(f, k);
        if (s)
            vdm_ReadFrame_SetProgress(s, func, data);
    }
}

void vdm_ReadFrame_Abort(void* obj)
{
    vdm_ReadFrame* f = frameOf(obj);
    // The flag only asks for a stop. It takes effect at this frame's next
    // vdm_ReadFrameProgressStep, which also clears it.
    f->abortflag = 1;
    if (f->parent)
    {
        vdm_ReadFrame* top = f;
        while (top->parent)
            top = top->parent;
        f->current = top;
    }
}

// Moves the selection: 1 enters a library dataset, 2 goes up one level, 3 goes to the top. For 1,
// idst counts in this frame's own library, whatever is selected. A failed move leaves the
// selection unchanged.
void vdm_ReadFrame_LibDataset(void* obj, int oper, int idst)
{
    vdm_ReadFrame* f = frameOf(obj);
    if (oper == 1)
    {
        if (idst < 0 || idst >= f->numdataset)
        {
            vdm_ReadFrameFail(f, "LibDataset", SYS_ERROR_VALUE, "idst= %d", idst);
            return;
        }
        vdm_Dataset* d = NULL;
        vdm_LibraryGetDataset(f->library, idst, &d);
        void* lib = NULL;
        if (d && isLibraryDataset(f, idst))
            vdm_DatasetGetLibObject(d, &lib);
        if (!lib)
        {
            vdm_ReadFrameFail(f, "LibDataset", SYS_ERROR_OPERATION, "Dataset is not library");
            return;
        }
        f->current = (vdm_ReadFrame*)lib;
    }
    else if (oper == 2)
    {
        // Already at the top there is no parent, and going up quietly does nothing.
        if (!f->current || !f->current->parent)
            return;
        f->current = f->current->parent;
    }
    else if (oper == 3)
    {
        vdm_ReadFrame* top = f->current ? f->current : f;
        while (top->parent)
            top = top->parent;
        f->current = top;
    }
    else
    {
        vdm_ReadFrameFail(f, "LibDataset", SYS_ERROR_ENUM, "oper= %d", oper);
        return;
    }
    // Reached only after a successful move, so the sub-libraries follow the new selection.
    copyCurrent(f);
}

// Checks shared by every open. It returns 1 without setting f->type, so the reader has to set that
// itself; append and close refuse to work while it is 0.
int vdm_ReadFrameOpenFront(vdm_ReadFrame* f, int domain, int type, int owntype)
{
    if (domain > 0)
    {
        vdm_ReadFrameFail(f, "Open", SYS_ERROR_OPERATION, "Multiple domains not supported");
        return 0;
    }
    f->stage = 1;
    if (f->type)
    {
        vdm_ReadFrameFail(f, "Open", SYS_ERROR_OPERATION, "Library already open");
        return 0;
    }
    if (type != owntype)
    {
        vdm_ReadFrameFail(f, "Open", SYS_ERROR_ENUM, "type= %d", type);
        return 0;
    }
    return 1;
}

int vdm_ReadFrameCloseFront(vdm_ReadFrame* f)
{
    if (!f->type)
    {
        vdm_ReadFrameFail(f, "Close", SYS_ERROR_OPERATION, "Library not open");
        return 0;
    }
    if (f->plex)
        vdm_PlexEnd(f->plex);
    // The chain has ended, so the pointer and the start of the appended datasets are reset
    // together; a later open then begins with no chain.
    f->plex = NULL;
    f->firstappended = 0;
    f->numdataset = 0;
    f->type = 0;
    return 1;
}

// Returns -1 when the request was refused, 1 when the chain of appended files dealt with it, even
// with an error, and 0 when the reader must read the dataset itself. Data comes from the selected
// library, while errors go to f.
int vdm_ReadFrameReadFront(vdm_ReadFrame* f, const char* op, int idst, int count,
                           const int* list, void* values, int64_t* position, int cols)
{
    vdm_ReadFrame* c = f->current ? f->current : f;
    if (idst < 0 || idst >= datasetCount(c))
    {
        vdm_ReadFrameFail(f, op, SYS_ERROR_VALUE, "idst= %d", idst);
        return -1;
    }
    // Only a frame with sub-libraries or a parent is checked for library datasets; other frames
    // skip the lookup.
    if (c->numsublib > 0 || c->parent)
    {
        if (isLibraryDataset(c, idst))
        {
            vdm_ReadFrameFail(f, op, SYS_ERROR_OPERATION, "idst= %d is a library dataset", idst);
            return -1;
        }
    }
    // Preset before the chain is asked, so the caller finds -2 unless a later step writes a
    // position.
    if (cols && position)
        position[0] = -2;
    int e = 0;
    if (!vdm_PlexChainRead(c->plex, c->firstappended, idst, count, list, values, position, cols,
                           &e))
        return 0;
    if (e)
        vdm_ReadFrameFail(f, op, e, "idst= %d", idst);
    return 1;
}

void vdm_ReadFrameAppend(vdm_ReadFrame* f, const char* path, int type, int withparams,
                         int primary)
{
    if (!f->type)
    {
        vdm_ReadFrameFail(f, "Append", SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    if (!f->library)
        return;
    // The chain head and firstappended go in by address, since the first append has to set them up
    // in the frame.
    int e = vdm_PlexChainAppend(&f->plex, &f->firstappended, f->library, f->connect,
                                f->undefmode, f->conv, withparams ? f->iparam : NULL,
                                primary ? f : NULL, 0, path, type);
    if (e)
    {
        vdm_ReadFrameFail(f, "Append", e, "filename= %s", path ? path : "");
        return;
    }
    // Appending can add datasets, and the range checks on idst rely on this count.
    vdm_LibraryNumDataset(f->library, &f->numdataset);
}

// Returns 0 when the work should stop and 1 to go on. A NULL text keeps the previous one.
int vdm_ReadFrameProgressStep(vdm_ReadFrame* f, const char* text)
{
    if (text)
        snprintf(f->progtext, sizeof f->progtext, "%s", text);
    if (f->progfunc)
        f->progfunc(f, f->progdata);
    // Tested after the callback, so an abort called from inside it stops this very step. Clearing
    // the flag keeps the next run from stopping at once.
    if (f->abortflag)
    {
        f->abortflag = 0;
        return 0;
    }
    return 1;
}

// Slots 5, 8, 21 and 22 are emptied here, so a reader with functions for them must set them after
// this call. The casts hide the signatures: a changed parameter list in one of these functions is
// not caught by the compiler.
void vdm_ReadFrameDataFun(void* obj, vdm_DataFun* df)
{
    vdm_DataFunSetObj(df, obj);
    vdm_DataFunSet(df, 14, (vdm_SlotFunc)vdm_ReadFrame_Error);
    vdm_DataFunSet(df, 2, (vdm_SlotFunc)vdm_ReadFrame_SetConvention);
    vdm_DataFunSet(df, 1, (vdm_SlotFunc)vdm_ReadFrame_SetMode);
    vdm_DataFunSet(df, 11, (vdm_SlotFunc)vdm_ReadFrame_SetStatus);
    vdm_DataFunSet(df, 5, NULL);
    vdm_DataFunSet(df, 6, (vdm_SlotFunc)vdm_ReadFrame_GetNumEntities);
    vdm_DataFunSet(df, 7, (vdm_SlotFunc)vdm_ReadFrame_GetLibrary);
    vdm_DataFunSet(df, 8, NULL);
    vdm_DataFunSet(df, 17, (vdm_SlotFunc)vdm_ReadFrame_SetParams);
    vdm_DataFunSet(df, 19, (vdm_SlotFunc)vdm_ReadFrame_GetConnect);
    vdm_DataFunSet(df, 21, NULL);
    vdm_DataFunSet(df, 22, NULL);
    vdm_DataFunSet(df, 23, (vdm_SlotFunc)vdm_ReadFrame_AttValue);
    vdm_DataFunSet(df, 24, (vdm_SlotFunc)vdm_ReadFrame_NumDataset);
    vdm_DataFunSet(df, 25, (vdm_SlotFunc)vdm_ReadFrame_NumAttribute);
    vdm_DataFunSet(df, 26, (vdm_SlotFunc)vdm_ReadFrame_InqDataset);
    vdm_DataFunSet(df, 28, (vdm_SlotFunc)vdm_ReadFrame_GetInteger);
    vdm_DataFunSet(df, 29, (vdm_SlotFunc)vdm_ReadFrame_GetString);
    vdm_DataFunSet(df, 30, (vdm_SlotFunc)vdm_ReadFrame_ZeroQuery);
}
