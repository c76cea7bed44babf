/* vdm_naslib.h - NASTRAN OUTPUT2 model reader.
 *
 * vdm_NASLibOpen walks the data blocks of an OUTPUT2 file once (an XDB
 * database, library type 33, is read by vdm_nasxdb.cpp into the same
 * model), keeps a directory of every block (name, position after its head,
 * trailer), reads the coordinate systems of CSTM blocks and of the GEOM1
 * family (given by points, by grids or in other systems), the grids of the
 * GEOM1 family or,
 * without them, of the grid-point tables GPL, GPDT and BGPDT (ids from GPL,
 * BGPDT or EQEXIN) into a mesh of nodes in the basic system, and the
 * solid, shell and line elements of the GEOM2 family on them. The model
 * datasets are declared in a library. Result blocks are only listed.
 *
 * Failures set the error code and text and go to the kit's error reporter
 * under "vdm_NASLibOpen": 6 "filename= %s" when the file cannot be opened,
 * 12 when it is no OUTPUT2 file, 12 "IO error" when a block is cut short or
 * damaged, 1 "Improper Id" for a grid id of 0 or below in a grid-point
 * list, 8 "Library already open", 8 "Undefined element connection,
 * element= %d, index= %d, node= %d" for an element on a grid the file
 * does not define (reported under "vdm_NASLib_OpenOUTPUT2").
 */
#ifndef VDM_NASLIB_H
#define VDM_NASLIB_H

#include <stdint.h>

#include "vdm_nasop2key.h"

struct vis_Connect;
struct vdm_Library;
struct vdm_NASLibImpl;
struct vdm_Plex;
struct vdm_DataFun;
struct vsy_HashTable;
struct vsy_Dictionary;
struct vis_SProp;
struct vis_RCase;

typedef struct vdm_NASLib
{
    int ierr;
    char errtext[256];
    /* progress: called as progress(object, data) after every data-block
       head (steptext its name) and once the model is whole (phase 2);
       abort, set by vdm_NASLibAbort, stops the scan without an error */
    void (*progress)(void* object, void* data);
    void* progressdata;
    int abort;
    int phase; /* 0 made, 1 open started, 2 model whole, 3 done */
    char steptext[256];
    struct vdm_NASLibImpl* impl;
    /* what the function table drives (all zero after Begin) */
    int libtype;       /* 0 nothing open, 10 OUTPUT2 */
    int status;        /* 2 writing; anything else reading */
    int convention;    /* the flag word of SetConvention */
    int markundef;     /* SetMode 1 */
    int keepconnect;   /* SetMode 2 */
    int params[4];     /* SetParams: id mode, two id offsets, the fourth */
    int appendindex;   /* k for the k-th file appended to another reader */
    int firstappended; /* first dataset number of the appended files */
    struct vdm_Plex* plex;
    struct vis_Connect* connectgiven; /* SetConnect's mesh, not owned */
    struct vdm_NASLib* current;       /* the library queries answer for */
    struct vdm_NASLib* parent;        /* the root of a superelement's object */
    struct vdm_NASLibWrite* writer;   /* the file being written (status 2) */
    struct vdm_NASH5* h5;             /* what a type-34 input keeps */
} vdm_NASLib;

#define VDM_NASTRAN_OUTPUT2 10
#define VDM_NASTRAN_XDB 33

vdm_NASLib* vdm_NASLibBegin(void);
void vdm_NASLibEnd(vdm_NASLib* p);
int vdm_NASLibError(vdm_NASLib* p);
void vdm_NASLibOpen(vdm_NASLib* p, const char* path);
void vdm_NASLibClose(vdm_NASLib* p);

/* The function table of the reader. Library type 10 opens an OUTPUT2 file
   (domain 0, or -(k+1) for the k-th appended file), 33 an XDB database
   (vdm_nasxdb.h); 34 is not built in, other types are refused
   ("type= %d"). Queries answer for the library entered
   with LibDataset (1 enter the superelement library dataset idst, 2 back to
   its root, 3 back to the top). Datasets from appended files are read
   through the set of appended files. Error texts: "mode= %d",
   "status= %d", "Connect previously set", "entitytype= %d", "type= %d",
   "idst= %d", "oper= %d", "Dataset is not library", "Library not open",
   "Library not appendable", "filename= %s". */
void vdm_NASLibDataFun(vdm_NASLib* p, struct vdm_DataFun* df);
void vdm_NASLibOpen(vdm_NASLib* p, int domain, const char* path, int libtype);
void vdm_NASLibSetMode(vdm_NASLib* p, int mode, int value);
void vdm_NASLibSetConvention(vdm_NASLib* p, int mask);
void vdm_NASLibSetStatus(vdm_NASLib* p, int status);
void vdm_NASLibSetParams(vdm_NASLib* p, int idmode, int off1, int off2, int param4);
void vdm_NASLibSetConnect(vdm_NASLib* p, struct vis_Connect* connect);
void vdm_NASLibGetConnect(vdm_NASLib* p, struct vis_Connect** connect);
void vdm_NASLibGetLibrary(vdm_NASLib* p, struct vdm_Library** library);
void vdm_NASLibGetNumEntities(vdm_NASLib* p, int enttype, int* num);
void vdm_NASLibAppend(vdm_NASLib* p, const char* path, int libtype);
void vdm_NASLibLibDataset(vdm_NASLib* p, int oper, int idst);
void vdm_NASLibReadDataset(vdm_NASLib* p, int idst, void* values);
void vdm_NASLibReadDatasetCols(vdm_NASLib* p, int idst, int count, const int* list, void* values,
                               int64_t* position);
