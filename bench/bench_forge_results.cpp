// Reading a node vector result of one forming-process step run on four
// processors (a million nodes in all, 8-byte values), as the reader's result
// request does it, against read() of the same four files in the same run
// with the values converted straight from the buffers. Both sum all values;
// the ratio is printed only when the sums and counts agree. Each run is
// timed three times and the fastest kept.
#include "NGForgeReader.h"

#include "bench_ratio.h"

#include "XJOError.h"
#include "XJOFEMReader.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace bench_forge_results
{
const int kDomains = 4;
const int kNodesPerDomain = 250000;

// As long as no run has stored a result, values is -1, which differs from every real count, zero
// included.
struct Result
{
    long long values = -1;
    double sum = 0;
};
Result g_raw, g_reader;

// The same length goes before and after the payload. The largest records here hold 250,000 * 3
// doubles, or 6,000,000 bytes, well within int32_t.
void Record(FILE* f, const void* data, int32_t length)
{
    fwrite(&length, 4, 1, f);
    fwrite(data, 1, size_t(length), f);
    fwrite(&length, 4, 1, f);
}

void Text(FILE* f, const std::string& s)
{
    Record(f, s.data(), int32_t(s.size()));
}

// Offset of the result payload in each domain's file.
long long g_valuesAt = 0;

// Path of one domain's file up to the step number. The process id keeps simultaneous runs apart,
// and since the name is rebuilt on each call, writing, reading and removal all arrive at the same
// files.
std::string Prefix(int d)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/bench_forge_results_" +
           std::to_string(long(getpid())) + "_p" + std::to_string(d) + "_job";
}

std::string File(int d)
{
    return Prefix(d) + "00001.fg3";
}

// Writes one file per domain with the same sequence of records and the same lengths. That is why a
// single g_valuesAt, set again on each pass, holds for all four.
void Write()
{
    for (int d = 0; d < kDomains; ++d)
    {
        FILE* f = std::fopen(File(d).c_str(), "wb");
        if (!f)
            std::abort();
        const std::string n = std::to_string(kNodesPerDomain);
        Text(f, ".POSITIONS");
        Text(f, "TYPE=RE8,NBVAL=" + n + ",DIM=3");
        std::vector<double> xyz(size_t(kNodesPerDomain) * 3);
        for (size_t i = 0; i < xyz.size(); ++i)
            xyz[i] = double(i % 1000) * 0.001;
        Record(f, xyz.data(), int32_t(xyz.size() * 8));
        Text(f, ".CONNECTIONS");
        Text(f, "TYPE=3D,NBVAL=1");
        // One element is enough, as only the node values are measured: element number 1 and nodes
        // 1 to 4, five integers or 20 bytes.
        const int32_t tet[5] = {1, 1, 2, 3, 4};
        Record(f, tet, 20);
        Text(f, ".VALNOE");
        Text(f, "TYPE=RE8,NBVAL=" + n + ",DIM=3,NOM=Velocity");
        // The position buffer is reused for the vectors. Adding d shifts the pattern so that the
        // files differ: i = 976 gives 488.0 in domain 0 and 0.0 in domain 1. All values are
        // multiples of 0.5 up to 488, which float holds exactly.
        for (size_t i = 0; i < xyz.size(); ++i)
            xyz[i] = double((i + size_t(d)) % 977) * 0.5;
        g_valuesAt = ftell(f) + 4;
        Record(f, xyz.data(), int32_t(xyz.size() * 8));
        std::fclose(f);
    }
}

