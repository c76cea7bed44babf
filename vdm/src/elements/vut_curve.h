/* vut_curve.h - parametric curves and surfaces from control points: the
 * Bernstein, Lagrange and B-spline bases, Bezier and Lagrange curves and
 * tensor-product surfaces, triangular Bezier patches and rational B-spline
 * curves and surfaces, all in single precision.
 *
 * sel 1: values (point) only, 2: derivatives only, other: both. Control
 * points are three floats each; surface nets hold point (i, j) at j*nu + i.
 * Rational control points are homogeneous (Cartesian point times weight).
 * Counts beyond the fixed scratch (Bernstein 10 functions, Lagrange 12
 * points, B-spline order 12, triangle 9 points per edge) and a triangle of
 * 1 point per edge write nothing.
 * Zero weight sums and zero knot spans give non-finite values.
 */
#ifndef VUT_CURVE_H
#define VUT_CURVE_H

void vut_bernsteinBasisf(int sel, int n, float* B, float* dB, float* d2B, float x);
void vut_lagrangeBasisf(int sel, int n, float* L, float* dL, float* d2L, float x);
/* N[0] is the basis function of span s, N[k - 1] that of s - k + 1 */
void vut_bsplineBasisf(int k, const float t[], int s, float* N, float x);
/* derivatives with respect to a parameter running over the span with unit length */
void vut_bsplineDerivf(int k, const float t[], int s, float* dN, float x);
void vut_bsplineEvalBasisf(int sel, int n, int k, const float t[], int* s, float* N, float x, float* dN,
                           float* d2N);

void vut_bezierCurvef(int sel, int n, const float P[][3], float Q[3], float Q1[3], float Q2[3], float x);
void vut_lagrangeCurvef(int sel, int n, const float P[][3], float Q[3], float Q1[3], float Q2[3], float x);
void vut_bezierSurfacef(int sel, int nu, int nv, const float uv[2], const float P[][3], float S[3], float Sd[6],
                        float Sdd[9]);
void vut_lagrangeSurfacef(int sel, int nu, int nv, const float uv[2], const float P[][3], float S[3], float Sd[6],
                          float Sdd[9]);
/* n points per edge, control points row after row (row p holds n - p points) */
void vut_bezierTrianglef(int sel, int n, const float uv[2], const float P[][3], float S[3], float Sd[6],
                         float Sdd[6]);
void vut_nurbsCurvef(int sel, int n, int k, const float t[], const float P[][3], const float w[], float x,
                     float Q[3], float Q1[3], float Q2[3]);
void vut_nurbsSurfacef(int sel, int nu, int nv, int ku, int kv, const float uv[2], const float tu[],
                       const float tv[], const float P[][3], const float w[], float S[3], float Sd[6],
                       float Sdd[9]);

#endif
