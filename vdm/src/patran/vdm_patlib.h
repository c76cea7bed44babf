/* vdm_patlib.h - PATRAN neutral file reader (library type 20): nodes,
 * elements, coordinate frames, named components, node loads,
 * displacements, temperatures, heat sources and constraints, offered as
 * the kit's model datasets. Opened with status 2 it writes a model or a
 * state through the PATRAN writer instead.
 */
#ifndef VDM_PATLIB_H
#define VDM_PATLIB_H

#include "vdm_libframe.h"

#define VDM_PATLIB_NEUTRAL 20
#define VDM_PATLIB_RESULT 4

struct vdm_DataFun;
struct vdm_ConnOrder;
struct vis_GProp;
struct vis_GridFun;
struct vis_IdTran;
struct vis_Model;
struct vis_RProp;
struct vis_State;
struct vsy_HashTable;

typedef struct vdm_PatLib
{
    vdm_LibFrame frame;
    char path[1024];
    int dimension; /* 2, or 3 once a node has a z */
    int analysis;  /* 1 structural, 2 thermal */
    int counts[3]; /* N3, N4, N5 of the summary */
    char words[3][32];
    char title[81];
    struct vis_Connect* own;
    struct vis_GridFun* gridfun;
    struct vis_GProp* gprop;
    struct vis_IdTran* nodeids;
    struct vis_IdTran* elemids;
    struct vdm_ConnOrder* order;
    struct vsy_HashTable* coordsys;
    struct vsy_HashTable* nodesets;
    struct vsy_HashTable* elemsets;
    struct vsy_HashTable* lcase;
    struct vsy_HashTable* rcase;
    struct vsy_HashTable* icase;
    struct vsy_HashTable* mcase;
    struct vsy_HashTable* mprop;
    struct vsy_HashTable* eprop;
    /* result files */
    int restype, resprefix, resextra; /* 1, 2 nodal, 3 elemental; prefix code; extra qualifier */
    int ncols, cols[200];             /* record columns to take, from 1 */
    int nnodes, nwidth, usedcols;
    long long recpos;
    char subtitle[2][81];
    char base[256];
    void* impl; /* what the passes keep */
} vdm_PatLib;

vdm_PatLib* vdm_PatLibBegin(void);
void vdm_PatLibInit(vdm_PatLib* p);
void vdm_PatLibTerm(vdm_PatLib* p);
void vdm_PatLibEnd(vdm_PatLib* p);
void vdm_PatLibDataFun(vdm_PatLib* p, struct vdm_DataFun* df);

int vdm_PatLibError(vdm_PatLib* p);
void vdm_PatLibSetFunction(vdm_PatLib* p, int functype, vdm_LibFrameProgress func, void* data);
void vdm_PatLibAbort(vdm_PatLib* p);
void vdm_PatLibOpen(vdm_PatLib* p, int domain, const char* path, int libtype);
void vdm_PatLibClose(vdm_PatLib* p);
void vdm_PatLibAppend(vdm_PatLib* p, const char* path, int libtype);
void vdm_PatLibGetLibrary(vdm_PatLib* p, struct vdm_Library** lib);
void vdm_PatLibGetObject(vdm_PatLib* p, struct vis_Connect** connect);
void vdm_PatLibReadDataset(vdm_PatLib* p, int idst, void* data);
/* before Open: the kind of result file (1, 2 nodal, 3 elemental), the
   dataset prefix code its values get and an extra qualifier (0 or -4 for
   none) */
void vdm_PatLibSetResultType(vdm_PatLib* p, int type, int prefix, int extra);
/* before Open: the record columns (from 1) taken into the dataset */
void vdm_PatLibSetResultCols(vdm_PatLib* p, int ncols, const int* cols);
void vdm_PatLibGetNumEntities(vdm_PatLib* p, int enttype, int* num);
void vdm_PatLibWriteModel(vdm_PatLib* p, struct vis_Model* model, int variant);
void vdm_PatLibWriteState(vdm_PatLib* p, struct vis_RProp* rprop, struct vis_State* state);

#endif
