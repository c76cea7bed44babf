/* vis_gridpoint.h - positions, tangents, normals and centre values of
 * elements of any order.
 *
 * Up to 4 nodes along every direction the element's shape functions are
 * used; with more (any order above 4) the linear sub-cell holding the point
 * is (vis_cellinterp.h). Coordinates are float[n][3] in the element's node
 * order; node values hold m components per node, node after node.
 */
#ifndef VIS_GRIDPOINT_H
#define VIS_GRIDPOINT_H

void vut_interpPointf(int n, const float w[], const float pts[][3], float p[3]);
void vut_interpValuesf(int n, const float w[], int m, const float vals[], float out[]);

void vis_LinePointNatf(int n, const float coords[][3], float p[3], float r);
/* n 0 is a 2-node line, taken as its chord. */
void vis_LineTangentNatf(int n, const float coords[][3], float t[3], float r);
void vis_LineDirNatf(int n, const float coords[][3], float t[3], float r);

void vis_ElemPointNat2Df(int shape, int maxi, int maxj, const float coords[][3],
                         const float rs[2], float p[3]);
void vis_ElemNormalNatf(int shape, int maxi, int maxj, const float coords[][3],
                        const float rs[2], float nrm[3]);
void vis_ElemPointNatf(int shape, int maxi, int maxj, int maxk, const float coords[][3],
                       const float nat[3], float p[3]);

void vis_ElemCenterValuesf(int shape, int maxi, int maxj, int maxk, int n, int m,
                           const float vals[], float out[]);
void vis_ElemCenterValues(int shape, int maxi, int maxj, int maxk, int n, int m,
                          const double vals[], double out[]);

/* Centre point and, when wantNormal is set, unit normal of a triangle
   (shape 2) or quadrilateral (3) face; maxi 0 is the linear face. On a
   quadrilateral grid whose node counts differ in parity the centre has no
   node or cell of its own and is interpolated at natural (0, 0). */
void vis_ElemCenterNormal2Df(int shape, int maxi, int maxj, const float coords[][3],
                             int haveNormals, const float normals[][3], float centre[3],
                             int wantNormal, float nrm[3]);

#endif
