/* vis_shapetab.h - the constant shape tables shared by the element topology
 * units: counts per shape code, edges, faces, the faces at each edge and the
 * natural coordinates of the corners. Internal to the element library.
 */
#ifndef VIS_SHAPETAB_H
#define VIS_SHAPETAB_H

namespace vis_shapetab
{
/* Indexed by shape code 0..9; the polygon and polyhedron rows are 0 because
   their counts come from the caller. */
extern const int dimension[10];
extern const int corners[10];
extern const int edges[10];
extern const int faces[10];

/* edgeCorners[shape][edge] = first and second corner (shapes 0..7). */
extern const int edgeCorners[8][12][2];

/* Per face of shapes 0..7: face shape code, corner count, corners in the
   order whose right-hand normal points out, and the element edges forming
   the sides (side s runs from face corner s to s+1). */
struct Face
{
    int shape;
    int ncorner;
    int corner[4];
    int side[4];
};
extern const Face face[8][6];

/* The two faces meeting at each edge of a solid (shapes 4..7). */
extern const int edgeFaces[8][12][2];

/* Natural coordinates of the corners, shapes 0..7. */
extern const double cornerNat[8][8][3];
} // namespace vis_shapetab

#endif
