// Reading a PATRAN neutral file of a 500 x 500 grid of quadrilaterals
// (250,000 nodes) that the kit's writer made. The baseline reads the same
// bytes and turns every number of every card into a value with
// std::from_chars; the ratio of reader to baseline is printed (target:
// within 2x).
#include <benchmark/benchmark.h>

#include "bench_ratio.h"

#include "vdm_patlib.h"
#include "vis_connect.h"
#include "vis_model.h"
#include "vis_patlwt.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench_kit_patran
{
const int kSide = 500;

// The name depends on the process id alone, so each call in a run gives the same path, and main
// can remove the file without calling TheFile.
std::string Path()
{
    return "/tmp/bench_kit_patran_" + std::to_string((long)getpid()) + ".pat";
}

/* writes the file once */
const std::string& TheFile()
{
    // An empty path means that the file has not been written yet; later calls return early.
    static std::string path;
    if (!path.empty())
        return path;
    path = Path();
    const int n = kSide;
    vis_Connect* c = vis_ConnectBegin();
    // The sizes are declared up front: 250,000 nodes and 499 * 499 = 249,001 elements.
    vis_ConnectDef(c, n * n, (n - 1) * (n - 1));
    for (int j = 0; j < n; j++)
        for (int i = 0; i < n; i++)
        {
            const int id = 1 + j * n + i;
            // The small sine wave in z gives the file varied digits and signs instead of a column
            // of zeros.
            const double x[3] = {0.01 * i, 0.01 * j, 0.001 * std::sin(0.05 * (i + j))};
            vis_ConnectSetCoordsdv(c, id, x);
            vis_ConnectSetNodeAssoc(c, 0, id, 1);
            vis_ConnectSetNodeAssoc(c, 10, id, id);
        }
    int e = 0;
    for (int j = 0; j + 1 < n; j++)
        for (int i = 0; i + 1 < n; i++)
        {
            const int a = 1 + j * n + i;
            // The corners go round the quadrilateral: the first element joins nodes 1, 2, 502 and
            // 501.
            const int q[4] = {a, a + 1, a + 1 + n, a + n};
            ++e;
            vis_ConnectSetTopology(c, e, 3, 2, 0, 0);
            vis_ConnectSetElemNode(c, e, q);
            vis_ConnectSetElemAssoc(c, 0, e, 2);
            vis_ConnectSetElemAssoc(c, 10, e, e);
        }
    vis_Model* m = vis_ModelBegin();
    // The writer reaches the mesh through the model, so c has to stay alive until the write below
    // is done.
    vis_ModelSetObject(m, 2080, c);
    vis_PatLwt* w = vis_PatLwtBegin();
    vis_PatLwtWriteModel(w, m, path.c_str());
    vis_PatLwtEnd(w);
    vis_ModelEnd(m);
    vis_ConnectEnd(c);
    return path;
}

void BM_FromCharsBaseline(benchmark::State& state)
{
    // Fetched before the loop, so writing the file is not timed here.
    const std::string& path = TheFile();
    double sum = 0.0;
    for (auto _ : state)
    {
        FILE* f = fopen(path.c_str(), "rb");
        std::vector<char> bytes;
        char buf[1 << 16];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0)
            bytes.insert(bytes.end(), buf, buf + n);
        fclose(f);
        const char* p = bytes.data();
        const char* end = p + bytes.size();
        while (p < end)
        {
            // Steps over blanks, line ends and the letter G, none of which can start a number.
            while (p < end && (*p == ' ' || *p == '\n' || *p == 'G'))
                p++;
            double v = 0.0;
            // Parsing stops at the first character that cannot continue the number, so values that
            // touch are still split: after 0.1E+00-0.2E+00 the first call stops at the second
            // minus sign and the next call starts there.
            auto r = std::from_chars(p, end, v);
            // Without the step forward on a failed parse, the loop would stay on the same
            // character forever.
            if (r.ec != std::errc())
                p++;
            else
            {
                // Using each value keeps the compiler from dropping the conversions.
                sum += v;
                p = r.ptr;
            }
        }
    }
    benchmark::DoNotOptimize(sum);
}

void BM_PatLibRead(benchmark::State& state)
{
    const std::string& path = TheFile();
    for (auto _ : state)
    {
        vdm_PatLib* p = vdm_PatLibBegin();
        vdm_PatLibOpen(p, 0, path.c_str(), 20);
        // The node count is compared with the 250,000 written, so a read that ends early without
        // an error is reported too.
        if (vdm_PatLibError(p) || p->frame.numnode != kSide * kSide)
            state.SkipWithError("read failed");
        vdm_PatLibClose(p);
        vdm_PatLibEnd(p);
    }
}
} // namespace bench_kit_patran

using namespace bench_kit_patran;
BENCHMARK(BM_FromCharsBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_PatLibRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatio::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must match the registrations above, including the iteration count of 2. The ratio
    // is optional, and nothing is printed if there is none.
    std::optional<double> r = reporter.Ratio("BM_PatLibRead/iterations:2/real_time",
                                             "BM_FromCharsBaseline/iterations:2/real_time");
    if (r)
        std::printf("PATRAN neutral reader / std::from_chars over its numbers: %.2f\n", *r);
    std::remove(Path().c_str());
    return 0;
}
