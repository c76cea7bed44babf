// Opening a generated bulk data deck of GRID and CQUAD4 cards (1M each by
// default, CORVEX_BENCH_CARDS sets the count) with the shell property and
// material they resolve to, against std::from_chars over
// the same numbers of the same text, in the same run. Prints the ratio, and
// beside it the time python3-meshio takes to read the same deck once when
// /usr/bin/python3 has it.
#include "vdm_nasfil.h"
#include "vut_err.h"

#include <benchmark/benchmark.h>
#include "bench_common.h"
#include "bench_ratio.h"

#include <charconv>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
int cards()
{
    const char* n = std::getenv("CORVEX_BENCH_CARDS");
    int v = n ? std::atoi(n) : 1000000;
    return v > 0 ? v : 1000000;
}

// a square grid of nodes and quadrilaterals, small field
const std::string& deckPath()
{
    static std::string path = []
    {
        const char* dir = std::getenv("TMPDIR");
        std::string p = std::string(dir && *dir ? dir : "/tmp") + "/bench_kit_nastran_bulk" +
                        std::to_string(getpid()) + ".bdf";
        std::ofstream f(p);
        f << "SOL 101\nCEND\nBEGIN BULK\n";
        /* the property and material every element resolves to */
        f << "PSHELL  1       1       .1\nMAT1    1       200000.         .3\n";
        int n = cards();
        int side = 1;
        while ((side + 1) * (side + 1) < n)
            side++;
        char line[96];
        /* every grid the quadrilaterals name, also when n is no square */
        const int grids = (side + 1) * (side + 1);
        for (int i = 0; i < grids; i++)
        {
            std::snprintf(line, sizeof line, "GRID    %-8d        %-8.3f%-8.3f0.0\n", i + 1,
                          (double)(i % (side + 1)), (double)(i / (side + 1)));
            f << line;
        }
        for (int e = 0; e < n; e++)
        {
            int r = e / side % side, c = e % side;
            int a = r * (side + 1) + c + 1;
            std::snprintf(line, sizeof line, "CQUAD4  %-8d1       %-8d%-8d%-8d%-8d\n", e + 1, a,
                          a + 1, a + side + 2, a + side + 1);
            f << line;
        }
        f << "ENDDATA\n";
        return p;
    }();
    return path;
}

/* milliseconds python3-meshio takes to read the deck, or a negative value
   when it cannot (no interpreter, no meshio, a failed read). The path goes
   as an argument, never through a shell. */
double meshioMillis(const std::string& path)
{
    static const char* script =
        "import sys, time\n"
        "try:\n"
        "    import meshio\n"
        "except ImportError:\n"
        "    sys.exit(3)\n"
        "t = time.perf_counter()\n"
        "m = meshio.read(sys.argv[1], file_format='nastran')\n"
        "print('%.1f %d' % ((time.perf_counter() - t) * 1e3, len(m.points)))\n";
    char* const argv[] = {(char*)"python3", (char*)"-c", (char*)script, (char*)path.c_str(),
                          nullptr};
    std::string out;
    if (!BenchCommon::RunForOutput("/usr/bin/python3", argv, out))
        return -1.0;
    double ms = -1.0;
    long points = 0;
    if (std::sscanf(out.c_str(), "%lf %ld", &ms, &points) != 2 || points <= 0)
        return -1.0;
    return ms;
}

void BM_FromCharsBaseline(benchmark::State& state)
{
    std::ifstream in(deckPath());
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
            for (const char* f = p + 8; f + 1 < eol; f += 8)
            {
                const char* b = f;
                while (b < eol && b < f + 8 && *b == ' ')
                    b++;
                double v = 0;
                std::from_chars(b, eol < f + 8 ? eol : f + 8, v);
                sum += v;
            }
            p = eol + 1;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_OpenDeck(benchmark::State& state)
{
    for (auto _ : state)
    {
        vdm_NASFil* nas = vdm_NASFilBegin();
        vdm_NASFilOpen(nas, 0, deckPath().c_str(), 18);
        int n = 0;
        vdm_NASFilGetNumEntities(nas, 4, &n);
        if (n != cards())
            state.SkipWithError("deck not read whole");
        vdm_NASFilEnd(nas);
    }
}
} // namespace

BENCHMARK(BM_FromCharsBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OpenDeck)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatio::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double base = reporter.Time("BM_FromCharsBaseline/iterations:3/real_time");
    const double open = reporter.Time("BM_OpenDeck/iterations:3/real_time");
    if (base > 0.0)
        std::printf("deck open / from_chars over the same numbers: %.2f\n", open / base);
    /* CORVEX_BENCH_NO_PEER set: the peer is not run (repeated timings) */
    const double meshio = std::getenv("CORVEX_BENCH_NO_PEER") ? -1.0 : meshioMillis(deckPath());
    if (meshio > 0.0 && open > 0.0)
        std::printf("python3-meshio read of the same deck: %.0f ms, deck open / meshio: %.3f\n",
                    meshio, open / meshio);
    else
        std::printf("python3-meshio read of the same deck: not run (no /usr/bin/python3 "
                    "with meshio, or its read failed)\n");
    std::remove(deckPath().c_str());
    return 0;
}
