// Opening a generated bulk data deck of about a million nodes (a grid of
// GRID and CQUAD4 cards; CORVEX_BENCH_CARDS sets the count) through its
// registered front-end: recognition, open, metadata and geometry. The floor
// is the kit's own bulk-data library opening the same deck and its library
// manager loading the model, in the same run. The ratio is printed (target:
// within 2x). The OUTPUT2 and state-database libraries the front-ends of
// those formats need are not in the kit yet.
#include <benchmark/benchmark.h>

#include "NGReaderRegistry.h"
#include "NGVdmFrontEnds.h"

#include "vdm_datafun.h"
#include "vdm_lman.h"
#include "vdm_nasfil.h"
#include "vis_model.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace bench_app_kit_frontends
{
int Cards()
{
    const char* n = std::getenv("CORVEX_BENCH_CARDS");
    const int v = n ? std::atoi(n) : 1000000;
    return v > 0 ? v : 1000000;
}

std::string Path()
{
    return "/tmp/bench_app_kit_frontends_" + std::to_string((long)getpid()) + ".bdf";
}

void WriteDeck(const std::string& path)
{
    std::ofstream f(path);
    f << "SOL 101\nCEND\nBEGIN BULK\n";
    const int n = Cards();
    int side = 1;
    while ((side + 1) * (side + 1) < n)
        side++;
    char line[96];
    for (int i = 0; i < n; i++)
    {
        std::snprintf(line, sizeof line, "GRID    %-8d        %-8.3f%-8.3f0.0\n", i + 1,
                      (double)(i % (side + 1)), (double)(i / (side + 1)));
        f << line;
    }
    for (int e = 0; e < side * side && e < n; e++)
    {
        const int r = e / side, c = e % side;
        const int a = r * (side + 1) + c + 1;
        if (a + side + 2 > n)
            break;
        std::snprintf(line, sizeof line, "CQUAD4  %-8d1       %-8d%-8d%-8d%-8d\n", e + 1, a, a + 1,
                      a + side + 2, a + side + 1);
        f << line;
    }
    f << "ENDDATA\n";
}

double Floor(const std::string& path)
{
    const auto start = std::chrono::steady_clock::now();
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_NASFil* nas = vdm_NASFilBegin();
    vdm_NASFilDataFun(nas, df);
    vdm_DataFunOpen(df, 0, path.c_str(), 18);
    vdm_LMan* lm = vdm_LManBegin();
    vdm_LManSetObject(lm, VDM_DATAFUN, df);
    vis_Model* model = vis_ModelBegin();
    vdm_LManLoadModel(lm, model);
    vis_ModelFreeObjects(model);
    vis_ModelEnd(model);
    vdm_LManEnd(lm);
    vdm_DataFunClose(df);
    vdm_NASFilEnd(nas);
    vdm_DataFunEnd(df);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double FrontEnd(const std::string& path, bool* ok)
{
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<XJFEMReader> reader(NGCreateFrontEnd(1006));
    XJStringArray names;
    names.Add(path.c_str());
    *ok = reader && reader->IsKnownDatabaseType(names) && reader->Init(names, nullptr);
    XJFRMetaData meta;
    *ok = *ok && reader->GetMetaData(&meta, nullptr);
    XJFRGeometry geometry;
    *ok = *ok && reader->GetGeometry(XJFRGeometryRequest(), &geometry, nullptr);
    reader.reset();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double g_floor = 0, g_frontEnd = 0;
bool g_ok = true;

void BM_KitFloor(benchmark::State& state)
{
    for (auto _ : state)
    {
        const double t = Floor(Path());
        g_floor = g_floor == 0 ? t : std::min(g_floor, t);
    }
}

void BM_FrontEnd(benchmark::State& state)
{
    for (auto _ : state)
    {
        bool ok = false;
        const double t = FrontEnd(Path(), &ok);
        g_ok = g_ok && ok;
        g_frontEnd = g_frontEnd == 0 ? t : std::min(g_frontEnd, t);
    }
}

BENCHMARK(BM_KitFloor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FrontEnd)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace bench_app_kit_frontends

int main(int argc, char** argv)
{
    using namespace bench_app_kit_frontends;
    WriteDeck(Path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(Path().c_str());
    std::printf("bulk deck, kit library and model load (floor): %.3f s, front-end: %.3f s, "
                "ratio %.2f%s\n",
                g_floor, g_frontEnd, g_floor > 0 ? g_frontEnd / g_floor : 0.0,
                g_ok ? "" : " (front-end FAILED)");
    return g_ok ? 0 : 1;
}
