/* vis_connectgroup.h - selections a mesh makes of itself: element, node,
 * element-face and element-edge groups, region and user-id lists, and the
 * group parameters they read.
 *
 * Every operation takes an operation code, an optional source group that
 * restricts the candidates (NULL: all) and a destination. Groups are only
 * added to, never cleared first; id lists are redefined. Failures go to the
 * mesh's error code and the kit's error reporter.
 *
 * Group parameters (kept in the mesh, reset only by vis_ConnectInit):
 *   f 0  feature angle in degrees (also stores its cosine), f 16 tolerance,
 *   f 19 curvature threshold, f 21 cell size;
 *   fv 3 4x4 view matrix (16 floats), fv 7 box (min xyz, max xyz);
 *   i 1 association type, i 2 association value, i 4 orientation flag,
 *   i 5 shape, i 6 dimension, i 10 stride, i 11 offset, i 14 count,
 *   i 24 seed node, i 26 curvature flag, i 28 seed element, i 29 seed
 *   element edge, i 30 seed element face, i 33 non-manifold flag;
 *   object 25 seed group (not owned).
 */
#ifndef VIS_CONNECTGROUP_H
#define VIS_CONNECTGROUP_H

struct vis_Connect;
struct vis_Group;
struct vis_IdTran;

void vis_ConnectGroupParamDefaults(struct vis_Connect* c);
void vis_ConnectSetGroupParamf(struct vis_Connect* c, int type, float value);
void vis_ConnectSetGroupParamfv(struct vis_Connect* c, int type, const float* values);
void vis_ConnectSetGroupParami(struct vis_Connect* c, int type, int value);
void vis_ConnectSetGroupObject(struct vis_Connect* c, int type, void* object);

void vis_ConnectElemGroup(struct vis_Connect* c, int oper, struct vis_Group* srcgroup,
                          struct vis_Group* dstgroup);
void vis_ConnectNodeGroup(struct vis_Connect* c, int oper, struct vis_Group* srcgroup,
                          struct vis_Group* dstgroup);
void vis_ConnectFaceGroup(struct vis_Connect* c, int oper, struct vis_Group* srcgroup,
                          struct vis_Group* dstgroup);
void vis_ConnectEdgeGroup(struct vis_Connect* c, int oper, struct vis_Group* srcgroup,
                          struct vis_Group* dstgroup);

/* faces (0-based, at most 2, in face order) of polyhedron id holding both
   ends of its 0-based edge */
void vis_ConnectPolyEdgeFaces(struct vis_Connect* c, int id, int edge, int* num, int* faces);

/* element opers 50 (regions by shared nodes), 51 (by shared entities of
   the element's dimension), 53 (by unflagged edges and equal property),
   54 (user ids); node opers 52 (three reference nodes), 54 (user ids) */
void vis_ConnectElemIdTran(struct vis_Connect* c, int oper, struct vis_Group* srcgroup,
                           struct vis_IdTran* idtran);
void vis_ConnectNodeIdTran(struct vis_Connect* c, int oper, struct vis_Group* srcgroup,
                           struct vis_IdTran* idtran);

#endif
