/* vis_lcase.h - load case: concentrated loads on nodes (types 1..6),
 * distributed loads on element faces and edges (types 1..10), element
 * loads (types 1..2) and one set of accelerations, real or complex.
 *
 * Value arrays hold, node after node, the type's components, each stride
 * doubles wide: stride 2 in complex mode 5 (real, imaginary), else 1. Mode
 * 1 moves real parts, 3 imaginary parts, 5 both. Distributed and element
 * loads find faces, edges and nodes through the attached grid functions.
 */
#ifndef VIS_LCASE_H
#define VIS_LCASE_H

struct vsy_HashTable;
struct vsy_IntHash;
struct vis_GridFun;
struct vis_Group;

#define VIS_LCASE 2320

typedef struct vis_LCaseConcRec
{
    double* vr;
    double* vi;
    int* tr;
    int* ti;
} vis_LCaseConcRec;

/* values of one loaded face, edge or element; one number sits in place */
typedef struct vis_LCaseHolder
{
    short nnode;
    short ncomp;
    double* vr;
    double* vi;
    double sr;
    double si;
    int tr;
    int ti;
} vis_LCaseHolder;

/* the faces or edges of one element: the holder itself for a count of 1 */
typedef struct vis_LCaseEntry
{
    int count;
    vis_LCaseHolder* one;
    vis_LCaseHolder** many;
} vis_LCaseEntry;

typedef struct vis_LCaseIter
{
    int* keys;
    int num;
    int pos;
} vis_LCaseIter;

typedef struct vis_LCase
{
    int ierr;
    int stride;
    int complexmode;
    int complexflag;
    struct vsy_HashTable* conc[6];
    struct vsy_IntHash* fm;
    int concmax[6];
    int conctid[6];
    struct vsy_HashTable* face[10];
    int facemax[10];
    struct vsy_HashTable* edge[10];
    int edgemax[10];
    int disttid[10];
    struct vsy_HashTable* elem[2];
    int elemmax[2];
    int elemtid[2];
    int accelflag;
    double accel[4][3];
    struct vis_GridFun* gf;
    int lid;
    char* name;
    double addfactor;
    vis_LCaseIter iter[3]; /* concentrated, distributed, element */
} vis_LCase;

vis_LCase* vis_LCaseBegin(void);
void vis_LCaseInit(vis_LCase* p);
void vis_LCaseTerm(vis_LCase* p);
void vis_LCaseEnd(vis_LCase* p);
int vis_LCaseError(vis_LCase* p);
void vis_LCaseSetObject(vis_LCase* p, int objecttype, void* object);
void vis_LCaseGetObject(vis_LCase* p, int objecttype, void** object);
void vis_LCaseSetParamd(vis_LCase* p, int type, double value);
void vis_LCaseSetComplexMode(vis_LCase* p, int mode);
void vis_LCaseGetComplexMode(vis_LCase* p, int* mode);
void vis_LCaseGetComplex(vis_LCase* p, int* flag);
void vis_LCaseSetId(vis_LCase* p, int id);
void vis_LCaseGetId(vis_LCase* p, int* id);
void vis_LCaseSetName(vis_LCase* p, const char* name);
void vis_LCaseGetName(vis_LCase* p, char* name);
void vis_LCaseClear(vis_LCase* p);
void vis_LCaseClearConc(vis_LCase* p, int type);
void vis_LCaseClearDist(vis_LCase* p, int type);
void vis_LCaseClearElem(vis_LCase* p, int type);
void vis_LCaseAnyLoad(vis_LCase* p, int* flag);

void vis_LCaseSetConcdv(vis_LCase* p, int index, int type, const double* values);
void vis_LCaseSetConc(vis_LCase* p, int index, int type, const float* values);
void vis_LCaseSetConcTId(vis_LCase* p, int index, int type, const int* tids);
void vis_LCaseConcdv(vis_LCase* p, int index, int type, double* values);
void vis_LCaseConc(vis_LCase* p, int index, int type, float* values);
void vis_LCaseConcTId(vis_LCase* p, int index, int type, int* tids);
void vis_LCaseAddConcdv(vis_LCase* p, int index, int type, const double* values);
void vis_LCaseAddConc(vis_LCase* p, int index, int type, const float* values);
void vis_LCaseConcNum(vis_LCase* p, int type, int* num);
void vis_LCaseConcMax(vis_LCase* p, int type, int* max);
void vis_LCaseConcNumTId(vis_LCase* p, int type, int* num);
void vis_LCaseConcInitIter(vis_LCase* p, int type);
void vis_LCaseConcNextIter(vis_LCase* p, int type, int* index);
void vis_LCaseConcFlag(vis_LCase* p, int index, int type, int* flag);
void vis_LCaseConcType(vis_LCase* p, int index, int* num, int* types);

