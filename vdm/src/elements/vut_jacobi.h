/* vut_jacobi.h - generalised symmetric eigenproblem A.x = lambda.B.x by
 * simultaneous Jacobi diagonalisation.
 *
 * A, B and Z are n x n by columns; only the entries on and below the
 * diagonal of A and B are read, and both are overwritten. On return column i
 * of Z is the eigenvector of eig[i] scaled to zT.B.z = +-1, eigenvalues in
 * diagonal order (unsorted). work holds n doubles. idx[i] is i + 1 for a
 * finite eigenvalue and 0 for an infinite one (eig[i] = 1e15).
 * *err 0; 1 when a pair has no real transformation or 50 sweeps do not
 * converge (results unusable); 2 when some eigenvalue is infinite.
 */
#ifndef VUT_JACOBI_H
#define VUT_JACOBI_H

/* (x, y) -> (G[0].x + G[1].y, G[2].x + G[3].y) over count strided pairs; a
   negative increment walks its vector from the far end. */
void vut_applyPlaneRot(int count, const double G[4], double* x, int incx, double* y, int incy);

void vut_eigenSymGenJacobi(int n, double* A, double* B, double* eig, double* Z, double* work,
                           int* nfinite, int* idx, int* err);

#endif
