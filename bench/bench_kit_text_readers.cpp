// Opening generated text models of a cube of 1M nodes by default
// (CORVEX_BENCH_SIDE nodes per edge sets it) with one layer of hexahedra:
// a PERMAS file, whose node coordinates are then read back, and a FEMAP
// neutral file with one nodal output vector, which is then read. The
// baseline is std::from_chars over every number of the same text in the
// same run. Prints both ratios.
#include "vdm_dataset.h"
#include "vdm_femaplib.h"
#include "vdm_library.h"
#include "vdm_permaslib.h"
#include "vut_err.h"

#include <benchmark/benchmark.h>
#include "bench_ratio.h"
#include "bench_text_numbers.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using BenchTextNumbers::Side;

// The process id keeps the files of parallel runs apart; the extension separates the two formats.
std::string path(const char* ext)
{
    return "/tmp/bench_kit_text_readers_" + std::to_string((long)getpid()) + ext;
}

// Coordinates and elements both take their node numbers from here, which keeps the connectivity in
// step with the nodes.
int node(int i, int j, int k)
{
    return BenchTextNumbers::CubeNode(i, j, k);
}

void writePermas(const std::string& file)
{
    const int n = Side();
    FILE* f = std::fopen(file.c_str(), "w");
    std::fprintf(f, "$ENTER COMPONENT NAME = BENCH\n$STRUCTURE\n$COOR\n");
    // Nodes are spaced 0.1 apart, so a cube with 100 nodes per edge runs from 0 to 9.9.
    for (int k = 0; k < n; k++)
        for (int j = 0; j < n; j++)
            for (int i = 0; i < n; i++)
                std::fprintf(f, "%d %.6f %.6f %.6f\n", node(i, j, k), i * 0.1, j * 0.1, k * 0.1);
    std::fprintf(f, "$ELEMENT TYPE = HEXE8\n");
    int e = 1;
    // A single layer between k = 0 and k = 1, (n - 1)^2 elements or 9801 for n = 100. Each lists
    // the four corners of the lower face in a ring and then the four above them in the same order.
    for (int j = 0; j + 1 < n; j++)
        for (int i = 0; i + 1 < n; i++)
            std::fprintf(f, "%d %d %d %d %d %d %d %d %d\n", e++, node(i, j, 0), node(i + 1, j, 0),
                         node(i + 1, j + 1, 0), node(i, j + 1, 0), node(i, j, 1),
                         node(i + 1, j, 1), node(i + 1, j + 1, 1), node(i, j + 1, 1));
    std::fprintf(f, "$END STRUCTURE\n$EXIT COMPONENT\n$FIN\n");
    std::fclose(f);
}

// Writes the neutral file as blocks framed by lines holding -1. Where two such lines follow each
// other, the first closes one block and the second opens the next.
void writeNeutral(const std::string& file)
{
    const int n = Side();
    FILE* f = std::fopen(file.c_str(), "w");
    std::fprintf(f, "   -1\n   100\nbench\n8.3,\n   -1\n   -1\n   403\n");
    for (int k = 0; k < n; k++)
        for (int j = 0; j < n; j++)
            for (int i = 0; i < n; i++)
                std::fprintf(f, "%d,0,0,1,46,0,0,0,0,0,0,%.6f,%.6f,%.6f,0,\n", node(i, j, k),
                             i * 0.1, j * 0.1, k * 0.1);
    std::fprintf(f, "   -1\n   -1\n   404\n");
    int e = 1;
    for (int j = 0; j + 1 < n; j++)
        for (int i = 0; i + 1 < n; i++)
        {
            // One element is a fixed group of lines: the header, the eight node ids padded with
            // zeros to ten, and filler lines of zeros. The line count must stay fixed, as nothing
            // in the text marks where an element ends.
            std::fprintf(f, "%d,124,1,25,8,1,0,0,0,0,0,0,0,0,0,0,0,0,\n", e++);
            std::fprintf(f, "%d,%d,%d,%d,%d,%d,%d,%d,0,0,\n0,0,0,0,0,0,0,0,0,0,\n", node(i, j, 0),
                         node(i + 1, j, 0), node(i + 1, j + 1, 0), node(i, j + 1, 0),
                         node(i, j, 1), node(i + 1, j, 1), node(i + 1, j + 1, 1),
                         node(i, j + 1, 1));
            std::fprintf(f, "0.,0.,0.,\n0.,0.,0.,\n0.,0.,0.,\n0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\n");
        }
    std::fprintf(f, "   -1\n   -1\n   450\n1,\ncase\n0,1,\n0.,\n0,\n   -1\n   -1\n   451\n");
    std::fprintf(f, "1,1,0,\nTemperature\n0.,0.,0.,\n0,0,0,0,0,0,0,0,0,0\n0,0,0,0,0,0,0,0,0,0\n"
                    "0,0,1,7,\n0,0,1,\n");
    // One value for each node id from 1 to n^3, half the id: node 7 gets 3.5.
    for (int id = 1; id <= n * n * n; id++)
        std::fprintf(f, "%d,%.6f,\n", id, id * 0.5);
    // The record with id -1 ends the list of values; the bare -1 after it closes the block.
    std::fprintf(f, "-1,0.,\n   -1\n");
    std::fclose(f);
}

