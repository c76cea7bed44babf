// Derived values of symmetric stress and strain tensors: the von Mises
// equivalent, principal values and principal directions, and the small
// eigen-solvers behind them. Arithmetic in double, results in float.
//
// Components: 2D count 3 (sxx, syy, sxy); 3D count 6 (sxx, syy, szz, sxy,
// syz, szx). A component above 2.99e38 is undefined and makes every derived
// value undefined (FLT_MAX). 3x3 matrices are nine doubles, row after row.
#ifndef XJOTENSOR_H
#define XJOTENSOR_H

class XJVector;

float XJVonMises(const float* components, int count);

// which: 0 the largest, 1 the middle (3D) or smaller (2D), 2 the smallest
// (3D only); FLT_MAX for any other. values (three floats) and directions
// (three vectors) may be null; direction i belongs to value i.
float XJPrincipalValues(const float* components, int count, int which, float* values,
                        XJVector* directions);
float XJPrincipalValues2D(const float* components, float* values, XJVector* directions);
float XJPrincipalValues3D(const float* components, float* values, XJVector* directions);
float XJPrincipalValue(const float* components, int count, int which);

// Roots of a x^2 + b x + c = 0 (a must not be 0); both 0 when complex.
void XJSolveQuadratic(double* larger, double* smaller, double a, double b, double c);
// Eigenvalues l1 >= l2 of the matrix (m00 m01; m10 m11) and, when both
// vector pointers are given, their eigenvectors in the xy plane.
void XJEigen2x2(double* l1, double* l2, XJVector* e1, XJVector* e2, double m00, double m01,
                double m10, double m11);
void XJCopy3x3(const double* source, double* destination);
void XJCofactor3x3(const double* A, double* K);
// An eigenvector of A for lambda, not normalised; false (v untouched) when
// A - lambda I is not of rank 2.
bool XJEigenvector3x3(const double* A, double* v, double lambda);

#endif
