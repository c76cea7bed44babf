/* vut_recognize.h - recognises a plane, cylinder, sphere, cone or torus
 * from surface points and their unit normals.
 *
 * kind 1 plane, 2 cylinder, 3 sphere, 4 cone, 5 torus, 0 nothing (the other
 * outputs may then hold an abandoned candidate). Lengths are compared with
 * size * 1e-5. At least three points; the torus needs five.
 */
#ifndef VUT_RECOGNIZE_H
#define VUT_RECOGNIZE_H

void vut_recognizeSurface(int count, const double p[], const double n[], int* kind,
                          double origin[3], double axis[3], double size, double* radius2,
                          int* code, double* radius);

#endif
