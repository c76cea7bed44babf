// IntHash and Dictionary against std::unordered_map at 1M keys.
#include "vsy_dictionary.h"
#include "vsy_hashtable.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
// Each timed pass creates a container, inserts every key, looks every key up again and destroys
// the container, so growth and teardown count in the result. Key vectors are made before the
// timing loop and stay out of it. Both sides of a pair run the same loops over the same keys and
// sum the values found, and the sum goes to DoNotOptimize so the lookups cannot be dropped.
const int kNumKeys = 1000000;

// The fixed seed gives the same sequence on each call, so the two random benchmarks get equal
// keys. Repeats can occur among the draws, which does no harm to the map's sum because a key's
// value is the key itself.
std::vector<int> RandomKeys()
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> dist(1, 2000000000);
    std::vector<int> keys(kNumKeys);
    for (int& k : keys)
        k = dist(rng);
    return keys;
}

// Keys run from 1 to 1000000, so 0 is not used as a key.
std::vector<int> SequentialKeys()
{
    std::vector<int> keys(kNumKeys);
    for (int i = 0; i < kNumKeys; ++i)
        keys[i] = i + 1;
    return keys;
}

std::vector<std::string> NameKeys()
{
    std::vector<std::string> names(kNumKeys);
    char buf[32];
    for (int i = 0; i < kNumKeys; ++i)
    {
        // The zero padding gives all names one length: i = 42 makes PART_0000042_SHELL, 18
        // characters.
        std::snprintf(buf, sizeof(buf), "PART_%07d_SHELL", i);
        names[i] = buf;
    }
    return names;
}

void RunIntHash(benchmark::State& state, const std::vector<int>& keys)
{
    for (auto _ : state)
    {
        vsy_IntHash* h = vsy_IntHashBegin();
        vsy_IntHashDef(h, 1000);
        for (int k : keys)
            vsy_IntHashInsert(h, k, k);
        long long sum = 0;
        for (int k : keys)
        {
            int v = 0;
            vsy_IntHashLookup(h, k, &v);
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
        vsy_IntHashEnd(h);
    }
}

void RunStdInt(benchmark::State& state, const std::vector<int>& keys)
{
    for (auto _ : state)
    {
        std::unordered_map<int, int> m;
        for (int k : keys)
            m[k] = k;
        long long sum = 0;
        // The iterator is used without a test against end(), which holds only because the loop
        // above inserted each of these keys.
        for (int k : keys)
            sum += m.find(k)->second;
        benchmark::DoNotOptimize(sum);
    }
}

void BM_IntHashRandom(benchmark::State& state) { RunIntHash(state, RandomKeys()); }
void BM_StdMapRandom(benchmark::State& state) { RunStdInt(state, RandomKeys()); }
void BM_IntHashSequential(benchmark::State& state) { RunIntHash(state, SequentialKeys()); }
void BM_StdMapSequential(benchmark::State& state) { RunStdInt(state, SequentialKeys()); }

void BM_Dictionary(benchmark::State& state)
{
    const std::vector<std::string> names = NameKeys();
    for (auto _ : state)
    {
        vsy_Dictionary* d = vsy_DictionaryBegin();
        vsy_DictionaryDef(d, 1000);
        // The number itself is stored in the pointer, with nothing allocated. Adding 1 keeps index
        // 0 from becoming a null pointer.
        for (int i = 0; i < kNumKeys; ++i)
            vsy_DictionaryInsert(d, names[i].c_str(), reinterpret_cast<void*>(intptr_t(i + 1)));
        long long sum = 0;
        for (int i = 0; i < kNumKeys; ++i)
        {
            void* v = nullptr;
            vsy_DictionaryLookup(d, names[i].c_str(), &v);
            sum += reinterpret_cast<intptr_t>(v);
        }
        benchmark::DoNotOptimize(sum);
        vsy_DictionaryEnd(d);
    }
}

void BM_StdMapNames(benchmark::State& state)
{
    const std::vector<std::string> names = NameKeys();
    for (auto _ : state)
    {
        std::unordered_map<std::string, intptr_t> m;
        for (int i = 0; i < kNumKeys; ++i)
            m[names[i]] = i + 1;
        long long sum = 0;
        for (int i = 0; i < kNumKeys; ++i)
            sum += m.find(names[i])->second;
        benchmark::DoNotOptimize(sum);
    }
}
} // namespace

BENCHMARK(BM_IntHashRandom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdMapRandom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntHashSequential)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdMapSequential)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dictionary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdMapNames)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
