/* vdm_permaslib.h - the reader of PERMAS text files (library type 49).
 * Open reads the main file and its INCLUDE files once: components, nodes,
 * elements, node and element sets (with their ALL and BOOLEAN rules) and
 * the analysis kind become the model datasets of the reader's library.
 */
#ifndef VDM_PERMASLIB_H
#define VDM_PERMASLIB_H

#include "vdm_libframe.h"

#define VDM_PERMASLIB_TYPE 49

struct vdm_DataFun;
struct vdm_PERMASInp;
struct vdm_PERMASLibState;
struct vdm_ConnOrder;
struct vis_GProp;
struct vis_GridFun;
struct vis_ElemDat;
struct vsy_HashTable;

typedef struct vdm_PERMASLib
{
    vdm_LibFrame frame;
    char path[1024];
    char dir[1024]; /* the path up to and including its last "/" */
    char component[81];
    int analysis, nonlinear, physics;
    char keyword[256]; /* the keyword being handled */
    struct vdm_PERMASInp* inp;
    struct vdm_ConnOrder* order;
    struct vis_Connect* own;
    struct vis_GProp* gprop;
    struct vis_GridFun* gridfun; /* for systems defined by nodes */
    struct vsy_HashTable* coordsys; /* vis_CoordSys by id */
    struct vsy_HashTable* nodesets; /* vis_IdTran by set number */
    struct vsy_HashTable* elemsets;
    struct vsy_HashTable* eprop; /* vis_EProp by property number */
    struct vis_ElemDat* elemvec; /* element directions and rotations */
    struct vdm_PERMASLibState* st;
    /* the library whose model an appended file shares, or null */
    struct vdm_PERMASLib* primary;
} vdm_PERMASLib;

vdm_PERMASLib* vdm_PERMASLibBegin(void);
void vdm_PERMASLibInit(vdm_PERMASLib* p);
void vdm_PERMASLibTerm(vdm_PERMASLib* p);
void vdm_PERMASLibEnd(vdm_PERMASLib* p);
void vdm_PERMASLibDataFun(vdm_PERMASLib* p, struct vdm_DataFun* df);

int vdm_PERMASLibGetErr(vdm_PERMASLib* p);
void vdm_PERMASLibOpen(vdm_PERMASLib* p, int domain, const char* path, int libtype);
void vdm_PERMASLibClose(vdm_PERMASLib* p);
void vdm_PERMASLibAppend(vdm_PERMASLib* p, const char* path, int libtype);
/* made for a file appended to primary: its open reads only the DATA
   blocks, onto the primary's nodes and elements, whose ids every line must
   name */
void vdm_PERMASLibSetPrimary(vdm_PERMASLib* p, vdm_PERMASLib* primary);
void vdm_PERMASLibLibrary(vdm_PERMASLib* p, struct vdm_Library** lib);
void vdm_PERMASLibGetConnect(vdm_PERMASLib* p, struct vis_Connect** connect);
void vdm_PERMASLibGetNumEntities(vdm_PERMASLib* p, int enttype, int* num);
/* 1 the open stage */
void vdm_PERMASLibGetInteger(vdm_PERMASLib* p, int type, int* value);
/* 2 the keyword being handled */
void vdm_PERMASLibGetString(vdm_PERMASLib* p, int type, char* text);
void vdm_PERMASLibReadDataset(vdm_PERMASLib* p, int idst, void* data);
/* the values of the n entities (node or element ids) listed, one after the
   other in the order their lines come; position[k] where entity k begins
   (-1 without values), position[n] the total */
void vdm_PERMASLibReadDatasetCols(vdm_PERMASLib* p, int idst, int n, const int* ids, void* data,
                                  int64_t* position);

/* the value after "name =" at parameter i of a keyword line of count
   parameters into value (VDM_PERMAS_TOKEN bytes); 0 or an error code */
int vdm_PERMASLibParamValue(vdm_PERMASLib* p, struct vdm_PERMASInp* inp, int count, int i,
                            const char* keyword, const char* name, char* value);
/* the INCLUDE line just read; sets the error code on failure */
void vdm_PERMASLibInclude(vdm_PERMASLib* p, int count);

#endif
