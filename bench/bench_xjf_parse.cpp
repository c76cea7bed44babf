// Parsing and reading a binary XJF file of 10 million nodes, against the
// plain fread of the same bytes (what the disk cache can deliver at best).
// Run in a Release build without sanitizers; the file is made once in the
// temporary directory and reused.
#include "XJOXJFBlocks.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace BenchXjfParse
{
const int kNumNodes = 10000000;

std::string FilePath(bool withIDs, bool compressed, int numNodes)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/bench_xjf_" + std::to_string(numNodes) +
           (withIDs ? "_ids" : "") + (compressed ? "_bz2" : "") + ".xjf";
}

// Makes the file unless it is there from an earlier run.
std::string EnsureFile(bool withIDs, bool compressed, int numNodes)
{
    const std::string path = FilePath(withIDs, compressed, numNodes);
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && info.st_size > 0)
        return path;
    XJFParser writer;
    writer.SetOutputFileName(path.c_str());
    if (!writer.CreateOutputFile(true, compressed))
        return std::string();
    XJFNodeBlock block(&writer, 1);
    block.Allocate(numNodes, withIDs);
    for (int i = 0; i < numNodes; ++i)
        block.AddNode(XJVector(0.001f * i, 0.5f * (i % 1000), -0.25f * (i % 77)),
                      withIDs ? 2 * i + 1 : -1);
    const bool ok = block.WriteBlock() && writer.CloseOutputFile();
    return ok ? path : std::string();
}

void Fread(benchmark::State& state, bool withIDs)
{
    const std::string path = EnsureFile(withIDs, false, kNumNodes);
    if (path.empty())
    {
        state.SkipWithError("cannot write the file");
        return;
    }
    struct stat info;
    stat(path.c_str(), &info);
    const size_t size = static_cast<size_t>(info.st_size);
    for (auto _ : state)
    {
        // A fresh buffer each time, as a reader would allocate one.
        std::unique_ptr<char[]> buffer(new char[size]);
        FILE* pFile = std::fopen(path.c_str(), "rb");
        const size_t n = std::fread(buffer.get(), 1, size, pFile);
        std::fclose(pFile);
        benchmark::DoNotOptimize(buffer.get());
        if (n != size)
            state.SkipWithError("short read");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

void ParseAndRead(benchmark::State& state, bool withIDs, bool compressed, int numNodes)
{
    const std::string path = EnsureFile(withIDs, compressed, numNodes);
    if (path.empty())
    {
        state.SkipWithError("cannot write the file");
        return;
    }
    for (auto _ : state)
    {
        XJFParser parser(nullptr, path.c_str());
        if (!parser.ParseFile(nullptr))
        {
            state.SkipWithError("parse failed");
            break;
        }
        XJFNodeBlock* pBlock = static_cast<XJFNodeBlock*>(parser.FindBlock(XJF_BLOCK_NODES, 1));
        if (!pBlock || !pBlock->ReadBlock() || pBlock->GetNumItems() != numNodes)
        {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(pBlock->GetNodes().GetData());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * numNodes);
}
} // namespace BenchXjfParse

static void BM_FreadNodes(benchmark::State& state)
{
    BenchXjfParse::Fread(state, false);
}
static void BM_FreadNodesWithIDs(benchmark::State& state)
{
    BenchXjfParse::Fread(state, true);
}
static void BM_XjfNodes(benchmark::State& state)
{
    BenchXjfParse::ParseAndRead(state, false, false, BenchXjfParse::kNumNodes);
}
static void BM_XjfNodesWithIDs(benchmark::State& state)
{
    BenchXjfParse::ParseAndRead(state, true, false, BenchXjfParse::kNumNodes);
}
// Compressed sections for scale: bzip2 itself sets the pace here.
static void BM_XjfNodesCompressed1M(benchmark::State& state)
{
    BenchXjfParse::ParseAndRead(state, true, true, 1000000);
}

BENCHMARK(BM_FreadNodes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XjfNodes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreadNodesWithIDs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XjfNodesWithIDs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XjfNodesCompressed1M)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
