/* vis_history.h - one result quantity over a sequence of steps for a set of
 * nodes or elements: per entity and step the values of one data type, with
 * sections and layers for elements, element-node points, complex parts,
 * status flags, an independent value per step and, once sampled, a rank per
 * step. Steps and entities are named by the caller's ids and registered at
 * first use (steps: any non-zero id; entities: ids from 1).
 *
 * Storage: every registered entity owns a real and an imaginary array
 * (made, zero-filled, at its first store in a mode that needs them) of
 * `capacity` blocks of nrows x child count x nsecs numbers, floats for
 * precision 2 and doubles for 4. Block s (from 1) starts at (s-1) x block;
 * inside a block section by section, point by point, component by
 * component. `capacity` grows by 100 when every step slot is in use.
 *
 * An entity id that was never given values reads as zeros of its length
 * (nderive x child count, doubled in complex mode 5).
 *
 * Cutoff convention of vis_HistoryCutoffRank: for any range of count steps
 * and n below count, the cutoff is the n-th largest rank of the range
 * minus one, so the steps whose rank is above the cutoff are exactly the n
 * most telling ones; over the whole history this is numstp - n.
 */
#ifndef VIS_HISTORY_H
#define VIS_HISTORY_H

struct vis_GridFun;
struct vis_IdTran;
struct vsy_HashTable;
struct vsy_IntHash;
struct vis_State;
struct vis_Group;

typedef struct vis_History
{
    int ierr;
    int ipre;
    int numstp;
    int capacity;
    int nument;
    int enttype;
    int subtype;
    int datatype;
    int engstrain;
    int complexmode;
    int complex;
    struct vis_GridFun* gridfun;
    struct vis_IdTran* idtran;
    struct vsy_HashTable* csyshash;
    struct vsy_HashTable* elemdathash;
    struct vis_State* dircos;
    struct vis_State* rotang;
    void* obj2580;
    int iparam1;
    int iparam2;
    int nsteps;    /* steps registered */
    int nents;     /* entities registered */
    int defnumstp; /* the step count of the definition */
    int* entids;   /* entity index -> id, nument + 1 */
    struct vsy_IntHash* entlookup;
    int maxchild;
    int* nchild;  /* child points per entity index */
    int* nsecs;   /* sections per entity index */
    int* laypos;  /* layer position code per entity index */
    int** layers; /* packed words per entity index, NULL until set */
    int maxdatasize;
    int maxsecs;
    void** re; /* value arrays per entity index */
    void** im;
    int** stat; /* status arrays per entity index */
    struct vsy_IntHash* steplookup;
    int* steptable; /* step index -> id, capacity + 1 */
    float* indepf;
    double* indepd;
    int allsteps;
    char* indepname;
    int* ranks; /* rank per step index, capacity + 1 */
    int nrows;
    int derive;
    int nderive;
    int section;
    int system;
} vis_History;

/* life and definition */
vis_History* vis_HistoryBegin(void);
void vis_HistoryInit(vis_History* h);
void vis_HistoryTerm(vis_History* h);
void vis_HistoryEnd(vis_History* h);
int vis_HistoryError(vis_History* h);
void vis_HistoryDef(vis_History* h, int numstp, int nument, int parenttype, int childtype,
                    int datatype);
void vis_HistoryInq(vis_History* h, int* numstp, int* nument, int* parenttype, int* childtype,
                    int* datatype);
void vis_HistoryClear(vis_History* h);

