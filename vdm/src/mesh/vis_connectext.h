/* vis_connectext.h - operations over a whole mesh: extents, node merging,
 * binary STL input, element face normals and edge tangents, and printing.
 *
 * Extents are min x, y, z then max x, y, z of the nodes that exist and,
 * with a group (of nodes, sized for the mesh), are flagged in it; with no
 * such node the output is left as it was. Locations are the node numbers
 * that attain each bound, the lowest on ties.
 *
 * Face normals and edge tangents are element data (vis_ElemDat) owned by
 * the mesh, made on the first set: three values per node of the face or
 * edge.
 */
#ifndef VIS_CONNECTEXT_H
#define VIS_CONNECTEXT_H

struct vis_Connect;
struct vis_Group;
struct vis_CoordSys;

void vis_ConnectExtent(struct vis_Connect* c, struct vis_Group* group, float extent[6]);
void vis_ConnectExtentdv(struct vis_Connect* c, struct vis_Group* group, double extent[6]);
void vis_ConnectExtentLoc(struct vis_Connect* c, struct vis_Group* group, float extent[6],
                          int loc[6]);
/* the box of the nodes' local coordinates, angles in degrees */
void vis_ConnectExtentLocCoordSys(struct vis_Connect* c, struct vis_Group* group,
                                  struct vis_CoordSys* coordsys, float extent[6], int loc[6]);
/* nodes within the mesh tolerance (real parameter 16) of a lower-numbered
   node merge into the lowest of them; connectivity follows */
void vis_ConnectMerge(struct vis_Connect* c, struct vis_Group* group);
/* status 0 read, 1 the file did not open, 2 the file ended early (what was
   read stays, unmerged) */
void vis_Connect_ReadBinarySTL(struct vis_Connect* c, const char* path, int* status);

/* normals at the nodes of element faces, tangents at the nodes of edges */
void vis_ConnectSetElemNorm(struct vis_Connect* c, int id, int no, const float* values);
void vis_ConnectSetElemNormdv(struct vis_Connect* c, int id, int no, const double* values);
void vis_ConnectSetElemTang(struct vis_Connect* c, int id, int no, const float* values);
void vis_ConnectSetElemTangdv(struct vis_Connect* c, int id, int no, const double* values);
/* stored normals, else computed from the face's coordinates */
void vis_ConnectFaceNormal(struct vis_Connect* c, int id, int no, float* values);
void vis_ConnectFaceNormaldv(struct vis_Connect* c, int id, int no, double* values);
/* stored tangents, else computed from the edge's coordinates */
void vis_ConnectEdgeTangent(struct vis_Connect* c, int id, int no, float* values);
void vis_ConnectEdgeTangentdv(struct vis_Connect* c, int id, int no, double* values);
/* id 0: whether the mesh holds any */
void vis_ConnectHasFaceNormal(struct vis_Connect* c, int id, int no, int* flag);
void vis_ConnectHasEdgeTangent(struct vis_Connect* c, int id, int no, int* flag);
/* values and entries stored; total 0 (num untouched) when none */
void vis_ConnectInqFaceNormals(struct vis_Connect* c, int* total, int* num);
void vis_ConnectInqEdgeTangents(struct vis_Connect* c, int* total, int* num);

/* the same queries under the names the result and data-manager code use */
void vis_ConnectElemNormdv(struct vis_Connect* c, int id, int no, double* values);
void vis_ConnectElemTangdv(struct vis_Connect* c, int id, int no, double* values);
void vis_ConnectHasElemNorm(struct vis_Connect* c, int id, int no, int* flag);
void vis_ConnectHasElemTang(struct vis_Connect* c, int id, int no, int* flag);
void vis_ConnectElemNormInfo(struct vis_Connect* c, int* total, int* num);
void vis_ConnectElemTangInfo(struct vis_Connect* c, int* total, int* num);

void vis_ConnectPrint(struct vis_Connect* c);

#endif
