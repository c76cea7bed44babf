/* vut_rotate.h - rotations and coordinate triads of the reading kit.
 *
 * Matrices are 3x3 by rows. A triad's rows are the unit local x, y and z
 * axes in global components, so triad.v gives local components.
 * "Rotation form": R.v turns v by the angle about the axis (right hand).
 * "Axes form": its transpose, the triad of the turned system.
 * Angles are radians except in vut_atan2Deg, vut_rotMatAngles(f) and
 * vut_rotMatToAngles, which work in degrees.
 * Nothing allocates or reports; degenerate input sets the flag where there
 * is one, otherwise zero directions stay zero. Outputs must not overlap
 * inputs.
 */
#ifndef VUT_ROTATE_H
#define VUT_ROTATE_H

double vut_atan2Deg(double y, double x);
void vut_angleFromSinCos(double* angle, double s, double c);
void vut_bisectVec(const double a[3], const double b[3], double out[3]);

/* axes form; axis 1 x, 2 y, 3 z, any other code the identity */
void vut_rotMatAxis(double m[9], int axis, double angle);
void vut_rotMatAxisf(float m[9], int axis, float angle);
/* axes form about dir; a zero dir sets *err 1 and leaves m alone */
void vut_rotMatDir(double m[9], const double dir[3], int* err, double angle);
void vut_rotMatDirf(float m[9], const float dir[3], int* err, float angle);
/* rotation form; axis must be of unit length */
void vut_rotMatAxisAngle(double m[9], const double axis[3], double angle);
void vut_rotVecToMat(const double v[3], double m[9]);
void vut_rotVecToMatRodrigues(const double v[3], double m[9]);
/* inverse of vut_rotVecToMat for angles 0 .. pi */
void vut_rotMatToVec(const double m[9], double v[3]);
/* n 3: turn about z by a1, new x by a2, new y by a3; else about z only */
void vut_rotMatAngles(double m[9], int n, const double angles[], int* rotated);
void vut_rotMatAnglesf(float m[9], int n, const float angles[], int* rotated);
void vut_rotMatToAngles(double angles[3], const double m[9]);

/* kind 0..4 chooses the axis p1 fixes and the plane p2 spans */
void vut_triadFromPoints(double t[9], int kind, const double o[3], const double p1[3],
                         const double p2[3], int* err);
void vut_triadFromVectors(double t[9], const double a[3], const double b[3], int* err);
void vut_triadFromVectorsZX(double t[9], const double a[3], const double b[3], int* err);
void vut_triadFromAxis(double t[9], const double z[3]);
void vut_triadFromZDir(double t[9], const double n[3]);
void vut_frameFromNormal(double t[9], const double n[3]);
void vut_frameFromNormalf(float t[9], const float n[3]);
void vut_triadFromXDir(double t[9], const double d[3]);
void vut_triadFromXDirf(float t[9], const float d[3]);
void vut_triadFromXDirY(double t[9], const double d[3]);
/* n 3 a triangle, otherwise a quadrilateral */
void vut_triadFromCorners(double t[9], int n, const double pts[][3]);

#endif
