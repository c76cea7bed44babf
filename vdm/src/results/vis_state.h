/* vis_state.h - values per node, here three per node (a node vector such
 * as the coordinates a mesh reads from an attached state).
 *
 * Layout of vis_State:
 *   ierr      SYS_ERROR code of the last failure
 *   nument    entities 1..nument
 *   parent, child, datatype   as given to vis_StateDef
 *   d         3 (nument + 1) doubles, entity 0 unused; zero until set
 */
#ifndef VIS_STATE_H
#define VIS_STATE_H

#define VIS_STATE 2090

typedef struct vis_State
{
    int ierr;
    int nument;
    int parent;
    int child;
    int datatype;
    double* d;
} vis_State;

vis_State* vis_StateBegin(void);
void vis_StateInit(vis_State* s);
void vis_StateTerm(vis_State* s);
void vis_StateEnd(vis_State* s);
int vis_StateError(vis_State* s);
void vis_StateDef(vis_State* s, int nument, int parent, int child, int datatype);
void vis_StateSetData(vis_State* s, int n, const int* ix, float (*x)[3]);
void vis_StateSetDatadv(vis_State* s, int n, const int* ix, double (*x)[3]);
void vis_StateData(vis_State* s, int n, const int* ix, float (*x)[3]);
void vis_StateDatadv(vis_State* s, int n, const int* ix, double (*x)[3]);

#endif
