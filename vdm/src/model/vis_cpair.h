/* vis_cpair.h - contact pair (or co-simulation region): a master side of
 * element faces or edges, or one analytic surface, and a slave side of
 * nodes with areas or of element faces or edges, with eleven typed options.
 *
 * Faces and edges of an element are kept as a flag word per element, bit
 * k-1 for face or edge k, so at most 32 per element. The mesh is read
 * through an attached vis_GridFun; a slave node finds its master face or
 * edge through a box tree over the master side, built on first need.
 */
#ifndef VIS_CPAIR_H
#define VIS_CPAIR_H

struct vsy_HashTable;
struct vsy_Concat;
struct vsy_ADTree;
struct vsy_IntHash;
struct vis_IdTran;
struct vis_GridFun;

#define VIS_CPAIR 2600
#define VIS_CPAIR_NUMVAL 11

typedef struct vis_CPairValue
{
    int set;
    void* data;
} vis_CPairValue;

typedef struct vis_CPair
{
    int ierr;
    int mastent;
    int slavent;
    int ctype;
    char* name;
    int maxmastindex;
    int maxslavindex;
    int numvaltype;
    int valslot[VIS_CPAIR_NUMVAL];
    int vallength[VIS_CPAIR_NUMVAL];
    vis_CPairValue values[VIS_CPAIR_NUMVAL];
    struct vsy_HashTable* master;
    struct vsy_HashTable* slave;
    struct vsy_Concat* pool;
    struct vsy_ADTree* tree;
    struct vsy_IntHash* slavenodes;
    int asid;
    int built;
    struct vis_IdTran* masterlist;
    struct vis_GridFun* gf;
} vis_CPair;

vis_CPair* vis_CPairBegin(void);
void vis_CPairEnd(vis_CPair* p);
void vis_CPairInit(vis_CPair* p);
void vis_CPairTerm(vis_CPair* p);
int vis_CPairError(vis_CPair* p);
void vis_CPairDef(vis_CPair* p, int mastent, int slavent);
void vis_CPairInq(vis_CPair* p, int* mastent, int* slavent);
void vis_CPairSetObject(vis_CPair* p, int objecttype, void* object);
void vis_CPairSetType(vis_CPair* p, int ctype);
void vis_CPairGetType(vis_CPair* p, int* ctype);
void vis_CPairSetName(vis_CPair* p, const char* name);
void vis_CPairGetName(vis_CPair* p, char* name);
void vis_CPairSetAsid(vis_CPair* p, int asid);
void vis_CPairGetAsid(vis_CPair* p, int* asid);

void vis_CPairSetMaster(vis_CPair* p, int index, int no);
void vis_CPairSetSlaveElem(vis_CPair* p, int index, int no);
void vis_CPairSetSlaveNode(vis_CPair* p, int index, float area);
void vis_CPairSetSlaveNodedv(vis_CPair* p, int index, double area);
void vis_CPairMaxMasterIndex(vis_CPair* p, int* index);
void vis_CPairMaxSlaveIndex(vis_CPair* p, int* index);
void vis_CPairMasterNum(vis_CPair* p, int* numentry, int* nument);
void vis_CPairSlaveNum(vis_CPair* p, int* numentry, int* nument);
void vis_CPairGetMasterFlags(vis_CPair* p, int index, int* flags);
void vis_CPairGetMasterList(vis_CPair* p, int index, int* num, int* nos);
void vis_CPairGetSlaveFlags(vis_CPair* p, int index, int* flags);
void vis_CPairGetSlaveList(vis_CPair* p, int index, int* num, int* nos);
void vis_CPairGetSlaveNode(vis_CPair* p, int index, float* area);
void vis_CPairGetSlaveNodedv(vis_CPair* p, int index, double* area);
void vis_CPairGetDefined(vis_CPair* p, int* flag);

void vis_CPairSetValuei(vis_CPair* p, int type, int value);
void vis_CPairSetValuef(vis_CPair* p, int type, float value);
void vis_CPairSetValued(vis_CPair* p, int type, double value);
void vis_CPairValueList(vis_CPair* p, int* num, int* types);
void vis_CPairValueFlag(vis_CPair* p, int type, int* flag);
void vis_CPairValueParams(vis_CPair* p, int type, int* length, int* datatype);
/* name holds 33 characters */
void vis_CPairValueName(vis_CPair* p, int type, char* name);
void vis_CPairValueInteger(vis_CPair* p, int type, int* values);
void vis_CPairValueFloat(vis_CPair* p, int type, float* values);
void vis_CPairValueDouble(vis_CPair* p, int type, double* values);

void vis_CPairNodeIdTran(vis_CPair* p, struct vis_IdTran* idtran);
void vis_CPairFaceIdTran(vis_CPair* p, int side, struct vis_IdTran* idtran);
void vis_CPairEdgeIdTran(vis_CPair* p, int side, struct vis_IdTran* idtran);
void vis_CPairMasterSlaveElem(vis_CPair* p, int index, int no, int* num, int* ix, int* nos);
void vis_CPairMasterSlaveElemNum(vis_CPair* p, int index, int no, int* num);
void vis_CPairSlaveNodeMaster(vis_CPair* p, int node, int* index, int* no);
void vis_CPairPrint(vis_CPair* p);

#endif
