#include "vis_limiter.h"

#include "vis_shape.h"

namespace vis_limiter_detail
{
/* Marks every node of the full grid of shape and order that lies on an
   edge with 0 and every other node with -1; the count is the grid's. The
   marks are made from the edge lists, so they follow the numbering. */
int edgeMarks(int shape, int order, int map[64])
{
    int maxk = shape >= SYS_SHAPE_TETRAHEDRON ? order : 0;
    int count = 0;
    vis_ElemNodeNum(shape, order, order, maxk, &count);
    if (count < 1 || count > 64)
        return 0;
    for (int p = 0; p < count; p++)
        map[p] = -1;
    int nedge = 0;
    vis_ShapeEdgeNum(shape, 0, &nedge);
    for (int e = 0; e < nedge; e++)
    {
        int num = 0;
        vis_ElemEdgeNodeNum(shape, order, order, maxk, e, &num);
        if (num < 1 || num > 4)
            return 0;
        int ix[4];
        vis_ElemEdgeNodes(shape, order, order, maxk, e, &num, ix);
        for (int i = 0; i < num; i++)
            if (ix[i] >= 0 && ix[i] < count)
                map[ix[i]] = 0;
    }
    return count;
}

void limit(int shape, int order, float v[])
{
    int map[64];
    int count = edgeMarks(shape, order, map);
    if (count > 0)
        vis_LimitInteriorValuesf(count, map, v);
}
} // namespace vis_limiter_detail

float vis_LimitInteriorValuesf(int count, const int map[], float v[])
{
    float lo = v[0], hi = v[0];
    if (count <= 1)
        return lo;
    for (int p = 1; p < count; p++)
    {
        if (map[p] < 0)
            continue;
        if (v[p] < lo)
            lo = v[p];
        if (v[p] > hi)
            hi = v[p];
    }
    for (int p = 1; p < count; p++)
    {
        if (map[p] >= 0)
            continue;
        if (v[p] < lo)
            v[p] = lo;
        else if (v[p] > hi)
            v[p] = hi;
    }
    return lo;
}

void vis_ElemLimitInterior2Df(int kind, int order, float v[])
{
    if (kind == 2)
    {
        if (order == 4)
            vis_limiter_detail::limit(SYS_SHAPE_TRIANGLE, order, v);
    }
    else if (order == 3 || order == 4)
        vis_limiter_detail::limit(SYS_SHAPE_QUADRILATERAL, order, v);
}

void vis_ElemLimitInterior3Df(int shape, int order, int layers, float v[])
{
    /* Layered forms stack faces of one kind: triangles for the wedge,
       quadrilaterals for every other shape but the tetrahedron. */
    if (layers && shape != SYS_SHAPE_TETRAHEDRON)
    {
        bool tri = shape == SYS_SHAPE_PENTAHEDRON;
        int per = tri ? order * (order + 1) / 2 : order * order;
        for (int l = 0; l < layers; l++)
            vis_ElemLimitInterior2Df(tri ? 2 : 3, order, v + (long)l * per);
        return;
    }
    if (shape == SYS_SHAPE_TETRAHEDRON)
    {
        if (order == 4)
            vis_limiter_detail::limit(shape, order, v);
        return;
    }
    if (order != 3 && order != 4)
        return;
    if (shape != SYS_SHAPE_PYRAMID && shape != SYS_SHAPE_PENTAHEDRON)
        shape = SYS_SHAPE_HEXAHEDRON;
    vis_limiter_detail::limit(shape, order, v);
}
