// "internal benchmark 50" on a view of a generated model of a million
// hexahedra (a 1000 x 1000 x 1 grid, written as binary XJF and opened as a
// database) in an 800 x 600 window, against the same 50 draws of the view
// timed directly in the same run on the same clock (processor time of the
// process) and on the wall clock. Both sides must draw 50 times and count
// the same polygons before the ratio is printed; the command should report
// within 5% of the direct figure. The fastest of five rounds of each
// counts (CORVEX_BENCH_ROUNDS sets another number of rounds,
// CORVEX_BENCH_SIDE another grid side, CORVEX_BENCH_DRAWS another count).
// Run it on an X display (xvfb-run).
#include "bench_app.h"
#include "bench_common.h"

#include "NGCMInternal.h"

#include "XJOClock.h"
#include "XJOFrame.h"
#include "XJOPart.h"
#include "XJOView.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench_internal_benchmark
{
using namespace BenchApp;
using BenchCommon::EnvInt;

struct Round
{
    double cpuMs = 1e30;
    double wallMs = 1e30;
};

long long FramePolygons(XJView* view)
{
    long long n = 0;
    if (XJFrame* frame = view->GetCurrentFrame())
        for (int i = 0; i < frame->GetNumParts(); ++i)
            if (const XJPart* part = frame->GetPart(i))
                n += part->GetNumPolygons();
    return n;
}
} // namespace bench_internal_benchmark

int main(int argc, char** argv)
{
    using namespace bench_internal_benchmark;
    const std::string dir = SettingsFolder("bench_internal_benchmark");
    if (dir.empty())
        return 1;
    const std::string grid = dir + "/grid.xjf";
    const int side = EnvInt("CORVEX_BENCH_SIDE", 1000);
    const int draws = EnvInt("CORVEX_BENCH_DRAWS", 50);
    if (!WriteGrid(grid, side, side, 1, 0, 0))
        return 1;
    NGApplication app(argc, argv);
    if (!StartEngine(app))
        return 1;
    const ShownWindow shown = ShowInWindow(app, grid, 20000);
    NGMainWindow* window = shown.window;
    NGView* view = shown.view;
    if (!view)
    {
        std::fprintf(stderr, "the grid could not be shown\n");
        return 1;
    }
    // The first draws build what later draws reuse; neither side pays them.
    for (int i = 0; i < 3; ++i)
        view->Draw(false, false);

    NGCMInternal& module = NGGetCommandHandler()->GetInternalModule();
    const std::string line = "internal benchmark " + std::to_string(draws);
    Round command, direct;
    bool ok = true;
    long long commandPolygons = -1;
    const long long polygons = FramePolygons(view);
    auto byCommand = [&]()
    {
        const int before = view->GetDrawCount();
        const auto start = std::chrono::steady_clock::now();
        const unsigned int status = Run(line);
        const double wall =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (status != 256 || view->GetDrawCount() - before != draws ||
            module.GetLastBenchmark().redraws != draws)
            ok = false;
        commandPolygons = module.GetLastBenchmark().polygons;
        std::printf("  round: command %.0f ms\n", module.GetLastBenchmark().elapsedMs);
        command.cpuMs = std::min(command.cpuMs, module.GetLastBenchmark().elapsedMs);
        command.wallMs = std::min(command.wallMs, wall);
    };
    auto byHand = [&]()
    {
        const int before = view->GetDrawCount();
        const auto start = std::chrono::steady_clock::now();
        XJClockTimer clock;
        for (int i = 0; i < draws; ++i)
            view->Draw(false, false);
        const double cpu = double(clock.GetElapsedMs());
        const double wall =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (view->GetDrawCount() - before != draws)
            ok = false;
        std::printf("  round: direct %.0f ms\n", cpu);
        direct.cpuMs = std::min(direct.cpuMs, cpu);
        direct.wallMs = std::min(direct.wallMs, wall);
    };
    // The two take turns at going first, so neither always follows the other;
    // on a shared machine the fastest round of each is the one least
    // disturbed.
    const int rounds = EnvInt("CORVEX_BENCH_ROUNDS", 5);
    for (int round = 0; round < rounds; ++round)
    {
        if (round % 2 == 0)
        {
            byCommand();
            byHand();
        }
        else
        {
            byHand();
            byCommand();
        }
    }
    const bool same = ok && commandPolygons == polygons && polygons > 0;

    std::printf("%d draws of a %d x %d x 1 grid (%lld polygons drawn), min of %d:\n", draws, side,
                side, polygons, rounds);
    std::printf("  \"%s\" reports %.0f ms processor time (%.1f ms wall)\n", line.c_str(),
                command.cpuMs, command.wallMs);
    std::printf("  direct XJView::Draw loop: %.0f ms processor time (%.1f ms wall)\n", direct.cpuMs,
                direct.wallMs);
    int result = 0;
    if (!same)
    {
        std::printf("the two sides did not draw alike (polygons %lld vs %lld): no ratio\n",
                    commandPolygons, polygons);
        result = 1;
    }
    else
    {
        const double ratio = command.cpuMs / direct.cpuMs;
        std::printf("ratio command / direct: %.3f processor time, %.3f wall (%s 5%%)\n", ratio,
                    command.wallMs / direct.wallMs,
                    ratio >= 0.95 && ratio <= 1.05 ? "within" : "NOT within");
    }
    Run("project close");
    app.setMainWidget(nullptr);
    delete window;
    app.Close();
    std::system(("rm -rf " + dir).c_str());
    return result;
}
