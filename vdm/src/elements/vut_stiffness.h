/* vut_stiffness.h - elastic stiffness from engineering constants, static
 * condensation of directions, and rotations about z or any axis.
 *
 * Voigt order xx, yy, zz, xy, yz, zx with engineering shear strains. The
 * 6x6 stiffness is packed: 21 doubles, lower triangle by rows. Angles are
 * in radians.
 */
#ifndef VUT_STIFFNESS_H
#define VUT_STIFFNESS_H

/* type 0 isotropic (E, nu); 1 plane orthotropic (E1, E2, nu12, G12, G23,
   G13); 2 orthotropic (E1, E2, E3, nu12, nu23, nu13, G12, G23, G13); 3 the
   21 packed values. A compliance of non-positive determinant sets *error 1
   and leaves K as it was. */
void vut_elasticStiffness(int type, const double props[], double K[21], int* error);
/* Nonzero flags remove their direction; full 0 confines the normal
   eliminations to the 3x3 normal block. */
void vut_condenseStiffness(int full, const int flags[6], double K[21]);
/* K becomes T.K.T^T; full 0 takes the input as orthotropic in its axes. */
void vut_rotStiffnessZ(int full, double K[21], double theta);
/* Components in axes turned by theta about z. */
void vut_rotSymTensorZ(double t[6], double theta);
void vut_rotVec2(double v[2], double theta);
/* Right-hand rotation of v about the unit axis. */
void vut_rotVecAxis(const double axis[3], double v[3], double theta);

#endif
