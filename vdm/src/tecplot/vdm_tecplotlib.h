/* vdm_tecplotlib.h - Tecplot binary data file library (library type 23).
 * Opened with status 1 it reads a whole file at Open into one mesh, one
 * part per distinct zone title, and declares one result dataset per
 * result variable and state; values stay in the file until a dataset is
 * read. A mesh of plain zones is only checked at Open and built when it is
 * first needed (a mesh dataset, GetObject or Append). Zones that reuse an earlier zone's connectivity are further states
 * of it.
 *
 * Opened with any other status it writes: WriteModel and WriteState keep
 * the model and results in a scratch native library beside the file (a new
 * file of a unique name, removed at Close), and Close writes the whole
 * version-112 file in one go.
 */
#ifndef VDM_TECPLOTLIB_H
#define VDM_TECPLOTLIB_H

#include "vdm_libframe.h"
#include "vdm_tecplotlibio.h"

#define VDM_TECPLOT_LIBTYPE 23

struct vdm_DataFun;
struct vis_Connect;
struct vis_GProp;
struct vdm_TecplotLibZones;
struct vdm_TecplotLibWriter;
struct vis_Model;
struct vis_RProp;
struct vis_State;

typedef struct vdm_TecplotLib
{
    vdm_LibFrame frame;
    int modelparam[5];
    int zonegroup;        /* SetParami type 1: used when writing */
    int polyconv;         /* convention bit 0x20000 */
    char coordname[3][256];
    int numvars;
    char version[5];
    int vernum;
    char title[256];
    char filename[1024];
    vdm_TecplotLibio* io;
    struct vis_GProp* gprop;
    struct vis_Connect* own; /* the mesh Open made, NULL when one was given */
    int numstates;
    int hasbc; /* a zone carries a boundary kind */
    struct vdm_TecplotLibZones* zones;
    struct vdm_TecplotLibWriter* writer; /* open for writing */
} vdm_TecplotLib;

vdm_TecplotLib* vdm_TecplotLibBegin(void);
void vdm_TecplotLibInit(vdm_TecplotLib* p);
void vdm_TecplotLibTerm(vdm_TecplotLib* p);
void vdm_TecplotLibEnd(vdm_TecplotLib* p);
int vdm_TecplotLibError(vdm_TecplotLib* p);
void vdm_TecplotLibDataFun(vdm_TecplotLib* p, struct vdm_DataFun* df);
void vdm_TecplotLibSetConvention(vdm_TecplotLib* p, int mask);
void vdm_TecplotLibOpen(vdm_TecplotLib* p, int domain, const char* path, int libtype);
void vdm_TecplotLibClose(vdm_TecplotLib* p);
void vdm_TecplotLibReadDataset(vdm_TecplotLib* p, int idst, void* data);
/* the mesh, built first when Open left it for later */
void vdm_TecplotLibGetObject(vdm_TecplotLib* p, struct vis_Connect** connect);
void vdm_TecplotLibAppend(vdm_TecplotLib* p, const char* path, int libtype);
void vdm_TecplotLibGetNumEntities(vdm_TecplotLib* p, int enttype, int* num);
void vdm_TecplotLibSetFunction(vdm_TecplotLib* p, int functype, vdm_LibFrameProgress func,
                               void* data);
void vdm_TecplotLibSetCallback(vdm_TecplotLib* p, vdm_LibFrameProgress func, void* data);
void vdm_TecplotLibAbort(vdm_TecplotLib* p);
void vdm_TecplotLibSetParami(vdm_TecplotLib* p, int type, int value);
/* NULL leaves a name as it is; an empty name restores the default rules */
void vdm_TecplotLibSetCoordNames(vdm_TecplotLib* p, const char* x, const char* y, const char* z);
void vdm_TecplotLibWriteModel(vdm_TecplotLib* p, struct vis_Model* model);
void vdm_TecplotLibWriteState(vdm_TecplotLib* p, struct vis_RProp* rprop, struct vis_State* state);
/* the writing side's Open and Close (vdm_tecplotwrite.cpp) */
void vdm_TecplotLibOpenWrite(vdm_TecplotLib* p, const char* path, int libtype);
void vdm_TecplotLibCloseWrite(vdm_TecplotLib* p);
/* the scratch file of a library open for writing, "" otherwise */
const char* vdm_TecplotLibScratchName(const vdm_TecplotLib* p);
void vdm_TecplotLibInqAttribute(vdm_TecplotLib* p, int idst, int iatt, char* name, int* len,
                                int* type);

#endif
