/* The model writers' objects and entry points. The writers without a file
 * writer of their own hand their writes to the installed writer table
 * (vis_modelwriters.h).
 */
#include "vis_modelwriters.h"

#include "vis_connectmesh.h"
#include "vis_fwtframe.h"
#include "vis_model.h"
#include "vut_err.h"

#include <atomic>

#include <string.h>

namespace vis_modelwritersimpl
{
// The installed writer table, NULL until one is set. Each function loads the pointer once into a
// local, so its test and its call use the same table even when another thread swaps it in between.
// Only the pointer is kept, so the table must stay alive while it is installed or a call still
// uses it.
std::atomic<const vis_ModelWriterFun*> table{NULL};

// NULL from here means either that no object could be made or that the table refused it; a caller
// cannot tell the two apart. With no table, or one without a begin member, the new object is
// returned as it is.
vis_ModelWriter* begin(int libtype, const char* name)
{
    vis_ModelWriter* w = vis_FwtBegin(libtype, name);
    if (!w)
        return NULL;
    const vis_ModelWriterFun* fun = table.load();
    if (fun && fun->begin && fun->begin(w))
    {
        // The object exists already when it is refused, and the caller gets only NULL, so it has
        // to be ended here or it would leak.
        vis_FwtEnd(w);
        return NULL;
    }
    return w;
}

// Returns nothing: the outcome is in w->ierr, which the caller reads through the writer's Error
// function.
void write(vis_ModelWriter* w, vis_Model* model, const char* path)
{
    w->model = model;
    // Keeps at most 1023 characters and sets the last byte itself, since strncpy adds no
    // terminator when the text fills its count. The table's function still gets the caller's path,
    // uncut, and NULL where the caller gave NULL.
    strncpy(w->path, path ? path : "", sizeof(w->path) - 1);
    w->path[sizeof(w->path) - 1] = 0;
    const vis_ModelWriterFun* fun = table.load();
    if (fun && fun->writeModel)
        fun->writeModel(w, model, path);
    else
        w->ierr = SYS_ERROR_OPERATION;
}
} // namespace vis_modelwritersimpl

/* The frame functions of every writer; the writers with their own file
   writer define their WriteModel in their own source. */
#define VIS_MODELWRITER_FRAME(N, T)                                                                                \
    vis_##N* vis_##N##Begin(void)                                                                                  \
    {                                                                                                              \
        return vis_modelwritersimpl::begin(T, #N);                                                                 \
    }                                                                                                              \
    void vis_##N##Init(vis_##N* w)                                                                                 \
    {                                                                                                              \
        vis_FwtInit(w, T, #N);                                                                                     \
    }                                                                                                              \
    void vis_##N##Term(vis_##N* w)                                                                                 \
    {                                                                                                              \
        vis_FwtTerm(w);                                                                                            \
    }                                                                                                              \
    void vis_##N##End(vis_##N* w)                                                                                  \
    {                                                                                                              \
        vis_FwtEnd(w);                                                                                             \
    }                                                                                                              \
    int vis_##N##Error(vis_##N* w)                                                                                 \
    {                                                                                                              \
        return vis_FwtError(w);                                                                                    \
    }

// A writer takes either this macro or the plain frame. Giving this one to a writer whose own
// source defines WriteModel would define that function twice.
#define VIS_MODELWRITER_STANDIN(N, T)                                                                              \
    VIS_MODELWRITER_FRAME(N, T)                                                                                    \
    void vis_##N##WriteModel(vis_##N* w, struct vis_Model* model, const char* path)                                \
    {                                                                                                              \
        vis_modelwritersimpl::write(w, model, path);                                                               \
    }

// The number goes into the object as its writer type and the name goes along as text: this line
// makes vis_ABAFwtBegin, which calls begin(13, "ABAFwt"). The switch in vis_ModelWriterConnect
// uses the same numbers, so the two lists must agree.
VIS_MODELWRITER_STANDIN(ABAFwt, 13)
VIS_MODELWRITER_STANDIN(SDRCLwt, 14)
VIS_MODELWRITER_STANDIN(NASFwt, 18)
VIS_MODELWRITER_STANDIN(PatLwt, 20)
VIS_MODELWRITER_STANDIN(FLUENTLwt, 21)
VIS_MODELWRITER_FRAME(ANSFwt, 22)
VIS_MODELWRITER_FRAME(D3DFwt, 25)
VIS_MODELWRITER_FRAME(STLFwt, 11)
VIS_MODELWRITER_FRAME(OBJFwt, 41)

#undef VIS_MODELWRITER_STANDIN
#undef VIS_MODELWRITER_FRAME

const vis_ModelWriterFun* vis_ModelWriterSetFun(const vis_ModelWriterFun* fun)
{
    // Swapped in one atomic step, so two threads installing at once each get back the table they
    // really replaced. A caller can keep the result to put the former table back later.
    return vis_modelwritersimpl::table.exchange(fun);
}

const vis_ModelWriterFun* vis_ModelWriterGetFun(void)
{
    return vis_modelwritersimpl::table.load();
}

// Wraps the mesh in a temporary model, because the writers accept only models, and returns the
// error code the writer was left with. The writer and the model live only for this call; the mesh
// is the caller's.
int vis_ModelWriterConnect(vis_Connect* c, int type, const char* path)
{
    vis_ModelWriter* w = NULL;
    void (*write)(vis_ModelWriter*, vis_Model*, const char*) = NULL;
    switch (type)
    {
// Sets the object and its write function in the same case, so they cannot come from different
// writers. One pointer type fits them all because every writer type is a typedef of the same
// struct.
#define VIS_CONNECT_WRITER(T, N)                                                                                    \
    case T:                                                                                                        \
        w = vis_##N##Begin();                                                                                      \
        write = vis_##N##WriteModel;                                                                               \
        break;
        VIS_CONNECT_WRITER(11, STLFwt)
        VIS_CONNECT_WRITER(13, ABAFwt)
        VIS_CONNECT_WRITER(14, SDRCLwt)
        VIS_CONNECT_WRITER(18, NASFwt)
        VIS_CONNECT_WRITER(20, PatLwt)
        VIS_CONNECT_WRITER(22, ANSFwt)
        VIS_CONNECT_WRITER(25, D3DFwt)
        VIS_CONNECT_WRITER(41, OBJFwt)
#undef VIS_CONNECT_WRITER
    default:
        // Leaves before anything is created, so there is nothing to free. Type 21 ends here too,
        // as it has no case above.
        return SYS_ERROR_ENUM;
    }
    // A refusal by the table's begin also arrives as NULL and is therefore returned as a memory
    // error.
    if (!w)
        return SYS_ERROR_MEMORY;
    vis_Model* m = vis_ModelBegin();
    if (!m)
    {
        vis_FwtEnd(w);
        return SYS_ERROR_MEMORY;
    }
    vis_ModelSetObject(m, 2080, c);
    write(w, m, path);
    // The code is stored in the writer, so it must be read before the writer is ended.
    int code = vis_FwtError(w);
    vis_FwtEnd(w);
    vis_ModelEnd(m);
    // A file error is returned as plain 1; other codes pass unchanged.
    return code == SYS_ERROR_FILE ? 1 : code;
}

namespace vis_modelwritersimpl
{
/* vis_ConnectWrite reaches the writers through this hook; the mesh library
   itself knows nothing of models. */
bool connectWriterInstalled = (vis_ConnectSetModelWriter(vis_ModelWriterConnect), true);
} // namespace vis_modelwritersimpl
