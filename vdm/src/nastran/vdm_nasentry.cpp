/* vdm_nasentry.cpp - the entry points of the NASTRAN OUTPUT2 reader. */
#include "vdm_nasentry.h"

#include <stdlib.h>
#include <string.h>

#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_describe.h"
#include "vdm_library.h"
#include "vdm_naslib.h"
#include "vdm_naslib_impl.h"
#include "vdm_nasop2write.h"
#include "vdm_nasop2xform.h"
#include "vis_connect.h"
#include "vis_shape.h"
#include "vut_err.h"

#include <stdio.h>

void vdm_NASLibInit(vdm_NASLib* p)
{
    if (!p)
    {
        vut_reportError("NASLib", SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    memset(p, 0, sizeof *p);
    p->status = 1;
}

vdm_NASLib* vdm_NASLibBegin(void)
{
    /* Init reports storage that could not be had; End frees with free() */
    vdm_NASLib* p = (vdm_NASLib*)malloc(sizeof(vdm_NASLib));
    vdm_NASLibInit(p);
    return p;
}

void vdm_NASLibTerm(vdm_NASLib* p)
{
    if (p->libtype || p->writer)
        vdm_NASLibClose(p);
    vdm_NASLibInit(p);
}

namespace vdm_nasentry_detail
{
/* the operation of a slot as the reader's function table holds it */
vdm_SlotFunc slotOf(int slot)
{
    struct Table
    {
        vdm_DataFun* df;
        Table() : df(vdm_DataFunBegin()) { vdm_NASLibDataFun(nullptr, df); }
        ~Table() { vdm_DataFunEnd(df); }
    };
    static Table t;
    vdm_SlotFunc f = nullptr;
    vdm_DataFunGet(t.df, slot, &f);
    return f;
}

vdm_NASLib* alloc()
{
    return (vdm_NASLib*)malloc(sizeof(vdm_NASLib));
}
void release(vdm_NASLib* p)
{
    free(p);
}
void noOp(vdm_NASLib* p, int a, int b, int* value)
{
    ((vdm_Query30Func)slotOf(30))(p, a, b, value);
}
void numDataset(vdm_NASLib* p, int* num)
{
    ((vdm_NumDatasetFunc)slotOf(24))(p, num);
}
void numAttribute(vdm_NASLib* p, int idst, int* num)
{
    ((vdm_NumAttributeFunc)slotOf(25))(p, idst, num);
}
void attValue(vdm_NASLib* p, int idst, int iatt, void* value)
{
    ((vdm_AttValueFunc)slotOf(23))(p, idst, iatt, value);
}
void inqDataset(vdm_NASLib* p, int idst, char* name, int64_t* lrec, int* nrow, int* ncol, int* type)
{
    ((vdm_InqDatasetFunc)slotOf(26))(p, idst, name, lrec, nrow, ncol, type);
}
void inqAttribute(vdm_NASLib* p, int idst, int iatt, char* name, int* len, int* type)
{
    ((vdm_InqAttributeFunc)slotOf(27))(p, idst, iatt, name, len, type);
}
void getLibrary(vdm_NASLib* p, vdm_Library** library)
{
    ((vdm_GetLibraryFunc)slotOf(7))(p, library);
}
void append(vdm_NASLib* p, const char* path, int libtype)
{
    ((vdm_AppendFunc)slotOf(13))(p, path, libtype);
}
void getConnect(vdm_NASLib* p, vis_Connect** connect)
{
    vdm_NASLibGetConnect(p, connect);
}
} // namespace vdm_nasentry_detail

namespace vdm_nasentry_detail
{
using vdm_naslib_detail::slotFail;

/* the object the queries answer for, when a file is open in it */
vdm_NASLib* openOne(vdm_NASLib* p, const char* fn)
{
    vdm_NASLib* cur = p->current ? p->current : p;
    if (!p->libtype || !cur->impl)
    {
        slotFail(p, fn, SYS_ERROR_OPERATION, "Library not open");
        return nullptr;
    }
    return cur;
}

vis_Connect* meshOf(vdm_NASLib* p)
{
    vis_Connect* c = nullptr;
    vdm_NASLibGetConnect(p, &c);
    return c;
}

void counts(vis_Connect* c, int* numnp, int* numel, int* maxelemnode, int64_t* lenelemnode)
{
    int nn = 0, ne = 0, mx = 0;
    int64_t len = 0;
    if (c)
    {
        vis_ConnectInq(c, &nn, &ne);
        vis_ConnectMaxElemNode(c, &mx);
        vis_ConnectLngElemNode(c, &len);
    }
    if (numnp)
        *numnp = nn;
    if (numel)
        *numel = ne;
    if (maxelemnode)
        *maxelemnode = mx;
    if (lenelemnode)
        *lenelemnode = len;
}
} // namespace vdm_nasentry_detail

void vdm_NASLibSetCallback(vdm_NASLib* p, void (*func)(void*, void*), void* data)
{
    vdm_NASLibSetProgress(p, func, data);
}

void vdm_NASLibLastAppended(vdm_NASLib* p)
{
    if (!vdm_nasentry_detail::openOne(p, "vdm_NASLibLastAppended"))
        return;
    /* appended datasets follow those of the top library in it */
    if (p->plex)
        p->current = nullptr;
}

void vdm_NASLib_AddDataset(vdm_NASLib* p, vdm_Dataset* dataset, const vdm_NASOP2Desc* desc)
{
    const char* fn = "vdm_NASLib_AddDataset";
    vdm_NASLib* cur = vdm_nasentry_detail::openOne(p, fn);
    if (!cur)
        return;
    if (!dataset || !desc || !cur->impl->library)
    {
        vdm_nasentry_detail::slotFail(p, fn, SYS_ERROR_NULLOBJECT, "%s",
                                      "Null dataset or descriptor");
        return;
    }
    vdm_NASOP2Results& r = cur->impl->results;
    r.descs.emplace_back(new vdm_NASOP2Desc(*desc));
    vdm_DatasetSetObject(dataset, r.descs.back().get());
    vdm_LibraryAppendDataset(cur->impl->library, dataset);
}

void vdm_NASLibElemEntIds(vdm_NASLib* p, int* ids)
{
    vdm_NASLib* cur = vdm_nasentry_detail::openOne(p, "vdm_NASLibElemEntIds");
    vis_Connect* c = cur ? vdm_nasentry_detail::meshOf(p) : nullptr;
    if (!c)
        return;
    int nn = 0, ne = 0;
    vis_ConnectInq(c, &nn, &ne);
    if (ne <= 0)
        return;
    vis_ConnectElemAssocArray(c, 10, ids);
    for (int k = 0; k < ne; k++)
        vut_packTypeId(SYS_ELEM, ids[k], &ids[k]);
}

void vdm_NASLibDefModel(vdm_NASLib* p, int64_t* lenelemnode)
{
    *lenelemnode = 0;
    if (vdm_nasentry_detail::openOne(p, "vdm_NASLibDefModel"))
        vdm_nasentry_detail::counts(vdm_nasentry_detail::meshOf(p), nullptr, nullptr, nullptr,
                                    lenelemnode);
}

void vdm_NASLibSetSection(vdm_NASLib* p, int idst, const char* section, const char* layers,
                          int64_t lrec)
{
    const char* fn = "vdm_NASLibSetSection";
    vdm_NASLib* cur = vdm_nasentry_detail::openOne(p, fn);
    if (!cur)
        return;
    int num = 0;
    if (cur->impl->library)
        vdm_LibraryNumDataset(cur->impl->library, &num);
    vdm_Dataset* d = nullptr;
    if (idst >= 0 && idst < num)
        vdm_LibraryGetDataset(cur->impl->library, idst, &d);
    if (!d)
    {
        vdm_nasentry_detail::slotFail(p, fn, SYS_ERROR_VALUE, "idst= %d", idst);
        return;
    }
    if (section)
        vdm_DatasetAddAttributec(d, "Link.Section", section);
    if (layers)
        vdm_DatasetAddAttributec(d, "Link.Layers", layers);
    if (lrec >= 0)
        vdm_DatasetSetLenRec(d, lrec);
}

void vdm_NASLib_TransformStress(vdm_NASLib* p, int elem, int etype, int ncomp, int strain, int part,
                                float* values)
{
    vdm_NASLib* cur = vdm_nasentry_detail::openOne(p, "vdm_NASLib_TransformStress");
    if (!cur)
        return;
    vdm_NASLibImpl* m = cur->impl;
    vdm_NASOP2Xform xf;
    xf.connect = vdm_nasentry_detail::meshOf(p);
    xf.coordsys = m->systems;
    xf.eprop = m->eprop;
    xf.family = m->variant;
    xf.version = m->version;
    xf.bgpdtseen = m->bgpdtseen ? 1 : 0;
    xf.elemangles = m->elemangles.empty() ? nullptr : &m->elemangles;
    int nn = 0, ne = 0;
    if (xf.connect)
        vis_ConnectInq(xf.connect, &nn, &ne);
    if (elem < 1 || elem > ne)
    {
        vdm_nasentry_detail::slotFail(p, "vdm_NASLib_TransformStress", SYS_ERROR_VALUE, "elem= %d",
                                      elem);
        return;
    }
    /* a magnitude or a phase alone does not turn: the caller of a split part
       hands over the location's magnitude and phase pairs, which turn
       through their real and imaginary parts */
    const int form = part == 2 || part == 4 ? 6 : part;
    vdm_NASLibTransform(&xf, elem, etype, 0, 0, 0, 0, ncomp, strain ? 1 : 0, form, values);
}

void vdm_NASLib_ModelInit(vdm_NASLib* p, int* numnp, int* numel, int* maxelemnode,
                          int64_t* lenelemnode)
{
    vis_Connect* c = p->connectgiven;
    if (!c && p->libtype && (p->current ? p->current : p)->impl)
        c = vdm_nasentry_detail::meshOf(p);
    vdm_nasentry_detail::counts(c, numnp, numel, maxelemnode, lenelemnode);
}

const vdm_NASLibGroup* vdm_NASLibGroupGet(void)
{
    using namespace vdm_nasentry_detail;
    static const vdm_NASLibGroup g = {
        vdm_NASLibInit,
        alloc,
        vdm_NASLibTerm,
        release,
        vdm_NASLibError,
        vdm_NASLibGetInteger,
        vdm_NASLibGetString,
        vdm_NASLibSetMode,
        vdm_NASLibSetConvention,
        vdm_NASLibSetStatus,
        vdm_NASLibSetParams,
        vdm_NASLibSetConnect,
        vdm_NASLibSetFunction,
        vdm_NASLibSetCallback,
        vdm_NASLibLastAppended,
        noOp,
        vdm_NASLibOpen,
        vdm_NASLibClose,
        append,
        vdm_NASLibGetNumEntities,
        getLibrary,
        numDataset,
        numAttribute,
        attValue,
        inqDataset,
        inqAttribute,
        getConnect,
        vdm_NASLibReadDataset,
        vdm_NASLibReadDatasetCols,
        vdm_NASLibLibDataset,
        vdm_NASLibDataFun,
        vdm_NASLib_AddDataset,
        vdm_NASLibElemEntIds,
        vdm_NASLibDefModel,
        vdm_NASLibSetSection,
        vdm_NASLib_TransformStress,
        vdm_NASLibWriteModel,
        vdm_NASLibWriteState,
        vdm_NASLib_ModelInit,
    };
    return &g;
}
