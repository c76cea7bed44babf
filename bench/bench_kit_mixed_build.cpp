// The kit's mesh build of a block of n x n x n hexahedra as a reader sets
// it (vis_ConnectSetTopology, vis_ConnectSetElemNode element by element),
// against the same block behind one line element, for growing n. A mesh
// that mixes shapes should cost what its elements cost: the ratio (mixed /
// hexahedra alone, per element) stays near 1 at every size. Before a ratio
// is printed, every hexahedron of both meshes must read back with the same
// topology and nodes.
#include "vis_connect.h"
#include "vis_shape.h"

#include "bench_common.h"

#include <cstdio>
#include <vector>

namespace BenchKitMixedBuild
{
struct Block
{
    int n;
    int nodes;
    int elems;
    std::vector<int> conn;
    explicit Block(int side) : n(side), nodes((side + 1) * (side + 1) * (side + 1)), elems(side * side * side)
    {
        conn.resize(8 * size_t(elems));
        auto node = [&](int i, int j, int k) { return 1 + i + (n + 1) * (j + (n + 1) * k); };
        size_t e = 0;
        for (int k = 0; k < n; k++)
            for (int j = 0; j < n; j++)
                for (int i = 0; i < n; i++, e++)
                {
                    int* c = &conn[8 * e];
                    const int v[8] = {node(i, j, k),         node(i + 1, j, k),     node(i + 1, j + 1, k),
                                      node(i, j + 1, k),     node(i, j, k + 1),     node(i + 1, j, k + 1),
                                      node(i + 1, j + 1, k + 1), node(i, j + 1, k + 1)};
                    for (int q = 0; q < 8; q++)
                        c[q] = v[q];
                }
    }
};

// The block's hexahedra from element first + 1 on, behind a line element
// when lineFirst.
vis_Connect* Build(const Block& b, bool lineFirst)
{
    vis_Connect* c = vis_ConnectBegin();
    vis_ConnectDef(c, b.nodes, b.elems + (lineFirst ? 1 : 0));
    int e = 1;
    if (lineFirst)
    {
        const int line[2] = {1, 2};
        vis_ConnectSetTopology(c, e, SYS_SHAPE_LINE, 2, 0, 0);
        vis_ConnectSetElemNode(c, e, line);
        ++e;
    }
    for (int h = 0; h < b.elems; h++, e++)
    {
        vis_ConnectSetTopology(c, e, SYS_SHAPE_HEXAHEDRON, 2, 0, 0);
        vis_ConnectSetElemNode(c, e, &b.conn[8 * size_t(h)]);
    }
    return c;
}

bool SameHexahedra(vis_Connect* a, vis_Connect* b, const Block& block)
{
    int ix1[8], ix2[8], n1 = 0, n2 = 0;
    for (int h = 0; h < block.elems; h++)
    {
        int s1, i1, j1, k1, s2, i2, j2, k2;
        vis_ConnectTopology(a, h + 1, &s1, &i1, &j1, &k1);
        vis_ConnectTopology(b, h + 2, &s2, &i2, &j2, &k2);
        if (s1 != SYS_SHAPE_HEXAHEDRON || s1 != s2 || i1 != i2 || j1 != j2 || k1 != k2)
            return false;
        vis_ConnectElemNode(a, h + 1, &n1, ix1);
        vis_ConnectElemNode(b, h + 2, &n2, ix2);
        if (n1 != 8 || n2 != 8)
            return false;
        for (int q = 0; q < 8; q++)
            if (ix1[q] != ix2[q] || ix1[q] != block.conn[8 * size_t(h) + q])
                return false;
    }
    return true;
}
} // namespace BenchKitMixedBuild

int main()
{
    using namespace BenchKitMixedBuild;
    std::printf("mesh build, hexahedra alone against the same behind one line element (fastest of 5)\n");
    const int top = BenchCommon::EnvInt("CORVEX_BENCH_SIDE", 100, 10);
    for (int side = 25; side <= top; side *= 2)
    {
        const Block block(side);
        const double pure = BenchCommon::MinSeconds([&] { vis_ConnectEnd(Build(block, false)); }, nullptr, 5);
        const double mixed = BenchCommon::MinSeconds([&] { vis_ConnectEnd(Build(block, true)); }, nullptr, 5);
        vis_Connect* a = Build(block, false);
        vis_Connect* b = Build(block, true);
        const bool same = SameHexahedra(a, b, block);
        vis_ConnectEnd(a);
        vis_ConnectEnd(b);
        if (!same)
        {
            std::printf("%8d hexahedra: the meshes differ, no ratio\n", block.elems);
            continue;
        }
        std::printf("%8d hexahedra: alone %6.2f ns / element, behind a line %6.2f ns / element, ratio %5.2f\n",
                    block.elems, 1e9 * pure / block.elems, 1e9 * mixed / block.elems, mixed / pure);
    }
    return 0;
}
