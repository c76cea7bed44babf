// Iso-surfaces and cut planes of one part of a million hexahedra made by
// the grid generator, with its node scalar mapped: three iso values and
// three oblique planes per iteration, on one thread and on n threads (6, or
// CORVEX_BENCH_THREADS), against VTK's vtkContourFilter and vtkCutter on the
// same mesh as a vtkUnstructuredGrid, held to the same thread counts
// (vtkSMPTools::Initialize), and against vtkFlyingEdges3D on the same node
// values as image data, the floor for an iso-surface of a regular grid;
// beside them a bare scan of the elements' corners, the floor of any cut of
// an element part.
// CORVEX_BENCH_FIELD=spheres replaces the generator's node values by the
// distance to the nearest of 27 sphere centres (many closed shells).
// Each is timed three times; the ratios at the end use the fastest of the
// three, and are printed only where both sides made the same surfaces: the
// same area and the same area integral of the mapped value.
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataState.h"
#include "XJODerivedObjects.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOGridGenerator.h"
#include "XJOElementTypes.h"
#include "XJOIFS.h"
#include "XJONumericArrays.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
#include "XJORef.h"
#include "XJOTrace.h"
#include "XJOVectorArrays.h"

#include <benchmark/benchmark.h>
#include "bench_common.h"
#include "bench_ratio.h"

#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_reduce.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#ifdef CORVEX_BENCH_WITH_VTK
#include "bench_vtk_grid.h"

#include <vtkCellArray.h>
#include <vtkContourFilter.h>
#include <vtkCutter.h>
#include <vtkDataArray.h>
#include <vtkFlyingEdges3D.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>
#include <vtkUnstructuredGrid.h>
#endif

namespace
{
const int kCells = 100;

using BenchRatio::Threads;

struct Model
{
    XJRef<XJDataState> state{new XJDataState()};
    XJDataFEMPart* part = nullptr;
    const XJFloatArray* values = nullptr;
    float isoValues[3] = {0, 0, 0};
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
        g.m_iNumResults = 1;
        g.m_bVaryResultMapping = false;
        g.m_iResultMapping = 1;
        XJRef<XJDataFEMModel> fem(new XJDataFEMModel());
        model->state->AddFEMModel(fem.Get());
        if (!g.CreateGeometry(model->state.Get(), 0) || !g.CreateScalarResult(model->state.Get(), 0, 0))
            std::abort();
        model->part = fem->GetGeometry()->GetPart(0);
        model->values = fem->GetScalarResultByID(XJResultID(0, -1))->GetPartValues(0);
        if (!model->values || model->values->GetNumItems() != model->part->GetNumNodes())
            std::abort();
        if (const char* field = std::getenv("CORVEX_BENCH_FIELD"))
        {
            // "spheres": the distance to the nearest of 27 centres on a
            // 3 x 3 x 3 lattice, whose iso-surfaces are many closed shells
            // (the generator's field gives a few sheets).
            if (std::string(field) != "spheres")
            {
                std::fprintf(stderr, "CORVEX_BENCH_FIELD: only \"spheres\" is known\n");
                std::exit(2);
            }
            static XJFloatArray spheres;
            const XJNodes* nodes = model->part->GetNodes();
            const int n = nodes->GetNumNodes();
            if (!spheres.SetSize(n, -1, true))
                std::abort();
            for (int i = 0; i < n; ++i)
            {
                const XJVector& p = nodes->GetCoordinates()[i];
                float best = 1e30f;
                for (int c = 0; c < 27; ++c)
                {
                    const float cx = 100.0f / 6.0f * float(2 * (c % 3) + 1),
                                cy = 100.0f / 6.0f * float(2 * (c / 3 % 3) + 1),
                                cz = 100.0f / 6.0f * float(2 * (c / 9) + 1);
                    const float dx = p.x - cx, dy = p.y - cy, dz = p.z - cz;
                    best = std::min(best, std::sqrt(dx * dx + dy * dy + dz * dz));
                }
                spheres[i] = best;
            }
            model->values = &spheres;
        }
        const float* v = model->values->GetData();
        const auto mm = std::minmax_element(v, v + model->values->GetNumItems());
        for (int i = 0; i < 3; ++i)
            model->isoValues[i] = *mm.first + (*mm.second - *mm.first) * 0.25f * float(i + 1);
    }
    return *model;
}

const XJVector kNormal(1.0f, 0.2f, 0.1f);
const float kPlaneX[3] = {25.3f, 50.7f, 75.1f};

