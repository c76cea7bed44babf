// Reading a Radioss animation file of a million nodes: the parser opens the
// family, reads the coordinates, the elements and one nodal vector, against
// read() of the same file's bytes into memory in the same run. The file is
// written once per run by the test-side writer.
#include "XJRadiossParser.h"

#include "../tests/readers/RadiossAnimWriter.h"
#include "bench_plain_read.h"
#include "bench_ratio.h"

#include "XJOError.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace BenchRadiossRead
{
using namespace radioss_anim_writer;

const int kSide = 1000; // nodes per side of the grid: 1M nodes

// The lambda initialises a function-local static, so the first call writes the file and later
// calls only return its name. Google Benchmark may enter a benchmark function several times while
// it settles the iteration count, and none of those entries writes the file again.
const std::string& FilePath()
{
    static const std::string path = []
    {
        const char* dir = std::getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp; the process id keeps simultaneous runs from
        // sharing a file.
        const std::string name = std::string(dir && *dir ? dir : "/tmp") + "/bench_radioss_" +
                                 std::to_string(long(getpid())) + "A001";
        AnimSpec spec;
        spec.numbering = true;
        spec.xyz.reserve(size_t(3) * kSide * kSide);
        for (int j = 0; j < kSide; ++j)
            for (int i = 0; i < kSide; ++i)
                spec.xyz.insert(spec.xyz.end(), {float(i), float(j), 0.0f});
        spec.facets.reserve(size_t(4) * (kSide - 1) * (kSide - 1));
        for (int j = 0; j + 1 < kSide; ++j)
            for (int i = 0; i + 1 < kSide; ++i)
            {
                // Zero-based index of the cell's first corner; the four corners follow the cell's
                // outline. For i = 2, j = 1 they are 1002, 1003, 2003, 2002.
                const int a = j * kSide + i;
                spec.facets.insert(spec.facets.end(), {a, a + 1, a + 1 + kSide, a + kSide});
            }
        // With four entries per facet, 999 x 999 cells give 3,992,004 entries, so the two values
        // are 499000 and 998001, the second being the facet count.
        spec.parts = {int(spec.facets.size() / 8), int(spec.facets.size() / 4)};
        // Ids start at 1 while the facets refer to nodes by index from 0.
        for (int k = 0; k < kSide * kSide; ++k)
            spec.nodeIds.push_back(k + 1);
        for (size_t k = 0; k < spec.facets.size() / 4; ++k)
            spec.facetIds.push_back(int(k) + 1);
        spec.vectors = {{"Velocity", std::vector<float>(size_t(3) * kSide * kSide, 1.0f)}};
        if (!WriteFile(name, Build(spec)))
            std::abort();
        return name;
    }();
    return path;
}

void BM_RawRead(benchmark::State& state)
{
    // Fetched before the loop so that writing the file is not timed.
    const std::string& path = FilePath();
    for (auto _ : state)
    {
        // The whole file into one buffer of its size: the floor of any read.
        if (!BenchPlainRead::ReadIntoOneBuffer(state, path))
            break;
    }
}

void BM_ParserRead(benchmark::State& state)
{
    const std::string& path = FilePath();
    for (auto _ : state)
    {
        // A new parser per iteration, so opening and destruction are part of the measured time.
        XJRadiossParser parser;
        if (!parser.Open(path.c_str()))
            state.SkipWithError("open failed");
        // GetElements fills plain pointers, so the buffers are sized from the parser's own counts
        // first.
        const size_t m = size_t(parser.GetNumElements(0));
        std::vector<int> conn(size_t(parser.GetConnectivitySize(0)));
        std::vector<int> ids(m), parts(m), starts(m), types(m);
        const float* xyz = parser.GetNodeCoordinates(0);
        const bool elements = parser.GetElements(0, conn.data(), ids.data(), parts.data(),
                                                 starts.data(), types.data());
        XJFRList<XJFRResultInfo> list;
        parser.ReadResultInfos(list, 0);
        std::unique_ptr<float[]> vector = parser.GetVector(0, 0);
        if (!xyz || !elements || !vector)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(vector.get());
    }
}

// UseRealTime compares wall time, which includes waiting for the disk, and appends the
// "/real_time" that main() needs in its lookup names.
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParserRead)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace BenchRadiossRead

int main(int argc, char** argv)
{
    XJSetErrorLogEnabled(false);
    benchmark::Initialize(&argc, argv);
    BenchRatio::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::optional<double> ratio =
        reporter.Ratio("BM_ParserRead/real_time", "BM_RawRead/real_time");
    // Empty when either benchmark did not run, for example under a filter; no ratio is printed
    // then.
    if (ratio)
        std::printf("parser (geometry and one nodal vector) / read() of the file: %.2f\n", *ratio);
    std::remove(BenchRadiossRead::FilePath().c_str());
    return 0;
}
