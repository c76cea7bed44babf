// Opening a 1M-node unstructured CGNS file (100 x 100 x 100 nodes, 970299
// hexahedra, one Vertex field) and reading the field through the CGNS
// library object, against the CGNS library reading the same arrays itself:
// cg_coord_read of the three coordinates and cg_field_read of the field,
// and that plus cg_elements_read of the connectivity (our open checks the
// node numbers in it; the kit mesh is built from it when first asked for,
// as the pair with the mesh shows).
#include "bench_ratio.h"
#include "vdm_cgnsvlib.h"
#include "vdm_datafun.h"
#include "vdm_dataset.h"
#include "vdm_library.h"
#include "vis_connect.h"

#include <benchmark/benchmark.h>
#include <cgnslib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// These give 1,000,000 nodes and 99 * 99 * 99 = 970299 hexahedra. The arrays, the zone size and
// the read ranges all derive from them.
const int N = 100;
const int NN = N * N * N;
const int NE = (N - 1) * (N - 1) * (N - 1);

const std::string& filePath()
{
    static std::string path;
    // A non-empty path means the file has been written, so generation happens once. Both benchmark
    // bodies call this before their loops to keep the writing out of the timing.
    if (!path.empty())
        return path;
    const char* dir = std::getenv("TMPDIR");
    path = std::string(dir && *dir ? dir : "/tmp") + "/bench_kit_cgns.cgns";
    // The name is the same in each run, so a file left by an earlier one is removed before the new
    // one is created.
    std::remove(path.c_str());
    int fn = 0, B = 0, Z = 0, C = 0, S = 0, F = 0;
    if (cg_open(path.c_str(), CG_MODE_WRITE, &fn))
    {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), cg_get_error());
        std::exit(1);
    }
    cg_base_write(fn, "Base", 3, 3, &B);
    // For an unstructured zone the three sizes are the vertices, the cells and the boundary
    // vertices; 0 says that no boundary vertices are sorted to the front.
    cgsize_t size[3] = {NN, NE, 0};
    cg_zone_write(fn, B, "block", size, Unstructured, &Z);
    std::vector<double> x(NN), y(NN), z(NN), p(NN);
    for (int k = 0; k < N; k++)
        for (int j = 0; j < N; j++)
            for (int i = 0; i < N; i++)
            {
                // Zero-based position with i fastest: (1,2,3) gives 1 + 100 * (2 + 100 * 3) =
                // 30201, where the field value is 1 + 4 + 9 = 14. The coordinates and the
                // connectivity rely on this same order.
                size_t q = (size_t)i + (size_t)N * (j + (size_t)N * k);
                x[q] = 0.01 * i;
                y[q] = 0.02 * j + 0.001 * i;
                z[q] = 0.03 * k;
                p[q] = i + 2.0 * j + 3.0 * k;
            }
    cg_coord_write(fn, B, Z, RealDouble, "CoordinateX", x.data(), &C);
    cg_coord_write(fn, B, Z, RealDouble, "CoordinateY", y.data(), &C);
    cg_coord_write(fn, B, Z, RealDouble, "CoordinateZ", z.data(), &C);
    std::vector<cgsize_t> conn;
    conn.reserve((size_t)NE * 8);
    for (int k = 0; k < N - 1; k++)
        for (int j = 0; j < N - 1; j++)
            for (int i = 0; i < N - 1; i++)
            {
                // CGNS node numbers start at 1, hence the leading 1. The first cell gets 1, 2,
                // 102, 101 for its lower face and the same plus 10000 for its upper face: 10001,
                // 10002, 10102, 10101.
                cgsize_t b = 1 + i + N * (j + N * k);
                cgsize_t v[8] = {b, b + 1, b + 1 + N, b + N, 0, 0, 0, 0};
                for (int q = 0; q < 4; q++)
                    v[4 + q] = v[q] + N * N;
                conn.insert(conn.end(), v, v + 8);
            }
    // The element range 1 to NE includes both ends, and the 0 after it states that the section has
    // no sorted boundary elements.
    cg_section_write(fn, B, Z, "hexa", HEXA_8, 1, NE, 0, conn.data(), &S);
    // S held the section index until here and now takes the solution index, which the field write
    // below needs; the two calls must stay in this order.
    cg_sol_write(fn, B, Z, "FlowSolution", Vertex, &S);
    cg_field_write(fn, B, Z, S, RealDouble, "Pressure", p.data(), &F);
    // The file has to be closed before a benchmark opens it for reading.
    cg_close(fn);
    return path;
}

