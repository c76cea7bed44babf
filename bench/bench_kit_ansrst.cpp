// Opening a generated ANSYS results file of many nodes (CORVEX_BENCH_NODES,
// 1,000,000 by default; one 8-node solid per eight nodes) and reading its
// coordinates, displacements and element stress, against a plain read() of
// the same file in the same run. Prints the ratio.
#include "vdm_anslib.h"
#include "vdm_library.h"
#include "vut_err.h"

#include <benchmark/benchmark.h>
#include "bench_plain_read.h"
#include "bench_ratio.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
int nodeCount()
{
    const char* s = std::getenv("CORVEX_BENCH_NODES");
    int n = s ? std::atoi(s) : 1000000;
    return n > 0 ? n : 1000000;
}

// The record layout: length, flags, data, trailer; positions in words.
struct Writer
{
    FILE* f;
    int64_t at = 0;
    int64_t record(int flags, const void* data, int words)
    {
        int64_t start = at;
        int head[2] = {words, flags};
        int tail = 0;
        std::fwrite(head, 4, 2, f);
        std::fwrite(data, 4, (size_t)words, f);
        std::fwrite(&tail, 4, 1, f);
        at += words + 3;
        return start;
    }
};

const std::string& rstPath()
{
    static std::string path = []
    {
        const char* dir = std::getenv("TMPDIR");
        std::string p = std::string(dir && *dir ? dir : "/tmp") + "/bench_kit_ansrst" +
                        std::to_string(getpid()) + ".rst";
        const int n = nodeCount();
        const int kInt = (int)0x80000000u;
        Writer w{std::fopen(p.c_str(), "wb")};
        std::vector<int> head(100, 0);
        std::memcpy(&head[9], "19.2", 4);
        w.record(kInt, head.data(), 100);
        // the results header is written again at its place once the
        // positions are known
        const int ne = n / 8;
        std::vector<int> res(80, 0);
        res[0] = 12;
        res[2] = n;
        res[3] = 1;
        res[4] = 3;
        res[6] = ne;
        res[8] = 1;
        res[39] = 0x4000000; /* six stress values per result node */
        int64_t resAt = w.record(kInt, res.data(), 80);
        int dof[3] = {1, 2, 3};
        w.record(kInt, dof, 3);
        std::vector<int> nod((size_t)n);
        for (int i = 0; i < n; i++)
            nod[(size_t)i] = i + 1;
        res[14] = (int)w.record(kInt, nod.data(), n);
        std::vector<int> elm((size_t)ne);
        for (int e = 0; e < ne; e++)
            elm[(size_t)e] = e + 1;
        res[13] = (int)w.record(kInt, elm.data(), ne);
        int dsi[2] = {0, 0};
        res[10] = (int)w.record(kInt, dsi, 2);
        std::vector<int> geo(80, 0);
        geo[1] = 1;
        geo[3] = n;
        int64_t geoAt = w.record(kInt, geo.data(), 80);
        res[15] = (int)geoAt;
        // one element type, an 8-node solid; its table holds the record's
        // position relative to the table
        int etyTable[1] = {4};
        geo[20] = (int)w.record(kInt, etyTable, 1);
        std::vector<int> ety(200, 0);
        ety[0] = 1;
        ety[1] = 185;
        ety[60] = 8;
        ety[93] = 8;
        w.record(kInt, ety.data(), 200);
        // element records follow their position table
        std::vector<int> eidTable(2 * (size_t)ne);
        geo[28] = (int)w.record(kInt, eidTable.data(), 2 * ne);
        int64_t eidAt = geo[28];
        for (int e = 0; e < ne; e++)
        {
            int rec[18] = {0};
            rec[1] = 1;
            rec[8] = e + 1;
            for (int k = 0; k < 8; k++)
                rec[10 + k] = 8 * e + k + 1;
            eidTable[2 * (size_t)e] = (int)(w.record(kInt, rec, 18) - eidAt);
        }
        geo[26] = (int)w.at;
        for (int i = 0; i < n; i++)
        {
            double loc[7] = {(double)(i + 1), i * 0.5, i * 0.25, 1.0, 0, 0, 0};
            w.record(0, loc, 14);
        }
        int64_t set = w.at;
        dsi[0] = (int)set;
        std::vector<int> sol(200, 0);
        sol[4] = 1;
        sol[19] = 3;
        sol[15] = 1;
        sol[104] = 200 + 3 + 5;
        int64_t solAt = w.record(kInt, sol.data(), 200);
        double t = 1.0;
        w.record(0, &t, 2);
        std::vector<double> d(3 * (size_t)n);
        for (size_t i = 0; i < d.size(); i++)
            d[i] = 1e-3 * (double)(i % 97 + 1);
        w.record(0, d.data(), 6 * n);
        // element results: the index table, then per element its index
        // record and its stress record (positions relative to the index
        // record), 8 nodes x 6 values
        std::vector<int> eit(2 * (size_t)ne);
        int64_t eitAt = w.record(kInt, eit.data(), 2 * ne);
        sol[118] = (int)(eitAt - set);
        std::vector<double> s(48);
        for (int e = 0; e < ne; e++)
        {
            int index[25] = {0};
            index[2] = 28;
            int64_t at = w.record(kInt, index, 25);
            eit[2 * (size_t)e] = (int)(at - eitAt);
            for (int k = 0; k < 48; k++)
                s[(size_t)k] = e + 0.01 * k;
            w.record(0, s.data(), 96);
        }
        // positions into the records written before
        std::fseek(w.f, (long)(resAt + 2) * 4, SEEK_SET);
        std::fwrite(res.data(), 4, 80, w.f);
        std::fseek(w.f, (long)(res[10] + 2) * 4, SEEK_SET);
        std::fwrite(dsi, 4, 2, w.f);
        std::fseek(w.f, (long)(geoAt + 2) * 4, SEEK_SET);
        std::fwrite(geo.data(), 4, 80, w.f);
        std::fseek(w.f, (long)(eidAt + 2) * 4, SEEK_SET);
        std::fwrite(eidTable.data(), 4, eidTable.size(), w.f);
        std::fseek(w.f, (long)(solAt + 2) * 4, SEEK_SET);
        std::fwrite(sol.data(), 4, 200, w.f);
        std::fseek(w.f, (long)(eitAt + 2) * 4, SEEK_SET);
        std::fwrite(eit.data(), 4, eit.size(), w.f);
        std::fclose(w.f);
        return p;
    }();
    return path;
}

