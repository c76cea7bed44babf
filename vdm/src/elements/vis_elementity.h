/* vis_elementity.h - the face or edge of an element that a solver's side
 * number names, and the nodes of one face or edge.
 *
 * Entity kinds: 2 edge, 3 face. Entity numbers count from 1. Node lists
 * hold 0-based positions in the element's connectivity, in the kit's order
 * for that face or edge.
 */
#ifndef VIS_ELEMENTITY_H
#define VIS_ELEMENTITY_H

#define VIS_ENTITY_EDGE 2
#define VIS_ENTITY_FACE 3

/* featype is the element's feature type (1 solid, 2 shell, ...). A line
   gives edge 1; a triangle or quadrilateral of feature 1 (plane and
   axisymmetric) gives edge side; other triangles and quadrilaterals give
   face 1 for side 1 and edge side-1 above it; solids give the face the
   solver numbers side. *entity and *kind are left as they were when the
   side names nothing. */
void vis_ElemSideEntity(int featype, int shape, int side, int* entity, int* kind);

/* the shape and orders of one face or edge and the positions of its nodes;
   an element without some midside nodes (maxj of 65536 or more) gives the
   entity's own missing-midside bits in *emaxj. *num is 0 when the entity
   does not exist. ix holds at least 27 entries. */
void vis_ElemEntityNodes(int shape, int maxi, int maxj, int kind, int entity, int* num, int ix[],
                         int* eshape, int* emaxi, int* emaxj);

#endif
