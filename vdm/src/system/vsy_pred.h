/* vsy_pred.h - exact-sign geometric predicates of the reading kit.
 *
 * orient2d, orient3d, incircle, insphere and orient4d are evaluated in
 * double arithmetic first and accepted when an a-priori error bound proves
 * the sign; only near degeneracy do the adaptive stages on exact expansions
 * run, ending in an exact evaluation. The returned double has the exact
 * sign of the real determinant.
 *
 * Sign conventions:
 *   orient2d(a,b,c)      > 0 when a, b, c run counterclockwise
 *   orient3d(a,b,c,d)    = ((b-a) x (c-a)) . (d-a)
 *   incircle(a,b,c,d)    > 0 when d is inside the circle of ccw a, b, c
 *   insphere(a,b,c,d,e)  > 0 when e is outside the sphere and
 *                        orient3d(a,b,c,d) > 0
 *   orient4d             insphere with the lifted coordinate replaced by
 *                        the given heights
 *
 * The exact stages keep their expansions on the stack (insphere about
 * 210 KB): call them from a thread with a large stack.
 */
#ifndef VSY_PRED_H
#define VSY_PRED_H

typedef struct vsy_Pred
{
    int ierr;
    int depth;              /* outstanding PushFPU calls */
    unsigned short savedcw; /* x87 control word saved by the outermost push */
    double splitter;
    double epsilon;
    double resulterrbound;
    double ccwerrboundA, ccwerrboundB, ccwerrboundC;
    double o3derrboundA, o3derrboundB, o3derrboundC;
    double iccerrboundA, iccerrboundB, iccerrboundC;
    double isperrboundA, isperrboundB, isperrboundC;
    double o3dstaticfilter;
    double ispstaticfilter;
    int inexact;      /* orient3d and insphere give the plain double value */
    int staticfilter; /* accept the plain value beyond the static filter */
    int axischeck;    /* orient3d answers 0 for points in one axis plane */
} vsy_Pred;

void vsy_PredInit(vsy_Pred* p);
vsy_Pred* vsy_PredBegin(void);
void vsy_PredTerm(vsy_Pred* p);
void vsy_PredEnd(vsy_Pred* p);
int vsy_PredError(vsy_Pred* p);

/* X, Y, Z: extents of the region holding the points (static filters). */
void vsy_PredDef(vsy_Pred* p, int inexact, int nofilter, double X, double Y, double Z);
void vsy_PredSetAxisCheck(vsy_Pred* p, int flag);
void vsy_PredPushFPU(vsy_Pred* p);
void vsy_PredPopFPU(vsy_Pred* p);

double vsy_PredOrient2d(const vsy_Pred* p, const double* pa, const double* pb,
                        const double* pc);
double vsy_PredOrient3d(const vsy_Pred* p, const double* pa, const double* pb,
                        const double* pc, const double* pd);
double vsy_PredInCircle(const vsy_Pred* p, const double* pa, const double* pb,
                        const double* pc, const double* pd);
double vsy_PredInSphere(const vsy_Pred* p, const double* pa, const double* pb,
                        const double* pc, const double* pd, const double* pe);
double vsy_PredOrient4d(const vsy_Pred* p, const double* pa, const double* pb,
                        const double* pc, const double* pd, const double* pe, double ha,
                        double hb, double hc, double hd, double he);

/* ok = 1 when orient3d of a built-in near-degenerate set is exact. */
void vsy_PredTest(const vsy_Pred* p, int* ok);

/* Intersection tests built on the predicates.
 * tri: nine doubles (three 3D points); seg: six doubles (two 3D points).
 * kind: 0 none, 1 interior, 2 edge (index 1..3), 3 vertex (index 1..3),
 *       -1 the segment lies in the triangle's plane and meets it.
 * degenerate: 1 for an in-plane segment and a triangle with a zero normal. */
void vsy_PredTriSegment(const vsy_Pred* p, const double* tri, const double* seg, int* kind,
                        int* index, int* degenerate);
/* a, b: four doubles each (two 2D points).
 * kind: 0 none, 1 crossing, 2 end point index (1 or 2) of a lies on b,
 *       -1 collinear and overlapping; degenerate is always 0. */
void vsy_PredSegSegment(const vsy_Pred* p, const double* a, const double* b, int* kind,
                        int* index, int* degenerate);

#endif