const std::string& permasPath()
{
    // The initializer runs once, on the first call, and writes the file then. Later calls only
    // return the name.
    static const std::string p = [] {
        std::string f = path(".dat");
        writePermas(f);
        return f;
    }();
    return p;
}

const std::string& neutralPath()
{
    static const std::string p = [] {
        std::string f = path(".neu");
        writeNeutral(f);
        return f;
    }();
    return p;
}

void BM_PermasFromChars(benchmark::State& state)
{
    BenchTextNumbers::FromChars(state, permasPath());
}

void BM_NeutralFromChars(benchmark::State& state)
{
    BenchTextNumbers::FromChars(state, neutralPath());
}

// Swallows the messages of the libraries, so that printing them is neither timed nor mixed into
// the report.
void Quiet(const char*, int, const char*) {}

// Finds a dataset by name, reads it into a temporary buffer and returns its length in values, or
// -1 when there is no match. The reader is a plain function pointer with the library passed as
// void*, so one routine serves both formats; the lambdas that use it may not capture anything.
int64_t readOne(vdm_Library* lib, const char* name, void (*read)(void*, int, void*), void* obj)
{
    int idx = -1, n = 0;
    vdm_LibrarySearchDataset(lib, name, 1, &idx, &n);
    if (n < 1)
        return -1;
    vdm_Dataset* d = nullptr;
    vdm_LibraryGetDataset(lib, idx, &d);
    char dn[256];
    int64_t lrec = 0;
    int nrow = 0, ncol = 0, type = 0;
    vdm_DatasetInq(d, dn, &lrec, &nrow, &ncol, &type);
    // One double per value of the dataset. The allocation falls within the timed loop of the
    // callers.
    std::vector<double> buf((size_t)lrec);
    read(obj, idx, buf.data());
    return lrec;
}

void BM_OpenPermas(benchmark::State& state)
{
    vut_setErrorHandler(Quiet);
    for (auto _ : state)
    {
        // A new library object for every iteration, ended at the bottom, so nothing parsed in one
        // round is left for the next.
        vdm_PERMASLib* lib = vdm_PERMASLibBegin();
        vdm_PERMASLibOpen(lib, 0, permasPath().c_str(), VDM_PERMASLIB_TYPE);
        int64_t n = readOne(lib->frame.library, "X.N",
                            [](void* o, int i, void* v) {
                                vdm_PERMASLibReadDataset((vdm_PERMASLib*)o, i, v);
                            },
                            lib);
        // The coordinates are three values per node, 3,000,000 for 100 nodes per edge. The 3LL
        // makes the product 64 bits wide.
        if (n != 3LL * Side() * Side() * Side())
            state.SkipWithError("PERMAS file not read whole");
        vdm_PERMASLibEnd(lib);
    }
}

void BM_OpenNeutral(benchmark::State& state)
{
    vut_setErrorHandler(Quiet);
    for (auto _ : state)
    {
        vdm_FEMAPLib* lib = vdm_FEMAPLibBegin();
        vdm_FEMAPLibOpen(lib, 0, neutralPath().c_str(), VDM_FEMAPLIB_TYPE);
        int64_t n = readOne(lib->frame.library, "TEMP.N:1",
                            [](void* o, int i, void* v) {
                                vdm_FEMAPLibReadDataset((vdm_FEMAPLib*)o, i, v);
                            },
                            lib);
        // The temperature is a scalar, so here one value per node is expected.
        if (n != (int64_t)Side() * Side() * Side())
            state.SkipWithError("neutral file not read whole");
        vdm_FEMAPLibEnd(lib);
    }
}
} // namespace

// Benchmarks run in the order of registration, and each baseline asks for its path before its
// measurement starts. That way the file is already written when the open benchmark, which asks for
// the path inside its timed loop, gets its turn.
BENCHMARK(BM_PermasFromChars)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_OpenPermas)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_NeutralFromChars)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_OpenNeutral)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatio::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The iteration count and the real_time suffix are part of the reported name. Changing
    // Iterations or UseRealTime above means changing these strings too.
    const double pb = reporter.Time("BM_PermasFromChars/iterations:2/real_time");
    const double po = reporter.Time("BM_OpenPermas/iterations:2/real_time");
    const double nb = reporter.Time("BM_NeutralFromChars/iterations:2/real_time");
    const double no = reporter.Time("BM_OpenNeutral/iterations:2/real_time");
    // Also keeps the division away from a zero baseline, in which case the line is left out.
    if (pb > 0.0)
        std::printf("PERMAS open + coordinates / from_chars over the same numbers: %.2f\n",
                    po / pb);
    if (nb > 0.0)
        std::printf("neutral open + one result / from_chars over the same numbers: %.2f\n",
                    no / nb);
    // These calls return the names of the files already written; if no benchmark has asked for
    // one, it is written here first and then removed.
    std::remove(permasPath().c_str());
    std::remove(neutralPath().c_str());
    return 0;
}
