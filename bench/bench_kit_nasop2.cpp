// OUTPUT2 open: a generated file of 300,000 grids (GEOM1), 290,000
// four-node shells on them (GEOM2) and a 4,000,000 word result block that
// the open only passes over, against a plain read of the same bytes.
#include "bench_op2_records.h"
#include "bench_plain_read.h"
#include "bench_ratio.h"
#include "vdm_naslib.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Shell e names grids e + 1 to e + 4, the last of them 290,003, so kGrids must stay at least
// kShells + 3 or shells would name grids the file lacks.
const int kGrids = 300000;
const int kShells = 290000;

using BenchOp2::Out;

const std::string& op2Path()
{
    // The initializer runs at the first call and writes the whole file; later calls just return
    // the path.
    static const std::string path = []
    {
        std::string p = "/tmp/bench_kit_nasop2_" + std::to_string((long)getpid()) + ".op2";
        Out o{std::fopen(p.c_str(), "wb")}; // no label: the first block at once
        o.head("GEOM1   ");
        o.key(1);
        o.rec({0});
        o.key(3);
        o.rec({4501, 45, 1});
        // grids in physical records of 8000 words
        std::vector<int> words;
        // At eight words a grid, a record is full at exactly 8000 words, or 1000 grids, and 300
        // records hold them all. The test on the last grid writes out a shorter rest if kGrids is
        // no multiple of 1000.
        for (int g = 0; g < kGrids; g++)
        {
            float x[3] = {(float)g, 0.5f * (float)g, 1.0f};
            int w[8] = {g + 1, 0, 0, 0, 0, 0, 0, 0};
            // The three floats go in as raw bits, into words 2 to 4.
            std::memcpy(&w[2], x, 12);
            words.insert(words.end(), w, w + 8);
            if (words.size() == 8000 || g == kGrids - 1)
            {
                o.key((int)words.size());
                o.rec(words);
                words.clear();
            }
        }
        o.key(-1);
        o.end();
        o.head("GEOM2   ");
        o.key(1);
        o.rec({0});
        o.key(3);
        o.rec({2958, 51, 177});
        for (int e = 0; e < kShells; e++)
        {
            int w[14] = {e + 1, 1, e + 1, e + 2, e + 3, e + 4, 0, 0, 0, 0, 0, 0, 0, 0};
            words.insert(words.end(), w, w + 14);
            // 7000 words are 500 whole shells. The limit must stay a multiple of 14, or the
            // equality is not met before the last shell.
            if (words.size() == 14 * 500 || e == kShells - 1)
            {
                o.key((int)words.size());
                o.rec(words);
                words.clear();
            }
        }
        o.key(-1);
        o.end();
        o.head("OUGV1   ");
        std::vector<int> block(100000, 7);
        for (int r = 0; r < 40; r++)
        {
            o.key(1);
            o.rec({0});
            o.key((int)block.size());
            o.rec(block);
            o.key(-1);
        }
        o.end();
        std::fclose(o.f);
        return p;
    }();
    return path;
}

void BM_PlainRead(benchmark::State& state)
{
    BenchPlainRead::ReadWhole(state, op2Path());
}

void BM_Open(benchmark::State& state)
{
    for (auto _ : state)
    {
        vdm_NASLib* lib = vdm_NASLibBegin();
        vdm_NASLibOpen(lib, op2Path().c_str());
        // The three blocks are the two geometry tables and the result table.
        if (vdm_NASLibError(lib) != 0 || vdm_NASLibNumBlocks(lib) != 3)
            state.SkipWithError("the generated file did not open");
        vdm_NASLibEnd(lib);
    }
}
} // namespace

// The time mode and iteration count become part of the reported name that main looks up, so a
// change here needs the same change there.
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Writes the file now, so that its cost stays out of the first benchmark's time.
    op2Path();
    BenchRatio::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double plain = reporter.Time("BM_PlainRead/iterations:3/real_time");
    const double ours = reporter.Time("BM_Open/iterations:3/real_time");
    if (plain > 0.0)
        std::printf(
            "OUTPUT2 open (grids and shells to mesh, results passed over) / plain read: %.2f\n",
            ours / plain);
    std::remove(op2Path().c_str());
    return 0;
}
