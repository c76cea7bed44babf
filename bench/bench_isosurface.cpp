// Iso-surfaces and cut planes of one part of a million hexahedra made by
// the grid generator, with its node scalar mapped: three iso values and
// three oblique planes per iteration, on one thread and with TBB on every
// core, against VTK's vtkContourFilter and vtkCutter on the same mesh as a
// vtkUnstructuredGrid when VTK is installed. Each is timed three times;
// the ratios at the end use the fastest of the three.
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataModelResults.h"
#include "XJODataState.h"
#include "XJODerivedObjects.h"
#include "XJODisplayGeometry.h"
#include "XJOGridGenerator.h"
#include "XJOElementTypes.h"
#include "XJOIFS.h"
#include "XJONumericArrays.h"
#include "XJOPart.h"
#include "XJORef.h"
#include "XJOTrace.h"

#include <benchmark/benchmark.h>
#include "bench_ratio.h"

#include <tbb/global_control.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#ifdef CORVEX_BENCH_WITH_VTK
#include <vtkContourFilter.h>
#include <vtkCutter.h>
#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkUnstructuredGrid.h>
#endif

namespace
{
const int kCells = 100;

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
        const float* v = model->values->GetData();
        const auto mm = std::minmax_element(v, v + model->values->GetNumItems());
        for (int i = 0; i < 3; ++i)
            model->isoValues[i] = *mm.first + (*mm.second - *mm.first) * 0.25f * float(i + 1);
    }
    return *model;
}

const XJVector kNormal(1.0f, 0.2f, 0.1f);
const float kPlaneX[3] = {25.3f, 50.7f, 75.1f};

// Polygons of the three surfaces, to check both sides cut alike.
int g_ourIsoPolygons = 0;
int g_ourCutPolygons = 0;

void OurIso(benchmark::State& state, bool parallel)
{
    Model& m = TheModel();
    const bool was = XJAPIGetMultiThreading();
    XJAPISetMultiThreading(parallel);
    for (auto _ : state)
    {
        int polygons = 0;
        for (float value : m.isoValues)
        {
            XJIsoSurface iso;
            iso.SetIsoValue(value);
            iso.SetIsoResultID(XJResultID(0, -1));
            std::unique_ptr<XJPart> part(m.part->ComputeIsoSurface(
                iso, 1, m.part->GetNodes(), m.values, nullptr, 0, nullptr, nullptr, 1, nullptr));
            if (!part)
                state.SkipWithError("no iso-surface");
            else
                polygons += part->GetPartIFS()->GetNumPolygons();
        }
        g_ourIsoPolygons = polygons;
    }
    XJAPISetMultiThreading(was);
}

void OurCut(benchmark::State& state, bool parallel)
{
    Model& m = TheModel();
    const bool was = XJAPIGetMultiThreading();
    XJAPISetMultiThreading(parallel);
    for (auto _ : state)
    {
        int polygons = 0;
        for (float x : kPlaneX)
        {
            XJCutPlane plane;
            plane.SetPosition(XJVector(x, 50.0f, 50.0f));
            plane.SetNormal(kNormal);
            std::unique_ptr<XJPart> part(m.part->ComputeCutPlane(
                plane, 1, m.part->GetNodes(), nullptr, 0, m.values, nullptr, 1, nullptr));
            if (!part)
                state.SkipWithError("no cut plane");
            else
                polygons += part->GetPartIFS()->GetNumPolygons();
        }
        g_ourCutPolygons = polygons;
    }
    XJAPISetMultiThreading(was);
}

void BM_IsoSurfaceOneThread(benchmark::State& state)
{
    OurIso(state, false);
}
void BM_IsoSurfaceAllCores(benchmark::State& state)
{
    OurIso(state, true);
}
void BM_CutPlaneOneThread(benchmark::State& state)
{
    OurCut(state, false);
}
void BM_CutPlaneAllCores(benchmark::State& state)
{
    OurCut(state, true);
}

