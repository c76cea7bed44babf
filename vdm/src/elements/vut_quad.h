/* vut_quad.h - planar quadrilaterals: one inside another, and overlap.
 *
 * A quadrilateral is 8 floats, vertices 0 to 3 each as x then y. All
 * arithmetic is in single precision; nothing allocates or reports.
 */
#ifndef VUT_QUAD_H
#define VUT_QUAD_H

/* a x + b y + c is zero on the line through p and q, positive on the right
   of the direction from p to q */
void vut_lineCoeffsf(const float p[2], const float q[2], float* a, float* b, float* c);
/* status 1: every vertex of a lies strictly on one and the same side of all
   four edge lines of b; 0 not so; 2 a vertex of a lies exactly on an edge
   line of b (the whole line, not the edge alone) */
void vut_quadInQuadf(const float a[8], const float b[8], int* status);
/* overlap 1 when the quadrilaterals overlap or touch, else 0 */
void vut_quadOverlapf(const float a[8], const float b[8], int* overlap);

#endif
