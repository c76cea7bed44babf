// Point location in a part of one million hexahedra made by the grid
// generator: building the part's element tree and one million random point
// queries, against a brute-force scan of every element (1,000-point sample)
// and, when VTK is installed, against vtkStaticCellLocator and
// vtkCellLocator on the same mesh. Builds are timed on one thread and on
// CORVEX_BENCH_THREADS (6) on both sides (vtkSMPTools and the engine's TBB
// held alike); the queries run on one thread on both. Beside the build runs
// the floor any build pays: every element's box read once into a fresh
// array, on the same thread counts. Each run is the median of three; the
// ratios at the end are between equal thread counts.
#include "XJOBBTree.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataState.h"
#include "XJODisplayGeometry.h"
#include "XJOGridGenerator.h"
#include "XJORef.h"
#include "XJOTrace.h"

#include <benchmark/benchmark.h>
#include "bench_ratio.h"

#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#ifdef CORVEX_BENCH_WITH_VTK
#include "bench_vtk_grid.h"

#include <vtkCellLocator.h>
#include <vtkGenericCell.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>
#include <vtkStaticCellLocator.h>
#include <vtkUnstructuredGrid.h>
#endif

namespace
{
const int kCells = 100;
const int kQueries = 1000000;
const int kBruteQueries = 1000;

struct Model
{
    XJRef<XJDataState> state{new XJDataState()};
    XJDataFEMPart* part = nullptr;
    std::vector<XJVector> points;
};

Model& TheModel()
{
    static Model* model = nullptr;
    if (!model)
    {
        model = new Model();
        XJGridGenerator g;
        g.m_iNumParts = 1;
        g.m_bVaryElementType = false;
        g.m_iElementType = XJET_Hexahedron;
        g.m_iCellsX = g.m_iCellsY = g.m_iCellsZ = kCells;
        XJRef<XJDataFEMModel> fem(new XJDataFEMModel());
        model->state->AddFEMModel(fem.Get());
        if (!g.CreateGeometry(model->state.Get(), 0))
            std::abort();
        model->part = fem->GetGeometry()->GetPart(0);
        // Slightly beyond the box on every side, so that some points miss.
        std::mt19937 rng(2024);
        std::uniform_real_distribution<float> coord(-1.0f, 101.0f);
        model->points.reserve(kQueries);
        for (int i = 0; i < kQueries; ++i)
            model->points.push_back(XJVector(coord(rng), coord(rng), coord(rng)));
    }
    return *model;
}

// threads 1: the serial path; more: the parallel path held to that many.
void BM_TreeBuild(benchmark::State& state)
{
    const int threads = int(state.range(0));
    Model& m = TheModel();
    const bool was = XJAPIGetMultiThreading();
    XJAPISetMultiThreading(threads > 1);
    std::unique_ptr<tbb::global_control> limit;
    if (threads > 1)
        limit.reset(new tbb::global_control(tbb::global_control::max_allowed_parallelism, size_t(threads)));
    for (auto _ : state)
    {
        XJAABBFEMPartElementsTree tree;
        tree.SetPart(m.part);
        if (!tree.BuildTree())
            state.SkipWithError("build failed");
        benchmark::DoNotOptimize(tree.GetNumLeaves());
    }
    XJAPISetMultiThreading(was);
}

// The floor: each element's box, as the tree holds it, into an array
// allocated per run as the build's is.
void BM_ElementBoxes(benchmark::State& state)
{
    const int threads = int(state.range(0));
    Model& m = TheModel();
    const XJDataFEMElements& elements = *m.part->GetElements();
    const XJNodes& nodes = *m.part->GetNodes();
    const int n = elements.GetNumElements();
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, size_t(threads));
    auto fill = [&elements, &nodes](XJAABBBox* boxes, int begin, int end)
    {
        XJBoundingBox box;
        for (int i = begin; i < end; ++i)
        {
            XJAABBBox* slot = new (boxes + i) XJAABBBox();
            box.Reset();
            if (elements.GetElementBoundingBox(i, nodes, box))
                slot->SetFromBoundingBox(box);
        }
    };
    for (auto _ : state)
    {
        // Storage only, each box made where it is filled in, as the build's.
        std::unique_ptr<void, void (*)(void*)> boxes(::operator new(sizeof(XJAABBBox) * size_t(n)),
                                                     [](void* p) { ::operator delete(p); });
        XJAABBBox* out = static_cast<XJAABBBox*>(boxes.get());
        if (threads > 1)
            tbb::parallel_for(tbb::blocked_range<int>(0, n, 100),
                              [&](const tbb::blocked_range<int>& r) { fill(out, r.begin(), r.end()); });
        else
            fill(out, 0, n);
        benchmark::DoNotOptimize(out[n / 2]);
    }
}