// What the three surfaces of one job came to, for comparing the two sides:
// the area and the area integral of the mapped value (both independent of
// how a side splits its polygons or merges its points).
struct Surfaces
{
    int polygons = 0;
    int points = 0;
    double area = 0.0;
    double integral = 0.0;
    bool done = false;

    void Polygon(const XJVector* p, const float* v, int n)
    {
        // A fan from the first corner: the cuts are convex.
        for (int k = 1; k + 1 < n; ++k)
        {
            const double ax = p[k].x - p[0].x, ay = p[k].y - p[0].y, az = p[k].z - p[0].z;
            const double bx = p[k + 1].x - p[0].x, by = p[k + 1].y - p[0].y,
                         bz = p[k + 1].z - p[0].z;
            const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
            const double a = 0.5 * std::sqrt(cx * cx + cy * cy + cz * cz);
            area += a;
            if (v)
                integral += a * (double(v[0]) + v[k] + v[k + 1]) / 3.0;
        }
    }
};

// Relative agreement of the two sides' sums; the area to better than two
// decimals on an area of about 10^4 per surface.
bool Agree(const Surfaces& a, const Surfaces& b)
{
    auto near = [](double x, double y) { return std::fabs(x - y) <= 1e-5 * std::max(std::fabs(x), std::fabs(y)); };
    return a.done && b.done && a.area > 0.0 && near(a.area, b.area) && near(a.integral, b.integral);
}

void AddOurs(const XJPart& part, Surfaces& s)
{
    const XJIFS* ifs = part.GetPartIFS()->GetIFS();
    const XJVectorArray& xyz = *part.GetDisplayNodes()->GetCoordinateArray();
    const XJPartScalarResult* r = part.GetScalarResult();
    const XJFloatArray* values = r && r->GetDataPartResult() ? r->GetDataPartResult()->GetValues() : nullptr;
    s.polygons += ifs->GetNumPolygons();
    s.points += xyz.GetNumItems();
    XJVector p[16];
    float v[16];
    for (int j = 0; j < ifs->GetNumPolygons(); ++j)
    {
        const int* nodes = ifs->GetPolygonNodes(j);
        const int n = std::min(ifs->GetPolygonNodeCount(j), 16);
        for (int k = 0; k < n; ++k)
        {
            p[k] = xyz[nodes[k]];
            v[k] = values ? (*values)[nodes[k]] : 0.0f;
        }
        s.Polygon(p, v, n);
    }
}

Surfaces g_ourIso[2], g_ourCut[2];

// threads 0: the serial path; otherwise the parallel path held to that
// many threads.
template <class Compute> void Ours(benchmark::State& state, int threads, Surfaces& out, Compute compute)
{
    const bool was = XJAPIGetMultiThreading();
    XJAPISetMultiThreading(threads > 0);
    std::unique_ptr<tbb::global_control> limit;
    if (threads > 0)
        limit.reset(new tbb::global_control(tbb::global_control::max_allowed_parallelism, size_t(threads)));
    for (auto _ : state)
    {
        Surfaces s;
        for (int i = 0; i < 3; ++i)
        {
            std::unique_ptr<XJPart> part(compute(i));
            if (!part)
            {
                state.SkipWithError("no surface");
                break;
            }
            state.PauseTiming();
            AddOurs(*part, s);
            state.ResumeTiming();
        }
        s.done = true;
        out = s;
    }
    XJAPISetMultiThreading(was);
}

XJPart* OurIso(int i)
{
    Model& m = TheModel();
    XJIsoSurface iso;
    iso.SetIsoValue(m.isoValues[i]);
    iso.SetIsoResultID(XJResultID(0, -1));
    return m.part->ComputeIsoSurface(iso, 1, m.part->GetNodes(), m.values, nullptr, 0, nullptr, nullptr, 1,
                                     nullptr);
}

XJPart* OurCut(int i)
{
    Model& m = TheModel();
    XJCutPlane plane;
    plane.SetPosition(XJVector(kPlaneX[i], 50.0f, 50.0f));
    plane.SetNormal(kNormal);
    return m.part->ComputeCutPlane(plane, 1, m.part->GetNodes(), nullptr, 0, m.values, nullptr, 1, nullptr);
}

