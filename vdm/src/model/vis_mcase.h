/* vis_mcase.h - multipoint-constraint case: numbered constraints, each an
 * equation (type 1: terms of node, dof tag 1..31 and coefficient, with a
 * right-hand side) or a two-node constraint (2 tie, 3 pin, 4 link, 5 beam).
 * Constraint numbers start at 1; the maxima only grow, until Clear.
 */
#ifndef VIS_MCASE_H
#define VIS_MCASE_H

struct vsy_HashTable;

#define VIS_MCASE 2550

typedef struct vis_MCaseRecord
{
    int type;
    int nterms;
    int* ix;
    int* ig;
    double* c;
    double rhs;
} vis_MCaseRecord;

typedef struct vis_MCase
{
    int ierr;
    int maxmpcindex;
    int maxmpcterms;
    int maxrhs;
    struct vsy_HashTable* mpcs;
    int mpid;
    char* name;
} vis_MCase;

vis_MCase* vis_MCaseBegin(void);
void vis_MCaseEnd(vis_MCase* p);
void vis_MCaseInit(vis_MCase* p);
void vis_MCaseTerm(vis_MCase* p);
int vis_MCaseError(vis_MCase* p);
void vis_MCaseSetMPC(vis_MCase* p, int index, int n, const int* ix, const int* ig, const float* c, float rhs);
void vis_MCaseSetMPCdv(vis_MCase* p, int index, int n, const int* ix, const int* ig, const double* c,
                       double rhs);
void vis_MCaseSetCon(vis_MCase* p, int index, int type, const int* ix);
void vis_MCaseSetRHS(vis_MCase* p, int index, float rhs);
void vis_MCaseSetRHSdv(vis_MCase* p, int index, double rhs);
void vis_MCaseNum(vis_MCase* p, int index, int* n);
void vis_MCaseType(vis_MCase* p, int index, int* type);
/* a constraint that is no equation gives its nodes, tags 0 and
   coefficients 0 */
void vis_MCaseMPC(vis_MCase* p, int index, int* n, int* ix, int* ig, float* c, float* rhs);
void vis_MCaseMPCdv(vis_MCase* p, int index, int* n, int* ix, int* ig, double* c, double* rhs);
void vis_MCaseCon(vis_MCase* p, int index, int* type, int* n, int* ix);
void vis_MCaseDel(vis_MCase* p, int index);
void vis_MCaseMax(vis_MCase* p, int* maxmpcindex, int* maxmpcterms, int* maxrhs);
void vis_MCaseExist(vis_MCase* p, int* flag);
void vis_MCaseClear(vis_MCase* p);
void vis_MCaseAdd(vis_MCase* p, vis_MCase* src);
void vis_MCaseSetId(vis_MCase* p, int id);
void vis_MCaseGetId(vis_MCase* p, int* id);
void vis_MCaseSetName(vis_MCase* p, const char* name);
void vis_MCaseGetName(vis_MCase* p, char* name);
void vis_MCasePrint(vis_MCase* p);

vis_MCaseRecord* vis_MCase_MPCBegin(int type, int n);
void vis_MCase_MPCEnd(vis_MCaseRecord* m);

#endif
