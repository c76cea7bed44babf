/* vis_pntloc.h - coincident points within a tolerance.
 *
 * Layout of vis_PntLoc:
 *   ierr       SYS_ERROR code of the last failure
 *   n          points 1..n
 *   tol        per-coordinate tolerance (0.001 unless set)
 *   ids, proj  point numbers and their projections on dir, ascending
 *   dir        projection direction
 *   coordobj, coordfun, coordfundv   where coordinates come from, one point
 *              at a time: fun(obj, 1, &point, x); single precision wins
 *   filterobj, filterfun   fun(obj, point, &flag): flag 0 leaves the point
 *              out of every search
 *   idobj, idfun   fun(obj, number, id) receives every answer (0 for none)
 *
 * The points are sorted by their projection on one direction; a search
 * looks only at a narrow window of projections. Coordinates are read again
 * in each search, so their source must outlive it unchanged.
 */
#ifndef VIS_PNTLOC_H
#define VIS_PNTLOC_H

typedef void (*vis_PntLocCoordFunc)(void* obj, int n, int* ids, float (*x)[3]);
typedef void (*vis_PntLocCoordFuncdv)(void* obj, int n, int* ids, double (*x)[3]);
typedef void (*vis_PntLocFilterFunc)(void* obj, int id, int* flag);
typedef void (*vis_PntLocIdFunc)(void* obj, int number, int id);

typedef struct vis_PntLoc
{
    int ierr;
    int n;
    float tol;
    int* ids;
    float* proj;
    float dir[3];
    void* coordobj;
    vis_PntLocCoordFunc coordfun;
    vis_PntLocCoordFuncdv coordfundv;
    void* filterobj;
    vis_PntLocFilterFunc filterfun;
    void* idobj;
    vis_PntLocIdFunc idfun;
} vis_PntLoc;

vis_PntLoc* vis_PntLocBegin(void);
void vis_PntLocEnd(vis_PntLoc* pl);
int vis_PntLocError(vis_PntLoc* pl);
void vis_PntLocSetTol(vis_PntLoc* pl, float tol);
void vis_PntLocSetCoordFunc(vis_PntLoc* pl, int n, vis_PntLocCoordFunc fun, void* obj);
void vis_PntLocSetCoordFuncdv(vis_PntLoc* pl, int n, vis_PntLocCoordFuncdv fun, void* obj);
void vis_PntLocSetFilterFunc(vis_PntLoc* pl, vis_PntLocFilterFunc fun, void* obj);
void vis_PntLocSetIdFunc(vis_PntLoc* pl, vis_PntLocIdFunc fun, void* obj);
/* type 1 nearest, 2 lowest number, 3 first found */
void vis_PntLocSearchId(vis_PntLoc* pl, int type, int num, float (*x)[3]);
void vis_PntLocFindDupe(vis_PntLoc* pl, int type);

#endif
