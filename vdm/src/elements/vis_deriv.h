/* vis_deriv.h - spatial derivatives of shape functions at a natural point,
 * the per-node gradient operator and Jacobian determinants at the nodes.
 *
 * One row per node: (dN/dx, dN/dy, dN/dz) for solids, the in-surface or
 * along-line derivative in x, y, z for surfaces and lines, (dN/dx, dN/dy)
 * for plane elements. Where the Jacobian is singular (determinant, area or
 * length exactly 0), or the element has more nodes than the scratch (4 line,
 * 16 surface, 64 solid), every row is written as zeros.
 */
#ifndef VIS_DERIV_H
#define VIS_DERIV_H

void vis_ElemGlobalDerivs3Df(int shape, int maxi, int maxj, int maxk, const float x[][3],
                             const float rst[3], float d[][3]);
void vis_ElemGlobalDerivs3D(int shape, int maxi, int maxj, int maxk, const double x[][3],
                            const double rst[3], double d[][3]);
void vis_ElemGlobalDerivsSurff(int shape, int maxi, int maxj, const float x[][3], const float rs[2],
                               float d[][3]);
void vis_ElemGlobalDerivsSurf(int shape, int maxi, int maxj, const double x[][3],
                              const double rs[2], double d[][3]);
void vis_ElemGlobalDerivs2Df(int shape, int maxi, int maxj, const float x[][2], const float rs[2],
                             float d[][2]);
/* n 0 stands for a 2-node line; 2 to 4 nodes. */
void vis_LineGlobalDerivsf(int n, const float x[][3], float d[][3], float r);
/* n blocks of 3x9: row r of block k holds the node's derivative along
   direction c in column 3c + r, so that summing block times node vector
   gives du_x/dx, du_y/dx, du_z/dx, du_x/dy, ... */
void vis_ElemGradMatrixf(int shape, int maxi, int maxj, int maxk, int n, const float x[][3],
                         const float rst[3], float b[][27]);
/* Determinants at the corners (cornersOnly) or all nodes, in that order;
 *bad 1 when one is not above 0. */
void vis_ElemNodeJacobianDets(int cornersOnly, int shape, int maxi, int maxj, int maxk,
                              const double x[][3], double det[], int* bad);

#endif
