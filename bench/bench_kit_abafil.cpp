// Opening a generated binary ABAQUS results file of many nodes
// (CORVEX_BENCH_NODES, 1,000,000 by default; one C3D8 per eight nodes, one
// increment with stress at one integration point per element and the
// displacement of every node) and reading D.N and S.E, against a plain
// read() of the same file in the same run. Prints the ratio.
#include "vdm_abalib.h"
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
// atoi yields 0 for text that doesn't start with a number, so junk, zero, negative and unset
// values all end up at 1,000,000.
int nodeCount()
{
    const char* s = std::getenv("CORVEX_BENCH_NODES");
    int n = s ? std::atoi(s) : 1000000;
    return n > 0 ? n : 1000000;
}

// records into blocks of 512 words between their length words
struct Writer
{
    // Open binary stream that flush() writes to; Writer never closes it, so filPath() does.
    FILE* f;
    // Words waiting for the next block. It holds fewer than 512 between calls, because word()
    // flushes as soon as the count gets there.
    std::vector<uint64_t> block;
    void word(uint64_t w)
    {
        block.push_back(w);
        if (block.size() == 512)
            flush();
    }
    // Writes one block as a 4-byte length, 4096 bytes of data and the same length again, 4104
    // bytes in all. A partly filled block is padded with zero words, so calling this in the middle
    // of a record would put padding inside it; an empty block writes nothing.
    void flush()
    {
        if (block.empty())
            return;
        block.resize(512, 0);
        int L = 4096;
        std::fwrite(&L, 4, 1, f);
        std::fwrite(block.data(), 8, 512, f);
        std::fwrite(&L, 4, 1, f);
        block.clear();
    }
    static uint64_t I(int v)
    {
        // The int fills only the first four bytes in memory; starting from zero keeps the other
        // four defined.
        uint64_t w = 0;
        std::memcpy(&w, &v, 4);
        return w;
    }
    static uint64_t D(double v)
    {
        uint64_t w;
        std::memcpy(&w, &v, 8);
        return w;
    }
    // Text is left-justified and blank-padded without a terminator, so "C3D8" becomes four letters
    // and four blanks, and "" becomes eight blanks. The text must not exceed 8 characters, or the
    // copy overruns c.
    static uint64_t A(const char* t)
    {
        char c[8];
        std::memset(c, ' ', 8);
        std::memcpy(c, t, std::strlen(t));
        uint64_t w;
        std::memcpy(&w, c, 8);
        return w;
    }
    // The leading length word counts itself and the key as well as the data: four data words give
    // a length of 6, and an empty list gives 2. Records go through word(), so one may start in one
    // block and finish in the next.
    void record(int key, std::initializer_list<uint64_t> data)
    {
        word(I((int)data.size() + 2));
        word(I(key));
        for (uint64_t w : data)
            word(w);
    }
};

// The static initializer writes the file on the first call and later calls just return the path.
// The process id in the name keeps concurrent runs apart.
const std::string& filPath()
{
    static std::string path = []
    {
        const char* dir = std::getenv("TMPDIR");
        std::string p = std::string(dir && *dir ? dir : "/tmp") + "/bench_kit_abafil" +
                        std::to_string(getpid()) + ".fil";
        // Rounded down to whole elements, since each one owns eight nodes: 1,000,000 nodes give
        // 125,000 elements, while 1,005 would give 1,000 nodes and 125 elements.
        const int n = nodeCount() / 8 * 8;
        const int ne = n / 8;
        Writer w{std::fopen(p.c_str(), "wb"), {}};
        using W = Writer;
        w.record(1921, {W::A("6.23-1"), W::A("01-Jan-2"), W::A("026"), W::A("12:00:00"), W::I(ne),
                        W::I(n)});
        for (int e = 0; e < ne; e++)
        {
            int b = 8 * e;
            // The third and fourth nodes of each face are swapped, so the first element lists 1,
            // 2, 4, 3, 5, 6, 8, 7. No node is shared between elements.
            w.record(1900, {W::I(e + 1), W::A("C3D8"), W::I(b + 1), W::I(b + 2), W::I(b + 4),
                            W::I(b + 3), W::I(b + 5), W::I(b + 6), W::I(b + 8), W::I(b + 7)});
        }
        for (int i = 0; i < n; i++)
            w.record(1901, {W::I(i + 1), W::D(i * 0.5), W::D(i * 0.25), W::D(1.0)});
        w.record(1902, {W::I(1), W::I(2), W::I(3)});
        w.record(1922, {W::A("bench"), W::A(""), W::A(""), W::A(""), W::A(""), W::A(""),
                        W::A(""), W::A(""), W::A(""), W::A("")});
        w.record(2001, {});
        w.record(2000, {W::D(1), W::D(1), W::D(0), W::D(1), W::I(1), W::I(1), W::I(1), W::I(0),
                        W::I(0), W::D(0), W::I(0), W::A(""), W::A(""), W::A(""), W::A(""),
                        W::A(""), W::A(""), W::A(""), W::A(""), W::A(""), W::A("")});
        // The 1911 record switches the kind of output that follows: 0 comes before the element
        // records, 1 before the nodal ones.
        w.record(1911, {W::I(0)});
        for (int e = 0; e < ne; e++)
        {
            w.record(1, {W::I(e + 1), W::I(1), W::I(0), W::I(0), W::A(""), W::I(3), W::I(3),
                         W::I(0), W::I(0)});
            // The first stress component is the zero-based element index, which lets
            // BM_OpenAndReadResults recognise the last element by its value.
            w.record(11, {W::D(e), W::D(1), W::D(2), W::D(3), W::D(4), W::D(5)});
        }
        w.record(1911, {W::I(1)});
        for (int i = 0; i < n; i++)
            w.record(101, {W::I(i + 1), W::D(1e-3 * (i % 97 + 1)), W::D(0.5), W::D(0.25)});
        w.record(2001, {});
        // The last block is usually only part full, so it has to be pushed out before the stream
        // is closed.
        w.flush();
        std::fclose(w.f);
        return p;
    }();
    return path;
}

