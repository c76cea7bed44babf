/* vis_facegeom.h - direct geometry on the corners of linear faces and
 * solids: normals, splits, point-in-face, fan areas, volumes, line node
 * tangents, closest points of segments and bounding boxes.
 *
 * Points are x, y, z per corner in the corner order of vis_shape.h. To clean
 * a vector is to set components within 1e-12 of zero to exactly zero.
 * Corner counts outside a routine's list are not checked.
 */
#ifndef VIS_FACEGEOM_H
#define VIS_FACEGEOM_H

/* Triangle (3) or quadrilateral (4, from the diagonals). The float form
   cleans, the double form does not; other counts leave the float normal
   alone and scale the double one the caller left in n. */
void vis_FaceNormalf(int ncorner, const float p[], float n[3]);
void vis_FaceNormal(int ncorner, const double p[], double n[3]);
/* mode 0: a segment in the xy plane (2), triangle, quadrilateral or polygon;
   other modes: the mean direction of count node normals. Cleaned. */
void vis_FaceNormalExtf(int count, const float p[], int mode, const float nodal[], float n[3]);
void vis_FaceNormalExt(int count, const double p[], int mode, const double nodal[], double n[3]);
void vis_Tri6NodeNormals(const double p[18], double n[18]);
/* Normals of the two triangles of each diagonal split and, per corner, the
   triangle (0 or 1) it belongs to. */
void vis_QuadSplitNormals(const double p[12], double na[6], int mapa[4], double nb[6], int mapb[4]);
void vis_FaceContainsPointf(int ncorner, const float p[], const float normal[3], const float q[3],
                            int* inside);
/* Fan areas from corner 0 over 3 to 5 corners; the 2-D form is signed. */
void vis_FaceAreaf(int n, const float p[], float* area);
void vut_triNormal(int n, const double p[], double* area);
void vis_FaceArea2D(int n, const double p[], double* area);
/* Signed volume of 4, 5, 6 or 8 corners; other counts write nothing. */
void vis_SolidVolumef(int ncorner, const float p[], float* vol);
void vis_SolidVolume(int ncorner, const double p[], double* vol);
/* n 0: a 2-node line; 1 to 4: the line element; 5 or more: a polyline. */
void vis_LineNodeTangentsf(int n, const float p[], float t[]);
void vis_LineNodeTangents(int n, const double p[], double t[]);
/* *found 1 with both points when the closest approach lies inside both
   segments; parallel segments give 0. */
void vut_closestSegments(const double s1[6], const double s2[6], double q1[3], double q2[3],
                         int* found);
/* (min x, y, z, max x, y, z); n below 1 writes nothing. */
void vut_boundingBox(int n, const double p[], double box[6]);

#endif
