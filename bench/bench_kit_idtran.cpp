// vis_IdTranIndex against std::unordered_map: 1M scattered solver ids to
// their positions. The ids lie in 1..16M, as sparse numbering does in real
// models; the block lookup costs 256 KB per 65536-id range in use.
#include "vis_idtran.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <unordered_map>
#include <vector>

namespace
{
const int kNumIds = 1000000;
const int kRange = 16 * 1024 * 1024;

// distinct ids in scattered order, and the same ids shuffled for the queries
struct Data
{
    std::vector<int> ids, queries;
};

const Data& TheData()
{
    static const Data data = []
    {
        std::mt19937 rng(56);
        std::vector<int> all(kRange);
        std::iota(all.begin(), all.end(), 1);
        std::shuffle(all.begin(), all.end(), rng);
        Data d;
        d.ids.assign(all.begin(), all.begin() + kNumIds);
        d.queries = d.ids;
        std::shuffle(d.queries.begin(), d.queries.end(), rng);
        return d;
    }();
    return data;
}

void BM_IdTranIndex(benchmark::State& state)
{
    const Data& d = TheData();
    vis_IdTran* t = vis_IdTranBegin();
    vis_IdTranDef(t, kNumIds);
    for (int i = 0; i < kNumIds; ++i)
        vis_IdTranSetId(t, i + 1, d.ids[i]);
    int index = 0;
    vis_IdTranIndex(t, d.ids[0], &index); // builds the lookup
    for (auto _ : state)
    {
        long long sum = 0;
        for (int id : d.queries)
        {
            vis_IdTranIndex(t, id, &index);
            sum += index;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kNumIds);
    vis_IdTranEnd(t);
}

void BM_UnorderedMapFind(benchmark::State& state)
{
    const Data& d = TheData();
    std::unordered_map<int, int> m;
    m.reserve(kNumIds);
    for (int i = 0; i < kNumIds; ++i)
        m[d.ids[i]] = i + 1;
    for (auto _ : state)
    {
        long long sum = 0;
        for (int id : d.queries)
        {
            auto it = m.find(id);
            sum += it == m.end() ? 0 : it->second;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kNumIds);
}

// filling the list and building the lookup, against filling the map
void BM_IdTranBuild(benchmark::State& state)
{
    const Data& d = TheData();
    for (auto _ : state)
    {
        vis_IdTran* t = vis_IdTranBegin();
        vis_IdTranDef(t, kNumIds);
        for (int i = 0; i < kNumIds; ++i)
            vis_IdTranSetId(t, i + 1, d.ids[i]);
        int index = 0;
        vis_IdTranIndex(t, d.ids[0], &index);
        benchmark::DoNotOptimize(index);
        vis_IdTranEnd(t);
    }
}

void BM_UnorderedMapBuild(benchmark::State& state)
{
    const Data& d = TheData();
    for (auto _ : state)
    {
        std::unordered_map<int, int> m;
        for (int i = 0; i < kNumIds; ++i)
            m[d.ids[i]] = i + 1;
        benchmark::DoNotOptimize(m.size());
    }
}

BENCHMARK(BM_IdTranIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnorderedMapFind)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdTranBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnorderedMapBuild)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
