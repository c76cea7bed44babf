// Small meshes for the selection tests: hexahedra, quadrilateral shells,
// line chains, and helpers that read a group back as a sorted list.
#ifndef MESH_GROUP_FIXTURES_H
#define MESH_GROUP_FIXTURES_H

#include "vis_connect.h"
#include "vis_group.h"
#include "vis_shape.h"

#include <array>
#include <utility>
#include <vector>

namespace meshfix
{
typedef std::array<double, 3> P;

// Owns a mesh and the groups a test makes over it.
struct Mesh
{
    vis_Connect* c = vis_ConnectBegin();
    std::vector<vis_Group*> groups;
    ~Mesh()
    {
        for (vis_Group* g : groups)
            vis_GroupEnd(g);
        vis_ConnectEnd(c);
    }
    Mesh() = default;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    void define(const std::vector<P>& pts, int numelem)
    {
        vis_ConnectDef(c, (int)pts.size(), numelem);
        for (size_t i = 0; i < pts.size(); i++)
            vis_ConnectSetCoordsdv(c, (int)i + 1, pts[i].data());
    }
    void elem(int id, int shape, const std::vector<int>& nodes)
    {
        vis_ConnectSetTopology(c, id, shape, 0, 0, 0);
        vis_ConnectSetElemNode(c, id, nodes.data());
    }
    vis_Group* group(int parent, int child)
    {
        int n = 0;
        vis_ConnectNumber(c, parent == SYS_NODE ? SYS_NODE : SYS_ELEM, &n);
        vis_Group* g = vis_GroupBegin();
        vis_GroupDef(g, n, parent, child);
        groups.push_back(g);
        return g;
    }
    void kernel() { vis_ConnectKernel(c, 0); }
};

inline std::vector<int> members(const vis_Group* g)
{
    std::vector<int> out;
    for (int i = 1; i <= g->nument; i++)
        if (vis_GroupTestBit(g, i))
            out.push_back(i);
    return out;
}

// (element, face or edge) pairs flagged in an entity group
inline std::vector<std::pair<int, int>> flags(const vis_Group* g, int maxno = 12)
{
    std::vector<std::pair<int, int>> out;
    for (int i = 1; i <= g->nument; i++)
        for (int k = 1; k <= maxno; k++)
            if (vis_GroupTestEntFlag(g, i, k))
                out.push_back({i, k});
    return out;
}

// n unit hexahedra stacked in z: element k on layers k-1 and k
inline void stackedHexes(Mesh& m, int n)
{
    std::vector<P> pts;
    const double base[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int layer = 0; layer <= n; layer++)
        for (auto& b : base)
            pts.push_back({b[0], b[1], (double)layer});
    m.define(pts, n);
    for (int k = 1; k <= n; k++)
    {
        int o = 4 * (k - 1);
        m.elem(k, SYS_SHAPE_HEXAHEDRON, {o + 1, o + 2, o + 3, o + 4, o + 5, o + 6, o + 7, o + 8});
    }
}

// the six faces of the unit cube as outward quadrilaterals on 8 nodes;
// without the top face when open
inline void cubeShell(Mesh& m, bool open)
{
    m.define(
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
        open ? 5 : 6);
    const std::vector<std::vector<int>> q = {{1, 4, 3, 2}, {1, 2, 6, 5}, {2, 3, 7, 6},
                                             {3, 4, 8, 7}, {4, 1, 5, 8}, {5, 6, 7, 8}};
    for (int i = 0; i < (open ? 5 : 6); i++)
        m.elem(i + 1, SYS_SHAPE_QUADRILATERAL, q[(size_t)i]);
}

// n unit quadrilaterals in a row along x in the plane z = 0, facing +z but
// for the flipped ones
inline void quadStrip(Mesh& m, int n, const std::vector<int>& flipped = {})
{
    std::vector<P> pts;
    for (int i = 0; i <= n; i++)
        pts.push_back({(double)i, 0, 0});
    for (int i = 0; i <= n; i++)
        pts.push_back({(double)i, 1, 0});
    m.define(pts, n);
    int top = n + 1;
    for (int k = 1; k <= n; k++)
    {
        bool flip = false;
        for (int f : flipped)
            flip = flip || f == k;
        if (flip)
            m.elem(k, SYS_SHAPE_QUADRILATERAL, {k, top + k, top + k + 1, k + 1});
        else
            m.elem(k, SYS_SHAPE_QUADRILATERAL, {k, k + 1, top + k + 1, top + k});
    }
}
} // namespace meshfix

#endif
