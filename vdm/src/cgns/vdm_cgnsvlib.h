/* vdm_cgnsvlib.h - CGNS reader library (library type 26): the first base
 * of a CGNS file that has zones becomes the kit's mesh, zones merged into
 * one vis_Connect with a part per zone or section. The CGNS library does
 * the file access, through the call table of vdm_cgnsfun.h.
 */
#ifndef VDM_CGNSVLIB_H
#define VDM_CGNSVLIB_H

#include "vdm_libframe.h"

#define VDM_CGNS_LIBTYPE 26

struct vdm_DataFun;
struct vis_GProp;
struct vis_Connect;
struct vis_IdTran;
struct vdm_ConnOrder;
struct vdm_CGNSVLibZones;
struct vsy_HashTable;
struct vsy_List;
struct vis_Model;
struct vis_RProp;
struct vis_State;

typedef struct vdm_CGNSVLib
{
    vdm_LibFrame frame;
    char path[1024];
    int search;        /* decomposed-set search mode, 0..3 */
    int writefiletype; /* 1 HDF5, 2 ADF */
    int fileindex;     /* CGNS file index, 0 when none */
    /* a file written under a path too long for the library is named to it
       through its folder, held open here (descriptor + 1, 0 when none)
       while the library has the file */
    int writefolder;
    int numbase;
    int base;   /* the base in use */
    int chosen; /* the base read, 0 when none */
    int numzone;
    int celldim, physdim;
    float version;
    char versiontext[16];
    char basename[81];
    int axisym;    /* 3 for a two-dimensional axisymmetric base */
    int nodetotal; /* file nodes over all zones, before merging */
    int numnode, numelem;
    int nodeidoffset, elemidoffset;
    int partcount;
    int polygon;
    struct vis_Connect* own;
    struct vis_GProp* gprop;
    struct vis_IdTran* nodetran;
    struct vdm_ConnOrder* order;
    struct vdm_CGNSVLibZones* zones;
    struct vsy_HashTable* nodesets; /* node sets of boundary conditions, by number */
    struct vsy_HashTable* eprops;   /* element properties, by id */
    struct vis_Units* units;        /* the first DimensionalUnits found */
    struct vsy_List* sprops;        /* the base's solution property, when it holds values */
    /* further bases: the master of a base's object, the object the
       queries address, and a base object's own library dataset */
    struct vdm_CGNSVLib* parent;
    struct vdm_CGNSVLib* curobj;
    int libidst;
    /* decomposed sets: 0 plain, 1 master, -1 member; the members */
    int member;
    struct vdm_CGNSVLib* master;
    struct vdm_CGNSVLib** members;
    int nummembers;
} vdm_CGNSVLib;

vdm_CGNSVLib* vdm_CGNSVLibBegin(void);
void vdm_CGNSVLibInit(vdm_CGNSVLib* p);
void vdm_CGNSVLibTerm(vdm_CGNSVLib* p);
void vdm_CGNSVLibEnd(vdm_CGNSVLib* p);
int vdm_CGNSVLibError(vdm_CGNSVLib* p);
void vdm_CGNSVLibDataFun(vdm_CGNSVLib* p, struct vdm_DataFun* df);
void vdm_CGNSVLibOpen(vdm_CGNSVLib* p, int domain, const char* path, int libtype);
void vdm_CGNSVLibClose(vdm_CGNSVLib* p);
void vdm_CGNSVLibReadDataset(vdm_CGNSVLib* p, int idst, void* data);
/* with status 2: the model as one unstructured zone, then its results */
void vdm_CGNSVLibWriteModel(vdm_CGNSVLib* p, struct vis_Model* model);
void vdm_CGNSVLibWriteState(vdm_CGNSVLib* p, struct vis_RProp* rprop, struct vis_State* state);
void vdm_CGNSVLibAppend(vdm_CGNSVLib* p, const char* path, int libtype);
/* the mesh of the base the queries address, built first when Open left it
   for later; NULL when it cannot be built */
void vdm_CGNSVLibGetObject(vdm_CGNSVLib* p, struct vis_Connect** connect);
/* oper 1 opens the base of a "MESH.L:%d" dataset for the queries, 2 and 3
   release it */
void vdm_CGNSVLibLibDataset(vdm_CGNSVLib* p, int oper, int idst);
void vdm_CGNSVLibSetSearch(vdm_CGNSVLib* p, int search);
void vdm_CGNSVLibSetWriteFileType(vdm_CGNSVLib* p, int type);
void vdm_CGNSVLibSetFunction(vdm_CGNSVLib* p, int functype, vdm_LibFrameProgress func, void* data);
void vdm_CGNSVLibSetCallback(vdm_CGNSVLib* p, vdm_LibFrameProgress func, void* data);
void vdm_CGNSVLibAbort(vdm_CGNSVLib* p);

/* the kit zone type a section or condition name stands for */
int vdm_CGNSVLibBCNameCode(const char* name);

/* CGNS element type code to kit shape by the file's version; 0 when
   mapped, 1 for a type that has no kit form */
int vdm_CGNSVLibElemType(int type, float version, int* shape, int* maxi, int* maxj, int* maxk,
                         int* variant, int* nodes);

#endif