// Points each side located, to print a ratio only between sides that found
// the same: ours, vtkStaticCellLocator, vtkCellLocator.
int g_found[3] = {-1, -1, -1};

void BM_TreeQuery(benchmark::State& state)
{
    Model& m = TheModel();
    const bool was = XJAPIGetMultiThreading();
    XJAPISetMultiThreading(false);
    XJAABBFEMPartElementsTree tree;
    tree.SetPart(m.part);
    tree.BuildTree();
    if (std::getenv("CORVEX_BENCH_TREE_STATS"))
        std::printf("%s\n", ~tree.GetStatistics());
    int found = 0;
    for (auto _ : state)
    {
        found = 0;
        for (const XJVector& p : m.points)
        {
            int element = -1;
            found += tree.FindElement(p, &element);
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
    g_found[0] = found;
    XJAPISetMultiThreading(was);
}

void BM_BruteForceSample(benchmark::State& state)
{
    Model& m = TheModel();
    const XJDataFEMElements* elements = m.part->GetElements();
    const XJNodes* nodes = m.part->GetNodes();
    const int n = elements->GetNumElements();
    int found = 0;
    for (auto _ : state)
    {
        found = 0;
        for (int q = 0; q < kBruteQueries; ++q)
        {
            for (int i = 0; i < n; ++i)
            {
                if (elements->IsPointInElement(i, m.points[size_t(q)], *nodes, nullptr))
                {
                    ++found;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
}

#ifdef CORVEX_BENCH_WITH_VTK
vtkUnstructuredGrid* VtkGrid()
{
    static vtkSmartPointer<vtkUnstructuredGrid> grid;
    if (!grid)
    {
        Model& m = TheModel();
        grid = BenchVtkGrid::HexahedronGrid(*m.part->GetNodes(), *m.part->GetElements());
    }
    return grid;
}

// The thread counts vtkSMPTools said it would use, by the count asked.
std::map<int, int> g_vtkThreads;

// VTK 9.1's TBB backend does not hold to Initialize alone; the TBB limit it
// shares with the engine does.
struct VtkThreads
{
    explicit VtkThreads(int threads)
        : limit(tbb::global_control::max_allowed_parallelism, size_t(threads))
    {
        vtkSMPTools::Initialize(threads);
        g_vtkThreads[threads] = vtkSMPTools::GetEstimatedNumberOfThreads();
    }
    ~VtkThreads() { vtkSMPTools::Initialize(0); }
    tbb::global_control limit;
};

template <class Locator> void VtkBuild(benchmark::State& state)
{
    VtkThreads held(int(state.range(0)));
    vtkUnstructuredGrid* grid = VtkGrid();
    for (auto _ : state)
    {
        vtkNew<Locator> locator;
        locator->SetDataSet(grid);
        locator->BuildLocator();
        benchmark::DoNotOptimize(locator.GetPointer());
    }
}

template <class Locator> void VtkQuery(benchmark::State& state, int side)
{
    VtkThreads held(1);
    Model& m = TheModel();
    vtkUnstructuredGrid* grid = VtkGrid();
    vtkNew<Locator> locator;
    locator->SetDataSet(grid);
    locator->BuildLocator();
    vtkNew<vtkGenericCell> cell;
    double pcoords[3], weights[8];
    int found = 0;
    for (auto _ : state)
    {
        found = 0;
        for (const XJVector& p : m.points)
        {
            double x[3] = {p.x, p.y, p.z};
            found += locator->FindCell(x, 0.0, cell, pcoords, weights) >= 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
    g_found[side] = found;
}
void BM_VtkStaticCellLocatorBuild(benchmark::State& state)
{
    VtkBuild<vtkStaticCellLocator>(state);
}
void BM_VtkStaticCellLocatorQuery(benchmark::State& state)
{
    VtkQuery<vtkStaticCellLocator>(state, 1);
}
void BM_VtkCellLocatorBuild(benchmark::State& state)
{
    VtkBuild<vtkCellLocator>(state);
}
void BM_VtkCellLocatorQuery(benchmark::State& state)
{
    VtkQuery<vtkCellLocator>(state, 2);
}
#endif

} // namespace

// One iteration a repetition, three repetitions: the ratios take medians.
#define BENCH_MEDIAN(fn) BENCHMARK(fn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3)
BENCH_MEDIAN(BM_TreeBuild)->Arg(1)->Arg(BenchRatio::Threads());
BENCH_MEDIAN(BM_ElementBoxes)->Arg(1)->Arg(BenchRatio::Threads());
BENCH_MEDIAN(BM_TreeQuery);
BENCHMARK(BM_BruteForceSample)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
#ifdef CORVEX_BENCH_WITH_VTK
BENCH_MEDIAN(BM_VtkStaticCellLocatorBuild)->Arg(1)->Arg(BenchRatio::Threads());
BENCH_MEDIAN(BM_VtkStaticCellLocatorQuery);
BENCH_MEDIAN(BM_VtkCellLocatorBuild)->Arg(1)->Arg(BenchRatio::Threads());
BENCH_MEDIAN(BM_VtkCellLocatorQuery);
#endif

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    using BenchRatio::PrintRatio;
    BenchRatio::RatioReporter r{BenchRatio::Options(BenchRatio::FunctionAndArgs, BenchRatio::RealTime,
                                                    BenchRatio::Runs::IterationsAndMedian)};
    benchmark::RunSpecifiedBenchmarks(&r);
    const int n = BenchRatio::Threads();
    const std::string nArg = "/" + std::to_string(n);
    const double buildSerial = r.Time("BM_TreeBuild/1");
    const double buildParallel = r.Time("BM_TreeBuild" + nArg);
    const double query = r.Time("BM_TreeQuery");
    const double brute = r.Time("BM_BruteForceSample");
    std::printf("\nRatios (above 1: the element tree is faster)\n");
    // Per point: the brute-force sample has 1,000 points, the queries 1,000,000.
    PrintRatio("brute force / tree, per query (one thread each)", brute / kBruteQueries, query / kQueries);
    PrintRatio(("tree build speed-up, 1 -> " + std::to_string(n) + " threads").c_str(), buildSerial, buildParallel);
    // Below 1 the build would beat reading the boxes: the share of the build
    // that is the floor.
    const double boxes1 = r.Time("BM_ElementBoxes/1");
    const double boxesN = r.Time("BM_ElementBoxes" + nArg);
    PrintRatio("element boxes alone (floor) / tree build, 1 thread", boxes1, buildSerial);
    PrintRatio(("element boxes alone (floor) / tree build, " + std::to_string(n) + " threads").c_str(), boxesN,
               buildParallel);
    PrintRatio(("element boxes alone (floor) speed-up, 1 -> " + std::to_string(n) + " threads").c_str(), boxes1,
               boxesN);
#ifdef CORVEX_BENCH_WITH_VTK
    std::printf("vtkSMPTools (%s) held to", vtkSMPTools::GetBackend());
    for (const auto& held : g_vtkThreads)
        std::printf(" %d (asked %d)", held.second, held.first);
    std::printf(" threads\n");
    std::printf("points located of %d: tree %d, vtkStaticCellLocator %d, vtkCellLocator %d\n", kQueries,
                g_found[0], g_found[1], g_found[2]);
    // A locator that found other points did another job: no ratio to it.
    for (int side = 1; side <= 2; ++side)
    {
        const std::string name = side == 1 ? "vtkStaticCellLocator" : "vtkCellLocator";
        const double build1 = r.Time("BM_" + std::string(side == 1 ? "VtkStaticCellLocator" : "VtkCellLocator") +
                                     "Build/1");
        const double buildN = r.Time("BM_" + std::string(side == 1 ? "VtkStaticCellLocator" : "VtkCellLocator") +
                                     "Build" + nArg);
        const double queries = r.Time("BM_" + std::string(side == 1 ? "VtkStaticCellLocator" : "VtkCellLocator") +
                                      "Query");
        if (build1 <= 0.0 || queries <= 0.0)
            continue;
        if (g_found[side] != g_found[0] || g_found[0] < 0)
        {
            std::printf("%s / tree: no ratio, the two located different points\n", name.c_str());
            continue;
        }
        PrintRatio((name + " build / tree build, 1 thread each").c_str(), build1, buildSerial);
        PrintRatio((name + " build / tree build, " + std::to_string(n) + " threads each").c_str(), buildN,
                   buildParallel);
        PrintRatio((name + " 1M queries / tree 1M queries, 1 thread each").c_str(), queries, query);
    }
#else
    std::printf("VTK not found: the locator comparison was not built\n");
#endif
    return 0;
}
