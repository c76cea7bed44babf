/* vis_elemchkgeom.h - small element measures the element checks take by
 * these names: size from a length, area or volume, corner Jacobians of a
 * solid, the volume of a linear solid and the corner angles of a face.
 */
#ifndef VIS_ELEMCHKGEOM_H
#define VIS_ELEMCHKGEOM_H

/* Edge length of the regular element of the shape with that measure;
   unlike vis_ElemCharLength a hexahedron gives the cube root. Other
   shapes give 0. */
void vut_sizeFromMeasure(int shape, double* size, double measure);
/* Jacobian determinant at each corner (cornersOnly 1) or node; *bad set
   when one is 0 or less. */
void vis_ElemCornerJacSolid(int cornersOnly, int shape, int maxi, int maxj, int maxk,
                            const double x[][3], double vals[], int* bad);
/* Volume of the linear tetrahedron, pyramid, wedge or hexahedron through
   4, 5, 6 or 8 corners; other counts give 0. */
void vut_solidVolume(int ncorner, const double p[], double* volume);
/* Interior corner angles in degrees of a triangle (shape 2) or
   quadrilateral (3); above 180 at a corner concave about the normal. */
void vut_faceAngles(int shape, const double n[3], const double p[], double len[], double ang[],
                    int* imax, double* max);

/* The order-4 element of the same shape interpolating a full-grid line,
   quadrilateral or hexahedron of higher order (up to 64 nodes out, in the
   node order of the order-4 element). Other shapes and forms are left
   alone: nothing written, *done 0. */
void vis_ElemReduceOrder(int shape, int maxi, int maxj, int maxk, const float x[][3], float out[][3]);
void vis_ElemReduceOrderdv(int shape, int maxi, int maxj, int maxk, const double x[][3],
                           double out[][3], int* done);

#endif
