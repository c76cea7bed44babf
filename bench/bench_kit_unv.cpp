// Opening a generated universal file of a cube of 1M nodes by default
// (CORVEX_BENCH_SIDE nodes per edge sets it): nodes (2411), one layer of
// hexahedra (2412) and one nodal temperature (2414), which is then read.
// The baseline is std::from_chars over every number of the same text in
// the same run. Prints the ratio.
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vdm_sdrclib.h"
#include "vut_err.h"

#include <benchmark/benchmark.h>
#include "bench_ratio.h"
#include "bench_text_numbers.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using BenchTextNumbers::Side;

// Used for the node records and the element records alike, so both follow one numbering.
int node(int i, int j, int k)
{
    return BenchTextNumbers::CubeNode(i, j, k);
}

void writeUnv(const std::string& file)
{
    const int n = Side();
    FILE* f = std::fopen(file.c_str(), "w");
    // A line with -1 opens or closes a block, and the block's number follows the opening one.
    // Hence the pairs of -1 lines further down.
    std::fprintf(f, "    -1\n  2411\n");
    // Two lines per node: four integers in fields 10 wide, then the coordinates in fields 25 wide.
    // The fields have no separators of their own, so the widths matter.
    for (int k = 0; k < n; k++)
        for (int j = 0; j < n; j++)
            for (int i = 0; i < n; i++)
                std::fprintf(f, "%10d%10d%10d%10d\n%25.16E%25.16E%25.16E\n", node(i, j, k), 1, 1,
                             11, i * 0.1, j * 0.1, k * 0.1);
    std::fprintf(f, "    -1\n    -1\n  2412\n");
    // The last number of an element's first line, 8, is the count of node ids on its second line.
    // The layer has (n - 1)^2 elements, each listing its lower face and then the upper one.
    int e = 1;
    for (int j = 0; j + 1 < n; j++)
        for (int i = 0; i + 1 < n; i++)
            std::fprintf(f, "%10d%10d%10d%10d%10d%10d\n%10d%10d%10d%10d%10d%10d%10d%10d\n", e++,
                         115, 1, 1, 7, 8, node(i, j, 0), node(i + 1, j, 0), node(i + 1, j + 1, 0),
                         node(i, j + 1, 0), node(i, j, 1), node(i + 1, j, 1), node(i + 1, j + 1, 1),
                         node(i, j + 1, 1));
    std::fprintf(f, "    -1\n    -1\n  2414\n%10d\nTEMPERATURE\n%10d\n", 1, 1);
    std::fprintf(f, "NONE\nNONE\nNONE\nNONE\nNONE\n");
    std::fprintf(f, "%10d%10d%10d%10d%10d%10d\n", 1, 1, 1, 5, 2, 1);
    std::fprintf(f, "%10d%10d%10d%10d%10d%10d%10d%10d\n%10d%10d\n", 1, 0, 1, 0, 0, 0, 0, 0, 0, 0);
    for (int r = 0; r < 2; r++)
        std::fprintf(f, "%13.5E%13.5E%13.5E%13.5E%13.5E%13.5E\n", 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    // The value is 20 plus the last two digits of the id: node 1 gets 21, node 99 gets 119 and
    // node 100 gets 20 again. These whole numbers survive the five decimals of the format
    // unchanged, which the exact comparison in BM_OpenUnv relies on.
    for (int id = 1; id <= n * n * n; id++)
        std::fprintf(f, "%10d\n%13.5E\n", id, 20.0 + id % 100);
    std::fprintf(f, "    -1\n");
    std::fclose(f);
}

const std::string& unvPath()
{
    // The file is written during the first call only, by whichever function asks first.
    static const std::string p = []
    {
        std::string f = "/tmp/bench_kit_unv_" + std::to_string((long)getpid()) + ".unv";
        writeUnv(f);
        return f;
    }();
    return p;
}

void BM_UnvFromChars(benchmark::State& state)
{
    BenchTextNumbers::FromChars(state, unvPath());
}

void Quiet(const char*, int, const char*) {}

void BM_OpenUnv(benchmark::State& state)
{
    vut_setErrorHandler(Quiet);
    // Widened before multiplying, so that a large edge count does not overflow int.
    const int64_t nn = (int64_t)Side() * Side() * Side();
    for (auto _ : state)
    {
        vdm_SDRCLib* lib = vdm_SDRCLibBegin();
        vdm_SDRCLibOpen(lib, 0, unvPath().c_str(), VDM_SDRCLIB_TYPE);
        int idx = -1, n = 0;
        vdm_LibrarySearchDataset(lib->frame.library, "TEMP.N:1:1", 1, &idx, &n);
        // Both must hold: the temperature was found, and the library counted every node of the
        // cube.
        if (n < 1 || lib->frame.numnp != nn)
            state.SkipWithError("universal file not read whole");
        else
        {
            std::vector<float> v((size_t)nn);
            vdm_SDRCLibReadDataset(lib, idx, v.data());
            // Checks the value of the last node, which shows that the read reached the end of the
            // list. For a million nodes it is 20 + 0 = 20. Whole numbers this small are exact in
            // float, so no tolerance is needed.
            if (v[(size_t)nn - 1] != 20.0f + (float)(nn % 100))
                state.SkipWithError("result not read");
        }
        // Reached on the failing paths as well, so every library begun is also ended.
        vdm_SDRCLibEnd(lib);
    }
}
} // namespace

// The baseline stays first: it gets the file written before its own timing, while BM_OpenUnv asks
// for the path inside the timed loop.
BENCHMARK(BM_UnvFromChars)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_OpenUnv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatio::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The name includes the fixed iteration count and the real_time suffix from the registration
    // above, and must change with them.
    const double b = reporter.Time("BM_UnvFromChars/iterations:2/real_time");
    const double o = reporter.Time("BM_OpenUnv/iterations:2/real_time");
    if (b > 0.0)
        std::printf("universal file open + one result / from_chars over the same numbers: %.2f\n",
                    o / b);
    // Done last, since both benchmarks read the file.
    std::remove(unvPath().c_str());
    return 0;
}
