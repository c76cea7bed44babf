/* vis_rewrite.h - moving per-node data and connectivities between the
 * kit's numbering and those of other formats.
 *
 * Index maps: entry i names the position in the second array matching
 * position i of the first. Connectivities hold node ids (above 0) in the
 * kit's node order; a polyhedron list is a run of closed face loops. All
 * routines work on caller arrays and report nothing; what would not fit the
 * caller's list is not written.
 */
#ifndef VIS_REWRITE_H
#define VIS_REWRITE_H

/* flag nonzero: a[i] = b[map[i]]; flag 0: b[map[i]] = a[i]. A null map
   copies n entries in the flag's direction. */
void vut_permuteInt(int flag, int n, int map[], int a[], int b[]);
/* The same for rows of ncomp 4-byte words (ints or floats) or doubles. */
void vut_permuteWords(int flag, int n, int ncomp, int map[], void* a, void* b);
void vut_permuteDouble(int flag, int n, int ncomp, int map[], double a[], double b[]);

/* A pyramid as a degenerate hexahedron; ix needs room for 8 (20) ids. */
void vis_ElemPyramidToHex(int* shape, int maxi, int* num, int ix[]);
/* In place: a solid to its face 0, a surface to its edge 0, a line to its
   node 0. A point, or a boundary of more than 1024 nodes, is left alone. */
void vis_ElemFirstBoundary(int* shape, int* maxi, int* maxj, int* maxk, int* num, int ix[]);
/* Adds one face (3-D) or edge (2-D, polygon with kind 1) of count ids to
   conn of n entries, which starts as n zeros. */
void vis_ElemAddFace(int shape, int kind, int count, int face[], int n, int conn[]);
/* A linear solid as a polyhedron list; faces collapsed to an edge or a
   point are left out. list needs room for 30 ids. */
void vis_ElemToPolyhedron(int shape, int reserved, int conn[], int* num, int list[]);

/* Splits n entries into loops, each ended by a repeat of its first entry:
   loop[] numbers each loop's first and closing entries (1, 2, ...) and
   holds 0 between; start[] receives each loop's first index (room for one
   per loop); nclosed counts the closed loops. */
void vis_PolyLoopSplit(int n, double pts[][3], int loop[], int* nclosed, int start[]);
void vis_PolyLoopSplitf(int n, float pts[][3], int loop[], int* nclosed, int start[]);
void vis_PolyLoopSplitIds(int n, int ids[], int* nclosed, int start[]);

/* Serendipity node values (maxj may flag edges without midside nodes) to
   the full grid of the same shape and maxi (2, 3 or 4; 0 reads as 2). */
void vis_SurfSerendipToFullf(int shape, int maxi, int maxj, int ncomp, float src[], float dst[]);
void vis_ElemSerendipToFullf(int shape, int maxi, int maxj, int maxk, int ncomp, float src[],
                             float dst[]);

void vis_ShapeKindMap(int shape, int kind, int* out);
/* offsets[index] up to offsets[index+1] (end for the last), exclusive. */
void vut_offsetRangeInt(int end, int count, int index, int offsets[], int* num, int list[]);

#endif
