/* vis_modelwriters.h - the kit's model writers as reached from
 * vis_ModelWrite and vis_ConnectWrite.
 *
 * Every writer is one vis_ModelWriter: the shared head (error code, the
 * file while a write runs, the model's grid function and counts) and the
 * few fields a single writer adds. The STL, OBJ, LS-DYNA keyword, ANSYS
 * input and NASTRAN bulk data writers write their files themselves
 * (vis_stlfwt.h, vis_objfwt.h, vis_d3dfwt.h, vis_ansfwt.h, vis_nasfwt.h);
 * the Fluent mesh writer is its own object
 * (vis_fluentlwt.h). The others have no file writer of their own
 * yet: their writes go to the writer table a program installs with
 * vis_ModelWriterSetFun, and without one leave SYS_ERROR_OPERATION.
 */
#ifndef VIS_MODELWRITERS_H
#define VIS_MODELWRITERS_H

#include <stdio.h>

struct vis_Model;
struct vis_Connect;
struct vis_GridFun;

/* The Fluent mesh writer is an object of its own (vis_fluentlwt.h): this
   builds, writes and clears one for a model: 0, the writer's error, or -1
   when no writer could be made. */
int vis_ModelWriteFluent(struct vis_Model* model, const char* path);

typedef struct vis_ModelWriter
{
    int ierr;
    FILE* file;                  /* open only while a write runs */
    struct vis_GridFun* gridfun; /* borrowed from the model for one write */
    int numnp, numel;
    int libtype;
    struct vis_Model* model;
    struct vis_Connect* connect;      /* borrowed; null for a bare grid function */
    int nodeflag, elemflag;           /* 1: user ids repeat, write indices */
    int filetype;                     /* STL: 11 text, 12 binary */
    int maxnodeid, maxtcurveid, lcid; /* LS-DYNA node ids added, load curve */
    int ansparam[4];                  /* ANSYS writer parameters */
    /* NASTRAN deck: the largest element, node, property and material
       numbers (raised for every id the deck adds), the largest temperature
       set, the solution class, the analysis kind and the 2-D type */
    int naselem, nasnode, nasprop, nasmat, nastemp, nasclass, naskind, nas2d;
    char path[1024];
} vis_ModelWriter;

typedef vis_ModelWriter vis_ABAFwt;
typedef vis_ModelWriter vis_SDRCLwt;
typedef vis_ModelWriter vis_NASFwt;
typedef vis_ModelWriter vis_PatLwt;
typedef vis_ModelWriter vis_ANSFwt;
typedef vis_ModelWriter vis_D3DFwt;
typedef vis_ModelWriter vis_STLFwt;
typedef vis_ModelWriter vis_OBJFwt;

#define VIS_MODELWRITER_DECL(N)                                                                    \
    vis_##N* vis_##N##Begin(void);                                                                 \
    void vis_##N##Init(vis_##N* w);                                                                \
    void vis_##N##Term(vis_##N* w);                                                                \
    void vis_##N##End(vis_##N* w);                                                                 \
    int vis_##N##Error(vis_##N* w);                                                                \
    void vis_##N##WriteModel(vis_##N* w, struct vis_Model* model, const char* path);

VIS_MODELWRITER_DECL(ABAFwt)
VIS_MODELWRITER_DECL(SDRCLwt)
VIS_MODELWRITER_DECL(NASFwt)
VIS_MODELWRITER_DECL(PatLwt)
VIS_MODELWRITER_DECL(ANSFwt)
VIS_MODELWRITER_DECL(D3DFwt)
VIS_MODELWRITER_DECL(STLFwt)
VIS_MODELWRITER_DECL(OBJFwt)

#undef VIS_MODELWRITER_DECL

struct vis_State;
struct vis_RProp;

/* What stands behind the writers without a file writer of their own.
   begin may refuse a new writer (non-zero: Begin then gives NULL); the
   writes leave their error code in the writer's ierr. Any member may be
   NULL. */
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

/* The object life cycle every writer shares; name is the object's name for
   "Creation Failure" ("STLFwt" and so on). The write itself is in
   vis_fwtframe.h. */
vis_ModelWriter* vis_FwtBegin(int libtype, const char* name);
void vis_FwtInit(vis_ModelWriter* w, int libtype, const char* name);
void vis_FwtTerm(vis_ModelWriter* w);
void vis_FwtEnd(vis_ModelWriter* w);
int vis_FwtError(vis_ModelWriter* w);

/* The mesh write of vis_ConnectWrite for its positive type codes: the mesh
   in a temporary model, run through the type's writer. Returns the
   writer's error code, 1 for a file that could not be opened. The kit
   installs it with vis_ConnectSetModelWriter when it starts. */
int vis_ModelWriterConnect(struct vis_Connect* c, int type, const char* path);

#endif
