// Opening a 1M-node PLOT3D grid (100 x 100 x 100, single precision, Fortran
// records) and reading its coordinates, against a plain read() of the same
// bytes, and against VTK's PLOT3D reader when it is installed. Also reading
// the same coordinates as the X.N dataset of a native library file, against
// a plain read() of that file.
#include "bench_ratio.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_natlib.h"
#include "vdm_plot3dlib.h"

#include <benchmark/benchmark.h>

#include <cmath>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef CORVEX_BENCH_WITH_VTK
#include <vtkDataSet.h>
#include <vtkMultiBlockDataSet.h>
#include <vtkMultiBlockPLOT3DReader.h>
#include <vtkNew.h>
#endif

namespace
{
// Nodes along each edge: 1,000,000 nodes in all, or 3,000,000 floats and 12,000,000 bytes of
// coordinates.
const int N = 100;

// Writes a Fortran unformatted record: the byte count, the data, and the byte count again. The
// three dimensions thus take 4 + 12 + 4 = 20 bytes. The count is a 4-byte int, which limits the
// size of one record.
void record(FILE* f, const void* data, int bytes)
{
    std::fwrite(&bytes, 4, 1, f);
    std::fwrite(data, 1, (size_t)bytes, f);
    std::fwrite(&bytes, 4, 1, f);
}

const std::string& gridPath()
{
    static std::string path;
    // A path that is already set means the file exists, so the grid is written once per run.
    if (!path.empty())
        return path;
    const char* dir = std::getenv("TMPDIR");
    path = std::string(dir && *dir ? dir : "/tmp") + "/bench_kit_plot3d.xyz";
    FILE* f = std::fopen(path.c_str(), "wb");
    int dims[3] = {N, N, N};
    record(f, dims, sizeof dims);
    std::vector<float> xyz((size_t)3 * N * N * N);
    size_t n = (size_t)N * N * N;
    for (int k = 0; k < N; k++)
        for (int j = 0; j < N; j++)
            for (int i = 0; i < N; i++)
            {
                // All x values come first, then all y, then all z, with i running fastest. Node i
                // = 1, j = 2, k = 3 has p = 1 + 100 * (2 + 300) = 30,201, so its y is at 1,030,201
                // and its z at 2,030,201.
                size_t p = (size_t)i + (size_t)N * (j + (size_t)N * k);
                xyz[p] = 0.01f * i;
                xyz[n + p] = 0.02f * j + 0.001f * i;
                xyz[2 * n + p] = 0.03f * k;
            }
    record(f, xyz.data(), (int)(xyz.size() * sizeof(float)));
    std::fclose(f);
    return path;
}

// What a reader of the grid gave: points and the sum of their coordinates.
struct GridRead
{
    // -1 marks a grid that was not read, which keeps it apart from a grid with no points.
    long points = -1;
    double sum = 0.0;
};
// Set by the benchmarks and compared in main. Each iteration overwrites its result, so the last
// one stands.
GridRead g_ours, g_vtk;

void BM_Plot3DGridOpenAndCoordinates(benchmark::State& state)
{
    // Fetched before the loop, so that creating the file is not part of the timing.
    const std::string& path = gridPath();
    std::vector<float> x((size_t)3 * N * N * N);
    for (auto _ : state)
    {
        vdm_DataFun* df = vdm_DataFunBegin();
        vdm_PLOT3DLib* p = vdm_PLOT3DLibBegin();
        vdm_PLOT3DLibDataFun(p, df);
        vdm_DataFunOpen(df, 0, path.c_str(), VDM_PLOT3D_GRID);
        if (vdm_DataFunError(df))
            state.SkipWithError("open failed");
        vdm_Library* lib = nullptr;
        vdm_DataFunGetLibrary(df, &lib);
        // idx has room for one match, and the read below takes place if exactly one dataset was
        // found.
        int idx[1] = {-1}, count = 0;
        vdm_LibrarySearchDataset(lib, "X.N", 1, idx, &count);
        if (count == 1)
            vdm_DataFunReadDataset(df, idx[0], x.data());
        benchmark::DoNotOptimize(x.data());
        vdm_DataFunClose(df);
        vdm_PLOT3DLibEnd(p);
        vdm_DataFunEnd(df);
        // The check sum runs over three million floats, so it is kept out of the measured time.
        // Resetting g_ours first means that a failed lookup leaves -1 points rather than the
        // result of an earlier iteration.
        state.PauseTiming();
        g_ours = GridRead();
        if (count == 1)
        {
            g_ours.points = long(x.size() / 3);
            g_ours.sum = 0.0;
            for (float v : x)
                g_ours.sum += v;
        }
        state.ResumeTiming();
    }
}

const std::string& nativePath()
{
    static std::string path;
    if (!path.empty())
        return path;
    const char* dir = std::getenv("TMPDIR");
    path = std::string(dir && *dir ? dir : "/tmp") + "/bench_kit_plot3d.vdm";
    // The name is the same in every run, so a file left behind earlier is removed before a new one
    // is written.
    std::remove(path.c_str());
    size_t n = (size_t)N * N * N;
    std::vector<float> x(3 * n);
    for (size_t i = 0; i < x.size(); i++)
        x[i] = 0.001f * (float)i;
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_NatLib* p = vdm_NatLibBegin();
    vdm_NatLibDataFun(p, df);
    vdm_DataFunSetStatus(df, 2);
    vdm_DataFunOpen(df, 0, path.c_str(), VDM_NATIVE);
    int idst = -1;
    // The length is 3 * 1,000,000 values in 3 rows and 1,000,000 columns, one column per node. The
    // index of the new dataset comes back in idst for the write.
    vdm_DataFunDefDataset(df, "X.N", (int64_t)3 * n, 3, (int)n, SYS_SINGLE, &idst);
    vdm_DataFunWriteDataset(df, idst, x.data());
    vdm_DataFunClose(df);
    vdm_NatLibEnd(p);
    vdm_DataFunEnd(df);
    return path;
}

void BM_NativeXNRead(benchmark::State& state)
{
    const std::string& path = nativePath();
    std::vector<float> x((size_t)3 * N * N * N);
    for (auto _ : state)
    {
        vdm_DataFun* df = vdm_DataFunBegin();
        vdm_NatLib* p = vdm_NatLibBegin();
        vdm_NatLibDataFun(p, df);
        vdm_DataFunOpen(df, 0, path.c_str(), VDM_NATIVE);
        if (vdm_DataFunError(df))
            state.SkipWithError("open failed");
        // Index 0 is X.N, the one dataset that nativePath defines.
        vdm_DataFunReadDataset(df, 0, x.data());
        benchmark::DoNotOptimize(x.data());
        vdm_DataFunClose(df);
        vdm_NatLibEnd(p);
        vdm_DataFunEnd(df);
    }
}

// Reads a whole file into one buffer, each chunk placed behind the one before, so that the bytes
// end up in memory as they do with the readers.
void rawRead(benchmark::State& state, const std::string& path)
{
    // At 16 bytes per node the buffer has 16,000,000 bytes, against 12,000,028 in the grid file.
    // It must stay larger than the file: once it is full, read is asked for 0 bytes, returns 0 and
    // the loop ends early.
    std::vector<char> buf((size_t)16 * N * N * N);
    for (auto _ : state)
    {
        int fd = open(path.c_str(), O_RDONLY);
        ssize_t total = 0, got = 0;
        while ((got = read(fd, buf.data() + total, buf.size() - (size_t)total)) > 0)
            total += got;
        close(fd);
        benchmark::DoNotOptimize(total);
    }
}

void BM_RawReadOfTheSameBytes(benchmark::State& state)
{
    rawRead(state, gridPath());
}

void BM_RawReadOfTheNativeFile(benchmark::State& state)
{
    rawRead(state, nativePath());
}

#ifdef CORVEX_BENCH_WITH_VTK
void BM_VTKPlot3DReader(benchmark::State& state)
{
    const std::string& path = gridPath();
    for (auto _ : state)
    {
        vtkNew<vtkMultiBlockPLOT3DReader> r;
        // With detection off, the settings below must describe the file exactly: binary, one grid,
        // record byte counts and no blanking array.
        r->AutoDetectFormatOff();
        r->SetXYZFileName(path.c_str());
        r->SetBinaryFile(1);
        r->SetMultiGrid(0);
        r->SetHasByteCount(1);
        r->SetIBlanking(0);
        // gridPath writes numbers in the machine's own order, so this setting fits a little-endian
        // machine.
        r->SetByteOrderToLittleEndian();
        r->Update();
        benchmark::DoNotOptimize(r->GetOutput()->GetNumberOfBlocks());
        state.PauseTiming();
        g_vtk = GridRead();
        // Null if there is no block or if it is not a data set; g_vtk then keeps its -1 points.
        vtkDataSet* grid = r->GetOutput()->GetNumberOfBlocks() > 0
                               ? vtkDataSet::SafeDownCast(r->GetOutput()->GetBlock(0))
                               : nullptr;
        if (grid)
        {
            g_vtk.points = long(grid->GetNumberOfPoints());
            g_vtk.sum = 0.0;
            for (vtkIdType i = 0; i < grid->GetNumberOfPoints(); ++i)
            {
                double c[3];
                grid->GetPoint(i, c);
                g_vtk.sum += c[0] + c[1] + c[2];
            }
        }
        state.ResumeTiming();
    }
}
// Registered inside the same condition as the function; without VTK the benchmark does not exist
// and g_vtk is never changed.
BENCHMARK(BM_VTKPlot3DReader)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

BENCHMARK(BM_Plot3DGridOpenAndCoordinates)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawReadOfTheSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NativeXNRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawReadOfTheNativeFile)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // These options let the times be looked up below by the bare function name, without the suffix
    // for real time.
    BenchRatio::RatioReporter reporter({BenchRatio::FunctionName, BenchRatio::RealTime});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    BenchRatio::PrintRatio("PLOT3D open + X.N / raw read of the file",
                           reporter.Time("BM_Plot3DGridOpenAndCoordinates"),
                           reporter.Time("BM_RawReadOfTheSameBytes"));
    // The ratio to VTK needs equal point counts and sums that agree to one part in a million. The
    // coordinates add up to about 3,019,500, so a difference of about 3 is allowed; the two sums
    // add in different orders and may round differently. Without a VTK result its count is -1,
    // which cannot equal a positive count.
    std::printf("grid read: ours %ld points, coordinate sum %.6g; VTK %ld points, coordinate sum %.6g\n",
                g_ours.points, g_ours.sum, g_vtk.points, g_vtk.sum);
    // A ratio to VTK only when both read the same points.
    if (g_ours.points > 0 && g_ours.points == g_vtk.points &&
        std::fabs(g_ours.sum - g_vtk.sum) <= 1e-6 * std::fabs(g_ours.sum))
        BenchRatio::PrintRatio("PLOT3D open + X.N / VTK's PLOT3D reader",
                               reporter.Time("BM_Plot3DGridOpenAndCoordinates"),
                               reporter.Time("BM_VTKPlot3DReader"));
    else if (reporter.Time("BM_VTKPlot3DReader") > 0.0)
        std::printf("PLOT3D open + X.N / VTK's PLOT3D reader: no ratio, the two read different grids\n");
    // The native file has its own baseline, because its bytes are not those of the grid file.
    BenchRatio::PrintRatio("native X.N read / raw read of the file",
                           reporter.Time("BM_NativeXNRead"),
                           reporter.Time("BM_RawReadOfTheNativeFile"));
    std::remove(gridPath().c_str());
    std::remove(nativePath().c_str());
    benchmark::Shutdown();
    return 0;
}