void BM_IsoSurfaceOneThread(benchmark::State& state)
{
    Ours(state, 0, g_ourIso[0], OurIso);
}
void BM_IsoSurfaceThreads(benchmark::State& state)
{
    Ours(state, Threads(), g_ourIso[1], OurIso);
}
void BM_CutPlaneOneThread(benchmark::State& state)
{
    Ours(state, 0, g_ourCut[0], OurCut);
}
void BM_CutPlaneThreads(benchmark::State& state)
{
    Ours(state, Threads(), g_ourCut[1], OurCut);
}

// The floor of any cut of an element part: one look at every node's value
// and at every element's corners, counting the elements the first iso value
// crosses; nothing is built. Its one-thread to n-thread ratio is what the
// machine's memory allows the real job.
long ScanElements(int first, int last, const std::vector<unsigned char>& above)
{
    const XJDataFEMElements* elements = TheModel().part->GetElements();
    const int* conn = elements->GetConnectivity().GetData();
    const int* starts = elements->GetStartIndices().GetData();
    long crossed = 0;
    for (int e = first; e < last; ++e)
    {
        const int* n = conn + starts[e];
        unsigned up = 0;
        for (int k = 0; k < 8; ++k)
            up += above[size_t(n[k])];
        crossed += up != 0 && up != 8;
    }
    return crossed;
}

long g_floorCrossed[2] = {-1, -1};

void Floor(benchmark::State& state, int threads)
{
    Model& m = TheModel();
    std::unique_ptr<tbb::global_control> limit;
    if (threads > 0)
        limit.reset(new tbb::global_control(tbb::global_control::max_allowed_parallelism, size_t(threads)));
    const int numNodes = m.part->GetNumNodes();
    const int numElements = m.part->GetElements()->GetNumElements();
    std::vector<unsigned char> above(static_cast<size_t>(numNodes));
    for (auto _ : state)
    {
        long crossed = 0;
        for (float iso : m.isoValues)
        {
            const float* v = m.values->GetData();
            if (threads == 0)
            {
                for (int i = 0; i < numNodes; ++i)
                    above[size_t(i)] = v[i] > iso;
                crossed += ScanElements(0, numElements, above);
                continue;
            }
            tbb::parallel_for(tbb::blocked_range<int>(0, numNodes, 1 << 16), [&](const tbb::blocked_range<int>& r) {
                for (int i = r.begin(); i < r.end(); ++i)
                    above[size_t(i)] = v[i] > iso;
            });
            crossed += tbb::parallel_reduce(
                tbb::blocked_range<int>(0, numElements, 10000), 0L,
                [&](const tbb::blocked_range<int>& r, long c) { return c + ScanElements(r.begin(), r.end(), above); },
                [](long a, long b) { return a + b; });
        }
        g_floorCrossed[threads > 0 ? 1 : 0] = crossed;
    }
}
void BM_ScanFloorOneThread(benchmark::State& state)
{
    Floor(state, 0);
}
void BM_ScanFloorThreads(benchmark::State& state)
{
    Floor(state, Threads());
}

#ifdef CORVEX_BENCH_WITH_VTK
vtkUnstructuredGrid* VtkGrid()
{
    static vtkSmartPointer<vtkUnstructuredGrid> grid;
    if (!grid)
    {
        Model& m = TheModel();
        const XJNodes* nodes = m.part->GetNodes();
        vtkNew<vtkFloatArray> scalars;
        scalars->SetName("scalar");
        scalars->SetNumberOfTuples(nodes->GetNumNodes());
        for (int i = 0; i < nodes->GetNumNodes(); ++i)
            scalars->SetValue(i, (*m.values)[i]);
        grid = BenchVtkGrid::HexahedronGrid(*nodes, *m.part->GetElements());
        grid->GetPointData()->SetScalars(scalars);
    }
    return grid;
}

