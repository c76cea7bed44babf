/* vdm_lman.h - the library manager: turns the datasets of any kit reader,
 * reached through its function table, into a vis_Model, vis_State,
 * vis_History or vis_RedMat, writes those back into writable libraries,
 * and dumps, imports and lists whole datasets as text.
 *
 * Every dataset the manager reads may come from a foreign file: each
 * length, count and section word is checked against the values the
 * dataset holds before it is used, and a load that fails attaches or
 * defines nothing half-built.
 */
#ifndef VDM_LMAN_H
#define VDM_LMAN_H

#define VDM_LMAN_NUMPARAM 20
/* object type of the bound function table */
#define VDM_DATAFUN 6003

struct vdm_DataFun;
struct vdm_Dataset;
struct vis_Model;
struct vis_State;
struct vis_RProp;
struct vis_History;
struct vis_RedMat;
struct vis_IdTran;
struct vsy_Dictionary;

typedef struct vdm_LMan
{
    int ierr;
    struct vdm_DataFun* datafun;
    int iparam[VDM_LMAN_NUMPARAM];
    /* shared lists of history saving: entity lists, independent
       variables, step lists; owned with every value in them */
    int nidtran;
    struct vsy_Dictionary* idtrandict;
    int ndblvec;
    struct vsy_Dictionary* dblvecdict;
    int nintvec;
    struct vsy_Dictionary* intvecdict;
} vdm_LMan;

/* values a negative element system code needs, indexed by -code */
extern const int vis_ElemSysSize[32];

vdm_LMan* vdm_LManBegin(void);
void vdm_LManInit(vdm_LMan* p);
void vdm_LManTerm(vdm_LMan* p);
void vdm_LManEnd(vdm_LMan* p);
int vdm_LManError(vdm_LMan* p);
void vdm_LManSetObject(vdm_LMan* p, int objecttype, void* object);
void vdm_LManGetObject(vdm_LMan* p, int objecttype, void** object);
void vdm_LManSetParami(vdm_LMan* p, int type, int value);
void vdm_LManGetParami(vdm_LMan* p, int type, int* value);

void vdm_LManLoadModel(vdm_LMan* p, struct vis_Model* model);
void vdm_LManLoadState(vdm_LMan* p, struct vis_State* state, struct vis_RProp* rprop);
void vdm_LManLoadIdTranState(vdm_LMan* p, struct vis_IdTran* idtran, struct vis_State* state,
                             struct vis_RProp* rprop);
void vdm_LManSaveModel(vdm_LMan* p, struct vis_Model* model);
void vdm_LManSaveState(vdm_LMan* p, struct vis_State* state, struct vis_RProp* rprop);
void vdm_LManMakeLibDataset(vdm_LMan* p, const char* name, int* idst);
void vdm_LManLoadHistory(vdm_LMan* p, struct vis_History* history, struct vis_RProp* rprop);
void vdm_LManSaveHistory(vdm_LMan* p, struct vis_History* history, struct vis_RProp* rprop);
void vdm_LManLoadRedMat(vdm_LMan* p, struct vis_RedMat* redmat, struct vis_RProp* rprop);
void vdm_LManSaveRedMat(vdm_LMan* p, struct vis_RedMat* redmat, struct vis_RProp* rprop);
void vdm_LManExport(vdm_LMan* p, const char* pattern, const char* path);
void vdm_LManImport(vdm_LMan* p, const char* path);
void vdm_LManList(vdm_LMan* p, const char* pattern);
void vdm_LManTOC(vdm_LMan* p, const char* pattern);

/* helpers the manager names */
void vdm_DatasetHistFlag(const struct vdm_Dataset* dataset, int* flag);
/* name holds 256 bytes: the stored name, or the one built from the fields */
void vis_RPropDatasetName(struct vis_RProp* rprop, char* name);
void vis_HistoryIndepName(struct vis_History* history, char* name);
/* the model's datasets into a library of the kit's own types; errors go
   to the manager's code */
void vdm_LibraryWriteModel(struct vis_Model* model, int param5, int param15,
                           struct vdm_DataFun* df, const char* fn, vdm_LMan* lman);

#endif
