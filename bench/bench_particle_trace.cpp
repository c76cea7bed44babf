// Particle traces: 1,000 seeds in a part of one million hexahedra made by
// the grid generator, with a swirling node vector field, traced by the
// element-step method on one thread and on n threads (6, or
// CORVEX_BENCH_THREADS), against VTK's vtkStreamTracer (second-order
// Runge-Kutta, the same mesh, field and seeds, the same step length and
// maximum length) held to the same thread counts (vtkSMPTools::Initialize)
// when VTK is installed. Prints the time per trace point as ratios at the
// end, against VTK only when both traced every seed over the same total
// length (the methods differ, so their point counts do).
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

#include <tbb/global_control.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#ifdef CORVEX_BENCH_WITH_VTK
#include "bench_vtk_grid.h"

#include <vtkCellArray.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>
#include <vtkStreamTracer.h>
#include <vtkUnstructuredGrid.h>
#endif

namespace
{
// 100 cells along each axis make the 1,000,000 hexahedra.
const int kCells = 100;
const int kSeeds = 1000;
const int kStepsPerElement = 4; // step length 0.25 in unit cells
const int kMaxPoints = 1000; // more than either side needs to leave the block
// The field is stored under this id and each trace asks for it by the same id.
const XJResultID kVelocity(1, 0);

using BenchRatio::Threads;

// What a run traced: points, traces with at least two points, total length.
struct Traced
{
    double points = 0.0;
    int traces = 0;
    double length = 0.0;
    void Add(const XJVector* p, int n)
    {
        points += n;
        // A seed that gave a single point still adds to the points, but it is no trace and has no
        // length. Three points 0.25 apart add 3 points, 1 trace and a length of 0.5.
        if (n < 2)
            return;
        ++traces;
        for (int k = 1; k < n; ++k)
            length += std::sqrt(double(XJVector::DistanceSquared(p[k - 1], p[k])));
    }
};

// The two methods step differently, so their point counts differ; the same
// traces give the same number of them and nearly the same total length.
bool Agree(const Traced& a, const Traced& b)
{
    // Each side must have made a trace from all 1,000 seeds, and the lengths may differ by 1
    // percent of a's: for 100,000 in a, b must lie between 99,000 and 101,000.
    return a.traces == kSeeds && b.traces == kSeeds && a.length > 0.0 &&
           std::fabs(a.length - b.length) <= 0.01 * a.length;
}

XJVector Field(const XJVector& p)
{
    // x is always 1, so each trace moves steadily towards the far side and leaves the block. The
    // other two components stay within 0.3, so the path is at most about 1.086 times the way in x,
    // or some 108 units from a seed at x = 0.5. In steps of 0.25 that is about 432, well below
    // kMaxPoints.
    return XJVector(1.0f, 0.3f * std::sin(0.07f * p.z), 0.3f * std::cos(0.05f * p.y));
}

struct Model
{
    XJRef<XJDataState> state{new XJDataState()};
    XJRef<XJDataFEMModel> fem{new XJDataFEMModel()};
    XJFrameSet* fs = nullptr;
    XJDataFEMPart* part = nullptr;
    std::vector<XJVector> seeds;
    // Slot 0 holds the one-thread run and slot 1 the run on several threads, each as left by its
    // last iteration.
    Traced traced[2];
};

Model& TheModel()
{
    // Made on the first call and kept until the process ends. Both thread settings and the VTK
    // runs use the same mesh and seeds, and the building stays outside the timing loops.
    static Model* model = nullptr;
    if (model)
        return *model;
    model = new Model();
    XJGridGenerator g;
    g.m_iNumParts = 1;
    g.m_bVaryElementType = false;
    g.m_iElementType = XJET_Hexahedron;
    g.m_iCellsX = g.m_iCellsY = g.m_iCellsZ = kCells;
    // A box of 100 units for 100 cells gives cells of edge 1, so four steps per element is the
    // 0.25 that the VTK tracer is given as a length.
    g.m_box.Set(0, 0, 0, kCells, kCells, kCells);
    model->state->SetID(1);
    model->state->AddFEMModel(model->fem.Get());
    if (!g.CreateGeometry(model->state.Get(), 0))
        std::abort();
    XJDataFEMPart* part = model->fem->GetGeometry()->GetPart(0);
    model->part = part;
    // The display part below takes its surface from the data part, so one is made here if the
    // generator left none.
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
    // The size has to be set before the vectors are filled in, one for each node as the per-node
    // mapping says.
    values->SetNumVectors(numNodes, false);
    for (int i = 0; i < numNodes; ++i)
        values->SetVector(i, Field(c[i]));
    field->AddPartResult(values.Get());
    model->fem->AddVectorResult(field.Get());

    XJFrameSet* fs = new XJFrameSet;
    // The frame set is reference counted. This reference is held for the life of the process, as
    // Model keeps a plain pointer to it.
    XJRefCountClass::Retain(fs);
    model->fs = fs;
    // The counts of frames and parts are set before the matching SetFrame and SetPart fill slot 0.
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

    // The fixed seed repeats the same start points from run to run, so times of separate runs can
    // be compared.
    std::mt19937 rng(2024);
    // Seeds start near the low x side, where the flow enters, and at least 5 units from the four
    // sides along the flow.
    std::uniform_real_distribution<float> along(0.5f, 10.0f);
    std::uniform_real_distribution<float> across(5.0f, 95.0f);
    XJParticleTraceManager* manager = fs->GetParticleTraceManager();
    manager->SetUseElementSearchTree(true);
    for (int s = 0; s < kSeeds; ++s)
    {
        const XJVector seed(along(rng), across(rng), across(rng));
        // Kept so that the VTK tracer gets exactly these start points instead of drawing its own.
        model->seeds.push_back(seed);
        // Add returns the trace's index in the manager, which is what GetParticleTrace takes; the
        // index is not the trace's id.
        const int index = manager->Add(-1);
        XJParticleTrace* trace = manager->GetParticleTrace(index);
        trace->SetTraceVectorID(kVelocity);
        trace->SetStartPosition(seed);
        trace->SetBackward(false);
        trace->SetMaxNumPoints(kMaxPoints);
        // The method type must be set before GetMethod is used. The static_cast does not check the
        // object's class, so the type number and the class in the cast have to be changed
        // together.
        trace->SetMethodType(1, manager);
        static_cast<XJElementStepParticle*>(trace->GetMethod())
            ->SetStepsPerElement(kStepsPerElement);
    }
    // Neighbours and the element tree are made once, outside the timing.
    frame->PrepareParticleTracing(true);
    return *model;
}

// Adds up the traces in index order on one thread, so equal traces give exactly equal length sums.
// The comparison in main relies on that.
Traced CountPoints(const XJFrame* frame)
{
    Traced t;
    for (int i = 0; i < frame->GetNumDisplayParticleTraces(); ++i)
    {
        const XJDisplayParticleTrace* trace = frame->GetDisplayParticleTrace(i);
        t.Add(trace->GetPoints(), trace->GetNumPoints());
    }
    return t;
}

// threads 0: the serial path; otherwise the parallel path held to that many.
void Ours(benchmark::State& state, int threads)
{
    Model& m = TheModel();
    const bool was = XJAPIGetMultiThreading();
    XJAPISetMultiThreading(threads > 0);
    // The limit holds for the whole process while this object lives, here until the function
    // returns. In the serial run it stays empty, and the multithreading switch alone decides.
    std::unique_ptr<tbb::global_control> limit;
    if (threads > 0)
        limit.reset(new tbb::global_control(tbb::global_control::max_allowed_parallelism, size_t(threads)));
    for (auto _ : state)
        if (!m.fs->ComputeParticleTraces(nullptr, true, nullptr))
            state.SkipWithError("nothing computed");
    XJAPISetMultiThreading(was);
    // Read after the loop, so the counting is not timed; the traces found are those of the last
    // iteration.
    const Traced t = CountPoints(m.fs->GetFrame(0));
    m.traced[threads > 0 ? 1 : 0] = t;
    state.counters["points"] = t.points;
}
void BM_TracesOneThread(benchmark::State& state)
{
    Ours(state, 0);
}
void BM_TracesThreads(benchmark::State& state)
{
    Ours(state, Threads());
}

#ifdef CORVEX_BENCH_WITH_VTK
Traced g_vtk[2];
int g_vtkThreads[2] = {0, 0};

// Copies the mesh, field and seeds to VTK before the loop and times the tracer alone. The vectors
// are written in node order, which the grid's points must share for each vector to sit at its own
// node.
void VtkStreamTracer(benchmark::State& state, int threads)
{
    Model& m = TheModel();
    const XJNodes* nodes = m.part->GetNodes();
    vtkNew<vtkFloatArray> vectors;
    vectors->SetName("velocity");
    vectors->SetNumberOfComponents(3);
    vectors->SetNumberOfTuples(nodes->GetNumNodes());
    for (int i = 0; i < nodes->GetNumNodes(); ++i)
    {
        const XJVector v = Field(nodes->GetCoordinates()[i]);
        vectors->SetTuple3(i, v.x, v.y, v.z);
    }
    vtkSmartPointer<vtkUnstructuredGrid> grid =
        BenchVtkGrid::HexahedronGrid(*nodes, *m.part->GetElements());
    grid->GetPointData()->SetVectors(vectors);
    vtkNew<vtkPoints> seedPoints;
    for (const XJVector& s : m.seeds)
        seedPoints->InsertNextPoint(s.x, s.y, s.z);
    vtkNew<vtkPolyData> seeds;
    seeds->SetPoints(seedPoints);

    // VTK 9.1's TBB backend does not hold to Initialize alone; the TBB limit
    // it shares with the engine does.
    vtkSMPTools::Initialize(threads);
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, size_t(threads));
    // Read while the limit is in force, so that the report shows the number of threads VTK really
    // expects to use.
    g_vtkThreads[threads == 1 ? 0 : 1] = vtkSMPTools::GetEstimatedNumberOfThreads();
    Traced traced;
    for (auto _ : state)
    {
        // A new tracer in each iteration has no earlier output to reuse, so Update does the full
        // work each time.
        vtkNew<vtkStreamTracer> tracer;
        tracer->SetInputData(grid);
        tracer->SetSourceData(seeds);
        tracer->SetIntegratorTypeToRungeKutta2();
        tracer->SetIntegrationStepUnit(vtkStreamTracer::LENGTH_UNIT);
        tracer->SetInitialIntegrationStep(1.0 / kStepsPerElement);
        // The longest path allowed is 1000 / 4 = 250 units, the length of kMaxPoints steps, which
        // matches the point limit given to our traces.
        tracer->SetMaximumPropagation(double(kMaxPoints) / kStepsPerElement);
        tracer->SetMaximumNumberOfSteps(kMaxPoints);
        tracer->SetIntegrationDirectionToForward();
        tracer->SetComputeVorticity(false);
        tracer->Update();
        // Copying the lines and measuring them is bookkeeping for the report, so the clock is
        // stopped until it is done.
        state.PauseTiming();
        vtkPolyData* out = tracer->GetOutput();
        // Started afresh in each iteration, so the totals are those of one run and do not grow
        // with the iteration count.
        traced = Traced();
        vtkIdType n = 0;
        const vtkIdType* ids = nullptr;
        std::vector<XJVector> line;
        vtkCellArray* lines = out->GetLines();
        for (lines->InitTraversal(); lines->GetNextCell(n, ids);)
        {
            line.resize(size_t(n));
            for (vtkIdType k = 0; k < n; ++k)
            {
                double x[3];
                out->GetPoint(ids[k], x);
                line[size_t(k)].Set(float(x[0]), float(x[1]), float(x[2]));
            }
            // Each output line is measured by the same Add as our own traces, so both lengths are
            // computed alike.
            traced.Add(line.data(), int(n));
        }
        // Points as the tracer made them, shared ends counted once.
        traced.points = double(out->GetNumberOfPoints());
        state.ResumeTiming();
    }
    // Zero puts VTK back to its default number of threads, so the limit does not carry over to the
    // next run.
    vtkSMPTools::Initialize(0);
    g_vtk[threads == 1 ? 0 : 1] = traced;
    state.counters["points"] = traced.points;
}
void BM_VtkStreamTracerOneThread(benchmark::State& state)
{
    VtkStreamTracer(state, 1);
}
void BM_VtkStreamTracerThreads(benchmark::State& state)
{
    VtkStreamTracer(state, Threads());
}
#endif

} // namespace

