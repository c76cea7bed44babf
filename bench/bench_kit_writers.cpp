// Writing a mesh of a million nodes (a 1000 x 1000 grid of quadrilaterals)
// as a text STL file, an ANSYS input deck, a PATRAN neutral file and an
// I-DEAS universal file, and a block of a million nodes (100 x 100 x 100,
// hexahedra) as a NASTRAN bulk data deck. The baseline of each is a
// plain loop printing the same numbers with the same fprintf formats from
// arrays already in memory, to the same kind of file; the ratio of writer
// to baseline is printed (target: within 1.5x).
#include <benchmark/benchmark.h>

#include "bench_ratio.h"

#include "vis_abafwt.h"
#include "vis_ansfwt.h"
#include "vis_connect.h"
#include "vis_model.h"
#include "vis_nasfwt.h"
#include "vis_patlwt.h"
#include "vis_sdrclwt.h"
#include "vis_stlfwt.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench_kit_writers
{
// Nodes per side, so node ids run 1 to 1,000,000 and the grid holds 999 x 999 = 998,001
// quadrilaterals. The baselines take their node count from kSide * kSide, which must match what
// Grid builds.
const int kSide = 1000;

// The process id keeps two runs at the same time from overwriting each other's files. Process 4242
// with ".kit.stl" gives /tmp/bench_kit_writers_4242.kit.stl, and main rebuilds the same names to
// delete them.
std::string Path(const char* what)
{
    return "/tmp/bench_kit_writers_" + std::to_string((long)getpid()) + what;
}

// A mesh of one element shape from coordinate and connectivity arrays: every
// node a grid point, node and element ids the indices, elements of feature 1
// under property pid (0: none).
template <class T>
vis_Connect* MeshOf(const std::vector<T>& xyz, const std::vector<int>& conn, int shape, int per,
                    int pid)
{
    vis_Connect* c = vis_ConnectBegin();
    const int nn = (int)(xyz.size() / 3), ne = (int)(conn.size() / (size_t)per);
    // Block's double coordinates take this extra call, made before the mesh is dimensioned; Grid's
    // float coordinates skip it.
    if (sizeof(T) == sizeof(double))
        vis_ConnectPre(c, 4);
    vis_ConnectDef(c, nn, ne);
    for (int i = 1; i <= nn; i++)
    {
        // Ids count from 1 and the array from 0, so node 1,000,000 starts at offset 2,999,997.
        const T* x = &xyz[(size_t)3 * (i - 1)];
        // T picks the setter at compile time. A plain if would have to compile both calls for each
        // T, and a float pointer does not convert to a double pointer or back.
        if constexpr (sizeof(T) == sizeof(double))
            vis_ConnectSetCoordsdv(c, i, x);
        else
            vis_ConnectSetCoords(c, i, x);
        vis_ConnectSetNodeAssoc(c, 0, i, 1);
        vis_ConnectSetNodeAssoc(c, 10, i, i);
    }
    for (int e = 1; e <= ne; e++)
    {
        vis_ConnectSetTopology(c, e, shape, 2, 0, 0);
        // Hands over the address of the first of per consecutive node ids: with per 4, element 2
        // starts at conn[4]. The array length has to be a multiple of per, as the division for ne
        // drops a remainder.
        vis_ConnectSetElemNode(c, e, &conn[(size_t)per * (e - 1)]);
        vis_ConnectSetElemAssoc(c, 0, e, 1);
        // Grid passes 0 and its elements get no property; Block passes 1, the same number the
        // NASTRAN baseline prints on its CHEXA cards.
        if (pid)
            vis_ConnectSetElemAssoc(c, 2, e, pid);
        vis_ConnectSetElemAssoc(c, 10, e, e);
    }
    return c;
}

// the mesh in a model of its own, both ended with the holder
struct Held
{
    vis_Connect* c = nullptr;
    vis_Model* m = nullptr;
    // Takes over the mesh, which the destructor will end. Meant for one call per holder: a second
    // would overwrite both handles without ending the first pair.
    void Hold(vis_Connect* mesh)
    {
        c = mesh;
        m = vis_ModelBegin();
        vis_ModelSetObject(m, 2080, c);
    }
    ~Held()
    {
        // The model goes first because it was given the mesh; ending them the other way round
        // would leave it holding an object already ended.
        vis_ModelEnd(m);
        vis_ConnectEnd(c);
    }
};

// The surface mesh behind the STL, ANSYS, PATRAN, I-DEAS and ABAQUS pairs. Baselines print
// straight from its two arrays while writers go through the model m, so both sides must describe
// the same nodes and elements.
struct Grid : Held
{
    std::vector<float> xyz;
    std::vector<int> quads; // four 1-based nodes each

    Grid()
    {
        const int n = kSide;
        xyz.resize((size_t)3 * n * n);
        for (int j = 0; j < n; j++)
            for (int i = 0; i < n; i++)
            {
                // Column i runs fastest, then row j: i = 2, j = 1 is index 1002, offset 3006, node
                // id 1003.
                float* x = &xyz[(size_t)3 * (j * n + i)];
                x[0] = 0.01f * i;
                x[1] = 0.01f * j;
                x[2] = 0.001f * std::sin(0.05f * (i + j));
            }
        for (int j = 0; j + 1 < n; j++)
            for (int i = 0; i + 1 < n; i++)
            {
                // Lower left corner of the cell. For i = 2, j = 1 it is 1003 and the quadrilateral
                // is 1003, 1004, 2004, 2003, going round the cell; the triangle split in
                // BM_StlBaseline relies on that cyclic order.
                int a = 1 + j * n + i;
                quads.insert(quads.end(), {a, a + 1, a + 1 + n, a + n});
            }
        // Comes last, since MeshOf takes the node and element counts from the sizes of the filled
        // arrays.
        Hold(MeshOf(xyz, quads, 3, 4, 0));
    }
};

Grid& TheGrid()
{
    // Built on the first call and shared afterwards. The benchmarks call this ahead of their
    // timing loops, so building the mesh is not part of the measured time.
    static Grid grid;
    return grid;
}

// Splits the quadrilaterals into 1,996,002 facets. The normal is printed as a constant, so this
// side does no geometry work beyond looking up the vertices.
void BM_StlBaseline(benchmark::State& state)
{
    Grid& g = TheGrid();
    for (auto _ : state)
    {
        FILE* f = fopen(Path(".base.stl").c_str(), "wb");
        fputs("solid ascii\n", f);
        for (size_t q = 0; q < g.quads.size(); q += 4)
            for (int t = 0; t < 2; t++)
            {
                // Corner positions of the two triangles on either side of the diagonal from corner
                // 1 to corner 3, both turning the same way as the quadrilateral. The first one, 1,
                // 2, 1002, 1001, gives 1, 2, 1001 and 2, 1002, 1001.
                static const int tri[2][3] = {{0, 1, 3}, {1, 2, 3}};
                fprintf(f, " facet normal %f %f %f\n", 0.0, 0.0, 1.0);
                fputs("  outer loop\n", f);
                for (int v = 0; v < 3; v++)
                {
                    const float* x = &g.xyz[(size_t)3 * (g.quads[q + (size_t)tri[t][v]] - 1)];
                    fprintf(f, "   vertex %e %e %e\n", x[0], x[1], x[2]);
                }
                fputs("  endloop\n", f);
                fputs(" endfacet\n", f);
            }
        fputs("endsolid\n", f);
        // Closing inside the loop puts the flush of stdio's buffer into the measured time. The
        // next iteration opens the same path and truncates it, so the file does not grow.
        fclose(f);
    }
}

// Times the writer's whole life, from begin to end, on a model that already exists. The other
// writer benchmarks follow the same pattern.
void BM_StlWriter(benchmark::State& state)
{
    Grid& g = TheGrid();
    for (auto _ : state)
    {
        vis_STLFwt* w = vis_STLFwtBegin();
        vis_STLFwtWriteModel(w, g.m, Path(".kit.stl").c_str());
        // The error is read before the writer is ended, as it is asked of the writer itself.
        // SkipWithError does not leave the function, so the end call below still runs.
        if (vis_STLFwtError(w))
            state.SkipWithError("STL write failed");
        vis_STLFwtEnd(w);
    }
}

void BM_AnsBaseline(benchmark::State& state)
{
    Grid& g = TheGrid();
    for (auto _ : state)
    {
        FILE* f = fopen(Path(".base.inp").c_str(), "w");
        fputs("C***       Nodes\nCSYS,0\n", f);
        const int nn = kSide * kSide;
        for (int i = 0; i < nn; i++)
            fprintf(f, "N,%d,%16.9E,%16.9E,%16.9E\n", i + 1, (double)g.xyz[(size_t)3 * i],
                    (double)g.xyz[(size_t)3 * i + 1], (double)g.xyz[(size_t)3 * i + 2]);
        fputs("C***       Elements\nTYPE,1\n", f);
        // q walks the flat array four ids at a time, so q = 4 is element 2.
        for (size_t q = 0; q < g.quads.size(); q += 4)
            fprintf(f, "EN,%d,%d,%d,%d,%d\n", (int)(q / 4) + 1, g.quads[q], g.quads[q + 1],
                    g.quads[q + 2], g.quads[q + 3]);
        fclose(f);
    }
}

void BM_AnsWriter(benchmark::State& state)
{
    Grid& g = TheGrid();
    for (auto _ : state)
    {
        vis_ANSFwt* w = vis_ANSFwtBegin();
        vis_ANSFwtWriteModel(w, g.m, Path(".kit.inp").c_str());
        if (vis_ANSFwtError(w))
            state.SkipWithError("ANSYS write failed");
        vis_ANSFwtEnd(w);
    }
}

void BM_PatBaseline(benchmark::State& state)
{
    Grid& g = TheGrid();
    for (auto _ : state)
    {
        FILE* f = fopen(Path(".base.pat").c_str(), "w");
        const int nn = kSide * kSide;
        for (int i = 0; i < nn; i++)
        {
            // Node packets start with 1 and element packets with 2. The 2 in the fourth field of
            // both headers is the number of lines that follow, so it has to change if a line is
            // added or dropped.
            fprintf(f, "%2d%8d%8d%8d%8d%8d%8d%8d%8d\n", 1, i + 1, 0, 2, 0, 0, 0, 0, 0);
            // Sixteen columns just hold a sign, ten digits, the point and a two-digit exponent, as
            // in -1.000000000E-03. Negative values therefore touch their neighbour, and the line
            // is read by column.
            fprintf(f, "%16.9E%16.9E%16.9E\n", (double)g.xyz[(size_t)3 * i],
                    (double)g.xyz[(size_t)3 * i + 1], (double)g.xyz[(size_t)3 * i + 2]);
            fprintf(f, "%1dG%8d%8d%8d  %1d%1d%1d%1d%1d%1d\n", 1, 6, 0, 0, 0, 0, 0, 0, 0, 0);
        }
        for (size_t q = 0; q < g.quads.size(); q += 4)
        {
            fprintf(f, "%2d%8d%8d%8d%8d%8d%8d%8d%8d\n", 2, (int)(q / 4) + 1, 4, 2, 0, 0, 0, 0, 0);
            fprintf(f, "%8d%8d%8d%8d%16.9E%16.9E%16.9E\n", 4, 0, 1, 0, 0.0, 0.0, 0.0);
            fprintf(f, "%8d%8d%8d%8d\n", g.quads[q], g.quads[q + 1], g.quads[q + 2],
                    g.quads[q + 3]);
        }
        fclose(f);
    }
}

void BM_PatWriter(benchmark::State& state)
{
    Grid& g = TheGrid();
    for (auto _ : state)
    {
        vis_PatLwt* w = vis_PatLwtBegin();
        vis_PatLwtWriteModel(w, g.m, Path(".kit.pat").c_str());
        if (vis_PatLwtError(w))
            state.SkipWithError("PATRAN write failed");
        vis_PatLwtEnd(w);
    }
}

void BM_UnvBaseline(benchmark::State& state)
{
    Grid& g = TheGrid();
    for (auto _ : state)
    {
        FILE* f = fopen(Path(".base.unv").c_str(), "w");
        fputs("    -1\n  2411\n", f);
        const int nn = kSide * kSide;
        for (int i = 0; i < nn; i++)
        {
            fprintf(f, "%10d%10d%10d%10d\n", i + 1, 0, 0, 0);
            fprintf(f, "%25.15E%25.15E%25.15E\n", (double)g.xyz[(size_t)3 * i],
                    (double)g.xyz[(size_t)3 * i + 1], (double)g.xyz[(size_t)3 * i + 2]);
        }
        // The first -1 closes the node dataset 2411, the second opens the element dataset 2412.
        fputs("    -1\n    -1\n  2412\n", f);
        for (size_t q = 0; q < g.quads.size(); q += 4)
        {
            // The last field, 4, is the count of node ids on the next line.
            fprintf(f, "%10d%10d%10d%10d%10d%10d\n", (int)(q / 4) + 1, 94, 0, 0, 1, 4);
            fprintf(f, "%10d%10d%10d%10d\n", g.quads[q], g.quads[q + 1], g.quads[q + 2],
                    g.quads[q + 3]);
        }
        fputs("    -1\n", f);
        fclose(f);
    }
}

void BM_UnvWriter(benchmark::State& state)
{
    Grid& g = TheGrid();
    for (auto _ : state)
    {
        vis_SDRCLwt* w = vis_SDRCLwtBegin();
        vis_SDRCLwtWriteModel(w, g.m, Path(".kit.unv").c_str());
        if (vis_SDRCLwtError(w))
            state.SkipWithError("universal file write failed");
        vis_SDRCLwtEnd(w);
    }
}
// Nodes per edge: 100 cubed is 1,000,000 nodes, with 99 cubed = 970,299 hexahedra between them.
const int kBlock = 100;

// a million nodes in a block of hexahedra
struct Block : Held
{
    // Double, unlike Grid's float, so MeshOf takes its double-precision path here.
    std::vector<double> xyz;
    std::vector<int> hexes; // eight 1-based nodes each

    Block()
    {
        const int n = kBlock;
        xyz.resize((size_t)3 * n * n * n);
        for (int k = 0; k < n; k++)
            for (int j = 0; j < n; j++)
                for (int i = 0; i < n; i++)
                {
                    double* x = &xyz[(size_t)3 * ((k * n + j) * n + i)];
                    x[0] = 0.01 * i;
                    x[1] = -0.02 * j + 0.5;
                    x[2] = 0.001 * std::sin(0.05 * (i + j + k)) + 0.03 * k;
                }
        // Node id from grid position, in the same order as the coordinate loop above: at(1, 2, 3)
        // is 1 + 302 * 100 + 1 = 30202. The two formulas must stay in step.
        auto at = [n](int i, int j, int k) { return 1 + (k * n + j) * n + i; };
        for (int k = 0; k + 1 < n; k++)
            for (int j = 0; j + 1 < n; j++)
                for (int i = 0; i + 1 < n; i++)
                    hexes.insert(hexes.end(),
                                 {at(i, j, k), at(i + 1, j, k), at(i + 1, j + 1, k),
                                  at(i, j + 1, k), at(i, j, k + 1), at(i + 1, j, k + 1),
                                  at(i + 1, j + 1, k + 1), at(i, j + 1, k + 1)});
        Hold(MeshOf(xyz, hexes, 7, 8, 1));
    }
};

Block& TheBlock()
{
    static Block block;
    return block;
}

// The same cards from the arrays: the coordinates' exponent texts from
// std::to_chars, every field with fprintf.
void BM_NasBaseline(benchmark::State& state)
{
    Block& b = TheBlock();
    for (auto _ : state)
    {
        FILE* f = fopen(Path(".base.bdf").c_str(), "wb");
        fputs("BEGIN BULK\n$          Grid points\n", f);
        const int nn = kBlock * kBlock * kBlock;
        for (int i = 0; i < nn; i++)
        {
            char t[3][32];
            for (int k = 0; k < 3; k++)
            {
                // to_chars writes no terminator. The end is given as 31 of the 32 bytes so that
                // there is room for the zero stored at r.ptr, which the %s fields below depend on.
                std::to_chars_result r = std::to_chars(t[k], t[k] + 31, b.xyz[(size_t)3 * i + k],
                                                       std::chars_format::scientific, 10);
                *r.ptr = 0;
            }
            // The first line has room for two coordinates; the third goes on the continuation line
            // that starts with an asterisk.
            fprintf(f, "GRID*   %16d%16d%16s%16s\n*       %16s%16d\n", i + 1, 0, t[0], t[1], t[2],
                    0);
        }
        fputs("$          Elements\n", f);
        for (size_t h = 0; h < b.hexes.size(); h += 8)
        {
            const int* g = &b.hexes[h];
            // Six node ids fit on the first line after the element id and property 1; the last two
            // go on a continuation line opened by eight blanks.
            fprintf(f, "%-8s%8d%8d%8d%8d%8d%8d%8d%8d\n        %8d%8d\n", "CHEXA", (int)(h / 8) + 1,
                    1, g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7]);
        }
        fputs("ENDDATA\n", f);
        fclose(f);
    }
}

