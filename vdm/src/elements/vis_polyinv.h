/* vis_polyinv.h - natural coordinates of a global point in a polygon or
 * polyhedron, searched over the fan of linear triangles or tetrahedra about
 * the element's centroid and encoded as the polygon and polyhedron shape
 * functions decode them.
 *
 * The polygon takes n points, the last repeating the first; the polyhedron
 * one point per list entry. status as the Newton inversions: 0 inside a
 * simplex, -1 outside every one (the best candidate), 1 no answer. The
 * second coordinate output holds the encoding of the candidate's clamped
 * coordinates.
 */
#ifndef VIS_POLYINV_H
#define VIS_POLYINV_H

void vis_PolygonInvMap(int n, const double x[], const double p[3], double xy[2], double xyc[2],
                       double pos[3], int* status);
void vis_PolygonInvMapf(int n, const float x[], const float p[3], float xy[2], float xyc[2], float pos[3],
                        int* status);
void vis_PolyhedronInvMap(const int list[], int count, const double x[], const double p[3], double xyz[3],
                          double xyzc[3], int* status);
void vis_PolyhedronInvMapf(const int list[], int count, const float x[], const float p[3], float xyz[3],
                           float xyzc[3], int* status);

#endif