void BM_PlainReadResultsFile(benchmark::State& state)
{
    BenchPlainRead::ReadWhole(state, filPath());
}

// Linear search by exact, case-sensitive name. The returned index is what vdm_ABALibReadDataset
// takes; -1 means no match, and also covers a library that reports no datasets.
int find(vdm_ABALib* lib, const char* want)
{
    int num = 0;
    vdm_ABALibNumDataset(lib, &num);
    for (int i = 0; i < num; i++)
    {
        char name[256];
        int64_t lrec;
        int nrow, ncol, type;
        vdm_ABALibInqDataset(lib, i, name, &lrec, &nrow, &ncol, &type);
        if (std::strcmp(name, want) == 0)
            return i;
    }
    return -1;
}

void BM_OpenAndReadResults(benchmark::State& state)
{
    const int n = nodeCount() / 8 * 8;
    // Three displacement components per node and six stress components per element, allocated
    // outside the loop so that allocation isn't timed.
    std::vector<float> d(3 * (size_t)n), s(6 * (size_t)(n / 8));
    for (auto _ : state)
    {
        vdm_ABALib* lib = vdm_ABALibBegin();
        vdm_ABALibOpen(lib, 0, filPath().c_str(), VDM_ABALIB_FIL);
        int id = find(lib, "D.N:1:1"), is = find(lib, "S.E:1:1");
        // SkipWithError doesn't leave the loop body, hence the else: a negative index must not
        // reach the reads, while vdm_ABALibEnd still runs on both paths.
        if (vdm_ABALibError(lib) != 0 || id < 0 || is < 0)
            state.SkipWithError("the generated file did not open");
        else
        {
            vdm_ABALibReadDataset(lib, id, d.data());
            vdm_ABALibReadDataset(lib, is, s.data());
            // First component of the last element. With 1,000,000 nodes this is s[749994],
            // expected to be 124999, so a read that stops early is noticed.
            if (s[s.size() - 6] != (float)(n / 8 - 1))
                state.SkipWithError("element stress not read");
        }
        vdm_ABALibEnd(lib);
        benchmark::DoNotOptimize(d[d.size() - 3]);
    }
}
// Same open and close without the dataset lookup and reads, so the gap to BM_OpenAndReadResults
// shows what those cost.
void BM_OpenOnly(benchmark::State& state)
{
    for (auto _ : state)
    {
        vdm_ABALib* lib = vdm_ABALibBegin();
        vdm_ABALibOpen(lib, 0, filPath().c_str(), VDM_ABALIB_FIL);
        if (vdm_ABALibError(lib) != 0)
            state.SkipWithError("the generated file did not open");
        vdm_ABALibEnd(lib);
    }
}
} // namespace

// Iterations(3) and UseRealTime() add "/iterations:3/real_time" to the reported name. The lookups
// in main() spell that suffix out, so changing either setting means changing those strings too.
BENCHMARK(BM_PlainReadResultsFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OpenAndReadResults)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OpenOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // the file is written before any timing starts
    filPath();
    BenchRatio::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double plain = reporter.Time("BM_PlainReadResultsFile/iterations:3/real_time");
    const double aba = reporter.Time("BM_OpenAndReadResults/iterations:3/real_time");
    const double open = reporter.Time("BM_OpenOnly/iterations:3/real_time");
    // Guards the divisions when no usable baseline time was recorded.
    if (plain > 0.0)
    {
        std::printf("results open and read / plain read: %.2f\n", aba / plain);
        std::printf("open alone / plain read: %.2f\n", open / plain);
    }
    std::remove(filPath().c_str());
    return 0;
}