void BM_AbaBaseline(benchmark::State& state)
{
    Grid& g = TheGrid();
    for (auto _ : state)
    {
        FILE* f = fopen(Path(".base.aba").c_str(), "w");
        fputs("**         Nodes\n*NODE, NSET=NALL\n", f);
        const int nn = kSide * kSide;
        for (int i = 0; i < nn; i++)
            fprintf(f, "%d,%16.9E,%16.9E,%16.9E\n", i + 1, (double)g.xyz[(size_t)3 * i],
                    (double)g.xyz[(size_t)3 * i + 1], (double)g.xyz[(size_t)3 * i + 2]);
        // The set name PID0 goes with the property 0 that Grid passes to MeshOf.
        fputs("**         Elements\n*ELEMENT, TYPE=CPS4, ELSET=PID0\n", f);
        for (size_t q = 0; q < g.quads.size(); q += 4)
            fprintf(f, "%d, %d, %d, %d, %d\n", (int)(q / 4) + 1, g.quads[q], g.quads[q + 1],
                    g.quads[q + 2], g.quads[q + 3]);
        fclose(f);
    }
}

void BM_NasWriter(benchmark::State& state)
{
    Block& b = TheBlock();
    for (auto _ : state)
    {
        vis_NASFwt* w = vis_NASFwtBegin();
        vis_NASFwtWriteModel(w, b.m, Path(".kit.bdf").c_str());
        if (vis_NASFwtError(w))
            state.SkipWithError("NASTRAN write failed");
        vis_NASFwtEnd(w);
    }
}

