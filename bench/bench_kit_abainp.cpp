// Opening a generated ABAQUS input deck of 1M nodes on a square grid and the
// S4 shells between them (CORVEX_BENCH_NODES sets the count), against
// std::from_chars over the same numbers of the same text, in the same run.
// Prints the ratio.
#include "vdm_abafil.h"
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
// Anything below 4 falls back to the default, so side() is at least 2 and the deck has at least
// one element.
int nodes()
{
    const char* n = std::getenv("CORVEX_BENCH_NODES");
    int v = n ? std::atoi(n) : 1000000;
    return v > 3 ? v : 1000000;
}

// Largest s whose square fits in nodes(): 1,000,000 gives 1000, and 10 gives 3, so the deck then
// has 9 nodes. The product is formed in long to keep it from overflowing int where long is wider.
int side()
{
    int s = 1;
    while ((long)(s + 1) * (s + 1) <= nodes())
        s++;
    return s;
}

const std::string& deckPath()
{
    static std::string path = []
    {
        const char* dir = std::getenv("TMPDIR");
        std::string p = std::string(dir && *dir ? dir : "/tmp") + "/bench_kit_abainp" +
                        std::to_string(getpid()) + ".inp";
        std::ofstream f(p);
        f << "*HEADING\ngenerated plate\n*NODE, NSET=ALL\n";
        const int s = side();
        char line[128];
        for (int i = 0; i < s * s; i++)
        {
            // Ids run row by row from 1, with the column from i % s and the row from i / s, 0.01
            // apart.
            std::snprintf(line, sizeof line, "%d, %.6f, %.6f, 0.\n", i + 1, (double)(i % s) * 0.01,
                          (double)(i / s) * 0.01);
            f << line;
        }
        f << "*ELEMENT, TYPE=S4R, ELSET=PLATE\n";
        int e = 0;
        for (int r = 0; r + 1 < s; r++)
            for (int c = 0; c + 1 < s; c++)
            {
                // Id of the cell's first corner; the other three follow around the cell. With s =
                // 3, r = 1 and c = 1, a is 5 and the element lists 5, 6, 9, 8.
                int a = r * s + c + 1;
                std::snprintf(line, sizeof line, "%d, %d, %d, %d, %d\n", ++e, a, a + 1, a + s + 1,
                              a + s);
                f << line;
            }
        // The stream is destroyed as the lambda returns, which flushes and closes the deck before
        // any caller gets the path.
        return p;
    }();
    return path;
}

void BM_FromCharsBaseline(benchmark::State& state)
{
    // Loading the text, and creating the deck if this is the first use, happens ahead of the loop,
    // so only parsing is timed.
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
            // Keyword lines start with '*' and are skipped; ids and coordinates on the other lines
            // are all parsed as doubles.
            if (*p != '*')
            {
                const char* f = p;
                while (f < eol)
                {
                    while (f < eol && (*f == ' ' || *f == ','))
                        f++;
                    double v = 0;
                    auto r = std::from_chars(f, eol, v);
                    sum += v;
                    // On failure from_chars returns its start pointer, so stepping one character
                    // ensures progress. This also ends the loop when only separators were left
                    // before eol.
                    f = r.ptr > f ? r.ptr : f + 1;
                }
            }
            p = eol + 1;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_OpenDeck(benchmark::State& state)
{
    const int s = side();
    for (auto _ : state)
    {
        vdm_ABAFil* p = vdm_ABAFilBegin();
        vdm_ABAFilOpen(p, 0, deckPath().c_str(), VDM_ABAFIL_TYPE);
        // Starting from zero makes counts that were never filled in fail the check below.
        int nn = 0, ne = 0;
        vdm_ABAFilGetNumEntities(p, 1, &nn);
        vdm_ABAFilGetNumEntities(p, 4, &ne);
        // A grid of side s has s * s nodes and (s - 1) * (s - 1) cells: 1,000,000 and 998,001 at
        // the default size.
        if (nn != s * s || ne != (s - 1) * (s - 1))
            state.SkipWithError("deck not read whole");
        vdm_ABAFilClose(p);
        vdm_ABAFilEnd(p);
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
    // These names must match the registered benchmarks, including the suffix produced by
    // Iterations(3) and UseRealTime().
    const double base = reporter.Time("BM_FromCharsBaseline/iterations:3/real_time");
    const double open = reporter.Time("BM_OpenDeck/iterations:3/real_time");
    if (base > 0.0)
        std::printf("deck open / from_chars over the same numbers: %.2f\n", open / base);
    std::remove(deckPath().c_str());
    return 0;
}
