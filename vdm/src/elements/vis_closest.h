/* vis_closest.h - where a point and a segment, a segment and a line, two
 * line elements, or a surface element and a line element come closest.
 *
 * status: 1 no answer; 0 converged inside both natural domains; -1 the
 * answer comes from element boundaries (end nodes, surface edges). Line
 * elements take n 0 or 1 as 2 and at most 4 nodes; surfaces at most 1024.
 */
#ifndef VIS_CLOSEST_H
#define VIS_CLOSEST_H

/* t is 0 at A, 1 at B, unclamped; a zero-length segment gives t 0. */
void vut_segmentProject(const double seg[6], const double p[3], double* t, double foot[3]);
/* flag 0 (t and q untouched) for a degenerate or nearly parallel case. */
void vut_segmentRayParam(const double seg[6], const double p[3], const double d[3], double* t, double q[3],
                         int* flag);

void vis_LineLineClosest(int na, const double xa[], int nb, const double xb[], double* ra, double* rac,
                         double* rb, double* rbc, double Pa[3], double Pb[3], int* status);
void vis_LineLineClosestf(int na, const float xa[], int nb, const float xb[], float* ra, float* rac,
                          float* rb, float* rbc, float Pa[3], float Pb[3], int* status);
void vis_SurfLineClosest(int shape, int maxi, int maxj, int ns, const double xs[], int nl, const double xl[],
                         double rs[2], double rsb[2], double* t, double* tb, double Ps[3], double Pl[3],
                         int* status);
void vis_SurfLineClosestf(int shape, int maxi, int maxj, int ns, const float xs[], int nl, const float xl[],
                          float rs[2], float rsb[2], float* t, float* tb, float Ps[3], float Pl[3],
                          int* status);

#endif