/* functype 2: the progress function and its data */
void vdm_NASLibSetFunction(vdm_NASLib* p, int functype, void (*func)(void*, void*), void* data);
/* the progress function and its data, stored without a type to check */
void vdm_NASLibSetProgress(vdm_NASLib* p, void (*func)(void*, void*), void* data);
void vdm_NASLibAbort(vdm_NASLib* p);
/* type 1: the phase */
void vdm_NASLibGetInteger(vdm_NASLib* p, int type, int* value);
/* type 2: the name of the block the scan is at */
void vdm_NASLibGetString(vdm_NASLib* p, int type, char* text);


/* the block directory, in file order */
int vdm_NASLibNumBlocks(vdm_NASLib* p);
void vdm_NASLibGetBlock(vdm_NASLib* p, int index, char name[9], int64_t* pos, int trailer[7]);
/* first block of the given name (8 characters, blank padded), or -1 */
int vdm_NASLibFindBlock(vdm_NASLib* p, const char* name);

/* the label: version, version text, solver variant, 8-byte words, swap */
void vdm_NASLibGetVersion(vdm_NASLib* p, float* version, char* text, int* variant, int* wide,
                          int* swap);

/* the mesh: nodes 1..n, user ids in association type 10, coordinates in
   the basic system (double precision); elements with their ids (type 10),
   feature (0), property id (2) and feature spec (12). Owned by the
   reader. */
struct vis_Connect* vdm_NASLibGetConnect(vdm_NASLib* p);
int vdm_NASLibNumCoordSys(vdm_NASLib* p);

/* the model datasets (X.N, NID.N, the element datasets); owned by the
   reader */
struct vdm_Library* vdm_NASLibGetLibrary(vdm_NASLib* p);

/* element properties (vis_EProp) and materials (vis_MProp) by id, from the
   first property and material tables and the elements' own values; owned
   by the reader */
struct vsy_HashTable* vdm_NASLibGetEProp(vdm_NASLib* p);
struct vsy_HashTable* vdm_NASLibGetMProp(vdm_NASLib* p);
/* restraint cases (vis_RCase, set 0 the supports) and multipoint
   constraint cases (vis_MCase) by set id; owned by the reader */
struct vsy_HashTable* vdm_NASLibGetRCase(vdm_NASLib* p);
struct vsy_HashTable* vdm_NASLibGetMCase(vdm_NASLib* p);
/* load cases (vis_LCase) by load set id: concentrated forces (type 1) and
   moments (type 2) at nodes, gravity as the acceleration; owned */
struct vsy_HashTable* vdm_NASLibGetLCase(vdm_NASLib* p);
/* the boundary-set case of a slot (3 attachment, 2 constraint modes, 0
   other), or NULL; owned */
struct vis_RCase* vdm_NASLibGetBoundaryCase(vdm_NASLib* p, int slot);
/* the EDT sets by name ("SET1-%d", "GROUP-%d"): vis_IdTran of grid ids
   (entity 1) or element ids (entity 4); owned */
struct vsy_Dictionary* vdm_NASLibGetIdLists(vdm_NASLib* p, int entity);
/* the solution property of a subcase of the case control table (the
   parameters on the first); owned */
struct vis_SProp* vdm_NASLibGetSProp(vdm_NASLib* p, int subcase);
/* the case control sets ("SET-%d") by set id: vis_IdTran of the ids that
   are nodes (entity 1) or elements (entity 4); owned */
struct vsy_HashTable* vdm_NASLibGetSets(vdm_NASLib* p, int entity);
/* the element extras by element index, as the bulk reader keeps them
   (vdm_nasfildata.h): kind 1 vdm_NASThickRec (shell thicknesses, the
   offset), 2 vdm_NASOrientRec (material system, -1 for an angle), 3
   vdm_NASElemSysRec (beam orientation vectors), 4 vdm_NASOffsetRec (beam
   end offsets); owned */
void vdm_NASLibGetExtras(vdm_NASLib* p, int kind, const void** recs, int* n);
/* the general properties (titles, the model dimension, the values the
   constraint tables give); owned */
struct vis_GProp;
struct vis_GProp* vdm_NASLibGetGProp(vdm_NASLib* p);
/* 1 the solution number, 2 the design-cycle flag, 3 the design cycle, 4
   and 5 the two eigenvector normalisation codes (7 to mass, 8 other) */
int vdm_NASLibGetValue(vdm_NASLib* p, int which);

struct vis_Model;
struct vis_RProp;
struct vis_State;
/* Writing (vdm_nasop2write.cpp, vdm_nasop2result.cpp). */
/* Open with status 2: creates the file; on failure the object's error is
   set and no writer is kept. */
void vdm_NASLib_OpenWrite(vdm_NASLib* p, const char* path);
/* the writing part of Close: the writer's last records, then the writer
   is freed */
void vdm_NASLib_CloseWrite(vdm_NASLib* p);

/* slot 15: SYS_ERROR_OPERATION "Library not open for writing" when the
   object has no file open for writing */
void vdm_NASLibWriteModel(vdm_NASLib* p, struct vis_Model* model);

/* slot 16: the state is kept in a native library on a new file beside
   the output until Close writes the result tables; SYS_ERROR_NULLOBJECT
   "GridFun object" for a state without its grid function */
void vdm_NASLibWriteState(vdm_NASLib* p, struct vis_RProp* rprop, struct vis_State* state);
void vdm_NASLib_WriteStateFun(struct vdm_DataFun* df);

/* type 34: the object owns the mesh and the library an HDF5 input made */
void vdm_NASLib_AdoptModel(vdm_NASLib* p, struct vis_Connect* connect,
                           struct vdm_Library* library);

/* slots 15 and 16 of the object's function table */
void vdm_NASLib_WriteFun(vdm_NASLib* p, struct vdm_DataFun* df);


#endif
