/* vsy_csystem.h - coordinate systems of the reading kit.
 *
 * vsy_CSystem places an origin and an orthonormal triad (rows: the unit
 * local x, y and z axes in global components) in global space, with one of
 * six coordinate types for the system's own coordinates (c1, c2, c3):
 *   1 rectangular (x, y, z)
 *   2 cylindrical about z (r, theta, z)
 *   3 spherical, latitude form (rho, theta, phi above the xy plane)
 *   4 spherical, polar form (rho, phi from the z axis, theta)
 *   5 toroidal about z with major radius R (r, theta, psi)
 *   6 cylindrical, axial first (a, theta from y toward x, r)
 * Angles are radians, or degrees where a degree flag is not 0. Types
 * outside 1..6 convert as rectangular. Nothing here reports an error.
 * The float twins compute in double; results of magnitude 1e-37 or less
 * come back as 0.
 */
#ifndef VSY_CSYSTEM_H
#define VSY_CSYSTEM_H

typedef struct vsy_CSystem
{
    int ierr; /* SYS_ERROR code; nothing sets it */
    int type;
    double origin[3];
    double triad[9];
    double radius; /* major radius of the toroidal type */
} vsy_CSystem;

vsy_CSystem* vsy_CSystemBegin(void);
void vsy_CSystemEnd(vsy_CSystem* p);
int vsy_CSystemError(vsy_CSystem* p);
void vsy_CSystemDef(vsy_CSystem* p, int type);
void vsy_CSystemSetOrigin(vsy_CSystem* p, int type, const double origin[3]);
void vsy_CSystemSetOriginTriad(vsy_CSystem* p, int type, const double origin[3],
                               const double triad[9]);
void vsy_CSystemSetOriginTriadf(vsy_CSystem* p, int type, const float origin[3],
                                const float triad[9]);
void vsy_CSystemGetOriginTriad(const vsy_CSystem* p, int* type, double origin[3],
                               double triad[9]);
void vsy_CSystemGetOriginTriadf(const vsy_CSystem* p, int* type, float origin[3], float triad[9]);
void vsy_CSystemDefPoints(vsy_CSystem* p, int mode, int type, const double origin[3],
                          const double p1[3], const double p2[3]);
void vsy_CSystemDefPointsf(vsy_CSystem* p, int mode, int type, const float origin[3],
                           const float p1[3], const float p2[3]);
void vsy_CSystemDefAxis(vsy_CSystem* p, int type, const double p1[3], const double p2[3]);
void vsy_CSystemSetRadius(vsy_CSystem* p, double radius);
void vsy_CSystemTranslate(vsy_CSystem* p, double dx, double dy, double dz);
void vsy_CSystemRotate(vsy_CSystem* p, int axis, double angle);
void vsy_CSystemLocalToRect(const vsy_CSystem* p, int deg, const double own[3], double x[3]);
void vsy_CSystemLocalToRectf(const vsy_CSystem* p, int deg, const float own[3], float x[3]);
void vsy_CSystemGlobalToLocal(const vsy_CSystem* p, int deg, const double x[3], double own[3]);
void vsy_CSystemGlobalToLocalf(const vsy_CSystem* p, int deg, const float x[3], float own[3]);
void vsy_CSystemTriad(const vsy_CSystem* p, const double x[3], double dircos[9]);
void vsy_CSystemTriadf(const vsy_CSystem* p, const float x[3], float dircos[9]);
void vsy_CSystemScalef(const vsy_CSystem* p, const float own[3], float scale[3]);
void vsy_CSystemPrint(const vsy_CSystem* p);

#endif
