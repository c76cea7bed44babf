// Reading a binary STL file of 2,000,000 facets (a wavy sheet of 1000 x 1000
// squares, two facets each, every corner written by every facet that has
// it): the STL reader, then its corners merged into points
// (XJIFSReader::RemoveDuplicatedNodes), against vtkSTLReader with merging on,
// and both without merging, when VTK is installed. VTK's reader has one
// thread, so ours is timed on one thread against it; the merge's sort on the
// TBB workers (held to CORVEX_BENCH_THREADS, as the program runs it) is set
// only against our own one-thread merge. The file is written once
// per run. A ratio is printed when both sides made the same number of
// points and facets and the same surface area; VTK merges equal points and
// ours those within the float tolerance, so on files with nearly equal
// corners the counts differ a little: within 1 % and with the same area the
// ratio is printed, marked as such. Beside the times, what each read added to
// the resident set at its peak (before the check copies the output), in
// runs of their own on memory handed back to the system, where
// the system resets the peak. CORVEX_BENCH_STL_FILE reads a given file
// instead. A floor row times the read and the vector index sort of every
// corner alone: what any merge by that sort must spend.
#include "XJODisplayGeometry.h"
#include "XJOIFS.h"
#include "XJOIFSReader.h"
#include "XJOIFSReaderSTL.h"
#include "XJONumericArrays.h"
#include "XJOObject.h"
#include "XJOSort.h"
#include "XJOTrace.h"

#include <benchmark/benchmark.h>
#include "bench_ratio.h"

#include <tbb/global_control.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#ifdef CORVEX_BENCH_WITH_VTK
#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSTLReader.h>
#endif

namespace BenchStlRead
{
const int kSide = 1000; // squares per side: 2M facets

float Height(int i, int j)
{
    return 3.0f * std::sin(0.01f * float(i)) * std::cos(0.013f * float(j));
}

// CORVEX_BENCH_STL_FILE names a file of one's own to read instead (it is
// neither written nor removed).
const char* GivenFile()
{
    const char* f = std::getenv("CORVEX_BENCH_STL_FILE");
    return f && *f ? f : nullptr;
}

const std::string& FilePath()
{
    static const std::string path = []
    {
        if (GivenFile())
            return std::string(GivenFile());
        const char* dir = std::getenv("TMPDIR");
        const std::string p = std::string(dir && *dir ? dir : "/tmp") + "/bench_stl_" +
                              std::to_string(long(getpid())) + ".stl";
        FILE* f = std::fopen(p.c_str(), "wb");
        if (!f)
            std::abort();
        char header[80] = "bench_stl_read";
        const uint32_t count = 2u * kSide * kSide;
        std::fwrite(header, 1, 80, f);
        std::fwrite(&count, 4, 1, f);
        std::vector<unsigned char> row(size_t(2) * kSide * 50);
        for (int j = 0; j < kSide; ++j)
        {
            unsigned char* r = row.data();
            for (int i = 0; i < kSide; ++i)
            {
                const float c[4][3] = {{float(i), float(j), Height(i, j)},
                                       {float(i + 1), float(j), Height(i + 1, j)},
                                       {float(i + 1), float(j + 1), Height(i + 1, j + 1)},
                                       {float(i), float(j + 1), Height(i, j + 1)}};
                const int tri[2][3] = {{0, 1, 2}, {0, 2, 3}};
                for (const auto& t : tri)
                {
                    const float normal[3] = {0.0f, 0.0f, 1.0f};
                    std::memcpy(r, normal, 12);
                    for (int k = 0; k < 3; ++k)
                        std::memcpy(r + 12 + 12 * k, c[t[k]], 12);
                    r[48] = r[49] = 0;
                    r += 50;
                }
            }
            std::fwrite(row.data(), 1, row.size(), f);
        }
        if (std::fclose(f) != 0)
            std::abort();
        return p;
    }();
    return path;
}

// What a side made: points, facets and their area.
struct Surface
{
    long points = -1;
    long facets = -1;
    double area = 0.0;
    void Triangle(const double* a, const double* b, const double* c)
    {
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        area += 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    }
};
bool Agree(const Surface& a, const Surface& b)
{
    return a.points > 0 && a.points == b.points && a.facets == b.facets &&
           std::fabs(a.area - b.area) <= 1e-6 * a.area;
}
// The same surface merged by another rule: counts within 1 %, the same area.
bool Close(const Surface& a, const Surface& b)
{
    auto near = [](long x, long y) { return x > 0 && y > 0 && std::labs(x - y) * 100 <= std::max(x, y); };
    return near(a.points, b.points) && near(a.facets, b.facets) &&
           std::fabs(a.area - b.area) <= 1e-6 * a.area;
}

// The resident set: now, and at its peak since the last reset (VmHWM, reset
// through /proc/self/clear_refs). 0 when the system does not tell.
long ResidentKiB(const char* field)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    long kib = 0;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0)
            kib = std::atol(line + n);
    std::fclose(f);
    return kib;
}
bool ResetPeak()
{
    FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f)
        return false;
    const bool ok = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ok;
}
// What a read added to the resident set at its peak, in KiB: the run's
// largest, -1 when it could not be measured. Taken before the check's copies.
// The peaks are taken in runs of their own after the timed ones (the
// Memory rows), each on memory handed back to the system: the timed runs
// reuse what the allocator keeps, as a program does.
bool g_memoryPass = false;
struct Peak
{
    long start = 0;
    bool armed = false;
    void Begin()
    {
        // Memory an earlier run freed goes back to the system first: kept by
        // the allocator, it would let whichever side runs later add less.
        if (g_memoryPass)
            malloc_trim(0);
        armed = ResetPeak();
        start = ResidentKiB("VmRSS:");
    }
    void End(long& kept)
    {
        if (!g_memoryPass)
            return;
        const long peak = armed ? ResidentKiB("VmHWM:") : 0;
        if (armed && peak > 0 && start > 0)
            kept = std::max(kept, peak - start);
    }
};

