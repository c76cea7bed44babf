/* vis_ConnectWrite's model writers: the bare mesh in a temporary model
 * (vis_modelwriters.h). */
#include "vis_modelwriters.h"

#include "vis_model.h"
#include "vut_err.h"

// The type is checked first, then the writer and the model are made; each failure ends what
// already exists.
int vis_ModelWriterConnect(vis_Connect* c, int type, const char* path)
{
    vis_ModelWriter* w = NULL;
    void (*write)(vis_ModelWriter*, vis_Model*, const char*) = NULL;
    switch (type)
    {
#define VIS_CONNECT_WRITER(T, N)                                                                   \
    case T:                                                                                        \
        w = vis_##N##Begin();                                                                      \
        write = vis_##N##WriteModel;                                                               \
        break;
        // Type 11, for example, pairs vis_STLFwtBegin with vis_STLFwtWriteModel.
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
        return SYS_ERROR_ENUM;
    }
    if (!w)
        return SYS_ERROR_MEMORY;
    vis_Model* m = vis_ModelBegin();
    if (!m)
    {
        // Without a model nothing can be written, so the writer made above is released before
        // leaving.
        vis_FwtEnd(w);
        return SYS_ERROR_MEMORY;
    }
    // 2080 is the object type under which vis_FwtOpen looks up the Connect.
    vis_ModelSetObject(m, 2080, c);
    write(w, m, path);
    // Copied out first, since ending the writer takes its ierr away.
    int code = vis_FwtError(w);
    vis_FwtEnd(w);
    vis_ModelEnd(m);
    // Only SYS_ERROR_FILE is translated, to 1.
    return code == SYS_ERROR_FILE ? 1 : code;
}