#ifdef CORVEX_BENCH_WITH_VTK
vtkUnstructuredGrid* VtkGrid()
{
    static vtkSmartPointer<vtkUnstructuredGrid> grid;
    if (!grid)
    {
        Model& m = TheModel();
        const XJNodes* nodes = m.part->GetNodes();
        const XJDataFEMElements* elements = m.part->GetElements();
        vtkNew<vtkPoints> points;
        points->SetDataTypeToFloat();
        points->SetNumberOfPoints(nodes->GetNumNodes());
        for (int i = 0; i < nodes->GetNumNodes(); ++i)
        {
            const XJVector& p = nodes->GetCoordinates()[i];
            points->SetPoint(i, p.x, p.y, p.z);
        }
        vtkNew<vtkFloatArray> scalars;
        scalars->SetName("scalar");
        scalars->SetNumberOfTuples(nodes->GetNumNodes());
        for (int i = 0; i < nodes->GetNumNodes(); ++i)
            scalars->SetValue(i, (*m.values)[i]);
        grid = vtkSmartPointer<vtkUnstructuredGrid>::New();
        grid->SetPoints(points);
        grid->GetPointData()->SetScalars(scalars);
        grid->Allocate(elements->GetNumElements());
        vtkIdType ids[8];
        for (int e = 0; e < elements->GetNumElements(); ++e)
        {
            const int* v = elements->GetElementNodes(e);
            for (int k = 0; k < 8; ++k)
                ids[k] = v[k];
            grid->InsertNextCell(VTK_HEXAHEDRON, 8, ids);
        }
    }
    return grid;
}

int g_vtkIsoPolygons = 0;
int g_vtkCutPolygons = 0;

void BM_VtkContourFilter(benchmark::State& state)
{
    Model& m = TheModel();
    vtkUnstructuredGrid* grid = VtkGrid();
    for (auto _ : state)
    {
        int polygons = 0;
        for (float value : m.isoValues)
        {
            vtkNew<vtkContourFilter> contour;
            contour->SetInputData(grid);
            contour->SetValue(0, value);
            contour->ComputeScalarsOn();
            contour->Update();
            polygons += int(contour->GetOutput()->GetNumberOfPolys());
        }
        g_vtkIsoPolygons = polygons;
    }
}

void BM_VtkCutter(benchmark::State& state)
{
    vtkUnstructuredGrid* grid = VtkGrid();
    for (auto _ : state)
    {
        int polygons = 0;
        for (float x : kPlaneX)
        {
            vtkNew<vtkPlane> plane;
            plane->SetOrigin(x, 50.0, 50.0);
            plane->SetNormal(kNormal.x, kNormal.y, kNormal.z);
            vtkNew<vtkCutter> cutter;
            cutter->SetInputData(grid);
            cutter->SetCutFunction(plane);
            cutter->Update();
            polygons += int(cutter->GetOutput()->GetNumberOfPolys());
        }
        g_vtkCutPolygons = polygons;
    }
}
#endif

} // namespace

BENCHMARK(BM_IsoSurfaceOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_IsoSurfaceAllCores)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_CutPlaneOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_CutPlaneAllCores)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
#ifdef CORVEX_BENCH_WITH_VTK
BENCHMARK(BM_VtkContourFilter)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_VtkCutter)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
#endif

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TheModel();
    BenchRatio::Options options(BenchRatio::FunctionName, BenchRatio::RealTime,
                                BenchRatio::Runs::Iterations);
    options.keepFastest = true;
    BenchRatio::RatioReporter r(options);
    auto PrintRatio = [](const char* what, double a, double b) {
        BenchRatio::PrintRatio(what, a, b, 52);
    };
    benchmark::RunSpecifiedBenchmarks(&r);
    const double isoOne = r.Time("BM_IsoSurfaceOneThread");
    const double isoAll = r.Time("BM_IsoSurfaceAllCores");
    const double cutOne = r.Time("BM_CutPlaneOneThread");
    const double cutAll = r.Time("BM_CutPlaneAllCores");
    std::printf("\nRatios, fastest of 3 (above 1: ours is faster)\n");
    PrintRatio("iso-surface one thread / all cores", isoOne, isoAll);
    PrintRatio("cut plane one thread / all cores", cutOne, cutAll);
#ifdef CORVEX_BENCH_WITH_VTK
    const double vtkIso = r.Time("BM_VtkContourFilter");
    const double vtkCut = r.Time("BM_VtkCutter");
    PrintRatio("vtkContourFilter / iso-surface (one thread)", vtkIso, isoOne);
    PrintRatio("vtkContourFilter / iso-surface (all cores)", vtkIso, isoAll);
    PrintRatio("vtkCutter / cut plane (one thread)", vtkCut, cutOne);
    PrintRatio("vtkCutter / cut plane (all cores)", vtkCut, cutAll);
    std::printf("polygons of the three iso-surfaces: ours %d, VTK %d triangles\n", g_ourIsoPolygons,
                g_vtkIsoPolygons);
    std::printf("polygons of the three cut planes: ours %d, VTK %d\n", g_ourCutPolygons,
                g_vtkCutPolygons);
#else
    std::printf("VTK not found: the VTK comparison was not built\n");
#endif
    return 0;
}
