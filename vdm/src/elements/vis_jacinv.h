/* vis_jacinv.h - inverses of 2x2 Jacobians and pseudo-inverses of surface
 * (2x3) and line (1x3) Jacobians.
 *
 * The scalar (determinant, |r x s|, |t|) is always written; the inverse only
 * when the scalar is not exactly 0 and flag is 0, so a singular input leaves
 * the caller's array as it was. The surface pseudo-inverse G is 3x2 by rows,
 * row i holding (dr/dx_i, ds/dx_i). Float forms form products in double.
 */
#ifndef VIS_JACINV_H
#define VIS_JACINV_H

void vut_invMat2f(int flag, const float a[4], float inv[4], float* det);
void vut_invMat2d(int flag, const double a[4], double inv[4], double* det);
void vut_invMat23f(int flag, const float J[6], float G[6], float* area);
void vut_invMat23d(int flag, const double J[6], double G[6], double* area);
void vut_invMat13f(int flag, const float t[3], float tinv[3], float* len);
void vut_invMat13d(int flag, const double t[3], double tinv[3], double* len);

#endif
