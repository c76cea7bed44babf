/* vdm_libframe.h - what every CFD-side reader library shares: the header
 * fields, the generic slot operations with their error texts, and the
 * chaining of appended files through a vdm_Plex. A library puts a
 * vdm_LibFrame first in its structure, so the generic slot functions
 * (vdm_LibFrame_*) take the library object itself.
 */
#ifndef VDM_LIBFRAME_H
#define VDM_LIBFRAME_H

#include <stdint.h>

struct vdm_Library;
struct vdm_Plex;
struct vdm_DataFun;
struct vis_Connect;

typedef void (*vdm_LibFrameProgress)(void* object, void* data);

/* SetStatus variants: A stores any status while closed; B takes only 1 */
#define VDM_LIBFRAME_STATUS_A 0
#define VDM_LIBFRAME_STATUS_B 1

typedef struct vdm_LibFrame
{
    int ierr;
    int open;
    int convention;
    int kept[4];
    int mode1, mode2;
    int status;
    int params[4];
    int first[3];
    int numnode, numelem;
    struct vdm_Library* library;
    int numdataset;
    int firstappended;
    struct vdm_Plex* plex;
    struct vis_Connect* connect;
    struct vis_Connect* inuse;
    vdm_LibFrameProgress progress;
    void* progressdata;
    int abort;
    int intanswer;
    char text[256];
    void* current;
    /* what the frame needs to know of its library */
    const char* prefix;    /* "vdm_PAMLib" */
    const char* connecttext; /* the SetConnect refusal */
    int statusvariant;
    unsigned keepbits[4];
    int64_t streamlen;     /* length of a memory stream appended next */
} vdm_LibFrame;

/* Init values; prefix names the operations in reports */
void vdm_LibFrameInit(vdm_LibFrame* f, const char* prefix, int statusvariant,
                      const unsigned keepbits[4], const char* connecttext);
/* ends the appended-file chain */
void vdm_LibFrameCloseChain(vdm_LibFrame* f);
/* the domain check, the answers reset and the already-open check of Open;
   false ends the Open */
int vdm_LibFrameOpenCheck(vdm_LibFrame* f, int domain);
/* 0 an own dataset to read, 1 done by the chain (or failed), -1 refused */
int vdm_LibFrameReadSplit(vdm_LibFrame* f, const char* op, int idst, int count, const int* list,
                          void* values, int64_t* position, int cols);
void vdm_LibFrameSetStreamLength(vdm_LibFrame* f, int64_t nbytes);

/* generic slot operations: obj is the library, whose first member is its
   vdm_LibFrame */
int vdm_LibFrame_Error(void* obj);
void vdm_LibFrame_SetMode(void* obj, int mode, int value);
void vdm_LibFrame_SetConvention(void* obj, int mask);
void vdm_LibFrame_SetStatus(void* obj, int status);
void vdm_LibFrame_SetParams(void* obj, int mode, int inc1, int inc2, int inc3);
void vdm_LibFrame_SetConnect(void* obj, struct vis_Connect* connect);
void vdm_LibFrame_GetObject(void* obj, struct vis_Connect** connect);
void vdm_LibFrame_GetNumEntities(void* obj, int enttype, int* num);
void vdm_LibFrame_GetLibrary(void* obj, struct vdm_Library** library);
void vdm_LibFrame_GetInteger(void* obj, int type, int* value);
void vdm_LibFrame_GetString(void* obj, int type, char* value);
void vdm_LibFrame_Query30(void* obj, int a, int b, int* value);
void vdm_LibFrame_Nothing(void* obj, int oper, int idst);
void vdm_LibFrame_AttValue(void* obj, int idst, int iatt, void* value);
void vdm_LibFrame_NumDataset(void* obj, int* num);
void vdm_LibFrame_NumAttribute(void* obj, int idst, int* num);
void vdm_LibFrame_InqDataset(void* obj, int idst, char* name, int64_t* lrec, int* nrow, int* ncol,
                             int* type);
void vdm_LibFrame_InqAttribute(void* obj, int idst, int iatt, char* name, int* len, int* type);
/* the generic Append (after a library's own refusals) and Close */
void vdm_LibFrame_Append(void* obj, const char* path, int libtype);
void vdm_LibFrame_Close(void* obj);
/* functype 2: the progress function */
void vdm_LibFrameSetFunction(vdm_LibFrame* f, int functype, vdm_LibFrameProgress func, void* data);
/* the frame's slots into a table, in the designed order; own slots of the
   library are set by the caller afterwards */
void vdm_LibFrameDataFun(void* obj, struct vdm_DataFun* df);

#endif
