/* vdm_nasfilsides.cpp - the surface a boundary element lies on: one side
 * of another element, turned into the shape, orders and grids to store. */
#include "vdm_nasfil_impl.h"

#include "vis_connect.h"
#include "vis_elementity.h"
#include "vis_shape.h"

#include <vector>

int vdm_NASFilSideTopology(int featype, int shape, int maxi, int maxj, const int* elemnodes,
                           int nelemnode, int twosided, int side, int* oshape, int* omaxi,
                           int* omaxj, int* omaxk, int* nodes)
{
    int entity = 0, kind = 0;
    vis_ElemSideEntity(featype, shape, side, &entity, &kind);
    if (entity == 0)
        return 0;
    int n = 0, ix[32], es = 0, ea = 0, eb = 0;
    vis_ElemEntityNodes(shape, maxi, maxj, kind, entity, &n, ix, &es, &ea, &eb);
    if (n <= 0)
        return 0;
    for (int k = 0; k < n; k++)
    {
        if (ix[k] < 0 || ix[k] >= nelemnode)
            return 0;
        nodes[k] = elemnodes[ix[k]];
    }
    *oshape = es;
    *omaxi = ea;
    *omaxj = eb;
    *omaxk = 0;
    if (!twosided || eb >= 65536)
        return n;
    /* of zero thickness, one dimension up: the surface's nodes twice. A
       three-node edge already runs end, middle, end as a row of the
       quadrilateral lattice wants. */
    if (es == SYS_SHAPE_LINE)
    {
        *oshape = SYS_SHAPE_QUADRILATERAL;
        *omaxi = n == 2 ? 2 : 3;
        *omaxj = 2;
    }
    else
    {
        *oshape = es == SYS_SHAPE_TRIANGLE ? SYS_SHAPE_PENTAHEDRON : SYS_SHAPE_HEXAHEDRON;
        *omaxk = 2;
    }
    for (int k = 0; k < n; k++)
        nodes[n + k] = nodes[k];
    return 2 * n;
}

int vdm_NASFilElemTopology(vis_Connect* c, int twosided, int eid, int side, int* shape, int* maxi,
                           int* maxj, int* maxk, int* nodes)
{
    int index = 0;
    vis_ConnectElemIndex(c, eid, &index);
    if (index <= 0)
        return 0;
    int s = 0, a = 0, b = 0, k = 0;
    vis_ConnectTopology(c, index, &s, &a, &b, &k);
    int featype = 0;
    vis_ConnectElemAssoc(c, 0, 1, &index, &featype);
    int nmax = 0;
    vis_ConnectMaxElemNode(c, &nmax);
    std::vector<int> ix((size_t)(nmax > 0 ? nmax : 1));
    int nix = 0;
    vis_ConnectElemNode(c, index, &nix, ix.data());
    return vdm_NASFilSideTopology(featype, s, a, b, ix.data(), nix, twosided, side, shape, maxi,
                                  maxj, maxk, nodes);
}
