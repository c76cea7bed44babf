/* vdm_readframe.h - what the seven structural-results readers (ANSYS
 * results and input, MARC, LS-DYNA, I-DEAS, FEMAP, PERMAS) share: the common
 * header, the small operations every one answers alike, sub-libraries of
 * remeshed models (MARC, LS-DYNA), and the fronts of Open, Close,
 * ReadDataset(Cols) and Append. A reader puts a vdm_ReadFrame first in its
 * record, so the vdm_ReadFrame_* operations take the reader itself; reports
 * name "vdm_" + the reader's name + the operation.
 */
#ifndef VDM_READFRAME_H
#define VDM_READFRAME_H

#include <stdint.h>

struct vdm_Library;
struct vdm_Plex;
struct vdm_DataFun;
struct vis_Connect;

typedef void (*vdm_ReadFrameProgress)(void* reader, void* data);

/* what SetStatus accepts */
#define VDM_READFRAME_STATUS_ANY 0
#define VDM_READFRAME_STATUS_ONE_OPERATION 1 /* MARC */
#define VDM_READFRAME_STATUS_ONE_VALUE 2     /* LS-DYNA, FEMAP, PERMAS */

typedef struct vdm_ReadFrame
{
    int ierr;
    int type;
    struct vdm_Library* library;
    int conv;
    int kept;       /* conv masked with the bits the reader uses */
    int undefmode;
    int connmode;
    int status;
    int iparam[4];
    int idbase[2];
    int numnp, numel;
    int numdataset;
    struct vis_Connect* connect;
    int stage;
    char progtext[256];
    vdm_ReadFrameProgress progfunc;
    void* progdata;
    int abortflag;
    /* sub-libraries: readers of the same kind, one level below */
    int numsublib;
    int* sublibidst;
    struct vdm_ReadFrame* parent;
    struct vdm_ReadFrame* current;
    /* appended files */
    struct vdm_Plex* plex;
    int firstappended;
    /* the reader's description */
    const char* name;     /* "MarcLib" */
    unsigned convbits;    /* the convention bits the reader keeps */
    int statusrule;
    int countfromlibrary; /* ReadDataset counts the library's datasets */
} vdm_ReadFrame;

/* Init values of the common header */
void vdm_ReadFrameInit(vdm_ReadFrame* f, const char* name, unsigned convbits, int statusrule);
/* the report under "vdm_" + name + op */
void vdm_ReadFrameFail(vdm_ReadFrame* f, const char* op, int code, const char* fmt, ...);
/* adds a sub-library held by the library dataset idst */
int vdm_ReadFrameAddSubLib(vdm_ReadFrame* f, int idst);
void vdm_ReadFrameFreeSubLibs(vdm_ReadFrame* f);

/* the common operations; obj is a reader whose record begins with its
   vdm_ReadFrame */
int vdm_ReadFrame_Error(void* obj);
void vdm_ReadFrame_SetMode(void* obj, int type, int value);
void vdm_ReadFrame_SetConvention(void* obj, int flags);
void vdm_ReadFrame_SetStatus(void* obj, int status);
void vdm_ReadFrame_SetParams(void* obj, int p1, int p2, int p3, int p4);
void vdm_ReadFrame_GetNumEntities(void* obj, int entitytype, int* number);
void vdm_ReadFrame_GetLibrary(void* obj, struct vdm_Library** library);
void vdm_ReadFrame_GetConnect(void* obj, struct vis_Connect** connect);
void vdm_ReadFrame_NumDataset(void* obj, int* number);
void vdm_ReadFrame_NumAttribute(void* obj, int idst, int* number);
void vdm_ReadFrame_AttValue(void* obj, int idst, int iatt, void* value);
void vdm_ReadFrame_InqDataset(void* obj, int idst, char* name, int64_t* lrec, int* nrow,
                              int* ncol, int* type);
void vdm_ReadFrame_InqAttribute(void* obj, int idst, int iatt, char* name, int* length,
                                int* type);
void vdm_ReadFrame_GetInteger(void* obj, int type, int* values);
void vdm_ReadFrame_GetString(void* obj, int type, char* string);
void vdm_ReadFrame_ZeroQuery(void* obj, int a, int b, int* value);
void vdm_ReadFrame_Nothing(void* obj, int oper, int idst);
void vdm_ReadFrame_SetFunction(void* obj, int functype, vdm_ReadFrameProgress func, void* data);
void vdm_ReadFrame_SetProgress(void* obj, vdm_ReadFrameProgress func, void* data);
void vdm_ReadFrame_Abort(void* obj);
void vdm_ReadFrame_LibDataset(void* obj, int oper, int idst);

/* Fronts of the reader's own operations: each answers 1 when the reader
   goes on with its own work. */
int vdm_ReadFrameOpenFront(vdm_ReadFrame* f, int domain, int type, int owntype);
int vdm_ReadFrameCloseFront(vdm_ReadFrame* f);
/* 0 an own dataset to read, 1 read by the chain (or failed), -1 refused */
int vdm_ReadFrameReadFront(vdm_ReadFrame* f, const char* op, int idst, int count,
                           const int* list, void* values, int64_t* position, int cols);
/* the generic Append: chain made on the first, parameters, the file */
void vdm_ReadFrameAppend(vdm_ReadFrame* f, const char* path, int type, int withparams,
                         int primary);
/* announces a unit of work; 0 when the caller asked to stop (the flag is
   cleared) */
int vdm_ReadFrameProgressStep(vdm_ReadFrame* f, const char* text);

/* the slots the frame fills alike for every reader; the reader's own
   slots (3, 4, 9, 13 and any of 15, 16, 18, 20, 33) are set afterwards */
void vdm_ReadFrameDataFun(void* obj, struct vdm_DataFun* df);

#endif
