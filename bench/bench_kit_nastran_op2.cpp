// OUTPUT2 results read: a generated file of a 1000 x 1000 grid of
// four-node shells (1,002,001 grids) with one displacement subtable
// (OUGV1) and one centre-output shell stress subtable (OES1X, element type
// 33) of one subcase. Open plus reading "D.N:1:1" and "S.E:1:1" whole,
// against a plain read() of the same bytes in the same run.
#include "bench_op2_records.h"
#include "bench_plain_read.h"
#include "bench_ratio.h"
#include "vdm_datafun.h"
#include "vdm_naslib.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
const int kSide = 1000;
const int kGrids = (kSide + 1) * (kSide + 1);
const int kShells = kSide * kSide;

using BenchOp2::Out;

int word(float x)
{
    int w;
    std::memcpy(&w, &x, 4);
    return w;
}

std::vector<int> ident(int table, int etype, int len)
{
    std::vector<int> r(146, 0);
    r[0] = 11;
    r[1] = table;
    r[2] = etype;
    r[3] = 1;
    r[8] = 1;
    r[9] = len;
    for (int k = 50; k < 146; k++)
        r[(size_t)k] = 0x20202020;
    return r;
}

const std::string& op2Path()
{
    static const std::string path = []
    {
        std::string p = "/tmp/bench_nastran_op2_" + std::to_string((long)getpid()) + ".op2";
        Out o{std::fopen(p.c_str(), "wb")};
        std::vector<int> words;
        words.reserve((size_t)kGrids * 8);
        words.insert(words.end(), {4501, 45, 1});
        for (int j = 0; j <= kSide; j++)
            for (int i = 0; i <= kSide; i++)
            {
                int id = j * (kSide + 1) + i + 1;
                words.insert(words.end(),
                             {id, 0, word((float)i), word((float)j), word(0.0f), 0, 0, 0});
            }
        o.head("GEOM1   ");
        o.logical(words, 8000, -1);
        o.end();
        words.assign({2958, 51, 177});
        for (int j = 0; j < kSide; j++)
            for (int i = 0; i < kSide; i++)
            {
                int g = j * (kSide + 1) + i + 1;
                int e = j * kSide + i + 1;
                words.insert(words.end(), {e, 1, g, g + 1, g + kSide + 2, g + kSide + 1, 0, 0, 0,
                                           0, word(1), word(1), word(1), word(1)});
            }
        o.head("GEOM2   ");
        o.logical(words, 14 * 500, -1);
        o.end();
        o.head("OUGV1   ");
        o.logical(ident(1, 0, 8), 146, -1);
        words.clear();
        for (int g = 1; g <= kGrids; g++)
        {
            words.insert(words.end(), {10 * g + 1, 1});
            for (int c = 0; c < 6; c++)
                words.push_back(word(0.001f * (float)(g % 97) + (float)c));
        }
        o.logical(words, 8000, -2);
        o.end();
        o.head("OES1X   ");
        o.logical(ident(5, 33, 17), 146, -1);
        words.clear();
        for (int e = 1; e <= kShells; e++)
        {
            words.push_back(10 * e + 1);
            for (int k = 1; k < 17; k++)
                words.push_back(word((float)(e % 89) + 0.5f * (float)k));
        }
        o.logical(words, 8000, -2);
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

int find(vdm_DataFun* df, const char* want, int64_t* lrec)
{
    int n = 0;
    vdm_DataFunNumDataset(df, &n);
    for (int i = 0; i < n; i++)
    {
        char name[256];
        int nrow = 0, ncol = 0, type = 0;
        vdm_DataFunInqDataset(df, i, name, lrec, &nrow, &ncol, &type);
        if (std::strcmp(name, want) == 0)
            return i;
    }
    return -1;
}

void BM_OpenAndReadDS(benchmark::State& state)
{
    std::vector<float> values;
    const bool read = state.range(0) != 0;
    for (auto _ : state)
    {
        vdm_NASLib* lib = vdm_NASLibBegin();
        vdm_DataFun* df = vdm_DataFunBegin();
        vdm_NASLibDataFun(lib, df);
        vdm_DataFunOpen(df, 0, op2Path().c_str(), 10);
        bool ok = vdm_DataFunError(df) == 0;
        for (const char* name : {"D.N:1:1", "S.E:1:1"})
        {
            if (!read)
                break;
            int64_t lrec = 0;
            int idst = ok ? find(df, name, &lrec) : -1;
            if (idst < 0)
            {
                ok = false;
                break;
            }
            values.resize((size_t)lrec);
            vdm_DataFunReadDataset(df, idst, values.data());
            ok = ok && vdm_DataFunError(df) == 0 && values[6] != 0.0f;
        }
        if (!ok)
            state.SkipWithError("the generated file did not read");
        vdm_DataFunClose(df);
        vdm_DataFunEnd(df);
        vdm_NASLibEnd(lib);
    }
}
// the two reads alone, on a file opened once before the timing
void BM_ReadsOnly(benchmark::State& state)
{
    vdm_NASLib* lib = vdm_NASLibBegin();
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_NASLibDataFun(lib, df);
    vdm_DataFunOpen(df, 0, op2Path().c_str(), 10);
    int64_t ld = 0, ls = 0;
    int d = find(df, "D.N:1:1", &ld), s = find(df, "S.E:1:1", &ls);
    if (d < 0 || s < 0)
        state.SkipWithError("the generated file did not read");
    std::vector<float> values((size_t)std::max(ld, ls));
    for (auto _ : state)
    {
        vdm_DataFunReadDataset(df, d, values.data());
        vdm_DataFunReadDataset(df, s, values.data());
        benchmark::DoNotOptimize(values.data());
    }
    vdm_DataFunClose(df);
    vdm_DataFunEnd(df);
    vdm_NASLibEnd(lib);
}
} // namespace

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// 0: the open alone, 1: the open and the two reads
BENCHMARK(BM_ReadsOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_OpenAndReadDS)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    op2Path();
    BenchRatio::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double plain = reporter.Time("BM_PlainRead/iterations:3/real_time");
    const double open = reporter.Time("BM_OpenAndReadDS/0/iterations:3/real_time");
    const double ours = reporter.Time("BM_OpenAndReadDS/1/iterations:3/real_time");
    if (plain > 0.0)
    {
        std::printf("OUTPUT2 open and D and S read / plain read: %.2f\n", ours / plain);
        std::printf("  the open alone / plain read: %.2f\n", open / plain);
        const double reads = reporter.Time("BM_ReadsOnly/iterations:5/real_time");
        std::printf("  the two reads alone (file open) / plain read: %.2f\n", reads / plain);
    }
    std::remove(op2Path().c_str());
    return 0;
}
