/* vis_localsys.h - element local coordinate systems (triads) by system-type
 * code, per element class, and the routines that check a code for a class
 * and copy its orientation data into doubles.
 *
 * A triad is 9 doubles, row-major: rows are the local x, y and z axes in
 * global components. Codes a class does not take give the identity, turned
 * by the extra angle (degrees). Degenerate elements give degenerate triads.
 */
#ifndef VIS_LOCALSYS_H
#define VIS_LOCALSYS_H

void vis_ElemSystemPoint(int type, const double* data, const double pos[3], double triad[9],
                         double angle);
/* n of 0 stands for 2 nodes. */
void vis_ElemSystemLine(int n, int type, const double* data, const double* coords, double triad[9],
                        double angle, double x);
/* Triangle (2) or quadrilateral (3). */
void vis_ElemSystemSurf(int shape, int maxi, int maxj, int type, const double* data,
                        const double* coords, double angle, const double nat[2], double triad[9]);
/* Tetrahedron, pyramid, wedge or hexahedron (4 to 7). */
void vis_ElemSystem(int shape, int maxi, int maxj, int maxk, int type, const double* data,
                    double angle, const double* coords, const double nat[3], double triad[9]);

/* prec 2: data are floats, otherwise doubles. A code the class does not take
   sets *err = 1 and writes nothing else. */
void vis_ElemSystemDataPoint(int prec, int type, const void* data, int* typeOut, double* dataOut,
                             double* angleOut, double angle, int* err);
void vis_ElemSystemDataLine(int n, int prec, int type, const void* data, int* typeOut,
                            double* dataOut, double angle, double* angleOut, int* err);
void vis_ElemSystemDataSurf(int shape, int maxi, int maxj, int prec, int type, const void* data,
                            double angle, int* typeOut, double* dataOut, double* angleOut,
                            int* err);
void vis_ElemSystemDataSolid(int shape, int maxi, int maxj, int maxk, int prec, int type,
                             double angle, const void* data, int* typeOut, double* dataOut,
                             double* angleOut, int* err);

/* Direction data an element-system code takes, indexed by minus the code
   (codes -1 to -31): 0 none, 1 one vector per element, 2 one vector per
   element node. Points and matrices are not vectors and read 0. */
extern const int vis_ElemSysVecKind[32];

#endif