/* settings */
void vis_HistoryPre(vis_History* h, int ipre);
void vis_HistoryGetPre(vis_History* h, int* ipre);
void vis_HistorySetObject(vis_History* h, int objecttype, void* object);
void vis_HistoryGetObject(vis_History* h, int objecttype, void** object);
void vis_HistorySetHashTable(vis_History* h, int type, struct vsy_HashTable* table);
void vis_HistorySetParami(vis_History* h, int type, int iparam);
void vis_HistorySetComplexMode(vis_History* h, int mode);
void vis_HistoryGetComplexMode(vis_History* h, int* mode);
void vis_HistoryGetComplex(vis_History* h, int* complexflag);
void vis_HistorySetEngStrain(vis_History* h, int flag);
void vis_HistoryGetEngStrain(vis_History* h, int* flag);
void vis_HistorySetSection(vis_History* h, int section);
void vis_HistoryGetSection(vis_History* h, int* section);
void vis_HistorySetSystem(vis_History* h, int system);
void vis_HistoryGetSystem(vis_History* h, int* system);
void vis_HistorySetDerive(vis_History* h, int derive);
void vis_HistoryGetDerive(vis_History* h, int* derive);
void vis_HistoryGetDeriveNum(vis_History* h, int* nderive);

/* entities, sections and layers */
void vis_HistorySetDataSect(vis_History* h, int id, int nsecs);
void vis_HistoryDataSect(vis_History* h, int n, const int* ids, int* nsecs);
void vis_HistorySetDataLayPos(vis_History* h, int id, int laypos);
void vis_HistoryDataLayPos(vis_History* h, int id, int* laypos);
void vis_HistorySetDataLayers(vis_History* h, int id, const int* positions, const int* layers);
void vis_HistoryDataLayers(vis_History* h, int id, int* positions, int* layers);
void vis_HistorySetDataStat(vis_History* h, int id, const int* stat);
void vis_HistoryDataStat(vis_History* h, int id, int* stat);

/* values */
void vis_HistorySetData(vis_History* h, int istep, int id, const float* values);
void vis_HistorySetDatadv(vis_History* h, int istep, int id, const double* values);
void vis_HistoryData(vis_History* h, int istep, int n, const int* ids, float* values);
void vis_HistoryDatadv(vis_History* h, int istep, int n, const int* ids, double* values);
void vis_HistoryDataAll(vis_History* h, int n, const int* ids, float* values);
void vis_HistoryDataAlldv(vis_History* h, int n, const int* ids, double* values);
void vis_HistoryDataNum(vis_History* h, int id, int* num, int* nchild, int* nsecs);
void vis_HistoryDataMax(vis_History* h, int* num, int* maxchild, int* maxsecs);

/* independent variable */
void vis_HistorySetIndep(vis_History* h, int istep, float value);
void vis_HistorySetIndepdv(vis_History* h, int istep, double value);
void vis_HistoryIndep(vis_History* h, int istep, float* value);
void vis_HistoryIndepdv(vis_History* h, int istep, double* value);
void vis_HistoryIndepAll(vis_History* h, float* values);
void vis_HistoryIndepAlldv(vis_History* h, double* values);
void vis_HistorySetIndepName(vis_History* h, const char* name);
void vis_HistoryGetIndepName(vis_History* h, char* name);

/* index queries */
void vis_HistoryGetIndex(vis_History* h, int index, int* id);
void vis_HistoryGetIndices(vis_History* h, int* n, int* ids);
void vis_HistoryGetNumEnt(vis_History* h, int* n);
void vis_HistoryGetStep(vis_History* h, int index, int* istep);
void vis_HistoryGetSteps(vis_History* h, int* n, int* ids);
void vis_HistoryGetNumStep(vis_History* h, int* n);

/* whole-history operations */
void vis_HistorySample(vis_History* h);
void vis_HistoryGetRank(vis_History* h, int istep, int* rank);
void vis_HistoryCutoffRank(vis_History* h, int istep1, int istep2, int n, int* cutoff);
void vis_HistoryFilter(vis_History* h, int filter);
void vis_HistoryExtent(vis_History* h, float* minmax);
void vis_HistoryCopy(vis_History* dst, vis_History* src);
void vis_HistoryList(vis_History* h, int type, struct vis_Group* group, const char* path);
void vis_HistoryPrint(vis_History* h);

#endif
