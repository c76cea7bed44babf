/* vdm_anslib.h - reader of ANSYS binary results files (library type 16):
 * structural "rst", thermal "rth", magnetic "rmg" and fluid "rfl" results.
 * Open reads the headers, the node and element tables, the node locations
 * and rotations, the coordinate systems, real constants, shell sections and
 * components, and declares the model datasets as the kit does for a mesh,
 * then per result set its nodal solution, velocities, accelerations,
 * reactions and applied loads and the element results its index records
 * show (S, the strains, temperatures, energies, rotation angles), named
 * by load step and substep (D.N:1:2, S.EL:1:2). Values of a result dataset
 * are read only when asked for.
 */
#ifndef VDM_ANSLIB_H
#define VDM_ANSLIB_H

#include "vdm_anslibio.h"
#include "vdm_readframe.h"

#define VDM_ANSLIB_TYPE 16

struct vdm_DataFun;

typedef struct vdm_ANSLib
{
    vdm_ReadFrame frame; /* first: the frame's operations take the reader */
    vdm_ANSLibio* io;
    float version;
    int iversion; /* version x 10 */
    int revstrings;
    int longptr;
    int suffix;  /* 1 rst, 2 rth, 3 rmg, 4 rfl */
    int kind;    /* 1 structural, 2 thermal, 4 magnetic, 5 fluid */
    int anstype; /* the file's analysis type */
    char vertext[5];
    char date[17];
    char time[17];
    char title[81];
    int numdof;
    int dofs[32];
    int64_t limit; /* words of the file and its pieces: no count exceeds it */
    int search;    /* 1: Open reads the components of the input file below */
    char searchpath[1024];
    void* impl;    /* tables and read descriptors */
} vdm_ANSLib;

vdm_ANSLib* vdm_ANSLibBegin(void);
void vdm_ANSLibInit(vdm_ANSLib* p);
void vdm_ANSLibTerm(vdm_ANSLib* p);
void vdm_ANSLibEnd(vdm_ANSLib* p);
int vdm_ANSLibError(vdm_ANSLib* p);
void vdm_ANSLibDataFun(vdm_ANSLib* p, struct vdm_DataFun* df);
void vdm_ANSLibOpen(vdm_ANSLib* p, int domain, const char* path, int libtype);
void vdm_ANSLibClose(vdm_ANSLib* p);
void vdm_ANSLibAppend(vdm_ANSLib* p, const char* path, int libtype);
/* values as 4-byte floats (coordinates as doubles with convention 0x10),
   identifiers as 4-byte integers */
void vdm_ANSLibReadDataset(vdm_ANSLib* p, int idst, void* values);
/* rows of the listed entities (1-based) one after the other; position[k]
   where entity k begins (-1 without values), position[n] the total */
void vdm_ANSLibReadDatasetCols(vdm_ANSLib* p, int idst, int n, const int* list, void* values,
                               int64_t* position);
/* the common operations under this reader's names (the frame's own) */
void vdm_ANSLibSetMode(vdm_ANSLib* p, int type, int value);
void vdm_ANSLibSetConvention(vdm_ANSLib* p, int flags);
void vdm_ANSLibSetStatus(vdm_ANSLib* p, int status);
void vdm_ANSLibSetParams(vdm_ANSLib* p, int p1, int p2, int p3, int p4);
void vdm_ANSLibGetNumEntities(vdm_ANSLib* p, int entitytype, int* number);
void vdm_ANSLibGetLibrary(vdm_ANSLib* p, struct vdm_Library** library);
void vdm_ANSLibGetConnect(vdm_ANSLib* p, struct vis_Connect** connect);
void vdm_ANSLibNumDataset(vdm_ANSLib* p, int* number);
void vdm_ANSLibNumAttribute(vdm_ANSLib* p, int idst, int* number);
void vdm_ANSLibAttValue(vdm_ANSLib* p, int idst, int iatt, void* value);
void vdm_ANSLibInqDataset(vdm_ANSLib* p, int idst, char* name, int64_t* lrec, int* nrow,
                          int* ncol, int* type);
void vdm_ANSLibInqAttribute(vdm_ANSLib* p, int idst, int iatt, char* name, int* length,
                            int* type);
void vdm_ANSLibGetInteger(vdm_ANSLib* p, int type, int* values);
void vdm_ANSLibGetString(vdm_ANSLib* p, int type, char* string);
void vdm_ANSLibSetFunction(vdm_ANSLib* p, int functype, vdm_ReadFrameProgress func, void* data);
void vdm_ANSLibSetProgress(vdm_ANSLib* p, vdm_ReadFrameProgress func, void* data);
void vdm_ANSLibAbort(vdm_ANSLib* p);
/* Loops over the elements of a model go on several threads, each reading
   through a handle of its own, when every thread gets this many elements
   at least (16384 unless set; the tests set it small to run the threaded
   loops on small files); 0 keeps them on the caller's thread, as does
   vdm_ANSLibioSetReadAhead(0). Results are the same either way. */
void vdm_ANSLibSetThreadGrain(int elements);
/* 1: Open reads the components ("CMBLOCK", "CM" of "NSEL"/"ESEL"
   selections) of the input file the search path names; 0: it does not */
void vdm_ANSLibSetSearch(vdm_ANSLib* p, int search);
/* search 1: the input file's path (at most 1023 characters kept) */
void vdm_ANSLibSetSearchPath(vdm_ANSLib* p, int search, const char* path);

#endif
