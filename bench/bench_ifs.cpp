// Interior polygon removal and edge classification of face sets on an
// n x n x n hexahedral grid (all element faces, as the element-face builder
// makes them), serial against parallel. Arguments: n, parallel (0/1).
#include "XJOElementTypes.h"
#include "XJOIFS.h"
#include "XJOTrace.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace
{
// Measures two operations on a hexahedral grid whose elements each contribute all six faces, so
// inner faces are present twice. Grid builds a HexGrid once per size and the benchmarks share it,
// which is why they work on copies of its faces and leave the original as it was. The grid's
// display nodes hold the coordinates and supply the polygon normals that the edge benchmarks read.
struct HexGrid
{
    XJDisplayNodes* display = nullptr;
    XJIFS faces;

    explicit HexGrid(int n)
    {
        const int m = n + 1;
        display = new XJDisplayNodes();
        XJRefCountClass::Retain(display);
        XJNodes* nodes = new XJNodes();
        nodes->GetCoordinateArray()->SetSize(m * m * m);
        for (int k = 0; k < m; ++k)
            for (int j = 0; j < m; ++j)
                for (int i = 0; i < m; ++i)
                    nodes->AddNode(XJVector(float(i), float(j), float(k)));
        display->SetNodes(nodes);

        const XJElementTypeFace* table = XJElementTypeFaces(XJET_Hexahedron);
        const int elements = n * n * n;
        // Six quads per element with four corners each: n = 100 gives 6,000,000 polygons and
        // 24,000,000 node indices.
        faces.Allocate(6 * elements, 24 * elements, true, 0, true, true, false);
        faces.SetNumNodesPerPolygon(4);
        int element = 0;
        for (int k = 0; k < n; ++k)
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i, ++element)
                {
                    const int a = (k * m + j) * m + i;
                    // Steps of 1, m and m * m move one node along x, y and z. For n = 2, m is 3
                    // and the first element gets 0, 1, 4, 3, 9, 10, 13, 12.
                    const int hex[8] = {a,         a + 1,         a + m + 1,         a + m,
                                        a + m * m, a + m * m + 1, a + m * m + m + 1, a + m * m + m};
                    for (int f = 0; f < 6; ++f)
                        faces.AddElementPolygon(hex, table[f].nodes, 4, element,
                                                static_cast<unsigned char>(f));
                }
        // Needs the coordinates and all polygons in place, so it comes last.
        faces.ComputeNormals(display, false, nullptr, FLT_MAX);
    }
    ~HexGrid() { XJRefCountClass::Release(display); }
};

// One grid per size for the whole run: building it dwarfs the measured work.
HexGrid& Grid(int n)
{
    static std::map<int, std::unique_ptr<HexGrid>> grids;
    // A new size yields an empty pointer here, which is then filled; later calls find the grid
    // ready.
    std::unique_ptr<HexGrid>& g = grids[n];
    if (!g)
        g.reset(new HexGrid(n));
    return *g;
}

void BM_RemoveInteriorPolygons(benchmark::State& state)
{
    HexGrid& grid = Grid(int(state.range(0)));
    XJAPISetMultiThreading(state.range(1) != 0);
    for (auto _ : state)
    {
        state.PauseTiming();
        // Removal changes the face set, so every iteration needs a fresh copy, made while the
        // timing is paused.
        XJIFS copy(grid.faces);
        state.ResumeTiming();
        benchmark::DoNotOptimize(copy.RemoveInteriorPolygons());
        state.PauseTiming();
        // Only the outer faces may remain, n * n on each of six sides: for n = 100 that is 60,000
        // of the 6,000,000 polygons.
        if (copy.GetNumPolygons() != 6 * state.range(0) * state.range(0))
            state.SkipWithError("wrong surface");
        state.ResumeTiming();
    }
    XJAPISetMultiThreading(true);
    state.SetItemsProcessed(state.iterations() * grid.faces.GetNumPolygons());
}

void BM_ComputeEdgeTypes(benchmark::State& state)
{
    HexGrid& grid = Grid(int(state.range(0)));
    XJPartIFS part;
    // Copied once before the loop; all iterations classify the edges of this same part.
    part.GetIFS()->Copy(grid.faces);
    XJAPISetMultiThreading(state.range(1) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            part.ComputeEdgeTypes(grid.display->GetPolygonNormals(), nullptr, 0, FLT_MAX));
    XJAPISetMultiThreading(true);
    // Counts polygon corners, one for each polygon edge, rather than polygons.
    state.SetItemsProcessed(state.iterations() * grid.faces.GetNumPolygonNodes());
}

// Does not read the second argument or set the threading flag, so it is registered with a single
// row.
void BM_ComputeEdgeTypesQuadPass(benchmark::State& state)
{
    HexGrid& grid = Grid(int(state.range(0)));
    XJPartIFS part;
    part.GetIFS()->Copy(grid.faces);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            part.ComputeEdgeTypesQuadElementsOnly(grid.display->GetPolygonNormals(), FLT_MAX));
    state.SetItemsProcessed(state.iterations() * grid.faces.GetNumPolygonNodes());
}
} // namespace

BENCHMARK(BM_RemoveInteriorPolygons)
    ->Args({100, 0})
    ->Args({100, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ComputeEdgeTypes)->Args({100, 0})->Args({100, 1})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ComputeEdgeTypesQuadPass)->Args({100, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
