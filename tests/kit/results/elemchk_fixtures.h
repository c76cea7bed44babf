// Small meshes for the element check tests.
#ifndef ELEMCHK_FIXTURES_H
#define ELEMCHK_FIXTURES_H

#include "vis_connect.h"
#include "vis_elemchk.h"
#include "vis_gridfun.h"
#include "vis_shape.h"

#include <vector>

namespace elemchk_fixtures
{
// Builds a small mesh from plain lists and reads the element checks on it through wrappers that
// release what they create. Mesh turns coordinates and Elem records into a vis_Connect and a
// vis_GridFun, and Chk hands that grid function to a vis_ElemChk and returns one element's values
// per call. Chk does not own the grid function, so the Mesh has to be declared before the Chk that
// uses it.
struct Elem
{
    int shape, maxi;
    std::vector<int> nodes;
    int featype = 0;
    int propid = 0;
    int maxj = 0;
    int maxk = 0;
};

// A mesh with its query table, the node-to-element relation built.
struct Mesh
{
    vis_Connect* c = nullptr;
    vis_GridFun* gf = nullptr;
    Mesh(const std::vector<std::vector<double>>& xyz, const std::vector<Elem>& elems)
    {
        c = vis_ConnectBegin();
        vis_ConnectDef(c, (int)xyz.size(), (int)elems.size());
        // Node and element ids count from 1 while the vectors count from 0, hence the + 1 here and
        // below.
        for (size_t i = 0; i < xyz.size(); i++)
            vis_ConnectSetCoordsdv(c, (int)i + 1, xyz[i].data());
        for (size_t e = 0; e < elems.size(); e++)
        {
            vis_ConnectSetTopology(c, (int)e + 1, elems[e].shape, elems[e].maxi, elems[e].maxj,
                                  elems[e].maxk);
            vis_ConnectSetElemNode(c, (int)e + 1, elems[e].nodes.data());
            vis_ConnectSetElemAssoc(c, 0, (int)e + 1, elems[e].featype);
            vis_ConnectSetElemAssoc(c, 2, (int)e + 1, elems[e].propid);
        }
        vis_ConnectKernel(c, 0);
        gf = vis_GridFunBegin();
        vis_ConnectGridFun(c, gf);
    }
    ~Mesh()
    {
        vis_GridFunEnd(gf);
        vis_ConnectEnd(c);
    }
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
};

struct Chk
{
    vis_ElemChk* p = vis_ElemChkBegin();
    explicit Chk(vis_GridFun* gf = nullptr)
    {
        if (gf)
            vis_ElemChkSetObject(p, VIS_GRIDFUN, gf);
    }
    ~Chk() { vis_ElemChkEnd(p); }
    Chk(const Chk&) = delete;
    Chk& operator=(const Chk&) = delete;
    std::vector<double> data(int index)
    {
        // Slots start at -99, so a test expecting 0 also shows that the call wrote the slot.
        std::vector<double> v(SYS_ELEMCHK_MAX, -99.0);
        vis_ElemChkDatadv(p, index, v.data());
        return v;
    }
};

// Corners go round the bottom face, then round the top, so nodes 1 to 8 in order form a
// hexahedron.
inline std::vector<std::vector<double>> unitCube(double x0 = 0.0)
{
    return {{x0, 0, 0}, {x0 + 1, 0, 0}, {x0 + 1, 1, 0}, {x0, 1, 0},
            {x0, 0, 1}, {x0 + 1, 0, 1}, {x0 + 1, 1, 1}, {x0, 1, 1}};
}
} // namespace elemchk_fixtures

#endif
