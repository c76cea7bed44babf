/* vut_proximity.h - closest points between points, segments, polylines
 * and three-node quadratic curves.
 *
 * Segments are two points one after the other, polylines n points,
 * curves three nodes at natural coordinates -1, 0, +1. A natural
 * coordinate runs from -1 to +1 along a segment, a parameter from 0 to 1;
 * a polyline coordinate runs from -1 to +1 over the whole polyline. Names
 * ending in f work in single precision, d in double, 2d in the plane.
 * Tolerance searches take a later candidate only when strictly closer.
 * Kinds: 3 near a node (node number 0-based), 2 on the edge, 0 none.
 */
#ifndef VUT_PROXIMITY_H
#define VUT_PROXIMITY_H

void vut_pointSegDistf(const float seg[6], const float q[3], float* r, float k[3], float v[3], float* dist);
void vut_pointPolylinef(int n, const float pts[], const float q[3], float tol, float* coord, float k[3],
                        float v[3], int* found);
/* index is 1-based; v runs from the chosen point to the segment. */
void vut_pointsNearSegf(int n, const float pts[], const float seg[6], float tol, int* index, float pt[3],
                        float v[3], int* found);
/* v runs from the closest point on a to the closest point on b. */
void vut_segSegDistf(const float a[6], const float b[6], float* ra, float ka[3], float v[3], float* dist);
void vut_segPolylinef(int n, const float pts[], const float s[6], float tol, float* coord, float k[3],
                      float v[3], int* found);

void vut_pointSegDist2d(const double seg[4], const double q[2], double k[2], double* dist);
/* The crossing of the two lines is written whenever they are not parallel. */
void vut_segSegDist2d(const double a[4], const double b[4], int* parallel, double* dist, double x[2]);

void vut_pointSegDistd(const double seg[6], const double q[3], double k[3], double* t, double* dist);
/* Parallel segments set the flag and write nothing else. */
void vut_segSegDistd(const double a[6], const double b[6], double* ta, double* tb, double ka[3], double kb[3],
                     int* parallel);
void vut_pointCurveDistd(const double c[9], const double q[3], double* t, double k[3], double* dist);
/* status: 0 some Newton Hessian was regular, 1 all were singular, -1 none. */
void vut_curveCurveDistd(const double a[9], const double b[9], double* ta, double* tb, double ka[3],
                         double kb[3], int* status);
void vut_pointNearLined(const double x[6], const double q[3], double tol, int* kind, int* node, double k[3],
                        int* fail);
void vut_pointNearCurved(const double x[9], const double q[3], double tol, int* kind, int* node, double k[3],
                         int* fail);
/* Callers pass distinct points. */
void vut_projectLined(const double x[6], const double q[3], double k[3], double* t);

#endif
