/* vis_connectmesh.h - operations that fill or rebuild a whole mesh: copy and
 * append, user node ids to indices, dual and generated meshes, element
 * splitting, sizes and subsets, the planar edge-graph tessellation, moving
 * element values between elements and meshes, and the mesh files.
 *
 * File type codes: -1 mesh file as text, -2 binary (read in either byte
 * order), -4 ASCII STL (a binary one is recognised), -5 binary STL, -6 OBJ,
 * -10 the ".points"/".faces" pair, -11 ".noboite", -16 summary, -17
 * listing, -19 triangle surface file with vertex normals, -20 ".node" with
 * ".ele". Positive codes are the model writers' library types; they go
 * through the writer installed with vis_ConnectSetModelWriter.
 */
#ifndef VIS_CONNECTMESH_H
#define VIS_CONNECTMESH_H

#include <stdio.h>

struct vis_Connect;
struct vis_Group;
struct vis_IdTran;
struct vsy_ADTree;
struct vsy_IntVec;

/* copy (replace != 0) or append src after c's own nodes and elements */
void vis_ConnectAppend(struct vis_Connect* c, struct vis_Connect* src, int replace);
void vis_ConnectCopy(struct vis_Connect* c, struct vis_Connect* src);
void vis_ConnectCopyAppend(struct vis_Connect* c, struct vis_Connect* src);
void vis_ConnectResolveNodeIds(struct vis_Connect* c, int* elemid, int* nodeid);
void vis_ConnectDual(struct vis_Connect* c, struct vis_Connect* src, struct vis_Group* group);
void vis_ConnectDemo(struct vis_Connect* c, int type, int shape, int numi, int numj, int numk,
                     float size);
void vis_ConnectResetLine(struct vis_Connect* c, struct vsy_ADTree* tree, int id, int node1,
                          int node2);
void vis_ConnectAddLine(struct vis_Connect* c, struct vsy_ADTree* tree, int node1, int node2,
                        int* count);

/* element values moved between elements; maps give, per edge or face of
   newid, the entity of id it takes its values from (0 none); null maps
   take the first six from themselves */
void vis_ConnectCopyElemAssoc(struct vis_Connect* c, int id, int newid, const int* edgemap,
                              const int* facemap);
void vis_ConnectTransferElemAssoc(struct vis_Connect* c, int newid, struct vis_Connect* src,
                                  int srcid, struct vsy_IntVec* work);
/* filetype -1 text, else binary; entity 1 (enttype 0) or 4 (0, 2, 3) */
void vis_ConnectWriteAssoc(struct vis_Connect* c, int filetype, int entity, int enttype, FILE* file,
                           struct vsy_IntVec* work);

/* simplex refinement at node nid: enttype 2 edge, 3 face, 4 element */
void vis_ConnectSplitElem(struct vis_Connect* c, int enttype, int id, int no, int nid);
void vis_ConnectSizeElemdv(struct vis_Connect* c, int enttype, int id, int no, double* size);
void vis_ConnectSubset(struct vis_Connect* c, struct vis_Group* group, struct vis_Connect* dst,
                       struct vis_IdTran* nodetran);

/* planar edge graph of the line elements of src, loops' status in value
   type 38 of each result element */
void vis_ConnectTess(struct vis_Connect* c, struct vis_Connect* src);

/* writer of the positive type codes: returns the writer's error code (1
   the file could not be opened) */
typedef int (*vis_ConnectModelWriter)(struct vis_Connect* c, int type, const char* path);
void vis_ConnectSetModelWriter(vis_ConnectModelWriter writer);

/* mesh files: type -1 text, -2 binary (the same records), -10 a .points
   and .faces pair, -16 summary and -17 listing (appended); positive types
   go to the model writer. A file that cannot be opened or written (a full
   disk included) is SYS_ERROR_FILE "pathname= %s" in vis_ConnectError. */
void vis_ConnectWrite(struct vis_Connect* c, int type, const char* path);
void vis_ConnectRead(struct vis_Connect* c, int type, const char* path);

#endif
