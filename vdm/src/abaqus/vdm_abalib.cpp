/* vdm_abalib.cpp - the ABAQUS results reader: life cycle, the reader
 * operations, the output-database dispatch and the open scan of a results
 * file. Declaration and reading of the result datasets are in
 * vdm_abalibres.cpp.
 */
#include "vdm_abalib.h"

#include "vdm_abaelemtab.h"
#include "vdm_abalib_impl.h"
#include "vdm_abalibio.h"
#include "vdm_abaloc.h"

#include "vdm_connorder.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_globdef.h"
#include "vdm_library.h"
#include "vdm_meshdef.h"
#include "vdm_odb.h"
#include "vdm_plex.h"
#include "vdm_readutil.h"
#include "vdm_setdef.h"
#include "vis_connect.h"
#include "vis_gprop.h"
#include "vis_gridfun.h"
#include "vis_rprop.h"
#include "vis_state.h"
#include "vis_idtran.h"
#include "vis_shape.h"
#include "vsy_hashtable.h"
#include "vut_err.h"
#include "vut_mem.h"

#include <fenv.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <new>

namespace vdm_abalib_detail
{
Impl* impl(vdm_ABALib* p)
{
    return (Impl*)p->impl;
}

/* the output-database side: one table and one user count per process, as
   the database library itself is started once per process */
vdm_ABAOdbFuns odbFuns = vdm_odbFuns();
bool odbFilled = true;
int odbUsers = 0;
fenv_t odbEnv;

/* runs f under the floating-point environment the database library left,
   giving the caller's back afterwards */
template <class F> void underOdbEnv(F f)
{
    fenv_t mine;
    fegetenv(&mine);
    fesetenv(&odbEnv);
    f();
    fesetenv(&mine);
}

bool odbStart()
{
    if (!odbFilled)
        return false;
    if (odbUsers == 0)
    {
        fenv_t mine;
        fegetenv(&mine);
        if (odbFuns.initialize && odbFuns.initialize() != 0)
        {
            fesetenv(&mine);
            return false;
        }
        fegetenv(&odbEnv);
        fesetenv(&mine);
    }
    odbUsers++;
    return true;
}

void odbFinishIfUnused()
{
    if (odbUsers == 0 && odbFilled && odbFuns.finalize)
        odbFuns.finalize();
}

void report(vdm_ABALib* p, const char* op, int code, const char* fmt, ...)
{
    char text[1200];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    p->ierr = code;
    vut_reportError(op, code, text);
}

void endSet(void* set)
{
    vis_IdTranEnd((vis_IdTran*)set);
}

void clearSets(Impl* m)
{
    if (m->elemsets)
    {
        vsy_HashTableForEach(m->elemsets, endSet);
        vsy_HashTableEnd(m->elemsets);
    }
    if (m->nodesets)
    {
        vsy_HashTableForEach(m->nodesets, endSet);
        vsy_HashTableEnd(m->nodesets);
    }
    m->elemsets = vsy_HashTableBegin();
    m->nodesets = vsy_HashTableBegin();
    m->numeset = m->numnset = 0;
    m->elabel.clear();
    m->nlabel.clear();
    m->lastset = NULL;
}

void clearIds(Impl* m)
{
    if (m->nodeids)
        vis_IdTranEnd(m->nodeids);
    if (m->elemids)
        vis_IdTranEnd(m->elemids);
    m->nodeids = vis_IdTranBegin();
    m->elemids = vis_IdTranBegin();
}
} // namespace vdm_abalib_detail

using namespace vdm_abalib_detail;

void vdm_ABALibSetOdbFuns(const vdm_ABAOdbFuns* funs)
{
    if (funs)
    {
        odbFuns = *funs;
        odbFilled = true;
    }
    else
    {
        memset(&odbFuns, 0, sizeof odbFuns);
        odbFilled = false;
    }
}

void vdm_ABALibOdbUserDone(void)
{
    if (odbUsers > 0)
        odbUsers--;
}

vdm_ABALib* vdm_ABALibBegin(void)
{
    vdm_ABALib* p = (vdm_ABALib*)vut_mallocMem(sizeof(vdm_ABALib));
    if (!p)
    {
        vut_reportError("ABALib", SYS_ERROR_MEMORY, "Creation Failure");
        return NULL;
    }
    vdm_ABALibInit(p);
    return p;
}

