// Reading a d3plot family of a million nodes and ten states: the access
// layer opens the family, reads the geometry and every state's node
// positions, against read() of the same files' bytes in the same run (and
// VTK's LS-DYNA reader doing the same job when it is built in). The family
// is written once per run, 4-byte integer words in the machine's order.
#include "NGDynaAccess.h"

#include "bench_ratio.h"

#include "XJOError.h"
#include "XJOFEMReader.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#ifdef CORVEX_BENCH_WITH_VTK
#include <vtkLSDynaReader.h>
#include <vtkMultiBlockDataSet.h>
#include <vtkNew.h>
#endif

namespace BenchD3plotRead
{
const int kSide = 1000; // nodes per side of the grid: 1M nodes
const int kStates = 10;

void Append(std::vector<uint32_t>& words, float v)
{
    uint32_t u;
    std::memcpy(&u, &v, 4);
    words.push_back(u);
}

bool WriteWords(const std::string& path, const std::vector<uint32_t>& words)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(words.data(), 4, words.size(), f) == words.size();
    return std::fclose(f) == 0 && ok;
}

const std::string& BasePath()
{
    static const std::string path = []
    {
        const char* dir = std::getenv("TMPDIR");
        const std::string folder = std::string(dir && *dir ? dir : "/tmp") + "/bench_d3plot_" +
                                   std::to_string(long(getpid()));
        mkdir(folder.c_str(), 0700);
        const std::string base = folder + "/d3plot";
        const int np = kSide * kSide;
        const int shells = (kSide - 1) * (kSide - 1);
        std::vector<uint32_t> w(64, 0);
        w[14] = 960;
        w[15] = 3;
        w[16] = uint32_t(np);
        w[17] = 6;
        w[20] = 1; // positions in every state
        w[31] = uint32_t(shells);
        w[36] = 3;
        w.reserve(size_t(64) + size_t(3) * np + size_t(5) * shells + size_t(5) * (3 * np + 1));
        for (int j = 0; j < kSide; ++j)
            for (int i = 0; i < kSide; ++i)
            {
                Append(w, float(i));
                Append(w, float(j));
                Append(w, 0.0f);
            }
        for (int j = 0; j + 1 < kSide; ++j)
            for (int i = 0; i + 1 < kSide; ++i)
            {
                const uint32_t a = uint32_t(j * kSide + i + 1);
                for (uint32_t v : {a, a + 1, a + 1 + uint32_t(kSide), a + uint32_t(kSide), 1u})
                    w.push_back(v);
            }
        std::vector<uint32_t> rest;
        for (int s = 0; s < kStates; ++s)
        {
            std::vector<uint32_t>& out = s < kStates / 2 ? w : rest;
            Append(out, 0.1f * float(s));
            for (int k = 0; k < np; ++k)
            {
                Append(out, float(k % kSide));
                Append(out, float(k / kSide));
                Append(out, 0.01f * float(s));
            }
        }
        Append(rest, -999999.0f);
        if (!WriteWords(base, w) || !WriteWords(base + "01", rest))
            std::abort();
        return base;
    }();
    return path;
}

void ReadWhole(const std::string& path, benchmark::State& state)
{
    const int fd = open(path.c_str(), O_RDONLY);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0)
    {
        state.SkipWithError("cannot open");
        return;
    }
    std::unique_ptr<char[]> all(new char[size_t(st.st_size)]);
    size_t done = 0;
    ssize_t n = 0;
    while (done < size_t(st.st_size) &&
           (n = read(fd, all.get() + done, size_t(st.st_size) - done)) > 0)
        done += size_t(n);
    close(fd);
    benchmark::DoNotOptimize(all.get());
}

void BM_RawRead(benchmark::State& state)
{
    const std::string& base = BasePath();
    for (auto _ : state)
    {
        ReadWhole(base, state);
        ReadWhole(base + "01", state);
    }
}

void BM_AccessRead(benchmark::State& state)
{
    const std::string& base = BasePath();
    for (auto _ : state)
    {
        NGDynaAccess access;
        if (!access.Init(XJString(base.c_str())) || access.GetStates().size() != size_t(kStates))
            state.SkipWithError("open failed");
        XJFRGeometryRequest g;
        g.m_iStateID = 0;
        XJFRNodes nodes;
        XJFRElements elements;
        if (!access.GetGeometryData(g, &nodes, &elements))
            state.SkipWithError("geometry failed");
        for (int s = 0; s < kStates; ++s)
        {
            XJFRResultRequest r;
            r.m_iStateID = s;
            XJFRDisplacementBlock d;
            if (!access.GetDisplacementData(r, &d))
                state.SkipWithError("positions failed");
            benchmark::DoNotOptimize(d.m_pfVectors);
        }
    }
}

#ifdef CORVEX_BENCH_WITH_VTK
void BM_VtkRead(benchmark::State& state)
{
    const std::string& base = BasePath();
    for (auto _ : state)
    {
        vtkNew<vtkLSDynaReader> reader;
        reader->SetFileName(base.c_str());
        for (int s = 0; s < kStates; ++s)
        {
            reader->SetTimeStep(vtkIdType(s));
            reader->Update();
        }
        benchmark::DoNotOptimize(reader->GetOutput());
    }
}
BENCHMARK(BM_VtkRead)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AccessRead)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace BenchD3plotRead

int main(int argc, char** argv)
{
    XJSetErrorLogEnabled(false);
    benchmark::Initialize(&argc, argv);
    BenchRatio::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::optional<double> ratio =
        reporter.Ratio("BM_AccessRead/real_time", "BM_RawRead/real_time");
    if (ratio)
        std::printf("access layer (geometry and ten states' positions) / read() of the files: %.2f\n",
                    *ratio);
#ifdef CORVEX_BENCH_WITH_VTK
    const std::optional<double> vtk = reporter.Ratio("BM_AccessRead/real_time", "BM_VtkRead/real_time");
    if (vtk)
        std::printf("access layer / VTK's LS-DYNA reader on the same family: %.2f\n", *vtk);
#endif
    const std::string base = BenchD3plotRead::BasePath();
    std::remove(base.c_str());
    std::remove((base + "01").c_str());
    rmdir(base.substr(0, base.size() - 7).c_str());
    return 0;
}
