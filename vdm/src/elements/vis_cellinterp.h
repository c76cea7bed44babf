/* vis_cellinterp.h - coordinates and linear interpolation on the sub-cells
 * of grid elements.
 *
 * Flag 1 maps element natural coordinates to a cell's local coordinates,
 * flag 0 maps back. Local coordinates are those of the cell's own linear
 * shape, local node p sitting at the p-th node of the cell's list
 * (vis_subcell.h). The interpolation routines locate the cell of a natural
 * point, evaluate the cell's linear functions there (mode 1 values, 2
 * derivatives, otherwise both; derivatives in local coordinates) and give
 * the cell's node positions in the element.
 */
#ifndef VIS_CELLINTERP_H
#define VIS_CELLINTERP_H

void vis_LineCellNatf(int flag, int n, int cell, float* local, float* natural);
void vis_TriCellNatf(int flag, int n, int i, int j, int orientation, float local[2],
                     float natural[2]);
void vis_QuadCellNatf(int flag, int a, int b, int i, int j, float local[2], float natural[2]);
void vis_TetCellNatf(int flag, int n, int i, int j, int k, int type, float local[3],
                     float natural[3]);
void vis_TetCellNat(int flag, int n, int i, int j, int k, int type, double local[3],
                    double natural[3]);
void vis_WedgeCellNatf(int flag, int n, int m, int i, int j, int k, int orientation,
                       float local[3], float natural[3]);
void vis_WedgeCellNat(int flag, int n, int m, int i, int j, int k, int orientation,
                      double local[3], double natural[3]);
void vis_HexCellNatf(int flag, int a, int b, int c, int i, int j, int k, float local[3],
                     float natural[3]);
void vis_HexCellNat(int flag, int a, int b, int c, int i, int j, int k, double local[3],
                    double natural[3]);
void vis_ElemCellNat2Df(int flag, int shape, int a, int b, int i, int j, int orientation,
                        float local[2], float natural[2]);
void vis_ElemCellNat3Df(int flag, int shape, int a, int b, int c, int i, int j, int k, int type,
                        float local[3], float natural[3]);

void vis_LineCellFuncf(int mode, int n, float* N, float* dN, int* count, int nodes[2], float r);
void vis_ElemCellFunc2Df(int mode, int shape, int a, int b, const float rs[2], float* N,
                         float* dN, int* count, int nodes[4]);
void vis_ElemCellFunc3Df(int mode, int shape, int a, int b, int c, const float rst[3], float* N,
                         float* dN, int* count, int nodes[8]);
void vis_ElemCellFunc3D(int mode, int shape, int a, int b, int c, const double rst[3],
                        double* N, double* dN, int* count, int nodes[8]);

/* Positions of the nodes of the same shape with 4 nodes per direction,
   interpolated on the grid element's cells; other shapes write nothing. */
void vis_ElemCubicNodesf(int shape, int a, int b, int c, const float coords[][3],
                         float positions[][3]);

#endif
