// Small meshes and states for the tests of the whole-state operations.
#ifndef STATEOPS_FIXTURES_H
#define STATEOPS_FIXTURES_H

#include "vis_connect.h"
#include "vis_gridfun.h"
#include "vis_shape.h"
#include "vis_state.h"

#include <vector>

namespace stateops_fixtures
{
// Builds small meshes and wraps whole-state objects so that tests can fill and read them with
// vectors. Mesh turns coordinates and ElemSpec records into a connectivity and a grid function,
// hexRow makes one for a row of bricks, and State can attach that grid function to its vis_State.
// State does not own the grid function, so the Mesh has to stay alive while the State uses it.
struct ElemSpec
{
    int shape, maxi;
    std::vector<int> nodes;
};

// A mesh from node coordinates and elements, with its query table and the
// node-to-element relation built.
struct Mesh
{
    vis_Connect* c = nullptr;
    vis_GridFun* gf = nullptr;
    Mesh(const std::vector<std::vector<double>>& xyz, const std::vector<ElemSpec>& elems)
    {
        c = vis_ConnectBegin();
        vis_ConnectDef(c, (int)xyz.size(), (int)elems.size());
        for (size_t i = 0; i < xyz.size(); i++)
            vis_ConnectSetCoordsdv(c, (int)i + 1, xyz[i].data());
        for (size_t e = 0; e < elems.size(); e++)
        {
            vis_ConnectSetTopology(c, (int)e + 1, elems[e].shape, elems[e].maxi, 0, 0);
            vis_ConnectSetElemNode(c, (int)e + 1, elems[e].nodes.data());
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

// n hexahedra in a row along x, slab i at x = xs[i]: nodes 4i+1..4i+4
// around the unit square in y and z.
inline Mesh* hexRow(const std::vector<double>& xs)
{
    const double sq[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<std::vector<double>> xyz;
    for (double x : xs)
        for (int j = 0; j < 4; j++)
            xyz.push_back({x, sq[j][0], sq[j][1]});
    std::vector<ElemSpec> elems;
    // Starting at 1 gives one element fewer than there are positions; an empty or single-entry xs
    // gives no elements.
    for (size_t e = 1; e < xs.size(); e++)
    {
        // Neighbours share the four nodes of a slab: element 1 has b = 0 and nodes 1 to 8, element
        // 2 has b = 4 and nodes 5 to 12.
        const int b = 4 * ((int)e - 1);
        elems.push_back({SYS_SHAPE_HEXAHEDRON, 0, {b + 1, b + 2, b + 3, b + 4, b + 5, b + 6, b + 7, b + 8}});
    }
    // The caller owns the returned mesh and must delete it.
    return new Mesh(xyz, elems);
}

struct State
{
    vis_State* s = vis_StateBegin();
    // Leaves the state begun but not defined, for tests that pass it on or define it themselves.
    State() = default;
    State(int nument, int parent, int child, int datatype, vis_GridFun* gf = nullptr)
    {
        vis_StateDef(s, nument, parent, child, datatype);
        if (gf)
            vis_StateSetObject(s, VIS_GRIDFUN, gf);
    }
    ~State() { vis_StateEnd(s); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    void set(int id, std::vector<float> v) { vis_StateSetData(s, id, v.data()); }
    std::vector<float> get(int id, size_t n = 64)
    {
        int ndat = 0, nchild = 0, nsec = 0;
        vis_StateDataNum(s, id, &ndat, &nchild, &nsec);
        // The n spare floats keep the buffer non-empty even when ndat is 0; the resize below cuts
        // the result back to ndat values.
        std::vector<float> v((size_t)ndat + n, 0.0f);
        vis_StateData(s, 1, &id, v.data());
        v.resize((size_t)ndat);
        return v;
    }
    int flag(int id)
    {
        int f = 0;
        vis_StateDataStat(s, 1, &id, &f);
        return f;
    }
};
} // namespace stateops_fixtures

#endif
