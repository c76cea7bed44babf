/* vut_proximityface.h - closest points on triangles and flat faces,
 * tolerance matches against triangles, and ray crossing tests.
 *
 * Triangles are three vertices (nine doubles); quadratic triangles six
 * nodes, the midside node of edge i (vertex i to i + 1) at i + 3. Flat
 * faces are 3 or 4 float corners; edge i joins corner i to the next.
 * Kinds: 3 near vertex (node) num, 2 near edge num, 1 over the face, 0
 * none, -1 (segments only) lying in the triangle's plane and touching it.
 * The fail flag reports a degenerate projection.
 */
#ifndef VUT_PROXIMITYFACE_H
#define VUT_PROXIMITYFACE_H

/* k is the segment's closest point; when every edge is parallel to a
   segment that misses the triangle, dist and k are left alone. */
void vut_segTriDistd(const double tri[9], const double seg[6], int* parallel, double* dist, double k[3]);
/* Crossings of the ray from q along +x: half-open in y, so a vertex the
   ray passes counts once for its two edges. */
void vut_rayCrossEdge2d(const double q[2], const double e[4], int* cross);
void vut_rayCrossTrid(const double q[3], const double tri[9], int* cross);
/* ca x + cb y + cc is 0 on the line through a and b. */
void vut_lineCoef2f(const float a[2], const float b[2], float* ca, float* cb, float* cc);

/* status 1 the segment crosses the face, 0 otherwise, -1 parallel and no
   end point over the face; v runs from k to the segment. */
void vut_segFaceDistf(int n, const float p[], const float seg[6], float nat[2], float k[3], float v[3],
                      float* dist, int* status);
/* v = q - k. */
void vut_pointFaceDistf(int n, const float p[], const float q[3], float nat[2], float k[3], float v[3],
                        float* dist);

void vut_pointNearTrid(const double tri[9], const double q[3], double tol, int* kind, int* num, double k[3],
                       int* fail);
void vut_segNearTrid(const double tri[9], const double seg[6], double tol, double k[3], int* kind, int* num,
                     int* fail);
void vut_pointNearTri6d(const double tri[18], const double q[3], double tol, int* kind, int* num, double k[3],
                        int* fail);
/* Newton from the curve's ends and middle; *fail 1 when the curve
   coordinate runs past 1000. */
void vut_curveNearTri6d(const double tri[18], const double curve[9], double tol, double k[3], int* kind,
                        int* num, int* fail);

#endif
