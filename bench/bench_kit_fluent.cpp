// Opening a binary Fluent case of a million hexahedra (100 x 100 x 100
// cells, faces and nodes in binary sections, one pressure section) and
// reading the pressure, against a plain read() of the same file (target:
// within 3x).
#include "bench_ratio.h"

#include "vdm_dataset.h"
#include "vdm_fluentlib.h"
#include "vdm_library.h"
#include "vis_shape.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
const int N = 100;

void bytes(std::string& b, const void* p, size_t n)
{
    b.append((const char*)p, n);
}

std::string hex(long v)
{
    char t[32];
    snprintf(t, sizeof t, "%lx", v);
    return t;
}

const std::string& filePath()
{
    static std::string path;
    if (!path.empty())
        return path;
    path = "/tmp/bench_kit_fluent_" + std::to_string((long)getpid()) + ".cas";
    const int M = N + 1;
    auto node = [&](int i, int j, int k) { return 1 + i + M * (j + M * k); };
    auto cell = [&](int i, int j, int k) { return 1 + i + N * (j + N * k); };
    long ncell = (long)N * N * N, nnode = (long)M * M * M;
    /* interior faces in x, y and z, then the boundary; each listed for its
       lower cell c0 as the reader takes it */
    std::vector<int32_t> ints;
    long nface = 0;
    auto face = [&](int a, int b, int c, int d, int c0, int c1)
    {
        int32_t v[6] = {a, b, c, d, c0, c1};
        ints.insert(ints.end(), v, v + 6);
        nface++;
    };
    for (int k = 0; k < N; k++)
        for (int j = 0; j < N; j++)
            for (int i = 0; i < N; i++)
            {
                int c = cell(i, j, k);
                /* the faces at the high side of the cell, seen from it */
                int hx = i + 1 < N ? cell(i + 1, j, k) : 0;
                int hy = j + 1 < N ? cell(i, j + 1, k) : 0;
                int hz = k + 1 < N ? cell(i, j, k + 1) : 0;
                face(node(i + 1, j, k), node(i + 1, j + 1, k), node(i + 1, j + 1, k + 1),
                     node(i + 1, j, k + 1), c, hx);
                face(node(i, j + 1, k), node(i, j + 1, k + 1), node(i + 1, j + 1, k + 1),
                     node(i + 1, j + 1, k), c, hy);
                face(node(i, j, k + 1), node(i + 1, j, k + 1), node(i + 1, j + 1, k + 1),
                     node(i, j + 1, k + 1), c, hz);
                if (i == 0)
                    face(node(0, j, k), node(0, j, k + 1), node(0, j + 1, k + 1),
                         node(0, j + 1, k), c, 0);
                if (j == 0)
                    face(node(i, 0, k), node(i + 1, 0, k), node(i + 1, 0, k + 1),
                         node(i, 0, k + 1), c, 0);
                if (k == 0)
                    face(node(i, j, 0), node(i, j + 1, 0), node(i + 1, j + 1, 0),
                         node(i + 1, j, 0), c, 0);
            }
    std::string b = "(0 \"fluent bench\")\n(2 3)\n";
    b += "(10 (0 1 " + hex(nnode) + " 0 3))\n(12 (0 1 " + hex(ncell) + " 0))\n";
    b += "(13 (0 1 " + hex(nface) + " 0))\n(12 (2 1 " + hex(ncell) + " 1 4))\n";
    b += "(2013 (3 1 " + hex(nface) + " 3 4)\n(";
    bytes(b, ints.data(), ints.size() * 4);
    b += ")\nEnd of Binary Section   2013)\n";
    b += "(3010 (1 1 " + hex(nnode) + " 1 3)\n(";
    std::vector<double> xyz;
    xyz.reserve((size_t)nnode * 3);
    for (int k = 0; k < M; k++)
        for (int j = 0; j < M; j++)
            for (int i = 0; i < M; i++)
            {
                xyz.push_back(i);
                xyz.push_back(j);
                xyz.push_back(k);
            }
    bytes(b, xyz.data(), xyz.size() * 8);
    b += ")\nEnd of Binary Section   3010)\n";
    b += "(3300 (1 2 1 0 0 1 " + std::to_string(ncell) + ")\n(";
    std::vector<double> p((size_t)ncell);
    for (long c = 0; c < ncell; c++)
        p[(size_t)c] = (double)c;
    bytes(b, p.data(), p.size() * 8);
    b += ")\nEnd of Binary Section   3300)\n";
    FILE* f = fopen(path.c_str(), "wb");
    if (f)
    {
        fwrite(b.data(), 1, b.size(), f);
        fclose(f);
    }
    return path;
}

struct OpenFile
{
    vdm_FLUENTLib* lib = vdm_FLUENTLibBegin();
    int idst = -1;
    explicit OpenFile(const std::string& path)
    {
        vdm_FLUENTLibOpen(lib, 0, path.c_str(), VDM_FLUENT_LIBTYPE);
        if (vdm_FLUENTLibError(lib))
            return;
        for (int i = 0; i < lib->frame.numdataset; i++)
        {
            char name[256];
            int64_t lrec;
            int nrow, ncol, type;
            vdm_LibraryInqDataset(lib->frame.library, i, name, &lrec, &nrow, &ncol, &type);
            if (strcmp(name, "PRES.E:1") == 0)
                idst = i;
        }
    }
    ~OpenFile() { vdm_FLUENTLibEnd(lib); }
};

void BM_FluentOpenAndReadField(benchmark::State& state)
{
    const std::string& path = filePath();
    std::vector<float> p((size_t)N * N * N);
    for (auto _ : state)
    {
        OpenFile f(path);
        if (f.idst < 0)
        {
            state.SkipWithError("open failed or no PRES.E:1");
            break;
        }
        vdm_FLUENTLibReadDataset(f.lib, f.idst, p.data());
        benchmark::DoNotOptimize(p.data());
    }
}

void BM_RawReadOfTheSameBytes(benchmark::State& state)
{
    const std::string& path = filePath();
    std::vector<char> buf((size_t)160 * N * N * N);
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

BENCHMARK(BM_FluentOpenAndReadField)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawReadOfTheSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatio::RatioReporter reporter({BenchRatio::FunctionName, BenchRatio::RealTime});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    BenchRatio::PrintRatio("Fluent open + one field / raw read of the file",
                           reporter.Time("BM_FluentOpenAndReadField"),
                           reporter.Time("BM_RawReadOfTheSameBytes"));
    std::remove(filePath().c_str());
    benchmark::Shutdown();
    return 0;
}
