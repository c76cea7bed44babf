/* vut_eigen.h - closed-form eigen solvers for small matrices.
 *
 * General 3x3 matrices are nine doubles by rows; symmetric tensors are
 * (xx, yy, xy) and (xx, yy, zz, xy, yz, zx). Eigenvectors are written row by
 * row. Nothing allocates or reports; the only output is the two warning
 * lines of compute_complex_eigenvectors on standard output.
 */
#ifndef VUT_EIGEN_H
#define VUT_EIGEN_H

double vut_cubeRoot(double x);

/* Roots of the characteristic cubic. Returns
 *   3  three distinct real roots in r (largest, smallest, middle),
 *  -3  r[0] real and the pair r[1] +- i r[2],
 *   2  r[0] single and r[1] double root,
 *   1  r[0] triple root,
 *   0  complexOnly set and no complex pair (r zero). */
int vut_eigenValues3d(int complexOnly, const double A[9], double r[3]);
/* 1 and a unit vector; 0 and (1, 0, 0) when lambda is not simple. */
int vut_eigenVector3d(const double A[9], double v[3], double lambda);
/* For a -3 result: V rows are the real eigenvector, then the real and the
   imaginary part of the complex one, each normalised on its own. */
void compute_complex_eigenvectors(const double A[9], const double r[3], double V[9]);

/* Ascending by value (byMagnitude 0) or by magnitude; V written only when
   wantVectors is set, as a right-handed orthonormal set following l. */
void vut_eigenSym2d(const double s[3], int byMagnitude, double l[2], int wantVectors, double V[4]);
void vut_eigenSym2f(const float s[3], int byMagnitude, float l[2], int wantVectors, float V[4]);
void vut_eigenSym3d(const double s[6], int byMagnitude, double l[3], int wantVectors, double V[9]);
void vut_eigenSym3f(const float s[6], int byMagnitude, float l[3], int wantVectors, float V[9]);

/* F = R.U; U as (U00, U11, U22, U01, U12, U02). A zero principal stretch
   (below 1e-8 of the largest, where F^T.F can no longer tell it from 0) sets
   *err 1 and writes neither. */
void vut_polarDecomp3d(const double F[9], double R[9], double U[6], int* err);

/* 2x2 floats by columns (a11, a21, a12, a22). *count 2: real eigenvalues,
   smaller first, unit vectors (x.re, x.im, y.re, y.im) as a right-handed
   pair; 0: complex pair, vectors untouched. */
void vut_eigenGeneral2f(const float m[4], int* count, float eig[4], float vec[8]);
/* Complex results (re, im). *err 1, nothing else written, for repeated roots
   or a case the mode excludes. Vectors: mode 0 for real roots, mode 0 or 1
   for a complex pair. */
void vut_eigenGeneral3(const double a[9], int mode, int* nreal, double eig[6], double vec[18],
                       int* err);

#endif
