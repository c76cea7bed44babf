/* vdm_nasentry.h - the public entry points of the NASTRAN OUTPUT2 reader,
 * one group in the kit's usual order for an object: initialise, allocate,
 * terminate, free, then the operations. Every entry passes its arguments
 * on unchanged and returns the operation's result; the ones of the
 * function-table queries forward to what vdm_NASLibDataFun puts into
 * their slot. The reader has no callback, appended-file query, dataset
 * adding, element entity ids, model definition, section choice, stress
 * transformation or model initialisation operation yet: their places are
 * null.
 */
#ifndef VDM_NASENTRY_H
#define VDM_NASENTRY_H

#include <stdint.h>

struct vdm_NASLib;
struct vdm_DataFun;
struct vdm_Library;
struct vis_Connect;
struct vis_Model;
struct vis_RProp;
struct vis_State;

typedef struct vdm_NASLibGroup
{
    void (*Init)(struct vdm_NASLib* p);
    struct vdm_NASLib* (*Alloc)(void);
    void (*Term)(struct vdm_NASLib* p);
    void (*Free)(struct vdm_NASLib* p);
    int (*Error)(struct vdm_NASLib* p);
    void (*GetInteger)(struct vdm_NASLib* p, int type, int* value);
    void (*GetString)(struct vdm_NASLib* p, int type, char* text);
    void (*SetMode)(struct vdm_NASLib* p, int mode, int value);
    void (*SetConvention)(struct vdm_NASLib* p, int mask);
    void (*SetStatus)(struct vdm_NASLib* p, int status);
    void (*SetParams)(struct vdm_NASLib* p, int idmode, int off1, int off2, int param4);
    void (*SetConnect)(struct vdm_NASLib* p, struct vis_Connect* connect);
    void (*SetFunction)(struct vdm_NASLib* p, int functype, void (*func)(void*, void*), void* data);
    void (*SetCallback)(void);
    void (*LastAppended)(void);
    void (*NoOp)(struct vdm_NASLib* p, int a, int b, int* value);
    void (*Open)(struct vdm_NASLib* p, int domain, const char* path, int libtype);
    void (*Close)(struct vdm_NASLib* p);
    void (*Append)(struct vdm_NASLib* p, const char* path, int libtype);
    void (*GetNumEntities)(struct vdm_NASLib* p, int enttype, int* num);
    void (*GetLibrary)(struct vdm_NASLib* p, struct vdm_Library** library);
    void (*NumDataset)(struct vdm_NASLib* p, int* num);
    void (*NumAttribute)(struct vdm_NASLib* p, int idst, int* num);
    void (*AttValue)(struct vdm_NASLib* p, int idst, int iatt, void* value);
    void (*InqDataset)(struct vdm_NASLib* p, int idst, char* name, int64_t* lrec, int* nrow,
                       int* ncol, int* type);
    void (*InqAttribute)(struct vdm_NASLib* p, int idst, int iatt, char* name, int* len, int* type);
    void (*GetConnect)(struct vdm_NASLib* p, struct vis_Connect** connect);
    void (*ReadDataset)(struct vdm_NASLib* p, int idst, void* values);
    void (*ReadDatasetCols)(struct vdm_NASLib* p, int idst, int count, const int* list,
                            void* values, int64_t* position);
    void (*LibDataset)(struct vdm_NASLib* p, int oper, int idst);
    void (*DataFun)(struct vdm_NASLib* p, struct vdm_DataFun* df);
    void (*AddDataset)(void);
    void (*ElemEntIds)(void);
    void (*DefModel)(void);
    void (*SetSection)(void);
    void (*TransformStress)(void);
    void (*WriteModel)(struct vdm_NASLib* p, struct vis_Model* model);
    void (*WriteState)(struct vdm_NASLib* p, struct vis_RProp* rprop, struct vis_State* state);
    void (*ModelInit)(void);
} vdm_NASLibGroup;

/* the group, filled in order */
const vdm_NASLibGroup* vdm_NASLibGroupGet(void);

/* an object in place: every field cleared, reading status; Term closes
   what is open and frees what it holds, leaving the block itself */
void vdm_NASLibInit(struct vdm_NASLib* p);
void vdm_NASLibTerm(struct vdm_NASLib* p);

#endif
