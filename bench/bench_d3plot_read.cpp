// Reading a d3plot family of a million nodes and ten states: the access
// layer opens the family, reads the geometry and every state's node
// positions, against read() of the same files' bytes in the same run (and
// VTK's LS-DYNA reader doing the same job when it is built in). The family
// is written once per run as the format lays it out, 4-byte words in the
// machine's order: the version a float, the dimension word 4 (three
// dimensions, connectivity unpacked), one shell material, the geometry file
// closed by the end mark and the states in the next member, each file in
// whole 512-word records. A ratio to VTK is printed only when VTK read the
// same nodes and states with the same last positions.
#include "NGDynaAccess.h"

#include "bench_plain_read.h"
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
#include <vtkDataSet.h>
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
        Append(w, 960.0f);
        w[14] = w.back();
        w.pop_back();
        w[15] = 4;
        w[16] = uint32_t(np);
        w[17] = 6;
        w[20] = 1; // positions in every state
        w[31] = uint32_t(shells);
        w[32] = 1; // one shell material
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
        // The geometry file ends with the end mark; every file is padded to
        // whole 512-word records.
        Append(w, -999999.0f);
        w.resize((w.size() + 511) / 512 * 512, 0u);
        std::vector<uint32_t> rest;
        rest.reserve(size_t(kStates) * (3 * size_t(np) + 1) + 512);
        for (int s = 0; s < kStates; ++s)
        {
            Append(rest, 0.1f * float(s));
            for (int k = 0; k < np; ++k)
            {
                Append(rest, float(k % kSide));
                Append(rest, float(k / kSide));
                Append(rest, 0.01f * float(s));
            }
        }
        Append(rest, -999999.0f);
        rest.resize((rest.size() + 511) / 512 * 512, 0u);
        if (!WriteWords(base, w) || !WriteWords(base + "01", rest))
            std::abort();
        return base;
    }();
    return path;
}

void BM_RawRead(benchmark::State& state)
{
    const std::string& base = BasePath();
    for (auto _ : state)
    {
        if (!BenchPlainRead::ReadIntoOneBuffer(state, base) ||
            !BenchPlainRead::ReadIntoOneBuffer(state, base + "01"))
            break;
    }
}

// What a side read: nodes, states, and the last state's z of the last node.
struct Read
{
    long nodes = -1;
    int states = -1;
    double lastZ = 0.0;
};
bool Agree(const Read& a, const Read& b)
{
    return a.nodes == long(kSide) * kSide && a.nodes == b.nodes && a.states == kStates &&
           a.states == b.states && a.lastZ == b.lastZ;
}
Read g_ours, g_vtk;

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
        Read read;
        read.nodes = nodes.m_iNumNodes;
        read.states = 0;
        for (int s = 0; s < kStates; ++s)
        {
            XJFRResultRequest r;
            r.m_iStateID = s;
            XJFRDisplacementBlock d;
            if (!access.GetDisplacementData(r, &d))
                state.SkipWithError("positions failed");
            else if (d.m_pfVectors && d.m_iNumItems > 0)
            {
                ++read.states;
                read.lastZ = d.m_pfVectors[3 * size_t(d.m_iNumItems) - 1];
            }
            benchmark::DoNotOptimize(d.m_pfVectors);
        }
        g_ours = read;
    }
}

#ifdef CORVEX_BENCH_WITH_VTK
// The block with the most points: the one shell part of the family.
vtkDataSet* LargestPart(vtkMultiBlockDataSet* blocks)
{
    vtkDataSet* best = nullptr;
    if (!blocks)
        return best;
    for (unsigned i = 0; i < blocks->GetNumberOfBlocks(); ++i)
    {
        vtkDataSet* d = vtkDataSet::SafeDownCast(blocks->GetBlock(i));
        if (d && (!best || d->GetNumberOfPoints() > best->GetNumberOfPoints()))
            best = d;
    }
    return best;
}

void BM_VtkRead(benchmark::State& state)
{
    const std::string& base = BasePath();
    for (auto _ : state)
    {
        vtkNew<vtkLSDynaReader> reader;
        reader->SetFileName(base.c_str());
        reader->UpdateInformation();
        Read read;
        read.states = 0;
        for (int s = 0; s < kStates && s < int(reader->GetNumberOfTimeSteps()); ++s)
        {
            reader->SetTimeStep(vtkIdType(s));
            reader->Update();
            vtkDataSet* part = LargestPart(reader->GetOutput());
            if (!part || part->GetNumberOfPoints() == 0)
                break;
            ++read.states;
            read.nodes = long(part->GetNumberOfPoints());
            double x[3];
            part->GetPoint(part->GetNumberOfPoints() - 1, x);
            read.lastZ = float(x[2]);
        }
        g_vtk = read;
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
    using BenchD3plotRead::g_ours;
    std::printf("read by the access layer: %ld nodes, %d states, last z %.4f\n", g_ours.nodes, g_ours.states,
                g_ours.lastZ);
#ifdef CORVEX_BENCH_WITH_VTK
    using BenchD3plotRead::g_vtk;
    std::printf("read by VTK's reader:     %ld nodes, %d states, last z %.4f\n", g_vtk.nodes, g_vtk.states,
                g_vtk.lastZ);
    const std::optional<double> vtk = reporter.Ratio("BM_AccessRead/real_time", "BM_VtkRead/real_time");
    // A peer that read something else, or nothing, gives no ratio.
    if (vtk && BenchD3plotRead::Agree(g_ours, g_vtk))
        std::printf("access layer / VTK's LS-DYNA reader on the same family: %.2f\n", *vtk);
    else if (vtk)
        std::printf("access layer / VTK's LS-DYNA reader: no ratio, the two did not read the same\n");
#endif
    const std::string base = BenchD3plotRead::BasePath();
    std::remove(base.c_str());
    std::remove((base + "01").c_str());
    rmdir(base.substr(0, base.size() - 7).c_str());
    return 0;
}
