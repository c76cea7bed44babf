/* vut_nearbase.h - the projections, face and solid inversions and grid
 * walkers that the closest-point family stands on, under the names its
 * callers use. Most forward to the element routines of the same contract.
 *
 * Grid walkers: a position is (column, row[, layer]); a sub-cell that does
 * not exist there gives *num 0 and leaves ix alone. Triangle grids have
 * sub-triangles k 0 (right angle at the position) and 1 (right angle at
 * column + 1, row + 1), tetrahedral grids k 0 to 5, wedge grids k 0 and 1.
 * Converters: flag 0 sub-cell to element natural coordinates, 1 back.
 */
#ifndef VUT_NEARBASE_H
#define VUT_NEARBASE_H

/* r -1 at the first node, +1 at the second, not clamped; coincident nodes:
   *flag 1, r 0 and their midpoint. */
void vut_projectLineNat(const double x[6], const double p[3], double* r, double foot[3], int* flag);
/* Three-node curve, nodes at -1, 0, +1; *flag 1 when Newton fails. */
void vut_projectCurveNat(const double x[9], const double p[3], double* r, double foot[3], int* flag);
/* (r, s) of p in the triangle's frame and its projection; a degenerate
   triangle sets *flag 1 and writes nothing else. */
void vut_triNatCoordsd(const double v[9], const double p[3], double rs[2], double foot[3], int* flag);
void vut_tri6NatCoordsd(const double x[18], const double p[3], double rs[2], double foot[3], int* flag);
/* 3 or 4 corners; *inside 1 when q (in the face's plane) lies in triangle
   (0, 1, 2) or (0, 2, 3), in the plane of the normal's dominant axis. */
void vut_pointInFacef(int n, const float p[], const float normal[3], const float q[3], int* inside);
/* flag 0: polyline coordinate c from segment i's coordinate r; flag 1 back. */
void vut_polylineNatCoord(int flag, int n, int i, float* r, float* c);

/* Face (2 triangle, 3 quadrilateral, 8 polygon) and solid inversions from
   the shape centre; *flag 1 when the point lies outside or Newton fails.
   pos is the element's point at the coordinates found. work is unused. */
void vis_ElemFaceNatCoordsf(int shape, int maxi, int maxj, int n, const float x[], const float p[3],
                            float* work, float nat[2], float pos[3], int* flag);
void vis_ElemSolidNatCoords(int shape, int maxi, int maxj, int maxk, int n, const double x[],
                            const double p[3], double nat[3], double pos[3], int* flag);

void vut_triGridFacet(int m, int j, int i, int k, int* num, int ix[3]);
void vut_quadGridFacet(int numi, int numj, int i, int j, int* num, int ix[4]);
void vut_tetGridCell(int m, int j, int i, int l, int k, int* num, int ix[4]);
void vut_wedGridCell(int mi, int mk, int j, int i, int l, int k, int* num, int ix[6]);
void vut_hexGridCell(int numi, int numj, int numk, int i, int j, int k, int* num, int ix[8]);

void vut_triGridNat(int flag, int m, int j, int i, int k, float sub[2], float nat[2]);
void vut_quadGridNat(int flag, int mi, int mj, int j, int i, float sub[2], float nat[2]);
void vut_tetGridNat(int flag, int m, int j, int i, int l, int k, float sub[3], float nat[3]);
void vut_wedGridNat(int flag, int mi, int mk, int j, int i, int l, int k, float sub[3], float nat[3]);
void vut_hexGridNat(int flag, int mi, int mj, int mk, int j, int i, int l, float sub[3], float nat[3]);

#endif
