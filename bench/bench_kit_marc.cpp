// Opening a generated MARC post file in the binary stream form (1,000,000
// nodes by default, CORVEX_BENCH_NODES; one 8-node hexahedron per eight
// nodes; ten increments of nodal displacements) and reading one nodal
// dataset, against a plain read() of the same file in the same run. Prints
// the ratio.
#include "vdm_library.h"
#include "vdm_marclib.h"
#include "vis_connect.h"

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
// A synthetic post file is written once as a stream of 4-byte words, and the benchmarks then read
// that same file. One reads it plainly, one opens it through the library and fetches the last
// increment's displacements, and one opens it and asks for the mesh. The library benchmarks check
// their results against the formula and node count used for writing, so generator and checks must
// change together. The main function prints the ratios and removes the file.
const int kIncrements = 10;

// Text that is not a number, zero and negative values give the default. The rest is rounded down
// to a multiple of 8, but not below 8: 1001 gives 1000 and 5 gives 8. The writer and the checks
// both call this, so the variable must not change during a run.
int nodeCount()
{
    const char* s = std::getenv("CORVEX_BENCH_NODES");
    int n = s ? std::atoi(s) : 1000000;
    n = n > 0 ? n : 1000000;
    return n / 8 * 8 > 0 ? n / 8 * 8 : 8;
}

// Collects words and writes them out in blocks of 65536. What is left in the buffer reaches the
// file only through a last flush before the file is closed.
struct Words
{
    FILE* f;
    std::vector<int> buf;
    void put(int w)
    {
        buf.push_back(w);
        if (buf.size() >= 1 << 16)
            flush();
    }
    void putf(float x)
    {
        int w;
        // Copies the bit pattern, so the float is stored unchanged and not converted to an
        // integer.
        std::memcpy(&w, &x, 4);
        put(w);
    }
    void flush()
    {
        std::fwrite(buf.data(), 4, buf.size(), f);
        buf.clear();
    }
    // Each character takes a whole word, so 70 characters fill 280 bytes. Short text is padded
    // with blanks and long text is cut at n.
    void text(const std::string& s, size_t n)
    {
        for (size_t k = 0; k < n; k++)
            put(k < s.size() ? (unsigned char)s[k] : ' ');
    }
    void header(int id)
    {
        char h[16];
        std::snprintf(h, sizeof h, "=beg=%5d  ", id);
        text(std::string(h) + "block)", 70);
    }
};

const std::string& postPath()
{
    // The static initialiser writes the file on the first call only; later calls just return the
    // path.
    static std::string path = []
    {
        const char* dir = std::getenv("TMPDIR");
        std::string p = std::string(dir && *dir ? dir : "/tmp") + "/bench_kit_marc.t16";
        const int n = nodeCount(), ne = n / 8;
        Words w{std::fopen(p.c_str(), "wb"), {}};
        w.header(50100);
        w.text("Bench job", 70);
        w.header(50200);
        int h[30] = {0};
        h[1] = n;
        h[2] = ne;
        h[4] = 8;
        h[8] = 3;
        h[9] = 8;
        h[13] = 9;
        for (int v : h)
            w.put(v);
        w.header(50700);
        for (int e = 0; e < ne; e++)
        {
            w.put(e + 1);
            w.put(7);
            w.put(8);
            // Elements share no nodes: element index 1 uses nodes 9 to 16. That is why there are n
            // / 8 elements.
            for (int k = 0; k < 8; k++)
                w.put(8 * e + k + 1);
        }
        w.header(50800);
        for (int i = 0; i < n; i++)
        {
            w.put(i + 1);
            // Index 5 lands at (1, 0, 1). Eight successive nodes span two levels of the third
            // coordinate, so the elements are stacked along it.
            w.putf((float)(i % 2));
            w.putf((float)((i / 2) % 2));
            w.putf((float)(i / 4));
        }
        for (int inc = 1; inc <= kIncrements; inc++)
        {
            w.header(51701);
            int ih[12] = {0, inc - 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0};
            for (int v : ih)
                w.put(v);
            w.header(51800);
            for (int k = 0; k < 6; k++)
                w.putf(k == 0 ? (float)inc : 0.0f);
            w.header(52400);
            w.put(1);
            w.put(0);
            w.text("Displacement", 48);
            int qh[12] = {1, 0, 0, 3, 0, 0, -1, 0, 0, 0, 0, 0};
            for (int v : qh)
                w.put(v);
            for (int i = 0; i < n; i++)
                for (int j = 0; j < 3; j++)
                    w.putf((float)(inc * 10 + j) + (float)i * 1e-6f);
        }
        // Writes the tail that has not filled a block.
        w.flush();
        std::fclose(w.f);
        return p;
    }();
    return path;
}

