// Face-neighbour search and face-set building of the FEM elements on a
// 100 x 100 x 100 grid of hexahedra (one million elements), with
// multi-threading on (TBB) and off.
#include "XJODataFEMElements.h"
#include "XJOIFS.h"
#include "XJOTrace.h"

#include <benchmark/benchmark.h>

namespace
{
const int kGrid = 100;

// Node numbers run fastest along i, then j, then k, with 101 nodes on a side: a step in i adds 1,
// in j 101, in k 10201. The last node, (100, 100, 100), is 1030300.
int GridNode(int i, int j, int k)
{
    return (k * (kGrid + 1) + j) * (kGrid + 1) + i;
}

// Filled once, the way readers fill an element set: allocated and written
// directly.
XJDataFEMElements& Grid()
{
    // One grid serves every benchmark in the process and is never deleted, so neighbour
    // information left by one benchmark is still there when the next starts.
    static XJDataFEMElements* elements = nullptr;
    if (!elements)
    {
        elements = new XJDataFEMElements();
        const int n = kGrid * kGrid * kGrid;
        // Room for a million elements and eight million node entries, eight for each hexahedron.
        elements->Allocate(n, 8 * n, false, false, false, 0, true);
        elements->SetCommonElementType(XJET_Hexahedron);
        int e = 0;
        for (int k = 0; k < kGrid; ++k)
            for (int j = 0; j < kGrid; ++j)
                for (int i = 0; i < kGrid; ++i, ++e)
                {
                    // The four corners at level k in order around the face, then the four above
                    // them in the same order. Element 0 gets 0, 1, 102, 101, 10201, 10202, 10303,
                    // 10302.
                    const int nodes[8] = {GridNode(i, j, k),
                                          GridNode(i + 1, j, k),
                                          GridNode(i + 1, j + 1, k),
                                          GridNode(i, j + 1, k),
                                          GridNode(i, j, k + 1),
                                          GridNode(i + 1, j, k + 1),
                                          GridNode(i + 1, j + 1, k + 1),
                                          GridNode(i, j + 1, k + 1)};
                    // Elements lie back to back in the node array, so element 5 starts at entry
                    // 40.
                    elements->SetStartIndex(e, 8 * e);
                    elements->SetElementNodes(e, nodes);
                }
    }
    return *elements;
}

void NeighbourSearch(benchmark::State& state, bool multiThreading)
{
    // Fetched ahead of the loop, so building the grid on first use is not timed.
    XJDataFEMElements& elements = Grid();
    // The switch is global; the old value is put back after the loop so that later benchmarks
    // don't inherit this one's.
    const bool previous = XJAPIGetMultiThreading();
    XJAPISetMultiThreading(multiThreading);
    for (auto _ : state)
    {
        // Drops the previous pass's result so that each pass searches anew; the deletion is timed
        // too.
        elements.DeleteNeighbourInformation();
        if (!elements.ComputeNeighbourInformation())
            state.SkipWithError("neighbour search failed");
        benchmark::DoNotOptimize(elements.GetFaceNeighbourArray());
    }
    XJAPISetMultiThreading(previous);
    state.SetItemsProcessed(state.iterations() * elements.GetNumElements());
}

// The face set of the outer surface from neighbours already known.
void CreateIFS(benchmark::State& state, bool cornerFacesOnly)
{
    XJDataFEMElements& elements = Grid();
    // Done before the loop, so the timing covers the face set without this call.
    elements.ComputeNeighbourInformation();
    for (auto _ : state)
    {
        // A new set for each pass keeps faces from piling up; making and destroying it counts in
        // the time.
        XJPartIFS ifs;
        if (!elements.CreateIFS(&ifs, nullptr, 0, 0, nullptr, true, cornerFacesOnly))
            state.SkipWithError("CreateIFS failed");
        benchmark::DoNotOptimize(ifs.GetNumPolygons());
    }
    state.SetItemsProcessed(state.iterations() * elements.GetNumElements());
}

// Neighbours and face set together, as a display part first builds them.
void CreateIFSFromScratch(benchmark::State& state, bool multiThreading)
{
    XJDataFEMElements& elements = Grid();
    const bool previous = XJAPIGetMultiThreading();
    XJAPISetMultiThreading(multiThreading);
    for (auto _ : state)
    {
        // With the neighbours gone, CreateIFS cannot reuse those of the pass before.
        elements.DeleteNeighbourInformation();
        XJPartIFS ifs;
        if (!elements.CreateIFS(&ifs, nullptr, 0, 0, nullptr, true, false))
            state.SkipWithError("CreateIFS failed");
        benchmark::DoNotOptimize(ifs.GetNumPolygons());
    }
    XJAPISetMultiThreading(previous);
    state.SetItemsProcessed(state.iterations() * elements.GetNumElements());
}

// BENCHMARK registers functions that take the state alone, so these wrappers fix the flag.
void BM_NeighboursParallel(benchmark::State& state)
{
    NeighbourSearch(state, true);
}
void BM_NeighboursSequential(benchmark::State& state)
{
    NeighbourSearch(state, false);
}
void BM_CreateIFSExposed(benchmark::State& state)
{
    CreateIFS(state, false);
}
void BM_CreateIFSExposedCornerFaces(benchmark::State& state)
{
    CreateIFS(state, true);
}
void BM_CreateIFSFromScratchParallel(benchmark::State& state)
{
    CreateIFSFromScratch(state, true);
}
void BM_CreateIFSFromScratchSequential(benchmark::State& state)
{
    CreateIFSFromScratch(state, false);
}
} // namespace

BENCHMARK(BM_NeighboursParallel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NeighboursSequential)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateIFSExposed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateIFSExposedCornerFaces)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateIFSFromScratchParallel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateIFSFromScratchSequential)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