// The iteration count and real time become part of the run's name, and main looks the times up by
// that full name. Change both places together.
BENCHMARK(BM_TracesOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
#ifdef CORVEX_BENCH_WITH_VTK
BENCHMARK(BM_VtkStreamTracerOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
#endif
BENCHMARK(BM_TracesThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
#ifdef CORVEX_BENCH_WITH_VTK
BENCHMARK(BM_VtkStreamTracerThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
#endif

namespace
{
void PrintTraced(const char* what, const Traced& t)
{
    // A run that was filtered out has no points and gets no line.
    if (t.points > 0.0)
        std::printf("  %-34s %5d traces %9.0f points  length %.1f\n", what, t.traces, t.points, t.length);
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    using BenchRatio::PrintRatio;
    BenchRatio::RatioReporter r;
    benchmark::RunSpecifiedBenchmarks(&r);
    Model& m = TheModel();
    const int threads = Threads();
    char label[128];
    const double one = r.Time("BM_TracesOneThread/iterations:3/real_time");
    const double many = r.Time("BM_TracesThreads/iterations:3/real_time");
    std::printf("\nTraces made (a ratio to VTK needs every seed traced and the same total length)\n");
    PrintTraced("ours, one thread", m.traced[0]);
    PrintTraced("ours, threads", m.traced[1]);
#ifdef CORVEX_BENCH_WITH_VTK
    PrintTraced("vtkStreamTracer, 1 thread", g_vtk[0]);
    PrintTraced("vtkStreamTracer, threads", g_vtk[1]);
    std::printf("  vtkSMPTools (%s) held to %d and %d threads\n", vtkSMPTools::GetBackend(), g_vtkThreads[0],
                g_vtkThreads[1]);
#endif
    std::printf("\nTime per trace point, %d threads (above 1: the second is faster)\n", threads);
    std::snprintf(label, sizeof label, "one thread / %d threads", threads);
    // Both runs use the same method, so points and length must be exactly equal here; the 1
    // percent allowed by Agree is for comparing different methods.
    if (m.traced[0].points == m.traced[1].points && m.traced[0].length == m.traced[1].length)
        PrintRatio(label, one / m.traced[0].points, many / m.traced[1].points);
    else if (one > 0.0 && many > 0.0)
        std::printf("%-58s (traces differ: no ratio)\n", label);
#ifdef CORVEX_BENCH_WITH_VTK
    const double vtkOne = r.Time("BM_VtkStreamTracerOneThread/iterations:3/real_time");
    const double vtkMany = r.Time("BM_VtkStreamTracerThreads/iterations:3/real_time");
    // Compares time per point, since the methods place different numbers of points. 300 ms for
    // 400,000 points against 240 ms for 480,000 is 0.00075 to 0.0005 ms, a ratio of 1.5, where the
    // bare times would give 1.25. Nothing is printed if either run has no time, and a note
    // replaces the ratio if the traces do not agree.
    auto checked = [&](const char* what, double a, const Traced& ta, double b, const Traced& tb)
    {
        if (a <= 0.0 || b <= 0.0)
            return;
        if (!Agree(ta, tb))
            std::printf("%-58s (traces differ: no ratio)\n", what);
        else
            PrintRatio(what, a / ta.points, b / tb.points);
    };
    checked("vtkStreamTracer / ours, 1 thread each, per point", vtkOne, g_vtk[0], one, m.traced[0]);
    // The label buffer can be used again here, because the earlier text in it has already been
    // printed.
    std::snprintf(label, sizeof label, "vtkStreamTracer / ours, %d threads each, per point", threads);
    checked(label, vtkMany, g_vtk[1], many, m.traced[1]);
#else
    std::printf("VTK not found: the stream tracer comparison was not built\n");
#endif
    return 0;
}
