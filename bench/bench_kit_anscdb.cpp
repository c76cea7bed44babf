// Opening a generated CDB archive: a node block of a cube of 1M nodes by
// default (CORVEX_BENCH_SIDE nodes per edge sets it) and an element block of
// its hexahedra, against std::from_chars over the same fixed-width numbers
// of the same text, in the same run. Prints the ratio.
#include "vdm_ansinp.h"
#include "vut_err.h"

#include <benchmark/benchmark.h>
#include "bench_ratio.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// Number of nodes along a cube edge. An unset variable gives 100, and so does text that atoi turns
// into 0 or a value of 1 or less, since a side of 1 would leave no hexahedra at all.
int side()
{
    const char* n = std::getenv("CORVEX_BENCH_SIDE");
    int v = n ? std::atoi(n) : 100;
    return v > 1 ? v : 100;
}

// A cube of n nodes per edge has n - 1 cells per edge, so the default 100 gives 99 * 99 * 99 =
// 970299. The EBLOCK header and the check in BM_OpenCdb both use this count and must agree.
int elements()
{
    return (side() - 1) * (side() - 1) * (side() - 1);
}

const std::string& cdbPath()
{
    // The initialiser of the static runs once, on the first call, and writes the file; later calls
    // only return the name. BM_FromCharsBaseline makes its call ahead of its timed loop.
    static std::string path = []
    {
        const char* dir = std::getenv("TMPDIR");
        // The process id keeps two runs at the same time from writing over each other's archive.
        std::string p = std::string(dir && *dir ? dir : "/tmp") + "/bench_kit_anscdb" +
                        std::to_string(getpid()) + ".cdb";
        std::ofstream f(p);
        const int n = side(), nn = n * n * n;
        f << "/PREP7\nET,1,185\n";
        // The format allows six reals a line, but the node lines below carry three: 3 * 9 + 3 * 21
        // = 90 characters, the length by which the baseline recognises a node.
        f << "NBLOCK,6,SOLID," << nn << "," << nn << "\n(3i9,6e21.13e3)\n";
        char line[256];
        // Node numbers start at 1 and i runs fastest. With n = 100, (1,0,0) is 2, (0,1,0) is 101
        // and (0,0,1) is 10001.
        auto id = [n](int i, int j, int k) { return 1 + i + n * (j + n * k); };
        for (int k = 0; k < n; k++)
            for (int j = 0; j < n; j++)
                for (int i = 0; i < n; i++)
                {
                    std::snprintf(line, sizeof line, "%9d%9d%9d%21.13E%21.13E%21.13E\n",
                                  id(i, j, k), 0, 0, 0.5 * i, 0.25 * j, 0.125 * k);
                    f << line;
                }
        f << "N,R5.3,LOC,       -1,\n";
        f << "EBLOCK,19,SOLID," << elements() << "," << elements() << "\n(19i9)\n";
        int e = 1;
        // e advances with the innermost index and is not reset, so the elements are numbered 1, 2,
        // 3 and so on through the whole cube.
        for (int k = 0; k + 1 < n; k++)
            for (int j = 0; j + 1 < n; j++)
                for (int i = 0; i + 1 < n; i++, e++)
                {
                    // Nineteen fields of 9 make 171 characters, the other length the baseline
                    // looks for. The ninth field is the node count 8, the eleventh the element
                    // number, and the last eight go round the lower face and then round the upper
                    // face in the same sense.
                    std::snprintf(line, sizeof line,
                                  "%9d%9d%9d%9d%9d%9d%9d%9d%9d%9d%9d%9d%9d%9d%9d%9d%9d%9d%9d\n", 1,
                                  1, 1, 1, 0, 0, 0, 0, 8, 0, e, id(i, j, k), id(i + 1, j, k),
                                  id(i + 1, j + 1, k), id(i, j + 1, k), id(i, j, k + 1),
                                  id(i + 1, j, k + 1), id(i + 1, j + 1, k + 1),
                                  id(i, j + 1, k + 1));
                    f << line;
                }
        f << "       -1\n";
        return p;
    }();
    return path;
}

/* the plain parse: every fixed-width field of both blocks through
   from_chars, the widths known beforehand */
void BM_FromCharsBaseline(benchmark::State& state)
{
    // The text is loaded before the loop, so the baseline times the number parsing and the line
    // search but no file reading, whereas BM_OpenCdb opens the archive by its path in each pass.
    std::ifstream in(cdbPath());
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    for (auto _ : state)
    {
        double sum = 0;
        const char* p = text.data();
        const char* end = p + text.size();
        while (p < end)
        {
            const char* eol = static_cast<const char*>(std::memchr(p, '\n', (size_t)(end - p)));
            if (!eol)
                eol = end;
            size_t len = (size_t)(eol - p);
            // The length alone tells the kind of line. Headers, format lines and block ends are
            // shorter than 90 characters and fall through both branches.
            if (len == 90)
            {
                /* a node: three integers of 9, three reals of 21 */
                for (int f = 0; f < 3; f++)
                {
                    const char* b = p + 9 * f;
                    // from_chars does not skip leading blanks, so they are stepped over here. The
                    // end pointer stops each number at its column edge, which matters when a
                    // full-width neighbour follows without a blank.
                    while (*b == ' ')
                        b++;
                    int v = 0;
                    std::from_chars(b, p + 9 * (f + 1), v);
                    sum += v;
                }
                for (int f = 0; f < 3; f++)
                {
                    const char* b = p + 27 + 21 * f;
                    while (*b == ' ')
                        b++;
                    double v = 0;
                    std::from_chars(b, p + 27 + 21 * (f + 1), v);
                    sum += v;
                }
            }
            else if (len == 171)
                for (int f = 0; f < 19; f++)
                {
                    const char* b = p + 9 * f;
                    while (*b == ' ')
                        b++;
                    int v = 0;
                    std::from_chars(b, p + 9 * (f + 1), v);
                    sum += v;
                }
            p = eol + 1;
        }
        // Using the sum keeps the compiler from dropping the parse as dead code.
        benchmark::DoNotOptimize(sum);
    }
}

void Quiet(const char*, int, const char*) {}

void BM_OpenCdb(benchmark::State& state)
{
    vut_setErrorHandler(Quiet);
    for (auto _ : state)
    {
        vdm_ANSFil* fil = vdm_ANSFilBegin();
        vdm_ANSFilOpen(fil, 0, cdbPath().c_str(), VDM_ANSFIL_TYPE);
        int n = 0;
        // Comparing the count with the number of elements generated turns an archive that was read
        // only in part into a reported error instead of a flattering time.
        vdm_ANSFilGetNumEntities(fil, 4, &n);
        if (n != elements())
            state.SkipWithError("archive not read whole");
        vdm_ANSFilEnd(fil);
    }
}
} // namespace

// The fixed iteration count and real time become part of the reported name, as in
// "BM_OpenCdb/iterations:3/real_time". A change here must be repeated in the lookups in main.
BENCHMARK(BM_FromCharsBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OpenCdb)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatio::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double base = reporter.Time("BM_FromCharsBaseline/iterations:3/real_time");
    const double open = reporter.Time("BM_OpenCdb/iterations:3/real_time");
    if (base > 0.0)
        std::printf("archive open / from_chars over the same numbers: %.2f\n", open / base);
    std::remove(cdbPath().c_str());
    return 0;
}
