/* vis_jacobian.h - positions, tangents, normals and Jacobians of one element
 * from its node coordinates, weighted point sums and the 3x3 inverse.
 *
 * A Jacobian has one row per natural direction and one column per global
 * coordinate: J[i][c] = sum over nodes of dN/dxi_i * x[c]. Routines that
 * evaluate shape functions keep them in fixed scratch of 4 (line), 16
 * (surface) and 64 (solid) nodes; an element with more nodes gets a zero
 * result. Unit vectors of zero length are left unscaled. Nothing allocates,
 * reports or keeps state.
 */
#ifndef VIS_JACOBIAN_H
#define VIS_JACOBIAN_H

/* Positions at a natural point. A line count of 0 stands for 2 nodes. */
void vis_LinePoint(int n, const double xyz[][3], double p[3], double x);
void vis_ElemPoint2D(int shape, int maxi, int maxj, const double xyz[][3], const double nat[2],
                     double p[3]);
void vis_ElemPoint3D(int shape, int maxi, int maxj, int maxk, const double xyz[][3],
                     const double nat[3], double p[3]);

/* Unit tangent of a line element; n below 0 gives the zero vector. */
void vis_LineTangent(int n, const double xyz[][3], double t[3], double x);
void vis_LineTangentf(int n, const float xyz[][3], float t[3], float x);

/* A vector perpendicular to a (to b when a is zero), not normalised;
   (1, 0, 0) when both are zero. */
void vut_perpVector(const double a[3], const double b[3], double out[3]);
void vut_perpVectorf(const float a[3], const float b[3], double out[3]);

/* Unit normal of a triangle, quadrilateral or polygon at a natural point,
   cleaned of components within 1e-12. */
void vis_ElemNormal(int shape, int maxi, int maxj, const double xyz[][3], const double nat[2],
                    double nrm[3]);
void vis_ElemNormalf(int shape, int maxi, int maxj, const float xyz[][3], const float nat[2],
                     float nrm[3]);
/* One normal per node; grids of 5 or more nodes along a direction average
   their sub-cell normals by area. */
void vis_ElemNodeNormals(int shape, int maxi, int maxj, const double xyz[][3], double nrm[][3]);
void vis_ElemNodeNormalsf(int shape, int maxi, int maxj, const float xyz[][3], float nrm[][3]);

/* M[a][b] = sum over j < n of A_j[a] * B_j[b], M zeroed first. */
void vis_ElemJacobian(int n, const double dN[][3], const double xyz[][3], double J[9]);
void vis_ElemJacobianf(int n, const float dN[][3], const float xyz[][3], float J[9]);
void vis_ElemJacobianfd(int n, const double dN[][3], const float xyz[][3], double J[9]);
void vis_ElemJacobianSurf(int n, const double dN[][2], const double xyz[][3], double T[6]);
void vis_ElemJacobianSurff(int n, const float dN[][2], const float xyz[][3], float T[6]);
void vis_ElemJacobianSurffd(int n, const double dN[][2], const float xyz[][3], double T[6]);
void vis_ElemJacobian2D(int n, const double dN[][2], const double xy[][2], double J[4]);
void vis_ElemJacobian2Df(int n, const float dN[][2], const float xy[][2], float J[4]);

/* p = sum over j < n of w_j * pts_j, never divided by the weight total. */
void vut_interpPoint(int n, const double w[], const double pts[][3], double p[3]);
void vut_sumPointsf(int n, const float w[], const float pts[][3], float p[3]);
void vut_interpPointfd(int n, const double w[], const float pts[][3], double p[3]);

/* Determinant always written; Ainv only when it is not zero and flag is 0. */
void vut_invMat3d(int flag, const double A[9], double Ainv[9], double* det);
void vut_invMat3f(int flag, const float A[9], float Ainv[9], float* det);

#endif
