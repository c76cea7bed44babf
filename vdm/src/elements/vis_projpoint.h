/* vis_projpoint.h - projection of a point onto a surface or line element.
 *
 * Newton steps from the shape's centre (at most 20, until both natural
 * increments are below 1e-8; a non-positive Jacobian determinant stops
 * them). status: 0 the projection lies inside the element, -1 it was
 * clamped into the element (outside), 1 no convergence. rs is the last
 * iterate, rsc the clamped natural coordinates. A line takes at least 2
 * nodes, from one end to the other; beyond an end the projected point is
 * that end node. Polygons are projected triangle by triangle.
 */
#ifndef VIS_PROJPOINT_H
#define VIS_PROJPOINT_H

void vis_SurfProjPoint(int shape, int maxi, int maxj, int n, const double x[][3], const double p[3],
                       double rs[2], double rsc[2], double proj[3], int* status);
void vis_LineProjPoint(int n, const double x[][3], const double p[3], double* r, double* rc,
                       double proj[3], int* status);

#endif
