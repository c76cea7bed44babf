/* vdm_fluentlib.h - Fluent case and data file library (library type 21).
 *
 * A case file opens in two passes over its sections: the first sizes the
 * mesh and checks the faces, the second keeps nodes, cells and faces and
 * records where each solution field lies. The cells are then built from
 * their faces; cell zones become parts and element sets, face zones
 * element-face sets. Field values stay in the file until a dataset is read.
 * A data file appended to its case reads against the case's mesh and
 * tables (SetConnect, SetPrimary) and offers fields only.
 *
 * Opened with status 2 it writes: WriteModel a mesh file through the
 * vis_FLUENTLwt writer, WriteState cell data files beside it.
 */
#ifndef VDM_FLUENTLIB_H
#define VDM_FLUENTLIB_H

#include "vdm_fluentlibio.h"
#include "vdm_libframe.h"

#define VDM_FLUENT_LIBTYPE 21

struct vdm_DataFun;
struct vis_GProp;
struct vis_Units;
struct vis_Model;
struct vis_RProp;
struct vis_State;
struct vis_FLUENTLwt;
struct vdm_FLUENTLibData;

/* one row of the solver-variable table; form 1 scalar, 2 vector (all
   components in one section), 3 one component per section */
typedef struct vdm_FLUENTLibVar
{
    int sv;
    const char* text;
    const char* prefix;
    const char* qual;
    const char* textqual;
    int size; /* 0: the section's */
    int comp;
    int form;
} vdm_FLUENTLibVar;

int vdm_FLUENTLibNumVars(void);
const vdm_FLUENTLibVar* vdm_FLUENTLibVarAt(int row);
const vdm_FLUENTLibVar* vdm_FLUENTLibVarFind(int sv);

typedef struct vdm_FLUENTLib
{
    vdm_LibFrame frame;
    char path[1024];
    char stem[1024];
    vdm_FLUENTLibio* io;
    struct vis_Connect* own; /* the mesh Open made */
    struct vis_GProp* gprop;
    struct vis_Units* units;
    struct vdm_FLUENTLibData* d;
    struct vis_FLUENTLwt* writer;
    struct vdm_FLUENTLib* primary;
    int dim;
    int meshparam[4];
    int timeindex;
    float time;
    char version[13];
    char title[256];
} vdm_FLUENTLib;

vdm_FLUENTLib* vdm_FLUENTLibBegin(void);
void vdm_FLUENTLibInit(vdm_FLUENTLib* p);
void vdm_FLUENTLibTerm(vdm_FLUENTLib* p);
void vdm_FLUENTLibEnd(vdm_FLUENTLib* p);
int vdm_FLUENTLibError(vdm_FLUENTLib* p);
void vdm_FLUENTLibDataFun(vdm_FLUENTLib* p, struct vdm_DataFun* df);
void vdm_FLUENTLibSetConvention(vdm_FLUENTLib* p, int mask);
void vdm_FLUENTLibSetMode(vdm_FLUENTLib* p, int mode, int value);
void vdm_FLUENTLibSetStatus(vdm_FLUENTLib* p, int status);
void vdm_FLUENTLibOpen(vdm_FLUENTLib* p, int domain, const char* path, int libtype);
void vdm_FLUENTLibClose(vdm_FLUENTLib* p);
void vdm_FLUENTLibReadDataset(vdm_FLUENTLib* p, int idst, void* data);
void vdm_FLUENTLibGetNumEntities(vdm_FLUENTLib* p, int enttype, int* num);
void vdm_FLUENTLibGetInteger(vdm_FLUENTLib* p, int type, int* value);
/* the mesh in use; a mesh Open kept as its cells is made now */
void vdm_FLUENTLibGetObject(vdm_FLUENTLib* p, struct vis_Connect** connect);
void vdm_FLUENTLibSetFunction(vdm_FLUENTLib* p, int functype, vdm_LibFrameProgress func,
                              void* data);
void vdm_FLUENTLibSetCallback(vdm_FLUENTLib* p, vdm_LibFrameProgress func, void* data);
void vdm_FLUENTLibAbort(vdm_FLUENTLib* p);
void vdm_FLUENTLibAppend(vdm_FLUENTLib* p, const char* path, int libtype);
void vdm_FLUENTLibSetPrimary(vdm_FLUENTLib* p, vdm_FLUENTLib* primary);
void vdm_FLUENTLibCloseFile(vdm_FLUENTLib* p);
void vdm_FLUENTLibReopenFile(vdm_FLUENTLib* p);
void vdm_FLUENTLibInqAttribute(vdm_FLUENTLib* p, int idst, int iatt, char* name, int* len,
                               int* type);

/* writing (status 2) */
void vdm_FLUENTLibWriteModel(vdm_FLUENTLib* p, struct vis_Model* model);
void vdm_FLUENTLibWriteState(vdm_FLUENTLib* p, struct vis_RProp* rprop, struct vis_State* state);

/* 1 when WriteState wrote the suffix before; add records it */
int vdm_FLUENTLibSuffixSeen(vdm_FLUENTLib* p, const char* suffix, int add);

/* the mesh writer's zones, for callers writing Fluent files themselves */
void vdm_FLUENTLibMakeWriter(vdm_FLUENTLib* p, struct vis_Model* model);
void vdm_FLUENTLibFreeWriter(vdm_FLUENTLib* p);
void vdm_FLUENTLibDimension(vdm_FLUENTLib* p, int* dim);
void vdm_FLUENTLibGridSize(vdm_FLUENTLib* p, int* ncells, int* nfaces, int* nnodes);
void vdm_FLUENTLibNumCellZones(vdm_FLUENTLib* p, int* n);
void vdm_FLUENTLibNumFaceZones(vdm_FLUENTLib* p, int* n);
void vdm_FLUENTLibCellZoneParam(vdm_FLUENTLib* p, int icellzone, int* first, int* last, int* a,
                                int* b);
void vdm_FLUENTLibCellZoneType(vdm_FLUENTLib* p, int icellzone, int* types);
void vdm_FLUENTLibCellZoneName(vdm_FLUENTLib* p, int icellzone, char* name);
/* the writer's integer for the zone (its part or zone id); unchecked */
void vdm_FLUENTLibCellZoneValue(vdm_FLUENTLib* p, int icellzone, int* value);
void vdm_FLUENTLibFaceZoneValue(vdm_FLUENTLib* p, int ifacezone, int* value);
void vdm_FLUENTLibFaceZoneParam(vdm_FLUENTLib* p, int ifacezone, int* first, int* last, int* a,
                                int* b);
void vdm_FLUENTLibFaceZoneType(vdm_FLUENTLib* p, int ifacezone, int* types);
void vdm_FLUENTLibFaceZoneName(vdm_FLUENTLib* p, int ifacezone, char* name);
void vdm_FLUENTLibFaceZone(vdm_FLUENTLib* p, int ifacezone, int* nodes, int* c0, int* c1);
void vdm_FLUENTLibNodeCoords(vdm_FLUENTLib* p, double* xyz);

#endif
