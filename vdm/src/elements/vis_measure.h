/* vis_measure.h - length of a line element, area of a surface element and
 * volume of a polyhedron, by integration rules and triangle fans.
 *
 * Each result is set to 0 first. Lines take up to 4 nodes and surface
 * elements up to 16 (the shape-function scratch); more give 0. Polygon and
 * polyhedron lists are closed loops: each face repeats its first entry.
 */
#ifndef VIS_MEASURE_H
#define VIS_MEASURE_H

/* n of 0 stands for 2 nodes. */
void vis_LineLength(int n, const double* coords, double* length);
/* Triangle (2), quadrilateral (3) or polygon (8). */
void vis_SurfArea(int shape, int maxi, int maxj, const double* coords, double* area);
/* Positive when the faces run counter-clockwise seen from outside; entries
   after the last closed face are ignored. */
void vis_PolyhedronVolume(int n, const int* ids, const double* coords, double* volume);

#endif
