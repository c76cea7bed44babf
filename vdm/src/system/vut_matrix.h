/* vut_matrix.h - small vector and matrix routines of the reading kit.
 *
 * Plain functions over caller-owned arrays: nothing allocates, reports or
 * checks its arguments. Square matrices are stored by rows, element (i, j)
 * of an order-m matrix at i*m + j; point lists hold x, y, z per point;
 * tables of n rows and m columns hold entry (row j, column i) at j*m + i;
 * packed symmetric matrices hold the lower triangle by rows, (i, j) with
 * j <= i at i*(i+1)/2 + j. Outputs must not overlap inputs.
 *
 * The float 3x3 products take their operands the other way round from the
 * double ones: vut_mulMat3f(a, b, c) is vut_mulMat3d(b, a, c), and so for
 * the BT and AT forms. Callers depend on that order.
 */
#ifndef VUT_MATRIX_H
#define VUT_MATRIX_H

/* products: (a, b, c) */
void vut_mulMat3d(const double a[9], const double b[9], double c[9]);     /* a.b */
void vut_mulMat3dBT(const double a[9], const double b[9], double c[9]);   /* a.bT */
void vut_mulMat3dAT(const double a[9], const double b[9], double c[9]);   /* aT.b */
void vut_mulMat3dATBT(const double a[9], const double b[9], double c[9]); /* aT.bT */
void vut_mulMat3f(const float a[9], const float b[9], float c[9]);        /* b.a */
void vut_mulMat3fBT(const float a[9], const float b[9], float c[9]);      /* b.aT */
void vut_mulMat3fAT(const float a[9], const float b[9], float c[9]);      /* bT.a */
void vut_mulMat2d(const double a[4], const double b[4], double c[4]);
void vut_mulMat2dBT(const double a[4], const double b[4], double c[4]);
void vut_mulMat2dAT(const double a[4], const double b[4], double c[4]);
void vut_mulMat2dATBT(const double a[4], const double b[4], double c[4]);
void vut_mulMat4f(const float a[16], const float b[16], float c[16]);
void vut_mulMat4fBT(const float a[16], const float b[16], float c[16]);
void vut_mulMatVec4f(const float m[16], const float x[4], float y[4]);
void vut_mulMatVec6d(const double m[36], const double x[6], double y[6]);
void vut_mulMatTVec6d(const double m[36], const double x[6], double y[6]);
void vut_mulSymPackedVec(const double* a, const double* x, int n, double* y);

/* dot products and weighted sums (never divided by the total weight) */
void vut_dotf(int n, const float* a, const float* b, float* out);
void vut_dot(int n, const double* a, const double* b, double* out);
void vut_centroidWeighted(int n, const double* p, const double* w, double out[3]);
void vut_centroidWeightedf(int n, const float* p, const float* w, float out[3]);
void vut_centroidWeightedfd(int n, const float* p, const double* w, double out[3]);
void vut_centroidWeighted2(int n, const double* p, const double* w, double out[2]);
void vut_centroidWeighted2f(int n, const float* p, const float* w, float out[2]);
void vut_centroidWeighted9f(int n, const float* m, const float* w, float out[9]);
/* out[i][j] = sum over nodes k of d[k][i] * x[k][j] */
void vut_jacobian3f(int n, const float* x, const float* d, float out[9]);
void vut_jacobian2f(int n, const float* x, const float* d, float out[4]);

/* averages and column statistics */
void vut_centroidPoints(const double* p, int n, double out[3]);
void vut_centroidPointsf(const float* p, int n, float out[3]);
void vut_averagePointsf(int n, const float* p, float out[3]);
void vut_meanColumns(int m, const double* t, int n, double* out);
void vut_meanColumnsf(int m, const float* t, int n, float* out);
/* The column mean as well, rows first. */
void vut_sumColumns(int n, int m, const double* t, double* out);
void vut_sumColumnsf(int n, int m, const float* t, float* out);
/* mode 0: least (greatest) value; other modes: the entry of least (greatest)
   magnitude with its sign, the earliest row on ties. n < 1 writes nothing. */
void vut_minColumns(int mode, int n, int m, const double* t, double* out);
void vut_minColumnsf(int mode, int n, int m, const float* t, float* out);
void vut_maxColumns(int mode, int n, int m, const double* t, double* out);
void vut_maxColumnsf(int mode, int n, int m, const float* t, float* out);
void vut_rowsEqual(int n, int m, const double* t, int* out);

/* gathers and scatter-adds through index lists (indices are not tested) */
void vut_gatherCompf(int nc, const float* src, int n, const int* idx, float* dst);
void vut_gatherComp(int nc, const double* src, int n, const int* idx, double* dst);
void vut_gatherPointsf(const float* p, int n, const int* idx, float* out);
void vut_gatherPointsfToD(const float* p, int n, const int* idx, double* out);
void vut_gatherPoints(const double* p, int n, const int* idx, double* out);
void vut_gatherInt(const int* src, int n, const int* idx, int* dst);
void vut_scatterAddCompf(int nc, const float* v, int n, const int* idx, float* dst);
void vut_scatterAddComp(int nc, const double* v, int n, const int* idx, double* dst);
void vut_scatterAddConstf(int nc, const float* v, int n, const int* idx, float* dst);

/* small vectors and scalars */
void vut_maxVec3f(const float v[3], float* out);
void vut_minVec3f(const float v[3], float* out);
/* n < 1 writes nothing */
void vut_minMaxf(const float* v, int n, float* min, float* max);
void vut_clampf(float* v, int n, float lo, float hi);
double vut_normalizeVec3f(float v[3]);
void vut_shrinkPointsf(int n, float* p, const float c[3], float s);
void vut_polarToRectf(float* x, float* y, float r, float deg);
void vut_rectToPolarf(float* r, float* deg, float x, float y);
void vut_polarToRect(double* x, double* y, double r, double deg);
void vut_rectToPolar(double* r, double* deg, double x, double y);
/* rows of (sub, diag, super, rhs); no pivoting, no zero-pivot test;
   n < 1 does nothing */
void vut_solveTridiagf(float* rows, int n, float* x);
/* Rotation (rotation form) turning unit a into unit b; parallel or opposite
   directions leave axis zero and r unwritten. */
void vut_rotMatFromVectors(const double a[3], const double b[3], double axis[3], double r[9]);
void vut_adaptSteps(int iter, int n, const float* xnew, float* xcur, float* xprev, float* step);

#endif
