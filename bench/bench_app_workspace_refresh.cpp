// Refreshing a workspace object tree whose model did not change: the rows
// are found by id and kept, nothing is made or deleted. The baseline is the
// naive rebuild, clearing a plain tree and making every row again, timed in
// the same run, over growing trees; the ratio of the refresh to the rebuild
// is printed for each. And a
// fill of 100,000 rows through the workspace list view against the same
// fill of a bare tree widget, the fastest of three runs each.
#include <benchmark/benchmark.h>

#include "bench_ratio.h"

#include "NGListView.h"
#include "NGListViewObjectsBase.h"
#include "bench_object_class.h"

#include "NGObjectClass.h"
#include "NGObjectClassManager.h"
#include "NGPropertiesObject.h"

#include <QApplication>
#include <QTreeWidget>

#include <cstdio>
#include <memory>
#include <string>

namespace bench_app_workspace_refresh
{
using BenchObjectClass::Parts;

class Tree : public NGListViewObjectsBase
{
  public:
    Tree() : NGListViewObjectsBase(nullptr, "pTree") {}
    using NGListViewObjectsBase::Refresh;
};

struct Model
{
    explicit Model(int n) : manager(new NGObjectClassManager(false))
    {
        Parts* parts = new Parts;
        XJIntArray ids;
        for (int i = 0; i < n; ++i)
            ids.Add(i);
        parts->SyncWithObjectIDArray(ids);
        for (int i = 0; i < n; ++i)
            parts->GetPropertiesObject(i)->SetName(XJString::Format("Part %d", i));
        manager->AdoptObjectClass(parts);
    }
    std::unique_ptr<NGObjectClassManager> manager;
};

void BM_RefreshUnchanged(benchmark::State& state)
{
    Model model(static_cast<int>(state.range(0)));
    Tree tree;
    tree.SetObjectClassManager(model.manager.get());
    tree.Refresh();
    for (auto _ : state)
        tree.Refresh();
}
BENCHMARK(BM_RefreshUnchanged)->Arg(1250)->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

void BM_BaselineRebuild(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    QTreeWidget tree;
    for (auto _ : state)
    {
        tree.clear();
        QTreeWidgetItem* group = new QTreeWidgetItem(&tree, QStringList(QStringLiteral("Parts")));
        for (int i = 0; i < n; ++i)
            new QTreeWidgetItem(group, QStringList(QStringLiteral("Part %1").arg(i)));
    }
}
BENCHMARK(BM_BaselineRebuild)->Arg(1250)->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);
constexpr int kFillRows = 100000;

// What a fill left, to check that both fills made the same tree.
std::string Digest(QTreeWidget& tree)
{
    const int n = tree.topLevelItemCount();
    if (n == 0)
        return std::string();
    return std::to_string(n) + "|" + tree.topLevelItem(0)->text(0).toStdString() + "|" +
           tree.topLevelItem(n - 1)->text(0).toStdString();
}

std::string g_listViewDigest;
std::string g_treeDigest;

void BM_ListViewFill(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    NGListView view(nullptr, "pFill");
    for (auto _ : state)
    {
        view.clear();
        for (int i = 0; i < n; ++i)
            new NGListViewItem(i, &view, QStringLiteral("Item %1").arg(i));
    }
    g_listViewDigest = Digest(view);
}
BENCHMARK(BM_ListViewFill)->Arg(kFillRows)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_BaselineTreeFill(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    QTreeWidget tree;
    for (auto _ : state)
    {
        tree.clear();
        for (int i = 0; i < n; ++i)
            new QTreeWidgetItem(&tree, QStringList(QStringLiteral("Item %1").arg(i)));
    }
    g_treeDigest = Digest(tree);
}
BENCHMARK(BM_BaselineTreeFill)->Arg(kFillRows)->Repetitions(3)->Unit(benchmark::kMillisecond);
} // namespace bench_app_workspace_refresh

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Repeated runs keep their fastest; the aggregates are left out.
    BenchRatio::Options options(BenchRatio::FunctionAndArgs, BenchRatio::RealTime,
                                BenchRatio::Runs::Iterations);
    options.keepFastest = true;
    BenchRatio::RatioReporter reporter(options);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Over growing trees: a refresh that grows as the rebuild does keeps
    // the ratio flat.
    for (const char* rows : {"1250", "5000", "20000", "80000"})
        if (const auto ratio = reporter.Ratio(std::string("BM_RefreshUnchanged/") + rows,
                                              std::string("BM_BaselineRebuild/") + rows))
            std::printf("refresh of an unchanged tree / naive rebuild, %6s rows: %.2f\n", rows, *ratio);
    using namespace bench_app_workspace_refresh;
    if (g_listViewDigest != g_treeDigest)
    {
        std::fprintf(stderr, "the two fills differ: %s against %s\n", g_listViewDigest.c_str(),
                     g_treeDigest.c_str());
        return 1;
    }
    if (const auto ratio = reporter.Ratio("BM_ListViewFill/100000", "BM_BaselineTreeFill/100000"))
        std::printf("list view fill / bare tree fill, %d rows (min of 3): %.2f\n", kFillRows,
                    *ratio);
    return 0;
}
