/* vut_proximitygrid.h - closest points on elements given as full node
 * grids, searched over their linear sub-cells, and on linear solid cells.
 *
 * Coordinates are floats, x y z per node in grid order. A sub-cell result
 * is accepted when its distance is at most tol and, after the first,
 * strictly below the best; the accepted sub-cell's natural coordinates are
 * turned into the element's. Orders too small for one sub-cell leave
 * *found 0.
 */
#ifndef VUT_PROXIMITYGRID_H
#define VUT_PROXIMITYGRID_H

/* kind 2 triangle grid (maxi per side), 3 quadrilateral grid (maxi by
   maxj); the search ends at the first accepted crossing. */
void vut_segGridFacef(int kind, int maxi, int maxj, const float x[], const float seg[6], float tol,
                      float nat[2], float k[3], float v[3], int* found);
void vut_pointGridFacef(int kind, int maxi, int maxj, const float x[], const float q[3], float tol,
                        float nat[2], float k[3], float v[3], int* found);
/* n 4, 5, 6 or 8 nodes of a linear solid; other counts write nothing.
   Inside: q itself at distance 0; outside: the nearest face point. */
void vut_pointCellf(int n, const float x[], const float q[3], float nat[3], float k[3], float v[3],
                    float* dist);
/* shape 4 tetrahedral grid, 6 wedge grid, others hexahedral. tol 0 asks
   only whether q lies inside, and stops at the first sub-cell holding it. */
void vut_pointGridCellf(int shape, int maxi, int maxj, int maxk, const float x[], const float q[3],
                        float tol, float nat[3], float k[3], float v[3], int* found);

#endif