// The same node values on a regular grid: every node of the generated block
// lies on a lattice point of its bounding box.
vtkImageData* VtkImage()
{
    static vtkSmartPointer<vtkImageData> image;
    if (!image)
    {
        Model& m = TheModel();
        const XJNodes* nodes = m.part->GetNodes();
        const XJVector* c = nodes->GetCoordinates();
        XJVector lo = c[0], hi = c[0];
        for (int i = 1; i < nodes->GetNumNodes(); ++i)
        {
            lo.Set(std::min(lo.x, c[i].x), std::min(lo.y, c[i].y), std::min(lo.z, c[i].z));
            hi.Set(std::max(hi.x, c[i].x), std::max(hi.y, c[i].y), std::max(hi.z, c[i].z));
        }
        const double h[3] = {(hi.x - lo.x) / kCells, (hi.y - lo.y) / kCells, (hi.z - lo.z) / kCells};
        const int side = kCells + 1;
        image = vtkSmartPointer<vtkImageData>::New();
        image->SetDimensions(side, side, side);
        image->SetOrigin(lo.x, lo.y, lo.z);
        image->SetSpacing(h[0], h[1], h[2]);
        vtkNew<vtkFloatArray> scalars;
        scalars->SetName("scalar");
        scalars->SetNumberOfTuples(vtkIdType(side) * side * side);
        std::vector<char> seen(size_t(side) * side * side, 0);
        for (int n = 0; n < nodes->GetNumNodes(); ++n)
        {
            const long i = std::lround((c[n].x - lo.x) / h[0]), j = std::lround((c[n].y - lo.y) / h[1]),
                       k = std::lround((c[n].z - lo.z) / h[2]);
            const long at = i + side * (j + side * k);
            if (i < 0 || j < 0 || k < 0 || i >= side || j >= side || k >= side || seen[size_t(at)])
                std::abort();
            seen[size_t(at)] = 1;
            scalars->SetValue(at, (*m.values)[n]);
        }
        image->GetPointData()->SetScalars(scalars);
    }
    return image;
}

void AddVtk(vtkPolyData* poly, Surfaces& s)
{
    vtkPoints* points = poly->GetPoints();
    vtkDataArray* values = poly->GetPointData()->GetScalars();
    vtkCellArray* cells = poly->GetPolys();
    s.polygons += int(poly->GetNumberOfPolys());
    s.points += int(poly->GetNumberOfPoints());
    if (!points || !cells)
        return;
    XJVector p[16];
    float v[16];
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    for (cells->InitTraversal(); cells->GetNextCell(n, ids);)
    {
        const int count = int(std::min<vtkIdType>(n, 16));
        for (int k = 0; k < count; ++k)
        {
            double x[3];
            points->GetPoint(ids[k], x);
            p[k].Set(float(x[0]), float(x[1]), float(x[2]));
            v[k] = values ? float(values->GetTuple1(ids[k])) : 0.0f;
        }
        s.Polygon(p, v, count);
    }
}

Surfaces g_vtkIso[2], g_vtkCut[2], g_flying[2];
// The thread counts vtkSMPTools said it would use, one thread and n.
int g_vtkThreads[2] = {0, 0};

// One VTK job held to a thread count; the default comes back afterwards.
template <class Run> void Vtk(benchmark::State& state, int threads, Surfaces& out, Run run)
{
    // VTK 9.1's TBB backend does not hold to Initialize alone; the TBB limit
    // it shares with the engine does.
    vtkSMPTools::Initialize(threads);
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, size_t(threads));
    g_vtkThreads[threads == 1 ? 0 : 1] = vtkSMPTools::GetEstimatedNumberOfThreads();
    for (auto _ : state)
    {
        Surfaces s;
        for (int i = 0; i < 3; ++i)
        {
            vtkSmartPointer<vtkPolyData> poly = run(i);
            state.PauseTiming();
            AddVtk(poly, s);
            state.ResumeTiming();
        }
        s.done = true;
        out = s;
    }
    vtkSMPTools::Initialize(0);
}

vtkSmartPointer<vtkPolyData> VtkContour(int i)
{
    vtkNew<vtkContourFilter> contour;
    contour->SetInputData(VtkGrid());
    contour->SetValue(0, TheModel().isoValues[i]);
    contour->ComputeScalarsOn();
    contour->Update();
    return contour->GetOutput();
}

vtkSmartPointer<vtkPolyData> VtkCut(int i)
{
    vtkNew<vtkPlane> plane;
    plane->SetOrigin(kPlaneX[i], 50.0, 50.0);
    plane->SetNormal(kNormal.x, kNormal.y, kNormal.z);
    vtkNew<vtkCutter> cutter;
    cutter->SetInputData(VtkGrid());
    cutter->SetCutFunction(plane);
    cutter->Update();
    return cutter->GetOutput();
}

vtkSmartPointer<vtkPolyData> VtkFlyingEdges(int i)
{
    vtkNew<vtkFlyingEdges3D> flying;
    flying->SetInputData(VtkImage());
    flying->SetValue(0, TheModel().isoValues[i]);
    flying->ComputeScalarsOn();
    flying->ComputeNormalsOff();
    flying->Update();
    return flying->GetOutput();
}