void BM_RawRead(benchmark::State& state)
{
    for (auto _ : state)
    {
        Result r;
        r.values = 0;
        // One array for all domains, 4 * 250,000 * 3 = 3,000,000 floats, allocated inside the
        // timed loop.
        std::vector<float> values(size_t(kDomains) * kNodesPerDomain * 3);
        for (int d = 0; d < kDomains; ++d)
        {
            const int fd = open(File(d).c_str(), O_RDONLY);
            const off_t size = lseek(fd, 0, SEEK_END);
            lseek(fd, 0, SEEK_SET);
            std::vector<char> bytes(static_cast<size_t>(size));
            size_t done = 0;
            while (done < bytes.size())
            {
                const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
                if (got <= 0)
                    break;
                done += size_t(got);
            }
            close(fd);
            const char* at = bytes.data() + g_valuesAt;
            // Each domain fills its own stretch in domain order; domain 2 starts at 2 * 250,000 *
            // 3 = 1,500,000.
            float* out = values.data() + size_t(d) * kNodesPerDomain * 3;
            for (long long i = 0; i < 3LL * kNodesPerDomain; ++i)
            {
                double v;
                // Copied bytewise because the payload may start at an offset that is not a
                // multiple of 8. The narrowing to float after it belongs to the timed work.
                std::memcpy(&v, at + 8 * i, 8);
                out[i] = float(v);
            }
            r.values += 3LL * kNodesPerDomain;
        }
        for (float v : values)
            r.sum += v;
        g_raw = r;
        benchmark::DoNotOptimize(values.data());
    }
}

void BM_ReaderResults(benchmark::State& state)
{
    for (auto _ : state)
    {
        NGForgeReader reader;
        reader.AddGeometry(0, Prefix(0).c_str(), "");
        // The geometry is created with domain 0's prefix, and the loop appends the other three to
        // the same file object, so that one step covers all four domains. This has to be done
        // before anything is requested from the reader.
        NGForgeFile& file = *reader.GetGeometryAt(0)->GetFile(0);
        for (int d = 1; d < kDomains; ++d)
            file.m_paths.Add(Prefix(d).c_str());
        reader.GetSteps() = {1};
        reader.SetZeroPaddedSteps(true);
        XJFRList<XJFRResultInfo> list;
        XJFRResultRequest request;
        request.m_iStateID = 0;
        request.m_iGeometryID = 0;
        request.m_iResultID = 0;
        XJFRResults results;
        // The metadata is asked for first, and the || chain stops at the first failure, so the
        // blocks are looked at only after both calls succeeded. Result 0 is the one vector Write()
        // stores, hence the single block.
        if (!reader.GetResultMetaData(list) || !reader.GetResults(request, &results, nullptr) ||
            results.m_apBlocks.GetNumItems() != 1)
        {
            state.SkipWithError("results failed");
            break;
        }
        const XJFRResultBlock& block = *results.m_apBlocks[0];
        Result r;
        // The cast makes the multiplication 64-bit. To match the raw side it must give 1,000,000 *
        // 3 = 3,000,000, with the nodes of all four domains present.
        r.values = (long long)block.m_iNumItems * block.m_iNumComponents;
        for (long long i = 0; i < r.values; ++i)
            r.sum += block.m_pfValues[i];
        g_reader = r;
    }
}

BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_ReaderResults)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);
} // namespace bench_forge_results

int main(int argc, char** argv)
{
    using namespace bench_forge_results;
    XJSetErrorLogEnabled(false);
    // Has to precede the runs: it creates the files and sets the offset BM_RawRead relies on, and
    // stays outside the timing.
    Write();
    benchmark::Initialize(&argc, argv);
    BenchRatio::Options options(BenchRatio::RunNameBeforeRealTime, BenchRatio::RealTime,
                                BenchRatio::Runs::Iterations);
    options.keepFastest = true;
    BenchRatio::RatioReporter reporter(options);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("read() and convert: %lld values, sum %.1f\n", g_raw.values, g_raw.sum);
    std::printf("reader results:     %lld values, sum %.1f\n", g_reader.values, g_reader.sum);
    // Comparing doubles with == works here because every partial sum is a multiple of 0.5 below
    // 3,000,000 * 488, which a double holds exactly, so the order of adding does not matter.
    const bool same = g_raw.values == g_reader.values && g_raw.sum == g_reader.sum;
    const auto ratio = reporter.Ratio("BM_ReaderResults/iterations:1/repeats:3",
                                      "BM_RawRead/iterations:1/repeats:3");
    if (same && ratio)
        std::printf("reader results / read() of the files (fastest of 3): %.2f\n", *ratio);
    else
        std::printf("no ratio: the two did not read the same values\n");
    // The files are removed whether or not the results agreed.
    for (int d = 0; d < kDomains; ++d)
        std::remove(File(d).c_str());
    return same ? 0 : 1;
}