void vdm_ABALibInit(vdm_ABALib* p)
{
    if (!p)
    {
        vut_reportError("ABALib", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    memset(p, 0, sizeof *p);
    p->status = 1;
    p->renum[0] = p->renum[1] = p->renum[2] = -1;
    p->laststate[0] = p->laststate[1] = -1;
    p->library = vdm_LibraryBegin();
    p->connect = vis_ConnectBegin();
    Impl* m = new (std::nothrow) Impl;
    p->impl = m;
    if (m)
    {
        m->gprop = vis_GPropBegin();
        m->order = vdm_ConnOrderBegin();
        clearIds(m);
        clearSets(m);
    }
}

void vdm_ABALibTerm(vdm_ABALib* p)
{
    if (!p)
        return;
    if (p->opentype)
        vdm_ABALibClose(p);
    vdm_ABALib_FreeFileData(p);
    if (p->library)
        vdm_LibraryEnd(p->library);
    p->library = NULL;
    if (p->connect && !p->mode2)
        vis_ConnectEnd(p->connect);
    p->connect = NULL;
    Impl* m = impl(p);
    if (m)
    {
        if (m->gprop)
            vis_GPropEnd(m->gprop);
        if (m->order)
            vdm_ConnOrderEnd(m->order);
        if (m->nodeids)
            vis_IdTranEnd(m->nodeids);
        if (m->elemids)
            vis_IdTranEnd(m->elemids);
        clearSets(m);
        vsy_HashTableEnd(m->elemsets);
        vsy_HashTableEnd(m->nodesets);
        delete m;
    }
    p->impl = NULL;
}

void vdm_ABALibEnd(vdm_ABALib* p)
{
    if (!p)
        return;
    vdm_ABALibTerm(p);
    vut_freeMem(p);
}

void vdm_ABALib_FreeFileData(vdm_ABALib* p)
{
    if (p->io)
        vdm_ABALibioEnd(p->io);
    p->io = NULL;
    Impl* m = impl(p);
    if (m)
    {
        m->rec = NULL;
        m->avg = Averaging();
        freeSectionTables(m);
        m->nodeAt.clear();
        m->elemAt.clear();
        m->nodeIdOf.clear();
        m->elemIdOf.clear();
        m->idTables = false;
    }
}

void vdm_ABALibDataFun(vdm_ABALib* p, vdm_DataFun* df)
{
    vdm_DataFunSetObj(df, p);
    vdm_DataFunSet(df, 14, (vdm_SlotFunc)vdm_ABALibError);
    vdm_DataFunSet(df, 2, (vdm_SlotFunc)vdm_ABALibSetConvention);
    vdm_DataFunSet(df, 1, (vdm_SlotFunc)vdm_ABALibSetMode);
    vdm_DataFunSet(df, 11, (vdm_SlotFunc)vdm_ABALibSetStatus);
    vdm_DataFunSet(df, 3, (vdm_SlotFunc)vdm_ABALibOpen);
    vdm_DataFunSet(df, 4, (vdm_SlotFunc)vdm_ABALibClose);
    vdm_DataFunSet(df, 5, NULL);
    vdm_DataFunSet(df, 6, (vdm_SlotFunc)vdm_ABALibGetNumEntities);
    vdm_DataFunSet(df, 7, (vdm_SlotFunc)vdm_ABALibGetLibrary);
    vdm_DataFunSet(df, 8, NULL);
    vdm_DataFunSet(df, 9, (vdm_SlotFunc)vdm_ABALibReadDataset);
    vdm_DataFunSet(df, 13, (vdm_SlotFunc)vdm_ABALibAppend);
    vdm_DataFunSet(df, 15, (vdm_SlotFunc)vdm_ABALibWriteModel);
    vdm_DataFunSet(df, 16, (vdm_SlotFunc)vdm_ABALibWriteState);
    vdm_DataFunSet(df, 17, (vdm_SlotFunc)vdm_ABALibSetIntParams);
    vdm_DataFunSet(df, 19, (vdm_SlotFunc)vdm_ABALibGetConnect);
    vdm_DataFunSet(df, 20, (vdm_SlotFunc)vdm_ABALibLibDataset);
    vdm_DataFunSet(df, 21, NULL);
    vdm_DataFunSet(df, 22, NULL);
    vdm_DataFunSet(df, 23, (vdm_SlotFunc)vdm_ABALibAttValue);
    vdm_DataFunSet(df, 24, (vdm_SlotFunc)vdm_ABALibNumDataset);
    vdm_DataFunSet(df, 25, (vdm_SlotFunc)vdm_ABALibNumAttribute);
    vdm_DataFunSet(df, 26, (vdm_SlotFunc)vdm_ABALibInqDataset);
    vdm_DataFunSet(df, 28, (vdm_SlotFunc)vdm_ABALibGetInteger);
    vdm_DataFunSet(df, 29, (vdm_SlotFunc)vdm_ABALibGetString);
    vdm_DataFunSet(df, 30, (vdm_SlotFunc)vdm_ABALibZeroQuery);
    vdm_DataFunSet(df, 33, (vdm_SlotFunc)vdm_ABALibReadDatasetCols);
}

int vdm_ABALibError(vdm_ABALib* p)
{
    int e = p->ierr;
    p->ierr = 0;
    return e;
}

void vdm_ABALibSetConvention(vdm_ABALib* p, int flags)
{
    p->convention = flags;
}

void vdm_ABALibSetMode(vdm_ABALib* p, int mode, int value)
{
    if (mode == 1)
        p->mode1 = value;
    else if (mode == 2)
        p->mode2 = value;
    else if (mode == 3)
        p->mode3 = value;
    else
        report(p, "vdm_ABALibSetMode", SYS_ERROR_ENUM, "mode= %d", mode);
}

void vdm_ABALibSetStatus(vdm_ABALib* p, int status)
{
    if (p->opentype)
        report(p, "vdm_ABALibSetStatus", SYS_ERROR_OPERATION, "status= %d", status);
    else
        p->status = status;
}

void vdm_ABALibSetIntParams(vdm_ABALib* p, int p1, int p2, int p3, int p4)
{
    p->params[0] = p1;
    p->params[1] = p2;
    p->params[2] = p3;
    p->params[3] = p4;
}

void vdm_ABALibGetNumEntities(vdm_ABALib* p, int type, int* n)
{
    if (type == 1)
        *n = p->numnode;
    else if (type == 4)
        *n = p->numelem;
    else if (type == 2 || type == 3)
        *n = 0;
    else
        report(p, "vdm_ABALibGetNumEntities", SYS_ERROR_ENUM, "entitytype= %d", type);
}

void vdm_ABALibGetLibrary(vdm_ABALib* p, vdm_Library** library)
{
    *library = p->library;
}

void vdm_ABALibGetConnect(vdm_ABALib* p, vis_Connect** connect)
{
    *connect = p->connect;
}

void vdm_ABALibLibDataset(vdm_ABALib* p, int oper, int idst)
{
    (void)p;
    (void)oper;
    (void)idst;
}

void vdm_ABALibAttValue(vdm_ABALib* p, int idst, int iatt, void* value)
{
    vdm_LibraryAttValue(p->library, idst, iatt, value);
}

void vdm_ABALibNumDataset(vdm_ABALib* p, int* n)
{
    vdm_LibraryNumDataset(p->library, n);
}

void vdm_ABALibNumAttribute(vdm_ABALib* p, int idst, int* n)
{
    vdm_LibraryNumAttribute(p->library, idst, n);
}

void vdm_ABALibInqDataset(vdm_ABALib* p, int idst, char* name, int64_t* lrec, int* nrow,
                          int* ncol, int* type)
{
    vdm_LibraryInqDataset(p->library, idst, name, lrec, nrow, ncol, type);
}

void vdm_ABALibInqAttribute(vdm_ABALib* p, int idst, int iatt, char* name, int* len, int* type)
{
    vdm_LibraryInqAttribute(p->library, idst, iatt, name, len, type);
}

void vdm_ABALibGetInteger(vdm_ABALib* p, int type, int* value)
{
    if (type == 1)
        *value = p->phase;
    else if (type == -1)
        *value = p->upgrade;
    else
        report(p, "vdm_ABALibGetInteger", SYS_ERROR_ENUM, "type= %d", type);
}

void vdm_ABALibGetString(vdm_ABALib* p, int type, char* text)
{
    if (type == 2)
        memcpy(text, p->progtext, strnlen(p->progtext, 255) + 1);
    else
        report(p, "vdm_ABALibGetString", SYS_ERROR_ENUM, "type= %d", type);
}

void vdm_ABALibZeroQuery(vdm_ABALib* p, int a, int b, int* value)
{
    (void)p;
    (void)a;
    (void)b;
    *value = 0;
}

void vdm_ABALibSetFunction(vdm_ABALib* p, int functype, vdm_ABALibProgress func, void* data)
{
    if (functype != 2)
    {
        report(p, "vdm_ABALibSetFunction", SYS_ERROR_ENUM, "functype= %d", functype);
        return;
    }
    vdm_ABALibSetInterrupt(p, func, data);
}

void vdm_ABALibSetInterrupt(vdm_ABALib* p, vdm_ABALibProgress func, void* data)
{
    p->progress = func;
    p->progressdata = data;
}

void vdm_ABALibAbort(vdm_ABALib* p)
{
    p->interrupt = 1;
}

void vdm_ABALibOpen(vdm_ABALib* p, int domain, const char* path, int type)
{
    const char* op = "vdm_ABALibOpen";
    if (domain > 0)
    {
        report(p, op, SYS_ERROR_OPERATION, "Multiple domains not supported");
        return;
    }
    if (p->opentype)
    {
        report(p, op, SYS_ERROR_OPERATION, "Library already open");
        return;
    }
    Impl* m = impl(p);
    if (!path || !m || !p->library || !p->connect)
    {
        report(p, op, SYS_ERROR_FILE, "filename= %s", path ? path : "");
        return;
    }
    if (type != VDM_ABALIB_FIL && type != VDM_ABALIB_ODB)
    {
        report(p, op, SYS_ERROR_ENUM, "type= %d", type);
        return;
    }
    if (type == VDM_ABALIB_FIL && p->status != 1)
    {
        report(p, op, SYS_ERROR_ENUM, "Write not supported, type= %d", type);
        return;
    }
    p->phase = 1;
    vdm_LibraryDef(p->library, path, type);
    snprintf(p->path, sizeof p->path, "%s", path);
    if (type == VDM_ABALIB_ODB)
    {
        p->opentype = VDM_ABALIB_ODB;
        p->laststate[0] = p->laststate[1] = -1;
        p->laststate[2] = 0;
        vdm_ConnOrderDef(m->order, VDM_ABALIB_ODB);
        if (!odbStart())
        {
            /* no output-database side here: nothing can read the file */
            p->opentype = 0;
            report(p, op, SYS_ERROR_FILE, "filename= %s", path);
            return;
        }
        p->ierr = 0;
        underOdbEnv([&] { odbFuns.open(p, path, p->status); });
        if (p->ierr != 0 && p->status != 2)
        {
            p->opentype = 0;
            odbFinishIfUnused();
        }
        return;
    }
    p->io = vdm_ABALibioBegin();
    int err = SYS_ERROR_MEMORY;
    if (p->io)
    {
        vdm_ABALibioSetMode(p->io, p->status);
        vdm_ABALibioOpen(p->io, path, &err);
    }
    if (err)
    {
        vdm_ABALib_FreeFileData(p);
        report(p, op, err, "filename= %s", path);
        return;
    }
    p->opentype = VDM_ABALIB_FIL;
    p->laststate[0] = p->laststate[1] = -1;
    p->laststate[2] = 0;
    vdm_ABALib_OpenFIL(p);
    p->interrupt = 0;
}

void vdm_ABALibClose(vdm_ABALib* p)
{
    if (!p->opentype)
    {
        report(p, "vdm_ABALibClose", SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    vdm_LibraryFreeObjects(p->library, vdm_ABALocFree);
    p->numdataset = 0;
    if (p->opentype == VDM_ABALIB_FIL)
    {
        if (p->io)
            vdm_ABALibioClose(p->io);
        p->laststate[0] = p->laststate[1] = -1;
    }
    else if (odbFilled && odbFuns.close)
    {
        underOdbEnv([&] { odbFuns.close(p); });
        odbFinishIfUnused();
    }
    vdm_ABALib_FreeFileData(p);
    if (p->plex)
        vdm_PlexEnd(p->plex);
    p->plex = NULL;
    p->firstappended = 0;
    /* the datasets go with the file; a later open declares its own */
    vdm_LibraryEnd(p->library);
    p->library = vdm_LibraryBegin();
    p->opentype = 0;
}

void vdm_ABALibAppend(vdm_ABALib* p, const char* path, int type)
{
    if (!p->opentype)
    {
        report(p, "vdm_ABALibAppend", SYS_ERROR_OPERATION, "Library not open");
        return;
    }
    int err = vdm_PlexChainAppend(&p->plex, &p->firstappended, p->library, p->connect, p->mode1,
                                  p->convention, p->params, NULL, 0, path, type);
    if (err)
    {
        report(p, "vdm_ABALibAppend", err, "filename= %s", path ? path : "");
        return;
    }
    vdm_LibraryNumDataset(p->library, &p->numdataset);
}

namespace vdm_abalib_detail
{
void readFront(vdm_ABALib* p, const char* op, int idst, int ncols, const int* cols, void* values,
               int64_t* offsets, int withcols)
{
    int n = 0;
    vdm_LibraryNumDataset(p->library, &n);
    if (idst < 0 || idst >= n)
    {
        report(p, op, SYS_ERROR_VALUE, "idst= %d", idst);
        return;
    }
    if (p->plex && idst >= p->firstappended)
    {
        int err = 0;
        vdm_PlexChainRead(p->plex, p->firstappended, idst, ncols, cols, values, offsets,
                          withcols, &err);
        if (err)
            report(p, op, err, "idst= %d", idst);
        return;
    }
    if (p->opentype == VDM_ABALIB_FIL)
        vdm_ABALib_ReadFIL(p, idst, withcols ? ncols : 0, withcols ? cols : NULL, values,
                           withcols ? offsets : NULL);
    else if (p->opentype == VDM_ABALIB_ODB && odbFilled && odbFuns.read)
        underOdbEnv([&] { odbFuns.read(p, idst, ncols, cols, values, offsets); });
}
} // namespace vdm_abalib_detail

void vdm_ABALibReadDataset(vdm_ABALib* p, int idst, void* values)
{
    readFront(p, "vdm_ABALibReadDataset", idst, 0, NULL, values, NULL, 0);
}

void vdm_ABALibReadDatasetCols(vdm_ABALib* p, int idst, int ncols, const int* cols, void* values,
                               int64_t* offsets)
{
    if (offsets)
        offsets[0] = -2;
    readFront(p, "vdm_ABALibReadDatasetCols", idst, ncols, cols, values, offsets, 1);
}

void vdm_ABALibWriteState(vdm_ABALib* p, vis_RProp* rprop, vis_State* state)
{
    void* gridfun = NULL;
    if (state)
        vis_StateGetObject(state, VIS_GRIDFUN, &gridfun);
    if (!gridfun)
    {
        report(p, "vdm_ABALibWriteState", SYS_ERROR_NULLOBJECT, "GridFun object");
        return;
    }
    /* distinct (first, second) id pairs count the frames written */
    int id1 = 0, id2 = 0, id3 = 0;
    if (rprop)
        vis_RPropGetIds(rprop, &id1, &id2, &id3);
    if (p->laststate[0] == -1 && p->laststate[1] == -1)
    {
        p->laststate[0] = id1;
        p->laststate[1] = id2;
        p->laststate[2] = 1;
    }
    else if (id1 != p->laststate[0] || id2 != p->laststate[1])
    {
        p->laststate[0] = id1;
        p->laststate[1] = id2;
        p->laststate[2]++;
    }
    if (p->opentype == VDM_ABALIB_ODB && odbFilled && odbFuns.writeState)
        underOdbEnv([&] { odbFuns.writeState(p, rprop, state); });
}

void vdm_ABALibWriteModel(vdm_ABALib* p, vis_Model* model)
{
    if (p->opentype == VDM_ABALIB_ODB && odbFilled && odbFuns.writeModel)
        underOdbEnv([&] { odbFuns.writeModel(p, model); });
}

void vdm_ABALibUpgrade(vdm_ABALib* p, const char* oldpath, const char* newpath)
{
    if (!odbStart())
    {
        report(p, "vdm_ABALibUpgrade", SYS_ERROR_FILE, "filename= %s", oldpath ? oldpath : "");
        return;
    }
    if (odbFuns.upgrade)
        underOdbEnv([&] { odbFuns.upgrade(p, oldpath, newpath); });
    vdm_ABALibOdbUserDone();
    odbFinishIfUnused();
}
