/* vis_limiter.h - keeps the interior node values of a full-grid element
 * within the range of its corner and edge node values.
 *
 * Values are one float per node in full-grid order. order is the number of
 * nodes per edge; orders without interior nodes change nothing.
 */
#ifndef VIS_LIMITER_H
#define VIS_LIMITER_H

/* map[p] negative marks node p interior; position 0 always counts as
   boundary. Returns the smallest boundary value (v[0] when count <= 1). */
float vis_LimitInteriorValuesf(int count, const int map[], float v[]);
/* kind 2 triangle, any other kind quadrilateral. */
void vis_ElemLimitInterior2Df(int kind, int order, float v[]);
/* layers nonzero: a wedge (hexahedron, any other shape) limited as that
   many consecutive triangle (quadrilateral) grids. */
void vis_ElemLimitInterior3Df(int shape, int order, int layers, float v[]);

#endif
