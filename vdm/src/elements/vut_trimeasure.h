/* vut_trimeasure.h - circumcircles and spheres, the in-sphere test, angles
 * and altitude feet of single triangles and tetrahedra (radians).
 *
 * Degenerate input gives radius 0 with the centre left alone; the plane
 * angle routine answers flat or clockwise triangles with 0 and pi. Edge i
 * runs from corner i to corner i+1 (mod 3).
 */
#ifndef VUT_TRIMEASURE_H
#define VUT_TRIMEASURE_H

void vut_circumCircle2D(const double p[6], double centre[2], double* radius);
void vut_circumCircle3D(const double p[9], double centre[3], double* radius);
void vut_circumSphere(const double p[12], double centre[3], double* radius);
/* 1 outside the circumsphere (also for a flat tetrahedron), -1 inside, 0 on it. */
void vut_inSphereTest(const double p[12], const double q[3], int* side);
void vut_triMinAngle(const double p[9], int* edge, double* angle);
void vut_triMaxAngle(const double p[9], int* edge, double* angle);
void vut_triAngles2D(const double p[6], int* minEdge, double* minAngle, int* maxEdge, double* maxAngle);
void vut_triAngles3D(const double p[9], int* minEdge, int* maxEdge, double e[9], double L[3], double ang[3]);
void vut_triAltitudeFoot(const double p[9], int i, double* t, double foot[3]);
void vut_scalePointsByAxes(const double A[9], int n, double pts[][3]);

#endif
