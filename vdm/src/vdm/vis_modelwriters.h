/* vis_modelwriters.h - the kit's model writers as reached from
 * vis_ModelWrite and vis_ConnectWrite.
 *
 * The kit has no file writers of its own for these formats: Begin makes the
 * writer object, and a write goes to the writer table a program installs
 * with vis_ModelWriterSetFun. Without one a write writes nothing and leaves
 * SYS_ERROR_OPERATION in the writer.
 */
#ifndef VIS_MODELWRITERS_H
#define VIS_MODELWRITERS_H

struct vis_Model;

typedef struct vis_ModelWriter
{
    int ierr;
    int libtype;
    struct vis_Model* model;
    char path[1024];
} vis_ModelWriter;

typedef vis_ModelWriter vis_ABAFwt;
typedef vis_ModelWriter vis_SDRCLwt;
typedef vis_ModelWriter vis_NASFwt;
typedef vis_ModelWriter vis_PatLwt;
typedef vis_ModelWriter vis_FLUENTLwt;
typedef vis_ModelWriter vis_ANSFwt;
typedef vis_ModelWriter vis_D3DFwt;
typedef vis_ModelWriter vis_STLFwt;
typedef vis_ModelWriter vis_OBJFwt;

#define VIS_MODELWRITER_DECL(N)                                                                                    \
    vis_##N* vis_##N##Begin(void);                                                                                 \
    void vis_##N##End(vis_##N* w);                                                                                 \
    int vis_##N##Error(vis_##N* w);                                                                                \
    void vis_##N##WriteModel(vis_##N* w, struct vis_Model* model, const char* path);

VIS_MODELWRITER_DECL(ABAFwt)
VIS_MODELWRITER_DECL(SDRCLwt)
VIS_MODELWRITER_DECL(NASFwt)
VIS_MODELWRITER_DECL(PatLwt)
VIS_MODELWRITER_DECL(FLUENTLwt)
VIS_MODELWRITER_DECL(ANSFwt)
VIS_MODELWRITER_DECL(D3DFwt)
VIS_MODELWRITER_DECL(STLFwt)
VIS_MODELWRITER_DECL(OBJFwt)

#undef VIS_MODELWRITER_DECL

struct vis_State;
struct vis_RProp;

/* What stands behind every writer. begin may refuse a new writer (non-zero:
   Begin then gives NULL); the writes leave their error code in the writer's
   ierr. Any member may be NULL. */
typedef struct vis_ModelWriterFun
{
    int (*begin)(vis_ModelWriter* w);
    void (*writeModel)(vis_ModelWriter* w, struct vis_Model* model, const char* path);
    void (*writeState)(vis_ModelWriter* w, struct vis_State* state, struct vis_RProp* rprop,
                       const char* path);
} vis_ModelWriterFun;

/* Installs the table (not copied, NULL for none); returns the one it replaces. */
const vis_ModelWriterFun* vis_ModelWriterSetFun(const vis_ModelWriterFun* fun);
const vis_ModelWriterFun* vis_ModelWriterGetFun(void);

#endif