// Not merged, merged on one thread, merged on the workers.
Surface g_ours[3], g_vtk[2];
long g_oursPeak[3] = {-1, -1, -1}, g_vtkPeak[2] = {-1, -1};

void Ours(benchmark::State& state, bool merge, bool threads = false)
{
    const std::string& path = FilePath();
    const bool was = XJAPIGetMultiThreading();
    XJAPISetMultiThreading(threads);
    std::unique_ptr<tbb::global_control> limit;
    if (threads)
        limit.reset(new tbb::global_control(tbb::global_control::max_allowed_parallelism,
                                            size_t(BenchRatio::Threads())));
    const int side = merge ? (threads ? 2 : 1) : 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        Peak peak;
        peak.Begin();
        state.ResumeTiming();
        XJIFSReaderSTL reader;
        if (!reader.Init(XJString(path.c_str())) || (merge && !reader.RemoveDuplicatedNodes()))
        {
            state.SkipWithError("read failed");
            break;
        }
        state.PauseTiming();
        peak.End(g_oursPeak[side]);
        XJNodesPArray nodes;
        XJPartIFSPArray faces;
        Surface s;
        if (reader.GetNodes(nodes) && reader.GetIFS(faces, nullptr) && nodes.GetNumItems() == 1 &&
            faces.GetNumItems() == 1)
        {
            const XJIFS* ifs = faces[0]->GetIFS();
            const XJVector* xyz = nodes[0]->GetCoordinates();
            s.points = nodes[0]->GetNumNodes();
            s.facets = ifs->GetNumPolygons();
            for (int j = 0; j < ifs->GetNumPolygons(); ++j)
            {
                const int* p = ifs->GetPolygonNodes(j);
                double c[3][3];
                for (int k = 0; k < 3; ++k)
                    c[k][0] = xyz[p[k]].x, c[k][1] = xyz[p[k]].y, c[k][2] = xyz[p[k]].z;
                s.Triangle(c[0], c[1], c[2]);
            }
        }
        g_ours[side] = s;
        state.ResumeTiming();
    }
    XJAPISetMultiThreading(was);
}
void BM_OursMerged(benchmark::State& state)
{
    Ours(state, true);
}
void BM_OursMergedThreads(benchmark::State& state)
{
    Ours(state, true, true);
}
void BM_OursUnmerged(benchmark::State& state)
{
    Ours(state, false);
}
void BM_MemoryOursMerged(benchmark::State& state)
{
    g_memoryPass = true;
    Ours(state, true);
    g_memoryPass = false;
}
void BM_MemoryOursUnmerged(benchmark::State& state)
{
    g_memoryPass = true;
    Ours(state, false);
    g_memoryPass = false;
}
// The floor of a merge that sorts the corners as ours must: the read, then
// the vector index sort of every corner, on one thread, and nothing else.
void BM_FloorMerged(benchmark::State& state)
{
    const std::string& path = FilePath();
    const bool was = XJAPIGetMultiThreading();
    XJAPISetMultiThreading(false);
    std::vector<int> order;
    for (auto _ : state)
    {
        XJIFSReaderSTL reader;
        XJNodesPArray nodes;
        if (!reader.Init(XJString(path.c_str())) || !reader.GetNodes(nodes) ||
            nodes.GetNumItems() != 1)
        {
            state.SkipWithError("read failed");
            break;
        }
        order.resize(size_t(nodes[0]->GetNumNodes()));
        XJSortIndexByVector(nodes[0]->GetCoordinates(), order.data(), nodes[0]->GetNumNodes(),
                            nullptr);
        benchmark::DoNotOptimize(order.data());
    }
    XJAPISetMultiThreading(was);
}

