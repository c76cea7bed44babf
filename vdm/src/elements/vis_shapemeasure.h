/* vis_shapemeasure.h - geometric measures of single elements for the
 * element checks, and two small topology helpers.
 *
 * Points are three doubles each. Triangle edges are numbered 0 (P0-P1),
 * 1 (P1-P2), 2 (P2-P0); tetrahedron edges 0 (P0-P1), 1 (P1-P2), 2 (P2-P0),
 * 3 (P0-P3), 4 (P1-P3), 5 (P2-P3). Angles of warp and skew are in degrees.
 */
#ifndef VIS_SHAPEMEASURE_H
#define VIS_SHAPEMEASURE_H

/* Longest edge over smallest height (1e12 when a height is 0); with the
   inverse flag height over edge. The tetrahedron's ratio takes the sign of
   the height of P0, so an inverted element gives a negative value. */
void vis_TriAspect(double x[3][3], int inverse, int* edge, double* value);
void vis_TetAspect(double x[4][3], int inverse, int* edge, double* value);
/* Signed sine of the dihedral angle at each edge (mode 0) or its arc sine
   (mode 1); the smallest value and its edge. */
void vis_TetDihedral(double x[4][3], int mode, double s[6], int* edge, double* smallest);
void vis_QuadWarp(double x[4][3], double* angle02, double* angle13, double* warp);
/* Triangles and quadrilaterals; 0 for other shapes. */
void vis_ElemSkew(int shape, double x[][3], double* skew);
/* Edge length of the regular element of that shape with the given size
   (length, area or volume); 0 for hexahedra and other shapes. */
void vis_ElemCharLength(int shape, double* length, double size);
/* Natural (r, s) of the point at t in [-1, 1] along an edge of a plane
   element. */
void vis_ElemEdgeNatPoint(int shape, int maxi, int maxj, int edge, double rs[2], double t);
/* The three smallest of n (3 or 4) ids, ascending. */
void vut_smallestThree(int n, const int ids[], int out[3]);
/* Writes t = 1 - r - s into rst[2]; edge is the edge of the smallest
   coordinate below 0.01 (r 3, s 1, t 2), else 0. */
void vis_TriNatCheck(double rst[3], int* edge, int* second, int* third);

#endif
