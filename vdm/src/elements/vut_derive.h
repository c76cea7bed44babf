/* vut_derive.h - derived quantities of one stored result item.
 *
 * The result objects keep one item of values per entity and hand out a
 * component, magnitude, invariant or principal quantity in its place. Each
 * routine reads item `item` of `values` (floats when pre is 2, doubles
 * otherwise), computes in double and writes to out; a derive code outside
 * the routine's own list leaves out untouched.
 *
 * Items: vector x y z; tensor xx yy zz xy yz zx; general tensor the 3x3 by
 * rows; element result eight values; six-dof tx ty tz rx ry rz; scalars n.
 */
#ifndef VUT_DERIVE_H
#define VUT_DERIVE_H

/* 326..329 */
void vut_deriveVector(int pre, const void* values, int derive, int item, double* out);
/* 331..353; engShear non-zero: xy, yz, zx are engineering shears and are
   halved for every derived quantity (337 on), not for 331..336. */
void vut_deriveTensor(int pre, const void* values, int derive, int engShear, int item, double* out);
/* 361..373 */
void vut_deriveGeneralTensor(int pre, const void* values, int derive, int item, double* out);
/* 411..420 */
void vut_deriveSixDof(int pre, const void* values, int derive, int item, double* out);
/* 381..388, 391..397, 400..405 */
void vut_deriveElemRes(int pre, const void* values, int derive, int item, double* out);
/* 421 + k, k below n */
void vut_deriveScalars(int pre, int n, const void* values, int derive, int item, double* out);

/* The names the history object uses. */
void vut_deriveGenTensor(int pre, const void* values, int derive, int item, double* out);
void vut_deriveElemResult(int pre, const void* values, int derive, int item, double* out);

/* Principal values of a symmetric tensor (xx yy zz xy yz zx): byMagnitude 0
   ascending, else by magnitude; with wantDirs the unit directions follow in
   V, one row per value. */
void vut_principalTensor(const double s[6], int byMagnitude, double l[3], int wantDirs, double V[9]);

#endif
