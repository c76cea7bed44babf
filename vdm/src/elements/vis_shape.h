/* vis_shape.h - element shapes, orders, node numbering, edges and faces.
 *
 * An element is a shape code and three orders maxi, maxj, maxk. maxi is the
 * node count along the first direction (0 reads as 2); the low 16 bits of
 * maxj choose the family (0 serendipity, else full grid or an apex form) and
 * its high 16 bits flag edges that lack their midside nodes (bit 16+edge);
 * maxk gives layers or selects the apex and layered forms. Every node list
 * holds 0-based positions in the element's connectivity.
 *
 * The routines are pure: no state, no allocation, no error reports. Lists
 * are sized by the caller from the count routines; nothing is written past
 * the count those routines give. Shape codes outside 0..9 write nothing
 * (vis_ElemNodeNum gives 0).
 */
#ifndef VIS_SHAPE_H
#define VIS_SHAPE_H

enum
{
    SYS_SHAPE_POINT = 0,
    SYS_SHAPE_LINE = 1,
    SYS_SHAPE_TRIANGLE = 2,
    SYS_SHAPE_QUADRILATERAL = 3,
    SYS_SHAPE_TETRAHEDRON = 4,
    SYS_SHAPE_PYRAMID = 5,
    SYS_SHAPE_PENTAHEDRON = 6,
    SYS_SHAPE_HEXAHEDRON = 7,
    SYS_SHAPE_POLYGON = 8,
    SYS_SHAPE_POLYHEDRON = 9
};

/* Counts. For the polygon and polyhedron the corner, edge and face counts
   are the n passed in. */
void vis_ElemNodeNum(int shape, int maxi, int maxj, int maxk, int* num);
void vis_ShapeCornerNum(int shape, int n, int* num);
void vis_ShapeEdgeNum(int shape, int n, int* num);
void vis_ShapeFaceNum(int shape, int n, int* num);
/* 0 point, 1 line, 2 triangle, quadrilateral and polygon, 3 the solids;
   0 for a code that is no shape. */
int vis_ShapeDimension(int shape);

/* Corner positions in corner order (maxi entries for polygon and
   polyhedron), in the numbering without flagged edges' midside nodes. */
void vis_ElemCornerNodes(int shape, int maxi, int maxj, int maxk, int ix[]);
/* n = node count of the complete element; map[p] = 1-based position of
   complete node p once flagged midside nodes are removed, 0 if removed. */
void vis_ElemMissingNodeMap(int shape, int maxi, int maxj, int maxk, int* n, int map[]);

/* type in the top 8 bits, id in the low 24. */
void vut_packTypeId(int type, int id, int* word);
void vut_unpackTypeId(int word, int* type, int* id);
/* shape 4 bits, maxi 12, maxj 8, maxk 8; nothing masked, no flags. */
void vis_ElemPackTopology(int shape, int maxi, int maxj, int maxk, int* word);
void vis_ElemUnpackTopology(int word, int* shape, int* maxi, int* maxj, int* maxk);

/* Edges: nodes run from the edge's first corner to its second. */
void vis_ElemEdgeNodeNum(int shape, int maxi, int maxj, int maxk, int edge, int* num);
void vis_ElemEdgeNodes(int shape, int maxi, int maxj, int maxk, int edge, int* num, int ix[]);
void vis_ElemEdgeCorners(int shape, int maxi, int maxj, int maxk, int edge, int ix[2]);

/* Faces: shape and orders of the face as an element of its own (its maxj
   carries its own midside flags), its corners in outward order, and its
   nodes in the face's own numbering. */
void vis_ElemFaceTopology(int shape, int maxi, int maxj, int maxk, int face, int* fshape,
                          int* fmaxi, int* fmaxj);
void vis_ElemFaceCorners(int shape, int maxi, int maxj, int maxk, int face, int* num, int ix[]);
void vis_ElemFaceNodes(int shape, int maxi, int maxj, int maxk, int face, int* num, int ix[]);

void vis_ShapeEdgeFaces(int shape, int edge, int* num, int faces[2]);
void vis_ShapeFaceEdges(int shape, int face, int* num, int edges[4]);

/* Reverse the orientation of a triangle, quadrilateral or polygon node
   list in place; lines use vis_LineFlipNodes (n 0 reads as 2). */
void vis_ElemFlipNodes(int shape, int maxi, int maxj, int ix[]);
void vis_LineFlipNodes(int n, int ix[]);

/* Rows of three (four) nodes on one straight natural line of a quadratic
   (cubic) element. */
void vis_ElemNodeLines3(int shape, int maxi, int maxj, int maxk, int* num, int lines[][3]);
void vis_ElemNodeLines4(int shape, int maxi, int maxj, int maxk, int* num, int lines[][4]);

#endif
