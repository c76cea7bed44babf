/* vis_elementity.cpp - faces and edges by solver side number. */
#include "vis_elementity.h"

#include "vis_shape.h"

namespace vis_elementityimpl
{
/* kit face (from 1) of solver side k+1, by solid shape; the solver counts
   the base first, then the sides around from the first corner, then the
   top */
const int tetSide[4] = {1, 2, 4, 3};
const int pyrSide[5] = {1, 2, 3, 4, 5};
const int wedgeSide[5] = {1, 3, 5, 4, 2};
// Solver side 3 of a hexahedron reads entry 2 and gives kit face 6; the last side, 6, gives face
// 2.
const int hexSide[6] = {1, 3, 6, 4, 5, 2};

// Returns 0 for a shape that is not a solid or a side outside its range. Faces count from 1, so 0
// cannot be mistaken for one.
int solidFace(int shape, int side)
{
    const int* table = nullptr;
    int n = 0;
    switch (shape)
    {
    case SYS_SHAPE_TETRAHEDRON:
        table = tetSide;
        n = 4;
        break;
    case SYS_SHAPE_PYRAMID:
        table = pyrSide;
        n = 5;
        break;
    case SYS_SHAPE_PENTAHEDRON:
        table = wedgeSide;
        n = 5;
        break;
    case SYS_SHAPE_HEXAHEDRON:
        table = hexSide;
        n = 6;
        break;
    default:
        return 0;
    }
    return side >= 1 && side <= n ? table[side - 1] : 0;
}
} // namespace vis_elementityimpl

// Writes entity and kind only when the side exists, so the caller must preset both to recognise a
// side without a match. A line gives edge 1 whatever the side.
void vis_ElemSideEntity(int featype, int shape, int side, int* entity, int* kind)
{
    if (shape == SYS_SHAPE_LINE)
    {
        *entity = 1;
        *kind = VIS_ENTITY_EDGE;
        return;
    }
    if (shape == SYS_SHAPE_TRIANGLE || shape == SYS_SHAPE_QUADRILATERAL)
    {
        int edges = shape == SYS_SHAPE_TRIANGLE ? 3 : 4;
        // With featype 1 the sides are the edges themselves. Otherwise side 1 is the face and the
        // edges follow, so side 5 is edge 4 of a quadrilateral but matches nothing on a triangle.
        if (featype == 1)
        {
            if (side >= 1 && side <= edges)
            {
                *entity = side;
                *kind = VIS_ENTITY_EDGE;
            }
        }
        else if (side == 1)
        {
            *entity = 1;
            *kind = VIS_ENTITY_FACE;
        }
        else if (side >= 2 && side <= edges + 1)
        {
            *entity = side - 1;
            *kind = VIS_ENTITY_EDGE;
        }
        return;
    }
    int face = vis_elementityimpl::solidFace(shape, side);
    if (face > 0)
    {
        *entity = face;
        *kind = VIS_ENTITY_FACE;
    }
}

// Takes entity counted from 1, as vis_ElemSideEntity gives it, and passes it on counted from 0. A
// refused request leaves num and the element outputs at 0 and ix untouched.
void vis_ElemEntityNodes(int shape, int maxi, int maxj, int kind, int entity, int* num, int ix[],
                         int* eshape, int* emaxi, int* emaxj)
{
    *num = 0;
    *eshape = *emaxi = *emaxj = 0;
    if (kind == VIS_ENTITY_EDGE)
    {
        int edges = 0;
        vis_ShapeEdgeNum(shape, 0, &edges);
        if (shape < SYS_SHAPE_LINE || shape > SYS_SHAPE_HEXAHEDRON || entity < 1 || entity > edges)
            return;
        int n = 0;
        vis_ElemEdgeNodeNum(shape, maxi, maxj, 0, entity - 1, &n);
        // Counted before any node is written: ix must have room for 27 entries, and a larger edge
        // is refused.
        if (n < 2 || n > 27)
            return;
        vis_ElemEdgeNodes(shape, maxi, maxj, 0, entity - 1, num, ix);
        *eshape = SYS_SHAPE_LINE;
        *emaxi = *num;
        return;
    }
    if (kind != VIS_ENTITY_FACE)
        return;
    int faces = 0;
    vis_ShapeFaceNum(shape, 0, &faces);
    if (shape < SYS_SHAPE_TRIANGLE || shape > SYS_SHAPE_HEXAHEDRON || entity < 1 || entity > faces)
        return;
    int fs = 0, fa = 0, fb = 0;
    // The face's own shape and counts give its node total, and are handed back so that the caller
    // can treat the face as a surface element.
    vis_ElemFaceTopology(shape, maxi, maxj, 0, entity - 1, &fs, &fa, &fb);
    int n = 0;
    vis_ElemNodeNum(fs, fa, fb, 0, &n);
    if (n < 3 || n > 27)
        return;
    vis_ElemFaceNodes(shape, maxi, maxj, 0, entity - 1, num, ix);
    *eshape = fs;
    *emaxi = fa;
    *emaxj = fb;
}
