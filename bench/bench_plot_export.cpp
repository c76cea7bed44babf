// "plot exportdata" of a plot of three curves of 1,000,000 points each, as
// a tab-separated text table; the baseline writes the same bytes with one
// plain fwrite, in the same run, and both files must hold the same bytes.
// The ratio of the export to the baseline (min of 3) is printed, and the
// time of an export whose curves must first be merged onto one abscissa.
// Run it on an X display (xvfb-run): the application makes its engine
// instance there.
#include "bench_app.h"
#include "bench_common.h"

#include "NGPOPlot.h"
#include "NGPlotManager.h"
#include "NGProject.h"

#include "XJONumericArrays.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace bench_plot_export
{
using namespace BenchApp;
using BenchCommon::MinSeconds;
using BenchCommon::ReadFile;

const int kPoints = 1000000;

// Three curves over x = i / 1000; with shifted, the third one's abscissae
// lie half a step off, so the export merges.
NGPOPlot* MakePlot(const char* name, bool shifted)
{
    if (Run(std::string("plot new ") + name) != 256)
        return nullptr;
    NGPOPlot* plot = NGGetProject()->GetPlotManager()->GetActivePlot();
    if (!plot)
        return nullptr;
    XJFloatArray x, y;
    if (!x.SetSize(kPoints, -1, true) || !y.SetSize(kPoints, -1, true))
        return nullptr;
    for (int c = 0; c < 3; ++c)
    {
        for (int i = 0; i < kPoints; ++i)
        {
            x[i] = float(i) / 1000.0f + (shifted && c == 2 ? 0.0005f : 0.0f);
            y[i] = float((c + 1) * std::sin(i / 5000.0));
        }
        plot->AddDerivedCurve(XJString::Format("C%d", c + 1), x, y);
    }
    return plot->GetNumCurves() == 3 ? plot : nullptr;
}

std::string s_path;
std::string s_basePath;
std::string s_bytes;

void Export()
{
    Run("plot exportdata \"" + s_path + "\", , txt, tab");
}

void Fwrite()
{
    FILE* f = std::fopen(s_basePath.c_str(), "wb");
    if (!f)
        return;
    std::fwrite(s_bytes.data(), 1, s_bytes.size(), f);
    std::fclose(f);
}

void BM_PlotExportData(benchmark::State& state)
{
    for (auto _ : state)
        Export();
}
BENCHMARK(BM_PlotExportData)->Unit(benchmark::kMillisecond);

void BM_PlainFwrite(benchmark::State& state)
{
    for (auto _ : state)
        Fwrite();
}
BENCHMARK(BM_PlainFwrite)->Unit(benchmark::kMillisecond);

} // namespace bench_plot_export

int main(int argc, char** argv)
{
    using namespace bench_plot_export;
    NGApplication app(argc, argv);
    if (!StartEngine(app))
        return 1;
    s_path = "/tmp/bench_plot_export_" + std::to_string(getpid()) + ".txt";
    s_basePath = s_path + ".base";
    if (Run("project new") != 256 || !MakePlot("Merged", true) || !MakePlot("Export", false))
    {
        std::fprintf(stderr, "the plots could not be made\n");
        return 1;
    }
    Export();
    s_bytes = ReadFile(s_path);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    const double ours = MinSeconds(Export);
    const double base = MinSeconds(Fwrite);
    const bool same = !s_bytes.empty() && ReadFile(s_path) == ReadFile(s_basePath);
    Run("plot select Merged");
    const double merged = MinSeconds(Export);
    std::printf("plot exportdata of 3 curves of %d points (%zu bytes): %.1f ms, plain fwrite: "
                "%.1f ms, ratio %.2f, same bytes: %s; with a merge: %.1f ms\n",
                kPoints, s_bytes.size(), ours * 1e3, base * 1e3, ours / base, same ? "yes" : "NO",
                merged * 1e3);
    Run("project close");
    app.Close();
    unlink(s_path.c_str());
    unlink(s_basePath.c_str());
    return same ? 0 : 1;
}
