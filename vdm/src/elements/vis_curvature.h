/* vis_curvature.h - curvature of line elements and curves, and principal
 * curvatures of surface elements from node normals.
 *
 * Curve status codes: 0 success, 1 zero first derivative, 2 parallel
 * vectors. Zero lengths give zero outputs, never a division by zero.
 */
#ifndef VIS_CURVATURE_H
#define VIS_CURVATURE_H

/* n of 0 stands for 2 nodes (also in the float form); n below 0 gives zeros. */
void vis_LineCurvature(int n, const double xyz[][3], const double dirs[][3], double dir[3],
                       double* rate, double ddir[3], double x);
void vis_LineCurvaturef(int n, const float xyz[][3], const float dirs[][3], float dir[3],
                        float* rate, float ddir[3], float x);
/* The sense of the first node's normal holds along the line. */
void vis_LineNodeNormalsf(int n, const float xyz[][3], float nrm[][3]);
void vut_curveRadiusf(const float d1[3], const float d2[3], float nrm[3], float* radius,
                      int* status);
void vut_curveBinormalf(const float ab[6], const float M[9], float b[3], float bm[3], int* status);
/* Fundamental forms of a linear triangle; outward normals on a sphere give
   +1/R. At umbilic points the directions are X_r and its in-plane normal. */
void vis_TriCurvatureForms(const double xyz[3][3], const double nrm[3][3], const double nat[2],
                           double normal[3], double k[2], double dirs[6]);

/* From the gradient of the interpolated node normals; outward normals on a
   sphere give -1/R. curv[0] >= curv[1]. A degenerate point gives zeros. */
void vis_ElemCurvaturef(int shape, int maxi, int maxj, const float x[], const float m[],
                        const float rs[2], float normal[3], float curv[2], float dir[6]);
void vis_TriCurvature(const double x[9], const double m[9], const double rs[2], double normal[3],
                      double curv[2], double dir[6]);

#endif
