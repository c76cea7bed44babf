/* vis_pointinv.h - natural coordinates of a global point in a line,
 * surface or solid element, by Newton iteration.
 *
 * status: 1 no answer (not converged, or a degenerate Jacobian at an
 * iterate that does not already map onto the point); 0 converged inside; -1 converged outside, the second coordinate
 * output then holding the point clamped onto the natural domain. Lines take
 * n 0 as 2 and at most 4 nodes; surfaces at most 16, solids at most 64.
 */
#ifndef VIS_POINTINV_H
#define VIS_POINTINV_H

void vis_LineProject(int n, const double x[], const double p[3], double* r, double* rc, double foot[3],
                     int* status);
void vis_LineProjectf(int n, const float x[], const float p[3], float* r, float* rc, float foot[3],
                      int* status);
void vis_ElemInvMap2D(int shape, int maxi, int maxj, int n, const double x[], const double p[3],
                      double rs[2], double rsc[2], double pos[3], int* status);
void vis_ElemInvMap2Df(int shape, int maxi, int maxj, int n, const float x[], const float p[3],
                       float rs[2], float rsc[2], float pos[3], int* status);
void vis_ElemInvMap3D(int shape, int maxi, int maxj, int maxk, int n, const double x[],
                      const double p[3], double rst[3], double rstc[3], int* status);
void vis_ElemInvMap3Df(int shape, int maxi, int maxj, int maxk, int n, const float x[],
                       const float p[3], float rst[3], float rstc[3], int* status);

#endif
