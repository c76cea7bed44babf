// A block of uneven hexahedra for the Jacobian tests: jittered corners, the
// two linear forms (maxi 0 and 2) in turn, one element turned inside out and
// one with a collapsed edge. Coordinates come from a fixed formula, so the
// checks give the same values on every run and compiler.
#pragma once

#include "kit_value_digest.h"

#include "vis_connect.h"
#include "vis_elemchk.h"
#include "vis_gridfun.h"
#include "vis_shape.h"

#include <cstdint>
#include <vector>

namespace elemchk_uneven_hexes
{
using kit_value_digest::wobble;

/* every check the integration pass makes, element after element, with the
   full (reduced 0) or the reduced rule */
inline std::vector<double> checks(int reduced)
{
    const int nx = 4, ny = 3, nz = 3;
    auto node = [&](int i, int j, int k) { return 1 + i + (nx + 1) * (j + (ny + 1) * k); };
    vis_Connect* c = vis_ConnectBegin();
    for (int k = 0; k <= nz; k++)
        for (int j = 0; j <= ny; j++)
            for (int i = 0; i <= nx; i++)
            {
                int n = node(i, j, k);
                double x[3] = {1.3 * i + 0.35 * wobble(n, 0), 0.9 * j + 0.3 * wobble(n, 1),
                               0.7 * k + 0.2 * i * j * 0.1 + 0.25 * wobble(n, 2)};
                vis_ConnectSetCoordsdv(c, n, x);
            }
    int e = 0;
    for (int k = 0; k < nz; k++)
        for (int j = 0; j < ny; j++)
            for (int i = 0; i < nx; i++)
            {
                int h[8] = {node(i, j, k),         node(i + 1, j, k),
                            node(i + 1, j + 1, k), node(i, j + 1, k),
                            node(i, j, k + 1),     node(i + 1, j, k + 1),
                            node(i + 1, j + 1, k + 1), node(i, j + 1, k + 1)};
                ++e;
                if (e == 5)
                {
                    /* inside out: top and bottom swapped */
                    for (int q = 0; q < 4; q++)
                    {
                        int t = h[q];
                        h[q] = h[q + 4];
                        h[q + 4] = t;
                    }
                }
                if (e == 11)
                    h[6] = h[5]; /* an edge collapsed to a point */
                vis_ConnectSetTopology(c, e, SYS_SHAPE_HEXAHEDRON, e % 2 ? 2 : 0, 0, 0);
                vis_ConnectSetElemNode(c, e, h);
            }
    vis_GridFun* gf = vis_GridFunBegin();
    vis_ConnectGridFun(c, gf);
    vis_ElemChk* chk = vis_ElemChkBegin();
    vis_ElemChkSetObject(chk, VIS_GRIDFUN, gf);
    vis_ElemChkSetType(chk, -1, 0);
    const int on[] = {SYS_ELEMCHK_SIZE,       SYS_ELEMCHK_JACRATIO,  SYS_ELEMCHK_JACMIN,
                      SYS_ELEMCHK_ASPECT,     SYS_ELEMCHK_SKEW,      SYS_ELEMCHK_AXISCHANGE,
                      SYS_ELEMCHK_CENTROIDX,  SYS_ELEMCHK_CENTROIDY, SYS_ELEMCHK_CENTROIDZ,
                      SYS_ELEMCHK_CHARSIZE,   SYS_ELEMCHK_CORNERJAC};
    for (int t : on)
        vis_ElemChkSetType(chk, t, 1);
    vis_ElemChkSetParami(chk, 1, reduced);
    std::vector<double> out;
    double v[SYS_ELEMCHK_MAX];
    for (int id = 1; id <= e; id++)
    {
        vis_ElemChkDatadv(chk, id, v);
        for (int t : on)
            out.push_back(v[t]);
    }
    /* the jacobian checks alone, as a quality pass asks them */
    vis_ElemChkSetType(chk, -1, 0);
    vis_ElemChkSetType(chk, SYS_ELEMCHK_JACMIN, 1);
    vis_ElemChkSetType(chk, SYS_ELEMCHK_JACRATIO, 1);
    for (int id = 1; id <= e; id++)
    {
        vis_ElemChkDatadv(chk, id, v);
        out.push_back(v[SYS_ELEMCHK_JACMIN]);
        out.push_back(v[SYS_ELEMCHK_JACRATIO]);
    }
    out.push_back(vis_ElemChkError(chk));
    vis_ElemChkEnd(chk);
    vis_GridFunEnd(gf);
    vis_ConnectEnd(c);
    return out;
}

using kit_value_digest::digest;
} // namespace elemchk_uneven_hexes
