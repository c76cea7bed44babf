// Small uneven meshes for the face-normal tests: solids of two shapes with
// shells on them and a fin standing off an edge, and a warped quadratic
// brick. Every coordinate comes from a fixed formula, so the normals they
// give are the same on every run and compiler.
#pragma once

#include "kit_value_digest.h"

#include "vis_connect.h"
#include "vis_connectgroup.h"
#include "vis_elemdat.h"
#include "vis_gridfun.h"
#include "vis_group.h"
#include "vis_natcoords.h"
#include "vis_shape.h"
#include "vis_state.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace elemdat_normal_meshes
{
using kit_value_digest::wobble;

struct Mesh
{
    vis_Connect* c = nullptr;
    vis_GridFun* gf = nullptr;
    int ne = 0;
    Mesh()
    {
        c = vis_ConnectBegin();
    }
    void finish()
    {
        vis_ConnectKernel(c, 0);
        gf = vis_GridFunBegin();
        vis_ConnectGridFun(c, gf);
        vis_ConnectNumber(c, SYS_ELEM, &ne);
    }
    ~Mesh()
    {
        if (gf)
            vis_GridFunEnd(gf);
        vis_ConnectEnd(c);
    }
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
};

/* A 3 x 3 x 2 block of jittered cells: hexahedra, one cell cut into two
   wedges; quadrilateral shells lying on part of the top, a fin of two
   quadrilaterals standing up from a top edge and leaning, and a triangle
   off the fin. */
inline void mixedBlock(Mesh& m)
{
    auto node = [](int i, int j, int k) { return 1 + i + 4 * (j + 4 * k); };
    for (int k = 0; k < 3; k++)
        for (int j = 0; j < 4; j++)
            for (int i = 0; i < 4; i++)
            {
                int n = node(i, j, k);
                double x[3] = {i + 0.3 * wobble(n, 0), j + 0.3 * wobble(n, 1),
                               0.8 * k + 0.25 * wobble(n, 2)};
                vis_ConnectSetCoordsdv(m.c, n, x);
            }
    int fin[3] = {49, 50, 51};
    double fx[3][3] = {{1.1, 0.0, 2.7}, {1.0, 1.05, 2.65}, {1.6, 0.6, 3.3}};
    for (int f = 0; f < 3; f++)
        vis_ConnectSetCoordsdv(m.c, fin[f], fx[f]);
    int e = 0;
    for (int k = 0; k < 2; k++)
        for (int j = 0; j < 3; j++)
            for (int i = 0; i < 3; i++)
            {
                int a = node(i, j, k), b = node(i + 1, j, k), c = node(i + 1, j + 1, k),
                    d = node(i, j + 1, k);
                int a1 = a + 16, b1 = b + 16, c1 = c + 16, d1 = d + 16;
                if (i == 1 && j == 1 && k == 0)
                {
                    const int w1[6] = {a, b, c, a1, b1, c1}, w2[6] = {a, c, d, a1, c1, d1};
                    vis_ConnectSetTopology(m.c, ++e, SYS_SHAPE_PENTAHEDRON, 2, 0, 0);
                    vis_ConnectSetElemNode(m.c, e, w1);
                    vis_ConnectSetTopology(m.c, ++e, SYS_SHAPE_PENTAHEDRON, 2, 0, 0);
                    vis_ConnectSetElemNode(m.c, e, w2);
                    continue;
                }
                const int h[8] = {a, b, c, d, a1, b1, c1, d1};
                vis_ConnectSetTopology(m.c, ++e, SYS_SHAPE_HEXAHEDRON, 2, 0, 0);
                vis_ConnectSetElemNode(m.c, e, h);
            }
    const int top[2][4] = {{node(0, 0, 2), node(1, 0, 2), node(1, 1, 2), node(0, 1, 2)},
                           {node(0, 1, 2), node(1, 1, 2), node(1, 2, 2), node(0, 2, 2)}};
    for (const auto& q : top)
    {
        vis_ConnectSetTopology(m.c, ++e, SYS_SHAPE_QUADRILATERAL, 2, 0, 0);
        vis_ConnectSetElemNode(m.c, e, q);
    }
    const int f1[4] = {node(1, 0, 2), node(1, 1, 2), fin[1], fin[0]};
    const int f2[4] = {node(1, 1, 2), node(1, 2, 2), node(2, 2, 2), fin[1]};
    const int t1[3] = {fin[0], fin[1], fin[2]};
    vis_ConnectSetTopology(m.c, ++e, SYS_SHAPE_QUADRILATERAL, 2, 0, 0);
    vis_ConnectSetElemNode(m.c, e, f1);
    vis_ConnectSetTopology(m.c, ++e, SYS_SHAPE_QUADRILATERAL, 2, 0, 0);
    vis_ConnectSetElemNode(m.c, e, f2);
    vis_ConnectSetTopology(m.c, ++e, SYS_SHAPE_TRIANGLE, 2, 0, 0);
    vis_ConnectSetElemNode(m.c, e, t1);
    m.finish();
}

/* One 20-node brick, its nodes where the kit's natural coordinates put
   them, bent and twisted so that its faces are curved. */
inline void warpedQuadraticBrick(Mesh& m)
{
    int n = 0;
    vis_ElemNodeNum(SYS_SHAPE_HEXAHEDRON, 3, 0, 0, &n);
    std::vector<double> nat((size_t)n * 3);
    vis_ElemNatCoords(SYS_SHAPE_HEXAHEDRON, 3, 0, 0, (double(*)[3])nat.data());
    std::vector<int> ix((size_t)n);
    for (int k = 0; k < n; k++)
    {
        const double* r = &nat[(size_t)3 * k];
        double x[3] = {r[0] + 0.2 * r[1] * r[1] + 0.05 * wobble(k, 0),
                       r[1] + 0.3 * r[0] * r[2] + 0.05 * wobble(k, 1),
                       0.7 * r[2] + 0.25 * r[0] * r[0] + 0.05 * wobble(k, 2)};
        vis_ConnectSetCoordsdv(m.c, k + 1, x);
        ix[(size_t)k] = k + 1;
    }
    vis_ConnectSetTopology(m.c, 1, SYS_SHAPE_HEXAHEDRON, 3, 0, 0);
    vis_ConnectSetElemNode(m.c, 1, ix.data());
    m.finish();
}

struct Run
{
    bool skin;      /* the free faces only, else every face of every element */
    float angle;    /* feature angle */
    int keepSharp;  /* integer parameter 2 */
    int cornerFit;  /* integer parameter 3 */
    int ipre;       /* 2 single, 4 double */
};

/* every face record vis_ElemDatNormal leaves: element, face, then its
   values; a face without a record adds (element, face, -1) */
inline std::vector<double> normals(Mesh& m, const Run& r, int* err)
{
    vis_ElemDat* ed = vis_ElemDatBegin();
    vis_ElemDatSetObject(ed, VIS_GRIDFUN, m.gf);
    vis_ElemDatDef(ed, m.ne, SYS_FACE, 1, SYS_VECTOR);
    vis_ElemDatPre(ed, r.ipre);
    vis_ElemDatSetParamf(ed, 1, r.angle);
    vis_ElemDatSetParami(ed, 2, r.keepSharp);
    vis_ElemDatSetParami(ed, 3, r.cornerFit);
    vis_Group* g = nullptr;
    if (r.skin)
    {
        g = vis_GroupBegin();
        vis_GroupDef(g, m.ne, SYS_ELEM, SYS_FACE);
        vis_ConnectFaceGroup(m.c, 1, nullptr, g);
    }
    vis_ElemDatNormal(ed, g);
    *err = vis_ElemDatError(ed);
    std::vector<double> out;
    double v[27 * 3];
    for (int e = 1; e <= m.ne; e++)
    {
        int nf = 0;
        vis_ConnectElemNum(m.c, SYS_FACE, e, &nf);
        for (int f = 1; f <= nf; f++)
        {
            int flag = 0;
            vis_ElemDatDataStat(ed, e, f, &flag);
            out.push_back(e);
            out.push_back(f);
            if (!flag)
            {
                out.push_back(-1);
                continue;
            }
            int nix = 0, ix[27];
            vis_ConnectElemCon(m.c, SYS_FACE, e, f, &nix, ix);
            memset(v, 0, sizeof v);
            vis_ElemDatDatadv(ed, e, f, v);
            out.insert(out.end(), v, v + 3 * nix);
        }
    }
    if (g)
        vis_GroupEnd(g);
    vis_ElemDatEnd(ed);
    return out;
}

using kit_value_digest::digest;
} // namespace elemdat_normal_meshes
