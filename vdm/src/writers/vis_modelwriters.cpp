/* The model writers' objects and entry points; the installed writer table
 * (vis_modelwriters.h) may refuse a new writer.
 */
#include "vis_modelwriters.h"

#include "vis_connectmesh.h"
#include "vut_mem.h"
#include "vut_err.h"

#include <atomic>

#include <stdio.h>
#include <string.h>

// Carries every model writer through its life: a zeroed struct is made or initialised, lent to a
// write, asked for its error, then closed and freed. The macro stamps out the same thin functions
// for each writer kind, which differ in type code and name alone. Begin also asks the installed
// table whether the writer may exist, while Init on a caller's own struct does not. The table
// pointer is the one state that all writers share.
void vis_FwtInit(vis_ModelWriter* w, int libtype, const char* name)
{
    if (!w)
    {
        // vis_FwtBegin passes its pointer on unchecked, so a failed allocation is reported here
        // under the writer's name and Begin then returns NULL.
        vut_reportError(name, SYS_ERROR_MEMORY, "Creation Failure");
        return;
    }
    // Zeroing makes file NULL, which vis_FwtTerm relies on to know that nothing is open. Init on a
    // writer with an open file would lose the handle.
    memset(w, 0, sizeof(*w));
    w->libtype = libtype;
    w->filetype = libtype;
    w->ansparam[0] = 1; /* ANSYS: write the /PREP7 ... FINISH control */
}

vis_ModelWriter* vis_FwtBegin(int libtype, const char* name)
{
    vis_ModelWriter* w = (vis_ModelWriter*)vut_mallocMem(sizeof(vis_ModelWriter));
    vis_FwtInit(w, libtype, name);
    return w;
}

void vis_FwtTerm(vis_ModelWriter* w)
{
    // Term drops a pending error, so read it with vis_FwtError first. The other fields keep their
    // values.
    w->ierr = 0;
    if (w->file)
        fclose(w->file);
    w->file = NULL;
}

void vis_FwtEnd(vis_ModelWriter* w)
{
    if (!w)
        return;
    vis_FwtTerm(w);
    vut_freeMem(w);
}

int vis_FwtError(vis_ModelWriter* w)
{
    // Reading clears the code: a second call gives 0 until something fails again.
    int e = w->ierr;
    w->ierr = 0;
    return e;
}

namespace vis_modelwritersimpl
{
// Only the pointer is atomic. The table behind it must stay alive for as long as it is installed
// or a caller still holds it.
std::atomic<const vis_ModelWriterFun*> table{NULL};

vis_ModelWriter* begin(int libtype, const char* name)
{
    vis_ModelWriter* w = vis_FwtBegin(libtype, name);
    if (!w)
        return NULL;
    // Loaded once, so that the tests and the call see the same table even if another thread
    // installs a new one in between.
    const vis_ModelWriterFun* fun = table.load();
    if (fun && fun->begin && fun->begin(w))
    {
        // The refusing function saw a fully initialised writer, so the normal End can close and
        // free it.
        vis_FwtEnd(w);
        return NULL;
    }
    return w;
}
} // namespace vis_modelwritersimpl

/* The frame functions of every writer; the writers with their own file
   writer define their WriteModel in their own source. */
#define VIS_MODELWRITER_FRAME(N, T)                                                                \
    vis_##N* vis_##N##Begin(void)                                                                  \
    {                                                                                              \
        return vis_modelwritersimpl::begin(T, #N);                                                 \
    }                                                                                              \
    void vis_##N##Init(vis_##N* w)                                                                 \
    {                                                                                              \
        vis_FwtInit(w, T, #N);                                                                     \
    }                                                                                              \
    void vis_##N##Term(vis_##N* w)                                                                 \
    {                                                                                              \
        vis_FwtTerm(w);                                                                            \
    }                                                                                              \
    void vis_##N##End(vis_##N* w)                                                                  \
    {                                                                                              \
        vis_FwtEnd(w);                                                                             \
    }                                                                                              \
    int vis_##N##Error(vis_##N* w)                                                                 \
    {                                                                                              \
        return vis_FwtError(w);                                                                    \
    }

// The number becomes libtype and the first filetype: this line gives vis_ABAFwtBegin and its
// companions with 13 and the name "ABAFwt".
VIS_MODELWRITER_FRAME(ABAFwt, 13)
VIS_MODELWRITER_FRAME(SDRCLwt, 14)
VIS_MODELWRITER_FRAME(NASFwt, 18)
VIS_MODELWRITER_FRAME(PatLwt, 20)
VIS_MODELWRITER_FRAME(ANSFwt, 22)
VIS_MODELWRITER_FRAME(D3DFwt, 25)
VIS_MODELWRITER_FRAME(STLFwt, 11)
VIS_MODELWRITER_FRAME(OBJFwt, 41)

#undef VIS_MODELWRITER_FRAME

const vis_ModelWriterFun* vis_ModelWriterSetFun(const vis_ModelWriterFun* fun)
{
    // The swap is one step, so the caller gets exactly the table it displaced and can put it back
    // later.
    return vis_modelwritersimpl::table.exchange(fun);
}

const vis_ModelWriterFun* vis_ModelWriterGetFun(void)
{
    return vis_modelwritersimpl::table.load();
}

namespace vis_modelwritersimpl
{
/* vis_ConnectWrite reaches the writers through this hook; the mesh library
   itself knows nothing of models. */
bool connectWriterInstalled = (vis_ConnectSetModelWriter(vis_ModelWriterConnect), true);
} // namespace vis_modelwritersimpl