#ifdef CORVEX_BENCH_WITH_VTK
void Vtk(benchmark::State& state, bool merge)
{
    const std::string& path = FilePath();
    for (auto _ : state)
    {
        state.PauseTiming();
        Peak peak;
        peak.Begin();
        state.ResumeTiming();
        vtkNew<vtkSTLReader> reader;
        reader->SetFileName(path.c_str());
        reader->SetMerging(merge ? 1 : 0);
        reader->Update();
        state.PauseTiming();
        peak.End(g_vtkPeak[merge ? 1 : 0]);
        vtkPolyData* out = reader->GetOutput();
        Surface s;
        s.points = long(out->GetNumberOfPoints());
        s.facets = long(out->GetNumberOfPolys());
        vtkIdType n = 0;
        const vtkIdType* ids = nullptr;
        vtkCellArray* polys = out->GetPolys();
        for (polys->InitTraversal(); polys->GetNextCell(n, ids);)
        {
            if (n != 3)
                continue;
            double c[3][3];
            for (int k = 0; k < 3; ++k)
                out->GetPoint(ids[k], c[k]);
            s.Triangle(c[0], c[1], c[2]);
        }
        g_vtk[merge ? 1 : 0] = s;
        state.ResumeTiming();
    }
}
void BM_VtkMerged(benchmark::State& state)
{
    Vtk(state, true);
}
void BM_VtkUnmerged(benchmark::State& state)
{
    Vtk(state, false);
}
void BM_MemoryVtkMerged(benchmark::State& state)
{
    g_memoryPass = true;
    Vtk(state, true);
    g_memoryPass = false;
}
void BM_MemoryVtkUnmerged(benchmark::State& state)
{
    g_memoryPass = true;
    Vtk(state, false);
    g_memoryPass = false;
}
#endif

// Ours and VTK's alternate.
BENCHMARK(BM_OursMerged)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
#ifdef CORVEX_BENCH_WITH_VTK
BENCHMARK(BM_VtkMerged)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
#endif
BENCHMARK(BM_OursMergedThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_OursUnmerged)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_FloorMerged)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
#ifdef CORVEX_BENCH_WITH_VTK
BENCHMARK(BM_VtkUnmerged)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
#endif
// The memory runs, after every timed one.
BENCHMARK(BM_MemoryOursMerged)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_MemoryOursUnmerged)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
#ifdef CORVEX_BENCH_WITH_VTK
BENCHMARK(BM_MemoryVtkMerged)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_MemoryVtkUnmerged)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
#endif
} // namespace BenchStlRead

