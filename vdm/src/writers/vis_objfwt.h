/* vis_objfwt.h - Wavefront OBJ writer: every node as a vertex, marked
 * nodes as points, marked edges of linear triangles as lines, the surface
 * elements as faces with their stored vertex normals. Begin, Init, Term,
 * End, Error and WriteModel are in vis_modelwriters.h.
 */
#ifndef VIS_OBJFWT_H
#define VIS_OBJFWT_H

#include "vis_modelwriters.h"

#endif
