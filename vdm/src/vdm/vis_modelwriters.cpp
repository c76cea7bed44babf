/* Stand-ins for the model writers: they keep the calling side testable
 * until the writers land behind the same entry points.
 */
#include "vis_modelwriters.h"

#include "vut_mem.h"

#include <string.h>

namespace vis_modelwritersimpl
{
int nextError = 0;
int beginFails = 0;
int lastType = 0;
vis_Model* lastModel = NULL;
char lastPath[1024] = "";

vis_ModelWriter* begin(int libtype)
{
    if (beginFails)
        return NULL;
    vis_ModelWriter* w = (vis_ModelWriter*)vut_mallocMem(sizeof(vis_ModelWriter));
    if (!w)
        return NULL;
    memset(w, 0, sizeof(*w));
    w->libtype = libtype;
    return w;
}

void write(vis_ModelWriter* w, vis_Model* model, const char* path)
{
    w->model = model;
    strncpy(w->path, path ? path : "", sizeof(w->path) - 1);
    w->path[sizeof(w->path) - 1] = 0;
    lastType = w->libtype;
    lastModel = model;
    memcpy(lastPath, w->path, sizeof(lastPath));
    w->ierr = nextError;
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

void vis_ModelWriterStandInSetError(int code)
{
    vis_modelwritersimpl::nextError = code;
}

void vis_ModelWriterStandInSetBeginFails(int flag)
{
    vis_modelwritersimpl::beginFails = flag;
}

void vis_ModelWriterStandInLast(int* libtype, struct vis_Model** model, char* path)
{
    *libtype = vis_modelwritersimpl::lastType;
    *model = vis_modelwritersimpl::lastModel;
    memcpy(path, vis_modelwritersimpl::lastPath, sizeof(vis_modelwritersimpl::lastPath));
}