void vis_LCaseSetAcceldv(vis_LCase* p, const double grav[3], const double cent[3], const double w[3],
                         const double wdot[3]);
void vis_LCaseSetAccel(vis_LCase* p, const float grav[3], const float cent[3], const float w[3],
                       const float wdot[3]);
void vis_LCaseAcceldv(vis_LCase* p, double grav[3], double cent[3], double w[3], double wdot[3]);
void vis_LCaseAccel(vis_LCase* p, float grav[3], float cent[3], float w[3], float wdot[3]);
void vis_LCaseAccelFlag(vis_LCase* p, int* flag);
void vis_LCaseClearAccel(vis_LCase* p);

void vis_LCaseSetDistdv(vis_LCase* p, int enttype, int index, int no, int type, const double* values);
void vis_LCaseSetDist(vis_LCase* p, int enttype, int index, int no, int type, const float* values);
void vis_LCaseDistdv(vis_LCase* p, int enttype, int index, int no, int type, int layout, double* values);
void vis_LCaseDist(vis_LCase* p, int enttype, int index, int no, int type, int layout, float* values);
void vis_LCaseAddDistdv(vis_LCase* p, int enttype, int index, int no, int type, const double* values);
void vis_LCaseAddDist(vis_LCase* p, int enttype, int index, int no, int type, const float* values);
void vis_LCaseAddDistCentdv(vis_LCase* p, int enttype, int index, int no, int type, const double* value);
void vis_LCaseAddDistCorndv(vis_LCase* p, int enttype, int index, int no, int type, const double* values);
void vis_LCaseSetDistTId(vis_LCase* p, int enttype, int index, int no, int type, const int* tids);
void vis_LCaseDistTId(vis_LCase* p, int enttype, int index, int no, int type, int* tids);
void vis_LCaseDistNumTId(vis_LCase* p, int type, int* num);
void vis_LCaseDistMax(vis_LCase* p, int enttype, int type, int* max);
void vis_LCaseDistNum(vis_LCase* p, int enttype, int type, int* num, int* nvalues);
void vis_LCaseDistInitIter(vis_LCase* p, int enttype, int type);
void vis_LCaseDistNextIter(vis_LCase* p, int enttype, int type, int* index);
void vis_LCaseDistFlag(vis_LCase* p, int enttype, int index, int type, int* mask);
void vis_LCaseDistType(vis_LCase* p, int enttype, int index, int no, int* num, int* types);

void vis_LCaseSetElemdv(vis_LCase* p, int index, int type, const double* values);
void vis_LCaseSetElem(vis_LCase* p, int index, int type, const float* values);
void vis_LCaseElemdv(vis_LCase* p, int index, int type, double* values);
void vis_LCaseElem(vis_LCase* p, int index, int type, float* values);
void vis_LCaseAddElemdv(vis_LCase* p, int index, int type, const double* values);
void vis_LCaseAddElem(vis_LCase* p, int index, int type, const float* values);
void vis_LCaseSetElemTId(vis_LCase* p, int index, int type, const int* tids);
void vis_LCaseElemTId(vis_LCase* p, int index, int type, int* tids);
void vis_LCaseElemNumTId(vis_LCase* p, int type, int* num);
void vis_LCaseElemMax(vis_LCase* p, int type, int* max);
void vis_LCaseElemNum(vis_LCase* p, int type, int* num, int* nvalues);
void vis_LCaseElemInitIter(vis_LCase* p, int type);
void vis_LCaseElemNextIter(vis_LCase* p, int type, int* index);
void vis_LCaseElemFlag(vis_LCase* p, int index, int type, int* flag);
void vis_LCaseElemType(vis_LCase* p, int index, int* num, int* types);

void vis_LCaseNodeGroup(vis_LCase* p, struct vis_Group* in, struct vis_Group* out);
void vis_LCaseElemGroup(vis_LCase* p, struct vis_Group* in, struct vis_Group* out);
void vis_LCaseFaceGroup(vis_LCase* p, struct vis_Group* in, struct vis_Group* out);
void vis_LCaseEdgeGroup(vis_LCase* p, struct vis_Group* in, struct vis_Group* out);
void vis_LCaseAdd(vis_LCase* p, vis_LCase* other);
void vis_LCasePrint(vis_LCase* p);

#endif
