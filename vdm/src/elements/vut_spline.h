/* vut_spline.h - interpolating cubics: the clamped cubic spline through 2 to
 * 9 points (single precision, normalised chord-length parameter) and one
 * cubic Hermite segment (double precision).
 *
 * slopes: x start, x end, y start, y end, z start, z end, with respect to
 * the normalised parameter. Counts outside 2 to 9 and fits through points
 * that all coincide write nothing. vut_hermitePoint: sel 0 point and
 * derivatives, 1 point, 2 derivatives, other values nothing; a runs from 0
 * at p[0..2] to 1 at p[3..5].
 */
#ifndef VUT_SPLINE_H
#define VUT_SPLINE_H

void vut_cubicSplineSolvef(const float t[], const float y[], int n, float M[], float s0, float s1);
void vut_cubicSplineFitf(int n, const float P[][3], int useSlopes, const float slopes[6], float Mx[], float My[],
                         float Mz[], float t[]);
void vut_cubicSplineEvalf(int sel, int n, const float Mx[], const float My[], const float Mz[], const float t[],
                          float x, const float P[][3], float S[3], float S1[3], float S2[3]);
void vut_hermitePoint(int sel, const double p[6], const double T[6], double H[3], double H1[3], double H2[3],
                      double a);

#endif