void BM_VtkContourFilterOneThread(benchmark::State& state)
{
    Vtk(state, 1, g_vtkIso[0], VtkContour);
}
void BM_VtkContourFilterThreads(benchmark::State& state)
{
    Vtk(state, Threads(), g_vtkIso[1], VtkContour);
}
void BM_VtkCutterOneThread(benchmark::State& state)
{
    Vtk(state, 1, g_vtkCut[0], VtkCut);
}
void BM_VtkCutterThreads(benchmark::State& state)
{
    Vtk(state, Threads(), g_vtkCut[1], VtkCut);
}
void BM_VtkFlyingEdgesOneThread(benchmark::State& state)
{
    Vtk(state, 1, g_flying[0], VtkFlyingEdges);
}
void BM_VtkFlyingEdgesThreads(benchmark::State& state)
{
    Vtk(state, Threads(), g_flying[1], VtkFlyingEdges);
}
#endif

} // namespace

// Ours and VTK's alternate, so that a change of the machine's load shows on
// both sides.
#define BENCH_ISO(fn) BENCHMARK(fn)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1)->Repetitions(3)
BENCH_ISO(BM_IsoSurfaceOneThread);
#ifdef CORVEX_BENCH_WITH_VTK
BENCH_ISO(BM_VtkContourFilterOneThread);
BENCH_ISO(BM_VtkFlyingEdgesOneThread);
#endif
BENCH_ISO(BM_IsoSurfaceThreads);
#ifdef CORVEX_BENCH_WITH_VTK
BENCH_ISO(BM_VtkContourFilterThreads);
BENCH_ISO(BM_VtkFlyingEdgesThreads);
#endif
BENCH_ISO(BM_ScanFloorOneThread);
BENCH_ISO(BM_ScanFloorThreads);
BENCH_ISO(BM_CutPlaneOneThread);
#ifdef CORVEX_BENCH_WITH_VTK
BENCH_ISO(BM_VtkCutterOneThread);
#endif
BENCH_ISO(BM_CutPlaneThreads);
#ifdef CORVEX_BENCH_WITH_VTK
BENCH_ISO(BM_VtkCutterThreads);
#endif

namespace
{
void PrintSurfaces(const char* what, const Surfaces& s)
{
    if (s.done)
        std::printf("  %-28s %8d polygons %8d points  area %.4f  integral %.6g\n", what, s.polygons,
                    s.points, s.area, s.integral);
}

// "<what> <a / b>" when the two outputs agree, else why there is no ratio.
void PrintChecked(const char* what, double a, double b, const Surfaces& sa, const Surfaces& sb)
{
    if (a <= 0.0 || b <= 0.0)
        return;
    if (!Agree(sa, sb))
        std::printf("%-56s    (outputs differ: no ratio)\n", what);
    else
        BenchRatio::PrintRatio(what, a, b, 56);
}
} // namespace