int main(int argc, char** argv)
{
    using namespace BenchStlRead;
    benchmark::Initialize(&argc, argv);
    FilePath();
    BenchRatio::Options options(BenchRatio::FunctionName, BenchRatio::RealTime, BenchRatio::Runs::Iterations);
    options.keepFastest = true;
    BenchRatio::RatioReporter r(options);
    benchmark::RunSpecifiedBenchmarks(&r);
    auto print = [](const char* what, const Surface& s)
    {
        if (s.points >= 0)
            std::printf("  %-26s %9ld points %9ld facets  area %.3f\n", what, s.points, s.facets, s.area);
    };
    std::printf("\nSurfaces read (a ratio needs the same area and equal counts, or counts within 1 %% when the merge rules differ)\n");
    print("ours, merged", g_ours[1]);
    print("ours, merged, threads", g_ours[2]);
    print("ours, not merged", g_ours[0]);
#ifdef CORVEX_BENCH_WITH_VTK
    print("vtkSTLReader, merging", g_vtk[1]);
    print("vtkSTLReader, no merging", g_vtk[0]);
#endif
    std::printf("\nOne thread against the workers, both ours (fastest of 3)\n");
    if (!Agree(g_ours[1], g_ours[2]))
        std::printf("%-52s (outputs differ: no ratio)\n", "merge speed-up");
    else
    {
        const std::string what = "merge speed-up, 1 -> " + std::to_string(BenchRatio::Threads()) + " threads";
        BenchRatio::PrintRatio(what.c_str(), r.Time("BM_OursMerged"), r.Time("BM_OursMergedThreads"), 52);
    }
#ifdef CORVEX_BENCH_WITH_VTK
    std::printf("\nRatios, one thread each, fastest of 3 (below 1: ours is faster)\n");
    auto checked = [&](const char* what, const char* a, const char* b, const Surface& sa, const Surface& sb)
    {
        const double ta = r.Time(a), tb = r.Time(b);
        if (ta <= 0.0 || tb <= 0.0)
            return;
        if (Agree(sa, sb))
            BenchRatio::PrintRatio(what, ta, tb, 52);
        else if (Close(sa, sb))
        {
            const std::string marked = std::string(what) + " (merge rules differ)";
            BenchRatio::PrintRatio(marked.c_str(), ta, tb, 52);
        }
        else
            std::printf("%-52s (outputs differ: no ratio)\n", what);
    };
    checked("ours / vtkSTLReader, points merged", "BM_OursMerged", "BM_VtkMerged", g_ours[1], g_vtk[1]);
    checked("ours / vtkSTLReader, not merged", "BM_OursUnmerged", "BM_VtkUnmerged", g_ours[0], g_vtk[0]);
    // The floor makes no surface to compare; it bounds what any merge by the
    // sort can reach.
    {
        const double floor = r.Time("BM_FloorMerged"), vtk = r.Time("BM_VtkMerged"),
                     ours = r.Time("BM_OursMerged");
        if (floor > 0.0 && vtk > 0.0)
            BenchRatio::PrintRatio("floor (read + sort) / vtkSTLReader, merging", floor, vtk,
                                   52);
        if (floor > 0.0 && ours > 0.0)
            BenchRatio::PrintRatio("ours merged / that floor", ours, floor, 52);
    }
    std::printf("\nPeak memory a read adds, largest of 3 (below 1: ours holds less)\n");
    // From the Memory rows: each read starts after the allocator has handed
    // back what earlier reads freed.
    auto memory = [](const char* what, long ours, long vtk)
    {
        if (ours > 0 && vtk > 0)
            std::printf("%-52s %6.1f / %6.1f MiB = %5.2f\n", what, ours / 1024.0, vtk / 1024.0,
                        double(ours) / double(vtk));
        else if (ours > 0 || vtk > 0)
            std::printf("%-52s %6.1f / %6.1f MiB\n", what, ours / 1024.0, vtk / 1024.0);
    };
    memory("ours / vtkSTLReader, points merged", g_oursPeak[1], g_vtkPeak[1]);
    memory("ours / vtkSTLReader, not merged", g_oursPeak[0], g_vtkPeak[0]);
#else
    std::printf("VTK not found: the vtkSTLReader comparison was not built\n");
#endif
    if (!GivenFile())
        std::remove(FilePath().c_str());
    return 0;
}
