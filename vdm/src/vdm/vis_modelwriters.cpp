/* The model writers' objects and entry points; the writing itself is the
 * installed writer table's (vis_modelwriters.h).
 */
#include "vis_modelwriters.h"

#include "vut_err.h"
#include "vut_mem.h"

#include <atomic>

#include <string.h>

namespace vis_modelwritersimpl
{
std::atomic<const vis_ModelWriterFun*> table{NULL};

vis_ModelWriter* begin(int libtype)
{
    vis_ModelWriter* w = (vis_ModelWriter*)vut_mallocMem(sizeof(vis_ModelWriter));
    if (!w)
        return NULL;
    memset(w, 0, sizeof(*w));
    w->libtype = libtype;
    const vis_ModelWriterFun* fun = table.load();
    if (fun && fun->begin && fun->begin(w))
    {
        vut_freeMem(w);
        return NULL;
    }
    return w;
}

void write(vis_ModelWriter* w, vis_Model* model, const char* path)
{
    w->model = model;
    strncpy(w->path, path ? path : "", sizeof(w->path) - 1);
    w->path[sizeof(w->path) - 1] = 0;
    const vis_ModelWriterFun* fun = table.load();
    if (fun && fun->writeModel)
        fun->writeModel(w, model, path);
    else
        w->ierr = SYS_ERROR_OPERATION;
}
} // namespace vis_modelwritersimpl

#define VIS_MODELWRITER_DEF(N, T)                                                                                  \
    vis_##N* vis_##N##Begin(void)                                                                                  \
    {                                                                                                              \
        return vis_modelwritersimpl::begin(T);                                                                     \
    }                                                                                                              \
    void vis_##N##End(vis_##N* w)                                                                                  \
    {                                                                                                              \
        if (w)                                                                                                     \
            vut_freeMem(w);                                                                                        \
    }                                                                                                              \
    int vis_##N##Error(vis_##N* w)                                                                                 \
    {                                                                                                              \
        int e = w->ierr;                                                                                           \
        w->ierr = 0;                                                                                               \
        return e;                                                                                                  \
    }                                                                                                              \
    void vis_##N##WriteModel(vis_##N* w, struct vis_Model* model, const char* path)                                \
    {                                                                                                              \
        vis_modelwritersimpl::write(w, model, path);                                                               \
    }

VIS_MODELWRITER_DEF(ABAFwt, 13)
VIS_MODELWRITER_DEF(SDRCLwt, 14)
VIS_MODELWRITER_DEF(NASFwt, 18)
VIS_MODELWRITER_DEF(PatLwt, 20)
VIS_MODELWRITER_DEF(FLUENTLwt, 21)
VIS_MODELWRITER_DEF(ANSFwt, 22)
VIS_MODELWRITER_DEF(D3DFwt, 25)
VIS_MODELWRITER_DEF(STLFwt, 11)
VIS_MODELWRITER_DEF(OBJFwt, 41)

#undef VIS_MODELWRITER_DEF

const vis_ModelWriterFun* vis_ModelWriterSetFun(const vis_ModelWriterFun* fun)
{
    return vis_modelwritersimpl::table.exchange(fun);
}

const vis_ModelWriterFun* vis_ModelWriterGetFun(void)
{
    return vis_modelwritersimpl::table.load();
}
