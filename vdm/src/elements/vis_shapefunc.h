/* vis_shapefunc.h - shape functions and their natural derivatives.
 *
 * Every routine takes a selector first: 0 values and derivatives, 1 values
 * only, 2 derivatives only (any other value acts as 0). The array the
 * selector does not ask for is neither read nor written and may be null.
 * Values hold one number per node in the numbering of vis_shape.h;
 * derivatives are node-major, the 1, 2 or 3 natural directions of one node
 * together. Points use the natural coordinates of vis_natcoords.h.
 *
 * Orders a family does not support write nothing (serendipity: maxi 2, 3,
 * 4; line: 1 to 4, float 2 to 4). The full-grid routines take 2, 3 or 4
 * nodes per direction. The float twins evaluate the same formulas in single
 * precision; the float cubic serendipity hexahedron places its edge nodes at
 * the stored value 0.333333.
 */
#ifndef VIS_SHAPEFUNC_H
#define VIS_SHAPEFUNC_H

/* Line functions: n nodes equally spaced from -1 to 1; n 0 reads as 2. */
void vis_LineShapeFunc(int sel, int n, double* values, double* derivs, double x);
void vis_LineShapeFuncf(int sel, int n, float* values, float* derivs, float x);
void vis_LineShapeFuncOrder(int sel, int n, double* values, double* derivs, double x);
void vis_LineShapeFuncOrderf(int sel, int n, float* values, float* derivs, float x);
void vis_LineLinearShapeFunc(int sel, double* values, double* derivs, double x);
void vis_LineLinearShapeFuncf(int sel, float* values, float* derivs, float x);

/* Entry points: the family follows from the shape code and orders. The 2-D
   entry takes unknown codes as quadrilaterals, the 3-D entry as tetrahedra.
   Edges flagged in maxj's high half lose their interior nodes, whose
   functions pass to the edge's ends by linear weights. */
void vis_ElemShapeFunc2D(int sel, int shape, int maxi, int maxj, const double xi[2], double* values,
                         double* derivs);
void vis_ElemShapeFunc2Df(int sel, int shape, int maxi, int maxj, const float xi[2], float* values,
                          float* derivs);
void vis_ElemShapeFunc3D(int sel, int shape, int maxi, int maxj, int maxk, const double xi[3],
                         double* values, double* derivs);
void vis_ElemShapeFunc3Df(int sel, int shape, int maxi, int maxj, int maxk, const float xi[3],
                          float* values, float* derivs);
/* The number of values (and derivative groups) the entry point of the
   shape's dimension writes: the node count, or more for the apex forms and
   the layered solids the families evaluate as a plain element of maxi.
   Arrays handed to the entry points are sized by this, not the node count. */
void vis_ElemShapeFuncNum(int shape, int maxi, int maxj, int maxk, int* num);
/* Linear element by node count: 4 quadrilateral, else triangle; 5 pyramid,
   6 wedge, 8 hexahedron, else tetrahedron. */
void vis_ElemShapeFuncLinear2Df(int sel, int n, const float xi[2], float* values, float* derivs);
void vis_ElemShapeFuncLinear3Df(int sel, int n, const float xi[3], float* values, float* derivs);

/* Linear functions of each shape. */
void vis_TriLinearShapeFunc(int sel, const double xi[2], double* values, double* derivs);
void vis_TriLinearShapeFuncf(int sel, const float xi[2], float* values, float* derivs);
void vis_QuadLinearShapeFunc(int sel, const double xi[2], double* values, double* derivs);
void vis_QuadLinearShapeFuncf(int sel, const float xi[2], float* values, float* derivs);
void vis_TetLinearShapeFunc(int sel, const double xi[3], double* values, double* derivs);
void vis_TetLinearShapeFuncf(int sel, const float xi[3], float* values, float* derivs);
void vis_PyrLinearShapeFunc(int sel, const double xi[3], double* values, double* derivs);
void vis_PyrLinearShapeFuncf(int sel, const float xi[3], float* values, float* derivs);
void vis_WedgeLinearShapeFunc(int sel, const double xi[3], double* values, double* derivs);
void vis_WedgeLinearShapeFuncf(int sel, const float xi[3], float* values, float* derivs);
void vis_HexLinearShapeFunc(int sel, const double xi[3], double* values, double* derivs);
void vis_HexLinearShapeFuncf(int sel, const float xi[3], float* values, float* derivs);

