// Exporting a database of a million hexahedra with two scalar results as a
// binary XJF file, against the plain fwrite of as many bytes (what the disk
// cache takes at best), interleaved in the same run. Run in a Release build
// without sanitizers; the source grid is made once in the temporary directory
// and reused.
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODatabase.h"
#include "XJOIdArrays.h"
#include "XJOStringArray.h"
#include "XJOXJFExport.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace BenchXjfExport
{
const int kCells = 100; // 100^3 = 1M elements

std::string TempPath(const std::string& leaf)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/bench_xjf_export_" + leaf;
}

std::string EnsureGrid()
{
    const std::string path = TempPath("grid.xjf");
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && info.st_size > 0)
        return path;
    XJFExport grid;
    grid.settings.fileName = path.c_str();
    return grid.Export3DGrid(kCells, kCells, kCells, 2, 0) ? path : std::string();
}

// The grid opened with its state and both scalar results loaded.
struct Source
{
    Source() : manager(nullptr), db(nullptr)
    {
        const std::string path = EnsureGrid();
        if (path.empty())
            return;
        XJStringArray names;
        names.Add(path.c_str());
        db = manager.OpenDatabase(0, names, nullptr);
        if (!db)
            return;
        XJIntArray states;
        db->GetMetaData()->GetStateIDs(&states);
        XJResultIDArray scalars;
        db->GetMetaData()->GetScalarResultKeys(scalars);
        XJDataStateLoadSpec request;
        request.m_pScalarResultIDs = &scalars;
        if (!db->AddStates(states, request, false, nullptr))
            db = nullptr;
    }
    XJDataManager manager;
    XJDatabase* db;
};

Source& GetSource()
{
    static Source source;
    return source;
}

// One plain fwrite of size bytes from a buffer that is already touched.
double TimeFwrite(const std::string& path, const char* buffer, size_t size)
{
    const auto start = std::chrono::steady_clock::now();
    FILE* file = std::fopen(path.c_str(), "wb");
    const size_t n = file ? std::fwrite(buffer, 1, size, file) : 0;
    if (file)
        std::fclose(file);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return n == size ? took.count() : -1.0;
}

// Each export is followed by an fwrite of as many bytes, timed apart; the
// counter "vs_fwrite" is the ratio of the two totals.
void ExportAs(benchmark::State& state, bool binary, const char* leaf, const char* baselineLeaf)
{
    Source& source = GetSource();
    if (!source.db)
    {
        state.SkipWithError("cannot open the grid");
        return;
    }
    const std::string path = TempPath(leaf);
    const std::string baseline = TempPath(baselineLeaf);
    std::unique_ptr<char[]> buffer;
    size_t size = 0;
    double exportSeconds = 0.0;
    double fwriteSeconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        XJFExport exporter;
        exporter.settings.fileName = path.c_str();
        exporter.settings.binary = binary;
        if (!exporter.ExportDatabase(source.db, nullptr))
            state.SkipWithError("export failed");
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        exportSeconds += took.count();

        state.PauseTiming();
        if (!buffer)
        {
            struct stat info;
            stat(path.c_str(), &info);
            size = static_cast<size_t>(info.st_size);
            buffer.reset(new char[size]());
        }
        const double plain = TimeFwrite(baseline, buffer.get(), size);
        if (plain < 0.0)
            state.SkipWithError("short write");
        fwriteSeconds += plain;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
    if (fwriteSeconds > 0.0)
        state.counters["vs_fwrite"] = exportSeconds / fwriteSeconds;
}

void ExportBinary(benchmark::State& state)
{
    ExportAs(state, true, "out.xjf", "fwrite.bin");
}

// The same export as a text file: the text writers' number formatting is
// what it costs above the binary form.
void ExportText(benchmark::State& state)
{
    ExportAs(state, false, "out_text.xjf", "fwrite_text.bin");
}

// The same number of bytes as the export wrote, in one fwrite.
void Fwrite(benchmark::State& state)
{
    const std::string exported = TempPath("out.xjf");
    struct stat info;
    if (stat(exported.c_str(), &info) != 0)
    {
        state.SkipWithError("run ExportBinary first");
        return;
    }
    const size_t size = static_cast<size_t>(info.st_size);
    std::unique_ptr<char[]> buffer(new char[size]());
    const std::string path = TempPath("fwrite.bin");
    for (auto _ : state)
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        const size_t n = file ? std::fwrite(buffer.get(), 1, size, file) : 0;
        if (file)
            std::fclose(file);
        if (n != size)
            state.SkipWithError("short write");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

BENCHMARK(ExportBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(Fwrite)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportText)->Unit(benchmark::kMillisecond);
} // namespace BenchXjfExport

BENCHMARK_MAIN();
