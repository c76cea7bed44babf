// A history curve over 5,000 states of a generated model: the curve object
// extracts the values of one node through the data interface and draws
// them in its plot window. The baseline hands the same points to a plain
// Qwt curve (setSamples) and replots, in the same run; both must end with
// the same points. The ratio of the curve to the baseline (min of 3) is
// printed. Run it on an X display (xvfb-run): the application makes its
// engine instance there.
#include "bench_app.h"
#include "bench_common.h"

#include "NGOCCurve.h"
#include "NGPOCurve.h"
#include "NGPOPlot.h"
#include "NGPlot.h"
#include "NGPlotManager.h"
#include "NGProject.h"

#include <qwt_plot.h>
#include <qwt_plot_curve.h>

#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace bench_plot_curves
{
using namespace BenchApp;
using BenchCommon::MinSeconds;

const int kStates = 5000;

// One quad of four nodes; node n's scalar at step s is n * sin(s / 100).
std::string WriteModel()
{
    const std::string path = "/tmp/bench_plot_curves_" + std::to_string(getpid()) + ".xjf";
    std::ofstream out(path);
    out << "*XJF-1.00\n\n*NODES 1\n%WITH_ID\n1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n\n"
           "*ELEMENTS 1\n%NODES #1\n%NAME \"Quad\"\n%WITH_ID\n%MAP_NODE_IDS\n%PART_ID 1\n%QUADS\n"
           "1 1 2 3 4\n\n*CORVEXGEOMETRY 1\n%NAME \"Model\"\n%STEP 1\n%ELEMENTS\n1\n\n"
           "*CORVEXSCALAR 1\n%NAME \"Value\"\n%RESULT_ID #1\n";
    for (int s = 1; s <= kStates; ++s)
        out << "%STEP " << s << "\n%STEPTIME " << 0.01 * s << "\n" << 1000 + s << "\n";
    out << "\n";
    for (int s = 1; s <= kStates; ++s)
    {
        out << "*RESULTS " << 1000 + s << "\n%WITH_ID\n%DIMENSION 1\n%PER_NODE #1\n";
        for (int n = 1; n <= 4; ++n)
            out << n << " " << n * std::sin(s / 100.0) << "\n";
        out << "\n";
    }
    return path;
}

struct Scene
{
    NGPOCurve* curve = nullptr;
    NGPlot* window = nullptr;
};

bool MakeScene(const std::string& model, Scene& scene)
{
    if (Run("project new") != 256 || Run("database add \"" + model + "\"") != 256 ||
        Run("case activeselect") >= 512 || Run("case database bench_plot_curves") >= 512 ||
        Run("plot new") != 256 || Run("curve new A, history") != 256 ||
        Run("curve itemspec node 3") != 256 || Run("curve yvalues Value") != 256)
        return false;
    NGPlotManager* plots = NGGetProject()->GetPlotManager();
    NGPOPlot* plot = plots->GetActivePlot();
    scene.window = plots->GetActivePlotWindow();
    scene.curve = plot ? dynamic_cast<NGPOCurve*>(plot->GetCurveClass()->GetCurve(0)) : nullptr;
    return scene.curve && scene.window && scene.curve->GetYValues().GetNumItems() == kStates;
}

// The curve object: query, copy into the window's curve, rescale, replot.
void Extract(Scene& scene)
{
    scene.curve->SetChanged();
    scene.curve->UpdateCurveData();
}

// The same points straight into a Qwt curve of a plain plot.
struct Baseline
{
    QwtPlot plot;
    QwtPlotCurve* curve = new QwtPlotCurve;
    QVector<double> x, y;
    Baseline(const XJFloatArray& xs, const XJFloatArray& ys)
    {
        curve->attach(&plot);
        plot.resize(320, 240);
        // Shown like the plot window, so that a replot draws.
        plot.show();
        for (int i = 0; i < xs.GetNumItems(); ++i)
        {
            x.append(xs[i]);
            y.append(ys[i]);
        }
    }
    void Draw()
    {
        curve->setSamples(x, y);
        plot.replot();
    }
};

Scene* s_scene = nullptr;
Baseline* s_baseline = nullptr;

void BM_CurveObject(benchmark::State& state)
{
    for (auto _ : state)
        Extract(*s_scene);
}
BENCHMARK(BM_CurveObject)->Unit(benchmark::kMillisecond);

void BM_QwtSetSamples(benchmark::State& state)
{
    for (auto _ : state)
        s_baseline->Draw();
}
BENCHMARK(BM_QwtSetSamples)->Unit(benchmark::kMillisecond);

} // namespace bench_plot_curves

int main(int argc, char** argv)
{
    using namespace bench_plot_curves;
    NGApplication app(argc, argv);
    if (!StartEngine(app))
        return 1;
    const std::string model = WriteModel();
    Scene scene;
    if (!MakeScene(model, scene))
    {
        std::fprintf(stderr, "the history curve could not be made\n");
        unlink(model.c_str());
        return 1;
    }
    scene.window->resize(320, 240);
    Baseline baseline(scene.curve->GetXValues(), scene.curve->GetYValues());
    s_scene = &scene;
    s_baseline = &baseline;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    const double ours = MinSeconds([&] { Extract(scene); });
    const double base = MinSeconds([&] { baseline.Draw(); });
    // The window's part alone: copying the points in, rescaling, drawing.
    const double drawing = MinSeconds([&] { scene.window->UpdateCurve(scene.curve); });
    // Both end with the same points.
    const QwtPlotCurve* drawn = scene.window->GetCurve(scene.curve->GetCurveKey());
    bool same = drawn && drawn->dataSize() == baseline.curve->dataSize();
    for (size_t i = 0; same && i < drawn->dataSize(); ++i)
        same = drawn->sample(i) == baseline.curve->sample(i);
    std::printf("history curve over %d states: %.3f ms (of which the window %.3f ms), "
                "setSamples and replot: %.3f ms, ratio %.2f (window alone %.2f), same points: %s\n",
                kStates, ours * 1e3, drawing * 1e3, base * 1e3, ours / base, drawing / base,
                same ? "yes" : "NO");
    Run("project close");
    app.Close();
    unlink(model.c_str());
    return same ? 0 : 1;
}
