/* vut_cornerjac.h - orientation measure of a linear solid from its corners.
 *
 * The measure is the smallest corner Jacobian: at each corner, the triple
 * product of the edges to its neighbours in the element's own order, so
 * that a well-shaped element in the kit's node order is positive and an
 * inverted or collapsed one is zero or negative. Corners 4 tetrahedron, 5
 * pyramid, 6 wedge, 8 hexahedron; any other count gives 0. A coordinate
 * that is not a number gives a measure that is not a number.
 */
#ifndef VUT_CORNERJAC_H
#define VUT_CORNERJAC_H

void vut_cornerJacobian(int ncorner, const double* xyz, double* measure);

#endif