void BM_PlainReadPostFile(benchmark::State& state)
{
    BenchPlainRead::ReadWhole(state, postPath());
}

void BM_OpenAndReadDisplacements(benchmark::State& state)
{
    const int n = nodeCount();
    // Room for six floats per node, though the file stores three; the check below steps by six as
    // well.
    std::vector<float> d(6 * (size_t)n);
    for (auto _ : state)
    {
        vdm_MarcLib* lib = vdm_MarcLibBegin();
        vdm_MarcLibOpen(lib, 0, postPath().c_str(), VDM_MARCLIB_TYPE);
        int idx = -1, found = 0;
        vdm_LibrarySearchDataset(lib->frame.library, "D.N:10:1", 1, &idx, &found);
        if (vdm_MarcLibError(lib) != 0 || found != 1)
            state.SkipWithError("the generated file did not open");
        else
        {
            vdm_MarcLibReadDataset(lib, idx, d.data());
            // Tests the third component of the last node. Exact comparison works because the
            // writer used the same float arithmetic.
            if (d[6 * ((size_t)n - 1) + 2] != 102.0f + (float)(n - 1) * 1e-6f)
                state.SkipWithError("displacements not read");
        }
        vdm_MarcLibEnd(lib);
        benchmark::DoNotOptimize(d[0]);
    }
}
/* Open with the kit mesh, which Open leaves to its first use, built */
void BM_OpenAndBuildMesh(benchmark::State& state)
{
    for (auto _ : state)
    {
        vdm_MarcLib* lib = vdm_MarcLibBegin();
        vdm_MarcLibOpen(lib, 0, postPath().c_str(), VDM_MARCLIB_TYPE);
        vis_Connect* c = NULL;
        vdm_MarcLibGetConnect(lib, &c);
        // Left at 0 if no mesh comes back, which the node count test then rejects, as nodeCount is
        // at least 8.
        int nn = 0, ne = 0;
        if (c)
            vis_ConnectInq(c, &nn, &ne);
        if (vdm_MarcLibError(lib) != 0 || nn != nodeCount())
            state.SkipWithError("the generated file did not open");
        // Runs after a failure too, since SkipWithError does not leave the function.
        vdm_MarcLibEnd(lib);
        benchmark::DoNotOptimize(ne);
    }
}
} // namespace

BENCHMARK(BM_PlainReadPostFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OpenAndReadDisplacements)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OpenAndBuildMesh)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // the file is written before any timing starts
    postPath();
    BenchRatio::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Iterations(3) and UseRealTime both add to the benchmark's name, so a new iteration count has
    // to be repeated in these strings.
    const double plain = reporter.Time("BM_PlainReadPostFile/iterations:3/real_time");
    const double marc = reporter.Time("BM_OpenAndReadDisplacements/iterations:3/real_time");
    const double mesh = reporter.Time("BM_OpenAndBuildMesh/iterations:3/real_time");
    if (plain > 0.0)
    {
        std::printf("post file open and read / plain read: %.2f\n", marc / plain);
        std::printf("post file open and kit mesh built / plain read: %.2f\n", mesh / plain);
    }
    std::remove(postPath().c_str());
    return 0;
}
