/* vdm_nasentry.h - the public entry points of the NASTRAN OUTPUT2 reader,
 * one group in the kit's usual order for an object: initialise, allocate,
 * terminate, free, then the operations. Every entry passes its arguments
 * on unchanged and returns the operation's result; the ones of the
 * function-table queries forward to what vdm_NASLibDataFun puts into
 * their slot.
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
struct vdm_Dataset;
struct vdm_NASOP2Desc;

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
    void (*SetCallback)(struct vdm_NASLib* p, void (*func)(void*, void*), void* data);
    void (*LastAppended)(struct vdm_NASLib* p);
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
    void (*AddDataset)(struct vdm_NASLib* p, struct vdm_Dataset* dataset,
                       const struct vdm_NASOP2Desc* desc);
    void (*ElemEntIds)(struct vdm_NASLib* p, int* ids);
    void (*DefModel)(struct vdm_NASLib* p, int64_t* lenelemnode);
    void (*SetSection)(struct vdm_NASLib* p, int idst, const char* section, const char* layers,
                       int64_t lrec);
    void (*TransformStress)(struct vdm_NASLib* p, int elem, int etype, int ncomp, int strain,
                            int part, float* values);
    void (*WriteModel)(struct vdm_NASLib* p, struct vis_Model* model);
    void (*WriteState)(struct vdm_NASLib* p, struct vis_RProp* rprop, struct vis_State* state);
    void (*ModelInit)(struct vdm_NASLib* p, int* numnp, int* numel, int* maxelemnode,
                      int64_t* lenelemnode);
} vdm_NASLibGroup;

/* the group, filled in order */
const vdm_NASLibGroup* vdm_NASLibGroupGet(void);

/* an object in place: every field cleared, reading status; Term closes
   what is open and frees what it holds, leaving the block itself */
void vdm_NASLibInit(struct vdm_NASLib* p);
void vdm_NASLibTerm(struct vdm_NASLib* p);

/* The progress function and its data, as SetFunction type 2 sets them but
   without its checks. */
void vdm_NASLibSetCallback(struct vdm_NASLib* p, void (*func)(void*, void*), void* data);
/* The datasets of appended files are part of the top library: after an
   Append the queries answer for it again. "Library not open". */
void vdm_NASLibLastAppended(struct vdm_NASLib* p);
/* Appends a dataset to the library the queries answer for, with a copy of
   the table descriptor its values are read by; the reader owns both from
   then on. "Library not open", a null dataset or descriptor. */
void vdm_NASLib_AddDataset(struct vdm_NASLib* p, struct vdm_Dataset* dataset,
                           const struct vdm_NASOP2Desc* desc);
/* Element entity ids of all elements in index order: the user id packed
   with the element entity type (vut_packTypeId, SYS_ELEM). */
void vdm_NASLibElemEntIds(struct vdm_NASLib* p, int* ids);
/* The model's element-node count; its section and layer tables are
   declared as the model is read. */
void vdm_NASLibDefModel(struct vdm_NASLib* p, int64_t* lenelemnode);
/* "Link.Section" and, when layers is given, "Link.Layers" of result
   dataset idst, and its record length when lrec is not negative.
   "idst= %d". */
void vdm_NASLibSetSection(struct vdm_NASLib* p, int idst, const char* section, const char* layers,
                          int64_t lrec);
/* One element location's ncomp values (3 or 6; pairs for parts 5 and 6)
   in place from the system of the element (index from 1, NASTRAN element
   type etype) into the basic system; strain: engineering shear. A
   magnitude (part 2) or a phase (part 4) cannot turn alone: for those the
   values are the location's magnitude and phase pairs, as for part 6, and
   both words come back turned. */
void vdm_NASLib_TransformStress(struct vdm_NASLib* p, int elem, int etype, int ncomp, int strain,
                                int part, float* values);
/* The model's counts: nodes, elements, largest element and element-node
   length; those of the outside mesh (SetConnect) when one is set, zero
   with nothing open. */
void vdm_NASLib_ModelInit(struct vdm_NASLib* p, int* numnp, int* numel, int* maxelemnode,
                          int64_t* lenelemnode);

#endif
