/* vis_subcell.h - the linear sub-cells of grid elements.
 *
 * An element with more than 4 nodes along a direction is a full grid of
 * nodes; it is evaluated as a mesh of linear cells spanned by neighbouring
 * grid nodes. These routines are the integer side of that: which cell holds
 * a natural point, the grid node positions of a cell, the cell across an
 * edge or face, and how a grid cell splits into linear cells.
 *
 * Grid sizes are nodes per direction (line n; triangle n per edge;
 * quadrilateral a by b; tetrahedron n per edge; wedge n per triangle edge
 * and m along t; pyramid n per base edge; hexahedron a by b by c). A cell is
 * named by its lower grid indices; triangle and wedge cells carry an
 * orientation (0 upward, 1 downward), tetrahedron cells a type 0 to 5.
 *
 * The node routines report count 0 for a cell outside its grid and leave
 * the list alone; split, corner and neighbour routines trust their input,
 * and a neighbour outside the grid means the face is on the boundary.
 */
#ifndef VIS_SUBCELL_H
#define VIS_SUBCELL_H

/* 1 when the element form (shape, maxi, maxj, maxk) holds exactly the nodes
   of the grid the cell routines walk for those sizes (triangle and
   tetrahedron maxi per edge, quadrilateral maxi by maxj, wedge maxi by maxk,
   pyramid maxi, hexahedron maxi by maxj by maxk), at least 2 along each;
   0 otherwise. Serendipity, apex and layered forms of those sizes hold fewer
   nodes, so grid node numbers would run past their arrays. */
int vis_ElemCellGridFits(int shape, int maxi, int maxj, int maxk);

/* location */
void vis_LineCellLocatef(int n, int* cell, float* local, int* count, int nodes[2], float r);
void vis_TriCellLocatef(int n, const float rs[2], int* i, int* j, int* orientation);
void vis_QuadCellLocatef(int a, int b, const float rs[2], int* i, int* j);
void vis_TetCellLocatef(int n, const float rst[3], int* i, int* j, int* k, int* type);
void vis_TetCellLocate(int n, const double rst[3], int* i, int* j, int* k, int* type);
void vis_WedgeCellLocatef(int n, int m, const float rst[3], int* i, int* j, int* k,
                          int* orientation);
void vis_WedgeCellLocate(int n, int m, const double rst[3], int* i, int* j, int* k,
                         int* orientation);
void vis_HexCellLocatef(int a, int b, int c, const float rst[3], int* i, int* j, int* k);
void vis_HexCellLocate(int a, int b, int c, const double rst[3], int* i, int* j, int* k);
void vis_ElemCellLocate2Df(int shape, int a, int b, const float rs[2], int* i, int* j,
                           int* orientation);
void vis_ElemCellLocate3Df(int shape, int a, int b, int c, const float rst[3], int* i, int* j,
                           int* k, int* type);

/* cell nodes */
void vis_TriCellNodes(int n, int i, int j, int orientation, int* count, int nodes[3]);
void vis_QuadCellNodes(int a, int b, int i, int j, int* count, int nodes[4]);
void vis_TetCellNodes(int n, int i, int j, int k, int type, int* count, int nodes[4]);
void vis_WedgeCellNodes(int n, int m, int i, int j, int k, int orientation, int* count,
                        int nodes[6]);
void vis_HexCellNodes(int a, int b, int c, int i, int j, int k, int* count, int nodes[8]);
void vis_ElemCellNodes2D(int shape, int a, int b, int i, int j, int orientation, int* count,
                         int nodes[]);
void vis_ElemCellNodes3D(int shape, int a, int b, int c, int i, int j, int k, int type,
                         int* count, int nodes[]);

/* splits and corner lists */
void vis_TriCellTriangles(int n, int i, int j, int* count, int nodes[6]);
void vis_TriCellSplit(int n, int i, int j, int* count, int* per, int nodes[6]);
void vis_TriCellQuad(int n, int i, int j, int* count, int nodes[4]);
void vis_QuadCellCorners(int n, int i, int j, int nodes[4]);
void vis_HexCellCorners(int a, int b, int i, int j, int k, int nodes[8]);
void vis_HexCellFromBase(int a, int b, int nodes[8]);
void vis_WedgeCellSplit(int n, int i, int j, int* count, int nodes[12]);
void vis_PyrCellSplit(int n, int i, int j, int k, int* count, int per[4], int nodes[4][5]);
void vis_TetCellSplit(int n, int i, int j, int k, int* count, int nodes[6][4]);

/* neighbours across edge or face e */
void vis_TriCellNeighbor(int i, int j, int orientation, int e, int* ni, int* nj,
                         int* norientation);
void vis_QuadCellNeighbor(int i, int j, int e, int* ni, int* nj);
void vis_TetCellNeighbor(int i, int j, int k, int type, int e, int* ni, int* nj, int* nk,
                         int* ntype);
void vis_WedgeCellNeighbor(int i, int j, int k, int orientation, int e, int* ni, int* nj,
                           int* nk, int* norientation);
void vis_HexCellNeighbor(int i, int j, int k, int e, int* ni, int* nj, int* nk);
void vis_ElemCellNeighbor2D(int shape, int i, int j, int orientation, int e, int* ni, int* nj,
                            int* norientation);
void vis_ElemCellNeighbor3D(int shape, int i, int j, int k, int type, int e, int* ni, int* nj,
                            int* nk, int* ntype);

#endif