/* Triangles and quadrilaterals. */
void vis_TriSerendipShapeFunc(int sel, int maxi, const double xi[2], double* values,
                              double* derivs);
void vis_TriSerendipShapeFuncf(int sel, int maxi, const float xi[2], float* values, float* derivs);
void vis_TriFullShapeFunc(int sel, int maxi, const double xi[2], double* values, double* derivs);
void vis_TriFullShapeFuncf(int sel, int maxi, const float xi[2], float* values, float* derivs);
void vis_QuadSerendipShapeFunc(int sel, int maxi, const double xi[2], double* values,
                               double* derivs);
void vis_QuadSerendipShapeFuncf(int sel, int maxi, const float xi[2], float* values, float* derivs);
void vis_QuadFullShapeFunc(int sel, int maxi, int maxj, const double xi[2], double* values,
                           double* derivs);
void vis_QuadFullShapeFuncf(int sel, int maxi, int maxj, const float xi[2], float* values,
                            float* derivs);

/* Solids. The layered forms stack maxk serendipity faces (maxk 1 gives the
   face alone). */
void vis_TetSerendipShapeFunc(int sel, int maxi, const double xi[3], double* values,
                              double* derivs);
void vis_TetSerendipShapeFuncf(int sel, int maxi, const float xi[3], float* values, float* derivs);
void vis_TetFullShapeFunc(int sel, int maxi, const double xi[3], double* values, double* derivs);
void vis_TetFullShapeFuncf(int sel, int maxi, const float xi[3], float* values, float* derivs);
void vis_PyrSerendipShapeFunc(int sel, int maxi, const double xi[3], double* values,
                              double* derivs);
void vis_PyrSerendipShapeFuncf(int sel, int maxi, const float xi[3], float* values, float* derivs);
void vis_PyrFullShapeFunc(int sel, int maxi, const double xi[3], double* values, double* derivs);
void vis_PyrFullShapeFuncf(int sel, int maxi, const float xi[3], float* values, float* derivs);
void vis_WedgeSerendipShapeFunc(int sel, int maxi, const double xi[3], double* values,
                                double* derivs);
void vis_WedgeSerendipShapeFuncf(int sel, int maxi, const float xi[3], float* values,
                                 float* derivs);
void vis_WedgeFullShapeFunc(int sel, int maxi, int maxk, const double xi[3], double* values,
                            double* derivs);
void vis_WedgeFullShapeFuncf(int sel, int maxi, int maxk, const float xi[3], float* values,
                             float* derivs);
void vis_WedgeLayerShapeFunc(int sel, int maxi, int maxk, const double xi[3], double* values,
                             double* derivs);
void vis_WedgeLayerShapeFuncf(int sel, int maxi, int maxk, const float xi[3], float* values,
                              float* derivs);
void vis_HexSerendipShapeFunc(int sel, int maxi, const double xi[3], double* values,
                              double* derivs);
void vis_HexSerendipShapeFuncf(int sel, int maxi, const float xi[3], float* values, float* derivs);
void vis_HexFullShapeFunc(int sel, int maxi, int maxj, int maxk, const double xi[3], double* values,
                          double* derivs);
void vis_HexFullShapeFuncf(int sel, int maxi, int maxj, int maxk, const float xi[3], float* values,
                           float* derivs);
void vis_HexLayerShapeFunc(int sel, int maxi, int maxk, const double xi[3], double* values,
                           double* derivs);
void vis_HexLayerShapeFuncf(int sel, int maxi, int maxk, const float xi[3], float* values,
                            float* derivs);

#endif
