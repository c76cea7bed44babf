/* vis_rcase.h - restraint case: constraints of node tags (0 none, 1 fixed,
 * 2 prescribed value, 3 dependent on a master) and of element tags (0, 1,
 * 2), tags 1..31, with real or complex values, table ids and dot types of
 * prescribed values. A record per node or element grows to its highest
 * tag; its arrays exist only for the kinds of data it holds.
 */
#ifndef VIS_RCASE_H
#define VIS_RCASE_H

/* Declares the restraint case, its per-index record and the functions on them. A case comes from
   Begin and goes with End, or lives in the caller's storage between Init and Term. Set the complex
   mode before storing or reading values, since it decides which parts the value arrays carry.
   Functions return results through pointers, and failures are picked up with vis_RCaseError. */
struct vsy_HashTable;
struct vis_Group;

#define VIS_RCASE 2330

/* Data of one node or element. Arrays are indexed by tag - 1, and any of them except types may be
   NULL, which reads as 0. */
typedef struct vis_RCaseRecord
{
    /* Length of every array present, and the highest tag they cover. */
    int size;
    unsigned char* types;
    /* Real parts, written in modes 1 and 5. */
    double* vr;
    /* Imaginary parts, written in modes 3 and 5. */
    double* vi;
    int* master;
    /* Table ids of the real parts; ti holds those of the imaginary parts. */
    int* tr;
    int* ti;
    int* dot;
} vis_RCaseRecord;

/* Owns both tables with their records, the name and the sorted keys. */
typedef struct vis_RCase
{
    int ierr;
    /* 1 real, 3 imaginary, 5 both; vis_RCaseInit sets 1. */
    int complexmode;
    /* Becomes 1 with mode 3 or 5 and stays so when the mode goes back to 1. */
    int complexflag;
    int maxspcindex;
    int numvalue;
    int nummaster;
    int numtid;
    int numdot;
    /* Nonzero at tag - 1 once a node constraint used the tag. */
    int spctag[31];
    struct vsy_HashTable* spc;
    int maxelcindex;
    int numelvalue;
    int elctag[31];
    struct vsy_HashTable* elc;
    int rid;
    /* NULL until a name is set, then a buffer of 81 bytes. */
    char* name;
    int iter[2];   /* position of the node and element iterations */
    int* order[2]; /* their sorted keys */
    int norder[2];
} vis_RCase;

vis_RCase* vis_RCaseBegin(void);
void vis_RCaseInit(vis_RCase* p);
void vis_RCaseTerm(vis_RCase* p);
void vis_RCaseEnd(vis_RCase* p);
int vis_RCaseError(vis_RCase* p);
void vis_RCaseSetComplexMode(vis_RCase* p, int mode);
void vis_RCaseGetComplexMode(vis_RCase* p, int* mode);
void vis_RCaseGetComplex(vis_RCase* p, int* flag);
void vis_RCaseSetId(vis_RCase* p, int id);
void vis_RCaseGetId(vis_RCase* p, int* id);
void vis_RCaseSetName(vis_RCase* p, const char* name);
void vis_RCaseGetName(vis_RCase* p, char* name);
void vis_RCaseClear(vis_RCase* p);
void vis_RCaseAnyCon(vis_RCase* p, int* flag);
void vis_RCaseAdd(vis_RCase* p, vis_RCase* other);
void vis_RCaseCopy(vis_RCase* p, vis_RCase* src);
void vis_RCasePrint(vis_RCase* p);

void vis_RCaseSetSPCdv(vis_RCase* p, int index, int tag, int type, const double* values, int master);
void vis_RCaseSetSPC(vis_RCase* p, int index, int tag, int type, const float* values, int master);
void vis_RCaseSetSPCTId(vis_RCase* p, int index, int tag, const int* tids);
void vis_RCaseSetSPCDot(vis_RCase* p, int index, int tag, int dottype);
void vis_RCaseSPCdv(vis_RCase* p, int index, int tag, int* type, double* values, int* master);
/* Needs room for two values in mode 5, otherwise for one. */
void vis_RCaseSPC(vis_RCase* p, int index, int tag, int* type, float* values, int* master);
void vis_RCaseSPCTId(vis_RCase* p, int index, int tag, int* tids);
void vis_RCaseSPCDot(vis_RCase* p, int index, int tag, int* dottype);
void vis_RCaseSPCTag(vis_RCase* p, int index, int* num, int* tags);
void vis_RCaseSPCMax(vis_RCase* p, int* max);
void vis_RCaseSPCNum(vis_RCase* p, int* num, int* numvalue, int* nummaster);
void vis_RCaseSPCNumTId(vis_RCase* p, int* num);
void vis_RCaseSPCNumDot(vis_RCase* p, int* num);
void vis_RCaseSPCUseTag(vis_RCase* p, int* num, int* tags);
void vis_RCaseSPCInitIter(vis_RCase* p);
/* Gives 0 after the last index. */
void vis_RCaseSPCNextIter(vis_RCase* p, int* index);
void vis_RCaseNodeGroup(vis_RCase* p, struct vis_Group* in, struct vis_Group* out);

void vis_RCaseSetElemCdv(vis_RCase* p, int index, int tag, int type, const double* values);
void vis_RCaseSetElemC(vis_RCase* p, int index, int tag, int type, const float* values);
void vis_RCaseElemCdv(vis_RCase* p, int index, int tag, int* type, double* values);
void vis_RCaseElemC(vis_RCase* p, int index, int tag, int* type, float* value);
void vis_RCaseElemCTag(vis_RCase* p, int index, int* num, int* tags);
void vis_RCaseElemCMax(vis_RCase* p, int* max);
void vis_RCaseElemCNum(vis_RCase* p, int* num, int* numelvalue);
void vis_RCaseElemCUseTag(vis_RCase* p, int* num, int* tags);
void vis_RCaseElemCInitIter(vis_RCase* p);
void vis_RCaseElemCNextIter(vis_RCase* p, int* index);
void vis_RCaseElemGroup(vis_RCase* p, struct vis_Group* in, struct vis_Group* out);

#endif
