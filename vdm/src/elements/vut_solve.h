/* vut_solve.h - packed symmetric factorisation, LU, inverses and small
 * transposes of the reading kit.
 *
 * Packed symmetric matrices of order n hold n(n+1)/2 doubles, the upper
 * triangle by columns: (i, j), 1 <= i <= j <= n, at j(j-1)/2 + i - 1.
 * The LU, Gauss-Jordan and elimination routines take n x n matrices by
 * columns, vut_invMatN and vut_invMat4f by rows (either order inverts; it
 * only steers the pivoting). Everything works in place on caller storage,
 * allocates nothing and reports only through its flag arguments.
 */
#ifndef VUT_SOLVE_H
#define VUT_SOLVE_H

double vut_dotN(const double* x, const double* y, int n);

/* A = UT.D.U in place; *singular 1 on an unusable pivot (a left partly
   factorised). Negative pivots are accepted. */
void vut_factorSymPacked(double* a, int n, int* singular);
void vut_solveSymPacked(const double* a, double* b, int n);
/* p += QT.(s.W).Q: q holds m columns of n values, w is n x n by rows.
   n above 18 leaves p unchanged. */
void vut_addCongruencePacked(double* p, const double* q, const double* w, int n, int m, double s);

/* Crout with scaled partial pivoting; indx holds 1-based pivot rows, vv is
   n doubles of work. *err 1 on a zero row or a pivot within 1e-12. */
void vut_luDecomp(double* a, int n, int* indx, double* parity, double* vv, int* err);
void vut_luSolve(const double* a, int n, const int* indx, double* b);

/* No pivoting. *flag 0, 1 small pivot, -1 negative pivot (a still holds the
   inverse), 2 zero pivot (a partly transformed). */
void vut_invMatGaussJordan(double* a, int n, int* flag);
/* Removes unknown k (0-based) from a symmetric system. */
void vut_eliminateRowCol(double* a, int k, int n);

/* n up to 256: *flag 0, 1 zero pivot (a partly transformed), 3 n too large
   (a untouched). */
void vut_invMatN(double* a, int n, int* flag);
/* *flag 0, 1 zero pivot (out untouched), 2 negative pivot (out written). */
void vut_invMat4f(const float in[16], float out[16], int* flag);

void vut_transposeMat3f(float m[9]);
void vut_transposeMat3d(double m[9]);
void vut_transposeMat6d(double m[36]);
void vut_copyMat4f(const float src[16], float dst[16]);

#endif
