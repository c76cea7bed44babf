/* vis_connectgroup_impl.h - helpers shared by the mesh's selection
 * operations (element, node, face and edge groups, region lists). Private
 * to vdm/src/mesh.
 */
#ifndef VIS_CONNECTGROUP_IMPL_H
#define VIS_CONNECTGROUP_IMPL_H

#include <vector>

struct vis_Connect;
struct vis_Group;

namespace vis_cgrp
{
/* kinds of source group */
enum
{
    SRC_ALL = 0,  /* no group: every entity */
    SRC_ELEM = 1, /* element group without child type */
    SRC_FACE = 2, /* element faces */
    SRC_EDGE = 3, /* element edges */
    SRC_NODE = 4, /* node group */
    SRC_BAD = 5
};

void cgFail(vis_Connect* c, const char* name, int code, const char* text);
void cgFailInt(vis_Connect* c, const char* name, int code, const char* fmt, int v);
int cgNumNode(vis_Connect* c);
int cgNumElem(vis_Connect* c);
/* node-element lists ready: kernel built or dynamic storage */
bool cgAdjReady(const vis_Connect* c);
bool cgNodeExists(vis_Connect* c, int n);
int cgShapeDim(int shape);
int cgSourceKind(vis_Connect* c, const vis_Group* g);
/* false (and reported with "what") unless g is exactly of this kind */
bool cgCheckGroup(vis_Connect* c, const char* name, const vis_Group* g, int nument, int parent,
                  int child, const char* what);
/* a buffer for one element's node list */
int cgListCap(vis_Connect* c);
void cgElemNodes(vis_Connect* c, int e, std::vector<int>& v);
int cgEntCount(vis_Connect* c, int type, int e);
/* nodes of face (3) or edge (2) no, in the entity's own order */
void cgEntNodes(vis_Connect* c, int type, int e, int no, std::vector<int>& v);
/* corner nodes of the entity (node numbers, not positions) */
void cgEntCorners(vis_Connect* c, int type, int e, int no, std::vector<int>& v);
/* 1-based edge of e with end nodes a and b, 0 when it has none */
int cgEdgeNumber(vis_Connect* c, int e, int a, int b);
/* 1-based faces of e at its 1-based edge: 2-D elements give face 1 */
int cgFacesAtEdge(vis_Connect* c, int e, int edge, int faces[2]);
/* 1-based edges bounding face f of e */
void cgFaceEdges(vis_Connect* c, int e, int f, std::vector<int>& edges);
void cgCoords(vis_Connect* c, const std::vector<int>& nodes, std::vector<double>& x);
/* flags the faces of the source elements that no other source element
   shares; false (nothing flagged) when the node-element lists or the
   scratch space are not to be had */
bool cgFreeFaces(vis_Connect* c, const vis_Group* src, vis_Group* dst);
} // namespace vis_cgrp

#endif