void BM_AbaWriter(benchmark::State& state)
{
    Grid& g = TheGrid();
    for (auto _ : state)
    {
        vis_ABAFwt* w = vis_ABAFwtBegin();
        vis_ABAFwtWriteModel(w, g.m, Path(".kit.aba").c_str());
        if (vis_ABAFwtError(w))
            state.SkipWithError("ABAQUS write failed");
        vis_ABAFwtEnd(w);
    }
}
} // namespace bench_kit_writers

using namespace bench_kit_writers;
// UseRealTime and Iterations(2) add "/iterations:2/real_time" to the reported name, and main looks
// results up by that exact text. Changing either setting here means changing the suffix there.
BENCHMARK(BM_StlBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_StlWriter)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_AnsBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_AnsWriter)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_PatBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_PatWriter)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_UnvBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_UnvWriter)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_NasBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_NasWriter)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_AbaBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_AbaWriter)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Written out instead of using the library's stock main because the ratios need the reporter after
// the benchmarks have run.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatio::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* a, const char* b, const char* what)
    {
        std::optional<double> r = reporter.Ratio(std::string(a) + "/iterations:2/real_time",
                                                 std::string(b) + "/iterations:2/real_time");
        // With no value for the pair, for instance when a command line filter left a benchmark
        // out, the line is simply not printed.
        if (r)
            std::printf("%s / fprintf of the same numbers: %.2f\n", what, *r);
    };
    // Writer first, baseline second: 300 ms against 200 ms prints 1.50, just within the target.
    ratio("BM_StlWriter", "BM_StlBaseline", "STL text writer");
    ratio("BM_AnsWriter", "BM_AnsBaseline", "ANSYS deck writer");
    ratio("BM_PatWriter", "BM_PatBaseline", "PATRAN neutral writer");
    ratio("BM_UnvWriter", "BM_UnvBaseline", "I-DEAS universal writer");
    ratio("BM_NasWriter", "BM_NasBaseline", "NASTRAN bulk data writer");
    ratio("BM_AbaWriter", "BM_AbaBaseline", "ABAQUS deck writer");
    // These endings must match the ones passed to Path in the benchmarks, or files stay behind in
    // /tmp. A file that was not written makes remove fail, and that result is ignored.
    for (const char* s : {".base.stl", ".kit.stl", ".base.inp", ".kit.inp", ".base.pat", ".kit.pat",
                          ".base.unv", ".kit.unv", ".base.bdf", ".kit.bdf", ".base.aba", ".kit.aba"})
        std::remove(Path(s).c_str());
    return 0;
}
