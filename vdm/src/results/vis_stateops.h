/* vis_stateops.h - whole-state operations on a vis_State: turning values
 * into and out of local coordinate systems, arithmetic between states,
 * copies and one saved copy, extents, sums and the printed summary,
 * mapping between nodes, elements and element nodes, spatial derivatives,
 * and groups and sorted id lists picked by value.
 *
 * A vis_Group argument may be null, meaning all entities. Errors are
 * reported under the operation's own name; those that change a state set
 * its ierr, and every check runs before a value changes.
 */
#ifndef VIS_STATEOPS_H
#define VIS_STATEOPS_H

#include "vis_state.h"

struct vis_Group;
struct vis_IdTran;

/* function codes of vis_StateOperateBinary */
#define STATE_MIN 1
#define STATE_MAX 2
#define STATE_MEAN 3
#define STATE_CROSS 4
#define STATE_DOT 5
#define STATE_SUM 6

/* coordinate transformation */
void vis_StateTransform(vis_State* s, int system, struct vis_Group* group);
void vis_StateDirCos(vis_State* s, int id, float* dircos);
/* rotates one point; a non-zero direction goes towards the local system */
void vis_StateTransformValue(int datatype, int engstrain, int direction, const float* in,
                             float* out, const float R[9]);

/* arithmetic, copy and saved values */
void vis_StateOperateBinary(vis_State* s, int oper, int func, vis_State* a, vis_State* b,
                            struct vis_Group* group, float factor);
void vis_StateOperateBinarydv(vis_State* s, int oper, int func, vis_State* a, vis_State* b,
                              struct vis_Group* group, double factor);
void vis_StateOperateUnary(vis_State* s, int oper, int func, vis_State* a,
                           struct vis_Group* group, float factor);
void vis_StateOperateUnarydv(vis_State* s, int oper, int func, vis_State* a,
                             struct vis_Group* group, double factor);
void vis_StateCopy(vis_State* s, vis_State* source);
void vis_StateSave(vis_State* s);
void vis_StateRestore(vis_State* s);
void vis_StateGetSaved(vis_State* s, int* flag);

/* extents, sums and summary. n = numbers per point read (nderive, twice
   that in complex mode SYS_COMPLEX_REALIMAGINARY). Extent arrays hold 2n
   floats: the n minima, then the n maxima; location arrays (entity id,
   child point number 1.., section number) 2n ints in the same order.
   Undefined values (NaN) are skipped; a component without any defined
   value gets NaN. No entity with values leaves vis_StateExtent's array as
   it was. group NULL means every entity. Sums: n doubles (vis_StateSumdv)
   or nderive floats (vis_StateSum). vis_StateDataMax: the most numbers,
   child points and sections one read of an entity can give. */
void vis_StateDataMax(vis_State* s, int* maxnum, int* maxchild, int* maxsecs);
void vis_StateExtent(vis_State* s, struct vis_Group* group, float* extent);
void vis_StateExtentLoc(vis_State* s, struct vis_Group* group, float* extent, int* ids,
                        int* childnos);
void vis_StateExtentLocSect(vis_State* s, struct vis_Group* group, float* extent, int* ids,
                            int* childnos, int* sectnos);
void vis_StateSumdv(vis_State* s, struct vis_Group* group, double* sums);
void vis_StateSum(vis_State* s, struct vis_Group* group, float* sums);
void vis_StateSummary(vis_State* s, const char* pathname, struct vis_Group* group, int* ierr);

/* mapping between nodes and elements */
void vis_StateMap(vis_State* s, vis_State* source, struct vis_Group* group);
void vis_StateMapElemNode(vis_State* s, vis_State* source, struct vis_Group* group,
                          struct vis_IdTran* idtran);
void vis_StateMidside(vis_State* s, struct vis_Group* group);
void vis_StateDataElemdv(vis_State* s, int id, double* values);
void vis_StateDataElemRSTdv(vis_State* s, int id, const double rst[3], double* values);

/* spatial derivatives */
void vis_StateDerivative(vis_State* s, int oper, int func, vis_State* source,
                         struct vis_Group* group, float factor);

/* groups and sorted ids */
void vis_StateSetGroupParamfv(vis_State* s, int type, const float* params);
void vis_StateElemGroup(vis_State* s, int oper, struct vis_Group* group, struct vis_Group* result);
void vis_StateNodeGroup(vis_State* s, int oper, struct vis_Group* group, struct vis_Group* result);
void vis_StateSortIdTran(vis_State* s, struct vis_Group* group, struct vis_IdTran* idtran);

#endif
