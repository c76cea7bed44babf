// The information pages of a frame of a million quads: the statistics page
// of the view's current frame and the page of the scalar shown on it (its
// range over the frames), against one plain pass over the same node values
// computing their minimum, maximum and mean, in the same run. The scalar
// page must give the pass's minimum and maximum, the statistics page its
// million elements. The ratio of each page to the pass (min of 3) is
// printed. Run it on an X display (xvfb-run): the application makes its
// engine instance there.
#include "bench_app.h"
#include "bench_common.h"

#include "NGViewCase.h"

#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataPartResults.h"
#include "XJODatabase.h"
#include "XJOFrame.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace bench_info_pages
{
using namespace BenchApp;
using BenchCommon::MinSeconds;

const int kSide = 1000; // quads along each edge

// A flat grid of kSide x kSide quads; node (i, j) carries the value
// i - 2 j, so the extremes sit at two corners.
std::string WriteModel()
{
    const std::string path = "/tmp/bench_info_pages_" + std::to_string(getpid()) + ".xjf";
    std::ofstream out(path);
    const int n = kSide + 1;
    out << "*XJF-1.00\n\n*NODES 1\n";
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            out << i << ' ' << j << " 0\n";
    out << "\n*ELEMENTS 1\n%NODES #1\n%NAME \"Grid\"\n%NO_ID\n%MAP_NODE_INDICES\n%PART_ID 1\n"
           "%QUADS\n";
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i)
        {
            const int a = j * n + i + 1;
            out << a << ' ' << a + 1 << ' ' << a + 1 + n << ' ' << a + n << '\n';
        }
    out << "\n*RESULTS 2\n%NO_ID\n%DIMENSION 1\n%PER_NODE #1\n";
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            out << i - 2 * j << '\n';
    out << "\n*CORVEXGEOMETRY 1\n%STEP 1\n%STEPNAME \"Time 1\"\n%GEOMETRY_ID 1\n%ELEMENTS\n1\n\n"
           "*CORVEXSTATEINFO 1\n%STATE_ID 1\n%STEP 1\n%STATE_NAME \"Time 1\"\n%REF_VALUE 1\n"
           "%REF_TIME\n\n"
           "*CORVEXSCALAR 1\n%NAME \"Value\"\n%RESULT_ID #1\n%STEP 1\n%STEPNAME \"Time 1\"\n2\n\n";
    return path;
}

struct Scene
{
    NGViewCase* viewCase = nullptr;
    NGView* view = nullptr;
    XJResultID scalar;
    const XJFloatArray* values = nullptr;
};

bool MakeScene(const std::string& model, Scene& scene)
{
    if (Run("project new") != 256 || Run("database add \"" + model + "\"") != 256 ||
        Run("case activeselect") >= 512 || Run("case database bench_info_pages") >= 512 ||
        Run("result fringes Value") >= 512)
        return false;
    scene.view = static_cast<NGView*>(NGGetActiveView());
    scene.viewCase = scene.view ? dynamic_cast<NGViewCase*>(scene.view->GetViewCase()) : nullptr;
    const XJFrame* frame = scene.view ? scene.view->GetCurrentFrame() : nullptr;
    if (!scene.viewCase || !frame || frame->GetNumParts() != 1)
        return false;
    const XJDatabaseMetaData* meta = scene.viewCase->GetDatabase()->GetMetaData();
    if (!meta || meta->m_apScalarInfo.GetNumItems() == 0 || !meta->m_apScalarInfo[0])
        return false;
    scene.scalar = XJResultID(meta->m_apScalarInfo[0]->m_iID, -1);
    const XJPartScalarResult* result = frame->GetPart(0)->GetScalarResult();
    const XJDataPartScalarResult* data = result ? result->GetDataPartResult() : nullptr;
    scene.values = data ? data->GetValues() : nullptr;
    return scene.values && scene.values->GetNumItems() == (kSide + 1) * (kSide + 1);
}

struct Pass
{
    float min = 0.0f, max = 0.0f;
    double mean = 0.0;
};

// The baseline: one pass over the node values.
Pass OnePass(const XJFloatArray& values)
{
    Pass pass;
    const float* v = values.GetData();
    const int n = values.GetNumItems();
    if (n == 0)
        return pass;
    float lo = v[0], hi = v[0];
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
    {
        lo = std::min(lo, v[i]);
        hi = std::max(hi, v[i]);
        sum += v[i];
    }
    pass.min = lo;
    pass.max = hi;
    pass.mean = sum / n;
    return pass;
}

Scene* s_scene = nullptr;

void BM_FrameStatisticsPage(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(s_scene->viewCase->GetFrameStatistics(s_scene->view));
}
BENCHMARK(BM_FrameStatisticsPage)->Unit(benchmark::kMillisecond);

void BM_ScalarPage(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(s_scene->viewCase->GetScalarResultInfo(s_scene->scalar));
}
BENCHMARK(BM_ScalarPage)->Unit(benchmark::kMillisecond);

void BM_OnePass(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(OnePass(*s_scene->values));
}
BENCHMARK(BM_OnePass)->Unit(benchmark::kMillisecond);

bool Has(const XJString& page, const XJString& part)
{
    return std::string(~page).find(~part) != std::string::npos;
}

} // namespace bench_info_pages

int main(int argc, char** argv)
{
    using namespace bench_info_pages;
    NGApplication app(argc, argv);
    if (!StartEngine(app))
        return 1;
    const std::string model = WriteModel();
    Scene scene;
    if (!MakeScene(model, scene))
    {
        std::fprintf(stderr, "the grid could not be shown\n");
        unlink(model.c_str());
        return 1;
    }
    s_scene = &scene;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    XJString statistics, scalar;
    Pass pass;
    const double statisticsTime = MinSeconds(
        [&] { return statistics = scene.viewCase->GetFrameStatistics(scene.view); });
    const double scalarTime =
        MinSeconds([&] { return scalar = scene.viewCase->GetScalarResultInfo(scene.scalar); });
    const double passTime = MinSeconds([&] { return pass = OnePass(*scene.values); });

    // The pages say what the pass found.
    const NGViewCase& c = *scene.viewCase;
    const XJString cells = "</font></td><td>";
    const bool same =
        Has(scalar, c.Translate("Minimum:") + cells + c.FormatNumber(pass.min) + "</td>") &&
        Has(scalar, c.Translate("Maximum:") + cells + c.FormatNumber(pass.max) + "</td>") &&
        Has(statistics,
            c.Translate("Num. elements:") + cells + XJString::Format("%d", kSide * kSide));
    std::printf("%d elements, %d node values (min %g, max %g, mean %g):\n"
                "  statistics page %.3f ms, scalar page %.3f ms, one pass %.3f ms\n"
                "  ratio statistics/pass %.2f, scalar/pass %.2f, pages agree with the pass: %s\n",
                kSide * kSide, scene.values->GetNumItems(), double(pass.min), double(pass.max),
                pass.mean, statisticsTime * 1e3, scalarTime * 1e3, passTime * 1e3,
                statisticsTime / passTime, scalarTime / passTime, same ? "yes" : "NO");
    Run("project close");
    app.Close();
    unlink(model.c_str());
    return same ? 0 : 1;
}