void BM_PlainReadResultsFile(benchmark::State& state)
{
    BenchPlainRead::ReadWhole(state, rstPath());
}

void BM_OpenAndReadNodes(benchmark::State& state)
{
    const int n = nodeCount();
    std::vector<float> x(3 * (size_t)n), d(6 * (size_t)n), s(6 * (size_t)(n / 8) * 8);
    for (auto _ : state)
    {
        vdm_ANSLib* lib = vdm_ANSLibBegin();
        vdm_ANSLibOpen(lib, 0, rstPath().c_str(), VDM_ANSLIB_TYPE);
        int idx[3] = {-1, -1, -1}, found = 0, all = 0;
        const char* names[3] = {"X.N", "D.N:1:1", "S.EL:1:1"};
        for (int k = 0; k < 3; k++)
        {
            vdm_LibrarySearchDataset(lib->frame.library, names[k], 1, &idx[k], &found);
            all += found;
        }
        if (vdm_ANSLibError(lib) != 0 || all != 3)
            state.SkipWithError("the generated file did not open");
        else
        {
            vdm_ANSLibReadDataset(lib, idx[0], x.data());
            vdm_ANSLibReadDataset(lib, idx[1], d.data());
            vdm_ANSLibReadDataset(lib, idx[2], s.data());
            /* the last element's last value tells the stress was read */
            if (s.back() != (float)((double)(n / 8 - 1) + 0.47))
                state.SkipWithError("element stress not read");
        }
        vdm_ANSLibEnd(lib);
        benchmark::DoNotOptimize(d[d.size() - 6]);
    }
}
} // namespace

BENCHMARK(BM_PlainReadResultsFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OpenAndReadNodes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // the file is written before any timing starts
    rstPath();
    BenchRatio::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double plain = reporter.Time("BM_PlainReadResultsFile/iterations:3/real_time");
    const double ans = reporter.Time("BM_OpenAndReadNodes/iterations:3/real_time");
    if (plain > 0.0)
        std::printf("results open and read / plain read: %.2f\n", ans / plain);
    std::remove(rstPath().c_str());
    return 0;
}
