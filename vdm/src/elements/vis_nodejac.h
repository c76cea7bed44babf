/* vis_nodejac.h - Jacobian values at the nodes of an element, for the
 * element checks that look for folded elements.
 *
 * Coordinates are x, y, z per node in connectivity order. With cornersOnly
 * set the corners are evaluated (in corner order; polygons have none),
 * otherwise every node. The line and surface forms clear *bad and set it
 * when any value is 0 or less; orders their shape functions do not cover
 * (more than 4 nodes per direction, polygons of more than 64 nodes) are
 * left alone.
 */
#ifndef VIS_NODEJAC_H
#define VIS_NODEJAC_H

/* Tangent at each point dotted with the unit chord from the first to the
   second corner. */
void vis_ElemNodeJacobianLine(int cornersOnly, int shape, int maxi, const double x[][3], double vals[],
                              int* bad);
/* (g1 x g2) at each point dotted with the unit normal of the first three
   corners; triangles, quadrilaterals and polygons. */
void vis_ElemNodeJacobianSurf(int cornersOnly, int shape, int maxi, int maxj, const double x[][3],
                              double vals[], int* bad);
/* Determinants at the nodes of the quadratic tetrahedron (10), pyramid
   (13), wedge (15) and hexahedron (20), whatever orders the element has;
   cornersOnly exactly 1 stops after the corners. Other shapes write
   nothing. */
void vis_ElemNodeJacobianDet(int cornersOnly, int shape, const double x[][3], double vals[]);

/* The names the element checks use. */
void vis_ElemCornerJacLine(int cornersOnly, int shape, int maxi, const double x[][3], double vals[],
                           int* bad);
void vis_ElemCornerJacSurf(int cornersOnly, int shape, int maxi, int maxj, const double x[][3],
                           double vals[], int* bad);

#endif