// withMesh also asks for the kit mesh, which Open leaves to the first
// request that needs it
void openAndField(benchmark::State& state, bool withMesh)
{
    const std::string& path = filePath();
    std::vector<float> values(NN);
    for (auto _ : state)
    {
        // The data function is the front end and the CGNS object is attached to it before the
        // open, so the calls below go through df. Teardown runs the other way: close, end the CGNS
        // object, then end the data function.
        vdm_DataFun* df = vdm_DataFunBegin();
        vdm_CGNSVLib* p = vdm_CGNSVLibBegin();
        vdm_CGNSVLibDataFun(p, df);
        vdm_DataFunOpen(df, 0, path.c_str(), VDM_CGNS_LIBTYPE);
        if (vdm_DataFunError(df))
            state.SkipWithError("open failed");
        if (withMesh)
        {
            // Starting from null lets the test below detect a request that delivered no mesh.
            vis_Connect* mesh = nullptr;
            vdm_DataFunGetConnect(df, &mesh);
            if (!mesh)
                state.SkipWithError("no mesh");
            benchmark::DoNotOptimize(mesh);
        }
        vdm_Library* lib = nullptr;
        vdm_DataFunGetLibrary(df, &lib);
        // The search may return at most one index. The read happens only when exactly one was
        // found, so the initial -1 is not passed on as a dataset index.
        int idx[1] = {-1}, count = 0;
        vdm_LibrarySearchDataset(lib, "PRES.N:1", 1, idx, &count);
        if (count != 1)
            state.SkipWithError("no PRES.N:1");
        else
            vdm_DataFunReadDataset(df, idx[0], values.data());
        benchmark::DoNotOptimize(values.data());
        vdm_DataFunClose(df);
        vdm_CGNSVLibEnd(p);
        vdm_DataFunEnd(df);
    }
}

void BM_CGNSOpenAndVertexField(benchmark::State& state)
{
    openAndField(state, false);
}
void BM_CGNSOpenMeshAndVertexField(benchmark::State& state)
{
    openAndField(state, true);
}
void libraryReads(benchmark::State& state, bool elements)
{
    const std::string& path = filePath();
    for (auto _ : state)
    {
        // fresh arrays each time, as a reader of the file must have
        std::vector<double> x(NN), y(NN), z(NN), p(NN);
        std::vector<cgsize_t> conn;
        int fn = 0;
        cg_open(path.c_str(), CG_MODE_READ, &fn);
        // Ranges in the CGNS library are 1-based and include both ends, so 1 to NN covers the
        // whole zone. The index arguments of 1 in the reads name the single base, zone, section
        // and solution that filePath wrote.
        cgsize_t lo[1] = {1}, hi[1] = {NN};
        int r = cg_coord_read(fn, 1, 1, "CoordinateX", RealDouble, lo, hi, x.data());
        // Return codes are or-ed together, so a failure in one read survives the later successes
        // and is tested once after the field read.
        r |= cg_coord_read(fn, 1, 1, "CoordinateY", RealDouble, lo, hi, y.data());
        r |= cg_coord_read(fn, 1, 1, "CoordinateZ", RealDouble, lo, hi, z.data());
        if (elements)
        {
            cgsize_t n = 0;
            // The size is the total length of the connectivity, here 8 * 970299 = 7762392 entries,
            // and has to be known before the array can be filled.
            cg_ElementDataSize(fn, 1, 1, 1, &n);
            conn.resize((size_t)n);
            r |= cg_elements_read(fn, 1, 1, 1, conn.data(), nullptr);
        }
        r |= cg_field_read(fn, 1, 1, 1, "Pressure", RealDouble, lo, hi, p.data());
        if (r)
            state.SkipWithError(cg_get_error());
        benchmark::DoNotOptimize(p.data());
        cg_close(fn);
    }
}

void BM_LibraryCoordsAndField(benchmark::State& state)
{
    libraryReads(state, false);
}

void BM_LibraryCoordsElementsAndField(benchmark::State& state)
{
    libraryReads(state, true);
}

// No iteration count is fixed for these four, so the benchmark library chooses how often each loop
// runs.
BENCHMARK(BM_CGNSOpenAndVertexField)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CGNSOpenMeshAndVertexField)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibraryCoordsAndField)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibraryCoordsElementsAndField)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The reporter is set up to file times under the function name, which is why the lookups below
    // carry no suffix.
    BenchRatio::RatioReporter reporter({BenchRatio::FunctionName, BenchRatio::RealTime});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    BenchRatio::PrintRatio("CGNS open + PRES.N / cg_coord_read + cg_field_read",
                           reporter.Time("BM_CGNSOpenAndVertexField"),
                           reporter.Time("BM_LibraryCoordsAndField"));
    BenchRatio::PrintRatio("CGNS open + PRES.N / the same + cg_elements_read",
                           reporter.Time("BM_CGNSOpenAndVertexField"),
                           reporter.Time("BM_LibraryCoordsElementsAndField"));
    // The variant with the mesh is compared with the reads that include the connectivity, since
    // both then deal with the element data.
    BenchRatio::PrintRatio("CGNS open + mesh + PRES.N / the same + cg_elements_read",
                           reporter.Time("BM_CGNSOpenMeshAndVertexField"),
                           reporter.Time("BM_LibraryCoordsElementsAndField"));
    std::remove(filePath().c_str());
    benchmark::Shutdown();
    return 0;
}
