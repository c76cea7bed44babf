/* vdm_plot3dlib.h - PLOT3D reader library: a grid file (library type 2)
 * becomes a kit mesh with boundary face sets; a solution file (type 3),
 * appended to the grid's library, offers node results. Which PLOT3D variant
 * a file is (text or binary, byte order, record markers, precision, blocks,
 * dimension, blanking, structured or not) is recognised from the file.
 */
#ifndef VDM_PLOT3DLIB_H
#define VDM_PLOT3DLIB_H

#include "vdm_libframe.h"
#include "vdm_plot3dlibio.h"

#define VDM_PLOT3D_GRID 2
#define VDM_PLOT3D_SOLUTION 3

struct vdm_DataFun;
struct vis_GProp;
struct vsy_HashTable;

typedef struct vdm_PLOT3DLib
{
    vdm_LibFrame frame;
    char filename[1024];
    int gridtype;  /* 0 detect, 1 one block, 2 several */
    int dimension; /* 0 detect, 1..3 */
    int layout;    /* 0 detect, 1 whole blocks, 2 planes, 3 unstructured */
    int iblank;    /* blanking values follow the coordinates */
    int iblankset; /* given by SetGridType, not detected */
    int single;
    int opendim; /* what the open file is */
    int openlayout;
    int numblock;
    int* idim;
    int* jdim;
    int* kdim;
    int* nvars;
    int maxblock;
    int maxvars;
    int resulttype; /* 1 Q file, 2 function file */
    int contents;
    int64_t datastart;
    vdm_PLOT3DLibioState datastate; /* where the blocks' data begin */
    int gridready;                  /* the grid's datasets are defined: its data were read */
    int meshbuilt;                  /* the own mesh: 0 not built yet, 1 built, -1 failed */
    struct vis_Connect* own;
    struct vis_GProp* gprop;
    struct vsy_HashTable* facesets;
    vdm_PLOT3DLibio io;
} vdm_PLOT3DLib;

vdm_PLOT3DLib* vdm_PLOT3DLibBegin(void);
void vdm_PLOT3DLibInit(vdm_PLOT3DLib* p);
void vdm_PLOT3DLibTerm(vdm_PLOT3DLib* p);
void vdm_PLOT3DLibEnd(vdm_PLOT3DLib* p);
int vdm_PLOT3DLibError(vdm_PLOT3DLib* p);
void vdm_PLOT3DLibDataFun(vdm_PLOT3DLib* p, struct vdm_DataFun* df);
void vdm_PLOT3DLibOpen(vdm_PLOT3DLib* p, int domain, const char* path, int libtype);
void vdm_PLOT3DLibClose(vdm_PLOT3DLib* p);
void vdm_PLOT3DLibAppend(vdm_PLOT3DLib* p, const char* path, int libtype);
void vdm_PLOT3DLibReadDataset(vdm_PLOT3DLib* p, int idst, void* data);
/* the mesh in use; a grid's own mesh is built when first asked for */
void vdm_PLOT3DLibGetObject(vdm_PLOT3DLib* p, struct vis_Connect** connect);
void vdm_PLOT3DLibSetGridType(vdm_PLOT3DLib* p, int gtype, int dime, int iblank);
void vdm_PLOT3DLibSetResultType(vdm_PLOT3DLib* p, int type, int contents);
/* a solution appended to a grid reads in the grid's layout */
void vdm_PLOT3DLibSetPrimary(vdm_PLOT3DLib* p, const vdm_PLOT3DLib* grid);
void vdm_PLOT3DLibSetFunction(vdm_PLOT3DLib* p, int functype, vdm_LibFrameProgress func,
                              void* data);
void vdm_PLOT3DLibSetCallback(vdm_PLOT3DLib* p, vdm_LibFrameProgress func, void* data);
void vdm_PLOT3DLibAbort(vdm_PLOT3DLib* p);

#endif
