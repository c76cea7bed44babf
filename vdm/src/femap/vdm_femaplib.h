/* vdm_femaplib.h - the reader of FEMAP neutral files (library type 37).
 * Open reads the whole file once, block by block, through the neutral line
 * reader: header, nodes, elements, coordinate systems, groups, constraint
 * sets and node geometry associations become the model datasets of the
 * reader's library. Constraint sets are read after every other block, so
 * that they find their nodes wherever the node blocks lie.
 */
#ifndef VDM_FEMAPLIB_H
#define VDM_FEMAPLIB_H

#include "vdm_libframe.h"

#define VDM_FEMAPLIB_TYPE 37

struct vdm_DataFun;
struct vdm_NeutralFile;
struct vdm_FEMAPLibState;
struct vis_GProp;
struct vis_IdTran;
struct vsy_HashTable;

typedef struct vdm_FEMAPLib
{
    vdm_LibFrame frame;
    int modelint[2];     /* 6 and 3 after Init */
    double version;      /* of the neutral file, from its header block */
    char versiontext[9]; /* first 8 characters of the version with "%f" */
    char title[81];
    int sectflag;  /* a shell or beam element was read */
    int outsysflag; /* a node names an output system */
    struct vis_Connect* own;
    struct vis_GProp* gprop;
    struct vis_IdTran* nodeids; /* index -> FEMAP id */
    struct vis_IdTran* elemids;
    struct vsy_HashTable* coordsys;   /* vis_CoordSys by id */
    struct vsy_HashTable* rcase;      /* vis_RCase by constraint set id */
    struct vsy_HashTable* nodegroups; /* vis_IdTran by group id */
    struct vsy_HashTable* elemgroups;
    int numnodegroups, numelemgroups;
    struct vdm_NeutralFile* nf;
    struct vdm_FEMAPLibState* st;
} vdm_FEMAPLib;

vdm_FEMAPLib* vdm_FEMAPLibBegin(void);
void vdm_FEMAPLibInit(vdm_FEMAPLib* p);
void vdm_FEMAPLibTerm(vdm_FEMAPLib* p);
void vdm_FEMAPLibEnd(vdm_FEMAPLib* p);
void vdm_FEMAPLibDataFun(vdm_FEMAPLib* p, struct vdm_DataFun* df);

int vdm_FEMAPLibGetErr(vdm_FEMAPLib* p);
void vdm_FEMAPLibOpen(vdm_FEMAPLib* p, int domain, const char* path, int libtype);
void vdm_FEMAPLibClose(vdm_FEMAPLib* p);
void vdm_FemapLibAppend(vdm_FEMAPLib* p, const char* path, int libtype);
void vdm_FEMAPLibLibrary(vdm_FEMAPLib* p, struct vdm_Library** lib);
void vdm_FEMAPLibGetConnect(vdm_FEMAPLib* p, struct vis_Connect** connect);
void vdm_FEMAPLibGetNumEntities(vdm_FEMAPLib* p, int enttype, int* num);
void vdm_FEMAPLibReadDataset(vdm_FEMAPLib* p, int idst, void* data);

#endif
