/* vdm_abalib.h - the kit's reader of ABAQUS results: results files (.fil,
 * library type 9, binary in either byte order or ASCII) and output
 * databases (library type 8). Open scans a results file once: the model
 * records become the mesh, the node and element sets and the global
 * properties; each output variable of each increment (or mode) becomes a
 * result dataset (S.E:1:1, D.N:1:1, ...) whose records are read again
 * when its values are asked for. Output databases go through a table of
 * functions, filled from vdm_odb.h at start; while it is emptied an
 * open of type 8 fails with SYS_ERROR_FILE.
 */
#ifndef VDM_ABALIB_H
#define VDM_ABALIB_H

#include <stdint.h>

#define VDM_ABALIB_FIL 9
#define VDM_ABALIB_ODB 8

struct vdm_Library;
struct vdm_DataFun;
struct vdm_Dataset;
struct vdm_Plex;
struct vis_Connect;
struct vis_RProp;
struct vis_State;
struct vis_Model;
struct vdm_ABALibio;

typedef void (*vdm_ABALibProgress)(void* object, void* data);

typedef struct vdm_ABALib
{
    struct vdm_Library* library;
    int ierr;
    int opentype; /* 0 closed, 9 results file, 8 output database */
    char path[1024];
    int convention;
    int mode1, mode2, mode3;
    int status;
    int params[4];
    int renum[3];
    int swap;
    int numnode, numelem;
    int numdof;
    int dimension;
    int anakind, soltype;
    int severalincr;
    int planekind;
    int phase; /* 0 closed, 1 opening, 2 model read, 3 reading results */
    char progtext[256];
    struct vdm_ABALibio* io;
    char release[9], date[17], time[9], heading[81];
    char subheading[81];
    int dofwords[30];
    int numdataset;
    struct vis_Connect* connect;
    int firstappended;
    struct vdm_Plex* plex;
    vdm_ABALibProgress progress;
    void* progressdata;
    int interrupt;
    int laststate[3];
    int upgrade;
    void* odb;  /* the output-database side's own state */
    void* impl; /* tables of the results-file side */
} vdm_ABALib;

/* The output-database side, filled by whoever provides it. Each function
   sets the library's ierr on failure. */
typedef struct vdm_ABAOdbFuns
{
    int (*initialize)(void); /* starts the database library once; 0 on success */
    void (*finalize)(void);
    void (*open)(vdm_ABALib* p, const char* path, int status);
    void (*close)(vdm_ABALib* p);
    void (*read)(vdm_ABALib* p, int idst, int ncols, const int* cols, void* values,
                 int64_t* offsets);
    void (*writeState)(vdm_ABALib* p, struct vis_RProp* rprop, struct vis_State* state);
    void (*writeModel)(vdm_ABALib* p, struct vis_Model* model);
    void (*upgrade)(vdm_ABALib* p, const char* oldpath, const char* newpath);
} vdm_ABAOdbFuns;

/* process-wide; null empties the table */
void vdm_ABALibSetOdbFuns(const vdm_ABAOdbFuns* funs);
/* users of the database library counted by the output-database side */
void vdm_ABALibOdbUserDone(void);

vdm_ABALib* vdm_ABALibBegin(void);
void vdm_ABALibInit(vdm_ABALib* p);
void vdm_ABALibTerm(vdm_ABALib* p);
void vdm_ABALibEnd(vdm_ABALib* p);
void vdm_ABALibDataFun(vdm_ABALib* p, struct vdm_DataFun* df);

int vdm_ABALibError(vdm_ABALib* p);
void vdm_ABALibSetConvention(vdm_ABALib* p, int flags);
void vdm_ABALibSetMode(vdm_ABALib* p, int mode, int value);
void vdm_ABALibSetStatus(vdm_ABALib* p, int status);
void vdm_ABALibSetIntParams(vdm_ABALib* p, int p1, int p2, int p3, int p4);
void vdm_ABALibGetNumEntities(vdm_ABALib* p, int type, int* n);
void vdm_ABALibGetLibrary(vdm_ABALib* p, struct vdm_Library** library);
void vdm_ABALibGetConnect(vdm_ABALib* p, struct vis_Connect** connect);
void vdm_ABALibLibDataset(vdm_ABALib* p, int oper, int idst);
void vdm_ABALibAttValue(vdm_ABALib* p, int idst, int iatt, void* value);
void vdm_ABALibNumDataset(vdm_ABALib* p, int* n);
void vdm_ABALibNumAttribute(vdm_ABALib* p, int idst, int* n);
void vdm_ABALibInqDataset(vdm_ABALib* p, int idst, char* name, int64_t* lrec, int* nrow,
                          int* ncol, int* type);
void vdm_ABALibInqAttribute(vdm_ABALib* p, int idst, int iatt, char* name, int* len, int* type);
void vdm_ABALibGetInteger(vdm_ABALib* p, int type, int* value);
void vdm_ABALibGetString(vdm_ABALib* p, int type, char* text);
void vdm_ABALibZeroQuery(vdm_ABALib* p, int a, int b, int* value);
void vdm_ABALibOpen(vdm_ABALib* p, int domain, const char* path, int type);
void vdm_ABALibClose(vdm_ABALib* p);
void vdm_ABALibAppend(vdm_ABALib* p, const char* path, int type);
/* values as 4-byte floats (coordinates as doubles with convention 0x10) */
void vdm_ABALibReadDataset(vdm_ABALib* p, int idst, void* values);
void vdm_ABALibReadDatasetCols(vdm_ABALib* p, int idst, int ncols, const int* cols, void* values,
                               int64_t* offsets);
void vdm_ABALibWriteState(vdm_ABALib* p, struct vis_RProp* rprop, struct vis_State* state);
void vdm_ABALibWriteModel(vdm_ABALib* p, struct vis_Model* model);
void vdm_ABALibSetFunction(vdm_ABALib* p, int functype, vdm_ABALibProgress func, void* data);
void vdm_ABALibSetInterrupt(vdm_ABALib* p, vdm_ABALibProgress func, void* data);
void vdm_ABALibAbort(vdm_ABALib* p);
void vdm_ABALibUpgrade(vdm_ABALib* p, const char* oldpath, const char* newpath);
void vdm_ABALib_FreeFileData(vdm_ABALib* p);
/* "Link.Section" and, when some element's section points are not 1 to its
   count, "Link.Layers" of element (or element-node) dataset ds, from the
   section points the open file gave its elements; both tables are declared
   once in the library, and the dataset's record length follows the points.
   Another dataset is refused with SYS_ERROR_VALUE. */
void vdm_ABALib_DatasetLinks(vdm_ABALib* p, struct vdm_Dataset* ds);

#endif
