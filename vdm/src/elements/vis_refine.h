/* vis_refine.h - refinement of node data on full-grid elements.
 *
 * Node data of c components per node on an element of 2 to 4 nodes per
 * edge, in full-grid node order, resampled on a grid with every interval
 * halved (level 1) or quartered (level 2): a direction of n nodes becomes
 * (n - 1)*2*level + 1 points, numbered in the same grid order. Points on
 * source nodes copy them; the others interpolate with the element's
 * Lagrange basis. Levels other than 1 and 2, and sizes outside 2 to 4 nodes
 * per edge, write nothing; so do pyramids and other shapes.
 *
 * The weight routines give, for one refined point (i, j[, k]), the weight
 * of every source node in source order.
 */
#ifndef VIS_REFINE_H
#define VIS_REFINE_H

void vis_LineRefinef(int level, int n, int c, const float src[], float dst[]);
void vis_QuadRefinef(int level, int a, int b, int c, const float src[], float dst[]);
void vis_TriRefinef(int level, int n, int c, const float src[], float dst[]);
void vis_HexRefinef(int level, int a, int b, int cn, int c, const float src[], float dst[]);
void vis_WedgeRefinef(int level, int n, int m, int c, const float src[], float dst[]);
void vis_TetRefinef(int level, int n, int c, const float src[], float dst[]);
void vis_ElemRefine2Df(int level, int shape, int maxi, int maxj, int c, const float src[],
                       float dst[]);
void vis_ElemRefine3Df(int level, int shape, int maxi, int maxj, int maxk, int c,
                       const float src[], float dst[]);

void vis_QuadRefineWeightsf(int level, int a, int b, int i, int j, float w[]);
void vis_TriRefineWeightsf(int level, int n, int i, int j, float w[]);
void vis_HexRefineWeightsf(int level, int a, int b, int cn, int i, int j, int k, float w[]);
void vis_WedgeRefineWeightsf(int level, int n, int m, int i, int j, int k, float w[]);

#endif