int main(int argc, char** argv)
{
    // The surfaces' arrays on fresh pages moved the threaded row by a
    // fifth with what ran before it.
    BenchCommon::KeepFreedMemory();
    benchmark::Initialize(&argc, argv);
    TheModel();
#ifdef CORVEX_BENCH_WITH_VTK
    // Built before the timing, like our model.
    VtkGrid();
    VtkImage();
#endif
    BenchRatio::Options options(BenchRatio::FunctionName, BenchRatio::RealTime,
                                BenchRatio::Runs::Iterations);
    options.keepFastest = true;
    BenchRatio::RatioReporter r(options);
    benchmark::RunSpecifiedBenchmarks(&r);
    const int n = Threads();
    char label[128];
    const double isoOne = r.Time("BM_IsoSurfaceOneThread");
    const double isoN = r.Time("BM_IsoSurfaceThreads");
    const double cutOne = r.Time("BM_CutPlaneOneThread");
    const double cutN = r.Time("BM_CutPlaneThreads");

    std::printf("\nSurfaces made (the ratios below need equal area and value integral)\n");
    PrintSurfaces("iso-surfaces, one thread", g_ourIso[0]);
    PrintSurfaces("iso-surfaces, threads", g_ourIso[1]);
    PrintSurfaces("cut planes, one thread", g_ourCut[0]);
    PrintSurfaces("cut planes, threads", g_ourCut[1]);
#ifdef CORVEX_BENCH_WITH_VTK
    PrintSurfaces("vtkContourFilter, 1 thread", g_vtkIso[0]);
    PrintSurfaces("vtkContourFilter, threads", g_vtkIso[1]);
    PrintSurfaces("vtkFlyingEdges3D, 1 thread", g_flying[0]);
    PrintSurfaces("vtkFlyingEdges3D, threads", g_flying[1]);
    PrintSurfaces("vtkCutter, 1 thread", g_vtkCut[0]);
    PrintSurfaces("vtkCutter, threads", g_vtkCut[1]);
    std::printf("  vtkSMPTools (%s) held to %d and %d threads\n", vtkSMPTools::GetBackend(),
                g_vtkThreads[0], g_vtkThreads[1]);
#endif

    std::printf("\nRatios, fastest of 3, %d threads (above 1: the second is faster)\n", n);
    std::snprintf(label, sizeof label, "iso-surface one thread / %d threads", n);
    PrintChecked(label, isoOne, isoN, g_ourIso[0], g_ourIso[1]);
    std::snprintf(label, sizeof label, "cut plane one thread / %d threads", n);
    PrintChecked(label, cutOne, cutN, g_ourCut[0], g_ourCut[1]);
    const double floorOne = r.Time("BM_ScanFloorOneThread"), floorN = r.Time("BM_ScanFloorThreads");
    if (floorOne > 0.0 && floorN > 0.0 && g_floorCrossed[0] == g_floorCrossed[1])
    {
        std::snprintf(label, sizeof label, "floor (element scan) one thread / %d threads", n);
        BenchRatio::PrintRatio(label, floorOne, floorN, 56);
        BenchRatio::PrintRatio("iso-surface / floor, one thread", isoOne, floorOne, 56);
        std::snprintf(label, sizeof label, "iso-surface / floor, %d threads", n);
        BenchRatio::PrintRatio(label, isoN, floorN, 56);
        // How much of the floor's gain from threads each job keeps (1: all
        // of it); only where both sides of the job made the same surfaces.
        if (isoOne > 0.0 && isoN > 0.0 && Agree(g_ourIso[0], g_ourIso[1]))
            BenchRatio::PrintRatio("iso-surface speed-up / floor's speed-up", isoOne / isoN, floorOne / floorN, 56);
        if (cutOne > 0.0 && cutN > 0.0 && Agree(g_ourCut[0], g_ourCut[1]))
            BenchRatio::PrintRatio("cut plane speed-up / floor's speed-up", cutOne / cutN, floorOne / floorN, 56);
    }
#ifdef CORVEX_BENCH_WITH_VTK
    std::printf("(below 1: ours is slower)\n");
    PrintChecked("vtkContourFilter / iso-surface, 1 thread each", r.Time("BM_VtkContourFilterOneThread"),
                 isoOne, g_vtkIso[0], g_ourIso[0]);
    std::snprintf(label, sizeof label, "vtkContourFilter / iso-surface, %d threads each", n);
    PrintChecked(label, r.Time("BM_VtkContourFilterThreads"), isoN, g_vtkIso[1], g_ourIso[1]);
    PrintChecked("vtkFlyingEdges3D / iso-surface, 1 thread each", r.Time("BM_VtkFlyingEdgesOneThread"),
                 isoOne, g_flying[0], g_ourIso[0]);
    std::snprintf(label, sizeof label, "vtkFlyingEdges3D / iso-surface, %d threads each", n);
    PrintChecked(label, r.Time("BM_VtkFlyingEdgesThreads"), isoN, g_flying[1], g_ourIso[1]);
    BenchRatio::PrintRatio("vtkFlyingEdges3D / floor (element scan), 1 thread each", r.Time("BM_VtkFlyingEdgesOneThread"),
                           floorOne, 56);
    std::snprintf(label, sizeof label, "vtkFlyingEdges3D / floor (element scan), %d threads each", n);
    BenchRatio::PrintRatio(label, r.Time("BM_VtkFlyingEdgesThreads"), floorN, 56);
    PrintChecked("vtkCutter / cut plane, 1 thread each", r.Time("BM_VtkCutterOneThread"), cutOne,
                 g_vtkCut[0], g_ourCut[0]);
    std::snprintf(label, sizeof label, "vtkCutter / cut plane, %d threads each", n);
    PrintChecked(label, r.Time("BM_VtkCutterThreads"), cutN, g_vtkCut[1], g_ourCut[1]);
#else
    std::printf("VTK not found: the VTK comparison was not built\n");
#endif
    return 0;
}
