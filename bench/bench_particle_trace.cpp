// Particle traces: 1,000 seeds in a part of one million hexahedra made by
// the grid generator, with a swirling node vector field, traced by the
// element-step method on one thread and on all cores, against VTK's
// vtkStreamTracer (second-order Runge-Kutta, the same mesh, field and seeds,
// the same step length and maximum length) when VTK is installed. Prints
// the time per trace point as ratios at the end.
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataState.h"
#include "XJODerivedObjects.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOGridGenerator.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOParticleTrace.h"
#include "XJORef.h"
#include "XJOTrace.h"

#include <benchmark/benchmark.h>
#include "bench_ratio.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#ifdef CORVEX_BENCH_WITH_VTK
#include <vtkCellArray.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkStreamTracer.h>
#include <vtkUnstructuredGrid.h>
#endif

namespace
{
const int kCells = 100;
const int kSeeds = 1000;
const int kStepsPerElement = 4; // step length 0.25 in unit cells
const int kMaxPoints = 400;     // so at most 100 units long
const XJResultID kVelocity(1, 0);

XJVector Field(const XJVector& p)
{
    return XJVector(1.0f, 0.3f * std::sin(0.07f * p.z), 0.3f * std::cos(0.05f * p.y));
}

struct Model
{
    XJRef<XJDataState> state{new XJDataState()};
    XJRef<XJDataFEMModel> fem{new XJDataFEMModel()};
    XJFrameSet* fs = nullptr;
    XJDataFEMPart* part = nullptr;
    std::vector<XJVector> seeds;
    double points[2] = {0.0, 0.0};
};

Model& TheModel()
{
    static Model* model = nullptr;
    if (model)
        return *model;
    model = new Model();
    XJGridGenerator g;
    g.m_iNumParts = 1;
    g.m_bVaryElementType = false;
    g.m_iElementType = XJET_Hexahedron;
    g.m_iCellsX = g.m_iCellsY = g.m_iCellsZ = kCells;
    g.m_box.Set(0, 0, 0, kCells, kCells, kCells);
    model->state->SetID(1);
    model->state->AddFEMModel(model->fem.Get());
    if (!g.CreateGeometry(model->state.Get(), 0))
        std::abort();
    XJDataFEMPart* part = model->fem->GetGeometry()->GetPart(0);
    model->part = part;
    if (!part->GetIFS())
    {
        XJRef<XJPartIFS> surface(new XJPartIFS());
        part->GetElements()->CreateIFS(surface.Get(), nullptr, 0, 0, nullptr, true, false);
        part->SetIFS(surface.Get());
    }
    const int numNodes = part->GetNumNodes();
    const XJVector* c = part->GetNodes()->GetCoordinates();
    XJRef<XJDataVectorResult> field(new XJDataVectorResult());
    field->SetResultID(kVelocity);
    XJRef<XJDataPartVectorResult> values(new XJDataPartVectorResult());
    values->SetMapping(XJ_RM_PER_NODE);
    values->SetNumVectors(numNodes, false);
    for (int i = 0; i < numNodes; ++i)
        values->SetVector(i, Field(c[i]));
    field->AddPartResult(values.Get());
    model->fem->AddVectorResult(field.Get());

    XJFrameSet* fs = new XJFrameSet;
    XJRefCountClass::Retain(fs);
    model->fs = fs;
    fs->SetNumFrames(1);
    fs->SetNumPartAttributes(1);
    XJFrame* frame = new XJFrame;
    frame->SetFrameSet(fs);
    fs->SetFrame(0, frame);
    frame->SetDataState(model->state.Get());
    XJPart* display = new XJPart(XJPart::kFEMPart);
    display->SetDataFEMPart(part);
    XJDisplayNodes* nodes = new XJDisplayNodes;
    nodes->SetNodes(part->GetNodes());
    display->SetDisplayNodes(nodes);
    display->SetPartIFS(part->GetIFS());
    display->SetPartIdentity(model->state->GetPartIdentity(0, nullptr));
    frame->SetNumParts(1);
    frame->SetPart(0, display);
    display->SetID(0);
    display->SetFrame(frame);
    display->UpdateBoundingBoxes(true, true, false);
    fs->RefreshCachedBoundingBoxes(true);

    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> along(0.5f, 10.0f);
    std::uniform_real_distribution<float> across(5.0f, 95.0f);
    XJParticleTraceManager* manager = fs->GetParticleTraceManager();
    manager->SetUseElementSearchTree(true);
    for (int s = 0; s < kSeeds; ++s)
    {
        const XJVector seed(along(rng), across(rng), across(rng));
        model->seeds.push_back(seed);
        const int index = manager->Add(-1);
        XJParticleTrace* trace = manager->GetParticleTrace(index);
        trace->SetTraceVectorID(kVelocity);
        trace->SetStartPosition(seed);
        trace->SetBackward(false);
        trace->SetMaxNumPoints(kMaxPoints);
        trace->SetMethodType(1, manager);
        static_cast<XJElementStepParticle*>(trace->GetMethod())
            ->SetStepsPerElement(kStepsPerElement);
    }
    // Neighbours and the element tree are made once, outside the timing.
    frame->PrepareParticleTracing(true);
    return *model;
}

double CountPoints(const XJFrame* frame)
{
    double n = 0.0;
    for (int i = 0; i < frame->GetNumDisplayParticleTraces(); ++i)
        n += frame->GetDisplayParticleTrace(i)->GetNumPoints();
    return n;
}

void Ours(benchmark::State& state, bool parallel)
{
    Model& m = TheModel();
    const bool was = XJAPIGetMultiThreading();
    XJAPISetMultiThreading(parallel);
    for (auto _ : state)
        if (!m.fs->ComputeParticleTraces(nullptr, true, nullptr))
            state.SkipWithError("nothing computed");
    XJAPISetMultiThreading(was);
    const double points = CountPoints(m.fs->GetFrame(0));
    m.points[parallel ? 1 : 0] = points;
    state.counters["points"] = points;
}
void BM_TracesOneThread(benchmark::State& state)
{
    Ours(state, false);
}
void BM_TracesAllCores(benchmark::State& state)
{
    Ours(state, true);
}

#ifdef CORVEX_BENCH_WITH_VTK
double g_vtkPoints = 0.0;

void BM_VtkStreamTracer(benchmark::State& state)
{
    Model& m = TheModel();
    const XJNodes* nodes = m.part->GetNodes();
    const XJDataFEMElements* elements = m.part->GetElements();
    vtkNew<vtkPoints> points;
    points->SetNumberOfPoints(nodes->GetNumNodes());
    vtkNew<vtkFloatArray> vectors;
    vectors->SetName("velocity");
    vectors->SetNumberOfComponents(3);
    vectors->SetNumberOfTuples(nodes->GetNumNodes());
    for (int i = 0; i < nodes->GetNumNodes(); ++i)
    {
        const XJVector& p = nodes->GetCoordinates()[i];
        points->SetPoint(i, p.x, p.y, p.z);
        const XJVector v = Field(p);
        vectors->SetTuple3(i, v.x, v.y, v.z);
    }
    vtkNew<vtkUnstructuredGrid> grid;
    grid->SetPoints(points);
    grid->Allocate(elements->GetNumElements());
    vtkIdType ids[8];
    for (int e = 0; e < elements->GetNumElements(); ++e)
    {
        const int* v = elements->GetElementNodes(e);
        for (int k = 0; k < 8; ++k)
            ids[k] = v[k];
        grid->InsertNextCell(VTK_HEXAHEDRON, 8, ids);
    }
    grid->GetPointData()->SetVectors(vectors);
    vtkNew<vtkPoints> seedPoints;
    for (const XJVector& s : m.seeds)
        seedPoints->InsertNextPoint(s.x, s.y, s.z);
    vtkNew<vtkPolyData> seeds;
    seeds->SetPoints(seedPoints);

    for (auto _ : state)
    {
        vtkNew<vtkStreamTracer> tracer;
        tracer->SetInputData(grid);
        tracer->SetSourceData(seeds);
        tracer->SetIntegratorTypeToRungeKutta2();
        tracer->SetIntegrationStepUnit(vtkStreamTracer::LENGTH_UNIT);
        tracer->SetInitialIntegrationStep(1.0 / kStepsPerElement);
        tracer->SetMaximumPropagation(double(kMaxPoints) / kStepsPerElement);
        tracer->SetMaximumNumberOfSteps(kMaxPoints);
        tracer->SetIntegrationDirectionToForward();
        tracer->SetComputeVorticity(false);
        tracer->Update();
        g_vtkPoints = double(tracer->GetOutput()->GetNumberOfPoints());
    }
    state.counters["points"] = g_vtkPoints;
}
#endif

} // namespace

BENCHMARK(BM_TracesOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TracesAllCores)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
#ifdef CORVEX_BENCH_WITH_VTK
BENCHMARK(BM_VtkStreamTracer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
#endif

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    using BenchRatio::PrintRatio;
    BenchRatio::RatioReporter r;
    benchmark::RunSpecifiedBenchmarks(&r);
    Model& m = TheModel();
    const double one = r.Time("BM_TracesOneThread/iterations:3/real_time");
    const double all = r.Time("BM_TracesAllCores/iterations:3/real_time");
    std::printf("\nTime per trace point (above 1: the second is faster)\n");
    PrintRatio("one thread / all cores", one / m.points[0], all / m.points[1]);
#ifdef CORVEX_BENCH_WITH_VTK
    const double vtk = r.Time("BM_VtkStreamTracer/iterations:3/real_time");
    PrintRatio("vtkStreamTracer / ours on one thread, per point", vtk / g_vtkPoints,
               one / m.points[0]);
    PrintRatio("vtkStreamTracer / ours on all cores, per point", vtk / g_vtkPoints,
               all / m.points[1]);
#else
    std::printf("VTK not found: the stream tracer comparison was not built\n");
#endif
    return 0;
}
