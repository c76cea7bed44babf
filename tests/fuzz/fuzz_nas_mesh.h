// The small mesh the NASTRAN reader's fuzz targets give it to stand for the
// model: grids 1 and 2 with a line between them.
#pragma once

#include "vis_connect.h"
#include "vis_shape.h"

namespace corvex_fuzz
{
inline vis_Connect* NasSmallMesh()
{
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, 2, 1);
    for (int i = 1; i <= 2; i++)
    {
        const double x[3] = {(double)i, 0.0, 0.0};
        vis_ConnectSetCoordsdv(c, i, x);
        vis_ConnectSetNodeAssoc(c, 10, i, i);
    }
    const int ix[2] = {1, 2};
    vis_ConnectSetTopology(c, 1, SYS_SHAPE_LINE, 0, 0, 0);
    vis_ConnectSetElemNode(c, 1, ix);
    vis_ConnectSetElemAssoc(c, 10, 1, 1);
    return c;
}
} // namespace corvex_fuzz
