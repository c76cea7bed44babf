/* vis_polyfunc.h - polygons and polyhedra: shape functions on a fan of
 * linear triangles or tetrahedra about the element's centre, the
 * polyhedron's integration points, and centre values of loop lists.
 *
 * A polygon is a closed list of maxi entries (the last repeats the first);
 * its natural point (x, y) has y = 10k + f for sub-triangle k and x running
 * from the centre (0) to the edge (1). A polyhedron is a run of closed face
 * loops; its point (x, y, z) has y = 10d + f for edge d over all faces. The
 * derivatives are taken with respect to the sub-element's own coordinates.
 */
#ifndef VIS_POLYFUNC_H
#define VIS_POLYFUNC_H

/* The double polygon is vis_ElemShapeFunc2D with shape 8. */
void vis_PolygonShapeFuncf(int sel, int maxi, const float xi[2], float* values, float* derivs);

/* One value and three derivatives per list entry. Lists of more than 4096
   entries write nothing; a trailing loop without its closing repeat takes
   no part. */
void vis_PolyhedronShapeFunc(int sel, const int* list, int n, const double xi[3], double* values,
                             double* derivs);
void vis_PolyhedronShapeFuncf(int sel, const int* list, int n, const float xi[3], float* values,
                              float* derivs);

/* One point per sub-tetrahedron (per edge of the closed faces). */
void vis_PolyhedronRuleNum(const int list[], int n, int* num);
void vis_PolyhedronGaussPoint(const int list[], int n, int d, double xi[3], double w[3]);

/* out = in plus one centre row: the mean over the loop's distinct entries. */
void vis_PolygonCenterValuesf(int n, int nv, const float* in, float* out);
/* out = in plus one row per face (its mean) and a last row (the mean over
   every face's distinct entries). */
void vis_PolyhedronCenterValuesf(int n, int faces, const int list[], int nv, const float* in,
                                 float* out);

#endif
