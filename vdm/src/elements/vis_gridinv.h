/* vis_gridinv.h - inverse maps of grid elements, found by Newton steps on
 * their linear sub-cells.
 *
 * Each step works in the local coordinates of the cell that holds the
 * iterate and maps the update back to element coordinates, so the iterate
 * can move from cell to cell; large steps are damped or stretched from the
 * history of iterates. Status: 0 converged inside, -1 converged and clamped
 * into the element, 1 no convergence (20 steps, or a non-positive
 * derivative, tangent length or determinant).
 */
#ifndef VIS_GRIDINV_H
#define VIS_GRIDINV_H

/* The natural coordinate where a field increasing along an n-node grid
   line reaches target. r is the iterate; rc the answer. */
void vis_LineCellValueInvf(int n, const float vals[], float* r, float* rc, int* status,
                           float target);
/* The foot of p on an n-node grid line. */
void vis_LineCellProjectf(int n, const float x[][3], const float p[3], float* r, float* rc,
                          int* status);
void vis_ElemCellInvMap2Df(int shape, int maxi, int maxj, const float x[][3], const float p[3],
                           float rs[2], float rsc[2], int* status);
void vis_ElemCellInvMap3Df(int shape, int maxi, int maxj, int maxk, const float x[][3],
                           const float p[3], float rst[3], float rstc[3], int* status);

#endif
