/* vis_quality.h - shape measures of linear elements from their corners:
 * edge lengths, corner angles, a quality number that is 1 for the ideal
 * element, triangle classification and quadrilateral split scores.
 *
 * Corners are three doubles each in the corner order of vis_shape.h. The
 * face routines read shape 3 as a quadrilateral of 4 corners and any other
 * code as a triangle of 3. Angles are in degrees in [0, 360); above 180 is
 * a reflex corner when a normal orients the face.
 */
#ifndef VIS_QUALITY_H
#define VIS_QUALITY_H

/* Least and greatest distance between consecutive points of a closed
   chain of as many points as the shape has edges. */
void vis_EdgeLengthRange(int shape, const double p[], double* min, double* max);
void vis_FaceEdgeLengths(int shape, const double p[], double len[], int* imax, double* max);
/* n may be null: the angles are then all at most 180. */
void vis_FaceCornerAngles(int shape, const double n[3], const double p[], double len[],
                          double ang[], int* imax, double* max);
void vis_FaceCornerAnglesProj(int shape, const double n[3], const double p[], double ang[],
                              int* imax, double* max);
void vis_CornerAngleProj(const double n[3], const double p[9], double* ang);
/* Shapes 2 to 7; other codes leave *q unwritten. n may be null. */
void vis_ElemShapeQuality(int shape, const double n[3], const double p[], double* q);
void vis_TriRightObtuse(const double p[9], int* imax, double* max2, int* notAcute, int* right);
void vis_TriLongestEdgeHeight(const double p[9], double* lmax, double* h);
/* Scores of the splits along diagonals 0-2 (a1) and 1-3 (a2), negative for
   a split whose triangles fold onto each other; *split 2 when a2 <= a1. */
void vis_QuadSplitAngles(const double p[12], double* a1, double* a2, int* split);
void vis_QuadSplitSines2D(const double p[12], double* a1, double* a2, int* split);

#endif
