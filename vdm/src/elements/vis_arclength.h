/* vis_arclength.h - length along curved line elements, the point halving
 * that length, and cubic Hermite curves between two points.
 *
 * Line nodes in grid order (end, interior nodes, end), n = 2, 3 or 4; n 0
 * reads as a 2-node line. Hermite mode: 0 positions and curvature vectors,
 * 1 positions, 2 curvature vectors, other values nothing. Coincident end
 * points or a count below 1 write nothing; where the first derivative
 * vanishes the curvature vector is zero.
 */
#ifndef VIS_ARCLENGTH_H
#define VIS_ARCLENGTH_H

/* length from r = -1 to r; n 1 or negative gives 0 */
double vis_LineArcLength(int n, const double x[][3], double* length, double r);
void vis_LineArcMidpoint(int n, const double x[][3], double point[3]);
void vut_hermiteCurve(const double p[2][3], const double t[2][3], int mode, int count, double pos[][3],
                      double curv[][3]);
void vut_hermiteCurveNormals(const double p[2][3], const double nrm[2][3], int mode, int count, double pos[][3],
                             double curv[][3]);

#endif
