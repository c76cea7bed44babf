/* vut_rotframe.h - the rotation that turns one direction onto another, and
 * the rigid rotation (centre and matrix) that carries one frame onto
 * another. A frame is a plane (a point o on it and its unit normal n) and a
 * further point p. Matrices are 3x3 by rows; a point x goes to
 * centre + R.(x - centre). Nothing allocates or reports.
 */
#ifndef VUT_ROTFRAME_H
#define VUT_ROTFRAME_H

/* axis = unit u x v and m the rotation about it carrying u onto v (for unit
   u, v); parallel u and v leave axis zero and m unwritten */
void vut_rotVecToVec(const double u[3], const double v[3], double axis[3], double m[9]);
/* status 0: centre and matrix hold the rotation; 1: none is given (equal
   normals: nothing written; otherwise the line where the planes meet did
   not carry p1 onto p2 and no second centre could be found) */
void vut_rotFrameToFrame(const double o1[3], const double p1[3], const double n1[3],
                         const double o2[3], const double p2[3], const double n2[3], double tol,
                         double centre[3], double matrix[9], int* status);

#endif
