// Reading an XJFx data file through the database against reading the same
// entry's bytes raw from the same archive: one million floats, binary
// (".dat") and text (".txt"). The binary reader should cost little more
// than the raw read (the count check and the copy into the array); the text
// reader parses every line. The archive lives in memory, deflated as the
// exporter writes it, so both sides pay the same inflation. After the runs
// the ratios of reader to raw read are printed.
//
// Run in a Release build without sanitizers; times are wall-clock.
#include "XJOError.h"
#include "XJONumericArrays.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxDatabase.h"
#include "XJOXJFxXmlDocument.h"

#include <benchmark/benchmark.h>
#include "bench_ratio.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace BenchXjfxData
{
const int kCount = 1000000;

// An archive with database 1 holding the floats as "values.dat" and
// "values.txt".
struct Fixture
{
    XJZipMemFile* mem = new XJZipMemFile;
    XJFxAccess access;
    std::unique_ptr<XJFxDatabase> database;

    Fixture()
    {
        XJRefCountClass::Retain(mem);
        access.Open(mem, 2);
        XJFxXmlDocument main(true);
        main.CreateMainDocument("Corvex Pelta", "bench", 1, nullptr);
        access.WriteXmlFile("XJF.xml", &main, false);
        XJFxDatabase writer(&access);
        writer.Create("Bench", 1, "");
        XJFloatArray values;
        values.SetSize(kCount);
        for (int i = 0; i < kCount; ++i)
            values.SetGrow(i, 0.001f * static_cast<float>(i % 100000) - 17.5f);
        writer.WriteDataFloat("values", &values);
        writer.SetWriteASCII(1);
        writer.WriteDataFloat("values", &values);
        access.Close();
        access.Open(mem, 1);
        database.reset(new XJFxDatabase(&access));
        database->Parse("Database001\\Database.xml", nullptr);
    }
    ~Fixture()
    {
        database.reset();
        access.Close();
        XJRefCountClass::Release(mem);
    }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_ReadFloats(benchmark::State& state, const char* name)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        XJFloatArray values;
        if (!f.database->ReadDataFloat(name, &values, kCount))
        {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(values.GetData());
    }
}

void BM_RawEntry(benchmark::State& state, const char* entry)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        unsigned int size = 0;
        uint8_t* data = f.access.ReadDataRaw(entry, &size);
        if (!data)
        {
            state.SkipWithError("raw read failed");
            break;
        }
        benchmark::DoNotOptimize(data);
        std::free(data);
    }
}

BENCHMARK_CAPTURE(BM_ReadFloats, binary, "values.dat")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RawEntry, binary, "Database001\\values.dat")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ReadFloats, text, "values.txt")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RawEntry, text, "Database001\\values.txt")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
} // namespace BenchXjfxData

int main(int argc, char** argv)
{
    XJSetErrorLogEnabled(false);
    benchmark::Initialize(&argc, argv);
    BenchRatio::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* form : {"binary", "text"})
    {
        const std::optional<double> ratio =
            reporter.Ratio(std::string("BM_ReadFloats/") + form + "/real_time",
                           std::string("BM_RawEntry/") + form + "/real_time");
        if (ratio)
            std::printf("%s data file / raw entry read: %.2f\n", form, *ratio);
    }
    return 0;
}
